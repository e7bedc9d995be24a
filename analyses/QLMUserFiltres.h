// The group's filters table ("Filtres globaux"): for each filter of one
// filter sheet, the operations of the accounts the group filters (kind 6)
// that its mask selects, month by month, from the group's totals, rounded to
// the group's analysis decimals and shown in the module's display currency.
// The module manages the sheets and their filters, and builds a sheet that
// follows one allocation or one category through every account of the group
// (QLMFiltres_T, which the account's table shares).
#pragma once

#include "analyses/QLMFiltres_T.h"
#include "analyses/QLMUserAnalyse.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

extern template class QLMFiltresTable_T<QLMFiltres_T<QLMUserAnalyse, QLMAnalyseTable>, QLMAnalyseTable>;
extern template class QLMFiltres_T<QLMUserAnalyse, QLMAnalyseTable>;

using QLMUserFiltresTable = QLMFiltres_T<QLMUserAnalyse, QLMAnalyseTable>::Table;

class QLMUserFiltres : public QLMFiltres_T<QLMUserAnalyse, QLMAnalyseTable> {
public:
    static constexpr int16_t kModuleId = 1013;
    static constexpr uint8_t kModuleKind = 6;

    // Raises when the group has no filters or no sheets.
    QLMUserFiltres(QLMUserPreferences& group, bool registered);
    ~QLMUserFiltres() override;

    // Listens to the sheets, fills the pop-up and shows the remembered sheet.
    void OpenFiltersWindow(CPWindow* window);

    // The settings over the record as the table read it.
    QLMCompteFiltresPrefs GetPrefs() const;

    DeviseCode GetFiltresCurrency() const override;
    QLMDetailFilter* NewFiltreDetail(ResID filter, bool month, int16_t states, uint8_t sign, int16_t firstMonth,
                                     int16_t firstYear, int16_t lastMonth, int16_t lastYear) override;

protected:
    int16_t GetTitleItem() const override { return 63; }
    bool HasVatChoice() const override { return false; }
    void StoreSettings() override;
    CPResourceSet* GetFollowedSet(bool allocations) const override;
    std::vector<ResID> ResourcesUsedWith(bool byAllocation, ResID chosen) override;
    bool ChooseFollowed(bool byAllocation, ConstStringPtr prompt, ResID& out) override;

private:
    CPKeptRecord_T<QLMCompteFiltresPrefs> fKept; // the group's record as the table read it
};

// The group's records other resources were used with beside one of its
// allocations (byAllocation: the categories) or categories (the
// allocations), in every account of the group, in order of first use; none
// is 0. Accounts not open are opened.
std::vector<ResID> QLMUserResourcesUsedWith(QLMUserPreferences& group, bool byAllocation, ResID chosen);
