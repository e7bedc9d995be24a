// Undoable account edits: Undo and Redo over re-created records, splitting,
// VAT lines, the failure of a Do part-way and the menu texts.
#include "account/QLMCompteAction.h"
#include "tests/account/QLMTwoAccountsFixture.h"

#include <cmath>
#include <functional>

namespace {

// An action whose Do is a test's function.
class ScriptedAction : public QLMCompteAction {
public:
    // The default indexes pick the undo and redo texts in list 437;
    // UndoCommandFollowsTheAccountAction expects them as menu titles.
    ScriptedAction(QLMCompte& compte, std::function<bool(ScriptedAction&)> script, int16_t undoIndex = 18,
                   int16_t redoIndex = 19)
        : QLMCompteAction(437, undoIndex, 437, redoIndex, compte), fScript(std::move(script))
    {
    }

protected:
    // The script receives the action itself because changes made through it are recorded for Undo
    // and Redo, while a call on the account directly is not. Returning false or throwing makes Do
    // fail.
    bool DoChanges() override { return fScript(*this); }

private:
    std::function<bool(ScriptedAction&)> fScript;
};

// The tests share one pattern: prepare the account courant directly, run a ScriptedAction through
// Do, Undo and Redo, then read the account back. The fixture's group, presenter and recorder stand
// in for invoices, questions and broadcasts, and they keep their state between the cases of a loop
// unless a case resets them.
class ActionTest : public QLMTwoAccountsInOneGroup {
protected:
    // The live operations as (label, amount, sub-operation amounts).
    std::vector<std::string> Contents()
    {
        // Amounts are cut to whole numbers, so -100 with parts of -60 and -40 reads "Courses -100
        // [-60] [-40]". Tests that depend on cents read the records instead. The order is that of
        // the account's own walk, which makes the order of sub-operations part of what is
        // compared.
        std::vector<std::string> out;
        Operation op;
        uint32_t position = 0;
        for (bool more = courant.GetFirstOperation(op, position); more; more = courant.GetNextOperation(op, position)) {
            std::string line = std::string(op.TextView(Operation::libelle)) + " " +
                               std::to_string(int(op.Get(Operation::montant)));
            SousOperation s;
            uint32_t sp = 0;
            for (bool m = courant.GetFirstSousOperation(op, s, sp); m; m = courant.GetNextSousOperation(op, s, sp))
                line += " [" + std::to_string(int(s.Get(SousOperation::montant))) + "]";
            out.push_back(line);
        }
        return out;
    }

    uint32_t AddWithSubs(const char* label, double amount, std::vector<double> parts)
    {
        // Written straight to the account, so this preparation is no part of the action under test
        // and its Undo leaves it in place.
        Operation op = MakeOp(label, amount, kOpEngage, Day(1, 4, 2025));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        for (double part : parts) {
            SousOperation s = MakeSousOp(op, part);
            uint32_t sp = 0;
            courant.AddSousOperation(position, s, sp);
        }
        return position;
    }

    // The invoice 7, "F-12", at that balance, and a planned payment of it; its id, and the record committed.
    uint32_t InvoicePayment(double solde, bool soldee, double payment, Operation& committed)
    {
        // Replaces invoice 7 whole, so a balance or settled mark left by an earlier case is gone.
        group.factures[7] = {"F-12", solde, soldee};
        // The octal escapes are Mac Roman bytes, \217 being è; the expected questions and messages
        // below are written the same way.
        committed = MakeOp("R\217glement F-12", payment, kOpPrevu, Day(2, 4, 2025));
        committed.Set(Operation::facture, 7);
        uint32_t id = 0;
        courant.AddOperation(committed, id, false);
        // Changed in memory only: the account still holds the planned record. Passing this copy to
        // ChangeOperation is what turns the operation from planned to committed, the step that
        // concerns the invoice.
        committed.Set(Operation::status, kOpEngage);
        return id;
    }
};

TEST_F(ActionTest, DeletedOperationComesBackUnderANewIdWithItsSubOperations)
{
    const uint32_t position = AddWithSubs("Courses", -100, {-60, -40});
    ScriptedAction action(courant, [&](ScriptedAction& a) {
        Operation op;
        courant.ReadOperation(position, op);
        // The ids are gathered before the first deletion, so the walk does not run over records
        // that are being removed.
        std::vector<uint32_t> subs;
        SousOperation s;
        uint32_t sp = 0;
        for (bool m = courant.GetFirstSousOperation(op, s, sp); m; m = courant.GetNextSousOperation(op, s, sp))
            subs.push_back(sp);
        for (uint32_t sub : subs)
            a.DeleteSousOperation(position, sub, true);
        // Deleted after its sub-operations: Undo goes backwards, so the operation exists again
        // before they are attached to it.
        a.DeleteOperation(position);
        return true;
    });
    ASSERT_TRUE(action.Do());
    EXPECT_TRUE(Contents().empty());

    // Emptied so that the first and last codes are those of Undo, which has to enclose its changes
    // between the begin and end broadcasts.
    recorder.codes.clear();
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(recorder.codes.front(), kCpteBeginChanges);
    EXPECT_EQ(recorder.codes.back(), kCpteEndChanges);
    // Both sub-operations are attached to the re-created operation (Undo
    // walks the items from the last, so they come back in the other order).
    const auto restored = std::vector<std::string>{"Courses -100 [-40] [-60]"};
    EXPECT_EQ(Contents(), restored);
    QLMCompteActionItem item;
    // Items count from 1, so this is the last one recorded, the deletion of the operation. Undo
    // has put the re-created operation's id in it, which is how Redo finds what to delete.
    action.GetItem(action.CountItems(), item);
    EXPECT_NE(item.operationId, position);
    Operation back;
    courant.ReadOperation(item.operationId, back);
    EXPECT_EQ(back.Get(Operation::sousOpsNbr), 2);
    // The sub-operations divide the amount and are not added to it: the total is -100, not -200.
    EXPECT_EQ(Total(courant).engage, -100.0);

    // Redo deletes by the new ids, a second Undo re-creates once more.
    ASSERT_TRUE(action.Redo());
    EXPECT_TRUE(Contents().empty());
    EXPECT_EQ(courant.GetOperationCount(), 0);
    EXPECT_TRUE(Total(courant).IsZero());
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Contents(), restored);
}

