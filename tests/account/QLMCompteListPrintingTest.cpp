// The register's pages: rows cut at the lines a page holds, the balances
// page in front, sub-operation rows taking lines without totals, pages
// broken where a breaking sort key changes, months compared without their
// year, and a page too small for a line still holding one row.
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingPreviewMaker_T.h"

#include <gtest/gtest.h>

namespace file_qlm_compte_list_printing_test {

namespace {

class PrintingTest : public QLMCompteListTest {
protected:
    std::vector<QLMCompteList::PageInfos> Pages(int16_t lines) { return list->BuildPageInfos(lines); }
    int16_t PageCount(const Rect& page)
    {
        int16_t across = 0, down = 0;
        bool first = false;
        list->GetPageCount(page, across, down, first);
        EXPECT_EQ(across, 1);
        return down;
    }
};

TEST_F(PrintingTest, FortyRowsAtThirtyLinesMakeTwoPagesOfRowsAfterTheBalancesPage)
{
    for (int i = 1; i <= 40; ++i)
        Add("op", -1, Day(int16_t(1 + i % 28), 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    std::vector<QLMCompteList::PageInfos> pages = Pages(30);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].firstRow, 1u);
    EXPECT_EQ(pages[0].lastRow, 30u);
    EXPECT_EQ(pages[1].firstRow, 31u);
    EXPECT_EQ(pages[1].lastRow, 40u);
    EXPECT_DOUBLE_EQ(pages[1].carriedIn.engage, -30);
    EXPECT_DOUBLE_EQ(pages[1].totals.TotalEngage(), -40);
    // The page count of a layout of 30 lines, with and without the balances page.
    const int16_t lines = list->GetPrintLinesPerPage(Rect{0, 0, 842, 595});
    ASSERT_GT(lines, 0);
    list->SetPrintSettings(false, false, 0, 10, true);
    const int16_t withBalances = PageCount(Rect{0, 0, 842, 595});
    list->SetPrintSettings(false, false, 0, 10, false);
    EXPECT_EQ(PageCount(Rect{0, 0, 842, 595}), withBalances - 1);
    EXPECT_EQ(withBalances, int16_t(1 + (40 + lines - 1) / lines));
}

TEST_F(PrintingTest, SubOperationRowsTakeLinesButAddNoTotals)
{
    const uint32_t op = Add("split", -30, Day(1, 3, 2025));
    AddSous(op, -10);
    AddSous(op, -20);
    Add("after", -5, Day(2, 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    list->SetAllExpanded(true);
    ASSERT_EQ(Rows().size(), 4u);
    std::vector<QLMCompteList::PageInfos> pages = Pages(2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_DOUBLE_EQ(pages[0].totals.TotalEngage(), -30);
    EXPECT_DOUBLE_EQ(pages[1].totals.TotalEngage(), -35);
}

TEST_F(PrintingTest, APageBreaksWhereTheBreakingKeyChanges)
{
    const ResID food = AddCategorie("Alimentation");
    const ResID car = AddCategorie("Voiture");
    auto cat = [](ResID id) { return [id](Operation& op) { op.Set(Operation::categorie, id); }; };
    Add("a", -1, Day(1, 3, 2025), kOpEngage, cat(food));
    Add("b", -1, Day(2, 3, 2025), kOpEngage, cat(food));
    Add("c", -1, Day(3, 3, 2025), kOpEngage, cat(car));
    Add("d", -1, Day(4, 3, 2025), kOpEngage, cat(car));
    OpenList();
    SortBy(kClassementCategorie, true, kClassementDate);
    list->SetPrintSettings(true, false, 0, 10, false);
    std::vector<QLMCompteList::PageInfos> pages = Pages(30);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lastRow, 2u);
    EXPECT_EQ(pages[1].firstRow, 3u);
    EXPECT_EQ(pages[1].pageBreak, 1);
    EXPECT_EQ(pages[1].keys[0], car);
    // The label breaks no page.
    SortBy(kClassementLibelle, true);
    EXPECT_EQ(Pages(30).size(), 1u);
}

TEST_F(PrintingTest, TwoMarchesOfDifferentYearsShareAPage)
{
    auto month = [](int16_t m) { return [m](Operation& op) { op.Set(Operation::mois, m); }; };
    Add("2024", -1, Day(10, 3, 2024), kOpEngage, month(3));
    Add("2025", -1, Day(10, 3, 2025), kOpEngage, month(3));
    Add("avril", -1, Day(10, 4, 2025), kOpEngage, month(4));
    OpenList();
    SortBy(kClassementMois, true, kClassementDate);
    list->SetPrintSettings(true, false, 0, 10, false);
    std::vector<QLMCompteList::PageInfos> pages = Pages(30);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lastRow, 2u);
}

TEST_F(PrintingTest, APageTooSmallForALineStillTakesOneRow)
{
    for (int i = 1; i <= 3; ++i)
        Add("op", -1, Day(int16_t(i), 3, 2025));
    OpenList();
    SortBy(kClassementDate, true);
    EXPECT_EQ(Pages(0).size(), 3u);
    EXPECT_EQ(Pages(-4).size(), 3u);
    // A page of 60 points: the layout leaves no line, the count still ends.
    list->SetPrintSettings(false, false, 0, 10, false);
    EXPECT_LE(list->GetPrintLinesPerPage(Rect{0, 0, 60, 595}), 0);
    EXPECT_EQ(PageCount(Rect{0, 0, 60, 595}), 3);
}

} // namespace

namespace {

// "Aperçu avant impression…": the register asks the installed maker for its
// preview, titled as its window; without a maker it has none.
using RecordingPreviews = CPRecordingPreviewMaker_T<QLMCompteList>;

TEST_F(PrintingTest, ThePreviewComesFromTheInstalledMaker)
{
    OpenList();
    CPPrintFormat format(nullptr);
    EXPECT_EQ(list->CreatePrintPreview(list.get(), format), nullptr);
    RecordingPreviews previews;
    QLMCompteListPreviewMaker* previous = QLMCompteListPreviewMaker::Install(&previews);
    list->CreatePrintPreview(list.get(), format);
    QLMCompteListPreviewMaker::Install(previous);
    ASSERT_EQ(previews.asked.size(), 1u);
    EXPECT_EQ(previews.asked[0].owner, list.get());
    EXPECT_EQ(previews.asked[0].printable, static_cast<CPPrintable*>(list.get()));
    Str255 title;
    list->GetWindowTitle(title);
    EXPECT_EQ(previews.asked[0].title, CPPStringToUTF8String(title));
}

} // namespace

}  // namespace file_qlm_compte_list_printing_test
