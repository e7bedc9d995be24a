/*
 * Decides which operations and sub-operations stand behind a box of the VAT return for one period.
 * An entry point first runs the inherited module test, then AcceptsLine reads the line's rate,
 * derives an effect date and asks the virtual MatchesVATLine whether the rate feeds the box. The
 * filter for VAT payments replaces the date step by a test on the month paid for.
 * QLMNewTVADetailFilter turns a box number into a class and an amount kind. The period and the VAT
 * settings are captured at construction and do not follow later changes.
 */
#include "business/vat/QLMUserTVADetailFilter.h"

#include "account/QLMCompte.h"
#include "business/vat/QLMUserTVA.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserPreferences.h"
#include "records/CPRecordDates.h"
#include "records/Operation.h"
#include "storage/CPResourceSet.h"

namespace {

// Index in kTVAStrings, which also holds the row titles at their box numbers 1 to 29, so the
// warning has to stay outside that range.
constexpr int16_t kEUWarning = 39;

uint8_t Allocation(const TauxTVA& r) { return r.Get(TauxTVA::affectation); }
uint8_t RateType(const TauxTVA& r) { return r.Get(TauxTVA::typeOfTaux); }
bool Immo(const TauxTVA& r) { return r.Get(TauxTVA::immobilisation) != 0; }
// Allocation 5 passes both this test and Deducted, so such a rate is listed behind the tax total
// (box 19) and behind the deduction total (box 23).
bool SoldOrAcquired(const TauxTVA& r) { return Allocation(r) == 1 || Allocation(r) == 5; }
bool Deducted(const TauxTVA& r) { return Allocation(r) == 4 || Allocation(r) == 5; }

} // namespace

QLMUserTVADetailFilter::QLMUserTVADetailFilter(QLMUserPreferences& group, const QLMCalculTVAItem& item,
                                               uint8_t amountKind, bool projected, CPBroadcaster* application)
    : QLMUserModuleDetailFilter(group, QLMUserTVA::kKind, true, true, 7, 2, amountKind, application), fItem(item),
      fProjected(projected)
{
    group.GetCalculTVAPrefs(fSettings);
    SetKind(kFilterKind);
}

void QLMUserTVADetailFilter::GetDescription(StringPtr out) { fItem.GetTitle(out); }

// Resets out before testing anything, so the caller gets an initialised record even when the
// result is false. Id 0, a missing rate set, an unknown id and a failed read all give false, which
// keeps the line out of the detail.
bool QLMUserTVADetailFilter::ReadRate(QLMCompte& compte, ResID id, TauxTVA& out)
{
    CPResourceSet* rates = compte.GetTauxTVASet();
    InitTauxTVA(out);
    return id != 0 && rates && rates->HasResource(id) && rates->TryReadResource(id, &out, int32_t(sizeof(out)));
}

bool QLMUserTVADetailFilter::AcceptsLine(QLMCompte& compte, const Operation& op, ResID rateId) const
{
    TauxTVA rate;
    if (!ReadRate(compte, rateId, rate))
        return false;
    // The effect date depends on the rate and the settings as well as on the operation, which is
    // why the rate is read first.
    const CPDate date = QLMUserTVA::GetEffectDate(rate, fSettings, op.Get(Operation::status), op.Get(Operation::date),
                                                  GetOperationPointeDate(op), fProjected, CPGetCurrentDate());
    // A zero date rejects the line before the period is looked at.
    return date != 0 && fItem.ContainsDate(date) && MatchesVATLine(rate);
}

bool QLMUserTVADetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    // The inherited test short-circuits, so no rate is read for an operation it refuses.
    return QLMUserModuleDetailFilter::AcceptsOperation(compte, id, op) &&
           AcceptsLine(compte, op, op.Get(Operation::tva));
}

bool QLMUserTVADetailFilter::AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op)
{
    return QLMUserModuleDetailFilter::AcceptsOperationTva(compte, id, op) &&
           AcceptsLine(compte, op, op.Get(Operation::tva));
}

bool QLMUserTVADetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op,
                                                  uint32_t sousOpId, const SousOperation& sousOp)
{
    // The rate is the sub-operation's, but status and dates are the parent's. Two splits of one
    // operation can therefore land behind different boxes.
    return QLMUserModuleDetailFilter::AcceptsSousOperation(compte, id, op, sousOpId, sousOp) &&
           AcceptsLine(compte, op, sousOp.Get(SousOperation::tva));
}

