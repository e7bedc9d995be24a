// Preferences and records' dialogs: the group's preferences and home, an account's preferences,
// the shop's settings, the business records' and the third party's dialogs.
//   groupprefs "Préférences du groupe…" of "Groupe": its title, nine tabs
//           and buttons, then "Annuler"; the first page of the new-group
//           assistant ("Groupe" ▸ "Assistant…") and of the new-accounts and
//           import assistants of "Fichier", each left by "Quitter"
//   compteprefs "Préférences du compte…" of "Compte" over "Compte courant":
//           its title, six tabs and buttons, "OK" on "Banque" remembered by
//           the next opening; "Préférences" of the outline shows the tabs
//   shopsettings "Site marchand" of the group's preferences: an http address
//           refused, the link, address, masked key, mode and accounts kept
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPSecretText.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"
#include "platform/CPCredentialStore.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "records/CategorieRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/dataviewer/CPDataViewer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace program_test {
namespace {

// "Ajouter" of a settings list of "Compte courant": the record dialog that
// opens is looked at, given the name in its focused field and confirmed.
// Its title; name then names a new line of the list.
template <class Display>
QString AddSetting(QMainWindow* window, const char* row, int16_t displayId, const char* tip, const QString& name,
                   const std::function<void(QWidget&)>& look)
{
    // Without the display there is no list to work on: the empty title returned here makes the
    // caller's own check fail, as both callers test that the title is not empty.
    auto* display = ShowSetting<Display>(window, row, displayId);
    if (!display)
        return {};
    // Counted before the click, so that the wait and the check below can ask for exactly one line
    // more, whatever number of lines the list starts with.
    const uint32_t before = display->CountLinesLoaded();
    QAbstractButton* button = ToolButton(window, tip);
    Check(button && button->isEnabled(), QStringLiteral("\"%1\" is enabled").arg(QString::fromUtf8(tip)));
    if (!button || !button->isEnabled())
        return {};
    QString title;
    gKeepModals = true;
    // Set up before the click, since the click may run the dialog's own loop and come back only
    // once it is closed. The callback writes to title and calls look by reference, so it has to
    // run before this function returns, which the Wait below sees to.
    NextModal dialog([&title, &look, &name](QWidget& modal) {
        title = modal.windowTitle();
        look(modal);
        // The field is taken from the dialog's focus and not looked up by its label, so a dialog
        // that opens with the focus elsewhere fails the check instead of getting the name in
        // another field. setText replaces the whole text at once, without key presses.
        auto* field = qobject_cast<QLineEdit*>(modal.focusWidget());
        Check(field != nullptr, QStringLiteral("\"%1\" opens on its name field").arg(title));
        if (field)
            field->setText(name);
        Shot(&modal, QStringLiteral("add-") + title);
        Check(Click(modal, "OK"), QStringLiteral("\"OK\" of \"%1\"").arg(title));
    });
    button->click();
    dialog.Wait(QStringLiteral("the dialog of \"%1\"").arg(QString::fromUtf8(tip)));
    // Both conditions are needed: the dialog can be gone before the list has its new line, and
    // reading the lines too early would miss the name.
    WaitFor([display, before] { return !QApplication::activeModalWidget() && display->CountLinesLoaded() == before + 1; },
            QStringLiteral("the dialog of \"%1\" closed and its line added").arg(QString::fromUtf8(tip)));
    gKeepModals = false;
    QStringList lines;
    // Lines and columns are numbered from 1, so the loop includes the count itself. The qualified
    // call takes CPDataViewer's own GetCellText, even where the Display type hides or overrides
    // it.
    for (uint32_t at = 1; at <= display->CountLinesLoaded(); ++at) {
        Str255 cell;
        display->CPDataViewer::GetCellText(int32_t(at), 1, cell);
        lines << QString::fromStdString(CPPStringToUTF8String(cell));
    }
    // The count alone would accept a line added under another name, and the name alone would
    // accept one that was there before, so the two are checked together. The message lists the
    // first column for a failure.
    Check(display->CountLinesLoaded() == before + 1 && lines.contains(name),
          QStringLiteral("confirmed, \"%1\" is a new line (%2)").arg(name, lines.join(u',')));
    return title;
}

// The business records' dialogs from the settings lists of "Compte courant":
// a VAT rate and a deal added through them.
void BusinessDialogsScenario(QMainWindow* window)
{
    if (!ShowCompteCourant(window))
        return;
    QStringList labels;
    // The dialog's labels are copied out while it is open, because the dialog may be gone when
    // AddSetting returns and the checks run.
    const auto keepLabels = [&labels](QWidget& dialog) { labels = LabelsOf(dialog); };
    QString title = AddSetting<QLMMainWindowCompteTauxTVADisplay>(window, "Taux de TVA", 2921,
                                                                  "Ajouter un nouveau taux de TVA",
                                                                  QStringLiteral("Taux test"), keepLabels);
    // The two labels tell the VAT-rate form from another record's form, which a title alone would
    // not prove. An empty title means AddSetting gave up before a dialog was worked.
    Check(!title.isEmpty() && labels.contains(QStringLiteral("Affectation")) &&
              labels.contains(QStringLiteral("No compte")),
          QStringLiteral("\"Ajouter un nouveau taux de TVA\" shows the VAT-rate dialog (%1: %2)")
              .arg(title, labels.join(u',')));
    // Emptied so that the labels of the VAT-rate dialog can't stand in for those of the deal
    // dialog, should the second one never open.
    labels.clear();
    title = AddSetting<QLMMainWindowCompteAffairesDisplay>(window, "Affaires", 2920, "Ajouter une nouvelle affaire",
                                                           QStringLiteral("Affaire test"), keepLabels);
    Check(!title.isEmpty() && labels.contains(QStringLiteral("Objectif mensuel")),
          QStringLiteral("\"Ajouter une nouvelle affaire\" shows the deal dialog (%1: %2)").arg(title, labels.join(u',')));
}

// "Ajouter un nouveau tiers" of the account's third parties: the third
// party's dialog on its first tab without the directory actions; a wrong RIB
// key asked about, "Annuler" back on "Banque" at the bank code, the right key
// shown in the IBAN's rest, and the third party saved.
void TiersDialogScenario(QMainWindow* window)
{
    if (!ShowCompteCourant(window))
        return;
    auto* display = ShowSetting<QLMMainWindowCompteTiersDisplay>(window, "Tiers", 2922);
    // A missing display gives a null button, so the return just below also covers the display
    // pointer that is used after it.
    QAbstractButton* button = display ? ToolButton(window, "Ajouter un nouveau tiers") : nullptr;
    Check(button && button->isEnabled(), "\"Ajouter un nouveau tiers\" is enabled");
    if (!button || !button->isEnabled())
        return;
    const uint32_t before = display->CountLinesLoaded();
    // Guarded pointers, as the dialog and its fields can be destroyed while the ticks still
    // compare against them; they then read null instead of pointing at freed memory.
    QPointer<QWidget> dialog;
    QPointer<QLineEdit> bankCode;
    QString firstTab, alert, tabAfter, title;
    QStringList labels, shownAfter;
    // directories starts true and is cleared when the dialog is looked at, so that a dialog that
    // never opened can't pass the check that the actions are absent.
    bool directories = true, focusedOnBank = false, done = false;
    // phase is the next piece of work: 0 fills the dialog and presses "OK", 1 answers the RIB
    // alert, 2 corrects the key, 3 reads the IBAN and confirms, 4 waits for the end. running is
    // the phase being worked, -1 for none, and lingering counts the ticks the dialog stays open
    // after the last "OK".
    int phase = 0, running = -1, lingering = 0;
    // Gives the text of the current tab of the first visible tab widget, or an empty string when
    // there is none, which then fails the comparison with the expected tab.
    const auto currentTab = [](QWidget& top) {
        for (QTabWidget* tabs : top.findChildren<QTabWidget*>())
            if (tabs->isVisible())
                return tabs->tabText(tabs->currentIndex());
        return QString();
    };
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    // Held in a std::function so that the lambda can name itself when it arms its next tick. It
    // captures the locals by reference and works one phase at most per run, choosing it from phase
    // and from the modal that is active at that moment.
    std::function<void()> work = [&] {
        if (done)
            return;
        // The next tick is armed before any work is done. If a step below opens the alert in a
        // nested loop and doesn't return until it is answered, this tick is what reaches the
        // alert.
        QTimer::singleShot(300, &ticks, work);
        QWidget* modal = QApplication::activeModalWidget();
        // The pumps below run this again: a phase is worked once at a time, the next one may start inside it.
        if (!modal || phase == running)
            return;
        running = phase;
        if (phase == 0) {
            dialog = modal;
            title = modal->windowTitle();
            firstTab = currentTab(*modal);
            labels = LabelsOf(*modal);
            directories = false;
            // The items of visible combo boxes are searched, since a hidden box with "Répertoires"
            // is nothing the user could choose. One match is enough to set the flag.
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    directories = directories || (box->isVisible() && box->itemText(i) == QStringLiteral("Répertoires"));
            if (auto* name = qobject_cast<QLineEdit*>(modal->focusWidget()))
                Type(name, QStringLiteral("Tiers test"));
            Shot(modal, QStringLiteral("tiers-general"));
            // The tab is found by its text and clicked at the centre of its rectangle, as a user
            // would do it. The fields of "Banque" are looked for after that, when their page is in
            // front.
            for (QTabWidget* tabs : modal->findChildren<QTabWidget*>()) {
                QTabBar* bar = tabs->tabBar();
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabText(i) == QStringLiteral("Banque"))
                        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
            }
            // Remembered so that phase 2 can tell whether the focus came back to this very field
            // after the alert.
            bankCode = FieldRightOf(*modal, "Étab.");
            // The key is wrong on purpose. The RIB key is 97 - ((89 × bank + 15 × branch + 3 ×
            // account) mod 97): 30004, 550 and 12345678 leave 31, 65 and 3, the weighted sum
            // leaves 43 + 5 + 9 = 57, and 97 - 57 = 40. So 44 has to raise the alert and 40 has to
            // pass.
            const std::pair<const char*, const char*> parts[] = {
                {"Étab.", "30004"}, {"Guichet", "00550"}, {"No", "00012345678"}, {"Clé", "44"}};
            for (const auto& [label, text] : parts)
                if (QLineEdit* field = FieldRightOf(*modal, label))
                    Type(field, QString::fromUtf8(text));
            Shot(modal, QStringLiteral("tiers-banque"));
            // The next phase starts once the dialog has had the click.
            Click(*modal, "OK");
            phase = 1;
        } else if (phase == 1 && modal != dialog.data()) {
            alert = LabelsOf(*modal).join(u' ').trimmed();
            Shot(modal, QStringLiteral("tiers-rib-alert"));
            Click(*modal, "Annuler");
            phase = 2;
        } else if (phase == 2 && modal == dialog.data()) {
            // Read before the key is touched, since setting the focus on the key's field below
            // would destroy the evidence of where "Annuler" left it.
            tabAfter = currentTab(*modal);
            focusedOnBank = bankCode && modal->focusWidget() == bankCode.data();
            if (QLineEdit* key = FieldRightOf(*modal, "Clé")) {
                // The field holds the two digits "44". Two backspaces empty it whether the focus
                // selects the whole text or leaves the cursor at its end, so "40" is typed into an
                // empty field.
                key->setFocus(Qt::TabFocusReason);
                for (int i = 0; i < 2; ++i)
                    Key(key, Qt::Key_Backspace, Qt::NoModifier);
                Type(key, QStringLiteral("40"));
            }
            // The dialog redraws the IBAN's rest once it has the typing's hits, after this returns.
            phase = 3;
        } else if (phase == 3 && modal == dialog.data()) {
            shownAfter = LabelsOf(*modal);
            Shot(modal, QStringLiteral("tiers-rib-ok"));
            Click(*modal, "OK");
            phase = 4;
        } else if (phase == 4 && (modal != dialog.data() || ++lingering > 5)) {
            // An alert, or the dialog still open well after "OK": noted and closed.
            alert += QStringLiteral(" | then: ") + LabelsOf(*modal).join(u' ');
            // "Annuler" is tried first, so that a leftover question is declined where it can be,
            // and "OK" serves for an alert with no other button.
            for (const char* answer : {"Annuler", "OK"})
                if (Click(*modal, answer))
                    break;
        }
        // Cleared at the end of each worked tick, or a phase that has to be entered again, as
        // phase 4 is while it counts, would be taken for one still running.
        running = -1;
    };
    gKeepModals = true;
    // The first tick is armed before the click, which may not return until the dialog is closed;
    // armed after it, the tick would come too late to work the dialog.
    QTimer::singleShot(300, &ticks, work);
    button->click();
    // Waits for phase 4 as well as for no modal, since there is also no modal before the dialog
    // shows and possibly for a moment between the alert and the dialog.
    WaitFor([&phase] { return phase == 4 && !QApplication::activeModalWidget(); },
            QStringLiteral("the third party's dialog worked to its \"OK\" and closed (phase %1)").arg(phase));
    done = true;
    gKeepModals = false;
    Check(labels.contains(QStringLiteral("Objectif mensuel")) && labels.contains(QStringLiteral("Type")) &&
              firstTab == QStringLiteral("Tiers"),
          QStringLiteral("\"Ajouter un nouveau tiers\" shows the third party's dialog on \"Tiers\" (%1, %2: %3)")
              .arg(title, firstTab, labels.join(u',')));
    Check(!directories, "an account's third party has no \"Répertoires\" actions");
    Check(alert.startsWith(QStringLiteral("RIB incorrect")), QStringLiteral("key 44 asks \"RIB incorrect !\" (%1)").arg(alert));
    Check(tabAfter == QStringLiteral("Banque") && focusedOnBank,
          QStringLiteral("\"Annuler\" is back on \"Banque\" at the bank code (%1, %2)").arg(tabAfter).arg(focusedOnBank));
    // The expected text is bank, branch, account and key in one run, 30004 00550 00012345678 40,
    // cut into groups of four: 5 + 5 + 11 + 2 = 23 characters give five groups and a last one of
    // three, "840".
    Check(shownAfter.contains(QStringLiteral("3000 4005 5000 0123 4567 840")),
          QStringLiteral("key 40 shows the IBAN's rest (%1)").arg(shownAfter.join(u',')));
    QStringList lines;
    for (uint32_t at = 1; at <= display->CountLinesLoaded(); ++at) {
        Str255 cell;
        display->CPDataViewer::GetCellText(int32_t(at), 1, cell);
        lines << QString::fromStdString(CPPStringToUTF8String(cell));
    }
    // One line more than before the click shows that the alert and the second "OK" did not save
    // the third party twice.
    Check(display->CountLinesLoaded() == before + 1 && lines.contains(QStringLiteral("Tiers test")),
          QStringLiteral("\"Tiers test\" is a new line (%1)").arg(lines.join(u',')));
    Check(!QApplication::activeModalWidget(), "the dialog is closed");
}

