// The group's own kinds of totals: the sales by article and by client, the
// dashboard's months, and the sales-documents list's rows with their stream.
#include "group/QLMUserTotaux.h"

#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "records/CPRecordDates.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kTotauxReadErrorList = 351;
constexpr int16_t kTotauxReadErrorItem = 8; // "Problèmes de lecture du compte !"

// Orders by id, then year, then month, so the months of one article or client lie side by side and
// GetSales can walk them with a single iterator. Searches and insertions in the sales arrays rely
// on this order.
bool SalesKeyBefore(const VentesTotalItem& a, int16_t id, uint16_t year, uint16_t month)
{
    if (a.id != id)
        return a.id < id;
    if (a.year != year)
        return a.year < year;
    return a.month < month;
}

bool MonthBefore(const TdBTotalItem& a, uint16_t year, uint16_t month)
{
    return a.year != year ? a.year < year : a.month < month;
}

void NextMonth(uint16_t& month, uint16_t& year)
{
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

[[noreturn]] void ThrowTotauxReadError() { throw CPException(1, kTotauxReadErrorList, kTotauxReadErrorItem); }

// The kind of a group record of the dashboard's lists (its first byte); the
// default record's when it has none.
uint8_t KindOfRecord(CPResourceSet* set, ResID id, uint8_t fallback)
{
    if (id == 0 || !set || !set->HasResource(id))
        return fallback;
    std::vector<unsigned char> bytes(set->GetResourceSize(id));
    if (bytes.empty() || !set->TryReadResource(id, bytes.data(), int32_t(bytes.size())))
        return fallback;
    return bytes[0];
}

// Reads a record once and then answers from the map. The fallback 1 is remembered too, so a kind
// changed in the set shows only after its entry has left the map.
uint8_t CachedKind(std::unordered_map<ResID, uint8_t>& cache, CPResourceSet* set, ResID id)
{
    auto found = cache.find(id);
    if (found != cache.end())
        return found->second;
    return cache[id] = KindOfRecord(set, id, 1);
}

} // namespace

void TdBTotalItem::Accumulate(const TdBTotalItem& o)
{
    // The two lists pair blocks by position, so a block added to the struct must go into both at
    // the same place, or it is left out of the sums or mixed with another.
    ExtMontantSet* mine[] = {&expenses, &receipts, &savings, &allCategorised, &clients,
                             &suppliers, &partners, &otherThirdParties, &allWithThirdParty};
    const ExtMontantSet* theirs[] = {&o.expenses, &o.receipts, &o.savings, &o.allCategorised, &o.clients,
                                     &o.suppliers, &o.partners, &o.otherThirdParties, &o.allWithThirdParty};
    for (size_t i = 0; i < std::size(mine); ++i)
        *mine[i] = *mine[i] + *theirs[i];
    invoiceCount += o.invoiceCount;
    invoiceTotal += o.invoiceTotal;
    quoteCount += o.quoteCount;
    quoteTotal += o.quoteTotal;
    convertedQuoteCount += o.convertedQuoteCount;
    convertedQuoteTotal += o.convertedQuoteTotal;
    unpaidCount += o.unpaidCount;
    unpaidTotal += o.unpaidTotal;
    overdueCount += o.overdueCount;
    overdueTotal += o.overdueTotal;
    // A sum belongs to no single month, so the key is cleared even if this item had one.
    month = year = 0;
}

CPDate QLMUserTotaux::Today() const { return fToday != 0 ? fToday : CPGetCurrentDate(); }

// ---------------------------------------------------------------------------
// Dashboard of the operations

TdBTotalItem& QLMUserTotaux::DashboardItem(uint16_t month, uint16_t year)
{
    // Finds the month or inserts an empty one at its sorted place. The reference returned points
    // into the vector and may dangle once another month is inserted, so finish with it before
    // broadcasting. The 0 given to lower_bound is a filler; the comparison uses the captured month
    // and year.
    auto at = std::lower_bound(fDashboard.begin(), fDashboard.end(), 0,
                               [&](const TdBTotalItem& item, int) { return MonthBefore(item, year, month); });
    if (at == fDashboard.end() || at->year != year || at->month != month) {
        TdBTotalItem item;
        item.month = month;
        item.year = year;
        at = fDashboard.insert(at, item);
    }
    return *at;
}

