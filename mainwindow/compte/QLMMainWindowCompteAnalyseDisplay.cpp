/*
 * Shows the balances, the allocations, the crossed balance and the filters of an account in the
 * main window, a table with its toolbar above a lower pane. The display template is both the
 * analysis module and the window's display; it owns a views object that builds the table and strip
 * and passes the module's changes on to them. A change of selection picks the kind of the lower
 * pane, CreateSubDisplay runs the table command of that kind, and what the table opens comes back
 * through CellOpened or ChartOpened. The views point into the module, so they are made after it
 * and deleted before it.
 */
#include "mainwindow/compte/QLMMainWindowCompteAnalyseDisplay.h"

#include "analyses/QLMDetailFilter.h"
#include "app/QLMContainer.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPButton.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>
#include <vector>

namespace {
constexpr uint64_t kAnalyseFollowsWidth = kCPWidthFollows;
constexpr uint64_t kAnalyseFollowsBoth = kCPWidthFollows | kCPHeightFollows;
constexpr uint8_t kAnalyseTopOverBottom = 1;
constexpr int16_t kAnalyseLowerPane = 4;
constexpr CPCommandID kAnalyseCrossAllocationsCommand = 4612;
constexpr int16_t kAnalyseCategoriesDisplay = 2902;
constexpr int16_t kAnalyseAllocationsDisplay = 2903;

constexpr int16_t kAnalyseMenuId = QLMMainWindowCompteAnalyseViews::kAnalyseMenu;
// The balances' table sits in pane 2, the others' in pane 1.
constexpr QLMAnalyseDisplayKind kBilanKind{QLMCompteBilan::kModuleId, 2, 2500, kAnalyseMenuId, 2501,
                                           kAnalyseCategoriesDisplay, 0};
// A balance restricted to receipts, expenses or savings differs from the full one only in the pane
// of its table, 1 instead of 2.
constexpr QLMAnalyseDisplayKind kRestrictedBilanKind{QLMCompteBilan::kModuleId, 1, 2500, kAnalyseMenuId, 2501,
                                                     kAnalyseCategoriesDisplay, 0};
constexpr QLMAnalyseDisplayKind kAffectationsKind{QLMCompteAffectations::kModuleId, 1, 2500, kAnalyseMenuId, 2501,
                                                  kAnalyseAllocationsDisplay, 0};
// The crossed balance names two settings displays, where the other kinds name one or none.
constexpr QLMAnalyseDisplayKind kCroiseKind{QLMCompteBilanCroise::kModuleId, 1, 3000, kAnalyseMenuId, 3001,
                                            kAnalyseCategoriesDisplay, kAnalyseAllocationsDisplay};
// The filters' own menu keeps its definition's id.
constexpr QLMAnalyseDisplayKind kFiltresKind{QLMCompteFiltres::kModuleId, 1, 2600, 2600, 2601, 0, 0};

// The balance's kind of each balance display: all, receipts, expenses, savings.
uint8_t AnalyseBilanKindOf(int16_t displayId)
{
    // The display id alone decides the kind: 2103 gives the expenses, and an id not listed gives
    // the full balance. The module's constructor and the choice of the table's pane both go
    // through here, so they cannot disagree.
    switch (displayId) {
    case 2102: return QLMCompteBilan::kIncome;
    case 2103: return QLMCompteBilan::kExpenses;
    case 2104: return QLMCompteBilan::kSavings;
    default: return QLMCompteBilan::kAll;
    }
}

// Declared without a body, so a content type without a specialization below fails to compile
// instead of getting some default kind.
template <class Content>
struct AnalyseMember;
template <>
struct AnalyseMember<QLMCompteBilan> {
    static QLMAnalyseDisplayKind Kind(int16_t displayId)
    {
        // The only content whose kind depends on the display id; the others ignore it.
        return AnalyseBilanKindOf(displayId) == QLMCompteBilan::kAll ? kBilanKind : kRestrictedBilanKind;
    }
};
template <>
struct AnalyseMember<QLMCompteAffectations> {
    static QLMAnalyseDisplayKind Kind(int16_t) { return kAffectationsKind; }
};
template <>
struct AnalyseMember<QLMCompteBilanCroise> {
    static QLMAnalyseDisplayKind Kind(int16_t) { return kCroiseKind; }
};
template <>
struct AnalyseMember<QLMCompteFiltres> {
    static QLMAnalyseDisplayKind Kind(int16_t) { return kFiltresKind; }
};

// The filters: the sheets pop-up and the filter buttons lead the strip.
class QLMMainWindowCompteFiltresViews : public QLMMainWindowCompteAnalyseViews {
public:
    QLMMainWindowCompteFiltresViews(QLMMainWindowCompteDisplay& display, QLMCompteFiltres& content)
        : QLMMainWindowCompteAnalyseViews(display, content, kFiltresKind)
    {
    }
    CPPopUpButton* GetSheetPopUp() const { return fSheets; }
    // Once the sheets fill their pop-up: the pop-up and the buttons at their shown widths,
    // then the period selector and its text on the same row when there is room for them
    // beside the currency, else on a second row of the strip, the table below it.
    void LayOutStrip();

protected:
    // Read by BuildToolbar, which runs from Open and not from the constructor, so this override is
    // the one reached.
    const char* ToolbarName() const override { return "filtres"; }
    void AddPopUp(const QLMCompteToolbarMaker& maker, const QLMCompteToolbarItem& item) override;

private:
    // Owned by the strip; null until Open has built the toolbar.
    CPPopUpButton* fSheets = nullptr;
};

// The views of a member: the shared ones unless its toolbar is its own.
template <class Content>
std::unique_ptr<QLMMainWindowCompteAnalyseViews> MakeAnalyseViews(QLMMainWindowCompteDisplay& display,
                                                                  Content& content, int16_t displayId)
{
    return std::make_unique<QLMMainWindowCompteAnalyseViews>(display, content, AnalyseMember<Content>::Kind(displayId));
}
// The filters need the derived views for their sheets pop-up. GetSheetPopUp of the display casts
// to that type without a check and relies on this specialization.
template <>
std::unique_ptr<QLMMainWindowCompteAnalyseViews> MakeAnalyseViews(QLMMainWindowCompteDisplay& display,
                                                                  QLMCompteFiltres& content, int16_t)
{
    return std::make_unique<QLMMainWindowCompteFiltresViews>(display, content);
}

// A control at its frame's size whatever its content would fit.
void AddAnalyseSized(CPViewToolbarView& strip, std::unique_ptr<CPControl> control, int16_t width, int16_t height)
{
    // The size is set after adding, because the strip fits a control to its content when it takes
    // it; the difference to the wanted size is then added back.
    CPControl& added = strip.AddControl(std::move(control), kCPToolbarItemLeft);
    added.SizeBy(int16_t(width - added.GetWidth()), int16_t(height - added.GetHeight()), false);
}

} // namespace

