/*
 * Runs resource sets over an in-memory storage and checks what lands there: bytes, names, order
 * and the messages sent for each change. A test builds the storage, then a set on it, then a
 * recorder where announcements matter, because the recorder sees only what happens after it is
 * attached. Names are passed as variables since adding and renaming may rewrite them to the unique
 * name given. Small subclasses count lookups, switch unique names off or leave a missing name
 * untouched, and a failure switch on the storage drives the error paths.
 */
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPHandleStream.h"
#include "storage/CPSortableResourceIndex.h"
#include "storage/CPSortedResourceIndex.h"

#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CPResourceSetTest {

namespace {

constexpr ResType kType = CPFourCC("TEST");
using Msg = RsrcRecorder::Message;

struct Rec {
    uint32_t value;
    uint16_t small;
    uint16_t other;
};

} // namespace

} // namespace CPResourceSetTest

// A specialization has to stand in a namespace that encloses the template, so the test namespace
// is closed here and opened again after it. It must also precede the first use of the traits for
// Rec.
template <>
struct CPRecordTraits<CPResourceSetTest::Rec> {
    using Rec = CPResourceSetTest::Rec;
    static void Init(Rec& r) { r = Rec{7, 8, 9}; }
    // Swaps within each field, so offsets stay put: 0x01020304 becomes 0x04030201. A second swap
    // restores the record, which is why one function serves both directions.
    static void Flip(Rec& r)
    {
        r.value = CPSwap32(r.value);
        r.small = CPSwap16(r.small);
        r.other = CPSwap16(r.other);
    }
    static void ToFormat(Rec& r, const CPDataFormat& f)
    {
        if (CPDataFormatNeedsSwap(&f))
            Flip(r);
    }
    static void FromFormat(Rec& r, const CPDataFormat& f) { ToFormat(r, f); }
};

namespace CPResourceSetTest {

namespace {

std::string Read(CPResourceSet& set, ResID id)
{
    std::string bytes(set.GetResourceSize(id), '\0');
    set.ReadResource(id, bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// The hook does not govern SetResourceName: in the rename test below a set of this class still
// turns a clashing "Caisse" into "Caisse 1".
class NonUniqueSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    bool WantsUniqueNames() override { return false; }
};

TEST(CPResourceSet, RecordsKeepBytesNamesAndOrderThroughChanges)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, kType, -1);
    RsrcRecorder rec(set);

    ResID a = set.NewUniqueId();
    PName na("Alpha");
    set.AddResource(a, na, "aaaa", 4);
    ResID b = set.NewUniqueId();
    PName nb("Beta");
    set.AddResource(b, nb, "bb", 2);
    ResID c = set.NewUniqueId();
    PName nc("Gamma");
    set.AddResource(c, nc, "ccccccc", 7);
    ASSERT_NE(a, 0);
    EXPECT_TRUE(set.IsDirty());

    PName renamed("Bravo");
    set.SetResourceName(b, renamed);
    set.WriteResource(a, "a longer record", 15);
    set.DeleteResource(c);

    EXPECT_EQ(set.CountResources(), 2);
    EXPECT_EQ(Read(set, a), "a longer record");
    EXPECT_EQ(Read(set, b), "bb");
    EXPECT_EQ(Names(set), (std::vector<std::string>{"Alpha", "Bravo"}));
    EXPECT_FALSE(set.HasResource(c));
    // In call order: 4 for each add, 6 for the rename, 5 for the write, then 7 and 8 around the
    // delete. 7 goes out before the storage has agreed to it; 8 follows once the record is gone
    // and carries 3, the place c held, with its id.
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{4, a, 0}, {4, b, 0}, {4, c, 0}, {6, b, 0}, {5, a, 0},
                                              {7, c, 0}, {8, 3, c}}));
}

TEST(CPResourceSet, CountMinusOneStandsForTheRecordSize)
{
    MemoryResourceStorage storage;
    CPResourceSet fixed(&storage, kType, 6);
    CPResourceSet variable(&storage, CPFourCC("VARI"), -1);
    PName n1("x"), n2("y");
    // The fixed set replaces -1 by its own size and stores 6 of the 9 characters. The variable set
    // has no size to put in its place and stores an empty record. Both can use id 1 because their
    // types differ.
    fixed.AddResource(1, n1, "123456789", -1);
    variable.AddResource(1, n2, "123456789", -1);
    EXPECT_EQ(fixed.GetResourceSize(1), 6u);
    EXPECT_EQ(variable.GetResourceSize(1), 0u);
}

