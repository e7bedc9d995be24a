// A detail list and an account's balance table printed to PDF through the
// Qt printer, offscreen: the titles, the rows in their order cut where a
// page holds no more, the totals on the first page only and the page
// numbers, read back with pdftotext.
#include "analyses/QLMCompteBilan.h"
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailListView.h"
#include "core/CPUnicode.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMModuleTestWindows.h"
#include "tests/ui/platform/CPPDFProbes.h"
#include "ui/CPGraphTableView.h"
#include "ui/CPPrintHandler.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace QLMAnalysesPrintOffscreenTest {

namespace {

// Works over any fixture: Base is built before the printer is set up and is still whole when the
// destructor puts the printer back.
template <class Base> class PrintToPdf : public Base {
protected:
    PrintToPdf()
    {
        CPQtSharedPDFService();
        // This printer is shared by the whole process, so what is set here lasts beyond the test
        // unless it is undone.
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Out());
        // Stands in for the print panel, which nobody can answer offscreen: it picks all pages and
        // returns true to accept.
        CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::AllPages);
            return true;
        };
    }
    ~PrintToPdf() override
    {
        CPQtSharedPrintInfo().printPanelAnswer = nullptr;
        CPQtSharedPrintInfo().GetPrinter().setPageSize(QPageSize(QPageSize::A4));
    }
    QString Out() const { return folder.filePath("impression.pdf"); }
    // Pages are numbered from 1. Giving the same number as first and last page limits pdftotext to
    // that page, and each call runs the tool again on the file as it is then.
    std::string PageText(int page) const
    {
        return CPRunProbe("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                          CPQuoted(Out().toStdString()) + " -");
    }
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    // The folder and the PDF in it are removed with the fixture, so each test reads only its own
    // printout.
    QTemporaryDir folder;
    CPPrintFormat format{&CPQtSharedPrintInfo()};
};

class DetailPrint : public PrintToPdf<QLMTwoAccountsInOneGroup> {
protected:
    // Across the page, the label keeps the room its text needs.
    DetailPrint() { CPQtSharedPrintInfo().GetPrinter().setPageOrientation(QPageLayout::Landscape); }
    // The list is closed and its deferred deletions are delivered here, while the windows, the
    // broadcaster and the account that it uses are still alive. Members and base classes go only
    // after this body.
    ~DetailPrint() override
    {
        CPQtSharedPrintInfo().GetPrinter().setPageOrientation(QPageLayout::Portrait);
        if (detail)
            detail->CloseList();
        // With a null receiver this delivers the pending deletions of all objects at once, instead
        // of leaving them to an event loop that the test does not run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The zero padding keeps one label from being the start of another below 100: "Ligne 1" would
    // also be found in "Ligne 10", and the check that each row is printed once would fail.
    static std::string Label(int i)
    {
        char text[32];
        std::snprintf(text, sizeof text, "Ligne %02d", i);
        return text;
    }

    QLMModuleTestWindows windows;
    CPBroadcaster application;
    // Null until a test creates the list, so the destructor tests it before closing.
    QLMDetail* detail = nullptr;
};

TEST_F(DetailPrint, RowsRunOverThePagesUnderTheTitleWithTheTotalsOnTheFirst)
{
    for (int i = 1; i <= 90; ++i) {
        // Dates rise with the index, so date order is label order: row 28 falls on 28 January, row
        // 29 on 1 February and row 90 on 6 April. Staying within 28 days keeps every date valid in
        // February.
        Operation op = MakeOp(Label(i).c_str(), i % 2 ? -10.0 : 25.0, 2, Day(int16_t(1 + (i - 1) % 28),
                                                                             int16_t(1 + (i - 1) / 28), 2025));
        uint32_t id = 0;
        courant.AddOperation(op, id, false);
    }
    detail = NewDetail(nullptr, nullptr,
                       new QLMCompteDetailFilter(courant, false, false, kDetailAllStates, 2, 2, &application),
                       DeviseCode{}, DeviseCode{}, kDetailTotalsBySign, &group, nullptr, true);
    ASSERT_NE(detail->GetListView(), nullptr);
    ASSERT_EQ(detail->CountRows(), 90u);
    CPPrintHandler(detail, &format).Print(true);

    const int pages = CPProbePageCount(Out().toStdString());
    ASSERT_GE(pages, 2) << CPProbeInfo(Out().toStdString());
    Str255 title;
    detail->GetFilterLongDescription(title);
    const std::string name = CPPStringToUTF8String(title);
    std::string all;
    size_t firstPageRows = 0, secondPageRows = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PageText(page);
        // The pages are joined in order so that the later checks can compare the positions of rows
        // across page breaks.
        all += text;
        EXPECT_NE(text.find(name), std::string::npos) << page << "\n" << text;
        EXPECT_NE(text.find("Page " + std::to_string(page) + "/" + std::to_string(pages)), std::string::npos)
            << text;
        EXPECT_NE(text.find("Libellé"), std::string::npos) << text;
        // The totals of the sign page: on the first page alone.
        EXPECT_EQ(text.find("Recette") != std::string::npos, page == 1) << page << "\n" << text;
        // Only the first two pages are counted: from page 3 on, zero is added, so secondPageRows
        // holds page 2 alone.
        const size_t rows = Count(text, "Ligne ");
        (page == 1 ? firstPageRows : secondPageRows) += page <= 2 ? rows : 0;
    }
    // Every row once, in date order across the pages.
    size_t last = 0;
    for (int i = 1; i <= 90; ++i) {
        // The first position found is enough for the order check, because the count below makes
        // sure that there is no second one.
        const size_t at = all.find(Label(i));
        ASSERT_NE(at, std::string::npos) << Label(i);
        EXPECT_EQ(Count(all, Label(i)), 1u) << Label(i);
        EXPECT_GT(at, last) << Label(i);
        last = at;
    }
    // The later pages give the list the totals' room.
    if (pages > 2) {
        // Checked only with a third page, because then page 2 is full. As the last page it could
        // hold just a few leftover rows.
        EXPECT_GT(secondPageRows, firstPageRows);
    }
    // The expenses and receipts in the totals.
    EXPECT_NE(PageText(1).find("-450,00"), std::string::npos) << PageText(1);
    // Of the 90 rows, the 45 odd ones at -10 give -450 and the 45 even ones at 25 give 1125.
    EXPECT_NE(PageText(1).find("1125,00"), std::string::npos) << PageText(1);
}

