#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"

#include "analyses/QLMDetailFilter.h"
#include "analyses/QLMUserDetailFilter.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPKeyEvent.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTresorViews.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenuBar.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>

namespace {
enum : int32_t {
    kTresoSplitPane = 1, kTresoUpperPane = 2, kTresoToolbarPane = 3, kTresoHeaderPane = 4, kTresoScrollPane = 5,
    kTresoChartPane = 6, kTresoRulePane = 7, kTresoLowerPane = 8,
};
constexpr uint64_t kTresoFollowsWidth = kCPWidthFollows;
constexpr uint64_t kTresoFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kTresoTopOverBottom = 1;
constexpr int16_t kTresoToolbarHeight = 34;
constexpr int16_t kTresoHeaderHeight = 40;
constexpr int16_t kTresoRuleWidth = 80;
} // namespace

QLMMainWindowUserTresoDisplay::QLMMainWindowUserTresoDisplay(QLMMainWindow& window, int16_t itemId,
                                                             int16_t displayId, CPPane& container,
                                                             QLMMainWindowGroup& face, QLMUserPreferences& group)
    : QLMUserTresor(group, true),
      QLMMainWindowGroupeDisplay_T<QLMUserTresor>(this, window, itemId, displayId, container, face, group, this)
{
    CPWindow* cpWindow = window.GetWindow();
    try {
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, kTresoSplitPane, 0, 0, -1,
                                                              -1, kTresoFollowsBoth, kTresoTopOverBottom);
        QLMMainWindowSplitView& splitView = *split;
        SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kTresoUpperPane, 0, 0, -1, -1,
                                                   kTresoFollowsBoth);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kTresoToolbarPane, 0, 0, -1,
                                                       kTresoToolbarHeight, kTresoFollowsWidth, false);
        fHeader = std::make_unique<QLMUserTresorHeaderView>(*this, cpWindow, fUpper.get(), kTresoHeaderPane, 0,
                                                            kTresoToolbarHeight, -1, kTresoHeaderHeight,
                                                            kTresoFollowsWidth | kCPBottomFlexible);
        fScroll = std::make_unique<QLMUserTresorScrollView>(*this, cpWindow, fUpper.get(), kTresoScrollPane, 0,
                                                            kTresoToolbarHeight + kTresoHeaderHeight, -1, -1,
                                                            kTresoFollowsBoth);
        // The chart first: the scroller scrolls its first pane and keeps the rule beside it.
        fChart = std::make_unique<QLMUserTresorView>(*this, cpWindow, fScroll.get(), kTresoChartPane,
                                                     kTresoRuleWidth, 0, -1, -1, kTresoFollowsBoth);
        fRule = std::make_unique<QLMUserTresorRuleView>(*this, cpWindow, fScroll.get(), kTresoRulePane, 0, 0,
                                                        kTresoRuleWidth, -1, kCPHeightFollows);
        SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kTresoLowerPane, 0, 0, -1, -1,
                                                       kTresoFollowsBoth));
        splitView.SetDividerPosition(1, int16_t(splitView.GetHeight() / 2));
        BuildToolbar(*fToolbar);
        Show(cpWindow);
        fBuilt = true;
        FillLowerPane();
    } catch (...) {
        DeletePanes();
        throw;
    }
}

QLMMainWindowUserTresoDisplay::~QLMMainWindowUserTresoDisplay()
{
    LeaveMainWindow();
    DeletePanes();
}

void QLMMainWindowUserTresoDisplay::DeletePanes()
{
    QLMDeletePane(fRule);
    QLMDeletePane(fChart);
    QLMDeletePane(fScroll);
    QLMDeletePane(fHeader);
    fPeriodControl = nullptr;
    fHorizontalZoom = fVerticalZoom = nullptr;
    fPeriodText = nullptr;
    fCurrency = nullptr;
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowUserTresoDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowUserTresoDisplay>(makers, "QLMMainWindowUserTresoDisplay");
}

const char* QLMMainWindowUserTresoDisplay::HelpText()
{
    return "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";
}

void QLMMainWindowUserTresoDisplay::InstallMenus()
{
    RemoveMenus();
    fTresorMenuRef = InstallOwnMenus(kStandardEditMenu, kTresorMenu);
    if (GetDetailSubDisplay())
        QLMInsertSubDisplayMenu(*this, kDetailMenu);
}

void QLMMainWindowUserTresoDisplay::RemoveMenus() { RemoveOwnMenus(fTresorMenuRef); }

void QLMMainWindowUserTresoDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.currencies = &QLMUserTresor::GetGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("usertresor")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::segments:
            (fHorizontalZoom ? fVerticalZoom : fHorizontalZoom) = &maker.AddSegments(item);
            break;
        case QLMCompteToolbarKind::period:
            fPeriodControl = &maker.AddPeriod(item, GetPeriod().GetMonthCount(), true);
            break;
        case QLMCompteToolbarKind::periodText: fPeriodText = &maker.AddPeriodText(item, GetPeriod()); break;
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        default: break;
        }
    }
    UpdateCurrencyPopUp(GetCurrency());
    PeriodChanged();
}

