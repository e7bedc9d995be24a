/*
 * Draws and runs the headers around a table view: the corner with its pop-up menu, and one view
 * class that serves as column or line header according to fKind. Item positions are never stored:
 * they are summed from the table view's current sizes, and hit testing, cursors, clicks and
 * content bounds all rest on those sums. A click finds its item, then becomes a resize, an
 * opening, an automatic sizing or a selection drag that may end in a menu. Sizes, selection and
 * menus belong to the table view, whose broadcasts make these views redraw.
 */
#include "ui/tables/CPTableHeaderView.h"

#include "core/CPDate.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPMenu.h"
#include "ui/CPPeerFactory.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableView.h"

#include "core/CPTickCount.h"

#include <algorithm>
#include <climits>


// The clip is set before anything is drawn, so the part can't paint outside its share of the page.
// BeginPrinting and EndPrinting bracket the drawing because the Draw methods here ask IsPrinting
// to choose their printed look and, in the headers, the page's range of items.
void CPPrintTableViewPart(CPView& view, CPPrintPage* page, CPGraphicEnv& env, const Rect& r)
{
    env.SetClipRect(r);
    view.BeginPrinting(page);
    try {
        view.Draw(env, r);
    } catch (...) {
        // Printing mode must end on a failure too, or the view would go on drawing itself as if
        // for a page. The exception then continues to the caller.
        view.EndPrinting();
        throw;
    }
    view.EndPrinting();
}

CPTableTopLeftView::CPTableTopLeftView(CPTableView* tableView, CPTableTopLeft* corner, CPWindow* window,
                                       CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                       int16_t width, int16_t height, uint64_t autoresize)
    : CPView(window, container, id, left, top, width, height, autoresize), fTableView(tableView), fCorner(corner)
{
    // The table view is used at once and must not be null, while the corner object may be.
    fTableView->SetTopLeftView(this);
    fTableView->AddListener(this);
    if (fCorner)
        fCorner->AddListener(this);
}

CPTableTopLeftView::~CPTableTopLeftView() = default;

void CPTableTopLeftView::AdjustCursor(Point, Rect&) { CPSetCursor(kCPTableCursorArrow); }

void CPTableTopLeftView::Draw(CPGraphicEnv& env, const Rect& area)
{
    const bool printing = IsPrinting();
    env.DrawTableHeaderCell(area, 0, true, IsActive(), false, printing);
    // On paper the cell's background is enough: the triangle that hints at the menu is drawn on
    // screen only.
    if (printing)
        return;
    env.DrawDownTriangle(int16_t(area.left + 6), int16_t(area.top + 6), 7);
    env.SetForeColor(0, 0, 0);
}

bool CPTableTopLeftView::Click(CPGraphicEnv&, Point, int16_t, int16_t, uint16_t)
{
    OpenMenu();
    return true;
}

// Builds one menu from three sources in a fixed order: the table's f items, the column header's g,
// then the line header's h. RunMenu splits the chosen number by the same order, so the two methods
// must change together. A header that is missing adds nothing, and with no items at all the menu
// isn't shown, but ClickDone is still called.
void CPTableTopLeftView::OpenMenu()
{
    CPMenu menu(int16_t(0));
    const int16_t f = fTableView->BuildContextMenu(menu);
    CPTableHeaderView* columns = fTableView->GetHeaderView(1);
    CPTableHeaderView* lines = fTableView->GetHeaderView(0);
    const int16_t g = columns ? columns->CountCornerMenuItems(menu) : 0;
    const int16_t h = lines ? lines->CountCornerMenuItems(menu) : 0;
    int16_t chosen = 0;
    if (f + g + h > 0) {
        int32_t holder = 0;
        int16_t subItem = 0;
        chosen = menu.TrackPopUp(this, &holder, &subItem);
        RunMenu(menu, chosen, holder, subItem);
    }
    fTableView->ClickDone();
}

