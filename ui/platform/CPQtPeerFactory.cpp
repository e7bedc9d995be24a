/*
 * Builds the Qt peers behind the toolkit's panes, windows, menus and dialogs, mostly by handing
 * the toolkit object and its frame to a controller. It also answers questions about the screen,
 * the mouse and the fonts, and runs drags. Two pieces of state tie calls together: a menu bar made
 * on first request and attached to main windows as they are created, and the widget whose pane is
 * choosing a cursor, which CPQtAdjustCursor sets and SetCursor reads.
 */
#include "ui/platform/CPQtPeerFactory.h"

#include "ui/platform/CPQtAccessible.h"
#include "ui/platform/CocoaToolbarController.h"

#include "ui/CPPane.h"
#include "ui/platform/CPQtDragPeer.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CPQtGraphicContext.h"
#include "ui/platform/CocoaBoxViewController.h"
#include "ui/platform/CocoaTabViewController.h"
#include "ui/platform/CocoaControlController.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaGraphView.h"
#include "ui/platform/CocoaHierarchicViewController.h"
#include "ui/platform/CocoaListViewController.h"
#include "ui/platform/CocoaMenuBar.h"
#include "ui/platform/CocoaMenuController.h"
#include "ui/platform/CocoaPopUpButtonController.h"
#include "ui/platform/CocoaTableViewController.h"
#include "ui/platform/CocoaTextViewController.h"
#include "ui/platform/CocoaScrollerViewController.h"
#include "ui/platform/CocoaSplitViewController.h"
#include "ui/platform/CocoaWindowController.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QScreen>

// The initializer does two jobs: it makes this factory the current one and keeps the one it
// displaced for the destructor.
CPQtPeerFactory::CPQtPeerFactory() : fPrevious(CPSetPeerFactory(this)) { CPQtInstallAccessibility(); }

// Restores the saved factory without checking which one is current. If A is installed and then B,
// destroying A first would put back A's predecessor while B still lives, so factories must go in
// reverse order of creation.
CPQtPeerFactory::~CPQtPeerFactory() { CPSetPeerFactory(fPrevious); }

std::unique_ptr<CPViewPeer> CPQtPeerFactory::MakeCustomView(CPView& view, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaCustomViewController>(&view, frame);
}

std::unique_ptr<CPViewPeer> CPQtPeerFactory::MakeContainerView(CPContainerView&, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaContainerViewController>(frame);
}

std::unique_ptr<CPScrollerPeer> CPQtPeerFactory::MakeScrollerView(CPScrollerView& view, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaScrollerViewController>(view, frame);
}

std::unique_ptr<CPSplitPeer> CPQtPeerFactory::MakeSplitView(CPSplitView& view, const CPPeerFrame& frame,
                                                            uint8_t direction)
{
    return std::make_unique<CocoaSplitViewController>(view, frame, direction);
}

std::unique_ptr<CPWindowPeer> CPQtPeerFactory::MakeWindow(CPWindow& window, int16_t kind, uint32_t attributes)
{
    // The cast below gives null for a window that is no QMainWindow, and then the menu bar is left
    // alone. For the first main window GetMenuBar may have to create the bar.
    auto peer = std::make_unique<CocoaWindowController_>(window, kind, attributes);
    // Every main window shows the one menu bar.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(peer->window()))
        if (auto* bar = dynamic_cast<CocoaMenuBar*>(GetMenuBar()))
            bar->Attach(mainWindow->menuBar());
    return peer;
}

std::unique_ptr<CPButtonPeer> CPQtPeerFactory::MakeButton(CPButton& button, const CPPeerFrame& frame,
                                                          std::string_view title)
{
    return std::make_unique<CocoaButtonController>(button, frame, title);
}

std::unique_ptr<CPControlPeer> CPQtPeerFactory::MakeCheckBox(CPCheckBox& box, const CPPeerFrame& frame,
                                                             std::string_view title, bool value)
{
    return std::make_unique<CocoaCheckBoxController>(box, frame, title, value);
}

std::unique_ptr<CPControlPeer> CPQtPeerFactory::MakeRadioButton(CPRadioButton& button, const CPPeerFrame& frame,
                                                                int32_t group, std::string_view title, bool value)
{
    return std::make_unique<CocoaRadioButtonController>(button, frame, group, title, value);
}

