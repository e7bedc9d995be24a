/*
 * Runs a list of lines on top of a platform peer, which holds the line count, the selection and
 * the scroll position. The selection queries ask the peer line by line, and moves, id conversion
 * and the keyboard are built on those queries. Changes made through the view's selection methods
 * also broadcast that command states may have changed. Printing does not use the peer's drawing:
 * it works out a run of lines for each page and draws them itself, carrying the next line over
 * from page to page.
 */
#include "ui/lists/CPListView.h"

#include "core/CPFilePath.h"
#include "ui/CPControl.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPPeerFactory.h"

#include <algorithm>

namespace {
constexpr CPCommandID kSelectAll = 16;
constexpr uint16_t kSeparatorGrey = 0xCCCC;
} // namespace

CPListView::CPListView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                       int16_t width, int16_t height, uint64_t autoresize, CPListHeader* header)
{
    auto peer = CPGetPeerFactory().MakeListView(*this, header, CPFrameOf(left, top, width, height));
    // The plain pointer is kept for later calls, as ownership moves to SetPeer. Without a peer the
    // view is not attached to the window, and the methods below test for that.
    fPeer = peer.get();
    if (peer) {
        SetPeer(std::move(peer));
        AttachTo(window, parent, id, left, top, width, height, autoresize);
    }
}

CPListView::~CPListView() { RemoveFromContainer(); }

int32_t CPListView::CountLines() const { return fPeer ? fPeer->NumberOfLines() : 0; }

int32_t CPListView::SetLineCount(int32_t count)
{
    if (fPeer) {
        fPeer->SetNbOfLines(count);
        fPeer->Refresh();
    }
    // Answers the peer's count rather than the argument, so it is 0 when there is no peer.
    return CountLines();
}

bool CPListView::BeginUpdate()
{
    UpdateBatchHook(false);
    return CPList::BeginUpdate();
}

bool CPListView::EndUpdate()
{
    // The hook and the broadcast both come before the base class closes the update.
    UpdateBatchHook(true);
    BroadcastCommandsChanged();
    return CPList::EndUpdate();
}

int32_t CPListView::InsertLines(int32_t count, int32_t at)
{
    if (fPeer) {
        fPeer->AddLines(count);
        fPeer->Refresh();
    }
    // The last line inserted: three lines at 5 answer 7.
    return at + count - 1;
}

int32_t CPListView::RemoveLines(int32_t count, int32_t)
{
    // Within an update the peer drops its last lines anyway: the update's end
    // gives it the count once, not a table model change for each line.
    if (fPeer && !IsInUpdate()) {
        fPeer->RemoveLines(count);
        fPeer->Refresh();
    }
    Invalidate();
    // Within an update the peer has not been told yet, so this is still the count from before the
    // removal.
    return CountLines();
}

void CPListView::LineChanged(int32_t) { Refresh(); }

void CPListView::RefreshAll() { Invalidate(); }

int16_t CPListView::GetLineHeight() const { return fPeer ? fPeer->LineHeight() : 0; }

void CPListView::SetLineHeight(int16_t height)
{
    if (fPeer)
        fPeer->SetLineHeight(height);
}

void CPListView::SelectLine(int32_t line, bool state)
{
    if (fPeer)
        fPeer->SelectLine(line, state);
    BroadcastCommandsChanged();
}

void CPListView::SelectOneLine(int32_t line)
{
    if (fPeer)
        fPeer->SelectOneLine(line, true);
    BroadcastCommandsChanged();
}

void CPListView::SelectAllLines(bool state)
{
    if (fPeer)
        fPeer->SelectAllLines(state);
    BroadcastCommandsChanged();
}

bool CPListView::IsLineSelected(int32_t line) const { return fPeer && fPeer->IsLineSelected(line); }

void CPListView::ShowSelection()
{
    if (fPeer)
        fPeer->ShowSelection();
}

void CPListView::BroadcastCommandsChanged() { BroadcastMessage(kCPCommandsChanged, 1, nullptr); }

int32_t CPListView::FirstVisibleLine() const { return fPeer ? fPeer->FirstVisibleLine() : 0; }

