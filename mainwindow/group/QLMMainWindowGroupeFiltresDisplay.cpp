/*
 * Shows the group's filter sheets as a table with a strip above and a lower pane below, and keeps
 * the window's outline in step with the sheets. Choosing a sheet updates the pane and the outline
 * entry at once, while a change in the sheets' names posts a refresh for the next idle tick. While
 * the lower pane is being made, two flags and a pending text record whether a detail or graph
 * opened itself or an alert must take its place.
 */
#include "mainwindow/group/QLMMainWindowGroupeFiltresDisplay.h"

#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMCompteToolbars.h"
#include "mainwindow/framework/CPMainWindowPeriodStaticText.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPViewToolbarView.h"

// The outline's filter lines refreshed at the next idle tick. At once, the
// outline would reselect its line from inside the command that changed the
// sheets, and the main window would build the display again under it.
class QLMFiltresOutlineRefresh : public CPContainerView {
public:
    // The pane has no size: it is there to receive idle time, which starts with Post.
    QLMFiltresOutlineRefresh(QLMMainWindowGroupeFiltresDisplay& display, CPWindow* cpWindow, CPPaneContainer* parent)
        : CPContainerView(cpWindow, parent, 99, 0, 0, 0, 0, 0), fDisplay(display)
    {
    }
    void Post() { StartIdleTimer(); }
    // The display, and this with it, may go in the refresh: nothing is read after it.
    void SpendIdleTime() override
    {
        // Stopped first, so one Post gives one refresh, and because this object may no longer
        // exist further down.
        StopIdleTimer();
        // Window and entry are copied to locals while the display is still there; the second call
        // below uses nothing else.
        QLMMainWindow& window = fDisplay.GetMainWindow();
        const int16_t entry = fDisplay.GetOutlineEntry();
        window.NotifyDocumentItem(QLMMainWindowGroupeFiltresDisplay::kBaseSheetDisplay, entry);
        // Rebuilding its lines moved the outline's selection, and the display with it: the sheet's again.
        window.PostShowRequest(0, entry, false);
    }

private:
    QLMMainWindowGroupeFiltresDisplay& fDisplay;
};

QLMMainWindowGroupeFiltresDisplay::QLMMainWindowGroupeFiltresDisplay(QLMMainWindow& window, int16_t itemId,
                                                                     int16_t displayId, CPPane& container,
                                                                     QLMMainWindowGroup& face,
                                                                     QLMUserPreferences& group)
    : Base(window, itemId, displayId, container, face, group, true)
{
    SetOwnMenus(kEditMenu, kMenu);
    // Taken before the strip is built, so that SheetsChanged has the present names to compare with
    // and posts no refresh for them.
    fOutlineSheets = SheetNames();
    BuildSubViews();
    LayOutStrip();
    fOutlineRefresh = std::make_unique<QLMFiltresOutlineRefresh>(*this, window.GetWindow(), GetUpperContainer());
    // The module filled its pop-up while the strip was still being made.
    RebuildSheetPopUp();
    // Display 1301 gives 0 and selects nothing; 1303 gives 2 and selects the second sheet. A
    // position beyond the last sheet, as when sheets have been deleted since, falls back to id 0,
    // whose entry is the base sheet's.
    const int16_t position = int16_t(displayId - kBaseSheetDisplay);
    CPResourceSet& sheets = GetSheetsSet();
    if (position >= 1)
        SelectSheet(position <= sheets.CountResources() ? sheets.GetIdAtIndex(position, true) : ResID(0));
}

QLMMainWindowGroupeFiltresDisplay::~QLMMainWindowGroupeFiltresDisplay()
{
    // Leaving the window comes first, while the refresh pane and the control pointers are still
    // valid.
    LeaveMainWindow();
    QLMDeletePane(fOutlineRefresh);
    fSheetsPopUp = nullptr;
    fStripControls = QLMGroupeTableControls();
}

