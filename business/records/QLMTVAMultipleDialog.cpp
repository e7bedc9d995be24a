/*
 * Splits an operation's amount and VAT over rate rows, with one last row showing what is still
 * unassigned. Run loops: it finds the first row without a rate, makes that the remainder, lays the
 * dialog out for that many rows, recomputes remainder and totals, then waits for a hit. A hit on a
 * row goes to RowHit, which recalculates the row's other amounts, and the next pass brings the
 * rest of the dialog in line. The caller's lines and sums change only on a confirmed "OK".
 */
#include "business/records/QLMTVAMultipleDialog.h"

#include "core/CPMoney.h"
#include "storage/CPResourceSet.h"
#include "editors/QLMEntrySets.h"
#include "records/UserTiers.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int16_t kNoneMenu = 13; // "Non définie"
constexpr int16_t kRemainder = 46, kTotalLabel = 49, kTotals = 50, kAdjust = 53;
// Below this size a rate or a remainder counts as zero, which absorbs floating-point residue.
constexpr double kZero = 0.0001;

// A row takes four consecutive items: its pop-up, then these three. Row 2 has its pop-up at 14 and
// its amounts at 15, 16 and 17; row 9 ends at 45, just before the remainder's static items at 46.
int16_t HT(int16_t row) { return int16_t(7 + 4 * row); }
int16_t VAT(int16_t row) { return int16_t(8 + 4 * row); }
int16_t TTC(int16_t row) { return int16_t(9 + 4 * row); }

} // namespace

// The pop-ups are built on the rates menu set, so it is declared before them: members are
// destroyed in reverse order, and the set outlives its users.
struct QLMTVAMultipleDialog::Items {
    std::unique_ptr<CPMenuResourceSet> rates;
    std::vector<std::unique_ptr<CPResourceSetPopUpItem>> popUps;
    std::vector<std::unique_ptr<CPDialogNumTextItem>> amounts; // by item, from 7
    std::vector<std::unique_ptr<CPDialogNumStaticItem>> statics; // 46..48, 50..52
};

QLMTVAMultipleDialog::QLMTVAMultipleDialog(CPResourceSet& rates, const QLMAmountDisplay& display)
    : CPDialog(1510, 0, nullptr, 1, 2), fRates(rates), fDisplay(display), fItems(std::make_unique<Items>())
{
}

// Defined here because destroying the unique_ptr needs the complete Items type, which the header
// just declares.
QLMTVAMultipleDialog::~QLMTVAMultipleDialog() = default;

double QLMTVAMultipleDialog::Round(double value) const { return CPRoundToDecimals(fDisplay.decimals, value); }

// Gives the rate as a percentage, 20 for 20 %. The output is left alone when the result is false.
bool QLMTVAMultipleDialog::RateOf(int16_t row, double& rate) const
{
    const int32_t id = fItems->popUps[size_t(row)]->GetValue();
    TauxTVA record;
    if (id == 0 || !fRates.TryReadResource(ResID(id), &record, int32_t(sizeof(record))))
        return false;
    rate = GetTauxTVAEffectiveRate(record);
    return true;
}

// The item must be an amount, not a pop-up. Item 16, the VAT of row 2, gives 9 / 4 * 3 + 9 % 4 =
// 7, the eighth element of the packed vector.
CPDialogNumTextItem& QLMTVAMultipleDialog::Field(int16_t item) const
{
    // Three amounts a row, four items a row.
    return *fItems->amounts[size_t((item - 7) / 4 * 3 + (item - 7) % 4)];
}

double QLMTVAMultipleDialog::Amount(int16_t item) const { return Round(Field(item).GetValue()); }

void QLMTVAMultipleDialog::SetAmount(int16_t item, double value) { Field(item).SetValue(Round(value)); }

// Adds amounts already rounded one by one, so a sum agrees with the figures on screen. The row
// numbered last is itself left out.
void QLMTVAMultipleDialog::Sums(int16_t last, double& ht, double& vat, double& ttc) const
{
    ht = vat = ttc = 0;
    for (int16_t row = 0; row < last; ++row) {
        ht += Amount(HT(row));
        vat += Amount(VAT(row));
        ttc += Amount(TTC(row));
    }
}