// ---- The table view

void QLMAnalyseTableView::OpenChart(void* owner, int16_t kind, CPGraphicType chartType, ConstStringPtr title,
                                    bool inWindow)
{
    QLMCellGraphRequest request;
    request.view = this;
    request.owner = owner;
    request.kind = kind;
    request.chartType = chartType;
    // A null title leaves the request's title as it was made.
    if (title)
        request.title = title;
    // The host takes charts meant for the lower pane and answers false for those meant for a
    // window, which the base class then opens.
    if (!fHost.ChartOpened(request, inWindow))
        QLMTableView::OpenChart(owner, kind, chartType, title, inWindow);
}

// ---- The shared views

QLMMainWindowCompteAnalyseViews::QLMMainWindowCompteAnalyseViews(QLMMainWindowCompteDisplay& display,
                                                                 QLMCompteAnalyse& content,
                                                                 const QLMAnalyseDisplayKind& kind)
    : fDisplay(display), fContent(content), fKind(kind)
{
    QLMCompte& compte = display.GetDisplayCompte();
    QLMMainWindow& window = display.GetMainWindow();
    CPWindow* cpWindow = window.GetWindow();
    // Build gives the display its split before it makes the views, since the upper container is
    // created inside it.
    QLMMainWindowSplitView* split = display.GetSplitView();
    fUpper = std::make_unique<CPContainerView>(cpWindow, split, 2, 0, 0, -1, -1, kAnalyseFollowsWidth);
    fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), 21, 0, 0, -1, CPViewToolbarView::kHeight,
                                                   kAnalyseFollowsWidth, false);
    // Each cast gives null when the account has no such set or it is of another type, and the
    // table view is then made without it.
    auto* layouts = dynamic_cast<QLMTablePrefsSet*>(compte.GetSetOfType(CPFourCC("CALC")));
    auto* positions = dynamic_cast<QLMWindowPosSet*>(compte.GetSetOfType(CPFourCC("WPOS")));
    auto* pageSetups = dynamic_cast<QLMPageSetupSet*>(compte.GetSetOfType(CPFourCC("FMTX")));
    CPTable& table = content.GetAnalyseTable();
    // The table starts one strip height down, below the toolbar. It works on the module's own
    // table, corner, columns and rows by address, so the module has to outlive it.
    fTable = std::make_unique<QLMAnalyseTableView>(
        *this, *this, dynamic_cast<QLMContainer*>(&window.GetApplication()), layouts, kind.moduleId, positions,
        pageSetups, &table, &content.GetAnalyseTopLeft(), &content.GetAnalyseColumns(), &content.GetAnalyseRows(), cpWindow,
        fUpper.get(), kind.tablePane, 0, CPViewToolbarView::kHeight, -1, -1, kAnalyseFollowsBoth);
    // From here the module can reach the view; the destructor undoes this first.
    content.SetTableView(fTable.get());
}

