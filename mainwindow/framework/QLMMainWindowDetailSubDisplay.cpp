/*
 * Places a detail list or a chart in a display's lower pane by joining the content's class with
 * the main window display's. Each constructor opens its content inside the given container, and
 * each destructor leaves the main window first, then takes out the menus the object still has in
 * the bar. Menus come in separately through InstallMenus, and a member remembers them so that
 * removal happens once. Both bases offer menu and command methods, so the overrides here say which
 * side answers.
 */
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

namespace {

constexpr int16_t kSubDisplayEditMenu = 2;
constexpr int16_t kSubDisplayStandardEditMenu = 130;
constexpr int16_t kSubDisplayChartMenu = 133;
constexpr int16_t kSubDisplayMenusBefore = 3;
// The documents-list entries of the accounts, the group's and the others.
constexpr int16_t kSubDisplayFirstCompteItem = 1001;
constexpr int16_t kSubDisplayLastCompteItem = 2999;
constexpr uint64_t kSubDisplayFollowsBoth = kCPWidthFollows | kCPHeightFollows;

// Ordered by chart style, as the index serves as style, as command offset and as segment position:
// entry 3 is command 913 and segment 4.
constexpr const char* kSubDisplayStylePictures[QLMMainWindowGraphSubDisplay::kStyleCount] = {
    "vtb_graph_lines.tiff",  "vtb_graph_aires.tiff", "vtb_graph_pointslies.tiff",
    "vtb_graph_points.tiff", "vtb_graph_histo.tiff", "vtb_graph_secteurs.tiff",
};

// The documents-list entry of an open account: by its id in the group, else
// among the open accounts listed outside it.
bool FindCompteEntryOf(const QLMMainWindow& window, QLMCompte& compte, int16_t& item)
{
    // A missing group, or one of another class, gives null here and leaves the work to the scan
    // below. So does an id for which the window has no entry.
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    ResID id = 0;
    if (group && group->GetCompteIdOfCompte(compte, id) && window.FindCompteItem(id, item))
        return true;
    // Both ends are included, and numbers without an entry are passed over.
    for (int16_t entry = kSubDisplayFirstCompteItem; entry <= kSubDisplayLastCompteItem; ++entry) {
        QLMMainWindowCompteInfos infos;
        if (!window.FindCompteInfo(entry, infos))
            continue;
        // Accounts are compared by address, so only this very object matches, not another one with
        // the same contents.
        auto* face = dynamic_cast<QLMContainerCompteFace*>(infos.compte);
        if (face && &face->GetCompte() == &compte) {
            item = entry;
            return true;
        }
    }
    return false;
}

} // namespace

// The filter goes to the detail together with ownsFilter, which tells it whether the filter is its
// own to delete.
QLMMainWindowDetailSubDisplay::QLMMainWindowDetailSubDisplay(QLMMainWindow& window, int16_t itemId, CPPane& container,
                                                             QLMDetailFilter* filter, DeviseCode reference,
                                                             DeviseCode display, uint8_t totalsMode,
                                                             QLMCompteGroup* group, CPResourceSet* pageSetups,
                                                             bool ownsFilter)
    : QLMDetail(nullptr, nullptr, filter, reference, display, totalsMode, group, pageSetups, ownsFilter),
      QLMMainWindowDisplay_T<QLMDetail>(this, window, itemId, 0, container, nullptr)
{
    Open(window.GetWindow(), &container, &window.GetBottomView());
    // Its list reads as the detail's own title, not as the display's table above it.
    Str255 title;
    GetWindowTitle(title);
    container.SetReaderTitle(CPPStringToUTF8String(title));
}

QLMMainWindowDetailSubDisplay::~QLMMainWindowDetailSubDisplay()
{
    // Done in the body, while the detail and the display bases are both still whole.
    LeaveMainWindow();
    if (fMenusInstalled)
        QLMDetail::RemoveMenus();
}

// The display's menus go in first and the detail's after them. The flag is what lets the
// destructor take the detail's out.
void QLMMainWindowDetailSubDisplay::InstallMenus()
{
    QLMMainWindowDisplay::InstallMenus();
    QLMDetail::InstallMenus();
    fMenusInstalled = true;
}

// Takes out the detail's menus alone; the display's stay. Clearing the flag keeps the destructor
// from removing them a second time.
void QLMMainWindowDetailSubDisplay::RemoveMenus()
{
    QLMDetail::RemoveMenus();
    fMenusInstalled = false;
}

bool QLMMainWindowDetailSubDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowDisplay_T<QLMDetail>::GetCommandStatus(command, enabled, marked);
}

