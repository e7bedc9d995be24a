// The group treasury over the totals benchmark's group (K account files of N
// operations, half of them in dollars): the chart's scale worked out again
// over 24 months (UpdateLayout, target 20 ms), a screenful of the chart at
// 40 pixels a day drawn offscreen through the shared painter (target 16 ms);
// then the schedule loaded from the open accounts, each with its totals and
// alerts on operations above 1,000 and balances crossing 0 (target 200 ms).
//
// Usage: bench_group_tresor [accounts] [operations per account] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/PeakResident.h"
#include "account/QLMCompteTotaux.h"
#include "group/QLMUserEcheancier.h"
#include "group/QLMUserTotaux.h"
#include "group/QLMUserTresor.h"
#include "group/QLMUserTresorViews.h"
#include "ui/CPGraphicEnv.h"
#include "ui/platform/CPQtPeerFactory.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Counts what the chart draws, as a plain offscreen surface would take it.
class CountingEnv : public CPGraphicEnv {
public:
    // Only MoveTo, LineTo and DrawStringAt add to the count; fills, frames, boxed text and colour
    // changes go by uncounted. A line begun with one MoveTo and carried through three LineTo
    // counts as 4.
    void MoveTo(int16_t, int16_t) override { ++calls; }
    void LineTo(int16_t, int16_t) override { ++calls; }
    void SetForeColor(uint16_t, uint16_t, uint16_t) override {}
    void SetBackColor(const RGBColor&) override {}
    void EraseRect(const Rect&) override {}
    void FillRect(const Rect&) override {}
    void FrameRect(const Rect&) override {}
    void HiliteRect(const Rect&) override {}
    void SetFont(int16_t, int16_t, int16_t, int16_t) override {}
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, ConstStringPtr) override {}
    bool UsesThemedLook() const override { return false; }
    void DrawStringAt(int16_t, int16_t, ConstStringPtr) override { ++calls; }
    long calls = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable when the application object is built, so it has to be set before
    // that. A platform chosen by the caller is kept, and an empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    const int accounts = argc > 1 ? std::atoi(argv[1]) : 100;
    const int operations = argc > 2 ? std::atoi(argv[2]) : 10000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 3) ? argv[3] : "", "group-tresor");
    using Clock = std::chrono::steady_clock;
    // The fixed seed gives the same draws on each run, so times taken with the same sizes can be
    // compared.
    std::mt19937 random(20240315u);
    BenchWriteGroup(folder, accounts, operations, random);

    // The container and services are declared ahead of the group and the accounts so that,
    // destroyed in reverse order, they outlive both.
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, accounts, group, open);
    group->GetTotaux()->EnableTreasury();
    // The operations' two years.
    QLMCompteTresorPrefs prefs;
    // The preferences are read, changed and written back whole, so that everything but the period
    // keeps its value.
    group->GetTresorPrefs(prefs);
    prefs.Set(QLMCompteTresorPrefs::period, PeriodRec{CPMakeDate(1, 1, 2023), CPMakeDate(31, 12, 2024)});
    group->SetTresorPrefs(prefs);

    {
        // This scope ends the treasury and its chart, which refer to the group and to each other,
        // before the accounts are closed below.
        QLMUserTresor tresor(*group, true);
        // A fixed day within the two years of operations keeps the work the same whatever day the
        // benchmark runs.
        tresor.SetToday(CPMakeDate(15, 6, 2024));
        tresor.DoCommand(9114); // 24 months
        // A first layout outside the clock keeps one-time costs out of the twenty timed runs.
        tresor.UpdateLayout();
        double best = 1e9;
        for (int run = 0; run < 20; ++run) {
            const auto t0 = Clock::now();
            tresor.UpdateLayout();
            best = std::min(best, BenchMs(Clock::now() - t0));
        }
        std::printf("UpdateLayout over %d months of %d operations: best %.2f ms (%s)\n",
                    tresor.GetPeriod().GetMonthCount(), accounts * operations, best,
                    BenchTarget("group treasury's UpdateLayout, best of 20", best, 20).c_str());

        QLMUserTresorView chart(tresor, nullptr, nullptr, 4, 0, 0, 1024, 600, 0);
        // The loop ends only because command 3303 raises the zoom each time; a zoom capped under
        // 40 would keep it running.
        while (tresor.GetPrefs().Get(QLMCompteTresorPrefs::horizZoom) < 40)
            tresor.DoCommand(3303);
        // The middle is taken after zooming, since the width follows the zoom. Two years are 731
        // days, about 29,240 pixels at 40 a day, so half of it, about 14,620, fits in 16 bits; a
        // longer period or a wider day must still do so.
        chart.ScrollTo(int16_t(chart.GetContentWidth() / 2), 0, false);
        best = 1e9;
        long calls = 0;
        for (int run = 0; run < 20; ++run) {
            // A new surface for each run starts the count at 0, so the figure printed is that of
            // one screenful, not of twenty.
            CountingEnv env;
            const auto t0 = Clock::now();
            // The rectangle goes top, left, bottom, right, hence the height before the width.
            chart.Draw(env, Rect{0, 0, 600, 1024});
            best = std::min(best, BenchMs(Clock::now() - t0));
            calls = env.calls;
        }
        std::printf("a 1024 x 600 screenful of the chart at 40 pixels a day: best %.2f ms, %ld drawing calls (%s)\n",
                    best, calls, BenchTarget("group treasury's chart screenful, best of 20", best, 16).c_str());
    }
    // The same files are opened again below with another totals factory, so these accounts are
    // closed first.
    open.clear();

    // The schedule's events come from the accounts' own totals.
    for (int k = 1; k <= accounts; ++k) {
        auto compte = std::make_unique<QLM3Compte>(
            &container, group.get(), [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
            SpecOf(folder, CompteName(k)));
        compte->OpenFile(false, true);
        QLMCompteEcheancierPrefs alerts;
        compte->GetEcheancierPrefs(alerts);
        alerts.Set(QLMCompteEcheancierPrefs::hasSeuilOpPositif, 1);
        alerts.Set(QLMCompteEcheancierPrefs::hasSeuilOpNegatif, 1);
        alerts.Set(QLMCompteEcheancierPrefs::seuilOpPositif, 1000.0);
        alerts.Set(QLMCompteEcheancierPrefs::seuilOpNegatif, 1000.0);
        // The balance alerts are only switched on: their amounts stay as read from the account's
        // preferences.
        alerts.Set(QLMCompteEcheancierPrefs::hasSeuilSoldePositif, 1);
        alerts.Set(QLMCompteEcheancierPrefs::hasSeuilSoldeNegatif, 1);
        compte->SetEcheancierPrefs(alerts);
        open.push_back(std::move(compte));
    }
    {
        double best = 1e9;
        size_t events = 0;
        for (int run = 0; run < 5; ++run) {
            // Each run loads into a new schedule, so no run finds the events of the one before;
            // building it stays outside the clock.
            QLMUserEcheancier schedule(*group, false);
            schedule.SetToday(CPMakeDate(15, 6, 2024));
            const auto t0 = Clock::now();
            schedule.LoadAccounts();
            best = std::min(best, BenchMs(Clock::now() - t0));
            events = schedule.GetItems().size();
        }
        // The peak covers the whole process, including the writing of the files and the treasury
        // part, not the schedule alone.
        std::printf("the schedule loaded from %d open accounts: best %.2f ms, %zu events (%s); peak resident %ld MiB\n",
                    accounts, best, events, BenchTarget("group schedule loaded, best of 5", best, 200).c_str(),
                    PeakResidentKiB() / 1024);
    }
    // The accounts were given a plain pointer to the group, so they go before it.
    open.clear();
    group.reset();
    // Only a folder the benchmark chose itself is removed; one named on the command line stays
    // with its files.
    if (!BenchFolderGiven(argc, argv, 3))
        std::filesystem::remove_all(folder);
    return 0;
}
