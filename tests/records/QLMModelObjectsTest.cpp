// The amount, period and reference-record objects of the object model.
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/QLMModelValue.h"
#include "records/QLMRecordModelObjects.h"
#include "records/UserCompteRecords.h"
#include "storage/CPHierarchicResourceIndex.h"
#include "storage/CPResourceSet_T.h"
#include "tests/storage/MemoryResourceStorage.h"
#include "tests/storage/ResourceSetTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// Reads properties of model objects and compares them with amounts the tests put in beforehand. A
// value comes back in a CPModelValue and is unpacked by the helpers here, while a child object
// comes back in a unique_ptr and is questioned the same way. The record objects hold pointers to
// resource sets and to one totals object, so a test fills the totals maps under a record's ID and
// then walks from record to year to month. The helpers use non-fatal expectations: a failed read
// is reported and the caller's comparison still runs.
double Number(CPModelObject& o, OSType code)
{
    CPModelValue v;
    // No test here expects -1, so a read that leaves the variable unfilled also fails the caller's
    // comparison.
    double d = -1;
    EXPECT_TRUE(o.GetPropertyValue(code, v));
    EXPECT_TRUE(QLMModelGetDouble(v, d));
    return d;
}

int16_t Short(CPModelObject& o, OSType code)
{
    CPModelValue v;
    int16_t s = -1;
    EXPECT_TRUE(o.GetPropertyValue(code, v));
    EXPECT_TRUE(QLMModelGetShort(v, s));
    return s;
}

std::string Name(CPModelObject& o)
{
    // GetName may return a pointer into this local buffer, so the text is copied into a
    // std::string before the buffer goes away.
    Str255 name;
    return std::string(CPPStringView(o.GetName(name)));
}

TEST(AmountModelObjects, ReadOnlySumsAndParts)
{
    MontantSet pep;
    // Three different values, so a property wired to the wrong part shows at once; their sum is 6.
    pep.Set(1, 2, 3);
    QLMMontantPrevEngPointe amounts(nullptr, pep);
    EXPECT_EQ(Number(amounts, kQLMPropSommePEP), 6.0);
    EXPECT_EQ(Number(amounts, kQLMPropPrevu), 1.0);
    EXPECT_EQ(Number(amounts, kQLMPropEngage), 2.0);
    EXPECT_EQ(Number(amounts, kQLMPropPointe), 3.0);
    CPModelValue v;
    // The object answers for its amounts alone; it has no name, ID or index to give.
    for (OSType code : {kCPPropName, kCPPropUniqueID, kCPPropIndex, CPFourCC("drTo")})
        EXPECT_FALSE(amounts.GetPropertyValue(code, v));
    EXPECT_FALSE(amounts.SetPropertyValue(kQLMPropPrevu, QLMModelDouble(9)));

    // The first value is the receipt and the second the expense, so the balance is 10 - 4 = 6.
    QLMMontantDepRec dr(nullptr, ExtMontant{10, 4});
    EXPECT_EQ(Number(dr, kQLMPropSoldeDR), 6.0);
    EXPECT_EQ(Number(dr, kQLMPropRecette), 10.0);
    EXPECT_EQ(Number(dr, kQLMPropDepense), 4.0);

    ExtMontantSet both;
    // Expenses add up to 6 and receipts to 60. The total expected below is 66, both sides added; a
    // balance would give 54.
    both.depense.Set(1, 2, 3);
    both.recette.Set(10, 20, 30);
    QLMMontantDepRecPrevEngPointe drp(nullptr, both);
    EXPECT_EQ(Number(drp, kQLMPropTotalDRP), 66.0);
    std::unique_ptr<CPModelObject> depense;
    ASSERT_TRUE(drp.GetPropertyObject(kQLMPropDepenseSet, depense));
    EXPECT_EQ(Number(*depense, kQLMPropSommePEP), 6.0);
    std::unique_ptr<CPModelObject> recette;
    ASSERT_TRUE(drp.GetPropertyObject(kQLMPropRecetteSet, recette));
    EXPECT_EQ(Number(*recette, kQLMPropPointe), 30.0);
    // A total is a plain value, so asking for it as an object fails, although the same code reads
    // well as a number.
    EXPECT_FALSE(drp.GetPropertyObject(kQLMPropTotalDRP, recette));
}

