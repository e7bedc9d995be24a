// The account's totals: the totals cache stream, a damaged cache, the row
// cache, the messages it follows, and totals kept current against a full
// recomputation after random edits.
#include "tests/account/QLMTotauxFixture.h"

#include "core/CPAlerts.h"
#include "core/CPStringLists.h"
#include "tests/core/CPDateTestSupport.h"

#include <array>
#include <map>
#include <random>
#include <tuple>

namespace {

class CompteTotauxTest : public QLMTotauxTest {
protected:
    // Gives every part of the cache something to hold: categories, a filter, opening balances,
    // operations and kept rows. Category cat5 ends up with -70 in March 2024, because the
    // sub-operation of -30 and the -20 given as last argument are both taken out of the -120.
    void FillSome()
    {
        // Categories that exist: the reading purges the items of the others.
        cat5 = AddCategorie("Alimentation");
        cat6 = AddCategorie("Salaire");
        cat7 = AddCategorie("Boissons");
        AddFiltre({0, 1, cat7});
        // The three balances add up to 6, the start of the final cumulation that the reading test
        // looks for.
        compte.SetReport({1.0, 2.0, 3.0});
        const uint32_t p = Add(MakeOp(-120.0, kOpPointe, Day(15, 3, 2024), cat5, 3, -20.0));
        AddSous(p, -30.0, cat7, 3);
        Add(MakeOp(250.0, kOpEngage, Day(2, 4, 2024), cat6, 4));
        CPArray_T<ListDataItem> rows;
        ListDataItem row;
        // One cleared row is enough, since the tests only ask whether rows are kept and how many.
        row.Clear();
        rows.AddItem(row);
        // Stored last on purpose: an operation added after this call would keep the rows from
        // being written.
        Totaux().StoreListRows(rows);
    }
    ResID cat5 = 0, cat6 = 0, cat7 = 0;
    std::vector<unsigned char> Bytes(QLMCompteTotaux& totaux, const CPDataFormat& format)
    {
        CPHandleStream stream;
        // The marker stands at the end after writing, so it must go back to the start before the
        // same bytes are read.
        totaux.WriteToStream(stream, &format);
        std::vector<unsigned char> out(stream.GetLength());
        stream.SetMarker(0, kCPFromStart);
        stream.ReadBytes(out.data(), uint32_t(out.size()));
        return out;
    }
    static void Load(CPHandleStream& stream, const std::vector<unsigned char>& bytes)
    {
        // Emptied first, so that shorter data leaves no tail of the previous load behind it. The
        // final move of the marker leaves the stream ready for reading.
        stream.SetLength(0);
        stream.SetMarker(0, kCPFromStart);
        stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        stream.SetMarker(0, kCPFromStart);
    }
};

// The register's kept rows: an operation added after they were kept, in this
// session or at the next opening, must not be missing from the register then.
TEST_F(CompteTotauxTest, KeptRowsThatAChangeHasPassedByAreNotTakenBackFromTheFile)
{
    FillSome();
    const CPDataFormat format = CPMacResourceDataFormat();
    CPArray_T<ListDataItem> rows;
    // Writes the totals as they are at the moment of the call and reads them into a second object.
    // An operation added before the call is therefore known when the cache is written, and one
    // added after it is not.
    auto readBack = [&](QLMCompteTotaux& back) {
        back.Attach();
        CPHandleStream stream;
        Load(stream, Bytes(Totaux(), format));
        back.ReadFromStream(stream, &format);
    };

    // Kept, then an operation added before the file closes: none is written.
    Add(MakeOp(-8.0, kOpEngage, Day(3, 4, 2024), cat5, 3));
    {
        QLMCompteTotaux back(compte);
        readBack(back);
        EXPECT_FALSE(back.TakeListRows(rows));
    }
    // Written fresh, then an operation added at the opening (an automatic or
    // a pending transfer) before the register shows.
    ListDataItem row;
    row.Clear();
    // Emptied before the new row goes in, so that the count of 1 further down is exact.
    rows.RemoveAllItems();
    rows.AddItem(row);
    Totaux().StoreListRows(rows);
    {
        QLMCompteTotaux back(compte);
        readBack(back);
        Add(MakeOp(-9.0, kOpEngage, Day(4, 4, 2024), cat5, 3));
        EXPECT_FALSE(back.TakeListRows(rows));
    }
    // Kept in this session: the display replays what changed since.
    Totaux().StoreListRows(rows);
    Add(MakeOp(-10.0, kOpEngage, Day(5, 4, 2024), cat5, 3));
    // Rows kept and asked for by the same object survive a later change, unlike those that have
    // gone through the stream.
    EXPECT_TRUE(Totaux().TakeListRows(rows));
    EXPECT_EQ(rows.GetCount(), 1u);
    // Taking the rows hands them over, so a second request finds none.
    EXPECT_FALSE(Totaux().TakeListRows(rows));
}

TEST_F(CompteTotauxTest, StreamReadsBackInBothByteOrders)
{
    FillSome();
    // The two formats differ in byte order on a little-endian machine, so both the direct and the
    // swapping path are covered there.
    for (CPDataFormat format : {CPNativeDataFormat(), CPMacResourceDataFormat()}) {
        const std::vector<unsigned char> written = Bytes(Totaux(), format);
        // The fixed bytes are compared only for the format that swaps. The version 3 then comes
        // out with its low byte last.
        if (format.byteOrder == kCPByteOrderSwapped) {
            EXPECT_EQ(std::vector<unsigned char>(written.begin(), written.begin() + 4),
                      (std::vector<unsigned char>{0, 0, 0, 3}));
        }
        QLMCompteTotaux back(compte);
        back.Attach();
        CPHandleStream stream;
        Load(stream, written);
        back.ReadFromStream(stream, &format);
        // Nothing may be left over: the reader must consume exactly what the writer produced.
        EXPECT_EQ(stream.GetRemaining(), 0u);
        EXPECT_EQ(back.GetCategorieItems().GetCount(), 3u);
        // Writing the read object again compares all its parts at once. It has to come before
        // TakeListRows, after which the object no longer holds the rows.
        EXPECT_EQ(Bytes(back, format), written) << "every part read back as written";
        // The sum 1 + 2 + 3 of the balances set in FillSome.
        EXPECT_DOUBLE_EQ(back.GetTresorCumul(QLMTresorCumulKind::kFinal).GetStartBalance(), 6.0);
        CPArray_T<ListDataItem> rows;
        // Taken from the second object only, so the first still has its rows for the next format.
        EXPECT_TRUE(back.TakeListRows(rows));
        EXPECT_EQ(rows.GetCount(), 1u);
        EXPECT_FALSE(back.TakeListRows(rows)) << "the rows are given once";
    }
}

// Amounts given quietly and not read since still go into the written cache.
TEST_F(CompteTotauxTest, QuietAmountsNotReadYetAreWrittenWithTheCache)
{
    const ResID cat = AddCategorie("Loyer");
    // No total is read between this call and the writing. Reading one first would hide an amount
    // that is still waiting to be entered.
    Totaux().AddCategorieAmount(kOpPointe, cat, Day(5, 2, 2024), 2, -700.0, false, true);
    const CPDataFormat format = CPMacResourceDataFormat();
    CPHandleStream stream;
    Load(stream, Bytes(Totaux(), format));
    QLMCompteTotaux back(compte);
    back.Attach();
    back.ReadFromStream(stream, &format);
    ExtMontantSet amounts;
    // Only the date was given, so the year 2024 asked for here is the one worked out from it and
    // month 2.
    back.GetCategorieTotal(cat, 2, 2024, amounts);
    EXPECT_DOUBLE_EQ(amounts.depense.pointe, -700.0);
}

TEST_F(CompteTotauxTest, DamagedCacheIsNotKeptAndTheTotalsAreRecomputed)
{
    FillSome();
    const CPDataFormat format = CPMacResourceDataFormat();
    // One good cache serves as the source of all the damaged ones, so each of them has a single
    // fault.
    const std::vector<unsigned char> good = Bytes(Totaux(), format);
    Str255 expected;
    CPGetIndString(351, 8, expected);

    std::vector<unsigned char> badTag = good;
    // The version takes 4 bytes and the amounts 48, the size of six doubles, so the tag starts at
    // 52. Flipping every bit makes the byte differ whatever its value was.
    badTag[4 + 48] ^= 0xFF; // the tag after the amounts
    CPHandleStream stream;
    Load(stream, badTag);
    QLMCompteTotaux raw(compte);
    raw.Attach();
    try {
        // Reading directly lets the error through to the caller, while LoadFromCache further down
        // turns it into a false result.
        raw.ReadFromStream(stream, &format);
        ADD_FAILURE() << "a wrong tag must raise";
    } catch (const CPException& e) {
        EXPECT_EQ(Text(e.GetMessage()), Text(expected));
        // The text is checked in full besides the comparison with the string list, so a wrong list
        // entry would show too. \217 is the e grave of Mac Roman.
        EXPECT_EQ(Text(e.GetMessage()), "Probl\217mes de lecture du compte !");
    }

    std::vector<unsigned char> badVersion = good;
    // The Mac format puts the low byte of the version last, at index 3, so the cache now claims
    // version 2 instead of 3.
    badVersion[3] = 2;
    // Cut in the middle, so the reading runs out of bytes after a beginning that is still correct.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + long(good.size() / 2));
    for (const auto& damaged : {badTag, badVersion, truncated}) {
        QLMCompteTotaux totaux(compte);
        totaux.Attach();
        Load(stream, damaged);
        // Each round uses a new object; what it answers afterwards cannot come from an earlier
        // load.
        EXPECT_FALSE(totaux.LoadFromCache(stream, &format));
        ExtMontantSet cat;
        totaux.GetCategorieTotal(cat5, 3, 2024, cat);
        // Right only if the operations have been walked again: -120 less the -30 and the -20
        // entered elsewhere is -70.
        EXPECT_DOUBLE_EQ(cat.depense.pointe, -70.0);
        CPArray_T<ListDataItem> rows;
        EXPECT_FALSE(totaux.TakeListRows(rows)) << "no part of a damaged cache is kept";
    }
    Load(stream, badVersion);
    try {
        raw.ReadFromStream(stream, &format);
        ADD_FAILURE() << "another version must raise";
    } catch (CPErrorCode code) {
        // A version that doesn't match raises a plain error code, whereas the wrong tag raised an
        // exception with a message.
        EXPECT_EQ(code, kCPErrVersion);
    }
}

TEST_F(CompteTotauxTest, OtherAccountsMessagesAreNotOperationChanges)
{
    QLMTestCompte other(&container, &group, "Autre");
    other.OpenDocument();
    // From here the totals hear of operations that are not in their own account, and they have to
    // tell the two apart by the account the message is about.
    other.AddListener(&Totaux()); // as if it had been registered there too
    Operation op = MakeOp(-10.0, kOpPointe, Day(1, 3, 2024), 5, 3);
    uint32_t position = 0;
    other.AddOperation(op, position, false);
    // The account of the totals has no operation, so a single item here would have come from the
    // other one.
    EXPECT_EQ(Totaux().GetCategorieItems().GetCount(), 0u);
}

// Rebuilding the filter totals walks every operation under a progress window
// that shows "Traitement en cours..." after 3 ticks, ends at 100 and is gone afterwards.
TEST_F(CompteTotauxTest, FilterRebuildRunsUnderAProgressWindow)
{
    // Stands in for the alert presenter and notes how the progress window is opened, moved and
    // closed. The window refers back to the recorder, which must therefore outlive it.
    struct Recorder : CPAlertPresenter {
        struct Window : CPProgress {
            explicit Window(Recorder& r) : owner(r) {}
            // The window has no closing call; its destruction is the only sign that the rebuild
            // has let go of it.
            ~Window() override { owner.closed = true; }
            void SetValue(int16_t percent) override { owner.values.push_back(percent); }
            Recorder& owner;
        };
        void ShowAlert(ConstStringPtr) override {}
        bool AskYesNo(ConstStringPtr) override { return false; }
        bool AskOkCancel(ConstStringPtr) override { return false; }
        bool AskText(ConstStringPtr, StringPtr) override { return false; }
        // The opening percentage goes into the same list as the later ones, which is why the
        // expected values start with 0 before any SetValue.
        std::unique_ptr<CPProgress> MakeProgress(ConstStringPtr message, int16_t percent, int16_t delay) override
        {
            text = std::string(CPPStringView(message));
            values.push_back(percent);
            this->delay = delay;
            // Starts from open again, so a true value at the end belongs to the window made last.
            closed = false;
            return std::make_unique<Window>(*this);
        }
        std::string text;
        std::vector<int16_t> values;
        int16_t delay = 0;
        bool closed = false;
    } recorder;
    // Done before the recorder is installed, so only the rebuild below is recorded.
    FillSome();
    const size_t before = Totaux().GetFiltreItems().GetCount();
    CPAlertPresenter* previous = CPSetAlertPresenter(&recorder);
    Totaux().RecomputeFilters();
    // Put back at once, because the recorder is a local object and must not stay reachable after
    // the test.
    CPSetAlertPresenter(previous);
    EXPECT_EQ(recorder.text, "Traitement en cours...");
    EXPECT_EQ(recorder.delay, 3);
    EXPECT_EQ(recorder.values, (std::vector<int16_t>{0, 100}));
    EXPECT_TRUE(recorder.closed);
    EXPECT_EQ(Totaux().GetFiltreItems().GetCount(), before);
    // Without a presenter the rebuild runs without a window.
    Totaux().RecomputeFilters();
    EXPECT_EQ(Totaux().GetFiltreItems().GetCount(), before);
}

// ---------------------------------------------------------------------------
// Random adds, changes and deletes of operations and sub-operations.

using Six = std::array<double, 6>;

// Fixes one order for the six amounts, expenses at 0 to 2 and receipts at 3 to 5. The "amount"
// number in a failure message is an index into this order.
Six SixOf(const ExtMontantSet& m)
{
    return {m.depense.prevu, m.depense.engage, m.depense.pointe, m.recette.prevu, m.recette.engage, m.recette.pointe};
}

// A copy of all the totals at one moment, free of the object they came from. Categories and
// filters are keyed by id, year and month, so the order in which the totals store them does not
// matter.
struct Snapshot {
    std::map<std::tuple<int, int, int>, Six> categories;
    std::map<std::tuple<int, int, int>, Six> filtres;
    std::vector<std::tuple<CPDate, int64_t, double>> tresor[3];
    Six grand;
};

// Copies values only, so a rebuild of the same totals afterwards leaves the snapshot as it was.
// Item numbers of the totals start at 1, the three cumulations at 0.
Snapshot Take(QLMCompteTotaux& totaux)
{
    Snapshot s;
    const CatTotalArray& cats = totaux.GetCategorieItems();
    for (uint32_t i = 1; i <= cats.GetCount(); ++i) {
        CatTotalItem item;
        cats.GetItem(i, item);
        s.categories[{item.Get(CatTotalItem::categorie), item.Get(CatTotalItem::year), item.Get(CatTotalItem::month)}] =
            SixOf(item.Get(CatTotalItem::montant));
    }
    const FiltresArray& filtres = totaux.GetFiltreItems();
    for (uint32_t i = 1; i <= filtres.GetCount(); ++i) {
        FiltreItem f;
        filtres.GetItem(i, f);
        for (uint32_t j = 1; j <= f.CountTotals(); ++j) {
            FiltreTotalItem t;
            f.GetTotalAt(j, t);
            s.filtres[{f.id, t.Get(FiltreTotalItem::year), t.Get(FiltreTotalItem::month)}] =
                SixOf(t.Get(FiltreTotalItem::montant));
        }
    }
    for (int k = 0; k < 3; ++k) {
        const TresorCumul& c = totaux.GetTresorCumul(QLMTresorCumulKind(k));
        for (uint32_t i = 1; i <= c.GetCount(); ++i) {
            TresorCumulItem item;
            c.GetItem(i, item);
            // Kept as a list, unlike the keyed totals, since the order of the dates is part of
            // what a cumulation must get right.
            s.tresor[k].emplace_back(item.Get(TresorCumulItem::date), item.Get(TresorCumulItem::count),
                                     item.Get(TresorCumulItem::cumul));
        }
    }
    s.grand = SixOf(totaux.GetCategoriesGrandTotal());
    return s;
}

// Equal to the cent; a key missing on one side counts as zero amounts.
void ExpectSameKeyed(const std::map<std::tuple<int, int, int>, Six>& a,
                     const std::map<std::tuple<int, int, int>, Six>& b, const char* what)
{
    // Goes through the keys of one side only, so it is run in both directions to catch a key that
    // only the other has. Zero stands in for a missing key because totals kept current may still
    // hold an item whose amounts have gone back to zero. Half a cent covers the rounding of long
    // sums.
    auto check = [&](const auto& from, const auto& other) {
        for (const auto& [key, six] : from) {
            auto found = other.find(key);
            for (int i = 0; i < 6; ++i) {
                const double o = found == other.end() ? 0.0 : found->second[i];
                EXPECT_NEAR(six[i], o, 0.005) << what << " " << std::get<0>(key) << " " << std::get<2>(key) << "/"
                                              << std::get<1>(key) << " amount " << i;
            }
        }
    };
    check(a, b);
    check(b, a);
}

class TotauxPropertyTest : public CompteTotauxTest {};

TEST_F(TotauxPropertyTest, KeptCurrentEqualsRecomputedAfterRandomEdits)
{
    // The third number is a category, as in FillSome. 3 and 4 lie within the range 0 to 4 drawn
    // for the operations below, so the edits do touch these filters.
    AddFiltre({0, 0, 0});
    AddFiltre({2, 1, 3});
    AddFiltre({0, 1, 4});
    // Fixed seeds let a failure be repeated. The account is not emptied between them, so each seed
    // after the first starts with the operations the earlier ones left.
    for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
        std::mt19937 random(seed);
        // Gives 0 to n - 1. The standard fixes the numbers of mt19937 but not those of the library
        // distributions, so a plain remainder doesn't depend on the library.
        auto pick = [&random](int n) { return int(random() % uint32_t(n)); };
        // Whole cents from -200.00 to 200.00, so expenses, receipts and now and then zero all
        // occur.
        auto cents = [&]() { return (pick(40001) - 20000) / 100.0; };
        // Days stop at 28 so that each drawn date exists in every month; the years are 2023 to
        // 2025.
        auto date = [&]() { return CPMakeDate(int16_t(1 + pick(28)), int16_t(1 + pick(12)), int16_t(2023 + pick(3))); };
        // Positions of this seed's own operations. They must follow each deletion below, or a
        // later step would use a position that no longer holds an operation.
        std::vector<uint32_t> ops;
        std::vector<std::pair<uint32_t, uint32_t>> sous; // operation, sub-operation
        for (int step = 0; step < 300; ++step) {
            // With no operation yet only an addition is possible. Otherwise adding has two chances
            // in six, so the account tends to grow.
            const int action = ops.empty() ? 0 : pick(6);
            if (action == 0 || action == 1) {
                const CPDate d = date();
                // The budget month is the one before the date, the same or the one after, wrapped
                // at the year's end. For January, (1 + 0 + 10) % 12 + 1 gives 12, and the next two
                // draws give 1 and 2.
                Operation op = MakeOp(cents(), uint8_t(pick(3)), d, int16_t(pick(5)),
                                      int16_t(1 + (CPGetDateParts(d).month + pick(3) + 10) % 12),
                                      pick(3) == 0 ? cents() / 10 : 0.0);
                if (pick(4) == 0)
                    op.Set(Operation::datePointe, date());
                ops.push_back(Add(op));
            } else if (action == 2) {
                const uint32_t p = ops[size_t(pick(int(ops.size())))];
                Operation op;
                // The stored operation is read first, so the fields not drawn again keep their
                // values, among them whatever links it to its sub-operations.
                compte.ReadOperation(p, op);
                op.Set(Operation::montant, cents());
                op.Set(Operation::status, uint8_t(pick(3)));
                op.Set(Operation::categorie, int16_t(pick(5)));
                if (pick(2))
                    op.Set(Operation::date, date());
                // 0 removes the date, so a change can also take back one that was set earlier.
                op.Set(Operation::datePointe, pick(2) ? date() : 0);
                compte.ChangeOperation(p, op);
            } else if (action == 3) {
                const size_t i = size_t(pick(int(ops.size())));
                const uint32_t p = ops[i];
                compte.DeleteOperation(p);
                ops.erase(ops.begin() + long(i));
                // The sub-operations go with their operation, so their pairs are dropped too and
                // no later step picks one of them.
                std::erase_if(sous, [p](const auto& s) { return s.first == p; });
            } else if (action == 4) {
                const uint32_t p = ops[size_t(pick(int(ops.size())))];
                sous.emplace_back(p, AddSous(p, cents(), int16_t(pick(5)), int16_t(1 + pick(12)),
                                             pick(3) == 0 ? cents() / 10 : 0.0));
            } else if (!sous.empty()) {
                const size_t i = size_t(pick(int(sous.size())));
                // The pair is copied out, so both numbers stay usable whatever happens to the
                // list.
                const auto [p, sp] = sous[i];
                // Half of these steps change the sub-operation and half delete it. When none
                // exists, the whole step does nothing.
                if (pick(2)) {
                    SousOperation s;
                    compte.ReadSousOperation(sp, s);
                    s.Set(SousOperation::montant, cents());
                    s.Set(SousOperation::categorie, int16_t(pick(5)));
                    s.Set(SousOperation::mois, int16_t(1 + pick(12)));
                    compte.ChangeSousOperation(p, s, sp);
                } else {
                    compte.DeleteSousOperation(p, sp);
                    sous.erase(sous.begin() + long(i));
                }
            }
        }
        // The order counts: the kept totals are copied first, because Rebuild replaces them in the
        // same object.
        const Snapshot kept = Take(Totaux());
        Totaux().Rebuild();
        const Snapshot recomputed = Take(Totaux());
        ExpectSameKeyed(kept.categories, recomputed.categories, "category");
        ExpectSameKeyed(kept.filtres, recomputed.filtres, "filter");
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(kept.grand[i], recomputed.grand[i], 0.005) << "grand total " << i;
        for (int k = 0; k < 3; ++k) {
            // Dates and counts must agree exactly, and an entry on one side only is an error,
            // unlike in the keyed totals. The check also guards the indexing of the second list.
            ASSERT_EQ(kept.tresor[k].size(), recomputed.tresor[k].size()) << "cumulation " << k << " seed " << seed;
            for (size_t i = 0; i < kept.tresor[k].size(); ++i) {
                EXPECT_EQ(std::get<0>(kept.tresor[k][i]), std::get<0>(recomputed.tresor[k][i]));
                EXPECT_EQ(std::get<1>(kept.tresor[k][i]), std::get<1>(recomputed.tresor[k][i]));
                EXPECT_NEAR(std::get<2>(kept.tresor[k][i]), std::get<2>(recomputed.tresor[k][i]), 0.005);
            }
        }
        // Ends at the first seed that fails, so the message names the one to run again.
        if (HasFailure())
            FAIL() << "seed " << seed;
    }
}

} // namespace

