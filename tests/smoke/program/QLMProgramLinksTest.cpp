// The links to other programs: two workstations kept in step through a shared folder, a third party
// added to and found in a SOAP directory, the balances and the schedule in the desktop's own calendar.
//   syncsetup, syncsend, syncreceive two copies of the example company as
//           workstations 3 and 7 through a shared folder: a third party
//           added in one and "Synchronisation" pressed, listed in the other
//   syncswitch the switch of the "Synchro" page of the group's preferences
//           on, off and on: a third party added while it is off never
//           reaches the shared folder, ones added while it is on do
//   silentcalendar the schedule and the balances sent to the calendar on a
//           desktop whose calendar store never answers: each ends within
//           3 s, the window painting meanwhile, in the calendar file
//   nosessionbus the schedule sent to the calendar where the session gives
//           no bus: into the calendar file
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMProSynchroChannelInfos.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserTiersRecords.h"
#include "tests/core/CPFileTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace program_test {
namespace {

// Two copies of the example company kept in step through a shared folder (QLM_PROGRAM_SYNC_SHARED):
// "syncsetup" makes this one workstation QLM_PROGRAM_SYNC_BASE with the peer QLM_PROGRAM_SYNC_PEER and quits;
// "syncsend" does the same, adds the third party "Dupont Synchro" and presses "Synchronisation": its file
// waits in the shared folder; "syncreceive", opened (which receives), lists "Dupont Synchro" in "Tiers".
QLMUserPreferences* SyncSetUp(QMainWindow* window, bool switchOn = true)
{
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    if (!group)
        return nullptr;
    const int32_t base = Env("QLM_PROGRAM_SYNC_BASE").toInt(), peer = Env("QLM_PROGRAM_SYNC_PEER").toInt();
    CPArray_T<QLMProSynchroChannelInfos> channels;
    QLMProSynchroChannelInfos channel;
    channel.numero = peer;
    CPUTF8StringToPString("Poste " + std::to_string(peer), channel.nom);
    channel.methode = 1;
    CPUTF8StringToPString(Env("QLM_PROGRAM_SYNC_SHARED").toStdString(), channel.dossier);
    channels.AddItem(channel);
    Str255 error = {0};
    Check(group->WriteSynchronisationSettings(true, base, 1, channels, error),
          QStringLiteral("workstation %1 with the peer %2 through the shared folder").arg(base).arg(peer));
    if (!switchOn)
        return group;
    QLMUserSynchroPrefs prefs;
    group->GetSynchroPrefs(prefs);
    prefs.Set(QLMUserSynchroPrefs::on, 1);
    group->SetSynchroPrefs(prefs);
    return group;
}

void AddThirdParty(QLMUserPreferences& group, const std::string& utf8)
{
    UserTiers client{};
    InitUserTiers(client);
    Str255 name;
    group.GetTiersSet()->AddResource(group.GetTiersSet()->NewUniqueId(), CPUTF8StringToPString(utf8, name), &client,
                                     int32_t(sizeof client));
}

// The toolbar's "Synchronisation" clicked with the pointer; then what it sends, waited for as that.
void PressSynchronisation(QMainWindow* window, const std::function<bool()>& sent, const QString& what)
{
    QToolBar* toolbar = window->findChild<QToolBar*>();
    QAction* action = nullptr;
    for (QAction* each : toolbar ? toolbar->actions() : QList<QAction*>())
        if (each->text() == QStringLiteral("Synchronisation"))
            action = each;
    QWidget* sync = action ? toolbar->widgetForAction(action) : nullptr;
    // Its state is updated at the next idle time.
    WaitFor([action, sync] { return action && action->isEnabled() && sync && sync->isVisible(); },
            QStringLiteral("the toolbar's \"Synchronisation\" enabled"));
    Check(action && action->isEnabled() && sync && sync->isVisible(), "the toolbar's \"Synchronisation\" is enabled");
    if (sync && sync->isVisible())
        PointerClick(sync, sync->rect().center());
    WaitFor(sent, what);
}

// The files waiting for the peer in the shared folder, and all their bytes.
QStringList SentFiles(QByteArray* bytes = nullptr)
{
    const QDir shared(Env("QLM_PROGRAM_SYNC_SHARED") + QStringLiteral("/") + Env("QLM_PROGRAM_SYNC_PEER"));
    const QStringList sent = shared.entryList({QStringLiteral("QLMSync_*.xmd")}, QDir::Files);
    for (const QString& name : sent)
        if (QFile file(shared.filePath(name)); bytes && file.open(QIODevice::ReadOnly))
            *bytes += file.readAll();
    return sent;
}

void SyncSendScenario(QMainWindow* window)
{
    QLMUserPreferences* group = SyncSetUp(window);
    if (!group)
        return;
    AddThirdParty(*group, "Dupont Synchro");
    PressSynchronisation(window, [] { return SentFiles().size() == 1; }, QStringLiteral("one file sent"));
    const QStringList sent = SentFiles();
    Check(sent.size() == 1, QStringLiteral("one file waits for the peer in the shared folder (%1)").arg(sent.join(u',')));
    Shot(window, QStringLiteral("sync-envoi"));
}

// The synchronisation switched on, off and on again on the "Synchro" page of "Préférences du groupe…" (chosen
// with the pointer; the box ticked or unticked with a click, then "OK"): a third party added while it is on goes
// to the peer's shared folder with "Synchronisation" or when it is switched off; one added while it is off never.
bool SwitchSynchronisation(QMainWindow* window, bool on, const QString& shot)
{
    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
    struct Seen {
        bool found = false, ticked = false, ok = false;
    };
    auto seen = std::make_shared<Seen>();
    gKeepModals = true;
    // The box the pointer clicked, looked at from the ticks that follow (the X server brings the click a moment
    // later), then "OK"; the ticks end with the step.
    QPointer<QCheckBox> clicked;
    QPointer<QWidget> dialog;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&, seen] {
        if (!clicked || !dialog || clicked->isChecked() != on)
            return;
        ticks.stop();
        seen->ticked = true;
        Shot(dialog, shot);
        QAbstractButton* ok = ButtonOf(*dialog, "OK");
        seen->ok = ok && ok->isEnabled();
        if (seen->ok)
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    // The dialog shows only once the pointer has walked the menu, late on a loaded machine.
    NextModal preferences([&, seen](QWidget& shown) {
        dialog = &shown;
        QWidget* page = TabPage(shown, QStringLiteral("Synchro"));
        if (!page)
            return;
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text().startsWith(QStringLiteral("Activer la synchronisation"))) {
                seen->found = true;
                clicked = box;
                if (box->isChecked() != on)
                    PointerClick(box, QPoint(8, box->height() / 2));
            }
        ticks.start(50);
    });
    const bool chosen = ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe…")}) ==
                        Chosen::kChosen;
    preferences.Wait(QStringLiteral("the group's preferences"));
    WaitFor([seen] { return seen->ticked && !QApplication::activeModalWidget(); },
            on ? QStringLiteral("\"Activer la synchronisation…\" ticked and the dialog closed by \"OK\"")
               : QStringLiteral("\"Activer la synchronisation…\" unticked and the dialog closed by \"OK\""));
    if (QApplication::activeModalWidget())
        CloseModal(QApplication::activeModalWidget());
    gKeepModals = false;
    Check(chosen, "\"Préférences du groupe…\" of \"Groupe\" is chosen with the pointer");
    Check(seen->found && seen->ticked,
          on ? QStringLiteral("a click ticks \"Activer la synchronisation…\" on the \"Synchro\" page")
             : QStringLiteral("a click unticks \"Activer la synchronisation…\" on the \"Synchro\" page"));
    Check(seen->ok && !QApplication::activeModalWidget(), "\"OK\" stores the page and closes the dialog");
    return chosen && seen->found && seen->ticked && seen->ok;
}

