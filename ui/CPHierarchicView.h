// The source list: a tree of named entries in one column, groups with a
// disclosure triangle and capitalised titles, leaves with an icon, blank
// spacer rows. The tree lives here; the peer shows it and reports clicks,
// selection and expansion. Owners address entries by their own ids and by the
// refs the view hands out (1, 2, 3 ..., never reused; ref 0 is the root).
// Lines, positions and indexes are 1-based; lines count visible rows only.
#pragma once

#include "core/CPArray_T.h"
#include "ui/CPPane.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPDataFormat;
class CPSplitView;

struct CPHierarchicViewItem {
    // Only the low 32 bits reach the view.
    int64_t id = 0;
    Str255 name = {0};
    uint32_t icon = 0;
    bool selectable = true;
    uint8_t style = 0;
    RGBColor color;
    Str255 secondText = {0};

    void Clear();
    void Init(int64_t id, ConstStringPtr name, uint32_t icon, bool selectable);
};

struct CPHierViewIconListItem {
    uint32_t value = 0;
    char name[255] = {0};
    uint8_t flag = 0;
};

// One expanded group of a saved state: 16 bytes in memory and stored.
struct CPHierViewItemState {
    int64_t id = 0;
    bool expanded = false;
    uint8_t reserved[7] = {0};
};
static_assert(sizeof(CPHierViewItemState) == 16);
// The same conversion both ways, only when the format swaps: the first 32
// bits byte-swapped and written back sign-extended over the first 8 bytes.
void CPItemToFormat(CPHierViewItemState& state, const CPDataFormat* format);
void CPItemFromFormat(CPHierViewItemState& state, const CPDataFormat* format);
using CPHierViewItemStates = CPEncodableArray_T<CPHierViewItemState>;

struct CPHierEntry {
    enum Kind : uint8_t { leaf, group, space };
    Kind kind = leaf;
    // Mac Roman.
    std::string name;
    int32_t ref = 0;
    int32_t id = 0;
    uint32_t icon = 0;
    bool selectable = true;
    int16_t height = 0;
    bool expanded = false;
    CPHierEntry* parent = nullptr;
    std::vector<std::unique_ptr<CPHierEntry>> children;

    // 1-based position among its parent's children.
    int32_t Position() const;
};

class CPHierarchicPeer : public CPViewPeer {
public:
    // Around an insertion at the 1-based position of the group (the root has no parent).
    virtual void EntryWillBeInserted(const CPHierEntry& group, int32_t position) = 0;
    virtual void EntryInserted(const CPHierEntry& entry) = 0;
    // Around the removal of an entry and its children.
    virtual void EntryWillBeRemoved(const CPHierEntry& entry) = 0;
    virtual void EntryRemoved() = 0;
    virtual void EntryChanged(const CPHierEntry& entry) = 0;
    virtual void ExpansionChanged(const CPHierEntry& entry) = 0;
    // Null: nothing selected.
    virtual void SelectionChanged(const CPHierEntry* entry) = 0;
    virtual void ShowSelection() = 0;
    // Codes 0 natural, 1 left, 2 right, 3 centred, 4 justified; -1 keeps the alignment.
    virtual void SetTitle(std::string_view utf8, int alignment) = 0;
    virtual void SetBackgroundColor(double red, double green, double blue) = 0;
    virtual void SetTransparentBackground() = 0;
    virtual void SetLineHeight(int height) = 0;
    virtual void SetIconHeight(int height) = 0;
    virtual void SetFontSize(int size) = 0;
    virtual void SetIconList(const CPHierViewIconListItem* list) = 0;
    // The width that shows every expanded row whole in the peer's font; 0 unknown.
    virtual int NeededWidth() const { return 0; }
};

class CPHierarchicView : public CPPane {
public:
    CPHierarchicView(CPWindow* window, CPSplitView* split, int32_t id, int16_t left, int16_t top, int16_t width,
                     int16_t height, uint64_t autoresize);
    ~CPHierarchicView() override;

