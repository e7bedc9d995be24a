// Pop-ups, combo boxes, lists, lines, groups, choosers and the preferences
// dialog on the offscreen Qt panel; user events are sent inside the waits.
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPTestDialogDefinitions.h"
#include "tests/ui/platform/CPQtDialogScript.h"
#include "tests/ui/CPTestMenuDefinitions.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDialogComboItem.h"
#include "ui/CPDialogGroupItem.h"
#include "ui/CPDialogLineItem.h"
#include "ui/CPDialogListItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPPrefsDialog.h"
#include "ui/CPStackDialog.h"
#include "ui/platform/CocoaAlertPresenter.h"
#include "ui/platform/CocoaDialogItem.h"
#include "ui/platform/CocoaOpenFileDelegate.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace {

// Writes into the caller's buffer and returns it, so a call can stand as an argument. Two texts
// needed at the same time must have a buffer each.
ConstStringPtr P(const char* utf8, Str255 out) { return CPUTF8StringToPString(utf8, out); }
std::string UTF8(ConstStringPtr text) { return CPDialogTextToPlatform(text); }

// Null when the index has no peer, as for a user item merged into a combo box, or when the peer is
// of another kind. Callers that expect a widget check it or use it at once.
QWidget* WidgetAt(CPDialog& dialog, int16_t index)
{
    auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
    return item ? item->view() : nullptr;
}

// The texts in list order, with "-" for a separator, which Qt marks by the accessible description
// "separator". An item that is no combo box gives an empty list.
std::vector<std::string> Entries(CPDialog& dialog, int16_t index)
{
    auto* box = qobject_cast<QComboBox*>(WidgetAt(dialog, index));
    std::vector<std::string> out;
    for (int i = 0; box && i < box->count(); ++i)
        out.push_back(box->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator"
                          ? std::string("-")
                          : box->itemText(i).toStdString());
    return out;
}

// The user picks a choice (from 1) in a pop-up or combo box.
void Pick(CPDialog& dialog, int16_t index, int choice)
{
    // setCurrentIndex alone does not emit activated, the signal Qt keeps for a choice made by the
    // user, so it is emitted by hand afterwards. Choice 3 is index 2.
    auto* box = qobject_cast<QComboBox*>(WidgetAt(dialog, index));
    box->setCurrentIndex(choice - 1);
    emit box->activated(choice - 1);
}

// The timer of 0 fires only once an event loop runs, so the action happens inside WaitForAction
// and not before it. The action has to cause a hit, or the wait would go on.
int16_t WaitWith(CPDialog& dialog, std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
    return dialog.WaitForAction();
}

// Steps run one per tick, from inside whatever wait is running.
class Script : public CPQtDialogScript {
public:
    explicit Script(std::deque<std::function<void()>> steps) : CPQtDialogScript(std::move(steps), 20) {}
};

// Counts beeps in a variable of the fixture, held by reference. The object must therefore be
// replaced before that variable goes away.
class Beeps : public CPPlatformServices {
public:
    explicit Beeps(int& beeps) : fBeeps(beeps) {}
    void Beep() override { ++fBeeps; }

private:
    int& fBeeps;
};

// A resource set kept in memory. names and ids are parallel, so both must change together. Indexes
// count from 1, and 0 stands for an id that is not in the set.
class Modes : public CPMenuResourceSet {
public:
    int32_t CountResources() const override { return int32_t(names.size()); }
    StringPtr GetNameAtIndex(int32_t index, StringPtr out) const override
    {
        // Index 1 reads names[0]. The index must lie between 1 and the count, as nothing is
        // checked here.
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
    StringPtr GetResourceName(int16_t id, StringPtr out) const override
    {
        return GetNameAtIndex(GetIndexOfId(id), out);
    }
    void SortIndex() override { ++sorts; }
    StringPtr GetTypeLabel(StringPtr out) const override { return CPUTF8StringToPString("Mode", out); }
    StringPtr GetLabel3(StringPtr out) const override { return CPUTF8StringToPString("Modes", out); }
    // Either throws, so that a test can see how the caller recovers, or answers false for an add
    // given up. It never adds a record; Add does that.
    bool AddResourceWithDialog(ConstStringPtr, int16_t, int16_t&) override
    {
        if (addThrows)
            throw std::runtime_error("plein");
        return false;
    }
    void EditResourceWithDialog(int16_t, ConstStringPtr) override {}
    bool ChooseResources(ConstStringPtr, int16_t, bool, int16_t&) override { return false; }

    void Add(const char* name, int16_t id)
    {
        names.emplace_back(name);
        ids.push_back(id);
        // Listeners get a pointer to this local, so the id has to be read during the broadcast.
        // Both vectors are already complete by then, which lets a listener list the set again at
        // once.
        int16_t message = id;
        BroadcastMessage(kCPResourceSetMessage, 4, &message);
    }

    std::vector<std::string> names{"Chèque", "Carte"};
    std::vector<int16_t> ids{4, 9};
    int sorts = 0;
    bool addThrows = false;
};

class ItemsTest : public ::testing::Test {
protected:
    ItemsTest()
    {
        CPSetPlatformServices(std::make_unique<Beeps>(beeps));
        // 960: a pop-up, an edit field and user item merged into a combo, a
        // list, three user items for lines, a box, a title pop-up, a panel.
        definitions.Add(960, "Éléments", 0, 0, 600, 400, 12,
                        {{1, 1, 300, 82, 80, 20, "OK"},
                         {2, 3, 300, 110, 80, 20, "Annuler"},
                         {3, 10, 10, 10, 150, 16},
                         {4, 7, 10, 40, 100, 16},
                         {5, 20, 112, 40, 20, 16},
                         {6, 13, 10, 70, 150, 100},
                         {7, 20, 200, 10, 200, 10},
                         {8, 20, 200, 30, 10, 200},
                         {9, 20, 230, 30, 20, 20},
                         {10, 17, 300, 10, 150, 60},
                         {11, 10, 300, 150, 100, 16},
                         {12, 20, 420, 200, 50, 40}},
                        true);
        // 970 serves the preferences tests: item 6 is the list of panes and item 1 the OK button
        // that ends a run.
        definitions.Add(970, "Préférences", 0, 0, 500, 300, 7,
                        {{1, 1, 400, 250, 80, 20, "OK"},
                         {2, 3, 300, 250, 80, 20, "Annuler"},
                         {3, 3, 10, 250, 80, 20, "Un"},
                         {4, 3, 100, 250, 80, 20, "Deux"},
                         {5, 6, 150, 10, 300, 16},
                         {6, 13, 10, 10, 120, 200},
                         {7, 20, 150, 30, 300, 2}});
        // The separator counts as an entry, so in menu 300 "B" has the value 3 and the combo box
        // index 2.
        menus.Add({"Lettres", 300, 3, {{1, "line", "A", 0, "", 0, 0}, {2, "sep", "", 0, "", 0, 0},
                                       {3, "line", "B", 0, "", 0, 0}}});
        menus.Add({"Aucun", 301, 1, {{1, "line", "Aucun", 0, "", 0, 0}}});
        // Each entry is named by its own number, so the value chosen, the month and the text shown
        // agree: value 5 reads "5".
        CPMenuDefinitionRecord months{"Mois", 302, 12, {}};
        for (int16_t m = 1; m <= 12; ++m)
            months.items.push_back({m, "line", std::to_string(m), 0, "", 0, 0});
        menus.Add(months);
    }
    // The services installed by the constructor refer to beeps, which dies with the fixture, so
    // plain ones take their place while it still exists.
    ~ItemsTest() override { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }

    CPTestDialogDefinitions definitions;
    CPTestMenuDefinitions menus;
    CocoaAlertPresenter presenter;
    CocoaAlertAutoAnswer answers;
    int beeps = 0;
};

// ---------------------------------------------------------------------------
// Pop-ups and combo boxes

TEST_F(ItemsTest, APopUpKeepsItsFixedEntriesAndWaitsForTheHitToTakeAPick)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    {
        // The inner block ends the life of the item but not of the dialog, so the entries can be
        // read again after its destructor has run.
        CPDialogPopUpItem popUp(dialog, 3, 300, 1);
        EXPECT_EQ(popUp.CountItems(), 3);
        EXPECT_EQ(popUp.GetFixedCount(), 3);
        Str255 text;
        popUp.AppendItem(P("C", text));
        EXPECT_EQ(popUp.CountItems(), 4);
        popUp.RemoveAddedItems();
        EXPECT_EQ(popUp.CountItems(), 3);
        // Past the last entry nothing is read.
        P("inchangé", text);
        popUp.GetItemText(9, text);
        EXPECT_EQ(UTF8(text), "inchangé");

        // A pick ends the wait with the item's index, but the value stays 1 until DoItemHit takes
        // it over. Only the dirty mark is set at once.
        EXPECT_EQ(WaitWith(dialog, [&] { Pick(dialog, 3, 3); }), 3);
        EXPECT_EQ(popUp.GetValue(), 1);
        EXPECT_TRUE(popUp.IsDirty());
        EXPECT_FALSE(dialog.DoItemHit(3));
        EXPECT_EQ(popUp.GetValue(), 3);
        popUp.GetChosenText(text);
        EXPECT_EQ(UTF8(text), "B");
        popUp.SetValue(1);
        // A value set by the program is not a change made by the user, so it clears the mark.
        EXPECT_FALSE(popUp.IsDirty());
        // Left in place on purpose: the destructor has to remove it for the count after the block
        // to be 3.
        popUp.AppendItem(P("D", text));
    }
    // The item's entries go with it.
    EXPECT_EQ(Entries(dialog, 3).size(), 3u);
}

// The desktop offers Return to the open list as a shortcut, then presses it there (the press offered again on the
// way): one Return is one choice, each time the list opens.
TEST_F(ItemsTest, OneReturnInTheOpenListChoosesOnce)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPDialogPopUpItem popUp(dialog, 3, 300, 1);
    auto* box = qobject_cast<QComboBox*>(WidgetAt(dialog, 3));
    std::vector<int> chosen;
    // Collects each activation with its index from 0, so a Return handled twice would show as an
    // extra entry.
    QObject::connect(box, &QComboBox::activated, [&](int index) { chosen.push_back(index); });
    box->window()->show();
    box->setFocus();
    // The first time, one Down goes from "A" over the separator to "B", index 2. The second time
    // the list opens on "B" and Return takes it again, hence 2 and 2.
    for (const int downs : {1, 0}) {
        box->showPopup();
        QApplication::processEvents();
        QWidget* view = box->view();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        // The same key comes as two events: the offer as a shortcut, then the press. Both go to
        // the view of the list, and only one of them may choose.
        QKeyEvent offered(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent pressed(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(view, &offered);
        QApplication::sendEvent(view, &pressed);
        // Lets whatever the keys have posted run before the list is checked, so a late second
        // choice would be caught too.
        QApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
    }
    EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
}

TEST_F(ItemsTest, AResourceSetPopUpListsLeadingEntriesFixedOnesThenRecordsAndFollowsTheSet)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    Modes set;
    CPResourceSetPopUpItem popUp(dialog, 3, set, 301, 0, true, true, false, true, true);
    EXPECT_EQ(Entries(dialog, 3),
              (std::vector<std::string>{"Mode...", "Modifier...", "Trier...", "-", "Aucun", "Chèque", "Carte"}));
    // Positions count from 1: the three commands and the separator take 1 to 4, "Aucun" is 5 and
    // the first record 6.
    EXPECT_EQ(popUp.GetEntries().nonePosition, 5);
    EXPECT_EQ(popUp.GetEntries().firstResource, 6);
    popUp.SetValue(0);
    // The value is the id of a record, with 0 for none. None stands at position 5, which is index
    // 4 in the combo box.
    EXPECT_EQ(qobject_cast<QComboBox*>(WidgetAt(dialog, 3))->currentIndex(), 4);
    EXPECT_EQ(popUp.GetValue(), 0);
    popUp.SetValue(9);
    EXPECT_EQ(popUp.GetValue(), 9);

    // Add broadcasts its change and the item lists the set again by itself, which makes the new
    // record entry 8.
    set.Add("Virement", 2);
    EXPECT_EQ(Entries(dialog, 3).back(), "Virement");
    EXPECT_EQ(popUp.GetLastEntry(), 8);

    // Sorting asked and refused: the order and the choice stay.
    popUp.SetValue(9);
    // The answer is queued before the pick because the question is asked while the hit is handled.
    // Position 3 is "Trier...", and this answer leaves the set unsorted.
    answers.Push({2, ""});
    WaitWith(dialog, [&] { Pick(dialog, 3, 3); });
    EXPECT_FALSE(dialog.DoItemHit(3));
    EXPECT_EQ(set.sorts, 0);
    EXPECT_EQ(popUp.GetValue(), 9);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].message, "Attention, le tri précédent sera perdu, continuer ?");

    // An add that fails brings the choice back, with a beep.
    set.addThrows = true;
    // Position 1 is the entry that adds a record. The exception from the set must not leave
    // DoItemHit: it ends as one beep, with record 9 chosen again.
    WaitWith(dialog, [&] { Pick(dialog, 3, 1); });
    dialog.DoItemHit(3);
    EXPECT_EQ(popUp.GetValue(), 9);
    EXPECT_EQ(beeps, 1);
    // The modify entry names the record chosen before the pick.
    Str255 text;
    popUp.GetItemText(2, text);
    EXPECT_EQ(UTF8(text), "Modifier Carte...");

    // A record picked marks the item dirty.
    WaitWith(dialog, [&] { Pick(dialog, 3, 6); });
    dialog.DoItemHit(3);
    EXPECT_EQ(popUp.GetValue(), 4);
    EXPECT_TRUE(popUp.IsDirty());

    // Takes away the commands, the separator and the records; only the entry that came from menu
    // 301 is fixed.
    popUp.RemoveAddedItems();
    EXPECT_EQ(Entries(dialog, 3), (std::vector<std::string>{"Aucun"}));
}

