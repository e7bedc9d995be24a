/*
 * Puts views and controls into a shown document window, drives them with simulated mouse and key
 * events, and reads the outcome from the Qt widgets behind them, the recording helpers or Qt's
 * accessibility objects. WidgetOf is the way from a pane to its widget. Panes are locals placed in
 * the fixture's window, so they leave their containers before TearDown deletes it. Work that
 * blocks or starts later is watched by timers set beforehand, which run in the event loop it
 * opens. The last two tests need no window.
 */
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/smoke/QLMDrawnTexts.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPButton.h"
#include "ui/CPPlatformValues.h"
#include "ui/CPScrollerView.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPSplitView.h"
#include "ui/CPTextField.h"
#include "ui/platform/CPQtEvents.h"
#include "ui/platform/CocoaControlController.h"
#include "ui/platform/CocoaSplitViewController.h"
#include "ui/platform/CocoaViewController.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

// GLib names a member after Qt's keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#include <gtest/gtest.h>

#include <map>

namespace file_cp_qt_peers_test {

namespace {

// The cast is to a reference, so a pane whose peer is no CocoaViewController throws std::bad_cast
// instead of giving a null widget.
QWidget* WidgetOf(CPPane& pane) { return dynamic_cast<CocoaViewController&>(*pane.GetNSView()).view(); }

// Records what the platform hands over.
class ProbeView : public CPView {
public:
    using CPView::CPView;
    // Takes the view out while the window is still there, since the views are locals and go before
    // TearDown. Some tests have already called this themselves, so it also runs on a view without
    // a container.
    ~ProbeView() override { RemoveFromContainer(); }
    void Draw(CPGraphicEnv&, const Rect& area) override { drawn.push_back(area); }
    bool Click(CPGraphicEnv&, Point where, int16_t button, int16_t count, uint16_t modifiers) override
    {
        // Recorded before the throw, so a click that fails still counts.
        clicks.push_back({where, button, count, modifiers});
        // The message is a Pascal string: the length byte 0x0f is 15, the characters of "Fichier
        // absent.". It stands in a literal of its own because the F that follows would otherwise
        // be read as part of the hex number.
        if (throwOnClick)
            throw CPException(-43, reinterpret_cast<ConstStringPtr>("\x0f" "Fichier absent."));
        return true;
    }
    bool HandleKey(const CPKeyEvent& event) override
    {
        keys.push_back(event);
        return consumeKeys;
    }
    struct Press {
        Point where;
        int16_t button, count;
        uint16_t modifiers;
    };
    std::vector<Rect> drawn;
    std::vector<Press> clicks;
    std::vector<CPKeyEvent> keys;
    // Set to false, HandleKey still records the key but declines it, and it travels on to the
    // window's owner.
    bool consumeKeys = true;
    bool throwOnClick = false;
};

// A shown document window, closed and deleted at the end of each test.
struct QtPeers : ::testing::Test {
    CPKeyRecordingOwner owner;
    std::unique_ptr<CPWindow> window;
    void SetUp() override
    {
        // The last two numbers are width 500 and height 400; a Rect written in braces lists top,
        // left, bottom, right instead.
        Rect frame = CPMakeRect(40, 60, 500, 400);
        window = std::make_unique<CPWindow>(&owner, kCPDocumentWindow, nullptr, 14, &frame);
        owner.SetWindow(window.get());
        window->Show();
    }
    void TearDown() override
    {
        // Window and owner point at each other, so both links are cut before the window goes.
        // Widgets left to deleteLater need an event loop to go, and none turns between tests, so
        // the posted deletions are run here and do not carry over into the next test.
        window->SetOwner(nullptr);
        owner.SetWindow(nullptr);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(QtPeers, AViewDrawsItsWholeRectangle)
{
    ProbeView view(window.get(), nullptr, 1, 10, 10, 300, 200, 0);
    QWidget* widget = WidgetOf(view);
    // A corner of 20 by 20 is asked for, yet Draw must be handed the view's full 300 by 200.
    widget->grab(QRect(0, 0, 20, 20));
    ASSERT_FALSE(view.drawn.empty());
    EXPECT_EQ(view.drawn.back(), (Rect{0, 0, 200, 300}));
}

TEST_F(QtPeers, ClicksCarryButtonCountAndModifiers)
{
    ProbeView view(window.get(), nullptr, 1, 0, 0, 300, 200, 0);
    QWidget* widget = WidgetOf(view);
    // Qt gives x before y, Point holds the vertical first: QPoint(30, 40) arrives as {40, 30}.
    // Ctrl stands for the command key.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 40));
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    // A simulated double click may leave more than one record, so the total is a lower bound and
    // the later clicks are found from the end.
    ASSERT_GE(view.clicks.size(), 3u);
    EXPECT_EQ(view.clicks[0].where, (Point{40, 30}));
    EXPECT_EQ(view.clicks[0].button, 1);
    EXPECT_EQ(view.clicks[0].modifiers, kCPCommandKey);
    EXPECT_EQ(view.clicks[view.clicks.size() - 2].count, 2);
    EXPECT_EQ(view.clicks.back().button, 2);
    EXPECT_EQ(view.clicks.back().where, (Point{6, 5}));
}

TEST_F(QtPeers, AClickThatThrowsIsReportedOnTheNextPass)
{
    CPRecordingPresenter presenter;
    ProbeView view(window.get(), nullptr, 1, 0, 0, 300, 200, 0);
    view.throwOnClick = true;
    // Qt does not support an exception leaving an event handler, so the error has to be caught and
    // kept. It is not shown inside the click but when the event loop next runs, and the view must
    // go on taking clicks afterwards.
    QTest::mouseClick(WidgetOf(view), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_TRUE(presenter.shown.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"Erreur : -43, Fichier absent."}));
    view.throwOnClick = false;
    QTest::mouseClick(WidgetOf(view), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(view.clicks.size(), 2u);
}

TEST_F(QtPeers, KeysReachTheViewThenTheOwner)
{
    ProbeView view(window.get(), nullptr, 1, 0, 0, 300, 200, 0);
    QWidget* widget = WidgetOf(view);
    QTest::keyClick(widget, Qt::Key_PageDown);
    // The event carries no key code, just its text, so the character has to come from there: é
    // becomes 0x8E, its Mac Roman code.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
    QApplication::sendEvent(widget, &accented);
    QTest::keyClick(widget, Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_EQ(view.keys.size(), 3u);
    EXPECT_EQ(view.keys[0].charCode, 12);
    EXPECT_EQ(view.keys[1].charCode, 0x8E);
    EXPECT_EQ(view.keys[2].modifiers, 0x0A00);
    // A key the view lets through goes up to the window's owner.
    view.consumeKeys = false;
    QTest::keyClick(widget, Qt::Key_Backspace);
    QTest::keyClick(widget, Qt::Key_Delete);
    // Backspace and forward Delete are handed over as the same character, 8.
    EXPECT_EQ(owner.keys, (std::vector<int16_t>{8, 8}));
}

TEST_F(QtPeers, PanesFollowTheirWindowAndSplitViewsLayOut)
{
    // Sizes of -1 with both follow flags make the view fill the window and grow with it: 500 wide
    // at first, 600 after the new frame.
    ProbeView filler(window.get(), nullptr, 1, 0, 0, -1, -1, kCPWidthFollows | kCPHeightFollows);
    EXPECT_EQ(filler.GetWidth(), 500);
    Rect frame = CPMakeRect(40, 60, 600, 450);
    window->SetGlobalFrame(frame);
    QCoreApplication::processEvents();
    EXPECT_EQ(filler.GetWidth(), 600);
    // The content is the window less the menu bar every main window shows.
    auto* main = qobject_cast<QMainWindow*>(WidgetOf(filler)->window());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->menuWidget(), nullptr);
    EXPECT_EQ(filler.GetHeight(), 450 - main->menuWidget()->height());

    CPSplitView split(nullptr, &filler, 2, 0, 0, 150, 100, 0, 0);
    ProbeView left(nullptr, &split, 1, 0, 0, 100, 100, 0);
    ProbeView right(nullptr, &split, 2, 101, 0, 49, 100, 0);
    split.RepositionSubViews();
    EXPECT_EQ(left.GetWidth(), 75);
    split.SetSize(600, 100, false);
    // The divider is asked for at 550 but held at 500, so the right pane starts at 501, after a
    // divider 1 wide, and keeps 99 of the 600.
    split.SetDividerPosition(1, 550);
    EXPECT_EQ(left.GetWidth(), 500);
    EXPECT_EQ(WidgetOf(right)->geometry().x(), 501);
    left.RemoveFromContainer();
    right.RemoveFromContainer();
    split.RemoveFromContainer();
}

// The lower pane slides out over two seconds, the panes drawn meanwhile and the call back
// once it is in place (stopped here, a moment in); where the desktop asks for reduced motion
// it comes back at once.
TEST_F(QtPeers, ACollapsedPaneSlidesOutOverTwoSecondsOrAtOnceWithReducedMotion)
{
    // The desktop's settings of this process alone, read before anything else reads them.
    qputenv("GSETTINGS_BACKEND", "memory");
    ProbeView filler(window.get(), nullptr, 1, 0, 0, -1, -1, kCPWidthFollows | kCPHeightFollows);
    // Upper pane 200, divider 1 and lower pane 199 make up the 400.
    CPSplitView split(nullptr, &filler, 2, 0, 0, 300, 400, 0, 1);
    ProbeView upper(nullptr, &split, 1, 0, 0, 300, 200, 0);
    ProbeView lower(nullptr, &split, 2, 0, 201, 300, 199, 0);
    split.SetDividerPosition(1, 200);
    auto* peer = dynamic_cast<CocoaSplitViewController*>(split.GetNSView());
    ASSERT_NE(peer, nullptr);
    int duration = 0, midTop = 0;
    bool collapsedMeanwhile = false;
    // Set before CollapsePane because that call stays in an event loop until the slide ends or is
    // stopped, and this timer fires within it. At 300 ms the pane already counts as collapsed
    // though it is still moving.
    QTimer::singleShot(300, [&] {
        if (QVariantAnimation* running = peer->animation())
            duration = running->duration();
        midTop = WidgetOf(lower)->geometry().y();
        collapsedMeanwhile = split.IsPaneCollapsed(2);
        split.StopCollapseAnimation();
    });
    QElapsedTimer clock;
    clock.start();
    split.CollapsePane(2, true);
    EXPECT_LT(clock.elapsed(), 1500) << "stopped a moment in";
    EXPECT_EQ(duration, 2000);
    EXPECT_TRUE(collapsedMeanwhile);
    EXPECT_GT(midTop, 201) << "on its way down";
    EXPECT_LT(midTop, 400);
    EXPECT_EQ(peer->animation(), nullptr);
    // Stopping jumps to the end state rather than freezing the slide: the upper pane has the whole
    // height, the divider's place included.
    EXPECT_EQ(upper.GetHeight(), 400);
    EXPECT_EQ(lower.GetHeight(), 0);

    GSettings* desktop = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_boolean(desktop, "enable-animations", FALSE);
    bool slid = false;
    // The timer can fire during the call just if the call runs an event loop, as a slide does;
    // without one slid stays false.
    QTimer::singleShot(0, [&] { slid = peer->animation() != nullptr; });
    clock.restart();
    split.UncollapsePane(2, true);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(slid);
    EXPECT_FALSE(split.IsPaneCollapsed(2));
    EXPECT_EQ(upper.GetHeight(), 200);
    EXPECT_EQ(WidgetOf(lower)->geometry().y(), 201);
    // Back to the default, so a later test in this process does not find the motion turned off.
    g_settings_reset(desktop, "enable-animations");
    g_object_unref(desktop);
    // The timer may still be waiting here. It runs now, while slid and peer, which its lambda
    // uses, are still alive.
    QCoreApplication::processEvents();
    upper.RemoveFromContainer();
    lower.RemoveFromContainer();
    split.RemoveFromContainer();
}

// Stands inside a scroller and answers it as its scroller view; the pointer is borrowed, the
// scroller being declared before its contents in the test.
class Content : public CPScrollingView {
public:
    Content(CPScrollerView* scroller, int16_t left, int16_t width)
        : CPScrollingView(nullptr, scroller, 1, left, 0, width, 300, 0), fScroller(scroller)
    {
    }
    ~Content() override { RemoveFromContainer(); }
    CPScrollerView* GetScrollerView() const override { return fScroller; }

private:
    CPScrollerView* fScroller;
};

TEST_F(QtPeers, TheScrollerKeepsTheMainViewOverTheVisibleArea)
{
    CPScrollerView scroller(window.get(), nullptr, 1, 0, 0, 400, 300, 0);
    Content main(&scroller, 50, 350);
    Content side(&scroller, 0, 50);
    main.SetContentSize(1000, 200, false);
    auto* area = static_cast<QScrollArea*>(WidgetOf(scroller));
    // The scrolled width is 1050: the side view's 50 and the main content's 1000.
    EXPECT_EQ(area->widget()->width(), 1050);
    scroller.ScrollBy(100, 0, false);
    // Both views move 100 to the right inside the scrolled widget, so they stay put in the visible
    // area: main at 150 less 100 is still at 50. What moves is main's content, through bounds that
    // now start at 100.
    EXPECT_EQ(area->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(WidgetOf(main)->geometry().x(), 150);
    EXPECT_EQ(dynamic_cast<CocoaViewController&>(*main.GetNSView()).GetBounds().left, 100);
    EXPECT_EQ(WidgetOf(side)->geometry().x(), 100);
    scroller.RemoveFromContainer();
}

TEST_F(QtPeers, AButtonClickReachesTheSupervisorAlsoAfterAThrow)
{
    CPRecordingSupervisor supervisor;
    const unsigned char title[] = "\x07Valider";
    CPButton button(&supervisor, nullptr, 501, window.get(), nullptr, 1, 10, 10, 100, 30, 0, false, title);
    auto* push = qobject_cast<QPushButton*>(WidgetOf(button));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->text(), QStringLiteral("Valider"));
    // The first click throws in the supervisor and the second must arrive all the same; two
    // entries in done show both did.
    supervisor.throwNext = true;
    QTest::mouseClick(push, Qt::LeftButton);
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{501, 501}));
    // Return presses the default button.
    button.SetDefault(true);
    // The key goes to the window, not to the button, so it is the default button's role that turns
    // it into a third command.
    QTest::keyClick(push->window(), Qt::Key_Return);
    EXPECT_EQ(supervisor.done.size(), 3u);
    button.RemoveFromContainer();
}

// The segments of a bar of which one is chosen read as radio buttons, the
// chosen one checked, a picture's by its help tag, as a picture of a bar pressed
// at once; those of a bar of independent switches as check boxes.
TEST_F(QtPeers, OneOfSeveralSegmentsReadAsRadioButtons)
{
    CPRecordingSupervisor supervisor;
    CPSegmentedControl one(&supervisor, nullptr, window.get(), nullptr, 9, 0, 0, 300, 24, 0, kCPSegmentsSelectOne, 0);
    CPSegmentedControl any(&supervisor, nullptr, window.get(), nullptr, 10, 0, 30, 300, 24, 0, kCPSegmentsSelectAny, 0);
    Str255 label;
    for (const char* title : {"Devis / BL / Factures", "Articles"}) {
        one.AppendSegment(CPUTF8StringToPString(title, label), 0, true);
        any.AppendSegment(CPUTF8StringToPString(title, label), 0, true);
    }
    // Segments count from 1, while the list of buttons below counts from 0, so segment 2 is
    // segments[1].
    one.SelectSegment(2);
    const QList<QToolButton*> segments = WidgetOf(one)->findChildren<QToolButton*>();
    ASSERT_EQ(segments.size(), 2);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(segments[0]);
    QAccessibleInterface* second = QAccessible::queryAccessibleInterface(segments[1]);
    EXPECT_EQ(first->role(), QAccessible::RadioButton);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Devis / BL / Factures"));
    EXPECT_FALSE(first->state().checked);
    EXPECT_TRUE(second->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(any)->findChildren<QToolButton*>()[0])->role(),
              QAccessible::CheckBox);
    // A segment that shows a picture reads as what it does, its help tag.
    one.AppendImageSegment(CPUTF8StringToPString("vtb_nav_next.png", label), 0, true);
    one.SetSegmentToolTip(3, CPUTF8StringToPString("Période suivante", label));
    // The buttons are looked up again because segments was read before the picture was appended.
    QToolButton* next = WidgetOf(one)->findChildren<QToolButton*>()[2];
    EXPECT_EQ(next->toolTip(), QStringLiteral("Période suivante"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(next)->text(QAccessible::Name), QStringLiteral("Période suivante"));
    // So does a picture of a bar whose segments are pressed at once (a month back, a zoom).
    CPSegmentedControl arrows(&supervisor, nullptr, window.get(), nullptr, 13, 0, 60, 80, 24, 0, kCPSegmentsMomentary, 0);
    arrows.AppendImageSegment(CPUTF8StringToPString("vtb_nav_previous.png", label), 0, true);
    arrows.SetSegmentToolTip(1, CPUTF8StringToPString("Mois précédent", label));
    QToolButton* back = WidgetOf(arrows)->findChildren<QToolButton*>()[0];
    EXPECT_EQ(QAccessible::queryAccessibleInterface(back)->text(QAccessible::Name), QStringLiteral("Mois précédent"));
    one.RemoveFromContainer();
    any.RemoveFromContainer();
    arrows.RemoveFromContainer();
}

// The top-of-view style ("Devis / BL / Factures | Articles"): the chosen segment drawn from the pushed
// pictures, the others from the back picture between their edges, every title in white bold; the
// platform style keeps the platform's buttons.
TEST_F(QtPeers, TopOfViewSegmentsAreDrawnFromTheirPictures)
{
    CPRecordingSupervisor supervisor;
    CPSegmentedControl bar(&supervisor, nullptr, window.get(), nullptr, 11, 0, 60, 400, 24, 0, kCPSegmentsSelectOne,
                           kCPTopOfViewSegments);
    CPSegmentedControl plain(&supervisor, nullptr, window.get(), nullptr, 12, 0, 90, 400, 24, 0, kCPSegmentsSelectOne,
                             0);
    Str255 label;
    for (const char* title : {" Devis / BL / Factures  ", " Articles  "}) {
        bar.AppendSegment(CPUTF8StringToPString(title, label), 0, true);
        plain.AppendSegment(CPUTF8StringToPString(title, label), 0, true);
    }
    bar.SelectSegment(1);
    const QList<QToolButton*> segments = WidgetOf(bar)->findChildren<QToolButton*>();
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(dynamic_cast<CocoaTopOfViewSegmentedControlCell*>(WidgetOf(plain)->findChildren<QToolButton*>()[0]),
              nullptr);
    // Each channel may differ by up to 12, so a red of 58 passes from 46 to 70.
    const auto near = [](QRgb pixel, int r, int g, int b) {
        return std::abs(qRed(pixel) - r) <= 12 && std::abs(qGreen(pixel) - g) <= 12 && std::abs(qBlue(pixel) - b) <= 12;
    };
    // Counts the pixels with all three channels above 240, a sign that a white title was drawn,
    // whatever the exact shapes of the font.
    const auto whites = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qRed(image.pixel(x, y)) > 240 && qGreen(image.pixel(x, y)) > 240 && qBlue(image.pixel(x, y)) > 240;
        return count;
    };
    for (QToolButton* segment : segments) {
        ASSERT_NE(dynamic_cast<CocoaTopOfViewSegmentedControlCell*>(segment), nullptr);
        EXPECT_TRUE(segment->font().bold());
        EXPECT_EQ(segment->font().pixelSize(), 13);
    }
    const QImage pushed = segments[0]->grab().toImage();
    const QImage back = segments[1]->grab().toImage();
    // Columns 4 and 6 are read below, and the edges apart from the middle, so the grabbed pictures
    // must have a real width first.
    ASSERT_GT(pushed.width(), 20);
    ASSERT_GT(back.width(), 20);
    EXPECT_TRUE(near(pushed.pixel(4, 0), 58, 84, 128)) << std::hex << pushed.pixel(4, 0);
    EXPECT_TRUE(near(back.pixel(6, 0), 148, 158, 176)) << std::hex << back.pixel(6, 0);
    // The two ends of an unchosen segment differ: a lighter left edge, 150, 156, 166, and a darker
    // right one, 96, 104, 118.
    EXPECT_TRUE(near(back.pixel(0, back.height() / 2), 150, 156, 166)) << std::hex << back.pixel(0, back.height() / 2);
    EXPECT_TRUE(near(back.pixel(back.width() - 1, back.height() / 2), 96, 104, 118));
    EXPECT_GT(whites(pushed), 20) << "the title and the arrow";
    EXPECT_GT(whites(back), 10) << "the title";
    bar.RemoveFromContainer();
    plain.RemoveFromContainer();
}

// Radio buttons, whose groups the program keeps itself (the send-balances
// assistant's four methods), read as radio buttons with their checked state.
TEST_F(QtPeers, RadioButtonsReadAsRadioButtons)
{
    CPRecordingSupervisor supervisor;
    Str255 title;
    CPRadioButton mail(&supervisor, nullptr, 1, window.get(), nullptr, 11, 0, 0, 200, 20, 0, 1,
                       CPUTF8StringToPString("Envoi par email", title), true);
    // The literal is cut after the bytes C3 A2, â in UTF-8, because the c of "che" would be read
    // as a further hex digit.
    CPRadioButton calendar(&supervisor, nullptr, 2, window.get(), nullptr, 12, 0, 30, 200, 20, 0, 1,
                           CPUTF8StringToPString("Envoi par une t\xC3\xA2" "che du calendrier", title), false);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(WidgetOf(mail));
    QAccessibleInterface* second = QAccessible::queryAccessibleInterface(WidgetOf(calendar));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::RadioButton);
    EXPECT_EQ(second->role(), QAccessible::RadioButton);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Envoi par email"));
    EXPECT_TRUE(first->state().checked);
    EXPECT_FALSE(second->state().checked);
    mail.RemoveFromContainer();
    calendar.RemoveFromContainer();
}

