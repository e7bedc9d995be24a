#include "tests/smoke/program/QLMProgramKeys.h"

#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "group/QLMUserPreferences.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

// The web engine's nodes are built without the type information the undefined-behaviour checker reads at each
// call: the functions that walk a window's nodes, web pages' among them, leave that check out.
#define QLM_READS_ENGINE_NODES __attribute__((no_sanitize("vptr")))

namespace program_test {
namespace {

// The bus brings the reader the program's focus between two of its questions, a walk of a large window on a
// loaded machine apart.
constexpr int kReaderMs = 20000;

QLM_READS_ENGINE_NODES void FocusedNodes(QAccessibleInterface* node, QList<QAccessibleInterface*>& out, int depth)
{
    if (!node || !node->isValid() || depth > 40)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    if (state.focused)
        out << node;
    for (int i = 0, n = std::min(node->childCount(), 3000); i < n; ++i)
        FocusedNodes(node->child(i), out, depth + 1);
}

QLM_READS_ENGINE_NODES QString Said(QAccessibleInterface* node)
{
    return QStringLiteral("%1 \"%2\"").arg(int(node->role())).arg(node->text(QAccessible::Name));
}

// The widget whose interface holds the node, the nearest up: a web page's nodes belong to no widget of their own.
QLM_READS_ENGINE_NODES QWidget* WidgetHolding(QAccessibleInterface* node)
{
    for (int depth = 0; node && depth < 60; node = node->parent(), ++depth)
        if (auto* widget = qobject_cast<QWidget*>(node->object()))
            return widget;
    return nullptr;
}

// A web page's document reads as focused whenever no element of the page has the engine's focus, even while its
// view has not the keys: the engine's own account, which no reader follows (they follow the focus events).
QLM_READS_ENGINE_NODES bool IdlePageDocument(QAccessibleInterface* node)
{
    if (node->role() != QAccessible::WebDocument)
        return false;
    const QWidget* view = WidgetHolding(node->parent());
    const QWidget* focus = QApplication::focusWidget();
    return view && (!focus || (focus != view && !view->isAncestorOf(focus)));
}

// The node is the control's, or an item of it: its current row, or inside the web page it shows.
QLM_READS_ENGINE_NODES bool OfControl(QAccessibleInterface* node, QAccessibleInterface* control)
{
    if (node == control || node->parent() == control)
        return true;
    const QWidget* holder = WidgetHolding(node);
    return !qobject_cast<QWidget*>(node->object()) && holder &&
           (holder == control->object() || holder->focusProxy() == QApplication::focusWidget());
}

QLM_READS_ENGINE_NODES void LinksUnder(QAccessibleInterface* node, QStringList& out, QString* focused, int depth)
{
    if (!node || !node->isValid() || depth > 60)
        return;
    if (node->role() == QAccessible::Link) {
        out << node->text(QAccessible::Name);
        if (focused && node->state().focused)
            *focused = node->text(QAccessible::Name);
    }
    for (int i = 0, n = std::min(node->childCount(), 500); i < n; ++i)
        LinksUnder(node->child(i), out, focused, depth + 1);
}

QWidget* FrontWindow()
{
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

} // namespace

void Keys(const QStringList& keys)
{
    QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                                             QStringLiteral("60")} + keys);
}

void Typed(const QString& text)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
}

QLM_READS_ENGINE_NODES QString FocusFault(QWidget* expected, QString& seen, QStringList& names)
{
    QWidget* top = FrontWindow();
    QList<QAccessibleInterface*> focused;
    // Without a reader on the bus the toolkit does not renew a list's rows when its model changes: the lists'
    // interfaces are made anew, as a reader's would be kept up to date. Beside a reader they are kept: the row that
    // has just gained the focus is the one the reader is about to ask its name, and gone it would go unheard.
    if (top && Env("QLM_READER_FOCUS").isEmpty())
        for (QAbstractItemView* list : top->findChildren<QAbstractItemView*>())
            if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(list))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    if (top)
        FocusedNodes(QAccessible::queryAccessibleInterface(top), focused, 0);
    focused.removeIf(IdlePageDocument);
    QStringList said;
    for (QAccessibleInterface* node : focused) {
        said << Said(node);
        names << node->text(QAccessible::Name);
    }
    seen = said.join(QStringLiteral(", "));
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("no widget has the focus");
    if (expected && focus != expected)
        return QStringLiteral("the focus is on %1").arg(QString::fromLatin1(focus->metaObject()->className()));
    // A composite that gives the keys to a part of it (a web view to its page's surface) may read as focused
    // itself in the part's place.
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focus);
    for (QWidget* up = focus->parentWidget(); up && !up->isWindow() && !focused.contains(control); up = up->parentWidget())
        if (up->focusProxy() == focus)
            control = QAccessible::queryAccessibleInterface(up);
    if (!control || !focused.contains(control))
        return QStringLiteral("the focused control does not read as focused");
    for (QAccessibleInterface* node : focused)
        if (!OfControl(node, control))
            return QStringLiteral("%1 reads as focused too").arg(Said(node));
    if (focused.size() > 2)
        return QStringLiteral("%1 objects read as focused").arg(focused.size());
    // A list's or a tab bar's current item, or a page's link, may carry the name.
    bool named = false;
    for (QAccessibleInterface* node : focused)
        named = named || !node->text(QAccessible::Name).trimmed().isEmpty();
    if (!named || (focused.size() == 1 && control->text(QAccessible::Name).trimmed().isEmpty()))
        return QStringLiteral("the focused control has no name");
    return {};
}

