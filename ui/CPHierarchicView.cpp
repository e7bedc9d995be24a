/*
 * Keeps a tree of entries under fRoot and mirrors changes to it into fPeer, which may be null: the
 * tree works without it. Callers pass refs, ids, names or line numbers; Search resolves the first
 * three over the whole tree, while Walk numbers the rows that open groups leave visible. Program
 * calls change the tree or fSelectedRef and then notify the peer. User actions come back through
 * the FromPeer methods, which update the same state and call ItemClicked or ContextClick. Pointers
 * to entries last until the entry is removed, so refs are what is held across callbacks.
 */
#include "ui/CPHierarchicView.h"

#include "core/CPDataFormat.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "ui/CPPlatformValues.h"
#include "ui/CPSplitView.h"

#include <algorithm>
#include <cstring>

namespace {
// Pre-order, depth first: the entry itself, then its children.
template <class Match>
CPHierEntry* Search(const std::vector<std::unique_ptr<CPHierEntry>>& list, const Match& match)
{
    // Looks into collapsed groups too, so a hit need not have a visible line. With duplicate ids
    // or names the first in this order wins.
    for (const auto& entry : list) {
        if (match(*entry))
            return entry.get();
        if (CPHierEntry* found = Search(entry->children, match))
            return found;
    }
    return nullptr;
}

// The visible rows in display order.
template <class Visit>
bool Walk(const std::vector<std::unique_ptr<CPHierEntry>>& list, int16_t level, int32_t& line, const Visit& visit)
{
    for (const auto& entry : list) {
        ++line;
        if (visit(*entry, level, line))
            return true;
        // A collapsed group takes one line and its children none. A true from the visitor unwinds
        // the recursion at once, leaving line at the row where it stopped.
        if (entry->kind == CPHierEntry::group && entry->expanded && Walk(entry->children, int16_t(level + 1), line, visit))
            return true;
    }
    return false;
}

// Leaves style, color and secondText of the caller's item as they were; entries do not hold them.
void Fill(const CPHierEntry& entry, CPHierarchicViewItem& item)
{
    item.id = entry.id;
    CPSetPString(item.name, entry.name);
    item.icon = entry.icon;
    item.selectable = entry.selectable;
}

void SwapState(CPHierViewItemState& state, const CPDataFormat* format)
{
    if (!CPDataFormatNeedsSwap(format))
        return;
    // Goes through a byte copy because the id is changed as 4 and then 8 raw bytes. Bytes 8 to 15,
    // with the expanded flag, pass unchanged.
    uint8_t bytes[16];
    std::memcpy(bytes, &state, sizeof bytes);
    uint32_t first;
    std::memcpy(&first, bytes, 4);
    first = __builtin_bswap32(first);
    // The sign extension makes the conversion its own inverse for ids that fit 32 bits. On a
    // little-endian machine id 128 becomes 0x80000000, widened to a negative number; the second
    // pass swaps those 4 bytes back to 128 and clears the upper half.
    const int64_t extended = int32_t(first);
    std::memcpy(bytes, &extended, 8);
    std::memcpy(&state, bytes, sizeof bytes);
}
} // namespace

void CPHierarchicViewItem::Clear() { *this = CPHierarchicViewItem(); }

void CPHierarchicViewItem::Init(int64_t newId, ConstStringPtr newName, uint32_t newIcon, bool newSelectable)
{
    // Resets the fields that have no parameter here, so a reused item does not carry over an old
    // color or secondText.
    Clear();
    id = newId;
    CPCopyPString(newName, name);
    icon = newIcon;
    selectable = newSelectable;
}

void CPItemToFormat(CPHierViewItemState& state, const CPDataFormat* format) { SwapState(state, format); }

void CPItemFromFormat(CPHierViewItemState& state, const CPDataFormat* format) { SwapState(state, format); }

int32_t CPHierEntry::Position() const
{
    // The root has no parent and yields 0, which is no valid position.
    if (!parent)
        return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return int32_t(i + 1);
    return 0;
}