void QLMMainWindowGroupeFiltresDisplay::BuildToolbar(CPViewToolbarView& strip)
{
    QLMCompteToolbarPeers peers;
    // The module is both the target of the items and the broadcaster they follow, hence the same
    // cast twice.
    peers.module = static_cast<QLMUserFiltres*>(this);
    peers.broadcaster = static_cast<QLMUserFiltres*>(this);
    peers.tableView = GetTableViewOfDisplay();
    peers.currencies = &QLMUserFiltres::GetGroup();
    const QLMCompteToolbarMaker maker(peers, GetMainWindow().GetWindow(), strip);
    for (const QLMCompteToolbarItem& item : QLMCompteToolbar("filtres")) {
        switch (item.kind) {
        // The controls kept here are used later by LayOutStrip and by the period and currency
        // updates; the plain buttons are not remembered.
        case QLMCompteToolbarKind::popUp: fSheetsPopUp = &maker.AddPopUp(item); break;
        case QLMCompteToolbarKind::button: maker.AddButton(item); break;
        case QLMCompteToolbarKind::period: fStripControls.period = &maker.AddPeriod(item, GetMonthCount(), true); break;
        case QLMCompteToolbarKind::periodText: fStripControls.periodText = &maker.AddPeriodText(item, GetPeriod()); break;
        case QLMCompteToolbarKind::currency: fStripControls.currency = &maker.AddCurrency(item); break;
        default: break;
        }
    }
}

// The sheets pop-up and the buttons leave the period selector and its text
// no room beside the currency at a narrow width: they go to a second row.
void QLMMainWindowGroupeFiltresDisplay::LayOutStrip()
{
    constexpr int16_t kGap = 5;
    CPViewToolbarView* strip = GetToolbar();
    QLMMainWindowTableView* table = GetTableViewOfDisplay();
    CPPane* period = fStripControls.period;
    CPPane* text = fStripControls.periodText;
    // A strip taller than one row has already been laid out in two, and a second pass would push
    // the table down again.
    if (!strip || !table || !period || !text || strip->GetHeight() > CPViewToolbarView::kHeight)
        return;
    // The free span between left-hand and right-hand items. If the others end at 300 and the
    // currency starts at 700, it runs from 305 to 695; a period selector 200 wide needs 305 + 300
    // + 5 = 610 and stays in the row. With the currency at 500 the span ends at 495, and a second
    // row is made.
    int16_t leftEnd = kGap, rightStart = int16_t(strip->GetWidth() - kGap);
    for (uint32_t i = 1; i <= strip->CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (!strip->GetPaneAt(i, pane) || !pane || pane == period || pane == text)
            continue;
        int16_t left = 0, top = 0;
        pane->GetPosition(left, top);
        // A flexible left margin marks an item held to the right edge, so it limits the span from
        // the right.
        if ((pane->GetAutoresize() & kCPLeftFlexible) != 0)
            rightStart = std::min<int16_t>(rightStart, int16_t(left - kGap));
        else
            leftEnd = std::max<int16_t>(leftEnd, int16_t(left + pane->GetWidth() + kGap));
    }
    // The text needs about half the period selector's width.
    const bool oneRow = leftEnd + period->GetWidth() * 3 / 2 + kGap <= rightStart;
    // Added to each control's present top: 0 leaves it in place, one strip height puts it in the
    // second row.
    const int16_t row = oneRow ? 0 : CPViewToolbarView::kHeight;
    const int16_t periodLeft = oneRow ? leftEnd : kGap;
    int16_t left = 0, top = 0;
    period->GetPosition(left, top);
    period->MoveTo(periodLeft, int16_t(top + row), true);
    text->GetPosition(left, top);
    const int16_t textLeft = int16_t(periodLeft + period->GetWidth() + kGap);
    text->MoveTo(textLeft, int16_t(top + row), true);
    // The text takes what is left up to the currency, or up to the strip's edge in the second row;
    // the floor of 0 prevents a negative width.
    text->SetSize(int16_t(std::max(0, (oneRow ? rightStart : strip->GetWidth() - kGap) - textLeft)), text->GetHeight(),
                  true);
    if (oneRow)
        return;
    // The strip grows by the row while the table moves down and shrinks by as much, so the table's
    // bottom edge stays where it was.
    strip->SizeBy(0, row, true);
    table->MoveBy(0, row, false);
    table->SizeBy(0, int16_t(-row), true);
}

void QLMMainWindowGroupeFiltresDisplay::PeriodChanged()
{
    // The base handles the new period first, then the strip's selector and text are updated from
    // it.
    Base::PeriodChanged();
    QLMUpdateGroupeTablePeriod(fStripControls, GetMonthCount());
}

CPMenuButton* QLMMainWindowGroupeFiltresDisplay::GetCurrencyPopUpButton()
{
    return QLMGroupeTableCurrencyButton(fStripControls);
}

void QLMMainWindowGroupeFiltresDisplay::RefreshCurrency()
{
    // The strip's currency control is refilled before the model refreshes its own side, which
    // reaches that same control through GetCurrencyPopUpButton.
    QLMRefillGroupeTableCurrencies(fStripControls);
    QLMGroupeFiltresModel::RefreshCurrency();
}

