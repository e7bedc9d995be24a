/*
 * Checks how an invoice is totalled, which of its lines is refused, and how its variables and
 * template files are filled. The fixture opens a group of preferences holding VAT rates and one
 * article; Make turns short line descriptions into a document tied to that group, which must
 * outlive it. Compute and Var then ask the document for its totals or for one printed value. The
 * larger tests go outside the program: a Python script recomputes seeded documents, and xmllint,
 * LibreOffice and pdftotext read the files produced.
 */
#include "group/Facture.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "records/UserTiers.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPLocaleTestSupport.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fstream>
#include <random>
#include <sstream>

namespace {

// One document line in short form, with defaults that make an ordinary line of quantity 1 on the
// fixture's article. The fields are filled by position in the tables below, so their order
// matters.
struct Line {
    const char* reference;
    double pu;
    double quantity = 1;
    // No record has id 0, so a line without a rate is totalled at 0 %.
    ResID rate = 0;
    // The same id as kArticle. A line with article 0 and no reference is a text line and counts
    // for nothing.
    ResID article = 301;
    double remise = 0;
    double eco = 0;
    const char* libelle = "";
};

class FactureTest : public QLM3UserTest {
protected:
    // Installs a locale with a decimal comma and a space between thousands before the group is
    // opened, so the printed values expected below do not depend on the machine.
    FactureTest()
    {
        CPSetPlatformServices(std::make_unique<CPTestLocale>(",", " "));
        group = Open(true);
        group->SetDecimals(2);
        group->SetUsesThousandsSeparator(false);
        AddRate(kRate20, "20 %", 20.0, 1);
        AddRate(kRate55, "5,5 %", 5.5, 1);
        // The same 20 % under another id, to show that totals are grouped by rate and not by
        // record.
        AddRate(kRateOther20, "20 % bis", 20.0, 1);
        // Use 5 makes the rate exempt: the record says 20 %, yet its lines are totalled at 0 %.
        AddRate(kRateExempt20, "20 % export", 20.0, 5);
        Article article;
        InitArticle(article);
        article.Set(Article::prixAchat, 4.0);
        article.SetText(Article::codeBarre, std::string_view("3700000000012"));
        AddArticle(kArticle, "ABC1", article);
    }
    // The group is released while the locale it was opened under is still installed; only then are
    // the default services put back for the next test.
    ~FactureTest() override
    {
        group.reset();
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    }

    void AddRate(ResID id, const char* name, double taux, uint8_t affectation)
    {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        rate.Set(TauxTVA::affectation, affectation);
        Str255 n;
        group->GetTauxTVASet()->AddResource(id, CPSetPString(n, name), &rate, int32_t(sizeof rate));
    }
    void AddArticle(ResID id, const char* name, const Article& article)
    {
        Str255 n;
        group->GetArticlesSet()->AddResource(id, CPSetPString(n, name), &article, int32_t(sizeof article));
    }
    Facture Make(const std::vector<Line>& lines)
    {
        Facture f(group.get());
        for (const Line& l : lines) {
            LigneFacture ligne;
            InitLigneFacture(ligne);
            ligne.SetText(LigneFacture::reference, std::string_view(l.reference));
            ligne.SetText(LigneFacture::libelle, std::string_view(l.libelle));
            ligne.Set(LigneFacture::article, l.article);
            ligne.Set(LigneFacture::pu, l.pu);
            ligne.Set(LigneFacture::quantity, l.quantity);
            ligne.Set(LigneFacture::tauxTVA, l.rate);
            ligne.Set(LigneFacture::remise, l.remise);
            ligne.Set(LigneFacture::ecoParticipation, l.eco);
            f.lignes.push_back(ligne);
        }
        return f;
    }
    // The variable's value as UTF-8, or "<unknown>" when the name is refused.
    static std::string Var(Facture& f, const char* utf8Name, int16_t kind = kCPTemplateWordXML)
    {
        Str255 name, value;
        CPUTF8StringToPString(utf8Name, name);
        value[0] = 7; // stale text must not survive
        // A refused name must also leave the string empty, which for a Pascal string means a
        // length byte of 0.
        if (!f.GetVariableValue(name, value, kind))
            return value[0] == 0 ? "<unknown>" : "<unknown, not emptied>";
        return CPMacRomanBytesToUTF8(std::string(CPPStringView(value)));
    }

