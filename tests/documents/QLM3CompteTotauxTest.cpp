// The account file with its real totals: the cache a closed file keeps, read
// back at the next opening (refused when damaged), and every set of the
// account reachable by name.
#include "account/QLMCompteTotaux.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <thread>

namespace {

class QLM3CompteTotauxTest : public QLM3CompteTest {
protected:
    std::unique_ptr<QLM3Compte> OpenWithTotals(bool create)
    {
        auto compte = std::make_unique<QLM3Compte>(&container, &group,
                                                   [](QLMCompte& c) { return std::make_unique<QLMCompteTotaux>(c); },
                                                   Spec(), QLM3CompteOptions{});
        compte->OpenFile(create, true);
        return compte;
    }
    static QLMCompteTotaux& Real(QLM3Compte& compte) { return dynamic_cast<QLMCompteTotaux&>(*compte.GetTotaux()); }
};

TEST_F(QLM3CompteTotauxTest, TotalsComeBackFromTheCacheOfTheClosedFile)
{
    {
        auto compte = OpenWithTotals(true);
        // Totals of a category the account does not hold are dropped when read.
        Categorie categorie;
        InitCategorie(categorie);
        CPPString name("Courses");
        compte->GetCategoriesSet()->AddResource(5, name.GetPtr(), &categorie, int32_t(sizeof(categorie)));
        for (double montant : {-120.0, -30.0, 45.5}) {
            Operation op = MakeOp("Courses", montant, kOpPointe, Day(15, 3, 2024));
            op.Set(Operation::categorie, int16_t(5));
            op.Set(Operation::mois, int16_t(3));
            uint32_t position = 0;
            compte->AddOperation(op, position, false);
        }
        ExtMontantSet total;
        Real(*compte).GetCategorieTotal(5, 3, 2024, total);
        EXPECT_DOUBLE_EQ(total.depense.pointe, -150.0);
        EXPECT_DOUBLE_EQ(total.recette.pointe, 45.5);
        CPArray_T<ListDataItem> rows;
        rows.AddItem(ListDataItem{});
        Real(*compte).StoreListRows(rows);
    }
    auto compte = OpenWithTotals(false);
    // The list rows travel only in the cache: they prove it was read.
    CPArray_T<ListDataItem> rows;
    EXPECT_TRUE(Real(*compte).TakeListRows(rows));
    ExtMontantSet total;
    Real(*compte).GetCategorieTotal(5, 3, 2024, total);
    EXPECT_DOUBLE_EQ(total.depense.pointe, -150.0);
    EXPECT_DOUBLE_EQ(total.recette.pointe, 45.5);
}

// A cache of many pages, copied out of the file's mapped pages before they
// go, comes back whole; one cut short, or whose last tag is not the one
// written, is refused as before: the opening recomputes the totals, and the
// list rows, which only the cache carries, are gone.
TEST_F(QLM3CompteTotauxTest, ACacheOfManyPagesComesBackWholeAndADamagedOneIsRefused)
{
    constexpr uint32_t kRows = 20000; // 200 KB of rows
    {
        auto compte = OpenWithTotals(true);
        for (double montant : {-120.0, -30.0, 45.5}) {
            Operation op = MakeOp("Courses", montant, kOpPointe, Day(15, 3, 2024));
            uint32_t position = 0;
            compte->AddOperation(op, position, false);
        }
        CPArray_T<ListDataItem> rows;
        for (uint32_t i = 0; i < kRows; ++i) {
            ListDataItem row{};
            row.Set(ListDataItem::type, uint8_t(i % 251));
            rows.AddItem(row);
        }
        Real(*compte).StoreListRows(rows);
    }
    const QLMBytes closed = QLMReadFile(Path());
    const size_t slots = 512 + 3 * 256;
    ASSERT_GT(closed.size(), slots + kRows * 10);
    struct Case {
        const char* what;
        std::function<void(QLMBytes&)> damage;
        bool read;
    };
    const Case cases[] = {
        {"whole", [](QLMBytes&) {}, true},
        {"cut short by a byte", [](QLMBytes& bytes) { bytes.pop_back(); }, false},
        {"its last tag changed", [](QLMBytes& bytes) { bytes.back() ^= 0x40; }, false},
    };
    for (const Case& c : cases) {
        QLMBytes bytes = closed;
        c.damage(bytes);
        QLMWriteFile(Path(), bytes);
        auto compte = OpenWithTotals(false);
        CPArray_T<ListDataItem> rows;
        ASSERT_EQ(Real(*compte).TakeListRows(rows), c.read) << c.what;
        if (c.read) {
            ASSERT_EQ(rows.GetCount(), kRows) << c.what;
            ListDataItem row;
            for (uint32_t i = 1; i <= kRows; ++i) {
                rows.GetItem(i, row);
                ASSERT_EQ(row.Get(ListDataItem::type), uint8_t((i - 1) % 251)) << c.what << ", row " << i;
            }
        }
        MontantSet soldes;
        compte->GetSoldes(soldes);
        EXPECT_DOUBLE_EQ(soldes.pointe, -104.5) << c.what;
        EXPECT_EQ(compte->GetOperationCount(), 3) << c.what;
    }
}

// Opened a second after its last writing and closed without a change, the
// account leaves every byte of its files as they were: the opening writes no
// stamp of its own.
TEST_F(QLM3CompteTotauxTest, AnOpeningThatChangesNothingLeavesTheFilesBytes)
{
    {
        auto compte = OpenWithTotals(true);
        Operation op = MakeOp("Loyer", -700.0, kOpPointe, Day(1, 2, 2024));
        uint32_t position = 0;
        compte->AddOperation(op, position, false);
    }
    const auto bytes = [this] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(fDir))
            files[entry.path().filename().string()] = CPReadTextFile(entry.path());
        return files;
    };
    const auto before = bytes();
    const std::time_t written = std::time(nullptr);
    while (std::time(nullptr) == written)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    OpenWithTotals(false).reset();
    EXPECT_EQ(bytes(), before);
}

