// The group's allocations by month ("Suivi des affectations par mois"): the
// operations of the accounts the group analyses by allocation of the group
// and by month, from totals of its own (converted into the main currency,
// with or without VAT), shown in the module's display currency, with each
// allocation's monthly objective, the average and the gap. A cell opens the
// operations behind it, the objective column asks the objective instead;
// the module edits, renames, regroups, deletes and sorts the group's
// allocations. A display gives it its window, table view and currency pop-up.
#pragma once

#include "analyses/QLMUserAnalyse.h"
#include "group/QLMUserAffectationsTotaux.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMUserAffectations;

class QLMUserAffectationsTable : public QLMAnalyseTable {
public:
    explicit QLMUserAffectationsTable(QLMUserAffectations& module);
    ~QLMUserAffectationsTable() override;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    QLMUserAffectations& fModule;
};

class QLMUserAffectationsTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class QLMUserAffectationsColumns : public QLMAnalyseColumns {
public:
    QLMUserAffectationsColumns(CPTable* table, QLMUserAffectations& module);
};

// The allocations in the set's order, then "Total" and "Cumul": no row for
// the operations without allocation.
class QLMUserAffectationsRows : public QLMAnalyseRows {
public:
    QLMUserAffectationsRows(CPTable* table, CPResourceSet* affectations) : QLMAnalyseRows(table, affectations, false)
    {
    }
};

class QLMUserAffectations : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1034;
    static constexpr uint8_t kModuleKind = 23;

    // registered: the group's allocations table, which writes the group's record back when destroyed.
    QLMUserAffectations(QLMUserPreferences& group, bool registered);
    ~QLMUserAffectations() override;

    void OpenAffectationsWindow(CPWindow* window) { OpenAnalyseWindow(window); }
    void ShowAffectationsPrefs() { ShowSettingsPage(kSettingsPage); }
    // The allocation of the first selected row when whole allocation rows are selected.
    bool GetSelectedAffectation(ResID& out) const;

    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // The settings over the record as the table read it.
    QLMCompteAffectationsPrefs GetPrefs() const;
    QLMUserAffectationsTotaux& GetTotaux() { return fTotaux; }
    CPResourceSet* GetAffectationsSet() const { return fAffectations; }
    QLMUserAffectationsTable& GetTable() { return fTable; }

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }
    double ReadObjective(ResID id) const override;
    void WriteObjective(ResID id, double objective) override;

protected:
    static constexpr int16_t kSettingsPage = 7;
    int16_t GetTitleItem() const override { return 22; }
    void VatChoiceChanged() override { fTotaux.SetAmountsIncludeTVA(fSettings.ttc); }
    void StoreSettings() override;
    void ShowRecordsSettings() override { ShowAffectationsPrefs(); }

private:
    CPKeptRecord_T<QLMCompteAffectationsPrefs> fKept; // the group's record as the table read it
    Target AffectationsTarget() const;

    CPResourceSet* fAffectations;
    QLMUserAffectationsTotaux fTotaux;
    QLMUserAffectationsTable fTable;
    QLMUserAffectationsTopLeft fTopLeft;
    QLMUserAffectationsColumns fColumns;
    QLMUserAffectationsRows fRows;
};
