/*
 * Forwards the application's menu operations to one platform object, fPeer, converting Pascal
 * strings to UTF-8 on the way in and back on the way out. Menus travel as refs, with 0 meaning
 * none. Item parameters named position count from 1 and are shifted for the peer's 0-based
 * indexes, while item parameters named index are passed on as they are. Menus built from a
 * definition go through FillMenu, which appends items and walks sub-menus recursively. Without a
 * peer, calls change nothing and queries give 0, false or -1.
 */
#include "ui/CPMenuBar.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPMenuDefinition.h"
#include "ui/CPPeerFactory.h"

namespace {
CPMenuBarPeer* FactoryMenuBar()
{
    CPPeerFactory* factory = CPFindPeerFactory();
    return factory ? factory->GetMenuBar() : nullptr;
}

std::string UTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }

// A zero character means no shortcut and becomes an empty string; 'N' becomes "N".
std::string ShortcutText(char shortcut) { return shortcut ? std::string(1, shortcut) : std::string(); }
} // namespace

// The factory is asked only here, so a bar constructed before a factory is available stays without
// a peer for its whole life.
CPMenuBar::CPMenuBar() : fPeer(FactoryMenuBar()) {}

bool CPMenuBar::GetMenuRef(int16_t id, int32_t& ref) const
{
    // The caller's ref is overwritten even on failure, with 0, which is why 0 can serve as the
    // test below.
    ref = fPeer ? fPeer->GetMenuRef(id) : 0;
    return ref != 0;
}

void CPMenuBar::ClearMenu(int32_t ref, int16_t definitionId)
{
    if (!fPeer)
        return;
    // Emptying comes first because filling only appends; otherwise the new items would follow the
    // old ones.
    fPeer->ClearMenu(ref);
    FillMenu(definitionId, ref);
}

int32_t CPMenuBar::InsertMenu(int16_t definitionId, int16_t id, int16_t beforeId)
{
    if (!fPeer)
        return 0;
    Str255 title;
    // An unknown definition yields an empty title, and the fill then adds nothing, so the menu is
    // still inserted but blank.
    GetMenuTitle(definitionId, title);
    const int32_t ref = fPeer->InsertMenu(UTF8(title), id, beforeId);
    FillMenu(definitionId, ref);
    return ref;
}

void CPMenuBar::RemoveMenu(int32_t ref)
{
    if (fPeer)
        fPeer->RemoveMenu(ref);
}

void CPMenuBar::RemoveAllMenus()
{
    if (!fPeer)
        return;
    int i = 1;
    // The index advances only past a menu that is kept, because a removal moves the next menu into
    // the same place. With ids 1, 128, 129 the first is kept, then both others are removed at i =
    // 2, and the count, read afresh on each pass, ends the loop at 1.
    while (i <= fPeer->NumberOfMenus()) {
        const int32_t ref = fPeer->MenuAtIndex(i - 1);
        if (fPeer->GetMenuID(ref) >= kCPFirstDefinedMenuId)
            fPeer->RemoveMenu(ref);
        else
            ++i;
    }
}

void CPMenuBar::SetMenuTitle(int32_t ref, ConstStringPtr title)
{
    if (fPeer)
        fPeer->SetMenuTitle(UTF8(title), ref);
}

void CPMenuBar::RemoveMenuItem(int32_t ref, int16_t position)
{
    // The check keeps position 0 from becoming index -1, and lets the last item through because
    // positions run up to the count itself.
    if (fPeer && position >= 1 && position <= fPeer->NumberOfMenuItems(ref))
        fPeer->RemoveMenuItem(ref, position - 1);
}

bool CPMenuBar::FindCommand(CPCommandID command, int32_t& ref, int16_t& position) const
{
    if (!fPeer)
        return false;
    const int count = fPeer->NumberOfMenus();
    for (int i = 0; i < count; ++i) {
        const int32_t candidate = fPeer->MenuAtIndex(i);
        const int index = fPeer->FindMenuItem(candidate, command);
        // The first menu holding the command wins. When none does, ref and position keep the
        // caller's values.
        if (index >= 0) {
            ref = candidate;
            position = int16_t(index + 1);
            return true;
        }
    }
    return false;
}

