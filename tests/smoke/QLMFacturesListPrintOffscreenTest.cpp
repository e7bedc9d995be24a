// The sales-document list printed to PDF on the Qt printer, offscreen: on a
// paper of 40 lines a page, 100 documents make pages of lines 1-40, 41-80 and
// 81-100 under the group's name, each with the totals carried to its end; a
// break on the client starts a page at each client; an empty list prints
// nothing.
#include "business/invoicing/QLMUserFactures.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPResourceSet.h"
#include "ui/CPPrintPreview.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/smoke/QLMReportPDFPrinter.h"

#include <QPageSize>

#include <filesystem>

namespace file_qlm_factures_list_print_test {

using H = FactureHeader;

class FacturesPrintTest : public QLM3UserTest {
protected:
    FacturesPrintTest() : group(Open(true)) {}
    ~FacturesPrintTest() override { CPQtSharedPrintInfo().GetPrinter().setPageSize(QPageSize(QPageSize::A4)); }

    void Add(int n, ResID client = 0)
    {
        char number[16];
        std::snprintf(number, sizeof number, "F%03d", n);
        QLMUserFacture f = MakeFacture(number, "", {12});
        f.header.Set(H::date, CPMakeDate(int16_t(1 + (n - 1) % 28), int16_t(1 + (n - 1) / 28), 2026));
        f.header.Set(H::client, client);
        f.header.Set(H::total_ht, 10.0);
        f.header.Set(H::total_tva, 2.0);
        f.header.Set(H::total_ttc, 12.0);
        uint32_t position = 0;
        group->AddFacture(f, position, false);
    }
    ResID Client(const char* name)
    {
        UserTiers t;
        InitUserTiers(t);
        Str255 text;
        const ResID id = group->GetTiersSet()->NewUniqueId();
        group->GetTiersSet()->AddResource(id, CPSetPString(text, name), &t, int32_t(sizeof t));
        return id;
    }
    // A paper whose printed layout holds exactly the lines asked for; false when none does.
    bool PaperOfLines(QLMUserFactures& list, int16_t lines)
    {
        QPrinter& printer = CPQtSharedPrintInfo().GetPrinter();
        for (int height = 200; height < 2000; ++height) {
            printer.setPageSize(QPageSize(QSizeF(595, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (list.GetPrintLinesPerPage(pdf.format.GetPageRect()) == lines)
                return true;
        }
        return false;
    }
    std::string Amount(double value) const
    {
        Str255 text;
        CPNumberToPString(text, group->GetDecimals(), group->UsesThousandsSeparator(), value);
        return CPPStringToUTF8String(text);
    }
    // "F001".."F100": the first and last numbers a page shows.
    static std::pair<int, int> NumbersOn(const std::string& page)
    {
        int first = 0, last = 0;
        for (size_t at = page.find('F'); at != std::string::npos; at = page.find('F', at + 1)) {
            if (at + 3 >= page.size() || !std::isdigit((unsigned char)page[at + 1]) ||
                !std::isdigit((unsigned char)page[at + 2]) || !std::isdigit((unsigned char)page[at + 3]))
                continue;
            const int n = std::stoi(page.substr(at + 1, 3));
            first = first == 0 ? n : std::min(first, n);
            last = std::max(last, n);
        }
        return {first, last};
    }

    std::unique_ptr<QLM3UserPreferences> group;
    QLMReportPDFPrinter pdf;
};

TEST_F(FacturesPrintTest, AHundredDocumentsPrintFortyAPageWithTheirRunningTotals)
{
    for (int n = 1; n <= 100; ++n)
        Add(n);
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 900, 400, 0);
    list.Open(nullptr);
    list.SetSort(1, true, 2, true);
    ASSERT_TRUE(PaperOfLines(list, 40));
    const std::vector<std::string> pages = pdf.Print(list, "factures.pdf");
    ASSERT_EQ(pages.size(), 3u);
    const std::pair<int, int> expected[] = {{1, 40}, {41, 80}, {81, 100}};
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(NumbersOn(pages[p]), expected[p]) << pages[p];
        EXPECT_TRUE(QLMReportPDFPrinter::Has(pages[p], "Page " + std::to_string(p + 1) + "/3")) << pages[p];
        EXPECT_TRUE(QLMReportPDFPrinter::Has(pages[p], "Maison")) << pages[p];
        const double lines = double(expected[p].second);
        for (const std::string& total : {Amount(10 * lines), Amount(2 * lines), Amount(12 * lines)})
            EXPECT_TRUE(QLMReportPDFPrinter::Has(pages[p], total)) << total << "\n" << pages[p];
    }
    for (const char* label : {"HT", "TVA", "TTC"})
        EXPECT_TRUE(QLMReportPDFPrinter::Has(pages[1], label)) << label;
    EXPECT_FALSE(QLMReportPDFPrinter::Has(pages[1], Amount(10 * 40) + " ")) << "page 2 carries 80 lines, not its own";
}

// With the first key's break set and the client as that key, a page starts at each client's first document;
// with the break cleared, or a key that does not break (the label), the pages only fill.
TEST_F(FacturesPrintTest, ABreakOnTheClientStartsAPageAtEachClient)
{
    const ResID a = Client("Alpha"), b = Client("Beta"), c = Client("Gamma");
    for (int n = 1; n <= 10; ++n)
        Add(n, n <= 5 ? a : n <= 7 ? b : c);
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 900, 400, 0);
    list.Open(nullptr);
    const auto pagesOf = [&](int16_t key, bool breaks) {
        QLMUserFacturesPrefs prefs = list.GetDisplayPrefs();
        prefs.Set(QLMUserFacturesPrefs::rupture1, uint8_t(breaks));
        list.SetDisplayPrefs(prefs);
        list.SetSort(key, true, 1, true);
        std::string out;
        for (const QLMUserFactures::PageInfos& page : list.BuildPageInfos(40))
            out += std::to_string(page.firstLine) + "-" + std::to_string(page.lastLine) + ":" +
                   std::to_string(page.breakKind) + " ";
        return out;
    };
    EXPECT_EQ(pagesOf(4, true), "1-5:1 6-7:1 8-10:0 ");
    EXPECT_EQ(pagesOf(4, false), "1-10:0 ");
    EXPECT_EQ(pagesOf(3, true), "1-10:0 ");
    const std::vector<QLMUserFactures::PageInfos> pages = [&] {
        pagesOf(4, true);
        return list.BuildPageInfos(40);
    }();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(std::pair(pages[1].client, pages[2].client), std::pair(b, c));
    EXPECT_DOUBLE_EQ(pages[1].carriedIn.ht, 50);
    EXPECT_DOUBLE_EQ(pages[1].totals.tva, 14);

