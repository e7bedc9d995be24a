/*
 * Records which item indexes belong to a group and lets panels pass their own moves and visibility
 * on to those members. The base class calls AfterMove, AfterShow and AfterHide once the group's
 * item has changed, and the panel's overrides then walk the ranges. A panel is built against an
 * existing pop-up group, whose place it takes.
 */
#include "ui/CPDialogGroupItem.h"

#include "core/CPPString.h"
#include "ui/CPDialog.h"

CPDialogGroupItem::CPDialogGroupItem(CPDialog& dialog, int16_t index, bool frameVisible)
    : CPDialogItem(dialog, index), fFrameVisible(frameVisible)
{
    SetVisible(frameVisible);
}

CPDialogGroupItem::CPDialogGroupItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last,
                                     bool frameVisible)
    : CPDialogItem(dialog, index), fFrameVisible(frameVisible)
{
    // During construction this runs the group's own AddRange, not an override. A pop-up group
    // built with first and last therefore keeps that range, although its later AddRange calls
    // record nothing.
    AddRange(first, last);
    SetVisible(frameVisible);
}

void CPDialogGroupItem::Show()
{
    if (fFrameVisible)
        CPDialogItem::Show();
}

void CPDialogGroupItem::AddRange(int16_t first, int16_t last) { fRanges.AddItem(CPDialogGroupItems{first, last}); }

void CPDialogGroupItem::AddRangesOf(const CPDialogGroupItem& group)
{
    for (uint32_t i = 1; i <= group.fRanges.GetCount(); ++i) {
        CPDialogGroupItems range;
        group.fRanges.GetItem(i, range);
        // Goes through the virtual AddRange, so a pop-up group given a panel's ranges drops them.
        AddRange(range.first, range.last);
    }
}

void CPDialogGroupItem::MoveToItem(const CPDialogGroupItem& item)
{
    Rect mine, other;
    GetFrame(mine);
    item.GetFrame(other);
    // From left 10, top 20 to an item at left 200, top 40 the move is (190, 20). The size stays,
    // and MoveBy brings AfterMove with it.
    MoveBy(int16_t(other.left - mine.left), int16_t(other.top - mine.top));
}

CPDialogGroupBoxTitleItem::CPDialogGroupBoxTitleItem(CPDialog& dialog, int16_t index, ConstStringPtr title)
    : CPDialogGroupBoxItem(dialog, index)
{
    // A null title leaves fTitle empty.
    if (title)
        CPCopyPString(title, fTitle);
}

CPDialogGroupBoxTitleItem::CPDialogGroupBoxTitleItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last,
                                                     ConstStringPtr title)
    : CPDialogGroupBoxItem(dialog, index, first, last)
{
    if (title)
        CPCopyPString(title, fTitle);
}

void CPDialogGroupBoxTitleItem::GetTitle(StringPtr out) const { CPCopyPString(fTitle, out); }

CPDialogGroupBoxPopUpItem::CPDialogGroupBoxPopUpItem(CPDialog& dialog, int16_t popUpIndex, int16_t groupIndex,
                                                     int16_t menuId, int32_t value)
    : CPDialogGroupItem(dialog, groupIndex, false),
      fPopUp(std::make_unique<CPDialogPopUpItem>(dialog, popUpIndex, menuId, value))
{
}

CPDialogGroupBoxPopUpItem::CPDialogGroupBoxPopUpItem(CPDialog& dialog, int16_t popUpIndex, int16_t groupIndex,
                                                     int16_t first, int16_t last, int16_t menuId, int32_t value)
    : CPDialogGroupItem(dialog, groupIndex, first, last, false),
      fPopUp(std::make_unique<CPDialogPopUpItem>(dialog, popUpIndex, menuId, value))
{
}

// The pop-up detaches before the group's own item, the reverse of the order they were built in.
CPDialogGroupBoxPopUpItem::~CPDialogGroupBoxPopUpItem() { fPopUp.reset(); }

CPDialogPanelItem::CPDialogPanelItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last,
                                     CPDialogGroupBoxPopUpItem& popUp, bool visible)
    : CPDialogGroupItem(dialog, index, first, last, false)
{
    // The base constructor has already recorded the range, so this move reaches the members
    // through AfterMove. It had hidden just the panel's own item; SetVisible below now runs the
    // panel's overrides and covers the members too.
    MoveToItem(popUp);
    popUp.AddRangesOf(*this);
    SetVisible(visible);
}

void CPDialogPanelItem::AfterMove(int16_t dh, int16_t dv)
{
    Rect now;
    GetFrame(now);
    // The move is already done, so the old frame is worked out backwards. A panel moved by 200
    // from 0..100 now spans 200..300: a member centred at 50 is moved, one centred at 250 is left
    // alone.
    const Rect before{int16_t(now.top - dv), int16_t(now.left - dh), int16_t(now.bottom - dv), int16_t(now.right - dh)};
    auto inside = [](const Rect& r, int16_t h, int16_t v) {
        return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
    };
    for (uint32_t i = 1; i <= fRanges.GetCount(); ++i) {
        CPDialogGroupItems range;
        fRanges.GetItem(i, range);
        for (int16_t member = range.first; member <= range.last; ++member) {
            // A range may include the panel itself, which has moved already.
            if (member == GetIndex())
                continue;
            Rect r;
            fDialog.GetItemRect(member, r);
            const auto h = int16_t((r.left + r.right) / 2), v = int16_t((r.top + r.bottom) / 2);
            // A member the platform carried already lies over the panel's new place.
            if (inside(before, h, v) && !inside(now, h, v))
                fDialog.MoveItem(member, dh, dv);
        }
    }
}

void CPDialogPanelItem::ShowMembers(bool visible)
{
    for (uint32_t i = 1; i <= fRanges.GetCount(); ++i) {
        CPDialogGroupItems range;
        fRanges.GetItem(i, range);
        for (int16_t member = range.first; member <= range.last; ++member)
            if (member != GetIndex())
                fDialog.ShowItem(member, visible);
    }
}
