// The group's cross balance over two accounts, one in euros and one in
// dollars (110 USD = 100 EUR): its "Non défini" row and column, the earlier
// year of mode 4, the detail behind a cell, its title, the range the next
// cross table opens on, and its filter matching an account's names
// regardless of case and accents.
#include "analyses/QLMUserBilanCroise.h"
#include "core/CPDate.h"
#include "group/QLMUserModelObject.h"
#include "records/CategorieRecords.h"
#include "tests/analyses/QLMDetailRecorder.h"
#include "tests/group/QLMTestUserFile.h"

namespace file_qlm_user_bilan_croise_test {

namespace {

class TestBilanCroise : public QLMUserBilanCroise {
public:
    using QLMUserBilanCroise::QLMUserBilanCroise;
    CPMenuButton* GetCurrencyMenu() override { return nullptr; }
};

class UserBilanCroiseTest : public QLMTwoAccountsInRealGroup {
protected:
    UserBilanCroiseTest()
    {
        AddDevise(group, "USD", 1.0, 1.1);
        carte.SetDevise(DeviseCode::FromText("USD"));
        for (QLMTestCompte* compte : {&courant, &carte}) {
            int16_t position = 0;
            EXPECT_TRUE(group.FindCompteIndex(*compte, position));
            group.SetCompteOfKind(position, 5, true);
        }
        OpenBoth();
        loyer = AddCategorie(*group.GetCategoriesSet(), "Loyer", 20);
        chantierA = AddGroupRecord(*group.GetAffectationsSet(), "Chantier A", Affectation{}, 7);
        courantLoyer = AddCategorie(*courant.GetCategoriesSet(), "Loyer", 31);
        courantA = AddGroupRecord(*courant.GetAffectationsSet(), "Chantier A", Affectation{}, 3);
        const ResID carteLoyer = AddCategorie(*carte.GetCategoriesSet(), "Loyer", 41);
        const ResID carteInconnue = AddCategorie(*carte.GetCategoriesSet(), "Inconnue", 42);
        Add(courant, -800, kOpEngage, courantLoyer, courantA, CPMakeDate(10, 3, 2024));
        Add(courant, -50, kOpEngage, 0, courantA, CPMakeDate(11, 3, 2024));
        Add(courant, -20, kOpEngage, 0, 0, CPMakeDate(12, 3, 2024));
        Add(carte, -110, kOpPrevu, carteLoyer, 0, CPMakeDate(10, 3, 2024));
        Add(carte, -55, kOpPrevu, carteInconnue, 0, CPMakeDate(10, 4, 2024)); // a name the group lacks
        Add(courant, -300, kOpPointe, courantLoyer, courantA, CPMakeDate(10, 3, 2023));
    }
    static ResID AddCategorie(CPResourceSet& set, const char* name, ResID id)
    {
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::type, uint8_t(1));
        return AddGroupRecord(set, name, c, id);
    }
    static uint32_t Add(QLMTestCompte& compte, double montant, uint8_t status, ResID categorie, ResID affectation,
                        CPDate date, double tva = 0)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::montantTva, tva);
        op.Set(Operation::categorie, categorie);
        op.Set(Operation::affectation, affectation);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, CPGetMonth(date));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    static int Count(QLMUserBilanCroise& module, int16_t line, int16_t column, int16_t k)
    {
        std::unique_ptr<QLMDetailFilter> filter(module.GetTable().CreateCellDetailFilter(line, column, k));
        if (!filter)
            return -1;
        QLMDetailRecorder detail;
        detail.Open(std::move(filter));
        return int(detail.Amounts(kDetailOperation).size());
    }
    std::string GroupName()
    {
        Str255 name;
        return std::string(CPPStringView(group.GetModelObject().GetName(name)));
    }

    ResID loyer = 0, chantierA = 0, courantLoyer = 0, courantA = 0;
};

TEST_P(UserBilanCroiseTest, CellsNoneItemsAndTheEarlierYear)
{
    TestBilanCroise module(group, false);
    module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    module.PeriodChanged();
    // Rows: Loyer, "Non défini", Total; columns: Chantier A, "Non défini", Total.
    ASSERT_EQ(module.GetAnalyseRows().CountItems(), 2);
    ASSERT_EQ(module.GetAnalyseColumns().CountItems(), 2);
    QLMUserBilanCroiseTable& table = module.GetTable();
    EXPECT_DOUBLE_EQ(table.ComputeValue(1, 1, 1), -800);
    EXPECT_DOUBLE_EQ(table.ComputeValue(1, 2, 1), -100);
    EXPECT_DOUBLE_EQ(table.ComputeValue(2, 1, 1), -50);  // an allocation without category
    EXPECT_DOUBLE_EQ(table.ComputeValue(2, 2, 1), -70);  // neither, and a category the group lacks
    EXPECT_DOUBLE_EQ(table.ComputeValue(1, 3, 1), -900); // the row's Total
    EXPECT_DOUBLE_EQ(table.ComputeValue(3, 1, 1), -850); // the Total row

    // Mode 4: value 2 is the same category and allocation over 2023.
    module.SetDisplayMode(4);
    EXPECT_DOUBLE_EQ(table.ComputeValue(1, 1, 2), -300);
    EXPECT_EQ(Count(module, 1, 1, 2), 1);
    EXPECT_EQ(Count(module, 1, 1, 1), 1);
    module.SetDisplayMode(1);
    // A category's "Non défini" column lists all its operations; the none
    // row and column open what Total does.
    EXPECT_EQ(Count(module, 1, 2, 0), 2);
    EXPECT_EQ(Count(module, 1, 3, 0), 2);
    EXPECT_EQ(Count(module, 2, 1, 0), 2);
    EXPECT_EQ(Count(module, 2, 2, 0), 5);
    EXPECT_EQ(Count(module, 4, 1, 0), -1);

    Str255 title;
    module.GetTitle(title);
    EXPECT_EQ(std::string(CPPStringView(title)), GroupName() + " (Suivi crois\216) - Janvier/D\216cembre 2024");
}

