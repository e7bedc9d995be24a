/*
 * Lets smoke-test scenarios work the application's windows: it finds widgets, clicks and types
 * into them, waits for the outcome and counts faults. A wait polls its condition around a nested
 * event loop, so timers, layouts and modal windows go on while a scenario stands still. A command
 * that opens a modal window may not return before that window closes, so the work inside it is set
 * on a timer first and runs from its ticks. The modal watch records and closes such windows by
 * itself unless gKeepModals is raised by a helper that works one. Real pointer clicks go through
 * xdotool and are confirmed by counting the button events that reach the program's windows.
 */
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "analyses/QLMDetailTarget.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "records/OperationRecords.h"
#include "ui/platform/CocoaViewController.h"

#include <QApplication>
#include <QCheckBox>
#include <QToolTip>
#include <QTableView>
#include <QMenu>
#include <QHeaderView>
#include <QClipboard>
#include <QCoreApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace program_test {

namespace {
// The map is made on the first call, so a ProgramScenarios object built during static
// initialization finds it ready, whatever the order in which the translation units are
// initialized.
std::map<QString, ProgramScenario>& Scenarios()
{
    static std::map<QString, ProgramScenario> scenarios;
    return scenarios;
}
} // namespace

// Registers scenarios under their names. emplace leaves an existing entry alone and reports it,
// and a repeated name ends the program, since the second scenario could not be found by its name.
ProgramScenarios::ProgramScenarios(std::initializer_list<std::pair<const char*, ProgramScenario>> scenarios)
{
    for (const auto& [name, scenario] : scenarios)
        if (!Scenarios().emplace(QString::fromUtf8(name), scenario).second) {
            // Written to stderr, which is not buffered: abort() does not flush the standard
            // streams, so a message left in a buffer could be lost.
            std::fprintf(stderr, "two scenarios are named %s\n", name);
            std::abort();
        }
}

// Gives an empty scenario for an unknown name, so the caller has to test the result before running
// it.
ProgramScenario FindProgramScenario(const QString& name)
{
    const auto found = Scenarios().find(name);
    return found == Scenarios().end() ? nullptr : found->second;
}

// ---- Checks and waits

int gFaults = 0;

// A failed check is counted and the scenario goes on. Code that cannot continue without the
// checked thing has to test it again itself, as EnabledMenuItem does with its command.
void Check(bool ok, const QString& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAULT", qPrintable(what));
    // Flushed line by line, so a run that is killed or aborts later still shows what it had
    // checked.
    std::fflush(stdout);
    if (!ok)
        ++gFaults;
}

// An unset variable reads as an empty string, which Shot and SliceOf take as the option not being
// asked for.
QString Env(const char* name) { return QString::fromUtf8(qgetenv(name)); }

// Saves a picture only when the folder variable is set. The pixels come from the screen and not
// from the widget, so a window lying over this one appears in the picture; InkOf, by contrast,
// renders the widget itself.
void Shot(QWidget* widget, const QString& name)
{
    const QString folder = Env("QLM_PROGRAM_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    widget->screen()->grabWindow(widget->winId()).save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
}

// For a widget just changed by code: repaint() paints at once, where the normal update would wait
// for the event loop and the picture could show the state before the change. Without a picture
// folder not even the repaint is done.
void ShotPainted(QWidget* widget, const QString& name)
{
    if (Env("QLM_PROGRAM_SHOTS").isEmpty() || !widget)
        return;
    widget->repaint();
    Shot(widget, name);
}

// Runs a nested event loop for the given time. Timers, queued clicks and deletions may run inside
// it, so pointers to widgets held across a call can dangle; the waits below hold a QPointer where
// that matters.
void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits 100 ms beyond the double-click interval, so that the next press counts as a new click.
// With an interval of 400 ms the wait is 500 ms.
void WaitOutDoubleClick() { Pump(QApplication::doubleClickInterval() + 100); }

// The condition is tried before the first pause, so one that already holds costs no time. It is
// then called again about every 20 ms, and a condition with side effects must limit them itself,
// as AskPage and ActivateWindow do. A timeout is recorded as a fault here, so callers need not
// report it again. The time can run past ms when an event handled in Pump takes long itself.
bool WaitFor(const std::function<bool()>& condition, const QString& what, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > ms) {
            Check(false, QStringLiteral("waited %1 s for %2").arg(ms / 1000.0).arg(what));
            return false;
        }
        Pump(20);
    }
    return true;
}

// Settled means four samples in a row equal to the one before, about 400 ms of quiet, and a change
// starts the count again. From a first state A, the samples A, B, B, B, B, B give same = 1, 0, 1,
// 2, 3, 4, and the wait ends at the sixth.
bool WaitSettled(const std::function<QString()>& state, const QString& what)
{
    QString last = state();
    int same = 0;
    QElapsedTimer looked;
    looked.start();
    return WaitFor(
        [&] {
            // WaitFor polls about every 20 ms, but state() may be costly (State renders pictures
            // and asks menus), so it is sampled at most every 100 ms.
            if (looked.elapsed() < 100)
                return false;
            looked.restart();
            const QString now = state();
            same = now == last ? same + 1 : 0;
            last = now;
            return same >= 4;
        },
        what);
}

// Laid out means two looks in a row finding the visible children at the same places and sizes. A
// window destroyed meanwhile ends the wait without a fault.
void WaitLaidOut(QWidget& window, const QString& where)
{
    const QPointer<QWidget> alive(&window);
    const auto geometry = [alive] {
        QStringList shape;
        if (alive)
            for (QWidget* child : alive->findChildren<QWidget*>())
                if (child->isVisible()) {
                    // Places are taken relative to the window, so a container that moves shows as
                    // a change in its children too.
                    const QRect r(child->mapTo(alive.data(), QPoint()), child->size());
                    shape << QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                }
        return shape.join(u';');
    };
    QString last;
    bool looked = false;
    WaitFor([&] {
        if (!alive)
            return true;
        // Delivers the pending layout requests of all objects now. A layout done here may post
        // further ones, which the next look delivers before it compares again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QString now = geometry();
        // The first look never ends the wait: a window without visible children gives an empty
        // string, equal to the initial last, and looked keeps that from passing as a match.
        const bool still = looked && now == last;
        looked = true;
        last = now;
        return still;
    }, QStringLiteral("%1 laid out").arg(where));
}

// Tells an outside process which pid to kill by writing it to the file named in the environment,
// then waits for a condition that is never true. If no kill comes within 100 seconds, the wait
// records a fault and the scenario goes on.
void AwaitTheKill()
{
    QFile pid(Env("QLM_PROGRAM_PIDFILE"));
    Check(pid.open(QIODevice::WriteOnly) && pid.write(QByteArray::number(QCoreApplication::applicationPid())) > 0,
          "the pid said for the kill");
    // The number may still be in QFile's buffer after write(). Closing hands it to the system,
    // where the other process can read it.
    pid.close();
    WaitFor([] { return false; }, QStringLiteral("the kill"), 100000);
}

// Uses the area the desktop leaves free, and returns after the layout has come to rest, so that
// coordinates read next belong to the new size.
void FillScreen(QMainWindow* window)
{
    window->setGeometry(window->screen()->availableGeometry());
    WaitLaidOut(*window, QStringLiteral("the window over the screen"));
}

// The full screen, and not the free area FillScreen uses; for example "1280x800".
QString ScreenSize(QMainWindow* window)
{
    const QRect screen = window->screen()->geometry();
    return QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
}

// Asks for the id and for a non-null display together, so that after true the caller can use the
// front window's GetDisplay().
bool WaitForDisplay(int16_t id, const QString& what)
{
    return WaitFor([id] {
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        return front && front->GetDisplayId() == id && front->GetDisplay();
    }, QStringLiteral("%1 (display %2)").arg(what).arg(id));
}

// The half-open range of indexes a run has to do, from a variable of the form "k/n". With count
// 10, "1/3", "2/3" and "3/3" give 0..3, 3..6 and 6..10: each slice ends where the next begins, so
// no index is done twice or left out. The variable is read once and kept for the process.
std::pair<int, int> SliceOf(int count)
{
    static const QStringList slice = Env("QLM_PROGRAM_SLICE").split(u'/');
    // A missing or unreadable part becomes 0 and fails the test below, so without a valid slice
    // the whole range is done.
    const int k = slice.value(0).toInt(), n = slice.value(1).toInt();
    if (n < 1 || k < 1 || k > n)
        return {0, count};
    return {count * (k - 1) / n, count * k / n};
}

// With 10 items and the slice "2/3", indexes 3, 4 and 5 are in it.
bool InSlice(int index, int count)
{
    const auto [first, end] = SliceOf(count);
    return first <= index && index < end;
}

// ---- Windows and lists

QMainWindow* FirstMainWindow()
{
    // A main window without a toolbar is passed over, as is one not yet visible. The result is
    // null until one qualifies.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible() && main->findChild<QToolBar*>())
            return main;
    return nullptr;
}

// A view has no selection model before it has a model, hence the test. With nothing selected the
// result is an invalid index.
QModelIndex SelectedRow(const QTreeView& tree)
{
    const QModelIndexList rows = tree.selectionModel() ? tree.selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? QModelIndex() : rows.front();
}

// Trees are told apart by the header of their first column, and each tree looked at is expected to
// have a model.
QTreeView* Tree(QMainWindow* window, const char* header)
{
    for (QTreeView* tree : window->findChildren<QTreeView*>())
        if (tree->model()->headerData(0, Qt::Horizontal).toString() == QString::fromUtf8(header))
            return tree;
    return nullptr;
}

