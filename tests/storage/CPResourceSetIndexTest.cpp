/*
 * Checks the orders in which a resource set can list its records: by name, in an order stored in
 * another set, and as a hierarchy with the records of a linked set as sub-items. Several sets work
 * on one MemoryResourceStorage, so a test can change records through a plain set and see whether a
 * reopened index follows. RsrcRecorder collects the change messages. The last test compares the
 * look-up in CPHierResourceItemArray with a plain scan under random changes.
 */
#include "storage/CPHierarchicResourceIndex.h"
#include "storage/CPResourceSetIndex.h"
#include "storage/CPSortableResourceIndex.h"
#include "storage/CPSortedResourceIndex.h"

#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <memory>

namespace CPResourceSetIndexTest {

namespace {

constexpr ResType kType = CPFourCC("CATE");
constexpr ResType kLinked = CPFourCC("ACCT");
constexpr ResType kHier = CPFourCC("HIER");
using Msg = RsrcRecorder::Message;
using Strings = std::vector<std::string>;

void Add(CPResourceSet& set, ResID id, std::string_view name)
{
    PName n(name);
    set.AddResource(id, n, nullptr, 0);
}

std::vector<ResID> Ids(CPResourceSet& set)
{
    std::vector<ResID> ids;
    for (int16_t i = 1; i <= set.CountResources(); ++i)
        ids.push_back(set.GetIdAtIndex(i, true));
    return ids;
}

// Every entry with sub-items: ids, sub-items negated.
std::vector<int> Entries(CPResourceSet& set)
{
    std::vector<int> out;
    for (int16_t e = 1; e <= set.CountEntries(true); ++e) {
        bool sub = false;
        ResID id = set.GetIdAtEntry(e, true, sub);
        // The no-parent entry of a hierarchic set has ID 0 and so shows up as 0.
        out.push_back(sub ? -id : id);
    }
    return out;
}

int16_t CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (CPErrorCode code) {
        return code;
    }
    return -1;
}

// Lets records share a name, which the tests of equal names need.
class NonUniqueSortedSet : public CPSortedResourceSet {
public:
    using CPSortedResourceSet::CPSortedResourceSet;
    bool WantsUniqueNames() override { return false; }
};

TEST(CPSortedResourceSet, ListsByNameAndKeepsEqualsInInsertionOrder)
{
    MemoryResourceStorage storage;
    NonUniqueSortedSet set(&storage, kType, 0);
    RsrcRecorder rec(set);
    Add(set, 1, "b");
    Add(set, 2, "A");
    Add(set, 3, "a");
    Add(set, 4, "x");
    Add(set, 5, "x");
    int16_t position = 0;
    PName n("B");
    // Capitals sort before small letters, so B goes between A and a, at position 2.
    set.AddResource(6, n, nullptr, 0, &position);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(Ids(set), (std::vector<ResID>{2, 6, 3, 1, 4, 5}));
    EXPECT_TRUE(set.IsSortedByName());
    EXPECT_FALSE(set.CanSortIndex());

    set.DeleteResource(3);
    // Message 8 carries the position the record had and then its ID. B went in at position 2 and
    // pushed record 3 to position 3, so both numbers are 3.
    EXPECT_EQ(rec.messages.back(), (Msg{8, 3, 3}));
    EXPECT_EQ(Ids(set), (std::vector<ResID>{2, 6, 1, 4, 5}));
}

TEST(CPSortedResourceSet, RenamedRecordStaysUntilRebuild)
{
    MemoryResourceStorage storage;
    CPSortedResourceSet set(&storage, kType, 0);
    Add(set, 1, "a");
    Add(set, 2, "c");
    Add(set, 3, "e");
    PName z("z");
    set.SetResourceName(1, z);
    EXPECT_EQ(Names(set), (Strings{"z", "c", "e"}));
    // Insertion still places a record before the first name that sorts after it.
    Add(set, 4, "d");
    // The first name greater than d is z, so d goes to the front. A plain binary search over z, c,
    // e would test c first and end between c and e, so after a rename the insertion must not take
    // the list to be in order.
    EXPECT_EQ(Names(set), (Strings{"d", "z", "c", "e"}));
    set.SetLinkedSet(nullptr); // rebuilds
    EXPECT_EQ(Names(set), (Strings{"c", "d", "e", "z"}));
    EXPECT_EQ(CodeOf([&] { set.GetIdAtIndex(5, true); }), kCPErrIndexOutOfRange);
    EXPECT_EQ(CodeOf([&] { set.GetIndexOfId(99); }), kCPErrNotFound);
}

TEST(CPSortedResourceSet, ThousandsOfRecordsStayFast)
{
    MemoryResourceStorage storage;
    NonUniqueSortedSet set(&storage, kType, 0);
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i) {
        // 7919 shares no factor with 5000, so each key from 0 to 4999 comes up once, and halving
        // gives 2500 names used twice each. For i = 1 the key is 2919 and the name n1459.
        int key = (i * 7919) % kCount; // names in scrambled order, some equal
        Add(set, ResID(i + 1), "n" + std::to_string(key / 2));
    }
    // Binary insertion reads about log2(n) names per record.
    EXPECT_LT(storage.fNameReads, kCount * 16);
    EXPECT_TRUE(set.IsSortedByName());

