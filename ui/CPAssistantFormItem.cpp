/*
 * Turns placement codes into frames and gives each kind of form control a version placed that way.
 * Every public constructor first runs Prepare for an id and a frame, then delegates to a private
 * one that builds the control at a default size and moves it to the frame. Each placement reads
 * the rectangles the one before left in the assistant, so the order of construction is part of the
 * layout. Static texts, buttons, check boxes and radio buttons that come out larger than planned
 * correct those rectangles, which only items placed later see.
 */
#include "ui/CPAssistantFormItem.h"

namespace {

constexpr uint64_t kPinned = 12;
constexpr int16_t kDefault = kFormSizeDefault;

int16_t I16(int v) { return int16_t(v); }

// Between an item and one moved under it.
constexpr int16_t kUnderGap = 6;

// Start of a span of size centred between low and high, plus the offset.
int16_t Centred(int16_t low, int16_t high, int16_t size, int16_t offset) { return I16((low + high - size) / 2 + offset); }

} // namespace

// Works on copies and writes back only the previous item and the flow area. Codes with no case, 3
// and 5 among them, fall to the default and measure from the page area's left or top. Centring
// halves before it adds the offset: 17 to 414 with width 100 and offset 5 gives 331 / 2 = 165,
// then 170.
Rect CPAssistantPlaceItem(CPAssistantForm& assistant, int16_t hCode, int16_t ho, int16_t w, int16_t vCode,
                          int16_t vo, int16_t h)
{
    Rect A, B, C;
    assistant.GetPageArea(A);
    assistant.GetFlowArea(B);
    assistant.GetPreviousItemRect(C);
    Rect r;
    switch (hCode) {
    case 1: r.left = Centred(A.left, A.right, w, ho); r.right = I16(r.left + w); break;
    // The width argument is ignored; the offset moves the left edge and so narrows the item.
    case 2: r.left = I16(A.left + ho); r.right = A.right; break;
    // For codes 4 and 9 a positive offset moves the item left, for code 18 it moves it right.
    case 4: r.right = I16(A.right - ho); r.left = I16(r.right - w); break;
    case 7: r.left = Centred(B.left, B.right, w, ho); r.right = I16(r.left + w); break;
    case 8: r.left = I16(B.left + ho); r.right = I16(r.left + w); break;
    case 9: r.right = I16(B.right - ho); r.left = I16(r.right - w); break;
    case 12: r.left = Centred(C.left, C.right, w, ho); r.right = I16(r.left + w); break;
    case 13: r.right = I16(C.left - ho); r.left = I16(r.right - w); break;
    case 14: r.left = I16(C.right + ho); r.right = I16(r.left + w); break;
    case 17: r.left = I16(C.left + ho); r.right = I16(r.left + w); break;
    case 18: r.right = I16(C.right + ho); r.left = I16(r.right - w); break;
    default: r.left = I16(A.left + ho); r.right = I16(r.left + w); break;
    }
    switch (vCode) {
    case 1: r.top = Centred(A.top, A.bottom, h, vo); r.bottom = I16(r.top + h); break;
    case 2: r.top = I16(A.top + vo); r.bottom = A.bottom; break;
    case 6: r.bottom = I16(A.bottom - vo); r.top = I16(r.bottom - h); break;
    case 7: r.top = Centred(B.top, B.bottom, h, vo); r.bottom = I16(r.top + h); break;
    // The offset is the gap above the item, and the flow's top moves to the item's bottom: top
    // 100, offset 10 and height 20 give 110 to 130, and the next stacked item starts from 130.
    case 10:
        r.top = I16(B.top + vo);
        r.bottom = I16(r.top + h);
        B.top = r.bottom;
        break;
    // The mirror image: flow bottom 300, offset 10 and height 20 give 270 to 290, and the flow
    // then ends at 270.
    case 11:
        r.bottom = I16(B.bottom - vo);
        r.top = I16(r.bottom - h);
        B.bottom = r.top;
        break;
    case 12: r.top = Centred(C.top, C.bottom, h, vo); r.bottom = I16(r.top + h); break;
    case 15: r.bottom = I16(C.top - vo); r.top = I16(r.bottom - h); break;
    case 16: r.top = I16(C.bottom + vo); r.bottom = I16(r.top + h); break;
    case 19: r.top = I16(C.top + vo); r.bottom = I16(r.top + h); break;
    case 20: r.bottom = I16(C.bottom + vo); r.top = I16(r.bottom - h); break;
    default: r.top = I16(A.top + vo); r.bottom = I16(r.top + h); break;
    }
    // An item placed across the page on the line of the previous one that would cover it (the previous one
    // widened to its title) goes under it; one placed across against the previous item is where it was meant.
    const bool acrossThePage = hCode < 12 || hCode > 18;
    // Touching edges do not count as covering. With the previous item at 17 to 217 and its bottom
    // at 60, an item at 200 to 300 goes to top 66, and its own vertical offset is dropped. The
    // flow is untouched, as none of these vertical codes changes it.
    if (acrossThePage && (vCode == 12 || vCode == 19 || vCode == 20) && r.left < C.right && C.left < r.right) {
        r.top = I16(C.bottom + kUnderGap);
        r.bottom = I16(r.top + h);
    }
    assistant.SetPreviousItemRect(r);
    assistant.SetFlowArea(B);
    return r;
}

