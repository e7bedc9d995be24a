/*
 * Keeps a dialog pop-up's choice in step with the platform menu behind it. Entries come from a
 * menu definition, more may be added later, and destruction cuts the menu back to the fixed ones.
 * A user's pick is recorded by SetClickedValue and becomes the current choice in HandleMouseDown,
 * while SetValue sets both at once and clears the dirty state. The font and size variants read
 * their value back from the chosen entry's text. The resource-set variant translates between
 * record ids and entry positions, and rebuilds on certain changes of its set.
 */
#include "ui/CPDialogPopUpItem.h"

#include "core/CPPString.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuDefinition.h"

CPDialogPopUpItem::CPDialogPopUpItem(CPDialog& dialog, int16_t index, int16_t menuId, int32_t value)
    : CPDialogItem(dialog, index), fMenuId(menuId)
{
    fEntries = fPlatformItem ? fPlatformItem->GetEntries() : nullptr;
    if (const CPMenuDefinitionRecord* definition = CPMenuDefinition(menuId)) {
        // What the pop-up chooses, for readers, when it shows no choice.
        if (fPlatformItem)
            fPlatformItem->SetTitle(definition->title);
        for (const CPMenuItemDefinition& entry : definition->items) {
            // A null text stands for a separator. A "-" counts as one only when the entry has no
            // type.
            if (entry.type == "sep" || (entry.type.empty() && entry.title == "-"))
                AppendItem(nullptr);
            else {
                Str255 title;
                AppendItem(CPDialogTextFromPlatform(entry.title, title));
            }
        }
    }
    // The floor for RemoveAddedItems: with 5 entries here and 2 added later, it removes 7, then 6,
    // and stops.
    fFixedCount = CountItems();
    if (value >= 1)
        CPDialogPopUpItem::SetValue(value);
}

CPDialogPopUpItem::~CPDialogPopUpItem() { CPDialogPopUpItem::RemoveAddedItems(); }

void CPDialogPopUpItem::SetEnabled(bool enabled)
{
    if (fPlatformItem)
        fPlatformItem->SetEnabled(enabled);
}

bool CPDialogPopUpItem::IsEnabled() const { return fPlatformItem && fPlatformItem->IsEnabled(); }

bool CPDialogPopUpItem::HandleMouseDown()
{
    fCurrent = fClickedValue;
    return false;
}

void CPDialogPopUpItem::SetDirty(bool dirty)
{
    // Both flags move together here; SetValue clears them separately.
    fClicked = dirty;
    CPDialogItem::SetDirty(dirty);
}

void CPDialogPopUpItem::SetClickedValue(int32_t value)
{
    fClickedValue = value;
    fClicked = true;
}

void CPDialogPopUpItem::RemoveAddedItems()
{
    while (CountItems() > fFixedCount)
        RemoveItem(CountItems());
}

int16_t CPDialogPopUpItem::CountItems() const { return fEntries ? int16_t(fEntries->CountItems()) : int16_t(0); }

void CPDialogPopUpItem::AppendItem(ConstStringPtr text) { InsertItem(int16_t(CountItems() + 1), text); }

void CPDialogPopUpItem::InsertItem(int16_t position, ConstStringPtr text)
{
    if (!fEntries)
        return;
    if (text)
        fEntries->InsertItem(position, CPDialogTextToPlatform(text), true, false, 0);
    else
        fEntries->InsertSeparator(position);
}

void CPDialogPopUpItem::RemoveItem(int16_t position)
{
    if (fEntries)
        fEntries->RemoveItemAt(position);
}

void CPDialogPopUpItem::SetItemText(int16_t position, ConstStringPtr text)
{
    if (fEntries && position <= CountItems())
        fEntries->SetItemText(position, CPDialogTextToPlatform(text));
}

// Leaves out untouched when the entry can't be read, so callers clear it first, as GetChosenText
// does.
void CPDialogPopUpItem::GetItemText(int16_t position, StringPtr out) const
{
    std::string utf8;
    if (fEntries && fEntries->GetItemText(position, utf8))
        CPDialogTextFromPlatform(utf8, out);
}

void CPDialogPopUpItem::EnableItem(int16_t position, bool enabled)
{
    if (fEntries && position <= CountItems())
        fEntries->EnableItem(position, enabled);
}

void CPDialogPopUpItem::ShowEntry(int32_t position)
{
    // Entries count from 1 but the platform's choice from 0: position 3 is passed as 2.
    if (fPlatformItem)
        fPlatformItem->SetValue(position - 1);
}

void CPDialogPopUpItem::SetValue(int32_t value)
{
    ShowEntry(value);
    fCurrent = fClickedValue = value;
    fClicked = false;
    CPDialogItem::SetDirty(false);
}

void CPDialogPopUpItem::GetChosenText(StringPtr out) const
{
    out[0] = 0;
    if (fCurrent >= 1)
        GetItemText(int16_t(fCurrent), out);
}

// ---------------------------------------------------------------------------

