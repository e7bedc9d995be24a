/*
 * Runs the savings and loan calculator: it turns an amount, a rate and a duration into a result, a
 * loan instalment or an amortisation table. Each turn of the dialog loop rereads the fields,
 * recalculates, redraws what changed and then waits for one action. The buttons mostly just set
 * flags that the next turn obeys, so results follow the fields once a calculation has been asked
 * for. The calculation functions take a monthly rate as a fraction and a number of months, so
 * units are converted before they are called. The caller's record fills the fields at the start
 * and is written only on acceptance.
 */
#include "editors/QLMPlacementEmpruntDialog.h"

#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMEntryGroup.h"
#include "records/OperationAutoRecords.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogGroupItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kPlacementEmpruntDialog = 1000;
constexpr int16_t kTexts = 370;
constexpr int16_t kKindsMenu = 52;
constexpr uint8_t kMonths = 5;
constexpr uint8_t kYears = 7;
// Modes are the pop-up's 1-based values, one more than the stored kind: 1 to 3 are savings, 4 is
// the loan.
constexpr int16_t kLoanMode = 4;

// A text of list 370 with its placeholders replaced in order.
std::string Text(int16_t index, std::initializer_list<std::string> values = {})
{
    Str255 text;
    CPGetIndString(kTexts, index, text);
    char digit = '1';
    for (const std::string& value : values) {
        Str255 param;
        CPReplaceParam(text, digit++, CPSetPString(param, value));
    }
    return std::string(CPPStringView(text));
}

std::string Number(int16_t decimals, bool grouping, double value)
{
    Str255 text;
    return std::string(CPPStringView(CPNumberToPString(text, decimals, grouping, value)));
}

// The stops of the amortisation table, for the width of its heading: the
// month and the year from the left, the four amounts each right-aligned at the
// end of an equal share of what is left, so that every column stands under its
// title and the last one ends inside the item.
std::vector<CPDialogTabStop> AmortisationStops(int16_t width)
{
    constexpr int16_t year = 44, amounts = 74, end = 4;
    std::vector<CPDialogTabStop> stops{{year, false}};
    const double share = std::max(0, width - amounts - end) / 4.0;
    for (int k = 1; k <= 4; ++k)
        stops.push_back({int16_t(amounts + std::lround(share * k)), true});
    return stops;
}

bool FirstQuestion(int kind, int code) { return kind == 0 ? code == 0 : code == 2; }

// The inverse of FirstQuestion for the savings kinds: the second question is stored as 1 for kinds
// 0 and 1 but as 0 for kind 2, and the first as 0 for kind 0 and 2 otherwise. Change the two
// functions together, or a saved record reopens on the wrong question.
uint8_t QuestionCode(int kind, bool first)
{
    if (kind == 0)
        return first ? 0 : 1;
    if (kind == 1)
        return first ? 2 : 1;
    return first ? 2 : 0;
}

} // namespace

// Mode 1 grows a single sum over n months. Mode 2 gives the final value of n equal sums paid at
// the start of each month: at r = 0.01 and n = 2 it is 2.01 * 1.01 = 2.0301. Mode 3 gives the
// present value of n equal sums taken at the end of each month, about 1.9704 for the same figures.
// The zero-rate case must precede the last two, which divide by r.
double QLMPlacementEmpruntCalc::SavingsFactor(int mode, double r, int n)
{
    const double growth = std::pow(1.0 + r, n);
    // Without interest a saving earns nothing: the factor counts the months.
    if (mode == 1)
        return growth;
    if (r == 0.0)
        return n;
    if (mode == 2)
        return (growth - 1.0) / r * (1.0 + r);
    return (1.0 - 1.0 / growth) / r;
}

// The constant payment that clears the capital in n months: 1200 at r = 0.01 over 12 months gives
// about 106.62. At a zero rate the formula would be 0 / 0, so the capital is simply divided,
// giving 100.
double QLMPlacementEmpruntCalc::Instalment(double capital, double r, int n)
{
    if (n <= 0)
        return 0.0;
    if (r == 0.0)
        return capital / n;
    const double growth = std::pow(1.0 + r, n);
    return capital * r * growth / (growth - 1.0);
}

