// Timers on a recording platform part, and the view guard of tracking loops.
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPStackViewActive.h"
#include "ui/CPTimer.h"
#include "ui/CPView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace file_cp_timer_test {

namespace {

// Keeps what was asked of it; the timers it holds are those scheduled and not invalidated.
class RecordingTimerPeer : public CPTimerPeer {
public:
    explicit RecordingTimerPeer(std::vector<std::string>& log) : fLog(log) {}
    void Schedule(uint32_t seconds, bool repeats) override
    {
        fLog.push_back("schedule " + std::to_string(seconds) + (repeats ? " repeats" : " once"));
        ++scheduled;
    }
    void Invalidate() override
    {
        fLog.push_back("invalidate");
        --scheduled;
    }
    int scheduled = 0;

private:
    std::vector<std::string>& fLog;
};

struct RecordingTimers {
    RecordingTimers()
        : previous(CPSetTimerPeerMaker([this](CPTimer&) {
              auto peer = std::make_unique<RecordingTimerPeer>(log);
              last = peer.get();
              return peer;
          }))
    {
    }
    ~RecordingTimers() { CPSetTimerPeerMaker(previous); }
    std::vector<std::string> log;
    RecordingTimerPeer* last = nullptr;
    CPTimerPeerMaker previous;
};

class Ticks : public CPTimer {
public:
    void SpendIdleTime() override { ++ticks; }
    int ticks = 0;
};

} // namespace

TEST(Timer, ASecondStartReplacesTheFirstAndStopTwiceStopsOnce)
{
    RecordingTimers timers;
    {
        Ticks timer;
        EXPECT_FALSE(timer.IsScheduled());
        timer.Stop();
        EXPECT_TRUE(timers.log.empty());
        timer.Start(5, true);
        timer.Start(10, false);
        EXPECT_EQ(timers.log, (std::vector<std::string>{"schedule 5 repeats", "invalidate", "schedule 10 once"}));
        EXPECT_EQ(timers.last->scheduled, 1);
        EXPECT_TRUE(timer.IsScheduled());
        // The tick of a timer that fires once ends it: a late tick does nothing.
        timer.Fired();
        timer.Fired();
        EXPECT_EQ(timer.ticks, 1);
        EXPECT_FALSE(timer.IsScheduled());
        timer.Stop();
        EXPECT_EQ(timers.log.size(), 3u);
        timer.Start(1, true);
        timer.Fired();
        timer.Fired();
        EXPECT_EQ(timer.ticks, 3);
    }
    // Destroyed while repeating: stopped first.
    EXPECT_EQ(timers.log.back(), "invalidate");
}

TEST(StackViewActive, TheViewGetsBackTheStateItHadBefore)
{
    CPRecordingFactory factory;
    for (bool active : {false, true}) {
        CPView view(nullptr, nullptr, 1, 0, 0, 50, 50, 0);
        view.SetActive(active);
        {
            CPStackViewActive guard(&view);
            EXPECT_FALSE(view.IsViewActive());
        }
        EXPECT_EQ(view.IsViewActive(), active);
    }
    CPStackViewActive none(nullptr);
}

}  // namespace file_cp_timer_test
