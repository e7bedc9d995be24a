// The group's list of sales documents over 10,000 documents of 300 clients
// on a company file: the list rebuilt sorted on the client then the date,
// one document changed up to its row in place, one search ("1200") and a
// keystroke in a 200-line document (a line's quantity written, the totals
// computed again). Prints the best and median times in ms beside the targets
// and the process's peak memory; exits 1 when a step's result is wrong.
//
// Usage: bench_factures_list [folder]
#include "bench/BenchFactures.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "business/invoicing/QLMUserFactures.h"
#include "group/Facture.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kDocuments = 10000;
constexpr int kClients = 300;
constexpr int kLines = 200;
// The sort keys of the client and of the date.
constexpr int16_t kClientKey = 4, kDateKey = 1;

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = BenchFolder(argc, argv, 1, "factures");
    int status = 0;
    {
        QLM3UserPreferences group(QLMUserServices{}, BenchSpecOf(folder / "Ventes.soc"));
        group.Open(true, false, true, false, true);
        Str255 name;
        const std::vector<ResID> clients = BenchAddClients(group, kClients);
        uint32_t changed = 0;
        BenchAddDocuments(group, clients, kDocuments, 0, [&](int d, uint32_t reference) {
            if (d == kDocuments / 2)
                changed = reference;
        });

        QLMUserFactures list(group, false);
        list.Open(nullptr);
        list.SetSort(kClientKey, true, kDateKey, true);
        const auto rebuildTimes = BenchTimes(5, [&] { list.Rebuild(); });
        BenchPrintTimes("10,000 documents rebuilt on client then date:", rebuildTimes, 300);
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
        BenchPrintTimes("One document changed, its row moved:", changeTimes, 10);
        uint32_t row = 0;
        if (!list.FindRow(changed, row) || list.CountRows() != uint32_t(kDocuments)) {
            std::printf("the changed document is not listed once\n");
            status = 1;
        }

        const auto searchTimes = BenchTimes(11, [&] { list.SetSearchText(CPSetPString(name, "1200")); });
        BenchPrintTimes("One search (\"1200\") over 10,000 documents:", searchTimes, 100);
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
        BenchPrintTimes("A keystroke in a 200-line document:", keyTimes, 5);
        if (tva <= 0) {
            std::printf("the document's VAT is %.2f\n", tva);
            status = 1;
        }
    }
    const double peak = double(PeakResidentKiB()) / 1024.0;
    std::printf("Peak memory: %.1f MB (%s)\n", peak,
                BenchTarget("peak memory of the sales documents' list", peak, 150, "MB").c_str());
    if (!BenchFolderGiven(argc, argv, 1))
        std::filesystem::remove_all(folder);
    return status;
}
