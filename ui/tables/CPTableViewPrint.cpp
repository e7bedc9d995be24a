// The table view's text copy, export and printing.
#include "ui/tables/CPTableView.h"

#include "ui/tables/CPTableHeader.h"

#include "core/CPAtomicFile.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPHandle.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>

namespace {

// The file system's write error.
constexpr int16_t kTableExportWriteError = -36;

// A TAB, CR or LF inside a text would split its field or its record.
void WriteCleanField(CPFormattedStream& stream, ConstStringPtr text, bool endsRecord)
{
    // The text is changed in a copy because the caller's string is const, and one space replaces
    // one character, so the length byte stays right.
    Str255 clean = {0};
    CPCopyPString(text, clean);
    // Byte 0 of a Pascal string is its length and the characters start at 1. The index is an int
    // because a one-byte counter could never pass a length of 255.
    for (int i = 1; i <= clean[0]; ++i)
        if (clean[i] == '\t' || clean[i] == '\r' || clean[i] == '\n')
            clean[i] = ' ';
    stream.WriteField(clean, endsRecord);
}

} // namespace

// Maps the display cell to its table row and column, then asks the row header for the text between
// BeginTableRow and EndTableRow. The table, its row header and the cells view must exist;
// GetShownCellText tests for them before it calls.
void CPTableView::CellText(int16_t column, int16_t line, int16_t k, StringPtr text)
{
    CPTableHeader* rowHeader = fTable->GetRowHeader();
    const CPTableCell cell = ToTableCell(column, line);
    RGBColor colour;
    uint8_t style = 0, align = kCPTableAlignLeft;
    // Emptied first, so the caller reads an empty string if the header writes nothing.
    text[0] = 0;
    fCellsView->BeginTableRow(rowHeader, cell.first);
    rowHeader->GetItemCellText(cell.first, cell.second, k, text, &colour, &style, &align);
    fCellsView->EndTableRow(rowHeader, cell.first);
}

// Leaves an empty string when the view or its header object is absent, so callers need no test of
// their own.
void CPTableView::TitleText(CPTableHeaderView* view, int16_t item, StringPtr text)
{
    text[0] = 0;
    bool extra = false;
    RGBColor colour;
    if (view && view->GetHeader())
        view->GetHeader()->GetItemTitle(item, text, &extra, &colour);
}

std::string CPTableView::GetShownCellText(int16_t column, int16_t line)
{
    if (!fTable || !fTable->GetRowHeader() || !fCellsView || column < 1 || column > CountColumns() || line < 1 ||
        line > CountLines())
        return {};
    // Several value lines read each after its name, as the line's symbols tell them apart on the screen.
    const int16_t count = std::max<int16_t>(GetValueLineCount(), 1);
    std::string joined;
    for (int16_t k = 1; k <= count; ++k) {
        Str255 text = {0};
        CellText(column, line, k, text);
        // An empty value is dropped together with its name and separator. With lines named Plan
        // and Real holding 120 and 95 the result is "Plan : 120 ; Real : 95"; with Real empty it
        // is "Plan : 120".
        if (text[0] == 0)
            continue;
        Str255 name = {0};
        // A single value line goes without its name: the cell above would read just "120".
        if (count > 1)
            GetValueLineName(k, name, nullptr);
        joined += joined.empty() ? "" : " ; ";
        if (name[0] != 0)
            joined += CPPStringToUTF8String(name) + " : ";
        joined += CPPStringToUTF8String(text);
    }
    return joined;
}

std::string CPTableView::GetShownTitle(int16_t kind, int16_t index)
{
    CPTableHeaderView* view = kind == kCPRowHeader ? fLineHeaderView : fColumnHeaderView;
    // The index is 1-based and is checked against the display lines or columns, whichever the kind
    // runs along; outside them the title is empty.
    if (index < 1 || index > (kind == kCPRowHeader ? CountLines() : CountColumns()))
        return {};
    Str255 text = {0};
    TitleText(view, index, text);
    return CPPStringToUTF8String(text);
}

