// The printed reports the group makes from stored parameters, as the entry
// installs them: the journals, the general ledger and the trial balance.
// Options: a QLMExportComptableInfos (null: the reports' defaults); print
// format: a CPPrintFormat (null: the shared one). Other kinds are made by
// none here.
#pragma once

#include "group/QLMUserServices.h"

class QLMUserComptaReportMaker : public QLMUserReportMaker {
public:
    std::unique_ptr<QLMUserReport> NewReport(QLMUserReportKind kind, QLMUserPreferences& group, const void* options,
                                             const void* printFormat) override;
};
