#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"

#include "account/tresor/QLMCompteTresorSimuList.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPKeyEvent.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMModuleDetailWindows.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>

namespace {
constexpr uint64_t kFollowsWidth = kCPWidthFollows;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr int16_t kHeaderHeight = 40;
constexpr int16_t kRuleWidth = 80;
constexpr int16_t kLowerPane = 2;
// The split view's panes one above the other.
constexpr uint8_t kTopOverBottom = 1;
constexpr int32_t kSimulationsPane = 6;
constexpr int32_t kSimulationsCornerPane = 4;
// "Détail", while the lower pane shows the chosen dates' operations.
constexpr int16_t kDetailMenu = 9000;

} // namespace

QLMMainWindowCompteTresoDisplay::QLMMainWindowCompteTresoDisplay(QLMMainWindow& window, int16_t itemId,
                                                                 int16_t displayId, CPPane& container,
                                                                 QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteTresor(compte, true),
      QLMMainWindowCompteDisplay_T<QLMCompteTresor>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, 1, 0, 0, -1, -1, kFollowsBoth,
                                                          kTopOverBottom);
    QLMMainWindowSplitView& splitView = *split;
    SetSplitView(std::move(split));
    fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, 1, 0, 0, -1, -1, kFollowsWidth);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), 1, 0, 0, -1, CPViewToolbarView::kHeight,
                                                   kFollowsWidth, false);
    fHeader = std::make_unique<QLMCompteTresorHeaderView>(compte, *this, cpWindow, fUpper.get(), 2, 0,
                                                          CPViewToolbarView::kHeight, -1, kHeaderHeight,
                                                          kFollowsWidth | kCPBottomFlexible);
    fScroll = std::make_unique<QLMCompteTresorScrollView>(compte, *this, cpWindow, fUpper.get(), 3, 0,
                                                          CPViewToolbarView::kHeight + kHeaderHeight, -1, -1,
                                                          kFollowsBoth);
    // The curve first: the scroller scrolls its first pane and keeps the rule beside it.
    fCurve = std::make_unique<QLMCompteTresorView>(compte, *this, cpWindow, fScroll.get(), 4, kRuleWidth, 0, -1, -1,
                                                   kFollowsBoth);
    fRule = std::make_unique<QLMCompteTresorRuleView>(compte, *this, cpWindow, fScroll.get(), 5, 0, 0, kRuleWidth,
                                                      -1, kCPHeightFollows);
    SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kLowerPane, 0, 0, -1, -1, kFollowsBoth));
    splitView.SetDividerPosition(1, splitView.GetHeight() / 3);
    BuildToolbar(*fToolbar);
    OpenTresor(cpWindow);
    fBuilt = true;
    FillLowerPane();
}

QLMMainWindowCompteTresoDisplay::~QLMMainWindowCompteTresoDisplay()
{
    LeaveMainWindow();
    DeleteSimulations();
    QLMDeletePane(fRule);
    QLMDeletePane(fCurve);
    QLMDeletePane(fScroll);
    QLMDeletePane(fHeader);
    fPeriod = nullptr;
    fHorizontalZoom = fVerticalZoom = nullptr;
    fAction = nullptr;
    fPeriodText = nullptr;
    fCurrency = nullptr;
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowCompteTresoDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteTresoDisplay>(makers, "QLMMainWindowCompteTresoDisplay");
}

const char* QLMMainWindowCompteTresoDisplay::HelpText()
{
    return "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.";
}

void QLMMainWindowCompteTresoDisplay::InstallMenus()
{
    // The bar is emptied of every display menu first, the detail's with them.
    InstallDisplayMenus(kTresorEditMenu, kTresorMenu);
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
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.currencies = dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("tresor")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::period: fPeriod = &maker.AddPeriod(item, GetPeriod().GetMonthCount(), true); break;
        case QLMCompteToolbarKind::segments:
            (fHorizontalZoom ? fVerticalZoom : fHorizontalZoom) = &maker.AddSegments(item);
            break;
        case QLMCompteToolbarKind::pullDown: fAction = &maker.AddPullDown(item); break;
        case QLMCompteToolbarKind::periodText: fPeriodText = &maker.AddPeriodText(item, GetPeriod()); break;
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        default: break;
        }
    }
}

CPMenuButton* QLMMainWindowCompteTresoDisplay::GetCurrencyPopup() { return fCurrency; }

CPMenuButton* QLMMainWindowCompteTresoDisplay::GetAdjustPopup() { return fAction; }

void QLMMainWindowCompteTresoDisplay::UpdatePeriodText()
{
    if (fPeriodText)
        fPeriodText->UpdateText();
}

void QLMMainWindowCompteTresoDisplay::UpdateLayout()
{
    QLMCompteTresor::UpdateLayout();
    UpdatePeriodText();
}

void QLMMainWindowCompteTresoDisplay::BroadcastSelection()
{
    QLMCompteTresor::BroadcastSelection();
    if (fBuilt)
        FillLowerPane();
}

void QLMMainWindowCompteTresoDisplay::ShowSimulations(bool on)
{
    QLMCompteTresor::ShowSimulations(on);
    if (!fBuilt)
        return;
    if (on && !IsLowerPaneVisible())
        SetLowerPaneVisible(true);
    FillLowerPane();
}

