// A dialog peer for tests of dialogs run by their own loop: its items keep
// their rows, selection, value, title and enabled state, and the dialog
// answers the double click and the title it was given.
#pragma once

#include "ui/CPDialogPeer.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The state is public so that a test can set it directly and read back what the dialog wrote.
class CPFakeDialogItem : public CPDialogItemPeer {
public:
    CPFakeDialogItem(int16_t index, int16_t type) : fIndex(index), fType(type) {}
    int16_t GetIndex() const override { return fIndex; }
    int16_t GetType() const override { return fType; }
    Rect GetRect() const override { return Rect{0, 0, 20, 100}; }
    void SetRect(const Rect&) override {}
    void Show() override {}
    void Hide() override {}
    bool IsShown() const override { return true; }
    void Refresh() override {}
    void SetEnabled(bool on) override { enabled = on; }
    bool IsEnabled() const override { return enabled; }
    void SetTitle(std::string_view utf8) override { title = utf8; }
    std::string GetTitle() const override { return title; }
    void SetText(std::string_view utf8) override { text = utf8; }
    std::string GetText() const override { return text; }
    void SetMaxLength(int length) override { maxLength = length; }
    void SetValue(double v) override { value = v; }
    double GetValue() const override { return value; }
    int CountRows() const override { return int(rows.size()); }
    // A row equal to the row count appends. Selected rows from the insertion point on move down
    // with their content: with 1 and 2 selected, inserting at 1 leaves 2 and 3 selected.
    void InsertRow(int row, CPDialogListRow content) override
    {
        rows.insert(rows.begin() + row, content);
        Shift(row, +1);
    }
    void DeleteRow(int row) override
    {
        rows.erase(rows.begin() + row);
        // The deleted row leaves the selection before the shift, because Shift keeps an entry
        // equal to its start when moving up, and the row taking its place would then appear
        // selected. Deleting 1 from a selection of 1 and 3 leaves 2.
        selected.erase(row);
        Shift(row, -1);
    }
    void DeleteAllRows() override
    {
        rows.clear();
        selected.clear();
    }
    // The pointer leads into the vector, so it holds until rows are inserted or deleted. A row out
    // of range gives null.
    const CPDialogListRow* GetRow(int row) const override
    {
        return row >= 0 && row < CountRows() ? &rows[size_t(row)] : nullptr;
    }
    // The row must exist already; SetRow neither adds rows nor checks the range as GetRow does.
    void SetRow(int row, CPDialogListRow content) override { rows[size_t(row)] = content; }
    bool IsRowSelected(int row) const override { return selected.count(row) > 0; }
    void SetRowSelected(int row, bool on) override
    {
        if (on)
            selected.insert(row);
        else
            selected.erase(row);
    }
    void SelectAllRows(bool on) override
    {
        selected.clear();
        // The loop condition includes on, so a false value just clears the selection.
        for (int r = 0; on && r < CountRows(); ++r)
            selected.insert(r);
    }

    bool enabled = true;
    double value = 0;
    int maxLength = -1; // as the item told it; the text is not limited here
    std::string title, text;
    std::vector<CPDialogListRow> rows;
    std::set<int> selected;

private:
    // The selection moves with the rows, as the platform's does.
    void Shift(int from, int by)
    {
        // The shifted rows go into a new set because a set's elements can't be changed in place,
        // and a moved number could meet one still to be visited.
        std::set<int> moved;
        for (int r : selected)
            moved.insert(r > from || (by > 0 && r == from) ? r + by : r);
        selected = moved;
    }
    int16_t fIndex, fType;
};

// One view serves as the dialog's own and as that of its tab pages and boxes, so items are told
// apart by index alone, whatever container they were loaded into.
class CPFakeDialog : public CPDialogPeer {
public:
    void SetDialog(CPDialog*) override {}
    CPDialogItemPeer* LoadItem(const CPDialogItemLoad& load, CPDialogViewPeer&) override
    {
        // The map owns the item and the caller gets a plain pointer. Loading the same index again
        // destroys the earlier item and leaves pointers to it dangling.
        auto& item = items[load.index];
        item = std::make_unique<CPFakeDialogItem>(load.index, load.type);
        return item.get();
    }
    // An unknown index gives null here, whereas Item throws std::out_of_range.
    CPDialogItemPeer* GetItemAtIndex(int16_t index) const override
    {
        const auto it = items.find(index);
        return it == items.end() ? nullptr : it->second.get();
    }
    CPDialogViewPeer& GetDialogView() override { return view; }
    CPDialogViewPeer* MakeTabPage(const Rect&, std::string_view) override { return &view; }
    CPDialogViewPeer* MakeBoxContent(const Rect&) override { return &view; }
    // In top, left, bottom, right order this is 500 wide and 400 high, matching the extent and
    // window size below.
    Rect GetFrame() const override { return Rect{0, 0, 400, 500}; }
    void GetContentExtent(int& width, int& height) const override { width = 500, height = 400; }
    void SetWindowSize(int, int) override {}
    void GetWindowSize(int& width, int& height) const override { width = 500, height = 400; }
    void SetTitle(std::string_view utf8) override { title = utf8; }
    std::string GetTitle() const override { return title; }
    Point GetPosition() const override { return position; }
    void MoveTo(Point origin) override { position = origin; }
    void Center() override { ++centred; }
    void Show() override {}
    bool IsVisible() const override { return true; }
    void Close() override {}
    // 0 is the user closing the dialog, a cancel.
    int RunModalSession() override { return modalAnswer; }
    // Stopping changes nothing: the session returns at once with modalAnswer, which therefore has
    // to be set before the dialog is run.
    void StopModal(int) override {}
    bool WasDoubleClick() const override { return doubleClick; }
    void ProcessEvents() override {}

    CPFakeDialogItem& Item(int16_t index) { return *items.at(index); }

    std::map<int16_t, std::unique_ptr<CPFakeDialogItem>> items;
    CPDialogViewPeer view;
    std::string title;
    Point position{0, 0};
    int centred = 0;
    bool doubleClick = false;
    int modalAnswer = kCPModalAbort;
};
