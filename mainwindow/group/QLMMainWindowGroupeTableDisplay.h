// A computed grid of the group in the main window: one object is at once the
// table module (its first base: computing, listening, answering commands) and
// the group display over it. The display gives the module's table a table
// view under a toolbar strip, keeps the table's scroll position and selection
// in its display state and routes the main window's commands to the module.
//
// What the template asks of the model M (a group module over a CPTable, or an
// adapter over one that gives these names):
//   M(group, args...)                          its constructor
//   GetAnalyseTable/TopLeft/Columns/Rows()     the table and its three parts
//   SetTableView(CPTableView*), GetTableView()  kept and listened to
//   OpenView(CPWindow*)                        loads and computes in the window given, opens none
//   virtual PeriodChanged()                    after the period changed
//   virtual GetCurrencyPopUpButton()           the currency pop-up, which the template supplies
//   GetLineMode(), GetMonthCount(), GetPeriod() read by the standard toolbar
//
// The template builds no view: the concrete display builds them in its
// constructor (BuildTableViews), the template owns and deletes them.
#pragma once

#include "core/CPPeriod.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include "app/QLMContainer.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"

#include <functional>
#include <memory>

class CPContainerView;
class CPMainWindowPeriodStaticText;
class CPMenuButton;
class CPPeriod;
class CPViewToolbarView;
class QLMBilanLinesSegmentedControl;
struct QLMCompteToolbarItem;
class QLMDevisesPopUpButton;
class QLMPeriodSegmentedControl;

// The controls of a table display's standard toolbar; each may be absent.
struct QLMGroupeTableControls {
    QLMBilanLinesSegmentedControl* lines = nullptr;
    QLMPeriodSegmentedControl* period = nullptr;
    CPMainWindowPeriodStaticText* periodText = nullptr;
    QLMDevisesPopUpButton* currency = nullptr;
};

// The standard toolbar of a table display: the lines selector, the period
// selector and its text, the currency pop-up and the button that fits the
// table's columns and rows; the selectors and the pop-up send to the module,
// the button to the table view.
struct QLMGroupeTableToolbarPeers {
    CPCommandHandler* module = nullptr;
    CPBroadcaster* broadcaster = nullptr;
    CPCommandHandler* tableView = nullptr;
    QLMUserPreferences* group = nullptr;
    CPWindow* window = nullptr;
    // Builds the strip's lines item in place of the comparison selector (none: the selector).
    std::function<void(CPViewToolbarView& strip, const QLMCompteToolbarItem& item)> lines;
    // The rows of the toolbar data file the strip takes (none: the analyses').
    const char* rows = nullptr;
};
QLMGroupeTableControls QLMBuildGroupeTableToolbar(CPViewToolbarView& strip, const QLMGroupeTableToolbarPeers& peers,
                                                  int16_t lineMode, int32_t months, const CPPeriod& period);
// The text "Période du … au …" and the selector's segment after the period changed.
void QLMUpdateGroupeTablePeriod(const QLMGroupeTableControls& controls, int32_t months);
// The lines selector's segment of the mode (1 to 5); another mode selects none.
void QLMSelectGroupeTableLines(const QLMGroupeTableControls& controls, int16_t mode);

// The sets of the group the table views use.
struct QLMGroupeTableSets {
    explicit QLMGroupeTableSets(const QLMUserPreferences& group);
    QLMTablePrefsSet* layouts;
    QLMWindowPosSet* positions;
    QLMPageSetupSet* pageSetups;
};

// The module as the table view sees it.
class QLMGroupeTableModuleFace : public QLMTableModule {
public:
    explicit QLMGroupeTableModuleFace(CPWindowOwner& owner) : fOwner(owner) {}
    CPWindowOwner* GetWindowOwner() override { return &fOwner; }
    int16_t GetReferenceCurrency() const override { return 0; }
    int16_t GetCurrency() const override { return 0; }

private:
    CPWindowOwner& fOwner;
};

// A module with a table of its own but no lines mode nor period, under the names the template asks
// of its model; M gives GetTable, GetTopLeft, GetColumns and GetRows.
template <class M>
class QLMGroupeUnperiodedModel_T : public M {
public:
    using M::M;
    CPTable& GetAnalyseTable() { return M::GetTable(); }
    CPTableTopLeft& GetAnalyseTopLeft() { return M::GetTopLeft(); }
    CPTableHeader& GetAnalyseColumns() { return M::GetColumns(); }
    CPTableHeader& GetAnalyseRows() { return M::GetRows(); }
    int16_t GetLineMode() const { return 0; }
    int32_t GetMonthCount() const { return 0; }
    const CPPeriod& GetPeriod() const { return fNoPeriod; }
    virtual void PeriodChanged() {}

private:
    CPMonthPeriod fNoPeriod;
};

