// The steps a user takes in a running dialog (or any wait), one per tick of a timer, from inside whatever wait
// is running.
#pragma once

#include <QTimer>

#include <deque>
#include <functional>

class CPQtDialogScript {
public:
    explicit CPQtDialogScript(std::deque<std::function<void()>> steps, int tickMs = 30) : fSteps(std::move(steps))
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            if (fSteps.empty())
                return;
            auto step = std::move(fSteps.front());
            fSteps.pop_front();
            step();
        });
        fTimer.start(tickMs);
    }
    bool Done() const { return fSteps.empty(); }

private:
    std::deque<std::function<void()>> fSteps;
    QTimer fTimer;
};
