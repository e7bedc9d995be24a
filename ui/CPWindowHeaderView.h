// The themed bands around a window's content: the header band at the top of
// a window or display, and the placard strip under lists and status bars.
// Both redraw when their window changes state.
#pragma once

#include "ui/CPView.h"

class CPWindowHeaderView : public CPView {
public:
    using CPView::CPView;
    ~CPWindowHeaderView() override { RemoveFromContainer(); }

    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    void Draw(CPGraphicEnv& env, const Rect& area) override;
};

class CPPlacardView : public CPView {
public:
    using CPView::CPView;
    ~CPPlacardView() override { RemoveFromContainer(); }

    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    void Draw(CPGraphicEnv& env, const Rect& area) override;
};
