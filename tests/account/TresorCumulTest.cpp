// Treasury cumulations: running sums kept current, silent loads, extremes,
// the curve's scale, start balances and the daily statistics.
#include "tests/account/QLMTotauxFixture.h"

#include <map>
#include <random>

namespace {

CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

struct Entry {
    CPDate date;
    int64_t count;
    double cumul;
};

std::vector<Entry> Items(const TresorCumul& cumul)
{
    std::vector<Entry> out;
    for (uint32_t i = 1; i <= cumul.GetCount(); ++i) {
        TresorCumulItem item;
        cumul.GetItem(i, item);
        out.push_back({item.Get(TresorCumulItem::date), item.Get(TresorCumulItem::count),
                       item.Get(TresorCumulItem::cumul)});
    }
    return out;
}

void ExpectItems(const TresorCumul& cumul, const std::vector<Entry>& expected)
{
    const std::vector<Entry> got = Items(cumul);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].date, expected[i].date) << i;
        EXPECT_EQ(got[i].count, expected[i].count) << i;
        EXPECT_DOUBLE_EQ(got[i].cumul, expected[i].cumul) << i;
    }
}

TEST(TresorCumulTest, LiveAndSilentAddsGiveTheSameRunningSums)
{
    TresorCumul live;
    live.AddAmount(Day(10, 3, 2024), false, 100.0);
    live.AddAmount(Day(5, 3, 2024), false, -30.0);
    ExpectItems(live, {{Day(5, 3, 2024), 1, -30.0}, {Day(10, 3, 2024), 1, 70.0}});

    TresorCumul silent;
    silent.AddAmount(Day(10, 3, 2024), true, 100.0);
    silent.AddAmount(Day(5, 3, 2024), true, -30.0);
    silent.Cumulate();
    ExpectItems(silent, {{Day(5, 3, 2024), 1, -30.0}, {Day(10, 3, 2024), 1, 70.0}});
    EXPECT_DOUBLE_EQ(silent.GetMin(), -30.0);
    EXPECT_DOUBLE_EQ(silent.GetMax(), 70.0);

    // Two movements of one day share an item.
    silent.AddAmount(Day(5, 3, 2024), false, -10.0);
    ExpectItems(silent, {{Day(5, 3, 2024), 2, -40.0}, {Day(10, 3, 2024), 1, 60.0}});
}

// A load in date order with clearing dates a few days on, and now and then an older or a much
// later date: silent and live adds give the days, counts and sums of a plain tally.
TEST(TresorCumulTest, AddsAroundTheLastOnesDayFindTheirItems)
{
    std::mt19937 random(139);
    TresorCumul silent, live;
    std::map<CPDate, std::pair<int64_t, double>> tally;
    CPDate day = Day(1, 1, 2024);
    for (int i = 0; i < 3000; ++i) {
        if (random() % 4 == 0)
            day += 86400u;
        CPDate date = day + CPDate(random() % 5) * 86400u;
        if (random() % 50 == 0)
            date = day - CPDate(1 + random() % 300) * 86400u;
        else if (random() % 80 == 0)
            date = day + CPDate(30 + random() % 300) * 86400u;
        const double amount = double(int(random() % 20001) - 10000) / 7.0;
        silent.AddAmount(date, true, amount);
        live.AddAmount(date, false, amount);
        auto& [count, sum] = tally[date];
        ++count;
        sum = count == 1 ? amount : sum + amount;
    }
    silent.Cumulate();
    std::vector<Entry> expected;
    double running = 0.0;
    for (const auto& [date, entry] : tally) {
        running += entry.second;
        expected.push_back({date, entry.first, running});
    }
    ExpectItems(silent, expected);
    // Live sums are shifted in as they come: the same to rounding.
    const std::vector<Entry> got = Items(live);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].date, expected[i].date) << i;
        EXPECT_EQ(got[i].count, expected[i].count) << i;
        EXPECT_NEAR(got[i].cumul, expected[i].cumul, 1e-6) << i;
    }
}

