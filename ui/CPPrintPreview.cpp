/*
 * Renders another printable's pages into a PDF held in memory and shows them as sheets on a grid
 * that can be scrolled, zoomed, dragged, saved and printed. Render asks the printable for its grid
 * and sends each page through RenderPage into fOutput; EndPreviewDocument then turns that into
 * fData, the bytes that are saved, and fRendered, the document that is drawn. The view holds no
 * grid, paper size or zoom of its own: it reads them from the preview and learns of changes
 * through direct calls and broadcasts.
 */
#include "ui/CPPrintPreview.h"

#include "ui/CPPDFOutput.h"
#include "ui/CPCursorStack.h"
#include "ui/CPPeerFactory.h"

#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"

#include <algorithm>
#include <cmath>

// Open walks this table with a fixed count of 7, so the two must change together. The first
// command, 9, has to stay equal to kPrintCommand.
const CPPreviewToolbarItem kCPPreviewToolbar[7] = {
    {"Imprimer", "Imprimer", "print.tiff", 9},
    {"Première", "Première page", "tb_page_first.tiff", kCPPreviewFirstPage},
    {"Précédente", "Page précédente", "tb_page_previous.tiff", kCPPreviewPreviousPage},
    {"Suivante", "Page suivante", "tb_page_next.tiff", kCPPreviewNextPage},
    {"Dernière", "Dernière page", "tb_page_last.tiff", kCPPreviewLastPage},
    {"Zoom avant", "Zoom avant", "tb_zoom_in.tiff", kCPPreviewZoomIn},
    {"Zoom arrière", "Zoom arrière", "tb_zoom_out.tiff", kCPPreviewZoomOut},
};

namespace {
constexpr CPCommandID kSaveCommand = 6;
constexpr CPCommandID kPageSetupCommand = 8;
constexpr CPCommandID kPrintCommand = 9;
constexpr CPCommandID kPreviewCommand = 930;
// The file error of a write that failed.
constexpr int16_t kWriteError = -36;
// The cursor shown while the pages render, and the preview's own.
constexpr int16_t kBusyCursor = 2;
constexpr int16_t kHandCursor = 3;

int Trunc(double value) { return int(std::trunc(value)); }
} // namespace

// Levels from 1 up are the scale itself; lower ones are fractions: 2 gives 2.0, 1 gives 1.0, 0
// gives 1/2 and -1 gives 1/3. The divisor is at least 2 in that branch.
double CPPreviewZoomScale(int16_t level) { return level >= 1 ? double(level) : 1.0 / (2 - level); }

// Sizes in view units for one sheet of the grid at scale s. With a paper of {0, 0, 400, 600} and s
// = 0.5 the sheet is 200 high and 300 wide, and its cell, with the scaled gap of 20, is 210 by
// 310.
CPPreviewLayout::CPPreviewLayout(const Rect& paper, const Rect& page, double s)
{
    sheetHeight = Trunc(paper.top + (paper.bottom - paper.top) * s) - paper.top;
    sheetWidth = Trunc(paper.left + (paper.right - paper.left) * s) - paper.left;
    cellHeight = Trunc(sheetHeight + 20 * s);
    cellWidth = Trunc(sheetWidth + 20 * s);
    const int scaledBottom = Trunc(page.top + (page.bottom - page.top) * s);
    scaledAreaRight = Trunc(page.left + (page.right - page.left) * s);
    areaHeight = scaledBottom - page.top;
    areaWidth = scaledAreaRight - page.left;
    vOffset = (sheetHeight + 20 - page.top - scaledBottom) / 2;
    // The left margin of 10 is included here, while vOffset leaves it out because Draw adds it
    // through sheetTop. page.left is taken off because Draw adds it back for the left edge;
    // scaledAreaRight already contains it.
    hOffset = (sheetWidth + 20 - page.left - scaledAreaRight) / 2 + 10 - page.left;
}

// The handler base receives the address of fFormatCopy before that member is constructed; this
// works because the base constructor only stores the pointer. The base prints the preview itself,
// while fPreviewed is the printable whose pages are shown.
CPPrintPreview::CPPrintPreview(void* windowContext, CPPrintable* printable, const CPPrintFormat& format,
                               ConstStringPtr title)
    : CPWindowOwner(windowContext), CPPrintHandler(this, &fFormatCopy), fFormatCopy(format),
      fTitle(title ? title : reinterpret_cast<ConstStringPtr>("")), fPreviewed(printable)
{
}

