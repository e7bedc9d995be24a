// Drawing into a view outside its draw callback (tables, charts and headers
// redrawing one part at once): the builder locks drawing on the pane's view
// for its lifetime and gives an environment on it. When the view cannot draw
// the environment still exists and its drawing goes nowhere. Beside it, the
// small screen helpers of the platform.
#pragma once

#include "ui/CPGraphicEnv.h"

#include <memory>

class CPPane;

// The platform's side of one drawing burst: its destructor ends the burst,
// showing what was drawn when the focus was locked.
class CPGraphicContextPeer {
public:
    virtual ~CPGraphicContextPeer() = default;
    virtual CPGraphicEnv& GetEnv() = 0;
    virtual bool IsFocusLocked() const = 0;
};

class CPGraphicContextBuilder {
public:
    explicit CPGraphicContextBuilder(CPPane& pane);
    virtual ~CPGraphicContextBuilder();
    CPGraphicContextBuilder(const CPGraphicContextBuilder&) = delete;
    CPGraphicContextBuilder& operator=(const CPGraphicContextBuilder&) = delete;

    CPGraphicEnv& GetEnv() { return *fEnv; }
    bool IsFocusLocked() const { return fContext && fContext->IsFocusLocked(); }
    CPPane& GetPane() const { return fPane; }

private:
    CPPane& fPane;
    std::unique_ptr<CPGraphicContextPeer> fContext;
    std::unique_ptr<CPGraphicEnv> fNowhere;
    CPGraphicEnv* fEnv;
};

// The main screen's frame (top = its origin's y); all zero without a screen.
void CPGetMainScreenBounds(Rect& out);
// The mouse in screen coordinates; 0, 0 without a platform.
void CPGetGlobalMouseLocation(Point& out);
uint16_t CPGetFontIdByName(ConstStringPtr name);
// The empty text for a number without a font.
void CPGetFontName(uint16_t fontNumber, StringPtr name);
// The size as decimal text, and back (0 for a text that is not a number).
void CPFontSizeToText(uint16_t size, StringPtr text);
uint16_t CPFontSizeFromText(ConstStringPtr text);
