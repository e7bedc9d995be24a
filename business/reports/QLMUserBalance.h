// "Balance": one line per accounting account of the walked accounts, its
// opening balance netted to one column, the period's debit and credit and
// the final balance, by class and sub-class (the first two characters),
// with a total per sub-class, a boxed total per class and a grand total
// whose second row adds the openings to the period.
#pragma once

#include "business/accounting/QLMJournauxItem.h"
#include "business/reports/QLMUserComptaReport.h"

#include <string>
#include <vector>

class QLMUserBalance : public QLMUserComptaReport {
public:
    static constexpr int16_t kStrings = 649;
    QLMUserBalance(QLMUserPreferences& group, const CPPrintFormat* format)
        : QLMUserComptaReport(group, format, kStrings)
    {
    }
    QLMUserBalance(QLMUserPreferences& group, const QLMExportComptableInfos& params, const CPPrintFormat* format)
        : QLMUserComptaReport(group, params, format, kStrings)
    {
    }

    const std::vector<QLMBalanceItem>& GetItems() const { return fItems; }
    static char ClassOf(const QLMBalanceItem& item);
    static std::string SubClassOf(const QLMBalanceItem& item);
    static bool SameSubClass(const QLMBalanceItem& a, const QLMBalanceItem& b);

protected:
    void GatherItems(const Rect& pageRect) override;
    size_t CountItems() const override { return fItems.size(); }
    void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) override;

private:
    void MarkPages(const Rect& pageRect);

    std::vector<QLMBalanceItem> fItems;
};