CPPrintPreview::~CPPrintPreview() = default;

// Only a preview without a container sets up the window's title, toolbar and zoomed state. The
// result is true even when rendering produced no pages.
bool CPPrintPreview::Open(CPPaneContainer* container, CPPane*, bool render)
{
    if (!container) {
        if (CPWindow* window = GetWindow()) {
            window->SetTitle(fTitle);
            window->PrepareToolbar("PrintPreview");
            for (int16_t i = 0; i < 7; ++i) {
                const CPPreviewToolbarItem& item = kCPPreviewToolbar[i];
                window->AddToolbarButton(i + 1, item.label, item.toolTip, item.image, item.command, true);
            }
            window->InstallToolbar();
            window->SetZoomed(true);
            window->Show();
        }
    }
    if (render)
        Render();
    return true;
}

// Needs fPreviewed to be set. The grid, page count and rects are stored first, since both the
// rendering and the view work from them.
void CPPrintPreview::Render()
{
    CPPrintSession session(this, fFormatCopy, true);
    CPPushCursor(kBusyCursor);
    if (session.IsReady()) {
        fPageRect = fFormatCopy.GetPageRect();
        fAcross = 1;
        fDown = 1;
        fAcrossFirst = true;
        fPreviewed->GetPageCount(fPageRect, fAcross, fDown, fAcrossFirst);
        fPageCount = int16_t(fAcross * fDown);
        fPaperRect = fFormatCopy.GetPaperSize();
    }
    if (fPageCount > 0) {
        // The document takes its grid by value here, so it keeps the printable's own across and
        // down when the preview's grid is reshaped below.
        CPPrintDoc doc(&session, fFormatCopy, fAcross, fDown, 1, fPageCount);
        try {
            BeginPreviewDocument(&doc);
            // A long strip of pages is shown as a square grid.
            if ((fAcross == 1 && fDown > 10) || (fAcross > 10 && fDown == 1)) {
                int16_t s = int16_t(std::sqrt(double(fPageCount)));
                // Rounds the square root up so that the grid holds every page. For 11 pages in a
                // strip, s goes from 3 to 4 and the other side is 11 / 4 = 2 plus 1 for the
                // remainder: 4 by 3 with one empty cell.
                if (s * s < fPageCount)
                    ++s;
                if (fAcrossFirst) {
                    fAcross = s;
                    fDown = int16_t(fPageCount / s + (s * (fPageCount / s) < fPageCount ? 1 : 0));
                } else {
                    fDown = s;
                    fAcross = int16_t(fPageCount / s + (s * (fPageCount / s) < fPageCount ? 1 : 0));
                }
            }
            // Runs after the reshaping because the place of each page is computed from the final
            // grid.
            for (int16_t p = 1; p <= fPageCount; ++p) {
                int16_t h, v;
                CPGetPageIndexes(p, fAcross, fDown, fAcrossFirst, h, v);
                CPPrintPage page = CPMakePrintPage(doc, p, h, v);
                RenderPage(&session, &doc, &page);
            }
            EndPreviewDocument(&doc);
        } catch (...) {
            // The pages rendered so far are discarded with the unfinished context.
            fOutput.reset();
        }
    }
    // The view's content size follows the new grid before GoToPage scrolls in it.
    if (fView)
        fView->UpdateSize();
    GoToPage(1);
    CPPopCursor();
}

// An output still open from before is finished first. Without a PDF service fOutput stays null,
// and RenderPage and EndPreviewDocument then do nothing.
void CPPrintPreview::BeginPreviewDocument(CPPrintDoc* doc)
{
    if (fOutput)
        EndPreviewDocument(doc);
    const Rect paper = doc->GetFormat().GetPaperSize();
    CPPDFService* service = CPGetPDFService();
    if (!service)
        return;
    fOutput = service->CreateInMemory(CPContextRect{0, 0, double(paper.right), double(paper.bottom)}, paper);
}