TEST_F(ActionTest, AddedOperationIsUndoneAndRedoneWithItsSubOperations)
{
    ScriptedAction action(courant, [&](ScriptedAction& a) {
        Operation op = MakeOp("Facture", -90, kOpEngage, Day(2, 4, 2025));
        uint32_t id = 0;
        a.AddOperation(op, id);
        // Added through the action after their operation, so Undo removes them before it and Redo
        // makes them after it.
        for (double part : {-50.0, -40.0}) {
            SousOperation s = MakeSousOp(op, part);
            uint32_t sid = 0;
            a.AddSousOperation(id, s, sid, true);
        }
        return true;
    });
    ASSERT_TRUE(action.Do());
    const auto done = Contents();
    ASSERT_EQ(done, std::vector<std::string>{"Facture -90 [-50] [-40]"});
    ASSERT_TRUE(action.Undo());
    EXPECT_TRUE(Contents().empty());
    ASSERT_TRUE(action.Redo());
    // The same text as after Do shows two things: the sub-operations found the operation under its
    // new id, and Redo ran forwards, -50 before -40. The Undo that follows must delete by those
    // newer ids again.
    EXPECT_EQ(Contents(), done);
    ASSERT_TRUE(action.Undo());
    EXPECT_TRUE(Contents().empty());
}

// Two items concern one operation, an addition and a change. Redo creates the operation under a
// new id, and the change item must be aimed at that one: left on the first id, it would not turn
// the new "Brouillon" into "Final".
TEST_F(ActionTest, ChangeItemFollowsTheOperationItsActionRecreates)
{
    ScriptedAction action(courant, [&](ScriptedAction& a) {
        Operation op = MakeOp("Brouillon", -10, kOpEngage, Day(2, 4, 2025));
        uint32_t id = 0;
        a.AddOperation(op, id);
        op.SetText(Operation::libelle, std::string_view("Final"));
        a.ChangeOperation(id, op, false);
        return true;
    });
    ASSERT_TRUE(action.Do());
    ASSERT_TRUE(action.Undo());
    EXPECT_TRUE(Contents().empty());
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(Contents(), std::vector<std::string>{"Final -10"});
    // The deleted first record was not brought back.
    EXPECT_EQ(courant.GetOperationCount(), 1);
    ASSERT_TRUE(action.Undo());
    EXPECT_TRUE(Contents().empty());
    EXPECT_EQ(courant.GetOperationCount(), 0);
}

TEST_F(ActionTest, ActionFailingPartWayTakesBackWhatItApplied)
{
    // The lock date falls between the two operations: the one of 20 March is accepted and the one
    // of 1 March raises, so the failure comes after a change has been applied.
    courant.SetLockDate(Day(15, 3, 2025));
    ScriptedAction action(courant, [&](ScriptedAction& a) {
        Operation ok = MakeOp("Après", -10, kOpEngage, Day(20, 3, 2025));
        uint32_t id = 0;
        a.AddOperation(ok, id);
        Operation locked = MakeOp("Avant", -10, kOpEngage, Day(1, 3, 2025));
        a.AddOperation(locked, id);
        return true;
    });
    std::unique_ptr<CPAction> posted = std::make_unique<ScriptedAction>(courant, [&](ScriptedAction& a) {
        Operation locked = MakeOp("Avant", -10, kOpEngage, Day(1, 3, 2025));
        uint32_t id = 0;
        a.AddOperation(locked, id);
        return true;
    });
    // The exception still reaches the caller, but after the first operation was removed. The items
    // are emptied too, so there is nothing left for an Undo to apply twice.
    EXPECT_THROW(action.Do(), CPException);
    EXPECT_TRUE(Contents().empty());
    EXPECT_TRUE(Total(courant).IsZero());
    EXPECT_EQ(action.CountItems(), 0u);

    CPActionHandler handler(nullptr);
    // Posted through a handler, the same failure is not raised: PostAction returns false and the
    // message is shown. The count of 1 also proves that the direct Do above showed nothing.
    EXPECT_FALSE(handler.PostAction(posted));
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("Impossible d'ajouter l'op\216ration Avant"), std::string::npos);
}

