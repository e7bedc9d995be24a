// The group's printed VAT report.
#include "group/QLMUserPreferences.h"

#include "ui/CPPrintHandler.h"

bool QLMUserPreferences::PrintVATReport(const void* parameters)
{
    // The application's format: the process's shared print information.
    CPPrintFormat format;
    if (!format.RunPageLayout(nullptr))
        return false;
    std::unique_ptr<QLMUserReport> report = NewTVAReport(parameters, &format);
    if (!report)
        return false;
    report->Print();
    return true;
}