void QLMMainWindowDetailSubDisplay::ShowOperationInList(QLMCompte& compte, uint32_t opId)
{
    QLMMainWindow& window = GetMainWindow();
    int16_t item = 0;
    // Looked up before anything changes, so an account without an entry costs a beep and leaves
    // the present display in place.
    if (!FindCompteEntryOf(window, compte, item)) {
        CPBeep();
        return;
    }
    // Showing the register replaces the display that holds this one: only the window and the account from here.
    window.ShowDocumentItem(item, true, true);
    window.ShowDisplay(kRegisterDisplay, false);
    // The list is asked for once the register is shown. The beep below covers both an account
    // without a list and an operation the list can't show.
    auto* list = dynamic_cast<QLMCompteList*>(compte.GetListModule());
    if (!list || !list->ShowOperation(opId))
        CPBeep();
}

QLMGraphSubDisplayPanes::~QLMGraphSubDisplayPanes()
{
    QLMDeletePane(fChartContainer);
    QLMDeletePane(fStrip);
}

// The request's view is dereferenced in the initialisers, so it must not be null.
QLMMainWindowGraphSubDisplay::QLMMainWindowGraphSubDisplay(QLMMainWindow& window, int16_t itemId, CPPane& container,
                                                           const QLMCellGraphRequest& request)
    : QLMGraph(request.owner, *request.view, request.kind, request.chartType, request.title,
               request.view->GetWindowPositions(), request.view->GetGraphHost()),
      QLMMainWindowDisplay_T<QLMGraph>(this, window, itemId, 0, container, nullptr)
{
    CPWindow* cpWindow = window.GetWindow();
    fStrip = std::make_unique<CPViewToolbarView>(cpWindow, &container, 1, 0, 0, -1, kStripHeight, kCPWidthFollows,
                                                 false);
    // Starts at 34, right under the strip, and follows the pane in both directions, while the
    // strip follows its width only.
    fChartContainer = std::make_unique<CPContainerView>(cpWindow, &container, 2, 0, kStripHeight, -1, -1,
                                                        kSubDisplayFollowsBoth);
    OpenWindow(cpWindow, fChartContainer.get());
    // Comes after the chart is opened, because the toolbar reads the chart's style to select its
    // segment.
    BuildToolbar(*fStrip);
}

QLMMainWindowGraphSubDisplay::~QLMMainWindowGraphSubDisplay()
{
    LeaveMainWindow();
    // Needs no flag: without a chart menu in the bar the call does nothing.
    RemoveMenus();
}

void QLMMainWindowGraphSubDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    // The cast takes the command handler on the display's side of the object, so the segments'
    // commands 910 to 915 arrive there.
    CPCommandHandler* handler = static_cast<QLMMainWindowDisplay*>(this);
    auto styles = std::make_unique<CPSegmentedControl>(handler, nullptr, GetMainWindow().GetWindow(), &strip, 1, 0, 4,
                                                       80, 26, 0, 0, 0);
    for (int16_t style = 0; style < kStyleCount; ++style) {
        Str255 picture;
        CPUTF8StringToPString(kSubDisplayStylePictures[style], picture);
        styles->AppendImageSegment(picture, CPCommandID(kFirstStyleCommand + style), false);
    }
    QLMNameSegmentsByTheirItems(*styles);
    // A style past the six (the pie in relief) has no segment.
    const CPGraphicType style = GetChartView() ? GetChartView()->GetGraphicType() : CPGraphicType(0);
    // Segments count from 1 and styles from 0: style 2 selects segment 3. Without a chart view the
    // style is taken as 0.
    if (style < kStyleCount)
        styles->SelectSegment(int16_t(style + 1));
    // Taken before the move, which hands the control to the strip and empties the local pointer.
    // The strip is deleted after the chart, so the pointer holds during the chart's life.
    fStyles = styles.get();
    CPControl& added = strip.AddControl(std::move(styles), kCPToolbarItemLeft);
    // SizeBy takes differences: a control 74 wide grows by 6 to reach 80.
    added.SizeBy(int16_t(80 - added.GetWidth()), int16_t(26 - added.GetHeight()), false);
}

void QLMMainWindowGraphSubDisplay::InstallMenus()
{
    QLMMainWindowDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    // Follows the display's own install, which puts menu 2 in the bar; if the bar has none, the
    // step is skipped.
    if (bar.GetMenuRef(kSubDisplayEditMenu, ref))
        bar.ClearMenu(ref, kSubDisplayStandardEditMenu);
    // A second install finds the reference set and doesn't insert the menu twice.
    if (!fChartMenu)
        fChartMenu = bar.InsertMenu(kSubDisplayChartMenu, kSubDisplayChartMenu, kSubDisplayMenusBefore);
}

void QLMMainWindowGraphSubDisplay::RemoveMenus()
{
    if (fChartMenu)
        CPMenuBar().RemoveMenu(fChartMenu);
    // Back to 0, so that a repeated removal does nothing and a later install inserts the menu
    // again.
    fChartMenu = 0;
}

bool QLMMainWindowGraphSubDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowDisplay_T<QLMGraph>::GetCommandStatus(command, enabled, marked);
}
