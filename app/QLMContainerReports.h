// The report maker the container gives each group it makes, installed by
// the entry (the reports live above the application). Not owned; null
// removes it. Returns the previous one.
#pragma once

class QLMUserReportMaker;

QLMUserReportMaker* QLMSetContainerReportMaker(QLMUserReportMaker* maker);
QLMUserReportMaker* QLMGetContainerReportMaker();