// Kept apart from the constructor because it calls virtual methods, the toolbar's name and its
// pop-ups, that a derived class overrides. The table's views come before the strip, and the module
// is opened once both exist.
void QLMMainWindowCompteAnalyseViews::Open()
{
    CPWindow* cpWindow = fDisplay.GetMainWindow().GetWindow();
    // The upper part starts with two thirds of the height: 600 gives 400, and integer division
    // rounds 500 down to 333.
    if (QLMMainWindowSplitView* split = fDisplay.GetSplitView())
        split->SetDividerPosition(1, split->GetHeight() * 2 / 3);
    fTable->CreateViews(cpWindow, fUpper.get());
    BuildToolbar(*fToolbar);
    fContent.Open(cpWindow);
    // Until now SelectionChanged returned at once, so changes during the building opened nothing.
    // The call that follows opens the first sub-display.
    fBuilt = true;
    SelectionChanged();
}

QLMMainWindowCompteAnalyseViews::~QLMMainWindowCompteAnalyseViews()
{
    // The module is detached first, so that it no longer holds a view about to be deleted.
    fContent.SetTableView(nullptr);
    QLMDeletePane(fTable);
    // These controls belong to the strip: the pointers are only cleared before it goes, not
    // deleted. The container goes last, as the table and the strip sit in it.
    fLines = nullptr;
    fPeriod = nullptr;
    fPeriodText = nullptr;
    fCurrency = nullptr;
    fDefaultLayout = nullptr;
    QLMDeletePane(fToolbar);
    QLMDeletePane(fUpper);
}

const char* QLMMainWindowCompteAnalyseViews::HelpText() { return QLMTableHintText(); }

// The shared strip adds nothing for a pop-up row; a derived class that has such rows overrides
// this, as the filters do.
void QLMMainWindowCompteAnalyseViews::AddPopUp(const QLMCompteToolbarMaker&, const QLMCompteToolbarItem&) {}

void QLMMainWindowCompteAnalyseViews::BuildToolbar(CPViewToolbarView& strip)
{
    // The display and list view peers stay null, so a row aimed at one of them would get no
    // handler here. Items that listen follow the module's broadcasts.
    QLMCompteToolbarPeers peers;
    peers.module = &fContent;
    peers.broadcaster = &fContent;
    peers.tableView = fTable.get();
    // Null when the account's group is not a QLMUserPreferences.
    peers.currencies = dynamic_cast<QLMUserPreferences*>(fDisplay.GetDisplayCompte().GetGroup());
    CPWindow* cpWindow = fDisplay.GetMainWindow().GetWindow();
    const QLMCompteToolbarMaker maker(peers, cpWindow, strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar(ToolbarName())) {
        switch (item.kind) {
        case QLMCompteToolbarKind::lines: {
            auto lines = std::make_unique<QLMBilanLinesSegmentedControl>(&fContent, cpWindow, &strip, item.pane,
                                                                         item.left, item.top, item.width,
                                                                         item.height, item.autoresize, 0);
            // Set before LinesModeChanged below, which does nothing without it and otherwise puts
            // the new control on the module's present mode.
            fLines = lines.get();
            AddAnalyseSized(strip, std::move(lines), item.width, item.height);
            LinesModeChanged();
            break;
        }
        case QLMCompteToolbarKind::period: fPeriod = &maker.AddPeriod(item, fContent.GetMonthCount(), true); break;
        case QLMCompteToolbarKind::periodText: fPeriodText = &maker.AddPeriodText(item, fContent.GetPeriod()); break;
        case QLMCompteToolbarKind::currency: fCurrency = &maker.AddCurrency(item); break;
        case QLMCompteToolbarKind::button: {
            CPImageButton& button = maker.AddButton(item);
            // The button aimed at the table view is remembered as the default layout button; if
            // several rows had that target, the last would be kept.
            if (item.target == QLMCompteToolbarTarget::tableView)
                fDefaultLayout = &button;
            break;
        }
        case QLMCompteToolbarKind::popUp:
            AddPopUp(maker, item);
            break;
        default:
            break;
        }
    }
}

