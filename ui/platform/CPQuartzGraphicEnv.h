// The drawing environment of the screen: a QPainter for a rectangle of the
// view, flipped as every view of the toolkit is.
#pragma once

#include "ui/CPGraphicEnv.h"

#include <QColor>
#include <QFont>
#include <QPainter>

class CPQuartzGraphicEnv : public CPGraphicEnv {
public:
    CPQuartzGraphicEnv(QPainter& painter, const Rect& area, bool flipped);

    void MoveTo(int16_t h, int16_t v) override;
    void LineTo(int16_t h, int16_t v) override;
    void SetForeColor(uint16_t red, uint16_t green, uint16_t blue) override;
    void SetBackColor(const RGBColor& color) override;
    void EraseRect(const Rect& r) override;
    void FillRect(const Rect& r) override;
    void FrameRect(const Rect& r) override;
    void HiliteRect(const Rect& r) override;
    void SetFont(int16_t font, int16_t size, int16_t style, int16_t mode) override;
    void DrawTextInBox(int16_t hAlign, int16_t left, int16_t right, int16_t vAlign, int16_t top, int16_t bottom,
                       ConstStringPtr text) override;
    bool UsesThemedLook() const override { return true; }

    const Rect& GetArea() const { return fArea; }
    bool IsFlipped() const { return fFlipped; }

private:
    QPainter& fPainter;
    Rect fArea;
    bool fFlipped;
    QPoint fPen;
    QColor fFore = Qt::black;
    QColor fBack = Qt::white;
    QFont fFont;
};

// The colour of 16-bit components, each divided by 65536.
QColor CPQtColor(uint16_t red, uint16_t green, uint16_t blue, double alpha = 1.0);
// The font of a legacy number at a size: 0 the user font, else the family the
// number names; a font that cannot be made falls back to the user font, uncached.
QFont CPQtFontWithID(uint16_t id, int size);