std::vector<QLMPlacementEmpruntCalc::Row> QLMPlacementEmpruntCalc::Schedule(double capital, double r,
                                                                           double instalment, double interest, int n)
{
    std::vector<Row> rows;
    rows.reserve(size_t(std::max(n, 0)));
    double remaining = capital, remainingInterest = interest;
    for (int k = 1; k <= n; ++k) {
        // Interest is due on what remained before this payment, and the rest of the instalment
        // repays principal. With 1200, r = 0.01 and 106.62, the first month takes 12.00 of
        // interest and 94.62 of principal, leaving 1105.38.
        const double monthInterest = remaining * r;
        const double principal = instalment - monthInterest;
        remaining -= principal;
        remainingInterest -= monthInterest;
        // Month 12 belongs to year 1 and month 13 to year 2. The floor at zero is applied to the
        // row only, hiding a tiny negative remainder from rounding; the running values stay exact
        // for the next month.
        rows.push_back(Row{k, (k - 1) / 12 + 1, monthInterest, principal, std::max(0.0, remainingInterest),
                           std::max(0.0, remaining)});
    }
    return rows;
}

QLMPlacementEmpruntDialog::QLMPlacementEmpruntDialog(QLMEntryGroup& group)
    : CPDialog(kPlacementEmpruntDialog, 0, nullptr, 1, 2), fGroup(group)
{
}

QLMPlacementEmpruntDialog::~QLMPlacementEmpruntDialog() = default;

void QLMPlacementEmpruntDialog::PutOnClipboard(const std::string& text)
{
    CPSetClipboard(CPFourCC("TEXT"), text.data(), text.size());
}

bool QLMRunPlacementEmpruntDialog(QLMEntryGroup& group, PlacementEmprunt& record, bool withCancel)
{
    QLMPlacementEmpruntDialog dialog(group);
    return dialog.Run(record, withCancel);
}

// Works on a temporary record that is dropped on return, so nothing entered here is kept; the
// Cancel item is hidden since there is nothing to give up.
void QLMShowPlacementEmpruntCalculator(QLMEntryGroup& group, int kind)
{
    PlacementEmprunt record;
    InitPlacementEmprunt(record);
    record.Set(PlacementEmprunt::type, uint8_t(kind));
    QLMRunPlacementEmpruntDialog(group, record, false);
}

