// Sub-displays of a display's lower pane over a content of their own: a
// detail list (its views in the sub-display's container, its status line in
// the main window's bottom bar) and a chart under a strip of its six styles.
#pragma once

#include "analyses/QLMDetail.h"
#include "app/QLMGraph.h"
#include "app/QLMMainWindowDisplay.h"

#include <memory>

class CPContainerView;
class CPSegmentedControl;
class CPViewToolbarView;
struct QLMCellGraphRequest;

class QLMMainWindowDetailSubDisplay : public QLMDetail, public QLMMainWindowDisplay_T<QLMDetail> {
public:
    // The display whose lower pane holds it: the main window's register (display 2001).
    static constexpr int16_t kRegisterDisplay = 2001;

    // The detail's arguments after the window's; it opens and loads at once.
    QLMMainWindowDetailSubDisplay(QLMMainWindow& window, int16_t itemId, CPPane& container, QLMDetailFilter* filter,
                                  DeviseCode reference, DeviseCode display, uint8_t totalsMode,
                                  QLMCompteGroup* group, CPResourceSet* pageSetups, bool ownsFilter);
    ~QLMMainWindowDetailSubDisplay() override;

    // Menus 1 and 2 of the display, then the detail's "Édition" and "Détail".
    void InstallMenus() override;
    void RemoveMenus() override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    // The detail's keys, their commands asked of the display first.
    bool HandleKey(const CPKeyEvent& event) override { return QLMDetail::HandleKey(event); }
    // The account's entry and its register shown, then the operation in it;
    // a beep when the account is not in the window or has no register.
    void ShowOperationInList(QLMCompte& compte, uint32_t opId) override;

private:
    // Its menus are taken out on deletion only when it put them in: the next display's are there by then.
    bool fMenusInstalled = false;
};

// Made before the chart and deleted after it: the chart's views live in them.
class QLMGraphSubDisplayPanes {
protected:
    std::unique_ptr<CPViewToolbarView> fStrip;
    std::unique_ptr<CPContainerView> fChartContainer;
    ~QLMGraphSubDisplayPanes();
};

class QLMMainWindowGraphSubDisplay : private QLMGraphSubDisplayPanes,
                                     public QLMGraph,
                                     public QLMMainWindowDisplay_T<QLMGraph> {
public:
    static constexpr int16_t kStripHeight = 34;
    // The commands of the six chart styles, style 0 first.
    static constexpr CPCommandID kFirstStyleCommand = 910;
    static constexpr int16_t kStyleCount = 6;

    QLMMainWindowGraphSubDisplay(QLMMainWindow& window, int16_t itemId, CPPane& container,
                                 const QLMCellGraphRequest& request);
    ~QLMMainWindowGraphSubDisplay() override;

    CPViewToolbarView& GetStrip() const { return *fStrip; }
    CPSegmentedControl* GetStyleControl() const { return fStyles; }
    // Menus 1 and 2 of the display, the chart menu (133) before menu 3.
    void InstallMenus() override;
    void RemoveMenus() override;
    void BuildToolbar(CPViewToolbarView& strip) override;
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override { return RunAsMenuItem(command); }
    bool HandleKey(const CPKeyEvent&) override { return false; }

private:
    CPSegmentedControl* fStyles = nullptr;
    int32_t fChartMenu = 0;
};
