// The register's view over a real list: the cell texts of the four row
// kinds, the line's font and colour by colour mode and appearance, the
// marks drawn in place of texts, and the running balance kept current.
#include "account/QLMCompteTextExport.h"
#include "account/list/QLMCompteListView.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <gtest/gtest.h>

namespace file_qlm_compte_list_view_test {

namespace {

constexpr RGBColor kCommitted{0x4444, 0, 0};

// Keeps the last font style and text colour set, then passes the call on, so that the drawing is
// still recorded by the base.
class FontEnv : public CPRecordingGraphicEnv {
public:
    using CPRecordingGraphicEnv::CPRecordingGraphicEnv;
    void SetFont(int16_t font, int16_t size, int16_t s, int16_t mode) override
    {
        style = s;
        CPRecordingGraphicEnv::SetFont(font, size, s, mode);
    }
    void SetForeColor(uint16_t r, uint16_t g, uint16_t b) override
    {
        fore = RGBColor{r, g, b};
        CPRecordingGraphicEnv::SetForeColor(r, g, b);
    }
    // Starts at -1 because 0 is the plain style: a font that was never set cannot pass for a plain
    // one.
    int16_t style = -1;
    RGBColor fore{};
};

bool Same(const RGBColor& a, const RGBColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

class ListViewTest : public QLMCompteListTest {
protected:
    // The colour of committed operations gets a value chosen by the test, so a match can be told
    // from a default colour.
    ListViewTest() { group.colors[4] = {kCommitted.red, kCommitted.green, kCommitted.blue}; }
    // The view goes first, while the list and the account it refers to still stand in the base
    // fixture.
    ~ListViewTest() override { lv.reset(); }

    QLMCompteListView& OpenView()
    {
        OpenList();
        // The list lets go of the fixture's view before the real one is built, which attaches
        // itself to the list when constructed.
        list->SetListView(nullptr);
        lv = std::make_unique<QLMCompteListView>(compte, *list, nullptr, nullptr, 3, 0, 83, 900, 400, 0,
                                                   list->GetHeader());
        return *lv;
    }
    std::string Cell(uint32_t row, CPListHeaderColumnID column)
    {
        Str255 text;
        // The line is prepared before its cell is read, and this is done again for each cell,
        // since the calls may jump from one row to another.
        lv->PrepareLine(int32_t(row));
        lv->GetCellText(int32_t(row), column, text);
        return CPMacRomanBytesToUTF8(CPPStringView(text));
    }
    uint32_t RowOf(const std::string& label)
    {
        // Rows are found by the text in column 7, the label. For two rows with the same label the
        // first one wins, so the tests use distinct labels.
        for (uint32_t i = 1; i <= list->CountRows(); ++i)
            if (Cell(i, 7) == label)
                return i;
        ADD_FAILURE() << "no row " << label;
        return 0;
    }

    // Declared before the view so that it is destroyed after it; it also gives access to the list
    // peer made last.
    CPRecordingListFactory factory;
    std::unique_ptr<QLMCompteListView> lv;
};

TEST_F(ListViewTest, CellsOfOperationsSubOperationsAndRemainders)
{
    Add("Courses", -12.5, Day(1, 3, 2025), kOpEngage);
    Add("Nul", 0, Day(2, 3, 2025), kOpPointe);
    // 120 with 20 of tax: column 29 shows the tax, 20,00, and column 13 what remains without it,
    // 100,00.
    Add("Facture", 120, Day(3, 3, 2025), kOpPrevu, [](Operation& op) { op.Set(Operation::montantTva, 20.0); });
    const uint32_t split = Add("Partagee", 100, Day(4, 3, 2025));
    // The part covers 70 of 100, so expanding the operation adds two rows below it: the part
    // itself, then a remainder of 30.
    AddSous(split, 70);
    OpenView();
    list->SetOperationExpanded(RowOf("Partagee"), true);
    const uint32_t sub = RowOf("Partagee") + 1;
    // Column 20 shows the signed amount, 21 an expense without its sign and 22 a receipt, the
    // unused one of the two staying blank. A zero amount counts as a receipt: "0,00" in 22 and
    // nothing in 21.
    struct Case {
        std::string row; // a label, or "sub" and "rest" for the rows after "Partagee"
        CPListHeaderColumnID column;
        std::string text;
    } cases[] = {
        {"Courses", 21, "12,50"},     {"Courses", 22, ""},        {"Courses", 20, "-12,50"},
        {"Courses", 23, "•"},         {"Nul", 22, "0,00"},        {"Nul", 21, ""},
        {"Nul", 23, "√"},             {"Nul", 29, ""},            {"Facture", 29, "20,00"},
        {"Facture", 13, "100,00"},    {"Facture", 23, "?"},       {"Partagee", 1, "-"},
        {"sub", 20, "70,00"},         {"sub", 23, ""},            {"rest", 7, "Complément"},
        {"rest", 20, "30,00"},        {"rest", 22, "30,00"},      {"rest", 2, ""},
    };
    for (const Case& c : cases) {
        const uint32_t row = c.row == "sub" ? sub : c.row == "rest" ? sub + 1 : RowOf(c.row);
        EXPECT_EQ(Cell(row, c.column), c.text) << c.row << " column " << c.column;
    }
    // The remainder's label starts further right.
    for (uint32_t row : {sub + 1}) {
        CPRecordingGraphicEnv env(Rect{0, 0, 20, 900});
        lv->PrepareLine(int32_t(row));
        lv->DrawCell(env, int32_t(row), 7, Rect{0, 100, 17, 300}, 0, false);
        ASSERT_FALSE(env.Only("text").empty());
        // The label starts 15 further right than the cell's left edge and the usual margin: 100 +
        // 15 + margin.
        EXPECT_EQ(env.Only("text").front().from.x, 100 + 15 + lv->GetTextMargin());
    }
}

TEST_F(ListViewTest, GroupRowsShowTheirSumsAndBands)
{
    const ResID loyer = AddCategorie("Loyer");
    Add("Loyer janvier", -650, Day(5, 1, 2025), kOpPointe, [&](Operation& op) { op.Set(Operation::categorie, loyer); });
    Add("Loyer fevrier", -650, Day(5, 2, 2025), kOpPointe, [&](Operation& op) { op.Set(Operation::categorie, loyer); });
    OpenView();
    SortBy(kClassementCategorie, true, 0, true, true);
    ASSERT_EQ(ListRowType(list->GetRow(1)), kListRowGroup);
    // A group shows both of its sums, even a zero one, where an operation would leave the cell
    // blank. Here the receipts are 0 and the expenses 650 + 650 = 1300.
    EXPECT_EQ(Cell(1, 22), "0,00");
    EXPECT_EQ(Cell(1, 21), "1300,00");
    EXPECT_EQ(Cell(1, 20), "-1300,00");
    CPRecordingGraphicEnv env(Rect{0, 0, 20, 900});
    lv->PrepareLine(1);
    lv->DrawCell(env, 1, 1, Rect{0, 0, 17, 18}, 0, false);
    std::vector<std::string> images;
    for (const auto& call : env.Only("image"))
        images.push_back(call.text);
    // The triangle expected follows the row's own flag, so the check holds whether the group opens
    // expanded or collapsed.
    const bool open = ListRowFlag(list->GetRow(1));
    EXPECT_EQ(images, (std::vector<std::string>{"list_group_bkg_dark_left.tiff", "list_group_bkg_dark_center.tiff",
                                                open ? "list_group_disclosure_open.tiff"
                                                     : "list_group_disclosure_closed.tiff"}));
    EXPECT_TRUE(env.Texts().empty());
}

TEST_F(ListViewTest, ItalicsForRowsWithoutReconciliationDateWhenSortedByIt)
{
    Add("Pointee", -5, Day(1, 3, 2025), kOpPointe,
        [&](Operation& op) { op.Set(Operation::datePointe, Day(2, 3, 2025)); });
    Add("Engagee", -5, Day(3, 3, 2025), kOpEngage);
    OpenView();
    SortBy(kClassementDatePointe, true);
    // Style 2 is italic and 0 plain. The committed row has no clearing date, and the italics are
    // tied to the sort by that date: sorted by another date below, the same row is plain.
    for (const auto& [label, style] : {std::pair{"Pointee", 0}, std::pair{"Engagee", 2}}) {
        FontEnv env(Rect{0, 0, 20, 900});
        lv->PrepareCellText(env, int32_t(RowOf(label)));
        EXPECT_EQ(env.style, style) << label;
    }
    SortBy(kClassementDate, true);
    FontEnv env(Rect{0, 0, 20, 900});
    lv->PrepareCellText(env, int32_t(RowOf("Engagee")));
    EXPECT_EQ(env.style, 0);
}

TEST_F(ListViewTest, StatusColourOnTheTextOrAsAChipInDarkAppearance)
{
    Add("Engagee", -5, Day(3, 3, 2025), kOpEngage);
    OpenView();
    list->SetColorMode(kQLMColorByState);
    const int32_t row = int32_t(RowOf("Engagee"));
    {
        FontEnv env(Rect{0, 0, 20, 900});
        lv->PrepareCellText(env, row);
        // In light appearance the colour goes to the text itself and no chip is drawn in column 1.
        EXPECT_TRUE(Same(env.fore, kCommitted));
        lv->DrawCell(env, row, 1, Rect{0, 0, 17, 18}, 0, false);
        EXPECT_TRUE(env.Only("fill round").empty());
    }
    // Dark appearance is set in two places, on the list peer behind the view and on the drawing
    // environment made next.
    factory.lastList->dark = true;
    FontEnv env(Rect{0, 0, 20, 900}, false, true);
    lv->PrepareCellText(env, row);
    // The text gives up the status colour in dark appearance, and the chip in column 1 carries it
    // instead.
    EXPECT_FALSE(Same(env.fore, kCommitted));
    lv->DrawCell(env, row, 1, Rect{0, 0, 17, 18}, 0, false);
    ASSERT_EQ(env.Only("fill round").size(), 1u);
    EXPECT_TRUE(Same(env.Only("fill round").front().color, kCommitted));
    // No colour mode colours nothing; a group row always has its own colour.
    RGBColor color;
    EXPECT_FALSE(lv->GetLineColor(5, kOpEngage, 0, 0, 0, -5, 0, color));
}

TEST_F(ListViewTest, RunningBalanceFromTheCarriedOverAmountsKeptCurrent)
{
    MontantSet report;
    // The account starts from 100 carried over, so the balances run 100 + 50 = 150, then 150 - 20
    // = 130.
    report.Set(0, 0, 100);
    compte.SetReport(report);
    const uint32_t recette = Add("Recette", 50, Day(1, 3, 2025));
    Add("Depense", -20, Day(2, 3, 2025));
    OpenView();
    SortBy(kClassementDate, true);
    EXPECT_EQ(Cell(RowOf("Recette"), kQLMColumnSolde), "150,00");
    EXPECT_EQ(Cell(RowOf("Depense"), kQLMColumnSolde), "130,00");
    // Descending: summed from the last row up, the same balances.
    SortBy(kClassementDate, false);
    // The order really is reversed; without this check the same balances below would prove
    // nothing.
    EXPECT_EQ(RowOf("Depense"), 1u);
    EXPECT_EQ(Cell(RowOf("Depense"), kQLMColumnSolde), "130,00");
    EXPECT_EQ(Cell(RowOf("Recette"), kQLMColumnSolde), "150,00");
    // A new row and a changed amount are taken in.
    SortBy(kClassementDate, true);
    // Dated a month earlier, the new row comes before the others and shifts the balances after it:
    // 100 + 10 + 50 - 20 = 140.
    Add("Avant", 10, Day(1, 2, 2025));
    EXPECT_EQ(Cell(RowOf("Depense"), kQLMColumnSolde), "140,00");
    // The receipt goes from 50 to 60, which adds 10 to the balances from its row on: 150 for
    // "Depense".
    Change(recette, [](Operation& op) { op.Set(Operation::montant, 60.0); });
    EXPECT_EQ(Cell(RowOf("Depense"), kQLMColumnSolde), "150,00");
    // A collapsed group adds the total of the rows it hides.
    const ResID other = AddCategorie("Autre");
    Add("Apres", 5, Day(1, 4, 2025), kOpEngage, [&](Operation& op) { op.Set(Operation::categorie, other); });
    SortBy(kClassementCategorie, true, kClassementDate, true, true);
    ASSERT_EQ(ListRowType(list->GetRow(1)), kListRowGroup);
    // The last row is remembered by label and balance, not by number, because collapsing the first
    // group changes the row numbers.
    const std::string last = Cell(list->CountRows(), 7);
    const std::string before = Cell(list->CountRows(), kQLMColumnSolde);
    // The last row's balance covers the whole account: 100 + 10 + 60 - 20 + 5 = 155.
    EXPECT_EQ(before, "155,00");
    const uint32_t rows = list->CountRows();
    list->CollapseGroup(1, true);
    EXPECT_LT(list->CountRows(), rows);
    EXPECT_EQ(Cell(list->CountRows(), 7), last);
    // The hidden rows still count: were they left out, the balance of the last row would change
    // when the first group is collapsed.
    EXPECT_EQ(Cell(list->CountRows(), kQLMColumnSolde), before);
    list->ExpandGroup(1, true);
    EXPECT_EQ(Cell(list->CountRows(), kQLMColumnSolde), before);
    // A list that shows part of the account starts from zero.
    list->SetSearchText(CPPString("Depense").GetPtr());
    // With the search on, neither the 100 carried over nor the rows left out are counted: 0 - 20 =
    // -20.
    EXPECT_EQ(Cell(RowOf("Depense"), kQLMColumnSolde), "-20,00");
}

TEST_F(ListViewTest, TheViewServesTheListModule)
{
    Add("Un", -1, Day(1, 3, 2025));
    Add("Deux", -2, Day(2, 3, 2025));
    OpenView();
    // The view is known to the list and to the header under two different base types. The casts
    // give the address of the right base, which may differ from that of the view itself.
    EXPECT_EQ(list->GetListView(), static_cast<QLMCompteListViewLink*>(lv.get()));
    EXPECT_EQ(list->GetHeader().GetListView(), static_cast<CPListView*>(lv.get()));
    SortBy(kClassementDate, true);
    lv->SelectRows({RowOf("Deux")});
    std::vector<uint32_t> rows;
    lv->GetSelectedRows(rows);
    EXPECT_EQ(rows, std::vector<uint32_t>{2});
    EXPECT_EQ(list->CountSelectedOperations(), 1);
    std::vector<ListDataItem> items;
    // The items outlive a change of order, where row numbers would not: "Deux" moves from row 2 to
    // row 1, and selecting by item finds it there.
    lv->GetSelectedItems(items);
    SortBy(kClassementDate, false);
    lv->SelectItems(items);
    lv->GetSelectedRows(rows);
    EXPECT_EQ(rows, std::vector<uint32_t>{RowOf("Deux")});
    EXPECT_EQ(RowOf("Deux"), 1u);
    list->SetDisplaySize(14);
    // The line height follows the display size set on the list, without a call to the view.
    EXPECT_EQ(lv->GetLineHeight(), 19);
    // Destroying the view detaches it from both the list and the header, so neither keeps a
    // pointer to it.
    lv.reset();
    EXPECT_EQ(list->GetListView(), nullptr);
    EXPECT_EQ(list->GetHeader().GetPlatformController(), nullptr);
    // The header goes on without a table.
    list->SetDisplaySize(12);
}

} // namespace

}  // namespace file_qlm_compte_list_view_test
