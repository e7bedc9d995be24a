/*
 * Fills a pop-up with the names of the group's currencies, read afresh from its currency set at
 * construction and at each Refill. The group is kept as a plain pointer and has to outlive the
 * button.
 */
#include "mainwindow/framework/QLMDevisesPopUpButton.h"

#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"

namespace {
constexpr uint8_t kNameLength = 31;
} // namespace

QLMDevisesPopUpButton::QLMDevisesPopUpButton(QLMUserPreferences* group, CPCommandHandler* handler,
                                             CPBroadcaster* owner, CPCommandID command, CPWindow* window,
                                             CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                             int16_t width, int16_t height, uint64_t autoresize)
    : CPPopUpButton(handler, owner, command, window, parent, id, left, top, width, height, autoresize),
      fGroup(group)
{
    Refill();
}

void QLMDevisesPopUpButton::Refill()
{
    // The old items go before the set is looked up, so a missing group or set leaves the menu
    // empty instead of stale.
    RemoveAllItems();
    CPResourceSet* set = fGroup ? fGroup->GetDevisesSet() : nullptr;
    if (!set)
        return;
    const int16_t count = set->CountResources();
    // Indexes in the set start at 1, and items are appended in that order.
    for (int16_t i = 1; i <= count; ++i) {
        Devise devise;
        // Cleared first, so that bytes the read does not fill are zero rather than leftovers of
        // the stack.
        devise.Clear();
        set->ReadResource(set->GetIdAtIndex(i), &devise, int32_t(sizeof(devise)));
        Str255 name;
        CPCopyPString(devise.Text(Devise::monnaie), name);
        // Byte 0 of a Pascal string is its length: a name of 40 bytes is cut to 31 by changing
        // that byte alone.
        if (name[0] > kNameLength)
            name[0] = kNameLength;
        AppendItem(name, true, false, false);
    }
}
