/*
 * Asks the edited provider for the variable's value on every read and keeps only the name, so a
 * script gets the value as it stands then.
 */
#include "storage/CPDocVariableObject.h"

#include "core/CPDocVariablesProvider.h"
#include "core/CPPString.h"

CPDocVariableObject::CPDocVariableObject(CPModelObject* container, ConstStringPtr name)
    : CPTempModelObject(container), fContainer(container)
{
    CPCopyPString(name, fName);
}

StringPtr CPDocVariableObject::GetName(StringPtr out)
{
    CPCopyPString(fName, out);
    return out;
}

bool CPDocVariableObject::GetValue(StringPtr value) const
{
    // Cleared first because nothing else writes value when no provider is being edited.
    value[0] = 0;
    if (CPDocVariablesProvider* provider = CPGetEditedDocProvider())
        provider->GetDocVariableValue(fName, value, kCPTemplateInPlace);
    return true;
}

bool CPDocVariableObject::GetPropertyValue(OSType, CPModelValue& value)
{
    Str255 text;
    GetValue(text);
    value = std::string(CPPStringView(text));
    return true;
}
