/*
 * Hands the services and the two providers to the base class, keeps the file's spec, and takes the
 * document's name from the last component of that spec's path.
 */
#include "group/QLMMacUserPreferences.h"

#include "core/CPUnicode.h"

#include <filesystem>

QLMMacUserPreferences::QLMMacUserPreferences(const QLMUserServices& services, const CPFileSpec& spec,
                                             CPFunctionsProvider* nextFunctions,
                                             CPVariablesProvider* nextVariables)
    : QLMUserPreferences(nextFunctions, nextVariables, services), fSpec(spec)
{
}

void QLMMacUserPreferences::GetFileName(StringPtr out) const
{
    CPUTF8StringToPString(std::filesystem::path(CPFileSpecToUTF8Path(fSpec)).filename().string(), out);
}
