// Displays 2101 to 2106 and 2201 to 2299: an account's analysis tables and
// its filters table in the main window.
// The balance (all categories, receipts, expenses or savings), the
// allocations and the cross table share one shape: a toolbar strip and the
// table over a lower pane that shows a help text, the detail of the selected
// cell or a chart of the selected row or column. Each display is its table
// module (its first base); the balances share the module's number 1001, so
// they share their lower-pane record and their table layout.
#pragma once

#include "analyses/QLMCompteAffectations.h"
#include "analyses/QLMCompteBilan.h"
#include "analyses/QLMCompteBilanCroise.h"
#include "analyses/QLMCompteFiltres.h"
#include "app/QLMTableView.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"

#include <memory>

class CPContainerView;
class CPImageButton;
class CPMainWindowPeriodStaticText;
class QLMBilanLinesSegmentedControl;
class QLMCompteToolbarMaker;
struct QLMCompteToolbarItem;
class QLMDevisesPopUpButton;
class QLMMainWindowMessageSubDisplay;
class QLMPeriodSegmentedControl;

// What a display takes from its table view: the cells and charts it opens.
class QLMAnalyseCellHost {
public:
    virtual ~QLMAnalyseCellHost() = default;
    // The viewer is the host's; inWindow false asks for the lower pane.
    virtual void CellOpened(CPCellViewer* viewer, bool inWindow) = 0;
    // False leaves the chart to the view's own window.
    virtual bool ChartOpened(const QLMCellGraphRequest& request, bool inWindow) = 0;
};

// The table view of an analysis display.
class QLMAnalyseTableView : public QLMTableView {
public:
    template <class... Args>
    QLMAnalyseTableView(QLMAnalyseCellHost& host, Args&&... args) : QLMTableView(std::forward<Args>(args)...), fHost(host)
    {
    }
    void CellOpened(CPCellViewer* viewer, bool inWindow) override { fHost.CellOpened(viewer, inWindow); }
    void OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title, bool inWindow) override;

private:
    QLMAnalyseCellHost& fHost;
};

// What a member of the family gives the shared part.
struct QLMAnalyseDisplayKind {
    int16_t moduleId;
    int32_t tablePane;
    int16_t menuDefinition; // inserted as menuId
    int16_t menuId;
    int16_t editDefinition; // menu 2 filled from it
    int16_t rowsDisplay;    // the settings display the rows' command shows
    int16_t columnsDisplay; // and the columns', 0 without
};

// The views, the lower pane and the record of one analysis display, over its table module.
class QLMMainWindowCompteAnalyseViews : public QLMAnalyseCellHost, public QLMTableModule {
public:
    static constexpr int16_t kAnalyseMenu = 2500;
    static constexpr int16_t kDetailMenu = 9000;
    static constexpr int16_t kChartMenu = 133;
    static constexpr int32_t kLeastDivider = 50;
    // The lower pane's contents: help text, a cell's detail, a column's chart, a row's chart.
    enum : int16_t { kHelpSubDisplay = 0, kDetailSubDisplay = 1, kColumnChart = 2, kRowChart = 3 };

    QLMMainWindowCompteAnalyseViews(QLMMainWindowCompteDisplay& display, QLMCompteAnalyse& content,
                                    const QLMAnalyseDisplayKind& kind);
    ~QLMMainWindowCompteAnalyseViews() override;

    static const char* HelpText();

    // The divider at two thirds, the table's views, the toolbar, the content opened, the help text.
    void Open();
    // The leading items, then the period, its text, the currency and the layout button.
    void BuildToolbar(CPViewToolbarView& strip);
    void Refresh();
    void ApplyDisplayState(const QLMDisplayState& state);
    std::unique_ptr<QLMDisplayState> NewDisplayState();
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container);
    // The lower pane follows the table's selection.
    void SelectionChanged();
    void LinesModeChanged();
    void UpdatePeriodText();
    // The account's categories (2902) or allocations (2903) display.
    void ShowSettingsDisplay(int16_t displayId);
    // The text the lower pane shows instead of the help text, until the next sub-display.
    void SetMessage(ConstStringPtr text) { fMessage = text; }
    // While the lower pane's sub-display is being made.
    bool IsMakingSubDisplay() const { return fMaking; }

    // The cell viewer: a detail in its window, or in the lower pane.
    void CellOpened(CPCellViewer* viewer, bool inWindow) override;
    bool ChartOpened(const QLMCellGraphRequest& request, bool inWindow) override;
    // The lower pane's detail (which takes the filter) and chart; each
    // answers whether it made its sub-display.
    virtual bool OpenDetailSubDisplay(QLMDetailFilter* filter);
    virtual bool OpenGraphSubDisplay(const QLMCellGraphRequest& request);

    CPWindowOwner* GetWindowOwner() override { return &fContent; }
    int16_t GetReferenceCurrency() const override { return 0; }
    int16_t GetCurrency() const override { return 0; }

    const QLMAnalyseDisplayKind& GetKind() const { return fKind; }
    QLMAnalyseTableView& GetTableView() const { return *fTable; }
    CPContainerView& GetUpperContainer() const { return *fUpper; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    QLMBilanLinesSegmentedControl* GetLinesSelector() const { return fLines; }
    QLMPeriodSegmentedControl* GetPeriodSelector() const { return fPeriod; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return fPeriodText; }
    QLMDevisesPopUpButton* GetCurrencyPopUp() const { return fCurrency; }
    // The help text of the lower pane, or null when it shows something else.
    QLMMainWindowMessageSubDisplay* GetHelpSubDisplay() const;

protected:
    // The strip's rows: "analyse" unless the member's strip is its own.
    virtual const char* ToolbarName() const { return "analyse"; }
    // A pop-up row of the strip, which only a member with its own strip has.
    virtual void AddPopUp(const QLMCompteToolbarMaker& maker, const QLMCompteToolbarItem& item);
    QLMMainWindowCompteDisplay& GetDisplay() const { return fDisplay; }
    QLMCompteAnalyse& GetContent() const { return fContent; }

private:
    void ApplyLowerPaneRecord();

    QLMMainWindowCompteDisplay& fDisplay;
    QLMCompteAnalyse& fContent;
    QLMAnalyseDisplayKind fKind;
    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMAnalyseTableView> fTable;
    QLMBilanLinesSegmentedControl* fLines = nullptr;
    QLMPeriodSegmentedControl* fPeriod = nullptr;
    CPMainWindowPeriodStaticText* fPeriodText = nullptr;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    CPImageButton* fDefaultLayout = nullptr;
    int32_t fMenuRef = 0;
    bool fBuilt = false;
    // Set while a sub-display is being made, when the table made one.
    bool fSubDisplayMade = false;
    bool fMaking = false;
    CPPString fMessage;
};

