/*
 * Adds a button to the message display, in the same container and near its bottom edge. The base
 * constructor has already built the message view when the button is made. On destruction the order
 * is reversed, the button going before the message.
 */
#include "mainwindow/framework/QLMMainWindowMessageWithButtonSubDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPUnicode.h"
#include "ui/CPButton.h"

#include <algorithm>

namespace {
constexpr int16_t kButtonRow = 60;
} // namespace

QLMMainWindowMessageWithButtonSubDisplay::QLMMainWindowMessageWithButtonSubDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t itemValue, CPPane& container, std::string_view text,
    std::string_view title, CPCommandHandler* handler, CPCommandID command)
    : QLMMainWindowMessageSubDisplay(window, itemId, itemValue, container, text)
{
    const int16_t width = container.GetWidth();
    const int16_t height = container.GetHeight();
    // The button over the message's lower part, centred, made after the message so that it is drawn above it.
    Str255 label;
    // In a container 800 by 300 the left is (800 - 220) / 2 = 290 and the top 300 - 60 + (60 - 26)
    // / 2 = 257. A container smaller than the button's place gives 0 instead of a negative
    // position.
    fButton = std::make_unique<CPButton>(handler, nullptr, command, window.GetWindow(),
                                         dynamic_cast<CPPaneContainer*>(&container), 2,
                                         int16_t(std::max(0, (width - kButtonWidth) / 2)),
                                         int16_t(std::max(0, height - kButtonRow + (kButtonRow - kButtonHeight) / 2)),
                                         kButtonWidth, kButtonHeight,
                                         kCPLeftFlexible | kCPRightFlexible | kCPTopFlexible, false,
                                         CPUTF8StringToPString(title, label));
}

QLMMainWindowMessageWithButtonSubDisplay::~QLMMainWindowMessageWithButtonSubDisplay() { QLMDeletePane(fButton); }
