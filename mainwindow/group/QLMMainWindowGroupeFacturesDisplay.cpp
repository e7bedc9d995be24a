/*
 * Joins the sales-document module to the main window: one object is both the module and the
 * display, and it owns the toolbar, list, corner and band that the module works through. The
 * constructor builds these panes and opens the module, then Refresh or ApplyDisplayState decides
 * which rows to show. NewDisplayState stores the rows together with their line numbers, which have
 * a meaning only against those same rows. Teardown leaves the window first, then detaches the
 * editor and deletes the panes.
 */
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "business/invoicing/QLMUserFacturesBottomView.h"
#include "business/invoicing/QLMUserFacturesDisplayView.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/group/QLMSalesDocumentsRequest.h"
#include "business/invoicing/QLMUserFacturesCommands.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

namespace {
enum : int32_t { kToolbarPane = 1, kListPane = 2, kCornerPane = 3, kBandPane = 4 };
constexpr int16_t kBandHeight = 16;
enum : CPCommandID { kShopCommand = 6134 };
} // namespace

// The module is the first base, so it is already constructed when the display base receives this
// as its model.
QLMMainWindowGroupeFacturesDisplay::QLMMainWindowGroupeFacturesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                       int16_t displayId, CPPane& container,
                                                                       QLMMainWindowGroup& face,
                                                                       QLMUserPreferences& group)
    : QLMUserFactures(group, true),
      QLMMainWindowGroupeDisplay_T<QLMUserFactures>(this, window, itemId, displayId, container, face, group, this)
{
    CPWindow* cpWindow = window.GetWindow();
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    try {
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, kToolbarPane, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kCPWidthFollows, false);
        // The list starts where the toolbar ends and follows the container in both directions.
        fList = std::make_unique<QLMUserFacturesView>(group, *this, cpWindow, parent, kListPane, 0,
                                                      CPViewToolbarView::kHeight, -1, -1,
                                                      kCPWidthFollows | kCPHeightFollows);
        // The corner takes a reference to the list, so the list must exist before it.
        fCorner = std::make_unique<QLMUserFacturesDisplayView>(group, *this, *fList, kCornerPane);
        // The band sits in the window's bottom view and not in this display's container, unlike
        // the toolbar and the list.
        fBand = std::make_unique<QLMUserFacturesBottomView>(group, *this, cpWindow, &window.GetBottomView(),
                                                            kBandPane, 0, 0, -1, kBandHeight, kCPWidthFollows,
                                                            false);
        SetEditor(&fEditor);
        // Needs fList, which it hands to the toolbar maker as list view and as broadcaster, so it
        // comes after the panes.
        BuildToolbar(*fToolbar);
        // Every document's row; what is shown is decided once the display is shown.
        Open(cpWindow, true);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the panes made so far are
        // deleted here before the exception goes on.
        DeletePanes();
        throw;
    }
}

QLMMainWindowGroupeFacturesDisplay::~QLMMainWindowGroupeFacturesDisplay()
{
    LeaveMainWindow();
    // fEditor is a member of this class and is destroyed before the module base, which would
    // otherwise be left holding a pointer to it.
    SetEditor(nullptr);
    DeletePanes();
}

void QLMMainWindowGroupeFacturesDisplay::DeletePanes()
{
    // Reverse order of creation: the corner refers to the list and so goes before it.
    QLMDeletePane(fBand);
    QLMDeletePane(fCorner);
    QLMDeletePane(fList);
    QLMDeletePane(fToolbar);
}

void QLMMainWindowGroupeFacturesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFacturesDisplay>(makers, "QLMMainWindowGroupeFacturesDisplay");
}

void QLMMainWindowGroupeFacturesDisplay::InstallMenus()
{
    // Runs again at each activation, so the menus of the previous call are taken out before new
    // ones go in.
    RemoveMenus();
    fMenuRef = InstallOwnMenus(kEditMenuDefinition, kFacturesMenu);
}

void QLMMainWindowGroupeFacturesDisplay::RemoveMenus()
{
    // Zero means that no own menus have been installed yet, and the removal is then left to the
    // display base.
    if (fMenuRef)
        RemoveOwnMenus(fMenuRef);
    else
        QLMMainWindowGroupeDisplay::RemoveMenus();
}

void QLMMainWindowGroupeFacturesDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.listView = fList.get();
    // The selection's items follow the list's command broadcasts; the module tells its own
    // listeners of the selection in another message, which controls do not read.
    peers.broadcaster = fList.get();
    peers.currencies = &QLMUserFactures::GetGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    QLMUserSiteMarchandPrefs shop;
    QLMUserFactures::GetGroup().GetSiteMarchandPrefs(shop);
    // Both preferences must be set; either one at 0 leaves the shop button out of the strip.
    const bool withShop = shop.Get(QLMUserSiteMarchandPrefs::nelvo) != 0 &&
                          shop.Get(QLMUserSiteMarchandPrefs::nelvoFactures) != 0;
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("factures")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::pullDown: {
            // The button is added whatever its command; the switch below just remembers those the
            // module asks for through the getters.
            CPImagePullDownButton& pullDown = maker.AddPullDown(item);
            switch (item.command) {
            case kQLMFacturesSearchMenu: fSearch = &pullDown; break;
            case kQLMFacturesClientsMenu: fClients = &pullDown; break;
            case kQLMFacturesColorsMenu: fColors = &pullDown; break;
            case kQLMFacturesNoteMenu: fNote = &pullDown; break;
            case kQLMFacturesEnclosureMenu: fEnclosure = &pullDown; break;
            default: break;
            }
            break;
        }
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        case QLMCompteToolbarKind::button:
            // Every button but the shop's is added without condition.
            if (item.command != kShopCommand || withShop)
                maker.AddButton(item);
            break;
        default: break;
        }
    }
}

// This getter and the four after it return null until BuildToolbar has met the matching item,
// since the fields start out null.
CPMenuButton* QLMMainWindowGroupeFacturesDisplay::GetSearchControl() { return fSearch; }
CPMenuButton* QLMMainWindowGroupeFacturesDisplay::GetClientControl() { return fClients; }
CPMenuButton* QLMMainWindowGroupeFacturesDisplay::GetColorsControl() { return fColors; }
CPMenuButton* QLMMainWindowGroupeFacturesDisplay::GetNoteControl() { return fNote; }
CPMenuButton* QLMMainWindowGroupeFacturesDisplay::GetEnclosureControl() { return fEnclosure; }

bool QLMMainWindowGroupeFacturesDisplay::ShowHandedOver()
{
    QLMHandOverFilter filter;
    if (!GetMainWindow().TakeHandOverFilter(filter))
        return false;
    // The filter is translated into the module's own quick filter, which then decides the rows.
    SetQuickFilter(QLMSalesOfHandOver(filter));
    return true;
}

void QLMMainWindowGroupeFacturesDisplay::Refresh()
{
    // The order of the tests matters. Handed-over documents win, and neither the key nor the kept
    // rows are then looked at; with Option held RestoreRows is not called, and ShowAll runs.
    if (!ShowHandedOver() && ((CPGetCurrentKeyModifiers() & kCPOptionKey) || !RestoreRows()))
        ShowAll();
    fList->ScrollToBottom();
}

void QLMMainWindowGroupeFacturesDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    // Handed-over documents are a different set of rows, so the saved scroll and selection are not
    // applied to them.
    if (ShowHandedOver()) {
        fList->ScrollToBottom();
        return;
    }
    const bool restored = RestoreRows();
    if (!restored)
        ShowAll();
    fList->ScrollTo(state.main.firstVisibleLine);
    // After ShowAll the saved line numbers could point at other documents, so the selection is
    // dropped and the scroll alone is kept.
    if (!restored)
        return;
    CPLineIndexArray lines;
    // Items are numbered from 1: with three saved lines the loop reads items 1, 2 and 3, and with
    // none it selects an empty set.
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long line = 0;
        state.main.selectedIds.GetItem(i, line);
        lines.AddItem(int64_t(line));
    }
    fList->SelectLines(lines);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeFacturesDisplay::NewDisplayState()
{
    // Keeps the rows that RestoreRows brings back later; the line numbers saved below refer to
    // them.
    StoreRows();
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fList->FirstVisibleLine();
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    // Despite its name, selectedIds holds line numbers here, and ApplyDisplayState reads them back
    // as such.
    for (long line : lines)
        state->main.selectedIds.AddItem(line);
    return state;
}

bool QLMMainWindowGroupeFacturesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // Names the display base explicitly, because the module is a base of this class too;
    // ExecuteCommand does the same.
    return QLMMainWindowGroupeDisplay_T<QLMUserFactures>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeFacturesDisplay::ExecuteCommand(CPCommandID command)
{
    return QLMMainWindowGroupeDisplay_T<QLMUserFactures>::ExecuteCommand(command);
}

bool QLMMainWindowGroupeFacturesDisplay::HandleKey(const CPKeyEvent& event)
{
    return HandleListKey(event.charCode, event.modifiers);
}
