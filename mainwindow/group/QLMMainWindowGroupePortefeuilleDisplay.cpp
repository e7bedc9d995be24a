#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"

#include "account/QLMCompte.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "group/QLMUserPreferences.h"
#include "account/titres/QLMTitreRow.h"
#include "analyses/QLMDetailFilter.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMModuleDetailWindows.h"
#include "mainwindow/compte/QLMPortefeuilleSelection.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowCellViewer.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphTableView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"

#include <algorithm>

namespace {
constexpr uint64_t kTitresFollowsWidth = kCPWidthFollows;
constexpr uint64_t kTitresFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kTitresTopOverBottom = 1;
enum : int32_t { kTitresSplitPane = 1, kTitresUpperPane = 2, kTitresTablePane = 1, kTitresToolbarPane = 21,
                 kTitresLowerPane = 4 };
constexpr int16_t kTitresToolbarHeight = 34;
} // namespace

QLMMainWindowGroupePortefeuilleDisplay::QLMMainWindowGroupePortefeuilleDisplay(QLMMainWindow& window,
                                                                               int16_t itemId, int16_t displayId,
                                                                               CPPane& container,
                                                                               QLMMainWindowGroup& face,
                                                                               QLMUserPreferences& group)
    : QLMUserTitres(group, true),
      QLMMainWindowGroupeDisplay_T<QLMUserTitres>(this, window, itemId, displayId, container, face, group, this)
{
    CPWindow* cpWindow = window.GetWindow();
    try {
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, kTitresSplitPane, 0, 0,
                                                              -1, -1, kTitresFollowsBoth, kTitresTopOverBottom);
        QLMMainWindowSplitView& splitView = *split;
        SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kTitresUpperPane, 0, 0, -1, -1,
                                                   kTitresFollowsBoth);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kTitresToolbarPane, 0, 0, -1,
                                                       kTitresToolbarHeight, kTitresFollowsWidth, false);
        fTableView = std::make_unique<CPGraphTableView>(
            static_cast<QLMUserTitres*>(this), &GetTable(), &GetTopLeft(), &GetColumns(), &GetRows(), cpWindow,
            fUpper.get(), kTitresTablePane, 0, kTitresToolbarHeight, -1, -1, kTitresFollowsBoth);
        fTableView->CreateViews(cpWindow, fTableView.get());
        fTableView->AddListener(this);
        SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kTitresLowerPane, 0, 0, -1, -1,
                                                       kTitresFollowsBoth));
        splitView.SetDividerPosition(1, int16_t(splitView.GetHeight() / 3));
        BuildToolbar(*fToolbar);
        OpenTitresWindow(cpWindow);
        SetTableView(fTableView.get());
        fBuilt = true;
        TableSelectionChanged();
    } catch (...) {
        DeletePanes();
        throw;
    }
}

QLMMainWindowGroupePortefeuilleDisplay::~QLMMainWindowGroupePortefeuilleDisplay()
{
    LeaveMainWindow();
    DeletePanes();
}

void QLMMainWindowGroupePortefeuilleDisplay::DeletePanes()
{
    SetTableView(nullptr);
    if (fTableView)
        fTableView->RemoveListener(this);
    QLMDeletePane(fTableView);
    fStrip.Forget();
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowGroupePortefeuilleDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupePortefeuilleDisplay>(makers,
                                                                     "QLMMainWindowGroupePortefeuilleDisplay");
}

const char* QLMMainWindowGroupePortefeuilleDisplay::HelpText()
{
    return "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.";
}

void QLMMainWindowGroupePortefeuilleDisplay::InstallMenus()
{
    RemoveMenus();
    fMenuRef = InstallOwnMenus(kPortefeuilleEditMenu, kPortefeuilleMenu);
    if (GetDetailSubDisplay())
        QLMInsertSubDisplayMenu(*this, kDetailMenu);
}

void QLMMainWindowGroupePortefeuilleDisplay::UpdateDetailMenu()
{
    if (GetDetailSubDisplay()) {
        if (IsShown())
            QLMInsertSubDisplayMenu(*this, kDetailMenu);
    } else if (const int32_t menu = GetSubDisplayMenu()) {
        CPMenuBar bar;
        bar.RemoveMenu(menu);
        SetSubDisplayMenu(0);
    }
}

void QLMMainWindowGroupePortefeuilleDisplay::RemoveMenus() { RemoveOwnMenus(fMenuRef); }

void QLMMainWindowGroupePortefeuilleDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMUserTitres*>(this);
    peers.broadcaster = static_cast<QLMUserTitres*>(this);
    peers.tableView = fTableView.get();
    peers.currencies = &QLMUserTitres::GetGroup();
    // The account portfolio's strip.
    fStrip.Build(QLMCompteToolbarMaker(peers, GetMainWindow().GetWindow(), strip), GetPeriod());
    UpdatePeriodText();
}

CPMenuButton* QLMMainWindowGroupePortefeuilleDisplay::GetCurrencyMenu() { return fStrip.currency; }

CPGraphTableView& QLMMainWindowGroupePortefeuilleDisplay::GetTableView() const { return *fTableView; }

void QLMMainWindowGroupePortefeuilleDisplay::UpdatePeriodText() { fStrip.UpdatePeriod(GetPeriod()); }