int32_t CPListView::LastVisibleLine() const { return fPeer ? fPeer->LastVisibleLine() : 0; }

void CPListView::SetFocusRing(bool on)
{
    if (fPeer)
        fPeer->SetFocusRing(on);
}

void CPListView::UseFullWidthStyle()
{
    if (fPeer)
        fPeer->UseFullWidthStyle();
}

void CPListView::SetLineSeparator(bool on)
{
    if (fPeer)
        fPeer->SetLineSeparator(on);
    // Kept here as well as in the peer because PrintLines draws the separators itself.
    fLineSeparators = on;
    Invalidate();
}

void CPListView::SetAlternatingRows(bool on)
{
    if (fPeer)
        fPeer->SetUsesAlternatingRowBackground(on);
    fAlternatingRows = on;
    Invalidate();
}

void CPListView::DrawLineHighlight(CPGraphicEnv& env, int32_t, const Rect& area, bool) { env.HiliteRect(area); }

void CPListView::Refresh()
{
    Invalidate();
    if (fPeer)
        fPeer->Refresh();
}

void CPListView::SetSingleSelection(bool on)
{
    if (fPeer)
        fPeer->SetSingleSelection(on);
}

bool CPListView::HasSelectedLines() const { return SelectedFrom(0) >= 0; }

// Looks for a second selected line after the first and stops there, so it need not count the whole
// selection.
bool CPListView::HasOneSelectedLine() const
{
    const int32_t first = SelectedFrom(0);
    return first >= 0 && SelectedFrom(first + 1) < 0;
}

bool CPListView::FirstSelectedLine(int32_t& line) const
{
    const int32_t first = fPeer ? fPeer->FirstSelectedLine() : -1;
    if (first < 0)
        return false;
    line = first;
    return true;
}

bool CPListView::NextSelectedLine(int32_t& line) const
{
    const int32_t found = SelectedFrom(line);
    if (found < 0)
        return false;
    line = found;
    return true;
}

// The base of the selection walks: the first selected line at or after the given one, or -1. A
// negative start is taken as 0, and a start past the end finds nothing.
int32_t CPListView::SelectedFrom(int32_t line) const
{
    const int32_t count = CountLines();
    for (int32_t candidate = std::max(line, 0); candidate < count; ++candidate)
        if (fPeer && fPeer->IsLineSelected(candidate))
            return candidate;
    return -1;
}

int32_t CPListView::LastSelectedLine() const
{
    for (int32_t line = CountLines() - 1; line >= 0; --line)
        if (IsLineSelected(line))
            return line;
    return -1;
}

void CPListView::GetSelectedLines(CPLineIndexArray& lines) const
{
    lines.RemoveAllItems();
    for (int32_t line = SelectedFrom(0); line >= 0; line = SelectedFrom(line + 1))
        lines.AddItem(int64_t(line));
}

void CPListView::GetUnselectedLines(CPLineIndexArray& lines) const
{
    lines.RemoveAllItems();
    for (int32_t line = 0; line < CountLines(); ++line)
        if (!IsLineSelected(line))
            lines.AddItem(int64_t(line));
}

void CPListView::SelectLines(const CPLineIndexArray& lines)
{
    // The old selection is cleared first, so the lines given replace it. Array items count from 1,
    // while the line numbers they hold count from 0.
    SelectAllLines(false);
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        SelectLine(int32_t(line), true);
    }
}

void CPListView::GetSelectedIds(CPArray_T<int64_t>& ids) const
{
    CPLineIndexArray lines;
    GetSelectedLines(lines);
    ids.RemoveAllItems();
    for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
        int64_t line = 0;
        lines.GetItem(i, line);
        ids.AddItem(GetLineId(int32_t(line)));
    }
}

void CPListView::SelectIds(const CPArray_T<int64_t>& ids)
{
    SelectAllLines(false);
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int64_t id = 0;
        ids.GetItem(i, id);
        SelectLine(GetLineOfId(id), true);
    }
}

bool CPListView::LineAtPoint(Point where, int32_t& line) const
{
    const int32_t row = fPeer ? fPeer->RowAtPoint(where) : -1;
    if (row < 0)
        return false;
    line = row;
    return true;
}

