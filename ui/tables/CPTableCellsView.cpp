/*
 * Draws the cells of a table view and handles clicks, menus, tool tips, keys and drags on them.
 * Sizes, selection and scrolling come from the table view, while the texts come from the table's
 * row header, which must be told its current row before cells are read. Drawing and measuring
 * therefore walk along the header's rows, between BeginTableRow and EndTableRow; with orientation
 * 1 those rows are the columns on screen. Columns and lines are screen positions throughout,
 * except where a cell is handed to the row header.
 */
#include "ui/tables/CPTableCellsView.h"

#include "ui/CPGraphicContextBuilder.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPMenu.h"
#include "ui/CPPeerFactory.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableView.h"

#include "core/CPPlatformUtils.h"
#include "core/CPTickCount.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>

namespace {
constexpr RGBColor kNoteYellow{0xFC00, 0xF37D, 0x052F};

void SetCellsGrey(CPGraphicEnv& env, uint16_t grey) { env.SetForeColor(grey, grey, grey); }
} // namespace

CPTableCellsView::CPTableCellsView(CPTable* table, CPTableView* tableView, CPWindow* window,
                                   CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                                   int16_t height, uint64_t autoresize)
    : CPScrollingView(window, container, id, left, top, width, height, autoresize),
      fTable(table),
      fTableView(tableView)
{
    fTableView->AddListener(this);
    fTable->AddListener(this);
    fTableView->SetCellsView(this);
}

CPTableCellsView::~CPTableCellsView() = default;

int16_t CPTableCellsView::CountLines() const { return fTableView->CountLines(); }

int16_t CPTableCellsView::CountColumns() const { return fTableView->CountColumns(); }

int16_t CPTableCellsView::GetValueLineCount() const { return fTableView->GetValueLineCount(); }

int16_t CPTableCellsView::GetLineHeight(int16_t line) const { return fTableView->GetLineHeight(line); }

int16_t CPTableCellsView::GetColumnWidth(int16_t column) const { return fTableView->GetColumnWidth(column); }

int16_t CPTableCellsView::GetContentHeight() const
{
    // Summed in 32 bits because the result is a 16-bit coordinate: 2000 lines of 20 make 40000,
    // which is returned as 32767 instead of wrapping to a negative height.
    int32_t sum = 0;
    const int16_t n = CountLines();
    for (int16_t j = 1; j <= n; ++j)
        sum += GetLineHeight(j);
    return int16_t(std::min<int32_t>(sum, INT16_MAX));
}

int16_t CPTableCellsView::GetContentWidth() const
{
    int32_t sum = 0;
    const int16_t n = CountColumns();
    for (int16_t i = 1; i <= n; ++i)
        sum += GetColumnWidth(i);
    return int16_t(std::min<int32_t>(sum, INT16_MAX));
}

bool CPTableCellsView::ColumnHasSeparator(int16_t column) const
{
    // Header view 1 holds the columns, header view 0 the lines. Without the view there are no
    // separators.
    const CPTableHeaderView* view = fTableView->GetHeaderView(1);
    return view && view->HasSeparatorBefore(column);
}

bool CPTableCellsView::LineHasSeparator(int16_t line) const
{
    const CPTableHeaderView* view = fTableView->GetHeaderView(0);
    return view && view->HasSeparatorBefore(line);
}

bool CPTableCellsView::FindCellAt(Point where, int16_t& column, int16_t& line) const
{
    const CPTableHeaderView* columns = fTableView->GetHeaderView(1);
    const CPTableHeaderView* lines = fTableView->GetHeaderView(0);
    // Both header views are needed. The columns are searched first, so a point that meets no
    // column leaves line as the caller set it; callers start with 0.
    return columns && lines && columns->FindItemAt(where.h, column) && lines->FindItemAt(where.v, line);
}

