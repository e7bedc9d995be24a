// The keyboard's way through a window and a dialog on the offscreen Qt peers, as a user without a mouse
// goes and a screen reader reads it: Tab out of the lists, F6 from pane to pane, one control read as
// focused at a time, the picture buttons among the stops of Tab, the keys given where a user starts in a
// view and its focus drawn, the fields named by their labels.
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "tests/ui/platform/CPQtShortcutTestSupport.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPButton.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPMessageView.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPSplitView.h"
#include "ui/CPTextField.h"
#include "ui/CPWindowHeaderView.h"
#include "ui/lists/CPListView.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaDialogItem.h"
#include "ui/platform/CocoaToolbarController.h"
#include "ui/platform/CocoaViewController.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace file_cp_qt_keyboard_test {

namespace {

QWidget* WidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController&>(*pane.GetNSView()).view(); }

ConstStringPtr P(const char* utf8, Str255 out) { return CPUTF8StringToPString(utf8, out); }

// Rows that draw their number; Return runs a modal window, as an edit dialog does, and answers not handled.
class Rows : public CPListView {
public:
    Rows(CPWindow* window, CPPaneContainer* parent, int32_t id, int16_t top, int32_t count)
        : CPListView(window, parent, id, 0, top, 200, 120, 0)
    {
        GetListPeer()->SetNbOfLines(count);
    }
    ~Rows() override { RemoveFromContainer(); }
    void DrawLine(CPGraphicEnv& env, int32_t line, const Rect& area, bool) override
    {
        env.DrawStringAt(area.left, area.bottom, CPPString(("Ligne " + std::to_string(line)).c_str()));
    }
    bool HandleKey(int16_t key, uint16_t modifiers) override
    {
        keys.push_back(key);
        if (key != 13)
            return key >= kCPKeyHome && key <= kCPKeyDown && CPListView::HandleKey(key, modifiers);
        CPQtEnterModalLoop();
        QEventLoop edit;
        QTimer::singleShot(0, &edit, &QEventLoop::quit);
        edit.exec();
        CPQtLeaveModalLoop();
        return false;
    }
    std::vector<int16_t> keys;
};

class Tree : public CPHierarchicView {
public:
    Tree(CPWindow* window, CPSplitView* split, int32_t id) : CPHierarchicView(window, split, id, 0, 0, 150, 200, 0) {}
    ~Tree() override { RemoveFromContainer(); }
    void Add(int64_t id, const char* name)
    {
        CPHierarchicViewItem item;
        Str255 text;
        item.Init(id, P(name, text), 0, true);
        int64_t ref = 0;
        AppendItem(0, item, ref);
    }
};

// A shown document window, active, closed and deleted at the end of each test.
struct Keyboard : ::testing::Test {
    CPKeyRecordingOwner owner;
    CPRecordingSupervisor supervisor;
    std::unique_ptr<CPWindow> window;
    QWidget* top = nullptr;
    void SetUp() override
    {
        Rect frame = CPMakeRect(40, 60, 600, 420);
        window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
        owner.SetWindow(window.get());
        window->Show();
    }
    void TearDown() override
    {
        window->SetOwner(nullptr);
        owner.SetWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Once the panes are made: the window in front, its widgets shown.
    void Activate(CPPane& any)
    {
        top = WidgetOf(any)->window();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    }
};

// What readers are told is focused in the widget, its lists' rows read anew (without a reader on the bus
// the toolkit keeps the rows it first made).
std::vector<QAccessibleInterface*> Focused(QWidget& top)
{
    for (QAbstractItemView* list : top.findChildren<QAbstractItemView*>())
        if (QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(list))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
    std::vector<QAccessibleInterface*> out;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node || !node->isValid())
            return;
        if (node->state().focused)
            out.push_back(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&top));
    return out;
}

// The one control that has the focus, and at most its current row, read as focused.
::testing::AssertionResult ReadAsFocusedAlone(QWidget& top, QWidget* control)
{
    const std::vector<QAccessibleInterface*> focused = Focused(top);
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(control);
    QStringList said;
    bool others = false;
    for (QAccessibleInterface* node : focused) {
        said << QStringLiteral("%1 \"%2\"").arg(int(node->role())).arg(node->text(QAccessible::Name));
        others = others || (node != own && node->parent() != own);
    }
    if (QApplication::focusWidget() == control && std::find(focused.begin(), focused.end(), own) != focused.end() &&
        !others && focused.size() <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "read as focused: " << said.join(QStringLiteral(", ")).toStdString();
}

void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

} // namespace

// Tab leaves a list for the next control and Shift+Tab comes back, the arrows moving within it, in each
// kind of list the windows show.
TEST_F(Keyboard, TabLeavesEachKindOfListForTheNextControl)
{
    CPSplitView split(window.get(), nullptr, 1, 0, 0, 600, 300, 0, 0);
    Tree tree(window.get(), &split, 1);
    tree.Add(10, "Compte courant");
    tree.Add(11, "Caisse");
    CPContainerView right(window.get(), &split, 2, 151, 0, 449, 300, 0);
    Rows rows(window.get(), &right, 1, 0, 3);
    CPTextField field(&supervisor, nullptr, 600, window.get(), &right, 2, 10, 150, 200, 24, 0, nullptr, false, -1);
    Activate(rows);
    struct Case {
        QWidget* list;
        QWidget* next;
    } cases[] = {{WidgetOf(tree), WidgetOf(rows)}, {WidgetOf(rows), WidgetOf(field)}};
    for (const Case& c : cases) {
        c.list->setFocus(Qt::TabFocusReason);
        Press(c.list, Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), c.list) << "an arrow stays in the list";
        Press(c.list, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), c.next) << c.list->metaObject()->className();
        Press(c.next, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), c.list) << c.list->metaObject()->className();
    }
    field.RemoveFromContainer();
    right.RemoveFromContainer();
    split.RemoveFromContainer();
}

