// The program's menu definitions on the Qt peers, offscreen: the menu bar as
// the displays change it (added menus removed, Fichier refilled, their menus
// inserted before the third standard menu, Édition replaced), keys typed on
// the window, and the dialog, list and button builders on the real table.
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "tests/ui/platform/CPQtShortcutTestSupport.h"
#include "ui/CPDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPMenu.h"
#include "ui/CPMenuBar.h"
#include "ui/CPMenuResourceSet.h"
#include "ui/CPPopUpButton.h"
#include "ui/platform/CocoaDialogItem.h"
#include "ui/platform/CocoaMenuBar.h"
#include "ui/platform/CocoaMenuController.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

std::string UTF8(const QString& text) { return text.toStdString(); }

// Titles of a platform menu's items; "-" for a separator.
std::vector<std::string> Titles(const QMenu& menu)
{
    std::vector<std::string> titles;
    for (QAction* action : menu.actions())
        titles.push_back(action->isSeparator() ? std::string("-") : UTF8(action->text()));
    return titles;
}

// What a command item of the definition becomes in the bar.
std::vector<std::string> DefinitionTitles(int16_t id)
{
    std::vector<std::string> titles;
    // Items with an empty type give nothing, so the result can be shorter than the definition. An
    // untitled "line" counts as a separator, like "sep". The definition is dereferenced unchecked:
    // the id must have one.
    for (const CPMenuItemDefinition& item : CPMenuDefinition(id)->items)
        if (item.type == "sep" || (item.type == "line" && item.title.empty()))
            titles.emplace_back("-");
        else if (!item.type.empty())
            titles.push_back(item.title);
    return titles;
}

std::vector<CPCommandID> CommandsOf(const QMenu& menu)
{
    std::vector<CPCommandID> commands;
    // Separators and sub-menu holders are left out, so the list lines up with DefinitionCommands,
    // which takes titled "line" items only. An action without the qlmCommand property reads as 0
    // and shows up as a mismatch.
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && !action->menu())
            commands.push_back(action->property("qlmCommand").toLongLong());
    return commands;
}

std::vector<CPCommandID> DefinitionCommands(int16_t id)
{
    std::vector<CPCommandID> commands;
    for (const CPMenuItemDefinition& item : CPMenuDefinition(id)->items)
        if (item.type == "line" && !item.title.empty())
            commands.push_back(item.command);
    return commands;
}

// The first direct item with this title, or null; sub-menus are not searched. Only the text before
// the first tab is compared, because an item can show its key after the title while the shortcut
// itself is empty, as Légende does further down.
QAction* ActionTitled(const QMenu& menu, const char* title)
{
    for (QAction* action : menu.actions())
        if (action->text().section(u'\t', 0, 0) == QString::fromUtf8(title))
            return action;
    return nullptr;
}

// The bar as the main window's displays change it.
struct Bar : ::testing::Test {
    // Every test starts from the standard menus alone: Fichier from definition 129, Édition from
    // 130, nothing added.
    Bar()
    {
        platform.SetApplicationHandler(&commands);
        platform.Attach(window.menuBar());
        EXPECT_TRUE(CPShowActive(window));
        Show({}, 130);
    }
    // The members are destroyed in reverse order, so commands goes before platform. The handler is
    // cleared first, or the platform bar would hold a pointer to a destroyed object.
    ~Bar() override { platform.SetApplicationHandler(nullptr); }

    // A display becomes the active one: its menus in order, its Édition variant.
    void Show(std::initializer_list<int16_t> menus, int16_t edition)
    {
        // The menus of the previous display go first, so a test can call Show repeatedly without
        // menus piling up. Ids 1 and 2 stay in the bar and only have their contents replaced.
        bar.RemoveAllMenus();
        bar.ClearMenu(Ref(1), 129);
        // Every menu is inserted before the same standard menu, so each lands after the one
        // inserted before it: {1000, 1100, 1102} reads Groupe, Rudavar, Extras. Definition 3000 is
        // installed under id 2500, so tests must look it up as 2500.
        for (int16_t definition : menus)
            bar.InsertMenu(definition, definition == 3000 ? int16_t(2500) : definition, 3);
        bar.ClearMenu(Ref(2), edition);
    }