// A view the program draws (the company's home summary) reads its drawn texts
// to a screen reader, in order; one that draws none stays a plain pane.
TEST_F(QtPeers, ADrawnViewReadsItsTextsToScreenReaders)
{
    struct Summary : CPView {
        using CPView::CPView;
        void Draw(CPGraphicEnv& env, const Rect&) override
        {
            // Both strings pass through one buffer that ends with the call, so the name read out
            // later has to come from text copied as each draw call is made.
            Str255 text;
            env.DrawStringAt(10, 20, CPUTF8StringToPString("Résultat", text));
            env.DrawStringRight(200, 20, CPSetPString(text, "1245"));
        }
    } summary(window.get(), nullptr, 7, 0, 0, 300, 100, 0);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(WidgetOf(summary));
    ASSERT_NE(reader, nullptr);
    // The two drawn strings are joined in drawing order with a space.
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Résultat 1245"));
    EXPECT_EQ(reader->role(), QAccessible::StaticText);
    CPView blank(window.get(), nullptr, 8, 0, 100, 300, 100, 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(blank))->role(), QAccessible::Client);
    summary.RemoveFromContainer();
    blank.RemoveFromContainer();
}

// A picture button without a title ("+", delete, edit, sort, mail) reads to a
// screen reader by its tool tip; a titled one by its title.
TEST_F(QtPeers, APictureButtonIsNamedByItsToolTip)
{
    CPRecordingSupervisor supervisor;
    const unsigned char none[] = "\x00";
    // Pascal strings: 0x0C is 12 for the picture's name and 0x19 is 25 for the tip, whose length
    // stands in its own literal because the A after it is a hex digit.
    const unsigned char picture[] = "\x0Cvtb_add.tiff", tip[] = "\x19" "Ajouter un nouvel article";
    CPImageButton add(picture, tip, &supervisor, nullptr, 950, window.get(), nullptr, 1, 10, 10, 40, 30, 0, false, none);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(WidgetOf(add));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Ajouter un nouvel article"));
    EXPECT_EQ(reader->role(), QAccessible::Button);
    const unsigned char title[] = "\x07Valider", other[] = "\x0EValide la page";
    CPButton titled(&supervisor, nullptr, 501, window.get(), nullptr, 2, 10, 50, 100, 30, 0, false, title);
    titled.SetToolTip(other);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(WidgetOf(titled))->text(QAccessible::Name),
              QStringLiteral("Valider"));
    add.RemoveFromContainer();
    titled.RemoveFromContainer();
}

