// The drawing environment that views draw through, the printing mix-in of
// panes and the page being printed. The platform supplies the environments.
#pragma once

#include "core/CPTypes.h"
#include "ui/CPGeometry.h"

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
};

// The page being printed, with its own drawing environment.
struct CPPrintPage {
    CPGraphicEnv* env = nullptr;
};

// Printing mix-in of every pane; its own hooks are empty.
class CPPrintable {
public:
    virtual ~CPPrintable() = default;
    virtual void BeginPrint() {}
    virtual void EndPrint() {}
};

// The portable selection colour of HiliteRect.
constexpr double kCPHiliteRed = 0.22;
constexpr double kCPHiliteGreen = 0.46;
constexpr double kCPHiliteBlue = 0.84;
constexpr double kCPHiliteOpacity = 0.40;
