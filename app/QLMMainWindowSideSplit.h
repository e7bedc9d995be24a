// The main window's split of its side lists and its display: the display's pane keeps the room its strips
// need to hold their items, so that the side lists' divider stops before a strip's controls would lie over
// one another.
#pragma once

#include "ui/CPSplitView.h"

class QLMMainWindowSideSplit : public CPSplitView {
public:
    using CPSplitView::CPSplitView;

    // The display's pane: the least width of the widest of its strips, and never below the toolkit's minimum.
    int32_t GetMinimumPaneSize(int16_t pane) const override;
    // The side lists: what the display's pane leaves of the split.
    int32_t GetMaximumPaneSize(int16_t pane) const override;
};
