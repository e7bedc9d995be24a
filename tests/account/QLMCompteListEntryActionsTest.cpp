// The register's entry actions over scripted dialogs: new operations and
// their Undo, Redo and selection, the lock date's refusal, copies of
// operations with their sub-operations and notes, the month question, and
// the VAT of sub-operations replayed by Undo and Redo.
#include "account/QLMCompteEditActions.h"
#include "account/QLMSmallNoteHandler.h"
#include "account/list/QLMCompteListEntryActions.h"
#include "tests/account/QLMCompteListFixture.h"

#include <gtest/gtest.h>

namespace file_qlm_compte_list_entry_actions_test {

namespace {

// Plays the register's entry actions with callbacks in place of the dialogs, then compares the
// account's operations, sub-operations, notes and quotes with what is expected. A callback acts as
// the user: it writes into the record it is handed and returns true to validate or false to
// cancel. Script lines up the answers for the operation dialog, and the fixture keeps a copy of
// each run as the action offered it. Actions start from the list or are posted to its undo
// handler, the same handler the tests use for Undo and Redo.
class EntryActionsTest : public QLMCompteListTest {
protected:
    bool Post(std::unique_ptr<CPAction> action) { return list->GetUndoHandler().PostAction(action); }
    CPActionHandler& Undo() { return list->GetUndoHandler(); }
    // Gives the nth operation with that label, so 2 finds a copy that follows its original. The
    // count goes down only on a match, since the label is tested first. The result points into the
    // vector passed in, which must outlive it: callers keep the list of operations in a local
    // variable.
    const Operation* Find(const std::vector<Operation>& ops, const char* label, int nth = 1)
    {
        for (const Operation& op : ops)
            if (op.TextView(Operation::libelle) == label && --nth == 0)
                return &op;
        return nullptr;
    }
    // The operation dialog answers each run in turn; past the script it cancels. As the dialog closes, it
    // goes on to sub-operations only when the run asks for them.
    void Script(std::vector<std::function<bool(QLMOperationDialogRun&)>> runs)
    {
        // The callback owns the answers, as it is called long after Script has returned. Its place
        // in the script is the size of seen, so a test that calls Script a second time must clear
        // seen first, or the first answers are skipped.
        dialogs.operationDialog = [this, runs = std::move(runs)](QLMCompte&, QLMOperationDialogRun& run) {
            // Copied before the flag is reset and before the answer runs, so seen shows what the
            // action proposed and not what the user made of it.
            seen.push_back(run);
            run.wantsSousOperations = false;
            const size_t n = seen.size();
            // The bound is tested before the index: with two answers, run 3 returns false without
            // reading past the end.
            return n <= runs.size() && runs[n - 1](run);
        };
    }

    // The ids of an operation's sub-operations, in the account's order.
    std::vector<uint32_t> SubIds(uint32_t opId)
    {
        Operation op;
        // Read again from the account on each call, so the ids are those after the latest action,
        // Undo or Redo.
        compte.ReadOperation(opId, op);
        std::vector<uint32_t> out;
        for (const auto& entry : SubsWithIds(op))
            out.push_back(entry.first);
        return out;
    }
    // The text of a note, "-" for none.
    std::string NoteText(uint32_t opId, uint32_t sousOpId = 0)
    {
        QLMSmallNoteText note;
        QLMSmallNoteInfos infos;
        // Without a sub-operation id the note asked for is the operation's own.
        const OSType kind = sousOpId ? kQLMNoteSousOperation : kQLMNoteOperation;
        return compte.GetNote(kind, opId, sousOpId, note, infos) ? note.text : "-";
    }

