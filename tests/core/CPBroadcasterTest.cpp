/*
 * Drives a broadcaster and its listeners through registration, delivery and teardown, mostly while
 * a message is still going out. A TestListener logs its name and the message code and then runs an
 * optional callback, so a test puts the interference in the callback and reads the order of
 * delivery from the shared log. The fixture hooks three listeners to one broadcaster, and the
 * plain tests build their own objects. Because each side keeps a list of the other, many tests
 * check both lists afterwards.
 */
#include "core/CPBroadcaster.h"
#include "core/CPException.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr OSType kOuter = CPFourCC("OUTR");
constexpr OSType kInner = CPFourCC("INNR");

using Log = std::vector<std::string>;

// The four bytes from the highest down, so kOuter is logged as "OUTR".
std::string CodeText(OSType code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

class TestListener : public CPListener {
public:
    TestListener(std::string name, Log& log) : fName(std::move(name)), fLog(log) {}

    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override
    {
        // Logged before the callback runs, because a callback may destroy this listener and with
        // it fName and fLog.
        fLog.push_back(fName + ":" + CodeText(code));
        if (onMessage)
            onMessage(broadcaster, code, subCode, data);
    }

    std::function<void(CPBroadcaster*, OSType, int32_t, void*)> onMessage;

private:
    std::string fName;
    // Held by reference, so the log has to outlive the listener.
    Log& fLog;
};

// Copies the list by its 1-based index. Null slots are copied too, which lets a test see a removal
// that is not yet compacted.
std::vector<CPListener*> ListenersOf(const CPBroadcaster& b)
{
    std::vector<CPListener*> out;
    for (uint32_t i = 1; i <= b.GetListeners().GetCount(); ++i)
        out.push_back(b.GetListeners().GetObject(i));
    return out;
}

class BroadcasterTest : public ::testing::Test {
protected:
    BroadcasterTest()
    {
        // The order of these three calls is the order A, B, C that the logs below expect.
        b.AddListener(&a);
        b.AddListener(&bl);
        b.AddListener(c.get());
    }

    // Members are destroyed in reverse order: the listeners go first, then the broadcaster, and
    // the log they write to goes last.
    Log log;
    CPBroadcaster b;
    TestListener a{"A", log};
    TestListener bl{"B", log};
    std::unique_ptr<TestListener> c = std::make_unique<TestListener>("C", log);
};

TEST_F(BroadcasterTest, ListenersAreCalledInRegistrationOrderWithTheMessage)
{
    int32_t seen = 0;
    void* data = nullptr;
    c->onMessage = [&](CPBroadcaster* from, OSType, int32_t sub, void* d) {
        EXPECT_EQ(from, &b);
        seen = sub;
        data = d;
    };
    int value = 3;
    // A negative subcode shows that the sign survives, and the address of a local that the pointer
    // is handed on unchanged.
    b.BroadcastMessage(kOuter, -7, &value);
    EXPECT_EQ(log, (Log{"A:OUTR", "B:OUTR", "C:OUTR"}));
    EXPECT_EQ(seen, -7);
    EXPECT_EQ(data, &value);
}

TEST_F(BroadcasterTest, ListenerThatRemovesItselfIsCalledOnceAndNobodyIsSkipped)
{
    // B sits in the middle on purpose: if its slot closed up at once, C would move into B's place
    // and the running loop would step over it.
    bl.onMessage = [&](CPBroadcaster* from, OSType, int32_t, void*) { from->RemoveListener(&bl); };
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log, (Log{"A:OUTR", "B:OUTR", "C:OUTR"}));
    EXPECT_EQ(ListenersOf(b), (std::vector<CPListener*>{&a, c.get()}));
    EXPECT_EQ(bl.GetBroadcasters().GetCount(), 0u);

    log.clear();
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log, (Log{"A:OUTR", "C:OUTR"}));
}

TEST_F(BroadcasterTest, ListenerThatDestroysAnotherStopsItsDelivery)
{
    // C is still waiting for its turn when B destroys it, so the loop must not use the pointer it
    // held.
    bl.onMessage = [&](CPBroadcaster*, OSType, int32_t, void*) { c.reset(); };
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log, (Log{"A:OUTR", "B:OUTR"}));
    EXPECT_EQ(ListenersOf(b), (std::vector<CPListener*>{&a, &bl}));
}

