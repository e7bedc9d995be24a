/*
 * Answers the information selectors of a session and a line, returning false for a selector it
 * does not know.
 */
#include "core/CPTelSession.h"

#include "core/CPPString.h"

#include <cstring>
#include <string>

namespace {
void WriteText(Handle h, std::string_view text)
{
    if (h == nullptr)
        return;
    CPSetHandleSize(h, uint32_t(text.size()));
    // The handle is dereferenced after the resize, because a relocatable block may move.
    if (!text.empty())
        std::memcpy(*h, text.data(), text.size());
}
} // namespace

bool CPTelSession::GetInfo(int16_t selector, Handle text, int32_t& value)
{
    (void)fFlag;
    if (selector == 1) {
        value = 0;
        return true;
    }
    if (selector == 2) {
        // Here value is an input: 42 puts the text 42 in the handle.
        WriteText(text, std::to_string(value));
        return true;
    }
    return false;
}

bool CPTelLine::GetInfo(int16_t selector, Handle text, int32_t& value)
{
    (void)fReference;
    (void)fByte;
    (void)fFirst;
    (void)fValue;
    if (selector != 1)
        return false;
    value = fState;
    if (fState >= 2 && fState <= 5)
        WriteText(text, CPPStringView(fText));
    return true;
}
