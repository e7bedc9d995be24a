// A table display with a lower pane that follows the table's selection: the
// operations behind the first selected cell, the chart of the first selected
// column or row, else a hint. The table and the pane share a split view; the
// divider and whether the pane shows are kept per module id in the group's
// module display records ('MODD'), so displays over modules of one id share
// them.
//
// Besides what the table template asks, the model M calls the virtual
// SelectionChanged() when its table view reports a changed selection.
#pragma once

#include "analyses/QLMAnalyseFrame.h"
#include "app/QLMMainWindowSplitView.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"
#include "ui/CPScrollerView.h"

// A group's records by month under the names the table displays ask of their
// model: the currency pop-up of the display's strip, and the records' command
// (4110), the group's settings unless a display leads elsewhere.
template <class Analyse>
class QLMGroupeRecordsTableModel_T : public Analyse {
public:
    QLMGroupeRecordsTableModel_T(QLMUserPreferences& group, bool shown) : Analyse(group, shown) {}

    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    virtual void EditRowResources() { this->ShowRecordsSettings(); }
    bool DoCommand(CPCommandID command) override
    {
        if (command == kAnalyseSettingsCommand) {
            EditRowResources();
            return true;
        }
        return Analyse::DoCommand(command);
    }
};

// The least divider position a stored record gives.
constexpr int32_t kQLMGroupeTableLeastDivider = 50;

template <class M>
class QLMMainWindowGroupeTableWithSubViewDisplay_T : public QLMMainWindowGroupeTableDisplay_T<M>,
                                                     public QLMMainWindowCellViewer {
    using Table = QLMMainWindowGroupeTableDisplay_T<M>;

public:
    static constexpr int16_t kDetailMenu = 9000;
    static constexpr int16_t kChartMenu = 133;

    template <class... ModelArgs>
    QLMMainWindowGroupeTableWithSubViewDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                 CPPane& container, QLMMainWindowGroup& face,
                                                 QLMUserPreferences& group, ModelArgs&&... args)
        : Table(window, itemId, displayId, container, face, group, std::forward<ModelArgs>(args)...),
          QLMMainWindowCellViewer(static_cast<M*>(this))
    {
    }
    ~QLMMainWindowGroupeTableWithSubViewDisplay_T() override
    {
        this->LeaveMainWindow();
        fBuilt = false;
        // A chart or a detail below reads the table view as it goes: it goes first.
        if (this->GetSubDisplayKind() != kQLMTableHintPane)
            this->OpenSubDisplay(kQLMTableHintPane, false);
        this->DeleteTableViews();
        QLMDeletePane(fUpper);
    }

    // ---- Hooks of the module.
    // The pane of the selection, faded in; the hint without fading until the display shows.
    void SelectionChanged() override
    {
        if (!fBuilt)
            return;
        QLMMainWindowTableView* view = this->GetTableViewOfDisplay();
        const int16_t kind = QLMTablePaneKindOf(view ? view->GetSelection() : nullptr, this->IsLowerPaneVisible());
        this->OpenSubDisplay(kind, kind != kQLMTableHintPane || this->IsShown());
    }

    // ---- The display.
    void Refresh() override
    {
        ApplyLayoutRecord();
        Table::Refresh();
        SelectionChanged();
    }
    void ApplyDisplayState(const QLMDisplayState& state) override
    {
        ApplyLayoutRecord();
        Table::ApplyDisplayState(state);
        // The restored selection's pane: the first cell's detail, or the first row's or column's chart.
        SelectionChanged();
    }
    std::unique_ptr<QLMDisplayState> NewDisplayState() override
    {
        QLMStoreLowerPaneRecord(*this, M::GetGroup().GetModuleDisplayPrefsSet(), GetLayoutRecordId());
        return Table::NewDisplayState();
    }
    // At both moments the pane counts as collapsed: the hint goes in.
    void DidCollapseLowerPane() override { SelectionChanged(); }
    void WillExpandLowerPane() override { SelectionChanged(); }
    // Opened: the selection's detail or chart, which the collapsed pane did not build.
    void DidExpandLowerPane() override { SelectionChanged(); }
    // Kinds 1 to 3 ask the table view, which answers through the cell viewer
    // into the pending container (left empty when it makes nothing); else the hint.
    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override
    {
        if (const CPCommandID command = QLMTablePaneCommandOf(kind)) {
            if (QLMMainWindowTableView* view = this->GetTableViewOfDisplay())
                view->DoCommand(command);
            return nullptr;
        }
        return std::make_unique<QLMMainWindowMessageSubDisplay>(this->GetMainWindow(), this->GetItemId(), 0,
                                                                container, QLMTableHintText());
    }

    // ---- The cell viewer: the lower pane's detail and chart.
    void OpenDetailSubDisplay(const QLMCellDetailRequest& request) override
    {
        QLMOpenDetailInLowerPane(*this, request);
    }
    void OpenGraphSubDisplay(const QLMCellGraphRequest& request) override
    {
        QLMOpenGraphInLowerPane(*this, request);
    }

    CPContainerView* GetUpperContainer() const { return fUpper.get(); }
    // The hint of the lower pane, or null when it shows something else.
    QLMMainWindowMessageSubDisplay* GetHintSubDisplay() const
    {
        return dynamic_cast<QLMMainWindowMessageSubDisplay*>(this->GetSubDisplay());
    }

protected:
    // The split view over the container, the strip and the table in its upper
    // pane, the lower pane below, the divider at two thirds; then the table's
    // parts, the toolbar, the module opened and the hint in the lower pane.
    void BuildSubViews(int16_t layoutKey = Table::kTableLayoutKey)
    {
        CPWindow* cpWindow = this->GetMainWindow().GetWindow();
        constexpr uint64_t kBoth = kCPWidthFollows | kCPHeightFollows;
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow,
                                                              &this->QLMMainWindowDisplay::GetContainer(), 1, 0, 0,
                                                              -1, -1, kBoth, 1);
        QLMMainWindowSplitView& splitView = *split;
        this->SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, 2, 0, 0, -1, -1, kCPWidthFollows);
        this->BuildTableViews(fUpper.get(), this, layoutKey, 21, 1);
        this->SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, 4, 0, 0, -1, -1, kBoth));
        splitView.SetDividerPosition(1, int16_t(splitView.GetHeight() * 2 / 3));
        this->OpenModel();
        fBuilt = true;
        SelectionChanged();
    }
    // The record of the divider and the pane: the module's id unless a display says otherwise.
    virtual ResID GetLayoutRecordId() const { return M::GetModuleId(); }
    void ApplyLayoutRecord()
    {
        QLMApplyLowerPaneRecord(*this, M::GetGroup().GetModuleDisplayPrefsSet(), GetLayoutRecordId(),
                                kQLMGroupeTableLeastDivider);
    }

private:
    std::unique_ptr<CPContainerView> fUpper;
    bool fBuilt = false;
};
