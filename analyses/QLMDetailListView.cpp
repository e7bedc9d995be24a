/*
 * Holds the views of a detail window: the list, its set-up menu, the sliding totals panels and the
 * status line at the bottom. They keep almost no data of their own, reading rows, totals, modes
 * and texts from one shared QLMDetail and sending clicks and menu choices back to it. Its messages
 * then make the list and the totals redraw, and the list passes the redraw on to the status line.
 * To save reading, the list keeps one prepared line, which has to be dropped whenever rows or
 * currencies change.
 */
#include "analyses/QLMDetailListView.h"

#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"

#include <algorithm>
#include <string>
#include "core/CPStringLists.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPGeometry.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPeerFactory.h"
#include "ui/lists/CPListLayouts.h"

namespace {

constexpr uint64_t kFollowsWindow = kCPWidthFollows | kCPHeightFollows;
// Along the bottom edge, as wide as the window.
constexpr uint64_t kFollowsBottom = kCPWidthFollows | kCPTopFlexible;

constexpr int16_t kStatusTexts = 376, kTotalsHelpItem = 11, kOpenBracketItem = 18, kCloseBracketItem = 19;
constexpr int16_t kSlideSpeed = 30;

// "Affichage Totaux": by state, by sign, a separator, "Masquer les totaux".
constexpr int16_t kTotalsMenu = 47;
// The separator counts as item 3.
constexpr int16_t kHideTotalsItem = 4;

// The contextual menu's commands, 0 for a separator.
constexpr CPCommandID kContextCommands[] = {9000, 0, 13, 501, 0, 9013, 0, 9001};

// Three of the commands have their own wording here, and the rest take the text that the handler
// gives them.
void ContextItemText(CPCommandHandler& handler, CPCommandID command, StringPtr text)
{
    text[0] = 0;
    switch (command) {
    case 9000: CPGetIndString(406, 1, text); break;
    case 9013: CPGetIndString(271, 10, text); break;
    case 9001: CPGetIndString(408, 17, text); break;
    default: handler.GetCommandText(command, text); break;
    }
}

} // namespace

// The detail must outlive the view, which keeps a reference to it and uses it again in its
// destructor. The view makes itself known as the header's list and as the detail's selection, and
// takes the detail's rows as its array.
QLMDetailListView::QLMDetailListView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id,
                                     int16_t left, int16_t top, int16_t width, int16_t height)
    : CPListWithHeaderView(window, container, id, left, top, width, height, kFollowsWindow, detail.GetListHeader()),
      fDetail(detail), fLine(detail)
{
    detail.GetListHeader().SetListView(this);
    detail.GetDetailBroadcaster().AddListener(this);
    detail.SetSelection(this);
    SetArray(&detail.GetItems());
    SetCanDragLines(true);
}

void QLMDetailListView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    CPHandleStream handle;
    CPTabCrStream stream(handle, true);
    // The text stream writes through to the handle stream, so the handle has its contents before
    // it is given to the drag.
    WriteSelectedLinesText(stream);
    AddDragDataFromHandle(drag, item, CPFourCC("TEXT"), handle.GetHandle(), 0);
}

QLMDetailListView::~QLMDetailListView()
{
    // Undoes the links made by the constructor, so neither the detail nor the header keeps a
    // pointer to a view that is gone.
    fDetail.SetSelection(nullptr);
    fDetail.GetListHeader().SetListView(nullptr);
}

void QLMDetailListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    // The platform list draws lines from 1.
    text[0] = 0;
    // A line outside the rows gives an empty text.
    if (line < 1 || uint32_t(line) > fDetail.CountRows())
        return;
    if (line != fPrepared) {
        fLine.Prepare(uint32_t(line - 1));
        fPrepared = line;
    }
    fLine.GetCellText(column, text);
}

