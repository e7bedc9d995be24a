/*
 * Sets up a list view on the group's VAT data; the listing preference is read once, at
 * construction, and nothing in this class applies a later change to an open view.
 */
#include "business/vat/QLMUserTauxTVAListView.h"

#include "group/QLMUserPreferences.h"

QLMUserTauxTVAListView::QLMUserTauxTVAListView(QLMUserPreferences& group, CPDataViewer& viewer, CPWindow* window,
                                               CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                               int16_t width, int16_t height, uint64_t autoresize)
    : CPDataViewerListView(viewer, window, parent, id, left, top, width, height, autoresize), fGroup(group)
{
    SetFocusRing(false);
    SetAlternatingRows(group.ShowsListingEffect());
}