// Whatever has the focus, it alone reads as focused, with its current row when it is a list: not the
// current row of a list left, nor the picture buttons of a strip.
TEST_F(Keyboard, OneControlReadsAsFocusedAtATime)
{
    CPSplitView split(window.get(), nullptr, 1, 0, 0, 600, 300, 0, 0);
    Tree tree(window.get(), &split, 1);
    tree.Add(10, "Compte courant");
    tree.Add(11, "Caisse");
    tree.SelectId(11);
    CPContainerView right(window.get(), &split, 2, 151, 0, 449, 300, 0);
    Rows rows(window.get(), &right, 1, 40, 3);
    rows.GetListPeer()->SelectOneLine(1, true);
    CPView strip(window.get(), &right, 2, 0, 0, 449, 34, 0);
    const unsigned char none[] = "\x00", add[] = "\x0Cvtb_add.tiff", addTip[] = "\x07" "Ajouter";
    const unsigned char edit[] = "\x0Dvtb_edit.tiff", editTip[] = "\x08" "Modifier";
    CPImageButton first(add, addTip, &supervisor, nullptr, 950, window.get(), &strip, 1, 3, 3, 50, 26, 0, false, none);
    CPImageButton second(edit, editTip, &supervisor, nullptr, 951, window.get(), &strip, 2, 56, 3, 50, 26, 0, false, none);
    CPTextField field(&supervisor, nullptr, 600, window.get(), &right, 3, 10, 200, 200, 24, 0, nullptr, false, -1);
    Activate(rows);
    for (QWidget* control : {WidgetOf(tree), WidgetOf(rows), WidgetOf(field), WidgetOf(first), WidgetOf(tree)}) {
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ReadAsFocusedAlone(*top, control)) << control->metaObject()->className();
    }
    const std::vector<QAccessibleInterface*> focused = Focused(*top);
    ASSERT_EQ(focused.size(), 2u);
    EXPECT_EQ(focused[1]->text(QAccessible::Name), QStringLiteral("Caisse")) << "the list's selected row";
    // A scroller that takes the keys (a summary's page) reads as focused, not its viewport beside it.
    CPScrollerView scroller(window.get(), &right, 4, 10, 240, 200, 50, 0);
    QWidget* scrolling = WidgetOf(scroller);
    scrolling->show();
    scrolling->setFocusPolicy(Qt::StrongFocus);
    scrolling->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), scrolling);
    const std::vector<QAccessibleInterface*> scrolled = Focused(*top);
    ASSERT_EQ(scrolled.size(), 1u);
    EXPECT_EQ(scrolled[0]->object(), scrolling);
    scroller.RemoveFromContainer();
    field.RemoveFromContainer();
    first.RemoveFromContainer();
    second.RemoveFromContainer();
    strip.RemoveFromContainer();
    right.RemoveFromContainer();
    split.RemoveFromContainer();
}

// A picture button is a stop of Tab; clicked, it acts and leaves the focus in the field, which keeps its
// commands; the strip that holds it takes no focus of its own.
TEST_F(Keyboard, APictureButtonIsAStopOfTabAndAClickLeavesTheFocusWhereItIs)
{
    CPTextField field(&supervisor, nullptr, 600, window.get(), nullptr, 1, 10, 10, 200, 24, 0, nullptr, false, -1);
    CPView strip(window.get(), nullptr, 2, 0, 50, 400, 34, 0);
    const unsigned char none[] = "\x00", add[] = "\x0Cvtb_add.tiff", tip[] = "\x07" "Ajouter";
    CPImageButton button(add, tip, &supervisor, nullptr, 950, window.get(), &strip, 1, 3, 3, 50, 26, 0, false, none);
    Activate(field);
    QWidget* typed = WidgetOf(field);
    QWidget* picture = WidgetOf(button);
    typed->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), typed) << "a click leaves the focus in the field";
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{950}));
    EXPECT_EQ(picture->focusProxy(), nullptr);
    QTest::mouseClick(WidgetOf(strip), Qt::LeftButton, Qt::NoModifier, QPoint(300, 15));
    EXPECT_EQ(QApplication::focusWidget(), typed) << "nor does a click beside it take the focus";
    Press(typed, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), picture) << "Tab reaches the picture button";
    button.RemoveFromContainer();
    strip.RemoveFromContainer();
    field.RemoveFromContainer();
}

// A status band's placards: one that says a state, and one drawn as a pop-up over a menu.
class StatusPlacard : public CPPlacardView {
public:
    using CPPlacardView::CPPlacardView;
    void Draw(CPGraphicEnv& env, const Rect& area) override
    {
        CPPlacardView::Draw(env, area);
        Str255 text;
        env.DrawStringAt(6, 14, P("Chargement terminé", text));
    }
};

class MenuPlacard : public StatusPlacard {
public:
    using StatusPlacard::StatusPlacard;
    bool OpensMenu() const override { return true; }
    void OpenMenu() override { ++opened; }
    int opened = 0;
};

// A placard that says a state is a label, no stop of Tab; one drawn as a pop-up is one, reads as a menu button,
// opens its menu on Space and Return, and a click on it leaves the focus where it was.
TEST_F(Keyboard, AStatusLabelIsNoStopOfTabAndOneDrawnAsAPopUpOpensItsMenu)
{
    CPTextField first(&supervisor, nullptr, 600, window.get(), nullptr, 1, 10, 10, 200, 24, 0, nullptr, false, -1);
    CPView bar(window.get(), nullptr, 2, 0, 300, 600, 20, 0);
    StatusPlacard status(window.get(), &bar, 1, 0, 0, 200, 20, 0);
    MenuPlacard menu(window.get(), &bar, 2, 200, 0, 200, 20, 0);
    CPTextField last(&supervisor, nullptr, 601, window.get(), nullptr, 3, 10, 60, 200, 24, 0, nullptr, false, -1);
    Activate(first);
    QWidget* popUp = WidgetOf(menu);
    WidgetOf(first)->setFocus(Qt::TabFocusReason);
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), popUp) << "Tab passes the label by";
    EXPECT_TRUE(ReadAsFocusedAlone(*top, popUp));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(popUp)->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(status))->role(), QAccessible::StaticText);
    Press(QApplication::focusWidget(), Qt::Key_Space);
    Press(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(menu.opened, 2);
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(last));
    Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), popUp);
    Press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(first)) << "Shift+Tab passes the label by";
    QTest::mouseClick(WidgetOf(status), Qt::LeftButton);
    QTest::mouseClick(popUp, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(first)) << "a click leaves the focus in the field";
    last.RemoveFromContainer();
    menu.RemoveFromContainer();
    status.RemoveFromContainer();
    bar.RemoveFromContainer();
    first.RemoveFromContainer();
}

