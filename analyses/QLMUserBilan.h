// The group's balance ("Suivi"): the operations of the group's accounts by
// category and by month, from the group's totals (converted into the main
// currency, without VAT), shown in the module's display currency, over all
// the group's categories or those of one kind (expenses, receipts,
// savings). The four kinds share the group's one preference record, which
// each reads when made and writes as its settings change; opening settles the
// kind of the categories without one. A cell opens the
// operations behind it, the objective column asks the category's monthly
// objective instead; the module edits, renames, regroups, deletes and sorts
// the group's categories.
//
// It stands on the group's analysis tables' module (modes, legends, colours,
// cell resolution, drill-down, the commands on its rows' records) and owns
// its table and headers while a host gives it a window, a table view and the
// currency pop-up.
#pragma once

#include "analyses/QLMUserAnalyse.h"
#include "group/QLMUserCategoriesSet.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class CPMenuButton;
class QLMUserBilan;
class QLMUserTotaux;

class QLMUserBilanTable : public QLMAnalyseTable {
public:
    explicit QLMUserBilanTable(QLMUserBilan& module);
    ~QLMUserBilanTable() override;

protected:
    void LoadRow(ResID id, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                 Slot& out) override;
    // The totals are in the group's main currency.
    DeviseCode GetAmountsCurrency() const override;
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool IsTotalsSource(CPBroadcaster* broadcaster) const override;
    bool RefreshesOn(int32_t totalsCode) const override;

private:
    QLMUserBilan& fBilan;
    QLMUserTotaux* fTotaux;
};

class QLMUserBilanTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class QLMUserBilanColumns : public QLMAnalyseColumns {
public:
    QLMUserBilanColumns(CPTable* table, QLMUserBilan& module);
};

// The categories in the set's order, then "Total" and "Cumul": no row for
// the operations without category.
class QLMUserBilanRows : public QLMAnalyseRows {
public:
    QLMUserBilanRows(CPTable* table, CPResourceSet* categories) : QLMAnalyseRows(table, categories, false) {}
};

class QLMUserBilan : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1008;
    static constexpr uint8_t kModuleKind = 5;
    enum : uint8_t { kResult = 0, kExpenses = 1, kReceipts = 2, kSavings = 3 };

    // categories: the rows, not owned. registered: the group's balance of
    // its kind, which writes the shared record back when destroyed.
    QLMUserBilan(QLMUserPreferences& group, uint8_t kind, CPResourceSet* categories, bool registered);
    ~QLMUserBilan() override;

    // Opens (its own window when none is given, titled and shown), settles
    // the categories' kinds and applies the stored line mode.
    virtual void OpenBilanWindow(CPWindow* window);
    // A category of type 0 becomes a receipt when its 24 months up to the
    // month before today's sum above zero, else an expense.
    virtual void ClassifyCategories();
    void ClassifyCategories(CPDate today);
    // The group's settings on their categories' page.
    virtual void ShowCategories() { ShowSettingsPage(kCategoriesPage); }

    // The category of the first selected row when whole category rows are selected.
    bool GetSelectedCategory(ResID& out) const;
    uint8_t GetKindIndex() const { return fKind; }
    // The kind of category the totals' rows add up: the kind index for 1 to 3, else 0 (every kind).
    uint8_t GetAdmittedKind() const { return fKind <= kSavings ? fKind : uint8_t(0); }
    CPResourceSet* GetCategorySet() const { return fCategories; }
    QLMUserTotaux* GetTotaux() const;
    // The shared record with the module's settings and period.
    // The settings over the record as the table read it.
    QLMCompteBilanPrefs GetPrefs() const;

    OSType GetElementCode() const override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }
    QLMUserBilanTable& GetTable() { return fTable; }
    double ReadObjective(ResID id) const override;
    void WriteObjective(ResID id, double objective) override;

protected:
    static constexpr int16_t kCategoriesPage = 6;
    // "<group> (Suivi du résultat par mois)" and the other kinds' titles.
    int16_t GetTitleItem() const override;
    bool HasVatChoice() const override { return false; }
    void StoreSettings() override;
    // A registered one writes the four kinds' record at every change, so that
    // the kind shown next opens on it.
    void SettingsChanged() override;
    bool ChooseResource(const Target& target, ConstStringPtr title, int16_t& id) override;
    void ShowRecordsSettings() override { ShowCategories(); }
    // The category the selected ones are regrouped with, from the rows' set; false when cancelled.
    virtual bool ChooseCategory(ConstStringPtr title, int16_t& id);

private:
    CPKeptRecord_T<QLMCompteBilanPrefs> fKept; // the group's record as the table read it
    Target CategoriesTarget() const;
    // The group's record as it is now.
    QLMCompteBilanPrefs ReadSharedPrefs() const;

    uint8_t fKind;
    CPResourceSet* fCategories;
    QLMUserBilanTable fTable;
    QLMUserBilanTopLeft fTopLeft;
    QLMUserBilanColumns fColumns;
    QLMUserBilanRows fRows;
};

// The balance over the group's categories of one kind (the kind index for 1
// to 3, else those without kind): a category whose kind changes enters or
// leaves the rows through the subset's own messages.
class QLMUserSubBilan : public QLMUserCategoriesKindSet, public QLMUserBilan {
public:
    QLMUserSubBilan(QLMUserPreferences& group, uint8_t kind, bool registered);
};
