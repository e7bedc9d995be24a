// The mail functions the rest of the program calls: sending one message,
// and the outgoing-mail account of the desktop's mail settings. A message
// goes to the sender the program's entry installs; without one nothing is
// sent and every caller reports that no message went out.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <string>
#include <vector>

// True when the message was handed over for delivery. option names the
// server (empty: the settings' own); encoding: 30 for Mac Roman, 0x08000100
// for UTF-8.
bool CPSendMail(ConstStringPtr sender, ConstStringPtr recipient, ConstStringPtr subject, Handle body,
                ConstStringPtr option, bool flag, const CPArray_T<CPFileSpec>* attachments, uint32_t encoding);
// The desktop's SMTP account; the outputs stay as they were when none is found.
bool CPGetSystemMailAccount(StringPtr server, int32_t& port, bool& usesAuthentication, StringPtr login,
                            StringPtr password);

constexpr uint32_t kCPMailMacRoman = 30;
constexpr uint32_t kCPMailUTF8 = 0x08000100;

// One message as CPSendMail hands it over, every text in UTF-8. sender and
// recipient are "Name <address>" or the address alone.
struct CPMailMessage {
    std::string sender;
    std::string recipient;
    std::string subject;
    std::string body;
    std::vector<CPFileSpec> attachments;
    // The server the caller named; empty for the sender's settings.
    std::string server;
};

class CPMailSender {
public:
    virtual ~CPMailSender() = default;
    // True when the server took the message.
    virtual bool Send(const CPMailMessage& message) = 0;
    // Why the last message was not sent, as the user reads it (UTF-8).
    virtual std::string DescribeLastFailure() const { return {}; }
};

// Installs the sender CPSendMail uses (not owned; null: none); returns the previous one.
CPMailSender* CPSetMailSender(CPMailSender* sender);
// Why the last message refused since the last call was not sent, in French
// with the server's own reply (UTF-8); empty when none was. Taken once.
std::string CPTakeMailFailure();