// A text (a placeholder's message) and a scroller's frame are no stops of Tab, nor of F6; Tab goes through a view
// as it is drawn, its strip first though made after the list below it.
TEST_F(Keyboard, ATextOrAFrameIsNoStopAndTabGoesAsDrawn)
{
    CPContainerView area(window.get(), nullptr, 1, 0, 0, 600, 400, 0);
    Rows rows(window.get(), &area, 1, 40, 3);
    CPView strip(window.get(), &area, 2, 0, 0, 600, 34, 0);
    const unsigned char none[] = "\x00", add[] = "\x0Cvtb_add.tiff", tip[] = "\x07" "Ajouter";
    CPImageButton button(add, tip, &supervisor, nullptr, 950, window.get(), &strip, 1, 3, 3, 50, 26, 0, false, none);
    Str255 text;
    CPMessageView message(window.get(), &area, 3, 0, 170, 600, 30, 0, 14, 600,
                          P("Cliquez sur une ligne pour voir les opérations associées.", text));
    CPScrollerView scroller(window.get(), &area, 4, 0, 210, 600, 40, 0);
    CPTextField field(&supervisor, nullptr, 600, window.get(), &area, 5, 10, 260, 200, 24, 0, nullptr, false, -1);
    Activate(area);
    area.TabInDrawnOrder();
    QCoreApplication::processEvents();
    WidgetOf(field)->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> stops;
    for (int stop = 0; stop < 3; ++stop) {
        Press(QApplication::focusWidget(), Qt::Key_Tab);
        stops.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(stops, (std::vector<QWidget*>{WidgetOf(button), WidgetOf(rows), WidgetOf(field)}))
        << "the strip's button, the list below it, the field; no text nor frame";
    EXPECT_FALSE(WidgetOf(message)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(WidgetOf(scroller)->focusPolicy() & Qt::TabFocus);
    field.RemoveFromContainer();
    scroller.RemoveFromContainer();
    message.RemoveFromContainer();
    button.RemoveFromContainer();
    strip.RemoveFromContainer();
    area.RemoveFromContainer();
}

// F6 goes from pane to pane of the window's split views, in their order, each pane's list first; Shift+F6
// goes back; past the last pane the first one comes again.
TEST_F(Keyboard, F6GoesFromPaneToPaneAndShiftF6Back)
{
    CPSplitView split(window.get(), nullptr, 1, 0, 0, 600, 300, 0, 0);
    Tree tree(window.get(), &split, 1);
    tree.Add(10, "Compte courant");
    CPContainerView right(window.get(), &split, 2, 151, 0, 449, 300, 0);
    CPTextField field(&supervisor, nullptr, 600, window.get(), &right, 1, 10, 10, 200, 24, 0, nullptr, false, -1);
    Rows rows(window.get(), &right, 2, 40, 3);
    Activate(rows);
    QWidget* side = WidgetOf(tree);
    side->setFocus(Qt::TabFocusReason);
    Press(side, Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(rows)) << "the next pane, on its list";
    Press(WidgetOf(rows), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), side) << "past the last pane, the first";
    Press(side, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(rows));
    EXPECT_TRUE(owner.keys.empty()) << "F6 is the window's own";
    rows.RemoveFromContainer();
    field.RemoveFromContainer();
    right.RemoveFromContainer();
    split.RemoveFromContainer();
}

// The window's bar is a pane F6 reaches, on its first button, and none of its items is a stop of Tab: the arrows
// go along its buttons and segments as drawn, passing a disabled one and pressing none, Return presses the one the
// keys are on, and its focus is drawn; the search field's buttons read what they do and Alt+Down opens its menu.
TEST(KeyboardBar, F6ReachesTheWindowsBarWhoseItemsTheArrowsWalk)
{
    // The window's commands, all but "Couper" enabled.
    struct Owner : CPWindowOwner {
        bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
        {
            return commands.GetCommandStatus(command, enabled, marked);
        }
        bool DoCommand(CPCommandID command) override { return commands.DoCommand(command); }
        CPRecordingCommands commands;
    } owner;
    owner.commands.disabled = 23;
    Rect frame = CPMakeRect(40, 60, 700, 420);
    auto window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
    owner.SetWindow(window.get());
    window->PrepareToolbar("Clavier");
    window->AddToolbarButton(1, "Accueil", "Accueil", "home.tiff", 970, true);
    window->AddToolbarSegmentedControl(11, "Volet latéral", 1, 65, true);
    window->AddSegmentedControlImage(11, "tb_frame_left.png", 9393);
    window->AddSegmentedControlImage(11, "tb_frame_noleft.png", 9394);
    window->AddToolbarButton(23, "Couper", "Couper", "cut.tiff", 23, true);
    window->AddToolbarButton(61, "Calculette", "Calculette", "calculator.tiff", 9800, true);
    window->AddToolbarSearch(1001, "Recherche", 9201, true);
    window->EnableSearchMenu();
    window->InstallToolbar();
    CPSplitView split(window.get(), nullptr, 1, 0, 0, 600, 300, 0, 0);
    Tree tree(window.get(), &split, 1);
    tree.Add(10, "Compte courant");
    CPContainerView right(window.get(), &split, 2, 151, 0, 449, 300, 0);
    Rows rows(window.get(), &right, 2, 40, 3);
    window->Show();
    QWidget* side = WidgetOf(tree);
    QWidget* top = side->window();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto* bar = top->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    if (auto* controller = dynamic_cast<CocoaToolbarController*>(window->GetToolbar()->GetPeer()))
        controller->Validate();
    for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QLineEdit*>(button->parentWidget())) {
            EXPECT_FALSE(button->focusPolicy() & Qt::TabFocus) << button->text().toStdString() << " is no stop of Tab";
        }
    }
    side->setFocus(Qt::TabFocusReason);
    top->setAttribute(Qt::WA_KeyboardFocusChange, false);
    Press(side, Qt::Key_F6, Qt::ShiftModifier);
    const auto onButton = [&](const QString& name) {
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QAccessibleInterface* node = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
        return node && bar->isAncestorOf(button) && node->text(QAccessible::Name) == name && node->state().focused;
    };
    ASSERT_TRUE(onButton(QStringLiteral("Accueil"))) << "Shift+F6 from the first pane: the bar, on its first button";
    EXPECT_TRUE(top->testAttribute(Qt::WA_KeyboardFocusChange)) << "its focus is drawn";
    Press(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(onButton(QStringLiteral("Volet latéral 1")));
    Press(QApplication::focusWidget(), Qt::Key_Right);
    Press(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_TRUE(onButton(QStringLiteral("Calculette"))) << "past the disabled \"Couper\"";
    EXPECT_TRUE(owner.commands.ran.empty()) << "the arrows press nothing";
    Press(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(300);
    EXPECT_EQ(owner.commands.ran, std::vector<CPCommandID>{9800});
    Press(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_TRUE(onButton(QStringLiteral("Accueil")));
    Press(QApplication::focusWidget(), Qt::Key_End);
    auto* search = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(search, nullptr) << "End: the search field";
    QStringList buttons;
    search->setText(QStringLiteral("loyer"));
    for (QAbstractButton* button : search->findChildren<QAbstractButton*>())
        buttons << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Effacer"), QStringLiteral("Recherche")}));
    QTimer::singleShot(200, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QMenu* menu = search->findChild<QMenu*>();
    bool opened = false;
    if (menu)
        QObject::connect(menu, &QMenu::aboutToShow, [&opened] { opened = true; });
    Press(search, Qt::Key_Down, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(opened) << "Alt+Down opens the search menu";
    Press(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), side) << "F6 from the bar: the first pane";
    rows.RemoveFromContainer();
    right.RemoveFromContainer();
    tree.RemoveFromContainer();
    split.RemoveFromContainer();
    window->SetOwner(nullptr);
    owner.SetWindow(nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A bar of segments is one stop of Tab, on its chosen segment; the arrows choose the segment beside it, each
// chosen once as a move of the keys, and keep the keys on the bar; Return and Space press the segment focused.
TEST_F(Keyboard, ABarOfSegmentsIsOneStopOfTabAndItsArrowsChooseTheNextSegment)
{
    class Segments : public CPSegmentedControl {
    public:
        Segments(CPWindow* window, CPPaneContainer* parent)
            : CPSegmentedControl(nullptr, nullptr, window, parent, 2, 10, 40, 300, 25, 0, kCPSegmentsSelectOne,
                                 kCPTopOfViewSegments)
        {
        }
        ~Segments() override { RemoveFromContainer(); }
        void HandleAction(int16_t segment) override
        {
            chosen.push_back(segment);
            moved.push_back(ChosenByMove());
        }
        std::vector<int16_t> chosen;
        std::vector<bool> moved;
    };
    CPContainerView area(window.get(), nullptr, 1, 0, 0, 600, 300, 0);
    CPTextField before(&supervisor, nullptr, 600, window.get(), &area, 1, 10, 10, 200, 24, 0, nullptr, false, -1);
    Segments bar(window.get(), &area);
    Str255 text;
    for (const char* title : {"Clients", "Suivi par mois", "Encours", "Extrait de compte"})
        bar.AppendSegment(P(title, text), 0, true);
    bar.SelectSegment(2);
    CPTextField after(&supervisor, nullptr, 600, window.get(), &area, 3, 10, 80, 200, 24, 0, nullptr, false, -1);
    Activate(area);
    const auto focused = [] {
        auto* segment = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        return segment ? segment->text().trimmed().toStdString() : std::string();
    };
    WidgetOf(before)->setFocus(Qt::TabFocusReason);
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "Suivi par mois") << "Tab comes on the chosen segment";
    Press(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(focused(), "Encours");
    Press(QApplication::focusWidget(), Qt::Key_Left);
    Press(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(focused(), "Clients");
    EXPECT_EQ(bar.chosen, (std::vector<int16_t>{3, 2, 1}));
    EXPECT_EQ(bar.GetSelectedSegment(), 1);
    Press(QApplication::focusWidget(), Qt::Key_Return);
    Press(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(bar.chosen, (std::vector<int16_t>{3, 2, 1, 1, 1}));
    EXPECT_EQ(bar.moved, (std::vector<bool>{true, true, true, false, false})) << "pressed, not moved onto";
    EXPECT_EQ(focused(), "Clients");
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(after)) << "Tab leaves the bar";
    // The segments of a display's strip (a period's lengths): the arrows move the choice too, told as a move.
    class Lengths : public CPSegmentedControl {
    public:
        Lengths(CPWindow* window, CPPaneContainer* parent)
            : CPSegmentedControl(nullptr, nullptr, window, parent, 4, 10, 120, 300, 25, 0, kCPSegmentsSelectOne, 0)
        {
        }
        ~Lengths() override { RemoveFromContainer(); }
        void HandleAction(int16_t segment) override { moved.push_back(segment * (ChosenByMove() ? -1 : 1)); }
        std::vector<int16_t> moved;
    } lengths(window.get(), &area);
    for (const char* title : {"3", "6", "..."})
        lengths.AppendSegment(P(title, text), 0, true);
    lengths.SelectSegment(2);
    auto* six = qobject_cast<QAbstractButton*>(WidgetOf(lengths)->findChildren<QAbstractButton*>().value(1));
    ASSERT_NE(six, nullptr);
    six->show();
    six->setFocus(Qt::TabFocusReason);
    Press(QApplication::focusWidget(), Qt::Key_Right);
    Press(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(lengths.moved, (std::vector<int16_t>{-3, 3})) << "moved onto \"...\", then pressed";
    after.RemoveFromContainer();
    before.RemoveFromContainer();
    area.RemoveFromContainer();
}

// A view shown gives the keys to its first list, on the list's first selected row, drawn framed; readers
// name the list after the view, and its titles not.
TEST_F(Keyboard, AViewShownGivesTheKeysToItsListOnItsSelectedRowDrawnFramed)
{
    CPContainerView area(window.get(), nullptr, 1, 0, 0, 600, 300, 0);
    CPTextField field(&supervisor, nullptr, 600, window.get(), &area, 1, 10, 10, 200, 24, 0, nullptr, false, -1);
    Rows rows(window.get(), &area, 2, 40, 4);
    rows.GetListPeer()->SelectOneLine(2, true);
    Activate(area);
    auto* list = qobject_cast<QAbstractItemView*>(WidgetOf(rows));
    ASSERT_NE(list, nullptr);
    const QRect row = list->visualRect(list->model()->index(2, 0));
    const QImage unfocused = list->viewport()->grab().toImage();
    area.SetReaderTitle("Clients");
    area.FocusFirstControl();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), QStringLiteral("Clients"));
    EXPECT_FALSE(list->findChildren<QHeaderView*>().isEmpty());
    for (QHeaderView* header : list->findChildren<QHeaderView*>())
        EXPECT_TRUE(header->accessibleName().isEmpty()) << "a list's titles are part of it, not a second list";
    const QImage focused = list->viewport()->grab().toImage();
    EXPECT_NE(focused.pixel(row.left() + 1, row.top() + 1), unfocused.pixel(row.left() + 1, row.top() + 1))
        << "the row's frame is drawn";
    EXPECT_EQ(focused.pixel(row.left() + 5, row.top() - 5), unfocused.pixel(row.left() + 5, row.top() - 5))
        << "the row above is not";
    rows.RemoveFromContainer();
    field.RemoveFromContainer();
    area.RemoveFromContainer();
}

// The keys come back to a list as they left it: a row made current while the window waited to be active stays,
// and coming back to the window scrolls the list nowhere.
TEST_F(Keyboard, ComingBackToAListMovesNeitherItsRowNorItsScroll)
{
    Rows rows(window.get(), nullptr, 1, 0, 200);
    rows.GetListPeer()->SelectOneLine(0, true);
    Activate(rows);
    auto* list = qobject_cast<QAbstractItemView*>(WidgetOf(rows));
    ASSERT_NE(list, nullptr);
    QScrollBar* down = list->verticalScrollBar();
    const auto focusIn = [list](Qt::FocusReason reason) {
        QFocusEvent event(QEvent::FocusIn, reason);
        QApplication::sendEvent(list, &event);
    };
    // As End does in a list whose lines the program selects: the row current, the selection kept.
    list->selectionModel()->setCurrentIndex(list->model()->index(150, 0), QItemSelectionModel::NoUpdate);
    const int scrolled = down->value();
    ASSERT_GT(scrolled, 0);
    focusIn(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 150) << "the row made current stays";
    EXPECT_EQ(down->value(), scrolled);

    list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    focusIn(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(list->currentIndex().row(), 0) << "with none, the selected row";
    EXPECT_EQ(down->value(), scrolled) << "the window come back to, the list scrolls nowhere";
}

// Return that opened an edit dialog from a list was answered by it: the window does not open it again.
TEST_F(Keyboard, AKeyThatOpenedAModalWindowGoesNoFurther)
{
    Rows rows(window.get(), nullptr, 1, 0, 3);
    Activate(rows);
    QWidget* list = WidgetOf(rows);
    list->setFocus(Qt::TabFocusReason);
    Press(list, Qt::Key_Return);
    EXPECT_EQ(rows.keys, (std::vector<int16_t>{13}));
    rows.keys.clear();
    EXPECT_TRUE(owner.keys.empty()) << "the owner would open the dialog a second time";
    Press(list, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(rows.keys, (std::vector<int16_t>{'j'}));
    EXPECT_EQ(owner.keys, (std::vector<int16_t>{'j'})) << "a key the list lets through still reaches the owner";
}

// After Alt the menu title the keyboard is on is drawn highlighted, as the one whose menu is open.
TEST_F(Keyboard, TheMenuTitleTheKeyboardIsOnIsDrawnHighlighted)
{
    CPView filler(window.get(), nullptr, 1, 0, 0, 100, 100, 0);
    Activate(filler);
    auto* main = qobject_cast<QMainWindow*>(top);
    ASSERT_NE(main, nullptr);
    QMenuBar* bar = main->menuBar();
    bar->setFocus(Qt::ShortcutFocusReason);
    QStyleOptionMenuItem title;
    title.initFrom(bar);
    title.state |= QStyle::State_Selected | QStyle::State_Enabled;
    title.menuItemType = QStyleOptionMenuItem::Normal;
    title.text = QStringLiteral("Fichier");
    title.rect = QRect(0, 0, 80, 24);
    QImage drawn(80, 24, QImage::Format_ARGB32);
    drawn.fill(title.palette.color(QPalette::Window));
    {
        QPainter painter(&drawn);
        bar->style()->drawControl(QStyle::CE_MenuBarItem, &title, &painter, bar);
    }
    const QColor highlight = title.palette.color(QPalette::Highlight);
    int lit = 0;
    for (int x = 0; x < drawn.width(); ++x)
        lit += QColor(drawn.pixel(x, 12)) == highlight;
    EXPECT_GT(lit, 20);
    filler.RemoveFromContainer();
}

// The shown tab reads as focused only while its bar has the focus; the tab view never reads so.
TEST(KeyboardTabs, TheShownTabReadsAsFocusedOnlyWithItsBar)
{
    QWidget page;
    auto* tabs = new QTabWidget(&page);
    tabs->addTab(new QWidget, QStringLiteral("Client"));
    tabs->addTab(new QWidget, QStringLiteral("Opération && Règlement"));
    auto* field = new QLineEdit(&page);
    field->move(0, 200);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QTabBar* bar = tabs->tabBar();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("Opération & Règlement"));
    field->setFocus();
    EXPECT_FALSE(list->child(0)->state().focused) << "the shown tab, the field focused";
    EXPECT_TRUE(list->child(0)->state().selected);
    bar->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(list->child(0)->state().focused);
    EXPECT_FALSE(list->child(1)->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(tabs)->state().focused) << "the tab view gives its bar the keys";
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs->currentIndex(), 1);
}

// ---- Dialogs

namespace {

// The titles a grid draws under the fields of its line, at their middles.
class Titles : public CPDialogCustomItem {
public:
    using CPDialogCustomItem::CPDialogCustomItem;
    void Draw(CPGraphicEnv& env, const Rect&) override
    {
        Rect box{};
        GetLocalRect(box);
        Str255 text;
        env.DrawStringCentered(box.left, int16_t(box.left + 100), int16_t(box.bottom - 4), P("Quantité", text));
        env.DrawStringCentered(int16_t(box.left + 100), int16_t(box.left + 200), int16_t(box.bottom - 4), P("Prix", text));
    }
};

struct KeyboardDialogs : ::testing::Test {
    CPTestDialogDefinitions definitions;
    KeyboardDialogs()
    {
        // 970: labels on the left of two fields, one above a third, one with "&" beside a pop-up; a field
        // without a label; two fields over a grid's titles; a list; a list under its label, one without.
        definitions.Add(970, "Clavier", 0, 0, 540, 330, 19,
                        {{1, 1, 400, 260, 80, 20, "OK"},
                         {2, 2, 300, 260, 80, 20, "Annuler"},
                         {3, 6, 10, 10, 60, 16, "Libellé"},
                         {4, 7, 75, 10, 120, 16},
                         {5, 6, 10, 40, 60, 16, "Montant"},
                         {6, 7, 75, 40, 80, 16},
                         {7, 6, 10, 70, 120, 16, "Dépôts & retraits"},
                         {8, 10, 135, 70, 100, 16},
                         {9, 6, 250, 10, 100, 16, "Notes"},
                         {10, 7, 250, 30, 120, 16},
                         {11, 7, 400, 40, 80, 16},
                         {12, 7, 10, 110, 90, 16},
                         {13, 7, 110, 110, 90, 16},
                         {14, 20, 0, 130, 200, 20},
                         {15, 13, 10, 160, 200, 80},
                         {16, 7, 250, 160, 80, 16},
                         {17, 6, 350, 180, 120, 16, "Rubriques :"},
                         {18, 13, 350, 198, 120, 50},
                         {19, 13, 480, 198, 40, 50}});
        // 972: a field and the pop-up right against it, and a pop-up, over a grid's titles (a sales line's
        // designation with its article's pop-up, and its rate).
        definitions.Add(972, "Ligne", 0, 0, 300, 120, 6,
                        {{1, 1, 200, 90, 80, 20, "OK"},
                         {2, 2, 110, 90, 80, 20, "Annuler"},
                         {3, 7, 10, 10, 70, 16},
                         {4, 10, 82, 8, 18, 20, "", 100},
                         {5, 10, 110, 8, 80, 20, "", 100},
                         {6, 20, 0, 32, 200, 20}});
        // 971: two tabs, the first with a pop-up, a field, a check box, a radio button, a button and a list, the
        // second with a field.
        definitions.Add(971, "Onglets", 0, 0, 420, 260, 12,
                        {{1, 1, 320, 220, 80, 20, "OK"},
                         {2, 2, 220, 220, 80, 20, "Annuler"},
                         {3, 14, 10, 10, 400, 190},
                         {0, 15, 0, 0, 0, 0, "Un", 0, 0, 10, 30},
                         {4, 10, 10, 10, 120, 20, "Mois", 100},
                         {5, 7, 150, 10, 80, 16},
                         {6, 4, 10, 50, 120, 16, "Case"},
                         {7, 5, 150, 50, 80, 16, "Choix"},
                         {8, 3, 250, 50, 80, 20, "Bouton"},
                         {9, 13, 10, 80, 200, 60},
                         {10, 16, 0, 0, 0, 0, "", 0, 3},
                         {0, 15, 0, 0, 0, 0, "Deux", 0, 0, 10, 30},
                         {11, 7, 10, 10, 80, 16},
                         {12, 16, 0, 0, 0, 0, "", 0, 3}});
    }
};

QWidget* WidgetAt(CPDialog& dialog, int16_t index)
{
    auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
    return item ? item->view() : nullptr;
}

QString NameOf(QWidget* widget)
{
    QAccessibleInterface* node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return node ? node->text(QAccessible::Name) : QStringLiteral("?");
}

// The label a reader is told names the widget, empty for none.
QString LabelledBy(QWidget* widget)
{
    QAccessibleInterface* node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    const auto labels = node ? node->relations(QAccessible::Label) : decltype(node->relations())();
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

} // namespace

// Each field reads as the label on its left, else just above it; a pop-up is labelled by its label; a
// field without one stays unnamed; the fields of a line read the grid's titles under them; a label keeps
// its "&" and names its field anew when it changes.
TEST_F(KeyboardDialogs, EachFieldReadsAsTheLabelBesideIt)
{
    CPDialog dialog(970, 0, nullptr, 1, 2);
    Titles titles(dialog, 14);
    dialog.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(NameOf(WidgetAt(dialog, 4)), QStringLiteral("Libellé"));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 6)), QStringLiteral("Montant"));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 10)), QStringLiteral("Notes")) << "the label just above";
    EXPECT_EQ(NameOf(WidgetAt(dialog, 11)), QString()) << "no label beside it";
    EXPECT_EQ(LabelledBy(WidgetAt(dialog, 8)), QStringLiteral("Dépôts & retraits"));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 12)), QStringLiteral("Quantité"));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 13)), QStringLiteral("Prix"));
    EXPECT_EQ(dialog.GetPlatformItem(7)->GetText(), "Dépôts & retraits");
    EXPECT_EQ(NameOf(WidgetAt(dialog, 7)), QStringLiteral("Dépôts & retraits")) << "the label reads its \"&\"";
    Str255 text;
    dialog.SetStaticText(3, P("Désignation", text));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 4)), QStringLiteral("Désignation"));
}

