// The operation entry dialog on an account file, its waits scripted: the
// amount and VAT as stored, formula errors, null and multiple-VAT
// operations, the states of cash accounts and cleared amounts, the layout
// made once, the month rules, the cheque numbers proposed and checked, and
// the predefined operations with their sub-operations.
#include "editors/QLMCompteOperationDialog.h"

#include "editors/QLMOperationDialogItems.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogPopUpItem.h"

#include <algorithm>
#include <cmath>

namespace file_qlm_compte_operation_dialog_test {

namespace {

using OperationDialog = QLMScripted<QLMCompteOperationDialog>;

// Drives the operation dialog with scripted steps and checks the operation it gives back, or what
// its items showed while it was open. A run record goes in, new from NewRun or loaded from a
// stored operation, and the steps answer hits until 1 confirms or 2 cancels. Locals captured by
// reference carry what a step saw to the checks made after Run. Multiple VAT goes through an
// editor double that accepts at once with fixed figures. Account settings and the presenter's
// lists outlast a dialog, so loops set or clear them before the next one.
class AcceptingTvaEditor : public QLMTVAMultipleEditor {
public:
    // The answer ignores the lines and amounts received: one line of 50 and 10, which add up to
    // the 60 typed by the multiple-VAT case, and a total of 10.
    bool Run(QLMCompte&, QLMTVALines& lines, double& tvaTotal, double&, double, double) override
    {
        lines.RemoveAllItems();
        lines.AddItem(QLMTVAMultipleItem{1, 50.0, 10.0});
        tvaTotal = 10.0;
        ++runs;
        return true;
    }
    int runs = 0;
};

// MultipleEntry uses the number of entries as an index, which works because entries count from 1
// and this one is the last. It asks the live combo, so another rate in the account does not break
// it.
class QLMCompteOperationDialogTest : public QLMEntryDialogTest {
protected:
    // The index of the VAT combo's entry "TVA multiples…".
    static int32_t MultipleEntry(CPDialog& d) { return static_cast<CPDialogComboItem*>(d.GetItem(21))->CountItems(); }
};

} // namespace

TEST_F(QLMCompteOperationDialogTest, AmountsAndVatAreStoredWithTheirSignAndFormulaErrorsKeepTheDialogOpen)
{
    struct Case {
        const char* what;
        std::function<void(OperationDialog&)> script;
        bool confirmed;
        double montant, montantTva;
        // Here 1 is a marker that stands for the fixture's rate and is replaced by rateId when
        // compared; any other value is compared as it is, such as the 0 expected after multiple
        // VAT.
        int16_t tva;
    };
    // One editor serves all the cases, so its count at the end shows that a single case opened it.
    AcceptingTvaEditor editor;
    std::string vatShown, selected, sousOpEnabled;
    bool sousOpWithRate = false;
    const Case cases[] = {
        {"100 without VAT",
         [&](OperationDialog& d) {
             // With this box ticked the 100 typed is taken without VAT: at 20 % the VAT is 20 and
             // the total 120, both stored negative. The hit on item 12 stands for moving on from
             // the amount, and the VAT text is read after it.
             d.steps = {[](OperationDialog& d) { return QLMPick(d, 26, 1); },
                        [](OperationDialog& d) { return QLMType(d, 16, "100"); },
                        [](OperationDialog&) { return int16_t(12); },
                        [&](OperationDialog& d) {
                            vatShown = QLMItemText(d, 24);
                            sousOpWithRate = QLMEnabled(d, 3);
                            return int16_t(1);
                        }};
         },
         true, -120.0, -20.0, 1},
        {"(1+ is refused",
         [&](OperationDialog& d) {
             // The parenthesis is never closed, so the OK that follows is refused. That the third
             // step runs at all shows that the dialog stayed open.
             d.steps = {[](OperationDialog& d) { return QLMType(d, 16, "(1+"); },
                        [](OperationDialog&) { return int16_t(1); },
                        [&](OperationDialog& d) {
                            int16_t start = 0, end = 0;
                            static_cast<CPDialogTextItem*>(d.GetItem(16))->GetSelection(start, end);
                            // A selection that is not empty shows that the faulty formula was
                            // selected for retyping.
                            selected = end > start ? "range" : "none";
                            return int16_t(2);
                        }};
         },
         false, 0, 0, 0},
        {"multiple VAT",
         [&](OperationDialog& d) {
             d.steps = {[](OperationDialog& d) { return QLMType(d, 16, "60"); },
                        [](OperationDialog& d) { return QLMPick(d, 21, MultipleEntry(d)); },
                        [&](OperationDialog& d) {
                            // Button 3 is off once the VAT is multiple, while the first case, with
                            // a plain rate, finds it enabled.
                            sousOpEnabled = QLMEnabled(d, 3) ? "enabled" : "disabled";
                            return int16_t(1);
                        }};
         },
         true, -60.0, -10.0, 0},
        {"null operation",
         [&](OperationDialog& d) {
             // The 75 is typed first so that there is an amount for the tick to bring to zero; the
             // rate itself remains on the operation.
             d.steps = {[](OperationDialog& d) { return QLMType(d, 16, "75"); },
                        [](OperationDialog& d) { return QLMPick(d, 18, 1); },
                        [](OperationDialog&) { return int16_t(1); }};
         },
         // Its VAT goes with its amount.
         true, 0.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        OperationDialog dialog(entryGroup, *compte, &editor);
        QLMOperationDialogRun run = NewRun();
        // Each case starts from the 20 % rate, without which neither the 20 of VAT nor the rate
        // kept by the null operation could be expected.
        run.operation.Set(Operation::tva, int16_t(rateId));
        run.wantsSousOperations = true;
        c.script(dialog);
        EXPECT_EQ(dialog.Run(run), c.confirmed) << c.what;
        // An exhausted script cancels too, which would look like the refusal expected here; this
        // check tells the two apart.
        EXPECT_FALSE(dialog.ranOut) << c.what;
        if (!c.confirmed)
            continue;
        EXPECT_DOUBLE_EQ(run.operation.Get(Operation::montant), c.montant) << c.what;
        EXPECT_DOUBLE_EQ(run.operation.Get(Operation::montantTva), c.montantTva) << c.what;
        EXPECT_EQ(run.operation.Get(Operation::tva), c.tva == 1 ? int16_t(rateId) : c.tva) << c.what;
    }
    EXPECT_EQ(vatShown, "20,00");
    EXPECT_EQ(selected, "range");
    EXPECT_EQ(sousOpEnabled, "disabled");
    EXPECT_TRUE(sousOpWithRate);
    EXPECT_EQ(editor.runs, 1);
    ASSERT_FALSE(presenter.shown.empty());
    // The text is searched for within the alert, so words around it do not matter. It has no
    // accents and needs no conversion by QLMMac.
    EXPECT_NE(presenter.shown.back().find("Erreur de formule"), std::string::npos) << presenter.shown.back();
}

TEST_F(QLMCompteOperationDialogTest, CashAccountsOpenClearedAndClearedAmountsStayReadOnlyUntilCommitted)
{
    // A new operation of a cash account: cleared on its own date, amount editable.
    compte->SetType(5);
    {
        OperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        bool editable = false;
        dialog.steps = {[&](OperationDialog& d) {
                            // Items 16 and 17 are the editable and the read-only form of the
                            // amount; one of them is shown at a time, so both are tested.
                            editable = QLMShown(d, 16) && !QLMShown(d, 17);
                            return QLMType(d, 16, "12");
                        },
                        [](OperationDialog&) { return int16_t(1); }};
        ASSERT_TRUE(dialog.Run(run));
        EXPECT_TRUE(editable);
        EXPECT_EQ(run.operation.Get(Operation::status), kOpPointe);
        // NewRun dates the operation 10 February 2026, and the cleared date has to be that day,
        // not the day the test runs.
        EXPECT_EQ(run.operation.Get(Operation::datePointe), run.operation.Get(Operation::date));
    }
    // An existing cleared operation of -50, in an ordinary account.
    compte->SetType(1);
    // The position AddWith returns serves as the operation's id, both for reading it back and for
    // the run.
    const uint32_t id = AddWith("Courses", -50.0, Day(3, 2, 2026), "", kOpPointe);
    OperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run;
    run.isNew = false;
    run.operationId = id;
    compte->ReadOperation(id, run.operation);
    std::vector<bool> readOnly;
    // Starts true so that a first step that never ran would fail the check instead of passing it.
    bool navigation = true;
    dialog.steps = {[&](OperationDialog& d) {
                        readOnly.push_back(!QLMShown(d, 16) && QLMShown(d, 17));
                        navigation = QLMEnabled(d, 4) || QLMEnabled(d, 5);
                        // Choosing entry 2 here takes the operation out of its cleared state: the
                        // next step finds the amount editable, and readOnly holds true, then
                        // false. The run is cancelled, so the stored operation is not at stake.
                        return QLMPick(d, 35, 2);
                    },
                    [&](OperationDialog& d) {
                        readOnly.push_back(!QLMShown(d, 16) && QLMShown(d, 17));
                        return int16_t(2);
                    }};
    EXPECT_FALSE(dialog.Run(run));
    EXPECT_EQ(readOnly, (std::vector<bool>{true, false}));
    EXPECT_FALSE(navigation);
}

TEST_F(QLMCompteOperationDialogTest, ThePieceColumnAndTheVatRowGoOncePerDialog)
{
    // Both settings are switched off before the dialog is made, so that it has a column and a row
    // to take out.
    compte->SetCompteTVA(false);
    compte->SetCompteNoPiece(false);
    OperationDialog dialog(entryGroup, *compte);
    int16_t width0 = 0, height0 = 0;
    // Measured before the first Run, while the layout is still whole; the later heights are
    // compared with it.
    dialog.GetSize(width0, height0);
    std::vector<Rect> labels, modes;
    std::vector<int16_t> heights;
    // The same dialog object runs twice. If the layout were reduced on each run, the second height
    // would be smaller and the mode row higher than in the first.
    for (int run = 0; run < 2; ++run) {
        QLMOperationDialogRun r = NewRun();
        // The first run used up its step, so the queue is filled again for the second.
        dialog.steps = {[&](OperationDialog& d) {
            Rect label, mode;
            d.GetItemRect(9, label);
            d.GetItemRect(28, mode);
            labels.push_back(label);
            modes.push_back(mode);
            int16_t w = 0, h = 0;
            d.GetSize(w, h);
            heights.push_back(h);
            return int16_t(2);
        }};
        dialog.Run(r);
    }
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].left, labels[1].left);
    EXPECT_EQ(labels[0].right, labels[1].right);
    EXPECT_EQ(modes[0].top, modes[1].top);
    EXPECT_EQ(heights[0], heights[1]);
    // Equal heights alone would also be found if nothing had been removed; being below the
    // original height shows that the row did go.
    EXPECT_LT(heights[0], height0);
    EXPECT_FALSE(QLMShown(dialog, 7));
    EXPECT_FALSE(QLMShown(dialog, 21));
}