// A single click does nothing more here. A double click on the note or enclosure column runs a
// command, with the option key choosing another one for enclosures, and on any other column it
// edits the selection.
bool QLMDetailListView::ClickCell(int32_t, CPListHeaderColumnID column, Point, bool doubleClick, uint16_t modifiers)
{
    if (!doubleClick)
        return true;
    const bool option = (modifiers & kCPOptionKey) != 0;
    CPCommandID command = 0;
    if (column == kDetailColNote)
        command = 9007;
    else if (column == kDetailColPJ)
        command = option ? 9005 : 9006;
    if (command) {
        bool enabled = false, marked = false;
        // A disabled command is dropped quietly; the click does not fall back on editing.
        if (fDetail.GetCommandStatus(command, enabled, marked) && enabled)
            fDetail.DoCommand(command);
    } else {
        fDetail.EditSelected(option);
    }
    return true;
}

void QLMDetailListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMDetailMessage || (code == kQLMModuleMessage && subCode == kQLMModuleCurrencyChanged)) {
        // Whatever changed, the prepared line may hold old amounts. -1 matches no valid line, so
        // the next cell reads its records again.
        fPrepared = -1;
        // These are the two messages after which the line count is set again; for the others a
        // redraw is enough.
        if (code == kQLMDetailMessage && (subCode == kDetailReloaded || subCode == kDetailSortChanged))
            SetLineCount(int32_t(fDetail.CountRows()));
        RefreshAll();
        if (fBottom)
            fBottom->Invalidate();
        // Messages of the detail and of the currency stop here. Only the remaining ones, such as
        // those of the rows array, go on to the base class.
        return;
    }
    // The rows array's own messages move the lines; a line's text may follow.
    fPrepared = -1;
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

void QLMDetailListView::BroadcastCommandsChanged()
{
    CPListWithHeaderView::BroadcastCommandsChanged();
    // The bottom view has no listener of its own, so the list tells it to draw its text again. The
    // pointer may be null.
    if (fBottom)
        fBottom->Invalidate();
}

void QLMDetailListView::ContextClickCell(int32_t, CPListHeaderColumnID, Point)
{
    CPMenu menu(int16_t(0));
    // Separators take up an item, so the menu and the table stay in step: item 3 is entry 2 of the
    // table, command 13. A command added to the table needs no other numbering.
    for (CPCommandID command : kContextCommands) {
        if (!command) {
            menu.AppendSeparator(false);
            continue;
        }
        Str255 text;
        ContextItemText(fDetail, command, text);
        // Both start false, so a command that the detail does not answer for appears disabled.
        bool enabled = false, marked = false;
        fDetail.GetCommandStatus(command, enabled, marked);
        menu.AppendItem(text, enabled, false, false);
    }
    const int16_t chosen = menu.TrackPopUp(this, nullptr, nullptr);
    // Rules out a dismissed menu, a number past the table and a separator, whose entry is 0.
    if (chosen >= 1 && size_t(chosen) <= std::size(kContextCommands) && kContextCommands[chosen - 1])
        fDetail.ProcessCommand(kContextCommands[chosen - 1]);
}

void QLMDetailListView::PrepareCellText(CPGraphicEnv& env, int32_t line)
{
    env.SetStandardColors();
    env.SetFont(fDetail.GetFont(), fDetail.GetFontSize(), 0, 1);
    // In dark mode or without colour the text keeps the standard colours set above. The line test
    // also keeps Prepare from being called for a row that does not exist.
    if (line < 1 || uint32_t(line) > fDetail.CountRows() || env.IsDarkMode() || !env.IsColor())
        return;
    // Shares the prepared line with GetCellText, so whichever of the two runs first does the
    // reading for both.
    if (line != fPrepared) {
        fLine.Prepare(uint32_t(line - 1));
        fPrepared = line;
    }
    int16_t colour = 0;
    if (fDetail.GetTotalsMode() == kDetailTotalsByState) {
        static constexpr int16_t kByState[3] = {3, 4, 5};
        // States 0, 1 and 2 take the group's colours 3, 4 and 5, the numbers that the totals by
        // state use as well. A higher state is held at 2 and so takes colour 5.
        colour = kByState[std::min<int>(fLine.GetRow().state, 2)];
    } else {
        // In every other totals mode the colour follows the side, 2 for a receipt and 1 for an
        // expense.
        colour = fLine.IsCredit() ? 2 : 1;
    }
    CPRGBColor rgb;
    if (QLMCompteGroup* group = fDetail.GetGroup(); group && group->GetColorInfo(colour, rgb))
        env.SetForeColor(rgb.red, rgb.green, rgb.blue);
}

