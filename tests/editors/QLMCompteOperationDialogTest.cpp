// The operation entry dialog on an account file, its waits scripted: the
// amount and VAT as stored, formula errors, null and multiple-VAT
// operations, the states of cash accounts and cleared amounts, the layout
// made once, the month rules, the cheque numbers proposed and checked, and
// the predefined operations with their sub-operations.
#include "editors/QLMCompteOperationDialog.h"

#include "editors/QLMOperationDialogItems.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogPopUpItem.h"

#include <cmath>

namespace {

using OperationDialog = QLMScripted<QLMCompteOperationDialog>;

class AcceptingTvaEditor : public QLMTVAMultipleEditor {
public:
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
        int16_t tva;
    };
    AcceptingTvaEditor editor;
    std::string vatShown, selected, sousOpEnabled;
    const Case cases[] = {
        {"100 without VAT",
         [&](OperationDialog& d) {
             d.steps = {[](OperationDialog& d) { return QLMPick(d, 26, 1); },
                        [](OperationDialog& d) { return QLMType(d, 16, "100"); },
                        [](OperationDialog&) { return int16_t(12); },
                        [&](OperationDialog& d) {
                            vatShown = QLMItemText(d, 24);
                            return int16_t(1);
                        }};
         },
         true, -120.0, -20.0, 1},
        {"(1+ is refused",
         [&](OperationDialog& d) {
             d.steps = {[](OperationDialog& d) { return QLMType(d, 16, "(1+"); },
                        [](OperationDialog&) { return int16_t(1); },
                        [&](OperationDialog& d) {
                            int16_t start = 0, end = 0;
                            static_cast<CPDialogTextItem*>(d.GetItem(16))->GetSelection(start, end);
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
                            sousOpEnabled = d.IsItemEnabled(3) ? "enabled" : "disabled";
                            return int16_t(1);
                        }};
         },
         true, -60.0, -10.0, 0},
        {"null operation",
         [&](OperationDialog& d) {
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
        run.operation.Set(Operation::tva, int16_t(rateId));
        run.wantsSousOperations = true;
        c.script(dialog);
        EXPECT_EQ(dialog.Run(run), c.confirmed) << c.what;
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
    EXPECT_EQ(editor.runs, 1);
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_NE(presenter.shown.back().find("Erreur de formule"), std::string::npos) << presenter.shown.back();
}
