/*
 * Keeps the choice of a combo box as a 1-based position and mirrors it in the platform item, which
 * counts from zero. A pick by the user is first stored by SetClickedValue, and HandleMouseDown
 * then makes it current; keys go through HandleKey, which moves the shown entry directly. The
 * resource-set variant keeps positions in the base fields but takes and answers record ids,
 * translating through fLeading at each call. Calls qualified with the base class therefore mean
 * positions, while its own SetValue means an id.
 */
#include "ui/CPDialogComboItem.h"

#include "core/CPKeyEvent.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuDefinition.h"

#include <cctype>

CPDialogComboItem::CPDialogComboItem(CPDialog& dialog, int16_t index, int16_t /*neighbour*/, int16_t menuId,
                                     int32_t value, int32_t* position)
    : CPDialogItem(dialog, index), fMenuId(menuId), fPosition(position)
{
    // With no platform item fEntries stays null; the list calls then do nothing, and CountItems
    // answers 0.
    fEntries = fPlatformItem ? fPlatformItem->GetEntries() : nullptr;
    if (const CPMenuDefinitionRecord* definition = CPMenuDefinition(menuId)) {
        if (fEntries)
            fEntries->RemoveAllItems();
        for (const CPMenuItemDefinition& entry : definition->items) {
            Str255 title;
            // During base construction this reaches the base InsertItem even for a resource-set
            // combo, whose fLeading does not exist yet.
            AppendItem(CPDialogTextFromPlatform(entry.title, title));
        }
    }
    // Entries present now are the permanent ones; RemoveAddedItems cuts the list back to this
    // count.
    fFixedCount = CountItems();
    CPDialogComboItem::SetValue(value);
    CPDialogComboItem::SetDirty(false);
}

CPDialogComboItem::~CPDialogComboItem() { CPDialogComboItem::RemoveAddedItems(); }

int16_t CPDialogComboItem::CountItems() const { return fEntries ? int16_t(fEntries->CountItems()) : int16_t(0); }

void CPDialogComboItem::RemoveAddedItems()
{
    // Removing from the end keeps the positions of the remaining entries unchanged.
    while (CountItems() > fFixedCount)
        RemoveItem(CountItems());
}

void CPDialogComboItem::AppendItem(ConstStringPtr text) { InsertItem(int16_t(CountItems() + 1), text); }

void CPDialogComboItem::InsertItem(int16_t position, ConstStringPtr text)
{
    if (fEntries)
        fEntries->InsertItem(position, CPDialogTextToPlatform(text), true, false, 0);
}

void CPDialogComboItem::RemoveItem(int16_t position)
{
    if (fEntries)
        fEntries->RemoveItemAt(position);
}

void CPDialogComboItem::SetItemText(int16_t position, ConstStringPtr text)
{
    if (fEntries)
        fEntries->SetItemText(position, CPDialogTextToPlatform(text));
}

void CPDialogComboItem::GetItemText(int16_t position, StringPtr out) const
{
    std::string utf8;
    // On failure out is left as it was, so the caller must not count on an empty string.
    if (fEntries && fEntries->GetItemText(position, utf8))
        CPDialogTextFromPlatform(utf8, out);
}

void CPDialogComboItem::ShowEntry(int32_t position)
{
    if (fPlatformItem)
        fPlatformItem->SetValue(position - 1);
}

int32_t CPDialogComboItem::GetShownEntry() const
{
    // Without a platform item the stored position stands in for the shown one.
    return fPlatformItem ? int32_t(fPlatformItem->GetValue()) + 1 : fCurrent;
}

void CPDialogComboItem::SetValue(int32_t value)
{
    ShowEntry(value);
    fCurrent = fClickedValue = value;
    fClicked = false;
}

void CPDialogComboItem::SetClickedValue(int32_t value)
{
    fClickedValue = value;
    fClicked = true;
}

bool CPDialogComboItem::HandleMouseDown()
{
    fCurrent = fClickedValue;
    return false;
}

void CPDialogComboItem::SetDirty(bool dirty)
{
    fClicked = dirty;
    CPDialogItem::SetDirty(dirty);
    // Clearing the flag also accepts the last clicked value as current; setting it leaves both
    // values alone.
    if (!dirty)
        fCurrent = fClickedValue;
}

void CPDialogComboItem::SetNone(bool none)
{
    // Asking for a choice when one exists changes nothing, so the user's entry is not reset to 1.
    if (IsNone() != none)
        SetValue(none ? 0 : 1);
}

void CPDialogComboItem::SelectText()
{
    if (fPlatformItem)
        fPlatformItem->SelectText();
}

bool CPDialogComboItem::ChooseByKey(int32_t&, uint16_t&, unsigned char&) { return false; }

bool CPDialogComboItem::HandleTab(uint16_t modifiers, unsigned char key)
{
    // Serves as input and output: the search starts from this item and leaves the index found
    // here.
    int16_t next = fIndex;
    if (key != 9 || !fDialog.FindNextFocusItem(next, (modifiers & kCPShiftKey) != 0))
        return false;
    fDialog.PostItemHit(next);
    return true;
}

bool CPDialogComboItem::HandleKey(uint16_t modifiers, unsigned char& key)
{
    // The moves choose entries by position, whatever the variant's values are.
    if (modifiers & kCPCommandKey)
        return false;
    // Moves start from what the platform shows, which can differ from fCurrent while a click is
    // pending.
    const int32_t current = GetShownEntry();
    switch (key) {
    case 31:
        if (current < GetLastEntry())
            CPDialogComboItem::SetValue(current + 1);
        break;
    case 30:
        if (current > GetFirstEntry())
            CPDialogComboItem::SetValue(current - 1);
        break;
    case 8:
        if (current != GetDefaultEntry())
            CPDialogComboItem::SetValue(GetDefaultEntry());
        break;
    default: {
        int32_t value = current;
        // ChooseByKey may rewrite key and modifiers. If it hands back a Tab, the focus moves on;
        // otherwise the text is selected again.
        if (ChooseByKey(value, modifiers, key)) {
            CPDialogComboItem::SetValue(value);
            if (!HandleTab(modifiers, key))
                SelectText();
        }
        break;
    }
    }
    return false;
}