void QLMDetailListView::DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited)
{
    if (!IsPrinting()) {
        CPListWithHeaderView::DrawLine(env, line, area, hilited);
        return;
    }
    constexpr int16_t kPrintDrop = 2;
    // On paper the line moves down 2 points. Top and bottom move together, so its height stays the
    // same.
    CPListWithHeaderView::DrawLine(env, line, Rect{int16_t(area.top + kPrintDrop), area.left,
                                                   int16_t(area.bottom + kPrintDrop), area.right}, hilited);
}

// The titles cover the top of the band, and the first line begins on their last point. With a band
// from 100 and titles 17 high, lines are counted from 116.
int32_t QLMDetailListView::CountPrintLines(const Rect& band) const
{
    // As the printed list places them: its titles, then the lines from the titles' last point.
    return LinesPerPage(Rect{int16_t(band.top + GetHeaderHeight() - 1), band.left, band.bottom, band.right});
}

int32_t QLMDetailListView::FirstLineOfPage(int16_t page)
{
    // Page 1, or a list whose first page has not been measured, is left to the base class.
    if (page <= 1 || fFirstPageLines <= 0)
        return CPListWithHeaderView::FirstLineOfPage(page);
    return 1 + fFirstPageLines + (page - 2) * fOtherPageLines;
}

QLMDetailDisplayView::QLMDetailDisplayView(QLMDetail& detail, QLMDetailListView& list, int32_t id)
    : CPListWithHeaderDisplayView(list, id), fDetail(detail)
{
}

int16_t QLMDetailDisplayView::TrackMenu(CPMenu& menu, int16_t& subItem)
{
    return menu.TrackPopUp(this, nullptr, &subItem);
}

void QLMDetailDisplayView::OpenMenu()
{
    CPMenu menu(0);
    int16_t fontsItem = 0, sizesItem = 0;
    // The returned positions say which header column stands behind each of the first menu items.
    // ChooseSetUpItem depends on this order: columns, separator, fonts, sizes, then the layouts
    // added below.
    const std::vector<uint32_t> columns = CPAppendSetUpItems(menu, fDetail.GetListHeader(), fFonts, fDetail.GetFont(),
                                                             fSizes, fDetail.GetFontSize(), fontsItem, sizesItem);
    CPAppendResourceSetsToMenu(menu, fDetail.GetListColumnsSet(), nullptr);
    int16_t subItem = 0;
    const int16_t choice = TrackMenu(menu, subItem);
    ChooseSetUpItem(columns, fontsItem, sizesItem, choice, subItem);
}

