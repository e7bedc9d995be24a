/*
 * Puts a viewer's lines on screen and on paper, and hands clicks, moves and unanswered commands on
 * to the viewer. Both views register with the viewer in their constructors, and their destructors
 * clear the viewer's pointer to them. PrepareLine has to run before a line's cells are drawn,
 * because PrepareCellText uses the font it kept. The click methods get rows counted from 0 while
 * the viewer counts lines from 1, hence their row + 1. SetPrintPage has to come before a page is
 * printed, since the line height and the page's range are read from what it stored.
 */
#include "ui/dataviewer/CPDataViewerListView.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "ui/dataviewer/CPDataViewerHeader.h"

namespace {
// The darker grey marks the state in which MoveLine accepts a move, the lighter one the state in
// which it beeps.
constexpr uint16_t kSortedBox = 0x9999;
constexpr uint16_t kUnsortedBox = 0xDDDD;

// Only the primary column and its direction decide; the secondary pair is fetched because the call
// returns both. The sort column in descending order gives false. MoveLine and DrawCell both ask
// here, so the colour of the boxes agrees with what a drag may do.
bool SortedByHand(const CPDataViewer& viewer)
{
    CPListHeaderColumnID column = 0, column2 = 0;
    bool ascending = true, ascending2 = true;
    viewer.GetSortOrder(column, ascending, column2, ascending2);
    return column == kCPDataSortColumn && ascending;
}
} // namespace

CPDataViewerListView::CPDataViewerListView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent,
                                           int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                           uint64_t autoresize)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, autoresize, viewer.GetHeader()),
      fViewer(viewer)
{
    fViewer.SetListView(this);
    fViewer.AddListener(this, true);
    // The list works on the viewer's own array, so the viewer has to outlive this view.
    SetArray(&fViewer.GetLines());
    SetSingleSelection(false);
    SetDragAsOneItem(true);
    SetColumnSeparator(true);
    SetLineSeparator(false);
    SetAlternatingRows(true);
    SetFocusRing(false);
    UseFullWidthStyle();
}

CPDataViewerListView::~CPDataViewerListView()
{
    // Another list view may have registered since; clearing the pointer without this test would
    // cut that one off.
    if (fViewer.GetListView() == this)
        fViewer.SetListView(nullptr);
}

void CPDataViewerListView::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    // The viewer's messages end here, even those that need no redraw; messages from other senders,
    // or with another code, go to the base class.
    if (code == kCPDataViewerMessage && broadcaster == static_cast<CPBroadcaster*>(&fViewer)) {
        if (subCode == kCPDataViewerFontChanged || subCode == kCPDataViewerSortChanged)
            RefreshAll();
        return;
    }
    CPListWithHeaderView::ListenToMessage(broadcaster, code, subCode, data);
}

void CPDataViewerListView::MoveLine(int32_t from, int32_t to)
{
    // Under any other sort a row's place on screen is not its place in the provider's order, so
    // moving by rows would shift the wrong records.
    if (!SortedByHand(fViewer)) {
        CPBeep();
        return;
    }
    if (CPDataViewerDataProvider* provider = fViewer.GetDataProvider())
        provider->MoveItem(from, to);
    RefreshAll();
}

int16_t CPDataViewerListView::GetLineHeight() const
{
    // The printing height is 0 until SetPrintPage has run.
    return IsPrinting() ? fPrintLineHeight : CPListWithHeaderView::GetLineHeight();
}

void CPDataViewerListView::BroadcastCommandsChanged()
{
    CPListWithHeaderView::BroadcastCommandsChanged();
    fViewer.Refresh();
}

void CPDataViewerListView::PrepareLine(int32_t line)
{
    // Kept once per line and read again for each of its cells by PrepareCellText.
    fLineFontId = fViewer.GetFontId();
    fLineFontSize = fViewer.GetFontSize();
    fViewer.PrepareLine(line);
}

void CPDataViewerListView::DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool hilited)
{
    Rect r = area;
    // On paper the whole line moves down by 2 and keeps its height: an area from 100 to 116 is
    // drawn from 102 to 118.
    if (IsPrinting()) {
        r.top = int16_t(r.top + 2);
        r.bottom = int16_t(r.bottom + 2);
    }
    try {
        CPListWithHeaderView::DrawLine(env, line, r, hilited);
    } catch (...) {
        // One bad record does not stop the others from being drawn.
    }
}

bool CPDataViewerListView::ClickLine(int32_t row, Point where, bool doubleClick, uint16_t modifiers)
{
    const bool inside = row >= 0 && row < CountLines();
    const bool handled = inside && fViewer.ClickLine(row + 1, where, doubleClick, modifiers);
    // The cell first: a column with a double-click of its own (a budget item's
    // categories) takes it, and the record's editor then stays closed.
    const bool letTable = inside && CPListWithHeaderView::ClickLine(row, where, doubleClick, modifiers);
    // A double-click outside the lines also gets here, with handled and letTable both false, and
    // edits the current selection.
    if (!handled && doubleClick && (!inside || letTable))
        fViewer.EditSelectedItems();
    return letTable;
}

void CPDataViewerListView::ContextClickLine(int32_t row, Point where)
{
    // Unlike in ClickLine, the base class is asked only when the viewer declines; a click outside
    // the lines does nothing.
    if (row >= 0 && row < CountLines() && !fViewer.ContextClickLine(row + 1, where))
        CPListWithHeaderView::ContextClickLine(row, where);
}

// The page number is ignored here and in LastLineOfPage, so SetPrintPage has to be called again
// for each page.
int32_t CPDataViewerListView::FirstLineOfPage(int16_t) { return fPrintFirst; }