TEST_F(ItemsTest, ComboKeysMoveTheChoiceAndNeverReachTheText)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    ASSERT_EQ(dialog.GetItemType(4), kItemTypeComboItem);
    // Edit field 4 and user item 5 became one combo box, which lives at index 4 and leaves 5
    // without a peer.
    EXPECT_EQ(dialog.GetPlatformItem(5), nullptr);
    int32_t position = -1;
    CPMonthsComboItem months(dialog, 4, 5, 302, 3, &position);
    struct Case {
        unsigned char key;
        uint16_t modifiers;
        int32_t value;
    };
    // The cases run on one item, each starting from the value the last one left. From 3, '7' gives
    // 7, '1' alone changes nothing, 31 goes to 8, 30 back to 7, and 8 returns to 1. There 30 has
    // nowhere to go, a digit with Command is ignored, and '9' gives 9.
    for (const Case& c : {Case{'7', 0, 7}, Case{'1', 0, 7}, Case{31, 0, 8}, Case{30, 0, 7}, Case{8, 0, 1},
                          Case{30, 0, 1}, Case{'9', kCPCommandKey, 1}, Case{'9', 0, 9}}) {
        unsigned char key = c.key;
        // The answer is false even for a key that changed the choice, so no key is passed on to be
        // typed as text.
        EXPECT_FALSE(months.HandleKey(c.modifiers, key)) << int(c.key);
        EXPECT_EQ(months.GetValue(), c.value) << int(c.key);
    }
    // Typed in the field, a digit chooses and leaves no character behind.
    auto* box = qobject_cast<QComboBox*>(WidgetAt(dialog, 4));
    box->lineEdit()->setFocus();
    QTest::keyClick(box->lineEdit(), Qt::Key_5);
    EXPECT_EQ(months.GetValue(), 5);
    EXPECT_EQ(box->currentText().toStdString(), "5");
    // Ending the none state goes to the first month and not back to the 5 chosen before it.
    months.SetNone(true);
    EXPECT_TRUE(months.IsNone());
    months.SetNone(false);
    EXPECT_EQ(months.GetValue(), 1);
}

// A field left, or given a number while the focus is elsewhere, reads from its first digit though the number is
// longer than the field; the field being typed in keeps its end where the typing is.
TEST_F(ItemsTest, AFieldLeftShowsItsTextFromItsStart)
{
    definitions.Add(961, "Ligne", 0, 0, 300, 100, 3,
                    {{1, 1, 200, 60, 80, 20, "OK"}, {2, 7, 10, 10, 52, 16}, {3, 7, 80, 10, 52, 16}});
    CPDialog dialog(961, 0, nullptr, 1, 2);
    auto* price = qobject_cast<QLineEdit*>(WidgetAt(dialog, 2));
    auto* other = qobject_cast<QLineEdit*>(WidgetAt(dialog, 3));
    ASSERT_TRUE(price && other);
    // The character at the field's left edge as it is drawn: 0 when the text reads from its start.
    const auto first = [](QLineEdit& field) {
        // QLineEdit works out its scrolling as it paints, so the field is painted first; without
        // that the position could be the one from before the change.
        field.grab();
        return field.cursorPositionAt(QPoint(5, field.height() / 2));
    };
    // Focus events are sent straight to the field, so this test does not depend on its window
    // being active.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(price, &in);
    price->clear();
    // Twelve characters do not fit in a field 52 wide, so typing them scrolls the beginning out of
    // view.
    QTest::keyClicks(price, "1234567,5600");
    ASSERT_EQ(price->text().toStdString(), "1234567,5600");
    EXPECT_GT(first(*price), 0) << "the typing shows where it goes";
    for (const Qt::FocusReason left : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
        QApplication::sendEvent(price, &in);
        // Brings the caret, and with it the view, back to the end, so each way of leaving starts
        // from a scrolled field.
        price->end(false);
        QFocusEvent out(QEvent::FocusOut, left);
        QApplication::sendEvent(price, &out);
        EXPECT_EQ(first(*price), 0) << "left by " << left;
    }
    dialog.GetPlatformItem(3)->SetText("9876543,2100");
    EXPECT_EQ(first(*other), 0);
}

