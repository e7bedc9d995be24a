/*
 * Converts strings, characters and dates between the host form and the forms used outside memory,
 * and wraps the Base64 routines for plain character buffers. The functions that take a format pick
 * out the one field they need and pass it to a charset or date base function, which chooses the
 * conversion. Charset and date base pairs without a conversion hand the value back unchanged. Byte
 * order is only tested here, so a caller that learns a swap is needed does it with the header's
 * swap functions.
 */
#include "core/CPDataFormat.h"

#include "core/CPCharset.h"

#include <cstring>

namespace {
// All three fields must match. The Windows format {1, 2, 2} is therefore foreign although it needs
// no byte swap.
bool IsNative(const CPDataFormat& f)
{
    return f.byteOrder == kCPByteOrderHost && f.charset == kCPCharsetMacRoman && f.dateBase == kCPDateBase1904;
}

// The leading run of Base64 digits: padding or any other character ends it.
size_t Base64Run(const char* text)
{
    // Relies on the closing zero to stop the scan. "QUJD" followed by a line break gives 4, and
    // digits on later lines are not counted.
    return std::strspn(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}
}

CPDataFormat& CPInitNativeDataFormat(CPDataFormat& format)
{
    format = CPNativeDataFormat();
    return format;
}

CPDataFormat& CPInitMacResourceDataFormat(CPDataFormat& format)
{
    format = CPMacResourceDataFormat();
    return format;
}

CPDataFormat& CPInitWindowsDataFormat(CPDataFormat& format)
{
    format = CPWindowsDataFormat();
    return format;
}

bool CPIsForeignDataFormat(const CPDataFormat* format) { return !IsNative(*format); }

bool CPDataFormatsDiffer(const CPDataFormat* a, const CPDataFormat* b)
{
    return a->byteOrder != b->byteOrder || a->charset != b->charset || a->dateBase != b->dateBase;
}

bool CPDataFormatNeedsSwap(const CPDataFormat* format) { return CPByteOrderNeedsSwap(format->byteOrder); }
// A threshold rather than a comparison with kCPByteOrderSwapped: 0 and 1 both mean no swap, and
// any larger value means swap.
bool CPByteOrderNeedsSwap(uint8_t byteOrder) { return byteOrder > kCPByteOrderHost; }

// Works in place and returns the same kind of length-prefixed text. Only Mac Roman and Windows are
// accepted as sources; text marked UTF-8 or UTF-16 comes back as it was, whatever the target.
StringPtr CPConvertPStringCharset(StringPtr text, uint8_t fromSet, uint8_t toSet)
{
    // Besides saving work, this leaves line ends alone, which the conversions between sets may
    // rewrite.
    if (fromSet == toSet)
        return text;
    if (fromSet == kCPCharsetMacRoman) {
        switch (toSet) {
        case kCPCharsetWindows: return CPMacToWinPString(text);
        case kCPCharsetUTF8: return CPMacRomanToUTF8(text);
        case kCPCharsetUTF16LE: return CPMacToUTF16PString(text);
        default: return text;
        }
    }
    if (fromSet == kCPCharsetWindows) {
        switch (toSet) {
        case kCPCharsetMacRoman: return CPWinToMacPString(text);
        case kCPCharsetUTF8: return CPWinToUTF8PString(text);
        case kCPCharsetUTF16LE: return CPWinToUTF16PString(text);
        default: return text;
        }
    }
    return text;
}

StringPtr CPConvertStringToCharset(StringPtr text, uint8_t charset)
{
    return CPConvertPStringCharset(text, kCPCharsetMacRoman, charset);
}

StringPtr CPConvertStringToFormat(StringPtr text, const CPDataFormat* format)
{
    return CPConvertStringToCharset(text, format->charset);
}

StringPtr CPConvertStringFromCharset(StringPtr text, uint8_t charset)
{
    // Only Windows text is read back; the writers of UTF-8 and UTF-16 text
    // convert on their own.
    return charset == kCPCharsetWindows ? CPWinToMacPString(text) : text;
}

StringPtr CPConvertStringFromFormat(StringPtr text, const CPDataFormat* format)
{
    return CPConvertStringFromCharset(text, format->charset);
}

StringPtr CPConvertPStringBetweenFormats(StringPtr text, const CPDataFormat* from, const CPDataFormat* to)
{
    return CPConvertPStringCharset(text, from->charset, to->charset);
}

// Only Mac Roman and Windows map one byte to one byte. A character in UTF-8 or UTF-16 can take
// several bytes, which a single return value cannot hold, so c is returned unchanged for those
// sets.
unsigned char CPConvertCharCharset(unsigned char c, uint8_t fromSet, uint8_t toSet)
{
    if (fromSet == kCPCharsetMacRoman && toSet == kCPCharsetWindows)
        return CPMacToWinChar(c);
    if (fromSet == kCPCharsetWindows && toSet == kCPCharsetMacRoman)
        return CPWinToMacChar(c);
    return c;
}

unsigned char CPConvertCharToCharset(unsigned char c, uint8_t charset)
{
    return charset == kCPCharsetWindows ? CPMacToWinChar(c) : c;
}

unsigned char CPConvertCharToFormat(unsigned char c, const CPDataFormat* format)
{
    return CPConvertCharToCharset(c, format->charset);
}

unsigned char CPConvertCharFromCharset(unsigned char c, uint8_t charset)
{
    return charset == kCPCharsetWindows ? CPWinToMacChar(c) : c;
}

unsigned char CPConvertCharFromFormat(unsigned char c, const CPDataFormat* format)
{
    return CPConvertCharFromCharset(c, format->charset);
}

unsigned char CPConvertCharBetweenFormats(unsigned char c, const CPDataFormat* from, const CPDataFormat* to)
{
    return CPConvertCharCharset(c, from->charset, to->charset);
}

CPDate CPDateToDateBase(CPDate date, uint8_t base)
{
    return CPConvertDateBase(date, kCPDateBase1904, base);
}

CPDate CPDateToFormat(CPDate date, const CPDataFormat* format) { return CPDateToDateBase(date, format->dateBase); }

CPDate CPDateFromDateBase(CPDate date, uint8_t base)
{
    return CPConvertDateBase(date, base, kCPDateBase1904);
}

CPDate CPDateFromFormat(CPDate date, const CPDataFormat* format) { return CPDateFromDateBase(date, format->dateBase); }

CPDate CPConvertDateBase(CPDate date, uint8_t fromBase, uint8_t toBase)
{
    // 0 means "no date" in every base; the arithmetic wraps modulo 2^32.
    if (date == 0)
        return 0;
    // 2082844801 becomes 1. An earlier date wraps: 1 becomes 2212122497, and the addition below
    // wraps it back to 1, so a round trip keeps it.
    if (fromBase == kCPDateBase1904 && toBase == kCPDateBase1970)
        return CPDate(date - kCPSeconds1904To1970);
    if (fromBase == kCPDateBase1970 && toBase == kCPDateBase1904)
        return CPDate(date + kCPSeconds1904To1970);
    // Reached for equal bases and for any base code other than the two known ones.
    return date;
}

CPDate CPConvertDateBetweenFormats(CPDate date, const CPDataFormat* from, const CPDataFormat* to)
{
    return CPConvertDateBase(date, from->dateBase, to->dateBase);
}

// An upper bound with room for the closing zero: the digits are rounded up to whole groups of
// four, each worth three bytes. "QUJDRA==" has 6 digits, giving 2 * 3 + 1 = 7, while decoding
// writes 4 bytes and the zero.
size_t CPBase64DecodedLength(const char* text) { return (Base64Run(text) + 3) / 4 * 3 + 1; }

// Decodes the leading digits only and returns the byte count without the closing zero. The data
// may itself contain zeros, so callers need this count rather than strlen.
size_t CPBase64Decode(const char* text, unsigned char* out)
{
    size_t n = Base64Run(text);
    // A lone last digit holds no whole byte.
    if (n % 4 == 1)
        --n;
    // Digits only, in a whole number of bytes: the decoding cannot fail.
    const std::vector<uint8_t> bytes = CPDecodeBase64(std::string_view(text, n), false).value();
    // An empty vector may return a null data pointer, which memcpy must not be given even for a
    // length of 0.
    if (!bytes.empty())
        std::memcpy(out, bytes.data(), bytes.size());
    out[bytes.size()] = 0;
    return bytes.size();
}

// Every started group of three bytes takes four characters, plus one for the closing zero: 4 bytes
// give 2 * 4 + 1 = 9, and 0 bytes give 1.
size_t CPBase64EncodedLength(size_t count) { return (count + 2) / 3 * 4 + 1; }

size_t CPBase64Encode(const unsigned char* bytes, size_t count, char* out)
{
    // Line breaks are turned off because CPBase64EncodedLength leaves no room for them.
    const std::string text = CPEncodeBase64(std::span<const uint8_t>(bytes, count), false);
    std::memcpy(out, text.c_str(), text.size() + 1);
    // Counts the closing zero, unlike the result of CPBase64Decode, and so equals
    // CPBase64EncodedLength(count).
    return text.size() + 1;
}
