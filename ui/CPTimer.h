// Timers of whole seconds, once or repeating, from the platform's run loop.
// The timer's platform part is made by the maker the program installs;
// without one a timer is scheduled but never fires.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CPTimer;

class CPTimerPeer {
public:
    virtual ~CPTimerPeer() = default;
    // Replaces nothing: the timer stops a scheduled one first.
    virtual void Schedule(uint32_t seconds, bool repeats) = 0;
    // Nothing when none is scheduled.
    virtual void Invalidate() = 0;
};

using CPTimerPeerMaker = std::function<std::unique_ptr<CPTimerPeer>(CPTimer&)>;
// Installs the maker; returns the previous one.
CPTimerPeerMaker CPSetTimerPeerMaker(CPTimerPeerMaker maker);

class CPTimer {
public:
    CPTimer();
    // Stops the timer, then releases its platform part.
    virtual ~CPTimer();
    CPTimer(const CPTimer&) = delete;
    CPTimer& operator=(const CPTimer&) = delete;

    virtual void Start(uint32_t seconds, bool repeats);
    virtual void Stop();
    // The work of each tick.
    virtual void SpendIdleTime() = 0;

    bool IsScheduled() const { return fScheduled; }
    CPTimerPeer* GetPeer() const { return fPeer.get(); }

    // ---- Entry point of the peer: a tick; a timer that does not repeat is over.
    void Fired();

private:
    std::unique_ptr<CPTimerPeer> fPeer;
    bool fScheduled = false;
    bool fRepeats = false;
};
