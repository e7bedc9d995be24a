#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "business/invoicing/QLMUserFacturesBottomView.h"
#include "business/invoicing/QLMUserFacturesDisplayView.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "core/CPKeyEvent.h"
#include "core/CPPlatformUtils.h"

namespace {
enum : int32_t { kListPane = 1, kCornerPane = 2, kBandPane = 3 };
constexpr int16_t kBandHeight = 20;
} // namespace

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
        fList = std::make_unique<QLMUserFacturesView>(group, *this, cpWindow, parent, kListPane, 0, 0, -1, -1,
                                                      kCPWidthFollows | kCPHeightFollows);
        fCorner = std::make_unique<QLMUserFacturesDisplayView>(group, *this, *fList, kCornerPane);
        fBand = std::make_unique<QLMUserFacturesBottomView>(group, *this, cpWindow, &window.GetBottomView(),
                                                            kBandPane, 0, 0, -1, kBandHeight, kCPWidthFollows,
                                                            false);
        SetEditor(&fEditor);
        Open(cpWindow, true);
        if ((CPGetCurrentKeyModifiers() & kCPOptionKey) || !RestoreRows())
            ShowAll();
        fList->ScrollToBottom();
    } catch (...) {
        DeletePanes();
        throw;
    }
}

QLMMainWindowGroupeFacturesDisplay::~QLMMainWindowGroupeFacturesDisplay()
{
    LeaveMainWindow();
    SetEditor(nullptr);
    DeletePanes();
}

void QLMMainWindowGroupeFacturesDisplay::DeletePanes()
{
    QLMDeletePane(fBand);
    QLMDeletePane(fCorner);
    QLMDeletePane(fList);
}

void QLMMainWindowGroupeFacturesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFacturesDisplay>(makers, "QLMMainWindowGroupeFacturesDisplay");
}

void QLMMainWindowGroupeFacturesDisplay::InstallMenus()
{
    RemoveMenus();
    fMenuRef = InstallOwnMenus(kEditMenuDefinition, kFacturesMenu);
}

void QLMMainWindowGroupeFacturesDisplay::RemoveMenus()
{
    if (fMenuRef)
        RemoveOwnMenus(fMenuRef);
    else
        QLMMainWindowGroupeDisplay::RemoveMenus();
}

void QLMMainWindowGroupeFacturesDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    fList->ScrollTo(state.main.firstVisibleLine);
    CPLineIndexArray lines;
    for (uint32_t i = 1; i <= state.main.selectedIds.GetCount(); ++i) {
        long line = 0;
        state.main.selectedIds.GetItem(i, line);
        lines.AddItem(int64_t(line));
    }
    fList->SelectLines(lines);
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupeFacturesDisplay::NewDisplayState()
{
    StoreRows();
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fList->FirstVisibleLine();
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    for (long line : lines)
        state->main.selectedIds.AddItem(line);
    return state;
}

bool QLMMainWindowGroupeFacturesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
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
