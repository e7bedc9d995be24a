// The register's action base: what it keeps of the selection and how Undo
// gives the selection back after the rows have moved.
#include "account/list/QLMCompteListAction.h"
#include "tests/account/QLMCompteListFixture.h"

namespace file_qlm_compte_list_action_test {

namespace {

// Renames the operation of its first kept row "Z".
class RenameFirstAction : public QLMCompteListAction {
public:
    // With others false the base class keeps the selected rows; with true it keeps the ones that
    // are not selected.
    RenameFirstAction(QLMCompteList& list, bool others) : QLMCompteListAction(406, 3, 406, 2, list, others) {}

protected:
    // False means that nothing was done. The change goes through ChangeOperation with the row's
    // operation id, and Undo can then put the former label back.
    bool DoChanges() override
    {
        if (GetRecordedRows().GetCount() == 0)
            return false;
        ListDataItem row;
        GetRecordedRows().GetItem(1, row);
        Operation op = GetList().GetOperation(ListRowFirst(row));
        op.SetText(Operation::libelle, std::string_view("Z"));
        ChangeOperation(ListRowFirst(row), op, false);
        return true;
    }
};

class CompteListActionTest : public QLMCompteListTest {};

TEST_F(CompteListActionTest, KeepsTheSelectedLinesOrTheOthers)
{
    Add("A", -1, Day(1, 3, 2025));
    Add("B", -2, Day(2, 3, 2025));
    Add("C", -3, Day(3, 3, 2025));
    Add("D", -4, Day(4, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    view.selected = {2, 4};
    struct Case {
        bool others;
        std::vector<uint64_t> lines;
    } cases[] = {{false, {1, 3}}, {true, {0, 2}}};
    for (const Case& c : cases) {
        RenameFirstAction action(*list, c.others);
        std::vector<uint64_t> lines;
        for (uint32_t i = 1; i <= action.GetLines().GetCount(); ++i) {
            uint64_t line;
            action.GetLines().GetItem(i, line);
            lines.push_back(line);
            ListDataItem row;
            action.GetRecordedRows().GetItem(i, row);
            EXPECT_TRUE(ListDataItemsEqual(row, list->GetRow(uint32_t(line + 1))));
        }
        EXPECT_EQ(lines, c.lines) << c.others;
    }
}

TEST_F(CompteListActionTest, UndoSelectsTheKeptRowsWhereverTheyAreNow)
{
    Add("A", -1, Day(1, 3, 2025));
    Add("B", -2, Day(2, 3, 2025));
    Add("C", -3, Day(3, 3, 2025));
    OpenList();
    SortBy(kClassementLibelle, true);
    view.selected = {1, 3};
    auto action = std::make_unique<RenameFirstAction>(*list, false);
    // The list is sorted by label, so the renamed first row moves from the top to the bottom.
    ASSERT_TRUE(action->Do());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "C", "Z"}));
    // The selection is moved to B on purpose: rows 1 and 3 can then be selected after Undo only
    // because Undo selected A and C again.
    view.selected = {1};
    ASSERT_TRUE(action->Undo());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(view.selected, (std::vector<uint32_t>{1, 3}));
    ASSERT_TRUE(action->Redo());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "C", "Z"}));
}

} // namespace

}  // namespace file_qlm_compte_list_action_test
