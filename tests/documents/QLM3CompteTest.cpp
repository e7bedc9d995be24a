// The account on its file: the data fork's layout, ids, the checks and
// repairs of the opening, the settings records, and the account's own
// behaviours (balances, 'CPTE' messages, undo) on the real file.
#include "account/QLMCompteAction.h"
#include "core/CPFileUtils.h"
#include "documents/QLMComptePreferencesSet.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

constexpr size_t kSlot = 256;

double BigDoubleAt(const QLMBytes& b, size_t at)
{
    const uint64_t bits = uint64_t(QLMBigLong(b, at)) << 32 | QLMBigLong(b, at + 4);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Runs f, which must raise CPException; answers its message.
template <class F>
std::string RaisedMessage(F f)
{
    try {
        f();
    } catch (const CPException& e) {
        return std::string(CPPStringView(e.GetMessage()));
    } catch (CPErrorCode code) {
        return "code " + std::to_string(code);
    }
    return "nothing raised";
}

TEST_F(QLM3CompteTest, NewFileHasAHeaderOnlyAndATrailerWhileClosed)
{
    {
        auto compte = Open(true);
        EXPECT_EQ(fs::file_size(Path()), 512u);
    }
    QLMBytes bytes = QLMReadFile(Path());
    // The trailer: a type-4 block header, then the totals' own stream, and
    // nothing after it.
    const QLMBytes stream = QLMEmptyTotalsStream();
    ASSERT_EQ(bytes.size(), 512u + 18 + stream.size());
    EXPECT_EQ(QLMBigLong(bytes, 0), kDataMarker);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(QLMBigLong(bytes, 512), kDataMarker);
    EXPECT_EQ(bytes[512 + 4], 4);
    // The cache is in the host's own byte order.
    EXPECT_TRUE(std::equal(stream.begin(), stream.end(), bytes.begin() + 530));
    {
        // The next opening takes the cache and leaves the trailer on the
        // file; the first change cuts it off before it is made.
        auto compte = Open(false);
        EXPECT_EQ(Totaux(*compte).reads, 1);
        EXPECT_EQ(Totaux(*compte).recomputes, 0);
        EXPECT_EQ(QLMReadFile(Path()), bytes);
        Add(*compte, "Loyer", -500);
        EXPECT_EQ(fs::file_size(Path()), 512u + kSlot);
    }
    EXPECT_EQ(fs::file_size(Path()), 512u + kSlot + 18 + stream.size());
}

// A file opened from its cache keeps the cache on disk only while nothing
// changes: the first change cuts it off (synced) before it is made, so that
// what a crash leaves then opens from its slots, never from a cache the
// change belies.
TEST_F(QLM3CompteTest, TheFirstChangeCutsTheCacheOffTheFileBeforeItIsMade)
{
    struct Case {
        const char* what;
        std::function<void(QLM3Compte&, uint32_t)> change;
    };
    const Case cases[] = {
        {"an operation changed in place",
         [](QLM3Compte& compte, uint32_t position) {
             Operation op;
             compte.ReadOperation(position, op);
             op.Set(Operation::montant, -99.0);
             compte.ChangeOperation(position, op);
         }},
        {"the opening balances, in the header alone",
         [](QLM3Compte& compte, uint32_t) { compte.SetReport(MontantSet{1, 2, 3}); }},
    };
    for (const Case& c : cases) {
        uint32_t first = 0;
        {
            auto compte = Open(true);
            first = Add(*compte, "Un", -10);
            Add(*compte, "Deux", -20);
        }
        const size_t closed = fs::file_size(Path());
        QLMBytes crashed;
        {
            auto compte = Open(false);
            EXPECT_EQ(Totaux(*compte).reads, 1) << c.what;
            c.change(*compte, first);
            crashed = QLMReadFile(Path()); // every write is on disk: what a crash now leaves
        }
        EXPECT_EQ(crashed.size(), 512u + 2 * kSlot) << c.what;
        EXPECT_LT(crashed.size(), closed) << c.what;
        QLMWriteFile(Path(), crashed);
        auto compte = Open(false);
        EXPECT_EQ(Totaux(*compte).reads, 0) << c.what;
        EXPECT_EQ(Totaux(*compte).recomputes, 1) << c.what;
    }
}

TEST_F(QLM3CompteTest, OperationIdsAdvanceByTwoAndSubOperationIdsNeverRepeat)
{
    auto compte = Open(true);
    const uint16_t a = compte->GetInfos().Get(CompteInfos::autoIncrement);
    const uint32_t p1 = Add(*compte, "Un", -10);
    const uint32_t p2 = Add(*compte, "Deux", -20);
    Operation op1, op2;
    compte->ReadOperation(p1, op1);
    compte->ReadOperation(p2, op2);
    EXPECT_EQ(IdOf(op1), a + 1);
    EXPECT_EQ(IdOf(op2), a + 3);
    EXPECT_EQ(compte->GetInfos().Get(CompteInfos::autoIncrement), a + 4);
    EXPECT_EQ(p2, p1 + kSlot);

    std::vector<uint32_t> subs;
    for (double part : {-4.0, -6.0}) {
        SousOperation s = MakeSousOp(op2, part);
        uint32_t sp = 0;
        compte->AddSousOperation(p2, s, sp);
        subs.push_back(sp);
    }
    SousOperation third = MakeSousOp(op2, -10);
    uint32_t p3 = 0;
    compte->AddSousOperation(p2, third, p3);
    EXPECT_EQ(IdOf(third), 3); // beside two live ones
    EXPECT_EQ(third.Get(SousOperation::operation), uint16_t(IdOf(op2)));
    compte->ReadOperation(p2, op2);
    EXPECT_EQ(op2.Get(Operation::sousOpsNbr), 3);
    EXPECT_EQ(op2.Get(Operation::montantSousOp), -20.0);

    // With the second deleted the count says 2, yet 3 is taken: the next is 4.
    compte->DeleteSousOperation(p2, subs[1]);
    SousOperation fourth = MakeSousOp(op2, 0);
    uint32_t p4 = 0;
    compte->AddSousOperation(p2, fourth, p4);
    EXPECT_EQ(IdOf(fourth), 4);
}

TEST_F(QLM3CompteTest, ChangesReachTheFileBeforeTheCallReturns)
{
    auto compte = Open(true);
    const uint32_t p = Add(*compte, "Salaire", 1200, kOpPointe);
    Operation op;
    compte->ReadOperation(p, op);
    op.Set(Operation::montant, 1250.0);
    compte->ChangeOperation(p, op);
    // Read while the account is still open: slot and header are on disk.
    const QLMBytes bytes = QLMReadFile(Path());
    ASSERT_EQ(bytes.size(), 512u + kSlot);
    QLM3Operation disk;
    std::memcpy(disk.Bytes(), bytes.data() + 512, QLM3Operation::kSize);
    const CPDataFormat format{2, 1, 1};
    QLM3OperationFromFormat(disk, &format);
    EXPECT_EQ(disk.Get(QLM3Operation::montant), 1250.0);
    EXPECT_EQ(QLMBigShort(bytes, 344), 1); // nbOfOperations
    QLM3CompteInfos infos;
    std::memcpy(infos.Bytes(), bytes.data(), QLM3CompteInfos::kSize);
    QLM3CompteInfosFromFormat(infos, &format);
    EXPECT_EQ(infos.Get(QLM3CompteInfos::total).pointe, 1250.0);
    EXPECT_EQ(infos.Get(QLM3CompteInfos::modificationAppVersion), 9);
}

TEST_F(QLM3CompteTest, FileOfAnotherVersionIsRefused)
{
    Open(true).reset();
    QLMBytes bytes = QLMReadFile(Path());
    bytes[18] = 1;
    QLMWriteFile(Path(), bytes);
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "Impossible d'ouvrir cette version de compte !");
}