TEST(TresorCumulTest, RemovingTheOnlyMovementOfADayDropsItAndLowersLaterSums)
{
    TresorCumul cumul;
    cumul.AddAmount(Day(1, 3, 2024), false, 50.0);
    cumul.AddAmount(Day(5, 3, 2024), false, 20.0);
    cumul.AddAmount(Day(9, 3, 2024), false, -5.0);
    cumul.RemoveAmount(Day(5, 3, 2024), 20.0);
    ExpectItems(cumul, {{Day(1, 3, 2024), 1, 50.0}, {Day(9, 3, 2024), 1, 45.0}});
    EXPECT_DOUBLE_EQ(cumul.GetMax(), 50.0);
    EXPECT_DOUBLE_EQ(cumul.GetMin(), 0.0) << "the extremes include the start balance";
}

TEST(TresorCumulTest, IndexesAndBalances)
{
    TresorCumul cumul;
    cumul.SetStartBalance(10.0);
    cumul.AddAmount(Day(5, 3, 2024), false, 5.0);
    uint32_t index = 99;
    cumul.FindIndexAtOrBefore(Day(1, 3, 2024), index);
    EXPECT_EQ(index, 0u);
    cumul.FindIndexAtOrBefore(Day(5, 3, 2024), index);
    EXPECT_EQ(index, 1u);
    cumul.FindIndexAtOrBefore(Day(9, 3, 2024), index);
    EXPECT_EQ(index, 1u);
    double balance = 0.0;
    ASSERT_TRUE(cumul.GetBalanceAt(0, balance));
    EXPECT_DOUBLE_EQ(balance, 10.0);
    ASSERT_TRUE(cumul.GetBalanceAt(1, balance));
    EXPECT_DOUBLE_EQ(balance, 15.0);
    EXPECT_FALSE(cumul.GetBalanceAt(2, balance));
    CPDate date = 0;
    EXPECT_FALSE(cumul.GetItemDate(0, date));
}

// A period is of days: a movement at 23:30 on its last day, or at 00:05 on its first, counts in its extremes however
// it came in (live, silent, at the end), the next day's first minute does not.
TEST(TresorCumulTest, APeriodsExtremesTakeEveryHourOfItsDays)
{
    const CPPeriod march(Day(1, 3, 2024), Day(31, 3, 2024));
    const CPDate lastEvening = CPMakeDateTime(2024, 3, 31, 23, 30, 0);
    const CPDate firstNight = CPMakeDateTime(2024, 3, 1, 0, 5, 0);
    const CPDate after = CPMakeDateTime(2024, 4, 1, 0, 1, 0);
    for (bool silent : {false, true}) {
        TresorCumul cumul;
        cumul.SetPeriod(march);
        cumul.AddAmount(Day(10, 3, 2024), silent, 100.0);
        cumul.AddAmount(lastEvening, silent, -5000.0);
        cumul.AddAmount(firstNight, silent, 700.0);
        cumul.AddAmount(after, silent, -90000.0);
        if (silent)
            cumul.Cumulate();
        EXPECT_DOUBLE_EQ(cumul.GetPeriodMin(march), -4200.0) << silent;
        EXPECT_DOUBLE_EQ(cumul.GetPeriodMax(march), 800.0) << silent;
        // Asked anew: the scan over the items.
        cumul.SetPeriod(CPPeriod(Day(1, 2, 2024), Day(29, 2, 2024)));
        EXPECT_DOUBLE_EQ(cumul.GetPeriodMin(march), -4200.0) << silent;
        EXPECT_DOUBLE_EQ(cumul.GetPeriodMax(march), 800.0) << silent;
    }
}

TEST(TresorCumulTest, StreamKeepsItemsAndExtremesButNotTheStartBalance)
{
    TresorCumul cumul;
    cumul.SetStartBalance(7.0);
    cumul.AddAmount(Day(5, 3, 2024), false, -25.0);
    cumul.AddAmount(Day(6, 3, 2024), false, 40.0);
    for (CPDataFormat format : {CPNativeDataFormat(), CPMacResourceDataFormat()}) {
        CPHandleStream stream;
        cumul.Write(stream, &format);
        stream.SetMarker(0, kCPFromStart);
        TresorCumul back;
        back.Read(stream, &format);
        ExpectItems(back, Items(cumul));
        EXPECT_DOUBLE_EQ(back.GetStartBalance(), 0.0);
        EXPECT_DOUBLE_EQ(back.GetMin(), -25.0);
        EXPECT_DOUBLE_EQ(back.GetMax(), 15.0);
    }
}

