// What a pop-up menu showed: the titles of the menu that a key or a call opens, read and closed as soon as it
// shows, so that the call that runs the menu returns.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

// The titles of the menu the call opened ("-" for a separator), none when it opened no menu.
inline QStringList CPMenuTitlesOpenedBy(const std::function<void()>& call)
{
    auto titles = std::make_shared<QStringList>();
    auto ticks = std::make_shared<int>(0);
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, titles, ticks] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && ++*ticks < 300)
            return;
        if (menu) {
            for (const QAction* action : menu->actions())
                *titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
            menu->close();
        }
        timer->stop();
    });
    timer->start();
    call();
    // A menu that shows after the call returned (opened later on the event loop), within 0.3 s.
    *ticks = std::max(*ticks, 270);
    while (timer->isActive())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    delete timer;
    return *titles;
}