template <class M>
class QLMMainWindowGroupeTableDisplay_T : public M, public QLMMainWindowGroupeDisplay_T<M> {
public:
    // Every table display of the group keeps its table layout under this key.
    static constexpr int16_t kTableLayoutKey = 1008;
    static constexpr int16_t kToolbarHeight = 34;

    template <class... ModelArgs>
    QLMMainWindowGroupeTableDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowGroup& face, QLMUserPreferences& group, ModelArgs&&... args)
        : M(group, std::forward<ModelArgs>(args)...),
          QLMMainWindowGroupeDisplay_T<M>(static_cast<M*>(this), window, itemId, displayId, container, face, group,
                                          static_cast<CPWindowOwner*>(static_cast<M*>(this))),
          fModuleFace(*static_cast<M*>(this))
    {
    }
    ~QLMMainWindowGroupeTableDisplay_T() override
    {
        this->LeaveMainWindow();
        DeleteTableViews();
    }

    // ---- Hooks of the module.
    void PeriodChanged() override
    {
        M::PeriodChanged();
        QLMUpdateGroupeTablePeriod(fControls, M::GetMonthCount());
    }
    CPMenuButton* GetCurrencyPopUpButton() override;
    void RefreshCurrency() override;

    // ---- The display.
    // Shown without a saved state: nothing selected, then the period again.
    void Refresh() override
    {
        if (CPTableSelection* selection = fTableView ? fTableView->GetSelection() : nullptr)
            selection->DeselectAll();
        PeriodChanged();
    }
    void ApplyDisplayState(const QLMDisplayState& state) override
    {
        if (fTableView)
            QLMRestoreTableState(*fTableView, state);
        PeriodChanged();
    }
    std::unique_ptr<QLMDisplayState> NewDisplayState() override
    {
        auto state = std::make_unique<QLMDisplayState>();
        if (fTableView)
            QLMSaveTableState(*fTableView, *state);
        return state;
    }
    void BuildToolbar(CPViewToolbarView& strip) override { BuildStandardToolbar(strip); }
    // With its own menus: the group's, "Édition" refilled from the display's
    // definition and its "Suivi" before menu 3; else the group's alone.
    void InstallMenus() override
    {
        RemoveMenus();
        if (fEditMenu)
            fDisplayMenu = this->InstallOwnMenus(fEditMenu, fSuiviMenu);
        else
            QLMMainWindowGroupeDisplay::InstallMenus();
    }
    void RemoveMenus() override
    {
        if (fEditMenu)
            this->RemoveOwnMenus(fDisplayMenu);
        else
            QLMMainWindowGroupeDisplay::RemoveMenus();
    }
    // The module's window part activated: the display's menus are its own.
    void OnActivate() override
    {
        if (fEditMenu)
            InstallMenus();
        else
            M::OnActivate();
    }
    // The module and its display share one command handler: the group display first, then the module.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowGroupeDisplay_T<M>::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return this->RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent& event) override { return QLMMainWindowGroupeDisplay_T<M>::HandleKey(event); }

    QLMMainWindowTableView* GetTableViewOfDisplay() const { return fTableView.get(); }
    CPViewToolbarView* GetToolbar() const { return fToolbar.get(); }
    const QLMGroupeTableControls& GetControls() const { return fControls; }
    int32_t GetDisplayMenu() const { return fDisplayMenu; }

