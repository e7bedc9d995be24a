#include "core/CPPString.h"

#include "core/CPStringLists.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int16_t kMax = 255;

int ClipCount(int count, int16_t max)
{
    return std::clamp(count, 0, int(std::clamp<int16_t>(max, 0, kMax)));
}
}

StringPtr CPCopyPString(ConstStringPtr source, StringPtr destination)
{
    std::memmove(destination, source, size_t(source[0]) + 1);
    return destination;
}

StringPtr CPSetPString(StringPtr destination, std::string_view bytes)
{
    const size_t n = std::min<size_t>(bytes.size(), kMax);
    std::memmove(destination + 1, bytes.data(), n);
    destination[0] = uint8_t(n);
    return destination;
}

void CPPString::SetBytes(const unsigned char* bytes, int count)
{
    count = ClipCount(count, fMaxLength);
    std::memmove(fText + 1, bytes, size_t(count));
    fText[0] = uint8_t(count);
}

CPPString::CPPString() : fMaxLength(kMax) { fText[0] = 0; }

CPPString::CPPString(ConstStringPtr pstr) : fMaxLength(kMax) { SetBytes(pstr + 1, pstr[0]); }

CPPString::CPPString(ConstStringPtr pstr, int16_t max) : fMaxLength(max) { SetBytes(pstr + 1, pstr[0]); }

CPPString::CPPString(const CPPString& other, int16_t max) : fMaxLength(max)
{
    SetBytes(other.fText + 1, other.fText[0]);
}

CPPString::CPPString(ConstStringPtr pstr, int16_t pos, int16_t count) : fMaxLength(count)
{
    const int n = pstr[0];
    fText[0] = 0;
    if (pos < 1 || count <= 0)
        return;
    if (pos + count <= n + 1)
        SetBytes(pstr + pos, count);
    else if (pos <= n)
        SetBytes(pstr + pos, n - pos + 1);
}

CPPString::CPPString(const char* cstr) : CPPString(cstr, kMax) {}

CPPString::CPPString(const char* cstr, int16_t max) : fMaxLength(max)
{
    const size_t limit = size_t(ClipCount(kMax, max));
    SetBytes(reinterpret_cast<const unsigned char*>(cstr), int(strnlen(cstr, limit)));
}

CPPString::CPPString(char c) : fMaxLength(kMax)
{
    fText[0] = 1;
    fText[1] = static_cast<unsigned char>(c);
}

CPPString CPPString::FromMemoryCode(uint32_t code)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &code, 4);
    CPPString s;
    s.fMaxLength = 4;
    s.SetBytes(bytes, 4);
    return s;
}

CPPString CPPString::FromOSType(OSType code)
{
    const unsigned char bytes[4] = {uint8_t(code >> 24), uint8_t(code >> 16), uint8_t(code >> 8), uint8_t(code)};
    CPPString s;
    s.fMaxLength = 4;
    s.SetBytes(bytes, 4);
    return s;
}

CPPString::CPPString(int16_t list, int16_t index) : fMaxLength(kMax) { CPGetIndString(list, index, fText); }

CPPString::CPPString(ConstStringPtr a, ConstStringPtr b) : CPPString(a, b, kMax) {}

CPPString::CPPString(ConstStringPtr a, ConstStringPtr b, int16_t max) : fMaxLength(max)
{
    SetBytes(a + 1, a[0]);
    Append(b);
}

CPPString::CPPString(const CPPString& other) : fMaxLength(kMax) { SetBytes(other.fText + 1, other.fText[0]); }

CPPString& CPPString::operator=(ConstStringPtr pstr)
{
    if (pstr != fText)
        SetBytes(pstr + 1, pstr[0]);
    return *this;
}

CPPString& CPPString::operator=(const CPPString& other)
{
    if (&other != this)
        SetBytes(other.fText + 1, other.fText[0]);
    return *this;
}

ConstStringPtr CPPString::Assign(ConstStringPtr pstr)
{
    *this = pstr;
    return pstr;
}

int16_t CPPString::SetMaxLength(int16_t max)
{
    fMaxLength = max;
    if (fText[0] > ClipCount(kMax, max))
        fText[0] = uint8_t(ClipCount(kMax, max));
    return max;
}

CPPString& CPPString::Append(ConstStringPtr pstr)
{
    return Append(CPPStringView(pstr));
}

CPPString& CPPString::Append(std::string_view bytes)
{
    const int room = ClipCount(kMax, fMaxLength) - fText[0];
    const int k = std::min<int>(room, int(bytes.size()));
    if (k > 0) {
        std::memmove(fText + 1 + fText[0], bytes.data(), size_t(k));
        fText[0] = uint8_t(fText[0] + k);
    }
    return *this;
}
