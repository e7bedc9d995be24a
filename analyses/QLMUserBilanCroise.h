// The group's cross balance ("Suivi croisé"): the operations of the accounts
// the group analyses by category of the group (rows) and allocation of the
// group (columns) over a range of months, from three totals of its own (the
// range and the same months one and two years before, converted into the
// main currency), shown in the module's display currency; the "Non défini"
// row and column hold the operations without category or allocation. A cell
// opens the operations behind it; the module edits the group's categories
// and allocations. A host gives it its window, table view and currency pop-up.
//
// The cross tables of the group share its preference record: each copies it
// when made, and a registered one hands its copy back when destroyed, so the
// last one closed sets the next one's range.
#pragma once

#include "analyses/QLMAnalyseCrossTable.h"
#include "analyses/QLMUserAnalyse.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "core/CPPString.h"
#include "group/QLMUserBilanCroiseTotaux.h"
#include "records/QLMCompteListPrefsRecords.h"

#include <memory>

class QLMUserBilanCroise;

// One group category and one group allocation, matched in the accounts by
// name ignoring case and accents; 0 takes the records without.
class QLMUserBilanCroiseFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    explicit QLMUserBilanCroiseFilterAddOn(QLMUserPreferences& group, ResID categorie = 0, ResID affectation = 0);
    ~QLMUserBilanCroiseFilterAddOn() override;

    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    // A name is read again on any change of its group list.
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    bool Accepts(QLMCompte& compte, ResID categorie, ResID affectation) const;

    QLMUserPreferences& fGroup;
    CPResourceSet* fCategories;
    ResID fCategorie;
    CPPString fCategorieName;
    CPResourceSet* fAffectations;
    ResID fAffectation;
    CPPString fAffectationName;
};

// The cells' filters (kind 26, "Suivi"), each over the range of months.
class QLMUserBilanCroiseDetailFilter : public QLMUserBilanCroiseFilterAddOn, public QLMUserMonthsDetailFilter {
public:
    QLMUserBilanCroiseDetailFilter(QLMUserPreferences& group, ResID categorie, ResID affectation, bool splitTva,
                                   int16_t states, uint8_t sign, uint8_t basis, int16_t firstMonth, int16_t firstYear,
                                   int16_t lastMonth, int16_t lastYear,
                                   CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserBilanCroiseCategorieDetailFilter : public QLMUserCategorieFilterAddOn, public QLMUserMonthsDetailFilter {
public:
    QLMUserBilanCroiseCategorieDetailFilter(QLMUserPreferences& group, ResID categorie, bool splitTva, int16_t states,
                                            uint8_t sign, uint8_t basis, int16_t firstMonth, int16_t firstYear,
                                            int16_t lastMonth, int16_t lastYear,
                                            CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserBilanCroiseAffectationDetailFilter : public QLMUserAffectationFilterAddOn,
                                                  public QLMUserMonthsDetailFilter {
public:
    QLMUserBilanCroiseAffectationDetailFilter(QLMUserPreferences& group, ResID affectation, bool splitTva,
                                              int16_t states, uint8_t sign, uint8_t basis, int16_t firstMonth,
                                              int16_t firstYear, int16_t lastMonth, int16_t lastYear,
                                              CPBroadcaster* application = QLMDetailApplication());
};

class QLMUserBilanCroiseTotalDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserBilanCroiseTotalDetailFilter(QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign,
                                        uint8_t basis, int16_t firstMonth, int16_t firstYear, int16_t lastMonth,
                                        int16_t lastYear, CPBroadcaster* application = QLMDetailApplication());
};

// Categories by allocations, the "Non défini" row and column opening what
// the Total row and column do.
class QLMUserBilanCroiseTable : public QLMAnalyseCrossTable_T<QLMUserBilanCroise> {
public:
    using QLMAnalyseCrossTable_T::QLMAnalyseCrossTable_T;

protected:
    QLMDetailFilter* MakeFilter(const Request& request) override;
    bool NoneOpensTotal() const override { return true; }
};

class QLMUserBilanCroiseTopLeft : public CPTableTopLeft {
public:
    using CPTableTopLeft::CPTableTopLeft;
};

class QLMUserBilanCroiseColumns : public QLMAnalyseCrossAxis {
public:
    QLMUserBilanCroiseColumns(CPTable* table, CPResourceSet* affectations)
        : QLMAnalyseCrossAxis(table, affectations, false)
    {
    }
};

class QLMUserBilanCroiseRows : public QLMAnalyseCrossAxis {
public:
    QLMUserBilanCroiseRows(CPTable* table, CPResourceSet* categories) : QLMAnalyseCrossAxis(table, categories, true) {}
};

class QLMUserBilanCroise : public QLMUserAnalyse {
public:
    static constexpr int16_t kModuleId = 1035;
    static constexpr uint8_t kModuleKind = 24;

    // registered: the group's cross balance, which hands the shared record back when destroyed.
    QLMUserBilanCroise(QLMUserPreferences& group, bool registered);
    ~QLMUserBilanCroise() override;

    void OpenBilanCroiseWindow(CPWindow* window) { OpenAnalyseWindow(window); }
    // Gives the three totals their months, then the title and the table.
    void PeriodChanged() override;
    void ShowCategoriesPrefs() { ShowSettingsPage(kCategoriesPage); }
    void ShowAffectationsPrefs() { ShowSettingsPage(kAffectationsPage); }
    bool GetSelectedCategorie(ResID& out) const;
    bool GetSelectedAffectation(ResID& out) const;
    // "^1 (Suivi croisé) - " and the range's months.
    void GetTitle(StringPtr out) const override;

    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    QLMCompteBilanCroisePrefs GetPrefs() const;
    // 0 the range, 1 and 2 the same months one and two years before.
    QLMUserBilanCroiseTotaux& GetTotaux(int16_t yearsBack = 0) { return *fTotaux[yearsBack]; }
    CPResourceSet* GetCategoriesSet() const { return fCategories; }
    CPResourceSet* GetAffectationsSet() const { return fAffectations; }
    // The group's main currency, which its totals are in.
    DeviseCode GetTotalsCurrency() const;
    QLMUserBilanCroiseTable& GetTable() { return fTable; }

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    static constexpr int16_t kCategoriesPage = 6, kAffectationsPage = 7;
    int16_t GetTitleItem() const override { return 23; }
    bool TitleShowsVat() const override { return false; }
    // Every range follows the choice, so that the earlier years compare with the range.
    void VatChoiceChanged() override;
    void StoreSettings() override;

private:
    Target CategoriesTarget() const;
    Target AffectationsTarget() const;
    // The selected category first, else the selected allocation.
    bool GetTarget(Target& out) const;

    CPResourceSet* fCategories;
    CPResourceSet* fAffectations;
    std::unique_ptr<QLMUserBilanCroiseTotaux> fTotaux[3];
    QLMUserBilanCroiseTable fTable;
    QLMUserBilanCroiseTopLeft fTopLeft;
    QLMUserBilanCroiseColumns fColumns;
    QLMUserBilanCroiseRows fRows;
};
