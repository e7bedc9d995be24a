/*
 * Prints a PDF through the print handler, one fitted page at a time, and passes a file that does
 * not open as a PDF to CPPrintFileSpec.
 */
#include "ui/CPDocumentPrinting.h"

#include "core/CPFileUtils.h"
#include "ui/CPPDFOutput.h"
#include "ui/CPPrintHandler.h"

#include <algorithm>
#include <memory>

void CPPDFPagesPrintable::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst)
{
    // A single column of pages makes the printed page number the PDF's page number, which DrawPage
    // relies on.
    across = 1;
    down = fDocument.GetPageCount();
    acrossFirst = true;
}

Rect CPPDFPagesPrintable::FitPage(double width, double height, const Rect& pageRect)
{
    const double areaWidth = pageRect.right - pageRect.left, areaHeight = pageRect.bottom - pageRect.top;
    // A size of zero or less has no usable scale, so the whole area is returned.
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return pageRect;
    // The smaller ratio makes both sides fit: 600 by 800 in an area of 300 by 500 gives 0.5 and
    // 0.625, hence 300 by 400 with 50 free above and below.
    const double scale = std::min(areaWidth / width, areaHeight / height);
    const auto fitted = [](double length) { return int16_t(length + 0.5); };
    const int16_t w = fitted(width * scale), h = fitted(height * scale);
    const int16_t left = int16_t(pageRect.left + (areaWidth - w) / 2), top = int16_t(pageRect.top + (areaHeight - h) / 2);
    return Rect{top, left, int16_t(top + h), int16_t(left + w)};
}

void CPPDFPagesPrintable::DrawPage(CPPrintDoc*, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    if (!env || !page)
        return;
    CPContextRect box{};
    const Rect r = fDocument.GetMediaBox(page->number, box) ? FitPage(box.width, box.height, pageRect)
                                                             : pageRect;
    env->DrawPDFPage(&fDocument, r, page->number);
}

bool CPPrintDocumentFile(const CPFileSpec& file, const CPPrintFormat& format)
{
    if (!CPFileExists(file))
        return false;
    // Without a PDF service the document stays null, just as when the file does not open.
    CPPDFService* service = CPGetPDFService();
    const std::unique_ptr<CPPDFDocument> document = service ? service->OpenFile(file) : nullptr;
    if (!document)
        return CPPrintFileSpec(file);
    if (document->GetPageCount() < 1)
        return false;
    // Holds only a reference, so document must outlive it.
    CPPDFPagesPrintable pages(*document);
    try {
        CPPrintHandler(&pages, &format).Print(true);
    } catch (...) {
        return false;
    }
    return true;
}
