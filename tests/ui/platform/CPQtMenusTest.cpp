/*
 * Runs the menu classes against live Qt menus and reads the results back from the QMenu and
 * QAction objects behind them. The MenuBar tests go through CPMenuBar to a CocoaMenuBar, where
 * showing a menu asks the application handler for the status of its commands and triggering an
 * item asks again before the command runs. The Menus tests build CPMenu objects directly and
 * follow item positions, pop-up choices and the mapping to platform items.
 */
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "tests/ui/platform/CPQtShortcutTestSupport.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPMenuResourceSet.h"
#include "ui/platform/CocoaMenuBar.h"
#include "ui/platform/CocoaMenuController.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace file_cp_qt_menus_test {

namespace {

ConstStringPtr P(const char* text, Str255 out) { return CPSetPString(out, text); }

// Positions in the bar count from 1 and leave out the application menu, so a bar with nothing
// inserted gives four ids while an attached QMenuBar shows five titles.
std::vector<int16_t> Ids(const CPMenuBar& bar)
{
    std::vector<int16_t> ids;
    for (int i = 1; i <= bar.CountMenus(); ++i) {
        int32_t ref = 0;
        bar.GetMenuAtIndex(i, ref);
        ids.push_back(bar.GetMenuId(ref));
    }
    return ids;
}

// The application's commands: which are enabled, which ran.
using TestApplication = CPRecordingCommands;

// bar works on the address of platform, so platform is declared before it and destroyed after it.
struct MenuBar : ::testing::Test {
    CPTestMenuDefinitions definitions;
    CocoaMenuBar platform;
    CPMenuBar bar{&platform};
};

TEST_F(MenuBar, RefsAreHandedOutOnceAndDisplayMenusGo)
{
    // The standing menus have refs equal to their ids, which is why other tests here pass 1, 2 or
    // 3 as a ref without looking it up.
    for (int16_t id = 1; id <= 4; ++id) {
        int32_t ref = 0;
        ASSERT_TRUE(bar.GetMenuRef(id, ref));
        EXPECT_EQ(ref, id);
    }
    // The numbering moves on to 6 though 5 was given back, so a ref kept after its menu has gone
    // cannot name a newer menu. The insertion refused for the unknown ref 77 uses up no number:
    // the next menu gets 7.
    EXPECT_EQ(bar.InsertMenu(1000, 1000, 3), 5);
    bar.RemoveMenu(5);
    EXPECT_EQ(bar.InsertMenu(1000, 1000, 3), 6);
    EXPECT_EQ(bar.InsertMenu(1000, 1000, 77), 0);
    Str255 title;
    EXPECT_EQ(bar.AddMenu(P("Ventes", title), 9200), 7);
    EXPECT_EQ(Ids(bar), (std::vector<int16_t>{1, 2, 1000, 3, 4, 9200}));
    bar.RemoveAllMenus();
    EXPECT_EQ(Ids(bar), (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST_F(MenuBar, ShortcutsCarryTheirModifiers)
{
    // The modifier is a sum of bits: 256 gives Ctrl, 512 Shift, 2048 Alt and 4096 Meta. So 768 is
    // 256 + 512, Ctrl+Shift, and 2304 is 256 + 2048, Ctrl+Alt.
    EXPECT_EQ(CocoaMenuBar::KeySequence("N", 768), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_EQ(CocoaMenuBar::KeySequence("N", 2304), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    EXPECT_EQ(CocoaMenuBar::KeySequence("n", 0x1000), QKeySequence(Qt::META | Qt::Key_N));
    EXPECT_TRUE(CocoaMenuBar::KeySequence("", 768).isEmpty());
    bar.ClearMenu(1, 129);
    QMenu* file = platform.MenuOf(1);
    ASSERT_EQ(file->actions().size(), 5);
    EXPECT_EQ(file->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    EXPECT_TRUE(file->actions()[2]->isSeparator());
    EXPECT_TRUE(file->actions()[3]->shortcut().isEmpty());
    CPCommandID command = 0;
    char key = 0;
    uint32_t modifier = 0;
    // The answer differs in form from the definition: the key comes in lower case and the
    // modifiers as Qt's own bits, not as 768. Items count from 0 in this call, but from 1 in
    // GetMenuItemText and SetMenuItemText.
    bar.GetMenuItemInfo(1, 0, command, key, modifier);
    EXPECT_EQ(command, 1030);
    EXPECT_EQ(key, 'n');
    EXPECT_EQ(modifier, uint32_t((Qt::ControlModifier | Qt::ShiftModifier).toInt()));
}

TEST_F(MenuBar, SubMenusTakeRefsOfTheirMenuAndStayOutOfTopLevelOperations)
{
    Str255 title;
    // These three take refs 5, 6 and 7, so the sub-menus below go under the last one; theirs are
    // 701 and 702, the parent's 7 followed by a running number.
    for (int16_t id : {9200, 9201, 9202})
        bar.AddMenu(P("X", title), id);
    EXPECT_EQ(bar.AddSubMenuFromDefinition(7, P("Exporter", title), 1500), 701);
    EXPECT_EQ(bar.AddSubMenuFromDefinition(7, P("Exporter", title), 1500), 702);
    ASSERT_NE(platform.MenuOf(701), nullptr);
    EXPECT_EQ(platform.MenuOf(701)->actions().size(), 1);
    EXPECT_FALSE(platform.ClearMenu(701));
    EXPECT_FALSE(platform.RemoveMenu(701));
    // A command only sub-menus carry is not found; of two menus the first wins.
    int32_t ref = 0;
    int16_t position = 0;
    EXPECT_FALSE(bar.FindCommand(7777, ref, position));
    bar.ClearMenu(1, 129);
    bar.ClearMenu(2, 130);
    ASSERT_TRUE(bar.FindCommand(4, ref, position));
    EXPECT_EQ(ref, 1);
    EXPECT_EQ(position, 4);
    Str255 text;
    EXPECT_FALSE(bar.GetCommandText(9999, text));
    ASSERT_TRUE(bar.GetCommandText(11, text));
    EXPECT_EQ(CPPStringToUTF8String(text), "Annuler");
}

TEST_F(MenuBar, ACommandThatIsNotEnabledDoesNotRun)
{
    TestApplication application;
    platform.SetApplicationHandler(&application);
    bar.ClearMenu(2, 130);
    QMenu* edit = platform.MenuOf(2);
    QAction* undo = edit->actions()[0];
    application.disabled = 11;
    // The signal is sent by hand, which refreshes the items' state as an opening would, without
    // putting a menu on the screen.
    emit edit->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());
    // Qt fires a shortcut whatever the item showed: the chain is asked again.
    undo->setEnabled(true);
    undo->trigger();
    EXPECT_TRUE(application.ran.empty());
    application.disabled = 0;
    emit edit->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(application.ran, std::vector<CPCommandID>{11});
    // The handler is a local that dies before the fixture's bar does, so the bar must let go of it
    // first.
    platform.SetApplicationHandler(nullptr);
}

// An item shown with a check mark reads as one that may be checked also while its command is not marked (a
// reader hears "Afficher les taux de TVA" as a check item, unchecked); a plain item never does.
TEST_F(MenuBar, AnItemWithACheckMarkIsCheckableMarkedOrNot)
{
    struct Marks : TestApplication {
        bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
        {
            TestApplication::GetCommandStatus(command, enabled, marked);
            marked = command == 3904 && on;
            return true;
        }
        bool on = false;
    } application;
    platform.SetApplicationHandler(&application);
    // The trailing true on the first line is what gives it a check mark; the second line leaves it
    // out and must stay a plain item.
    definitions.Add({"TVA", 5600, 2,
                     {{1, "line", "Afficher les taux de TVA", 3904, "", 0, 0, true}, {2, "line", "Déclarations…", 3902, "", 0, 0}}});
    const int32_t ref = bar.InsertMenu(5600, 5600, 3);
    QMenu* menu = platform.MenuOf(ref);
    ASSERT_NE(menu, nullptr);
    QAction* rates = menu->actions()[0];
    QAction* declarations = menu->actions()[1];
    // Unmarked comes both before and after marked, so a check left over from an earlier opening
    // would be noticed.
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        application.on = on;
        emit menu->aboutToShow();
        EXPECT_TRUE(rates->isCheckable());
        EXPECT_EQ(rates->isChecked(), on);
        EXPECT_FALSE(declarations->isCheckable());
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu)->child(0);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->state().checkable) << "a check item";
        EXPECT_EQ(item->state().checked, on);
    }
    bar.RemoveMenu(ref);
    platform.SetApplicationHandler(nullptr);
}

TEST_F(MenuBar, EveryAttachedBarShowsTheSameMenus)
{
    QMenuBar one, two;
    platform.Attach(&one);
    platform.Attach(&two);
    bar.InsertMenu(1000, 1000, 3);
    // Six is the application menu, the four standing menus and the inserted one. Both bars were
    // attached before the insertion, so it has to reach bars already in place.
    ASSERT_EQ(one.actions().size(), 6);
    EXPECT_EQ(one.actions()[0]->menu(), platform.ApplicationMenu());
    EXPECT_EQ(one.actions()[3]->text(), QString::fromUtf8("Groupe"));
    EXPECT_EQ(two.actions()[3], one.actions()[3]);
    EXPECT_EQ(platform.ApplicationMenu()->actions()[0]->text(),
              QString::fromUtf8("À propos de Quillmont Vuvudoreve…"));
    EXPECT_EQ(platform.ApplicationMenu()->actions().back()->text(), QString::fromUtf8("Quitter"));
}

// A set of three records.
class ThreeRecords : public CPMenuResourceSet {
public:
    int32_t CountResources() const override { return 3; }
    StringPtr GetNameAtIndex(int32_t index, StringPtr out) const override
    {
        const char* names[] = {"Banque", "Caisse", "Carte"};
        return CPSetPString(out, names[index - 1]);
    }
    bool HasResource(int16_t id) const override { return id >= 1 && id <= 3; }
    int32_t GetIndexOfId(int16_t id) const override { return HasResource(id) ? id : 0; }
    int16_t GetIdAtIndex(int32_t index) const override { return int16_t(index); }
    // An id can be passed on as an index because in this set the two are equal.
    StringPtr GetResourceName(int16_t id, StringPtr out) const override { return GetNameAtIndex(id, out); }
    StringPtr GetTypeLabel(StringPtr out) const override { return CPSetPString(out, "Mode"); }
    StringPtr GetLabel3(StringPtr out) const override { return CPSetPString(out, "Modes"); }
    bool AddResourceWithDialog(ConstStringPtr, int16_t, int16_t&) override { return false; }
    void EditResourceWithDialog(int16_t, ConstStringPtr) override {}
    bool ChooseResources(ConstStringPtr, int16_t, bool, int16_t&) override { return false; }
};

struct Menus : ::testing::Test {
    CPTestMenuDefinitions definitions;
};

TEST_F(Menus, AChoiceInsideTheSizesMenuGivesItsHolder)
{
    CPMenu header(1000);
    CPTextSizesMenu sizes;
    Str255 text;
    header.AppendItem(P("Date", text), true, true, false);
    header.AppendItem(P("Montant", text), true, false, false);
    header.AppendSeparator(false);
    EXPECT_EQ(header.AppendSubMenu(P("Taille", text), true, &sizes), 4);
    auto* platform = dynamic_cast<CocoaMenuController*>(header.GetNSMenu());
    auto* sizesMenu = dynamic_cast<CocoaMenuController*>(sizes.GetNSMenu());
    ASSERT_TRUE(platform && sizesMenu);
    // TrackPopUp blocks until the menu closes, so the choice is queued beforehand and runs inside
    // its event loop. Triggering an action does not close a pop-up by itself, hence the hide().
    QTimer::singleShot(0, [&] {
        sizesMenu->menu()->actions()[2]->trigger();
        platform->menu()->hide();
    });
    int32_t holder = -1;
    int16_t subItem = -1;
    // 4 is the position of "Taille" in the header, 251 stands for the menu the choice was made in
    // (the header is 1000), and 3 is the item's position there, index 2 counted from 1.
    EXPECT_EQ(header.TrackPopUp(nullptr, &holder, &subItem), 4);
    EXPECT_EQ(holder, 251);
    EXPECT_EQ(subItem, 3);
    // Dismissed without a choice: all zero.
    QTimer::singleShot(0, [&] { platform->menu()->hide(); });
    // holder and subItem still have 251 and 3 from the first call, so the zeros show that a
    // dismissal writes them too.
    EXPECT_EQ(header.TrackPopUp(nullptr, &holder, &subItem), 0);
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(subItem, 0);
}

TEST_F(Menus, TheSizesMenuMarksAndReadsItsItems)
{
    CPTextSizesMenu sizes;
    ASSERT_EQ(sizes.CountItems(), 18);
    sizes.CheckSize(12);
    CPMenuPeer* peer = sizes.GetNSMenu();
    for (int position = 1; position <= 18; ++position)
        EXPECT_EQ(peer->IsItemChecked(position), position == 5) << position;
    EXPECT_EQ(sizes.GetItemSize(8), 24);
    Str255 empty = {0};
    sizes.SetItemText(1, empty);
    EXPECT_EQ(sizes.GetItemSize(1), 12);
    CPTextFontsMenu fonts;
    fonts.AppendItem(empty, true, false, false);
    EXPECT_EQ(fonts.GetItemFontNumber(fonts.CountItems()), 0);
}

TEST_F(Menus, PositionsAndFixedItems)
{
    CPMenu menu(0);
    ThreeRecords set;
    Str255 text;
    for (const char* name : {"Un", "Deux", "Trois", "Quatre", "Cinq"})
        menu.AppendItem(P(name, text), true, false, false);
    // The three records take positions 4 to 6 and push "Quatre" on to 7, the position returned as
    // the one after the last inserted.
    EXPECT_EQ(menu.InsertItemsOf(4, set), 7);
    menu.GetItemText(4, text);
    EXPECT_EQ(CPPStringToUTF8String(text), "Banque");
    int16_t found = 0;
    EXPECT_TRUE(menu.FindItemByText(P("Caisse", text), found));
    EXPECT_EQ(found, 5);
    EXPECT_FALSE(menu.FindItemByText(P("caisse", text), found));

    CPMenu fixed(0);
    // The last argument makes an item fixed. Of the six items RemoveAllItems therefore takes the
    // three records, added with false, and leaves these.
    for (int i = 0; i < 3; ++i)
        fixed.AppendItem(P("Fixe", text), true, false, true);
    fixed.AppendItemsOf(set, false);
    fixed.RemoveAllItems();
    EXPECT_EQ(fixed.CountItems(), 3);
    // A definition id without a definition: an empty menu.
    CPMenu none(4242, 0);
    EXPECT_EQ(none.CountItems(), 0);
    CPMenu popup(251, 0);
    EXPECT_EQ(popup.CountItems(), 8);
}

TEST_F(Menus, APullDownOffsetCountsTheTitleOnlyForItemNumbers)
{
    CPMenu pullDown(1, CPMenuWithoutPeer{});
    CocoaMenuController platform(false);
    Str255 text;
    // This item stands for the pull-down's title: it is platform position 1 but no item to
    // pullDown. Item 1 of pullDown is thus platform item 2, and after the removal platform still
    // counts 2, the title and "Autre".
    platform.AddItem("", true, false, 0);
    pullDown.SetNSMenu(&platform);
    pullDown.AppendItem(P("Action", text), true, false, false);
    pullDown.AppendItem(P("Autre", text), true, false, false);
    EXPECT_EQ(pullDown.CountItems(), 2);
    pullDown.CheckItem(1);
    EXPECT_TRUE(platform.IsItemChecked(2));
    pullDown.RemoveItem(1);
    EXPECT_EQ(platform.CountItems(), 2);
    pullDown.GetItemText(1, text);
    EXPECT_EQ(CPPStringToUTF8String(text), "Autre");
    // platform is declared later and so destroyed first; detaching it keeps pullDown from holding
    // a pointer to it after that.
    pullDown.SetNSMenu(nullptr);
}

} // namespace

// A command chosen with the mouse that takes its own menu out of the bar (a
// display giving way to another, a dialog it opens): the menu outlives the
// click it is handling.
class RemovesItsMenu : public CPRecordingCommands {
public:
    explicit RemovesItsMenu(CPMenuBar& bar) : fBar(bar) {}
    bool DoCommand(CPCommandID command) override
    {
        CPRecordingCommands::DoCommand(command);
        // Removed from inside the dialog's own loop, as its activation does.
        QEventLoop modal;
        // The loop runs on for 20 ms after the removal. A menu dropped with a plain deleteLater
        // there would be deleted by this same loop, while the click that chose the command is
        // still being handled further down the stack.
        QTimer::singleShot(0, &modal, [&] {
            fBar.RemoveMenu(ref);
            QTimer::singleShot(20, &modal, &QEventLoop::quit);
        });
        modal.exec();
        return true;
    }
    int32_t ref = 0;

private:
    CPMenuBar& fBar;
};

TEST_F(MenuBar, AMenuChosenWithTheMouseOutlivesTheCommandThatRemovesIt)
{
    RemovesItsMenu application(bar);
    platform.SetApplicationHandler(&application);
    QMenuBar shown;
    platform.Attach(&shown);
    bar.InsertMenu(1000, 1000, 3);
    ASSERT_TRUE(bar.GetMenuRef(1000, application.ref));
    QPointer<QMenu> menu = platform.MenuOf(application.ref);
    ASSERT_TRUE(menu);
    QAction* item = menu->actions().value(0);
    ASSERT_NE(item, nullptr);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QAction* title = menu->menuAction();
    QTest::mouseClick(&shown, Qt::LeftButton, Qt::NoModifier, shown.actionGeometry(title).center());
    for (int i = 0; i < 50 && !menu->isVisible(); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(menu->isVisible());
    // This call returns after the command's nested loop has ended, so the checks that follow see
    // the menu just after its own click.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    EXPECT_EQ(application.ran.size(), 1u);
    // Out of the bar, still there for the end of its click.
    EXPECT_FALSE(menu.isNull());
    EXPECT_EQ(platform.MenuOf(application.ref), nullptr);
    for (QAction* action : shown.actions())
        EXPECT_NE(action->menu(), menu.data());
    // Gone once the event loop has it back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    platform.SetApplicationHandler(nullptr);
}

}  // namespace file_cp_qt_menus_test
