// The sales documents another display asks the invoices display (3012) to
// show: the criteria of the list's quick filter travel as the main window's
// hand-over filter of eleven values (kind, from a quote, unpaid, overdue;
// article, client; whether the months are accounting months; first year and
// month, last year and month), and 3012 is shown at the next idle tick; the
// invoices display built then takes them.
#pragma once

#include "app/QLMMainWindow.h"
#include "business/invoicing/QLMUserFactures.h"

QLMHandOverFilter QLMHandOverOfSales(const QLMFacturesQuickFilter& filter);
QLMFacturesQuickFilter QLMSalesOfHandOver(const QLMHandOverFilter& filter);
// Posts the criteria and the switch to 3012.
void QLMPostSalesDocuments(QLMMainWindow& window, const QLMFacturesQuickFilter& filter);
