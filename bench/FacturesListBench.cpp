// The group's list of sales documents over 10,000 documents of 300 clients
// on a company file: the list rebuilt sorted on the client then the date,
// one document changed up to its row in place, one search ("1200") and a
// keystroke in a 200-line document (a line's quantity written, the totals
// computed again). Prints the best and median times in ms beside the targets
// and the process's peak memory; exits 1 when a step's result is wrong.
//
// Usage: bench_factures_list [folder]
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "group/Facture.h"
#include "group/QLM3UserPreferences.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int kDocuments = 10000;
constexpr int kClients = 300;
constexpr int kLines = 200;
// The sort keys of the client and of the date.
constexpr int16_t kClientKey = 4, kDateKey = 1;

CPFileSpec SpecOf(const std::filesystem::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

void Print(const char* what, const std::vector<double>& times, const char* target)
{
    std::printf("%-52s best %8.3f ms, median %8.3f ms (target %s)\n", what, times.front(), times[times.size() / 2],
                target);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argv[1])
                                                  : std::filesystem::temp_directory_path() /
                                                        ("qlm-bench-factures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    int status = 0;
    {
        QLM3UserPreferences group(QLMUserServices{}, SpecOf(folder / "Ventes.soc"));
        group.Open(true, false, true, false, true);
        Str255 name;
        std::vector<ResID> clients;
        for (int c = 0; c < kClients; ++c) {
            UserTiers tiers{};
            tiers.Set(UserTiers::type, uint8_t(1));
            const ResID id = ResID(1000 + c);
            group.GetTiersSet()->AddResource(id, CPSetPString(name, "Client " + std::to_string((c * 7919) % 1000)),
                                             &tiers, int32_t(sizeof tiers));
            clients.push_back(id);
        }
        std::mt19937 random(12);
        uint32_t changed = 0;
        for (int d = 0; d < kDocuments; ++d) {
            QLMUserFacture f;
            InitFactureHeader(f.header);
            f.header.SetText(FactureHeader::numero, std::string_view("F" + std::to_string(100000 + d)));
            f.header.Set(FactureHeader::etat, uint8_t(1 + d % 3));
            f.header.Set(FactureHeader::client, int16_t(clients[random() % kClients]));
            f.header.Set(FactureHeader::date, CPMakeDate(int16_t(1 + random() % 28), int16_t(1 + random() % 12),
                                                         int16_t(2025 + random() % 2)));
            const double ht = d % 50 == 0 ? 1000.0 : double(random() % 500000) / 100.0;
            f.header.Set(FactureHeader::total_ht, ht);
            f.header.Set(FactureHeader::total_ttc, ht * 1.2);
            f.header.Set(FactureHeader::solde, ht * 1.2);
            uint32_t position = 0;
            group.AddFacture(f, position, false);
            if (d == kDocuments / 2)
                changed = position;
        }

        QLMUserFactures list(group, false);
        list.Open(nullptr);
        list.SetSort(kClientKey, true, kDateKey, true);
        const auto rebuildTimes = BenchTimes(5, [&] { list.Rebuild(); });
        Print("10,000 documents rebuilt on client then date:", rebuildTimes, "300 ms");
        if (list.CountRows() != uint32_t(kDocuments)) {
            std::printf("the list holds %u rows\n", list.CountRows());
            status = 1;
        }

        QLMUserFacture before;
        group.ReadFacture(changed, before);
        int round = 0;
        const auto changeTimes = BenchTimes(21, [&] {
            QLMUserFacture after = before;
            after.header.SetText(FactureHeader::libelle, std::string_view("Changé " + std::to_string(++round)));
            after.header.Set(FactureHeader::client, int16_t(clients[size_t(round) % kClients]));
            group.ChangeFacture(changed, before, after);
            before = after;
        });
        Print("One document changed, its row moved:", changeTimes, "10 ms");
        uint32_t row = 0;
        if (!list.FindRow(changed, row) || list.CountRows() != uint32_t(kDocuments)) {
            std::printf("the changed document is not listed once\n");
            status = 1;
        }

        const auto searchTimes = BenchTimes(11, [&] { list.SetSearchText(CPSetPString(name, "1200")); });
        Print("One search (\"1200\") over 10,000 documents:", searchTimes, "100 ms");
        // Every fiftieth document is 1,000.00 HT, 1,200.00 TTC.
        if (list.CountRows() < uint32_t(kDocuments / 50)) {
            std::printf("the search keeps %u documents\n", list.CountRows());
            status = 1;
        }
        list.ShowAll();

        // Its lines of one article at 20 %.
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, 20.0);
        group.GetTauxTVASet()->AddResource(ResID(1000), CPSetPString(name, "TVA 20"), &rate, int32_t(sizeof rate));
        Article article;
        InitArticle(article);
        article.Set(Article::tva, int16_t(1000));
        group.GetArticlesSet()->AddResource(ResID(1000), CPSetPString(name, "Vis"), &article, int32_t(sizeof article));
        Facture facture(&group);
        for (int i = 0; i < kLines; ++i) {
            LigneFacture line;
            InitLigneFacture(line);
            line.Set(LigneFacture::article, int16_t(1000));
            line.Set(LigneFacture::tauxTVA, ResID(1000));
            line.Set(LigneFacture::quantity, 1.0 + i % 7);
            line.Set(LigneFacture::pu, 9.99 + 0.37 * i);
            facture.lignes.push_back(line);
        }
        double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
        int typed = 0;
        const auto keyTimes = BenchTimes(201, [&] {
            ++typed;
            facture.lignes[size_t(typed % kLines)].Set(LigneFacture::quantity, double(typed % 9 + 1));
            facture.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), nullptr, ht, tva, ttc, eco, achat,
                                  group.GetDecimals());
        });
        Print("A keystroke in a 200-line document:", keyTimes, "5 ms");
        if (tva <= 0) {
            std::printf("the document's VAT is %.2f\n", tva);
            status = 1;
        }
    }
    std::printf("Peak memory: %.1f MB (target 150 MB)\n", double(PeakResidentKiB()) / 1024.0);
    if (argc <= 1)
        std::filesystem::remove_all(folder);
    return status;
}
