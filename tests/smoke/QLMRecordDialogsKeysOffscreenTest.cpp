// The record dialogs on the Qt peers, offscreen, as a user without a mouse goes and a screen reader reads them:
// keys sent to the widget that has the focus, as the desktop sends them; the third party's tabs walked from their
// bar and from inside a page.
#include "business/invoicing/QLMFactureDialogClass.h"
#include "business/records/QLMDeclarationTVADialog.h"
#include "business/records/QLMTiersAddressBook.h"
#include "business/records/QLMTiersDialog.h"
#include "core/CPAlerts.h"
#include "core/CPUnicode.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "group/QLMFactureDataStructure.h"
#include "records/UserTiers.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/smoke/QLMBuiltDialogs.h"
#include "tests/ui/platform/CPQtDialogScript.h"
#include "ui/platform/CocoaAlertPresenter.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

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

// Tab goes round the third party's dialog as it is drawn: from "OK", the last, to "Nom", the first, then to the tab
// bar under it; Shift+Tab back the same way.
TEST_F(RecordDialogsKeys, TabGoesRoundTheThirdPartyAsDrawn)
{
    CPSetPString(name, "Dupont");
    QLMTiersDialog dialog(group.get(), nullptr, &chooser, book);
    const auto said = [] {
        if (qobject_cast<QTabBar*>(Focus()))
            return std::string("(tabs)");
        QAccessibleInterface* node = Focus() ? QAccessible::queryAccessibleInterface(Focus()) : nullptr;
        return node ? node->text(QAccessible::Name).toStdString() : std::string("(none)");
    };
    std::vector<std::string> seen;
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [&seen, &said, key, modifiers] {
            seen.push_back(said());
            Press(key, modifiers);
        };
    };
    Script script({[&] {
                       for (QAbstractButton* button : Panel(dialog)->findChildren<QAbstractButton*>())
                           if (button->text() == QStringLiteral("OK"))
                               button->setFocus(Qt::TabFocusReason);
                       press(Qt::Key_Tab, Qt::NoModifier)();
                   },
                   press(Qt::Key_Tab, Qt::NoModifier), press(Qt::Key_Backtab, Qt::ShiftModifier),
                   press(Qt::Key_Backtab, Qt::ShiftModifier), press(Qt::Key_Escape, Qt::NoModifier),
                   [&] { QTest::keyClick(Panel(dialog), Qt::Key_Escape); }});
    dialog.Run(name, tiers, false, person, company, false, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"OK", "Nom", "(tabs)", "Nom", "OK"}));
}

// What readers name the fields of the dialog in front (a text field by its name, a choice by its label, a
// button by its role too), in their order on it: line by line from the top, along each line from the left.
std::vector<std::string> NamesSeen(bool (*wanted)(const QWidget&))
{
    QWidget* modal = QApplication::activeModalWidget();
    std::vector<QWidget*> fields;
    for (QWidget* w : modal ? modal->findChildren<QWidget*>() : QList<QWidget*>())
        if (w->isVisibleTo(modal) && wanted(*w))
            fields.push_back(w);
    const auto at = [modal](const QWidget* w) { return w->mapTo(modal, QPoint(0, w->height() / 2)); };
    std::stable_sort(fields.begin(), fields.end(), [&](const QWidget* a, const QWidget* b) {
        return std::abs(at(a).y() - at(b).y()) > 8 ? at(a).y() < at(b).y() : at(a).x() < at(b).x();
    });
    std::vector<std::string> names;
    for (QWidget* field : fields) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
        const auto labels = node->relations(QAccessible::Label);
        QString said = qobject_cast<QComboBox*>(field)
                           ? QStringLiteral("[%1]").arg(labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name))
                           : node->text(QAccessible::Name);
        if (node->role() == QAccessible::RadioButton)
            said += QStringLiteral(" (radio)");
        names.push_back(said.toStdString());
    }
    return names;
}

bool IsTextField(const QWidget& w)
{
    return qobject_cast<const QLineEdit*>(&w) && !qobject_cast<const QComboBox*>(w.parentWidget());
}

// The fields shown with the page of that tab.
std::vector<std::string> NamesOnTab(CPDialog& dialog, int tab, bool (*wanted)(const QWidget&))
{
    auto* tabs = qobject_cast<QTabWidget*>(WidgetAt(dialog, 15));
    if (tabs)
        tabs->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    return NamesSeen(wanted);
}

