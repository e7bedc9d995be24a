// The comparison selector of an analysis table's toolbar strip: the year
// alone, its differences, by status, or beside one or two years before.
// What each command does to the table is the display's business.
#pragma once

#include "ui/CPSegmentedControl.h"

enum : CPCommandID {
    kQLMBilanLinesFirstCommand = 9100,
};

class QLMBilanLinesSegmentedControl : public CPSegmentedControl {
public:
    static constexpr int16_t kWidth = 260;

    // The style goes to the segmented control.
    QLMBilanLinesSegmentedControl(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent, int32_t id,
                                  int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                  uint8_t style);
};
