// Value dates of payment modes and the reconciliation dates of the account.
#include "account/QLMCompte.h"

#include "core/CPMoney.h"
#include "core/CPDate.h"
#include "storage/CPResourceSet.h"

#include <algorithm>

namespace {

// Values of ModeTypeInfo::ModeType. Any value other than relative or deferred leaves the date as
// it is.
enum : uint8_t { kModeImmediate = 0, kModeRelative = 1, kModeDeferred = 2 };
// Stands in MonthDay in place of a day number.
constexpr int16_t kLastWorkingDay = -1;
constexpr size_t kLabelLength = 31; // of a schedule alert

bool IsOnOrBefore(CPDate a, CPDate b) { return CPCompareDays(a, b) <= 0; }

} // namespace

// For a deferred mode, StopDay closes the month and MonthDay is the day of payment. With stop day
// 20 and month day 5, 10 March gives 5 April, and 25 March passes the stop day and gives 5 May.
// With stop day 10 and month day 25, 10 March gives 25 March and 11 March gives 25 April.
CPDate QLMCompte::ComputeModeDate(CPDate date, const ModeTypeInfo& rule) const
{
    switch (rule.Get(ModeTypeInfo::ModeType)) {
    case kModeRelative:
        // Computed in 64 bits, so the product of days and seconds cannot overflow; a negative
        // DeltaDay moves the date back.
        return CPDate(int64_t(date) + int64_t(rule.Get(ModeTypeInfo::DeltaDay)) * kCPSecondsPerDay);
    case kModeDeferred: {
        const int16_t day = CPGetDay(date);
        const int16_t year = CPGetYear(date);
        const int16_t stopDay = rule.Get(ModeTypeInfo::StopDay);
        const int16_t monthDay = rule.Get(ModeTypeInfo::MonthDay);
        int16_t month = CPGetMonth(date);
        // A December date can bring month to 13 or 14 while year stays the same; the carry is left
        // to CPMakeDate.
        if (day > stopDay)
            ++month;
        // Tested before the next shift: -1 is below any stop day, so the comparison would push the
        // date one month too far.
        if (monthDay == kLastWorkingDay)
            return CPGetLastWorkingDayOfMonth(CPMakeDate(1, month, year));
        // A payment day at or before the stop day has to fall in the month after the closing one.
        if (stopDay >= monthDay)
            ++month;
        // A day the month lacks becomes its last day.
        return CPSetDayOfMonth(CPMakeDate(1, month, year), monthDay);
    }
    default:
        return date;
    }
}

// False means only that the mode could not be read. In that case, and for a disabled rule, out
// holds the date passed in. Side 0 takes the debit rule, any other value the credit rule.
bool QLMCompte::GetModeDate(CPDate date, ResID modeId, int16_t side, CPDate& out)
{
    out = date;
    Mode mode;
    if (!ReadSet(GetModesSet(), modeId, &mode, int32_t(sizeof(mode))))
        return false;
    const ModeTypeInfo rule = mode.Get(side == 0 ? Mode::debitModeType : Mode::creditModeType);
    if (rule.Get(ModeTypeInfo::Enabled))
        out = ComputeModeDate(date, rule);
    return true;
}

void QLMCompte::SetEcheancierPrefs(const QLMCompteEcheancierPrefs& prefs)
{
    Keep(fEcheancierPrefs, prefs, QLMComptePrefs::kEcheancier);
    // Sent after the preferences are kept, so that a listener asking for the alerts gets them by
    // the new thresholds.
    BroadcastMessage(kQLMCompteMessage, kCpteEcheancierChanged, nullptr);
}

// Without a cleared operation out is left untouched, so callers set it beforehand.
bool QLMCompte::GetLastPointageDate(CPDate& out)
{
    // From the dates the operations' changes keep: a walk taking every date
    // apart made each question cost the whole file.
    const PointageDates& d = KnownPointageDates();
    if (d.cleared)
        out = d.lastCleared;
    return d.cleared;
}

namespace {
// The operations the walk over the file meets.
bool IsWalked(const Operation& op)
{
    // Such records never entered the counts, so adding or removing them must not move the counts
    // either.
    const CompteDataHeader h = op.Get(Operation::header);
    return !h.Get(CompteDataHeader::deleted) && h.Get(CompteDataHeader::dataID) != 0;
}
} // namespace

// True when either side is empty. Otherwise the first open date must fall on a later day than the
// last cleared one: with the last cleared on 12 March, an open operation on the 12th gives false
// and one on the 13th true.
bool QLMCompte::ArePointageDatesAdjusted()
{
    // No date taken apart per operation: the local day only grows with the
    // moment, so the latest cleared date and the earliest uncleared one decide.
    const PointageDates& d = KnownPointageDates();
    return !d.cleared || !d.open || !IsOnOrBefore(d.firstOpen, d.lastCleared);
}