// A field left for a button that inserts into it (a label criterion's "et" and "ou", "Dico"): shown from its start
// once left, it still takes the insertion at its caret, over what was selected, and gives that selection.
TEST_F(ItemsTest, AFieldLeftForAButtonInsertsAtItsCaret)
{
    definitions.Add(962, "Libellé", 0, 0, 300, 100, 2, {{1, 1, 200, 60, 80, 20, "OK"}, {2, 7, 10, 10, 150, 16}});
    struct Case {
        const char* typed;
        int from, to; // the selection left, from 0, end excluded
        char inserted;
        const char* selected;
        const char* shown;
    } cases[] = {{"abc", 3, 3, '&', "", "abc&"}, {"abcd", 2, 2, '|', "", "ab|cd"}, {"abcd", 1, 3, '&', "bc", "a&d"}};
    // With "abcd" and the selection 1 to 3, "bc" is reported and '&' replaces it, giving "a&d".
    // With 2 to 2 nothing is selected and '|' goes in between: "ab|cd".
    for (const Case& c : cases) {
        // A new dialog for each case, so no text, caret or selection is carried over.
        CPDialog dialog(962, 0, nullptr, 1, 2);
        Str255 empty = {0};
        CPDialogTextItem field(dialog, 2, empty, false, 255);
        auto* edit = qobject_cast<QLineEdit*>(WidgetAt(dialog, 2));
        ASSERT_NE(edit, nullptr);
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(edit, &in);
        QTest::keyClicks(edit, c.typed);
        edit->setSelection(c.from, c.to - c.from);
        // The focus leaves before the selection is read and the character inserted, as it does
        // when a button is clicked. Both must still work from the caret and selection the user
        // left.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(edit, &out);
        Str255 selected;
        field.GetSelectedText(selected);
        EXPECT_EQ(CPPStringToUTF8String(selected), c.selected) << c.typed;
        field.InsertChar((unsigned char)c.inserted);
        Str255 text;
        field.GetText(text);
        EXPECT_EQ(CPPStringToUTF8String(text), c.shown) << c.typed << " " << c.from;
    }
}

// An article's dialog whose item 3 is a combo box 70 wide holding three categories, longer than it.
struct ArticleCombo {
    explicit ArticleCombo(CPTestDialogDefinitions& definitions, int16_t id)
    {
        definitions.Add(id, "Article", 0, 0, 300, 100, 3,
                        {{1, 1, 200, 60, 80, 20, "OK"}, {2, 7, 10, 10, 52, 16}, {3, 11, 80, 10, 70, 16}});
        dialog = std::make_unique<CPDialog>(id, 0, nullptr, 1, 2);
        box = qobject_cast<QComboBox*>(WidgetAt(*dialog, 3));
        // Without a combo box that can be edited the entries are not added, and the tests check
        // box and its line edit before going on. Values count from 0, so 1 is "Ventes de
        // marchandises" and 2 "Prestations de services".
        if (box && box->lineEdit())
            for (const char* name : {"Non définie", "Ventes de marchandises", "Prestations de services"})
                dialog->GetPlatformItem(3)->GetEntries()->AddItem(name, true, false, 0);
    }
    // The character at the box's left edge as it is drawn: 0 when its text reads from its start.
    int First() const
    {
        // Painted first for the same reason as a plain field: the scrolling is settled by the
        // painting.
        box->lineEdit()->grab();
        return box->lineEdit()->cursorPositionAt(QPoint(3, box->lineEdit()->height() / 2));
    }
    std::unique_ptr<CPDialog> dialog;
    QComboBox* box = nullptr;
};

// A combo box given a choice longer than the box while the focus is elsewhere (as a record's dialog opens, or as a
// choice is made from the program) shows it from its first letter; the box being typed in keeps its end in view.
TEST_F(ItemsTest, AComboShowsItsChoiceFromItsStart)
{
    ArticleCombo combo(definitions, 962);
    ASSERT_TRUE(combo.box && combo.box->lineEdit());
    CPDialog& dialog = *combo.dialog;
    QComboBox* box = combo.box;
    const auto first = [&combo] { return combo.First(); };
    // Going 1, 2, 1 replaces each long text by the other, so a scroll left over from the previous
    // choice would show.
    for (const int choice : {1, 2, 1}) {
        dialog.GetPlatformItem(3)->SetValue(choice);
        ASSERT_EQ(box->currentText().toStdString(), choice == 1 ? "Ventes de marchandises" : "Prestations de services");
        EXPECT_EQ(first(), 0) << "choice " << choice;
    }
}

// A choice picked in a combo box that has the focus (the pointer in its list, or the keys) reads from its first
// letter too, and stays whole and chosen: a key typed then replaces it.
TEST_F(ItemsTest, AComboFocusedShowsItsPickFromItsStart)
{
    ArticleCombo combo(definitions, 963);
    ASSERT_TRUE(combo.box && combo.box->lineEdit());
    CPDialog& dialog = *combo.dialog;
    QComboBox* box = combo.box;
    QLineEdit& line = *box->lineEdit();
    const auto first = [&combo] { return combo.First(); };
    struct Case {
        const char* how;
        std::function<void()> pick;
        const char* chosen;
    } cases[] = {
        {"the pointer in the list",
         [&] {
             // Goes through the real list: it is opened and the middle of its third row clicked,
             // in coordinates of the viewport, where the view takes its mouse events.
             box->showPopup();
             QAbstractItemView* list = box->view();
             const QRect row = list->visualRect(list->model()->index(2, 0));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
         },
         "Prestations de services"},
        {"the down arrow", [&] { QTest::keyClick(&line, Qt::Key_Up); }, "Ventes de marchandises"},
        {"the down arrow again", [&] { QTest::keyClick(&line, Qt::Key_Down); }, "Prestations de services"},
    };
    // The whole table runs inside one wait, as picks do in use, and the hit on item 1 comes after
    // the last case.
    WaitWith(dialog, [&] {
        // Starts from the short "Non définie", so the first pick is a real change.
        dialog.GetPlatformItem(3)->SetValue(0);
        box->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window())) << box->window()->isVisible();
        line.setFocus();
        ASSERT_TRUE(line.hasFocus());
        for (const Case& c : cases) {
            c.pick();
            // The offscreen platform leaves the window inactive once the list has closed.
            if (!line.hasFocus()) {
                box->window()->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(box->window()));
            }
            // The focus has to be in the line here, or the next two checks would only show how a
            // combo box behaves without it.
            EXPECT_TRUE(line.hasFocus()) << c.how;
            EXPECT_EQ(box->currentText().toStdString(), c.chosen) << c.how;
            EXPECT_EQ(first(), 0) << c.how;
            // The whole text is selected, which is what makes the next key typed replace the
            // choice.
            EXPECT_EQ(line.selectedText(), line.text()) << c.how;
        }
        dialog.DoItemHit(1);
    });
}

// ---------------------------------------------------------------------------
// Lists

