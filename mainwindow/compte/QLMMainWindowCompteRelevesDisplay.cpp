/*
 * Shows an account's bank statements in a table and keeps a lower pane in step with the table's
 * selection. A selection change leads to FillLowerPane, which picks a kind of pane;
 * CreateSubDisplay then either returns a sub-display or has the table open one through
 * OpenDetailSubDisplay or OpenGraphSubDisplay. fPlaced carries the outcome of that second path
 * back to CreateSubDisplay. fBuilt holds the whole mechanism still while the panes are being made
 * or taken down. Divider and visibility are kept in the account, the table's state in the display
 * state.
 */
#include "mainwindow/compte/QLMMainWindowCompteRelevesDisplay.h"

#include "account/QLMCompte.h"
#include "app/QLMContainer.h"
#include "app/QLMDisplayState.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/compte/QLMPortefeuilleSelection.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowMessageWithButtonSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "statements/releves/QLMCompteRelevesTable.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/tables/CPTableView.h"

#include <filesystem>

// What the table view asks of the module whose table it shows.
class QLMRelevesTableModule : public QLMTableModule {
public:
    // Only a reference to the module is kept; the display owns this object and is the module
    // itself, so the reference lasts as long as it is needed.
    explicit QLMRelevesTableModule(QLMCompteReleves& module) : fModule(module) {}
    CPWindowOwner* GetWindowOwner() override { return &fModule; }
    // Both currency questions are answered with 0, whatever the strip's currency button shows.
    int16_t GetReferenceCurrency() const override { return 0; }
    int16_t GetCurrency() const override { return 0; }

private:
    QLMCompteReleves& fModule;
};

namespace {
constexpr uint64_t kRelevesFollowsWidth = kCPWidthFollows;
constexpr uint64_t kRelevesFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kRelevesTopOverBottom = 1;
enum : int32_t { kRelevesUpperPane = 2, kRelevesTablePane = 1, kRelevesToolbarPane = 21, kRelevesLowerPane = 4 };
// Passed as the smallest divider position when the account's record is applied to the lower pane.
constexpr int32_t kRelevesLeastDivider = 50;
constexpr int16_t kRelevesModesDisplay = 2905;
constexpr CPCommandID kRelevesAttachPDFCommand = 3804;
} // namespace

// Builds from the outside in, because each pane takes its parent at construction: the split view,
// the upper pane with strip and table, then the lower pane.
QLMMainWindowCompteRelevesDisplay::QLMMainWindowCompteRelevesDisplay(QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMCompteReleves(compte, true),
      QLMMainWindowCompteDisplay_T<QLMCompteReleves>(this, window, itemId, displayId, container, face, compte),
      QLMMainWindowCellViewer(this),
      fTableModule(std::make_unique<QLMRelevesTableModule>(*this))
{
    CPWindow* cpWindow = window.GetWindow();
    auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &container, 1, 0, 0, -1, -1,
                                                          kRelevesFollowsBoth, kRelevesTopOverBottom);
    QLMMainWindowSplitView& splitView = *split;
    SetSplitView(std::move(split));
    fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, kRelevesUpperPane, 0, 0, -1, -1,
                                               kRelevesFollowsWidth);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), kRelevesToolbarPane, 0, 0, -1,
                                                   CPViewToolbarView::kHeight, kRelevesFollowsWidth, false);
    // Each of these casts gives null when the account has no set of that type or the set is of
    // another class, and the table view is handed the pointer as it is.
    auto* layouts = dynamic_cast<QLMTablePrefsSet*>(compte.GetSetOfType(CPFourCC("CALC")));
    auto* positions = dynamic_cast<QLMWindowPosSet*>(compte.GetSetOfType(CPFourCC("WPOS")));
    auto* pageSetups = dynamic_cast<QLMPageSetupSet*>(compte.GetSetOfType(CPFourCC("FMTX")));
    fTableView = std::make_unique<QLMMainWindowTableView>(
        this, *fTableModule, dynamic_cast<QLMContainer*>(&window.GetApplication()), layouts, kModuleId, positions,
        pageSetups, &GetTable(), &GetTopLeft(), &GetColumnHeader(), &GetRowHeader(), cpWindow, fUpper.get(),
        kRelevesTablePane, 0, CPViewToolbarView::kHeight, -1, -1, kRelevesFollowsBoth);
    SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, kRelevesLowerPane, 0, 0, -1, -1,
                                                   kRelevesFollowsBoth));
    // The upper pane gets two thirds.
    splitView.SetDividerPosition(1, splitView.GetHeight() * 2 / 3);
    // The divider set just before uses whole numbers: a split view 500 high gives 1000 / 3, so
    // 333.
    fTableView->CreateViews(cpWindow, fUpper.get());
    // BuildToolbar hands the table view's address to the buttons, so fTableView has to exist by
    // now.
    BuildToolbar(*fToolbar);
    OpenModule(cpWindow);
    // Listening starts after OpenModule, so table messages sent during the opening do not arrive
    // through this listener.
    fTableView->AddListener(this);
    // FillLowerPane returns at once until this is set, so the flag has to precede the first
    // filling below.
    fBuilt = true;
    FillLowerPane();
}

