/*
 * Connects each portable CPWindow to a Qt top-level widget and runs modal windows in nested event
 * loops. Qt events enter through the overrides of CocoaWindowT, pass to the shared handlers of
 * CocoaWindowEvents, and reach the portable window through the controller. That portable code may
 * destroy the window it was called for, so the handlers look at the controller again before a
 * second call. Two globals are shared by all windows: the stack of modal entries and the current
 * main window. A modal run goes from MakeWindowModal through a timer to startModal, and ends when
 * StopModal or the destructor takes its entry off the stack.
 */
#include "ui/platform/CocoaWindowController.h"

#include "ui/CPWindow.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CocoaSplitViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include <vector>

namespace {
constexpr int kInitialWidth = 800;
constexpr int kInitialHeight = 500;
// The time between MakeWindowModal and startModal, during which the window's entry has no loop
// yet.
constexpr int kModalDelayMilliseconds = 100;

// The windows made modal, innermost last: a loop once it runs, none while its start waits.
struct ModalEntry {
    // Not owned; the destructor erases the entries of its controller, so none outlives it.
    CocoaWindowController_* controller;
    // Points to a local variable of startModal, so the entry must be gone before that call
    // returns.
    QEventLoop* loop;
};
std::vector<ModalEntry> gModalLoops;

// The main window whose owner has the menu bar. Panels, dialogs and other
// applications taking the activation leave it main, as on the desktop the
// program follows; only another main window takes its place.
QPointer<QWidget> gMainWindow;

template <class Base>
class CocoaWindowT : public Base, public CocoaWindowEvents {
public:
    CocoaWindowT(bool forwardsKeys, Qt::WindowFlags flags) : Base(nullptr, flags), CocoaWindowEvents(forwardsKeys) {}

protected:
    // An accepted close only hides the widget, since WA_DeleteOnClose is off; a refused one leaves
    // it shown.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(Closing(*this)); }
    void changeEvent(QEvent* event) override
    {
        Base::changeEvent(event);
        if (event->type() == QEvent::ActivationChange)
            ActivationChanged(*this);
    }
    // The dialog's own handling (Escape hides it) is not wanted.
    void keyPressEvent(QKeyEvent* event) override { event->setAccepted(KeyPressed(*this, *event)); }
    void resizeEvent(QResizeEvent* event) override
    {
        Base::resizeEvent(event);
        Resized(*this, event->size());
    }
    void hideEvent(QHideEvent* event) override
    {
        Base::hideEvent(event);
        // Forgotten here so that the same window, shown and activated again, gets past the early
        // return in ActivationChanged and hears BecameMain once more.
        if (gMainWindow == this)
            gMainWindow = nullptr;
    }
};

using CocoaWindow = CocoaWindowT<QMainWindow>;
using CocoaPanel = CocoaWindowT<QDialog>;
using CocoaUtilityPanel = CocoaWindowT<QWidget>;

// A cross-cast between unrelated bases, hence dynamic_cast: it gives null for a widget that is not
// one of the three window classes.
CocoaWindowEvents* EventsOf(QWidget* widget) { return dynamic_cast<CocoaWindowEvents*>(widget); }

// Without a window manager nothing gives the activation back when a window
// hides, and the main window's shortcuts and focus stay out of reach: the
// innermost modal window takes it, else the main window, else another one.
void GiveActivationBack()
{
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return;
    QWidget* target = QApplication::activeModalWidget();
    if (!target || !target->isVisible())
        target = gMainWindow && gMainWindow->isVisible() ? gMainWindow.data() : nullptr;
    // The loop has no break, so the last matching window wins. Panels, dialogs and utility windows
    // are left out by their kind.
    if (!target)
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* events = EventsOf(top); events && top->isVisible() && events->controller() &&
                                              events->controller()->kind() < kCPPanel)
                target = top;
    if (target)
        target->activateWindow();
}

class CocoaActivationKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const Qt::WindowType type = widget->windowType();
            // Put off to the next turn of the event loop, when the hiding is finished and the
            // active window can be judged. Popups, tooltips and splash screens come and go without
            // this.
            if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen)
                QTimer::singleShot(0, this, &GiveActivationBack);
        }
        // The filter only watches; the event goes on to its widget.
        return false;
    }
};

void KeepActivation()
{
    // One filter serves the whole application. The application owns it, and the QPointer turns
    // null with it, so a later application object would get a new one.
    static QPointer<QObject> keeper;
    if (!keeper && qApp) {
        keeper = new CocoaActivationKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
}

// The enabled, shown button whose key equivalent is the key.
QAbstractButton* ButtonForKey(QWidget& window, const char* key)
{
    // Searches all descendants, and the first match wins. isVisibleTo asks whether the button
    // would show with its window, so a button on a hidden page does not answer the key.
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->property("qlmKey").toString() == QLatin1String(key) && button->isEnabled() &&
            button->isVisibleTo(&window))
            return button;
    return nullptr;
}
} // namespace

bool CocoaWindowEvents::Closing(QWidget&)
{
    if (!fController || !fController->cp_window())
        return true;
    // Starts as a refusal: the window closes only if ShouldClose was reached and agreed.
    bool mayClose = false;
    CPQtGuard([&] { mayClose = fController->cp_window()->ShouldClose(); });
    // A window killed meanwhile has no controller any more.
    if (mayClose && fController && fController->cp_window())
        CPQtGuard([&] { fController->cp_window()->WillClose(); });
    return mayClose;
}

void CocoaWindowEvents::ActivationChanged(QWidget& window)
{
    if (!fController || !fController->cp_window())
        return;
    CPWindow* portable = fController->cp_window();
    // Panels hear of every gain and loss of activation and leave gMainWindow alone.
    if (fController->kind() >= kCPPanel) {
        if (window.isActiveWindow())
            CPQtGuard([&] { portable->BecameMain(); });
        else
            CPQtGuard([&] { portable->ResignedMain(); });
        return;
    }
    // A main window resigns only for another main window.
    if (!window.isActiveWindow() || gMainWindow == &window)
        return;
    // The global changes before either window is told, so code called from both messages already
    // finds the new main window. Going from main window A to B sends ResignedMain to A, then
    // BecameMain to B; going from A to a panel and back sends A nothing.
    QPointer<QWidget> previous = gMainWindow;
    gMainWindow = &window;
    if (CocoaWindowEvents* events = previous ? EventsOf(previous) : nullptr)
        if (CocoaWindowController_* controller = events->controller(); controller && controller->cp_window())
            CPQtGuard([&] { controller->cp_window()->ResignedMain(); });
    // Checked again because the other window's ResignedMain may have taken this window's
    // controller away.
    if (fController && fController->cp_window())
        CPQtGuard([&] { fController->cp_window()->BecameMain(); });
}

bool CocoaWindowEvents::KeyPressed(QWidget& window, QKeyEvent& event)
{
    const int key = event.key();
    // From pane to pane of the window, backwards with Shift, as on the desktop.
    if (key == Qt::Key_F6 && !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        CPQtFocusNextPane(window, !(event.modifiers() & Qt::ShiftModifier));
        return true;
    }
    // The divider of the split view around the focus, moved by the arrows.
    if (key == Qt::Key_F8 && !(event.modifiers() & ~Qt::KeypadModifier))
        if (QWidget* focus = window.focusWidget(); focus && CocoaSplitView::TakeKeysFrom(*focus))
            return true;
    // Return and Enter both look for the "\r" button. Without a matching button the key goes on to
    // the portable window below, if this window forwards keys.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        if (QAbstractButton* button = ButtonForKey(window, key == Qt::Key_Escape ? "\x1b" : "\r")) {
            button->click();
            return true;
        }
    // Panels do not pass keys to their owner.
    if (!fForwardsKeys || !fController || !fController->cp_window())
        return false;
    const int16_t code = CPQtKeyCode(event);
    bool consumed = false;
    CPWindow* portable = fController->cp_window();
    CPQtGuard([&] { consumed = portable->PerformKeyDown(code, CPQtModifiers(event.modifiers())); });
    return consumed;
}

