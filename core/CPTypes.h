// Basic value types shared by the whole class library.
#pragma once

#include <cstdint>

// A length-prefixed string: one length byte, then up to 255 Mac Roman bytes.
using StringPtr = unsigned char*;
using ConstStringPtr = const unsigned char*;
using Str255 = unsigned char[256];
using Str63 = unsigned char[64];
using Str31 = unsigned char[32];

// Four-character codes in their numeric form: 'TEXT' == 0x54455854.
using OSType = uint32_t;
using ResType = uint32_t;
using ResID = int16_t;
using OSErr = int16_t;

// Seconds since 1 January 1904.
using CPDate = uint32_t;

// Builds the numeric form of a four-character code from its text.
constexpr OSType CPFourCC(const char (&s)[5])
{
    return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) |
           (OSType(uint8_t(s[2])) << 8) | OSType(uint8_t(s[3]));
}
