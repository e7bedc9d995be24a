// The register's view actions: masking keeps the groups, Undo shows the
// operations again and selects them, and collapsing or expanding rows and
// groups is undone to the state before, never touching the account.
#include "account/list/QLMCompteListViewAction.h"
#include "core/CPAction.h"
#include "tests/account/QLMCompteListFixture.h"

namespace file_qlm_compte_list_view_action_test {

namespace {

class CompteListViewActionTest : public QLMCompteListTest {
protected:
    // Three committed operations and two cleared ones, grouped by status
    // (the cleared first).
    void AddGroupedBook()
    {
        // The cleared operations are added last but come first in the list, so the expected order
        // proves the sort and not the order of entry.
        Add("Loyer janvier", -500, Day(1, 3, 2025));
        Add("Courses", -40, Day(2, 3, 2025));
        Add("Salaire", 2000, Day(3, 3, 2025));
        Add("EDF", -60, Day(4, 3, 2025), kOpPointe);
        Add("Eau", -20, Day(5, 3, 2025), kOpPointe);
        OpenList();
        // Grouped by status, then by label inside each group. This makes seven rows, two headers
        // and five operations, with the header "Pointé" as row 1, the one that tests select with
        // {1}. In the expected rows "G:" marks an open group and "g:" a collapsed one.
        SortBy(kClassementStatus, true, kClassementLibelle, true, true);
        ASSERT_EQ(Rows(), (std::vector<std::string>{"G:Pointé", "EDF", "Eau", "G:Engagé", "Courses", "Loyer janvier",
                                                    "Salaire"}));
    }
    // Rows count from 1, so the 0 returned after the recorded failure is no row. The text must
    // include the prefix for a group, as in "G:Pointé".
    uint32_t RowOf(const std::string& text)
    {
        const std::vector<std::string> rows = Rows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == text)
                return uint32_t(i + 1);
        ADD_FAILURE() << text;
        return 0;
    }
    // One command serves for both directions: it gives the Undo text while the last action can be
    // undone, then the Redo text. It is empty when the command is disabled or no action is kept.
    std::string UndoText()
    {
        bool enabled = false, marked = false;
        handler.GetCommandStatus(kCPUndoCommand, enabled, marked);
        if (!enabled || !handler.GetLastAction())
            return "";
        Str255 text;
        return Text(handler.CanUndo() ? handler.GetLastAction()->GetUndoText(text)
                                      : handler.GetLastAction()->GetRedoText(text));
    }
    template <class A>
    bool Post()
    {
        // The selection must be set in view before this is called. The action goes to the test's
        // own handler, the one that UndoText reads, and not to the list's.
        std::unique_ptr<CPAction> action = std::make_unique<A>(*list);
        return handler.PostAction(action);
    }

    CPActionHandler handler{nullptr};
};

TEST_F(CompteListViewActionTest, MaskingKeepsTheGroupsAndUndoShowsAndSelectsTheOperationsAgain)
{
    AddGroupedBook();
    QLMCpteRecorder recorder;
    compte.AddListener(&recorder);
    // Rows 6 and 2, deliberately out of order: after Undo the selection is expected in ascending
    // order.
    view.selected = {RowOf("Loyer janvier"), RowOf("EDF")};
    ASSERT_TRUE(Post<QLMCompteListMasquerSelectionAction>());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Pointé", "Eau", "G:Engagé", "Courses", "Salaire"}));
    EXPECT_EQ(UndoText(), "Annuler Masquer la s\x8Election");

    // Another row is selected before Undo, so that the selection checked below can come only from
    // Undo itself.
    view.selected = {1};
    ASSERT_TRUE(handler.UndoLastAction());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Pointé", "EDF", "Eau", "G:Engagé", "Courses", "Loyer janvier",
                                                "Salaire"}));
    EXPECT_EQ(view.selected, (std::vector<uint32_t>{RowOf("EDF"), RowOf("Loyer janvier")}));
    EXPECT_EQ(UndoText(), "Refaire Masquer la s\x8Election");

    ASSERT_TRUE(handler.RedoLastAction());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Pointé", "Eau", "G:Engagé", "Courses", "Salaire"}));
    EXPECT_TRUE(recorder.codes.empty()); // the account heard nothing
    // The recorder is local to the test while the account outlives it, so it must be removed
    // before it goes out of scope.
    compte.RemoveListener(&recorder);
}