// Returns true only on item 1, after the fields have been copied to the record; item 2 returns
// false with the record untouched.
bool QLMPlacementEmpruntDialog::Run(PlacementEmprunt& record, bool withCancel)
{
    using R = PlacementEmprunt;
    namespace Calc = QLMPlacementEmpruntCalc;
    CPDialog& d = *this;
    const int16_t decimals = fGroup.GetDecimals();
    const bool grouping = fGroup.UsesThousandsSeparator();
    auto amountText = [&](double value) { return Number(decimals, grouping, value); };
    auto setText = [&](int16_t index, const std::string& text) {
        Str255 pascal;
        SetStaticText(index, CPSetPString(pascal, text));
    };
    // Reads the control's current state; an item the dialog lacks counts as off.
    auto on = [&](int16_t index) {
        CPDialogItemPeer* peer = GetPlatformItem(index);
        return peer && peer->GetValue() != 0;
    };

    // A stored type outside 0 to 3 is brought to the nearest valid kind before it becomes a pop-up
    // value.
    const int kind = std::clamp<int>(record.Get(R::type), 0, 3);
    CPDialogGroupBoxPopUpItem modeItem(d, 3, 4, kKindsMenu, kind + 1);
    CPDialogPanelItem savingsPanel(d, 5, 6, 20, modeItem, kind + 1 < kLoanMode);
    CPDialogPanelItem loanPanel(d, 21, 22, 40, modeItem, kind + 1 == kLoanMode);
    CPDialogPanelItem tablePanel(d, 44, 45, 47, modeItem, false);
    const bool first = FirstQuestion(kind, record.Get(R::montantType));
    CPDialogRadioButton question1(d, 6, 6, 7, first);
    CPDialogRadioButton question2(d, 7, 6, 7, !first);
    // The savings and loan panels have separate fields filled from the same record values. Later
    // edits in one do not reach the other, and acceptance reads the amount, rate and duration of
    // the current mode's panel.
    CPDialogPosNumTextItem savingsAmount(d, 11, decimals, grouping, false, record.Get(R::montant));
    CPDialogPosOrNullNumTextItem savingsRate(d, 13, 2, false, false, record.Get(R::taux));
    const bool yearly = record.Get(R::tauxUnit) == kYears, inYears = record.Get(R::dureeUnit) == kYears;
    CPDialogRadioButton savingsYearly(d, 14, 14, 15, yearly);
    CPDialogRadioButton savingsMonthly(d, 15, 14, 15, !yearly);
    CPDialogMinMaxLongTextItem savingsDuree(d, 17, record.Get(R::duree), 1, 999, false);
    CPDialogRadioButton savingsYears(d, 18, 18, 19, inYears);
    CPDialogRadioButton savingsMonths(d, 19, 18, 19, !inYears);
    CPDialogPosNumTextItem loanAmount(d, 23, decimals, grouping, false, record.Get(R::montant));
    CPDialogPosOrNullNumTextItem loanRate(d, 25, 2, false, false, record.Get(R::taux));
    CPDialogRadioButton loanYearly(d, 26, 26, 27, yearly);
    CPDialogRadioButton loanMonthly(d, 27, 26, 27, !yearly);
    CPDialogMinMaxLongTextItem loanDuree(d, 29, record.Get(R::duree), 1, 999, false);
    CPDialogRadioButton loanYears(d, 30, 30, 31, inYears);
    CPDialogRadioButton loanMonths(d, 31, 30, 31, !inYears);
    CPDialogPosOrNullNumTextItem frais(d, 33, decimals, grouping, false, record.Get(R::frais));
    // Two decimals, so that a stored 0.35 comes back as it was.
    CPDialogPosOrNullNumTextItem assurance(d, 35, 2, false, false, record.Get(R::assurance));
    const bool perMonth = record.Get(R::assuranceType) == 1;
    CPDialogRadioButton assurancePercent(d, 36, 36, 37, !perMonth);
    CPDialogRadioButton assuranceMonthly(d, 37, 36, 37, perMonth);
    CPDialogTextListItem table(d, 47);
    std::vector<std::unique_ptr<CPDialogStaticTextItem>> texts;
    for (int16_t index : {8, 9, 10, 20, 38, 39, 40, 45, 46})
        texts.push_back(std::make_unique<CPDialogStaticTextItem>(d, index, true));
    if (!withCancel)
        HideItem(2);
    // The heading and the rows get the same stops, measured on the heading, so that titles and
    // figures stay aligned.
    if (CPDialogItemPeer* heading = GetPlatformItem(46)) {
        const Rect frame = heading->GetRect();
        const std::vector<CPDialogTabStop> stops = AmortisationStops(int16_t(frame.right - frame.left));
        heading->SetTabStops(stops);
        if (CPDialogItemPeer* rows = GetPlatformItem(47))
            rows->SetTabStops(stops);
    }

    // Working values of one run.
    double r = 0, capital = 0, instalment = 0, total = 0, interest = 0, result = 0, insurance = 0, fees = 0;
    int n = 0;
    bool savingsDone = false, loanDone = false, tableShown = false;
    std::vector<Calc::Row> schedule;
    // No mode has the value 0, so the first turn always sets up the panels and labels.
    int32_t shownMode = 0;

    auto questionLabel = [&] { setText(10, Text(on(6) ? 7 : 8)); };
    questionLabel();
    setText(46, Text(26, {Text(20), Text(21), Text(22), Text(23), Text(24), Text(25)}));

    d.Show();
    for (;;) {
        const int32_t mode = modeItem.GetValue();
        bool insuranceAmount = false;
        if (mode < kLoanMode) {
            capital = savingsAmount.GetValue();
            const double p = savingsRate.GetValue();
            // A yearly savings rate is turned into the equivalent compound monthly rate: 12 %
            // gives about 0.949 % a month, not 1 %. The loan branch divides by 12 instead.
            r = on(14) ? std::pow(1.0 + p / 100.0, 1.0 / 12.0) - 1.0 : p / 100.0;
            n = int16_t(savingsDuree.GetValue() * (on(18) ? 12 : 1));
        } else {
            fees = frais.GetValue();
            insurance = assurance.GetValue();
            insuranceAmount = on(37);
            capital = loanAmount.GetValue();
            // Insurance given as a percentage joins the rate before the division by 12: 6 % and
            // 0.36 % a year give 0.53 % a month. A monthly amount stays out of the rate and is
            // added to the instalment later.
            r = loanRate.GetValue() / 100.0 + (insuranceAmount ? 0.0 : insurance / 100.0);
            if (on(26))
                r /= 12.0;
            // The longest accepted duration, 999 years, makes 11988 months, which still fits in 16
            // bits.
            n = int16_t(loanDuree.GetValue() * (on(30) ? 12 : 1));
        }
        if (capital > 0 && n > 0) {
            if (savingsDone && mode < kLoanMode) {
                const double factor = Calc::SavingsFactor(int(mode), r, n);
                // The first question multiplies the entered amount by the factor; the second goes
                // the other way and divides by it.
                result = on(6) ? capital * factor : capital / factor;
                setText(20, result != 0 ? Text(9, {amountText(result)}) : std::string());
            } else if (loanDone) {
                instalment = Calc::Instalment(capital, r, n);
                const double monthly = instalment + (insuranceAmount ? insurance : 0.0);
                total = monthly * n;
                interest = total - capital;
                if (insuranceAmount && insurance != 0)
                    setText(38, Text(12, {amountText(instalment), amountText(insurance),
                                          amountText(instalment + insurance)}));
                else
                    setText(38, Text(11, {amountText(instalment)}));
                setText(39, Text(13, {amountText(interest), Number(0, false, interest * 100.0 / capital)}));
                if (fees != 0)
                    setText(40, Text(15, {amountText(total), amountText(fees), amountText(fees + total)}));
                else
                    setText(40, Text(14, {amountText(total)}));
                schedule = Calc::Schedule(capital, r, instalment, interest, n);
            }
        } else if (savingsDone && mode < kLoanMode) {
            setText(20, std::string());
            savingsDone = false;
        } else if (loanDone) {
            for (int16_t item : {int16_t(38), int16_t(39), int16_t(40)})
                setText(item, std::string());
            loanDone = false;
            schedule.clear();
        }
        // Panels, labels and selection are touched only on a change of mode or view; doing it on
        // every turn would reselect the amount while the user is typing in another field.
        if (mode != shownMode) {
            shownMode = mode;
            const bool withTable = mode == kLoanMode && tableShown;
            savingsPanel.SetVisible(mode < kLoanMode);
            loanPanel.SetVisible(mode == kLoanMode && !withTable);
            tablePanel.SetVisible(withTable);
            if (mode < kLoanMode) {
                // Modes 1, 2 and 3 take their two question labels from texts 1 and 2, 3 and 4, 5
                // and 6.
                setText(8, Text(int16_t(mode * 2 - 1)));
                setText(9, Text(int16_t(mode * 2)));
                savingsAmount.SelectText();
            } else if (!withTable) {
                loanAmount.SelectText();
                Str255 title;
                CPSetPString(title, Text(18));
                SetStaticText(42, title);
            } else {
                setText(45, Text(19, {amountText(capital), Number(decimals, false, r * 100.0), Number(0, false, n)}));
                table.DeleteAllRows();
                for (const Calc::Row& row : schedule) {
                    Str255 line;
                    table.AddTextRow(CPSetPString(line, Text(26, {Number(0, false, row.month), Number(0, false, row.year),
                                                                  amountText(row.interest), amountText(row.principal),
                                                                  amountText(row.remainingInterest),
                                                                  amountText(row.remainingPrincipal)})),
                                     false);
                }
                table.Refresh();
                Str255 title;
                CPSetPString(title, Text(17));
                SetStaticText(42, title);
            }
        }
        const bool withTable = mode == kLoanMode && tableShown;
        // Button 42 switches between loan form and table and stays disabled until a loan has been
        // calculated. Button 41, which calculates, gives way to button 43, which copies, while the
        // table is shown.
        ShowItem(42, mode == kLoanMode);
        EnableItem(42, loanDone);
        ShowItem(41, !withTable);
        ShowItem(43, withTable);

        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        switch (hit) {
        case 1: {
            // The fields' own bounds hold: positive amounts, durations of 1 to 999.
            const bool valid = mode < kLoanMode ? d.ValidateItems(11, 17) : d.ValidateItems(23, 35);
            if (!valid)
                continue;
            const int newKind = int(mode) - 1;
            record.Set(R::type, uint8_t(newKind));
            if (newKind < 3) {
                record.Set(R::montant, savingsAmount.GetValue());
                record.Set(R::taux, savingsRate.GetValue());
                record.Set(R::duree, savingsDuree.GetValue());
                record.Set(R::tauxUnit, on(14) ? kYears : kMonths);
                record.Set(R::dureeUnit, on(18) ? kYears : kMonths);
                record.Set(R::montantType, QuestionCode(newKind, on(6)));
                record.Set(R::resultat, result);
            } else {
                record.Set(R::montant, loanAmount.GetValue());
                record.Set(R::taux, loanRate.GetValue());
                record.Set(R::duree, loanDuree.GetValue());
                record.Set(R::tauxUnit, on(26) ? kYears : kMonths);
                record.Set(R::dureeUnit, on(30) ? kYears : kMonths);
                record.Set(R::montantType, uint8_t(0));
                const double monthly = assurance.GetValue();
                // The stored result of a loan is the full monthly payment, so insurance given as a
                // monthly amount is added here; given as a percentage it is already inside the
                // instalment.
                record.Set(R::resultat, on(37) && monthly != 0 ? instalment + monthly : instalment);
            }
            // Written for savings as well: these fields were filled from the record, so values the
            // user never touched are carried over.
            record.Set(R::frais, frais.GetValue());
            record.Set(R::assurance, assurance.GetValue());
            record.Set(R::assuranceType, uint8_t(on(37) ? 1 : 0));
            return true;
        }
        case 2:
            return false;
        // Items 8 and 9 are the texts beside the radio buttons, and a click on one acts as a click
        // on its button.
        case 8: case 9:
            (hit == 8 ? question1 : question2).HandleMouseDown();
            questionLabel();
            continue;
        case 41:
            (mode == kLoanMode ? loanDone : savingsDone) = true;
            continue;
        case 42:
            if (mode == kLoanMode && loanDone) {
                tableShown = !tableShown;
                // The mode itself has not changed, so the reset is what makes the next turn swap
                // the panels and refill the table.
                shownMode = 0;
            }
            continue;
        case 43: {
            if (!(mode == kLoanMode && tableShown))
                continue;
            // The copy uses the same headings, row template and number formats as the table on
            // screen, with a carriage return after each line, the last included.
            std::string text = Text(26, {Text(20), Text(21), Text(22), Text(23), Text(24), Text(25)}) + '\r';
            for (const Calc::Row& row : schedule)
                text += Text(26, {Number(0, false, row.month), Number(0, false, row.year), amountText(row.interest),
                                  amountText(row.principal), amountText(row.remainingInterest),
                                  amountText(row.remainingPrincipal)}) +
                        '\r';
            PutOnClipboard(text);
            continue;
        }
        default:
            break;
        }
        // Hits not handled above go to the dialog's own items. The question label comes afterwards
        // because it reads the radio button that this call may have switched.
        d.DoItemHit(hit);
        if (hit == 6 || hit == 7)
            questionLabel();
    }
}
