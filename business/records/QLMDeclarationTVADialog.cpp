/*
 * Edits one VAT return in a modal dialog, working on a copy so that a cancel leaves the caller's
 * record and name as they were. Every pass of the loop reads the fields into the copy, refreshes
 * the four rate labels, has ComputeDeclarationTVA work out the totals and shows the result, then
 * waits for the next hit. A validated "OK" stores the copy and builds the name from year and
 * period.
 */
#include "business/records/QLMDeclarationTVADialog.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/UserTiers.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogTextItem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kTexts = 629;
// Items 30 to 38 are the overseas rows, and 39 to 49 everything under them that has to move when
// those rows are hidden.
constexpr int16_t kDomFirst = 30, kDomLast = 38, kBelowDom = 39, kLastItem = 49;

using D = DeclarationTVA;

// Ties a dialog item to the record field it edits. wholeUnits drops the decimals whatever the
// group's setting, and positive selects the item class that refuses negative amounts.
struct AmountItem {
    int16_t item;
    CPField<double> field;
    bool wholeUnits;
    bool positive;
};

// Run builds its items in this order and reads them back by the same index, so a new amount needs
// just one entry here.
constexpr AmountItem kAmounts[] = {
    {10, D::ventes, false, false},        {12, D::exportHorsCEE, false, false},  {14, D::acquisitionCEE, false, false},
    {16, D::livraisonCEE, false, false},  {18, D::achatPrestationCEE, false, false},
    {20, D::autreOpNonImposable, false, false},
    {23, D::baseN, true, false},          {25, D::tvaN, true, false},            {27, D::baseR, true, false},
    {29, D::tvaR, true, false},           {32, D::baseN_dom, true, false},       {34, D::tvaN_dom, true, false},
    {36, D::baseR_dom, true, false},      {38, D::tvaR_dom, true, false},        {41, D::tvaDed, true, false},
    {43, D::tvaDedImmo, true, false},     {46, D::tvaCredit, true, true},
    {48, D::tvaDemandeRemboursement, true, true},
};

} // namespace

QLMDeclarationTVADialog::QLMDeclarationTVADialog(QLMUserPreferences& group, int32_t* position)
    : CPDialog(1501, 0, nullptr, 1, 2), fGroup(group), fPosition(position)
{
}

// The rate shown is worked out from the two amounts, not read from a VAT rate: a base of 1000 with
// a tax of 200 gives 200 * 100 / 1000 = 20, put with two decimals in place of parameter 1 of the
// text. The test for a base of 0 also keeps the division from running on zero.
void QLMDeclarationTVADialog::TaxLabel(double base, double tax, int16_t rateText, int16_t noneText, StringPtr out)
{
    if (base == 0) {
        CPGetIndString(kTexts, noneText, out);
        return;
    }
    Str255 rate;
    CPNumberToPString(rate, 2, false, tax * 100 / base);
    CPGetIndString(kTexts, rateText, out);
    CPReplaceParam(out, '1', rate);
}

