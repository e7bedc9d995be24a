#include "mainwindow/compte/QLMMainWindowComptePortefeuilleDisplay.h"

#include "account/QLMCompte.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMPortefeuilleSelection.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPGraphTableView.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"

#include <algorithm>

// The portfolio table: opening a line or a column (901 to 903) edits the
// security instead of charting it; the quiet openings (906, 907) are the
// lower pane's, which the display answers itself.
class QLMPortefeuilleTableView : public CPGraphTableView {
public:
    QLMPortefeuilleTableView(QLMMainWindowComptePortefeuilleDisplay& display, CPWindow* window,
                             CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                             int16_t height, uint64_t autoresize)
        : CPGraphTableView(&display, &display.GetTable(), &display.GetTopLeft(), &display.GetColumns(),
                           &display.GetRows(), window, container, id, left, top, width, height, autoresize),
          fDisplay(display)
    {
    }
    void OpenHeaderItem(int16_t, int16_t, bool flag) override
    {
        if (flag)
            fDisplay.OpenGraphWindow();
    }

private:
    QLMMainWindowComptePortefeuilleDisplay& fDisplay;
};

namespace {
constexpr uint64_t kFollowsWidth = kCPWidthFollows;
constexpr uint64_t kFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kTopOverBottom = 1;
enum : int32_t { kUpperPane = 2, kTablePane = 1, kToolbarPane = 21, kLowerPane = 4 };
constexpr CPCommandID kTitresListCommand = 3202;
} // namespace

QLMMainWindowComptePortefeuilleDisplay::QLMMainWindowComptePortefeuilleDisplay(QLMMainWindow& window,
                                                                               int16_t itemId, int16_t displayId,
                                                                               CPPane& container,
                                                                               QLMMainWindowCompte& face,
                                                                               QLMCompte& compte)
    : QLMCompteTitres(compte, true),
      QLMMainWindowCompteDisplay_T<QLMCompteTitres>(this, window, itemId, displayId, container, face, compte)
{
    CPWindow* cpWindow = window.GetWindow();
    auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, 1, 0, 0, -1, -1, kFollowsBoth,
                                                          kTopOverBottom);
    QLMMainWindowSplitView& splitView = *split;
    SetSplitView(std::move(split));
    fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kUpperPane, 0, 0, -1, -1, kFollowsWidth);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kToolbarPane, 0, 0, -1,
                                                   CPViewToolbarView::kHeight, kFollowsWidth, false);
    fTableView = std::make_unique<QLMPortefeuilleTableView>(*this, cpWindow, fUpper.get(), kTablePane, 0,
                                                            CPViewToolbarView::kHeight, -1, -1, kFollowsBoth);
    fTableView->CreateViews(cpWindow, fTableView.get());
    fTableView->AddListener(this);
    SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kLowerPane, 0, 0, -1, -1, kFollowsBoth));
    splitView.SetDividerPosition(1, splitView.GetHeight() / 2);
    BuildToolbar(*fToolbar);
    OpenTitresWindow(cpWindow);
    SetTableView(fTableView.get());
    fBuilt = true;
    TableSelectionChanged();
}

QLMMainWindowComptePortefeuilleDisplay::~QLMMainWindowComptePortefeuilleDisplay()
{
    LeaveMainWindow();
    SetTableView(nullptr);
    if (fTableView)
        fTableView->RemoveListener(this);
    QLMDeletePane(fTableView);
    fStrip.Forget();
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowComptePortefeuilleDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowComptePortefeuilleDisplay>(makers,
                                                                     "QLMMainWindowComptePortefeuilleDisplay");
}

const char* QLMMainWindowComptePortefeuilleDisplay::HelpText()
{
    return "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.";
}

void QLMMainWindowComptePortefeuilleDisplay::InstallMenus()
{
    InstallDisplayMenus(kPortefeuilleEditMenu, kPortefeuilleMenu);
}

void QLMMainWindowComptePortefeuilleDisplay::RemoveMenus() { RemoveDisplayMenus(); }

void QLMMainWindowComptePortefeuilleDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.module = static_cast<QLMCompteTitres*>(this);
    // The quotes button follows the module's state.
    peers.broadcaster = static_cast<QLMCompteTitres*>(this);
    // The layout button goes to the table view.
    peers.tableView = fTableView.get();
    peers.currencies = dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
    fStrip.Build(QLMCompteToolbarMaker(peers, GetMainWindow().GetWindow(), strip), GetPeriod());
}

CPMenuButton* QLMMainWindowComptePortefeuilleDisplay::GetPopUpCurrency() { return fStrip.currency; }

CPGraphTableView& QLMMainWindowComptePortefeuilleDisplay::GetTableView() const { return *fTableView; }

void QLMMainWindowComptePortefeuilleDisplay::UpdatePeriodText() { fStrip.UpdatePeriod(GetPeriod()); }

ResID QLMMainWindowComptePortefeuilleDisplay::GetSelectedTitre() const
{
    const int16_t row = QLMPortefeuilleSelection::GetSecurityRow(fTableView.get());
    if (row == 0)
        return 0;
    QLMCompteTitresRows& rows = const_cast<QLMMainWindowComptePortefeuilleDisplay*>(this)->GetRows();
    if (row < 1 || row > rows.CountItems())
        return 0;
    return rows.GetItemId(row);
}

