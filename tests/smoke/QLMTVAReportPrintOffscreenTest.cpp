// The VAT justification of a quarter printed on the Qt PDF service and read
// back with pdftotext and qpdf --check, whole and from page 3 to 4.
#include "business/reports/QLMTVAReport.h"
#include "tests/business/QLMUserTVAFixture.h"
#include "tests/smoke/QLMReportPDFPrinter.h"

namespace QLMTVAReportPrintOffscreenTest {

using namespace qlm_user_tva_fixture;

class TVAReportPDF : public UserTVA, protected QLMReportPDFPrinter {
protected:
    static QLMTVAReportInfos Quarter(CPDate from, CPDate to)
    {
        QLMTVAReportInfos infos;
        InitQLMTVAReportInfos(infos);
        infos.Set(QLMTVAReportInfos::debut, from);
        infos.Set(QLMTVAReportInfos::fin, to);
        infos.Set(QLMTVAReportInfos::whichRudavar, uint8_t(1));
        infos.Set(QLMTVAReportInfos::sortByDateTva, uint8_t(1));
        return infos;
    }
};

TEST_P(TVAReportPDF, TheJustificationOfTheSecondQuarter)
{
    const uint32_t services = AddQuarterBook();
    QLMTVAReport report(group, Quarter(Day(1, 4, 2024), Day(30, 6, 2024)), &format);
    const std::vector<std::string> pages = Print(report, "q2.pdf");
    // A page per kind, from the sales at the normal rate to the EU acquisitions, each with its VAT.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_TRUE(Has(pages[0], "Ventes, prestations de service - TVA taux normal France")) << pages[0];
    EXPECT_TRUE(Has(pages[5], "Acquisitions CE")) << pages[5];
    const char* vat[] = {"1 000,00", "11,00", "0,00", "-100,00", "-200,00", "0,00"};
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(Has(pages[p], "Totaux de TVA du 01/04/24 au 30/06/24")) << pages[p];
        EXPECT_TRUE(Has(pages[p], vat[p]) || Has(pages[p], std::string(vat[p]).erase(1, 1))) << p << pages[p];
        EXPECT_FALSE(Has(pages[p], "Versements")) << pages[p];
    }
    EXPECT_TRUE(Has(pages[0], "20,00")) << pages[0];
    EXPECT_TRUE(Has(pages[0], " D ") || Has(pages[0], " D\n")) << pages[0];

    // Pages 3 and 4 printed alone read as in the whole file.
    const std::vector<std::string> alone = Print(report, "q2-3-4.pdf", 3, 4);
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0], pages[2]);
    EXPECT_EQ(alone[1], pages[3]);

    // Cleared on 2 July, the services sale is in the third quarter, on receipts.
    Operation op;
    courant.ReadOperation(services, op);
    op.Set(Operation::status, kOpPointe);
    op.Set(Operation::datePointe, Day(2, 7, 2024));
    courant.ChangeOperation(services, op);
    QLMTVAReport third(group, Quarter(Day(1, 7, 2024), Day(30, 9, 2024)), &format);
    const std::vector<std::string> q3 = Print(third, "q3.pdf");
    ASSERT_EQ(q3.size(), 1u);
    EXPECT_TRUE(Has(q3[0], " E ") || Has(q3[0], " E\n")) << q3[0];
}

INSTANTIATE_TEST_SUITE_P(OnDisk, TVAReportPDF, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace QLMTVAReportPrintOffscreenTest