Rect CPTableCellsView::GetCellRect(int16_t column, int16_t line) const
{
    // Cells abut without a gap, and right and bottom are exclusive: with widths 50 and 60, column
    // 2 runs from 50 to 110.
    int32_t top = 0, left = 0;
    for (int16_t j = 1; j < line; ++j)
        top += GetLineHeight(j);
    for (int16_t i = 1; i < column; ++i)
        left += GetColumnWidth(i);
    return Rect{int16_t(top), int16_t(left), int16_t(top + GetLineHeight(line)),
                int16_t(left + GetColumnWidth(column))};
}

void CPTableCellsView::BeginTableRow(CPTableHeader* rowHeader, int16_t row)
{
    if (rowHeader)
        rowHeader->SetCurrentItem(row);
}

void CPTableCellsView::EndTableRow(CPTableHeader* rowHeader, int16_t row)
{
    if (rowHeader)
        rowHeader->FinishItem(row);
}

bool CPTableCellsView::HasCellNote(CPTableHeader* rowHeader, int16_t row, int16_t column)
{
    return rowHeader && rowHeader->HasItemCellNote(row, column);
}

void CPTableCellsView::Draw(CPGraphicEnv& env, const Rect& area)
{
    CPTableHeader* rowHeader = fTable->GetRowHeader();
    CPTableSelection* selection = fTableView->GetSelection();
    const bool printing = IsPrinting();
    const bool colour = true;
    // Off for the one-pixel grid lines, and put back before any text is drawn.
    const bool antialias = env.SetAntialias(false);
    const int16_t columns = CountColumns(), lines = CountLines();
    int16_t firstColumn = 1, lastColumn = columns, firstLine = 1, lastLine = lines;
    int32_t contentWidth = 0, contentHeight = 0;
    const int16_t left = area.left, top = area.top;
    // A page brings its own range and used size. On screen the range is narrowed to what is
    // visible, and an empty visible area keeps the full range.
    if (printing) {
        const CPTableViewPrintInfos& page = fTableView->GetCurrentPage();
        firstColumn = page.firstColumn;
        lastColumn = int16_t(page.firstColumn + page.columnCount - 1);
        firstLine = page.firstLine;
        lastLine = int16_t(page.firstLine + page.lineCount - 1);
        contentWidth = page.usedWidth;
        contentHeight = page.usedHeight;
    } else {
        contentWidth = GetContentWidth();
        contentHeight = GetContentHeight();
        Rect visible;
        GetDragArea(visible, 0);
        if (visible.right > visible.left && visible.bottom > visible.top) {
            // Only the cells that meet the visible area.
            int32_t x = 0;
            // With columns 50 wide and 60 to 140 visible, column 1 is skipped since it ends at 50,
            // columns 2 and 3 bring x to 150, and the range is 2 to 3. When everything lies left
            // of the visible area, the first column becomes columns + 1 and the last stays at
            // columns, an empty range that the loops below pass over.
            firstColumn = 1;
            while (firstColumn <= columns && x + GetColumnWidth(firstColumn) <= visible.left - left)
                x += GetColumnWidth(firstColumn++);
            lastColumn = firstColumn;
            while (lastColumn <= columns && x < visible.right - left)
                x += GetColumnWidth(lastColumn++);
            lastColumn = int16_t(std::min<int>(lastColumn - 1, columns));
            int32_t y = 0;
            firstLine = 1;
            while (firstLine <= lines && y + GetLineHeight(firstLine) <= visible.top - top)
                y += GetLineHeight(firstLine++);
            lastLine = firstLine;
            while (lastLine <= lines && y < visible.bottom - top)
                y += GetLineHeight(lastLine++);
            lastLine = int16_t(std::min<int>(lastLine - 1, lines));
        }
        // The strip below the cells spans the full width and the strip beside them the full
        // height, so the bottom right corner is filled by both when both are present.
        if (top + contentHeight + 1 < area.bottom)
            fTableView->FillOutsideCells(
                env, Rect{int16_t(top + contentHeight + 1), int16_t(left + 1), area.bottom, area.right}, colour);
        if (left + contentWidth + 1 < area.right)
            fTableView->FillOutsideCells(
                env, Rect{int16_t(top + 1), int16_t(left + contentWidth + 1), area.bottom, area.right}, colour);
    }
    // Positions of the range, counted from its first column and line when printing.
    auto columnStart = [&](int16_t i) {
        int32_t x = 0;
        for (int16_t c = printing ? firstColumn : int16_t(1); c < i; ++c)
            x += GetColumnWidth(c);
        return x;
    };
    auto lineStart = [&](int16_t j) {
        int32_t y = 0;
        for (int16_t l = printing ? firstLine : int16_t(1); l < j; ++l)
            y += GetLineHeight(l);
        return y;
    };
    env.SetBackColor(env.GetWhite());
    // Clipped to the cells themselves, so the filling just drawn around them is not erased again.
    const Rect erase{area.top, area.left, int16_t(std::min<int32_t>(area.bottom, top + contentHeight)),
                     int16_t(std::min<int32_t>(area.right, left + contentWidth))};
    if (erase.bottom > erase.top && erase.right > erase.left)
        env.EraseRect(erase);
    SetCellsGrey(env, kCPLightGrey);
    bool columnSeparators = false, lineSeparators = false;
    // Both line passes start from these offsets. They stay 0 for an empty range, whose first index
    // may lie past the last item.
    const int32_t x0 = firstColumn <= lastColumn ? columnStart(firstColumn) : 0;
    const int32_t y0 = firstLine <= lastLine ? lineStart(firstLine) : 0;
    int32_t x = x0;
    for (int16_t i = firstColumn; i <= lastColumn; ++i) {
        // A grid line takes the last pixel of its column: one that starts at 0 and is 50 wide has
        // its line at 49. The pass also notes whether any separator exists, which spares the
        // second pass when there is none.
        x += GetColumnWidth(i);
        env.MoveTo(int16_t(left + x - 1), top);
        env.LineTo(int16_t(left + x - 1), int16_t(top + contentHeight - 1));
        columnSeparators = columnSeparators || ColumnHasSeparator(i);
    }
    int32_t y = y0;
    for (int16_t j = firstLine; j <= lastLine; ++j) {
        y += GetLineHeight(j);
        env.MoveTo(left, int16_t(top + y - 1));
        env.LineTo(int16_t(left + contentWidth - 1), int16_t(top + y - 1));
        lineSeparators = lineSeparators || LineHasSeparator(j);
    }
    env.SetForeColor(0, 0, 0);
    // A separator belongs before its column, so it is drawn before the width is added and falls on
    // the grey line that closes the preceding column. It has to come after the grey pass to stay
    // visible.
    if (columnSeparators) {
        x = x0;
        for (int16_t i = firstColumn; i <= lastColumn; ++i) {
            if (ColumnHasSeparator(i)) {
                env.MoveTo(int16_t(left + x - 1), top);
                env.LineTo(int16_t(left + x - 1), int16_t(top + contentHeight - 1));
            }
            x += GetColumnWidth(i);
        }
    }
    if (lineSeparators) {
        y = y0;
        for (int16_t j = firstLine; j <= lastLine; ++j) {
            if (LineHasSeparator(j)) {
                env.MoveTo(left, int16_t(top + y - 1));
                env.LineTo(int16_t(left + contentWidth - 1), int16_t(top + y - 1));
            }
            y += GetLineHeight(j);
        }
    }
    env.SetAntialias(antialias);
    const bool swapped = fTableView->GetOrientation() == 1;
    auto cellRect = [&](int16_t i, int16_t j) {
        const int32_t cx = columnStart(i), cy = lineStart(j);
        return Rect{int16_t(top + cy), int16_t(left + cx), int16_t(top + cy + GetLineHeight(j)),
                    int16_t(left + cx + GetColumnWidth(i))};
    };
    // The row header wants its own row first, which is i when the table is swapped, whereas the
    // selection is asked in screen positions either way. Highlighting comes last because it acts
    // on the pixels of the finished cell, and it is left out on paper.
    auto drawOne = [&](int16_t i, int16_t j) {
        const Rect r = cellRect(i, j);
        if (swapped)
            DrawCell(env, rowHeader, i, j, r, colour);
        else
            DrawCell(env, rowHeader, j, i, r, colour);
        if (!printing && selection && selection->IsCellSelected(i, j))
            env.HiliteRect(r);
    };
    // The outer loop follows the header's rows in both orientations, so each row is begun and
    // finished once and not once per cell.
    if (!swapped) {
        for (int16_t j = firstLine; j <= lastLine; ++j) {
            BeginTableRow(rowHeader, j);
            for (int16_t i = firstColumn; i <= lastColumn; ++i)
                drawOne(i, j);
            EndTableRow(rowHeader, j);
        }
    } else {
        for (int16_t i = firstColumn; i <= lastColumn; ++i) {
            BeginTableRow(rowHeader, i);
            for (int16_t j = firstLine; j <= lastLine; ++j)
                drawOne(i, j);
            EndTableRow(rowHeader, i);
        }
    }
}

