// A list peer that keeps the line count, the selection and the line height,
// with rows lineHeight high from the top of the pane, and the factory that
// makes it on top of the recording factory.
#pragma once

#include "tests/ui/CPRecordingPeers.h"
#include "ui/lists/CPListWithHeaderView.h"

#include <algorithm>
#include <memory>
#include <set>

// Stands in for a platform list in tests: calls that change rows, selection or line height edit
// plain fields, and the queries work out their answers from those fields. There is no scrolling,
// so row 0 sits at the top of the pane and the hit test and the row rectangles share the same
// arithmetic. The selection is a set of row numbers held apart from the line count. The factory
// hands each new peer to its caller and keeps a bare pointer to it, through which a test reads the
// fields.
class CPRecordingListPeer : public CPRecordingViewT<CPListPeer> {
public:
    using CPRecordingViewT::CPRecordingViewT;
    void UseWithHeaderView(CPListWithHeaderView*) override {}
    void SetUsesAlternatingRowBackground(bool on) override { alternating = on; }
    void SetLineSeparator(bool) override {}
    void SetColumnSeparator(bool) override {}
    void Refresh() override {}
    void SetNbOfLines(int32_t count) override { lines = std::max(count, 0); }
    void AddLines(int32_t count) override { lines += count; }
    void RemoveLines(int32_t count) override { lines = std::max(lines - count, 0); }
    int32_t NumberOfLines() const override { return lines; }
    int16_t LineHeight() const override { return lineHeight; }
    void SetLineHeight(int16_t height) override { lineHeight = height; }
    int32_t FirstVisibleLine() const override { return 0; }
    // An empty list gives -1, below the first visible line, so a loop from first to last makes no
    // pass.
    int32_t LastVisibleLine() const override { return lines - 1; }
    void ScrollTo(int32_t) override {}
    void ScrollToTop() override {}
    void ScrollToBottom() override {}
    void ScrollBy(int32_t) override {}
    void SetSingleSelection(bool on) override { single = on; }
    void SetFocusRing(bool) override {}
    void UseFullWidthStyle() override {}
    int16_t ColumnSpacing() const override { return 0; }
    void SetCornerView(CPViewPeer* view) override { corner = view; }
    // Rows from the top of the pane, lineHeight each.
    int32_t RowAtPoint(Point where) const override
    {
        // The height is tested before the division, so a height of 0 gives -1 instead of dividing
        // by zero. The test on where.v is needed because -5 / 16 truncates to 0 and would hit row
        // 0. At height 16, v = 40 gives row 2.
        const int32_t row = lineHeight > 0 && where.v >= 0 ? where.v / lineHeight : -1;
        // A point below the last row hits nothing: row 2 of a two-line list becomes -1.
        return row < lines ? row : -1;
    }
    Rect RowRect(int32_t row) const override
    {
        if (row < 0 || row >= lines)
            return Rect{};
        return CPMakeRect(0, int16_t(row * lineHeight), int16_t(frame.Width()), lineHeight);
    }
    void SaveScrollPosition() override {}
    void RestoreScrollPosition() override {}
    void ShowSelection() override {}
    void SelectLine(int32_t row, bool on) override
    {
        // Only selecting clears the others; in single mode, deselecting a row leaves the rest of
        // the set alone.
        if (single && on)
            selected.clear();
        if (on)
            selected.insert(row);
        else
            selected.erase(row);
    }
    void SelectOneLine(int32_t row, bool on) override
    {
        // The set is emptied even when on is false, so that call leaves nothing selected.
        selected.clear();
        SelectLine(row, on);
    }
    void SelectAllLines(bool on) override
    {
        selected.clear();
        if (on)
            for (int32_t r = 0; r < lines; ++r)
                selected.insert(r);
    }
    bool IsLineSelected(int32_t row) const override { return selected.count(row) > 0; }
    // The set is ordered, so its first element is the lowest selected row, not the one selected
    // earliest.
    int32_t FirstSelectedLine() const override { return selected.empty() ? -1 : *selected.begin(); }
    void SortColumn(int16_t, bool) override {}
    void ResetAllColumns() override { ++columnResets; }
    void SetDrawingEnabled(bool) override {}

    int32_t lines = 0;
    int16_t lineHeight = 16;
    bool single = false;
    CPViewPeer* corner = nullptr;
    std::set<int32_t> selected;
    bool alternating = false;
    int columnResets = 0;
};

class CPRecordingListFactory : public CPRecordingFactory {
public:
    std::unique_ptr<CPListPeer> MakeListView(CPListView&, CPListHeader*, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingListPeer>(f);
        // Taken before the return moves the peer out. It does not own the peer and is good only
        // while the caller keeps it alive.
        lastList = peer.get();
        return peer;
    }

    CPRecordingListPeer* lastList = nullptr;
};