// A pop-up without a label reads as the grid's title under it, and one right against a field reads as that
// field: not as the entry it shows, nor as the next title.
TEST_F(KeyboardDialogs, APopUpOverAGridsTitlesReadsItsTitle)
{
    CPDialog dialog(972, 0, nullptr, 1, 2);
    Titles titles(dialog, 6);
    dialog.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(NameOf(WidgetAt(dialog, 3)), QStringLiteral("Quantité"));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 4)), QStringLiteral("Quantité")) << "the field's own pop-up";
    EXPECT_EQ(NameOf(WidgetAt(dialog, 5)), QStringLiteral("Prix"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(WidgetAt(dialog, 5));
    EXPECT_EQ(box->text(QAccessible::Value), qobject_cast<QComboBox*>(WidgetAt(dialog, 5))->currentText());
}

// A list reads as the label over it, anew when the label changes (a list reads no label told to name
// it, as a field does); a list without one reads the title its dialog gives it.
TEST_F(KeyboardDialogs, AListReadsAsItsLabelOrItsTitle)
{
    CPDialog dialog(970, 0, nullptr, 1, 2);
    dialog.Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(NameOf(WidgetAt(dialog, 18)), QStringLiteral("Rubriques :"));
    Str255 text;
    dialog.SetStaticText(17, P("Champs :", text));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 18)), QStringLiteral("Champs :"));
    EXPECT_EQ(NameOf(WidgetAt(dialog, 19)), QString());
    dialog.GetPlatformItem(19)->SetTitle("Colonnes importées");
    EXPECT_EQ(NameOf(WidgetAt(dialog, 19)), QStringLiteral("Colonnes importées"));
}