TEST(CPResourceSet, UniqueNamesCountUpwards)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, kType, 0);
    std::vector<std::string> got;
    for (ResID id = 1; id <= 12; ++id) {
        PName name("Compte");
        // The name given is written back into the variable. The first record takes the bare name
        // and counting starts at 1, so the twelfth becomes "Compte 11".
        set.AddResource(id, name, nullptr, 0);
        got.push_back(name.str());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"Compte", "Compte 1", "Compte 2", "Compte 3", "Compte 4", "Compte 5",
                                             "Compte 6", "Compte 7", "Compte 8", "Compte 9", "Compte 10",
                                             "Compte 11"}));
    // A long name is cut to 250 bytes before its counter.
    PName longName(std::string(255, 'z'));
    set.AddResource(20, longName, nullptr, 0);
    PName again(std::string(255, 'z'));
    // 255 bytes fill a Pascal string. Cutting to 250 leaves room for a space and up to four
    // digits; here the result is 252 bytes long.
    set.AddResource(21, again, nullptr, 0);
    EXPECT_EQ(again.str(), std::string(250, 'z') + " 1");
}

// A storage that counts the name lookups a set makes.
class CountingStorage : public MemoryResourceStorage {
public:
    bool HasNamedResource(CPResourceTypeKey key, ConstStringPtr name) override
    {
        ++lookups;
        return MemoryResourceStorage::HasNamedResource(key, name);
    }
    int lookups = 0;
};

TEST(CPResourceSet, NumberedNamesResumeAfterTheLastGivenAndTakeBackWhatWasLetGo)
{
    CountingStorage storage;
    CPResourceSet set(&storage, kType, 0);
    // Added, then named again as an import does from the record's fields:
    // the record keeps the number it was given.
    auto add = [&](ResID id) {
        PName name("Tiers");
        set.AddResource(id, name, nullptr, 0);
        PName again("Tiers");
        // Record 1 holds the bare name, so asking for it again is a clash for the later records.
        // The set must see that the record's present number already answers the request and not
        // move on to the next.
        set.SetResourceName(id, again);
        EXPECT_EQ(again.str(), name.str());
        return NameOf(set, id);
    };
    for (ResID id = 1; id <= 60; ++id)
        add(id);
    EXPECT_EQ(NameOf(set, 60), "Tiers 59");
    // A few lookups a name, not one for every number given before it.
    EXPECT_LE(storage.lookups, 6 * 60);

    // A number let go is given again, as a count from 1 would.
    set.DeleteResource(11);
    EXPECT_EQ(add(61), "Tiers 10");
    PName other("Autre");
    set.SetResourceName(21, other);
    EXPECT_EQ(add(62), "Tiers 20");
    EXPECT_EQ(add(63), "Tiers 60");
    // A numbered name taken by hand is passed over.
    PName byHand("Tiers 61");
    set.AddResource(64, byHand, nullptr, 0);
    EXPECT_EQ(add(65), "Tiers 62");
}

TEST(CPResourceSet, NumberedNamesPastTheLastTensCharacterGoOnInDecimalDigits)
{
    // Every number of one or two characters taken, up to the last tens
    // character: loosely equal names skip many, so an import reaches it.
    MemoryResourceStorage storage;
    NonUniqueSet seeded(&storage, kType, 0);
    PName plain("Tiers");
    seeded.AddResource(2500, plain, nullptr, 0);
    // The tens are a single character, '0' + n / 10, which runs on past '9': 123 gives '<' and
    // '3'. 2079 gives 48 + 207 = 255, the last value a byte holds, then '9'. 2080 would need 256,
    // hence the change to plain digits.
    for (int n = 1; n <= 2079; ++n) {
        std::string name = "Tiers ";
        if (n >= 10)
            name += char('0' + n / 10);
        name += char('0' + n % 10);
        PName taken(name);
        seeded.AddResource(ResID(n), taken, nullptr, 0);
    }
    // Shares storage and type with the seeded set, so it meets all 2080 names there and must
    // number its own.
    CPResourceSet set(&storage, kType, 0);
    for (ResID id = 3001; id <= 3002; ++id) {
        PName name("Tiers");
        set.AddResource(id, name, nullptr, 0);
        PName again("Tiers");
        set.SetResourceName(id, again);
    }
    EXPECT_EQ(NameOf(set, 3001), "Tiers 2080");
    EXPECT_EQ(NameOf(set, 3002), "Tiers 2081");
}

