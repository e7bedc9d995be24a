/*
 * Asks for a start date, an interval with its unit and a count, and hands all four back together
 * on OK. OK is enabled or disabled anew on each turn of the loop, from the items' current values.
 */
#include "editors/QLMEchelonnementDialog.h"

#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

namespace {

constexpr int32_t kEchelonnementDialog = 1301;
constexpr int16_t kTimeUnitsMenu = 19;

} // namespace

QLMEchelonnementDialog::QLMEchelonnementDialog() : CPDialog(kEchelonnementDialog, 0, nullptr, 1, 2) {}

QLMEchelonnementDialog::~QLMEchelonnementDialog() = default;

bool QLMRunEchelonnementDialog(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count)
{
    QLMEchelonnementDialog dialog;
    return dialog.Run(date, interval, unit, count);
}

bool QLMEchelonnementDialog::Run(CPDate& date, int16_t& interval, uint8_t& unit, int16_t& count)
{
    CPDialog& d = *this;
    CPDialogDateTextItem dateItem(d, 4, date, true);
    CPDialogMinMaxLongTextItem intervalItem(d, 6, interval, 1, 32000, false);
    // The menu counts from 1 while units start at 3, so unit 3 selects entry 1 and unit 7 entry 5.
    // The OK branch adds the 2 back.
    CPDialogPopUpItem unitItem(d, 7, kTimeUnitsMenu, int32_t(unit) - 2);
    // The item accepts 0 and 1, but OK stays disabled until the count reaches 2.
    CPDialogMinMaxLongTextItem countItem(d, 9, count, 0, 32000, false);
    d.Show();
    for (;;) {
        // Spreading needs a start and at least two instalments.
        EnableItem(1, dateItem.GetDate(false) != 0 && intervalItem.GetValue() > 0 && countItem.GetValue() > 1);
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        if (hit == 1) {
            if (!GetPlatformItem(1)->IsEnabled() || !d.Validate())
                continue;
            date = dateItem.GetDate(false);
            // The items' upper limit of 32000 fits in an int16_t, so these casts lose nothing.
            interval = int16_t(intervalItem.GetValue());
            unit = uint8_t(unitItem.GetValue() + 2);
            count = int16_t(countItem.GetValue());
            return true;
        }
        if (d.DoItemHit(hit))
            return false;
    }
}
