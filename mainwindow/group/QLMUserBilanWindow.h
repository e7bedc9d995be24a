// The group's balance by category of one kind in a window of its own, as
// the group's openers ('eBil', 'eBiD', 'eBiR', 'eBiE') show it: the
// module's window, display 2010, 2011, 2012 or 2014 for the result, the
// expenses, the receipts and the savings, with the currency pop-up over the
// table view, whose cells open their operations. Closing the window, or
// the group, ends the whole.
#pragma once

#include "analyses/QLMUserBilan.h"
#include "group/QLMUserBilanHost.h"

#include <memory>

class QLMContainer;
class QLMDevisesPopUpButton;
class QLMTableModule;
class QLMTableView;

// The window's views over any of the four balances.
class QLMUserBilanWindowViews {
public:
    QLMUserBilanWindowViews(QLMUserBilan& bilan, QLMContainer* application);
    ~QLMUserBilanWindowViews();

    // In the module's own window, which takes its display id.
    void Open();
    // The views go before the module's window and table.
    void Close();
    CPMenuButton* GetCurrencyMenu() const;

private:
    QLMUserBilan& fBilan;
    QLMContainer* fApplication;
    std::unique_ptr<QLMTableModule> fHost;
    std::unique_ptr<QLMDevisesPopUpButton> fCurrency;
    std::unique_ptr<QLMTableView> fView;
};

// The result: every category of the group.
class QLMUserBilanWindow : public QLMUserBilan {
public:
    QLMUserBilanWindow(QLMUserPreferences& group, QLMContainer* application);
    ~QLMUserBilanWindow() override;

    void OpenBilanWindow(CPWindow* window) override;
    CPMenuButton* GetCurrencyMenu() override { return fViews.GetCurrencyMenu(); }

private:
    QLMUserBilanWindowViews fViews;
};

// The expenses, receipts or savings.
class QLMUserSubBilanWindow : public QLMUserSubBilan {
public:
    QLMUserSubBilanWindow(QLMUserPreferences& group, uint8_t kind, QLMContainer* application);
    ~QLMUserSubBilanWindow() override;

    void OpenBilanWindow(CPWindow* window) override;
    CPMenuButton* GetCurrencyMenu() override { return fViews.GetCurrencyMenu(); }

private:
    QLMUserBilanWindowViews fViews;
};

// What the entry installs: a balance of the kind in its window, under the
// application, registered as the group's.
class QLMUserBilanWindows : public QLMUserBilanHost {
public:
    QLMUserModule* OpenBilan(QLMUserPreferences& group, uint8_t kind) override;
};
