/*
 * Turns position and size codes into frames for items laid out one after another, using the
 * previous item's frame and a running line position as references. Place resolves left, top, width
 * and height in turn, and the placed item must then be recorded through SetPreviousItem, or the
 * next one is measured from a stale neighbour. The fitting methods size a container to its items
 * and hand the new frame to the parent arranger, so an outer layout continues from it.
 */
#include "ui/CPFormViewItemsArranger.h"

#include "ui/CPFormViewItem.h"
#include "ui/CPWindow.h"

#include <algorithm>

namespace {

// Only -17 to -10 are codes; -9 or -18 passes through as a plain coordinate.
bool IsCode(int16_t value) { return value <= -10 && value >= -17; }

int16_t I16(int value) { return int16_t(value); }

// The width available to items: the container's frame rectangle stands for its bounds.
int16_t AvailableWidth(CPPane& pane)
{
    // Whatever bounds has over the frame rectangle is taken off: a pane 300 wide with bounds 300
    // and frame rectangle 290 leaves 290.
    Rect bounds;
    pane.GetBounds(bounds);
    Rect frameRect;
    pane.GetFrameRect(frameRect);
    return I16(pane.GetWidth() - bounds.Width() + frameRect.Width());
}

} // namespace

CPFormViewItemsArranger::CPFormViewItemsArranger(CPFormViewItemsArranger* parent) : fParent(parent), fItems(5) {}

// The derived part is already gone here, so this runs the class's own RemoveAllItems, which must
// not come to need the pure virtual GetContainerPane.
CPFormViewItemsArranger::~CPFormViewItemsArranger() { RemoveAllItems(true); }

int16_t CPFormViewItemsArranger::GetHorizontalGap(uint8_t previous, uint8_t kind)
{
    if (previous == kFormItemButton && kind == kFormItemButton)
        return 5;
    if ((previous == kFormItemStaticText && kind == kFormItemTextField) ||
        (previous == kFormItemTextField && kind == kFormItemStaticText))
        return 10;
    return 15;
}

int16_t CPFormViewItemsArranger::GetVerticalGap(uint8_t previous, uint8_t kind)
{
    if (kind == kFormItemSubForm)
        return 0;
    if (previous == kFormItemBox && kind == kFormItemBox)
        return 5;
    return 15;
}

int16_t CPFormViewItemsArranger::GetDefaultHeight(uint8_t kind)
{
    static constexpr int16_t kHeights[] = {24, 20, 20, 26, 26, 17, 22};
    // Kinds start at 1 and the table at 0, so a text field (7) reads the last entry, 22.
    return kind >= 1 && kind <= 7 ? kHeights[kind - 1] : 22;
}

int16_t CPFormViewItemsArranger::GetDefaultWidth(uint8_t kind) { return kind == kFormItemButton ? 100 : 80; }

int16_t CPFormViewItemsArranger::AlignToLine(uint8_t kind, int16_t y)
{
    switch (kind) {
    case kFormItemButton:
    case kFormItemPopUp:
    case kFormItemPullDown:
        return I16(y - 4);
    case kFormItemRadioButton:
    case kFormItemCheckBox:
        return I16(y - 1);
    case kFormItemTextField:
        return I16(y - 3);
    default:
        return y;
    }
}

void CPFormViewItemsArranger::AddItem(CPFormViewItem* item) { fItems.AddObject(item); }

void CPFormViewItemsArranger::RemoveItem(CPFormViewItem* item)
{
    // The pane pointer must not outlive the item; fPreviousFrame keeps its last rectangle, so the
    // next item can still be placed from it.
    if (item && item->GetPane() == fPreviousPane)
        fPreviousPane = nullptr;
    fItems.RemoveObject(item);
}

void CPFormViewItemsArranger::RemoveAllItems(bool deleteItems)
{
    fPreviousPane = nullptr;
    // Counting down keeps the remaining indexes valid. The entry leaves the list before the delete
    // because an item's destructor also leaves its parent.
    for (uint32_t i = fItems.GetCount(); i >= 1; --i) {
        CPFormViewItem* item = fItems.GetObject(i);
        fItems.RemoveObjectAt(i);
        if (!item)
            continue;
        if (CPPane* pane = item->GetPane())
            pane->RemoveFromContainer();
        if (deleteItems)
            delete item;
    }
}

