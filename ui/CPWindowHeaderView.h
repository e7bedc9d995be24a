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
    // A band of texts (a display's figures of the day), read where it stands: no stop of Tab.
    bool AcceptsFirstResponder() const override { return false; }
};

// A placard reads as a label and is no stop of Tab; one that draws a pop-up (a title with its arrow, over a
// menu) is one, and Space or Return opens its menu as a click on the title does.
class CPPlacardView : public CPView {
public:
    using CPView::CPView;
    ~CPPlacardView() override { RemoveFromContainer(); }

    void Activate() override { Invalidate(); }
    void Deactivate() override { Invalidate(); }
    void Draw(CPGraphicEnv& env, const Rect& area) override;
    bool AcceptsFirstResponder() const override { return OpensMenu(); }
};