QLMMainWindowCompteRelevesDisplay::~QLMMainWindowCompteRelevesDisplay()
{
    // Comes first, while the table and the panes still exist.
    LeaveMainWindow();
    // From here a late selection change can no longer make a new sub-display.
    fBuilt = false;
    if (fTableView)
        fTableView->RemoveListener(this);
    // The table view goes before the upper pane that contains it, and before the members are
    // destroyed, among them fTableModule, to which it was given a reference.
    QLMDeletePane(fTableView);
    // Both point at buttons made for the strip, so they are cleared before the strip is deleted.
    fCurrency = nullptr;
    fPDF = nullptr;
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

void QLMMainWindowCompteRelevesDisplay::Register(QLMDisplayMakers& makers)
{
    QLMRegisterCompteDisplay<QLMMainWindowCompteRelevesDisplay>(makers, "QLMMainWindowCompteRelevesDisplay");
}

const char* QLMMainWindowCompteRelevesDisplay::HelpText()
{
    // Lines of this text are separated by a carriage return, not by a line feed.
    return "Cliquez sur une ligne pour afficher\rle détail du relevé et dans la colonne PDF\rpour afficher le "
           "relevé dématérialisé.";
}

const char* QLMMainWindowCompteRelevesDisplay::NoPDFText()
{
    return "Aucun relevé PDF n'est disponible pour ce relevé.";
}

void QLMMainWindowCompteRelevesDisplay::InstallMenus() { InstallDisplayMenus(kRelevesEditMenu, kRelevesMenu); }

void QLMMainWindowCompteRelevesDisplay::RemoveMenus()
{
    // The sub-display's own menu goes first, and its number is then set to 0 so that a second call
    // does not remove it again.
    if (const int32_t subMenu = GetSubDisplayMenu()) {
        CPMenuBar().RemoveMenu(subMenu);
        SetSubDisplayMenu(0);
    }
    RemoveDisplayMenus();
}

void QLMMainWindowCompteRelevesDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    peers.display = static_cast<QLMMainWindowDisplay*>(this);
    peers.tableView = fTableView.get();
    peers.currencies = dynamic_cast<QLMUserPreferences*>(GetCompte().GetGroup());
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    // The strip's content comes from the "releves" list; only the pull-down and the currency
    // button are remembered, for the hooks that return them. Kinds without a case are passed over,
    // and with two items of one kind the later one would be kept.
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("releves")) {
        switch (item.kind) {
        case QLMCompteToolbarKind::pullDown: fPDF = &maker.AddPullDown(item); break;
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        default: break;
        }
    }
}

CPMenuButton* QLMMainWindowCompteRelevesDisplay::GetCurrencyPopUp() { return fCurrency; }

CPMenuButton* QLMMainWindowCompteRelevesDisplay::GetPDFPopUp() { return fPDF; }

// Gives the 1-based number of the statement under the first selected item, and leaves out
// untouched when it returns false.
bool QLMMainWindowCompteRelevesDisplay::GetSelectedReleve(int32_t& out)
{
    int16_t row = 0, column = 0;
    uint8_t kind = 0;
    if (!fTableView || !QLMPortefeuilleSelection::GetFirst(fTableView.get(), row, column, kind))
        return false;
    // Whole columns name no statement.
    const bool swapped = fTableView->GetOrientation() != 0;
    // In a swapped table a whole line plays the part of a column, so the refused kind changes with
    // the orientation. The upper bound also rejects rows after the statements: with 12 of them,
    // row 13 names none.
    if (kind == (swapped ? kCPTableSelectLines : kCPTableSelectColumns) || row < 1 || row > CountReleves())
        return false;
    out = row;
    return true;
}

void QLMMainWindowCompteRelevesDisplay::ShowModesSettings() { ShowCompteDisplay(kRelevesModesDisplay, false); }

