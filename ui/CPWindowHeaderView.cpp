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

bool CPPlacardView::HandleKey(const CPKeyEvent& event)
{
    const bool opens = event.charCode == ' ' || event.charCode == 13 || event.charCode == 3;
    if (!OpensMenu() || !opens || event.modifiers != 0)
        return CPView::HandleKey(event);
    OpenMenu();
    return true;
}