CPMenuButton* QLMMainWindowGroupeFiltresDisplay::GetSheetPopUp() { return fSheetsPopUp; }

int16_t QLMMainWindowGroupeFiltresDisplay::GetSheetItem(ResID id) const
{
    // Id 0 gives 1301 and the third sheet gives 1304. A position below 0 is raised to 0, so it
    // also leads to the base sheet's entry.
    const int16_t position = id != 0 ? GetSheetsSet().GetIndexOfId(id) : int16_t(0);
    return int16_t(kBaseSheetDisplay + std::max<int16_t>(position, 0));
}

void QLMMainWindowGroupeFiltresDisplay::SelectSheet(ResID id)
{
    // An open lower pane still shows a cell of the sheet being left, so it goes back to the hint
    // before the switch.
    if (GetLowerPane())
        OpenSubDisplay(kQLMTableHintPane, true);
    QLMUserFiltres::SelectSheet(id);
    SelectionChanged();
    // Only the entry: rebuilding the outline's filter lines reselects the
    // line, which would build this display again from inside it.
    GetMainWindow().NotifyDocumentItem(0, GetSheetItem(GetSheet()));
}

std::vector<std::string> QLMMainWindowGroupeFiltresDisplay::SheetNames() const
{
    std::vector<std::string> names;
    CPResourceSet& sheets = GetSheetsSet();
    for (int16_t i = 1; i <= sheets.CountResources(); ++i) {
        Str255 name;
        // The name is copied into the string at once, since the Pascal buffer lasts for one turn
        // of the loop.
        names.emplace_back(CPPStringView(sheets.GetNameAtIndex(i, name)));
    }
    return names;
}

// The set also speaks for the filters it orders: the outline follows only its sheets.
void QLMMainWindowGroupeFiltresDisplay::SheetsChanged()
{
    // Names are compared in order, so adding, removing, renaming or moving a sheet counts as a
    // change, while reordering filters does not.
    std::vector<std::string> names = SheetNames();
    if (names == fOutlineSheets)
        return;
    // Recorded before the post, so a repeated call with the same names stops at the test above.
    fOutlineSheets = std::move(names);
    if (fOutlineRefresh)
        fOutlineRefresh->Post();
}

void QLMMainWindowGroupeFiltresDisplay::ShowAlert(ConstStringPtr text)
{
    // While the pane is being made the text is held back for CreateSubDisplay; a second alert
    // replaces the first.
    if (fMaking)
        fPending = CPPStringToUTF8String(text);
    else
        QLMUserFiltres::ShowAlert(text);
}

std::unique_ptr<QLMMainWindowDisplay> QLMMainWindowGroupeFiltresDisplay::CreateSubDisplay(int16_t kind,
                                                                                         CPContainerView& container)
{
    // Clears what an earlier call left behind, so an old alert or success cannot decide this one.
    fPending.clear();
    fMade = false;
    fMaking = true;
    std::unique_ptr<QLMMainWindowDisplay> made;
    try {
        made = Base::CreateSubDisplay(kind, container);
    } catch (...) {
        // Without this reset, later alerts would go into fPending and not be shown.
        fMaking = false;
        throw;
    }
    fMaking = false;
    // The base may return null although the pane was filled, because a detail or graph opened
    // itself through the two methods below; fMade tells that case from a real absence.
    if (made || fMade)
        return made;
    // The held alert explains why there is nothing to show; without one the usual hint is used.
    const std::string text = fPending.empty() ? std::string(QLMTableHintText()) : fPending;
    fPending.clear();
    return std::make_unique<QLMMainWindowMessageSubDisplay>(GetMainWindow(), GetItemId(), 0, container, text);
}

void QLMMainWindowGroupeFiltresDisplay::OpenDetailSubDisplay(const QLMCellDetailRequest& request)
{
    // The call stands left of the || so that it runs even when fMade is already true, and an
    // earlier success is not lost if this one returns null.
    fMade = QLMOpenDetailInLowerPane(*this, request) != nullptr || fMade;
}

void QLMMainWindowGroupeFiltresDisplay::OpenGraphSubDisplay(const QLMCellGraphRequest& request)
{
    fMade = QLMOpenGraphInLowerPane(*this, request) != nullptr || fMade;
}

void QLMRegisterGroupeFiltresDisplay(QLMDisplayMakers& makers)
{
    QLMRegisterGroupeDisplay<QLMMainWindowGroupeFiltresDisplay>(makers, "QLMMainWindowGroupeFiltresDisplay");
}
