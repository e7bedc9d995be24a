// The group's detail displays and the accounts its lists reach: the note and attachment pull-downs of
// "Détail" and "Recherche d'opérations" on a selected operation, the print preview of "Détail", a category
// added in "Paramètres du groupe" carried into the one account chosen, and a rate numbered there and not carried.
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "analyses/QLMDetailListView.h"
#include "app/QLMMainWindow.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "mainwindow/group/QLMMainWindowGroupeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"
#include "records/Operation.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <string>

namespace program_test {

namespace {

// The line of the detail's row of that label, from 1; 0 when none.
int32_t DetailLineOf(QLMDetail& detail, const char* label, DetailItem& out)
{
    for (uint32_t i = 1; i <= detail.CountRows(); ++i) {
        const DetailItem row = detail.GetRow(i);
        Operation op;
        if (!row.compte || row.kind != kDetailOperation)
            continue;
        row.compte->ReadOperation(row.operation, op);
        if (CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)) == label) {
            out = row;
            return int32_t(i);
        }
    }
    return 0;
}

// "Détail" then "Recherche d'opérations" of the group, their criteria answered "OK" (every operation):
// "Loyer janvier" selected, the note pull-down's "Afficher la note", chosen with the pointer, opens its
// note window while it has no note yet (empty, to be written in) and when it has one, and the attachment
// pull-down's "Associer une pièce jointe..." asks for a file, which becomes the operation's attachment.
void DetailNotesScenario(QMainWindow* window)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    const QString folder = QDir::tempPath() + QStringLiteral("/qlm-detail-pj-") + QString::number(qApp->applicationPid());
    QDir().mkpath(folder);
    {
        QFile file(folder + QStringLiteral("/quittance.pdf"));
        Check(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0, "the receipt's file is written");
    }
    for (const char* entry : {"Détail", "Recherche d'opérations"}) {
        const QString name = QString::fromUtf8(entry);
        gKeepModals = true;
        NextModal criteria([](QWidget& asked) { Click(asked, "OK"); });
        const bool clicked = ClickRow(*displays, entry);
        criteria.Wait(QStringLiteral("the criteria of \"%1\"").arg(name));
        WaitFor([front] {
            auto* shown = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay());
            return !QApplication::activeModalWidget() && shown && shown->CountRows() > 0;
        }, QStringLiteral("the operations of \"%1\"").arg(name));
        gKeepModals = false;
        auto* detail = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay());
        Check(clicked && detail, QStringLiteral("\"%1\" shows the group's detail (%2)").arg(name).arg(front->GetDisplayId()));
        if (!detail)
            return;
        DetailItem loyer;
        const int32_t line = DetailLineOf(*detail, "Loyer janvier", loyer);
        Check(line > 0, QStringLiteral("\"%1\" lists \"Loyer janvier\" (%2 rows)").arg(name).arg(detail->CountRows()));
        if (line == 0 || !detail->GetListView())
            return;
        if (loyer.compte->HasOperationNote(loyer.operation))
            loyer.compte->DeleteNote(loyer.operation, 0);
        if (loyer.compte->HasOperationEnclosure(loyer.operation))
            loyer.compte->DeleteOperationEnclosure(loyer.operation);
        detail->GetListView()->SelectOneLine(line - 1);
        // The strip's pull-downs follow the selection at the next idle time.
        WaitFor([window] {
            QAction* shown = PullDownItem(window, QStringLiteral("Associer des notes aux opérations"),
                                          QStringLiteral("Afficher la note"));
            return shown && shown->isEnabled();
        }, QStringLiteral("\"Afficher la note\" enabled"));

        // Without a note yet: its window, empty, and no note written until one is typed.
        QToolButton* notesButton = nullptr;
        PullDownItem(window, QStringLiteral("Associer des notes aux opérations"), QStringLiteral("Afficher la note"),
                     &notesButton);
        const bool chosen = notesButton && ChooseInPopUp(notesButton, notesButton->rect().center(),
                                                         {QStringLiteral("Afficher la note")}, QString(), nullptr);
        QList<QWidget*> empty;
        WaitFor([&] { return !(empty = WindowsTitled(QStringLiteral("Loyer janvier"), true)).isEmpty(); },
                QStringLiteral("the note window of \"Loyer janvier\""));
        Check(chosen && empty.size() == 1 && !loyer.compte->HasOperationNote(loyer.operation),
              QStringLiteral("\"%1\": \"Afficher la note\" chosen with the pointer opens the window of \"Loyer janvier\" "
                             "without a note (%2)")
                  .arg(name)
                  .arg(empty.size()));
        for (QWidget* note : empty)
            note->close();
        Pump(500);

        QLMSmallNoteInfos infos;
        InitQLMSmallNoteInfos(infos);
        loyer.compte->SetNote(kQLMNoteOperation, loyer.operation, 0, {"Payé le 5", ""}, infos);
        QAction* show = PullDownItem(window, QStringLiteral("Associer des notes aux opérations"),
                                     QStringLiteral("Afficher la note"));
        Check(show && show->isEnabled(), QStringLiteral("\"%1\": the note pull-down offers \"Afficher la note\"").arg(name));
        if (show)
            show->trigger();
        QList<QWidget*> notes;
        WaitFor([&] { return !(notes = WindowsTitled(QStringLiteral("Loyer janvier"), true)).isEmpty(); },
                QStringLiteral("the note of \"Loyer janvier\""));
        Check(notes.size() == 1, QStringLiteral("\"%1\": \"Afficher la note\" opens the note of \"Loyer janvier\" (%2)")
                                     .arg(name)
                                     .arg(notes.size()));
        const QString shot = entry[0] == 'D' ? QStringLiteral("detail") : QStringLiteral("recherche");
        Shot(window, QStringLiteral("detail-note-%1").arg(shot));
        if (!notes.isEmpty())
            Shot(notes.front(), QStringLiteral("detail-note-%1-fenetre").arg(shot));
        for (QWidget* note : notes)
            note->close();
        WaitFor([] { return WindowsTitled(QStringLiteral("Loyer janvier"), true).isEmpty(); },
                QStringLiteral("the note closed"));

        QAction* attach = PullDownItem(window, QStringLiteral("Associer des pièces jointes aux opérations"),
                                       QStringLiteral("Associer une pièce jointe..."));
        Check(attach && attach->isEnabled(),
              QStringLiteral("\"%1\": the attachment pull-down offers \"Associer une pièce jointe...\"").arg(name));
        if (!attach)
            return;
        bool chooser = false, chose = false;
        QString buttons;
        QTimer timer;
        WorkModalsOnTicks(timer, 80, [&](QWidget& modal) {
            auto* files = qobject_cast<QFileDialog*>(&modal);
            if (!files) {
                CloseModal(&modal);
                return;
            }
            chooser = true;
            buttons = ButtonsOf(*files).join(u',');
            chose = WorkFileChooser(*files, folder, QStringLiteral("quittance.pdf"),
                                    chose ? QString() : QStringLiteral("detail-piece-jointe"), "Choisir") ||
                    chose;
        });
        gKeepModals = true;
        timer.start(300);
        attach->trigger();
        WaitFor([&] { return chose && !QApplication::activeModalWidget() && loyer.compte->HasOperationEnclosure(loyer.operation); },
                QStringLiteral("the choice made, its window closed and the attachment kept"));
        timer.stop();
        gKeepModals = false;
        Check(chooser && chose, QStringLiteral("\"%1\": \"Associer une pièce jointe...\" opens the file chooser, where "
                                               "\"quittance.pdf\" is chosen (%2)")
                                    .arg(name, buttons));
        Check(loyer.compte->HasOperationEnclosure(loyer.operation),
              QStringLiteral("\"%1\": the chosen file is the attachment of \"Loyer janvier\"").arg(name));
    }
    QDir(folder).removeRecursively();
}