// Turns a number in the joined menu back into a number within its source. With f = 5, g = 2 and h
// = 1, choice 7 gives the column header its item 2, and choice 8 gives the line header its item 1.
// Returns the number chosen, or 0 when nothing was.
int16_t CPTableTopLeftView::RunMenu(CPMenu& menu, int16_t chosen, int32_t holderTag, int16_t subItem)
{
    if (chosen <= 0)
        return 0;
    // The counts are obtained by building the same items again in a scratch menu; the menu that
    // was shown is left as it is and is the one passed on to the table view.
    CPMenu tmp(int16_t(0));
    const int16_t f = fTableView->BuildContextMenu(tmp);
    CPTableHeaderView* columns = fTableView->GetHeaderView(1);
    CPTableHeaderView* lines = fTableView->GetHeaderView(0);
    const int16_t g = columns ? columns->CountCornerMenuItems(tmp) : 0;
    const int16_t h = lines ? lines->CountCornerMenuItems(tmp) : 0;
    // Only the table's own items are handled with a sub-menu: the flag is false for a sub-menu
    // item and true for an item of the main menu.
    if (chosen <= f) {
        if (subItem > 0) {
            // A choice in the fonts or sizes sub-menu: the holder tells which.
            const int16_t id = chosen == 3 ? kCPFontsMenuId : kCPSizesMenuId;
            (void)holderTag;
            fTableView->HandleContextMenuChoice(false, menu, id, subItem);
        } else {
            fTableView->HandleContextMenuChoice(true, menu, menu.GetMenuId(), chosen);
        }
    } else if (chosen - f <= g && columns) {
        columns->HandleCornerMenuChoice(int16_t(chosen - f));
    } else if (chosen - f - g <= h && lines) {
        lines->HandleCornerMenuChoice(int16_t(chosen - f - g));
    }
    return chosen;
}

void CPTableTopLeftView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != fTableView || code != kCPTableViewMessage)
        return;
    // The corner redraws for the codes of both headers together: the column header answers to 1, 3
    // and 7, the line header to 1, 2 and 6.
    if (subCode == 1 || subCode == 2 || subCode == 3 || subCode == 6 || subCode == 7)
        Invalidate();
}