// Walks the model depth first, a parent before its children: A with a1 and a2, then B, gives A,
// a1, a2, B. It reads the model and not the view, so rows under a collapsed parent are included;
// they have to be expanded before a click.
QModelIndexList Rows(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QModelIndexList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        rows << index << Rows(model, index);
    }
    return rows;
}

// With start set, the text is compared with the beginning of the title, otherwise with its end.
// Hidden windows are left out.
QList<QWidget*> WindowsTitled(const QString& end, bool start)
{
    QList<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (start ? top->windowTitle().startsWith(end) : top->windowTitle().endsWith(end)))
            found << top;
    return found;
}

// Closes the visible windows that were not there when topsBefore was taken, except window. The
// pointers in topsBefore are compared and not followed, so the list may name windows destroyed
// since.
void CloseNewWindows(QMainWindow* window, const QWidgetList& topsBefore)
{
    // Closing one window may destroy others, so they are held by QPointer and tested again just
    // before their turn.
    QList<QPointer<QWidget>> tops;
    for (QWidget* top : QApplication::topLevelWidgets())
        tops << top;
    for (const QPointer<QWidget>& top : tops)
        if (top && top->isVisible() && top != window && !topsBefore.contains(top.data()) && top->isWindow())
            top->close();
}

// Null for a null pane and for one whose view is not a CocoaViewController, so callers test one
// result for both cases.
QWidget* PaneWidget(CPPane* pane)
{
    auto* peer = pane ? dynamic_cast<CocoaViewController*>(pane->GetNSView()) : nullptr;
    return peer ? peer->view() : nullptr;
}

// The texts of visible, non-empty labels, exactly as set. The modal helpers recognize a page by
// searching these texts joined into one string.
QStringList LabelsOf(QWidget& top)
{
    QStringList texts;
    for (QLabel* label : top.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Lists the items too wide for the combo's text area, with the width needed and the width there
// is. In an area 120 wide, an item of 130 is listed as "name (130, 120)" and one of exactly 120
// fits.
QStringList CutPopUpItems(QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // initFrom fills in only what is common to widgets, so the combo's own setting is given here,
    // before the style is asked for the text area.
    option.editable = false;
    const int room =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo).width();
    QStringList cut;
    for (int i = 0; i < combo.count(); ++i)
        if (const int needs = combo.fontMetrics().horizontalAdvance(combo.itemText(i)); needs > room)
            cut << QStringLiteral("%1 (%2, %3)").arg(combo.itemText(i)).arg(needs).arg(room);
    return cut;
}

// Texts are given as set, with any "&" kept, where ButtonOf compares without it.
QStringList ButtonsOf(QWidget& window)
{
    QStringList buttons;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible())
            buttons << button->text();
    return buttons;
}

// Finds a button by the text a user reads, without the "&" that marks its key. text() returns a
// copy, so removing the mark leaves the button alone. A disabled button is returned too, and
// callers that click test isEnabled() themselves.
QAbstractButton* ButtonOf(QWidget& window, const char* text)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(u'&') == QString::fromUtf8(text))
            return button;
    return nullptr;
}

// The tip must match in full. The search goes on after a match, so with several visible buttons of
// the same tip the last one is returned.
QAbstractButton* ToolButton(QMainWindow* window, const char* tip)
{
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->toolTip() == QString::fromUtf8(tip))
            button = b;
    return button;
}

// A toolbar button may be enabled some time after the act that allows it, so this waits for it.
// The first match is kept, and null comes back with a fault recorded when none appears in time.
QToolButton* EnabledToolbarButton(QMainWindow* window, const QString& tip)
{
    QToolButton* button = nullptr;
    WaitFor([&] {
        for (QToolButton* b : window->findChildren<QToolButton*>())
            if (b->isVisible() && b->isEnabled() && b->toolTip() == tip && !button)
                button = b;
        return button != nullptr;
    }, QStringLiteral("the toolbar's \"%1\" enabled").arg(tip));
    return button;
}

// Counts dark samples in the middle of the widget, to tell a drawn page from an empty one. The top
// twentieth and three tenths on each side are skipped and every second pixel is read: a picture of
// 1000 by 400 gives 200 by 190 samples, so at most 38000. Use it to compare with a threshold or
// another count; it is no area in pixels. A null widget has no ink.
int InkOf(QWidget* widget)
{
    if (!widget)
        return 0;
    const QImage picture = widget->grab().toImage();
    int ink = 0;
    for (int y = picture.height() / 20; y < picture.height(); y += 2)
        for (int x = picture.width() * 3 / 10; x < picture.width() * 7 / 10; x += 2)
            ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// Runs a script in the visible web view whose address ends with page, until answered accepts the
// reply. The reply arrives asynchronously while WaitFor runs the event loop. Until then answered
// is given an empty string, so it must refuse that if a real reply is needed.
QString AskPage(QMainWindow* window, const QString& page, const QString& script,
                const std::function<bool(const QString&)>& answered, const QString& what, QWebEngineView** view)
{
    // The answers' context, a local object, ends with this call.
    QString answer;
    QObject asking;
    QElapsedTimer asked;
    WaitFor([&] {
        // The page may not be loaded at the first try, so the script is sent again after more than
        // 300 ms. It can run several times in the page and must bear that.
        if (!asked.isValid() || asked.elapsed() > 300) {
            asked.start();
            for (QWebEngineView* web : window->findChildren<QWebEngineView*>())
                if (web->isVisible() && web->url().toString().endsWith(page)) {
                    // Set only when a matching view is found; otherwise the caller's pointer keeps
                    // its value.
                    if (view)
                        *view = web;
                    // A reply may come after the wait has given up, when answer no longer exists.
                    // The QPointer to asking reads null by then, and the reply is dropped.
                    web->page()->runJavaScript(script, [&answer, context = QPointer<QObject>(&asking)](const QVariant& value) {
                        if (context)
                            answer = value.toString();
                    });
                }
        }
        return answered(answer);
    }, what);
    return answer;
}

// ---- Modal windows: each is seen, recorded and closed

std::vector<ModalSeen> gModals;

// Called by WatchModals once for a newly seen modal window, after it is recorded and before the
// watch tries to close it. It may be empty.
std::function<void(QWidget&)> gInspectModal;

// While true, WatchModals still records modal windows but does not close them. Helpers that work a
// window raise it before the command and set it to false afterwards. They do not restore an
// earlier value, so such helpers must not be nested.
bool gKeepModals = false;

// Makes WatchModals also take visible dialogs that are not the active modal window.
bool gCloseDialogs = false;

// Sends Escape to the widget that would receive a real key. The events are posted, so this returns
// before the window reacts and can be called from a tick running inside the window's own loop. The
// event queue owns and deletes the two events.
void CloseModal(QWidget* modal)
{
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

// Calls work on the active modal window at each tick of the caller's timer. Only ticks that find a
// modal window count, and the count runs over all of them: with a limit of 40 and a 100 ms timer,
// modal windows get 4 seconds together, then Escape at each further tick.
void WorkModalsOnTicks(QTimer& timer, int limit, const std::function<void(QWidget&)>& work)
{
    // The count is shared with the connected function, which lives on after this call returns.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(&timer, &QTimer::timeout, [ticks, limit, work] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (++*ticks > limit)
            CloseModal(modal);
        else
            work(*modal);
    });
}

// An empty list has no steps left, so WorkModals stops at its first look.
bool StepsLeft(const ModalSteps& steps)
{
    return std::any_of(steps.steps.begin(), steps.steps.end(), [](const auto& s) { return !s.done; });
}

namespace {
// Declared here because ActOnModal has to hold off while a pointer click is under way; the body
// stands with the pointer clicks further down.
bool ClickPending(const QWidget& window);
} // namespace

// Keeps work on a modal window from overlapping itself. The act may run a nested loop in which the
// same timer ticks again, and the mark on the window turns that second entry away. False means
// that nothing was done and the caller may try at a later tick.
bool ActOnModal(QWidget& modal, const std::function<void()>& act)
{
    if (modal.property("qlm-worked").toBool() || ClickPending(modal))
        return false;
    modal.setProperty("qlm-worked", true);
    // The act may close and destroy the window, so the mark is cleared only if the window still
    // exists.
    QPointer<QWidget> guard = &modal;
    act();
    if (guard)
        guard->setProperty("qlm-worked", false);
    return true;
}

// A step's clicks may open the next modal window, whose loop runs inside them: the next look is set first.
void WorkModals(const std::shared_ptr<ModalSteps>& steps, int tries)
{
    // The chain of looks ends when the object it hangs on is gone. Being the timer's context, that
    // object also cancels a look already set when it is destroyed.
    if (!steps->ticks)
        return;
    // A look comes every 300 ms until the steps are done or tries runs out, so 100 tries last
    // about 30 seconds.
    QTimer::singleShot(300, steps->ticks.data(), [steps, tries] {
        if (!StepsLeft(*steps) || tries <= 0)
            return;
        WorkModals(steps, tries - 1);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Worked once it was up at the look before too: a window just shown may not run its loop yet, and a
        // click that ends it then would leave the loop that starts after waiting for ever.
        if (!modal->property("qlm-seen").toBool()) {
            // The mark stays on the window, so the wait of one look is paid once for each window.
            modal->setProperty("qlm-seen", true);
            return;
        }
        ActOnModal(*modal, [&steps, modal] {
            const QString title = modal->windowTitle() + QStringLiteral(" | ") + LabelsOf(*modal).join(u' ');
            // At most one step is worked in a look, the first unfinished one whose title occurs in
            // the window's title and labels. A window "Export" with the labels "Du" and "Au" is
            // searched as "Export | Du Au". After the break the next look reads the window afresh,
            // as the step may have changed it.
            for (ModalSteps::Step& step : steps->steps)
                if (!step.done && title.contains(step.title)) {
                    steps->seen << step.title;
                    // A step whose work returns false stays open and is tried again at a later
                    // look, so seen can hold its title more than once.
                    step.done = step.work(*modal);
                    break;
                }
        });
    });
}