// The part is given without a sign and takes that of the operation: 30 out of -100 leaves -30 and
// -70. The VAT is shared in proportion, 20 × 30 / 100 = 6, and the rest receives the remaining 14.
TEST_F(ActionTest, SplitKeepsADownPaymentAndMakesTheBalance)
{
    Operation op = MakeOp("Travaux", -100.0, kOpEngage, Day(1, 4, 2025));
    op.Set(Operation::montantTva, -20.0);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);
    uint32_t newId = 0;
    ScriptedAction action(courant, [&](ScriptedAction& a) {
        return a.SplitOperation(position, 0, nullptr, 0, 0, 30.0, newId);
    });
    ASSERT_TRUE(action.Do());
    Operation source;
    Operation rest;
    // The part paid keeps the original id; the balance is the new operation. Code that holds the
    // old id therefore goes on pointing at the down payment.
    courant.ReadOperation(position, source);
    courant.ReadOperation(newId, rest);
    EXPECT_DOUBLE_EQ(source.Get(Operation::montant), -30.0);
    EXPECT_DOUBLE_EQ(source.Get(Operation::montantTva), -6.0);
    EXPECT_EQ(source.TextView(Operation::libelle), "Travaux (acompte)");
    EXPECT_DOUBLE_EQ(rest.Get(Operation::montant), -70.0);
    EXPECT_DOUBLE_EQ(rest.Get(Operation::montantTva), -14.0);
    EXPECT_EQ(rest.TextView(Operation::libelle), "Travaux (solde)");
    // Splitting must not move the account's total, since the two sides add up to the operation.
    EXPECT_DOUBLE_EQ(Total(courant).engage, -100.0);

    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Contents(), std::vector<std::string>{"Travaux -100"});

    // A fictive operation is not split: SplitOperation returns false, the script passes it on and
    // Do fails without raising.
    Operation fictive = MakeOp("Fictive", -10, kOpEngage, Day(1, 4, 2025));
    fictive.Set(Operation::fictive, 1);
    courant.AddOperation(fictive, position, false);
    ScriptedAction refused(courant, [&](ScriptedAction& a) {
        return a.SplitOperation(position, 0, nullptr, 0, 0, 3.0, newId);
    });
    EXPECT_FALSE(refused.Do());
}

TEST_F(ActionTest, SplitDividesTheSubOperationAcrossThePart)
{
    // The part of 40 is filled from the first sub-operation on. The 20 goes in whole, which leaves
    // 20 to find; the 50 is cut into 20 for the part paid and 30 for the balance; the last 30 goes
    // whole to the balance.
    const uint32_t position = AddWithSubs("Achats", -100, {-20, -50, -30});
    uint32_t newId = 0;
    ScriptedAction action(courant, [&](ScriptedAction& a) {
        return a.SplitOperation(position, 0, nullptr, 0, 0, 40.0, newId);
    });
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(Contents(), (std::vector<std::string>{"Achats (acompte) -40 [-20] [-20]", "Achats (solde) -60 [-30] [-30]"}));
    ASSERT_TRUE(action.Undo());
    // Undo gives back the -50 in one piece and in its old place between the other two.
    EXPECT_EQ(Contents(), std::vector<std::string>{"Achats -100 [-20] [-50] [-30]"});
}

