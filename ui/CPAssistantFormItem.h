// The items of assistant pages, placed on a grid of three rectangles kept
// by the assistant instead of the arranger's lines: the page area (A), the
// flow area (B), which fills from its top (vertical code 10) or its bottom
// (11), and the item placed last (C). Horizontal codes: 1 centred in A,
// 2 A's width, 3 from A's left, 4 to A's right, 7, 8, 9 the same in B,
// 12 centred on C, 13 left of C, 14 right of C, 17 from C's left, 18 to C's
// right. Vertical codes: 1, 2 as above in A, 5 from A's top, 6 to A's bottom,
// 7 centred in B, 10, 11 stacked in B, 12 centred on C, 15 above C, 16 below
// C, 19 from C's top, 20 to C's bottom. Each item takes its id from the
// assistant's counter of its kind.
#pragma once

#include "ui/CPAssistantForm.h"
#include "ui/CPFormViewList.h"
#include "ui/CPFormViewTextField.h"

// The frame a page item gets; writes the previous-item rectangle and the flow area back.
Rect CPAssistantPlaceItem(CPAssistantForm& assistant, int16_t hCode, int16_t hOffset, int16_t width, int16_t vCode,
                          int16_t vOffset, int16_t height);

struct CPAssistantFormPlacement {
    CPAssistantForm* assistant = nullptr;
    int32_t id = 0;
    Rect frame;
};

class CPAssistantFormItem {
public:
    explicit CPAssistantFormItem(const CPAssistantFormPlacement& placement)
        : fAssistant(placement.assistant), fId(placement.id), fFrame(placement.frame)
    {
    }

    // Draws the id and computes the frame, before the form item is built.
    static CPAssistantFormPlacement Prepare(CPAssistantFormPanel* page, CPAssistantIdKind kind, int16_t hCode,
                                            int16_t hOffset, int16_t width, int16_t vCode, int16_t vOffset,
                                            int16_t height);

    Rect GetRect() const { return fFrame; }
    int32_t GetAssistantId() const { return fId; }

protected:
    // The item's pane takes the frame without redrawing.
    void MoveToFrame(CPPane& pane) const { pane.SetFrame(fFrame, false); }
    // A pane its text made taller keeps the page's flow: an item stacked from
    // the top pushes the flow down, one ending at the page's bottom or
    // stacked from the bottom grows upward; it stays the previous item.
    void FollowGrownHeight(CPPane& pane);
    // A pane its title made wider (the desktop's font is wider than the one the pages were made for) is the
    // previous item as it shows: the items placed after it beside it or on its line keep clear of it.
    void FollowGrownWidth(CPPane& pane);

private:
    CPAssistantForm* fAssistant;
    int32_t fId;
    Rect fFrame;
};

#define CP_ASSISTANT_PLACEMENT_ARGS int16_t hCode, int16_t hOffset, int16_t width, int16_t vCode, int16_t vOffset, int16_t height

class CPAssistantFormStaticText : public CPFormViewStaticText, public CPAssistantFormItem {
public:
    // Plain system font 13, wrapping; SetText never resizes it, but a text
    // taller than the frame in the desktop's font moves the page's flow.
    CPAssistantFormStaticText(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS);
    CPAssistantFormStaticText(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, ConstStringPtr text);

    void SetText(ConstStringPtr text, bool sizeToFit) override;

private:
    CPAssistantFormStaticText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, ConstStringPtr text);
};

// maxLength: the most characters the field takes, what its record keeps.
class CPAssistantFormEditText : public CPFormViewTextField, public CPAssistantFormItem {
public:
    CPAssistantFormEditText(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, ConstStringPtr text,
                            bool select, int16_t maxLength = 255);

private:
    CPAssistantFormEditText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, ConstStringPtr text,
                            bool select, int16_t maxLength);
};

class CPAssistantFormDateEditText : public CPFormViewDateField, public CPAssistantFormItem {
public:
    CPAssistantFormDateEditText(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, CPDate date, bool required,
                                bool select);

private:
    CPAssistantFormDateEditText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, CPDate date,
                                bool required, bool select);
};

class CPAssistantFormNumEditText : public CPFormViewNumField, public CPAssistantFormItem {
public:
    CPAssistantFormNumEditText(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, double value,
                               int16_t decimals, uint8_t format, bool select);

private:
    CPAssistantFormNumEditText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, double value,
                               int16_t decimals, uint8_t format, bool select);
};

class CPAssistantFormLongEditText : public CPFormViewLongField, public CPAssistantFormItem {
public:
    CPAssistantFormLongEditText(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, int32_t value, bool select);

private:
    CPAssistantFormLongEditText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, int32_t value,
                                bool select);
};

class CPAssistantFormButton : public CPFormViewButton, public CPAssistantFormItem {
public:
    CPAssistantFormButton(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, ConstStringPtr caption);

private:
    CPAssistantFormButton(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, ConstStringPtr caption);
};

class CPAssistantFormCheckBox : public CPFormViewCheckBox, public CPAssistantFormItem {
public:
    CPAssistantFormCheckBox(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, ConstStringPtr caption,
                            uint8_t value);

private:
    CPAssistantFormCheckBox(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, ConstStringPtr caption,
                            uint8_t value);
};

class CPAssistantFormRadioBtn : public CPFormViewRadioButton, public CPAssistantFormItem {
public:
    CPAssistantFormRadioBtn(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, ConstStringPtr caption,
                            int16_t group, uint8_t value);

private:
    CPAssistantFormRadioBtn(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, ConstStringPtr caption,
                            int16_t group, uint8_t value);
};

class CPAssistantFormPopUp : public CPFormViewPopUpButton, public CPAssistantFormItem {
public:
    CPAssistantFormPopUp(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS);

private:
    CPAssistantFormPopUp(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at);
};

class CPAssistantFormList : public CPFormViewSimpleTextList, public CPAssistantFormItem {
public:
    CPAssistantFormList(CPAssistantFormPanel* page, CP_ASSISTANT_PLACEMENT_ARGS, ConstStringPtr columnTitle);

private:
    CPAssistantFormList(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at, ConstStringPtr columnTitle);
};

#undef CP_ASSISTANT_PLACEMENT_ARGS
