/*
 * Prints a document page by page through a CPPrintInfo. Print asks the printable for its grid of
 * pages, settles the range and draws each page between a begin and an end. The document and page
 * sessions pass both calls to the handler, which passes them on to the platform; their destructors
 * end whatever is still begun. Formats take the shared print info when they are constructed. A
 * page's error stops the loop, and is thrown on only after the document has ended.
 */
#include "ui/CPPrintHandler.h"

#include "ui/CPPeerFactory.h"
#include "ui/CPPrintPreview.h"

#include "core/CPException.h"

#include <exception>

namespace {
// Null until one is set. It is never freed here, and the setter hands back the previous one.
CPPrintInfo* gSharedPrintInfo = nullptr;

// The order is top, left, bottom, right: paper 400 high and 600 wide, with a margin of 20 on each
// side.
constexpr Rect kFallbackPageRect{20, 20, 380, 580};
constexpr Rect kFallbackPaperSize{0, 0, 400, 600};
} // namespace

CPPrintInfo* CPSetSharedPrintInfo(CPPrintInfo* info)
{
    CPPrintInfo* previous = gSharedPrintInfo;
    gSharedPrintInfo = info;
    return previous;
}

CPPrintInfo* CPGetSharedPrintInfo() { return gSharedPrintInfo; }

// The pointer is taken once; setting another shared info later doesn't change formats that already
// exist.
CPPrintFormat::CPPrintFormat() : fInfo(gSharedPrintInfo) {}

bool CPPrintFormat::RunPageLayout(void*) { return fInfo && fInfo->RunPageLayout(); }

Rect CPPrintFormat::GetPaperSize() const
{
    Rect paper;
    if (!fInfo || !fInfo->GetAdjustedPaperRect(paper))
        return kFallbackPaperSize;
    // Moved to the origin: a paper from -18, -18 to 774, 594 becomes 0, 0, 792, 612.
    return Rect{0, 0, int16_t(paper.bottom - paper.top), int16_t(paper.right - paper.left)};
}

Rect CPPrintFormat::GetPageRect() const
{
    Rect paper, page;
    // The paper is asked for as well, though only the page is returned: if either is unknown, the
    // fallback is used.
    if (!fInfo || !fInfo->GetAdjustedPaperRect(paper) || !fInfo->GetAdjustedPageRect(page))
        return kFallbackPageRect;
    return page;
}

CPPrintSession::CPPrintSession(CPPrintHandler* handler, const CPPrintFormat& format, bool openNow)
    : fHandler(handler), fFormat(format)
{
    if (openNow)
        Open();
}

CPPrintSession::~CPPrintSession()
{
    if (fOpen)
        Close();
}

bool CPPrintSession::Open()
{
    // Opening only checks that there is a print info; nothing is started on the platform.
    fOpen = fFormat.GetPrintInfo() != nullptr;
    return fOpen;
}

void CPPrintSession::Close()
{
    // The handler is told while the session still counts as open.
    if (fHandler)
        fHandler->SessionClosed(this);
    fOpen = false;
}

void CPPrintSession::SetPageRange(int16_t first, int16_t last)
{
    if (CPPrintInfo* info = fFormat.GetPrintInfo())
        info->SetPageRange(first, last);
}

void CPPrintSession::SetCopies(int16_t count)
{
    if (CPPrintInfo* info = fFormat.GetPrintInfo())
        info->SetCopies(count);
}

bool CPPrintSession::RunPrintDialog() { return fFormat.GetPrintInfo() && fFormat.GetPrintInfo()->RunPrintPanel(); }

int16_t CPPrintSession::GetFirstPage() const
{
    int16_t first, last;
    if (!fFormat.GetPrintInfo() || !fFormat.GetPrintInfo()->GetPageRange(first, last))
        return 1;
    return first;
}

int16_t CPPrintSession::GetLastPage() const
{
    int16_t first, last;
    // -1 stands for no range, which Print takes as up to the last page.
    if (!fFormat.GetPrintInfo() || !fFormat.GetPrintInfo()->GetPageRange(first, last))
        return -1;
    return last;
}

int16_t CPPrintSession::GetCopies() const
{
    int16_t count;
    if (!fFormat.GetPrintInfo() || !fFormat.GetPrintInfo()->GetCopies(count))
        return 1;
    return count;
}

Rect CPPrintSession::GetPageRect() const
{
    Rect paper, area;
    CPPrintInfo* info = fFormat.GetPrintInfo();
    if (!info || !info->GetAdjustedPaperRect(paper) || !info->GetAdjustedPageRect(area))
        return kFallbackPageRect;
    // The size is the printable area's; its top moves to 0, while its left edge keeps the distance
    // from the paper's edge. With the paper's left at -18 and an area of 0, 0, 734, 576 the result
    // is 0, 18, 734, 594.
    const int left = area.left - paper.left;
    return Rect{0, int16_t(left), int16_t(area.bottom - area.top), int16_t(area.right - area.left + left)};
}

