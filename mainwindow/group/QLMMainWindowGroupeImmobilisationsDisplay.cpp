/*
 * Shows the group's fixed assets as a table whose strip carries a currency pop-up. The constructor
 * chooses the menus, builds the views and then sets the model's currency in the pop-up.
 * BuildToolbar fills the strip from the "immos" item table and keeps a plain pointer to the
 * pop-up, which the model and RefreshCurrency reach later.
 */
#include "mainwindow/group/QLMMainWindowGroupeImmobilisationsDisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPViewToolbarView.h"

QLMMainWindowGroupeImmobilisationsDisplay::QLMMainWindowGroupeImmobilisationsDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeTableDisplay_T<QLMGroupeImmosModel>(window, itemId, displayId, container, face, group)
{
    SetOwnMenus(kEditMenu, kImmosMenu);
    BuildPlainViews();
    SetCurrencyPopUp(GetCurrency());
}

QLMMainWindowGroupeImmobilisationsDisplay::~QLMMainWindowGroupeImmobilisationsDisplay()
{
    // Called here, while this class's overrides still answer; in a base destructor a virtual call
    // would no longer reach them.
    LeaveMainWindow();
    // The strip's pop-up is only forgotten, not deleted.
    fCurrency = nullptr;
}

void QLMMainWindowGroupeImmobilisationsDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeImmobilisationsDisplay>(makers,
                                                                        "QLMMainWindowGroupeImmobilisationsDisplay");
}

// The buttons follow the table view's selection.
void QLMMainWindowGroupeImmobilisationsDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMGroupeImmosModel*>(this);
    peers.broadcaster = GetTableViewOfDisplay();
    peers.tableView = GetTableViewOfDisplay();
    peers.currencies = &QLMGroupeImmosModel::GetGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("immos")) {
        switch (item.kind) {
        // AddCurrency returns a reference, so its address stays usable only as long as the strip
        // keeps the button.
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        default: break;
        }
    }
}

CPMenuButton* QLMMainWindowGroupeImmobilisationsDisplay::GetCurrencyPopUpButton() { return fCurrency; }

void QLMMainWindowGroupeImmobilisationsDisplay::RefreshCurrency()
{
    // Null until BuildToolbar has met a currency item; there is then nothing to refill.
    if (fCurrency)
        fCurrency->Refill();
}