    int32_t Ref(int16_t id) const
    {
        int32_t ref = 0;
        bar.GetMenuRef(id, ref);
        return ref;
    }
    // The id must be that of an installed menu, since the pointer is dereferenced unchecked. After
    // Show({1000, 2000, 3000}, 3001), 2500 can be asked for but 3000 cannot.
    QMenu& Menu(int16_t id) const { return *platform.MenuOf(Ref(id)); }

    std::vector<std::string> BarTitles() const
    {
        std::vector<std::string> titles;
        for (QAction* action : window.menuBar()->actions())
            titles.push_back(UTF8(action->text()));
        return titles;
    }

    // Returns the commands run by this press alone, so tests compare it with a one-element list: a
    // key reaching two actions, or none, fails the comparison.
    std::vector<CPCommandID> Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        return CPPressKey(window, commands, key, modifiers);
    }

    // Declaration order matters here: the definitions exist before any menu is built from them,
    // and platform before bar, which takes its address.
    QLMMenuDefinitions definitions;
    CocoaMenuBar platform;
    CPMenuBar bar{&platform};
    CPRecordingCommands commands;
    QMainWindow window;
    CPQtWarnings warnings;
};

TEST_F(Bar, TheGroupsAccountsAndTheOperationListPutTheirMenusAfterEdition)
{
    Show({1000, 1100, 1102}, 1101);
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"Quillmont", "Fichier", "Édition", "Groupe", "Rudavar", "Extras",
                                                     "Fenêtres", "Aide"}));
    EXPECT_EQ(Titles(Menu(2)).size(), 11u);
    EXPECT_EQ(Titles(Menu(2)), DefinitionTitles(1101));
    // Fichier has been filled twice by now, by the constructor and by this Show. The count,
    // separators included, would exceed 28 if a refill added to the old entries instead of
    // replacing them.
    EXPECT_EQ(Titles(Menu(1)).size(), 28u);
    EXPECT_EQ(Press(Qt::Key_K), std::vector<CPCommandID>{2028});
    EXPECT_EQ(Press(Qt::Key_R), std::vector<CPCommandID>{2023});

    Show({1000, 2000, 2100}, 2150);
    EXPECT_EQ(BarTitles(), (std::vector<std::string>{"Quillmont", "Fichier", "Édition", "Groupe", "Compte", "Liste",
                                                     "Fenêtres", "Aide"}));
    // The same Édition menu held 11 entries under variant 1101; 39 shows that the variant was
    // replaced as a whole.
    EXPECT_EQ(Titles(Menu(2)).size(), 39u);
    EXPECT_EQ(CommandsOf(Menu(2)), DefinitionCommands(2150));
    QAction* subOperations = ActionTitled(Menu(2100), "Nouvelles sous-opérations…");
    ASSERT_NE(subOperations, nullptr);
    EXPECT_EQ(subOperations->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
    // Montrer… has a different key in each list menu: Ctrl+Shift+M in 2100, and Ctrl+M in 2110
    // below.
    EXPECT_EQ(ActionTitled(Menu(2100), "Montrer…")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));

    Show({1000, 2000, 2110}, 2150);
    EXPECT_EQ(ActionTitled(Menu(2110), "Montrer…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    ASSERT_NE(ActionTitled(Menu(2110), "Afficher les soldes"), nullptr);
    EXPECT_TRUE(ActionTitled(Menu(2110), "Afficher les soldes")->shortcut().isEmpty());
    EXPECT_EQ(warnings.Ambiguous(), std::vector<std::string>{});
}

TEST_F(Bar, TheGroupMenusSubMenusAreFilledFromTheirDefinitions)
{
    Show({1000}, 130);
    QAction* clients = ActionTitled(Menu(1000), "Clients");
    ASSERT_TRUE(clients && clients->menu());
    EXPECT_EQ(Titles(*clients->menu()), DefinitionTitles(200));
    // The action is triggered directly and not through Press, so earlier records are dropped here
    // to leave only the command of this item.
    commands.ran.clear();
    ActionTitled(*clients->menu(), "Liste des clients")->trigger();
    EXPECT_EQ(commands.ran, std::vector<CPCommandID>{2117});
    // Every sub-menu item of the group menu opens its definition's items.
    for (const CPMenuItemDefinition& item : CPMenuDefinition(1000)->items)
        if (item.type == "sub") {
            // The holder is found by title, so two sub-menu items of the same title would both be
            // checked against the first one's menu.
            QAction* holder = ActionTitled(Menu(1000), item.title.c_str());
            ASSERT_TRUE(holder && holder->menu()) << item.title;
            EXPECT_EQ(CommandsOf(*holder->menu()), DefinitionCommands(item.menu)) << item.title;
        }
}

TEST_F(Bar, TheCrossAnalysisShowsItsDefinitionUnderTheAnalysisMenusId)
{
    Show({1000, 2000, 3000}, 3001);
    EXPECT_EQ(Titles(Menu(2500)), DefinitionTitles(3000));
    EXPECT_EQ(CommandsOf(Menu(2500)), DefinitionCommands(3000));
    // Guards the two checks above: if both definitions had the same commands, they would also pass
    // with 2500's own definition installed instead of 3000.
    EXPECT_NE(DefinitionCommands(3000), DefinitionCommands(2500));
    EXPECT_EQ(bar.GetMenuId(Ref(2500)), 2500);
    EXPECT_EQ(platform.MenuOf(Ref(2500))->title(), QString::fromUtf8("Suivi"));
}

TEST_F(Bar, ThePrintPreviewsZoomKeysAndTheSettingsListsEdition)
{
    Show({1000, 9100}, 130);
    const std::pair<Qt::Key, CPCommandID> zooms[] = {
        {Qt::Key_2, 937}, {Qt::Key_1, 938}, {Qt::Key_5, 939}, {Qt::Key_4, 940}, {Qt::Key_Plus, 935}, {Qt::Key_Minus, 936}};
    for (const auto& [key, command] : zooms)
        EXPECT_EQ(Press(key), std::vector<CPCommandID>{command}) << command;

    Show({1000, 9200}, 9204);
    EXPECT_EQ(Titles(Menu(2)).size(), 23u);
    const std::vector<CPCommandID> edition = CommandsOf(Menu(2));
    // Commands 603 to 607 may stand anywhere in the menu; neither their order nor their being
    // adjacent is checked.
    for (CPCommandID command = 603; command <= 607; ++command)
        EXPECT_NE(std::find(edition.begin(), edition.end(), command), edition.end()) << command;
    EXPECT_NE(ActionTitled(Menu(2), "Envoyer un email…"), nullptr);
    EXPECT_NE(ActionTitled(Menu(2), "Appeler portable"), nullptr);
    EXPECT_EQ(warnings.Ambiguous(), std::vector<std::string>{});
}

TEST_F(Bar, TheGroupsFiltersMenuIsTheAccountsButNotItsEdition)
{
    Show({1000, 5200}, 5201);
    // Definition 5200 must give the very entries of 2600, titles and commands alike, while the
    // Édition menu filled from 5201 must differ from 2601.
    EXPECT_EQ(Titles(Menu(5200)), DefinitionTitles(2600));
    EXPECT_EQ(CommandsOf(Menu(5200)), DefinitionCommands(2600));
    EXPECT_NE(Titles(Menu(2)), DefinitionTitles(2601));
    // Empty parentheses stay in the title.
    Show({1000, 2000, 2400}, 2401);
    // The title may be in the Édition menu or in 2400; finding it in either is enough.
    bool found = false;
    for (int16_t id : {2, 2400})
        found = found || ActionTitled(Menu(id), "Réinitialiser la date de filtrage ()");
    EXPECT_TRUE(found);
}

TEST_F(Bar, AKeyOfTwoInstalledMenusReachesTheFirstAndThenTheNext)
{
    Show({1000, 2000, 2500, 133}, 2501);
    // Keys 1 and L are each wanted by two of the installed menus. With 2000 and 2500 in place they
    // run 1900 and 1100; the chart menu's 910 and 921 get them only once those menus are removed.
    EXPECT_EQ(Press(Qt::Key_1), std::vector<CPCommandID>{1900});
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{1100});
    EXPECT_EQ(Press(Qt::Key_5), std::vector<CPCommandID>{9100});
    // The chart menu shows the keys it does not have.
    QAction* legend = ActionTitled(Menu(133), "Légende");
    ASSERT_NE(legend, nullptr);
    // While another menu holds Ctrl+L the chart item must have no active shortcut, or Qt would
    // find the key ambiguous and run neither. The key is still shown, as part of the item's text.
    EXPECT_TRUE(legend->shortcut().isEmpty());
    EXPECT_TRUE(legend->text().endsWith(QKeySequence(Qt::CTRL | Qt::Key_L).toString(QKeySequence::NativeText)));

    // Menu 133 is not touched, so the legend pointer stays valid across the removals. Its shortcut
    // must come back on the same action without the menu being rebuilt.
    bar.RemoveMenu(Ref(2500));
    bar.RemoveMenu(Ref(2000));
    EXPECT_EQ(Press(Qt::Key_L), std::vector<CPCommandID>{921});
    EXPECT_EQ(Press(Qt::Key_1), std::vector<CPCommandID>{910});
    EXPECT_EQ(legend->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    Show({1000, 2000, 2400}, 2401);
    // Ctrl+R goes to one action only: command 3403 takes it, and Factures in the group menu is
    // left without a shortcut.
    EXPECT_EQ(Press(Qt::Key_R), std::vector<CPCommandID>{3403});
    EXPECT_TRUE(ActionTitled(Menu(1000), "Factures")->shortcut().isEmpty());
    EXPECT_EQ(warnings.Ambiguous(), std::vector<std::string>{});
}

TEST_F(Bar, EveryDisplaysMenusLeaveNoKeyOnTwoActions)
{
    // The menus each display family inserts, with its Édition variant.
    const std::pair<std::vector<int16_t>, int16_t> displays[] = {
        {{1000, 1100, 1102}, 1101}, {{1000, 2000, 2100}, 2150}, {{1000, 2000, 2110}, 2150},
        {{1000, 2000, 2200, 9000}, 2202}, {{1000, 2000, 2300, 133, 9000}, 2301}, {{1000, 2000, 2400}, 2401},
        {{1000, 2000, 2500, 133, 9000}, 2501}, {{1000, 2000, 2600, 133, 9000}, 2601}, {{1000, 2000, 2700}, 130},
        {{1000, 2000, 2800, 133, 9000}, 2801}, {{1000, 2000, 3000, 133, 9000}, 3001}, {{1000, 2000, 3100}, 130},
        {{1000, 5100, 133, 9000}, 5101}, {{1000, 5200, 133, 9000}, 5201}, {{1000, 5300, 9000}, 130},
        {{1000, 5400, 9000}, 5401}, {{1000, 5500, 133, 9000}, 5501}, {{1000, 5600}, 5601}, {{1000, 5700}, 5701},
        {{1000, 5800}, 5801}, {{1000, 5900}, 5901}, {{1000, 6100}, 6101}, {{1000, 6300}, 130},
        {{1000, 6400}, 6401}, {{1000, 6500}, 6501}, {{1000, 6600}, 6601}, {{1000, 6700}, 130},
        {{1000, 9000}, 9001}, {{1000, 9100}, 130}, {{1000, 9200}, 9201}, {{1000, 9200}, 9202},
        {{1000, 9200}, 9203}, {{1000, 9200}, 9204}};
    for (const auto& [menus, edition] : displays) {
        // The steps of Show, written out because it takes an initializer_list and cannot be given
        // the vector of a table row.
        bar.RemoveAllMenus();
        bar.ClearMenu(Ref(1), 129);
        for (int16_t definition : menus)
            bar.InsertMenu(definition, definition == 3000 ? int16_t(2500) : definition, 3);
        bar.ClearMenu(Ref(2), edition);
        std::vector<QKeySequence> active;
        // A std::function, so that the lambda can call itself for sub-menus at any depth. Actions
        // without a shortcut are skipped; two empty sequences would otherwise count as a shared
        // key.
        std::function<void(const QMenu&)> collect = [&](const QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->menu())
                    collect(*action->menu());
                else if (!action->shortcut().isEmpty())
                    active.push_back(action->shortcut());
        };
        // The application menu is collected on its own and skipped in the loop over the bar.
        // Collected twice, each of its shortcuts would look like a duplicate.
        collect(*platform.ApplicationMenu());
        for (QAction* action : window.menuBar()->actions())
            if (action->menu() && action->menu() != platform.ApplicationMenu())
                collect(*action->menu());
        // adjacent_find compares neighbours only, so equal shortcuts must be brought together
        // first: Ctrl+L, Ctrl+1, Ctrl+L is caught only once the two Ctrl+L stand side by side. A
        // failure names the last menu and the Édition variant, and the other displays still run.
        std::sort(active.begin(), active.end());
        EXPECT_EQ(std::adjacent_find(active.begin(), active.end()), active.end()) << menus.back() << " " << edition;
    }
}