namespace {
// A modal window's loop starts a little after it shows: it is looked at from inside that loop once it has
// been shown for five ticks of 100 ms (ticks that a loaded machine delays too), never with the loop
// starting inside the look. The modal window to look at, or null while there is none yet; shown counts
// the ticks of the window last seen.
QWidget* ModalToLook(ModalTicks& shown)
{
    QWidget* modal = QApplication::activeModalWidget();
    // A new window starts at 0 and reaches 4 at the fifth tick, when it is returned. The window is
    // held by QPointer, so once destroyed it no longer matches, and a new one starts again at 0.
    shown.ticks = modal && modal == shown.modal.data() ? shown.ticks + 1 : 0;
    shown.modal = modal;
    return shown.ticks >= 4 ? modal : nullptr;
}
} // namespace

// Must be called before the command that opens the window, as that command may block. A modal
// window already up counts as the next one. If none is ready in time, look is not called and no
// fault is recorded, so the caller needs its own wait.
void OnNextModal(const std::function<void(QWidget&)>& look, int seconds)
{
    auto* watch = new QTimer(qApp);
    auto ticks = std::make_shared<ModalTicks>();
    // Counts ticks of 100 ms: 5 seconds give 50, and the 50th tick without a window ready ends the
    // watch.
    auto left = std::make_shared<int>(seconds * 10);
    QObject::connect(watch, &QTimer::timeout, [watch, ticks, left, look] {
        QWidget* modal = ModalToLook(*ticks);
        if (!modal && --*left > 0)
            return;
        // Stopped before look runs, since look may run a nested loop in which the timer would tick
        // and call it again. The timer is deleted later because this code runs from its own
        // signal.
        watch->stop();
        watch->deleteLater();
        if (modal)
            look(*modal);
    });
    watch->start(100);
}

// The window a user would have to answer now. With dialogs set, a visible dialog that is not modal
// is taken when there is no modal one; if several are visible, the last in Qt's list.
QWidget* ShownModal(bool dialogs)
{
    QWidget* modal = QApplication::activeModalWidget();
    // A computation's progress asks nothing and goes with it; it shows only
    // when the computation takes long, as on a busy machine.
    if (qobject_cast<QProgressDialog*>(modal))
        modal = nullptr;
    if (!modal && dialogs)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(top) && !qobject_cast<QProgressDialog*>(top) && top->isVisible())
                modal = top;
    return modal;
}

// Visits the items that carry a command, going down into sub-menus, which are not passed
// themselves. An item "B" of a sub-menu "A" comes as path + "A > B", so path must already end with
// its separator.
void ForEachMenuItem(QMenu* menu, const QString& path, const std::function<void(const QString&, QAction*)>& item)
{
    // Emitted as when the menu opens, so that handlers filling or enabling the items run before
    // the list is read.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            ForEachMenuItem(action->menu(), path + action->text() + QStringLiteral(" > "), item);
        else
            item(path + action->text(), action);
    }
}

// Watches from construction for a modal window and looks at it once. other names a window already
// up that must not be taken for the new one. The watch ends with this object, since its timer is a
// member.
NextModal::NextModal(std::function<void(QWidget&)> look, QWidget* other) : other_(other), look_(std::move(look))
{
    QObject::connect(&watch_, &QTimer::timeout, [this] {
        QWidget* modal = ModalToLook(ticks_);
        if (!modal || modal == other_.data())
            return;
        // Stopped first, as the look may run nested loops in which this timer would tick. looked_
        // is set before look_ runs, so it tells that the look has begun.
        watch_.stop();
        looked_ = true;
        look_(*modal);
    });
    watch_.start(100);
}

// The look can come during the command that opened the window, before this is called; then it
// returns true at once.
bool NextModal::Wait(const QString& what, int ms)
{
    return WaitFor([this] { return looked_; }, what, ms);
}

// The click runs from the event loop after the caller has returned. A timer handler can thus press
// a button that opens another modal window without its own frame being held inside that window's
// loop.
void ClickQueued(QAbstractButton* button)
{
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

// True means that the click is queued, not that it has acted.
bool ClickQueued(QWidget& window, const char* text)
{
    QAbstractButton* button = ButtonOf(window, text);
    if (!button || !button->isEnabled())
        return false;
    ClickQueued(button);
    return true;
}

// Also waits for an active window: after a modal window closes the focus comes back a moment
// later, and menus asked before that read as disabled.
bool WaitNoModal(const QString& what)
{
    return WaitFor([] { return !QApplication::activeModalWidget() && QApplication::activeWindow(); }, what);
}

// Starts a timer that runs as long as the application and has to be set once. It records a modal
// window when it first sees it, then tries to close it unless gKeepModals is set. ModalOfMenuItem
// depends on it both for the record and for the closing.
void WatchModals()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        // Held by QPointer, so a destroyed window reads as null and a new one is recorded even at
        // the same address.
        static QPointer<QWidget> last;
        static int tries = 0, unfocused = 0;
        // A dialog whose own loop runs before Qt makes it modal is closed too while the pointer walks.
        QWidget* modal = ShownModal(gCloseDialogs);
        if (!modal) {
            last = nullptr;
            return;
        }
        if (modal != last.data()) {
            last = modal;
            // A new window gets its own counts: three Escapes at successive ticks, then close()
            // from the fourth on. The focus is waited for during 19 ticks of 250 ms, and the 20th
            // goes ahead without it.
            tries = unfocused = 0;
            ModalSeen seen{modal->windowTitle(), {}};
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->isVisible())
                    seen.texts << label->text();
            // Recorded before the inspection and before any closing, so the list keeps the
            // window's texts after it is gone.
            gModals.push_back(seen);
            std::printf("modal: \"%s\" %s\n", qPrintable(seen.title), qPrintable(seen.texts.join(QStringLiteral(" | "))));
            // Said at once: a run stopped on a modal window that does not close still tells it.
            std::fflush(stdout);
            if (gInspectModal)
                gInspectModal(*modal);
        }
        if (gKeepModals)
            return;
        // A key reaches the window the window system has given the focus: till then a user's Escape goes to
        // the window beneath. Sent to a modal window still on its way to the focus, it closed the window, and
        // the focus then came to nothing, no window active any more. One the focus never reaches is closed
        // all the same after five seconds.
        if (!modal->isActiveWindow() && ++unfocused < 20)
            return;
        // Escape first; a window that keeps it is closed.
        if (++tries < 4)
            CloseModal(modal);
        else
            modal->close();
    });
    timer->start(250);
}

// ---- What a command may change that a user sees

QString State(QMainWindow* window)
{
    // The state becomes one string, meant to be compared with another taken before or after an
    // act. Whatever is added must come out the same when nothing has changed, or WaitSettled will
    // not come to rest.
    QStringList parts;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            parts << QStringLiteral("top:") + top->windowTitle();
    // A modal window that opened and was closed between two states leaves its trace in this count.
    parts << QString::number(gModals.size());
    if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
        parts << QStringLiteral("display:%1:%2").arg(front->GetDocumentItemId()).arg(front->GetDisplayId());
    for (QWebEngineView* web : window->findChildren<QWebEngineView*>())
        if (web->isVisible())
            parts << web->url().toString();
    for (QTreeView* tree : window->findChildren<QTreeView*>()) {
        QStringList rows;
        // A selected row is marked with a star, so a change of selection alone changes the state.
        for (const QModelIndex& index : Rows(*tree->model()))
            rows << index.data().toString() + (tree->selectionModel()->isSelected(index) ? QStringLiteral("*") : QString());
        parts << rows.join(u',');
    }
    // A list's selected rows (its "Tout sélectionner" chooses them all).
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->selectionModel()) {
            QStringList rows;
            for (const QModelIndex& row : table->selectionModel()->selectedRows())
                rows << QString::number(row.row());
            // The selection lists its rows in the order they were chosen. Sorting as text puts
            // "10" before "2", which is enough for a comparison.
            rows.sort();
            parts << QStringLiteral("rows:") + rows.join(u',');
        }
    // A scrolled picture (the treasury curve, which its zoom commands change) by its size and its pixels.
    for (QScrollArea* area : window->findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget()) {
            // Rendered and hashed, so a change that leaves the size alone still shows.
            const QImage picture = area->widget()->grab().toImage();
            parts << QStringLiteral("scrolled:%1x%2:%3")
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
        }
    for (QSplitter* splitter : window->findChildren<QSplitter*>()) {
        QStringList sizes;
        // Only whether a pane is open is kept: sizes 300 and 0 give "1/0", and dragging a divider
        // without closing a pane changes nothing here.
        for (int size : splitter->sizes())
            sizes << QString::number(size > 0);
        parts << sizes.join(u'/');
    }
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->isCheckable())
            parts << QString::number(button->isChecked());
    // A menu item's check mark, and a calendar file written beside the company, are acts too.
    for (QAction* bar : window->menuBar()->actions())
        if (QMenu* menu = bar->menu()) {
            emit menu->aboutToShow(); // the marks are asked as the menu opens
            for (QAction* item : menu->actions())
                if (item->isCheckable())
                    parts << item->text() + QString::number(item->isChecked());
        }
    // The program's last argument is taken as the company's path; with another suffix than "soc"
    // no folder is searched.
    const QFileInfo company(QApplication::arguments().last());
    if (company.suffix().compare(QStringLiteral("soc"), Qt::CaseInsensitive) == 0)
        for (const QFileInfo& file : company.dir().entryInfoList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
            parts << file.fileName() + QString::number(file.size()) + file.lastModified().toString(Qt::ISODateWithMs);
    parts << QApplication::clipboard()->text();
    // Another program started (the test's stubs write their starts there) is an act too, whether or not
    // the machine has that program.
    if (QFile started(Env("QLM_PROGRAM_STARTED")); started.open(QIODevice::ReadOnly))
        parts << QString::fromUtf8(started.readAll());
    return parts.join(u'\n');
}