void SyncSwitchScenario(QMainWindow* window)
{
    QLMUserPreferences* group = SyncSetUp(window, false);
    if (!group || !SwitchSynchronisation(window, true, QStringLiteral("sync-switch-on")))
        return;
    Check(group->HasSynchronizer(), "switched on, the workstation synchronises");
    AddThirdParty(*group, "Tiers avant arret");
    QByteArray sent;
    PressSynchronisation(window, [&sent] {
        sent.clear();
        SentFiles(&sent);
        return sent.contains("<NAME>Tiers avant arret</NAME>");
    }, QStringLiteral("\"Tiers avant arret\" sent"));
    Check(sent.contains("<NAME>Tiers avant arret</NAME>"), "a third party added while it is on reaches the shared folder");
    AddThirdParty(*group, "Tiers en marche");
    if (!SwitchSynchronisation(window, false, QStringLiteral("sync-switch-off")))
        return;
    Check(!group->HasSynchronizer(), "switched off, the workstation no longer synchronises");
    WaitFor([&sent] {
        sent.clear();
        SentFiles(&sent);
        return sent.contains("<NAME>Tiers en marche</NAME>");
    }, QStringLiteral("what the journal held sent"));
    Check(sent.contains("<NAME>Tiers en marche</NAME>"), "switching off sends what the journal held");
    AddThirdParty(*group, "Tiers pendant arret");
    if (!SwitchSynchronisation(window, true, QStringLiteral("sync-switch-on-again")))
        return;
    AddThirdParty(*group, "Tiers apres reprise");
    PressSynchronisation(window, [&sent] {
        sent.clear();
        SentFiles(&sent);
        return sent.contains("<NAME>Tiers apres reprise</NAME>");
    }, QStringLiteral("\"Tiers apres reprise\" sent"));
    sent.clear();
    const QStringList files = SentFiles(&sent);
    Check(sent.contains("<NAME>Tiers apres reprise</NAME>"),
          QStringLiteral("switched on again, a new third party reaches the shared folder (%1)").arg(files.join(u',')));
    Check(!sent.contains("Tiers pendant arret"), "the third party added while it was off is in no file of the shared folder");
    Shot(window, QStringLiteral("sync-switch-sent"));
}

