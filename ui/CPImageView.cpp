/*
 * Draws one named image stretched over a view, asking the view for its size at each draw, so a
 * resize needs no stored geometry.
 */
#include "ui/CPImageView.h"

#include "core/CPPString.h"

CPImageView::CPImageView(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr imageName)
    : CPView(window, parent, id, left, top, width, height, autoresize)
{
    // A null name leaves fImageName empty, as its initializer set it.
    if (imageName)
        CPCopyPString(imageName, fImageName);
}

void CPDrawImageOverView(CPGraphicEnv& env, const CPView& view, ConstStringPtr imageName)
{
    int16_t width = 0, height = 0;
    view.GetSize(width, height);
    // Rect takes top, left, bottom, right, so the height precedes the width.
    env.DrawImageNamed(imageName, Rect{0, 0, height, width});
}

void CPImageView::Draw(CPGraphicEnv& env, const Rect&) { CPDrawImageOverView(env, *this, fImageName); }

void CPWindowBottomView::Draw(CPGraphicEnv& env, const Rect&)
{
    Str255 name;
    CPSetPString(name, "window_bottom.tiff");
    CPDrawImageOverView(env, *this, name);
}
