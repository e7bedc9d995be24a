// The makers of the group's printed reports when its services have none:
// one a kind, each installed by the program's entry with the layer that
// draws that report, so the accounting and the VAT reports come in apart.
#pragma once

#include "group/QLMUserServices.h"

// Not owned; null removes it. Returns the previous one.
QLMUserReportMaker* QLMSetUserReportMaker(QLMUserReportKind kind, QLMUserReportMaker* maker);
QLMUserReportMaker* QLMGetUserReportMaker(QLMUserReportKind kind);
