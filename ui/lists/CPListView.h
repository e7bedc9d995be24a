// The portable list pane: lines of equal height shown by the platform's
// table, with the selection (kept by the table), keys, scrolling, line
// moves, printing page by page and the 'CMDN' notice to command owners.
// It draws nothing itself: PrepareLine, DrawLineBackground and DrawLine
// are filled in by the list with header and the application's lists.
// Selection, scrolling, hit testing and moves count line indexes from 0;
// drawing, cell texts, printing and text export count lines from 1.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPFocusHandler.h"
#include "ui/CPPane.h"
#include "ui/lists/CPList.h"

#include <utility>
#include <vector>

class CPListHeader;
struct CPFileSpec;
class CPListView;
class CPListWithHeaderView;

// Rows are 0-based here, as the table counts them.
class CPListPeer : public CPViewPeer {
public:
    virtual void UseWithHeaderView(CPListWithHeaderView* list) = 0;
    virtual void SetUsesAlternatingRowBackground(bool on) = 0;
    virtual void SetLineSeparator(bool on) = 0;
    virtual void SetColumnSeparator(bool on) = 0;
    // Reloads every row.
    virtual void Refresh() = 0;
    // Never below 0.
    virtual void SetNbOfLines(int32_t count) = 0;
    virtual void AddLines(int32_t count) = 0;
    virtual void RemoveLines(int32_t count) = 0;
    virtual int32_t NumberOfLines() const = 0;
    virtual int16_t LineHeight() const = 0;
    virtual void SetLineHeight(int16_t height) = 0;
    virtual int32_t FirstVisibleLine() const = 0;
    virtual int32_t LastVisibleLine() const = 0;
    virtual void ScrollTo(int32_t row) = 0;
    virtual void ScrollToTop() = 0;
    virtual void ScrollToBottom() = 0;
    // By whole lines, down for a positive count.
    virtual void ScrollBy(int32_t lines) = 0;
    virtual void SaveScrollPosition() = 0;
    virtual void RestoreScrollPosition() = 0;
    virtual void ShowSelection() = 0;
    // Extends the selection (replaces it in single selection); SelectOneLine selects that row alone.
    virtual void SelectLine(int32_t row, bool on) = 0;
    virtual void SelectOneLine(int32_t row, bool on) = 0;
    virtual void SelectAllLines(bool on) = 0;
    virtual bool IsLineSelected(int32_t row) const = 0;
    // -1 when none.
    virtual int32_t FirstSelectedLine() const = 0;
    virtual void SetSingleSelection(bool on) = 0;
    virtual void SetFocusRing(bool on) = 0;
    virtual void UseFullWidthStyle() = 0;
    // The table's horizontal space between cells.
    virtual int16_t ColumnSpacing() const = 0;
    // The view shown above the vertical scroll bar, beside the titles (not owned).
    virtual void SetCornerView(CPViewPeer* view) = 0;
    // In the list pane's coordinates; -1 where there is no row.
    virtual int32_t RowAtPoint(Point where) const = 0;
    // Empty for a row that does not exist.
    virtual Rect RowRect(int32_t row) const = 0;
    virtual void SortColumn(int16_t id, bool ascending) = 0;
    virtual void ResetAllColumns() = 0;
    virtual void SetDrawingEnabled(bool on) = 0;
};

constexpr OSType kCPListSelfFlavor = CPFourCC("Self");

using CPLineIndexArray = CPArray_T<int64_t>;