    QLMTestDialogs dialogs;
    std::vector<QLMOperationDialogRun> seen;
};

auto Entry(const char* label, double montant, CPDate date)
{
    // The label is captured as a pointer, so it must outlive the script; the tests pass literals.
    // Fields not set here keep what the action put in the record.
    return [=](QLMOperationDialogRun& run) {
        run.operation.SetText(Operation::libelle, std::string_view(label));
        run.operation.Set(Operation::montant, montant);
        run.operation.Set(Operation::date, date);
        return true;
    };
}

TEST_F(EntryActionsTest, AnAddedOperationIsSelectedUndoneWithTheFormerSelectionAndRedone)
{
    Add("A", -1, Day(1, 3, 2025));
    Add("B", -2, Day(2, 3, 2025));
    OpenList();
    // Sorted by date, the entry of 10 March comes after those of 1 and 2 March, hence row 3 below.
    SortBy(kClassementDate, true);
    view.selected = {2};
    Script({Entry("Essence", -42.5, Day(10, 3, 2025))});
    list->AddOperations(0);
    ASSERT_EQ(seen.size(), 2u); // the entry goes on until the dialog is cancelled
    EXPECT_TRUE(seen[0].isNew);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B", "Essence"}));
    EXPECT_EQ(view.selected, std::vector<uint32_t>{3});
    ASSERT_TRUE(Undo().CanUndo());
    Str255 text;
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(Undo().GetLastAction()->GetUndoText(text))), "Annuler Nouvelles opérations");
    // Moves the selection away from both the former row and the new one, so that finding row 2
    // after Undo proves that the action restored it.
    view.selected = {1};
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(view.selected, std::vector<uint32_t>{2});
    ASSERT_TRUE(Undo().RedoLastAction());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "B", "Essence"}));
}

TEST_F(EntryActionsTest, ACancelledEntryLeavesNothingToUndo)
{
    OpenList();
    // With no answers the very first run is cancelled, so one run is seen and no action is kept.
    Script({});
    list->AddOperations(0);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(Undo().CanUndo());
    EXPECT_TRUE(Live().empty());
}

TEST_F(EntryActionsTest, ALockDateRefusalOffersTheSameRecordAgain)
{
    OpenList();
    compte.SetLockDate(Day(15, 3, 2025));
    // Three runs come of this: 1 March falls before the lock date of 15 March and is refused, the
    // second answer moves the date to 20 March, and the next new entry is cancelled. The second
    // answer sets nothing but the date, so the label has to survive the refusal.
    Script({Entry("Ancienne", -5, Day(1, 3, 2025)),
            [](QLMOperationDialogRun& run) {
                run.operation.Set(Operation::date, CPMakeDate(20, 3, 2025));
                return true;
            }});
    list->AddOperations(0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].operation.TextView(Operation::libelle), "Ancienne");
    // Still the refused date, because the copy in seen was taken before the second answer changed
    // it.
    EXPECT_EQ(seen[1].operation.Get(Operation::date), Day(1, 3, 2025));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("Ancienne"), std::string::npos);
    const std::vector<Operation> ops = Live();
    // The refused attempt must leave no operation behind; only the corrected one is in the
    // account.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].Get(Operation::date), Day(20, 3, 2025));
}

// "Sous-opération" of the dialog: what the user chose, by hand.
auto BySousOperations(std::function<bool(QLMOperationDialogRun&)> entry)
{
    // The flags are set after the wrapped entry has run, and they replace the false that Script
    // puts in before each answer. Whether the dialog validates remains the entry's decision.
    return [entry = std::move(entry)](QLMOperationDialogRun& run) {
        const bool validated = entry(run);
        run.wantsSousOperations = true;
        run.byHand = true;
        return validated;
    };
}

