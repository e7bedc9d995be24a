// "État des honoraires versés": for every supplier whose "Honoraires" box is
// ticked in the group's third parties, the cleared payments made to it over
// the period from the chosen accounts, each with its clearing date and its
// amount including VAT, and the supplier's total. A supplier's block never
// starts where it does not fit; one taller than a page goes on over the
// next, its box drawn again at the top.
#pragma once

#include "business/reports/QLMReportFrame.h"
#include "group/QLMUserServices.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>
#include <vector>

struct QLMHonorairesReportItem {
    QLMCompte* account = nullptr;
    size_t accountOrder = 0;
    uint32_t operation = 0;
    uint32_t sousOperation = 0;
    ResID supplier = 0;        // in the group's third parties
    ResID accountSupplier = 0; // in the account's
    CPDate date = 0;           // the clearing date
    double amount = 0;         // as stored: a payment is negative
    uint8_t newPage = 0;
    std::string supplierName; // the group's name of the third party (Mac Roman)
    std::string label;        // the operation's label, then "/" and the sub-operation's
};

class QLMHonorairesReport : public QLMReportFrame, public QLMUserReport {
public:
    // The default parameters: the previous year, every account.
    QLMHonorairesReport(QLMUserPreferences& group, const CPPrintFormat* format);
    // Opens the accounts the choice needs.
    QLMHonorairesReport(QLMUserPreferences& group, const QLMHonorairesReportInfos& infos, const CPPrintFormat* format);

    void SetInfos(const QLMHonorairesReportInfos& infos) { fInfos = infos; }
    const QLMHonorairesReportInfos& GetInfos() const { return fInfos; }
    const std::vector<QLMHonorairesReportItem>& GetItems() const { return fItems; }
    void Print() override { CPPrintHandler::Print(true); }

protected:
    void GatherItems(const Rect& pageRect) override;
    size_t CountItems() const override { return fItems.size(); }
    void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) override;
    void GetTitle(StringPtr out) const override;
    void GetFooterFormat(StringPtr out) const override;

private:
    void Gather(QLMCompte& compte, size_t order);
    // Marks the items that open a page by the heights of the suppliers' blocks.
    void MarkPages(const Rect& pageRect);

    QLMHonorairesReportInfos fInfos;
    std::vector<QLMHonorairesReportItem> fItems;
};

// The group's factory of the fees report (QLMUserReportKind::kHonoraires).
class QLMHonorairesReportMaker
    : public QLMReportMaker_T<QLMHonorairesReport, QLMHonorairesReportInfos, QLMUserReportKind::kHonoraires> {};