// Sums of the slots against the header's total: within 0.1 nothing is asked.
// The recompute counts each operation's live sub-operations afresh, however
// their slots interleave with other operations' and deleted ones.
TEST_F(QLM3CompteTest, RecomputeCountsEachOperationsLiveSubOperationsWhereverTheirSlotsLie)
{
    std::vector<uint32_t> ops;
    {
        auto compte = Open(true);
        for (const char* libelle : {"Courses", "Loyer", "Essence"})
            ops.push_back(Add(*compte, libelle, -100));
        Operation op[3];
        for (size_t i = 0; i < 3; ++i)
            compte->ReadOperation(ops[i], op[i]);
        uint32_t doomed = 0;
        const std::pair<size_t, double> parts[] = {{0, -1}, {2, -10}, {0, -2}, {2, -20}, {0, -4}};
        for (const auto& [owner, part] : parts) {
            SousOperation s = MakeSousOp(op[owner], part);
            uint32_t sp = 0;
            compte->AddSousOperation(ops[owner], s, sp);
            if (part == -20)
                doomed = sp;
        }
        compte->DeleteSousOperation(ops[2], doomed);
    }
    // Counts and sums gone stale on the file: the recompute must find them again.
    QLMBytes bytes = QLMReadFile(Path());
    for (const uint32_t position : ops) {
        QLMPutBigShort(bytes, position + QLM3Operation::sousOpsNbr.offset, 9);
        QLMPutBigDouble(bytes, position + QLM3Operation::montantSousOp.offset, 99.0);
    }
    QLMWriteFile(Path(), bytes);

    auto compte = Open(false, "Courant.cpt", false);
    const std::pair<int16_t, double> expected[] = {{3, -7.0}, {0, 0.0}, {1, -10.0}};
    for (size_t i = 0; i < 3; ++i) {
        Operation op;
        compte->ReadOperation(ops[i], op);
        EXPECT_EQ(op.Get(Operation::sousOpsNbr), expected[i].first) << i;
        EXPECT_EQ(op.Get(Operation::montantSousOp), expected[i].second) << i;
    }
    // Mended on the file too.
    bytes = QLMReadFile(Path());
    EXPECT_EQ(QLMBigShort(bytes, ops[0] + QLM3Operation::sousOpsNbr.offset), 3);
    EXPECT_EQ(QLMBigShort(bytes, ops[1] + QLM3Operation::sousOpsNbr.offset), 0);
}

