// The portable base of the standard controls: a pane that carries one
// command, sends it to its supervisor when the user acts on it and shows the
// command's state. The enabled state, title and value live in the peer.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPPane.h"

// The message that command states must be evaluated again.
constexpr OSType kCPCommandsChanged = CPFourCC("CMDN");

class CPControl : public CPPane, public CPListener {
public:
    CPControl(CPCommandHandler* supervisor, CPBroadcaster* broadcaster);

    // The supervisor's answers; false without a supervisor.
    virtual bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked);
    virtual bool DoCommand(CPCommandID command);
    virtual void SetCommand(CPCommandID command);
    virtual CPCommandID GetCommand() const;
    virtual ConstStringPtr SetTitle(ConstStringPtr title);
    // At most 254 bytes.
    virtual StringPtr GetTitle(StringPtr out) const;
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    // Enabled state and mark follow the command's status.
    virtual void UpdateStatus();
    virtual void SetIntValue(int32_t value);
    virtual int32_t GetIntValue() const;
    // 0 off, 1 on, 2 mixed; the base keeps no state.
    virtual void SetState(int16_t) {}
    virtual int16_t GetState() const { return 0; }
    virtual void SetFont(bool bold, int16_t size, bool sizeToFit);
    virtual bool Validate(StringPtr /*message*/) { return true; }
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;
    // Handled and enabled together.
    virtual bool ValidateCommand();
    using CPPane::Click;
    virtual void Click() { DoCommand(GetCommand()); }

    CPControlPeer* GetControl() const { return fControl; }
    CPCommandHandler* GetSupervisor() const { return fSupervisor; }

protected:
    // The shared construction: the peer, then the command unless told not to,
    // then the attachment to the container or else the window.
    void InstallPeer(std::unique_ptr<CPControlPeer> peer, bool withCommand, CPCommandID command, CPWindow* window,
                     CPPaneContainer* container, int32_t id, int16_t left, int16_t top, int16_t width,
                     int16_t height, uint64_t autoresize);
    // For the kinds whose settings come between the command and the attachment.
    void InstallPeerOnly(std::unique_ptr<CPControlPeer> peer);
    // An action of the user: exceptions are swallowed, so a failing command
    // leaves the control usable.
    template <class F>
    static void Guarded(F&& action)
    {
        try {
            action();
        } catch (...) {
        }
    }

private:
    CPControlPeer* fControl = nullptr;
    CPCommandHandler* fSupervisor;
    CPBroadcaster* fBroadcaster;
};