TEST_F(EntryActionsTest, EveryRunOfTheEntryAndTheEditMayGoOnToSubOperations)
{
    OpenList();
    // Each series of sub-operations adds one, then is cancelled.
    int subs = 0;
    // Even calls validate and odd ones cancel, so calls 0 and 1 make the first series and calls 2
    // and 3 the second. The counter is shared by both halves of the test.
    dialogs.sousOperationDialog = [&subs](bool, const Operation&, SousOperation& s) {
        const bool add = subs++ % 2 == 0;
        s.SetText(SousOperation::libelle, std::string_view("Part"));
        s.Set(SousOperation::montant, -10.0);
        return add;
    };
    // The new operation, its sub-operation, the operation again, then the next new one cancelled.
    Script({BySousOperations(Entry("Courses", -30, Day(10, 3, 2025))), [](QLMOperationDialogRun&) { return true; }});
    list->AddOperations(0);
    ASSERT_EQ(seen.size(), 3u);
    for (const QLMOperationDialogRun& run : seen)
        EXPECT_TRUE(run.wantsSousOperations); // "Sous-opération" enabled
    // After the sub-operations, the operation comes back as an existing one, not as another new
    // entry.
    EXPECT_FALSE(seen[1].isNew);
    Operation op;
    uint32_t id = 0;
    ASSERT_TRUE(compte.GetFirstOperation(op, id));
    EXPECT_EQ(SubIds(id).size(), 1u);

    // The edit: "Sous-opération", a second sub-operation, the operation again, cancelled.
    seen.clear();
    // The script restarts at its first answer because seen has just been emptied. It holds one
    // answer, so the operation's return after its sub-operations is cancelled; the post still
    // succeeds and the second sub-operation stays.
    Script({BySousOperations([](QLMOperationDialogRun&) { return true; })});
    int16_t navigation = 0;
    EXPECT_TRUE(Post(std::make_unique<QLMCompteEditOperationAction>(compte, id, navigation)));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].wantsSousOperations && seen[1].wantsSousOperations);
    EXPECT_EQ(SubIds(id).size(), 2u);
}

TEST_F(EntryActionsTest, TheSubOperationsVatGoesThroughTheActionSoUndoAndRedoReplayIt)
{
    const uint32_t op = Add("Facture", -100, Day(1, 3, 2025));
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    view.selected = {row};
    int runs = 0;
    dialogs.sousOperationDialog = [&](bool, const Operation&, SousOperation& s) {
        // The second run cancels, which ends the series after one sub-operation.
        if (++runs > 1)
            return false;
        s.Set(SousOperation::montant, -100.0);
        s.Set(SousOperation::montantTva, -16.39);
        return true;
    };
    // Any question put while the sub-operation is added is answered yes; set before the call, as
    // the answer is needed during it.
    presenter.answer = true;
    list->AddSousOperations(0);
    // Reads the operation from the account each time; a record kept from before would not show
    // what Undo and Redo changed.
    auto vat = [&] {
        Operation read;
        compte.ReadOperation(op, read);
        return read.Get(Operation::montantTva);
    };
    EXPECT_NEAR(vat(), -16.39, 1e-9);
    // The operation's VAT goes from -16.39 back to 0 and then to -16.39 again, so it must belong
    // to the same action as the sub-operation.
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_NEAR(vat(), 0.0, 1e-9);
    ASSERT_TRUE(Undo().RedoLastAction());
    EXPECT_NEAR(vat(), -16.39, 1e-9);
}

TEST_F(EntryActionsTest, ADuplicatedClearedOperationIsACommittedCopyWithoutItsReferences)
{
    // The original is reconciled and carries a cheque number, a document, a statement and a
    // transfer key, so the blank fields expected in the copy cannot come from a blank original.
    const uint32_t op = Add("Loyer", -650, Day(1, 3, 2025), kOpPointe, [](Operation& o) {
        o.SetText(Operation::noCheque, std::string_view("0001234"));
        o.SetText(Operation::noPiece, std::string_view("P12"));
        o.SetText(Operation::releve, std::string_view("R3"));
        o.Set(Operation::virementKey, 77);
    });
    QLMSmallNoteInfos infos{};
    compte.SetNote(kQLMNoteOperation, op, 0, {"Bail", ""}, infos);
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    view.selected = {row};
    Script({[](QLMOperationDialogRun&) { return true; }});
    // Command 3001 duplicates the selection, as the undo text at the end confirms.
    ASSERT_TRUE(list->DoCommand(3001));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].isDuplicate);
    const std::vector<Operation> ops = Live();
    const Operation* copy = Find(ops, "Loyer", 2);
    ASSERT_NE(copy, nullptr);
    // The original's reconciled status is not carried over, whereas the amount is.
    EXPECT_EQ(copy->Get(Operation::status), kOpEngage);
    EXPECT_EQ(copy->TextView(Operation::noCheque), "");
    EXPECT_EQ(copy->TextView(Operation::noPiece), "");
    EXPECT_EQ(copy->TextView(Operation::releve), "");
    EXPECT_EQ(copy->Get(Operation::virementKey), 0);
    EXPECT_DOUBLE_EQ(copy->Get(Operation::montant), -650.0);
    uint32_t copyId = 0;
    // Finds the copy's id, needed to read its note: the one operation row whose id is not the
    // original's.
    for (uint32_t i = 1; i <= list->CountRows(); ++i)
        if (ListRowType(list->GetRow(i)) == kListRowOperation && ListRowFirst(list->GetRow(i)) != op)
            copyId = ListRowFirst(list->GetRow(i));
    QLMSmallNoteText note;
    ASSERT_TRUE(compte.GetNote(kQLMNoteOperation, copyId, 0, note, infos));
    EXPECT_EQ(note.text, "Bail");
    Str255 text;
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(Undo().GetLastAction()->GetUndoText(text))), "Annuler Dupliquer");
}

