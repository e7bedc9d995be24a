/*
 * Puts the group's treasury curve into the main window, with its menus, its strip and the lower
 * pane of operations. The constructor builds the panes from the fixed layout; activation installs
 * the menus again. A choice on the curve becomes a detail request that carries the group and a
 * filter over the chosen dates.
 */
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"

#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMUserDetailFilter.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"

namespace {
// The upper pane, its strip and the chart's views, the lower pane; the chart takes half the height.
constexpr QLMModulePaneLayout kLayout{2, 3, 4, 8, kCPWidthFollows | kCPHeightFollows, 2};
} // namespace

QLMMainWindowUserTresoDisplay::QLMMainWindowUserTresoDisplay(QLMMainWindow& window, int16_t itemId,
                                                             int16_t displayId, CPPane& container,
                                                             QLMMainWindowGroup& face, QLMUserPreferences& group)
    : QLMMainWindowTresoDisplay_T(window, itemId, displayId, container, face, group)
{
    // Called in this constructor and not in a base's, so that virtual calls made meanwhile reach
    // the overrides below.
    Build(kLayout);
}

// For the same reason the display leaves the window here, while RemoveMenus is still this class's
// own.
QLMMainWindowUserTresoDisplay::~QLMMainWindowUserTresoDisplay() { LeaveMainWindow(); }

void QLMMainWindowUserTresoDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowUserTresoDisplay>(makers, "QLMMainWindowUserTresoDisplay");
}

void QLMMainWindowUserTresoDisplay::InstallMenus()
{
    // Activation calls this too, so the old menus go first or they would be inserted twice.
    RemoveMenus();
    fTresorMenuRef = InstallOwnMenus(kStandardEditMenu, kTresorMenu);
    if (GetDetailSubDisplay())
        QLMInsertSubDisplayMenu(*this, kDetailMenu);
}

void QLMMainWindowUserTresoDisplay::RemoveMenus() { RemoveOwnMenus(fTresorMenuRef); }

void QLMMainWindowUserTresoDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    BuildCurveStrip("usertresor", &QLMUserTresor::GetGroup(), strip);
    // The currency and period are written only after the strip is built, since their controls
    // stand in it.
    UpdateCurrencyPopUp(GetCurrency());
    PeriodChanged();
}

CPMenuButton* QLMMainWindowUserTresoDisplay::GetCurrencyPopUp() { return GetCurrencyPullDown(); }

QLMCellDetailRequest QLMMainWindowUserTresoDisplay::NewDetailRequest(int16_t states, CPDate first, CPDate last)
{
    QLMUserPreferences& group = QLMUserTresor::GetGroup();
    QLMCellDetailRequest request;
    // A first date of 0 means that none is given: the filter is then built from the last date
    // alone, otherwise from both.
    if (first == 0)
        request.filter = new QLMUserTresorDetailFilter(group, false, 0, states, kDetailBothSides, last, false);
    else
        request.filter = new QLMUserTresorDetailFilter(group, false, 0, states, kDetailBothSides, first, last);
    request.group = &group;
    return request;
}

void QLMMainWindowUserTresoDisplay::RestoreLowerPane()
{
    QLMApplyLowerPaneRecord(*this, GetModuleDisplaySet(), kDisplayRecordId, kLeastDivider, true);
}
