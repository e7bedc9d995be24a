// The third parties of one type by month in the main window: the clients'
// (display 3032), the suppliers' (3042), the employees' (3055) and the other
// third parties' (3059)
// "Suivi par mois", under their family's bar, with the standard toolbar and
// the lower pane of a table display, menus 5701 "Édition" and 5700 "Suivi";
// "Tiers…" leads to the type's list.
#pragma once

#include "business/records/QLMUserTiers.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

#include <type_traits>

class QLMDisplayMakers;

// A typed table under the names the table displays ask of their model.
template <class Tiers>
class QLMGroupeTiersModel : public Tiers {
public:
    explicit QLMGroupeTiersModel(QLMUserPreferences& group) : Tiers(group, true) {}
    void OpenView(CPWindow* window) { this->OpenTable(window); }
    CPMenuButton* GetCurrencyMenu() final { return GetCurrencyPopUpButton(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
};

template <class Tiers>
class QLMMainWindowGroupeTiersParMoisDisplay_T
    : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeTiersModel<Tiers>> {
    using Base = QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeTiersModel<Tiers>>;

public:
    static constexpr int16_t kSuiviMenu = 5700;
    static constexpr int16_t kEditMenu = 5701;

    QLMMainWindowGroupeTiersParMoisDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                             CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group)
        : Base(window, itemId, displayId, container, face, group)
    {
        this->SetOwnMenus(kEditMenu, kSuiviMenu);
        this->BuildSubViews(QLMUserTiers::kModuleId);
    }
    ~QLMMainWindowGroupeTiersParMoisDisplay_T() override { this->LeaveMainWindow(); }

    void LinesModeChanged() override { this->SelectLinesMode(this->GetLineMode()); }

    // "Tiers…" shows the type's list at the next idle tick.
    bool ExecuteCommand(CPCommandID command) override
    {
        if (command != kTiersCommand)
            return Base::ExecuteCommand(command);
        this->GetMainWindow().PostShowRequest(0, kList, false);
        return true;
    }

private:
    static constexpr CPCommandID kTiersCommand = 4110;
    static constexpr int16_t kList = std::is_same_v<Tiers, QLMUserClients>        ? 3031
                                     : std::is_same_v<Tiers, QLMUserFournisseurs> ? 3041
                                     : std::is_same_v<Tiers, QLMUserEmployes>     ? 3054
                                                                                   : 3058;
};

using QLMMainWindowGroupeClientsParMoisDisplay = QLMMainWindowGroupeTiersParMoisDisplay_T<QLMUserClients>;
using QLMMainWindowGroupeFournisseursParMoisDisplay = QLMMainWindowGroupeTiersParMoisDisplay_T<QLMUserFournisseurs>;
using QLMMainWindowGroupeEmployesParMoisDisplay = QLMMainWindowGroupeTiersParMoisDisplay_T<QLMUserEmployes>;
using QLMMainWindowGroupeAutresTiersParMoisDisplay = QLMMainWindowGroupeTiersParMoisDisplay_T<QLMUserAutresTiers>;

// The four displays under the factory table's names.
void QLMRegisterGroupeTiersParMoisDisplays(QLMDisplayMakers& makers);
