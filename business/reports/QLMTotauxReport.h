// "Totaux par catégories" and "Totaux par tiers": the lines of the period
// from the chosen accounts with their amounts before VAT, VAT and with VAT,
// grouped (by family of categories, or by type of third party) and
// sub-grouped (by category, or by third party), with totals at each level
// and overall. Each group starts on a page; a sub-group that does not fit
// in what is left moves to the next; a long one goes on over the next pages
// under no repeated heading. One engine, the two reports giving their keys,
// order and texts.
#pragma once

#include "business/reports/QLMReportFrame.h"
#include "records/QLMExportComptableInfosRecords.h"

#include <string>
#include <vector>

struct QLMTotauxReportItem {
    QLMCompte* account = nullptr;
    size_t accountOrder = 0;
    uint32_t operation = 0;
    uint32_t sousOperation = 0;
    int16_t subKey = 0;   // the category or the third party in the group's set; 0 none
    int16_t groupKey = 0; // the category's family, or the third party's type; 0 none
    CPDate date = 0;
    ResID rate = 0;
    double ht = 0, tva = 0, ttc = 0;
    uint8_t newPage = 0;
    std::string label;    // the piece number and the labels, as the line shows them (Mac Roman)
    std::string rateName; // the rate's name in its account
};

class QLMTotauxReport : public QLMReportFrame, public QLMUserReport {
public:
    const std::vector<QLMTotauxReportItem>& GetItems() const { return fItems; }
    void Print() override { CPPrintHandler::Print(true); }

protected:
    // strings: the report's string list; byDatePointage: lines placed by their clearing date.
    QLMTotauxReport(QLMUserPreferences& group, const CPPrintFormat* format, int16_t strings);
    struct Period {
        CPDate from = 0, to = 0;
        uint8_t accounts = 0;
        bool cleared = false;
    };
    virtual Period GetPeriod() const = 0;
    // The keys of a line's category and third party (ids in the account's sets); false leaves the line out.
    virtual bool KeysOf(QLMCompte& compte, ResID categorie, ResID tiers, int16_t& subKey, int16_t& groupKey) = 0;
    // Criteria 1 to 3 of the order: negative, 0 (equal) or positive.
    virtual int CompareKeys(const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) const = 0;
    virtual std::string GroupHeading(const QLMTotauxReportItem& item) const = 0;
    virtual std::string SubHeading(const QLMTotauxReportItem& item) const = 0;
    virtual std::string SubTotalText(const QLMTotauxReportItem& item) const = 0;
    virtual std::string GroupTotalText(const QLMTotauxReportItem& item) const = 0;
    // The room left after a block that opens a page: the page less the block, less 10 for the categories.
    virtual int32_t PageMargin() const = 0;
    virtual int16_t GroupTotalSize() const = 0;
    virtual int16_t GrandTotalBaseline() const = 0;

    void GatherItems(const Rect& pageRect) override;
    size_t CountItems() const override { return fItems.size(); }
    void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) override;
    void GetTitle(StringPtr out) const override;
    void GetFooterFormat(StringPtr out) const override;
    std::string Text(int16_t index) const;

private:
    void Gather(QLMCompte& compte, size_t order);
    void MarkPages(const Rect& pageRect);

    int16_t fStrings;
    std::vector<QLMTotauxReportItem> fItems;
};

class QLMCategoriesReport : public QLMTotauxReport {
public:
    // The default parameters: the previous year, every account, by operation date.
    QLMCategoriesReport(QLMUserPreferences& group, const CPPrintFormat* format);
    // Opens the accounts the choice needs.
    QLMCategoriesReport(QLMUserPreferences& group, const QLMCategoriesReportInfos& infos, const CPPrintFormat* format);

    void SetInfos(const QLMCategoriesReportInfos& infos) { fInfos = infos; }
    const QLMCategoriesReportInfos& GetInfos() const { return fInfos; }

protected:
    Period GetPeriod() const override;
    bool KeysOf(QLMCompte& compte, ResID categorie, ResID tiers, int16_t& subKey, int16_t& groupKey) override;
    int CompareKeys(const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) const override;
    std::string GroupHeading(const QLMTotauxReportItem& item) const override;
    std::string SubHeading(const QLMTotauxReportItem& item) const override;
    std::string SubTotalText(const QLMTotauxReportItem& item) const override;
    std::string GroupTotalText(const QLMTotauxReportItem& item) const override;
    int32_t PageMargin() const override { return 10; }
    int16_t GroupTotalSize() const override { return 9; }
    int16_t GrandTotalBaseline() const override { return 12; }

private:
    std::string FamilyNumber(int16_t family) const;
    std::string CategoryNumber(int16_t category) const;

    QLMCategoriesReportInfos fInfos;
};

class QLMTiersReport : public QLMTotauxReport {
public:
    QLMTiersReport(QLMUserPreferences& group, const CPPrintFormat* format);
    QLMTiersReport(QLMUserPreferences& group, const QLMTiersReportInfos& infos, const CPPrintFormat* format);

    void SetInfos(const QLMTiersReportInfos& infos) { fInfos = infos; }
    const QLMTiersReportInfos& GetInfos() const { return fInfos; }

protected:
    Period GetPeriod() const override;
    bool KeysOf(QLMCompte& compte, ResID categorie, ResID tiers, int16_t& subKey, int16_t& groupKey) override;
    int CompareKeys(const QLMTotauxReportItem& a, const QLMTotauxReportItem& b) const override;
    std::string GroupHeading(const QLMTotauxReportItem& item) const override;
    std::string SubHeading(const QLMTotauxReportItem& item) const override;
    std::string SubTotalText(const QLMTotauxReportItem& item) const override;
    std::string GroupTotalText(const QLMTotauxReportItem& item) const override { return GroupHeading(item); }
    int32_t PageMargin() const override { return 0; }
    int16_t GroupTotalSize() const override { return 8; }
    int16_t GrandTotalBaseline() const override { return 11; }

private:
    std::string TiersNumber(int16_t tiers) const;

    QLMTiersReportInfos fInfos;
};

// The group's factories of the two reports (kinds kCategories and kTiers).
class QLMCategoriesReportMaker
    : public QLMReportMaker_T<QLMCategoriesReport, QLMCategoriesReportInfos, QLMUserReportKind::kCategories> {};
class QLMTiersReportMaker : public QLMReportMaker_T<QLMTiersReport, QLMTiersReportInfos, QLMUserReportKind::kTiers> {};