// A dialog that gives no field the focus opens on its first field, not on a button.
TEST_F(KeyboardDialogs, ADialogOpensOnItsFirstField)
{
    CPDialog dialog(970, 0, nullptr, 1, 2);
    dialog.Show();
    QWidget* panel = WidgetAt(dialog, 4)->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_EQ(QApplication::focusWidget(), WidgetAt(dialog, 4));
}

// Ctrl+Tab and Ctrl+Shift+Tab change the tab from every control of a page, a pop-up's as a field's.
TEST_F(KeyboardDialogs, CtrlTabChangesTheTabFromEveryControlOfAPage)
{
    CPDialog dialog(971, 0, nullptr, 1, 2);
    dialog.Show();
    QWidget* field = WidgetAt(dialog, 5);
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    QTabWidget* tabs = field->window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (const int16_t index : {int16_t(4), int16_t(5), int16_t(6), int16_t(7), int16_t(8), int16_t(9)}) {
        SCOPED_TRACE(index);
        tabs->setCurrentIndex(0);
        QCoreApplication::processEvents();
        QWidget* control = WidgetAt(dialog, index);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        Press(control, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), 1);
        QCoreApplication::processEvents();
        if (QWidget* focus = QApplication::focusWidget())
            Press(focus, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(tabs->currentIndex(), 0);
    }
}

