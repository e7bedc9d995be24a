/*
 * Runs a dialog's waits as nested Qt event loops: RunModalSession blocks in a loop until an item
 * callback or a key reaches StopModal with the code that the wait returns. gRuns is a stack shared
 * by the controllers, so a stop goes to the innermost run whichever controller it is called on.
 * Later stops of the same turn queue in fWaiting and are answered before a new loop starts. Items
 * are owned by index in fItems, tab pages and box contents in fViews, and their widgets live under
 * the one panel.
 */
#include "ui/platform/CocoaDialogController.h"

#include "ui/CPDialog.h"
#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtFocus.h"
#include "ui/platform/CPQuartzGraphicEnv.h"
#include "ui/platform/CocoaDialogItem.h"
#include "ui/platform/CocoaWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The dialogs' modal runs, innermost last; a stop ends the innermost. Stops
// that come after the first in one turn of its loop wait for the next runs of
// that dialog instead of taking the first one's place.
struct ModalRun {
    // Points at a local of RunModalSession, so the entry must leave gRuns before that call
    // returns.
    QEventLoop* loop;
    CocoaDialogController* controller;
    // Set by the first stop; from then on code is what the loop will return, and it serves to
    // recognise a repeated stop.
    bool stopped = false;
    int code = 0;
};
std::vector<ModalRun> gRuns;

// A view made for later use that does not count among the dialog's items
// until a tab or a box takes it.
constexpr const char* kAuxiliary = "qlmAuxiliary";

// The image and painter that the dialog's environment draws on, made before it.
struct CocoaDialogCanvas {
    // A panel of 0 by 0 still gets an image of 1 by 1, since a painter cannot begin on a null
    // image.
    explicit CocoaDialogCanvas(QSize size) : image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied)
    {
        // A new QImage has uninitialised pixels.
        image.fill(Qt::transparent);
        painter.begin(&image);
    }
    ~CocoaDialogCanvas() { painter.end(); }
    QImage image;
    QPainter painter;
};

// The order of the bases matters: the canvas is built first, so its painter is already active when
// the environment receives it, and it is destroyed last.
class CocoaDialogGraphicEnv : private CocoaDialogCanvas, public CPQuartzGraphicEnv {
public:
    CocoaDialogGraphicEnv(QSize size, const Rect& frame)
        : CocoaDialogCanvas(size), CPQuartzGraphicEnv(CocoaDialogCanvas::painter, frame, true)
    {
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Panel

CocoaDialogPanel::CocoaDialogPanel(CocoaDialogController& controller)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint),
      fController(&controller)
{
}

// Return looks for a button of type 1 and Escape for one of type 2, as CocoaDialogButton stored it
// in the property. A button without the property reads as 0 and never matches.
void CocoaDialogPanel::keyPressEvent(QKeyEvent* event)
{
    if (!fController) {
        event->ignore();
        return;
    }
    int wanted = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        wanted = 1;
        break;
    case Qt::Key_Escape:
        wanted = 2;
        break;
    default:
        event->ignore();
        return;
    }
    // The search goes down into tab pages and boxes; isVisibleTo passes over a button whose page
    // is not in front.
    for (QAbstractButton* button : findChildren<QAbstractButton*>())
        if (button->property("qlmButtonType").toInt() == wanted && button->isEnabled() && button->isVisibleTo(this)) {
            button->click();
            return;
        }
    // A definition whose cancel button is a plain one (the choosers'): Escape
    // still ends the wait with the cancel item, as it does from a field or a list.
    if (wanted == 2)
        fController->DidReceiveEscape();
}

void CocoaDialogPanel::closeEvent(QCloseEvent* event) { event->ignore(); }

// ---------------------------------------------------------------------------
// Controller

CocoaDialogController::CocoaDialogController(CPDialog& dialog)
    : fDialog(&dialog), fPanel(new CocoaDialogPanel(*this)), fDialogView(fPanel)
{
    // A provisional size; Show centres again with the real one unless MoveTo has placed the panel.
    fPanel->resize(800, 500);
    Center();
}

CocoaDialogController::~CocoaDialogController()
{
    // Cleared first, so that GetDialog answers null to whatever calls back during the teardown.
    fDialog = nullptr;
    fActive = nullptr;
    if (fPanel)
        fPanel->Detach();
    // The items go before the panel, while their widgets still exist to be taken down.
    fItems.clear();
    fViews.clear();
    if (fPanel)
        CPQtDisposeWidget(fPanel);
}

// Null once the dialog is gone or no longer valid; callers test the answer each time.
CPDialog* CocoaDialogController::GetDialog() const { return fDialog && fDialog->IsValid() ? fDialog : nullptr; }