// ---- Clicks and keys

void ClickIndex(QTreeView& tree, const QModelIndex& index, const QString& what)
{
    // Held before the click: what the click does may take the row away (a
    // group's row opens the group and its list is made again), and an index
    // taken after it could name an entry that is gone.
    const QPersistentModelIndex clicked(index);
    // The click may destroy the tree as well, and the wait below has to notice that instead of
    // using it.
    const QPointer<QTreeView> alive(&tree);
    // The row must be scrolled into view with its parent open, or this point falls on no row;
    // ClickRow sees to both.
    const QPoint at = tree.visualRect(index).center();
    // A section's title is chosen by no click: the click opens or closes it.
    const bool opened = tree.isExpanded(index);
    // As with a real mouse, the left button is among the held buttons at the press and no longer
    // at the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &event);
    }
    // The click has acted once the row is selected, a row with children has opened or closed, or
    // the row or the tree is gone.
    WaitFor([alive, clicked, opened] {
        return !alive || !clicked.isValid() || alive->selectionModel()->isSelected(clicked) ||
               (alive->model()->hasChildren(clicked) && alive->isExpanded(clicked) != opened);
    }, what);
}

// Clicks the first row with this name. A null header accepts any parent, otherwise the parent's
// text must match regardless of case. True says that the row was found; a click without effect is
// recorded as a fault by ClickIndex.
bool ClickRow(QTreeView& tree, const char* name, const char* header)
{
    for (const QModelIndex& index : Rows(*tree.model()))
        if (index.data().toString() == QString::fromUtf8(name) &&
            (!header ||
             index.parent().data().toString().compare(QString::fromUtf8(header), Qt::CaseInsensitive) == 0)) {
            // The search also finds rows of a closed section, which have no place on the screen.
            // Opening and scrolling come first, so that ClickIndex reads a real position.
            tree.expand(index.parent());
            tree.scrollTo(index);
            ClickIndex(tree, index, QStringLiteral("the row \"%1\" selected").arg(QString::fromUtf8(name)));
            return true;
        }
    return false;
}

// The click runs inside this call. If it opens a modal window with its own loop, this returns only
// after that window closes; ClickQueued is for that case.
bool Click(QWidget& window, const char* text)
{
    QAbstractButton* button = ButtonOf(window, text);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// Brings a tab forward with a click on the tab bar, as a user does. The page returned is the one
// then shown, so if the change does not happen the fault is recorded and the old page comes back.
QWidget* TabPage(QWidget& dialog, const QString& title)
{
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == title) {
                if (tabs->currentIndex() != i) {
                    QTabBar* bar = tabs->tabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                    WaitFor([tabs = QPointer<QTabWidget>(tabs), i] { return !tabs || tabs->currentIndex() == i; },
                            QStringLiteral("the tab \"%1\" shown").arg(title));
                }
                return tabs->currentWidget();
            }
    return nullptr;
}

// Sends the events straight to the widget without the window system. It needs no uncovered window,
// and the counts kept by Releases() do not see it.
void MouseClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &event);
    }
}

// Finds the field that belongs to a label by position. Of several labels with this text, compared
// without colon and outer spaces, the topmost is taken.
QLineEdit* FieldRightOf(QWidget& dialog, const char* label)
{
    QLabel* found = nullptr;
    for (QLabel* text : dialog.findChildren<QLabel*>())
        if (text->isVisible() && text->text().remove(u':').trimmed() == QString::fromUtf8(label) &&
            (!found || text->mapTo(&dialog, QPoint(0, 0)).y() < found->mapTo(&dialog, QPoint(0, 0)).y()))
            found = text;
    if (!found)
        return nullptr;
    const QRect at(found->mapTo(&dialog, QPoint(0, 0)), found->size());
    QLineEdit* best = nullptr;
    int bestX = 0;
    for (QLineEdit* line : dialog.findChildren<QLineEdit*>()) {
        if (!line->isVisible())
            continue;
        const QRect r(line->mapTo(&dialog, QPoint(0, 0)), line->size());
        // The centres may differ by 8 pixels at most and the field must begin at or beyond the
        // label's right edge. For a label ending at 120 with its centre at 50, a field at 130 with
        // its centre at 54 qualifies, and one with its centre at 59 does not.
        if (std::abs(r.center().y() - at.center().y()) > 8 || r.left() < at.right())
            continue;
        // Among the fields of the row, the one nearest the label wins.
        if (!best || r.left() < bestX) {
            best = line;
            bestX = r.left();
        }
    }
    return best;
}

// Selects the old text, so that the first character typed replaces it. The characters arrive as
// key presses, so a validator or a handler of edits acts as it would for a user. An empty text
// types nothing and leaves the old one in place.
void Type(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Return carries the text a keyboard gives it. Other keys go without text, so characters for a
// field belong in Type.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Plays a drag coming from another program, in Qt's order of enter, move and drop. All three are
// sent even if an earlier one is refused, and the result is true only if all were accepted. The
// dropped data stays the caller's.
bool DropFromElsewhere(QWidget* widget, QPoint at, QMimeData& dropped)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    return enter.isAccepted() && move.isAccepted() && drop.isAccepted();
}

bool ChooseInContextMenu(QTableView& table, int32_t line, const QString& wanted, const QString& shot, QStringList& items)
{
    table.scrollTo(table.model()->index(line - 1, 0));
    const QPoint at = table.visualRect(table.model()->index(line - 1, 0)).center();
    bool chosen = false, looked = false;
    // The menu runs its own loop inside the press: looked at from a tick of a timer that ends with this call.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!MenuOnScreen(menu) || looked)
            return;
        // Set before anything else, so that later ticks leave the menu alone while it closes.
        looked = true;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text();
            if (action->text() == wanted && action->isEnabled() && !chosen) {
                menu->setActiveAction(action);
                chosen = true;
            }
        }
        // Taken before the key, which closes the menu.
        Shot(menu, shot);
        if (chosen)
            Key(menu, Qt::Key_Return, Qt::NoModifier);
        else
            menu->close();
    });
    watch.start(20);
    QMouseEvent press(QEvent::MouseButtonPress, at, table.viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &press);
    // If the press has returned before the menu was worked, this wait lets the ticks do it.
    WaitFor([&looked] { return looked && !QApplication::activePopupWidget(); },
            QStringLiteral("the context menu of line %1 shown and closed").arg(line));
    return chosen;
}

// Asks a pull-down button's menu without opening it on the screen. button is set once a button
// with this tip and a menu is found, even when the item is not. The item may be disabled.
QAction* PullDownItem(QWidget* window, const QString& toolTip, const QString& item, QToolButton** button)
{
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->isVisible() && b->toolTip() == toolTip && b->menu()) {
            if (button)
                *button = b;
            // Lets the menu fill and enable its items before they are read.
            emit b->menu()->aboutToShow();
            for (QAction* action : b->menu()->actions())
                if (action->text() == item)
                    return action;
        }
    return nullptr;
}

// ---- The bar's menus

// The menus ask the focused window what they may do; the X server gives the focus back a moment after a
// modal window closes.
void GiveBackFocus(QMainWindow* window)
{
    // Nothing is asked when a window of the program is already active, nor under a modal window,
    // which keeps the focus.
    if (QApplication::activeWindow() || QApplication::activeModalWidget())
        return;
    ActivateWindow(window);
}

void ActivateWindow(QMainWindow* window)
{
    // Asked again every half second: a request the X server had while a window it was closing held the focus
    // is lost, as a user's click on a window that does not come forward is clicked again.
    QElapsedTimer asked;
    // A modal window also ends the wait as a success, since the window beneath it cannot become
    // active.
    WaitFor([window, &asked] {
        if (QApplication::activeWindow() == window || QApplication::activeModalWidget())
            return true;
        // The condition runs about every 20 ms; asked tracks the time since the last request so
        // that they stay half a second apart.
        if (!asked.isValid() || asked.elapsed() > 500) {
            asked.start();
            window->activateWindow();
            if (QWindow* handle = window->windowHandle())
                handle->requestActivate();
        }
        return false;
    }, QStringLiteral("the window \"%1\" active").arg(window->windowTitle()));
}

void Shortcut(QMainWindow* window, int key, Qt::KeyboardModifiers modifiers)
{
    // A shortcut, like a menu item, acts only in the active window.
    GiveBackFocus(window);
    QTest::keyClick(window, Qt::Key(key), modifiers);
}

// A menu's items as a user finds them on opening it: the items read as disabled till the window
// has the focus back, and the menu sets them as it is about to show.
namespace {
// The title must match in full. The list is read after aboutToShow, whose handlers may change the
// items, and its pointers hold until the menu is built again.
QList<QAction*> OpenedMenuItems(QMainWindow* window, const QString& title)
{
    GiveBackFocus(window);
    QList<QAction*> items;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == title) {
            emit bar->menu()->aboutToShow();
            items << bar->menu()->actions();
        }
    return items;
}
} // namespace

