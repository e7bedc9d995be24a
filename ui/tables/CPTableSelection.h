// The selection of a table view in the view's terms: whole view lines,
// whole view columns or single cells, with the anchor the arrow keys start
// from. It marks and unmarks what it selects through the view and tells the
// view after every change.
#pragma once

#include "core/CPArray_T.h"

class CPTableView;

// One selected element: (0, line) a whole line, (column, 0) a whole column.
struct CPTableSelectionItem {
    int16_t column = 0;
    int16_t line = 0;

    CPTableSelectionItem() = default;
    CPTableSelectionItem(int16_t c, int16_t l) : column(c), line(l) {}
    // The column for kind 2, else the line.
    int16_t GetIndex(uint8_t kind) const { return kind == 2 ? column : line; }
    bool operator==(const CPTableSelectionItem&) const = default;
};

// Selection kinds.
enum : uint8_t {
    kCPTableSelectNone = 0,
    kCPTableSelectLines = 1,
    kCPTableSelectColumns = 2,
    kCPTableSelectCells = 3,
};

// The platform's command key, which toggles.
constexpr uint16_t kCPTableToggleModifier = 0x100;

class CPTableSelection {
public:
    explicit CPTableSelection(CPTableView* view) : fView(view) {}
    virtual ~CPTableSelection();
    CPTableSelection(const CPTableSelection&) = delete;
    CPTableSelection& operator=(const CPTableSelection&) = delete;

    virtual int16_t CountItems() const { return int16_t(fItems.GetCount()); }
    virtual void GetItem(int16_t index, CPTableSelectionItem& out) const { fItems.GetItem(uint32_t(index), out); }
    virtual void SelectLine(int16_t line, uint16_t modifiers);
    virtual void SelectColumn(int16_t column, uint16_t modifiers);
    virtual void SelectCell(int16_t column, int16_t line);
    // Every view line.
    virtual void SelectAll();
    virtual void DeselectAll();
    virtual void MoveBy(int16_t columnOffset, int16_t lineOffset, uint16_t modifiers);
    virtual void AfterMove() {}
    virtual bool IsLineSelected(int16_t line) const;
    virtual bool IsColumnSelected(int16_t column) const;
    virtual bool IsCellSelected(int16_t column, int16_t line) const;
    virtual void GetState(CPArray_T<CPTableSelectionItem>& out, CPTableSelectionItem& anchor) const;
    // Takes the items and recomputes the kind; nothing is redrawn.
    virtual void SetState(const CPArray_T<CPTableSelectionItem>& items, CPTableSelectionItem anchor);

    uint8_t GetKind() const { return fKind; }
    CPTableSelectionItem GetAnchor() const { return fAnchor; }

private:
    bool Find(CPTableSelectionItem item, uint32_t& index) const;
    void AddLine(int16_t line);
    void AddColumn(int16_t column);
    void RedrawLine(int16_t line, bool selected);
    void RedrawColumn(int16_t column, bool selected);
    void Changed(bool lineHeader, bool columnHeader);

    CPTableView* fView;
    uint8_t fKind = kCPTableSelectNone;
    CPArray_T<CPTableSelectionItem> fItems;
    CPTableSelectionItem fAnchor;
};