TEST_F(BroadcasterTest, ListenerThatDestroysItselfInsideItsCall)
{
    c->onMessage = [&](CPBroadcaster*, OSType, int32_t, void*) { c.reset(); };
    // A second registration of A gives the list A, B, C, A. The last "A:OUTR" then proves that
    // delivery goes on after C has died inside its own call.
    b.AddListener(&a);
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log, (Log{"A:OUTR", "B:OUTR", "C:OUTR", "A:OUTR"}));
    EXPECT_EQ(ListenersOf(b), (std::vector<CPListener*>{&a, &bl, &a}));
}

TEST_F(BroadcasterTest, ListenerRegisteredDuringBroadcastIsCalledInTheSameBroadcast)
{
    TestListener d("D", log);
    a.onMessage = [&](CPBroadcaster* from, OSType, int32_t, void*) {
        // D is added behind the slot being served, so the loop has to notice that the list grew.
        // The check keeps a repeated call from adding D twice.
        if (!from->HasListener(&d))
            from->AddListener(&d);
    };
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log, (Log{"A:OUTR", "B:OUTR", "C:OUTR", "D:OUTR"}));
    EXPECT_EQ(d.GetBroadcasters().GetCount(), 1u);
}

TEST_F(BroadcasterTest, ThrowingListenersNeverStopDeliveryNorReachTheSender)
{
    // One standard exception and one raised through CPThrowCode; both listeners have logged by the
    // time they throw.
    bl.onMessage = [](CPBroadcaster*, OSType, int32_t, void*) { throw std::runtime_error("B fails"); };
    a.onMessage = [](CPBroadcaster*, OSType, int32_t, void*) { CPThrowCode(8); };
    EXPECT_NO_THROW(b.BroadcastMessage(kOuter, 0, nullptr));
    EXPECT_EQ(log, (Log{"A:OUTR", "B:OUTR", "C:OUTR"}));
}

TEST_F(BroadcasterTest, NestedBroadcastRunsFirstAndCompactsOnlyAtTheOuterEnd)
{
    size_t countDuringOuter = 0;
    a.onMessage = [&](CPBroadcaster* from, OSType code, int32_t, void*) {
        // Without this test on the code, the inner message would make A broadcast again without
        // end.
        if (code == kOuter)
            from->BroadcastMessage(kInner, 0, nullptr);
    };
    c->onMessage = [&](CPBroadcaster* from, OSType code, int32_t, void*) {
        if (code == kInner)
            from->RemoveListener(c.get());
    };
    bl.onMessage = [&](CPBroadcaster* from, OSType code, int32_t, void*) {
        // Runs after C removed itself in the inner broadcast, and counts slots rather than live
        // listeners.
        if (code == kOuter)
            countDuringOuter = ListenersOf(*from).size();
    };
    b.BroadcastMessage(kOuter, 0, nullptr);
    // A sends the inner message before B sees the outer one. C gets "INNR", removes itself, and so
    // is missing when the outer loop reaches its slot.
    EXPECT_EQ(log, (Log{"A:OUTR", "A:INNR", "B:INNR", "C:INNR", "B:OUTR"}));
    // C's slot stays until the outer broadcast ends.
    EXPECT_EQ(countDuringOuter, 3u);
    EXPECT_EQ(ListenersOf(b), (std::vector<CPListener*>{&a, &bl}));
    EXPECT_EQ(c->GetBroadcasters().GetCount(), 0u);
}

TEST_F(BroadcasterTest, ListenerThatDestroysTheBroadcasterEndsTheBroadcastSafely)
{
    auto owned = std::make_unique<CPBroadcaster>();
    owned->AddListener(&a);
    owned->AddListener(&bl);
    owned->AddListener(c.get());
    a.onMessage = [&](CPBroadcaster* from, OSType code, int32_t, void*) {
        if (code == kOuter)
            from->BroadcastMessage(kInner, 0, nullptr);
    };
    // The broadcaster dies two broadcasts deep, so both loops must end without touching it: C gets
    // neither message and B no outer one.
    bl.onMessage = [&](CPBroadcaster*, OSType code, int32_t, void*) {
        if (code == kInner)
            owned.reset();
    };
    owned->BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log, (Log{"A:OUTR", "A:INNR", "B:INNR"}));
    // Only the fixture's broadcaster remains in each list.
    for (CPListener* l : std::vector<CPListener*>{&a, &bl, c.get()}) {
        ASSERT_EQ(l->GetBroadcasters().GetCount(), 1u);
        EXPECT_EQ(l->GetBroadcasters().GetObject(1), &b);
    }
}

