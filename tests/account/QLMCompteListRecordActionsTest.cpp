// Records made from the register: the cancelled cheque and the modes that
// can record one, predefined operations and sub-operations, automatic
// operations; what they take from the row, and what Undo and Redo leave.
#include "account/QLMModeWithChequierSet.h"
#include "account/list/QLMCompteListChequeAnnuleAction.h"
#include "account/list/QLMCompteListCreateRecordAction.h"
#include "records/CPRecordDates.h"
#include "tests/account/QLMCompteListFixture.h"

namespace file_qlm_compte_list_record_actions_test {

namespace {

// A set whose edit dialog is answered by a script: none cancels.
template <class T>
class ScriptedSet : public CPResourceSet_T<T> {
public:
    using CPResourceSet_T<T>::CPResourceSet_T;
    // Counts the call before deciding, so a cancelled dialog is counted too. With a script, the
    // record is changed in place and confirmed.
    bool RunRecordEditDialog(StringPtr, T& record) override
    {
        ++runs;
        if (!edit)
            return false;
        edit(record);
        return true;
    }
    // Empty by default, which makes the dialog cancel; a test assigns a function here to play the
    // user's changes followed by OK.
    std::function<void(T&)> edit;
    int runs = 0;
};

// Swaps the account's three record sets for scripted ones. The actions reach them through the base
// pointer, and the virtual dialog call still lands in the script.
class RecordsCompte : public QLMListTestCompte {
public:
    using QLMListTestCompte::QLMListTestCompte;
    CPResourceSet* GetOpPredsSet() override { return &opPreds; }
    CPResourceSet* GetSsOpPredsSet() override { return &sousOpPreds; }
    CPResourceSet* GetOpAutosSet() override { return &opAutos; }
    // Members are built after the base class, so the storage of the base exists when its address
    // is taken here. The three sets share it and are kept apart by their resource types.
    ScriptedSet<OpPredefinie> opPreds{&Storage(), CPFourCC("PDEF")};
    ScriptedSet<SousOpPredefinie> sousOpPreds{&Storage(), CPFourCC("SPDF")};
    ScriptedSet<OperationAuto> opAutos{&Storage(), CPFourCC("AUTO")};
};

// Answers the mode chooser without a window and notes the prompt and how many modes were offered,
// so a test can also prove that no question was asked.
class ModeDialogs : public QLMTestDialogs {
public:
    bool ChooseResource(QLMCompte&, ConstStringPtr prompt, CPResourceSet& set, ResID& outId) override
    {
        prompts.push_back(Text(prompt));
        offered = set.CountResources();
        outId = chosenMode;
        // An id of 0 stands for the cancelled choice, as no mode is chosen by it.
        return chosenMode != 0;
    }
    ResID chosenMode = 0;
    int16_t offered = 0;
};

class CompteListRecordActionsTest : public QLMCompteListTest_T<RecordsCompte> {
protected:
    CompteListRecordActionsTest() { OpenList(); }

    // next is a position counted from 1, not a cheque number: the number is first + next - 1. A
    // book starting at 500 with next 10 gives 509, and with number 10 that is its last cheque.
    ResID AddChequier(const char* prefix, int32_t first, int16_t number, int16_t next)
    {
        return QLMAddTestChequier(compte, prefix, first, number, next);
    }
    // The two fields are set independently, so a mode can ask for a book without owning one, or
    // own one without asking; a chequier of 0 means none.
    ResID AddMode(const char* name, bool askForChequier, ResID chequier)
    {
        Mode mode;
        InitMode(mode);
        mode.Set(Mode::askForChequier, askForChequier ? 1 : 0);
        mode.Set(Mode::chequierID, chequier);
        return QLMAddTestRecord(compte.Modes(), name, mode);
    }
    // Returns a copy read at that moment, so a test must call it again after an action to see the
    // new position.
    Chequier Book(ResID id)
    {
        Chequier book;
        compte.Chequiers().ReadRecord(id, book);
        return book;
    }
    // The account's operations, in its order.
    std::vector<Operation> Operations()
    {
        std::vector<Operation> out;
        Operation op;
        uint32_t position = 0;
        // position is the cursor the account moves from one call to the next; it has to be the
        // same variable throughout the loop.
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out.push_back(op);
        return out;
    }
    // Replaces the whole selection by this one row. A failed ASSERT leaves only this helper, so
    // the test goes on with the selection it had.
    void SelectRowOf(uint32_t opId)
    {
        uint32_t row = 0;
        ASSERT_TRUE(list->FindOperationRow(opId, row));
        view.selected = {row};
    }

