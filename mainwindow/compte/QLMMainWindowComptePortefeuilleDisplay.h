// Display 2400: the account's securities portfolio, its toolbar (quotes,
// period, currency, layout) over the portfolio table, and a lower pane that
// follows the table's selection: a security's quote page on the web, or a
// help text. A purchase or sale cell opens the operations behind it in a
// detail window. The display is the securities module itself (its first
// base); the lower pane's visibility and divider are kept in the account
// (record 'MODD' 1011) each time the display is left.
#pragma once

#include "account/titres/QLMCompteTitres.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"
#include "mainwindow/compte/QLMMainWindowPortefeuilleDisplay.h"

#include <memory>

class QLMMainWindowComptePortefeuilleDisplay
    : public QLMMainWindowPortefeuilleDisplay_T<QLMCompteTitres, QLMMainWindowCompteDisplay_T<QLMCompteTitres>> {
public:
    static constexpr int16_t kDisplayId = 2400;
    static constexpr int16_t kTitresListDisplay = 2401;
    static constexpr int16_t kPortefeuilleMenu = 2200;
    static constexpr int16_t kPortefeuilleEditMenu = 2202;
    static constexpr ResID kLowerPaneRecord = QLMCompteTitres::kModuleId;

    QLMMainWindowComptePortefeuilleDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                           CPPane& container, QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowComptePortefeuilleDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void DidExpandLowerPane() override { TableSelectionChanged(); }
    void DidCollapseLowerPane() override { TableSelectionChanged(); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;

    // Hooks of the securities module.
    CPMenuButton* GetPopUpCurrency() override;
    int16_t GetSelectedRow() const override;

    // The security the selection designates (its row, or its column when the
    // table is swapped); 0 for none.
    ResID GetSelectedTitre() const;
    // Commands 901 to 903: the security's edit dialog instead of a chart.
    void OpenGraphWindow();
    // Command 3202: the account's securities list.
    void ShowTitresList();

protected:
    void RestoreLowerPane() override;
    bool GetQuotedTitre(QLMCompte*& compte, ResID& titre) const override;
    // The operations open in a detail window until the lower pane can hold a detail list.
    std::unique_ptr<QLMMainWindowDisplay> NewOperations(CPContainerView& container, int16_t column) override;
    std::unique_ptr<CPGraphTableView> NewTableView(CPWindow* window, CPContainerView* upper, int32_t id) override;
};