CPPrintDoc::CPPrintDoc(CPPrintSession* session, const CPPrintFormat& format, int16_t across, int16_t down,
                       int16_t first, int16_t last)
    : fSession(session), fFormat(format), fAcross(across), fDown(down), fFirst(first), fLast(last)
{
}

bool CPPrintDoc::Begin()
{
    CPPrintInfo* info = fFormat.GetPrintInfo();
    // The platform answers 0 for success; only then does End have a document to end.
    fBegun = info && info->BeginDocument() == 0;
    return fBegun;
}

void CPPrintDoc::End()
{
    if (!fBegun)
        return;
    // Cleared before the platform call, so a second End does nothing. The print info can't be null
    // here, as fBegun is set only with one.
    fBegun = false;
    fFormat.GetPrintInfo()->EndDocument();
}

CPPrintDocSession::CPPrintDocSession(CPPrintHandler* handler, CPPrintSession*, CPPrintDoc* doc, const CPPrintFormat&)
    : fHandler(handler), fDoc(doc)
{
}

CPPrintDocSession::~CPPrintDocSession()
{
    // Ends the document when an exception leaves Print before its own call of End.
    if (fBegun)
        End();
}

bool CPPrintDocSession::Begin()
{
    fBegun = fHandler->BeginDocument(this);
    return fBegun;
}

void CPPrintDocSession::End()
{
    // Cleared first: if the handler throws, the destructor doesn't end the document a second time.
    fBegun = false;
    fHandler->EndDocument(this, fCancelled);
}

CPPrintPageSession::CPPrintPageSession(CPPrintHandler* handler, CPPrintSession*, CPPrintDoc* doc, CPPrintPage* page,
                                       const CPPrintFormat& format)
    : fHandler(handler), fDoc(doc), fPage(page), fFormat(format)
{
}

CPPrintPageSession::~CPPrintPageSession()
{
    if (fBegun) {
        try {
            End();
        } catch (...) {
            // A destructor ends the page quietly; the page loop reports errors.
        }
    }
}

bool CPPrintPageSession::Begin()
{
    fBegun = fHandler->BeginPage(this);
    return fBegun;
}

void CPPrintPageSession::End()
{
    // Cleared before the call because ending a page can throw, and the destructor would then end
    // it again.
    fBegun = false;
    fHandler->EndPage(this);
}

void CPPrintPageSession::BeginPlatformPage()
{
    CPPrintInfo* info = fFormat.GetPrintInfo();
    if (!info)
        throw CPException(int16_t(-1));
    Rect paper;
    if (!info->GetAdjustedPaperRect(paper))
        paper = kFallbackPaperSize;
    const int16_t error = info->BeginPage(paper, fEnv);
    if (error != 0)
        throw CPException(error);
    // Set only after the platform has begun the page, so EndPlatformPage doesn't end one that
    // failed to begin.
    fPlatformBegun = true;
    // The page only borrows the drawing environment; the session owns it.
    fPage->env = fEnv.get();
}

void CPPrintPageSession::EndPlatformPage()
{
    // The borrowed pointer goes before the environment it points to, and the environment before
    // the platform's page ends.
    fPage->env = nullptr;
    fEnv.reset();
    if (!fPlatformBegun)
        return;
    fPlatformBegun = false;
    const int16_t error = fFormat.GetPrintInfo()->EndPage();
    if (error != 0)
        throw CPException(error);
}

void CPGetPageIndexes(int16_t page, int16_t across, int16_t down, bool acrossFirst, int16_t& h, int16_t& v)
{
    // Counting from 0 makes the division work. With 3 across and 2 down, page 4 has t = 3: across
    // first gives h 1, v 2, down first gives h 2, v 2. The divisor, across or down, must not be 0.
    const int t = page - 1;
    if (acrossFirst) {
        h = int16_t(t % across + 1);
        v = int16_t(t / across + 1);
    } else {
        h = int16_t(t / down + 1);
        v = int16_t(t % down + 1);
    }
}

CPPrintPage CPMakePrintPage(CPPrintDoc& doc, int16_t number, int16_t h, int16_t v)
{
    CPPrintPage page;
    page.doc = &doc;
    page.number = number;
    page.hIndex = h;
    page.vIndex = v;
    // The two rectangles can differ: the session's starts at top 0, the format's is as the
    // platform gives it.
    page.pageRect = doc.GetSession() ? doc.GetSession()->GetPageRect() : doc.GetFormat().GetPageRect();
    return page;
}

