/*
 * Splits each line of the list into column cells for the screen, the printed page and text export.
 * Drawing runs from DrawLine through ForEachCell to DrawCell, which asks GetCellText for the
 * words; a click runs the other way, from a point to a column and on to ClickCell. Export reads
 * the same GetCellText but walks the header's columns itself. The list and its corner view point
 * at each other, and LeaveList cuts both links whichever of the two goes first.
 */
#include "ui/lists/CPListWithHeaderView.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPGraphicEnv.h"

#include <cstring>

namespace {

constexpr CPCommandID kSelectAllLines = 16;
constexpr CPCommandID kResetColumns = 600;
constexpr int16_t kNarrowFirstColumn = 12;
constexpr int16_t kTextReserve = 8;
// What readers name a corner that opens a menu: "Présentation de la liste".
constexpr int16_t kCPListCornerTexts = 284, kCPListCornerName = 2;

// A cell's text inside a record: no field or record separator of its own.
void FlattenSeparators(StringPtr text)
{
    // A Pascal string: text[0] is the length and the characters run from 1. The int counter can
    // pass 255, so a full string ends the loop too. The length stays the same: "a", TAB, "b"
    // becomes "a b".
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] == '\t' || text[i] == '\r' || text[i] == '\n')
            text[i] = ' ';
}

} // namespace

CPListWithHeaderView::CPListWithHeaderView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left,
                                           int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                           CPListHeader& header)
    : CPListView(window, parent, id, left, top, width, height, autoresize, &header)
{
    // The subclass is not built yet, so GetHeader, pure virtual here, must not be called from this
    // constructor or by the peer during these calls; the header is taken from the argument
    // instead.
    if (fPeer) {
        fPeer->UseWithHeaderView(this);
        header.SetPlatformController(fPeer);
    }
}

CPListWithHeaderView::~CPListWithHeaderView()
{
    // Runs before the base class is destroyed, so LeaveList can still reach the peer through the
    // list.
    if (fCorner)
        fCorner->LeaveList();
}

int16_t CPListWithHeaderView::GetColumnSpacing() const { return fPeer ? fPeer->ColumnSpacing() : 0; }

void CPListWithHeaderView::SetColumnSeparator(bool on)
{
    // An unchanged setting costs no redraw.
    if (on == fColumnSeparators)
        return;
    if (fPeer)
        fPeer->SetColumnSeparator(on);
    fColumnSeparators = on;
    Invalidate();
}

void CPListWithHeaderView::ResetColumns() { GetHeader().Reset(); }

void CPListWithHeaderView::PrepareCellText(CPGraphicEnv& env, int32_t)
{
    env.SetStandardColors();
    env.SetFont(0, 12, 0, 1);
}

void CPListWithHeaderView::GetCellText(int32_t, CPListHeaderColumnID, StringPtr text) { text[0] = 0; }

template <class Cell>
void CPListWithHeaderView::ForEachCell(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited, Cell cell)
{
    CPListHeader& header = GetHeader();
    const uint32_t n = header.CountColumns();
    PrepareCellText(env, line);
    // Set once, after PrepareCellText, which would put the standard colours back.
    if (hilited && IsFirstResponder())
        env.SetForeColor(env.GetWhite());
    // Cells follow each other from the area's left edge; a column that is not shown takes no room.
    // With widths 100 and 80 and a left edge of 0, the cells span 0 to 100 and 100 to 180.
    int16_t x = area.left;
    bool first = true;
    for (uint32_t i = 1; i <= n; ++i) {
        CPListHeaderColumnID id = 0;
        bool shown = false;
        uint16_t width = 0;
        CPListHeaderStyle style = 0;
        if (!header.GetColumnSummary(i, id, shown, width, style) || !shown)
            continue;
        try {
            cell(id, Rect{area.top, x, area.bottom, int16_t(x + width)}, style);
        } catch (...) {
            // The other cells of the line are still drawn.
        }
        // Outside the try, so a cell that failed still takes its width and the next ones stay
        // under their titles.
        x = int16_t(x + width);
        // The first shown cell keeps its full width and only those after it move left: with a
        // first column of 100, the second cell starts at 88 instead of 100.
        if (first && CanMoveLines() && HasNarrowFirstColumn())
            x = int16_t(x - kNarrowFirstColumn);
        first = false;
    }
}

void CPListWithHeaderView::DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited)
{
    ForEachCell(env, line, area, hilited, [&](CPListHeaderColumnID id, const Rect& cell, CPListHeaderStyle style) {
        DrawCell(env, line, id, cell, style, hilited);
    });
    // With alternating rows, a highlighted line gets no separators; without them, every line does.
    if (fColumnSeparators && (!HasAlternatingRows() || !hilited))
        DrawColumnSeparators(env, Rect{area.top, int16_t(area.left - 1), area.bottom, int16_t(area.right - 1)});
    // DrawCell may leave the text colour white, which must not reach what is drawn next.
    env.SetStandardColors();
}

