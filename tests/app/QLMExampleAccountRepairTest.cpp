// The example company's "Compte courant.cpt" damaged on disk, opened by the
// program in its company: what the user is asked, and the figures the account
// shows afterwards (its balances, its treasury curves, its balance table), the
// totals its header holds and those its cache gives back at the next opening.
#include "account/QLMCompte.h"
#include "account/QLMTotaux.h"
#include "account/tresor/QLMCompteTresor.h"
#include "analyses/QLMCompteBilan.h"
#include "app/QLMContainer.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLMUserPreferences.h"
#include "records/OperationRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

namespace file_qlm_example_account_repair_test {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kTotalOffset = 302;   // the header's total: planned, committed, cleared
constexpr size_t kOpAmount = 124;      // an operation slot's amount
constexpr size_t kSousOpAmount = 120;  // a sub-operation slot's amount
constexpr size_t kSlotDeleted = 5;
const std::string kRepair = CPUTF8ToMacRomanBytes("Le compte est endommagé, le réparer ?");

CPFileSpec SpecOf(const fs::path& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path.string(), spec);
    return spec;
}

Bytes ReadBytes(const fs::path& path) { return CPReadFileBytes<Bytes>(path); }

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

double BigDouble(const Bytes& b, size_t at)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits = bits << 8 | b[at + i];
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

void PutBigDouble(Bytes& b, size_t at, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    for (size_t i = 0; i < 8; ++i)
        b[at + i] = uint8_t(bits >> (56 - 8 * i));
}

// What the user reads of the account, and whether every figure behind it is a number: the header's totals,
// its balances (those of the accounts list), the three treasury curves of "Courbe de trésorerie" (each day's
// balance, their extremes), the balance table "Suivi" of 2026 (every cell, its Total and Cumul lines), the
// totals by category.
struct Figures {
    double bank = 0, real = 0;               // the curves' last balances
    double soldeBank = 0, soldeReal = 0;     // the account's balances
    std::map<std::string, double> january;   // the balance table's January 2026, by category
    std::string notFinite;                   // the figures that are not numbers, named
};

Figures Read(QLMCompte& compte)
{
    Figures f;
    auto check = [&f](double value, const std::string& what) {
        if (!std::isfinite(value))
            f.notFinite += " " + what;
    };
    const MontantSet total = dynamic_cast<QLM3Compte&>(compte).GetInfos().Get(CompteInfos::total);
    check(total.prevu + total.engage + total.pointe, "the header's total");
    MontantSet soldes;
    compte.GetSoldesCumules(soldes);
    check(soldes.prevu + soldes.engage + soldes.pointe, "the balances");
    f.soldeBank = soldes.pointe;
    f.soldeReal = soldes.engage;

    QLMCompteTresor tresor(compte, false);
    QLMTotaux& totaux = *tresor.GetCurveTotaux();
    double last[3] = {};
    for (QLMTresorCumulKind kind : {QLMTresorCumulKind::kBank, QLMTresorCumulKind::kReal, QLMTresorCumulKind::kFinal}) {
        TresorCumul& curve = totaux.GetTresorCumul(kind);
        const std::string name = "curve " + std::to_string(int(kind));
        for (uint32_t i = 0; i <= curve.GetCount(); ++i) {
            double balance = 0;
            if (curve.GetBalanceAt(i, balance))
                check(balance, name + " day " + std::to_string(i));
            last[int(kind)] = balance;
        }
        check(curve.GetMin() + curve.GetMax(), name + " extremes");
    }
    f.bank = last[0];
    f.real = last[1];
    const ExtMontantSet& categories = totaux.GetCategoriesGrandTotal();
    check(categories.depense.prevu + categories.depense.engage + categories.depense.pointe + categories.recette.prevu +
              categories.recette.engage + categories.recette.pointe,
          "the categories' total");

    QLMCompteBilan bilan(compte, QLMCompteBilan::kAll, false);
    bilan.SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    CPTable& table = bilan.GetAnalyseTable();
    table.FillCache();
    const int16_t rows = bilan.GetAnalyseRows().CountItems(), columns = bilan.GetAnalyseColumns().CountItems();
    for (int16_t column = 1; column <= columns; ++column) {
        for (int16_t line = 1; line <= rows; ++line) {
            const double cell = table.GetCellValue(line, column, 1, nullptr, nullptr, nullptr);
            check(cell, "cell " + std::to_string(line) + "," + std::to_string(column));
            if (column == 1) {
                Str255 title;
                bilan.GetAnalyseRows().GetItemTitle(line, title, nullptr, nullptr);
                f.january[CPPStringToUTF8String(title)] = cell;
            }
        }
        check(table.GetCellSecondValue(column, 1, nullptr, nullptr, nullptr), "Total " + std::to_string(column));
        check(table.GetCellThirdValue(column, 1, nullptr, nullptr, nullptr), "Cumul " + std::to_string(column));
    }
    return f;
}