    // The counter is cleared after the check above and read before the next one, so it counts the
    // name reads of the rebuild alone.
    storage.fNameReads = 0;
    set.SetLinkedSet(nullptr);
    EXPECT_EQ(storage.fNameReads, kCount); // a rebuild reads each name once
    EXPECT_TRUE(set.IsSortedByName());
    // Equal names keep the storage order after a rebuild too.
    for (int16_t i = 1; i < kCount; ++i) {
        // IDs were handed out in the order of insertion, so for two equal names storage order
        // means the smaller ID first.
        ResID a = set.GetIdAtIndex(i, true), b = set.GetIdAtIndex(int16_t(i + 1), true);
        if (NameOf(set, a) == NameOf(set, b)) {
            EXPECT_LT(a, b);
        }
    }
}

class SortableTest : public ::testing::Test {
protected:
    MemoryResourceStorage storage{CPMacResourceDataFormat()};
    CPResourceSet store{&storage, kHier, -1};
    CPResourceSet plain{&storage, kType, 0};
};

TEST_F(SortableTest, OrderSurvivesReopeningAndFollowsOtherChanges)
{
    {
        CPSortableResourceSet set(&storage, kType, &store, 7, 0);
        Add(set, 1, "un");
        Add(set, 2, "deux");
        Add(set, 3, "trois");
        RsrcRecorder rec(set);
        set.MoveResource(3, 1);
        EXPECT_EQ(rec.messages, (std::vector<Msg>{{11, 3, 1}}));
        EXPECT_EQ(Ids(set), (std::vector<ResID>{3, 1, 2}));
        EXPECT_EQ(set.GetIdAtIndex(0, true), 0);
        EXPECT_EQ(set.GetIdAtIndex(4, true), 0);
    }
    // Stored as a flattened array: 2-byte count, then big-endian entries.
    EXPECT_EQ(storage.Bytes(kHier, 7), std::string("\0\3"
                                                   "\0\0\0\3\0\0\0\0"
                                                   "\0\0\0\1\0\0\0\0"
                                                   "\0\0\0\2\0\0\0\0",
                                                   26));
    EXPECT_EQ(NameOf(store, 7), "Ressources");

    // These changes happen while no sortable set is open. On reopening, record 1 drops out, 3 and
    // 2 keep their stored order, and the new record 4 comes last.
    plain.DeleteResource(1);
    Add(plain, 4, "quatre");
    CPSortableResourceSet set(&storage, kType, &store, 7, 0);
    EXPECT_EQ(Ids(set), (std::vector<ResID>{3, 2, 4}));

    RsrcRecorder rec(set);
    EXPECT_TRUE(set.CanSortIndex());
    set.SortIndex();
    EXPECT_EQ(Names(set), (Strings{"deux", "quatre", "trois"}));
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{12, 0, 0}}));

    // A new record goes last; a record inserted at a position stays there.
    int16_t position = 0;
    PName cinq("cinq");
    // cinq goes last although the list was just sorted by name: SortIndex acts once and sets no
    // lasting order.
    set.AddResource(5, cinq, nullptr, 0, &position);
    EXPECT_EQ(position, 4);
    set.MoveResource(4, 2);
    EXPECT_EQ(Names(set), (Strings{"deux", "cinq", "quatre", "trois"}));
    set.DeleteResource(5);
    EXPECT_EQ(rec.messages.back(), (Msg{8, 2, 5}));
    EXPECT_EQ(Names(set), (Strings{"deux", "quatre", "trois"}));

    // A duplicate follows its source.
    PName copyName("deux");
    ResID copy = 0;
    EXPECT_TRUE(set.DuplicateResource(2, copyName, false, copy, &position));
    EXPECT_EQ(position, 2);
    EXPECT_EQ(Names(set), (Strings{"deux", "deux 1", "quatre", "trois"}));
}

class HierarchicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(groups, 1, "g1");
        Add(groups, 2, "g2");
        Add(accounts, 10, "a1");
        Add(accounts, 11, "a2");
    }
    // A second call stands for reopening: the new set takes up the order kept in store under ID 3.
    // The accounts become its sub-items through SetLinkedSet.
    std::unique_ptr<CPHierarchicResourceSet> Open()
    {
        auto set = std::make_unique<CPHierarchicResourceSet>(&storage, kType, &store, 3, 0);
        set->SetLinkedSet(&accounts);
        return set;
    }

    MemoryResourceStorage storage;
    CPResourceSet store{&storage, kHier, -1};
    CPResourceSet groups{&storage, kType, 0};
    CPResourceSet accounts{&storage, kLinked, 0};
};

TEST_F(HierarchicTest, SubItemsFollowTheirParents)
{
    {
        auto set = Open();
        EXPECT_EQ(Entries(*set), (std::vector<int>{1, 2, 0, -10, -11}));
        EXPECT_EQ(set->CountEntries(true), 5);
        EXPECT_EQ(set->CountEntries(false), 2);
        EXPECT_FALSE(set->CanSortIndex());

        // A sub-item belongs to the nearest parent entry above it, so moving entry 4 to place 2 is
        // enough to put a1 under g1.
        set->MoveResource(4, 2); // a1 under g1
        EXPECT_EQ(Entries(*set), (std::vector<int>{1, -10, 2, 0, -11}));
        EXPECT_EQ(set->CountSubItems(1), 1);
        EXPECT_EQ(set->GetSubItemAt(1, 1), 10);
        // Position 0 gives the parent itself; sub-items count from 1.
        EXPECT_EQ(set->GetSubItemAt(1, 0), 1);
        EXPECT_EQ(CodeOf([&] { set->GetSubItemAt(1, 2); }), kCPErrNotFound);
        int16_t position = 0;
        EXPECT_TRUE(set->GetSubItemPosition(1, 10, position));
        EXPECT_EQ(position, 1);
        ResID parent = 0;
        EXPECT_TRUE(set->FindParentOfSubItem(10, parent));
        EXPECT_EQ(parent, 1);
        // Entry numbers include sub-items and indexes do not: g2 is entry 3, after g1 and a1, but
        // has index 2.
        EXPECT_EQ(set->GetEntryOfId(2, true), 3);
        EXPECT_EQ(set->GetIndexOfId(2), 2);

        // Sub-items never go first; the no-parent entry never moves.
        set->MoveResource(2, 1);
        set->MoveResource(4, 1);
        EXPECT_EQ(Entries(*set), (std::vector<int>{1, -10, 2, 0, -11}));

        EXPECT_TRUE(set->MoveEntryAfter(11, 2));
        EXPECT_EQ(Entries(*set), (std::vector<int>{1, -10, 2, -11, 0}));

        // A duplicate comes after its source and the source's sub-items.
        PName copyName("g1");
        ResID copy = 0;
        EXPECT_TRUE(set->DuplicateResource(1, copyName, false, copy));
        EXPECT_EQ(Entries(*set), (std::vector<int>{1, -10, copy, 2, -11, 0}));
        set->DeleteResource(copy);
    }
    // Reopened: the order is kept, and a new account lands under the no-parent entry.
    Add(accounts, 12, "a3");
    auto set = Open();
    EXPECT_EQ(Entries(*set), (std::vector<int>{1, -10, 2, -11, 0, -12}));

    // Moving a parent leaves its sub-items where they are; a parent never
    // goes below the no-parent entry.
    set->MoveResource(1, 5);
    EXPECT_EQ(Entries(*set), (std::vector<int>{-10, 2, -11, 1, 0, -12}));
    EXPECT_EQ(set->CountSubItems(2), 1);
    EXPECT_EQ(set->CountSubItems(1), 0);

    // A deleted account disappears, a deleted parent takes nothing else with it.
    accounts.DeleteResource(11);
    groups.DeleteResource(2);
    set->RefreshIndex();
    EXPECT_EQ(Ids(*set), (std::vector<ResID>{1}));
}

// An index that answers sub-items from a table, to check the base algorithms.
class TableIndex : public CPResourceSetIndex {
public:
    TableIndex(CPResourceSet* owner, std::map<ResID, std::vector<ResID>> subs)
        : CPResourceSetIndex(owner), fSubs(std::move(subs))
    {
    }
    ResID GetIdAt(int16_t position, bool) override { return fOwner->GetIdAtIndex(position, false); }
    // For an unknown ID operator[] adds an empty list, so the count is 0.
    int16_t CountSubItems(ResID id) override { return int16_t(fSubs[id].size()); }
    ResID GetSubItemAt(ResID id, int16_t position) override { return fSubs[id].at(size_t(position - 1)); }

private:
    std::map<ResID, std::vector<ResID>> fSubs;
};