void CocoaWindowEvents::Resized(QWidget& window, QSize size)
{
    if (!fController)
        return;
    // QMainWindow lays out its central widget itself; in the other two classes the main view is a
    // plain child that must be sized by hand.
    if (!qobject_cast<QMainWindow*>(&window))
        fController->GetMainView().SetFrame(CPMakeRect(0, 0, size.width(), size.height()));
    if (CPWindow* portable = fController->cp_window())
        CPQtGuard([&] { portable->FrameChanged(int16_t(size.width()), int16_t(size.height())); });
}

CocoaWindowController_::CocoaWindowController_(CPWindow& window, int16_t kind, uint32_t attributes)
    : fWindow(&window), fKind(kind)
{
    KeepActivation();
    QWidget* widget = nullptr;
    switch (kind) {
    case kCPPanel:
    case kCPModalPanel:
        fFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
        if (kind == kCPModalPanel)
            fFlags |= Qt::WindowStaysOnTopHint;
        widget = new CocoaPanel(false, fFlags);
        // Makes SetGlobalFrame fix the widget's size, so the user cannot drag it larger or
        // smaller.
        fResizable = false;
        break;
    case kCPUtilityPanel:
        fFlags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (attributes & kCPWindowMiniaturizable)
            fFlags |= Qt::WindowMinimizeButtonHint;
        widget = new CocoaUtilityPanel(false, fFlags);
        fResizable = attributes & kCPWindowResizable;
        break;
    default:
        fFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
        if (attributes & kCPWindowClosable)
            fFlags |= Qt::WindowCloseButtonHint;
        // The only class that forwards keys: what no pane or button took is offered to
        // PerformKeyDown.
        widget = new CocoaWindow(true, fFlags);
        fResizable = attributes & kCPWindowResizable;
        break;
    }
    fWidget = widget;
    EventsOf(widget)->setController(this);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    // Made without a portable view, so it draws nothing of its own and serves as the parent for
    // panes.
    fMainView = std::make_unique<CocoaCustomViewController>(nullptr, CPPeerFrame{0, 0, kInitialWidth, kInitialHeight});
    QWidget* main = fMainView->view();
    main->setAutoFillBackground(true);
    if (auto* mainWindow = qobject_cast<QMainWindow*>(widget))
        mainWindow->setCentralWidget(main);
    else
        main->setParent(widget);
    // A widget given a new parent stays hidden until shown explicitly; from here on it appears
    // along with its window.
    main->show();
    widget->resize(kInitialWidth, kInitialHeight);
}

CocoaWindowController_::~CocoaWindowController_()
{
    // A window that goes while modal ends its loop, or nothing would ever end it.
    for (auto entry = gModalLoops.begin(); entry != gModalLoops.end();)
        if (entry->controller == this) {
            // exit only asks the loop to end. startModal resumes later, when this controller is
            // already destroyed, and finds its entry gone.
            if (entry->loop)
                entry->loop->exit(0);
            entry = gModalLoops.erase(entry);
        } else
            ++entry;
    // Cut off first, so that events sent while the widget is taken apart find no controller and
    // return early.
    if (fWidget)
        if (CocoaWindowEvents* events = EventsOf(fWidget))
            events->setController(nullptr);
    // The main view belongs to the window widget; its peer lets go of it first.
    if (fWidget && fMainView && fMainView->view())
        fMainView->view()->setParent(nullptr);
    fMainView.reset();
    CPQtDisposeWidget(fWidget);
}

