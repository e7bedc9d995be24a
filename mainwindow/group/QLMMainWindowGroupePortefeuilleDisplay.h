// Display 1600, "Portefeuille": the group's securities portfolio, its strip
// (quotes, period, currency, layout) over the portfolio table, and a lower
// pane that follows the table's selection: the selected security's quote
// page on the web, or a help text. The display is the group's securities
// module itself (its first base); the lower pane's visibility and divider
// are kept in the group's display records under the module's id.
#pragma once

#include "group/QLMUserTitres.h"
#include "mainwindow/compte/QLMMainWindowPortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class QLMMainWindowDetailSubDisplay;

class QLMMainWindowGroupePortefeuilleDisplay
    : public QLMMainWindowPortefeuilleDisplay_T<QLMUserTitres, QLMMainWindowGroupeDisplay_T<QLMUserTitres>> {
public:
    static constexpr int16_t kDisplayId = 1600;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kPortefeuilleMenu = 5400;
    static constexpr int16_t kPortefeuilleEditMenu = 5401;
    static constexpr int16_t kDetailMenu = 9000;
    static constexpr int16_t kLeastDivider = 50;
    static constexpr ResID kDisplayRecordId = QLMUserTitres::kModuleId;

    QLMMainWindowGroupePortefeuilleDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                           CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupePortefeuilleDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void DidCollapseLowerPane() override { TableSelectionChanged(); }
    void WillExpandLowerPane() override { TableSelectionChanged(); }
    void DidExpandLowerPane() override { TableSelectionChanged(); }
    void OnActivate() override { InstallMenus(); }

    // Hooks of the securities module.
    CPMenuButton* GetCurrencyMenu() override;
    // The lower pane's page, when it shows one.
    CPWebView* GetInfosWebView() override;
    int16_t GetSelectedRow() const override;

    // The lower pane follows the table's selection, and "Détail" its operations.
    void TableSelectionChanged() override;
    // The operations of a cell of columns 3 to 6 and 9, or of several cells.
    QLMMainWindowDetailSubDisplay* GetDetailSubDisplay() const;

protected:
    void RestoreLowerPane() override;
    bool GetQuotedTitre(QLMCompte*& compte, ResID& titre) const override;
    // Several cells show the operations of the first.
    std::unique_ptr<QLMMainWindowDisplay> NewOperations(CPContainerView& container, int16_t column) override;

private:
    // Menu 9000 while the lower pane lists operations.
    void UpdateDetailMenu();

    int32_t fMenuRef = 0;
};
