// The segment bar over the displays of one family (receipts, expenses,
// clients...): a strip of segments on top and the content pane below, where
// the family's displays are exchanged while the bar stays. A click on a
// segment shows the display of that segment.
#pragma once

#include "ui/CPScrollerView.h"
#include "ui/CPSegmentedControl.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLMMainWindow;
class QLMMainWindowSegmentTopView;

// The bar's background.
class QLMMainWindowSegmentTopViewBackGround : public CPView {
public:
    using CPView::CPView;
    void Draw(CPGraphicEnv& env, const Rect& area) override;
};

// The bar's segments: a click goes to the top view.
class QLMMainWindowTopOfViewSegmentedControl : public CPSegmentedControl {
public:
    QLMMainWindowTopOfViewSegmentedControl(QLMMainWindowSegmentTopView& owner, CPWindow* window,
                                           CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                           int16_t width, int16_t height, uint64_t autoresize);
    void HandleAction(int16_t segment) override;

private:
    QLMMainWindowSegmentTopView& fOwner;
};

class QLMMainWindowSegmentTopView : public CPContainerView {
public:
    static constexpr int16_t kBarHeight = 25;

    // The family's class name and id come from the display table; the value is the display that made the bar.
    // The class's segments come from the bars' table; the family id stands for the family's default display.
    QLMMainWindowSegmentTopView(QLMMainWindow& window, std::string className, int16_t familyId, int16_t displayId,
                                CPWindow* cpWindow, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                int16_t width, int16_t height, uint64_t autoresize);
    ~QLMMainWindowSegmentTopView() override;

    int16_t GetFamilyId() const { return fFamilyId; }
    int16_t GetValue() const { return fValue; }
    // The display of the family id itself; 0 for a bar without segments of its own.
    int16_t GetDefaultDisplay() const { return fDefault; }
    const std::string& GetClassName() const { return fClassName; }
    CPPane& GetContentPane() const { return *fContent; }
    QLMMainWindowTopOfViewSegmentedControl& GetSegments() const { return *fSegments; }

    // A text segment " title  " that shows that display (UTF-8).
    void AddSegment(std::string_view title, int16_t displayId);
    // The first segment of that display (of the default one for the family id), then the control
    // centred; an absent id keeps the selection.
    void SelectSegmentOf(int16_t displayId);
    // The display of the selected segment, 0 for none.
    int16_t GetSelectedDisplay() const;
    // The bar follows the view's width: centred, never past its left edge, and no wider than the view, its titles
    // then shortened with an ellipsis by the segments themselves.
    void HookFrameChanged(int16_t width, int16_t height) override;
    // Segment i (1-based) shows display i of the list; moved onto by the keys, it opens no window, and pressed
    // again it asks what it held.
    void SegmentClicked(int16_t segment);

private:
    void PlaceSegments();

    QLMMainWindow& fMainWindow;
    std::string fClassName;
    int16_t fFamilyId;
    int16_t fValue;
    int16_t fDefault = 0;
    std::unique_ptr<QLMMainWindowSegmentTopViewBackGround> fBackground;
    std::unique_ptr<QLMMainWindowTopOfViewSegmentedControl> fSegments;
    std::unique_ptr<CPContainerView> fContent;
    std::vector<int16_t> fDisplayIds;
    // The width the segments take with their titles whole.
    int16_t fWholeWidth = 0;
};