int16_t QLMMainWindowGroupePortefeuilleDisplay::GetSelectedRow() const
{
    return QLMPortefeuilleSelection::GetSecurityRow(fTableView.get());
}

void QLMMainWindowGroupePortefeuilleDisplay::TableSelectionChanged()
{
    if (!fBuilt)
        return;
    const int16_t kind = QLMPortefeuilleSelection::GetLowerPaneKind(fTableView.get(), IsLowerPaneVisible());
    OpenSubDisplay(kind, kind != kHelpKind || IsShown());
    UpdateDetailMenu();
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupePortefeuilleDisplay::NewHelp(CPContainerView& container)
{
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, HelpText());
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupePortefeuilleDisplay::NewQuoteOrHelp(
    CPContainerView& container)
{
    QLMCompte* compte = nullptr;
    ResID id = 0;
    if (!GetSelectedTitre(compte, id))
        return NewHelp(container);
    auto page = std::make_unique<QLMMainWindowWebDisplay>(GetMainWindow(), GetItemId(), 0, container,
                                                          GetMainWindow().GetApplication(), std::string(), true);
    Str255 error{};
    compte->UpdateTitreQuote(id, &page->GetWebView(), error);
    return page;
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupePortefeuilleDisplay::CreateSubDisplay(
    int16_t kind, CPContainerView& container)
{
    if (kind == kRowKind || kind == kColumnKind)
        return NewQuoteOrHelp(container);
    if (kind != kCellKind)
        return NewHelp(container);
    // Several cells show the operations of the first.
    int16_t column = 0;
    switch (QLMPortefeuilleSelection::GetCellPane(fTableView.get(), column)) {
    case QLMPortefeuilleSelection::CellPane::kHelp: return NewHelp(container);
    case QLMPortefeuilleSelection::CellPane::kQuote: return NewQuoteOrHelp(container);
    case QLMPortefeuilleSelection::CellPane::kOperations: break;
    }
    return NewCellDetail(container, column);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupePortefeuilleDisplay::NewCellDetail(
    CPContainerView& container, int16_t column)
{
    int16_t kind = 0;
    QLMCompte* compte = nullptr;
    ResID titre = 0;
    if (!QLMTitreRow::DetailKindOfColumn(column, kind) || !GetSelectedTitre(compte, titre))
        return NewHelp(container);
    QLMDetailFilter* filter = QLMNewTitreDetailFilter(*compte, *this, titre, kind, GetPeriod());
    const DeviseCode shown = GetCurrency().IsNone() ? compte->GetDevise() : GetCurrency();
    return std::make_unique<QLMMainWindowDetailSubDisplay>(GetMainWindow(), GetItemId(), container, filter,
                                                           compte->GetDevise(), shown, kDetailTotalsBySign,
                                                           compte->GetGroup(), nullptr, true);
}

QLMMainWindowDetailSubDisplay* QLMMainWindowGroupePortefeuilleDisplay::GetDetailSubDisplay() const
{
    return dynamic_cast<QLMMainWindowDetailSubDisplay*>(GetSubDisplay());
}

QLMMainWindowMessageSubDisplay* QLMMainWindowGroupePortefeuilleDisplay::GetHelpSubDisplay() const
{
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(GetSubDisplay());
}

QLMMainWindowWebDisplay* QLMMainWindowGroupePortefeuilleDisplay::GetQuoteSubDisplay() const
{
    return dynamic_cast<QLMMainWindowWebDisplay*>(GetSubDisplay());
}

void QLMMainWindowGroupePortefeuilleDisplay::ListenToMessage(CPBroadcaster* broadcaster, OSType code,
                                                             int32_t subCode, void* data)
{
    if (broadcaster == fTableView.get() && code == kCPTableViewMessage) {
        if (subCode == kCPTableViewSelectionChanged)
            TableSelectionChanged();
        return;
    }
    QLMUserTitres::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMMainWindowGroupePortefeuilleDisplay::RestoreSplit()
{
    QLMApplyLowerPaneRecord(*this, QLMUserTitres::GetGroup().GetModuleDisplayPrefsSet(), kDisplayRecordId,
                            kLeastDivider, true);
}

void QLMMainWindowGroupePortefeuilleDisplay::Refresh()
{
    RestoreSplit();
    UpdatePeriodText();
}

void QLMMainWindowGroupePortefeuilleDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    RestoreSplit();
    fTableView->SetScrollPosition(state.main.firstVisibleLine);
    QLMPortefeuilleSelection::ApplyCellState(fTableView.get(), state.value2);
    UpdatePeriodText();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowGroupePortefeuilleDisplay::NewDisplayState()
{
    QLMStoreLowerPaneRecord(*this, QLMUserTitres::GetGroup().GetModuleDisplayPrefsSet(), kDisplayRecordId);
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fTableView->GetScrollPosition();
    state->value2 = QLMPortefeuilleSelection::GetCellState(fTableView.get());
    return state;
}

bool QLMMainWindowGroupePortefeuilleDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (QLMMainWindowGroupeDisplay_T<QLMUserTitres>::GetCommandStatus(command, enabled, marked))
        return true;
    return fTableView && fTableView->GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowGroupePortefeuilleDisplay::ExecuteCommand(CPCommandID command)
{
    if (QLMMainWindowGroupeDisplay_T<QLMUserTitres>::ExecuteCommand(command))
        return true;
    return fTableView && fTableView->DoCommand(command);
}
