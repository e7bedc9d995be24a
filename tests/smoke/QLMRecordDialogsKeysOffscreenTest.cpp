// The record dialogs on the Qt peers, offscreen, as a user without a mouse goes and a screen reader reads them:
// keys sent to the widget that has the focus, as the desktop sends them; the third party's tabs walked from their
// bar and from inside a page.
#include "business/records/QLMTiersAddressBook.h"
#include "business/records/QLMTiersDialog.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "records/UserTiers.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/smoke/QLMBuiltDialogs.h"
#include "tests/ui/platform/CPQtDialogScript.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace file_qlm_record_dialogs_keys_offscreen_test {

namespace {

using Script = CPQtDialogScript;

QWidget* Focus() { return QApplication::focusWidget(); }

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (QWidget* focus = Focus())
        QTest::keyClick(focus, key, modifiers);
}

class RecordDialogsKeys : public QLM3UserTest {
protected:
    RecordDialogsKeys() : group(Open(true)) { InitUserTiers(tiers); }

    std::unique_ptr<QLM3UserPreferences> group;
    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    QLMTiersAddressBook book;
    int32_t chooser = -1;
    UserTiers tiers;
    Str255 name{}, person{}, company{};
};

} // namespace

// On the third party's tab bar the arrows change tabs and the keys stay on the bar; inside a page Ctrl+Tab goes
// to the next tab and Ctrl+Shift+Tab to the one before, the keys going to the page's first field.
TEST_F(RecordDialogsKeys, TheTabsAreWalkedFromTheirBarAndFromInside)
{
    CPSetPString(name, "Dupont");
    QLMTiersDialog dialog(group.get(), nullptr, &chooser, book);
    struct Seen {
        int tab = -1;
        bool onBar = false;
        bool inPage = false;
    };
    std::vector<Seen> seen;
    QTabWidget* tabs = nullptr;
    const auto look = [&] {
        QWidget* page = tabs->currentWidget();
        seen.push_back({tabs->currentIndex(), Focus() == tabs->tabBar(), Focus() && page && page->isAncestorOf(Focus())});
    };
    Script script({[&] {
                       tabs = qobject_cast<QTabWidget*>(WidgetAt(dialog, 5));
                       tabs->tabBar()->setFocus(Qt::TabFocusReason);
                       Press(Qt::Key_Right);
                   },
                   look, [] { Press(Qt::Key_Right); }, look, [] { Press(Qt::Key_Left); }, look,
                   [] { Press(Qt::Key_Tab); },
                   [] { Press(Qt::Key_Tab, Qt::ControlModifier); }, look,
                   [] { Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }, look,
                   [] { Press(Qt::Key_Escape); }, [&] { QTest::keyClick(Panel(dialog), Qt::Key_Escape); }});
    dialog.Run(name, tiers, false, person, company, false, false);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].tab, 1);
    EXPECT_TRUE(seen[0].onBar) << "Right on the bar";
    EXPECT_EQ(seen[1].tab, 2);
    EXPECT_TRUE(seen[1].onBar) << "Right again";
    EXPECT_EQ(seen[2].tab, 1);
    EXPECT_TRUE(seen[2].onBar) << "Left";
    EXPECT_EQ(seen[3].tab, 2);
    EXPECT_TRUE(seen[3].inPage) << "Ctrl+Tab from inside the page";
    EXPECT_EQ(seen[4].tab, 1);
    EXPECT_TRUE(seen[4].inPage) << "Ctrl+Shift+Tab";
}

} // namespace file_qlm_record_dialogs_keys_offscreen_test
