/*
 * Builds a filter's description in place: each part is joined to the text already in the Pascal
 * string, and a record's name goes through the same step.
 */
#include "account/QLMDetailFilterAddOn.h"

#include "core/CPPString.h"
#include "storage/CPResourceSet.h"

#include <string>

void QLMAppendDescriptionPart(StringPtr text, std::string_view part)
{
    std::string out(CPPStringView(text));
    if (!out.empty())
        out += ", ";
    out += part;
    CPSetPString(text, out);
}

void QLMAppendNameOf(StringPtr text, CPResourceSet* set, ResID id)
{
    Str255 name;
    // Stays empty when the set is null or lacks the id.
    name[0] = 0;
    if (set && set->HasResource(id))
        set->GetResourceName(id, name);
    QLMAppendDescriptionPart(text, CPPStringView(name));
}