// rows counts the remainder row. Going from 10 rows to 3 moves everything below up by seven row
// heights, shows items 6 to 17 and hides 18 to 45. Sizes change by the difference from fShown, so
// that member has to match the window at all times; it starts at kRows, the full dialog.
void QLMTVAMultipleDialog::Layout(int16_t rows)
{
    CPDialog& d = *this;
    if (rows != fShown) {
        const int16_t dv = int16_t((rows - fShown) * fRowHeight);
        d.GrowBy(0, dv);
        d.MoveItems(1, 2, 0, dv);
        d.MoveItems(kTotalLabel, kAdjust, 0, dv);
        fShown = rows;
    }
    d.ShowItems(6, int16_t(4 * rows + 5), true);
    // With all ten rows shown the first item to hide would be 46, already one of the remainder's
    // statics, so nothing is hidden.
    if (4 * rows + 6 <= TTC(kRows - 1))
        d.ShowItems(int16_t(4 * rows + 6), TTC(kRows - 1), false);
    // The remainder's amounts are read-only: static items take their places.
    const int16_t remainder = int16_t(rows - 1);
    for (int16_t column = 0; column < 3; ++column) {
        const int16_t field = int16_t(HT(remainder) + column);
        d.HideItem(field);
        Rect place;
        d.GetItemRect(field, place);
        d.SetItemRect(int16_t(kRemainder + column), place);
        Rect total;
        d.GetItemRect(int16_t(kTotals + column), total);
        // Each total takes the left edge and width of the column above it but keeps its own height
        // in the window.
        const int16_t width = int16_t(place.right - place.left);
        total.left = place.left;
        total.right = int16_t(place.left + width);
        d.SetItemRect(int16_t(kTotals + column), total);
    }
}

// Column 0 is the pop-up, 1 the amount without VAT, 2 the VAT and 3 the amount with VAT. A row
// without a readable rate keeps its amounts as typed.
void QLMTVAMultipleDialog::RowHit(int16_t hit)
{
    if (hit < 6 || hit > TTC(kRows - 1))
        return;
    const int16_t row = int16_t((hit - 6) / 4), column = int16_t((hit - 6) % 4);
    double t = 0;
    if (!RateOf(row, t))
        return;
    switch (column) {
    case 0:
    case 3: {
        const double ttc = Amount(TTC(row));
        // At 20 %, an amount of 120 with VAT gives 120 * 100 / 120 = 100. The VAT is the
        // difference, 20, rather than a second rounded product, so the two parts add up to the
        // amount exactly as typed.
        const double ht = Round(ttc * 100 / (t + 100));
        SetAmount(HT(row), ht);
        SetAmount(VAT(row), ttc - ht);
        Field(HT(row)).SelectText();
        break;
    }
    case 1: {
        const double ht = Amount(HT(row));
        const double vat = Round(t * ht / 100);
        SetAmount(VAT(row), vat);
        SetAmount(TTC(row), ht + vat);
        break;
    }
    default: {
        const double vat = Amount(VAT(row));
        // A VAT of 20 at 20 % gives a base of 100. At a rate of zero no base can be derived from
        // the VAT, so it becomes 0 instead of a division by zero.
        const double ht = std::fabs(t) >= kZero ? Round(vat * 100 / t) : 0.0;
        SetAmount(HT(row), ht);
        SetAmount(TTC(row), ht + vat);
        break;
    }
    }
}

