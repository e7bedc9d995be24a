// The register's bottom strip and corner view: the texts of the bottom
// modes, the menu of modes and where a click opens it, and the corner menu's
// pairing of "Montant" with "Dépense" and "Recette".
#include "account/list/QLMCompteListBottomView.h"
#include "account/list/QLMCompteListDisplayView.h"
#include "account/list/QLMCompteListView.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <gtest/gtest.h>

namespace file_qlm_compte_list_display_views_test {

namespace {

// Runs the bottom strip and the corner view over an opened account list, with the pop-up menus
// replaced by scripted choices. Both subclasses override TrackMenu, so a click or a key goes
// through the view's own code and gets its answer from the test. The fixture opens the list before
// it builds a strip on it. The tests then change the click mode, the selection or the columns, and
// read the effect back from the strip's text, the clipboard, the list preferences or the header.
// This first subclass returns a fixed item and counts how often a menu was asked for.
class Bottom : public QLMCompteListBottomView {
public:
    using QLMCompteListBottomView::QLMCompteListBottomView;
    int16_t choice = 0;
    int menus = 0;

protected:
    int16_t TrackMenu(CPMenu&) override
    {
        ++menus;
        return choice;
    }
};

// Chooses the column of that id in the corner menu.
class Corner : public QLMCompteListDisplayView {
public:
    using QLMCompteListDisplayView::QLMCompteListDisplayView;
    // Has to be set before a click, because TrackMenu dereferences it without a test.
    QLMCompteListHeader* header = nullptr;
    CPListHeaderColumnID column = 0;

protected:
    int16_t TrackMenu(CPMenu&, int16_t& subItem) override
    {
        subItem = 0;
        int16_t item = 0;
        // Turns a column id into a menu item number. Columns without a positive id or a name are
        // not counted, so with a nameless column at position 2 the column at position 3 is item 2.
        // The name is read last, once GetColumnName has filled it. An id that is not found gives
        // 0, no choice.
        for (uint32_t p = 1; p <= header->CountColumns(); ++p) {
            CPListHeaderColumnID id = 0;
            bool visible = false;
            Str255 name;
            if (header->GetColumnName(p, id, visible, name) && id > 0 && name[0]) {
                ++item;
                if (id == column)
                    return item;
            }
        }
        return 0;
    }
};

class DisplayViewsTest : public QLMCompteListTest {
protected:
    // The body runs before members and bases are destroyed, so the strip goes while the account
    // and the factory still exist.
    ~DisplayViewsTest() override { bottom.reset(); }
    Bottom& OpenBottom()
    {
        // The list must be open first, as the next statement dereferences it.
        OpenList();
        bottom = std::make_unique<Bottom>(compte, *list, nullptr, nullptr, 6, 0, 0, 600, 16, 0);
        return *bottom;
    }
    std::string Value()
    {
        Str255 text;
        // The text is a Mac Roman Pascal string; it is converted so that it compares with the
        // accented UTF-8 literals of the tests.
        return CPMacRomanBytesToUTF8(CPPStringView(bottom->GetValueText(text)));
    }
    bool Visible(CPListHeaderColumnID id)
    {
        // The position is looked up from the id on each call, so a test need not know where a
        // column stands.
        QLMCompteListHeader& header = list->GetHeader();
        return header.IsColumnVisible(header.FindColumn(id));
    }

    CPRecordingListFactory factory;
    std::unique_ptr<Bottom> bottom;
};

TEST_F(DisplayViewsTest, CountsOfSelectedShownAndAllOperations)
{
    // Operations 0 to 39 are "Loyer" and the other 80 "Autre", so the search below leaves 40 shown
    // out of 120.
    for (int i = 0; i < 120; ++i)
        Add(i < 40 ? "Loyer" : "Autre", -1, Day(1, 3, 2025));
    OpenBottom();
    list->SetSearchText(CPPString("Loyer").GetPtr());
    list->SetClickMode(kListModeComptage);
    view.selected.clear();
    // Rows count from 1 and not all need be operations, so the type is tested and the loop stops
    // at two operations rather than at row 2.
    for (uint32_t i = 1; i <= list->CountRows() && view.selected.size() < 2; ++i)
        if (ListRowType(list->GetRow(i)) == kListRowOperation)
            view.selected.push_back(i);
    EXPECT_EQ(Value(), "Opérations : 2 sélectionnées et 40 montrées sur 120");
    Str255 name;
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(bottom->GetModeName(name))), "Comptage");
}

