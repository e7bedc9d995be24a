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

    template <class Owner>
    QLMMainWindowPrefsPane_T(Owner& owner, CPWindow* window, CPPane& container)
    {
        auto* parent = dynamic_cast<CPPaneContainer*>(&container);
        try {
            fScroller = std::make_unique<CPScrollerView>(window, parent, kScrollPane, 0, 0, -1, -1,
                                                         kCPWidthFollows | kCPHeightFollows);
            fForm = std::make_unique<Form>(owner, window, fScroller.get(), kFormPane, 0, 0, 800, 600, 0, nullptr);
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
        QLMDeletePane(fForm);
        QLMDeletePane(fScroller);
    }

    std::unique_ptr<CPScrollerView> fScroller;
    std::unique_ptr<Form> fForm;
};