void QLMDetailDisplayView::ChooseSetUpItem(const std::vector<uint32_t>& columns, int16_t fontsItem,
                                           int16_t sizesItem, int16_t choice, int16_t subItem)
{
    if (choice <= 0)
        return;
    QLMDetailListHeader& header = fDetail.GetListHeader();
    const int16_t count = int16_t(columns.size());
    if (choice <= count) {
        // Menu items count from 1 and the vector from 0.
        const uint32_t position = columns[size_t(choice - 1)];
        const CPListHeaderColumnID id = header.GetColumnId(position);
        const bool show = !header.IsColumnVisible(position);
        // "Dépense" and "Recette" go together, "Montant" the other way.
        if (id == kDetailColDepense || id == kDetailColRecette || id == kDetailColMontant) {
            // Works out whether the single amount column is to be shown; the halves get the
            // opposite. Choosing a hidden half gives false, so both halves appear, and choosing
            // the visible amount column gives false too, with the same result.
            const bool amount = id == kDetailColMontant ? show : !show;
            header.ShowColumn(kDetailColMontant, amount);
            header.ShowColumn(kDetailColDepense, !amount);
            header.ShowColumn(kDetailColRecette, !amount);
        } else {
            header.SetColumnVisible(position, show);
        }
        header.ColumnsChanged();
        return;
    }
    if (choice == fontsItem) {
        Str255 name;
        // A choice without a sub-item, or a font without a name, leaves the font alone.
        if (subItem > 0 && fFonts.GetItemFontName(subItem, name)[0])
            fDetail.SetFontByName(name);
        return;
    }
    if (choice == sizesItem) {
        if (subItem > 0)
            fDetail.SetFontSize(fSizes.GetItemSize(subItem));
        return;
    }
    // The separator and the two sub-menus stand between the columns and the layouts.
    Str255 name;
    CPGetIndString(363, 2, name);
    bool rebuild = false;
    // Takes off the columns and the three items after them. With 20 columns the separator is item
    // 21, fonts 22 and sizes 23, so the first layout, item 24, becomes 1.
    if (CPHandleListMenuChoice(header, fDetail.GetListColumnsSet(), nullptr, int16_t(choice - count - 3), name,
                               rebuild, &fLayoutsDialogPosition)) {
        // A choice that asks for a rebuild resets the header; otherwise Refresh runs the column
        // rules again over the items it has.
        if (rebuild)
            header.Reset();
        else
            header.Refresh();
    }
}

bool QLMDetailDisplayView::GetHelpTag(Point, StringPtr text, Rect& area)
{
    // The tag covers the whole view, wherever the pointer is. An empty text means no tag.
    GetBounds(area);
    CPGetIndString(403, 41, text);
    return text[0] != 0;
}

std::vector<uint32_t> QLMDetailListView::GetSelectedLines() const
{
    // The base method is named in full because this one hides it. It fills an array that counts
    // from 1, hence the loop bounds below.
    CPLineIndexArray lines;
    CPListView::GetSelectedLines(lines);
    std::vector<uint32_t> out;
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        out.push_back(uint32_t(line));
    }
    return out;
}

void QLMDetailListView::SelectOnly(uint32_t line)
{
    SelectOneLine(int32_t(line));
    // Scrolls to the line, which may have been selected out of sight.
    ShowSelection();
}

QLMDetailTotauxView::QLMDetailTotauxView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height)
    : QLMSlidingPanels(window, container, id, left, top, width, height, kCPWidthFollows | kCPBottomFlexible),
      fDetail(detail)
{
    // Totals change with the detail's messages and their currency with the module's, so the view
    // listens to both.
    detail.GetDetailBroadcaster().AddListener(this);
    static_cast<QLMModule&>(detail).AddListener(this);
    LayoutPanels();
}

QLMDetailTotauxView::~QLMDetailTotauxView() { RemoveFromContainer(); }

int16_t QLMDetailTotauxView::GetCurrentPanel() const
{
    // The panel is worked out from the detail's totals mode and not stored here. A mode without
    // its own case shows panel 1, the totals by state.
    switch (fDetail.GetTotalsMode()) {
    case kDetailTotalsByTva: return 3;
    case kDetailTotalsBySign: return 2;
    default: return 1;
    }
}

void QLMDetailTotauxView::SetCurrentPanel(int16_t page)
{
    // Changes the mode only. The panels slide when the detail's message about it arrives in
    // ListenToMessage.
    fDetail.SetTotalsMode(page == 3 ? kDetailTotalsByTva : page == 2 ? kDetailTotalsBySign : kDetailTotalsByState);
}

namespace {
// The group's colour 2 for an amount above 0, else 1.
int16_t ColourBySign(double amount) { return amount > 0 ? 2 : 1; }
} // namespace

