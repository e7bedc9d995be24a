// The totals by filter on the real selection masks, installed as the
// program's entry installs them: filters stored as their criteria.
#include "account/QLMCompteTotaux.h"
#include "account/selection/QLMSelectionMaskEngine.h"
#include "records/Categorie.h"
#include "tests/account/QLMTwoAccountsFixture.h"

namespace file_qlm_selection_mask_totals_test {

namespace {

// Adds to the test account a set of filters kept in the account's own storage and the real totals,
// which QLMMakeRealTotaux creates. The set is a member, so it is built after the base class whose
// storage it points to.
class MaskTotalsCompte : public QLMTestCompte {
public:
    MaskTotalsCompte(QLMCompteContainer* container, QLMTestGroup* group)
        : QLMTestCompte(container, group, "Filtres", &QLMMakeRealTotaux)
    {
    }
    CPResourceSet* GetFiltersSet() override { return &fFilters; }
    // The cast to a reference throws std::bad_cast if the totals are of another class, so a wrong
    // setup cannot pass unnoticed.
    QLMCompteTotaux& Totaux() { return dynamic_cast<QLMCompteTotaux&>(*GetTotaux()); }

private:
    CPResourceSet fFilters{&Storage(), CPFourCC("FLTR"), -1};
};

class MaskTotalsTest : public ::testing::Test {
protected:
    // The matcher is installed while fPrevious is being initialised, before the account exists.
    // The account then needs container and group, and the group must list it before the document
    // is opened.
    MaskTotalsTest() : fPrevious(QLMSetSelectionMatcher(&matcher)), compte(&container, &group)
    {
        Categorie c;
        InitCategorie(c);
        for (const char* name : {"Loyer", "EDF", "Courses"}) {
            Str255 text;
            CPSetPString(text, name);
            const ResID id = compte.GetCategoriesSet()->NewUniqueId();
            compte.GetCategoriesSet()->AddResource(id, text, &c, int32_t(sizeof(c)));
            // The order of the names fixes the indexes used below: 0 is Loyer, 1 is EDF, 2 is
            // Courses.
            ids.push_back(id);
        }
        group.open = {&compte};
        compte.OpenDocument();
    }
    // This body runs before the members are destroyed, so the program-wide pointer is put back
    // before matcher goes away.
    ~MaskTotalsTest() override { QLMSetSelectionMatcher(fPrevious); }

    // Stores a filter on a single category the way the program keeps it, as criteria in the format
    // of the account's storage. The category must still exist at this point, since its name is
    // looked up during the build.
    ResID AddFiltre(ResID categorie, bool sousOps)
    {
        QLMSelectionMaskHolder mask;
        mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(&categorie, 2));
        mask.Get().Set(QLMSelectionMask::sousOps, sousOps ? 1 : 0);
        Handle h = nullptr;
        const CPDataFormat format = compte.GetStorage()->GetDataFormat();
        EXPECT_TRUE(QLMSelectionMaskEngine::BuildRudavaRelection(mask.Get(), h, format, compte));
        CPStackHandle holder(h);
        const ResID id = compte.GetFiltersSet()->NewUniqueId();
        Str255 name;
        CPSetPString(name, "Filtre");
        // The handle stays locked because its contents are passed on as a plain pointer, which
        // would go stale if the block moved.
        CPHandleLock lock(h);
        compte.GetFiltersSet()->StoreNewResource(id, format, name, *h, int32_t(CPGetHandleSize(h)), nullptr);
        return id;
    }
    double Month(ResID filtre, uint16_t month)
    {
        ExtMontantSet out;
        compte.Totaux().GetFilterTotal(filtre, month, 2024, out);
        return out.Total();
    }

    // Members are initialised in this order, whatever the constructor's list says: matcher must
    // precede fPrevious, whose initialisation installs it, and container and group must precede
    // compte.
    QLMSelectionMaskMatcher matcher;
    QLMSelectionMatcher* fPrevious;
    QLMTestGroup group;
    QLMTestContainer container;
    MaskTotalsCompte compte;
    std::vector<ResID> ids;
};

TEST_F(MaskTotalsTest, FiltersCountOperationsAndSubOperationsByTheirCategoryNames)
{
    const ResID edf = AddFiltre(ids[1], false);
    const ResID loyer = AddFiltre(ids[0], true);
    const ResID gone = AddFiltre(ids[2], true);
    // The filter was built while Courses existed, so its criterion remains after the category is
    // deleted.
    compte.GetCategoriesSet()->DeleteResource(ids[2]);
    // The totals are brought up to date before any operation is added. The first checks thus cover
    // the changes made by each addition, and the rebuild near the end must give the same figures
    // from scratch.
    compte.Totaux().Rebuild();

    // -100 in March, category EDF, with -40 of Loyer in April and -60 of EDF in March.
    Operation op;
    InitOperation(op);
    op.Set(Operation::montant, -100.0);
    op.Set(Operation::status, uint8_t(2));
    op.Set(Operation::date, CPMakeDate(10, 3, 2024));
    op.Set(Operation::mois, int16_t(3));
    op.Set(Operation::categorie, ids[1]);
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
    for (auto [montant, categorie, mois] : {std::tuple{-40.0, ids[0], int16_t(4)}, {-60.0, ids[1], int16_t(3)}}) {
        Operation parent;
        // The parent is read again on each turn, as adding the first sub-operation may have
        // changed its stored record.
        compte.ReadOperation(position, parent);
        SousOperation s;
        InitSousOperationFromOperation(s, parent);
        s.Set(SousOperation::montant, montant);
        s.Set(SousOperation::categorie, categorie);
        s.Set(SousOperation::mois, mois);
        uint32_t sPosition = 0;
        compte.AddSousOperation(position, s, sPosition);
    }
    // This filter does not search sub-operations, so the operation counts whole by its own
    // category: -100, not the -60 of its EDF part.
    EXPECT_DOUBLE_EQ(Month(edf, 3), -100.0);
    // Here the sub-operation alone matches, and it counts with its own amount in its own month:
    // -40 in April and nothing in March, the month of the operation.
    EXPECT_DOUBLE_EQ(Month(loyer, 4), -40.0);
    EXPECT_DOUBLE_EQ(Month(loyer, 3), 0.0);
    // A filter on a category that is gone matches nothing.
    EXPECT_DOUBLE_EQ(Month(gone, 3), 0.0);
    EXPECT_DOUBLE_EQ(Month(gone, 4), 0.0);
    compte.Totaux().Rebuild();
    EXPECT_DOUBLE_EQ(Month(edf, 3), -100.0);
    EXPECT_DOUBLE_EQ(Month(loyer, 4), -40.0);
}

} // namespace

}  // namespace file_qlm_selection_mask_totals_test
