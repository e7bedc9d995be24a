#include "ui/CPTimer.h"

namespace {

CPTimerPeerMaker& Maker()
{
    static CPTimerPeerMaker maker;
    return maker;
}

} // namespace

CPTimerPeerMaker CPSetTimerPeerMaker(CPTimerPeerMaker maker)
{
    CPTimerPeerMaker previous = std::move(Maker());
    Maker() = std::move(maker);
    return previous;
}

CPTimer::CPTimer()
{
    if (Maker())
        fPeer = Maker()(*this);
}

CPTimer::~CPTimer()
{
    Stop();
    fPeer.reset();
}

void CPTimer::Start(uint32_t seconds, bool repeats)
{
    Stop();
    if (fPeer)
        fPeer->Schedule(seconds, repeats);
    fScheduled = true;
    fRepeats = repeats;
}

void CPTimer::Stop()
{
    if (!fScheduled)
        return;
    if (fPeer)
        fPeer->Invalidate();
    fScheduled = false;
}

void CPTimer::Fired()
{
    if (!fScheduled)
        return;
    // A timer that fires once has ended itself before its work runs.
    if (!fRepeats)
        fScheduled = false;
    SpendIdleTime();
}