// The copy of the example company, its group open in the program.
class QLMExampleAccountRepairTest : public ::testing::Test {
protected:
    QLMExampleAccountRepairTest()
    {
        fs::copy(fs::path(QLM_DATA_DIR) / "Exemples", fDir / "Pelvarion", fs::copy_options::recursive);
        fContainer = std::make_unique<QLM6Container>(fFolder.AppFolder(), "");
        fContainer->Start();
        EXPECT_TRUE(fContainer->OpenGroup(SpecOf(fDir / "Pelvarion" / "Pelvarion.soc"), false, false));
    }
    ~QLMExampleAccountRepairTest() override { fContainer.reset(); }

    fs::path Courant() const { return fDir / "Pelvarion" / "Compte courant.cpt"; }
    // "Compte courant" opened as a display of every account opens it; null when it stays closed.
    QLMCompte* OpenCourant()
    {
        QLMUserPreferences& group = *fContainer->GetGroup();
        group.OpenRudavarOfKind(1, false);
        QLMCompte* compte = nullptr;
        return group.FindOpenCompte(1, compte, false) ? compte : nullptr;
    }
    void CloseAll() { fContainer->CloseAllRudavar(); }
    // The position of the live operation of that label.
    static uint32_t PositionOf(QLMCompte& compte, const char* libelle)
    {
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            if (op.TextView(Operation::libelle) == libelle)
                return position;
        ADD_FAILURE() << libelle;
        return 0;
    }
    static ResID CategoryOf(QLMCompte& compte, const char* name)
    {
        Str255 text;
        return compte.GetCategoriesSet()->GetIdOfName(CPSetPString(text, name));
    }
    // The opening once the file is as given: what was asked, and the account's figures when it opened.
    QLMCompte* Reopen(bool answer)
    {
        fPresenter.asked.clear();
        fPresenter.shown.clear();
        fPresenter.answer = answer;
        return OpenCourant();
    }
    // The file after its closing: the header's total is made of numbers.
    static bool HeaderTotalFinite(const Bytes& file)
    {
        for (size_t k = 0; k < 3; ++k)
            if (!std::isfinite(BigDouble(file, kTotalOffset + 8 * k)))
                return false;
        return true;
    }

    QLMTestSettingsFolder fFolder{"qlm-example-repair-"};
    const fs::path& fDir = fFolder.Path();
    CPRecordingPresenter fPresenter;
    std::unique_ptr<QLM6Container> fContainer;
};

} // namespace