// Files one amount by the kind of its category and, independently, by the kind of its third party:
// 50 with both adds 50 on each side. The current account's id maps must be set beforehand, or
// nothing is added.
void QLMUserTotaux::AddDashboardAmount(double amount, uint8_t status, ResID categorie, ResID tiers, int16_t month,
                                       CPDate date, bool receipt, bool silent)
{
    // categorie and tiers are the account's ids (0: none); the group's are mapped here.
    if (amount == 0.0 || (categorie == 0 && tiers == 0) || !fCurrentIds)
        return;
    // The year comes from the filed month and the date together, as the month an amount is filed
    // under need not be the date's own.
    const uint16_t year = uint16_t(YearOfNearestMonth(month, date));
    TdBTotalItem& item = DashboardItem(uint16_t(month), year);
    if (categorie != 0) {
        // Added before the kind is looked at, so a category of a kind outside 1 to 3 still shows
        // in this total, and in no other block.
        item.allCategorised.Add(status, receipt, amount);
        // A name the group lacks counts as the default category, an expense.
        switch (CachedKind(fCategoryKinds, fCategoriesSet, MapId(fCurrentIds->categories, categorie))) {
        case 1: item.expenses.Add(status, receipt, amount); break;
        case 2: item.receipts.Add(status, receipt, amount); break;
        case 3: item.savings.Add(status, receipt, amount); break;
        default: break;
        }
    }
    if (tiers != 0) {
        item.allWithThirdParty.Add(status, receipt, amount);
        // A name the group lacks counts as the default third party, a client.
        switch (CachedKind(fTiersKinds, fTiersSet, MapId(fCurrentIds->tiers, tiers))) {
        case 1: item.clients.Add(status, receipt, amount); break;
        case 2: item.suppliers.Add(status, receipt, amount); break;
        case 4: item.otherThirdParties.Add(status, receipt, amount); break;
        case 5: item.partners.Add(status, receipt, amount); break;
        default: break;
        }
    }
    if (!silent) {
        const uint16_t key[2] = {uint16_t(month), year};
        BroadcastMessage(kQLMTotauxMessage, kTotoTableauDeBordChanged, const_cast<uint16_t*>(key));
    }
}

// A sign of -1 adds the negated amount under the same keys, so op must then be the record as it
// was when added.
void QLMUserTotaux::AddDashboardOperation(const Operation& op, double sign, bool silent)
{
    AddDashboardAmount(sign * TotalOperationAmount(op, false), op.Get(Operation::status), op.Get(Operation::categorie),
                       op.Get(Operation::tiers), op.Get(Operation::mois), op.Get(Operation::date),
                       IsOperationIncome(op), silent);
}

// Shifts a split part between keys. With sign 1 and an amount of 30, 30 leaves the operation's
// category and third party and enters the sub-operation's, so an operation of 100 added earlier
// keeps 70; sign -1 puts it back. Each half uses its own month and income side, while status and
// date are the operation's for both.
void QLMUserTotaux::MoveDashboardSousOperation(const Operation& op, const SousOperation& sousOp, double sign,
                                               bool silent)
{
    const double amount = sign * TotalSousOperationAmount(sousOp, false);
    const uint8_t status = op.Get(Operation::status);
    const CPDate date = op.Get(Operation::date);
    AddDashboardAmount(-amount, status, op.Get(Operation::categorie), op.Get(Operation::tiers),
                       op.Get(Operation::mois), date, IsOperationIncome(op), silent);
    AddDashboardAmount(amount, status, sousOp.Get(SousOperation::categorie), sousOp.Get(SousOperation::tiers),
                       sousOp.Get(SousOperation::mois), date, IsSousOperationIncome(sousOp), silent);
}

// ---------------------------------------------------------------------------
// Sales documents

void QLMUserTotaux::AddSalesDocument(const QLMUserFacture& document, bool silent)
{
    AddSalesDocumentKinds(document, 1.0, silent, fSalesEnabled, fDashboardEnabled);
}

void QLMUserTotaux::RemoveSalesDocument(const QLMUserFacture& document)
{
    AddSalesDocumentKinds(document, -1.0, false, fSalesEnabled, fDashboardEnabled);
}

void QLMUserTotaux::ReplaceSalesDocument(const QLMUserFacture& oldDocument, const QLMUserFacture& newDocument)
{
    // The old document must hold the values it was added with, or a remainder stays in the totals.
    // Sales are finished before the dashboard, so their messages go out first; a listener called
    // between two steps sees totals with the old document already taken out.
    AddSalesDocumentKinds(oldDocument, -1.0, false, fSalesEnabled, false);
    AddSalesDocumentKinds(newDocument, 1.0, false, fSalesEnabled, false);
    AddSalesDocumentKinds(oldDocument, -1.0, false, false, fDashboardEnabled);
    AddSalesDocumentKinds(newDocument, 1.0, false, false, fDashboardEnabled);
}