// Totals by (record, month, year) and budgets, as a totals engine keeps them.
class TestPeriodTotals : public QLMPeriodTotals {
public:
    using Key = std::tuple<ResID, int16_t, int16_t>;
    void GetCategorieMonthTotals(ResID id, int16_t month, int16_t year, ExtMontantSet& out) override
    {
        Find(categories, {id, month, year}, out);
    }
    void GetPosteMonthTotals(ResID id, int16_t month, int16_t year, ExtMontantSet& out) override
    {
        Find(postes, {id, month, year}, out);
    }
    void GetFiltreMonthTotals(ResID id, int16_t month, int16_t year, ExtMontantSet& out) override
    {
        Find(filtres, {id, month, year}, out);
    }
    // Indexing the map inserts a missing key with 0, so a month without a budget reads as 0 and
    // leaves an entry behind.
    double GetBudget(ResID id, int16_t month, int16_t year) override { return budgets[{id, month, year}]; }
    void SetBudget(ResID id, int16_t month, int16_t year, double amount) override { budgets[{id, month, year}] = amount; }

    // The month comes before the year in the key: March 2012 is {id, 3, 2012}. Both are int16_t,
    // so swapping them compiles and just finds nothing.
    std::map<Key, ExtMontantSet> categories, postes, filtres;
    std::map<Key, double> budgets;

private:
    // An unknown key gives an empty set, which the month 13 check below reads as a total of 0. The
    // output is overwritten in both cases, so amounts from an earlier call can't remain in it.
    static void Find(const std::map<Key, ExtMontantSet>& m, const Key& k, ExtMontantSet& out)
    {
        auto f = m.find(k);
        out = f == m.end() ? ExtMontantSet{} : f->second;
    }
};

// The storage is declared before the sets that keep its address: members are built in this order
// and destroyed in reverse, so it outlives them. GoogleTest builds a new fixture for each test, so
// records and totals start empty.
struct RecordsFixture : ::testing::Test {
    MemoryResourceStorage storage;
    CPResourceSet_T<Categorie> categories{&storage, CPFourCC("CATE")};
    CPResourceSet_T<Poste> postes{&storage, CPFourCC("POST")};
    TestPeriodTotals totals;

    // Returns the ID the record was stored under, because the totals maps are keyed by it.
    template <class T>
    static ResID Add(CPResourceSet_T<T>& set, const char* name, const T& record)
    {
        const ResID id = set.NewUniqueId();
        PName n(name);
        set.AddRecord(id, n, record);
        return id;
    }
    ResID AddCategorie(const char* name)
    {
        Categorie c;
        InitCategorie(c);
        return Add(categories, name, c);
    }
};

