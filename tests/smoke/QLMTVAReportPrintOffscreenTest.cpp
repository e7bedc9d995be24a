// The VAT justification of a quarter printed on the Qt PDF service and read
// back with pdftotext and qpdf --check, whole and from page 3 to 4.
#include "business/reports/QLMTVAReport.h"
#include "tests/business/QLMUserTVAFixture.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QTemporaryDir>

namespace QLMTVAReportPrintOffscreenTest {

using namespace qlm_user_tva_fixture;

class TVAReportPDF : public UserTVA {
protected:
    TVAReportPDF()
    {
        CPQtSharedPDFService();
        CPQtSharedPrintInfo().GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    ~TVAReportPDF() override { CPQtSharedPrintInfo().printPanelAnswer = nullptr; }
    // The pages' texts of the report printed from first to last (0: every page).
    std::vector<std::string> Print(QLMTVAReport& report, const char* name, int first = 0, int last = 0)
    {
        CPQtSharedPrintInfo().printPanelAnswer = [first, last](QPrinter& p) {
            if (first == 0) {
                p.setPrintRange(QPrinter::AllPages);
            } else {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(first, last);
            }
            return true;
        };
        const std::string out = pdfFolder.filePath(name).toStdString();
        CPQtSharedPrintInfo().GetPrinter().setOutputFileName(QString::fromStdString(out));
        report.Print();
        EXPECT_TRUE(CPProbeQpdfCheck(out)) << out;
        const int pages = CPProbePageCount(out);
        std::vector<std::string> texts;
        for (int p = 1; p <= pages; ++p)
            texts.push_back(CPRunProbe("pdftotext -layout -f " + std::to_string(p) + " -l " + std::to_string(p) + " " +
                                       CPQuoted(out) + " -"));
        return texts;
    }
    static bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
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

    QTemporaryDir pdfFolder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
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
