/*
 * Ties a program object to one item index and forwards geometry and visibility to the platform
 * item found there. The constructor looks that item up once; where none exists, rectangles read as
 * empty and writes do nothing. The After hooks run last, so overrides see the finished change.
 */
#include "ui/CPDialogItem.h"

#include "core/CPUnicode.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogPeer.h"
#include "ui/CPPlatformValues.h"


std::string CPDialogTextToPlatform(ConstStringPtr text) { return text ? CPPStringToUTF8String(text) : std::string(); }

StringPtr CPDialogTextFromPlatform(const std::string& utf8, StringPtr out) { return CPPlatformToPString(utf8, out); }

CPDialogItem::CPDialogItem(CPDialog& dialog, int16_t index) : fDialog(dialog), fIndex(index)
{
    // Comes first because the dialog checks the index here, and returns the object to be restored
    // by the destructor.
    fPrevious = dialog.SetItem(this, index);
    fController = dialog.GetController();
    fPlatformItem = fController ? fController->GetItemAtIndex(index) : nullptr;
}

CPDialogItem::~CPDialogItem()
{
    try {
        fDialog.SetItem(fPrevious, fIndex);
    } catch (...) {
        // The index was accepted when the item came; nothing else can fail.
    }
}

void CPDialogItem::GetRect(Rect& out) const { out = fPlatformItem ? fPlatformItem->GetRect() : Rect{}; }

void CPDialogItem::SetRect(const Rect& rect)
{
    if (fPlatformItem)
        fPlatformItem->SetRect(rect);
}

void CPDialogItem::MoveBy(int16_t dh, int16_t dv)
{
    if (fPlatformItem) {
        Rect r = fPlatformItem->GetRect();
        r.left = int16_t(r.left + dh);
        r.right = int16_t(r.right + dh);
        r.top = int16_t(r.top + dv);
        r.bottom = int16_t(r.bottom + dv);
        // Written straight to the platform item, so an override of SetRect does not see a move.
        fPlatformItem->SetRect(r);
    }
    AfterMove(dh, dv);
}

void CPDialogItem::SetSize(int16_t width, int16_t height)
{
    Rect r;
    GetRect(r);
    r.right = int16_t(r.left + width);
    r.bottom = int16_t(r.top + height);
    // SetSize and GrowBy go through the virtual SetRect, so overrides do take part. The top left
    // corner stays fixed.
    SetRect(r);
}

void CPDialogItem::GrowBy(int16_t dw, int16_t dh)
{
    Rect r;
    GetRect(r);
    r.right = int16_t(r.right + dw);
    r.bottom = int16_t(r.bottom + dh);
    SetRect(r);
}

void CPDialogItem::Hide()
{
    if (fPlatformItem)
        fPlatformItem->Hide();
    AfterHide();
}

void CPDialogItem::Show()
{
    if (fPlatformItem)
        fPlatformItem->Show();
    AfterShow();
}

void CPDialogItem::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

void CPDialogItem::Refresh()
{
    if (fPlatformItem)
        fPlatformItem->Refresh();
}