// ---- The group's preferences and the assistants that set a group up

// The visible texts of the window's tabs and push buttons.
QStringList TabsOf(QWidget& window)
{
    // The tabs of every visible tab widget are put in one list, in tab order. Callers compare the
    // whole list, so a missing tab, another order or a second visible tab widget makes the
    // comparison fail.
    QStringList tabs;
    for (QTabWidget* widget : window.findChildren<QTabWidget*>())
        if (widget->isVisible())
            for (int i = 0; i < widget->count(); ++i)
                tabs << widget->tabText(i);
    return tabs;
}

// Works in two parts: the dialog is read and left by "Annuler", then three assistants are opened
// one after the other and looked at on their first page. If the command is not enabled, the first
// part is skipped and the assistants are still tried.
void GroupPrefsScenario(QMainWindow* window)
{
    // "Groupe" is in the bar while a group display shows.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
    QAction* command = EnabledMenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe"));
    if (command) {
        // What the dialog showed, copied while it was open. The fields keep their empty values if
        // the dialog is never worked, and those fail the checks.
        struct Seen {
            QString title;
            QStringList tabs, buttons;
            bool cancelled = false;
        };
        // Shared with the callback, which holds its own reference: the record stays valid for it
        // even if it outlives this block.
        auto seen = std::make_shared<Seen>();
        gKeepModals = true;
        NextModal dialog([seen](QWidget& shown) {
            seen->title = shown.windowTitle();
            seen->tabs = TabsOf(shown);
            seen->buttons = ButtonsOf(shown);
            Shot(&shown, QStringLiteral("group-preferences"));
            seen->cancelled = Click(shown, "Annuler");
        });
        command->trigger();
        dialog.Wait(QStringLiteral("the group's preferences"));
        WaitNoModal(QStringLiteral("the group's preferences closed"));
        gKeepModals = false;
        Check(seen->title == QStringLiteral("Préférences de Pelvarion.soc"),
              QStringLiteral("the dialog's title (%1)").arg(seen->title));
        // The order counts, as the list is compared as a whole with what TabsOf read from left to
        // right.
        const QStringList tabs = {QStringLiteral("Groupe"), QStringLiteral("Identité"), QStringLiteral("Factures"),
                                  QStringLiteral("Achats"),  QStringLiteral("Listes"),   QStringLiteral("TVA"),
                                  QStringLiteral("Sauvegardes"), QStringLiteral("Synchro"),
                                  QStringLiteral("Site marchand")};
        Check(seen->tabs == tabs, QStringLiteral("its nine tabs (%1)").arg(seen->tabs.join(u',')));
        for (const char* button : {"OK", "Annuler", "Par défaut"})
            Check(seen->buttons.contains(QString::fromUtf8(button)),
                  QStringLiteral("its button \"%1\" (%2)").arg(QString::fromUtf8(button), seen->buttons.join(u',')));
        Check(seen->cancelled && !QApplication::activeModalWidget(), "\"Annuler\" closes it");
    }
    // Each assistant's first page, then "Quitter".
    struct Assistant {
        const char* menu;
        const char* item;
        const char* shot;
    };
    // The texts stay as narrow literals and are turned into QString by fromUtf8 where they are
    // used, so that the accents of the menu items survive.
    for (const Assistant& a : {Assistant{"Groupe", "Assistant", "assistant-new-group"},
                               Assistant{"Fichier", "Création rapide des comptes", "assistant-new-accounts"},
                               Assistant{"Fichier", "Import de comptes", "assistant-import"}}) {
        // Compared by content, since two equal literals need not share one address. The click on a
        // group's display is repeated here because the step before may have left another display
        // in front, and the "Groupe" menu depends on it.
        if (std::strcmp(a.menu, "Groupe") == 0)
            Check(displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
        QStringList buttons;
        // The look copies the buttons while the assistant is open. If it never opens, the list
        // stays empty and the three checks below fail, each naming the button it misses.
        const QString title = WorkAssistant(window, QString::fromUtf8(a.menu), QString::fromUtf8(a.item),
                                            [&buttons, &a](QWidget& assistant) {
                                                buttons = ButtonsOf(assistant);
                                                Shot(&assistant, QString::fromUtf8(a.shot));
                                            });
        for (const char* button : {"Quitter", "Retour", "Suite"})
            Check(buttons.contains(QString::fromUtf8(button)),
                  QStringLiteral("\"%1\" of \"%2\": its first page's \"%3\" (%4)")
                      .arg(QString::fromUtf8(a.item), QString::fromUtf8(a.menu), QString::fromUtf8(button),
                           buttons.join(u',')));
        std::printf("assistant: %s\n", qPrintable(title));
    }
}

// ---- The company's home: its preferences in the main window, the change of reference currency

// The visible tab widget of the main window's display.
QTabWidget* ShownTabs(QMainWindow* window)
{
    // The first visible tab widget found is the answer, so it is meant for a window whose display
    // shows one. Callers have to accept null when no tab widget is visible.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->isVisible())
            return tabs;
    return nullptr;
}

// Follows one display through a change of display and back, to see that the chosen page is
// remembered, then opens the conversion assistant from "Fichier". The group must be selected
// first, as the outline searched below is that of the selected document.
void GroupHomeScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    // A missing window, a missing tree, a row that can't be clicked or a display of another type
    // all end in a null prefs, which the check below reports together with the display number.
    auto* prefs = front && displays && ClickRow(*displays, "Préférences", "Paramètres du groupe")
                      ? dynamic_cast<QLMMainWindowGroupePrefsDisplay*>(front->GetDisplay())
                      : nullptr;
    Check(prefs && front->GetDisplayId() == 1901,
          QStringLiteral("\"Préférences\" shows display 1901 (%1)").arg(front ? front->GetDisplayId() : 0));
    const QStringList tabs = {QStringLiteral("Groupe"), QStringLiteral("Identité"), QStringLiteral("Factures"),
                              QStringLiteral("Achats"),  QStringLiteral("Listes"),   QStringLiteral("TVA"),
                              QStringLiteral("Sauvegardes"), QStringLiteral("Synchro"), QStringLiteral("Site marchand")};
    Check(TabsOf(*window) == tabs, QStringLiteral("the display's nine tabs (%1)").arg(TabsOf(*window).join(u',')));
    for (const char* button : {"Enregistrer", "Par défaut"})
        Check(ButtonsOf(*window).contains(QString::fromUtf8(button)),
              QStringLiteral("its button \"%1\" (%2)").arg(QString::fromUtf8(button), ButtonsOf(*window).join(u',')));
    Shot(window, QStringLiteral("group-home-prefs"));

    // "TVA" clicked, "Devises" shown, then back: the form is on "TVA" again.
    QTabWidget* shown = ShownTabs(window);
    // The position comes from the expected list, here 5, which is the tab's position in the widget
    // once the comparison above has held. It is not the page code: the form answers 13 for this
    // page.
    const int tva = shown ? int(tabs.indexOf(QStringLiteral("TVA"))) : -1;
    if (shown && tva >= 0) {
        QTabBar* bar = shown->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tva).center());
        // Without a display the wait ends at once instead of running to its limit, and the check
        // after it reports the failure.
        WaitFor([prefs] { return !prefs || prefs->GetForm().GetPageCode() == 13; }, QStringLiteral("the page of \"TVA\""));
    }
    Check(prefs && prefs->GetForm().GetPageCode() == 13,
          QStringLiteral("a click on \"TVA\" selects its page (%1)").arg(prefs ? prefs->GetForm().GetPageCode() : 0));
    Check(displays && ClickRow(*displays, "Devises", "Paramètres du groupe") && front->GetDisplayId() == 1902,
          "\"Devises\" shows display 1902");
    front->DoCommand(kQLMBackCommand);
    WaitFor([front] { return front->GetDisplayId() == 1901; }, QStringLiteral("the display 1901 back"));
    // Display and tabs are fetched again after the way back. The ones read before "Devises" may
    // have been destroyed when 1902 took their place, so the old pointers must not be used here.
    prefs = dynamic_cast<QLMMainWindowGroupePrefsDisplay*>(front->GetDisplay());
    shown = ShownTabs(window);
    // Read from the tab the user sees, where the check before "Devises" read the form's page code.
    const QString current = shown ? shown->tabText(shown->currentIndex()) : QString();
    Check(prefs && front->GetDisplayId() == 1901 && current == QStringLiteral("TVA"),
          QStringLiteral("back, 1901 shows \"TVA\" (%1, display %2)").arg(current).arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("group-home-prefs-tva"));

    // "Fichier" > "Changer de devise de référence…": a group of one currency can only quit.
    bool finishDisabled = false;
    QStringList buttons;
    const QString title = WorkAssistant(window, QStringLiteral("Fichier"), QStringLiteral("Changer de devise"),
                                        [&](QWidget& assistant) {
                                            buttons = ButtonsOf(assistant);
                                            QAbstractButton* fin = ButtonOf(assistant, "Fin");
                                            // True only when the button exists and is disabled. An
                                            // assistant without "Fin", or one that never opened,
                                            // leaves it false and fails the check.
                                            finishDisabled = fin && !fin->isEnabled();
                                            Shot(&assistant, QStringLiteral("group-convert-devise"));
                                        });
    Check(title == QStringLiteral("Assistant de changement de devise de référence"),
          QStringLiteral("the conversion assistant's title (%1)").arg(title));
    Check(finishDisabled, QStringLiteral("its \"Fin\" is disabled (%1)").arg(buttons.join(u',')));
}