// The rows a user comes to with the keys are the dialog's answer as a click would be, but a field whose text
// the dialog then selects leaves the keys in the list; after a click on the list the field takes them.
TEST_F(KeyboardDialogs, AListWalkedWithTheKeysKeepsThem)
{
    CPDialog dialog(970, 0, nullptr, 1, 2);
    CPDialogTextListItem list(dialog, 15);
    CPDialogTextItem entry(dialog, 16, reinterpret_cast<ConstStringPtr>("\x00"), false, false, 20);
    Str255 text;
    for (const char* row : {"Clavier", "Souris", "Écran"})
        list.AddTextRow(P(row, text), false);
    dialog.Show();
    auto* view = qobject_cast<QAbstractItemView*>(WidgetAt(dialog, 15));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    list.SelectOnlyRow(0);
    view->setFocus(Qt::TabFocusReason);
    QTimer::singleShot(0, view, [view] { QTest::keyClick(view, Qt::Key_Down); });
    int16_t hits = 0;
    for (int wait = 0; wait < 3 && hits != 15; ++wait)
        hits = dialog.WaitForAction();
    EXPECT_EQ(hits, 15) << "the row chosen with Down is an answer of the list";
    int16_t row = -1;
    EXPECT_TRUE(list.GetFirstSelectedRow(row) && row == 1);
    entry.SelectText();
    EXPECT_EQ(QApplication::focusWidget(), view) << "the keys stay in the list";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(2, 0)).center());
    entry.SelectText();
    EXPECT_EQ(QApplication::focusWidget(), WidgetAt(dialog, 16)) << "after a click the field takes them";
}