CPHierarchicView::CPHierarchicView(CPWindow* window, CPSplitView* split, int32_t id, int16_t left, int16_t top,
                                   int16_t width, int16_t height, uint64_t autoresize)
{
    // The root must be a group for insertions under ref 0. It is not a row itself: walks start at
    // its children, which are level 0.
    fRoot.kind = CPHierEntry::group;
    fRoot.expanded = true;
    auto peer = CPGetPeerFactory().MakeHierarchicView(*this, CPFrameOf(left, top, width, height));
    // The raw pointer is taken before the move hands the peer over. Without a peer the view is not
    // attached, and fPeer stays null, which is why its uses below are guarded.
    fPeer = peer.get();
    if (peer) {
        SetPeer(std::move(peer));
        AttachTo(window, split, id, left, top, width, height, autoresize);
    }
}

CPHierarchicView::~CPHierarchicView() { RemoveFromContainer(); }

void CPHierarchicView::SetBackgroundColor(const RGBColor& color)
{
    if (fPeer)
        fPeer->SetBackgroundColor(CPColorComponentToPlatform(color.red), CPColorComponentToPlatform(color.green),
                                  CPColorComponentToPlatform(color.blue));
}

void CPHierarchicView::SetTransparentBackground()
{
    if (fPeer)
        fPeer->SetTransparentBackground();
}

void CPHierarchicView::SetLineHeight(int16_t height)
{
    fLineHeight = height;
    if (fPeer)
        fPeer->SetLineHeight(height);
}

void CPHierarchicView::SetIconHeight(int16_t height)
{
    fIconHeight = height;
    if (fPeer)
        fPeer->SetIconHeight(height);
}

void CPHierarchicView::SetTitle(ConstStringPtr title, int16_t alignment)
{
    // An alignment outside 0 to 4 is passed on as -1, so a stray code leaves the title's alignment
    // alone.
    if (fPeer)
        fPeer->SetTitle(CPPStringToUTF8String(title), alignment >= 0 && alignment <= 4 ? alignment : -1);
}

void CPHierarchicView::SetIconList(const CPHierViewIconListItem* list)
{
    fIcons = list;
    if (fPeer)
        fPeer->SetIconList(list);
}

void CPHierarchicView::SetFontSize(int16_t size)
{
    fFontSize = size;
    if (fPeer)
        fPeer->SetFontSize(size);
}

// Capped before the narrowing to 16 bits: a needed width of 40000 gives 2000 instead of wrapping
// to a negative number.
int16_t CPHierarchicView::GetNeededWidth() const { return fPeer ? int16_t(std::min(fPeer->NeededWidth(), 2000)) : 0; }

// Does not find the root: refs start at 1, so ref 0 gives null. Callers rely on this when they use
// the result's parent unchecked.
CPHierEntry* CPHierarchicView::Find(int64_t ref) const
{
    return Search(fRoot.children, [ref](const CPHierEntry& e) { return e.ref == ref; });
}

const CPHierEntry* CPHierarchicView::FindEntry(int64_t ref) const { return Find(ref); }

CPHierEntry* CPHierarchicView::FindGroup(int64_t ref) const
{
    // Ref 0 is answered here because the search covers the root's descendants, not the root. The
    // ref of a leaf or spacer gives null, so nothing can be inserted under one.
    if (ref == 0)
        return const_cast<CPHierEntry*>(&fRoot);
    return Search(fRoot.children,
                  [ref](const CPHierEntry& e) { return e.kind == CPHierEntry::group && e.ref == ref; });
}

// The common end of the Append and Insert calls. If the group is not found, the entry is
// destroyed, ref keeps its old value and no number is used up.
bool CPHierarchicView::Insert(int64_t groupRef, int32_t index, std::unique_ptr<CPHierEntry> entry, int64_t& ref)
{
    CPHierEntry* group = FindGroup(groupRef);
    if (!group)
        return false;
    entry->ref = ++fCounter;
    entry->parent = group;
    ref = entry->ref;
    // Stays valid after the move below, since moving the unique_ptr does not move the entry it
    // owns.
    const CPHierEntry& inserted = *entry;
    // An index past the children appends.
    const bool append = index <= 0 || size_t(index) > group->children.size();
    // With 3 children, index 2 puts the entry before the second child, while 0, 4 or 9 all give
    // position 4, the end.
    const int32_t position = append ? int32_t(group->children.size() + 1) : index;
    // The peer hears this while the group still has its old children, and EntryInserted once the
    // entry is in place with its ref and parent set.
    if (fPeer)
        fPeer->EntryWillBeInserted(*group, position);
    group->children.insert(group->children.begin() + (position - 1), std::move(entry));
    if (fPeer)
        fPeer->EntryInserted(inserted);
    return true;
}

