/*
 * Titles, values and fonts go to the peer, while the command's status and execution are asked of
 * the supervisor. A commands-changed message leads to UpdateStatus, which reads the command from
 * the peer, gets its status from the supervisor and applies the answer through SetEnabled and
 * SetState. Until a peer is installed the setters do nothing and the getters give 0, false or an
 * untouched buffer.
 */
#include "ui/CPControl.h"

#include "core/CPUnicode.h"
#include "ui/CPPlatformValues.h"

CPControl::CPControl(CPCommandHandler* supervisor, CPBroadcaster* broadcaster)
    : fSupervisor(supervisor), fBroadcaster(broadcaster)
{
    if (broadcaster)
        broadcaster->AddListener(this, false);
}

void CPControl::InstallPeerOnly(std::unique_ptr<CPControlPeer> peer)
{
    // The raw pointer is taken first, because the move into SetPeer leaves the parameter empty.
    fControl = peer.get();
    SetPeer(std::move(peer));
}

void CPControl::InstallPeer(std::unique_ptr<CPControlPeer> peer, bool withCommand, CPCommandID command,
                            CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                            int16_t width, int16_t height, uint64_t autoresize)
{
    InstallPeerOnly(std::move(peer));
    // The command is stored in the peer, so it can be set only once the peer is installed.
    if (withCommand)
        SetCommand(command);
    AttachTo(window, container, id, left, top, width, height, autoresize);
}

bool CPControl::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    return fSupervisor && fSupervisor->GetCommandStatus(command, enabled, marked);
}

bool CPControl::DoCommand(CPCommandID command) { return fSupervisor && fSupervisor->DoCommand(command); }

void CPControl::SetCommand(CPCommandID command)
{
    if (fControl)
        fControl->SetCommand(command);
}

CPCommandID CPControl::GetCommand() const { return fControl ? fControl->GetCommand() : 0; }

ConstStringPtr CPControl::SetTitle(ConstStringPtr title)
{
    if (fControl)
        fControl->SetTitle(CPPStringToUTF8String(title));
    return title;
}

StringPtr CPControl::GetTitle(StringPtr out) const
{
    if (fControl)
        CPPlatformToPString(fControl->GetTitle(), out);
    return out;
}

void CPControl::SetEnabled(bool enabled)
{
    if (fControl)
        fControl->SetEnabled(enabled);
}

bool CPControl::IsEnabled() const { return fControl && fControl->IsEnabled(); }

void CPControl::UpdateStatus()
{
    const CPCommandID command = GetCommand();
    // 0 stands for no command; such a control keeps the state it was given.
    if (command == 0)
        return;
    bool enabled = false;
    bool marked = false;
    // When the supervisor does not handle the command, the control keeps its last state and is not
    // disabled.
    if (GetCommandStatus(command, enabled, marked)) {
        SetEnabled(enabled);
        SetState(marked ? 1 : 0);
    }
}

void CPControl::SetIntValue(int32_t value)
{
    if (fControl)
        fControl->SetIntValue(value);
}

int32_t CPControl::GetIntValue() const { return fControl ? fControl->GetIntValue() : 0; }

void CPControl::SetFont(bool bold, int16_t size, bool sizeToFit)
{
    if (!fControl)
        return;
    fControl->SetFont(bold, size);
    if (sizeToFit)
        fControl->SizeToFit();
}

void CPControl::ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*)
{
    if (code == kCPCommandsChanged && subCode == 1)
        UpdateStatus();
}

bool CPControl::ValidateCommand()
{
    bool enabled = false;
    bool marked = false;
    return GetCommandStatus(GetCommand(), enabled, marked) && enabled;
}