// One member: the content first, the account display over it, the shared views.
template <class Content>
class QLMMainWindowCompteAnalyseDisplay_T : public Content, public QLMMainWindowCompteDisplay_T<Content> {
public:
    QLMMainWindowCompteAnalyseDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                        QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteAnalyseDisplay_T() override;

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override { fViews->BuildToolbar(strip); }
    void Refresh() override { fViews->Refresh(); }
    void ApplyDisplayState(const QLMDisplayState& state) override { fViews->ApplyDisplayState(state); }
    std::unique_ptr<QLMDisplayState> NewDisplayState() override { return fViews->NewDisplayState(); }
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override
    {
        return fViews->CreateSubDisplay(kind, container);
    }
    void DidCollapseLowerPane() override { SelectionChanged(); }
    void WillExpandLowerPane() override { SelectionChanged(); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowCompteDisplay_T<Content>::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override;
    bool HandleKey(const CPKeyEvent& event) override
    {
        return QLMMainWindowCompteDisplay_T<Content>::HandleKey(event);
    }

    // Hooks of the table module.
    void LinesModeChanged() override { fViews->LinesModeChanged(); }
    void PeriodChanged() override;
    void TableViewMessage() override { SelectionChanged(); }
    CPMenuButton* GetCurrencyPopUp() override;
    void OpenResourceSettings() override { fViews->ShowSettingsDisplay(fViews->GetKind().rowsDisplay); }

    QLMMainWindowCompteAnalyseViews& GetViews() const { return *fViews; }

private:
    void Build(int16_t displayId);
    void SelectionChanged()
    {
        if (fViews)
            fViews->SelectionChanged();
    }

    std::unique_ptr<QLMMainWindowCompteAnalyseViews> fViews;
    int32_t fMenuRef = 0;
};

using QLMMainWindowCompteBilanDisplay = QLMMainWindowCompteAnalyseDisplay_T<QLMCompteBilan>;
using QLMMainWindowCompteBilanAffectationsDisplay = QLMMainWindowCompteAnalyseDisplay_T<QLMCompteAffectations>;
using QLMMainWindowCompteBilanCroiseDisplay = QLMMainWindowCompteAnalyseDisplay_T<QLMCompteBilanCroise>;

// The filters table (2201 to 2299) with its sheets pop-up and filter buttons;
// 2201 shows the remembered sheet, 2202 and on the sheets in their order.
// A sum of filters that cannot be detailed is said in the lower pane.
class QLMMainWindowCompteFiltresDisplay : public QLMMainWindowCompteAnalyseDisplay_T<QLMCompteFiltres> {
public:
    static constexpr int16_t kBaseSheetDisplay = 2201;

    QLMMainWindowCompteFiltresDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowCompte& face, QLMCompte& compte);

    // The help text in the pane, the sheet, the pane after the selection, the sheet's outline entry.
    void SelectSheet(ResID id) override;
    // Said in the lower pane while it is being filled, else as the module says it.
    void ShowAlert(ConstStringPtr text) override;
    CPMenuButton* GetSheetPopUp() override;
    void SheetsChanged() override;
    void TableViewMessage() override;
    // The outline entry of a sheet: 2201 for the base sheet, then one a sheet in order.
    int16_t GetSheetItem(ResID id) const;
    // The entry of the sheet shown, whichever entry showed the display.
    int16_t GetOutlineEntry() const override { return GetSheetItem(GetSheet()); }
};

// The members under their class names.
void QLMRegisterCompteAnalyseDisplays(QLMDisplayMakers& makers);