bool QLMUserTVADetailFilter::AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op,
                                                     uint32_t sousOpId, const SousOperation& sousOp)
{
    return QLMUserModuleDetailFilter::AcceptsSousOperationTva(compte, id, op, sousOpId, sousOp) &&
           AcceptsLine(compte, op, sousOp.Get(SousOperation::tva));
}

// From here to allocation 9 the allocation code decides alone; rate type and fixed asset flag play
// no part.
bool QLMUserTVAVentesDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Allocation(r) == 1; }
bool QLMUserTVABaseAcquiCEEDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Allocation(r) == 5; }
bool QLMUserTVABaseAchatPrestaCEEDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Allocation(r) == 8; }
bool QLMUserTVAExportHorsCEEDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Allocation(r) == 3; }
bool QLMUserTVALivraisonsCEEDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Allocation(r) == 2; }
bool QLMUserTVAAutresOpNonImposablesDetailFilter::MatchesVATLine(const TauxTVA& r) const
{
    return Allocation(r) == 9;
}
// The base and tax filters of a pair keep the same rates; the factory separates them by amount
// kind, kDetailHT for box 7 and kDetailTVA for box 8. Change both tests together, or the two boxes
// will list different lines.
bool QLMUserTVABaseNDetailFilter::MatchesVATLine(const TauxTVA& r) const { return SoldOrAcquired(r) && RateType(r) == 1; }
bool QLMUserTVATaxeNDetailFilter::MatchesVATLine(const TauxTVA& r) const { return SoldOrAcquired(r) && RateType(r) == 1; }
bool QLMUserTVABaseRDetailFilter::MatchesVATLine(const TauxTVA& r) const { return SoldOrAcquired(r) && RateType(r) == 2; }
bool QLMUserTVATaxeRDetailFilter::MatchesVATLine(const TauxTVA& r) const { return SoldOrAcquired(r) && RateType(r) == 2; }
bool QLMUserTVADOMBaseNDetailFilter::MatchesVATLine(const TauxTVA& r) const
{
    return SoldOrAcquired(r) && RateType(r) == 3;
}
bool QLMUserTVADOMTaxeNDetailFilter::MatchesVATLine(const TauxTVA& r) const
{
    return SoldOrAcquired(r) && RateType(r) == 3;
}
bool QLMUserTVADOMBaseRDetailFilter::MatchesVATLine(const TauxTVA& r) const
{
    return SoldOrAcquired(r) && RateType(r) == 4;
}
bool QLMUserTVADOMTaxeRDetailFilter::MatchesVATLine(const TauxTVA& r) const
{
    return SoldOrAcquired(r) && RateType(r) == 4;
}
bool QLMUserTVATotalTaxesDetailFilter::MatchesVATLine(const TauxTVA& r) const { return SoldOrAcquired(r); }
// Boxes 20 and 21 share out the rates of box 23 by the fixed asset flag, without overlap:
// allocation 4 with the flag set goes to 21 and 23, not to 20.
bool QLMUserTVADedDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Deducted(r) && !Immo(r); }
bool QLMUserTVADedImmoDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Deducted(r) && Immo(r); }
bool QLMUserTVATotalDedDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Deducted(r); }
bool QLMUserTVADueDetailFilter::MatchesVATLine(const TauxTVA& r) const
{
    // Not the union of SoldOrAcquired and Deducted: allocation 5, which belongs to both, is left
    // out.
    return Allocation(r) == 1 || Allocation(r) == 4;
}
bool QLMUserTVAReverseeDetailFilter::MatchesVATLine(const TauxTVA& r) const { return Allocation(r) == 7; }

// Takes the place of AcceptsLine, without effect date or projection. A month carries no year, so
// the year is worked out from the month and the operation's date, and the month becomes a period
// index of fItem's kind before the comparison.
bool QLMUserTVAReverseeDetailFilter::AcceptsPayment(QLMCompte& compte, const Operation& op, ResID rateId,
                                                    int16_t month) const
{
    TauxTVA rate;
    // The month paid for names the period, not the date.
    return ReadRate(compte, rateId, rate) && MatchesVATLine(rate) &&
           fItem.SamePeriod(YearOfNearestMonth(month, op.Get(Operation::date)),
                            QLMCalculTVAItem::GetPeriodIndex(fItem.kind, month));
}

