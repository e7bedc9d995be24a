#include "core/CPFilePanels.h"

namespace {

CPFilePanelServices* gServices = nullptr;

std::span<const OSType> TypeList(const OSType* types, int16_t typeCount)
{
    if (types == nullptr || typeCount <= 0)
        return {};
    return {types, size_t(typeCount)};
}

} // namespace

CPFilePanelServices* CPSetFilePanelServices(CPFilePanelServices* services)
{
    CPFilePanelServices* previous = gServices;
    gServices = services;
    return previous;
}

CPFilePanelServices* CPGetFilePanelServices() { return gServices; }

bool CPAskFileToOpen(ConstStringPtr prompt, const CPFileSpec* start, const OSType* types, int16_t typeCount,
                     CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFileToOpen(prompt, start, TypeList(types, typeCount), out);
}

bool CPAskFileToSelect(ConstStringPtr prompt, const CPFileSpec* startFolder, const OSType* types,
                       int16_t typeCount, CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFileToSelect(prompt, startFolder, TypeList(types, typeCount), out);
}

bool CPAskFileToSave(ConstStringPtr message, ConstStringPtr proposedName, const CPFileSpec* startFolder, OSType type,
                     CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFileToSave(message, proposedName, startFolder, type, out);
}

bool CPAskFolder(ConstStringPtr message, const CPFileSpec* startFolder, CPFileSpec& out)
{
    return gServices != nullptr && gServices->AskFolder(message, startFolder, out);
}