    virtual void SetBackgroundColor(const RGBColor& color);
    virtual void SetTransparentBackground();
    virtual void SetLineHeight(int16_t height);
    virtual void SetIconHeight(int16_t height);
    virtual void SetTitle(ConstStringPtr title, int16_t alignment);
    // Not copied: the owner keeps the list alive.
    virtual void SetIconList(const CPHierViewIconListItem* list);
    virtual bool AppendGroup(int64_t groupRef, const CPHierarchicViewItem& item, int64_t& ref);
    virtual bool InsertGroup(int64_t groupRef, int32_t index, const CPHierarchicViewItem& item, int64_t& ref);
    virtual bool AppendItem(int64_t groupRef, const CPHierarchicViewItem& item, int64_t& ref);
    virtual bool InsertItem(int64_t groupRef, int32_t index, const CPHierarchicViewItem& item, int64_t& ref);
    virtual bool AppendSpace(int64_t groupRef, int16_t height, int64_t& ref);
    virtual bool InsertSpace(int64_t groupRef, int32_t index, int16_t height, int64_t& ref);
    virtual bool RemoveItem(int64_t ref);
    virtual int32_t CountLines() const;
    virtual bool GetLine(int32_t line, CPHierarchicViewItem& item, int16_t& level, bool& expanded,
                         int64_t& ref) const;
    virtual int32_t CountChildren(int64_t groupRef) const;
    virtual bool GetChild(int64_t groupRef, int32_t position, CPHierarchicViewItem& item, bool& expanded,
                          int64_t& ref) const;
    virtual bool FindChildByRef(int64_t groupRef, int64_t ref, int32_t& position, CPHierarchicViewItem* item,
                                bool* expanded) const;
    virtual bool FindChildById(int64_t groupRef, int64_t id, int32_t& position, CPHierarchicViewItem* item,
                               bool* expanded, int64_t* ref) const;
    virtual void SetItemName(int64_t ref, const CPHierarchicViewItem& item);
    virtual bool GetItem(int64_t ref, CPHierarchicViewItem& item) const;
    virtual bool SetExpanded(int64_t ref, bool expand);
    virtual bool SetAllExpanded(int64_t groupRef, bool expand);
    virtual bool IsExpanded(int64_t ref) const;
    virtual bool FindLineOfRef(int64_t ref, int32_t& line) const;
    virtual bool FindRefOfId(int64_t id, int64_t& ref, int32_t* line) const;
    virtual bool FindRefOfName(ConstStringPtr name, int64_t& ref, int32_t* line) const;
    virtual bool SelectRef(int64_t ref);
    virtual bool SelectId(int64_t id);
    virtual bool SelectLine(int32_t line);
    virtual bool GetSelectedRef(int64_t& ref, int32_t* line) const;
    virtual bool GetSelectedId(int64_t& id, int32_t* line) const;
    virtual void ClearSelection();
    virtual void ShowSelection();
    virtual void ItemClicked(int64_t /*ref*/, bool /*doubleClick*/, uint16_t /*modifiers*/) {}
    virtual void ContextClick(int64_t /*ref*/, Point /*where*/, uint16_t /*modifiers*/) {}
    virtual bool GetToolTip(int64_t /*ref*/, StringPtr /*text*/) { return false; }
    using CPPane::GetToolTip;
    virtual void SetFontSize(int16_t size);
    // The width that shows every expanded row whole; 0 when the platform cannot tell.
    int16_t GetNeededWidth() const;
    virtual void SaveExpandedState(CPHierViewItemStates& states) const;
    virtual void RestoreExpandedState(const CPHierViewItemStates& states);
    virtual void CollectExpandedItems(int64_t groupRef, CPHierViewItemStates& states) const;

    // ---- For the peer.
    const std::vector<std::unique_ptr<CPHierEntry>>& GetTopLevel() const { return fRoot.children; }
    const CPHierEntry* FindEntry(int64_t ref) const;
    const CPHierEntry* EntryAtLine(int32_t line) const;
    const CPHierViewIconListItem* GetIconList() const { return fIcons; }
    int16_t GetLineHeight() const { return fLineHeight; }
    int16_t GetIconHeight() const { return fIconHeight; }
    int16_t GetFontSize() const { return fFontSize; }
    // A press on a line (0: none); outline runs the platform's own click handling.
    void MouseDownFromPeer(int32_t line, Point where, uint16_t modifiers, int16_t clickCount,
                           const std::function<void()>& outline);
    void RightMouseDownFromPeer(int32_t line, Point where, uint16_t modifiers, const std::function<void()>& outline);
    // The user moved the selection (0: none).
    void SelectionChangedFromPeer(int32_t line);
    void ExpandedFromPeer(int64_t ref, bool expanded);

private:
    bool Insert(int64_t groupRef, int32_t index, std::unique_ptr<CPHierEntry> entry, int64_t& ref);
    CPHierEntry* Find(int64_t ref) const;
    CPHierEntry* FindGroup(int64_t ref) const;
    void Select(CPHierEntry* entry, bool tell);
    void ExpandAll(CPHierEntry& entry, bool expand);

    CPHierarchicPeer* fPeer = nullptr;
    CPHierEntry fRoot;
    int32_t fCounter = 0;
    int32_t fSelectedRef = 0;
    const CPHierViewIconListItem* fIcons = nullptr;
    int16_t fLineHeight = 20;
    int16_t fIconHeight = 0;
    int16_t fFontSize = 12;
};
