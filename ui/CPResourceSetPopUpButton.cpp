/*
 * Presents the records of a set as menu items while callers deal in resource ids, converting
 * between the two through the positions kept in fEntries. Fill rebuilds the menu and those
 * positions; SetIntValue selects a record and keeps its id in fCurrent, which is what the button
 * returns to after a dialog. ItemChosen runs the leading entries and ends by sending the command.
 */
#include "ui/CPResourceSetPopUpButton.h"

#include "core/CPAlerts.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"

namespace {
// The button as its leading entries' host.
struct LeadingHost {
    CPResourceSetPopUpButton& button;

    void InsertItem(int16_t position, ConstStringPtr text)
    {
        if (text)
            button.InsertItem(position, text, true, false);
        else
            button.InsertSeparator(position);
    }
    // Goes straight to CPMenu and shifts no positions: RemoveLeading clears those of the leading
    // entries itself, and Fill sets the other two afresh.
    void RemoveItem(int16_t position) { button.CPMenu::RemoveItem(position); }
    void SetItemText(int16_t position, ConstStringPtr text) { button.SetItemText(position, text); }
    void EnableItem(int16_t position, bool enabled) { button.EnableItem(position, enabled); }
};
} // namespace

CPResourceSetPopUpButton::CPResourceSetPopUpButton(CPMenuResourceSet& set, int16_t menuId, uint8_t options,
                                                   CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                                                   CPCommandID command, CPWindow* window, CPPaneContainer* container,
                                                   int32_t id, int16_t left, int16_t top, int16_t width,
                                                   int16_t height, uint64_t autoresize, int16_t initialId)
    : CPPopUpButton(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
                    menuId),
      fSet(set), fEntries((options & kCPSetPopUpNew) != 0, (options & kCPSetPopUpModify) != 0,
                          (options & kCPSetPopUpChoose) != 0, (options & kCPSetPopUpSort) != 0)
{
    Fill();
    fSet.AddListener(this);
    SetIntValue(initialId);
}

// The set is held by reference, so it has to outlive the button.
CPResourceSetPopUpButton::~CPResourceSetPopUpButton() { fSet.RemoveListener(this); }

// Shifting keeps each remembered position on its own item: with the records starting at 4, an item
// inserted at 2 makes them start at 5.
int16_t CPResourceSetPopUpButton::InsertItem(int16_t position, ConstStringPtr text, bool enabled, bool marked)
{
    fEntries.Shift(position);
    return CPMenu::InsertItem(position, text, enabled, marked, false, false, false);
}

int16_t CPResourceSetPopUpButton::InsertItemsOf(int16_t position, const CPMenuResourceSet& set)
{
    fEntries.Shift(position, int16_t(set.CountResources()));
    return CPMenu::InsertItemsOf(position, set);
}

int16_t CPResourceSetPopUpButton::InsertSeparator(int16_t position)
{
    fEntries.Shift(position);
    return CPMenu::InsertSeparator(position);
}

void CPResourceSetPopUpButton::RemoveAllItems()
{
    // The leading entries go first so that their present flags are cleared. Otherwise an entry the
    // set no longer allows would still be found by At.
    LeadingHost host{*this};
    fEntries.RemoveLeading(host);
    CPMenu::RemoveAllItems();
}

void CPResourceSetPopUpButton::Fill()
{
    RemoveAllItems();
    // The fixed items start the menu again: the remembered positions follow the inserts.
    fEntries.nonePosition = CountItems();
    fEntries.firstResource = int16_t(fEntries.nonePosition + 1);
    LeadingHost host{*this};
    fEntries.InsertLeading(host, fSet);
    // Counted again with the leading entries in place. With two fixed items plus add and modify,
    // the separator is item 3, the fixed items are 4 and 5, and the records start at 6.
    fEntries.nonePosition = CountItems();
    fEntries.firstResource = int16_t(fEntries.nonePosition + 1);
    AppendItemsOf(fSet, false);
}

// An id of 0, or one the set lacks, selects the item at nonePosition and makes fCurrent 0. With
// the records starting at 6, the third one is item 8.
void CPResourceSetPopUpButton::SetIntValue(int32_t resourceId)
{
    const int16_t id = int16_t(resourceId);
    if (const int32_t position = fEntries.PositionOf(fSet, id); position != 0) {
        CPPopUpButton::SetIntValue(position);
        fCurrent = id;
    } else {
        CPPopUpButton::SetIntValue(fEntries.nonePosition);
        fCurrent = 0;
    }
    // The modify entry carries the name of the selected record, so it has to follow each
    // selection.
    LeadingHost host{*this};
    fEntries.NameModify(host, fSet, fCurrent);
}

int32_t CPResourceSetPopUpButton::GetIntValue() const
{
    const int32_t item = CPPopUpButton::GetIntValue();
    // Leading entries, separator and fixed items have no id and give 0. With the records starting
    // at 6, item 8 is index 8 - 6 + 1 = 3.
    if (item < fEntries.firstResource)
        return 0;
    return fSet.GetIdAtIndex(item - fEntries.firstResource + 1);
}

// A leading entry is an action and no value, so each of those cases ends in SetIntValue, which
// puts the button back on a record or on the none item.
bool CPResourceSetPopUpButton::ItemChosen(int16_t item)
{
    Str255 label;
    switch (fEntries.At(item)) {
    case CPResourceSetEntries::kAdd: {
        // Read before the dialog adds a record, so that a list sorted until then is sorted again
        // with the new one.
        const bool sorted = fSet.IsSorted();
        try {
            int16_t created = 0;
            if (fSet.AddResourceWithDialog(fSet.GetTypeLabel(label), fCurrent, created)) {
                if (sorted)
                    fSet.SortIndex();
                SetIntValue(created);
            } else {
                SetIntValue(fCurrent);
            }
        } catch (...) {
            // An exception ends here: the former selection returns and a beep reports the failure.
            SetIntValue(fCurrent);
            CPBeep();
        }
        break;
    }
    case CPResourceSetEntries::kModify:
        if (fCurrent != 0) {
            Str255 name;
            fSet.EditResourceWithDialog(fCurrent, fSet.GetResourceName(fCurrent, name));
        } else {
            CPBeep();
        }
        SetIntValue(fCurrent);
        break;
    case CPResourceSetEntries::kChoose: {
        int16_t chosen = fCurrent;
        const bool itemsBefore = fEntries.firstResource > 1;
        SetIntValue(fSet.ChooseResources(fSet.GetLabel3(label), fCurrent, itemsBefore, chosen) ? chosen : fCurrent);
        break;
    }
    case CPResourceSetEntries::kSort: {
        Str255 question;
        if (CPAskOkCancel(CPResourceSetEntries::Text(6, nullptr, question)))
            fSet.SortIndex();
        SetIntValue(fCurrent);
        break;
    }
    case CPResourceSetEntries::kNone: fCurrent = int16_t(GetIntValue()); break;
    }
    // Sent after every pick, a cancelled dialog included.
    SendCommand();
    return true;
}

void CPResourceSetPopUpButton::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kCPResourceSetMessage && broadcaster == &fSet) {
        if (CPResourceSetNeedsRebuild(subCode))
            Fill();
        // Messages of the set stop here and do not reach the base class.
        return;
    }
    CPPopUpButton::ListenToMessage(broadcaster, code, subCode, data);
}
