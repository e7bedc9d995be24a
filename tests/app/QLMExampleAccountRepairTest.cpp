// The example company's "Compte courant.cpt" damaged on disk, opened by the
// program in its company: what the user is asked, and the figures the account
// shows afterwards (its balances, its treasury curves, its balance table), the
// totals its header holds and those its cache gives back at the next opening.
#include "account/QLMCompte.h"
#include "account/QLMTotaux.h"
#include "account/tresor/QLMCompteTresor.h"
#include "analyses/QLMCompteBilan.h"
#include "app/QLMContainer.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "documents/QLM3Compte.h"
#include "group/QLMUserPreferences.h"
#include "records/OperationAutoRecords.h"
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
    // The amounts the register shows, by label: each live operation's amount, VAT, sums of its sub-operations,
    // quantity and amount of origin, then each live sub-operation's amount, VAT and amount of origin.
    std::map<std::string, std::vector<double>> records;
    std::vector<double> titres;              // the securities' quantities and balances, over all dates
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

    Operation op;
    uint32_t position = 0;
    for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position)) {
        std::vector<double>& amounts = f.records[std::string(op.TextView(Operation::libelle))];
        // A quantity shows on a securities operation, an amount of origin beside its currency.
        amounts = {op.Get(Operation::montant), op.Get(Operation::montantTva), op.Get(Operation::montantSousOp),
                   op.Get(Operation::montantTvaSousOp),
                   op.Get(Operation::isATitre) ? op.Get(Operation::quantity) : 0.0,
                   op.Get(Operation::deviseOrigine).IsNone() ? 0.0 : op.Get(Operation::montantOrigine)};
        SousOperation part;
        uint32_t at = 0;
        for (bool sub = compte.GetFirstSousOperation(op, part, at); sub;
             sub = compte.GetNextSousOperation(op, part, at)) {
            const bool origin = !part.Get(SousOperation::deviseOrigine).IsNone();
            amounts.insert(amounts.end(), {part.Get(SousOperation::montant), part.Get(SousOperation::montantTva),
                                           origin ? part.Get(SousOperation::montantOrigine) : 0.0});
        }
        for (const double amount : amounts)
            check(amount, "the register's " + std::string(op.TextView(Operation::libelle)));
    }
    if (auto* own = dynamic_cast<QLMTotaux*>(compte.GetTotaux())) {
        const TitreTotalValues values = own->GetTitresGrandTotal().Get(TitreTotalItem::total);
        for (const MontantSet& set : {values.quantiteAchetee, values.totalAchats, values.quantite, values.solde})
            f.titres.insert(f.titres.end(), {set.prevu, set.engage, set.pointe});
        for (const double value : f.titres)
            check(value, "the securities' totals");
    }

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
                f.january[CPPStringToUTF8String(title)] = CPRoundToDecimals(2, cell); // to the cent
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
        // The table's cells keep the exact amounts (they show units, as the example's analyses do).
        EXPECT_EQ(f.january, (std::map<std::string, double>{
                                 {"Achats", -24.9}, {"Frais bancaires", -60}, {"Loyer", -650}, {"Ventes", 1200}}));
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
        {"an operation's NaN", loyer + kOpAmount, nan, true, true, 3615.10, 4475.10, -24.9, -60, 0},
        {"an operation's +inf", loyer + kOpAmount, inf, true, true, 3615.10, 4475.10, -24.9, -60, 0},
        {"an operation's -inf", loyer + kOpAmount, -inf, true, true, 3615.10, 4475.10, -24.9, -60, 0},
        {"an operation's 1e308", loyer + kOpAmount, 1e308, true, true, 3615.10, 4475.10, -24.9, -60, 0},
        // The split operation keeps its -84,90: what its parts no longer hold stays with its own category.
        {"a sub-operation's NaN", frais + kSousOpAmount, nan, true, true, 2965.10, 3825.10, -84.9, 0, -650},
        {"a sub-operation's +inf", frais + kSousOpAmount, inf, true, true, 2965.10, 3825.10, -84.9, 0, -650},
        {"a sub-operation's -inf", frais + kSousOpAmount, -inf, true, true, 2965.10, 3825.10, -84.9, 0, -650},
        {"a sub-operation's 1e308", frais + kSousOpAmount, 1e308, true, true, 2965.10, 3825.10, -84.9, 0, -650},
        {"a deleted operation's NaN", deleted + kOpAmount, nan, true, false, 2965.10, 3825.10, -24.9, -60, -650},
        {"the header's planned total NaN", kTotalOffset, nan, true, true, 2965.10, 3825.10, -24.9, -60, -650},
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

