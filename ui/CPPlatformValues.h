// The conversions between the class library's values and the platform's:
// texts, four-character codes, handles, dates, colours, font ids and zip
// members. Every peer goes through them, so their limits are the system's.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <string>
#include <string_view>
#include <vector>

// The most bytes a text converted from the platform keeps.
constexpr size_t kCPPlatformTextMax = 254;

// A platform text (UTF-8) into a 256-byte buffer as Mac Roman, cut at 254
// bytes; a character without a Mac Roman form becomes "?".
StringPtr CPPlatformToPString(std::string_view utf8, StringPtr out);
// Four characters, the most significant byte first, each byte the character of that number.
std::string CPFourCharCodeToPlatform(OSType code);
// The whole handle as Mac Roman text; the handle's state is kept.
std::string CPHandleToPlatform(Handle h);
// A new handle with the text in Mac Roman, no terminator; the caller owns it.
Handle CPPlatformToHandle(std::string_view utf8);

// Platform dates are seconds since 1970. Dates before 1970 stay before 1970;
// times outside the CPDate range saturate at 0 (1904) and 0xFFFFFFFF (2040-02-06 06:28:15 UTC).
double CPDateToPlatform(CPDate date);
CPDate CPDateFromPlatform(double secondsSince1970);

// Colour components: c / 65536 for the platform; back, truncated and at most 65535.
double CPColorComponentToPlatform(uint16_t component);
uint16_t CPColorComponentFromPlatform(double value);

// Legacy font numbers: 0 "System", 3 "Geneva", 5 "Arial", any other family a
// number computed from its name.
constexpr uint16_t kCPSystemFontID = 0;
constexpr uint16_t kCPGenevaFontID = 3;
constexpr uint16_t kCPArialFontID = 5;
uint16_t CPFontIDWithName(std::string_view family);
// Fills the two dictionaries from the platform's families, anew.
void CPPreloadFonts();
// The later family wins an id that two names give; the clash is logged.
void CPPreloadFontWithID(uint16_t id, std::string_view family);
// The family of a number (empty when it has none) and the number of a family
// (0 when it has none); the dictionaries are filled on first use.
std::string CPFontName(uint16_t id);
uint16_t CPFontID(std::string_view family);

// The bytes of one member of a zip archive, read whole by the class
// library's zip code; false when nothing could be read.
bool CPExtractFileDataFromZip(const CPFileSpec& archive, std::string_view member, std::vector<uint8_t>& out);
