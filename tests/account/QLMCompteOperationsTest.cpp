// Lock-date rules and the bookkeeping of operations and sub-operations.
#include "tests/account/QLMTwoAccountsFixture.h"

namespace {

class OperationsTest : public QLMTwoAccountsInOneGroup {};

TEST_F(OperationsTest, LockDateDecidesWhichAdditionsAreAllowed)
{
    const CPDate d = Day(15, 3, 2025);
    // A `pointe` other than 0 decides in place of `date`. Dated 16 March, an operation passes a
    // lock on the 15th, but cleared on the 10th it is refused and cleared on the 17th it is
    // allowed. A lock of 0 means no lock.
    struct Case {
        CPDate lock, date, pointe;
        bool allowed;
    } cases[] = {
        {0, Day(1, 1, 2020), 0, true},
        {d, d, 0, false},                           // on the lock date itself
        {d, Day(14, 3, 2025), 0, false},
        {d, Day(16, 3, 2025), 0, true},             // judged by its date when not cleared
        {d, Day(16, 3, 2025), Day(10, 3, 2025), false},
        {d, Day(16, 3, 2025), Day(17, 3, 2025), true},
    };
    for (const Case& c : cases) {
        courant.SetLockDate(c.lock);
        EXPECT_EQ(courant.CanAddOperation(MakeOp("x", -1, kOpEngage, c.date, c.pointe)), c.allowed)
            << "lock " << c.lock << " date " << c.date << " pointe " << c.pointe;
    }
}

TEST_F(OperationsTest, LockDateDecidesWhichChangesAreAllowed)
{
    const CPDate d = Day(15, 3, 2025);
    const Operation open = MakeOp("x", -1, kOpEngage, Day(16, 3, 2025));
    const Operation locked = MakeOp("x", -1, kOpPointe, Day(10, 3, 2025), Day(12, 3, 2025));
    // A change is judged on both states. Clearing the open operation on 10 March is refused for
    // what it would become, while a new amount on the locked one is refused for what it already
    // is. Values that a case does not use are 0.
    struct Case {
        const char* what;
        CPDate lock;
        // A reference, so `open` and `locked` must outlive the table.
        const Operation& old;
        int field; // 0 label, 1 montant, 2 date, 3 datePointe
        double montant;
        CPDate date;
        bool allowed;
    } cases[] = {
        {"no lock, locked amount", 0, locked, 1, -2, 0, true},
        {"uncleared after the lock, amount", d, open, 1, -2, 0, true},
        {"uncleared, cleared after the lock", d, open, 3, 0, Day(17, 3, 2025), true},
        {"uncleared, cleared before the lock", d, open, 3, 0, Day(10, 3, 2025), false},
        {"uncleared, moved onto the lock", d, open, 2, 0, d, false},
        {"locked, label", d, locked, 0, 0, 0, true},
        {"locked, amount", d, locked, 1, -2, 0, false},
    };
    for (const Case& c : cases) {
        courant.SetLockDate(c.lock);
        // Starts from the old operation and alters a single field, so the verdict can be put down
        // to that field.
        Operation changed = c.old;
        switch (c.field) {
        case 0: changed.SetText(Operation::libelle, std::string_view("y")); break;
        case 1: changed.Set(Operation::montant, c.montant); break;
        case 2: changed.Set(Operation::date, c.date); break;
        default: changed.Set(Operation::datePointe, c.date); break;
        }
        EXPECT_EQ(courant.CanChangeOperation(c.old, changed), c.allowed) << c.what;
    }
}

TEST_F(OperationsTest, RefusedAdditionStoresNothingAndSendsNothing)
{
    courant.SetLockDate(Day(15, 3, 2025));
    recorder.codes.clear();
    Operation op = MakeOp("Loyer", -500, kOpEngage, Day(15, 3, 2025));
    uint32_t position = 0;
    try {
        courant.AddOperation(op, position, false);
        // Reached only if no exception was thrown; FAIL also leaves the test at once.
        FAIL() << "added";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 1);
        // The message is compared as raw Mac Roman, where \216 is é and \210 is à. An octal escape
        // ends after three digits, so a letter that follows it is not absorbed.
        EXPECT_EQ(Text(e.GetMessage()),
                  "Impossible d'ajouter l'op\216ration Loyer \210 une date ant\216rieure \210 la date de verrouillage.");
    }
    EXPECT_EQ(courant.GetOperationCount(), 0);
    EXPECT_TRUE(Total(courant).IsZero());
    EXPECT_EQ(courant.GetMontants().depense, 0.0);
    // The refusal has to come before any bookkeeping: all eight totals are still 0 and no message
    // has gone out.
    EXPECT_EQ(AllTotals(courant), std::vector<double>(8, 0.0));
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_F(OperationsTest, LockedOperationKeepsItsAmountsButNotItsLabel)
{
    Operation op = MakeOp("Courses", -80, kOpPointe, Day(10, 3, 2025), Day(12, 3, 2025));
    // Sets a VAT value so that a later change to it can be refused.
    op.Set(Operation::tva, 1);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    courant.SetLockDate(Day(15, 3, 2025));
    recorder.codes.clear();

    // The label enters no total, so it may change even though the operation was cleared on 12
    // March, before the lock on the 15th.
    Operation relabelled = op;
    relabelled.SetText(Operation::libelle, std::string_view("Courses du mois"));
    courant.ChangeOperation(position, relabelled);
    Operation stored;
    courant.ReadOperation(position, stored);
    EXPECT_EQ(stored.TextView(Operation::libelle), "Courses du mois");

    struct Change {
        const char* what;
        // Lambdas without captures convert to plain function pointers, which keeps the table
        // simple.
        void (*apply)(Operation&);
    } refused[] = {
        {"montant", [](Operation& o) { o.Set(Operation::montant, -81.0); }},
        {"tva", [](Operation& o) { o.Set(Operation::tva, 2); }},
        {"date", [](Operation& o) { o.Set(Operation::date, CPMakeDate(20, 3, 2025)); }},
    };
    for (const Change& change : refused) {
        // Every attempt starts from the stored operation, so the refusals do not build on one
        // another.
        Operation changed = stored;
        change.apply(changed);
        recorder.codes.clear();
        try {
            courant.ChangeOperation(position, changed);
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // changes.
            ADD_FAILURE() << change.what << " changed";
        } catch (const CPException& e) {
            // The text names the operation by its new label, which shows that the earlier
            // relabelling was stored.
            EXPECT_EQ(Text(e.GetMessage()), "Impossible de modifier l'op\216ration Courses du mois car verrouill\216e.");
        }
        EXPECT_TRUE(recorder.codes.empty()) << change.what;
    }
    Operation kept;
    courant.ReadOperation(position, kept);
    EXPECT_EQ(kept.Get(Operation::montant), -80.0);
    EXPECT_EQ(kept.Get(Operation::tva), 1);
    EXPECT_EQ(kept.Get(Operation::date), Day(10, 3, 2025));
    // The cleared expense appears as -80 in the signed total and as a positive 80 twice, among all
    // expenses and among the cleared ones.
    EXPECT_EQ(AllTotals(courant), (std::vector<double>{0, 0, -80, 0, 80, 0, 80, 0}));
    EXPECT_EQ(Total(courant).pointe, -80.0);
    EXPECT_THROW(courant.DeleteOperation(position), CPException);
}

TEST_F(OperationsTest, DeferredCardExpensesAreOutstandingUntilReceiptsCoverThem)
{
    // The last argument makes the mode a deferred one; only such a mode feeds the outstanding
    // amount.
    const ResID card = AddMode(courant, 2, true);
    uint32_t position = 0;
    Operation expense = MakeOp("Restaurant", -50, kOpEngage, Day(3, 4, 2025));
    expense.Set(Operation::mode, card);
    courant.AddOperation(expense, position, false);
    EXPECT_EQ(Total(courant).engage, -50.0);
    EXPECT_EQ(courant.GetMontants().depense, 50.0);
    EXPECT_EQ(courant.GetEncours(), 50.0);

    // After the receipt of 20, 50 - 20 leaves 30. After a further 80 the sum would be -50, and the
    // outstanding amount is reported as 0, never below.
    for (auto [receipt, outstanding] : {std::pair{20.0, 30.0}, std::pair{80.0, 0.0}}) {
        Operation refund = MakeOp("Remboursement", receipt, kOpEngage, Day(4, 4, 2025));
        refund.Set(Operation::mode, card);
        courant.AddOperation(refund, position, false);
        EXPECT_EQ(courant.GetEncours(), outstanding);
    }
    // AddOperation overwrites `position` each time, so the place of the 80 receipt has to be saved
    // before the next additions.
    const uint32_t receipt80 = position;
    // A planned or an immediate-mode operation is not outstanding.
    Operation planned = MakeOp("Prévu", -40, kOpPrevu, Day(5, 4, 2025));
    planned.Set(Operation::mode, card);
    courant.AddOperation(planned, position, false);
    Operation immediate = MakeOp("Cash", -40, kOpEngage, Day(5, 4, 2025));
    immediate.Set(Operation::mode, AddMode(courant, 2, false));
    courant.AddOperation(immediate, position, false);
    EXPECT_EQ(courant.GetEncours(), 0.0);

    // Between walks, a delete keeps the outstanding amount current: back to 50 - 20.
    courant.DeleteOperation(receipt80);
    // Removing the receipt gives -50 + 80 = 30. This works only if the negative sum is kept behind
    // the reported 0; starting from 0 the result would be 80.
    EXPECT_EQ(courant.GetEncours(), 30.0);
}

TEST_F(OperationsTest, ChangingStateAndAmountMovesTheTotals)
{
    Operation op = MakeOp("Salaire", 100, kOpPointe, Day(1, 4, 2025), Day(2, 4, 2025));
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    Operation changed = op;
    // Status, amount and clearing date change together. The old 100 must leave the cleared totals
    // and the new 80 must enter the uncleared ones.
    changed.Set(Operation::status, kOpEngage);
    changed.Set(Operation::montant, 80.0);
    changed.Set(Operation::datePointe, CPDate(0));
    courant.ChangeOperation(position, changed);

    const MontantSet total = Total(courant);
    EXPECT_EQ(total.pointe, 0.0);
    EXPECT_EQ(total.engage, 80.0);
    EXPECT_EQ(courant.GetMontants().recette, 80.0);
    EXPECT_EQ(courant.GetMontantsPointes().recette, 0.0);
    EXPECT_EQ(recorder.codes.back(), kCpteOperationChanged);
}

TEST_F(OperationsTest, DeletingAnOperationDeletesItsSubOperationsFirstAndOnce)
{
    Operation op = MakeOp("Courses", -100, kOpEngage, Day(1, 4, 2025));
    op.Set(Operation::mode, AddMode(courant, 2, true)); // counts in the outstanding card amount too
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    const std::vector<double> before = AllTotals(courant);
    // The deferred expense counts three times: -100 in the signed uncleared total, 100 among the
    // expenses and 100 as outstanding.
    ASSERT_EQ(before, (std::vector<double>{0, -100, 0, 0, 100, 0, 0, 100}));
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    SousOperation a = MakeSousOp(op, -60, -10);
    SousOperation b = MakeSousOp(op, -40);
    recorder.codes.clear();
    courant.AddSousOperation(position, a, s1);
    courant.AddSousOperation(position, b, s2);
    // Sub-operations split the amount: no total moves.
    EXPECT_EQ(AllTotals(courant), before);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{9, 9}));
    Operation stored;
    courant.ReadOperation(position, stored);
    EXPECT_EQ(stored.Get(Operation::sousOpsNbr), 2);
    // The operation keeps running sums of its parts: -60 - 40 = -100 for the amount, and -10 for
    // the VAT, since the second part was made without any.
    EXPECT_EQ(stored.Get(Operation::montantSousOp), -100.0);
    EXPECT_EQ(stored.Get(Operation::montantTvaSousOp), -10.0);

    recorder.codes.clear();
    courant.DeleteOperation(position);
    // 'CPTE' 11 for each sub-operation, then 8 for the operation.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{11, 11, 8}));
    EXPECT_TRUE(Total(courant).IsZero());
    EXPECT_EQ(courant.GetOperationCount(), 0);

    recorder.codes.clear();
    // Deleting at a position that is already empty does nothing: no exception, no message and no
    // second change of the count.
    courant.DeleteOperation(position);
    EXPECT_TRUE(recorder.codes.empty());
    EXPECT_EQ(courant.GetOperationCount(), 0);
    Operation found;
    uint32_t foundAt = 0;
    // `stored` was read before the deletion, so its dataID is still at hand to show that a search
    // by ID finds nothing either.
    EXPECT_FALSE(courant.FindOperation(stored.Get(Operation::header).Get(CompteDataHeader::dataID), found, foundAt));
}

} // namespace
