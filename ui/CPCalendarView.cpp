/*
 * Shows a month as 42 day cells and turns dates into cells, cells into rectangles and points back
 * into dates. GetDayCell and DateOfCell are the two directions of that mapping and must agree;
 * drawing, mouse, keys, tool tips and the grid interface for readers all rest on it. The shown
 * month, the selected day and the day of the keys are the shared state, with 0 meaning no date for
 * the last two. Setters and keys only invalidate the view, whereas Click also draws directly while
 * it follows the mouse.
 */
#include "ui/CPCalendarView.h"

#include "core/CPDate.h"
#include "core/CPKeyEvent.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

namespace {
constexpr int16_t kBold = 1;

// The day may leave the month, as in day 1 plus -2, and CPMakeDateTime is relied on to carry it
// into the neighbouring month. Noon keeps an hour's clock change from moving the result to another
// day.
CPDate AddDays(CPDate date, int32_t days)
{
    const CPDateParts parts = CPGetDateParts(date);
    return CPMakeDateTime(parts.year, parts.month, parts.day + days, 12, 0, 0);
}

CPDate FirstOfMonth(CPDate date) { return CPMakeDateTime(CPGetYear(date), CPGetMonth(date), 1, 12, 0, 0); }

// Numbers months without a gap at the year's end: December 2023 gives 24288 and January 2024 gives
// 24289. Neighbouring months can therefore be found by adding or subtracting 1.
int32_t MonthIndex(CPDate date) { return 12 * int32_t(CPGetYear(date)) + CPGetMonth(date); }

// The zero tests keep an unset date from matching any cell.
bool SameDay(CPDate a, CPDate b) { return a != 0 && b != 0 && CPDatesEqual(a, b, false); }

void Grey(CPGraphicEnv& env, uint16_t level) { env.SetForeColor(level, level, level); }
} // namespace

CPCalendarView::CPCalendarView(void* ownerData, CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                               int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize), fOwnerData(ownerData),
      fMonth(CPGetCurrentDate())
{
}

// Any day of the month will do, since the code reduces fMonth to its first day or month index
// before use. The keys' day is kept, and GetKeysDate passes over it while it has no cell.
void CPCalendarView::SetMonth(CPDate month)
{
    fMonth = month;
    Invalidate();
}

void CPCalendarView::SetSelectedDate(CPDate date)
{
    fSelected = date;
    Invalidate();
}

bool CPCalendarView::GetDayCell(CPDate date, int16_t& column, int16_t& row, bool* previous, bool* next) const
{
    const CPDate first = FirstOfMonth(fMonth);
    const int32_t m = MonthIndex(fMonth);
    const int32_t dateMonth = MonthIndex(date);
    const int16_t d = CPGetWeekday(first);
    bool before = false, after = false;
    if (dateMonth == m) {
        column = CPGetWeekday(date);
        // With a month starting on Wednesday, d is 3: day 5 gives 6 / 7 + 1 = row 1, and day 6
        // gives 7 / 7 + 1 = row 2.
        row = int16_t((CPGetDay(date) + d - 2) / 7 + 1);
    } else {
        // The cell number counted from 1 at the top left. With d = 3, the last day of the previous
        // month is -1 days from the first and gets cell 2; with d = 1 it gets 0 and is not shown.
        const int32_t v = d + CPDaysBetween(first, date);
        if (dateMonth == m - 1 && v > 0) {
            column = CPGetWeekday(date);
            row = 1;
            before = true;
        } else if (dateMonth == m + 1 && v <= 42) {
            column = CPGetWeekday(date);
            // Two rows are enough to choose from: the earliest a next month can start is cell 29,
            // after a 28-day February that began on a Monday.
            row = v <= 35 ? 5 : 6;
            after = true;
        } else {
            return false;
        }
    }
    if (previous)
        *previous = before;
    if (next)
        *next = after;
    return true;
}

void CPCalendarView::GetCellRect(const Rect& bounds, int16_t column, int16_t row, Rect& out) const
{
    const int w = bounds.Width() / 7;
    const int h = (bounds.Height() - kCPCalendarHeaderHeight) / 6;
    out.left = int16_t(bounds.left + (column - 1) * w);
    // The last column and the last row take what the division leaves over. In a width of 703, w is
    // 100 and column 7 runs from 600 to 703, so no strip stays undrawn.
    out.right = column == 7 ? bounds.right : int16_t(out.left + w);
    out.top = int16_t(bounds.top + kCPCalendarHeaderHeight + (row - 1) * h);
    out.bottom = row == 6 ? bounds.bottom : int16_t(out.top + h);
}

bool CPCalendarView::GetDayRect(const Rect& bounds, CPDate date, Rect& out, bool* previous, bool* next) const
{
    int16_t column = 0, row = 0;
    if (!GetDayCell(date, column, row, previous, next))
        return false;
    GetCellRect(bounds, column, row, out);
    return true;
}

