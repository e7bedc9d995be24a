// The two line selectors of the sales tables' strip: amounts, quantities or
// both ("M", "Q", "M/Q"), and the period alone or beside one or two years
// before ("N", "N/N-1", "N/N-2"). Each segment sends its command to the
// table; each selects its segment of a sales display mode (1 to 7), none
// for another mode.
#pragma once

#include "ui/CPSegmentedControl.h"

// The segments of a sales display mode: "M" 1, "Q" 2 or "M/Q" 3, and "N" 1,
// "N/N-1" 2 or "N/N-2" 3; 0 for a mode outside 1 to 7.
int16_t QLMVentesAmountsSegment(int16_t mode);
int16_t QLMVentesYearsSegment(int16_t mode);

class QLMVentesLinesMQSegmentedControl : public CPSegmentedControl {
public:
    static constexpr int16_t kWidth = 108;
    QLMVentesLinesMQSegmentedControl(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent,
                                     int32_t id, int16_t left, int16_t top, int16_t height, uint64_t autoresize);
    void SelectMode(int16_t mode);
};

class QLMVentesLinesPeriodSegmentedControl : public CPSegmentedControl {
public:
    static constexpr int16_t kWidth = 138;
    QLMVentesLinesPeriodSegmentedControl(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent,
                                         int32_t id, int16_t left, int16_t top, int16_t height, uint64_t autoresize);
    void SelectMode(int16_t mode);
};
