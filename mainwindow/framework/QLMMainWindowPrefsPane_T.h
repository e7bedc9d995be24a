// The preferences tab form of an account or of the group in a scroll view
// filling a display's container: made over its owner, sized to its items
// and opened. The selected tab's code is what the display leaves in the
// history, and it comes back on that tab.
#pragma once

#include "app/QLMDisplayState.h"
#include "app/QLMMainWindowContainerView.h"
#include "ui/CPScrollerView.h"

#include <memory>

template <class Form>
class QLMMainWindowPrefsPane_T {
public:
    enum : int32_t { kFormPane = 1, kScrollPane = 2 };

    // Its form's buttons stay within the width it shows, whatever the window's.
    class Scroller : public CPScrollerView {
    public:
        using CPScrollerView::CPScrollerView;
        void FrameChanged(int16_t width, int16_t height) override
        {
            CPScrollerView::FrameChanged(width, height);
            KeepButtonsShown();
        }
        void KeepButtonsShown()
        {
            Rect shown;
            GetContentRect(shown);
            if (form)
                form->KeepButtonsWithin(shown.Width());
        }
        Form* form = nullptr;
    };

    template <class Owner>
    QLMMainWindowPrefsPane_T(Owner& owner, CPWindow* window, CPPane& container)
    {
        auto* parent = dynamic_cast<CPPaneContainer*>(&container);
        try {
            fScroller = std::make_unique<Scroller>(window, parent, kScrollPane, 0, 0, -1, -1,
                                                   kCPWidthFollows | kCPHeightFollows);
            fForm = std::make_unique<Form>(owner, window, fScroller.get(), kFormPane, 0, 0, 800, 600, 0, nullptr);
            fScroller->form = fForm.get();
            fScroller->KeepButtonsShown();
            fForm->SizeToItems(true);
            fScroller->SetAllViews();
            fForm->Open();
        } catch (...) {
            DeletePanes();
            throw;
        }
    }
    ~QLMMainWindowPrefsPane_T() { DeletePanes(); }
    QLMMainWindowPrefsPane_T(const QLMMainWindowPrefsPane_T&) = delete;
    QLMMainWindowPrefsPane_T& operator=(const QLMMainWindowPrefsPane_T&) = delete;

    // The selected tab's code in the short value.
    std::unique_ptr<QLMDisplayState> NewDisplayState() const
    {
        auto state = std::make_unique<QLMDisplayState>();
        state->shortValue = fForm->GetPageCode();
        return state;
    }
    void ApplyDisplayState(const QLMDisplayState& state)
    {
        fForm->SelectPageByCode(state.shortValue);
        fScroller->SetAllViews();
    }

    Form& GetForm() const { return *fForm; }
    CPScrollerView& GetScroller() const { return *fScroller; }

private:
    void DeletePanes()
    {
        if (fScroller)
            fScroller->form = nullptr;
        QLMDeletePane(fForm);
        QLMDeletePane(fScroller);
    }

    std::unique_ptr<Scroller> fScroller;
    std::unique_ptr<Form> fForm;
};
