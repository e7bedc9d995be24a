// The standard list: its default columns over a new or stored layout, the
// pairing of the signed amount with debit and credit, the cell texts of an
// operation line and the line height that follows the font size.
#include "app/QLMStdList.h"
#include "core/CPPString.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Stands in for the document: it holds the sort keys that a click in the header changes, so a test
// can read the outcome from owner.sort.
class Owner : public QLMStdListOwner {
public:
    void GetSortKeys(uint8_t& p, uint8_t& pa, uint8_t& s, uint8_t& sa) const override
    {
        p = sort.primary;
        pa = sort.primaryAscending;
        s = sort.secondary;
        sa = sort.secondaryAscending;
    }
    void SortLines(uint8_t p, uint8_t pa, uint8_t s, uint8_t sa) override
    {
        sort = QLMStdListSort{p, pa, s, sa};
        QLMStdListOwner::SortLines(p, pa, s, sa);
    }
    CPResourceSet* GetGroupColumnsSet() override { return nullptr; }
    CPResourceSet* GetCompteColumnsSet() override { return nullptr; }
    StringPtr GetCurrencyName(StringPtr out) override { return CPSetPString(out, "USD"); }

    // Primary key 0 is the date, ascending, with key 15 second. The sort test counts on 0 moving
    // to second place after a click.
    QLMStdListSort sort{0, 1, 15, 1};
};

// One operation line, read from the test's record instead of an account.
class OneLineList : public QLMStdListView {
public:
    explicit OneLineList(Owner& owner) : QLMStdListView(owner, nullptr, nullptr, 1, 0, 0, 600, 300, 0)
    {
        InitOperation(op);
    }
    bool GetLineData(int32_t line, QLMStdListData& out) const override
    {
        out.kind = 1;
        return line == 1;
    }
    bool FindLine(const QLMStdListData&, int32_t& line) const override
    {
        line = 1;
        return true;
    }
    bool LoadLine(int32_t line, uint8_t& kind, QLMCompte*&, Operation& out, uint32_t&, SousOperation&, uint32_t&,
                  bool&) override
    {
        kind = 1;
        out = op;
        return line == 1;
    }
    // Prepares the line anew on each call because op may have changed since the last one;
    // GetCellText relies on that step. The bytes are returned unconverted, so expected texts hold
    // raw one-byte characters.
    std::string Text(CPListHeaderColumnID column)
    {
        PrepareLine(1);
        Str255 text;
        GetCellText(1, column, text);
        return std::string(CPPStringView(text));
    }
    Operation op;
};

// Lists the column ids in header order. Positions count from 1, and entries with an id of zero or
// below are skipped, so the size counts real columns only.
std::vector<CPListHeaderColumnID> Order(const CPListHeader& header)
{
    std::vector<CPListHeaderColumnID> ids;
    for (uint32_t p = 1; p <= header.CountColumns(); ++p)
        if (header.GetColumnId(p) > 0)
            ids.push_back(header.GetColumnId(p));
    return ids;
}

TEST(StdList, ANewHeaderHasTheRegistersColumnsWithTheChequeBeforeTheMode)
{
    CPRecordingListFactory factory;
    Owner owner;
    QLMStdListHeader header(owner);
    header.Refresh();
    const std::vector<CPListHeaderColumnID> order = Order(header);
    ASSERT_EQ(order.size(), 29u);
    EXPECT_EQ(header.FindColumn(kQLMStdCheque) + 1, header.FindColumn(kQLMStdMode));
    EXPECT_EQ(order.front(), kQLMStdExpand);
    EXPECT_EQ(order.back(), kQLMStdStatus);
    // With the amount shown, debit and credit are hidden, after every refresh.
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(kQLMStdAmount)));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(kQLMStdDebit)));
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(kQLMStdCredit)));
    header.ToggleColumn(header.FindColumn(kQLMStdAmount));
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(kQLMStdDebit)));
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(kQLMStdCredit)));
    // The currency's name goes into its column's title; short titles stay.
    Str255 title;
    header.GetColumnTitle(header.FindColumn(kQLMStdCurrencyAmount), title);
    EXPECT_EQ(CPPStringView(title), "Montant devise [USD]");
    header.GetColumnTitle(header.FindColumn(11), title);
    EXPECT_EQ(CPListColumnName(CPPStringView(title), true), "Taux");
}