TEST_F(QtPeers, AButtonTitleALittleWiderThanItsFrameShowsWhole)
{
    CPRecordingSupervisor supervisor;
    // "Renommer…": the desktop's font is wider than the one the layout was made for.
    const unsigned char title[] = "\x09Renommer\xC9";
    // A button with room to spare is measured for the width the title needs; the next two get four
    // fifths of it, 80 where 100 is needed, and must grow.
    CPButton wide(&supervisor, nullptr, 501, window.get(), nullptr, 1, 10, 10, 300, 30, 0, false, title);
    const int needed = WidgetOf(wide)->sizeHint().width();
    const unsigned char ok[] = "\x02OK";
    CPButton narrow(&supervisor, nullptr, 502, window.get(), nullptr, 2, 10, 50, int16_t(needed * 4 / 5), 30, 0, false,
                    ok);
    // Given a longer title after it was made, the button has to widen at that moment and not just
    // at construction.
    narrow.SetTitle(title);
    EXPECT_GE(WidgetOf(narrow)->width(), needed);
    // Its title given only when it is made: the container's frame keeps it whole too.
    CPContainerView box(window.get(), nullptr, 3, 0, 100, 400, 100, 0);
    CPButton made(&supervisor, nullptr, 503, window.get(), &box, 1, 10, 10, int16_t(needed * 4 / 5), 30, 0, false,
                  title);
    EXPECT_GE(WidgetOf(made)->width(), needed);
    made.RemoveFromContainer();
    box.RemoveFromContainer();
    wide.RemoveFromContainer();
    narrow.RemoveFromContainer();
}

