// One display switch's menu work on the Qt menu bar of a shown window: the
// added menus removed, Fichier refilled from 129, the group, account and
// operation list menus (1000, 2000, 2100) inserted, Édition refilled from
// 2150, the shortcut owners given again after each change. Prints the time
// of one switch, best and median of the runs.
#include "bench/BenchTarget.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "ui/CPMenuBar.h"
#include "ui/platform/CocoaMenuBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRuns = 300;

void Switch(CPMenuBar& bar)
{
    int32_t file = 0, edit = 0;
    bar.RemoveAllMenus();
    bar.GetMenuRef(1, file);
    bar.ClearMenu(file, 129);
    for (int16_t menu : {1000, 2000, 2100})
        bar.InsertMenu(menu, menu, 3);
    bar.GetMenuRef(2, edit);
    bar.ClearMenu(edit, 2150);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QLMMenuDefinitions definitions;
    CocoaMenuBar platform;
    CPMenuBar bar(&platform);
    QMainWindow window;
    platform.Attach(window.menuBar());
    window.show();
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Switch(bar);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // The deleted items go between switches, as between two events: the
        // menus left for later deletion too, which outside an event loop only
        // an explicit send of the deferred deletions reaches.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::sort(times.begin(), times.end());
    int items = 0;
    for (int i = 1; i <= bar.CountMenus(); ++i) {
        int32_t ref = 0;
        bar.GetMenuAtIndex(i, ref);
        items += bar.CountMenuItems(ref);
    }
    const double median = times[times.size() / 2];
    std::printf("menu switch to the operation list (%d menus, %d top-level items): best %.2f ms, median %.2f ms (%s)\n",
                bar.CountMenus(), items, times.front(), median,
                BenchTarget("menu switch to the operation list, median", median, 5).c_str());
    return 0;
}