std::unique_ptr<CPSegmentedPeer> CPQtPeerFactory::MakeSegmentedControl(CPSegmentedControl& control,
                                                                       uint8_t selectionMode, uint8_t style,
                                                                       const CPPeerFrame& frame)
{
    return std::make_unique<CocoaSegmentedControlController>(control, selectionMode, style, frame);
}

std::unique_ptr<CPStaticTextPeer> CPQtPeerFactory::MakeStaticText(CPStaticText&, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaStaticTextController>(frame);
}

std::unique_ptr<CPTextPeer> CPQtPeerFactory::MakeTextField(CPTextControl& field, CPTextKind kind,
                                                           const CPPeerFrame& frame)
{
    // Only multiLine has a controller of its own. The other kinds share the text field controller,
    // which learns from a flag whether the field is secure.
    if (kind == CPTextKind::multiLine)
        return std::make_unique<CocoaEditFieldController>(field, frame);
    return std::make_unique<CocoaTextFieldController>(field, kind == CPTextKind::secure, frame);
}

Rect CPQtPeerFactory::GetScreenVisibleRect()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available geometry leaves out space reserved by panels and docks. Without a primary
    // screen the default QRect yields a rectangle at 0, 0 with no width or height.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    return CPMakeRect(area.x(), area.y(), area.width(), area.height());
}

void CPQtPeerFactory::StopModalLoop() { CocoaWindowController_::StopModal(); }

namespace {

// The widget whose pane is choosing its cursor; null outside CPQtAdjustCursor.
QPointer<QWidget> gCursorWidget;

// SetCursor takes out the value 1 before calling this; here a 1 would come back as the pointing
// hand.
Qt::CursorShape CursorShape(int16_t cursor)
{
    switch (cursor) {
    case 5: return Qt::ClosedHandCursor; // moving a column
    case 7: return Qt::SplitHCursor;     // a column's edge
    case 8: return Qt::SplitVCursor;     // a line's edge
    case 3: return Qt::OpenHandCursor;   // dragging a page about
    default: return Qt::PointingHandCursor;
    }
}

} // namespace

void CPQtAdjustCursor(QWidget& widget, CPPane& pane, Point where, Rect& validArea)
{
    // SetCursor has no widget parameter, so this variable carries the widget to it while the
    // pane's code runs. Being a QPointer, it turns null by itself if that code destroys the
    // widget.
    gCursorWidget = &widget;
    CPQtGuard([&] { pane.AdjustCursor(where, validArea); });
    // Without this, a cursor request made later by unrelated code would still change this widget.
    gCursorWidget = nullptr;
}

void CPQtPeerFactory::SetCursor(int16_t cursor)
{
    // Outside a pane's choice (a busy cursor pushed by a long task) nothing changes.
    QWidget* widget = gCursorWidget.data();
    if (!widget)
        return;
    // Unsetting drops the widget's own cursor, so it shows the one it inherits from its parent
    // instead of a fixed shape.
    if (cursor == 1)
        widget->unsetCursor();
    else
        widget->setCursor(CursorShape(cursor));
}

std::vector<std::string> CPQtPeerFactory::GetFontFamilies()
{
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(CPQtToUTF8(family));
    return families;
}

std::unique_ptr<CPMenuPeer> CPQtPeerFactory::MakeMenu(CPMenu&) { return std::make_unique<CocoaMenuController>(false); }

CPMenuBarPeer* CPQtPeerFactory::GetMenuBar()
{
    // The bar may be wanted first by the toolkit or by the first main window, so it is made by
    // whichever asks first, and later windows attach to the same one.
    if (!fMenuBar)
        fMenuBar = std::make_unique<CocoaMenuBar>();
    return fMenuBar.get();
}

std::unique_ptr<CPPopUpPeer> CPQtPeerFactory::MakePopUpButton(CPControl& control, bool pullsDown,
                                                              const CPPeerFrame& frame)
{
    if (pullsDown)
        return std::make_unique<CocoaPullDownButtonController>(control, frame);
    return std::make_unique<CocoaPopUpButtonController>(control, frame);
}

std::unique_ptr<CPListPeer> CPQtPeerFactory::MakeListView(CPListView& list, CPListHeader* header,
                                                          const CPPeerFrame& frame)
{
    return std::make_unique<CocoaListViewController>(list, header, frame);
}

