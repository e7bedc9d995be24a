/*
 * Packs the invoice list's criteria into the main window's general filter and unpacks them again.
 * The two conversions mirror each other field by field, so a change in one needs the same change
 * in the other.
 */
#include "mainwindow/group/QLMSalesDocumentsRequest.h"

namespace {
constexpr int16_t kInvoicesDisplay = 3012;
} // namespace

QLMHandOverFilter QLMHandOverOfSales(const QLMFacturesQuickFilter& filter)
{
    QLMHandOverFilter out;
    out.bytes[0] = filter.kind;
    out.bytes[1] = uint8_t(filter.quotedOnly);
    out.bytes[2] = uint8_t(filter.unpaid);
    out.bytes[3] = uint8_t(filter.overdue);
    out.a = filter.article;
    out.b = filter.client;
    out.flag = uint8_t(filter.useMonth);
    // Years cross as signed 16-bit values and are cast back on the way out: 2024 stays 2024.
    out.c = int16_t(filter.fromYear);
    out.d = filter.fromMonth;
    out.e = int16_t(filter.toYear);
    out.f = filter.toMonth;
    return out;
}

QLMFacturesQuickFilter QLMSalesOfHandOver(const QLMHandOverFilter& filter)
{
    QLMFacturesQuickFilter out;
    out.kind = filter.bytes[0];
    out.quotedOnly = filter.bytes[1] != 0;
    out.unpaid = filter.bytes[2] != 0;
    out.overdue = filter.bytes[3] != 0;
    out.article = filter.a;
    out.client = filter.b;
    out.useMonth = filter.flag != 0;
    out.fromYear = uint16_t(filter.c);
    out.fromMonth = filter.d;
    out.toYear = uint16_t(filter.e);
    out.toMonth = filter.f;
    return out;
}

void QLMPostSalesDocuments(QLMMainWindow& window, const QLMFacturesQuickFilter& filter)
{
    // The criteria are stored before the request is posted, so that they are in place when the
    // invoices display is built.
    window.SetHandOverFilter(QLMHandOverOfSales(filter));
    window.PostShowRequest(0, kInvoicesDisplay, false);
}
