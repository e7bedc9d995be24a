/*
 * Draws and drives the reconciliation's views: the sliding balances, the downloaded lines, the
 * candidate operations, the lines' set-up menu and the selection summary. The module holds the
 * lines, rows, selections, sort and mode; the views read them again when they draw or reload, and
 * send clicks, keys and menu choices back to it. Its broadcaster then tells the views what
 * changed. The two lists copy selections both ways, and their fSyncing flag stops a change from
 * echoing back. The headers keep the amount column and the debit and credit pair from showing
 * together.
 */
#include "statements/reconcile/QLMInternetViews.h"

#include "account/QLMCompteServices.h"
#include "account/QLMUserMessages.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "statements/reconcile/QLMCompteTel.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPeerFactory.h"
#include "ui/lists/CPListLayouts.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int16_t kBoxTitles = 375;
// Each of these is the first of three consecutive titles, one per box: box 2 while pointing takes
// 68 + 2 - 1 = 69.
constexpr int16_t kBalancePage = 62, kConsultingPage = 65, kPointingPage = 68;
constexpr int16_t kBoxTitleLine = 14, kBoxValueLine = 31;
constexpr int16_t kLineTips = 404, kOpTips = 403;
constexpr int16_t kTelTexts = 441;
// The two lists' own tips share string list 404 with the line columns' tips, which are read at the
// column's id plus 2.
enum : int16_t { kListTips = 404, kOperationsTip = 1, kLinesTip = 2 };
enum : int16_t { kNoValue = 3, kSeparator = 10, kSummary = 11 };
constexpr int16_t kSlideSpeed = 30;
constexpr int16_t kSummaryLeft = 6, kSummaryTop = 14, kSummarySize = 10;
enum : int16_t { kColorDebit = 1, kColorCredit = 2, kColorValue = 5 };

// The boxes, the line cells and the summary format their amounts here, so they agree on decimals
// and separator. The text is written in the caller's buffer; amounts needed together need separate
// buffers.
StringPtr Amount(const QLMCompteTel& module, double value, StringPtr out)
{
    return CPNumberToPString(out, module.GetDecimals(), module.UsesThousandsSeparator(), value);
}

// Black is the fallback, both for a device without colour and for an id the module has no colour
// for.
void UseGroupColor(CPGraphicEnv& env, const QLMCompteTel& module, int16_t id)
{
    RGBColor color;
    if (env.IsColor() && module.GetColor(id, color))
        env.SetForeColor(color);
    else
        env.SetForeColor(0, 0, 0);
}

// The list's selected lines, 0-based.
std::vector<int32_t> SelectedIndexes(const CPListView& list)
{
    // The qualified call goes past any override in the derived list and reads the base's plain
    // line indexes. The array counts its items from 1, though the lines in it count from 0.
    CPLineIndexArray lines;
    list.CPListView::GetSelectedLines(lines);
    std::vector<int32_t> indexes;
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        indexes.push_back(int32_t(line));
    }
    return indexes;
}

// The module's count of lines and its selection shown by the list.
void ShowModuleLines(CPListView& list, int32_t count, const std::vector<int32_t>& selected)
{
    // The count is set before the selection, so that the selected indexes fall within the list.
    // Callers raise fSyncing around this function, otherwise the selection made here could be sent
    // back to the module as the user's. An empty selection does not scroll the list.
    list.SetLineCount(count);
    CPLineIndexArray lines;
    for (int32_t i : selected)
        lines.AddItem(int64_t(i));
    list.CPListView::SelectLines(lines);
    if (lines.GetCount() > 0)
        list.ShowSelection();
    list.Refresh();
}

} // namespace

// ---------------------------------------------------------------- columns

void QLMDeclareInternetColumns(CPListHeader& header, std::span<const QLMInternetColumn> columns,
                               CPListHeaderColumnID amount, CPListHeaderColumnID debit, CPListHeaderColumnID credit)
{
    // This runs both on a new header and on one just read from a stream, so it has to cope with
    // columns already there as well as with missing ones. Positions count from 1, and FindColumn
    // gives 0 for a column the header lacks.
    for (const QLMInternetColumn& c : columns) {
        Str255 title = {0};
        if (c.titleList != 0)
            CPGetIndString(c.titleList, c.titleItem, title);
        const bool visible = c.shown != kQLMColumnHidden;
        if (header.FindColumn(c.id) == 0 && c.after != 0 && header.FindColumn(c.after) != 0) {
            // A missing column goes right after its named neighbour: in a header of six columns, a
            // neighbour at 3 puts it at 4, while a neighbour at 6 is the last and the column is
            // added at the end. Columns already present, or with no neighbour found, are defined
            // in the other branch.
            const uint32_t after = header.FindColumn(c.after);
            if (after < header.CountColumns())
                header.InsertColumn(after + 1, c.id, visible, c.width, c.min, c.max, title, c.style);
            else
                header.AddColumn(c.id, visible, c.width, c.min, c.max, title, c.style);
        } else {
            header.DefineColumn(c.id, false, visible, c.width, c.min, c.max, title, c.style, 0);
        }
        // The visible flag above is true for this kind too, as it differs from the plainly hidden
        // one, so the column must be hidden here explicitly.
        if (c.shown == kQLMColumnAlwaysHidden)
            header.SetColumnVisible(header.FindColumn(c.id), false);
    }
    // The amount column decides: if it is visible the debit and credit pair is hidden, otherwise
    // both are shown. This settles a stored header in which both forms, or neither, were visible.
    const bool shown = header.IsColumnVisible(header.FindColumn(amount));
    header.SetColumnVisible(header.FindColumn(debit), !shown);
    header.SetColumnVisible(header.FindColumn(credit), !shown);
}