// A title more than twice as wide as its frame, which the button does not widen to: drawn from its start ending with
// "…" inside the button, where the edges cut it on both sides before; a reader reads it whole.
TEST_F(QtPeers, AButtonTitleFarWiderThanItsFrameEndsWithAnEllipsis)
{
    CPRecordingSupervisor supervisor;
    const std::string whole = "Ajouter les devises de la banque et du groupe";
    Str255 title;
    CPButton button(&supervisor, nullptr, 501, window.get(), nullptr, 1, 10, 10, 80, 30, 0, false,
                    CPUTF8StringToPString(whole, title));
    auto* push = qobject_cast<QPushButton*>(WidgetOf(button));
    ASSERT_NE(push, nullptr);
    // Checks the setup: were the title to fit in the button, nothing would be cut and the next
    // check would prove nothing.
    ASSERT_LT(push->width(), push->fontMetrics().horizontalAdvance(CPQtFromUTF8(whole)));
    EXPECT_EQ(QLMCutTitleFault(*push, true).toStdString(), "");
    EXPECT_EQ(CPQtToUTF8(QAccessible::queryAccessibleInterface(push)->text(QAccessible::Name)), whole);
    button.RemoveFromContainer();
}

// A one-line text narrowed below its text (a strip's title given up for the items beside it): drawn from its start
// ending with "…" inside its room, where the edge cut it before; a reader reads it whole.
TEST_F(QtPeers, AOneLineTextNarrowerThanItsTextEndsWithAnEllipsis)
{
    const std::string whole = "Septembre 2027";
    Str255 text;
    CPStaticText title(nullptr, nullptr, 0, window.get(), nullptr, 1, 10, 10, 200, 18, 0,
                       CPUTF8StringToPString(whole, text));
    // The text has its full room at 200 and is narrowed to 30 afterwards, so it is the change of
    // size that must bring the ellipsis.
    title.SetSize(30, 18, true);
    auto* label = qobject_cast<QLabel*>(WidgetOf(title));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->width(), 30);
    const std::vector<QLMDrawnText> drawn = QLMDrawnTextsOf(*label);
    ASSERT_EQ(drawn.size(), 1u);
    const QString shown = drawn.front().text;
    // chopped(1) drops the ellipsis, and what is left must be a beginning of the text: "Sep…"
    // leaves "Sep" and passes, while "…2027" fails.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && CPQtFromUTF8(whole).startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(drawn.front().left + label->fontMetrics().horizontalAdvance(shown), label->width());
    EXPECT_EQ(CPQtToUTF8(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name)), whole);
    // Wide again, the label draws all of it, so the shortening must not have replaced the stored
    // text.
    title.SetSize(200, 18, true);
    EXPECT_EQ(QLMDrawnTextsOf(*label).front().text.toStdString(), whole);
    title.RemoveFromContainer();
}