TEST_F(QLM3CompteTest, RepairIsAskedOnlyBeyondATenthOfDifference)
{
    {
        auto compte = Open(true);
        Add(*compte, "Un", -100.0);
    }
    const QLMBytes clean = QLMReadFile(Path());
    struct Case {
        double stored;
        bool asked;
    };
    for (const Case& c : {Case{-100.1, false}, Case{-99.9, false}, Case{-100.1001, true}, Case{-99.8999, true}}) {
        QLMBytes bytes = clean;
        QLMPutBigDouble(bytes, 302 + 8, c.stored); // total.engage
        QLMWriteFile(Path(), bytes);
        presenter.asked.clear();
        auto compte = Open(false);
        EXPECT_EQ(!presenter.asked.empty(), c.asked) << c.stored;
        if (c.asked) {
            EXPECT_EQ(presenter.asked.front(), "Le compte est endommag\216, le r\216parer ?");
        }
        MontantSet total;
        compte->GetSoldes(total);
        EXPECT_EQ(total.engage, -100.0);
    }
    // Declining the repair stops the opening silently and writes nothing.
    QLMBytes bytes = clean;
    QLMPutBigShort(bytes, 344, 7); // nbOfOperations
    QLMWriteFile(Path(), bytes);
    presenter.answer = false;
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "code 0");
    EXPECT_EQ(QLMReadFile(Path()), bytes);
}

// A part's operation is known by its id wherever its slot lies: a part whose VAT is no number is damage
// when its operation is live, even from a slot before it, and counts in nothing when its operation is
// deleted. Repaired, the VAT is 0 and the operation's VAT of its parts follows.
TEST_F(QLM3CompteTest, APartsDamageCountsByItsOperationWhereverItLies)
{
    {
        auto compte = Open(true);
        Add(*compte, "Zero", -5);
        AddSplit(*compte, "Un", -10, {-10});
    }
    const size_t un = 512 + kSlot, part = 512 + 2 * kSlot;
    QLMBytes moved = QLMReadFile(Path());
    // The part first, then its operation.
    std::swap_ranges(moved.begin() + long(un), moved.begin() + long(part), moved.begin() + long(part));
    QLMPutBigDouble(moved, un + QLM3SousOperation::montantTva.offset, std::numeric_limits<double>::quiet_NaN());
    const std::string repair = "Le compte est endommag\216, le r\216parer ?";
    {
        QLMWriteFile(Path(), moved);
        presenter.asked.clear();
        auto compte = Open(false);
        EXPECT_EQ(presenter.asked, std::vector<std::string>{repair});
        Operation op;
        compte->ReadOperation(uint32_t(part), op);
        EXPECT_EQ(op.Get(Operation::montantTvaSousOp), 0.0);
    }
    EXPECT_EQ(BigDoubleAt(QLMReadFile(Path()), un + QLM3SousOperation::montantTva.offset), 0.0);
    // Its operation deleted, the header counting the other alone: nothing to ask, the part left as it is.
    QLMBytes orphan = moved;
    orphan[part + 5] = 1;
    QLMPutBigDouble(orphan, QLM3CompteInfos::total.offset + sizeof(Montant), -5);
    QLMPutBigShort(orphan, QLM3CompteInfos::nbOfOperations.offset, 1);
    QLMWriteFile(Path(), orphan);
    presenter.asked.clear();
    {
        auto compte = Open(false);
        EXPECT_TRUE(presenter.asked.empty());
        EXPECT_EQ(Contents(*compte), std::vector<std::string>{"Zero -5"});
    }
    EXPECT_TRUE(std::isnan(BigDoubleAt(QLMReadFile(Path()), un + QLM3SousOperation::montantTva.offset)));
}

TEST_F(QLM3CompteTest, TotalsAreRecomputedOnlyAfterThirtyDays)
{
    Open(true).reset();
    for (auto [days, recomputed] : {std::pair{29, false}, std::pair{31, true}}) {
        QLMBytes bytes = QLMReadFile(Path());
        QLMPutBigLong(bytes, 366, uint32_t(CPGetCurrentDate() - days * 86400)); // lastReloadDate
        QLMWriteFile(Path(), bytes);
        auto compte = Open(false);
        EXPECT_EQ(Totaux(*compte).recomputes, recomputed ? 1 : 0) << days;
        EXPECT_EQ(Totaux(*compte).reads, recomputed ? 0 : 1) << days;
    }
    // Without a readable cache the opening recomputes whatever the date.
    QLMBytes bytes = QLMReadFile(Path());
    bytes.resize(512);
    QLMWriteFile(Path(), bytes);
    auto compte = Open(false);
    EXPECT_EQ(Totaux(*compte).recomputes, 1);
}

