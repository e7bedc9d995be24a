// The group's deals by month ("Suivi des affaires par mois"): the operations
// of the group's accounts by deal of the group and by month, from the group
// totals' per-deal month totals (with or without VAT), shown in the
// module's display currency, with each deal's monthly objective, the
// average and the gap. A cell opens the operations behind it through the
// deal filters, the objective column asks the objective instead; the module
// edits, renames, regroups and deletes the group's deals.
#pragma once

#include "analyses/QLMUserAnalyse.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"

class QLMUserAffaires;
class QLMUserTotaux;

class QLMUserAffairesTable : public QLMAnalyseTable {
public:
    explicit QLMUserAffairesTable(QLMUserAffaires& module);

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    QLMUserAffaires& fModule;
};

class QLMUserAffairesTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

// The months, "Total", and while shown "Moyenne", "Objectif" and "Ecart".
class QLMUserAffairesColumns : public QLMAnalyseColumns {
public:
    QLMUserAffairesColumns(CPTable* table, QLMAnalyseFrame& frame) : QLMAnalyseColumns(table, frame, 4) {}
};

// The deals in the set's order, then "Total" and "Cumul": no row for the operations without a deal.
class QLMUserAffairesRows : public QLMAnalyseRows {
public:
    QLMUserAffairesRows(CPTable* table, CPResourceSet* affaires) : QLMAnalyseRows(table, affaires, false) {}
};

// The group's slot of its deals table.

class QLMUserAffaires : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1023;
    static constexpr uint8_t kModuleKind = 17;

    // registered: the group's deals table, which writes the group's record back when destroyed.
    QLMUserAffaires(QLMUserPreferences& group, bool registered);
    ~QLMUserAffaires() override;

    void OpenView(CPWindow* window) { OpenAnalyseWindow(window); }
    // The deal of the first selected row when whole deal rows are selected.
    bool GetSelectedAffaire(ResID& out) const;

    OSType GetElementCode() const override { return CPFourCC("eAff"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ShowRecordsSettings() override { ShowSettingsPage(kSettingsPage); }

    // The settings over the record as the table read it.
    QLMUserAffairesPrefs GetPrefs() const;
    QLMUserTotaux* GetTotaux() const;
    CPResourceSet* GetAffairesSet() const { return fAffaires; }
    QLMUserAffairesTable& GetTable() { return fTable; }

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }
    double ReadObjective(ResID id) const override;
    void WriteObjective(ResID id, double objective) override;

protected:
    static constexpr int16_t kSettingsPage = 17;
    int16_t GetTitleItem() const override { return 39; }
    void VatChoiceChanged() override;
    void StoreSettings() override;

private:
    Target AffairesTarget() const;

    CPResourceSet* fAffaires;
    CPKeptRecord_T<QLMUserAffairesPrefs> fKept; // the group's record as the table read it
    QLMUserAffairesTable fTable;
    QLMUserAffairesTopLeft fTopLeft;
    QLMUserAffairesColumns fColumns;
    QLMUserAffairesRows fRows;
};
