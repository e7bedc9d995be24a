// Views that show one named image of the application stretched over their
// bounds: any image by name, and the bar at the bottom of the main window.
#pragma once

#include "ui/CPView.h"

class CPImageView : public CPView {
public:
    // The name is copied.
    CPImageView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                int16_t height, uint64_t autoresize, ConstStringPtr imageName);
    ~CPImageView() override { RemoveFromContainer(); }

    void Draw(CPGraphicEnv& env, const Rect& area) override;
    // A picture is no stop of the keys.
    bool AcceptsFirstResponder() const override { return false; }
    ConstStringPtr GetImageName() const { return fImageName; }

private:
    Str255 fImageName = {0};
};

class CPWindowBottomView : public CPView {
public:
    using CPView::CPView;
    ~CPWindowBottomView() override { RemoveFromContainer(); }

    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    void Draw(CPGraphicEnv& env, const Rect& area) override;
};

// The image over the whole view, from (0, 0) to width x height.
void CPDrawImageOverView(CPGraphicEnv& env, const CPView& view, ConstStringPtr imageName);