// The container must be a CocoaDialogView. Items whose container widget is gone land on the panel
// itself. Null means that the load's type has no item class.
CPDialogItemPeer* CocoaDialogController::LoadItem(const CPDialogItemLoad& load, CPDialogViewPeer& container)
{
    QWidget* widget = static_cast<CocoaDialogView&>(container).widget();
    std::unique_ptr<CocoaDialogItem> made = CocoaMakeDialogItem(*this, load, widget ? widget : fPanel.data());
    if (!made)
        return nullptr;
    CocoaDialogItem* item = made.get();
    auto& slot = fItems[load.index];
    // Loading an index a second time destroys the former item at the assignment below, so fActive
    // must let go of it first.
    if (slot.get() == fActive)
        fActive = nullptr;
    slot = std::move(made);
    // An item that comes after the dialog shows is named as the others were.
    ItemsMoved();
    return item;
}

CPDialogItemPeer* CocoaDialogController::GetItemAtIndex(int16_t index) const { return item(index); }

CocoaDialogItem* CocoaDialogController::item(int16_t index) const
{
    const auto it = fItems.find(index);
    return it == fItems.end() ? nullptr : it->second.get();
}

// The page stays hidden and marked auxiliary until CocoaDialogTabItem clears the mark and hands it
// to its tab view. The view returned belongs to fViews and lasts as long as the controller.
CPDialogViewPeer* CocoaDialogController::MakeTabPage(const Rect& frame, std::string_view)
{
    auto* page = new QWidget(fPanel);
    page->setGeometry(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    page->setProperty(kAuxiliary, true);
    page->hide();
    fViews.push_back(std::make_unique<CocoaDialogView>(page));
    return fViews.back().get();
}

CPDialogViewPeer* CocoaDialogController::MakeBoxContent(const Rect& frame)
{
    auto* content = new QWidget(fPanel);
    content->setGeometry(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    content->setProperty(kAuxiliary, true);
    content->hide();
    // Held by pointer, so the address returned stays good when the vector grows.
    fViews.push_back(std::make_unique<CocoaDialogView>(content));
    return fViews.back().get();
}

Rect CocoaDialogController::GetFrame() const
{
    // The order is top, left, bottom, right: a panel 800 wide and 500 high gives 0, 0, 500, 800.
    return Rect{0, 0, int16_t(fPanel->height()), int16_t(fPanel->width())};
}

void CocoaDialogController::GetContentExtent(int& width, int& height) const
{
    width = height = 0;
    // Only direct children count, hidden ones included: an item at x 20 with width 100 reaches
    // 120, while items inside a tab page count through their tab view.
    for (QObject* child : fPanel->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || widget->property(kAuxiliary).toBool())
            continue;
        const QRect r = widget->geometry();
        width = std::max(width, r.x() + r.width());
        height = std::max(height, r.y() + r.height());
    }
}

void CocoaDialogController::SetWindowSize(int width, int height)
{
    fPanel->resize(width, height);
}

void CocoaDialogController::GetWindowSize(int& width, int& height) const
{
    width = fPanel->width();
    height = fPanel->height();
}

void CocoaDialogController::SetTitle(std::string_view utf8) { fPanel->setWindowTitle(CPQtFromUTF8(utf8)); }

std::string CocoaDialogController::GetTitle() const { return CPQtToUTF8(fPanel->windowTitle()); }

Point CocoaDialogController::GetPosition() const
{
    const QPoint origin = fPanel->pos();
    return Point{int16_t(origin.y()), int16_t(origin.x())};
}

void CocoaDialogController::MoveTo(Point origin)
{
    fPanel->move(origin.h, origin.v);
    fPlaced = true;
}

// With a free area 1920 wide from 0, a frame 400 wide at 1700 is brought to 1520. QRect's right is
// one less than the edge, hence the added 1.
void CocoaDialogController::KeepOnScreen()
{
    QScreen* screen = fPanel->screen() ? fPanel->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = fPanel->frameGeometry();
    // The top-left corner stays on the screen when the panel is larger than it.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    if (x != frame.left() || y != frame.top())
        fPanel->move(fPanel->x() + x - frame.left(), fPanel->y() + y - frame.top());
}

void CocoaDialogController::Center() { CPQtCentreOnOpener(*fPanel); }

void CocoaDialogController::Show()
{
    if (!fPanel->isVisible()) {
        // Must precede show: Qt ignores a change of modality on a visible window.
        fPanel->setWindowModality(Qt::ApplicationModal);
        // Centred at its making, before its size was known.
        if (!fPlaced)
            Center();
        KeepOnScreen();
    }
    fPanel->show();
    // Again with the frame the window system gave it.
    KeepOnScreen();
    CPQtNameFieldsByLabels(*fPanel);
    CPQtTabInDrawnOrder(*fPanel);
    CPQtFocusFirstField(*fPanel);
    fPanel->activateWindow();
}

void CocoaDialogController::ItemsMoved()
{
    const char* const later = "qlmNamingLater";
    if (!fPanel || !fPanel->isVisible() || fPanel->property(later).toBool())
        return;
    // The property marks a pass as already due, so many changes in one turn cost one pass. Before
    // the panel shows none is needed, as Show does it.
    fPanel->setProperty(later, true);
    // The panel is the timer's context and the controller is not captured, so the pass may outlive
    // the controller but not the panel.
    QTimer::singleShot(0, fPanel.data(), [panel = fPanel, later] {
        if (!panel)
            return;
        panel->setProperty(later, false);
        CPQtNameFieldsByLabels(*panel);
        CPQtTabInDrawnOrder(*panel);
    });
}

bool CocoaDialogController::IsVisible() const { return fPanel && fPanel->isVisible(); }

void CocoaDialogController::Close()
{
    // Unanswered stops must not end the first wait of the next showing.
    fWaiting.clear();
    if (fPanel)
        fPanel->hide();
}

int CocoaDialogController::RunModalSession()
{
    fDoubleClick = false;
    if (!fPanel->isVisible())
        Show();
    // Queued codes are answered in order without a loop: with 3 and 5 waiting, two calls return at
    // once and the third blocks.
    if (!fWaiting.empty()) {
        const int code = fWaiting.front();
        fWaiting.pop_front();
        return code;
    }
    QEventLoop loop;
    gRuns.push_back({&loop, this});
    CPQtEnterModalLoop();
    const int code = loop.exec();
    CPQtLeaveModalLoop();
    // Sought by its loop's address, which identifies this run.
    gRuns.erase(std::find_if(gRuns.begin(), gRuns.end(), [&](const ModalRun& run) { return run.loop == &loop; }));
    return code;
}

// Does nothing without a run. The first stop fixes the answer, but exec returns only when control
// gets back to it, so more stops can arrive: a focus move to item 4 and then a click on item 7
// answer 4 now and 7 on the next run.
void CocoaDialogController::StopModal(int code)
{
    if (gRuns.empty())
        return;
    ModalRun& run = gRuns.back();
    if (!run.stopped) {
        run.stopped = true;
        run.code = code;
        run.loop->exit(code);
        return;
    }
    // The queue of the controller that runs innermost, which need not be this one.
    std::deque<int>& waiting = run.controller->fWaiting;
    // Drops a code equal to the one before it: 4, 4, 7, 7, 4 is answered as 4, 7, 4.
    if ((waiting.empty() ? run.code : waiting.back()) != code)
        waiting.push_back(code);
}

bool CocoaDialogController::ModalRunning() { return !gRuns.empty(); }

std::unique_ptr<CPGraphicEnv> CocoaDialogController::MakeGraphicEnv()
{
    return std::make_unique<CocoaDialogGraphicEnv>(fPanel->size(), GetFrame());
}

// Inside a computation that shows its progress in the dialog: no reader is answered there.
void CocoaDialogController::ProcessEvents()
{
    const CPQtReadersHeldOff readers;
    // User input is left in the queue for later, so no click or key reaches an item in the middle
    // of the computation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------------------
// Actions

void CocoaDialogController::ItemHit(CocoaDialogItem& item) { StopModal(item.GetIndex()); }

void CocoaDialogController::ItemClicked(CocoaDialogItem& item, int32_t value)
{
    if (!ModalRunning())
        return;
    // The item object learns the new value before the wait ends, so the code that wakes up finds
    // it in place.
    if (CPDialog* dialog = GetDialog())
        dialog->PlatformItemClicked(item.GetIndex(), value);
    StopModal(item.GetIndex());
}

void CocoaDialogController::TabChanged(CocoaDialogItem& item)
{
    if (ModalRunning())
        StopModal(item.GetIndex());
}

void CocoaDialogController::FocusIn(CocoaDialogItem& item, bool report)
{
    fActive = &item;
    if (report)
        StopModal(item.GetIndex());
}

void CocoaDialogController::FocusOut(CocoaDialogItem& item)
{
    // Another item that has become active meanwhile keeps its place.
    if (fActive == &item)
        fActive = nullptr;
}

void CocoaDialogController::ListDoubleClick(CocoaDialogItem& item)
{
    // Raised before the stop and lowered by the next RunModalSession, so WasDoubleClick holds
    // between the two runs.
    fDoubleClick = true;
    StopModal(item.GetIndex());
}

bool CocoaDialogController::FieldKey(CocoaDialogItem& item, uint16_t modifiers, unsigned char key)
{
    CPDialog* dialog = GetDialog();
    // Without a dialog there is no filter, and the key passes.
    return dialog ? dialog->PlatformKey(item.GetIndex(), modifiers, key) : true;
}