// Walks the whole file only when the dates are not known, then answers from the member. The
// reference is to that member, so a later Note call changes what it shows.
const QLMCompte::PointageDates& QLMCompte::KnownPointageDates()
{
    PointageDates& d = fPointageDates;
    if (!d.known) {
        // Take only widens what it finds, so the old extremes and counts have to go first.
        d = PointageDates{};
        Operation op;
        uint32_t position = 0;
        for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
            d.Take(op);
        d.known = true;
    }
    return d;
}

// Cleared operations feed the latest date, all others the earliest open one. Cleared dates 5, 9
// and 9 March leave lastCleared at the 9th with two holders.
void QLMCompte::PointageDates::Take(const Operation& op)
{
    const CPDate date = GetOperationPointeDate(op);
    // The extreme date and the number of operations that hold it.
    const auto take = [date](bool& any, CPDate& extreme, uint32_t& holders, bool later) {
        // While any is false the extreme has no meaning and is replaced without being compared.
        if (!any || (later ? extreme < date : date < extreme)) {
            extreme = date;
            holders = 1;
        } else if (date == extreme) {
            ++holders;
        }
        any = true;
    };
    if (op.Get(Operation::status) == kOpPointe)
        take(cleared, lastCleared, atLastCleared, true);
    else
        take(open, firstOpen, atFirstOpen, false);
}

// An addition can only extend an extreme or join its holders, so known dates stay exact without a
// walk. Unknown dates are left for the next question to rebuild.
void QLMCompte::NotePointageAdded(const Operation& op)
{
    if (fPointageDates.known && IsWalked(op))
        fPointageDates.Take(op);
}

// The operation must carry the status and date it was counted with. With two cleared operations on
// 9 March, removing one leaves the date known with one holder; removing the other marks the dates
// unknown, because the next latest date is not kept.
void QLMCompte::NotePointageRemoved(const Operation& op)
{
    PointageDates& d = fPointageDates;
    if (!d.known || !IsWalked(op))
        return;
    const CPDate date = GetOperationPointeDate(op);
    const bool isCleared = op.Get(Operation::status) == kOpPointe;
    const CPDate extreme = isCleared ? d.lastCleared : d.firstOpen;
    uint32_t& holders = isCleared ? d.atLastCleared : d.atFirstOpen;
    // Strictly inside: the extreme is untouched. At it: one holder fewer; only
    // the last one's removal leaves the extreme unknown.
    if (isCleared ? date < extreme : extreme < date)
        return;
    // A date beyond the extreme also takes the else branch and forces a new walk.
    if (date == extreme && holders > 1)
        --holders;
    else
        d.known = false;
}