// Matches the beginning of the text, so an item with a trailing "…" or a key after a tab is found.
// If two items begin alike the upper one is returned, and it may be disabled.
QAction* MenuItem(QMainWindow* window, const QString& menuTitle, const QString& prefix)
{
    for (QAction* action : OpenedMenuItems(window, menuTitle))
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

// The window is activated first, as the items read as disabled without the focus. A missing or
// disabled item is recorded as a fault, and the null result tells the caller to stop.
QAction* EnabledMenuItem(QMainWindow* window, const QString& menu, const QString& item)
{
    ActivateWindow(window);
    QAction* command = MenuItem(window, menu, item);
    Check(command && command->isEnabled(), QStringLiteral("\"%1\" of \"%2\" is enabled").arg(item, menu));
    return command && command->isEnabled() ? command : nullptr;
}

// Finds an item by its command number instead of its text and, if asked, gives the titles leading
// to it: menu, sub-menus, item. An item without the property reads as 0, so command must not be 0.
// path is left alone when nothing is found.
QAction* ActionOfCommand(QMainWindow* window, CPCommandID command, QStringList* path)
{
    QStringList texts;
    std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                texts << action->text();
                if (QAction* found = find(action->menu()))
                    return found;
                // The sub-menu does not hold the command, so its title is taken off before the
                // next one is tried.
                texts.removeLast();
            } else if (action->property("qlmCommand").toLongLong() == command) {
                texts << action->text();
                return action;
            }
        }
        return nullptr;
    };
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu()) {
            texts = {bar->menu()->title()};
            if (QAction* found = find(bar->menu())) {
                if (path)
                    *path = texts;
                return found;
            }
        }
    return nullptr;
}

// Includes disabled items and the titles of sub-menus, without the "&" marks.
QStringList MenuItemTexts(QMainWindow* window, const QString& title)
{
    QStringList texts;
    for (QAction* action : OpenedMenuItems(window, title))
        if (!action->isSeparator())
            texts << action->text().remove(u'&');
    return texts;
}

QStringList MenuBarTitles(QMainWindow* window)
{
    QStringList titles;
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->isVisible())
            titles << action->menu()->title();
    return titles;
}

// The flag is raised after the title has been looked at, so "Édition" itself is not in the list.
// Hidden menus are included, unlike in MenuBarTitles.
QStringList MenusAfterEdit(QMainWindow* window)
{
    QStringList titles;
    bool after = false;
    for (QAction* action : window->menuBar()->actions()) {
        if (!action->menu())
            continue;
        if (after)
            titles << action->menu()->title();
        after = after || action->menu()->title() == QStringLiteral("Édition");
    }
    return titles;
}

// Works with WatchModals running and gKeepModals false, as the watch does the recording and the
// closing. Several windows come back as "title: texts" joined by "|".
QString ModalOfMenuItem(QMainWindow* window, const QString& menu, const QString& item)
{
    QAction* command = EnabledMenuItem(window, menu, item);
    if (!command)
        return {};
    // Read before the command, which may not return until its window has been recorded and closed.
    const size_t before = gModals.size();
    command->trigger();
    WaitFor([before] { return gModals.size() > before && !QApplication::activeModalWidget(); },
            QStringLiteral("the modal window of \"%1\" seen and closed").arg(item));
    QStringList seen;
    for (size_t i = before; i < gModals.size(); ++i)
        seen << gModals[i].title + QStringLiteral(": ") + gModals[i].texts.join(u' ');
    return seen.join(u'|');
}

// Returns the text the question's field held before the answer was typed, or a short message when
// there was no item or no field.
QString AnswerMenuQuestion(QMainWindow* window, const QString& menu, const QString& item, const QString& answer)
{
    QAction* command = nullptr;
    for (QAction* action : OpenedMenuItems(window, menu))
        if (action->text().remove(u'&') == item)
            command = action;
    if (!command || !command->isEnabled())
        return QStringLiteral("no enabled \"%1\"").arg(item);
    struct Seen {
        QString shown;
        bool done = false;
    };
    // Shared with the watch, which can still fire after this function has stopped waiting.
    auto seen = std::make_shared<Seen>();
    // Raised before the command, or WatchModals would send the question an Escape before it is
    // answered.
    gKeepModals = true;
    // The question runs its own loop, answered from the watch meanwhile, however late it shows.
    OnNextModal([seen, answer](QWidget& question) {
        seen->done = true;
        // With several visible fields, the last one found is used.
        QLineEdit* field = nullptr;
        for (QLineEdit* line : question.findChildren<QLineEdit*>())
            if (line->isVisible())
                field = line;
        if (!field) {
            seen->shown = QStringLiteral("no question");
            question.close();
            return;
        }
        seen->shown = field->text();
        field->setFocus();
        field->selectAll();
        for (QChar c : answer) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        if (!Click(question, "OK"))
            question.close();
    });
    command->trigger();
    // When the question has been answered during trigger(), done is already set and this returns
    // at once.
    if (!WaitFor([seen] { return seen->done; }, QStringLiteral("the question of \"%1\"").arg(item)))
        seen->shown = QStringLiteral("no question");
    WaitNoModal(QStringLiteral("the question of \"%1\" closed").arg(item));
    // Lowered after the question has closed, so that the watch does not act on it in its last
    // moments.
    gKeepModals = false;
    return seen->shown;
}

// ---- Menus chosen with the mouse: the X server's own pointer, moved and clicked by xdotool, as a user's hand does
// (no shortcut, no trigger())

namespace {
// The presses and releases of a mouse button the program has had from the X server.
class PointerReleases : public QObject {
public:
    using QObject::QObject;
    // Callers compare these with values read before their click and ask only whether they have
    // grown.
    int count = 0, presses = 0;

protected:
    // Installed on the application, it sees an event for the native window and again for the
    // widgets within it. Counting only QWindow objects keeps the later deliveries out, and
    // returning false lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType())
            ++count;
        if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
            watched->isWindowType())
            ++presses;
        return false;
    }
};

// The filter is installed at the first call. Code that clicks must therefore read the counts
// before the click, which also puts the filter in place. The application object has to exist by
// then.
PointerReleases& Releases()
{
    static PointerReleases* releases = [] {
        auto* made = new PointerReleases(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    return *releases;
}

// The click is the program's once the X server has brought its release to one of its windows, or its press
// opened a modal window, which then takes the release, or its press came and the buttons are up again (a
// press that began a drag: the drag's own loop takes the release). released and pressed are the counts as
// it was asked, modal the modal window then.
bool ClickLanded(int released, int pressed, const QWidget* modal)
{
    // If the counts were 4 releases and 5 presses at the request, a fifth release is enough. A
    // sixth press alone is enough only with another modal window than before, or with no button
    // held any more.
    return Releases().count > released ||
           (Releases().presses > pressed &&
            (QApplication::activeModalWidget() != modal || QGuiApplication::mouseButtons() == Qt::NoButton));
}

// The click PointerClickFromTick asked of xdotool, till the X server brings it: its window is not acted on
// meanwhile (ActOnModal), so that the next tick does not take the window for the one after the click.
struct PendingClick {
    // Null while no click is pending.
    QPointer<QWidget> window;
    QPointer<QWidget> modal;
    int released = 0, pressed = 0;
    QElapsedTimer asked;
};

PendingClick& Pending()
{
    // One record for the program: a second click asked from a tick replaces the first.
    static PendingClick pending;
    return pending;
}

// Besides answering, this clears the record once the click has landed or its time is up, so the
// window can be worked again.
bool ClickPending(const QWidget& window)
{
    PendingClick& click = Pending();
    if (click.window != &window)
        return false;
    // A click that never comes (xdotool gone wrong) holds the window 10 s at most.
    if (ClickLanded(click.released, click.pressed, click.modal) || click.asked.elapsed() > 10000) {
        click.window = nullptr;
        return false;
    }
    return true;
}
} // namespace

// Clicks with the real pointer; 1 is the left button and 3 the right. False means that xdotool
// could not be run or failed, which records no fault. True means that it ran: a click that does
// not arrive is recorded by the wait.
bool PointerClick(QWidget* widget, QPoint local, int button)
{
    // Read before xdotool starts. execute() blocks until it ends, and the events that have come
    // meanwhile are handled in the wait below.
    const int released = Releases().count, pressed = Releases().presses;
    QWidget* const modal = QApplication::activeModalWidget();
    const QPoint at = widget->mapToGlobal(local);
    // Without --sync: it waits forever for a pointer already at its place.
    const bool done = QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                         QStringLiteral("sleep"), QStringLiteral("0.03"), QStringLiteral("click"),
                                         QString::number(button)}) == 0;
    if (done)
        WaitFor([released, pressed, modal] { return ClickLanded(released, pressed, modal); },
                QStringLiteral("the pointer's click at %1,%2").arg(at.x()).arg(at.y()));
    return done;
}

// Moves in four steps with the button held, as Qt code commonly starts a drag only after the
// pointer has gone some distance. From 0,0 to 100,40 the steps are 25,10, then 50,20, 75,30 and
// 100,40. Multiplying before dividing makes the last step land exactly on the end.
bool PointerDrag(QWidget* widget, QPoint from, QPoint to)
{
    const int released = Releases().count;
    const QPoint start = widget->mapToGlobal(from), end = widget->mapToGlobal(to);
    QStringList steps{QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()),
                      QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int k = 1; k <= 4; ++k)
        steps << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove")
              << QString::number(start.x() + (end.x() - start.x()) * k / 4)
              << QString::number(start.y() + (end.y() - start.y()) * k / 4);
    steps << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup") << QStringLiteral("1");
    const bool done = QProcess::execute(QStringLiteral("xdotool"), steps) == 0;
    if (done)
        WaitFor([released] { return Releases().count > released; },
                QStringLiteral("the pointer's drag to %1,%2").arg(end.x()).arg(end.y()));
    return done;
}