// Called once per item, before any part of the control exists. Taking the id advances the counter
// and placing moves the rectangles, so a second call would use up another id and another place.
CPAssistantFormPlacement CPAssistantFormItem::Prepare(CPAssistantFormPanel* page, CPAssistantIdKind kind,
                                                      int16_t hCode, int16_t hOffset, int16_t width, int16_t vCode,
                                                      int16_t vOffset, int16_t height)
{
    CPAssistantFormPlacement p;
    p.assistant = page->GetAssistant();
    p.id = p.assistant->TakeId(kind);
    p.frame = CPAssistantPlaceItem(*p.assistant, hCode, hOffset, width, vCode, vOffset, height);
    return p;
}

// Compares the pane as it now stands with the frame last recorded. Only growth counts, so a
// shorter text leaves the reserved room as it was. fFrame is updated, so later growth is measured
// from the new height.
void CPAssistantFormItem::FollowGrownHeight(CPPane& pane)
{
    Rect now;
    pane.GetFrame(now);
    const int grown = (now.bottom - now.top) - (fFrame.bottom - fFrame.top);
    if (!fAssistant || grown <= 0)
        return;
    Rect A, B, C;
    fAssistant->GetPageArea(A);
    fAssistant->GetFlowArea(B);
    fAssistant->GetPreviousItemRect(C);
    const Rect placed = fFrame;
    // An edge still meeting the flow's marks the item stacked last. Placed at 270 to 290 with the
    // flow ending at 270, growth by 15 moves both its top and the flow's end to 255.
    if (placed.top == B.bottom || placed.bottom == A.bottom) {
        fFrame.top = I16(placed.top - grown);
        if (placed.top == B.bottom)
            B.bottom = fFrame.top;
    } else {
        fFrame.bottom = I16(placed.bottom + grown);
        // At 100 to 120 with the flow starting at 120, growth by 15 puts both at 135. If another
        // item was stacked since, this one still grows but the flow stays.
        if (placed.bottom == B.top)
            B.top = fFrame.bottom;
    }
    pane.SetFrame(fFrame, false);
    fAssistant->SetFlowArea(B);
    // Compared with the old frame, which is the one the assistant still holds; the rectangle of a
    // later item is left alone.
    if (C == placed)
        fAssistant->SetPreviousItemRect(fFrame);
}

// The pane and fFrame stay as they are; only the assistant's previous item changes, and only while
// it is this item. Planned at 17 to 117 but shown at 17 to 150, it makes an item to its right with
// offset 10 start at 160, not 127.
void CPAssistantFormItem::FollowGrownWidth(CPPane& pane)
{
    Rect now, previous;
    pane.GetFrame(now);
    if (!fAssistant || now.right - now.left <= fFrame.right - fFrame.left)
        return;
    fAssistant->GetPreviousItemRect(previous);
    if (previous == fFrame)
        fAssistant->SetPreviousItemRect(now);
}

