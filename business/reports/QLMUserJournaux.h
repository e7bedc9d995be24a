// "Journaux": the period's entries by month and journal, the opening
// balances first in each month.
#pragma once

#include "business/reports/QLMUserEntriesReport.h"

class QLMUserJournaux : public QLMUserEntriesReport<QLMJournauxItem> {
public:
    using QLMUserEntriesReport::QLMUserEntriesReport;
};