TEST(StdList, AStoredLayoutKeepsItsPlacesAndGainsTheMissingColumns)
{
    CPRecordingListFactory factory;
    Owner owner;
    QLMStdListHeader header(owner);
    Str255 t;
    // As a document keeps it: label first, the status hidden, the date too wide.
    header.AddColumn(7, true, 300, 20, 2000, CPSetPString(t, "Libellé"), 256);
    header.AddColumn(kQLMStdStatus, false, 18, 18, 18, CPSetPString(t, ""), 0);
    // The width of 900 lies above this column's maximum of 100, so the refresh has to bring it
    // down to 100. The status, stored hidden above, has to come back visible.
    header.AddColumn(kQLMStdDate, true, 900, 45, 100, CPSetPString(t, "Date"), 0);
    header.Refresh();
    // The stored order stays; new columns go in front of their Before column.
    EXPECT_LT(header.FindColumn(7), header.FindColumn(kQLMStdDate));
    EXPECT_EQ(header.FindColumn(kQLMStdNote) + 3, header.FindColumn(7)); // note, enclosure, piece, label
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(kQLMStdStatus)));
    CPListHeaderItem item;
    header.GetColumn(header.FindColumn(kQLMStdDate), item);
    EXPECT_EQ(item.width, 100);
    EXPECT_EQ(Order(header).size(), 29u);
    // Setting the credit's width sets the debit's as well.
    header.SetColumnWidth(header.FindColumn(kQLMStdCredit), 77);
    header.GetColumn(header.FindColumn(kQLMStdDebit), item);
    EXPECT_EQ(item.width, 77);
}

// The reconciliation's candidates at 1024 pixels cut the label, the date and the month:
// a narrow list leaves optional columns out, the later default ones first and the one
// the user showed last, before it narrows any; the label keeps thirty characters.
TEST(StdList, ANarrowListLeavesOptionalColumnsOutBeforeItNarrowsAny)
{
    // The order inside out does not matter, as both lists are sorted before they are compared. The
    // sets grow as the width shrinks: 700 loses two columns, 450 the same two and four more.
    struct Case {
        int16_t width;
        std::vector<CPListHeaderColumnID> out;
    } cases[] = {
        {1400, {}},
        {700, {10, kQLMStdMode}},
        {450, {10, kQLMStdMode, 24, 8, kQLMStdNote, kQLMStdCheque}},
    };
    for (const Case& c : cases) {
        CPRecordingListFactory factory;
        Owner owner;
        QLMStdListHeader header(owner);
        header.Refresh();
        // These five are hidden by choice, not for lack of room. The loop below skips them through
        // item.visible, so they do not count as left out.
        for (CPListHeaderColumnID wide : {30, 25, 11, 12, 13})
            header.SetColumnVisible(header.FindColumn(wide), false);
        header.SetColumnVisible(header.FindColumn(kQLMStdCheque), true);
        // The character width goes in before the fit, which needs it for the label: 30 characters
        // at 7 pixels make 210.
        header.SetCharWidth(7);
        header.FitColumns(c.width);
        std::vector<CPListHeaderColumnID> out;
        int total = 0;
        for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
            CPListHeaderItem item;
            header.GetColumn(p, item);
            if (item.columnId <= 0 || !item.visible)
                continue;
            // Visible by choice but not shown means that FitColumns left the column out, so its
            // width stays out of the total.
            if (!header.IsColumnShown(p)) {
                out.push_back(item.columnId);
                continue;
            }
            total += item.width;
            // The label may take another width as long as it keeps its 210 pixels. The other shown
            // columns must have exactly their wanted width, which proves that none was narrowed.
            if (item.columnId == 7)
                EXPECT_GE(item.width, 30 * 7) << c.width;
            else
                EXPECT_EQ(item.width, item.wantedWidth) << c.width << " column " << item.columnId;
        }
        std::sort(out.begin(), out.end());
        std::vector<CPListHeaderColumnID> expected = c.out;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(out, expected) << c.width;
        EXPECT_EQ(total, header.GetFittedWidth()) << c.width;
    }
}