TEST_F(EntryActionsTest, ACopysNoteIsItsOwnAndComesBackWithItsRedo)
{
    const uint32_t op = Add("Courses", -30, Day(1, 3, 2025));
    const uint32_t original = AddSous(op, -10);
    QLMSmallNoteInfos infos{};
    compte.SetNote(kQLMNoteOperation, op, 0, {"Caddie", ""}, infos);
    compte.SetNote(kQLMNoteSousOperation, op, original, {"Ticket", ""}, infos);
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    // The sub-operation has a row of its own only while its operation is expanded; it is then the
    // row just after it.
    list->SetOperationExpanded(row, true);
    dialogs.sousOperationDialog = [](bool, const Operation&, SousOperation&) { return true; };
    Script({[](QLMOperationDialogRun&) { return true; }});
    // Looked up afresh at each use, so the test does not depend on Redo giving the copy the same
    // id as before. Returns 0 when the original is the only sub-operation.
    auto copyOf = [&] {
        for (uint32_t id : SubIds(op))
            if (id != original)
                return id;
        return 0u;
    };
    // The same lookup for operations, through the rows of the list; 0 means that there is no copy.
    auto copiedOperation = [&] {
        for (uint32_t i = 1; i <= list->CountRows(); ++i)
            if (ListRowType(list->GetRow(i)) == kListRowOperation && ListRowFirst(list->GetRow(i)) != op)
                return ListRowFirst(list->GetRow(i));
        return 0u;
    };

    // The sub-operation row alone: undone, redone, its note its own.
    view.selected = {row + 1};
    ASSERT_TRUE(list->DoCommand(3001));
    // The note is checked after an Undo and a Redo, so a note written only when the action first
    // ran would not be enough.
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_EQ(SubIds(op), std::vector<uint32_t>{original});
    ASSERT_TRUE(Undo().RedoLastAction());
    ASSERT_NE(copyOf(), 0u);
    EXPECT_EQ(NoteText(op, copyOf()), "Ticket");
    // Deleting the copy's note must leave the original's in place, which shows that the two do not
    // share one note.
    compte.DeleteNote(op, copyOf());
    EXPECT_EQ(NoteText(op, copyOf()), "-");
    EXPECT_EQ(NoteText(op, original), "Ticket");

    // The operation row alone, the same way.
    ASSERT_TRUE(list->FindOperationRow(op, row));
    view.selected = {row};
    ASSERT_TRUE(list->DoCommand(3001));
    ASSERT_TRUE(Undo().UndoLastAction());
    EXPECT_EQ(copiedOperation(), 0u);
    ASSERT_TRUE(Undo().RedoLastAction());
    ASSERT_NE(copiedOperation(), 0u);
    EXPECT_EQ(NoteText(copiedOperation()), "Caddie");
    // A sub-operation id of 0 names the operation's own note.
    compte.DeleteNote(copiedOperation(), 0);
    EXPECT_EQ(NoteText(op), "Caddie");
}

