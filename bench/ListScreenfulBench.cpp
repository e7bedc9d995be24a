// A screenful of a long list drawn offscreen: 40 rows of 12 columns out of
// 100,000, scrolled to the middle, every cell drawn by the portable list's
// DrawCell through the drawing environment (an amount or a label in each).
// Then 1,000 elements appended in one batch to a followed array of 100,000.
// Prints the time of one screenful and of one batch, best and median.
#include "core/CPBroadcastArray.h"
#include "core/CPPString.h"
#include "ui/CPWindow.h"
#include "ui/lists/CPListWithHeaderView.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CocoaListViewController.h"

#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Shows a BenchList in a window, renders its viewport into an image again and again, then appends
// to the array the list follows. BenchList supplies the line colours and cell texts that the
// drawing asks for, while BenchHeader holds the columns. The window must be shown and its events
// handled before the viewport is measured, and the list must go before the header and window it
// was built on.
constexpr int kLines = 100000;
constexpr int kRows = 40;
constexpr int kColumns = 12;
constexpr int kLineHeight = 17;
constexpr int kRuns = 200;
constexpr int kAppends = 1000;
constexpr int kAppendRuns = 20;

class BenchHeader : public CPListHeader {
public:
    CPListView* GetListView() const override { return nullptr; }
};

// Keeps only a reference to the header, which must outlive it: main declares the header outside
// the block that holds the list.
class BenchList : public CPListWithHeaderView {
public:
    BenchList(CPWindow* window, CPListHeader& header)
        : CPListWithHeaderView(window, nullptr, 1, 0, 0, kColumns * 70 + 24, kRows * kLineHeight + 40, 0, header),
          fHeader(header)
    {
    }
    ~BenchList() override { RemoveFromContainer(); }
    CPListHeader& GetHeader() const override { return fHeader; }
    void DrawLineBackground(CPGraphicEnv& env, int32_t line, const Rect& row, bool) override
    {
        RGBColor color{0xFFFF, 0xFFFF, 0xFFFF};
        if (line % 2 == 0)
            color = RGBColor{0xF2F2, 0xF5F5, 0xFAFA};
        env.SetBackColor(color);
        env.EraseRect(row);
    }
    void GetCellText(int32_t line, CPListHeaderColumnID column, StringPtr text) override
    {
        if (column % 2 == 0)
            CPNumToPString(line * 37 + column, text);
        else
            CPSetPString(text, "Virement Rudavar");
    }

private:
    CPListHeader& fHeader;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the platform when QApplication is constructed, so it is set before that; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    CPWindowOwner owner;
    Rect frame = CPMakeRect(0, 0, kColumns * 70 + 80, kRows * kLineHeight + 120);
    CPWindow window(&owner, 1, nullptr, 0, &frame);
    owner.SetWindow(&window);
    BenchHeader header;
    Str255 title;
    for (int16_t c = 1; c <= kColumns; ++c)
        header.AddColumn(c, true, 70, 20, 400, CPSetPString(title, "Colonne"), c % 2 == 0 ? 1 : 0);
    {
        BenchList list(&window, header);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        CPBroadcastArray_T<int32_t> lines;
        {
            // The load ends with this block, before the list is given the array, so filling it is
            // no part of what the list follows.
            CPStackArrayLoad load(lines);
            for (int i = 0; i < kLines; ++i)
                lines.AddItem(i);
        }
        list.SetLineHeight(kLineHeight);
        list.SetArray(&lines);
        peer->ResetAllColumns();
        window.Show();
        // Lets Qt handle the show and its layout first, since the image below takes its size from
        // the viewport.
        QCoreApplication::processEvents();
        list.ScrollTo(kLines / 2);
        QWidget* viewport = peer->tableView()->viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        // render draws at once into the image, so the time covers the painting itself. Taking the
        // front as best and the middle as median needs BenchTimes to return the times in ascending
        // order.
        const std::vector<double> screens = BenchTimes(kRuns, [&] {
            QPainter painter(&image);
            viewport->render(&painter);
        });
        const double screen = screens[screens.size() / 2];
        std::printf("list screenful (%d rows x %d columns of %d lines, viewport %dx%d): best %.2f ms, median %.2f ms "
                    "(%s)\n",
                    peer->LastVisibleLine() - peer->FirstVisibleLine(), peer->ColumnCount(), list.CountLines(),
                    viewport->width(), viewport->height(), screens.front(), screen,
                    BenchTarget("list screenful, median", screen, 16).c_str());
        // Carries on from one batch to the next: the first appends 100,000 to 100,999, the second
        // starts at 101,000. The array is not cut back, so later batches work on a longer one.
        int next = kLines;
        const std::vector<double> appends = BenchTimes(kAppendRuns, [&] {
            // Destroyed at the end of the lambda, so whatever the list does when the batch closes
            // is counted in the time.
            CPStackArrayLoad load(lines);
            for (int i = 0; i < kAppends; ++i)
                lines.AddItem(next++);
        });
        const double append = appends[appends.size() / 2];
        std::printf("%d appends in one batch to a followed array (%d lines at the end): best %.2f ms, median %.2f ms "
                    "(%s)\n",
                    kAppends, list.CountLines(), appends.front(), append,
                    BenchTarget("appends in one batch to a followed array, median", append, 50).c_str());
        std::fflush(stdout);
    }
    // Unlinks both sides while both objects are alive; the window, declared after its owner, is
    // destroyed first.
    window.SetOwner(nullptr);
    owner.SetWindow(nullptr);
    return 0;
}