void CPPrintPreview::EndPreviewDocument(CPPrintDoc*)
{
    if (!fOutput)
        return;
    // Taking the output out of the member leaves fOutput empty on each way out, including a failed
    // Finish, which keeps the earlier fData and fRendered.
    std::unique_ptr<CPPDFOutput> output = std::move(fOutput);
    if (!output->Finish())
        return;
    fData = output->TakeData();
    if (CPPDFService* service = CPGetPDFService())
        fRendered = service->OpenData(fData);
}

// Lends the output's environment to the page for the length of one Print call. The environment
// belongs to fOutput, so the pointer is cleared again before returning.
void CPPrintPreview::RenderPage(CPPrintSession*, CPPrintDoc* doc, CPPrintPage* page)
{
    if (!fOutput)
        return;
    page->env = &fOutput->GetEnv();
    fOutput->BeginPage();
    page->env->Reset();
    fPreviewed->Print(doc, page, page->env, fPageRect);
    fOutput->EndPage();
    page->env = nullptr;
}

// Page numbers start at 1. The Rect is filled in the order top, left, bottom, right, unlike the
// parameters.
void CPPrintPreview::DrawRenderedPage(CPGraphicEnv& env, int16_t page, int16_t left, int16_t top, int16_t width,
                                      int16_t height)
{
    env.DrawPDFPage(fRendered.get(), Rect{top, left, int16_t(top + height), int16_t(left + width)}, page);
}

int16_t CPPrintPreview::GetRenderedPageCount() const { return fRendered ? fRendered->GetPageCount() : 0; }

// Only the upper end is limited here; ScrollToPage ignores numbers below 1. With nothing rendered,
// page 1 becomes 0 and the view does not scroll, but the message is still sent.
void CPPrintPreview::GoToPage(int16_t page)
{
    if (page > GetRenderedPageCount())
        page = GetRenderedPageCount();
    if (fView)
        fView->ScrollToPage(page);
    BroadcastMessage(kCPPreviewMessage, kCPPreviewPageSet, nullptr);
}

int16_t CPPrintPreview::GetCurrentPage() const { return fView ? fView->GetCurrentPage() : 1; }

bool CPPrintPreview::CanZoom(bool in) const { return in ? fZoom < 2 : fZoom >= 0; }

void CPPrintPreview::Zoom(bool in)
{
    if (in)
        SetZoom(fZoom < 2 ? int16_t(fZoom + 1) : 2);
    else
        SetZoom(fZoom > 0 ? int16_t(fZoom - 1) : -1);
}

// Levels outside -1 to 2 are brought to the nearer end. The scroll origin and the ratio must be
// taken before fZoom changes: going from level 0 to 1 the ratio is 1.0 / 0.5 = 2, so an origin of
// 100 moves to 200.
void CPPrintPreview::SetZoom(int16_t level)
{
    level = std::clamp<int16_t>(level, -1, 2);
    int16_t h = 0, v = 0;
    if (fView)
        fView->GetScrollOrigin(h, v);
    const double ratio = CPPreviewZoomScale(level) / CPPreviewZoomScale(fZoom);
    fZoom = level;
    // The pages take their new size first, then the same place of them is shown.
    BroadcastMessage(kCPPreviewMessage, kCPPreviewZoomed, nullptr);
    if (fView)
        fView->ScrollTo(int16_t(Trunc(h * ratio)), int16_t(Trunc(v * ratio)), true);
}

// fFormatCopy copies only the reference to the print information, so changes made in the panel are
// shared with other formats that refer to the same one.
void CPPrintPreview::PageSetup()
{
    fFormatCopy.RunPageLayout(GetWindow());
    BroadcastMessage(kCPPreviewMessage, kCPPreviewPageSetup, nullptr);
}

void CPPrintPreview::SaveAsPDF()
{
    CPFileSpec file;
    if (CPAskFileToSave(nullptr, nullptr, nullptr, CPFourCC("PDF "), file))
        WritePDF(file);
}

// Saves the bytes kept by the last finished rendering; nothing is rendered again. Any failed write
// is reported with the same error code, whatever its cause.
bool CPPrintPreview::WritePDF(const CPFileSpec& file)
{
    // Written whole under a temporary name, then renamed: a failure leaves no file.
    if (CPWriteFileAtomically(CPFileSpecToUTF8Path(file), fData))
        return true;
    Str255 name = {0};
    CPGetFileName(file, name, true);
    CPShowErrorAlert(kWriteError, name);
    return false;
}

