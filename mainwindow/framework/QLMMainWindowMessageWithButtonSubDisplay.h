// A message in a display's lower pane with one button under it, whose
// command goes to the handler given (the display's window owner).
#pragma once

#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"

class CPButton;
class CPCommandHandler;

class QLMMainWindowMessageWithButtonSubDisplay : public QLMMainWindowMessageSubDisplay {
public:
    static constexpr int16_t kButtonWidth = 220;
    static constexpr int16_t kButtonHeight = 26;
    // Texts in UTF-8.
    QLMMainWindowMessageWithButtonSubDisplay(QLMMainWindow& window, int16_t itemId, int16_t itemValue,
                                             CPPane& container, std::string_view text, std::string_view title,
                                             CPCommandHandler* handler, CPCommandID command);
    ~QLMMainWindowMessageWithButtonSubDisplay() override;

    CPButton& GetButton() const { return *fButton; }

private:
    std::unique_ptr<CPButton> fButton;
};