TEST_F(DetailPrint, ThePageCountFollowsTheRoomOfEachPage)
{
    for (int i = 1; i <= 3; ++i) {
        Operation op = MakeOp(Label(i).c_str(), -1.0, 2, Day(int16_t(i), 1, 2025));
        uint32_t id = 0;
        courant.AddOperation(op, id, false);
    }
    detail = NewDetail(nullptr, nullptr,
                       new QLMCompteDetailFilter(courant, false, false, kDetailAllStates, 2, 2, &application),
                       DeviseCode{}, DeviseCode{}, kDetailTotalsByState, &group, nullptr, true);
    const Rect page = format.GetPageRect();
    Rect header{}, totals{}, list{};
    detail->GetPrintBands(page, header, totals, list);
    // The bands follow one another without a gap: 21 for the header and 35 for the totals put the
    // list 56 below the header's top, and 20 remain under it at the foot of the page.
    EXPECT_EQ(header.bottom - header.top, 21);
    EXPECT_EQ(totals.top, header.bottom);
    EXPECT_EQ(totals.bottom - totals.top, 35);
    EXPECT_EQ(list.top, totals.bottom);
    EXPECT_EQ(page.bottom - list.bottom, 20);
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    detail->GetPageCount(page, across, down, acrossFirst);
    EXPECT_EQ(across, 1);
    EXPECT_EQ(down, 1);
    // As many rows as the first page holds, then one more than it.
    Rect later = list;
    // A page after the first has no totals, so its list starts where they would and is 35 taller.
    later.top = totals.top;
    const int32_t first = detail->GetListView()->CountPrintLines(list);
    const int32_t others = detail->GetListView()->CountPrintLines(later);
    // The three rows already there fitted on one page, so more than three must fit for the loop
    // below to have rows to add.
    ASSERT_GT(first, 3);
    ASSERT_GT(others, first);
    // Brings the list to exactly one row more than the first page holds. The new dates start on 4
    // February, after the three in January, so the row that runs over is the one with the highest
    // number.
    for (int i = 4; i <= first + 1; ++i) {
        Operation op = MakeOp(Label(i).c_str(), -1.0, 2, Day(int16_t(1 + (i - 1) % 28), int16_t(2 + (i - 1) / 28), 2025));
        uint32_t id = 0;
        courant.AddOperation(op, id, false);
    }
    detail->GetPageCount(page, across, down, acrossFirst);
    EXPECT_EQ(down, 2);
    EXPECT_EQ(detail->GetListView()->FirstLineOfPage(2), first + 1);
    EXPECT_EQ(detail->GetListView()->FirstLineOfPage(3), first + 1 + others);
    CPPrintHandler(detail, &format).Print(true);
    ASSERT_EQ(CPProbePageCount(Out().toStdString()), 2);
    // The state page's totals on the first page.
    const std::string text = PageText(1);
    for (const char* label : {"Pointé", "Engagé", "Prévu", "Total"})
        EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
    // The row that did not fit is found by its label on the second page, so it was carried over
    // and not dropped.
    EXPECT_NE(PageText(2).find(Label(first + 1)), std::string::npos) << PageText(2);
}