    // kNoRate and kNoArticle are ids that no test may give to a record, since they stand for
    // missing ones.
    static constexpr ResID kRate20 = 301, kRate55 = 302, kRateOther20 = 303, kRateExempt20 = 304, kNoRate = 999;
    static constexpr ResID kArticle = 301, kNoArticle = 777;
    std::unique_ptr<QLM3UserPreferences> group;
};

// What ComputeTotals gives back through its arguments. Each perRate entry is the rate, the amount
// before VAT and the VAT, in that order.
struct Totals {
    std::vector<std::array<double, 3>> perRate;
    double ht, tva, ttc, eco, achat;
};

Totals Compute(const Facture& f, QLM3UserPreferences& group, int16_t decimals)
{
    Totals t{};
    CPArray_T<FactureTVATotal> totals;
    const double result = f.ComputeTotals(group.GetArticlesSet(), group.GetTauxTVASet(), &totals, t.ht, t.tva, t.ttc,
                                          t.eco, t.achat, decimals);
    // The returned value repeats the total with VAT. NaN never equals itself, so two NaN results
    // need their own test.
    EXPECT_TRUE(result == t.ttc || (std::isnan(result) && std::isnan(t.ttc))) << result << " " << t.ttc;
    for (uint32_t i = 1; i <= totals.GetCount(); ++i) {
        FactureTVATotal item;
        totals.GetItem(i, item);
        t.perRate.push_back({item.Get(FactureTVATotal::taux), item.Get(FactureTVATotal::totalHT),
                             item.Get(FactureTVATotal::totalTVA)});
    }
    return t;
}

TEST_F(FactureTest, TotalsRoundEachLineAndTheVATOncePerRate)
{
    using R = std::vector<std::array<double, 3>>;
    // Some figures worked through: 3.00 at 5.5 % is 0.165, rounded to 0.17. Three lines of 1.05
    // make 3.15, whose VAT is 0.17325 and so 0.17, where 0.06 a line would make 0.18. At 50 % off,
    // three articles at 12 with 2 of eco-participation each cost (12 - 2) x 3 / 2 + 6 = 21.
    // Without decimals, 10.25 x 2 = 20.5 becomes 21.
    const struct {
        const char* what;
        std::vector<Line> lines;
        int16_t decimals;
        R perRate;
        double ht, tva, ttc, eco;
    } cases[] = {
        {"two rates, in the order they first occur",
         {{"A", 10.0, 1, kRate20}, {"B", 3.0, 1, kRate55}, {"C", 5.0, 1, kRate20}}, 2,
         R{{20.0, 15.0, 3.0}, {5.5, 3.0, 0.17}}, 18.0, 3.17, 21.17, 0},
        {"VAT on the rate's sum, not per line (0.18)",
         {{"A", 1.05, 1, kRate55}, {"B", 1.05, 1, kRate55}, {"C", 1.05, 1, kRate55}}, 2,
         R{{5.5, 3.15, 0.17}}, 3.15, 0.17, 3.32, 0},
        {"the discount leaves the eco-participation whole",
         {{"A", 12.0, 3, kRate20, kArticle, 50, 2.0}}, 2, R{{20.0, 21.0, 4.2}}, 21.0, 4.2, 25.2, 6.0},
        {"no decimals", {{"A", 10.25, 2, kNoRate}}, 0, R{{0.0, 21.0, 0.0}}, 21.0, 0.0, 21.0, 0},
        {"two records of one rate share a total; an exempt use totals at 0 %",
         {{"A", 10.0, 1, kRate20}, {"B", 10.0, 1, kRateOther20}, {"C", 7.0, 1, kRateExempt20}}, 2,
         R{{20.0, 20.0, 4.0}, {0.0, 7.0, 0.0}}, 27.0, 4.0, 31.0, 0},
        {"a missing rate totals at 0 %, a missing article adds no eco-participation",
         {{"A", 10.0, 1, 0, kNoArticle, 0, 1.0}, {"B", 2.0, 1, kNoRate}}, 2, R{{0.0, 12.0, 0.0}}, 12.0, 0.0, 12.0, 0},
        {"text lines, marks and hidden lines",
         {{"", 50.0, 1, kRate20, 0}, {"=SSTOT", 0, 1, 0, 0}, {"A", 10.0, 1, kRate20, kArticle, 0, 0, "!cach\xC3\xA9"}}, 2,
         R{{20.0, 10.0, 2.0}}, 10.0, 2.0, 12.0, 0},
        {"no lines", {}, 2, R{}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Facture made = Make(c.lines);
        const Totals t = Compute(made, *group, c.decimals);
        ASSERT_EQ(t.perRate.size(), c.perRate.size()) << c.what;
        for (size_t i = 0; i < c.perRate.size(); ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR(t.perRate[i][k], c.perRate[i][k], 1e-9) << c.what << ", rate " << i + 1;
        EXPECT_NEAR(t.ht, c.ht, 1e-9) << c.what;
        EXPECT_NEAR(t.tva, c.tva, 1e-9) << c.what;
        EXPECT_NEAR(t.ttc, c.ttc, 1e-9) << c.what;
        EXPECT_NEAR(t.eco, c.eco, 1e-9) << c.what;
    }
    // Only an article found adds its purchase price.
    const Totals bought = Compute(Make({{"A", 12.0, 3, kRate20, kArticle}, {"B", 12.0, 3, kRate20, kNoArticle}}), *group, 2);
    // Three units at a purchase price of 4 make 12; line B names an article that does not exist
    // and adds nothing.
    EXPECT_EQ(bought.achat, 12.0);
}

// A true half of the smallest unit rounds up, however the factors cancel in
// binary: each line and each rate's VAT computed exactly from the doubles the
// figures are, then rounded by the amounts' rule, whose 4 followed by two 9s
// is a half.
TEST_F(FactureTest, TotalsAreComputedInDecimalFromTheFiguresTyped)
{
    // The discount applies to the price less the eco-participation, which then counts whole; in
    // binary that detour can lose the half. By hand: 0.1001 x 75 = 7.5075 gives 7.508, and its VAT
    // of 1.5016 gives 1.502. With 33.3333 % off, 9.85 x 3 x 0.666667 + 0.45 is just over 20.15,
    // and 5.5 % of that is 1.108, so 1.11.
    const struct {
        const char* what;
        Line line;
        int16_t decimals;
        double ht, tva, ttc;
    } cases[] = {
        {"7.5075 at 3 decimals", {"A", 0.1001, 75, kRate20, kArticle, 0, 3.92}, 3, 7.508, 1.502, 9.010},
        {"2442.15 at 1 decimal", {"A", 0.0405, 60300, kRate20, kArticle, 0, 6.06}, 1, 2442.2, 488.4, 2930.6},
        {"a negative half", {"A", 0.1001, -75, kRate20, kArticle, 0, 3.92}, 3, -7.508, -1.502, -9.010},
        {"a discount of a third", {"A", 10.0, 3, kRate55, kArticle, 33.3333, 0.15}, 2, 20.15, 1.11, 21.26},
        // 141825.745000000006...: every digit of the quantity's double counts.
        {"ten thirds", {"A", 42547.7235, 3.3333333333333335, kRate20, kArticle}, 2, 141825.75, 28365.15, 170190.9},
        {"a 4 and two 9s", {"A", 1.00499, 1, kRate20, kArticle}, 2, 1.01, 0.2, 1.21},
    };
    for (const auto& c : cases) {
        const Facture made = Make({c.line});
        const Totals t = Compute(made, *group, c.decimals);
        // Compared for equality, with no tolerance: a rounded amount has to be the very double the
        // literal reads as.
        EXPECT_EQ(t.ht, c.ht) << c.what;
        EXPECT_EQ(t.tva, c.tva) << c.what;
        EXPECT_EQ(t.ttc, c.ttc) << c.what;
        // One line makes the whole document here, so the line's own function and the document's
        // total must agree to the last digit.
        EXPECT_EQ(GetLigneFactureTotal(made.lignes[0], c.decimals), c.ht) << c.what;
    }
    // The sub-total and total lines add the same exact amounts.
    group->SetDecimals(3);
    // GetLineTotalValue takes no decimals and uses the group's, set to 3 above. 7.508 + 0.1 + 0.2
    // is 7.808, whereas binary addition of 0.1 and 0.2 alone already gives 0.30000000000000004.
    const Facture f = Make({{"A", 0.1001, 75, kRate20, kArticle, 0, 3.92}, {"B", 0.1, 1}, {"B", 0.2, 1},
                            {"=SSTOT", 0, 1, 0, 0}, {"=TOTAL", 0, 1, 0, 0}});
    EXPECT_EQ(f.GetLineTotalValue(4), 7.808);
    EXPECT_EQ(f.GetLineTotalValue(5), 7.808);
}

// A product beyond what the rounding holds rounds to 0: the totals are
// numbers, and the line is the one refused.
TEST_F(FactureTest, AProductBeyondADoubleCountsZeroAndIsRefused)
{
    // 1e200 x 1e200 is 1e400, past the largest double, about 1.8e308.
    const Facture alone = Make({{"A", 1e200, 1e200, kRate20}});
    const Totals t = Compute(alone, *group, 2);
    ASSERT_EQ(t.perRate.size(), 1u);
    EXPECT_EQ(GetLigneFactureTotal(alone.lignes[0], 2), 0);
    for (double total : {t.ht, t.tva, t.ttc, t.eco, t.achat, t.perRate[0][1], t.perRate[0][2]})
        EXPECT_EQ(total, 0);
    // Lines are numbered from 1 here, and 0 means that none is refused.
    EXPECT_EQ(alone.FindRefusedLine(), 1);
    Str255 message;
    EXPECT_EQ(CPMacRomanBytesToUTF8(std::string(CPPStringView(Facture::GetRefusedLineMessage(1, message)))),
              "Montant incorrect ! (ligne 1)");
    // The valid line still counts: 10 plus 2 of VAT. The overflowing one adds 0 but is the line
    // reported.
    const Facture after = Make({{"B", 10.0, 1, kRate20}, {"A", 1e200, 1e200, kRate20}});
    const Totals u = Compute(after, *group, 2);
    EXPECT_EQ(u.ht, 10);
    EXPECT_EQ(u.ttc, 12);
    EXPECT_EQ(after.FindRefusedLine(), 2);
}

// A line whose figures are no finite numbers makes no finite total.
TEST_F(FactureTest, AnAmountThatIsNoNumberLeavesTheTotalsNone)
{
    for (const Line& line : {Line{"A", std::nan(""), 1, kRate20},
                             Line{"A", 10, std::numeric_limits<double>::infinity(), kRate20}}) {
        // A sound line comes first at the same rate, so the bad one is seen to spoil their shared
        // sub-total as well as the document's.
        const Facture made = Make({{"B", 10.0, 1, kRate20}, line});
        const Totals t = Compute(made, *group, 2);
        EXPECT_FALSE(std::isfinite(GetLigneFactureTotal(made.lignes[1], 2))) << line.pu;
        EXPECT_FALSE(std::isfinite(t.ttc)) << line.pu;
        EXPECT_FALSE(std::isfinite(t.perRate[0][1])) << line.pu;
        EXPECT_EQ(made.FindRefusedLine(), 2) << line.pu;
    }
    // A record keeps 2^53 smallest units: lines each within it, a total beyond it.
    group->SetDecimals(0);
    EXPECT_EQ(Make({{"A", 5e15, 1, kRate20}, {"B", 1.0, 1}, {"C", 4e15, 1, kRate55}}).FindRefusedLine(), 3);
    // Signs count: 3e15 and 3e15 with their VAT make 6.765e15, within the limit. Adding the sizes
    // without their signs would give 9.165e15 and a refusal.
    EXPECT_EQ(Make({{"A", 4e15, 1, kRate20}, {"B", -1e15, 1, kRate20}, {"C", 3e15, 1, kRate55}}).FindRefusedLine(), 0);
    EXPECT_EQ(Make({{"A", 1e16, 1, kRate20}}).FindRefusedLine(), 1);
    EXPECT_EQ(Make({{"", 1e300, 1e300, kRate20, 0}}).FindRefusedLine(), 0) << "a text line counts nothing";
}

// Seeded documents against the totals recomputed from the typed figures by
// tests/group/facture_oracle.py in Python's decimal: not one smallest unit off.
TEST_F(FactureTest, SeededDocumentsAgreeWithTheDecimalOracle)
{
    // A fixed seed gives the same documents on each run. The generator's sequence is set by the
    // C++ standard, while the standard distributions vary between libraries; the plain remainder
    // in below does not depend on them.
    std::mt19937_64 random(120);
    const auto below = [&](int64_t n) { return int64_t(random() % uint64_t(n)); };
    // A typed figure: an integer part below `whole`, up to `places` decimals.
    const auto figure = [&](int64_t whole, int places, bool negative) {
        // Built as text so that the script receives the digits themselves, not a double printed
        // back. With whole 1000 and places 4 it runs from "0" to "999.9999", trailing zeros
        // included.
        std::string text = (negative ? "-" : "") + std::to_string(below(whole));
        const int n = int(below(places + 1));
        if (n > 0) {
            text += '.';
            for (int i = 0; i < n; ++i)
                text += char('0' + below(10));
        }
        return text;
    };
    // std::from_chars ignores the locale, so the point is the decimal sign whatever the platform
    // services say.
    const auto number = [](const std::string& text) {
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    };
    // The shortest text that reads back as the same double, so nothing is lost on the way to the
    // script. to_chars writes no final zero, hence the string is made from both ends.
    const auto shortest = [](double v) {
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    };
    std::ostringstream file;
    // Every rate of the French returns, two records of one rate, exempt uses, and a rate no record has.
    const struct {
        ResID id;
        const char* rate;
        uint8_t use;
    } rates[] = {{311, "20", 1}, {312, "10", 1},  {313, "5.5", 1}, {314, "2.1", 1},  {315, "8.5", 1},
                 {316, "13", 1}, {317, "19.6", 4}, {318, "7", 1},  {319, "0", 1},    {320, "20", 2},
                 {321, "5.5", 7}, {322, "1.05", 1}, {323, "20", 10}};
    for (const auto& r : rates) {
        AddRate(r.id, ("Taux " + std::to_string(r.id)).c_str(), number(r.rate), r.use);
        file << "V " << r.id << ' ' << r.rate << ' ' << int(r.use) << '\n';
    }
    std::vector<std::pair<ResID, std::string>> articles;
    for (ResID id = 401; id <= 420; ++id) {
        const std::string price = figure(500, 2, false);
        Article article;
        InitArticle(article);
        article.Set(Article::prixAchat, number(price));
        AddArticle(id, ("Article " + std::to_string(id)).c_str(), article);
        articles.emplace_back(id, price);
    }
    for (int documentIndex = 0; documentIndex < 2000; ++documentIndex) {
        const int16_t decimals = int16_t(below(5));
        file << "D " << decimals << '\n';
        Facture document(group.get());
        const int lineCount = 1 + int(below(12));
        for (int i = 0; i < lineCount; ++i) {
            // 0 is a text line, 2 a line whose article is missing and 1 an ordinary one. About a
            // tenth of the lines are text, and a twelfth of the others have no article.
            const int kind = below(10) == 0 ? 0 : (below(12) == 0 ? 2 : 1);
            const size_t pick = size_t(below(int64_t(articles.size())));
            const ResID rate = below(15) == 0 ? ResID(999) : rates[size_t(below(std::size(rates)))].id;
            std::string quantity = figure(below(8) == 0 ? 1000000 : 100, 3, below(8) == 0);
            std::string pu = figure(below(6) == 0 ? 100000 : 1000, 4, below(20) == 0);
            std::string remise = below(3) == 0 ? figure(60, 2, false) : "0";
            std::string eco = below(3) == 0 ? figure(6, 2, false) : "0";
            if (decimals < 4 && below(4) == 0) {
                // A true half of the smallest unit, its eco-participation cancelling in binary.
                quantity = std::to_string(2 * below(50000) + 1);
                // For 2 decimals, with digits 3 and 7: "3.700" is cut to "3.70" and gets a 5,
                // giving 3.705. An odd quantity keeps that last 5, as in 3 x 3.705 = 11.115, so
                // the amount falls exactly on a half. With 4 decimals the price would need five
                // places, more than the other prices here have.
                pu = std::to_string(below(10)) + "." + figure(10, 0, false) + std::string(size_t(decimals), '0');
                pu = pu.substr(0, pu.find('.') + 1 + size_t(decimals)) + "5";
                remise = "0";
                eco = figure(10, 2, false);
            }
            LigneFacture line;
            InitLigneFacture(line);
            line.SetText(LigneFacture::reference, std::string_view(kind == 0 ? "" : "REF"));
            line.Set(LigneFacture::article, kind == 0 ? ResID(0) : kind == 2 ? kNoArticle : articles[pick].first);
            line.Set(LigneFacture::tauxTVA, rate);
            line.Set(LigneFacture::quantity, number(quantity));
            line.Set(LigneFacture::pu, number(pu));
            line.Set(LigneFacture::remise, number(remise));
            line.Set(LigneFacture::ecoParticipation, number(eco));
            document.lignes.push_back(line);
            // The columns are the script's input format: a change in their order has to be made in
            // facture_oracle.py as well. Text lines have a dash where the line total goes.
            file << "L " << kind << ' ' << rate << ' ' << quantity << ' ' << pu << ' ' << remise << ' ' << eco << ' '
                 << articles[pick].second << ' ' << (kind == 0 ? "-" : shortest(GetLigneFactureTotal(line, decimals)))
                 << '\n';
        }
        // The R lines, one per rate, and the T line carry the program's own results, which the
        // script compares with what it recomputes.
        const Totals t = Compute(document, *group, decimals);
        for (const auto& r : t.perRate)
            file << "R " << shortest(r[0]) << ' ' << shortest(r[1]) << ' ' << shortest(r[2]) << '\n';
        file << "T " << shortest(t.ht) << ' ' << shortest(t.tva) << ' ' << shortest(t.ttc) << ' ' << shortest(t.eco)
             << ' ' << shortest(t.achat) << '\n';
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Python opens it.
    std::ofstream(Path("documents.txt")) << file.str();
    const std::string command = "python3 '" + std::string(QLM_TEST_SOURCE_DIR) + "/facture_oracle.py' '" +
                                Path("documents.txt").string() + "' > '" + Path("oracle.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = CPReadTextFile(Path("oracle.txt"));
    // The last line, its newline included: the search starts before the final newline. If there is
    // no earlier one, rfind gives npos, npos + 1 is 0 and the whole report is taken.
    const std::string last = report.substr(report.rfind('\n', report.size() - 2) + 1);
    EXPECT_EQ(status, 0) << report.substr(0, 4000) << "\n...\n" << last;
    EXPECT_EQ(last, "2000 documents, 0 differences, 0 a smallest unit off\n");
}

TEST_F(FactureTest, SubTotalAndTotalLines)
{
    // Line by line: 10, sub-total 10, 5, sub-total 5, total 15, restart, 2.5, sub-total 2.5, a
    // text line, total 17.5. A sub-total starts the next one afresh, "=TOTAL" sums from the first
    // line, and the marks are read in either case.
    Facture f = Make({{"A", 10.0}, {"=SSTOT", 0, 1, 0, 0}, {"B", 5.0}, {"=sstot", 0, 1, 0, 0},
                      {"=TOTAL", 0, 1, 0, 0}, {"=ZERO", 0, 1, 0, 0}, {"C", 2.5}, {"=SSTOT", 0, 1, 0, 0},
                      {"", 0, 1, 0, 0}, {"=TOTAL", 0, 1, 0, 0}});
    // Ordinary lines give 0 here, since the function answers for sub-total and total lines only;
    // F_LTOT7 still prints the line's own 2,50.
    const double expected[] = {0, 10, 0, 5, 15, 0, 0, 2.5, 0, 17.5};
    for (int32_t n = 1; n <= 10; ++n)
        EXPECT_EQ(f.GetLineTotalValue(n), expected[n - 1]) << "line " << n;
    // Numbers outside the document give 0 instead of failing.
    EXPECT_EQ(f.GetLineTotalValue(0), 0.0);
    EXPECT_EQ(f.GetLineTotalValue(11), 0.0);
    // Their printed values; a text line and a block start print nothing.
    EXPECT_EQ(Var(f, "F_LTOT2"), "10,00");
    EXPECT_EQ(Var(f, "F_LTOT4"), "5,00");
    EXPECT_EQ(Var(f, "F_LTOT5"), "15,00");
    EXPECT_EQ(Var(f, "F_LTOT6"), "");
    EXPECT_EQ(Var(f, "F_LTOT9"), "");
    EXPECT_EQ(Var(f, "F_LTOT7"), "2,50");

    // "=ZERO" restarts the sub-total even without a sub-total line before it.
    Facture g = Make({{"A", 10.0}, {"=ZERO", 0, 1, 0, 0}, {"B", 5.0}, {"=SSTOT", 0, 1, 0, 0}});
    EXPECT_EQ(g.GetLineTotalValue(4), 5.0);
}

TEST_F(FactureTest, DocumentVariables)
{
    Facture f = Make({{"A", 10.0, 1, kRate20}, {"B", 5.0, 1, kRate20}, {"C", 3.0, 1, kRate55}});
    f.header.SetText(FactureHeader::numero, std::string_view("F2026-014"));
    f.client.SetText(FactureAddress::societe, std::string_view("Dupont SA"));
    f.client.SetText(FactureAddress::prenom, std::string_view("Jean"));
    f.client.SetText(FactureAddress::cp, std::string_view("75001"));
    f.client.SetText(FactureAddress::ville, std::string_view("Paris"));
    // The balance still due: the deposit printed is 21.17 - 1.17 = 20.00.
    f.header.Set(FactureHeader::solde, 1.17);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"f_totalttc", "21,17"}, {"F_TOTALHT", "18,00"}, {"F_TOTALTVA", "3,17"}, {"F_TOTALHT2", "3,00"},
        {"F_TOTALTVA2", "0,17"}, {"F_TOTALTTC1", "18,00"}, {"F_TOTALTTC3", ""}, {"F_ACOMPTE", "20,00"},
        {"F_SOLDE", "1,17"}, {"F_LNBR", "3"}, {"F_NUM", "F2026-014"}, {"F_NOMCOMPLET", "Jean"},
        {"F_ADRESSE1", "Dupont SA"}, {"F_ADRESSE2", "Jean"}, {"F_ADRESSE3", "75001 Paris"}, {"F_ADRESSE4", ""},
        {"F_ADRESSE0", ""}, {"F_LIVSOCIETE", "Dupont SA"}, {"F_LIVADRESSE3", "75001 Paris"},
        {"F_NTX2", "2"}, {"F_NTX3", ""}, {"F_TX1", "20,0%"}, {"F_TX2", "5,5%"}, {"F_HT1", "15,00"},
        {"F_TVA2", "0,17"}, {"F_LNTX3", "2"}, {"F_LNTX2", "1"}, {"F_LTX3", "5,5%"}, {"F_LQTE1", "1"},
        {"F_LQTE", ""}, {"F_LQTE0", ""}, {"F_LQTE99", ""}, {"F_LQTEabc", ""}, {"F_LPU1", "10,0000"},
        {"F_LPU2d1", "10,00"}, {"F_LCB1", "3700000000012"}, {"F_L%1", ""}, {"F_LREF2", "B"},
        {"F_LTOT3", "3,00"}, {"F_DATE", ""}, {"F_MOIS", "Janvier"}, {"F_COMMENT5", ""}, {"F_CLIENT", ""},
        {"F_SIRET", ""}, {"F_TOTALEP", "0,00"},
        {"F_FORMULE_TVA", "<unknown>"}, {"F_INCONNU", "<unknown>"}, {"S_SIRET", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Var(f, c.name), c.value) << c.name;

    // A deleted article leaves its bar code empty.
    group->GetArticlesSet()->DeleteResource(kArticle);
    // The bar code is looked up when printed: the line holds the article's id, not the code.
    EXPECT_EQ(Var(f, "F_LCB1"), "");
}

TEST_F(FactureTest, RatesOfAnExemptUseAndHiddenLines)
{
    // Line A costs 7.00 less 25 %, so 5.25, B 3.00 and C 1.00.
    Facture f = Make({{"A", 7.0, 1, kRateExempt20, kArticle, 25}, {"B", 3.0, 1, kRate20, kArticle, 0, 0, "!x"}, {"C", 1, 1, kNoRate}});
    // The line prints its record's 20 %, while the rate table prints the 0 % it is totalled at.
    EXPECT_EQ(Var(f, "F_LTX1"), "20,0%");
    EXPECT_EQ(Var(f, "F_TX1"), "0,0%");
    EXPECT_EQ(Var(f, "F_L%1"), "25%");
    EXPECT_EQ(Var(f, "F_LNTX1"), "1");
    EXPECT_EQ(Var(f, "F_LTX3"), "");
    EXPECT_EQ(Var(f, "F_LNTX3"), "");
    // These values of the hidden line print empty, though its amount is in the totals below.
    for (const char* name : {"F_LLIB2", "F_LREF2", "F_LQTE2", "F_LPU2", "F_LTOT2", "F_LTX2", "F_LNTX2"})
        EXPECT_EQ(Var(f, name), "") << name;
    // The hidden line counts: 5.25 + 3.00 + 1.00 excluding VAT.
    EXPECT_EQ(Var(f, "F_TOTALHT"), "9,25");
    // VAT comes from the hidden line alone: 20 % of 3.00.
    EXPECT_EQ(Var(f, "F_TOTALTVA"), "0,60");
}

TEST_F(FactureTest, PaymentTerms)
{
    Facture f = Make({});
    f.header.Set(FactureHeader::echeance, CPMakeDate(14, 4, 2026));
    // The due date is added for an invoice, not for a quote or a delivery note. The literals are
    // split after the last byte of an accented letter because a hex escape would take in a
    // following a, c or e as one more digit.
    const struct {
        uint8_t etat, modalite;
        const char* value;
    } cases[] = {
        {kEtatFacture, 3, "\xC3\x80 30 jours (14/04/26)."}, {kEtatDevis, 3, "\xC3\x80 30 jours."},
        {kEtatBonLivraison, 15, "\xC3\x80 45 jours."}, {kEtatFacture, 1, "Ech\xC3\xA9" "ance au 14/04/26."},
        {kEtatFacture, 2, "\xC3\x80 r\xC3\xA9" "ception de facture."}, {kEtatFacture, 14, "Sold\xC3\xA9" "e."},
    };
    for (const auto& c : cases) {
        f.header.Set(FactureHeader::etat, c.etat);
        f.header.Set(FactureHeader::modalite, c.modalite);
        EXPECT_EQ(Var(f, "F_MODALITE"), c.value) << int(c.modalite);
    }
}

// A client made in "Tiers" with its name only, its billing tab empty: "Facturer à :" and the delivery note's block
// name it from its record; an address typed on the document is printed as it stands.
TEST_F(FactureTest, TheAddressBlockNamesAClientWithoutAnAddress)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    Str255 name;
    group->GetTiersSet()->AddResource(306, CPSetPString(name, "Boulangerie Morel"), &tiers, int32_t(sizeof tiers));
    Facture f = Make({});
    f.header.Set(FactureHeader::client, 306);
    const struct {
        const char* name;
        const char* value;
    } named[] = {{"F_ADRESSE1", "Boulangerie Morel"}, {"F_ADRESSE2", ""}, {"F_ADRESSE0", ""},
                 {"F_LIVADRESSE1", "Boulangerie Morel"}, {"F_LIVADRESSE2", ""}, {"F_CLIENT", "Boulangerie Morel"}};
    for (const auto& c : named)
        EXPECT_EQ(Var(f, c.name), c.value) << c.name;
    // One filled field is enough for the document's own address to be used alone; the client's
    // name is not put before it.
    f.client.SetText(FactureAddress::ville, std::string_view("Dijon"));
    EXPECT_EQ(Var(f, "F_ADRESSE1"), "Dijon");
    EXPECT_EQ(Var(f, "F_ADRESSE2"), "");
    // No client of the group: nothing to name.
    f.client.SetText(FactureAddress::ville, std::string_view(""));
    f.header.Set(FactureHeader::client, 0);
    EXPECT_EQ(Var(f, "F_ADRESSE1"), "");
}

TEST_F(FactureTest, ClientIdentityAndNamedRecords)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    tiers.SetText(UserTiers::siren, std::string_view("123456789"));
    tiers.SetText(UserTiers::etablissement, std::string_view("00012"));
    tiers.SetText(UserTiers::banquePrefixIBAN, std::string_view("FR76"));
    tiers.SetText(UserTiers::banqueEtablissement, std::string_view("30004"));
    tiers.SetText(UserTiers::banqueGuichet, std::string_view("00001"));
    tiers.SetText(UserTiers::banqueNoCompte, std::string_view("00012345678"));
    tiers.SetText(UserTiers::banqueCleRIB, std::string_view("12"));
    Str255 name;
    group->GetTiersSet()->AddResource(305, CPSetPString(name, "Martin"), &tiers, int32_t(sizeof tiers));
    QLMUserAddressPrefs identity;
    group->GetAddress(identity);
    // Get returns a copy of the inner address, so it has to be set into identity again, and
    // identity into the group, before a variable can show the change.
    QLMUserAddress a = identity.Get(QLMUserAddressPrefs::address);
    a.SetText(QLMUserAddress::firstName, std::string_view("Anne"));
    a.SetText(QLMUserAddress::lastName, std::string_view("Leroy"));
    a.SetText(QLMUserAddress::address1, std::string_view("3 rue Haute"));
    a.SetText(QLMUserAddress::town, std::string_view("Lyon"));
    identity.Set(QLMUserAddressPrefs::address, a);
    group->SetAddress(identity);

    Facture f = Make({});
    f.header.Set(FactureHeader::client, 305);
    f.header.Set(FactureHeader::mois, 12);
    EXPECT_EQ(Var(f, "F_CLIENT"), "Martin");
    EXPECT_EQ(Var(f, "F_SIRET"), "123456789 00012");
    EXPECT_EQ(Var(f, "F_RIB"), "30004 00001 00012345678 12");
    // The prefix and the four bank fields are run together and cut into groups of four, which
    // leaves 812 at the end.
    EXPECT_EQ(Var(f, "F_IBAN"), "FR76 3000 4000 0100 0123 4567 812");
    EXPECT_EQ(Var(f, "S_SOCIETE"), "Anne Leroy");
    EXPECT_EQ(Var(f, "S_ADRESSE"), "3 rue Haute Lyon");
    EXPECT_EQ(Var(f, "F_MOIS"), "D\xC3\xA9" "cembre");
    EXPECT_EQ(Var(f, "F_MODE"), "");
    f.header.Set(FactureHeader::client, 306);
    EXPECT_EQ(Var(f, "F_CLIENT"), "");
    EXPECT_EQ(Var(f, "F_SIRET"), "");
}

TEST_F(FactureTest, TheSellersVATNumberComesFromItsSiren)
{
    // The two digits after FR are (12 + 3 x (SIREN mod 97)) mod 97: 303265045 leaves 74, and 12 +
    // 222 = 234 leaves 40. An empty SIREN, one of eight digits or one with a letter gives no
    // number.
    const struct {
        const char* siren;
        const char* number;
    } cases[] = {{"303265045", "FR40303265045"}, {"732829320", "FR44732829320"}, {"", ""}, {"12345678", ""},
                 {"30326504A", ""}};
    for (const auto& c : cases) {
        QLMUserAddressPrefs identity;
        group->GetAddress(identity);
        QLMUserAddress a = identity.Get(QLMUserAddressPrefs::address);
        a.SetText(QLMUserAddress::siren, std::string_view(c.siren));
        identity.Set(QLMUserAddressPrefs::address, a);
        group->SetAddress(identity);
        Facture f = Make({});
        EXPECT_EQ(Var(f, "S_NII"), c.number) << c.siren;
    }
}

// The invoice template the program ships: filled whole, every total and the mentions of a French invoice in
// its text; LibreOffice, where installed, makes it a PDF whose text reads the same. The seller has no APE code and no
// telephone: no label is printed without its value, and the footer names the SIREN so.
TEST_F(FactureTest, TheShippedInvoiceTemplateShowsTheTotalsAndTheMentions)
{
    constexpr ResID kRate10 = 305;
    AddRate(kRate10, "10 %", 10.0, 1);
    QLMUserAddressPrefs identity;
    group->GetAddress(identity);
    QLMUserAddress a = identity.Get(QLMUserAddressPrefs::address);
    a.SetText(QLMUserAddress::company, std::string_view("Atelier Morvan SARL"));
    a.SetText(QLMUserAddress::address1, std::string_view("12 rue des Lilas"));
    a.SetText(QLMUserAddress::cp, std::string_view("35000"));
    a.SetText(QLMUserAddress::town, std::string_view("Rennes"));
    a.SetText(QLMUserAddress::siren, std::string_view("303265045"));
    a.SetText(QLMUserAddress::etablissement, std::string_view("00017"));
    identity.Set(QLMUserAddressPrefs::address, a);
    group->SetAddress(identity);
    Str255 name;
    UserTiers tiers;
    InitUserTiers(tiers);
    group->GetTiersSet()->AddResource(309, CPSetPString(name, "Dupont SA"), &tiers, int32_t(sizeof tiers));
    // 300 less 15 % is 255, then 100 and 210: 565.00 before VAT. VAT is 51.00 + 10.00 + 11.55 =
    // 72.55, so 637.55 in all.
    Facture f = Make({{"P1", 100.0, 3, kRate20, 301, 15, 0, "Prestation de conseil"},
                      {"P2", 50.0, 2, kRate10, 301, 0, 0, "Travaux"},
                      {"P3", 30.0, 7, kRate55, 301, 0, 0, "Livres"}});
    f.header.Set(FactureHeader::client, 309);
    f.header.SetText(FactureHeader::numero, std::string_view("F2026-001"));
    f.header.Set(FactureHeader::date, CPMakeDate(30, 12, 2025));
    f.client.SetText(FactureAddress::societe, std::string_view("Dupont SA"));
    f.client.SetText(FactureAddress::ville, std::string_view("Nantes"));
    const std::filesystem::path shipped =
        std::filesystem::path(QLM_DATA_DIR) / "Mod\xC3\xA8les" / "Factures" / "Facture.fodt";
    ASSERT_TRUE(std::filesystem::exists(shipped));
    CPFileSpec templ;
    ASSERT_TRUE(CPUTF8PathToFileSpec(shipped.string(), templ));
    ASSERT_TRUE(f.MakeDocument(templ, Spec("F2026-001.fodt")));
    std::ifstream in(Path("F2026-001.fodt"));
    std::stringstream filled;
    filled << in.rdbuf();
    const std::string text = filled.str();
    // These bytes are the opening guillemet that begins a variable's name in a template; none may
    // remain.
    EXPECT_EQ(text.find("\xC2\xAB"), std::string::npos) << "a variable left unfilled";
    // xmllint exits with a non-zero status when the file is not well-formed XML.
    EXPECT_EQ(std::system(("xmllint --noout '" + Path("F2026-001.fodt").string() + "'").c_str()), 0);
    const std::vector<std::string> wanted = {
        "FACTURE", "F2026-001", "30/12/25", "Atelier Morvan SARL", "12 rue des Lilas 35000 Rennes",
        "SIREN 303265045", "FR40303265045", "Dupont SA", "Nantes", "Prestation de conseil", "255,00",
        "15%", "20,0%", "10,0%", "5,5%", "11,55", "565,00 \xE2\x82\xAC", "72,55 \xE2\x82\xAC",
        "637,55 \xE2\x82\xAC", "L441-10", "40 \xE2\x82\xAC", "D441-5"};
    for (const std::string& w : wanted)
        EXPECT_NE(text.find(w), std::string::npos) << w;
    for (const char* label : {"APE", "T\xC3\xA9l.", "SIRET"})
        EXPECT_EQ(text.find(label), std::string::npos) << label;

    const std::string soffice = QLM_SOFFICE;
    if (soffice.empty() || !std::filesystem::exists(soffice))
        GTEST_SKIP() << "LibreOffice is not installed: its reading of the document is not checked";
    const std::string out = Path("pdf").string();
    // HOME points into the test's own directory so that LibreOffice keeps its profile there and
    // not in the user's, and timeout ends a conversion that hangs.
    const std::string convert = "HOME='" + Path("lo").string() + "' timeout 90 '" + soffice +
                                "' --headless --convert-to pdf --outdir '" + out + "' '" +
                                Path("F2026-001.fodt").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(convert.c_str()), 0);
    // The -layout option keeps the words of one printed line together, which the footer search by
    // line needs.
    ASSERT_EQ(std::system(("pdftotext -layout '" + out + "/F2026-001.pdf' '" + out + "/F2026-001.txt'").c_str()), 0);
    std::ifstream pdf(out + "/F2026-001.txt");
    std::stringstream read;
    read << pdf.rdbuf();
    for (const char* w : {"FACTURE", "F2026-001", "565,00", "72,55", "637,55", "FR40303265045", "L441-10",
                          "Prestation de conseil"})
        EXPECT_NE(read.str().find(w), std::string::npos) << w << "\n" << read.str();
    std::string footer;
    // Reading by line moves the stream forward but leaves its buffer whole, so read.str() below
    // still returns the full text.
    for (std::string line; std::getline(read, line);)
        if (line.find("N\xC2\xB0 TVA intracommunautaire") != std::string::npos)
            footer = line;
    EXPECT_NE(footer.find("Atelier Morvan SARL \xE2\x80\x93 SIREN 303265045 \xE2\x80\x93"), std::string::npos)
        << footer;
    for (const char* label : {"APE", "T\xC3\xA9l.", "SIRET"})
        EXPECT_EQ(read.str().find(label), std::string::npos) << label << "\n" << read.str();
}

// Quantities print with the fewest decimals that read back as typed, beside
// their line totals, in the shipped template.
TEST_F(FactureTest, TheShippedTemplatePrintsQuantitiesAsTyped)
{
    Facture f = Make({{"Q1", 10.0, 82.9, kRate20, 301, 0, 0, "Tissu"},
                      {"Q2", 1000.0, 0.004, kRate20, 301, 0, 0, "Or"},
                      {"Q3", 5.0, 2.99, kRate20, 301, 0, 0, "Fil"}});
    f.header.SetText(FactureHeader::numero, std::string_view("F2026-136"));
    const std::filesystem::path shipped =
        std::filesystem::path(QLM_DATA_DIR) / "Mod\xC3\xA8les" / "Factures" / "Facture.fodt";
    CPFileSpec templ;
    ASSERT_TRUE(CPUTF8PathToFileSpec(shipped.string(), templ));
    ASSERT_TRUE(f.MakeDocument(templ, Spec("F2026-136.fodt")));
    std::ifstream in(Path("F2026-136.fodt"));
    std::stringstream filled;
    filled << in.rdbuf();
    // The angle brackets belong to the tags around the value: ">82,9<" would not match 82,90 or a
    // long binary tail. The totals are 82.9 x 10, 0.004 x 1000 and 2.99 x 5.
    for (const char* w : {">82,9<", ">0,004<", ">2,99<", "829,00", "4,00", "14,95"})
        EXPECT_NE(filled.str().find(w), std::string::npos) << w;
    EXPECT_EQ(Var(f, "F_LQTE1"), "82,9");
    EXPECT_EQ(Var(f, "F_LQTE2"), "0,004");
    EXPECT_EQ(Var(f, "F_LQTE3"), "2,99");
}

TEST_F(FactureTest, ThousandsSeparatorsAndTheirKinds)
{
    group->SetUsesThousandsSeparator(true);
    Facture f = Make({{"A", 1234.5, 1000, kNoRate}});
    // 1234.5 x 1000. The Word XML and in-place kinds keep the separators; the package kind leaves
    // them out even though the group asks for them.
    EXPECT_EQ(Var(f, "F_TOTALHT", kCPTemplateWordXML), "1 234 500,00");
    EXPECT_EQ(Var(f, "F_LQTE1", kCPTemplateInPlace), "1 000");
    EXPECT_EQ(Var(f, "F_TOTALHT", kCPTemplatePackage), "1234500,00");
    EXPECT_EQ(Var(f, "F_LQTE1", kCPTemplatePackage), "1000");
}

TEST_F(FactureTest, SnapshotsCopyTheDocument)
{
    Facture f = Make({{"A", 10.0}});
    f.header.SetText(FactureHeader::numero, std::string_view("F1"));
    f.extra.SetText(FactureExtra::commentaire2, std::string_view("merci"));
    Facture copy;
    // copy is built without a group and takes it from f. The lines are copied and the group
    // shared, so clearing f's lines changes nothing in copy.
    copy = f;
    f.lignes.clear();
    EXPECT_EQ(copy.lignes.size(), 1u);
    EXPECT_EQ(copy.GetGroup(), group.get());
    EXPECT_TRUE(copy.HasExtraText());
    EXPECT_EQ(Var(copy, "F_COMMENT2"), "merci");
    Str255 number;
    copy.GetDocumentNumber(number);
    EXPECT_EQ(CPPStringView(number), "F1");
    // A quote has no document number to show, even with F1 still in its header.
    copy.header.Set(FactureHeader::etat, kEtatDevis);
    copy.GetDocumentNumber(number);
    EXPECT_EQ(number[0], 0);
    Facture fresh;
    EXPECT_EQ(fresh.header.Get(FactureHeader::etat), kEtatFacture);
    EXPECT_FALSE(fresh.HasExtraText());
}

TEST_F(FactureTest, WordXMLTemplateIsFilledAndStaysWellFormed)
{
    Str255 name;
    UserTiers tiers;
    InitUserTiers(tiers);
    // The ampersand and angle brackets are markup in XML, so the fill has to escape them.
    group->GetTiersSet()->AddResource(309, CPSetPString(name, "Dupont & Fils <SA>"), &tiers, int32_t(sizeof tiers));
    Facture f = Make({{"A", 10.0, 1, kRate20}, {"B", 5.0, 1, kRate20}, {"C", 3.0, 1, kRate55}});
    f.header.Set(FactureHeader::client, 309);
    f.header.SetText(FactureHeader::numero, std::string_view("F-7"));
    {
        // The enclosing braces close the file before MakeDocument reads it.
        std::ofstream out(Path("modele.xml"));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
               "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>"
               "<w:p><w:r><w:t>Facture \xC2\xAB" "F_NUM\xC2\xBB pour \xC2\xAB" "F_CLIENT\xC2\xBB : \xC2\xAB"
               "F_TOTALTTC\xC2\xBB \xE2\x82\xAC</w:t></w:r></w:p></w:body></w:wordDocument>\n";
    }
    ASSERT_TRUE(f.MakeDocument(Spec("modele.xml"), Spec("F-7.xml")));
    std::ifstream in(Path("F-7.xml"));
    std::stringstream filled;
    filled << in.rdbuf();
    EXPECT_NE(filled.str().find("Facture F-7 pour Dupont &amp; Fils &lt;SA&gt; : 21,17"), std::string::npos)
        << filled.str();
    EXPECT_EQ(std::system(("xmllint --noout '" + Path("F-7.xml").string() + "'").c_str()), 0);
}

} // namespace