class CPListView : public CPList,
                   public CPPane,
                   public CPCommandHandler,
                   public CPBroadcaster,
                   public CPDraggable,
                   public CPDroppable {
public:
    // header may be null: a list without header.
    CPListView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
               int16_t height, uint64_t autoresize, CPListHeader* header = nullptr);
    ~CPListView() override;

    // ---- The lines of the model, realised on the table.
    int32_t CountLines() const override;
    int32_t SetLineCount(int32_t count) override;
    bool BeginUpdate() override;
    bool EndUpdate() override;
    int32_t InsertLines(int32_t count, int32_t at) override;
    int32_t RemoveLines(int32_t count, int32_t at) override;
    void LineChanged(int32_t index) override;
    void RefreshAll() override;

    virtual int16_t GetLineHeight() const;
    virtual void SetLineHeight(int16_t height);
    virtual void SetSelectionAlwaysActive(bool on) { fSelectionAlwaysActive = on; }
    virtual bool IsSelectionAlwaysActive() const { return fSelectionAlwaysActive; }
    virtual void SelectLine(int32_t line, bool state);
    virtual void SelectOneLine(int32_t line);
    virtual void SelectAllLines(bool state);
    virtual bool IsLineSelected(int32_t line) const;
    virtual void ShowSelection();
    // 'CMDN' 1, after every selection change and batch.
    virtual void BroadcastCommandsChanged();
    virtual int32_t FirstVisibleLine() const;
    virtual int32_t LastVisibleLine() const;
    virtual void UpdateBatchHook(bool /*ending*/) {}
    virtual void SetFocusRing(bool on);
    virtual void UseFullWidthStyle();
    virtual void SetLineSeparator(bool on);
    virtual bool HasLineSeparator() const { return fLineSeparators; }
    virtual void SetAlternatingRows(bool on);
    virtual bool HasAlternatingRows() const { return fAlternatingRows; }
    virtual void SetNarrowFirstColumn(bool on) { fNarrowFirstColumn = on; }
    virtual void PrepareLine(int32_t /*line*/) {}
    virtual void DrawLineBackground(CPGraphicEnv& /*env*/, int32_t /*line*/, const Rect& /*row*/, bool /*hilited*/) {}
    virtual void DrawLine(CPGraphicEnv& /*env*/, int32_t /*line*/, const Rect& /*area*/, bool /*hilited*/) {}
    virtual void DrawLineHighlight(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited);
    virtual void Refresh();
    virtual void SetSingleSelection(bool on);
    virtual bool HasSelectedLines() const;
    virtual bool HasOneSelectedLine() const;
    virtual bool FirstSelectedLine(int32_t& line) const;
    // From the given index on (the caller passes the previous one + 1).
    virtual bool NextSelectedLine(int32_t& line) const;
    virtual void GetSelectedLines(CPLineIndexArray& lines) const;
    virtual void GetUnselectedLines(CPLineIndexArray& lines) const;
    virtual void SelectLines(const CPLineIndexArray& lines);
    virtual int64_t GetLineId(int32_t line) const { return line; }
    virtual int32_t GetLineOfId(int64_t id) const { return int32_t(id); }
    virtual void GetSelectedIds(CPArray_T<int64_t>& ids) const;
    virtual void SelectIds(const CPArray_T<int64_t>& ids);
    virtual bool LineAtPoint(Point where, int32_t& line) const;
    virtual Rect GetLineRect(int32_t line) const;
    // True lets the table select, track and start a drag.
    virtual bool ClickLine(int32_t /*row*/, Point /*where*/, bool /*doubleClick*/, uint16_t /*modifiers*/)
    {
        return true;
    }
    virtual void ContextClickLine(int32_t /*row*/, Point /*where*/) {}
    // The menu key on the row the keys are on, at where (the middle of the cell they are in): the row's menu, as a
    // right click there.
    virtual void MenuKeyOnLine(int32_t row, Point where) { ContextClickLine(row, where); }
    virtual void ScrollToTop();
    virtual void ScrollToBottom();
    virtual void ScrollBy(int32_t lines);
    virtual void ScrollTo(int32_t line);
    virtual int32_t GetScrollLine() const { return FirstVisibleLine(); }
    virtual void SetCanDragLines(bool on) { fLinesDraggable = on; }
    virtual bool CanDragLines() const { return fLinesDraggable; }
    virtual void MoveSelectedLines(int32_t destination);
    // Rows ascending, 0-based; nothing when the destination is past the lines.
    virtual void MoveLines(const std::vector<int64_t>& rows, int32_t destination);
    // A file dragged from outside onto the list, with its file type ('????'
    // when the file keeps none); a list that takes files answers true.
    virtual bool AcceptsDroppedFile(OSType /*type*/) const { return false; }
    virtual bool DropFile(const CPFileSpec& /*file*/, OSType /*type*/) { return false; }
    // The files of one drop, each with its type; here each given to DropFile. A list whose taking of a
    // file may end the list itself takes them all at once. True when one was taken.
    virtual bool DropFiles(const std::vector<std::pair<CPFileSpec, OSType>>& files);
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // Drags: the selected lines are the ones dragged, their data added by
    // AddDragItems to item 1. The table moves its own lines (flavour 'Self');
    // a list that takes other drags answers IsDragFromSelf and AcceptsDrop.
    bool IsDragFromSelf(CPDragRef drag, CPDragItemRef item) override;
    virtual void SetDragAsOneItem(bool on) { fDragAsOneItem = on; }
    virtual void SetDragOption(bool on) { fDragOption = on; }
    virtual int32_t LinesPerPage(const Rect& page) const;
    void GetPageCount(const Rect& page, int16_t& across, int16_t& down, bool& flag) override;
    virtual int32_t FirstLineOfPage(int16_t page);
    virtual int32_t LastLineOfPage(int16_t page, const Rect& rect, int32_t first) const;
    // A printed page; nothing raised while drawing leaves it.
    virtual void DrawSafely(CPPrintPage* page, CPGraphicEnv& env, const Rect& rect);
    virtual void PrintLines(CPGraphicEnv& env, const Rect& rect);
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect) override;
    using CPPane::HandleKey;
    virtual bool HandleKey(int16_t key, uint16_t modifiers);
    // A vertical scroll request of the pane: delta lines up.
    virtual void ScrollRequest(bool vertical, int32_t delta);

    CPListPeer* GetListPeer() const { return fPeer; }
    int16_t GetTextMargin() const { return fTextMargin; }
    int16_t GetTextOffset() const { return fTextOffset; }
    bool HasNarrowFirstColumn() const { return fNarrowFirstColumn; }
    // The page number being printed, 0 outside printing.
    int16_t GetPrintPageNumber() const { return fPrintPage; }

protected:
    CPListPeer* fPeer = nullptr;

private:
    // The first selected line at or after line, -1 when none.
    int32_t SelectedFrom(int32_t line) const;
    int32_t LastSelectedLine() const;
    void MoveOneLine(int32_t line, int32_t& destination, int32_t& moved);

    int64_t fNextPrintLine = 0;
    bool fLineSeparators = false;
    bool fAlternatingRows = true;
    bool fSelectionAlwaysActive = false;
    bool fLinesDraggable = false;
    bool fDragOption = true;
    bool fDragAsOneItem = false;
    int16_t fTextMargin = 4;
    int16_t fTextOffset = 0;
    bool fNarrowFirstColumn = false;
    int16_t fPrintPage = 0;
};