namespace {

class RealTotauxHooksTest : public QLMTwoAccountsWithRealTotaux {};

TEST_F(RealTotauxHooksTest, TreasuryCumulationMatchesAWalkOfTheAccount)
{
    // Three different balances, so that a cumulation starting from the wrong one would show.
    courant.SetReport({5.0, 20.0, 100.0});
    uint32_t p = 0;
    // Dated 3 March but pointed on 6 March, so cumulations that go by different dates order it
    // differently against the operations of 4 March.
    Operation a = MakeOp("a", -40.0, kOpPointe, Day(3, 3, 2024), Day(6, 3, 2024));
    courant.AddOperation(a, p, false);
    Operation b = MakeOp("b", 75.0, kOpEngage, Day(4, 3, 2024));
    courant.AddOperation(b, p, false);
    Operation c = MakeOp("c", -12.5, kOpPrevu, Day(4, 3, 2024));
    courant.AddOperation(c, p, false);
    // p holds the position of the last addition, so this removes "c". Its -12.5 has to leave the
    // cumulations again.
    courant.DeleteOperation(p);

    // Bound only after the edits, so it sees the account in its final state and owes nothing to
    // the messages sent on the way.
    QLMTestTotaux walk;
    walk.BindToCompte(courant);
    for (QLMTresorKind kind : {QLMTresorKind::kPointe, QLMTresorKind::kEngage, QLMTresorKind::kPrevu}) {
        double initial = 0, expectedInitial = 0;
        std::vector<QLMTresorEntry> entries, expected;
        courant.GetTotaux()->GetTresorCumulation(kind, initial, entries);
        walk.GetTresorCumulation(kind, expectedInitial, expected);
        EXPECT_DOUBLE_EQ(initial, expectedInitial);
        // Stops before the loop, which uses the indexes of one list on both.
        ASSERT_EQ(entries.size(), expected.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].date, expected[i].date);
            // The amounts are whole or end in .5, which doubles hold exactly, so the comparison
            // needs no wider tolerance.
            EXPECT_DOUBLE_EQ(entries[i].balance, expected[i].balance);
        }
    }
    // Nothing was entered in the second account, so its totals must not have picked up the changes
    // of the first.
    EXPECT_EQ(RealTotaux(carte).GetTresorCumul(QLMTresorCumulKind::kFinal).GetCount(), 0u);
}

} // namespace

