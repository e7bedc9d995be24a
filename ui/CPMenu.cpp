/*
 * Turns menu calls with length-prefixed strings into UTF-8 calls on a platform peer, which holds
 * the items themselves. A menu either makes its own peer or borrows one through SetNSMenu, and
 * fPeer points at whichever is in use. Methods that take an item number add the hidden offset
 * before they reach the peer, while inserting and removing use platform positions as given. The
 * font and size menus are filled in their constructors and later find their entries by text alone.
 */
#include "ui/CPMenu.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPMenuDefinition.h"
#include "ui/CPMenuResourceSet.h"
#include "ui/CPPeerFactory.h"
#include "ui/CPPlatformValues.h"

namespace {
std::unique_ptr<CPMenuPeer> NewPeer(CPMenu& menu)
{
    // Both the factory and its peer may be null; the menu then counts 0 items and its edits reach
    // no platform menu.
    CPPeerFactory* factory = CPFindPeerFactory();
    auto peer = factory ? factory->MakeMenu(menu) : nullptr;
    if (peer)
        peer->SetMenu(&menu);
    return peer;
}

std::string UTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }
} // namespace

// The members are initialized in the order of their declaration, fOwnedPeer before fPeer, so get()
// already sees the new peer. Keep that order in the class.
CPMenu::CPMenu(int16_t menuId) : fMenuId(menuId), fOwnedPeer(NewPeer(*this)), fPeer(fOwnedPeer.get()) {}

CPMenu::CPMenu(int16_t menuId, uint8_t offset)
    : fMenuId(menuId), fOwnedPeer(NewPeer(*this)), fPeer(fOwnedPeer.get()), fOffset(offset),
      fDefinition(CPMenuDefinition(menuId))
{
    if (!fDefinition)
        return;
    // The pop-up form: only the titles count.
    for (const CPMenuItemDefinition& item : fDefinition->items) {
        if (!fPeer)
            break;
        if (item.title == "-")
            fPeer->AddSeparator();
        else
            fPeer->AddItem(item.title, true, false, 0);
    }
    // Buttons append their own fixed items after these: the definition's stay.
    fFixedCount = int16_t(fDefinition->items.size());
}

CPMenu::CPMenu(uint8_t offset, CPMenuWithoutPeer) : fFixedCount(offset), fOffset(offset) {}

CPMenu::~CPMenu()
{
    // A borrowed peer can outlive this menu, so its back pointer is cleared. It must still exist
    // here; an owned peer does, since members are destroyed after this body.
    if (fPeer)
        fPeer->SetMenu(nullptr);
}

void CPMenu::SetNSMenu(CPMenuPeer* platformMenu)
{
    // The old peer must stop calling back into this menu. Setting the same peer again skips this
    // step.
    if (fPeer && fPeer != platformMenu)
        fPeer->SetMenu(nullptr);
    if (fOwnedPeer)
        // The definition's items stay in the first platform menu, unseen.
        fFixedCount = 0;
    fPeer = platformMenu;
    if (fPeer)
        fPeer->SetMenu(this);
}

// With 5 platform items and an offset of 1 the answer is 4.
int16_t CPMenu::CountItems() const { return fPeer ? int16_t(fPeer->CountItems() - fOffset) : 0; }

int16_t CPMenu::AppendItem(ConstStringPtr text, bool enabled, bool marked, bool fixed)
{
    return AppendStyledItem(text, enabled, marked, false, false, false, fixed);
}

int16_t CPMenu::AppendStyledItem(ConstStringPtr text, bool enabled, bool marked, bool, bool, bool, bool fixed)
{
    // Counted even without a peer. RemoveAllItems keeps a leading run by number, so fixed items
    // have to be appended before the changing ones.
    if (fixed)
        ++fFixedCount;
    return fPeer ? int16_t(fPeer->AddItem(UTF8(text), enabled, marked, 0)) : 0;
}

int16_t CPMenu::AppendSeparator(bool fixed)
{
    if (fixed)
        ++fFixedCount;
    return fPeer ? int16_t(fPeer->AddSeparator()) : 0;
}

int32_t CPMenu::AppendItemsOf(const CPMenuResourceSet& set, bool fixed)
{
    const int32_t count = set.CountResources();
    for (int32_t i = 1; i <= count; ++i) {
        Str255 name;
        set.GetNameAtIndex(i, name);
        // Passed as not fixed because the whole count is added once below; true here would count
        // each item twice.
        AppendItem(name, true, false, false);
    }
    if (fixed)
        fFixedCount = int16_t(fFixedCount + count);
    return count;
}

int16_t CPMenu::InsertItem(int16_t position, ConstStringPtr text, bool enabled, bool marked, bool, bool, bool)
{
    return fPeer ? int16_t(fPeer->InsertItem(position, UTF8(text), enabled, marked, 0)) : position;
}

int16_t CPMenu::InsertItemsOf(int16_t position, const CPMenuResourceSet& set)
{
    const int32_t count = set.CountResources();
    for (int32_t i = 1; i <= count; ++i) {
        Str255 name;
        set.GetNameAtIndex(i, name);
        // Each item goes one place after the previous one, which keeps the set's order: two items
        // at position 3 land at 3 and 4, and the answer is 5.
        InsertItem(int16_t(position + i - 1), name, true, false, false, false, false);
    }
    return int16_t(position + count);
}

int16_t CPMenu::InsertSeparator(int16_t position)
{
    return fPeer ? int16_t(fPeer->InsertSeparator(position)) : position;
}

