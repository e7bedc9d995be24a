// What the portfolio displays share, an account's and the group's: the
// portfolio table under the strip (quotes, period, its text, currency,
// layout), and the lower pane that follows the table's selection: the
// selected security's quote page on the web, what a cell of the operations
// columns opens, or a help text; the table's scroll position and selected
// cell in the display state.
#pragma once

#include "account/QLMCompte.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMMainWindowModulePaneDisplay.h"
#include "mainwindow/compte/QLMPortefeuilleSelection.h"
#include "mainwindow/compte/QLMPortefeuilleStrip.h"
#include "ui/CPGraphTableView.h"
#include "ui/tables/CPTableSelection.h"

#include <memory>
#include <string>

class CPMainWindowPeriodStaticText;
class QLMUserPreferences;

template <class Module, class Base>
class QLMMainWindowPortefeuilleDisplay_T : public QLMMainWindowModulePaneDisplay_T<Module, Base> {
public:
    using Parent = QLMMainWindowModulePaneDisplay_T<Module, Base>;
    // The lower pane's kinds: help text, a cell, a column, a row.
    enum : int16_t {
        kHelpKind = QLMPortefeuilleSelection::kHelpKind,
        kCellKind = QLMPortefeuilleSelection::kCellKind,
        kColumnKind = QLMPortefeuilleSelection::kColumnKind,
        kRowKind = QLMPortefeuilleSelection::kRowKind
    };

    using Parent::Parent;
    ~QLMMainWindowPortefeuilleDisplay_T() override
    {
        this->SetTableView(nullptr);
        if (fTableView)
            fTableView->RemoveListener(this);
        QLMDeletePane(fTableView);
        fStrip.Forget();
    }

    static const char* HelpText() { return "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet."; }

    std::unique_ptr<QLMMainWindowDisplay> CreateSubDisplay(int16_t kind, CPContainerView& container) override
    {
        if (kind == kRowKind || kind == kColumnKind)
            return NewQuoteOrHelp(container);
        if (kind != kCellKind)
            return NewHelp(container);
        int16_t column = 0;
        switch (QLMPortefeuilleSelection::GetCellPane(fTableView.get(), column)) {
        case QLMPortefeuilleSelection::CellPane::kHelp: return NewHelp(container);
        case QLMPortefeuilleSelection::CellPane::kQuote: return NewQuoteOrHelp(container);
        case QLMPortefeuilleSelection::CellPane::kOperations: break;
        }
        return NewOperations(container, column);
    }
    // The display's commands, the module's, then the table's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        if (Base::GetCommandStatus(command, enabled, marked))
            return true;
        return fTableView && fTableView->GetCommandStatus(command, enabled, marked);
    }
    bool ExecuteCommand(CPCommandID command) override
    {
        if (Base::ExecuteCommand(command))
            return true;
        return fTableView && fTableView->DoCommand(command);
    }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        if (broadcaster == fTableView.get() && code == kCPTableViewMessage) {
            if (subCode == kCPTableViewSelectionChanged)
                TableSelectionChanged();
            return;
        }
        Module::ListenToMessage(broadcaster, code, subCode, data);
    }

    // Hook of the module.
    void PeriodChanged() override { UpdatePeriodText(); }

    // The lower pane follows the table's selection while it is shown.
    virtual void TableSelectionChanged()
    {
        if (!fBuilt)
            return;
        const int16_t kind = QLMPortefeuilleSelection::GetLowerPaneKind(fTableView.get(), this->IsLowerPaneVisible());
        this->OpenSubDisplay(kind, kind != kHelpKind || this->IsShown());
    }

    CPGraphTableView& GetTableView() const { return *fTableView; }
    CPMainWindowPeriodStaticText* GetPeriodText() const { return fStrip.periodText; }
    // The lower pane's quote page, or null.
    QLMMainWindowWebDisplay* GetQuoteSubDisplay() const
    {
        return dynamic_cast<QLMMainWindowWebDisplay*>(this->GetSubDisplay());
    }

