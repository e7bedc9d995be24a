// The cross table of an account: its operations and sub-operations by
// category (rows) and by allocation (columns) over a period of months, with
// or without VAT, from three totalizers of its own (the period and the same
// months one and two years before), and the detail filters of its cells.
#pragma once

#include "account/QLMOperationTotalizer.h"
#include "analyses/QLMAnalyseCrossTable.h"
#include "analyses/QLMCompteAnalyse.h"
#include "analyses/QLMCompteDetailFilter.h"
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

// One category and one allocation (0: records without).
class QLMCompteBilanCroiseFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    QLMCompteBilanCroiseFilterAddOn(QLMCompte& compte, ResID categorie, ResID affectation);
    ~QLMCompteBilanCroiseFilterAddOn() override;
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    void ReadNames();

    CPResourceSet* fCategories;
    ResID fCategorie;
    CPPString fCategorieName;
    CPResourceSet* fAffectations;
    ResID fAffectation;
    CPPString fAffectationName;
};

// The cells' filters (kind 10): one pair, one category, one allocation, every operation of the months.
class QLMCompteBilanCroiseDetailFilter : public QLMCompteBilanCroiseFilterAddOn, public QLMCompteMonthsDetailFilter {
public:
    QLMCompteBilanCroiseDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign, uint8_t basis,
                                     ResID categorie, ResID affectation, int16_t firstMonth, int16_t firstYear,
                                     int16_t lastMonth, int16_t lastYear,
                                     CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteBilanCroiseCategorieDetailFilter : public QLMCompteCategorieFilterAddOn,
                                                  public QLMCompteMonthsDetailFilter {
public:
    QLMCompteBilanCroiseCategorieDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                              uint8_t basis, ResID categorie, int16_t firstMonth, int16_t firstYear,
                                              int16_t lastMonth, int16_t lastYear,
                                              CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteBilanCroiseAffectationDetailFilter : public QLMCompteAffectationFilterAddOn,
                                                    public QLMCompteMonthsDetailFilter {
public:
    QLMCompteBilanCroiseAffectationDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                                uint8_t basis, ResID affectation, int16_t firstMonth,
                                                int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                                CPBroadcaster* application = QLMDetailApplication());
};

class QLMCompteBilanCroiseTotalDetailFilter : public QLMCompteMonthsDetailFilter {
public:
    QLMCompteBilanCroiseTotalDetailFilter(QLMCompte& compte, bool splitTva, int16_t states, uint8_t sign,
                                          uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                          int16_t lastYear, CPBroadcaster* application = QLMDetailApplication());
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

class QLMCompteBilanCroise : public QLMCompteAnalyse {
public:
    static constexpr int16_t kModuleId = 1033;

    QLMCompteBilanCroise(QLMCompte& compte, bool registered);
    ~QLMCompteBilanCroise() override;

    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // "^1 (Suivi croisé) - " and the period's months.
    void GetTitle(StringPtr out) const override;
    // Gives the three totals sources their months, titles and refreshes.
    void PeriodChanged() override;

    QLMCompteBilanCroisePrefs GetPrefs() const;
    // 0 the period, 1 and 2 the same months one and two years before.
    QLMCompteBilanCroiseTotaux& GetTotaux(int16_t yearsBack) { return *fTotaux[yearsBack]; }
    CPResourceSet* GetCategoriesSet() const { return fCategories; }
    CPResourceSet* GetAffectationsSet() const { return fAffectations; }
    // The account's currency, which its totals are in.
    DeviseCode GetTotalsCurrency() const;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    bool GetTarget(Target& out) const override;
    int16_t GetTitleItem() const override { return 10; }
    bool HasVatChoice() const override { return true; }
    void VatChoiceChanged() override;
    int16_t GetSettingsPage() const override { return 4; }
    void StoreSettings() override;

private:
    CPResourceSet* fCategories;
    CPResourceSet* fAffectations;
    std::unique_ptr<QLMCompteBilanCroiseTotaux> fTotaux[3];
    QLMCompteBilanCroiseTable fTable;
    QLMCompteAnalyseTopLeft fTopLeft;
    QLMCompteBilanCroiseAxis fColumns;
    QLMCompteBilanCroiseAxis fRows;
};
