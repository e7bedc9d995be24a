/*
 * Translates between the 1-based segment numbers of callers and the 0-based indexes of a platform
 * peer, where labels, pictures and command tags are kept. The constructor makes the peer and
 * installs it. The other methods forward to it through the raw pointer kept here, so it must stay
 * installed while they are used.
 */
#include "ui/CPSegmentedControl.h"

#include "core/CPUnicode.h"

CPSegmentedControl::CPSegmentedControl(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPWindow* window,
                                       CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                                       int16_t width, int16_t height, uint64_t autoresize, uint8_t selectionMode,
                                       uint8_t style)
    : CPControl(supervisor, broadcaster)
{
    std::unique_ptr<CPSegmentedPeer> peer = CPGetPeerFactory().MakeSegmentedControl(
        *this, selectionMode, style, CPFrameOf(left, top, width, height));
    // Taken before the move below, which leaves the local pointer null.
    fSegments = peer.get();
    InstallPeer(std::move(peer), false, 0, window, container, id, left, top, width, height, autoresize);
}

void CPSegmentedControl::SetSegmentCommand(int16_t segment, CPCommandID command)
{
    fSegments->SetSegmentTag(segment - 1, command);
}

CPCommandID CPSegmentedControl::GetSegmentCommand(int16_t segment) const
{
    return fSegments->GetSegmentTag(segment - 1);
}

int16_t CPSegmentedControl::CountSegments() const { return int16_t(fSegments->GetSegmentCount()); }

void CPSegmentedControl::AppendSegment(ConstStringPtr label, CPCommandID command, bool sizeToFit)
{
    // The count grows first so that the new index exists when it is filled: with two segments,
    // count is 3 and the label goes to index 2.
    const int count = fSegments->GetSegmentCount() + 1;
    fSegments->SetSegmentCount(count);
    fSegments->SetLabel(count - 1, CPPStringToUTF8String(label), command);
    if (sizeToFit)
        fSegments->SizeToFit();
}

void CPSegmentedControl::AppendImageSegment(ConstStringPtr picture, CPCommandID command, bool sizeToFit)
{
    const int count = fSegments->GetSegmentCount() + 1;
    fSegments->SetSegmentCount(count);
    fSegments->SetImage(count - 1, CPPStringToUTF8String(picture), command);
    if (sizeToFit)
        fSegments->SizeToFit();
}

void CPSegmentedControl::SetSegmentToolTip(int16_t segment, ConstStringPtr text)
{
    // With no segments the count is 0, so every number is refused here.
    if (segment >= 1 && segment <= CountSegments())
        fSegments->SetSegmentToolTip(segment - 1, CPPStringToUTF8String(text));
}

void CPSegmentedControl::SelectSegment(int16_t segment)
{
    if (segment >= 1 && segment <= CountSegments())
        fSegments->SelectSegment(segment - 1);
}

// A peer index of 0 answers 1, and -1 answers 0.
int16_t CPSegmentedControl::GetSelectedSegment() const { return int16_t(fSegments->GetSelectedSegment() + 1); }
