/*
 * Ties the filler and the split view of an account's treasury to their module. Each hands its
 * address to the module when built and withdraws it when destroyed, and the divider asks the
 * module for its panes at each call instead of keeping pointers, so the panes can be built or
 * replaced after it. The module must outlive both views, since their destructors still call it.
 */
#include "account/tresor/QLMCompteTresorViews.h"

#include "account/tresor/QLMCompteTresor.h"
#include "ui/lists/CPListView.h"

namespace {
// The divider's panes one above the other.
constexpr uint8_t kDividerTopOverBottom = 1;
} // namespace

QLMCompteTresorFillerView::QLMCompteTresorFillerView(QLMCompteTresor& tresor, CPWindow* window,
                                                     CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPPlacardView(window, parent, id, left, top, width, height, autoresize), fTresor(tresor)
{
    tresor.SetFillerView(this);
}

QLMCompteTresorFillerView::~QLMCompteTresorFillerView()
{
    if (fTresor.GetFillerView() == this)
        fTresor.SetFillerView(nullptr);
}

QLMCompteTresorViewDivider::QLMCompteTresorViewDivider(QLMCompteTresor& tresor, CPWindow* window,
                                                       CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                       int16_t width, int16_t height, uint64_t autoresize)
    : CPOldSplitView(window, parent, id, left, top, width, height, autoresize, kDividerTopOverBottom),
      fTresor(tresor)
{
    tresor.SetDivider(this);
}

QLMCompteTresorViewDivider::~QLMCompteTresorViewDivider()
{
    // Another divider may have recorded itself since; its pointer must then stay.
    if (fTresor.GetDivider() == this)
        fTresor.SetDivider(nullptr);
}

CPPane* QLMCompteTresorViewDivider::GetFirstPane() const { return fTresor.GetScrollView(); }

CPPane* QLMCompteTresorViewDivider::GetSecondPane() const { return fTresor.GetSimuList(); }