TEST_F(QtPeers, RadioGroupsOutside1To29ShareOneSet)
{
    CPRecordingSupervisor supervisor;
    CPContainerView box(window.get(), nullptr, 1, 0, 0, 400, 300, 0);
    struct Pair {
        int32_t a, b;
        bool exclusive;
    };
    int16_t top = 0;
    std::vector<std::unique_ptr<CPRadioButton>> radios;
    // Each pair is clicked a, then b. 0 and 31 both fall outside 1 to 29 and share a set, so b
    // puts a out; 5 and 6 are separate groups, so both stay on.
    for (const Pair& p : {Pair{0, 31, true}, Pair{5, 6, false}}) {
        auto a = std::make_unique<CPRadioButton>(&supervisor, nullptr, 1, nullptr, &box, 1, 0, top, 100, 20, 0, p.a,
                                                 nullptr, false);
        auto b = std::make_unique<CPRadioButton>(&supervisor, nullptr, 2, nullptr, &box, 2, 150, top, 100, 20, 0,
                                                 p.b, nullptr, false);
        top = int16_t(top + 30);
        QTest::mouseClick(WidgetOf(*a), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseClick(WidgetOf(*b), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(b->GetIntValue(), 1) << p.a;
        EXPECT_EQ(a->GetIntValue(), p.exclusive ? 0 : 1) << p.a << " " << p.b;
        radios.push_back(std::move(a));
        radios.push_back(std::move(b));
    }
    EXPECT_EQ(supervisor.done.size(), 4u);
    for (auto& radio : radios)
        radio->RemoveFromContainer();
    box.RemoveFromContainer();
}

TEST_F(QtPeers, TextFieldsSendTheirCommandOnReturn)
{
    CPRecordingSupervisor supervisor;
    CPTextField field(&supervisor, nullptr, 600, window.get(), nullptr, 1, 10, 10, 200, 24, 0, nullptr, false, -1);
    auto* line = qobject_cast<QLineEdit*>(WidgetOf(field));
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("Montant"));
    EXPECT_TRUE(supervisor.done.empty());
    EXPECT_TRUE(field.IsEditing());
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{600}));
    Str255 text;
    // The limit of 3 cuts "Montant" to its first three letters.
    EXPECT_EQ(CPPStringView(field.GetText(text, 3)), "Mon");
    field.SetSendOnActionOnly(false);
    // Each typed letter now sends the command too: 1 from Return and 2 from "ab" make 3.
    QTest::keyClicks(line, QStringLiteral("ab"));
    EXPECT_EQ(supervisor.done.size(), 3u);

    CPSecureTextField secret(&supervisor, nullptr, 601, window.get(), nullptr, 2, 10, 40, 200, 24, 0, nullptr, false,
                             -1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(WidgetOf(secret))->echoMode(), QLineEdit::Password);
    field.RemoveFromContainer();
    secret.RemoveFromContainer();
}

