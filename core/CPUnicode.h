// Mac Roman <-> Unicode: the platform's Unicode string is UTF-8 std::string
// (std::u32string where single characters matter).
#pragma once

#include "core/CPTypes.h"

#include <string>
#include <string_view>

// The Unicode character of a Mac Roman byte (every byte has one).
char32_t CPMacRomanToUnicode(unsigned char c);
// The Mac Roman byte of a Unicode character, or -1 when Mac Roman lacks it.
int CPUnicodeToMacRoman(char32_t c);

// UTF-8 coding of single characters.
void CPAppendUTF8(std::string& out, char32_t c);
// Decodes the well-formed sequence at pos (shortest form, no surrogates);
// false, with nothing set, when the bytes there are not one.
bool CPDecodeUTF8(std::string_view text, size_t pos, char32_t& c, size_t& count);
// Whole-text forms; an ill-formed byte decodes as U+FFFD.
std::u32string CPUTF8ToU32(std::string_view text);
std::string CPU32ToUTF8(std::u32string_view text);

// A length-prefixed Mac Roman string as a platform string. A null string
// gives the empty string; the characters end at the first zero byte.
std::string CPPStringToUTF8String(ConstStringPtr pstr);
std::u32string CPPStringToU32String(ConstStringPtr pstr);
// The platform string back into a 256-byte buffer as Mac Roman, cut at 255
// characters; a character that Mac Roman lacks becomes "?".
StringPtr CPUTF8StringToPString(std::string_view text, StringPtr out);
StringPtr CPU32StringToPString(std::u32string_view text, StringPtr out);

// Case and diacritics over the Mac Roman repertoire (full mappings, so
// one character may give two: "ß" -> "SS").
void CPAppendUpperCase(std::u32string& out, char32_t c);
void CPAppendLowerCase(std::u32string& out, char32_t c);
void CPAppendTitleCase(std::u32string& out, char32_t c);
void CPAppendCaseFold(std::u32string& out, char32_t c);
// The letter without its accent, cedilla or other mark ("É" -> "E");
// other characters unchanged (ligatures are not diacritics: "œ" stays).
char32_t CPBaseLetter(char32_t c);
// The key under which two texts compare equal with the chosen senses.
std::u32string CPComparisonKey(std::u32string_view text, bool caseSensitive, bool diacriticSensitive);
bool CPIsUnicodeSpace(char32_t c);

// The characters XML 1.0 lets a document hold (its Char production): not
// the control characters but tab, line feed and return, not U+FFFE, U+FFFF
// nor the surrogates. Every XML writer of the program keeps to it.
bool CPIsXMLChar(char32_t c);
// The UTF-8 text without what XML cannot hold (a byte that is no
// well-formed character among it), every other character as it was.
std::string CPXMLCharsOnly(std::string_view utf8);

// Texts of any length (clipboard, files): Mac Roman bytes <-> UTF-8, "?"
// for a character Mac Roman lacks.
std::string CPMacRomanBytesToUTF8(std::string_view bytes);
std::string CPUTF8ToMacRomanBytes(std::string_view utf8);

// The precomposed letter of base followed by a combining mark (U+0300
// grave ... U+0327 cedilla), 0 when there is none: decomposed text such as
// "e" U+0301 has a Mac Roman form all the same.
char32_t CPComposeMark(char32_t base, char32_t mark);

// The longest start of a UTF-8 text that fits in maxBytes without cutting a character.
std::string_view CPUTF8Prefix(std::string_view text, size_t maxBytes);
