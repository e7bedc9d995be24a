// The data viewer tests' provider over a table of texts, which records the
// operations asked of it, and a menu peer that keeps its items and answers a
// chosen position; apart from the form fakes so that record tests can use them.
#pragma once

#include "core/CPPString.h"
#include "ui/CPMenu.h"
#include "ui/dataviewer/CPDataViewerDataProvider.h"

#include <string>
#include <vector>

// The values of an array of item indexes, in order.
inline std::vector<uint32_t> CPItemValues(const CPDataItemArray& array)
{
    // The array counts its items from 1, so the loop runs from 1 up to and including GetCount();
    // an empty array gives an empty vector.
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= array.GetCount(); ++i) {
        uint32_t v = 0;
        array.GetItem(i, v);
        out.push_back(v);
    }
    return out;
}

// Columns 1..titles.size() hold row[c - 1]; 1024 the padded index when offered.
class CPTableProvider : public CPDataViewerDataProvider {
public:
    CPTableProvider() = default;
    CPTableProvider(std::vector<std::string> t, std::vector<std::vector<std::string>> r)
        : titles(std::move(t)), rows(std::move(r))
    {
    }

    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    bool sortColumn = false;
    bool allow = true;
    // What EditItem answers. With false, the viewer stops editing at the first selected item.
    bool editAnswer = true;
    // Logs in the order of the calls. moved takes two entries for each move, from and then to, so
    // one move of 2 to 5 reads {2, 5}.
    std::vector<int32_t> edited, deleted, moved;
    std::vector<std::string> pending; // the row AddItem adds
    int32_t addAt = 0;                // its index, 0 for the end

    // The sort column, when offered, comes after the titled ones: two titles give three columns.
    int16_t CountColumns() override { return int16_t(titles.size() + (sortColumn ? 1 : 0)); }
    CPListHeaderColumnID GetColumnId(int16_t position) override
    {
        // A titled column's id is its position. A position past the titles gives the sort column
        // whatever sortColumn says, so a caller has to stay within CountColumns().
        return position > int16_t(titles.size()) ? kCPDataSortColumn : position;
    }
    bool GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info) override
    {
        // This id is tested before the range check below, which is meant for titled columns only.
        // The title is written even when the column is not offered; the answer alone tells whether
        // it exists.
        if (id == kCPDataSortColumn) {
            CPSetPString(info.title, "Tri");
            return sortColumn;
        }
        if (id < 1 || id > int16_t(titles.size()))
            return false;
        CPSetPString(info.title, titles[size_t(id - 1)]);
        return true;
    }
    bool HasSortColumn() override { return sortColumn; }
    int32_t CountItems() override { return int32_t(rows.size()); }
    StringPtr GetCellText(int32_t index, CPListHeaderColumnID column, StringPtr out) override
    {
        // The text is emptied first, so an index out of range, an unknown column or a row shorter
        // than the titles all read as an empty cell.
        out[0] = 0;
        if (index < 1 || index > CountItems())
            return out;
        if (column == kCPDataSortColumn) {
            std::string n = std::to_string(index);
            // Pads to three digits: 7 gives "007" and 1000 stays "1000". The size test comes
            // before the subtraction because 3 - n.size() is unsigned and would wrap to a huge
            // count for four digits.
            return CPSetPString(out, std::string(n.size() < 3 ? 3 - n.size() : 0, '0') + n);
        }
        const auto& row = rows[size_t(index - 1)];
        if (column >= 1 && size_t(column) <= row.size())
            CPSetPString(out, row[size_t(column - 1)]);
        return out;
    }
    bool CanAddItem() override { return allow; }
    int32_t AddItem() override
    {
        // With three rows and addAt at 0 the new index is 4, and the insertion falls at the end.
        // An addAt above the row count plus one would go past it.
        const int32_t at = addAt > 0 ? addAt : CountItems() + 1;
        rows.insert(rows.begin() + (at - 1), pending);
        // Sent once the row is in place, so a listener that reads the table back finds the new
        // item at this index.
        BroadcastIndex(kCPDataItemAdded, at);
        return at;
    }
    bool CanEditItems() override { return allow; }
    bool EditItem(int32_t index) override
    {
        // Logged before the answer, so a refused edit is in the list too.
        edited.push_back(index);
        return editAnswer;
    }
    bool CanDeleteItems() override { return allow; }
    bool DeleteItem(int32_t index) override
    {
        deleted.push_back(index);
        // Remove erases the row and broadcasts, so a deletion asked by the viewer and one made by
        // the provider itself reach the listeners by the same message.
        Remove(index);
        return true;
    }
    bool CanMoveItems() override { return allow; }
    void MoveItem(int32_t from, int32_t to) override
    {
        // A move is only logged: the rows keep their order and nothing is broadcast.
        moved.push_back(from);
        moved.push_back(to);
    }
    // Removes the item and says so, as a provider does when its set changed.
    void Remove(int32_t index)
    {
        // The index must be an existing one, from 1 to CountItems(), since it is not checked here.
        // The row goes before the message, so listeners already see the shorter table.
        rows.erase(rows.begin() + (index - 1));
        BroadcastIndex(kCPDataItemDeleted, index);
    }
    void Replace(std::vector<std::vector<std::string>> all)
    {
        rows = std::move(all);
        BroadcastMessage(kCPDataProviderMessage, kCPDataItemsReplaced, nullptr);
    }
};

