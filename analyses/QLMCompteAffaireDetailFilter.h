// The detail filters of one deal, third party or VAT rate of an account: an
// add-on that keeps the lines whose own field (the operation's, or the
// sub-operation's, never the parent's) holds the record's id, joined to an
// account filter over the whole account or over one month or a range of
// months. A filter keeps the record's name for its description and follows
// the set's changes; a record that vanishes keeps selecting by its id with
// an empty name. The whole-account forms take every state and sign, amounts
// with VAT, every sub-operation on its own, and sort on the date.
#pragma once

#include "analyses/QLMCompteDetailFilter.h"
#include "core/CPPString.h"

class QLMCompteRecordFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    ~QLMCompteRecordFilterAddOn() override;

    // ", " and the name, whenever the id is not 0 (the name may be empty).
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    ResID GetRecordId() const { return fId; }
    std::string_view GetRecordName() const { return fName.View(); }

protected:
    // id 0: the lines that carry no record of the kind.
    QLMCompteRecordFilterAddOn(CPResourceSet* set, ResID id, CPField<int16_t> opField,
                               CPField<int16_t> sousOpField);

private:
    void ReadName();

    CPResourceSet* fSet;
    ResID fId;
    CPPString fName;
    CPField<int16_t> fOpField;
    CPField<int16_t> fSousOpField;
};

class QLMCompteAffaireFilterAddOn : public QLMCompteRecordFilterAddOn {
public:
    explicit QLMCompteAffaireFilterAddOn(QLMCompte& compte, ResID affaire = 0);
};

class QLMCompteTiersFilterAddOn : public QLMCompteRecordFilterAddOn {
public:
    explicit QLMCompteTiersFilterAddOn(QLMCompte& compte, ResID tiers = 0);
};

class QLMCompteTauxTVAFilterAddOn : public QLMCompteRecordFilterAddOn {
public:
    explicit QLMCompteTauxTVAFilterAddOn(QLMCompte& compte, ResID tva = 0);
};

// The names of the kinds: "Affaire" (40), "Taux de TVA" (41), "Tiers" (42), "Mois" (10).
void QLMGetRecordFilterKindName(int16_t kind, StringPtr out);

// One record over the whole account.
template <class AddOn, int16_t Kind>
class QLMCompteOneRecordDetailFilter_T : public AddOn, public QLMCompteDetailFilter {
public:
    QLMCompteOneRecordDetailFilter_T(QLMCompte& compte, ResID id, CPBroadcaster* application = QLMDetailApplication())
        : AddOn(compte, id), QLMCompteDetailFilter(compte, false, true, kDetailAllStates, 2, 2, application)
    {
        SetKind(Kind);
        SetAddOn(this);
        SetSortColumn(2);
    }
    void GetKindName(StringPtr out) override { QLMGetRecordFilterKindName(GetKind(), out); }
};

// One month; the caller's settings, sub-operations always on their own.
template <class AddOn>
class QLMCompteRecordMonthDetailFilter_T : public AddOn, public QLMCompteMonthDetailFilter {
public:
    QLMCompteRecordMonthDetailFilter_T(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, uint8_t basis,
                                       ResID id, int16_t month, int16_t year,
                                       CPBroadcaster* application = QLMDetailApplication())
        : AddOn(compte, id),
          QLMCompteMonthDetailFilter(compte, splitTva, true, states, sign, basis, month, year, application)
    {
        SetKind(10);
        SetAddOn(this);
    }
    void GetKindName(StringPtr out) override { QLMGetRecordFilterKindName(GetKind(), out); }
};

// A range of months, likewise.
template <class AddOn>
class QLMCompteRecordMonthsDetailFilter_T : public AddOn, public QLMCompteMonthsDetailFilter {
public:
    QLMCompteRecordMonthsDetailFilter_T(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                        uint8_t basis, ResID id, int16_t firstMonth, int16_t firstYear,
                                        int16_t lastMonth, int16_t lastYear,
                                        CPBroadcaster* application = QLMDetailApplication())
        : AddOn(compte, id), QLMCompteMonthsDetailFilter(compte, splitTva, true, states, sign, basis, firstMonth,
                                                         firstYear, lastMonth, lastYear, application)
    {
        SetKind(10);
        SetAddOn(this);
    }
    void GetKindName(StringPtr out) override { QLMGetRecordFilterKindName(GetKind(), out); }
};