TEST_F(EntryActionsTest, AnOperationAndOneOfItsSubOperationsGiveOneCopyWithAllItsSubOperations)
{
    const uint32_t op = Add("Courses", -30, Day(1, 3, 2025));
    AddSous(op, -10);
    AddSous(op, -20);
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    list->SetOperationExpanded(row, true);
    // Makes sure that the second selected row really is a sub-operation, without which the test
    // would prove nothing.
    ASSERT_EQ(list->GetRowType(row + 1), kListRowSousOperation);
    view.selected = {row, row + 1};
    Script({[](QLMOperationDialogRun&) { return true; }});
    int subDialogs = 0;
    // The condition is true at each call, so a dialog opened by mistake would be accepted and
    // counted.
    dialogs.sousOperationDialog = [&](bool, const Operation&, SousOperation&) { return ++subDialogs > 0; };
    ASSERT_TRUE(list->DoCommand(3001));
    EXPECT_EQ(subDialogs, 0);
    const std::vector<Operation> ops = Live();
    ASSERT_EQ(ops.size(), 2u);
    // Two on each side: the copy has both sub-operations although one was selected, and the
    // original has not gained a third from the selected row.
    for (const Operation& o : ops)
        EXPECT_EQ(Subs(o).size(), 2u);
}

TEST_F(EntryActionsTest, TheSubOperationDialogOpensAsACopyOrFromThePredefinedSubOperationOfThePopUp)
{
    const uint32_t op = Add("Courses", -30, Day(1, 3, 2025));
    AddSous(op, -10);
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    list->SetOperationExpanded(row, true);
    // A sub-operation row alone: its copy's dialog in duplicate mode.
    view.selected = {row + 1};
    dialogs.sousOperationDialog = [](bool, const Operation&, SousOperation&) { return true; };
    ASSERT_TRUE(list->DoCommand(3001));
    ASSERT_EQ(dialogs.sousOperationModes.size(), 1u);
    EXPECT_TRUE(dialogs.sousOperationModes[0].isDuplicate);
    EXPECT_EQ(Subs(Live()[0]).size(), 2u);
    // New sub-operations from a predefined one: it starts the first entry only.
    dialogs.sousOperationModes.clear();
    int entries = 0;
    // Accepts two entries and cancels the third, so three modes are recorded and the
    // sub-operations go from 2 to 4.
    dialogs.sousOperationDialog = [&](bool, const Operation&, SousOperation&) { return ++entries <= 2; };
    view.selected = {row};
    list->AddSousOperations(7);
    ASSERT_EQ(dialogs.sousOperationModes.size(), 3u);
    EXPECT_EQ(dialogs.sousOperationModes[0].predefinie, 7);
    EXPECT_FALSE(dialogs.sousOperationModes[0].isDuplicate);
    // The second entry starts from no predefined sub-operation, though the series was opened with
    // number 7.
    EXPECT_EQ(dialogs.sousOperationModes[1].predefinie, 0);
    EXPECT_EQ(Subs(Live()[0]).size(), 4u);
}

