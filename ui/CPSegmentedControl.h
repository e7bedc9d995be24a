// A row of segments, each with a label or a picture and a command of its own
// kept as the segment's tag. Segment numbers are 1-based.
#pragma once

#include "ui/CPControl.h"

// Selection modes; any other value keeps the platform's one-selected default.
enum : uint8_t {
    kCPSegmentsMomentary = 0,
    kCPSegmentsSelectOne = 1,
    kCPSegmentsSelectAny = 2,
};
// Style 1 is the top-of-view look; any other the standard one.
constexpr uint8_t kCPTopOfViewSegments = 1;

class CPSegmentedControl : public CPControl {
public:
    CPSegmentedControl(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPWindow* window,
                       CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                       int16_t height, uint64_t autoresize, uint8_t selectionMode, uint8_t style);

    virtual void SetSegmentCommand(int16_t segment, CPCommandID command);
    virtual CPCommandID GetSegmentCommand(int16_t segment) const;
    virtual void HandleAction(int16_t segment) { DoCommand(GetSegmentCommand(segment)); }

    CPSegmentedPeer* GetSegmentedControl() const { return fSegments; }
    int16_t CountSegments() const;
    void AppendSegment(ConstStringPtr label, CPCommandID command, bool sizeToFit);
    void AppendImageSegment(ConstStringPtr picture, CPCommandID command, bool sizeToFit);
    // A picture's segment says what it does in its help tag, which readers read as its name.
    void SetSegmentToolTip(int16_t segment, ConstStringPtr text);
    // Numbers outside 1..count change nothing.
    void SelectSegment(int16_t segment);
    // 0 when none is selected.
    int16_t GetSelectedSegment() const;
    // In HandleAction: the segment comes by a move of the keys along the control, not pressed.
    bool ChosenByMove() const { return fSegments->ChoosesByMove(); }

    // The peer's action, with the selected segment (1-based).
    void ActionFromPeer(int16_t segment) { HandleAction(segment); }

private:
    CPSegmentedPeer* fSegments;
};