TEST_F(Bar, IdsWithoutADefinitionBuildEmptyMenusAndTheSelfNamingImportStops)
{
    for (int16_t absent : {0, 24, 144, 250, 9999}) {
        // An id without a definition still gives a real, empty menu with a non-zero reference. It
        // is removed at the end of each round, so id 900 is free again for the next one.
        const int32_t ref = bar.InsertMenu(absent, 900, 3);
        ASSERT_NE(ref, 0);
        EXPECT_TRUE(platform.MenuOf(ref)->title().isEmpty()) << absent;
        EXPECT_TRUE(platform.MenuOf(ref)->actions().isEmpty()) << absent;
        bar.RemoveMenu(ref);
        CPMenu plain(absent, 0);
        EXPECT_EQ(plain.CountItems(), 0) << absent;
    }
    // Pop-up entries add nothing to a bar menu.
    const int32_t sort = bar.InsertMenu(45, 901, 3);
    EXPECT_TRUE(platform.MenuOf(sort)->actions().isEmpty());
    // 139's first item names 139: it gets an empty sub-menu.
    const int32_t import = bar.InsertMenu(139, 139, 3);
    const QList<QAction*> items = platform.MenuOf(import)->actions();
    ASSERT_EQ(items.size(), 4);
    ASSERT_NE(items[0]->menu(), nullptr);
    EXPECT_TRUE(items[0]->menu()->actions().isEmpty());
    EXPECT_EQ(UTF8(items[3]->text()), "Import QIF");
}

