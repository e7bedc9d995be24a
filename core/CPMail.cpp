#include "core/CPMail.h"

bool CPSendMail(ConstStringPtr, ConstStringPtr, ConstStringPtr, Handle body, ConstStringPtr, bool,
                const CPArray_T<CPFileSpec>*, uint32_t)
{
    // The body is looked at (a bad handle fails here as it would on sending),
    // nothing is sent.
    CPHandleLock lock(body);
    (void)CPGetHandleSize(body);
    return false;
}

bool CPGetSystemMailAccount(StringPtr, int32_t&, bool&, StringPtr, StringPtr)
{
    // Linux desktops keep no mail account settings a program may read.
    return false;
}
