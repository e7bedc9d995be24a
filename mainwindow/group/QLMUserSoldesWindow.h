// The group's balances in a window of their own, as the group's balances
// command (2010) opens them: the module's window with its header band (the
// currency pop-up) over the table view, whose cells open their details.
// Closing the window, or the group, ends the whole.
#pragma once

#include "group/QLMUserSoldes.h"

#include <memory>

class QLMContainer;
class QLMDevisesPopUpButton;
class QLMTableModule;
class QLMTableView;

class QLMUserSoldesWindow : public QLMUserSoldes {
public:
    // The group's registered balances; application may be null (charts in plain windows).
    QLMUserSoldesWindow(QLMUserPreferences& group, QLMContainer* application);
    ~QLMUserSoldesWindow() override;

    // The module's window, then its band and table view in it.
    void OpenSoldesWindow(CPWindow* window) override;
    CPMenuButton* GetCurrencyMenu() override;

    QLMUserSoldesTopView* GetTopView() const { return fTopView.get(); }

private:
    QLMContainer* fApplication;
    std::unique_ptr<QLMTableModule> fHost;
    std::unique_ptr<QLMUserSoldesTopView> fTopView;
    std::unique_ptr<QLMDevisesPopUpButton> fCurrency;
    std::unique_ptr<QLMTableView> fView;
};

// What the entry installs: new balances in their window, under the
// application, for a group that has none open.
class QLMUserSoldesWindows : public QLMUserSoldesHost {
public:
    QLMUserSoldes* OpenSoldes(QLMUserPreferences& group) override;
};
