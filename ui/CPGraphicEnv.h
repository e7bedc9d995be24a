// The drawing environment that views draw through, the printing mix-in of
// panes and the page being printed. The platform supplies the environments.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPGeometry.h"

#include <cstdint>

struct CPFileSpec;
class CPPDFDocument;
class CPPrintDoc;

class CPGraphicEnv {
public:
    virtual ~CPGraphicEnv() = default;

    virtual void MoveTo(int16_t h, int16_t v) = 0;
    // A line in the current colour from the pen position, which moves there.
    virtual void LineTo(int16_t h, int16_t v) = 0;
    // Fill, stroke and text colour.
    virtual void SetForeColor(uint16_t red, uint16_t green, uint16_t blue) = 0;
    virtual void SetBackColor(const RGBColor& color) = 0;
    // Fills with the back colour; the fore colour stays.
    virtual void EraseRect(const Rect& r) = 0;
    virtual void FillRect(const Rect& r) = 0;
    virtual void FrameRect(const Rect& r) = 0;
    // The translucent selection colour over the rectangle, from one point above its top.
    virtual void HiliteRect(const Rect& r) = 0;
    // Font 0 is the system font, style 0 plain.
    virtual void SetFont(int16_t font, int16_t size, int16_t style, int16_t mode) = 0;
    // One line: horizontal 1 left, 2 right, 3 centre; vertical 1 top, 3 centre.
    virtual void DrawTextInBox(int16_t hAlign, int16_t left, int16_t right, int16_t vAlign, int16_t top,
                               int16_t bottom, ConstStringPtr text) = 0;
    // Whether themed parts (headers, corners) are drawn with the platform's look.
    virtual bool UsesThemedLook() const = 0;

    // The pen-and-paint interface every view, printed page and PDF page draws
    // through. The defaults here are built on other operations of the class,
    // or draw nothing; the environments of a context give the real drawing.
    virtual void* GetPlatformContext() const { return nullptr; }
    virtual void SetStandardColors();
    virtual void GetPen(int16_t& h, int16_t& v) const;
    virtual void MovePen(int16_t dh, int16_t dv);
    // Recorded only: no operation clips to it.
    virtual void SetClipRect(const Rect&) {}
    virtual bool IsColor() const { return true; }
    virtual bool IsDarkMode() const { return false; }
    virtual RGBColor GetDefaultBackColor() const;
    virtual RGBColor GetDefaultForeColor() const;
    virtual RGBColor GetWhite() const { return RGBColor{65535, 65535, 65535}; }
    void SetForeColor(const RGBColor& c) { SetForeColor(c.red, c.green, c.blue); }
    // Answers the previous setting.
    virtual bool SetAntialias(bool) { return true; }
    virtual void SetShadow(bool /*on*/, float /*dh*/, float /*dv*/, float /*blur*/) {}
    virtual void SetLineWidth(float) {}
    // Pen 0, 0, default colours, font 0 size 12; antialias, line width and shadow stay.
    virtual void Reset();
    // 10 before exclusive-or feedback, 8 after: feedback is drawn in the fore colour.
    virtual void SetPenMode(int16_t) {}
    virtual void Line(int16_t dh, int16_t dv);
    virtual void PaintRect(const Rect& r) { FillRect(r); }
    virtual void PaintRoundRect(const Rect&, int16_t /*radius*/) {}
    virtual void PaintOval(const Rect&) {}
    virtual void FrameRoundRect(const Rect&, int16_t /*radius*/) {}
    virtual void FrameOval(const Rect&) {}
    virtual void InvertRect(const Rect& r) { HiliteRect(r); }
    // Angles in degrees, 0 at 12 o'clock, clockwise.
    virtual void PaintArc(const Rect&, int16_t /*startAngle*/, int16_t /*arcAngle*/) {}
    virtual void FrameArc(const Rect&, int16_t, int16_t) {}
    virtual void FramePoly(const Point* /*points*/, int16_t /*count*/) {}
    virtual void PaintPoly(const Point* /*points*/, int16_t /*count*/) {}
    virtual void ResetFont() { SetFont(0, 12, 0, 0); }
    virtual void SetFontId(uint16_t) {}
    virtual void SetFontSize(uint16_t) {}
    virtual void SetFontStyle(uint8_t) {}
    virtual void SetTextMode(uint16_t) {}
    virtual uint16_t GetFontSize() const { return 12; }
    virtual void DrawChar(unsigned char c);
    // Advance width, truncated; 0 for the empty text.
    virtual int16_t TextWidth(ConstStringPtr) { return 0; }
    // The three cut the text in place (256 bytes) and answer it; the mode has no effect.
    virtual StringPtr TruncateText(StringPtr text, int16_t maxWidth, bool mode, bool ellipsis);
    virtual StringPtr TruncateTextWithMark(StringPtr text, int16_t maxWidth, bool mode, bool mark);
    virtual StringPtr TruncateTextFront(StringPtr text, int16_t maxWidth);
    virtual void DrawString(ConstStringPtr text);
    // Leaves the pen at the end of the text; the empty text leaves it where it was.
    virtual void DrawStringAt(int16_t, int16_t, ConstStringPtr) {}
    virtual void DrawStringCentered(int16_t left, int16_t right, int16_t v, ConstStringPtr text);
    virtual void DrawStringRight(int16_t right, int16_t v, ConstStringPtr text);
    virtual void DrawStringInRect(uint8_t hAlign, int16_t left, int16_t right, uint8_t vAlign, int16_t top,
                                  int16_t bottom, ConstStringPtr text);
    virtual int16_t GetFontAscent() const;
    virtual int16_t GetFontDescent() const;
    virtual int16_t GetFontLeading() const;
    virtual void DrawIcon(ConstStringPtr imageName, int16_t h, int16_t v, int16_t size);
    virtual void DrawBevelBox(const Rect& r, bool inColor, bool pressed);
    virtual void DrawEtchedFrame(const Rect& r, bool inColor);
    virtual void DrawWindowHeader(const Rect& r, bool inColor, bool active);
    virtual void DrawPlacard(const Rect& r, bool inColor, bool active);
    virtual void DrawFrame(const Rect& r, bool inColor);
    virtual void DrawListRowBackground(const Rect& r, bool ignored, bool selected, bool active, bool odd);
    // kind 0 the corner cell, 1 a column header, 2 a row header.
    virtual void DrawTableHeaderCell(const Rect& r, uint8_t kind, bool ignored1, bool ignored2, bool highlighted,
                                     bool flat);
    virtual void DrawDownTriangle(int16_t h, int16_t v, int16_t width);
    // A list's column title cell: the platform's header section on screen
    // (sorted marks the sort column), a light frame when printing.
    virtual void DrawHeaderBackground(const Rect& r, bool themed, bool active, bool sorted, bool ascending,
                                      bool printing);
    // An unknown name draws nothing.
    virtual void DrawImageNamed(ConstStringPtr, const Rect&) {}
    // Page 1 scaled into the rectangle; an unreadable file draws nothing.
    virtual void DrawPDFFile(const CPFileSpec&, const Rect&) {}
    // Page 1-based; a missing document or a page out of range draws nothing.
    virtual void DrawPDFPage(const CPPDFDocument*, const Rect&, int16_t /*page*/) {}

