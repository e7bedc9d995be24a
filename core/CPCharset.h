// Conversions between the charsets of the class library: 1 Mac Roman (the
// host set, CR line ends), 2 Windows (CR LF), 3 UTF-8, 4 UTF-16 little-endian
// (CR LF), and the DOS code page 437 of the accounting exports (CR LF).
// Whole-text conversions work in place on length-prefixed strings and clip
// their result at 255 bytes.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Single characters.
unsigned char CPMacToWinChar(unsigned char c);
unsigned char CPWinToMacChar(unsigned char c);
unsigned char CPMacToDosChar(unsigned char c);
unsigned char CPDosToMacChar(unsigned char c);
void CPMacToUTF16Char(unsigned char c, uint8_t& low, uint8_t& high);
// A unit Mac Roman lacks (a surrogate among them) gives "?".
unsigned char CPUTF16ToMacChar(uint8_t low, uint8_t high);
void CPWinToUTF16Char(unsigned char c, uint8_t& low, uint8_t& high);
unsigned char CPUTF16ToWinChar(uint8_t low, uint8_t high);
// Up to four bytes, unused ones 0; a zero byte gives no byte at all.
void CPMacToUTF8Char(unsigned char c, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4);
void CPWinToUTF8Char(unsigned char c, uint8_t& b1, uint8_t& b2, uint8_t& b3, uint8_t& b4);
// The Mac Roman character of the UTF-8 sequence that starts at b1 and in
// count the bytes it used. A well-formed character Mac Roman lacks gives
// "?"; a byte that starts no well-formed sequence is taken alone as a
// Windows byte (texts that mix both exist).
unsigned char CPUTF8ToMacChar(uint8_t b1, uint8_t b2, uint8_t b3, int& count, uint8_t b4 = 0);
unsigned char CPUTF8ToWinChar(uint8_t b1, uint8_t b2, uint8_t b3, int& count, uint8_t b4 = 0);
inline unsigned char CPSameChar(unsigned char c) { return c; }

// Whole texts, in place.
StringPtr CPMacToWinPString(StringPtr text);
StringPtr CPMacToDosPString(StringPtr text);
StringPtr CPWinToMacPString(StringPtr text);
StringPtr CPDosToMacPString(StringPtr text);
StringPtr CPMacToUTF16PString(StringPtr text);
StringPtr CPWinToUTF16PString(StringPtr text);
StringPtr CPUTF16ToWinPString(StringPtr text);
StringPtr CPUTF16ToMacPString(StringPtr text);
StringPtr CPMacRomanToUTF8(StringPtr text);
StringPtr CPWinToUTF8PString(StringPtr text);
StringPtr CPUTF8ToMacPString(StringPtr text);
StringPtr CPUTF8ToWinPString(StringPtr text);
inline StringPtr CPSamePString(StringPtr text) { return text; }

// A file that begins with UTF-8's byte-order mark: the mark dropped from the
// bytes, and true, the file being UTF-8 whatever its text holds after it.
bool CPDropUTF8Mark(std::string_view& bytes);

// Whether the text holds a well-formed multi-byte UTF-8 sequence.
bool CPLooksLikeUTF8(ConstStringPtr text);
// A file's text whose charset it does not tell: UTF-8 where it holds a
// well-formed multi-byte character (its byte-order mark dropped), else
// Windows; line ends and three points as CPWinToMacPString makes them.
StringPtr CPWinOrUTF8ToMacPString(StringPtr text);

// Line ends: CR made CR LF (LF removed first), or every LF removed.
StringPtr CPPStringToCRLF(StringPtr text);
StringPtr CPPStringRemoveLF(StringPtr text);
// The same rules over a byte buffer (the handle forms use them).
std::vector<char> CPBytesToCRLF(std::span<const char> bytes);
std::vector<char> CPBytesRemoveLF(std::span<const char> bytes);
// CR LF and CR made the one LF that iCalendar TEXT values carry.
std::string CPLineEndsToLF(std::string_view text);

// HTML character entities.
StringPtr CPMacToHTMLPString(StringPtr text);
StringPtr CPWinToHTMLPString(StringPtr text);
StringPtr CPHTMLToMacPString(StringPtr text);

// Base64 of data (RFC 4648 alphabet, "=" padding). With newlines the text
// is cut into lines of 64 characters separated by CR LF.
std::string CPEncodeBase64(std::span<const uint8_t> bytes, bool newlines = true);
// With skipOthers, characters outside the alphabet (line breaks among them)
// are skipped; otherwise such a character gives no result.
std::optional<std::vector<uint8_t>> CPDecodeBase64(std::string_view text, bool skipOthers = true);