// Used when the preview itself is the printable: a single column with one sheet for each page,
// whatever grid the view shows.
void CPPrintPreview::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = 1;
    down = fPageCount;
    acrossFirst = fAcrossFirst;
}

void CPPrintPreview::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (env)
        DrawRenderedPage(*env, page->number, pageRect.left, pageRect.top, int16_t(pageRect.right - pageRect.left),
                         int16_t(pageRect.bottom - pageRect.top));
}

// With a previewed printable, a temporary handler prints that object, which draws its pages anew.
// Without one, the base handler prints the preview, whose DrawPage supplies the pages already
// rendered.
void CPPrintPreview::Print(bool withDialog)
{
    if (!fPreviewed) {
        CPPrintHandler::Print(withDialog);
        return;
    }
    CPPrintHandler(fPreviewed, &fFormatCopy).Print(withDialog);
}

bool CPPrintPreview::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    const int16_t current = GetCurrentPage();
    const int16_t count = GetRenderedPageCount();
    switch (command) {
    case kSaveCommand: enabled = true; return true;
    case kPageSetupCommand: enabled = false; return true;
    case kPrintCommand: enabled = count > 0; return true;
    case kPreviewCommand: enabled = false; return true;
    case kCPPreviewFirstPage:
    case kCPPreviewPreviousPage: enabled = current > 1; return true;
    case kCPPreviewLastPage:
    case kCPPreviewNextPage: enabled = current < count; return true;
    case kCPPreviewZoomIn: enabled = CanZoom(true); return true;
    case kCPPreviewZoomOut: enabled = CanZoom(false); return true;
    case kCPPreviewZoom2:
    case kCPPreviewZoom1:
    case kCPPreviewZoom0:
    case kCPPreviewZoomMinus1:
        enabled = true;
        // The four zoom commands must have consecutive numbers in the order 2, 1, 0, -1: the third
        // is kCPPreviewZoom2 + 2 and gives level 0. DoCommand relies on the same arithmetic.
        marked = fZoom == 2 - (command - kCPPreviewZoom2);
        return true;
    default: return CPWindowOwner::GetCommandStatus(command, enabled, marked);
    }
}

bool CPPrintPreview::DoCommand(CPCommandID command)
{
    switch (command) {
    case kSaveCommand: SaveAsPDF(); return true;
    case kPageSetupCommand: PageSetup(); return true;
    case kPrintCommand: Print(true); return true;
    // Claimed without any action, so the command does not go on to CPWindowOwner.
    case kPreviewCommand: return true;
    case kCPPreviewFirstPage: GoToPage(1); return true;
    case kCPPreviewLastPage: GoToPage(GetRenderedPageCount()); return true;
    case kCPPreviewPreviousPage: GoToPage(int16_t(GetCurrentPage() - 1)); return true;
    case kCPPreviewNextPage: GoToPage(int16_t(GetCurrentPage() + 1)); return true;
    case kCPPreviewZoomIn: Zoom(true); return true;
    case kCPPreviewZoomOut: Zoom(false); return true;
    case kCPPreviewZoom2:
    case kCPPreviewZoom1:
    case kCPPreviewZoom0:
    case kCPPreviewZoomMinus1: SetZoom(int16_t(2 - (command - kCPPreviewZoom2))); return true;
    default: return CPWindowOwner::DoCommand(command);
    }
}

// Keys without a page command go to the base class. A mapped key counts as handled whatever
// ProcessCommand makes of it.
bool CPPrintPreview::HandleKey(const CPKeyEvent& event)
{
    CPCommandID command = 0;
    switch (event.charCode) {
    case 1: command = kCPPreviewFirstPage; break;
    case 4: command = kCPPreviewLastPage; break;
    case 11:
    case 28:
    case 30: command = kCPPreviewPreviousPage; break;
    case 12:
    case 29:
    case 31: command = kCPPreviewNextPage; break;
    default: return CPWindowOwner::HandleKey(event);
    }
    ProcessCommand(command);
    return true;
}

// Registers both as the preview's view, for direct calls, and as its listener, for broadcasts. The
// preview must outlive the view, whose destructor still uses it.
CPPrintPreviewView::CPPrintPreviewView(CPPrintPreview* preview, CPWindow* window, CPPaneContainer* parent,
                                       int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                       uint64_t autoresize)
    : CPScrollingView(window, parent, id, left, top, width, height, autoresize), fPreview(preview)
{
    fPreview->SetPreviewView(this);
    fPreview->AddListener(this);
}