// Uses the constructor parameters by name, so each public constructor must spell them exactly so.
// Delegating with the one result lets the control's base take the id and CPAssistantFormItem the
// frame from the same placement.
#define CP_PLACE(kind) Prepare(page, CPAssistantIdKind::kind, hCode, hOffset, width, vCode, vOffset, height)

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                     int16_t width, int16_t vCode, int16_t vOffset, int16_t height)
    : CPAssistantFormStaticText(page, CP_PLACE(staticText), nullptr)
{
}

CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                     int16_t width, int16_t vCode, int16_t vOffset, int16_t height,
                                                     ConstStringPtr text)
    : CPAssistantFormStaticText(page, CP_PLACE(staticText), text)
{
}

// The base gets no text, because during its construction neither this class's SetText nor the
// placement is there yet. The text goes in last, after frame, font and wrapping, so that SetText
// checks the height under the final settings.
CPAssistantFormStaticText::CPAssistantFormStaticText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                                     ConstStringPtr text)
    : CPFormViewStaticText(page, page, nullptr, at.id, 0, 0, kDefault, kDefault, kPinned), CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    SetFont(false, 13, false);
    SetWraps(true);
    if (text)
        SetText(text, false);
}

// The second argument is ignored. A change made after other items were placed does not move them.
void CPAssistantFormStaticText::SetText(ConstStringPtr text, bool)
{
    CPFormViewStaticText::SetText(text, false);
    FollowGrownHeight(*this);
}

// The four kinds of field share the textField counter, so their ids follow the order of
// construction: a text, a date and a number built in turn get 31, 32 and 33. Inserting a field
// shifts the ids of those after it.
CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                 int16_t width, int16_t vCode, int16_t vOffset, int16_t height,
                                                 ConstStringPtr text, bool select, int16_t maxLength)
    : CPAssistantFormEditText(page, CP_PLACE(textField), text, select, maxLength)
{
}

CPAssistantFormEditText::CPAssistantFormEditText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                                 ConstStringPtr text, bool select, int16_t maxLength)
    : CPFormViewTextField(page, page, text, at.id, 0, 0, kDefault, kDefault, kPinned), CPAssistantFormItem(at)
{
    SetMaxLength(maxLength);
    MoveToFrame(*this);
    if (select)
        SelectAll();
}

CPAssistantFormDateEditText::CPAssistantFormDateEditText(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                         int16_t width, int16_t vCode, int16_t vOffset,
                                                         int16_t height, CPDate date, bool required, bool select)
    : CPAssistantFormDateEditText(page, CP_PLACE(textField), date, required, select)
{
}

CPAssistantFormDateEditText::CPAssistantFormDateEditText(CPAssistantFormPanel* page,
                                                         const CPAssistantFormPlacement& at, CPDate date,
                                                         bool required, bool select)
    : CPFormViewDateField(page, page, date, at.id, 0, 0, kDefault, kDefault, kPinned), CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    SetRequired(required);
    if (select)
        SelectAll();
}

CPAssistantFormNumEditText::CPAssistantFormNumEditText(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                       int16_t width, int16_t vCode, int16_t vOffset, int16_t height,
                                                       double value, int16_t decimals, uint8_t format, bool select)
    : CPAssistantFormNumEditText(page, CP_PLACE(textField), value, decimals, format, select)
{
}

// Any format other than 0 is passed on as true, so the control sees no difference between 1 and 2.
CPAssistantFormNumEditText::CPAssistantFormNumEditText(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                                       double value, int16_t decimals, uint8_t format, bool select)
    : CPFormViewNumField(page, page, decimals, format != 0, value, at.id, 0, 0, kDefault, kDefault, kPinned),
      CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    if (select)
        SelectAll();
}

CPAssistantFormLongEditText::CPAssistantFormLongEditText(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                         int16_t width, int16_t vCode, int16_t vOffset,
                                                         int16_t height, int32_t value, bool select)
    : CPAssistantFormLongEditText(page, CP_PLACE(textField), value, select)
{
}

