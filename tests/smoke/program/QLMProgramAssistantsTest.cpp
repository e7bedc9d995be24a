// The assistants: an account's setup, history date and conversion, the loan calculator, another
// program's export and QIF files taken over, the group's own commands of the bar.
//   loan    "Placements & emprunts…" of "Fichier": the calculator on the
//           default loan, "Calculer" shows its instalment
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "account/QLMCompte.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserRudavar.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "records/CategorieRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerDataProvider.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace program_test {
namespace {

void LoanScenario(QMainWindow* window)
{
    QAction* command = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Fichier")) {
            emit bar->menu()->aboutToShow();
            for (QAction* action : bar->menu()->actions())
                // The "&" of the menu text comes back doubled or as a mnemonic.
                if (action->text().remove(u'&').simplified() == QStringLiteral("Placements emprunts…"))
                    command = action;
        }
    Check(command && command->isEnabled(), "\"Placements & emprunts…\" is in \"Fichier\" and enabled");
    if (!command)
        return;
    gKeepModals = true;
    bool seen = false, shown = false, closed = false;
    // The result looked for on the ticks after "Calculer", till the waits' deadline; the ticks end with the step.
    QPointer<QWidget> dialog;
    QTimer result;
    int left = kPatienceMs / 100;
    QObject::connect(&result, &QTimer::timeout, [&] {
        if (!dialog)
            return;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            shown = shown || (label->isVisible() && label->text() == QStringLiteral("Mensualité : 924,89"));
        if (!shown && --left > 0)
            return;
        result.stop();
        Check(shown, "\"Mensualité : 924,89\" for 100 000 at 5 % over 12 years");
        Shot(dialog, QStringLiteral("loan"));
        closed = true;
        Check(Click(*dialog, "OK"), "\"OK\" closes the calculator");
    });
    NextModal calculator([&](QWidget& modal) {
        dialog = &modal;
        seen = modal.windowTitle() == QStringLiteral("Placement et emprunt");
        Check(seen, QStringLiteral("the calculator's window (%1)").arg(modal.windowTitle()));
        Check(Click(modal, "Calculer"), "\"Calculer\"");
        result.start(100);
    });
    command->trigger();
    calculator.Wait(QStringLiteral("the calculator"));
    WaitFor([&closed] { return closed && !QApplication::activeModalWidget(); }, QStringLiteral("the calculator closed"));
    gKeepModals = false;
    Check(seen && shown, "the calculator ran");
}

// A button of a settings list's toolbar on its line of that name (the first
// line when none is given; no line selected when line is null): the record
// dialog that opens is looked at, then cancelled. Its title, and the name of the line.
template <class Display>
QString EditSetting(QMainWindow* window, const char* row, int16_t displayId, const char* tip, QString* line,
                    const std::function<void(QWidget&)>& look)
{
    auto* display = ShowSetting<Display>(window, row, displayId);
    if (!display)
        return {};
    uint32_t index = 0;
    for (uint32_t at = 1; line && at <= display->CountLinesLoaded() && !index; ++at) {
        Str255 name;
        display->CPDataViewer::GetCellText(int32_t(at), 1, name);
        const QString text = QString::fromStdString(CPPStringToUTF8String(name));
        if (line->isEmpty() || text == *line) {
            *line = text;
            index = display->GetIndexAtLine(at);
        }
    }
    if (index) {
        CPDataItemArray selected;
        selected.AddItem(index);
        display->SelectIndexes(selected);
    }
    // The toolbar's states follow the selection at the next idle time.
    WaitFor([window, tip, index, line] {
        QAbstractButton* shown = ToolButton(window, tip);
        return (!index && line) || (shown && shown->isEnabled());
    }, QStringLiteral("\"%1\" enabled").arg(QString::fromUtf8(tip)));
    QAbstractButton* button = ToolButton(window, tip);
    Check((index || !line) && button && button->isEnabled(),
          QStringLiteral("\"%1\" is enabled on \"%2\"").arg(QString::fromUtf8(tip), line ? *line : QString()));
    if ((!index && line) || !button || !button->isEnabled())
        return {};
    QString title;
    gKeepModals = true;
    NextModal dialog([&title, &look](QWidget& modal) {
        title = modal.windowTitle();
        look(modal);
        Shot(&modal, QStringLiteral("setting-") + title);
        Check(Click(modal, "Annuler"), QStringLiteral("\"Annuler\" of \"%1\"").arg(title));
    });
    button->click();
    dialog.Wait(QStringLiteral("the dialog of \"%1\"").arg(QString::fromUtf8(tip)));
    WaitNoModal(QStringLiteral("the dialog of \"%1\" cancelled").arg(QString::fromUtf8(tip)));
    gKeepModals = false;
    return title;
}

// Whether a visible line edit of the window reads that text.
bool FieldReads(QWidget& top, const QString& text)
{
    for (QLineEdit* field : top.findChildren<QLineEdit*>())
        if (field->isVisible() && field->text() == text)
            return true;
    return false;
}

// The account's assistants from the bar's menus over the register of "Compte
// courant": "Assistant…" (setup), "Date d'historique de travail…" and
// "Convertir en devise…"; then the category, payment-mode and the group's
// currency dialogs from the toolbar of their settings lists.
void AssistantsScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    QString title = WorkAssistant(window, QStringLiteral("Compte"), QStringLiteral("Assistant"), [](QWidget& a) {
        Shot(&a, QStringLiteral("setup-assistant"));
        QStringList headings;
        for (int page = 2; page <= 4; ++page) {
            Check(Click(a, "Suite"), QStringLiteral("setup: \"Suite\" to page %1").arg(page));
            headings << LabelsOf(a).filter(QStringLiteral("Étape"));
        }
        Check(headings.filter(QStringLiteral("Étape 1 sur 11")).size() == 1 &&
                  headings.contains(QStringLiteral("Étape 3 sur 11 : Catégories")),
              QStringLiteral("setup: pages 2 to 4 count their steps (%1)").arg(headings.join(u';')));
        // The shipped models folder's category file, chosen, is imported; its note is closed.
        for (QAbstractItemView* list : a.findChildren<QAbstractItemView*>())
            if (QAbstractItemModel* model = list->isVisible() ? list->model() : nullptr; model && model->rowCount() > 0) {
                const QPoint at = list->visualRect(model->index(0, 0)).center();
                for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(list->viewport(), &event);
                }
            }
        // The button follows the model chosen; the import's note is answered from inside its own loop, which runs
        // inside the waits below: this look's watch has stopped, and the assistant stays open meanwhile.
        WaitFor([&a] {
            QAbstractButton* add = ButtonOf(a, "Ajouter les catégories");
            return add && add->isEnabled();
        }, QStringLiteral("setup: \"Ajouter les catégories\" enabled"));
        QString note;
        NextModal imported(
            [&note](QWidget& modal) {
                note = LabelsOf(modal).join(u' ');
                CloseModal(&modal);
            },
            &a);
        Check(Click(a, "Ajouter les catégories"), "setup: \"Ajouter les catégories\" is enabled on the model");
        imported.Wait(QStringLiteral("setup: the import's note"));
        WaitFor([&a] { return QApplication::activeModalWidget() == &a; }, QStringLiteral("setup: the import's note closed"));
        Check(note.contains(QStringLiteral("importées")), QStringLiteral("setup: the import's note (%1)").arg(note));
        Shot(&a, QStringLiteral("setup-assistant-4"));
    });
    Check(title == QStringLiteral("Assistant de paramétrage du compte"),
          QStringLiteral("\"Assistant…\" opens the setup assistant (%1)").arg(title));
    CPResourceSet* categories = display->GetDisplayCompte().GetCategoriesSet();
    Str255 wanted;
    CPUTF8StringToPString("Alimentation", wanted);
    Check(categories && categories->GetIdOfName(wanted) > 0, "setup: the account has the model's \"Alimentation\"");
    CPUTF8StringToPString("Remboursements", wanted);
    Categorie income;
    income.Clear();
    const ResID incomeId = categories ? categories->GetIdOfName(wanted) : 0;
    Check(incomeId > 0 && categories->TryReadResource(incomeId, &income, int32_t(sizeof(income))) &&
              income.Get(Categorie::type) == 2,
          "setup: the model's \"Remboursements\" is an income");

    title = WorkAssistant(window, QStringLiteral("Fichier"), QStringLiteral("Date d'historique"), [](QWidget& a) {
        Check(Click(a, "Suite"), "history: \"Suite\" to page 2");
        bool none = false;
        for (QRadioButton* radio : a.findChildren<QRadioButton*>())
            none = none || (radio->isVisible() && radio->isChecked() &&
                            radio->text() == QStringLiteral("Pas de date d'historique de travail"));
        Check(none, QStringLiteral("history: page 2 opens on \"Pas de date d'historique de travail\" (%1)")
                        .arg(LabelsOf(a).join(u';')));
        Shot(&a, QStringLiteral("history-assistant"));
    });
    Check(title == QStringLiteral("Assistant de changement de la date d'historique de travail"),
          QStringLiteral("\"Date d'historique de travail…\" opens its assistant (%1)").arg(title));

    // The account's own currency, by its name in the group.
    QLMCompte& compte = display->GetDisplayCompte();
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    QString own;
    if (group && group->GetDevisesSet()) {
        Str255 name;
        name[0] = 0;
        group->GetDevisesSet()->GetResourceName(group->GetDeviseIdByCode(compte.GetDevise()), name);
        own = QString::fromStdString(CPPStringToUTF8String(name));
    }
    title = WorkAssistant(window, QStringLiteral("Fichier"), QStringLiteral("Convertir en devise"), [own](QWidget& a) {
        QStringList offered;
        for (QComboBox* popUp : a.findChildren<QComboBox*>())
            if (popUp->isVisible())
                for (int i = 0; i < popUp->count(); ++i)
                    offered << popUp->itemText(i);
        const QAbstractButton* next = ButtonOf(a, "Suite");
        Check(!own.isEmpty() && !offered.contains(own) && next && next->isEnabled() == !offered.isEmpty(),
              QStringLiteral("conversion: the currencies offered leave out the account's %1 (%2)")
                  .arg(own, offered.join(u',')));
        Shot(&a, QStringLiteral("conversion-assistant"));
    });
    Check(title == QStringLiteral("Assistant de conversion en devise..."),
          QStringLiteral("\"Convertir en devise…\" opens its assistant (%1)").arg(title));

    // The record dialogs of the account's settings lists.
    QString line = QStringLiteral("Loyer");
    bool named = false;
    title = EditSetting<QLMMainWindowCompteCategoriesDisplay>(
        window, "Catégories", 2902, "Modifier une catégorie", &line,
        [&named, &line](QWidget& dialog) { named = FieldReads(dialog, line); });
    Check(title == QStringLiteral("Catégorie") && named,
          QStringLiteral("\"Modifier une catégorie\" opens \"Catégorie\" on \"Loyer\" (%1)").arg(title));
    // The example's account keeps no payment mode: a new one is cancelled.
    title = EditSetting<QLMMainWindowCompteModesDisplay>(window, "Modes de paiement", 2905,
                                                         "Ajouter un mode de paiement", nullptr, [](QWidget&) {});
    Check(title == QStringLiteral("Mode de paiement"),
          QStringLiteral("\"Ajouter un mode de paiement\" opens \"Mode de paiement\" (%1)").arg(title));

    // The group's currency dialog from its list.
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group's row");
    line.clear();
    named = false;
    title = EditSetting<QLMMainWindowGroupeDevisesDisplay>(window, "Devises", 1902, "Modifier une devise", &line,
                                                           [&named, &line](QWidget& dialog) { named = FieldReads(dialog, line); });
    Check(title == QStringLiteral("Devise") && named,
          QStringLiteral("\"Modifier une devise\" opens \"Devise\" on \"%1\" (%2)").arg(line, title));
}

