// The register's columns: the table applied over the stored header, the
// amount columns' rules, sorting from a column and the stored form.
#include "tests/account/QLMCompteListFixture.h"
#include "tests/account/QLMNarrowFitCheck.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "ui/CPBlankGraphicEnv.h"

namespace file_qlm_compte_list_header_test {

namespace {

class CompteListHeaderTest : public QLMCompteListTest {
protected:
    // Walks the positions from 1 and returns the ids of the shown columns from left to right, so a
    // comparison checks their order too. The font entry lies among the header's items but is no
    // column, hence its exclusion.
    std::vector<int16_t> Visible()
    {
        std::vector<int16_t> ids;
        QLMCompteListHeader& header = list->GetHeader();
        for (uint32_t p = 1; p <= header.CountColumns(); ++p)
            if (header.GetColumnId(p) != kCPListFontItemId && header.IsColumnVisible(p))
                ids.push_back(header.GetColumnId(p));
        return ids;
    }
    // Returns a copy of the column's item. Changing it has no effect on the header until it is put
    // back with SetItem.
    CPListHeaderItem Column(CPListHeaderColumnID id)
    {
        CPListHeaderItem item;
        list->GetHeader().GetColumn(list->GetHeader().FindColumn(id), item);
        return item;
    }
};

TEST_F(CompteListHeaderTest, ANewAccountShowsTheColumnsItsScreenHasRoomFor)
{
    struct Case {
        int16_t screen;
        // The wider screen adds columns 30, 25, 11, 12 and 13, placed among the others and not at
        // the end.
        std::vector<int16_t> expected;
    } cases[] = {
        {1024, {1, 3, 2, 4, 7, 8, 24, 9, 10, 20, 23}},
        {1280, {1, 3, 2, 4, 7, 8, 30, 24, 25, 9, 10, 11, 12, 13, 20, 23}},
    };
    for (const Case& c : cases) {
        // The list is built by hand here because the screen width has to be set between its
        // construction and its opening, when the default columns are chosen.
        list = std::make_unique<QLMCompteList>(compte);
        list->GetHeader().SetScreenWidth(c.screen);
        list->OpenList(nullptr);
        EXPECT_EQ(Visible(), c.expected) << c.screen;
        // The title is compared in its stored Mac Roman bytes, where octal 216 is "é".
        EXPECT_EQ(Text(Column(2).title), "Date d'op\216ration [Date]");
        list->GetHeader().GetItems().RemoveAllItems(); // the next opening starts anew
        list.reset();
    }
}

// The label takes what the other columns leave, never less than thirty
// characters: columns of a wide screen are left out first, the others keep
// their widths, and the amount, date and status stay.
TEST_F(CompteListHeaderTest, TheLabelTakesTheRestAndAtLeastThirtyCharacters)
{
    struct Case {
        // Thirty characters make 210 at a width of 7 and 240 at 8, so the third case leaves the
        // other columns less of the same 760 than the second.
        int16_t screen, width, charWidth;
    } cases[] = {{1280, 1110, 7}, {1024, 760, 7}, {1024, 760, 8}, {1920, 1630, 7}, {1280, 1900, 7}};
    for (const Case& c : cases) {
        list = std::make_unique<QLMCompteList>(compte);
        QLMCompteListHeader& header = list->GetHeader();
        header.SetScreenWidth(c.screen);
        list->OpenList(nullptr);
        // The character width goes in before the fit, since the label's minimum is counted in
        // characters.
        header.SetCharWidth(c.charWidth);
        header.FitColumns(c.width);
        // Column 7 is the label that takes the rest; 2, 20 and 23 are the date, the amount and the
        // status, which may not be left out.
        const std::vector<int16_t> shown = qlm_test::CheckNarrowFit(header, 7, c.charWidth, {2, 20, 23}, c.width);
        // Reached by the widths 1630 and 1900.
        if (c.width >= 1600) {
            EXPECT_EQ(shown.size(), Visible().size()) << "room for every column at " << c.width;
        }
        // Closing the list stores its header, so the items are removed first; otherwise the next
        // case would open with this one's fitted columns.
        header.GetItems().RemoveAllItems();
        list.reset();
    }
}

// Makes a stored header that differs from the table in three ways, a missing column, a date too
// narrow and a hidden amount, then opens it again to see which differences are mended and which
// are kept.
TEST_F(CompteListHeaderTest, AStoredHeaderIsBroughtUpToTheTable)
{
    OpenList();
    QLMCompteListHeader& header = list->GetHeader();
    header.GetItems().RemoveItemAt(header.FindColumn(31));
    // Looked up after the removal above, as a removed item can shift the positions of those behind
    // it.
    const uint32_t date = header.FindColumn(2);
    CPListHeaderItem item = Column(2);
    // Below the 45 expected after the next opening, which widens the date column again.
    item.width = item.wantedWidth = 30;
    header.GetItems().SetItem(date, item);
    header.SetColumnVisible(header.FindColumn(20), false);
    list.reset(); // written back as 'HIER' 10000

    CPResourceSet& indexes = compte.Indexes();
    // The header is kept as a resource among the account's indexes, so it travels with the
    // account.
    ASSERT_TRUE(indexes.HasResource(QLMCompteListHeader::kResourceId));
    Str255 name;
    indexes.GetResourceName(QLMCompteListHeader::kResourceId, name);
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(name)), "Liste des opérations (colonnes)");