TEST_P(UserBilanCroiseTest, TheVatChoiceReachesTheEarlierYearsToo)
{
    // An earlier operation with 20 of VAT.
    Add(courant, -120, kOpPointe, courantLoyer, courantA, CPMakeDate(10, 5, 2023), -20);
    TestBilanCroise module(group, false);
    module.SetPeriod(CPMonthPeriod(1, 2024, 12, 2024));
    module.PeriodChanged();
    module.SetDisplayMode(4);
    EXPECT_DOUBLE_EQ(module.GetTable().ComputeValue(1, 1, 2), -300 - 100);
    module.DoCommand(kAnalyseTTCCommand);
    EXPECT_DOUBLE_EQ(module.GetTable().ComputeValue(1, 1, 2), -300 - 120);
}

TEST_P(UserBilanCroiseTest, TheLastClosedSetsTheNextOnesRange)
{
    {
        TestBilanCroise module(group, true);
        module.SetPeriod(CPMonthPeriod(2, 2024, 4, 2024));
        module.PeriodChanged();
    }
    TestBilanCroise next(group, true);
    EXPECT_EQ(next.GetMonthCount(), 3);
    EXPECT_DOUBLE_EQ(next.GetTable().ComputeValue(1, 1, 1), -800);
    Str255 title;
    next.GetTitle(title);
    EXPECT_EQ(std::string(CPPStringView(title)), GroupName() + " (Suivi crois\216) - F\216vrier/Avril 2024");
}

TEST_P(UserBilanCroiseTest, TheFilterMatchesNamesAndSubOperationsOnTheirOwn)
{
    // An account whose names differ from the group's by case and accents.
    const ResID autreLoyer = AddCategorie(*carte.GetCategoriesSet(), "LOYER", 43);
    const ResID autreA = AddGroupRecord(*carte.GetAffectationsSet(), "chantier \xC3\xA0", Affectation{}, 10);
    QLMUserBilanCroiseFilterAddOn addOn(group, loyer, chantierA);
    Operation op = MakeOp("x", -100, kOpEngage);
    op.Set(Operation::categorie, autreLoyer);
    op.Set(Operation::affectation, autreA);
    EXPECT_TRUE(addOn.AcceptsOperation(carte, 1, op));
    EXPECT_TRUE(addOn.AcceptsOperationTva(carte, 1, op));
    // Without category it never passes a category's add-on.
    op.Set(Operation::categorie, 0);
    EXPECT_FALSE(addOn.AcceptsOperation(carte, 1, op));

    // A sub-operation is judged on its own allocation, its line and its VAT line alike.
    op.Set(Operation::affectation, 0);
    SousOperation sousOp;
    InitSousOperationFromOperation(sousOp, op);
    sousOp.Set(SousOperation::categorie, autreLoyer);
    sousOp.Set(SousOperation::affectation, autreA);
    EXPECT_TRUE(addOn.AcceptsSousOperation(carte, 1, op, 2, sousOp));
    EXPECT_TRUE(addOn.AcceptsSousOperationTva(carte, 1, op, 2, sousOp));
    sousOp.Set(SousOperation::affectation, 0);
    EXPECT_FALSE(addOn.AcceptsSousOperation(carte, 1, op, 2, sousOp));
    QLMUserBilanCroiseFilterAddOn none(group, loyer, 0);
    EXPECT_TRUE(none.AcceptsSousOperationTva(carte, 1, op, 2, sousOp));

    // Renamed in the group, the add-on matches its record by the new name.
    const ResID autreZ = AddGroupRecord(*carte.GetAffectationsSet(), "CHANTIER Z", Affectation{}, 11);
    Str255 name;
    group.GetAffectationsSet()->SetResourceName(chantierA, CPUTF8StringToPString("Chantier Z", name));
    sousOp.Set(SousOperation::affectation, autreZ);
    EXPECT_TRUE(addOn.AcceptsSousOperation(carte, 1, op, 2, sousOp));
    Str255 description{};
    addOn.AppendDescription(description);
    EXPECT_EQ(std::string(CPPStringView(description)), "Loyer, Chantier Z");
}

} // namespace

QLM_GROUP_KINDS(UserBilanCroiseTest);

} // namespace file_qlm_user_bilan_croise_test
