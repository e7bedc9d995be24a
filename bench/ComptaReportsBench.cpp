// The trial balance of two seeded account files of 50,000 operations over
// 2023 and 2024, for the year 2024: the opening lines from the starting
// balances and the entries of 2023, the lines of 2024, laid out in pages.
// Usage: bench_compta_reports [operations per account] [folder]
#include "bench/BenchReportGroup.h"
#include "business/reports/QLMUserBalance.h"
#include "core/CPDate.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPForEachResource.h"

int main(int argc, char** argv)
{
    BenchReportGroup seeded(argc, argv, 50000, "compta-reports", 95);
    // Every category books on an account of its own, as an accountant's book does.
    for (const auto& compte : seeded.open)
        CPForEachResource<Categorie>(compte->GetCategoriesSet(), [](Categorie& c) {
            c.SetText(Categorie::noCompte, std::string_view(c.Get(Categorie::type) == 2 ? "706000" : "606000"));
            return true;
        });
    QLMExportComptableInfos params;
    InitQLMExportComptableInfos(params, false);
    params.Set(QLMExportComptableInfos::exportFrom, CPMakeDate(1, 1, 2024));
    params.Set(QLMExportComptableInfos::exportUpto, CPMakeDate(31, 12, 2024));
    params.Set(QLMExportComptableInfos::whichRudavar, uint8_t(0));
    BenchReportRuns("trial balance of two accounts", "aim: under 2000 ms", "account lines", "; aim: under 150 MB", [&] {
        QLMUserBalance balance(*seeded.group, params, nullptr);
        const int16_t pages = BenchCountPages(balance, kBenchReportPage);
        return BenchReportFigures{balance.GetItems().size(), pages};
    });
    return 0;
}
