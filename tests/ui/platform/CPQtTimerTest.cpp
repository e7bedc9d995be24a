// The timers' Qt part: one QTimer a timer, set as the last start asked,
// looked at on the QTimer and never waited for.
#include "ui/platform/CPQtTimer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace file_cp_qt_timer_test {

namespace {

class Idle : public CPTimer {
public:
    void SpendIdleTime() override { ++ticks; }
    int ticks = 0;
};

struct QtTimers {
    QtTimers() : previous(CPSetTimerPeerMaker(nullptr)) { CPInstallQtTimers(); }
    ~QtTimers() { CPSetTimerPeerMaker(previous); }
    CPTimerPeerMaker previous;
};

} // namespace

TEST(QtTimer, TheLastStartLeavesOneTimerOfItsSecondsAndKind)
{
    QtTimers installed;
    Idle timer;
    auto* peer = dynamic_cast<CPQtTimer*>(timer.GetPeer());
    ASSERT_NE(peer, nullptr);
    timer.Start(5, true);
    EXPECT_TRUE(peer->GetQTimer().isActive());
    EXPECT_FALSE(peer->GetQTimer().isSingleShot());
    timer.Start(10, false);
    EXPECT_TRUE(peer->GetQTimer().isActive());
    EXPECT_TRUE(peer->GetQTimer().isSingleShot());
    EXPECT_EQ(peer->GetQTimer().interval(), 10000);
    timer.Stop();
    EXPECT_FALSE(peer->GetQTimer().isActive());
    timer.Stop();
    EXPECT_FALSE(timer.IsScheduled());
    EXPECT_EQ(timer.ticks, 0);
}

}  // namespace file_cp_qt_timer_test
