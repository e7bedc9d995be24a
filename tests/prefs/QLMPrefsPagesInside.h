// Each page of a tab form no wider than its tab's pages, every item inside
// the box, panel or page that holds it, in the arranger's frames.
#pragma once

#include "prefs/QLMPrefsTabFormView.h"
#include "ui/CPFormViewContainerItem.h"

#include <gtest/gtest.h>

#include <string>

// A pane that is no container ends the descent. Otherwise its direct panes are checked, then their
// own, so a box inside a page is measured against that page and its items against the box.
inline void QLMExpectItemsInside(CPPane& holder, const std::string& where)
{
    auto* container = dynamic_cast<CPPaneContainer*>(&holder);
    if (!container)
        return;
    Rect bounds;
    holder.GetFrame(bounds);
    // Only the holder's size counts: a child's frame starts from the holder's corner, so in a
    // holder 200 wide an item from 150 to 210 fails.
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    for (uint32_t i = 1; i <= container->CountPanes(); ++i) {
        CPPane* child = nullptr;
        if (!container->GetPaneAt(i, child) || !child)
            continue;
        Rect r;
        child->GetFrame(r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height)
            << where << ": an item at " << r.left << "," << r.top << " to " << r.right << "," << r.bottom << " in "
            << width << " x " << height;
        QLMExpectItemsInside(*child, where);
    }
}

inline void QLMExpectPagesInsideTheirTab(QLMPrefsTabFormView& form, const std::string& name)
{
    Rect content;
    form.GetTab()->GetFrameRect(content);
    // Tabs count from 1, and the null page after the last one ends the loop.
    for (int16_t tab = 1; form.GetPage(tab); ++tab) {
        CPFormView* page = form.GetPage(tab)->GetForm();
        Rect frame;
        page->GetFrame(frame);
        const std::string where = name + " tab " + std::to_string(tab);
        // The width alone is compared with the tab here, not the height.
        EXPECT_LE(frame.right - frame.left, content.right - content.left) << where;
        QLMExpectItemsInside(*page, where);
    }
}
