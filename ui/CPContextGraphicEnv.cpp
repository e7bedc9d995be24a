/*
 * Turns drawing calls in integer coordinates, with v growing downwards, into calls on a platform
 * context. Shapes, lines and images pass through one of three mapping methods, which hide whether
 * the context is flipped, and then go to the Context calls. The pen, colours, font and modes are
 * kept here as state; lines and strings move the pen, which stays in unmapped coordinates.
 */
#include "ui/CPContextGraphicEnv.h"

#include "core/CPUnicode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CPContextGraphicEnv::CPContextGraphicEnv(const Rect& bounds, bool flipped, bool darkMode)
    : fBounds(bounds), fClip(bounds), fFlipped(flipped), fDarkMode(darkMode)
{
}

// A flipped context takes v as it is. Otherwise v is measured up from the bottom of the bounds:
// with bottom 100, v 30 becomes y 70.
CPContextPoint CPContextGraphicEnv::MapPoint(int16_t h, int16_t v) const
{
    return CPContextPoint{float(h), fFlipped ? float(v) : float(fBounds.bottom - v)};
}

// Takes one unit off each side length and keeps the shape at the left and bottom edges. For top
// 20, bottom 60 and bounds bottom 100 the height is 39, with y 21 flipped and 40 unflipped; both
// cover v 21 to 60.
CPContextRect CPContextGraphicEnv::MapShape(const Rect& r) const
{
    const double width = r.right - r.left - 1;
    const double height = r.bottom - r.top - 1;
    return CPContextRect{double(r.left), fFlipped ? double(r.top + 1) : double(fBounds.bottom - r.bottom), width,
                         height};
}

// Images fill the whole rectangle, without the unit MapShape takes off: top 20 to bottom 60 gives
// height 40.
CPContextRect CPContextGraphicEnv::MapImage(const Rect& r) const
{
    return CPContextRect{double(r.left), fFlipped ? double(r.top) : double(fBounds.bottom - r.bottom),
                         double(r.right - r.left), double(r.bottom - r.top)};
}

void CPContextGraphicEnv::SetStandardColors()
{
    SetForeColor(GetDefaultForeColor());
    SetBackColor(GetDefaultBackColor());
}

void CPContextGraphicEnv::GetPen(int16_t& h, int16_t& v) const
{
    h = fPenH;
    v = fPenV;
}

void CPContextGraphicEnv::MovePen(int16_t dh, int16_t dv)
{
    fPenH = int16_t(fPenH + dh);
    fPenV = int16_t(fPenV + dv);
}

void CPContextGraphicEnv::MoveTo(int16_t h, int16_t v)
{
    fPenH = h;
    fPenV = v;
}

void CPContextGraphicEnv::SetForeColor(uint16_t red, uint16_t green, uint16_t blue)
{
    fFore = RGBColor{red, green, blue};
    ContextSetColor(fFore);
}

// Hands back the former setting so that a caller can restore it.
bool CPContextGraphicEnv::SetAntialias(bool on)
{
    const bool previous = fAntialias;
    fAntialias = on;
    ContextSetAntialias(on);
    return previous;
}

// The vertical offset changes sign in a flipped context: dv 3 is passed as -3. Switching off
// forces the blur to 0.
void CPContextGraphicEnv::SetShadow(bool on, float dh, float dv, float blur)
{
    ContextSetShadow(on, dh, fFlipped ? -dv : dv, on ? blur : 0);
}

void CPContextGraphicEnv::SetLineWidth(float width)
{
    fLineWidth = width;
    ContextSetLineWidth(width);
}

// Modes 2 and 10 turn inverting on, all others turn it off. The context is told only when that
// changes, so going from 2 to 10 does nothing.
void CPContextGraphicEnv::SetPenMode(int16_t mode)
{
    const bool inverting = mode == 2 || mode == 10;
    if (inverting == fInverting)
        return;
    fInverting = inverting;
    ContextSetInverting(inverting);
}

// Mode 8 ends any inverting before the colours are set. Antialiasing, line width and shadow are
// not reset here.
void CPContextGraphicEnv::Reset()
{
    fPenH = 0;
    fPenV = 0;
    SetPenMode(8);
    SetForeColor(GetDefaultForeColor());
    SetBackColor(GetDefaultBackColor());
    ResetFont();
}

void CPContextGraphicEnv::Line(int16_t dh, int16_t dv) { LineTo(int16_t(fPenH + dh), int16_t(fPenV + dv)); }

void CPContextGraphicEnv::LineTo(int16_t h, int16_t v)
{
    // Has to come before the pen is updated, as the line starts at the old position.
    ContextLine(MapPoint(fPenH, fPenV), MapPoint(h, v));
    fPenH = h;
    fPenV = v;
}

void CPContextGraphicEnv::EraseRect(const Rect& r)
{
    // A copy, because SetForeColor overwrites fFore; without it the old colour could not be
    // restored.
    const RGBColor fore = fFore;
    SetForeColor(fBack);
    PaintRect(r);
    SetForeColor(fore);
}

void CPContextGraphicEnv::PaintRect(const Rect& r) { ContextRect(MapShape(r), true); }

