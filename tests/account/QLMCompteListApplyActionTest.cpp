// The register's apply, add-up and move actions: which fields of which rows
// change, what the lock date spares, and that Undo gives every record back.
#include "account/list/QLMCompteListApplyAction.h"
#include "account/list/QLMCompteListMoveSousOpsAction.h"
#include "tests/account/QLMCompteListFixture.h"

namespace file_qlm_compte_list_apply_action_test {

namespace {

// Answers the apply dialog without showing it. The values proposed are copied to preset before
// edit may alter them, so a test can check the proposal apart from the answer; without an edit
// function the dialog counts as cancelled.
class ApplyDialogs : public QLMTestDialogs {
public:
    bool RunAppliquerDialog(QLMCompte&, ApplyInfos& infos) override
    {
        ++runs;
        preset = infos;
        if (edit)
            edit(infos);
        return bool(edit);
    }
    std::function<void(ApplyInfos&)> edit; // none: cancel
    ApplyInfos preset;
    int runs = 0;
};

class CompteListApplyActionTest : public QLMCompteListTest {
protected:
    // Reads the account's record afresh at each call, so the checks see what is stored and not a
    // stale copy. Sous does the same for sub-operations.
    Operation Op(uint32_t id)
    {
        Operation op;
        compte.ReadOperation(id, op);
        return op;
    }
    SousOperation Sous(uint32_t id)
    {
        SousOperation s;
        compte.ReadSousOperation(id, s);
        return s;
    }
    // The sub-operation starts from its operation's values and then gets its own amount, VAT and
    // month. Adding it also changes the operation's count and total in the account, so copies of
    // the operation read earlier are out of date.
    uint32_t AddSous(uint32_t opId, double montant, double tva, uint8_t mois = 3)
    {
        Operation op;
        compte.ReadOperation(opId, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        s.Set(SousOperation::montantTva, tva);
        s.Set(SousOperation::mois, mois);
        uint32_t id = 0;
        compte.AddSousOperation(opId, s, id);
        return id;
    }
    void Select(std::initializer_list<uint32_t> rows) { view.selected = rows; }
};

TEST_F(CompteListApplyActionTest, TheSignAndTheStatusGoWhereTheyApplyAndUndoGivesEverythingBack)
{
    const uint32_t income = Add("Vente", 100, Day(1, 3, 2025), kOpEngage,
                                [](Operation& op) { op.Set(Operation::montantTva, 16.39); });
    const uint32_t split = Add("Courses", 30, Day(2, 3, 2025), kOpPrevu,
                               [](Operation& op) { op.Set(Operation::montantTva, 4.92); });
    const uint32_t part = AddSous(split, 30, 4.92);
    OpenList();
    SortBy(kClassementDate, true);
    // The sub-operation has to be visible to be selected: expanded, it becomes row 3, below its
    // operation in row 2, which is left out of the selection.
    list->SetOperationExpanded(2, true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Vente", "Courses", "S:30"}));
    // Both copies must be taken before Do, as they are what Undo is measured against.
    const Operation before = Op(income);
    const SousOperation partBefore = Sous(part);

    ApplyInfos infos;
    infos.applySign = true;
    // Sign 0 means negative: 100 becomes -100 and the VAT follows, 16.39 becoming -16.39. The
    // sub-operation's 30 and 4.92 are turned the same way.
    infos.sign = 0;
    infos.applyStatus = true;
    infos.status = kOpPointe;
    Select({1, 3});
    QLMCompteListApplyRecordAction action(*list, infos);
    ASSERT_TRUE(action.Do());
    EXPECT_DOUBLE_EQ(Op(income).Get(Operation::montant), -100.0);
    EXPECT_DOUBLE_EQ(Op(income).Get(Operation::montantTva), -16.39);
    EXPECT_EQ(Op(income).Get(Operation::status), kOpPointe);
    EXPECT_DOUBLE_EQ(Sous(part).Get(SousOperation::montant), -30.0);
    EXPECT_DOUBLE_EQ(Sous(part).Get(SousOperation::montantTva), -4.92);
    // The status is an operation's: the split's own operation keeps its own.
    EXPECT_EQ(Op(split).Get(Operation::status), kOpPrevu);

    ASSERT_TRUE(action.Undo());
    // Compared byte for byte from offset 18 to the end, so a field that Undo fails to give back
    // shows up even if no check names it. The first 18 bytes are left out.
    EXPECT_EQ(std::memcmp(Op(income).Bytes() + 18, before.Bytes() + 18, sizeof(Operation) - 18), 0);
    EXPECT_DOUBLE_EQ(Sous(part).Get(SousOperation::montant), partBefore.Get(SousOperation::montant));
    EXPECT_DOUBLE_EQ(Sous(part).Get(SousOperation::montantTva), 4.92);
}

TEST_F(CompteListApplyActionTest, ALockedOperationIsPassedOverAfterItsAlertAndTheVatIsAskedOnce)
{
    const uint32_t old = Add("Ancienne", -50, Day(1, 1, 2025), kOpEngage,
                             [](Operation& op) { op.Set(Operation::montantTva, 8.2); });
    const uint32_t recent = Add("Récente", -60, Day(1, 3, 2025), kOpEngage,
                                [](Operation& op) { op.Set(Operation::montantTva, 9.84); });
    // The lock date falls between the two operations: the one of 1 January is locked, the one of 1
    // March is not.
    compte.SetLockDate(Day(31, 1, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    ApplyInfos infos;
    infos.applyTva = true;
    infos.tva = 0;
    infos.applyLibelle = true;
    // Longer than a label can be: the stored one is expected to be cut to 99 characters.
    CPSetPString(infos.libelle, std::string(120, 'x'));
    presenter.answer = true;
    Select({1, 2});
    QLMCompteListApplyRecordAction action(*list, infos);
    ASSERT_TRUE(action.Do());
    // Two rows are selected but the question comes once for the action; the answer prepared above
    // is yes.
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{"Souhaitez-vous recalculer les montants de TVA ?"}));
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].find("Ancienne"), std::string::npos);
    EXPECT_EQ(Text(Op(old).Text(Operation::libelle)), "Ancienne");
    EXPECT_DOUBLE_EQ(Op(old).Get(Operation::montantTva), 8.2);
    EXPECT_EQ(Op(recent).TextView(Operation::libelle), std::string(99, 'x'));
    EXPECT_DOUBLE_EQ(Op(recent).Get(Operation::montantTva), 0.0); // no rate: no VAT

