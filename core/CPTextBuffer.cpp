/*
 * Owns a text in handles and converts between handles, length-prefixed strings and UTF-8, building
 * each converted result in ordinary memory before a new handle is made from it.
 */
#include "core/CPTextBuffer.h"

#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <span>

CPText::CPText(ConstStringPtr pstr)
{
    // The destructor does not run when a constructor throws, so the stack handle owns the text
    // until the second allocation has succeeded.
    CPStackHandle text(CPNewHandleWithData(pstr + 1, pstr[0]));
    fExtra = CPNewEmptyHandle();
    fText = text.Detach();
}

CPText::~CPText()
{
    CPDisposeHandle(fText);
    CPDisposeHandle(fExtra);
}

void CPText::Clear()
{
    CPDisposeHandle(fText);
    CPDisposeHandle(fExtra);
}

StringPtr CPText::GetPString(StringPtr out) const
{
    out[0] = 0;
    if (!fText)
        return out;
    CPHandleLock lock(fText);
    const size_t n = std::min<size_t>(CPGetHandleSize(fText), 255);
    return CPSetPString(out, std::string_view(lock.GetPtr(), n));
}

namespace {
template <typename Convert>
Handle ConvertHandle(Handle source, Convert convert)
{
    std::vector<char> result;
    {
        // The result is a separate copy, so the lock can end with this block, before the new
        // handle is allocated.
        CPHandleLock lock(source);
        const Ptr p = lock.GetPtr();
        result = convert(std::span<const char>(p, p ? CPGetHandleSize(source) : 0));
    }
    return CPNewHandleWithData(result.data(), uint32_t(result.size()));
}
}

Handle CPHandleToCRLF(Handle source) { return ConvertHandle(source, CPBytesToCRLF); }
Handle CPHandleRemoveLF(Handle source) { return ConvertHandle(source, CPBytesRemoveLF); }

Handle CPUTF8StringToHandle(std::string_view utf8)
{
    const std::string bytes = CPUTF8ToMacRomanBytes(utf8);
    return CPNewHandleWithData(bytes.data(), uint32_t(bytes.size()));
}
