#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/platform/CPQtListProbes.h"
#include "ui/CPButton.h"
#include "ui/CPResourceSetPopUpButton.h"
#include "ui/CPViewToolbarView.h"
#include "ui/platform/CocoaPopUpButtonController.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace file_cp_qt_pop_up_test {

namespace {

ConstStringPtr P(const char* text, Str255 out) { return CPUTF8StringToPString(text, out); }

std::vector<std::string> Items(CPMenuPeer& menu)
{
    std::vector<std::string> items;
    for (int position = 1; position <= menu.CountItems(); ++position) {
        std::string text;
        menu.GetItemText(position, text);
        items.push_back(text);
    }
    return items;
}

// Three payment modes; adding can be refused, sorting is counted.
class Modes : public CPMenuResourceSet {
public:
    int32_t CountResources() const override { return int32_t(names.size()); }
    StringPtr GetNameAtIndex(int32_t index, StringPtr out) const override
    {
        return CPUTF8StringToPString(names[size_t(index - 1)], out);
    }
    bool HasResource(int16_t id) const override { return GetIndexOfId(id) != 0; }
    int32_t GetIndexOfId(int16_t id) const override
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return int32_t(i + 1);
        return 0;
    }
    int16_t GetIdAtIndex(int32_t index) const override { return ids[size_t(index - 1)]; }
    StringPtr GetResourceName(int16_t id, StringPtr out) const override { return GetNameAtIndex(GetIndexOfId(id), out); }
    bool CanAdd() const override { return canAdd; }
    void SortIndex() override { ++sorts; }
    StringPtr GetTypeLabel(StringPtr out) const override { return CPUTF8StringToPString("Mode", out); }
    StringPtr GetLabel3(StringPtr out) const override { return CPUTF8StringToPString("Modes", out); }
    bool AddResourceWithDialog(ConstStringPtr, int16_t, int16_t&) override { return false; }
    void EditResourceWithDialog(int16_t, ConstStringPtr) override {}
    bool ChooseResources(ConstStringPtr, int16_t, bool, int16_t&) override { return false; }

    std::vector<std::string> names{"Chèque", "Carte", "Virement"};
    std::vector<int16_t> ids{4, 9, 2};
    bool canAdd = true;
    int sorts = 0;
};

struct PopUps : ::testing::Test {
    CPRecordingSupervisor supervisor;
    CPView root{nullptr, nullptr, 0, 0, 0, 400, 300, 0};
    ~PopUps() override { root.RemoveFromContainer(); }
};

TEST_F(PopUps, APopUpSelectsOnlyItemsItHas)
{
    CPPopUpButton popUp(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 0, 120, 24, 0);
    EXPECT_EQ(popUp.GetValue(), 0);
    Str255 text;
    for (const char* name : {"Un", "Deux", "Trois"})
        popUp.AppendItem(P(name, text), true, false, true);
    popUp.SetValue(3);
    EXPECT_EQ(popUp.GetValue(), 3);
    popUp.SetValue(4);
    popUp.SetValue(0);
    EXPECT_EQ(popUp.GetValue(), 3);
    popUp.GetSelectedText(text);
    EXPECT_EQ(CPPStringView(text), "Trois");
    bool enabled = false, marked = true;
    EXPECT_TRUE(popUp.GetItemStatus(1, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    // Choosing from the list sends the control's command.
    popUp.SetCommand(55);
    auto* combo = dynamic_cast<CocoaPopUpButtonController*>(popUp.GetPopUpButton())->popupButton();
    emit combo->activated(1);
    EXPECT_EQ(supervisor.done, std::vector<CPCommandID>{55});
}

// An arrow on the closed pop-up moves its choice, told as a move; a choice from its open list is not one.
TEST_F(PopUps, AnArrowOnTheClosedPopUpIsAMove)
{
    class Moves : public CPPopUpButton {
    public:
        using CPPopUpButton::CPPopUpButton;
        void SendCommand() override { moved.push_back(ChosenByMove()); }
        std::vector<bool> moved;
    } popUp(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 0, 120, 24, 0);
    Str255 text;
    for (const char* name : {"Compte courant", "Autre..."})
        popUp.AppendItem(P(name, text), true, false, true);
    popUp.SetValue(1);
    auto* combo = dynamic_cast<CocoaPopUpButtonController*>(popUp.GetPopUpButton())->popupButton();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(popUp.GetValue(), 2);
    emit combo->activated(1);
    EXPECT_EQ(popUp.moved, (std::vector<bool>{true, false}));
}

// An open list is as wide as its longest item needs, the mark of a checkable item and the list's frame beside
// the text, up to the screen's width: a pop-up (its list over the button) and an editable box (its list below).
TEST_F(PopUps, AnOpenListShowsItsLongestItemWhole)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "an editable box" : "a pop-up");
        QWidget window;
        window.setGeometry(100, 100, 400, 300);
        // As the program's boxes are made: an editable one with the field that shows its choice.
        auto* combo = new CocoaPopUpBox(&window);
        if (editable)
            combo->MakeEditable();
        combo->setGeometry(20, 20, 110, 26);
        CocoaComboMenu menu(*combo);
        for (const char* name :
             {"Non définie", "Ventes de marchandises", "Prestations de services", "Télécommunications"})
            menu.AddItem(QString::fromUtf8(name).toStdString(), true, false, 0);
        combo->setCurrentIndex(1);
        window.show();
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = combo->view();
        for (int row = 0; row < combo->count(); ++row)
            EXPECT_TRUE(CPQtListDrawsRowWhole(*view, row)) << combo->itemText(row).toStdString() << " in "
                                                << view->viewport()->width();
        combo->hidePopup();
        // A name longer than the screen is wide: the list takes the screen's width.
        menu.AddItem(std::string(400, 'M'), true, false, 0);
        combo->showPopup();
        QApplication::processEvents();
        EXPECT_EQ(view->window()->width(), combo->screen()->availableGeometry().width());
        combo->hidePopup();
    }
}

