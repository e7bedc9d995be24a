/*
 * Creates the portfolio strip's controls from the "portefeuille" toolbar items and keeps pointers
 * to the three that the display has to reach later. UpdatePeriod brings the period controls up to
 * date and skips those that are null, so it may run before Build or after Forget.
 */
#include "mainwindow/compte/QLMPortefeuilleStrip.h"

#include "core/CPPeriod.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"

void QLMPortefeuilleStrip::Build(const QLMCompteToolbarMaker& maker, const CPMonthPeriod& months)
{
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("portefeuille")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        case QLMCompteToolbarKind::period: period = &maker.AddPeriod(item, months.GetMonthCount(), false); break;
        case QLMCompteToolbarKind::periodText: periodText = &maker.AddPeriodText(item, months); break;
        case QLMCompteToolbarKind::currency: currency = &maker.AddCurrency(item); break;
        // Items of other kinds create nothing here.
        default: break;
        }
    }
}

void QLMPortefeuilleStrip::UpdatePeriod(const CPMonthPeriod& months) const
{
    // The text rereads the period it was bound to when it was created; only the segment is set
    // from months. Both should therefore be the same period.
    if (periodText)
        periodText->UpdateText();
    if (period)
        period->SelectMonths(months.GetMonthCount());
}
