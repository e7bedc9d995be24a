/*
 * Keeps a message as UTF-8 and shows it through a message view that takes a Pascal string. The
 * constructor and SetText both convert through a local Str255, which has room for 255 bytes of
 * text. The member keeps the whole string whatever its length, so GetText can return more than the
 * view was given.
 */
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "ui/CPMessageView.h"

QLMMainWindowMessageSubDisplay::QLMMainWindowMessageSubDisplay(QLMMainWindow& window, int16_t itemId,
                                                               int16_t itemValue, CPPane& container,
                                                               std::string_view text, int16_t fontSize,
                                                               int16_t referenceWidth)
    : QLMMainWindowDisplay(window, itemId, itemValue, container, nullptr), fText(text)
{
    Str255 message;
    CPUTF8StringToPString(fText, message);
    // Pane 1 of the container; the derived display with a button adds its own as pane 2.
    fView = std::make_unique<CPMessageView>(window.GetWindow(), &container, 1, 0, 0,
                                            -1, -1, kCPWidthFollows | kCPHeightFollows, fontSize, referenceWidth,
                                            message);
}

QLMMainWindowMessageSubDisplay::~QLMMainWindowMessageSubDisplay() { QLMDeletePane(fView); }

void QLMMainWindowMessageSubDisplay::SetText(std::string_view text)
{
    fText = text;
    Str255 message;
    CPUTF8StringToPString(fText, message);
    fView->SetMessage(message);
}
