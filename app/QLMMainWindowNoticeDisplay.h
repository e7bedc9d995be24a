// A display that says, in one sentence across its area, why a row of the
// window's outline has nothing to show: the guides and the sites' addresses
// that this edition does not ship.
#pragma once

#include "app/QLMMainWindowDisplay.h"

#include <memory>
#include <string>
#include <string_view>

class CPStaticText;

class QLMMainWindowNoticeDisplay : public QLMMainWindowDisplay {
public:
    QLMMainWindowNoticeDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                               void* document, std::string_view text);
    ~QLMMainWindowNoticeDisplay() override;

    const std::string& GetText() const { return fText; }
    CPStaticText& GetLabel() const { return *fLabel; }

private:
    std::string fText;
    std::unique_ptr<CPStaticText> fLabel;
};

// The sentence for a display id of the welcome outline whose page, document or
// address is not there; empty for the other ids.
std::string QLMMissingPageNotice(int16_t displayId);