// Two main windows of the company: "TVA" of "Extras" shown in a second one, "Opérations réalisées dans les DOM"
// ticked on "TVA" of the first one's "Préférences" and "Enregistrer" clicked, then the second window closed with
// the pointer: the company keeps the tick.
QTreeView* ExampleDisplaysIn(QMainWindow* window)
{
    // Selects the company's document in the given window and returns that window's own tree of
    // displays, or null if the document can't be clicked. Each window has to be asked separately,
    // since rows clicked in one tree show displays in that window.
    return ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) ? Tree(window, "Affichages") : nullptr;
}

void VATDomTwoWindowsScenario(QMainWindow* window)
{
    QTreeView* displays = ExampleDisplaysIn(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front, "the example's displays in the first window");
    if (!displays || !front)
        return;
    auto* groupDisplay = dynamic_cast<QLMMainWindowGroupeDisplay*>(front->GetDisplay());
    // The group comes from the display in front, which has to be a group display. It is the one
    // object that both windows work on, so what the first window saves can be read here while the
    // second is open.
    QLMUserPreferences* group = groupDisplay ? &groupDisplay->GetGroup() : nullptr;
    // Reads the setting from the group anew at each call, so each check sees the state at its own
    // moment. It dereferences group, which is why the first call is guarded and the scenario
    // returns when group is null.
    const auto dom = [group] {
        QLMUserCalculTVAPrefs prefs;
        group->GetCalculTVAPrefs(prefs);
        return int(prefs.Get(QLMUserCalculTVAPrefs::dom));
    };
    // The scenario has to start unticked: the click further down toggles the box, so a box already
    // ticked would be cleared and the later checks for 1 would mean nothing.
    Check(group && dom() == 0, "the company's VAT is not of the DOM");
    if (!group)
        return;
    QMainWindow* second = OpenSecondMainWindow(window);
    if (!second)
        return;
    QTreeView* secondDisplays = ExampleDisplaysIn(second);
    const bool vat = secondDisplays && ClickRow(*secondDisplays, "TVA", "Extras");
    // Asked again after the click in the second window: it must now be another window than front,
    // which proves that the return did not open in the first one.
    QLMMainWindow* secondFront = QLMMainWindow::GetFrontWindow();
    const int16_t vatShown = secondFront ? secondFront->GetDisplayId() : 0;
    // Either of two displays is accepted for "TVA". The group's VAT module must exist at this
    // point, because its disappearance is what tells later that the return has closed.
    Check(vat && secondFront != front && (vatShown == 3121 || vatShown == 3122) && group->GetTVAModule(),
          QStringLiteral("\"TVA\" of \"Extras\" shows the VAT return in the second window (%1)").arg(vatShown));
    second->raise();
    Pump(300);
    Shot(second, QStringLiteral("tva-dom-second-window"));

    // The first window is made active before the front window is asked for again, so that front is
    // its window once more and its display is the one read after the click.
    ActivateWindow(window);
    window->raise();
    front = QLMMainWindow::GetFrontWindow();
    auto* prefs = ClickRow(*displays, "Préférences", "Paramètres du groupe") && front
                      ? dynamic_cast<QLMMainWindowGroupePrefsDisplay*>(front->GetDisplay())
                      : nullptr;
    QTabWidget* shown = prefs ? ShownTabs(window) : nullptr;
    for (int tab = 0; shown && tab < shown->count(); ++tab)
        if (shown->tabText(tab) == QStringLiteral("TVA"))
            QTest::mouseClick(shown->tabBar(), Qt::LeftButton, Qt::NoModifier, shown->tabBar()->tabRect(tab).center());
    WaitFor([prefs] { return !prefs || prefs->GetForm().GetPageCode() == 13; }, QStringLiteral("the page of \"TVA\""));
    bool ticked = false;
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->isVisible() && box->text() == QStringLiteral("Opérations réalisées dans les DOM")) {
            // Clicked 8 pixels from the left edge at half height, where the tick mark is. A check
            // box reacts on its mark and text, so the centre of a box stretched wider than its
            // text could miss.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            ticked = box->isChecked();
        }
    QAbstractButton* save = ButtonOf(*window, "Enregistrer");
    if (save)
        QTest::mouseClick(save, Qt::LeftButton);
    WaitSettled([window] { return State(window); }, QStringLiteral("the preferences saved"));
    // ticked tells that the box took the click, dom() that "Enregistrer" carried it to the group.
    // Either one alone would leave open where the value was lost.
    Check(prefs && front->GetDisplayId() == 1901 && ticked && dom() == 1,
          QStringLiteral("\"Enregistrer\" of the first window's \"Préférences\" keeps the tick (%1, display %2)")
              .arg(dom())
              .arg(front ? front->GetDisplayId() : 0));
    Pump(300);
    Shot(window, QStringLiteral("tva-dom-ticked"));

    // Closing may delete the window, so the wait below goes through a guarded pointer and accepts
    // a window that is gone as well as one that is hidden.
    const QPointer<QMainWindow> closed = second;
    ActivateWindow(second);
    Check(ChooseWithPointer(second, {QStringLiteral("Fichier"), QStringLiteral("Fermer")}) == Chosen::kChosen,
          "\"Fermer\" of the second window is chosen with the pointer");
    // Waits for the VAT module to be gone too, not just the window. The last check is about what
    // the closing return does to the group's setting, and read earlier it could pass before the
    // return had its chance to write.
    WaitFor([closed, group] { return (!closed || !closed->isVisible()) && !group->GetTVAModule(); },
            QStringLiteral("the second window and its VAT return closed"));
    Check(dom() == 1, QStringLiteral("the VAT return closing leaves \"Opérations réalisées dans les DOM\" ticked (%1)")
                          .arg(dom()));
}

