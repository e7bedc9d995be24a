// Displays 1902, 1907 and 1908: the group's currencies, payment modes and
// colours, each its settings list (the first base) and a group display over
// the list's data viewer: a toolbar strip above the list, the list's line
// count in the window's bottom bar, the list's "Édition" menu and, for the
// currencies and the modes, the "Paramètres" menu titled with the set's
// label. The display state keeps the first visible line and the selection.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/group/QLMUserSettingsListes.h"

#include <memory>
#include <span>

class CPViewToolbarView;

// One toolbar button of a settings display.
struct QLMSettingsButton {
    const char* picture;
    const char* toolTip;
    CPCommandID command;
};

class QLMMainWindowGroupeSettingsDisplay : public QLMMainWindowGroupeDisplay_T<QLMUserDataViewer> {
public:
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kEditMenuDefinition = 9201;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kSettingsMenu = 9200;

    ~QLMMainWindowGroupeSettingsDisplay() override;

    // The group's menus, "Édition" from 9201 and, with a settings menu, "Paramètres" titled with the set's label.
    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override {}
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;

    QLMUserSettingsListe& GetList() const { return fList; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPDataViewerListView& GetListPane() const { return *fListView; }
    bool HasSettingsMenu() const { return fSettingsMenu; }

protected:
    // Builds the panes over the list (its view made by makeView) and opens it on the main window's window.
    template <class View>
    QLMMainWindowGroupeSettingsDisplay(QLMUserSettingsListe& list, View*, std::span<const QLMSettingsButton> buttons,
                                       bool settingsMenu, int32_t firstPane, QLMMainWindow& window, int16_t itemId,
                                       int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                       QLMUserPreferences& group)
        : QLMMainWindowGroupeDisplay_T<QLMUserDataViewer>(&list, window, itemId, displayId, container, face, group,
                                                          &list),
          fList(list), fButtons(buttons), fSettingsMenu(settingsMenu)
    {
        Build(firstPane, [&](CPWindow* w, CPPaneContainer* parent, int32_t id, int16_t top) {
            return std::make_unique<View>(list, w, parent, id, 0, top, -1, -1, kListResize);
        });
    }

private:
    static constexpr uint64_t kListResize = kCPWidthFollows | kCPHeightFollows;
    using ViewMaker = std::function<std::unique_ptr<CPDataViewerListView>(CPWindow*, CPPaneContainer*, int32_t, int16_t)>;
    void Build(int32_t firstPane, const ViewMaker& makeView);
    void DeletePanes();

    QLMUserSettingsListe& fList;
    std::span<const QLMSettingsButton> fButtons;
    bool fSettingsMenu;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPDataViewerListView> fListView;
    std::unique_ptr<CPDataViewerBottomView> fBottom;
    int32_t fSettingsMenuRef = 0;
};

// A settings display over its list.
template <class List, class View>
class QLMMainWindowGroupeSettingsDisplay_T : public List, public QLMMainWindowGroupeSettingsDisplay {
public:
    QLMMainWindowGroupeSettingsDisplay_T(std::span<const QLMSettingsButton> buttons, bool settingsMenu,
                                         int32_t firstPane, QLMMainWindow& window, int16_t itemId,
                                         int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                         QLMUserPreferences& group)
        : List(group), QLMMainWindowGroupeSettingsDisplay(*this, static_cast<View*>(nullptr), buttons, settingsMenu,
                                                          firstPane, window, itemId, displayId, container, face,
                                                          group)
    {
    }
    ~QLMMainWindowGroupeSettingsDisplay_T() override { LeaveMainWindow(); }

    // The group display's answers, then the list's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowGroupeSettingsDisplay::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
    bool HandleKey(const CPKeyEvent& event) override { return QLMMainWindowGroupeSettingsDisplay::HandleKey(event); }
    // The list's window is the main window's: its activation puts the menus back.
    void OnActivate() override { InstallMenus(); }
};

class QLMMainWindowGroupeDevisesDisplay
    : public QLMMainWindowGroupeSettingsDisplay_T<QLMUserDevisesListe, CPDataViewerListView> {
public:
    QLMMainWindowGroupeDevisesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeModesDisplay
    : public QLMMainWindowGroupeSettingsDisplay_T<QLMUserModesListe, QLMUserModesListView> {
public:
    QLMMainWindowGroupeModesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeColorsDisplay
    : public QLMMainWindowGroupeSettingsDisplay_T<QLMUserColorsListe, QLMUserColorsListView> {
public:
    QLMMainWindowGroupeColorsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMMainWindowGroup& face, QLMUserPreferences& group);
};

// Registers the three displays' makers.
void QLMRegisterGroupeSettingsDisplays(QLMDisplayMakers& makers);

// What the group's list displays share: the strip's buttons (the list's,
// then "Présentation d'origine" at the right for the list view), the
// "Édition" menu from a definition with the "Paramètres" menu after "Groupe"
// (its menu-bar ref, 0 without a label-titled menu), and the state of the
// list (first visible line, selected ids).
void QLMBuildSettingsToolbar(CPViewToolbarView& strip, std::span<const QLMSettingsButton> buttons,
                             CPCommandHandler* list, CPCommandHandler* listView, CPWindow* window);
int32_t QLMInstallSettingsMenus(int16_t editDefinition, bool settingsMenu, ConstStringPtr label);
void QLMRemoveSettingsMenus(bool groupMenu, int32_t& settingsMenuRef);
std::unique_ptr<QLMDisplayState> QLMNewListDisplayState(CPDataViewer& list, CPDataViewerListView& view);
void QLMApplyListDisplayState(const QLMDisplayState& state, CPDataViewer& list, CPDataViewerListView& view);