namespace {
std::unique_ptr<CPHierEntry> MakeEntry(CPHierEntry::Kind kind, const CPHierarchicViewItem& item)
{
    auto entry = std::make_unique<CPHierEntry>();
    entry->kind = kind;
    // The name is a Pascal string: byte 0 holds the length and the text starts at byte 1.
    entry->name.assign(reinterpret_cast<const char*>(item.name + 1), item.name[0]);
    // Ids are cut to 32 bits here, so the lookups by id cut their argument the same way before
    // comparing.
    entry->id = int32_t(item.id);
    entry->icon = item.icon;
    entry->selectable = item.selectable;
    return entry;
}
} // namespace

bool CPHierarchicView::AppendGroup(int64_t groupRef, const CPHierarchicViewItem& item, int64_t& ref)
{
    // Index 0 makes Insert append.
    return InsertGroup(groupRef, 0, item, ref);
}

bool CPHierarchicView::InsertGroup(int64_t groupRef, int32_t index, const CPHierarchicViewItem& item, int64_t& ref)
{
    return Insert(groupRef, index, MakeEntry(CPHierEntry::group, item), ref);
}

bool CPHierarchicView::AppendItem(int64_t groupRef, const CPHierarchicViewItem& item, int64_t& ref)
{
    return InsertItem(groupRef, 0, item, ref);
}

bool CPHierarchicView::InsertItem(int64_t groupRef, int32_t index, const CPHierarchicViewItem& item, int64_t& ref)
{
    return Insert(groupRef, index, MakeEntry(CPHierEntry::leaf, item), ref);
}

bool CPHierarchicView::AppendSpace(int64_t groupRef, int16_t height, int64_t& ref)
{
    return InsertSpace(groupRef, 0, height, ref);
}

bool CPHierarchicView::InsertSpace(int64_t groupRef, int32_t index, int16_t height, int64_t& ref)
{
    auto entry = std::make_unique<CPHierEntry>();
    entry->kind = CPHierEntry::space;
    // Spacers cannot be selected. Their id stays 0 and their name empty, so a lookup for id 0 can
    // land on one.
    entry->selectable = false;
    entry->height = height;
    return Insert(groupRef, index, std::move(entry), ref);
}

bool CPHierarchicView::RemoveItem(int64_t ref)
{
    CPHierEntry* entry = Find(ref);
    if (!entry)
        return false;
    // The selection goes with the entry or one of its children.
    const CPHierEntry* selected = fSelectedRef ? Find(fSelectedRef) : nullptr;
    // Climbs from the selected entry to the root. Meeting the doomed entry on the way means the
    // selection is inside its subtree, so fSelectedRef must not outlive it.
    for (const CPHierEntry* e = selected; e; e = e->parent)
        if (e == entry) {
            fSelectedRef = 0;
            break;
        }
    // Must come before the erase: the peer can still read the entry, its parent and its position.
    // The erase destroys the entry with its subtree, so EntryRemoved carries no reference.
    if (fPeer)
        fPeer->EntryWillBeRemoved(*entry);
    auto& siblings = entry->parent->children;
    siblings.erase(siblings.begin() + (entry->Position() - 1));
    if (fPeer)
        fPeer->EntryRemoved();
    return true;
}

int32_t CPHierarchicView::CountLines() const
{
    int32_t line = 0;
    // The visitor never stops the walk, so line ends as the number of the last visible row, or 0
    // for an empty tree.
    Walk(fRoot.children, 0, line, [](const CPHierEntry&, int16_t, int32_t) { return false; });
    return line;
}

const CPHierEntry* CPHierarchicView::EntryAtLine(int32_t wanted) const
{
    const CPHierEntry* found = nullptr;
    int32_t line = 0;
    Walk(fRoot.children, 0, line, [&](const CPHierEntry& e, int16_t, int32_t l) {
        if (l != wanted)
            return false;
        found = &e;
        return true;
    });
    return found;
}