TEST(CPResourceSet, RenameMakesNamesUniqueOnlyAgainstOtherRecords)
{
    MemoryResourceStorage storage;
    storage.SetLooseNames(true); // as the stream and file storages compare names
    NonUniqueSet set(&storage, kType, 0);
    RsrcRecorder rec(set);
    PName a("Banque"), b("Caisse");
    set.AddResource(1, a, nullptr, 0);
    set.AddResource(2, b, nullptr, 0);

    PName other("Caisse");
    set.SetResourceName(1, other);
    EXPECT_EQ(NameOf(set, 1), "Caisse 1");

    // If the record were compared with itself, its own name would clash and be numbered again, to
    // "Caisse 1 1".
    PName same("Caisse 1");
    set.SetResourceName(1, same);
    EXPECT_EQ(NameOf(set, 1), "Caisse 1");
    EXPECT_EQ(rec.messages.back(), (Msg{6, 1, 0}));

    // A new spelling of its own name is no clash...
    PName caseOnly("CAISSE 1");
    set.SetResourceName(1, caseOnly);
    EXPECT_EQ(NameOf(set, 1), "CAISSE 1");
    // ...but a new spelling of another record's name is.
    PName otherCase("caisse");
    // Loosely equal to record 2's "Caisse", so it is numbered. The result is also loosely equal to
    // the record's own "CAISSE 1", but that does not count, and the new spelling is taken.
    set.SetResourceName(1, otherCase);
    EXPECT_EQ(NameOf(set, 1), "caisse 1");
}

TEST(CPResourceSet, TypedRecordsAreStoredInTheStorageFormat)
{
    MemoryResourceStorage storage(CPMacResourceDataFormat());
    CPResourceSet_T<Rec> set(&storage, kType);
    Rec r{0x01020304, 0x0506, 0x0708};
    PName name("r");
    set.AddRecord(1, name, r);
    EXPECT_EQ(r.value, 0x01020304u); // the caller's record is never converted
    EXPECT_EQ(storage.Bytes(kType, 1), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));

    Rec back{};
    set.ReadRecord(1, back);
    EXPECT_EQ(back.value, 0x01020304u);
    EXPECT_EQ(back.small, 0x0506);

    Rec w{0x0A0B0C0D, 1, 2};
    // On a little-endian host the first 3 bytes of w are 0D 0C 0B. Padded with zeros to 8 bytes,
    // the value is 0x000B0C0D and both shorts are 0; converted to big-endian it is stored as 00 0B
    // 0C 0D. Padding has to come before swapping, or the kept bytes would land elsewhere.
    set.WriteResource(1, &w, 3); // a typed set writes whole records, zero-padded
    EXPECT_EQ(storage.Bytes(kType, 1), std::string("\x00\x0B\x0C\x0D\x00\x00\x00\x00", 8));
    EXPECT_EQ(w.value, 0x0A0B0C0Du);
}

TEST(CPResourceSet, ShortStoredRecordKeepsTheCallersTail)
{
    MemoryResourceStorage storage(CPMacResourceDataFormat());
    CPResourceSet_T<Rec> set(&storage, kType);
    // The untyped set does not convert records, so the bytes added through it are written
    // big-endian by hand: value 0x100, small 2, and nothing for other.
    CPResourceSet raw(&storage, kType, -1);
    PName name("old");
    raw.AddResource(1, name, "\x00\x00\x01\x00\x00\x02", 6); // an older, shorter layout
    Rec r;
    // A fill that occurs nowhere in the stored bytes shows what the read left alone. 0xEEEE is
    // also the same in either byte order.
    std::memset(&r, 0xEE, sizeof r);
    EXPECT_EQ(set.ReadResource(1, &r, sizeof r), 6u);
    EXPECT_EQ(r.value, 0x100u);
    EXPECT_EQ(r.small, 2);
    EXPECT_EQ(r.other, 0xEEEE);

    // A caller's buffer smaller than the record is never overrun.
    unsigned char small[4];
    std::memset(small, 0, sizeof small);
    EXPECT_TRUE(set.TryReadResource(1, small, 4));
    // The storage holds 00 00 01 00, where byte 1 is 0. In little-endian order 0x100 has its 1
    // there, so the value was converted before the first 4 bytes were handed out.
    EXPECT_EQ(small[1], 1);
}

TEST(CPResourceSet, TentativeReads)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, kType, 4);
    char buffer[4] = {};
    // Id 0 is turned away before the storage is asked, as the read counter shows. A missing id
    // gives false too, without a throw.
    EXPECT_FALSE(set.TryReadResource(0, buffer, 4));
    EXPECT_EQ(storage.fReads, 0);
    EXPECT_FALSE(set.TryReadResource(5, buffer, 4));
    PName name("n");
    set.AddResource(5, name, "abcd", 4);
    ResID id = 0;
    PName ask("n");
    EXPECT_TRUE(set.TryReadNamedResource(ask, id, buffer, 4));
    EXPECT_EQ(id, 5);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    Handle h = nullptr;
    EXPECT_TRUE(set.TryReadResourceToHandle(5, h));
    EXPECT_EQ(CPGetHandleSize(h), 4u);
    CPDisposeHandle(h);
}

