// The loan and savings calculator: the instalment, interest and table of a
// loan, its insurance either in the rate or by the month, the monthly
// saving's rate, results that follow the inputs, a zero rate, the copied
// table and the record written back with the fields' bounds.
#include "editors/QLMPlacementEmpruntDialog.h"

#include "records/OperationAutoRecords.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogListItem.h"

#include <cmath>
#include <sstream>

namespace file_qlm_placement_emprunt_dialog_test {

namespace {

// Keeps the copied text in a string, so the test can read it and the real clipboard is left alone.
class CopyingDialog : public QLMScripted<QLMPlacementEmpruntDialog> {
public:
    using QLMScripted<QLMPlacementEmpruntDialog>::QLMScripted;
    void PutOnClipboard(const std::string& text) override { copied = text; }
    std::string copied;
};
using Scripted = QLMScripted<QLMPlacementEmpruntDialog>;
using Dialog = CopyingDialog;

int16_t Ok(CPDialog&) { return 1; }
int16_t Calculer(CPDialog&) { return 41; }

class QLMPlacementEmpruntDialogTest : public QLMEntryDialogTest {
protected:
    QLMPlacementEmpruntDialogTest() { InitPlacementEmprunt(record); }

    // A loan of amount over years at rate a year, the insurance per month or as a percentage.
    PlacementEmprunt Loan(double amount, double rate, int32_t years, double insurance = 0, bool perMonth = false)
    {
        PlacementEmprunt loan;
        InitPlacementEmprunt(loan);
        // Type 3 is a loan. Unit 7 counts in years, for the rate as for the duration; unit 5
        // counts in months.
        loan.Set(PlacementEmprunt::type, uint8_t(3));
        loan.Set(PlacementEmprunt::montant, amount);
        loan.Set(PlacementEmprunt::taux, rate);
        loan.Set(PlacementEmprunt::tauxUnit, uint8_t(7));
        loan.Set(PlacementEmprunt::duree, years);
        loan.Set(PlacementEmprunt::dureeUnit, uint8_t(7));
        loan.Set(PlacementEmprunt::assurance, insurance);
        // 1 makes the insurance an amount added to each instalment, 0 a percentage added to the
        // yearly rate.
        loan.Set(PlacementEmprunt::assuranceType, uint8_t(perMonth ? 1 : 0));
        return loan;
    }

    // pe is both the input and the result: the tests read the confirmed values back from the loan
    // they passed.
    bool Run(Dialog& dialog, PlacementEmprunt& pe, std::deque<Dialog::Step> steps)
    {
        dialog.steps = std::move(steps);
        return dialog.Run(pe, true);
    }

    PlacementEmprunt record;
};

} // namespace

TEST_F(QLMPlacementEmpruntDialogTest, ATenYearLoanHasItsInstalmentInterestAndACopiedTableOfEveryMonth)
{
    PlacementEmprunt loan = Loan(100000, 10, 10);
    Dialog dialog(entryGroup);
    ASSERT_TRUE(Run(dialog, loan,
                    {Calculer,
                     [](Scripted& d) {
                         // At 10 / 12 % a month over 120 months: 100000 x 0.0083333 / (1 -
                         // 1.0083333^-120) = 1321.5074.
                         EXPECT_EQ(QLMItemText(d, 38), QLMMac("Mensualité : 1321,51"));
                         // 120 x 1321.5074 = 158580.88, less the 100000 borrowed. The rounded
                         // instalment would give 158581.20, so the totals must come from the
                         // unrounded one.
                         EXPECT_EQ(QLMItemText(d, 39), QLMMac("Intérêts : 58580,88 soit 59% du montant emprunté"));
                         EXPECT_EQ(QLMItemText(d, 40), QLMMac("Coût global : 158580,88"));
                         EXPECT_TRUE(QLMEnabled(d, 42));
                         return int16_t(42);
                     },
                     [](Scripted& d) {
                         // Item 42 has switched to the table, where the copy button takes the
                         // place of the calculate button.
                         EXPECT_TRUE(QLMShown(d, 43));
                         EXPECT_FALSE(QLMShown(d, 41));
                         auto* table = static_cast<CPDialogTextListItem*>(d.GetItem(47));
                         EXPECT_EQ(table->CountRows(), 120);
                         Str255 last;
                         // Rows count from 0, so 119 is month 120. Its interest and principal,
                         // 10,92 + 1310,59, make up the instalment, and nothing remains due.
                         table->GetRowText(119, last);
                         EXPECT_EQ(std::string(CPPStringView(last)), "120\t10\t10,92\t1310,59\t0,00\t0,00");
                         return int16_t(43);
                     },
                     Ok}));
    std::istringstream lines(dialog.copied);
    std::vector<std::string> rows;
    // Rows end with a carriage return, the last one too. getline adds no empty row after it, so
    // the heading and 120 months make 121.
    for (std::string line; std::getline(lines, line, '\r');)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 121u);
    EXPECT_EQ(dialog.copied.back(), '\r');
    EXPECT_EQ(rows[0], QLMMac("Mois\tAn\tIntérêt\tPrincipal\tI. restant\tP. restant"));
    // First month: 100000 x 10 % / 12 = 833.33 of interest, and the rest of the instalment,
    // 488.17, is principal. That leaves 58580.88 - 833.33 of interest and 100000 - 488.17 of
    // principal.
    EXPECT_EQ(rows[1], "1\t1\t833,33\t488,17\t57747,55\t99511,83");
    // The year changes after each twelfth row: month 12 is still in year 1, month 13 opens year 2.
    EXPECT_EQ(rows[12].substr(0, 5), "12\t1\t");
    EXPECT_EQ(rows[13].substr(0, 5), "13\t2\t");
    // The record keeps the unrounded instalment; only the display stops at two decimals.
    EXPECT_NEAR(loan.Get(PlacementEmprunt::resultat), 1321.5074, 1e-4);
    EXPECT_EQ(loan.Get(PlacementEmprunt::type), 3);
}