void SyncReceiveScenario(QMainWindow* window)
{
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!group || !front || !displays)
        return;
    ClickRow(*displays, "Tiers", "Paramètres du groupe");
    WaitFor([front] { return front->GetDisplayId() == 3051; }, QStringLiteral("the display 3051"));
    auto* tiers = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(tiers && front->GetDisplayId() == 3051,
          QStringLiteral("\"Tiers\" shows display 3051 (%1)").arg(front->GetDisplayId()));
    if (!tiers)
        return;
    bool listed = false;
    for (uint32_t line = 1; line <= tiers->GetList().CountLinesLoaded(); ++line) {
        Str255 cell;
        cell[0] = 0;
        tiers->GetListPane().GetCellText(int32_t(line), 1, cell);
        listed = listed || CPPStringToUTF8String(cell) == "Dupont Synchro";
    }
    Check(listed, "the other workstation's \"Dupont Synchro\" is listed in \"Tiers\"");
    const QDir processed(QFileInfo(Env("QLM_PROGRAM_SYNC_COMPANY")).absolutePath() +
                         QStringLiteral("/Synchronisation/Réception/Traités"));
    Check(processed.entryList({QStringLiteral("QLMSync_03_07_*.xmd")}, QDir::Files).size() == 1,
          "the received file is in \"Réception/Traités\"");
    Shot(window, QStringLiteral("sync-reception-tiers"));
}

// The directory "Contacts" on the loopback SOAP server, then the group's "Tiers": its "Ajouter un nouveau tiers"
// button, or null.
QAbstractButton* TiersWithDirectory(QMainWindow* window)
{
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    if (!group)
        return nullptr;
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    link.SetText(QLMExternLink::param1, ("http://127.0.0.1:" + Env("QLM_PROGRAM_SOAP_PORT")).toStdString());
    link.SetText(QLMExternLink::param2, std::string_view("jd"));
    Str255 name;
    group->GetExternLinksSet()->AddResource(group->GetExternLinksSet()->NewUniqueId(),
                                            CPUTF8StringToPString("Contacts", name), &link, int32_t(sizeof link));
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return nullptr;
    ClickRow(*displays, "Tiers", "Paramètres du groupe");
    WaitFor([front] { return front->GetDisplayId() == 3051; }, QStringLiteral("the display 3051"));
    Check(front->GetDisplayId() == 3051, QStringLiteral("\"Tiers\" shows display 3051 (%1)").arg(front->GetDisplayId()));
    QAbstractButton* button = ToolButton(window, "Ajouter un nouveau tiers");
    Check(button && button->isEnabled(), "\"Ajouter un nouveau tiers\" is enabled");
    return button && button->isEnabled() ? button : nullptr;
}