void QLMMainWindowCompteAnalyseViews::LinesModeChanged()
{
    // The strip may have no lines row, or may not be built yet when the module's mode changes.
    if (fLines)
        fLines->SelectSegment(fContent.GetLineMode());
}

void QLMMainWindowCompteAnalyseViews::UpdatePeriodText()
{
    // Either item can be missing from a strip, so each is checked by itself. The selector is set
    // again from the module's month count, so it follows a period changed elsewhere.
    if (fPeriodText)
        fPeriodText->UpdateText();
    if (fPeriod)
        fPeriod->SelectMonths(fContent.GetMonthCount());
}

QLMMainWindowMessageSubDisplay* QLMMainWindowCompteAnalyseViews::GetHelpSubDisplay() const
{
    // Null as well when the lower pane holds something other than a message, such as a detail or a
    // chart.
    return dynamic_cast<QLMMainWindowMessageSubDisplay*>(fDisplay.GetSubDisplay());
}

void QLMMainWindowCompteAnalyseViews::SelectionChanged()
{
    if (!fBuilt)
        return;
    // The kind depends on the selection and on whether the lower pane is visible. The flag passed
    // on is false in one case only: the help text while this display is not shown.
    const int16_t kind = QLMTablePaneKindOf(fTable->GetSelection(), fDisplay.IsLowerPaneVisible());
    fDisplay.OpenSubDisplay(kind, kind != kHelpSubDisplay || fDisplay.IsShown());
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowCompteAnalyseViews::CreateSubDisplay(int16_t kind,
                                                                                       CPContainerView& container)
{
    // The message and the made flag are results of the command run below, so what an earlier call
    // left in them is cleared first.
    fMessage = CPPString();
    fSubDisplayMade = false;
    // While this is set, the filters' ShowAlert keeps its text for the lower pane instead of
    // showing an alert. It must be cleared on an exception too, or later alerts would be taken for
    // pane messages.
    fMaking = true;
    try {
        // A kind without a table command goes straight on to the help text.
        if (const CPCommandID command = QLMTablePaneCommandOf(kind))
            fTable->DoCommand(command);
    } catch (...) {
        fMaking = false;
        throw;
    }
    fMaking = false;
    // What the table made is already the pending sub-display.
    if (fSubDisplayMade)
        return nullptr;
    Str255 message;
    // Copied out before the member is emptied. The first byte is the Pascal length, so a zero
    // there means the table said nothing and the help text is shown instead.
    CPCopyPString(fMessage, message);
    fMessage = CPPString();
    std::string text = message[0] ? CPPStringToUTF8String(message) : std::string(HelpText());
    return std::make_unique<QLMMainWindowMessageSubDisplay>(fDisplay.GetMainWindow(), fDisplay.GetItemId(), 0,
                                                            container, text);
}

void QLMMainWindowCompteAnalyseViews::CellOpened(CPCellViewer* viewer, bool inWindow)
{
    // Takes ownership at once: a viewer that is not a detail filter is deleted on the way out.
    std::unique_ptr<CPCellViewer> owned(viewer);
    auto* filter = dynamic_cast<QLMDetailFilter*>(viewer);
    if (!filter)
        return;
    if (inWindow) {
        // Ownership passes to the module, which opens the window; without the release the filter
        // would be deleted here as well.
        owned.release();
        fContent.OpenDetailWindow(filter);
        return;
    }
    // The plain cast suffices because the dynamic one above has succeeded. The release hands the
    // filter on to the lower pane.
    OpenDetailSubDisplay(static_cast<QLMDetailFilter*>(owned.release()));
}

bool QLMMainWindowCompteAnalyseViews::ChartOpened(const QLMCellGraphRequest& request, bool inWindow)
{
    // Answering false makes the table view open its own chart window.
    if (inWindow)
        return false;
    OpenGraphSubDisplay(request);
    // A chart asked for the lower pane never opens a window.
    return true;
}

bool QLMMainWindowCompteAnalyseViews::OpenDetailSubDisplay(QLMDetailFilter* filter)
{
    // The request carries what the detail needs from the table and the module: both currencies,
    // the group, and the window positions and page setups the table was made with.
    QLMCellDetailRequest request;
    request.view = fTable.get();
    request.filter = filter;
    request.reference = fContent.GetReferenceCurrency();
    request.display = fContent.GetDisplayCurrency();
    request.group = fContent.GetModuleGroup();
    request.positions = fTable->GetWindowPositions();
    request.pageSetups = fTable->GetPageSetups();
    // The filter is the pane's from here, made or not.
    fSubDisplayMade = QLMOpenDetailInLowerPane(fDisplay, request) != nullptr;
    // The flag also tells CreateSubDisplay, when it is the one running the table, that the pane
    // already has its content and no message is to be made.
    return fSubDisplayMade;
}

bool QLMMainWindowCompteAnalyseViews::OpenGraphSubDisplay(const QLMCellGraphRequest& request)
{
    fSubDisplayMade = QLMOpenGraphInLowerPane(fDisplay, request) != nullptr;
    return fSubDisplayMade;
}

void QLMMainWindowCompteAnalyseViews::ApplyLowerPaneRecord()
{
    // The record goes by module id, and the four balance displays have the same one, so they share
    // one lower pane record within an account.
    QLMApplyLowerPaneRecord(fDisplay, fDisplay.GetDisplayCompte().GetSetOfType(CPFourCC("MODD")), fKind.moduleId,
                            kLeastDivider);
}

// The lower pane's record is applied before the selection is touched, because SelectionChanged
// takes the pane's visibility into account. The selection is dropped before the module works out
// its table again.
void QLMMainWindowCompteAnalyseViews::Refresh()
{
    ApplyLowerPaneRecord();
    if (CPTableSelection* selection = fTable->GetSelection())
        selection->DeselectAll();
    fContent.PeriodChanged();
}

// Runs in the same order as Refresh, but restores the saved table state where Refresh clears the
// selection.
void QLMMainWindowCompteAnalyseViews::ApplyDisplayState(const QLMDisplayState& state)
{
    ApplyLowerPaneRecord();
    QLMRestoreTableState(*fTable, state);
    fContent.PeriodChanged();
}

// Besides making the state, this stores the lower pane's record in the account, so calling it has
// a lasting effect.
std::unique_ptr<QLMDisplayState> QLMMainWindowCompteAnalyseViews::NewDisplayState()
{
    QLMStoreLowerPaneRecord(fDisplay, fDisplay.GetDisplayCompte().GetSetOfType(CPFourCC("MODD")), fKind.moduleId);
    auto state = std::make_unique<QLMDisplayState>();
    QLMSaveTableState(*fTable, *state);
    return state;
}

void QLMMainWindowCompteAnalyseViews::ShowSettingsDisplay(int16_t displayId)
{
    // Held in a local because the last call below still needs the window after this object may be
    // gone; the display id is a copy for the same reason.
    QLMMainWindow& window = fDisplay.GetMainWindow();
    QLMMainWindowGroup* group = window.GetApplication().GetCurrentGroup();
    ResID compteId = 0;
    int16_t item = 0;
    // The group fills in the id before the window looks it up. If the group, the account or its
    // entry is missing, the present display stays.
    if (!group || !group->GetCompteIdOfCompte(fDisplay.GetCompteFace(), compteId) ||
        !window.FindCompteItem(compteId, item))
        return;
    // This display is replaced: nothing of it is touched after.
    window.ShowDocumentItem(item, false, true);
    window.ShowDisplay(displayId, false);
}

// ---- The members

template <class Content>
QLMMainWindowCompteAnalyseDisplay_T<Content>::QLMMainWindowCompteAnalyseDisplay_T(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowCompte& face,
    QLMCompte& compte)
    : Content(compte, true),
      QLMMainWindowCompteDisplay_T<Content>(this, window, itemId, displayId, container, face, compte)
{
    // Both bases are complete here; the views made in Build need the module as well as the
    // display.
    Build(displayId);
}

// The balances take their kind from the display.
template <>
QLMMainWindowCompteAnalyseDisplay_T<QLMCompteBilan>::QLMMainWindowCompteAnalyseDisplay_T(
    QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container, QLMMainWindowCompte& face,
    QLMCompte& compte)
    : QLMCompteBilan(compte, AnalyseBilanKindOf(displayId), true),
      QLMMainWindowCompteDisplay_T<QLMCompteBilan>(this, window, itemId, displayId, container, face, compte)
{
    Build(displayId);
}

template <class Content>
void QLMMainWindowCompteAnalyseDisplay_T<Content>::Build(int16_t displayId)
{
    // The order is fixed: the views' constructor reads the split, so it is set first. The display
    // is passed twice, once as the window's display and once as the module.
    CPWindow* cpWindow = this->GetMainWindow().GetWindow();
    auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &this->QLMMainWindowDisplay::GetContainer(), 1, 0, 0, -1, -1,
                                                          kAnalyseFollowsBoth, kAnalyseTopOverBottom);
    QLMMainWindowSplitView& splitView = *split;
    this->SetSplitView(std::move(split));
    fViews = MakeAnalyseViews<Content>(*this, *this, displayId);
    // In place before Open, whose last step already asks for a sub-display.
    this->SetLowerPane(
        std::make_unique<CPContainerView>(cpWindow, &splitView, kAnalyseLowerPane, 0, 0, -1, -1, kAnalyseFollowsBoth));
    fViews->Open();
}