void CPTableCellsView::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& r)
{
    CPPrintTableViewPart(*this, page, *env, r);
}

void CPTableCellsView::DrawCell(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row, int16_t column,
                                const Rect& r, bool colour)
{
    // The note mark lies under the text, in the top left corner, and is not printed. The grey line
    // leaves the pen 6 to the right; each step then goes back 6 and down 1 for the next yellow
    // line. After six of them the pen is at left + 8, top + 8, where the short grey strokes form
    // the lower right corner.
    if (!IsPrinting() && HasCellNote(rowHeader, row, column)) {
        SetCellsGrey(env, kCPLightGrey);
        env.MoveTo(int16_t(r.left + 2), int16_t(r.top + 2));
        env.Line(6, 0);
        env.SetForeColor(kNoteYellow.red, kNoteYellow.green, kNoteYellow.blue);
        for (int i = 0; i < 6; ++i) {
            env.MovePen(-6, 1);
            env.Line(6, 0);
        }
        SetCellsGrey(env, kCPLightGrey);
        env.MovePen(-2, 0);
        env.Line(2, 0);
        env.Line(0, -1);
        env.SetForeColor(0, 0, 0);
    }
    // No value lines means nothing to draw, and the return also keeps the division below from
    // dividing by 0.
    const int16_t n = GetValueLineCount();
    if (n < 1)
        return;
    // Bands are equal and the remainder stays empty at the bottom: a cell 31 high with 2 value
    // lines gets two bands of 15.
    const int16_t band = int16_t((r.bottom - r.top) / n);
    for (int16_t k = 1; k <= n; ++k) {
        const int16_t bandTop = int16_t(r.top + band * (k - 1));
        DrawValueLine(env, rowHeader, row, column, k, Rect{bandTop, r.left, int16_t(bandTop + band), r.right},
                      colour);
    }
}