// A load takes each date's month in the time zone of that load, for the
// operation and its sub-operation, whether walked or fed; what it kept of a
// date does not outlive it. At 23:30 UTC on 31 December a zone an hour ahead
// is in January already, and month 7 nearest to that date is a year later.
TEST_F(CompteTotauxTest, EachLoadTakesItsDatesInTheTimeZoneOfThatLoad)
{
    const ResID cat = AddCategorie("Voyages"), sousCat = AddCategorie("Hotels");
    // In UTC the nearest July is that of 2023, five months back against seven ahead. An hour
    // further east it is January 2024, both Julys are six months away and the later one is
    // expected.
    const CPDate date = CPDateFromUnixTime(1704065400); // 2023-12-31 23:30:00 UTC
    const uint32_t p = Add(MakeOp(-50.0, kOpEngage, date, cat, 7));
    AddSous(p, -20.0, sousCat, 7);
    Operation op;
    // Read after the sub-operation was added, because the stored operation is what leads to its
    // first sub-operation.
    compte.ReadOperation(p, op);
    SousOperation sousOp;
    uint32_t sousPosition = 0;
    ASSERT_TRUE(compte.GetFirstSousOperation(op, sousOp, sousPosition));
    const std::vector<SousOperation> sousOps{sousOp};
    struct Case {
        const char* zone;
        bool fed;
        uint16_t year;
    };
    // The zones alternate, so each load follows one made in the other zone. A month remembered
    // from the load before would put the amounts in the wrong year.
    for (const Case& c : {Case{"UTC0", false, 2023}, Case{"CET-1", false, 2024}, Case{"UTC0", true, 2023},
                          Case{"CET-1", true, 2024}}) {
        SCOPED_TRACE(std::string(c.zone) + (c.fed ? " fed" : " walked"));
        // In this notation the sign counts westward, so CET-1 is one hour ahead of UTC.
        CPScopedTimeZone zone(c.zone);
        if (c.fed) {
            // The fed way needs its steps in this order: clear, begin, feed each operation
            // together with its sub-operations, end. The totals don't look the sub-operations up
            // here; they come from the caller.
            Totaux().ClearAll();
            ASSERT_TRUE(Totaux().BeginFedRecompute());
            Totaux().FeedOperation(op, sousOps);
            Totaux().EndFedRecompute();
        } else {
            Totaux().Rebuild();
        }
        const uint16_t other = c.year == 2023 ? 2024 : 2023;
        // The sub-operation's -20 goes to its own category, which leaves -30 of the -50 here.
        EXPECT_DOUBLE_EQ(Cat(cat, 7, c.year).Total(), -30.0);
        EXPECT_DOUBLE_EQ(Cat(sousCat, 7, c.year).Total(), -20.0);
        // The other year must be empty, which also shows that the previous load has been cleared
        // away.
        EXPECT_DOUBLE_EQ(Cat(cat, 7, other).Total(), 0.0);
        EXPECT_DOUBLE_EQ(Cat(sousCat, 7, other).Total(), 0.0);
        // An amount added after the load, in the other zone, takes that zone's month.
        CPScopedTimeZone after(c.year == 2023 ? "CET-1" : "UTC0");
        // The same date and month as in the load, yet the amount must land in the other year,
        // where it stands alone as -1.
        Totaux().AddCategorieAmount(kOpEngage, cat, date, 7, -1.0, false, true);
        EXPECT_DOUBLE_EQ(Cat(cat, 7, other).Total(), -1.0);
    }
}