void CocoaWindowController_::Show()
{
    if (!fWidget)
        return;
    // A main window shows on the screen's free area, whatever frame it was given.
    if (QScreen* screen = fWidget->screen(); screen && fKind <= 1 && !fWidget->isMaximized()) {
        const QRect free = screen->availableGeometry();
        QRect frame = fWidget->geometry();
        if (!free.contains(frame)) {
            // Shrunk before it is moved: std::clamp needs a lower bound not above the upper one,
            // which holds only once the frame fits.
            frame.setSize(frame.size().boundedTo(free.size()));
            // right() is the last pixel inside, hence the + 1. On a free area 1280 wide from 0, a
            // window 800 wide at x 1000 is held to 1279 + 1 - 800 = 480.
            frame.moveTo(std::clamp(frame.x(), free.left(), free.right() + 1 - frame.width()),
                         std::clamp(frame.y(), free.top(), free.bottom() + 1 - frame.height()));
            fWidget->setGeometry(frame);
        }
    }
    fWidget->show();
    fWidget->raise();
    fWidget->activateWindow();
}

bool CocoaWindowController_::IsVisible() const { return fWidget && fWidget->isVisible(); }

void CPQtCentreOnOpener(QWidget& window)
{
    // A candidate counts only if it is visible and not the window being placed, which may itself
    // already be the active or modal one.
    auto opens = [&window](QWidget* other) { return other && other != &window && other->isVisible(); };
    QWidget* opener = QApplication::activeModalWidget();
    if (!opens(opener))
        opener = QApplication::activeWindow();
    if (!opens(opener))
        opener = gMainWindow.data();
    QScreen* screen = opens(opener) ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(opens(opener) ? opener->frameGeometry().center() : free.center());
    // A window larger than the free area would turn the bounds round, so the upper one is raised
    // to the lower. With 1024 pixels free from 0 and a window 1200 wide, max(0, -176) gives 0, and
    // the left edge and title bar stay on the screen.
    frame.moveTo(std::clamp(frame.x(), free.left(), std::max(free.left(), free.right() + 1 - frame.width())),
                 std::clamp(frame.y(), free.top(), std::max(free.top(), free.bottom() + 1 - frame.height())));
    // move places the outer frame, which is why frameGeometry was measured above and not geometry.
    window.move(frame.topLeft());
}

void CocoaWindowController_::Center()
{
    if (fWidget)
        CPQtCentreOnOpener(*fWidget);
}

bool CocoaWindowController_::IsZoomed() const { return fWidget && fWidget->isMaximized(); }

void CocoaWindowController_::Zoom()
{
    if (!fWidget)
        return;
    if (fWidget->isMaximized()) {
        fWidget->showNormal();
        return;
    }
    // The screen's free area first: without a window manager, or until it
    // maximizes the window, the window still lies on the screen.
    if (QScreen* screen = fWidget->screen())
        fWidget->setGeometry(screen->availableGeometry());
    fWidget->showMaximized();
}

void CocoaWindowController_::SetTitle(std::string_view utf8)
{
    if (fWidget)
        fWidget->setWindowTitle(CPQtFromUTF8(utf8));
}

std::string CocoaWindowController_::GetTitle() const
{
    return fWidget ? CPQtToUTF8(fWidget->windowTitle()) : std::string();
}

Rect CocoaWindowController_::GetGlobalFrame() const
{
    if (!fWidget)
        return Rect{};
    const QRect g = fWidget->geometry();
    return CPMakeRect(g.x(), g.y(), g.width(), g.height());
}

void CocoaWindowController_::SetGlobalFrame(const Rect& frame)
{
    if (!fWidget)
        return;
    // An inverted frame becomes an empty one instead of passing negative sizes to Qt.
    const QRect g(frame.left, frame.top, std::max(0, frame.Width()), std::max(0, frame.Height()));
    // Sets both minimum and maximum, so it comes before setGeometry, which would otherwise be held
    // to the previous fixed size.
    if (!fResizable)
        fWidget->setFixedSize(g.size());
    fWidget->setGeometry(g);
    // Laid out at once, also while the window is hidden.
    fMainView->SetFrame(CPMakeRect(0, 0, g.width(), g.height()));
}

void CocoaWindowController_::SetMinSize(int16_t width, int16_t height)
{
    if (fWidget)
        fWidget->setMinimumSize(width, height);
}

void CocoaWindowController_::Reparent(QWidget* parent, Qt::WindowFlags flags)
{
    // setParent hides the window and may move it, so visibility and geometry are noted first and
    // restored after. Callers have checked that fWidget is not null.
    const bool visible = fWidget->isVisible();
    const QRect frame = fWidget->geometry();
    fWidget->setParent(parent, flags);
    fWidget->setGeometry(frame);
    if (visible)
        fWidget->show();
}