void CPTableCellsView::DrawValueLine(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row, int16_t column,
                                     int16_t k, const Rect& band, bool colour)
{
    if (!rowHeader)
        return;
    int16_t font = 0, size = 12;
    fTableView->GetFont(font, size);
    // Preset because the call may leave them alone, as the table does with the alignment when a
    // value is exactly 0.
    uint8_t style = 0, align = kCPTableAlignLeft;
    RGBColor textColour;
    Str255 text = {0};
    rowHeader->GetItemCellText(row, column, k, text, &textColour, &style, &align);
    if (text[0] == 0)
        return;
    if (colour)
        env.SetForeColor(textColour.red, textColour.green, textColour.blue);
    env.SetFont(font, size, style, 1);
    // A margin of 4 on each side: a cell 80 wide leaves 72 for its text.
    const int16_t left = int16_t(band.left + 4), right = int16_t(band.right - 4);
    // Drawn inside its cell, as a list draws it: a figure whole or marked, a text cut with its mark. A screen
    // reader reads the whole text from the table.
    if (!CPMarkFigureCut(env, text, int16_t(right - left)))
        env.TruncateTextWithMark(text, int16_t(right - left), false, true);
    env.DrawStringInRect(align, left, right, 3, band.top, band.bottom, text);
    if (colour)
        env.SetForeColor(0, 0, 0);
}

