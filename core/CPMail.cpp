/*
 * Turns a caller's Mac strings and body handle into one UTF-8 message and passes it to the
 * installed sender. A refusal leaves its reason in gFailure, where it waits until
 * CPTakeMailFailure takes it.
 */
#include "core/CPMail.h"

#include "core/CPUnicode.h"

namespace {

CPMailSender* gMailSender = nullptr;
std::string gFailure;

} // namespace

CPMailSender* CPSetMailSender(CPMailSender* sender)
{
    CPMailSender* previous = gMailSender;
    gMailSender = sender;
    return previous;
}

bool CPSendMail(ConstStringPtr sender, ConstStringPtr recipient, ConstStringPtr subject, Handle body,
                ConstStringPtr option, bool, const CPArray_T<CPFileSpec>* attachments, uint32_t encoding)
{
    // The body is looked at first: a bad handle fails here with or without a sender.
    std::string bytes;
    {
        CPHandleLock lock(body);
        const uint32_t size = CPGetHandleSize(body);
        if (lock.GetPtr())
            bytes.assign(static_cast<const char*>(lock.GetPtr()), size);
    }
    // No reason is recorded here, so an earlier refusal's text stays as it was.
    if (!gMailSender)
        return false;
    CPMailMessage message;
    message.sender = CPPStringToUTF8String(sender);
    message.recipient = CPPStringToUTF8String(recipient);
    message.subject = CPPStringToUTF8String(subject);
    // Any encoding other than kCPMailUTF8 is read as Mac Roman.
    message.body = encoding == kCPMailUTF8 ? bytes : CPMacRomanBytesToUTF8(bytes);
    message.server = CPPStringToUTF8String(option);
    if (attachments)
        for (uint32_t i = 1; i <= attachments->GetCount(); ++i) {
            // Items count from 1, hence the loop's bounds.
            CPFileSpec file{};
            attachments->GetItem(i, file);
            message.attachments.push_back(file);
        }
    if (gMailSender->Send(message))
        return true;
    // A later refusal replaces this text; a later success leaves it.
    gFailure = gMailSender->DescribeLastFailure();
    return false;
}

std::string CPTakeMailFailure()
{
    std::string failure;
    // The swap empties gFailure, so a second call returns an empty text.
    failure.swap(gFailure);
    return failure;
}

bool CPGetSystemMailAccount(StringPtr, int32_t&, bool&, StringPtr, StringPtr)
{
    // Linux desktops keep no mail account settings a program may read.
    return false;
}
