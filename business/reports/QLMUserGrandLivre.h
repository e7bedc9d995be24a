// "Grand-Livre": the period's entries by class and account, each account
// opened by its opening balance, with its running balance.
#pragma once

#include "business/reports/QLMUserEntriesReport.h"

class QLMUserGrandLivre : public QLMUserEntriesReport<QLMGrandLivreItem> {
public:
    using QLMUserEntriesReport::QLMUserEntriesReport;
};