TEST_F(QLMCompteOperationDialogTest, TheMonthFollowsTheDateByTheAccountsRuleUntilOneIsPicked)
{
    struct Case {
        int16_t rule;
        const char* date;
        int32_t month;
    };
    // Rule -1 gives the month after the date's, so December wraps to 1; rule -3 gives the month
    // before, so January wraps to 12; rule -2 keeps the date's own month, 5 for 10 May.
    for (const Case& c : {Case{-1, "15/12/2025", 1}, Case{-3, "10/01/2026", 12}, Case{-2, "10/05/2026", 5}}) {
        SetDefaults(0, kOpEngage, chequeMode, c.rule);
        OperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        int32_t shown = 0;
        // The typed date is followed by a hit on item 16, as if the user had moved to the amount,
        // and the month is read after that.
        dialog.steps = {[&](OperationDialog& d) { return QLMType(d, 12, c.date); },
                        [](OperationDialog&) { return int16_t(16); },
                        [&](OperationDialog& d) {
                            shown = QLMComboValue(d, 41);
                            return int16_t(2);
                        }};
        dialog.Run(run);
        EXPECT_EQ(shown, c.month) << c.date;
    }
    // Picked by hand, the month no longer follows the date.
    SetDefaults(0, kOpEngage, chequeMode, -1);
    OperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    // The month is picked before the date is typed. Under rule -1 the date 15/12/2025 would turn
    // it into 1, so a stored 5 shows that the choice held.
    dialog.steps = {[](OperationDialog& d) { return QLMPick(d, 41, 5); },
                    [](OperationDialog& d) { return QLMType(d, 12, "15/12/2025"); },
                    [](OperationDialog& d) { return QLMType(d, 16, "10"); },
                    [](OperationDialog&) { return int16_t(1); }};
    ASSERT_TRUE(dialog.Run(run));
    EXPECT_EQ(run.operation.Get(Operation::mois), 5);
}