CPDialogFontsPopUpItem::CPDialogFontsPopUpItem(CPDialog& dialog, int16_t index, int16_t menuId, int16_t font)
    : CPDialogPopUpItem(dialog, index, menuId, 1)
{
    SetFont(font);
}

void CPDialogFontsPopUpItem::SetFont(int16_t font)
{
    Str255 name;
    CPGetFontName(uint16_t(font), name);
}

int16_t CPDialogFontsPopUpItem::GetFont() const
{
    Str255 title;
    GetChosenText(title);
    return int16_t(CPGetFontIdByName(title));
}

CPDialogSizesPopUpItem::CPDialogSizesPopUpItem(CPDialog& dialog, int16_t index, int16_t menuId, int16_t size)
    : CPDialogPopUpItem(dialog, index, menuId, 1)
{
    SetSize(size);
}

void CPDialogSizesPopUpItem::SetSize(int16_t size)
{
    Str255 text;
    CPNumToPString(size, text);
}

int16_t CPDialogSizesPopUpItem::GetSize() const
{
    Str255 title;
    GetChosenText(title);
    return int16_t(CPPStringToInt(title));
}

// ---------------------------------------------------------------------------

CPResourceSetPopUpItem::CPResourceSetPopUpItem(CPDialog& dialog, int16_t index, CPMenuResourceSet& set,
                                               int16_t menuId, int16_t initialId, bool addWanted, bool modifyWanted,
                                               bool chooseWanted, bool sortWanted, bool noneWanted)
    : CPDialogPopUpItem(dialog, index, menuId, 0), fSet(set),
      fLeading(addWanted, modifyWanted, chooseWanted, sortWanted), fNoneWanted(noneWanted)
{
    // The entries must stand before SetValue looks up a position among them. The base got 0 as its
    // value, so it has chosen nothing yet.
    Rebuild();
    fSet.AddListener(this);
    SetValue(0);
    SetDirty(false);
    if (initialId != 0)
        SetValue(initialId);
}

CPResourceSetPopUpItem::~CPResourceSetPopUpItem()
{
    // Listening ends first, so that no change of the set can rebuild entries that are being
    // removed.
    fSet.RemoveListener(this);
    // The platform pop-up outlives the item: it keeps only its fixed entries.
    RemoveAddedItems();
}

void CPResourceSetPopUpItem::RemoveAddedItems()
{
    // The base cuts from the end down to the fixed count, so entries that fLeading placed higher
    // up must go first, or fixed ones would be cut in their stead.
    fLeading.RemoveLeading(*this);
    CPDialogPopUpItem::RemoveAddedItems();
}

void CPResourceSetPopUpItem::InsertItem(int16_t position, ConstStringPtr text)
{
    fLeading.Shift(position);
    CPDialogPopUpItem::InsertItem(position, text);
}

void CPResourceSetPopUpItem::Rebuild() { fLeading.Rebuild(*this, fSet, fNoneWanted); }

void CPResourceSetPopUpItem::ResourceSetChanged(OSType code, int32_t subCode)
{
    if (code == kCPResourceSetMessage && CPResourceSetNeedsRebuild(subCode))
        Rebuild();
}

void CPResourceSetPopUpItem::SetValue(int32_t id)
{
    int32_t position = fLeading.PositionOf(fSet, int16_t(id));
    // An id without an entry falls back to the none entry, or to entry 1 when there is none.
    if (position == 0)
        position = fLeading.nonePosition > 0 ? fLeading.nonePosition : 1;
    // This class takes a record id, the base a menu position.
    CPDialogPopUpItem::SetValue(position);
}

int32_t CPResourceSetPopUpItem::GetValue() const { return fLeading.IdAt(fSet, fCurrent); }

int16_t CPResourceSetPopUpItem::GetFirstEntry() const
{
    return fNoneWanted ? fLeading.nonePosition : fLeading.firstResource;
}

int16_t CPResourceSetPopUpItem::GetLastEntry() const
{
    // With the first record at 5 and 3 records this gives 7; an empty set gives 4, one before the
    // first.
    return int16_t(fLeading.firstResource + fSet.CountResources() - 1);
}

// Takes a position where SetValue takes an id, so no lookup can redirect it.
void CPResourceSetPopUpItem::Restore(int32_t position)
{
    ShowEntry(position);
    fCurrent = fClickedValue = position;
    fClicked = false;
    CPDialogItem::SetDirty(false);
}

bool CPResourceSetPopUpItem::HandleMouseDown()
{
    // Read before fCurrent changes, since GetValue derives the id from it.
    const auto old = int16_t(GetValue());
    const int32_t previous = fCurrent;
    const int32_t pick = fClickedValue;
    fCurrent = pick;
    // Act gets the pick first, and when it answers true nothing more happens here. Otherwise a
    // pick that differs from the previous position becomes the choice; picking the same entry
    // again doesn't make the item dirty.
    if (!fLeading.Act(*this, fSet, old, pick, previous, nullptr, false) && pick != previous) {
        Restore(pick);
        // Must follow Restore, which clears the dirty state.
        SetDirty(true);
    }
    return false;
}
