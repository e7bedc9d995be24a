/*
 * Runs a filtering view over a sortable source set, with an in-memory storage underneath that
 * counts its reads. The tests change the source, or the view, which passes its changes on to the
 * source, and compare the messages the recorder took from the view with the expected triples. The
 * view asks IsMemberRecord which records belong to it, reports its own positions rather than the
 * source's, and answers from a list of members that a change may invalidate. The read counters
 * show when that list was rebuilt.
 */
#include "storage/CPSubResourceSet.h"
#include "storage/CPSortableResourceIndex.h"

#include "MemoryResourceStorage.h"
#include "ResourceSetTestSupport.h"

#include <gtest/gtest.h>

namespace CPSubResourceSetTest {

namespace {

constexpr ResType kType = CPFourCC("CATE");
using Msg = RsrcRecorder::Message;
using Strings = std::vector<std::string>;

struct Cat {
    char kind; // 'D' expense, 'R' income
    char pad[3];
};

// The categories of one kind.
class KindView : public CPSubResourceSet_T<Cat> {
public:
    // The base is built before fKind is set, so a membership question can reach the override below
    // only after construction.
    KindView(CPResourceSet* source, char kind) : CPSubResourceSet_T<Cat>(source), fKind(kind) {}
    bool IsMemberRecord(ConstStringPtr, const Cat& c) override { return c.kind == fKind; }

private:
    char fKind;
};

class SubSetTest : public ::testing::Test {
protected:
    void Put(ResID id, std::string_view name, char kind)
    {
        Cat c{kind, {}};
        PName n(name);
        source.AddRecord(id, n, c);
    }
    void Write(ResID id, char kind) { source.WriteRecord(id, Cat{kind, {}}); }

    // Declaration order matters: source takes the address of storage, view that of source, and rec
    // listens to view, so each must be built after the one it uses and destroyed before it.
    MemoryResourceStorage storage;
    CPSortableResourceSet_T<Cat> source{&storage, kType, nullptr, 1};
    KindView view{&source, 'D'};
    RsrcRecorder rec{view};
};

TEST_F(SubSetTest, EmptySource)
{
    EXPECT_EQ(view.CountResources(), 0);
    try {
        view.GetIdAtIndex(1, true);
        FAIL();
    } catch (CPErrorCode code) {
        EXPECT_EQ(code, kCPErrNotFound);
    }
}

TEST_F(SubSetTest, FollowsTheSourceAndTranslatesItsMessages)
{
    Put(1, "Loyer", 'D');
    Put(2, "Salaire", 'R'); // rejected: the view says nothing
    Put(3, "\x83pargne", 'D'); // "Épargne"
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{4, 1, 0}, {4, 3, 0}}));
    EXPECT_EQ(Names(view), (Strings{"Loyer", "\x83pargne"}));
    EXPECT_TRUE(view.HasNamedResource(PName("epargne")));
    EXPECT_EQ(view.GetIdOfName(PName("EPARGNE")), 3);
    EXPECT_FALSE(view.HasResource(2));
    EXPECT_EQ(view.GetIndexOfId(3), 2);

    rec.messages.clear();
    Write(3, 'R'); // leaves the view from position 2
    Write(3, 'D'); // and comes back
    Write(1, 'D'); // stays
    Write(2, 'R'); // never was
    PName renamed("Loyer bureau");
    view.SetResourceName(1, renamed); // reaches the source
    EXPECT_EQ(NameOf(source, 1), "Loyer bureau");
    // The four triples in order: id 3 leaves from view position 2, id 3 is added, id 1 is written,
    // id 1 is renamed. Write(2, 'R') leaves no trace.
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{8, 2, 3}, {4, 3, 0}, {5, 1, 0}, {6, 1, 0}}));

    rec.messages.clear();
    source.MoveResource(3, 1); // order of the source changes
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{12, 0, 0}}));
    EXPECT_EQ(Names(view), (Strings{"\x83pargne", "Loyer bureau"}));

    rec.messages.clear();
    view.DeleteResource(1); // deletes in the source
    EXPECT_FALSE(source.HasResource(1));
    // After the move the view runs 3, 1, so id 1 goes from position 2.
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{7, 1, 0}, {8, 2, 1}}));
    source.DeleteResource(2);
    EXPECT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(view.CountResources(), 1);
}

TEST_F(SubSetTest, DeleteAfterAnInvalidationReportsTheViewPosition)
{
    Put(1, "a", 'R');
    Put(2, "b", 'D');
    Put(3, "c", 'D');
    EXPECT_EQ(view.CountResources(), 2);
    Write(2, 'D'); // invalidates the list
    rec.messages.clear();
    source.DeleteResource(3);
    // The members are 2 and 3, so id 3 stands at position 2 in the view though it is third in the
    // source. The position has to be right even though the list was invalid when the delete came.
    EXPECT_EQ(rec.messages, (std::vector<Msg>{{7, 3, 0}, {8, 2, 3}}));
    EXPECT_EQ(Names(view), (Strings{"b"}));
}

TEST_F(SubSetTest, BulkChangesRebuildOnceAtTheEnd)
{
    Put(1, "a", 'D');
    EXPECT_EQ(view.CountResources(), 1);
    int reads = storage.fReads;
    source.BroadcastBeginChanges();
    EXPECT_EQ(view.CountResources(), 1);
    EXPECT_EQ(storage.fReads, reads); // answered from the list
    source.BroadcastEndChanges();
    EXPECT_EQ(view.CountResources(), 1);
    EXPECT_EQ(storage.fReads, reads + 1); // rebuilt
    EXPECT_EQ(rec.messages.back(), (Msg{3, 0, 0}));
}

TEST_F(SubSetTest, RebuildOfThousandsReadsEachRecordOnce)
{
    constexpr int kCount = 5000;
    for (int i = 1; i <= kCount; ++i)
        Put(ResID(i), "c" + std::to_string(i), i % 3 ? 'D' : 'R');
    storage.fReads = 0;
    storage.fNameReads = 0;
    int16_t n = view.CountResources();
    // Every third record is rejected: 5000 - 1666 = 3334 members. The rejected ones are read too,
    // so both counters reach 5000.
    EXPECT_EQ(n, kCount - kCount / 3);
    EXPECT_EQ(storage.fReads, kCount);
    EXPECT_EQ(storage.fNameReads, kCount);
    // Every question between changes comes from the list.
    for (int16_t p = 1; p <= n; ++p) {
        ResID id = view.GetIdAtIndex(p, true);
        EXPECT_EQ(view.GetIndexOfId(id), p);
        EXPECT_TRUE(view.HasResource(id));
    }
    EXPECT_EQ(storage.fReads, kCount);
    EXPECT_EQ(storage.fNameReads, kCount);
}

} // namespace

} // namespace CPSubResourceSetTest
