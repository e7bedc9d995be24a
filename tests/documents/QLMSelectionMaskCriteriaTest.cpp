// The mask sets of an account file on the real selection masks: a filter is
// stored as its criteria, named by its categories, and the totals' matcher
// reads it back from the file.
#include "account/selection/QLMSelectionMaskEngine.h"
#include "documents/QLMSelectionMaskCriteria.h"
#include "records/Categorie.h"
#include "tests/documents/QLM3CompteFixture.h"

namespace QLMSelectionMaskCriteriaTest {

namespace {

class MaskCriteriaTest : public QLM3CompteTest {
protected:
    MaskCriteriaTest() : fPrevious(QLMSetSelectionCriteria(&criteria)) {}
    ~MaskCriteriaTest() override { QLMSetSelectionCriteria(fPrevious); }

    ResID AddCategorie(QLM3Compte& compte, const char* name)
    {
        Categorie c;
        InitCategorie(c);
        Str255 text;
        CPSetPString(text, name);
        const ResID id = compte.GetCategoriesSet()->NewUniqueId();
        compte.GetCategoriesSet()->AddResource(id, text, &c, int32_t(sizeof(c)));
        return id;
    }

    QLMSelectionMaskCriteria criteria;
    QLMSelectionCriteria* fPrevious;
};

TEST_F(MaskCriteriaTest, AFilterIsStoredAsNamedCriteriaAndMatchesAfterReopening)
{
    ResID loyer = 0;
    {
        std::unique_ptr<QLM3Compte> compte = Open(true);
        AddCategorie(*compte, "EDF");
        loyer = AddCategorie(*compte, "Loyer");
        QLMSelectionMaskHolder mask;
        const ResID ids[] = {loyer};
        mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(ids, sizeof ids));
        mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("mars"));
        Str255 name;
        CPSetPString(name, "Loyers");
        compte->GetFiltersSet()->AddResource(1, name, &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
    }
    std::unique_ptr<QLM3Compte> compte = Open(false);
    QLMSelectionMaskHolder back;
    ASSERT_TRUE(compte->GetFiltersSet()->TryReadResource(1, &back.Get(), int32_t(sizeof(QLMSelectionMask))));
    EXPECT_EQ(back.Get().TextView(QLMSelectionMask::libelle), "mars");
    Handle ids = back.Get().Get(QLMSelectionMask::categories);
    ASSERT_EQ(CPGetHandleSize(ids), 2u);
    EXPECT_EQ(*reinterpret_cast<ResID*>(*ids), loyer);

    QLMSelectionMaskMatcher matcher;
    Handle selection = nullptr;
    ASSERT_TRUE(matcher.BuildSelection(*compte->GetFiltersSet(), 1, QLMSelectionMaskEngine::CompteSets(*compte),
                                       selection));
    CPStackHandle holder(selection);
    // Made from a default mask, the filter searches the sub-operations too.
    EXPECT_TRUE(matcher.HasSousOperationCriteria(selection));
    Operation op;
    InitOperation(op);
    op.SetText(Operation::libelle, std::string_view("Loyer de Mars"));
    op.Set(Operation::categorie, loyer);
    EXPECT_TRUE(matcher.MatchOperation(*compte, op, selection));
    op.Set(Operation::categorie, int16_t(0));
    EXPECT_FALSE(matcher.MatchOperation(*compte, op, selection));
    EXPECT_FALSE(matcher.BuildSelection(*compte->GetFiltersSet(), 2, {}, selection));
}

// Criteria longer than a mask's record (here sixty categories by name) are
// read whole: cut at the record's size they would match nothing.
TEST_F(MaskCriteriaTest, AFilterLongerThanAMaskRecordMatchesWhole)
{
    std::unique_ptr<QLM3Compte> compte = Open(true);
    std::vector<ResID> ids;
    for (int i = 1; i <= 60; ++i)
        ids.push_back(AddCategorie(*compte, ("Catégorie numéro " + std::to_string(i)).c_str()));
    QLMSelectionMaskHolder mask;
    mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(ids.data(), uint32_t(ids.size() * sizeof(ResID))));
    Str255 name;
    CPSetPString(name, "Tout");
    compte->GetFiltersSet()->AddResource(1, name, &mask.Get(), int32_t(sizeof(QLMSelectionMask)));

    QLMSelectionMaskMatcher matcher;
    Handle selection = nullptr;
    ASSERT_TRUE(matcher.BuildSelection(*compte->GetFiltersSet(), 1, QLMSelectionMaskEngine::CompteSets(*compte),
                                       selection));
    CPStackHandle holder(selection);
    EXPECT_GT(CPGetHandleSize(selection), sizeof(QLMSelectionMask));
    Operation op;
    InitOperation(op);
    op.Set(Operation::categorie, ids.back());
    EXPECT_TRUE(matcher.MatchOperation(*compte, op, selection));
    // The mask read back through the set holds the sixty too.
    QLMSelectionMaskHolder back;
    ASSERT_TRUE(compte->GetFiltersSet()->TryReadResource(1, &back.Get(), int32_t(sizeof(QLMSelectionMask))));
    EXPECT_EQ(CPGetHandleSize(back.Get().Get(QLMSelectionMask::categories)), ids.size() * sizeof(ResID));
}

} // namespace

} // namespace QLMSelectionMaskCriteriaTest