template <class Content>
void QLMMainWindowCompteAnalyseDisplay_T<Content>::InstallMenus()
{
    // The base class puts in its own menus first; then the Edit menu is filled from this kind's
    // definition and the analysis menu inserted. The reference is kept for RemoveMenus.
    const QLMAnalyseDisplayKind& kind = fViews->GetKind();
    QLMMainWindowCompteDisplay::InstallMenus();
    QLMMainWindowCompteDisplay::RefillEditMenu(kind.editDefinition);
    fMenuRef = CPMenuBar().InsertMenu(kind.menuDefinition, kind.menuId, QLMMainWindowCompteDisplay::kMenusBefore);
}

template <class Content>
void QLMMainWindowCompteAnalyseDisplay_T<Content>::RemoveMenus()
{
    // Undoes InstallMenus, with the base class last. Both references are zeroed once used, so a
    // second call does not remove a menu again. The menu of a sub-display still in the bar is
    // taken out here as well.
    CPMenuBar bar;
    QLMMainWindowCompteDisplay::RefillEditMenu(QLMMainWindowCompteDisplay::kEditMenuDefinition);
    if (fMenuRef)
        bar.RemoveMenu(fMenuRef);
    fMenuRef = 0;
    if (const int32_t subMenu = this->GetSubDisplayMenu()) {
        bar.RemoveMenu(subMenu);
        this->SetSubDisplayMenu(0);
    }
    QLMMainWindowCompteDisplay::RemoveMenus();
}

