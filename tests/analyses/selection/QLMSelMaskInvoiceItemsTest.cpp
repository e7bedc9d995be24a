// The criteria that only the invoices' selection uses: the reference, the
// plain amount, the whole number, yes/no and the invoice's state. They run
// here in the account's dialog, after its own criteria, as the invoices'
// dialog would make them.
#include "tests/analyses/selection/QLMSelectionMaskDialogFixture.h"

#include "ui/CPDialogPeer.h"

#include <cstring>

namespace {

// The new criteria take the rows after the account's own, in the order the dialog's constructor
// adds them. Inserting one there, or adding a criterion to the account's dialog, shifts these
// numbers, and the scripted steps would then select another row.
constexpr int16_t kReferenceRow = 17;
constexpr int16_t kMontantRow = 18;
constexpr int16_t kLongRow = 19;
constexpr int16_t kBoolRow = 20;
constexpr int16_t kEtatRow = 21;

// The account's dialog with the five invoice criteria appended. The base constructor runs first,
// which puts its criteria ahead of these. The typed pointers let a test set and read a criterion
// directly, without going through its row.
class QLMInvoiceCriteriaDialog : public QLMRudavaRelectionMaskDialog {
public:
    QLMInvoiceCriteriaDialog(QLMSelectionHandler_T<QLMSelectionMask>& handler, bool renameMode)
        : QLMRudavaRelectionMaskDialog(handler, renameMode)
    {
        reference = AddCriterion<QLMSelMaskReferenceItem>(int16_t(626), int16_t(1));
        montant = AddCriterion<QLMSelMaskMontantItem>(int16_t(350), int16_t(1), int16_t(33));
        count = AddCriterion<QLMSelMaskLongItem>(int16_t(366), int16_t(3), int16_t(35));
        paid = AddCriterion<QLMSelMaskBoolItem>(int16_t(257), int16_t(1));
        etat = AddCriterion<QLMSelMaskEtatFactureItem>(int16_t(600), int16_t(11));
    }

    // Not owned here: this class never deletes them, and they serve only as long as the dialog
    // exists.
    QLMSelMaskReferenceItem* reference;
    QLMSelMaskMontantItem* montant;
    QLMSelMaskLongItem* count;
    QLMSelMaskBoolItem* paid;
    QLMSelMaskEtatFactureItem* etat;
};

using QLMScriptedInvoiceMask = QLMScriptedMask<QLMInvoiceCriteriaDialog>;

// The tests work either directly on the criteria, by SetValues, GetValues and GetSummary, or
// through Run, where scripted steps act on the dialog as a user would.
class QLMSelMaskInvoiceItemsTest : public QLMSelectionMaskDialogTest {
protected:
    QLMSelMaskInvoiceItemsTest() : handler(*compte), dialog(handler, false) {}

    int16_t Run()
    {
        Str255 name;
        CPSetPString(name, "Factures");
        return dialog.Run(name, mask.Get(), true, true, false);
    }

