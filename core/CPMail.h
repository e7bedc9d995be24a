// The mail functions the rest of the program calls: sending one message,
// and the outgoing-mail account of the desktop's mail settings. This system
// sends no mail yet and has no such settings file: both answer false.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"

// True when the message was handed over for delivery; never here, so every
// caller reports that no message went out. encoding: 30 for Mac Roman.
bool CPSendMail(ConstStringPtr sender, ConstStringPtr recipient, ConstStringPtr subject, Handle body,
                ConstStringPtr option, bool flag, const CPArray_T<CPFileSpec>* attachments, uint32_t encoding);
// The desktop's SMTP account; the outputs stay as they were when none is found.
bool CPGetSystemMailAccount(StringPtr server, int32_t& port, bool& usesAuthentication, StringPtr login,
                            StringPtr password);

// Declared for the mail composition; nothing makes them yet.
class CPMailMessage {
public:
    virtual ~CPMailMessage() = default;
};

class CPMailSender {
public:
    virtual ~CPMailSender() = default;
};