void CPCalendarView::GetCellAtPoint(const Rect& bounds, Point where, int16_t& column, int16_t& row) const
{
    const int w = bounds.Width() / 7;
    const int h = (bounds.Height() - kCPCalendarHeaderHeight) / 6;
    // A view too small for its grid has no cells to hit.
    column = w > 0 ? int16_t((where.h - bounds.left) / w + 1) : 0;
    row = h > 0 ? int16_t((where.v - bounds.top - kCPCalendarHeaderHeight) / h + 1) : 0;
}

CPDate CPCalendarView::GetDateAtPoint(const Rect& bounds, Point where) const
{
    int16_t column = 0, row = 0;
    GetCellAtPoint(bounds, where, column, row);
    return DateOfCell(column, row);
}

CPDate CPCalendarView::DateOfCell(int16_t column, int16_t row) const
{
    const CPDate first = FirstOfMonth(fMonth);
    // With a month starting on Wednesday, column 1 of row 1 is 0 + (1 - 3) = -2 days from the
    // first, a Monday of the previous month.
    return AddDays(first, 7 * (row - 1) + (column - CPGetWeekday(first)));
}

CPDate CPCalendarView::GetKeysDate() const
{
    int16_t column = 0, row = 0;
    for (const CPDate date : {fKeys, fSelected, CPGetCurrentDate()})
        if (date != 0 && GetDayCell(date, column, row, nullptr, nullptr))
            return date;
    // Always has a cell, so callers get a day that is on show.
    return FirstOfMonth(fMonth);
}

bool CPCalendarView::HandleKey(const CPKeyEvent& event)
{
    if (event.modifiers != 0)
        return CPView::HandleKey(event);
    int32_t days = 0;
    switch (event.charCode) {
    case kCPKeyLeft: days = -1; break;
    case kCPKeyRight: days = 1; break;
    case kCPKeyUp: days = -7; break;
    case kCPKeyDown: days = 7; break;
    case ' ':
    case 13:
    case 3:
        SetSelectedDate(GetKeysDate());
        return true;
    default: return CPView::HandleKey(event);
    }
    // The keys stay in the six weeks shown.
    const CPDate to = AddDays(GetKeysDate(), days);
    int16_t column = 0, row = 0;
    if (GetDayCell(to, column, row, nullptr, nullptr)) {
        fKeys = to;
        Invalidate();
    }
    // A move that would leave the grid is still reported as handled, so the key goes no further.
    return true;
}

std::string CPCalendarView::GetDayText(CPDate date) const
{
    Str255 day, month;
    return CPPStringToUTF8String(CPNumToPString(CPGetDay(date), day)) + " " +
           CPPStringToUTF8String(CPGetMonthName(CPGetMonth(date), month)) + " " + std::to_string(CPGetYear(date));
}

std::string CPCalendarView::GetGridCellText(int16_t row, int16_t column) const
{
    // The grid interface takes the row first, the cell methods take the column first. Both are
    // int16_t, so the compiler would not notice a swap.
    return GetDayText(DateOfCell(column, row));
}

std::string CPCalendarView::GetGridColumnTitle(int16_t column) const
{
    Str255 name;
    CPGetWeekdayName(column, name);
    CPCapitalizePString(name);
    return CPPStringToUTF8String(name);
}

Rect CPCalendarView::GetGridCellRect(int16_t row, int16_t column) const
{
    Rect bounds, cell;
    GetBounds(bounds);
    GetCellRect(bounds, column, row, cell);
    return cell;
}

bool CPCalendarView::GetGridKeysCell(int16_t& row, int16_t& column) const
{
    return GetDayCell(GetKeysDate(), column, row, nullptr, nullptr);
}

bool CPCalendarView::IsGridCellSelected(int16_t row, int16_t column) const
{
    return SameDay(DateOfCell(column, row), fSelected);
}

bool CPCalendarView::IsLarge(const Rect& bounds) const
{
    const int h = (bounds.Height() - kCPCalendarHeaderHeight) / 6;
    // The height is rounded down to a multiple of 4 before the test. A view 622 high has rows of
    // 100 and is large; at 621 they are 99, which rounds to 96.
    return (h & ~3) > 99;
}

void CPCalendarView::Draw(CPGraphicEnv& env, const Rect& bounds)
{
    const bool large = IsLarge(bounds);
    const Rect band{bounds.top, bounds.left, int16_t(bounds.top + kCPCalendarHeaderHeight), bounds.right};
    Grey(env, 0xEEEE);
    env.FillRect(band);
    env.SetFont(0, large ? 14 : 12, kBold, 0);
    for (int16_t column = 1; column <= 7; ++column) {
        Rect cell;
        // Only the left and right edges of this row 1 cell are used, to line the weekday names up
        // with the columns below.
        GetCellRect(bounds, column, 1, cell);
        Str255 name;
        CPGetWeekdayName(column, name);
        CPCapitalizePString(name);
        Grey(env, 0);
        env.DrawTextInBox(3, cell.left, cell.right, 3, band.top, band.bottom, name);
        if (column > 1) {
            Grey(env, 0xCCCC);
            env.MoveTo(cell.left, band.top);
            env.LineTo(cell.left, band.bottom);
        }
    }
    const CPDate first = FirstOfMonth(fMonth);
    const int16_t d = CPGetWeekday(first);
    const int32_t m = MonthIndex(fMonth);
    for (int k = 1; k <= 42; ++k) {
        // Cell k = d is the first of the month; lower numbers reach back into the previous month.
        const CPDate date = AddDays(first, k - d);
        const bool previous = MonthIndex(date) == m - 1;
        const bool next = MonthIndex(date) == m + 1;
        Rect cell;
        GetCellRect(bounds, int16_t((k - 1) % 7 + 1), int16_t((k - 1) / 7 + 1), cell);
        DrawDay(env, bounds, cell, date, previous, next);
        // The highlight goes over the finished day, because DrawDay erases and fills the cell.
        if (SameDay(date, fSelected))
            DrawSelectedDay(env, bounds, cell, date, previous, next);
    }
}