// "Préférences du compte…" of "Compte" over the register of "Compte courant":
// its title, six tabs and buttons; "OK" on "Banque" and the dialog opened
// again shows "Banque"; then "Préférences" of the outline shows the same
// tabs in the display, with "Enregistrer" and no toolbar button of its own.
void ComptePrefsScenario(QMainWindow* window)
{
    if (!ShowCompteCourant(window))
        return;
    const QStringList tabs = {QStringLiteral("Compte"), QStringLiteral("Banque"), QStringLiteral("Identité"),
                              QStringLiteral("Liste"), QStringLiteral("Relevé Internet"), QStringLiteral("Echéancier")};
    // shown is the tab the dialog opened on, -1 when no widget with six tabs was found; closed
    // tells that the button was found and pressed.
    struct Seen {
        QString title;
        QStringList tabs, buttons;
        int shown = -1;
        bool closed = false;
    };
    // Opens the dialog, looks at it, shows tab choose (-1: none) and presses the button.
    const auto work = [window](int choose, const char* button, const QString& shot) {
        auto seen = std::make_shared<Seen>();
        QAction* command = EnabledMenuItem(window, QStringLiteral("Compte"), QStringLiteral("Préférences du compte"));
        // Returns the empty record when the command is not enabled, so the checks on title, tabs
        // and buttons fail without a dialog being waited for.
        if (!command)
            return *seen;
        gKeepModals = true;
        // Worked from inside its own loop, however late it shows; the look never runs the loop, so that
        // nothing it reads goes while it reads it.
        NextModal look([seen, choose, button, shot](QWidget& shown) {
            const QPointer<QWidget> dialog = &shown;
            seen->title = dialog->windowTitle();
            seen->tabs = TabsOf(*dialog);
            seen->buttons = ButtonsOf(*dialog);
            // The widgets are listed with guarded pointers before any of them is worked, since the
            // click on a tab or the typing may rebuild the dialog while the loop still goes
            // through them.
            QList<QPointer<QTabWidget>> widgets;
            for (QTabWidget* widget : dialog->findChildren<QTabWidget*>())
                widgets << widget;
            for (const QPointer<QTabWidget>& widget : widgets)
                if (widget && widget->isVisible() && widget->count() == 6) {
                    // Read before a tab is chosen, so on the second opening it is the tab the
                    // dialog remembered by itself.
                    seen->shown = widget->currentIndex();
                    if (choose >= 0) {
                        // The tab clicked with the pointer.
                        QTabBar* bar = widget->tabBar();
                        // tabRect is in the bar's own coordinates, which the event takes as its
                        // local position; the global position is worked out from the same point.
                        const QPoint at = bar->tabRect(choose).center();
                        // The two events are delivered directly, without a pass of the event loop.
                        // The release names the left button as its cause but reports no button as
                        // held, as a real release does.
                        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                            QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                              Qt::NoModifier);
                            QApplication::sendEvent(bar, &event);
                        }
                        // "OK" waits for a change: the bank's name typed.
                        for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                            if (field->isVisible()) {
                                Type(field, QStringLiteral("Crédit Test"));
                                break;
                            }
                    }
                }
            // The click or the typing may have closed the dialog; nothing is left to photograph or
            // press then, and closed stays false.
            if (!dialog)
                return;
            Shot(dialog, shot);
            seen->closed = Click(*dialog, button);
            // A dialog its button leaves open is closed, so that the step goes on.
            if (!seen->closed)
                CloseModal(dialog);
        });
        command->trigger();
        look.Wait(QStringLiteral("the account's preferences"));
        WaitNoModal(QStringLiteral("the account's preferences closed by \"%1\"").arg(QString::fromUtf8(button)));
        gKeepModals = false;
        return *seen;
    };
    // 1 is the position of "Banque" in the expected tabs, counted from 0. The same number is
    // looked for when the dialog is opened again.
    Seen first = work(1, "OK", QStringLiteral("compte-preferences"));
    Check(first.title == QStringLiteral("Préférences de Compte courant"),
          QStringLiteral("the dialog's title (%1)").arg(first.title));
    Check(first.tabs == tabs, QStringLiteral("its six tabs (%1)").arg(first.tabs.join(u',')));
    const QStringList buttons = {QStringLiteral("OK"), QStringLiteral("Annuler"), QStringLiteral("Par défaut")};
    Check(std::all_of(buttons.begin(), buttons.end(), [&first](const QString& b) { return first.buttons.contains(b); }),
          QStringLiteral("its buttons \"OK\", \"Annuler\" and \"Par défaut\" (%1)").arg(first.buttons.join(u',')));
    Check(first.closed && !QApplication::activeModalWidget(), "\"OK\" closes it");
    // Opened with -1, so no tab is clicked and nothing is typed: the position it reports can only
    // be the one the dialog came up with. "Annuler" then leaves the account as the first "OK"
    // saved it.
    Seen again = work(-1, "Annuler", QStringLiteral("compte-preferences-banque"));
    Check(again.shown == 1, QStringLiteral("opened again on \"Banque\", the tab of its \"OK\" (%1)").arg(again.shown));
    Check(again.closed && !QApplication::activeModalWidget(), "\"Annuler\" closes it");

    // The display of the outline.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays && ClickRow(*displays, "Préférences", "Paramètres du compte") &&
              front->GetDisplayId() == 2901,
          "\"Préférences\" of \"Paramètres du compte\" shows display 2901");
    // Limited to widgets with six tabs, because the whole main window is searched and not just the
    // display. It answers an empty list as long as the display has not built its tabs.
    const auto sixTabs = [window] {
        QStringList texts;
        for (QTabWidget* widget : window->findChildren<QTabWidget*>())
            if (widget->isVisible() && widget->count() == 6)
                for (int i = 0; i < widget->count(); ++i)
                    texts << widget->tabText(i);
        return texts;
    };
    // The display number can be right before the tabs are there, so they are waited for, then read
    // once more for the check and its message.
    WaitFor([&] { return sixTabs() == tabs; }, QStringLiteral("the display's six tabs"));
    const QStringList shownTabs = sixTabs();
    Check(shownTabs == tabs, QStringLiteral("the display's six tabs (%1)").arg(shownTabs.join(u',')));
    Check(ButtonsOf(*window).contains(QStringLiteral("Enregistrer")), "the display's \"Enregistrer\"");
    Shot(window, QStringLiteral("compte-preferences-display"));
}