// Redraws a single cell without a full pass, so it must also restore the parts of the grid that
// the erasing and the frame touch.
void CPTableCellsView::RedrawCell(CPGraphicEnv& env, int16_t column, int16_t line, bool selected)
{
    Rect r = GetCellRect(column, line);
    env.SetBackColor(env.GetWhite());
    env.EraseRect(r);
    // The lines above and to the left lie in the last pixel of the neighbouring cells, so the
    // frame starts one pixel earlier: a cell from 50 to 100 is framed from 49 and gets its lines
    // at 49 and 99.
    const Rect grown{int16_t(r.top - 1), int16_t(r.left - 1), r.bottom, r.right};
    SetCellsGrey(env, kCPLightGrey);
    env.FrameRect(grown);
    env.SetForeColor(0, 0, 0);
    if (LineHasSeparator(line)) {
        env.MoveTo(grown.left, grown.top);
        env.LineTo(int16_t(grown.right - 1), grown.top);
    }
    // The lower edge is shared with the next line, whose separator would have been overdrawn by
    // the grey frame. Testing for the last line first avoids asking about a line past the end.
    if (line == CountLines() || LineHasSeparator(int16_t(line + 1))) {
        env.MoveTo(grown.left, int16_t(grown.bottom - 1));
        env.LineTo(int16_t(grown.right - 1), int16_t(grown.bottom - 1));
    }
    if (ColumnHasSeparator(column)) {
        env.MoveTo(grown.left, grown.top);
        env.LineTo(grown.left, int16_t(grown.bottom - 1));
    }
    if (column == CountColumns() || ColumnHasSeparator(int16_t(column + 1))) {
        env.MoveTo(int16_t(grown.right - 1), grown.top);
        env.LineTo(int16_t(grown.right - 1), int16_t(grown.bottom - 1));
    }
    CPTableHeader* rowHeader = fTable->GetRowHeader();
    // From here on the cell is named as the table knows it, row first; the separators above needed
    // the screen position.
    const CPTableCell cell = fTableView->ToTableCell(column, line);
    BeginTableRow(rowHeader, cell.first);
    DrawCell(env, rowHeader, cell.first, cell.second, grown, true);
    if (selected)
        env.HiliteRect(grown);
    EndTableRow(rowHeader, cell.first);
}

bool CPTableCellsView::Click(CPGraphicEnv&, Point where, int16_t button, int16_t clickCount, uint16_t modifiers)
{
    int16_t column = 0, line = 0;
    if (!FindCellAt(where, column, line)) {
        fTableView->ClickDone();
        return false;
    }
    const int32_t result = TrackSelection(where, column, line, button, clickCount, modifiers);
    if (result != 0)
        fTableView->ClickDone();
    return result != 0;
}

int32_t CPTableCellsView::OpenCell(int16_t column, int16_t line) { return fTableView->OpenCell(column, line, 0, true); }