template <class Content>
QLMMainWindowCompteAnalyseDisplay_T<Content>::~QLMMainWindowCompteAnalyseDisplay_T()
{
    // Done while this class is still whole, so that its own overrides are the ones called.
    this->LeaveMainWindow();
    // Not left to the member's own destruction, so the views go at a set moment, with the module
    // and the display still there for them to detach from. The pointer is emptied before the views
    // are deleted, so PeriodChanged or GetCurrencyPopUp called meanwhile find null.
    fViews.reset();
}

template <class Content>
bool QLMMainWindowCompteAnalyseDisplay_T<Content>::DoCommand(CPCommandID command)
{
    // Compiled for the crossed balance only; in the other displays the command goes on to the menu
    // handling like any other.
    if constexpr (std::is_same_v<Content, QLMCompteBilanCroise>)
        if (command == kAnalyseCrossAllocationsCommand) {
            // This display may be replaced during the call, so nothing of it is used afterwards,
            // only the answer given.
            fViews->ShowSettingsDisplay(fViews->GetKind().columnsDisplay);
            return true;
        }
    return this->RunAsMenuItem(command);
}

template <class Content>
void QLMMainWindowCompteAnalyseDisplay_T<Content>::PeriodChanged()
{
    // The module goes first, so that the text and the selector then show the new period. The views
    // are null until Build has made them.
    Content::PeriodChanged();
    if (fViews)
        fViews->UpdatePeriodText();
}

