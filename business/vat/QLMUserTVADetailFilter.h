// The detail behind a box of the VAT return: the lines of the module's
// accounts whose VAT falls, by the module's date rule, in the cell's period
// and whose rate feeds the box. Each box class only tells which rates.
#pragma once

#include "analyses/QLMUserDetailFilter.h"
#include "business/vat/QLMCalculTVAItem.h"
#include "records/QLMUserFacturesPrefsRecords.h"

#include <memory>

struct TauxTVA;

class QLMUserTVADetailFilter : public QLMUserModuleDetailFilter {
public:
    static constexpr int16_t kFilterKind = 29;

    QLMUserTVADetailFilter(QLMUserPreferences& group, const QLMCalculTVAItem& item, uint8_t amountKind,
                           bool projected, CPBroadcaster* application = QLMDetailApplication());

    void GetDescription(StringPtr out) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsOperationTva(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    bool AcceptsSousOperationTva(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                                 const SousOperation& sousOp) override;
    // Every rate here.
    virtual bool MatchesVATLine(const TauxTVA&) const { return true; }

protected:
    // The line of a rate id, dated by the operation, in the period.
    bool AcceptsLine(QLMCompte& compte, const Operation& op, ResID rateId) const;
    static bool ReadRate(QLMCompte& compte, ResID id, TauxTVA& out);

    QLMCalculTVAItem fItem;
    QLMUserCalculTVAPrefs fSettings;
    bool fProjected;
};

// The box classes, by the rates they keep (allocation, rate type, fixed asset).
#define QLM_TVA_DETAIL_FILTER(Name)                                                                            \
    class Name : public QLMUserTVADetailFilter {                                                             \
    public:                                                                                                  \
        using QLMUserTVADetailFilter::QLMUserTVADetailFilter;                                                \
        bool MatchesVATLine(const TauxTVA& rate) const override;                                             \
    };
QLM_TVA_DETAIL_FILTER(QLMUserTVAVentesDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVABaseAcquiCEEDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVABaseAchatPrestaCEEDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVAExportHorsCEEDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVALivraisonsCEEDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVAAutresOpNonImposablesDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVABaseNDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVATaxeNDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVABaseRDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVATaxeRDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADOMBaseNDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADOMTaxeNDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADOMBaseRDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADOMTaxeRDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVATotalTaxesDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADedDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADedImmoDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVATotalDedDetailFilter)
QLM_TVA_DETAIL_FILTER(QLMUserTVADueDetailFilter)
#undef QLM_TVA_DETAIL_FILTER

// The VAT payments whose month designates the period, whatever their date.
class QLMUserTVAReverseeDetailFilter : public QLMUserTVADetailFilter {
public:
    using QLMUserTVADetailFilter::QLMUserTVADetailFilter;
    bool MatchesVATLine(const TauxTVA& rate) const override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsOperationTva(QLMCompte&, uint32_t, const Operation&) override { return false; }
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    bool AcceptsSousOperationTva(QLMCompte&, uint32_t, const Operation&, uint32_t, const SousOperation&) override
    {
        return false;
    }

private:
    bool AcceptsPayment(QLMCompte& compte, const Operation& op, ResID rateId, int16_t month) const;
};

// The filter of a box for the period, null for a box without detail (the
// rate boxes, 22, 26, 28, 29); box 19 of a period with EU acquisitions or
// services warns first, boxes 22 and 26 beep.
std::unique_ptr<QLMUserTVADetailFilter> QLMNewTVADetailFilter(QLMUserPreferences& group,
                                                              const QLMCalculTVAItem& item, int16_t box,
                                                              CPBroadcaster* application = QLMDetailApplication());
