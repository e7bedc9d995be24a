// ASCII comparisons of raw bytes, for the fixed words of protocols (URL schemes).
#pragma once

#include <cctype>
#include <string_view>

// text begins with the lower-case ASCII prefix, its letters in either case.
inline bool CPStartsWithASCIINoCase(std::string_view text, std::string_view lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (size_t i = 0; i < lowerPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i])
            return false;
    return true;
}