CPTableHeaderView::CPTableHeaderView(CPTableView* tableView, int16_t kind, CPTableHeader* header, CPWindow* window,
                                     CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollingView(window, container, id, left, top, width, height, autoresize),
      fKind(kind),
      fTableView(tableView),
      fHeader(header)
{
    // The view listens to the header object as well, but ListenToMessage acts only on what the
    // table view sends.
    fTableView->AddListener(this);
    if (fHeader)
        fHeader->AddListener(this);
    // Registering under its kind lets the corner and the selection reach this view through
    // GetHeaderView. A later change of fKind would break that link.
    fTableView->SetHeaderView(kind, this);
}

CPTableHeaderView::~CPTableHeaderView() = default;

CPTable* CPTableHeaderView::GetTable() const { return fTableView->GetTable(); }

// Without a header object there are no items, so the loops over items do nothing and no click
// finds one.
int16_t CPTableHeaderView::CountItems() const { return fHeader ? fHeader->GetItemInfo() : int16_t(0); }

// The size along the header's axis: a width for columns, a height for lines. Any other kind has
// size 0.
int16_t CPTableHeaderView::GetItemSize(int16_t item) const
{
    if (fKind == 1)
        return fTableView->GetColumnWidth(item);
    if (fKind == 0)
        return fTableView->GetLineHeight(item);
    return 0;
}

int16_t CPTableHeaderView::GetThickness() const { return fTableView->GetHeaderSize(fKind); }

bool CPTableHeaderView::HasSeparatorBefore(int16_t item) const
{
    return (fHeader && fHeader->HasSeparator(item)) || fTableView->HasSeparatorBefore(fKind, item);
}

// Walks the items from the first, adding sizes until their end passes the coordinate. With widths
// 50, 80 and 30, coordinate 49 is in item 1 and 50 already in item 2, as an end is exclusive. An
// item of size 0 is never found. When the result is false, item keeps the value the caller gave
// it.
bool CPTableHeaderView::FindItemAt(int32_t coordinate, int16_t& item) const
{
    if (coordinate < 0)
        return false;
    const int16_t n = CountItems();
    int32_t end = 0;
    for (int16_t i = 1; i <= n; ++i) {
        end += GetItemSize(i);
        if (end > coordinate) {
            item = i;
            return true;
        }
    }
    return false;
}

// Sums the sizes of the items before this one, so item 1 is at 0. Numbers past the end are limited
// to the item count: with widths 50, 80 and 30, item 3 is at 130, and item 4, one past the last,
// gives the full length 160. The content sizes rely on that.
int32_t CPTableHeaderView::GetItemPosition(int16_t item) const
{
    int32_t position = 0;
    const int16_t last = std::min<int16_t>(int16_t(item - 1), CountItems());
    for (int16_t i = 1; i <= last; ++i)
        position += GetItemSize(i);
    return position;
}

// Only the column header grows with its items in width; for the line header the width is its
// thickness. GetContentHeight mirrors this.
int16_t CPTableHeaderView::GetContentWidth() const
{
    if (fKind != 1)
        return GetThickness();
    return int16_t(GetItemPosition(int16_t(CountItems() + 1)));
}

int16_t CPTableHeaderView::GetContentHeight() const
{
    if (fKind != 0)
        return GetThickness();
    return int16_t(GetItemPosition(int16_t(CountItems() + 1)));
}

void CPTableHeaderView::GetContentBounds(Rect& out) const { out = Rect{0, 0, GetContentHeight(), GetContentWidth()}; }

// The dividers can be dragged only if the table view's limits for this header leave a choice of
// size; equal limits fix it.
bool CPTableHeaderView::IsResizable() const
{
    int16_t minimum = 0, maximum = 0;
    fTableView->GetHeaderLimits(fKind, minimum, maximum);
    return minimum != maximum;
}

// Picks the cursor and narrows the area, along the axis only, to the zone in which it holds. For
// an item from 100 to 160 that can be resized, coordinates up to 102 and from 158 on show the
// divider, and those between the in-item cursor. The start is tested first, so it wins in an item
// too small for both zones. HandleItemClick uses the same two-point margins, and they must stay
// equal for the cursor to match what a click does.
int16_t CPTableHeaderView::SetCursorForPosition(int16_t, int32_t start, int16_t size, int32_t coordinate,
                                                Rect& area)
{
    const int32_t end = start + size;
    const int16_t divider = fKind == 1 ? kCPTableCursorColumnDivider : kCPTableCursorLineDivider;
    auto along = [&](int32_t from, int32_t to) {
        if (fKind == 1) {
            area.left = int16_t(from);
            area.right = int16_t(to);
        } else {
            area.top = int16_t(from);
            area.bottom = int16_t(to);
        }
    };
    int16_t cursor = kCPTableCursorInItem;
    if (IsResizable() && coordinate <= start + 2) {
        along(start, start + 2);
        cursor = divider;
    } else if (IsResizable() && coordinate >= end - 2) {
        along(end - 2, end);
        cursor = divider;
    } else {
        along(start + 2, end - 2);
    }
    CPSetCursor(cursor);
    return cursor;
}

void CPTableHeaderView::AdjustCursor(Point where, Rect& validArea)
{
    const int32_t coordinate = fKind == 1 ? where.h : where.v;
    int16_t item = 0;
    // Outside the items the arrow is shown and validArea is left as the caller passed it.
    if (!FindItemAt(coordinate, item)) {
        CPSetCursor(kCPTableCursorArrow);
        return;
    }
    Rect bounds;
    GetContentBounds(bounds);
    const int32_t start = GetItemPosition(item);
    const int16_t size = GetItemSize(item);
    validArea = fKind == 1 ? Rect{bounds.top, int16_t(bounds.left + start), int16_t(bounds.bottom + 1),
                                  int16_t(bounds.left + start + size + 1)}
                           : Rect{int16_t(bounds.top + start), bounds.left, int16_t(bounds.top + start + size + 1),
                                  int16_t(bounds.right + 1)};
    SetCursorForPosition(item, start, size, coordinate, validArea);
}

bool CPTableHeaderView::Click(CPGraphicEnv&, Point where, int16_t button, int16_t clickCount, uint16_t modifiers)
{
    const int32_t coordinate = fKind == 1 ? where.h : where.v;
    int16_t item = 0;
    // The point is kept before the item is handled, because TrackSelection passes it on when it
    // opens the menu.
    fClickPoint = where;
    if (FindItemAt(coordinate, item))
        HandleItemClick(item, GetItemPosition(item), GetItemSize(item), coordinate, button, clickCount, modifiers);
    // ClickDone is called for a click beyond the last item too, and the click counts as handled
    // either way.
    fTableView->ClickDone();
    return true;
}

// Sorts a click by its count and its distance from the dividers. One click on a divider starts a
// resize, elsewhere a selection; two clicks size automatically or open the item. Three or more do
// nothing and return 0.
int16_t CPTableHeaderView::HandleItemClick(int16_t item, int32_t start, int16_t size, int32_t coordinate,
                                           int16_t button, int16_t clickCount, uint16_t modifiers)
{
    const bool resizable = IsResizable();
    const bool nearStart = resizable && coordinate <= start + 2;
    const bool nearEnd = resizable && coordinate >= start + size - 2;
    if (clickCount == 1) {
        // A divider belongs to the item before it, so the start of item 4 resizes item 3. At the
        // start of item 1 this passes item 0, which EndResize takes as the size of the header
        // itself.
        if (nearStart)
            BeginResize(int16_t(item - 1), start - size, coordinate);
        else if (nearEnd)
            BeginResize(item, start, coordinate);
        else
            return TrackSelection(item, start, size, coordinate, button, modifiers);
        return item;
    }
    if (clickCount != 2)
        return 0;
    if (!nearStart && !nearEnd)
        OpenItem(item, true);
    else if (nearStart && item == 1)
        // The first item's start divider is the other header's edge.
        fTableView->AutoSize(fKind == 1, false, fKind == 0, false);
    else
        fTableView->AutoSize(false, fKind == 1, false, fKind == 0);
    return item;
}

// Follows the mouse until the button is released or a menu is due. The first pass uses the click's
// own coordinate, so even a very short click selects its item; later passes read the mouse.
// Returns the item first clicked, not the one the drag ended on.
int16_t CPTableHeaderView::TrackSelection(int16_t item, int32_t, int16_t, int32_t coordinate, int16_t button,
                                          uint16_t modifiers)
{
    CPTableSelection* selection = fTableView->GetSelection();
    const uint32_t deadline = CPTickCount() + kCPTableMenuDelayTicks;
    bool left = false, menu = false;
    int32_t at = coordinate;
    for (bool first = true;; first = false) {
        if (!first) {
            Point mouse;
            GetMouseLocation(mouse);
            Rect visible;
            GetDragArea(visible, 0);
            const int32_t low = fKind == 1 ? visible.left : visible.top;
            const int32_t high = fKind == 1 ? visible.right : visible.bottom;
            at = fKind == 1 ? mouse.h : mouse.v;
            // Past the visible part, the table scrolls one cell a pass and the coordinate is held
            // at the edge. With a visible range of 0 to 200 and the mouse at 230, it scrolls by 1
            // and looks at 199, since the upper bound is exclusive. An empty range skips this, as
            // clamp needs its bounds in order.
            if (high > low && (at < low || at >= high)) {
                const int16_t step = at < low ? -1 : 1;
                fTableView->ScrollByCells(fKind == 1 ? step : int16_t(0), fKind == 0 ? step : int16_t(0));
                at = std::clamp<int32_t>(at, low, high - 1);
            }
        }
        int16_t under = 0;
        FindItemAt(at, under);
        // Once the pointer has left the first item, left stays true, so coming back during the
        // same drag can't open the menu.
        if (under != item)
            left = true;
        // An item already tracked isn't selected again. Without this test, a toggling modifier
        // would switch the item on and off at each pass while the mouse rests on it.
        if (under != 0 && under == fTrackedItem) {
            if (button == 1 && !left && ((modifiers & kCPTableMenuModifier) || CPTickCount() >= deadline)) {
                menu = true;
                break;
            }
        } else if (under != 0 && selection) {
            if (fKind == 0)
                selection->SelectLine(under, modifiers);
            else
                selection->SelectColumn(under, modifiers);
            // Set after the selection call, because selecting may run DeselectAll, which clears
            // the tracked item.
            fTrackedItem = under;
        }
        // Another button opens the menu after a single pass, so the item under the mouse has been
        // selected by then unless it was tracked already.
        if (button != 1) {
            menu = true;
            break;
        }
        if (!CPStillDown())
            break;
    }
    if (menu)
        RunContextMenu(item, fClickPoint);
    return item;
}

int16_t CPTableHeaderView::RunContextMenu(int16_t item, Point)
{
    CPSetCursor(kCPTableCursorArrow);
    CPMenu menu(int16_t(0));
    // With no items the menu isn't shown and the result is 0, as when nothing is chosen.
    if (BuildContextMenu(menu, item) <= 0)
        return 0;
    int32_t holder = 0;
    int16_t subItem = 0;
    const int16_t chosen = menu.TrackPopUp(this, &holder, &subItem);
    // A sub-menu item is passed with the flag false and its own number; a main menu item with true
    // and the chosen number.
    if (chosen > 0)
        HandleContextMenuChoice(item, subItem == 0, subItem == 0 ? chosen : subItem);
    return chosen;
}

// Both coordinates start at the click, and the dragging itself is left to the table's peer. With
// no peer only the coordinates are set.
void CPTableHeaderView::BeginResize(int16_t item, int32_t, int32_t coordinate)
{
    fResizeStart = fResizeCurrent = coordinate;
    if (CPTablePeer* peer = fTableView->GetTablePeer())
        peer->InitDragging(item);
}

// An item of 0 or less sets the header's own size and tells the peer nothing. For a real item the
// table view gets the new size first, then the peer if there is one.
void CPTableHeaderView::EndResize(int16_t item, int16_t size)
{
    CPTablePeer* peer = fTableView->GetTablePeer();
    if (item <= 0) {
        fTableView->SetHeaderSize(fKind, size);
        return;
    }
    if (fKind == 1) {
        fTableView->SetColumnWidth(item, size);
        if (peer)
            peer->SetHorizontalLine(size);
    } else {
        fTableView->SetLineHeight(item, size);
        if (peer)
            peer->SetVerticalLine(size);
    }
}

// The width adds 10 for the margins of 5 that DrawItemText leaves on each side, so a title 70 wide
// gives 80 and fits exactly when no symbols are shown. The height is the font's line height plus
// three tenths: 12 gives 12 * 13 / 10 = 15, multiplied first so that the integer division loses
// little.
void CPTableHeaderView::ComputeBestItemSize(int16_t item, CPGraphicEnv& env, int16_t& width, int16_t& height)
{
    int16_t font = 0, size = 12;
    fTableView->GetFont(font, size);
    env.SetFont(font, size, 0, 1);
    Str255 title = {0};
    bool extra = false;
    RGBColor colour;
    if (fHeader)
        fHeader->GetItemTitle(item, title, &extra, &colour);
    width = int16_t(env.TextWidth(title) + 10);
    height = int16_t((env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading()) * 13 / 10);
}

// Takes the largest width and the largest height separately, so they may come from different
// items. Both are 0 when there are no items. Measuring needs a graphics environment, which is
// built here as this can run outside a Draw.
void CPTableHeaderView::ComputeBestSize(int16_t& width, int16_t& height)
{
    width = height = 0;
    CPGraphicContextBuilder context(*this);
    const int16_t n = CountItems();
    for (int16_t i = 1; i <= n; ++i) {
        int16_t w = 0, h = 0;
        ComputeBestItemSize(i, context.GetEnv(), w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

void CPTableHeaderView::OpenItem(int16_t item, bool flag) { fTableView->OpenHeaderItem(fKind, item, flag); }

Rect CPTableHeaderView::GetItemRect(int16_t item) const
{
    Rect bounds;
    GetContentBounds(bounds);
    const int32_t start = GetItemPosition(item) - 1;
    const int16_t size = GetItemSize(item);
    if (fKind == 1)
        return Rect{bounds.top, int16_t(bounds.left + start), bounds.bottom, int16_t(bounds.left + start + size)};
    return Rect{int16_t(bounds.top + start), bounds.left, int16_t(bounds.top + start + size), bounds.right};
}

void CPTableHeaderView::DrawItem(CPGraphicEnv& env, int16_t item, bool selected)
{
    const Rect r = GetItemRect(item);
    env.DrawTableHeaderCell(r, uint8_t(fKind == 0 ? 2 : 1), true, IsActive(), selected, false);
    DrawItemText(env, item, r);
}

void CPTableHeaderView::DrawItemText(CPGraphicEnv& env, int16_t item, const Rect& r)
{
    int16_t font = 0, size = 12;
    fTableView->GetFont(font, size);
    RGBColor colour;
    Str255 title = {0};
    bool extra = false;
    if (fHeader)
        fHeader->GetItemTitle(item, title, &extra, &colour);
    env.SetForeColor(colour.red, colour.green, colour.blue);
    // The font must be set before the title is measured below, or the width would be that of
    // another font.
    env.SetFont(font, size, 0, 1);
    const int16_t width = int16_t(r.right - r.left);
    const bool symbols = fKind == 0 && fTableView->AreLineSymbolsShown();
    // A title that fits is drawn whole: the ellipsis's room is kept only for one that must be cut, so that a
    // header sized to its best width shows its titles; a month's name too long is abbreviated before it is cut.
    const int16_t room = int16_t(width - (symbols ? 14 : 10));
    // The title is measured again after the month name is shortened, since the shorter form may
    // fit without being cut.
    if (env.TextWidth(title) > room && (!CPAbbreviateMonthName(title) || env.TextWidth(title) > room))
        CPTruncateTextToWidth(env, title, room, false, true);
    env.DrawStringInRect(uint8_t(fKind == 1 ? 3 : 1), int16_t(r.left + 5), int16_t(r.right - 5), 3, r.top, r.bottom,
                         title);
    const int16_t n = fTableView->GetValueLineCount();
    if (symbols && n >= 1) {
        const int16_t band = int16_t((r.bottom - r.top) / n);
        for (int16_t k = 1; k <= n; ++k) {
            RGBColor symbolColour;
            const unsigned char c = fTableView->GetValueLineSymbol(k, &symbolColour);
            if (c == 0)
                continue;
            // The symbol is a Pascal string, its first byte the length. The digits 1 to 3 are
            // drawn with a minus sign before them, as in -2; other characters stand alone, and 0
            // leaves the band empty.
            Str255 symbol = {0};
            if (c >= '1' && c <= '3') {
                symbol[0] = 2;
                symbol[1] = '-';
                symbol[2] = c;
            } else {
                symbol[0] = 1;
                symbol[1] = c;
            }
            env.SetForeColor(symbolColour.red, symbolColour.green, symbolColour.blue);
            const int16_t top = int16_t(r.top + band * (k - 1));
            env.DrawStringInRect(2, int16_t(r.left + 5), int16_t(r.right - 5), 3, top, int16_t(top + band), symbol);
        }
    }
    env.SetForeColor(0, 0, 0);
}

// Draws the items one after another from the start of area. A printed page takes its range from
// the table view's current page: first 11 with a count of 10 ends at 20, and item 11 is at the
// start of the area.
void CPTableHeaderView::Draw(CPGraphicEnv& env, const Rect& area)
{
    const bool printing = IsPrinting();
    const bool active = IsActive();
    int16_t first = 1, last = CountItems();
    if (printing) {
        const CPTableViewPrintInfos& page = fTableView->GetCurrentPage();
        first = fKind == 0 ? page.firstLine : page.firstColumn;
        last = int16_t(first + (fKind == 0 ? page.lineCount : page.columnCount) - 1);
    }
    CPTableSelection* selection = fTableView->GetSelection();
    int32_t position = 0;
    // These limits let every item through; they stay so for printing, and on screen when the
    // visible part is empty. Otherwise they are measured from the start of area, like position.
    int32_t visibleStart = INT32_MIN, visibleEnd = INT32_MAX;
    if (!printing) {
        // On screen only the items that meet the visible part are drawn.
        Rect visible;
        GetDragArea(visible, 0);
        if (visible.right > visible.left && visible.bottom > visible.top) {
            visibleStart = fKind == 0 ? visible.top - area.top : visible.left - area.left;
            visibleEnd = fKind == 0 ? visible.bottom - area.top : visible.right - area.left;
        }
    }
    for (int16_t i = first; i <= last; ++i) {
        const int16_t size = GetItemSize(i);
        if (position + size <= visibleStart || position >= visibleEnd) {
            // A skipped item must still add its size, or those after it would be drawn too early.
            position += size;
            continue;
        }
        const Rect r = fKind == 0 ? Rect{int16_t(area.top + position), area.left,
                                         int16_t(area.top + position + size), area.right}
                                  : Rect{area.top, int16_t(area.left + position), area.bottom,
                                         int16_t(area.left + position + size)};
        // Antialiasing is off for the one-point divider only, and its former state is restored
        // before the cell and text are drawn.
        const bool old = env.SetAntialias(false);
        // Compared with the whole header's count, not the page's last item, so a page that ends in
        // mid-table keeps the light grey.
        const uint16_t grey = i == CountItems() ? kCPMidGrey : kCPLightGrey;
        env.SetForeColor(grey, grey, grey);
        if (fKind == 0) {
            env.MoveTo(r.left, int16_t(r.bottom - 1));
            env.LineTo(r.right, int16_t(r.bottom - 1));
        } else {
            env.MoveTo(int16_t(r.right - 1), r.top);
            env.LineTo(int16_t(r.right - 1), r.bottom);
        }
        env.SetAntialias(old);
        const bool selected =
            !printing && selection && (fKind == 0 ? selection->IsLineSelected(i) : selection->IsColumnSelected(i));
        env.DrawTableHeaderCell(r, uint8_t(fKind == 0 ? 2 : 1), true, active, selected, printing);
        DrawItemText(env, i, r);
        position += size;
    }
}

int16_t CPTableHeaderView::BuildContextMenu(CPMenu& menu, int16_t item)
{
    return fTableView->BuildHeaderMenu(this, item, menu);
}

void CPTableHeaderView::HandleContextMenuChoice(int16_t headerItem, bool inMenu, int16_t item)
{
    fTableView->HandleHeaderMenuChoice(this, headerItem, inMenu, item);
}

bool CPTableHeaderView::HandleKey(int16_t code, uint16_t modifiers)
{
    // The table view has the first say on a key; only one it doesn't handle goes on to the
    // scrolling view.
    return fTableView->HandleKey(code, modifiers) || CPScrollingView::HandleKey(CPKeyEvent{code, modifiers});
}

void CPTableHeaderView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    if (broadcaster != fTableView || code != kCPTableViewMessage)
        return;
    const bool columns = fKind == 1;
    // Each header skips the codes that concern only the other one, which saves a redraw.
    if (subCode == 1 || (columns && (subCode == 3 || subCode == 7)) || (!columns && (subCode == 2 || subCode == 6)))
        Invalidate();
}