// Gives the amount, label and colour of one box, counted from 1. For a box outside the panel it
// returns false and leaves amount, label and colour untouched, so callers must test the result or
// stay within CountTotals.
bool QLMDetailTotauxView::GetPanelValue(int16_t page, int16_t total, double& amount, StringPtr label,
                                        int16_t& colour) const
{
    const QLMDetailTotals& totals = fDetail.GetTotals();
    const QLMDetailVatTotals& tva = fDetail.GetVatTotals();
    if (total < 1 || total > CountTotals(page))
        return false;
    int16_t item = 0;
    switch (page) {
    case 1: {
        // The boxes run from cleared to committed to planned, then their sum. The label table has
        // four entries, the colours and states only three.
        static constexpr int16_t kItems[4] = {31, 30, 29, 32};
        static constexpr int16_t kColours[3] = {5, 4, 3};
        static constexpr int kStates[3] = {kOpPointe, kOpEngage, kOpPrevu};
        item = kItems[total - 1];
        // Box 4 must be told apart first, since kStates has no fourth entry. Expenses and receipts
        // are added, so expenses have to carry their own sign: -300 and 500 give 200.
        amount = total == 4 ? totals.Sum() : totals.expenses[kStates[total - 1]] + totals.receipts[kStates[total - 1]];
        colour = total == 4 ? ColourBySign(amount) : kColours[total - 1];
        break;
    }
    case 2: {
        item = total == 1 ? 8 : total == 2 ? 9 : 32;
        double expenses = 0.0, receipts = 0.0;
        for (int i = 0; i < 3; ++i) {
            expenses += totals.expenses[i];
            receipts += totals.receipts[i];
        }
        amount = total == 1 ? expenses : total == 2 ? receipts : expenses + receipts;
        // The first two boxes have the fixed colours of their side; only the overall total follows
        // its sign.
        colour = total == 1 ? 1 : total == 2 ? 2 : ColourBySign(amount);
        break;
    }
    default:
        // The labels of the tax panel follow each other from item 48, so box 2 reads item 49. The
        // boxes are net, tax and the sum of both.
        item = int16_t(47 + total);
        amount = total == 1 ? tva.ht : total == 2 ? tva.tva : tva.ht + tva.tva;
        colour = ColourBySign(amount);
        break;
    }
    CPGetIndString(375, item, label);
    return true;
}

namespace {

std::string PText(ConstStringPtr text) { return std::string(CPPStringView(text)); }

// The symbol of one of the group's currencies; empty when it has none.
std::string DeviseSymbol(const QLMCompteGroup* group, DeviseCode code)
{
    // Without a group the loop does not start and the symbol is empty. Currencies are counted from
    // 1.
    for (int16_t i = 1; group && i <= group->CountDevises(); ++i) {
        DeviseCode found;
        Str255 name, fullName, symbol;
        if (group->GetDeviseAt(i, found, name, fullName, symbol) && found == code)
            return PText(symbol);
    }
    return {};
}

} // namespace

bool QLMDetailTotauxView::GetPanelTexts(int16_t page, int16_t total, StringPtr label, StringPtr amount,
                                        StringPtr converted, int16_t& colour) const
{
    // Emptied before anything can return, because callers take an empty text to mean that there is
    // no second currency.
    converted[0] = 0;
    double value = 0.0;
    if (!GetPanelValue(page, total, value, label, colour))
        return false;
    const QLMCompteGroup* group = fDetail.GetGroup();
    const bool grouping = group && group->UsesThousandsSeparator();
    CPNumberToPString(amount, fDetail.GetDecimals(), grouping, value);
    const DeviseCode reference = fDetail.GetReferenceCurrency(), display = fDetail.GetDisplayCurrency();
    // With no second currency to show, the amount stays a bare number without a symbol.
    if (reference.IsNone() || display.IsNone() || reference == display)
        return true;
    Str255 number, open, close;
    CPNumberToPString(number, fDetail.GetDecimals(), grouping,
                      fDetail.ConvertAmount(reference, DeviseCode{}, value, value));
    // The converted number and its symbol are used twice: alone in converted, for boxes too narrow
    // for both, and between brackets after the main amount.
    const std::string shown = PText(number) + " " + DeviseSymbol(group, display);
    CPGetIndString(kStatusTexts, kOpenBracketItem, open);
    CPGetIndString(kStatusTexts, kCloseBracketItem, close);
    CPSetPString(converted, shown.substr(0, 255));
    // The old amount is part of the new text, which is put together in a string before amount is
    // written over. The cut at 255 can take off the closing bracket.
    CPSetPString(amount, (PText(amount) + " " + DeviseSymbol(group, reference) + PText(open) + shown + PText(close))
                             .substr(0, 255));
    return true;
}

