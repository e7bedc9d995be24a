// One key, one command: of the bar's items that carry a key, the first in bar
// order has the active shortcut and the others show the key in their text;
// keys are sent to a shown window as a user types them.
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "tests/ui/platform/CPQtShortcutTestSupport.h"
#include "ui/CPMenuBar.h"
#include "ui/platform/CocoaMenuBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

CPMenuItemDefinition Line(int16_t index, const char* title, int32_t command, const char* key,
                          uint16_t modifier = 256)
{
    return {index, "line", title, command, key, modifier, 0};
}

struct Shortcuts : ::testing::Test {
    Shortcuts()
    {
        definitions.Add({"Un", 700, 3, {Line(1, "Légende", 921, "L"), Line(2, "Courbes", 910, "1"),
                                        Line(3, "Quitter aussi", 77, "Q")}});
        definitions.Add({"Deux", 701, 3,
                         {{1, "sub", "Plus", 0, "", 0, 702}, Line(2, "Liste", 1100, "L"), Line(3, "Prévu", 1900, "1")}});
        definitions.Add({"Plus", 702, 1, {Line(1, "Courbes cachées", 912, "1")}});
        definitions.Add({"Édition", 703, 2, {Line(1, "Liste aussi", 1200, "L"), Line(2, "Autre", 1201, "L", 768)}});
        platform.SetApplicationHandler(&commands);
        platform.Attach(window.menuBar());
        EXPECT_TRUE(CPShowActive(window));
    }
    ~Shortcuts() override { platform.SetApplicationHandler(nullptr); }

    std::vector<CPCommandID> Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        return CPPressKey(window, commands, key, modifiers);
    }

    QAction* Action(int32_t ref, int index) const { return platform.MenuOf(ref)->actions()[index]; }

    CPTestMenuDefinitions definitions;
    CocoaMenuBar platform;
    CPMenuBar bar{&platform};
    CPRecordingCommands commands;
    QMainWindow window;
    CPQtWarnings warnings;
};

TEST_F(Shortcuts, TheFirstItemInBarOrderOwnsTheKeyAndTheNextTakesItWhenItGoes)
{
    const int32_t one = bar.InsertMenu(700, 700, 3);
    const int32_t two = bar.InsertMenu(701, 701, 3);
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{921});
    // The later item shows its key without having it, and still reports it.
    QAction* liste = Action(two, 1);
    EXPECT_TRUE(liste->shortcut().isEmpty());
    EXPECT_EQ(liste->text(), QString::fromUtf8("Liste\tCtrl+L"));
    Str255 text;
    ASSERT_TRUE(bar.GetMenuItemText(two, 2, text));
    EXPECT_EQ(CPPStringToUTF8String(text), "Liste");
    CPCommandID command = 0;
    char key = 0;
    uint32_t modifier = 0;
    bar.GetMenuItemInfo(two, 1, command, key, modifier);
    EXPECT_EQ(key, 'l');
    EXPECT_EQ(modifier, uint32_t(Qt::ControlModifier));
    // A new text keeps the key shown.
    bar.SetMenuItemText(two, 2, CPUTF8StringToPString("Liste des opérations", text));
    EXPECT_EQ(liste->text(), QString::fromUtf8("Liste des opérations\tCtrl+L"));

    bar.RemoveMenu(one);
    EXPECT_EQ(liste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(liste->text(), QString::fromUtf8("Liste des opérations"));
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{1100});
    EXPECT_EQ(warnings.Ambiguous(), std::vector<std::string>{});
}

TEST_F(Shortcuts, SubMenusCountWhereTheyStandAndTheApplicationMenuComesFirst)
{
    bar.InsertMenu(701, 701, 3);
    // The sub-menu's item stands before "Prévu" of the same menu.
    EXPECT_EQ(Press(Qt::Key_1), std::vector<CPCommandID>{912});
    const int32_t one = bar.InsertMenu(700, 700, 701);
    EXPECT_EQ(Press(Qt::Key_1), std::vector<CPCommandID>{910});
    // "Quitter" of the application menu keeps Ctrl+Q.
    EXPECT_TRUE(Action(one, 2)->shortcut().isEmpty());
    EXPECT_EQ(platform.ApplicationMenu()->actions().back()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(warnings.Ambiguous(), std::vector<std::string>{});
}

TEST_F(Shortcuts, FillingAndClearingEditionMovesTheKeyBeforeAndAfterTheInsertedMenus)
{
    const int32_t one = bar.InsertMenu(700, 700, 3);
    int32_t edit = 0;
    ASSERT_TRUE(bar.GetMenuRef(2, edit));
    bar.ClearMenu(edit, 703);
    // Édition stands before the inserted menus; another modifier is another key.
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{1200});
    EXPECT_EQ(Press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier), std::vector<CPCommandID>{1201});
    EXPECT_TRUE(Action(one, 0)->shortcut().isEmpty());
    bar.ClearMenu(edit, 130);
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{921});
    // An item given no key shows none and frees its key.
    bar.ClearMenu(edit, 703);
    bar.SetMenuItem(edit, 0, 1200, 0, 256);
    EXPECT_EQ(Action(edit, 0)->text(), QString::fromUtf8("Liste aussi"));
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{921});
    bar.RemoveMenuItem(one, 1);
    EXPECT_TRUE(Press(Qt::Key_L).empty());
    EXPECT_EQ(warnings.Ambiguous(), std::vector<std::string>{});
}

} // namespace