// A part paid out of an operation of an invoice: each side, its VAT and the sub-operations divided are to the
// group's decimals, and together they make the operation. The amounts are invoices' totals of lines of 2 to 4
// decimals booked to the cent, whose differences of doubles leave a hair (0,30 - 0,10 is 0,19999999999999998).
TEST_F(ActionTest, SplitKeepsEachSideAndItsVatToTheDecimals)
{
    struct Sub {
        double montant, tva;
    };
    // The part has no sign, while the expected sides carry the operation's. In the first case the
    // VAT kept is 0.05 × 0.10 / 0.30 = 0.0167, rounded to 0.02, and the rest gets 0.05 - 0.02 =
    // 0.03 rather than a rounding of its own. With sub-operations the VAT follows them: 100 out of
    // 309.96 takes 16.16 × 100 / 309.96 = 5.21, not a share of the whole 25.16, and the rest holds
    // 10.95 + 9.00 = 19.95.
    struct Case {
        int16_t decimals;
        double montant, tva;
        std::vector<Sub> subs;
        double part;
        double kept, keptTva, rest, restTva;
        std::vector<Sub> keptSubs, restSubs;
    } cases[] = {
        {2, 0.30, 0.05, {}, 0.10, 0.10, 0.02, 0.20, 0.03, {}, {}},
        // 634,23 at 20 %: 761,08 of which 126,85 of VAT, 500 paid.
        {2, 761.08, 126.85, {}, 500, 500, 83.34, 261.08, 43.51, {}, {}},
        {2, 4.35, 0.72, {}, 0.35, 0.35, 0.06, 4.00, 0.66, {}, {}},
        // A refund of 7 x 1,1234 + 3 x 2,005, 13,88.
        {2, -13.88, -1.41, {}, 5, -5, -0.51, -8.88, -0.90, {}, {}},
        {2, -1.15, -0.19, {}, 0.35, -0.35, -0.06, -0.80, -0.13, {}, {}},
        // 309,96 at 5,5 % (16,16 of VAT) and the delivery of 54,00 at 20 % (9,00): the first one cut at 100.
        {2, 363.96, 25.16, {{309.96, 16.16}, {54.0, 9.0}}, 100, 100, 5.21, 263.96, 19.95, {{100, 5.21}},
         {{209.96, 10.95}, {54.0, 9.0}}},
        {2, 0.30, 0.05, {{0.10, 0.02}, {0.20, 0.03}}, 0.07, 0.07, 0.01, 0.23, 0.04, {{0.07, 0.01}},
         {{0.03, 0.01}, {0.20, 0.03}}},
        // A group of 3 decimals keeps 3.
        {3, 25.186, 4.197, {}, 10.005, 10.005, 1.667, 15.181, 2.530, {}, {}},
    };
    for (const Case& c : cases) {
        // Set before the operation is made, because the split rounds to the group's decimals at
        // the time it runs.
        group.decimals = c.decimals;
        // The expected values go through the group's own rounding so that EXPECT_EQ can demand the
        // very same double. EXPECT_DOUBLE_EQ would not do: it accepts a distance of four units in
        // the last place, and 0.19999999999999998 is one away from 0.2.
        const auto exact = [&c](double v) { return CPRoundToDecimals(c.decimals, v); };
        Operation op = MakeOp("Facture F-12", c.montant, kOpPrevu, Day(2, 4, 2025));
        op.Set(Operation::montantTva, c.tva);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        for (const Sub& sub : c.subs) {
            SousOperation s = MakeSousOp(op, sub.montant, sub.tva);
            uint32_t sp = 0;
            courant.AddSousOperation(position, s, sp);
        }
        uint32_t restId = 0;
        ScriptedAction action(courant, [&](ScriptedAction& a) {
            return a.SplitOperation(position, 0, nullptr, 0, 0, c.part, restId);
        });
        ASSERT_TRUE(action.Do()) << c.montant;
        const auto side = [&](uint32_t id, double montant, double tva, const std::vector<Sub>& subs,
                              const char* name) {
            Operation read;
            courant.ReadOperation(id, read);
            EXPECT_EQ(read.Get(Operation::montant), montant) << c.montant << " " << name;
            EXPECT_EQ(read.Get(Operation::montantTva), tva) << c.montant << " " << name;
            std::vector<std::pair<double, double>> found, wanted;
            SousOperation s;
            uint32_t sp = 0;
            for (bool m = courant.GetFirstSousOperation(read, s, sp); m; m = courant.GetNextSousOperation(read, s, sp))
                found.emplace_back(s.Get(SousOperation::montant), s.Get(SousOperation::montantTva));
            for (const Sub& sub : subs)
                wanted.emplace_back(exact(sub.montant), exact(sub.tva));
            EXPECT_EQ(found, wanted) << c.montant << " " << name;
        };
        side(position, exact(c.kept), exact(c.keptTva), c.keptSubs, "kept");
        side(restId, exact(c.rest), exact(c.restTva), c.restSubs, "rest");
        // Both sides are removed directly from the account, not by Undo, so the next case starts
        // without them.
        courant.DeleteOperation(restId);
        courant.DeleteOperation(position);
    }
}

