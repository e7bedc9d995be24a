// Form items that are views rather than controls: the plain container, the
// image, the titled box, the tab view and the sub-form that embeds another
// form. Being arrangers, the container, box, tab and sub-form hold nested
// items. The container takes the default size and gaps of a button
// (100 x 24), the image those of a box (80 x 22). A box placed in a box takes
// the next style: 0 directly in a form, then 1, 2 and 0 again.
#pragma once

#include "ui/CPBoxView.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPImageView.h"
#include "ui/CPScrollerView.h"
#include "ui/CPTabView.h"
#include "ui/CPView.h"

class CPFormViewContainerItem : public CPContainerView, public CPFormViewItem {
public:
    CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left,
                            int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPFormViewContainerItem() override;

private:
    CPFormViewContainerItem(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id,
                            const CPFormViewPlacement& at, uint64_t autoresize);
};

class CPFormViewImage : public CPImageView, public CPFormViewItem {
public:
    CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr imageName, int32_t id,
                    int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPFormViewImage() override;

private:
    CPFormViewImage(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr imageName, int32_t id,
                    const CPFormViewPlacement& at, uint64_t autoresize);
};

class CPFormViewBox : public CPBoxView, public CPFormViewItem {
public:
    CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, int32_t id,
                  int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);
    ~CPFormViewBox() override;

    // The style that boxes placed in this one take.
    int16_t GetBoxLevel() override;
    virtual int16_t GetFormBoxLevel() { return GetBoxLevel(); }

private:
    CPFormViewBox(CPFormView* form, CPFormViewItemsArranger* arranger, ConstStringPtr title, int32_t id,
                  const CPFormViewPlacement& at, uint64_t autoresize);
};

// A change of the selected tab tells the open form with flag 4.
class CPFormViewTab : public CPTabView, public CPFormViewItem {
public:
    CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left, int16_t top,
                  int16_t width, int16_t height, uint64_t autoresize);
    ~CPFormViewTab() override;

    void TabSelected() override;

private:
    CPFormViewTab(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, const CPFormViewPlacement& at,
                  uint64_t autoresize);
};

// Embeds a form given by the derived class; its dirty state and validity
// are those of the embedded form. It joins its form's sub-forms and leaves
// them when it goes.
class CPFormViewSubForm : public CPView, public CPFormViewItem {
public:
    CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, int16_t left, int16_t top,
                      int16_t width, int16_t height, uint64_t autoresize);
    ~CPFormViewSubForm() override;

    // The fields take the focus, never the sub-form itself.
    bool AcceptsFirstResponder() const override { return false; }
    void ClearDirty() override { ClearFormDirty(); }
    bool IsDirty() override { return IsFormDirty(); }
    bool Validate(StringPtr message) override { return ValidateForm(message); }
    // The frame ends at the items' right or bottom edge, with or without margin alike.
    void SizeWidthToItems(bool withMargin) override;
    void SizeHeightToItems(bool withMargin) override;
    void SizeToItems(bool withMargin) override;

    virtual CPFormView* GetForm() = 0;
    virtual void ClearFormDirty();
    virtual bool IsFormDirty();
    virtual bool IsFormValid();
    virtual bool ValidateForm(StringPtr message);

    CPFormView* GetOwnerForm() const { return CPFormViewItem::GetForm(); }

private:
    CPFormViewSubForm(CPFormView* form, CPFormViewItemsArranger* arranger, int32_t id, const CPFormViewPlacement& at,
                      uint64_t autoresize);
    void FitToItems(bool width, bool height);
};