// The example's "Compte courant.cpt" as an earlier version wrote and closed it
// (data/): its totals cache, then the 40-byte footer that version's closing
// wrote after it. It opens from its cache, and its next closing leaves the
// slots as they were, then the cache, and nothing after the cache's last tag.
TEST_F(QLM3CompteTotauxTest, AFileClosedWithTheOlderFooterOpensFromItsCacheAndClosesWithoutIt)
{
    OpenWithTotals(true).reset(); // its resources
    QLMBytes older = QLMReadFile(std::filesystem::path(QLM_TEST_SOURCE_DIR) / "data/Compte courant with footer.cpt");
    const size_t slots = 512 + 5 * 256;
    ASSERT_EQ(older.size(), slots + 1177 + 40);
    ASSERT_EQ(older[slots + 4], 4);
    ASSERT_EQ(QLMBigLong(older, older.size() - 4), CPFourCC("QLMF"));
    // Recomputed a moment ago, so that the cache is what the opening takes.
    QLMPutBigLong(older, 366, CPGetCurrentDate());
    QLMWriteFile(Path(), older);
    {
        auto compte = OpenWithTotals(false);
        EXPECT_EQ(compte->GetInfos().Get(CompteInfos::nbOfOperations), 5);
        // Read, not recomputed: a recompute would have cut the cache off the file.
        EXPECT_EQ(std::filesystem::file_size(Path()), older.size());
        EXPECT_GT(Real(*compte).GetTresorCumul(QLMTresorCumulKind::kBank).GetCount(), 0u);
    }
    const QLMBytes closed = QLMReadFile(Path());
    EXPECT_TRUE(std::equal(older.begin(), older.begin() + long(slots), closed.begin()));
    ASSERT_GT(closed.size(), slots + 18);
    EXPECT_EQ(closed[slots + 4], 4);
    uint32_t last = 0; // the cache is in the host's order
    std::memcpy(&last, closed.data() + closed.size() - 4, 4);
    EXPECT_EQ(last, 0xA3AB671Fu) << "the cache's last tag ends the file";
    // The reader written from the layout takes it (the fixture's check as it ends).
}

TEST_F(QLM3CompteTotauxTest, EverySetOfTheAccountIsReachedByItsGetter)
{
    auto compte = Open(true);
    const std::pair<CPResourceSet*, ResType> sets[] = {
        {compte->GetSelectionsSet(), CPFourCC("SEL ")}, {compte->GetDicoSet(), CPFourCC("TIER")},     {compte->GetAffectationsSet(), CPFourCC("AFFE")},
        {compte->GetTargetsSet(), CPFourCC("DEST")},    {compte->GetTiersSet(), CPFourCC("CLFO")},    {compte->GetAffairesSet(), CPFourCC("AFFA")},
        {compte->GetSsOpPredsSet(), CPFourCC("SPDF")},  {compte->GetOpPredsSet(), CPFourCC("PDEF")},  {compte->GetAutosSsOpsSet(), CPFourCC("AUSO")},
        {compte->GetPredSsOpsSet(), CPFourCC("PDSO")},  {compte->GetTitresSet(), CPFourCC("TITR")},   {compte->GetLibellesSet(), CPFourCC("LIBM")},
        {compte->GetSimulationsSet(), CPFourCC("SIMU")}, {compte->GetFiltersSetsSet(), CPFourCC("FLTS")}, {compte->GetFiltersSet(), CPFourCC("FLTR")},
        {compte->GetNotesTextSet(), CPFourCC("NotT")},  {compte->GetNotesStyleSet(), CPFourCC("NotS")}, {compte->GetNotesInfoSet(), CPFourCC("NotI")},
        {compte->GetGenerateAutosSet(), CPFourCC("GNRT")}, {compte->GetEventsSet(), CPFourCC("VRMT")},
    };
    for (const auto& [set, type] : sets) {
        ASSERT_NE(set, nullptr) << type;
        EXPECT_EQ(set->GetType(), type) << type;
    }
}

} // namespace
