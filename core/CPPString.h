// The bounded length-prefixed string object.
#pragma once

#include "core/CPTypes.h"

#include <string_view>

struct CPFileSpec;

class CPPString {
public:
    CPPString();
    explicit CPPString(ConstStringPtr pstr);
    CPPString(ConstStringPtr pstr, int16_t max);
    CPPString(const CPPString& other, int16_t max);
    CPPString(ConstStringPtr pstr, int16_t pos, int16_t count);
    explicit CPPString(const char* cstr);
    CPPString(const char* cstr, int16_t max);
    explicit CPPString(char c);
    // Memory form of a four-character code (bytes in memory order).
    static CPPString FromMemoryCode(uint32_t code);
    // Numeric form of a four-character code (most significant byte first).
    static CPPString FromOSType(OSType code);
    CPPString(int16_t list, int16_t index);
    explicit CPPString(const CPFileSpec& spec);
    CPPString(ConstStringPtr a, ConstStringPtr b);
    CPPString(ConstStringPtr a, ConstStringPtr b, int16_t max);
    CPPString(const CPPString& other);

    CPPString& operator=(ConstStringPtr pstr);
    CPPString& operator=(const CPPString& other);
    ConstStringPtr Assign(ConstStringPtr pstr);

    StringPtr GetPtr() { return fText; }
    ConstStringPtr GetPtr() const { return fText; }
    operator StringPtr() { return fText; }
    operator ConstStringPtr() const { return fText; }

    uint8_t GetLength() const { return fText[0]; }
    void SetLength(uint8_t n) { fText[0] = n; }
    int16_t GetMaxLength() const { return fMaxLength; }
    int16_t SetMaxLength(int16_t max);
    unsigned char GetChar(int pos) const { return fText[pos]; }
    void Clear() { fText[0] = 0; }

    // Appends, clipped to the maximum length.
    CPPString& Append(ConstStringPtr pstr);
    CPPString& Append(std::string_view bytes);

    // The characters as raw Mac Roman bytes.
    std::string_view View() const { return {reinterpret_cast<const char*>(fText + 1), fText[0]}; }

    bool operator==(const CPPString& other) const { return View() == other.View(); }

private:
    void SetBytes(const unsigned char* bytes, int count);

    unsigned char fText[256];
    int16_t fMaxLength;
};

// Copies a length-prefixed string (source first).
StringPtr CPCopyPString(ConstStringPtr source, StringPtr destination);
// Fills a 256-byte buffer from raw bytes, clipped at 255.
StringPtr CPSetPString(StringPtr destination, std::string_view bytes);
inline std::string_view CPPStringView(ConstStringPtr p) { return {reinterpret_cast<const char*>(p + 1), p[0]}; }
