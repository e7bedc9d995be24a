// A screenful of a long list drawn offscreen: 40 rows of 8 columns out of
// 50,000, scrolled to the middle, every cell drawn by the portable list
// through the drawing environment (an amount and a label in each). Prints
// the time of one screenful, best and median of the runs.
#include "core/CPPString.h"
#include "ui/CPListView.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtPeerFactory.h"
#include "ui/platform/CocoaListViewController.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLines = 50000;
constexpr int kRows = 40;
constexpr int kColumns = 8;
constexpr int kLineHeight = 17;
constexpr int kRuns = 200;

class BenchList : public CPListWithHeaderView {
public:
    BenchList(CPWindow* window, CPListHeader& header)
        : CPListWithHeaderView(window, nullptr, 1, 0, 0, kColumns * 90 + 24, kRows * kLineHeight + 40, 0, header)
    {
    }
    ~BenchList() override { RemoveFromContainer(); }
    void DrawLineBackground(CPGraphicEnv& env, int32_t line, const Rect& row, bool) override
    {
        RGBColor color{0xFFFF, 0xFFFF, 0xFFFF};
        if (line % 2 == 0)
            color = RGBColor{0xF2F2, 0xF5F5, 0xFAFA};
        env.SetBackColor(color);
        env.EraseRect(row);
    }
    void DrawCell(CPGraphicEnv& env, int32_t line, int16_t column, const Rect& cell, int16_t, bool) override
    {
        Str255 text;
        if (column % 2 == 0) {
            CPNumToPString(line * 37 + column, text);
            env.DrawTextInBox(2, cell.left + 2, cell.right - 2, 3, cell.top, cell.bottom, text);
        } else {
            CPSetPString(text, "Virement Rudavar");
            env.DrawTextInBox(1, cell.left + 2, cell.right - 2, 3, cell.top, cell.bottom, text);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    CPWindowOwner owner;
    Rect frame = CPMakeRect(0, 0, kColumns * 90 + 80, kRows * kLineHeight + 120);
    CPWindow window(&owner, 1, nullptr, 0, &frame);
    owner.SetWindow(&window);
    CPListHeader header;
    for (int16_t c = 1; c <= kColumns; ++c) {
        CPListHeaderItem item;
        item.columnId = c;
        item.width = 90;
        CPSetPString(item.title, "Colonne");
        header.GetItems().AddItem(item);
    }
    {
        BenchList list(&window, header);
        auto* peer = dynamic_cast<CocoaListViewController*>(list.GetListPeer());
        peer->SetLineHeight(kLineHeight);
        peer->SetNbOfLines(kLines);
        peer->ResetAllColumns();
        window.Show();
        QCoreApplication::processEvents();
        peer->ScrollTo(kLines / 2);
        QWidget* viewport = peer->tableView()->viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            QPainter painter(&image);
            viewport->render(&painter);
            painter.end();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        std::printf("list screenful (%d rows x %d columns of %d lines, viewport %dx%d): best %.2f ms, median %.2f ms\n",
                    peer->LastVisibleLine() - peer->FirstVisibleLine(), kColumns, kLines, viewport->width(),
                    viewport->height(), times.front(), times[times.size() / 2]);
        std::fflush(stdout);
    }
    window.SetOwner(nullptr);
    owner.SetWindow(nullptr);
    return 0;
}