CPPrintPreviewView::~CPPrintPreviewView()
{
    // A later view may have taken this one's place; its registration must then be left alone.
    if (fPreview->GetPreviewView() == this)
        fPreview->SetPreviewView(nullptr);
}

// Each cell is the paper plus 20, scaled, as in CPPreviewLayout. Two pages across on paper 600
// wide at scale 0.5 give 620 * 2 * 0.5 = 620.
void CPPrintPreviewView::UpdateSize()
{
    const Rect& paper = fPreview->GetPaperRect();
    const double s = CPPreviewZoomScale(fPreview->GetZoom());
    SetContentSize(int16_t(Trunc((paper.right - paper.left + 20) * fPreview->GetAcross() * s)),
                   int16_t(Trunc((paper.bottom - paper.top + 20) * fPreview->GetDown() * s)), true);
}

// Finds the page's cell and scrolls to its corner. In a grid 3 across and 2 down, page 5 is column
// 1, row 1 when numbered across first, and column 2, row 0 when numbered down first. A page count
// of at least 1 also means that neither divisor is zero.
void CPPrintPreviewView::ScrollToPage(int16_t page)
{
    if (fPreview->GetPageCount() < 1 || page < 1)
        return;
    const int t = page - 1;
    const int across = fPreview->GetAcross();
    const int down = fPreview->GetDown();
    const int column = fPreview->IsAcrossFirst() ? t % across : t / down;
    const int row = fPreview->IsAcrossFirst() ? t / across : t % down;
    const Rect& paper = fPreview->GetPaperRect();
    const double s = CPPreviewZoomScale(fPreview->GetZoom());
    ScrollTo(int16_t(Trunc(column * (paper.right - paper.left + 20) * s)),
             int16_t(Trunc(row * (paper.bottom - paper.top + 20) * s)), true);
}

CPScrollerView* CPPrintPreviewView::GetScrollerView() const { return fPreview->GetScrollerView(); }

int16_t CPPrintPreviewView::GetCurrentPage() const
{
    int16_t x, y;
    GetScrollOrigin(x, y);
    // What shows of the pages: the scroller's area, else the view itself.
    Rect visible;
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->GetContentRect(visible);
    else
        GetBounds(visible);
    const Rect& paper = fPreview->GetPaperRect();
    const double s = CPPreviewZoomScale(fPreview->GetZoom());
    const int across = fPreview->GetAcross();
    const int down = fPreview->GetDown();
    // The added 10 lets a page count as current slightly before its cell reaches the origin: with
    // cells 620 wide, x = 612 already gives column 1. Once the right edge of the content shows,
    // the last column is taken, since it may be unable to scroll as far as the origin. Rows work
    // the same way.
    int column = x + visible.Width() < GetContentWidth() ? Trunc((x + 10) / ((paper.right - paper.left + 20) * s))
                                                          : (across < 2 ? 0 : across - 1);
    int row = y + visible.Height() < GetContentHeight() ? Trunc((y + 10) / ((paper.bottom - paper.top + 20) * s))
                                                         : (down < 2 ? 0 : down - 1);
    return int16_t(fPreview->IsAcrossFirst() ? row * across + column + 1 : column * down + row + 1);
}

void CPPrintPreviewView::ListenToMessage(CPBroadcaster* sender, OSType code, int32_t number, void*)
{
    if (code != kCPPreviewMessage || sender != static_cast<CPBroadcaster*>(fPreview))
        return;
    // A page change only needs a repaint; messages 2 to 4 also recompute the content size. Other
    // numbers are ignored.
    if (number == kCPPreviewPageSet)
        Invalidate();
    else if (number >= 2 && number <= 4) {
        UpdateSize();
        Invalidate();
    }
}

