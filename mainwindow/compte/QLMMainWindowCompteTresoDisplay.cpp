/*
 * Runs an account's treasury curve as a split display and keeps its lower pane in step with the
 * module's simulation mode. The constructor builds the panes through the template. After that,
 * changes of mode and the lower pane's expand and collapse hooks end in FillLowerPane, which
 * creates the simulation views or deletes them and leaves the contents to the template.
 * InstallMenus and RemoveMenus share the sub-display menu number, where 0 means none.
 */
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"

#include "account/tresor/QLMCompteTresorSimuList.h"
#include "app/QLMMainWindow.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMModuleDetailWindows.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"

#include <algorithm>

namespace {
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr int32_t kSimulationsPane = 6;
constexpr int32_t kSimulationsCornerPane = 4;
// The upper pane, its strip and the curve's views, the lower pane; the curve takes a third of the height.
constexpr QLMModulePaneLayout kLayout{1, 1, 2, 2, kCPWidthFollows, 3};
} // namespace

QLMMainWindowCompteTresoDisplay::QLMMainWindowCompteTresoDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMMainWindowTresoDisplay_T(window, itemId, displayId, container, face, compte)
{
    // Virtual calls made in a base constructor stop at that base, so the build waits for this
    // body, where this class's hooks answer.
    Build(kLayout);
}

QLMMainWindowCompteTresoDisplay::~QLMMainWindowCompteTresoDisplay()
{
    LeaveMainWindow();
    // Destroying the members alone would skip SetSimuList(nullptr). The base destructors, which
    // delete the panes, run only after this.
    DeleteSimulations();
}

void QLMMainWindowCompteTresoDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteTresoDisplay>(makers, "QLMMainWindowCompteTresoDisplay");
}

void QLMMainWindowCompteTresoDisplay::InstallMenus()
{
    // The bar is emptied of every display menu first, the detail's with them.
    InstallDisplayMenus(kTresorEditMenu, kTresorMenu);
    // The old number names a menu that has just left the bar; if kept, RemoveMenus would use it
    // again.
    SetSubDisplayMenu(0);
    if (GetDetailSubDisplay())
        QLMInsertSubDisplayMenu(*this, kDetailMenu);
}

void QLMMainWindowCompteTresoDisplay::RemoveMenus()
{
    if (const int32_t detailMenu = GetSubDisplayMenu()) {
        CPMenuBar().RemoveMenu(detailMenu);
        SetSubDisplayMenu(0);
    }
    RemoveDisplayMenus();
}

void QLMMainWindowCompteTresoDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    BuildCurveStrip("tresor", dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup()), strip);
}

CPMenuButton* QLMMainWindowCompteTresoDisplay::GetCurrencyPopup() { return GetCurrencyPullDown(); }

CPMenuButton* QLMMainWindowCompteTresoDisplay::GetAdjustPopup() { return GetActionPullDown(); }

void QLMMainWindowCompteTresoDisplay::UpdateLayout()
{
    QLMCompteTresor::UpdateLayout();
    UpdatePeriodText();
}

void QLMMainWindowCompteTresoDisplay::ShowSimulations(bool on)
{
    // The module switches mode first because FillLowerPane reads AreSimulationsShown.
    QLMCompteTresor::ShowSimulations(on);
    if (!IsBuilt())
        return;
    if (on && !IsLowerPaneVisible())
        SetLowerPaneVisible(true);
    // Expanding the pane may already have filled it through DidExpandLowerPane. A second fill
    // keeps the existing list.
    FillLowerPane();
}

void QLMMainWindowCompteTresoDisplay::AdjustDatesPointage()
{
    QLMCompteTresor::AdjustDatesPointage();
    // The list's prompt has its answer.
    if (GetMainWindow().GetMessageKind() == 1)
        GetMainWindow().HideMessage();
}

QLMCellDetailRequest QLMMainWindowCompteTresoDisplay::NewDetailRequest(int16_t states, CPDate first, CPDate last)
{
    QLMCellDetailRequest request;
    request.filter = QLMNewTresorDetailFilter(GetCompte(), states, first, last);
    request.group = GetModuleGroup();
    return request;
}

void QLMMainWindowCompteTresoDisplay::DeleteSimulations()
{
    QLMDeletePane(fSimulationsStrip);
    // The corner view was built on a reference to the list, so it goes before the list.
    QLMDeletePane(fSimulationsCorner);
    // The module drops its list before the view is deleted, so no dangling pointer stays behind.
    if (fSimulations)
        SetSimuList(nullptr);
    QLMDeletePane(fSimulations);
}

void QLMMainWindowCompteTresoDisplay::FillLowerPane()
{
    if (AreSimulationsShown()) {
        // The help or the detail (and its menu) make room for the list.
        if (HasSubDisplay())
            OpenSubDisplay(0, false);
        if (!fSimulations && GetLowerPane()) {
            CPWindow* cpWindow = GetMainWindow().GetWindow();
            fSimulations = std::make_unique<QLMCompteTresorSimuListView>(
                GetCompte(), *this, cpWindow, GetLowerPane(), kSimulationsPane, 0, 0, -1, -1, kFollowsBoth);
            fSimulationsCorner =
                std::make_unique<QLMCompteTresorSimuDisplayView>(GetCompte(), *fSimulations, kSimulationsCornerPane);
            // This strip sits in the window's bottom view, not in the lower pane, so it has to be
            // deleted separately when simulation mode ends.
            fSimulationsStrip = std::make_unique<QLMCompteTresorSimuBottomView>(
                GetCompte(), false, cpWindow, &GetMainWindow().GetBottomView(), 1, 0, 0, -1, -1, kFollowsBoth);
        }
        return;
    }
    // The list occupies the lower pane and must be gone before the template fills it.
    DeleteSimulations();
    QLMMainWindowTresoDisplay_T::FillLowerPane();
}

void QLMMainWindowCompteTresoDisplay::RestoreLowerPane()
{
    CPResourceSet* set = GetModuleDisplaySet();
    QLMModuleDisplayPrefs record;
    // Without a set or a readable record, the pane stays as it was built.
    if (!set || !set->TryReadResource(kLowerPaneRecord, &record, int32_t(sizeof(record))))
        return;
    // The record's displayID field holds the divider position here: a stored 30 becomes 50, while
    // 180 stays 180.
    if (QLMMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, std::max(kLeastDivider, record.Get(QLMModuleDisplayPrefs::displayID)));
    // Simulation mode outranks a record that says hidden. Otherwise only visible 0 acts; another
    // value does not open a hidden pane.
    if (AreSimulationsShown())
        ShowSimulations(true);
    else if (record.Get(QLMModuleDisplayPrefs::visible) == 0 && IsLowerPaneVisible())
        SetLowerPaneVisible(false);
}