    // Everything locked: nothing changes, the action is not kept.
    Select({1});
    // With the locked row alone, no record changes and Do returns false.
    QLMCompteListApplyRecordAction locked(*list, infos);
    EXPECT_FALSE(locked.Do());
}

TEST_F(CompteListApplyActionTest, TheDialogIsPresetWithTheValuesTheRowsShare)
{
    const ResID food = AddCategorie("Alimentation");
    const ResID car = AddCategorie("Voiture");
    // The byte 8E is é in Mac Roman, so this label and "MARCHE" differ only by case and accent.
    // The categories differ on purpose, to show a field that is not preset.
    const uint32_t a = Add("March\x8E", -20, Day(1, 3, 2025), kOpEngage,
                           [&](Operation& op) { op.Set(Operation::categorie, food); });
    const uint32_t b = Add("MARCHE", -30, Day(1, 3, 2025), kOpEngage,
                           [&](Operation& op) { op.Set(Operation::categorie, car); });
    OpenList();
    SortBy(kClassementMontant, true);
    ApplyDialogs dialogs;
    Select({1, 2});
    {
        // No edit function is set yet, so the dialog is cancelled and Do returns false, yet the
        // preset has been recorded.
        QLMCompteListApplyDialogAction cancelled(*list);
        EXPECT_FALSE(cancelled.Do());
    }
    EXPECT_EQ(dialogs.runs, 1);
    const ApplyInfos& p = dialogs.preset;
    EXPECT_TRUE(p.applyLibelle); // case and accents aside
    EXPECT_TRUE(p.applySign && p.sign == 0);
    EXPECT_TRUE(p.applyStatus && p.applyDate && p.applyMode);
    EXPECT_FALSE(p.applyCategorie);
    EXPECT_FALSE(p.applyVirement); // no transfer

    dialogs.edit = [&](ApplyInfos& infos) {
        // Starts from empty choices: the preset flags are on for the shared fields, and keeping
        // them would write the label, sign, date and others to both rows as well.
        infos = ApplyInfos();
        infos.applyCategorie = true;
        infos.categorie = food;
    };
    QLMCompteListApplyDialogAction action(*list);
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(Op(a).Get(Operation::categorie), food);
    EXPECT_EQ(Op(b).Get(Operation::categorie), food);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Op(b).Get(Operation::categorie), car);