// The amount and the debit and credit pair replace each other. Hiding debit also hides credit and
// brings the amount back; showing the amount hides the pair, and hiding it shows the pair. One of
// the two forms thus stays visible whichever column is toggled. Other columns simply flip.
void QLMToggleInternetColumn(CPListHeader& header, uint32_t position, CPListHeaderColumnID amount,
                             CPListHeaderColumnID debit, CPListHeaderColumnID credit)
{
    const CPListHeaderColumnID id = header.GetColumnId(position);
    const bool shown = header.IsColumnVisible(position);
    if (id == debit || id == credit) {
        header.SetColumnVisible(header.FindColumn(debit), !shown);
        header.SetColumnVisible(header.FindColumn(credit), !shown);
        header.SetColumnVisible(header.FindColumn(amount), shown);
    } else if (id == amount) {
        header.SetColumnVisible(position, !shown);
        header.SetColumnVisible(header.FindColumn(debit), shown);
        header.SetColumnVisible(header.FindColumn(credit), shown);
    } else {
        header.SetColumnVisible(position, !shown);
    }
}

QLMInternetDataHeader::QLMInternetDataHeader(QLMCompteTel& module) : fModule(module) {}

QLMInternetDataHeader::~QLMInternetDataHeader() = default;

// The stored columns are read first, then declared again, so a header saved without one of the
// present columns gets it and the amount rule is applied to what was read.
void QLMInternetDataHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPListHeader::ReadFromStream(stream, format);
    Refresh();
}

CPListView* QLMInternetDataHeader::GetListView() const { return nullptr; }

void QLMInternetDataHeader::Refresh()
{
    QLMDeclareInternetColumns(*this, QLMInternetDataColumns(), kQLMLineAmount, kQLMLineDebit, kQLMLineCredit);
    CPListHeader::Refresh();
}

bool QLMInternetDataHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    CPGetIndString(kLineTips, int16_t(id + 2), text);
    return true;
}

void QLMInternetDataHeader::ToggleColumn(uint32_t position)
{
    QLMToggleInternetColumn(*this, position, kQLMLineAmount, kQLMLineDebit, kQLMLineCredit);
}

// The sort comes from the module rather than from the header, so what the header reports follows
// the order the module was given.
bool QLMInternetDataHeader::GetSortInfo(CPListHeaderColumnID& primary, bool& primaryAscending,
                                        CPListHeaderColumnID& secondary, bool& secondaryAscending) const
{
    const QLMCompteTelBase::LineSort& sort = fModule.GetLineSort();
    primary = CPListHeaderColumnID(sort.key1);
    primaryAscending = sort.ascending1 != 0;
    secondary = CPListHeaderColumnID(sort.key2);
    secondaryAscending = sort.ascending2 != 0;
    return true;
}

// Columns outside the date to credit range count as key 0, meaning no key. A primary column
// without a key is refused before anything changes; a secondary one is merely dropped, and the
// sort goes on with the primary alone.
bool QLMInternetDataHeader::SortByColumn(CPListHeaderColumnID primary, bool primaryAscending,
                                         CPListHeaderColumnID secondary, bool secondaryAscending)
{
    auto key = [](CPListHeaderColumnID column) {
        return column >= kQLMLineDate && column <= kQLMLineCredit ? int16_t(column) : int16_t(0);
    };
    if (key(primary) == 0)
        return false;
    // The selection is kept by line, the lines move under it.
    fModule.SetLineSort({key(primary), uint8_t(primaryAscending), key(secondary), uint8_t(secondaryAscending)});
    // The module has its new order before its listeners are told, so a list that reloads on the
    // notice reads the sorted lines.
    fModule.NotifyLinesChanged();
    return CPListHeader::SortByColumn(primary, primaryAscending, secondary, secondaryAscending);
}

QLMInternetOpHeader::QLMInternetOpHeader(QLMCompteTel& module) : QLMStdListHeader(module) {}

void QLMInternetOpHeader::ReadFromStream(CPStream& stream, const CPDataFormat* format)
{
    CPListHeader::ReadFromStream(stream, format);
    Refresh();
}