// "Préférences du compte…" of "Compte" over "Compte courant", on its page "Compte": "FR7630006000011234567890189"
// typed in the IBAN's first field reads "FR76" as typed and after Tab, "OK"; the dialog opened again reads "FR76",
// the account keeps it, and the same typed in "Préférences" of the outline reads "FR76" there too.
void CompteIBANScenario(QMainWindow* window)
{
    if (!ShowCompteCourant(window))
        return;
    // 27 characters: the country "FR", the check digits "76" and the 23 of the bank, branch,
    // account and key. The first field has to keep the first four of them, although the whole IBAN
    // is typed into it.
    const QString iban = QStringLiteral("FR7630006000011234567890189");
    // The dialog opened, worked from inside its own loop by work, which answers with the button it clicks.
    const auto work = [window](const std::function<const char*(QWidget&)>& look) {
        QAction* command = EnabledMenuItem(window, QStringLiteral("Compte"), QStringLiteral("Préférences du compte"));
        if (!command)
            return;
        gKeepModals = true;
        // The function is captured by copy, since the parameter is a temporary of the call. The
        // locals that the function itself refers to belong to the scenario and outlive both
        // openings.
        NextModal seen([look](QWidget& dialog) {
            if (!ClickQueued(dialog, look(dialog)))
                CloseModal(&dialog);
        });
        command->trigger();
        seen.Wait(QStringLiteral("the account's preferences"));
        WaitNoModal(QStringLiteral("the account's preferences closed"));
        gKeepModals = false;
    };
    QString typed, afterTab, again;
    work([&](QWidget& dialog) {
        QLineEdit* prefix = FieldRightOf(dialog, "IBAN");
        if (!prefix)
            return "Annuler";
        Type(prefix, iban);
        typed = prefix->text();
        Key(prefix, Qt::Key_Tab, Qt::NoModifier);
        // Read a second time because leaving a field can make the dialog check or rewrite its
        // content; the text has to be the same before and after.
        afterTab = prefix->text();
        Shot(&dialog, QStringLiteral("compte-iban"));
        return "OK";
    });
    Check(typed == QStringLiteral("FR76") && afterTab == typed,
          QStringLiteral("the IBAN's first field takes \"FR76\" of the IBAN typed (%1, after Tab %2)").arg(typed, afterTab));
    // The second opening just reads. again stays empty if the field isn't found, and the
    // comparison with "FR76" fails then.
    work([&](QWidget& dialog) {
        if (QLineEdit* prefix = FieldRightOf(dialog, "IBAN"))
            again = prefix->text();
        return "Annuler";
    });
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QLMCompte* courant = face ? OpenGroupCompte(face->GetGroup(), "Compte courant") : nullptr;
    // Initialised before the account is looked at, so that the prefix read below has a defined
    // value even when the account could not be opened.
    QLMCompteBanqueInfos bank;
    InitQLMCompteBanqueInfos(bank);
    if (courant)
        courant->GetBanque(bank);
    const QString kept = QString::fromStdString(std::string(bank.TextView(QLMCompteBanqueInfos::prefixIBAN)));
    // The dialog's text and the account's record are compared with each other as well as with
    // "FR76", so a prefix that is shown but not saved is noticed.
    Check(again == QStringLiteral("FR76") && kept == again,
          QStringLiteral("opened again it reads \"FR76\" (%1), the account's (%2)").arg(again, kept));

    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays && ClickRow(*displays, "Préférences", "Paramètres du compte") &&
              front->GetDisplayId() == 2901,
          "\"Préférences\" of \"Paramètres du compte\" shows display 2901");
    // The field is found by its content and not by a label: it must already show the "FR76" saved
    // by the dialog's "OK". If that was not saved, the wait finds nothing and the check on shown
    // fails.
    QLineEdit* prefix = nullptr;
    WaitFor([&] {
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            if (field->isVisible() && field->text() == QStringLiteral("FR76"))
                prefix = field;
        return prefix != nullptr;
    }, QStringLiteral("the IBAN's first field of the display"));
    QString shown;
    if (prefix) {
        Type(prefix, iban);
        shown = prefix->text();
    }
    Check(shown == QStringLiteral("FR76"), QStringLiteral("the display's IBAN field takes \"FR76\" (%1)").arg(shown));
    Shot(window, QStringLiteral("compte-iban-display"));
}

