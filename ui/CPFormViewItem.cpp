#include "ui/CPFormViewItem.h"

#include "ui/CPFormView.h"

namespace {

// No command: the form's items tell their form instead.
constexpr CPCommandID kNoCommand = 0;

} // namespace

CPCommandHandler* CPFormViewTarget(CPFormView* form) { return form ? static_cast<CPCommandHandler*>(form) : nullptr; }

CPBroadcaster* CPFormViewBroadcaster(CPFormView* form) { return form ? static_cast<CPBroadcaster*>(form) : nullptr; }

CPWindow* CPFormViewWindow(CPFormView* form) { return form ? form->GetWindow() : nullptr; }

// ---------------------------------------------------------------------------
// The item part

CPFormViewItem::CPFormViewItem(CPFormView* form, CPFormViewItemsArranger* parent, int32_t id, uint8_t kind)
    : CPFormViewItemsArranger(parent), fForm(form), fId(id), fKind(kind)
{
    if (parent)
        parent->AddItem(this);
}

CPFormViewItem::~CPFormViewItem()
{
    if (CPFormViewItemsArranger* parent = GetParentArranger())
        parent->RemoveItem(this);
    RemoveAllItems(true);
}

void CPFormViewItem::Placed(CPPane* pane, CPControl* control)
{
    fPane = pane;
    fControl = control;
    if (CPFormViewItemsArranger* parent = GetParentArranger())
        parent->SetPreviousItem(fKind, pane);
}

void CPFormViewItem::NotifyChanged(int16_t flag)
{
    if (fForm)
        fForm->HandleItemChanged(fForm, this, flag);
}

namespace {

Rect FrameOf(const CPPane* pane)
{
    Rect frame;
    if (pane)
        pane->GetFrame(frame);
    return frame;
}

} // namespace

int16_t CPFormViewItem::GetLeft() const { return FrameOf(fPane).left; }

int16_t CPFormViewItem::GetRight() const { return FrameOf(fPane).right; }

int16_t CPFormViewItem::GetTop() const { return FrameOf(fPane).top; }

int16_t CPFormViewItem::GetBottom() const { return FrameOf(fPane).bottom; }

void CPFormViewItem::ClearDirty()
{
    for (uint32_t i = 1; i <= CountFormItems(); ++i)
        if (CPFormViewItem* item = GetFormItem(i))
            item->ClearDirty();
}

bool CPFormViewItem::IsDirty()
{
    for (uint32_t i = 1; i <= CountFormItems(); ++i)
        if (CPFormViewItem* item = GetFormItem(i); item && item->IsDirty())
            return true;
    return false;
}

bool CPFormViewItem::Validate(StringPtr message)
{
    for (uint32_t i = 1; i <= CountFormItems(); ++i)
        if (CPFormViewItem* item = GetFormItem(i); item && !item->Validate(message))
            return false;
    return true;
}

void CPFormViewItem::SelectInGroup(int16_t group, CPFormViewItem* item) { CPFormViewSelectInGroup(*this, group, item); }

void CPFormViewSelectInGroup(CPFormViewItemsArranger& arranger, int16_t group, CPFormViewItem* item)
{
    for (uint32_t i = 1; i <= arranger.CountFormItems(); ++i) {
        CPFormViewItem* member = arranger.GetFormItem(i);
        if (!member)
            continue;
        if (member != item && member->GetGroup() == group)
            if (CPControl* control = member->GetControl())
                control->SetIntValue(0);
        member->SelectInGroup(group, item);
    }
}

void CPFormViewControlItem::ClearDirty()
{
    if (CPControl* control = GetControl())
        fRemembered = control->GetIntValue();
    CPFormViewItem::ClearDirty();
}

bool CPFormViewControlItem::IsDirty()
{
    if (CPControl* control = GetControl(); control && control->GetIntValue() != fRemembered)
        return true;
    return CPFormViewItem::IsDirty();
}

// ---------------------------------------------------------------------------
// Push buttons

CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, bool toggle,
                                   ConstStringPtr title, int32_t id, int16_t left, int16_t top, int16_t width,
                                   int16_t height, uint64_t autoresize)
    : CPFormViewButton(form, arranger, CPFormViewTarget(form), kNoCommand, toggle, title, id,
                       arranger->Place(kFormItemButton, left, top, width, height), autoresize)
{
}

CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPCommandHandler* target,
                                   CPCommandID command, bool toggle, ConstStringPtr title, int32_t id, int16_t left,
                                   int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewButton(form, arranger, target, command, toggle, title, id,
                       arranger->Place(kFormItemButton, left, top, width, height), autoresize)
{
}

CPFormViewButton::CPFormViewButton(CPFormView* form, CPFormViewItemsArranger* arranger, CPCommandHandler* target,
                                   CPCommandID command, bool toggle, ConstStringPtr title, int32_t id,
                                   const CPFormViewPlacement& at, uint64_t autoresize)
    : CPButton(target, CPFormViewBroadcaster(form), command, CPFormViewWindow(form), at.pane, id, at.left, at.top,
               at.width, at.height, autoresize, toggle, title),
      CPFormViewControlItem(form, arranger, id, kFormItemButton)
{
    Placed(this, this);
}

void CPFormViewButton::HandleAction()
{
    if (GetCommand() != kNoCommand)
        CPButton::HandleAction();
    else
        NotifyChanged(kFormChangeClicked);
}

CPFormViewDefaultButton::CPFormViewDefaultButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                 ConstStringPtr title, int32_t id, int16_t left, int16_t top,
                                                 int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewButton(form, arranger, false, title, id, left, top, width, height, autoresize)
{
    SetDefault(true);
}

CPFormViewImageButton::CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                             ConstStringPtr imageName, bool bordered, int32_t id, int16_t left,
                                             int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewImageButton(form, arranger, imageName, bordered, id,
                            arranger->Place(kFormItemButton, left, top, width, height), autoresize)
{
}

CPFormViewImageButton::CPFormViewImageButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                             ConstStringPtr imageName, bool bordered, int32_t id,
                                             const CPFormViewPlacement& at, uint64_t autoresize)
    : CPImageButton(imageName, nullptr, CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand,
                    CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize, false,
                    nullptr),
      CPFormViewControlItem(form, arranger, id, kFormItemButton)
{
    Placed(this, this);
    SetBordered(bordered);
}

void CPFormViewImageButton::HandleAction()
{
    if (GetCommand() != kNoCommand)
        CPImageButton::HandleAction();
    else
        NotifyChanged(kFormChangeClicked);
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

CPFormViewCheckBox::CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title,
                                       uint8_t value, int32_t id, int16_t left, int16_t top, int16_t width,
                                       int16_t height, uint64_t autoresize)
    : CPFormViewCheckBox(form, arranger, title, value, id,
                         arranger->Place(kFormItemCheckBox, left, top, width, height), autoresize)
{
}

CPFormViewCheckBox::CPFormViewCheckBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title,
                                       uint8_t value, int32_t id, const CPFormViewPlacement& at, uint64_t autoresize)
    : CPCheckBox(CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand, CPFormViewWindow(form), at.pane,
                 id, at.left, at.top, at.width, at.height, autoresize, title, value != 0),
      CPFormViewControlItem(form, arranger, id, kFormItemCheckBox)
{
    fRemembered = value;
    Placed(this, this);
}

void CPFormViewCheckBox::HandleAction() { NotifyChanged(kFormChangeValue); }

CPFormViewRadioButton::CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t group,
                                             ConstStringPtr title, uint8_t value, int32_t id, int16_t left,
                                             int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewRadioButton(form, arranger, group, title, value, id,
                            arranger->Place(kFormItemRadioButton, left, top, width, height), autoresize)
{
}

CPFormViewRadioButton::CPFormViewRadioButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t group,
                                             ConstStringPtr title, uint8_t value, int32_t id,
                                             const CPFormViewPlacement& at, uint64_t autoresize)
    : CPRadioButton(CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand, CPFormViewWindow(form),
                    at.pane, id, at.left, at.top, at.width, at.height, autoresize, group, title, value != 0),
      CPFormViewControlItem(form, arranger, id, kFormItemRadioButton)
{
    fRemembered = value;
    fGroup = group;
    Placed(this, this);
}

