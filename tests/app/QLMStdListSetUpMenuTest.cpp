// The standard list's set-up menu: its columns, then "Police" and "Taille"
// with the fonts and sizes sub-menus, whose choices set the list's font and
// line height, and the saved layouts after them.
#include "app/QLMStdList.h"
#include "core/CPPString.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPPlatformValues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_std_list_set_up_menu_test {

namespace {

// A platform menu that keeps its items' texts and check marks.
class MenuPeer : public CPMenuPeer {
public:
    struct Item {
        std::string text;
        bool checked = false;
        CPMenuPeer* sub = nullptr;
    };
    void SetMenu(CPMenu*) override {}
    int CountItems() const override { return int(items.size()); }
    int AddItem(std::string_view utf8, bool, bool checked, int32_t) override
    {
        items.push_back({std::string(utf8), checked, nullptr});
        return CountItems();
    }
    int AddSubMenu(CPMenuPeer& sub, std::string_view utf8, bool, int32_t) override
    {
        items.push_back({std::string(utf8), false, &sub});
        return CountItems();
    }
    int AddSeparator() override { return AddItem("-", false, false, 0); }
    int InsertItem(int position, std::string_view utf8, bool, bool checked, int32_t) override
    {
        items.insert(items.begin() + std::clamp(position - 1, 0, CountItems()), Item{std::string(utf8), checked});
        return CountItems();
    }
    int InsertSubMenu(CPMenuPeer& sub, int position, std::string_view utf8, bool, int32_t) override
    {
        items.insert(items.begin() + std::clamp(position - 1, 0, CountItems()), Item{std::string(utf8), false, &sub});
        return CountItems();
    }
    int InsertSeparator(int position) override { return InsertItem(position, "-", false, false, 0); }
    int32_t TagAt(int) const override { return 0; }
    void RemoveItemAt(int position) override { items.erase(items.begin() + (position - 1)); }
    void RemoveItemsFrom(int index) override
    {
        if (index >= 0 && index < CountItems())
            items.resize(size_t(index));
    }
    void RemoveAllItems() override { items.clear(); }
    void EnableItem(int, bool) override {}
    void CheckItem(int position, bool checked) override
    {
        if (position >= 1 && position <= CountItems())
            items[size_t(position - 1)].checked = checked;
    }
    bool IsItemEnabled(int) const override { return true; }
    bool IsItemChecked(int position) const override
    {
        return position >= 1 && position <= CountItems() && items[size_t(position - 1)].checked;
    }
    void UncheckAllItems() override
    {
        for (Item& i : items)
            i.checked = false;
    }
    void SetItemText(int position, std::string_view utf8) override { items.at(size_t(position - 1)).text = utf8; }
    bool GetItemText(int position, std::string& utf8) const override
    {
        if (position < 1 || position > CountItems())
            return false;
        utf8 = items[size_t(position - 1)].text;
        return true;
    }
    CPMenuChoice Display(CPPane*) override { return {}; }

    std::vector<Item> items;
};

class Factory : public CPRecordingListFactory {
public:
    Factory() { families = {"Courier", "Lucida Grande", "Times"}; }
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override
    {
        auto peer = std::make_unique<MenuPeer>();
        last = peer.get();
        return peer;
    }
    MenuPeer* last = nullptr;
};

class Lines : public QLMStdListView {
public:
    using QLMStdListView::QLMStdListView;
    bool GetLineData(int32_t, QLMStdListData&) const override { return false; }
    bool FindLine(const QLMStdListData&, int32_t&) const override { return false; }
};

class Owner : public QLMStdListOwner {
public:
    void GetSortKeys(uint8_t& p, uint8_t& pa, uint8_t& s, uint8_t& sa) const override
    {
        p = 0, pa = 1, s = 15, sa = 1;
    }
    CPResourceSet* GetGroupColumnsSet() override { return nullptr; }
    CPResourceSet* GetCompteColumnsSet() override { return nullptr; }
    StringPtr GetCurrencyName(StringPtr out) override { return CPSetPString(out, "EUR"); }
};

// The menu as it was shown, and a scripted choice.
class DisplayView : public QLMStdListDisplayView {
public:
    using QLMStdListDisplayView::QLMStdListDisplayView;
    using QLMStdListDisplayView::GetFontsMenu;
    using QLMStdListDisplayView::GetSizesMenu;

    int16_t TrackMenu(CPMenu& menu, int16_t& subItem) override
    {
        shown = *dynamic_cast<MenuPeer*>(menu.GetNSMenu());
        subItem = chosenSub;
        return chosen;
    }
    int16_t chosen = 0, chosenSub = 0;
    MenuPeer shown;
};

struct StdListSetUpMenu : ::testing::Test {
    StdListSetUpMenu() : header(owner), list(owner, nullptr, nullptr, 1, 0, 0, 600, 300, 0), view(owner, list, 2)
    {
        header.Refresh();
    }
    int16_t Find(const std::string& text) const
    {
        for (size_t i = 0; i < view.shown.items.size(); ++i)
            if (view.shown.items[i].text == text)
                return int16_t(i + 1);
        return 0;
    }
    void Choose(int16_t item, int16_t sub)
    {
        view.chosen = item;
        view.chosenSub = sub;
        CPNullGraphicEnv env;
        view.Click(env, Point{1, 1}, 0, 1, 0);
    }