void QLMDetailTotauxView::DrawPanelContents(CPGraphicEnv& env, int16_t page, const Rect& rect)
{
    QLMCompteGroup* group = fDetail.GetGroup();
    const int16_t count = CountTotals(page);
    // Text 17 points below a total's top on screen, 20 on paper.
    const int16_t baseline = IsPrinting() ? 20 : 17;
    for (int16_t n = 1; n <= count; ++n) {
        DrawPanel(env, rect, n, count);
        Rect box;
        int16_t remainder = 0;
        GetPanelRect(rect, n, count, box, remainder);
        int16_t colour = 0;
        Str255 label, text, converted;
        // The result need not be tested: n stays between 1 and CountTotals, the range that
        // GetPanelValue accepts.
        GetPanelTexts(page, n, label, text, converted, colour);
        env.SetStandardColors();
        env.SetFont(0, 11, 0, 1);
        CPRGBColor rgb;
        // Without a colour device or a group, the text keeps the standard colours.
        if (env.IsColor() && group && group->GetColorInfo(colour, rgb))
            env.SetForeColor(rgb.red, rgb.green, rgb.blue);
        const int16_t v = int16_t(box.top + baseline);
        // Wider than its box, marked: never over the label or the next box.
        CPMarkAmountCut(env, text, int16_t(box.right - box.left - 16));
        // The 16 points are the margins of 8 on each side of the box. Both texts are cut to fit
        // before anything is measured.
        CPMarkAmountCut(env, converted, int16_t(box.right - box.left - 16));
        const int16_t amountWidth = env.TextWidth(text);
        // The label keeps what the amount leaves it.
        const int16_t room = int16_t(box.right - box.left - amountWidth - 20);
        // Applies only when there is a converted amount and the label would have less than 8
        // points to spare. The label is then left out, and the converted amount stands in the
        // middle of the box.
        if (converted[0] && room - env.TextWidth(label) < 8) {
            // Too narrow for both amounts: the converted one alone.
            env.DrawStringCentered(box.left, box.right, v, converted);
        } else {
            env.DrawStringRight(int16_t(box.right - 8), v, text);
            // A label too long for its room is shortened, and with no room at all it is not drawn.
            // The amount has priority.
            if (room > 0) {
                env.TruncateText(label, room, false, true);
                env.MoveTo(int16_t(box.left + 8), v);
                env.DrawString(label);
            }
        }
        // Puts the colours back, so the next panel box is not drawn in this total's colour.
        env.SetStandardColors();
    }
}

void QLMDetailTotauxView::AdjustPanelCursor(int16_t, const Rect&, Point) { CPSetCursor(0); }

int16_t QLMDetailTotauxView::TotalAt(int16_t page, const Rect& inner, Point inPanel) const
{
    return PanelAt(inner, CountTotals(page), inPanel);
}

void QLMDetailTotauxView::ClickInPanel(Point, int16_t page, const Rect& inner, Point inPanel, int16_t button,
                                       int16_t clickCount, uint16_t modifiers)
{
    // The kind of click is known only after tracking. A context or long click opens the menu, a
    // multiple click opens the box under the pointer, and a plain click does nothing here.
    const int16_t click = TrackClickOrDrag(button, clickCount, modifiers);
    if (click == kCPClickContext || click == kCPClickLong) {
        OpenPanelMenu(page);
    } else if (click == kCPClickMultiple) {
        // 0 means that the click fell outside the boxes.
        if (const int16_t total = TotalAt(page, inner, inPanel))
            PressPanelBox(page, total);
    }
}

