// The sub-operation entry dialog: the rest of the operation that "Compl."
// proposes, and the predefined sub-operations, which take the operation's
// classifications only where they say so.
#include "editors/QLMRudavaRsOperationDialog.h"

#include "tests/editors/QLMEntryDialogFixture.h"

namespace file_qlm_sous_operation_dialog_test {

namespace {

using SousOperationDialog = QLMScripted<QLMRudavaRsOperationDialog>;

class QLMSousOperationDialogTest : public QLMEntryDialogTest {};

} // namespace

// The operation is 150 with lines of 60 and 40. A new line is offered 150 - 60 - 40 = 50; the
// second line, when edited, is offered 150 - 60 = 90, because its own 40 is about to be replaced.
TEST_F(QLMSousOperationDialogTest, TheRestOfTheOperationCountsTheLineBeingEdited)
{
    const uint32_t id = AddWith("Travaux", -150.0, Day(4, 2, 2026));
    Operation op;
    compte->ReadOperation(id, op);
    uint32_t first = 0, second = 0;
    SousOperation s = MakeSousOp(op, -60.0);
    compte->AddSousOperation(id, s, first);
    // op is a local copy, so it is read again after each addition to follow what the account now
    // holds.
    compte->ReadOperation(id, op);
    s = MakeSousOp(op, -40.0);
    compte->AddSousOperation(id, s, second);
    compte->ReadOperation(id, op);
    struct Case {
        bool isNew;
        double own;
        const char* rest;
    };
    for (const Case& c : {Case{true, -50.0, "50,00"}, Case{false, -40.0, "90,00"}}) {
        SousOperationDialog dialog(entryGroup, *compte);
        SousOperation line;
        // A new line exists only in memory, while the edited one has to be the stored second line,
        // whose 40 the dialog must leave out of the sum.
        if (c.isNew)
            line = MakeSousOp(op, c.own);
        else
            compte->ReadSousOperation(second, line);
        std::string shown;
        int32_t side = 0;
        // A 1 is typed first so that the text read afterwards can only come from item 12, not from
        // what the dialog opened with.
        dialog.steps = {[](SousOperationDialog& d) { return QLMType(d, 11, "1"); },
                        [](SousOperationDialog&) { return int16_t(12); },
                        [&](SousOperationDialog& d) {
                            shown = QLMItemText(d, 11);
                            side = QLMComboValue(d, 8);
                            return int16_t(1);
                        }};
        ASSERT_TRUE(dialog.Run(c.isNew, false, op, 0, line));
        EXPECT_EQ(shown, c.rest) << c.isNew;
        EXPECT_EQ(side, 1) << c.isNew; // the expense entry
        // The field shows the rest without a sign; the expense side turns it negative when the
        // line is stored.
        EXPECT_LT(line.Get(SousOperation::montant), 0.0) << c.isNew;
    }
}

TEST_F(QLMSousOperationDialogTest, APredefinedLineTakesTheOperationsValuesOnlyWhereItSaysSo)
{
    const ResID own = AddTiers("Fournisseur");
    const ResID opTiers = AddTiers("Client");
    struct Case {
        const char* what;
        bool useOperationTiers;
        uint8_t debCred;
        double operationAmount;
        ResID tiers;
        bool income;
    };
    // The template's amount is a plain 20 and the sign depends on debCred: 0 gives -20 here, while
    // 2 follows the operation, so an operation of 80 gives 20 and one of zero gives -20.
    const Case cases[] = {
        {"own third party", false, 0, -80.0, own, false},
        {"the operation's third party", true, 0, -80.0, opTiers, false},
        {"sign of an income", false, 2, 80.0, own, true},
        {"sign of a zero operation", false, 2, 0.0, own, false},
    };
    for (const Case& c : cases) {
        SousOpPredefinie pred;
        InitSousOpPredefinie(pred);
        pred.SetText(SousOpPredefinie::libelle, std::string_view("Ligne"));
        pred.SetText(SousOpPredefinie::montant, std::string_view("20"));
        pred.Set(SousOpPredefinie::debCred, c.debCred);
        pred.Set(SousOpPredefinie::askForMontant, uint8_t(0));
        // Set in every case, even where opTiers is on, to show that the operation's third party
        // then wins.
        pred.Set(SousOpPredefinie::tiers, int16_t(own));
        pred.Set(SousOpPredefinie::opTiers, uint8_t(c.useOperationTiers));
        Str255 name;
        CPSetPString(name, c.what);
        const ResID predId = compte->GetSsOpPredsSet()->NewUniqueId();
        // Run gets only the template's id, so the record has to be in the set before the dialog
        // starts.
        compte->GetSsOpPredsSet()->AddResource(predId, name, &pred, int32_t(sizeof(pred)));

        Operation op = MakeOp("Facture", c.operationAmount, kOpEngage, Day(4, 2, 2026));
        op.Set(Operation::tiers, int16_t(opTiers));
        SousOperationDialog dialog(entryGroup, *compte);
        SousOperation line;
        InitSousOperationFromOperation(line, op);
        dialog.steps = {[](SousOperationDialog&) { return int16_t(1); }};
        ASSERT_TRUE(dialog.Run(true, false, op, predId, line)) << c.what;
        EXPECT_EQ(line.Get(SousOperation::tiers), int16_t(c.tiers)) << c.what;
        EXPECT_DOUBLE_EQ(line.Get(SousOperation::montant), c.income ? 20.0 : -20.0) << c.what;
        EXPECT_EQ(line.TextView(SousOperation::libelle), "Ligne") << c.what;
    }
}

}  // namespace file_qlm_sous_operation_dialog_test
