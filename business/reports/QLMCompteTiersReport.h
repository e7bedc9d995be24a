// The account statement of one client or supplier: every line of the group's
// open accounts whose third party bears its name, each settled entry with
// its payment line under one lettering code, in date order with debit,
// credit, running balance and the totals so far at the foot of each page.
#pragma once

#include "business/reports/QLMReportFrame.h"
#include "records/Operation.h"

#include <string>
#include <vector>

struct QLMCompteTiersReportItem {
    CPDate date = 0;
    double amount = 0; // below zero a debit, above zero a credit
    bool settled = false;
    bool payment = false;
    int32_t letterNumber = 0; // pairs an entry with its payment; 0 none
    std::string letters;
    QLMCompte* account = nullptr;
    uint32_t operationId = 0;
    Operation operation;
    uint32_t sousOperationId = 0; // 0: the operation's own line
    SousOperation sousOperation;
    bool newPage = false;

    QLMCompteTiersReportItem();
};

class QLMCompteTiersReport : public QLMReportFrame {
public:
    // header: the item of string list 654 that names the statement ("Compte client ^1").
    QLMCompteTiersReport(QLMUserPreferences& group, const CPPrintFormat* format, int16_t header);
    // Every account of the group is opened first.
    QLMCompteTiersReport(QLMUserPreferences& group, ResID tiers, const CPPrintFormat* format, int16_t header);

    // A third party of the group's set; 0 none. Takes effect at the next page count.
    void SetTiers(ResID tiers) { fTiers = tiers; }
    ResID GetTiers() const { return fTiers; }
    const std::vector<QLMCompteTiersReportItem>& GetItems() const { return fItems; }

    // No line, no page.
    void GetPageCount(const Rect& pageRect, int16_t& across, int16_t& down, bool& acrossFirst) override;
    // The k-th lettering code (from 0) among count: base 26 in "A" to "Z", padded to count's letters.
    static std::string LetterCode(int32_t k, int32_t count);
    // Lines a page of that height holds: at least one, so that the layout always moves on.
    static size_t LinesPerPage(int32_t pageHeight);

protected:
    void GatherItems(const Rect& pageRect) override;
    size_t CountItems() const override { return fItems.size(); }
    void DrawBody(CPGraphicEnv* env, const Rect& pageRect, Cursor& cursor) override;
    void GetTitle(StringPtr out) const override;
    void GetFooterFormat(StringPtr out) const override;

private:
    void Gather(QLMCompte& compte, ConstStringPtr name, int32_t& letters);
    void Add(QLMCompteTiersReportItem item, int32_t& letters);
    std::string LineLabel(const QLMCompteTiersReportItem& item) const;

    ResID fTiers = 0;
    int16_t fHeader;
    std::vector<QLMCompteTiersReportItem> fItems;
};

// "Compte client ^1".
class QLMCompteClientReport : public QLMCompteTiersReport {
public:
    QLMCompteClientReport(QLMUserPreferences& group, const CPPrintFormat* format)
        : QLMCompteTiersReport(group, format, 2)
    {
    }
    QLMCompteClientReport(QLMUserPreferences& group, ResID tiers, const CPPrintFormat* format)
        : QLMCompteTiersReport(group, tiers, format, 2)
    {
    }
};

// "Compte fournisseur ^1".
class QLMCompteFournisseurReport : public QLMCompteTiersReport {
public:
    QLMCompteFournisseurReport(QLMUserPreferences& group, const CPPrintFormat* format)
        : QLMCompteTiersReport(group, format, 3)
    {
    }
    QLMCompteFournisseurReport(QLMUserPreferences& group, ResID tiers, const CPPrintFormat* format)
        : QLMCompteTiersReport(group, tiers, format, 3)
    {
    }
};
