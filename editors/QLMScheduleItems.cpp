/*
 * Drives the schedule items for the dialog that owns them: BeforeWait refreshes the limit date's
 * rules ahead of a wait, DateBoxHit follows a toggle, ApplyLoan turns a calculation into item
 * values, and MonthFilter rebuilds the month bits for Write.
 */
#include "editors/QLMScheduleItems.h"

#include "editors/QLMEntryGroup.h"
#include "editors/QLMOperationDialogItems.h"

namespace {

constexpr uint8_t kMonths = 5;
constexpr uint8_t kYears = 7;

} // namespace

void QLMScheduleItems::BeforeWait()
{
    fDateLimit.SetMinDate(fDateBox.GetValue() ? fNext.GetDate(false) : CPDate(0));
    fDateLimit.SetRequired(fDateBox.GetValue());
}

void QLMScheduleItems::DateBoxHit()
{
    if (fDateBox.GetValue())
        fDateLimit.SelectText();
}

void QLMScheduleItems::ApplyLoan(const PlacementEmprunt& pe, QLMDepRecComboItem& type, CPDialogTextItem& amount,
                                 const QLMEntryGroup& group)
{
    fPeriode.SetValue(1);
    // The menu value is the stored unit less 2, so 5 selects entry 3 and Write adds the 2 back.
    fUnit.SetValue(kMonths - 2);
    fCountBox.SetValue(true);
    const int32_t duree = pe.Get(PlacementEmprunt::duree);
    // Three years give 36 occurrences; a duration in another unit is passed on unconverted.
    fCountLimit.SetValue(pe.Get(PlacementEmprunt::dureeUnit) == kYears ? duree * 12 : duree);
    // Savings that pay a monthly income bring money in; the others take it out.
    type.SetDepRec(pe.Get(PlacementEmprunt::type) == 2 ? 1 : 0);
    Str255 text;
    amount.SetText(group.FormatAmount(pe.Get(PlacementEmprunt::resultat), text));
}

int32_t QLMScheduleItems::MonthFilter() const
{
    int32_t bits = fFilter;
    for (int16_t m = 0; m < 12; ++m) {
        const int32_t bit = int32_t(1) << m;
        bits = fMonths[size_t(m)]->GetValue() ? (bits | bit) : (bits & ~bit);
    }
    return bits;
}
