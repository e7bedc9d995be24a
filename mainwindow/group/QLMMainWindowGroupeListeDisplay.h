// The group's plain list displays: a list model (the first base) and a group
// display over the list's data viewer, a toolbar strip above the list, the
// list's line count in the window's bottom bar, the display's "Édition" menu
// and, when it has one, the list menu (9200) titled with the list's name.
// The display state keeps the first visible line and the selection. The
// currencies, payment modes and colours (1902, 1907, 1908) and the
// directories (1910) are its members.
#pragma once

#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "group/QLMUserListes.h"
#include "mainwindow/group/QLMUserSettingsListes.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

#include <functional>
#include <memory>
#include <span>

class CPViewToolbarView;

// One toolbar button of a list display; without a picture, a push button 120 wide titled with the tool tip.
struct QLMSettingsButton {
    const char* picture;
    const char* toolTip;
    CPCommandID command;
};

// What a plain list display gives the template.
struct QLMGroupeListeKind {
    std::span<const QLMSettingsButton> buttons;
    int16_t editMenu;   // the "Édition" definition
    bool listMenu;      // menu 9200 after "Groupe"
    int32_t firstPane;  // the strip's; the list's follows it
    ResID layoutId;     // the display's layout record, kept for the lower-pane displays
    const char* menuTitle = nullptr; // the list menu's title; null: the list's label
    int32_t displayPane = 4;         // the list's corner view, which chooses its columns, font and size
};

class QLMMainWindowGroupeListeDisplay : public QLMMainWindowGroupeDisplay_T<QLMUserDataViewer> {
public:
    static constexpr int16_t kEditMenu = 2;
    static constexpr int16_t kStandardEditMenu = 130;
    static constexpr int16_t kSettingsMenu = 9200;

    ~QLMMainWindowGroupeListeDisplay() override;

    // The group's menus, "Édition" from the kind's definition and, with a list menu, 9200 titled with its name.
    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    void Refresh() override {}
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;

    QLMUserDataViewer& GetList() const { return fList; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPDataViewerListView& GetListPane() const { return *fListView; }
    bool HasSettingsMenu() const { return fKind.listMenu; }
    const QLMGroupeListeKind& GetKind() const { return fKind; }
    // The list menu's title: the kind's, else the list's label.
    void GetListMenuTitle(StringPtr out) const;

protected:
    // Builds the panes over the list (its view of class View) and opens it on the main window's window.
    template <class List, class View>
    QLMMainWindowGroupeListeDisplay(List& list, View*, const QLMGroupeListeKind& kind, QLMMainWindow& window,
                                    int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                    QLMUserPreferences& group)
        : QLMMainWindowGroupeDisplay_T<QLMUserDataViewer>(&list, window, itemId, displayId, container, face, group,
                                                          &list),
          fList(list), fKind(kind)
    {
        fLabel = [&list](StringPtr out) {
            out[0] = 0;
            if constexpr (requires { list.GetLabel(out); })
                list.GetLabel(out);
            else if (CPDataViewerResourceProvider* provider = list.GetProvider())
                provider->GetName(out);
        };
        Build(
            [&](CPWindow* w, CPPaneContainer* parent, int32_t id, int16_t top) {
                return std::make_unique<View>(list, w, parent, id, 0, top, -1, -1, kListResize);
            },
            [&list] { list.SetDataProvider(); });
    }

private:
    static constexpr uint64_t kListResize = kCPWidthFollows | kCPHeightFollows;
    using ViewMaker = std::function<std::unique_ptr<CPDataViewerListView>(CPWindow*, CPPaneContainer*, int32_t, int16_t)>;
    void Build(const ViewMaker& makeView, const std::function<void()>& attachProvider);
    void DeletePanes();

    QLMUserDataViewer& fList;
    QLMGroupeListeKind fKind;
    std::function<void(StringPtr)> fLabel;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPDataViewerListView> fListView;
    std::unique_ptr<CPDataViewerDisplayView> fDisplayView;
    std::unique_ptr<CPDataViewerBottomView> fBottom;
    int32_t fSettingsMenuRef = 0;
};

// A list display over its list model.
template <class List, class View>
class QLMMainWindowGroupeListeDisplay_T : public List, public QLMMainWindowGroupeListeDisplay {
public:
    QLMMainWindowGroupeListeDisplay_T(const QLMGroupeListeKind& kind, QLMMainWindow& window, int16_t itemId,
                                      int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                      QLMUserPreferences& group)
        : List(group), QLMMainWindowGroupeListeDisplay(static_cast<List&>(*this), static_cast<View*>(nullptr), kind,
                                                       window, itemId, displayId, container, face, group)
    {
    }
    // The model, as its own class.
    List& GetList() { return *this; }
    ~QLMMainWindowGroupeListeDisplay_T() override { LeaveMainWindow(); }

    // The group display's answers, then the list's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowGroupeListeDisplay::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent& event) override { return QLMMainWindowGroupeListeDisplay::HandleKey(event); }
    // The list's window is the main window's: its activation puts the menus back.
    void OnActivate() override { InstallMenus(); }
};

class QLMMainWindowGroupeDevisesDisplay
    : public QLMMainWindowGroupeListeDisplay_T<QLMUserDevisesListe, CPDataViewerListView> {
public:
    QLMMainWindowGroupeDevisesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                      QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeModesDisplay
    : public QLMMainWindowGroupeListeDisplay_T<QLMUserModesListe, QLMUserModesListView> {
public:
    QLMMainWindowGroupeModesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                    QLMMainWindowGroup& face, QLMUserPreferences& group);
};

class QLMMainWindowGroupeColorsDisplay
    : public QLMMainWindowGroupeListeDisplay_T<QLMUserColorsListe, QLMUserColorsListView> {
public:
    QLMMainWindowGroupeColorsDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMMainWindowGroup& face, QLMUserPreferences& group);
};

// The directories (1910): strip, list and display view in panes 1 to 3.
class QLMMainWindowGroupeRepertoiresDisplay
    : public QLMMainWindowGroupeListeDisplay_T<QLMUserListeRepertoires, CPDataViewerListView> {
public:
    QLMMainWindowGroupeRepertoiresDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                          CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
};

// Registers the displays' makers, the articles' (3013, 3200) too.
void QLMRegisterGroupeListeDisplays(QLMDisplayMakers& makers);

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