// The fields whose labels are drawn read as them, each as the label on its left on its line (or just above it),
// whatever set the label's text and when: a number in two boxes both by their label, a field after a choice by
// what the choice says, the group's radio buttons as radio buttons, a question's answer by the question.
TEST_F(RecordDialogsKeys, EveryFieldReadsAsItsDrawnLabel)
{
    std::vector<std::string> siret, extras, payment, vat;
    {
        CPSetPString(name, "Dupont");
        QLMTiersDialog dialog(group.get(), nullptr, &chooser, book);
        Script script({[&] {
                           auto* tabs = qobject_cast<QTabWidget*>(WidgetAt(dialog, 5));
                           tabs->setCurrentIndex(2);
                       },
                       [&] { siret = NamesSeen(IsTextField); }, [&] { QTest::keyClick(Panel(dialog), Qt::Key_Escape); }});
        dialog.Run(name, tiers, false, person, company, false, false);
    }
    EXPECT_EQ(std::vector<std::string>(siret.end() - 3, siret.end()),
              (std::vector<std::string>{"SIRET", "SIRET", "N.I.I."}));
    {
        QLMUserFacturesPrefs prefs;
        group->GetFacturesPrefs(prefs);
        prefs.SetText(QLMUserFacturesPrefs::libelle1, std::string_view("Garantie"));
        group->SetFacturesPrefs(prefs);
        Facture document(group.get());
        document.header.Set(FactureHeader::etat, kEtatFacture);
        QLMFactureEditOptions options(document);
        QLMFactureDialogClass editor(*group);
        Script script({[&] { extras = NamesOnTab(editor, 2, IsTextField); },
                       [&] {
                           payment = NamesOnTab(editor, 3, [](const QWidget& w) {
                               return IsTextField(w) || qobject_cast<const QRadioButton*>(&w) != nullptr;
                           });
                       },
                       [&] { QTest::keyClick(Panel(editor), Qt::Key_Escape); }});
        editor.Run(document, true, nullptr, options, false, 0);
    }
    EXPECT_EQ(extras, (std::vector<std::string>{"Facture du", "No", "Libellé", "Réf.", "Garantie", "Libellé 2",
                                                "Libellé 3", "Libellé 4",
                                                "Exonération de TVA (N.I.I. ou référence export)"}));
    EXPECT_EQ(payment, (std::vector<std::string>{"Facture du", "No", "Libellé", "Réf.", "Echéance",
                                                 "Solde de la facture", "Nombre de relances effectuées",
                                                 "du solde (radio)", "de (radio)", "de"}));
    {
        DeclarationTVA record;
        InitDeclarationTVA(record);
        InitDeclarationTVADefaults(record);
        QLMDeclarationTVADialog dialog(*group, &chooser);
        Script script({[&] { vat = NamesSeen(IsTextField); }, [&] { QTest::keyClick(Panel(dialog), Qt::Key_Escape); }});
        dialog.Run(record, name);
    }
    EXPECT_NE(std::find(vat.begin(), vat.end(), "Taxe taux normal"), vat.end());
    EXPECT_NE(std::find(vat.begin(), vat.end(), "Taxe taux réduit"), vat.end());
    EXPECT_EQ(std::count(vat.begin(), vat.end(), ""), 0) << testing::PrintToString(vat);
    // A field after a check box reads as it: the predefined operation's amount.
    {
        CPDialog predefined(1206, 0, nullptr, 1, 2);
        predefined.Show();
        QCoreApplication::processEvents();
        QAccessibleInterface* amount = QAccessible::queryAccessibleInterface(WidgetAt(predefined, 18));
        EXPECT_EQ(amount ? amount->text(QAccessible::Name).toStdString() : "", "Montant");
    }
    // The question that asks for a text names its field.
    CocoaAlertPresenter presenter;
    std::vector<std::string> asked;
    Script script({[&] { asked = NamesSeen(IsTextField); }, [] { Press(Qt::Key_Escape); }});
    Str255 answer;
    CPSetPString(answer, "12");
    Str255 question;
    CPAskText(CPUTF8StringToPString("Veuillez entrer le solde lu sur Internet :", question), answer);
    EXPECT_EQ(asked, (std::vector<std::string>{"Veuillez entrer le solde lu sur Internet :"}));
}

// In the sales document's editor a digit typed in "Mois", where the desktop sends it, chooses its month, which
// stays once Tab has left the box; no character stays in it.
TEST_F(RecordDialogsKeys, ADigitTypedInTheSalesDocumentsMonthChoosesIt)
{
    Facture document(group.get());
    document.header.Set(FactureHeader::etat, kEtatFacture);
    QLMFactureEditOptions options(document);
    QLMFactureDialogClass editor(*group);
    QString typed, left;
    QComboBox* month = nullptr;
    Script script({[&] {
                       qobject_cast<QTabWidget*>(WidgetAt(editor, 15))->setCurrentIndex(3);
                       month = qobject_cast<QComboBox*>(WidgetAt(editor, 73));
                       month->setFocus(Qt::TabFocusReason);
                   },
                   [&] {
                       Press(Qt::Key_7);
                       typed = month->currentText();
                   },
                   [] { Press(Qt::Key_Tab); }, [&] { left = month->currentText(); },
                   [&] { QTest::keyClick(Panel(editor), Qt::Key_Escape); }});
    editor.Run(document, true, nullptr, options, false, 0);
    EXPECT_EQ(typed.toStdString(), "Juillet");
    EXPECT_EQ(left.toStdString(), "Juillet");
}

} // namespace file_qlm_record_dialogs_keys_offscreen_test
