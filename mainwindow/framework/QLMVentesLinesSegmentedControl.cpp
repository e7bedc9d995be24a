/*
 * Builds two segmented controls and maps one sales mode to the segment each of them selects. A
 * single mode number stands for both choices, so two tables of seven entries split it, and each
 * SelectMode reads its own. Segments count from 1, which leaves 0 free for a mode out of range.
 */
#include "mainwindow/framework/QLMVentesLinesSegmentedControl.h"

#include "core/CPUnicode.h"

namespace {

struct Segment {
    const char* label;
    CPCommandID command;
};

// The order of the list fixes the segment numbers, and the mode tables refer to those numbers.
void AppendSegments(CPSegmentedControl& control, std::initializer_list<Segment> segments)
{
    Str255 text;
    for (const Segment& segment : segments)
        control.AppendSegment(CPUTF8StringToPString(segment.label, text), segment.command, false);
}

// The segment of each mode 1 to 7, by selector.
constexpr int16_t kMQSegments[] = {1, 2, 3, 1, 2, 1, 2};
// Both tables are read at mode - 1: mode 5 gives 2 and 2, "Q" with "N/N-1", and mode 7 gives 2 and
// 3, "Q" with "N/N-2". "M/Q" occurs only in mode 3, with "N" alone.
constexpr int16_t kPeriodSegments[] = {1, 1, 1, 2, 2, 3, 3};

} // namespace

// The range test comes before the lookup, so mode 0 or 8 never indexes outside the table.
int16_t QLMVentesAmountsSegment(int16_t mode) { return mode >= 1 && mode <= 7 ? kMQSegments[mode - 1] : int16_t(0); }

int16_t QLMVentesYearsSegment(int16_t mode) { return mode >= 1 && mode <= 7 ? kPeriodSegments[mode - 1] : int16_t(0); }

QLMVentesLinesMQSegmentedControl::QLMVentesLinesMQSegmentedControl(CPCommandHandler* handler, CPWindow* window,
                                                                   CPPaneContainer* parent, int32_t id, int16_t left,
                                                                   int16_t top, int16_t height, uint64_t autoresize)
    : CPSegmentedControl(handler, nullptr, window, parent, id, left, top, kWidth, height, autoresize,
                         kCPSegmentsSelectOne, 0)
{
    AppendSegments(*this, {{"M", 7000}, {"Q", 7001}, {"M/Q", 7002}});
}

void QLMVentesLinesMQSegmentedControl::SelectMode(int16_t mode) { SelectSegment(QLMVentesAmountsSegment(mode)); }

QLMVentesLinesPeriodSegmentedControl::QLMVentesLinesPeriodSegmentedControl(CPCommandHandler* handler,
                                                                           CPWindow* window, CPPaneContainer* parent,
                                                                           int32_t id, int16_t left, int16_t top,
                                                                           int16_t height, uint64_t autoresize)
    : CPSegmentedControl(handler, nullptr, window, parent, id, left, top, kWidth, height, autoresize,
                         kCPSegmentsSelectOne, 0)
{
    // The commands are not consecutive, so each is written out and cannot be worked out from the
    // segment number.
    AppendSegments(*this, {{"N", 9100}, {"N/N-1", 9103}, {"N/N-2", 9104}});
}

void QLMVentesLinesPeriodSegmentedControl::SelectMode(int16_t mode) { SelectSegment(QLMVentesYearsSegment(mode)); }
