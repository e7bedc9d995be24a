// Value dates of payment modes and the reconciliation dates of the account.
#include "account/QLMCompte.h"

#include "core/CPDate.h"
#include "storage/CPResourceSet.h"

namespace {

enum : uint8_t { kModeImmediate = 0, kModeRelative = 1, kModeDeferred = 2 };
constexpr int16_t kLastWorkingDay = -1;

bool IsOnOrBefore(CPDate a, CPDate b) { return CPCompareDates(a, b, false) <= 0; }

} // namespace

CPDate QLMCompte::ComputeModeDate(CPDate date, const ModeTypeInfo& rule) const
{
    switch (rule.Get(ModeTypeInfo::ModeType)) {
    case kModeRelative:
        return CPDate(int64_t(date) + int64_t(rule.Get(ModeTypeInfo::DeltaDay)) * kCPSecondsPerDay);
    case kModeDeferred: {
        const int16_t day = CPGetDay(date);
        const int16_t year = CPGetYear(date);
        const int16_t stopDay = rule.Get(ModeTypeInfo::StopDay);
        const int16_t monthDay = rule.Get(ModeTypeInfo::MonthDay);
        int16_t month = CPGetMonth(date);
        if (day > stopDay)
            ++month;
        if (monthDay == kLastWorkingDay)
            return CPGetLastWorkingDayOfMonth(CPMakeDate(1, month, year));
        if (stopDay >= monthDay)
            ++month;
        // A day the month lacks becomes its last day.
        return CPSetDayOfMonth(CPMakeDate(1, month, year), monthDay);
    }
    default:
        return date;
    }
}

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
    fEcheancierPrefs = prefs;
    BroadcastMessage(kQLMCompteMessage, kCpteEcheancierChanged, nullptr);
}

bool QLMCompte::GetLastPointageDate(CPDate& out)
{
    bool found = false;
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position)) {
        if (op.Get(Operation::status) != kOpPointe)
            continue;
        const CPDate date = GetOperationPointeDate(op);
        if (!found || CPCompareDates(date, out, false) > 0) {
            out = date;
            found = true;
        }
    }
    return found;
}

bool QLMCompte::ArePointageDatesAdjusted()
{
    CPDate last = 0;
    if (!GetLastPointageDate(last))
        return true;
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
        if (op.Get(Operation::status) != kOpPointe && IsOnOrBefore(GetOperationPointeDate(op), last))
            return false;
    return true;
}

bool QLMCompte::IsPointageUpToDate(CPDate date)
{
    CPDate last = 0;
    if (GetLastPointageDate(last) && CPCompareDates(last, date, false) >= 0)
        return true;
    Operation op;
    uint32_t position = 0;
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
        if (op.Get(Operation::status) != kOpPointe && IsOnOrBefore(GetOperationPointeDate(op), date))
            return false;
    return true;
}
