/*
 * Turns a report kind into a report object. The switch picks the class and Make builds it, so a
 * further kind needs a case here and a class with both constructor shapes.
 */
#include "business/reports/QLMUserComptaReportMaker.h"

#include "business/reports/QLMUserBalance.h"
#include "business/reports/QLMUserGrandLivre.h"
#include "business/reports/QLMUserJournaux.h"

namespace {

template <class Report>
std::unique_ptr<QLMUserReport> Make(QLMUserPreferences& group, const void* options, const void* printFormat)
{
    // The casts are unchecked: a non-null pointer must really point at the type named here. Null
    // options choose the constructor without parameters.
    const auto* format = static_cast<const CPPrintFormat*>(printFormat);
    if (options)
        return std::make_unique<Report>(group, *static_cast<const QLMExportComptableInfos*>(options), format);
    return std::make_unique<Report>(group, format);
}

} // namespace

std::unique_ptr<QLMUserReport> QLMUserComptaReportMaker::NewReport(QLMUserReportKind kind, QLMUserPreferences& group,
                                                                   const void* options, const void* printFormat)
{
    switch (kind) {
    case QLMUserReportKind::kJournaux: return Make<QLMUserJournaux>(group, options, printFormat);
    case QLMUserReportKind::kGrandLivre: return Make<QLMUserGrandLivre>(group, options, printFormat);
    case QLMUserReportKind::kBalance: return Make<QLMUserBalance>(group, options, printFormat);
    default: return nullptr;
    }
}