TEST_F(QtPeers, BeginModalReturnsAtOnceAndTheLoopStartsLater)
{
    CPWindow dialog(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    bool loopRan = false;
    dialog.BeginModal();
    // CPQtIdlePaused is true while a modal loop runs, so it serves as the sign whether one has
    // started.
    EXPECT_FALSE(CPQtIdlePaused());
    QTimer::singleShot(150, qApp, [&] {
        loopRan = CPQtIdlePaused();
        dialog.EndModal();
    });
    // QTRY runs the event loop while it waits, so the modal loop starts here, and the timer at 150
    // ms ends it from inside.
    QTRY_VERIFY_WITH_TIMEOUT(loopRan, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!CPQtIdlePaused(), 5000);
    EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
}

// A dialog or an assistant centred as it opens is centred on the window that
// opens it, not at the screen's corner nor its middle.
TEST_F(QtPeers, APanelCentredOpensOverTheMiddleOfTheWindowBelow)
{
    Rect frame = CPMakeRect(0, 0, 200, 100);
    CPWindow panel(nullptr, kCPPanel, nullptr, 1, &frame);
    QTest::qWait(50);
    panel.Center();
    Rect below{}, above{};
    // Both frames are read back rather than taken from the sizes asked for, as the desktop may
    // place a window elsewhere.
    window->GetGlobalFrame(below);
    panel.GetGlobalFrame(above);
    EXPECT_NEAR((above.left + above.right) / 2, (below.left + below.right) / 2, 2);
    EXPECT_NEAR((above.top + above.bottom) / 2, (below.top + below.bottom) / 2, 2);
}

// A window over another before either loop starts, the one below going first, then the top
// one: no loop is left running, and none starts for a window that ended before its start.
TEST_F(QtPeers, ModalWindowsEndedBeforeTheirLoopsStartLeaveNoLoopRunning)
{
    // Held by pointer so that the timer can delete it while both are modal, without EndModal.
    auto below = std::make_unique<CPWindow>(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    CPWindow top(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    below->BeginModal();
    top.BeginModal();
    EXPECT_EQ(CPWindow::GetModalWindow(), &top);
    bool loopRan = false;
    QTimer::singleShot(150, qApp, [&] {
        loopRan = CPQtIdlePaused();
        // The one below goes while the top window is still modal, so the two do not end in the
        // reverse order of their beginning.
        below.reset();
        top.EndModal();
    });
    QTRY_VERIFY_WITH_TIMEOUT(loopRan, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!CPQtIdlePaused(), 5000);
    EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);

    CPWindow quick(nullptr, kCPModalPanel, nullptr, 1, nullptr);
    quick.BeginModal();
    quick.EndModal();
    // Time for the start that BeginModal put off; with the window already ended it must come to
    // nothing.
    QTest::qWait(250);
    EXPECT_FALSE(CPQtIdlePaused());
}

TEST(QtFonts, EveryInstalledFamilyGetsTheNumberOfTheSecondReading)
{
    QStringList families = QFontDatabase::families();
    // Three names are added so that they are tried whether or not the machine has them; "Zł"
    // brings a letter Mac Roman lacks.
    families << QStringLiteral("Helvetica") << QStringLiteral("Geneva") << QStringLiteral("Zł");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral(QLM_SOURCE_DIR "/tools/font-ids.py")});
    ASSERT_TRUE(python.waitForStarted());
    python.write(families.join(u'\n').toUtf8());
    // Closes the script's standard input, which marks the end of the list; a script reading to the
    // end would otherwise not finish.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished());
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), families.size());
    for (const QString& line : lines) {
        // Each line is the number, a tab and the name; the name is taken from the line itself, so
        // the order of the lines does not matter.
        const qsizetype tab = line.indexOf(u'\t');
        const std::string name = CPQtToUTF8(line.mid(tab + 1));
        EXPECT_EQ(CPFontIDWithName(name), line.left(tab).toUInt()) << name;
    }
    // A fixed number beside the comparison: were both readings to go wrong alike, this one would
    // still fail.
    EXPECT_EQ(CPFontIDWithName("Helvetica"), 2558);
}

TEST(QtModifiers, MapToThePortableBits)
{
    // 0x0A00 is 0x0200 for Shift plus 0x0800 for Alt. Ctrl takes the command key's place and Meta
    // the control key's, and the keypad flag, which has no portable bit, adds nothing.
    EXPECT_EQ(CPQtModifiers(Qt::ShiftModifier | Qt::AltModifier), 0x0A00);
    EXPECT_EQ(CPQtModifiers(Qt::ControlModifier), kCPCommandKey);
    EXPECT_EQ(CPQtModifiers(Qt::MetaModifier), kCPControlKey);
    EXPECT_EQ(CPQtModifiers(Qt::KeypadModifier), 0);
}

} // namespace

}  // namespace file_cp_qt_peers_test