TEST_F(QLM3CompteTest, HeaderFieldsAndSettingsComeBackAfterReopening)
{
    {
        auto compte = Open(true);
        compte->SetPassword(true, PStr("s\216same"));
        compte->SetType(3);
        compte->SetReport(MontantSet{5, 20, 100});
        compte->SetLockDate(Day(31, 12, 2024));
        QLMCompteTresorPrefs tresor;
        compte->GetTresorPrefs(tresor);
        tresor.Set(QLMCompteTresorPrefs::horizZoom, int16_t(7));
        compte->SetTresorPrefs(tresor);
        QLMComptePointagePrefs pointage;
        InitQLMComptePointagePrefs(pointage);
        for (size_t i = 0; i < pointage.kSize; ++i)
            pointage.Bytes()[i] = uint8_t(i * 7);
        compte->SetPointagePrefs(pointage);
    }
    // The password is never on disk as typed.
    const QLMBytes bytes = QLMReadFile(Path());
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("s\216same"), std::string::npos);

    dialogs.passwords = {"s\216same"};
    auto compte = Open(false);
    Str255 password;
    EXPECT_TRUE(compte->GetPassword(password));
    EXPECT_EQ(Text(password), "s\216same");
    EXPECT_EQ(compte->GetType(), 3);
    MontantSet report;
    compte->GetReport(report);
    EXPECT_EQ(report.engage, 20.0);
    EXPECT_EQ(compte->GetLockDate(), Day(31, 12, 2024));
    QLMCompteTresorPrefs tresor;
    compte->GetTresorPrefs(tresor);
    EXPECT_EQ(tresor.Get(QLMCompteTresorPrefs::horizZoom), 7);
    QLMComptePointagePrefs pointage;
    compte->GetPointagePrefs(pointage);
    QLMComptePointagePrefs expected;
    InitQLMComptePointagePrefs(expected);
    for (size_t i = 0; i < expected.kSize; ++i)
        expected.Bytes()[i] = uint8_t(i * 7);
    EXPECT_EQ(std::memcmp(pointage.Bytes(), expected.Bytes(), expected.kSize), 0);
    // The settings records are there under their names.
    Str255 name;
    compte->GetPrefsSet()->GetResourceName(1005, name);
    EXPECT_EQ(Text(name), "Tr\216sorerie");
    EXPECT_TRUE(compte->GetPrefsSet()->HasResource(1083));
}

TEST_F(QLM3CompteTest, PasswordRefusedStopsTheOpeningSilently)
{
    {
        auto compte = Open(true);
        compte->SetPassword(true, PStr("secret"));
    }
    const QLMBytes before = QLMReadFile(Path());
    dialogs.passwords = {"faux", "encore faux"};
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "code 0");
    EXPECT_EQ(QLMReadFile(Path()), before);
}