void QLMMainWindowCompteTresoDisplay::AdjustDatesPointage()
{
    QLMCompteTresor::AdjustDatesPointage();
    // The list's prompt has its answer.
    if (GetMainWindow().GetMessageKind() == 1)
        GetMainWindow().HideMessage();
}

QLMMainWindowMessageSubDisplay* QLMMainWindowCompteTresoDisplay::GetHelpSubDisplay() const
{
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(GetSubDisplay());
}

QLMMainWindowDetailSubDisplay* QLMMainWindowCompteTresoDisplay::GetDetailSubDisplay() const
{
    return dynamic_cast<QLMMainWindowDetailSubDisplay*>(GetSubDisplay());
}

void QLMMainWindowCompteTresoDisplay::OpenDetailOf(int16_t states, CPDate first, CPDate last)
{
    const bool visible = IsLowerPaneVisible();
    // A drag ends on the dates it already shows: the list is not loaded again.
    if (GetDetailSubDisplay() && states == fDetailStates && first == fDetailFirst && last == fDetailLast &&
        (GetSubDisplayMenu() || !visible))
        return;
    QLMCellDetailRequest request;
    request.filter = QLMNewTresorDetailFilter(GetCompte(), states, first, last);
    request.reference = GetReferenceCurrency();
    request.display = GetDisplayCurrency();
    request.group = GetModuleGroup();
    if (!QLMOpenDetailInLowerPane(*this, request))
        return;
    fDetailStates = states;
    fDetailFirst = first;
    fDetailLast = last;
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowCompteTresoDisplay::CreateSubDisplay(int16_t kind,
                                                                                       CPContainerView& container)
{
    if (kind != kHelpSubDisplay)
        return nullptr;
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, HelpText());
}

void QLMMainWindowCompteTresoDisplay::DeleteSimulations()
{
    QLMDeletePane(fSimulationsStrip);
    QLMDeletePane(fSimulationsCorner);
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
            fSimulationsStrip = std::make_unique<QLMCompteTresorSimuBottomView>(
                GetCompte(), false, cpWindow, &GetMainWindow().GetBottomView(), 1, 0, 0, -1, -1, kFollowsBoth);
        }
        return;
    }
    DeleteSimulations();
    if (IsLowerPaneVisible() && IsSelectionChosen()) {
        OpenDetail(false);
        return;
    }
    if (!GetHelpSubDisplay())
        OpenSubDisplay(kHelpSubDisplay, IsShown() && IsLowerPaneVisible());
}

void QLMMainWindowCompteTresoDisplay::ApplyLowerPaneRecord()
{
    CPResourceSet* set = GetCompte().GetSetOfType(CPFourCC("MODD"));
    QLMModuleDisplayPrefs record;
    if (!set || !set->TryReadResource(kLowerPaneRecord, &record, int32_t(sizeof(record))))
        return;
    if (QLMMainWindowSplitView* split = GetSplitView())
        split->SetDividerPosition(1, std::max(kLeastDivider, record.Get(QLMModuleDisplayPrefs::displayID)));
    if (AreSimulationsShown())
        ShowSimulations(true);
    else if (record.Get(QLMModuleDisplayPrefs::visible) == 0 && IsLowerPaneVisible())
        SetLowerPaneVisible(false);
}

void QLMMainWindowCompteTresoDisplay::Refresh()
{
    ApplyLowerPaneRecord();
    UpdatePeriodText();
}

void QLMMainWindowCompteTresoDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    ApplyLowerPaneRecord();
    // The curve's scroll position: horizontal in the high half, vertical in the low.
    if (const uint32_t position = uint32_t(state.main.firstVisibleLine))
        fCurve->ScrollTo(int16_t(position >> 16), int16_t(position & 0xFFFF), false);
    // The dates the user had chosen, their operations again.
    if (state.value2) {
        SetSelectionDates(CPDate(state.value2 >> 32), CPDate(state.value2 & 0xFFFFFFFF));
        SetSelectionChosen(true);
        BroadcastSelection();
    }
    UpdatePeriodText();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteTresoDisplay::NewDisplayState()
{
    QLMStoreLowerPaneRecord(*this, GetCompte().GetSetOfType(CPFourCC("MODD")), kLowerPaneRecord);
    auto state = std::make_unique<QLMDisplayState>();
    int16_t h = 0;
    int16_t v = 0;
    fCurve->GetScrollOrigin(h, v);
    state->main.firstVisibleLine = int32_t((uint32_t(uint16_t(h)) << 16) | uint16_t(v));
    CPDate first = 0;
    CPDate last = 0;
    GetSelectionDates(first, last);
    if (IsSelectionChosen())
        state->value2 = int64_t((uint64_t(uint32_t(first)) << 32) | uint32_t(last));
    return state;
}

bool QLMMainWindowCompteTresoDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return QLMMainWindowCompteDisplay_T<QLMCompteTresor>::GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteTresoDisplay::DoCommand(CPCommandID command) { return ExecuteCommand(command); }

bool QLMMainWindowCompteTresoDisplay::HandleKey(const CPKeyEvent& event)
{
    return QLMCompteTresor::HandleKey(event.charCode, event.modifiers);
}
