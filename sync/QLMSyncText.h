// The texts of the event files: the code writes its tags and messages in
// UTF-8; the files and the log hold Mac Roman.
#pragma once

#include "core/CPPString.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

constexpr OSType kQLMSyncCreator = CPFourCC("ttxt");
constexpr OSType kQLMSyncXMDType = CPFourCC("XMDF");
constexpr OSType kQLMSyncTextType = CPFourCC("TEXT");
// File names carry base numbers on two digits.
constexpr int32_t kQLMSyncFirstBase = 1, kQLMSyncLastBase = 99;

inline CPPString QLMSyncMac(std::string_view utf8) { return CPPString(CPUTF8ToMacRomanBytes(utf8).c_str()); }
inline std::string QLMSyncUTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }
// Tags of the file's structure are compared ignoring case and diacritics.
inline bool QLMSyncSameTag(ConstStringPtr name, std::string_view tag)
{
    return CPEqualPStrings(name, QLMSyncMac(tag), false);
}

// A field that is one decimal number within [low, high], exactly as the
// program writes it: "0", or digits from 1 to 9 first, with "-" before them
// when negative; no blank, no "+", no leading zero, no "-0", no other
// character. Anything else is false: a damaged "129" read as "029" would
// name another record.
template <class Int>
bool QLMSyncReadNumber(std::string_view text, Int low, Int high, Int& out)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || (digits[0] == '0' && text.size() > 1))
        return false;
    Int value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high)
        return false;
    out = value;
    return true;
}

// The parts of a text between its separators, in order; a text without one
// is one part, an empty text one empty part.
inline std::vector<std::string_view> QLMSyncSplit(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (size_t from = 0;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

// A record's id in an event: a resource id, which is never 0.
inline bool QLMSyncReadId(ConstStringPtr text, ResID& out)
{
    return QLMSyncReadNumber<ResID>(CPPStringView(text), INT16_MIN, INT16_MAX, out) && out != 0;
}
