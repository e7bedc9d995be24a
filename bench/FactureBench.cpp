// A sales document's computations on a company file: the totals of a
// 200-line document at 5 VAT rates, and the filling of a Word XML template
// that asks every per-line variable of it (10 variables a line, 2,000 in
// all). Prints the best and median times in ms beside the targets and the
// process's peak memory; exits 1 when the filled template's total differs
// from the computed one.
//
// Usage: bench_facture [folder]
#include "bench/BenchFactures.h"
#include "bench/BenchTimes.h"
#include "bench/PeakResident.h"
#include "group/Facture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kLines = 200;
constexpr int kRates = 5;
constexpr double kRateValues[kRates] = {20.0, 10.0, 5.5, 2.1, 0.0};
const char* const kPerLine[] = {"F_LREF", "F_LLIB", "F_LQTE", "F_LPU", "F_LPU2d",
                                "F_LEP",  "F_LCB",  "F_L%",   "F_LTX", "F_LTOT"};

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = BenchFolder(argc, argv, 1, "facture");
    int status = 0;
    {
        // Kept in an inner block so that the group is destroyed before the folder holding its file
        // is removed.
        QLM3UserPreferences group(QLMUserServices{}, BenchSpecOf(folder / "Ventes.soc"));
        group.Open(true, false, true, false, true);
        Str255 name;
        for (int r = 0; r < kRates; ++r) {
            TauxTVA rate;
            InitTauxTVA(rate);
            rate.Set(TauxTVA::taux, kRateValues[r]);
            // The rates get the ids 1000 to 1004, which the lines below store in tauxTVA.
            group.GetTauxTVASet()->AddResource(ResID(1000 + r), CPSetPString(name, "Taux " + std::to_string(r + 1)),
                                               &rate, int32_t(sizeof rate));
        }
        Facture facture(&group);
        // Each line points to its own article by id and repeats its reference. For i = 7: article
        // 1007, reference ART8, quantity 1, unit price 12.58, no discount, rate 1002 (5.5).
        for (int i = 0; i < kLines; ++i) {
            Article article;
            InitArticle(article);
            article.Set(Article::prixAchat, 3.0 + i);
            article.SetText(Article::codeBarre, std::string_view("37000" + std::to_string(100000 + i)));
            const std::string reference = "ART" + std::to_string(i + 1);
            group.GetArticlesSet()->AddResource(ResID(1000 + i), CPSetPString(name, reference), &article,
                                                int32_t(sizeof article));
            LigneFacture line;
            InitLigneFacture(line);
            line.SetText(LigneFacture::reference, std::string_view(reference));
            line.SetText(LigneFacture::libelle, std::string_view("Article " + std::to_string(i + 1)));
            line.Set(LigneFacture::article, ResID(1000 + i));
            line.Set(LigneFacture::quantity, 1.0 + i % 7);
            line.Set(LigneFacture::pu, 9.99 + 0.37 * i);
            line.Set(LigneFacture::remise, i % 4 == 0 ? 10.0 : 0.0);
            // This and the rate below both repeat every 5 lines, so the lines with a nonzero value
            // here all carry rate 1000 (20.0).
            line.Set(LigneFacture::ecoParticipation, i % 5 == 0 ? 0.5 : 0.0);
            line.Set(LigneFacture::tauxTVA, ResID(1000 + i % kRates));
            facture.lignes.push_back(line);
        }

        // Declared outside the timed step because ttc and totals are printed at the end, as the
        // last run leaves them.
        double ht = 0, tva = 0, ttc = 0, eco = 0, achat = 0;
        CPArray_T<FactureTVATotal> totals;
        const auto computeTimes = BenchTimes(2001, [&] {
            facture.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), &totals, ht, tva, ttc, eco, achat,
                                  group.GetDecimals());
        });
        BenchPrintTimes("ComputeTotals, 200 lines at 5 rates:", computeTimes, 0.2, true);

        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
                           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                           "<w:body><w:tbl>";
        // Variables are numbered from 1, not 0. The bytes around each name are the UTF-8 marks «
        // and », so the first cell holds «F_LREF1».
        for (int i = 1; i <= kLines; ++i) {
            body += "<w:tr>";
            for (const char* variable : kPerLine)
                body += std::string("<w:tc><w:p><w:r><w:t>\xC2\xAB") + variable + std::to_string(i) +
                        "\xC2\xBB</w:t></w:r></w:p></w:tc>";
            body += "</w:tr>";
        }
        // The literal is split before F_TOTALTTC because a hex escape takes in every hex digit
        // that follows: unsplit, the F would join \xAB and make a value too large for a char.
        body += "</w:tbl><w:p><w:r><w:t>\xC2\xAB" "F_TOTALTTC\xC2\xBB</w:t></w:r></w:p></w:body></w:wordDocument>\n";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the template before MakeDocument is given it.
        std::ofstream(folder / "modele.xml") << body;
        const auto fillTimes = BenchTimes(21, [&] {
            facture.MakeDocument(BenchSpecOf(folder / "modele.xml"), BenchSpecOf(folder / "Facture.xml"));
        });
        BenchPrintTimes("Template of 2,000 per-line variables, filled:", fillTimes, 50);

        std::ifstream filled(folder / "Facture.xml");
        std::stringstream text;
        text << filled.rdbuf();
        Str255 expected;
        facture.GetVariableValue(CPSetPString(name, "F_TOTALTTC"), expected, 2);
        // The closing tags up to the body's end tie the match to the last paragraph; a line's cell
        // showing the same amount is followed by </w:tc> and cannot match.
        const std::string total = "<w:t>" + std::string(CPPStringView(expected)) + "</w:t></w:r></w:p></w:body>";
        // Fails when the total is absent or when an opening « remains, the sign of a variable left
        // unfilled. An output file that cannot be opened reads as empty text and fails too.
        if (text.str().find(total) == std::string::npos || text.str().find("\xC2\xAB") != std::string::npos) {
            std::printf("the filled template's total is not %s\n", std::string(CPPStringView(expected)).c_str());
            // Recorded rather than returned, so the memory figure is still printed and the folder
            // still handled.
            status = 1;
        }
        std::printf("Total including VAT %.2f over %u rates\n", ttc, totals.GetCount());
    }
    // Converts KiB to units of 1,024 KiB: 20,480 gives 20.0.
    const double peak = double(PeakResidentKiB()) / 1024.0;
    std::printf("Peak memory: %.1f MB (%s)\n", peak,
                BenchTarget("peak memory of a sales document's computations", peak, 30, "MB").c_str());
    // A folder named on the command line is kept, with the template and the filled document in it.
    if (!BenchFolderGiven(argc, argv, 1))
        std::filesystem::remove_all(folder);
    return status;
}
