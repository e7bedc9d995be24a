/*
 * Puts "de " or "d'" before a name, decided by its first letter, and by the second as well when
 * the first is a y. Letters are decoded one at a time and reduced to their base form, so the tests
 * need only plain letters and ligatures.
 */
#include "core/CPFrenchText.h"

#include "core/CPUnicode.h"

namespace {

char32_t LetterAt(std::string_view text, size_t& pos)
{
    char32_t c = 0;
    size_t count = 0;
    if (pos >= text.size() || !CPDecodeUTF8(text, pos, c, count))
        return 0;
    pos += count;
    return CPBaseLetter(c);
}

bool IsVowel(char32_t c)
{
    switch (c) {
    case U'a': case U'e': case U'i': case U'o': case U'u':
    case U'A': case U'E': case U'I': case U'O': case U'U':
    case U'æ': case U'Æ': case U'œ': case U'Œ':
        return true;
    default:
        return false;
    }
}

bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

} // namespace

std::string CPFrenchOf(std::string_view name)
{
    size_t pos = 0;
    const char32_t first = LetterAt(name, pos);
    bool elided = IsVowel(first);
    if (first == U'y' || first == U'Y') {
        const char32_t next = LetterAt(name, pos);
        // The end of the text reads as 0, which is no letter, so a lone "Y" takes "de ".
        elided = IsLetter(next) && !IsVowel(next) && next != U'y' && next != U'Y';
    }
    return (elided ? std::string("d'") : std::string("de ")) + std::string(name);
}