bool QLMDeclarationTVADialog::Run(DeclarationTVA& record, StringPtr name)
{
    CPDialog& d = *this;
    DeclarationTVA copy = record;
    const int16_t decimals = fGroup.GetDecimals();
    const bool thousands = fGroup.UsesThousandsSeparator();
    QLMUserCalculTVAPrefs prefs;
    fGroup.GetCalculTVAPrefs(prefs);
    const uint8_t frequence = prefs.Get(QLMUserCalculTVAPrefs::frequence);
    // A frequence of 1 means quarters, hence periods 1 to 4; the other values allow 1 to 12.
    CPDialogMinMaxLongTextItem periode(d, 5, copy.Get(D::periode), 1, frequence == 1 ? 4 : 12, true);
    CPDialogMinMaxLongTextItem annee(d, 7, copy.Get(D::annee), 1900, 2100, false);
    std::vector<std::unique_ptr<CPDialogNumTextItem>> amounts;
    for (const AmountItem& a : kAmounts) {
        const int16_t places = a.wholeUnits ? int16_t(0) : decimals;
        if (a.positive)
            amounts.push_back(std::make_unique<CPDialogPosOrNullNumTextItem>(d, a.item, places, thousands, false,
                                                                             copy.Get(a.field)));
        else
            amounts.push_back(
                std::make_unique<CPDialogNumTextItem>(d, a.item, places, thousands, false, copy.Get(a.field)));
    }
    CPDialogStaticTextItem kind(d, 4, true);
    CPDialogStaticTextItem labelN(d, 24, true), labelR(d, 28, true), labelNDom(d, 33, true), labelRDom(d, 37, true);
    CPDialogStaticTextItem result(d, 49, true);
    if (prefs.Get(QLMUserCalculTVAPrefs::dom) == 0) {
        // Without the overseas rows the rest moves up by their height.
        const int16_t dv = d.GetItemVOffset(kDomFirst, kBelowDom);
        d.ShowItems(kDomFirst, kDomLast, false);
        d.MoveItems(kBelowDom, kLastItem, 0, int16_t(-dv));
        // Items 1 and 2 lie outside the moved range, so they follow the bottom edge separately
        // before the window shrinks by the same height.
        d.MoveItems(1, 2, 0, int16_t(-dv));
        d.GrowBy(0, int16_t(-dv));
    }
    Str255 text;
    kind.SetText(CPGetIndString(kTexts, frequence == 2 ? 6 : frequence == 1 ? 5 : 4, text));
    if (frequence == 2)
        kind.SetColor(RGBColor{0x8000, 0x8000, 0x8000});
    if (fPosition)
        d.MoveTo(*fPosition);
    d.Show();
    periode.SelectText();
    // Both ways out of the loop call this, so the window's place is kept after a cancel too.
    const auto keepPosition = [&] {
        if (fPosition)
            *fPosition = d.GetPosition();
    };
    for (;;) {
        copy.Set(D::periode, int16_t(periode.GetValue()));
        copy.Set(D::annee, int16_t(annee.GetValue()));
        for (size_t i = 0; i < amounts.size(); ++i)
            copy.Set(kAmounts[i].field, amounts[i]->GetValue());
        TaxLabel(copy.Get(D::baseN), copy.Get(D::tvaN), 8, 7, text);
        labelN.SetText(text);
        TaxLabel(copy.Get(D::baseR), copy.Get(D::tvaR), 10, 9, text);
        labelR.SetText(text);
        TaxLabel(copy.Get(D::baseN_dom), copy.Get(D::tvaN_dom), 8, 7, text);
        labelNDom.SetText(text);
        TaxLabel(copy.Get(D::baseR_dom), copy.Get(D::tvaR_dom), 10, 9, text);
        labelRDom.SetText(text);
        // A refund larger than the credit leaves the totals as they were.
        ComputeDeclarationTVA(copy, true);
        // The sign picks the message: above 0 the amount to pay (text 11), below 0 the credit to
        // carry (text 12), and at 0 the line stays empty.
        const double due = copy.Get(D::tvaDue);
        text[0] = 0;
        if (due != 0) {
            Str255 amount;
            CPNumberToPString(amount, 0, thousands, due > 0 ? copy.Get(D::tvaAReverser) : copy.Get(D::tvaCreditAReporter));
            CPGetIndString(kTexts, due > 0 ? 11 : 12, text);
            CPReplaceParam(text, '1', amount);
        }
        result.SetText(text);
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // Item 1 is kept out of DoItemHit because a confirmation must pass validation first; any
        // other hit for which it returns true closes the dialog as cancelled.
        if (hit != 1 && d.DoItemHit(hit)) {
            keepPosition();
            return false;
        }
        if (hit != 1 || !d.Validate())
            continue;
        // These two fields have no item in the dialog, so values brought in by the incoming record
        // are cleared rather than stored unseen.
        copy.Set(D::tvaAcquisitionCEE, 0.0);
        copy.Set(D::tvaAchatPrestationCEE, 0.0);
        record = copy;
        std::string period = std::to_string(copy.Get(D::periode));
        // Period 3 becomes "03" while 12 stays as it is, which keeps the names of one year in
        // period order when sorted as text.
        if (period.size() < 2)
            period.insert(0, "0");
        CPSetPString(name, (std::to_string(copy.Get(D::annee)) + " - " + period).c_str());
        keepPosition();
        return true;
    }
}

bool QLMRunDeclarationTVADialog(QLMUserPreferences& group, DeclarationTVA& record, StringPtr name,
                                int32_t* position)
{
    QLMDeclarationTVADialog dialog(group, position);
    return dialog.Run(record, name);
}
