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
#include "mainwindow/compte/QLMPortefeuilleSelection.h"
#include "mainwindow/compte/QLMPortefeuilleStrip.h"

#include <memory>

class CPContainerView;
class CPGraphTableView;
class CPViewToolbarView;
class QLMMainWindowMessageSubDisplay;
class QLMMainWindowWebDisplay;
class QLMPortefeuilleTableView;

class QLMMainWindowComptePortefeuilleDisplay : public QLMCompteTitres,
                                               public QLMMainWindowCompteDisplay_T<QLMCompteTitres> {
public:
    static constexpr int16_t kDisplayId = 2400;
    static constexpr int16_t kTitresListDisplay = 2401;
    static constexpr int16_t kPortefeuilleMenu = 2200;
    static constexpr int16_t kPortefeuilleEditMenu = 2202;
    static constexpr ResID kLowerPaneRecord = QLMCompteTitres::kModuleId;
    // The lower pane's kinds: help text, a cell, a column, a row.
    enum : int16_t {
        kHelpKind = QLMPortefeuilleSelection::kHelpKind,
        kCellKind = QLMPortefeuilleSelection::kCellKind,
        kColumnKind = QLMPortefeuilleSelection::kColumnKind,
        kRowKind = QLMPortefeuilleSelection::kRowKind
    };

    QLMMainWindowComptePortefeuilleDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                           CPPane& container, QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowComptePortefeuilleDisplay() override;

    static void Register(QLMDisplayMakers& makers);
    static const char* HelpText();

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void DidExpandLowerPane() override { TableSelectionChanged(); }
    void DidCollapseLowerPane() override { TableSelectionChanged(); }
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;
    bool ExecuteCommand(CPCommandID command) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // Hooks of the securities module.
    CPMenuButton* GetPopUpCurrency() override;
    int16_t GetSelectedRow() const override;
    void PeriodChanged() override { UpdatePeriodText(); }

    // The lower pane follows the table's selection while it is shown.
    void TableSelectionChanged();
    // The security the selection designates (its row, or its column when the
    // table is swapped); 0 for none.
    ResID GetSelectedTitre() const;
    // Commands 901 to 903: the security's edit dialog instead of a chart.
    void OpenGraphWindow();
    // Command 3202: the account's securities list.
    void ShowTitresList();

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPGraphTableView& GetTableView() const;
    CPMainWindowPeriodStaticText* GetPeriodText() const { return fStrip.periodText; }
    // The lower pane's help text, or null when it shows something else.
    QLMMainWindowMessageSubDisplay* GetHelpSubDisplay() const;
    // The lower pane's quote page, or null.
    QLMMainWindowWebDisplay* GetQuoteSubDisplay() const;

private:
    std::unique_ptr<QLMMainWindowDisplay> NewQuoteOrHelp(CPContainerView& container);
    std::unique_ptr<QLMMainWindowDisplay> NewHelp(CPContainerView& container);
    void ApplyLowerPaneRecord();
    void UpdatePeriodText();

    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMPortefeuilleTableView> fTableView;
    QLMPortefeuilleStrip fStrip;
    bool fBuilt = false;
};
