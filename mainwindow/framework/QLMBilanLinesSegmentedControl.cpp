/*
 * A segmented control with five fixed comparison choices, one selected at a time, whose commands
 * run from 9100 to 9104 in label order.
 */
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"

#include "core/CPUnicode.h"

QLMBilanLinesSegmentedControl::QLMBilanLinesSegmentedControl(CPCommandHandler* handler, CPWindow* window,
                                                             CPPaneContainer* parent, int32_t id, int16_t left,
                                                             int16_t top, int16_t width, int16_t height,
                                                             uint64_t autoresize, uint8_t style)
    : CPSegmentedControl(handler, nullptr, window, parent, id, left, top, width, height, autoresize,
                         kCPSegmentsSelectOne, style)
{
    // The caller's width gives way to kWidth, while its height is kept.
    SetSize(kWidth, GetHeight(), false);
    const char* labels[] = {"N", "+/-", "?/•/√", "N/N-1", "N/N-2"};
    Str255 text;
    // The command follows from the label's index: "N/N-1", at index 3, sends 9103. Reordering the
    // labels changes what each one commands.
    for (int i = 0; i < 5; ++i)
        AppendSegment(CPUTF8StringToPString(labels[i], text), kQLMBilanLinesFirstCommand + i, false);
}