// The mapping is not one to one: the debit and column 32 share key 7, which maps back to the
// amount. Key 0 is the date, so a column without a key answers -1, while a key without a column
// answers 0.
TEST(StdList, SortKeysMapBothWaysAndDebitSortsAsTheAmount)
{
    EXPECT_EQ(QLMStdListHeader::ColumnIdToSortKey(kQLMStdDebit), 7);
    EXPECT_EQ(QLMStdListHeader::ColumnIdToSortKey(32), 7);
    EXPECT_EQ(QLMStdListHeader::ColumnIdToSortKey(27), -1);
    EXPECT_EQ(QLMStdListHeader::ColumnIdToSortKey(kQLMStdExpand), -1);
    EXPECT_EQ(QLMStdListHeader::SortKeyToColumnId(7), kQLMStdAmount);
    EXPECT_EQ(QLMStdListHeader::SortKeyToColumnId(2), kQLMStdCheque);
    EXPECT_EQ(QLMStdListHeader::SortKeyToColumnId(23), 0);
    EXPECT_EQ(QLMStdListHeader::SortKeyToColumnId(26), kQLMStdVatPercent);
    CPRecordingListFactory factory;
    Owner owner;
    QLMStdListHeader header(owner);
    header.Refresh();
    // With keys 0 and 15 in place, clicking the debit gives 7 and 0: the old primary moves down
    // and 15 drops out.
    header.ClickColumn(kQLMStdDebit);
    EXPECT_EQ(owner.sort.primary, 7);
    EXPECT_EQ(owner.sort.secondary, 0); // the date, the former primary
    EXPECT_FALSE(header.SortByColumn(kQLMStdExpand, true, 0, true));
}

// The percentage is worked out on the amount without tax, 20 / (120 - 20) = 20,00, and column 13
// shows 120 - 20 = 100,00. A zero amount goes to the credit, a negative one to the debit without
// its sign, and the other side of the pair stays empty.
TEST(StdList, AnOperationLineShowsItsFigures)
{
    CPRecordingListFactory factory;
    Owner owner;
    QLMStdListHeader header(owner);
    OneLineList list(owner);
    header.Refresh();
    struct Case {
        double amount, vat;
        uint8_t status;
        CPListHeaderColumnID column;
        const char* text;
    } cases[] = {
        {120, 20, 1, kQLMStdVatPercent, "20,00"},
        {120, 0, 1, kQLMStdVatPercent, ""},
        {120, 20, 1, 13, "100,00"},
        {0, 0, 1, kQLMStdCredit, "0,00"},
        {0, 0, 1, kQLMStdDebit, ""},
        {-35.5, 0, 1, kQLMStdDebit, "35,50"},
        {-35.5, 0, 1, kQLMStdCredit, ""},
        {1, 0, 0, kQLMStdStatus, "?"},
        {1, 0, 1, kQLMStdStatus, "\xA5"},
        {1, 0, 2, kQLMStdStatus, "\xC3"},
        {1, 0, 7, kQLMStdStatus, ""},
    };
    // All three fields are set for each case because op lives on through the loop; a tax or status
    // left over would change the next text.
    for (const Case& c : cases) {
        list.op.Set(Operation::montant, c.amount);
        list.op.Set(Operation::montantTva, c.vat);
        list.op.Set(Operation::status, c.status);
        EXPECT_EQ(list.Text(c.column), c.text) << c.amount << " " << c.column;
    }
    list.op.SetText(Operation::libelle, std::string_view("Loyer\tde mars"));
    EXPECT_EQ(list.Text(7), "Loyer\tde mars");
    // A line that cannot be read has empty cells.
    Str255 text;
    list.PrepareLine(2);
    list.GetCellText(2, kQLMStdAmount, text);
    // Byte 0 of a Pascal string is its length, so zero means an empty cell, although op still
    // holds an amount.
    EXPECT_EQ(text[0], 0);
}

TEST(StdList, TheFontSizeSetsTheLineHeight)
{
    CPRecordingListFactory factory;
    Owner owner;
    QLMStdListHeader header(owner);
    OneLineList list(owner);
    owner.SetFontSize(9);
    EXPECT_EQ(list.GetLineHeight(), 14);
    EXPECT_EQ(header.GetFontSize(0), 9);
    Str255 name;
    CPListHeaderItem font;
    ASSERT_TRUE(header.GetColumn(header.FindColumn(kCPListFontItemId), font));
    EXPECT_EQ(CPPStringView(CPCopyPString(font.title, name)), "Lucida Grande");
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(kCPListFontItemId)));
}

} // namespace
