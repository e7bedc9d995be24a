// The filters table of an account: for each filter of one filter sheet, the
// amount of the operations (and searched sub-operations) its mask selects,
// month by month, from the account's totals engine. The module shows one
// sheet at a time and carries the commands that manage sheets and filters
// (QLMFiltres_T, which the group's table shares).
#pragma once

#include "analyses/QLMCompteAnalyse.h"
#include "analyses/QLMFiltres_T.h"
#include "records/CPKeptRecord_T.h"
#include "records/QLMCompteListPrefsRecords.h"

class QLMCompteFiltres;

extern template class QLMFiltresTable_T<QLMFiltres_T<QLMCompteAnalyse, QLMCompteAnalyseTable>, QLMCompteAnalyseTable>;
extern template class QLMFiltres_T<QLMCompteAnalyse, QLMCompteAnalyseTable>;

using QLMCompteFiltresTable = QLMFiltres_T<QLMCompteAnalyse, QLMCompteAnalyseTable>::Table;

class QLMCompteFiltres : public QLMFiltres_T<QLMCompteAnalyse, QLMCompteAnalyseTable> {
public:
    static constexpr int16_t kModuleId = 1009;

    // Raises when the account has no filters or no sheets.
    QLMCompteFiltres(QLMCompte& compte, bool registered);
    ~QLMCompteFiltres() override;

    // Listens to the sheets, fills the pop-up and shows the remembered sheet.
    void Open(CPWindow* window) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    // The window's title and the sheet's name.
    void GetPrintTitle(StringPtr out) const override;

    // The settings over the record as the table read it.
    QLMCompteFiltresPrefs GetPrefs() const;

    DeviseCode GetFiltresCurrency() const override;
    QLMDetailFilter* NewFiltreDetail(ResID filter, bool month, int16_t states, uint8_t sign, int16_t firstMonth,
                                     int16_t firstYear, int16_t lastMonth, int16_t lastYear) override;

protected:
    bool GetTarget(Target&) const override { return false; }
    int16_t GetTitleItem() const override { return 11; }
    int16_t GetSettingsPage() const override { return 0; }
    void StoreSettings() override;
    CPResourceSet* GetFollowedSet(bool allocations) const override;
    std::vector<ResID> ResourcesUsedWith(bool byAllocation, ResID chosen) override;
    bool ChooseFollowed(bool byAllocation, ConstStringPtr prompt, ResID& out) override;
    // The settings written at once, while current, so that the next table reads them.
    void KeepSettings() override;

private:
    CPKeptRecord_T<QLMCompteFiltresPrefs> fKept; // the account's record as the table read it
    // The account's table of filters (registered and not replaced since).
    bool IsCurrentTable() const;
};
