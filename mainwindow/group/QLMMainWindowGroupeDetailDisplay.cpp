#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"

#include "account/QLMCompte.h"
#include "account/list/QLMCompteList.h"
#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMDetailListHeader.h"
#include "analyses/QLMDetailListView.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "core/CPPlatformUtils.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPMenuBar.h"
#include "ui/CPScrollerView.h"
#include "ui/CPViewToolbarView.h"

namespace {
constexpr int32_t kListContainerPane = 30, kToolbarPane = 31;
constexpr int16_t kToolbarHeight = 34;
constexpr int16_t kEditMenu = 2, kStandardEditMenu = 130;
constexpr int16_t kCompteListDisplay = 2001;
constexpr uint8_t kAllStates = 7;
constexpr uint8_t kGroupKind = 1;

// The detail's base filter: sub-operations split for "Détail" alone.
QLMDetailFilter* NewBaseFilter(int16_t displayId)
{
    return new QLMDetailFilter(false, displayId == 1500, kAllStates, 2, 2);
}
} // namespace

QLMMainWindowGroupeDetailDisplay::QLMMainWindowGroupeDetailDisplay(QLMMainWindow& window, int16_t itemId,
                                                                   int16_t displayId, CPPane& container,
                                                                   QLMMainWindowGroup& face,
                                                                   QLMUserPreferences& group)
    : QLMMainWindowGroupeDetailDisplay("detail", window, itemId, displayId, container, face, group)
{
}

QLMMainWindowGroupeDetailDisplay::QLMMainWindowGroupeDetailDisplay(const char* toolbar, QLMMainWindow& window,
                                                                   int16_t itemId, int16_t displayId,
                                                                   CPPane& container, QLMMainWindowGroup& face,
                                                                   QLMUserPreferences& group)
    : QLMUserDetail(group, &group, &group.GetModelObject(), NewBaseFilter(displayId), group.GetMainDeviseCode(),
                    group.GetMainDeviseCode(), kGroupKind, nullptr, true),
      QLMMainWindowGroupeDisplay_T<QLMUserDetail>(this, window, itemId, displayId, container, face, group, this),
      fToolbarName(toolbar)
{
    CPWindow* cpWindow = window.GetWindow();
    auto* parent = dynamic_cast<CPPaneContainer*>(&container);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, parent, kToolbarPane, 0, 0, -1, kToolbarHeight,
                                                   kCPWidthFollows, false);
    list = std::make_unique<CPContainerView>(cpWindow, parent, kListContainerPane, 0, kToolbarHeight, -1, -1,
                                             kCPWidthFollows | kCPHeightFollows);
    Open(cpWindow, list.get(), &window.GetBottomView());
    BuildToolbar(*fToolbar);
}

QLMMainWindowGroupeDetailDisplay::~QLMMainWindowGroupeDetailDisplay()
{
    LeaveMainWindow();
    fCurrency = nullptr;
    fCriteria = fNewWindow = nullptr;
    QLMDeletePane(fToolbar);
    // The list container goes after the detail, which deletes its views in it.
}

void QLMMainWindowGroupeDetailDisplay::InstallMenus()
{
    RemoveMenus();
    QLMMainWindowGroupeDisplay::InstallMenus();
    CPMenuBar bar;
    int32_t ref = 0;
    if (bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kEditMenuDefinition);
    fDetailMenuRef = bar.InsertMenu(kDetailMenu, kDetailMenu, kMenusBefore);
}

void QLMMainWindowGroupeDetailDisplay::RemoveMenus()
{
    CPMenuBar bar;
    int32_t ref = 0;
    if (GetGroupMenu() && bar.GetMenuRef(kEditMenu, ref))
        bar.ClearMenu(ref, kStandardEditMenu);
    if (fDetailMenuRef)
        bar.RemoveMenu(fDetailMenuRef);
    fDetailMenuRef = 0;
    QLMMainWindowGroupeDisplay::RemoveMenus();
}

void QLMMainWindowGroupeDetailDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.listView = GetListView();
    peers.currencies = &GetUserGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar(fToolbarName)) {
        switch (item.kind) {
        case QLMCompteToolbarKind::pullDown: maker.AddPullDown(item); break;
        case QLMCompteToolbarKind::button: {
            CPImageButton& button = maker.AddButton(item);
            if (item.command == kDetailNewSearchCommand)
                fCriteria = &button;
            else if (item.command == kDetailNewWindowCommand)
                fNewWindow = &button;
            break;
        }
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        default: break;
        }
    }
}

void QLMMainWindowGroupeDetailDisplay::Refresh() { NewSearch(); }

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeDetailDisplay::NewDisplayState()
{
    auto state = std::make_unique<QLMDisplayState>();
    const CPArray_T<CPListHeaderItem>& columns = std::as_const(GetListHeader()).GetItems();
    for (uint32_t i = 1; i <= columns.GetCount(); ++i) {
        CPListHeaderItem item;
        columns.GetItem(i, item);
        state->main.columns.AddItem(item);
    }
    if (QLMDetailListView* view = GetListView()) {
        state->main.firstVisibleLine = view->FirstVisibleLine();
        for (uint32_t line : view->GetSelectedLines())
            state->main.selectedIds.AddItem(long(line));
    }
    state->main.flag = IsSearching() ? 1 : 0;
    if (IsSearching())
        QLMSelectionMask::Copy(GetLastSearch(), state->GetSelectionMask());
    return state;
}

void QLMMainWindowGroupeDetailDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    if (state.main.flag)
        ApplySearch(state.GetSelectionMask());
    if (state.main.columns.GetCount() > 0) {
        CPArray_T<CPListHeaderItem>& items = GetListHeader().GetItems();
        items.RemoveAllItems();
        for (uint32_t i = 1; i <= state.main.columns.GetCount(); ++i) {
            CPListHeaderItem item;
            state.main.columns.GetItem(i, item);
            items.AddItem(item);
        }
        GetListHeader().ColumnsChanged();
    }
    if (QLMDetailListView* view = GetListView()) {
        view->ScrollTo(state.main.firstVisibleLine);
        CPLineIndexArray lines;
        for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
            long line = 0;
            state.main.selectedIds.GetItem(i, line);
            lines.AddItem(int64_t(line) - 1);
        }
        view->SelectLines(lines);
    }
}

bool QLMMainWindowGroupeDetailDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kDetailNewSearchCommand || command == kDetailNewWindowCommand) {
        enabled = true;
        return true;
    }
    return QLMMainWindowGroupeDisplay_T<QLMUserDetail>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupeDetailDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kDetailNewSearchCommand) {
        NewSearch();
        return true;
    }
    if (command == kDetailNewWindowCommand) {
        NewSearchWindow();
        return true;
    }
    return QLMMainWindowGroupeDisplay_T<QLMUserDetail>::ExecuteCommand(command);
}

void QLMMainWindowGroupeDetailDisplay::ShowOperationInList(QLMCompte& compte, uint32_t opId)
{
    ResID id = 0;
    int16_t itemId = 0;
    QLMMainWindow& window = GetMainWindow();
    if (!GetUserGroup().GetCompteIdOfCompte(compte, id) || !window.FindCompteItem(id, itemId))
        return;
    window.ShowDocumentItem(itemId, false, true);
    window.ShowDisplay(kCompteListDisplay, false);
    if (auto* list = dynamic_cast<QLMCompteList*>(compte.GetListModule()))
        list->ShowOperation(opId);
    else
        CPBeep();
}

QLMMainWindowGroupeFindDisplay::QLMMainWindowGroupeFindDisplay(QLMMainWindow& window, int16_t itemId,
                                                               int16_t displayId, CPPane& container,
                                                               QLMMainWindowGroup& face, QLMUserPreferences& group)
    : QLMMainWindowGroupeDetailDisplay("find", window, itemId, displayId, container, face, group)
{
}

void QLMRegisterGroupeDetailDisplays(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeDetailDisplay>(makers, "QLMMainWindowGroupeDetailDisplay");
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFindDisplay>(makers, "QLMMainWindowGroupeFindDisplay");
}