TEST_F(QLMPlacementEmpruntDialogTest, InsuranceGoesIntoTheRateOrIsAddedToEachInstalment)
{
    // An empty interest means that line is not checked for the case; stored is the expected result
    // in the record.
    struct Case {
        double insurance;
        bool perMonth;
        std::string instalment;
        std::string interest;
        double stored;
    };
    // 10 % plus 0.5 % of insurance: an instalment at 10.5 % a year.
    const Case cases[] = {
        {0.5, false, QLMMac("Mensualité : 1349,35"), "", 1349.34997},
        {30, true, QLMMac("Mensualité : 1321,51 + 30,00 d'assurance = 1351,51"),
         QLMMac("Intérêts : 62180,88 soit 62% du montant emprunté"), 1321.5074 + 30},
    };
    // In the monthly case the insurance counts as interest: 58580.88 + 120 x 30 = 62180.88. The
    // stored result includes it as well, 1351.5074 and not 1321.5074.
    for (const Case& c : cases) {
        PlacementEmprunt loan = Loan(100000, 10, 10, c.insurance, c.perMonth);
        Dialog dialog(entryGroup);
        ASSERT_TRUE(Run(dialog, loan, {Calculer, [&](Scripted& d) {
                                           EXPECT_EQ(QLMItemText(d, 38), c.instalment) << c.insurance;
                                           if (!c.interest.empty()) {
                                               EXPECT_EQ(QLMItemText(d, 39), c.interest);
                                           }
                                           return int16_t(1);
                                       }}));
        EXPECT_NEAR(loan.Get(PlacementEmprunt::resultat), c.stored, 1e-3) << c.insurance;
        EXPECT_EQ(loan.Get(PlacementEmprunt::assuranceType), c.perMonth ? 1 : 0);
    }
}

TEST_F(QLMPlacementEmpruntDialogTest, ResultsFollowTheInputsAndAZeroRateDividesTheCapital)
{
    PlacementEmprunt loan = Loan(100000, 10, 10);
    Dialog dialog(entryGroup);
    // One calculation comes first: after it, typing in a field is enough to refresh the results,
    // without item 41.
    ASSERT_TRUE(Run(dialog, loan,
                    {Calculer, [](Scripted& d) { return QLMType(d, 29, "5"); },
                     [](Scripted& d) {
                         // Five years instead of ten: 60 instalments at the same rate.
                         EXPECT_EQ(QLMItemText(d, 38), QLMMac("Mensualité : 2124,70"));
                         return QLMType(d, 29, "0");
                     },
                     [](Scripted& d) {
                         // A duration of 0 has no instalment, so the result is emptied and the
                         // table button goes off.
                         EXPECT_EQ(QLMItemText(d, 38), "");
                         EXPECT_FALSE(QLMEnabled(d, 42));
                         // Both fields change in one step, but only the rate is returned as the
                         // item hit.
                         QLMType(d, 29, "10");
                         return QLMType(d, 25, "0");
                     },
                     [](Scripted& d) {
                         // Cleared: the results wait for a new calculation.
                         EXPECT_EQ(QLMItemText(d, 38), "");
                         return int16_t(41);
                     },
                     [](Scripted& d) {
                         // At a zero rate the usual formula would divide 0 by 0; the instalment is
                         // simply 100000 / 120.
                         EXPECT_EQ(QLMItemText(d, 38), QLMMac("Mensualité : 833,33"));
                         EXPECT_EQ(QLMItemText(d, 39), QLMMac("Intérêts : 0,00 soit 0% du montant emprunté"));
                         return int16_t(1);
                     }}));
    EXPECT_NEAR(loan.Get(PlacementEmprunt::resultat), 100000.0 / 120, 1e-9);
}

