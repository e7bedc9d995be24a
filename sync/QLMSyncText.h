// The texts of the event files: the code writes its tags and messages in
// UTF-8; the files and the log hold Mac Roman.
#pragma once

#include "core/CPPString.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"

#include <string>
#include <string_view>

constexpr OSType kQLMSyncCreator = CPFourCC("ttxt");
constexpr OSType kQLMSyncXMDType = CPFourCC("XMDF");
constexpr OSType kQLMSyncTextType = CPFourCC("TEXT");

inline CPPString QLMSyncMac(std::string_view utf8) { return CPPString(CPUTF8ToMacRomanBytes(utf8).c_str()); }
inline std::string QLMSyncUTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }
// Tags of the file's structure are compared ignoring case and diacritics.
inline bool QLMSyncSameTag(ConstStringPtr name, std::string_view tag)
{
    return CPEqualPStrings(name, QLMSyncMac(tag), false);
}
