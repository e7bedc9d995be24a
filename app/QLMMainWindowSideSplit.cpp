#include "app/QLMMainWindowSideSplit.h"

#include "ui/CPViewToolbarView.h"

#include <algorithm>

namespace {

// The width the pane needs for each strip it holds to have its least width; a strip narrower than the pane
// (beside another pane) needs what the others take besides.
int32_t StripsLeastWidth(const CPPane& pane, int32_t paneWidth)
{
    int32_t least = 0;
    if (const auto* strip = dynamic_cast<const CPViewToolbarView*>(&pane))
        least = strip->GetLeastWidth() + std::max(0, paneWidth - strip->GetWidth());
    if (const auto* container = dynamic_cast<const CPPaneContainer*>(&pane)) {
        CPPane* child = nullptr;
        for (uint32_t i = 1; container->GetPaneAt(i, child); ++i)
            if (child)
                least = std::max(least, StripsLeastWidth(*child, paneWidth));
    }
    return least;
}

} // namespace

int32_t QLMMainWindowSideSplit::GetMinimumPaneSize(int16_t pane) const
{
    const int32_t least = CPSplitView::GetMinimumPaneSize(pane);
    CPPane* display = nullptr;
    if (pane != 2 || GetDirection() != 0 || !GetPaneAt(2, display) || !display)
        return least;
    // The split gives the second pane its minimum less the divider.
    return std::max(least, StripsLeastWidth(*display, display->GetWidth()) + GetDividerThickness());
}

int32_t QLMMainWindowSideSplit::GetMaximumPaneSize(int16_t pane) const
{
    const int32_t most = CPSplitView::GetMaximumPaneSize(pane);
    if (pane != 1)
        return most;
    const int32_t left = GetWidth() - GetMinimumPaneSize(2);
    return std::clamp(left, GetMinimumPaneSize(1), most);
}