TEST_F(QLM3CompteTest, PreferenceRecordsConvertByTheirId)
{
    auto compte = Open(true);
    CPResourceSet* prefs = compte->GetPrefsSet();
    // A known record is stored big-endian: the tresor zoom of 50 reads 00 32.
    QLMCompteTresorPrefs tresor;
    InitQLMCompteTresorPrefs(tresor);
    InitQLMCompteTresorPrefsDefaults(tresor);
    tresor.Set(QLMCompteTresorPrefs::horizZoom, int16_t(50));
    prefs->SetResource(1005, PStr("Tr\216sorerie"), &tresor, int32_t(sizeof(tresor)));
    unsigned char raw[28] = {};
    CPDataFormat format;
    prefs->ReadResourceRaw(1005, format, raw, 28);
    EXPECT_EQ(raw[8], 0x00);
    EXPECT_EQ(raw[9], 0x32);

    // An id outside the table is stored as it is, with one alert sound a call.
    auto counter = std::make_unique<QLMBeepCounter>();
    QLMBeepCounter* beeps = counter.get();
    CPSetPlatformServices(std::move(counter));
    const unsigned char data[4] = {1, 2, 3, 4};
    prefs->SetResource(950, PStr("Autre"), data, 4);
    EXPECT_EQ(beeps->beeps, 1);
    unsigned char back[4] = {};
    prefs->ReadResourceRaw(950, format, back, 4);
    EXPECT_EQ(std::memcmp(back, data, 4), 0);
    prefs->ReadResource(950, back, 4);
    EXPECT_EQ(beeps->beeps, 2);
    // The separators and the owners' blocks are never converted nor beeped at.
    prefs->SetResource(10030, PStr("Bloc"), data, 4);
    prefs->ReadResourceRaw(10030, format, back, 4);
    EXPECT_EQ(std::memcmp(back, data, 4), 0);
    EXPECT_EQ(beeps->beeps, 2);
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

// ---------------------------------------------------------------------------
// The account's behaviours on the file

TEST_F(QLM3CompteTest, BalancesAndMessagesFollowAddsChangesAndDeletes)
{
    auto compte = Open(true);
    const uint32_t p = Add(*compte, "Salaire", 100, kOpPointe);
    Operation op;
    compte->ReadOperation(p, op);
    Operation changed = op;
    changed.Set(Operation::status, kOpEngage);
    changed.Set(Operation::montant, 80.0);
    compte->ChangeOperation(p, changed);
    MontantSet total;
    compte->GetSoldes(total);
    EXPECT_EQ(total.pointe, 0.0);
    EXPECT_EQ(total.engage, 80.0);
    EXPECT_EQ(compte->GetMontants().recette, 80.0);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{6, 7}));

    const uint32_t q = Add(*compte, "Courses", -100);
    compte->ReadOperation(q, op);
    uint32_t s1 = 0, s2 = 0;
    SousOperation a = MakeSousOp(op, -60);
    SousOperation b = MakeSousOp(op, -40);
    compte->AddSousOperation(q, a, s1);
    compte->AddSousOperation(q, b, s2);
    recorder.codes.clear();
    compte->DeleteOperation(q);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{11, 11, 8}));
    EXPECT_EQ(compte->GetOperationCount(), 1);
    recorder.codes.clear();
    compte->DeleteOperation(q); // already deleted: nothing
    EXPECT_TRUE(recorder.codes.empty());

    // The lock date refuses an earlier operation and stores nothing.
    compte->SetLockDate(Day(1, 5, 2025));
    Operation early = MakeOp("Ancienne", -5, kOpEngage, Day(2, 4, 2025));
    uint32_t ignored = 0;
    EXPECT_EQ(RaisedMessage([&] { compte->AddOperation(early, ignored, false); }),
              "Impossible d'ajouter l'op\216ration Ancienne \210 une date ant\216rieure \210 la date de verrouillage.");
    EXPECT_EQ(Contents(*compte), std::vector<std::string>{"Salaire 80"});
    compte.reset();
    auto again = Open(false);
    EXPECT_EQ(Contents(*again), std::vector<std::string>{"Salaire 80"});
    again->GetSoldes(total);
    EXPECT_EQ(total.engage, 80.0);
}

class ScriptedAction : public QLMCompteAction {
public:
    ScriptedAction(QLMCompte& compte, std::function<bool(ScriptedAction&)> script)
        : QLMCompteAction(437, 18, 437, 19, compte), fScript(std::move(script))
    {
    }

protected:
    bool DoChanges() override { return fScript(*this); }

private:
    std::function<bool(ScriptedAction&)> fScript;
};

TEST_F(QLM3CompteTest, UndoneDeleteBringsBackTheOperationWithItsSubOperations)
{
    auto compte = Open(true);
    const uint32_t position = Add(*compte, "Courses", -100);
    Operation op;
    compte->ReadOperation(position, op);
    for (double part : {-60.0, -40.0}) {
        SousOperation s = MakeSousOp(op, part);
        uint32_t sp = 0;
        compte->AddSousOperation(position, s, sp);
    }
    ScriptedAction action(*compte, [&](ScriptedAction& a) {
        Operation current;
        compte->ReadOperation(position, current);
        std::vector<uint32_t> subs;
        SousOperation s;
        uint32_t sp = 0;
        for (bool m = compte->GetFirstSousOperation(current, s, sp); m; m = compte->GetNextSousOperation(current, s, sp))
            subs.push_back(sp);
        for (uint32_t sub : subs)
            a.DeleteSousOperation(position, sub, true);
        a.DeleteOperation(position);
        return true;
    });
    ASSERT_TRUE(action.Do());
    EXPECT_TRUE(Contents(*compte).empty());
    ASSERT_TRUE(action.Undo());
    const auto restored = std::vector<std::string>{"Courses -100 [-40] [-60]"};
    EXPECT_EQ(Contents(*compte), restored);
    ASSERT_TRUE(action.Redo());
    EXPECT_TRUE(Contents(*compte).empty());
    ASSERT_TRUE(action.Undo());
    EXPECT_EQ(Contents(*compte), restored);
    MontantSet total;
    compte->GetSoldes(total);
    EXPECT_EQ(total.engage, -100.0);
    // What the action left is what the file holds.
    compte.reset();
    auto again = Open(false);
    EXPECT_EQ(Contents(*again), restored);
    // Ids of live operations stay distinct.
    std::set<int32_t> ids;
    Operation o;
    uint32_t p = 0;
    for (bool more = again->GetFirstOperation(o, p); more; more = again->GetNextOperation(o, p))
        EXPECT_TRUE(ids.insert(IdOf(o)).second);
}