using QLMCompteAffaireDetailFilter = QLMCompteOneRecordDetailFilter_T<QLMCompteAffaireFilterAddOn, 40>;
using QLMCompteTauxTVADetailFilter = QLMCompteOneRecordDetailFilter_T<QLMCompteTauxTVAFilterAddOn, 41>;
using QLMCompteTiersDetailFilter = QLMCompteOneRecordDetailFilter_T<QLMCompteTiersFilterAddOn, 42>;

// The month forms without a record select what carries none of the kind.
template <class AddOn>
class QLMCompteNoRecordMonthDetailFilter_T : public QLMCompteRecordMonthDetailFilter_T<AddOn> {
public:
    QLMCompteNoRecordMonthDetailFilter_T(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                         uint8_t basis, int16_t month, int16_t year,
                                         CPBroadcaster* application = QLMDetailApplication())
        : QLMCompteRecordMonthDetailFilter_T<AddOn>(compte, splitTva, states, sign, basis, 0, month, year,
                                                    application)
    {
    }
};

template <class AddOn>
class QLMCompteNoRecordMonthsDetailFilter_T : public QLMCompteRecordMonthsDetailFilter_T<AddOn> {
public:
    QLMCompteNoRecordMonthsDetailFilter_T(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                          uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                          int16_t lastYear, CPBroadcaster* application = QLMDetailApplication())
        : QLMCompteRecordMonthsDetailFilter_T<AddOn>(compte, splitTva, states, sign, basis, 0, firstMonth,
                                                     firstYear, lastMonth, lastYear, application)
    {
    }
};

using QLMCompteAffairesMonthDetailFilter = QLMCompteNoRecordMonthDetailFilter_T<QLMCompteAffaireFilterAddOn>;
using QLMCompteAffairesMonthsDetailFilter = QLMCompteNoRecordMonthsDetailFilter_T<QLMCompteAffaireFilterAddOn>;
using QLMCompteAffairesAffaireMonthDetailFilter = QLMCompteRecordMonthDetailFilter_T<QLMCompteAffaireFilterAddOn>;
using QLMCompteAffairesAffaireMonthsDetailFilter = QLMCompteRecordMonthsDetailFilter_T<QLMCompteAffaireFilterAddOn>;
using QLMCompteTiersMonthDetailFilter = QLMCompteNoRecordMonthDetailFilter_T<QLMCompteTiersFilterAddOn>;
using QLMCompteTiersMonthsDetailFilter = QLMCompteNoRecordMonthsDetailFilter_T<QLMCompteTiersFilterAddOn>;
using QLMCompteTiersTiersMonthDetailFilter = QLMCompteRecordMonthDetailFilter_T<QLMCompteTiersFilterAddOn>;
using QLMCompteTiersTiersMonthsDetailFilter = QLMCompteRecordMonthsDetailFilter_T<QLMCompteTiersFilterAddOn>;
using QLMCompteTauxTVAMonthDetailFilter = QLMCompteNoRecordMonthDetailFilter_T<QLMCompteTauxTVAFilterAddOn>;
using QLMCompteTauxTVAMonthsDetailFilter = QLMCompteNoRecordMonthsDetailFilter_T<QLMCompteTauxTVAFilterAddOn>;
using QLMCompteTauxTVATauxTVAMonthDetailFilter = QLMCompteRecordMonthDetailFilter_T<QLMCompteTauxTVAFilterAddOn>;
using QLMCompteTauxTVATauxTVAMonthsDetailFilter = QLMCompteRecordMonthsDetailFilter_T<QLMCompteTauxTVAFilterAddOn>;
