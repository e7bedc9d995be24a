// The third parties' lists' figures over 5,000 clients in the group and two
// seeded account files of N operations (2023 and 2024, one in five with a
// client, both accounts professional): one client's operations in every
// account with the running balance, as the lower pane loads them when its
// line is selected, and the clients' outstanding amounts (the planned
// operations of every client, display 3033's list), each built and loaded.
//
// Usage: bench_tiers_lists [operations per account] [folder]
#include "analyses/QLMDetail.h"
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/records/QLMUserTiersDetailFilters.h"

#include <cstdio>

namespace {

constexpr int kAccounts = 2;
constexpr int kClients = 5000;
// The kinds of the accounts the third parties' lists and the outstanding amounts list over.
constexpr uint8_t kTiersKind = 16, kProKind = 12;

void Print(const char* what, const std::vector<double>& times, uint32_t rows)
{
    const double median = times[times.size() / 2];
    std::printf("%-62s best %8.2f ms  median %8.2f ms  (%u rows; %s)\n", what, times.front(), median, rows,
                BenchTarget(std::string(what) + ", median", median, 300).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    const int operations = argc > 1 ? std::atoi(argv[1]) : 50000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "tierslists");
    std::mt19937 random(20261219u);
    BenchWriteGroup(folder, kAccounts, operations, random);
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, kAccounts, group, open);
    BenchAddClients(*group->GetTiersSet(), kClients);
    for (int k = 1; k <= kAccounts; ++k) {
        BenchGiveClients(*open[size_t(k - 1)], kClients, 5, random);
        for (uint8_t kind : {kTiersKind, kProKind})
            group->SetCompteOfKind(int16_t(k), kind, true);
    }
    const long before = PeakResidentKiB();
    BenchSeedingDone();

    // A client picked at random each run: the filter and the detail built, its rows loaded.
    uint32_t rows = 0;
    const auto selected = BenchTimes(7, [&] {
        const ResID client = ResID(1 + random() % kClients);
        auto* filter = new QLMUserTiersTiersDetailFilter(*group, kTiersKind, false, true, kDetailAllStates,
                                                         kDetailBothSides, kDetailTTC, client);
        filter->SetShowsSolde(true);
        const DeviseCode main = group->GetMainDeviseCode();
        QLMDetail detail(nullptr, nullptr, filter, main, main, kDetailTotalsBySign, group.get(), nullptr, true);
        detail.Reload();
        rows = detail.CountRows();
    });
    Print("a client selected: its operations in both accounts, with \"Solde\"", selected, rows);
    const auto encours = BenchTimes(5, [&] {
        const DeviseCode main = group->GetMainDeviseCode();
        QLMDetail detail(nullptr, nullptr, new QLMUserEncoursClientsDetailFilter(*group, kProKind), main, main,
                         kDetailTotalsBySign, group.get(), nullptr, true);
        detail.Reload();
        rows = detail.CountRows();
    });
    Print("the clients' outstanding amounts (3033's list) built and loaded", encours, rows);
    std::printf("peak %ld MiB, %ld MiB beyond the accounts\n", PeakResidentKiB() / 1024,
                (PeakResidentKiB() - before) / 1024);

    open.clear();
    group.reset();
    if (!BenchFolderGiven(argc, argv, 2))
        std::filesystem::remove_all(folder);
    return 0;
}
