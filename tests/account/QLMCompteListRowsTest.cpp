// The register's rows: their order, sub-operation and remainder rows, their
// upkeep as the account changes, and their kept copy.
#include "tests/account/QLMCompteListFixture.h"

#include <random>

namespace file_qlm_compte_list_rows_test {

namespace {

// Builds register lists over a test account and compares what they show with expected sequences.
// Labels() gives the operations' labels, while Rows() also shows "S:" with an amount for a
// sub-operation and "R" for a remainder. The tests edit the account rather than the list, so what
// they check is that the list keeps up with changes it is told about. The last test plays random
// edits and holds the running list against one opened afresh, which is the reference for rows,
// totals and count.
class CompteListRowsTest : public QLMCompteListTest {};

TEST_F(CompteListRowsTest, RowsFollowTheSortKeysThenDateThenDataId)
{
    struct Op {
        const char* label;
        double montant;
        int16_t day;
        const char* cheque;
    };
    // The second key is applied ascending in all the cases. In the amount cases the expenses sort
    // by magnitude, so ascending gives -5, -50, -500, then 0, 5, 50, and descending is the exact
    // reverse. Right-aligned cheques put "9" before "12" before "101", where a plain text
    // comparison would put "101" first.
    struct Case {
        const char* what;
        uint8_t key1;
        bool asc1;
        uint8_t key2;
        std::vector<Op> ops;
        std::vector<std::string> expected;
    } cases[] = {
        {"amounts ascending: expenses by magnitude first", kClassementMontant, true, kClassementDate,
         {{"50", 50, 1, ""}, {"-500", -500, 2, ""}, {"0", 0, 3, ""}, {"-5", -5, 4, ""}, {"5", 5, 5, ""},
          {"-50", -50, 6, ""}},
         {"-5", "-50", "-500", "0", "5", "50"}},
        {"amounts descending", kClassementMontant, false, kClassementDate,
         {{"50", 50, 1, ""}, {"-500", -500, 2, ""}, {"0", 0, 3, ""}, {"-5", -5, 4, ""}, {"5", 5, 5, ""},
          {"-50", -50, 6, ""}},
         {"50", "5", "0", "-500", "-50", "-5"}},
        {"cheques right-aligned", kClassementNoCheque, true, kClassementDate,
         {{"c101", -1, 1, "101"}, {"c12", -1, 2, "12"}, {"c9", -1, 3, "9"}},
         {"c9", "c12", "c101"}},
        {"keys above 26: date, then data id", 30, true, 31,
         {{"b", -1, 9, ""}, {"a", -1, 8, ""}, {"c", -1, 9, ""}},
         {"a", "b", "c"}},
        {"both keys equal: date, then data id", kClassementLibelle, true, kClassementLibelle,
         {{"x", -1, 9, ""}, {"x", -2, 8, ""}, {"x", -3, 9, ""}},
         {"x", "x", "x"}},
    };
    for (const Case& c : cases) {
        // The cases share one account, so the positions are kept to empty it again before the next
        // case adds its own operations.
        std::vector<uint32_t> positions;
        for (const Op& op : c.ops) {
            Operation record;
            InitOperation(record);
            record.SetText(Operation::libelle, std::string_view(op.label));
            record.Set(Operation::montant, op.montant);
            record.Set(Operation::date, Day(op.day, 3, 2025));
            record.SetText(Operation::noCheque, std::string_view(op.cheque));
            uint32_t position = 0;
            compte.AddOperation(record, position, false);
            positions.push_back(position);
        }
        OpenList();
        SortBy(c.key1, c.asc1, c.key2, true);
        EXPECT_EQ(Labels(), c.expected) << c.what;
        // The case is picked by the word "equal" in its description; rewording that description
        // would silently skip the check on amounts.
        if (std::string(c.what).find("equal") != std::string::npos) {
            // Same labels: the rows are told apart by amount.
            std::vector<double> amounts;
            for (uint32_t i = 1; i <= list->CountRows(); ++i)
                amounts.push_back(list->GetRowAmount(i));
            // The -2 is dated the 8th and comes first. The -1 and -3 are both dated the 9th, so
            // the order in which they were added decides.
            EXPECT_EQ(amounts, (std::vector<double>{-2, -1, -3})) << c.what;
        }
        list.reset();
        for (uint32_t position : positions)
            compte.DeleteOperation(position);
    }
}

TEST_F(CompteListRowsTest, RemainderRowFollowsTheSubOperationsSums)
{
    // 60 and 40 cover the 100 exactly, so the expanded operation starts without a remainder row.
    const uint32_t op = Add("split", 100, Day(1, 3, 2025));
    AddSous(op, 60);
    const uint32_t forty = AddSous(op, 40);
    OpenList();
    SortBy(kClassementDate, true);
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    list->SetOperationExpanded(row, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:60", "S:40"}));

    // Reads the sub-operation again before changing it and writes it through the account, so the
    // list learns of the change the usual way.
    auto setForty = [&](double montant) {
        SousOperation s;
        compte.ReadSousOperation(forty, s);
        s.Set(SousOperation::montant, montant);
        compte.ChangeSousOperation(op, s, forty);
    };
    // 60 and 30 leave 10 of the 100 uncovered. The remainder row comes after the two
    // sub-operations, as row 4, and carries that 10.
    setForty(30);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:60", "S:30", "R"}));
    EXPECT_DOUBLE_EQ(list->GetRowAmount(4), 10);
    setForty(40);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:60", "S:40"}));

    // Deleting one of a full split adds no remainder row until the rows are shown again.
    compte.DeleteSousOperation(op, forty);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:60"}));
    // Collapsing and expanding makes the sub-operation rows anew, and the 40 no longer covered
    // then gets its row. Row 1 can be written out because the account holds a single operation.
    list->SetOperationExpanded(1, false);
    list->SetOperationExpanded(1, true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:60", "R"}));
}

TEST_F(CompteListRowsTest, AnOperationAddedDuringABulkChangeIsPlacedButNeitherSelectedNorGrouped)
{
    Add("a", -1, Day(1, 3, 2025));
    Add("c", -1, Day(3, 3, 2025));
    OpenList();
    // The keys are set on the list itself, which leaves it grouped. The assertion below guards the
    // test: on an ungrouped list the later checks of IsGrouped() would prove nothing.
    list->SetSortKeys(kClassementDate, true, kClassementLibelle, true);
    ASSERT_TRUE(list->IsGrouped());
    // Emptied so that a selection seen later can only come from the addition.
    view.selected.clear();
    {
        // The bulk change lasts as long as this object. Inside it the rows are flat, with "b"
        // already placed by its date, and the grouping returns once the bracket has closed.
        QLMCompteChangesBracket bracket(compte);
        Add("b", -1, Day(2, 3, 2025));
        EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_FALSE(list->IsGrouped());
        EXPECT_TRUE(view.selected.empty());
    }
    EXPECT_TRUE(list->IsGrouped());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list->GetOperationCount(), 3);
    EXPECT_TRUE(view.selected.empty());

    // Outside a bracket the new row is selected alone.
    const uint32_t d = Add("d", -1, Day(4, 3, 2025));
    // The row is looked up, not assumed to be 4, because group heads now stand among the rows and
    // shift the numbers.
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(d, row));
    EXPECT_EQ(view.selected, std::vector<uint32_t>{row});
    EXPECT_EQ(view.scrolled, row);
}

// Only an operation's own row answers for it: a group's head, a
// sub-operation numbered as the operation or the sub-operations of another
// operation with that id carry the same number and do not.
TEST_F(CompteListRowsTest, AnOperationIsFoundByItsOwnRowOnly)
{
    OpenList();
    // The rows are laid by hand over an empty account, which allows mixes of numbers that real
    // operations would hardly give.
    CPBroadcastArray_T<ListDataItem>& rows = list->GetRows();
    rows.RemoveAllItems();
    for (const ListDataItem& row :
         {MakeListRow(kListRowGroup, 5, 0), MakeListRow(kListRowSousOperation, 5, 9), MakeListRow(kListRowRemainder, 0, 5),
          MakeListRow(kListRowOperation, 9, 0), MakeListRow(kListRowOperation, 5, 0),
          MakeListRow(kListRowOperation, 5, 0), MakeListRow(kListRowSousOperation, 7, 5)})
        rows.AddItem(row);
    // Rows count from 1. For 5, the group, the sub-operation and the remainder in rows 1 to 3 are
    // passed over, and the first of the two operation rows, 5 and 6, is the answer. 7 is carried
    // by a sub-operation alone. 0 is the first number of the remainder row and must not count as
    // an operation.
    struct Case {
        uint32_t id;
        bool found;
        uint32_t row;
    } cases[] = {{5, true, 5}, {9, true, 4}, {7, false, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        uint32_t row = 0;
        EXPECT_EQ(list->FindOperationRow(c.id, row), c.found) << c.id;
        if (c.found) {
            EXPECT_EQ(row, c.row) << c.id;
        }
    }
    rows.RemoveAllItems();
    uint32_t row = 0;
    EXPECT_FALSE(list->FindOperationRow(5, row));
}

TEST_F(CompteListRowsTest, RestoredRowsDropAnOperationDeletedSinceTheyWereKept)
{
    // -10 and -5 leave -15 of the -30 uncovered, so this operation holds four rows when expanded:
    // its own, two sub-operations and a remainder. All four have to go.
    const uint32_t gone = Add("gone", -30, Day(2, 3, 2025));
    AddSous(gone, -10);
    AddSous(gone, -5);
    Add("kept", -1, Day(1, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    list->SetOperationExpanded(2, true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"kept", "gone", "S:-10", "S:-5", "R"}));
    // The copy has to outlive the list, since a second list on the same account takes it up after
    // this one is destroyed.
    list->SaveRows();
    list.reset();

    compte.DeleteOperation(gone);
    // This list is given a view but not opened, so its rows can come from the kept copy alone. The
    // deletion took place while no list existed to be told of it, so restoring has to notice it.
    list = std::make_unique<QLMCompteList>(compte);
    list->SetListView(&view);
    ASSERT_TRUE(list->RestoreRows());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"kept"}));
    EXPECT_EQ(list->GetOperationCount(), 1);
    ExtMontantSet amounts;
    list->GetAmounts(amounts);
    EXPECT_DOUBLE_EQ(amounts.depense.engage, -1);
    // The copy is taken once.
    EXPECT_FALSE(list->RestoreRows());
}

