// Groups of dialog items standing on one item, usually a box: the group
// records ranges of member indexes; moving, showing and hiding act on the
// group's own item, which carries the members placed inside it on the
// platform. A group box pop-up chooses which panel shows at its place;
// panels are the alternative groups the owner shows one at a time.
#pragma once

#include "core/CPArray_T.h"
#include "ui/CPDialogPopUpItem.h"

#include <memory>

struct CPDialogGroupItems {
    int16_t first = 0;
    int16_t last = 0;
};

class CPDialogGroupItem : public CPDialogItem {
public:
    CPDialogGroupItem(CPDialog& dialog, int16_t index, bool frameVisible);
    CPDialogGroupItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last, bool frameVisible);

    // Shows the group's own item only when its frame is visible.
    void Show() override;

    virtual void AddRange(int16_t first, int16_t last);
    virtual void AddRangesOf(const CPDialogGroupItem& group);
    virtual void GetFrame(Rect& out) const { GetRect(out); }
    // Puts the group's top left on the other item's.
    virtual void MoveToItem(const CPDialogGroupItem& item);

    const CPArray_T<CPDialogGroupItems>& GetRanges() const { return fRanges; }
    bool IsFrameVisible() const { return fFrameVisible; }

protected:
    bool fFrameVisible;
    CPArray_T<CPDialogGroupItems> fRanges{5};
};

class CPDialogGroupBoxItem : public CPDialogGroupItem {
public:
    CPDialogGroupBoxItem(CPDialog& dialog, int16_t index) : CPDialogGroupItem(dialog, index, true) {}
    CPDialogGroupBoxItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last)
        : CPDialogGroupItem(dialog, index, first, last, true)
    {
    }
};

class CPDialogGroupBoxTitleItem : public CPDialogGroupBoxItem {
public:
    CPDialogGroupBoxTitleItem(CPDialog& dialog, int16_t index, ConstStringPtr title);
    CPDialogGroupBoxTitleItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last, ConstStringPtr title);

    void GetTitle(StringPtr out) const;

private:
    Str255 fTitle = {0};
};

// The group's own item stays hidden; its title pop-up chooses the panel.
class CPDialogGroupBoxPopUpItem : public CPDialogGroupItem {
public:
    CPDialogGroupBoxPopUpItem(CPDialog& dialog, int16_t popUpIndex, int16_t groupIndex, int16_t menuId,
                              int32_t value);
    CPDialogGroupBoxPopUpItem(CPDialog& dialog, int16_t popUpIndex, int16_t groupIndex, int16_t first,
                              int16_t last, int16_t menuId, int32_t value);
    ~CPDialogGroupBoxPopUpItem() override;

    // Records nothing: the panels keep their own ranges.
    void AddRange(int16_t, int16_t) override {}
    void SetValue(int32_t) {}
    int32_t GetValue() const { return fPopUp->GetValue(); }
    CPDialogPopUpItem& GetPopUp() const { return *fPopUp; }

private:
    std::unique_ptr<CPDialogPopUpItem> fPopUp;
};

// Its item takes the place of the pop-up group's item. Shown, it shows its
// own item, and with it the members inside.
class CPDialogPanelItem : public CPDialogGroupItem {
public:
    CPDialogPanelItem(CPDialog& dialog, int16_t index, int16_t first, int16_t last, CPDialogGroupBoxPopUpItem& popUp,
                      bool visible);
    void Show() override { CPDialogItem::Show(); }

protected:
    // Members the platform does not carry inside the panel's item (a flat
    // definition: their frames lie over it) move and show with it.
    void AfterMove(int16_t dh, int16_t dv) override;
    void AfterHide() override { ShowMembers(false); }
    void AfterShow() override { ShowMembers(true); }

private:
    void ShowMembers(bool visible);
};