// An invoice's operation at 5,5 % with a delivery at 20 % in a sub-operation: the part paid that holds only the
// delivery's sub-operation shows its rate, 20 %, not the whole's; a side whose sub-operations carry both shows none;
// a side with a part of its own keeps its rate, which books that part.
TEST_F(ActionTest, SplitSidesShowTheRateOfTheirVat)
{
    const ResID reduced = AddTauxTVA(courant, "5,5 %", 5.5), normal = AddTauxTVA(courant, "20 %", 20.0);
    struct Sub {
        double montant, tva;
        ResID rate;
    };
    // A rate of 0 means none. In the first case the 40 paid comes out of the 54 delivery, so that
    // side shows 20 %, and the rest, 14 of delivery plus 309.96 of its own, keeps 5,5 %. In the
    // second the 309.96 is a sub-operation as well, so the rest mixes two rates and shows 0. In
    // the third both sub-operations carry the same rate, and so do both sides.
    struct Case {
        const char* what;
        double montant, tva;
        std::vector<Sub> subs;
        double part;
        ResID kept, rest;
    } cases[] = {
        {"309,96 of its own at 5,5 %, the delivery at 20 %", 363.96, 25.16, {{54.0, 9.0, normal}}, 40, normal, reduced},
        {"both in sub-operations", 363.96, 25.16, {{54.0, 9.0, normal}, {309.96, 16.16, reduced}}, 40, normal, 0},
        {"one rate", 363.96, 25.16, {{309.96, 16.16, reduced}, {54.0, 9.0, reduced}}, 100, reduced, reduced},
    };
    for (const Case& c : cases) {
        Operation op = MakeOp("Facture F-12", c.montant, kOpPrevu, Day(2, 4, 2025));
        op.Set(Operation::montantTva, c.tva);
        op.Set(Operation::tva, int16_t(reduced));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        for (const Sub& sub : c.subs) {
            SousOperation s = MakeSousOp(op, sub.montant, sub.tva);
            s.Set(SousOperation::tva, int16_t(sub.rate));
            uint32_t sp = 0;
            courant.AddSousOperation(position, s, sp);
        }
        uint32_t restId = 0;
        ScriptedAction action(courant, [&](ScriptedAction& a) {
            return a.SplitOperation(position, 0, nullptr, 0, 0, c.part, restId);
        });
        ASSERT_TRUE(action.Do()) << c.what;
        Operation kept, rest;
        courant.ReadOperation(position, kept);
        courant.ReadOperation(restId, rest);
        EXPECT_EQ(kept.Get(Operation::tva), c.kept) << c.what << ": the part paid";
        EXPECT_EQ(rest.Get(Operation::tva), c.rest) << c.what << ": the rest";
        // Undo takes the rest away and returns the original rate to the operation, so a single
        // record remains to be deleted.
        ASSERT_TRUE(action.Undo()) << c.what;
        courant.ReadOperation(position, kept);
        EXPECT_EQ(kept.Get(Operation::tva), reduced) << c.what << ": undone";
        courant.DeleteOperation(position);
    }
}

TEST_F(ActionTest, VatLinesRewriteTheSubOperations)
{
    const ResID a = AddTauxTVA(courant, "20 %", 20.0);
    const uint32_t position = AddWithSubs("Matériel", -300, {-100, -100, -100});
    QLMTVALines lines;
    // A line holds the rate, the amount before VAT and the VAT. The operation is a debit, so the
    // sub-operation gets the negated sum: 100 + 20 gives -120, of which -20 is VAT, and the rate's
    // name becomes its label.
    lines.AddItem({a, 100.0, 20.0});
    lines.AddItem({0, 50.0, 0.0});
    ScriptedAction action(courant, [&](ScriptedAction& act) {
        act.ApplyTVALines(position, lines);
        return true;
    });
    ASSERT_TRUE(action.Do());
    Operation op;
    courant.ReadOperation(position, op);
    std::vector<std::tuple<int16_t, double, double, std::string>> subs;
    SousOperation s;
    uint32_t sp = 0;
    for (bool m = courant.GetFirstSousOperation(op, s, sp); m; m = courant.GetNextSousOperation(op, s, sp))
        subs.emplace_back(s.Get(SousOperation::tva), s.Get(SousOperation::montant), s.Get(SousOperation::montantTva),
                          std::string(s.TextView(SousOperation::libelle)));
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0], std::make_tuple(a, -120.0, -20.0, std::string("20 %")));
    EXPECT_EQ(std::get<1>(subs[1]), -50.0);
    // Beyond the last line: rate 0 and no amount, kept.
    EXPECT_EQ(subs[2], std::make_tuple(int16_t(0), 0.0, 0.0, std::string()));

    // Four lines now face three sub-operations, so the action has to add one as well as rewrite
    // the others. Undo must remove just that one and come back to three.
    lines.AddItem({0, 10.0, 0.0});
    lines.AddItem({a, 10.0, 2.0});
    ScriptedAction more(courant, [&](ScriptedAction& act) {
        act.ApplyTVALines(position, lines);
        return true;
    });
    ASSERT_TRUE(more.Do());
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::sousOpsNbr), 4);
    ASSERT_TRUE(more.Undo());
    courant.ReadOperation(position, op);
    EXPECT_EQ(op.Get(Operation::sousOpsNbr), 3);
}