void QLMInternetOpHeader::Refresh()
{
    QLMDeclareInternetColumns(*this, QLMInternetOpColumns(), kQLMStdAmount, kQLMStdDebit, kQLMStdCredit);
    QLMStdListHeader::Refresh();
    // Hidden last, after the declaration and the base refresh, so that neither can leave the
    // expand column showing.
    SetColumnVisible(FindColumn(kQLMStdExpand), false);
}

bool QLMInternetOpHeader::GetColumnHelpTag(uint32_t, CPListHeaderColumnID id, StringPtr text)
{
    CPGetIndString(kOpTips, int16_t(id + 5), text);
    return true;
}

// ---------------------------------------------------------------- balances band

QLMInternetSoldesView::QLMInternetSoldesView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : QLMSlidingPanels(window, parent, id, left, top, width, height, autoresize), fModule(module)
{
    // The band follows two sources: the module for the mode, the selection and the stored balance,
    // and the account for changes to its own figures.
    module.GetTelBroadcaster().AddListener(this);
    module.GetTelCompte().AddListener(this);
    // Page 1 holds the bank and internet balances, page 2 the outstanding; a band built while an
    // outstanding is open starts on page 2.
    fPage = module.IsInOutstandingMode() ? 2 : 1;
}

QLMInternetSoldesView::~QLMInternetSoldesView() = default;

int16_t QLMInternetSoldesView::GetCurrentPanel() const { return fPage; }

// Asking for the present page, or one outside 1 to 2, does nothing, which also ends any call that
// comes back while the module changes mode.
void QLMInternetSoldesView::SetCurrentPanel(int16_t panel)
{
    if (panel == fPage || panel < 1 || panel > 2)
        return;
    fPage = panel;
    // Sliding the band changes the module's mode; the module's state decides the page.
    if (panel == 2 && !fModule.IsInOutstandingMode())
        fModule.StartConsultation();
    else if (panel == 1 && fModule.IsInOutstandingMode())
        fModule.LeaveOutstandingAndSelect();
    // Read again because the module may not have followed: if page 2 was asked for and no
    // consultation started, the page returns to 1.
    fPage = fModule.IsInOutstandingMode() ? 2 : 1;
    Invalidate();
}

// The parameter hides the field of the same name, so the value is that of the module passed in.
// Box 3 is box 1 less box 2 on both pages: a pointed balance of 1200 against an internet balance
// of 1150 gives 50. Nothing is stored, so a redraw is enough to show new figures.
double QLMInternetSoldesView::BoxValue(QLMCompteTel& fModule, int16_t page, int16_t box)
{
    if (page == 1) {
        MontantSet balances;
        fModule.GetTelCompte().GetSoldesCumules(balances);
        QLMCompteInternetPrefs prefs;
        fModule.ReadInternetPrefs(prefs);
        const double bank = balances.pointe;
        const double internet = prefs.Get(QLMCompteInternetPrefs::solde);
        return box == 1 ? bank : box == 2 ? internet : bank - internet;
    }
    const double total = fModule.GetOutstandingTotal();
    const double pointed = fModule.GetPointedSum();
    return box == 1 ? total : box == 2 ? pointed : total - pointed;
}

void QLMInternetSoldesView::BoxTexts(QLMCompteTel& fModule, int16_t page, int16_t box, StringPtr title,
                                     StringPtr value)
{
    const int16_t first = page == 1 ? kBalancePage : fModule.IsPointingOutstanding() ? kPointingPage : kConsultingPage;
    CPGetIndString(kBoxTitles, int16_t(first + box - 1), title);
    // While an outstanding is merely consulted, its total in box 1 is still shown, but the pointed
    // sum and the rest give way to a fixed text.
    if (page == 2 && box > 1 && fModule.IsConsultingOutstanding())
        CPGetIndString(kTelTexts, kNoValue, value);
    else
        Amount(fModule, BoxValue(fModule, page, box), value);
}

// Draws in the rectangle it is given and not in the view's bounds, as the printed first page uses
// it for its own band.
void QLMInternetSoldesView::DrawPanelContents(CPGraphicEnv& env, int16_t panel, const Rect& rect)
{
    for (int16_t n = 1; n <= 3; ++n) {
        DrawPanel(env, rect, n, 3);
        Rect box;
        int16_t remainder = 0;
        GetPanelRect(rect, n, 3, box, remainder);
        Str255 title, value;
        GetBoxTexts(panel, n, title, value);
        env.SetFont(0, 12, 0, 1);
        env.SetForeColor(0, 0, 0);
        env.DrawStringCentered(box.left, box.right, int16_t(box.top + kBoxTitleLine), title);
        const double amount = BoxValue(fModule, panel, n);
        // Box 3 takes its colour from the sign of the difference, with zero counted as credit;
        // boxes 1 and 2 use the neutral value colour. The font is set earlier because the cut
        // below depends on the text's width.
        UseGroupColor(env, fModule, n == 3 ? (amount < 0 ? kColorDebit : kColorCredit) : kColorValue);
        // Wider than its box, marked: never over the next box.
        CPMarkFigureCut(env, value, int16_t(box.right - box.left - 8));
        env.DrawStringCentered(box.left, box.right, int16_t(box.top + kBoxValueLine), value);
        env.SetStandardColors();
    }
}