    const std::vector<std::string> printed = pdf.Print(list, "clients.pdf");
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(NumbersOn(printed[1]), std::pair(6, 7)) << printed[1];
}

// On paper the columns are laid out for the page: the date, number, label, client and totals of a
// document and every column's title read whole, however narrow the screen's list is.
TEST_F(FacturesPrintTest, EveryDateLabelAndTitlePrintsWhole)
{
    QLMUserFacture f = MakeFacture("F26120001", "Dupont SA", {565});
    f.header.Set(H::date, CPMakeDate(30, 12, 2026));
    f.header.SetText(H::libelle, std::string_view("Facture - Dupont SA"));
    f.header.Set(H::total_ht, 565.0);
    f.header.Set(H::total_tva, 72.55);
    f.header.Set(H::total_ttc, 637.55);
    uint32_t position = 0;
    group->AddFacture(f, position, false);
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 700, 400, 0);
    list.Open(nullptr);
    view.GetHeader().FitColumns(700);
    const int16_t screen = view.GetHeader().GetFittedWidth();
    const std::vector<std::string> pages = pdf.Print(list, "whole.pdf");
    ASSERT_EQ(pages.size(), 1u);
    for (const char* text : {"30/12/26", "F26120001", "Facture - Dupont SA", "565,00", "72,55", "637,55", "Total HT",
                             "Total TVA", "Total TTC", "Libell\xC3\xA9"})
        EXPECT_TRUE(QLMReportPDFPrinter::Has(pages[0], text)) << text << "\n" << pages[0];
    EXPECT_EQ(view.GetHeader().GetFittedWidth(), screen) << "the screen keeps its own fit";

    // Printed from its preview, the list prints as it does directly: text, not pictures of its pages.
    CPPrintPreview preview(nullptr, &list, pdf.format, CPPString("Factures").GetPtr());
    preview.Render();
    ASSERT_EQ(preview.GetRenderedPageCount(), 1);
    const std::vector<std::string> previewed = pdf.Print(preview, "preview.pdf");
    ASSERT_EQ(previewed.size(), 1u);
    for (const char* text : {"30/12/26", "F26120001", "Facture - Dupont SA", "637,55", "Total TVA", "Page 1/1"})
        EXPECT_TRUE(QLMReportPDFPrinter::Has(previewed[0], text)) << text << "\n" << previewed[0];
}

TEST_F(FacturesPrintTest, AnEmptyListPrintsNothing)
{
    QLMUserFactures list(*group, false);
    QLMUserFacturesView view(*group, list, nullptr, nullptr, 1, 0, 0, 900, 400, 0);
    list.Open(nullptr);
    int16_t across = 0, down = 0;
    bool acrossFirst = false;
    list.GetPageCount(pdf.format.GetPageRect(), across, down, acrossFirst);
    EXPECT_EQ(down, 0);
    const std::string out = pdf.folder.filePath("vide.pdf").toStdString();
    CPQtSharedPrintInfo().GetPrinter().setOutputFileName(QString::fromStdString(out));
    CPQtSharedPrintInfo().printPanelAnswer = [](QPrinter&) { return true; };
    static_cast<CPPrintHandler&>(list).Print(true);
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace file_qlm_factures_list_print_test
