/*
 * Backs a toolkit timer with a QTimer: Schedule restarts it with new settings, a timeout calls the
 * owner's Fired, and Invalidate stops it.
 */
#include "ui/platform/CPQtTimer.h"

CPQtTimer::CPQtTimer(CPTimer& owner)
{
    QObject::connect(&fTimer, &QTimer::timeout, [&owner] { owner.Fired(); });
}

void CPQtTimer::Schedule(uint32_t seconds, bool repeats)
{
    fTimer.stop();
    fTimer.setSingleShot(!repeats);
    fTimer.setInterval(std::chrono::seconds(seconds));
    fTimer.start();
}

void CPQtTimer::Invalidate() { fTimer.stop(); }

void CPInstallQtTimers()
{
    CPSetTimerPeerMaker([](CPTimer& timer) { return std::make_unique<CPQtTimer>(timer); });
}