class TresorTotauxTest : public QLMTotauxTest {};

TEST_F(TresorTotauxTest, OpeningBalancesStartTheThreeCumulations)
{
    compte.SetReport({5.0, 20.0, 100.0}); // prevu, engage, pointe
    for (bool rebuilt : {false, true}) {
        if (rebuilt)
            Totaux().Rebuild();
        EXPECT_DOUBLE_EQ(Totaux().GetTresorCumul(QLMTresorCumulKind::kBank).GetStartBalance(), 100.0);
        EXPECT_DOUBLE_EQ(Totaux().GetTresorCumul(QLMTresorCumulKind::kReal).GetStartBalance(), 120.0);
        EXPECT_DOUBLE_EQ(Totaux().GetTresorCumul(QLMTresorCumulKind::kFinal).GetStartBalance(), 125.0);
    }

    Totaux().SetInitialBalances({5.0, 10.0, 100.0});
    MontantSet back;
    Totaux().GetInitialBalances(back);
    EXPECT_DOUBLE_EQ(back.prevu, 5.0);
    EXPECT_DOUBLE_EQ(back.engage, 10.0);
    EXPECT_DOUBLE_EQ(back.pointe, 100.0);
}

TEST_F(TresorTotauxTest, EachCumulationCountsItsStatesByClearingDate)
{
    Add(MakeOp(-10.0, kOpPrevu, Day(1, 3, 2024), 1, 3));
    Add(MakeOp(-20.0, kOpEngage, Day(2, 3, 2024), 1, 3));
    Operation cleared = MakeOp(-40.0, kOpPointe, Day(3, 3, 2024), 1, 3);
    cleared.Set(Operation::datePointe, Day(8, 3, 2024));
    Add(cleared);
    MontantSet at;
    Totaux().GetBalancesAt(Day(7, 3, 2024), at);
    EXPECT_DOUBLE_EQ(at.pointe, 0.0);
    EXPECT_DOUBLE_EQ(at.engage, -20.0);
    EXPECT_DOUBLE_EQ(at.prevu, -30.0);
    Totaux().GetBalancesAt(Day(8, 3, 2024), at);
    EXPECT_DOUBLE_EQ(at.pointe, -40.0);
    EXPECT_DOUBLE_EQ(at.engage, -60.0);
    EXPECT_DOUBLE_EQ(at.prevu, -70.0);

    // Recomputing the treasury alone walks every operation again from the start values.
    Totaux().ClearKind(kKindTresor);
    Totaux().RecomputeKind(kKindTresor);
    Totaux().GetBalancesAt(Day(8, 3, 2024), at);
    EXPECT_DOUBLE_EQ(at.prevu, -70.0);
}

TEST_F(TresorTotauxTest, CurveScaleRoundsToOneSignificantDigit)
{
    struct Case {
        double movement; // one movement on the first day of the period
        double top, step, bottom;
    } cases[] = {
        {0.0, 2000.0, 1000.0, -1000.0},   // nothing: the axis runs from -1000 to 2000
        {4321.0, 5000.0, 1000.0, -1000.0}, // maximum 4321, minimum -100
        {-4321.0, 2000.0, 1000.0, -5000.0},
    };
    for (const Case& c : cases) {
        const uint32_t p = Add(MakeOp(c.movement, kOpPointe, Day(1, 3, 2024), 1, 3));
        QLMTresorCurveRequest request;
        request.verticalScale = 0.01;
        request.horizontalScale = 2;
        request.period = CPPeriod(Day(1, 3, 2024), Day(31, 3, 2024));
        QLMTresorCurveScale scale;
        Totaux().ComputeCurveScale(request, scale);
        EXPECT_DOUBLE_EQ(scale.top, c.top) << c.movement;
        EXPECT_DOUBLE_EQ(scale.step, c.step) << c.movement;
        EXPECT_DOUBLE_EQ(scale.bottom, c.bottom) << c.movement;
        EXPECT_EQ(scale.height, int16_t((c.top - c.bottom) * 0.01));
        EXPECT_EQ(request.width, 60);
        compte.DeleteOperation(p);
    }
}