    // Declared before the dialog, which receives it by reference in its constructor; members are
    // built in this order.
    QLMRudavaRelectionHandler handler;
    QLMScriptedInvoiceMask dialog;
    QLMSelectionMaskHolder mask;
};

TEST_F(QLMSelMaskInvoiceItemsTest, TransfersKeepBothBoundsAndCutTheReference)
{
    // The plain amounts and whole numbers copy both bounds whatever the mode.
    struct Case {
        // The summaries below show how modes read: 1 restricts nothing, 2 is equality and 4 is a
        // range.
        int16_t mode;
        double first, second;
        const char* amounts;
        const char* counts;
    };
    // The counts are these doubles converted to integers, which cuts towards zero, so -12.5
    // becomes -12. 3000000000 doesn't fit 32 signed bits and shows as 3000000000 - 4294967296 =
    // -1294967296, while the amount shows it whole.
    for (const Case& c : {Case{1, 5, 9, "", ""}, Case{2, -12.5, 40, "égal(e) à -12,50", "égal à -12"},
                          Case{4, 10, 3000000000.0, "compris(e) entre 10,00 et 3000000000,00",
                               "compris entre 10 et -1294967296"}}) {
        dialog.montant->SetValues(c.mode, c.first, c.second);
        int16_t mode = 0;
        double first = 0;
        double second = 0;
        dialog.montant->GetValues(mode, first, second);
        EXPECT_EQ(mode, c.mode);
        EXPECT_DOUBLE_EQ(first, c.first);
        EXPECT_DOUBLE_EQ(second, c.second);
        // 1000 is wide enough for these summaries to come out unshortened.
        EXPECT_EQ(dialog.montant->GetSummary(1000), Bytes(c.amounts));

        dialog.count->SetValues(c.mode, int64_t(c.first), int64_t(c.second));
        int64_t low = 0;
        int64_t high = 0;
        dialog.count->GetValues(mode, low, high);
        EXPECT_EQ(low, int64_t(c.first));
        // 64 bits kept, 32 shown.
        EXPECT_EQ(high, int64_t(c.second));
        EXPECT_EQ(dialog.count->GetSummary(1000), Bytes(c.counts)) << c.mode;
    }
    int64_t low = 0;
    int64_t high = 0;
    int16_t mode = 0;
    // The extremes, with the first above the second: the bounds are neither clamped nor put in
    // order.
    dialog.count->SetValues(2, INT64_MAX, INT64_MIN);
    dialog.count->GetValues(mode, low, high);
    EXPECT_EQ(low, INT64_MAX);
    EXPECT_EQ(high, INT64_MIN);

    Str255 text;
    // 14 characters go in and the first 12 stay, which cuts the final "23". The cut is made when
    // the value is set, so the summary and GetValues agree.
    dialog.reference->SetValues(CPSetPString(text, "FA-2026-000123"));
    EXPECT_EQ(dialog.reference->GetSummary(1000), "FA-2026-0001");
    dialog.reference->GetValues(text);
    EXPECT_EQ(std::string(CPPStringView(text)), "FA-2026-0001");
    EXPECT_EQ(dialog.reference->GetName(), Bytes("Référence"));
}

TEST_F(QLMSelMaskInvoiceItemsTest, TheStatesOfferTheirOwnLabels)
{
    struct Case {
        QLMSelMaskStateItem* item;
        // For yes/no, first is yes and second is no. For the invoice's state they are "Devis",
        // "Bon de livraison" and "Facture", in that order.
        uint8_t first, second, third;
        const char* summary;
        bool restricts;
    };
    // All included gives an empty summary and no restriction, none included gives "-" and does
    // restrict. In the third case only the unused third flag of yes/no is set, and that counts as
    // none.
    for (const Case& c : {Case{dialog.paid, 1, 1, 0, "", false}, Case{dialog.paid, 0, 1, 0, "Non", true},
                          Case{dialog.paid, 0, 0, 1, "-", true}, Case{dialog.etat, 1, 1, 1, "", false},
                          Case{dialog.etat, 0, 1, 1, "Bon de livraison, Facture", true},
                          Case{dialog.etat, 1, 0, 0, "Devis", true}}) {
        c.item->SetValues(c.first, c.second, c.third);
        EXPECT_EQ(c.item->GetSummary(1000), c.summary);
        // Starts at 9, which no case uses, so the check below sees whether GetValues wrote it.
        // Flags the caller doesn't need may be passed as null.
        uint8_t third = 9;
        EXPECT_EQ(c.item->GetValues(nullptr, nullptr, &third), c.restricts) << c.summary;
        // A state beyond the two of yes/no stays included.
        EXPECT_EQ(third, c.item == dialog.paid ? 1 : c.third);
    }
}

TEST_F(QLMSelMaskInvoiceItemsTest, EachEditorShowsItsBandAndIsReadBack)
{
    // Each flag starts at the value that fails, so a step that never ran can't pass unnoticed.
    bool referenceBand = false;
    bool operatorHidden = false;
    bool thirdBoxHidden = false;
    double shownAmount = -1;
    dialog.steps = {[](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kReferenceRow); },
                    [&](QLMScriptedInvoiceMask& d) {
                        // The reference shares the text field, item 9, with the labels but has no
                        // "et"/"ou", so item 10 has to be hidden.
                        referenceBand = d.GetPlatformItem(9)->IsShown();
                        operatorHidden = !d.GetPlatformItem(10)->IsShown();
                        return QLMTypeIn(d, 9, "REF-0042-XYZ-99");
                    },
                    [](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kMontantRow); },
                    [](QLMScriptedInvoiceMask& d) { return QLMChoose(d, 14, 4); },
                    [](QLMScriptedInvoiceMask& d) { return QLMTypeIn(d, 16, "-20"); },
                    [](QLMScriptedInvoiceMask& d) { return QLMTypeIn(d, 19, "150"); },
                    [](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kLongRow); },
                    [](QLMScriptedInvoiceMask& d) { return QLMChoose(d, 14, 6); },
                    [](QLMScriptedInvoiceMask& d) { return QLMTypeIn(d, 16, "12"); },
                    [](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kBoolRow); },
                    [&](QLMScriptedInvoiceMask& d) {
                        // Yes/no has two boxes; the third, item 39, is used only by criteria with
                        // three states.
                        thirdBoxHidden = !d.GetPlatformItem(39)->IsShown();
                        return QLMChoose(d, 37, 0);
                    },
                    [](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kEtatRow); },
                    [](QLMScriptedInvoiceMask& d) { return QLMChoose(d, 37, 0); },
                    // Back to the amount: its bounds as they were left.
                    [](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kMontantRow); },
                    [&](QLMScriptedInvoiceMask& d) {
                        // Item 16 held the whole number's 12 in the meantime. Finding -20 again
                        // shows that each criterion keeps its own values and reloads the shared
                        // fields when its row is selected.
                        shownAmount = static_cast<CPDialogNumTextItem*>(d.GetItem(16))->GetValue();
                        return int16_t(1);
                    }};
    // The last step returns 1, and Run gives that back when the dialog is accepted.
    ASSERT_EQ(Run(), 1);
    EXPECT_TRUE(referenceBand);
    EXPECT_TRUE(operatorHidden);
    EXPECT_TRUE(thirdBoxHidden);
    EXPECT_DOUBLE_EQ(shownAmount, -20);
    Str255 text;
    dialog.reference->GetValues(text);
    // The 15 characters typed are cut to 12, as with SetValues.
    EXPECT_EQ(std::string(CPPStringView(text)), "REF-0042-XYZ");
    int16_t mode = 0;
    double first = 0;
    double second = 0;
    dialog.montant->GetValues(mode, first, second);
    EXPECT_EQ(mode, 4);
    EXPECT_DOUBLE_EQ(first, -20);
    EXPECT_DOUBLE_EQ(second, 150);
    int64_t low = 0;
    int64_t high = 0;
    dialog.count->GetValues(mode, low, high);
    EXPECT_EQ(mode, 6);
    // The second bound isn't compared: mode 6, "commence par", uses a single value.
    EXPECT_EQ(low, 12);
    EXPECT_EQ(dialog.count->GetSummary(1000), "commence par 12");
    EXPECT_EQ(dialog.paid->GetSummary(1000), "Non");
    EXPECT_EQ(dialog.etat->GetSummary(1000), "Bon de livraison, Facture");
}

