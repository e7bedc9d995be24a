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
#include "analyses/QLMBilanCroise_T.h"
#include "analyses/QLMUserAnalyse.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "core/CPPString.h"
#include "group/QLMUserBilanCroiseTotaux.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

#include <memory>

class QLMUserBilanCroise;

// The accounts the group's cross balance analyses (module kind 24).
constexpr uint8_t kQLMUserCrossModuleKind = 24;

// One group category and one group allocation, matched in the accounts by
// name ignoring case and accents; 0 takes the records without.
class QLMUserBilanCroiseFilterAddOn : public QLMCrossFilterAddOn {
public:
    explicit QLMUserBilanCroiseFilterAddOn(QLMUserPreferences& group, ResID categorie = 0, ResID affectation = 0);

private:
    bool Accepts(QLMCompte& compte, ResID categorie, ResID affectation) const override;
};

// The cells' filters (kind 26, "Suivi"), each over the range of months: a
// pair, a category or an allocation (their add-on's records), every operation.
constexpr int16_t kQLMUserCrossKind = 26;

template <class AddOn>
class QLMUserCrossDetailFilter_T : public AddOn, public QLMUserMonthsDetailFilter {
public:
    template <class... Records>
    QLMUserCrossDetailFilter_T(QLMUserPreferences& group, const QLMAnalyseCrossRequest& r, Records... records)
        : AddOn(group, records...),
          QLMUserMonthsDetailFilter(group, kQLMUserCrossModuleKind, r.splitTva, true, r.states, r.sign,
                                    r.firstMonth, r.firstYear, r.lastMonth, r.lastYear, r.basis)
    {
        SetKind(kQLMUserCrossKind);
        this->SetAddOn(this);
    }
};

using QLMUserBilanCroiseDetailFilter = QLMUserCrossDetailFilter_T<QLMUserBilanCroiseFilterAddOn>;
using QLMUserBilanCroiseCategorieDetailFilter = QLMUserCrossDetailFilter_T<QLMUserCategorieFilterAddOn>;
using QLMUserBilanCroiseAffectationDetailFilter = QLMUserCrossDetailFilter_T<QLMUserAffectationFilterAddOn>;

class QLMUserBilanCroiseTotalDetailFilter : public QLMUserMonthsDetailFilter {
public:
    QLMUserBilanCroiseTotalDetailFilter(QLMUserPreferences& group, const QLMAnalyseCrossRequest& r);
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

class QLMUserBilanCroise : public QLMBilanCroise_T<QLMUserAnalyse, QLMUserBilanCroiseTotaux> {
public:
    static constexpr int16_t kModuleId = 1035;
    static constexpr uint8_t kModuleKind = kQLMUserCrossModuleKind;

    // registered: the group's cross balance, which hands the shared record back when destroyed.
    QLMUserBilanCroise(QLMUserPreferences& group, bool registered);
    ~QLMUserBilanCroise() override;

    void OpenBilanCroiseWindow(CPWindow* window) { OpenAnalyseWindow(window); }
    void ShowCategoriesPrefs() { ShowSettingsPage(kCategoriesPage); }
    void ShowAffectationsPrefs() { ShowSettingsPage(kAffectationsPage); }
    bool GetSelectedCategorie(ResID& out) const;
    bool GetSelectedAffectation(ResID& out) const;
    // "^1 (Suivi croisé) - " and the range's months.
    void GetTitle(StringPtr out) const override;

    OSType GetElementCode() const override { return CPFourCC("eBiA"); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    // The settings over the record as the table read it.
    QLMCompteBilanCroisePrefs GetPrefs() const;
    // The group's main currency, which its totals are in.
    DeviseCode GetTotalsCurrency() const override;
    QLMUserBilanCroiseTable& GetTable() { return fTable; }

    CPTable& GetAnalyseTable() override { return fTable; }
    CPTableHeader& GetAnalyseColumns() override { return fColumns; }
    CPTableTopLeft& GetAnalyseTopLeft() override { return fTopLeft; }
    CPTableHeader& GetAnalyseRows() override { return fRows; }

protected:
    static constexpr int16_t kCategoriesPage = 6, kAffectationsPage = 7;
    int16_t GetTitleItem() const override { return 23; }
    bool TitleShowsVat() const override { return false; }
    void StoreSettings() override;

private:
    CPKeptRecord_T<QLMCompteBilanCroisePrefs> fKept; // the group's record as the table read it
    Target CategoriesTarget() const;
    Target AffectationsTarget() const;
    // The selected category first, else the selected allocation.
    bool GetTarget(Target& out) const;

    QLMUserBilanCroiseTable fTable;
    QLMUserBilanCroiseTopLeft fTopLeft;
    QLMUserBilanCroiseColumns fColumns;
    QLMUserBilanCroiseRows fRows;
};