int32_t CPTableCellsView::TrackSelection(Point where, int16_t column, int16_t line, int16_t button,
                                         int16_t clickCount, uint16_t modifiers)
{
    CPTableSelection* selection = fTableView->GetSelection();
    const bool wasSelected = selection && selection->IsCellSelected(column, line);
    // Taken once, before the loop, so the delay for the menu runs from the press and not from the
    // last movement.
    const uint32_t deadline = CPTickCount() + kCPTableMenuDelayTicks;
    if (clickCount == 2)
        return OpenCell(column, line);
    if (clickCount != 1)
        return 0;
    bool left = false, menu = false;
    Point mouse = where;
    // The first round uses the point of the click itself; later rounds read the mouse while the
    // button stays down.
    for (bool first = true;; first = false) {
        if (!first) {
            GetMouseLocation(mouse);
            Rect visible;
            GetDragArea(visible, 0);
            if (visible.right > visible.left && visible.bottom > visible.top) {
                // Outside the visible area the table scrolls one cell per round in that direction,
                // and the point is then pulled back inside. With 0 to 200 visible, a mouse at 230
                // gives dh = 1 and is treated as 199, since the right edge is exclusive.
                const int16_t dh = mouse.h < visible.left ? -1 : mouse.h >= visible.right ? 1 : 0;
                const int16_t dv = mouse.v < visible.top ? -1 : mouse.v >= visible.bottom ? 1 : 0;
                if (dh != 0 || dv != 0)
                    fTableView->ScrollByCells(dh, dv);
                mouse.h = std::clamp<int16_t>(mouse.h, visible.left, int16_t(visible.right - 1));
                mouse.v = std::clamp<int16_t>(mouse.v, visible.top, int16_t(visible.bottom - 1));
            }
        }
        int16_t c = 0, l = 0;
        FindCellAt(mouse, c, l);
        // Once set, this stays set: coming back to the pressed cell no longer brings up the menu
        // by waiting.
        if (c != column || l != line)
            left = true;
        // The tracked cell outlives the click, so pressing the cell chosen last lands here and
        // waits for the modifier or the delay. Moving off it, or pressing another cell that was
        // already selected, starts a drag instead. If the pressed cell was not selected, the
        // selection follows the mouse, and remembering the cell avoids selecting it again each
        // round.
        if (c != 0 && c == fTrackedColumn && l == fTrackedLine) {
            if (button == 1 && !left && ((modifiers & kCPTableMenuModifier) || CPTickCount() >= deadline)) {
                menu = true;
                break;
            }
        } else if (wasSelected) {
            DragFromSelection(mouse, c, l);
            return 0;
        } else if (c != 0 && selection) {
            selection->SelectCell(c, l);
            fTrackedColumn = c;
            fTrackedLine = l;
        }
        // Tested only after the selection step, so a cell that was not selected becomes so before
        // its menu opens.
        if (button != 1) {
            menu = true;
            break;
        }
        if (!CPStillDown())
            return 0;
    }
    if (menu)
        RunContextMenu(column, line, mouse);
    return 0;
}

int16_t CPTableCellsView::RunContextMenu(int16_t column, int16_t line, Point)
{
    CPSetCursor(kCPTableCursorArrow);
    CPMenu menu(int16_t(0));
    // A count of 0 or less means there is nothing to offer, and no menu is shown.
    if (BuildCellMenu(menu, column, line) <= 0)
        return 0;
    int32_t holder = 0;
    int16_t subItem = 0;
    const int16_t chosen = menu.TrackPopUp(this, &holder, &subItem);
    // A sub-item of 0 means the choice was made in the menu itself. Item 3 with sub-item 0 is
    // passed on as (true, 3), item 3 with sub-item 2 as (false, 2).
    if (chosen > 0)
        HandleCellMenuChoice(column, line, subItem == 0, subItem == 0 ? chosen : subItem);
    return chosen;
}

int16_t CPTableCellsView::BuildCellMenu(CPMenu& menu, int16_t column, int16_t line)
{
    return fTableView->BuildCellMenu(CPTableCell(column, line), menu);
}

void CPTableCellsView::HandleCellMenuChoice(int16_t column, int16_t line, bool inMenu, int16_t item)
{
    fTableView->HandleCellMenuChoice(CPTableCell(column, line), inMenu, item);
}

bool CPTableCellsView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    int16_t column = 0, line = 0;
    if (!FindCellAt(where, column, line))
        return false;
    // Set to the whole cell before the text is asked for. A point outside the cells returns
    // earlier and leaves area and text untouched.
    area = GetCellRect(column, line);
    return GetCellToolTip(where, column, line, text, area);
}

