// The layout of code-built forms. An arranger holds items in creation order
// and places each new one relative to its container and to the item placed
// just before it, by small negative position and size codes:
//   left  -10 margin, -11 previous left, -12 after the previous item,
//         -13 next column, -14 right margin, -15 previous right edge,
//         -16 before the previous item, -17 centred;
//   top   -10/-13 first line, -11 previous top, -12 below the previous item,
//         -14 next line, -15 same line;
//   width -10 default, -11 to the right margin, -12 to the items' right edge;
//   height -10 default, -11 twice the default.
// Any other value is a position or size in points. Forms, container items,
// boxes, tabs and sub-forms are arrangers, so layouts nest; an arranger owns
// its items and deletes them.
#pragma once

#include "core/CPArray_T.h"
#include "ui/CPGeometry.h"

#include <cstdint>

class CPFormViewItem;
class CPPane;
class CPWindow;

// Item kinds, as the spacing and size tables know them; 0 is no item.
enum : uint8_t {
    kFormItemNone = 0,
    kFormItemButton = 1,
    kFormItemRadioButton = 2,
    kFormItemCheckBox = 3,
    kFormItemPopUp = 4,
    kFormItemPullDown = 5,
    kFormItemStaticText = 6,
    kFormItemTextField = 7,
    kFormItemList = 8,
    kFormItemImage = 9,
    kFormItemContainer = 10,
    kFormItemBox = 11,
    kFormItemTab = 12,
    kFormItemSubForm = 13,
};

// The position and size codes.
enum : int16_t {
    kFormPosMargin = -10,
    kFormPosSame = -11,
    kFormPosAfter = -12,
    kFormPosNextColumn = -13,
    kFormPosRightMargin = -14,
    kFormPosSameRight = -15,
    kFormPosBefore = -16,
    kFormPosCentred = -17,
    kFormTopFirstLine = -10,
    kFormTopSame = -11,
    kFormTopBelow = -12,
    kFormTopFirstLineToo = -13,
    kFormTopNextLine = -14,
    kFormTopSameLine = -15,
    kFormSizeDefault = -10,
    kFormSizeToMargin = -11,
    kFormSizeToItems = -12,
    kFormSizeDouble = -11,
};

// Where an item goes: the container pane and the resolved rectangle.
struct CPFormViewPlacement {
    CPPane* pane = nullptr;
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
};

class CPFormViewItemsArranger {
public:
    explicit CPFormViewItemsArranger(CPFormViewItemsArranger* parent = nullptr);
    CPFormViewItemsArranger(const CPFormViewItemsArranger&) = delete;
    CPFormViewItemsArranger& operator=(const CPFormViewItemsArranger&) = delete;
    // Deletes the items still held.
    virtual ~CPFormViewItemsArranger();

    virtual CPPane* GetContainerPane() = 0;
    virtual int16_t GetHorizontalMargin() { return 15; }
    virtual int16_t GetVerticalMargin() { return 15; }
    virtual int16_t GetFirstLineOffset() { return 5; }
    virtual int16_t GetLineHeight() { return 32; }
    virtual int16_t GetHorizontalGap(uint8_t previous, uint8_t kind);
    virtual int16_t GetVerticalGap(uint8_t previous, uint8_t kind);
    virtual int16_t GetColumnGap(uint8_t /*previous*/, uint8_t /*kind*/) { return 30; }
    virtual int16_t GetDefaultHeight(uint8_t kind);
    virtual int16_t GetDefaultWidth(uint8_t kind);
    virtual int16_t AlignToLine(uint8_t kind, int16_t y);
    virtual void AddItem(CPFormViewItem* item);
    virtual void RemoveItem(CPFormViewItem* item);
    // From the last item to the first: out of the list, its pane out of its container, deleted when asked.
    virtual void RemoveAllItems(bool deleteItems);
    virtual int16_t ResolveLeft(uint8_t kind, int16_t code, int16_t widthCode);
    // May move the line position.
    virtual int16_t ResolveTop(uint8_t kind, int16_t code, int16_t heightCode);
    virtual int16_t ResolveWidth(uint8_t kind, int16_t code, int16_t leftCode);
    virtual int16_t ResolveHeight(uint8_t kind, int16_t code, int16_t topCode);
    // The union of the visible items' frames; all zero when none is visible,
    // and still from zero when the first item is hidden.
    virtual void GetItemsBounds(Rect& out);
    virtual void SizeWidthToItems(bool withMargin);
    virtual void SizeHeightToItems(bool withMargin);
    virtual void SizeToItems(bool withMargin);
    // The window takes the container's size, 20 more in height.
    virtual void FitWindowToContainer(CPWindow* window);
    // The style boxes placed in this arranger take.
    virtual int16_t GetBoxLevel();
    virtual void SetItemsEnabled(bool enabled);
    virtual int16_t GetZoom() { return 100; }

    // Steps 1 to 5 of placing an item of the kind.
    CPFormViewPlacement Place(uint8_t kind, int16_t left, int16_t top, int16_t width, int16_t height);
    void SetPreviousItem(uint8_t kind, const CPPane* pane);
    void SetPreviousItem(uint8_t kind, const Rect& frame);
    int16_t GetLineY() const { return fLineY; }
    void SetLineY(int16_t y) { fLineY = y; }
    // 0.5 adds 16, 1.0 adds 32.
    void AdvanceLines(float factor);
    void OffsetLineY(int16_t delta) { fLineY = int16_t(fLineY + delta); }

    CPFormViewItemsArranger* GetParentArranger() const { return fParent; }
    uint32_t CountFormItems() const { return fItems.GetCount(); }
    // 1-based.
    CPFormViewItem* GetFormItem(uint32_t index) const { return fItems.GetObject(index); }
    uint8_t GetPreviousKind() const { return fPreviousKind; }
    const Rect& GetPreviousFrame() const { return fPreviousFrame; }

protected:
    // The container's frame after fitting; the parent then places its next item after it.
    void FitContainer(bool width, bool height, bool withMargin);

private:
    // The width that a left code centres or aligns with.
    int16_t WidthForLeft(uint8_t kind, int16_t widthCode);

    CPFormViewItemsArranger* fParent;
    CPObjectArray_T<CPFormViewItem> fItems;
    int16_t fLineY = 0;
    uint8_t fPreviousKind = kFormItemNone;
    Rect fPreviousFrame;
    // The previous item's pane, one of the items held: its frame is read again
    // when the next item is placed (its peer may have widened it to its title).
    const CPPane* fPreviousPane = nullptr;
};
