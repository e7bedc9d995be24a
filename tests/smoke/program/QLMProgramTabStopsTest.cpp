// Where Tab and F6 stop and what the arrows choose, in every display of the example company, as a user without a
// mouse meets them and a screen reader reads them.
//   tabstops       every display of every document shown: each stop of Tab of the main window, and of each modal
//                  window a display opens, is a control a user acts on (a field, a button, a list), never a text nor
//                  an unnamed filler; F6 goes round the panes and lands on such a control in each; a display's strip
//                  comes in the Tab order before what is drawn below it.
//   segmentarrows  every segment bar of the group's displays walked with the arrows from its first segment to its
//                  last and back: each segment's display shown, no window opened; Space on "Extrait de compte" asks
//                  for its client.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMMainWindow.h"
#include "account/tresor/QLMTresorCurveViews.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "ui/platform/CocoaHierarchicViewController.h"
#include "ui/platform/CocoaViewController.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <cstdio>

namespace program_test {
namespace {

// Inside a compound control (a combo box's line edit, a spin box's): the control is the stop, not its part.
bool PartOfControl(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return true;
    return false;
}

// The stops of Tab of the window shown, in their order.
QList<QWidget*> StopsOf(QWidget& top)
{
    QList<QWidget*> stops;
    for (QWidget* w = top.nextInFocusChain(); w && w != &top; w = w->nextInFocusChain())
        if (w->window() == &top && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && !PartOfControl(*w) && !stops.contains(w))
            stops << w;
    return stops;
}

// The treasury curve takes the arrows (the day chosen, Ctrl to zoom): a control, whatever it reads as.
bool IsCurve(QWidget& widget)
{
    auto* custom = dynamic_cast<CocoaCustomView*>(&widget);
    return custom && custom->controller() && dynamic_cast<QLMTresorView*>(custom->controller()->cp_view());
}

// A web page takes the keys for its links.
bool IsWebPage(const QWidget& widget)
{
    for (const QWidget* up = &widget; up; up = up->parentWidget())
        if (up->inherits("QWebEngineView"))
            return true;
    return false;
}

// What a reader hears the widget as: a text, or a filler it cannot tell.
bool ReadsAsText(QWidget& widget)
{
    if (IsCurve(widget) || IsWebPage(widget))
        return false;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget);
    if (!node)
        return true;
    // A view that draws controls of its own is heard as the one of them the keys come onto.
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i); child && !child->object() && child->state().focusable)
            return false;
    switch (node->role()) {
    case QAccessible::StaticText:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Separator:
    case QAccessible::Graphic:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

QString Said(QWidget& widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&widget);
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(node ? int(node->role()) : -1)
        .arg(node ? node->text(QAccessible::Name).left(60) : QString())
        .arg(QString::fromLatin1(widget.metaObject()->className()));
}

// The stops of the window that read as a text or a filler, said.
QStringList TextStops(QWidget& top)
{
    QStringList texts;
    for (QWidget* stop : StopsOf(top))
        if (ReadsAsText(*stop))
            texts << Said(*stop);
    return texts;
}

// F6 from pane to pane, once round: where it lands reads as a control. Said where it does not.
QStringList PanesReadAsText(QMainWindow* window)
{
    QStringList texts;
    for (int pane = 0; pane < 6; ++pane) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_F6);
        Pump(30);
        if (QWidget* landed = QApplication::focusWidget(); landed && landed->window() == window && ReadsAsText(*landed))
            texts << Said(*landed);
    }
    return texts;
}

// The strip's stops come before those drawn below it, in the display shown.
QString StripAfterWhatIsBelow(QMainWindow* window)
{
    const QList<QWidget*> stops = StopsOf(*window);
    for (int i = 0; i < stops.size(); ++i) {
        const QWidget* strip = stops[i]->parentWidget();
        if (!qobject_cast<QAbstractButton*>(stops[i]) || !strip || strip->height() > 40)
            continue;
        const int stripBottom = strip->mapTo(window, QPoint(0, strip->height())).y();
        const int left = strip->mapTo(window, QPoint(0, 0)).x(), right = left + strip->width();
        for (int before = 0; before < i; ++before) {
            const QWidget* other = stops[before];
            const QPoint at = other->mapTo(window, QPoint(0, 0));
            if (other->parentWidget() != strip && at.y() >= stripBottom && at.x() >= left && at.x() < right)
                return QStringLiteral("%1 before %2").arg(Said(*stops[before]), Said(*stops[i]));
        }
    }
    return {};
}

void TabStopsScenario(QMainWindow* window)
{
    ActivateWindow(window);
    // The modal windows the displays open are looked at, then closed.
    gInspectModal = [](QWidget& modal) {
        const QStringList texts = TextStops(modal);
        Check(texts.isEmpty(), QStringLiteral("\"%1\": no text is a stop of Tab (%2)").arg(modal.windowTitle(), texts.join(u',')));
    };
    const int shown = ForEveryDisplay(window, [](const QString&) { return true; },
                                      [window](const QString& name, const QWidgetList& topsBefore) {
        WaitFor([] { return !QApplication::activeModalWidget(); }, name + QStringLiteral(": its windows closed"));
        CloseNewWindows(window, topsBefore);
        ActivateWindow(window);
        Pump(100);
        const QStringList texts = TextStops(*window);
        Check(texts.isEmpty(), QStringLiteral("%1: no text is a stop of Tab (%2)").arg(name, texts.join(u',')));
        const QStringList panes = PanesReadAsText(window);
        Check(panes.isEmpty(), QStringLiteral("%1: F6 lands on controls (%2)").arg(name, panes.join(u',')));
        const QString order = StripAfterWhatIsBelow(window);
        Check(order.isEmpty(), QStringLiteral("%1: the strip comes first in the Tab order (%2)").arg(name, order));
        std::printf("display: %s\n", qPrintable(name));
        std::fflush(stdout);
    });
    gInspectModal = nullptr;
    Check(shown > 40, QStringLiteral("every display is shown (%1)").arg(shown));
}