// A failing storage leaves the set and its index as they were, and the error
// reaches the caller.
template <class Set>
void CheckFailures(MemoryResourceStorage& storage, Set& set)
{
    RsrcRecorder rec(set);
    PName b("b"), a("a");
    // b goes in before a so that the two callers differ: a sorted set lists a, b and a sortable
    // one b, a. The order is therefore saved, not written out.
    set.AddResource(1, b, "11", 2);
    set.AddResource(2, a, "22", 2);
    const std::vector<std::string> before = Names(set);
    rec.messages.clear();

    storage.SetFailing(MemoryResourceStorage::kAdd);
    PName c("c");
    EXPECT_THROW(set.AddResource(3, c, "33", 2), CPException);
    EXPECT_EQ(set.CountResources(), 2);
    EXPECT_EQ(set.GetIndex()->Count(), 2);
    EXPECT_THROW(set.GetIndexOfId(3), CPErrorCode);
    // An unknown id makes SetResource add, so it meets the same refusal; with id 1 below it writes
    // instead.
    EXPECT_THROW(set.SetResource(3, c, "33", 2), CPException);

    storage.SetFailing(MemoryResourceStorage::kWrite);
    EXPECT_THROW(set.SetResource(1, b, "xx", 2), CPException);
    EXPECT_EQ(Read(set, 1), "11");

    storage.SetFailing(MemoryResourceStorage::kDelete);
    EXPECT_THROW(set.DeleteResource(1), CPException);
    EXPECT_EQ(Names(set), before);
    EXPECT_EQ(set.GetIndexOfId(1), set.GetIndexOfId(1));

    storage.SetFailing(MemoryResourceStorage::kRename);
    PName z("z");
    EXPECT_THROW(set.SetResourceName(2, z), CPException);
    EXPECT_EQ(NameOf(set, 2), "a");

    storage.SetFailing(0);
    EXPECT_EQ(Names(set), before);
    // Only the announcement of the refused delete went out.
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{7, 1, 0}}));
    // The id and name refused above must now be free: the record goes in as "c", not "c 1".
    set.AddResource(3, c, "33", 2);
    EXPECT_EQ(set.CountResources(), 3);
}

TEST(CPResourceSet, FailingStorageLeavesSortedSetUnchanged)
{
    MemoryResourceStorage storage;
    CPSortedResourceSet set(&storage, kType, -1);
    CheckFailures(storage, set);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CPResourceSet, FailingStorageLeavesSortableSetUnchanged)
{
    MemoryResourceStorage storage;
    CPSortableResourceSet set(&storage, kType, nullptr, 1, -1);
    CheckFailures(storage, set);
    EXPECT_EQ(Names(set), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(CPResourceSet, StreamImageRoundTrip)
{
    MemoryResourceStorage from(CPMacResourceDataFormat()), to;
    CPResourceSet_T<Rec> source(&from, kType);
    for (ResID id = 1; id <= 3; ++id) {
        PName name(std::string("r") + char('0' + id));
        source.AddRecord(id, name, Rec{uint32_t(id * 1000), uint16_t(id), 0});
    }
    CPHandleStream stream;
    CPDataFormat swapped = CPMacResourceDataFormat();
    source.WriteToStream(stream, &swapped);

    CPResourceSet_T<Rec> target(&to, kType);
    RsrcRecorder rec(target);
    stream.SetMarker(0, kCPFromStart);
    target.ReadFromStream(stream, &swapped);
    ASSERT_EQ(target.CountResources(), 3);
    for (ResID id = 1; id <= 3; ++id) {
        Rec r{};
        target.ReadRecord(id, r);
        EXPECT_EQ(r.value, uint32_t(id * 1000));
        EXPECT_EQ(NameOf(target, id), std::string("r") + char('0' + id));
    }
    // 2 and 3 bracket the adds, so the whole image is one batch with one 4 per record.
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{2, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {3, 0, 0}}));

    // A newer image is refused before anything happens.
    CPHandleStream newer;
    newer.WriteLongInFormat(2, &swapped);
    newer.SetMarker(0, kCPFromStart);
    rec.messages.clear();
    EXPECT_THROW(target.ReadFromStream(newer, &swapped), CPErrorCode);
    EXPECT_TRUE(rec.messages.empty());
}

