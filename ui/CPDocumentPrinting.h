// A document file printed: a PDF's pages through the print panel of a page
// format, each page fitted to the printable area, so that the user chooses the
// printer or a file; another kind by the desktop's application for it.
#pragma once

#include "ui/CPGraphicEnv.h"

struct CPFileSpec;
class CPPDFDocument;
class CPPrintFormat;

// The pages of an open PDF document (kept by its owner), one printed page each,
// scaled to the printable area with their proportions kept and centred in it.
class CPPDFPagesPrintable : public CPPrintable {
public:
    explicit CPPDFPagesPrintable(const CPPDFDocument& document) : fDocument(document) {}

    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    void DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect) override;

    // Where a page of that size, in points, lands in the printable area.
    static Rect FitPage(double width, double height, const Rect& pageRect);

private:
    const CPPDFDocument& fDocument;
};

// False when the file is missing, is a PDF without pages, cannot be printed
// (a print error) or is of a kind no application prints; a print panel the
// user cancels is no failure.
bool CPPrintDocumentFile(const CPFileSpec& file, const CPPrintFormat& format);