Rect CPListView::GetLineRect(int32_t line) const { return fPeer ? fPeer->RowRect(line) : Rect{}; }

void CPListView::ScrollToTop()
{
    if (fPeer)
        fPeer->ScrollToTop();
}

void CPListView::ScrollToBottom()
{
    if (fPeer)
        fPeer->ScrollToBottom();
}

void CPListView::ScrollBy(int32_t lines)
{
    if (fPeer)
        fPeer->ScrollBy(lines);
}

void CPListView::ScrollTo(int32_t line)
{
    if (fPeer)
        fPeer->ScrollTo(line);
}

void CPListView::MoveOneLine(int32_t line, int32_t& destination, int32_t& moved)
{
    // Lines before the destination have left their places to the ones after
    // them; lines after it go in front of it, in order.
    if (line < destination) {
        MoveLine(line - moved, destination - 1);
        ++moved;
    } else if (line > destination) {
        MoveLine(line, destination);
        ++destination;
    }
}

void CPListView::MoveSelectedLines(int32_t destination)
{
    BeginMoves();
    int32_t moved = 0;
    // Each selected line is deselected before the search starts again at it.
    for (int32_t line = SelectedFrom(0); line >= 0; line = SelectedFrom(line)) {
        // Goes straight to the peer, because the view's SelectLine would broadcast for each line;
        // one broadcast follows the whole move.
        if (fPeer)
            fPeer->SelectLine(line, false);
        MoveOneLine(line, destination, moved);
    }
    EndMoves();
    BroadcastCommandsChanged();
}

bool CPListView::IsDragFromSelf(CPDragRef drag, CPDragItemRef item)
{
    return CanDragLines() && IsDragFromSamePane(drag) && HasFlavor(drag, item, kCPListSelfFlavor);
}

bool CPListView::DropFiles(const std::vector<std::pair<CPFileSpec, OSType>>& files)
{
    bool taken = false;
    // DropFile stands before the || so that each file is offered, even after an earlier one was
    // taken.
    for (const auto& [file, type] : files)
        taken = DropFile(file, type) || taken;
    return taken;
}

void CPListView::MoveLines(const std::vector<int64_t>& rows, int32_t destination)
{
    // A destination equal to the count is allowed and means after the last line.
    if (destination > CountLines())
        return;
    BeginMoves();
    int32_t moved = 0;
    for (int64_t row : rows)
        MoveOneLine(int32_t(row), destination, moved);
    EndMoves();
}

bool CPListView::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (command != kSelectAll)
        return false;
    enabled = true;
    marked = false;
    return true;
}

bool CPListView::DoCommand(CPCommandID command)
{
    if (command != kSelectAll)
        return false;
    SelectAllLines(true);
    return true;
}

int32_t CPListView::LinesPerPage(const Rect& page) const
{
    const int16_t h = GetLineHeight();
    // Whole lines only: a page 500 high with lines of 18 takes 27. A height of 0 or less answers
    // 0, which also keeps the division from failing.
    return h <= 0 ? 0 : (page.bottom - page.top) / h;
}

void CPListView::GetPageCount(const Rect& page, int16_t& across, int16_t& down, bool& flag)
{
    const int32_t n = CountLines();
    const int32_t p = LinesPerPage(page);
    across = 1;
    flag = false;
    // Rounds up, so a part-filled page counts: 45 lines at 20 a page give 64 / 20 = 3. No room for
    // a line gives no pages.
    down = p == 0 ? 0 : int16_t((n + p - 1) / p);
}

int32_t CPListView::FirstLineOfPage(int16_t page)
{
    // Page 1 starts the run again. Later pages begin where the last one printed ended, so pages
    // have to be drawn in order.
    if (page == 1 || fNextPrintLine <= 0)
        fNextPrintLine = 1;
    return int32_t(fNextPrintLine);
}

int32_t CPListView::LastLineOfPage(int16_t, const Rect& rect, int32_t first) const
{
    return std::min(first + LinesPerPage(rect) - 1, CountLines());
}