// Return and Space press the button that has the focus: "Annuler" focused answers the cancel item, not the dialog's
// default; from a field Return still answers the default.
TEST_F(KeyboardDialogs, ReturnAndSpacePressTheFocusedButton)
{
    CPDialog dialog(970, 0, nullptr, 1, 2);
    dialog.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetAt(dialog, 4)->window()));
    struct Case {
        int16_t focused;
        Qt::Key key;
        int16_t answered;
    } cases[] = {{2, Qt::Key_Return, 2}, {2, Qt::Key_Enter, 2}, {2, Qt::Key_Space, 2}, {1, Qt::Key_Space, 1},
                 {4, Qt::Key_Return, 1}};
    for (const Case& c : cases) {
        QWidget* focused = WidgetAt(dialog, c.focused);
        focused->setFocus(Qt::TabFocusReason);
        QTimer::singleShot(0, focused, [focused, c] { Press(focused, c.key); });
        int16_t hit = 0;
        for (int wait = 0; wait < 3 && hit == 0; ++wait)
            hit = dialog.WaitForAction();
        EXPECT_EQ(hit, c.answered) << "item " << c.focused << ", key " << c.key;
    }
}

// ---- Assistants

namespace {

// A name typed under its label, then a choice without a text field, a pop-up and a list after it.
class StepsAssistant : public CPAssistantForm {
public:
    StepsAssistant() : CPAssistantForm(nullptr, reinterpret_cast<ConstStringPtr>("\x07" "Comptes")) {}
    CPAssistantFormPanel* CreatePage(int16_t page) override
    {
        Str255 text;
        auto* panel = new CPAssistantFormPanel(this, 20);
        if (page == 1) {
            // The field under its label and right of it, as the new account's page sets them.
            new CPAssistantFormStaticText(panel, 8, 20, 120, 10, 15, 17, P("Nom du compte :", text));
            name = new CPAssistantFormEditText(panel, 14, 10, 200, 16, 6, 22, P("Compte chèque", text), true);
        } else {
            name = nullptr;
            choice = new CPAssistantFormRadioBtn(panel, 8, 20, 200, 10, 15, 20, P("Compte chèque", text), 1, 1);
            new CPAssistantFormRadioBtn(panel, 8, 20, 200, 10, 5, 20, P("Carte bancaire", text), 1, 0);
            new CPAssistantFormPopUp(panel, 8, 40, 200, 10, 5, 24);
            list = new CPAssistantFormList(panel, 8, 40, 200, 10, 5, 80, P("Devises", text));
        }
        return panel;
    }
    bool GetNextPage(int16_t& page) override { return Step(page, 1, 2); }
    bool GetPreviousPage(int16_t& page) override { return Step(page, 2, 1); }
    static bool Step(int16_t& page, int16_t from, int16_t to)
    {
        if (page != from)
            return false;
        page = to;
        return true;
    }
    CPAssistantFormEditText* name = nullptr;
    CPAssistantFormRadioBtn* choice = nullptr;
    CPAssistantFormList* list = nullptr;
};

} // namespace

