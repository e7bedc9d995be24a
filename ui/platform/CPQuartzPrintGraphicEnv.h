// The paper forms of the drawing environment: printed pages and preview pages
// (CPQuartzPrintGraphicEnv), and the pages of made PDF documents
// (CPQuartzPDFGraphicEnv). Both are unflipped; text sits with its baseline
// exactly at the given v and uses the fonts of paper, embedded in PDFs.
#pragma once

#include "ui/platform/CPQuartzGraphicEnv.h"

class CPQuartzPrintGraphicEnv : public CPQuartzGraphicEnv {
public:
    // The painter's origin is the bounds' (0, 0), one unit a point.
    CPQuartzPrintGraphicEnv(QPainter& painter, const Rect& bounds);

    void DrawTextAt(ConstStringPtr text, int16_t h, int16_t v) override;
    bool UsesThemedLook() const override { return false; }
    bool BlursShadows() const override { return false; }

protected:
    QFont CurrentFont() const override;
};

class CPQuartzPDFGraphicEnv : public CPQuartzGraphicEnv {
public:
    // The painter spans the page from its top edge, pageHeight points high;
    // the bounds' top and bottom fall on the page's top and bottom edges.
    CPQuartzPDFGraphicEnv(QPainter& painter, const Rect& bounds, double pageHeight);

    void DrawPlatformStringAt(const std::string& text, int16_t h, int16_t v) override;
    bool UsesThemedLook() const override { return false; }
    bool BlursShadows() const override { return false; }

protected:
    QFont CurrentFont() const override;
};