// The panels lie side by side, one view width less the gap apart, so the point is first brought
// back to the first panel's place. With a width of 600 and a gap of 10, an h of 700 on panel 2
// becomes 110. Height is not tested, and a point between boxes gives 0.
int16_t QLMInternetSoldesView::BoxAt(Point where) const
{
    const int16_t h = int16_t(where.h - (GetCurrentPanel() - 1) * (GetWidth() - GetGap()));
    const Rect inner = InnerRect();
    for (int16_t n = 1; n <= 3; ++n) {
        Rect box;
        int16_t remainder = 0;
        GetPanelRect(inner, n, 3, box, remainder);
        if (h >= box.left && h < box.right)
            return n;
    }
    return 0;
}

void QLMInternetSoldesView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    // The box is the one where the drag began, since the mouse has moved by the time the data is
    // asked for.
    const int16_t box = BoxAt(GetDragStart());
    if (box == 0)
        return;
    Str255 title, value;
    GetBoxTexts(GetCurrentPanel(), box, title, value);
    SetDragText(value);
    // The value is a Pascal string: its first byte is the length and the characters follow it.
    AddDragData(drag, item, CPFourCC("TEXT"), value[0], value + 1, 0);
}

// Waits until the button is released or the mouse has moved 3 pixels in either direction. False
// means the press was a plain click, or fell outside the boxes, and the caller goes on to treat it
// as a click.
bool QLMInternetSoldesView::TrackValueDrag(Point where, uint16_t modifiers)
{
    constexpr int16_t kDragDistance = 3;
    if (BoxAt(where) == 0)
        return false;
    while (CPStillDown()) {
        Point mouse;
        GetMouseLocation(mouse);
        if (std::abs(mouse.h - where.h) >= kDragDistance || std::abs(mouse.v - where.v) >= kDragDistance) {
            CPDragFromView(*this, where, modifiers);
            return true;
        }
    }
    return false;
}

void QLMInternetSoldesView::ClickInPanel(Point where, int16_t panel, const Rect& inner, Point inPanel, int16_t button,
                                         int16_t clickCount, uint16_t modifiers)
{
    // Dragging is tried before the box is pressed; otherwise starting to drag the bank balance
    // would also open its detail window. BoxAt shifts the point itself, so it gets the view's
    // point, while the loop below uses the one already placed in the panel.
    if (button == 1 && clickCount == 1 && TrackValueDrag(where, modifiers))
        return;
    for (int16_t n = 1; n <= 3; ++n) {
        Rect box;
        int16_t remainder = 0;
        GetPanelRect(inner, n, 3, box, remainder);
        if (inPanel.h >= box.left && inPanel.h < box.right) {
            PressPanelBox(panel, n);
            return;
        }
    }
}

std::string QLMInternetSoldesView::GetPanelBoxName(int16_t panel, int16_t box) const
{
    Str255 title, value;
    GetBoxTexts(panel, box, title, value);
    return BoxName(title, value);
}

// The boxes of page 2 do not react. On page 1 the difference is computed from the other two, so
// there is nothing to open or enter and it beeps.
void QLMInternetSoldesView::PressPanelBox(int16_t panel, int16_t box)
{
    if (panel != 1)
        return;
    if (box == 1) {
        // The cleared operations behind the bank balance, in a detail window.
        QLMAmountDetailRequest request;
        request.kind = QLMAmountDetailRequest::kBalances;
        request.statusMask = QLMAmountDetailRequest::kCleared;
        request.devise = request.displayDevise = fModule.GetTelCompte().GetDevise();
        QLMCompteDetailWindows* windows = QLMGetCompteDetailWindows();
        // The beep covers both a missing detail window service and a window that could not be
        // opened.
        if (!windows || !windows->OpenAmountDetail(fModule.GetTelCompte(), request))
            CPBeep();
    } else if (box == 2) {
        fModule.AskInternetBalance();
        Invalidate();
    } else if (box == 3) {
        CPBeep();
    }
}

void QLMInternetSoldesView::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMInternetMessage && subCode == kQLMInternetOutstandingChanged && data) {
        // The message carries the new page as an int16_t. Storing it before the slide makes a
        // SetCurrentPanel for that page return at its first test, so showing a mode change does
        // not ask the module for another.
        fPage = *static_cast<int16_t*>(data);
        SlideToPanel(fPage, kSlideSpeed);
        Invalidate();
    } else if ((code == kQLMInternetMessage && (subCode == kQLMInternetBalanceStored ||
                                                 subCode == kQLMInternetSelectionChanged)) ||
               (code == CPFourCC("CPTE") &&
                (subCode == 6 || subCode == 7 || subCode == 8 || subCode == 12 || subCode == 14))) {
        Invalidate();
    }
}

// ---------------------------------------------------------------- downloaded lines