void QLMUserTotaux::AddSalesItem(std::vector<VentesTotalItem>& array, int16_t id, uint16_t month, uint16_t year,
                                 double quantity, double amount, bool silent)
{
    // A line with neither quantity nor amount creates no item and sends no message; one given away
    // free still counts its quantity.
    if (quantity == 0.0 && amount == 0.0)
        return;
    auto at = std::lower_bound(array.begin(), array.end(), 0, [&](const VentesTotalItem& item, int) {
        return SalesKeyBefore(item, id, year, month);
    });
    if (at != array.end() && at->id == id && at->year == year && at->month == month) {
        // Taking a document back can bring an item to 0, or near it by rounding; the item stays in
        // the array until purged.
        at->quantity += quantity;
        at->amount += amount;
    } else {
        array.insert(at, VentesTotalItem{month, year, id, quantity, amount});
    }
    if (!silent) {
        QLMTotalKey key{month, year, id};
        BroadcastMessage(kQLMTotauxMessage, kTotoVenteChanged, &key);
    }
}

void QLMUserTotaux::AddSalesDocumentKinds(const QLMUserFacture& document, double sign, bool silent, bool sales,
                                          bool dashboard)
{
    const FactureHeader& h = document.header;
    const bool invoice = h.Get(FactureHeader::etat) == 3;
    if (sales && invoice) {
        // Sales are filed under the document's month field, whereas the dashboard uses the month
        // of its date, so one invoice can fall in different months in the two.
        const int16_t month = h.Get(FactureHeader::mois);
        const uint16_t year = uint16_t(YearOfNearestMonth(month, h.Get(FactureHeader::date)));
        const int16_t client = h.Get(FactureHeader::client);
        for (const LigneFacture& line : document.lignes) {
            const double q = sign * line.Get(LigneFacture::quantity);
            // The unit price after a discount in percent: 3 units at 20 with 10 off give (100 -
            // 10) * 20 / 100 = 18, so 54 goes to the article and again to the client. Only q
            // carries the sign; taking the line back adds -3 and -54.
            const double p = (100.0 - line.Get(LigneFacture::remise)) * line.Get(LigneFacture::pu) / 100.0;
            AddSalesItem(fSalesByArticle, line.Get(LigneFacture::article), uint16_t(month), year, q, q * p, silent);
            AddSalesItem(fSalesByClient, client, uint16_t(month), year, q, q * p, silent);
        }
    }
    if (dashboard)
        AddDashboardDocument(document, sign, silent);
}

// One document can enter several pairs of count and total. An invoice of 100 with 40 left to pay,
// past due and with a quote, adds 100 to invoices, quotes and converted quotes, and 40 to unpaid
// and overdue.
void QLMUserTotaux::AddDashboardDocument(const QLMUserFacture& document, double sign, bool silent)
{
    const FactureHeader& h = document.header;
    const bool invoice = h.Get(FactureHeader::etat) == 3;
    const double totalHT = h.Get(FactureHeader::total_ht);
    const double remaining = h.Get(FactureHeader::solde);
    const auto add = [&](CPDate date, int64_t TdBTotalItem::*count, double TdBTotalItem::*total, double amount) {
        const uint16_t month = uint16_t(CPGetMonth(date)), year = uint16_t(CPGetYear(date));
        TdBTotalItem& item = DashboardItem(month, year);
        item.*count += sign > 0 ? 1 : -1;
        item.*total += sign * amount;
        if (!silent) {
            const uint16_t key[2] = {month, year};
            BroadcastMessage(kQLMTotauxMessage, kTotoTableauDeBordChanged, const_cast<uint16_t*>(key));
        }
    };
    const CPDate date = h.Get(FactureHeader::date);
    if (invoice)
        add(date, &TdBTotalItem::invoiceCount, &TdBTotalItem::invoiceTotal, totalHT);
    // The settled flag decides, not the balance, so an unsettled invoice with a balance of 0 still
    // raises the count.
    if (invoice && h.Get(FactureHeader::soldee) == 0) {
        add(date, &TdBTotalItem::unpaidCount, &TdBTotalItem::unpaidTotal, remaining);
        // Judged against the day the months were built, not the day of the call.
        const CPDate day = fDashboardDay != 0 ? fDashboardDay : Today();
        const CPDate due = h.Get(FactureHeader::echeance);
        // An invoice due on the day itself is not overdue, nor is one without a due date. It is
        // filed under the month of the invoice, not that of the due date.
        if (due != 0 && CPCompareDates(due, day, false) < 0)
            add(date, &TdBTotalItem::overdueCount, &TdBTotalItem::overdueTotal, remaining);
    }
    const CPDate quoteDate = h.Get(FactureHeader::date_devis);
    // A quote needs both a number and a date. Its conversion is filed under the quote's month too,
    // so the two can be compared month by month.
    if (!h.TextView(FactureHeader::no_devis).empty() && quoteDate != 0) {
        add(quoteDate, &TdBTotalItem::quoteCount, &TdBTotalItem::quoteTotal, totalHT);
        if (invoice)
            add(quoteDate, &TdBTotalItem::convertedQuoteCount, &TdBTotalItem::convertedQuoteTotal, totalHT);
    }
}