bool CPMenuBar::GetMenuItemText(int32_t ref, int16_t position, StringPtr out) const
{
    if (!fPeer || position < 1 || position > fPeer->NumberOfMenuItems(ref))
        return false;
    const std::string title = fPeer->GetMenuName(ref, position - 1);
    // An item with an empty title is reported like a missing one, and out is not written.
    if (title.empty())
        return false;
    CPUTF8StringToPString(title, out);
    return true;
}

void CPMenuBar::SetMenuItemText(int32_t ref, int16_t position, ConstStringPtr text)
{
    if (fPeer && position >= 1 && position <= fPeer->NumberOfMenuItems(ref))
        fPeer->SetMenuName(ref, position - 1, UTF8(text));
}

StringPtr CPMenuBar::GetMenuTitle(int16_t definitionId, StringPtr out) const
{
    const CPMenuDefinitionRecord* definition = CPMenuDefinition(definitionId);
    return CPUTF8StringToPString(definition ? definition->title : std::string(), out);
}

namespace {
// The definitions being filled, innermost first: a sub-menu item that leads
// back to one of them gets an empty sub-menu instead of filling for ever.
struct Filling {
    int16_t id;
    const Filling* outer;
};

// Appends the definition's items to the menu at ref, calling itself for sub-menus. Each call puts
// its own id at the head of a list that lives on the call stack, so the list holds just the
// definitions between the starting menu and this one. Two sibling items naming the same definition
// are therefore both filled.
void Fill(CPMenuBar& bar, int16_t definitionId, int32_t ref, const Filling* outer)
{
    const CPMenuDefinitionRecord* definition = CPMenuDefinition(definitionId);
    CPMenuBarPeer* peer = bar.GetPeer();
    if (!peer || !definition)
        return;
    const Filling here{definitionId, outer};
    for (const CPMenuItemDefinition& item : definition->items) {
        Str255 title;
        CPUTF8StringToPString(item.title, title);
        if (item.type == "line") {
            const char shortcut = item.shortcut.empty() ? 0 : item.shortcut[0];
            bar.AddMenuItem(ref, title, item.command, shortcut, item.modifier);
            // The item was appended just now, so its 0-based index is the count less one.
            if (item.checkable)
                peer->SetMenuItemCheckable(ref, peer->NumberOfMenuItems(ref) - 1);
        } else if (item.type == "sub") {
            // The sub-menu is added before the check for a loop, so the item appears either way.
            // If 130 leads to 131 and 131 back to 130, the inner 130 is added and left empty.
            const int32_t sub = bar.AddSubMenu(ref, title);
            bool open = false;
            for (const Filling* f = &here; f && !open; f = f->outer)
                open = f->id == item.menu;
            if (!open)
                Fill(bar, item.menu, sub, &here);
        } else if (item.type == "sep") {
            peer->AddMenuItem({}, ref, 0, {}, 0);
        }
    }
}
} // namespace

void CPMenuBar::FillMenu(int16_t definitionId, int32_t ref) { Fill(*this, definitionId, ref, nullptr); }

// The fill starts with an empty list, so the definition that the menu at ref was built from is not
// counted as open. A definition containing itself still stops one level down.
int32_t CPMenuBar::AddSubMenuFromDefinition(int32_t ref, ConstStringPtr title, int16_t definitionId)
{
    const int32_t sub = AddSubMenu(ref, title);
    FillMenu(definitionId, sub);
    return sub;
}

void CPMenuBar::AddMenuItem(int32_t ref, ConstStringPtr title, CPCommandID command, char shortcut, uint16_t modifier)
{
    if (!fPeer)
        return;
    // A null or zero-length title asks the peer for a separator; the shortcut is dropped, but the
    // command and modifier are still passed.
    if (!title || title[0] == 0)
        fPeer->AddMenuItem({}, ref, command, {}, modifier);
    else
        fPeer->AddMenuItem(UTF8(title), ref, command, ShortcutText(shortcut), modifier);
}