QLMInternetDataListView::QLMInternetDataListView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* parent,
                                                 int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, *module.GetDataHeader()),
      fModule(module)
{
    // The base class is given the module's own header, so that header must exist before this list
    // is built. The group is followed and its look applied before the first load, and the lines
    // come last.
    module.GetTelBroadcaster().AddListener(this);
    if (QLMCompteContainer* application = module.GetTelCompte().GetContainer())
        if ((fApplication = application->GetContainerBroadcaster()))
            fApplication->AddListener(this, true);
    FollowGroup();
    ApplyGroupLook();
    Reload();
}

// The application and group broadcasters are followed through stored pointers, either of which is
// null when the account has no container or no group.
QLMInternetDataListView::~QLMInternetDataListView()
{
    if (fGroupBroadcaster)
        fGroupBroadcaster->RemoveListener(this);
    if (fApplication)
        fApplication->RemoveListener(this);
}

// An unchanged broadcaster returns early, which keeps this list from being registered twice.
// Otherwise the old one is left before the new one is joined, so switches made in a former group
// no longer reach this list. An account without a group leaves the pointer null.
void QLMInternetDataListView::FollowGroup()
{
    QLMCompteGroup* group = fModule.GetTelCompte().GetGroup();
    CPBroadcaster* broadcaster = group ? group->GetUserBroadcaster() : nullptr;
    if (broadcaster == fGroupBroadcaster)
        return;
    if (fGroupBroadcaster)
        fGroupBroadcaster->RemoveListener(this);
    fGroupBroadcaster = broadcaster;
    if (broadcaster)
        broadcaster->AddListener(this, true);
}

// Without a group the separators and alternating rows stay as they are.
void QLMInternetDataListView::ApplyGroupLook()
{
    if (QLMCompteGroup* group = fModule.GetTelCompte().GetGroup()) {
        SetColumnSeparator(group->ShowsColumnSeparators());
        SetLineSeparator(group->ShowsLineSeparators());
        SetAlternatingRows(group->ShowsListingEffect());
    }
}

bool QLMInternetDataListView::GetToolTip(Point, StringPtr text, Rect& area)
{
    GetBounds(area);
    CPGetIndString(kListTips, kLinesTip, text);
    return text[0] != 0;
}

CPListHeader& QLMInternetDataListView::GetHeader() const { return *fModule.GetDataHeader(); }

int32_t QLMInternetDataListView::CountLines() const { return fModule.CountShownLines(); }

void QLMInternetDataListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    // Emptied first, so a line that no longer exists, an unknown column, or the unused side of
    // debit and credit gives a blank cell.
    text[0] = 0;
    QLMInternetDataItem item;
    if (!fModule.GetShownLine(line, item))
        return;
    switch (column) {
    case kQLMLineDate:
        CPDateToPString(item.date, text);
        return;
    case kQLMLineReference:
        CPCopyPString(item.reference, text);
        return;
    case kQLMLineLabel: {
        // The second text is joined to the label with the separator from the string list; when it
        // is empty the separator is left out too.
        std::string label(CPPStringView(item.label));
        if (item.text2[0] != 0) {
            Str255 separator;
            CPGetIndString(kTelTexts, kSeparator, separator);
            label += std::string(CPPStringView(separator)) + std::string(CPPStringView(item.text2));
        }
        CPSetPString(text, label);
        return;
    }
    case kQLMLineAmount:
        Amount(fModule, item.amount, text);
        return;
    // An amount of -45.20 shows as 45.20 under debit and leaves credit blank. Zero goes under
    // credit, as it does for the colour in PrepareCellText. The amount column keeps the sign.
    case kQLMLineDebit:
        if (item.amount < 0)
            Amount(fModule, -item.amount, text);
        return;
    case kQLMLineCredit:
        if (item.amount >= 0)
            Amount(fModule, item.amount, text);
        return;
    default:
        return;
    }
}

void QLMInternetDataListView::PrepareCellText(CPGraphicEnv& env, int32_t line)
{
    QLMInternetDataItem item;
    if (!fModule.GetShownLine(line, item))
        return;
    // With flags of 0 or 1, noMatch adds 2 and markedAdded adds 1, so both together give style 3.
    // The added mark counts only during a consultation; at other times such a line looks like the
    // rest.
    const int16_t style = int16_t(2 * item.noMatch + (fModule.IsConsultingOutstanding() ? item.markedAdded : 0));
    env.SetFont(int16_t(fModule.GetListFont()), int16_t(fModule.GetListFontSize()), style, 1);
    UseGroupColor(env, fModule, item.amount >= 0 ? kColorCredit : kColorDebit);
}

bool QLMInternetDataListView::ClickCell(int32_t line, CPListHeaderColumnID, Point, bool doubleClick, uint16_t)
{
    if (doubleClick)
        fModule.AddLineUnlessMatched(line);
    return true;
}

