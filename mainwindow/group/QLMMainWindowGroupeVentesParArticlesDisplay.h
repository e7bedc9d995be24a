// The sales family's tables (Part of the "Ventes" bar): the sales by article
// (displays 3020 and 3021, "Ventes par articles") and by client (3022, "Par
// clients"), each its model's table under a strip of the two sales line
// selectors, the period selector and its text, the currency pop-up and the
// fitting button. The menu "Ventes" (6300) comes before menu 3, "Édition"
// stays the group's. A cell's invoices show in the invoices display (3012)
// at the next idle tick. The table by client stands in a container of its
// own; their table layouts are kept under 1027 and 1074.
#pragma once

#include "business/analysis/QLMUserVentesParArticles.h"
#include "mainwindow/group/QLMMainWindowGroupeTableDisplay.h"

class QLMDisplayMakers;
class QLMVentesLinesMQSegmentedControl;
class QLMVentesLinesPeriodSegmentedControl;

// A sales table under the names the table displays ask of their model.
template <class Ventes>
class QLMGroupeVentesModel_T : public Ventes {
public:
    QLMGroupeVentesModel_T(QLMUserPreferences& group, bool shown) : Ventes(group, shown) {}

    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    // The clients' table is also their set: the module is the broadcaster the strip follows.
    CPBroadcaster* GetModuleBroadcaster() { return static_cast<QLMUserModule*>(this); }
};

// What the twins share: the strip, the menu, the invoices handed over.
class QLMGroupeVentesDisplayParts {
public:
    static constexpr int16_t kVentesMenu = 6300;

    QLMVentesLinesMQSegmentedControl* GetAmountsControl() const { return fAmounts; }
    QLMVentesLinesPeriodSegmentedControl* GetYearsControl() const { return fYears; }

protected:
    // The two selectors in place of the strip's lines item, showing the mode.
    void AddLineSelectors(CPViewToolbarView& strip, const QLMCompteToolbarItem& item, CPCommandHandler* module,
                          CPWindow* window, int16_t mode);
    void SelectMode(int16_t mode);
    void InsertVentesMenu();
    void RemoveVentesMenu();
    void ForgetControls() { fAmounts = nullptr, fYears = nullptr; }

private:
    QLMVentesLinesMQSegmentedControl* fAmounts = nullptr;
    QLMVentesLinesPeriodSegmentedControl* fYears = nullptr;
    int32_t fMenuRef = 0;
};

template <class Ventes>
class QLMMainWindowGroupeVentesDisplay_T
    : public QLMMainWindowGroupeTableDisplay_T<QLMGroupeVentesModel_T<Ventes>>,
      public QLMMainWindowCellViewer,
      public QLMGroupeVentesDisplayParts {
    using Model = QLMGroupeVentesModel_T<Ventes>;
    using Table = QLMMainWindowGroupeTableDisplay_T<Model>;

public:
    QLMMainWindowGroupeVentesDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                       QLMMainWindowGroup& face, QLMUserPreferences& group, int16_t layoutKey,
                                       bool inner);
    ~QLMMainWindowGroupeVentesDisplay_T() override
    {
        this->LeaveMainWindow();
        ForgetControls();
        this->DeleteTableViews();
        QLMDeletePane(fInner);
    }

    // ---- Hooks of the model.
    void ShowInvoices(const QLMFacturesQuickFilter& filter) override;
    void DisplayModeChanged() override { SelectMode(Model::GetDisplayMode()); }

    // ---- The display.
    void BuildToolbar(CPViewToolbarView& strip) override;
    void InstallMenus() override
    {
        RemoveMenus();
        QLMMainWindowGroupeDisplay::InstallMenus();
        InsertVentesMenu();
    }
    void RemoveMenus() override
    {
        RemoveVentesMenu();
        QLMMainWindowGroupeDisplay::RemoveMenus();
    }
    void OnActivate() override { InstallMenus(); }

    CPContainerView* GetInnerContainer() const { return fInner.get(); }

private:
    std::unique_ptr<CPContainerView> fInner;
};

class QLMMainWindowGroupeVentesParArticlesDisplay
    : public QLMMainWindowGroupeVentesDisplay_T<QLMUserVentesParArticles> {
public:
    QLMMainWindowGroupeVentesParArticlesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                CPPane& container, QLMMainWindowGroup& face,
                                                QLMUserPreferences& group);
    ~QLMMainWindowGroupeVentesParArticlesDisplay() override;
};

class QLMMainWindowGroupeVentesParClientsDisplay : public QLMMainWindowGroupeVentesDisplay_T<QLMUserVentesParClients> {
public:
    QLMMainWindowGroupeVentesParClientsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                               CPPane& container, QLMMainWindowGroup& face,
                                               QLMUserPreferences& group);
    ~QLMMainWindowGroupeVentesParClientsDisplay() override;
};

void QLMRegisterGroupeVentesDisplays(QLMDisplayMakers& makers);
