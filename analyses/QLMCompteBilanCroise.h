// The cross table of an account: its operations and sub-operations by
// category (rows) and by allocation (columns) over a period of months, with
// or without VAT, from three totalizers of its own (the period and the same
// months one and two years before), and the detail filters of its cells.
#pragma once

#include "account/QLMOperationTotalizer.h"
#include "analyses/QLMAnalyseCrossTable.h"
#include "analyses/QLMBilanCroise_T.h"
#include "analyses/QLMCompteAnalyse.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMCompteBilanCroise;

// By (category, allocation) within a range of months.
class QLMCompteBilanCroiseTotalizer : public QLMOperation2ResTotalizer {
public:
    ResID GetOperationResource1(QLMCompte&, const Operation& op) override { return op.Get(Operation::categorie); }
    ResID GetOperationResource2(QLMCompte&, const Operation& op) override { return op.Get(Operation::affectation); }
    ResID GetSousOperationResource1(QLMCompte&, const Operation&, const SousOperation& sousOp) override
    {
        return sousOp.Get(SousOperation::categorie);
    }
    ResID GetSousOperationResource2(QLMCompte&, const Operation&, const SousOperation& sousOp) override
    {
        return sousOp.Get(SousOperation::affectation);
    }
};

class QLMCompteBilanCroiseTotaux : public QLMCompteOperationTotalizer_T<QLMCompteBilanCroiseTotalizer> {
public:
    // Bound to the account and its categories and allocations, computed.
    explicit QLMCompteBilanCroiseTotaux(QLMCompte& compte);
};

// One category and one allocation of the account (0: records without).
class QLMCompteBilanCroiseFilterAddOn : public QLMCrossFilterAddOn {
public:
    QLMCompteBilanCroiseFilterAddOn(QLMCompte& compte, ResID categorie, ResID affectation);

private:
    bool Accepts(QLMCompte& compte, ResID categorie, ResID affectation) const override;
};

// The cells' filters (kind 10) over the months: a pair, a category or an
// allocation (their add-on's records), every operation of the months.
constexpr int16_t kQLMCompteCrossKind = 10;

template <class AddOn>
class QLMCompteCrossDetailFilter_T : public AddOn, public QLMCompteMonthsDetailFilter {
public:
    template <class... Records>
    QLMCompteCrossDetailFilter_T(QLMCompte& compte, const QLMAnalyseCrossRequest& r, Records... records)
        : AddOn(compte, records...),
          QLMCompteMonthsDetailFilter(compte, r.splitTva, true, r.states, r.sign, r.basis, r.firstMonth, r.firstYear,
                                      r.lastMonth, r.lastYear)
    {
        SetKind(kQLMCompteCrossKind);
        this->SetAddOn(this);
    }
};

using QLMCompteBilanCroiseDetailFilter = QLMCompteCrossDetailFilter_T<QLMCompteBilanCroiseFilterAddOn>;
using QLMCompteBilanCroiseCategorieDetailFilter = QLMCompteCrossDetailFilter_T<QLMCompteCategorieFilterAddOn>;
using QLMCompteBilanCroiseAffectationDetailFilter = QLMCompteCrossDetailFilter_T<QLMCompteAffectationFilterAddOn>;

class QLMCompteBilanCroiseTotalDetailFilter : public QLMCompteMonthsDetailFilter {
public:
    QLMCompteBilanCroiseTotalDetailFilter(QLMCompte& compte, const QLMAnalyseCrossRequest& r);
};

// Categories by allocations: a cell per pair, the row without category, the
// column without allocation, and the Total row and column from the cache.
class QLMCompteBilanCroiseTable : public QLMAnalyseCrossTable_T<QLMCompteBilanCroise> {
public:
    using QLMAnalyseCrossTable_T::QLMAnalyseCrossTable_T;

protected:
    QLMDetailFilter* MakeFilter(const Request& request) override;
};

class QLMCompteBilanCroiseAxis : public QLMAnalyseCrossAxis {
public:
    using QLMAnalyseCrossAxis::QLMAnalyseCrossAxis;
};

class QLMCompteBilanCroise : public QLMBilanCroise_T<QLMCompteAnalyse, QLMCompteBilanCroiseTotaux> {
public:
    static constexpr int16_t kModuleId = 1033;

    QLMCompteBilanCroise(QLMCompte& compte, bool registered);
    ~QLMCompteBilanCroise() override;

    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // "^1 (Suivi croisé) - " and the period's months.
    void GetTitle(StringPtr out) const override;

    // The settings over the record as the table read it.
    QLMCompteBilanCroisePrefs GetPrefs() const;
    // The account's currency, which its totals are in.
    DeviseCode GetTotalsCurrency() const override;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    bool GetTarget(Target& out) const override;
    int16_t GetTitleItem() const override { return 10; }
    bool HasVatChoice() const override { return true; }
    int16_t GetSettingsPage() const override { return 4; }
    void StoreSettings() override;

private:
    CPKeptRecord_T<QLMCompteBilanCroisePrefs> fKept; // the account's record as the table read it
    QLMCompteBilanCroiseTable fTable;
    QLMCompteAnalyseTopLeft fTopLeft;
    QLMCompteBilanCroiseAxis fColumns;
    QLMCompteBilanCroiseAxis fRows;
};
