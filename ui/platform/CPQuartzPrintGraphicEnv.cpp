/*
 * Both forms send text to DrawBaselineText and answer CurrentFont with CPQtPaperFont, so measuring
 * and drawing use the same font. Printing takes Pascal strings in DrawTextAt, PDF pages UTF-8 in
 * DrawPlatformStringAt.
 */
#include "ui/platform/CPQuartzPrintGraphicEnv.h"

#include "ui/platform/CPQtEvents.h"

#include "core/CPUnicode.h"

CPQuartzPrintGraphicEnv::CPQuartzPrintGraphicEnv(QPainter& painter, const Rect& bounds)
    : CPQuartzGraphicEnv(painter, bounds, false, bounds.bottom)
{
    SetFont(0, 12, 0, 0);
}

void CPQuartzPrintGraphicEnv::DrawTextAt(ConstStringPtr text, int16_t h, int16_t v)
{
    // Byte 0 is the length; an empty string leaves the text position where it was.
    if (!text || text[0] == 0)
        return;
    DrawBaselineText(CPQtFromUTF8(CPPStringToUTF8String(text)), h, v);
}

QFont CPQuartzPrintGraphicEnv::CurrentFont() const { return CPQtPaperFont(GetFontNumber(), GetFontSize()); }

CPQuartzPDFGraphicEnv::CPQuartzPDFGraphicEnv(QPainter& painter, const Rect& bounds, double pageHeight)
    : CPQuartzGraphicEnv(painter, bounds, false, pageHeight)
{
    SetFont(0, 12, 0, 0);
}

void CPQuartzPDFGraphicEnv::DrawPlatformStringAt(const std::string& text, int16_t h, int16_t v)
{
    DrawBaselineText(CPQtFromUTF8(text), h, v);
}

QFont CPQuartzPDFGraphicEnv::CurrentFont() const { return CPQtPaperFont(GetFontNumber(), GetFontSize()); }
