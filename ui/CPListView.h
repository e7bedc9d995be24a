// The portable lists as their peer sees them: the line count, the drawing of
// lines and cells, clicks, keys, commands and row moves, and the column
// header whose items the peer turns into columns. The data viewer's lists
// build on these; the peer stores no value of any row.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "ui/CPPane.h"

#include <vector>

class CPListView;
class CPListWithHeaderView;

// A column as presentation records keep it.
struct CPListHeaderItem {
    int16_t columnId = 0;
    bool visible = true;
    int16_t width = 0;
    int16_t wantedWidth = 0;
    int16_t min = 0;
    int16_t max = 0;
    // Length-prefixed, at most 32 characters.
    unsigned char title[34] = {0};
    // Bits 0-1 alignment, bits 4-5 no sorting, 0x40 image title.
    int16_t style = 0;
};

// Messages of class 'LSTH' from a header: 3 a width changed, 4 a column moved.
constexpr OSType kCPListHeaderMessage = CPFourCC("LSTH");

class CPListHeader : public CPBroadcaster {
public:
    virtual ~CPListHeader() = default;
    virtual CPArray_T<CPListHeaderItem>& GetItems() { return fItems; }
    // 1-based item index.
    virtual bool GetColumnInfo(uint32_t index, int16_t& id, bool& shown, int16_t& width, int16_t& flags) const;
    // 0 when no item has the id.
    virtual uint32_t IndexOfColumnId(int16_t id) const;
    // The shown column under h; the item count + 1 beyond the last.
    virtual uint32_t ColumnAtPosition(int16_t h) const;
    virtual bool UsesShortTitles() const { return false; }
    virtual bool GetSortInfo(int16_t& /*column*/, bool& /*ascending*/) const { return false; }
    virtual void SortClicked(int16_t /*column*/, bool /*ascending*/) {}
    virtual void LayoutColumns(int16_t /*visibleWidth*/) {}
    virtual void SetColumnWidth(uint32_t index, int16_t width);
    virtual void MoveColumn(uint32_t from, uint32_t to);
    virtual void HandleContextClick(CPPane* /*pane*/, CPGraphicEnv& /*env*/, uint32_t /*index*/, Point /*where*/) {}

protected:
    CPArray_T<CPListHeaderItem> fItems;
};

// Rows are 0-based here, as the table counts them.
class CPListPeer : public CPViewPeer {
public:
    virtual void UseWithHeaderView(CPListWithHeaderView* list) = 0;
    virtual void SetUsesAlternatingRowBackground(bool on) = 0;
    virtual void SetLineSeparator(bool on) = 0;
    virtual void SetColumnSeparator(bool on) = 0;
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
    virtual void SaveScrollPosition() = 0;
    virtual void RestoreScrollPosition() = 0;
    virtual void ShowSelection() = 0;
    // Extends the selection; SelectOneLine selects that row alone.
    virtual void SelectLine(int32_t row, bool on) = 0;
    virtual void SelectOneLine(int32_t row, bool on) = 0;
    virtual void SelectAllLines(bool on) = 0;
    virtual bool IsLineSelected(int32_t row) const = 0;
    // -1 when none.
    virtual int32_t FirstSelectedLine() const = 0;
    virtual void SortColumn(int16_t id, bool ascending) = 0;
    virtual void ResetAllColumns() = 0;
    virtual void SetDrawingEnabled(bool on) = 0;
};

class CPListView : public CPPane, public CPBroadcaster {
public:
    // header may be null: a list without header.
    CPListView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
               int16_t height, uint64_t autoresize, CPListHeader* header = nullptr);
    ~CPListView() override;

    virtual int32_t CountLines() const;
    virtual int16_t GetLineHeight() const { return fPeer ? fPeer->LineHeight() : 16; }
    // True lets the table select, track and start a drag.
    virtual bool ClickLine(int32_t /*row*/, Point /*where*/, bool /*doubleClick*/, uint16_t /*modifiers*/)
    {
        return true;
    }
    virtual void ContextClickLine(int32_t /*row*/, Point /*where*/) {}
    using CPPane::HandleKey;
    virtual bool HandleKey(int16_t /*code*/, uint16_t /*modifiers*/) { return false; }
    // Select all (16) is enabled and selects every line.
    virtual bool GetCommandStatus16(CPCommandID command, bool& enabled, bool& marked);
    virtual bool DoCommand16(CPCommandID command);
    // 'CMDN' 1, after every selection change.
    virtual void BroadcastCommandsChanged();
    virtual bool CanDragLines() const { return false; }
    // Rows ascending, 0-based; nothing when the drop row is past the lines.
    virtual void MoveLines(const std::vector<int64_t>& /*rows*/, int32_t /*dropRow*/) {}
    virtual void PrepareLine(int32_t /*line*/) {}
    virtual void DrawLineBackground(CPGraphicEnv& /*env*/, int32_t /*line*/, const Rect& /*row*/, bool /*hilited*/) {}
    virtual void DrawLine(CPGraphicEnv& /*env*/, int32_t /*line*/, const Rect& /*area*/, bool /*hilited*/) {}

    CPListPeer* GetListPeer() const { return fPeer; }

protected:
    CPListPeer* fPeer = nullptr;
};

class CPListWithHeaderView : public CPListView {
public:
    CPListWithHeaderView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, CPListHeader& header);

    virtual CPListHeader& GetHeader() const { return fHeader; }
    // The cells' text font, size 12.
    virtual void PrepareCellText(CPGraphicEnv& env, int32_t line);
    virtual void DrawCell(CPGraphicEnv& /*env*/, int32_t /*line*/, int16_t /*column*/, const Rect& /*cell*/,
                          int16_t /*flags*/, bool /*hilited*/)
    {
    }

private:
    CPListHeader& fHeader;
};

// The name a column shows: with short titles, the part in square brackets,
// else the text before a parenthesis; otherwise the whole title. UTF-8.
std::string CPListColumnName(std::string_view title, bool shortTitles);
