// A help text in a display's lower pane: a message view filling the
// sub-display's container, up to three lines cut at carriage returns, its
// font scaled down below a reference width.
#pragma once

#include "app/QLMMainWindowDisplay.h"

#include <memory>
#include <string>
#include <string_view>

class CPMessageView;

class QLMMainWindowMessageSubDisplay : public QLMMainWindowDisplay {
public:
    // What the account displays pass: 30 points at 1024 pixels.
    static constexpr int16_t kFontSize = 30;
    static constexpr int16_t kReferenceWidth = 1024;

    // The text is UTF-8.
    QLMMainWindowMessageSubDisplay(QLMMainWindow& window, int16_t itemId, int16_t itemValue, CPPane& container,
                                   std::string_view text, int16_t fontSize = kFontSize,
                                   int16_t referenceWidth = kReferenceWidth);
    ~QLMMainWindowMessageSubDisplay() override;

    CPMessageView& GetMessageView() const { return *fView; }
    const std::string& GetText() const { return fText; }
    void SetText(std::string_view text);

private:
    std::unique_ptr<CPMessageView> fView;
    std::string fText;
};