TEST_F(EntryActionsTest, AChangedMonthIsAskedOnceAndRenamesEachLabelsFirstMonthName)
{
    const uint32_t op = Add("Charges", -30, Day(10, 1, 2025), kOpEngage,
                            [](Operation& o) { o.Set(Operation::mois, 1); });
    // One label holds the month twice and the other holds it in capitals, to show how far the
    // renaming goes.
    for (const char* label : {"Eau janvier janvier", "JANVIER gaz"}) {
        Operation read;
        // Read on each pass, so the second sub-operation is prepared from the operation as it
        // stands after the first was added.
        compte.ReadOperation(op, read);
        SousOperation s;
        InitSousOperationFromOperation(s, read);
        s.SetText(SousOperation::libelle, std::string_view(label));
        s.Set(SousOperation::mois, 1);
        s.Set(SousOperation::montant, -15.0);
        uint32_t p = 0;
        compte.AddSousOperation(op, s, p);
    }
    OpenList();
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(op, row));
    view.selected = {row};
    // Moves the copy from month 1 to month 2, which no longer matches its sub-operations and
    // brings up the question.
    Script({[](QLMOperationDialogRun& run) {
        run.operation.Set(Operation::date, CPMakeDate(10, 2, 2025));
        run.operation.Set(Operation::mois, 2);
        return true;
    }});
    presenter.answer = true;
    // Emptied just before the command, so the count below covers the command alone: one question
    // for two sub-operations.
    presenter.asked.clear();
    ASSERT_TRUE(list->DoCommand(3001));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked[0]), "Mettre à jour le mois des sous-opérations ?");
    const std::vector<Operation> ops = Live();
    const Operation* copy = Find(ops, "Charges", 2);
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> labels;
    for (const SousOperation& s : Subs(*copy)) {
        labels.push_back(CPMacRomanBytesToUTF8(s.TextView(SousOperation::libelle)));
        EXPECT_EQ(s.Get(SousOperation::mois), 2);
    }
    // Sorted so that the comparison does not depend on the order in which the copy holds its
    // sub-operations.
    std::sort(labels.begin(), labels.end());
    // The first month name is replaced whatever its case, and a second one is left: "Eau janvier
    // janvier" becomes "Eau Février janvier", and "JANVIER gaz" becomes "Février gaz".
    EXPECT_EQ(labels, (std::vector<std::string>{"Eau Février janvier", "Février gaz"}));
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the securities tests a suite name of their own.
class TitresEntryTest : public EntryActionsTest {};

// The quote of a purchase: no question without a quantity, and a zero
// divisor makes both quotes the price rather than an infinite ratio.
TEST_F(TitresEntryTest, APurchaseUpdatesTheQuotesWithoutDividingByZero)
{
    // The price is amount over quantity, 50 / 10 = 5. In the first case the purchase quote goes
    // from 4 to 5 and the sale quote keeps its ratio, 8 x 5 / 4 = 10. In the second the old
    // purchase quote is 0, so both become 5. The third has no quantity and thus no price. In the
    // fourth the price already equals the quote, so nothing is asked or changed.
    struct Case {
        double achat, vente, quantity, montant;
        bool asked;
        double newAchat, newVente;
    } cases[] = {
        {4.0, 8.0, 10.0, 50.0, true, 5.0, 10.0},
        {0.0, 3.0, 10.0, 50.0, true, 5.0, 5.0},
        {4.0, 8.0, 0.0, 50.0, false, 4.0, 8.0},
        {5.0, 8.0, 10.0, 50.0, false, 5.0, 8.0},
    };
    OpenList();
    for (const Case& c : cases) {
        Titre t;
        InitTitre(t);
        t.Set(Titre::coursAchat, c.achat);
        t.Set(Titre::coursVente, c.vente);
        const ResID id = compte.Titres().NewUniqueId();
        CPPString name("Action");
        compte.Titres().AddRecord(id, name, t);
        // Puts the script back at its first answer for this case; without it the later cases would
        // be cancelled at once.
        seen.clear();
        // Captures the locals of this pass by reference, so it must not be run after the pass
        // ends; the next pass replaces it before opening a dialog.
        Script({[&](QLMOperationDialogRun& run) {
            // The action itself marks the operation as one on securities before the dialog opens.
            EXPECT_NE(run.operation.Get(Operation::isATitre), 0);
            run.operation.Set(Operation::titre, int16_t(id));
            run.operation.Set(Operation::quantity, c.quantity);
            run.operation.Set(Operation::montant, c.montant);
            return true;
        }});
        presenter.asked.clear();
        presenter.answer = true;
        list->AddTitresOperation();
        EXPECT_EQ(presenter.asked.size(), c.asked ? 1u : 0u) << c.achat << " " << c.quantity;
        // Reloads the security from the account, since the local record still holds the quotes it
        // was created with.
        compte.Titres().ReadRecord(id, t);
        EXPECT_DOUBLE_EQ(t.Get(Titre::coursAchat), c.newAchat) << c.achat << " " << c.quantity;
        EXPECT_DOUBLE_EQ(t.Get(Titre::coursVente), c.newVente) << c.achat << " " << c.quantity;
    }
}

} // namespace

}  // namespace file_qlm_compte_list_entry_actions_test