// The segments of the bar in front, in their order.
QList<QAbstractButton*> SegmentsOf(QLMMainWindow* front)
{
    QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
    QWidget* row = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    return row ? row->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
}

// The segment that has the focus, by its title; empty for none.
QString FocusedSegment()
{
    auto* segment = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return segment ? segment->text().trimmed() : QString();
}

// Along the bar in front with an arrow to its end: each segment moved onto shown, no window opened. False when
// the keys left the bar.
bool WalkBar(QLMMainWindow* front, const QString& family, Qt::Key arrow)
{
    const QList<QAbstractButton*> segments = SegmentsOf(front);
    for (int step = 0; step + 1 < segments.size(); ++step) {
        const size_t modalsBefore = gModals.size();
        const QString from = FocusedSegment();
        QTest::keyClick(QApplication::focusWidget(), arrow);
        Pump(150);
        const QString to = FocusedSegment();
        QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
        if (to.isEmpty() || !bar)
            return Check(false, QStringLiteral("%1: the keys stay on the bar after %2").arg(family, from)), false;
        Check(gModals.size() == modalsBefore && !QApplication::activeModalWidget(),
              QStringLiteral("%1: moving from \"%2\" to \"%3\" opens no window (%4)")
                  .arg(family, from, to, gModals.size() > modalsBefore ? gModals.back().title : QString()));
        Check(bar->GetSelectedDisplay() == front->GetDisplayId(),
              QStringLiteral("%1: \"%2\" shows its display (%3)").arg(family, to).arg(front->GetDisplayId()));
    }
    return true;
}

void SegmentArrowsScenario(QMainWindow* window)
{
    ActivateWindow(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return Check(false, "the company's displays are listed");
    QStringList walked;
    for (const auto& [row, header] : ChoosableRows(*displays)) {
        ClickRow(*displays, row.toUtf8().constData(), header.isEmpty() ? nullptr : header.toUtf8().constData());
        WaitFor([] { return !QApplication::activeModalWidget(); }, row + QStringLiteral(": its windows closed"));
        const QList<QAbstractButton*> segments = SegmentsOf(front);
        if (segments.size() < 2 || walked.contains(segments.front()->text().trimmed()))
            continue;
        walked << segments.front()->text().trimmed();
        ActivateWindow(window);
        // From the first segment, pressed, to the last and back.
        segments.front()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(segments.front(), Qt::Key_Space);
        WaitFor([] { return !QApplication::activeModalWidget(); }, row + QStringLiteral(": the first segment's windows closed"));
        Pump(150);
        segments.front()->setFocus(Qt::TabFocusReason);
        if (WalkBar(front, row, Qt::Key_Right))
            WalkBar(front, row, Qt::Key_Left);
        std::printf("bar: %s, %lld segments\n", qPrintable(row), static_cast<long long>(segments.size()));
        std::fflush(stdout);
    }
    Check(walked.size() >= 10, QStringLiteral("every bar is walked (%1)").arg(walked.join(u',')));
    // Pressed, the segment a move showed asks what its display holds back.
    const bool clients = ClickRow(*displays, "Clients", "TIERS");
    const QList<QAbstractButton*> segments = SegmentsOf(front);
    if (!clients || segments.size() != 4)
        return Check(false, QStringLiteral("the clients' bar of four segments (%1)").arg(segments.size()));
    ActivateWindow(window);
    segments.front()->setFocus(Qt::TabFocusReason);
    WaitFor([&] { return QApplication::focusWidget() == segments.front(); }, QStringLiteral("the keys on \"Clients\""));
    for (const char* next : {"Suivi par mois", "Encours", "Extrait de compte"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        WaitFor([next] { return FocusedSegment() == QString::fromUtf8(next); }, QStringLiteral("Right to \"%1\"").arg(QString::fromUtf8(next)));
    }
    Pump(150);
    Check(FocusedSegment() == QStringLiteral("Extrait de compte") && front->GetDisplayId() == 3034 &&
              !QApplication::activeModalWidget(),
          QStringLiteral("\"Extrait de compte\" moved onto, its display shown, no window (%1)").arg(front->GetDisplayId()));
    const size_t modalsBefore = gModals.size();
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); });
    WaitFor([&] { return gModals.size() > modalsBefore; }, QStringLiteral("Space on \"Extrait de compte\" asks for a client"));
    Check(gModals.size() > modalsBefore && gModals.back().title == QStringLiteral("Sélectionnez un client :"),
          QStringLiteral("Space on the segment asks \"Sélectionnez un client :\" (%1)")
              .arg(gModals.size() > modalsBefore ? gModals.back().title : QString()));
}

} // namespace

const ProgramScenarios kTabStopsScenarios{{
    {"tabstops", TabStopsScenario},
    {"segmentarrows", SegmentArrowsScenario},
}};

} // namespace program_test
