// The currency pop-up of a display's toolbar strip: one item per currency
// of the group, by its name, in the order of the group's currency set.
#pragma once

#include "ui/CPPopUpButton.h"

class QLMUserPreferences;

constexpr CPCommandID kQLMCurrencyCommand = 9200;

class QLMDevisesPopUpButton : public CPPopUpButton {
public:
    static constexpr int16_t kWidth = 80;

    // The group may be null: no items.
    QLMDevisesPopUpButton(QLMUserPreferences* group, CPCommandHandler* handler, CPBroadcaster* owner,
                          CPCommandID command, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                          int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    QLMUserPreferences* GetGroup() const { return fGroup; }
    // The group's currencies again, in the set's order.
    void Refill();

private:
    QLMUserPreferences* fGroup;
};