bool QLMDetailTotauxView::OpenPanelMenu(int16_t)
{
    CPMenu menu(kTotalsMenu, 0);
    const uint8_t mode = fDetail.GetTotalsMode();
    // The first two modes match items 1 and 2, so mode 1 ticks item 2. A later mode has no item in
    // this menu and nothing is ticked.
    if (mode <= kDetailTotalsBySign)
        menu.CheckItem(int16_t(mode + 1));
    ChooseMenuItem(TrackMenu(menu));
    return true;
}

void QLMDetailTotauxView::PressPanelBox(int16_t, int16_t total) { fDetail.OpenSubDetail(total); }

std::string QLMDetailTotauxView::GetPanelBoxName(int16_t page, int16_t total) const
{
    Str255 label, amount, converted;
    int16_t colour = 0;
    if (!GetPanelTexts(page, total, label, amount, converted, colour))
        return {};
    return BoxName(label, amount);
}

bool QLMDetailTotauxView::GetPanelToolTip(Point where, int16_t, const Rect&, Point, StringPtr text, Rect& area)
{
    // The tool tip is the view's own help text, the same for every box.
    return GetHelpTag(where, text, area);
}

bool QLMDetailTotauxView::GetHelpTag(Point, StringPtr text, Rect& area)
{
    GetBounds(area);
    CPGetIndString(kStatusTexts, kTotalsHelpItem, text);
    return text[0] != 0;
}

int16_t QLMDetailTotauxView::TrackMenu(CPMenu& menu) { return menu.TrackPopUp(this, nullptr, nullptr); }

void QLMDetailTotauxView::ChooseMenuItem(int16_t item)
{
    // A dismissed menu and the separator match neither test and change nothing. The last item
    // toggles the totals, which hides them because the menu is opened from the visible panels.
    if (item == 1 || item == 2)
        fDetail.SetTotalsMode(item == 1 ? kDetailTotalsByState : kDetailTotalsBySign);
    else if (item == kHideTotalsItem)
        fDetail.ToggleTotals();
}

void QLMDetailTotauxView::PrintPanels(CPPrintPage* page, CPGraphicEnv& env, const Rect& band)
{
    // Printing mode makes DrawPanelContents use its paper baseline, and must be on before it
    // draws. Only the current panel is printed, without its neighbours.
    BeginPrinting(page);
    try {
        DrawPanelContents(env, GetCurrentPanel(), band);
    } catch (...) {
        // The band stays as far as it was drawn.
    }
    // Reached even when drawing throws, because the exception is caught above. Otherwise the view
    // would stay in printing mode and draw wrongly on screen.
    EndPrinting();
}

void QLMDetailTotauxView::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    // Only a change of mode moves the panels. Other messages of the detail or the module can
    // change the amounts, so the same panel is drawn again.
    if (code == kQLMDetailMessage && subCode == kDetailTotalsModeChanged) {
        SlideToPanel(GetCurrentPanel(), kSlideSpeed);
        Invalidate();
    } else if (code == kQLMDetailMessage || code == kQLMModuleMessage) {
        Invalidate();
    }
}

QLMDetailBottomView::QLMDetailBottomView(QLMDetail& detail, CPWindow* window, CPPaneContainer* container, int32_t id,
                                         int16_t left, int16_t top, int16_t width, int16_t height)
    : CPView(window, container, id, left, top, width, height, kFollowsBottom), fDetail(detail)
{
}

void QLMDetailBottomView::Draw(CPGraphicEnv& env, const Rect&)
{
    Str255 text;
    // The text is fetched at each drawing and not kept, so invalidating the view is enough to
    // bring it up to date.
    fDetail.GetStatusText(text);
    env.SetStandardColors();
    env.SetFont(0, 10, 0, 1);
    Rect bounds;
    GetBounds(bounds);
    env.MoveTo(int16_t(bounds.left + 6), int16_t(bounds.top + 14));
    env.DrawString(text);
}