// In the list of that entry of "Paramètres du groupe": a new record of that name, "Oui" to "Voulez-vous mettre à
// jour des comptes du groupe ?", then the accounts' chooser "Rudavar" with "Compte courant.cpt" alone chosen: that
// account's set (setOf) gets the record, the others do not.
void AddedRecordReachesTheChosenAccount(QMainWindow* window, const char* entry, const QString& record,
                                        CPResourceSet* (*setOf)(QLMCompte&), const QString& shot)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    const bool clicked = ClickRow(*displays, entry, "Paramètres du groupe");
    auto* list = dynamic_cast<QLMMainWindowGroupeDisplay*>(front->GetDisplay());
    Check(clicked && list, QStringLiteral("\"%1\" shows its list (%2)").arg(QString::fromUtf8(entry)).arg(front->GetDisplayId()));
    if (!list)
        return;
    QLMUserPreferences& group = list->GetGroup();
    QStringList asked, listed;
    bool typed = false, chosen = false;
    QTimer timer;
    WorkModalsOnTicks(timer, 120, [&](QWidget& modal) {
        const QString labels = LabelsOf(modal).join(u' ');
        if (auto* files = modal.findChild<QListView*>(); files && files->isVisible() && files->model()) {
            // The accounts' chooser: "Compte courant.cpt" alone selected, then "OK".
            listed.clear();
            for (int row = 0; row < files->model()->rowCount(); ++row)
                listed << files->model()->index(row, 0).data().toString();
            const int courant = int(listed.indexOf(QStringLiteral("Compte courant.cpt")));
            if (courant < 0) {
                CloseModal(&modal);
                return;
            }
            files->selectionModel()->clearSelection();
            files->selectionModel()->select(files->model()->index(courant, 0), QItemSelectionModel::Select);
            ShotPainted(&modal, shot + QStringLiteral("-comptes"));
            chosen = true;
            if (QAbstractButton* ok = ButtonOf(modal, "OK"))
                QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        if (labels.contains(QStringLiteral("mettre à jour des comptes du groupe"))) {
            asked << labels;
            if (QAbstractButton* yes = ButtonOf(modal, "Oui"))
                QMetaObject::invokeMethod(yes, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        // The record's dialog: its name typed in its first field, then "OK".
        if (QLineEdit* field = typed ? nullptr : modal.findChild<QLineEdit*>(); field && field->isVisible()) {
            field->setText(record);
            typed = true;
            if (QAbstractButton* ok = ButtonOf(modal, "OK"))
                QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        CloseModal(&modal);
    });
    gKeepModals = true;
    timer.start(300);
    // "Nouveau…" of the display's own menu.
    QAction* add = nullptr;
    for (const QString& title : MenuBarTitles(window))
        if (QAction* item = add ? nullptr : MenuItem(window, title, QStringLiteral("Nouveau…")); item && item->isEnabled())
            add = item;
    if (add)
        add->trigger();
    WaitFor([&] { return chosen && !QApplication::activeModalWidget(); }, QStringLiteral("the choice made and its window closed"));
    // The accounts are given the record as the chooser closes: what a user sees, still, once they have it.
    WaitSettled([window] { return State(window); }, QStringLiteral("the record given, still"));
    timer.stop();
    gKeepModals = false;
    Check(add != nullptr, "a menu of the display offers \"Nouveau…\"");
    Check(typed, QStringLiteral("the new record is named \"%1\"").arg(record));
    Check(!asked.isEmpty(), QStringLiteral("\"Voulez-vous mettre à jour des comptes du groupe ?\" is asked (%1)").arg(asked.join(u'|')));
    Check(chosen && listed.contains(QStringLiteral("Compte courant.cpt")),
          QStringLiteral("the accounts' chooser lists the account files (%1)").arg(listed.join(u',')));
    Str255 wanted;
    CPUTF8StringToPString(record.toStdString(), wanted);
    QStringList holding, without;
    for (int16_t p = 1; p <= group.GetCompteCount(); ++p) {
        QLMCompte* compte = group.OpenCompteAt(p, false, false);
        if (!compte)
            continue;
        Str255 name;
        compte->GetName(name);
        CPResourceSet* own = setOf(*compte);
        (own && own->HasNamedResource(wanted) ? holding : without) << QString::fromStdString(CPPStringToUTF8String(name));
    }
    Check(holding == QStringList{QStringLiteral("Compte courant")} && !without.isEmpty(),
          QStringLiteral("\"%1\" reaches \"Compte courant\" alone (%2; not %3)")
              .arg(record, holding.join(u','), without.join(u',')));
    Shot(window, shot);
}

// "Détail" of the group, its criteria answered "OK" (every operation), then "Fichier" ▸ "Aperçu avant
// impression": a window of its own titled as the main window with " {Aperçu}" shows the list's pages, which
// are not blank; closing it leaves the detail shown.
void DetailPreviewScenario(QMainWindow* window)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    gKeepModals = true;
    NextModal criteria([](QWidget& asked) { Click(asked, "OK"); });
    const bool clicked = ClickRow(*displays, "Détail");
    criteria.Wait(QStringLiteral("the criteria of \"Détail\""));
    WaitFor([front] {
        auto* shown = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay());
        return !QApplication::activeModalWidget() && shown && shown->CountRows() > 0;
    }, QStringLiteral("the operations of \"Détail\""));
    gKeepModals = false;
    auto* detail = dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay());
    Check(clicked && detail && detail->CountRows() > 0,
          QStringLiteral("\"Détail\" shows the group's operations (%1 rows)").arg(detail ? detail->CountRows() : 0));
    if (!detail)
        return;
    QAction* preview = MenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Aperçu avant impression"));
    Check(preview && preview->isEnabled(), "\"Aperçu avant impression\" is enabled on \"Détail\"");
    if (!preview || !preview->isEnabled())
        return;
    const QWidgetList topsBefore = QApplication::topLevelWidgets();
    const QString title = window->windowTitle() + QStringLiteral(" {Aperçu}");
    preview->trigger();
    QList<QWidget*> previews;
    WaitFor([&] { return !(previews = WindowsTitled(title)).isEmpty(); }, QStringLiteral("the window \"%1\"").arg(title));
    // Its pages are drawn once it is laid out.
    WaitFor([&] { return previews.isEmpty() || InkOf(previews.front()) > 0; }, QStringLiteral("the preview's pages drawn"));
    QStringList tops;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !topsBefore.contains(top))
            tops << top->windowTitle();
    Check(previews.size() == 1, QStringLiteral("\"Aperçu avant impression\" opens one window titled \"%1\" (new: %2)")
                                    .arg(title, tops.join(u'|')));
    if (!previews.isEmpty()) {
        const int ink = InkOf(previews.front());
        Check(ink > 0, QStringLiteral("the preview shows the list's pages, not blank ones (%1)").arg(ink));
        Shot(previews.front(), QStringLiteral("detail-apercu"));
    }
    CloseNewWindows(window, topsBefore);
    WaitFor([&title] { return WindowsTitled(title).isEmpty(); }, QStringLiteral("the preview closed"));
    Check(dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay()) == detail,
          "the preview closed, \"Détail\" is still shown");
}