// A screen reader reads the items of a pop-up button where they show once the list opens (over the button for a
// pop-up, below or above it for an editable box, within the screen), the closed list's items off the screen;
// pressing one chooses it.
TEST_F(PopUps, APopUpsItemsReadWhereTheListShowsThem)
{
    const int bottom = QApplication::primaryScreen()->availableGeometry().bottom();
    struct Case {
        const char* what;
        bool editable;
        int top, chosen;
    } cases[] = {{"a pop-up", false, 200, 1},
                 {"a pop-up at the screen's bottom", false, bottom - 40, 0},
                 {"an editable box", true, 200, 1},
                 {"an editable box at the screen's bottom", true, bottom - 60, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPPopUpButton popUp(&supervisor, nullptr, 0, nullptr, &root, 1, 30, 10, 150, 24, 0);
        Str255 text;
        for (const char* name : {"Non définie", "Ventes", "Achats"})
            popUp.AppendItem(P(name, text), true, false, true);
        popUp.SetValue(int16_t(c.chosen + 1));
        popUp.SetCommand(56);
        QComboBox* combo = dynamic_cast<CocoaPopUpButtonController*>(popUp.GetPopUpButton())->popupButton();
        combo->setEditable(c.editable);
        combo->setCurrentIndex(c.chosen);
        QWidget window;
        window.setGeometry(100, c.top, 400, 50);
        combo->setParent(&window);
        window.show();
        QApplication::processEvents();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->childCount(), 3);
        EXPECT_EQ(list->child(1)->text(QAccessible::Name), QString::fromUtf8("Ventes"));
        EXPECT_TRUE(list->child(c.chosen)->state().selected);
        QList<QRect> closed;
        for (int row = 0; row < 3; ++row) {
            closed << list->child(row)->rect();
            EXPECT_TRUE(list->child(row)->state().offscreen && list->child(row)->state().invisible) << row;
        }
        combo->showPopup();
        QApplication::processEvents();
        QAbstractItemView* view = combo->view();
        for (int row = 0; row < 3; ++row) {
            const QRect shown = view->visualRect(view->model()->index(row, 0)) & view->viewport()->rect();
            EXPECT_EQ(list->child(row)->rect(), shown.translated(view->viewport()->mapToGlobal(QPoint(0, 0)))) << row;
            EXPECT_EQ(closed[row], list->child(row)->rect()) << row;
            EXPECT_FALSE(list->child(row)->state().offscreen || list->child(row)->state().invisible) << row;
        }
        list->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(popUp.GetValue(), 3);
        EXPECT_EQ(supervisor.done.back(), 56);
        combo->setParent(nullptr);
    }
}