// After every step the rows, totals and count are those of a list built afresh.
TEST_F(CompteListRowsTest, SeededRandomEditsKeepTheRowsOfAFreshBuild)
{
    // The fixed seed lets a failing step be reached again by running the test again.
    std::mt19937 random(43);
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };
    std::vector<uint32_t> ops;
    // Amounts run from -250 to 250 in quarters, which a double holds exactly, and days stop at 28
    // so that the date exists in February too.
    for (int i = 0; i < 500; ++i)
        ops.push_back(Add(("op" + std::to_string(i)).c_str(), double(pick(2001) - 1000) / 4,
                          Day(int16_t(1 + pick(28)), int16_t(1 + pick(3)), 2025), uint8_t(pick(3))));
    OpenList();
    list->SetSortKeys(kClassementDate, true, kClassementMontant, false);
    list->SetListPrefs(list->GetListPrefs()); // the fresh lists sort the same way

    // Makes one random edit through the account. It needs a non-empty ops holding live operations
    // only: pick(0) would divide by zero, and a deleted one left in it would be read or changed
    // later. Additions and deletions are equally likely, which keeps the number near the starting
    // 500.
    auto editOne = [&]() {
        const uint32_t op = ops[size_t(pick(int(ops.size())))];
        switch (pick(8)) {
        case 0: Change(op, [&](Operation& o) { o.Set(Operation::montant, double(pick(2001) - 1000) / 4); }); break;
        case 1: Change(op, [&](Operation& o) { o.Set(Operation::date, Day(int16_t(1 + pick(28)), 3, 2025)); }); break;
        case 2: Change(op, [&](Operation& o) { o.Set(Operation::status, uint8_t(pick(3))); }); break;
        case 3: ops.push_back(Add("new", -double(pick(100)), Day(int16_t(1 + pick(28)), 2, 2025))); break;
        case 4:
            compte.DeleteOperation(op);
            std::erase(ops, op);
            break;
        case 5: AddSous(op, -double(pick(50))); break;
        // Draws 6 and 7 both land here. They change or delete the operation's first sub-operation,
        // and do nothing when it has none.
        default: {
            Operation o;
            compte.ReadOperation(op, o);
            SousOperation s;
            uint32_t sub = 0;
            if (!compte.GetFirstSousOperation(o, s, sub))
                break;
            if (pick(2)) {
                s.Set(SousOperation::montant, -double(pick(50)));
                compte.ChangeSousOperation(op, s, sub);
            } else {
                compte.DeleteSousOperation(op, sub);
            }
        }
        }
    };

    for (int step = 0; step < 2000; ++step) {
        // Out of ten draws, six edit once, two expand or collapse a random row of whatever kind,
        // one makes three edits in a bracket, and one expands or collapses everything. With no
        // rows left, 6 and 7 fall through to that last branch.
        const int action = pick(10);
        if (action < 6) {
            editOne();
        } else if (action < 8 && list->CountRows() > 0) {
            list->SetOperationExpanded(uint32_t(1 + pick(int(list->CountRows()))), action == 6);
        } else if (action == 8) {
            QLMCompteChangesBracket bracket(compte);
            for (int n = 0; n < 3; ++n)
                editOne();
        } else {
            list->SetAllExpanded(pick(2) == 0);
        }

        const std::vector<std::string> rows = Rows();
        ExtMontantSet amounts;
        list->GetAmounts(amounts);
        const TvaMontant vat = list->GetVATTotals();
        const int64_t count = list->GetOperationCount();
        // Expanded operations are remembered by id, because opening them one by one in the fresh
        // list moves the rows below.
        std::vector<uint32_t> expanded;
        for (uint32_t i = 1; i <= list->CountRows(); ++i) {
            const ListDataItem row = list->GetRow(i);
            if (ListRowType(row) == kListRowOperation && ListRowFlag(row))
                expanded.push_back(ListRowFirst(row));
        }

        // The running list is set aside, not destroyed, so that it goes through all the steps and
        // any drift can build up.
        auto live = std::move(list);
        OpenList();
        for (uint32_t op : expanded) {
            uint32_t row = 0;
            if (list->FindOperationRow(op, row))
                list->SetOperationExpanded(row, true);
        }
        const std::vector<std::string> fresh = Rows();
        ExtMontantSet freshAmounts;
        list->GetAmounts(freshAmounts);
        ASSERT_EQ(rows, fresh) << "step " << step;
        ASSERT_EQ(count, list->GetOperationCount()) << "step " << step;
        // Reads six doubles in a row starting at depense.prevu, as two groups of three, and so
        // relies on those fields lying next to each other in memory.
        for (int state = 0; state < 3; ++state) {
            const double* a = &amounts.depense.prevu;
            const double* b = &freshAmounts.depense.prevu;
            ASSERT_NEAR(a[state], b[state], 1e-6) << "step " << step;
            ASSERT_NEAR(a[state + 3], b[state + 3], 1e-6) << "step " << step;
        }
        ASSERT_NEAR(vat.ht, list->GetVATTotals().ht, 1e-6) << "step " << step;
        list = std::move(live);
        // Opening the fresh list took the account's list slot. It must point to the running list
        // again, after the fresh one is gone, or the next edits would not reach the list under
        // test.
        compte.SetModuleSlot(QLMCompteModuleSlot::kList, list.get());
    }
}

} // namespace

}  // namespace file_qlm_compte_list_rows_test
