// A table of 500 lines (and a Total line) by 12 months and a Total column,
// three value lines a cell, in the application's cell cache: the time of one
// fill of the cache with its totals. Then a screenful of 30 lines by the 13
// columns of its view drawn offscreen through the portable cells view.
// Prints the best and median times of each.
#include "ui/CPWindow.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CocoaTableViewController.h"
#include "ui/tables/CPTableHeader.h"
#include "ui/tables/CPTableView.h"
#include "ui/tables/QLMTableBuffer.h"

#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int16_t kLines = 500;
constexpr int16_t kMonths = 12;
constexpr int kFillRuns = 50;
constexpr int kDrawRuns = 100;
constexpr int kScreenLines = 30;

// A header with numbered titles: index 3 with the prefix "Mois " gives "Mois 3". Indexes outside 1
// to the count, such as the total's, are left to the base class.
class CountHeader : public CPTableHeader {
public:
    CountHeader(CPTable* table, bool row, int16_t count, std::string prefix)
        : CPTableHeader(table, row), fCount(count), fPrefix(std::move(prefix))
    {
    }
    int16_t CountItems() override { return fCount; }
    bool HasTotal() override { return true; }
    StringPtr GetItemTitle(int16_t index, StringPtr text, bool* extra, RGBColor* colour) override
    {
        if (index >= 1 && index <= fCount)
            return CPSetPString(text, fPrefix + std::to_string(index));
        return CPTableHeader::GetItemTitle(index, text, extra, colour);
    }

private:
    int16_t fCount;
    std::string fPrefix;
};

class BenchTable : public CPTable {
public:
    // Members are constructed before this body runs, so the cache already exists when its address
    // is handed over.
    BenchTable() { SetCache(&fCache); }
    double ComputeCellValue(int16_t l, int16_t c, int16_t k, RGBColor*, uint8_t*, uint8_t*) override
    {
        return (l * 31 + c * 7) * 1.25 + k;
    }

    QLMTableBuffer fCache;
    CountHeader rows{this, true, kLines, "Catégorie "};
    CountHeader columns{this, false, kMonths, "Mois "};
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come first. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    BenchTable table;
    // The first fill stays outside the timing; the timed runs refill through ContentsChanged.
    table.FillCache();
    const std::vector<double> fills = BenchTimes(kFillRuns, [&] { table.ContentsChanged(); });
    // The times come back sorted, the best in front; of 50 runs, index 25 is the upper of the two
    // middle ones.
    const double fill = fills[fills.size() / 2];
    std::printf("cache fill with totals (%d x %d cells, 3 value lines): best %.2f ms, median %.2f ms (%s)\n",
                table.GetRowInfo(), table.GetColumnInfo(), fills.front(), fill,
                BenchTarget("table cache fill with totals, median", fill, 10).c_str());
    CPWindowOwner owner;
    // Width is 120 + 1300 + 20 = 1440 and height 20 + 600 + 20 = 640, for 13 columns and 30 lines.
    const int width = 120 + 13 * 100 + 20, height = 20 + kScreenLines * 20 + 20;
    Rect frame = CPMakeRect(0, 0, width, height);
    CPWindow window(&owner, 1, nullptr, 0, &frame);
    owner.SetWindow(&window);
    {
        // The inner scope destroys the view and its corner while the window and the table still
        // exist.
        CPTableTopLeft corner(&table);
        CPTableView view(&table, &corner, &table.columns, &table.rows, &window, nullptr, 1, 0, 0, int16_t(width),
                         int16_t(height), 0);
        view.CreateViews(nullptr, nullptr);
        auto* peer = dynamic_cast<CocoaTableViewController*>(view.GetTablePeer());
        window.Show();
        // Handles the events queued by showing the window before the scroll area is given its
        // size.
        QCoreApplication::processEvents();
        peer->scrollView()->resize(width, height);
        peer->SetAllViews(false);
        // Moves 200 lines down, so the drawing measured is from the middle of the table instead of
        // its top.
        view.ScrollByCells(0, 200);
        QCoreApplication::processEvents();
        QWidget* viewport = peer->scrollView()->viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        // Renders straight into one reused image, without waiting for the event loop. The painter
        // ends within each run, so finishing the drawing is timed too.
        const std::vector<double> screens = BenchTimes(kDrawRuns, [&] {
            QPainter painter(&image);
            viewport->render(&painter);
        });
        const double screen = screens[screens.size() / 2];
        std::printf("table screenful (%d lines x %d columns, viewport %dx%d): best %.2f ms, median %.2f ms (%s)\n",
                    kScreenLines, view.CountColumns(), viewport->width(), viewport->height(), screens.front(), screen,
                    BenchTarget("table screenful, median", screen, 16).c_str());
    }
    std::printf("peak resident %ld KiB\n", PeakResidentKiB());
    std::fflush(stdout);
    // Window and owner point at each other; both links are cut before either is destroyed.
    window.SetOwner(nullptr);
    owner.SetWindow(nullptr);
    return 0;
}
