// The lists of an account's categories and allocations: the columns shown
// and their widths, the category type as a word, and the detail of a line.
#include "analyses/QLMCompteDetailFilter.h"
#include "analyses/QLMCompteResourceListe.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"

namespace QLMCompteResourceListeTest {

namespace {

class CompteResourceListeTest : public QLMTwoAccountsInOneGroup {
protected:
    // Only the type differs from an initialised record. Names need not be unique: the first test
    // adds five categories called "c".
    ResID AddCategorie(const char* name, uint8_t type)
    {
        Categorie categorie;
        InitCategorie(categorie);
        categorie.Set(Categorie::type, type);
        return AddRecord(courant.Categories(), name, categorie);
    }
    // Takes the provider base, so the same call reads the list under test and the plain provider
    // it is compared with.
    static std::string CellText(CPDataViewerResourceProvider& list, int32_t index, CPListHeaderColumnID column)
    {
        Str255 text;
        list.GetCellText(index, column, text);
        return Text(text);
    }
};

TEST_F(CompteResourceListeTest, CategoryTypeAsAWord)
{
    for (uint8_t type : {1, 2, 3, 0, 7})
        AddCategorie("c", type);
    QLMCompteCategoriesListe list(courant, nullptr);
    // Text is in Mac Roman, where \216 is the e with an acute accent. An octal escape ends after
    // three digits, so the letters that follow are not drawn into it.
    EXPECT_EQ(CellText(list, 1, 2), "D\216pense");
    EXPECT_EQ(CellText(list, 2, 2), "Recette");
    EXPECT_EQ(CellText(list, 3, 2), "Epargne");
    // Any other type shows as stored.
    QLMCategorieDataStructure plain(courant.GetCategoriesSet(), nullptr);
    // A plain provider over the same set gives the expected text for types without a word. It is
    // given the address of the structure, which is declared first and so outlives it.
    CPDataViewerResourceProvider provider(*courant.GetCategoriesSet(), &plain);
    EXPECT_EQ(CellText(list, 4, 2), CellText(provider, 4, 2));
    EXPECT_EQ(CellText(list, 5, 2), CellText(provider, 5, 2));
    // A type above 3 must not fall back on the last word.
    EXPECT_NE(CellText(list, 5, 2), "Epargne");
    EXPECT_EQ(CellText(list, 1, 1), "c");
}

TEST_F(CompteResourceListeTest, ShownColumnsAndWidths)
{
    QLMCompteCategoriesListe categories(courant, nullptr);
    QLMCompteAffectationsListe affectations(courant);
    struct Case {
        CPDataViewerResourceProvider& list;
        CPListHeaderColumnID column;
        bool shown;
        uint16_t width; // 0: the structure's
    };
    // Columns 3 and 6 are described but hidden. Column 8 is shown without a width of its own, so
    // its 0 sends the check to the structure's width.
    const Case cases[] = {
        {categories, 1, true, 250}, {categories, 2, true, 100}, {categories, 3, false, 0},
        {categories, 4, true, 120}, {categories, 5, true, 80},  {categories, 6, false, 0},
        {categories, 8, true, 0},   {affectations, 1, true, 250}, {affectations, 2, true, 120},
        {affectations, 3, true, 80},
    };
    QLMCategorieDataStructure plain(courant.GetCategoriesSet(), nullptr);
    CPDataViewerResourceProvider provider(*courant.GetCategoriesSet(), &plain);
    for (const Case& c : cases) {
        CPDataColumnInfo info;
        // A hidden column still has to answer; only its visibility differs.
        ASSERT_TRUE(c.list.GetColumnInfo(c.column, info)) << c.column;
        EXPECT_EQ(info.visibleByDefault, c.shown) << c.column;
        CPDataColumnInfo standard;
        provider.GetColumnInfo(c.column, standard);
        // For column 1 the width must be 250, while for column 8 it must equal the plain
        // provider's. The allocation rows all state a width, so the category provider never stands
        // in for an allocation column.
        EXPECT_EQ(info.width, c.width ? c.width : standard.width) << c.column;
    }
}

TEST_F(CompteResourceListeTest, LineDetailShowsTheBalance)
{
    Affectation affectation;
    InitAffectation(affectation);
    auto& set = static_cast<CPResourceSet_T<Affectation>&>(*courant.GetAffectationsSet());
    // The two allocations differ only by name; the operation added below is what tells them apart.
    const ResID unused = AddRecord(set, "Unused", affectation);
    const ResID used = AddRecord(set, "Used", affectation);
    const ResID food = AddCategorie("Food", 1);
    Operation op = MakeOp("op", -120, kOpPointe, Day(3, 3, 2025));
    op.Set(Operation::affectation, used);
    op.Set(Operation::categorie, food);
    // The VAT is set so that a wrong amount would show: net of it the operation would be -100, and
    // a split would give two rows.
    op.Set(Operation::montantTva, -20.0);
    uint32_t position = 0;
    courant.AddOperation(op, position, false);

    QLMCompteAffectationsListe affectations(courant);
    // A line past the end gives null, not an empty filter.
    EXPECT_EQ(affectations.MakeLineDetail(3), nullptr);
    QLMDetailRecorder empty;
    // MakeLineDetail returns a raw pointer that the caller owns, hence the unique_ptr. The line is
    // looked up from the id, so the order of the list does not matter.
    empty.Open(std::unique_ptr<QLMDetailFilter>(affectations.MakeLineDetail(set.GetIndexOfId(unused))));
    EXPECT_TRUE(empty.Filter().ShowsSolde());
    // An allocation without operations still gets a filter, one that yields no rows.
    EXPECT_TRUE(empty.rows.empty());
    QLMDetailRecorder withVat;
    withVat.Open(std::unique_ptr<QLMDetailFilter>(affectations.MakeLineDetail(set.GetIndexOfId(used))));
    EXPECT_EQ(withVat.Amounts(kDetailOperation), std::vector<double>{-120}); // TTC, one row

    QLMCompteCategoriesListe categories(courant, nullptr);
    QLMDetailRecorder category;
    category.Open(std::unique_ptr<QLMDetailFilter>(categories.MakeLineDetail(1)));
    EXPECT_EQ(category.Filter().GetKind(), 16);
    EXPECT_EQ(category.Filter().GetSortColumn(), 2);
    EXPECT_TRUE(category.Filter().ShowsSolde());
    EXPECT_EQ(category.Amounts(kDetailOperation), std::vector<double>{-120});
}

} // namespace

} // namespace QLMCompteResourceListeTest
