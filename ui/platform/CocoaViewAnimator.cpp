/*
 * Plays a list of view steps as Qt animations that start together. Steps whose view is no Qt
 * controller, or has lost its widget, are skipped, and effects 1 and 2 add a fade in or out to the
 * move.
 */
#include "ui/platform/CocoaViewAnimator.h"

#include "ui/platform/CocoaViewController.h"

#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

namespace {

QRect ToQt(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

} // namespace

void CocoaViewAnimator::Animate(const std::vector<CPViewAnimationStep>& steps)
{
    QParallelAnimationGroup* group = nullptr;
    for (const CPViewAnimationStep& step : steps) {
        auto* controller = dynamic_cast<CocoaViewController*>(step.view);
        QWidget* widget = controller ? controller->view() : nullptr;
        if (!widget)
            continue;
        // The group goes with its first widget when that goes before the end.
        if (!group)
            group = new QParallelAnimationGroup(widget);
        auto* move = new QPropertyAnimation(widget, "geometry", group);
        // Without a start of its own, the step moves from where the widget is now.
        move->setStartValue(step.hasStart ? ToQt(step.start) : widget->geometry());
        move->setEndValue(ToQt(step.end));
        group->addAnimation(move);
        if (step.effect != 1 && step.effect != 2)
            continue;
        auto* opacity = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(opacity);
        const bool fadeIn = step.effect == 1;
        // Shown for both fades: a widget fading out must stay visible until the end, and is hidden
        // by the finished handler.
        widget->setVisible(true);
        auto* fade = new QPropertyAnimation(opacity, "opacity", group);
        fade->setStartValue(fadeIn ? 0.0 : 1.0);
        fade->setEndValue(fadeIn ? 1.0 : 0.0);
        // The widget is the connection's context, so the handler does not run once the widget is
        // gone.
        QObject::connect(fade, &QPropertyAnimation::finished, widget, [widget, fadeIn] {
            widget->setGraphicsEffect(nullptr);
            widget->setVisible(fadeIn);
        });
        group->addAnimation(fade);
    }
    if (group)
        group->start(QAbstractAnimation::DeleteWhenStopped);
}