void CPCalendarView::DrawDay(CPGraphicEnv& env, const Rect& bounds, const Rect& cell, CPDate date, bool previous,
                             bool next)
{
    env.SetBackColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    env.EraseRect(cell);
    const bool shown = !previous && !next;
    // Tested first, so today keeps its colour even when it belongs to a neighbouring month.
    if (SameDay(date, CPGetCurrentDate()))
        env.SetForeColor(0xF900, 0xD100, 0xD100);
    else if (shown)
        env.SetForeColor(0xFFFF, 0xFFFF, 0xFFFF);
    else
        env.SetForeColor(0xC600, 0xCD32, 0xDE00);
    env.FillRect(cell);
    Grey(env, shown ? 0 : 0xFFFF);
    const bool large = IsLarge(bounds);
    env.SetFont(0, large ? 14 : 9, large ? kBold : 0, 0);
    const int16_t left = int16_t(cell.left + 5), right = int16_t(cell.right - 5);
    const int16_t top = int16_t(cell.top + 2), bottom = int16_t(cell.top + 15);
    // The previous month shows only in row 1: column 1 is the grid's first cell.
    const bool firstCell = previous && CPGetWeekday(date) == 1;
    // The month is named where a new one begins and in the top left cell, so each run of days
    // starts with its name.
    if ((CPGetDay(date) == 1 && !previous) || firstCell) {
        Str255 month;
        env.DrawTextInBox(1, left, right, 3, top, bottom, CPGetMonthName(CPGetMonth(date), month));
    }
    Str255 day;
    env.DrawTextInBox(2, left, right, 3, top, bottom, CPNumToPString(CPGetDay(date), day));
    Grey(env, 0xCCCC);
    // One point further out, so neighbours share their borders.
    env.FrameRect(Rect{cell.top, cell.left, int16_t(cell.bottom + 1), int16_t(cell.right + 1)});
}

void CPCalendarView::DrawSelectedDay(CPGraphicEnv& env, const Rect&, const Rect& cell, CPDate, bool, bool)
{
    env.HiliteRect(cell);
}

bool CPCalendarView::Click(CPGraphicEnv& env, Point where, int16_t, int16_t clickCount, uint16_t)
{
    if (clickCount != 1)
        return false;
    Rect bounds;
    GetBounds(bounds);
    // The loop body runs before the button is tested, so a quick click still selects the day under
    // it.
    Point at = where;
    do {
        const CPDate date = GetDateAtPoint(bounds, at);
        if (!SameDay(date, fSelected)) {
            Rect cell;
            bool previous = false, next = false;
            // The old day must be redrawn before fSelected changes, as that is how its highlight
            // is removed.
            if (fSelected && GetDayRect(bounds, fSelected, cell, &previous, &next)) {
                DrawDay(env, bounds, cell, fSelected, previous, next);
                InvalidateRect(cell);
            }
            fSelected = date;
            // Arrow keys continue from the clicked day.
            fKeys = date;
            if (GetDayRect(bounds, date, cell, &previous, &next)) {
                DrawDay(env, bounds, cell, date, previous, next);
                DrawSelectedDay(env, bounds, cell, date, previous, next);
                InvalidateRect(cell);
            }
        }
        if (!CPStillDown())
            break;
        GetMouseLocation(at);
    } while (true);
    return false;
}

bool CPCalendarView::GetToolTip(Point where, StringPtr text, Rect& area)
{
    // The pointer names a virtual method, so the call in AskDay reaches a derived class's
    // override.
    return AskDay(where, text, area, &CPCalendarView::GetDayToolTip);
}

bool CPCalendarView::GetHelpTag(Point where, StringPtr text, Rect& area)
{
    return AskDay(where, text, area, &CPCalendarView::GetDayHelpTag);
}

bool CPCalendarView::AskDay(Point where, StringPtr text, Rect& area, DayQuestion question)
{
    Rect bounds;
    GetBounds(bounds);
    const CPDate date = GetDateAtPoint(bounds, where);
    Rect cell;
    // A point outside the shown days answers true with nothing changed.
    if (!GetDayRect(bounds, date, cell, nullptr, nullptr))
        return true;
    return (this->*question)(where, date, cell, text, area);
}
