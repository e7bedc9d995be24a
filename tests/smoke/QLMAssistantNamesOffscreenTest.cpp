// The account's assistants on the Qt peers, offscreen, as a screen reader reads their steps: each control named
// by its own label, the keys on the choice made.
#include "editors/QLMRudavaRetupAssistant.h"
#include "tests/editors/QLMAccountAssistantFixture.h"
#include "ui/platform/CocoaViewController.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace file_qlm_assistant_names_offscreen_test {

namespace {

QWidget* ViewOf(CPPane& item) { return dynamic_cast<CocoaViewController&>(*item.GetNSView()).view(); }

class AssistantNames : public QLMAccountAssistantTest {};

} // namespace

// The new account's kinds: each pop-up reads as the choice over it introduces it, not as its entry (none, or
// "Autre..."), its entry as its value; the keys start on the kind chosen, its focus drawn.
TEST_F(AssistantNames, TheKindsStepNamesItsPopUpsByTheirChoicesAndStartsOnTheChosenOne)
{
    auto* a = new QLMNewCompteAssistantForm(*groupDoc, *this);
    a->Open(false);
    Next(*a);
    ASSERT_EQ(a->GetCurrentPageNumber(), 2);
    const std::vector<CPAssistantFormPopUp*> popUps = ItemsOf<CPAssistantFormPopUp>(*a);
    ASSERT_EQ(popUps.size(), 2u);
    const char* kTitles[] = {"Compte basé sur le modèle suivant :", "Compte basé sur le compte suivant :"};
    for (size_t i = 0; i < popUps.size(); ++i) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(ViewOf(*popUps[i]));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(QAccessible::Name).toStdString(), kTitles[i]);
        EXPECT_EQ(box->text(QAccessible::Value), qobject_cast<QComboBox*>(ViewOf(*popUps[i]))->currentText()) << kTitles[i];
    }
    const std::vector<CPAssistantFormRadioBtn*> kinds = ItemsOf<CPAssistantFormRadioBtn>(*a);
    ASSERT_GE(kinds.size(), 2u);
    QWidget* chosen = nullptr;
    for (CPAssistantFormRadioBtn* kind : kinds)
        if (qobject_cast<QAbstractButton*>(ViewOf(*kind))->isChecked())
            chosen = ViewOf(*kind);
    ASSERT_NE(chosen, ViewOf(*kinds.front())) << "the step chooses a kind after the first";
    ASSERT_TRUE(QTest::qWaitForWindowActive(chosen->window()));
    EXPECT_EQ(QApplication::focusWidget(), chosen);
    EXPECT_TRUE(chosen->window()->testAttribute(Qt::WA_KeyboardFocusChange)) << "its focus drawn";
    a->GetQuitButton()->ActionFromPeer();
}

// The cheque book's step reads each list as the title it shows over its column, not as the step's sentence above.
TEST_F(AssistantNames, TheChequeBookListsReadAsTheirTitles)
{
    QLMCopyingCompte& compte = MakeCompte("Courant.cpt");
    auto* a = new QLMRudavaRetupAssistantForm(compte);
    a->SetFirstPage(11);
    a->Open(false);
    std::vector<std::string> names;
    for (CPAssistantFormList* list : ItemsOf<CPAssistantFormList>(*a)) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(ViewOf(*list));
        names.push_back(node ? node->text(QAccessible::Name).toStdString() : "?");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Modes de paiement :", "Chéquiers :"}));
    a->GetQuitButton()->ActionFromPeer();
}

// The setup's step of the account's preferences gives the keys to its one button, its focus drawn as the desktop
// draws a focus moved by the keys.
TEST_F(AssistantNames, TheSetupsPreferencesStepHasItsButtonFocusedAndDrawnSo)
{
    QLMCopyingCompte& compte = MakeCompte("Courant.cpt");
    auto* a = new QLMRudavaRetupAssistantForm(compte);
    a->SetFirstPage(2);
    a->Open(false);
    for (int wait = 0; wait < 50 && !QApplication::focusWidget(); ++wait)
        QTest::qWait(20);
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text().toStdString(), "Préférences...");
    QTest::qWait(20);
    EXPECT_TRUE(button->window()->testAttribute(Qt::WA_KeyboardFocusChange)) << "its ring drawn";
    a->GetQuitButton()->ActionFromPeer();
}

} // namespace file_qlm_assistant_names_offscreen_test