// ---------------------------------------------------------------------------
// Dialog pop-ups, combo boxes, list menus and buttons

class Selections : public CPMenuResourceSet {
public:
    int32_t CountResources() const override { return 2; }
    StringPtr GetNameAtIndex(int32_t index, StringPtr out) const override
    {
        // Indexes start at 1. Index 1 is "Gros montants", and any other index gives "Ce mois".
        return CPUTF8StringToPString(index == 1 ? "Gros montants" : "Ce mois", out);
    }
    bool HasResource(int16_t id) const override { return id == 130 || id == 131; }
    // Ids and indexes differ by 129: 130 is index 1 and 131 is index 2. An id outside the set
    // gives 0, which is no valid index.
    int32_t GetIndexOfId(int16_t id) const override { return HasResource(id) ? id - 129 : 0; }
    int16_t GetIdAtIndex(int32_t index) const override { return int16_t(129 + index); }
    StringPtr GetResourceName(int16_t id, StringPtr out) const override { return GetNameAtIndex(GetIndexOfId(id), out); }
    StringPtr GetTypeLabel(StringPtr out) const override { return CPUTF8StringToPString("Sélection", out); }
    StringPtr GetLabel3(StringPtr out) const override { return CPUTF8StringToPString("Sélections", out); }
    bool AddResourceWithDialog(ConstStringPtr, int16_t, int16_t&) override { return false; }
    void EditResourceWithDialog(int16_t, ConstStringPtr) override {}
    bool ChooseResources(ConstStringPtr, int16_t, bool, int16_t&) override { return false; }
};

