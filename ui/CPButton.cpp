/*
 * Builds the clickable controls as thin shells over platform peers, which come from the peer
 * factory. CPButton creates its peer, keeps a typed pointer to it and then sets command, type and
 * position. Its subclasses let that constructor finish and adjust the existing peer in their own
 * bodies, so their settings win over the ones made there. Check boxes and radio buttons derive
 * from CPControl directly and pass their peer and placement to InstallPeer in one call. Text
 * arrives as Pascal strings and is converted to UTF-8 on its way to a peer.
 */
#include "ui/CPButton.h"

#include "core/CPUnicode.h"

CPButton::CPButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                   CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                   uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title)
    : CPControl(supervisor, broadcaster)
{
    std::unique_ptr<CPButtonPeer> peer =
        CPGetPeerFactory().MakeButton(*this, CPFrameOf(left, top, width, height), CPPStringToUTF8String(title));
    // Taken before the move, which leaves the local pointer empty. The other methods use fButton
    // without a null test, so the factory must return a real button.
    fButton = peer.get();
    InstallPeerOnly(std::move(peer));
    SetCommand(command);
    // Virtual, but during construction the CPButton version runs, even for an object of a derived
    // class that overrides it.
    SetPushOnPushOff(pushOnPushOff ? 1 : 0);
    AttachTo(window, container, id, left, top, width, height, autoresize);
}

// Returns the caller's own pointer, not a copy or the converted text.
ConstStringPtr CPButton::SetTitle(ConstStringPtr title)
{
    fButton->SetTitle(CPPStringToUTF8String(title));
    return title;
}

void CPButton::SetState(int16_t state)
{
    // Indexed by the control's own state numbers 0, 1 and 2, so the platform constants may have
    // other values. State 2 picks the mixed entry; -1 or 3 fails the range test and leaves the
    // button as it was.
    static constexpr int kPlatform[] = {kCPPlatformOffState, kCPPlatformOnState, kCPPlatformMixedState};
    if (state >= 0 && state <= 2)
        fButton->SetState(kPlatform[state]);
}

// The reverse of the table in SetState. A platform value that is neither mixed nor on reads as 0.
int16_t CPButton::GetState() const
{
    switch (fButton->GetState()) {
    case kCPPlatformMixedState:
        return 2;
    case kCPPlatformOnState:
        return 1;
    default:
        return 0;
    }
}

void CPButton::SetPushOnPushOff(int16_t mode)
{
    if (mode == 0)
        fButton->SetButtonType(kCPMomentaryButton);
    else if (mode == 1)
        fButton->SetButtonType(kCPPushOnPushOffButton);
}

void CPButton::SetToolTip(ConstStringPtr text) { fButton->SetToolTip(CPPStringToUTF8String(text)); }

// SetDefault and SetCancel write the same key equivalent, so the later call replaces the earlier
// one, even when it passes false. One button cannot answer to both Return and Escape.
void CPButton::SetDefault(bool isDefault) { fButton->SetKeyEquivalent(isDefault ? "\r" : ""); }

void CPButton::SetCancel(bool isCancel) { fButton->SetKeyEquivalent(isCancel ? "\x1b" : ""); }

// Needs fButton, so a derived class can call it only once the CPButton constructor has run, as the
// picture classes do from their constructor bodies. It writes the tool tip straight to the peer
// and does not pass through the virtual SetToolTip.
void CPButton::SetPicture(ConstStringPtr picture, ConstStringPtr toolTip)
{
    fButton->SetImageName(CPPStringToUTF8String(picture));
    fButton->SetToolTip(CPPStringToUTF8String(toolTip));
}

CPImageButton::CPImageButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                             CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                             CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                             int16_t height, uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title)
    : CPButton(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
               pushOnPushOff, title)
{
    SetPicture(picture, toolTip);
}

void CPImageButton::SetBordered(bool bordered) { GetButton()->SetBordered(bordered); }

