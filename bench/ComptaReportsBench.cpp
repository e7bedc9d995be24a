// The trial balance of two seeded account files of 50,000 operations over
// 2023 and 2024, for the year 2024: the opening lines from the starting
// balances and the entries of 2023, the lines of 2024, laid out in pages.
// The book is one an accountant closes (every operation cleared on its day,
// every category booked on an account): the report finds no entry error.
// Usage: bench_compta_reports [operations per account] [folder]
#include "bench/BenchReportGroup.h"
#include "business/reports/QLMUserBalance.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "storage/CPForEachResource.h"

namespace {

// Counts what the report asks and shows: a valid book makes it ask nothing
// (its entry errors would ask whether to save their report).
class CountingPresenter : public CPAlertPresenter {
public:
    CountingPresenter() : fPrevious(CPSetAlertPresenter(this)) {}
    ~CountingPresenter() override { CPSetAlertPresenter(fPrevious); }
    void ShowAlert(ConstStringPtr) override { ++said; }
    bool AskYesNo(ConstStringPtr) override { return ++said, false; }
    bool AskOkCancel(ConstStringPtr) override { return ++said, false; }
    bool AskText(ConstStringPtr, StringPtr) override { return ++said, false; }
    int said = 0;

private:
    CPAlertPresenter* fPrevious;
};

} // namespace

int main(int argc, char** argv)
{
    // A book the accountant can close: every operation cleared on its day.
    BenchReportGroup seeded(argc, argv, 50000, "compta-reports", 95, nullptr, 2, true);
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
    CountingPresenter presenter;
    BenchReportRuns("trial balance of two accounts", 2000, "account lines", 150, [&] {
        QLMUserBalance balance(*seeded.group, params, nullptr);
        const int16_t pages = BenchCountPages(balance, kBenchReportPage);
        return BenchReportFigures{balance.GetItems().size(), pages};
    });
    std::printf("the seeded book's entries: %s\n", presenter.said ? "errors reported" : "no error");
    return presenter.said ? 1 : 0;
}