TEST_F(QLM3CompteTest, ClosedFileBalancesAreReadFromItsHeader)
{
    {
        auto other = Open(true, "Epargne.cpt");
        other->SetReport(MontantSet{0, 0, 1000});
        Add(*other, "Virement", 250, kOpEngage);
    }
    auto compte = Open(true);
    MontantSet soldes;
    ASSERT_TRUE(compte->GetFileSoldes(Spec("Epargne.cpt"), soldes));
    EXPECT_EQ(soldes.pointe, 1000.0);
    EXPECT_EQ(soldes.engage, 250.0);
    EXPECT_FALSE(compte->GetFileSoldes(Spec("Absent.cpt"), soldes));
    QLMWriteFile(Path("Texte.cpt"), QLMBytes(600, 'x'));
    EXPECT_FALSE(compte->GetFileSoldes(Spec("Texte.cpt"), soldes));
    // A header whose total is no number gives no balance rather than a NaN.
    QLMBytes damaged = QLMReadFile(Path("Epargne.cpt"));
    const size_t total = QLM3CompteInfos::total.offset + sizeof(Montant); // its committed amount
    const uint64_t nan = 0x7FF8000000000000ull;
    for (int i = 0; i < 8; ++i)
        damaged[total + size_t(i)] = uint8_t(nan >> (56 - 8 * i));
    QLMWriteFile(Path("Nan.cpt"), damaged);
    EXPECT_FALSE(compte->GetFileSoldes(Spec("Nan.cpt"), soldes));
}

// ---------------------------------------------------------------------------
// Ids beyond the 16-bit counter

// Writes an account file of operations with the given ids (0 in `deleted` marks them deleted).
void WriteCraftedFile(const fs::path& path, const std::vector<int32_t>& ids, const std::vector<bool>& deleted,
                      uint16_t counter)
{
    const CPDataFormat format{2, 1, 1};
    QLMBytes bytes(512 + ids.size() * kSlot, 0);
    uint16_t live = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        QLM3Operation op;
        InitQLM3Operation(op);
        CompteDataHeader h = op.Get(QLM3Operation::header);
        h.Set(CompteDataHeader::dataID, ids[i]);
        h.Set(CompteDataHeader::deleted, deleted[i] ? 1 : 0);
        op.Set(QLM3Operation::header, h);
        op.Set(QLM3Operation::montant, 0.0);
        live = uint16_t(live + (deleted[i] ? 0 : 1));
        QLM3OperationToFormat(op, &format);
        std::memcpy(bytes.data() + 512 + i * kSlot, op.Bytes(), QLM3Operation::kSize);
    }
    QLM3CompteInfos infos;
    InitQLM3CompteInfos(infos);
    infos.Set(QLM3CompteInfos::autoIncrement, counter);
    infos.Set(QLM3CompteInfos::nbOfOperations, live);
    QLM3CompteInfosToFormat(infos, &format);
    std::memcpy(bytes.data(), infos.Bytes(), QLM3CompteInfos::kSize);
    QLMWriteFile(path, bytes);
}

TEST_F(QLM3CompteTest, SpentCounterTakesTheLowestFreeIdOrRefuses)
{
    Open(true).reset();
    // Ids 1 to 10 with 4 deleted, and one whose low 16 bits are 5's.
    std::vector<int32_t> ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x10006};
    std::vector<bool> deleted(ids.size(), false);
    deleted[3] = true;
    ids.push_back(0x10005);
    deleted.push_back(true);
    WriteCraftedFile(Path(), ids, deleted, 0xFFFE);
    {
        auto compte = Open(false);
        Operation op = MakeOp("Nouvelle", -1, kOpEngage, Day(1, 4, 2025));
        uint32_t p = 0;
        compte->AddOperation(op, p, false);
        EXPECT_EQ(IdOf(op), 4);
        Operation next = MakeOp("Suivante", -1, kOpEngage, Day(1, 4, 2025));
        compte->AddOperation(next, p, false);
        EXPECT_EQ(IdOf(next), 11);
    }
    // Every low 16-bit value in use: the add is refused and stores nothing.
    std::vector<int32_t> all(0xFFFF);
    for (int32_t i = 0; i < 0xFFFF; ++i)
        all[size_t(i)] = i + 1;
    WriteCraftedFile(Path(), all, std::vector<bool>(all.size(), false), 0xFFFF);
    auto compte = Open(false);
    Operation op = MakeOp("Une de trop", -1, kOpEngage, Day(1, 4, 2025));
    uint32_t p = 0;
    const std::string message = RaisedMessage([&] { compte->AddOperation(op, p, false); });
    EXPECT_NE(message.find("Une de trop"), std::string::npos) << message;
    EXPECT_EQ(compte->GetOperationCount(), 0xFFFF);
    EXPECT_EQ(fs::file_size(Path()), 512u + 0xFFFFu * kSlot);
}

