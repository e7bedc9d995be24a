// The group's filter sheets in the main window (1301 for "Filtres" or "Feuille
// de base", 1301 + n for the n-th sheet): the filters table with the sheets
// pop-up and the filter buttons in its strip (the account's filters strip),
// "Édition" from 5201 and "Filtres globaux" (5200) in the bar, and the lower
// pane of a table display. A sum of filters that cannot be detailed is said
// in the lower pane instead of an alert.
#pragma once

#include "analyses/QLMUserFiltres.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

#include <string>
#include <vector>

class QLMDisplayMakers;
class CPPopUpButton;
class QLMFiltresOutlineRefresh;

// The group's filters under the names the table displays ask of their model.
class QLMGroupeFiltresModel : public QLMUserFiltres {
public:
    QLMGroupeFiltresModel(QLMUserPreferences& group, bool shown) : QLMUserFiltres(group, shown) {}

    void OpenView(CPWindow* window) { OpenFiltersWindow(window); }
    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
};

class QLMMainWindowGroupeFiltresDisplay : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeFiltresModel> {
    using Base = QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeFiltresModel>;

public:
    static constexpr int16_t kBaseSheetDisplay = 1301;
    static constexpr int16_t kMenu = 5200;
    static constexpr int16_t kEditMenu = 5201;

    QLMMainWindowGroupeFiltresDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeFiltresDisplay() override;

    // The account's filters strip, sending to the module.
    void BuildToolbar(CPViewToolbarView& strip) override;
    void PeriodChanged() override;
    CPMenuButton* GetCurrencyPopUpButton() override;
    void RefreshCurrency() override;
    CPMenuButton* GetSheetPopUp() override;

    // The hint, the sheet, the pane after the selection, the sheet's outline entry.
    void SelectSheet(ResID id) override;
    // The outline lists the sheets: it follows them.
    void SheetsChanged() override;
    // Said in the lower pane while it is being filled, else as the module says it.
    void ShowAlert(ConstStringPtr text) override;
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    void OpenDetailSubDisplay(const QLMCellDetailRequest& request) override;
    void OpenGraphSubDisplay(const QLMCellGraphRequest& request) override;

    // 1301 for the base sheet, then one a sheet in order.
    int16_t GetSheetItem(ResID id) const;
    int16_t GetOutlineEntry() const override { return GetSheetItem(GetSheet()); }

private:
    std::vector<std::string> SheetNames() const;
    void LayOutStrip();

    QLMGroupeTableControls fStripControls;
    std::vector<std::string> fOutlineSheets;
    std::unique_ptr<QLMFiltresOutlineRefresh> fOutlineRefresh;
    CPPopUpButton* fSheetsPopUp = nullptr;
    std::string fPending;
    bool fMaking = false;
    bool fMade = false;
};

void QLMRegisterGroupeFiltresDisplay(QLMDisplayMakers& makers);
