// A short message of up to three lines (split at carriage returns), white on
// grey, whose font shrinks with the view below its reference width.
#pragma once

#include "ui/CPView.h"

class CPMessageView : public CPView {
public:
    CPMessageView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                  int16_t height, uint64_t autoresize, int16_t fontSize, int16_t referenceWidth,
                  ConstStringPtr message);
    ~CPMessageView() override { RemoveFromContainer(); }

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // A text, read where it stands: no stop of Tab.
    bool AcceptsFirstResponder() const override { return false; }
    void SetMessage(ConstStringPtr message);
    // Scaled below the reference width, never under 14.
    int16_t FontSizeForWidth(int width) const;

private:
    int16_t fFontSize;
    int16_t fReferenceWidth;
    Str255 fMessage = {0};
};