class TextList : public ItemsTest {
protected:
    // One buffer serves all the rows in turn: each text is converted and added before the next one
    // overwrites it.
    void Fill(CPDialogTextListItem& list, std::initializer_list<const char*> rows)
    {
        Str255 text;
        for (const char* row : rows)
            list.AddTextRow(P(row, text), false);
    }
    // Reads the rows back in order. Rows count from 0, unlike the items and menu entries of the
    // dialog.
    std::vector<std::string> Rows(CPDialogTextListItem& list)
    {
        std::vector<std::string> out;
        for (int16_t r = 0; r < list.CountRows(); ++r) {
            Str255 text;
            list.GetRowText(r, text);
            out.push_back(UTF8(text));
        }
        return out;
    }
    // The first selected row, or -1 when there is none, so that an empty selection can stand in a
    // table of cases.
    int16_t Selected(CPDialogListItem& list)
    {
        int16_t row = -1;
        return list.GetFirstSelectedRow(row) ? row : int16_t(-1);
    }
};

TEST_F(TextList, KeysMoveTheSelectionWithinTheRows)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPDialogTextListItem list(dialog, 6);
    Fill(list, {"a", "b", "c", "d", "e"});
    struct Case {
        int16_t before;
        unsigned char key;
        int16_t after;
    };
    // In five rows, 31 and 30 move by one and stop at the ends: from 4, 31 stays at 4. Keys 1 and
    // 11 go to row 0, 4 and 12 to the last row. Without a selection 30 does nothing, while 12
    // still finds row 4.
    for (const Case& c : {Case{2, 31, 3}, Case{2, 4, 4}, Case{4, 31, 4}, Case{-1, 30, -1}, Case{3, 30, 2},
                          Case{3, 1, 0}, Case{3, 11, 0}, Case{-1, 12, 4}}) {
        // A row of -1 clears the selection, which is how the cases without one begin.
        list.SelectOnlyRow(c.before);
        // The qualified name calls the handling of the base class directly, so the search by
        // typing of the text list takes no part.
        list.CPDialogListItem::HandleKeyDown(c.key, 0);
        EXPECT_EQ(Selected(list), c.after) << int(c.key) << " from " << c.before;
    }
    // Command-A selects all only where several rows may be.
    list.CPDialogListItem::HandleKeyDown('a', kCPCommandKey);
    EXPECT_FALSE(list.IsRowSelected(0) && list.IsRowSelected(1));
    list.SetSingleSelection(false);
    list.CPDialogListItem::HandleKeyDown('a', kCPCommandKey);
    EXPECT_TRUE(list.IsRowSelected(0) && list.IsRowSelected(4));
}

TEST_F(TextList, TypeAheadFindsRowsByTheirBeginningWithinASecond)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPDialogTextListItem list(dialog, 6);
    uint32_t now = 1000;
    // The list reads the time through this function, so the test moves now by hand instead of
    // waiting. now is captured by reference and must outlive the list's last key.
    list.SetTickClock([&] { return now; });
    Fill(list, {"Alpha", "beta", "Gamma"});
    list.HandleKeyDown('b', 0);
    // After 30 ticks the 'e' joins the 'b' and "be" is searched. After a gap of 120 the typing
    // starts again: 'g' is looked for alone and finds "Gamma", so case does not matter.
    now += 30;
    list.HandleKeyDown('e', 0);
    EXPECT_EQ(Selected(list), 1);
    Str255 typed;
    list.GetTypedText(typed);
    EXPECT_EQ(UTF8(typed), "be");
    now += 120;
    list.HandleKeyDown('g', 0);
    EXPECT_EQ(Selected(list), 2);
    now += 120;
    list.HandleKeyDown('a', 0);
    EXPECT_EQ(Selected(list), 0);
    // Digits that begin no row name a row from 1.
    now += 120;
    // No row begins with "3", so the number is taken as a place from 1: the third row, which is
    // row 2.
    list.HandleKeyDown('3', 0);
    EXPECT_EQ(Selected(list), 2);
    // Return, Escape and Tab are no search.
    list.HandleKeyDown(13, 0);
    // Still "3": the Return neither joined the text nor cleared it.
    list.GetTypedText(typed);
    EXPECT_EQ(UTF8(typed), "3");
}

TEST_F(TextList, RowsMoveByMoveSelectedRowsAndByADropWithinTheList)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPDialogTextListItem list(dialog, 6);
    Fill(list, {"r0", "r1", "r2", "r3", "r4", "r5"});
    list.SetSingleSelection(false);
    list.SetRowSelected(2, true);
    list.SetRowSelected(4, true);
    // The rows moved keep their order among themselves, r2 before r4, and the others close up
    // behind them.
    list.MoveSelectedRowsTo(0);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"r2", "r4", "r0", "r1", "r3", "r5"}));

    struct Moves : CPDialogTextListItem {
        using CPDialogTextListItem::CPDialogTextListItem;
        // Notes the moves asked for and leaves the rows where they are, so the numbers of the
        // later drops still mean the same rows.
        bool MoveRow(int16_t from, int16_t to) override
        {
            moves.emplace_back(from, to);
            return true;
        }
        std::vector<std::pair<int16_t, int16_t>> moves;
    } drops(dialog, 6);
    // This second list stands on the same item 6, and the drops made through the peer reach it.
    CPDialogItemPeer* peer = dialog.GetPlatformItem(6);
    peer->DropRow(2, 5);
    EXPECT_TRUE(drops.moves.empty()) << "dragging is off by default";
    drops.SetAllowsDrag(true);
    peer->DropRow(2, 5);
    peer->DropRow(5, 2);
    peer->DropRow(3, 3);
    // A drop names the gap before a row. Row 2 dropped at 5 ends at 4, since taking it out shifts
    // the rows after it; row 5 dropped at 2 goes to 2. Row 3 dropped at 3 would not move, so no
    // move is asked for.
    EXPECT_EQ(drops.moves, (std::vector<std::pair<int16_t, int16_t>>{{2, 4}, {5, 2}}));
}

// A list whose rows the program draws (the invoice's lines) reads what each
// row draws to a screen reader.
TEST_F(TextList, ADrawnListsRowsReadWhatTheyDraw)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    struct Drawn : CPDialogListItem {
        using CPDialogListItem::CPDialogListItem;
        void DrawRow(CPGraphicEnv& env, int16_t row, const Rect& rect, bool) override
        {
            Str255 text;
            env.DrawStringAt(rect.left, rect.bottom, P(row == 0 ? "ABC1" : "AB2", text));
            env.DrawStringRight(rect.right, rect.bottom, P(row == 0 ? "12,50" : "5,00", text));
        }
    } lines(dialog, 6);
    // The rows have no text of their own, so what the model answers can only come from DrawRow.
    lines.AddEmptyRows(2);
    auto* view = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(6));
    ASSERT_NE(view, nullptr);
    auto* list = qobject_cast<QAbstractItemView*>(view->view());
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    // The two texts the row draws, its code and its amount, are joined by a space.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("ABC1 12,50"));
    EXPECT_EQ(model->data(model->index(1, 0), Qt::AccessibleTextRole).toString(), QStringLiteral("AB2 5,00"));
}