// ---------------------------------------------------------------------------
// Queries

void QLMUserTotaux::EnsureSales()
{
    if (fSalesEnabled)
        return;
    // Set before the recompute because AddSalesDocument passes over the sales while the flag is
    // false.
    fSalesEnabled = true;
    ClearKind(kKindVentes);
    RecomputeKind(kKindVentes);
}

void QLMUserTotaux::EnsureDashboard()
{
    // The unpaid and overdue counts are those of the day they were judged on:
    // on a later day the months are built anew, so that a document taken back
    // takes back what it added.
    if (fDashboardEnabled && CPDatesEqual(fDashboardDay, Today(), false))
        return;
    fDashboardEnabled = true;
    ClearKind(kKindTableauDeBord);
    RecomputeKind(kKindTableauDeBord);
}

void QLMUserTotaux::GetSales(const std::vector<VentesTotalItem>& array, int16_t id, uint16_t fromMonth,
                             uint16_t fromYear, uint16_t toMonth, uint16_t toYear, std::vector<VentesTotalItem>& out,
                             double& outAmount, double& outQuantity)
{
    out.clear();
    outAmount = outQuantity = 0.0;
    auto at = std::lower_bound(array.begin(), array.end(), 0, [&](const VentesTotalItem& item, int) {
        return SalesKeyBefore(item, id, fromYear, fromMonth);
    });
    uint16_t month = fromMonth, year = fromYear;
    // Both ends are included: November 2023 to February 2024 gives four items. A range ending
    // before it starts gives none, with sums of 0.
    while (year < toYear || (year == toYear && month <= toMonth)) {
        // The iterator moves only on a match. As both sides ascend, it waits at the next stored
        // month while zero items fill the gap; once it reaches another id, the rest of the range
        // is zeros.
        if (at != array.end() && at->id == id && at->year == year && at->month == month) {
            out.push_back(*at);
            outAmount += at->amount;
            outQuantity += at->quantity;
            ++at;
        } else {
            out.push_back(VentesTotalItem{month, year, id, 0.0, 0.0});
        }
        NextMonth(month, year);
    }
}

void QLMUserTotaux::GetSalesByArticle(int16_t article, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                      uint16_t toYear, std::vector<VentesTotalItem>& out, double& outAmount,
                                      double& outQuantity)
{
    EnsureSales();
    GetSales(fSalesByArticle, article, fromMonth, fromYear, toMonth, toYear, out, outAmount, outQuantity);
}

void QLMUserTotaux::GetSalesByClient(int16_t client, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                     uint16_t toYear, std::vector<VentesTotalItem>& out, double& outAmount,
                                     double& outQuantity)
{
    EnsureSales();
    GetSales(fSalesByClient, client, fromMonth, fromYear, toMonth, toYear, out, outAmount, outQuantity);
}

void QLMUserTotaux::GetDashboard(uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                                 std::vector<TdBTotalItem>& out, TdBTotalItem& outSum)
{
    // May rebuild the months when the day has changed, so it must run before the iterator below is
    // taken.
    EnsureDashboard();
    out.clear();
    outSum = TdBTotalItem();
    auto at = std::lower_bound(fDashboard.begin(), fDashboard.end(), 0,
                               [&](const TdBTotalItem& item, int) { return MonthBefore(item, fromYear, fromMonth); });
    uint16_t month = fromMonth, year = fromYear;
    while (year < toYear || (year == toYear && month <= toMonth)) {
        if (at != fDashboard.end() && at->year == year && at->month == month) {
            out.push_back(*at);
            outSum.Accumulate(*at);
            ++at;
        } else {
            TdBTotalItem zero;
            zero.month = month;
            zero.year = year;
            out.push_back(zero);
        }
        NextMonth(month, year);
    }
}