void CPListView::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& rect)
{
    if (!env)
        return;
    const bool wasPrinting = IsPrinting();
    // PrintLines does nothing outside printing, so a page drawn on its own opens the state here.
    // It is closed below only if it was opened here.
    if (!wasPrinting)
        BeginPrinting(page);
    DrawSafely(page, *env, rect);
    if (!wasPrinting)
        EndPrinting();
}

void CPListView::DrawSafely(CPPrintPage* page, CPGraphicEnv& env, const Rect& rect)
{
    fPrintPage = page ? page->number : 1;
    // Nothing thrown while drawing leaves this method, so fPrintPage is cleared and DrawPage
    // reaches its EndPrinting.
    try {
        PrintLines(env, rect);
    } catch (...) {
        // The page stays as far as it was drawn.
    }
    fPrintPage = 0;
}

void CPListView::PrintLines(CPGraphicEnv& env, const Rect& rect)
{
    if (!IsPrinting())
        return;
    const int16_t page = fPrintPage > 0 ? fPrintPage : 1;
    const int16_t h = GetLineHeight();
    const int32_t first = FirstLineOfPage(page);
    const int32_t last = LastLineOfPage(page, rect, first);
    env.Reset();
    for (int32_t line = first; line <= last; ++line) {
        const int32_t k = line - first;
        const int16_t top = int16_t(rect.top + k * h);
        PrepareLine(line);
        DrawLine(env, line, Rect{top, int16_t(rect.left + 1), int16_t(top + h), int16_t(rect.right + 1)}, false);
        if (fLineSeparators && line != last) {
            // One unit below the line's bottom edge: with the top at 0 and a height of 18, the
            // first separator is at 19. The colour goes back to black so the next line is not
            // drawn in grey.
            const int16_t v = int16_t(rect.top + (k + 1) * h + 1);
            env.SetForeColor(kSeparatorGrey, kSeparatorGrey, kSeparatorGrey);
            env.MoveTo(rect.left, v);
            env.LineTo(rect.right, v);
            env.SetForeColor(0, 0, 0);
        }
    }
    fNextPrintLine = last + 1;
    env.Reset();
}

bool CPListView::HandleKey(int16_t key, uint16_t modifiers)
{
    const int32_t n = CountLines();
    const int16_t h = GetLineHeight();
    Rect bounds;
    GetBounds(bounds);
    // Counts the whole lines that fit the view, and is 0 while the line height is unknown.
    const int32_t page = h > 0 ? (bounds.bottom - bounds.top) / h : 0;
    const int32_t r = SelectedFrom(0);
    const bool selected = r >= 0;
    const bool shift = modifiers & kCPShiftKey;
    switch (key) {
    case kCPKeyHome:
        ScrollToTop();
        return true;
    case kCPKeyEnd:
        ScrollToBottom();
        return true;
    case kCPKeyPageUp:
        if (h > 0 && selected && r > 0)
            SelectOneLine(std::max(0, r - page));
        ShowSelection();
        return true;
    case kCPKeyPageDown:
        // Stops at the last line: from 25 of 30 lines with 12 a page, 37 becomes 29.
        if (h > 0 && selected && r < n - 1)
            SelectOneLine(std::min(r + page, n - 1));
        ShowSelection();
        return true;
    case kCPKeyUp:
        // An empty list still takes the key, though there is nothing to select.
        if (n <= 0)
            return true;
        if (shift && selected && r > 0) {
            SelectLine(r - 1, true);
            return true;
        }
        SelectOneLine(selected && r > 0 ? r - 1 : 0);
        ShowSelection();
        return true;
    case kCPKeyDown:
        if (n <= 0)
            return true;
        if (shift && selected) {
            // Shift extends downwards from the last selected line, whereas r is the first one.
            const int32_t last = LastSelectedLine();
            if (last + 1 < n) {
                SelectLine(last + 1, true);
                return true;
            }
        }
        SelectOneLine(selected ? std::min(r + 1, n - 1) : n - 1);
        ShowSelection();
        return true;
    default:
        return false;
    }
}

void CPListView::ScrollRequest(bool vertical, int32_t delta)
{
    // The peer's direction is opposite to the request's: a delta of 3 scrolls by -3. Horizontal
    // requests are ignored.
    if (vertical)
        ScrollBy(-delta);
}