// Paints the grey background, then one framed sheet for each page with the rendered page clipped
// to its printable area. Nothing is drawn while the view is being printed, and only the grey when
// the grid is empty.
void CPPrintPreviewView::Draw(CPGraphicEnv& env, const Rect& area)
{
    env.Reset();
    if (IsPrinting())
        return;
    env.SetForeColor(RGBColor{kCPMidGrey, kCPMidGrey, kCPMidGrey});
    env.PaintRect(Rect{int16_t(area.top - 1), area.left, 32000, 32000});
    const int across = fPreview->GetAcross();
    const int down = fPreview->GetDown();
    if (across <= 0)
        return;
    const Rect& page = fPreview->GetPageRect();
    const CPPreviewLayout layout(fPreview->GetPaperRect(), page, CPPreviewZoomScale(fPreview->GetZoom()));
    for (int i = 1; i <= across; ++i)
        for (int j = 1; j <= down; ++j) {
            // The same numbering as in ScrollToPage, from 1. Cells past the last page stay grey:
            // with 11 pages in a 4 by 3 grid, column 4 of row 3 gives 12 and is skipped.
            const int n = fPreview->IsAcrossFirst() ? (j - 1) * across + i : (i - 1) * down + j;
            if (n > fPreview->GetPageCount())
                continue;
            const int sheetTop = 10 + (j - 1) * layout.cellHeight;
            const Rect sheet{int16_t(sheetTop), int16_t((i - 1) * layout.cellWidth + 10),
                             int16_t(sheetTop + layout.sheetHeight),
                             int16_t((i - 1) * layout.cellWidth + layout.sheetWidth + 10)};
            env.Reset();
            env.SetClipRect(sheet);
            env.EraseRect(sheet);
            env.FrameRect(sheet);
            const Rect pageArea{int16_t(sheetTop + layout.vOffset),
                                int16_t((i - 1) * layout.cellWidth + layout.hOffset + page.left),
                                int16_t(sheetTop + layout.vOffset + layout.areaHeight),
                                int16_t((i - 1) * layout.cellWidth + layout.hOffset + layout.scaledAreaRight)};
            // The clip narrows from the sheet to the printable area, so the frame and margins just
            // drawn are not painted over.
            env.SetClipRect(pageArea);
            fPreview->DrawRenderedPage(env, int16_t(n), pageArea.left, pageArea.top, pageArea.right - pageArea.left,
                                       pageArea.bottom - pageArea.top);
        }
}

void CPPrintPreviewView::AdjustCursor(Point, Rect&) { CPSetCursor(kHandCursor); }

bool CPPrintPreviewView::Click(CPGraphicEnv&, Point where, int16_t button, int16_t, uint16_t)
{
    if (button != 1)
        return false;
    fDragging = true;
    fDragStart = where;
    return true;
}

// The distance is measured from fDragStart, which stays fixed during the drag. With x = 30 and the
// mouse 50 to the right of the start, max(-30, -50) scrolls by -30 and stops at 0.
void CPPrintPreviewView::MouseDragged(Point where, uint16_t)
{
    if (!fDragging || where == fDragStart)
        return;
    // The content moves with the mouse, never before the origin.
    int16_t x, y;
    GetScrollOrigin(x, y);
    ScrollBy(int16_t(std::max(-x, fDragStart.h - where.h)), int16_t(std::max(-y, fDragStart.v - where.v)), true);
}

void CPPrintPreviewView::MouseUp(Point where, uint16_t modifiers)
{
    if (!fDragging)
        return;
    // The last position is applied while fDragging is still true, as MouseDragged does nothing
    // afterwards.
    MouseDragged(where, modifiers);
    fDragging = false;
    int16_t x, y, unitH, unitV;
    GetScrollOrigin(x, y);
    GetScrollStep(unitH, unitV);
    if (unitH > 0 && unitV > 0)
        ScrollTo(int16_t(x / unitH), int16_t(y / unitV), true);
}

CPPrintPreviewScrollerView::CPPrintPreviewScrollerView(CPPrintPreview* preview, CPWindow* window,
                                                       CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                       int16_t width, int16_t height, uint64_t autoresize)
    : CPScrollerView(window, parent, id, left, top, width, height, autoresize), fPreview(preview)
{
    fPreview->SetScrollerView(this);
}

CPPrintPreviewScrollerView::~CPPrintPreviewScrollerView() { fPreview->SetScrollerView(nullptr); }

// Scrolls ten steps for each one asked, so a count of 3 becomes 30. The product must fit in
// int16_t, which limits count to 3276 either way.
void CPPrintPreviewScrollerView::ScrollSteps(Point where, bool vertical, int16_t count)
{
    CPScrollerView::ScrollSteps(where, vertical, int16_t(count * 10));
}