// ---------------------------------------------------------------------------
// Damaged files

TEST_F(QLM3CompteTest, DamagedDataForkIsRefused)
{
    {
        auto compte = Open(true);
        AddSplit(*compte, "Un", -10, {-10});
        Add(*compte, "Deux", -20);
    }
    const QLMBytes clean = QLMReadFile(Path());
    const std::string bad = "Probl\217me de lecture du compte !";
    struct Case {
        const char* what;
        std::function<void(QLMBytes&)> damage;
    };
    const Case cases[] = {
        {"short header", [](QLMBytes& b) { b.resize(300); }},
        {"history beyond the fork", [](QLMBytes& b) { QLMPutBigLong(b, 356, 0x100000); }},
        {"negative history", [](QLMBytes& b) { QLMPutBigLong(b, 356, 0xFFFFFF00u); }},
        {"header marker", [](QLMBytes& b) { b[0] ^= 0xFF; }},
    };
    for (const Case& c : cases) {
        QLMBytes bytes = clean;
        c.damage(bytes);
        QLMWriteFile(Path(), bytes);
        EXPECT_EQ(RaisedMessage([&] { Open(false); }), bad) << c.what;
    }
}

// The 40 bytes an earlier version's closing wrote after the totals cache: the
// cache block's length and checksum, the header's counters, then a mark.
QLMBytes OlderClosingFooter(const QLMBytes& file, size_t trailer)
{
    const unsigned char* block = file.data() + trailer;
    const size_t size = file.size() - trailer;
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, block + i, sizeof word);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i)
        h = (h ^ block[i]) * 1099511628211ull;
    QLMBytes footer(40, 0);
    QLMPutBigLong(footer, 0, uint32_t(size));
    QLMPutBigLong(footer, 4, uint32_t(h ^ (h >> 32)));
    QLMPutBigShort(footer, 8, QLMBigShort(file, 344));  // nbOfOperations
    QLMPutBigShort(footer, 10, QLMBigShort(file, 342)); // autoIncrement
    std::copy(file.begin() + 302, file.begin() + 326, footer.begin() + 12); // total
    QLMPutBigLong(footer, 36, CPFourCC("QLMF"));
    return footer;
}

