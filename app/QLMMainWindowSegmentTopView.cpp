#include "app/QLMMainWindowSegmentTopView.h"

#include "app/QLMMainWindowContainerView.h"

namespace {
// The strip of segments above the content.
constexpr int16_t kStripHeight = 30;
} // namespace

QLMMainWindowSegmentTopView::QLMMainWindowSegmentTopView(QLMMainWindow& window, std::string className,
                                                         int16_t familyId, int16_t displayId, CPWindow* cpWindow,
                                                         CPPaneContainer* parent, int32_t id, int16_t left,
                                                         int16_t top, int16_t width, int16_t height,
                                                         uint64_t autoresize)
    : CPContainerView(cpWindow, parent, id, left, top, width, height, autoresize),
      fMainWindow(window),
      fClassName(std::move(className)),
      fFamilyId(familyId),
      fSelectedDisplay(displayId)
{
    fContent = std::make_unique<CPContainerView>(cpWindow, this, 1, 0, kStripHeight, -1, -1,
                                                 kCPWidthFollows | kCPHeightFollows);
}

QLMMainWindowSegmentTopView::~QLMMainWindowSegmentTopView() { QLMDeletePane(fContent); }
