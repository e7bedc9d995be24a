/*
 * Shows the group's VAT computation as a table with a strip of its own, and leads on to the
 * justification and the declarations. The strip is built from the "tva" rows, and its currency
 * pop-up is remembered so that it can be refilled later. Both follow-up displays are requested by
 * number; the justification also receives the report's parameters through the main window.
 */
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPViewToolbarView.h"

QLMMainWindowGroupeCalculTVADisplay::QLMMainWindowGroupeCalculTVADisplay(QLMMainWindow& window, int16_t itemId,
                                                                         int16_t displayId, CPPane& container,
                                                                         QLMMainWindowGroup& face,
                                                                         QLMUserPreferences& group)
    : QLMMainWindowGroupeTableWithSubViewDisplay_T<QLMGroupeTVAModel>(window, itemId, displayId, container, face,
                                                                      group)
{
    SetOwnMenus(kEditMenu, kTVAMenu);
    BuildSubViews();
    // The layout left by another table display may be too narrow for the return's box titles and figures.
    if (QLMMainWindowTableView* view = GetTableViewOfDisplay())
        view->GrowToBestSizes();
}

QLMMainWindowGroupeCalculTVADisplay::~QLMMainWindowGroupeCalculTVADisplay()
{
    LeaveMainWindow();
    // The pointer does not own the button, so it is cleared and not deleted.
    fCurrency = nullptr;
}

void QLMMainWindowGroupeCalculTVADisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeCalculTVADisplay>(makers, "QLMMainWindowGroupeCalculTVADisplay");
}

void QLMMainWindowGroupeCalculTVADisplay::ShowJustification(const QLMTVAReportInfos& infos)
{
    // Stored before the request is posted, so the value is already waiting when the justification
    // is shown.
    GetMainWindow().SetHandOverValue(infos);
    GetMainWindow().PostShowRequest(0, kJustificationDisplay, false);
}

void QLMMainWindowGroupeCalculTVADisplay::ShowDeclarations()
{
    GetMainWindow().PostShowRequest(0, kDeclarationsDisplay, false);
}

// Two push buttons in place of the standard strip's selectors, the currency pop-up and the fitting button;
// the push buttons' states follow the table view's selection.
void QLMMainWindowGroupeCalculTVADisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMGroupeTVAModel*>(this);
    // The table view serves both as the broadcaster the buttons listen to and as the view they act
    // on.
    peers.broadcaster = GetTableViewOfDisplay();
    peers.tableView = GetTableViewOfDisplay();
    // The group supplies the currencies for the pop-up.
    peers.currencies = &QLMGroupeTVAModel::GetGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("tva")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::push: maker.AddPush(item); break;
        // Only this kind is remembered, since RefreshCurrency and GetCurrencyPopUpButton need it
        // after the strip is built.
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        // Rows of another kind are skipped without a button.
        default: break;
        }
    }
    // Done after the loop, when the pop-up exists, so that it starts on the model's current
    // currency.
    SelectPopUpCurrency(GetCurrency());
}

CPMenuButton* QLMMainWindowGroupeCalculTVADisplay::GetCurrencyPopUpButton() { return fCurrency; }

void QLMMainWindowGroupeCalculTVADisplay::RefreshCurrency()
{
    // Without a pop-up there is nothing to refill, but the selection call below still runs.
    if (fCurrency)
        fCurrency->Refill();
    // Selected again after the refill, so that the rebuilt list shows the model's currency.
    SelectPopUpCurrency(GetCurrency());
}