// The last object the screen reader beside the program heard gain the focus, as "role<tab>name"; empty
// without a reader (QLM_READER_FOCUS, ../reader_session.sh).
QString HeardLast()
{
    QFile heard(Env("QLM_READER_FOCUS"));
    if (!heard.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(heard.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The web engine passes the focus through a page's document right after its link has taken it: the link is
    // what the reader says.
    if (lines.size() >= 2 && lines.back().startsWith(QStringLiteral("document web\t")) &&
        lines[lines.size() - 2].startsWith(QStringLiteral("link\t")))
        return lines[lines.size() - 2];
    return lines.isEmpty() ? QString() : lines.back();
}

QWidget* FocusInPage()
{
    for (QWidget* up = Focus(); up; up = up->parentWidget())
        if (up->inherits("QWebEngineView"))
            return Focus();
    return nullptr;
}

QString FocusedLink(QWidget* top)
{
    QStringList links;
    QString focused;
    if (QWidget* window = top ? top : FrontWindow())
        LinksUnder(QAccessible::queryAccessibleInterface(window), links, &focused, 0);
    return focused;
}

QStringList LinksRead()
{
    QStringList links;
    if (QWidget* top = FrontWindow())
        LinksUnder(QAccessible::queryAccessibleInterface(top), links, nullptr, 0);
    return links;
}

void Road::Add(QString what, std::function<bool()> ready, std::function<void()> act, std::function<QWidget*()> focus)
{
    fSteps.push_back({std::move(what), std::move(ready), std::move(act), std::move(focus)});
}

std::function<bool()> Road::PressUntil(QString key, std::function<bool()> done, int most)
{
    auto presses = std::make_shared<int>(0);
    auto since = std::make_shared<QElapsedTimer>();
    return [key, done, most, presses, since] {
        if (done())
            return true;
        if (*presses < most && (!since->isValid() || since->elapsed() > 500)) {
            ++*presses;
            since->start();
            Keys({key});
        }
        return false;
    };
}

bool Road::Walk()
{
    QTimer ticks;
    QElapsedTimer waited;
    waited.start();
    size_t at = 0;
    bool lost = false;
    QElapsedTimer heardSince;
    QStringList heardNames;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (at >= fSteps.size() || lost)
            return;
        Step& step = fSteps[at];
        bool ready = false;
        QWidget* expected = nullptr;
        if (step.focus)
            expected = step.focus();
        ready = step.ready() && (!step.focus || expected);
        if (!ready) {
            if (waited.elapsed() > kPatienceMs) {
                QWidget* focus = QApplication::focusWidget();
                Check(false, QStringLiteral("%1 (the focus on %2 \"%3\")")
                                 .arg(step.what, focus ? QString::fromLatin1(focus->metaObject()->className()) : QString(),
                                      focus ? focus->accessibleName() : QString()));
                lost = true;
                // What is left open closes, as the other scenarios' windows do.
                gKeepModals = false;
            }
            return;
        }
        // The screen reader beside the program, when one runs, hears one of them gain the focus.
        if (heardSince.isValid()) {
            const QString heard = HeardLast().section(u'\t', 1);
            const bool named = !heard.trimmed().isEmpty() && heardNames.contains(heard);
            if (!named && heardSince.elapsed() < kReaderMs)
                return;
            Check(named, QStringLiteral("%1: the reader hears the focus on \"%2\"").arg(step.what, heard));
            heardSince.invalidate();
        } else {
            QString seen;
            heardNames.clear();
            const QString fault = FocusFault(expected, seen, heardNames);
            Check(fault.isEmpty(), QStringLiteral("%1: the focus read as %2%3")
                                       .arg(step.what, seen, fault.isEmpty() ? QString() : QStringLiteral(" (") + fault + u')'));
            std::fflush(stdout);
            if (!Env("QLM_READER_FOCUS").isEmpty()) {
                heardSince.start();
                return;
            }
        }
        ++at;
        waited.restart();
        if (step.act)
            step.act();
    });
    ticks.start(150);
    WaitFor([&] { return at >= fSteps.size() || lost; }, QStringLiteral("the road walked"),
            int(fSteps.size()) * kPatienceMs);
    return !lost && at >= fSteps.size();
}

QWidget* Focus() { return QApplication::focusWidget(); }

QString DrawnButtonHeard()
{
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* reader = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    QAccessibleInterface* part = reader ? reader->focusChild() : nullptr;
    if (!part || part == reader || part->role() != QAccessible::Button || !part->state().focused)
        return {};
    return part->text(QAccessible::Name);
}

