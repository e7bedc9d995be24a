// The clickable controls: push buttons and their picture variants, check
// boxes and radio buttons. A click sends the control's command to its
// supervisor; exceptions of that command are swallowed.
#pragma once

#include "ui/CPControl.h"

class CPButton : public CPControl {
public:
    // Title may be null.
    CPButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
             CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
             uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title);

    ConstStringPtr SetTitle(ConstStringPtr title) override;
    void SetState(int16_t state) override;
    int16_t GetState() const override;
    // 0 momentary, 1 push-on/push-off; other values are ignored.
    virtual void SetPushOnPushOff(int16_t mode);
    virtual void SetToolTip(ConstStringPtr text);
    virtual void HandleAction() { DoCommand(GetCommand()); }

    CPButtonPeer* GetButton() const { return fButton; }
    void SetDefault(bool isDefault);
    void SetCancel(bool isCancel);

    // The peer's action.
    void ActionFromPeer()
    {
        Guarded([this] { HandleAction(); });
    }

protected:
    void SetPicture(ConstStringPtr picture, ConstStringPtr toolTip);

private:
    CPButtonPeer* fButton;
};

class CPImageButton : public CPButton {
public:
    CPImageButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                  CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window, CPPaneContainer* container,
                  int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                  bool pushOnPushOff, ConstStringPtr title);

    virtual void SetBordered(bool bordered);
};

// Shows its command's mark from the start.
class CPPushOnPushOffImageButton : public CPImageButton {
public:
    CPPushOnPushOffImageButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                               CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                               CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                               int16_t height, uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title);
};

// Small image buttons of view headers.
class CPViewHeaderImageButton : public CPImageButton {
public:
    CPViewHeaderImageButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                            CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                            CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                            int16_t height, uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title);
};

// A borderless toggling picture.
class CPPictureButton : public CPButton {
public:
    CPPictureButton(ConstStringPtr picture, ConstStringPtr toolTip, CPCommandHandler* supervisor,
                    CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window, CPPaneContainer* container,
                    int32_t id, int16_t left, int16_t top, int16_t width, int16_t height, uint64_t autoresize,
                    bool pushOnPushOff, ConstStringPtr title);
};

class CPViewHeaderButton : public CPButton {
public:
    CPViewHeaderButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command,
                       CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                       int16_t width, int16_t height, uint64_t autoresize, bool pushOnPushOff, ConstStringPtr title);
};

// Its value (0 or 1) is read with GetIntValue; the command's mark leaves it alone.
class CPCheckBox : public CPControl {
public:
    CPCheckBox(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
               CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
               uint64_t autoresize, ConstStringPtr title, bool value);

    virtual void HandleAction() { DoCommand(GetCommand()); }
    CPControlPeer* GetCheckBox() const { return GetControl(); }
    void ActionFromPeer()
    {
        Guarded([this] { HandleAction(); });
    }
};

// Radio buttons of one parent with the same group in 1..29 exclude each
// other; all those of a parent whose group lies outside 1..29 form one more set.
class CPRadioButton : public CPControl {
public:
    CPRadioButton(CPCommandHandler* supervisor, CPBroadcaster* broadcaster, CPCommandID command, CPWindow* window,
                  CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                  uint64_t autoresize, int32_t group, ConstStringPtr title, bool value);

    // The title, then the size that fits it.
    ConstStringPtr SetTitle(ConstStringPtr title) override;
    virtual void HandleAction() { DoCommand(GetCommand()); }
    CPControlPeer* GetRadioButton() const { return GetControl(); }
    void ActionFromPeer()
    {
        Guarded([this] { HandleAction(); });
    }
};

// The set a radio group belongs to within its parent: 1..29 their own, 0 for all others.
int32_t CPRadioGroupSet(int32_t group);