namespace {

// A slot's place in the file, as the program's positions give it, and the places of its amounts.
namespace op {
constexpr size_t montant = 124, montantTva = 134, montantSousOp = 144, quantity = 182, isATitre = 178,
                 montantTvaSousOp = 204, deviseOrigine = 216, montantOrigine = 220;
}
namespace sous {
constexpr size_t operation = 18, montant = 120, montantTva = 130, deviseOrigine = 148, montantOrigine = 152;
}
constexpr size_t kReport = 278, kTvaTotaux = 326, kHistoryOffset = 356, kReload = 364;

uint32_t BigLong(const Bytes& b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The amounts of a closed account file that are not numbers, named: its header's, and those of every live
// slot that count (a deleted slot, or a sub-operation of no live operation, counts in nothing).
std::string NotFiniteInFile(const Bytes& file)
{
    std::string out;
    const auto check = [&](size_t at, const char* what) {
        if (!std::isfinite(BigDouble(file, at)))
            out += " " + std::string(what) + "@" + std::to_string(at);
    };
    for (size_t k = 0; k < 8; ++k)
        check(kReport + 8 * k, "header");
    const size_t first = 512 + BigLong(file, kHistoryOffset);
    std::vector<bool> live(0x10000);
    for (size_t at = first; at + 256 <= file.size() && file[at + 4] == 2; at += 256)
        if (file[at + kSlotDeleted] == 0 && BigLong(file, at + 14) != 0)
            live[BigLong(file, at + 14) & 0xFFFF] = true;
    for (size_t at = first; at + 256 <= file.size() && file[at + 4] != 4; at += 256) {
        if (file[at + kSlotDeleted] != 0)
            continue;
        if (file[at + 4] == 2 && BigLong(file, at + 14) != 0) {
            for (const size_t field : {op::montant, op::montantTva, op::montantSousOp, op::montantTvaSousOp})
                check(at + field, "operation");
            if (file[at + op::isATitre])
                check(at + op::quantity, "quantity");
            if (BigLong(file, at + op::deviseOrigine))
                check(at + op::montantOrigine, "origin");
        } else if (file[at + 4] == 3 && live[size_t(file[at + sous::operation]) << 8 |
                                             file[at + sous::operation + 1]]) {
            check(at + sous::montant, "sub-operation");
            check(at + sous::montantTva, "sub-operation");
            if (BigLong(file, at + sous::deviseOrigine))
                check(at + sous::montantOrigine, "sub-operation origin");
        }
    }
    return out;
}

void ExpectSameFigures(const Figures& seen, const Figures& expected)
{
    EXPECT_EQ(seen.notFinite, "");
    EXPECT_NEAR(seen.bank, expected.bank, 1e-9);
    EXPECT_NEAR(seen.real, expected.real, 1e-9);
    EXPECT_NEAR(seen.soldeBank, expected.soldeBank, 1e-9);
    EXPECT_NEAR(seen.soldeReal, expected.soldeReal, 1e-9);
    EXPECT_EQ(seen.january, expected.january);
    EXPECT_EQ(seen.records, expected.records);
    EXPECT_EQ(seen.titres, expected.titres);
}

} // namespace

// Every amount the file holds that counts, NaN, an infinity or past any amount: the header's carried-forward
// amounts, totals and VAT totals, an operation's amount, VAT, sums of its sub-operations, a securities
// operation's quantity, an amount in a currency of origin, a sub-operation's amount, VAT and amount of origin.
// Each asks the repair question once; the repaired account is the account whose damaged amount held what the
// slots give back (the sums of the sub-operations, the header's totals) or else 0, recomputed: the same
// balances, curves, balance table, register amounts and securities totals, in its file and from the cache
// its closing wrote, with no figure that is not a number. What counts in nothing (a deleted operation, a
// deleted sub-operation, a sub-operation left under a deleted operation, a quantity of an operation that is
// no securities one, an amount of origin without its currency) asks nothing, whatever it holds.
TEST_F(QLMExampleAccountRepairTest, EveryAmountThatCountsIsANumberOrTheAccountIsRepaired)
{
    // "Loyer janvier" in dollars of origin; "Fournitures de bureau" split into -60,00 (-10,00 of VAT, in
    // dollars of origin) and -24,90, a third part deleted; "Achat ACME", 10 shares for 500,00; "Frais de tenue
    // de compte" given a part of -13,00, then deleted, that part left live in its slot.
    uint32_t loyer = 0, fournitures = 0, frais = 0, achats = 0, dead = 0, achat = 0, deleted = 0, orphan = 0;
    const DeviseCode usd = DeviseCode::FromText("USD ");
    {
        QLMCompte* compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        loyer = PositionOf(*compte, "Loyer janvier");
        fournitures = PositionOf(*compte, "Fournitures de bureau");
        deleted = PositionOf(*compte, "Frais de tenue de compte");
        Operation op;
        compte->ReadOperation(loyer, op);
        op.Set(Operation::deviseOrigine, usd);
        op.Set(Operation::montantOrigine, -700.0);
        compte->ChangeOperation(loyer, op);
        const auto addPart = [&](uint32_t parent, const char* category, double amount, double tva, bool inUsd) {
            Operation owner;
            compte->ReadOperation(parent, owner);
            SousOperation part;
            InitSousOperationFromOperation(part, owner);
            part.Set(SousOperation::montant, amount);
            part.Set(SousOperation::montantTva, tva);
            if (inUsd) {
                part.Set(SousOperation::deviseOrigine, usd);
                part.Set(SousOperation::montantOrigine, amount * 1.1);
            }
            part.Set(SousOperation::categorie, CategoryOf(*compte, category));
            uint32_t at = 0;
            compte->AddSousOperation(parent, part, at);
            return at;
        };
        frais = addPart(fournitures, "Frais bancaires", -60.0, -10.0, true);
        achats = addPart(fournitures, "Achats", -24.9, 0.0, false);
        dead = addPart(fournitures, "Achats", -5.0, 0.0, true);
        compte->DeleteSousOperation(fournitures, dead);
        orphan = addPart(deleted, "Frais bancaires", -13.0, -2.0, true);
        compte->DeleteOperation(deleted);
        compte->SetTitres(true, true);
        Titre titre;
        InitTitre(titre);
        Str255 name;
        CPResourceSet* titres = compte->GetTitresSet();
        ASSERT_NE(titres, nullptr);
        const ResID acme = titres->NewUniqueId();
        titres->AddResource(acme, CPSetPString(name, "ACME"), &titre, int32_t(sizeof titre));
        Operation buy;
        compte->ReadOperation(loyer, op);
        InitOperationForCompte(buy, *compte, true);
        buy.Set(Operation::date, op.Get(Operation::date));
        buy.SetText(Operation::libelle, std::string_view("Achat ACME"));
        buy.Set(Operation::titre, acme);
        buy.Set(Operation::quantity, 10.0);
        buy.Set(Operation::montant, 500.0);
        buy.Set(Operation::status, uint8_t(2));
        compte->AddOperation(buy, achat, false);
        CloseAll();
    }
    Bytes clean = ReadBytes(Courant());
    ASSERT_TRUE(loyer && fournitures && frais && achats && dead && achat && deleted && orphan);
    ASSERT_NE(clean[orphan + kSlotDeleted], 0);
    clean[orphan + kSlotDeleted] = 0;
    ASSERT_EQ(clean[achat + op::isATitre], 1);
    WriteBytes(Courant(), clean);
    Figures base;
    {
        QLMCompte* compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        EXPECT_TRUE(fPresenter.asked.empty()) << "as the program left it, a part under a deleted operation too";
        base = Read(*compte);
        EXPECT_EQ(base.notFinite, "");
        const std::vector<double> split{-84.9, 0, -84.9, -10, 0, 0, -60, -10, -66, -24.9, 0, 0};
        const std::vector<double>& seen = base.records.at("Fournitures de bureau");
        ASSERT_EQ(seen.size(), split.size()) << "two live parts";
        for (size_t k = 0; k < split.size(); ++k)
            EXPECT_NEAR(seen[k], split[k], 1e-9) << k;
        EXPECT_EQ(base.titres[6 + 2], 10) << "the shares bought, cleared";
        CloseAll();
        clean = ReadBytes(Courant());
    }

    struct Field {
        const char* what;
        size_t at;
        bool counts;  // else it counts in nothing
        bool fromSlots; // its repair takes what the slots give, else 0
    };
    const Field fields[] = {
        {"the header's planned report", kReport, true, false},
        {"the header's committed report", kReport + 8, true, false},
        {"the header's cleared report", kReport + 16, true, false},
        {"the header's planned total", kTotalOffset, true, true},
        {"the header's committed total", kTotalOffset + 8, true, true},
        {"the header's cleared total", kTotalOffset + 16, true, true},
        {"the header's VAT totals, without VAT", kTvaTotaux, true, false},
        {"the header's VAT totals, the VAT", kTvaTotaux + 8, true, false},
        {"an operation's amount", loyer + op::montant, true, false},
        {"an operation's VAT", loyer + op::montantTva, true, false},
        {"an operation's amount of origin", loyer + op::montantOrigine, true, false},
        {"an operation's sum of its parts", fournitures + op::montantSousOp, true, true},
        {"an operation's VAT of its parts", fournitures + op::montantTvaSousOp, true, true},
        {"a securities operation's quantity", achat + op::quantity, true, false},
        {"a sub-operation's amount", frais + sous::montant, true, false},
        {"a sub-operation's VAT", frais + sous::montantTva, true, false},
        {"a sub-operation's amount of origin", frais + sous::montantOrigine, true, false},
        {"a deleted operation's amount", deleted + op::montant, false, false},
        {"a deleted operation's VAT", deleted + op::montantTva, false, false},
        {"a deleted operation's sum of its parts", deleted + op::montantSousOp, false, false},
        {"a deleted operation's VAT of its parts", deleted + op::montantTvaSousOp, false, false},
        {"a deleted operation's quantity", deleted + op::quantity, false, false},
        {"a deleted operation's amount of origin", deleted + op::montantOrigine, false, false},
        {"a part under a deleted operation, its amount", orphan + sous::montant, false, false},
        {"a part under a deleted operation, its VAT", orphan + sous::montantTva, false, false},
        {"a part under a deleted operation, its amount of origin", orphan + sous::montantOrigine, false, false},
        {"a deleted part's amount", dead + sous::montant, false, false},
        {"a deleted part's VAT", dead + sous::montantTva, false, false},
        {"a deleted part's amount of origin", dead + sous::montantOrigine, false, false},
        {"the quantity of an operation that holds no securities", loyer + op::quantity, false, false},
        {"an amount of origin without its currency", achats + sous::montantOrigine, false, false},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const Field& field : fields) {
        SCOPED_TRACE(field.what);
        // The account whose amount held what the repair gives, its totals recomputed from its slots.
        const double repaired = field.fromSlots ? BigDouble(clean, field.at) : 0.0;
        Figures expected = base;
        if (field.counts) {
            Bytes bytes = clean;
            PutBigDouble(bytes, field.at, repaired);
            bytes[kReload] = 1;
            WriteBytes(Courant(), bytes);
            QLMCompte* compte = Reopen(true);
            ASSERT_NE(compte, nullptr);
            expected = Read(*compte);
            CloseAll();
        }
        for (const double amount : {nan, inf, -inf, 1e308}) {
            SCOPED_TRACE(amount);
            Bytes bytes = clean;
            PutBigDouble(bytes, field.at, amount);
            WriteBytes(Courant(), bytes);
            QLMCompte* compte = Reopen(true);
            EXPECT_EQ(fPresenter.asked, field.counts ? std::vector<std::string>{kRepair} : std::vector<std::string>{});
            EXPECT_TRUE(fPresenter.shown.empty());
            ASSERT_NE(compte, nullptr);
            for (int opening = 0; opening < (field.counts ? 2 : 1); ++opening) {
                SCOPED_TRACE(opening == 0 ? "repaired" : "from its cache at the next opening");
                ExpectSameFigures(Read(*compte), expected);
                CloseAll();
                const Bytes closed = ReadBytes(Courant());
                EXPECT_EQ(NotFiniteInFile(closed), "");
                if (field.counts) {
                    EXPECT_EQ(BigDouble(closed, field.at), repaired) << "the amount repaired on the file";
                    compte = Reopen(true);
                    ASSERT_NE(compte, nullptr);
                    EXPECT_TRUE(fPresenter.asked.empty()) << "repaired once";
                    EXPECT_EQ(fs::file_size(Courant()), closed.size()) << "opened from its cache";
                }
            }
            CloseAll();
        }
    }
    // Declined, the account stays closed and its file as it was.
    for (const size_t at :
         {size_t(kReport + 16), size_t(fournitures + op::montantSousOp), size_t(frais + sous::montantTva)}) {
        Bytes bytes = clean;
        PutBigDouble(bytes, at, nan);
        WriteBytes(Courant(), bytes);
        EXPECT_EQ(Reopen(false), nullptr);
        EXPECT_EQ(fPresenter.asked, std::vector<std::string>{kRepair});
        EXPECT_EQ(ReadBytes(Courant()), bytes) << "the file as it was";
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
        EXPECT_EQ(f.january.at("Achats"), -84.9) << "exact, shown in units as the example's analyses show them";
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
                                 {"Achats", 0}, {"Frais bancaires", -12.5}, {"Loyer", -650}, {"Ventes", 1200}}));
        CloseAll();
        compte = Reopen(true);
        ASSERT_NE(compte, nullptr);
        EXPECT_TRUE(fPresenter.asked.empty());
    }
    CloseAll();
}

} // namespace file_qlm_example_account_repair_test