void QLMUserTotaux::PurgeSalesTotals()
{
    EnsureSales();
    const auto gone = [](const VentesTotalItem& item, CPResourceSet* set, bool clients) {
        // Tested first, so an item whose amount has come back to about 0 goes whatever its id or
        // quantity; the tolerance absorbs the rounding left by adding and subtracting.
        if (std::fabs(item.amount) < 1e-4)
            return true;
        // Id 0 gathers the sales without an article or client; there is no record to look up, so
        // they stay.
        if (item.id == 0)
            return false;
        if (!set || !set->HasResource(item.id))
            return true;
        // A client must still be of kind 1. The fallback 0 makes an unreadable record count as
        // gone, where the dashboard's fallback of 1 would keep it.
        return clients && KindOfRecord(set, item.id, 0) != 1;
    };
    std::erase_if(fSalesByArticle, [&](const VentesTotalItem& i) { return gone(i, fArticlesSet, false); });
    std::erase_if(fSalesByClient, [&](const VentesTotalItem& i) { return gone(i, fTiersSet, true); });
}

// ---------------------------------------------------------------------------
// The sales-documents list's rows

void QLMUserTotaux::StoreSalesListRows(const CPArray_T<FacturesDataItem>& rows) { fSalesListCache.AppendArray(rows); }

void QLMUserTotaux::ReplaceSalesListRows(const CPArray_T<FacturesDataItem>& rows)
{
    fSalesListCache.RemoveAllItems();
    fSalesListCache.AppendArray(rows);
}

bool QLMUserTotaux::TakeSalesListRows(CPArray_T<FacturesDataItem>& out)
{
    // ReadFromStream sets the flag once a stream proves whole, and taking the rows clears it, so a
    // second call returns false and leaves out untouched.
    if (!fSalesListCacheLoaded)
        return false;
    out.RemoveAllItems();
    out.AppendArray(fSalesListCache);
    fSalesListCache.RemoveAllItems();
    fSalesListCacheLoaded = false;
    return true;
}

// The order must match ReadFromStream; a change of layout needs a new kStreamVersion, which the
// reader checks before anything else.
void QLMUserTotaux::WriteToStream(CPStream& stream, const CPDataFormat* format)
{
    stream.WriteLongInFormat(kStreamVersion, format);
    stream.WriteLongInFormat(kStreamMarker, format);
    fSalesListCache.Write(stream, format);
    stream.WriteLongInFormat(kStreamEndMarker, format);
}

void QLMUserTotaux::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    // Nothing is kept of a stream that is not whole: the rows are read aside
    // and taken only once the end marker is there.
    fSalesListCache.RemoveAllItems();
    fSalesListCacheLoaded = false;
    uint32_t version = 0;
    stream.ReadLongInFormat(version, format);
    if (version != kStreamVersion)
        throw CPException(5);
    uint32_t marker = 0;
    stream.ReadLongInFormat(marker, format);
    if (marker != kStreamMarker)
        ThrowTotauxReadError();
    CPEncodableArray_T<FacturesDataItem> rows;
    // The array's own header, its count and item size, is looked at first, so that a damaged one
    // is refused before Read acts on it.
    const uint32_t start = stream.GetMarker();
    uint32_t header[2] = {};
    stream.ReadLongInFormat(header[0], format);
    stream.ReadLongInFormat(header[1], format);
    // The product is taken in 64 bits because it could wrap in 32: a count of 0x80000000 times an
    // even item size would give 0 and pass. The size must match exactly, so changing the size of
    // FacturesDataItem makes streams written before unreadable.
    if (header[1] != sizeof(FacturesDataItem) ||
        uint64_t(header[0]) * sizeof(FacturesDataItem) > stream.GetRemaining())
        ThrowTotauxReadError();
    // Rewinds so that rows.Read meets the header again.
    stream.SetMarker(int32_t(start), kCPFromStart);
    rows.Read(stream, format);
    uint32_t end = 0;
    stream.ReadLongInFormat(end, format);
    if (end != kStreamEndMarker)
        ThrowTotauxReadError();
    fSalesListCache.AppendArray(rows);
    fSalesListCacheLoaded = true;
}