// A tva of 0 means the operation has no VAT yet, and the VAT total then follows the rows.
// Otherwise tva and montant are fixed totals that the rows are measured against.
bool QLMTVAMultipleDialog::Run(QLMTVALines& lines, double& tvaTotal, double& amount, double tva, double montant)
{
    CPDialog& d = *this;
    fItems->rates = QLMMakeMenuSet(&fRates);
    for (int16_t row = 0; row < kRows; ++row) {
        QLMTVAMultipleItem line;
        const bool given = uint32_t(row) < lines.GetCount();
        if (given)
            lines.GetItem(uint32_t(row + 1), line);
        fItems->popUps.push_back(std::make_unique<CPResourceSetPopUpItem>(
            d, PopUpOf(row), *fItems->rates, kNoneMenu, given ? line.tva : int16_t(0), false, false, false, false,
            true));
        const double ht = Round(line.montantHT), vat = Round(line.montantTva);
        // The item number skips the pop-ups: with 0, 1 and 2 amounts made the next items are 7, 8
        // and 9, with 3 made it is 11. Field relies on this order.
        for (const double value : {ht, vat, Round(ht + vat)})
            fItems->amounts.push_back(std::make_unique<CPDialogNumTextItem>(
                d, int16_t(7 + fItems->amounts.size() + fItems->amounts.size() / 3), fDisplay.decimals,
                fDisplay.thousandsSeparator, false, value));
    }
    // Index 0 to 2 of the vector holds the remainder and 3 to 5 the totals, as the loop below
    // expects.
    for (const int16_t index : {46, 47, 48, 50, 51, 52})
        fItems->statics.push_back(
            std::make_unique<CPDialogNumStaticItem>(d, index, fDisplay.decimals, fDisplay.thousandsSeparator, 0.0));
    fRowHeight = d.GetItemVOffset(HT(0), HT(1));
    const double T = montant;
    double V = tva;
    d.Show();
    fItems->amounts[0]->SelectText();
    for (;;) {
        // The first row without a rate becomes the remainder; when the first nine have one, the
        // tenth does. Rates in rows 0 and 1 give rows = 3 and remainder = 2. Removing the rate of
        // a middle row therefore also drops the rows after it, which are cleared further down.
        int16_t rows = kRows;
        for (int16_t row = 0; row < kRows - 1; ++row)
            if (fItems->popUps[size_t(row)]->GetValue() == 0) {
                rows = int16_t(row + 1);
                break;
            }
        Layout(rows);
        const int16_t remainder = int16_t(rows - 1);
        double sumHT = 0, sumVAT = 0, sumTTC = 0;
        if (rows >= 2)
            Sums(remainder, sumHT, sumVAT, sumTTC);
        fItems->popUps[size_t(remainder)]->SetValue(0);
        if (tva == 0)
            V = sumVAT;
        const double H = T - V;
        // For an amount of 250 without VAT given and one row of 100, 20 and 120, V is 20 and H is
        // 230, leaving 130, 0 and 130.
        const double rest[3] = {Round(H - sumHT), Round(V - sumVAT), Round(T - sumTTC)};
        for (int16_t column = 0; column < 3; ++column) {
            // The hidden fields get the remainder as well as the statics. When the user then picks
            // a rate for this row, RowHit starts from that amount with VAT.
            SetAmount(int16_t(HT(remainder) + column), rest[column]);
            fItems->statics[size_t(column)]->SetValue(fDisplay.decimals, fDisplay.thousandsSeparator, rest[column]);
        }
        const double totals[3] = {H, V, T};
        for (int16_t column = 0; column < 3; ++column)
            fItems->statics[size_t(3 + column)]->SetValue(fDisplay.decimals, fDisplay.thousandsSeparator,
                                                          totals[column]);
        for (int16_t row = int16_t(remainder + 1); row < kRows; ++row) {
            fItems->popUps[size_t(row)]->SetValue(0);
            for (const int16_t item : {HT(row), VAT(row), TTC(row)})
                SetAmount(item, 0);
        }
        d.EnableItem(1, rows >= 2);

        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        // Gives the remainder to the last rate row: it receives the totals less the rows before
        // it, and the next pass finds nothing left. RowHit is not called, so that row's amounts
        // may differ slightly from what its rate gives.
        if (hit == kAdjust) {
            if (rows >= 2) {
                const int16_t last = int16_t(rows - 2);
                double ht = 0, vat = 0, ttc = 0;
                Sums(last, ht, vat, ttc);
                SetAmount(HT(last), Round(H) - ht);
                SetAmount(VAT(last), V - vat);
                SetAmount(TTC(last), T - ttc);
                for (int16_t row = remainder; row < kRows - 1; ++row)
                    for (const int16_t item : {HT(row), VAT(row), TTC(row)})
                        SetAmount(item, 0);
            }
            continue;
        }
        if (hit != 1) {
            RowHit(hit);
            continue;
        }
        if (rows < 2 || !d.Validate())
            continue;
        lines.RemoveAllItems();
        for (int16_t row = 0; row < remainder; ++row)
            lines.AddItem({int16_t(fItems->popUps[size_t(row)]->GetValue()), Amount(HT(row)), Amount(VAT(row))});
        // A remainder is stored as a line with rate 0. On reopening, its empty pop-up makes it the
        // remainder row again.
        if (std::fabs(rest[0]) >= kZero || std::fabs(rest[1]) >= kZero)
            lines.AddItem({int16_t(0), rest[0], rest[1]});
        // Both sums cover the rate rows alone; a stored remainder line is not counted in them.
        tvaTotal = sumVAT;
        amount = sumTTC;
        return true;
    }
}

bool QLMTVAMultipleDialogEditor::Run(QLMCompte& compte, QLMTVALines& lines, double& tvaTotal, double& amount,
                                     double tva, double montant)
{
    // An account without a VAT rates set opens no dialog and answers false, just as a cancel does.
    CPResourceSet* rates = compte.GetTauxTVASet();
    if (!rates)
        return false;
    QLMTVAMultipleDialog dialog(*rates, QLMGetAmountDisplay(compte));
    return dialog.Run(lines, tvaTotal, amount, tva, montant);
}