// Amounts that are no numbers (NaN, an infinity) or past any amount (1e308) in a live operation or in a
// sub-operation are damage: the opening asks the repair question, and the repaired account holds 0 in their
// place, in every figure it shows and in its file, its header and its cache; so does a header's total that is
// no number. A deleted slot's amount is no figure of the account: it opens without a question. Declined, the
// account stays closed and its file as it was.
TEST_F(QLMExampleAccountRepairTest, AnAmountThatIsNoNumberIsRepairedOrTheAccountStaysClosed)
{
    // "Fournitures de bureau" (-84,90, "Achats") split by the program into -60,00 of "Frais bancaires" and
    // -24,90 of "Achats", "Frais de tenue de compte" deleted.
    uint32_t loyer = 0, frais = 0, deleted = 0;
    {
        QLMCompte* compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        loyer = PositionOf(*compte, "Loyer janvier");
        deleted = PositionOf(*compte, "Frais de tenue de compte");
        const uint32_t fournitures = PositionOf(*compte, "Fournitures de bureau");
        Operation op;
        compte->ReadOperation(fournitures, op);
        for (const auto& [category, amount] : {std::pair{"Frais bancaires", -60.0}, std::pair{"Achats", -24.9}}) {
            SousOperation part;
            InitSousOperationFromOperation(part, op);
            part.Set(SousOperation::montant, amount);
            part.Set(SousOperation::categorie, CategoryOf(*compte, category));
            uint32_t at = 0;
            compte->AddSousOperation(fournitures, part, at);
            if (amount == -60.0)
                frais = at;
        }
        compte->DeleteOperation(deleted);
        CloseAll();
    }
    const Bytes clean = ReadBytes(Courant());
    ASSERT_TRUE(loyer && frais && deleted);
    ASSERT_NE(clean[deleted + kSlotDeleted], 0) << "the deleted operation keeps its slot";
    {
        // As the program left it: no question, its figures.
        QLMCompte* compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        EXPECT_TRUE(fPresenter.asked.empty());
        const Figures f = Read(*compte);
        EXPECT_NEAR(f.bank, 2965.10, 1e-9);
        EXPECT_NEAR(f.real, 3825.10, 1e-9);
        // The table shows units, as the example's analyses do.
        EXPECT_EQ(f.january, (std::map<std::string, double>{
                                 {"Achats", -25}, {"Frais bancaires", -60}, {"Loyer", -650}, {"Ventes", 1200}}));
        CloseAll();
    }
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        size_t at; // the amount's place in the file, 0 once repaired
        double amount;
        bool answer;
        bool asked;
        double bank, real; // once open; NaN when it stays closed
        double achats, frais, loyer; // the balance table's January
    };
    const Case cases[] = {
        {"an operation's NaN", loyer + kOpAmount, nan, true, true, 3615.10, 4475.10, -25, -60, 0},
        {"an operation's +inf", loyer + kOpAmount, inf, true, true, 3615.10, 4475.10, -25, -60, 0},
        {"an operation's -inf", loyer + kOpAmount, -inf, true, true, 3615.10, 4475.10, -25, -60, 0},
        {"an operation's 1e308", loyer + kOpAmount, 1e308, true, true, 3615.10, 4475.10, -25, -60, 0},
        // The split operation keeps its -84,90: what its parts no longer hold stays with its own category.
        {"a sub-operation's NaN", frais + kSousOpAmount, nan, true, true, 2965.10, 3825.10, -85, 0, -650},
        {"a sub-operation's +inf", frais + kSousOpAmount, inf, true, true, 2965.10, 3825.10, -85, 0, -650},
        {"a sub-operation's -inf", frais + kSousOpAmount, -inf, true, true, 2965.10, 3825.10, -85, 0, -650},
        {"a sub-operation's 1e308", frais + kSousOpAmount, 1e308, true, true, 2965.10, 3825.10, -85, 0, -650},
        {"a deleted operation's NaN", deleted + kOpAmount, nan, true, false, 2965.10, 3825.10, -25, -60, -650},
        {"the header's planned total NaN", kTotalOffset, nan, true, true, 2965.10, 3825.10, -25, -60, -650},
        {"an operation's NaN, the repair declined", loyer + kOpAmount, nan, false, true, nan, nan, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = clean;
        PutBigDouble(bytes, c.at, c.amount);
        WriteBytes(Courant(), bytes);
        QLMCompte* compte = Reopen(c.answer);
        EXPECT_EQ(fPresenter.asked, c.asked ? std::vector<std::string>{kRepair} : std::vector<std::string>{});
        EXPECT_TRUE(fPresenter.shown.empty());
        if (std::isnan(c.bank)) {
            EXPECT_EQ(compte, nullptr);
            EXPECT_EQ(ReadBytes(Courant()), bytes) << "the file as it was";
            continue;
        }
        ASSERT_NE(compte, nullptr);
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE(opening == 0 ? "repaired" : "from its cache at the next opening");
            const Figures f = Read(*compte);
            EXPECT_EQ(f.notFinite, "");
            EXPECT_NEAR(f.bank, c.bank, 1e-9);
            EXPECT_NEAR(f.real, c.real, 1e-9);
            EXPECT_NEAR(f.soldeBank, c.bank, 1e-9);
            EXPECT_NEAR(f.soldeReal, c.real, 1e-9);
            EXPECT_EQ(f.january, (std::map<std::string, double>{
                                     {"Achats", c.achats}, {"Frais bancaires", c.frais}, {"Loyer", c.loyer},
                                     {"Ventes", 1200}}));
            CloseAll();
            const Bytes closed = ReadBytes(Courant());
            EXPECT_TRUE(HeaderTotalFinite(closed));
            if (c.at != deleted + kOpAmount) {
                EXPECT_EQ(BigDouble(closed, c.at), 0.0) << "the amount repaired on the file";
            }
            compte = Reopen(true);
            ASSERT_NE(compte, nullptr);
            EXPECT_TRUE(fPresenter.asked.empty()) << "repaired once";
            EXPECT_EQ(fs::file_size(Courant()), closed.size()) << "opened from its cache";
        }
        CloseAll();
    }
}

