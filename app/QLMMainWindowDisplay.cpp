#include "app/QLMMainWindowDisplay.h"

#include "app/QLMMainWindow.h"

QLMMainWindowDisplay::QLMMainWindowDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                           CPPane& container, void* document)
    : fWindow(window), fItemId(itemId), fDisplayId(displayId), fContainer(container), fDocument(document)
{
}

QLMMainWindowDisplay::~QLMMainWindowDisplay()
{
    if (fWindow.GetDisplay() == this)
        fWindow.DetachDisplay();
}

void QLMDisplayMakers::Register(std::string className, QLMDisplayMaker maker)
{
    fMakers[std::move(className)] = std::move(maker);
}

const QLMDisplayMaker* QLMDisplayMakers::Find(std::string_view className) const
{
    auto found = fMakers.find(className);
    return found == fMakers.end() ? nullptr : &found->second;
}