TEST_F(ActionTest, AmountChangeOfAGeneratedOperationOffersToFollowItsAutomaticOperation)
{
    OperationAuto automatic;
    InitOperationAuto(automatic);
    const ResID autoId = AddRecord(courant.OpAutos(), "Loyer", automatic);
    uint32_t first = 0;
    uint32_t second = 0;
    Operation op = MakeOp("Loyer", -500, kOpPrevu, Day(1, 5, 2025));
    // Both operations carry the id of the same automatic operation; this link is what lets a
    // change of the first reach the second.
    op.Set(Operation::automatique, autoId);
    courant.AddOperation(op, first, false);
    Operation later = op;
    later.Set(Operation::date, Day(1, 6, 2025));
    courant.AddOperation(later, second, false);

    // A difference of 0.00005 is below what counts as a change of amount and asks nothing. A cent
    // asks two questions, and the refused case shows that the second is asked even after a no.
    struct Case {
        double delta;
        bool answer;
        size_t questions;
    } cases[] = {{0.00005, true, 0}, {0.01, false, 2}, {0.01, true, 2}};
    for (const Case& c : cases) {
        presenter.asked.clear();
        presenter.answer = c.answer;
        Operation changed;
        courant.ReadOperation(first, changed);
        // The change starts from the record as the previous case left it, so the deltas add up,
        // and subtracting makes the debit larger.
        changed.Set(Operation::montant, changed.Get(Operation::montant) - c.delta);
        ScriptedAction action(courant, [&](ScriptedAction& a) {
            a.ChangeOperation(first, changed, true);
            return true;
        });
        ASSERT_TRUE(action.Do());
        ASSERT_EQ(presenter.asked.size(), c.questions) << c.delta;
        if (c.questions) {
            EXPECT_EQ(presenter.asked[0], "Modifier le montant de l'op\216ration automatique Loyer ?");
        }
    }
    // The last answer was yes: the automatic operation and the other generated one follow.
    courant.OpAutos().ReadRecord(autoId, automatic);
    // The two changes of a cent add up to 500,02; the hair of the first case does not show in the
    // text. The text has no minus sign, the direction being kept in debCred.
    EXPECT_EQ(automatic.TextView(OperationAuto::montant), "500,02");
    EXPECT_EQ(automatic.Get(OperationAuto::debCred), 0);
    courant.ReadOperation(second, later);
    courant.ReadOperation(first, op);
    EXPECT_EQ(later.Get(Operation::montant), op.Get(Operation::montant));
}

TEST_F(ActionTest, CommittingAPlannedPaymentOffersToSettleItsInvoice)
{
    // The balance is 100 in each case. A payment over by 0.00005 settles it at 0 instead of
    // leaving a tiny credit, 40 leaves 60 due, and a refusal leaves the balance and the mark as
    // they were while the operation is committed all the same.
    struct Case {
        double payment;
        bool answer;
        double solde;
        bool soldee;
    } cases[] = {{100.00005, true, 0.0, true}, {40.0, true, 60.0, false}, {100.0, false, 100.0, false}};
    for (const Case& c : cases) {
        Operation op;
        const uint32_t id = InvoicePayment(100.0, false, c.payment, op);
        presenter.asked.clear();
        presenter.answer = c.answer;
        ScriptedAction action(courant, [&](ScriptedAction& a) {
            a.ChangeOperation(id, op, true);
            return true;
        });
        ASSERT_TRUE(action.Do());
        EXPECT_EQ(presenter.asked, std::vector<std::string>{"Mettre \210 jour le solde de la facture F-12 ?"});
        EXPECT_NEAR(group.factures[7].solde, c.solde, 1e-9) << c.payment;
        EXPECT_EQ(group.factures[7].soldee, c.soldee) << c.payment;
    }
}

