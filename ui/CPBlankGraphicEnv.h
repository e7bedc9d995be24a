// An environment that draws nothing, for reading or measuring what a view
// draws without a screen.
#pragma once

#include "ui/CPGraphicEnv.h"

class CPBlankGraphicEnv : public CPGraphicEnv {
public:
    void MoveTo(int16_t, int16_t) override {}
    void LineTo(int16_t, int16_t) override {}
    void SetForeColor(uint16_t, uint16_t, uint16_t) override {}
    void SetBackColor(const RGBColor&) override {}
    void EraseRect(const Rect&) override {}
    void FillRect(const Rect&) override {}
    void FrameRect(const Rect&) override {}
    void HiliteRect(const Rect&) override {}
    void SetFont(int16_t, int16_t, int16_t, int16_t) override {}
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, ConstStringPtr) override {}
    bool UsesThemedLook() const override { return false; }
};