void CocoaWindowController_::SetParentWindow(CPWindowPeer* parent)
{
    auto* controller = dynamic_cast<CocoaWindowController_*>(parent);
    // A null parent makes the window stand alone again. fFlags is passed along because without a
    // window type the widget would be embedded in its parent.
    if (fWidget)
        Reparent(controller ? controller->window() : nullptr, fFlags);
}

void CocoaWindowController_::MakeWindowModal()
{
    if (!fWidget)
        return;
    // Shown modal at once, so that no click reaches the window below while the loop waits.
    if (!fWidget->isVisible())
        fWidget->setWindowModality(Qt::ApplicationModal);
    // Qt applies a changed modality only when a window is next shown, so it is set before this
    // call, and only on a hidden window.
    fWidget->show();
    // Entered before the loop exists, so a StopModal during the wait can remove it and startModal
    // then does nothing.
    gModalLoops.push_back({this, nullptr});
    QWidget* widget = fWidget;
    // With the widget as context the timer lapses if the widget is deleted. The controller is
    // looked up when the timer fires, not captured, as it may have gone by then.
    QTimer::singleShot(kModalDelayMilliseconds, widget, [widget] {
        if (CocoaWindowEvents* events = EventsOf(widget); events && events->controller())
            events->controller()->startModal();
    });
}

void CocoaWindowController_::startModal()
{
    // Stopped before its start: the window is no longer the modal one.
    auto waiting = std::find_if(gModalLoops.begin(), gModalLoops.end(),
                                [this](const ModalEntry& entry) { return entry.controller == this && !entry.loop; });
    if (!fWidget || waiting == gModalLoops.end())
        return;
    QEventLoop loop;
    waiting->loop = &loop;
    CPQtEnterModalLoop();
    // Blocks here, handling events, until StopModal, the destructor or the end of the application
    // exits the loop.
    loop.exec();
    CPQtLeaveModalLoop();
    // Searched anew by the loop's address, since the vector may have changed and old iterators are
    // invalid. No member may be used from here on: the controller may have been destroyed while
    // the loop ran. An entry is still found only if something other than StopModal or the
    // destructor ended the loop.
    auto entry = std::find_if(gModalLoops.begin(), gModalLoops.end(),
                              [&loop](const ModalEntry& e) { return e.loop == &loop; });
    if (entry != gModalLoops.end())
        gModalLoops.erase(entry);
}

void CocoaWindowController_::StopModal()
{
    if (gModalLoops.empty())
        return;
    const ModalEntry top = gModalLoops.back();
    // Removed before the loop has returned, so a second call at once reaches the next window out.
    // With A and then B modal, the first call ends B and the second A, whose loop returns after
    // B's.
    gModalLoops.pop_back();
    if (top.loop)
        top.loop->exit(0);
}

void CocoaWindowController_::BeginSheet(CPWindowPeer& parent)
{
    auto* controller = dynamic_cast<CocoaWindowController_*>(&parent);
    if (!fWidget || !controller || !controller->window())
        return;
    // The parent is set before the modality because Qt::WindowModal blocks just the windows above
    // this one in its parent chain. No loop runs here; the call returns at once.
    Reparent(controller->window(), fFlags | Qt::Sheet);
    fWidget->setWindowModality(Qt::WindowModal);
    fWidget->show();
}

void CocoaWindowController_::EndSheet()
{
    if (!fWidget)
        return;
    // Hidden first, so that the change of modality takes hold and Reparent, finding the window
    // invisible, does not show it again.
    fWidget->hide();
    fWidget->setWindowModality(Qt::NonModal);
    Reparent(nullptr, fFlags);
}

void CocoaWindowController_::Close()
{
    // Hides without a close event, so ShouldClose and WillClose are not called. A running modal
    // loop goes on until StopModal.
    if (fWidget)
        fWidget->hide();
}
