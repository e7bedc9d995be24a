// A pop-up or pull-down peer whose menu keeps its entries' texts; a
// pull-down's first entry is its hidden title item, as on the platform.
#pragma once

#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPPopUpButton.h"

#include <algorithm>
#include <string>
#include <set>
#include <vector>

// Plays both the pop-up control and its menu in one object, so GetMenuPeer returns the object
// itself and both interfaces work on the same entries. Menu positions start at 1 while the vector
// starts at 0, hence the position - 1 in the item methods. Submenus and separators pass through
// AddItem or InsertItem and are kept as plain texts, a separator as "-". Check marks are stored by
// position, apart from the entries.
class CPRecordingPopUp : public CPRecordingControlT<CPPopUpPeer>, public CPMenuPeer {
public:
    explicit CPRecordingPopUp(const CPPeerFrame& frame, bool pullsDown = false) : CPRecordingControlT(frame)
    {
        // The empty title takes position 1, so the first item added to a pull-down gets position
        // 2.
        if (pullsDown)
            entries.emplace_back();
    }

    CPMenuPeer& GetMenuPeer() override { return *this; }
    int CountPlatformItems() const override { return int(entries.size()); }
    void SelectPlatformIndex(int index) override { selected = index; }
    int SelectedPlatformIndex() const override { return selected; }
    void SetImageName(std::string_view) override {}
    bool ChoosesByMove() const override { return moving; }

    void SetMenu(CPMenu*) override {}
    int CountItems() const override { return int(entries.size()); }
    int AddItem(std::string_view utf8, bool, bool, int32_t) override
    {
        entries.emplace_back(utf8);
        // After appending, the count equals the new item's 1-based position.
        return CountItems();
    }
    int AddSubMenu(CPMenuPeer&, std::string_view utf8, bool e, int32_t t) override { return AddItem(utf8, e, false, t); }
    int AddSeparator() override { return AddItem("-", false, false, 0); }
    int InsertItem(int position, std::string_view utf8, bool, bool, int32_t) override
    {
        // Position 1 inserts at the front. The clamp keeps the iterator in range: position 9 in a
        // menu of three gives offset 3 and appends, and position 0 goes to the front.
        entries.insert(entries.begin() + std::clamp(position - 1, 0, CountItems()), std::string(utf8));
        return CountItems();
    }
    int InsertSubMenu(CPMenuPeer&, int position, std::string_view utf8, bool e, int32_t t) override
    {
        return InsertItem(position, utf8, e, false, t);
    }
    int InsertSeparator(int position) override { return InsertItem(position, "-", false, false, 0); }
    int32_t TagAt(int) const override { return 0; }
    // The position must be between 1 and CountItems(); the erase does not check it.
    void RemoveItemAt(int position) override { entries.erase(entries.begin() + (position - 1)); }
    void RemoveItemsFrom(int index) override
    {
        // The index is the number of entries to keep, so 1 leaves just a pull-down's title.
        // Without the upper test, resize would add empty entries for an index past the end.
        if (index >= 0 && index < CountItems())
            entries.resize(size_t(index));
    }
    void RemoveAllItems() override { entries.clear(); }
    void EnableItem(int, bool) override {}
    void CheckItem(int position, bool checked) override
    {
        if (checked)
            checks.insert(position);
        else
            checks.erase(position);
    }
    bool IsItemEnabled(int) const override { return true; }
    bool IsItemChecked(int position) const override { return checks.count(position) != 0; }
    void UncheckAllItems() override { checks.clear(); }
    // Position 0 wraps to a huge index, so at() throws std::out_of_range for it just as it does
    // past the end.
    void SetItemText(int position, std::string_view utf8) override { entries.at(size_t(position - 1)) = utf8; }
    bool GetItemText(int position, std::string& utf8) const override
    {
        // On false the caller's string is left untouched.
        if (position < 1 || position > CountItems())
            return false;
        utf8 = entries[size_t(position - 1)];
        return true;
    }
    CPMenuChoice Display(CPPane*) override { return {}; }

    std::vector<std::string> entries;
    // The checked platform positions (1-based).
    std::set<int> checks;
    int selected = -1;
    bool moving = false;
};