TEST_F(QLMCompteOperationDialogTest, ChequeNumbersAreProposedPastThoseCarriedAndCheckedFromTwoDigits)
{
    std::string proposed;
    // Each call opens a new dialog, because the proposal is worked out from what the account holds
    // at that moment. It is cancelled, so asking for a number does not use it up.
    auto propose = [&] {
        OperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        dialog.steps = {[&](OperationDialog& d) {
            proposed = QLMItemText(d, 31);
            return int16_t(2);
        }};
        dialog.Run(run);
    };
    propose();
    EXPECT_EQ(proposed, "0001000");
    AddWith("Ancien", -5.0, Day(1, 2, 2026), "0001000");
    // The book starts at 1000 and an operation now carries that number, so the proposal moves on
    // to the next one, 1001.
    propose();
    EXPECT_EQ(proposed, "0001001");

    // A number another operation carries: asked on OK from two digits, never for one.
    AddWith("Deux", -5.0, Day(1, 2, 2026), "12");
    AddWith("Un", -5.0, Day(1, 2, 2026), "5");
    struct Case {
        const char* number;
        bool asked;
    };
    for (const Case& c : {Case{"12", true}, Case{"5", false}}) {
        presenter.asked.clear();
        // The presenter answers no to the question, so a number that is questioned does not get
        // through.
        presenter.answer = false;
        OperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        // For 12 the OK is asked about and refused, and the fourth step cancels. For 5 the third
        // step already confirms and the fourth is left unused.
        dialog.steps = {[](OperationDialog& d) { return QLMType(d, 16, "30"); },
                        [&](OperationDialog& d) { return QLMType(d, 31, c.number); },
                        [](OperationDialog&) { return int16_t(1); },
                        [](OperationDialog&) { return int16_t(2); }};
        const bool confirmed = dialog.Run(run);
        // The whole list is searched, so the check does not depend on other questions or their
        // order.
        const bool asked = std::find(presenter.asked.begin(), presenter.asked.end(),
                                     QLMMac("Attention, ce numéro de chèque est déjà utilisé, voulez-vous continuer ?")) != presenter.asked.end();
        EXPECT_EQ(asked, c.asked) << c.number;
        EXPECT_EQ(confirmed, !c.asked) << c.number;
    }
}