int16_t QLMMainWindowComptePortefeuilleDisplay::GetSelectedRow() const
{
    if (!GetSelectedTitre())
        return 0;
    return QLMPortefeuilleSelection::GetSecurityRow(fTableView.get());
}

void QLMMainWindowComptePortefeuilleDisplay::TableSelectionChanged()
{
    if (!fBuilt)
        return;
    const int16_t kind = QLMPortefeuilleSelection::GetLowerPaneKind(fTableView.get(), IsLowerPaneVisible());
    OpenSubDisplay(kind, kind != kHelpKind || IsShown());
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowComptePortefeuilleDisplay::NewHelp(CPContainerView& container)
{
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, HelpText());
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowComptePortefeuilleDisplay::NewQuoteOrHelp(
    CPContainerView& container)
{
    const ResID titre = GetSelectedTitre();
    if (!titre)
        return NewHelp(container);
    auto page = std::make_unique<QLMMainWindowWebDisplay>(GetMainWindow(), GetItemId(), 0, container,
                                                          GetMainWindow().GetApplication(), std::string(), true);
    Str255 error{};
    GetCompte().UpdateTitreQuote(titre, &page->GetWebView(), error);
    return page;
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowComptePortefeuilleDisplay::CreateSubDisplay(
    int16_t kind, CPContainerView& container)
{
    if (kind == kRowKind || kind == kColumnKind)
        return NewQuoteOrHelp(container);
    if (kind != kCellKind)
        return NewHelp(container);
    int16_t column = 0;
    switch (QLMPortefeuilleSelection::GetCellPane(fTableView.get(), column)) {
    case QLMPortefeuilleSelection::CellPane::kHelp: return NewHelp(container);
    case QLMPortefeuilleSelection::CellPane::kQuote: return NewQuoteOrHelp(container);
    case QLMPortefeuilleSelection::CellPane::kOperations: break;
    }
    // The operations open in a detail window until the lower pane can hold a detail list.
    fTableView->DoCommand(kCPTableCommandOpenCellQuiet);
    return NewHelp(container);
}

QLMMainWindowMessageSubDisplay* QLMMainWindowComptePortefeuilleDisplay::GetHelpSubDisplay() const
{
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(GetSubDisplay());
}

QLMMainWindowWebDisplay* QLMMainWindowComptePortefeuilleDisplay::GetQuoteSubDisplay() const
{
    return dynamic_cast<QLMMainWindowWebDisplay*>(GetSubDisplay());
}

void QLMMainWindowComptePortefeuilleDisplay::OpenGraphWindow()
{
    if (GetSelectedTitre())
        EditSelectedTitre();
}

void QLMMainWindowComptePortefeuilleDisplay::ShowTitresList() { ShowCompteDisplay(kTitresListDisplay, false); }

void QLMMainWindowComptePortefeuilleDisplay::ListenToMessage(CPBroadcaster* broadcaster, OSType code,
                                                             int32_t subCode, void* data)
{
    if (broadcaster == fTableView.get() && code == kCPTableViewMessage) {
        if (subCode == kCPTableViewSelectionChanged)
            TableSelectionChanged();
        return;
    }
    QLMCompteTitres::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMMainWindowComptePortefeuilleDisplay::ApplyLowerPaneRecord()
{
    CPResourceSet* set = GetCompte().GetSetOfType(CPFourCC("MODD"));
    QLMModuleDisplayPrefs record;
    if (!set || !set->TryReadResource(kLowerPaneRecord, &record, int32_t(sizeof(record))))
        return;
    if (QLMMainWindowSplitView* split = GetSplitView(); split && record.Get(QLMModuleDisplayPrefs::displayID) > 0)
        split->SetDividerPosition(1, record.Get(QLMModuleDisplayPrefs::displayID));
    SetLowerPaneVisible(record.Get(QLMModuleDisplayPrefs::visible) != 0);
}

void QLMMainWindowComptePortefeuilleDisplay::Refresh()
{
    ApplyLowerPaneRecord();
    UpdatePeriodText();
}

void QLMMainWindowComptePortefeuilleDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    ApplyLowerPaneRecord();
    fTableView->SetScrollPosition(state.main.firstVisibleLine);
    QLMPortefeuilleSelection::ApplyCellState(fTableView.get(), state.value2);
    UpdatePeriodText();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowComptePortefeuilleDisplay::NewDisplayState()
{
    QLMStoreLowerPaneRecord(*this, GetCompte().GetSetOfType(CPFourCC("MODD")), kLowerPaneRecord);
    auto state = std::make_unique<QLMDisplayState>();
    state->main.firstVisibleLine = fTableView->GetScrollPosition();
    state->value2 = QLMPortefeuilleSelection::GetCellState(fTableView.get());
    return state;
}

bool QLMMainWindowComptePortefeuilleDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command == kTitresListCommand) {
        enabled = true;
        marked = false;
        return true;
    }
    if (QLMMainWindowCompteDisplay_T<QLMCompteTitres>::GetCommandStatus(command, enabled, marked))
        return true;
    return fTableView && fTableView->GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowComptePortefeuilleDisplay::ExecuteCommand(CPCommandID command)
{
    if (command == kTitresListCommand) {
        ShowTitresList();
        return true;
    }
    if (QLMMainWindowCompteDisplay_T<QLMCompteTitres>::ExecuteCommand(command))
        return true;
    return fTableView && fTableView->DoCommand(command);
}

bool QLMMainWindowComptePortefeuilleDisplay::DoCommand(CPCommandID command) { return ExecuteCommand(command); }
