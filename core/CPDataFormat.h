// The form of a copy that leaves memory: byte order, character set, date base.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>

// The defaults describe the native form. The functions below build formats as {byteOrder, charset,
// dateBase}, so reordering the fields would silently change what those lists mean.
struct CPDataFormat {
    uint8_t byteOrder = 1; // 1 host order, 2 swapped
    uint8_t charset = 1;   // 1 Mac Roman, 2 Windows, 3 UTF-8, 4 UTF-16LE
    uint8_t dateBase = 1;  // 1 seconds since 1904, 2 seconds since 1970
};

// Names for the codes in the three fields above. Numbers repeat between the groups, and the
// compiler will not notice a charset passed where a date base is expected, so argument order
// matters.
enum : uint8_t {
    kCPByteOrderHost = 1,
    kCPByteOrderSwapped = 2,
    kCPCharsetMacRoman = 1,
    kCPCharsetWindows = 2,
    kCPCharsetUTF8 = 3,
    kCPCharsetUTF16LE = 4,
    kCPDateBase1904 = 1,
    kCPDateBase1970 = 2,
};

// 66 years of 365 days plus 17 leap days make 24107 days, times 86400 seconds.
constexpr uint32_t kCPSeconds1904To1970 = 2082844800u;

CPDataFormat& CPInitNativeDataFormat(CPDataFormat& format);
CPDataFormat& CPInitMacResourceDataFormat(CPDataFormat& format);
CPDataFormat& CPInitWindowsDataFormat(CPDataFormat& format);
inline CPDataFormat CPNativeDataFormat() { return {1, 1, 1}; }
// Differs from the native format in byte order alone, so its strings and dates pass through
// unchanged.
inline CPDataFormat CPMacResourceDataFormat() { return {2, 1, 1}; }
inline CPDataFormat CPWindowsDataFormat() { return {1, 2, 2}; }

bool CPIsForeignDataFormat(const CPDataFormat* format);
bool CPDataFormatsDiffer(const CPDataFormat* a, const CPDataFormat* b);
bool CPDataFormatNeedsSwap(const CPDataFormat* format);
bool CPByteOrderNeedsSwap(uint8_t byteOrder);

// The buffer needs its length byte plus up to 255 bytes, since a text can grow: 200 Mac Roman
// characters need at least 400 bytes in UTF-16, and the result is clipped.
StringPtr CPConvertPStringCharset(StringPtr text, uint8_t fromSet, uint8_t toSet);
StringPtr CPConvertStringToFormat(StringPtr text, const CPDataFormat* format);
StringPtr CPConvertStringToCharset(StringPtr text, uint8_t charset);
StringPtr CPConvertStringFromFormat(StringPtr text, const CPDataFormat* format);
StringPtr CPConvertStringFromCharset(StringPtr text, uint8_t charset);
StringPtr CPConvertPStringBetweenFormats(StringPtr text, const CPDataFormat* from, const CPDataFormat* to);

unsigned char CPConvertCharCharset(unsigned char c, uint8_t fromSet, uint8_t toSet);
unsigned char CPConvertCharToFormat(unsigned char c, const CPDataFormat* format);
unsigned char CPConvertCharToCharset(unsigned char c, uint8_t charset);
unsigned char CPConvertCharFromFormat(unsigned char c, const CPDataFormat* format);
unsigned char CPConvertCharFromCharset(unsigned char c, uint8_t charset);
unsigned char CPConvertCharBetweenFormats(unsigned char c, const CPDataFormat* from, const CPDataFormat* to);

// In the one-format functions, "To" takes a native value and "From" returns one. The "Between"
// functions name both sides.
CPDate CPDateToFormat(CPDate date, const CPDataFormat* format);
CPDate CPDateToDateBase(CPDate date, uint8_t base);
CPDate CPDateFromFormat(CPDate date, const CPDataFormat* format);
CPDate CPDateFromDateBase(CPDate date, uint8_t base);
CPDate CPConvertDateBase(CPDate date, uint8_t fromBase, uint8_t toBase);
CPDate CPConvertDateBetweenFormats(CPDate date, const CPDataFormat* from, const CPDataFormat* to);

// Byte swaps used by every conversion of multi-byte values.
constexpr uint16_t CPSwap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }
// Turns 0x11223344 into 0x44332211. Swapping twice restores the value, so the same call serves
// reading and writing.
constexpr uint32_t CPSwap32(uint32_t v) { return __builtin_bswap32(v); }
constexpr uint64_t CPSwap64(uint64_t v) { return __builtin_bswap64(v); }

size_t CPBase64DecodedLength(const char* text);
// out must hold CPBase64DecodedLength(text) bytes, and text must end in a zero.
size_t CPBase64Decode(const char* text, unsigned char* out);
size_t CPBase64EncodedLength(size_t count);
// out must hold CPBase64EncodedLength(count) characters.
size_t CPBase64Encode(const unsigned char* bytes, size_t count, char* out);
