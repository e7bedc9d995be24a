// Display 3012, "Devis / BL / Factures": the group's sales-document list
// module (its first base) in the main window, with the list under its column
// header, the corner's column chooser and the status band in the window's
// bottom view. Its menus are the group's, "Édition" from 6101, then
// "Factures" (6100). It starts from the kept rows of the last visit, or with
// every document when none come back or the Option key is held; leaving it
// keeps its rows.
#pragma once

#include "business/invoicing/QLMFactureDialogClass.h"
#include "business/invoicing/QLMUserFactures.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class QLMUserFacturesBottomView;
class QLMUserFacturesDisplayView;
class QLMUserFacturesView;

class QLMMainWindowGroupeFacturesDisplay : public QLMUserFactures,
                                           public QLMMainWindowGroupeDisplay_T<QLMUserFactures> {
public:
    static constexpr int16_t kFacturesMenu = 6100;
    static constexpr int16_t kEditMenuDefinition = 6101;

    QLMMainWindowGroupeFacturesDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                       QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeFacturesDisplay() override;

    static void Register(QLMDisplayMakers& makers);

    void InstallMenus() override;
    void RemoveMenus() override;
    void OnActivate() override { InstallMenus(); }
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // The rows kept for the next visit, the scroll and the selection.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
    bool HandleKey(const CPKeyEvent& event) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        QLMUserFactures::ListenToMessage(broadcaster, code, subCode, data);
    }

    QLMUserFacturesView& GetList() const { return *fList; }
    QLMUserFacturesBottomView& GetBand() const { return *fBand; }
    QLMUserFacturesDisplayView& GetCorner() const { return *fCorner; }

private:
    void DeletePanes();

    QLMFactureDialogEditor fEditor;
    std::unique_ptr<QLMUserFacturesView> fList;
    std::unique_ptr<QLMUserFacturesDisplayView> fCorner;
    std::unique_ptr<QLMUserFacturesBottomView> fBand;
    int32_t fMenuRef = 0;
};