// In an open list, the entry under the highlight the keys move reads as focused and selected, as the toolkit's
// own lists' do; the choice, not yet made, reads so again once the list closes. Closed, no entry reads as
// focused.
TEST_F(PopUps, TheEntryUnderTheHighlightReadsFocusedAndSelected)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "an editable box" : "a pop-up");
        CPPopUpButton popUp(&supervisor, nullptr, 0, nullptr, &root, 1, 30, 10, 150, 24, 0);
        Str255 text;
        for (const char* name : {"Non défini", "Ajouter une ligne", "Supprimer une ligne"})
            popUp.AppendItem(P(name, text), true, false, true);
        popUp.SetValue(1);
        QComboBox* combo = dynamic_cast<CocoaPopUpButtonController*>(popUp.GetPopUpButton())->popupButton();
        combo->setEditable(editable);
        QWidget window;
        window.setGeometry(100, 200, 400, 50);
        combo->setParent(&window);
        window.show();
        QApplication::processEvents();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
        ASSERT_EQ(list->childCount(), 3);
        EXPECT_FALSE(list->child(0)->state().focused);
        combo->showPopup();
        QApplication::processEvents();
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : combo->view();
        QTest::keyClick(keys, Qt::Key_Down);
        ASSERT_EQ(combo->view()->currentIndex().row(), 1);
        QAccessible::State highlighted = list->child(1)->state(), chosen = list->child(0)->state();
        EXPECT_TRUE(highlighted.focused && highlighted.selected && highlighted.focusable);
        EXPECT_FALSE(chosen.focused || chosen.selected);
        combo->hidePopup();
        QApplication::processEvents();
        EXPECT_TRUE(list->child(0)->state().selected);
        EXPECT_FALSE(list->child(1)->state().focused || list->child(1)->state().selected);
        combo->setParent(nullptr);
    }
}

// In an open list longer than it shows, a row scrolled out says it is off the screen, at its place below the
// rows shown.
TEST_F(PopUps, AnOpenListsRowScrolledOutIsOffTheScreen)
{
    QWidget window;
    window.setGeometry(100, 100, 300, 60);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    combo->setMaxVisibleItems(10);
    combo->setGeometry(10, 10, 150, 26);
    CocoaComboMenu menu(*combo);
    for (int i = 1; i <= 30; ++i)
        menu.AddItem("Catégorie " + std::to_string(i), true, false, 0);
    window.show();
    combo->showPopup();
    QApplication::processEvents();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
    ASSERT_EQ(list->childCount(), 30);
    const QRect shown(combo->view()->viewport()->mapToGlobal(QPoint(0, 0)), combo->view()->viewport()->size());
    QAccessibleInterface* first = list->child(0);
    QAccessibleInterface* out = list->child(24);
    EXPECT_FALSE(first->state().offscreen);
    EXPECT_TRUE(out->state().offscreen && out->state().invisible);
    EXPECT_GT(out->rect().top(), shown.bottom());
    EXPECT_EQ(out->rect().left(), first->rect().left());
    combo->hidePopup();
}

TEST_F(PopUps, APopUpALittleNarrowerThanItsWidestItemWidensToIt)
{
    Str255 text;
    CPPopUpButton wide(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 0, 300, 24, 0);
    for (const char* name : {"Prévu", "Engagé", "Pointé"})
        wide.AppendItem(P(name, text), true, false, true);
    const int needed = dynamic_cast<CocoaPopUpButtonController*>(wide.GetPopUpButton())->popupButton()->sizeHint().width();
    CPPopUpButton narrow(&supervisor, nullptr, 0, nullptr, &root, 2, 0, 30, int16_t(needed * 4 / 5), 24, 0);
    for (const char* name : {"Prévu", "Engagé", "Pointé"})
        narrow.AppendItem(P(name, text), true, false, true);
    EXPECT_GE(dynamic_cast<CocoaPopUpButtonController*>(narrow.GetPopUpButton())->popupButton()->width(), needed);
}

// A pop-up wider than its items keeps its width once filled: a strip's pop-up is made before
// its items are known, and a longer item chosen later must still show whole.
TEST_F(PopUps, APopUpWiderThanItsItemsKeepsItsWidth)
{
    Str255 text;
    CPPopUpButton card(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 3, 150, 26, 0);
    card.AppendItem(P("Carte Visa", text), true, false, false);
    card.SetValue(1);
    QComboBox* combo = dynamic_cast<CocoaPopUpButtonController*>(card.GetPopUpButton())->popupButton();
    combo->window()->show();
    QTest::qWait(100); // the toolkit may fit a pop-up to its items 20 ms after they change
    EXPECT_EQ(combo->width(), 150);
    EXPECT_EQ(card.GetWidth(), 150);
    // Items wider than the pop-up still widen it.
    card.AppendItem(P("Carte Mastercard professionnelle", text), true, false, false);
    EXPECT_GT(combo->width(), 150);
}