bool QLMInternetDataListView::HandleKey(int16_t key, uint16_t modifiers)
{
    // The module sees the key first, so its shortcuts win over the list's own keys; what it
    // refuses goes to the list.
    if (fModule.HandleKey(CPKeyEvent{key, modifiers}))
        return true;
    return CPListWithHeaderView::HandleKey(key, modifiers);
}

// Carries the list's selection to the module. The base call comes before the test, so command
// states are still updated during a reload. The flag serves twice: it stops a selection set by
// Reload from going back to the module, and it stops the module's selection message, sent in
// answer to this call, from reloading the list in the middle of the user's selection.
void QLMInternetDataListView::BroadcastCommandsChanged()
{
    CPListWithHeaderView::BroadcastCommandsChanged();
    if (fSyncing)
        return;
    fSyncing = true;
    fModule.SelectLineIndexes(SelectedIndexes(*this));
    fSyncing = false;
}

void QLMInternetDataListView::Reload()
{
    fSyncing = true;
    ShowModuleLines(*this, fModule.CountShownLines(), fModule.GetSelectedLineIndexes());
    fSyncing = false;
}

// True asks for the commands of the lines' list; the operations' list passes false.
void QLMInternetDataListView::ContextClickCell(int32_t, CPListHeaderColumnID, Point)
{
    QLMRunInternetContextMenu(fModule, fModule.GetContextMenuCommands(true),
                              [this](CPMenu& menu) { return TrackContextMenu(menu); });
}

int16_t QLMInternetDataListView::TrackContextMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

// Files of unknown type are accepted along with text, so a download without a proper type can
// still be dropped.
bool QLMInternetDataListView::AcceptsDroppedFile(OSType type) const
{
    return type == CPFourCC("????") || type == CPFourCC("TEXT");
}

bool QLMInternetDataListView::DropFile(const CPFileSpec& file, OSType type)
{
    if (!AcceptsDroppedFile(type))
        return false;
    // The drop counts as handled once the type is accepted, whatever comes of the import.
    fModule.ImportDroppedFile(file);
    return true;
}

void QLMInternetDataListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // The account may now belong to another group, so the followed broadcaster is changed before
    // the new group's look is read.
    if (code == CPFourCC("CONT") && subCode == 1) {
        FollowGroup();
        ApplyGroupLook();
        return;
    }
    // The range test relies on the three codes being consecutive, and the last branch takes
    // whatever is neither of the first two. A code added between them would switch the alternating
    // rows. A message without a flag counts as off.
    if (code == kQLMUserMessage && subCode >= kUserColumnSepChanged && subCode <= kUserListingChanged) {
        const bool on = QLMUserMessageData(subCode, data).Flag().value_or(false);
        if (subCode == kUserColumnSepChanged)
            SetColumnSeparator(on);
        else if (subCode == kUserLineSepChanged)
            SetLineSeparator(on);
        else
            SetAlternatingRows(on);
        return;
    }
    // The line height follows the font before the reload below: size 10 gives lines of 15.
    if (code == kQLMInternetMessage && subCode == kQLMInternetFontChanged)
        SetLineHeight(int16_t(fModule.GetListFontSize() + 5));
    if (code == kQLMInternetMessage) {
        // A selection change that this list caused itself is skipped, as the list already shows
        // it. The module's other messages end here without reaching the base class.
        if (subCode == kQLMInternetLinesChanged || subCode == kQLMInternetFontChanged ||
            (subCode == kQLMInternetSelectionChanged && !fSyncing))
            Reload();
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------- candidate operations

QLMInternetOpListView::QLMInternetOpListView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* parent,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : QLMStdListView(module, window, parent, id, left, top, width, height, autoresize), fModule(module)
{
    module.GetTelBroadcaster().AddListener(this);
    // Readers hear it as its help tag says it, apart from the statement's lines over it.
    Str255 tip;
    // The spoken name is the tip's text without its final period.
    std::string name = CPPStringToUTF8String(CPGetIndString(kListTips, kOperationsTip, tip));
    if (!name.empty() && name.back() == '.')
        name.pop_back();
    SetReaderTitle(name);
    Reload();
}

QLMInternetOpListView::~QLMInternetOpListView() = default;

int32_t QLMInternetOpListView::CountLines() const { return fModule.CountRows(); }

// Lines count from 1 here and the module's rows from 0. A line out of range gives false and leaves
// the output untouched.
bool QLMInternetOpListView::GetLineData(int32_t line, QLMStdListData& out) const
{
    if (line < 1 || line > fModule.CountRows())
        return false;
    out = fModule.GetRows()[size_t(line - 1)];
    return true;
}

// Gives the first row that SameStdListLine accepts, counted from 1; when there is none, the
// caller's line keeps its value.
bool QLMInternetOpListView::FindLine(const QLMStdListData& data, int32_t& line) const
{
    const auto& rows = fModule.GetRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (SameStdListLine(rows[i], data)) {
            line = int32_t(i + 1);
            return true;
        }
    return false;
}

bool QLMInternetOpListView::ClickCell(int32_t, CPListHeaderColumnID column, Point, bool doubleClick,
                                      uint16_t modifiers)
{
    // A single click needs nothing more here. A double click depends on the column: the note is
    // shown, the enclosure is opened, or only shown with the Option key held, and elsewhere the
    // operation is edited.
    if (!doubleClick)
        return true;
    if (column == kQLMStdNote)
        fModule.DoCommand(kQLMTelShowNoteCommand);
    else if (column == kQLMStdEnclosure)
        fModule.DoCommand((modifiers & kCPOptionKey) ? kQLMTelShowEnclosureCommand : kQLMTelOpenEnclosureCommand);
    else
        fModule.DoCommand(kQLMTelEditCommand);
    return true;
}

bool QLMInternetOpListView::HandleKey(int16_t key, uint16_t modifiers)
{
    if (fModule.HandleKey(CPKeyEvent{key, modifiers}))
        return true;
    return QLMStdListView::HandleKey(key, modifiers);
}

// Works with Reload as in the lines' list: fSyncing is raised in both, so a selection goes one way
// at a time.
void QLMInternetOpListView::BroadcastCommandsChanged()
{
    QLMStdListView::BroadcastCommandsChanged();
    if (fSyncing)
        return;
    fSyncing = true;
    fModule.SelectRowIndexes(SelectedIndexes(*this));
    fSyncing = false;
}

void QLMInternetOpListView::Reload()
{
    fSyncing = true;
    ShowModuleLines(*this, fModule.CountRows(), fModule.GetSelectedRowIndexes());
    fSyncing = false;
}

void QLMInternetOpListView::ContextClickCell(int32_t, CPListHeaderColumnID, Point)
{
    QLMRunInternetContextMenu(fModule, fModule.GetContextMenuCommands(false),
                              [this](CPMenu& menu) { return TrackContextMenu(menu); });
}

// LineAtPoint and GetLineRect count lines from 0, but GetRowNote counts from 1, hence the added
// one. The note is cut to 255 bytes, the most a Pascal string can hold. A row without a note falls
// through to the list's tip.
bool QLMInternetOpListView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    // Over the note column, the row's note; elsewhere the list's own tip.
    int32_t line = -1;
    std::string note;
    if (LineAtPoint(where, line) && line >= 0 && GetHeader().GetColumnId(GetHeader().ColumnAtX(where.h)) == kQLMStdNote &&
        fModule.GetRowNote(line + 1, note)) {
        CPSetPString(text, std::string_view(note).substr(0, 255));
        area = GetLineRect(line);
        return true;
    }
    GetBounds(area);
    CPGetIndString(kListTips, kOperationsTip, text);
    return text[0] != 0;
}