// A user item the program draws (the invoice's totals box) reads its drawn texts to a screen reader.
TEST_F(ItemsTest, ADrawnUserItemReadsItsTexts)
{
    CPDialog dialog(950, 0, nullptr, 1, 2);
    struct Totals : CPDialogCustomItem {
        using CPDialogCustomItem::CPDialogCustomItem;
        void Draw(CPGraphicEnv& env, const Rect& area) override
        {
            Str255 text;
            env.DrawStringRight(area.right, area.bottom, P("25,00 HT, 0,00 TVA, 25,00 TTC", text));
        }
    } totals(dialog, 14);
    auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(14));
    ASSERT_NE(item, nullptr);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(item->view());
    ASSERT_NE(reader, nullptr);
    // The name is the text passed to the environment while drawing, as the item is given no other
    // one.
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("25,00 HT, 0,00 TVA, 25,00 TTC"));
    EXPECT_EQ(reader->role(), QAccessible::StaticText);
}

TEST_F(TextList, AResourceSetListShowsItsNoneRowFollowsTheSetAndMarksInTheRows)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    Modes set;
    set.names.push_back("Virement");
    set.ids.push_back(2);
    // The row for none comes first with id 0, so record i of the vectors, from 0, stands at row i
    // + 1.
    CPResourceSetListItem list(dialog, set, true, nullptr, 6);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Non défini", "Chèque", "Carte", "Virement"}));
    // Put in at the same place in both vectors, which must stay parallel, and then announced by
    // hand because Add only appends.
    set.names.insert(set.names.begin() + 1, "Espèces");
    set.ids.insert(set.ids.begin() + 1, 7);
    int16_t message = 7;
    set.BroadcastMessage(kCPResourceSetMessage, 4, &message);
    EXPECT_EQ(list.CountRows(), 5);
    // The record announced becomes the selected one: place 1 in the vectors, hence row 2.
    EXPECT_EQ(Selected(list), 2);
    EXPECT_EQ(Rows(list)[2], "Espèces");

    CPArray_T<int16_t> ids;
    list.SelectOnlyRow(0);
    list.GetSelectedIds(ids);
    ASSERT_EQ(ids.GetCount(), 1u);
    int16_t id = -1;
    // CPArray_T counts from 1, so this is the first id. It started at -1 to show that the 0 was
    // written.
    ids.GetItem(1, id);
    EXPECT_EQ(id, 0);

    list.SetMarksEnabled(true);
    ids.RemoveAllItems();
    ids.AddItem(9);
    ids.AddItem(55);
    // The rows are now none, 4, 7, 9, 2, so id 9 is row 3. Id 55 is in no row and is passed over.
    // With marks enabled the ids show as marks in the rows.
    list.SelectIds(ids);
    EXPECT_TRUE(list.GetRowMark(3));
    EXPECT_FALSE(list.GetRowMark(1));
    list.ToggleRowMark(3);
    EXPECT_FALSE(list.GetRowMark(3));
}

// ---------------------------------------------------------------------------
// Lines and groups

TEST_F(ItemsTest, LinesBecomeThreePixelBandsAlongTheirLongSide)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    struct Case {
        int16_t index;
        bool horizontal;
    };
    // Item 7 is 200 wide and 10 high, so it lies flat; item 8 is the reverse. Item 9 is 20 by 20,
    // and a square counts as vertical.
    for (const Case& c : {Case{7, true}, Case{8, false}, Case{9, false}}) {
        Rect before;
        // Read before the line item is made, because its constructor is what narrows the
        // rectangle.
        dialog.GetItemRect(c.index, before);
        CPDialogLineItem line(dialog, c.index, true);
        Rect after;
        line.GetRect(after);
        EXPECT_EQ(after.bottom - after.top, c.horizontal ? 3 : before.bottom - before.top) << c.index;
        EXPECT_EQ(after.right - after.left, c.horizontal ? before.right - before.left : 3) << c.index;
        // Draws into a recorder and not on the panel, so the direction can be read from the one
        // stroke: equal vertical ends mean a horizontal line.
        CPRecordingGraphicEnv env(Rect{0, 0, after.bottom, after.right}, true);
        line.Draw(env, Rect{});
        const auto strokes = env.Only("line");
        ASSERT_EQ(strokes.size(), 1u) << c.index;
        EXPECT_EQ(strokes[0].from.y == strokes[0].to.y, c.horizontal) << c.index;
    }
}

TEST_F(ItemsTest, GroupsShowTheirFramePanelsStandAtThePopUpsPlace)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPDialogGroupBoxItem box(dialog, 10, 3, 6);
    box.Hide();
    EXPECT_FALSE(dialog.GetPlatformItem(10)->IsShown());
    box.Show();
    EXPECT_TRUE(dialog.GetPlatformItem(10)->IsShown());

    CPDialogGroupBoxPopUpItem choice(dialog, 11, 9, 302, 1);
    choice.Show();
    // Item 9 only gives a place: it stays hidden when the pop-up is shown, and the panel made next
    // takes its top left corner.
    EXPECT_FALSE(dialog.GetPlatformItem(9)->IsShown());
    CPDialogPanelItem panel(dialog, 12, 7, 8, choice, true);
    Rect a, b;
    dialog.GetItemRect(12, a);
    dialog.GetItemRect(9, b);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.left, b.left);
    EXPECT_TRUE(dialog.GetPlatformItem(12)->IsShown());
    panel.SetVisible(false);
    EXPECT_FALSE(dialog.GetPlatformItem(12)->IsShown());
    EXPECT_EQ(choice.GetRanges().GetCount(), 0u);

    // As with a plain pop-up, the pick counts only once the hit is handled.
    WaitWith(dialog, [&] { Pick(dialog, 11, 3); });
    dialog.DoItemHit(11);
    EXPECT_EQ(choice.GetValue(), 3);
}

// ---------------------------------------------------------------------------
// Choosers