// In a strip, a pop-up of the left group gives up the room the right group takes, down to what is left,
// and takes its width back once there is room again; the buttons keep theirs.
TEST_F(PopUps, AStripsLeftPopUpNarrowsBeforeItRunsIntoTheRightGroup)
{
    CPViewToolbarView strip(nullptr, &root, 2, 0, 0, 400, CPViewToolbarView::kHeight, kCPWidthFollows, false);
    const auto button = [&strip](int16_t width) {
        return std::make_unique<CPButton>(nullptr, nullptr, 0, nullptr, &strip, 0, 0, 4, width, 24, 0, false, nullptr);
    };
    CPButton& left = strip.AddButton(button(180), kCPToolbarItemLeft);
    strip.AddButton(button(50), kCPToolbarItemRight);
    CPPopUpButton& card = strip.AddPopUp(
        std::make_unique<CPPopUpButton>(&supervisor, nullptr, 0, nullptr, &strip, 1, 0, 3, 150, 26, 0),
        kCPToolbarItemLeft);
    EXPECT_EQ(card.GetWidth(), 150) << "room for the whole pop-up";
    CPButton& more = strip.AddButton(button(30), kCPToolbarItemRight);
    int16_t moreLeft = 0, cardLeft = 0, v = 0;
    more.GetPosition(moreLeft, v);
    card.GetPosition(cardLeft, v);
    EXPECT_LT(card.GetWidth(), 150);
    EXPECT_EQ(cardLeft + card.GetWidth() + 5, moreLeft) << "up to the right group, a margin between";
    EXPECT_EQ(left.GetWidth(), 180);
    strip.RemoveItem(more, true);
    EXPECT_EQ(card.GetWidth(), 150) << "its width back";
}

// In a toolbar strip the widened pop-up moves the items after it instead of running under them.
TEST_F(PopUps, APopUpThatWidensInAStripMovesTheNextItem)
{
    CPViewToolbarView strip(nullptr, &root, 3, 0, 100, 400, CPViewToolbarView::kHeight, 0, false);
    Str255 text;
    CPPopUpButton& popUp = strip.AddPopUp(
        std::make_unique<CPPopUpButton>(&supervisor, nullptr, 0, nullptr, &strip, 1, 0, 2, 150, 28, 0),
        kCPToolbarItemLeft);
    CPButton& plus = strip.AddButton(std::make_unique<CPButton>(nullptr, nullptr, 0, nullptr, &strip, 2, 0, 3, 50, 26,
                                                                0, false, nullptr),
                                     kCPToolbarItemLeft);
    popUp.AppendItem(P("Nouvelle feuille de filtres", text), true, false, true);
    popUp.AppendItem(P("Renommer la feuille de filtres", text), true, false, true);
    int16_t left = 0, top = 0, plusLeft = 0;
    popUp.GetPosition(left, top);
    plus.GetPosition(plusLeft, top);
    EXPECT_GE(plusLeft, left + popUp.GetWidth());
    strip.RemoveAllItems(true);
}

TEST_F(PopUps, APullDownKeepsItsTitleOutOfItemNumbers)
{
    CPPullDownButton pullDown(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 0, 120, 24, 0);
    Str255 text;
    pullDown.AppendItem(P("Imprimer", text), true, false, true);
    pullDown.AppendSeparator(true);
    pullDown.AppendItem(P("Exporter", text), true, false, true);
    auto* peer = dynamic_cast<CocoaPullDownButtonController*>(pullDown.GetPopUpButton());
    EXPECT_EQ(Items(peer->GetMenuPeer()), (std::vector<std::string>{"", "Imprimer", "", "Exporter"}));
    EXPECT_FALSE(peer->menuController().menu()->actions().front()->isVisible());
    pullDown.SetValue(1);
    EXPECT_EQ(peer->SelectedPlatformIndex(), 1);
    EXPECT_EQ(pullDown.GetValue(), 1);
    pullDown.RemoveAllItems();
    EXPECT_EQ(pullDown.CountItems(), 3);
}