// The group's own commands from the bar's menus: "Sauvegarder…" of "Fichier"
// (no display answers it) asks for the backup folder; "Recherche d'opérations…"
// of "Groupe" opens the search's mask dialog. Each is escaped.
void GroupMenuScenario(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetGroup(), "the company is the current group");
    const QString backup = ModalOfMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Sauvegarder"));
    Check(backup.contains(QStringLiteral("Nom du dossier de sauvegarde")),
          QStringLiteral("\"Sauvegarder…\" asks for the backup folder (%1)").arg(backup));
    // "Groupe" is in the bar while a group display shows.
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays && ClickRow(*displays, "Modes de paiement") && front->GetDisplayId() == 1907,
          "\"Modes de paiement\" shows display 1907");
    const QString search = ModalOfMenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Recherche d'op"));
    Check(search.contains(QStringLiteral("Recherche d'opérations")),
          QStringLiteral("\"Recherche d'opérations…\" opens its mask dialog (%1)").arg(search));
}

// ---- Another program's export taken over from "Liste des comptes"

// "Fichier" ▸ "Importer…" of "Liste des comptes" on the export fixture
// (QLM_PROGRAM_ABC_FILE): the chooser answered with its name typed and
// "Ouvrir", the bordereaux question answered "Oui", the unknown split's alert
// said; the list then shows the export's accounts, the private one among them.
void ImportABCScenario(QMainWindow* window)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowRudavar(window);
    if (!display)
        return;
    QTemporaryDir exports;
    const QString fixture = QString::fromLocal8Bit(qgetenv("QLM_PROGRAM_ABC_FILE"));
    const QString copy = exports.filePath(QStringLiteral("Reprise.txt"));
    Check(QFile::copy(fixture, copy), QStringLiteral("the export fixture is copied (%1)").arg(fixture));
    QLMUserPreferences& group = display->QLMUserRudavar::GetGroup();
    const int16_t before = group.GetCompteCount();
    // The window builds its displays again as accounts come: the list is looked up each time.
    const auto titles = [] {
        QStringList names;
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        auto* shown = front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
        for (uint32_t line = 1; shown && line <= shown->GetLines().GetCount(); ++line) {
            Str255 text;
            names << QString::fromStdString(CPPStringToUTF8String(shown->GetCellText(line, 1, text)));
        }
        return names;
    };
    const QStringList said = OpenFileFromMenu(window, QStringLiteral("Fichier"), QStringLiteral("Importer…"), exports.path(),
                                              QStringLiteral("Reprise.txt"), {QStringLiteral("Oui"), QStringLiteral("OK")});
    WaitFor([&] { return group.GetCompteCount() >= before + 4; }, QStringLiteral("the four accounts imported"));
    const QString all = said.join(u'|');
    Check(all.contains(QStringLiteral("Importer les bordereaux sous forme d'opérations/sous-opérations ?")),
          QStringLiteral("the bordereaux question is asked (%1)").arg(all));
    Check(all.contains(QStringLiteral("Affectation inconnue : Divers !")),
          QStringLiteral("the unknown split is said (%1)").arg(all));
    Check(group.GetCompteCount() == before + 4,
          QStringLiteral("the group has four more accounts (%1 after %2)").arg(group.GetCompteCount()).arg(before));
    WaitFor([&titles] { return titles().contains(QStringLiteral("Banque")) && titles().contains(QStringLiteral("Privé")); },
            QStringLiteral("the imported accounts listed"));
    const QStringList shown = titles();
    for (const QString& name : {QStringLiteral("Banque"), QStringLiteral("Privé")})
        Check(shown.contains(name), QStringLiteral("the list shows \"%1\" (%2)").arg(name, shown.join(u',')));
    Shot(window, QStringLiteral("import-abc-comptes"));
}