void CPListWithHeaderView::DrawLineHighlight(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited)
{
    ForEachCell(env, line, area, hilited, [&](CPListHeaderColumnID id, const Rect& cell, CPListHeaderStyle) {
        DrawCellHighlight(env, line, id, cell);
    });
}

void CPListWithHeaderView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                    CPListHeaderStyle style, bool hilited)
{
    const int16_t width = int16_t(cell.right - cell.left);
    const int16_t offset = int16_t((GetLineHeight() - env.GetFontAscent() - env.GetFontDescent() -
                                    env.GetFontLeading()) / 2 + GetTextOffset());
    // Wider than the test in ForEachCell: a selection that is always active gets white text even
    // when the list does not have the keys.
    if (hilited && (IsFirstResponder() || IsSelectionAlwaysActive()))
        env.SetForeColor(env.GetWhite());
    Str255 text = {0};
    GetCellText(line, column, text);
    // A cell of 100 leaves 92 for its text. One of 12 or less keeps its whole width, since taking
    // 8 away would leave next to nothing.
    const int16_t available = width > 12 ? int16_t(width - kTextReserve) : width;
    // A figure is shown whole or marked as cut; a month's name too long is written short ("Nov.") before it is
    // cut; the reader's text stays the whole one (GetCellText).
    if (!CPMarkFigureCut(env, text, available)) {
        if (env.TextWidth(text) > available && CPIsMonthName(text))
            CPAbbreviateMonthName(text);
        CPTruncateListText(env, text, available, style);
    }
    const int16_t baseline = int16_t(cell.bottom - offset);
    // Only left and right alignment keep the text margin; centred text uses the full cell, and an
    // unknown alignment draws nothing.
    switch (CPListAlignment(style)) {
    case 0:
        env.DrawStringAt(int16_t(cell.left + GetTextMargin()), baseline, text);
        break;
    case 1:
        env.DrawStringRight(int16_t(cell.right - GetTextMargin()), baseline, text);
        break;
    case 2:
        env.DrawStringCentered(cell.left, cell.right, baseline, text);
        break;
    default:
        break;
    }
}

void CPListWithHeaderView::DrawCellHighlight(CPGraphicEnv& env, int32_t, CPListHeaderColumnID, const Rect& cell)
{
    env.HiliteRect(cell);
}

// The horizontal position is made relative to the column: a click at 150 in a column starting at
// 120 arrives as 30. The vertical one is unchanged, and the row still counts from 0, unlike the
// line given to GetCellText.
bool CPListWithHeaderView::ClickLine(int32_t row, Point where, bool doubleClick, uint16_t modifiers)
{
    CPListHeader& header = GetHeader();
    const uint32_t column = header.ColumnAtX(where.h);
    const Point inColumn{where.v, int16_t(where.h - header.GetColumnLeft(column))};
    return ClickCell(row, header.GetColumnId(column), inColumn, doubleClick, modifiers);
}

void CPListWithHeaderView::ContextClickLine(int32_t row, Point where)
{
    CPListHeader& header = GetHeader();
    const uint32_t column = header.ColumnAtX(where.h);
    const Point inColumn{where.v, int16_t(where.h - header.GetColumnLeft(column))};
    ContextClickCell(row, header.GetColumnId(column), inColumn);
}

// Both commands are always enabled and never marked; for any other, enabled and marked are left
// untouched.
bool CPListWithHeaderView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command != kSelectAllLines && command != kResetColumns)
        return false;
    enabled = true;
    marked = false;
    return true;
}

bool CPListWithHeaderView::DoCommand(CPCommandID command)
{
    if (command == kSelectAllLines) {
        SelectAllLines(true);
        return true;
    }
    if (command == kResetColumns) {
        ResetColumns();
        return true;
    }
    return false;
}

// The titles take their height from each page before lines are counted: with lines of 16 and the
// default header height of 18, a page starting at 20 has its lines counted from 38.
void CPListWithHeaderView::GetPageCount(const Rect& page, int16_t& across, int16_t& down, bool& flag)
{
    Rect lines = page;
    lines.top = int16_t(lines.top + GetHeaderHeight());
    CPListView::GetPageCount(lines, across, down, flag);
}