// The dialog's tab of that title clicked with the pointer.
void ClickTab(QWidget& dialog, const QString& title)
{
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>()) {
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == title)
                PointerClick(bar, bar->tabRect(i).center());
    }
}

// The pop-up entry of that text of a dialog activated, as a choice with the pointer gives it; false without one.
bool ActivateEntry(QWidget& dialog, const QString& text, QStringList* entries = nullptr)
{
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        if (box->isVisible() && box->isEnabled() && box->findText(text) >= 0) {
            if (entries)
                for (int i = 0; i < box->count(); ++i)
                    *entries << box->itemText(i);
            const int at = box->findText(text);
            box->setCurrentIndex(at);
            emit box->activated(at);
            return true;
        }
    return false;
}

// "Recherche dans Contacts..." of a new third party's directories: the contact chooser searches "Dur" on the
// company with "Chercher" pressed with the pointer and lists the one company found, the row clicked enables "OK",
// and the chosen company fills "Facturation".
void TiersSearchScenario(QMainWindow* window)
{
    QAbstractButton* button = TiersWithDirectory(window);
    if (!button)
        return;
    QPointer<QWidget> tiersDialog;
    QString chooserTitle, company;
    bool okBefore = true, okAfter = false, done = false;
    int rows = 0;
    int phase = 0;
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    std::function<void()> work = [&] {
        if (done)
            return;
        QTimer::singleShot(300, &ticks, work);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // One act a tick, and none on a window whose act still runs: a click ends the dialog's wait, which
        // hears no more until this returns.
        ActOnModal(*modal, [&] {
            if (phase == 0) {
                tiersDialog = modal;
                phase = 1;
                for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                    if (box->isVisible() && box->isChecked() &&
                        box->text().startsWith(QStringLiteral("Client générique")))
                        PointerClick(box, QPoint(8, box->height() / 2));
            } else if (phase == 1) {
                phase = 2;
                ActivateEntry(*modal, QStringLiteral("Recherche dans Contacts..."));
            } else if (phase == 2 && modal != tiersDialog.data()) {
                phase = 3;
                chooserTitle = modal->windowTitle();
                for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                    if (field->isVisible())
                        Type(field, QStringLiteral("Dur"));
            } else if (phase == 3) {
                phase = 4;
                if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                    okBefore = ok->isEnabled();
                if (QAbstractButton* search = ButtonOf(*modal, "Chercher"))
                    PointerClick(search, search->rect().center());
            } else if (phase == 4) {
                phase = 5;
                Shot(modal, QStringLiteral("choix-contact"));
                for (QListView* list : modal->findChildren<QListView*>())
                    if (list->isVisible() && list->model() && list->model()->rowCount() > 0) {
                        rows = list->model()->rowCount();
                        PointerClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
                    }
            } else if (phase == 5) {
                phase = 6;
                if (QAbstractButton* ok = ButtonOf(*modal, "OK")) {
                    okAfter = ok->isEnabled();
                    PointerClick(ok, ok->rect().center());
                }
            } else if (phase == 6 && modal == tiersDialog.data()) {
                phase = 7;
                ClickTab(*modal, QStringLiteral("Facturation"));
            } else if (phase == 7) {
                phase = 8;
                if (QLineEdit* field = FieldRightOf(*modal, "Société"))
                    company = field->text();
                Shot(modal, QStringLiteral("tiers-choisi"));
                if (QAbstractButton* cancel = ButtonOf(*modal, "Annuler"))
                    PointerClick(cancel, cancel->rect().center());
            } else if (phase == 8)
                Key(modal, Qt::Key_Escape, Qt::NoModifier);
        });
    };
    gKeepModals = true;
    QTimer::singleShot(300, &ticks, work);
    PointerClick(button, button->rect().center());
    WaitFor([&phase] { return phase == 8 && !QApplication::activeModalWidget(); },
            QStringLiteral("the third party's dialog and its contact chooser worked to the end (phase %1)").arg(phase));
    done = true;
    gKeepModals = false;
    Check(chooserTitle == QStringLiteral("Recherche dans Contacts..."),
          QStringLiteral("the chooser opens under its prompt (%1)").arg(chooserTitle));
    Check(rows == 1, QStringLiteral("the company search lists the one company found (%1)").arg(rows));
    Check(!okBefore && okAfter, "\"OK\" waits for a contact");
    Check(company == QStringLiteral("Durand SA"), QStringLiteral("the chosen company fills the third party (%1)").arg(company));
}