// "Carburant" added to the group's categories.
void CarburantScenario(QMainWindow* window)
{
    AddedRecordReachesTheChosenAccount(window, "Catégories", QStringLiteral("Carburant"),
                                       [](QLMCompte& compte) { return compte.GetCategoriesSet(); },
                                       QStringLiteral("carburant"));
}

// "Carte Pro" added to the group's payment modes.
void CarteProScenario(QMainWindow* window)
{
    AddedRecordReachesTheChosenAccount(window, "Modes de paiement", QStringLiteral("Carte Pro"),
                                       [](QLMCompte& compte) { return compte.GetModesSet(); },
                                       QStringLiteral("carte-pro"));
}

// "Taux de TVA" of the example's "Paramètres du groupe": a rate numbered and "Non" to carrying it.
void RateNumberedNotCarriedScenario(QMainWindow* window)
{
    NumberRateAnswerNon(window, "Pelvarion.soc", "TVA 20", QStringLiteral("taux-numerote-non"));
}

const ProgramScenarios kGroupDetailScenarios{{
    {"detailnotes", DetailNotesScenario},
    {"detailpreview", DetailPreviewScenario},
    {"carburant", CarburantScenario},
    {"cartepro", CarteProScenario},
    {"tauxnumeronon", RateNumberedNotCarriedScenario},
}};

} // namespace

} // namespace program_test