int32_t CPDataViewerListView::LastLineOfPage(int16_t, const Rect&, int32_t) const { return fPrintLast; }

bool CPDataViewerListView::HandleKey(int16_t key, uint16_t modifiers)
{
    switch (key) {
    case 3:
    case 13:
        ProcessCommand(kCPDataEdit);
        return false;
    case 8:
        ProcessCommand(kCPDataDelete);
        return true;
    default:
        return CPListWithHeaderView::HandleKey(key, modifiers);
    }
}

bool CPDataViewerListView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    // The viewer is asked only if the list returns false. DoCommand keeps the same order, so a
    // command both know is answered by the list in both places.
    return CPListWithHeaderView::GetCommandStatus(command, enabled, marked) ||
           fViewer.GetCommandStatus(command, enabled, marked);
}

bool CPDataViewerListView::DoCommand(CPCommandID command)
{
    return CPListWithHeaderView::DoCommand(command) || fViewer.DoCommand(command);
}

CPListHeader& CPDataViewerListView::GetHeader() const { return fViewer.GetHeader(); }

void CPDataViewerListView::PrepareCellText(CPGraphicEnv& env, int32_t line)
{
    CPListWithHeaderView::PrepareCellText(env, line);
    // The order matters: the viewer's font replaces what the base class set, and the provider
    // comes last so that its colour for the record stands. Lines below 1 have no record to ask
    // about.
    env.SetFont(int16_t(fLineFontId), int16_t(fLineFontSize), 0, 1);
    if (line >= 1)
        fViewer.PrepareLineDrawing(env, line);
}

void CPDataViewerListView::GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text)
{
    // Leaves an empty string, not the buffer's old content, if the viewer writes nothing.
    text[0] = 0;
    fViewer.GetCellText(line, column, text);
}

void CPDataViewerListView::DrawCell(CPGraphicEnv& env, int32_t line, CPListHeaderColumnID column, const Rect& cell,
                                    CPListHeaderStyle style, bool hilited)
{
    if (column != kCPDataSortColumn) {
        CPListWithHeaderView::DrawCell(env, line, column, cell, style, hilited);
        return;
    }
    const uint16_t grey = SortedByHand(fViewer) ? kSortedBox : kUnsortedBox;
    env.SetForeColor(grey, grey, grey);
    // For a cell with left 10, right 50 and bottom 30, the box runs from 12 to 48 and ends at 28,
    // and the text's baseline is at 24.
    env.PaintRoundRect(Rect{cell.top, int16_t(cell.left + 2), int16_t(cell.bottom - 2), int16_t(cell.right - 2)}, 4);
    env.SetForeColor(0xFFFF, 0xFFFF, 0xFFFF);
    // The provider's text as it stands ("007"): what is copied and read aloud is what is drawn.
    Str255 text = {0};
    GetCellText(line, column, text);
    env.DrawStringCentered(int16_t(cell.left + 2), int16_t(cell.right - 2), int16_t(cell.bottom - 6), text);
    // Without this the white set for the number would carry over into whatever is drawn next.
    env.SetStandardColors();
}

bool CPDataViewerListView::ClickCell(int32_t row, CPListHeaderColumnID column, Point where, bool doubleClick,
                                     uint16_t modifiers)
{
    // The viewer says true when it took the click, the table expects true when it may go on, hence
    // the negation.
    return !fViewer.ClickCell(row + 1, column, where, doubleClick, modifiers);
}

void CPDataViewerListView::ContextClickCell(int32_t row, CPListHeaderColumnID column, Point where)
{
    fViewer.ContextClickCell(row + 1, column, where);
}

void CPDataViewerListView::WriteLineText(int32_t line, CPTabCrStream& stream)
{
    // Text may be written for a line that was not just drawn, so the viewer is made ready for it
    // first.
    PrepareLine(line);
    CPListWithHeaderView::WriteLineText(line, stream);
}

void CPDataViewerListView::SetPrintPage(const CPDataViewerPageInfos& infos)
{
    fPrintFirst = infos.firstLine;
    fPrintLast = infos.lastLine;
    fPrintLineHeight = infos.lineHeight;
}

// ---- Bottom view

CPDataViewerBottomView::CPDataViewerBottomView(CPDataViewer& viewer, CPWindow* window, CPPaneContainer* parent,
                                               int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                               uint64_t autoresize)
    : CPView(window, parent, id, left, top, width, height, autoresize), fViewer(viewer)
{
    fViewer.AddListener(this, true);
    fViewer.SetBottomView(this);
}

CPDataViewerBottomView::~CPDataViewerBottomView()
{
    // Clears the viewer's pointer only if it still means this view, as the list view does.
    if (fViewer.GetBottomView() == this)
        fViewer.SetBottomView(nullptr);
    RemoveFromContainer();
}

void CPDataViewerBottomView::Draw(CPGraphicEnv& env, const Rect& area)
{
    // Without a list view the count is 0.
    const int32_t n = fViewer.GetListView() ? fViewer.GetListView()->CountLines() : 0;
    CPDataItemArray selected;
    fViewer.GetSelectedIndexes(selected);
    env.SetStandardColors();
    env.SetFont(0, 10, 0, 1);
    env.SetForeColor(0, 0, 0);
    Str255 text, count;
    // Text 1 serves for 0 and 1 lines, text 2 from 2 lines on. With 250 lines and 3 selected
    // items, parameter 1 becomes 250 and parameter 2 becomes 3.
    CPGetIndString(285, n < 2 ? 1 : 2, text);
    CPReplaceParam(text, '1', CPNumToPString(n, count));
    CPReplaceParam(text, '2', CPNumToPString(int32_t(selected.GetCount()), count));
    env.DrawStringAt(int16_t(area.left + 6), int16_t(area.top + 14), text);
}
