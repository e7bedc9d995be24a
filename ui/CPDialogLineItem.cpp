/*
 * Narrows its item to a thin band at construction and draws a line along the longer side.
 */
#include "ui/CPDialogLineItem.h"

#include "ui/CPGraphicEnv.h"

CPDialogLineItem::CPDialogLineItem(CPDialog& dialog, int16_t index, bool gray)
    : CPDialogCustomItem(dialog, index), fGray(gray)
{
    Rect r;
    GetRect(r);
    // A 200 by 20 item becomes 200 by 3; equal sides count as vertical.
    if (r.right - r.left > r.bottom - r.top)
        r.bottom = int16_t(r.top + 3);
    else
        r.right = int16_t(r.left + 3);
    SetRect(r);
}

void CPDialogLineItem::Draw(CPGraphicEnv& env, const Rect&)
{
    Rect r;
    GetLocalRect(r);
    env.SetLineWidth(0.5f);
    if (fGray)
        env.SetForeColor(34734, 34734, 34734);
    else
        env.SetForeColor(0, 0, 0);
    env.MoveTo(0, 0);
    if (r.right > r.bottom)
        env.LineTo(r.right, 0);
    else
        env.LineTo(0, r.bottom);
}
