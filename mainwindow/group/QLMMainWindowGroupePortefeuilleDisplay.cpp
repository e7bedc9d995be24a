/*
 * Shows the group's securities table over a lower pane and keeps that pane, the "Détail" menu and
 * the strip in step with the selected cell. A selection change goes first through the inherited
 * handler, then through a menu update that looks at what the lower pane now holds. The operations
 * view is built on demand from the cell's column and the selected security, with the help text as
 * fallback. The pane's collapse and expand hooks enter by the same selection handler, so there is
 * a single path for refreshing the lower pane.
 */
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"

#include "account/QLMCompte.h"
#include "account/titres/QLMTitreRow.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailFilter.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMModuleDetailWindows.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "ui/CPMenuBar.h"

namespace {
// The upper pane, its strip and the table, the lower pane; the table takes a third of the height.
constexpr QLMModulePaneLayout kLayout{2, 21, 1, 4, kCPWidthFollows | kCPHeightFollows, 3};
} // namespace

QLMMainWindowGroupePortefeuilleDisplay::QLMMainWindowGroupePortefeuilleDisplay(QLMMainWindow& window,
                                                                               int16_t itemId, int16_t displayId,
                                                                               CPPane& container,
                                                                               QLMMainWindowGroup& face,
                                                                               QLMUserPreferences& group)
    : QLMMainWindowPortefeuilleDisplay_T(window, itemId, displayId, container, face, group)
{
    // Run from this constructor's body, when the object is already of this class, so virtual calls
    // made while building reach the BuildToolbar and RestoreLowerPane below.
    Build(kLayout);
}

// Leaving happens here rather than in a base destructor because virtual calls still resolve to
// this class's overrides at this point.
QLMMainWindowGroupePortefeuilleDisplay::~QLMMainWindowGroupePortefeuilleDisplay() { LeaveMainWindow(); }

void QLMMainWindowGroupePortefeuilleDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePortefeuilleDisplay>(makers,
                                                                     "QLMMainWindowGroupePortefeuilleDisplay");
}

void QLMMainWindowGroupePortefeuilleDisplay::InstallMenus()
{
    // OnActivate can run this again while the menus are up; removing first keeps them from being
    // inserted twice.
    RemoveMenus();
    fMenuRef = InstallOwnMenus(kPortefeuilleEditMenu, kPortefeuilleMenu);
    // The lower pane may already list operations when the display becomes active, and no selection
    // change would then come to add their menu.
    if (GetDetailSubDisplay())
        QLMInsertSubDisplayMenu(*this, kDetailMenu);
}

void QLMMainWindowGroupePortefeuilleDisplay::UpdateDetailMenu()
{
    // With operations shown, the menu is added only while the display is on screen; otherwise
    // InstallMenus adds it on activation. Without them, a menu left by the previous selection is
    // taken out.
    if (GetDetailSubDisplay()) {
        if (IsShown())
            QLMInsertSubDisplayMenu(*this, kDetailMenu);
    } else if (const int32_t menu = GetSubDisplayMenu()) {
        // A reference of 0 stands for no menu, so it is reset after the removal and a second call
        // does nothing.
        CPMenuBar bar;
        bar.RemoveMenu(menu);
        SetSubDisplayMenu(0);
    }
}

void QLMMainWindowGroupePortefeuilleDisplay::RemoveMenus() { RemoveOwnMenus(fMenuRef); }

void QLMMainWindowGroupePortefeuilleDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    // The account portfolio's strip.
    BuildStrip(&QLMUserTitres::GetGroup(), strip);
    UpdatePeriodText();
}

CPMenuButton* QLMMainWindowGroupePortefeuilleDisplay::GetCurrencyMenu() { return GetStrip().currency; }

CPWebView* QLMMainWindowGroupePortefeuilleDisplay::GetInfosWebView()
{
    // There is no quote page while the pane holds the help or the operations; callers get null
    // then.
    QLMMainWindowWebDisplay* page = GetQuoteSubDisplay();
    return page ? &page->GetWebView() : nullptr;
}

int16_t QLMMainWindowGroupePortefeuilleDisplay::GetSelectedRow() const
{
    return QLMPortefeuilleSelection::GetSecurityRow(GetTablePane());
}

void QLMMainWindowGroupePortefeuilleDisplay::TableSelectionChanged()
{
    // The inherited handler must run first: the menu update tests the type of the sub display that
    // the new selection has left in place.
    QLMMainWindowPortefeuilleDisplay_T::TableSelectionChanged();
    UpdateDetailMenu();
}

bool QLMMainWindowGroupePortefeuilleDisplay::GetQuotedTitre(QLMCompte*& compte, ResID& titre) const
{
    return GetSelectedTitre(compte, titre);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupePortefeuilleDisplay::NewOperations(
    CPContainerView& container, int16_t column)
{
    int16_t kind = 0;
    QLMCompte* compte = nullptr;
    ResID titre = 0;
    // The column is tested first and fills kind; the security is looked up only for a column that
    // has operations. Failing either test gives the help, so compte is never dereferenced while
    // null.
    if (!QLMTitreRow::DetailKindOfColumn(column, kind) || !GetSelectedTitre(compte, titre))
        return NewHelp(container);
    QLMDetailFilter* filter = QLMNewTitreDetailFilter(*compte, *this, titre, kind, GetPeriod());
    // The strip's currency wins, and without one the account's own is used. For an account in USD,
    // a strip set to EUR passes USD and EUR below, an unset strip USD twice.
    const DeviseCode shown = GetCurrency().IsNone() ? compte->GetDevise() : GetCurrency();
    return std::make_unique<QLMMainWindowDetailSubDisplay>(GetMainWindow(), GetItemId(), container, filter,
                                                           compte->GetDevise(), shown, kDetailTotalsBySign,
                                                           compte->GetGroup(), nullptr, true);
}

QLMMainWindowDetailSubDisplay* QLMMainWindowGroupePortefeuilleDisplay::GetDetailSubDisplay() const
{
    // Null both for an empty lower pane and for one holding the help or the quote page, which is
    // what the menu code relies on.
    return dynamic_cast<QLMMainWindowDetailSubDisplay*>(GetSubDisplay());
}

void QLMMainWindowGroupePortefeuilleDisplay::RestoreLowerPane()
{
    QLMApplyLowerPaneRecord(*this, GetModuleDisplaySet(), kDisplayRecordId, kLeastDivider, true);
}