// The command of a pull-down's chosen item reads that item as the value,
// the first time as the next.
TEST_F(PopUps, APullDownsCommandReadsTheItemJustChosen)
{
    struct Reader : CPCommandHandler {
        bool GetCommandStatus(CPCommandID, bool& enabled, bool&) override
        {
            enabled = true;
            return true;
        }
        bool DoCommand(CPCommandID) override
        {
            values.push_back(pullDown->GetValue());
            return true;
        }
        CPPullDownButton* pullDown = nullptr;
        std::vector<int32_t> values;
    } reader;
    CPPullDownButton pullDown(&reader, nullptr, 3125, nullptr, &root, 1, 0, 0, 120, 24, 0);
    reader.pullDown = &pullDown;
    Str255 text;
    for (const char* name : {"Unie", "Selon dépense/recette", "Selon prévu/engagé/pointé"})
        pullDown.AppendItem(P(name, text), true, false, true);
    auto* peer = dynamic_cast<CocoaPullDownButtonController*>(pullDown.GetPopUpButton());
    const QList<QAction*> actions = peer->menuController().menu()->actions();
    actions[3]->trigger();
    actions[2]->trigger();
    EXPECT_EQ(reader.values, (std::vector<int32_t>{3, 2}));
}

TEST_F(PopUps, ASetPopUpPutsItsEntriesAboveOneSeparator)
{
    Modes set;
    set.canAdd = false;
    CPResourceSetPopUpButton popUp(set, 0, 30, &supervisor, nullptr, 70, nullptr, &root, 1, 0, 0, 160, 24, 0, 9);
    CPMenuPeer& menu = *popUp.GetNSMenu();
    const std::vector<std::string> expected{"Modifier Carte...", "Modes...", "Trier...", "", "Chèque", "Carte",
                                            "Virement"};
    EXPECT_EQ(Items(menu), expected);
    EXPECT_EQ(popUp.GetValue(), 9);
    // Filled again and again: still one separator.
    set.names.push_back("Espèces");
    set.ids.push_back(12);
    set.BroadcastMessage(kCPResourceSetMessage, 4, nullptr);
    set.BroadcastMessage(kCPResourceSetMessage, 12, nullptr);
    std::vector<std::string> items = Items(menu);
    EXPECT_EQ(std::count(items.begin(), items.end(), ""), 1);
    EXPECT_EQ(items.size(), 8u);
    EXPECT_EQ(popUp.GetFixedItemCount(), 4);
    EXPECT_EQ(popUp.GetLastRecordItem(), 8);
}

TEST_F(PopUps, NoRecordSelectsTheLastFixedItemAndDisablesModify)
{
    Modes set;
    CPResourceSetPopUpButton popUp(set, 0, kCPSetPopUpModify, &supervisor, nullptr, 70, nullptr, &root, 1, 0, 0,
                                   160, 24, 0, 0);
    ASSERT_EQ(popUp.GetFixedItemCount(), 2);
    CPMenuPeer& menu = *popUp.GetNSMenu();
    EXPECT_EQ(popUp.CPPopUpButton::GetIntValue(), 2);
    std::string text;
    menu.GetItemText(1, text);
    EXPECT_EQ(text, "Modifier...");
    EXPECT_FALSE(menu.IsItemEnabled(1));
    // An id the set lacks behaves the same; a record names the entry.
    popUp.SetValue(77);
    EXPECT_EQ(popUp.GetValue(), 0);
    popUp.SetValue(2);
    menu.GetItemText(1, text);
    EXPECT_EQ(text, "Modifier Virement...");
    EXPECT_TRUE(menu.IsItemEnabled(1));
    EXPECT_EQ(popUp.GetValue(), 2);
}

TEST_F(PopUps, SortingAsksFirstAndCancellingStillSendsTheCommand)
{
    CPRecordingPresenter presenter;
    presenter.answer = false;
    Modes set;
    CPResourceSetPopUpButton popUp(set, 0, kCPSetPopUpSort, &supervisor, nullptr, 70, nullptr, &root, 1, 0, 0, 160,
                                   24, 0, 4);
    EXPECT_TRUE(popUp.ItemChosen(1));
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.asked[0]), "Vous ne pourrez pas revenir au tri précédent, continuer ?");
    EXPECT_EQ(set.sorts, 0);
    EXPECT_EQ(supervisor.done, std::vector<CPCommandID>{70});
    EXPECT_EQ(popUp.GetValue(), 4);
    presenter.answer = true;
    popUp.ItemChosen(1);
    EXPECT_EQ(set.sorts, 1);
}

} // namespace

}  // namespace file_cp_qt_pop_up_test
