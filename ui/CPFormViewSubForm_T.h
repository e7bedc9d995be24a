// A sub-form item that hosts one form F built for an owner (a document). F
// is made inside the item on the parent form's window, with the parent
// form as its owner form, so that the parent's loading, saving and
// defaults reach it; the item then takes F's size and the arranger's next
// line starts below it. F's constructor takes the owner, the window, its
// container, an id, a frame, resizing flags and the owner form.
#pragma once

#include "ui/CPFormView.h"
#include "ui/CPFormViewContainerItem.h"

template <class Owner, class F>
class CPFormViewSubForm_T : public CPFormViewSubForm {
public:
    CPFormViewSubForm_T(Owner& owner, CPFormView* parentForm, CPFormViewItemsArranger* arranger, int32_t id,
                        int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize)
        : CPFormViewSubForm(parentForm, arranger, id, left, top, width, height, autoresize)
    {
        Rect frame;
        GetFrame(frame);
        fForm = new F(owner, parentForm->GetWindow(), this, 1, 0, 0, frame.Width(), frame.Height(), 12, parentForm);
        fForm->SizeToItems(true);
        FitToForm();
    }
    ~CPFormViewSubForm_T() override
    {
        fForm->Hide();
        fForm->RemoveFromContainer();
        delete fForm;
    }

    F* GetForm() override { return fForm; }

    // The item's frame becomes the form's size; the next item goes below it.
    void FitToForm()
    {
        Rect inner;
        fForm->GetFrame(inner);
        Rect frame;
        GetFrame(frame);
        frame.right = int16_t(frame.left + inner.Width());
        frame.bottom = int16_t(frame.top + inner.Height());
        SetFrame(frame, true);
        if (CPFormViewItemsArranger* parent = GetParentArranger()) {
            parent->SetPreviousItem(kFormItemSubForm, frame);
            parent->SetLineY(frame.bottom);
        }
    }

private:
    F* fForm = nullptr;
};