TEST_F(CompteListViewActionTest, MaskingTheOthersHidesTheLinesNotSelectedAndNothingWhenAllAre)
{
    AddGroupedBook();
    view.selected = {RowOf("Salaire")};
    ASSERT_TRUE(Post<QLMCompteListMasquerOthersAction>());
    // The group "Pointé" has no line left to show, so its header goes as well.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"G:Engagé", "Salaire"}));
    ASSERT_TRUE(handler.UndoLastAction());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"EDF", "Eau", "Courses", "Loyer janvier", "Salaire"}));

    // Every line selected: nothing to mask, and the former action is gone too.
    view.selected.clear();
    // The headers are selected along with the operations: the seven rows, numbered from 1.
    for (uint32_t i = 1; i <= list->CountRows(); ++i)
        view.selected.push_back(i);
    // An action that finds nothing to do is not kept, yet posting it still drops the former one,
    // so there is nothing left to undo.
    EXPECT_FALSE(Post<QLMCompteListMasquerOthersAction>());
    EXPECT_EQ(UndoText(), "");
    EXPECT_EQ(Labels().size(), 5u);
}

TEST_F(CompteListViewActionTest, ExpandingAndCollapsingSubOperationRowsIsUndone)
{
    const uint32_t split = Add("split", -100, Day(1, 3, 2025));
    // The two parts, -60 and -40, make up the whole -100, so expanding shows two rows and no
    // remainder.
    AddSous(split, -60);
    AddSous(split, -40);
    Add("plain", -5, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"split", "plain"}));
    view.selected = {1};
    // These actions are driven directly, without the handler, because two of them are held at
    // once. They are undone in reverse order: first the collapsing, then the expanding.
    QLMCompteListDeployerAction deployer(*list);
    ASSERT_TRUE(deployer.Do());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:-60", "S:-40", "plain"}));

    view.selected = {1};
    QLMCompteListContracterAction contracter(*list);
    ASSERT_TRUE(contracter.Do());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "plain"}));
    ASSERT_TRUE(contracter.Undo());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:-60", "S:-40", "plain"}));
    ASSERT_TRUE(deployer.Undo());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "plain"}));

    // Every operation at once.
    QLMCompteListDeployerAllAction all(*list);
    ASSERT_TRUE(all.Do());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "S:-60", "S:-40", "plain"}));
    ASSERT_TRUE(all.Undo());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"split", "plain"}));

    // A row that a rebuild has removed is passed over.
    list->HideOperation(split);
    // Redo finds none of the rows it had expanded, so it returns false and leaves the list as it
    // is.
    EXPECT_FALSE(deployer.Redo());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"plain"}));
}

TEST_F(CompteListViewActionTest, CollapsingAndExpandingGroups)
{
    AddGroupedBook();
    view.selected = {1};
    ASSERT_TRUE(Post<QLMCompteListCollapseGroupAction>());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "G:Engagé", "Courses", "Loyer janvier", "Salaire"}));
    // The group's header stays selected after collapsing, whereas undoing the expansion at the end
    // of this test leaves no selection.
    EXPECT_EQ(view.selected, (std::vector<uint32_t>{1}));

    // Already collapsed: nothing to do, nothing kept.
    view.selected = {1};
    EXPECT_FALSE(Post<QLMCompteListCollapseGroupAction>());
    EXPECT_EQ(UndoText(), "");

    view.selected = {1};
    ASSERT_TRUE(Post<QLMCompteListExpandGroupAction>());
    EXPECT_EQ(Rows()[0], "G:Pointé");
    EXPECT_EQ(Rows().size(), 7u);
    ASSERT_TRUE(handler.UndoLastAction());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "G:Engagé", "Courses", "Loyer janvier", "Salaire"}));
    EXPECT_TRUE(view.selected.empty());
}

TEST_F(CompteListViewActionTest, EveryGroupCollapsesOrExpandsAndUndoRestoresOnlyTheGroupsItChanged)
{
    AddGroupedBook();
    // Collapsed directly on the list, without an action, so that the groups start in different
    // states. Undo must then reopen "Engagé" alone and leave "Pointé" collapsed.
    list->CollapseGroup(RowOf("G:Pointé"), true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "G:Engagé", "Courses", "Loyer janvier", "Salaire"}));

    ASSERT_TRUE(Post<QLMCompteListCollapseAllGroupsAction>());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "g:Engagé"}));
    EXPECT_EQ(UndoText(), "Annuler Tout grouper");
    ASSERT_TRUE(handler.UndoLastAction());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "G:Engagé", "Courses", "Loyer janvier", "Salaire"}));
    ASSERT_TRUE(handler.RedoLastAction());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "g:Engagé"}));

    // Nothing left to collapse: not kept.
    EXPECT_FALSE(Post<QLMCompteListCollapseAllGroupsAction>());

    ASSERT_TRUE(Post<QLMCompteListExpandAllGroupsAction>());
    EXPECT_EQ(Rows().size(), 7u);
    EXPECT_EQ(UndoText(), "Annuler Tout d\x8Egrouper");
    ASSERT_TRUE(handler.UndoLastAction());
    // Both groups were collapsed before the expansion, so this time Undo collapses both.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"g:Pointé", "g:Engagé"}));
}

} // namespace

}  // namespace file_qlm_compte_list_view_action_test
