// The drawing environment on a 2D context: the drawing state, the mapping of
// view coordinates (v growing downward) onto the context, whose vertical axis
// grows upward unless the context is flipped, and every operation built on a
// few context primitives. The screen, printer and PDF environments, and the
// recording one of the tests, give the primitives.
#pragma once

#include "ui/CPGraphicEnv.h"

#include <string>
#include <vector>

struct CPContextPoint {
    double x = 0;
    double y = 0;
    bool operator==(const CPContextPoint&) const = default;
};

struct CPContextRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const CPContextRect&) const = default;
};

class CPContextGraphicEnv : public CPGraphicEnv {
public:
    CPContextGraphicEnv(const Rect& bounds, bool flipped, bool darkMode);

    using CPGraphicEnv::SetForeColor;

    void SetStandardColors() override;
    void GetPen(int16_t& h, int16_t& v) const override;
    void MovePen(int16_t dh, int16_t dv) override;
    void MoveTo(int16_t h, int16_t v) override;
    void SetClipRect(const Rect& r) override { fClip = r; }
    bool IsDarkMode() const override { return fDarkMode; }
    void SetForeColor(uint16_t red, uint16_t green, uint16_t blue) override;
    void SetBackColor(const RGBColor& color) override { fBack = color; }
    bool SetAntialias(bool on) override;
    void SetShadow(bool on, float dh, float dv, float blur) override;
    void SetLineWidth(float width) override;
    // The inverting pens (srcXor 2, patXor 10) invert what they draw over; any other draws.
    void SetPenMode(int16_t mode) override;
    bool IsInverting() const { return fInverting; }
    void Reset() override;
    void Line(int16_t dh, int16_t dv) override;
    void LineTo(int16_t h, int16_t v) override;
    void EraseRect(const Rect& r) override;
    void FillRect(const Rect& r) override { PaintRect(r); }
    void PaintRect(const Rect& r) override;
    void PaintRoundRect(const Rect& r, int16_t radius) override;
    void PaintOval(const Rect& r) override;
    void FrameRect(const Rect& r) override;
    void FrameRoundRect(const Rect& r, int16_t radius) override;
    void FrameOval(const Rect& r) override;
    void InvertRect(const Rect& r) override;
    void HiliteRect(const Rect& r) override { InvertRect(r); }
    void PaintArc(const Rect& r, int16_t startAngle, int16_t arcAngle) override;
    void FramePoly(const Point* points, int16_t count) override;
    void PaintPoly(const Point* points, int16_t count) override;
    void ResetFont() override;
    void SetFont(int16_t font, int16_t size, int16_t style, int16_t mode) override;
    void SetFontId(uint16_t font) override { fFontNumber = font; }
    void SetFontSize(uint16_t size) override { fFontSize = size; }
    void SetFontStyle(uint8_t style) override { fStyle = style; }
    void SetTextMode(uint16_t mode) override { fTextMode = mode; }
    uint16_t GetFontSize() const override { return fFontSize; }
    int16_t TextWidth(ConstStringPtr text) override;
    void DrawStringAt(int16_t h, int16_t v, ConstStringPtr text) override;
    void DrawTextInBox(int16_t hAlign, int16_t left, int16_t right, int16_t vAlign, int16_t top, int16_t bottom,
                       ConstStringPtr text) override;
    void DrawImageNamed(ConstStringPtr name, const Rect& r) override;
    void DrawPDFPage(const CPPDFDocument* document, const Rect& r, int16_t page) override;

    // Draws a platform (UTF-8) string at the view point and leaves the text position behind it.
    virtual void DrawPlatformStringAt(const std::string& text, int16_t h, int16_t v) = 0;
    // A length-prefixed Mac Roman text; every text operation ends here.
    virtual void DrawTextAt(ConstStringPtr text, int16_t h, int16_t v);

    // The mapping onto the context.
    CPContextPoint MapPoint(int16_t h, int16_t v) const;
    // Shapes cover columns left .. right - 1 and rows top + 1 .. bottom.
    CPContextRect MapShape(const Rect& r) const;
    // Images fill the rectangle without the one-pixel adjustment.
    CPContextRect MapImage(const Rect& r) const;

    const Rect& GetBounds() const { return fBounds; }
    const Rect& GetClipRect() const { return fClip; }
    bool IsFlipped() const { return fFlipped; }
    RGBColor GetForeColor() const { return fFore; }
    RGBColor GetBackColor() const { return fBack; }
    uint16_t GetFontNumber() const { return fFontNumber; }
    uint8_t GetFontStyle() const { return fStyle; }
    uint16_t GetTextMode() const { return fTextMode; }
    float GetLineWidth() const { return fLineWidth; }
    bool GetAntialias() const { return fAntialias; }

protected:
    // Context primitives, in context coordinates.
    virtual void ContextSetColor(const RGBColor& color) = 0;
    virtual void ContextLine(CPContextPoint from, CPContextPoint to) = 0;
    virtual void ContextRect(const CPContextRect& r, bool fill) = 0;
    virtual void ContextRoundRect(const CPContextRect& r, double radius, bool fill) = 0;
    virtual void ContextOval(const CPContextRect& r, bool fill) = 0;
    virtual void ContextPolygon(const std::vector<CPContextPoint>& points, bool fill) = 0;
    // The oval filled through the wedge from the centre along the arc
    // (radians, traced towards growing angles when increasing).
    virtual void ContextPie(const CPContextRect& oval, CPContextPoint centre, double radius, double from, double to,
                            bool increasing) = 0;
    // A fill at an opacity, the fore colour set again after it.
    virtual void ContextTranslucentRect(const CPContextRect& r, double red, double green, double blue,
                                        double alpha) = 0;
    virtual void ContextSetAntialias(bool on) = 0;
    virtual void ContextSetLineWidth(double width) = 0;
    virtual void ContextSetShadow(bool on, double dx, double dy, double blur) = 0;
    // What the pen draws inverts the context's pixels under it; a context that cannot draws as usual.
    virtual void ContextSetInverting(bool) {}
    // The advance of a platform string in the current font.
    virtual double ContextTextAdvance(const std::string& text) = 0;
    virtual void ContextImage(ConstStringPtr name, const CPContextRect& r, bool flipped) = 0;
    virtual void ContextPDFPage(const CPPDFDocument& document, int page, const CPContextRect& r) = 0;

    // The text position the last drawn string left, in context coordinates.
    CPContextPoint fTextPosition;

private:
    void Polygon(const Point* points, int16_t count, bool fill);

    Rect fBounds;
    Rect fClip;
    bool fFlipped;
    bool fDarkMode;
    int16_t fPenH = 0;
    int16_t fPenV = 0;
    uint16_t fFontNumber = 0;
    uint8_t fStyle = 0;
    uint16_t fFontSize = 12;
    uint16_t fTextMode = 0;
    bool fAntialias = true;
    float fLineWidth = 1;
    bool fInverting = false;
    RGBColor fFore{0, 0, 0};
    RGBColor fBack{65535, 65535, 65535};
};

// A PDF document kept open by its user (the platform reads it).
class CPPDFDocument {
public:
    virtual ~CPPDFDocument() = default;
    virtual int16_t GetPageCount() const = 0;
    // The media box of a 1-based page, in points; false for a page out of range.
    virtual bool GetMediaBox(int16_t page, CPContextRect& box) const = 0;
};
