// Display 2300 ("Détail"): the account's operations chosen by criteria, in
// the main window under a toolbar strip (criteria, new window, notes,
// enclosures, currency, columns), with the "Détail" menu. Shown without a
// saved state it asks for its criteria; coming back through the history it
// takes its criteria, columns, scroll and selection back without a dialog.
#pragma once

#include "analyses/QLMCompteDetail.h"
#include "mainwindow/compte/QLMDetailDisplayParts.h"
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include <memory>

class CPContainerView;
class CPImageButton;
class CPViewToolbarView;
class CPMenuButton;
class QLMDevisesPopUpButton;

// The list's container outlives the detail, which deletes its views in it last.
struct QLMCompteDetailPanes {
    std::unique_ptr<CPContainerView> list;
};

class QLMMainWindowCompteDetailDisplay : private QLMCompteDetailPanes,
                                         public QLMCompteDetail,
                                         public QLMMainWindowCompteDisplay_T<QLMCompteDetail> {
public:
    static constexpr int16_t kDisplayId = 2300;
    static constexpr int16_t kEditMenuDefinition = 9001;
    static constexpr int16_t kDetailMenu = 9000;

    QLMMainWindowCompteDetailDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     QLMMainWindowCompte& face, QLMCompte& compte);
    ~QLMMainWindowCompteDetailDisplay() override;

    static void Register(QLMDisplayMakers& makers);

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
    bool HandleKey(const CPKeyEvent& event) override { return QLMCompteDetail::HandleKey(event); }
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

private:
    std::unique_ptr<CPViewToolbarView> fToolbar;
    QLMDetailToolbarItems fItems;
};