std::unique_ptr<CPHierarchicPeer> CPQtPeerFactory::MakeHierarchicView(CPHierarchicView& view,
                                                                      const CPPeerFrame& frame)
{
    return std::make_unique<CocoaHierarchicViewController>(view, frame);
}

std::unique_ptr<CPTextViewPeer> CPQtPeerFactory::MakeTextView(CPTextView& view, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaTextViewController>(view, frame);
}

std::unique_ptr<CPTablePeer> CPQtPeerFactory::MakeTableView(CPPlatformTableView& table, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaTableViewController>(table, frame);
}

// Answers false at once when the left button is already up, otherwise waits and then reads the
// button again. A loop that polls this sleeps between events instead of spinning.
bool CPQtPeerFactory::StillDown()
{
    // A short nested loop until the mouse moves or the button comes up.
    const Qt::MouseButtons before = QApplication::mouseButtons();
    if (!(before & Qt::LeftButton))
        return false;
    QEventLoop loop;
    // Socket events are held back for a later loop, not lost. Events other than the mouse's, such
    // as a timer's, can also end the wait, so a true result does not prove that the mouse moved.
    loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeSocketNotifiers);
    return QApplication::mouseButtons() & Qt::LeftButton;
}

bool CPQtPeerFactory::DragFromView(CPView& view, Point start, uint16_t modifiers)
{
    // The drag needs a source widget. A view whose peer is no CocoaViewController, or whose
    // controller has no widget, ends here with false.
    auto* controller = dynamic_cast<CocoaViewController*>(view.GetNSView());
    QWidget* widget = controller ? controller->view() : nullptr;
    if (!widget)
        return false;
    // Built before the QDrag, so a view that offers no data starts no drag.
    std::unique_ptr<QMimeData> data = CPQtViewDragData(view, start, modifiers);
    if (!data)
        return false;
    // Qt deletes the drag object itself after the drag, and setMimeData takes over the data, hence
    // the release and no delete here.
    auto* drag = new QDrag(widget);
    drag->setMimeData(data.release());
    // Blocks until the drag ends. The resulting drop action is not looked at, so true means that a
    // drag ran, not that a target accepted it.
    drag->exec(Qt::CopyAction);
    return true;
}

std::unique_ptr<CPBoxPeer> CPQtPeerFactory::MakeBoxView(CPBoxView& box, const CPPeerFrame& frame, int16_t boxType)
{
    return std::make_unique<CocoaBoxViewController>(box, frame, boxType);
}

std::unique_ptr<CPTabPeer> CPQtPeerFactory::MakeTabView(CPTabView& tabs, const CPPeerFrame& frame)
{
    return std::make_unique<CocoaTabViewController>(tabs, frame);
}

Rect CPQtPeerFactory::GetMainScreenFrame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return Rect{};
    // The whole screen, including the strips under panels and docks that GetScreenVisibleRect
    // leaves out.
    const QRect frame = screen->geometry();
    return CPMakeRect(frame.x(), frame.y(), frame.width(), frame.height());
}

Point CPQtPeerFactory::GetGlobalMouseLocation()
{
    const QPoint at = QCursor::pos();
    // Point takes the vertical coordinate first: a mouse at x 300, y 40 gives {40, 300}.
    return Point{int16_t(at.y()), int16_t(at.x())};
}

std::unique_ptr<CPGraphicContextPeer> CPQtPeerFactory::MakeGraphicContext(CPViewPeer& view, const Rect& bounds)
{
    // A peer of another class reaches the context as a null controller.
    return std::make_unique<CPQtGraphicContext>(dynamic_cast<CocoaViewController*>(&view), bounds);
}

std::unique_ptr<CPAbstractGraphView> CPQtPeerFactory::MakeChartView(CPGraph* graph, CPWindow* window,
                                                                    CPPaneContainer* parent, int32_t id, int16_t left,
                                                                    int16_t top, int16_t width, int16_t height,
                                                                    uint64_t autoresize)
{
    return std::make_unique<CocoaGraphView>(graph, window, parent, id, left, top, width, height, autoresize);
}

std::unique_ptr<CPToolbarPeer> CPQtPeerFactory::MakeToolbar(CPWindow& window, CPToolbar& toolbar)
{
    return std::make_unique<CocoaToolbarController>(window, toolbar);
}

std::unique_ptr<CPDialogPeer> CPQtPeerFactory::MakeDialog(CPDialog& dialog)
{
    return std::make_unique<CocoaDialogController>(dialog);
}