    OpenList();
    QLMCompteListHeader& again = list->GetHeader();
    EXPECT_EQ(again.FindColumn(31) + 1, again.FindColumn(7)); // back, in front of "Libellé"
    // The restored column comes back hidden, so the user's view does not change by itself.
    EXPECT_FALSE(again.IsColumnVisible(again.FindColumn(31)));
    EXPECT_EQ(Column(2).width, 45);
    // "Montant" hidden: "Dépense" and "Recette" shown, one width for both.
    EXPECT_FALSE(again.IsColumnVisible(again.FindColumn(20)));
    EXPECT_TRUE(again.IsColumnVisible(again.FindColumn(21)));
    EXPECT_TRUE(again.IsColumnVisible(again.FindColumn(22)));
    // The width is set on "Recette" alone, and "Dépense" must take it as well.
    again.SetColumnWidth(again.FindColumn(22), 120);
    EXPECT_EQ(Column(21).width, 120);
    EXPECT_EQ(Column(22).width, 120);

    // Read back as written.
    const std::vector<int16_t> shown = Visible();
    // A second closing and opening with nothing left to mend: the shown columns must be the same
    // in the same order.
    list.reset();
    OpenList();
    EXPECT_EQ(Visible(), shown);
}

TEST_F(CompteListHeaderTest, ColumnMenuSortsAndHides)
{
    Add("small", -5, Day(1, 3, 2025));
    const uint32_t big = Add("big", -500, Day(2, 3, 2025));
    Add("income", 50, Day(3, 3, 2025));
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(big, row));
    // The selection is made on "big" before the sort, to check afterwards that it follows the
    // operation to its new row.
    view.selected = {row};

    QLMCompteListHeader& header = list->GetHeader();
    // Menu items count from 1, and the second sorts by this column as primary key, descending. The
    // former primary key becomes the secondary one and keeps its direction.
    EXPECT_TRUE(header.ChooseColumnMenuItem(kQLMColumnDepense, 2));
    uint8_t key1 = 0, key2 = 0;
    // Both directions start as the opposite of what is expected, so a value left unset by
    // GetSortKeys fails the test.
    bool asc1 = true, asc2 = false;
    list->GetSortKeys(key1, asc1, key2, asc2);
    EXPECT_EQ(key1, kClassementMontant);
    EXPECT_FALSE(asc1);
    EXPECT_EQ(key2, kClassementDatePointe); // the former primary key
    EXPECT_TRUE(asc2);
    // Descending is not by signed value, which would put -5 before -500: the income comes first,
    // then the expenses from the largest to the smallest.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"income", "big", "small"}));
    ASSERT_TRUE(list->FindOperationRow(big, row));
    EXPECT_EQ(view.selected, std::vector<uint32_t>{row});
    CPListHeaderColumnID primary = 0, secondary = 0;
    header.GetSortInfo(primary, asc1, secondary, asc2);
    // The sort was chosen on "Dépense", but the header reports "Montant", the column that stands
    // for the shared key.
    EXPECT_EQ(primary, kQLMColumnMontant);
    EXPECT_EQ(secondary, kQLMColumnDatePointe);

    // A column without a key sorts nothing.
    EXPECT_FALSE(header.SortByColumn(27, true, 2, true));

    // Item 6 hides the column. The amount stays visible in one form or the other: hiding "Montant"
    // brings in "Dépense" and "Recette", and hiding "Recette" takes the pair away and brings
    // "Montant" back.
    header.ChooseColumnMenuItem(kQLMColumnMontant, 6);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(20)));
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(21)));
    header.ChooseColumnMenuItem(kQLMColumnRecette, 6);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(20)));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(22)));
    // The status refuses to be hidden, so the same item leaves it in place.
    header.ChooseColumnMenuItem(kQLMColumnStatus, 6);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(23)));
}