TEST_F(QLMPlacementEmpruntDialogTest, SavingsUseTheMonthlyEquivalentOfTheYearlyRate)
{
    namespace Calc = QLMPlacementEmpruntCalc;
    PlacementEmprunt saving;
    InitPlacementEmprunt(saving);
    saving.Set(PlacementEmprunt::type, uint8_t(1));
    // A sum of 100 put aside each month, for 12 months at 5 % a year.
    saving.Set(PlacementEmprunt::montantType, uint8_t(2));
    saving.Set(PlacementEmprunt::montant, 100.0);
    saving.Set(PlacementEmprunt::taux, 5.0);
    saving.Set(PlacementEmprunt::tauxUnit, uint8_t(7));
    saving.Set(PlacementEmprunt::duree, int32_t(12));
    saving.Set(PlacementEmprunt::dureeUnit, uint8_t(5));
    Dialog dialog(entryGroup);
    ASSERT_TRUE(Run(dialog, saving, {Calculer, [](Scripted& d) {
                                         // The monthly rate is 1.05^(1/12) - 1 = 0.4074 %, each
                                         // sum being paid in at the start of its month: 100 x
                                         // 12.3226. A plain 5 / 12 % would give 1233,00.
                                         EXPECT_EQ(QLMItemText(d, 20), QLMMac("Résultat : 1232,26"));
                                         EXPECT_EQ(QLMItemText(d, 10), "Montant");
                                         return int16_t(1);
                                     }}));
    EXPECT_NEAR(saving.Get(PlacementEmprunt::resultat), 1232.26, 0.005);
    EXPECT_EQ(saving.Get(PlacementEmprunt::montantType), 2);

    // Without interest a saving neither grows nor shrinks.
    const struct {
        int mode;
        double factor;
    } flat[] = {{1, 1.0}, {2, 12.0}, {3, 12.0}};
    // A zero rate must not be divided by: a single sum keeps the factor 1, and twelve payments add
    // up to 12.
    for (const auto& c : flat)
        EXPECT_DOUBLE_EQ(Calc::SavingsFactor(c.mode, 0.0, 12), c.factor) << c.mode;
    // The second question of a one-time saving divides by the growth.
    EXPECT_DOUBLE_EQ(Calc::SavingsFactor(1, 0.01, 12), std::pow(1.01, 12));
}

TEST_F(QLMPlacementEmpruntDialogTest, OkHoldsTheFieldsBoundsAndKeepsAFractionalInsurance)
{
    PlacementEmprunt loan = Loan(100000, 10, 10, 0.35);
    Dialog dialog(entryGroup);
    ASSERT_TRUE(Run(dialog, loan,
                    {[](Scripted& d) {
                         // The insurance is a percentage here, so it must be shown and stored with
                         // its decimals; rounded to a whole number it would be lost.
                         EXPECT_EQ(QLMItemText(d, 35), "0,35");
                         return QLMType(d, 29, "1000");
                     },
                     // Refused: the duration is 1 to 999.
                     Ok, [](Scripted& d) { return QLMType(d, 29, "20"); }, [](Scripted& d) { return QLMType(d, 23, "0"); },
                     // Refused: the amount must be above 0.
                     Ok, [](Scripted& d) { return QLMType(d, 23, "50000"); }, Ok}));
    // The refused 1000 and 0 leave no trace: the record holds the values typed after each refusal.
    EXPECT_DOUBLE_EQ(loan.Get(PlacementEmprunt::assurance), 0.35);
    EXPECT_EQ(loan.Get(PlacementEmprunt::duree), 20);
    EXPECT_DOUBLE_EQ(loan.Get(PlacementEmprunt::montant), 50000.0);
    // No calculation was made: the result is 0.
    EXPECT_DOUBLE_EQ(loan.Get(PlacementEmprunt::resultat), 0.0);
}

}  // namespace file_qlm_placement_emprunt_dialog_test
