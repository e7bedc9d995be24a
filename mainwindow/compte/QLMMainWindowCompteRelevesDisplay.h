// Display 2005 ("Relevés bancaires"): the account's statements, one line a
// statement, under a strip ("Relevés PDF", currency, layout), over a lower
// pane that follows the table's selection: a line's detail (its total's
// operations), a chart of whole columns, a cell's detail, the statement's PDF
// for the PDF cell (or a message and "Charger un relevé PDF…" without one),
// or the help text. The display is the statements module itself (its first
// base); the lower pane's visibility and divider are kept in the account
// (record 'MODD' 1019) each time the display is left.
#pragma once

#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "statements/releves/QLMCompteReleves.h"

#include <memory>

class CPContainerView;
class CPImagePullDownButton;
class CPViewToolbarView;
class QLMDevisesPopUpButton;
class QLMRelevesTableModule;

class QLMMainWindowCompteRelevesDisplay : public QLMCompteReleves,
                                          public QLMMainWindowCompteDisplay_T<QLMCompteReleves>,
                                          public QLMMainWindowCellViewer {
public:
    static constexpr int16_t kDisplayId = 2005;
    static constexpr int16_t kRelevesMenu = 2800;
    static constexpr int16_t kRelevesEditMenu = 2801;
    static constexpr ResID kLowerPaneRecord = QLMCompteReleves::kModuleId;
    // The statement table's columns the lower pane tells apart.
    static constexpr int16_t kLineDetailColumn = 7;
    static constexpr int16_t kPDFColumn = 8;

    QLMMainWindowCompteRelevesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteRelevesDisplay() override;

    static void Register(QLMDisplayMakers& makers);
    static const char* HelpText();
    static const char* NoPDFText();

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    void DidExpandLowerPane() override { FillLowerPane(); }
    void DidCollapseLowerPane() override { FillLowerPane(); }
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool ExecuteCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override { return QLMCompteReleves::HandleKey(event); }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // Hooks of the statements module.
    CPMenuButton* GetCurrencyPopUp() override;
    CPMenuButton* GetPDFPopUp() override;
    void SelectionChanged() override { FillLowerPane(); }
    bool GetSelectedReleve(int32_t& out) override;
    // The account's payment modes (display 2905).
    void ShowModesSettings() override;

    // The lower pane's forms of a cell's detail and of a chart.
    void OpenDetailSubDisplay(const QLMCellDetailRequest& request) override;
    void OpenGraphSubDisplay(const QLMCellGraphRequest& request) override;

    // The lower pane follows the table's selection while it shows.
    void FillLowerPane();

    QLMMainWindowTableView& GetTableView() const { return *fTableView; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }

private:
    std::unique_ptr<QLMMainWindowDisplay> NewHelp(CPContainerView& container);
    std::unique_ptr<QLMMainWindowDisplay> NewPDFOrMessage(int16_t line, CPContainerView& container);
    void ApplyLowerPaneRecord();

    std::unique_ptr<QLMRelevesTableModule> fTableModule;
    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMMainWindowTableView> fTableView;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    CPImagePullDownButton* fPDF = nullptr;
    bool fBuilt = false;
    // While the lower pane's sub-display is made: whether the table placed one.
    bool fPlaced = false;
};