void CPFormViewRadioButton::HandleAction()
{
    if (GetIntValue() != 0 && fGroup != 0 && GetForm())
        GetForm()->SelectInGroup(fGroup, this);
    NotifyChanged(kFormChangeValue);
}

void CPFormViewRadioButton::SetIntValue(int32_t value)
{
    if (value != 0 && fGroup != 0 && GetForm())
        GetForm()->SelectInGroup(fGroup, this);
    CPRadioButton::SetIntValue(value);
}

// ---------------------------------------------------------------------------
// Menu buttons

CPFormViewPopUpButton::CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId,
                                             int32_t value, int32_t id, int16_t left, int16_t top, int16_t width,
                                             int16_t height, uint64_t autoresize)
    : CPFormViewPopUpButton(form, arranger, menuId, value, id,
                            arranger->Place(kFormItemPopUp, left, top, width, height), autoresize)
{
}

CPFormViewPopUpButton::CPFormViewPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger, int16_t menuId,
                                             int32_t value, int32_t id, const CPFormViewPlacement& at,
                                             uint64_t autoresize)
    : CPPopUpButton(CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand, CPFormViewWindow(form),
                    at.pane, id, at.left, at.top, at.width, at.height, autoresize, menuId),
      CPFormViewControlItem(form, arranger, id, kFormItemPopUp)
{
    fRemembered = value;
    Placed(this, this);
}

void CPFormViewPopUpButton::SendCommand() { NotifyChanged(kFormChangeValue); }

CPFormViewResSetPopUpButton::CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                         CPMenuResourceSet& set, int16_t menuId, int32_t value,
                                                         uint8_t options, int32_t id, int16_t left, int16_t top,
                                                         int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewResSetPopUpButton(form, arranger, set, menuId, value, options, id,
                                  arranger->Place(kFormItemPopUp, left, top, width, height), autoresize)
{
}

CPFormViewResSetPopUpButton::CPFormViewResSetPopUpButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                         CPMenuResourceSet& set, int16_t menuId, int32_t value,
                                                         uint8_t options, int32_t id, const CPFormViewPlacement& at,
                                                         uint64_t autoresize)
    : CPResourceSetPopUpButton(set, menuId, options, CPFormViewTarget(form), CPFormViewBroadcaster(form),
                               kNoCommand, CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width,
                               at.height, autoresize, int16_t(value)),
      CPFormViewControlItem(form, arranger, id, kFormItemPopUp)
{
    fRemembered = value;
    Placed(this, this);
}

void CPFormViewResSetPopUpButton::SendCommand() { NotifyChanged(kFormChangeValue); }

CPFormViewPullDownButton::CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                   int16_t menuId, int32_t value, int32_t id, int16_t left,
                                                   int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewPullDownButton(form, arranger, menuId, value, id,
                               arranger->Place(kFormItemPullDown, left, top, width, height), autoresize)
{
}

CPFormViewPullDownButton::CPFormViewPullDownButton(CPFormView* form, CPFormViewItemsArranger* arranger,
                                                   int16_t menuId, int32_t value, int32_t id,
                                                   const CPFormViewPlacement& at, uint64_t autoresize)
    : CPPullDownButton(CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand, CPFormViewWindow(form),
                       at.pane, id, at.left, at.top, at.width, at.height, autoresize, menuId),
      CPFormViewControlItem(form, arranger, id, kFormItemPullDown)
{
    fRemembered = value;
    Placed(this, this);
}

void CPFormViewPullDownButton::SendCommand() { NotifyChanged(kFormChangeValue); }

// ---------------------------------------------------------------------------
// Static text

CPFormViewStaticText::CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                           int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                           uint64_t autoresize)
    : CPFormViewStaticText(form, arranger, text, id, arranger->Place(kFormItemStaticText, left, top, width, height),
                           autoresize)
{
}

CPFormViewStaticText::CPFormViewStaticText(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr text,
                                           int32_t id, const CPFormViewPlacement& at, uint64_t autoresize)
    : CPStaticText(CPFormViewTarget(form), CPFormViewBroadcaster(form), kNoCommand, CPFormViewWindow(form), at.pane,
                   id, at.left, at.top, at.width, at.height, autoresize, text),
      CPFormViewControlItem(form, arranger, id, kFormItemStaticText)
{
    Placed(this, this);
}