TEST(CPResourceSet, DuplicateCopyAndMerge)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, kType, -1);
    PName x("X"), y("Y");
    set.AddResource(1, x, "xx", 2);
    set.AddResource(2, y, "yy", 2);
    PName copyName("X");
    ResID copy = 0;
    // The copy gets a new id, and as X is taken its name becomes "X 1". The merges below therefore
    // work through X, Y and X 1, in that order.
    EXPECT_TRUE(set.DuplicateResource(1, copyName, false, copy));
    EXPECT_EQ(NameOf(set, copy), "X 1");
    EXPECT_EQ(Read(set, copy), "xx");

    struct Case {
        bool both, replace;
        std::vector<std::string> names;
        std::string dataOfX;
    };
    // The target starts with X and Z. With neither flag its X stays and only Y and X 1 come over.
    // With both, the incoming X becomes X 1, so the incoming X 1 clashes in turn and becomes X 1
    // 1. With replace, X keeps id 5 and its place and takes the data "xx".
    for (const Case& c : {Case{false, false, {"X", "Z", "Y", "X 1"}, "old"},
                          Case{true, false, {"X", "Z", "X 1", "Y", "X 1 1"}, "old"},
                          Case{false, true, {"X", "Z", "Y", "X 1"}, "xx"}}) {
        MemoryResourceStorage other;
        CPResourceSet target(&other, kType, -1);
        PName tx("X"), tz("Z");
        target.AddResource(5, tx, "old", 3);
        target.AddResource(6, tz, "zz", 2);
        set.MergeInto(target, c.both, c.replace);
        EXPECT_EQ(Names(target), c.names);
        EXPECT_EQ(Read(target, 5), c.dataOfX);
    }

    MemoryResourceStorage other;
    CPResourceSet target(&other, kType, -1);
    set.CopyResourceTo(2, target);
    set.CopyResourceTo(99, target); // nothing for a missing id
    EXPECT_EQ(Names(target), (std::vector<std::string>{"Y"}));
    set.CopyAllTo(target, false);
    // X, Y and X 1: the Y copied before is not doubled.
    EXPECT_EQ(target.CountResources(), 3);
    EXPECT_TRUE(target.IsBroadcasting());
}

TEST(CPResourceSet, WithoutIndex)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, kType, 0);
    RsrcRecorder rec(set);
    PName b("b"), a("a");
    set.AddResource(10, b, nullptr, 0);
    set.AddResource(5, a, nullptr, 0);
    EXPECT_EQ(set.GetIdAtIndex(1, true), 10); // the storage's order
    EXPECT_EQ(set.GetIndexOfId(5), 2);
    // EXPECT_THROW checks only the type; the error code needs a catch.
    try {
        set.GetIndexOfId(77);
        FAIL();
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, kCPErrNotFound);
    }
    rec.messages.clear();
    // There is no index to move anything in, so the call changes nothing and sends nothing.
    set.MoveResource(1, 2);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(set.GetIdAtIndex(1, true), 10);
    EXPECT_FALSE(set.IsSortedByName());
}

} // namespace

namespace {

// Leaves the name of a missing record as it was given, as the resource-file
// storage does.
class NameKeepingStorage : public CPResourceStoragePatcher {
public:
    using CPResourceStoragePatcher::CPResourceStoragePatcher;
    // For a missing id the buffer comes back with its old content, so a caller cannot tell from
    // the name that the record is missing and has to check membership itself.
    StringPtr GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName) override
    {
        return HasResource(key, id) ? CPResourceStoragePatcher::GetResourceName(key, id, outName) : outName;
    }
};

} // namespace

// Renaming an id that is no member raises "not found" before anything is
// read or made unique: the caller's name stays as it was and no one hears of it.
TEST(CPResourceSet, RenamingAMissingRecordRaisesAndChangesNothing)
{
    MemoryResourceStorage memory;
    NameKeepingStorage storage(&memory);
    CPResourceSet set(&storage, kType, 4);
    // Holding "Loyer" already makes the order of steps visible: a rename that made the name unique
    // before checking the id would hand back "Loyer 1".
    PName loyer("Loyer");
    set.AddResource(128, loyer, "abcd", 4);
    set.SetDirty(false);
    RsrcRecorder recorder(set);
    PName name("Loyer");
    try {
        set.SetResourceName(999, name);
        ADD_FAILURE() << "no raise";
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, kCPErrNotFound);
    }
    EXPECT_EQ(name.str(), "Loyer");
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(set.IsDirty());
    EXPECT_EQ(Names(set), std::vector<std::string>{"Loyer"});
}

} // namespace CPResourceSetTest