// Returns false for a line below 1 or past the last visible row, and then leaves the outputs
// untouched.
bool CPHierarchicView::GetLine(int32_t wanted, CPHierarchicViewItem& item, int16_t& level, bool& expanded,
                               int64_t& ref) const
{
    bool found = false;
    int32_t line = 0;
    Walk(fRoot.children, 0, line, [&](const CPHierEntry& e, int16_t depth, int32_t l) {
        if (l != wanted)
            return false;
        Fill(e, item);
        level = depth;
        expanded = e.expanded;
        ref = e.ref;
        found = true;
        return true;
    });
    return found;
}

int32_t CPHierarchicView::CountChildren(int64_t groupRef) const
{
    const CPHierEntry* group = FindGroup(groupRef);
    return group ? int32_t(group->children.size()) : 0;
}

bool CPHierarchicView::GetChild(int64_t groupRef, int32_t position, CPHierarchicViewItem& item, bool& expanded,
                                int64_t& ref) const
{
    const CPHierEntry* group = FindGroup(groupRef);
    // Positions count direct children whether or not the group is expanded, unlike lines. The test
    // for less than 1 must come before the cast to size_t.
    if (!group || position < 1 || size_t(position) > group->children.size())
        return false;
    const CPHierEntry& e = *group->children[size_t(position - 1)];
    Fill(e, item);
    expanded = e.expanded;
    ref = e.ref;
    return true;
}

// Looks at direct children, not deeper ones. The item and expanded pointers may be null; position
// is written on success.
bool CPHierarchicView::FindChildByRef(int64_t groupRef, int64_t ref, int32_t& position, CPHierarchicViewItem* item,
                                      bool* expanded) const
{
    const CPHierEntry* group = FindGroup(groupRef);
    if (!group)
        return false;
    for (size_t i = 0; i < group->children.size(); ++i) {
        const CPHierEntry& e = *group->children[i];
        if (e.ref != ref)
            continue;
        position = int32_t(i + 1);
        if (item)
            Fill(e, *item);
        if (expanded)
            *expanded = e.expanded;
        return true;
    }
    return false;
}

bool CPHierarchicView::FindChildById(int64_t groupRef, int64_t id, int32_t& position, CPHierarchicViewItem* item,
                                     bool* expanded, int64_t* ref) const
{
    const CPHierEntry* group = FindGroup(groupRef);
    if (!group)
        return false;
    for (size_t i = 0; i < group->children.size(); ++i) {
        const CPHierEntry& e = *group->children[i];
        // The first child with the id wins if several share it.
        if (e.id != int32_t(id))
            continue;
        position = int32_t(i + 1);
        if (item)
            Fill(e, *item);
        if (expanded)
            *expanded = e.expanded;
        if (ref)
            *ref = e.ref;
        return true;
    }
    return false;
}

// Takes the name alone from the item; id, icon and selectable of the entry stay.
void CPHierarchicView::SetItemName(int64_t ref, const CPHierarchicViewItem& item)
{
    CPHierEntry* entry = Find(ref);
    if (!entry)
        return;
    entry->name.assign(reinterpret_cast<const char*>(item.name + 1), item.name[0]);
    if (fPeer)
        fPeer->EntryChanged(*entry);
}

bool CPHierarchicView::GetItem(int64_t ref, CPHierarchicViewItem& item) const
{
    const CPHierEntry* entry = Find(ref);
    if (!entry)
        return false;
    // Fills id and name only, so the caller's icon and selectable keep their earlier values.
    item.id = entry->id;
    CPSetPString(item.name, entry->name);
    return true;
}

bool CPHierarchicView::SetExpanded(int64_t ref, bool expand)
{
    CPHierEntry* entry = Find(ref);
    // True means the state really changed. Leaves, spacers, unknown refs and groups already in the
    // wanted state return false without a call to the peer.
    if (!entry || entry->kind != CPHierEntry::group || entry->expanded == expand)
        return false;
    entry->expanded = expand;
    if (fPeer)
        fPeer->ExpansionChanged(*entry);
    return true;
}

void CPHierarchicView::ExpandAll(CPHierEntry& entry, bool expand)
{
    if (entry.kind == CPHierEntry::group && entry.expanded != expand) {
        entry.expanded = expand;
        if (fPeer)
            fPeer->ExpansionChanged(entry);
    }
    // Descends even when this group already had the wanted state, since groups below it may
    // differ.
    for (auto& child : entry.children)
        ExpandAll(*child, expand);
}