int16_t CPFormViewItemsArranger::WidthForLeft(uint8_t kind, int16_t widthCode)
{
    if (!IsCode(widthCode))
        return widthCode;
    // A width code can't be resolved fully here: ResolveWidth itself calls ResolveLeft, and the
    // two would recurse.
    return GetDefaultWidth(kind);
}

int16_t CPFormViewItemsArranger::ResolveLeft(uint8_t kind, int16_t code, int16_t widthCode)
{
    if (!IsCode(code))
        return code;
    CPPane* pane = GetContainerPane();
    const int16_t W = pane ? pane->GetWidth() : 0;
    const int16_t M = GetHorizontalMargin();
    int16_t w = WidthForLeft(kind, widthCode);
    if (widthCode == kFormSizeToMargin) {
        if (code == kFormPosSameRight || code == kFormPosBefore)
            w = M;
        else if (code == kFormPosCentred)
            w = I16(W - 2 * M);
    }
    const Rect& P = fPreviousFrame;
    switch (code) {
    case kFormPosSame:
        return P.left;
    case kFormPosAfter:
        return I16(P.right + GetHorizontalGap(fPreviousKind, kind));
    case kFormPosNextColumn:
        return I16(P.right + GetColumnGap(fPreviousKind, kind));
    case kFormPosRightMargin:
        return I16(W - M);
    case kFormPosSameRight:
        return I16(P.right - w);
    case kFormPosBefore:
        return I16(P.left - w - GetHorizontalGap(fPreviousKind, kind));
    case kFormPosCentred: {
        const int16_t room = I16(W - w - 2 * M);
        return room < -1 ? int16_t(0) : I16(room / 2);
    }
    default:
        return M;
    }
}

int16_t CPFormViewItemsArranger::ResolveTop(uint8_t kind, int16_t code, int16_t /*heightCode*/)
{
    if (!IsCode(code))
        return code;
    switch (code) {
    case kFormTopSame:
        return fPreviousFrame.top;
    case kFormTopBelow:
        // The new top also becomes the line, so a static text placed below at 100 lets a text
        // field on the same line land at 97.
        fLineY = I16(fPreviousFrame.bottom + GetVerticalGap(fPreviousKind, kind));
        return fLineY;
    case kFormTopNextLine:
        // The line is stored before alignment, so the per-kind offsets never add up: from 20 it
        // moves to 52, and a button goes to 48.
        fLineY = I16(fLineY + GetLineHeight());
        return AlignToLine(kind, fLineY);
    case kFormTopSameLine:
        return AlignToLine(kind, fLineY);
    default:
        fLineY = I16(GetVerticalMargin() + GetFirstLineOffset());
        return AlignToLine(kind, fLineY);
    }
}

int16_t CPFormViewItemsArranger::ResolveWidth(uint8_t kind, int16_t code, int16_t leftCode)
{
    if (!IsCode(code))
        return code;
    CPPane* pane = GetContainerPane();
    // Passing the same width code as Place did yields the same left edge again. With 300
    // available, margin 15 and left 105, the width is 180. Without a container pane the default
    // width applies.
    if (code == kFormSizeToMargin && pane)
        return I16(AvailableWidth(*pane) - GetHorizontalMargin() - ResolveLeft(kind, leftCode, kFormSizeToMargin));
    if (code == kFormSizeToItems) {
        Rect bounds;
        GetItemsBounds(bounds);
        return I16(bounds.right - ResolveLeft(kind, leftCode, kFormSizeToItems));
    }
    return GetDefaultWidth(kind);
}

int16_t CPFormViewItemsArranger::ResolveHeight(uint8_t kind, int16_t code, int16_t /*topCode*/)
{
    if (!IsCode(code))
        return code;
    // The value -11 means double only for heights; as a width it means up to the margin.
    if (code == kFormSizeDouble)
        return I16(2 * GetDefaultHeight(kind));
    return GetDefaultHeight(kind);
}

CPFormViewPlacement CPFormViewItemsArranger::Place(uint8_t kind, int16_t left, int16_t top, int16_t width,
                                                   int16_t height)
{
    // Must come first, since the resolvers read fPreviousFrame. With no previous pane, the
    // rectangle given to SetPreviousItem stands.
    if (fPreviousPane)
        fPreviousPane->GetFrame(fPreviousFrame);
    CPFormViewPlacement p;
    p.pane = GetContainerPane();
    p.left = ResolveLeft(kind, left, width);
    p.top = ResolveTop(kind, top, height);
    p.width = ResolveWidth(kind, width, left);
    p.height = ResolveHeight(kind, height, top);
    return p;
}