protected:
    // Without a lower pane: the strip at the top of the container, the table
    // below it (no cell viewer: a cell's detail only beeps), the table's
    // parts and stored layout, the toolbar, the module opened and given the view.
    void BuildPlainViews(int16_t layoutKey = kTableLayoutKey)
    {
        CPContainerView* container = dynamic_cast<CPContainerView*>(&this->QLMMainWindowDisplay::GetContainer());
        BuildTableViews(container, nullptr, layoutKey);
        OpenModel();
    }
    // The strip (pane 1 or 21) and the table (pane 2 or 1) in the parent.
    void BuildTableViews(CPPaneContainer* parent, QLMMainWindowCellViewer* viewer, int16_t layoutKey,
                         int32_t stripPane = 1, int32_t tablePane = 2)
    {
        QLMMainWindow& window = this->GetMainWindow();
        CPWindow* cpWindow = window.GetWindow();
        fTableParent = parent;
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, stripPane, 0, 0, -1, kToolbarHeight,
                                                       kCPWidthFollows, false);
        const QLMGroupeTableSets sets(M::GetGroup());
        fTableView = std::make_unique<QLMMainWindowTableView>(
            viewer, fModuleFace, dynamic_cast<QLMContainer*>(&window.GetApplication()), sets.layouts, layoutKey,
            sets.positions, sets.pageSetups, &M::GetAnalyseTable(), &M::GetAnalyseTopLeft(), &M::GetAnalyseColumns(),
            &M::GetAnalyseRows(), cpWindow, parent, tablePane, 0, fStripsHeight, -1, -1,
            kCPWidthFollows | kCPHeightFollows);
    }
    // A display with a second strip below the toolbar puts the table lower; set before the views are built.
    void SetStripsHeight(int16_t height) { fStripsHeight = height; }
    // The table's parts and stored layout, the toolbar, the module's accounts and the module opened in
    // the main window's window.
    void OpenModel()
    {
        CPWindow* cpWindow = this->GetMainWindow().GetWindow();
        fTableView->CreateViews(cpWindow, fTableParent);
        this->BuildToolbar(*fToolbar);
        // The group's accounts the module's kind takes part in, opened without windows, so that it computes over them.
        M::GetGroup().OpenRudavarOfKind(M::GetKind(), false);
        M::OpenView(cpWindow);
        M::SetTableView(fTableView.get());
    }
    // lines: builds the lines item in place of the comparison selector; rows: the strip's rows, else the analyses'.
    void BuildStandardToolbar(CPViewToolbarView& strip,
                              std::function<void(CPViewToolbarView&, const QLMCompteToolbarItem&)> lines = nullptr,
                              const char* rows = nullptr)
    {
        QLMGroupeTableToolbarPeers peers;
        peers.lines = std::move(lines);
        peers.rows = rows;
        peers.module = static_cast<M*>(this);
        // A model that is also a record set names which of its broadcasters is the module.
        if constexpr (requires(M& m) { m.GetModuleBroadcaster(); })
            peers.broadcaster = M::GetModuleBroadcaster();
        else
            peers.broadcaster = static_cast<M*>(this);
        peers.tableView = fTableView.get();
        peers.group = &M::GetGroup();
        peers.window = this->GetMainWindow().GetWindow();
        fControls = QLMBuildGroupeTableToolbar(strip, peers, M::GetLineMode(), M::GetMonthCount(), M::GetPeriod());
    }
    void SelectLinesMode(int16_t mode) { QLMSelectGroupeTableLines(fControls, mode); }
    // The definitions of the display's "Édition" and "Suivi", set before it is shown.
    void SetOwnMenus(int16_t editMenu, int16_t suiviMenu)
    {
        fEditMenu = editMenu;
        fSuiviMenu = suiviMenu;
    }
    // The table view first (the module lets it go), then the strip with its controls.
    void DeleteTableViews()
    {
        if (fTableView)
            M::SetTableView(nullptr);
        QLMDeletePane(fTableView);
        fControls = QLMGroupeTableControls();
        QLMDeletePane(fToolbar);
    }

private:
    QLMGroupeTableModuleFace fModuleFace;
    CPPaneContainer* fTableParent = nullptr;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<QLMMainWindowTableView> fTableView;
    QLMGroupeTableControls fControls;
    int32_t fDisplayMenu = 0;
    int16_t fEditMenu = 0;
    int16_t fSuiviMenu = 0;
    int16_t fStripsHeight = kToolbarHeight;
};

CPMenuButton* QLMGroupeTableCurrencyButton(const QLMGroupeTableControls& controls);
void QLMRefillGroupeTableCurrencies(const QLMGroupeTableControls& controls);

template <class M>
CPMenuButton* QLMMainWindowGroupeTableDisplay_T<M>::GetCurrencyPopUpButton()
{
    return QLMGroupeTableCurrencyButton(fControls);
}

template <class M>
void QLMMainWindowGroupeTableDisplay_T<M>::RefreshCurrency()
{
    QLMRefillGroupeTableCurrencies(fControls);
    M::RefreshCurrency();
}