// "Ajouter un nouveau tiers" of the group's "Tiers" with the directory "Contacts" on the loopback SOAP server
// (QLM_PROGRAM_SOAP_PORT): the name and, on "Facturation", the company and the last name typed, then "Ajouter dans
// Contacts" of the directories' pop-up makes the company and the person there (the script reads the server's log).
void TiersAddressBookScenario(QMainWindow* window)
{
    QAbstractButton* button = TiersWithDirectory(window);
    if (!button)
        return;
    QStringList entries;
    QString after;
    bool done = false, enabled = false, found = false;
    int phase = 0;
    // The ticks end with the step, whose locals they read.
    QObject ticks;
    std::function<void()> work = [&] {
        if (done)
            return;
        QTimer::singleShot(300, &ticks, work);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // One act a tick, and none on a window whose act still runs: a click ends the dialog's wait, which
        // hears no more until this returns.
        ActOnModal(*modal, [&] {
            if (phase == 0) {
                phase = 1;
                if (auto* field = qobject_cast<QLineEdit*>(modal->focusWidget()))
                    Type(field, QStringLiteral("Dupont SA"));
                // A generic client keeps the directories' actions off.
                for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                    if (box->isVisible() && box->isChecked() &&
                        box->text().startsWith(QStringLiteral("Client générique")))
                        PointerClick(box, QPoint(8, box->height() / 2));
            } else if (phase == 1 || phase == 3) {
                // "Contact", then "Facturation".
                const QString wanted = phase == 1 ? QStringLiteral("Contact") : QStringLiteral("Facturation");
                ++phase;
                ClickTab(*modal, wanted);
            } else if (phase == 2) {
                phase = 3;
                // The last name is the rightmost field of the first name's row.
                QLineEdit* first = FieldRightOf(*modal, "Prénom");
                QLineEdit* last = nullptr;
                for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                    if (first && field->isVisible() &&
                        std::abs(field->mapTo(modal, QPoint(0, 0)).y() - first->mapTo(modal, QPoint(0, 0)).y()) < 8 &&
                        (!last || field->mapTo(modal, QPoint(0, 0)).x() > last->mapTo(modal, QPoint(0, 0)).x()))
                        last = field;
                if (last && last != first)
                    Type(last, QStringLiteral("Martin"));
                found = last && last != first;
            } else if (phase == 4) {
                phase = 5;
                if (QLineEdit* company = FieldRightOf(*modal, "Société"))
                    Type(company, QStringLiteral("Dupont SA"));
            } else if (phase == 5) {
                phase = 6;
                Shot(modal, QStringLiteral("tiers-repertoires"));
                enabled = ActivateEntry(*modal, QStringLiteral("Ajouter à Contacts"), &entries);
            } else if (phase == 6) {
                after = modal->windowTitle() + QStringLiteral(": ") + LabelsOf(*modal).join(u' ');
                Shot(modal, QStringLiteral("tiers-ajoute"));
                phase = 7;
                if (QAbstractButton* cancel = ButtonOf(*modal, "Annuler"))
                    PointerClick(cancel, cancel->rect().center());
            } else if (phase == 7)
                Key(modal, Qt::Key_Escape, Qt::NoModifier);
        });
    };
    gKeepModals = true;
    QTimer::singleShot(300, &ticks, work);
    PointerClick(button, button->rect().center());
    WaitFor([&phase] { return phase == 7 && !QApplication::activeModalWidget(); },
            QStringLiteral("the third party added to the directory and its dialog closed (phase %1)").arg(phase));
    done = true;
    gKeepModals = false;
    Check(enabled && entries.contains(QStringLiteral("Ajouter à Contacts")),
          QStringLiteral("the directories' pop-up offers \"Ajouter à Contacts\" (%1)").arg(entries.join(u',')));
    Check(found, "\"Contact\" shows the last name's field");
    Check(phase == 7 && !after.contains(QStringLiteral("n'a pu")),
          QStringLiteral("the third party is added without a complaint (%1)").arg(after));
}