protected:
    // The security whose quote the selection asks for, and its account; false for none.
    virtual bool GetQuotedTitre(QLMCompte*& compte, ResID& titre) const = 0;
    // What a cell of the operations columns shows in the lower pane.
    virtual std::unique_ptr<QLMMainWindowDisplay> NewOperations(CPContainerView& container, int16_t column) = 0;
    // The portfolio table, the module its owner.
    virtual std::unique_ptr<CPGraphTableView> NewTableView(CPWindow* window, CPContainerView* upper, int32_t id)
    {
        return std::make_unique<CPGraphTableView>(static_cast<Module*>(this), &this->GetTable(), &this->GetTopLeft(),
                                                  &this->GetColumns(), &this->GetRows(), window, upper, id, 0,
                                                  CPViewToolbarView::kHeight, -1, -1,
                                                  kCPWidthFollows | kCPHeightFollows);
    }

    // From the display's constructor.
    void Build(const QLMModulePaneLayout& layout)
    {
        this->BuildPanes(layout);
        this->SetTableView(fTableView.get());
        fBuilt = true;
        TableSelectionChanged();
    }
    void OpenModule(CPWindow* window) override { this->OpenTitresWindow(window); }
    void BuildViews(CPWindow* window, const QLMModulePaneLayout& layout) override
    {
        fTableView = NewTableView(window, &this->GetUpperContainer(), layout.firstView);
        fTableView->CreateViews(window, fTableView.get());
        fTableView->AddListener(this);
    }
    // The portfolio's strip, the currencies of the group.
    void BuildStrip(QLMUserPreferences* currencies, CPViewToolbarView& strip)
    {
        QLMCompteToolbarPeers peers;
        peers.module = static_cast<Module*>(this);
        // The quotes button follows the module's state.
        peers.broadcaster = static_cast<Module*>(this);
        // The layout button goes to the table view.
        peers.tableView = fTableView.get();
        peers.currencies = currencies;
        fStrip.Build(QLMCompteToolbarMaker(peers, this->GetMainWindow().GetWindow(), strip), this->GetPeriod());
    }
    void UpdatePeriodText() override { fStrip.UpdatePeriod(this->GetPeriod()); }
    void ApplyViewState(const QLMDisplayState& state) override
    {
        fTableView->SetScrollPosition(state.main.firstVisibleLine);
        QLMPortefeuilleSelection::ApplyCellState(fTableView.get(), state.value2);
    }
    void KeepViewState(QLMDisplayState& state) override
    {
        state.main.firstVisibleLine = fTableView->GetScrollPosition();
        state.value2 = QLMPortefeuilleSelection::GetCellState(fTableView.get());
    }

    std::unique_ptr<QLMMainWindowDisplay> NewHelp(CPContainerView& container)
    {
        return this->NewMessage(container, HelpText());
    }
    std::unique_ptr<QLMMainWindowDisplay> NewQuoteOrHelp(CPContainerView& container)
    {
        QLMCompte* compte = nullptr;
        ResID titre = 0;
        if (!GetQuotedTitre(compte, titre))
            return NewHelp(container);
        QLMMainWindow& window = this->GetMainWindow();
        auto page = std::make_unique<QLMMainWindowWebDisplay>(window, this->GetItemId(), 0, container,
                                                              window.GetApplication(), std::string(), true);
        Str255 error{};
        compte->UpdateTitreQuote(titre, &page->GetWebView(), error);
        return page;
    }
    CPGraphTableView* GetTablePane() const { return fTableView.get(); }
    const QLMPortefeuilleStrip& GetStrip() const { return fStrip; }

private:
    std::unique_ptr<CPGraphTableView> fTableView;
    QLMPortefeuilleStrip fStrip;
    bool fBuilt = false;
};
