/*
 * Opens a PDF from a path or from bytes in memory and draws its pages as images. Both ways of
 * opening return null unless the document loads and has at least one page. Callers number pages
 * from 1, the library from 0, and rendered pages are kept for the next request.
 */
#include "ui/platform/CPQtPDFDocument.h"

#include "ui/platform/CPQtEvents.h"

#include <QFile>
#include <QPdfDocument>

#include <algorithm>

CPQtPDFDocument::CPQtPDFDocument() : fDocument(std::make_unique<QPdfDocument>()) {}

CPQtPDFDocument::~CPQtPDFDocument()
{
    // Closed while the buffer it may be reading from still exists, since members go only after
    // this body.
    fDocument->close();
}

std::unique_ptr<CPQtPDFDocument> CPQtPDFDocument::Open(const std::string& utf8Path)
{
    // A file without the PDF header in its first kilobyte (a word processor's document handed to print) is none:
    // the library, asked to read it, keeps what it built before it gave up.
    QFile file(CPQtFromUTF8(utf8Path));
    if (!file.open(QIODevice::ReadOnly) || !file.read(1024).contains("%PDF-"))
        return nullptr;
    file.close();
    std::unique_ptr<CPQtPDFDocument> document(new CPQtPDFDocument);
    if (document->fDocument->load(CPQtFromUTF8(utf8Path)) != QPdfDocument::Error::None ||
        document->fDocument->pageCount() < 1)
        return nullptr;
    return document;
}

std::unique_ptr<CPQtPDFDocument> CPQtPDFDocument::FromData(const QByteArray& data)
{
    std::unique_ptr<CPQtPDFDocument> document(new CPQtPDFDocument);
    // The buffer reads from this member, so the bytes last as long as the document.
    document->fData = data;
    document->fBuffer.setBuffer(&document->fData);
    if (!document->fBuffer.open(QIODevice::ReadOnly))
        return nullptr;
    document->fDocument->load(&document->fBuffer);
    if (document->fDocument->status() != QPdfDocument::Status::Ready || document->fDocument->pageCount() < 1)
        return nullptr;
    return document;
}

// A document of 40000 pages counts as 32767, and the pages beyond are refused by the range checks
// below.
int16_t CPQtPDFDocument::GetPageCount() const { return int16_t(std::min(fDocument->pageCount(), 32767)); }

bool CPQtPDFDocument::GetMediaBox(int16_t page, CPContextRect& box) const
{
    if (page < 1 || page > GetPageCount())
        return false;
    const QSizeF size = fDocument->pagePointSize(page - 1);
    box = CPContextRect{0, 0, size.width(), size.height()};
    return true;
}

QImage CPQtPDFDocument::Render(int page, QSizeF target) const
{
    if (page < 1 || page > GetPageCount())
        return QImage();
    const QSizeF points = fDocument->pagePointSize(page - 1);
    // At least 300 dots per inch: 72 by 144 points give 300 by 600 pixels, and a target of 400 by
    // 500 widens that to 400 by 600.
    QSize pixels = (points * (300.0 / 72.0)).toSize();
    pixels = pixels.expandedTo(target.toSize()).expandedTo(QSize(1, 1));
    auto found = fRendered.find(page);
    // One image is kept per page; a request at another size replaces it.
    if (found != fRendered.end() && found->second.size() == pixels)
        return found->second;
    QImage image = fDocument->render(page - 1, pixels);
    fRendered[page] = image;
    return image;
}
