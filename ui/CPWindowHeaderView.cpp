#include "ui/CPWindowHeaderView.h"

void CPWindowHeaderView::Draw(CPGraphicEnv& env, const Rect&)
{
    Rect bounds;
    GetBounds(bounds);
    env.DrawWindowHeader(bounds, QueryEnv(env), IsActive());
}

void CPPlacardView::Draw(CPGraphicEnv& env, const Rect&)
{
    // Printed, the placard is drawn as for an inactive window.
    Rect bounds;
    GetBounds(bounds);
    env.DrawPlacard(bounds, QueryEnv(env), IsActive() && !IsPrinting());
}