// Writes value line k of the selection as fields and records, in display order. With nothing
// selected the whole grid is written; a line selection keeps all columns of its lines, and a
// column selection all lines of its columns.
void CPTableView::CopyAsText(int16_t k, CPFormattedStream& stream, bool withTitles)
{
    const int16_t columns = CountColumns(), lines = CountLines();
    const uint8_t kind = fSelection->GetKind();
    auto cellText = [&](int16_t column, int16_t line, StringPtr text) { CellText(column, line, k, text); };
    auto title = [](CPTableHeaderView* view, int16_t item, StringPtr text) { TitleText(view, item, text); };
    if (kind == kCPTableSelectCells) {
        Str255 text = {0};
        // One cell alone goes out as its bare characters, without the length byte, a field or
        // record end, or the cleaning of WriteCleanField, so it can be pasted into running text.
        if (fSelection->CountItems() == 1) {
            CPTableSelectionItem item;
            fSelection->GetItem(1, item);
            cellText(item.column, item.line, text);
            uint32_t count = text[0];
            stream.Write(text + 1, count);
            return;
        }
        for (int16_t j = 1; j <= lines; ++j)
            for (int16_t i = 1; i <= columns; ++i)
                if (fSelection->IsCellSelected(i, j)) {
                    cellText(i, j, text);
                    WriteCleanField(stream, text, i == columns);
                }
        return;
    }
    // Each test narrows only along its own direction: columns are filtered under a column
    // selection alone, lines under a line selection alone.
    auto columnCounts = [&](int16_t i) { return kind != kCPTableSelectColumns || fSelection->IsColumnSelected(i); };
    auto titleColumnCounts = [&](int16_t i) { return kind == kCPTableSelectNone || fSelection->IsColumnSelected(i); };
    auto lineCounts = [&](int16_t j) { return kind != kCPTableSelectLines || fSelection->IsLineSelected(j); };
    Str255 text = {0};
    if (withTitles) {
        // This empty field stands above the line titles, so that each column title lines up with
        // its figures. It ends the record itself only when no column follows.
        if (kind == kCPTableSelectNone)
            WriteCleanField(stream, text, columns == 0);
        for (int16_t i = 1; i <= columns; ++i)
            if (titleColumnCounts(i)) {
                title(fColumnHeaderView, i, text);
                WriteCleanField(stream, text, i == columns || kind == kCPTableSelectColumns);
            }
    }
    for (int16_t j = 1; j <= lines; ++j) {
        if (!lineCounts(j))
            continue;
        // A column selection is written without line titles, and the title record above
        // accordingly has no empty first field.
        if (withTitles && kind != kCPTableSelectColumns) {
            title(fLineHeaderView, j, text);
            WriteCleanField(stream, text, columns == 0);
        }
        for (int16_t i = 1; i <= columns; ++i)
            if (columnCounts(i)) {
                cellText(i, j, text);
                // Under a column selection each value closes its record, so a selected column
                // comes out as one value per record.
                WriteCleanField(stream, text, i == columns || kind == kCPTableSelectColumns);
            }
    }
}

// Calls the function with table rows and columns, not display ones, walking the display lines from
// the top and each line from the left. It returns true once all cells are visited; with no
// selection that means the whole grid.
bool CPTableView::ForEachSelectedCell(void* context, int16_t k, CPTableCellProc function)
{
    CPTableHeader* rowHeader = fTable->GetRowHeader();
    const int16_t columns = CountColumns(), lines = CountLines();
    const uint8_t kind = fSelection->GetKind();
    if (kind == kCPTableSelectCells) {
        for (int16_t j = 1; j <= lines; ++j)
            for (int16_t i = 1; i <= columns; ++i) {
                if (!fSelection->IsCellSelected(i, j))
                    continue;
                const CPTableCell cell = ToTableCell(i, j);
                // Selected cells may be scattered, so the row is opened and closed around each
                // one.
                fCellsView->BeginTableRow(rowHeader, cell.first);
                if (!function(context, rowHeader, cell.first, cell.second, k))
                    return false;
                fCellsView->EndTableRow(rowHeader, cell.first);
            }
        return true;
    }
    for (int16_t j = 1; j <= lines; ++j) {
        if (kind == kCPTableSelectLines && !fSelection->IsLineSelected(j))
            continue;
        // In orientation 0 a display line is a table row, so j serves as the row number and one
        // opening covers the whole line. In orientation 1 each step to the next column changes the
        // row, hence the opening inside the inner loop.
        if (fOrientation == 0)
            fCellsView->BeginTableRow(rowHeader, j);
        for (int16_t i = 1; i <= columns; ++i) {
            if (kind == kCPTableSelectColumns && !fSelection->IsColumnSelected(i))
                continue;
            const CPTableCell cell = ToTableCell(i, j);
            if (fOrientation == 1)
                fCellsView->BeginTableRow(rowHeader, cell.first);
            if (!function(context, rowHeader, cell.first, cell.second, k))
                return false;
            if (fOrientation == 1)
                fCellsView->EndTableRow(rowHeader, cell.first);
        }
        if (fOrientation == 0)
            fCellsView->EndTableRow(rowHeader, j);
    }
    return true;
}

void CPTableView::CopyValueLine(int16_t k)
{
    CPHandleStream handle;
    CPTabCrStream stream(handle, true);
    CopyAsText(k, stream, true);
    CPSetClipboard(CPFourCC("TEXT"), handle.GetHandle());
}