// An invoice paid in parts through its operation, as "Régler…" pays one: the operation split at each part and the
// part committed, the rest committed last. After each part the balance is kept to the group's decimals, and the last
// leaves it settled at 0: a difference of doubles leaves a hair that reads as a credit or as still due.
TEST_F(ActionTest, AnInvoicePaidInPartsThroughItsOperationKeepsItsBalanceToTheCent)
{
    // The balance is deliberately left as a raw sum, while the operation is booked rounded. In the
    // second case 13.8788 is booked at 13.88: paying 5 gives 8.8788, kept as 8.88, then 3 gives
    // 5.88, which is exactly the rest committed last. The case without parts commits the whole
    // operation at once.
    struct Case {
        int16_t decimals;
        double solde;                 // the balance as its lines made it
        std::vector<double> parts;    // each part paid before the rest
        std::vector<double> balances; // after each part
    } cases[] = {
        {2, 0.10 + 0.20, {0.10, 0.10}, {0.20, 0.10}},
        // 7 × 1,1234 + 3 × 2,005, kept to 4 decimals: booked at 13,88.
        {2, 7 * 1.1234 + 3 * 2.005, {5, 3}, {8.88, 5.88}},
        {2, 0.125 + 0.125 + 2 * 10.0025, {}, {}},
        {2, 3 * 33.3333 + 0.0149, {0.01, 33.33, 33.33}, {100.00, 66.67, 33.34}},
        // A credit note refunded in parts.
        {2, -(3 * 33.3333), {-33.33, -33.33}, {-66.67, -33.34}},
        // A group of 3 decimals keeps 3.
        {3, 2 * 12.3456 + 40 * 0.0125, {10.005, 0.001}, {15.186, 15.185}},
    };
    presenter.answer = true;
    for (const Case& c : cases) {
        group.decimals = c.decimals;
        group.factures[7] = {"F-12", c.solde, false};
        Operation op = MakeOp("Facture F-12", CPRoundToDecimals(c.decimals, c.solde), kOpPrevu, Day(2, 4, 2025));
        op.Set(Operation::facture, 7);
        uint32_t id = 0;
        courant.AddOperation(op, id, false);
        // Splits and commits in one action. A part of 0 skips the split, so the operation is
        // committed as it stands; that is how the last payment is made.
        const auto pay = [&](double part) {
            ScriptedAction action(courant, [&](ScriptedAction& a) {
                uint32_t rest = 0;
                if (part != 0 && !a.SplitOperation(id, 0, nullptr, 0, 0, part, rest))
                    return false;
                Operation paid;
                courant.ReadOperation(id, paid);
                paid.Set(Operation::status, kOpEngage);
                a.ChangeOperation(id, paid, true);
                // The next part is to be cut from the rest, not from the operation just committed,
                // so id moves on to it. After the final payment it becomes 0 and is not read
                // again.
                id = rest;
                return true;
            });
            return action.Do();
        };
        for (size_t i = 0; i < c.parts.size(); ++i) {
            ASSERT_TRUE(pay(c.parts[i])) << c.solde;
            // Compared exactly, without tolerance, because a hair left on the balance is what this
            // test is there to catch.
            EXPECT_EQ(group.factures[7].solde, c.balances[i]) << c.solde << " part " << i + 1;
            EXPECT_FALSE(group.factures[7].soldee) << c.solde << " part " << i + 1;
        }
        ASSERT_TRUE(pay(0)) << c.solde;
        EXPECT_EQ(group.factures[7].solde, 0.0) << c.solde;
        // Minus zero equals 0.0 and would pass the line above, so its sign is tested separately; a
        // credit note refunded to the end is where it could arise.
        EXPECT_FALSE(std::signbit(group.factures[7].solde)) << c.solde;
        EXPECT_TRUE(group.factures[7].soldee) << c.solde;
    }
}

// A planned payment of an invoice committed, then undone and redone: the invoice goes back to what it held, settled
// mark too, and forward to what the payment left, the question asked by the commit only. An invoice whose balance
// its editor changed since takes the payment back, and again, from the balance it holds.
TEST_F(ActionTest, UndoAndRedoOfACommittedPaymentTakeTheInvoicesBalanceBackAndAgain)
{
    struct Solde {
        double solde;
        bool soldee;
    };
    struct Case {
        const char* what;
        Solde held;
        double payment;
        bool answer;
        Solde paid;
        // While this is 0 nothing is edited, and Undo and Redo must return to held and paid.
        // Otherwise undone and redone apply: a balance edited to 317.96 goes back up by the 100
        // paid to 417.96, then down again to 317.96. Edited to -100, it is undone to 0, which is
        // marked settled.
        double edited = 0; // the balance an edit left after the commit, when not 0
        Solde undone = {}, redone = {};
    } cases[] = {
        {"part", {363.96, false}, 100, true, {263.96, false}},
        {"whole", {363.96, false}, 363.96, true, {0, true}},
        {"a hair over", {100, false}, 100.00005, true, {0, true}},
        {"a sum of doubles", {0.30, false}, 0.1 + 0.2, true, {0, true}},
        // A credit note is settled as its editor stores it, whatever it owes.
        {"credit note", {-100, true}, -40, true, {-60, false}},
        {"\"Non\"", {363.96, false}, 100, false, {363.96, false}},
        {"edited since", {363.96, false}, 100, true, {263.96, false}, 317.96, {417.96, false}, {317.96, false}},
        {"edited down to the payment", {363.96, false}, 100, true, {263.96, false}, -100, {0, true}, {-100, false}},
    };
    for (const Case& c : cases) {
        Operation op;
        const uint32_t id = InvoicePayment(c.held.solde, c.held.soldee, c.payment, op);
        presenter.asked.clear();
        presenter.answer = c.answer;
        ScriptedAction action(courant, [&](ScriptedAction& a) {
            a.ChangeOperation(id, op, true);
            return true;
        });
        // Checks the invoice and the operation together, since Undo and Redo must move the two in
        // step.
        const auto holds = [&](Solde wanted, uint8_t status, const char* when) {
            EXPECT_EQ(group.factures[7].solde, wanted.solde) << c.what << when;
            EXPECT_EQ(group.factures[7].soldee, wanted.soldee) << c.what << when;
            Operation read;
            courant.ReadOperation(id, read);
            EXPECT_EQ(read.Get(Operation::status), status) << c.what << when;
        };
        ASSERT_TRUE(action.Do()) << c.what;
        holds(c.paid, kOpEngage, " committed");
        const bool edited = c.edited != 0;
        // The edit touches the balance alone and leaves the settled mark as the commit set it.
        if (edited)
            group.factures[7].solde = c.edited;
        ASSERT_TRUE(action.Undo()) << c.what;
        // For the credit note this includes the mark: it was settled at -100, which could not be
        // worked out from the balance, so it has to be remembered. For "Non" the balance must stay
        // at 363.96, as the payment never reached the invoice.
        holds(edited ? c.undone : c.held, kOpPrevu, " undone");
        ASSERT_TRUE(action.Redo()) << c.what;
        holds(edited ? c.redone : c.paid, kOpEngage, " redone");
        // One question for the whole round: Do asks, while Undo and Redo repeat the answer without
        // asking.
        EXPECT_EQ(presenter.asked.size(), 1u) << c.what;
        courant.DeleteOperation(id);
    }
}

