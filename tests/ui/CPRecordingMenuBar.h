// A menu bar double for tests: its menus in order, with their ids, titles
// and item titles; it remembers the id the last menu was inserted before.
#pragma once

#include "ui/CPMenuBar.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// Keeps a menu bar as a vector in bar order, so tests can check where menus land and what they
// hold. Each menu gets a ref from a rising counter, and the calls that take a ref look it up with
// Find; a ref is not handed out again after its menu is removed. Adding is inserting before id 0,
// so both ways of making a menu share one path. Of the items only the titles are kept; their
// commands, states and shortcuts get fixed answers.
class CPRecordingMenuBar : public CPMenuBarPeer {
public:
    struct Menu {
        int32_t ref;
        int16_t id;
        std::string title;
        std::vector<std::string> items;
    };
    // As long as no menu has id 0, the search finds nothing and the new menu goes last. lastBefore
    // becomes 0 as well.
    int32_t AddMenu(std::string_view title, int16_t id) override { return InsertMenu(title, id, 0); }
    int32_t InsertMenu(std::string_view title, int16_t id, int16_t beforeId) override
    {
        auto at = std::find_if(menus.begin(), menus.end(), [&](const Menu& m) { return m.id == beforeId; });
        lastBefore = beforeId;
        // An unknown beforeId leaves at on the end, which appends. The counter is raised first, so
        // the first ref is 1 and 0 stays free to mean no menu, as in GetMenuRef.
        return menus.insert(at, Menu{++lastRef, id, std::string(title), {}})->ref;
    }
    bool RemoveMenu(int32_t ref) override
    {
        // The id is noted before the erase, because Find points into the vector and the menu is
        // gone afterwards.
        if (const Menu* menu = Find(ref))
            removed.push_back(menu->id);
        // The number of erased menus becomes the answer: 1 is true, and 0 for an unknown ref is
        // false.
        return std::erase_if(menus, [&](const Menu& m) { return m.ref == ref; });
    }
    // The ids of the menus in bar order.
    std::vector<int16_t> Ids() const
    {
        std::vector<int16_t> out;
        for (const Menu& m : menus)
            out.push_back(m.id);
        return out;
    }
    int16_t GetMenuID(int32_t ref) const override { return Find(ref) ? Find(ref)->id : 0; }
    int32_t GetMenuRef(int16_t id) const override
    {
        for (const Menu& m : menus)
            if (m.id == id)
                return m.ref;
        return 0;
    }
    int GetMenuIndex(int16_t) const override { return -1; }
    int NumberOfMenus() const override { return int(menus.size()); }
    // The index must lie between 0 and NumberOfMenus() - 1; it is not checked here.
    int32_t MenuAtIndex(int index) const override { return menus[size_t(index)].ref; }
    bool ClearMenu(int32_t ref) override
    {
        if (Menu* menu = Find(ref))
            menu->items.clear();
        return true;
    }
    bool SetMenuTitle(std::string_view, int32_t) override { return true; }
    void SetMenuEnabled(int32_t, bool) override {}
    int32_t AddSubMenu(int32_t, std::string_view) override { return 0; }
    int AddMenuItem(std::string_view title, int32_t ref, CPCommandID, std::string_view, uint16_t) override
    {
        Menu* menu = Find(ref);
        if (!menu)
            return -1;
        menu->items.emplace_back(title);
        // The answer is the new item's zero-based index: 0 for the first item, while an unknown
        // ref gave -1 above.
        return int(menu->items.size()) - 1;
    }
    void SetMenuItem(int32_t, int, CPCommandID, std::string_view, uint16_t) override {}
    void RemoveMenuItem(int32_t, int) override {}
    int NumberOfMenuItems(int32_t ref) const override { return Find(ref) ? int(Find(ref)->items.size()) : 0; }
    int FindMenuItem(int32_t, CPCommandID) const override { return -1; }
    CPCommandID GetMenuCommand(int32_t, int) const override { return 0; }
    std::string GetMenuName(int32_t, int) const override { return {}; }
    void SetMenuName(int32_t, int, std::string_view) override {}
    std::string GetMenuShortCut(int32_t, int) const override { return {}; }
    uint32_t GetMenuModifier(int32_t, int) const override { return 0; }
    void SetMenuItemEnabled(int32_t, int, bool) override {}
    void SetMenuItemState(int32_t, int, bool) override {}
    void SetApplicationHandler(CPCommandHandler*) override {}

    // The pointer leads into the vector, so use it before menus are inserted or removed, which can
    // move or destroy the element.
    const Menu* Find(int32_t ref) const
    {
        for (const Menu& m : menus)
            if (m.ref == ref)
                return &m;
        return nullptr;
    }
    Menu* Find(int32_t ref)
    {
        for (Menu& m : menus)
            if (m.ref == ref)
                return &m;
        return nullptr;
    }

    std::vector<Menu> menus;
    int32_t lastRef = 0;
    int16_t lastBefore = 0;
    // The ids of the menus removed, in order.
    std::vector<int16_t> removed;
};