    Factory factory;
    Owner owner;
    QLMStdListHeader header;
    Lines list;
    DisplayView view;
};

TEST_F(StdListSetUpMenu, FontAndSizeSubMenusFollowTheColumnsAndSetTheListsFont)
{
    owner.SetFontSize(11);
    Choose(0, 0);
    const int16_t police = Find("Police"), taille = Find("Taille");
    ASSERT_GT(police, 2);
    EXPECT_EQ(taille, police + 1);
    EXPECT_EQ(view.shown.items[size_t(police - 2)].text, "-");
    EXPECT_EQ(view.shown.items[size_t(police - 1)].sub, view.GetFontsMenu().GetNSMenu());
    EXPECT_EQ(view.shown.items[size_t(taille - 1)].sub, view.GetSizesMenu().GetNSMenu());
    // Every column with a name comes before them, one item each.
    int16_t named = 0;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
        CPListHeaderColumnID id = 0;
        bool visible = false;
        Str255 name;
        if (header.GetColumnName(p, id, visible, name) && id > 0 && name[0]) {
            ++named;
            EXPECT_EQ(view.shown.items[size_t(named - 1)].checked, visible) << p;
        }
    }
    EXPECT_EQ(police, named + 2);

    // The current size is checked in the sizes menu.
    CPTextSizesMenu& sizes = view.GetSizesMenu();
    auto* sizesPeer = dynamic_cast<MenuPeer*>(sizes.GetNSMenu());
    ASSERT_NE(sizesPeer, nullptr);
    int16_t fourteen = 0;
    for (int16_t i = 1; i <= sizes.CountItems(); ++i) {
        EXPECT_EQ(sizesPeer->IsItemChecked(i), sizes.GetItemSize(i) == 11) << i;
        if (sizes.GetItemSize(i) == 14)
            fourteen = i;
    }
    ASSERT_GT(fourteen, 0);

    // A size chosen sets the line height; the columns stay as they were.
    const bool dateShown = header.IsColumnVisible(header.FindColumn(kQLMStdDate));
    Choose(taille, fourteen);
    EXPECT_EQ(owner.GetFontSize(), 14);
    EXPECT_EQ(list.GetLineHeight(), 19);
    EXPECT_EQ(header.GetFontSize(0), 14);
    EXPECT_EQ(header.IsColumnVisible(header.FindColumn(kQLMStdDate)), dateShown);

    // A font chosen by its name is the list's font, stored under that name.
    Choose(police, 3);
    EXPECT_EQ(owner.GetFont(), CPFontID("Times"));
    CPListHeaderItem font;
    ASSERT_TRUE(header.GetColumn(header.FindColumn(kCPListFontItemId), font));
    Str255 name;
    EXPECT_EQ(CPPStringView(CPCopyPString(font.title, name)), "Times");
    EXPECT_EQ(font.width, 14);

    // The holder alone, without an item inside it, changes nothing.
    Choose(taille, 0);
    EXPECT_EQ(owner.GetFontSize(), 14);
}

// The rows of a standard list have no menu of their own: the menu key on a row opens the sort menu of the title of
// the column the keys are in, as a right click on that title does; a right click on the row opens nothing.
TEST(StdListMenuKey, TheMenuKeyOnARowOpensTheSortMenuOfItsColumnsTitle)
{
    struct SortHeader : QLMStdListHeader {
        using QLMStdListHeader::QLMStdListHeader;
        int16_t TrackColumnMenu(CPMenu& menu, CPPane*, Point) override
        {
            menus.push_back(menu.GetMenuId());
            return 0;
        }
        std::vector<int16_t> menus;
    };
    Factory factory;
    Owner owner;
    SortHeader header(owner);
    Lines list(owner, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    header.Refresh();
    const uint32_t date = header.FindColumn(kQLMStdDate);
    ASSERT_TRUE(date > 0 && header.IsColumnShown(date));
    list.ContextClickLine(0, Point{5, int16_t(header.GetColumnLeft(date) + 2)});
    EXPECT_TRUE(header.menus.empty());
    list.MenuKeyOnLine(0, Point{5, int16_t(header.GetColumnLeft(date) + 2)});
    EXPECT_EQ(header.menus, std::vector<int16_t>{45}) << "\"Tri colonnes liste\"";
}

} // namespace

}  // namespace file_qlm_std_list_set_up_menu_test