// A corner of the main window that paints itself again as soon as it has painted, while it watches: when it
// painted, and when a modal window other than the one shown as it began first showed.
class PaintWatch : public QWidget {
public:
    explicit PaintWatch(QWidget* window) : QWidget(window)
    {
        setGeometry(0, window->height() - 4, 4, 4);
        show();
        raise();
        fClock.start();
    }
    void Watch()
    {
        fPaints.clear();
        fModalAt = -1;
        fBefore = QApplication::activeModalWidget();
        fWatching = true;
        fFrom = fClock.elapsed();
        update();
    }
    // Ends the watch: how long it lasted, to the first modal window when one showed.
    qint64 Stop()
    {
        fWatching = false;
        fEnd = fModalAt >= 0 ? fModalAt : fClock.elapsed();
        return fEnd - fFrom;
    }
    // The longest time the window went without painting during the watch.
    qint64 LongestUnpainted() const
    {
        qint64 longest = 0, last = fFrom;
        for (qint64 at : fPaints) {
            if (at > fEnd)
                break;
            longest = std::max(longest, at - last);
            last = at;
        }
        return std::max(longest, fEnd - last);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), palette().window());
        if (!fWatching)
            return;
        const qint64 now = fClock.elapsed();
        fPaints.push_back(now);
        if (QWidget* modal = QApplication::activeModalWidget(); fModalAt < 0 && modal && modal != fBefore)
            fModalAt = now;
        update();
    }

private:
    QElapsedTimer fClock;
    QPointer<QWidget> fBefore;
    std::vector<qint64> fPaints;
    qint64 fFrom = 0, fEnd = 0, fModalAt = -1;
    bool fWatching = false;
};

// One use of the calendar on a desktop whose store never answers: within 3 s (the store's 2 s wait and the
// file's writing), the window never 1 s without painting.
void CheckCalendarUse(const QString& what, qint64 lasted, qint64 unpainted)
{
    std::printf("note: %s: %lld ms, at most %lld ms without painting\n", qPrintable(what),
                static_cast<long long>(lasted), static_cast<long long>(unpainted));
    Check(lasted < 3000, QStringLiteral("%1 ends within 3 s (%2 ms)").arg(what).arg(lasted));
    Check(unpainted < 1000, QStringLiteral("%1 lets the window paint (%2 ms without)").arg(what).arg(unpainted));
}

// "Echéancier" > "Synchroniser avec le calendrier" of the group shown: what its note says.
QString SyncSchedule(QMainWindow* window, PaintWatch& watch, int use)
{
    gModals.clear();
    QAction* command =
        EnabledMenuItem(window, QStringLiteral("Echéancier"), QStringLiteral("Synchroniser avec le calendrier"));
    if (!command)
        return {};
    watch.Watch();
    command->trigger();
    const qint64 lasted = watch.Stop();
    CheckCalendarUse(QStringLiteral("the schedule's synchronisation %1").arg(use), lasted, watch.LongestUnpainted());
    WaitFor([] { return !gModals.empty(); }, QStringLiteral("the calendar's note"));
    QString note;
    for (const ModalSeen& modal : gModals)
        note += modal.texts.join(u' ');
    return note;
}