void CPContextGraphicEnv::FrameRect(const Rect& r) { ContextRect(MapShape(r), false); }

void CPContextGraphicEnv::PaintRoundRect(const Rect& r, int16_t radius) { ContextRoundRect(MapShape(r), radius, true); }

void CPContextGraphicEnv::FrameRoundRect(const Rect& r, int16_t radius)
{
    ContextRoundRect(MapShape(r), radius, false);
}

void CPContextGraphicEnv::PaintOval(const Rect& r) { ContextOval(MapShape(r), true); }

void CPContextGraphicEnv::FrameOval(const Rect& r) { ContextOval(MapShape(r), false); }

// Lays a translucent blue over the area instead of inverting it. Raising the top by one makes up
// for the unit MapShape takes off the height: 20 to 60 is covered in full.
void CPContextGraphicEnv::InvertRect(const Rect& r)
{
    // The fore colour comes back afterwards, so later fills keep theirs.
    ContextTranslucentRect(MapShape(Rect{int16_t(r.top - 1), r.left, r.bottom, r.right}), 56 / 255.0, 117 / 255.0,
                           215 / 255.0, 0.4f);
    ContextSetColor(fFore);
}

// Angles are degrees clockwise from the top, while the context counts from the right, hence the
// -90. Start 0 and arc 90 give -90 to 0 degrees, the upper right quarter. With y growing upwards
// both are negated, to 90 and 0, for the same quarter. The radius is half the longer side.
void CPContextGraphicEnv::PaintArc(const Rect& r, int16_t startAngle, int16_t arcAngle)
{
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    const int radius = std::max(r.right - r.left, r.bottom - r.top) / 2;
    const double toRadians = 2 * std::numbers::pi / 360;
    double from = (startAngle - 90) * toRadians;
    double to = (startAngle + arcAngle - 90) * toRadians;
    if (!fFlipped) {
        from = -from;
        to = -to;
    }
    ContextPie(MapShape(r), MapPoint(int16_t(cx), int16_t(cy)), radius, from, to, fFlipped);
}

void CPContextGraphicEnv::Polygon(const Point* points, int16_t count, bool fill)
{
    if (count <= 0 || !points)
        return;
    std::vector<CPContextPoint> mapped;
    for (int i = 0; i < count; ++i) {
        CPContextPoint p = MapPoint(points[i].h, points[i].v);
        p.y = std::trunc(p.y);
        mapped.push_back(p);
    }
    ContextPolygon(mapped, fill);
}

void CPContextGraphicEnv::FramePoly(const Point* points, int16_t count) { Polygon(points, count, false); }

void CPContextGraphicEnv::PaintPoly(const Point* points, int16_t count) { Polygon(points, count, true); }

void CPContextGraphicEnv::ResetFont() { SetFont(0, 12, 0, 0); }

// Only stores the values; no context call is made here.
void CPContextGraphicEnv::SetFont(int16_t font, int16_t size, int16_t style, int16_t mode)
{
    fFontNumber = uint16_t(font);
    fFontSize = uint16_t(size);
    fStyle = uint8_t(style);
    fTextMode = uint16_t(mode);
}

// Fractions are dropped, so an advance of 41.9 is reported as 41.
int16_t CPContextGraphicEnv::TextWidth(ConstStringPtr text)
{
    if (!text || text[0] == 0)
        return 0;
    return int16_t(std::trunc(ContextTextAdvance(CPPStringToUTF8String(text))));
}

void CPContextGraphicEnv::DrawTextAt(ConstStringPtr text, int16_t h, int16_t v)
{
    if (!text || text[0] == 0)
        return;
    DrawPlatformStringAt(CPPStringToUTF8String(text), h, v);
}

// Unlike DrawTextAt, it moves the pen, reading fTextPosition after the draw and undoing the
// mapping: unflipped with bottom 100, y 70 is v 30. Empty text leaves the pen alone.
void CPContextGraphicEnv::DrawStringAt(int16_t h, int16_t v, ConstStringPtr text)
{
    if (!text || text[0] == 0)
        return;
    DrawTextAt(text, h, v);
    fPenH = int16_t(std::trunc(fTextPosition.x));
    fPenV = fFlipped ? int16_t(std::trunc(fTextPosition.y)) : int16_t(fBounds.bottom - std::trunc(fTextPosition.y));
}

void CPContextGraphicEnv::DrawTextInBox(int16_t hAlign, int16_t left, int16_t right, int16_t vAlign, int16_t top,
                                        int16_t bottom, ConstStringPtr text)
{
    DrawStringInRect(uint8_t(hAlign), left, right, uint8_t(vAlign), top, bottom, text);
}

void CPContextGraphicEnv::DrawImageNamed(ConstStringPtr name, const Rect& r)
{
    if (name && name[0] > 0)
        ContextImage(name, MapImage(r), fFlipped);
}

void CPContextGraphicEnv::DrawPDFPage(const CPPDFDocument* document, const Rect& r, int16_t page)
{
    // Pages count from 1; a page outside the document draws nothing.
    if (!document || page <= 0 || page > document->GetPageCount())
        return;
    ContextPDFPage(*document, page, MapShape(r));
}
