// The group's cross tables in the main window: a table with its lower pane
// over one cross-table module, with the menus "Suivi" (6600) and "Édition"
// (6601). The rows' and the columns' commands (4610, 4612) lead to the
// displays of those records at the next idle tick, not to the settings.
#pragma once

#include "business/analysis/QLMUserSuiviCroise.h"
#include "mainwindow/group/QLMMainWindowGroupeTableWithSubViewDisplay.h"

// A cross table under the names the table displays ask of their model.
template <class Table>
class QLMGroupeSuiviCroiseModel_T : public Table {
public:
    QLMGroupeSuiviCroiseModel_T(QLMUserPreferences& group, bool shown) : Table(group, shown) {}
    // The module's group, not the handlers'.
    using QLMUserSuiviCroise::GetGroup;
    // The module's, not that of a record set the model also is.
    CPBroadcaster* GetModuleBroadcaster() { return static_cast<QLMUserSuiviCroise*>(this); }

    CPMenuButton* GetCurrencyControl() final { return GetCurrencyPopUpButton(); }
    void ShowRowResources() final { EditRowResources(); }
    void ShowColumnResources() final { EditColumnResources(); }
    virtual CPMenuButton* GetCurrencyPopUpButton() = 0;
    // The settings on the records' page unless a display leads elsewhere.
    virtual void EditRowResources() { Table::ShowRowResources(); }
    virtual void EditColumnResources() { Table::ShowColumnResources(); }

    // The records' items read the names of their sets: "Affectations", "Trier les Affectations".
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        const bool answered = Table::GetCommandStatus(command, enabled, marked);
        const bool rows = command == QLMUserSuiviCroise::kRowListCommand ||
                          command == QLMUserSuiviCroise::kRowSortCommand;
        const bool sorts = command == QLMUserSuiviCroise::kRowSortCommand ||
                           command == QLMUserSuiviCroise::kColumnSortCommand;
        if (answered && (rows || sorts || command == QLMUserSuiviCroise::kColumnListCommand)) {
            QLMUserResourceHandler& handler = rows ? this->GetRowHandler() : this->GetColumnHandler();
            Str255 text;
            if (sorts)
                handler.GetSortCommandText(text);
            else
                handler.GetTitle(text);
            this->Table::SetCommandText(command, text);
        }
        return answered;
    }
};

template <class Table>
class QLMMainWindowGroupeSuiviCroiseDisplay_T
    : public QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeSuiviCroiseModel_T<Table>> {
    using Base = QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeSuiviCroiseModel_T<Table>>;

public:
    static constexpr int16_t kSuiviMenu = 6600;
    static constexpr int16_t kEditMenu = 6601;

    // The displays the rows' and the columns' commands show.
    struct Leads {
        int16_t rows;
        int16_t columns;
    };

    QLMMainWindowGroupeSuiviCroiseDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                            CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group,
                                            Leads leads, int16_t layoutKey)
        : Base(window, itemId, displayId, container, face, group, true), fLeads(leads)
    {
        this->SetOwnMenus(kEditMenu, kSuiviMenu);
        this->BuildSubViews(layoutKey);
    }
    ~QLMMainWindowGroupeSuiviCroiseDisplay_T() override { this->LeaveMainWindow(); }

    // Shown at the next idle tick, after the command returned.
    void EditRowResources() override { this->GetMainWindow().PostShowRequest(0, fLeads.rows, false); }
    void EditColumnResources() override { this->GetMainWindow().PostShowRequest(0, fLeads.columns, false); }

private:
    Leads fLeads;
};

// A cross table whose rows' command shows display Rows and columns' command
// display Columns, its table layout kept under Key.
template <class Table, int16_t Rows, int16_t Columns,
          int16_t Key = QLMMainWindowGroupeTableDisplay_T<QLMGroupeSuiviCroiseModel_T<Table>>::kTableLayoutKey>
class QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T : public QLMMainWindowGroupeSuiviCroiseDisplay_T<Table> {
    using Base = QLMMainWindowGroupeSuiviCroiseDisplay_T<Table>;

public:
    QLMMainWindowGroupeLeadingSuiviCroiseDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                                   CPPane& container, QLMMainWindowGroup& face,
                                                   QLMUserPreferences& group)
        : Base(window, itemId, displayId, container, face, group, typename Base::Leads{Rows, Columns}, Key)
    {
    }
};
