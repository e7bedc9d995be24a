/*
 * Shows the group's chart of accounts as a plain table, with menus and strip of its own. The
 * constructor sets the menus before it builds the views, and BuildToolbar fills the strip from the
 * "plan" item table. There is no currency to handle, so no pop-up is kept.
 */
#include "mainwindow/group/QLMMainWindowGroupePlanComptableDisplay.h"

#include "app/QLMMainWindow.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "ui/CPViewToolbarView.h"

QLMMainWindowGroupePlanComptableDisplay::QLMMainWindowGroupePlanComptableDisplay(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowGroup& face,
    QLMUserPreferences& group)
    : QLMMainWindowGroupeTableDisplay_T<QLMGroupePlanModel>(window, itemId, displayId, container, face, group)
{
    SetOwnMenus(kEditMenu, kPlanMenu);
    BuildPlainViews();
}

// Leaves the window while this class is still whole, before the base destructors run.
QLMMainWindowGroupePlanComptableDisplay::~QLMMainWindowGroupePlanComptableDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupePlanComptableDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePlanComptableDisplay>(makers,
                                                                      "QLMMainWindowGroupePlanComptableDisplay");
}

// Neither item follows a broadcaster: the numbering is always there, as the fitting.
void QLMMainWindowGroupePlanComptableDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    // The display is itself the model; the cast hands over that base.
    peers.module = static_cast<QLMGroupePlanModel*>(this);
    peers.tableView = GetTableViewOfDisplay();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("plan")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::push: maker.AddPush(item); break;
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        // Items of other kinds are passed over silently, so a new kind in the "plan" table needs a
        // case here to appear.
        default: break;
        }
    }
}