void CPTableView::ExportValueLine(int16_t k)
{
    CPFileSpec spec;
    Str255 empty = {0};
    // Cancelling the panel leaves before any text is built or any file touched.
    if (!CPAskFileToSave(empty, empty, nullptr, CPFourCC("TEXT"), spec))
        return;
    CPHandleStream handle;
    CPTabCrStream stream(handle, true);
    CopyAsText(k, stream, true);
    std::string bytes;
    // Without a handle the bytes stay empty and an empty file is written. The lock keeps the block
    // in place while it is copied.
    if (Handle h = handle.GetHandle()) {
        CPHandleLock lock(h);
        bytes.assign(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(h));
    }
    // Written beside the chosen file and renamed over it once whole, so a
    // failed export leaves the file it would replace as it was.
    if (!CPWriteFileAtomically(CPFileSpecToUTF8Path(spec), bytes)) {
        Str255 name = {0};
        CPGetFileName(spec, name, true);
        throw CPException(kTableExportWriteError, name);
    }
    // Set only after the write has succeeded, since the rename puts a new file under the chosen
    // name.
    CPSetFileType(spec, CPFourCC("TEXT"));
    CPSetFileCreator(spec, CPFourCC("ttxt"));
}

// Cuts the grid into pages and fills fPrintPages, which DrawPage reads by page number, so this
// must run first. Pages go across a band of lines before moving down to the next. The header sizes
// come off every page because the headers are printed on each.
void CPTableView::GetPrintPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& flag)
{
    const int16_t columns = CountColumns(), lines = CountLines();
    const int availableWidth = pageRect.right - pageRect.left - GetHeaderSize(0);
    const int availableHeight = pageRect.bottom - pageRect.top - GetHeaderSize(1);
    fPrintPages.RemoveAllItems();
    across = 0;
    down = 0;
    int16_t firstLine = 1;
    int usedHeight = 0, remainingHeight = availableHeight;
    for (int16_t j = 1; j <= lines + 1; ++j) {
        const int h = j <= lines ? GetLineHeight(j) : 0;
        // A line taller than the page starts a page of its own and is clipped there.
        const bool bandEnds = j == lines + 1 || (h > remainingHeight && j > firstLine);
        if (bandEnds) {
            const int16_t lineCount = int16_t(j - firstLine);
            // A table without lines still gets a band, and one without columns a page in it, so an
            // empty grid prints one page with its headers.
            if (lineCount > 0 || lines == 0) {
                across = 0;
                int16_t firstColumn = 1;
                int usedWidth = 0, remainingWidth = availableWidth;
                for (int16_t i = 1; i <= columns + 1; ++i) {
                    const int w = i <= columns ? GetColumnWidth(i) : 0;
                    // A column wider than the page is accepted when it is the first there,
                    // otherwise the cut would never get past it.
                    if (i <= columns && (w <= remainingWidth || i == firstColumn)) {
                        remainingWidth -= w;
                        usedWidth += w;
                        continue;
                    }
                    CPTableViewPrintInfos page;
                    page.firstColumn = firstColumn;
                    page.firstLine = firstLine;
                    page.columnCount = int16_t(i - firstColumn);
                    page.lineCount = lineCount;
                    page.usedWidth = int16_t(usedWidth);
                    page.usedHeight = int16_t(usedHeight);
                    fPrintPages.AddItem(page);
                    ++across;
                    // Column i did not fit, so it opens the next page and its width is already
                    // counted there. With 300 available and five columns of 120, pages start at
                    // columns 1, 3 and 5.
                    firstColumn = i;
                    usedWidth = w;
                    remainingWidth = availableWidth - w;
                }
                ++down;
            }
            firstLine = j;
            usedHeight = h;
            remainingHeight = availableHeight - h;
        } else {
            usedHeight += h;
            remainingHeight -= h;
        }
    }
    flag = true;
}

void CPTableView::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& r)
{
    // Page numbers start at 1, and a number beyond the pages last computed draws nothing.
    if (!page || !env || page->number < 1 || uint32_t(page->number) > fPrintPages.GetCount())
        return;
    // Set before the views print, so that GetCurrentPage gives them this page's range of lines and
    // columns.
    fPrintPages.GetItem(uint32_t(page->number), fCurrentPage);
    const int16_t w0 = GetHeaderSize(0), h0 = GetHeaderSize(1);
    // Rect fields run top, left, bottom, right. With headers 60 wide and 20 high on a page
    // starting at 0, 0, the corner takes 60 by 20 and the cells start at left 60, top 20.
    const Rect corner{r.top, r.left, int16_t(r.top + h0), int16_t(r.left + w0)};
    const Rect columns{r.top, int16_t(r.left + w0), int16_t(r.top + h0), r.right};
    const Rect lines{int16_t(r.top + h0), r.left, r.bottom, int16_t(r.left + w0)};
    const Rect cells{int16_t(r.top + h0), int16_t(r.left + w0), r.bottom, r.right};
    if (fCornerView)
        fCornerView->Print(doc, page, env, corner);
    if (fColumnHeaderView)
        fColumnHeaderView->Print(doc, page, env, columns);
    if (fLineHeaderView)
        fLineHeaderView->Print(doc, page, env, lines);
    if (fCellsView)
        fCellsView->Print(doc, page, env, cells);
    // Leaves the clip at the whole page area, whatever the four views set while printing.
    env->SetClipRect(r);
}