// A menu that keeps its items (sub-menus included) and answers the choice set before.
class CPScriptedMenuPeer : public CPMenuPeer {
public:
    struct Item {
        std::string text;
        bool enabled = true, checked = false, separator = false;
        int32_t tag = 0;
    };
    // Static, so a test can set the choice and read the result without reaching the peer that a
    // view's menu owns. Both keep their values from one Display to the next, whichever peer runs
    // it.
    static inline CPMenuChoice next;
    static inline std::vector<Item> lastShown;

    void SetMenu(CPMenu*) override {}
    int CountItems() const override { return int(items.size()); }
    int AddItem(std::string_view utf8, bool enabled, bool checked, int32_t tag) override
    {
        items.push_back({std::string(utf8), enabled, checked, false, tag});
        return CountItems();
    }
    int AddSubMenu(CPMenuPeer&, std::string_view utf8, bool enabled, int32_t tag) override
    {
        // The sub-menu's own peer is not kept; in the parent it is an ordinary unchecked item with
        // its text and tag.
        return AddItem(utf8, enabled, false, tag);
    }
    int AddSeparator() override
    {
        // A separator takes up a position like any item, so the positions after it count it.
        items.push_back({"", false, false, true, 0});
        return CountItems();
    }
    int InsertItem(int position, std::string_view utf8, bool enabled, bool checked, int32_t tag) override
    {
        // Positions start at 1, and CountItems() + 1 appends. The position is not checked, unlike
        // in the methods that go through Valid.
        items.insert(items.begin() + (position - 1), {std::string(utf8), enabled, checked, false, tag});
        return CountItems();
    }
    int InsertSubMenu(CPMenuPeer&, int position, std::string_view utf8, bool enabled, int32_t tag) override
    {
        return InsertItem(position, utf8, enabled, false, tag);
    }
    int InsertSeparator(int position) override
    {
        items.insert(items.begin() + (position - 1), {"", false, false, true, 0});
        return CountItems();
    }
    // Tag 0 stands both for a position that does not exist and for an item without a tag, such as
    // a separator.
    int32_t TagAt(int position) const override { return Valid(position) ? items[size_t(position - 1)].tag : 0; }
    void RemoveItemAt(int position) override
    {
        if (Valid(position))
            items.erase(items.begin() + (position - 1));
    }
    void RemoveItemsFrom(int index) override
    {
        // The index is the number of items that stay: 2 keeps positions 1 and 2, and 0 empties the
        // menu. At CountItems() or above there is nothing to remove, and the test also keeps
        // resize from adding blank items.
        if (index >= 0 && index < CountItems())
            items.resize(size_t(index));
    }
    void RemoveAllItems() override { items.clear(); }
    void EnableItem(int position, bool enabled) override
    {
        if (Valid(position))
            items[size_t(position - 1)].enabled = enabled;
    }
    void CheckItem(int position, bool checked) override
    {
        if (Valid(position))
            items[size_t(position - 1)].checked = checked;
    }
    bool IsItemEnabled(int position) const override { return Valid(position) && items[size_t(position - 1)].enabled; }
    bool IsItemChecked(int position) const override { return Valid(position) && items[size_t(position - 1)].checked; }
    void UncheckAllItems() override
    {
        for (Item& item : items)
            item.checked = false;
    }
    void SetItemText(int position, std::string_view utf8) override
    {
        if (Valid(position))
            items[size_t(position - 1)].text = utf8;
    }
    bool GetItemText(int position, std::string& utf8) const override
    {
        // On failure the caller's string is left as it was.
        if (!Valid(position))
            return false;
        utf8 = items[size_t(position - 1)].text;
        return true;
    }
    CPMenuChoice Display(CPPane*) override
    {
        // A copy, so it still shows the menu as it was offered after the choice has changed the
        // checks or rebuilt the items.
        lastShown = items;
        return next;
    }

    std::vector<Item> items;

private:
    bool Valid(int position) const { return position >= 1 && position <= CountItems(); }
};