// One record serves both openings of the dialog, with some fields in a second role. note holds the
// two accounts shown at first, then the text about the stored key; tab holds the shop's address on
// the second opening. ticked, paypal and others are filled both times, masked, okRefused and ok on
// the first, keyEmpty and operations on the second.
struct ShopPageSeen {
    QString tab, note, paypal, others;
    bool ticked = false, masked = false, keyEmpty = false, operations = false, okRefused = false, ok = false;
};

// May be null, in which case both callers close the dialog and leave their record empty, so that
// the scenario goes on to its failing checks.
QWidget* ShopPage(QWidget& dialog) { return TabPage(dialog, QStringLiteral("Site marchand")); }

// The visible combo boxes from top to bottom, so that the callers can rely on the first being the
// upper one. The order in which findChildren gives them is that of the object tree and need not be
// the screen's.
QList<QComboBox*> ShownCombos(QWidget& page)
{
    QList<QComboBox*> combos;
    for (QComboBox* box : page.findChildren<QComboBox*>())
        if (box->isVisible())
            combos << box;
    // Heights are compared in screen coordinates, because y() alone is relative to the parent and
    // the boxes may sit in different ones.
    std::sort(combos.begin(), combos.end(),
              [](QComboBox* a, QComboBox* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    return combos;
}

// The text has to match in full and the label has to be visible: a message that exists but is
// hidden does not count as shown to the user.
bool LabelShown(QWidget& page, const QString& text)
{
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

// "Site marchand" of the group's preferences, reached with the pointer from "Groupe": an http address refused with
// its message, then the https address, the masked key, the operations mode and the two accounts chosen with keys,
// "OK"; the dialog opened again shows them kept, the key not shown, and the tree has the shop's lines.
void ShopSettingsScenario(QMainWindow* window)
{
    // Static because its address is handed over and not taken back at the end, so the store has to
    // outlive the scenario. It is set before the dialog opens, so that the key entered there lands
    // where FindPassword looks for it below.
    static CPMemoryCredentialStore store;
    CPSetCredentialStore(&store);
    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QLMUserPreferences* group = face ? &face->GetGroup() : nullptr;
    const QString refusal = QStringLiteral("L'adresse du site marchand doit commencer par https:// (connexion sécurisée).");
    const QString kept = QStringLiteral("Une clé d'accès est enregistrée : laissez le champ vide pour la garder.");

    auto filled = std::make_shared<ShopPageSeen>();
    // Stays set across both openings and is cleared after the second has closed.
    gKeepModals = true;
    // Worked once its loop runs, however late the pointer's choice opens it.
    NextModal first([filled, refusal](QWidget& modal) {
        QWidget* dialog = &modal;
        QWidget* page = ShopPage(modal);
        if (!page) {
            CloseModal(dialog);
            return;
        }
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text() == QStringLiteral("Relier le groupe à la boutique en ligne NELVO")) {
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                // Read back from the box after the click, so it tells the resulting state and not
                // just that a click was sent.
                filled->ticked = box->isChecked();
            }
        QLineEdit* site = FieldRightOf(*dialog, "Adresse du site");
        QLineEdit* key = FieldRightOf(*dialog, "Clé d'accès");
        if (!site || !key)
            return;
        Type(site, QStringLiteral("http://boutique.pelvarion.fr"));
        QAbstractButton* ok = ButtonOf(*dialog, "OK");
        // Both effects are needed: the disabled "OK" keeps the address out, and the visible
        // message tells the user why. A missing button leaves the flag false.
        filled->okRefused = ok && !ok->isEnabled() && LabelShown(*page, refusal);
        Shot(dialog, QStringLiteral("shop-settings-refused"));
        Type(site, QStringLiteral("https://boutique.pelvarion.fr"));
        // Asked of the field itself before anything is typed, so the mask is there from the start
        // and not a reaction to the text.
        filled->masked = key->echoMode() == QLineEdit::Password;
        Type(key, QStringLiteral("clé-secrète"));
        for (QRadioButton* radio : page->findChildren<QRadioButton*>())
            if (radio->isVisible() && radio->text().startsWith(QStringLiteral("Enregistrer les ventes comme opérations")))
                QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
        const QList<QComboBox*> combos = ShownCombos(*page);
        if (combos.size() == 2) {
            // Taken before the keys are pressed, to show that neither account is preset.
            filled->note = combos[0]->currentText() + u',' + combos[1]->currentText();
            // The upper box goes down two entries and the lower one a single entry. With different
            // steps, two accounts saved in each other's place would show when the dialog is opened
            // again, if both boxes offer the same list.
            for (int presses : {2, 1}) {
                QComboBox* combo = combos[presses == 2 ? 0 : 1];
                combo->setFocus(Qt::TabFocusReason);
                for (int i = 0; i < presses; ++i)
                    Key(combo, Qt::Key_Down, Qt::NoModifier);
            }
            filled->paypal = combos[0]->currentText();
            filled->others = combos[1]->currentText();
        }
        Shot(dialog, QStringLiteral("shop-settings-filled"));
        // Noted before the click, which closes the dialog and may take the button with it. The
        // address is now https, so the same button that was disabled above has to be enabled.
        filled->ok = ok && ok->isEnabled();
        if (filled->ok)
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    Check(ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe…")}) ==
              Chosen::kChosen,
          "\"Préférences du groupe…\" of \"Groupe\" is chosen with the pointer");
    first.Wait(QStringLiteral("the group's preferences on \"Site marchand\""));
    WaitNoModal(QStringLiteral("the group's preferences closed by \"OK\""));
    Check(filled->ticked, "a click ticks the shop link");
    Check(filled->okRefused, QStringLiteral("an http address keeps \"OK\" disabled and says: %1").arg(refusal));
    Check(filled->masked, "the key's field is masked");
    Check(filled->note == QStringLiteral("Aucun compte,Aucun compte"),
          QStringLiteral("no account is chosen at first (%1)").arg(filled->note));
    Check(filled->ok && !QApplication::activeModalWidget(), "\"OK\" takes the https address and closes the dialog");

    QLMUserSiteMarchandPrefs shop;
    // If the group was not found, shop keeps its initial values, and the check below fails on its
    // first term.
    if (group)
        group->GetSiteMarchandPrefs(shop);
    CPSecretText secret;
    // The key is looked up under the shop's address, the same text that the settings hold, so a
    // key filed under another address is not found.
    store.FindPassword("https://boutique.pelvarion.fr", "auth", secret);
    // The first byte of a Pascal string is its length, so 0 means that the settings hold no key at
    // all. The key typed has to come from the store and be absent from the settings for this to
    // pass.
    Check(group && shop.Get(QLMUserSiteMarchandPrefs::nelvo) == 1 &&
              CPPStringToUTF8String(shop.Text(QLMUserSiteMarchandPrefs::nelvoWebSite)) ==
                  "https://boutique.pelvarion.fr" &&
              shop.Text(QLMUserSiteMarchandPrefs::nelvoKey)[0] == 0 && secret.View() == "clé-secrète",
          "the settings hold the link and the address, the key is in the credential store only");
    // 0 stands against the radio button for operations clicked above, and the two accounts must be
    // non-zero, as each box was moved off its first text by the keys.
    Check(shop.Get(QLMUserSiteMarchandPrefs::nelvoFactures) == 0 && shop.Get(QLMUserSiteMarchandPrefs::nelvoComptePaypal) != 0 &&
              shop.Get(QLMUserSiteMarchandPrefs::nelvoCompteOgone) != 0,
          QStringLiteral("operations mode with the accounts %1 and %2").arg(filled->paypal, filled->others));
    bool shopLines = false;
    // The tree fetched at the start is read again without a click or a new display, so the lines
    // have to appear through the saving itself.
    if (displays)
        for (const QModelIndex& row : Rows(*displays->model()))
            shopLines = shopLines || row.data().toString() == QStringLiteral("NËLVO - Site web");
    Check(shopLines, "the tree shows the shop's lines at once");

    auto again = std::make_shared<ShopPageSeen>();
    // Worked once its loop runs, however late the pointer's choice opens it.
    NextModal second([again](QWidget& modal) {
        QWidget* dialog = &modal;
        QWidget* page = ShopPage(modal);
        if (!page) {
            CloseModal(dialog);
            return;
        }
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text().startsWith(QStringLiteral("Relier le groupe")))
                again->ticked = box->isChecked();
        if (QLineEdit* site = FieldRightOf(*dialog, "Adresse du site"))
            again->tab = site->text();
        QLineEdit* key = FieldRightOf(*dialog, "Clé d'accès");
        // Needs the field to exist, so a page without it doesn't pass for one that hides the key.
        again->keyEmpty = key && key->text().isEmpty();
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(QStringLiteral("Une clé")))
                again->note = label->text();
        for (QRadioButton* radio : page->findChildren<QRadioButton*>())
            if (radio->isVisible() && radio->text().startsWith(QStringLiteral("Enregistrer les ventes comme opérations")))
                again->operations = radio->isChecked();
        const QList<QComboBox*> combos = ShownCombos(*page);
        // With another number of boxes the accounts stay empty. The check further down asks for a
        // non-empty first account for this reason, or two openings that both read nothing would
        // agree.
        if (combos.size() == 2) {
            again->paypal = combos[0]->currentText();
            again->others = combos[1]->currentText();
        }
        Shot(dialog, QStringLiteral("shop-settings-kept"));
        if (QAbstractButton* cancel = ButtonOf(*dialog, "Annuler"))
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    Check(ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe…")}) ==
              Chosen::kChosen,
          "the dialog opens again");
    second.Wait(QStringLiteral("the group's preferences opened again"));
    WaitNoModal(QStringLiteral("the group's preferences closed by \"Annuler\""));
    gKeepModals = false;
    Check(again->ticked && again->tab == QStringLiteral("https://boutique.pelvarion.fr") && again->operations,
          QStringLiteral("the link, the address and the mode are kept (%1)").arg(again->tab));
    // The empty field and the note belong together: without the note, a user could take the empty
    // field for a lost key.
    Check(again->keyEmpty && again->note == kept, QStringLiteral("the key is not shown, the note says one is stored (%1)").arg(again->note));
    Check(!again->paypal.isEmpty() && again->paypal == filled->paypal && again->others == filled->others,
          QStringLiteral("the accounts are kept (%1, %2)").arg(again->paypal, again->others));
    Check(!QApplication::activeModalWidget(), "\"Annuler\" closes it");
}

} // namespace

// Pairs each scenario's name with its function. The functions sit in the unnamed namespace, so
// this table is how code outside gets at them, and a new scenario needs an entry here to be run by
// name.
const ProgramScenarios kPreferencesScenarios{{
    {"groupprefs", GroupPrefsScenario},
    {"grouphome", GroupHomeScenario},
    {"tvadomdeuxfenetres", VATDomTwoWindowsScenario},
    {"compteprefs", ComptePrefsScenario},
    {"compteiban", CompteIBANScenario},
    {"shopsettings", ShopSettingsScenario},
    {"businessdialogs", BusinessDialogsScenario},
    {"tiersdialog", TiersDialogScenario},
}};

} // namespace program_test
