/*
 * Keeps one QPrinter, which the dialogs and setters change, and paints the pages on it with one
 * QPainter. A job runs BeginDocument, then BeginPage and EndPage for each page, then EndDocument;
 * BeginPage fails while the painter is inactive. Rectangles are in points, measured from the
 * corner of the printable area.
 */
#include "ui/platform/CPQtPrintInfo.h"

#include "ui/platform/CPQuartzPrintGraphicEnv.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {
// The platform's error for a document or page that cannot begin.
constexpr int16_t kPrintError = -30870;
} // namespace

CPQtPrintInfo::CPQtPrintInfo() : fPrinter(QPrinter::HighResolution) {}

CPQtPrintInfo::~CPQtPrintInfo()
{
    if (fPainter.isActive())
        fPainter.end();
}

bool CPQtPrintInfo::RunPageLayout()
{
    if (pageLayoutAnswer)
        return pageLayoutAnswer(fPrinter);
    QPageSetupDialog dialog(&fPrinter);
    return dialog.exec() == QDialog::Accepted;
}

bool CPQtPrintInfo::RunPrintPanel()
{
    if (printPanelAnswer)
        return printPanelAnswer(fPrinter);
    QPrintDialog dialog(&fPrinter);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

bool CPQtPrintInfo::GetAdjustedPaperRect(Rect& out) const
{
    const QPageLayout layout = fPrinter.pageLayout();
    if (!layout.isValid())
        return false;
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    // The paper's own corner lies at negative offsets. Paper of 612 by 792 points with 18-point
    // margins gives top -18, left -18, bottom 774, right 594.
    out = Rect{int16_t(-area.top()), int16_t(-area.left()), int16_t(paper.height() - area.top()),
               int16_t(paper.width() - area.left())};
    return true;
}

bool CPQtPrintInfo::GetAdjustedPageRect(Rect& out) const
{
    const QPageLayout layout = fPrinter.pageLayout();
    if (!layout.isValid())
        return false;
    const QRectF area = layout.paintRect(QPageLayout::Point);
    // For the same paper this is 756 high and 576 wide.
    out = Rect{0, 0, int16_t(area.height()), int16_t(area.width())};
    return true;
}

void CPQtPrintInfo::SetPageRange(int16_t first, int16_t last)
{
    // An invalid range, such as 5 to 3, leaves the printer's earlier range in place.
    if (first < 1 || last < first)
        return;
    fPrinter.setPrintRange(QPrinter::PageRange);
    fPrinter.setFromTo(first, last);
}

bool CPQtPrintInfo::GetPageRange(int16_t& first, int16_t& last) const
{
    // Qt's 0 means from the first and to the last page.
    first = fPrinter.fromPage() > 0 ? int16_t(fPrinter.fromPage()) : 1;
    // -1 stands for an open end. Larger numbers are capped to fit 16 bits, so 40000 becomes 32767.
    last = fPrinter.toPage() > 0 ? int16_t(std::min(fPrinter.toPage(), 32767)) : -1;
    // A from and to left over from an earlier choice must not limit a job set to all pages.
    if (fPrinter.printRange() == QPrinter::AllPages) {
        first = 1;
        last = -1;
    }
    return true;
}

void CPQtPrintInfo::SetCopies(int16_t count) { fPrinter.setCopyCount(count); }

bool CPQtPrintInfo::GetCopies(int16_t& count) const
{
    count = int16_t(fPrinter.copyCount());
    return true;
}

int16_t CPQtPrintInfo::BeginDocument()
{
    fFirstPage = true;
    return fPainter.begin(&fPrinter) ? 0 : kPrintError;
}

void CPQtPrintInfo::EndDocument()
{
    if (fPainter.isActive())
        fPainter.end();
}

int16_t CPQtPrintInfo::BeginPage(const Rect& paperBounds, std::unique_ptr<CPGraphicEnv>& env)
{
    if (!fPainter.isActive())
        return kPrintError;
    // Beginning the painter already opened the first page, so newPage is called from the second
    // on.
    if (!fFirstPage && !fPrinter.newPage())
        return kPrintError;
    fFirstPage = false;
    // The painter starts at the printable area's corner; one unit a point.
    fPainter.resetTransform();
    // At 600 dpi the factor is 600 / 72, about 8.33. Without the reset before it, the factors
    // would multiply from page to page.
    fPainter.scale(fPrinter.resolution() / 72.0, fPrinter.resolution() / 72.0);
    env = std::make_unique<CPQuartzPrintGraphicEnv>(fPainter, paperBounds);
    return 0;
}

// The next BeginPage or EndDocument closes the page.
int16_t CPQtPrintInfo::EndPage() { return 0; }

CPQtPrintInfo& CPQtSharedPrintInfo()
{
    static CPQtPrintInfo info;
    CPSetSharedPrintInfo(&info);
    return info;
}