bool CPHierarchicView::SetAllExpanded(int64_t groupRef, bool expand)
{
    if (groupRef == 0) {
        // Applied to the top-level entries and not to fRoot, which stays expanded.
        for (auto& entry : fRoot.children)
            ExpandAll(*entry, expand);
        return false;
    }
    CPHierEntry* entry = Find(groupRef);
    if (!entry)
        return false;
    ExpandAll(*entry, expand);
    return true;
}

bool CPHierarchicView::IsExpanded(int64_t ref) const
{
    const CPHierEntry* entry = Find(ref);
    return entry && entry->expanded;
}

// Walks visible rows, so an entry inside a collapsed group returns false although it exists, and
// out is not written.
bool CPHierarchicView::FindLineOfRef(int64_t ref, int32_t& out) const
{
    int32_t line = 0;
    return Walk(fRoot.children, 0, line, [&](const CPHierEntry& e, int16_t, int32_t l) {
        if (e.ref != ref)
            return false;
        out = l;
        return true;
    });
}

bool CPHierarchicView::FindRefOfId(int64_t id, int64_t& ref, int32_t* line) const
{
    const CPHierEntry* entry = Search(fRoot.children, [id](const CPHierEntry& e) { return e.id == int32_t(id); });
    if (!entry)
        return false;
    ref = entry->ref;
    if (line && !FindLineOfRef(ref, *line))
        *line = 0;
    return true;
}

bool CPHierarchicView::FindRefOfName(ConstStringPtr name, int64_t& ref, int32_t* line) const
{
    const std::string_view wanted = CPPStringView(name);
    // Compares the stored bytes exactly, so case matters.
    const CPHierEntry* entry = Search(fRoot.children, [wanted](const CPHierEntry& e) { return e.name == wanted; });
    if (!entry)
        return false;
    ref = entry->ref;
    if (line && !FindLineOfRef(ref, *line))
        *line = 0;
    return true;
}

void CPHierarchicView::Select(CPHierEntry* entry, bool tell)
{
    // Set before the peer is told: if the peer reports the same selection back,
    // SelectionChangedFromPeer sees no difference and ItemClicked is not called twice.
    fSelectedRef = entry ? entry->ref : 0;
    if (fPeer)
        fPeer->SelectionChanged(entry);
    if (tell && entry)
        ItemClicked(entry->ref, false, 0);
}

bool CPHierarchicView::SelectLine(int32_t line)
{
    // Selecting outside the visible lines selects nothing.
    auto* entry = const_cast<CPHierEntry*>(EntryAtLine(line));
    // A row that is not selectable leaves the present selection as it is.
    if (!entry || !entry->selectable)
        return false;
    Select(entry, true);
    return true;
}

bool CPHierarchicView::SelectRef(int64_t ref)
{
    int32_t line = 0;
    // Goes through the line, so an entry hidden in a collapsed group cannot be selected.
    return FindLineOfRef(ref, line) && SelectLine(line);
}

bool CPHierarchicView::SelectId(int64_t id)
{
    int64_t ref = 0;
    int32_t line = 0;
    return FindRefOfId(id, ref, &line) && line > 0 && SelectLine(line);
}

bool CPHierarchicView::GetSelectedRef(int64_t& ref, int32_t* line) const
{
    int32_t l = 0;
    // Collapsing a group around the selected entry leaves fSelectedRef set. This returns false
    // while the entry is hidden and true again once it is visible, if the selection has not
    // changed meanwhile.
    if (fSelectedRef == 0 || !FindLineOfRef(fSelectedRef, l))
        return false;
    ref = fSelectedRef;
    if (line)
        *line = l;
    return true;
}

bool CPHierarchicView::GetSelectedId(int64_t& id, int32_t* line) const
{
    int64_t ref = 0;
    if (!GetSelectedRef(ref, line))
        return false;
    // Find cannot return null here, as GetSelectedRef has just found the ref among the visible
    // rows.
    id = Find(ref)->id;
    return true;
}

void CPHierarchicView::ClearSelection() { Select(nullptr, false); }

void CPHierarchicView::ShowSelection()
{
    if (fPeer)
        fPeer->ShowSelection();
}

