// The group's fixed-assets table over 1,000 assets commissioned across 20
// years, straight-line and declining, some sold: the fiscal-year ends found
// and every cell filled, as a new asset or a new year end asks.
// Usage: bench_immos [assets] [folder]
#include "bench/BenchGroupFiles.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/analysis/QLMUserImmos.h"
#include "core/CPDate.h"
#include "records/Immobilisation.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::filesystem::path folder = BenchFolder(BenchFolderGiven(argc, argv, 2) ? argv[2] : "", "immos");
    std::mt19937 random(111);
    // No account is asked for: the assets are kept in a set of the group itself.
    BenchWriteGroup(folder, 0, 0, random);
    BenchContainer container;
    QLMUserServices services;
    services.container = &container;
    std::unique_ptr<QLM3UserPreferences> group;
    std::vector<std::unique_ptr<QLM3Compte>> open;
    BenchOpenGroup(services, container, folder, 0, group, open);
    CPResourceSet* assets = group->FindGroupSet(CPFourCC("IMMO"));
    if (!assets) {
        std::printf("the group keeps no fixed assets\n");
        return 1;
    }
    // The assets are all added before the table's object exists, so the filling timed below starts
    // from the complete set.
    assets->RunChanges([&] {
        for (int i = 0; i < count; ++i) {
            Immobilisation a;
            InitImmobilisation(a);
            // Days stop at 28 so that the date exists in every month. Asset 45 is bought on 18
            // October 2011.
            a.Set(Immobilisation::dateAchat, CPMakeDate(int16_t(1 + i % 28), int16_t(1 + i % 12), int16_t(2006 + i % 20)));
            a.Set(Immobilisation::montantAchat, 1000.0 + 37.0 * i);
            a.Set(Immobilisation::type, uint8_t(i % 3 == 0 ? kImmoDegressif : kImmoLineaire));
            a.Set(Immobilisation::duree, int32_t(36 + 12 * (i % 10)));
            // The sale falls in the second year after the purchase: asset 9, bought on 10 October
            // 2015, is sold on 15 June 2017. Multiples of nine are also multiples of three, so the
            // assets sold are all declining ones.
            if (i % 9 == 0) {
                a.Set(Immobilisation::sortie, uint8_t(1));
                a.Set(Immobilisation::dateSortie, CPMakeDate(15, 6, int16_t(2008 + i % 20)));
                a.Set(Immobilisation::montantCession, 500.0);
            }
            Str255 name;
            CPSetPString(name, "Immobilisation " + std::to_string(i));
            assets->AddResource(assets->NewUniqueId(), name, &a, int32_t(sizeof a));
        }
    });
    auto owned = std::make_unique<QLMUserImmos>(*group, false);
    QLMUserImmos& immos = *owned;
    // The fixed day keeps runs comparable. Sales dated 2027, such as that of asset 99, are still
    // to come on it.
    immos.SetToday(CPMakeDate(15, 12, 2026));
    immos.OpenView(nullptr);
    // A peak never goes down, so the gap to the final figure shows only what the filling and
    // reading added above the earlier peak.
    const long before = PeakResidentKiB();
    // The year ends found and the whole table filled, as the set's news asks.
    const auto filled = BenchTimes(5, [&] { immos.RebuildYearEnds(); });
    double sum = 0;
    const auto read = BenchTimes(3, [&] {
        // The sum restarts with each pass, so the one printed is that of a single reading.
        // Printing it also keeps the reads from being optimised away.
        sum = 0;
        const int16_t rows = immos.GetRows().CountItems(), columns = immos.GetColumns().CountItems();
        for (int16_t row = 1; row <= rows; ++row) {
            // Each row is prepared before its cells are read; rows and columns count from 1.
            immos.GetTable().PrepareLine(row);
            for (int16_t column = 1; column <= columns; ++column)
                sum += immos.GetTable().GetCellValue(row, column, 1, nullptr, nullptr, nullptr);
        }
    });
    // The front is the best and the middle the median only if the times come in ascending order:
    // index 2 of the five fills, index 1 of the three reads.
    const double median = filled[filled.size() / 2];
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (%s)\n", "fixed assets: year ends and every cell filled",
                filled.front(), median,
                BenchTarget("fixed assets' year ends and every cell filled, median", median, 200).c_str());
    std::printf("%-58s best %8.2f ms  median %8.2f ms\n", "every value read from the filled table", read.front(),
                read[read.size() / 2]);
    std::printf("%d assets, %d fiscal years, sum %.2f; peak resident %ld KiB (%ld KiB before)\n", count,
                immos.CountYearEnds(), sum, PeakResidentKiB(), before);
    // The table's object refers to the group, so it is released before the group is.
    owned.reset();
    open.clear();
    group.reset();
    if (!BenchFolderGiven(argc, argv, 2))
        std::filesystem::remove_all(folder);
    return 0;
}