int16_t QLMInternetOpListView::TrackContextMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

void QLMRunInternetContextMenu(QLMCompteTel& module, const std::vector<CPCommandID>& commands,
                               const std::function<int16_t(CPMenu&)>& track)
{
    // An empty command list shows no menu at all.
    if (commands.empty())
        return;
    CPMenu menu(int16_t(0));
    // A command of 0 becomes a separator and still takes a place in the menu, so menu item n
    // matches commands[n - 1]. With three entries of which the second is 0, choosing item 3 runs
    // the third command.
    for (CPCommandID command : commands) {
        Str255 title;
        if (command == 0)
            menu.AppendSeparator(false);
        else
            menu.AppendItem(QLMCompteTel::GetCommandTitle(command, title), true, false, false);
    }
    // No choice, a position beyond the commands and a separator all end without running anything.
    const int16_t chosen = track(menu);
    if (chosen >= 1 && chosen <= int16_t(commands.size()) && commands[size_t(chosen - 1)] != 0)
        module.ProcessCommand(commands[size_t(chosen - 1)]);
}

// ---------------------------------------------------------------- the lines' corner box

QLMInternetDataDisplayView::QLMInternetDataDisplayView(QLMCompteTel& module, QLMInternetDataListView& list,
                                                       int32_t id)
    : CPListWithHeaderDisplayView(list, id), fModule(module)
{
}

int16_t QLMInternetDataDisplayView::TrackMenu(CPMenu& menu, int16_t& subItem)
{
    return menu.TrackPopUp(this, nullptr, &subItem);
}