CPPushOnPushOffImageButton::CPPushOnPushOffImageButton(ConstStringPtr picture, ConstStringPtr toolTip,
                                                       CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                                                       CPCommandID command, CPWindow* window,
                                                       CPPaneContainer* container, int32_t id, int16_t left,
                                                       int16_t top, int16_t width, int16_t height,
                                                       uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title)
    : CPImageButton(picture, toolTip, supervisor, broadcaster, command, window, container, id, left, top, width,
                    height, autoresize, pushOnPushOff, title)
{
    // Replaces the type that the base constructor chose from pushOnPushOff, so the button ends up
    // push-on/push-off even when that argument is false.
    GetButton()->SetButtonType(kCPPushOnPushOffButton);
    UpdateStatus();
}

namespace {
// The bezel style and font size are shared by CPViewHeaderImageButton and CPViewHeaderButton, so a
// change here keeps the two kinds alike.
constexpr int kRoundedRectBezel = 12;
constexpr int16_t kHeaderFontSize = 10;
} // namespace

CPViewHeaderImageButton::CPViewHeaderImageButton(ConstStringPtr picture, ConstStringPtr toolTip,
                                                 CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                                                 CPCommandID command, CPWindow* window, CPPaneContainer* container,
                                                 int32_t id, int16_t left, int16_t top, int16_t width,
                                                 int16_t height, uint64_t autoresize, bool pushOnPushOff,
                                                 ConstStringPtr title)
    : CPImageButton(picture, toolTip, supervisor, broadcaster, command, window, container, id, left, top, width,
                    height, autoresize, pushOnPushOff, title)
{
    SetFont(false, kHeaderFontSize, false);
    GetButton()->SetBezelStyle(kRoundedRectBezel);
}

CPPictureButton::CPPictureButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                                 CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                                 CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                                 int16_t height, uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title)
    : CPButton(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
               pushOnPushOff, title)
{
    SetPicture(picture, toolTip);
    // Overrides the type set from pushOnPushOff; that argument has no lasting effect on a picture
    // button.
    GetButton()->SetButtonType(kCPToggleButton);
    GetButton()->SetBordered(false);
}

CPViewHeaderButton::CPViewHeaderButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster,
                                       CPCommandID command, CPWindow* window, CPPaneContainer* container, int32_t id,
                                       int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                                       bool pushOnPushOff, ConstStringPtr title)
    : CPButton(supervisor, broadcaster, command, window, container, id, left, top, width, height, autoresize,
               pushOnPushOff, title)
{
    // The same font and bezel calls as in CPViewHeaderImageButton. The two classes have no common
    // header base, so a change of look made in one constructor must be repeated in the other.
    SetFont(false, kHeaderFontSize, false);
    GetButton()->SetBezelStyle(kRoundedRectBezel);
}

CPCheckBox::CPCheckBox(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                       CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                       int16_t width, int16_t height, uint64_t autoresize, ConstStringPtr title, bool value)
    : CPControl(supervisor, broadcaster)
{
    // The starting value goes to the factory with the title, so no separate state call follows.
    InstallPeer(CPGetPeerFactory().MakeCheckBox(*this, CPFrameOf(left, top, width, height),
                                                CPPStringToUTF8String(title), value),
                true, command, window, container, id, left, top, width, height, autoresize);
}

CPRadioButton::CPRadioButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                             CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                             int16_t width, int16_t height, uint64_t autoresize, int32_t group, ConstStringPtr title,
                             bool value)
    : CPControl(supervisor, broadcaster)
{
    // The group is handed over as given, not reduced by CPRadioGroupSet first.
    InstallPeer(CPGetPeerFactory().MakeRadioButton(*this, CPFrameOf(left, top, width, height), group,
                                                   CPPStringToUTF8String(title), value),
                true, command, window, container, id, left, top, width, height, autoresize);
}

ConstStringPtr CPRadioButton::SetTitle(ConstStringPtr title)
{
    CPControl::SetTitle(title);
    // Fitting comes after the base call because the size depends on the new title. Without a peer
    // there is nothing to fit, and the title is still returned.
    if (CPControlPeer* control = GetControl())
        control->SizeToFit();
    return title;
}

// Groups 1 and 29 map to themselves, while 0, -5 and 30 all map to 0, so buttons with groups 30
// and 40 fall into one set.
int32_t CPRadioGroupSet(int32_t group) { return group >= 1 && group <= 29 ? group : 0; }