// "Rudavar" > "Envoyer les soldes…" of "Liste des comptes" by the calendar's route, its pages worked from a
// timer: the route page's "Suite" pressed by send (the press sends the balances and shows the last page); what
// the last page says, its picture under shot.
QString SoldesByCalendar(QMainWindow* window, const QString& shot, const std::function<void(QAbstractButton&)>& send)
{
    if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow(); front && front->GetDisplayId() != 1001)
        front->ShowDisplay(1001, false);
    QString said;
    int step = 0;
    QTimer timer;
    WorkModalsOnTicks(timer, 80, [&](QWidget& modal) {
        const QString texts = LabelsOf(modal).join(u' ');
        QAbstractButton* next = ButtonOf(modal, "Suite");
        if (step == 0 && texts.contains(QStringLiteral("Quel moyen souhaitez-vous utiliser"))) {
            if (QAbstractButton* radio = ButtonOf(modal, "Envoi par une tâche du calendrier (iCal)"))
                radio->click();
            step = 1;
            if (next && next->isEnabled())
                send(*next);
        } else if (step == 1 && texts.contains(QStringLiteral("Vous pouvez"))) {
            said = texts;
            ShotPainted(&modal, shot);
            step = 2;
            if (next && next->isEnabled())
                next->click();
        }
    });
    timer.start(300);
    QAction* command = EnabledMenuItem(window, QStringLiteral("Rudavar"), QStringLiteral("Envoyer les soldes"));
    gKeepModals = true;
    if (command)
        command->trigger();
    WaitFor([&step] { return step == 2 && !QApplication::activeModalWidget(); },
            QStringLiteral("the balances sent by the calendar's route"));
    timer.stop();
    gKeepModals = false;
    return said;
}

// The balances sent to the calendar, the press that sends them watched.
QString SendSoldesToCalendar(QMainWindow* window, PaintWatch& watch, int use)
{
    qint64 lasted = -1, unpainted = -1;
    const auto send = [&](QAbstractButton& next) {
        watch.Watch();
        next.click();
        lasted = watch.Stop();
        unpainted = watch.LongestUnpainted();
    };
    const QString said = SoldesByCalendar(window, QStringLiteral("silent-soldes-%1").arg(use), send);
    if (lasted >= 0)
        CheckCalendarUse(QStringLiteral("the balances' sending %1").arg(use), lasted, unpainted);
    else
        Check(false, QStringLiteral("the balances' sending %1 is started").arg(use));
    return said;
}

// The example company's group selected after an account: its calendar file beside the company file, removed;
// empty when the company is not open.
std::filesystem::path GroupCalendarFile(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    Check(face != nullptr, "the company is open");
    if (!face)
        return {};
    CPFileSpec file, folder;
    face->GetGroup().GetFileSpec(file);
    CPGetParentFolder(file, folder);
    Str255 name;
    face->GetGroup().GetFileName(name);
    const std::filesystem::path ics =
        std::filesystem::path(CPFileSpecToUTF8Path(folder)) / (CPPStringToUTF8String(name) + ".ics");
    std::filesystem::remove(ics);
    return ics;
}

// "Echéancier" shown, then "Synchroniser avec le calendrier", watched: the note names the calendar file, which
// holds the schedule's events.
void CheckScheduleInFile(QMainWindow* window, PaintWatch& watch, const std::filesystem::path& ics, int use)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    const bool shown = front && displays && ClickRow(*displays, "Echéancier");
    Check(shown && front->GetDisplayId() == 1004,
          QStringLiteral("\"Echéancier\" shows display 1004 (%1)").arg(front ? front->GetDisplayId() : 0));
    const QString note = SyncSchedule(window, watch, use);
    const QString place = QStringLiteral("le fichier ") + QString::fromStdString(ics.string());
    Check(note.contains(QStringLiteral("L'échéancier a été écrit dans ") + place),
          QStringLiteral("the schedule says it went to the calendar file (%1)").arg(note));
    Check(CPReadTextFile(ics).find("BEGIN:VEVENT") != std::string::npos,
          QStringLiteral("the calendar file holds the schedule's events (%1)").arg(use));
}