void CPFormViewItemsArranger::GetItemsBounds(Rect& out)
{
    out = Rect{};
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPFormViewItem* item = fItems.GetObject(i);
        CPPane* pane = item ? item->GetPane() : nullptr;
        if (!pane || !pane->IsVisible())
            continue;
        Rect frame;
        pane->GetFrame(frame);
        // The first frame is taken whole; a union with the zero rectangle would pin left and top
        // at 0 or less.
        if (i == 1) {
            out = frame;
            continue;
        }
        out.top = std::min(out.top, frame.top);
        out.left = std::min(out.left, frame.left);
        out.bottom = std::max(out.bottom, frame.bottom);
        out.right = std::max(out.right, frame.right);
    }
}

void CPFormViewItemsArranger::FitContainer(bool width, bool height, bool withMargin)
{
    CPPane* pane = GetContainerPane();
    if (!pane)
        return;
    Rect B;
    GetItemsBounds(B);
    Rect F;
    pane->GetFrame(F);
    Rect bounds;
    pane->GetBounds(bounds);
    Rect frameRect;
    pane->GetFrameRect(frameRect);
    // The reverse of AvailableWidth. Item frames count from the container's origin, so the left
    // margin is already in B.right: frame left 10, items to 200, margin 15 and no difference give
    // a right edge of 225.
    if (width)
        F.right = I16(F.left + B.right + (withMargin ? GetHorizontalMargin() : 0) + bounds.Width() -
                      frameRect.Width());
    if (height)
        F.bottom = I16(F.top + B.bottom + (withMargin ? GetVerticalMargin() : 0) + bounds.Height() -
                       frameRect.Height());
    pane->SetFrame(F, true);
    // Passing a rectangle clears the parent's previous pane, so its next item is measured from
    // this frame.
    if (fParent) {
        fParent->SetPreviousItem(kFormItemNone, F);
        fParent->SetLineY(F.bottom);
    }
}

void CPFormViewItemsArranger::SizeWidthToItems(bool withMargin) { FitContainer(true, false, withMargin); }

void CPFormViewItemsArranger::SizeHeightToItems(bool withMargin) { FitContainer(false, true, withMargin); }

void CPFormViewItemsArranger::SizeToItems(bool withMargin) { FitContainer(true, true, withMargin); }

void CPFormViewItemsArranger::FitWindowToContainer(CPWindow* window)
{
    CPPane* pane = GetContainerPane();
    if (!window || !pane)
        return;
    Rect F;
    pane->GetFrame(F);
    Rect R;
    window->GetGlobalFrame(R);
    R.bottom = I16(R.top + F.Height() + 20);
    R.right = I16(R.left + F.Width());
    window->SetGlobalFrame(R);
}

// Climbs the parents until one overrides it; the root gives 0.
int16_t CPFormViewItemsArranger::GetBoxLevel() { return fParent ? fParent->GetBoxLevel() : 0; }

void CPFormViewItemsArranger::SetItemsEnabled(bool enabled)
{
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        CPFormViewItem* item = fItems.GetObject(i);
        if (!item)
            continue;
        if (CPControl* control = item->GetControl())
            control->SetEnabled(enabled);
        // Runs even for an item without a control, so nested controls are still reached.
        item->SetItemsEnabled(enabled);
    }
}

void CPFormViewItemsArranger::SetPreviousItem(uint8_t kind, const CPPane* pane)
{
    Rect frame;
    if (pane)
        pane->GetFrame(frame);
    SetPreviousItem(kind, frame);
    // Must follow the call above, which resets the pane to null.
    fPreviousPane = pane;
}

void CPFormViewItemsArranger::SetPreviousItem(uint8_t kind, const Rect& frame)
{
    fPreviousKind = kind;
    fPreviousFrame = frame;
    fPreviousPane = nullptr;
}

// The product is cut toward zero: 32 times 0.3 adds 9.
void CPFormViewItemsArranger::AdvanceLines(float factor) { fLineY = I16(fLineY + int(float(GetLineHeight()) * factor)); }