template <class Content>
CPMenuButton* QLMMainWindowCompteAnalyseDisplay_T<Content>::GetCurrencyPopUp()
{
    return fViews ? reinterpret_cast<CPMenuButton*>(fViews->GetCurrencyPopUp()) : nullptr;
}

// The template's methods are defined in this file alone, so these lines produce the code other
// files link to. A new content type needs a line here besides its AnalyseMember.
template class QLMMainWindowCompteAnalyseDisplay_T<QLMCompteBilan>;
template class QLMMainWindowCompteAnalyseDisplay_T<QLMCompteAffectations>;
template class QLMMainWindowCompteAnalyseDisplay_T<QLMCompteBilanCroise>;
template class QLMMainWindowCompteAnalyseDisplay_T<QLMCompteFiltres>;

void QLMRegisterCompteAnalyseDisplays(QLMDisplayMakers& makers)
{
    // The four balance names share one class; the display id given at construction makes the
    // difference between them.
    for (const char* name : {"QLMMainWindowCompteBilanDisplay", "QLMMainWindowCompteBilanRecettesDisplay",
                             "QLMMainWindowCompteBilanDepensesDisplay", "QLMMainWindowCompteBilanEpargneDisplay"})
        QLMRegisterCompteDisplay<QLMMainWindowCompteBilanDisplay>(makers, name);
    QLMRegisterCompteDisplay<QLMMainWindowCompteBilanAffectationsDisplay>(makers,
                                                                         "QLMMainWindowCompteBilanAffectationsDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteBilanCroiseDisplay>(makers, "QLMMainWindowCompteBilanCroiseDisplay");
    QLMRegisterCompteDisplay<QLMMainWindowCompteFiltresDisplay>(makers, "QLMMainWindowCompteFiltresDisplay");
}

// ---- The filters

void QLMMainWindowCompteFiltresViews::AddPopUp(const QLMCompteToolbarMaker& maker, const QLMCompteToolbarItem& item)
{
    fSheets = &maker.AddPopUp(item);
}

void QLMMainWindowCompteFiltresViews::LayOutStrip()
{
    // The strip's margin, and the least room of the period text on its two lines.
    constexpr int16_t kMargin = 5, kTextRoom = 120;
    CPViewToolbarView& strip = GetToolbar();
    CPPane* period = GetPeriodSelector();
    CPPane* text = GetPeriodText();
    // A strip already higher than one row has been laid out on two and is left alone, as is one
    // without a period selector or its text.
    if (!period || !text || strip.GetHeight() > CPViewToolbarView::kHeight)
        return;
    // Panes with a flexible left margin hang on the right edge and go to one list, the rest to the
    // other. The period selector and its text are left out, since they are placed last.
    std::vector<CPPane*> first, right;
    for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (!strip.GetPaneAt(i, pane) || !pane || pane == period || pane == text)
            continue;
        ((pane->GetAutoresize() & kCPLeftFlexible) != 0 ? right : first).push_back(pane);
    }
    // Moves a pane to a given left edge but only shifts its top, so each keeps its own vertical
    // offset within the row.
    const auto place = [](CPPane& pane, int16_t h, int16_t dv) {
        int16_t left = 0, top = 0;
        pane.GetPosition(left, top);
        pane.MoveTo(h, int16_t(top + dv), true);
    };
    // Packs the left panes with one margin between them, at their present widths: widths of 150
    // and 24 put them at 5 and 160, and leave x at 189.
    int16_t x = kMargin;
    for (CPPane* pane : first) {
        place(*pane, x, 0);
        x = int16_t(x + pane->GetWidth() + kMargin);
    }
    // The limit is one margin left of the leftmost right pane, or of the strip's edge without one:
    // a pane at 700 in a strip 800 wide gives 695.
    int16_t rightEdge = int16_t(strip.GetWidth() - kMargin);
    for (CPPane* pane : right) {
        int16_t left = 0, top = 0;
        pane->GetPosition(left, top);
        rightEdge = std::min<int16_t>(rightEdge, int16_t(left - kMargin));
    }
    // With x at 189 and a selector 200 wide, 189 + 200 + 5 + 120 is 514: one row if the limit is
    // 695, two if it is 500.
    const bool oneRow = x + period->GetWidth() + kMargin + kTextRoom <= rightEdge;
    const int16_t row = oneRow ? 0 : CPViewToolbarView::kHeight;
    place(*period, oneRow ? x : kMargin, row);
    const int16_t textLeft = int16_t((oneRow ? x : kMargin) + period->GetWidth() + kMargin);
    place(*text, textLeft, row);
    // Takes the room up to the right panes, 695 - 394 = 301 in that example, and never a negative
    // width in a narrow window.
    text->SetSize(int16_t(std::max(0, rightEdge - textLeft)), text->GetHeight(), true);
    if (oneRow)
        return;
    // On two rows the right panes go down beside the period text, whose width was limited by their
    // left edges; they keep their horizontal place.
    for (CPPane* pane : right) {
        int16_t left = 0, top = 0;
        pane->GetPosition(left, top);
        place(*pane, left, row);
    }
    strip.SizeBy(0, row, true);
    QLMAnalyseTableView& table = GetTableView();
    // The table goes down by what the strip has grown and loses the same height, so its bottom
    // edge stays where it was.
    table.MoveBy(0, row, false);
    table.SizeBy(0, int16_t(-row), true);
}