bool QLMUserTVAReverseeDetailFilter::AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op)
{
    // Calls the module filter directly, bypassing QLMUserTVADetailFilter::AcceptsOperation, which
    // would add the effect date test and drop payments dated outside the period they pay for.
    return QLMUserModuleDetailFilter::AcceptsOperation(compte, id, op) &&
           AcceptsPayment(compte, op, op.Get(Operation::tva), op.Get(Operation::mois));
}

bool QLMUserTVAReverseeDetailFilter::AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op,
                                                          uint32_t sousOpId, const SousOperation& sousOp)
{
    // Rate and month are the sub-operation's own, so a payment split over two months can show in
    // two periods.
    return QLMUserModuleDetailFilter::AcceptsSousOperation(compte, id, op, sousOpId, sousOp) &&
           AcceptsPayment(compte, op, sousOp.Get(SousOperation::tva), sousOp.Get(SousOperation::mois));
}

// Takes a box number as given by QLMTVABoxOfRow, not a row, so hidden rows do not disturb the
// choice.
std::unique_ptr<QLMUserTVADetailFilter> QLMNewTVADetailFilter(QLMUserPreferences& group,
                                                              const QLMCalculTVAItem& item, int16_t box,
                                                              CPBroadcaster* application)
{
    const bool p = item.projected;
    // The pointer argument is a type tag: the calls below pass null and it is never dereferenced,
    // F being all that is taken from it.
    auto make = [&](auto* kind, uint8_t amounts) {
        using F = std::remove_pointer_t<decltype(kind)>;
        return std::unique_ptr<QLMUserTVADetailFilter>(new F(group, item, amounts, p, application));
    };
    switch (box) {
    case 1: return make((QLMUserTVAVentesDetailFilter*)nullptr, kDetailHT);
    case 2: case 24: return make((QLMUserTVABaseAcquiCEEDetailFilter*)nullptr, kDetailHT);
    case 3: return make((QLMUserTVABaseAchatPrestaCEEDetailFilter*)nullptr, kDetailHT);
    case 4: return make((QLMUserTVAExportHorsCEEDetailFilter*)nullptr, kDetailHT);
    case 5: return make((QLMUserTVALivraisonsCEEDetailFilter*)nullptr, kDetailHT);
    case 6: return make((QLMUserTVAAutresOpNonImposablesDetailFilter*)nullptr, kDetailHT);
    case 7: return make((QLMUserTVABaseNDetailFilter*)nullptr, kDetailHT);
    case 8: return make((QLMUserTVATaxeNDetailFilter*)nullptr, kDetailTVA);
    case 10: return make((QLMUserTVABaseRDetailFilter*)nullptr, kDetailHT);
    case 11: return make((QLMUserTVATaxeRDetailFilter*)nullptr, kDetailTVA);
    case 13: return make((QLMUserTVADOMBaseNDetailFilter*)nullptr, kDetailHT);
    case 14: return make((QLMUserTVADOMTaxeNDetailFilter*)nullptr, kDetailTVA);
    case 16: return make((QLMUserTVADOMBaseRDetailFilter*)nullptr, kDetailHT);
    case 17: return make((QLMUserTVADOMTaxeRDetailFilter*)nullptr, kDetailTVA);
    case 19:
        // The alert does not stop the detail, as the filter is returned anyway. Because of it,
        // calling this function merely to learn whether a box has a detail would be visible to the
        // user.
        if (item.hasAchatPrestationCEE || item.hasAcquisitionCEE)
            CPShowAlertFromList(kTVAStrings, kEUWarning);
        return make((QLMUserTVATotalTaxesDetailFilter*)nullptr, kDetailTVA);
    case 20: return make((QLMUserTVADedDetailFilter*)nullptr, kDetailTVA);
    case 21: return make((QLMUserTVADedImmoDetailFilter*)nullptr, kDetailTVA);
    case 23: return make((QLMUserTVATotalDedDetailFilter*)nullptr, kDetailTVA);
    case 25: return make((QLMUserTVADueDetailFilter*)nullptr, kDetailTVA);
    case 27: return make((QLMUserTVAReverseeDetailFilter*)nullptr, kDetailTTC);
    case 22: case 26: CPBeep(); return nullptr;
    default: return nullptr;
    }
}