// ---- Three QIF files made a new group through "Fichier" ▸ "Import de comptes…"

struct QIFAccount {
    const char* file;
    const char* body;
    QStringList labels; // of its operations, in the register
};

// The assistant from the bar's "Fichier", worked from a timer as the user would: the QIF kind,
// "Suite", the file chooser answered with the first file typed in its name field, then the folder
// page's "Rudavar Société" in "Rudavar professionnels" of Documents; the group and its three
// accounts with their operations come up in the window and on disk.
void ImportQIFGroupScenario(QMainWindow* window)
{
    QTemporaryDir exports;
    const QList<QIFAccount> accounts{
        {"Banque.qif",
         "!Type:Bank\nD05/01/2026\nT-42,50\nPBoulangerie Martin\nMPain et viennoiseries\n^\n"
         "D10/01/2026\nT1800\nPEmployeur\nMSalaire janvier\n^\nD15/01/2026\nT-650\nMLoyer janvier\n^\n",
         {QStringLiteral("Pain et viennoiseries"), QStringLiteral("Salaire janvier"), QStringLiteral("Loyer janvier")}},
        {"Livret.QIF", "!Type:Bank\nD02/01/2026\nT500\nMVersement janvier\n^\nD02/02/2026\nT500\nMVersement février\n^\n",
         {QStringLiteral("Versement janvier"), QStringLiteral("Versement février")}},
        {"Carte.qif", "!Type:Bank\nD08/01/2026\nT-23,90\nMStation essence\n^\n", {QStringLiteral("Station essence")}},
    };
    for (const QIFAccount& account : accounts) {
        QFile file(exports.filePath(QString::fromUtf8(account.file)));
        file.open(QIODevice::WriteOnly);
        file.write(account.body);
    }
    // Not a QIF file: left out.
    QFile notes(exports.filePath(QStringLiteral("notes.txt")));
    notes.open(QIODevice::WriteOnly);
    notes.write("!Type:Bank\nD01/01/2026\nT-1\nMPas un compte\n^\n");
    notes.close();

    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Import de comptes"));
    if (!command)
        return;
    struct Seen {
        QStringList pages, alerts;
        bool chose = false, folder = false;
        QString folderName;
    } seen;
    QTimer timer;
    int ticks = 0;
    const auto later = [](QAbstractButton* button) {
        if (button && button->isEnabled())
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return button && button->isEnabled();
    };
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (++ticks > 200) {
            CloseModal(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            seen.chose = WorkFileChooser(*files, exports.path(), QString::fromUtf8(accounts.front().file),
                                         QStringLiteral("import-qif-chooser")) ||
                         seen.chose;
            return;
        }
        const QString labels = LabelsOf(*modal).join(u' ');
        if (modal->windowTitle() == QStringLiteral("Assistant de création de comptes")) {
            const QString page = labels.contains(QStringLiteral("Choisissez le type de fichier"))  ? QStringLiteral("kind")
                                 : labels.contains(QStringLiteral("Placez les fichiers QIF"))      ? QStringLiteral("qif")
                                 : labels.contains(QStringLiteral("sous quel nom créer le dossier")) ? QStringLiteral("folder")
                                                                                                   : QString();
            if (page.isEmpty() || (!seen.pages.isEmpty() && seen.pages.back() == page && page != QStringLiteral("qif")))
                return;
            if (page == QStringLiteral("qif") && !seen.pages.isEmpty() && seen.pages.back() == page)
                return; // the chooser is on its way
            seen.pages << page;
            Shot(modal, QStringLiteral("import-qif-") + page);
            if (page == QStringLiteral("kind"))
                for (QRadioButton* radio : modal->findChildren<QRadioButton*>())
                    if (radio->isVisible() && radio->text().startsWith(QStringLiteral("Import de fichiers QIF")) &&
                        !radio->isChecked())
                        radio->click();
            if (page == QStringLiteral("folder"))
                for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                    if (field->isVisible())
                        seen.folderName = field->text();
            later(ButtonOf(*modal, "Suite"));
            return;
        }
        // Any other window (an alert, a question) is said and answered.
        if (!seen.alerts.contains(labels)) {
            seen.alerts << modal->windowTitle() + QStringLiteral(": ") + labels;
            Shot(modal, QStringLiteral("import-qif-alert"));
        }
        for (const char* answer : {"OK", "Oui", "Continuer"})
            if (later(ButtonOf(*modal, answer)))
                return;
        CloseModal(modal);
    });
    gKeepModals = true;
    timer.start(300);
    command->trigger();
    WaitFor([&] { return seen.pages.size() == 3 && !QApplication::activeModalWidget() && QApplication::activeWindow(); },
            QStringLiteral("the import assistant's three pages worked and closed"));
    timer.stop();
    gKeepModals = false;
    Check(seen.pages == QStringList({QStringLiteral("kind"), QStringLiteral("qif"), QStringLiteral("folder")}) &&
              seen.chose,
          QStringLiteral("the assistant's pages, the chooser between the second and the last (%1; chooser %2)")
              .arg(seen.pages.join(u','))
              .arg(seen.chose));
    Check(seen.folderName == QStringLiteral("Rudavar Société"),
          QStringLiteral("the folder page proposes \"Rudavar Société\" (%1)").arg(seen.folderName));
    Check(seen.alerts.isEmpty(), QStringLiteral("no alert or question (%1)").arg(seen.alerts.join(u'|')));
    Check(!QApplication::activeModalWidget(), "the assistant has closed");

    // The folder, its group file and an account file named as each QIF file, the text file left out.
    const QDir made(Env("XDG_DOCUMENTS_DIR") + QStringLiteral("/Rudavar professionnels/Rudavar Société"));
    QStringList expected{QStringLiteral("Rudavar Société.soc")};
    for (const QIFAccount& account : accounts)
        expected << QString::fromUtf8(account.file);
    expected.sort();
    QStringList files;
    for (const QString& file : made.entryList(QDir::Files, QDir::Name))
        if (!file.endsWith(QStringLiteral(".rsrc")))
            files << file;
    files.sort();
    Check(files == expected, QStringLiteral("\"%1\" holds the group file and an account file a QIF file (%2)")
                                 .arg(made.path(), files.join(u',')));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    CPFileSpec groupFile;
    if (face)
        face->GetGroup().GetFileSpec(groupFile);
    Check(face && QFileInfo(QString::fromStdString(CPFileSpecToUTF8Path(groupFile))).fileName() ==
                      QStringLiteral("Rudavar Société.soc"),
          QStringLiteral("the window shows the new group (%1)")
              .arg(QString::fromStdString(CPFileSpecToUTF8Path(groupFile))));
    if (!face)
        return;
    CPResourceSet* rudavar = face->GetGroup().GetRudavarSet();
    Check(rudavar && rudavar->CountResources() == 3,
          QStringLiteral("the group lists three accounts (%1)").arg(rudavar ? rudavar->CountResources() : -1));
    Shot(window, QStringLiteral("import-qif-group"));

    // Each account's register, clicked in "Groupes & Rudavar", shows its file's operations.
    QStringList rows;
    if (QTreeView* documents = Tree(window, "Groupes & Rudavar"))
        for (const QModelIndex& index : Rows(*documents->model()))
            rows << index.data().toString();
    for (const QIFAccount& account : accounts) {
        const QString base = QFileInfo(QString::fromUtf8(account.file)).completeBaseName();
        QString row;
        for (const QString& shown : rows)
            if (shown.startsWith(base, Qt::CaseInsensitive))
                row = shown;
        const QByteArray name = row.toUtf8();
        const bool clicked = !row.isEmpty() && ClickDocument(window, name.constData());
        QTreeView* displays = Tree(window, "Affichages");
        if (clicked && displays)
            ClickRow(*displays, "Liste des opérations");
        WaitFor([front] { return front && dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()); },
                QStringLiteral("the register of \"%1\"").arg(row));
        auto* list = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
        QStringList missing;
        for (const QString& label : account.labels)
            if (!list || LineOf(*list, label.toUtf8().constData(), nullptr) <= 0)
                missing << label;
        Check(list && missing.isEmpty() && list->GetOperationCount() == int64_t(account.labels.size()),
              QStringLiteral("\"%1\" (row \"%2\") shows its %3 operations (%4 shown; missing %5)")
                  .arg(QString::fromUtf8(account.file), row)
                  .arg(account.labels.size())
                  .arg(list ? int(list->GetOperationCount()) : -1)
                  .arg(missing.join(u',')));
        Shot(window, QStringLiteral("import-qif-") + base);
    }
}

} // namespace

const ProgramScenarios kAssistantsScenarios{{
    {"assistants", AssistantsScenario},
    {"loan", LoanScenario},
    {"importabc", ImportABCScenario},
    {"importqif", ImportQIFGroupScenario},
    {"groupmenu", GroupMenuScenario},
}};

} // namespace program_test
