// What the displays that are their module share, an account's or the
// group's: the module as the display's first base, a split view with the
// module's strip and views in its upper pane and a sub-display in its lower
// pane, and the lower pane's divider and visibility kept in the module
// display record of the module's id each time the display is left.
//
// The display base (an account's or the group's display over the module)
// gives the set of that record; the display gives its views, how it opens
// its module, restores the record, and the state of its views.
#pragma once

#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowSplitView.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMRecordLowerPane.h"
#include "ui/CPViewToolbarView.h"

#include <memory>

// Where the display's panes go: the ids of the upper pane, its strip, its
// first view and the lower pane; how the upper pane follows the split view;
// and the upper pane's share of the height at first (a half: 2).
struct QLMModulePaneLayout {
    int32_t upper, toolbar, firstView, lower;
    uint64_t upperResize;
    int32_t dividerShare;
};

template <class Module, class Base>
class QLMMainWindowModulePaneDisplay_T : public Module, public Base {
public:
    // The module is the document's (the account's or the group's) own, registered there.
    template <class Face, class Document>
    QLMMainWindowModulePaneDisplay_T(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                                     Face& face, Document& document)
        : Module(document, true), Base(this, window, itemId, displayId, container, face, document)
    {
    }
    // The display's own destructor leaves the main window first (its menus
    // are its own), the views' template deletes them.
    ~QLMMainWindowModulePaneDisplay_T() override
    {
        QLMDeletePane(fToolbar);
        QLMDeletePane(fUpper);
    }

    void Refresh() override
    {
        RestoreLowerPane();
        UpdatePeriodText();
    }
    void ApplyDisplayState(const QLMDisplayState& state) override
    {
        RestoreLowerPane();
        ApplyViewState(state);
        UpdatePeriodText();
    }
    std::unique_ptr<QLMDisplayState> NewDisplayState() override
    {
        QLMStoreLowerPaneRecord(*this, this->GetModuleDisplaySet(), Module::kModuleId);
        auto state = std::make_unique<QLMDisplayState>();
        KeepViewState(*state);
        return state;
    }

    // The display's commands, then the module's.
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        return Base::GetCommandStatus(command, enabled, marked);
    }
    bool DoCommand(CPCommandID command) override { return this->RunAsMenuItem(command); }

    CPViewToolbarView& GetToolbar() const { return *fToolbar; }
    CPContainerView& GetUpperContainer() const { return *fUpper; }
    // The lower pane's help text, or null when it shows something else.
    QLMMainWindowMessageSubDisplay* GetHelpSubDisplay() const
    {
        return dynamic_cast<QLMMainWindowMessageSubDisplay*>(this->GetSubDisplay());
    }

protected:
    // The module opens in the display's window.
    virtual void OpenModule(CPWindow* window) = 0;
    // The kept record applied to the lower pane.
    virtual void RestoreLowerPane() = 0;
    virtual void UpdatePeriodText() = 0;
    // The views' part of the display state: scroll position and selection.
    virtual void ApplyViewState(const QLMDisplayState& state) = 0;
    virtual void KeepViewState(QLMDisplayState& state) = 0;
    // The module's views, in the upper pane under the strip.
    virtual void BuildViews(CPWindow* window, const QLMModulePaneLayout& layout) = 0;

    // The whole display, from its own constructor (so that its overrides
    // answer): the split view, the upper pane with its strip and the views,
    // the lower pane, the strip's items, then the module opened in the window.
    // What a failure leaves goes with the bases' destructors.
    void BuildPanes(const QLMModulePaneLayout& layout)
    {
        CPWindow* cpWindow = this->GetMainWindow().GetWindow();
        auto split = std::make_unique<QLMMainWindowSplitView>(*this, cpWindow, &Base::GetContainer(), 1, 0, 0,
                                                              -1, -1, kCPWidthFollows | kCPHeightFollows,
                                                              kTopOverBottom);
        QLMMainWindowSplitView& splitView = *split;
        this->SetSplitView(std::move(split));
        fUpper = std::make_unique<CPContainerView>(cpWindow, &splitView, layout.upper, 0, 0, -1, -1,
                                                   layout.upperResize);
        fToolbar = std::make_unique<CPViewToolbarView>(cpWindow, fUpper.get(), layout.toolbar, 0, 0, -1,
                                                       CPViewToolbarView::kHeight, kCPWidthFollows, false);
        BuildViews(cpWindow, layout);
        this->SetLowerPane(std::make_unique<CPContainerView>(cpWindow, &splitView, layout.lower, 0, 0, -1, -1,
                                                             kCPWidthFollows | kCPHeightFollows));
        splitView.SetDividerPosition(1, splitView.GetHeight() / layout.dividerShare);
        this->BuildToolbar(*fToolbar);
        OpenModule(cpWindow);
    }
    std::unique_ptr<QLMMainWindowDisplay> NewMessage(CPContainerView& container, const char* text)
    {
        return std::make_unique<QLMMainWindowMessageSubDisplay>(this->GetMainWindow(), this->GetItemId(), 0,
                                                                container, text);
    }

private:
    // The split view's panes one above the other.
    static constexpr uint8_t kTopOverBottom = 1;

    std::unique_ptr<CPContainerView> fUpper;
    std::unique_ptr<CPViewToolbarView> fToolbar;
};
