// The operation form built from its definition and closed, offscreen: the
// definition read, 64 entries created (nine joined into combo boxes), the
// window sized, then every control disposed. Prints the time of one build
// and close, best and median of the runs, beside the 10 ms aimed at.
#include "bench/BenchTarget.h"
#include "definitions/QLMCocoaDialogs.h"
#include "ui/CPDialog.h"
#include "ui/platform/CPQtPeerFactory.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
constexpr int kRuns = 200;
constexpr int32_t kOperationForm = 1201;
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    const QLMCocoaDialogs dialogs;
    std::vector<double> times;
    for (int run = 0; run < kRuns + 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        {
            CPDialog dialog(kOperationForm, 0, nullptr, 1, 2);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The first runs warm the style and the fonts.
        if (run >= 5)
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("dialog %d built and closed offscreen: best %.2f ms, median %.2f ms (%s)\n", kOperationForm,
                times.front(), median,
                BenchTarget("operation form built and closed offscreen, median", median, 10).c_str());
    return 0;
}