TEST_F(TextList, AChooserEnablesOkWithASelectionAndTabConfirmsWithTheKey)
{
    // Starts as true, so the false expected below can only have been read from the button by the
    // script.
    bool okEnabled = true;
    int16_t id = -1;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t position = -1;
    CPChooseItemListDialog chooser(nullptr, nullptr, false);
    Fill(chooser.List(), {"Alpha", "beta", "Gamma"});
    auto* view = qobject_cast<QListView*>(WidgetAt(chooser, 3));
    // Each step runs in its own turn of the wait inside Choose. With nothing selected OK is off; G
    // selects "Gamma", row 2; then Shift-Tab confirms, and the caller gets the tab character, 9,
    // with its modifier.
    Script script({[&] { okEnabled = WidgetAt(chooser, 1)->isEnabled(); },
                   [&] {
                       view->setFocus();
                       QTest::keyClick(view, Qt::Key_G);
                   },
                   [&] { QTest::keyClick(view, Qt::Key_Tab, Qt::ShiftModifier); }});
    EXPECT_TRUE(chooser.Choose(id, typed, modifiers, position));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(typed, 9);
    EXPECT_EQ(modifiers, kCPShiftKey);
}

TEST_F(TextList, TabWithoutASelectionClosesTheChooserWithoutAChoice)
{
    int16_t id = -1;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t position = -1;
    CPChooseItemListDialog chooser(nullptr, nullptr, false);
    Fill(chooser.List(), {"Alpha"});
    auto* view = qobject_cast<QListView*>(WidgetAt(chooser, 3));
    Script script({[&] {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Tab);
    }});
    // Nothing was selected, so the answer is false and the caller's id and key keep the values
    // they had.
    EXPECT_FALSE(chooser.Choose(id, typed, modifiers, position));
    EXPECT_EQ(id, -1);
    EXPECT_EQ(typed, 0);
}

TEST_F(ItemsTest, TheResourceChooserMapsRowsToIdsWithAndWithoutTheNoneRow)
{
    Modes set;
    CPChooseResourceSetDialog withNone(nullptr, nullptr, set, true, nullptr, false);
    CPChooseResourceSetDialog without(nullptr, nullptr, set, false, nullptr, true);
    struct Case {
        CPChooseResourceSetDialog& chooser;
        int16_t id;
        int16_t row;
    };
    // With the none row, none is row 0 and id 9, the second record, is row 2; without it, id 9 is
    // row 1. The unknown id 77 falls back to row 0 in both.
    for (const Case& c : {Case{withNone, 0, 0}, Case{withNone, 9, 2}, Case{withNone, 77, 0}, Case{without, 4, 0},
                          Case{without, 9, 1}, Case{without, 77, 0}})
        EXPECT_EQ(c.chooser.IdToRow(c.id), c.row) << c.id;
    EXPECT_EQ(withNone.RowToId(0), 0);
    EXPECT_EQ(withNone.RowToId(1), 4);
    EXPECT_EQ(without.RowToId(1), 9);
    // A row past the end gives id 0 and reads nothing beyond the set.
    EXPECT_EQ(without.RowToId(5), 0);

    // The none row chosen answers true with id 0.
    int16_t id = 9;
    int32_t position = -1;
    Script script({[&] { withNone.List().SelectOnlyRow(0); }, [&] { WidgetAt(withNone, 1)->setFocus(); },
                   [&] { qobject_cast<QAbstractButton*>(WidgetAt(withNone, 1))->click(); }});
    EXPECT_TRUE(withNone.ChooseDefault(id, position));
    EXPECT_EQ(id, 0);
}

// Alone in its window, a chooser's list reads as the window's title, what it chooses.
TEST_F(ItemsTest, AChoosersListReadsAsItsWindowsTitle)
{
    Modes set;
    Str255 title, question;
    CPChooseResourceSetDialog rates(P("Taux de TVA", title), nullptr, set, true, nullptr, false);
    CPChooseItemListDialog months(P("Mois", question), nullptr, false);
    for (CPDialog* chooser : {static_cast<CPDialog*>(&rates), static_cast<CPDialog*>(&months)}) {
        Str255 shown;
        chooser->GetTitle(shown);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(WidgetAt(*chooser, 3));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text(QAccessible::Name).toStdString(), CPPStringToUTF8String(shown));
        // Two empty texts would pass the comparison above, so the name must also be there.
        EXPECT_FALSE(list->text(QAccessible::Name).isEmpty());
    }
}

TEST_F(ItemsTest, ManyChoicesPreselectAndWriteTheirHandle)
{
    CPChooseMonthDialog months(nullptr, nullptr);
    bool all[12];
    // All months start as true, yet with these arguments no row is selected at first. Only the row
    // the script selects may be true afterwards, so the call has to clear the other eleven.
    std::fill(std::begin(all), std::end(all), true);
    bool emptyAtStart = false;
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t position = -1;
    Script script({[&] {
                       int16_t row;
                       emptyAtStart = !months.List().GetFirstSelectedRow(row);
                       months.List().SetRowSelected(4, true);
                       // Posts the hit on item 1 from inside the wait, which ends it as a click
                       // would.
                       months.PostItemHit(1);
                   }});
    EXPECT_TRUE(months.ChooseMonths(all, false, false, typed, modifiers, position));
    EXPECT_TRUE(emptyAtStart);
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(all[m], m == 4) << m;

    // With the all flag and as many ids as rows, every row is selected.
    CPChooseItemListDialog chooser(nullptr, nullptr, false);
    Str255 text;
    for (const char* row : {"a", "b", "c"})
        chooser.List().AddTextRow(P(row, text), false);
    // The first word is the count and the ids follow. Here 3 ids meet 3 rows, which with the all
    // flag selects every row although none of them has the id 40, 41 or 42.
    const int16_t words[] = {3, 40, 41, 42};
    Handle ids = CPNewHandleWithData(words, sizeof words);
    bool allSelected = false;
    Script next({[&] { allSelected = chooser.List().IsRowSelected(0) && chooser.List().IsRowSelected(2); },
                 [&] { chooser.PostItemHit(1); }});
    EXPECT_TRUE(chooser.ChooseManyIntoHandleDefault(ids, false, true, position));
    EXPECT_TRUE(allSelected);
    // The handle is written again with the count and the rows chosen: 3, 0, 1, 2, four words of
    // two bytes. It is dereferenced only after the call, because resizing a handle can move its
    // block.
    ASSERT_EQ(CPGetHandleSize(ids), 8u);
    const auto* out = reinterpret_cast<const int16_t*>(*ids);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[3], 2);
    CPDisposeHandle(ids);
}