TEST_F(TresorTotauxTest, DailySpreadIsTheStandardDeviation)
{
    // Balances 0, 0, 10, 10 over four days: mean 5, standard deviation 5.
    Add(MakeOp(10.0, kOpPointe, Day(3, 3, 2024), 1, 3));
    double lo = 0, hi = 0, mean = 0, spread = 0;
    Totaux().GetDailyStatistics(Day(1, 3, 2024), Day(4, 3, 2024), lo, hi, mean, spread);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 10.0);
    EXPECT_DOUBLE_EQ(mean, 5.0);
    EXPECT_DOUBLE_EQ(spread, 5.0);

    Totaux().GetDailyStatistics(Day(4, 3, 2024), Day(1, 3, 2024), lo, hi, mean, spread);
    EXPECT_DOUBLE_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(spread, 0.0);
}

// The bytes a cumulation writes: extremes, their flag, every item.
std::vector<unsigned char> Written(TresorCumul& cumul)
{
    CPHandleStream stream;
    const CPDataFormat format = CPNativeDataFormat();
    cumul.Write(stream, &format);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*stream.GetHandle());
    return {bytes, bytes + stream.GetLength()};
}

// A silent load into empty cumulations keeps the three in one list of dates
// until it hands them over: the cumulations written after it are those of
// each cumulation's own silent adds, whether a read comes in the middle of the
// load (the adds after it go to the cumulations themselves) or not, and a
// second load (a group's next account) goes on from the first one's.
TEST_F(TresorTotauxTest, ASilentLoadWritesTheCumulationsOfItsOwnAdds)
{
    const QLMTotauxKinds tresor = QLMTotauxKinds::FromCode(kKindTresor);
    std::mt19937 random(140);
    std::vector<Operation> ops;
    CPDate day = Day(1, 1, 2024);
    for (int i = 0; i < 1500; ++i) {
        if (random() % 4 == 0)
            day += 86400u;
        CPDate date = day;
        if (random() % 40 == 0)
            date = day - CPDate(1 + random() % 200) * 86400u;
        // Now and then a zero of either sign, the first movement of its day or not.
        double amount = double(int(random() % 20001) - 10000) / 7.0;
        if (random() % 30 == 0)
            amount = random() % 2 ? -0.0 : 0.0;
        Operation op = MakeOp(amount, uint8_t(random() % 3), date, 1, 1);
        if (op.Get(Operation::status) == kOpPointe && random() % 3 == 0)
            op.Set(Operation::datePointe, date + CPDate(random() % 5) * 86400u);
        ops.push_back(op);
    }
    struct Case {
        const char* name;
        size_t readAt;    // a read of the cumulations before this operation; none past the end
        size_t secondAt;  // a second load from this operation on; none past the end
    } cases[] = {
        {"one load", ops.size(), ops.size()},
        {"a read in the middle", ops.size() / 2, ops.size()},
        {"a second load", ops.size(), ops.size() / 3},
    };
    for (const Case& c : cases) {
        Totaux().Clear(tresor);
        TresorCumul expected[3];
        for (size_t i = 0; i < ops.size(); ++i) {
            if (i == c.readAt) {
                EXPECT_EQ(Totaux().GetTresorCumul(QLMTresorCumulKind::kFinal).GetCount() > 0, i > 0) << c.name;
            }
            if (i == c.secondAt)
                Totaux().EndLoadCompte(compte);
            Totaux().AddOperation(compte, ops[i], tresor, true, false);
            const uint8_t status = ops[i].Get(Operation::status);
            const bool takes[3] = {status == kOpPointe, status != kOpPrevu, true};
            for (int k = 0; k < 3; ++k)
                if (takes[k])
                    expected[k].AddAmount(GetOperationPointeDate(ops[i]), true, ops[i].Get(Operation::montant));
        }
        // The day sums as the load leaves them, then the running sums.
        Totaux().EndLoadCompte(compte);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Written(Totaux().GetTresorCumul(QLMTresorCumulKind(k))), Written(expected[k]))
                << c.name << ", cumulation " << k;
        Totaux().EndRecompute(tresor);
        for (int k = 0; k < 3; ++k) {
            expected[k].Cumulate();
            EXPECT_EQ(Written(Totaux().GetTresorCumul(QLMTresorCumulKind(k))), Written(expected[k]))
                << c.name << ", cumulation " << k;
        }
    }
}

} // namespace