    // A sub-operation first presets none of the operation's own values.
    AddSous(a, -20, 0, 7);
    uint32_t aRow = 0;
    ASSERT_TRUE(list->FindOperationRow(a, aRow));
    list->SetOperationExpanded(aRow, true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"March\x8E", "S:-20", "MARCHE"}));
    CPArray_T<ListDataItem> rows;
    // The sub-operation of row 2 comes first and the operation "MARCHE" second. The sign is still
    // shared, since -20 and -30 are both negative.
    rows.AddItem(list->GetRow(2));
    rows.AddItem(list->GetRow(3));
    ApplyInfos gathered;
    ASSERT_TRUE(QLMGatherApplyInfos(*list, rows, gathered));
    EXPECT_FALSE(gathered.applyStatus || gathered.applyDate || gathered.applyMode || gathered.applyTva);
    EXPECT_FALSE(gathered.applyMois); // 7 against the operation's month
    EXPECT_TRUE(gathered.applySign);
    CPArray_T<ListDataItem> none;
    // No rows: nothing to gather, and false is returned.
    EXPECT_FALSE(QLMGatherApplyInfos(*list, none, gathered));
}

TEST_F(CompteListApplyActionTest, AddingUpTakesTheSubOperationsTotalOnlyWhereThereAreSome)
{
    const uint32_t split = Add("split", -100, Day(1, 3, 2025), kOpEngage, [](Operation& op) {
        op.Set(Operation::montantTva, -10.0);
        op.Set(Operation::montantOrigine, -90.0);
    });
    AddSous(split, -60, -5);
    AddSous(split, -25, -2);
    const uint32_t plain = Add("plain", -7, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    Select({1, 2});
    QLMCompteListAjustTotalAction action(*list);
    // The split takes the sums of its parts: -60 - 25 = -85 for the amount and -5 - 2 = -7 for the
    // VAT. Its original amount is set to 0, and the operation without parts keeps its -7.
    ASSERT_TRUE(action.Do());
    EXPECT_DOUBLE_EQ(Op(split).Get(Operation::montant), -85.0);
    EXPECT_DOUBLE_EQ(Op(split).Get(Operation::montantTva), -7.0);
    EXPECT_DOUBLE_EQ(Op(split).Get(Operation::montantOrigine), 0.0);
    EXPECT_DOUBLE_EQ(Op(plain).Get(Operation::montant), -7.0);
    ASSERT_TRUE(action.Undo());
    EXPECT_DOUBLE_EQ(Op(split).Get(Operation::montant), -100.0);

    // Only an operation without sub-operations: nothing to do.
    Select({2});
    QLMCompteListAjustTotalAction nothing(*list);
    EXPECT_FALSE(nothing.Do());
}

TEST_F(CompteListApplyActionTest, MovingSubOperationsToAnotherOperationAndBack)
{
    const uint32_t from = Add("from", -100, Day(1, 3, 2025));
    AddSous(from, -60, 0);
    AddSous(from, -40, 0);
    const uint32_t to = Add("to", -10, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    list->SetOperationExpanded(1, true);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"from", "S:-60", "S:-40", "to"}));
    // The drag holds a sub-operation and also the operation's own row, in that order. Only the
    // sub-operation is expected to move.
    const std::vector<ListDataItem> dragged = {list->GetRow(2), list->GetRow(1)};

    // Onto their own operation: nothing moves.
    QLMCompteListMoveSousOpsAction same(*list, dragged, from);
    EXPECT_FALSE(same.Do());
    EXPECT_EQ(Op(from).Get(Operation::sousOpsNbr), 2);

    QLMCompteListMoveSousOpsAction action(*list, dragged, to);
    // The part of -60 goes over and the one of -40 stays, so each operation ends with one part and
    // with a total that matches it. Undo and Redo are checked on the counts of both sides.
    ASSERT_TRUE(action.Do());
    EXPECT_EQ(Op(from).Get(Operation::sousOpsNbr), 1);
    EXPECT_DOUBLE_EQ(Op(from).Get(Operation::montantSousOp), -40.0);
    EXPECT_EQ(Op(to).Get(Operation::sousOpsNbr), 1);
    EXPECT_DOUBLE_EQ(Op(to).Get(Operation::montantSousOp), -60.0);
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Op(from).Get(Operation::sousOpsNbr), 2);
    EXPECT_EQ(Op(to).Get(Operation::sousOpsNbr), 0);
    ASSERT_TRUE(action.Redo());
    EXPECT_EQ(Op(to).Get(Operation::sousOpsNbr), 1);
}

} // namespace

}  // namespace file_qlm_compte_list_apply_action_test