std::function<bool()> HeardStarting(const QString& label)
{
    return [label] { return DrawnButtonHeard().startsWith(label + u' '); };
}

// The focus widget when it is a visible list of that name.
QWidget* ListNamed(const QString& name)
{
    auto* list = qobject_cast<QAbstractItemView*>(Focus());
    return list && list->accessibleName() == name ? list : nullptr;
}

QString CurrentText(QAbstractItemView* view)
{
    return view ? view->currentIndex().data().toString() : QString();
}

// The front modal dialog whose title starts so, with the focus in it.
QWidget* ModalTitled(const QString& start)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->windowTitle().startsWith(start) && QApplication::activeWindow() == modal &&
                   Focus() && modal->isAncestorOf(Focus())
               ? modal
               : nullptr;
}

// The focused field of the front dialog, when readers name it so.
QWidget* FieldNamed(const QString& name)
{
    QWidget* focus = Focus();
    QAccessibleInterface* field = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    return QApplication::activeModalWidget() && field && field->text(QAccessible::Name) == name ? focus : nullptr;
}

QLMUserPreferences* GroupOf(QMainWindow* window)
{
    Q_UNUSED(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    return face ? &face->GetGroup() : nullptr;
}

// End in the tree, Up row by row to the group, Right to open it, then Down to its row: ready once that row is
// current (the arrows choose none of the rows passed).
std::function<bool()> RowOfTree(std::function<QWidget*()> tree, QString group, QString row)
{
    auto state = std::make_shared<int>(0);
    auto since = std::make_shared<QElapsedTimer>();
    auto presses = std::make_shared<int>(0);
    return [=] {
        auto* view = qobject_cast<QTreeView*>(tree());
        if (!view)
            return false;
        const QModelIndex current = view->currentIndex();
        const QString text = current.data().toString();
        if (*state == 2 && text == row)
            return true;
        if ((since->isValid() && since->elapsed() < 500) || ++*presses > 60)
            return false;
        since->start();
        if (*state == 0) {
            *state = 1;
            Keys({QStringLiteral("End")});
        } else if (*state == 1 && text != group) {
            Keys({QStringLiteral("Up")});
        } else if (!view->isExpanded(current) && text == group) {
            Keys({QStringLiteral("Right")});
        } else {
            *state = 2;
            Keys({QStringLiteral("Down")});
        }
        return false;
    };
}

// Ready once no modal window has shown for that long.
std::function<bool()> ClosedFor(int ms)
{
    auto since = std::make_shared<QElapsedTimer>();
    return [=] {
        if (QApplication::activeModalWidget()) {
            since->invalidate();
            return false;
        }
        if (!since->isValid())
            since->start();
        return since->elapsed() >= ms;
    };
}

// The focused segment of a bar, when it reads so.
QWidget* SegmentNamed(const QString& name)
{
    auto* segment = qobject_cast<QAbstractButton*>(Focus());
    return segment && segment->text().trimmed() == name ? segment : nullptr;
}

// What readers name the fields of the dialog in front, in their order on it (top to bottom, left to right):
// each text field by its name, each choice by the label it is labelled by ("" for none).
QStringList FieldNames()
{
    QWidget* modal = QApplication::activeModalWidget();
    std::vector<QWidget*> fields;
    for (QWidget* w : modal ? modal->findChildren<QWidget*>() : QList<QWidget*>())
        if (w->isVisible() && (qobject_cast<QComboBox*>(w) || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()))))
            fields.push_back(w);
    // By their middles: a line's fields of different heights are one line.
    const auto middle = [modal](const QWidget* w) { return w->mapTo(modal, QPoint(0, w->height() / 2)); };
    std::sort(fields.begin(), fields.end(), [&](const QWidget* a, const QWidget* b) { return middle(a).y() < middle(b).y(); });
    for (size_t first = 0; first < fields.size();) {
        size_t end = first + 1;
        while (end < fields.size() && middle(fields[end]).y() - middle(fields[first]).y() <= 8)
            ++end;
        std::sort(fields.begin() + long(first), fields.begin() + long(end),
                  [&](const QWidget* a, const QWidget* b) { return middle(a).x() < middle(b).x(); });
        first = end;
    }
    QStringList names;
    for (QWidget* field : fields) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
        if (!qobject_cast<QComboBox*>(field)) {
            names << node->text(QAccessible::Name);
            continue;
        }
        // A choice box reads its label's text, else a name of its own: not its choice.
        const auto labels = node->relations(QAccessible::Label);
        const QString own = node->text(QAccessible::Name);
        const QString said = !labels.isEmpty() ? labels.front().first->text(QAccessible::Name)
                             : own != node->text(QAccessible::Value) ? own
                                                                       : QString();
        names << (said.isEmpty() ? QString() : QStringLiteral("[%1]").arg(said));
    }
    return names;
}

// Every field of the dialog in front named as a reader should hear it.
void CheckFieldNames(const QString& dialog, const QStringList& expected)
{
    const QStringList names = FieldNames();
    Check(names == expected, QStringLiteral("the fields of \"%1\" read as their labels (%2)").arg(dialog, names.join(u'|')));
}

} // namespace program_test