TEST(Broadcaster, UniqueAndRepeatedRegistrations)
{
    Log log;
    CPBroadcaster b;
    TestListener l("L", log);
    b.AddListener(&l, true);
    // With true, a listener already in the list is not added again, on either side.
    b.AddListener(&l, true);
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(l.GetBroadcasters().GetCount(), 1u);

    b.AddListener(&l, false);
    log.clear();
    b.BroadcastMessage(kOuter, 0, nullptr);
    EXPECT_EQ(log.size(), 2u);

    // One call takes away one registration, so of the two entries one stays and HasListener still
    // holds.
    b.RemoveListener(&l);
    EXPECT_EQ(b.GetListeners().GetCount(), 1u);
    EXPECT_EQ(l.GetBroadcasters().GetCount(), 1u);
    EXPECT_TRUE(b.HasListener(&l));
    EXPECT_FALSE(b.HasListener(nullptr));
    b.AddListener(nullptr);
    EXPECT_EQ(b.GetListeners().GetCount(), 1u);
}

TEST(Broadcaster, WhicheverSideDiesFirstUnhooksFromTheOther)
{
    Log log;
    auto l1 = std::make_unique<TestListener>("1", log);
    auto l2 = std::make_unique<TestListener>("2", log);
    {
        CPBroadcaster first;
        CPBroadcaster second;
        first.AddListener(l1.get());
        first.AddListener(l2.get());
        second.AddListener(l1.get());
        // The listener dies first here; at the end of the block the broadcasters die first, and
        // the count of l1 falls from 2 to 0.
        l2.reset();
        EXPECT_EQ(ListenersOf(first), (std::vector<CPListener*>{l1.get()}));
        EXPECT_EQ(l1->GetBroadcasters().GetCount(), 2u);
    }
    EXPECT_EQ(l1->GetBroadcasters().GetCount(), 0u);
    l1.reset(); // touches no dead broadcaster
}

TEST(Broadcaster, StopListeningAndRemoveAllListeners)
{
    Log log;
    CPBroadcaster b1, b2;
    TestListener l("L", log), m("M", log);
    b1.AddListener(&l);
    b2.AddListener(&l);
    b2.AddListener(&l);
    b1.AddListener(&m);
    // Drops every registration at once, including the double one with b2.
    l.StopListening();
    EXPECT_EQ(l.GetBroadcasters().GetCount(), 0u);
    EXPECT_EQ(ListenersOf(b1), (std::vector<CPListener*>{&m}));
    EXPECT_EQ(b2.GetListeners().GetCount(), 0u);

    b2.AddListener(&m);
    b1.RemoveAllListeners();
    EXPECT_EQ(b1.GetListeners().GetCount(), 0u);
    // Emptying b1 must leave the link between m and b2 alone.
    ASSERT_EQ(m.GetBroadcasters().GetCount(), 1u);
    EXPECT_EQ(m.GetBroadcasters().GetObject(1), &b2);
}

TEST(Broadcaster, CleanerHoldsRemovalsAsNullSlotsUntilItEnds)
{
    Log log;
    CPBroadcaster b;
    TestListener l("L", log), m("M", log);
    b.AddListener(&l);
    b.AddListener(&m);
    {
        CPBroadcasterCleaner guard(b);
        b.RemoveListener(&l);
        // The slot of L stays as null while the guard lives, so M keeps its index 2.
        EXPECT_EQ(ListenersOf(b), (std::vector<CPListener*>{nullptr, &m}));
        b.BroadcastMessage(kOuter, 0, nullptr);
        EXPECT_EQ(log, (Log{"M:OUTR"}));
        EXPECT_EQ(b.GetListeners().GetCount(), 2u); // the broadcast inside the guard does not compact
    }
    EXPECT_EQ(ListenersOf(b), (std::vector<CPListener*>{&m}));
}

TEST(Broadcaster, SetBroadcastingReturnsThePreviousValue)
{
    CPBroadcaster b;
    EXPECT_TRUE(b.IsBroadcasting());
    // The first call returns the initial true, the second the false that the first one set.
    EXPECT_TRUE(b.SetBroadcasting(false));
    EXPECT_FALSE(b.SetBroadcasting(true));
    b.DisableBroadcasting();
    EXPECT_FALSE(b.IsBroadcasting());
}

} // namespace
