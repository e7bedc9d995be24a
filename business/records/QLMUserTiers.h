// The third parties of one type by month ("Suivi des clients par mois" and
// its kin): the group totals' monthly sums of each third party of the type,
// with or without VAT, shown in the module's display currency, the monthly
// objective, the average and the gap; a cell opens the operations behind it,
// the objective column asks the objective instead. The module edits,
// renames, regroups, deletes and sorts the third parties of its rows. All
// the third-party tables share one settings record of the group, written
// back by a persistent table when it goes. A display gives it its window,
// table view and currency pop-up.
#pragma once

#include "analyses/QLMUserAnalyse.h"
#include "group/QLMUserListes.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMUserFacturesPrefsRecords.h"

class QLMUserTiers;
class QLMUserTotaux;

// The company's third parties whose type is the subset's, live.
using QLMUserSubTiersResourceSet = QLMUserTiersTypeSet;

class QLMUserTiersTable : public QLMAnalyseTable {
public:
    explicit QLMUserTiersTable(QLMUserTiers& module);
    ~QLMUserTiersTable() override;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    QLMUserTiers& fModule;
    QLMUserTotaux* fTotaux; // the group's; may be null
};

class QLMUserTiersTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class QLMUserTiersColumns : public QLMAnalyseColumns {
public:
    QLMUserTiersColumns(CPTable* table, QLMUserTiers& module);
};

// The third parties in the set's order, then "Total" and "Cumul": no row for
// the operations without third party.
class QLMUserTiersRows : public QLMAnalyseRows {
public:
    QLMUserTiersRows(CPTable* table, CPResourceSet* tiers) : QLMAnalyseRows(table, tiers, false) {}
};

class QLMUserTiers : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1022;
    static constexpr uint8_t kModuleKind = 16;

    // type: 1 clients, 2 suppliers, 3 employees, 4 others, 5 partners; set:
    // the rows' third parties. A persistent table writes the group's
    // settings record back when it goes.
    QLMUserTiers(QLMUserPreferences& group, uint8_t type, CPResourceSet* set, bool persistent);
    ~QLMUserTiers() override;

    // Opens with the display's window (table view attached), applies the
    // stored mode and VAT choice and sets the title.
    void OpenTable(CPWindow* window) { OpenAnalyseWindow(window); }
    uint8_t GetType() const { return fType; }
    CPResourceSet* GetTiersSet() const { return fSet; }
    // The third party of the first selected row when whole third-party rows are selected.
    bool GetSelectedTiers(ResID& out) const;
    void ShowTiersSettings() { ShowSettingsPage(kSettingsPage); }
    void SortTiers();

    OSType GetElementCode() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    void ShowRecordsSettings() override { ShowTiersSettings(); }

    // The settings over the record as the table read it.
    QLMUserTiersPrefs GetPrefs() const;
    QLMUserTiersTable& GetTable() { return fTable; }
    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }
    double ReadObjective(ResID id) const override;
    void WriteObjective(ResID id, double objective) override;

protected:
    static constexpr int16_t kSettingsPage = 16;
    int16_t GetTitleItem() const override;
    // The group's third-party totals take the choice, for every table that reads them.
    void VatChoiceChanged() override;
    void StoreSettings() override;

private:
    Target TiersTarget() const;

    uint8_t fType;
    bool fPersistent;
    CPKeptRecord_T<QLMUserTiersPrefs> fKept; // the group's record as the table read it
    CPResourceSet* fSet; // not owned
    QLMUserTiersTable fTable;
    QLMUserTiersTopLeft fTopLeft;
    QLMUserTiersColumns fColumns;
    QLMUserTiersRows fRows;
};

// A table over its own subset of the company's third parties of one type.
class QLMUserSubTiers : private QLMUserTiersSubSet, public QLMUserTiers {
public:
    QLMUserSubTiers(QLMUserPreferences& group, uint8_t type, bool persistent);
};

class QLMUserClients : public QLMUserSubTiers {
public:
    explicit QLMUserClients(QLMUserPreferences& group, bool persistent = true) : QLMUserSubTiers(group, 1, persistent)
    {
    }
};

class QLMUserFournisseurs : public QLMUserSubTiers {
public:
    explicit QLMUserFournisseurs(QLMUserPreferences& group, bool persistent = true)
        : QLMUserSubTiers(group, 2, persistent)
    {
    }
};

class QLMUserEmployes : public QLMUserSubTiers {
public:
    explicit QLMUserEmployes(QLMUserPreferences& group, bool persistent = true)
        : QLMUserSubTiers(group, 3, persistent)
    {
    }
};

class QLMUserAutresTiers : public QLMUserSubTiers {
public:
    explicit QLMUserAutresTiers(QLMUserPreferences& group, bool persistent = true)
        : QLMUserSubTiers(group, 4, persistent)
    {
    }
};

class QLMUserAssocies : public QLMUserSubTiers {
public:
    explicit QLMUserAssocies(QLMUserPreferences& group, bool persistent = true)
        : QLMUserSubTiers(group, 5, persistent)
    {
    }
};
