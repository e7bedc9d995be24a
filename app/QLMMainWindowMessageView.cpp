#include "app/QLMMainWindowMessageView.h"

#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "ui/CPButton.h"
#include "ui/CPTextField.h"

namespace {
constexpr int16_t kButtonWidth = 140;
} // namespace

QLMMainWindowMessageView::QLMMainWindowMessageView(CPWindow* window, CPPaneContainer* parent, int32_t id,
                                                   int16_t left, int16_t top, int16_t width, int16_t height,
                                                   uint64_t autoresize)
    : CPContainerView(window, parent, id, left, top, width, height, autoresize), fWindow(window)
{
}

QLMMainWindowMessageView::~QLMMainWindowMessageView()
{
    QLMDeletePane(fButton);
    QLMDeletePane(fLabel);
}

void QLMMainWindowMessageView::SetMessage(std::string_view text, std::string_view buttonTitle,
                                          CPCommandHandler* handler, CPCommandID command)
{
    fText = text;
    QLMDeletePane(fButton);
    QLMDeletePane(fLabel);
    Str255 label;
    CPUTF8StringToPString(text, label);
    const bool withButton = handler && !buttonTitle.empty();
    const int16_t labelWidth = int16_t(withButton ? GetWidth() - kButtonWidth - 16 : -1);
    fLabel = std::make_unique<CPStaticText>(nullptr, nullptr, 0, fWindow, this, 1, 8, 4, labelWidth, 17,
                                            kCPWidthFollows, label);
    if (withButton) {
        Str255 title;
        CPUTF8StringToPString(buttonTitle, title);
        fButton = std::make_unique<CPButton>(handler, nullptr, command, fWindow, this, 2,
                                             int16_t(GetWidth() - kButtonWidth - 8), 2, kButtonWidth, 21,
                                             kCPLeftFlexible, false, title);
    }
}
