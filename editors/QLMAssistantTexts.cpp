#include "editors/QLMAssistantTexts.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <string>

StringPtr QLMAssistantText(std::string_view utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }

CPPString QLMAssistantString(std::string_view utf8)
{
    Str255 text;
    return CPPString(QLMAssistantText(utf8, text));
}

StringPtr QLMAssistantStepHeading(ConstStringPtr pattern, int16_t step, int16_t count, StringPtr out)
{
    std::string text(CPPStringView(pattern));
    for (auto [marker, value] : {std::pair{"^1", step}, std::pair{"^2", count}})
        if (const size_t at = text.find(marker); at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    return CPSetPString(out, std::string_view(text).substr(0, std::min<size_t>(text.size(), 255)));
}

StringPtr QLMAssistantReplace(ConstStringPtr pattern, ConstStringPtr value, StringPtr out)
{
    CPCopyPString(pattern, out);
    CPReplaceParam(out, '1', value);
    return out;
}