void CPListWithHeaderView::DrawSafely(CPPrintPage* page, CPGraphicEnv& env, const Rect& rect)
{
    const int16_t band = int16_t(rect.top + GetHeaderHeight());
    {
        CPListHeaderPrintView titles(GetHeader(), rect.left, rect.top, int16_t(rect.right - rect.left),
                                     int16_t(band - rect.top), *this);
        titles.PrintInRect(page, env, Rect{rect.top, rect.left, band, rect.right});
    }
    // Starts one unit above the end of the titles, so the frame's top edge falls on their last
    // row.
    const Rect lines{int16_t(band - 1), rect.left, rect.bottom, rect.right};
    CPListView::DrawSafely(page, env, lines);
    // The frame comes after the lines, in standard colours whatever the cells left behind, so that
    // no line covers it.
    env.SetStandardColors();
    env.FrameRect(lines);
}

void CPListWithHeaderView::PrintLines(CPGraphicEnv& env, const Rect& rect)
{
    CPListView::PrintLines(env, rect);
    if (fColumnSeparators)
        DrawColumnSeparators(env, rect);
}

// Each text is held back until the next column is reached, because only the last field may be
// written with true. Cells A, B and C go out as A false, B false, C true. A line with no visible
// column writes nothing.
void CPListWithHeaderView::WriteLineText(int32_t line, CPTabCrStream& stream)
{
    CPListHeader& header = GetHeader();
    const uint32_t n = header.CountColumns();
    if (n < 1)
        return;
    Str255 text = {0};
    bool any = false;
    for (uint32_t i = 1; i <= n; ++i) {
        // The user's columns: one left out of a narrow window is still exported.
        if (!header.IsColumnVisible(i))
            continue;
        try {
            if (any)
                stream.WriteField(text, false);
            text[0] = 0;
            GetCellText(line, header.GetColumnId(i), text);
            FlattenSeparators(text);
            any = true;
        } catch (...) {
            // The column is left out of the record.
            text[0] = 0;
        }
    }
    if (any)
        stream.WriteField(text, true);
}

void CPListWithHeaderView::WriteLinesText(const CPLineIndexArray& lines, CPTabCrStream& stream)
{
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        WriteLineText(int32_t(line + 1), stream);
    }
}

void CPListWithHeaderView::WriteSelectedLinesText(CPTabCrStream& stream)
{
    CPLineIndexArray lines;
    GetSelectedLines(lines);
    WriteLinesText(lines, stream);
}

// The earlier corner must leave while the list still points at it. Replaced first, it would keep
// its pointer to the list, and the list's destructor would no longer reach it.
CPListWithHeaderDisplayView::CPListWithHeaderDisplayView(CPListWithHeaderView& list, int32_t id)
    : CPView(nullptr, nullptr, id, 0, 0, int16_t(kCPScrollBarWidth + 1), 16, 12), fList(&list)
{
    // One corner a list: a corner made before this one leaves it.
    if (list.fCorner)
        list.fCorner->LeaveList();
    list.fCorner = this;
    if (CPListPeer* peer = list.GetListPeer())
        peer->SetCornerView(GetNSView());
    Str255 name;
    SetReaderTitle(CPPStringToUTF8String(CPGetIndString(kCPListCornerTexts, kCPListCornerName, name)));
}

bool CPListWithHeaderDisplayView::Click(CPGraphicEnv&, Point, int16_t, int16_t, uint16_t)
{
    if (!OpensMenu())
        return false;
    OpenMenu();
    return true;
}

CPListWithHeaderDisplayView::~CPListWithHeaderDisplayView() { LeaveList(); }

// Called by the list's destructor, by a newer corner and by this view's own destructor, so a
// second call does nothing. Afterwards GetList must not be used.
void CPListWithHeaderDisplayView::LeaveList()
{
    if (!fList)
        return;
    // Only the list's current corner may clear the table's corner, or a replaced one would remove
    // its successor.
    if (fList->fCorner == this) {
        fList->fCorner = nullptr;
        if (CPListPeer* peer = fList->GetListPeer())
            peer->SetCornerView(nullptr);
    }
    fList = nullptr;
}

void CPListWithHeaderDisplayView::DrawIcon(CPGraphicEnv& env, const Rect& rect)
{
    env.DrawImageNamed(CPPString("list_display.tiff"), rect);
}

// Holds the list by reference, so it must not outlive it; DrawSafely keeps it just for the titles
// of one page.
CPListHeaderPrintView::CPListHeaderPrintView(CPListHeader& header, int16_t left, int16_t top, int16_t width,
                                             int16_t height, CPListWithHeaderView& list)
    : CPListHeaderView(header, nullptr, nullptr, 0, left, top, width, height, 12), fList(list)
{
}

void CPListHeaderPrintView::SetTitleFont(CPGraphicEnv& env, uint32_t, CPListHeaderColumnID, ConstStringPtr,
                                         CPListHeaderStyle, int16_t, bool)
{
    fList.PrepareCellText(env, 0);
}
