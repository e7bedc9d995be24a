// The segment bar over the displays of one family (receipts, expenses,
// clients...): a strip of segments on top and the content pane below, where
// the family's displays are exchanged while the bar stays.
#pragma once

#include "ui/CPScrollerView.h"

#include <memory>
#include <string>

class QLMMainWindow;

class QLMMainWindowSegmentTopView : public CPContainerView {
public:
    // The family's class name and id come from the display table.
    QLMMainWindowSegmentTopView(QLMMainWindow& window, std::string className, int16_t familyId, int16_t displayId,
                                CPWindow* cpWindow, CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                int16_t width, int16_t height, uint64_t autoresize);
    ~QLMMainWindowSegmentTopView() override;

    int16_t GetFamilyId() const { return fFamilyId; }
    const std::string& GetClassName() const { return fClassName; }
    CPPane& GetContentPane() const { return *fContent; }
    void SelectSegmentOf(int16_t displayId) { fSelectedDisplay = displayId; }
    int16_t GetSelectedDisplay() const { return fSelectedDisplay; }

private:
    QLMMainWindow& fMainWindow;
    std::string fClassName;
    int16_t fFamilyId;
    int16_t fSelectedDisplay;
    std::unique_ptr<CPContainerView> fContent;
};
