// The register's grouping, down-payment and instalment actions with scripted
// dialogs: the operations they make, what they refuse, and Undo and Redo.
#include "account/list/QLMCompteListAcompteAction.h"
#include "account/list/QLMCompteListGrouperAction.h"
#include "tests/account/QLMCompteListFixture.h"

namespace file_qlm_compte_list_group_actions_test {

namespace {

// Runs the grouping, down-payment and instalment actions directly on a register, calling Do, Undo
// and Redo on the same object instead of going through a handler. A test adds operations, opens
// and sorts the list, sets the selected rows, then builds the action. GroupDialogs and the
// fixture's presenter supply the answers and record what was proposed or shown. Results are read
// back from the account itself, by position, so the checks cover the stored operations as well as
// the displayed rows.
std::string Roman(const char* utf8) { return CPUTF8ToMacRomanBytes(utf8); }

// Stands in for the two dialogs. The proposals are copied before any answer is written, because
// the same reference parameters carry both; on a cancel they are recorded all the same and the
// parameters stay untouched.
class GroupDialogs : public QLMTestDialogs {
public:
    bool RunGrouperDialog(QLMCompte&, StringPtr libelle, CPDate& date, ResID& mode) override
    {
        ++runs;
        proposed = Text(libelle);
        proposedDate = date;
        proposedMode = mode;
        if (!grouper)
            return false;
        // An empty label accepts the proposed one, as a user would by confirming without typing.
        if (!label.empty())
            CPSetPString(libelle, label);
        return true;
    }
    bool RunEchelonnementDialog(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count) override
    {
        ++runs;
        proposedUnit = unit;
        proposedInterval = interval;
        if (!echelonner)
            return false;
        // Interval and unit are left as proposed, so the instalments follow the action's own
        // defaults. The date is overwritten even when first is still 0, so a test that splits an
        // operation must set it.
        date = first;
        count = instalments;
        return true;
    }

    bool grouper = true;
    std::string label;
    std::string proposed;
    CPDate proposedDate = 0;
    ResID proposedMode = -1;
    bool echelonner = true;
    CPDate first = 0;
    int16_t instalments = 3;
    uint8_t proposedUnit = 0;
    int16_t proposedInterval = 0;
    // Counts both dialogs; 0 after an action means it refused before asking anything.
    int runs = 0;
};

class GroupActionsTest : public QLMCompteListTest {
protected:
    struct Line {
        std::string libelle;
        double montant;
        CPDate datePointe;
        // Compares the amounts exactly, without tolerance, so an instalment has to equal the
        // literal 33.33 and not merely come close to it.
        bool operator==(const Line&) const = default;
        friend void PrintTo(const Line& l, std::ostream* os)
        {
            *os << l.libelle << " " << l.montant << " " << l.datePointe;
        }
    };
    // Every live operation, in position order.
    std::vector<Line> Lines()
    {
        std::vector<Line> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out.push_back({Text(op.Text(Operation::libelle)), op.Get(Operation::montant), op.Get(Operation::datePointe)});
        return out;
    }
    // Takes an operation's position and reads the operation first, since the walk through its
    // sub-operations starts from the record.
    std::vector<std::pair<std::string, double>> SousOps(uint32_t opId)
    {
        Operation op;
        compte.ReadOperation(opId, op);
        std::vector<std::pair<std::string, double>> out;
        SousOperation s;
        uint32_t sp = 0;
        for (bool more = compte.GetFirstSousOperation(op, s, sp); more; more = compte.GetNextSousOperation(op, s, sp))
            out.emplace_back(Text(s.Text(SousOperation::libelle)), s.Get(SousOperation::montant));
        return out;
    }
    // Checks that exactly one operation is live and returns its position. The search for a second
    // one works on copies, so the position returned is still that of the first. EXPECT is used
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    uint32_t OnlyOperation()
    {
        Operation op;
        uint32_t position = 0;
        EXPECT_TRUE(compte.GetFirstOperation(op, position));
        Operation next = op;
        uint32_t other = position;
        EXPECT_FALSE(compte.GetNextOperation(next, other));
        return position;
    }
    // Rows count from 1 in the list's current order and are not account positions, so sort before
    // selecting.
    void Select(std::initializer_list<uint32_t> rows) { view.selected = rows; }