// The real table, but 44 with entries of its own: a button must not show them.
class Altered44 : public CPMenuDefinitionSource {
public:
    // Installing a source returns the one it replaces. That one is kept to answer every id but 44
    // and is put back by the destructor, so an instance must be destroyed before the source it
    // replaced. Find forwards without a null check: a source must already be installed.
    Altered44() : fPrevious(CPSetMenuDefinitionSource(this)) {}
    ~Altered44() override { CPSetMenuDefinitionSource(fPrevious); }
    const CPMenuDefinitionRecord* Find(int16_t id) const override
    {
        return id == 44 ? &fRecord : fPrevious->Find(id);
    }

private:
    CPMenuDefinitionSource* fPrevious;
    // One entry that the button's expected list does not contain, so a button reading the
    // definition is told apart at once.
    CPMenuDefinitionRecord fRecord{"", 44, 1, {{1, "", "Hebdomadaire", 0, "", 0, 0}}};
};

struct Builders : ::testing::Test {
    Builders()
    {
        // Each test turns the plain items into what it needs: 3 becomes a pop-up, and 4 a combo
        // box that is also given item 5, placed just to its right.
        dialogs.Add(960, "Éléments", 0, 0, 600, 400, 5,
                    {{1, 1, 300, 82, 80, 20, "OK"},
                     {2, 3, 300, 110, 80, 20, "Annuler"},
                     {3, 10, 10, 10, 150, 16},
                     {4, 7, 10, 40, 100, 16},
                     {5, 20, 112, 40, 20, 16}},
                    true);
    }

