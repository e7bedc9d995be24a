// The register printed to PDF through the printing framework on the Qt
// printer, offscreen: with the balances page in front, 40 rows on a paper
// of 30 lines a page make three pages, each numbered "Page n/3" under the
// account's name, the rows cut where the page holds no more.
#include "account/list/QLMCompteListView.h"
#include "core/CPUnicode.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QPageSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RegisterPrintTest : public QLMCompteListTest {
protected:
    RegisterPrintTest()
    {
        CPQtSharedPDFService();
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Out());
        CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::AllPages);
            return true;
        };
    }
    ~RegisterPrintTest() override
    {
        lv.reset();
        CPQtSharedPrintInfo().printPanelAnswer = nullptr;
        CPQtSharedPrintInfo().GetPrinter().setPageSize(QPageSize(QPageSize::A4));
    }
    QString Out() const { return folder.filePath("registre.pdf"); }
    std::string PageText(int page) const
    {
        return CPRunProbe("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                          CPQuoted(Out().toStdString()) + " -");
    }
    // A paper whose printed layout holds exactly the lines asked for; false when none does.
    bool PaperOfLines(int16_t lines)
    {
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        for (int height = 200; height < 2000; ++height) {
            printer.setPageSize(QPageSize(QSizeF(595, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (list->GetPrintLinesPerPage(format.GetPageRect()) == lines)
                return true;
        }
        return false;
    }

    QTemporaryDir folder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
    CPRecordingListFactory factory;
    std::unique_ptr<QLMCompteListView> lv;
};

TEST_F(RegisterPrintTest, FortyRowsAtThirtyLinesPrintThreePagesWithTheBalancesFirst)
{
    for (int i = 1; i <= 40; ++i)
        Add("Ligne", -1, Day(int16_t(1 + (i - 1) % 28), int16_t(1 + (i - 1) / 28), 2025));
    OpenList();
    list->SetListView(nullptr);
    lv = std::make_unique<QLMCompteListView>(compte, *list, nullptr, nullptr, 3, 0, 83, 900, 400, 0,
                                             list->GetHeader());
    SortBy(kClassementDate, true);
    list->SetPrintSettings(false, false, 0, 10, true);
    ASSERT_TRUE(PaperOfLines(30));
    CPPrintHandler(list.get(), &format).Print(true);

    ASSERT_EQ(CPProbePageCount(Out().toStdString()), 3) << CPProbeInfo(Out().toStdString());
    const std::string balances = PageText(1), first = PageText(2), last = PageText(3);
    EXPECT_NE(balances.find("Page 1/3"), std::string::npos) << balances;
    EXPECT_NE(balances.find("Courant"), std::string::npos) << balances;
    EXPECT_EQ(balances.find("01/01/25"), std::string::npos) << balances;
    // Rows 1 to 30 (1 January to 2 February), then 31 to 40 (3 to 12 February).
    EXPECT_NE(first.find("Page 2/3"), std::string::npos) << first;
    EXPECT_NE(first.find("01/01/25"), std::string::npos) << first;
    EXPECT_NE(first.find("02/02/25"), std::string::npos) << first;
    EXPECT_EQ(first.find("03/02/25"), std::string::npos) << first;
    EXPECT_NE(last.find("Page 3/3"), std::string::npos) << last;
    EXPECT_NE(last.find("03/02/25"), std::string::npos) << last;
    EXPECT_NE(last.find("12/02/25"), std::string::npos) << last;
    EXPECT_EQ(last.find("02/02/25"), std::string::npos) << last;
}

// On paper the columns are laid out for the page: every date, amount and
// label reads whole, however narrow the screen's columns are.
TEST_F(RegisterPrintTest, EveryLabelDateAndAmountPrintsWhole)
{
    struct Row {
        const char* label;
        double amount;
        int16_t day;
        const char* amountText;
    } rows[] = {{"Facture d'\x8Electricit\x8E janvier", -1200, 5, "1200,00"},
                {"Virement salaire de janvier", 2358.10, 6, "2358,10"},
                {"Loyer", -650.5, 7, "650,50"}};
    for (const Row& r : rows)
        Add(r.label, r.amount, Day(r.day, 1, 2025));
    list = std::make_unique<QLMCompteList>(compte);
    list->SetToday(today);
    // A wide screen's columns, wider together than the paper.
    list->GetHeader().SetScreenWidth(1280);
    list->OpenList(nullptr);
    lv = std::make_unique<QLMCompteListView>(compte, *list, nullptr, nullptr, 3, 0, 83, 1200, 400, 0,
                                             list->GetHeader());
    SortBy(kClassementDate, true);
    QLMCompteListHeader& header = list->GetHeader();
    header.FitColumns(1200);
    CPListHeaderItem before;
    header.GetColumn(header.FindColumn(7), before);
    list->SetPrintSettings(false, false, 0, 12, false);
    CPPrintHandler(list.get(), &format).Print(true);

    ASSERT_EQ(CPProbePageCount(Out().toStdString()), 1) << CPProbeInfo(Out().toStdString());
    const std::string page = PageText(1);
    for (const Row& r : rows) {
        EXPECT_NE(page.find(CPMacRomanBytesToUTF8(r.label)), std::string::npos) << r.label << "\n" << page;
        EXPECT_NE(page.find(r.amountText), std::string::npos) << r.amountText << "\n" << page;
    }
    for (const char* date : {"05/01/25", "06/01/25", "07/01/25"})
        EXPECT_NE(page.find(date), std::string::npos) << date << "\n" << page;
    // The screen keeps its own widths.
    CPListHeaderItem label;
    header.GetColumn(header.FindColumn(7), label);
    EXPECT_EQ(label.width, before.width);
    EXPECT_EQ(header.GetFittedWidth(), 1200 - 12);
}

} // namespace
