// Display 1600, "Portefeuille": the group's securities portfolio, its strip
// (quotes, period, currency, layout) over the portfolio table, and a lower
// pane that follows the table's selection: the selected security's quote
// page on the web, or a help text. The display is the group's securities
// module itself (its first base); the lower pane's visibility and divider
// are kept in the group's display records under the module's id.
#pragma once

#include "group/QLMUserTitres.h"
#include "mainwindow/compte/QLMPortefeuilleSelection.h"
#include "mainwindow/compte/QLMPortefeuilleStrip.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPContainerView;
class CPGraphTableView;
class CPViewToolbarView;
class QLMMainWindowDetailSubDisplay;
class QLMMainWindowMessageSubDisplay;
class QLMMainWindowWebDisplay;

class QLMMainWindowGroupePortefeuilleDisplay : public QLMUserTitres,
                                               public QLMMainWindowGroupeDisplay_T<QLMUserTitres> {
public:
    static constexpr int16_t kDisplayId = 1600;
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kPortefeuilleMenu = 5400;
    static constexpr int16_t kPortefeuilleEditMenu = 5401;
    static constexpr int16_t kDetailMenu = 9000;
    static constexpr int16_t kLeastDivider = 50;
    static constexpr ResID kDisplayRecordId = QLMUserTitres::kModuleId;
    // The lower pane's kinds: help text, a cell, a column, a row.
    enum : int16_t {
        kHelpKind = QLMPortefeuilleSelection::kHelpKind,
        kCellKind = QLMPortefeuilleSelection::kCellKind,
        kColumnKind = QLMPortefeuilleSelection::kColumnKind,
        kRowKind = QLMPortefeuilleSelection::kRowKind
    };

    QLMMainWindowGroupePortefeuilleDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                           CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupePortefeuilleDisplay() override;

    static void Register(QLMDisplayMakers& makers);
    static const char* HelpText();

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void DidCollapseLowerPane() override { TableSelectionChanged(); }
    void WillExpandLowerPane() override { TableSelectionChanged(); }
    void DidExpandLowerPane() override { TableSelectionChanged(); }
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    void OnActivate() override { InstallMenus(); }

    // Hooks of the securities module.
    CPMenuButton* GetCurrencyMenu() override;
    int16_t GetSelectedRow() const override;
    void PeriodChanged() override { UpdatePeriodText(); }

    // The lower pane follows the table's selection while it is shown.
    void TableSelectionChanged();
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPGraphTableView& GetTableView() const;
    QLMMainWindowMessageSubDisplay* GetHelpSubDisplay() const;
    QLMMainWindowWebDisplay* GetQuoteSubDisplay() const;
    // The operations of a cell of columns 3 to 6 and 9, or of several cells.
    QLMMainWindowDetailSubDisplay* GetDetailSubDisplay() const;

private:
    std::unique_ptr<QLMMainWindowDisplay> NewQuoteOrHelp(CPContainerView& container);
    std::unique_ptr<QLMMainWindowDisplay> NewHelp(CPContainerView& container);
    std::unique_ptr<QLMMainWindowDisplay> NewCellDetail(CPContainerView& container, int16_t column);
    void RestoreSplit();
    // Menu 9000 while the lower pane lists operations.
    void UpdateDetailMenu();
    void UpdatePeriodText();
    void DeletePanes();

    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPGraphTableView> fTableView;
    QLMPortefeuilleStrip fStrip;
    int32_t fMenuRef = 0;
    bool fBuilt = false;
};