TEST_F(RecordsFixture, CategoryYearsAndMonths)
{
    const ResID loyer = AddCategorie("Loyer");
    ExtMontantSet march;
    // 500 is a committed expense and 20 a cleared receipt: different sides and different states,
    // so the month's total of 520 needs both to be found.
    march.depense.Set(0, 500, 0);
    march.recette.Set(0, 0, 20);
    totals.categories[{loyer, 3, 2012}] = march;

    QLMCategorieModelObject cat(nullptr, &categories, QLMRecordKey::ById(loyer), &totals);
    int32_t count = 0;
    ASSERT_TRUE(cat.CountElements(kQLMClassBilanYear, count));
    // The count doesn't say how many years hold data: totals exist for 2012 alone, yet the answer
    // is the largest unsigned 16-bit number.
    EXPECT_EQ(count, 65535);
    std::unique_ptr<CPModelObject> year, byName;
    // The index is the year itself, not a position in a list, so index 2012 and the name "2012"
    // lead to the same year.
    ASSERT_TRUE(cat.GetElementByIndex(kQLMClassBilanYear, 2012, year));
    ASSERT_TRUE(cat.GetElementByName(kQLMClassBilanYear, PName("2012"), byName));
    EXPECT_EQ(Name(*year), "2012");
    EXPECT_EQ(Short(*byName, kQLMPropYear), 2012);
    CPModelValue v;
    // GetName gave "2012" above, but the name property is refused: the two are answered
    // separately.
    EXPECT_FALSE(year->GetPropertyValue(kCPPropName, v)) << "a year answers 'Anne' alone";
    ASSERT_TRUE(year->CountElements(kQLMClassBilanMonth, count));
    EXPECT_EQ(count, 12);

    std::unique_ptr<CPModelObject> month;
    ASSERT_TRUE(year->GetElementByIndex(kQLMClassBilanMonth, 3, month));
    Str255 third;
    // The expected name is taken from CPGetMonthName, so the test doesn't depend on the language
    // of the month names.
    EXPECT_EQ(Name(*month), std::string(CPPStringView(CPGetMonthName(3, third))));
    int32_t index = 0;
    EXPECT_TRUE(month->GetIndex(index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Short(*month, kQLMPropYear), 2012);
    EXPECT_EQ(Short(*month, kQLMPropMonth), 3);
    EXPECT_EQ(Number(*month, kQLMPropTotalDRP), 520.0);
    std::unique_ptr<CPModelObject> depense;
    ASSERT_TRUE(month->GetPropertyObject(kQLMPropDepenseSet, depense));
    EXPECT_EQ(Number(*depense, kQLMPropEngage), 500.0);
    EXPECT_FALSE(month->SetPropertyValue(kQLMPropBudget, QLMModelDouble(1)));

    std::unique_ptr<CPModelObject> thirteenth;
    // An index past December isn't refused. The call succeeds and gives a month with an empty name
    // and zero totals, so success alone doesn't prove that the month exists.
    ASSERT_TRUE(year->GetElementByIndex(kQLMClassBilanMonth, 13, thirteenth));
    EXPECT_EQ(Name(*thirteenth), "");
    EXPECT_EQ(Number(*thirteenth, kQLMPropTotalDRP), 0.0);

    // Months by name, without regard to case; digits name no month.
    std::string upper(CPPStringView(third));
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::unique_ptr<CPModelObject> named;
    ASSERT_TRUE(year->GetElementByName(kQLMClassBilanMonth, PName(upper), named));
    EXPECT_TRUE(named->GetIndex(index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(year->GetElementByName(kQLMClassBilanMonth, PName("3"), named));
    // Index 1 would be a valid month; it is the class that is refused, since a category's year
    // hands out its own kind of month.
    EXPECT_FALSE(year->GetElementByIndex(kQLMClassFiltresMonth, 1, named));
}

TEST_F(RecordsFixture, BudgetMonthsReadAndWriteThePostBudget)
{
    Poste p;
    InitPoste(p);
    const ResID courses = Add(postes, "Courses", p);
    totals.budgets[{courses, 4, 2013}] = 300;
    // The post is found by position here, counted from 1, while the budget is keyed by ID; the
    // object has to turn one into the other.
    QLMPosteModelObject poste(nullptr, &postes, QLMRecordKey::AtPosition(1), &totals);
    std::unique_ptr<CPModelObject> year, april, may;
    ASSERT_TRUE(poste.GetElementByIndex(kQLMClassBudgetYear, 2013, year));
    ASSERT_TRUE(year->GetElementByIndex(kQLMClassBudgetMonth, 4, april));
    ASSERT_TRUE(year->GetElementByIndex(kQLMClassBudgetMonth, 5, may));
    EXPECT_EQ(Number(*april, kQLMPropBudget), 300.0);
    // The amount goes through to the totals object under (courses, 4, 2013). Reading April again
    // gives 350.5 and May stays at 0.
    ASSERT_TRUE(april->SetPropertyValue(kQLMPropBudget, QLMModelDouble(350.5)));
    // The parentheses around the key are needed: the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ(totals.budgets[(TestPeriodTotals::Key{courses, 4, 2013})], 350.5);
    EXPECT_EQ(Number(*april, kQLMPropBudget), 350.5);
    EXPECT_EQ(Number(*may, kQLMPropBudget), 0.0);
    EXPECT_FALSE(april->SetPropertyValue(kQLMPropYear, QLMModelShort(2014)));
}

TEST_F(RecordsFixture, FilterSetsGiveTheirFiltersAndFiltersTheirYears)
{
    CPResourceSet store{&storage, CPFourCC("HIER"), -1};
    CPResourceSet filtres{&storage, CPFourCC("FLTR"), 0};
    // The octal escape stops after three digits. A hexadecimal one would take the following "a" as
    // another digit.
    for (const char* name : {"Essence", "P\216age", "Parking"}) {
        PName n(name);
        filtres.AddResource(filtres.NewUniqueId(), n, nullptr, 0);
    }
    CPHierarchicResourceSet sets(&storage, CPFourCC("FLTS"), &store, 3, 0);
    sets.SetLinkedSet(&filtres);
    PName voiture("Voiture");
    const ResID setId = sets.NewUniqueId();
    sets.AddResource(setId, voiture, nullptr, 0);
    // The three filters under the set, ahead of the no-parent entry.
    sets.MoveResource(3, 2);
    // Each move lifts the next filter over the no-parent entry, which slides down one place, so
    // both positions grow by one each time. The filters keep their order, and the second is still
    // the one read at index 2 below.
    sets.MoveResource(4, 3);
    sets.MoveResource(5, 4);
    ASSERT_EQ(sets.CountSubItems(setId), 3);

    QLMFiltresSetModelObject set(nullptr, &sets, QLMRecordKey::Named(voiture), &totals, &filtres);
    int32_t count = 0;
    ASSERT_TRUE(set.CountElements(kQLMClassFiltre, count));
    EXPECT_EQ(count, 3);
    std::unique_ptr<CPModelObject> second, fourth, named;
    ASSERT_TRUE(set.GetElementByIndex(kQLMClassFiltre, 2, second));
    EXPECT_EQ(Name(*second), "P\216age");
    // Index 4 of 3 still gives an object; its unique ID of 0 is what tells that no filter stands
    // behind it.
    ASSERT_TRUE(set.GetElementByIndex(kQLMClassFiltre, 4, fourth));
    int32_t id = -1;
    EXPECT_TRUE(fourth->GetUniqueID(id));
    EXPECT_EQ(id, 0);
    ASSERT_TRUE(set.GetElementByName(kQLMClassFiltre, PName("Parking"), named));
    EXPECT_EQ(Name(*named), "Parking");

    // The object gives its ID as 32 bits, while the totals map is keyed by ResID, hence the
    // conversion.
    ResID filtreId = 0;
    {
        int32_t raw = 0;
        second->GetUniqueID(raw);
        filtreId = ResID(raw);
    }
    ExtMontantSet june;
    june.depense.Set(0, 0, 42);
    totals.filtres[{filtreId, 6, 2020}] = june;
    std::unique_ptr<CPModelObject> year, month;
    ASSERT_TRUE(second->GetElementByName(kQLMClassFiltresYear, PName("2020"), year));
    ASSERT_TRUE(year->GetElementByIndex(kQLMClassFiltresMonth, 6, month));
    EXPECT_EQ(Number(*month, kQLMPropTotalDRP), 42.0);
    // The reverse of the category case: a filter's year refuses the class that a category's year
    // accepts.
    EXPECT_FALSE(year->GetElementByIndex(kQLMClassBilanMonth, 6, month));
}

TEST(TresorDateModelObject, DateAndAmounts)
{
    MontantSet s;
    s.Set(1, 2, 3);
    const CPDate date = CPMakeDate(5, 3, 2025);
    QLMTresorDateModelObject d(nullptr, date, s);
    CPModelValue v;
    ASSERT_TRUE(d.GetPropertyValue(kQLMPropDate, v));
    CPDate read = 0;
    EXPECT_TRUE(QLMModelGetDate(v, read));
    EXPECT_EQ(read, date);
    EXPECT_EQ(Number(d, kQLMPropSommePEP), 6.0);
    int32_t index = 0;
    EXPECT_TRUE(d.GetIndex(index));
    // The date serves as its own index and passes through a signed 32-bit integer, so it is cast
    // back before comparing; a value above 2147483647 would come out negative.
    EXPECT_EQ(uint32_t(index), date);
}

// An account reference before and after its account opens.
class TestRefGroup : public QLMCompteRefGroup {
public:
    // With openPosition at 0 no position from 1 up matches, so the group starts with nothing open.
    // The caller gets a plain pointer to an object that the test goes on owning.
    CPModelObject* FindOpenCompte(int16_t position) override { return position == openPosition ? open : nullptr; }
    bool GetCompteFileSpec(int16_t position, CPFileSpec& out) override
    {
        return position == 1 && CPUTF8PathToFileSpec("/comptes/Courant.cpt", out);
    }
    int16_t openPosition = 0;
    CPModelObject* open = nullptr;
};

class NamedObject : public CPCustomModelObject {
public:
    NamedObject() : CPCustomModelObject(nullptr) {}
    StringPtr GetName(StringPtr out) override { return CPSetPString(out, "Courant"); }
};

TEST(CompteRefModelObject, OpenStateAndTheOpenAccount)
{
    MemoryResourceStorage storage;
    CPResourceSet_T<UserCompte> refs{&storage, CPFourCC("CPTE")};
    UserCompte ref;
    InitUserCompte(ref);
    PName name("Courant");
    refs.AddRecord(refs.NewUniqueId(), name, ref);
    TestRefGroup group;
    // The reference is looked up by name, but the group is asked by position, so the object must
    // find that this record stands at 1.
    QLMCompteRefModelObject o(nullptr, &refs, QLMRecordKey::Named(name), &group);

    EXPECT_EQ(Short(o, kQLMPropOpen), 0);
    std::unique_ptr<CPModelObject> compte;
    EXPECT_FALSE(o.GetPropertyObject(kQLMPropCompte, compte));
    CPModelValue v;
    // The file can be asked for while the account is closed; it depends on the group knowing the
    // position, not on an open account.
    ASSERT_TRUE(o.GetPropertyValue(kQLMPropFileSpec, v));
    EXPECT_EQ(std::get<std::string>(v), "/comptes/Courant.cpt");

    NamedObject account;
    group.open = &account;
    // Set after the object was built: the open state is asked of the group at each read, so the
    // same object now answers 1.
    group.openPosition = 1;
    EXPECT_EQ(Short(o, kQLMPropOpen), 1);
    ASSERT_TRUE(o.GetPropertyObject(kQLMPropCompte, compte));
    // The unique_ptr owns a separate object that leads to the account. The account is a local
    // variable, so owning it there would delete it on reset.
    EXPECT_EQ(compte->GetModelObject(), &account);
    EXPECT_EQ(Name(*compte), "Courant");
    compte.reset(); // the account itself lives on
    EXPECT_EQ(Name(account), "Courant");
}

} // namespace
