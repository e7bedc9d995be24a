#include "account/QLMDetailFilterAddOn.h"

#include "core/CPPString.h"

#include <string>

void QLMAppendDescriptionPart(StringPtr text, std::string_view part)
{
    std::string out(CPPStringView(text));
    if (!out.empty())
        out += ", ";
    out += part;
    CPSetPString(text, out);
}