QLMMainWindowCompteFiltresDisplay::QLMMainWindowCompteFiltresDisplay(QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMMainWindowCompte& face, QLMCompte& compte)
    : QLMMainWindowCompteAnalyseDisplay_T<QLMCompteFiltres>(window, itemId, displayId, container, face, compte)
{
    // The module opened before this part existed: its pop-up and sheet again, now through the display.
    RebuildSheetPopUp();
    // Follows the filling of the pop-up, because the layout goes by the widths the panes then
    // have.
    if (auto* views = dynamic_cast<QLMMainWindowCompteFiltresViews*>(&GetViews()))
        views->LayOutStrip();
    // The distance from the base id is the sheet's position, counted from 1. With three sheets, 2
    // opens the second and 4 gives 0, no sheet; the base id itself keeps the sheet the module
    // already has.
    const int16_t position = int16_t(displayId - kBaseSheetDisplay);
    CPResourceSet& sheets = GetSheetsSet();
    ResID sheet = GetSheet();
    if (position >= 1)
        sheet = position <= sheets.CountResources() ? sheets.GetIdAtIndex(position, true) : ResID(0);
    SelectSheet(sheet);
}

int16_t QLMMainWindowCompteFiltresDisplay::GetSheetItem(ResID id) const
{
    // The reverse of the constructor's reckoning: the sheet at position 2 gives the base id plus
    // 2. No sheet, or one the set does not find, gives the base id.
    const int16_t position = id != 0 ? GetSheetsSet().GetIndexOfId(id) : int16_t(0);
    return int16_t(kBaseSheetDisplay + std::max<int16_t>(position, 0));
}

void QLMMainWindowCompteFiltresDisplay::SelectSheet(ResID id)
{
    // The lower pane goes back to the help text first, so no detail or chart of the old sheet is
    // left while the module changes over. SelectionChanged then opens what suits the new sheet.
    OpenSubDisplay(QLMMainWindowCompteAnalyseViews::kHelpSubDisplay, true);
    QLMCompteFiltres::SelectSheet(id);
    GetViews().SelectionChanged();
    // The sheet is read back from the module, so the sidebar shows the one really selected,
    // whatever id was asked for.
    GetMainWindow().NotifyDocumentItem(0, GetSheetItem(GetSheet()));
}

void QLMMainWindowCompteFiltresDisplay::ShowAlert(ConstStringPtr text)
{
    // During CreateSubDisplay the text becomes the message of the lower pane; at other times it is
    // a normal alert.
    if (GetViews().IsMakingSubDisplay())
        GetViews().SetMessage(text);
    else
        QLMCompteFiltres::ShowAlert(text);
}

CPMenuButton* QLMMainWindowCompteFiltresDisplay::GetSheetPopUp()
{
    return static_cast<QLMMainWindowCompteFiltresViews&>(GetViews()).GetSheetPopUp();
}

// The outline lists the sheets: it follows them.
void QLMMainWindowCompteFiltresDisplay::SheetsChanged()
{
    GetMainWindow().NotifyDocumentItem(kBaseSheetDisplay, GetSheetItem(GetSheet()));
}

void QLMMainWindowCompteFiltresDisplay::TableViewMessage()
{
    // The strip's listening items have this module as their broadcaster, so this tells them that
    // their commands may have changed, before the shared handling runs.
    QLMCompteFiltres::BroadcastMessage(kCPCommandsChanged, 1, nullptr);
    QLMMainWindowCompteAnalyseDisplay_T<QLMCompteFiltres>::TableViewMessage();
}