// For a timer tick that must not wait: xdotool is started and left to run. Until its click has
// landed, ActOnModal refuses the window, so the following ticks do not work it too early.
void PointerClickFromTick(QWidget* widget, QPoint local)
{
    PendingClick& click = Pending();
    // The record is complete before xdotool starts, so the click cannot be missed by counts read
    // too late.
    click.window = widget->window();
    click.modal = QApplication::activeModalWidget();
    click.released = Releases().count;
    click.pressed = Releases().presses;
    click.asked.start();
    const QPoint at = widget->mapToGlobal(local);
    QProcess::startDetached(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("click"), QStringLiteral("1")});
}

// Accepts null. isVisible() is true as soon as the menu is asked to show; isExposed() waits for
// the window system, before which a click or a picture would miss the menu.
bool MenuOnScreen(QMenu* menu)
{
    return menu && menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
}

// The wait also ends if the menu is destroyed, so the menu is asked once more: a menu gone, or
// null from the start, gives false.
bool MenuShown(QMenu* menu)
{
    const QPointer<QMenu> shown = menu;
    return WaitFor([shown] { return !shown || MenuOnScreen(shown); },
                   QStringLiteral("the menu \"%1\" shown").arg(menu ? menu->title() : QString())) &&
           MenuOnScreen(shown);
}

// Returns the combo once it has been worked, even when the choice did not take; done tells that.
// If several visible combos offer the choice, the last one is used.
QComboBox* ChooseInWindowCombo(QMainWindow* window, const QString& choice, bool& done)
{
    done = false;
    QComboBox* box = nullptr;
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        if (combo->isVisible() && combo->findText(choice) >= 0)
            box = combo;
    // The combo's place in the window. A combo that is partly outside is refused, since the
    // pointer might click on something else.
    const QRect at = box ? QRect(box->mapTo(window, QPoint(0, 0)), box->size()) : QRect();
    Check(box && window->rect().contains(at), QStringLiteral("the pop-up offering \"%1\" is inside the window (%2..%3 of %4)")
                                                  .arg(choice)
                                                  .arg(at.left())
                                                  .arg(at.right())
                                                  .arg(window->width()));
    if (!box || !window->rect().contains(at))
        return nullptr;
    PointerClick(box, box->rect().center());
    WaitFor([box] { return box->view()->isVisible(); }, QStringLiteral("the list of the pop-up of \"%1\"").arg(choice));
    // The item's place is read after the list is open, when its view has its size.
    const QModelIndex item = box->model()->index(box->findText(choice), 0);
    PointerClick(box->view()->viewport(), box->view()->visualRect(item).center());
    done = WaitFor([box, choice] { return !box->view()->isVisible() && box->currentText() == choice; },
                   QStringLiteral("\"%1\" chosen").arg(choice));
    return box;
}

// Opens a pop-up menu with the pointer and clicks its way down path. True means that each item of
// the path was clicked; what the last one does is for the caller to wait for. The texts in items
// are those of the first menu.
bool ChooseInPopUp(QWidget* widget, QPoint at, const QStringList& path, const QString& shot, QStringList* items)
{
    bool chosen = false, done = false;
    // The menu runs its own loop: worked from the first tick that finds it on the screen, of a timer that ends with
    // this call; its waits for the sub-menus run inside that loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // On the screen, the menu is looked at once the window's own loop has started: this tick runs inside it.
        QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (done || !MenuOnScreen(menu))
            return;
        // The pointer clicks below run nested loops, so the watch is marked done and stopped
        // first, or a tick inside them would start the work again.
        done = true;
        watch.stop();
        if (items)
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    *items << action->text();
        Shot(menu, shot);
        for (qsizetype i = 0; menu && i < path.size(); ++i) {
            QAction* item = ActionOf(menu->actions(), path[i]);
            if (!item || !item->isEnabled()) {
                menu->close();
                return;
            }
            // Read before the click, which may run the item's command and take the item away.
            QPointer<QMenu> sub = item->menu();
            PointerClick(menu, menu->actionGeometry(item).center());
            if (i + 1 < path.size()) {
                if (!MenuShown(sub))
                    return;
                Shot(sub, shot + QStringLiteral("-") + path[i]);
                menu = sub;
            }
        }
        chosen = true;
    });
    watch.start(20);
    // If the click brings up no menu, the wait that follows records it.
    PointerClick(widget, at);
    WaitFor([&done] { return done && !QApplication::activePopupWidget(); },
            QStringLiteral("the pop-up menu of %1 worked and closed").arg(path.join(QStringLiteral(" > "))));
    return chosen;
}

// Right-clicks the first visible column title beginning with title. An empty choose only lists the
// menu and closes it. True tells that the title was found and clicked, so whether choose was
// offered is to be read from items.
bool RightClickTitle(QTableView& table, const QString& title, const QString& choose, const QString& shot,
                     QStringList& items, QString* tip)
{
    QHeaderView* titles = table.horizontalHeader();
    int section = -1;
    for (int i = 0; i < titles->count() && section < 0; ++i)
        if (!titles->isSectionHidden(i) && table.model()->headerData(i, Qt::Horizontal).toString().startsWith(title))
            section = i;
    if (section < 0)
        return false;
    // The menu runs its own loop: looked at from a tick of a timer that ends with this call.
    bool looked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!MenuOnScreen(menu) || looked)
            return;
        looked = true;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        // Takes the whole screen, so the picture shows the menu together with the title it belongs
        // to; Shot would give the menu alone.
        if (const QString folder = Env("QLM_PROGRAM_SHOTS"); !folder.isEmpty() && !shot.isEmpty())
            menu->screen()->grabWindow(0).save(folder + QStringLiteral("/") + shot + QStringLiteral(".png"));
        if (QAction* chosen = choose.isEmpty() ? nullptr : ActionOf(menu->actions(), choose)) {
            menu->setActiveAction(chosen);
            Key(menu, Qt::Key_Return, Qt::NoModifier);
        } else {
            menu->close();
        }
    });
    watch.start(20);
    // The middle of the section in the visible part of the header, with scrolling taken into
    // account: a section at 200 of width 80 is clicked at 240.
    const QPoint at(titles->sectionViewportPosition(section) + titles->sectionSize(section) / 2, titles->height() / 2);
    if (!PointerClick(titles->viewport(), at, 3))
        return false;
    WaitFor([&looked] { return looked && !QApplication::activePopupWidget(); },
            QStringLiteral("the menu of the title \"%1\" shown and closed").arg(title));
    if (tip) {
        // The pointer moved off and back: the help tag of a title that rests under it.
        const QPoint global = titles->viewport()->mapToGlobal(at);
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x() + 1),
                                                      QString::number(global.y())});
        WaitFor([] { return QToolTip::isVisible(); }, QStringLiteral("the help tag of the title \"%1\"").arg(title));
        *tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    return true;
}

// By its title: a key another item owns is shown after a tab in the title.
QAction* ActionOf(const QList<QAction*>& actions, const QString& text)
{
    // "Copier" finds both "Copier" and "Copier" followed by a tab and a key. Separators are
    // skipped, so an empty text does not pick one. A disabled item is returned and has to be
    // tested by the caller.
    for (QAction* action : actions)
        if (!action->isSeparator() && (action->text() == text || action->text().section(u'\t', 0, 0) == text))
            return action;
    return nullptr;
}

// Walks the menu bar with the real pointer. path[0] is the menu's title, so path must not be
// empty. A path of the title alone opens the menu, leaves it open and returns kChosen.
Chosen ChooseWithPointer(QMainWindow* window, const QStringList& path, bool fromTick)
{
    // The menus ask the active window what they may do, as for the items opened without the pointer.
    GiveBackFocus(window);
    QMenuBar* bar = window->menuBar();
    QAction* title = nullptr;
    for (QAction* action : bar->actions())
        if (action->menu() && action->menu()->title() == path[0])
            title = action;
    if (!title || !PointerClick(bar, bar->actionGeometry(title).center()))
        return Chosen::kMissing;
    QPointer<QMenu> menu = title->menu();
    if (!MenuShown(menu))
        return Chosen::kMissing;
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction* item = ActionOf(menu->actions(), path[i]);
        // Only the last item is tested for being enabled. A disabled sub-menu on the way does not
        // open, and shows up as kMissing from MenuShown.
        const bool last = i + 1 == path.size();
        if (!item || (last && !item->isEnabled())) {
            // Out of the menus without choosing.
            for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
                popup->close();
            return item ? Chosen::kDisabled : Chosen::kMissing;
        }
        // Returns as soon as the click is asked for, so the command runs after this call, once the
        // caller is back in the event loop.
        if (last && fromTick) {
            PointerClickFromTick(menu, menu->actionGeometry(item).center());
            return Chosen::kChosen;
        }
        if (!PointerClick(menu, menu->actionGeometry(item).center()))
            return Chosen::kMissing;
        // The item's command runs once the X server has brought the click, which closes the menus.
        if (last)
            WaitFor([] { return !QApplication::activePopupWidget(); },
                    QStringLiteral("the menus closed by \"%1\"").arg(path.join(QStringLiteral(" > "))));
        if (!last) {
            // An item on the way that has no sub-menu gives null here, which MenuShown turns down.
            menu = item->menu();
            if (!MenuShown(menu))
                return Chosen::kMissing;
        }
    }
    return Chosen::kChosen;
}