void QLMMainWindowCompteRelevesDisplay::FillLowerPane()
{
    if (!fBuilt)
        return;
    // The kind depends on the selection and on whether the lower pane is visible, which is why
    // expanding and collapsing the pane also lead here.
    const int16_t kind = QLMTablePaneKindOf(fTableView->GetSelection(), IsLowerPaneVisible());
    // The second argument is false in one case only: the hint is wanted and the display is not
    // shown yet.
    OpenSubDisplay(kind, kind != kQLMTableHintPane || IsShown());
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowCompteRelevesDisplay::NewHelp(CPContainerView& container)
{
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, HelpText());
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowCompteRelevesDisplay::NewPDFOrMessage(int16_t line,
                                                                                       CPContainerView& container)
{
    QLMReleveItem releve;
    // A line that has no statement behind it falls back on the help text.
    if (!GetReleve(line, releve))
        return NewHelp(container);
    CPFileSpec file;
    std::error_code error;
    // A file named in the record may be gone from the disk, so its presence is tested too. The
    // overload taking an error code reports a failure as false instead of throwing.
    if (GetPDFFile(releve, file) && std::filesystem::is_regular_file(CPFileSpecToUTF8Path(file), error))
        return std::make_unique<QLMMainWindowWebDisplay>(GetMainWindow(), GetItemId(), 0, container,
                                                         GetMainWindow().GetApplication(),
                                                         "file://" + CPFileSpecToUTF8Path(file), false);
    // The button sends its command to the statements module, which this display is by inheritance.
    return std::make_unique<QLMMainWindowMessageWithButtonSubDisplay>(
        GetMainWindow(), GetItemId(), 0, container, NoPDFText(), "Charger un relevé PDF…",
        static_cast<QLMCompteReleves*>(this), kRelevesAttachPDFCommand);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowCompteRelevesDisplay::CreateSubDisplay(int16_t kind,
                                                                                         CPContainerView& container)
{
    int16_t row = 0, column = 0;
    uint8_t selected = 0;
    const bool any = QLMPortefeuilleSelection::GetFirst(fTableView.get(), row, column, selected);
    const CPTableSelection* selection = fTableView->GetSelection();
    // Cleared before the table is asked for anything, so that the test after the switch sees only
    // what this call placed.
    fPlaced = false;
    switch (kind) {
    case kQLMTableRowPane:
        // A line's detail is that of its total.
        if (any && row >= 1)
            fTableView->CellOpened(GetTable().GetCellViewer(row, kLineDetailColumn, 1, false), false);
        break;
    case kQLMTableColumnPane: fTableView->DoCommand(kCPTableCommandOpenColumnQuiet); break;
    case kQLMTableCellPane:
        if (any && selection && selection->CountItems() == 1) {
            if (column == 1 || column == 2)
                return NewHelp(container);
            if (column == kPDFColumn)
                return NewPDFOrMessage(row, container);
        }
        fTableView->DoCommand(kCPTableCommandOpenCellQuiet);
        break;
    default: break;
    }
    // What the table made is already the pending sub-display.
    if (fPlaced)
        return nullptr;
    // Reached when nothing was selected or the table placed nothing, so the lower pane is never
    // left without content.
    return NewHelp(container);
}

void QLMMainWindowCompteRelevesDisplay::OpenDetailSubDisplay(const QLMCellDetailRequest& request)
{
    // The call stands on the left of the "or" so that it is always made; with fPlaced first, an
    // earlier success would skip it. The flag stays set once a detail has been placed.
    fPlaced = QLMOpenDetailInLowerPane(*this, request) != nullptr || fPlaced;
}

void QLMMainWindowCompteRelevesDisplay::OpenGraphSubDisplay(const QLMCellGraphRequest& request)
{
    fPlaced = QLMOpenGraphInLowerPane(*this, request) != nullptr || fPlaced;
}

void QLMMainWindowCompteRelevesDisplay::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                        void* data)
{
    // Table view messages from this display's own table stop here, even those other than a
    // selection change; the rest belong to the module.
    if (broadcaster == fTableView.get() && code == kCPTableViewMessage) {
        if (subCode == kCPTableViewSelectionChanged)
            SelectionChanged();
        return;
    }
    QLMCompteReleves::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMMainWindowCompteRelevesDisplay::ApplyLowerPaneRecord()
{
    QLMApplyLowerPaneRecord(*this, GetCompte().GetSetOfType(CPFourCC("MODD")), kLowerPaneRecord,
                            kRelevesLeastDivider);
}

void QLMMainWindowCompteRelevesDisplay::Refresh()
{
    ApplyLowerPaneRecord();
    FillLowerPane();
}

// The lower pane's record is applied and the table's state restored before the filling, which
// reads both the visibility and the selection.
void QLMMainWindowCompteRelevesDisplay::ApplyDisplayState(const QLMDisplayState& state)
{
    ApplyLowerPaneRecord();
    QLMRestoreTableState(*fTableView, state);
    FillLowerPane();
}

std::unique_ptr<QLMDisplayState> QLMMainWindowCompteRelevesDisplay::NewDisplayState()
{
    // Visibility and divider go to the account rather than into the returned state, so they are
    // shared by all history entries of this display.
    QLMStoreLowerPaneRecord(*this, GetCompte().GetSetOfType(CPFourCC("MODD")), kLowerPaneRecord);
    auto state = std::make_unique<QLMDisplayState>();
    QLMSaveTableState(*fTableView, *state);
    return state;
}

bool QLMMainWindowCompteRelevesDisplay::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The display and its module answer first; the table view is asked only about commands they
    // leave. ExecuteCommand keeps the same order, so that a command runs where its status was
    // given.
    if (QLMMainWindowCompteDisplay_T<QLMCompteReleves>::GetCommandStatus(command, enabled, marked))
        return true;
    return fTableView && fTableView->GetCommandStatus(command, enabled, marked);
}

bool QLMMainWindowCompteRelevesDisplay::ExecuteCommand(CPCommandID command)
{
    if (QLMMainWindowCompteDisplay_T<QLMCompteReleves>::ExecuteCommand(command))
        return true;
    return fTableView && fTableView->DoCommand(command);
}