class BilanPrint : public PrintToPdf<QLMTwoAccountsWithRealTotaux> {};

TEST_F(BilanPrint, TheTableIsPrintedUnderItsTitleWithItsPageNumber)
{
    Categorie loyer, salaire;
    InitCategorie(loyer);
    loyer.Set(Categorie::type, 1);
    InitCategorie(salaire);
    salaire.Set(Categorie::type, 2);
    // The ids returned here are what ties each operation below to its line in the table.
    const ResID a = AddRecord(courant.Categories(), "Loyer", loyer);
    const ResID b = AddRecord(courant.Categories(), "Salaire", salaire);
    // Twelve months of -650 and 2100 add up to -7800 and 25200, with a balance of 17400. These are
    // the three sums looked for on the last page.
    for (int16_t month = 1; month <= 12; ++month) {
        for (const auto& [amount, categorie] : {std::pair{-650.0, a}, std::pair{2100.0, b}}) {
            Operation op = MakeOp("op", amount, kOpPointe, Day(5, month, 2025));
            op.Set(Operation::mois, month);
            op.Set(Operation::categorie, categorie);
            uint32_t id = 0;
            courant.AddOperation(op, id, false);
        }
    }
    QLMCompteBilan bilan(courant, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(CPMonthPeriod(1, 2025, 12, 2025));
    // The view is given the addresses of the table's own parts, so the table must outlive it.
    // Being declared later, the view is destroyed first.
    CPGraphTableView view(&bilan, &bilan.GetAnalyseTable(), &bilan.GetAnalyseTopLeft(), &bilan.GetAnalyseColumns(),
                          &bilan.GetAnalyseRows(), nullptr, nullptr, 1, 0, 0, 900, 400, 0);
    view.CreateViews(nullptr, nullptr);
    bilan.SetTableView(&view);
    CPPrintHandler(&bilan, &format).Print(true);

    const int pages = CPProbePageCount(Out().toStdString());
    ASSERT_GE(pages, 1) << CPProbeInfo(Out().toStdString());
    Str255 title;
    bilan.GetPrintTitle(title);
    const std::string first = PageText(1);
    for (const std::string& expected : {CPPStringToUTF8String(title), "Page 1/" + std::to_string(pages),
                                        std::string("Loyer"), std::string("Salaire"), std::string("Janvier")})
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first;
    // Each search gives the first occurrence in the page's text, so a smaller position means
    // printed higher up: the title, then the two lines in the order they were added.
    EXPECT_LT(first.find(CPPStringToUTF8String(title)), first.find("Loyer")) << first;
    EXPECT_LT(first.find("Loyer"), first.find("Salaire")) << first;
    EXPECT_NE(first.find("-650,00"), std::string::npos) << first;
    EXPECT_NE(first.find("2100,00"), std::string::npos) << first;
    // Months across the pages, each page under the title with its number
    // and the lines' names, the summary column on the last.
    std::string all;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PageText(page);
        all += text;
        for (const std::string& expected : {CPPStringToUTF8String(title),
                                            "Page " + std::to_string(page) + "/" + std::to_string(pages),
                                            std::string("Loyer"), std::string("Cumul")})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_LT(all.find("Janvier 25"), all.find("Décembre 25")) << all;
    const std::string last = PageText(pages);
    for (const char* expected : {"-7800,00", "25200,00", "17400,00"})
        EXPECT_NE(last.find(expected), std::string::npos) << expected << "\n" << last;
    // Page 1 was found to contain "Janvier", so its absence here also shows that the months took
    // more than one page.
    EXPECT_EQ(last.find("Janvier"), std::string::npos) << last;
    // The view is destroyed before the table, which must not keep a pointer to it.
    bilan.SetTableView(nullptr);
}

} // namespace

} // namespace QLMAnalysesPrintOffscreenTest