    std::vector<std::string> Entries(CPDialog& dialog, int16_t index)
    {
        auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
        // An item that is no combo box gives an empty list, so the comparison fails instead of the
        // test crashing. Qt marks the separators of a combo box with this accessible description,
        // and their text alone would not tell them from an untitled entry.
        auto* box = item ? qobject_cast<QComboBox*>(item->view()) : nullptr;
        std::vector<std::string> out;
        for (int i = 0; box && i < box->count(); ++i)
            out.push_back(box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator"
                              ? std::string("-")
                              : UTF8(box->itemText(i)));
        return out;
    }

    QLMMenuDefinitions definitions;
    CPTestDialogDefinitions dialogs;
};

TEST_F(Builders, DialogPopUpsCountSeparatorsInTheirValues)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPDialogPopUpItem state(dialog, 3, 61, 1);
    EXPECT_EQ(Entries(dialog, 3), (std::vector<std::string>{"Devis en cours", "Devis accepté", "Devis refusé", "-",
                                                             "BL", "-", "Facture"}));
    // Values are positions from 1 with separators counted. The separators at 4 and 6 make BL 5 and
    // Facture 7, where counting titles alone would give 4 and 5.
    const std::pair<int32_t, const char*> values[] = {
        {1, "Devis en cours"}, {2, "Devis accepté"}, {3, "Devis refusé"}, {5, "BL"}, {7, "Facture"}};
    for (const auto& [value, title] : values) {
        state.SetValue(value);
        Str255 text;
        state.GetChosenText(text);
        EXPECT_EQ(CPPStringToUTF8String(text), title) << value;
        EXPECT_EQ(state.GetValue(), value);
    }
}

