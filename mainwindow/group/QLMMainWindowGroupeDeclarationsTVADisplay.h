// Display 3124, "Déclarations de TVA": the group's VAT declarations, one
// line a record, under the VAT family's bar. A toolbar strip over the list
// (add, delete, edit, sort; "Présentation d'origine" at the right), no lower
// pane; while shown "Édition" comes from 9201 and the settings menu (9200)
// is titled with the set's label. The state keeps the first visible line
// and the selection.
#pragma once

#include "group/QLMUserListes.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPDataViewerDisplayView;
class CPDataViewerListView;
class CPViewToolbarView;
class QLMDisplayMakers;

class QLMMainWindowGroupeDeclarationsTVADisplay : public QLMUserDeclarationsTVAListe,
                                                  public QLMMainWindowGroupeDisplay_T<QLMUserDataViewer> {
public:
    static constexpr int16_t kEditMenuDefinition = 9201;
    enum : int32_t { kToolbarPane = 21, kListPane = 22, kDisplayViewPane = 23 };

    QLMMainWindowGroupeDeclarationsTVADisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                              CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeDeclarationsTVADisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void BuildToolbar(CPViewToolbarView& strip) override;
    void InstallMenus() override;
    void RemoveMenus() override;
    void Refresh() override {}
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;

    // The group display's answers, then the list's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return QLMMainWindowGroupeDisplay_T<QLMUserDataViewer>::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent& event) override
    {
        return QLMMainWindowGroupeDisplay_T<QLMUserDataViewer>::HandleKey(event);
    }
    // The list's window is the main window's: its activation puts the menus back.
    void OnActivate() override { InstallMenus(); }

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPDataViewerListView& GetListPane() const { return *fListView; }
    int32_t GetSettingsMenuRef() const { return fSettingsMenuRef; }

private:
    void DeletePanes();

    std::unique_ptr<CPViewToolbarView> fToolbar;
    std::unique_ptr<CPDataViewerListView> fListView;
    std::unique_ptr<CPDataViewerDisplayView> fDisplayView;
    int32_t fSettingsMenuRef = 0;
};