    ModeDialogs dialogs;
};

// ---------------------------------------------------------------------------
// The modes tied to a cheque book

TEST_F(CompteListRecordActionsTest, ModesWithAChequeBookAreThoseAskingForOneOrHavingOne)
{
    // Built over an account that has no mode yet, so an empty source must count 0.
    QLMModeWithChequierSet empty(&compte.Modes());
    EXPECT_EQ(empty.CountResources(), 0);

    // The four modes cover each combination of the two conditions, and just the one with neither
    // must be left out.
    const ResID book = AddChequier("", 1, 25, 1);
    const ResID neither = AddMode("Virement", false, 0);
    const ResID both = AddMode("Chèque", true, book);
    const ResID asks = AddMode("Chèque au choix", true, 0);
    const ResID owns = AddMode("Chèque maison", false, book);
    QLMModeWithChequierSet set(&compte.Modes());
    ASSERT_EQ(set.CountResources(), 3);
    std::vector<ResID> ids;
    for (int16_t i = 1; i <= set.CountResources(); ++i)
        ids.push_back(set.GetIdAtIndex(i));
    // The expected ids are taken by walking the account's own set and skipping the excluded mode,
    // so the check holds whatever order that set keeps.
    std::vector<ResID> expected;
    for (int16_t i = 1; i <= compte.Modes().CountResources(); ++i)
        if (compte.Modes().GetIdAtIndex(i) != neither)
            expected.push_back(compte.Modes().GetIdAtIndex(i));
    EXPECT_EQ(ids, expected); // in the modes' own order
    EXPECT_FALSE(set.HasResource(neither));
    EXPECT_TRUE(set.HasResource(both) && set.HasResource(asks) && set.HasResource(owns));

    // Live: a mode given a book joins.
    Mode mode;
    compte.Modes().ReadRecord(neither, mode);
    // The set built above is not rebuilt: after the write it must answer for the mode's new state.
    mode.Set(Mode::chequierID, book);
    compte.Modes().WriteRecord(neither, mode);
    EXPECT_TRUE(set.HasResource(neither));
}

// ---------------------------------------------------------------------------
// The cancelled cheque

TEST_F(CompteListRecordActionsTest, ACancelledChequeUsesUpTheNextNumberOfTheOnlyChequeBookMode)
{
    // The first cheque of the book is 1234, and the prefix "AB" is followed by zeros up to seven
    // characters in all, hence "AB01234" below.
    const ResID book = AddChequier("AB", 1234, 25, 1);
    // A second mode without a book proves that the choice falls on the only one tied to a book,
    // with no need to ask.
    AddMode("Virement", false, 0);
    const ResID cheque = AddMode("Chèque", false, book);
    QLMCompteListChequeAnnuleAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_TRUE(dialogs.prompts.empty()); // no mode asked
    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    const Operation& op = ops[0];
    EXPECT_EQ(Text(op.Text(Operation::libelle)), "Ch\x8Fque annul\x8E");
    EXPECT_EQ(op.Get(Operation::fictive), 1);
    EXPECT_EQ(op.Get(Operation::status), kOpPointe);
    // A cancelled cheque moves no money: amount 0, marked fictive, and already cleared on its own
    // date, so nothing is left to reconcile.
    EXPECT_EQ(op.Get(Operation::montant), 0.0);
    EXPECT_EQ(op.Get(Operation::mode), cheque);
    EXPECT_EQ(Text(op.Text(Operation::noCheque)), "AB01234");
    EXPECT_EQ(op.Get(Operation::datePointe), op.Get(Operation::date));
    EXPECT_EQ(op.Get(Operation::categorie), 0);
    // The position moves from 1 to 2, so the cancelled number is not offered for the next cheque.
    EXPECT_EQ(Book(book).Get(Chequier::next), 2);
    ASSERT_TRUE(action.Undo());
    EXPECT_TRUE(Operations().empty());
}

// Three ways to stop before recording: no mode tied to a book, a chooser cancelled, a lock date.
// In each, the book's position must stay at 1, because a number taken for an operation that is not
// recorded would be lost.
TEST_F(CompteListRecordActionsTest, ACancelledChequeThatCannotBeRecordedUsesUpNoNumber)
{
    struct Case {
        const char* name;
        int modes;        // cheque-book modes
        ResID chosen;     // the mode chooser's answer, 0 cancels
        bool locked;      // a lock date after today
        std::vector<std::string> shown;
        std::vector<std::string> prompts;
    } cases[] = {
        {"no mode", 0, 0, false, {"Aucun mode de paiement n'est affect\x8E \x88 un ch\x8Equier !"}, {}},
        {"choice cancelled", 2, 0, false, {}, {"S\x8Electionnez le mode"}},
        {"locked", 1, 0, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The book exists even in the case without a mode, so that refusal comes from no mode
        // being tied to it.
        const ResID book = AddChequier("", 100, 25, 1);
        AddMode("Virement", false, 0);
        for (int i = 0; i < c.modes; ++i)
            AddMode(i == 0 ? "Chèque" : "Chèque bis", false, book);
        if (c.locked)
            compte.SetLockDate(CPDateAdd(CPGetCurrentDate(), 3, 3));
        // The presenter and the dialogs keep what they were shown, so each case starts by emptying
        // them.
        presenter.shown.clear();
        dialogs.prompts.clear();
        dialogs.chosenMode = c.chosen;
        QLMCompteListChequeAnnuleAction action(*list);
        EXPECT_FALSE(action.Do());
        EXPECT_TRUE(Operations().empty());
        EXPECT_EQ(Book(book).Get(Chequier::next), 1);
        // The lock message is checked for one word, not for its full text, which is why this case
        // leaves its shown list empty.
        if (c.locked) {
            ASSERT_EQ(presenter.shown.size(), 1u);
            EXPECT_NE(presenter.shown[0].find("verrouillage"), std::string::npos);
        } else {
            EXPECT_EQ(presenter.shown, c.shown);
        }
        EXPECT_EQ(dialogs.prompts, c.prompts);
        // The cases share one account: the lock, the modes and the book all go, or the next case
        // would count modes it did not add.
        compte.SetLockDate(0);
        // Deleting moves the others down, so index 1 is taken until none is left.
        while (compte.Modes().CountResources() > 0)
            compte.Modes().DeleteResource(compte.Modes().GetIdAtIndex(1));
        compte.Chequiers().DeleteResource(book);
    }
}

TEST_F(CompteListRecordActionsTest, TheChosenModesBookIsUsedAndItsLastChequeOffersANewBook)
{
    const ResID first = AddChequier("", 100, 25, 1);
    // Ten cheques with the tenth next: one is left, and using it must finish the book.
    const ResID last = AddChequier("", 500, 10, 10);
    AddMode("Chèque", false, first);
    const ResID other = AddMode("Chèque bis", false, last);
    dialogs.chosenMode = other;
    // Answers no to the offer of a new book; the cancelled cheque is recorded all the same.
    presenter.answer = false;
    QLMCompteListChequeAnnuleAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(dialogs.offered, 2);
    ASSERT_EQ(Operations().size(), 1u);
    // 500 + 10 - 1 = 509, padded with zeros to seven characters as there is no prefix.
    EXPECT_EQ(Text(Operations()[0].Text(Operation::noCheque)), "0000509");
    // A position of 11 in a book of 10 marks it as finished, and the other mode's book must not
    // have moved.
    EXPECT_EQ(Book(last).Get(Chequier::next), 11);
    EXPECT_EQ(Book(first).Get(Chequier::next), 1);
    ASSERT_EQ(presenter.asked.size(), 1u);
    // The searched text stops before the accented letter, so it does not depend on how that letter
    // is encoded.
    EXPECT_NE(presenter.asked[0].find("est termin"), std::string::npos);

    // A finished book gives no number: nothing is recorded.
    QLMCompteListChequeAnnuleAction again(*list);
    EXPECT_FALSE(again.Do());
    EXPECT_EQ(Operations().size(), 1u);
}

// ---------------------------------------------------------------------------
// Predefined and automatic operations

TEST_F(CompteListRecordActionsTest, PredefiningAClearedOperationGivesACommittedOneAskingItsDate)
{
    // No category 7 or third party 3 is created; the action has to copy the ids as they are.
    const ResID food = 7;
    const uint32_t id = Add("Courses", -1234.5, CPMakeDate(15, 3, 2025), kOpPointe, [&](Operation& op) {
        op.Set(Operation::categorie, food);
        op.Set(Operation::tiers, 3);
    });
    SelectRowOf(id);
    presenter.typed = "Courses du samedi";
    QLMCompteListPredefinirAction action(*list);
    ASSERT_TRUE(action.Do());
    // A hex escape takes in every hex digit that follows, so the literal is split before the d and
    // the f; otherwise they would become part of the character code.
    EXPECT_EQ(presenter.asked[0], "Nom de l'op\x8Eration pr\x8E""d\x8E""finie ?");
    EXPECT_EQ(compte.opPreds.runs, 1); // cancelled: the record stays
    ASSERT_EQ(compte.opPreds.CountResources(), 1);
    const ResID created = compte.opPreds.GetIdAtIndex(1);
    Str255 name;
    EXPECT_EQ(Text(compte.opPreds.GetResourceName(created, name)), "Courses du samedi");
    OpPredefinie r;
    compte.opPreds.ReadRecord(created, r);
    EXPECT_EQ(Text(r.Text(OpPredefinie::libelle)), "Courses");
    // The sign goes to debCred, 0 for this negative amount, and the amount becomes unsigned text
    // with a decimal comma: -1234.5 gives "1234,50".
    EXPECT_EQ(r.Get(OpPredefinie::debCred), 0);
    EXPECT_EQ(Text(r.Text(OpPredefinie::montant)), "1234,50");
    EXPECT_EQ(r.Get(OpPredefinie::askForMontant), 1);
    // The source operation is cleared, but the record made from it is committed, so operations
    // created from it do not arrive already cleared.
    EXPECT_EQ(r.Get(OpPredefinie::status), kOpEngage);
    EXPECT_EQ(r.Get(OpPredefinie::askForDate), 1);
    EXPECT_EQ(r.Get(OpPredefinie::date), CPMakeDate(15, 3, 2025));
    EXPECT_EQ(r.Get(OpPredefinie::mois), -2);
    EXPECT_EQ(r.Get(OpPredefinie::categorie), food);
    EXPECT_EQ(r.Get(OpPredefinie::tiers), 3);

    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(compte.opPreds.CountResources(), 0);
    // The record is already gone, so a second Undo must report failure and change nothing.
    EXPECT_FALSE(action.Undo());
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(compte.opPreds.CountResources(), 1);

    // A cancelled or empty name makes nothing.
    for (bool answer : {false, true}) {
        // The first pass cancels the name prompt, the second confirms it with an empty name; both
        // must be refused.
        presenter.answer = answer;
        presenter.typed = "";
        QLMCompteListPredefinirAction none(*list);
        EXPECT_FALSE(none.Do());
    }
    // Still the one record brought back by Redo.
    EXPECT_EQ(compte.opPreds.CountResources(), 1);
}

TEST_F(CompteListRecordActionsTest, PredefiningASubOperationKeepsItsOwnValues)
{
    const uint32_t id = Add("Split", 80, CPMakeDate(15, 3, 2025), kOpEngage);
    Operation op;
    compte.ReadOperation(id, op);
    SousOperation s;
    // Starts from the parent's values, then replaces each field checked below by a different
    // number, so a value taken from the parent or from the wrong field would show.
    InitSousOperationFromOperation(s, op);
    s.SetText(SousOperation::libelle, std::string_view("Part"));
    s.Set(SousOperation::montant, 80.0);
    s.Set(SousOperation::categorie, 4);
    s.Set(SousOperation::affectation, 5);
    s.Set(SousOperation::tiers, 6);
    s.Set(SousOperation::affaire, 8);
    s.Set(SousOperation::mois, 11);
    uint32_t sousId = 0;
    compte.AddSousOperation(id, s, sousId);
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(id, row));
    // Sub-operations have rows of their own only while their operation is expanded; the first one
    // then lies right under it, at row + 1.
    list->SetOperationExpanded(row, true);
    view.selected = {row + 1};
    presenter.typed = "Part";
    // Plays a user who unticks one box and confirms, so the stored record must be the edited one
    // and not the one first proposed.
    compte.sousOpPreds.edit = [](SousOpPredefinie& r) { r.Set(SousOpPredefinie::askForMontant, 0); };
    QLMCompteListPredefinirAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(compte.opPreds.CountResources(), 0);
    ASSERT_EQ(compte.sousOpPreds.CountResources(), 1);
    SousOpPredefinie r;
    compte.sousOpPreds.ReadRecord(compte.sousOpPreds.GetIdAtIndex(1), r);
    // The amount is positive here, so debCred is 1, where the -1234.5 of the previous test gave 0.
    EXPECT_EQ(r.Get(SousOpPredefinie::debCred), 1);
    EXPECT_EQ(Text(r.Text(SousOpPredefinie::montant)), "80,00");
    EXPECT_EQ(r.Get(SousOpPredefinie::askForMontant), 0); // as the dialog confirmed it
    EXPECT_EQ(r.Get(SousOpPredefinie::opCategorie), 0);
    // The sub-operation has its own category, so opCategorie is 0 and the 4 is kept.
    EXPECT_EQ(r.Get(SousOpPredefinie::categorie), 4);
    EXPECT_EQ(r.Get(SousOpPredefinie::opAffectation), 0);
    EXPECT_EQ(r.Get(SousOpPredefinie::affectation), 5);
    EXPECT_EQ(r.Get(SousOpPredefinie::tiers), 6);
    EXPECT_EQ(r.Get(SousOpPredefinie::affaire), 8);
    EXPECT_EQ(r.Get(SousOpPredefinie::mois), 11);
    EXPECT_EQ(r.Get(SousOpPredefinie::opTiers), 1);
    EXPECT_EQ(r.Get(SousOpPredefinie::opTva), 1);
    // Redo adds the record as last edited.
    ASSERT_TRUE(action.Undo());
    ASSERT_TRUE(action.Redo());
    // Looked up again by index, because the test does not assume that Redo gives the record its
    // former id.
    compte.sousOpPreds.ReadRecord(compte.sousOpPreds.GetIdAtIndex(1), r);
    EXPECT_EQ(r.Get(SousOpPredefinie::askForMontant), 0);

    // Automating applies to operation rows only.
    QLMCompteListAutomatiserAction automate(*list);
    // The sub-operation's row is still the selected one.
    EXPECT_FALSE(automate.Do());
    EXPECT_EQ(compte.opAutos.CountResources(), 0);
}

TEST_F(CompteListRecordActionsTest, AutomatingAnOperationOfTheFifteenthOfMarchStartsOnTheFifteenthOfApril)
{
    // The mode is set so that the copy can be checked on a field the plain Add leaves to its
    // default.
    const uint32_t id = Add("Loyer", -650, CPMakeDate(15, 3, 2025), kOpEngage,
                            [](Operation& op) { op.Set(Operation::mode, 2); });
    SelectRowOf(id);
    presenter.typed = "Loyer mensuel";
    QLMCompteListAutomatiserAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(presenter.asked[0], "Nom de l'op\x8Eration automatique ?");
    ASSERT_EQ(compte.opAutos.CountResources(), 1);
    OperationAuto r;
    compte.opAutos.ReadRecord(compte.opAutos.GetIdAtIndex(1), r);
    // The first date is one period after the operation's own, not the same day, which would repeat
    // the operation already in the register.
    EXPECT_TRUE(CPDatesEqual(r.Get(OperationAuto::next), CPMakeDate(15, 4, 2025), false));
    EXPECT_EQ(r.Get(OperationAuto::periode), 1);
    EXPECT_EQ(r.Get(OperationAuto::periodeUnit), 5);
    EXPECT_EQ(r.Get(OperationAuto::createBefore), 1);
    EXPECT_EQ(r.Get(OperationAuto::before), 2);
    EXPECT_EQ(r.Get(OperationAuto::beforeUnit), 4);
    EXPECT_EQ(Text(r.Text(OperationAuto::libelle)), "Loyer");
    EXPECT_EQ(r.Get(OperationAuto::debCred), 0);
    // As for predefined operations, -650 becomes debCred 0 and the unsigned text "650,00".
    EXPECT_EQ(Text(r.Text(OperationAuto::montant)), "650,00");
    EXPECT_EQ(r.Get(OperationAuto::mode), 2);
    EXPECT_EQ(r.Get(OperationAuto::mois), -2);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(compte.opAutos.CountResources(), 0);

    // No line selected: nothing.
    view.selected.clear();
    QLMCompteListAutomatiserAction none(*list);
    EXPECT_FALSE(none.Do());
}

} // namespace

}  // namespace file_qlm_compte_list_record_actions_test