    GroupDialogs dialogs;
};

TEST_F(GroupActionsTest, TwoOperationsBecomeTheSubOperationsOfANewOneAndComeBackOnUndo)
{
    Mode mode;
    InitMode(mode);
    const ResID card = QLMAddTestRecord(compte.Modes(), "Carte", mode);
    // Gives both operations the same mode and month, the values the group is then expected to take
    // over.
    auto carded = [&](Operation& op) {
        op.Set(Operation::mode, card);
        op.Set(Operation::mois, 3);
    };
    Add("Pain", -30, Day(1, 3, 2025), kOpEngage, carded);
    Add("Lait", -20, Day(2, 3, 2025), kOpEngage, carded);
    OpenList();
    SortBy(kClassementDate, true);
    const std::vector<Line> before = Lines();
    Select({1, 2});
    QLMCompteListGrouperAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(dialogs.proposed, Roman("Groupement d'opérations"));
    EXPECT_EQ(dialogs.proposedMode, card); // the mode both share
    // Both originals must have left the live operations, or this would find more than one.
    const uint32_t grouped = OnlyOperation();
    Operation op;
    compte.ReadOperation(grouped, op);
    // The sum of the two: -30 + -20.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), -50.0);
    EXPECT_EQ(op.Get(Operation::status), kOpEngage);
    EXPECT_EQ(op.Get(Operation::mois), 3);
    EXPECT_EQ(SousOps(grouped), (std::vector<std::pair<std::string, double>>{{"Pain", -30.0}, {"Lait", -20.0}}));
    // The new operation's row alone is selected.
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(grouped, row));
    EXPECT_EQ(view.selected, (std::vector<uint32_t>{row}));

    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Pain", "Lait"}));
    ASSERT_TRUE(action.Redo());
    // The position is looked up again, as the test doesn't assume that Redo puts the group back
    // where it was.
    const uint32_t again = OnlyOperation();
    EXPECT_EQ(SousOps(again), (std::vector<std::pair<std::string, double>>{{"Pain", -30.0}, {"Lait", -20.0}}));
}

TEST_F(GroupActionsTest, AnOperationWithSubOperationsReceivesTheOther)
{
    // Its two sub-operations, -10 and -20, make up the whole -30. Sorted by date it comes after
    // "Essence", so what makes it the receiver is having sub-operations, not being first in the
    // selection.
    const uint32_t split = Add("Courses", -30, Day(5, 3, 2025), kOpEngage);
    AddSous(split, -10);
    AddSous(split, -20);
    Add("Essence", -15, Day(1, 3, 2025), kOpEngage, [](Operation& op) { op.Set(Operation::montantTva, -2.5); });
    OpenList();
    SortBy(kClassementDate, true);
    dialogs.label = "Semaine";
    Select({1, 2});
    QLMCompteListGrouperAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(dialogs.proposed, "Courses");
    EXPECT_EQ(dialogs.proposedDate, Day(5, 3, 2025));
    // Same position as before: the existing operation was extended and no new one took its place.
    EXPECT_EQ(OnlyOperation(), split);
    Operation op;
    compte.ReadOperation(split, op);
    EXPECT_EQ(Text(op.Text(Operation::libelle)), "Semaine");
    // -30 + -15. The tax amount below is the -2.5 of "Essence", "Courses" having been given none.
    EXPECT_DOUBLE_EQ(op.Get(Operation::montant), -45.0);
    EXPECT_DOUBLE_EQ(op.Get(Operation::montantTva), -2.5);
    // "Essence" keeps its label as a sub-operation and goes last; the two made by AddSous have an
    // empty one.
    EXPECT_EQ(SousOps(split),
              (std::vector<std::pair<std::string, double>>{{"", -10.0}, {"", -20.0}, {"Essence", -15.0}}));
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(SousOps(split), (std::vector<std::pair<std::string, double>>{{"", -10.0}, {"", -20.0}}));
    EXPECT_EQ(Lines().size(), 2u);
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(SousOps(split).size(), 3u);
}

TEST_F(GroupActionsTest, ClearedAndUnclearedOperationsAreNotGrouped)
{
    Add("A", -1, Day(1, 3, 2025), kOpPointe);
    Add("B", -2, Day(2, 3, 2025), kOpEngage);
    OpenList();
    SortBy(kClassementDate, true);
    Select({1, 2});
    QLMCompteListGrouperAction action(*list);
    EXPECT_FALSE(action.Do());
    // The message holds a no-break space before the '!', which Roman converts along with the
    // accents.
    EXPECT_EQ(presenter.shown,
              (std::vector<std::string>{Roman("Impossible de grouper des opérations pointées avec d'autres non pointées\u00a0!")}));
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(GroupActionsTest, ADownPaymentKeepsItsSignAndBadAmountsAreRefused)
{
    const uint32_t id = Add("Meuble", -100, Day(1, 3, 2025), kOpEngage);
    Add("Clos", -5, Day(2, 3, 2025), kOpPointe);
    OpenList();
    SortBy(kClassementDate, true);
    Select({1});
    // Text that is no number and a zero amount each raise the alert; a valid "30" with the
    // question cancelled ends silently.
    struct Case {
        const char* typed;
        bool answer;
        const char* shown; // none: no alert
    } refused[] = {{"abc", true, "Montant incorrect !"}, {"0", true, "Montant incorrect !"}, {"30", false, nullptr}};
    for (const Case& c : refused) {
        presenter.shown.clear();
        presenter.typed = c.typed;
        presenter.answer = c.answer;
        QLMCompteListAcompteAction action(*list);
        EXPECT_FALSE(action.Do()) << c.typed;
        EXPECT_EQ(presenter.shown, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{}) << c.typed;
    }
    EXPECT_EQ(presenter.asked.front(), "Montant de l'acompte ?");

    presenter.shown.clear();
    // Row 2 is "Clos", the cleared operation.
    Select({2});
    {
        QLMCompteListAcompteAction cleared(*list);
        EXPECT_FALSE(cleared.Do());
    }
    EXPECT_EQ(presenter.shown,
              (std::vector<std::string>{Roman("Cette commande ne peut s'appliquer à ce type d'opération !")}));

    presenter.typed = "30";
    presenter.answer = true;
    Select({1});
    QLMCompteListAcompteAction action(*list);
    ASSERT_TRUE(action.Do());
    // The 30 is typed without a sign and takes that of the -100, leaving -70. In position order
    // the down payment stands where the original was, and the balance comes after "Clos", as an
    // added operation.
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Meuble (acompte)", -30.0, 0}, {"Clos", -5.0, 0}, {"Meuble (solde)", -70.0, 0}}));
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Meuble", -100.0, 0}, {"Clos", -5.0, 0}}));
    (void)id;
}

TEST_F(GroupActionsTest, ThreeMonthlyInstalmentsAndRedoComputesThemAgain)
{
    const CPDate own = Day(10, 3, 2025);
    Add("Achat", 100, Day(1, 3, 2025), kOpEngage, [&](Operation& op) { op.Set(Operation::datePointe, own); });
    OpenList();
    SortBy(kClassementDate, true);
    dialogs.first = Day(1, 4, 2025);
    Select({1});
    QLMCompteListEchelonnementAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(dialogs.proposedUnit, 5); // months
    EXPECT_EQ(dialogs.proposedInterval, 1);
    // 100 / 3 is rounded to 33.33 and the last part takes what remains: 100 - 2 × 33.33 = 33.34.
    // The first part keeps the operation's own date, the second gets the one from the dialog and
    // the third falls a month later.
    const std::vector<Line> split = {
        {"Achat (1/3)", 33.33, own}, {"Achat (2/3)", 33.33, Day(1, 4, 2025)}, {"Achat (3/3)", 33.34, Day(1, 5, 2025)}};
    EXPECT_EQ(Lines(), split);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Achat", 100.0, own}}));
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(Lines(), split);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Achat", 100.0, own}}));
    // Redo splits the operation as it is now, not as it was.
    Change(OnlyOperation(), [](Operation& op) { op.Set(Operation::montant, 90.0); });
    ASSERT_TRUE(action.Redo());
    // The amount was changed to 90 between Undo and Redo, hence three times 30.
    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {"Achat (1/3)", 30.0, own}, {"Achat (2/3)", 30.0, Day(1, 4, 2025)}, {"Achat (3/3)", 30.0, Day(1, 5, 2025)}}));
    ASSERT_TRUE(action.Undo());
    // Undo brings back 90 and not the 100 seen by Do, so Redo must also renew what Undo restores.
    EXPECT_EQ(Lines(), (std::vector<Line>{{"Achat", 90.0, own}}));

    // Cancelled, or fewer than one instalment: nothing.
    dialogs.echelonner = false;
    QLMCompteListEchelonnementAction cancelled(*list);
    EXPECT_FALSE(cancelled.Do());
    dialogs.echelonner = true;
    dialogs.instalments = 0;
    QLMCompteListEchelonnementAction none(*list);
    // The dialog was confirmed this time; the count of 0 alone makes Do fail.
    EXPECT_FALSE(none.Do());
    EXPECT_EQ(Lines().size(), 1u);
}

} // namespace

}  // namespace file_qlm_compte_list_group_actions_test