TEST_F(QLMCompteOperationDialogTest, APredefinedOperationWithSplitsClosesTowardsThemAndACancelledAmountChangesNothing)
{
    SousOpPredefinie split;
    InitSousOpPredefinie(split);
    split.SetText(SousOpPredefinie::libelle, std::string_view("Part"));
    Str255 name;
    CPSetPString(name, "Part");
    const ResID splitId = compte->GetSsOpPredsSet()->NewUniqueId();
    compte->GetSsOpPredsSet()->AddResource(splitId, name, &split, int32_t(sizeof(split)));
    auto addPredefined = [&](const char* title, bool askAmount) {
        OpPredefinie pred;
        InitOpPredefinie(pred);
        pred.SetText(OpPredefinie::libelle, std::string_view(title));
        pred.SetText(OpPredefinie::montant, std::string_view("800"));
        // A value other than zero asks for a list of sub-operations, but it is not the id in the
        // end: the record is read back below to learn which list it was given.
        pred.Set(OpPredefinie::sousOpsID, int16_t(1));
        pred.Set(OpPredefinie::askForMontant, uint8_t(askAmount));
        pred.Set(OpPredefinie::debCred, uint8_t(0));
        Str255 predName;
        CPSetPString(predName, title);
        const ResID id = compte->GetOpPredsSet()->NewUniqueId();
        compte->GetOpPredsSet()->AddResource(id, predName, &pred, int32_t(sizeof(pred)));
        return id;
    };
    const ResID loyer = addPredefined("Loyer", false);
    const ResID askedFor = addPredefined("Variable", true);
    // The set gives each predefined operation its own list of sub-operations.
    OpPredefinie stored;
    compte->GetOpPredsSet()->ReadResource(loyer, &stored, int32_t(sizeof(stored)));
    const ResID listId = stored.Get(OpPredefinie::sousOpsID);
    CPArray_T<int16_t> ids;
    ids.AddItem(int16_t(splitId));
    // The list is filled under the id read back, which ties the sub-operation to Loyer and not to
    // Variable.
    compte->SetPredSousOps(listId, name, ids);
    // The pop-up's entry of a predefined operation.
    auto entryOf = [&](CPDialog& d, ResID id) {
        auto* popUp = static_cast<CPResourceSetPopUpItem*>(d.GetItem(58));
        return int32_t(popUp->GetEntries().firstResource + compte->GetOpPredsSet()->GetIndexOfId(id) - 1);
    };

    presenter.answer = true;
    {
        OperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        run.wantsSousOperations = true;
        std::string label;
        // A single step is enough: picking the entry has to close the dialog with a confirmation,
        // since otherwise the queue would run dry and cancel.
        dialog.steps = {[&](OperationDialog& d) { return QLMPick(d, 58, entryOf(d, loyer)); }};
        ASSERT_TRUE(dialog.Run(run));
        EXPECT_TRUE(run.wantsSousOperations);
        EXPECT_FALSE(run.byHand);
        // The run gives back the id of the list of sub-operations, not that of the predefined
        // operation.
        EXPECT_EQ(run.predefinie, listId);
        EXPECT_EQ(run.operation.TextView(Operation::libelle), "Loyer");
        // The predefined amount is the text 800, and debCred 0 makes it a debit, hence the minus
        // sign.
        EXPECT_DOUBLE_EQ(run.operation.Get(Operation::montant), -800.0);
        EXPECT_EQ(presenter.asked.back(), QLMMac("Souhaitez-vous créer les sous-opérations associées ?"));
    }
    // The amount asked for and cancelled: a beep, the dialog as it was.
    auto beeps = std::make_unique<QLMBeepCounter>();
    // Ownership passes to the platform services on the next line, so this plain pointer is valid
    // until they are replaced at the end of the test.
    QLMBeepCounter* counter = beeps.get();
    CPSetPlatformServices(std::move(beeps));
    presenter.answer = false;
    OperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    run.wantsSousOperations = true;
    std::string label, amount;
    // The 15 typed beforehand gives the dialog something to lose: had the abandoned choice touched
    // the fields, the label or this amount would differ.
    dialog.steps = {[](OperationDialog& d) { return QLMType(d, 16, "15"); },
                    [&](OperationDialog& d) { return QLMPick(d, 58, entryOf(d, askedFor)); },
                    [&](OperationDialog& d) {
                        label = QLMItemText(d, 9);
                        amount = QLMItemText(d, 16);
                        return int16_t(2);
                    }};
    EXPECT_FALSE(dialog.Run(run));
    EXPECT_EQ(counter->beeps, 1);
    EXPECT_EQ(label, "");
    EXPECT_EQ(amount, "15");
    EXPECT_EQ(presenter.asked.back(), "Veuillez entrer le montant :");
    // The services are global, so ordinary ones are put back for the tests that follow. This
    // destroys the counter, which is why its count is read before.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

TEST_F(QLMCompteOperationDialogTest, TheGroupHearsOfAPieceNumberOnlyWhenTheOperationIsConfirmed)
{
    compte->SetCompteNoPiece(true);
    // The run cancelled with 2 comes first, then the one confirmed with 1, both with the same
    // piece number. A report from the cancelled run would leave two entries in the list instead of
    // one.
    for (int16_t last : {int16_t(2), int16_t(1)}) {
        OperationDialog dialog(entryGroup, *compte);
        QLMOperationDialogRun run = NewRun();
        dialog.steps = {[](OperationDialog& d) { return QLMType(d, 7, "F-12"); },
                        [](OperationDialog& d) { return QLMType(d, 16, "9"); },
                        [last](OperationDialog&) { return last; }};
        EXPECT_EQ(dialog.Run(run), last == 1);
    }
    EXPECT_EQ(entryGroup.usedPieces, std::vector<std::string>{"F-12"});
}

TEST_F(QLMCompteOperationDialogTest, TheChequeBookMovesOnlyOnceTheOperationIsStored)
{
    struct Case {
        CPDate lockDate;
        int16_t next;
        size_t operations;
    };
    const size_t before = Contents(*compte).size();
    // Refused by the lock date, then accepted.
    for (const Case& c : {Case{Day(1, 3, 2026), 1, before}, Case{0, 2, before + 1}}) {
        compte->SetLockDate(c.lockDate);
        int runs = 0;
        dialogs.operationDialog = [&](QLMCompte& target, QLMOperationDialogRun& run) {
            // The action may ask for one operation after another; answering false the second time
            // ends it after a single entry.
            if (runs++ > 0)
                return false;
            run.operation.Set(Operation::date, Day(10, 2, 2026));
            OperationDialog dialog(entryGroup, target);
            dialog.steps = {[](OperationDialog& d) { return QLMType(d, 16, "40"); },
                            [](OperationDialog&) { return int16_t(1); }};
            return dialog.Run(run);
        };
        QLMCompteAddOperationsAction action(*compte, false);
        // The lock date can make the action throw after the dialog was confirmed. The exception is
        // swallowed so that both cases reach the same checks on the account.
        try {
            action.Do();
        } catch (const CPException&) {
        }
        // The book is read again from the account, so this is the stored position and not a copy
        // made before the action.
        EXPECT_EQ(Book(bookId).Get(Chequier::next), c.next) << c.lockDate;
        EXPECT_EQ(Contents(*compte).size(), c.operations) << c.lockDate;
    }
}

}  // namespace file_qlm_compte_operation_dialog_test
