// The small text forms the accounting export's files and reports share.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>

inline std::string CPComptaNumber(const CPComptaCompte& c) { return std::string(c.TextView(CPComptaCompte::numero)); }
inline std::string CPComptaLabel(const CPComptaCompte& c) { return std::string(c.TextView(CPComptaCompte::nom)); }
// The short date with a two-digit year.
inline std::string CPComptaShortDate(CPDate date)
{
    Str255 text;
    return std::string(CPPStringView(CPDateToPString(date, text)));
}