CPAssistantFormLongEditText::CPAssistantFormLongEditText(CPAssistantFormPanel* page,
                                                         const CPAssistantFormPlacement& at, int32_t value, bool select)
    : CPFormViewLongField(page, page, value, at.id, 0, 0, kDefault, kDefault, kPinned), CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    if (select)
        SelectAll();
}

CPAssistantFormButton::CPAssistantFormButton(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                             int16_t width, int16_t vCode, int16_t vOffset, int16_t height,
                                             ConstStringPtr caption)
    : CPAssistantFormButton(page, CP_PLACE(button), caption)
{
}

CPAssistantFormButton::CPAssistantFormButton(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                             ConstStringPtr caption)
    : CPFormViewButton(page, page, false, caption, at.id, 0, 0, kDefault, kDefault, kPinned), CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    FollowGrownWidth(*this);
}

CPAssistantFormCheckBox::CPAssistantFormCheckBox(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                 int16_t width, int16_t vCode, int16_t vOffset, int16_t height,
                                                 ConstStringPtr caption, uint8_t value)
    : CPAssistantFormCheckBox(page, CP_PLACE(checkBox), caption, value)
{
}

CPAssistantFormCheckBox::CPAssistantFormCheckBox(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                                 ConstStringPtr caption, uint8_t value)
    : CPFormViewCheckBox(page, page, caption, value, at.id, 0, 0, kDefault, kDefault, kPinned),
      CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    // The font comes before the width check, because the width of the title depends on it.
    SetFont(false, 13, false);
    FollowGrownWidth(*this);
}

CPAssistantFormRadioBtn::CPAssistantFormRadioBtn(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                                 int16_t width, int16_t vCode, int16_t vOffset, int16_t height,
                                                 ConstStringPtr caption, int16_t group, uint8_t value)
    : CPAssistantFormRadioBtn(page, CP_PLACE(radioButton), caption, group, value)
{
}

// The base takes the group before the caption, the reverse of this constructor. Radio buttons of
// all groups draw their ids from one counter, starting at 50.
CPAssistantFormRadioBtn::CPAssistantFormRadioBtn(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                                 ConstStringPtr caption, int16_t group, uint8_t value)
    : CPFormViewRadioButton(page, page, group, caption, value, at.id, 0, 0, kDefault, kDefault, kPinned),
      CPAssistantFormItem(at)
{
    MoveToFrame(*this);
    SetFont(false, 13, false);
    FollowGrownWidth(*this);
}

CPAssistantFormPopUp::CPAssistantFormPopUp(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset,
                                           int16_t width, int16_t vCode, int16_t vOffset, int16_t height)
    : CPAssistantFormPopUp(page, CP_PLACE(popUp))
{
}

CPAssistantFormPopUp::CPAssistantFormPopUp(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at)
    : CPFormViewPopUpButton(page, page, 0, 0, at.id, 0, 0, kDefault, kDefault, kPinned), CPAssistantFormItem(at)
{
    MoveToFrame(*this);
}

CPAssistantFormList::CPAssistantFormList(CPAssistantFormPanel* page, int16_t hCode, int16_t hOffset, int16_t width,
                                         int16_t vCode, int16_t vOffset, int16_t height, ConstStringPtr columnTitle)
    : CPAssistantFormList(page, CP_PLACE(list), columnTitle)
{
}

// As with the pop-up, items placed afterwards are measured from the planned frame. List ids start
// at 80 and pop-up ids at 85, so a sixth list on a page would share its id with the first pop-up.
CPAssistantFormList::CPAssistantFormList(CPAssistantFormPanel* page, const CPAssistantFormPlacement& at,
                                         ConstStringPtr columnTitle)
    : CPFormViewSimpleTextList(page, page, columnTitle, at.id, 0, 0, kDefault, kDefault, kPinned),
      CPAssistantFormItem(at)
{
    MoveToFrame(*this);
}

#undef CP_PLACE
