// The length-prefixed texts of the selection dialog as byte strings.
#pragma once

#include "core/CPPString.h"
#include "core/CPStringLists.h"

#include <string>
#include <string_view>

// The texts of the selection dialog.
constexpr int16_t kQLMSelTexts = 366;

inline std::string QLMSelText(ConstStringPtr text) { return std::string(CPPStringView(text)); }

inline StringPtr QLMSelToPString(std::string_view text, StringPtr out)
{
    return CPSetPString(out, text.substr(0, 255));
}

inline std::string QLMSelIndString(int16_t list, int16_t index)
{
    Str255 text;
    return QLMSelText(CPGetIndString(list, index, text));
}

// A string-list text with "^1", "^2", "^3" replaced.
inline std::string QLMSelFormat(int16_t list, int16_t index, std::string_view a, std::string_view b = {},
                                std::string_view c = {})
{
    Str255 text;
    Str255 value;
    CPGetIndString(list, index, text);
    CPReplaceParam(text, '1', QLMSelToPString(a, value));
    CPReplaceParam(text, '2', QLMSelToPString(b, value));
    CPReplaceParam(text, '3', QLMSelToPString(c, value));
    return QLMSelText(text);
}

// The title of a menu definition's 1-based item, as the pop-ups show it;
// empty when the menu has no such item.
std::string QLMSelMenuItemTitle(int16_t menuId, int16_t item);
