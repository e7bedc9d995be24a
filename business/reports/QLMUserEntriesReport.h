// The journals and the general ledger: accounting lines grouped twice (by
// month and journal, or by class and account), each inner group with its
// heading and total, each outer group boxed with its heading and total, a
// grand total at the end. The lines are gathered from the walked accounts,
// their opening lines netted to one column, then laid out in blocks: every
// outer group starts a page, a block that does not fit starts one.
#pragma once

#include "business/accounting/QLMJournauxItem.h"
#include "business/reports/QLMUserComptaReport.h"

#include <vector>

template <class Item>
class QLMUserEntriesReport : public QLMUserComptaReport {
public:
    // The ledger's lines: the account's running balance and three columns.
    static constexpr bool kLedger = std::is_same_v<Item, QLMGrandLivreItem>;

    QLMUserEntriesReport(QLMUserPreferences& group, const CPPrintFormat* format)
        : QLMUserComptaReport(group, format, Strings())
    {
    }
    QLMUserEntriesReport(QLMUserPreferences& group, const QLMExportComptableInfos& params, const CPPrintFormat* format)
        : QLMUserComptaReport(group, params, format, Strings())
    {
    }

    const std::vector<Item>& GetItems() const { return fItems; }

    static bool SameInner(const Item& a, const Item& b);
    static bool SameOuter(const Item& a, const Item& b);
    static int16_t Strings() { return kLedger ? 648 : 647; }

protected:
    void GatherItems(const Rect& pageRect) override;
    size_t CountItems() const override { return fItems.size(); }
    void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) override;

private:
    void MarkPages(const Rect& pageRect);

    std::vector<Item> fItems;
};

extern template class QLMUserEntriesReport<QLMJournauxItem>;
extern template class QLMUserEntriesReport<QLMGrandLivreItem>;
