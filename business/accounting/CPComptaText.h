// The small text forms the accounting export's files and reports share.
#pragma once

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>

inline std::string CPComptaNumber(const CPComptaCompte& c) { return std::string(c.TextView(CPComptaCompte::numero)); }
inline std::string CPComptaLabel(const CPComptaCompte& c) { return std::string(c.TextView(CPComptaCompte::nom)); }
// The day as one number (year, month, day), ordered as CPCompareDates orders
// days: one local time conversion where a comparison makes two.
inline int32_t CPComptaDayKey(CPDate date)
{
    const CPDateParts p = CPGetDateParts(date);
    return int32_t(p.year) * 10000 + p.month * 100 + p.day;
}
// The short date with a two-digit year.
inline std::string CPComptaShortDate(CPDate date)
{
    Str255 text;
    return std::string(CPPStringView(CPDateToPString(date, text)));
}