TEST(CPResourceSetIndex, EntriesOfTheBaseIndex)
{
    MemoryResourceStorage storage;
    CPResourceSet set(&storage, kType, 0), linked(&storage, kLinked, 0);
    Add(set, 1, "m1");
    Add(set, 2, "m2");
    TableIndex index(&set, {{1, {20, 21}}, {2, {}}});
    set.SetIndex(&index);
    EXPECT_EQ(set.CountEntries(true), 2); // no linked set: no sub-items
    set.SetLinkedSet(&linked);
    EXPECT_EQ(set.CountEntries(true), 4);
    EXPECT_EQ(set.CountEntries(false), 2);
    EXPECT_EQ(Entries(set), (std::vector<int>{1, -20, -21, 2}));
    EXPECT_EQ(set.GetEntryOfId(2, true), 4);
    bool sub = false;
    EXPECT_EQ(CodeOf([&] { set.GetIdAtEntry(5, true, sub); }), kCPErrNotFound);
    int16_t position = 0;
    EXPECT_TRUE(set.FindPositionInParent(21, position));
    EXPECT_EQ(position, 2);
    ResID parent = 0;
    EXPECT_FALSE(set.FindParentOfSubItem(99, parent));
    // index is declared after set and is destroyed before it, so the set has to let go of the
    // pointer first.
    set.SetIndex(nullptr);
}


// The entries' look-up answers as a scan from the first entry would, whatever
// the changes between look-ups: insertions anywhere, removals, moves, writes,
// sorts, a whole new content, and entries of one key more than once.
TEST(CPHierResourceItemArray, FindEntryAnswersAsAScanAfterEveryChange)
{
    CPHierResourceItemArray entries;
    // The reference answer, read afresh from the entries on each call. The first match wins, so a
    // key held at places 2 and 5 gives 2; 0 means not found.
    auto scan = [&entries](int16_t kind, ResID id) {
        for (uint32_t i = 1; i <= entries.GetCount(); ++i)
            if (entries.EntryAt(int16_t(i)).kind == kind && entries.EntryAt(int16_t(i)).id == id)
                return int16_t(i);
        return int16_t(0);
    };
    std::mt19937 random(86);
    auto item = [&random]() { return CPHierResourceItem{int16_t(random() % 2), ResID(random() % 40), 0}; };
    // The max keeps the modulo from dividing by zero. For an empty array the result is 1, the one
    // place where an entry can go in.
    auto at = [&random, &entries]() { return uint32_t(1 + random() % std::max<uint32_t>(1, entries.GetCount())); };
    for (int step = 0; step < 3000; ++step) {
        const uint32_t what = random() % 20;
        // An empty array always ends up here, so the other branches have at least one entry to
        // work on.
        if (what < 8 || entries.GetCount() == 0) {
            entries.InsertItemAt(what < 3 ? entries.GetCount() + 1 : at(), item());
        } else if (what < 13) {
            entries.RemoveItemAt(at());
        } else if (what == 13) {
            entries.MoveItem(at(), at());
        } else if (what == 14) {
            entries.SetItem(at(), item());
        } else if (what == 15) {
            entries.SwapItems(at(), at());
        } else if (what == 16) {
            // The comparison looks at the ID alone, so entries that differ only in kind count as
            // equal.
            entries.Sort(nullptr, [](const CPHierResourceItem& a, const CPHierResourceItem& b, uint32_t, void*) {
                return int32_t(a.id) - int32_t(b.id);
            });
        } else if (what == 17) {
            entries.Assign({item(), item(), item()});
        } else if (what == 18) {
            entries.AddItem(item());
        } else {
            const CPHierResourceItem more[] = {item(), item()};
            entries.AppendItems(2, more);
        }
        // Now and then, so that several changes follow one another unseen.
        if (random() % 3 != 0)
            continue;
        // item() makes IDs from 0 to 39, so ID 40 is never present and both look-ups must answer 0
        // for it.
        for (int16_t kind = 0; kind <= 1; ++kind)
            for (ResID id = 0; id < 41; ++id)
                ASSERT_EQ(entries.FindEntry(kind, id), scan(kind, id))
                    << "step " << step << " change " << what << ", kind " << kind << " id " << id;
    }
}

} // namespace

} // namespace CPResourceSetIndexTest
