// The list view with a column header: it draws every line cell by cell from
// the cell texts a subclass supplies, maps clicks to a column, prints its
// lines under a printed copy of the titles and writes lines as tab-separated
// text. The display view sits in the table's corner; the print view prints
// the titles of one page.
#pragma once

#include "ui/CPView.h"
#include "ui/lists/CPListHeader.h"
#include "ui/lists/CPListHeaderView.h"
#include "ui/lists/CPListView.h"

class CPTabCrStream;
class CPListWithHeaderDisplayView;

class CPListWithHeaderView : public CPListView {
public:
    CPListWithHeaderView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, CPListHeader& header);
    // Its corner view, still alive, is taken out of the table and left without a list.
    ~CPListWithHeaderView() override;

    virtual CPListHeader& GetHeader() const = 0;
    virtual int16_t GetHeaderHeight() const { return int16_t(GetLineHeight() + 2); }
    virtual int16_t GetColumnSpacing() const;
    virtual void SetColumnSeparator(bool on);
    virtual bool HasColumnSeparator() const { return fColumnSeparators; }
    virtual void ResetColumns();
    // Default colours and the system font, 12 points.
    virtual void PrepareCellText(CPGraphicEnv& env, int32_t line);
    // At most 255 bytes; empty here.
    virtual void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text);
    virtual void DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                          CPListHeaderStyle style, bool hilited);
    virtual void DrawCellHighlight(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell);
    virtual bool ClickCell(int32_t /*line*/, CPListHeaderColumnID /*column*/, Point /*where*/, bool /*doubleClick*/,
                           uint16_t /*modifiers*/)
    {
        return true;
    }
    virtual void ContextClickCell(int32_t /*line*/, CPListHeaderColumnID /*column*/, Point /*where*/) {}
    // One record of the shown columns; a TAB, CR or LF inside a cell is
    // written as a space, so a cell never splits its record.
    virtual void WriteLineText(int32_t line, CPTabCrStream& stream);
    virtual void WriteLinesText(const CPLineIndexArray& lines, CPTabCrStream& stream);
    virtual void WriteSelectedLinesText(CPTabCrStream& stream);
    virtual void DrawColumnSeparators(CPGraphicEnv& /*env*/, const Rect& /*rect*/) {}

    void DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited) override;
    void DrawLineHighlight(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited) override;
    bool ClickLine(int32_t row, Point where, bool doubleClick, uint16_t modifiers) override;
    void ContextClickLine(int32_t row, Point where) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void GetPageCount(const Rect& page, int16_t& across, int16_t& down, bool& flag) override;
    void DrawSafely(CPPrintPage* page, CPGraphicEnv& env, const Rect& rect) override;
    void PrintLines(CPGraphicEnv& env, const Rect& rect) override;

private:
    // Walks the shown columns as DrawLine places them.
    template <class Cell> void ForEachCell(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited, Cell cell);

    friend class CPListWithHeaderDisplayView;
    bool fColumnSeparators = false;
    CPListWithHeaderDisplayView* fCorner = nullptr;
};

// The view in the table's corner, above the vertical scroll bar. The table
// only points at it: it is taken out of the table before it goes, so that the
// table's layout never reaches a corner that is gone. A corner that opens a menu
// (the columns shown, the font, the layouts) is a stop of Tab, a menu button read
// as "Présentation de la liste", opened by a click or its keys.
class CPListWithHeaderDisplayView : public CPView {
public:
    CPListWithHeaderDisplayView(CPListWithHeaderView& list, int32_t id);
    ~CPListWithHeaderDisplayView() override;

    virtual void DrawIcon(CPGraphicEnv& env, const Rect& rect);
    void Draw(CPGraphicEnv& env, const Rect& area) override { DrawIcon(env, area); }
    bool AcceptsFirstResponder() const override { return OpensMenu(); }
    bool Click(CPGraphicEnv& env, Point where, int16_t button, int16_t clickCount, uint16_t modifiers) override;
    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    // Only while the list lives.
    CPListWithHeaderView& GetList() const { return *fList; }

private:
    friend class CPListWithHeaderView;
    // Out of the table's corner, the list forgotten.
    void LeaveList();

    CPListWithHeaderView* fList;
};

// Prints the titles of a page in the list's own text style.
class CPListHeaderPrintView : public CPListHeaderView {
public:
    CPListHeaderPrintView(CPListHeader& header, int16_t left, int16_t top, int16_t width, int16_t height,
                          CPListWithHeaderView& list);

    CPListView* GetListView() const override { return &fList; }
    void SetTitleFont(CPGraphicEnv& env, uint32_t position, CPListHeaderColumnID id, ConstStringPtr title,
                      CPListHeaderStyle style, int16_t sortMark, bool ascending) override;

private:
    CPListWithHeaderView& fList;
};

// The standard scroll bar's width, as the corner view is sized from it.
constexpr int16_t kCPScrollBarWidth = 15;
