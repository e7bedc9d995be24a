#include "mainwindow/framework/QLMPeriodSegmentedControl.h"

#include "core/CPUnicode.h"

namespace {
constexpr int16_t kFree = 7;
} // namespace

QLMPeriodSegmentedControl::QLMPeriodSegmentedControl(CPCommandHandler* handler, CPWindow* window,
                                                     CPPaneContainer* parent, int32_t id, int16_t left, int16_t top,
                                                     int16_t width, int16_t height, uint64_t autoresize)
    : CPSegmentedControl(handler, nullptr, window, parent, id, left, top, width, height, autoresize,
                         kCPSegmentsSelectOne, 0)
{
    SetSize(kWidth, GetHeight(), false);
    Str255 text;
    AppendImageSegment(CPUTF8StringToPString("vtb_nav_previous.png", text), kQLMPeriodPreviousCommand, false);
    const char* lengths[] = {"3", "6", "9", "12", "24"};
    for (int i = 0; i < 5; ++i)
        AppendSegment(CPUTF8StringToPString(lengths[i], text), kQLMPeriod3Command + i, false);
    AppendSegment(CPUTF8StringToPString("...", text), kQLMPeriodFreeCommand, false);
    AppendImageSegment(CPUTF8StringToPString("vtb_nav_next.png", text), kQLMPeriodNextCommand, false);
    // The arrows say what they do.
    SetSegmentToolTip(1, CPUTF8StringToPString("Période précédente", text));
    SetSegmentToolTip(CountSegments(), CPUTF8StringToPString("Période suivante", text));
}

void QLMPeriodSegmentedControl::SelectPeriodSegment(int16_t segment)
{
    if (segment == fSelected && GetSelectedSegment() == segment)
        return;
    SelectSegment(segment);
    fSelected = segment;
}

void QLMPeriodSegmentedControl::SelectMonths(int32_t months)
{
    switch (months) {
    case 3:
        SelectPeriodSegment(2);
        break;
    case 6:
        SelectPeriodSegment(3);
        break;
    case 9:
        SelectPeriodSegment(4);
        break;
    case 12:
        SelectPeriodSegment(5);
        break;
    case 24:
        SelectPeriodSegment(6);
        break;
    default:
        SelectPeriodSegment(kFree);
        break;
    }
}

void QLMPeriodSegmentedControl::HandleAction(int16_t segment)
{
    // Moved onto by the keys, "..." asks for no length: Return or Space on it does.
    if (segment == kFree && ChosenByMove()) {
        SelectSegment(fSelected);
        return;
    }
    CPSegmentedControl::HandleAction(segment);
    // The display has selected the length it shows (a question answered no leaves it): the segment the click
    // pressed goes back to it.
    SelectSegment(fSelected);
}