CPMenuButton* QLMMainWindowUserTresoDisplay::GetCurrencyPopUp() { return fCurrency; }

void QLMMainWindowUserTresoDisplay::PeriodChanged()
{
    if (fPeriodText)
        fPeriodText->UpdateText();
}

void QLMMainWindowUserTresoDisplay::BroadcastSelection()
{
    QLMUserTresor::BroadcastSelection();
    if (fBuilt)
        FillLowerPane();
}

QLMMainWindowMessageSubDisplay* QLMMainWindowUserTresoDisplay::GetHelpSubDisplay() const
{
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(GetSubDisplay());
}

QLMMainWindowDetailSubDisplay* QLMMainWindowUserTresoDisplay::GetDetailSubDisplay() const
{
    return dynamic_cast<QLMMainWindowDetailSubDisplay*>(GetSubDisplay());
}

void QLMMainWindowUserTresoDisplay::OpenDetailOf(int16_t states, CPDate first, CPDate last)
{
    const bool visible = IsLowerPaneVisible();
    // A drag ends on the dates it already shows: the list is not loaded again.
    if (GetDetailSubDisplay() && states == fDetailStates && first == fDetailFirst && last == fDetailLast &&
        (GetSubDisplayMenu() || !visible))
        return;
    QLMUserPreferences& group = QLMUserTresor::GetGroup();
    QLMCellDetailRequest request;
    if (first == 0)
        request.filter = new QLMUserTresorDetailFilter(group, false, 0, states, kDetailBothSides, last, false);
    else
        request.filter = new QLMUserTresorDetailFilter(group, false, 0, states, kDetailBothSides, first, last);
    request.reference = GetReferenceCurrency();
    request.display = GetDisplayCurrency();
    request.group = &group;
    if (!QLMOpenDetailInLowerPane(*this, request))
        return;
    fDetailStates = states;
    fDetailFirst = first;
    fDetailLast = last;
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowUserTresoDisplay::CreateSubDisplay(int16_t kind,
                                                                                     CPContainerView& container)
{
    if (kind != kHelpSubDisplay)
        return nullptr;
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, HelpText());
}

void QLMMainWindowUserTresoDisplay::FillLowerPane()
{
    if (IsLowerPaneVisible() && IsSelectionChosen()) {
        OpenDetail(false);
        return;
    }
    if (!GetHelpSubDisplay())
        OpenSubDisplay(kHelpSubDisplay, IsShown() && IsLowerPaneVisible());
}

void QLMMainWindowUserTresoDisplay::RestoreSplit()
{
    QLMApplyLowerPaneRecord(*this, QLMUserTresor::GetGroup().GetModuleDisplayPrefsSet(), kDisplayRecordId,
                            kLeastDivider, true);
}

void QLMMainWindowUserTresoDisplay::Refresh()
{
    RestoreSplit();
    PeriodChanged();
}

void QLMMainWindowUserTresoDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    RestoreSplit();
    // The chart's scroll position: horizontal in the high half, vertical in the low.
    if (const uint32_t position = uint32_t(state.main.firstVisibleLine))
        fChart->ScrollTo(int16_t(position >> 16), int16_t(position & 0xFFFF), false);
    if (state.value2) {
        SetSelectionDates(CPDate(uint64_t(state.value2) >> 32), CPDate(uint64_t(state.value2) & 0xFFFFFFFF));
        SetSelectionChosen(true);
        BroadcastSelection();
    }
    PeriodChanged();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowUserTresoDisplay::NewDisplayState()
{
    QLMStoreLowerPaneRecord(*this, QLMUserTresor::GetGroup().GetModuleDisplayPrefsSet(), kDisplayRecordId);
    auto state = std::make_unique<QLMDisplayState>();
    int16_t h = 0, v = 0;
    fChart->GetScrollOrigin(h, v);
    state->main.firstVisibleLine = int32_t((uint32_t(uint16_t(h)) << 16) | uint16_t(v));
    CPDate first = 0, last = 0;
    GetSelectionDates(first, last);
    if (IsSelectionChosen())
        state->value2 = int64_t((uint64_t(uint32_t(first)) << 32) | uint32_t(last));
    return state;
}

bool QLMMainWindowUserTresoDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowGroupeDisplay_T<QLMUserTresor>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowUserTresoDisplay::ExecuteCommand(CPCommandID command)
{
    return QLMMainWindowGroupeDisplay_T<QLMUserTresor>::ExecuteCommand(command);
}

bool QLMMainWindowUserTresoDisplay::HandleKey(const CPKeyEvent& event)
{
    return QLMUserTresor::HandleKey(event.charCode, event.modifiers);
}
