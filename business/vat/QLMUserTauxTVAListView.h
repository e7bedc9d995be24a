// The view of the group's VAT rates and of its VAT declarations: no focus
// ring, and alternating rows when the group's "Effet listing" is on.
#pragma once

#include "ui/dataviewer/CPDataViewerListView.h"

class QLMUserPreferences;

class QLMUserTauxTVAListView : public CPDataViewerListView {
public:
    QLMUserTauxTVAListView(QLMUserPreferences& group, CPDataViewer& viewer, CPWindow* window,
                           CPPaneContainer* parent, int32_t id, int16_t left, int16_t top, int16_t width,
                           int16_t height, uint64_t autoresize);

    QLMUserPreferences& GetGroup() const { return fGroup; }

private:
    QLMUserPreferences& fGroup;
};