void QLMInternetDataDisplayView::OpenMenu()
{
    QLMInternetDataHeader& header = *fModule.GetDataHeader();
    CPMenu menu(0);
    int16_t fontsItem = 0, sizesItem = 0;
    // Gives, for each column item at the top of the menu, that column's position in the header;
    // the two sub-menus' item numbers come back through the last arguments.
    const std::vector<uint32_t> positions =
        CPAppendSetUpItems(menu, header, fFonts, int16_t(fModule.GetListFont()), fSizes,
                           int16_t(fModule.GetListFontSize()), fontsItem, sizesItem);
    const int16_t columns = int16_t(positions.size());
    CPAppendResourceSetsToMenu(menu, nullptr, nullptr);
    int16_t subItem = 0;
    const int16_t choice = TrackMenu(menu, subItem);
    if (choice <= 0)
        return;
    if (choice <= columns) {
        // Goes through the header's own toggle, so choosing debit, credit or amount here obeys the
        // same exclusion as elsewhere.
        header.ToggleColumn(positions[size_t(choice - 1)]);
        return;
    }
    if (choice == fontsItem || choice == sizesItem) {
        // A sub-menu title chosen without one of its entries changes nothing.
        if (subItem <= 0)
            return;
        if (choice == sizesItem)
            fModule.SetListFontSize(uint16_t(fSizes.GetItemSize(subItem)));
        else
            fModule.SetListFont(uint16_t(fFonts.GetItemFontNumber(subItem)));
        return;
    }
    // The separator and the two sub-menus stand between the columns and "Présentation d'origine".
    bool reset = false;
    // The choice is counted again from the first item after those three: with 8 columns, items 9
    // to 11 are the separator and sub-menus, and item 12 becomes 1. A reset restores the header's
    // columns, while other handled choices just refresh it.
    if (CPHandleListMenuChoice(header, nullptr, nullptr, int16_t(choice - columns - 3), nullptr, reset, nullptr)) {
        if (reset)
            header.Reset();
        else
            header.Refresh();
    }
}

void QLMInternetOpListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMInternetMessage) {
        // The reload for a selection change is skipped while this list is sending its own
        // selection. Messages other than the module's go on to the base list, which follows the
        // account's side.
        if (subCode == kQLMInternetRowsChanged || subCode == kQLMInternetColorModeChanged ||
            (subCode == kQLMInternetSelectionChanged && !fSyncing))
            Reload();
        return;
    }
    QLMStdListView::ListenToMessage(broadcaster, code, subCode, data);
}

// ---------------------------------------------------------------- selection summary

QLMInternetBottomView::QLMInternetBottomView(QLMCompteTel& module, CPWindow* window, CPPaneContainer* bottomBar,
                                             int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                             uint64_t autoresize)
    : CPPlacardView(window, bottomBar, id, left, top, width, height, autoresize), fModule(module)
{
    // The account is followed as well as the module, because the summary adds up amounts of
    // operations that can be changed without the selection moving.
    module.GetTelBroadcaster().AddListener(this);
    module.GetTelCompte().AddListener(this);
}

QLMInternetBottomView::~QLMInternetBottomView() = default;

// Adds up the selected lines, then the selected operations, and gives the difference: lines of -30
// and -20 against an operation of -50 give -50, -50 and 0. With nothing selected on either side
// the text stays empty, and Draw takes that as nothing to write.
StringPtr QLMInternetBottomView::SummaryText(QLMCompteTel& fModule, StringPtr text)
{
    text[0] = 0;
    const auto lines = fModule.GetSelectedLineIndexes();
    const auto rows = fModule.GetSelectedRowIndexes();
    if (lines.empty() && rows.empty())
        return text;
    double l = 0, o = 0;
    // The indexes go straight into the module's vectors, so its selections must stay within its
    // current lines and rows.
    for (int32_t i : lines)
        l += fModule.GetShownLines()[size_t(i)].amount;
    for (int32_t j : rows) {
        // Rows of another kind may be selected but do not enter the sum.
        if (fModule.GetRows()[size_t(j)].kind != 1)
            continue;
        Operation op;
        // This call counts rows from 1, while the selection counts from 0.
        fModule.GetOperationOfRow(j + 1, op);
        o += op.Get(Operation::montant);
    }
    Str255 a, b, c;
    CPGetIndString(kTelTexts, kSummary, text);
    // The three amounts have a buffer each and replace parameters 1, 2 and 3 of the text just
    // loaded.
    CPReplaceParam(text, '1', Amount(fModule, l, a));
    CPReplaceParam(text, '2', Amount(fModule, o, b));
    CPReplaceParam(text, '3', Amount(fModule, l - o, c));
    return text;
}

void QLMInternetBottomView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPPlacardView::Draw(env, area);
    Str255 text;
    if (GetSummaryText(text)[0] == 0)
        return;
    Rect frame;
    // The text is placed from the view's bounds and not from the area to redraw, so a partial
    // redraw does not move it.
    GetBounds(frame);
    env.SetFont(0, kSummarySize, 0, 1);
    env.SetForeColor(0, 0, 0);
    env.MoveTo(int16_t(frame.left + kSummaryLeft), int16_t(frame.top + kSummaryTop));
    env.DrawString(text);
}

void QLMInternetBottomView::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    // Redrawing is enough, since the sums are worked out again at each Draw.
    if ((code == kQLMInternetMessage && (subCode == kQLMInternetSelectionChanged || subCode == kQLMInternetLinesChanged ||
                                         subCode == kQLMInternetRowsChanged)) ||
        (code == CPFourCC("CPTE") && (subCode == 6 || subCode == 7 || subCode == 8 || subCode == 12 || subCode == 14)))
        Invalidate();
}
