// The allocation table of an account: its operations and sub-operations by
// allocation and by month, with or without VAT, from a totalizer of its own,
// converted from the account's currency into the display currency.
#pragma once

#include "account/QLMOperationTotalizer.h"
#include "analyses/QLMCompteAnalyse.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMCompteAffectations;

// By allocation and month: an operation's own, a sub-operation's own (0 without).
class QLMCompteAffectationsTotalizer : public QLMOperationResTimeTotalizer {
public:
    ResID GetOperationResource(QLMCompte&, const Operation& op) override { return op.Get(Operation::affectation); }
    ResID GetSousOperationResource(QLMCompte&, const Operation&, const SousOperation& sousOp) override
    {
        return sousOp.Get(SousOperation::affectation);
    }
};

class QLMCompteAffectationsTotaux : public QLMCompteOperationTotalizer_T<QLMCompteAffectationsTotalizer> {
public:
    // Bound to the account and its allocations, computed.
    explicit QLMCompteAffectationsTotaux(QLMCompte& compte);
};

class QLMCompteAffectationsTable : public QLMCompteAnalyseTable {
public:
    explicit QLMCompteAffectationsTable(QLMCompteAffectations& module);

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override
    {
        return totalsCode == kTotoRecomputed || totalsCode == kTotoCompteWalked || totalsCode == kTotoItemChanged;
    }

private:
    QLMCompteAffectations& fAffectations;
};

class QLMCompteAffectations : public QLMCompteAnalyse {
public:
    static constexpr int16_t kModuleId = 1032;

    QLMCompteAffectations(QLMCompte& compte, bool registered);
    ~QLMCompteAffectations() override;

    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;

    // The settings over the record as the table read it.
    QLMCompteAffectationsPrefs GetPrefs() const;
    QLMCompteAffectationsTotaux& GetTotaux() { return fTotaux; }
    CPResourceSet* GetRowSet() const { return fRowSet; }

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }
    double ReadObjective(ResID id) const override;
    void WriteObjective(ResID id, double objective) override;

protected:
    bool GetTarget(Target& out) const override;
    int16_t GetTitleItem() const override { return 9; }
    bool HasVatChoice() const override { return true; }
    void VatChoiceChanged() override { fTotaux.SetAmountsIncludeTVA(fSettings.ttc); }
    int16_t GetSettingsPage() const override { return 5; }
    void StoreSettings() override;

private:
    CPKeptRecord_T<QLMCompteAffectationsPrefs> fKept; // the account's record as the table read it
    CPResourceSet* fRowSet;
    QLMCompteAffectationsTotaux fTotaux;
    QLMCompteAffectationsTable fTable;
    QLMCompteAnalyseTopLeft fTopLeft;
    QLMCompteAnalyseColumns fColumns;
    QLMCompteAnalyseRows fRows;
};