// With a session bus whose calendar store never answers (QLM_DESKTOP_SILENT: "owner", a registry that takes its
// name and swallows every call; "absent", one that never takes it): "Echéancier" > "Synchroniser avec le
// calendrier" and "Envoyer les soldes…" to the calendar, each twice, the first use the schedule's on the one bus
// and the balances' on the other, so that each meets the store's wait once. Each ends within 3 s, the window
// painting meanwhile; the schedule's events and the balances' task go to the calendar file beside the company.
void SilentCalendarScenario(QMainWindow* window)
{
    const std::filesystem::path ics = GroupCalendarFile(window);
    if (ics.empty())
        return;
    PaintWatch watch(window);
    const bool scheduleFirst = Env("QLM_DESKTOP_SILENT") != QStringLiteral("absent");
    const QString place = QStringLiteral("le fichier ") + QString::fromStdString(ics.string());
    for (int round = 0; round < 2; ++round) {
        for (const bool schedule : {scheduleFirst, !scheduleFirst}) {
            const int use = round + 1;
            if (schedule) {
                CheckScheduleInFile(window, watch, ics, use);
            } else {
                const QString said = SendSoldesToCalendar(window, watch, use);
                Check(said.contains(QStringLiteral("Le calendrier a été mis à jour avec succès.")) &&
                          said.contains(QStringLiteral("Calendrier : ") + place + u'.'),
                      QStringLiteral("the balances say they went to the calendar file (%1)").arg(said));
                Check(CPReadTextFile(ics).find("BEGIN:VTODO") != std::string::npos,
                      QStringLiteral("the calendar file holds the balances' task (%1)").arg(use));
            }
        }
    }
}

// With no session bus given and dbus-launch installed, as on a desktop started without a bus
// (step_nosessionbus): "Echéancier" > "Synchroniser avec le calendrier" writes the schedule into the calendar
// file beside the company, within 3 s, as it does where the session has no desktop store.
void NoSessionBusScenario(QMainWindow* window)
{
    const std::filesystem::path ics = GroupCalendarFile(window);
    if (ics.empty())
        return;
    PaintWatch watch(window);
    CheckScheduleInFile(window, watch, ics, 1);
}

} // namespace

// With the desktop's calendar store running (tools/desktop-session.sh): "Rudavar" > "Envoyer les soldes…",
// the calendar's route, whose last page says the task went to the desktop's task list "Pelvarion.soc";
// then "Echéancier" > "Synchroniser avec le calendrier" chosen with the pointer, which says the schedule
// went to the desktop's calendar. The step reads the store's own files afterwards.
void DesktopCalendarScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    const QString said = SoldesByCalendar(window, QStringLiteral("desktop-soldes-calendar"),
                                          [](QAbstractButton& next) { next.click(); });
    Check(said.contains(QStringLiteral("Le calendrier a été mis à jour avec succès.")) &&
              said.contains(QStringLiteral("Calendrier : la liste de tâches « Pelvarion.soc » du bureau.")),
          QStringLiteral("the task went to the desktop's task list (%1)").arg(said));

    // The schedule's menu item, with the pointer.
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Echéancier") && front->GetDisplayId() == 1004,
          QStringLiteral("\"Echéancier\" shows display 1004 (%1)").arg(front ? front->GetDisplayId() : 0));
    // The display's menus join the bar at the next idle time.
    WaitFor([window] { return MenuBarTitles(window).contains(QStringLiteral("Echéancier")); },
            QStringLiteral("the bar's \"Echéancier\""));
    Shot(window, QStringLiteral("desktop-echeancier"));
    gModals.clear();
    const Chosen chosen =
        ChooseWithPointer(window, {QStringLiteral("Echéancier"), QStringLiteral("Synchroniser avec le calendrier")});
    Check(chosen == Chosen::kChosen, "\"Synchroniser avec le calendrier\" is chosen with the pointer");
    WaitFor([] { return !gModals.empty(); }, QStringLiteral("the schedule's note"));
    QString note;
    for (const ModalSeen& modal : gModals)
        note += modal.texts.join(u' ');
    Check(note.contains(QStringLiteral("L'échéancier a été écrit dans le calendrier « Pelvarion.soc » du bureau.")),
          QStringLiteral("the schedule says where it went (%1)").arg(note));
}

const ProgramScenarios kLinksScenarios{{
    {"desktopcalendar", DesktopCalendarScenario},
    {"silentcalendar", SilentCalendarScenario},
    {"nosessionbus", NoSessionBusScenario},
    {"syncsetup", [](QMainWindow* window) { SyncSetUp(window); }},
    {"syncsend", SyncSendScenario},
    {"syncreceive", SyncReceiveScenario},
    {"syncswitch", SyncSwitchScenario},
    {"tiersrecherche", TiersSearchScenario},
    {"tiersannuaire", TiersAddressBookScenario},
}};

} // namespace program_test
