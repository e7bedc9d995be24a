// Displays 1500 ("Détail") and 1501 ("Recherche d'opérations"): the group's
// detail list of operations chosen by criteria, in the main window under a
// toolbar strip (criteria, new window, notes, enclosures, currency, columns),
// with the "Détail" menu. Shown without a saved state it asks for its
// criteria; coming back through the history it takes its criteria, columns,
// scroll and selection back without a dialog. An operation shown from the
// list selects its account in the sidebar and shows it in its register.
#pragma once

#include "analyses/QLMUserDetail.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"

#include <memory>

class CPContainerView;
class CPViewToolbarView;
class CPImageButton;
class CPImagePullDownButton;
class CPMenuButton;
class QLMDevisesPopUpButton;

// The panes that outlive the detail's own views, which the detail deletes last.
struct QLMGroupeDetailPanes {
    std::unique_ptr<CPContainerView> list;
};

// Display 1500; the find display differs only in its filter's flag and one tool tip.
class QLMMainWindowGroupeDetailDisplay : private QLMGroupeDetailPanes,
                                         public QLMUserDetail,
                                         public QLMMainWindowGroupeDisplay_T<QLMUserDetail> {
public:
    static constexpr int16_t kEditMenuDefinition = 9001;
    static constexpr int16_t kDetailMenu = 9000;

    QLMMainWindowGroupeDetailDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMMainWindowGroup& face, QLMUserPreferences& group);
    ~QLMMainWindowGroupeDetailDisplay() override;

    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    // Asks for new criteria.
    void Refresh() override;
    void ApplyDisplayState(const QLMDisplayState& state) override;
    std::unique_ptr<QLMDisplayState> NewDisplayState() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool ExecuteCommand(CPCommandID command) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent& event) override { return QLMUserDetail::HandleKey(event); }
    void OnActivate() override { InstallMenus(); }
    void ShowOperationInList(QLMCompte& compte, uint32_t opId) override;
    // The strip's currency pop-up.
    CPMenuButton* GetCurrencyControl() const override;

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPImageButton* GetCriteriaButton() const { return fItems.criteria; }
    CPImageButton* GetNewWindowButton() const { return fItems.newWindow; }
    const QLMDetailToolbarItems& GetToolbarItems() const { return fItems; }
    int16_t GetNoteChoice() const override { return QLMDetailDisplayParts::TakeChoice(fItems.notes); }
    int16_t GetEnclosureChoice() const override { return QLMDetailDisplayParts::TakeChoice(fItems.enclosures); }

protected:
    QLMMainWindowGroupeDetailDisplay(const char* toolbar, QLMMainWindow& window, int16_t itemId, int16_t displayId,
                                     CPPane& container, QLMMainWindowGroup& face, QLMUserPreferences& group);
    // Over a filter of the display's own, which the detail takes over.
    QLMMainWindowGroupeDetailDisplay(const char* toolbar, QLMDetailFilter* filter, QLMMainWindow& window,
                                     int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
                                     QLMUserPreferences& group);

private:
    const char* fToolbarName;
    std::unique_ptr<CPViewToolbarView> fToolbar;
    QLMDetailToolbarItems fItems;
    int32_t fDetailMenuRef = 0;
};

class QLMMainWindowGroupeFindDisplay final : public QLMMainWindowGroupeDetailDisplay {
public:
    QLMMainWindowGroupeFindDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                   QLMMainWindowGroup& face, QLMUserPreferences& group);
};

// Registers the two displays' makers.
void QLMRegisterGroupeDetailDisplays(QLMDisplayMakers& makers);
