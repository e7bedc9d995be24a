// The FEC of two seeded account files of 50,000 operations each: the entries
// built (purchases, sales and bank journals) and the file's text written.
// Usage: bench_compta_export [operations per account] [folder]
#include "bench/BenchAccount.h"
#include "bench/BenchBook.h"
#include "bench/BenchTarget.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/accounting/QLMComptaExport.h"
#include "core/CPDate.h"
#include "documents/QLM3Compte.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Both accounts draw from the one generator, taken by reference: the second continues where the
// first stopped, so their operations differ, and swapping the two calls would change both files.
void Seed(QLM3Compte& compte, int operations, std::mt19937& random)
{
    compte.OpenFile(true, true);
    ResID categories[2];
    for (int i = 0; i < 2; ++i) {
        Categorie cat;
        InitCategorie(cat);
        // The loop index gives both type and id: 0 becomes type 1 on account 606, 1 becomes type 2
        // on account 706.
        cat.Set(Categorie::type, uint8_t(i + 1));
        cat.SetText(Categorie::noCompte, std::string_view(i == 0 ? "606" : "706"));
        Str255 name;
        CPSetPString(name, i == 0 ? "Achats" : "Ventes");
        categories[i] = ResID(i + 1);
        compte.GetCategoriesSet()->AddResource(categories[i], name, &cat, int32_t(sizeof(cat)));
    }
    // One VAT rate with its account, so that every entry books its VAT and balances.
    TauxTVA taux;
    InitTauxTVA(taux);
    taux.Set(TauxTVA::taux, 20.0);
    taux.SetText(TauxTVA::noCompte, std::string_view("445660"));
    Str255 tauxName;
    CPSetPString(tauxName, "TVA 20");
    const ResID tva = ResID(1);
    compte.GetTauxTVASet()->AddResource(tva, tauxName, &taux, int32_t(sizeof(taux)));
    BenchWriteBook(compte, operations, [&](int, Operation& op) {
        // An octal escape ends after three digits, so the "r" after it stays a letter.
        const std::string label = "Op\216ration " + std::to_string(random() % 100000);
        op.SetText(Operation::libelle, std::string_view(label));
        // The cast to int comes before the subtraction because the generator's values are unsigned
        // and would wrap below zero. A draw of 150000 gives 50000 / 300 = 166.67; the range is
        // about -333.33 to 333.33, mostly not whole cents, so the export has rounding to do.
        const double amount = double(int(random() % 200000) - 100000) / 300.0;
        op.Set(Operation::montant, amount);
        // The VAT is contained in the amount: at the 20 % rate above, 120 holds 20 of tax on 100
        // net, a sixth.
        op.Set(Operation::montantTva, amount / 6.0);
        // Negative amounts go to the 606 category; zero and positive ones go to 706.
        op.Set(Operation::categorie, categories[amount < 0 ? 0 : 1]);
        op.Set(Operation::tva, tva);
        op.Set(Operation::status, kOpPointe);
        // Days stop at 28 so that the date exists in every month, February included.
        const CPDate date = CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12), 2025);
        op.Set(Operation::date, date);
        op.Set(Operation::datePointe, date);
    });
}

} // namespace

int main(int argc, char** argv)
{
    const int perAccount = argc > 1 ? std::atoi(argv[1]) : 50000;
    const fs::path folder = BenchFolder(argc, argv, 2, "compta");
    CPFileSpec specA, specB;
    CPUTF8PathToFileSpec((folder / "A.cpt").string(), specA);
    CPUTF8PathToFileSpec((folder / "B.cpt").string(), specB);
    QLM3Compte a(nullptr, nullptr, BenchNoTotaux(), specA), b(nullptr, nullptr, BenchNoTotaux(), specB);
    // A fixed seed makes runs with the same operation count export the same data, so their times
    // can be compared.
    std::mt19937 random(94);
    Seed(a, perAccount, random);
    Seed(b, perAccount, random);
    QLMExportComptableInfos settings;
    InitQLMExportComptableInfos(settings, false);
    settings.Set(QLMExportComptableInfos::formatEcritures, 18);
    // The range spans the whole year the operations are dated in, so none falls outside the
    // export.
    settings.Set(QLMExportComptableInfos::exportFrom, CPMakeDate(1, 1, 2025));
    settings.Set(QLMExportComptableInfos::exportUpto, CPMakeDate(31, 12, 2025));
    QLMCompte* comptes[] = {&a, &b};
    // Read after seeding: a peak never goes down, so only what the export needs beyond the
    // seeding's own peak shows as a difference.
    const long before = PeakResidentKiB();
    size_t bytes = 0;
    const auto times = BenchTimes(3, [&] {
        QLMComptaReport report;
        const QLMComptaExportResult result = QLMRunComptaExport(comptes, true, settings, nullptr, ',',
                                                                (folder / "FEC.txt").string(), report);
        if (result != QLMComptaExportResult::kWritten) {
            std::printf("not written: %.400s\n", report.GetText().c_str());
            // Exiting here skips the removal at the end, so the folder stays on disk.
            std::exit(1);
        }
        bytes = fs::file_size(folder / "FEC.txt");
    });
    // The middle element is the median, and the front one the best, only if the times come back in
    // ascending order.
    const double median = times[times.size() / 2];
    std::printf("%-58s best %8.2f ms  median %8.2f ms  (%s)\n", "FEC of two accounts", times.front(), median,
                BenchTarget("FEC of two accounts, median", median, 2000).c_str());
    const long peak = PeakResidentKiB();
    std::printf("%zu bytes; peak resident %ld KiB (%ld KiB before the export; %s)\n", bytes, peak, before,
                BenchTarget("FEC's peak memory", double(peak) / 1024.0, 150, "MB").c_str());
    // A folder named on the command line is kept with its files; only the default one is deleted.
    if (!BenchFolderGiven(argc, argv, 2))
        fs::remove_all(folder);
    return 0;
}
