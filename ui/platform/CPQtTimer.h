// The timers' platform part: one QTimer a timer, restarted by each schedule.
#pragma once

#include "ui/CPTimer.h"

#include <QTimer>

class CPQtTimer : public CPTimerPeer {
public:
    explicit CPQtTimer(CPTimer& owner);

    void Schedule(uint32_t seconds, bool repeats) override;
    void Invalidate() override;

    const QTimer& GetQTimer() const { return fTimer; }

private:
    QTimer fTimer;
};

// Makes every timer's platform part a CPQtTimer from now on.
void CPInstallQtTimers();