// Every opening checks every slot of the file as it lies, a closed file's
// cache or not: what the user sees (one message, or the repair question) and
// what the account holds once open.
TEST_F(QLM3CompteTest, EveryOpeningChecksEverySlotAndTellsOnceWhatItFinds)
{
    {
        auto compte = Open(true);
        AddSplit(*compte, "Un", -10, {-10});
        Add(*compte, "Deux", -20);
    }
    const QLMBytes clean = QLMReadFile(Path()); // three slots, then the closing's cache
    const size_t trailer = 512 + 3 * kSlot;
    ASSERT_EQ(clean[trailer + 4], 4);
    const std::string bad = "Probl\217me de lecture du compte !";
    const std::string repair = "Le compte est endommag\216, le r\216parer ?";
    const size_t deux = 512 + 2 * kSlot;
    struct Case {
        const char* what;
        std::function<void(QLMBytes&)> damage;
        bool answer;                       // to the repair question
        std::string raised;                // "nothing raised" when it opens
        bool asked;                        // the repair question
        std::vector<std::string> contents; // once open
        double engage;
        size_t openLength; // of the data fork once open: a change of the header cuts the cache off
        size_t slots;      // once open
    };
    const size_t repaired = 512 + 3 * kSlot;
    const Case cases[] = {
        {"a slot's marker", [](QLMBytes& b) { b[512 + kSlot] ^= 0x01; }, true, bad, false, {}, 0, 0, 0},
        {"a slot of type 5", [](QLMBytes& b) { b[512 + 4] = 5; }, true, bad, false, {}, 0, 0, 0},
        {"the sums off by 0.1", [&](QLMBytes& b) { QLMPutBigDouble(b, deux + 124, -20.1); }, true, "nothing raised",
         false, {"Un -10 [-10]", "Deux -20"}, -30.1, repaired, 3},
        {"the sums off by 0.1001", [&](QLMBytes& b) { QLMPutBigDouble(b, deux + 124, -20.1001); }, true,
         "nothing raised", true, {"Un -10 [-10]", "Deux -20"}, -30.1001, repaired, 3},
        {"the sums off by 0.1001, the repair declined", [&](QLMBytes& b) { QLMPutBigDouble(b, deux + 124, -20.1001); },
         false, "code 0", true, {}, 0, 0, 0},
        {"the last slot cut short", [&](QLMBytes& b) { b.resize(deux + 100); }, true, "nothing raised", true,
         {"Un -10 [-10]"}, -10, 512 + 2 * kSlot, 2},
        {"an older closing's footer after the cache",
         [&](QLMBytes& b) {
             const QLMBytes footer = OlderClosingFooter(b, trailer);
             b.insert(b.end(), footer.begin(), footer.end());
         },
         true, "nothing raised", false, {"Un -10 [-10]", "Deux -20"}, -30, clean.size() + 40, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLMBytes bytes = clean;
        c.damage(bytes);
        QLMWriteFile(Path(), bytes);
        presenter.asked.clear();
        presenter.answer = c.answer;
        std::unique_ptr<QLM3Compte> compte;
        EXPECT_EQ(RaisedMessage([&] { compte = Open(false); }), c.raised);
        EXPECT_EQ(presenter.asked, c.asked ? std::vector<std::string>{repair} : std::vector<std::string>{});
        if (!compte) {
            // Refused: the file is as it was.
            EXPECT_EQ(QLMReadFile(Path()), bytes);
            continue;
        }
        EXPECT_EQ(Contents(*compte), c.contents);
        MontantSet total;
        compte->GetSoldes(total);
        EXPECT_DOUBLE_EQ(total.engage, c.engage);
        EXPECT_EQ(fs::file_size(Path()), c.openLength);
        compte.reset();
        // Closed again: the slots, then the cache and nothing after it.
        EXPECT_EQ(fs::file_size(Path()), 512 + c.slots * kSlot + 18 + QLMEmptyTotalsStream().size());
    }
    presenter.answer = true;
    // The footer's file, reopened and closed without a change: the very file its closing had left.
    QLMBytes footed = clean;
    const QLMBytes footer = OlderClosingFooter(footed, trailer);
    footed.insert(footed.end(), footer.begin(), footer.end());
    QLMWriteFile(Path(), footed);
    {
        auto compte = Open(false);
        EXPECT_EQ(Totaux(*compte).reads, 1);
        EXPECT_EQ(Totaux(*compte).recomputes, 0);
    }
    EXPECT_EQ(QLMReadFile(Path()), clean);
}

// Cuts and flipped bytes anywhere: the file is refused or opens, and what
// opens can be walked, changed and closed (AddressSanitizer watches reads).
TEST_F(QLM3CompteTest, FuzzedFilesAreRefusedOrOpenedNeverMisread)
{
    {
        auto compte = Open(true);
        for (int i = 0; i < 12; ++i) {
            const uint32_t p = Add(*compte, "Op", -double(i + 1), uint8_t(i % 3));
            if (i % 3 == 0) {
                Operation op;
                compte->ReadOperation(p, op);
                SousOperation s = MakeSousOp(op, -1);
                uint32_t sp = 0;
                compte->AddSousOperation(p, s, sp);
            }
        }
    }
    const QLMBytes clean = QLMReadFile(Path());
    std::mt19937 random(2024);
    int opened = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        QLMBytes bytes = clean;
        const int kind = round % 3;
        if (kind == 0 || kind == 2)
            bytes.resize(random() % (bytes.size() + 1));
        if (kind >= 1) {
            const int flips = 1 + int(random() % 8);
            for (int f = 0; f < flips && !bytes.empty(); ++f) {
                // Half of the flips land in the header, the others anywhere.
                const size_t at = (f % 2 == 0) ? random() % std::min<size_t>(bytes.size(), 512) : random() % bytes.size();
                bytes[at] ^= uint8_t(1u << (random() % 8));
            }
        }
        QLMWriteFile(Path(), bytes);
        try {
            auto compte = Open(false);
            ++opened;
            Operation op;
            uint32_t p = 0;
            for (bool more = compte->GetFirstOperation(op, p); more; more = compte->GetNextOperation(op, p)) {
                SousOperation s;
                uint32_t sp = 0;
                for (bool m = compte->GetFirstSousOperation(op, s, sp); m; m = compte->GetNextSousOperation(op, s, sp)) {
                }
            }
            Add(*compte, "Apres", -1);
            if (compte->GetFirstOperation(op, p))
                compte->DeleteOperation(p);
        } catch (const CPException&) {
            ++refused;
        } catch (CPErrorCode) {
            ++refused;
        }
    }
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

} // namespace

namespace {

TEST_F(QLM3CompteTest, DownloadsSideFileTakesTheOldNameOver)
{
    auto compte = Open(true);
    QLMWriteFile(Path("Courant.cpt (Minitel)"), QLMBytes{1, 2, 3});
    CPFileSpec spec;
    compte->GetTelFileSpec(spec);
    EXPECT_EQ(CPFileSpecToUTF8Path(spec), Path("Courant.cpt (Tel)").string());
    EXPECT_EQ(QLMReadFile(Path("Courant.cpt (Tel)")), (QLMBytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists(Path("Courant.cpt (Minitel)")));
}

} // namespace
