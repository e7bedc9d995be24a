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
    // The opening once the file is as given: what was asked, and the account's figures when it opened.
    QLMCompte* Reopen(bool answer)
    {
        fPresenter.asked.clear();
        fPresenter.shown.clear();
        fPresenter.answer = answer;
        return OpenCourant();
    }
    QLMTestSettingsFolder fFolder{"qlm-example-repair-"};
    const fs::path& fDir = fFolder.Path();
    CPRecordingPresenter fPresenter;
    std::unique_ptr<QLM6Container> fContainer;
};

} // namespace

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
