// Display 3012, "Devis / BL / Factures": the group's sales-document list
// module (its first base) in the main window, under a toolbar whose
// pull-downs the module fills and reads, with the list under its column
// header, the corner's column chooser and the status band in the window's
// bottom view. Its menus are the group's, "Édition" from 6101, then
// "Factures" (6100). Shown, it lists the documents another display handed
// over, else every document when the Option key is held, else the kept rows
// of the last visit (every document when none come back); leaving it keeps
// its rows.
#pragma once

#include "business/invoicing/QLMFactureDialogClass.h"
#include "business/invoicing/QLMUserFactures.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPImagePullDownButton;
class CPViewToolbarView;
class QLMDevisesPopUpButton;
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

    void BuildToolbar(CPViewToolbarView& strip) override;
    void InstallMenus() override;
    void RemoveMenus() override;
    void OnActivate() override { InstallMenus(); }
    void Refresh() override;
    // Handed-over documents first; else the kept rows at the state's scroll
    // and selection, or every document at its scroll when none come back.
    void ApplyDisplayState(const QLMDisplayState& state) override;
    // The rows kept for the next visit, the scroll and the selection.
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent& event) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        QLMUserFactures::ListenToMessage(broadcaster, code, subCode, data);
    }

    CPMenuButton* GetSearchControl() override;
    CPMenuButton* GetClientControl() override;
    CPMenuButton* GetColorsControl() override;
    CPMenuButton* GetNoteControl() override;
    CPMenuButton* GetEnclosureControl() override;

    QLMUserFacturesView& GetList() const { return *fList; }
    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    QLMDevisesPopUpButton* GetCurrencyControl() const { return fCurrency; }
    QLMUserFacturesBottomView& GetBand() const { return *fBand; }
    QLMUserFacturesDisplayView& GetCorner() const { return *fCorner; }

private:
    void DeletePanes();
    // The documents handed over by another display, shown; false when none wait.
    bool ShowHandedOver();

    QLMFactureDialogEditor fEditor;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    // The toolbar's items (owned by it).
    CPImagePullDownButton* fSearch = nullptr;
    CPImagePullDownButton* fClients = nullptr;
    CPImagePullDownButton* fColors = nullptr;
    CPImagePullDownButton* fNote = nullptr;
    CPImagePullDownButton* fEnclosure = nullptr;
    QLMDevisesPopUpButton* fCurrency = nullptr;
    std::unique_ptr<QLMUserFacturesView> fList;
    std::unique_ptr<QLMUserFacturesDisplayView> fCorner;
    std::unique_ptr<QLMUserFacturesBottomView> fBand;
    int32_t fMenuRef = 0;
};