bool CPMonthsComboItem::HandleKey(uint16_t modifiers, unsigned char& key)
{
    if (key >= '2' && key <= '9' && !(modifiers & kCPCommandKey)) {
        // The digit is the position itself: '5' chooses entry 5. Other keys, '1' included, go to
        // the base handling.
        SetValue(key - '0');
        return false;
    }
    return CPDialogComboItem::HandleKey(modifiers, key);
}

// ---------------------------------------------------------------------------

CPResourceSetComboItem::CPResourceSetComboItem(CPDialog& dialog, int16_t index, int16_t neighbour, int16_t menuId,
                                               CPMenuResourceSet& set, int16_t initialId, bool addWanted,
                                               bool modifyWanted, bool chooseWanted, bool sortWanted,
                                               int32_t* position)
    : CPDialogComboItem(dialog, index, neighbour, menuId, 1, position), fSet(set),
      fLeading(addWanted, modifyWanted, chooseWanted, sortWanted)
{
    // The list is built before the initial id is looked up, as that id replaces the position 1
    // given to the base.
    Rebuild();
    fSet.AddListener(this);
    SetValue(initialId);
}

CPResourceSetComboItem::~CPResourceSetComboItem()
{
    // Listening stops first, so that no change of the set can rebuild the list while it is taken
    // down. The entries must go here, because the base destructor runs only its own version, after
    // fLeading is destroyed.
    fSet.RemoveListener(this);
    RemoveAddedItems();
}

void CPResourceSetComboItem::RemoveAddedItems()
{
    fLeading.RemoveLeading(*this);
    CPDialogComboItem::RemoveAddedItems();
    fLeading.nonePosition = 0;
    fLeading.firstResource = 0;
}

void CPResourceSetComboItem::InsertItem(int16_t position, ConstStringPtr text)
{
    // An insertion moves the entries behind it, so the positions remembered in fLeading are
    // adjusted along with the list.
    fLeading.Shift(position);
    CPDialogComboItem::InsertItem(position, text);
}

void CPResourceSetComboItem::Rebuild() { fLeading.Rebuild(*this, fSet, true); }

void CPResourceSetComboItem::ResourceSetChanged(OSType code, int32_t subCode)
{
    if (code == kCPResourceSetMessage && CPResourceSetNeedsRebuild(subCode))
        Rebuild();
}

int16_t CPResourceSetComboItem::GetLastEntry() const
{
    // Down-arrow moves stop at the last record. With firstResource 4 and three records this is 6;
    // an empty set gives 3, the entry before.
    return int16_t(fLeading.firstResource + fSet.CountResources() - 1);
}

void CPResourceSetComboItem::SetValue(int32_t id)
{
    // Position 0 means that the set has no such id, and the none entry is shown instead.
    const int32_t position = fLeading.PositionOf(fSet, int16_t(id));
    CPDialogComboItem::SetValue(position ? position : fLeading.nonePosition);
    CPDialogItem::SetDirty(false);
}

int32_t CPResourceSetComboItem::GetValue() const { return fLeading.IdAt(fSet, fCurrent); }

void CPResourceSetComboItem::SetNone(bool none)
{
    if (none)
        CPDialogComboItem::SetValue(fLeading.nonePosition);
    else if (IsNone() && fSet.CountResources() > 0)
        CPDialogComboItem::SetValue(fLeading.firstResource);
}

void CPResourceSetComboItem::Restore(int32_t position)
{
    // Takes a position, not a record id, so it can put back an entry that stands for no record.
    CPDialogComboItem::SetValue(position);
    CPDialogItem::SetDirty(false);
}

bool CPResourceSetComboItem::ChooseByKey(int32_t& value, uint16_t& modifiers, unsigned char& key)
{
    Str255 label;
    CPChooseResourceSetDialog chooser(fSet.GetLabel3(label), nullptr, fSet, true, nullptr, false);
    // The chooser works on copies, so a refused choice leaves value, key and modifiers untouched.
    int16_t id = fLeading.IdAt(fSet, value);
    unsigned char typed = key;
    uint16_t typedModifiers = modifiers;
    int32_t place = -1;
    if (!chooser.Choose(id, typed, typedModifiers, fPosition ? *fPosition : place))
        return false;
    const int32_t position = fLeading.PositionOf(fSet, id);
    // An id that is not in the list falls back to the none entry, or to the first record where
    // there is no none entry.
    value = position ? position : (fLeading.nonePosition ? fLeading.nonePosition : fLeading.firstResource);
    // Only a Tab is passed back, for HandleKey to move the focus with.
    if (typed == 9) {
        key = 9;
        modifiers = typedModifiers;
    }
    return true;
}

bool CPResourceSetComboItem::HandleMouseDown()
{
    // The old id must be read before fCurrent changes, since GetValue derives it from fCurrent.
    const auto old = int16_t(GetValue());
    const int32_t previous = fCurrent;
    const int32_t pick = fClickedValue;
    fCurrent = pick;
    // Act gets the first say on the pick. If it declines and the entry differs from the previous
    // one, the pick is recorded as a change by the user.
    if (!fLeading.Act(*this, fSet, old, pick, previous, fPosition, true) && pick != previous) {
        fClickedValue = pick;
        fClicked = true;
        SelectText();
    }
    return false;
}