void CPHierarchicView::CollectExpandedItems(int64_t groupRef, CPHierViewItemStates& states) const
{
    for (int32_t n = 1; n <= CountChildren(groupRef); ++n) {
        CPHierarchicViewItem item;
        bool expanded = false;
        int64_t ref = 0;
        if (!GetChild(groupRef, n, item, expanded, ref))
            continue;
        // Id 0 cannot be matched again on restore, so such a group is left out. The recursion sits
        // inside this test: expanded groups below a collapsed group or one with id 0 are not
        // recorded either.
        if (item.id != 0 && expanded) {
            CPHierViewItemState state;
            state.id = item.id;
            state.expanded = true;
            states.AddItem(state);
            CollectExpandedItems(ref, states);
        }
    }
}

void CPHierarchicView::SaveExpandedState(CPHierViewItemStates& states) const
{
    states.RemoveAllItems();
    CollectExpandedItems(0, states);
}

void CPHierarchicView::RestoreExpandedState(const CPHierViewItemStates& states)
{
    // The saved list names expanded groups only, so the rest must be collapsed first.
    SetAllExpanded(0, false);
    for (uint32_t i = 1; i <= states.GetCount(); ++i) {
        CPHierViewItemState state;
        states.GetItem(i, state);
        int64_t ref = 0;
        // The lookup ignores visibility, so a nested group is found even while its parent is
        // closed. Ids that no longer exist are skipped.
        if (state.id != 0 && FindRefOfId(state.id, ref, nullptr))
            SetExpanded(ref, state.expanded);
    }
}

// ---- From the peer

void CPHierarchicView::MouseDownFromPeer(int32_t line, Point where, uint16_t modifiers, int16_t clickCount,
                                         const std::function<void()>& outline)
{
    const CPHierEntry* hit = line > 0 ? EntryAtLine(line) : nullptr;
    // The ref and the expansion state are copied now because outline may remove the entry and
    // leave hit dangling.
    const int32_t ref = hit ? hit->ref : 0;
    const bool wasExpanded = hit && hit->expanded;
    // With this modifier bit the press becomes a context click, and outline is not run.
    if (hit && (modifiers & 0x1000)) {
        ContextClick(ref, where, modifiers);
        return;
    }
    outline();
    // The click may have changed the tree: the entry is looked up again.
    CPHierEntry* entry = ref ? Find(ref) : nullptr;
    if (!entry)
        return;
    if (entry->selectable && clickCount >= 2)
        ItemClicked(ref, true, modifiers);
    // The first click of a double click already toggled the title: the second leaves it so.
    else if (!entry->selectable && entry->kind == CPHierEntry::group && entry->expanded == wasExpanded &&
             clickCount < 2)
        SetExpanded(ref, !wasExpanded);
}

void CPHierarchicView::RightMouseDownFromPeer(int32_t line, Point where, uint16_t modifiers,
                                              const std::function<void()>& outline)
{
    const CPHierEntry* hit = line > 0 ? EntryAtLine(line) : nullptr;
    const int32_t ref = hit ? hit->ref : 0;
    // Runs before the context click, so a selection change made by outline is reported first. Only
    // the ref is used afterwards, not the hit pointer.
    outline();
    if (ref)
        ContextClick(ref, where, modifiers);
}

void CPHierarchicView::SelectionChangedFromPeer(int32_t line)
{
    auto* entry = const_cast<CPHierEntry*>(line > 0 ? EntryAtLine(line) : nullptr);
    // A row that cannot be selected counts as no selection.
    if (entry && !entry->selectable)
        entry = nullptr;
    // An unchanged selection ends here, so ItemClicked is not repeated for it. The peer is not
    // called back, as the change came from there.
    if ((entry ? entry->ref : 0) == fSelectedRef)
        return;
    fSelectedRef = entry ? entry->ref : 0;
    if (entry)
        ItemClicked(entry->ref, false, 0);
}

void CPHierarchicView::ExpandedFromPeer(int64_t ref, bool expanded)
{
    // Stores the flag directly instead of calling SetExpanded, which would send ExpansionChanged
    // back to the peer that reported it.
    if (CPHierEntry* entry = Find(ref); entry && entry->kind == CPHierEntry::group)
        entry->expanded = expanded;
}
