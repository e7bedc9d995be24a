#include "core/CPSecretText.h"

#include "core/CPCharset.h"
#include "core/CPException.h"

void CPWipeString(std::string& text)
{
    volatile char* bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

CPSecretText::~CPSecretText() { Clear(); }

void CPSecretText::Assign(std::string_view utf8)
{
    Clear();
    fText.reserve(utf8.size() + 1);
    fText.assign(utf8);
}

void CPSecretText::Clear()
{
    // Wipe the whole capacity: a shorter text may have left bytes behind.
    fText.resize(fText.capacity());
    CPWipeString(fText);
}

StringPtr CPSecretText::ToMacRoman(StringPtr out) const
{
    out[0] = 0;
    size_t length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(fText.data());
    for (size_t i = 0; i < fText.size();) {
        int count = 0;
        const uint8_t b2 = i + 1 < fText.size() ? bytes[i + 1] : 0;
        const uint8_t b3 = i + 2 < fText.size() ? bytes[i + 2] : 0;
        const uint8_t b4 = i + 3 < fText.size() ? bytes[i + 3] : 0;
        const unsigned char c = CPUTF8ToMacChar(bytes[i], b2, b3, count, b4);
        const bool unknown = count <= 0 || (c == '?' && bytes[i] != '?');
        if (unknown || length == 255) {
            for (size_t k = 1; k <= length; ++k)
                out[k] = 0;
            out[0] = 0;
            // "Cette valeur est incorrecte."
            throw CPException(kCPErrBadFieldText, 260, 18);
        }
        out[++length] = c;
        i += size_t(count);
    }
    out[0] = uint8_t(length);
    return out;
}