// Each step of an assistant gives the keys to its first field as it shows, a text field named by its label
// with its text selected, and without one to its first control; the picture beside the steps is no stop of
// Tab; a list without a label reads as its column's title. A name typed replaces the one offered.
TEST(KeyboardAssistants, EachStepGivesTheKeysToItsFirstFieldNamedByItsLabel)
{
    auto* assistant = new StepsAssistant;
    assistant->Open(false);
    QWidget* field = WidgetOf(*assistant->name);
    ASSERT_TRUE(QTest::qWaitForWindowActive(field->window()));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(NameOf(field), QStringLiteral("Nom du compte :"));
    // The buttons as drawn, "Quitter" left of "Suite" ("Retour" disabled on the first step).
    QCoreApplication::processEvents();
    Press(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*assistant->GetQuitButton()));
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*assistant->GetNextButton()));
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Banque Test"));
    Str255 typed;
    EXPECT_EQ(CPPStringToUTF8String(assistant->name->GetText(typed, 255)), "Banque Test");
    // Tab goes round the step's controls, never through the picture.
    for (int stop = 0; stop < 4; ++stop) {
        Press(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(focus) || focus == field)
            << "stop " << stop << ": " << (focus ? focus->metaObject()->className() : "none");
    }
    for (int stop = 0; stop < 4 && QApplication::focusWidget() != field && QApplication::focusWidget(); ++stop)
        Press(QApplication::focusWidget(), Qt::Key_Tab);
    Press(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(assistant->GetCurrentPageNumber(), 2);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*assistant->choice))
        << "a step without a text field, on its first choice";
    EXPECT_EQ(NameOf(WidgetOf(*assistant->list)), QStringLiteral("Devises")) << "a list reads as its column's title";
    QTest::mouseClick(WidgetOf(*assistant->GetBackButton()), Qt::LeftButton);
    ASSERT_EQ(assistant->GetCurrentPageNumber(), 1);
    EXPECT_EQ(QApplication::focusWidget(), WidgetOf(*assistant->name)) << "the step shown again";
    assistant->Finish(false);
}

// Return and Space press the navigation button that has the focus: "Retour" goes back where "Suite" is the default;
// on the last step, "Fin" disabled, "Quitter" ends the assistant.
TEST(KeyboardAssistants, ReturnAndSpacePressTheFocusedButton)
{
    struct Ending : StepsAssistant {
        explicit Ending(int& ended) : fEnded(ended) {}
        void Finish(bool ok) override
        {
            fEnded = ok ? 1 : 2;
            StepsAssistant::Finish(ok);
        }
        int& fEnded;
    };
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        int ended = 0;
        auto* assistant = new Ending(ended);
        assistant->Open(false);
        ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(*assistant->name)->window()));
        Press(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(assistant->GetCurrentPageNumber(), 2) << "Return in a field answers \"Suite\"";
        QWidget* back = WidgetOf(*assistant->GetBackButton());
        back->setFocus(Qt::TabFocusReason);
        Press(back, key);
        ASSERT_EQ(assistant->GetCurrentPageNumber(), 1) << "the focused \"Retour\", key " << key;
        Press(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(assistant->GetCurrentPageNumber(), 2);
        ASSERT_FALSE(assistant->GetNextButton()->IsEnabled()) << "the last step's \"Fin\"";
        QWidget* quit = WidgetOf(*assistant->GetQuitButton());
        quit->setFocus(Qt::TabFocusReason);
        Press(quit, key);
        EXPECT_EQ(ended, 2) << "the focused \"Quitter\" ends it, key " << key;
        if (!ended)
            assistant->Finish(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace file_cp_qt_keyboard_test
