// Form lists: one object is both the column header and the list view that
// shows it. A change of selection is reported as 'CMDN' 1 and, once the form
// is open, to the form with flag 4. The simple list has one column; the
// simple text list keeps its lines as texts (at most 255 characters) in an
// array of its own, rows counted from 0.
#pragma once

#include "core/CPBroadcastArray.h"
#include "ui/CPFormViewItem.h"
#include "ui/lists/CPListWithHeaderView.h"

class CPFormViewList : public CPListHeader, public CPListWithHeaderView, public CPFormViewItem {
public:
    CPFormViewList(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left, int16_t top,
                   int16_t width, int16_t height, uint64_t autoresize);
    ~CPFormViewList() override;

    int32_t CountLines() const override { return CPListWithHeaderView::CountLines(); }
    CPListHeader& GetHeader() const override { return const_cast<CPFormViewList&>(*this); }
    CPListView* GetListView() const override { return const_cast<CPFormViewList*>(this); }
    // One line at a time when the flag is 1, several for any other value.
    virtual void SetSingleSelection(int16_t flag) { fSingleSelection = flag == 1; }
    void SelectLine(int32_t line, bool state) override;
    void SelectOneLine(int32_t line) override;
    virtual void DeselectAll();
    virtual void SelectAll();
    bool FirstSelectedLine(int32_t& line) const override;
    // From the line after the given one.
    bool NextSelectedLine(int32_t& line) const override;
    virtual CPFormViewList* GetFormList() { return this; }
    virtual void SelectionChanged();
    void BroadcastCommandsChanged() override { SelectionChanged(); }

    bool IsSingleSelection() const { return fSingleSelection; }

protected:
    CPFormViewList(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, const CPFormViewPlacement& at,
                   uint64_t autoresize);

private:
    bool fSingleSelection = false;
};

class CPFormViewSimpleList : public CPFormViewList {
public:
    // One column of the list's width, its title cut to 31 characters; alternating rows.
    CPFormViewSimpleList(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr columnTitle, int32_t id,
                         int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
};

struct CPFormViewSimpleTextListItem {
    unsigned char text[256] = {0};
};

class CPFormViewSimpleTextList : public CPFormViewSimpleList {
public:
    CPFormViewSimpleTextList(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr columnTitle,
                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                             uint64_t autoresize);

    virtual void RemoveAllTexts();
    // Sorted: at its place in CPComparePStrings order, after an equal text.
    // Answers the row plus one.
    virtual uint32_t AddText(ConstStringPtr text, bool sorted);
    virtual int32_t InsertText(ConstStringPtr text, int32_t row);
    virtual void SetText(int32_t row, ConstStringPtr text);
    virtual void GetText(int32_t row, StringPtr out) const;
    // In a sorted list: the row of the text, or of the first that sorts after
    // it; false when empty, after the last, or absent with exactOnly.
    virtual bool FindText(ConstStringPtr text, int32_t& row, bool exactOnly) const;

    void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                  CPListHeaderStyle style, bool hilited) override;
    // The row's text, as screen readers read the cells.
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override;
    uint32_t CountTexts() const { return fTexts.GetCount(); }

private:
    CPBroadcastArray_T<CPFormViewSimpleTextListItem> fTexts;
};