bool CPPrintHandler::RunPrintPanel()
{
    return fFormat && fFormat->GetPrintInfo() && fFormat->GetPrintInfo()->RunPrintPanel();
}

bool CPPrintHandler::ShowPrintPreview()
{
    if (!HasPageFormat())
        return false;
    CPPrintPreview* preview = CreatePrintPreview(fPrintable, *fFormat);
    if (!preview)
        return false;
    return preview->Open(nullptr, nullptr, true);
}

bool CPPrintHandler::BeginDocument(CPPrintDocSession* docSession)
{
    CPSetCursor(1);
    return docSession->GetDoc()->Begin();
}

void CPPrintHandler::EndDocument(CPPrintDocSession* docSession, bool) { docSession->GetDoc()->End(); }

bool CPPrintHandler::BeginPage(CPPrintPageSession* pageSession)
{
    pageSession->BeginPlatformPage();
    // A failed begin arrives as an exception, so returning at all means the page has begun.
    return true;
}

void CPPrintHandler::EndPage(CPPrintPageSession* pageSession) { pageSession->EndPlatformPage(); }

void CPPrintHandler::DrawPage(CPPrintDoc* doc, CPPrintPage* page, const Rect& pageRect)
{
    fPrintable->Print(doc, page, page->env, pageRect);
}

// Needs a printable and a page format, as both are used unchecked.
void CPPrintHandler::Print(bool withDialog)
{
    Rect pageRect;
    int16_t across = 1, down = 1;
    bool acrossFirst = true;
    {
        // A session of its own for measuring; the block closes it before the printing session
        // opens.
        CPPrintSession first(this, *fFormat, true);
        pageRect = first.GetPageRect();
        fPrintable->GetPageCount(pageRect, across, down, acrossFirst);
    }
    const int16_t total = int16_t(across * down);
    CPPrintSession session(this, *fFormat, true);
    // The full range is set before the panel runs, and read back afterwards with whatever was
    // chosen.
    session.SetPageRange(1, total);
    if (withDialog) {
        if (total < 1 || !RunPrintPanel())
            return;
    } else {
        session.UseDefaultSettings();
        if (total < 1)
            return;
    }
    int16_t firstPage = session.GetFirstPage();
    if (firstPage < 1)
        firstPage = 1;
    int16_t lastPage = session.GetLastPage();
    if (lastPage == -1)
        lastPage = total;
    // The range is brought into order, then cut to the pages there are: 4 to 2 becomes page 4
    // alone, and 3 to 9 of 5 pages becomes 3 to 5.
    if (lastPage < firstPage)
        lastPage = firstPage;
    if (lastPage > total)
        lastPage = total;
    session.SetPageRange(firstPage, lastPage);

    CPPrintDoc doc(&session, *fFormat, across, down, firstPage, lastPage);
    // Declared after the session and the document it uses, so it is destroyed before them.
    CPPrintDocSession docSession(this, &session, &doc, *fFormat);
    if (!docSession.Begin())
        return;
    std::exception_ptr failure;
    // Cancelling is checked between pages; a page already being drawn is finished first.
    for (int16_t p = firstPage; p <= lastPage && !docSession.IsCancelled(); ++p) {
        int16_t h, v;
        CPGetPageIndexes(p, across, down, acrossFirst, h, v);
        // The page must outlive its session, whose end clears the page's env.
        CPPrintPage page = CPMakePrintPage(doc, p, h, v);
        try {
            CPPrintPageSession pageSession(this, &session, &doc, &page, *fFormat);
            if (pageSession.Begin()) {
                try {
                    DrawPage(&doc, &page, pageRect);
                } catch (...) {
                    // The page ends before the error travels on, so none is left open when the
                    // document ends.
                    pageSession.End();
                    throw;
                }
                // Ended here and not left to the destructor, which would swallow an error from the
                // platform.
                pageSession.End();
            }
        } catch (const CPException& e) {
            // Errors come as CPException or as a bare code, and both stop the loop. A cancel by
            // the user isn't kept as a failure, so Print then returns normally. Other exceptions
            // leave Print at once.
            docSession.Cancel();
            if (e.GetCode() != kCPPrintCancelled)
                failure = std::current_exception();
        } catch (CPErrorCode code) {
            docSession.Cancel();
            if (code != kCPPrintCancelled)
                failure = std::current_exception();
        }
    }
    // Ends the document before the kept error is thrown, and passes on whether it was cancelled.
    docSession.End();
    if (failure)
        std::rethrow_exception(failure);
}