// ---------------------------------------------------------------------------
// Preferences

class Pane : public CPPrefsPane {
public:
    Pane(CPPrefsDialog& dialog, int16_t id, const char* name, std::vector<std::string>& saved)
        : CPPrefsPane(dialog, id, CPUTF8StringToPString(name, fName), 0, 0, CPUTF8StringToPString(name, fName)),
          fSaved(saved), fLabel(name)
    {
    }
    // Throws before noting the label, so saved lists only the panes whose save succeeded.
    void Save() override
    {
        if (saveThrows)
            throw std::runtime_error("disque");
        fSaved.push_back(fLabel);
    }
    // Counts before it may throw, so runs includes a run that failed.
    int16_t Run(int16_t first, void* data) override
    {
        ++runs;
        if (runThrows)
            throw std::runtime_error("panne");
        return CPPrefsPane::Run(first, data);
    }
    bool runThrows = false;
    bool saveThrows = false;
    int runs = 0;

private:
    Str255 fName;
    std::vector<std::string>& fSaved;
    std::string fLabel;
};

TEST_F(ItemsTest, PreferencesSaveTheChangedPanesOnOk)
{
    std::vector<std::string> saved;
    CPPrefsDialog dialog(970, nullptr, true);
    Pane general(dialog, 10, "Général", saved), display(dialog, 20, "Affichage", saved),
        other(dialog, 30, "Divers", saved);
    general.SetDirty(true);
    display.SetDirty(true);
    display.saveThrows = true;
    other.SetDirty(false);
    auto* view = qobject_cast<QListView*>(WidgetAt(dialog, 6));
    // Clicks the middle of a row, counted from 0 in the sorted order shown and not in the order
    // the panes were made.
    auto click = [&](int row) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    };
    // No pane has id 99, so the run begins with "Affichage". Clicking its own row must not run it
    // again, hence one run each for it and "Général", whose id 10 is written back as the last pane
    // shown.
    int16_t paneId = 99;
    // Sorted: Affichage, Divers, Général. The unknown id shows the first.
    Script script({[&] { click(0); },  // the current pane's row again: nothing
                   [&] { click(2); },  // Général
                   [&] { qobject_cast<QAbstractButton*>(WidgetAt(dialog, 1))->click(); }});
    dialog.Run(paneId, nullptr);
    EXPECT_EQ(display.runs, 1);
    EXPECT_EQ(general.runs, 1);
    EXPECT_EQ(paneId, 10);
    // "Affichage" is dirty but throws, which costs a beep and does not stop "Général" from being
    // saved. "Divers" is not dirty and is not asked to save.
    EXPECT_EQ(saved, (std::vector<std::string>{"Général"}));
    EXPECT_EQ(beeps, 1) << "the failed save";
    // Records count from 1 to 3 here, so 0 and 4 lie just outside and both give id 0.
    EXPECT_EQ(dialog.GetRecords().GetIdAt(0), 0);
    EXPECT_EQ(dialog.GetRecords().GetIdAt(4), 0);
}

TEST_F(ItemsTest, APaneThatFailsBeepsAndNothingIsSaved)
{
    std::vector<std::string> saved;
    CPPrefsDialog dialog(970, nullptr, false);
    Pane first(dialog, 1, "Un", saved), second(dialog, 2, "Deux", saved);
    first.SetDirty(true);
    second.runThrows = true;
    auto* view = qobject_cast<QListView*>(WidgetAt(dialog, 6));
    int16_t paneId = 1;
    // A single step and no click on OK: the exception from the second pane is enough to end the
    // run.
    Script script({[&] {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(1, 0)).center());
    }});
    dialog.Run(paneId, nullptr);
    // The pane that failed is not reported as the last one, and the first pane stays unsaved
    // although it is dirty.
    EXPECT_EQ(paneId, 1);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(beeps, 1);
}

// ---------------------------------------------------------------------------
// The dialog's environment, the splash, the open panel's filter

TEST_F(ItemsTest, TheDialogKeepsOneDrawingEnvironment)
{
    CPDialog dialog(960, 0, nullptr, 1, 2);
    CPGraphicEnv* env = dialog.GetGraphicEnv();
    ASSERT_NE(env, nullptr);
    // The same pointer both times, so what a caller sets on the environment is still there at its
    // next call.
    EXPECT_EQ(dialog.GetGraphicEnv(), env);
    Str255 text;
    EXPECT_GT(env->TextWidth(P("Mesure", text)), 0);
}

TEST_F(ItemsTest, ASplashWithoutDurationStaysUntilAnActionItsFirstItemHidden)
{
    CPSplashDialog splash(960, 0);
    // Both start as the opposite of what is expected, so the step has to run for the test to pass.
    bool firstShown = true, visible = false;
    Script script({[&] {
                       firstShown = splash.GetPlatformItem(1)->IsShown();
                       visible = splash.IsVisible();
                   },
                   [&] { qobject_cast<QAbstractButton*>(WidgetAt(splash, 2))->click(); }});
    splash.Run();
    EXPECT_FALSE(firstShown);
    EXPECT_TRUE(visible);
}

TEST(OpenFileDelegate, OffersFilesOfTheTypesAskedAndThoseWithoutAType)
{
    const OSType types[] = {CPFourCC("TEXT"), CPFourCC("ttxt")};
    CocoaOpenFileDelegate delegate(types);
    EXPECT_EQ(delegate.GetTypes(), (std::vector<std::string>{"TEXT", "ttxt"}));
    OSType type = 0;
    // The reader ignores the file and returns type, captured by reference. Changing that variable
    // makes the same empty file spec pass for a file of another type.
    delegate.SetTypeReader([&](const CPFileSpec&) { return type; });
    CPFileSpec file{};
    for (auto [code, offered] : {std::pair{CPFourCC("TEXT"), true}, std::pair{CPFourCC("ttxt"), true},
                                 std::pair{CPFourCC("PDF "), false}, std::pair{OSType(0), true}}) {
        type = code;
        EXPECT_EQ(delegate.ShouldEnable(file), offered) << CocoaFourCharText(code);
    }
    // Made without a list of types, the delegate offers every file, even the type refused above.
    CocoaOpenFileDelegate any;
    type = CPFourCC("PDF ");
    any.SetTypeReader([&](const CPFileSpec&) { return type; });
    EXPECT_TRUE(any.ShouldEnable(file));
}

} // namespace