TEST_F(QLMSelMaskInvoiceItemsTest, BackspaceAndResetClearTheInvoiceCriteria)
{
    Str255 text;
    dialog.reference->SetValues(CPSetPString(text, "A1"));
    dialog.montant->SetValues(2, 10, 0);
    dialog.etat->SetValues(0, 0, 1);
    // Not empty at first, so that the check for an empty field depends on the step having read it.
    std::string afterBackspace = "?";
    dialog.steps = {[](QLMScriptedInvoiceMask& d) { return QLMSelectRow(d, kReferenceRow); },
                    [](QLMScriptedInvoiceMask& d) {
                        // 8 is the backspace character. It goes to the list, not to the text
                        // field, and acts on the selected row.
                        d.GetList().HandleKeyDown(8, 0);
                        return int16_t(5);
                    },
                    [&](QLMScriptedInvoiceMask& d) {
                        // Read before item 40 resets the dialog, so the empty field is the work of
                        // the backspace alone. The amount and the state are checked only after the
                        // reset.
                        afterBackspace = QLMFieldText(d, 9);
                        return int16_t(40);
                    },
                    [](QLMScriptedInvoiceMask&) { return int16_t(1); }};
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(afterBackspace, "");
    EXPECT_EQ(dialog.reference->GetSummary(1000), "");
    EXPECT_EQ(dialog.montant->GetSummary(1000), "");
    // The 7s must be overwritten: a reset leaves mode 1 with both bounds at zero, not just an
    // empty summary.
    double first = 7;
    double second = 7;
    int16_t mode = 0;
    dialog.montant->GetValues(mode, first, second);
    EXPECT_EQ(mode, 1);
    EXPECT_DOUBLE_EQ(first, 0);
    EXPECT_EQ(dialog.etat->GetSummary(1000), "");
}

} // namespace