// Up to date when something was cleared on that day or later, whatever is still open. Failing
// that, no uncleared operation may be dated on or before it: asked for the 15th with the last
// cleared on the 12th, an open one on the 14th gives false. An empty account gives true.
bool QLMCompte::IsPointageUpToDate(CPDate date)
{
    CPDate last = 0;
    if (GetLastPointageDate(last) && CPCompareDays(last, date) >= 0)
        return true;
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
        if (op.Get(Operation::status) != kOpPointe && IsOnOrBefore(GetOperationPointeDate(op), date))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Schedule alerts

bool QLMCompte::SameEcheancierItem(const QLMUserEcheancierItem& a, const QLMUserEcheancierItem& b)
{
    // Amount, status and extra are left out on purpose of the match: the alerts below rely on it
    // to recognise one balance crossing under two statuses.
    return a.Get(QLMUserEcheancierItem::type) == b.Get(QLMUserEcheancierItem::type) &&
           a.Get(QLMUserEcheancierItem::compteID) == b.Get(QLMUserEcheancierItem::compteID) &&
           a.Get(QLMUserEcheancierItem::dataID) == b.Get(QLMUserEcheancierItem::dataID) &&
           CPCompareDays(a.Get(QLMUserEcheancierItem::date), b.Get(QLMUserEcheancierItem::date)) == 0 &&
           a.TextView(QLMUserEcheancierItem::libelle) == b.TextView(QLMUserEcheancierItem::libelle);
}

bool QLMCompte::SameEcheancierItemAndStatus(const QLMUserEcheancierItem& a, const QLMUserEcheancierItem& b)
{
    return SameEcheancierItem(a, b) && a.Get(QLMUserEcheancierItem::status) == b.Get(QLMUserEcheancierItem::status);
}

// Rebuilds the list from nothing: first the uncleared operations beyond a threshold (type 1), then
// the points where a balance crosses one (type 2).
void QLMCompte::BuildEcheancierItems(CPArray_T<QLMUserEcheancierItem>& items)
{
    items.RemoveAllItems();
    const QLMCompteEcheancierPrefs& p = fEcheancierPrefs;
    const bool opPositif = p.Get(QLMCompteEcheancierPrefs::hasSeuilOpPositif);
    const bool opNegatif = p.Get(QLMCompteEcheancierPrefs::hasSeuilOpNegatif);
    const bool soldePositif = p.Get(QLMCompteEcheancierPrefs::hasSeuilSoldePositif);
    const bool soldeNegatif = p.Get(QLMCompteEcheancierPrefs::hasSeuilSoldeNegatif);
    const double seuilOpPositif = p.Get(QLMCompteEcheancierPrefs::seuilOpPositif);
    const double seuilOpNegatif = p.Get(QLMCompteEcheancierPrefs::seuilOpNegatif);
    const double seuilSoldePositif = p.Get(QLMCompteEcheancierPrefs::seuilSoldePositif);
    const double seuilSoldeNegatif = p.Get(QLMCompteEcheancierPrefs::seuilSoldeNegatif);

    if (opPositif || opNegatif) {
        Operation op;
        uint32_t position = 0;
        for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position)) {
            const double montant = op.Get(Operation::montant);
            if (op.Get(Operation::status) == kOpPointe || CPAmountIsZero(montant))
                continue;
            // The negative threshold is held as a positive size: 500 lets -600 through but not
            // -500. The balance thresholds further down are compared with their own sign.
            if (!((opPositif && montant > seuilOpPositif) || (opNegatif && montant < -seuilOpNegatif)))
                continue;
            QLMUserEcheancierItem item;
            InitQLMUserEcheancierItem(item);
            item.Set(QLMUserEcheancierItem::type, 1);
            item.Set(QLMUserEcheancierItem::dataID, op.Get(Operation::header).Get(CompteDataHeader::dataID));
            const bool planned = op.Get(Operation::status) == kOpPrevu;
            item.Set(QLMUserEcheancierItem::date, planned ? op.Get(Operation::date) : GetOperationPointeDate(op));
            item.Set(QLMUserEcheancierItem::montant, montant);
            item.Set(QLMUserEcheancierItem::status, op.Get(Operation::status));
            item.SetText(QLMUserEcheancierItem::libelle, op.TextView(Operation::libelle).substr(0, kLabelLength));
            items.AddItem(item);
        }
    }

    // Balances come from the totals; without them the list holds operation alerts only.
    if (!(soldePositif || soldeNegatif) || !fTotaux)
        return;
    double initial = 0.0;
    std::vector<QLMTresorEntry> entries;
    fTotaux->GetTresorCumulation(QLMTresorKind::kPointe, initial, entries);
    CPDate last = 0;
    GetLastPointageDate(last);
    double start = initial;
    // Start becomes the cleared balance as of the last cleared date, or stays at the initial one.
    // The last match wins, which counts on entries being in date order.
    for (const QLMTresorEntry& entry : entries)
        if (IsOnOrBefore(entry.date, last))
            start = entry.balance;
    Str255 name;
    GetName(name);

    // Reports crossings, not states. With a positive threshold of 1000, balances 900, 1000, 1001
    // and 1200 give one alert, at 1001. With a negative threshold of 0, going from 50 to 0 gives
    // none and from 0 to -10 gives one.
    auto walk = [&](QLMTresorKind kind, uint8_t status, bool onlyNew) {
        double ignored = 0.0;
        std::vector<QLMTresorEntry> cumulation;
        fTotaux->GetTresorCumulation(kind, ignored, cumulation);
        double prev = start;
        for (const QLMTresorEntry& entry : cumulation) {
            const double cur = entry.balance;
            int32_t extra = 0;
            if (soldePositif && prev <= seuilSoldePositif && seuilSoldePositif < cur)
                extra = 1;
            else if (soldeNegatif && cur < seuilSoldeNegatif && seuilSoldeNegatif <= prev)
                extra = -1;
            // Moved on before the continue, so that the next entry is compared with its direct
            // predecessor.
            prev = cur;
            if (extra == 0)
                continue;
            QLMUserEcheancierItem item;
            InitQLMUserEcheancierItem(item);
            item.Set(QLMUserEcheancierItem::type, 2);
            item.Set(QLMUserEcheancierItem::date, entry.date);
            item.Set(QLMUserEcheancierItem::montant, cur);
            item.Set(QLMUserEcheancierItem::status, status);
            item.Set(QLMUserEcheancierItem::extra, extra);
            item.SetText(QLMUserEcheancierItem::libelle, CPPStringView(name).substr(0, kLabelLength));
            bool known = false;
            for (uint32_t i = 1; onlyNew && !known && i <= items.GetCount(); ++i) {
                QLMUserEcheancierItem other;
                items.GetItem(i, other);
                known = SameEcheancierItem(item, other);
            }
            if (!known)
                items.AddItem(item);
        }
    };
    // Engaged goes first, so that the planned walk can drop a crossing already listed for the same
    // day. Both begin at the same start balance.
    walk(QLMTresorKind::kEngage, kOpEngage, false);
    walk(QLMTresorKind::kPrevu, kOpPrevu, true);
}