    // The chart palette entry (index mod 13) as the fore colour.
    void SetChartColor(int16_t index, RGBColor& out);
};

// Colours of the widget operations.
constexpr uint16_t kCPLightGrey = 0xCCCC;
constexpr uint16_t kCPMidGrey = 0x87AE;
constexpr uint16_t kCPPressedGrey = 0x9C40;
constexpr uint16_t kCPHeaderGrey = 0xDDDD;
constexpr uint16_t kCPHeaderLineGrey = 0x9999;
constexpr RGBColor kCPSelectionBlue{0x3800, 0x7500, 0xD700};
constexpr RGBColor kCPAlternateRowBlue{0xED00, 0xF300, 0xFE00};

// Palette entry (index mod 13; a negative index counts from entry 0 backwards).
void CPGetChartColor(int16_t index, RGBColor& out);
StringPtr CPTruncateTextToWidth(CPGraphicEnv& env, StringPtr text, int16_t maxWidth, bool mode, bool ellipsis);
// A figure: digits with their sign, separators, decimal comma and unit (Mac Roman), at least one digit; a date
// written in figures ("02/01/27") is one too.
bool CPIsFigure(ConstStringPtr text);
// A figure wider than maxWidth becomes "###" (as many marks as fit), as spreadsheets show it: cut, it would
// read as another number. Answers whether it was marked; any other text is left alone.
bool CPMarkFigureCut(CPGraphicEnv& env, StringPtr text, int16_t maxWidth);
// The same for a text known to be an amount whatever its currency's symbol ("12,00 CHF (11,50 EUR)").
bool CPMarkAmountCut(CPGraphicEnv& env, StringPtr text, int16_t maxWidth);
// A stretchable frame of nine images: name_tl, name_t, ... name_c (a the corner height, b its width).
void CPDrawNinePartImage(CPGraphicEnv& env, ConstStringPtr imageName, const Rect& r, int16_t a, int16_t b);
// Feedback of column resizing and dragging; a null rectangle is skipped.
void CPDrawXorVerticalLine(CPGraphicEnv& env, int16_t h, int16_t v, int16_t length);
void CPDrawXorFrames(CPGraphicEnv& env, const Rect* r1, const Rect* r2);
void CPDrawXorVerticalLines(CPGraphicEnv& env, int16_t h1, int16_t h2, int16_t top, int16_t bottom);

// The page being printed, with its own drawing environment (set while the page is begun).
struct CPPrintPage {
    CPPrintPage(CPGraphicEnv* pageEnv = nullptr) : env(pageEnv) {}

    CPGraphicEnv* env = nullptr;
    CPPrintDoc* doc = nullptr;
    Rect pageRect;
    int16_t number = 1;
    // 1-based place of the page in the grid of pages.
    int16_t hIndex = 1;
    int16_t vIndex = 1;

    int16_t GetWidth() const { return int16_t(pageRect.right - pageRect.left); }
    int16_t GetHeight() const { return int16_t(pageRect.bottom - pageRect.top); }
    bool IsColor() const { return env && env->IsColor(); }
};

// Printing mix-in of every pane; its own hooks are empty.
class CPPrintable {
public:
    virtual ~CPPrintable() = default;
    virtual void BeginPrint() {}
    virtual void EndPrint() {}

    // The grid of pages a page rectangle needs; acrossFirst numbers rows first.
    virtual void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst);
    virtual void BeginPrint(CPPrintDoc*, CPPrintPage*, CPGraphicEnv*, const Rect&) {}
    virtual void EndPrint(CPPrintDoc*) {}
    // BeginPrint, DrawPage, EndPrint.
    virtual void Print(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect);
    virtual void DrawPage(CPPrintDoc*, CPPrintPage*, CPGraphicEnv*, const Rect&) {}
};

// The portable selection colour of HiliteRect.
constexpr double kCPHiliteRed = 0.22;
constexpr double kCPHiliteGreen = 0.46;
constexpr double kCPHiliteBlue = 0.84;
constexpr double kCPHiliteOpacity = 0.40;