int CPMenuBar::CountMenus() const { return fPeer ? fPeer->NumberOfMenus() : 0; }

bool CPMenuBar::GetMenuAtIndex(int index, int32_t& ref) const
{
    // Menu indexes count from 1 here and from 0 in the peer, so index 1 asks for menu 0.
    ref = fPeer ? fPeer->MenuAtIndex(index - 1) : 0;
    return ref != 0;
}

int16_t CPMenuBar::GetMenuId(int32_t ref) const { return fPeer ? fPeer->GetMenuID(ref) : 0; }

int32_t CPMenuBar::AddMenu(ConstStringPtr title, int16_t id) { return fPeer ? fPeer->AddMenu(UTF8(title), id) : 0; }

int32_t CPMenuBar::InsertEmptyMenu(ConstStringPtr title, int16_t id, int16_t beforeId)
{
    return fPeer ? fPeer->InsertMenu(UTF8(title), id, beforeId) : 0;
}

void CPMenuBar::SetMenuEnabled(int32_t ref, bool enabled)
{
    if (fPeer)
        fPeer->SetMenuEnabled(ref, enabled);
}

int32_t CPMenuBar::AddSubMenu(int32_t ref, ConstStringPtr title)
{
    return fPeer ? fPeer->AddSubMenu(ref, UTF8(title)) : 0;
}

void CPMenuBar::EmptyMenu(int32_t ref)
{
    if (fPeer)
        fPeer->ClearMenu(ref);
}

bool CPMenuBar::FindMenuItem(int32_t ref, CPCommandID command, int16_t& position) const
{
    const int index = fPeer ? fPeer->FindMenuItem(ref, command) : -1;
    if (index < 0)
        return false;
    position = int16_t(index + 1);
    return true;
}

// Without a peer the answer is -1, which a caller can tell from 0 for an empty menu.
int CPMenuBar::CountMenuItems(int32_t ref) const { return fPeer ? fPeer->NumberOfMenuItems(ref) : -1; }

void CPMenuBar::SetMenuItem(int32_t ref, int index, CPCommandID command, char shortcut, uint16_t modifier)
{
    if (fPeer)
        fPeer->SetMenuItem(ref, index, command, ShortcutText(shortcut), modifier);
}

void CPMenuBar::GetMenuItemInfo(int32_t ref, int index, CPCommandID& command, char& shortcut,
                                uint32_t& modifier) const
{
    // Without a peer the three results keep whatever the caller put in them.
    if (!fPeer)
        return;
    command = fPeer->GetMenuCommand(ref, index);
    Str255 key;
    CPUTF8StringToPString(fPeer->GetMenuShortCut(ref, index), key);
    // Byte 0 of the Pascal string is its length, so the first character is at byte 1 and an empty
    // shortcut gives 0.
    shortcut = key[0] ? char(key[1]) : 0;
    modifier = fPeer->GetMenuModifier(ref, index);
}

void CPMenuBar::SetMenuItemState(int32_t ref, int index, bool enabled, bool marked)
{
    if (!fPeer)
        return;
    fPeer->SetMenuItemEnabled(ref, index, enabled);
    fPeer->SetMenuItemState(ref, index, marked);
}

bool CPMenuBar::SetCommandText(CPCommandID command, ConstStringPtr text)
{
    int32_t ref = 0;
    int16_t position = 0;
    // Only the first match in a top-level menu is changed; a command found solely in a sub-menu
    // answers false.
    if (!FindCommand(command, ref, position))
        return false;
    SetMenuItemText(ref, position, text);
    return true;
}

bool CPMenuBar::GetCommandText(CPCommandID command, StringPtr out)
{
    int32_t ref = 0;
    int16_t position = 0;
    // An item whose text is empty also answers false, although the command was found.
    return FindCommand(command, ref, position) && GetMenuItemText(ref, position, out);
}