TEST_F(DisplayViewsTest, ReconciledPairAsNetThenExpensesAndIncomes)
{
    OpenBottom();
    list->SetClickMode(kListModePointage);
    // With nothing reconciled yet, the text is the bare total, without the pair in parentheses.
    EXPECT_EQ(Value(), "Total pointé : 0,00");
    Add("Virement", 150, Day(1, 3, 2025), kOpPointe);
    Add("Frais", -50, Day(2, 3, 2025), kOpPointe);
    // The net comes first, 150 - 50 = 100, then expenses and incomes in that order.
    EXPECT_EQ(Value(), "Total pointé : 100,00 (-50,00 • +150,00)");
    const uint32_t gone = Add("Erreur", 20, Day(3, 3, 2025), kOpPointe);
    compte.ClearMontantsPointes();
    compte.DeleteOperation(gone);
    Add("Commission", -30, Day(4, 3, 2025), kOpPointe);
    EXPECT_EQ(Value(), "Total pointé : -50,00 (-30,00 • +20,00)");
    // The copy is the net amount; in mode 3 the count of selected operations.
    bottom->ChooseMenuItem(8);
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText(), std::optional<std::string>("-50,00"));
    list->SetClickMode(kListModeComptage);
    view.selected.clear();
    for (uint32_t i = 1; i <= list->CountRows() && view.selected.size() < 3; ++i)
        if (ListRowType(list->GetRow(i)) == kListRowOperation)
            view.selected.push_back(i);
    bottom->ChooseMenuItem(8);
    EXPECT_EQ(CPGetPlatformServices().GetClipboardText(), std::optional<std::string>("3"));
}

TEST_F(DisplayViewsTest, MenuOfModesOnlyOverItsFirstEightyPoints)
{
    Bottom& strip = OpenBottom();
    CPNullGraphicEnv env;
    strip.choice = 2;
    // A Point holds the vertical coordinate first: 90 across is past the zone of the menu, while
    // 30 is inside it.
    EXPECT_FALSE(strip.Click(env, Point{8, 90}, 1, 1, 0));
    EXPECT_EQ(strip.menus, 0);
    EXPECT_TRUE(strip.Click(env, Point{8, 30}, 1, 1, 0));
    EXPECT_EQ(strip.menus, 1);
    // A stop of Tab, whose Space and Return open the menu as the click does; other keys pass.
    EXPECT_TRUE(strip.AcceptsFirstResponder());
    EXPECT_TRUE(strip.HandleKey(CPKeyEvent{' ', 0}));
    EXPECT_TRUE(strip.HandleKey(CPKeyEvent{13, 0}));
    EXPECT_FALSE(strip.HandleKey(CPKeyEvent{'a', 0}));
    EXPECT_FALSE(strip.HandleKey(CPKeyEvent{kCPKeyDown, 0}));
    // One click, Space and Return make three; the refused click and the two refused keys opened
    // nothing.
    EXPECT_EQ(strip.menus, 3);
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::clickMode), kListModeReglement);
    // Item 2 is absent because the scripted choice above has just covered it.
    struct Case {
        int16_t item;
        uint8_t mode;
    } cases[] = {{1, kListModeSaisie}, {3, kListModePointage}, {4, kListModeAddition}, {5, kListModeComptage}};
    for (const Case& c : cases) {
        strip.ChooseMenuItem(c.item);
        EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::clickMode), c.mode) << c.item;
    }
}

TEST_F(DisplayViewsTest, CornerMenuPairsTheAmountWithItsTwoHalves)
{
    OpenList();
    list->SetListView(nullptr);
    // The corner is built on this view, so the view is declared first and destroyed last.
    QLMCompteListView lines(compte, *list, nullptr, nullptr, 3, 0, 83, 600, 300, 0, list->GetHeader());
    Corner corner(compte, *list, lines, nullptr, nullptr, 4);
    EXPECT_EQ(list->GetDisplayView(), &corner);
    corner.header = &list->GetHeader();
    // The clicks toggle, so what follows holds only if the amount column starts out visible.
    ASSERT_TRUE(Visible(kQLMColumnMontant));
    CPNullGraphicEnv env;
    corner.column = kQLMColumnMontant;
    corner.Click(env, Point{2, 2}, 1, 1, 0);
    EXPECT_FALSE(Visible(kQLMColumnMontant));
    EXPECT_TRUE(Visible(kQLMColumnDepense));
    EXPECT_TRUE(Visible(kQLMColumnRecette));
    // Hiding one half is enough to bring the amount back, and the other half goes with it.
    corner.column = kQLMColumnRecette;
    corner.Click(env, Point{2, 2}, 1, 1, 0);
    EXPECT_TRUE(Visible(kQLMColumnMontant));
    EXPECT_FALSE(Visible(kQLMColumnDepense));
    EXPECT_FALSE(Visible(kQLMColumnRecette));
    corner.column = kQLMColumnNote;
    // This column has no counterpart, so its starting state is noted and the click need only
    // invert it.
    const bool note = Visible(kQLMColumnNote);
    corner.Click(env, Point{2, 2}, 1, 1, 0);
    EXPECT_NE(Visible(kQLMColumnNote), note);
}

} // namespace

}  // namespace file_qlm_compte_list_display_views_test
