// Totals by category and third party: the amount rules of the hooks, the
// month of a total, the purge and the month-by-month query, and amounts given
// quietly against a reference summed key by key.
#include "tests/account/QLMTotauxFixture.h"

#include <cstring>
#include <map>
#include <random>
#include <tuple>

namespace {

class TotauxTest : public QLMTotauxTest {};

TEST_F(TotauxTest, ClearedOperationWithVatGoesWithoutVatToItsCategoryMonth)
{
    // Switched on before the operation is added, so that adding it has third-party totals to feed.
    Totaux().EnableTiers();
    Operation op = MakeOp(-120.0, kOpPointe, Day(15, 3, 2024), 5, 3, -20.0);
    op.Set(Operation::tiers, 9);
    Add(op);

    const ExtMontantSet item = Cat(5, 3, 2024);
    // -120 less its VAT of -20 is -100, booked as a cleared expense.
    EXPECT_DOUBLE_EQ(item.depense.pointe, -100.0);
    EXPECT_DOUBLE_EQ(item.depense.engage + item.depense.prevu + item.recette.Total(), 0.0);
    EXPECT_DOUBLE_EQ(Totaux().GetCategoriesGrandTotal().depense.pointe, -100.0);

    ExtMontantSet tiers;
    Totaux().GetTiersTotal(9, 3, 2024, tiers);
    EXPECT_DOUBLE_EQ(tiers.depense.pointe, -120.0) << "third parties count VAT by default";
    // The setting applies to amounts already counted: the same operation now reads -100 without
    // being added again.
    Totaux().SetTiersAmountsIncludeTVA(false);
    Totaux().GetTiersTotal(9, 3, 2024, tiers);
    EXPECT_DOUBLE_EQ(tiers.depense.pointe, -100.0);
}

TEST_F(TotauxTest, SubOperationMovesItsAmountToItsOwnCategory)
{
    const uint32_t p = Add(MakeOp(-120.0, kOpPointe, Day(15, 3, 2024), 5, 3, -20.0));
    AddSous(p, -30.0, 7, 3);
    // The operation is worth -120 + 20 = -100 without VAT. The sub-operation has no VAT and takes
    // -30 of that, which leaves -70.
    EXPECT_DOUBLE_EQ(Cat(5, 3, 2024).depense.pointe, -70.0);
    EXPECT_DOUBLE_EQ(Cat(7, 3, 2024).depense.pointe, -30.0);
    EXPECT_DOUBLE_EQ(Cat(7, 3, 2024).recette.Total(), 0.0);
}

TEST_F(TotauxTest, MonthOfTotalIsTheNearestYearOfTheMonth)
{
    // The year is the one that brings the month closest to the date. For 10 January 2025 and month
    // 12, December 2024 is one month away and December 2025 eleven, so 2024 is expected.
    struct Case {
        CPDate date;
        int16_t mois;
        uint16_t year;
    } cases[] = {
        {Day(10, 1, 2025), 12, 2024}, // December booked in January counts in the year before
        {Day(20, 12, 2024), 1, 2025},
        {Day(15, 6, 2024), 6, 2024},
    };
    for (const Case& c : cases) {
        const uint32_t p = Add(MakeOp(-10.0, kOpEngage, c.date, 4, c.mois));
        EXPECT_DOUBLE_EQ(Cat(4, uint16_t(c.mois), c.year).depense.engage, -10.0) << c.mois << "/" << c.year;
        // Each case starts from an account without operations.
        compte.DeleteOperation(p);
    }
}

TEST_F(TotauxTest, ZeroAmountMakesNothingAndTinyOneIsPurged)
{
    // A category that exists, so the purge below can drop the item for its amount alone; items of
    // missing categories go as well, as the next test shows.
    const ResID cat = AddCategorie("Loisirs");
    QLMTotoRecorder toto;
    Totaux().AddListener(&toto);
    // A zero amount must leave no trace: neither an item nor a message that the category changed.
    Add(MakeOp(0.0, kOpPointe, Day(1, 2, 2024), cat, 2));
    EXPECT_EQ(Totaux().GetCategorieItems().GetCount(), 0u);
    EXPECT_TRUE(std::find(toto.codes.begin(), toto.codes.end(), kTotoCategorieChanged) == toto.codes.end());

    Add(MakeOp(0.00001, kOpPointe, Day(1, 2, 2024), cat, 2));
    // Tiny but not zero, so it does make an item, and reading the items does not remove it; the
    // purge has to.
    EXPECT_EQ(Totaux().GetCategorieItems().GetCount(), 1u);
    Totaux().PurgeCategories();
    EXPECT_EQ(Totaux().GetCategorieItems().GetCount(), 0u);
}

TEST_F(TotauxTest, PurgeKeepsAnExpenseAndAnEqualReceiptOfOneMonth)
{
    const ResID cat = AddCategorie("Courses");
    // The purge must look at expense and receipt apart. Their sum, -50 + 50, is 0, yet the month
    // has real movements and has to stay.
    Add(MakeOp(-50.0, kOpPointe, Day(3, 4, 2024), cat, 4));
    Add(MakeOp(50.0, kOpPointe, Day(4, 4, 2024), cat, 4));
    Add(MakeOp(-5.0, kOpPointe, Day(4, 4, 2024), 77, 4)); // a category that no longer exists
    Totaux().PurgeCategories();
    // The two April amounts share one item, as the key is category, year and month. The -5 of
    // category 77 is large enough to stay but goes with its missing category.
    ASSERT_EQ(Totaux().GetCategorieItems().GetCount(), 1u);
    const ExtMontantSet item = Cat(cat, 4, 2024);
    EXPECT_DOUBLE_EQ(item.depense.pointe, -50.0);
    EXPECT_DOUBLE_EQ(item.recette.pointe, 50.0);
}

TEST_F(TotauxTest, TotalsByMonthRunAcrossTheYearEnd)
{
    Add(MakeOp(-20.0, kOpPrevu, Day(5, 12, 2024), 3, 12));
    Add(MakeOp(15.0, kOpPrevu, Day(5, 2, 2025), 3, 2));
    CPArray_T<CatTotalItem> items;
    ExtMontantSet total;
    // The range includes both ends, November 2024 to February 2025. Months without an item are
    // filled in with zero amounts, so the caller gets an unbroken run.
    Totaux().GetCategorieTotalsByMonth(3, 11, 2024, 2, 2025, items, total);
    ASSERT_EQ(items.GetCount(), 4u);
    const uint16_t months[] = {11, 12, 1, 2};
    const double amounts[] = {0.0, -20.0, 0.0, 15.0};
    for (uint32_t i = 1; i <= 4; ++i) {
        CatTotalItem item;
        items.GetItem(i, item);
        EXPECT_EQ(item.Get(CatTotalItem::month), months[i - 1]);
        EXPECT_EQ(item.Get(CatTotalItem::year), i <= 2 ? 2024 : 2025);
        // The filled-in months carry the category too, not just the two that have amounts.
        EXPECT_EQ(item.Get(CatTotalItem::categorie), 3);
        EXPECT_DOUBLE_EQ(item.Get(CatTotalItem::montant).Total(), amounts[i - 1]);
    }
    EXPECT_DOUBLE_EQ(total.depense.prevu, -20.0);
    EXPECT_DOUBLE_EQ(total.recette.prevu, 15.0);

    // The start lies after the end. The array still holds four items from the query above, so a
    // count of 0 also shows that it gets emptied.
    Totaux().GetCategorieTotalsByMonth(3, 3, 2025, 2, 2025, items, total);
    EXPECT_EQ(items.GetCount(), 0u);
}

TEST_F(TotauxTest, ReplacedOperationMovesItsOwnAmountWithVatBetweenThirdParties)
{
    Totaux().EnableTiers();
    Operation op = MakeOp(-120.0, kOpEngage, Day(15, 3, 2024), 5, 3, -20.0);
    op.Set(Operation::tiers, 1);
    const uint32_t p = Add(op);
    // Splits the -120 into -60 on the sub-operation and -60 left on the operation, VAT included in
    // both.
    AddSous(p, -60.0, 6, 3, -10.0);
    Operation stored;
    // Read back after the split, so that the copy changed below carries what the account noted on
    // the operation when the sub-operation was added.
    compte.ReadOperation(p, stored);
    Operation changed = stored;
    changed.Set(Operation::tiers, 2);
    compte.ChangeOperation(p, changed);

    ExtMontantSet one, two;
    Totaux().GetTiersTotal(1, 3, 2024, one);
    // Only the operation's own share moves to third party 2; moving the full -120 would count the
    // sub-operation under both.
    Totaux().GetTiersTotal(2, 3, 2024, two);
    // The sub-operation took the third party of its operation and keeps it.
    EXPECT_DOUBLE_EQ(one.depense.engage, -60.0);
    EXPECT_DOUBLE_EQ(two.depense.engage, -60.0) << "montant - montantSousOp, VAT included";
}

TEST_F(TotauxTest, ChangedStatusOrYearOfASplitOperationTakesItsSubOperationsAlong)
{
    const uint32_t p = Add(MakeOp(-100.0, kOpEngage, Day(20, 12, 2024), 5, 12));
    AddSous(p, -30.0, 7, 1); // January, of 2025 while the operation is dated in December 2024
    Operation op;
    compte.ReadOperation(p, op);
    // Status and date change in one go, so the old amounts have to be taken out under the old
    // status and year and put back under the new ones.
    op.Set(Operation::status, kOpPointe);
    op.Set(Operation::date, Day(20, 6, 2024)); // now the nearest January is that of 2024
    compte.ChangeOperation(p, op);

    EXPECT_DOUBLE_EQ(Cat(7, 1, 2025).Total(), 0.0);
    // From 20 June 2024, January 2024 is five months back and January 2025 seven ahead. The
    // sub-operation itself was not edited; its year and status follow the operation.
    EXPECT_DOUBLE_EQ(Cat(7, 1, 2024).depense.pointe, -30.0);
    // -100 + 30 = -70. December 2023 and December 2024 are both six months from June 2024, and the
    // tie has to go to 2024.
    EXPECT_DOUBLE_EQ(Cat(5, 12, 2024).depense.pointe, -70.0);
    EXPECT_DOUBLE_EQ(Cat(5, 12, 2024).depense.engage, 0.0);
}

TEST_F(TotauxTest, WithoutPostesSetPosteAmountsAreIgnored)
{
    // Asking for these totals on an account without the set they need is no error; they simply
    // stay at zero.
    Totaux().EnablePostes();
    Add(MakeOp(-10.0, kOpPointe, Day(1, 5, 2024), 3, 5));
    ExtMontantSet poste;
    Totaux().GetPosteTotal(3, 5, 2024, poste);
    EXPECT_DOUBLE_EQ(poste.Total(), 0.0);
}

// The keys a quiet load meets first wait aside until a read: a reference
// summing every key in its own order must agree to the bit, in key order
// (signed id, year, month), through quiet and announced amounts mixed,
// reads between them, two kinds fed the same keys, and a clear while keys wait.
TEST_F(TotauxTest, QuietAmountsSumKeyByKeyInTheirOrderAsAnnouncedOnesDo)
{
    Totaux().EnableTiers();
    using Key = std::tuple<int16_t, uint16_t, uint16_t>;
    struct Kind {
        // The map sorts by signed id, then year, then month, the order in which the engine has to
        // list its items.
        std::map<Key, ExtMontantSet> items;
        ExtMontantSet total;
    } categories, tiers;
    // The reference starts from the engine's own totals, so from here on both add the same amounts
    // to the same start.
    categories.total = Totaux().GetCategoriesGrandTotal();
    tiers.total = Totaux().GetTiersGrandTotal();
    const auto check = [&](const Kind& kind, const CPArray& array, const ExtMontantSet& total, const char* name) {
        // A failed ASSERT leaves the lambda but not the test. It keeps the loop from reading
        // beyond an array that is too short.
        ASSERT_EQ(array.GetCount(), kind.items.size()) << name;
        uint32_t i = 0;
        for (const auto& [key, amounts] : kind.items) {
            QLMIdTimeTotalItem item;
            // Items are numbered from 1, hence the increment before use. Both kinds share this
            // record layout, so one check serves categories and third parties.
            array.GetItem(++i, static_cast<void*>(&item));
            EXPECT_EQ(Key(item.Get(QLMIdTimeTotalItem::id), item.Get(QLMIdTimeTotalItem::year),
                          item.Get(QLMIdTimeTotalItem::month)),
                      key)
                << name << " item " << i;
            const ExtMontantSet got = item.Get(QLMIdTimeTotalItem::montant);
            // Compared bit by bit: a tolerance would hide amounts summed in another order.
            EXPECT_EQ(std::memcmp(&got, &amounts, sizeof got), 0) << name << " item " << i;
        }
        EXPECT_EQ(std::memcmp(&total, &kind.total, sizeof total), 0) << name;
    };
    // Seven ids over 12 months and 2 years make 168 keys a kind, so about 1500 amounts a kind meet
    // each key some nine times. The negative id puts signed order to the test.
    const int16_t ids[] = {-3, 0, 1, 2, 7, 300, 32000};
    const uint8_t states[] = {kOpPrevu, kOpEngage, kOpPointe};
    // A fixed seed gives the same run each time. One more draw in the loop, or draws in another
    // order, would change all that follow.
    std::mt19937 random(92);
    for (int step = 1; step <= 3000; ++step) {
        const int16_t id = ids[random() % 7];
        const auto month = uint16_t(1 + random() % 12), year = uint16_t(2023 + random() % 2);
        // Sevenths: a sum taken in another order differs in its last bits.
        const double amount = (double(random() % 2000001) - 1000000.0) / 7.0;
        const uint8_t status = states[random() % 3];
        // Seven in eight amounts are quiet. credit is drawn apart from the sign, so negative
        // receipts and positive expenses occur too.
        const bool credit = random() % 2 == 0, quiet = random() % 8 != 0, third = random() % 2 == 0;
        if (third)
            Totaux().AddTiersAmount(status, id, Day(15, int16_t(month), int16_t(year)), int16_t(month), amount,
                                    credit, quiet);
        else
            Totaux().AddCategorieAmount(status, id, Day(15, int16_t(month), int16_t(year)), int16_t(month), amount,
                                        credit, quiet);
        Kind& kind = third ? tiers : categories;
        kind.items[{id, year, month}].Add(status, credit, amount);
        // Added in the order of the calls, which the engine must match even for keys that wait.
        kind.total.Add(status, credit, amount);
        if (step % 700 == 0) {
            // One key read alone, then the whole kind; quiet amounts then land on merged keys.
            ExtMontantSet one;
            Totaux().GetTiersTotal(7, month, year, one);
            // Looked up with find because operator[] would insert the missing key and upset the
            // item count checked later. A key not met yet has to read as zero amounts.
            const auto known = tiers.items.find({7, year, month});
            const ExtMontantSet expected = known != tiers.items.end() ? known->second : ExtMontantSet{};
            EXPECT_EQ(std::memcmp(&one, &expected, sizeof one), 0) << "step " << step;
            // Third parties are read whole at steps 1400 and 2800, categories at 700 and 2100, so
            // quiet amounts of each kind pile up over different stretches.
            if (step % 1400 == 0)
                check(tiers, Totaux().GetTiersItems(), Totaux().GetTiersGrandTotal(), "third parties midway");
            else
                check(categories, Totaux().GetCategorieItems(), Totaux().GetCategoriesGrandTotal(), "categories midway");
        }
    }
    check(categories, Totaux().GetCategorieItems(), Totaux().GetCategoriesGrandTotal(), "categories");
    check(tiers, Totaux().GetTiersItems(), Totaux().GetTiersGrandTotal(), "third parties");

    // A quiet amount on a new key that nothing has read yet, so it is still waiting when its kind
    // is cleared.
    Totaux().AddCategorieAmount(kOpPointe, 9999, Day(1, 1, 2024), 1, 5.0, true, true);
    Totaux().ClearKind(kKindCategories);
    EXPECT_EQ(Totaux().GetCategorieItems().GetCount(), 0u) << "a key waiting when cleared comes back";
    // Clearing one kind must leave the other's items alone.
    EXPECT_EQ(Totaux().GetTiersItems().GetCount(), tiers.items.size());
}

} // namespace
