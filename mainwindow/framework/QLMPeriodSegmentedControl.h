// The period selector of a display's toolbar strip: the arrows move the
// period back and forth, the segments between them choose its length in
// months (3, 6, 9, 12, 24) or any other ("..."). Each segment sends its command.
#pragma once

#include "ui/CPSegmentedControl.h"

enum : CPCommandID {
    kQLMPeriodFreeCommand = 9106,
    kQLMPeriodPreviousCommand = 9108,
    kQLMPeriodNextCommand = 9109,
    kQLMPeriod3Command = 9110,
    kQLMPeriod24Command = 9114,
};

class QLMPeriodSegmentedControl : public CPSegmentedControl {
public:
    static constexpr int16_t kWidth = 260;

    QLMPeriodSegmentedControl(CPCommandHandler* handler, CPWindow* window, CPPaneContainer* parent, int32_t id,
                              int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize);

    // Selects and remembers the segment when it changes.
    void SelectPeriodSegment(int16_t segment);
    // 3, 6, 9, 12 and 24 months have their segment; any other length the free one.
    void SelectMonths(int32_t months);
    int16_t GetRememberedSegment() const { return fSelected; }
    // The arrows act as push buttons and a length shows only once its display takes it: after its command the
    // control shows the length its display last selected; "..." moved onto by the keys asks nothing.
    void HandleAction(int16_t segment) override;

private:
    int16_t fSelected = 0;
};
