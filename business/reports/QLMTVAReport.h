// "Justification de TVA": every line of the period that carries VAT, with
// its base, its VAT, its rate and whether the VAT is due on debits ("D") or
// on receipts ("E"), grouped by kind of line (each kind on pages of its
// own) and by month, with totals per month, per kind and overall.
#pragma once

#include "business/reports/QLMReportFrame.h"
#include "group/QLMUserServices.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"

#include <memory>
#include <vector>

struct QLMTVAReportItem {
    QLMCompte* account = nullptr;
    size_t accountOrder = 0;
    uint32_t operation = 0;
    uint32_t sousOperation = 0;
    CPDate vatDate = 0;
    CPDate operationDate = 0;
    CPDate sortDate = 0;
    ResID rate = 0;
    ResID groupRate = 0;
    uint8_t assignment = 0;
    uint8_t rateType = 0;
    uint8_t fixedAssets = 0;
    uint8_t onReceipts = 0;
    double ht = 0, tva = 0, ttc = 0;
    uint8_t newPage = 0;
    std::string label;    // the piece number and the labels, as the line shows them
    std::string rateName; // the rate's name in its account
};

class QLMTVAReport : public QLMReportFrame, public QLMUserReport {
public:
    // The default parameters.
    QLMTVAReport(QLMUserPreferences& group, const CPPrintFormat* format);
    // Opens the accounts the choice needs.
    QLMTVAReport(QLMUserPreferences& group, const QLMTVAReportInfos& infos, const CPPrintFormat* format);

    void SetInfos(const QLMTVAReportInfos& infos) { fInfos = infos; }
    const QLMTVAReportInfos& GetInfos() const { return fInfos; }
    const std::vector<QLMTVAReportItem>& GetItems() const { return fItems; }
    void Print() override { CPPrintHandler::Print(true); }

    static bool SameKind(const QLMTVAReportItem& a, const QLMTVAReportItem& b);
    static bool SameMonth(const QLMTVAReportItem& a, const QLMTVAReportItem& b);
    static StringPtr GetKindLabel(const QLMTVAReportItem& item, StringPtr out);

protected:
    void GatherItems(const Rect& pageRect) override;
    size_t CountItems() const override { return fItems.size(); }
    void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) override;
    void GetTitle(StringPtr out) const override;
    void GetFooterFormat(StringPtr out) const override;

private:
    void Gather(QLMCompte& compte, size_t order);
    // Marks the items that open a page by the heights of their blocks.
    void MarkPages(const Rect& pageRect);

    QLMTVAReportInfos fInfos;
    QLMUserCalculTVAPrefs fPrefs;
    std::vector<QLMTVAReportItem> fItems;
};

// The group's factory of the VAT justification (QLMUserPreferences::NewTVAReport,
// QLMUserReportKind::kTVA).
class QLMTVAReportMaker : public QLMReportMaker_T<QLMTVAReport, QLMTVAReportInfos, QLMUserReportKind::kTVA> {};