// ---- Assistants and file choosers worked from timers

QString WorkAssistant(QMainWindow* window, const QString& menu, const QString& item,
                      const std::function<void(QWidget&)>& look)
{
    // Opens an assistant, lets look examine it, and closes it with "Quitter". The order matters:
    // the watch is set before trigger(), which may return only once the assistant is closed.
    QAction* command = EnabledMenuItem(window, menu, item);
    if (!command)
        return {};
    struct Seen {
        QString title;
        bool modal = false, quit = false, looked = false, done = false;
    };
    auto seen = std::make_shared<Seen>();
    gKeepModals = true;
    // Looked at once its loop runs, however late it shows.
    OnNextModal([seen, look](QWidget& assistant) {
        if (seen->done)
            return;
        seen->title = assistant.windowTitle();
        seen->modal = assistant.isModal();
        look(assistant);
        // Clicked directly, as "Quitter" is expected to end the assistant's loop and not to open
        // another window.
        seen->quit = Click(assistant, "Quitter");
        // An assistant "Quitter" leaves open would hold its own loop till the run's limit.
        if (!seen->quit)
            CloseModal(&assistant);
        seen->looked = true;
    });
    command->trigger();
    WaitFor([seen] { return seen->looked; }, QStringLiteral("the assistant of \"%1\"").arg(item));
    WaitNoModal(QStringLiteral("the assistant of \"%1\" closed").arg(item));
    // If the wait above gave up, the watch may still be running. This makes it leave alone
    // whatever modal window comes later.
    seen->done = true;
    gKeepModals = false;
    Check(seen->modal && seen->quit && !QApplication::activeModalWidget(),
          QStringLiteral("\"%1\" shows a modal assistant that \"Quitter\" closes (%2)").arg(item, seen->title));
    return seen->title;
}

// Fills in the name and returns the button without clicking it, so that the caller can queue the
// click. The field is found by the object name it has in Qt's own file dialog; a dialog without it
// gives null.
QAbstractButton* TypeSaveName(QFileDialog& files, const QString& path)
{
    QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QAbstractButton* save = ButtonOf(files, "Enregistrer");
    if (!name || !save)
        return nullptr;
    Type(name, path);
    return save;
}

// Does one step at a call and is meant for repeated ticks: first the folder, then the name, then
// the button. A chooser in the wrong folder needs three ticks or more, and true comes only with
// the tick that queues the click.
bool WorkFileChooser(QFileDialog& files, const QString& folder, const QString& file, const QString& shot,
                     const char* button)
{
    QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QAbstractButton* open = ButtonOf(files, button);
    if (!name || !open)
        return false;
    // Canonical paths make a folder reached through a link equal to its target. The folder must
    // exist: otherwise its canonical path is empty and the later steps are not reached.
    if (QDir(files.directory()).canonicalPath() != QDir(folder).canonicalPath()) {
        if (!shot.isEmpty())
            Shot(&files, shot);
        files.setDirectory(folder);
    } else if (name->text() != file) {
        Type(name, file);
    } else if (open->isEnabled()) {
        QMetaObject::invokeMethod(open, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    }
    return false;
}

// Chooses a menu item that opens a file chooser, answers it with file, then answers the windows
// that follow. Returns the texts of those windows, one entry for each different text.
QStringList OpenFileFromMenu(QMainWindow* window, const QString& menu, const QString& item, const QString& folder,
                             const QString& file, const QStringList& answers, const std::function<bool(QWidget&)>& look)
{
    QStringList said;
    bool answered = false;
    QAction* command = EnabledMenuItem(window, menu, item);
    if (!command)
        return said;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Ticks count only while a modal window is up: 200 of 300 ms make a minute, after which
        // Escape is sent at each tick.
        if (++ticks > 200) {
            CloseModal(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // WorkFileChooser stands on the left so that it runs at each tick; answered stays true
            // once it has been.
            answered = WorkFileChooser(*files, folder, file, {}) || answered;
            return;
        }
        const QString labels = LabelsOf(*modal).join(u' ');
        // A window stays up for several ticks, so its text is noted and pictured once. For
        // "test.soc" the pictures are "test-1", "test-2" and so on.
        if (!said.contains(labels)) {
            said << labels;
            Shot(modal, QStringLiteral("%1-%2").arg(QFileInfo(file).completeBaseName()).arg(said.size()));
        }
        // A look that returns true has dealt with the window for this tick, and no answer is
        // tried.
        if (look && look(*modal))
            return;
        // The answers are in order of preference, the first with an enabled button being clicked.
        // A window that offers none of them gets Escape.
        for (const QString& answer : answers)
            if (QAbstractButton* button = ButtonOf(*modal, answer.toUtf8().constData()); button && button->isEnabled()) {
                ActOnModal(*modal, [button] { ClickQueued(button); });
                return;
            }
        CloseModal(modal);
    });
    gKeepModals = true;
    timer.start(300);
    // What the command does may rebuild the bar, its action with it.
    const QString text = command->text();
    QPointer<QAction> kept = command;
    // If the pointer fails, the fault is recorded and the command is triggered directly, so the
    // rest of the scenario can still run.
    const bool pointed = ChooseWithPointer(window, {menu, text}) == Chosen::kChosen;
    Check(pointed, QStringLiteral("\"%1\" is chosen with the pointer for %2").arg(QString(text).remove(u'&'), file));
    if (!pointed && kept)
        kept->trigger();
    WaitFor([&] { return answered && !QApplication::activeModalWidget(); },
            QStringLiteral("%1 chosen and the windows that followed closed").arg(file));
    timer.stop();
    gKeepModals = false;
    Check(answered, QStringLiteral("the chooser is answered with \"%1\"").arg(file));
    return said;
}

// Gives the fields in reading order, top to bottom and then left to right. Screen coordinates are
// used because the fields may have different parents. The tops are compared exactly: fields at
// (10,40), (200,40) and (10,70) come in that order.
QList<QLineEdit*> VisibleFields(QWidget& window)
{
    QList<QLineEdit*> fields;
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
        if (field->isVisible())
            fields << field;
    std::sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
        const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return fields;
}

// Takes the first two fields in reading order as the start and the end of the period.
bool TypePeriod(QWidget& modal, const QString& from, const QString& upto)
{
    const QList<QLineEdit*> fields = VisibleFields(modal);
    if (fields.size() < 2)
        return false;
    Type(fields[0], from);
    Type(fields[1], upto);
    // Moves the focus away from the field typed last, since a line edit ends its editing when it
    // loses the focus. With only two fields the focus goes back to the first.
    fields[2 < fields.size() ? 2 : 0]->setFocus(Qt::TabFocusReason);
    return true;
}

// Works the export assistant from a timer, telling its pages apart by their label texts, and
// returns what it saw. The buttons are clicked through the event queue, so a tick is over before
// the next window's loop starts.
ExportSeen WorkExportAssistant(QMainWindow* window, const QString& menu, const QString& format, const QString& path,
                               const QString& shots, const ExportChoices& period)
{
    ExportSeen seen;
    ActivateWindow(window);
    QAction* command = MenuItem(window, menu, QStringLiteral("Export comptable"));
    // The group's "Extras" comes with its accounts display, which this program lacks: the
    // window is sent the menu's command instead.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!command && menu == QStringLiteral("Extras") && front)
        std::printf("note: no \"Extras\" in the menu bar, command 2154 sent to the window\n");
    else
        Check(command && command->isEnabled(), QStringLiteral("\"Export comptable\" of \"%1\" is enabled").arg(menu));
    if ((!command || !command->isEnabled()) && !(menu == QStringLiteral("Extras") && front))
        return seen;
    // Remembers from one tick to a later one that the report was accepted, so that the file
    // chooser which follows gets the report's path instead of the export's.
    bool reportAsked = false;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A slow machine gets two minutes; then Escape, and a window that keeps it is closed, so
        // that a stuck page ends the run with what it showed rather than at the run's limit.
        if (++ticks > 400) {
            if (ticks == 401)
                std::printf("stuck: \"%s\" %s\n", qPrintable(modal->windowTitle()),
                            qPrintable(LabelsOf(*modal).join(u' ')));
            if (ticks < 405)
                CloseModal(modal);
            else
                modal->close();
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (QAbstractButton* save = TypeSaveName(*files, reportAsked ? period.report : path)) {
                // Tells that the name was typed and the saving queued, not that the file exists.
                seen.saved = true;
                QMetaObject::invokeMethod(save, &QAbstractButton::click, Qt::QueuedConnection);
            }
            return;
        }
        const QString labels = LabelsOf(*modal).join(u' ');
        if (labels.contains(QStringLiteral("Indiquez le format d'export"))) {
            seen.title = modal->windowTitle() + QStringLiteral(": ") + labels;
            for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                if (box->isVisible()) {
                    seen.boxes << box->text();
                    // Clicked only when its state differs from the wanted one, as a click always
                    // turns it over.
                    if (box->text() == QStringLiteral("Le journal de banque") && box->isChecked() != period.bank)
                        box->click();
                }
            for (QComboBox* popUp : modal->findChildren<QComboBox*>())
                if (popUp->isVisible()) {
                    seen.formats.clear();
                    for (int i = 0; i < popUp->count(); ++i)
                        seen.formats << popUp->itemText(i);
                    // An unknown format leaves the pop-up as it was; the formats collected tell
                    // the caller what was offered.
                    if (const int at = popUp->findText(format); at >= 0)
                        popUp->setCurrentIndex(at);
                }
            ShotPainted(modal, shots + QStringLiteral("-start"));
            // Clicked once this handler has returned: what the click opens runs its own loop.
            if (QAbstractButton* next = ButtonOf(*modal, "Suite"))
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (labels.contains(QStringLiteral("riode"))) {
            seen.period = true;
            // Typed before the finishing button is looked up, as that button may be enabled only
            // once the dates are there. While it is disabled, the next tick types and tries again.
            TypePeriod(*modal, period.from, period.upto);
            ShotPainted(modal, shots + QStringLiteral("-infos"));
            QAbstractButton* finish = ButtonOf(*modal, "Fin");
            if (!finish)
                finish = ButtonOf(*modal, "Suite");
            if (finish && finish->isEnabled())
                QMetaObject::invokeMethod(finish, &QAbstractButton::click, Qt::QueuedConnection);
        } else {
            seen.questions << labels;
            // Set afresh at each question, so a later question that is not about the report takes
            // the flag back.
            reportAsked = !period.report.isEmpty() && labels.contains(QStringLiteral("erreurs d'exportation"));
            // Tried in this order, and the first button present is clicked. The first choice is
            // "Oui" only for a wanted report.
            for (const char* answer : {reportAsked ? "Oui" : "Non", "OK", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    break;
                }
        }
    });
    gKeepModals = true;
    timer.start(300);
    if (command && command->isEnabled())
        command->trigger();
    else
        front->DoCommand(2154);
    WaitNoModal(QStringLiteral("the export assistant of \"%1\" and its questions closed").arg(menu));
    timer.stop();
    gKeepModals = false;
    return seen;
}