TEST_F(Builders, ComboBoxesAndSetPopUpsTakeTheirFixedEntries)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    {
        CPDialogComboItem status(dialog, 4, 5, 18, 1, nullptr);
        EXPECT_EQ(Entries(dialog, 4), (std::vector<std::string>{"Prévu", "Engagé", "poinTé"}));
    }
    Selections set;
    CPResourceSetPopUpItem selection(dialog, 3, set, 42, 0, false, false, false, false, false);
    EXPECT_EQ(Entries(dialog, 3),
              (std::vector<std::string>{"Tout", "Personnalisée", "Supprimer…", "-", "Gros montants", "Ce mois"}));
    // Three fixed entries and a separator take positions 1 to 4, so the first entry of the set is
    // at 5.
    EXPECT_EQ(selection.GetFirstEntry(), 5);
    // The value is the id of the resource and not a position: 130 is index 1 of the set, shown at
    // position 5, which is element 4 of the vector.
    selection.SetValue(130);
    EXPECT_EQ(Entries(dialog, 3)[size_t(5 - 1)], "Gros montants");
    EXPECT_EQ(selection.GetValue(), 130);
}

TEST_F(Builders, TheClickModeMenuTurnsItsDashIntoASeparatorAndReportsPositions)
{
    CPMenu clickMode(48, 0);
    // Stops the test here if the count differs, as the lines below index the actions up to 7.
    ASSERT_EQ(clickMode.CountItems(), 8);
    auto* platform = dynamic_cast<CocoaMenuController*>(clickMode.GetNSMenu());
    ASSERT_NE(platform, nullptr);
    const QList<QAction*> actions = platform->menu()->actions();
    EXPECT_TRUE(actions[5]->isSeparator());
    EXPECT_EQ(UTF8(actions[6]->text()), "Remise à zéro");
    EXPECT_EQ(UTF8(actions[7]->text()), "Copie");
    for (int chosen : {6, 7}) {
        // TrackPopUp does not return while the menu is open, so the choice is queued beforehand
        // and runs in the menu's event loop. Triggering an action does not close the menu; hide
        // does, and lets the call return. The captures by reference hold because the lambda runs
        // before that.
        QTimer::singleShot(0, [&] {
            platform->menu()->actions()[chosen]->trigger();
            platform->menu()->hide();
        });
        // The result is a position from 1 that counts the separator: action 6, "Remise à zéro",
        // gives 7, and action 7 gives 8.
        EXPECT_EQ(clickMode.TrackPopUp(nullptr, nullptr, nullptr), chosen + 1);
    }
}

TEST_F(Builders, AButtonShowsTheProvidersEntriesNotTheDefinitions)
{
    // Installed before the button is built, so that a button taking its entries from definition 44
    // would show Hebdomadaire.
    const Altered44 altered;
    CPRecordingSupervisor supervisor;
    CPView root{nullptr, nullptr, 0, 0, 0, 400, 300, 0};
    {
        // The inner block destroys the button before root, its parent view, is taken out of its
        // container.
        CPPopUpButton period(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 0, 120, 24, 0, 44);
        std::vector<std::string> shown;
        CPMenuPeer& menu = *period.GetNSMenu();
        // Menu positions run from 1 to the count inclusive, unlike the indexes of the vector being
        // filled.
        for (int position = 1; position <= menu.CountItems(); ++position) {
            std::string text;
            menu.GetItemText(position, text);
            shown.push_back(text);
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"Mensuelle", "Trimestrielle", "Annuelle"}));
    }
    root.RemoveFromContainer();
}

} // namespace