// Menus that show their items and answer the choice given.
class ScriptedMenus : public CPRecordingFactory {
public:
    // The scripted peer answers with its static `next` and leaves the items it displayed in its
    // static `lastShown`, which is how the test reaches a menu created inside the header.
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

// A right click on a title: the column menu, its sort items marked as the list sorts, and the choice made.
TEST_F(CompteListHeaderTest, ARightClickOnATitleShowsTheColumnMenu)
{
    Add("small", -5, Day(1, 3, 2025));
    Add("big", -500, Day(2, 3, 2025));
    OpenList();
    list->SetSortKeys(kClassementDate, true, kClassementMontant, false);
    ScriptedMenus factory;
    CPTestMenuDefinitions definitions;
    definitions.AddColumnMenu();
    CPBlankGraphicEnv env;
    QLMCompteListHeader& header = list->GetHeader();
    using Shown = std::vector<CPScriptedMenuPeer::Item>;
    // Pairs the check mark with the enabled state, in that order.
    auto state = [](const Shown& items, size_t i) { return std::pair(items[i].checked, items[i].enabled); };

    CPScriptedMenuPeer::next = {};
    CPScriptedMenuPeer::lastShown.clear();
    // With an empty script nothing is chosen, and the call returns false.
    EXPECT_FALSE(header.ColumnContextMenu(nullptr, env, header.FindColumn(kQLMColumnDate), {}));
    Shown shown = CPScriptedMenuPeer::lastShown;
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].text, "Critère de tri primaire croissant");
    // The date is already the primary key, ascending: that item is checked and disabled, as
    // choosing it would change nothing.
    EXPECT_EQ(state(shown, 0), std::pair(true, false));
    EXPECT_EQ(state(shown, 1), std::pair(false, true));
    EXPECT_EQ(state(shown, 2), std::pair(false, true));
    EXPECT_TRUE(shown[5].enabled);

    // "Dépense" shares the amount's key, the secondary one, descending; the status keeps its column.
    CPScriptedMenuPeer::lastShown.clear();
    header.ColumnContextMenu(nullptr, env, header.FindColumn(kQLMColumnStatus), {});
    ASSERT_EQ(CPScriptedMenuPeer::lastShown.size(), 6u);
    EXPECT_FALSE(CPScriptedMenuPeer::lastShown[5].enabled);
    // The script counts items from 1, so position 2 is the item at index 1 in `shown`.
    CPScriptedMenuPeer::next.position = 2;
    // Emptied before each showing, because the static list would otherwise still hold the previous
    // menu's items and hide a menu that did not open.
    CPScriptedMenuPeer::lastShown.clear();
    EXPECT_TRUE(header.ColumnContextMenu(nullptr, env, header.FindColumn(kQLMColumnDepense), {}));
    shown = CPScriptedMenuPeer::lastShown;
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(state(shown, 3), std::pair(true, false));
    EXPECT_EQ(state(shown, 2), std::pair(false, true));
    uint8_t key1 = 0, key2 = 0;
    bool asc1 = true, asc2 = false;
    list->GetSortKeys(key1, asc1, key2, asc2);
    EXPECT_EQ(key1, kClassementMontant);
    EXPECT_FALSE(asc1);
    // The date, primary until now, moves to second place and stays ascending.
    EXPECT_EQ(key2, kClassementDate);
    EXPECT_TRUE(asc2);

    // A column without a key shows no menu.
    CPScriptedMenuPeer::lastShown.clear();
    EXPECT_FALSE(header.ColumnContextMenu(nullptr, env, header.FindColumn(27), {}));
    EXPECT_TRUE(CPScriptedMenuPeer::lastShown.empty());
    // The script is static and outlives the test, so it is reset for whatever runs next.
    CPScriptedMenuPeer::next = {};
}

// The mapping is not one to one. Keys 1, 23 and 30 lead to column 3, and column 22 gives the
// amount's key although that key's own column is "Montant". Columns 1 and 27 have no key.
TEST_F(CompteListHeaderTest, KeysAndColumnsMapBothWays)
{
    struct Case {
        uint8_t key;
        CPListHeaderColumnID column;
    } cases[] = {{0, 2}, {1, 3}, {7, 20}, {8, 23}, {14, 19}, {23, 3}, {26, 29}, {30, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(QLMCompteListHeader::GetColumnOfClassement(c.key), c.column) << int(c.key);
    uint8_t key = 0;
    EXPECT_TRUE(QLMCompteListHeader::GetClassementOfColumn(22, key));
    EXPECT_EQ(key, kClassementMontant);
    EXPECT_FALSE(QLMCompteListHeader::GetClassementOfColumn(1, key));
    EXPECT_FALSE(QLMCompteListHeader::GetClassementOfColumn(27, key));
}

} // namespace

}  // namespace file_qlm_compte_list_header_test