// A commit whose action fails afterwards, as a payment file that cannot be written fails a settlement: the invoice
// it paid goes back to its balance with the operation.
TEST_F(ActionTest, AFailedActionGivesTheInvoiceItPaidItsBalanceBack)
{
    Operation op;
    // Made once, before the loop. The second pass works only if the first one returned the
    // operation to planned and the invoice to its balance; otherwise its change would no longer be
    // a commit.
    const uint32_t id = InvoicePayment(363.96, false, 363.96, op);
    presenter.answer = true;
    for (const bool raises : {false, true}) {
        ScriptedAction action(courant, [&](ScriptedAction& a) {
            a.ChangeOperation(id, op, true);
            // Proves that the payment had reached the invoice before the action fails, without
            // which the checks after it would pass for nothing.
            EXPECT_TRUE(group.factures[7].soldee) << raises;
            if (raises)
                throw CPException(int16_t(-108));
            return false;
        });
        // A returned false and an exception are two ways out of Do, and both have to undo the
        // payment.
        if (raises)
            EXPECT_THROW(action.Do(), CPException);
        else
            EXPECT_FALSE(action.Do());
        EXPECT_EQ(group.factures[7].solde, 363.96) << raises;
        EXPECT_FALSE(group.factures[7].soldee) << raises;
        Operation read;
        courant.ReadOperation(id, read);
        EXPECT_EQ(read.Get(Operation::status), kOpPrevu) << raises;
    }
}

// Takes the place of the menu bar's texts while it lives and puts the previous ones back when
// destroyed. The command number is ignored, so title holds whichever text was set last.
class MenuTexts : public CPMenuCommandTexts {
public:
    MenuTexts() : fPrevious(CPSetMenuCommandTexts(this)) {}
    ~MenuTexts() override { CPSetMenuCommandTexts(fPrevious); }
    bool SetCommandText(CPCommandID, ConstStringPtr text) override
    {
        title = Text(text);
        return true;
    }
    bool GetCommandText(CPCommandID, StringPtr out) override
    {
        CPSetPString(out, title);
        return true;
    }
    // Declared before fPrevious, so it is already constructed when the initialiser of fPrevious
    // installs this object.
    std::string title;

private:
    CPMenuCommandTexts* fPrevious;
};

TEST_F(ActionTest, UndoCommandFollowsTheAccountAction)
{
    static_assert(kCPUndoCommand == 11);
    MenuTexts menus;
    // Declared after menus, so it is destroyed first and the texts are still installed while it
    // exists.
    CPActionHandler handler(nullptr);
    bool enabled = false;
    bool marked = false;
    std::unique_ptr<CPAction> action = std::make_unique<QLMCompteAction>(437, 18, 437, 19, courant);
    EXPECT_FALSE(handler.PostAction(action)); // the base does nothing
    std::unique_ptr<CPAction> add = std::make_unique<ScriptedAction>(courant, [&](ScriptedAction& a) {
        Operation op = MakeOp("Café", -2, kOpEngage, Day(2, 4, 2025));
        uint32_t id = 0;
        a.AddOperation(op, id);
        return true;
    });
    ASSERT_TRUE(handler.GetCommandStatus(kCPUndoCommand, enabled, marked));
    EXPECT_FALSE(enabled);
    // The refused action left nothing to undo, so the command is disabled and shows its plain
    // title.
    EXPECT_EQ(menus.title, "Annuler");
    ASSERT_TRUE(handler.PostAction(add));
    // Its undo text (list 437 item 18 here), then its redo text (item 19).
    for (auto [title, count] : {std::pair{" (acompte)", 1u}, std::pair{" (solde)", 0u}, std::pair{" (acompte)", 1u}}) {
        // The status is read before the command runs, so the title tells what the command would do
        // next. The one command alternates: it undoes the addition (1 operation to 0), redoes it
        // (0 to 1), then undoes it again.
        ASSERT_TRUE(handler.GetCommandStatus(kCPUndoCommand, enabled, marked));
        EXPECT_TRUE(enabled);
        EXPECT_EQ(menus.title, title);
        EXPECT_EQ(Contents().size(), count);
        ASSERT_TRUE(handler.DoCommand(kCPUndoCommand));
    }
}

} // namespace
