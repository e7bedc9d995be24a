// A client's statement of three pages printed on the Qt PDF service and read
// back with pdfinfo, pdftotext and qpdf --check, whole and from page 2 to 3.
#include "business/reports/QLMCompteTiersReport.h"
#include "records/UserTiersRecords.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/smoke/QLMReportPDFPrinter.h"

namespace QLMCompteTiersReportPrintOffscreenTest {

class StatementPDF : public QLMTwoAccountsInRealGroup, protected QLMReportPDFPrinter {
protected:
    StatementPDF() { OpenBoth(); }
    ResID AddTiers(CPResourceSet& set)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, uint8_t(1));
        return AddGroupRecord(set, "Dupont SA", t);
    }
};

TEST_P(StatementPDF, DupontsStatementReadsBackPageByPageAndFromPageTwo)
{
    const ResID dupont = AddTiers(*group.GetTiersSet());
    const ResID own = AddTiers(*courant.GetTiersSet());
    // 80 invoices of 125,50 paid the next day: 160 lines.
    for (int n = 0; n < 80; ++n) {
        Operation op = MakeOp("Facture", 125.5, kOpPointe);
        const CPDate date = CPMakeDate(1, 1, 2025) + CPDate(n) * 2 * 86400u;
        op.Set(Operation::date, date);
        op.Set(Operation::datePointe, date + 86400u);
        op.Set(Operation::tiers, int16_t(own));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
    }
    QLMCompteClientReport report(group, dupont, &format);
    const std::vector<std::string> pages = Print(report, "dupont.pdf");
    ASSERT_GE(pages.size(), 3u);
    int16_t across = 0, down = 0;
    bool first = false;
    report.GetPageCount(format.GetPageRect(), across, down, first);
    EXPECT_EQ(int(pages.size()), int(down)) << "the PDF holds the pages the report counts";
    for (const std::string& page : pages) {
        EXPECT_TRUE(Has(page, "Compte client Dupont SA")) << page;
        EXPECT_TRUE(Has(page, "Totaux")) << page;
    }
    EXPECT_TRUE(Has(pages[0], "125,50")) << pages[0];
    EXPECT_TRUE(Has(pages[0], "Règlement de Facture")) << pages[0];
    // The last page's totals: 80 debits and 80 credits of 125,50, the balance back to 0.
    EXPECT_TRUE(Has(pages.back(), "040,00")) << pages.back();

    // Pages 2 and 3 printed alone read as in the whole file, their totals those so far.
    const std::vector<std::string> alone = Print(report, "dupont-2-3.pdf", 2, 3);
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0], pages[1]);
    EXPECT_EQ(alone[1], pages[2]);
}

INSTANTIATE_TEST_SUITE_P(OnDisk, StatementPDF, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace QLMCompteTiersReportPrintOffscreenTest