// A file the program closed a moment ago, its cache current, with an operation marked deleted in its slot
// and the repair accepted: the curves and the balance table show the repaired figures, from the slots as they
// are, and so does the cache the closing writes.
TEST_F(QLMExampleAccountRepairTest, ARepairRecomputesTheTotalsOfAFileWhoseCacheIsCurrent)
{
    uint32_t fournitures = 0;
    {
        QLMCompte* compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        fournitures = PositionOf(*compte, "Fournitures de bureau");
        const Figures f = Read(*compte);
        EXPECT_NEAR(f.bank, 2965.10, 1e-9);
        EXPECT_NEAR(f.real, 3812.60, 1e-9);
        EXPECT_EQ(f.january.at("Achats"), -85) << "in units, as the example's analyses show them";
        CloseAll();
    }
    Bytes bytes = ReadBytes(Courant());
    bytes[fournitures + kSlotDeleted] = 1;
    WriteBytes(Courant(), bytes);
    QLMCompte* compte = Reopen(true);
    EXPECT_EQ(fPresenter.asked, std::vector<std::string>{kRepair});
    ASSERT_NE(compte, nullptr);
    for (const char* when : {"repaired", "from the cache its closing wrote"}) {
        SCOPED_TRACE(when);
        const Figures f = Read(*compte);
        EXPECT_EQ(f.notFinite, "");
        EXPECT_NEAR(f.soldeBank, 3050.00, 1e-9);
        EXPECT_NEAR(f.soldeReal, 3897.50, 1e-9);
        EXPECT_NEAR(f.bank, 3050.00, 1e-9);
        EXPECT_NEAR(f.real, 3897.50, 1e-9);
        EXPECT_EQ(f.january, (std::map<std::string, double>{
                                 {"Achats", 0}, {"Frais bancaires", -13}, {"Loyer", -650}, {"Ventes", 1200}}));
        CloseAll();
        compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        EXPECT_TRUE(fPresenter.asked.empty());
    }
    CloseAll();
}

} // namespace file_qlm_example_account_repair_test