void CPMenu::RemoveAllItems()
{
    // The index is 0-based, so it equals the number of items kept: 2 fixed and 1 hidden give 3,
    // and the fourth platform item is the first to go.
    if (fPeer)
        fPeer->RemoveItemsFrom(fFixedCount + fOffset);
}

void CPMenu::RemoveItem(int16_t position)
{
    // A platform position, so no offset is added here, unlike in CheckItem and EnableItem.
    if (fPeer && position >= 1 && position <= fPeer->CountItems())
        fPeer->RemoveItemAt(position);
}

int16_t CPMenu::CheckItem(int16_t item)
{
    if (fPeer)
        fPeer->CheckItem(item + fOffset, true);
    return item;
}

int16_t CPMenu::UncheckItem(int16_t item)
{
    if (fPeer)
        fPeer->CheckItem(item + fOffset, false);
    return item;
}

void CPMenu::UncheckAllItems()
{
    if (fPeer)
        fPeer->UncheckAllItems();
}

int16_t CPMenu::EnableItem(int16_t item, bool enabled)
{
    if (fPeer)
        fPeer->EnableItem(item + fOffset, enabled);
    return item;
}

StringPtr CPMenu::GetItemText(int16_t item, StringPtr out) const
{
    std::string text;
    // The buffer is written only on success, so callers that test the result clear it beforehand.
    if (fPeer && fPeer->GetItemText(item + fOffset, text))
        CPUTF8StringToPString(text, out);
    return out;
}

ConstStringPtr CPMenu::SetItemText(int16_t item, ConstStringPtr text)
{
    if (fPeer && item + fOffset >= 1 && item + fOffset <= fPeer->CountItems())
        fPeer->SetItemText(item + fOffset, UTF8(text));
    return text;
}

int16_t CPMenu::AppendSubMenu(ConstStringPtr title, bool enabled, CPMenu* subMenu)
{
    // A holder needs a peer on both sides. Otherwise only the pointer is recorded, without title
    // or state, and the answer is one past the current count. subMenu itself must not be null.
    if (!fPeer || !subMenu->fPeer) {
        fSubMenus.push_back(subMenu);
        return int16_t(CountItems() + 1);
    }
    // The sub-menu's id becomes the holder's tag, which lets a caller of TrackPopUp tell which
    // sub-menu was used.
    return int16_t(fPeer->AddSubMenu(*subMenu->fPeer, UTF8(title), enabled, subMenu->GetMenuId()));
}

int16_t CPMenu::InsertSubMenu(int16_t position, ConstStringPtr title, bool enabled, CPMenu* subMenu)
{
    if (!fPeer || !subMenu->fPeer) {
        fSubMenus.push_back(subMenu);
        return position;
    }
    return int16_t(fPeer->InsertSubMenu(*subMenu->fPeer, position, UTF8(title), enabled, subMenu->GetMenuId()));
}

int16_t CPMenu::TrackPopUp(CPPane* pane, int32_t* holderTag, int16_t* subItem)
{
    // Without a peer the choice keeps its zeros, the same answer as when nothing was chosen.
    CPMenuChoice choice;
    if (fPeer)
        choice = fPeer->Display(pane);
    if (holderTag)
        *holderTag = choice.holderTag;
    if (subItem)
        *subItem = choice.subPosition;
    return choice.position;
}

bool CPMenu::FindItemByText(ConstStringPtr text, int16_t& out) const
{
    const int16_t count = CountItems();
    for (int16_t n = 1; n <= count; ++n) {
        // Cleared in each round, since a failed GetItemText would leave the buffer unset.
        Str255 title = {0};
        GetItemText(n, title);
        if (CPEqualPStrings(title, text, true)) {
            out = n;
            return true;
        }
    }
    return false;
}

// ---- Fonts, sizes

CPTextFontsMenu::CPTextFontsMenu() : CPSubMenu(kCPFontsMenuId)
{
    if (CPPeerFactory* factory = CPFindPeerFactory())
        for (const std::string& family : factory->GetFontFamilies()) {
            Str255 name;
            AppendItem(CPUTF8StringToPString(family, name), true, false, false);
        }
}

void CPMenu::CheckOnly(ConstStringPtr text)
{
    // Clearing first leaves at most one mark, and none when no item has the text.
    UncheckAllItems();
    int16_t item = 0;
    if (FindItemByText(text, item))
        CheckItem(item);
}

void CPTextFontsMenu::CheckFont(int16_t font)
{
    Str255 name;
    // The items carry family names and no font numbers, so the number is turned into its name to
    // find the item.
    CheckOnly(CPUTF8StringToPString(CPFontName(uint16_t(font)), name));
}

int16_t CPTextFontsMenu::GetItemFontNumber(int16_t item) const
{
    Str255 name = {0};
    GetItemText(item, name);
    // Goes the other way, from the item's name to the font number.
    return name[0] == 0 ? 0 : int16_t(CPFontID(CPPStringToUTF8String(name)));
}

CPTextSizesMenu::CPTextSizesMenu() : CPSubMenu(kCPSizesMenuId)
{
    // Adds ten items after those of the definition.
    for (int size = 9; size <= 18; ++size) {
        Str255 text;
        AppendItem(CPNumToPString(size, text), true, false, false);
    }
}

void CPTextSizesMenu::CheckSize(int16_t size)
{
    Str255 text;
    // Compares the number as text, so a size of 20 leaves no mark unless the definition lists it.
    CheckOnly(CPNumToPString(size, text));
}

int16_t CPTextSizesMenu::GetItemSize(int16_t item) const
{
    Str255 text = {0};
    GetItemText(item, text);
    return text[0] == 0 ? 12 : int16_t(CPPStringToInt(text));
}
