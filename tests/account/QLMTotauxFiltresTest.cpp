// Filter totals: what a filter with or without sub-operation criteria
// receives, following the filters set, purging, walking and the stream form.
#include "tests/account/QLMTotauxFixture.h"

namespace {

class FiltresTest : public QLMTotauxTest {
protected:
    // An operation of -100 in March with sub-operations of -40 (category 7,
    // month 4) and -60 (category 8, month 3).
    void AddSplitOperation()
    {
        // The two sub-operations add up to the full -100, so nothing is left on the operation
        // itself. A filter that counts sub-operations sees 0 in the operation's own month 3 plus
        // the sub-operations that match.
        const uint32_t p = Add(MakeOp(-100.0, kOpPointe, Day(10, 3, 2024), 5, 3));
        AddSous(p, -40.0, 7, 4);
        AddSous(p, -60.0, 8, 3);
    }
    double Month(ResID filtre, uint16_t month) const
    {
        // Total() puts expense and receipt together, so equal amounts of opposite sign read as 0
        // here; a test that has to tell them apart reads the fields of the set instead.
        ExtMontantSet out;
        const_cast<FiltresTest*>(this)->Totaux().GetFilterTotal(filtre, month, 2024, out);
        return out.Total();
    }
};

TEST_F(FiltresTest, SubOperationCriteriaDecideWhereTheAmountsGo)
{
    // No sub-operation criteria: the operation counts whole, -100 in its month 3, and month 4 of
    // the -40 stays empty.
    const ResID whole = AddFiltre({0, 0, 0});
    // With sub-operation criteria on category 7, the operation passes with its remainder of 0, the
    // -40 passes in its own month 4, and the -60 of category 8 is left out.
    const ResID split = AddFiltre({0, 1, 7});
    AddSplitOperation();
    EXPECT_DOUBLE_EQ(Month(whole, 3), -100.0);
    EXPECT_DOUBLE_EQ(Month(whole, 4), 0.0);
    EXPECT_DOUBLE_EQ(Month(split, 3), 0.0) << "-100 + 40 + 60 from the operation itself";
    EXPECT_DOUBLE_EQ(Month(split, 4), -40.0);

    // The same after a full recompute, and after deleting the operation nothing is left.
    Totaux().Rebuild();
    EXPECT_DOUBLE_EQ(Month(whole, 3), -100.0);
    EXPECT_DOUBLE_EQ(Month(split, 4), -40.0);
    Operation op;
    uint32_t position = 0;
    ASSERT_TRUE(compte.GetFirstOperation(op, position));
    compte.DeleteOperation(position);
    // Near rather than exact: the total is reached by taking amounts back out, which can leave a
    // rounding residue.
    EXPECT_NEAR(Month(whole, 3), 0.0, 1e-9);
    EXPECT_NEAR(Month(split, 4), 0.0, 1e-9);
}

TEST_F(FiltresTest, ChangedFilterIsRebuiltWhileTheOthersKeepTheirTotals)
{
    // The operation has category 5, so this filter takes it whole, while the one on category 9
    // gets nothing.
    const ResID a = AddFiltre({5, 0, 0});
    const ResID b = AddFiltre({9, 0, 0});
    AddSplitOperation();
    EXPECT_DOUBLE_EQ(Month(a, 3), -100.0);
    EXPECT_DOUBLE_EQ(Month(b, 3), 0.0);
    // Taken after both filters have been compiled and read, so the difference below comes from the
    // write alone.
    const int builds = matcher.builds;

    QLMTestFiltre changed{0, 1, 8};
    // Writing to the set is the whole trigger: the totals follow the set, and no rebuild is called
    // here.
    compte.Filters().WriteResource(a, &changed, int32_t(sizeof(changed)));
    EXPECT_EQ(matcher.builds, builds + 1) << "only the changed filter is compiled again";
    EXPECT_DOUBLE_EQ(Month(a, 3), -60.0) << "0 from the operation, -60 from its March sub-operation";
    EXPECT_DOUBLE_EQ(Month(b, 3), 0.0);

    // A new filter gets its totals from the account's operations at once.
    const ResID c = AddFiltre({0, 0, 0});
    EXPECT_DOUBLE_EQ(Month(c, 3), -100.0);
    EXPECT_DOUBLE_EQ(Month(a, 3), -60.0) << "the existing items are not counted twice";
}

TEST_F(FiltresTest, DeletedFilterGoesAndBalancedMonthsStay)
{
    const ResID keep = AddFiltre({0, 0, 0});
    // Same criteria as the filter that stays, so losing one must not disturb the totals of its
    // twin.
    const ResID gone = AddFiltre({0, 0, 0});
    Add(MakeOp(-50.0, kOpPointe, Day(2, 6, 2024), 1, 6));
    Add(MakeOp(50.0, kOpPointe, Day(3, 6, 2024), 1, 6));
    // Far below a cent. No purge is called in this test, yet the July entry has to be gone when
    // the entries are counted.
    Add(MakeOp(0.00001, kOpPointe, Day(3, 7, 2024), 1, 7));
    compte.Filters().DeleteResource(gone);
    FiltreItem item;
    EXPECT_FALSE(Totaux().FindFiltreItem(gone, item));
    ASSERT_TRUE(Totaux().FindFiltreItem(keep, item));
    // June holds -50 and +50: both stay; July is near zero and goes.
    ASSERT_EQ(item.CountTotals(), 1u);
    ExtMontantSet june;
    // Read field by field, because a sum over June would give 0 whether its amounts were kept or
    // lost.
    Totaux().GetFilterTotal(keep, 6, 2024, june);
    EXPECT_DOUBLE_EQ(june.depense.pointe, -50.0);
    EXPECT_DOUBLE_EQ(june.recette.pointe, 50.0);
}

TEST_F(FiltresTest, WalkingTheTotalsStopsAtTheLastEntry)
{
    const ResID f = AddFiltre({0, 0, 0});
    Add(MakeOp(-1.0, kOpPointe, Day(2, 1, 2024), 1, 1));
    Add(MakeOp(-2.0, kOpPointe, Day(2, 3, 2024), 1, 3));
    uint16_t month = 0, year = 0;
    ExtMontantSet amounts;
    // The caller holds the walk's position: the first call sets index and the next ones advance
    // it. After two entries it is 2, and a call that finds no more returns false and leaves it
    // there.
    int32_t index = 0;
    ASSERT_TRUE(Totaux().GetFirstFilterTotal(f, month, year, amounts, index));
    EXPECT_EQ(month, 1);
    ASSERT_TRUE(Totaux().GetNextFilterTotal(f, month, year, amounts, index));
    EXPECT_EQ(month, 3);
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(Totaux().GetNextFilterTotal(f, month, year, amounts, index));
    EXPECT_EQ(index, 2);

    CPArray_T<FiltreTotalItem> items;
    ExtMontantSet total;
    // Both ends count: December 2023 to March 2024 gives four items, two of them for months
    // without an entry, and the total is -1 + -2 = -3.
    Totaux().GetFilterTotalsByMonth(f, 12, 2023, 3, 2024, items, total);
    EXPECT_EQ(items.GetCount(), 4u);
    EXPECT_DOUBLE_EQ(total.depense.pointe, -3.0);
}

TEST_F(FiltresTest, ItemReadsBackInBothByteOrders)
{
    const ResID f = AddFiltre({0, 1, 7});
    AddSplitOperation();
    FiltreItem item;
    ASSERT_TRUE(Totaux().FindFiltreItem(f, item));
    // The second format is big-endian, so on a little-endian host it goes through the byte
    // swapping that the native one skips.
    for (CPDataFormat format : {CPNativeDataFormat(), CPMacResourceDataFormat()}) {
        CPHandleStream stream;
        item.WriteToStream(stream, &format);
        // Writing leaves the marker behind the data, so it has to go back to the start before
        // reading.
        stream.SetMarker(0, kCPFromStart);
        FiltreItem back;
        back.ReadFromStream(stream, &format);
        EXPECT_EQ(back.id, f);
        EXPECT_EQ(back.isNew, item.isNew);
        EXPECT_TRUE(back.sousOps);
        ASSERT_TRUE(back.selection);
        // The sizes must agree before the bytes are compared, or memcmp could run past the shorter
        // handle.
        ASSERT_EQ(CPGetHandleSize(back.selection), CPGetHandleSize(item.selection));
        EXPECT_EQ(std::memcmp(*back.selection, *item.selection, CPGetHandleSize(item.selection)), 0);
        ASSERT_EQ(back.CountTotals(), item.CountTotals());
        // Entries are numbered from 1, hence the inclusive upper bound.
        for (uint32_t i = 1; i <= item.CountTotals(); ++i) {
            FiltreTotalItem x, y;
            item.GetTotalAt(i, x);
            back.GetTotalAt(i, y);
            EXPECT_EQ(std::memcmp(x.Bytes(), y.Bytes(), sizeof(x)), 0);
        }
        // Releases what this pass read, since back is filled anew for the next format.
        back.Dispose();
    }
}

} // namespace