// ---- Printing

CPQtPrintInfo& PrintAllPagesTo(const QString& pdf)
{
    // The print info is shared by the program, so the format, the file name and the panel's answer
    // stay set after this call. The caller takes the answer away again when done, as PrintedText
    // does.
    CPQtPrintInfo& info = CPQtSharedPrintInfo();
    info.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    info.GetPrinter().setOutputFileName(pdf);
    info.printPanelAnswer = [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    return info;
}

// Prints to a PDF in a temporary folder and returns its text as pdftotext reads it. press replaces
// the menu command when given, though the menu item is still checked. If pdftotext cannot start,
// the text is empty.
QString PrintedText(QMainWindow* window, const QString& where, bool layout, const std::function<void()>& press)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("imprime.pdf"));
    CPQtPrintInfo& info = PrintAllPagesTo(pdf);
    QAction* print = MenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Imprimer"));
    Check(print && print->isEnabled(), QStringLiteral("\"Imprimer…\" of \"Fichier\" is enabled on %1").arg(where));
    if (press)
        press();
    else if (print && print->isEnabled())
        print->trigger();
    // The printout is whole once its file ends with the PDF's end of file.
    WaitFor(
        [&pdf] {
            // Reads the last 7 bytes, enough for the five of "%%EOF" and a line end of one or two.
            // A file of 1000 bytes is read from 993; the size test keeps the offset from going
            // below zero.
            QFile file(pdf);
            return file.open(QIODevice::ReadOnly) && file.size() > 6 &&
                   (file.seek(file.size() - 7), file.readAll().contains("%%EOF"));
        },
        QStringLiteral("the printout of %1 written").arg(where));
    // Taken away once the file is whole, so that a later print is not answered by this function.
    info.printPanelAnswer = nullptr;
    QProcess text;
    // The "-" sends the text to standard output, where it is read below; "-layout" keeps the
    // columns of the page.
    QStringList arguments{pdf, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    text.start(QStringLiteral("pdftotext"), arguments);
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// ---- The displays: their bars, tables and lower panes

bool ClickSegment(QLMMainWindow* front, const QString& title)
{
    // A null front window, or one without a segment bar, gives false before any button is looked
    // at.
    QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
    QWidget* segments = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    if (!segments)
        return false;
    for (QAbstractButton* button : segments->findChildren<QAbstractButton*>())
        // The bar pads its titles with spaces.
        if (button->text().trimmed() == title) {
            QTest::mouseClick(button, Qt::LeftButton);
            // The click may rebuild the bar, so the button is held weakly. A button that is gone
            // or not checkable has no state to wait for.
            const QPointer<QAbstractButton> clicked = button;
            WaitFor([clicked] { return !clicked || !clicked->isCheckable() || clicked->isChecked(); },
                    QStringLiteral("the segment \"%1\" selected").arg(title));
            return true;
        }
    return false;
}

QStringList HeaderTitles(CPTableHeader& header)
{
    QStringList titles;
    // Items count from 1 to CountItems(). The titles are Pascal strings and are converted to UTF-8
    // for Qt.
    for (int16_t i = 1; i <= header.CountItems(); ++i) {
        Str255 title;
        header.GetItemTitle(i, title, nullptr, nullptr);
        titles << QString::fromStdString(CPPStringToUTF8String(title));
    }
    return titles;
}

QString ShownHelp(QLMMainWindowDisplay* display)
{
    // The cast fails when the lower pane shows another kind of sub-display, and the help is then
    // empty.
    auto* message = display ? dynamic_cast<QLMMainWindowMessageSubDisplay*>(display->GetSubDisplay()) : nullptr;
    return message ? QString::fromStdString(message->GetText()) : QString();
}

// The rows of the lower detail pane as "label amount", the amount with two decimals and a point,
// for example "Loyer 850.00". A display without a detail pane gives no rows and sets solde to
// false.
QStringList DetailRows(QLMMainWindowDisplay* display, bool* solde)
{
    QStringList rows;
    auto* detail = display ? dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()) : nullptr;
    if (solde)
        *solde = detail && detail->GetFilter() && detail->GetFilter()->ShowsSolde();
    for (uint32_t i = 1; detail && i <= detail->GetItems().GetCount(); ++i) {
        DetailItem item;
        detail->GetItems().GetItem(i, &item);
        Operation op;
        // An item without an account has no operation to read, so the result can have fewer rows
        // than the pane has items.
        if (!item.compte)
            continue;
        item.compte->ReadOperation(item.operation, op);
        rows << QStringLiteral("%1 %2")
                    .arg(QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle))))
                    .arg(item.amount, 0, 'f', 2);
    }
    return rows;
}

// Gives the labels of the items that have an account. last receives the operation of the last such
// item and keeps its value when there is none.
QStringList ItemLabels(CPBroadcastArray& items, uint32_t* last)
{
    QStringList labels;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        DetailItem item;
        items.GetItem(i, &item);
        Operation op;
        if (!item.compte)
            continue;
        item.compte->ReadOperation(item.operation, op);
        labels << QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)));
        if (last)
            *last = item.operation;
    }
    return labels;
}

QStringList DetailLabels(QLMMainWindowDisplay* display)
{
    auto* detail = display ? dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()) : nullptr;
    return detail ? ItemLabels(detail->GetItems()) : QStringList();
}

// Checks that the period's caption can be read in full: its wrapped text must fit in the label and
// in the label's parent, and no visible sibling may lie over or under it.
void CheckPeriodCaption(QMainWindow* window)
{
    QLabel* caption = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(QStringLiteral("01/01/26")))
            caption = label;
    Check(caption && caption->text().contains(QStringLiteral("31/12/26")) && caption->parentWidget(),
          QStringLiteral("the period's caption names both dates (%1)").arg(caption ? caption->text() : QString()));
    if (!caption || !caption->parentWidget())
        return;
    // Measures the text with the label's own alignment and word wrap, so the rectangle follows the
    // lines as they break in the label.
    const QRect lines = caption->fontMetrics().boundingRect(caption->contentsRect(),
                                                            int(caption->alignment()) | Qt::TextWordWrap, caption->text());
    // The same rectangle in the parent's coordinates, in which the siblings' geometry is given.
    const QRect drawn(caption->mapToParent(lines.topLeft()), lines.size());
    QStringList over;
    if (!caption->rect().contains(lines) || !caption->parentWidget()->rect().contains(drawn))
        over << QStringLiteral("%1x%2 at %3,%4 in %5x%6 of %7x%8")
                    .arg(lines.width()).arg(lines.height()).arg(drawn.left()).arg(drawn.top())
                    .arg(caption->width()).arg(caption->height())
                    .arg(caption->parentWidget()->width()).arg(caption->parentWidget()->height());
    for (auto* other : caption->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != caption && other->isVisible() && other->geometry().intersects(drawn))
            over << QStringLiteral("under %1").arg(QString::fromLatin1(other->metaObject()->className()));
    Check(over.isEmpty(), QStringLiteral("the period's caption \"%1\" shows whole (%2)")
                              .arg(caption->text().replace(u'\n', u' '), over.join(u',')));
}

// Takes any other visible main window for the new one, so only window should be open before the
// call. Returns null, with faults recorded, when none shows.
QMainWindow* OpenSecondMainWindow(QMainWindow* window)
{
    Check(ChooseWithPointer(window, {QStringLiteral("Fichier"), QStringLiteral("Nouvelle fenêtre principale")}) ==
              Chosen::kChosen,
          "\"Nouvelle fenêtre principale\" is chosen with the pointer");
    QMainWindow* second = nullptr;
    WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(top); main && main != window && main->isVisible())
                second = main;
        return second != nullptr;
    }, QStringLiteral("a second main window"));
    // The new window takes the focus, as it does when it shows.
    if (second)
        ActivateWindow(second);
    Check(second != nullptr, "a second main window shows");
    return second;
}

} // namespace program_test
