/*
 * Defines the form items that hold other items: plain container, image, box, tab and sub-form.
 * Each is a platform view and a form item in one object, built in two stages: the public
 * constructor asks the arranger for a place, and a second one builds both bases from that answer.
 * The destructors delete the nested items in their bodies, before the view base goes. A sub-form
 * item also registers with the form that holds it and passes dirty and validity questions to the
 * form inside it.
 */
#include "ui/CPFormViewContainerItem.h"

#include "ui/CPFormView.h"

namespace {

// The kinds whose default sizes and gaps the views take.
constexpr uint8_t kContainerLayoutKind = kFormItemButton;
constexpr uint8_t kViewLayoutKind = kFormItemBox;

} // namespace

// Place is called once and its result handed on, because the view base needs the pane, position
// and size together. The arranger is used at once and must not be null.
CPFormViewContainerItem::CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                                                 int16_t left, int16_t top, int16_t width, int16_t height,
                                                 uint64_t autoresize)
    : CPFormViewContainerItem(form, arranger, id,
                              arranger->Place(kContainerLayoutKind, left, top, width, height), autoresize)
{
}

CPFormViewContainerItem::CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                                                 const CPFormViewPlacement& at, uint64_t autoresize)
    : CPContainerView(CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize),
      CPFormViewItem(form, arranger, id, kFormItemContainer)
{
    // Called from the body, when both the view and the item base exist and the pointer to this
    // object can be handed over as a pane.
    Placed(this, nullptr);
}

// The nested items go while the view still holds them.
CPFormViewContainerItem::~CPFormViewContainerItem() { RemoveAllItems(true); }

CPFormViewImage::CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr imageName,
                                 int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                 uint64_t autoresize)
    : CPFormViewImage(form, arranger, imageName, id, arranger->Place(kViewLayoutKind, left, top, width, height),
                      autoresize)
{
}

CPFormViewImage::CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr imageName,
                                 int32_t id, const CPFormViewPlacement& at, uint64_t autoresize)
    : CPImageView(CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize, imageName),
      CPFormViewItem(form, arranger, id, kFormItemImage)
{
    Placed(this, nullptr);
}

CPFormViewImage::~CPFormViewImage() { RemoveAllItems(true); }

CPFormViewBox::CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, int32_t id,
                             int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewBox(form, arranger, title, id, arranger->Place(kViewLayoutKind, left, top, width, height),
                    autoresize)
{
}

// The level comes from the surrounding arranger, not from this box: its own GetBoxLevel needs the
// parent arranger, which the item base, built after the view, supplies.
CPFormViewBox::CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, int32_t id,
                             const CPFormViewPlacement& at, uint64_t autoresize)
    : CPBoxView(CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize,
                arranger->GetBoxLevel(), title),
      CPFormViewItem(form, arranger, id, kFormItemBox)
{
    Placed(this, nullptr);
}

CPFormViewBox::~CPFormViewBox() { RemoveAllItems(true); }

// Gives the level for boxes nested in this one, found by asking upwards and going round in three
// steps. Under an arranger of level 0, three boxes set directly inside one another answer 1, 2 and
// 0. A box with no parent answers 0.
int16_t CPFormViewBox::GetBoxLevel()
{
    CPFormViewItemsArranger* parent = GetParentArranger();
    if (!parent)
        return 0;
    switch (parent->GetBoxLevel()) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
    }
}

CPFormViewTab::CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left,
                             int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewTab(form, arranger, id, arranger->Place(kFormItemTab, left, top, width, height), autoresize)
{
}

CPFormViewTab::CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                             const CPFormViewPlacement& at, uint64_t autoresize)
    : CPTabView(CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize),
      CPFormViewItem(form, arranger, id, kFormItemTab)
{
    Placed(this, nullptr);
}

CPFormViewTab::~CPFormViewTab() { RemoveAllItems(true); }

// Selections made while the form is being built, loaded or destroyed are ignored, because the form
// is not open then.
void CPFormViewTab::TabSelected()
{
    if (CPFormView* form = GetForm(); form && form->IsOpen())
        form->HandleItemChanged(form, this, kFormChangeSelection);
}

CPFormViewSubForm::CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left,
                                     int16_t top, int16_t width, int16_t height, uint64_t autoresize)
    : CPFormViewSubForm(form, arranger, id, arranger->Place(kFormItemSubForm, left, top, width, height), autoresize)
{
}

CPFormViewSubForm::CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                                     const CPFormViewPlacement& at, uint64_t autoresize)
    : CPView(CPFormViewWindow(form), at.pane, id, at.left, at.top, at.width, at.height, autoresize),
      CPFormViewItem(form, arranger, id, kFormItemSubForm)
{
    Placed(this, nullptr);
    // Registration comes last, so the form only ever lists a sub-form item that is already placed.
    if (form)
        form->AddSubForm(this);
}

CPFormViewSubForm::~CPFormViewSubForm()
{
    // Leaves the owner's list before the nested items go, so the owner cannot reach a half-emptied
    // item through it.
    if (CPFormView* owner = GetOwnerForm())
        owner->RemoveSubForm(this);
    RemoveAllItems(true);
}

// GetForm is the form inside this item, while GetOwnerForm, used in the destructor, is the one
// that holds it.
void CPFormViewSubForm::ClearFormDirty()
{
    if (CPFormView* form = GetForm())
        form->ClearDirty();
}

bool CPFormViewSubForm::IsFormDirty()
{
    CPFormView* form = GetForm();
    return form && form->IsDirty();
}

// An item with no form inside counts as valid and, in IsFormDirty, as clean, so it neither blocks
// saving nor calls for it.
bool CPFormViewSubForm::IsFormValid()
{
    CPFormView* form = GetForm();
    return !form || form->IsValid();
}

bool CPFormViewSubForm::ValidateForm(StringPtr message)
{
    CPFormView* form = GetForm();
    return !form || form->ValidateItems(message);
}

// The far edges of the item bounds are used as the new size, which keeps the inset before the
// first item. With F.left at 20 and items from 10 to 210, F.right becomes 230 and the width 210.
void CPFormViewSubForm::FitToItems(bool width, bool height)
{
    Rect B;
    GetItemsBounds(B);
    Rect F;
    GetFrame(F);
    if (width)
        F.right = int16_t(F.left + B.right);
    if (height)
        F.bottom = int16_t(F.top + B.bottom);
    SetFrame(F, true);
    if (CPFormViewItemsArranger* parent = GetParentArranger()) {
        // The parent had laid its line by the old frame. Giving it the new frame and bottom edge
        // makes the next item follow the resized sub-form.
        parent->SetPreviousItem(kFormItemNone, F);
        parent->SetLineY(F.bottom);
    }
}

// The margin flag is ignored in all three sizing methods; the frame ends exactly at the items' far
// edges.
void CPFormViewSubForm::SizeWidthToItems(bool) { FitToItems(true, false); }

void CPFormViewSubForm::SizeHeightToItems(bool) { FitToItems(false, true); }

void CPFormViewSubForm::SizeToItems(bool) { FitToItems(true, true); }
