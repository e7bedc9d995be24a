/*
 * Keeps one report maker pointer for the whole process; the setter returns the old one so it can
 * be restored.
 */
#include "app/QLMContainerReports.h"

namespace {
QLMUserReportMaker* gReportMaker = nullptr;
} // namespace

QLMUserReportMaker* QLMSetContainerReportMaker(QLMUserReportMaker* maker)
{
    QLMUserReportMaker* previous = gReportMaker;
    gReportMaker = maker;
    return previous;
}

QLMUserReportMaker* QLMGetContainerReportMaker() { return gReportMaker; }