bool CPTableCellsView::GetHelpTag(Point where, StringPtr text, Rect& area) { return GetToolTip(where, text, area); }

void CPTableCellsView::ComputeBestSizeOfValueLine(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row,
                                                  int16_t column, int16_t k, int16_t& width, int16_t& height)
{
    int16_t font = 0, size = 12;
    fTableView->GetFont(font, size);
    uint8_t style = 0, align = kCPTableAlignLeft;
    RGBColor colour;
    Str255 text = {0};
    if (rowHeader)
        rowHeader->GetItemCellText(row, column, k, text, &colour, &style, &align);
    env.SetFont(font, size, style, 1);
    // The 10 covers the two margins of 4 used when drawing, plus 2 to spare: a text 60 wide asks
    // for 70 and is later given 62. An empty text still asks for 10.
    width = int16_t((text[0] ? env.TextWidth(text) : 0) + 10);
    // Three tenths are added to the font's line height and the fraction is dropped: 16 becomes 20.
    // An empty text gets the same height.
    height = int16_t((env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading()) * 13 / 10);
}

void CPTableCellsView::ComputeBestSizeOfCell(CPGraphicEnv& env, CPTableHeader* rowHeader, int16_t row,
                                             int16_t column, int16_t& width, int16_t& height)
{
    // The result is the largest width and the largest height of a single value line; heights are
    // not added up, although the lines are drawn one below the other.
    width = height = 0;
    const int16_t n = GetValueLineCount();
    for (int16_t k = 1; k <= n; ++k) {
        int16_t w = 0, h = 0;
        ComputeBestSizeOfValueLine(env, rowHeader, row, column, k, w, h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
}

// Finds one size that suits every cell, so it reads all texts of the table: 100 lines, 12 columns
// and 2 value lines mean 2400 of them. It builds its own graphic context because measuring happens
// outside a drawing call.
void CPTableCellsView::ComputeBestCellSize(int16_t& width, int16_t& height)
{
    width = height = 0;
    CPGraphicContextBuilder context(*this);
    CPTableHeader* rowHeader = fTable->GetRowHeader();
    const bool swapped = fTableView->GetOrientation() == 1;
    const int16_t rows = swapped ? CountColumns() : CountLines();
    const int16_t others = swapped ? CountLines() : CountColumns();
    for (int16_t row = 1; row <= rows; ++row) {
        BeginTableRow(rowHeader, row);
        for (int16_t other = 1; other <= others; ++other) {
            int16_t w = 0, h = 0;
            ComputeBestSizeOfCell(context.GetEnv(), rowHeader, row, other, w, h);
            width = std::max(width, w);
            height = std::max(height, h);
        }
        EndTableRow(rowHeader, row);
    }
}

bool CPTableCellsView::HandleKey(int16_t code, uint16_t modifiers)
{
    // The table view has the first say; the scrolling view sees only the keys it did not handle.
    return fTableView->HandleKey(code, modifiers) || CPScrollingView::HandleKey(CPKeyEvent{code, modifiers});
}

void CPTableCellsView::AddDragItems(CPDragRef drag, CPDragItemRef item)
{
    CPHandleStream handle;
    CPTabCrStream stream(handle, true);
    // The text has to be in the handle before the handle is attached to the drag item.
    fTableView->CopyAsText(1, stream, false);
    AddDragDataFromHandle(drag, item, CPFourCC("TEXT"), handle.GetHandle(), 0);
}

void CPTableCellsView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void*)
{
    // The constructor subscribes to the table as well, but its messages stop here: only those of
    // the table view lead to a redraw, and only the kinds listed below. The whole view is
    // invalidated, not single cells.
    if (broadcaster != fTableView || code != kCPTableViewMessage)
        return;
    if (subCode == 1 || subCode == 4 || subCode == 5 || subCode == 8 || subCode == 9)
        Invalidate();
}
