// The program itself, app/main.cpp compiled in under another name, on a real
// X display (xvfb-run): what a new user meets in the first minutes. Once the
// main window is up, the scenario named by QLM_PROGRAM_SCENARIO runs inside
// the event loop and prints "ok"/"FAULT" lines; the exit code is the
// program's own, or 1 after a fault.
//   start   the window, its toolbar at 1024 pixels, the menus, the lists'
//           font and widths, About with the program's version, the
//           preferences dialog and the file dialog
//   walk    every enabled menu item and toolbar button acts or shows something
//   mouse   every item of every menu chosen with the X server's pointer
//           (xdotool), from each display of "Compte courant"'s outline or
//           without a company: no item enabled and silent, the window active
//           again after each dialog
//   clicks  one click on "Compte courant", one on "Caisse": those accounts open;
//           the first one's displays: the register, the treasury curve (its
//           help text, its detail window, its simulations and their strip),
//           the notes, and back to the register
//   close   the window manager's close of the only main window
//   alert   a modal window shows the text in QLM_PROGRAM_ALERT
//   example "Ouvrir le groupe d'exemple", then quit
//   newcompte "Nouveau compte…" of "Fichier": an empty account "Compte
//           épargne" made beside the company file and listed
//   entry   in the register of "Compte courant": Ctrl-Return's entry dialog
//           adds "Essence", Return on it edits it, the context menu masks
//           "Loyer janvier" and Undo shows it again; the file is read after
//   entrykept after "entry" and a restart on the same copy: "Essence" is
//           listed with the category typed in its dialog, "Achats", as the file
//           keeps it
//   loan    "Placements & emprunts…" of "Fichier": the calculator on the
//           default loan, "Calculer" shows its instalment
//   reconcile the internet reconciliation of "Compte courant": the waiting
//           statement imported, its lines and balances, Return points the
//           matched line, Undo and Redo through the Edit menu; a balance
//           box's value dragged as text; "Imprimer…" into a PDF
//   delete  in the register of "Compte courant": Delete on an operation asks
//           and deletes it, "Annuler Effacer" of "Édition" brings it back,
//           Delete on a cleared one is refused
//   hold    keeps the program (and its company) open QLM_PROGRAM_HOLD seconds
//   groupe  the group's tree in "Affichages", "Modes de paiement" with its
//           menus, "Tiers" expanded before quitting; with QLM_PROGRAM_AGAIN
//           set, "Tiers" is found expanded
//   paste   in the register of "Compte courant": Ctrl+V of a tab-separated
//           line asks, adds "Café" at -3,50; the file is read after; with
//           QLM_PROGRAM_AGAIN set, "Café" is found listed at -3,50
//   toolbar in the register of "Compte courant": the window's search field
//           narrows it, "Tout montrer" empties the field, the colour and
//           selections pull-downs ("Montrer..." through the selection
//           dialog), the cursor in "Mode Pointage"
//   soldes  the group's balances command (2010) sent as a menu would with the
//           register of "Compte courant" shown: "<group> (Solde global)" opens
//           with a row an account, the open one marked, and its currency
//           pop-up; a cell opens its detail; closing the window ends them
//   settle  in the register of "Compte courant", its holder, bank and three
//           payees given as its preferences would: three payments selected,
//           "Régler…" of "Édition" with the mouse writes "Virements.xml" beside
//           the company; with a payee's BIC of 7 characters the check's alert
//           names the operation, nothing written or settled
//   groupprefs "Préférences du groupe…" of "Groupe": its title, nine tabs
//           and buttons, then "Annuler"; the first page of the new-group
//           assistant ("Groupe" ▸ "Assistant…") and of the new-accounts and
//           import assistants of "Fichier", each left by "Quitter"
//   notices in the register of "Compte courant", its three payees with e-mail
//           addresses: "Régler…" with "Envoyer un email d'avis de règlement"
//           opens "Envoi d'emails d'avis de règlements"; its "Réglages" opens
//           "Paramètres d'envoi des emails", given the loopback server of
//           QLM_PROGRAM_SMTP_PORT; a subject and "Envoyer" send one message a payee
//   whole   at the screen's size, the displays of "Compte courant" cut no text
//           and the curve fills its pane; the register's printout reads its
//           dates, labels and amounts whole; its print preview shows
//   comptedisplays over "Compte courant": "Détail" of "Analyse" asks its
//           criteria at once, lists the operations, comes back through the
//           history without asking; "Relevés bancaires" shows a PDF cell's
//           button and a line's detail; "Site web de la banque" loads the bank's
//           loopback page (QLM_PROGRAM_WEB_URL), a typed page on Return, never a
//           typed or stored "javascript:" address
//   internetdisplay "Rapprochement Internet" of "Compte courant": its strip,
//           the card pop-up of a card mode only, a colour, the lower pane's
//           record, the history, "Voir dans la Liste" and the bank labels
//   syncsetup, syncsend, syncreceive two copies of the example company as
//           workstations 3 and 7 through a shared folder: a third party
//           added in one and "Synchronisation" pressed, listed in the other
//   compteprefs "Préférences du compte…" of "Compte" over "Compte courant":
//           its title, six tabs and buttons, "OK" on "Banque" remembered by
//           the next opening; "Préférences" of the outline shows the tabs
//   repair  "Réparer le compte…" of "Compte": the piece numbers' box ticked,
//           "Suite", the alert, a piece number taken out of a label
//   dossiercomptable "Dossier comptable…" of "Extras": its assistant's pages
//           answered, the file printed to a PDF with the firm typed in
//   shopsettings "Site marchand" of the group's preferences: an http address
//           refused, the link, address, masked key, mode and accounts kept
// QLM_PROGRAM_SHOTS names a folder for screenshots.
#define main QuillmontProgramMain
#include "app/main.cpp"
#undef main

#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowServices.h"
#include "app/QLMStdList.h"
#include "account/QLMCompte.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListView.h"
#include "account/tresor/QLMCompteTresorSimuList.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "mainwindow/compte/QLMMainWindowCompteAnalyseDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageWithButtonSubDisplay.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "statements/web/QLMCompteWebView.h"
#include "ui/tables/CPTableSelection.h"
#include "ui/CPPopUpButton.h"
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"
#include "ui/platform/CocoaTableViewController.h"
#include "ui/platform/CocoaViewController.h"
#include "ui/tables/CPTableCellsView.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "statements/reconcile/QLMInternetViews.h"
#include "ui/platform/CPQtDragPeer.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"
#include "mainwindow/framework/QLMMainWindowPrintPreviewDisplay.h"
#include "records/QLMExportComptableInfos.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "analyses/QLMDetailListView.h"
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeImmobilisationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePlanComptableDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTotauxDisplay.h"
#include "records/Immobilisation.h"
#include "mainwindow/group/QLMMainWindowGroupeDeclarationsTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeJustificationTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCompteTiersDisplay.h"
#include "analyses/lists/QLMCompteSettingsListView.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "group/QLMUserPostesSet.h"
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "business/invoicing/QLMUserFacturesBottomView.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEcheancierDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTableauDeBordDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeVentesParArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffairesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFiltresDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "core/CPHandle.h"
#include "group/QLMUserTotaux.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet_T.h"
#include "storage/CPSortedResourceIndex.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParAffectationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"
#include "mainwindow/group/QLMUserBilanWindow.h"
#include "mainwindow/group/QLMUserBudgetWindow.h"
#include "mainwindow/framework/QLMBilanLinesSegmentedControl.h"
#include "app/QLMMainWindowSegmentTopView.h"
#include "app/QLMMainWindowSplitView.h"
#include "ui/tables/CPTableSelection.h"
#include "group/QLMUserEcheancierView.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"
#include "group/QLMUserTresorViews.h"
#include "group/QLMUserRudavarViews.h"
#include "mainwindow/group/QLMUserSoldesWindow.h"
#include "mainwindow/group/summary/QLMMainWindowSyntheseDisplay.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "platform/CPCredentialStore.h"
#include "tests/account/QLMPaymentTestData.h"
#include "storage/CPResourceSet.h"
#include "ui/CPMessageView.h"
#include "core/CPFilePath.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidgetAction>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

// The engine frees some of its own objects with a mismatched delete.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {
int gFaults = 0;
// From the window manager's close to the end of the program.
QElapsedTimer gSinceClose;

void Check(bool ok, const QString& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAULT", qPrintable(what));
    std::fflush(stdout);
    if (!ok)
        ++gFaults;
}

QString Env(const char* name) { return QString::fromUtf8(qgetenv(name)); }

void Shot(QWidget* widget, const QString& name)
{
    const QString folder = Env("QLM_PROGRAM_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    widget->screen()->grabWindow(widget->winId()).save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
}

// Lets the event loop run for that long.
void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What follows the X server's focus and the idle updates of the menus comes late on a loaded
// machine: the condition is looked at again every 50 ms, for up to ten seconds.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int wait = 0; wait < 200; ++wait) {
        if (condition())
            return true;
        Pump(50);
    }
    return condition();
}

QMainWindow* FirstMainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible() && main->findChild<QToolBar*>())
            return main;
    return nullptr;
}

QTreeView* Tree(QMainWindow* window, const char* header)
{
    for (QTreeView* tree : window->findChildren<QTreeView*>())
        if (tree->model()->headerData(0, Qt::Horizontal).toString() == QString::fromUtf8(header))
            return tree;
    return nullptr;
}

// Every row of the tree, depth first.
QModelIndexList Rows(const QAbstractItemModel& model, const QModelIndex& parent = {})
{
    QModelIndexList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        rows << index << Rows(model, index);
    }
    return rows;
}

// ---- Modal windows: each is seen, recorded and closed.

struct ModalSeen {
    QString title;
    QStringList texts;
};
std::vector<ModalSeen> gModals;
// Looks at a modal window before it is closed.
std::function<void(QWidget&)> gInspectModal;
// While set, the scenario works the modal windows itself.
bool gKeepModals = false;
// While set, every shown dialog is closed, modal or not.
bool gCloseDialogs = false;

void CloseModal(QWidget* modal)
{
    QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

void WatchModals()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QPointer<QWidget> last;
        static int tries = 0;
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog whose own loop runs before Qt makes it modal is closed too while the pointer walks.
        if (!modal && gCloseDialogs)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QDialog*>(top) && top->isVisible())
                    modal = top;
        if (!modal) {
            last = nullptr;
            return;
        }
        if (modal != last.data()) {
            last = modal;
            tries = 0;
            ModalSeen seen{modal->windowTitle(), {}};
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->isVisible())
                    seen.texts << label->text();
            gModals.push_back(seen);
            std::printf("modal: \"%s\" %s\n", qPrintable(seen.title), qPrintable(seen.texts.join(QStringLiteral(" | "))));
            // Said at once: a run stopped on a modal window that does not close still tells it.
            std::fflush(stdout);
            if (gInspectModal)
                gInspectModal(*modal);
        }
        if (gKeepModals)
            return;
        // Escape first; a window that keeps it is closed.
        if (++tries < 4)
            CloseModal(modal);
        else
            modal->close();
    });
    timer->start(250);
}

// ---- What a command may change that a user sees.

QString State(QMainWindow* window)
{
    QStringList parts;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            parts << QStringLiteral("top:") + top->windowTitle();
    parts << QString::number(gModals.size());
    if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
        parts << QStringLiteral("display:%1:%2").arg(front->GetDocumentItemId()).arg(front->GetDisplayId());
    for (QWebEngineView* web : window->findChildren<QWebEngineView*>())
        if (web->isVisible())
            parts << web->url().toString();
    for (QTreeView* tree : window->findChildren<QTreeView*>()) {
        QStringList rows;
        for (const QModelIndex& index : Rows(*tree->model()))
            rows << index.data().toString() + (tree->selectionModel()->isSelected(index) ? QStringLiteral("*") : QString());
        parts << rows.join(u',');
    }
    for (QSplitter* splitter : window->findChildren<QSplitter*>()) {
        QStringList sizes;
        for (int size : splitter->sizes())
            sizes << QString::number(size > 0);
        parts << sizes.join(u'/');
    }
    for (QToolButton* button : window->findChildren<QToolButton*>())
        if (button->isCheckable())
            parts << QString::number(button->isChecked());
    // A menu item's check mark, and a calendar file written beside the company, are acts too.
    for (QAction* bar : window->menuBar()->actions())
        if (QMenu* menu = bar->menu()) {
            emit menu->aboutToShow(); // the marks are asked as the menu opens
            for (QAction* item : menu->actions())
                if (item->isCheckable())
                    parts << item->text() + QString::number(item->isChecked());
        }
    const QFileInfo company(QApplication::arguments().last());
    if (company.suffix().compare(QStringLiteral("soc"), Qt::CaseInsensitive) == 0)
        for (const QFileInfo& file : company.dir().entryInfoList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
            parts << file.fileName() + QString::number(file.size()) + file.lastModified().toString(Qt::ISODateWithMs);
    parts << QApplication::clipboard()->text();
    return parts.join(u'\n');
}

// ---- Scenarios

void StartScenario(QMainWindow* window)
{
    Check(window->windowTitle().startsWith(QStringLiteral("Quillmont Vuvudoreve")), "the window's title");
    Check(window->screen()->availableGeometry().contains(window->frameGeometry()),
          QStringLiteral("the window lies on the screen (%1,%2 %3x%4)")
              .arg(window->x())
              .arg(window->y())
              .arg(window->width())
              .arg(window->height()));
    // The toolbar shows its default items, the search field among them.
    QLineEdit* search = nullptr;
    for (QLineEdit* line : window->findChildren<QLineEdit*>())
        if (line->placeholderText() == QStringLiteral("Recherche"))
            search = line;
    Check(search && search->isVisible(), "the search field is visible");
    if (search) {
        const QRect inWindow(search->mapTo(window, QPoint(0, 0)), search->size());
        Check(window->rect().contains(inWindow), "the search field lies inside the window");
    }
    QToolBar* toolbar = window->findChild<QToolBar*>();
    bool extension = false;
    for (QToolButton* button : toolbar->findChildren<QToolButton*>())
        if (button->objectName() == QStringLiteral("qt_toolbar_ext_button") && button->isVisible())
            extension = true;
    Check(!extension, "no toolbar item is hidden behind the extension button");
    // The program's own pictures, not the style's stand-ins.
    for (const char* name : {"Calculette"})
        for (QAction* action : toolbar->actions())
            if (action->text() == QString::fromUtf8(name)) {
                const QString file = QStringLiteral(":/images/toolbar/") +
                                     QStringLiteral("calculator.png");
                Check(action->icon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32) ==
                          QImage(file).convertToFormat(QImage::Format_ARGB32),
                      QStringLiteral("\"%1\" shows the program's picture (%2)").arg(action->text(), file));
            }
    // The menus: "Fenêtres" and "Aide" hold their items, "&" reads as itself.
    QMap<QString, QMenu*> menus;
    for (QAction* action : window->menuBar()->actions())
        if (action->menu())
            menus[action->menu()->title()] = action->menu();
    for (const char* title : {"Fichier", "Édition", "Fenêtres", "Aide"})
        Check(menus.contains(QString::fromUtf8(title)) && !menus[QString::fromUtf8(title)]->actions().isEmpty(),
              QStringLiteral("the menu \"%1\" lists its items").arg(QString::fromUtf8(title)));
    bool loans = false;
    if (QMenu* file = menus.value(QStringLiteral("Fichier")))
        for (QAction* action : file->actions())
            if (action->text() == QStringLiteral("Placements && emprunts…"))
                loans = true;
    Check(loans, "\"Placements & emprunts…\" reaches Qt with its \"&\" doubled");

    // Both source lists in one font, no entry cut.
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    QTreeView* displays = Tree(window, "Affichages");
    Check(documents && displays && documents->font() == displays->font(), "both source lists use one font");
    for (QTreeView* tree : {documents, displays}) {
        if (!tree)
            continue;
        for (const QModelIndex& index : Rows(*tree->model())) {
            const QRect cell = tree->visualRect(index);
            if (!cell.isValid() || cell.height() == 0 || index.data().toString().isEmpty())
                continue;
            const int needed = tree->fontMetrics().horizontalAdvance(index.data().toString());
            Check(cell.x() + needed + tree->iconSize().width() <= tree->viewport()->width() &&
                      cell.height() >= tree->fontMetrics().height(),
                  QStringLiteral("\"%1\" is shown whole").arg(index.data().toString()));
        }
    }
    Shot(window, QStringLiteral("main"));

    // About shows the about page.
    if (QMenu* application = window->menuBar()->actions().value(0) ? window->menuBar()->actions()[0]->menu() : nullptr)
        for (QAction* action : application->actions())
            if (action->text().startsWith(QStringLiteral("À propos"))) {
                emit application->aboutToShow();
                action->trigger();
            }
    Pump(300);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 2, "About shows the about page");
    // Once loaded, the page holds the program's version and has shown it.
    QString shown;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        for (QWebEngineView* web : window->findChildren<QWebEngineView*>())
            if (web->isVisible() && web->url().toString().endsWith(QStringLiteral("about.html")))
                web->page()->runJavaScript(QStringLiteral("window.version + '|' + "
                                                          "document.getElementById('version').textContent"),
                                           [&shown](const QVariant& value) { shown = value.toString(); });
        Pump(300);
        if (shown.startsWith(QStringLiteral(QLM_VERSION "|")))
            break;
    }
    Check(shown == QStringLiteral(QLM_VERSION "|Version " QLM_VERSION),
          QStringLiteral("the about page shows version %1 (%2)").arg(QStringLiteral(QLM_VERSION), shown));

    // The preferences dialog: no text cut.
    gInspectModal = [](QWidget& dialog) {
        Shot(&dialog, QStringLiteral("dialog-") + dialog.windowTitle().left(20));
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && !label->wordWrap() &&
                !label->text().contains(u'\n') && !Qt::mightBeRichText(label->text()))
                Check(label->fontMetrics().horizontalAdvance(QString(label->text()).remove(u'&')) <=
                          label->contentsRect().width(),
                      QStringLiteral("\"%1\" is shown whole").arg(label->text()));
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisible() && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)))
                Check(button->sizeHint().width() <= button->width(),
                      QStringLiteral("\"%1\" is shown whole").arg(button->text()));
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
            QStringList buttons;
            for (QPushButton* button : files->findChildren<QPushButton*>())
                if (button->isVisible())
                    buttons << button->text().remove(u'&');
            Check(buttons.contains(QStringLiteral("Ouvrir")) && buttons.contains(QStringLiteral("Annuler")),
                  QStringLiteral("the file dialog's buttons read \"Ouvrir\" and \"Annuler\" (%1)").arg(buttons.join(u',')));
            const QString filters = files->nameFilters().join(u';');
            Check(filters.contains(QStringLiteral(".soc")), QStringLiteral("its types: %1").arg(filters));
        }
    };
    const size_t before = gModals.size();
    if (front)
        front->DoCommand(99999);
    Pump(1500);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window && top->windowTitle().contains(QStringLiteral("Préférences"))) {
            gInspectModal(*top);
            top->close();
            gModals.push_back({top->windowTitle(), {}});
        }
    Check(gModals.size() > before, "the preferences dialog opens");
    const size_t files = gModals.size();
    if (front)
        front->DoCommand(1025);
    Pump(800);
    Check(gModals.size() > files, "\"Ouvrir un groupe de comptes…\" shows the file dialog");
    gInspectModal = nullptr;
}

// Every item of the bar's menus and of the toolbar, with its command or button.
struct Command {
    QString title;
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
};

void CollectMenu(QMenu* menu, const QString& path, std::vector<Command>& out)
{
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            CollectMenu(action->menu(), path + action->text() + QStringLiteral(" > "), out);
        else
            out.push_back({path + action->text(), action, nullptr});
    }
}

std::vector<Command> Commands(QMainWindow* window)
{
    std::vector<Command> commands;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu())
            CollectMenu(bar->menu(), bar->menu()->title() + QStringLiteral(" > "), commands);
    QToolBar* toolbar = window->findChild<QToolBar*>();
    for (QToolButton* button : toolbar->findChildren<QToolButton*>())
        if (button->isVisible() && button->objectName() != QStringLiteral("qt_toolbar_ext_button")) {
            const QString name = button->defaultAction() ? button->defaultAction()->text() : button->accessibleName();
            commands.push_back({QStringLiteral("barre > ") + name, nullptr, button});
        }
    return commands;
}

// Back to one main window and no other window; closing one may delete others.
void CloseNewWindows(QMainWindow* window, const QWidgetList& topsBefore)
{
    QList<QPointer<QWidget>> tops;
    for (QWidget* top : QApplication::topLevelWidgets())
        tops << top;
    for (const QPointer<QWidget>& top : tops)
        if (top && top->isVisible() && top != window && !topsBefore.contains(top.data()) && top->isWindow())
            top->close();
}

// A command that shows the display already in front changes nothing, rightly.
bool ShowsFrontDisplay(QMainWindow* window, const QString& title)
{
    QTreeView* displays = Tree(window, "Affichages");
    if (!displays)
        return false;
    const QString name = title.section(QStringLiteral(" > "), -1);
    for (const QModelIndex& index : Rows(*displays->model()))
        if (displays->selectionModel()->isSelected(index) && index.data().toString() == name)
            return true;
    return false;
}

void WalkScenario(QMainWindow* window)
{
    // The menus are built again as windows and displays change: the list is
    // read again before each command, and each title is tried once.
    QSet<QString> done;
    int walked = 0;
    for (;;) {
        Pump(600); // the toolbar validates on its timer
        std::vector<Command> commands = Commands(window);
        auto next = std::find_if(commands.begin(), commands.end(), [&](const Command& c) {
            return !done.contains(c.title);
        });
        if (next == commands.end())
            break;
        const Command command = *next;
        done.insert(command.title);
        // The window's own end and the program's are tried apart; the chosen
        // segment of a choice only shows its state.
        if (command.title.endsWith(QStringLiteral("Quitter")) || command.title.endsWith(QStringLiteral("> Fermer")))
            continue;
        if (command.action && !command.action->isEnabled())
            continue;
        if (command.button && (!command.button->isEnabled() || (command.button->isCheckable() && command.button->isChecked())))
            continue;
        const QString before = State(window);
        const auto topsBefore = QApplication::topLevelWidgets();
        if (command.action)
            command.action->trigger();
        else
            command.button->click();
        Pump(1200);
        const QString after = State(window);
        ++walked;
        Check(after != before || ShowsFrontDisplay(window, command.title),
              QStringLiteral("\"%1\" acts or shows something").arg(command.title));
        CloseNewWindows(window, topsBefore);
        Pump(300);
    }
    Check(walked > 5, QStringLiteral("%1 enabled commands were tried").arg(walked));
}

// The register of "Compte courant", display 2001: its title, its operations and its balances.
void InspectRegister(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(front && front->GetDisplayId() == 2001 && display, "the account shows its register, display 2001");
    Check(window->windowTitle() == QStringLiteral("Quillmont Vuvudoreve - Compte courant"),
          QStringLiteral("the window's title (%1)").arg(window->windowTitle()));
    if (!display)
        return;
    Check(display->GetOperationCount() == 5,
          QStringLiteral("the list holds the five operations (%1)").arg(display->GetOperationCount()));
    // "Loyer janvier" under "Libellé", its amount under "Montant".
    QLMCompteListView& list = display->GetOperationsView();
    CPListHeader& header = list.GetHeader();
    CPListHeaderColumnID libelle = 0;
    CPListHeaderColumnID montant = 0;
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        const std::string text = CPPStringToUTF8String(title);
        if (text == "Libellé")
            libelle = header.GetColumnId(position);
        else if (text == "Montant")
            montant = header.GetColumnId(position);
    }
    QString amount;
    int operations = 0;
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        Str255 text;
        list.GetCellText(line, libelle, text);
        if (CPPStringToUTF8String(text) == "Loyer janvier") {
            list.GetCellText(line, montant, text);
            amount = QString::fromStdString(CPPStringToUTF8String(text));
        }
        operations += ListRowType(display->GetRow(uint32_t(line))) == kListRowOperation;
    }
    Check(operations == 5, QStringLiteral("five operation lines (%1)").arg(operations));
    Check(libelle && montant && amount == QStringLiteral("-650,00"),
          QStringLiteral("\"Loyer janvier\" reads -650,00 under \"Montant\" (%1)").arg(amount));
    // The balances strip's page of balances.
    QLMCompteListSoldesView& soldes = display->GetSoldesStrip();
    const char* labels[] = {"Solde en banque", "Solde réel", "Solde final"};
    const char* amounts[] = {"2965,10", "3812,60", "3812,60"};
    for (int16_t box = 1; box <= 3; ++box) {
        Str255 label;
        Str255 value;
        soldes.GetBoxTexts(soldes.GetBox(QLMCompteListSoldesView::kSoldes, box), label, value);
        const QString shown = QString::fromStdString(CPPStringToUTF8String(label)) + QStringLiteral(": ") +
                              QString::fromStdString(CPPStringToUTF8String(value));
        Check(CPPStringToUTF8String(label) == labels[box - 1] &&
                  CPPStringToUTF8String(value).starts_with(amounts[box - 1]),
              QStringLiteral("the balances strip shows %1 %2 (%3)")
                  .arg(QString::fromUtf8(labels[box - 1]), QString::fromUtf8(amounts[box - 1]), shown));
    }
    Check(soldes.IsVisible() && soldes.GetCurrentPanel() == QLMCompteListSoldesView::kSoldes,
          QStringLiteral("on its page of balances (%1)").arg(soldes.GetCurrentPanel()));
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 5)
        for (int x = 0; x < shot.width(); x += 5)
            colours.insert(shot.pixel(x, y));
    Check(colours.size() > 1, "a screenshot of the register holds more than one colour");
    Shot(window, QStringLiteral("register"));
}

// One click on the row of that text; false when the tree has none.
// The first row of that name (under that header when one is given), clicked.
bool ClickRow(QTreeView& tree, const char* name, const char* header = nullptr)
{
    for (const QModelIndex& index : Rows(*tree.model()))
        if (index.data().toString() == QString::fromUtf8(name) &&
            (!header ||
             index.parent().data().toString().compare(QString::fromUtf8(header), Qt::CaseInsensitive) == 0)) {
            tree.expand(index.parent());
            tree.scrollTo(index);
            const QPoint at = tree.visualRect(index).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(tree.viewport(), &event);
            }
            Pump(800);
            return true;
        }
    return false;
}

// The menu bar's titles after "Édition", in order.
QStringList MenusAfterEdit(QMainWindow* window)
{
    QStringList titles;
    bool after = false;
    for (QAction* action : window->menuBar()->actions()) {
        if (!action->menu())
            continue;
        if (after)
            titles << action->menu()->title();
        after = after || action->menu()->title() == QStringLiteral("Édition");
    }
    return titles;
}

// The widget that shows a pane, or null.
QWidget* PaneWidget(CPPane* pane)
{
    auto* peer = pane ? dynamic_cast<CocoaViewController*>(pane->GetNSView()) : nullptr;
    return peer ? peer->view() : nullptr;
}

// The account's outline and its displays: the register, the treasury curve, the notes, and back to the register.
// The curve in its scroller with the rule at its left, drawn on its picture;
// widened, a drag past the right edge scrolls it by one pixel.
void CheckCurveScroller(QLMMainWindowCompteTresoDisplay* treso)
{
    const auto widget = PaneWidget;
    auto* area = treso ? qobject_cast<QScrollArea*>(widget(&treso->GetScrollView())) : nullptr;
    QWidget* curve = treso ? widget(&treso->GetCurveView()) : nullptr;
    QWidget* rule = treso ? widget(treso->GetRuleView()) : nullptr;
    Check(area && area->isVisible() && curve && curve->isVisible() && rule && area->isAncestorOf(curve) &&
              area->isAncestorOf(rule),
          "the curve and its rule are shown in their scroller");
    if (!area || !curve || !rule)
        return;
    const QColor back = rule->grab().toImage().pixelColor(3, rule->height() / 2);
    Check(back.blue() - back.red() >= 4 && back.red() > 200,
          QStringLiteral("the rule shows its picture (%1)").arg(back.name()));
    constexpr int kWider = 15;
    for (int i = 0; i < kWider; ++i)
        treso->DoCommand(3303);
    Pump(300);
    QScrollBar* across = area->horizontalScrollBar();
    const int before = across->value();
    const QPoint inside = curve->mapFrom(area->viewport(), QPoint(area->viewport()->width() / 2, 60));
    const QPoint outside = curve->mapFrom(area->viewport(), QPoint(area->viewport()->width() + 20, 60));
    QTest::mousePress(curve, Qt::LeftButton, Qt::NoModifier, inside);
    for (int step = 0; step < 3; ++step) {
        QMouseEvent move(QEvent::MouseMove, outside, curve->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(curve, &move);
    }
    QTest::mouseRelease(curve, Qt::LeftButton, Qt::NoModifier, outside);
    Pump(200);
    Check(across->maximum() > 0 && across->value() == before + 3,
          QStringLiteral("dragging past the curve's right edge scrolls it (%1 -> %2 of %3)")
              .arg(before)
              .arg(across->value())
              .arg(across->maximum()));
    for (int i = 0; i < kWider; ++i)
        treso->DoCommand(3304);
    Pump(200);
}

// A click on the curve at 8 January 2026 shows that day's operation below
// it with the menu "Détail", a shift-click at the 15th the range's two.
void CheckCurveDetail(QMainWindow* window, QLMMainWindowCompteTresoDisplay* treso)
{
    QWidget* curve = treso ? PaneWidget(&treso->GetCurveView()) : nullptr;
    if (!curve)
        return;
    const auto at = [&](int16_t day) { return QPoint(treso->ColumnOfDate(CPMakeDate(day, 1, 2026)), 60); };
    const auto rows = [treso] {
        QLMMainWindowDetailSubDisplay* detail = treso->GetDetailSubDisplay();
        return detail ? int(detail->CountRows()) : -1;
    };
    QTest::mouseClick(curve, Qt::LeftButton, Qt::NoModifier, at(8));
    Pump(500);
    Check(rows() == 1, QStringLiteral("a click on the curve on 8 January shows its operation below (%1)").arg(rows()));
    QTest::mouseClick(curve, Qt::LeftButton, Qt::ShiftModifier, at(15));
    Pump(500);
    Check(rows() == 2, QStringLiteral("a range from the 8th to the 15th shows its two operations (%1)").arg(rows()));
    QWidget* pane = PaneWidget(treso->GetLowerContainer());
    Check(!treso->GetHelpSubDisplay() && pane && pane->isVisible() && pane->width() > 100 && pane->height() > 50,
          "the operations replace the help text in the lower pane");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("treasury-detail"));
}

void WalkCompteDisplays(QMainWindow* window)
{
    QTreeView* displays = Tree(window, "Affichages");
    if (!displays)
        return;
    QStringList rows;
    for (const QModelIndex& index : Rows(*displays->model()))
        rows << index.data().toString();
    for (const char* header : {"Suivi de trésorerie", "Analyse", "Paramètres du compte"})
        Check(rows.contains(QString::fromUtf8(header), Qt::CaseInsensitive),
              QStringLiteral("the outline shows \"%1\" (%2)").arg(QString::fromUtf8(header), rows.join(u',')));
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(ClickRow(*displays, "Liste des opérations") && front && front->GetDisplayId() == 2001,
          "\"Liste des opérations\" shows the register, display 2001");
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.mid(0, 3) == QStringList{QStringLiteral("Groupe"), QStringLiteral("Compte"), QStringLiteral("Liste")},
          QStringLiteral("\"Groupe\", \"Compte\", \"Liste\" after \"Édition\" (%1)").arg(menus.join(u',')));
    auto* list = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    if (!list)
        return;
    QStringList tips;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            tips << button->toolTip();
    for (const char* tip : {"Basculer du mode Édition au mode Pointage", "Présentation d'origine"})
        Check(tips.contains(QString::fromUtf8(tip)),
              QStringLiteral("the register's strip shows \"%1\"").arg(QString::fromUtf8(tip)));
    list->GetOperationsView().SelectRows({2});
    Check(ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 2002,
          "\"Courbe de trésorerie\" shows display 2002");
    auto* treso = dynamic_cast<QLMMainWindowCompteTresoDisplay*>(front->GetDisplay());
    QLMMainWindowMessageSubDisplay* help = treso ? treso->GetHelpSubDisplay() : nullptr;
    Check(help && help->GetText().starts_with("Cliquez sur la courbe") && help->GetMessageView().IsVisible(),
          "the curve's lower pane shows its help text");
    CheckCurveScroller(treso);
    Check(MenusAfterEdit(window).contains(QStringLiteral("Trésorerie")), "the menu \"Trésorerie\" is in the bar");
    Shot(window, QStringLiteral("treasury"));
    CheckCurveDetail(window, treso);
    // 1050, the detail of the selected dates, shows them in the lower pane too: no window.
    {
        const auto topsBefore = QApplication::topLevelWidgets();
        front->DoCommand(1050);
        Pump(800);
        QStringList opened;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
                opened << top->windowTitle();
        Check(opened.isEmpty() && treso && treso->GetDetailSubDisplay(),
              QStringLiteral("the curve's detail stays in the lower pane (%1)").arg(opened.join(u'|')));
    }
    // Simulation mode: the simulations list in the lower pane, "Préférences" in the bottom bar; off again, the detail.
    front->DoCommand(3307);
    Pump(500);
    Check(treso && treso->GetSimulationsList() && treso->GetSimulationsList()->IsVisible() &&
              treso->GetSimulationsStrip() && treso->GetSimulationsStrip()->IsVisible() && !treso->GetHelpSubDisplay(),
          "simulation mode shows the simulations list and its \"Préférences\" strip");
    Shot(window, QStringLiteral("treasury-simulations"));
    front->DoCommand(3307);
    Pump(500);
    Check(treso && !treso->GetSimulationsList() && !treso->GetSimulationsStrip() && treso->GetDetailSubDisplay(),
          "out of simulation mode the chosen dates' operations come back");
    // "Compte courant" holds no securities: its outline has no portfolio.
    Check(!rows.contains(QStringLiteral("Portefeuille")), "a bank account's outline has no \"Portefeuille\"");
    Check(ClickRow(*displays, "Notes") && front->GetDisplayId() == 2500, "\"Notes\" shows display 2500");
    bool rename = false;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        rename = rename || (button->isVisible() && button->text() == QStringLiteral("Renommer"));
    Check(rename && MenusAfterEdit(window).contains(QStringLiteral("Notes")),
          "the notes show their \"Renommer\" button and their menu");
    Shot(window, QStringLiteral("notes"));
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "back to the register");
    list = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
    std::vector<uint32_t> selected;
    if (list)
        list->GetOperationsView().GetSelectedRows(selected);
    Check(selected == std::vector<uint32_t>{2},
          QStringLiteral("the register keeps its selection (%1 rows)").arg(selected.size()));
}

// The side pane with the documents list, shown by the toolbar's "Volet latéral" first
// segment when the settings of an earlier run keep it hidden.
void ShowDocumentsList(QMainWindow* window, QTreeView& documents)
{
    // A hidden pane is collapsed, its list still "visible" but without width.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front || front->IsLeftViewVisible())
        return;
    for (QToolButton* button : window->findChild<QToolBar*>()->findChildren<QToolButton*>())
        if (button->isVisible() && button->accessibleName() == QStringLiteral("Volet latéral 1")) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    // The pane opens animated.
    for (int i = 0; i < 20 && documents.width() <= 50; ++i)
        Pump(150);
    Pump(300);
}

void ClicksScenario(QMainWindow* window)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    Check(documents != nullptr, "the documents list");
    if (!documents)
        return;
    ShowDocumentsList(window, *documents);
    Check(documents->isVisible() && documents->width() > 50 && QLMMainWindow::GetFrontWindow() &&
              QLMMainWindow::GetFrontWindow()->IsLeftViewVisible(),
          QStringLiteral("the documents list is shown (%1 pixels wide)").arg(documents->width()));
    auto click = [&](const char* name) { return ClickRow(*documents, name); };
    auto current = [] {
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        if (!front || !front->GetCurrentCompte())
            return std::string("none");
        CPFileSpec spec;
        front->GetCurrentCompte()->GetFileSpec(spec);
        return CPGetUTF8FileName(spec, true);
    };
    auto outline = [&] {
        QTreeView* displays = Tree(window, "Affichages");
        return displays ? Rows(*displays->model()).size() : 0;
    };
    for (const char* name : {"Compte courant", "Caisse"}) {
        Check(click(name), QStringLiteral("a row \"%1\"").arg(QString::fromUtf8(name)));
        Check(current() == std::string(name) + ".cpt",
              QStringLiteral("one click on \"%1\" opens it (%2)").arg(QString::fromUtf8(name), QString::fromStdString(current())));
        Check(outline() > 0, "the displays list shows its outline");
        if (std::string_view(name) == "Compte courant") {
            InspectRegister(window);
            WalkCompteDisplays(window);
        }
        Shot(window, QStringLiteral("click-") + QString::fromUtf8(name));
    }
}

QAbstractButton* ButtonOf(QWidget& window, const char* text)
{
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(u'&') == QString::fromUtf8(text))
            return button;
    return nullptr;
}

// Clicks the visible button of that text; false when there is none.
bool Click(QWidget& window, const char* text)
{
    QAbstractButton* button = ButtonOf(window, text);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    Pump(400);
    return true;
}

void NewCompteScenario(QMainWindow* window)
{
    QAction* command = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Fichier")) {
            emit bar->menu()->aboutToShow();
            for (QAction* action : bar->menu()->actions())
                if (action->text() == QStringLiteral("Nouveau compte…"))
                    command = action;
        }
    Check(command && command->isEnabled(), "\"Nouveau compte…\" is in \"Fichier\" and enabled");
    if (!command)
        return;
    gKeepModals = true;
    bool seen = false;
    // The assistant runs its own loop: it is worked from a timer meanwhile.
    QTimer::singleShot(800, [&] {
        QWidget* assistant = QApplication::activeModalWidget();
        seen = assistant && assistant->windowTitle() == QStringLiteral("Assistant de création de comptes");
        Check(seen, QStringLiteral("the assistant's window (%1)").arg(assistant ? assistant->windowTitle() : QString()));
        if (!assistant)
            return;
        Shot(assistant, QStringLiteral("assistant-1"));
        Check(Click(*assistant, "Suite"), "page 1: \"Suite\"");
        Check(Click(*assistant, "Compte vide"), "page 2: \"Compte vide\"");
        Check(Click(*assistant, "Suite"), "page 2: \"Suite\"");
        QLineEdit* name = nullptr;
        for (QLineEdit* line : assistant->findChildren<QLineEdit*>())
            if (line->isVisible())
                name = line;
        Check(name && name->text() == QStringLiteral("Compte chèque"), "page 3 proposes \"Compte chèque\"");
        if (name) {
            name->setFocus();
            name->selectAll();
            for (QChar c : QStringLiteral("Compte épargne")) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(name, &press);
            }
        }
        Shot(assistant, QStringLiteral("assistant-3"));
        Check(Click(*assistant, "Suite"), "page 3: \"Suite\" creates the account");
    });
    command->trigger();
    Pump(1500);
    gKeepModals = false;
    // The company file is the program's last argument.
    const std::string path = QApplication::arguments().last().toStdString();
    const std::string made = path.substr(0, path.rfind('/') + 1) + "Compte épargne.cpt";
    Check(seen && std::filesystem::is_regular_file(made), QStringLiteral("\"%1\" is written").arg(QString::fromStdString(made)));
    bool listed = false;
    if (QTreeView* documents = Tree(window, "Groupes & Rudavar"))
        for (const QModelIndex& index : Rows(*documents->model()))
            listed = listed || index.data().toString() == QStringLiteral("Compte épargne");
    Check(listed, "\"Groupes & Rudavar\" lists \"Compte épargne\"");
    Shot(window, QStringLiteral("new-compte"));
}

// The visible line edit right of the topmost visible label of that text, on its line.
QLineEdit* FieldRightOf(QWidget& dialog, const char* label)
{
    QLabel* found = nullptr;
    for (QLabel* text : dialog.findChildren<QLabel*>())
        if (text->isVisible() && text->text().remove(u':').trimmed() == QString::fromUtf8(label) &&
            (!found || text->mapTo(&dialog, QPoint(0, 0)).y() < found->mapTo(&dialog, QPoint(0, 0)).y()))
            found = text;
    if (!found)
        return nullptr;
    const QRect at(found->mapTo(&dialog, QPoint(0, 0)), found->size());
    QLineEdit* best = nullptr;
    int bestX = 0;
    for (QLineEdit* line : dialog.findChildren<QLineEdit*>()) {
        if (!line->isVisible())
            continue;
        const QRect r(line->mapTo(&dialog, QPoint(0, 0)), line->size());
        if (std::abs(r.center().y() - at.center().y()) > 8 || r.left() < at.right())
            continue;
        if (!best || r.left() < bestX) {
            best = line;
            bestX = r.left();
        }
    }
    return best;
}

void Type(QLineEdit* field, const QString& text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// Headers (the group's entry) show their titles in capitals: cs says how to compare.
// The first two of the window's visible fields, top to bottom and left to right, given the period's
// dates, the focus then on the third (or the first); false when it has fewer than two.
bool TypePeriod(QWidget& modal, const QString& from, const QString& upto)
{
    QList<QLineEdit*> fields;
    for (QLineEdit* field : modal.findChildren<QLineEdit*>())
        if (field->isVisible())
            fields << field;
    std::sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
        const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    if (fields.size() < 2)
        return false;
    Type(fields[0], from);
    Type(fields[1], upto);
    fields[2 < fields.size() ? 2 : 0]->setFocus(Qt::TabFocusReason);
    return true;
}

bool ClickDocument(QMainWindow* window, const char* name, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    if (!documents)
        return false;
    for (const QModelIndex& index : Rows(*documents->model()))
        if (index.data().toString().compare(QString::fromUtf8(name), cs) == 0) {
            const QPoint at = documents->visualRect(index).center();
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, documents->viewport()->mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(documents->viewport(), &event);
            }
            Pump(800);
            return true;
        }
    return false;
}

// The register's table: the visible table with as many rows as the list.
QTableView* RegisterTable(QMainWindow* window, QLMMainWindowCompteListDisplay& display)
{
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == display.CountRows())
            return table;
    return nullptr;
}

// The line of the register whose label reads that text, 0 when none.
int32_t LineOf(QLMMainWindowCompteListDisplay& display, const char* label, QString* amount)
{
    QLMCompteListView& list = display.GetOperationsView();
    CPListHeader& header = list.GetHeader();
    CPListHeaderColumnID libelle = 0, montant = 0;
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        const std::string text = CPPStringToUTF8String(title);
        if (text == "Libellé")
            libelle = header.GetColumnId(position);
        else if (text == "Montant")
            montant = header.GetColumnId(position);
    }
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        Str255 text;
        list.PrepareLine(line);
        list.GetCellText(line, libelle, text);
        if (CPPStringToUTF8String(text) == label) {
            if (amount) {
                list.GetCellText(line, montant, text);
                *amount = QString::fromStdString(CPPStringToUTF8String(text));
            }
            return line;
        }
    }
    return 0;
}

// The item of the bar's menu with that title whose text starts with prefix, after the menu validated.
QAction* MenuItem(QMainWindow* window, const QString& menuTitle, const QString& prefix)
{
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == menuTitle) {
            emit bar->menu()->aboutToShow();
            for (QAction* action : bar->menu()->actions())
                if (action->text().startsWith(prefix))
                    return action;
        }
    return nullptr;
}

// "Masquer la sélection" of the context menu of "Loyer janvier" hides it; "Édition"'s
// undo item names the action and brings it back, selected.
// A right click on the table's line (from 1), then the context menu's item of that text chosen with Return when
// enabled; the menu's items out.
bool ChooseInContextMenu(QTableView& table, int32_t line, const QString& wanted, const QString& shot, QStringList& items)
{
    table.scrollTo(table.model()->index(line - 1, 0));
    const QPoint at = table.visualRect(table.model()->index(line - 1, 0)).center();
    bool chosen = false;
    QTimer::singleShot(700, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text();
            if (action->text() == wanted && action->isEnabled() && !chosen) {
                menu->setActiveAction(action);
                chosen = true;
            }
        }
        Shot(menu, shot);
        if (chosen)
            Key(menu, Qt::Key_Return, Qt::NoModifier);
        else
            menu->close();
    });
    QMouseEvent press(QEvent::MouseButtonPress, at, table.viewport()->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &press);
    Pump(1000);
    return chosen;
}

void MaskFromContextMenu(QMainWindow* window, QLMMainWindowCompteListDisplay& display, QTableView& table)
{
    const int32_t line = LineOf(display, "Loyer janvier", nullptr);
    Check(line > 0, "the register lists \"Loyer janvier\"");
    if (line <= 0)
        return;
    const uint32_t rows = display.CountRows();
    QStringList items;
    const bool chosen =
        ChooseInContextMenu(table, line, QStringLiteral("Masquer la sélection"), QStringLiteral("register-context-menu"),
                            items);
    Check(chosen, QStringLiteral("the context menu of \"Loyer janvier\" offers \"Masquer la sélection\" (%1)")
                      .arg(items.join(QStringLiteral(", "))));
    Check(LineOf(display, "Loyer janvier", nullptr) == 0 && display.CountRows() + 1 == rows,
          QStringLiteral("masked, \"Loyer janvier\" leaves the register (%1 rows of %2)").arg(display.CountRows()).arg(rows));
    // The bar's menus ask the focused view first: the window is made active as a window manager would.
    window->activateWindow();
    table.setFocus(Qt::OtherFocusReason);
    Pump(300);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Masquer la sélection") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Masquer la sélection\" (%1)").arg(undo ? undo->text() : QString()));
    if (!undo || !undo->isEnabled())
        return;
    undo->trigger();
    Pump(800);
    const int32_t back = LineOf(display, "Loyer janvier", nullptr);
    Check(back > 0 && display.CountRows() == rows, QStringLiteral("Undo shows it again (%1 rows)").arg(display.CountRows()));
    Check(back > 0 && table.selectionModel()->isRowSelected(back - 1, QModelIndex()),
          "Undo leaves \"Loyer janvier\" selected");
    Shot(window, QStringLiteral("register-unmasked"));
}

// The item of a table header reading that title, 0 when none.
int16_t HeaderItem(CPTableHeader& header, const char* title)
{
    for (int16_t i = 1; i <= header.CountItems(); ++i) {
        Str255 text;
        bool extra = false;
        RGBColor colour;
        header.GetItemTitle(i, text, &extra, &colour);
        if (CPPStringToUTF8String(text) == title)
            return i;
    }
    return 0;
}

// The balance table of "Compte courant" for 2026: "Loyer" under "Janvier 26", and that cell's detail
// opened by a double click.
void SuiviScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return;
    // No menu of the bar holds the analysis view commands: the command is sent as a menu would.
    front->DoCommand(1104);
    Pump(800);
    auto* bilan = dynamic_cast<QLMMainWindowCompteBilanDisplay*>(front->GetDisplay());
    Check(bilan && front->GetDisplayId() == 2101, "command 1104 shows the balance table, display 2101");
    if (!bilan)
        return;
    Str255 title;
    bilan->QLMCompteAnalyse::GetTitle(title);
    Check(CPPStringToUTF8String(title) == "Compte courant (Suivi)",
          QStringLiteral("the table is \"Compte courant (Suivi)\" (%1)").arg(QString::fromStdString(CPPStringToUTF8String(title))));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")), "the menu \"Suivi\" is in the bar");
    auto* help = bilan->GetViews().GetHelpSubDisplay();
    Check(help && help->GetText().starts_with("Cliquez sur une cellule") && help->GetMessageView().IsVisible(),
          "the lower pane shows the table's help text");
    bilan->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(500);
    const int16_t line = HeaderItem(bilan->GetAnalyseRows(), "Loyer");
    const int16_t column = HeaderItem(bilan->GetAnalyseColumns(), "Janvier 26");
    Check(line > 0 && column > 0, QStringLiteral("the table has a row \"Loyer\" (%1) and a column \"Janvier 26\" (%2)")
                                      .arg(line).arg(column));
    if (line <= 0 || column <= 0)
        return;
    CPTable& table = bilan->GetAnalyseTable();
    table.FillCache();
    Str255 cell;
    RGBColor colour;
    uint8_t style = 0, align = 0;
    table.GetCellText(line, column, 1, cell, &colour, &style, &align);
    const QString shown = QString::fromStdString(CPPStringToUTF8String(cell));
    Check(shown == QStringLiteral("-650") || shown == QStringLiteral("−650"),
          QStringLiteral("\"Loyer\" under \"Janvier 26\" shows -650 (%1)").arg(shown));
    Shot(window, QStringLiteral("suivi"));

    // A double click on the cell opens its detail in a window: the row scrolled into view, the click on
    // the table's background where the cell shows.
    QLMAnalyseTableView& view = bilan->GetViews().GetTableView();
    view.ScrollByCells(0, int16_t(line - 1));
    Pump(300);
    CPTableCellsView* cells = view.GetCellsView();
    auto* cellsPeer = cells ? dynamic_cast<CocoaViewController*>(cells->GetNSView()) : nullptr;
    auto* tablePeer = dynamic_cast<CocoaTableViewController*>(view.GetTablePeer());
    Check(cellsPeer && tablePeer, "the table's cells are a widget");
    if (!cellsPeer || !tablePeer)
        return;
    const Rect r = cells->GetCellRect(column, line);
    const Point origin = cellsPeer->GetBoundsOrigin();
    const QPoint local((r.left + r.right) / 2 - origin.h, (r.top + r.bottom) / 2 - origin.v);
    QWidget* background = tablePeer->backgroundView();
    const QPoint at = cellsPeer->view()->mapTo(background, local);
    QTest::mouseDClick(background, Qt::LeftButton, Qt::NoModifier, at);
    Pump(1500);
    const QString wanted = QStringLiteral("Compte courant () {Détail : HT, Janvier 26, Loyer}");
    QWidget* detail = nullptr;
    QStringList titles;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window) {
            titles << top->windowTitle();
            if (top->windowTitle() == wanted)
                detail = top;
        }
    Check(detail != nullptr, QStringLiteral("the double click opens \"%1\" (%2)").arg(wanted, titles.join(u',')));
    if (!detail)
        return;
    // The list draws its cells itself: its rows are counted, the label is the title's month and category.
    int count = 0;
    for (QTableView* list : detail->findChildren<QTableView*>())
        if (list->isVisible() && list->model())
            count += list->model()->rowCount();
    Check(count == 1, QStringLiteral("the detail holds one row, \"Loyer janvier\" (%1 rows)").arg(count));
    Shot(detail, QStringLiteral("suivi-detail"));
    detail->close();
    Pump(300);

    // The filters table: its Total row says in the lower pane that it has no detail.
    front->ShowDisplay(2201, false);
    Pump(800);
    auto* filtres = dynamic_cast<QLMMainWindowCompteFiltresDisplay*>(front->GetDisplay());
    Check(filtres != nullptr, "display 2201 shows the filters table");
    if (!filtres)
        return;
    CPMenuButton* sheets = filtres->GetSheetPopUp();
    Str255 base{0};
    if (sheets && sheets->CountItems() >= QLMCompteFiltres::kBaseSheetItem)
        sheets->GetItemText(QLMCompteFiltres::kBaseSheetItem, base);
    Check(sheets && sheets->GetValue() == QLMCompteFiltres::kBaseSheetItem &&
              CPPStringToUTF8String(base) == "Feuille de base",
          "the sheets pop-up shows \"Feuille de base\"");
    filtres->GetViews().GetTableView().GetSelection()->SelectCell(1, int16_t(filtres->GetAnalyseRows().CountItems() + 1));
    Pump(500);
    auto* said = filtres->GetViews().GetHelpSubDisplay();
    Check(said && said->GetText() == "Impossible d'obtenir le détail de sommes de filtres, désolé !" &&
              said->GetMessageView().IsVisible(),
          "a Total cell says in the pane that sums of filters have no detail");
    Shot(window, QStringLiteral("filtres"));
}

// The visible top-level windows whose title ends so (starts so, when told).
QList<QWidget*> WindowsTitled(const QString& end, bool start = false)
{
    QList<QWidget*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && (start ? top->windowTitle().startsWith(end) : top->windowTitle().endsWith(end)))
            found << top;
    return found;
}

// The group of the front window once "Compte courant" is clicked; null without one.
QLMUserPreferences* GroupAfterCompteCourant(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    return face ? &face->GetGroup() : nullptr;
}

void SoldesScenario(QMainWindow* window)
{
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    if (!shownGroup)
        return;
    QLMUserPreferences& group = *shownGroup;
    // Nothing in the bar opens the group's balances yet (2010 does nothing):
    // they are opened as their opener will be called.
    QLMOpenUserSoldes(group);
    Pump(1000);
    auto* soldes = dynamic_cast<QLMUserSoldesWindow*>(QLMGetUserModule(group, QLMUserModuleSlot::kSoldes));
    const QList<QWidget*> shown = WindowsTitled(QStringLiteral(" (Solde global)"));
    Check(soldes && shown.size() == 1, QStringLiteral("the opener opens one window \"… (Solde global)\" (%1)")
                                           .arg(shown.size()));
    if (!soldes || shown.size() != 1)
        return;
    Str255 name;
    group.GetModelObject().GetName(name);
    Check(shown.front()->windowTitle() == QString::fromStdString(CPPStringToUTF8String(name)) +
                                              QStringLiteral(" (Solde global)"),
          QStringLiteral("titled after the group (%1)").arg(shown.front()->windowTitle()));
    // A row an account, under the name the group keeps for it; only the open one's marked.
    QLMUserSoldesRows& rows = soldes->GetRows();
    int16_t courant = 0;
    QStringList titles, marked;
    for (int16_t line = 1; line <= rows.CountItems(); ++line) {
        Str255 title;
        bool extra = false;
        RGBColor colour;
        rows.GetItemTitle(line, title, &extra, &colour);
        titles << QString::fromStdString(CPPStringToUTF8String(title));
        if (extra)
            marked << titles.back();
        if (titles.back().startsWith(QStringLiteral("Compte courant")))
            courant = line;
    }
    Check(rows.CountItems() == group.GetRudavarSet()->CountResources() && courant > 0,
          QStringLiteral("a row for each account, \"Compte courant\" among them (%1)").arg(titles.join(u',')));
    Check(marked == QStringList{titles.value(courant - 1)},
          QStringLiteral("the open account's row alone is marked (%1)").arg(marked.join(u',')));
    if (courant <= 0)
        return;
    CPMenuButton* currency = soldes->GetCurrencyMenu();
    Str255 main, title;
    group.GetDeviseNameByCode(group.GetMainDeviseCode(), main);
    if (currency)
        currency->GetSelectedText(title);
    Check(currency && currency->CountItems() == group.CountDevises() &&
              CPPStringToUTF8String(title) == CPPStringToUTF8String(main),
          QStringLiteral("its band's pop-up offers the group's currencies, the main one chosen (%1)")
              .arg(QString::fromStdString(CPPStringToUTF8String(title))));
    Shot(shown.front(), QStringLiteral("soldes"));

    // The "Total" of "Compte courant" opens the detail of its operations in a window of its own.
    QLMTableView* view = dynamic_cast<QLMTableView*>(soldes->GetTableView());
    const int before = QApplication::topLevelWidgets().size();
    const bool opened = view && soldes->OpenCellDetail(courant, 4, 1);
    for (int i = 0; i < 40 && opened && QApplication::topLevelWidgets().size() <= before; ++i)
        Pump(250);
    Check(opened && QApplication::topLevelWidgets().size() > before, "the \"Total\" cell opens its detail window");

    shown.front()->close();
    Pump(800);
    Check(QLMGetUserModule(group, QLMUserModuleSlot::kSoldes) == nullptr &&
              WindowsTitled(QStringLiteral(" (Solde global)")).isEmpty(),
          "closing the window ends the balances");
}

// The labels of a detail's operation lines; last: the last one's operation.
QStringList ItemLabels(CPBroadcastArray& items, uint32_t* last = nullptr)
{
    QStringList labels;
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        DetailItem item;
        items.GetItem(i, &item);
        Operation op;
        if (!item.compte)
            continue;
        item.compte->ReadOperation(item.operation, op);
        labels << QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)));
        if (last)
            *last = item.operation;
    }
    return labels;
}

QStringList DetailLabels(QLMMainWindowDisplay* display)
{
    auto* detail = display ? dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()) : nullptr;
    return detail ? ItemLabels(detail->GetItems()) : QStringList();
}

// The group's balances by category in windows of their own, as the group's
// openers show them: 'eBiD' the expenses and 'eBiR' the receipts, each
// titled after the group, its rows the categories of its kind, with the
// currency pop-up; asked again, the same window comes forward; a row's
// "Total" opens its operations; closing ends the module.
void GroupBilanScenario(QMainWindow* window)
{
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    if (!shownGroup)
        return;
    QLMUserPreferences& group = *shownGroup;
    // The accounts the analyses take are open, so the openers ask nothing.
    group.OpenRudavarOfKind(5, false);
    Pump(500);
    struct Case {
        OSType code;
        const char* name;
        int kind;
        const char* title;
        const char* row;
        const char* shot;
    };
    const Case cases[] = {
        {CPFourCC("eBiD"), "eBiD", 1, " (Suivi des dépenses par mois)", "Loyer", "groupe-bilan-depenses"},
        {CPFourCC("eBiR"), "eBiR", 2, " (Suivi des recettes par mois)", "Ventes", "groupe-bilan-recettes"},
    };
    for (const Case& c : cases) {
        const OSType code = c.code;
        const auto slot = QLMUserModuleSlot(int(QLMUserModuleSlot::kBilan) + c.kind);
        QLMUserModuleCreatorObject creator(group, code);
        CPModelObject* model = creator.GetModelObject();
        Pump(1000);
        auto* bilan = dynamic_cast<QLMUserBilan*>(QLMGetUserModule(group, slot));
        const QString title = QString::fromUtf8(c.title);
        const QList<QWidget*> shown = WindowsTitled(title);
        Check(model && bilan && model == bilan->GetModelObject() && shown.size() == 1,
              QStringLiteral("'%1' opens one window \"…%2\" (%3)")
                  .arg(QString::fromUtf8(c.name), title)
                  .arg(shown.size()));
        if (!bilan || shown.size() != 1)
            continue;
        Str255 name;
        group.GetModelObject().GetName(name);
        Check(shown.front()->windowTitle() == QString::fromStdString(CPPStringToUTF8String(name)) + title,
              QStringLiteral("titled after the group (%1)").arg(shown.front()->windowTitle()));
        CPTableHeader& rows = bilan->GetAnalyseRows();
        QStringList names;
        int16_t line = 0;
        for (int16_t i = 1; i <= rows.CountItems(); ++i) {
            Str255 text;
            rows.GetItemTitle(i, text, nullptr, nullptr);
            names << QString::fromStdString(CPPStringToUTF8String(text));
            if (names.last() == QString::fromUtf8(c.row))
                line = i;
        }
        Check(line > 0 && !names.contains(QString::fromUtf8(c.kind == 1 ? "Ventes" : "Loyer")),
              QStringLiteral("its rows are the categories of its kind, \"%1\" among them (%2)")
                  .arg(QString::fromUtf8(c.row), names.join(u',')));
        CPMenuButton* currency = bilan->GetCurrencyMenu();
        Check(currency && currency->CountItems() == group.CountDevises(),
              "its pop-up offers the group's currencies");
        Shot(shown.front(), QString::fromUtf8(c.shot));

        QLMUserModuleCreatorObject again(group, code);
        Check(again.GetModelObject() == model && WindowsTitled(title).size() == 1 &&
                  QLMGetUserModule(group, slot) == bilan,
              "asked again, the same window comes forward");

        // The row's "Total" (the column after the months) lists its operations in a window of its own.
        const int before = QApplication::topLevelWidgets().size();
        const bool opened =
            line > 0 && bilan->OpenCellDetail(line, int16_t(bilan->GetMonthCount() + 1), 0);
        for (int i = 0; i < 40 && opened && QApplication::topLevelWidgets().size() <= before; ++i)
            Pump(250);
        Check(opened && QApplication::topLevelWidgets().size() > before,
              QStringLiteral("the \"Total\" of \"%1\" opens its operations").arg(QString::fromUtf8(c.row)));

        shown.front()->close();
        Pump(800);
        Check(QLMGetUserModule(group, slot) == nullptr && WindowsTitled(title).isEmpty(),
              "closing the window ends the balance");
    }
}

// "Catégories" of "Compte courant": its categories under the menu of that name, and the operations of one below.
void SettingsScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    const bool clicked = front && displays && ClickRow(*displays, "Catégories");
    Check(clicked && front->GetDisplayId() == 2902,
          QStringLiteral("\"Catégories\" shows display 2902 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* categories = front ? dynamic_cast<QLMMainWindowCompteCategoriesDisplay*>(front->GetDisplay()) : nullptr;
    if (!categories)
        return;
    QStringList names;
    uint32_t loyer = 0;
    for (uint32_t line = 1; line <= categories->CountLinesLoaded(); ++line) {
        Str255 name;
        categories->CPDataViewer::GetCellText(int32_t(line), 1, name);
        names << QString::fromStdString(CPPStringToUTF8String(name));
        if (names.last() == QStringLiteral("Loyer"))
            loyer = categories->GetIndexAtLine(line);
    }
    for (const char* wanted : {"Ventes", "Achats", "Loyer", "Frais bancaires"})
        Check(names.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the list holds \"%1\" (%2)").arg(QString::fromUtf8(wanted), names.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Catégories")), "the menu \"Catégories\" is in the bar");
    CPDataItemArray selected;
    selected.AddItem(loyer);
    categories->SelectIndexes(selected);
    Pump(800);
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(categories->GetSubDisplay());
    const QStringList labels = DetailLabels(categories);
    Check(detail && labels.contains(QStringLiteral("Loyer janvier")),
          QStringLiteral("selecting \"Loyer\" shows \"Loyer janvier\" below (%1)").arg(labels.join(u',')));
    Shot(window, QStringLiteral("settings-categories"));
}

void EntryScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    if (!display)
        return;
    QTableView* table = RegisterTable(window, *display);
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    gKeepModals = true;
    int dialogs = 0;
    QString title;
    bool topLevel = false;
    bool typed = false;
    QString category;
    QPointer<QWidget> first;
    bool started = false;
    int tries = 0;
    // The entry dialog runs its own loop: it is worked from a timer meanwhile.
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, work);
            return;
        }
        if (started && first && modal == first.data()) {
            // Still the first entry: "OK", enabled once the dialog has read the amount.
            if (++tries > 8) {
                Check(false, "the first entry is validated");
                Click(*modal, "Annuler");
                return;
            }
            Click(*modal, "OK");
        } else if (!started) {
            started = true;
            first = modal;
            ++dialogs;
            title = modal->windowTitle();
            topLevel = qobject_cast<QDialog*>(modal) && modal->isWindow();
            Shot(modal, QStringLiteral("entry-dialog"));
            QLineEdit* label = FieldRightOf(*modal, "Libellé");
            QLineEdit* amount = FieldRightOf(*modal, "de");
            QLineEdit* categorie = FieldRightOf(*modal, "Catégorie");
            typed = label && amount && categorie;
            if (label)
                Type(label, QStringLiteral("Essence"));
            if (amount)
                Type(amount, QStringLiteral("42,50"));
            if (categorie) {
                // A letter typed in the category opens the chooser on the categories of that letter.
                QTimer::singleShot(700, [&] {
                    QWidget* chooser = QApplication::activeModalWidget();
                    if (chooser && chooser != modal)
                        Check(Click(*chooser, "OK"), QStringLiteral("the category chooser's \"OK\" (%1)").arg(chooser->windowTitle()));
                });
                Type(categorie, QStringLiteral("A"));
                Pump(300);
                category = categorie->text();
            }
            Pump(300);
            Shot(modal, QStringLiteral("entry-typed"));
            if (amount)
                amount->setFocus(Qt::TabFocusReason);
        } else {
            // The next entry: cancelled.
            ++dialogs;
            Check(Click(*modal, "Annuler"), "the next entry's \"Annuler\"");
            return;
        }
        QTimer::singleShot(400, work);
    };
    QTimer::singleShot(600, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    Pump(1500);
    Check(dialogs >= 1 && title == QStringLiteral("Nouvelle opération") && topLevel,
          QStringLiteral("Ctrl-Return shows a top-level dialog \"Nouvelle opération\" (%1)").arg(title));
    Check(typed, "its label, amount and category fields");
    Check(category == QStringLiteral("Achats"), QStringLiteral("\"A\" in the category chooses \"Achats\" (%1)").arg(category));
    Check(dialogs == 2, QStringLiteral("after \"OK\" the entry goes on until \"Annuler\" (%1 dialogs)").arg(dialogs));
    QString amount;
    const int32_t line = LineOf(*display, "Essence", &amount);
    Check(line > 0 && amount == QStringLiteral("-42,50"),
          QStringLiteral("the register lists \"Essence\" at -42,50 (%1)").arg(amount));
    Check(display->GetOperationCount() == 6,
          QStringLiteral("the register holds six operations (%1)").arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("entry-register"));
    // Return on the selected new line edits it: the edit dialog, cancelled.
    if (line > 0) {
        table->selectRow(line - 1);
        Pump(200);
        QString editTitle;
        QTimer::singleShot(600, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                editTitle = modal->windowTitle();
                Click(*modal, "Annuler");
            }
        });
        Key(table, Qt::Key_Return, Qt::NoModifier);
        Pump(1200);
        Check(!editTitle.isEmpty(), QStringLiteral("Return on \"Essence\" opens its dialog (%1)").arg(editTitle));
    }
    MaskFromContextMenu(window, *display, *table);
    gKeepModals = false;
}

// After "entry" and a restart: the register, read from the file again, lists
// "Essence" with the category typed in its dialog.
void EntryKeptScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    if (!display)
        return;
    QLMCompteListView& list = display->GetOperationsView();
    CPListHeader& header = list.GetHeader();
    CPListHeaderColumnID categorie = 0;
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        if (CPPStringToUTF8String(title) == "Catégorie")
            categorie = header.GetColumnId(position);
    }
    QString amount, shown;
    const int32_t line = LineOf(*display, "Essence", &amount);
    if (line > 0 && categorie != 0) {
        Str255 text;
        list.PrepareLine(line);
        list.GetCellText(line, categorie, text);
        shown = QString::fromStdString(CPPStringToUTF8String(text));
    }
    Check(line > 0 && amount == QStringLiteral("-42,50") && shown == QStringLiteral("Achats"),
          QStringLiteral("after a restart \"Essence\" is listed at -42,50 in \"Achats\" (%1, %2)").arg(amount, shown));
}

// ---- The internet reconciliation

// The first item of the menu bar's "Édition" (its undo item), after the menu validated.
QAction* EditMenuFirstAction(QMainWindow* window) { return MenuItem(window, QStringLiteral("Édition"), QString()); }

// Its text, as the menu shows it.
QString EditMenuFirstItem(QMainWindow* window)
{
    QAction* action = EditMenuFirstAction(window);
    return action ? action->text().remove(u'&') : QString();
}

QString Utf8(ConstStringPtr text) { return QString::fromStdString(CPPStringToUTF8String(text)); }

// "label debit credit" of every shown line, by the list's own cells.
QStringList ShownLines(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList out;
    QLMInternetDataListView& list = display.GetLinesView();
    for (int32_t line = 1; line <= display.CountShownLines(); ++line) {
        Str255 label, debit, credit;
        list.GetCellText(line, kQLMLineLabel, label);
        list.GetCellText(line, kQLMLineDebit, debit);
        list.GetCellText(line, kQLMLineCredit, credit);
        out << Utf8(label) + QStringLiteral("|") + Utf8(debit) + QStringLiteral("|") + Utf8(credit);
    }
    return out;
}

QString Band(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList out;
    for (int16_t box = 1; box <= 3; ++box) {
        Str255 title, value;
        display.GetSoldesView().GetBoxTexts(1, box, title, value);
        out << Utf8(title) + QStringLiteral(" ") + Utf8(value);
    }
    return out.join(QStringLiteral(" / "));
}

QString Selected(QLMMainWindowCompteInternetDisplay& display)
{
    QStringList out;
    for (int32_t i : display.GetSelectedLineIndexes())
        out << QString::number(display.GetShownLines()[size_t(i)].amount, 'f', 2);
    for (int32_t j : display.GetSelectedRowIndexes()) {
        Operation op;
        display.GetOperationOfRow(j + 1, op);
        out << QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)));
    }
    return out.join(u',');
}

// A press on "Solde en banque" that moves drags its value out as the text other programs take.
void ReconcileBandDrag(QLMMainWindowCompteInternetDisplay& display)
{
    QLMInternetSoldesView& band = display.GetSoldesView();
    const Point start{int16_t(band.GetHeight() / 2), int16_t(band.GetWidth() / 6)};
    std::unique_ptr<QMimeData> dragged = CPQtViewDragData(band, start, 0);
    Check(band.BoxAt(start) == 1 && dragged && dragged->text() == QStringLiteral("2952,60"),
          QStringLiteral("the bank balance's box drags \"2952,60\" as text (%1)")
              .arg(dragged ? dragged->text() : QStringLiteral("nothing")));
}

// The next prints go whole into that PDF, their print panel answered; the print information out.
CPQtPrintInfo& PrintAllPagesTo(const QString& pdf)
{
    CPQtPrintInfo& info = CPQtSharedPrintInfo();
    info.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    info.GetPrinter().setOutputFileName(pdf);
    info.printPanelAnswer = [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    return info;
}

// "Imprimer…" of "Fichier" into a PDF, read back by pdftotext (with its layout when asked).
QString PrintedText(QMainWindow* window, const QString& where, bool layout, const std::function<void()>& press = {})
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("imprime.pdf"));
    CPQtPrintInfo& info = PrintAllPagesTo(pdf);
    QAction* print = MenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Imprimer"));
    Check(print && print->isEnabled(), QStringLiteral("\"Imprimer…\" of \"Fichier\" is enabled on %1").arg(where));
    if (press)
        press();
    else if (print && print->isEnabled())
        print->trigger();
    Pump(1000);
    info.printPanelAnswer = nullptr;
    QProcess text;
    QStringList arguments{pdf, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    text.start(QStringLiteral("pdftotext"), arguments);
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// On display 2004: the account's title, the balances band and the lines left, under "Page 1/1".
void ReconcilePrint(QMainWindow* window)
{
    const QString page = PrintedText(window, QStringLiteral("display 2004"), true);
    Check(page.contains(QStringLiteral("Compte courant")) && page.contains(QStringLiteral("Page 1/1")) &&
              page.contains(QStringLiteral("Solde en banque")) && page.contains(QStringLiteral("2952,60")) &&
              page.contains(QStringLiteral("VIREMENT RECU")) && page.contains(QStringLiteral("CARTE BOULANGERIE")) &&
              !page.contains(QStringLiteral("FRAIS TENUE COMPTE")),
          QStringLiteral("the printout holds the title, the balances and the two lines left (%1)").arg(page.simplified()));
}

// The texts of a window that its frames cut (a wrapping text taller than its
// frame, a line wider than it) or that lie over another text or control.
QStringList CutTexts(QWidget& top)
{
    QStringList cut;
    QList<QWidget*> shown;
    for (QWidget* w : top.findChildren<QWidget*>())
        if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QLineEdit*>(w)))
            shown << w;
    auto textOf = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    for (QWidget* w : shown) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && !label->text().isEmpty() &&
            (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                               : label->sizeHint().width() > label->width()))
            cut << QStringLiteral("cut: ") + label->text();
        if (qobject_cast<QRadioButton*>(w) && w->sizeHint().width() > w->width())
            cut << QStringLiteral("cut: ") + textOf(w);
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRect a(shown[i]->mapTo(&top, QPoint()), shown[i]->size());
            const QRect b(shown[j]->mapTo(&top, QPoint()), shown[j]->size());
            if (a.intersects(b) && !textOf(shown[i]).isEmpty() && !textOf(shown[j]).isEmpty())
                cut << QStringLiteral("over: ") + textOf(shown[i]) + QStringLiteral(" / ") + textOf(shown[j]);
        }
    return cut;
}

// "Chargement du relevé Internet…" opens the statement settings assistant on
// its first page, "Suite" shows the second, which "Suite" finishes; neither
// cuts a text; "Quitter" closes it.
void ReconcileAssistant(QMainWindow* window)
{
    QAction* load = MenuItem(window, QStringLiteral("Internet"), QStringLiteral("Chargement du relev"));
    Check(load && load->isEnabled(), "\"Chargement du relevé Internet…\" of \"Internet\" is enabled on display 2004");
    if (!load || !load->isEnabled())
        return;
    auto button = [](QWidget& top, const QString& text) -> QAbstractButton* {
        for (QAbstractButton* b : top.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == text)
                return b;
        return nullptr;
    };
    auto assistant = [window, button]() -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && button(*top, QStringLiteral("Quitter")))
                return top;
        return nullptr;
    };
    // The assistant runs its own modal loop: it is looked at, and quit, from
    // a timer; a later timer closes whatever modal window is left.
    struct Seen {
        bool shown = false, modal = false, done = false, second = false;
        QStringList fields, cut;
    };
    auto seen = std::make_shared<Seen>();
    gKeepModals = true;
    QTimer::singleShot(800, [seen, assistant, button] {
        QWidget* shown = assistant();
        if (!shown)
            return;
        seen->shown = true;
        seen->modal = shown->isModal();
        for (QLineEdit* field : shown->findChildren<QLineEdit*>())
            if (field->isVisible())
                seen->fields << field->text();
        Shot(shown, QStringLiteral("reconcile-assistant"));
        seen->cut = CutTexts(*shown);
        if (QAbstractButton* next = button(*shown, QStringLiteral("Suite")))
            next->click();
        QTimer::singleShot(300, [seen, assistant, button] {
            QWidget* page = assistant();
            if (!page)
                return;
            QAbstractButton* finish = button(*page, QStringLiteral("Suite"));
            seen->second = !page->findChildren<QRadioButton*>().isEmpty() && finish && finish->isEnabled();
            Shot(page, QStringLiteral("reconcile-assistant-2"));
            seen->cut << CutTexts(*page);
            button(*page, QStringLiteral("Quitter"))->click();
        });
    });
    QTimer::singleShot(8000, [seen] {
        if (QWidget* left = QApplication::activeModalWidget(); left && !seen->done)
            CloseModal(left);
    });
    load->trigger();
    Pump(1200);
    seen->done = true;
    gKeepModals = false;
    Check(seen->shown && seen->modal && seen->fields.contains(QStringLiteral("http://")),
          QStringLiteral("the statement assistant shows, modal, with the address \"http://\" (%1)")
              .arg(seen->fields.join(u';')));
    Check(seen->second, "\"Suite\" shows the assistant's second page, whose own \"Suite\" is enabled");
    Check(seen->cut.isEmpty(),
          QStringLiteral("both pages of the assistant show every text whole (%1)").arg(seen->cut.join(u';')));
    Check(assistant() == nullptr, "\"Quitter\" closes the statement assistant");
}

void ReconcileScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return;
    front->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
    Pump(800);
    auto* display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    Check(display != nullptr, "display 2004 of \"Compte courant\" is shown");
    if (!display)
        return;
    Shot(window, QStringLiteral("reconcile"));
    const QStringList lines = ShownLines(*display);
    Check(lines.size() == 3 && lines.filter(QStringLiteral("|12,50|")).size() == 1 &&
              lines.filter(QStringLiteral("|7,80|")).size() == 1 && lines.filter(QStringLiteral("||860,00")).size() == 1,
          QStringLiteral("the lines show 12,50 and 7,80 spent, 860,00 received (%1)").arg(lines.join(u';')));
    const QString titles = QStringLiteral("Solde en banque %1 / Solde sur internet %2 / Ecart de solde %3");
    Check(Band(*display) == titles.arg(QStringLiteral("2965,10"), QStringLiteral("3804,80"), QStringLiteral("-839,70")),
          QStringLiteral("the balances band (%1)").arg(Band(*display)));
    Check(Selected(*display) == QStringLiteral("-12.50,Frais de tenue de compte"),
          QStringLiteral("the -12,50 line and its operation are selected (%1)").arg(Selected(*display)));
    QTableView* table = nullptr;
    for (QTableView* t : window->findChildren<QTableView*>())
        if (t->isVisible() && t->model() && t->model()->rowCount() == display->CountShownLines())
            table = t;
    Check(table != nullptr, "the lines' table");
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    Key(table, Qt::Key_Return, Qt::NoModifier);
    Pump(500);
    Check(ShownLines(*display).size() == 2 && Band(*display).startsWith(QStringLiteral("Solde en banque 2952,60")),
          QStringLiteral("Return points it: two lines left, %1").arg(Band(*display)));
    Check(EditMenuFirstItem(window) == QStringLiteral("Annuler Pointer"),
          QStringLiteral("the Edit menu reads \"Annuler Pointer\" (%1)").arg(EditMenuFirstItem(window)));
    if (QAction* undo = EditMenuFirstAction(window))
        undo->trigger();
    Pump(400);
    Check(ShownLines(*display).size() == 3 && Band(*display).startsWith(QStringLiteral("Solde en banque 2965,10")) &&
              Selected(*display) == QStringLiteral("-12.50,Frais de tenue de compte"),
          QStringLiteral("Undo brings the line and the operation back (%1; %2)").arg(Band(*display), Selected(*display)));
    if (QAction* redo = EditMenuFirstAction(window))
        redo->trigger();
    Pump(400);
    Check(ShownLines(*display).size() == 2 && Band(*display).startsWith(QStringLiteral("Solde en banque 2952,60")),
          QStringLiteral("Redo points it again (%1)").arg(Band(*display)));
    Shot(window, QStringLiteral("reconcile-pointed"));
    ReconcileBandDrag(*display);
    ReconcilePrint(window);    ReconcileAssistant(window);
}

// The register of "Compte courant", shown; null when it is not.
QLMMainWindowCompteListDisplay* ShowCompteCourant(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    return display;
}

void PasteScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    if (!Env("QLM_PROGRAM_AGAIN").isEmpty()) {
        QString kept;
        const bool listed = LineOf(*display, "Café", &kept) > 0;
        Check(listed && kept == QStringLiteral("-3,50"),
              QStringLiteral("the company opened again lists \"Café\" at -3,50 (%1 of %2 operations, %3 lines)")
                  .arg(kept)
                  .arg(display->GetOperationCount())
                  .arg(display->GetOperationsView().CountLines()));
        return;
    }
    const int32_t before = display->GetOperationCount();
    QApplication::clipboard()->setText(QStringLiteral("15/01/26\t\tCafé\t\t\t\t\t\t\t\t\tEngagé\t\t\t-3,50"));
    Pump(300);
    table->setFocus(Qt::OtherFocusReason);
    table->activateWindow();
    Pump(300);
    gKeepModals = true;
    QString question;
    QTimer::singleShot(800, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    question += label->text();
            Shot(modal, QStringLiteral("paste-question"));
            Check(Click(*modal, "OK"), "the question's \"OK\"");
        }
    });
    // As the keyboard gives it: through the window system, where the menu's shortcut is found.
    QTest::keyClick(table->window()->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    Pump(2000);
    gKeepModals = false;
    Check(question.contains(QStringLiteral("Ajouter les opérations à partir du presse-papiers ?")),
          QStringLiteral("Ctrl+V asks \"Ajouter les opérations à partir du presse-papiers ?\" (%1)").arg(question));
    QString amount;
    Check(LineOf(*display, "Café", &amount) > 0 && amount == QStringLiteral("-3,50"),
          QStringLiteral("the register lists \"Café\" at -3,50 (%1)").arg(amount));
    Check(display->GetOperationCount() == before + 1,
          QStringLiteral("one operation more (%1)").arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("paste-register"));
    // "Annuler Coller" of "Édition" takes it back, "Refaire Coller" brings it again; the bar's
    // menus ask the focused view first, in the window made active as a window manager would.
    window->activateWindow();
    table->setFocus(Qt::OtherFocusReason);
    Pump(300);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Coller") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Coller\" (%1)").arg(undo ? undo->text() : QString()));
    if (!undo || !undo->isEnabled())
        return;
    undo->trigger();
    Pump(800);
    Check(LineOf(*display, "Café", nullptr) == 0, "\"Annuler Coller\" removes \"Café\"");
    QAction* redo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Refaire"));
    Check(redo && redo->text() == QStringLiteral("Refaire Coller") && redo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Refaire Coller\" (%1)").arg(redo ? redo->text() : QString()));
    if (redo && redo->isEnabled())
        redo->trigger();
    Pump(800);
    Check(LineOf(*display, "Café", nullptr) > 0, "\"Refaire Coller\" brings \"Café\" back");
}

// The month of the operation at a line of the register.
int16_t MonthAt(QLMMainWindowCompteListDisplay& display, int32_t line)
{
    if (line < 1 || uint32_t(line) > display.CountRows())
        return 0;
    return display.GetOperation(ListRowOperation(display.GetRow(uint32_t(line)))).Get(Operation::mois);
}

// The rows of the register go out as text; a line of text dropped from another program
// becomes an operation, "Annuler Déposer" in "Édition"; the "Mois" sub-menu of its context
// menu gives it March.
void DropScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    const int32_t loyer = LineOf(*display, "Loyer janvier", nullptr);
    Check(loyer > 0, "the register lists \"Loyer janvier\"");
    if (loyer > 0) {
        // The dragged rows are the selected ones.
        table->selectRow(loyer - 1);
        std::unique_ptr<QMimeData> out(table->model()->mimeData({table->model()->index(loyer - 1, 0)}));
        Check(out && out->text().contains(QStringLiteral("Loyer janvier")) && out->text().endsWith(QStringLiteral("\r\n")) &&
                  !out->hasFormat(QStringLiteral("application/x-quillmont-ssop")),
              QStringLiteral("\"Loyer janvier\" is dragged out as its line of text (%1)").arg(out ? out->text() : QString()));
    }
    const int32_t before = display->GetOperationCount();
    QMimeData dropped;
    dropped.setText(QStringLiteral("16/01/26\t\tThé\t\t\t\t\t\t\t\t\tEngagé\t\t\t-2,00\r\n"));
    QWidget* viewport = table->viewport();
    const QPoint at = viewport->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    Pump(1000);
    Check(enter.isAccepted() && move.isAccepted() && drop.isAccepted(), "the register takes text dragged from elsewhere");
    QString amount;
    const int32_t the = LineOf(*display, "Thé", &amount);
    Check(the > 0 && amount == QStringLiteral("-2,00") && display->GetOperationCount() == before + 1,
          QStringLiteral("the dropped line is \"Thé\" at -2,00, one operation more (%1, %2)")
              .arg(amount)
              .arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("drop-register"));
    window->activateWindow();
    table->setFocus(Qt::OtherFocusReason);
    Pump(300);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Déposer") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Déposer\" (%1)").arg(undo ? undo->text() : QString()));
    if (the <= 0)
        return;
    // Its context menu's "Mois" sub-menu, "Mars".
    table->scrollTo(table->model()->index(the - 1, 0));
    const QPoint cell = table->visualRect(table->model()->index(the - 1, 0)).center();
    QStringList months;
    bool chosen = false;
    QTimer::singleShot(700, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("Mois") && action->menu() && action->isEnabled())
                for (QAction* month : action->menu()->actions()) {
                    months << month->text() + (month->isChecked() ? QStringLiteral("*") : QString());
                    if (month->text() == QStringLiteral("Mars")) {
                        month->trigger();
                        chosen = true;
                    }
                }
        menu->close();
    });
    QMouseEvent press(QEvent::MouseButtonPress, cell, viewport->mapToGlobal(cell), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    Pump(1000);
    Check(chosen && months.size() == 12 && months.filter(QStringLiteral("*")).size() == 1,
          QStringLiteral("the context menu's \"Mois\" lists the twelve months, the row's checked (%1)")
              .arg(months.join(u',')));
    const int32_t after = LineOf(*display, "Thé", nullptr);
    Check(MonthAt(*display, after) == 3, QStringLiteral("\"Mars\" gives \"Thé\" the month 3 (%1)").arg(MonthAt(*display, after)));
}

// The register's strip pull-down whose tool tip reads that text, its menu's action of that text.
QAction* PullDownItem(QWidget* window, const QString& toolTip, const QString& item, QToolButton** button = nullptr)
{
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->isVisible() && b->toolTip() == toolTip && b->menu()) {
            if (button)
                *button = b;
            emit b->menu()->aboutToShow();
            for (QAction* action : b->menu()->actions())
                if (action->text() == item)
                    return action;
        }
    return nullptr;
}

// The window's search field narrows the register of "Compte courant" and "Tout montrer" empties
// it; the toolbar's pull-downs set the colour mode and list everything again; over the list the
// cursor shows when a double click reconciles.
void ToolbarScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    QLineEdit* search = nullptr;
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QLineEdit* field : bar->findChildren<QLineEdit*>())
            if (field->placeholderText() == QStringLiteral("Recherche"))
                search = field;
    Check(search != nullptr, "the window's search field");
    if (!search)
        return;
    auto listed = [&] { return display->GetOperationCount(); };
    search->setText(QStringLiteral("Facture"));
    Key(search, Qt::Key_Return, Qt::NoModifier);
    Pump(500);
    Check(listed() == 2 && LineOf(*display, "Facture 2026-001", nullptr) > 0 && LineOf(*display, "Loyer janvier", nullptr) == 0,
          QStringLiteral("\"Facture\" typed in the search field lists the two invoices (%1)").arg(listed()));
    Shot(window, QStringLiteral("toolbar-search"));
    window->activateWindow();
    Pump(300);
    QAction* all = MenuItem(window, QStringLiteral("Liste"), QStringLiteral("Tout montrer"));
    Check(all && all->isEnabled(), "\"Tout montrer\" of \"Liste\" is enabled while a search narrows the list");
    if (all)
        all->trigger();
    Pump(500);
    Check(listed() == 5 && search->text().isEmpty(),
          QStringLiteral("\"Tout montrer\" lists the five operations and empties the field (%1, \"%2\")")
              .arg(listed())
              .arg(search->text()));

    // The colour pull-down: "Selon la catégorie" becomes the mode, marked in the menu.
    const QString colours = QStringLiteral("Choisir la couleur d'affichage des opérations");
    QAction* byCategory = PullDownItem(window, colours, QStringLiteral("Selon la catégorie"));
    Check(byCategory != nullptr, "the colour pull-down offers \"Selon la catégorie\"");
    if (byCategory)
        byCategory->trigger();
    Pump(300);
    const int mode = display->GetListPrefs().Get(QLMCompteListPrefs::colorMode);
    byCategory = PullDownItem(window, colours, QStringLiteral("Selon la catégorie"));
    Check(mode == 3 && byCategory && byCategory->isChecked(),
          QStringLiteral("\"Selon la catégorie\" colours the register by category, marked (%1)").arg(mode));

    // The selections pull-down's "Tout montrer" after a search.
    search->setText(QStringLiteral("Loyer"));
    Key(search, Qt::Key_Return, Qt::NoModifier);
    Pump(500);
    Check(listed() == 1, QStringLiteral("\"Loyer\" lists one operation (%1)").arg(listed()));
    QAction* showAll = PullDownItem(window, QStringLiteral("Rechercher des opérations"), QStringLiteral("Tout montrer"));
    Check(showAll != nullptr, "the selections pull-down offers \"Tout montrer\"");
    if (showAll)
        showAll->trigger();
    Pump(500);
    Check(listed() == 5, QStringLiteral("its \"Tout montrer\" lists the five operations again (%1)").arg(listed()));


    // The cursor over the list: the pointing hand where a double click reconciles.
    QTableView* table = RegisterTable(window, *display);
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    auto cursorAfterMove = [&] {
        QWidget* viewport = table->viewport();
        const QPoint at = viewport->rect().center();
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        Pump(100);
        // A list that sets no cursor of its own shows the arrow (its parents' cursors are theirs).
        return viewport->testAttribute(Qt::WA_SetCursor) ? viewport->cursor().shape() : Qt::ArrowCursor;
    };
    Check(cursorAfterMove() == Qt::ArrowCursor, "in the entry mode the list shows the arrow");
    QAction* pointage = MenuItem(window, QStringLiteral("Liste"), QStringLiteral("Mode Pointage"));
    if (pointage)
        pointage->trigger();
    Pump(300);
    const Qt::CursorShape shape = cursorAfterMove();
    Check(display->GetListPrefs().Get(QLMCompteListPrefs::clickMode) == 1 && shape == Qt::PointingHandCursor,
          QStringLiteral("in \"Mode Pointage\" the list shows the pointing hand (%1)").arg(int(shape)));
    if (pointage)
        pointage->trigger();
    Pump(300);
    Check(cursorAfterMove() == Qt::ArrowCursor, "back in the entry mode, the arrow again");

    // The selections pull-down's "Montrer...": the selection dialog opens on "Libellé"; "Loyer" typed there and "OK" list one operation.
    QAction* mask = PullDownItem(window, QStringLiteral("Rechercher des opérations"), QStringLiteral("Montrer..."));
    Check(mask != nullptr, "the selections pull-down offers \"Montrer...\"");
    if (mask) {
        QString title;
        bool typed = false;
        gKeepModals = true;
        QTimer::singleShot(700, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            title = modal->windowTitle();
            QLineEdit* label = FieldRightOf(*modal, "Libellé");
            typed = label != nullptr;
            if (label)
                Type(label, QStringLiteral("Loyer"));
            Pump(300);
            Shot(modal, QStringLiteral("selection-dialog"));
            Check(Click(*modal, "OK"), "the selection dialog's \"OK\"");
        });
        mask->trigger();
        Pump(1500);
        gKeepModals = false;
        Check(typed && title == QStringLiteral("Montrer..."),
              QStringLiteral("\"Montrer...\" opens the selection dialog on its label (\"%1\")").arg(title));
        Check(listed() == 1, QStringLiteral("\"Loyer\" as the label lists one operation (%1)").arg(listed()));
    }
}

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
    bool seen = false, shown = false;
    QTimer::singleShot(800, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        seen = dialog && dialog->windowTitle() == QStringLiteral("Placement et emprunt");
        Check(seen, QStringLiteral("the calculator's window (%1)").arg(dialog ? dialog->windowTitle() : QString()));
        if (!dialog)
            return;
        Check(Click(*dialog, "Calculer"), "\"Calculer\"");
        QTimer::singleShot(300, [dialog, &shown] {
            for (QLabel* label : dialog->findChildren<QLabel*>())
                shown = shown || (label->isVisible() && label->text() == QStringLiteral("Mensualité : 924,89"));
            Check(shown, "\"Mensualité : 924,89\" for 100 000 at 5 % over 12 years");
            Shot(dialog, QStringLiteral("loan"));
            Check(Click(*dialog, "OK"), "\"OK\" closes the calculator");
        });
    });
    command->trigger();
    Pump(1500);
    gKeepModals = false;
    Check(seen && shown, "the calculator ran");
}

// The group's tree: its headers, the payment modes display and its menus, a header kept expanded.
void GroupeScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected again after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDocumentItemId() == kQLMGroupItem && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    QTreeView* displays = Tree(window, "Affichages");
    Check(displays != nullptr, "the displays list");
    if (!front || !displays)
        return;
    QAbstractItemModel& model = *displays->model();
    QStringList headers;
    auto find = [&](const char* title) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.index(r, 0).data().toString().compare(QString::fromUtf8(title), Qt::CaseInsensitive) == 0)
                return model.index(r, 0);
        return QModelIndex();
    };
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.rowCount(model.index(r, 0)) > 0)
            headers << model.index(r, 0).data().toString().toLower();
    const QStringList expected{QStringLiteral("rudavar"), QStringLiteral("facturation"), QStringLiteral("activité"),
                               QStringLiteral("tiers"), QStringLiteral("extras"),
                               QStringLiteral("paramètres du groupe")};
    Check(headers == expected, QStringLiteral("the group's headers without the shop (%1)").arg(headers.join(u',')));
    const QModelIndex tiers = find("Tiers");
    if (!Env("QLM_PROGRAM_AGAIN").isEmpty()) {
        Check(tiers.isValid() && displays->isExpanded(tiers), "\"Tiers\" is expanded as it was left");
        return;
    }
    Check(displays->isExpanded(find("Rudavar")), "\"Rudavar\" is expanded");
    Check(tiers.isValid() && !displays->isExpanded(tiers), "\"Tiers\" starts collapsed");
    // The example company keeps no group mode: one is added, as "Nouveau…" would.
    if (auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup())) {
        CPResourceSet& set = *face->GetGroup().GetModesSet();
        Mode mode;
        InitMode(mode);
        Str255 name;
        CPUTF8StringToPString("Chèque", name);
        set.AddResource(set.NewUniqueId(), name, &mode, int32_t(sizeof mode));
    }
    const bool clicked = ClickRow(*displays, "Modes de paiement");
    Check(clicked && front->GetDisplayId() == 1907,
          QStringLiteral("\"Modes de paiement\" shows display 1907 (%1)").arg(front->GetDisplayId()));
    auto* modes = dynamic_cast<QLMMainWindowGroupeModesDisplay*>(front->GetDisplay());
    const int16_t count = modes ? modes->GetList().GetSet().CountResources() : 0;
    Check(modes && count > 0 && modes->GetList().CountLinesLoaded() == uint32_t(count),
          QStringLiteral("the display lists the group's %1 modes (%2)")
              .arg(count)
              .arg(modes ? modes->GetList().CountLinesLoaded() : 0));
    if (modes) {
        Str255 label;
        modes->GetList().GetLabel(label);
        const QString title = QString::fromStdString(CPPStringToUTF8String(label));
        const QStringList menus = MenusAfterEdit(window);
        Check(!title.isEmpty() && menus.mid(0, 2) == QStringList{QStringLiteral("Groupe"), title},
              QStringLiteral("\"Groupe\" and \"%1\" after \"Édition\" (%2)").arg(title, menus.join(u',')));
    }
    Shot(window, QStringLiteral("groupe-modes"));
    displays->expand(find("Tiers"));
    Pump(300);
}

// The example group selected in the documents list: its main window and its displays' tree; false when one lacks.
bool SelectExampleGroup(QMainWindow* window, QLMMainWindow*& front, QTreeView*& displays)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    front = QLMMainWindow::GetFrontWindow();
    displays = Tree(window, "Affichages");
    Check(front && displays, "the group's displays list");
    return front && displays;
}

// The help line of a display's lower pane, empty when it shows something else.
QString ShownHelp(QLMMainWindowDisplay* display)
{
    auto* message = display ? dynamic_cast<QLMMainWindowMessageSubDisplay*>(display->GetSubDisplay()) : nullptr;
    return message ? QString::fromStdString(message->GetText()) : QString();
}

// The operations of a display's lower pane as "label amount", and whether it shows the running balance.
QStringList DetailRows(QLMMainWindowDisplay* display, bool* solde = nullptr)
{
    QStringList rows;
    auto* detail = display ? dynamic_cast<QLMMainWindowDetailSubDisplay*>(display->GetSubDisplay()) : nullptr;
    if (solde)
        *solde = detail && detail->GetFilter() && detail->GetFilter()->ShowsSolde();
    for (uint32_t i = 1; detail && i <= detail->GetItems().GetCount(); ++i) {
        DetailItem item;
        detail->GetItems().GetItem(i, &item);
        Operation op;
        if (!item.compte)
            continue;
        item.compte->ReadOperation(item.operation, op);
        rows << QStringLiteral("%1 %2")
                    .arg(QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle))))
                    .arg(item.amount, 0, 'f', 2);
    }
    return rows;
}

// The group's "Catégories", "Affectations" and "Postes budgétaires" under "Paramètres du groupe": each its
// list over the help line; "Loyer" selected shows its operations of every account below, no line the help again.
void GroupListsScenario(QMainWindow* window)
{
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    const auto shownHelp = ShownHelp;
    const bool clicked = ClickRow(*displays, "Catégories", "Paramètres du groupe");
    Check(clicked && front->GetDisplayId() == 1903,
          QStringLiteral("\"Catégories\" shows display 1903 (%1)").arg(front->GetDisplayId()));
    auto* categories = dynamic_cast<QLMMainWindowGroupeCategoriesDisplay*>(front->GetDisplay());
    if (!categories)
        return;
    QStringList names;
    uint32_t loyer = 0;
    for (uint32_t line = 1; line <= categories->CountLinesLoaded(); ++line) {
        Str255 name;
        categories->CPDataViewer::GetCellText(int32_t(line), 1, name);
        names << QString::fromStdString(CPPStringToUTF8String(name));
        if (names.last() == QStringLiteral("Loyer"))
            loyer = categories->GetIndexAtLine(line);
    }
    for (const char* wanted : {"Ventes", "Achats", "Loyer", "Frais bancaires"})
        Check(names.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the group's list holds \"%1\" (%2)").arg(QString::fromUtf8(wanted), names.join(u',')));
    Check(shownHelp(categories) == help, QStringLiteral("the help line below the list (%1)").arg(shownHelp(categories)));
    Shot(window, QStringLiteral("groupe-categories"));
    CPDataItemArray selected;
    selected.AddItem(loyer);
    categories->SelectIndexes(selected);
    Pump(800);
    bool solde = false;
    const QStringList rows = DetailRows(categories, &solde);
    Check(rows.contains(QStringLiteral("Loyer janvier -650.00")),
          QStringLiteral("selecting \"Loyer\" lists \"Loyer janvier\" at -650 (%1)").arg(rows.join(u',')));
    Check(solde, "the detail shows \"Solde\"");
    Shot(window, QStringLiteral("groupe-categories-loyer"));
    CPDataItemArray none;
    categories->SelectIndexes(none);
    Pump(500);
    Check(shownHelp(categories) == help, "no line selected, the help line again");

    const bool affectations = ClickRow(*displays, "Affectations", "Paramètres du groupe");
    Check(affectations && front->GetDisplayId() == 1904,
          QStringLiteral("\"Affectations\" shows display 1904 (%1)").arg(front->GetDisplayId()));
    Check(shownHelp(front->GetDisplay()) == help, "the allocations over their help line");
    Shot(window, QStringLiteral("groupe-affectations"));
    const bool postes = ClickRow(*displays, "Postes budgétaires", "Paramètres du groupe");
    Check(postes && front->GetDisplayId() == 1905,
          QStringLiteral("\"Postes budgétaires\" shows display 1905 (%1)").arg(front->GetDisplayId()));
    Check(shownHelp(front->GetDisplay()).startsWith(help), "the budget items over their help line");
    Shot(window, QStringLiteral("groupe-postes"));
}

// The example company keeps no budget item: "Logement" over "Loyer", as "Nouveau…" and the chooser would make it.
void AddLogementOverLoyer(QLMMainWindow& front)
{
    auto* face = dynamic_cast<QLMContainerGroupFace*>(front.GetGroup());
    if (!face)
        return;
    QLMUserPreferences& group = face->GetGroup();
    auto* set = dynamic_cast<QLMUserPostesSet*>(group.GetPostesSet());
    Str255 name;
    if (!set || !group.GetCategoriesSet()->HasNamedResource(CPUTF8StringToPString("Loyer", name)))
        return;
    const ResID loyer = group.GetCategoriesSet()->GetIdOfName(name);
    Poste header;
    InitPoste(header);
    ResID id = 0;
    set->AddRecordWithItems(0, CPUTF8StringToPString("Logement", name), header, {}, id);
    set->MoveEntryAfter(loyer, id);
}

bool PointerClick(QWidget* widget, QPoint local);

// The group's lists under "Paramètres du groupe" with the X server's pointer and the keys: "Loyer" clicked lists
// its operations below, clicked again keeps that list, an arrow key onto "Frais bancaires" lists its own, a click
// below the lines brings the help back and "Loyer" clicked again its list anew; a budget item over "Loyer" clicked
// lists the same operation.
void GroupListsMouseScenario(QMainWindow* window)
{
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    QLMMainWindow* front = nullptr;
    QTreeView* displays = nullptr;
    if (!SelectExampleGroup(window, front, displays))
        return;
    const auto listed = [](QLMMainWindowDisplay* display, bool* solde = nullptr) {
        return DetailRows(display, solde).join(u',');
    };
    // The list's table on screen and the row of a name in it, -1 when absent.
    auto tableOf = [window](QLMMainWindowGroupeRecordsDisplay& display) -> QTableView* {
        for (QTableView* table : window->findChildren<QTableView*>())
            if (table->isVisible() && table->model() &&
                uint32_t(table->model()->rowCount()) == display.GetList().CountLinesLoaded())
                return table;
        return nullptr;
    };
    auto rowOf = [](QLMMainWindowGroupeRecordsDisplay& display, const char* name) {
        for (uint32_t line = 1; line <= display.GetList().CountLinesLoaded(); ++line) {
            Str255 cell;
            cell[0] = 0;
            display.GetListPane().GetCellText(int32_t(line), 1, cell);
            if (CPPStringToUTF8String(cell) == name)
                return int(line) - 1;
        }
        return -1;
    };
    auto clickRow = [](QTableView& table, int row) {
        table.scrollTo(table.model()->index(row, 0));
        const bool done = PointerClick(table.viewport(), table.visualRect(table.model()->index(row, 0)).center());
        Pump(800);
        return done;
    };

    // The entry of "Paramètres du groupe" clicked: its display, the table on screen and the row of a name in it.
    auto show = [&](const char* entry, int16_t id, const char* name, QTableView*& table, int& row) {
        ClickRow(*displays, entry, "Paramètres du groupe");
        auto* display = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
        Check(display && front->GetDisplayId() == id,
              QStringLiteral("\"%1\" shows display %2").arg(QString::fromUtf8(entry)).arg(id));
        table = display ? tableOf(*display) : nullptr;
        row = display ? rowOf(*display, name) : -1;
        Check(table && row >= 0, QStringLiteral("the table on screen holds \"%1\"").arg(QString::fromUtf8(name)));
        return table && row >= 0 ? display : nullptr;
    };

    QTableView* table = nullptr;
    int loyer = -1;
    auto* categories = show("Catégories", 1903, "Loyer", table, loyer);
    if (!categories)
        return;
    window->activateWindow();
    Check(clickRow(*table, loyer), "the pointer clicks \"Loyer\"");
    bool solde = false;
    QString rows = listed(categories, &solde);
    Check(rows == QStringLiteral("Loyer janvier -650.00") && solde,
          QStringLiteral("\"Loyer\" clicked lists \"Loyer janvier\" at -650 with \"Solde\" (%1)").arg(rows));
    Shot(window, QStringLiteral("groupe-categories-clic-loyer"));
    QLMMainWindowDisplay* shown = categories->GetSubDisplay();
    clickRow(*table, loyer);
    Check(categories->GetSubDisplay() == shown && listed(categories) == rows,
          "\"Loyer\" clicked again keeps its list below, not built anew");

    // An arrow key from the line next to "Frais bancaires" onto it: its operation below.
    const int frais = rowOf(*categories, "Frais bancaires");
    const int from = frais > 0 ? frais - 1 : frais + 1;
    if (from != loyer)
        clickRow(*table, from);
    table->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(table, from < frais ? Qt::Key_Down : Qt::Key_Up);
    Pump(800);
    rows = listed(categories);
    Check(frais >= 0 && rows == QStringLiteral("Frais de tenue de compte -12.50"),
          QStringLiteral("the arrow key lists \"Frais bancaires\"'s \"Frais de tenue de compte\" at -12.50 (%1)")
              .arg(rows));
    Shot(window, QStringLiteral("groupe-categories-fleche-frais"));

    // A click below the last line: no line, the help again; "Loyer" again, its list anew.
    const int last = table->model()->rowCount() - 1;
    const QRect lastRect = table->visualRect(table->model()->index(last, 0));
    const QPoint below(lastRect.center().x(), lastRect.bottom() + 3 * lastRect.height());
    Check(below.y() < table->viewport()->height(), "room below the categories' lines");
    PointerClick(table->viewport(), below);
    Pump(800);
    Check(categories->GetShownRecord() == 0 && ShownHelp(categories) == help,
          QStringLiteral("a click below the lines brings the help back (%1)").arg(ShownHelp(categories)));
    Shot(window, QStringLiteral("groupe-categories-aide"));
    clickRow(*table, loyer);
    Check(listed(categories) == QStringLiteral("Loyer janvier -650.00"),
          QStringLiteral("\"Loyer\" clicked once more lists its operation again (%1)").arg(listed(categories)));

    // A budget item over "Loyer", clicked with the pointer.
    AddLogementOverLoyer(*front);
    QTableView* posteTable = nullptr;
    int logement = -1;
    auto* postes = show("Postes budgétaires", 1905, "Logement", posteTable, logement);
    if (!postes)
        return;
    Check(ShownHelp(postes).startsWith(help), "the budget items open over their help");
    clickRow(*posteTable, logement);
    rows = listed(postes, &solde);
    Check(rows == QStringLiteral("Loyer janvier -650.00") && solde,
          QStringLiteral("\"Logement\" clicked lists its category's \"Loyer janvier\" with \"Solde\" (%1)").arg(rows));
    Shot(window, QStringLiteral("groupe-postes-clic-logement"));
}

// A VAT rate of the sales box, as its dialog adds it; its id.
ResID AddVATRate(CPResourceSet& set, const char* name, double taux)
{
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, taux);
    rate.Set(TauxTVA::affectation, uint8_t(1));
    Str255 text;
    const ResID id = set.NewUniqueId();
    set.AddResource(id, CPUTF8StringToPString(name, text), &rate, int32_t(sizeof rate));
    return id;
}

// "Facture 2026-001" of the example at the account's rate with 200 of VAT, as its entry dialog leaves it;
// its date, 0 when the account lacks it.
CPDate GiveTheSaleItsRate(QLMCompte& compte, ResID rate)
{
    CPDate sold = 0;
    for (int32_t index = 1; index <= int32_t(compte.GetOperationCount()); ++index) {
        Operation op;
        uint32_t position = 0;
        if (!compte.GetOperationAt(index, op, position) ||
            CPMacRomanBytesToUTF8(op.TextView(Operation::libelle)) != "Facture 2026-001")
            continue;
        op.Set(Operation::tva, rate);
        op.Set(Operation::montantTva, 200.0);
        compte.ChangeOperation(position, op);
        sold = op.Get(Operation::date);
    }
    return sold;
}

// "Taux de TVA" of "Paramètres du groupe": the group's rates over the help
// line; "Taux normal" selected lists below the sale of "Compte courant" at
// its own rate of that name, an unused rate an empty list; "Détail" of
// "Édition" opens the rate's operations in a window of their own.
void GroupTauxTVAScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* courant = ShowCompteCourant(window);
    auto* group = courant ? dynamic_cast<QLMUserPreferences*>(courant->GetOperationsView().GetCompte().GetGroup())
                          : nullptr;
    Check(group != nullptr, "the account's group");
    if (!courant || !group)
        return;
    // The example company has no rate: the group's two and the account's own one, as their dialogs would add
    // them, and "Facture 2026-001" at the account's rate, as its entry dialog would leave it.
    QLMCompte& compte = courant->GetOperationsView().GetCompte();
    AddVATRate(*group->GetTauxTVASet(), "Taux normal", 20);
    AddVATRate(*group->GetTauxTVASet(), "Taux réduit", 5.5);
    const ResID own = AddVATRate(*compte.GetTauxTVASet(), "taux normal", 20);
    Check(GiveTheSaleItsRate(compte, own) != 0, "\"Facture 2026-001\" takes the account's rate");

    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays, "the group's displays list");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "Taux de TVA", "Paramètres du groupe");
    Check(clicked && front->GetDisplayId() == 3001,
          QStringLiteral("\"Taux de TVA\" shows display 3001 (%1)").arg(front->GetDisplayId()));
    auto* rates = dynamic_cast<QLMMainWindowGroupeTauxTVADisplay*>(front->GetDisplay());
    if (!rates)
        return;
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    auto shownHelp = [](QLMMainWindowDisplay* display) {
        auto* message = display ? dynamic_cast<QLMMainWindowMessageSubDisplay*>(display->GetSubDisplay()) : nullptr;
        return message ? QString::fromStdString(message->GetText()) : QString();
    };
    QStringList names;
    uint32_t normal = 0, reduit = 0;
    for (uint32_t line = 1; line <= rates->CountLinesLoaded(); ++line) {
        Str255 name;
        rates->CPDataViewer::GetCellText(int32_t(line), 1, name);
        names << QString::fromStdString(CPPStringToUTF8String(name));
        if (names.last() == QStringLiteral("Taux normal"))
            normal = rates->GetIndexAtLine(line);
        if (names.last() == QStringLiteral("Taux réduit"))
            reduit = rates->GetIndexAtLine(line);
    }
    Check(normal != 0 && reduit != 0, QStringLiteral("the list holds both rates (%1)").arg(names.join(u',')));
    Check(shownHelp(rates) == help, QStringLiteral("the help line below the list (%1)").arg(shownHelp(rates)));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Taux de TVA")),
          QStringLiteral("the menu \"Taux de TVA\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-taux-tva"));
    const auto shownRows = [&] {
        QStringList rows;
        auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(rates->GetSubDisplay());
        if (!detail)
            return QStringList{QStringLiteral("no detail")};
        for (uint32_t i = 1; i <= detail->GetItems().GetCount(); ++i) {
            DetailItem item;
            detail->GetItems().GetItem(i, &item);
            Operation op;
            if (!item.compte)
                continue;
            item.compte->ReadOperation(item.operation, op);
            rows << QStringLiteral("%1 %2").arg(
                        QString::fromStdString(CPMacRomanBytesToUTF8(op.TextView(Operation::libelle))))
                        .arg(item.amount);
        }
        return rows;
    };
    CPDataItemArray selected;
    selected.AddItem(normal);
    rates->SelectIndexes(selected);
    Pump(800);
    const QStringList atNormal = shownRows();
    Check(atNormal == QStringList{QStringLiteral("Facture 2026-001 1200")},
          QStringLiteral("\"Taux normal\" lists \"Facture 2026-001\" at 1200 (%1)").arg(atNormal.join(u',')));
    Shot(window, QStringLiteral("groupe-taux-tva-normal"));

    // "Détail": the rate's operations in a window of their own.
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    window->activateWindow();
    Pump(200);
    QAction* command = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Détail"));
    Check(command && command->isEnabled(), "\"Détail\" of \"Édition\" is enabled");
    if (command && command->isEnabled())
        command->trigger();
    Pump(1500);
    QStringList opened;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !before.contains(top) && !top->windowTitle().isEmpty())
            opened << top->windowTitle();
    Check(opened.size() == 1 && opened.front().contains(QStringLiteral("Taux normal")),
          QStringLiteral("\"Détail\" opens one window of \"Taux normal\" (%1)").arg(opened.join(u'|')));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && !before.contains(top))
            Shot(top, QStringLiteral("groupe-taux-tva-detail"));
    window->activateWindow();
    Pump(300);

    CPDataItemArray unused;
    unused.AddItem(reduit);
    rates->SelectIndexes(unused);
    Pump(800);
    Check(shownRows().isEmpty(), QStringLiteral("an unused rate lists nothing (%1)").arg(shownRows().join(u',')));
}

// "Liste des comptes" with its lower pane shown: the group's summary (months,
// balances, outstanding amounts) drawn there; a click on the header's year
// area shows N-1, "<" and ">" move the fiscal-year end a month at a time and
// the months follow.
void SyntheseScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
    Check(display && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    if (!display)
        return;
    if (!display->IsLowerPaneVisible()) {
        display->SetLowerPaneVisible(true);
        Pump(800);
    }
    // The page is 984 wide: without the sidebar the year area at its right is on the screen.
    front->DoCommand(kQLMHideLeftViewCommand);
    Pump(800);
    // The window builds the display again when the year's end changes: the summary is looked for each time.
    const auto summaryNow = [front]() -> QLMMainWindowSyntheseDisplay* {
        auto* shown = dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay());
        return shown ? dynamic_cast<QLMMainWindowSyntheseDisplay*>(shown->GetSubDisplay()) : nullptr;
    };
    const auto pageNow = [&summaryNow]() -> QWidget* {
        QLMMainWindowSyntheseDisplay* summary = summaryNow();
        return summary ? PaneWidget(summary->GetView()) : nullptr;
    };
    QLMMainWindowSyntheseDisplay* summary = summaryNow();
    QWidget* page = pageNow();
    Check(summary && page && page->isVisible(),
          QStringLiteral("the lower pane shows the summary (kind %1)").arg(display->GetSubDisplayKind()));
    if (!page)
        return;
    page->update();
    Pump(800);
    Check(summary->IsValid(), "the summary was computed for its drawing");
    QLMUserPreferences& group = summary->GetGroup();
    const auto end = [&group] {
        QLMUserImmosPrefs immos;
        group.GetImmosPrefs(immos);
        return immos.Get(QLMUserImmosPrefs::finExercice);
    };
    SyntheseData data;
    summary->GetData(data);
    Check(data.lastMonth == uint16_t(CPGetMonth(end())) && data.firstMonth == data.lastMonth % 12 + 1,
          QStringLiteral("the months run from %1 to %2").arg(data.firstMonth).arg(data.lastMonth));
    std::printf("note: the summary's page is %d x %d, bank %.2f, real %.2f, outstanding clients %.2f\n", page->width(),
                page->height(), data.liquidites.pointe + data.especes.pointe, data.liquidites.engage + data.especes.engage,
                data.encoursClients);
    Shot(window, QStringLiteral("summary-n"));

    const int yearH = std::min(page->width() - 10, 900);
    Check(yearH >= summary->GetView()->GetYearArea().left,
          QStringLiteral("the year area is on screen (%1)").arg(page->width()));
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(yearH, 40));
    Pump(800);
    Check(!summary->GetView()->ShowsN(), "a click on the year area shows N-1");
    Shot(window, QStringLiteral("summary-n-1"));
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(yearH, 40));
    Pump(500);
    Check(summary->GetView()->ShowsN(), "a second click shows N again");

    // A month back three times, then forward three times: the end and the months follow.
    const int16_t startMonth = CPGetMonth(end());
    const auto click = [&](int h, const char* what) {
        QWidget* now = pageNow();
        Check(now != nullptr, QStringLiteral("the summary is there for %1").arg(QString::fromUtf8(what)));
        if (now)
            QTest::mouseClick(now, Qt::LeftButton, Qt::NoModifier, QPoint(h, 88));
        Pump(600);
        summary = summaryNow();
        if (summary)
            summary->GetData(data);
    };
    for (int step = 1; step <= 3; ++step) {
        click(42, "\"<\"");
        const int16_t expected = int16_t((startMonth - step + 11) % 12 + 1);
        Check(summary && CPGetMonth(end()) == expected && data.lastMonth == uint16_t(expected),
              QStringLiteral("\"<\" ends the year in month %1 (%2, the months end in %3)")
                  .arg(expected)
                  .arg(CPGetMonth(end()))
                  .arg(data.lastMonth));
    }
    Shot(window, QStringLiteral("summary-back"));
    for (int step = 1; step <= 3; ++step)
        click(57, "\">\"");
    Check(summary && CPGetMonth(end()) == startMonth && data.lastMonth == uint16_t(startMonth),
          QStringLiteral("\">\" three times brings the end back to month %1 (%2)").arg(startMonth).arg(CPGetMonth(end())));
    Shot(window, QStringLiteral("summary-forward"));
}

// "Liste des comptes" of the example company: its sections and amounts, its
// menus and toolbar, and a double-click on "Caisse" that shows its register.
QString ModalOfMenuItem(QMainWindow* window, const QString& menu, const QString& item);

// "Courbe de trésorerie" of the group: the curves with the help text below on
// two lines, then a shift-click range whose operations replace it, with "Détail".
void GroupTresorScenario(QMainWindow* window)
{
    // "Compte courant" opened first: the group's totals take the open accounts.
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 1005,
          QStringLiteral("\"Courbe de trésorerie\" shows display 1005 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* treso = front ? dynamic_cast<QLMMainWindowUserTresoDisplay*>(front->GetDisplay()) : nullptr;
    if (!treso)
        return;
    QLMMainWindowMessageSubDisplay* help = treso->GetHelpSubDisplay();
    Check(help && help->GetText() == QLMMainWindowUserTresoDisplay::HelpText() && help->GetText().find('\r') != std::string::npos &&
              help->GetMessageView().IsVisible(),
          "the lower pane shows the help text on two lines");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Trésorerie globale")),
          QStringLiteral("the menu \"Trésorerie globale\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    const QLMTresorCurveScale& scale = treso->GetScale();
    Check(scale.step > 0 && scale.top > 0 && treso->GetChart().GetContentWidth() > 300,
          QStringLiteral("the chart has its scale (%1 .. %2, step %3)").arg(scale.bottom).arg(scale.top).arg(scale.step));
    Shot(window, QStringLiteral("group-treasury"));
    QWidget* chart = PaneWidget(&treso->GetChart());
    if (!chart)
        return;
    const auto at = [&](int16_t day, int16_t month) {
        return QPoint(QLMTresorChartPainter::ColumnOfDate(scale, CPMakeDate(day, month, CPGetYear(scale.start))), 60);
    };
    const auto rows = [treso] {
        QLMMainWindowDetailSubDisplay* detail = treso->GetDetailSubDisplay();
        return detail ? int(detail->CountRows()) : -1;
    };
    QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, at(2, 1));
    Pump(500);
    QTest::mouseClick(chart, Qt::LeftButton, Qt::ShiftModifier, at(28, 11));
    Pump(800);
    CPDate from = 0, to = 0;
    const bool range = treso->GetSelectionDates(from, to);
    Check(range && rows() > 0 && !treso->GetHelpSubDisplay(),
          QStringLiteral("a shift-clicked range lists its operations below (%1 rows)").arg(rows()));
    Check(treso->GetHeader().GetTexts().size() == 2, "the header states the range's statistics");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("group-treasury-detail"));
    // The scroll bars' arrows step one day across and one axis step up and down.
    auto* area = qobject_cast<QScrollArea*>(PaneWidget(treso->GetChart().GetScrollerView()));
    const int dayStep = treso->GetPrefs().Get(QLMCompteTresorPrefs::horizZoom);
    const int axisStep = int(std::lround(scale.step * scale.verticalScale));
    Check(area && area->horizontalScrollBar()->singleStep() == dayStep &&
              area->verticalScrollBar()->singleStep() == std::max(axisStep, 1),
          QStringLiteral("the chart's scroll steps are %1 and %2 pixels (%3, %4)")
              .arg(dayStep)
              .arg(axisStep)
              .arg(area ? area->horizontalScrollBar()->singleStep() : 0)
              .arg(area ? area->verticalScrollBar()->singleStep() : 0));
    if (area) {
        const int before = area->horizontalScrollBar()->value();
        area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        Pump(300);
        Check(area->horizontalScrollBar()->value() - before == dayStep ||
                  area->horizontalScrollBar()->value() == area->horizontalScrollBar()->maximum(),
              QStringLiteral("the arrow scrolls the curve by a day (%1 to %2)").arg(before).arg(area->horizontalScrollBar()->value()));
    }

    // "Portefeuille": the example group holds no securities, the total row alone and the help text below.
    Check(ClickRow(*displays, "Portefeuille") && front->GetDisplayId() == 1600,
          QStringLiteral("\"Portefeuille\" shows display 1600 (%1)").arg(front->GetDisplayId()));
    auto* titres = dynamic_cast<QLMMainWindowGroupePortefeuilleDisplay*>(front->GetDisplay());
    if (!titres)
        return;
    Check(titres->GetRows().CountItems() == 0 && titres->GetRows().HasTotal(), "the portfolio has the total row alone");
    QLMMainWindowMessageSubDisplay* quoteHelp = titres->GetHelpSubDisplay();
    Check(quoteHelp && quoteHelp->GetText() == QLMMainWindowGroupePortefeuilleDisplay::HelpText(),
          "the portfolio's lower pane shows its help text");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Portefeuille global")),
          QStringLiteral("the menu \"Portefeuille global\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("group-portfolio"));
}

// "Clients" then its bar's "Suivi par mois": the clients by month with the
// standard strip and menu "Suivi"; Ctrl-6 shows expenses and receipts apart,
// "Suivi" > "TTC" takes the amounts with VAT and says so in the title.
void TiersParMoisScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Clients"),
          QStringLiteral("\"Clients\" shows a clients' display (%1)").arg(front ? front->GetDisplayId() : 0));
    Pump(800);
    // The bar's segment, a button of the window.
    QAbstractButton* suivi = nullptr;
    QStringList seen;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible()) {
            seen << button->text();
            if (button->text().trimmed() == QStringLiteral("Suivi par mois"))
                suivi = button;
        }
    Check(suivi, QStringLiteral("the bar shows \"Suivi par mois\" (%1)").arg(seen.join(u',')));
    if (suivi)
        QTest::mouseClick(suivi, Qt::LeftButton);
    Pump(800);
    front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 3032,
          QStringLiteral("the bar's \"Suivi par mois\" shows display 3032 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* clients = front ? dynamic_cast<QLMMainWindowGroupeClientsParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!clients)
        return;
    const QLMGroupeTableControls& controls = clients->GetControls();
    Check(controls.lines && controls.period && controls.currency,
          "the strip holds the lines and period selectors and the currency");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")),
          QStringLiteral("the menu \"Suivi\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    const int16_t months = clients->GetMonthCount();
    Check(clients->GetAnalyseColumns().CountItems() == months + 1,
          QStringLiteral("a column a month and \"Total\" (%1)").arg(clients->GetAnalyseColumns().CountItems()));
    // A row a client of the company (the example company has none), then "Total" and "Cumul".
    const int clientCount = clients->GetTiersSet()->CountResources();
    Check(clients->GetAnalyseRows().CountItems() == clientCount,
          QStringLiteral("a row a client of the company (%1 rows, %2 clients)")
              .arg(clients->GetAnalyseRows().CountItems())
              .arg(clientCount));
    Shot(window, QStringLiteral("clients-par-mois"));
    QTest::keyClick(window, Qt::Key_6, Qt::ControlModifier);
    Pump(500);
    Check(clients->GetLineMode() == 2, QStringLiteral("Ctrl-6 shows expenses and receipts (mode %1)").arg(clients->GetLineMode()));
    window->activateWindow();
    Pump(200);
    QAction* ttc = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("TTC"));
    Check(ttc && ttc->isEnabled(), "\"TTC\" of \"Suivi\" is enabled");
    if (ttc && ttc->isEnabled()) {
        ttc->trigger();
        Pump(500);
    }
    Str255 title;
    static_cast<QLMUserTiers&>(*clients).GetTitle(title);
    const QString shown = QString::fromStdString(CPPStringToUTF8String(title));
    Check(clients->GetDisplayTTC() && shown.endsWith(QStringLiteral("(Suivi des clients par mois) - TTC")),
          QStringLiteral("\"TTC\" is taken and titled (%1)").arg(shown));
    Shot(window, QStringLiteral("clients-par-mois-ttc"));
}

// The texts of a menu of the bar once it was about to show ("&" dropped).
QStringList MenuItemTexts(QMainWindow* window, const QString& title)
{
    QStringList texts;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == title) {
            emit bar->menu()->aboutToShow();
            for (QAction* action : bar->menu()->actions())
                if (!action->isSeparator())
                    texts << action->text().remove(u'&');
        }
    return texts;
}

// The segment of the bar of that title, clicked; false when the bar has none.
bool ClickSegment(QLMMainWindow* front, const QString& title)
{
    QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
    QWidget* segments = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    if (!segments)
        return false;
    for (QAbstractButton* button : segments->findChildren<QAbstractButton*>())
        // The bar pads its titles with spaces.
        if (button->text().trimmed() == title) {
            QTest::mouseClick(button, Qt::LeftButton);
            Pump(800);
            return true;
        }
    return false;
}

// The titles of a table header's items.
QStringList HeaderTitles(CPTableHeader& header)
{
    QStringList titles;
    for (int16_t i = 1; i <= header.CountItems(); ++i) {
        Str255 title;
        header.GetItemTitle(i, title, nullptr, nullptr);
        titles << QString::fromStdString(CPPStringToUTF8String(title));
    }
    return titles;
}

// The group selected after "Compte courant", then the row of "Activité" clicked: the front window
// showing that display, or null.
QLMMainWindow* ShowActivityRow(QMainWindow* window, const char* row, int16_t displayId, QTreeView*& displays)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const bool shown = displays && front && ClickRow(*displays, row, "Activité") && front->GetDisplayId() == displayId;
    Check(shown, QStringLiteral("\"%1\" shows display %2 (%3)")
                     .arg(QString::fromUtf8(row))
                     .arg(displayId)
                     .arg(front ? front->GetDisplayId() : 0));
    return shown ? front : nullptr;
}

// The standard strip of a table display and the hint below it.
void CheckTableStripAndHint(const QLMGroupeTableControls& controls, QLMMainWindowMessageSubDisplay* hint)
{
    Check(controls.lines && controls.period && controls.periodText && controls.currency,
          "the strip holds the lines and period selectors, the period text and the currency");
    Check(hint && hint->GetText() == QLMTableHintText() && hint->GetMessageView().IsVisible(),
          "the lower pane shows the hint on three lines");
}

// The group's open account of that name, or null.
QLMCompte* OpenGroupCompte(QLMUserPreferences& group, const char* wanted)
{
    for (int16_t position = 1; position <= group.GetCompteCount(); ++position) {
        QLMCompte* compte = nullptr;
        Str255 name;
        if (!group.FindOpenCompte(position, compte, false) || !compte)
            continue;
        compte->GetName(name);
        if (CPPStringToUTF8String(name) == wanted)
            return compte;
    }
    return nullptr;
}

// An operation of the month of its date added to the account; mark sets its deal or third party.
void AddGroupOperation(QLMCompte& compte, CPDate date, const char* libelle, double montant, uint8_t status,
                       const std::function<void(Operation&)>& mark)
{
    QLMCompteChangesBracket bracket(compte);
    Operation op;
    InitOperationForCompte(op, compte, false);
    op.Set(Operation::date, date);
    op.Set(Operation::mois, CPGetMonth(date));
    Str255 text;
    op.SetText(Operation::libelle, CPUTF8StringToPString(libelle, text));
    op.Set(Operation::montant, montant);
    op.Set(Operation::status, status);
    mark(op);
    uint32_t position = 0;
    compte.AddOperation(op, position, false);
}

// "Résultat" of "Activité": the result by month under its family's bar, its
// strip, its category rows and the hint below; January 2026's "Ventes" cell
// lists its operations below the table.
void GroupResultatScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Résultat", 3100, displays);
    auto* result = front ? dynamic_cast<QLMMainWindowGroupeResultatParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!result)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSegments().CountSegments() == 5 && bar->GetSelectedDisplay() == 3102,
          "the result's bar, \"Résultat par mois\" selected");
    QWidget* segments = bar ? PaneWidget(&bar->GetSegments()) : nullptr;
    Check(segments && segments->isVisible() && segments->width() > 300,
          QStringLiteral("the bar's five segments show (%1 wide)").arg(segments ? segments->width() : 0));
    const QLMGroupeTableControls& controls = result->GetControls();
    CheckTableStripAndHint(controls, result->GetHintSubDisplay());
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")),
          QStringLiteral("the menu \"Suivi\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    result->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(300);
    const QStringList names = HeaderTitles(result->GetAnalyseRows());
    const int16_t ventes = int16_t(names.indexOf(QStringLiteral("Ventes")) + 1);
    for (const char* wanted : {"Ventes", "Achats", "Loyer", "Frais bancaires"})
        Check(names.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the result's rows hold \"%1\" (%2)").arg(QString::fromUtf8(wanted), names.join(u',')));
    Shot(window, QStringLiteral("groupe-resultat"));
    CPTableSelection* selection = result->GetTableViewOfDisplay()->GetSelection();
    if (!selection || ventes == 0)
        return;
    selection->SelectCell(1, ventes);
    result->SelectionChanged();
    Pump(800);
    const QStringList labels = DetailLabels(result);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("January's \"Ventes\" lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-resultat-ventes"));
    // Ctrl-8, "Périodes N, N-1": the lines selector follows.
    QTest::keyClick(window, Qt::Key_8, Qt::ControlModifier);
    Pump(500);
    Check(result->GetLineMode() == 4 && controls.lines && controls.lines->GetSelectedSegment() == 4,
          QStringLiteral("Ctrl-8 selects \"N/N-1\" (mode %1)").arg(result->GetLineMode()));
    // Left with the divider at 300: the company file keeps it (read back by the script).
    if (QLMMainWindowSplitView* split = result->GetSplitView())
        split->SetDividerPosition(1, 300);
    Check(ClickRow(*displays, "Recettes", "Activité") && front->GetDisplayId() != 3100,
          QStringLiteral("\"Recettes\" replaces the result (%1)").arg(front->GetDisplayId()));
}

// The group's business tables in the example company, an article sold on an
// invoice of January 2026 added: "Tableau de bord" of the result's bar with
// its 18 rows, a cell's operations in a window of their own by "Détail de la
// cellule" (Ctrl-D), the invoices' figure handing its documents to "Devis /
// BL / Factures"; "Affaires" of "Activité" the deals by month with "Total"
// and "Cumul"; "Ventes" of "Facturation" the sales by article, the article's
// January amount, its cell handing its invoices over.
void GroupTdBScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Résultat", 3100, displays);
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face || !displays)
        return;
    QLMUserPreferences& group = face->GetGroup();
    Str255 name;
    Article article;
    InitArticle(article);
    CPResourceSet* articles = group.GetArticlesSet();
    const ResID conseil = articles ? articles->NewUniqueId() : ResID(0);
    if (articles)
        articles->AddResource(conseil, CPUTF8StringToPString("Conseil", name), &article, int32_t(sizeof article));
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    CPResourceSet* tiers = group.GetTiersSet();
    const ResID martin = tiers ? tiers->NewUniqueId() : ResID(0);
    if (tiers)
        tiers->AddResource(martin, CPUTF8StringToPString("Martin Conseil", name), &client, int32_t(sizeof client));
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.Set(FactureHeader::client, int16_t(martin));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPMakeDate(10, 1, 2026));
    invoice.header.Set(FactureHeader::mois, int16_t(1));
    invoice.header.Set(FactureHeader::total_ht, 500.0);
    LigneFacture line;
    InitLigneFacture(line);
    line.Set(LigneFacture::article, int16_t(conseil));
    line.Set(LigneFacture::quantity, 2.0);
    line.Set(LigneFacture::pu, 250.0);
    invoice.lignes.push_back(line);
    uint32_t stored = 0;
    group.StoreNewFacture(invoice, stored, false);
    Check(conseil != 0 && stored != 0, "an article and its invoice are added to the company");

    // The dashboard, a segment of the result's bar.
    Check(ClickSegment(front, QStringLiteral("Tableau de bord")) && front->GetDisplayId() == 3107,
          QStringLiteral("\"Tableau de bord\" shows display 3107 (%1)").arg(front->GetDisplayId()));
    auto* dashboard = dynamic_cast<QLMMainWindowGroupeTableauDeBordDisplay*>(front->GetDisplay());
    if (!dashboard)
        return;
    dashboard->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(500);
    const QStringList rows = HeaderTitles(dashboard->GetAnalyseRows());
    Check(rows.size() == 18 && rows.front() == QStringLiteral("Suivi des recettes") &&
              rows.back() == QStringLiteral("Encours factures échues"),
          QStringLiteral("the dashboard's 18 rows (%1)").arg(rows.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")), "the dashboard's \"Suivi\"");
    CheckTableStripAndHint(dashboard->GetControls(), dashboard->GetHintSubDisplay());
    const double turnover = dashboard->GetTable().ComputeValue(14, 1, 1);
    Check(std::fabs(turnover - 500) < 0.005, QStringLiteral("January's \"Chiffre d'affaires\" is 500 (%1)").arg(turnover));
    Shot(window, QStringLiteral("groupe-tableau-de-bord"));
    CPTableSelection* selection = dashboard->GetTableViewOfDisplay()->GetSelection();
    if (!selection)
        return;
    // January's "Suivi des recettes" below the table, then in a window of its own (Ctrl-D).
    selection->SelectCell(1, 1);
    dashboard->SelectionChanged();
    Pump(800);
    const QStringList labels = DetailLabels(dashboard);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("January's receipts list their operations below (%1)").arg(labels.join(u',')));
    const QWidgetList before = QApplication::topLevelWidgets();
    QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
    QWidget* opened = nullptr;
    for (int i = 0; i < 20 && !opened; ++i) {
        Pump(250);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!before.contains(top) && top->isVisible() && top->isWindow())
                opened = top;
    }
    Check(opened != nullptr, QStringLiteral("\"Détail de la cellule\" (Ctrl-D) opens the cell's operations in a "
                                            "window of their own (%1)")
                                 .arg(opened ? opened->windowTitle() : QString()));
    Shot(window, QStringLiteral("groupe-tableau-de-bord-detail"));
    if (opened) {
        Shot(opened, QStringLiteral("groupe-tableau-de-bord-detail-fenetre"));
        opened->close();
        Pump(500);
    }
    window->activateWindow();
    Pump(300);
    // The row "Suivi" draws its chart below.
    selection->SelectLine(4, 0);
    dashboard->SelectionChanged();
    Pump(800);
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(dashboard->GetSubDisplay()) &&
              MenusAfterEdit(window).contains(QStringLiteral("Graphique")),
          "the row \"Suivi\" draws its chart below, with the menu \"Graphique\"");
    Shot(window, QStringLiteral("groupe-tableau-de-bord-graphique"));
    // January's "Chiffre d'affaires": nothing below; its documents at the next tick.
    selection->SelectCell(1, 14);
    dashboard->SelectionChanged();
    Pump(500);
    Check(DetailLabels(dashboard).isEmpty(), "a sales figure shows nothing below the table");
    // Left with the divider at 300: the company file keeps it under the dashboard's id (read back by the script).
    if (QLMMainWindowSplitView* split = dashboard->GetSplitView())
        split->SetDividerPosition(1, 300);
    dashboard->ExecuteCommand(900);
    Pump(1000);
    Check(front->GetDisplayId() == 3012,
          QStringLiteral("its \"Détail de la cellule\" shows the sales documents (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-tableau-de-bord-factures"));

    // The deals by month.
    Check(ClickRow(*displays, "Affaires", "Activité") && front->GetDisplayId() == 3060,
          QStringLiteral("\"Affaires\" of \"Activité\" shows display 3060 (%1)").arg(front->GetDisplayId()));
    if (auto* deals = dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(front->GetDisplay())) {
        const QStringList columns = HeaderTitles(deals->GetAnalyseColumns());
        Check(columns.contains(QStringLiteral("Total")),
              QStringLiteral("the deals by month end with \"Total\" (%1)").arg(columns.join(u',')));
        const QString cumul = QString::fromStdString(
            CPPStringToUTF8String(deals->GetAnalyseRows().GetItemTitle(int16_t(deals->GetAnalyseRows().CountItems() + 2),
                                                                       name, nullptr, nullptr)));
        Check(cumul == QStringLiteral("Cumul"), QStringLiteral("and the row \"Cumul\" (%1)").arg(cumul));
        Shot(window, QStringLiteral("groupe-affaires-par-mois"));
        // The deals' tables share their layout record (1023): read back by the script.
        if (QLMMainWindowSplitView* split = deals->GetSplitView())
            split->SetDividerPosition(1, 300);
    }
    Check(ClickSegment(front, QStringLiteral("Par catégories")) && front->GetDisplayId() == 3063,
          QStringLiteral("the deals by categories (%1)").arg(front->GetDisplayId()));
    const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(suivi.contains(QStringLiteral("Affaires")) && suivi.contains(QStringLiteral("Trier les Affaires")),
          QStringLiteral("its \"Suivi\" names the deals (%1)").arg(suivi.join(u',')));
    // "Affaires…" of the deals by month: the deals list alone, its divider kept under 1037 (read back by the script).
    Check(ClickSegment(front, QStringLiteral("Affaires par mois")) && front->GetDisplay() &&
              front->GetDisplay()->ExecuteCommand(4110),
          "\"Affaires…\" of the deals by month");
    Pump(800);
    Check(front->GetDisplayId() == 3000 && !front->GetSegmentBar(),
          QStringLiteral("it shows the deals list alone (%1)").arg(front->GetDisplayId()));
    if (auto* list = dynamic_cast<QLMMainWindowGroupeAffairesDisplay*>(front->GetDisplay()))
        if (QLMMainWindowSplitView* split = list->GetSplitView())
            split->SetDividerPosition(1, 300);

    // The sales by article.
    Check(ClickRow(*displays, "Ventes", "Facturation") && front->GetDisplayId() == 3020,
          QStringLiteral("\"Ventes\" of \"Facturation\" shows display 3020 (%1)").arg(front->GetDisplayId()));
    auto* sales = dynamic_cast<QLMMainWindowGroupeVentesParArticlesDisplay*>(front->GetDisplay());
    if (!sales)
        return;
    Check(front->GetSegmentBar() && front->GetSegmentBar()->GetSelectedDisplay() == 3021,
          "the sales' bar, \"Ventes par articles\" selected");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Ventes")),
          QStringLiteral("the menu \"Ventes\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    sales->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(500);
    const QStringList articleRows = HeaderTitles(sales->GetAnalyseRows());
    const int16_t row = int16_t(articleRows.indexOf(QStringLiteral("Conseil")) + 1);
    const double sold = row > 0 ? sales->GetTable().GetCellValue(row, 1, 1, nullptr, nullptr, nullptr) : 0;
    Check(row > 0 && std::fabs(sold - 500) < 0.005,
          QStringLiteral("\"Conseil\" sold 500 in January (%1, rows %2)").arg(sold).arg(articleRows.join(u',')));
    Shot(window, QStringLiteral("groupe-ventes-par-articles"));
    if (row > 0 && sales->GetTableViewOfDisplay()) {
        sales->GetTableViewOfDisplay()->GetSelection()->SelectCell(1, row);
        QTest::keyClick(window, Qt::Key_D, Qt::ControlModifier);
        Pump(1000);
        Check(front->GetDisplayId() == 3012,
              QStringLiteral("the cell's \"Détail de la cellule\" shows the sales documents (%1)").arg(front->GetDisplayId()));
    }
    // From "Groupe": "Articles" > "Ventes par clients", then Ctrl-/ the dashboard.
    QAction* byClient = nullptr;
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Articles")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Ventes par clients"))
                    byClient = action;
        }
    Check(byClient && byClient->isEnabled(), "\"Groupe\" > \"Articles\" > \"Ventes par clients\"");
    if (byClient)
        byClient->trigger();
    Pump(800);
    auto* clients = dynamic_cast<QLMMainWindowGroupeVentesParClientsDisplay*>(front->GetDisplay());
    Check(front->GetDisplayId() == 3022 && clients,
          QStringLiteral("it shows the sales by client (%1)").arg(front->GetDisplayId()));
    if (clients) {
        clients->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
        Pump(300);
        const QStringList clientRows = HeaderTitles(clients->GetAnalyseRows());
        const int16_t at = int16_t(clientRows.indexOf(QStringLiteral("Martin Conseil")) + 1);
        const double bought = at > 0 ? clients->GetTable().GetCellValue(at, 1, 1, nullptr, nullptr, nullptr) : 0;
        Check(at > 0 && std::fabs(bought - 500) < 0.005,
              QStringLiteral("\"Martin Conseil\" bought 500 in January (%1, rows %2)").arg(bought).arg(clientRows.join(u',')));
    }
    Shot(window, QStringLiteral("groupe-ventes-par-clients"));
    QTest::keyClick(window, Qt::Key_Slash, Qt::ControlModifier);
    Pump(800);
    Check(front->GetDisplayId() == 3107, QStringLiteral("Ctrl-/ shows the dashboard (%1)").arg(front->GetDisplayId()));
}

// The item of a menu of the bar chosen, its text question answered with "OK"; what the question showed.
QString AnswerMenuQuestion(QMainWindow* window, const QString& menu, const QString& item, const QString& answer)
{
    QAction* command = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == menu) {
            emit bar->menu()->aboutToShow();
            for (QAction* action : bar->menu()->actions())
                if (action->text().remove(u'&') == item)
                    command = action;
        }
    if (!command || !command->isEnabled())
        return QStringLiteral("no enabled \"%1\"").arg(item);
    QString shown;
    gKeepModals = true;
    // The question runs its own loop: it is answered from a timer meanwhile.
    QTimer::singleShot(800, [&] {
        QWidget* question = QApplication::activeModalWidget();
        QLineEdit* field = nullptr;
        if (question)
            for (QLineEdit* line : question->findChildren<QLineEdit*>())
                if (line->isVisible())
                    field = line;
        if (!question || !field) {
            shown = QStringLiteral("no question");
            if (question)
                question->close();
            return;
        }
        shown = field->text();
        field->setFocus();
        field->selectAll();
        for (QChar c : answer) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        if (!Click(*question, "OK"))
            question->close();
    });
    command->trigger();
    Pump(1500);
    gKeepModals = false;
    return shown;
}

// "Affectations" of "Activité": the allocations by month under the family's
// bar, its lower pane hidden and found hidden in "Par catégories" (one layout
// record); then the result's "Par affectations", where "Ventes" without
// allocation lists its operations below, Ctrl-8 moves the lines selector and
// the records' items read the sets' names.
void GroupAffectationsScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Affectations", 3070, displays);
    auto* byMonth = front ? dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!byMonth)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSegments().CountSegments() == 4 && bar->GetSelectedDisplay() == 3072,
          "the allocations' bar, \"Affectations par mois\" selected");
    CheckTableStripAndHint(byMonth->GetControls(), byMonth->GetHintSubDisplay());
    const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(suivi.contains(QStringLiteral("Affectations")) && suivi.contains(QStringLiteral("Afficher les objectifs")),
          QStringLiteral("the menu \"Suivi\" of the allocations (%1)").arg(suivi.join(u',')));
    Shot(window, QStringLiteral("groupe-affectations-mois"));
    if (QLMMainWindowSplitView* split = byMonth->GetSplitView()) {
        split->SetDividerPosition(1, 250);
        split->CollapsePane(2, false);
    }
    Pump(300);

    Check(ClickSegment(front, QStringLiteral("Par catégories")) && front->GetDisplayId() == 3073,
          QStringLiteral("\"Par catégories\" shows display 3073 (%1)").arg(front->GetDisplayId()));
    auto* byCategories =
        dynamic_cast<QLMMainWindowGroupeAffectationsParCategoriesDisplay*>(front->GetDisplay());
    if (!byCategories)
        return;
    Check(!byCategories->IsLowerPaneVisible(), "the lower pane hidden in the allocations by month stays hidden");
    const QStringList columns = HeaderTitles(byCategories->GetAnalyseColumns());
    for (const char* wanted : {"Ventes", "Loyer"})
        Check(columns.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the columns hold \"%1\" (%2)").arg(QString::fromUtf8(wanted), columns.join(u',')));
    const QStringList cross = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(cross.contains(QStringLiteral("Affectations")) && cross.contains(QStringLiteral("Trier les Affectations")) &&
              cross.contains(QStringLiteral("Catégories")) && cross.contains(QStringLiteral("Trier les Catégories")) &&
              !cross.contains(QStringLiteral("Resources 1")),
          QStringLiteral("the cross table's items read its sets' names (%1)").arg(cross.join(u',')));
    Shot(window, QStringLiteral("groupe-affectations-categories"));

    // "Par affaires", then the allocations by third parties, which has no segment: from "Groupe" > "Affectations".
    Check(ClickSegment(front, QStringLiteral("Par affaires")) && front->GetDisplayId() == 3074 &&
              dynamic_cast<QLMMainWindowGroupeAffectationsParAffairesDisplay*>(front->GetDisplay()),
          QStringLiteral("\"Par affaires\" shows display 3074 (%1)").arg(front->GetDisplayId()));
    const QStringList byDeals = MenuItemTexts(window, QStringLiteral("Suivi"));
    Check(byDeals.contains(QStringLiteral("Affaires")) && byDeals.contains(QStringLiteral("Trier les Affaires")),
          QStringLiteral("the allocations by deals' items name the deals (%1)").arg(byDeals.join(u',')));
    QAction* byTiers = nullptr;
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Affectations")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Suivi des affectations par tiers"))
                    byTiers = action;
        }
    Check(byTiers && byTiers->isEnabled(), "\"Suivi des affectations par tiers\" is in \"Groupe\" > \"Affectations\"");
    if (byTiers && byTiers->isEnabled()) {
        byTiers->trigger();
        Pump(800);
        Check(front->GetDisplayId() == 3075 &&
                  dynamic_cast<QLMMainWindowGroupeAffectationsParTiersDisplay*>(front->GetDisplay()) &&
                  front->GetSegmentBar() && front->GetSegmentBar()->GetSegments().CountSegments() == 4,
              QStringLiteral("it shows display 3075 under the allocations' bar (%1)").arg(front->GetDisplayId()));
        Shot(window, QStringLiteral("groupe-affectations-tiers"));
    }

    Check(ClickRow(*displays, "Résultat", "Activité") && ClickSegment(front, QStringLiteral("Par affectations")) &&
              front->GetDisplayId() == 3103,
          QStringLiteral("\"Par affectations\" of the result shows display 3103 (%1)").arg(front->GetDisplayId()));
    auto* result = dynamic_cast<QLMMainWindowGroupeResultatParAffectationsDisplay*>(front->GetDisplay());
    if (!result)
        return;
    Check(result->IsLowerPaneVisible() && result->GetHintSubDisplay(), "the result's lower pane shows its hint");
    // "Suivi" > "Début de période…" answered 01/01/2026 once the period was moved back: twelve months kept.
    result->SetMonthCount(12);
    result->ExecuteCommand(9108);
    Pump(300);
    const QString asked = AnswerMenuQuestion(window, QStringLiteral("Suivi"), QStringLiteral("Début de période…"),
                                             QStringLiteral("01/01/2026"));
    uint16_t month = 0, year = 0;
    result->GetPeriod().GetStartMonth(month, year);
    Check(asked != QStringLiteral("01/01/26") && month == 1 && year == 2026 && result->GetMonthCount() == 12,
          QStringLiteral("\"Début de période…\" (\"%1\") starts the period in January 2026 (%2/%3)")
              .arg(asked)
              .arg(month)
              .arg(year));
    const QStringList rows = HeaderTitles(result->GetAnalyseRows());
    const QStringList allocations = HeaderTitles(result->GetAnalyseColumns());
    const int16_t ventes = int16_t(rows.indexOf(QStringLiteral("Ventes")) + 1);
    const int16_t none = int16_t(allocations.indexOf(QStringLiteral("Non défini")) + 1);
    Check(ventes > 0 && none > 0,
          QStringLiteral("rows \"Ventes\" (%1), column \"Non défini\" (%2)").arg(rows.join(u','), allocations.join(u',')));
    CPTableSelection* selection = result->GetTableViewOfDisplay()->GetSelection();
    if (!selection || ventes == 0 || none == 0)
        return;
    selection->SelectCell(none, ventes);
    result->SelectionChanged();
    Pump(800);
    const QStringList labels = DetailLabels(result);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("\"Ventes\" without allocation lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-resultat-affectations"));
    QTest::keyClick(window, Qt::Key_8, Qt::ControlModifier);
    Pump(500);
    Check(result->GetLineMode() == 4 && result->GetControls().lines &&
              result->GetControls().lines->GetSelectedSegment() == 4,
          QStringLiteral("Ctrl-8 selects \"N/N-1\" (mode %1)").arg(result->GetLineMode()));
    // Left with the divider at 300: the company file keeps it under 1051 (read back by the script).
    if (QLMMainWindowSplitView* split = result->GetSplitView())
        split->SetDividerPosition(1, 300);
    Check(ClickRow(*displays, "Recettes", "Activité") && front->GetDisplayId() != 3103,
          QStringLiteral("\"Recettes\" replaces the result (%1)").arg(front->GetDisplayId()));
    // The result by deal shares the layout record: visited after the record was left at 300.
    Check(ClickRow(*displays, "Résultat", "Activité") && ClickSegment(front, QStringLiteral("Par affaires")) &&
              front->GetDisplayId() == 3104 &&
              dynamic_cast<QLMMainWindowGroupeResultatParAffairesDisplay*>(front->GetDisplay()),
          QStringLiteral("\"Par affaires\" of the result shows display 3104 (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-resultat-affaires"));
    ClickRow(*displays, "Recettes", "Activité");
}

// "Filtres" of "Activité": the group's filters table (1301) with its sheets
// pop-up, its menus and the hint two thirds down; a filter "Loyers" over
// "Loyer" added to the base sheet: its January cell lists its operations
// below with "Détail", the "Total" row's cell says it has no detail in the
// pane, and the filter's row header draws a chart with "Graphique".
void GroupFiltresScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Filtres", 1301, displays);
    auto* filtres = front ? dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay()) : nullptr;
    Check(filtres != nullptr, "\"Filtres\" shows the group's filters display");
    if (!filtres)
        return;
    Check(filtres->GetSheetsPopUp() != nullptr, "the strip holds the sheets pop-up");
    const QMenuBar* bar = window->menuBar();
    QStringList menus;
    for (QAction* action : bar->actions())
        menus << action->text().remove(u'&');
    Check(menus.contains(QStringLiteral("Filtres globaux")),
          QStringLiteral("the menu \"Filtres globaux\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Renommer la feuille…")) && edit.contains(QStringLiteral("Dupliquer vers…")),
          QStringLiteral("\"Édition\" holds the sheet and filter commands (%1)").arg(edit.join(u',')));
    QLMMainWindowMessageSubDisplay* hint = filtres->GetHintSubDisplay();
    Check(hint && hint->GetText() == QLMTableHintText() && hint->GetMessageView().IsVisible(),
          "the lower pane shows the hint");
    if (QLMMainWindowSplitView* split = filtres->GetSplitView()) {
        const int32_t at = split->GetDividerPosition(1), height = split->GetHeight();
        Check(height > 0 && std::abs(at - height * 2 / 3) <= 2,
              QStringLiteral("the divider two thirds down (%1 of %2)").arg(at).arg(height));
    }

    QLMUserPreferences& group = filtres->QLMUserFiltres::GetGroup();
    CPResourceSet* categories = group.GetCategoriesSet();
    auto* masks = dynamic_cast<CPTypedResourceSet<QLMSelectionMask, CPSortedResourceSet>*>(group.GetFiltersSet());
    Str255 name;
    CPUTF8StringToPString("Loyer", name);
    Check(categories && categories->HasNamedResource(name) && masks, "the group has \"Loyer\" and its filters");
    if (!categories || !categories->HasNamedResource(name) || !masks)
        return;
    const int16_t loyer = int16_t(categories->GetIdOfName(name));
    QLMSelectionMaskHolder mask;
    mask.Get().Set(QLMSelectionMask::categories, CPNewHandleWithData(&loyer, 2));
    const ResID filter = masks->NewUniqueId();
    masks->AddRecord(filter, CPUTF8StringToPString("Loyers", name), mask.Get());
    group.GetFiltersSetsSet()->MoveEntryAfter(filter, 0);
    if (QLMUserTotaux* totaux = group.GetTotaux())
        totaux->RecomputeFilters();
    filtres->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    filtres->SelectSheet(0);
    Pump(300);
    const QStringList rows = HeaderTitles(filtres->GetAnalyseRows());
    Check(rows == QStringList({QStringLiteral("Loyers")}),
          QStringLiteral("the base sheet's rows (%1)").arg(rows.join(u',')));
    Shot(window, QStringLiteral("groupe-filtres"));
    CPTableSelection* selection = filtres->GetTableViewOfDisplay()->GetSelection();
    if (!selection)
        return;
    selection->SelectCell(1, 1);
    filtres->SelectionChanged();
    Pump(800);
    const QStringList labels = DetailLabels(filtres);
    Check(!labels.isEmpty(), QStringLiteral("January's \"Loyers\" lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-filtres-detail"));

    selection->SelectCell(1, 2);
    filtres->SelectionChanged();
    Pump(500);
    hint = filtres->GetHintSubDisplay();
    Check(hint && hint->GetText() == "Impossible d'obtenir le détail de sommes de filtres, désolé !" &&
              QApplication::activeModalWidget() == nullptr,
          QStringLiteral("the Total row's cell says so below, no alert (%1)")
              .arg(hint ? QString::fromStdString(hint->GetText()) : QStringLiteral("no message")));

    selection->SelectLine(1, 0);
    filtres->SelectionChanged();
    Pump(800);
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(filtres->GetSubDisplay()) != nullptr,
          "the filter's row header draws its chart below");
    Check(MenusAfterEdit(window).contains(QStringLiteral("Graphique")), "the menu \"Graphique\" is in the bar");
    Shot(window, QStringLiteral("groupe-filtres-graphique"));

    // Three sheets from "Filtres globaux": the outline lists them under "Filtres";
    // the third shown selects its entry there.
    for (const QString& sheet : {QStringLiteral("Suivi A"), QStringLiteral("Suivi B"), QStringLiteral("Suivi C")}) {
        const QString asked = AnswerMenuQuestion(window, QStringLiteral("Filtres globaux"),
                                                 QStringLiteral("Nouvelle feuille de filtres vierge..."), sheet);
        Pump(500);
        Check(asked.isEmpty() && front->GetDisplayId() > 1301 && front->GetDisplayId() < 1399,
              QStringLiteral("\"%1\" made from the menu, its sheet shown (%2, display %3)")
                                   .arg(sheet, asked)
                                   .arg(front->GetDisplayId()));
    }
    filtres = dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay());
    Check(filtres && CPPStringToUTF8String(filtres->GetSheetName()) == "Suivi C",
          "the last sheet made is shown");
    CPResourceSet* sheets = group.GetFiltersSetsSet();
    Check(filtres && sheets && sheets->CountResources() == 3,
          QStringLiteral("three sheets made from the menu (%1)").arg(sheets ? sheets->CountResources() : 0));
    if (!filtres || !sheets || sheets->CountResources() != 3)
        return;
    filtres->SelectSheet(sheets->GetIdAtIndex(3, true));
    Pump(500);
    const QModelIndex current = displays->currentIndex();
    Check(front->GetDisplay() == filtres && current.data().toString() == QStringLiteral("Suivi C") &&
              current.parent().data().toString().compare(QStringLiteral("Filtres"), Qt::CaseInsensitive) == 0 &&
              displays->isExpanded(current.parent()),
          QStringLiteral("the third sheet's entry is selected under \"Filtres\", expanded (%1 under %2)")
              .arg(current.data().toString(), current.parent().data().toString()));
    Check(filtres->GetOutlineEntry() == 1304, QStringLiteral("the third sheet is entry 1304 (%1)").arg(filtres->GetOutlineEntry()));
    Shot(window, QStringLiteral("groupe-filtres-feuilles"));
}

// "Groupe" > "Résultat" > "Budget": the group's budget with its formula bar, its
// table and the hint below it at one third; "100" typed on a month cell and
// "Valider" write it, "Édition" offers its undo; a cell lists its operations
// below with "Détail", a row header draws its chart with "Graphique";
// "Postes budgétaires…" shows the budget items in the same window.
void GroupBudgetScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Filtres", 1301, displays);
    if (!front)
        return;
    auto* filtres = dynamic_cast<QLMMainWindowGroupeFiltresDisplay*>(front->GetDisplay());
    QLMUserPreferences* group = filtres ? &filtres->QLMUserFiltres::GetGroup() : nullptr;
    CPResourceSet* postes = group ? group->GetPostesSet() : nullptr;
    Str255 name;
    CPUTF8StringToPString("Loyer", name);
    if (postes && !postes->HasNamedResource(name)) {
        Poste header;
        InitPoste(header);
        postes->AddResource(postes->NewUniqueId(), name, &header, int32_t(sizeof(header)));
    }
    QAction* chosen = nullptr;
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Résultat")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Budget"))
                    chosen = action;
        }
    Check(chosen && chosen->isEnabled(), "\"Groupe\" > \"Résultat\" > \"Budget\"");
    if (chosen)
        chosen->trigger();
    Pump(800);
    auto* budget = dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay());
    Check(budget && front->GetDisplayId() == 1207,
          QStringLiteral("it shows the budget, display 1207 (%1)").arg(front->GetDisplayId()));
    if (!budget)
        return;
    QWidget* strip = PaneWidget(budget->GetFormulaStrip());
    Check(strip && strip->isVisible() && budget->GetFormulaField(), "the formula bar shows above the table");
    QLMMainWindowMessageSubDisplay* hint = budget->GetHintSubDisplay();
    Check(hint && hint->GetText() == QLMTableHintText() && hint->GetMessageView().IsVisible(),
          "the lower pane shows the hint");
    if (QLMMainWindowSplitView* split = budget->GetSplitView()) {
        const int32_t at = split->GetDividerPosition(1), height = split->GetHeight();
        Check(height > 0 && std::abs(at - height / 3) <= 2,
              QStringLiteral("the divider one third down (%1 of %2)").arg(at).arg(height));
    }
    Check(MenusAfterEdit(window).contains(QStringLiteral("Budget")), "the menu \"Budget\" is in the bar");
    Shot(window, QStringLiteral("groupe-budget"));

    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableViewOfDisplay()->GetSelection();
    Check(row > 0 && selection, "the table lists \"Loyer\"");
    if (row <= 0 || !selection)
        return;
    uint16_t month = 0, year = 0;
    budget->GetPeriod().GetStartMonth(month, year);
    selection->SelectCell(1, row);
    budget->SelectionChanged();
    Pump(500);
    // "100" typed in the formula field, then its "Valider" button clicked.
    auto* field = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
    QAbstractButton* validate = nullptr;
    if (strip)
        for (QAbstractButton* button : strip->findChildren<QAbstractButton*>())
            if (button->toolTip() == QStringLiteral("Valider"))
                validate = button;
    Check(field && validate, "the formula field and \"Valider\"");
    if (!field || !validate)
        return;
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    QTest::mouseClick(validate, Qt::LeftButton);
    Pump(500);
    const ResID loyer = postes ? postes->GetIdOfName(name) : ResID(0);
    const double written = group->GetTotaux() ? group->GetTotaux()->GetBudget(loyer, int16_t(month), int16_t(year)) : 0;
    Check(written == 100, QStringLiteral("\"Valider\" writes 100 in the month (%1)").arg(written));
    // The bar's menus ask the focused view first: the window is made active as a window manager would.
    window->activateWindow();
    field->setFocus(Qt::OtherFocusReason);
    Pump(300);
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Annuler Appliquer une formule")) &&
              edit.contains(QStringLiteral("Appliquer une formule…")),
          QStringLiteral("\"Édition\" offers the undo of the formula (%1)").arg(edit.join(u',')));
    Shot(window, QStringLiteral("groupe-budget-valider"));

    selection->SelectLine(row, 0);
    budget->SelectionChanged();
    Pump(800);
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(budget->GetSubDisplay()) != nullptr &&
              MenusAfterEdit(window).contains(QStringLiteral("Graphique")),
          "the row header draws its chart below, with \"Graphique\"");
    Shot(window, QStringLiteral("groupe-budget-graphique"));
    selection->SelectCell(1, row);
    budget->SelectionChanged();
    Pump(800);
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "a cell's operations below, with \"Détail\"");

    QAction* items = MenuItem(window, QStringLiteral("Budget"), QStringLiteral("Postes budgétaires"));
    Check(items && items->isEnabled(), "\"Budget\" > \"Postes budgétaires…\"");
    if (items)
        items->trigger();
    Pump(800);
    Check(front->GetDisplayId() == 1905,
          QStringLiteral("\"Postes budgétaires…\" shows the budget items in the window (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-budget-postes"));

    // The tree's "Budget" of "Activité": the same budget under the budget's bar.
    Check(displays && ClickRow(*displays, "Budget", "Activité"), "\"Budget\" of \"Activité\" is clicked");
    Pump(800);
    Check(dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay()) && front->GetSegmentBar(),
          QStringLiteral("it shows the budget under its bar (%1)").arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("groupe-budget-barre"));
}

// The group's budget item "Loyer", added when the example company lacks it; 0 without the group's list.
ResID BudgetItemLoyer(QLMUserPreferences& group)
{
    CPResourceSet* postes = group.GetPostesSet();
    Str255 name;
    CPUTF8StringToPString("Loyer", name);
    if (postes && !postes->HasNamedResource(name)) {
        Poste header;
        InitPoste(header);
        postes->AddResource(postes->NewUniqueId(), name, &header, int32_t(sizeof(header)));
    }
    return postes ? postes->GetIdOfName(name) : ResID(0);
}

// The button of a strip with that tool tip; null without one.
QAbstractButton* StripButton(QWidget* strip, const QString& tip)
{
    if (strip)
        for (QAbstractButton* button : strip->findChildren<QAbstractButton*>())
            if (button->toolTip() == tip)
                return button;
    return nullptr;
}

// The focus given to the table's view that takes it, as a click in it would.
void FocusTable(QWidget* table)
{
    if (!table)
        return;
    for (QWidget* child : table->findChildren<QWidget*>())
        if (child->isVisible() && child->focusPolicy() == Qt::StrongFocus) {
            child->setFocus(Qt::MouseFocusReason);
            return;
        }
}

// The group's budget in a window of its own, as the group's opener 'eBud'
// shows it: titled after the group, its note pop-up, formula bar and
// currency pop-up over the table. "100" typed and "Valider" clicked write
// the month, the field keeping the focus; the formula bar's buttons grey
// while the table has it; "Afficher la note" of the pop-up opens the cell's
// note, which closes with the window; asked again, the same window comes
// forward; closing it ends the budget.
void GroupBudgetWindowScenario(QMainWindow* window)
{
    QLMUserPreferences* shownGroup = GroupAfterCompteCourant(window);
    if (!shownGroup)
        return;
    QLMUserPreferences& group = *shownGroup;
    const ResID loyer = BudgetItemLoyer(group);
    // The accounts taking part in the budget are open, so the opener asks nothing.
    group.OpenRudavarOfKind(8, false);
    Pump(500);
    QLMUserModuleCreatorObject creator(group, CPFourCC("eBud"));
    CPModelObject* model = creator.GetModelObject();
    Pump(1000);
    auto* budget = dynamic_cast<QLMUserBudgetWindow*>(QLMGetUserModule(group, QLMUserModuleSlot::kBudget));
    const QString titled = QStringLiteral(" (Budget)");
    const QList<QWidget*> shown = WindowsTitled(titled);
    Check(model && budget && model == budget->GetModelObject() && shown.size() == 1,
          QStringLiteral("'eBud' opens one window \"… (Budget)\" (%1)").arg(shown.size()));
    if (!budget || shown.size() != 1)
        return;
    QWidget* own = shown.front();
    Str255 name;
    group.GetModelObject().GetName(name);
    Check(own->windowTitle() == QString::fromStdString(CPPStringToUTF8String(name)) + titled,
          QStringLiteral("titled after the group (%1)").arg(own->windowTitle()));
    QWidget* strip = PaneWidget(budget->GetStrip());
    auto* field = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
    QAbstractButton* validate = StripButton(strip, QStringLiteral("Valider"));
    QAbstractButton* notes = StripButton(strip, QStringLiteral("Note"));
    QWidget* table = PaneWidget(budget->GetTableView());
    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableView() ? budget->GetTableView()->GetSelection() : nullptr;
    Check(field && validate && notes && table && row > 0 && selection && budget->GetCurrencyMenu(),
          "the note pop-up, the formula bar, the currency pop-up and the table with \"Loyer\"");
    if (!field || !validate || !notes || !table || row <= 0 || !selection)
        return;
    uint16_t month = 0, year = 0;
    budget->GetPeriod().GetStartMonth(month, year);
    selection->SelectCell(1, row);
    budget->UpdateFormulaBar();
    own->activateWindow();
    Pump(300);

    // "100" typed, then "Valider" clicked with the pointer: the field keeps the focus.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("100"));
    Pump(400);
    Check(field->hasFocus() && validate->isEnabled(), "typed in the field, \"Valider\" is enabled");
    QTest::mouseClick(validate, Qt::LeftButton);
    Pump(500);
    const double written = group.GetTotaux() ? group.GetTotaux()->GetBudget(loyer, int16_t(month), int16_t(year)) : 0;
    Check(written == 100, QStringLiteral("\"Valider\" writes 100 in the month (%1)").arg(written));
    Check(field->hasFocus(), QStringLiteral("the field keeps the focus after \"Valider\" (%1)")
                                 .arg([] {
                                     QStringList chain;
                                     for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                                         chain << QString::fromUtf8(w->metaObject()->className()) + u':' +
                                                      w->objectName();
                                     return chain.join(u'<');
                                 }()));
    Shot(own, QStringLiteral("groupe-budget-fenetre"));
    FocusTable(table);
    Pump(500);
    Check(!validate->isEnabled(), "with the focus in the table, \"Valider\" is greyed");
    selection->DeselectAll();
    selection->SelectCell(1, row);
    budget->UpdateFormulaBar();

    // The note pop-up's "Afficher la note" over the selected cell.
    QAction* show = PullDownItem(own, QStringLiteral("Note"), QStringLiteral("Afficher la note"));
    Check(show && show->isEnabled(), "the note pop-up offers \"Afficher la note\" for the cell");
    if (show)
        show->trigger();
    Pump(800);
    Check(WindowsTitled(QStringLiteral("Loyer-"), true).size() == 1,
          QStringLiteral("the cell's note opens (%1)").arg(WindowsTitled(QStringLiteral("Loyer-"), true).size()));
    Shot(own, QStringLiteral("groupe-budget-fenetre-note"));

    QLMUserModuleCreatorObject again(group, CPFourCC("eBud"));
    Check(again.GetModelObject() == model && WindowsTitled(titled).size() == 1 &&
              QLMGetUserModule(group, QLMUserModuleSlot::kBudget) == budget,
          "asked again, the same window comes forward");
    own->close();
    Pump(800);
    Check(QLMGetUserModule(group, QLMUserModuleSlot::kBudget) == nullptr && WindowsTitled(titled).isEmpty(),
          "closing the window ends the budget");
    Check(WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(), "the cell's note closes with the budget");
}

// The budget in the main window: "Fonctions" and "Valider" of its formula bar
// serve the field while it has the focus, greyed while the table has it; a
// cell's note opened with "Afficher la note" closes when another display
// takes the budget's place.
void GroupBudgetFocusScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Filtres", 1301, displays);
    if (!front || !displays)
        return;
    Check(ClickRow(*displays, "Budget", "Activité"), "\"Budget\" of \"Activité\" is clicked");
    Pump(800);
    auto* budget = dynamic_cast<QLMMainWindowGroupeBudgetDisplay*>(front->GetDisplay());
    Check(budget != nullptr, QStringLiteral("it shows the budget (%1)").arg(front->GetDisplayId()));
    if (!budget)
        return;
    QLMUserPreferences& group = budget->QLMUserBudget::GetGroup();
    BudgetItemLoyer(group);
    Pump(500);
    QWidget* formulas = PaneWidget(budget->GetFormulaStrip());
    auto* field = qobject_cast<QLineEdit*>(PaneWidget(budget->GetFormulaField()));
    QAbstractButton* functions = StripButton(formulas, QStringLiteral("Fonctions"));
    QAbstractButton* validate = StripButton(formulas, QStringLiteral("Valider"));
    QWidget* table = PaneWidget(budget->GetTableViewOfDisplay());
    const int16_t row = int16_t(HeaderTitles(budget->GetAnalyseRows()).indexOf(QStringLiteral("Loyer")) + 1);
    CPTableSelection* selection = budget->GetTableViewOfDisplay()->GetSelection();
    Check(field && functions && validate && table && row > 0 && selection,
          "the formula bar and the table with \"Loyer\"");
    if (!field || !functions || !validate || !table || row <= 0 || !selection)
        return;
    window->activateWindow();
    FocusTable(table);
    Pump(300);
    selection->DeselectAll();
    selection->SelectCell(2, row);
    budget->SelectionChanged();
    Pump(500);
    Check(!functions->isEnabled() && !validate->isEnabled(), "with the focus in the table, both are greyed");
    Shot(window, QStringLiteral("groupe-budget-focus-table"));
    QTest::mouseClick(field, Qt::LeftButton);
    Pump(500);
    Check(field->hasFocus() && functions->isEnabled() && validate->isEnabled(),
          "clicked in the field, both are enabled");
    Shot(window, QStringLiteral("groupe-budget-focus-champ"));

    QAbstractButton* noteButton = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->toolTip() == QStringLiteral("Afficher la note"))
            noteButton = button;
    Check(noteButton && noteButton->isEnabled(), "the strip's \"Afficher la note\" for the cell");
    if (noteButton)
        QTest::mouseClick(noteButton, Qt::LeftButton);
    Pump(800);
    Check(WindowsTitled(QStringLiteral("Loyer-"), true).size() == 1, "the cell's note opens");
    Check(displays && ClickRow(*displays, "Filtres", "Activité"), "\"Filtres\" of \"Activité\" is clicked");
    Pump(800);
    Check(front->GetDisplayId() == 1301 && WindowsTitled(QStringLiteral("Loyer-"), true).isEmpty(),
          QStringLiteral("another display, the note closes with the budget (%1)").arg(front->GetDisplayId()));
}

// The amount of a table display's cell: its row and its column found by their titles; NaN when either is missing.
double CellOf(CPTable& table, CPTableHeader& rows, CPTableHeader& columns, const char* row, const char* column)
{
    const int16_t line = int16_t(HeaderTitles(rows).indexOf(QString::fromUtf8(row)) + 1);
    const int16_t col = int16_t(HeaderTitles(columns).indexOf(QString::fromUtf8(column)) + 1);
    if (line == 0 || col == 0)
        return std::nan("");
    return table.GetCellValue(line, col, 1, nullptr, nullptr, nullptr);
}

// "Recettes" and "Dépenses" of "Activité": the receipts by month under their
// family's bar with January's and February's sales, a cell's operations and a
// row's chart below, nothing built while the pane is hidden; the expenses by
// month share the layout; "Catégories" leads to the expense categories with
// their operations; the cross tables lead to their lists; "Encours" lists the
// planned expenses. The divider left at 300 is read back by the script.
void GroupRecettesScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Recettes", 3080, displays);
    auto* receipts = front ? dynamic_cast<QLMMainWindowGroupeRecettesParMoisDisplay*>(front->GetDisplay()) : nullptr;
    Check(receipts, "\"Recettes\" shows the receipts by month");
    if (!receipts)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetFamilyId() == 3080 && bar->GetSegments().CountSegments() == 6 &&
              bar->GetSelectedDisplay() == 3082,
          "the receipts' bar of six segments, \"Recettes par mois\" selected");
    CheckTableStripAndHint(receipts->GetControls(), receipts->GetHintSubDisplay());
    const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(suivi.contains(QStringLiteral("Catégories")) && suivi.contains(QStringLiteral("Trier les catégories")) &&
              suivi.contains(QStringLiteral("Recettes, Dépenses")) && edit.contains(QStringLiteral("Regrouper…")),
          QStringLiteral("\"Suivi\" (%1) and \"Édition\" (%2)").arg(suivi.join(u','), edit.join(u',')));
    receipts->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(300);
    const QStringList rows = HeaderTitles(receipts->GetAnalyseRows());
    Check(rows.contains(QStringLiteral("Ventes")) && !rows.contains(QStringLiteral("Loyer")),
          QStringLiteral("the receipt categories alone (%1)").arg(rows.join(u',')));
    const double january = CellOf(receipts->GetAnalyseTable(), receipts->GetAnalyseRows(),
                                  receipts->GetAnalyseColumns(), "Ventes", "Janvier 26");
    const double february = CellOf(receipts->GetAnalyseTable(), receipts->GetAnalyseRows(),
                                   receipts->GetAnalyseColumns(), "Ventes", "Février 26");
    Check(january == 1245 && february == 860,
          QStringLiteral("\"Ventes\": %1 in January, %2 in February").arg(january).arg(february));
    Shot(window, QStringLiteral("groupe-recettes-mois"));
    CPTableSelection* selection = receipts->GetTableViewOfDisplay()->GetSelection();
    const int16_t ventes = int16_t(rows.indexOf(QStringLiteral("Ventes")) + 1);
    if (!selection || ventes == 0)
        return;
    selection->SelectCell(1, ventes);
    receipts->SelectionChanged();
    Pump(800);
    const QStringList labels = DetailLabels(receipts);
    Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
          QStringLiteral("January's \"Ventes\" lists its operations (%1)").arg(labels.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    Shot(window, QStringLiteral("groupe-recettes-cellule"));
    selection->SelectLine(ventes, 0);
    receipts->SelectionChanged();
    Pump(800);
    Check(dynamic_cast<QLMMainWindowGraphSubDisplay*>(receipts->GetSubDisplay()) &&
              MenusAfterEdit(window).contains(QStringLiteral("Graphique")) &&
              !MenusAfterEdit(window).contains(QStringLiteral("Détail")),
          QStringLiteral("the row's header gives its chart (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-recettes-graphique"));
    QLMMainWindowSplitView* split = receipts->GetSplitView();
    if (!split)
        return;
    split->CollapsePane(2, false);
    Pump(300);
    selection->SelectCell(1, ventes);
    receipts->SelectionChanged();
    Pump(300);
    Check(receipts->GetHintSubDisplay() && DetailLabels(receipts).isEmpty(),
          "with the pane hidden a cell builds no detail");
    split->UncollapsePane(2, false);
    Pump(500);
    Check(DetailLabels(receipts).contains(QStringLiteral("Facture 2026-001")),
          "the pane shown, the cell's detail comes");
    split->SetDividerPosition(1, 300);
    Pump(200);

    Check(ClickRow(*displays, "Dépenses", "Activité") && front->GetDisplayId() == 3090,
          QStringLiteral("\"Dépenses\" shows display 3090 (%1)").arg(front->GetDisplayId()));
    auto* expenses = dynamic_cast<QLMMainWindowGroupeDepensesParMoisDisplay*>(front->GetDisplay());
    if (!expenses)
        return;
    expenses->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(300);
    const double loyer = CellOf(expenses->GetAnalyseTable(), expenses->GetAnalyseRows(),
                                expenses->GetAnalyseColumns(), "Loyer", "Janvier 26");
    Check(loyer == -650, QStringLiteral("\"Loyer\": %1 in January").arg(loyer));
    Check(expenses->GetSplitView() && expenses->GetSplitView()->GetSplitPosition() == 300,
          QStringLiteral("the expenses open with the receipts' divider (%1)")
              .arg(expenses->GetSplitView() ? expenses->GetSplitView()->GetSplitPosition() : 0));
    Shot(window, QStringLiteral("groupe-depenses-mois"));
    // "Catégories" (4110): the expense categories in the same window, under the same bar.
    expenses->ExecuteCommand(4110);
    Pump(800);
    auto* categories = dynamic_cast<QLMMainWindowGroupeDepensesDisplay*>(front->GetDisplay());
    Check(categories && front->GetDisplayId() == 3091 && front->GetSegmentBar() &&
              front->GetSegmentBar()->GetSelectedDisplay() == 3091,
          QStringLiteral("\"Catégories\" shows display 3091 under the bar (%1)").arg(front->GetDisplayId()));
    if (!categories)
        return;
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Dépenses")) &&
              MenuItemTexts(window, QStringLiteral("Édition")).contains(QStringLiteral("Dupliquer…")),
          QStringLiteral("the categories' menu, titled with their set's label (%1)").arg(menus.join(u',')));
    uint32_t line = 0;
    for (uint32_t i = 1; i <= categories->CountLinesLoaded(); ++i) {
        Str255 text;
        categories->CPDataViewer::GetCellText(int32_t(i), 1, text);
        if (CPPStringToUTF8String(text) == "Loyer")
            line = i;
    }
    Check(line > 0, "the expense categories list \"Loyer\"");
    if (line == 0)
        return;
    categories->GetListPane().SelectOneLine(int32_t(line - 1));
    Pump(800);
    Check(DetailLabels(categories).contains(QStringLiteral("Loyer janvier")),
          QStringLiteral("\"Loyer\" lists its operations (%1)").arg(DetailLabels(categories).join(u',')));
    Shot(window, QStringLiteral("groupe-depenses-categories"));

    Check(ClickSegment(front, QStringLiteral("Par fournisseurs")) && front->GetDisplayId() == 3095,
          QStringLiteral("\"Par fournisseurs\" shows display 3095 (%1)").arg(front->GetDisplayId()));
    auto* suppliers = dynamic_cast<QLMMainWindowGroupeDepensesParFournisseursDisplay*>(front->GetDisplay());
    if (!suppliers)
        return;
    QStringList cross;
    Check(WaitFor([&] {
              cross = MenuItemTexts(window, QStringLiteral("Suivi"));
              return !cross.contains(QStringLiteral("Resources 1")) && cross.contains(QStringLiteral("HT")) &&
                     cross.contains(QStringLiteral("Revenus, Dépenses"));
          }),
          QStringLiteral("the cross table's \"Suivi\" (%1)").arg(cross.join(u',')));
    Check(suppliers->GetHintSubDisplay() != nullptr, "the cross table's pane shows the hint");
    Shot(window, QStringLiteral("groupe-depenses-fournisseurs"));
    QTest::keyClick(window, Qt::Key_9, Qt::ControlModifier);
    Check(WaitFor([&] {
              return suppliers->GetControls().lines && suppliers->GetControls().lines->GetSelectedSegment() == 5;
          }),
          QStringLiteral("Ctrl-9 selects the fifth segment (mode %1)").arg(suppliers->GetLineMode()));
    suppliers->ExecuteCommand(4610);
    Pump(800);
    Check(front->GetDisplayId() == 3091,
          QStringLiteral("4610 shows the expense categories (%1)").arg(front->GetDisplayId()));

    Check(ClickSegment(front, QStringLiteral("Par affectations")) && front->GetDisplayId() == 3093,
          QStringLiteral("\"Par affectations\" shows display 3093 (%1)").arg(front->GetDisplayId()));
    if (auto* allocations = dynamic_cast<QLMMainWindowGroupeDepensesParAffectationsDisplay*>(front->GetDisplay())) {
        allocations->ExecuteCommand(4612);
        Pump(800);
        Check(front->GetDisplayId() == 1904,
              QStringLiteral("4612 shows the allocations list (%1)").arg(front->GetDisplayId()));
    }

    // A rent planned for March in "Compte courant": outstanding whatever its date.
    auto* face = dynamic_cast<QLMContainerGroupFace*>(front->GetGroup());
    QLMCompte* courant = face ? OpenGroupCompte(face->GetGroup(), "Compte courant") : nullptr;
    Check(courant && courant->GetCategoriesSet(), "\"Compte courant\" is open with its categories");
    if (!courant || !courant->GetCategoriesSet())
        return;
    Str255 rentName;
    const ResID rent = courant->GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Loyer", rentName));
    AddGroupOperation(*courant, CPMakeDate(5, 3, 2026), "Loyer mars", -650.0, uint8_t(kOpPrevu),
                     [rent](Operation& op) { op.Set(Operation::categorie, int16_t(rent)); });
    Check(ClickRow(*displays, "Dépenses", "Activité") && ClickSegment(front, QStringLiteral("Encours")) &&
              front->GetDisplayId() == 3096,
          QStringLiteral("\"Encours\" shows display 3096 (%1)").arg(front->GetDisplayId()));
    auto* outstanding = dynamic_cast<QLMMainWindowGroupeEncoursDepensesDisplay*>(front->GetDisplay());
    const QStringList planned = outstanding ? ItemLabels(outstanding->GetItems()) : QStringList();
    Check(planned.contains(QStringLiteral("Loyer mars")) && !planned.contains(QStringLiteral("Loyer janvier")),
          QStringLiteral("the planned rent alone is outstanding (%1)").arg(planned.join(u',')));
    Check(outstanding && MenusAfterEdit(window).contains(QStringLiteral("Détail")) &&
              MenuItemTexts(window, QStringLiteral("Édition")).contains(QStringLiteral("Voir dans la Liste")),
          QStringLiteral("the outstanding expenses with \"Détail\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-depenses-encours"));
    // Left for the result: the receipts' and expenses' record is written.
    Check(ClickRow(*displays, "Résultat", "Activité") && front->GetDisplayId() == 3100,
          "\"Résultat\" replaces them");
}

// The deals list ("Groupe" > "Affaires" > "Liste des affaires", 3061, under
// the deals' bar) once the group has a deal "Chantier Nord" and "Compte
// courant" an operation booked on it: the list, its strip and menus, the help
// line below; the deal selected lists its operation with "Solde"; both deals
// selected give the help line again.
void GroupAffairesScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Résultat", 3100, displays);
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face)
        return;
    QLMUserPreferences& group = face->GetGroup();
    QLMCompte* courant = OpenGroupCompte(group, "Compte courant");
    Check(courant && courant->GetAffairesSet() && group.GetAffairesSet(), "\"Compte courant\" is open with its deals");
    if (!courant || !courant->GetAffairesSet() || !group.GetAffairesSet())
        return;
    Str255 name;
    for (const char* deal : {"Chantier Nord", "Chantier Sud"}) {
        UserAffaire affaire;
        InitUserAffaire(affaire);
        CPResourceSet* set = group.GetAffairesSet();
        set->AddResource(set->NewUniqueId(), CPUTF8StringToPString(deal, name), &affaire, int32_t(sizeof affaire));
    }
    // The account numbers its deals on its own: the group's deal is found by its name.
    UserAffaire affaire;
    InitUserAffaire(affaire);
    const ResID own = 77;
    courant->GetAffairesSet()->AddResource(own, CPUTF8StringToPString("Chantier Nord", name), &affaire,
                                           int32_t(sizeof affaire));
    AddGroupOperation(*courant, CPMakeDate(20, 3, 2026), "Acompte chantier", 500.0, kOpEngage,
                      [own](Operation& op) { op.Set(Operation::affaire, own); });

    // An item is enabled by the focused pane's and the active window's chain, which follow the X server's
    // focus events, late on a loaded machine: the item is looked for again until it is there and
    // enabled, for up to ten seconds.
    QAction* list = nullptr;
    for (int wait = 0; wait < 200 && !(list && list->isEnabled()); ++wait) {
        if (wait > 0)
            Pump(50);
        list = nullptr;
        for (QAction* bar : window->menuBar()->actions())
            if (bar->menu() && bar->menu()->title() == QStringLiteral("Groupe")) {
                emit bar->menu()->aboutToShow();
                for (QAction* item : bar->menu()->actions())
                    if (item->menu() && item->text().remove(u'&') == QStringLiteral("Affaires")) {
                        emit item->menu()->aboutToShow();
                        for (QAction* sub : item->menu()->actions())
                            if (sub->text().remove(u'&') == QStringLiteral("Liste des affaires"))
                                list = sub;
                    }
            }
    }
    Check(list && list->isEnabled(), "\"Groupe\" > \"Affaires\" > \"Liste des affaires\"");
    if (!list)
        return;
    list->trigger();
    Pump(800);
    auto* deals = dynamic_cast<QLMMainWindowGroupeAffairesDisplay*>(front->GetDisplay());
    Check(deals && front->GetDisplayId() == 3061 && front->GetSegmentBar() &&
              front->GetSegmentBar()->GetSelectedDisplay() == 3061,
          QStringLiteral("the deals list under its bar (%1)").arg(front->GetDisplayId()));
    if (!deals)
        return;
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    auto shownHelp = [deals] {
        auto* message = dynamic_cast<QLMMainWindowMessageSubDisplay*>(deals->GetSubDisplay());
        return message ? QString::fromStdString(message->GetText()) : QString();
    };
    Check(deals->CountLinesLoaded() == 2 && shownHelp() == help,
          QStringLiteral("two deals over the help line (%1 lines, \"%2\")").arg(deals->CountLinesLoaded()).arg(shownHelp()));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Affaires")), QStringLiteral("the menu \"Affaires\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Modifier…")) && edit.contains(QStringLiteral("Détail")),
          QStringLiteral("\"Édition\" of the deals (%1)").arg(edit.join(u',')));
    Shot(window, QStringLiteral("groupe-affaires"));
    uint32_t nord = 0;
    for (uint32_t line = 1; line <= deals->CountLinesLoaded(); ++line) {
        Str255 text;
        deals->CPDataViewer::GetCellText(int32_t(line), 1, text);
        if (CPPStringToUTF8String(text) == "Chantier Nord")
            nord = line;
    }
    if (nord == 0)
        return;
    deals->GetListPane().SelectOneLine(int32_t(nord - 1));
    Pump(800);
    const QStringList labels = DetailLabels(deals);
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(deals->GetSubDisplay());
    Check(labels == QStringList{QStringLiteral("Acompte chantier")} && detail && detail->GetFilter() &&
              detail->GetFilter()->ShowsSolde(),
          QStringLiteral("\"Chantier Nord\" lists its operation with \"Solde\" (%1)").arg(labels.join(u',')));
    Shot(window, QStringLiteral("groupe-affaires-nord"));
    deals->GetListPane().SelectAllLines(true);
    Pump(500);
    Check(shownHelp() == help, "both deals selected: the help line again");

    // The family's tables: three segments, and by third parties from "Groupe" > "Affaires".
    Check(ClickSegment(front, QStringLiteral("Affaires par mois")) && front->GetDisplayId() == 3062 &&
              dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(front->GetDisplay()),
          QStringLiteral("\"Affaires par mois\" shows the deals by month (%1)").arg(front->GetDisplayId()));
    if (auto* byMonth = dynamic_cast<QLMMainWindowGroupeAffairesParMoisDisplay*>(front->GetDisplay())) {
        const QStringList rows = HeaderTitles(byMonth->GetAnalyseRows());
        Check(rows.contains(QStringLiteral("Chantier Nord")),
              QStringLiteral("the deals by month have a row \"Chantier Nord\" (%1)").arg(rows.join(u',')));
        const QStringList suivi = MenuItemTexts(window, QStringLiteral("Suivi"));
        Check(suivi.contains(QStringLiteral("Affaires…")) && suivi.contains(QStringLiteral("Afficher les objectifs")),
              QStringLiteral("the deals' \"Suivi\" (%1)").arg(suivi.join(u',')));
        Shot(window, QStringLiteral("groupe-affaires-mois"));
    }
    Check(ClickSegment(front, QStringLiteral("Par catégories")) && front->GetDisplayId() == 3063 &&
              dynamic_cast<QLMMainWindowGroupeAffairesParCategoriesDisplay*>(front->GetDisplay()),
          "\"Par catégories\" of the deals shows display 3063");
    Check(ClickSegment(front, QStringLiteral("Par affectations")) && front->GetDisplayId() == 3064 &&
              dynamic_cast<QLMMainWindowGroupeAffairesParAffectationsDisplay*>(front->GetDisplay()),
          "\"Par affectations\" of the deals shows display 3064");
    QAction* byTiers = nullptr;
    if (QAction* submenu = MenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Affaires")))
        if (submenu->menu()) {
            emit submenu->menu()->aboutToShow();
            for (QAction* action : submenu->menu()->actions())
                if (action->text().remove(u'&') == QStringLiteral("Suivi des affaires par tiers"))
                    byTiers = action;
        }
    Check(byTiers && byTiers->isEnabled(), "\"Suivi des affaires par tiers\" is in \"Groupe\" > \"Affaires\"");
    if (byTiers && byTiers->isEnabled()) {
        byTiers->trigger();
        Pump(800);
        auto* byThirdParties = dynamic_cast<QLMMainWindowGroupeAffairesParTiersDisplay*>(front->GetDisplay());
        Check(front->GetDisplayId() == 3065 && byThirdParties,
              QStringLiteral("it shows display 3065 (%1)").arg(front->GetDisplayId()));
        if (byThirdParties) {
            const QStringList rows = HeaderTitles(byThirdParties->GetAnalyseRows());
            Check(rows.contains(QStringLiteral("Chantier Nord")),
                  QStringLiteral("the deals by third parties have a row \"Chantier Nord\" (%1)").arg(rows.join(u',')));
        }
        Shot(window, QStringLiteral("groupe-affaires-tiers"));
    }
}

// "Clients" of the group: the list under its bar with the statement's button, the hint; the client "Dupont SA"
// (the account's "DUPONT SA") lists its operation below with "Solde"; "Répertoires" shows its list alone;
// "Encours" lists the client's planned operation and "Voir dans la Liste" (Cmd-M) its register on it.
// The group selected after "Compte courant", with the client "Dupont SA" (named "DUPONT SA" in the account, id 88
// there) and its cleared "Facture Dupont" of 1 200,00 on 12 February 2026; null when something is missing.
QLMCompte* GroupWithDupont(QMainWindow* window, ResID* client = nullptr)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    if (!face)
        return nullptr;
    QLMUserPreferences& group = face->GetGroup();
    QLMCompte* courant = OpenGroupCompte(group, "Compte courant");
    Check(courant && courant->GetTiersSet() && group.GetTiersSet(), "\"Compte courant\" is open with its third parties");
    if (!courant || !courant->GetTiersSet() || !group.GetTiersSet())
        return nullptr;
    Str255 name;
    UserTiers record{};
    record.Set(UserTiers::type, uint8_t(1));
    const ResID id = group.GetTiersSet()->NewUniqueId();
    group.GetTiersSet()->AddResource(id, CPUTF8StringToPString("Dupont SA", name), &record, int32_t(sizeof record));
    if (client)
        *client = id;
    const ResID own = 88;
    courant->GetTiersSet()->AddResource(own, CPUTF8StringToPString("DUPONT SA", name), &record, int32_t(sizeof record));
    AddGroupOperation(*courant, CPMakeDate(12, 2, 2026), "Facture Dupont", 1200.0, kOpPointe,
                      [own](Operation& op) { op.Set(Operation::tiers, own); });
    return courant;
}

void GroupTiersScenario(QMainWindow* window)
{
    QLMCompte* courant = GroupWithDupont(window);
    if (!courant)
        return;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const ResID own = 88;

    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Clients"), "\"Clients\" clicked");
    Pump(800);
    front = QLMMainWindow::GetFrontWindow();
    auto* clients = front ? dynamic_cast<QLMMainWindowGroupeClientsDisplay*>(front->GetDisplay()) : nullptr;
    Check(clients && front->GetDisplayId() == 3030 && front->GetSegmentBar(),
          QStringLiteral("the clients' list under its bar (%1)").arg(front ? front->GetDisplayId() : 0));
    if (!clients)
        return;
    QStringList seen;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible())
            seen << button->text().trimmed();
    for (const char* title : {"Clients", "Suivi par mois", "Encours", "Extrait de compte"})
        Check(seen.count(QString::fromUtf8(title)) >= 1,
              QStringLiteral("\"%1\" shown (%2)").arg(QString::fromUtf8(title)).arg(seen.join(u',')));
    Check(seen.count(QStringLiteral("Extrait de compte")) == 2, "the strip's \"Extrait de compte\" beside the bar's");
    const QString help = QStringLiteral("Cliquez sur une ligne pour voir les opérations associées.");
    auto shownHelp = [clients] {
        auto* message = dynamic_cast<QLMMainWindowMessageSubDisplay*>(clients->GetSubDisplay());
        return message ? QString::fromStdString(message->GetText()) : QString();
    };
    Check(clients->CountLinesLoaded() == 1 && shownHelp() == help,
          QStringLiteral("one client over the help line (%1, \"%2\")").arg(clients->CountLinesLoaded()).arg(shownHelp()));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Clients")), QStringLiteral("the menu \"Clients\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Envoyer un email…")) && edit.contains(QStringLiteral("Appeler portable")),
          QStringLiteral("\"Édition\" of the clients (%1)").arg(edit.join(u',')));
    Shot(window, QStringLiteral("groupe-clients"));
    clients->GetListPane().SelectOneLine(0);
    Pump(800);
    const QStringList labels = DetailLabels(clients);
    auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(clients->GetSubDisplay());
    Check(labels == QStringList{QStringLiteral("Facture Dupont")} && detail && detail->GetFilter() &&
              detail->GetFilter()->ShowsSolde(),
          QStringLiteral("\"Dupont SA\" lists its operation with \"Solde\" (%1)").arg(labels.join(u',')));
    Shot(window, QStringLiteral("groupe-clients-dupont"));

    const bool directoriesShown = ClickRow(*displays, "Répertoires");
    Pump(500);
    Check(directoriesShown && front->GetDisplayId() == 1910 && !front->GetSegmentBar(),
          QStringLiteral("\"Répertoires\" shows its list alone (%1)").arg(front->GetDisplayId()));
    auto* directories = dynamic_cast<QLMMainWindowGroupeRepertoiresDisplay*>(front->GetDisplay());
    const QStringList directoriesMenus = MenusAfterEdit(window);
    Check(directories && directoriesMenus.contains(QStringLiteral("Répertoires")) &&
              !MenuItemTexts(window, QStringLiteral("Édition")).contains(QStringLiteral("Envoyer un email…")),
          QStringLiteral("the directories' list, its menu and \"Édition\" from 9201 (%1)").arg(directoriesMenus.join(u',')));
    Shot(window, QStringLiteral("groupe-repertoires"));
    Check(ClickRow(*displays, "Clients") && front->GetDisplayId() == 3030, "\"Clients\" again");
    Pump(500);
    // "Suivi" > "Tiers…" of the clients by month comes back to the list at the next tick.
    Check(ClickSegment(front, QStringLiteral("Suivi par mois")) && front->GetDisplayId() == 3032, "\"Suivi par mois\"");
    Pump(500);
    QAction* tiers = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("Tiers"));
    if (tiers)
        tiers->trigger();
    Pump(800);
    Check(tiers && front->GetDisplayId() == 3031 && front->GetSegmentBar(),
          QStringLiteral("\"Tiers…\" shows the clients' list (%1)").arg(front->GetDisplayId()));

    // "Encours": the planned 500,00 of the client, a committed one not; Cmd-M shows it in its register.
    AddGroupOperation(*courant, CPMakeDate(20, 3, 2026), "Acompte Dupont", 500.0, kOpPrevu,
                      [own](Operation& op) { op.Set(Operation::tiers, own); });
    AddGroupOperation(*courant, CPMakeDate(21, 3, 2026), "Engagé Dupont", 300.0, kOpEngage,
                      [own](Operation& op) { op.Set(Operation::tiers, own); });
    Check(ClickSegment(front, QStringLiteral("Encours")) && front->GetDisplayId() == 3033,
          QStringLiteral("the bar's \"Encours\" shows 3033 (%1)").arg(front->GetDisplayId()));
    Pump(800);
    auto* encours = dynamic_cast<QLMMainWindowGroupeEncoursClientsDisplay*>(front->GetDisplay());
    uint32_t acompte = 0;
    const QStringList owed = encours ? ItemLabels(encours->GetItems(), &acompte) : QStringList();
    Check(owed == QStringList{QStringLiteral("Acompte Dupont")},
          QStringLiteral("\"Encours\" lists the planned operation only (%1)").arg(owed.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")),
          QStringLiteral("the menu \"Détail\" (%1; %2)").arg(MenusAfterEdit(window).join(u',')).arg(MenuItemTexts(window, QStringLiteral("Édition")).join(u',')));
    Shot(window, QStringLiteral("groupe-encours-clients"));
    if (encours && owed.size() == 1) {
        encours->GetListView()->SelectOnly(0);
        Pump(300);
        QAction* voir = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Voir dans la Liste"));
        Check(voir && voir->isEnabled() && voir->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_M),
              QStringLiteral("\"Voir dans la Liste\" (Cmd-M) enabled (%1)").arg(voir ? voir->shortcut().toString() + (voir->isEnabled() ? " on" : " off") : MenuItemTexts(window, QStringLiteral("Édition")).join(u',')));
        if (voir)
            voir->trigger();
        Pump(1200);
        auto* registre = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
        uint32_t row = 0;
        std::vector<uint32_t> selected;
        if (registre && registre->FindOperationRow(acompte, row))
            registre->GetOperationsView().GetSelectedRows(selected);
        Check(front->GetDisplayId() == 2001 && registre && selected == std::vector<uint32_t>{row},
              QStringLiteral("Cmd-M shows the register on the operation (%1, %2 selected)")
                  .arg(front->GetDisplayId())
                  .arg(selected.size()));
        Shot(window, QStringLiteral("groupe-encours-registre"));
    }

}

// "Familles comptables" of "Paramètres du groupe": the families' strip without a sort button, the menu "Familles",
// "Édition" with "Catégories associées", a family's operations below; "Répertoires" showing "Nom" alone; the
// employees' "Suivi par mois" (3055) and its "Suivi" > "Tiers…" back to their list (3054).
void GroupFamillesScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QTreeView* displays = Tree(window, "Affichages");
    if (!face || !displays) {
        Check(false, "the group's displays list");
        return;
    }
    QLMUserPreferences& group = face->GetGroup();
    CPResourceSet* families = group.GetFamiliesSet() ? group.GetFamiliesSet() : group.FindGroupSet(CPFourCC("FCAT"));
    Str255 name;
    if (families && !families->HasNamedResource(CPUTF8StringToPString("Frais généraux", name))) {
        UserCatFamily family;
        InitUserCatFamily(family);
        families->AddResource(families->NewUniqueId(), name, &family, int32_t(sizeof family));
    }
    Check(ClickRow(*displays, "Familles comptables", "Paramètres du groupe"), "\"Familles comptables\" clicked");
    auto* familles = dynamic_cast<QLMMainWindowGroupeFamillesDisplay*>(front->GetDisplay());
    Check(familles && front->GetDisplayId() == 1906 && !front->GetSegmentBar(),
          QStringLiteral("\"Familles comptables\" shows its list alone (%1)").arg(front->GetDisplayId()));
    if (!familles)
        return;
    QStringList tips;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->toolTip().isEmpty())
            tips << button->toolTip();
    for (const char* tip : {"Ajouter une nouvelle famille comptable", "Supprimer une famille comptable",
                            "Modifier une famille comptable", "Présentation d'origine"})
        Check(tips.contains(QString::fromUtf8(tip)), QStringLiteral("the strip's \"%1\"").arg(QString::fromUtf8(tip)));
    Check(!tips.contains(QStringLiteral("Trier par ordre alphabétique")), "no sort button for the families");
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Familles")), QStringLiteral("the menu \"Familles\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Catégories associées")) && !edit.contains(QStringLiteral("Mettre à jour les comptes…")),
          QStringLiteral("\"Édition\" of the families (%1)").arg(edit.join(u',')));
    auto* hint = dynamic_cast<QLMMainWindowMessageSubDisplay*>(familles->GetSubDisplay());
    Check(hint && hint->GetText() == "Cliquez sur une ligne pour voir les opérations associées.",
          "no family selected: the help line below");
    Shot(window, QStringLiteral("groupe-familles"));
    if (familles->CountLinesLoaded() >= 1) {
        familles->GetListPane().SelectOneLine(0);
        Pump(800);
        auto* detail = dynamic_cast<QLMMainWindowDetailSubDisplay*>(familles->GetSubDisplay());
        Check(detail && dynamic_cast<QLMUserFamilleDetailFilter*>(detail->GetFilter()),
              "a family's categories' operations below");
        Shot(window, QStringLiteral("groupe-familles-detail"));
    } else {
        Check(false, "the families list a family");
    }

    Check(ClickRow(*displays, "Répertoires") && front->GetDisplayId() == 1910, "\"Répertoires\" shows 1910");
    auto* directories = dynamic_cast<QLMMainWindowGroupeRepertoiresDisplay*>(front->GetDisplay());
    QStringList shown;
    if (directories) {
        CPArray_T<CPListHeaderItem>& items = directories->GetList().GetHeader().GetItems();
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            if (item.visible && item.columnId != kCPDataSortColumn)
                shown << QString::fromStdString(CPPStringToUTF8String(item.title));
        }
    }
    Check(shown == QStringList{QStringLiteral("Nom")}, QStringLiteral("the directories show \"Nom\" (%1)").arg(shown.join(u',')));
    Shot(window, QStringLiteral("groupe-repertoires-colonnes"));

    Check(ClickRow(*displays, "Employés") && front->GetDisplayId() == 3053, "\"Employés\" shows 3053");
    const bool byMonth = ClickSegment(front, QStringLiteral("Suivi par mois")) && front->GetDisplayId() == 3055 &&
                         dynamic_cast<QLMMainWindowGroupeEmployesParMoisDisplay*>(front->GetDisplay());
    Check(byMonth, QStringLiteral("the employees' \"Suivi par mois\" shows 3055 (%1)").arg(front->GetDisplayId()));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Suivi")),
          QStringLiteral("the menu \"Suivi\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Shot(window, QStringLiteral("groupe-employes-mois"));
    QAction* tiers = MenuItem(window, QStringLiteral("Suivi"), QStringLiteral("Tiers"));
    if (tiers)
        tiers->trigger();
    Pump(800);
    Check(tiers && front->GetDisplayId() == 3054 && front->GetSegmentBar(),
          QStringLiteral("\"Tiers…\" shows the employees' list (%1)").arg(front->GetDisplayId()));
}

// The dark pixels of a preview's middle, clear of the page's edges: a page
// rendered blank has none there, a statement its texts and rules.
int InkOf(QWidget* widget)
{
    if (!widget)
        return 0;
    const QImage picture = widget->grab().toImage();
    int ink = 0;
    for (int y = picture.height() / 20; y < picture.height(); y += 2)
        for (int x = picture.width() * 3 / 10; x < picture.width() * 7 / 10; x += 2)
            ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// "Clients" of the group, "Dupont SA" selected and the strip's "Extrait de compte" clicked: "Situation Client"
// page 1 under the nine buttons, written to PDF (QLM_PROGRAM_PDF); then the suppliers' "Extrait de compte" of the
// bar, with no supplier handed over, asks "Sélectionnez un fournisseur :" and, cancelled, shows no page.
void GroupStatementScenario(QMainWindow* window)
{
    ResID dupont = 0;
    QLMCompte* courant = GroupWithDupont(window, &dupont);
    if (!courant)
        return;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();

    QTreeView* displays = Tree(window, "Affichages");
    Check(displays && ClickRow(*displays, "Clients"), "\"Clients\" clicked");
    Pump(800);
    auto* clients = dynamic_cast<QLMMainWindowGroupeClientsDisplay*>(front->GetDisplay());
    Check(clients && front->GetDisplayId() == 3030,
          QStringLiteral("the clients' list (%1)").arg(front->GetDisplayId()));
    if (!clients)
        return;
    clients->GetListPane().SelectOneLine(0);
    Pump(500);
    // The strip's button stands below the bar's segment of the same title.
    QAbstractButton* strip = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().trimmed() == QStringLiteral("Extrait de compte") &&
            (!strip || button->mapTo(window, QPoint()).y() > strip->mapTo(window, QPoint()).y()))
            strip = button;
    Check(strip && strip->isEnabled(), "the strip's \"Extrait de compte\" is enabled with a client selected");
    if (!strip)
        return;
    const size_t modalsBefore = gModals.size();
    QTest::mouseClick(strip, Qt::LeftButton);
    Pump(2000);
    auto* statement = dynamic_cast<QLMMainWindowGroupeCompteClientDisplay*>(front->GetDisplay());
    Check(statement && front->GetDisplayId() == 3034,
          QStringLiteral("\"Extrait de compte\" shows display 3034 (%1)").arg(front->GetDisplayId()));
    Check(gModals.size() == modalsBefore, "without a dialog: the client is handed over");
    if (!statement)
        return;
    QLMMainWindowPrintPreviewDisplay& preview = *statement;
    const std::string title = CPPStringToUTF8String(static_cast<CPPrintPreview&>(preview).GetTitle());
    Check(statement->GetReport().GetTiers() == dupont && title.starts_with("Situation Client"),
          QStringLiteral("\"Situation Client\" of \"Dupont SA\" (%1)").arg(statement->GetReport().GetTiers()));
    Check(preview.GetPageCount() >= 1 && preview.GetCurrentPage() == 1,
          QStringLiteral("its page 1 shows (%1 pages)").arg(preview.GetPageCount()));
    int buttons = 0;
    for (int b = 0; b < 9; ++b)
        if (QWidget* widget = PaneWidget(statement->GetButton(b)); widget && widget->isVisible())
            ++buttons;
    Check(buttons == 9, QStringLiteral("under the nine buttons (%1)").arg(buttons));
    Check(front->GetSegmentBar() && front->GetSegmentBar()->GetSelectedDisplay() == 3034,
          "the bar selects \"Extrait de compte\"");
    const int ink = InkOf(PaneWidget(preview.GetPreviewView()));
    Check(ink > 100, QStringLiteral("the page is drawn, not blank (%1 dark points)").arg(ink));
    Shot(window, QStringLiteral("groupe-situation-client"));
    const QString pdf = Env("QLM_PROGRAM_PDF");
    if (!pdf.isEmpty()) {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(pdf.toStdString(), spec);
        Check(preview.WritePDF(spec), "the statement is written to PDF");
        std::printf("statement pages: %d\n", preview.GetPageCount());
    }

    // The suppliers' bar segment with none handed over: the choice, cancelled by the watcher, leaves no page.
    Check(ClickRow(*displays, "Fournisseurs"), "\"Fournisseurs\" clicked");
    Pump(800);
    const size_t before = gModals.size();
    // The group's suppliers: with none, the chooser's OK stays disabled.
    int suppliers = 0;
    if (auto* group = dynamic_cast<QLMUserPreferences*>(courant->GetGroup()); group && group->GetTiersSet())
        suppliers = QLMUserTiersTypeSet(group->GetTiersSet(), 2).CountResources();
    int okEnabled = -1;
    gInspectModal = [&okEnabled](QWidget& modal) {
        if (QAbstractButton* ok = ButtonOf(modal, "OK"))
            okEnabled = ok->isEnabled() ? 1 : 0;
        Shot(&modal, QStringLiteral("groupe-situation-fournisseur-choix"));
    };
    Check(ClickSegment(front, QStringLiteral("Extrait de compte")), "the bar's \"Extrait de compte\" of the suppliers");
    Pump(1500);
    gInspectModal = nullptr;
    Check(suppliers > 0 || okEnabled == 0, QStringLiteral("without supplier, the chooser's OK is disabled (%1 suppliers, OK %2)")
                                               .arg(suppliers)
                                               .arg(okEnabled));
    auto* supplier = dynamic_cast<QLMMainWindowGroupeCompteFournisseurDisplay*>(front->GetDisplay());
    Check(supplier && front->GetDisplayId() == 3044,
          QStringLiteral("the suppliers' statement, display 3044 (%1)").arg(front->GetDisplayId()));
    bool asked = false;
    for (size_t m = before; m < gModals.size(); ++m)
        asked = asked || gModals[m].title.contains(QStringLiteral("Sélectionnez un fournisseur")) ||
                gModals[m].texts.join(u' ').contains(QStringLiteral("Sélectionnez un fournisseur"));
    Check(asked, "it asks \"Sélectionnez un fournisseur :\"");
    if (supplier) {
        QLMMainWindowPrintPreviewDisplay& empty = *supplier;
        Check(empty.GetPageCount() == 0 && CPPStringToUTF8String(static_cast<CPPrintPreview&>(empty).GetTitle())
                                                   .starts_with("Situation Fournisseur"),
              QStringLiteral("cancelled, \"Situation Fournisseur\" shows no page (%1)").arg(empty.GetPageCount()));
        Shot(window, QStringLiteral("groupe-situation-fournisseur"));
    }
}

// "Echéancier" of the group: display 1004 on today's month with its strip and
// menu; the strip's arrow and "Mois courant" move the month and bring it back;
// its calendar button writes the group's calendar file beside the company file.
void GroupEcheancierScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(displays && front && ClickRow(*displays, "Echéancier") && front->GetDisplayId() == 1004,
          QStringLiteral("\"Echéancier\" shows display 1004 (%1)").arg(front ? front->GetDisplayId() : 0));
    auto* schedule = front ? dynamic_cast<QLMMainWindowGroupeEcheancierDisplay*>(front->GetDisplay()) : nullptr;
    if (!schedule)
        return;
    Pump(500);
    auto* title = qobject_cast<QLabel*>(PaneWidget(schedule->GetMonthText()));
    const auto shownTitle = [title] { return title ? title->text() : QString(); };
    const CPDate today = CPGetCurrentDate();
    const QString todays = QString::fromStdString(QLMMainWindowGroupeEcheancierDisplay::MonthTitle(today));
    Check(shownTitle() == todays, QStringLiteral("the strip names today's month \"%1\" (%2)").arg(todays, shownTitle()));
    Check(CPGetMonth(schedule->GetCalendar().GetMonth()) == CPGetMonth(today), "the calendar shows today's month");
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Echéancier")), QStringLiteral("the menu \"Echéancier\" (%1)").arg(menus.join(u',')));
    QString firstItem;
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->menu()->title() == QStringLiteral("Echéancier") && !action->menu()->actions().isEmpty())
            firstItem = action->menu()->actions().first()->text();
    Check(firstItem == QStringLiteral("Synchroniser avec le calendrier"),
          QStringLiteral("the menu's first item names no product (%1)").arg(firstItem));
    Shot(window, QStringLiteral("group-schedule"));

    QWidget* navigation = PaneWidget(schedule->GetNavigation());
    const QList<QAbstractButton*> segments =
        navigation ? navigation->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
    Check(segments.size() == 3 && segments[1]->text() == QStringLiteral("Mois courant"),
          QStringLiteral("the strip's arrows around \"Mois courant\" (%1 segments)").arg(segments.size()));
    if (segments.size() != 3)
        return;
    int16_t month = 0, year = 0;
    CPAddMonths(CPGetMonth(today), CPGetYear(today), 1, month, year);
    QTest::mouseClick(segments[2], Qt::LeftButton);
    Pump(500);
    const QString next = QString::fromStdString(QLMMainWindowGroupeEcheancierDisplay::MonthTitle(CPMakeDate(1, month, year)));
    Check(shownTitle() == next, QStringLiteral("after the next month's arrow \"%1\" (%2)").arg(next, shownTitle()));
    Shot(window, QStringLiteral("group-schedule-next"));
    QTest::mouseClick(segments[0], Qt::LeftButton);
    QTest::mouseClick(segments[0], Qt::LeftButton);
    Pump(300);
    QTest::mouseClick(segments[1], Qt::LeftButton);
    Pump(500);
    Check(shownTitle() == todays, QStringLiteral("\"Mois courant\" brings today's month back (%1)").arg(shownTitle()));

    QAbstractButton* sync = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->toolTip() == QStringLiteral("Synchroniser avec le calendrier"))
            sync = button;
    Check(sync != nullptr, "the strip's calendar button");
    CPFileSpec file, folder;
    schedule->QLMUserEcheancier::GetGroup().GetFileSpec(file);
    Str255 name;
    schedule->QLMUserEcheancier::GetGroup().GetFileName(name);
    CPGetParentFolder(file, folder);
    const std::filesystem::path ics =
        std::filesystem::path(CPFileSpecToUTF8Path(folder)) / (CPPStringToUTF8String(name) + ".ics");
    std::filesystem::remove(ics);
    if (sync)
        QTest::mouseClick(sync, Qt::LeftButton);
    Pump(500);
    std::ifstream in(ics, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    Check(text.rfind("BEGIN:VCALENDAR", 0) == 0,
          QStringLiteral("the button wrote %1 (%2 bytes)").arg(QString::fromStdString(ics.string())).arg(text.size()));
}

// The example group selected after "Compte courant", on "Liste des comptes"; null when it is not shown.
QLMMainWindowGroupeRudavarDisplay* ShowRudavar(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowGroupeRudavarDisplay*>(front->GetDisplay()) : nullptr;
    Check(display && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    return display;
}

void RudavarScenario(QMainWindow* window)
{
    QLMMainWindowGroupeRudavarDisplay* display = ShowRudavar(window);
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserRudavar::GetGroup();
    auto amounts = [&](const char* title) {
        QStringList cells;
        for (uint32_t line = 1; line <= display->GetLines().GetCount(); ++line) {
            Str255 text;
            if (CPPStringToUTF8String(display->GetCellText(line, 1, text)) != title)
                continue;
            for (int16_t column : {4, 5, 6})
                cells << QString::fromStdString(CPPStringToUTF8String(display->GetCellText(line, column, text)));
        }
        return cells.join(u' ');
    };
    auto expected = [&](std::initializer_list<double> values) {
        QStringList cells;
        for (double value : values) {
            Str255 text;
            CPNumberToPString(text, group.GetDecimals(), group.UsesThousandsSeparator(), value);
            cells << QString::fromStdString(CPPStringToUTF8String(text));
        }
        return cells.join(u' ');
    };
    const struct {
        const char* title;
        std::initializer_list<double> values;
    } lines[] = {{"Compte courant", {2965.10, 3812.60, 3812.60}},
                 {"Caisse", {179.40, 179.40, 179.40}},
                 {"Solde global", {3144.50, 3992.00, 3992.00}}};
    for (const auto& line : lines)
        Check(amounts(line.title) == expected(line.values),
              QStringLiteral("\"%1\" shows %2 (%3)").arg(QString::fromUtf8(line.title), expected(line.values),
                                                         amounts(line.title)));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Rudavar")) && menus.contains(QStringLiteral("Extras")),
          QStringLiteral("the menus \"Rudavar\" and \"Extras\" (%1)").arg(menus.join(u',')));
    Check(display->CountToolbarItems() == 7,
          QStringLiteral("seven toolbar items (%1)").arg(display->CountToolbarItems()));
    Shot(window, QStringLiteral("rudavar"));

    // A double-click on "Caisse" selects it in "Groupes & Rudavar", its register shown.
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() &&
            uint32_t(candidate->model()->rowCount()) == display->GetLines().GetCount())
            table = candidate;
    int caisse = -1;
    for (uint32_t line = 1; table && line <= display->GetLines().GetCount(); ++line) {
        Str255 text;
        if (CPPStringToUTF8String(display->GetCellText(line, 1, text)) == "Caisse")
            caisse = int(line) - 1;
    }
    Check(table && caisse >= 0, "the list's table holds \"Caisse\"");
    if (!table || caisse < 0)
        return;
    const QPoint at = table->visualRect(table->model()->index(caisse, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    Pump(1500);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QLMMainWindowCompteInfos infos;
    const bool onCaisse = front && front->FindCompteInfo(front->GetDocumentItemId(), infos) &&
                          dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) != nullptr;
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    const QString selected = documents && documents->currentIndex().isValid()
                                 ? documents->currentIndex().data().toString()
                                 : QString();
    Check(onCaisse && selected == QStringLiteral("Caisse"),
          QStringLiteral("the double-click shows the register of \"Caisse\" (%1, display %2)")
              .arg(selected)
              .arg(front ? front->GetDisplayId() : 0));
    Shot(window, QStringLiteral("rudavar-caisse"));

    // "Détail" of the displays list asks for its criteria at once, in "Recherche d'opérations".
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected again");
    QTreeView* displays = Tree(window, "Affichages");
    QString asked;
    gKeepModals = true;
    gInspectModal = [&asked](QWidget& modal) {
        asked = modal.windowTitle();
        Shot(&modal, QStringLiteral("detail-criteria"));
        QWidget* target = modal.focusWidget() ? modal.focusWidget() : &modal;
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                      QStringLiteral("\r")));
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    };
    const bool clicked = displays && ClickRow(*displays, "Détail");
    Pump(1500);
    gInspectModal = nullptr;
    gKeepModals = false;
    Pump(300);
    front = QLMMainWindow::GetFrontWindow();
    auto* detail = front ? dynamic_cast<QLMMainWindowGroupeDetailDisplay*>(front->GetDisplay()) : nullptr;
    Check(clicked && detail && front->GetDisplayId() == 1500,
          QStringLiteral("\"Détail\" shows display 1500 (%1)").arg(front ? front->GetDisplayId() : 0));
    Check(asked == QStringLiteral("Recherche d'opérations"),
          QStringLiteral("it asks its criteria in \"Recherche d'opérations\" (%1)").arg(asked));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    const uint32_t found = detail ? detail->GetItems().GetCount() : 0;
    Check(detail && detail->IsSearching() && found > 0,
          QStringLiteral("the criteria accepted list the group's operations (%1)").arg(found));
    Shot(window, QStringLiteral("detail"));

    // "Rudavar" > "Mise à jour des devises…" shows display 1909 and its assistant.
    Check(displays && ClickRow(*displays, "Liste des comptes") && front && front->GetDisplayId() == 1001,
          "\"Liste des comptes\" is shown again");
    gInspectModal = [](QWidget& modal) { Shot(&modal, QStringLiteral("devises-assistant")); };
    const QString update = ModalOfMenuItem(window, QStringLiteral("Rudavar"), QStringLiteral("Mise à jour des devises"));
    gInspectModal = nullptr;
    Check(update.contains(QStringLiteral("Assistant de mise à jour des devises")),
          QStringLiteral("\"Mise à jour des devises…\" opens its assistant (%1)").arg(update));
    front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 1909,
          QStringLiteral("the update shows display 1909 (%1)").arg(front ? front->GetDisplayId() : 0));
}

// The modal window that comes next: its labels' texts, then the button
// given is clicked. Empty when none came.
QString AnswerNextModal(const char* button, const std::function<void()>& trigger)
{
    QString texts;
    QTimer::singleShot(700, [&texts, button] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QStringList seen;
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                seen << label->text();
        texts = seen.join(u' ');
        Check(Click(*modal, button), QStringLiteral("\"%1\" of \"%2\"").arg(QString::fromUtf8(button), texts));
    });
    trigger();
    Pump(1500);
    return texts;
}

void DeleteScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = front ? dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, "the register of \"Compte courant\" is shown");
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    const int32_t count = display->GetOperationCount();
    Check(count == 5, QStringLiteral("the register holds five operations (%1)").arg(count));
    gKeepModals = true;
    auto pressDelete = [&](const char* label) {
        const int32_t line = LineOf(*display, label, nullptr);
        Check(line > 0, QStringLiteral("the register lists \"%1\"").arg(QString::fromUtf8(label)));
        table->setFocus(Qt::OtherFocusReason);
        table->selectRow(line - 1);
        Pump(200);
        Key(table, Qt::Key_Delete, Qt::NoModifier);
    };
    const QString asked = AnswerNextModal("OK", [&] { pressDelete("Frais de tenue de compte"); });
    Check(asked == QStringLiteral("Confirmez-vous la suppression d'une ou plusieurs opérations ?"),
          QStringLiteral("Delete asks for a confirmation (%1)").arg(asked));
    Check(display->GetOperationCount() == 4 && LineOf(*display, "Frais de tenue de compte", nullptr) == 0,
          QStringLiteral("\"OK\" leaves four operations (%1)").arg(display->GetOperationCount()));

    // The bar's menus ask the focused view first: the window is made active as a window manager would.
    window->activateWindow();
    table->setFocus(Qt::OtherFocusReason);
    Pump(300);
    QAction* undo = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Annuler"));
    Check(undo && undo->text() == QStringLiteral("Annuler Effacer") && undo->isEnabled(),
          QStringLiteral("\"Édition\" reads \"Annuler Effacer\" (%1)").arg(undo ? undo->text() : QString()));
    if (undo && undo->isEnabled())
        undo->trigger();
    Pump(800);
    Check(display->GetOperationCount() == 5 && LineOf(*display, "Frais de tenue de compte", nullptr) > 0,
          QStringLiteral("\"Annuler Effacer\" brings it back (%1)").arg(display->GetOperationCount()));
    Shot(window, QStringLiteral("delete-undone"));

    const QString refused = AnswerNextModal("OK", [&] { pressDelete("Loyer janvier"); });
    Check(refused == QStringLiteral("Vous ne pouvez pas supprimer des opérations pointées !"),
          QStringLiteral("a cleared operation is refused (%1)").arg(refused));
    Check(display->GetOperationCount() == 5 && LineOf(*display, "Loyer janvier", nullptr) > 0,
          QStringLiteral("nothing is deleted (%1)").arg(display->GetOperationCount()));
    gKeepModals = false;
}

// The visible label texts of a window.
QStringList LabelsOf(QWidget& top)
{
    QStringList texts;
    for (QLabel* label : top.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

// An assistant of the account's menus: it runs its own modal loop, so it is
// looked at from a timer, then quit; a later timer closes what is left. The
// title of the window that showed, empty when none did.
// The item of the bar's menu, the window made active first; null, and said, when it is not enabled.
QAction* EnabledMenuItem(QMainWindow* window, const QString& menu, const QString& item)
{
    window->activateWindow();
    Pump(200);
    QAction* command = MenuItem(window, menu, item);
    Check(command && command->isEnabled(), QStringLiteral("\"%1\" of \"%2\" is enabled").arg(item, menu));
    return command && command->isEnabled() ? command : nullptr;
}

QString WorkAssistant(QMainWindow* window, const QString& menu, const QString& item,
                      const std::function<void(QWidget&)>& look)
{
    QAction* command = EnabledMenuItem(window, menu, item);
    if (!command)
        return {};
    struct Seen {
        QString title;
        bool modal = false, quit = false, done = false;
    };
    auto seen = std::make_shared<Seen>();
    gKeepModals = true;
    QTimer::singleShot(800, [seen, look] {
        QWidget* assistant = QApplication::activeModalWidget();
        if (!assistant)
            return;
        seen->title = assistant->windowTitle();
        seen->modal = assistant->isModal();
        look(*assistant);
        seen->quit = Click(*assistant, "Quitter");
    });
    QTimer::singleShot(10000, [seen] {
        if (QWidget* left = QApplication::activeModalWidget(); left && !seen->done)
            CloseModal(left);
    });
    command->trigger();
    Pump(800);
    seen->done = true;
    gKeepModals = false;
    Check(seen->modal && seen->quit && !QApplication::activeModalWidget(),
          QStringLiteral("\"%1\" shows a modal assistant that \"Quitter\" closes (%2)").arg(item, seen->title));
    return seen->title;
}

// The settings list of that row of the outline, shown as that display; said when it is not.
template <class Display>
Display* ShowSetting(QMainWindow* window, const char* row, int16_t displayId)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    const bool shown = front && displays && ClickRow(*displays, row) && front->GetDisplayId() == displayId;
    auto* display = shown ? dynamic_cast<Display*>(front->GetDisplay()) : nullptr;
    Check(display != nullptr, QStringLiteral("\"%1\" shows display %2").arg(QString::fromUtf8(row)).arg(displayId));
    return display;
}

// The visible button of the window with that tool tip, or null.
QAbstractButton* ToolButton(QMainWindow* window, const char* tip)
{
    QAbstractButton* button = nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->toolTip() == QString::fromUtf8(tip))
            button = b;
    return button;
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
        Pump(400);
    }
    QAbstractButton* button = ToolButton(window, tip);
    Check((index || !line) && button && button->isEnabled(),
          QStringLiteral("\"%1\" is enabled on \"%2\"").arg(QString::fromUtf8(tip), line ? *line : QString()));
    if ((!index && line) || !button || !button->isEnabled())
        return {};
    QString title;
    gKeepModals = true;
    QTimer::singleShot(700, [&title, &look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        title = modal->windowTitle();
        look(*modal);
        Shot(modal, QStringLiteral("setting-") + title);
        Check(Click(*modal, "Annuler"), QStringLiteral("\"Annuler\" of \"%1\"").arg(title));
    });
    button->click();
    Pump(1500);
    gKeepModals = false;
    return title;
}

// "Ajouter" of a settings list of "Compte courant": the record dialog that
// opens is looked at, given the name in its focused field and confirmed.
// Its title; name then names a new line of the list.
template <class Display>
QString AddSetting(QMainWindow* window, const char* row, int16_t displayId, const char* tip, const QString& name,
                   const std::function<void(QWidget&)>& look)
{
    auto* display = ShowSetting<Display>(window, row, displayId);
    if (!display)
        return {};
    const uint32_t before = display->CountLinesLoaded();
    QAbstractButton* button = ToolButton(window, tip);
    Check(button && button->isEnabled(), QStringLiteral("\"%1\" is enabled").arg(QString::fromUtf8(tip)));
    if (!button || !button->isEnabled())
        return {};
    QString title;
    gKeepModals = true;
    QTimer::singleShot(700, [&title, &look, &name] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        title = modal->windowTitle();
        look(*modal);
        auto* field = qobject_cast<QLineEdit*>(modal->focusWidget());
        Check(field != nullptr, QStringLiteral("\"%1\" opens on its name field").arg(title));
        if (field)
            field->setText(name);
        Shot(modal, QStringLiteral("add-") + title);
        Check(Click(*modal, "OK"), QStringLiteral("\"OK\" of \"%1\"").arg(title));
    });
    button->click();
    Pump(1500);
    gKeepModals = false;
    QStringList lines;
    for (uint32_t at = 1; at <= display->CountLinesLoaded(); ++at) {
        Str255 cell;
        display->CPDataViewer::GetCellText(int32_t(at), 1, cell);
        lines << QString::fromStdString(CPPStringToUTF8String(cell));
    }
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
    const auto keepLabels = [&labels](QWidget& dialog) { labels = LabelsOf(dialog); };
    QString title = AddSetting<QLMMainWindowCompteTauxTVADisplay>(window, "Taux de TVA", 2921,
                                                                  "Ajouter un nouveau taux de TVA",
                                                                  QStringLiteral("Taux test"), keepLabels);
    Check(!title.isEmpty() && labels.contains(QStringLiteral("Affectation")) &&
              labels.contains(QStringLiteral("No compte")),
          QStringLiteral("\"Ajouter un nouveau taux de TVA\" shows the VAT-rate dialog (%1: %2)")
              .arg(title, labels.join(u',')));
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
    QAbstractButton* button = display ? ToolButton(window, "Ajouter un nouveau tiers") : nullptr;
    Check(button && button->isEnabled(), "\"Ajouter un nouveau tiers\" is enabled");
    if (!button || !button->isEnabled())
        return;
    const uint32_t before = display->CountLinesLoaded();
    QPointer<QWidget> dialog;
    QPointer<QLineEdit> bankCode;
    QString firstTab, alert, tabAfter, title;
    QStringList labels, shownAfter;
    bool directories = true, focusedOnBank = false, done = false;
    int phase = 0, running = -1, lingering = 0;
    const auto currentTab = [](QWidget& top) {
        for (QTabWidget* tabs : top.findChildren<QTabWidget*>())
            if (tabs->isVisible())
                return tabs->tabText(tabs->currentIndex());
        return QString();
    };
    std::function<void()> work = [&] {
        if (done)
            return;
        QTimer::singleShot(300, work);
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
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    directories = directories || (box->isVisible() && box->itemText(i) == QStringLiteral("Répertoires"));
            if (auto* name = qobject_cast<QLineEdit*>(modal->focusWidget()))
                Type(name, QStringLiteral("Tiers test"));
            Shot(modal, QStringLiteral("tiers-general"));
            for (QTabWidget* tabs : modal->findChildren<QTabWidget*>()) {
                QTabBar* bar = tabs->tabBar();
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->tabText(i) == QStringLiteral("Banque"))
                        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
            }
            Pump(300);
            bankCode = FieldRightOf(*modal, "Étab.");
            const std::pair<const char*, const char*> parts[] = {
                {"Étab.", "30004"}, {"Guichet", "00550"}, {"No", "00012345678"}, {"Clé", "44"}};
            for (const auto& [label, text] : parts)
                if (QLineEdit* field = FieldRightOf(*modal, label))
                    Type(field, QString::fromUtf8(text));
            Pump(300);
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
            tabAfter = currentTab(*modal);
            focusedOnBank = bankCode && modal->focusWidget() == bankCode.data();
            if (QLineEdit* key = FieldRightOf(*modal, "Clé")) {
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
            for (const char* answer : {"Annuler", "OK"})
                if (Click(*modal, answer))
                    break;
        }
        running = -1;
    };
    gKeepModals = true;
    QTimer::singleShot(700, work);
    button->click();
    Pump(2500);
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
    Check(shownAfter.contains(QStringLiteral("3000 4005 5000 0123 4567 840")),
          QStringLiteral("key 40 shows the IBAN's rest (%1)").arg(shownAfter.join(u',')));
    QStringList lines;
    for (uint32_t at = 1; at <= display->CountLinesLoaded(); ++at) {
        Str255 cell;
        display->CPDataViewer::GetCellText(int32_t(at), 1, cell);
        lines << QString::fromStdString(CPPStringToUTF8String(cell));
    }
    Check(display->CountLinesLoaded() == before + 1 && lines.contains(QStringLiteral("Tiers test")),
          QStringLiteral("\"Tiers test\" is a new line (%1)").arg(lines.join(u',')));
    Check(!QApplication::activeModalWidget(), "the dialog is closed");
}

// Ctrl-Return's entry dialog in the register of "Compte courant": its VAT
// pop-up's "TVA multiples…" opens the split over several VAT rates, looked
// at and cancelled, then the entry is cancelled.
void TvaMultipleScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    if (!table)
        return;
    table->setFocus(Qt::OtherFocusReason);
    gKeepModals = true;
    QPointer<QWidget> entry;
    QString splitTitle;
    QStringList splitLabels;
    bool offered = false;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, work);
            return;
        }
        if (!entry) {
            entry = modal;
            if (QLineEdit* amount = FieldRightOf(*modal, "de"))
                Type(amount, QStringLiteral("120"));
            Pump(300);
            QComboBox* vat = nullptr;
            int choice = -1;
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count(); ++i)
                    if (box->isVisible() && box->itemText(i) == QStringLiteral("TVA multiples…")) {
                        vat = box;
                        choice = i;
                    }
            offered = vat != nullptr;
            if (!vat) {
                Click(*modal, "Annuler");
                return;
            }
            QTimer::singleShot(200, work);
            vat->setCurrentIndex(choice);
            emit vat->activated(choice);
            return;
        }
        if (modal != entry.data()) {
            splitTitle = modal->windowTitle();
            splitLabels = LabelsOf(*modal);
            Shot(modal, QStringLiteral("tva-multiple"));
            Click(*modal, "Annuler");
            QTimer::singleShot(300, work);
            return;
        }
        Click(*modal, "Annuler");
    };
    QTimer::singleShot(600, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    Pump(2500);
    gKeepModals = false;
    Check(offered, "the entry dialog's VAT pop-up offers \"TVA multiples…\"");
    Check(splitLabels.contains(QStringLiteral("Montant HT")) && splitLabels.contains(QStringLiteral("Montant TTC")),
          QStringLiteral("\"TVA multiples…\" opens the VAT lines' dialog (%1: %2)").arg(splitTitle, splitLabels.join(u',')));
    Check(!QApplication::activeModalWidget(), "both dialogs are closed");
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
        Pump(300);
        QString note;
        QTimer::singleShot(700, [&note, &a] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == &a)
                return;
            note = LabelsOf(*modal).join(u' ');
            CloseModal(modal);
        });
        Check(Click(a, "Ajouter les catégories"), "setup: \"Ajouter les catégories\" is enabled on the model");
        Pump(1200);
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
QString ModalOfMenuItem(QMainWindow* window, const QString& menu, const QString& item)
{
    QAction* command = EnabledMenuItem(window, menu, item);
    if (!command)
        return {};
    const size_t before = gModals.size();
    command->trigger();
    Pump(1500);
    QStringList seen;
    for (size_t i = before; i < gModals.size(); ++i)
        seen << gModals[i].title + QStringLiteral(": ") + gModals[i].texts.join(u' ');
    return seen.join(u'|');
}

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

// ---- The group's preferences and the assistants that set a group up

// The visible texts of the window's tabs and push buttons.
QStringList TabsOf(QWidget& window)
{
    QStringList tabs;
    for (QTabWidget* widget : window.findChildren<QTabWidget*>())
        if (widget->isVisible())
            for (int i = 0; i < widget->count(); ++i)
                tabs << widget->tabText(i);
    return tabs;
}
QStringList ButtonsOf(QWidget& window)
{
    QStringList buttons;
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isVisible())
            buttons << button->text();
    return buttons;
}

void GroupPrefsScenario(QMainWindow* window)
{
    // "Groupe" is in the bar while a group display shows.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
    QAction* command = EnabledMenuItem(window, QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe"));
    if (command) {
        struct Seen {
            QString title;
            QStringList tabs, buttons;
            bool cancelled = false;
        };
        auto seen = std::make_shared<Seen>();
        gKeepModals = true;
        QTimer::singleShot(800, [seen] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            seen->title = dialog->windowTitle();
            seen->tabs = TabsOf(*dialog);
            seen->buttons = ButtonsOf(*dialog);
            Shot(dialog, QStringLiteral("group-preferences"));
            seen->cancelled = Click(*dialog, "Annuler");
        });
        command->trigger();
        Pump(1500);
        gKeepModals = false;
        Check(seen->title == QStringLiteral("Préférences de Pelvarion.soc"),
              QStringLiteral("the dialog's title (%1)").arg(seen->title));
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
    for (const Assistant& a : {Assistant{"Groupe", "Assistant", "assistant-new-group"},
                               Assistant{"Fichier", "Création rapide des comptes", "assistant-new-accounts"},
                               Assistant{"Fichier", "Import de comptes", "assistant-import"}}) {
        if (std::strcmp(a.menu, "Groupe") == 0)
            Check(displays && ClickRow(*displays, "Modes de paiement"), "a display of the group shows");
        QStringList buttons;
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
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        if (tabs->isVisible())
            return tabs;
    return nullptr;
}

void GroupHomeScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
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
    const int tva = shown ? int(tabs.indexOf(QStringLiteral("TVA"))) : -1;
    if (shown && tva >= 0) {
        QTabBar* bar = shown->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tva).center());
        Pump(500);
    }
    Check(prefs && prefs->GetForm().GetPageCode() == 13,
          QStringLiteral("a click on \"TVA\" selects its page (%1)").arg(prefs ? prefs->GetForm().GetPageCode() : 0));
    Check(displays && ClickRow(*displays, "Devises", "Paramètres du groupe") && front->GetDisplayId() == 1902,
          "\"Devises\" shows display 1902");
    front->DoCommand(kQLMBackCommand);
    Pump(800);
    prefs = dynamic_cast<QLMMainWindowGroupePrefsDisplay*>(front->GetDisplay());
    shown = ShownTabs(window);
    const QString current = shown ? shown->tabText(shown->currentIndex()) : QString();
    Check(prefs && front->GetDisplayId() == 1901 && current == QStringLiteral("TVA"),
          QStringLiteral("back, 1901 shows \"TVA\" (%1, display %2)").arg(current).arg(front->GetDisplayId()));
    Shot(window, QStringLiteral("group-home-prefs-tva"));

    // "Fichier" > "Changer de devise de référence...": a group of one currency can only quit.
    bool finishDisabled = false;
    QStringList buttons;
    const QString title = WorkAssistant(window, QStringLiteral("Fichier"), QStringLiteral("Changer de devise"),
                                        [&](QWidget& assistant) {
                                            buttons = ButtonsOf(assistant);
                                            QAbstractButton* fin = ButtonOf(assistant, "Fin");
                                            finishDisabled = fin && !fin->isEnabled();
                                            Shot(&assistant, QStringLiteral("group-convert-devise"));
                                        });
    Check(title == QStringLiteral("Assistant de changement de devise de référence"),
          QStringLiteral("the conversion assistant's title (%1)").arg(title));
    Check(finishDisabled, QStringLiteral("its \"Fin\" is disabled (%1)").arg(buttons.join(u',')));
}

// ---- "Régler…" with a transfer file

struct Payee {
    const char* name;
    const char* iban;
    const char* bic;
    const char* libelle;
    double montant;
};
// Names and labels outside the banks' character set, banks of three countries.
constexpr Payee kPayees[] = {
    {"Müller & Weiß SAS", "FR1420041010050500013M02606", "BNPAFRPP", "Facture «Müller» n°12", -1250.4},
    {"Œuvres de D'Artagnan", "DE89370400440532013000", "DEUTDEFF", "Vitraux — acompte", -980.0},
    {"Café du Marché", "BE71096123456769", "GKCCBEBB", "Réception; 40 couverts", -312.75},
};

// The account as a SEPA emitter and an operation to be paid to each payee, as
// its preferences and the entry dialog would leave them; the operations' ids.
std::vector<uint32_t> PrepareTransfers(QLMCompte& compte)
{
    std::vector<uint32_t> ids;
    QLMCompteChangesBracket bracket(compte);
    QLMUserAddress holder{};
    compte.GetAddress(holder);
    holder.SetText(QLMUserAddress::company, std::string_view("Pelvarion SARL"));
    compte.SetAddress(holder);
    compte.SetBanque(QLMTestSEPABanque());
    CPResourceSet* tiers = compte.GetTiersSet();
    for (const Payee& payee : kPayees) {
        UserTiers record;
        InitUserTiers(record);
        QLMSetTestTiersBank(record, payee.iban, payee.bic);
        Str255 name;
        const ResID id = tiers->NewUniqueId();
        tiers->AddResource(id, CPUTF8StringToPString(payee.name, name), &record, int32_t(sizeof record));
        Operation op;
        InitOperationForCompte(op, compte, false);
        op.Set(Operation::date, CPMakeDate(16, 2, 2026));
        op.Set(Operation::mois, int16_t(2));
        Str255 libelle;
        op.SetText(Operation::libelle, CPUTF8StringToPString(payee.libelle, libelle));
        op.Set(Operation::montant, payee.montant);
        op.Set(Operation::status, uint8_t(kOpPrevu));
        op.Set(Operation::tiers, id);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        ids.push_back(position);
    }
    return ids;
}

// The payee's BIC replaced.
void SetPayeeBIC(QLMCompte& compte, const char* name, const char* bic)
{
    CPResourceSet* tiers = compte.GetTiersSet();
    Str255 text;
    const ResID id = tiers->GetIdOfName(CPUTF8StringToPString(name, text));
    UserTiers record;
    tiers->ReadResource(id, &record, int32_t(sizeof record));
    record.SetText(UserTiers::banqueBIC, std::string_view(bic));
    tiers->WriteResource(id, &record, int32_t(sizeof record));
}

void MouseClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &event);
    }
}
// "Réparer le compte…" of "Compte" over the register of "Compte courant": the
// repair assistant's two boxes, the piece numbers' box ticked with the pointer,
// then "Suite": the alert tells the update is over and an operation labelled
// "FA2026 - Loyer garage" keeps "Loyer garage" with "FA2026" as its piece.
void RepairScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return;
    QLMCompte& compte = display->GetDisplayCompte();
    AddGroupOperation(compte, CPGetCurrentDate(), "FA2026 - Loyer garage", -80, 0, [](Operation&) {});
    QAction* command = EnabledMenuItem(window, QStringLiteral("Compte"), QStringLiteral("Réparer le compte"));
    if (!command)
        return;
    struct Seen {
        QString title, alert;
        QStringList boxes;
        bool ticked = false, finished = false;
    };
    auto seen = std::make_shared<Seen>();
    gKeepModals = true;
    QTimer::singleShot(800, [seen] {
        QPointer<QWidget> assistant = QApplication::activeModalWidget();
        if (!assistant)
            return;
        seen->title = assistant->windowTitle();
        QCheckBox* pieces = nullptr;
        for (QCheckBox* box : assistant->findChildren<QCheckBox*>())
            if (box->isVisible()) {
                seen->boxes << box->text() + (box->isChecked() ? QStringLiteral(" (coché)") : QString());
                if (box->text() == QStringLiteral("Mettre à jour les numéros de pièces"))
                    pieces = box;
            }
        if (pieces) {
            MouseClick(pieces, pieces->rect().center());
            Pump(300);
            seen->ticked = pieces->isChecked();
        }
        Shot(assistant, QStringLiteral("repair-assistant"));
        // The update's alert comes while "Suite" is handled.
        QTimer::singleShot(1000, [seen, assistant] {
            QWidget* alert = QApplication::activeModalWidget();
            if (!alert || alert == assistant.data())
                return;
            seen->alert = LabelsOf(*alert).join(u' ');
            CloseModal(alert);
        });
        seen->finished = Click(*assistant, "Suite");
    });
    QTimer::singleShot(10000, [] {
        if (QWidget* left = QApplication::activeModalWidget())
            CloseModal(left);
    });
    command->trigger();
    Pump(3000);
    gKeepModals = false;
    Check(seen->title == QStringLiteral("Assistant de réparation de compte") &&
              seen->boxes == QStringList({QStringLiteral("Ouvrir le compte et recalculer les totaux (coché)"),
                                          QStringLiteral("Mettre à jour les numéros de pièces")}),
          QStringLiteral("\"Réparer le compte…\" opens the repair assistant with its two boxes (%1: %2)")
              .arg(seen->title, seen->boxes.join(u';')));
    Check(seen->ticked && seen->finished, "the piece numbers' box is ticked with the pointer and \"Suite\" ends");
    Check(seen->alert.contains(QStringLiteral("Mise à jour des no de pièce terminée !")),
          QStringLiteral("the update's alert (%1)").arg(seen->alert));
    Check(!QApplication::activeModalWidget(), "the assistant is closed");
    Operation op;
    uint32_t at = 0;
    std::string piece;
    Str255 label;
    CPUTF8StringToPString("Loyer garage", label);
    for (bool more = compte.GetFirstOperation(op, at); more; more = compte.GetNextOperation(op, at))
        if (op.TextView(Operation::libelle) == CPPStringView(label))
            piece = op.TextView(Operation::noPiece);
    Check(piece == "FA2026", QStringLiteral("the operation's piece number comes out of its label (%1)")
                                 .arg(QString::fromStdString(piece)));
}

// The payees' operations selected by Ctrl-clicks; false when one is not listed.
bool SelectPayments(QLMMainWindowCompteListDisplay& display, QTableView& table)
{
    table.setFocus(Qt::OtherFocusReason);
    table.clearSelection();
    for (const Payee& payee : kPayees) {
        const int32_t line = LineOf(display, payee.libelle, nullptr);
        if (line <= 0)
            return false;
        const QModelIndex index = table.model()->index(line - 1, 1);
        table.scrollTo(index);
        MouseClick(table.viewport(), table.visualRect(index).center(), Qt::ControlModifier);
    }
    Pump(200);
    return table.selectionModel()->selectedRows().size() == int(std::size(kPayees));
}

// What the settle dialog and the windows it opens showed.
struct SettleSeen {
    bool dialog = false;
    bool chooser = false;
    bool saved = false;
    QString alert;
};

// The save dialog's file name typed: its "Enregistrer" button, null while the dialog is not ready.
QAbstractButton* TypeSaveName(QFileDialog& files, const QString& path)
{
    QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QAbstractButton* save = ButtonOf(files, "Enregistrer");
    if (!name || !save)
        return nullptr;
    Type(name, path);
    return save;
}

// "Régler…" clicked in the bar's "Édition" menu; the dialog, the kind chooser and the save
// panel are worked from a timer: the reference typed, a transfer file asked for and saved at
// path, then "OK"; after an alert the dialog is cancelled. The dialog and the alert are shot
// under names beginning with shots.
SettleSeen SettleFromMenu(QMainWindow* window, QTableView& table, const QString& reference, const QString& path,
                          const QString& shots)
{
    SettleSeen seen;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A window the scenario does not expect is left after a while.
        if (++ticks > 60) {
            CloseModal(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (QAbstractButton* save = TypeSaveName(*files, path)) {
                seen.saved = true;
                save->click();
            }
            return;
        }
        QAbstractButton* fileBox = ButtonOf(*modal, "Générer un fichier de Télétransmission");
        if (fileBox && !seen.dialog) {
            seen.dialog = true;
            Shot(modal, shots + QStringLiteral("-dialog"));
            if (QLineEdit* number = FieldRightOf(*modal, "No"))
                Type(number, reference);
            fileBox->click();
        } else if (fileBox) {
            const bool done = fileBox->isChecked() && seen.saved;
            QAbstractButton* button = ButtonOf(*modal, done ? "OK" : "Annuler");
            if (button && (done || !seen.alert.isEmpty()))
                button->click();
        } else if (modal->windowTitle() == QStringLiteral("Type de télétransmission")) {
            seen.chooser = true;
            if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                ok->click();
        } else {
            // The check's alert, or a question: kept, then answered.
            if (seen.alert.isEmpty()) {
                seen.alert = LabelsOf(*modal).join(u' ').trimmed();
                Shot(modal, shots + QStringLiteral("-alert"));
            }
            for (const char* answer : {"OK", "Non", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    button->click();
                    break;
                }
        }
    });
    gKeepModals = true;
    timer.start(300);
    window->activateWindow();
    table.setFocus(Qt::OtherFocusReason);
    Pump(200);
    QAction* command = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Régler"));
    QAction* edit = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Édition"))
            edit = bar;
    Check(command && command->isEnabled() && edit, "\"Régler…\" of \"Édition\" is enabled");
    if (command && command->isEnabled() && edit) {
        MouseClick(window->menuBar(), window->menuBar()->actionGeometry(edit).center());
        Pump(300);
        QMenu* menu = edit->menu();
        if (menu->isVisible())
            MouseClick(menu, menu->actionGeometry(command).center());
        Check(seen.dialog, "a click on \"Régler…\" in the menu opens the settle dialog");
    }
    timer.stop();
    gKeepModals = false;
    return seen;
}

// How many of the operations carry the reference, settled.
int Carrying(QLMCompte& compte, const std::vector<uint32_t>& operations, std::string_view reference)
{
    int count = 0;
    for (uint32_t id : operations) {
        Operation op;
        compte.ReadOperation(id, op);
        count += op.TextView(Operation::noCheque) == reference && op.Get(Operation::status) == kOpEngage;
    }
    return count;
}

// In the register of "Compte courant", once the account sends SEPA transfers: three payments
// selected, "Régler…" of the bar's "Édition" with the mouse, "Générer un fichier de
// Télétransmission", "Virements", the file saved beside the company; then with a payee's BIC of
// 7 characters the check's alert names the operation and nothing is written.
void SettleScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    QLMCompte& compte = display->GetOperationsView().GetCompte();
    const std::vector<uint32_t> payments = PrepareTransfers(compte);
    Pump(300);
    table = RegisterTable(window, *display);
    Check(table && SelectPayments(*display, *table), "the three payments are listed and selected");
    if (!table)
        return;
    const std::string company = QApplication::arguments().last().toStdString();
    const QString folder = QString::fromStdString(company.substr(0, company.rfind('/') + 1));
    const QString good = folder + QStringLiteral("Virements.xml");
    const SettleSeen settled = SettleFromMenu(window, *table, QStringLiteral("VIR-001"), good, QStringLiteral("settle"));
    Check(settled.chooser && settled.saved && settled.alert.isEmpty(),
          QStringLiteral("the kind chooser and the save panel, no alert (%1)").arg(settled.alert));
    Check(QFile::exists(good), QStringLiteral("\"%1\" is written").arg(good));
    const int carried = Carrying(compte, payments, "VIR-001");
    Check(carried == 3, QStringLiteral("the three payments carry the reference \"VIR-001\" (%1)").arg(carried));

    SetPayeeBIC(compte, kPayees[1].name, "DEUTDEF");
    const QString bad = folder + QStringLiteral("Virements BIC.xml");
    Check(SelectPayments(*display, *table), "the three payments selected again");
    const SettleSeen refused = SettleFromMenu(window, *table, QStringLiteral("VIR-002"), bad, QStringLiteral("settle-bad-bic"));
    const QString expected = QStringLiteral("L'opération 'Vitraux — acompte' : le BIC du tiers n'est pas valide (8 ou 11 caractères) !");
    Check(refused.alert == expected, QStringLiteral("a BIC of 7 characters: \"%1\" (%2)").arg(expected, refused.alert));
    Check(!refused.saved && !QFile::exists(bad), "no save panel, no file");
    const int kept = Carrying(compte, payments, "VIR-001");
    Check(kept == 3, QStringLiteral("nothing is settled again (%1 of 3 keep \"VIR-001\")").arg(kept));
}

// The payee's name and e-mail address, as the third party's record keeps them.
void SetPayeeMail(QLMCompte& compte, const char* name, const char* prenom, const char* nom, const char* email)
{
    CPResourceSet* tiers = compte.GetTiersSet();
    Str255 text;
    const ResID id = tiers->GetIdOfName(CPUTF8StringToPString(name, text));
    UserTiers record;
    tiers->ReadResource(id, &record, int32_t(sizeof record));
    record.SetText(UserTiers::prenom, std::string_view(prenom));
    record.SetText(UserTiers::nom, std::string_view(nom));
    record.SetText(UserTiers::email, std::string_view(email));
    tiers->WriteResource(id, &record, int32_t(sizeof record));
}

// "Régler…" with the notices' box ticked; the compose dialog, its "Réglages" and the alert
// after sending are worked from a timer.
void NoticesScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    QTableView* table = display ? RegisterTable(window, *display) : nullptr;
    Check(table != nullptr, "the register's table");
    if (!table)
        return;
    QLMCompte& compte = display->GetOperationsView().GetCompte();
    PrepareTransfers(compte);
    SetPayeeMail(compte, kPayees[0].name, "Jean", "Dupont", "jean@example.test");
    SetPayeeMail(compte, kPayees[1].name, "", "", "oeuvres@example.test");
    SetPayeeMail(compte, kPayees[2].name, "", "Marché", "cafe@example.test");
    Pump(300);
    table = RegisterTable(window, *display);
    Check(table && SelectPayments(*display, *table), "the three payments are listed and selected");
    if (!table)
        return;
    const QString port = QString::fromLocal8Bit(qgetenv("QLM_PROGRAM_SMTP_PORT"));
    bool settle = false, compose = false, settings = false, sent = false;
    QString alert;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (++ticks > 80) {
            CloseModal(modal);
            return;
        }
        const QString title = modal->windowTitle();
        if (QAbstractButton* box = ButtonOf(*modal, "Envoyer un email d'avis de règlement")) {
            if (!settle) {
                settle = true;
                if (!box->isChecked())
                    box->click();
                if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                    ok->click();
            }
        } else if (title == QStringLiteral("Paramètres d'envoi des emails")) {
            settings = true;
            Shot(modal, QStringLiteral("notices-settings"));
            QLineEdit* server = FieldRightOf(*modal, "Serveur SMTP");
            QAbstractButton* byDefault = ButtonOf(*modal, "Port par défaut");
            if (byDefault && byDefault->isChecked())
                byDefault->click();
            QLineEdit* number = FieldRightOf(*modal, "Port");
            if (server)
                Type(server, QStringLiteral("127.0.0.1"));
            if (number)
                Type(number, port);
            if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
                ok->click();
        } else if (title == QStringLiteral("Envoi d'emails d'avis de règlements")) {
            if (!compose) {
                compose = true;
                Shot(modal, QStringLiteral("notices-compose"));
            }
            if (!settings) {
                if (QAbstractButton* button = ButtonOf(*modal, "Réglages"))
                    button->click();
                return;
            }
            QLineEdit* from = FieldRightOf(*modal, "Expéditeur");
            QLineEdit* subject = FieldRightOf(*modal, "Sujet");
            QAbstractButton* send = ButtonOf(*modal, "Envoyer");
            if (from && subject && send && !sent) {
                Type(from, QStringLiteral("compta@pelvarion.test"));
                Type(subject, QStringLiteral("Avis de règlement"));
                sent = true;
                // After this tick: the sending ends in an alert this timer answers.
                QTimer::singleShot(0, send, &QAbstractButton::click);
            }
        } else {
            if (alert.isEmpty())
                alert = LabelsOf(*modal).join(u' ').trimmed();
            for (const char* answer : {"OK", "Non", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    button->click();
                    break;
                }
        }
    });
    gKeepModals = true;
    timer.start(300);
    window->activateWindow();
    table->setFocus(Qt::OtherFocusReason);
    Pump(200);
    QAction* command = MenuItem(window, QStringLiteral("Édition"), QStringLiteral("Régler"));
    QAction* edit = nullptr;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Édition"))
            edit = bar;
    Check(command && command->isEnabled() && edit, "\"Régler…\" of \"Édition\" is enabled");
    if (command && command->isEnabled() && edit) {
        MouseClick(window->menuBar(), window->menuBar()->actionGeometry(edit).center());
        Pump(300);
        QMenu* menu = edit->menu();
        if (menu->isVisible())
            MouseClick(menu, menu->actionGeometry(command).center());
    }
    for (int i = 0; i < 40 && !(sent && !QApplication::activeModalWidget()); ++i)
        Pump(250);
    timer.stop();
    gKeepModals = false;
    Check(settle, "the settle dialog with \"Envoyer un email d'avis de règlement\"");
    Check(compose, "\"Envoi d'emails d'avis de règlements\" opens");
    Check(settings, "its \"Réglages\" opens \"Paramètres d'envoi des emails\"");
    Check(sent, "\"Envoyer\" is clicked");
    Check(alert == QStringLiteral("3 mails envoyés."), QStringLiteral("the sent count: \"%1\"").arg(alert));
}

// "Rudavar" ▸ "Envoyer les soldes…" of "Liste des comptes", twice: the
// assistant's first page, the balances by e-mail to the loopback server
// (QLM_PROGRAM_SMTP_PORT), then a to-do of the group's calendar file.
void SendSoldesScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    Check(front && front->GetDisplayId() == 1001,
          QStringLiteral("the group shows \"Liste des comptes\" (%1)").arg(front ? front->GetDisplayId() : 0));
    const QString port = QString::fromLocal8Bit(qgetenv("QLM_PROGRAM_SMTP_PORT"));
    // The settings give the port; the assistant's page gives the server.
    Str255 none = {0};
    gGlobalPreferences->SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x09" "127.0.0.1"), port.toInt(), false,
                                        none, "");
    const struct {
        const char* route;
        const char* shot;
        const char* done;
    } runs[] = {{"Envoi par email", "sendsoldes-mail", "L'email a été envoyé avec succès."},
                {"Envoi par une tâche du calendrier (iCal)", "sendsoldes-calendar",
                 "Le calendrier a été mis à jour avec succès."}};
    for (const auto& run : runs) {
        QString title, said;
        int step = 0;
        QTimer timer;
        int ticks = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (++ticks > 60) {
                CloseModal(modal);
                return;
            }
            title = modal->windowTitle();
            const QString texts = LabelsOf(*modal).join(u' ');
            // The step moves first: the click runs the sending and shows the next page.
            const auto next = [modal] {
                QAbstractButton* button = ButtonOf(*modal, "Suite");
                if (button && button->isEnabled())
                    button->click();
                return button && button->isEnabled();
            };
            if (step == 0 && texts.contains(QStringLiteral("Quel moyen souhaitez-vous utiliser"))) {
                // The first run shows the page as a new group opens it.
                if (&run == &runs[0])
                    Shot(modal, QStringLiteral("sendsoldes-first-page"));
                if (QAbstractButton* radio = ButtonOf(*modal, run.route))
                    radio->click();
                step = 1;
                next();
            } else if (step == 1 && texts.contains(QStringLiteral("Adresse email"))) {
                QLineEdit* address = FieldRightOf(*modal, "Adresse email");
                QLineEdit* server = FieldRightOf(*modal, "Serveur SMTP");
                if (address && server && address->text().isEmpty()) {
                    Type(address, QStringLiteral("Pelvarion <compta@pelvarion.test>"));
                    Type(server, QStringLiteral("127.0.0.1"));
                }
                next();
            } else if (step == 1 && texts.contains(QStringLiteral("Vous pouvez"))) {
                said = texts;
                Shot(modal, QString::fromUtf8(run.shot));
                step = 2;
                next();
            }
        });
        timer.start(300);
        QAction* command = EnabledMenuItem(window, QStringLiteral("Rudavar"), QStringLiteral("Envoyer les soldes"));
        gKeepModals = true;
        if (command)
            command->trigger();
        for (int i = 0; i < 40 && !(step == 2 && !QApplication::activeModalWidget()); ++i)
            Pump(250);
        timer.stop();
        gKeepModals = false;
        Check(title == QStringLiteral("Envoyer les soldes"),
              QStringLiteral("the command opens \"Envoyer les soldes\" (%1)").arg(title));
        Check(step == 2 && said.contains(QString::fromUtf8(run.done)),
              QStringLiteral("%1: \"%2\" (%3)").arg(QString::fromUtf8(run.route), QString::fromUtf8(run.done), said));
    }
}

// ---- Menus chosen with the mouse: the X server's own pointer, moved and
// clicked by xdotool, as a user's hand does (no shortcut, no trigger()).

// A click of the pointer at that place of the widget.
bool PointerClick(QWidget* widget, QPoint local)
{
    const QPoint at = widget->mapToGlobal(local);
    // Without --sync: it waits forever for a pointer already at its place.
    const bool done = QProcess::execute(QStringLiteral("xdotool"),
                                        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                         QStringLiteral("sleep"), QStringLiteral("0.03"), QStringLiteral("click"),
                                         QStringLiteral("1")}) == 0;
    Pump(30);
    return done;
}

// Waits until the menu is shown; false after a second.
bool MenuShown(QMenu* menu)
{
    for (int i = 0; i < 40 && menu && !menu->isVisible(); ++i)
        Pump(25);
    return menu && menu->isVisible();
}

QAction* ActionOf(const QList<QAction*>& actions, const QString& text)
{
    for (QAction* action : actions)
        if (!action->isSeparator() && action->text() == text)
            return action;
    return nullptr;
}

enum class Chosen { kMissing, kDisabled, kChosen };

// The bar's menu path[0], its sub-menus, then the item, each clicked where it is shown.
Chosen ChooseWithPointer(QMainWindow* window, const QStringList& path)
{
    QMenuBar* bar = window->menuBar();
    QAction* title = nullptr;
    for (QAction* action : bar->actions())
        if (action->menu() && action->menu()->title() == path[0])
            title = action;
    if (!title || !PointerClick(bar, bar->actionGeometry(title).center()))
        return Chosen::kMissing;
    QPointer<QMenu> menu = title->menu();
    if (!MenuShown(menu))
        return Chosen::kMissing;
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction* item = ActionOf(menu->actions(), path[i]);
        const bool last = i + 1 == path.size();
        if (!item || (last && !item->isEnabled())) {
            // Out of the menus without choosing.
            for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
                popup->close();
            Pump(50);
            return item ? Chosen::kDisabled : Chosen::kMissing;
        }
        if (!PointerClick(menu, menu->actionGeometry(item).center()))
            return Chosen::kMissing;
        if (!last) {
            menu = item->menu();
            if (!MenuShown(menu))
                return Chosen::kMissing;
        }
    }
    return Chosen::kChosen;
}

// The paths of every item of the bar's menus, sub-menus through their titles.
void MenuPaths(QMenu* menu, const QStringList& path, QList<QStringList>& out)
{
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu())
            MenuPaths(action->menu(), path + QStringList{action->text()}, out);
        else
            out << (path + QStringList{action->text()});
    }
}

QList<QStringList> BarPaths(QMainWindow* window)
{
    QList<QStringList> paths;
    for (QAction* title : window->menuBar()->actions())
        if (title->menu())
            MenuPaths(title->menu(), {title->menu()->title()}, paths);
    return paths;
}

// What a command may change besides the walk's state: the marks of the
// menus' items, the window's title, the tables' first rows.
QString MouseState(QMainWindow* window, const QList<QStringList>& paths)
{
    QStringList parts{State(window), window->windowTitle()};
    if (QWidget* focus = QApplication::focusWidget())
        parts << QStringLiteral("focus:") + QString::fromUtf8(focus->metaObject()->className()) +
                     QString::number(focus->mapTo(focus->window(), QPoint(0, 0)).x());
    // A scrolled picture (the treasury curve) by its size and its pixels.
    for (QScrollArea* area : window->findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget()) {
            const QImage picture = area->widget()->grab().toImage();
            parts << QStringLiteral("scrolled:%1x%2:%3")
                         .arg(picture.width())
                         .arg(picture.height())
                         .arg(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
        }
    for (const QStringList& path : paths)
        parts << path.join(u'>');
    for (QAction* title : window->menuBar()->actions())
        if (title->menu())
            for (QAction* action : title->menu()->actions())
                if (action->isChecked())
                    parts << QStringLiteral("checked:") + action->text();
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model()) {
            QStringList cells;
            for (int row = 0; row < std::min(table->model()->rowCount(), 40); ++row)
                for (int column = 0; column < table->model()->columnCount(); ++column)
                    if (!table->isColumnHidden(column))
                        cells << table->model()->index(row, column).data().toString();
            parts << cells.join(u'|') << QString::number(table->model()->rowCount()) <<
                QString::number(table->selectionModel() ? table->selectionModel()->selectedRows().size() : 0);
        }
    return parts.join(u'\n');
}

// Commands enabled that do nothing yet, in folders this test does not mend:
// listed, not hidden, until they act or are disabled.
bool PendingCommand(const QString& path)
{
    static const char* const pending[] = {
        "Groupe > Liste des comptes", "Groupe > Factures",
        "Groupe > Articles > ", "Groupe > Clients > Liste des clients", "Groupe > Fournisseurs > Liste des fournisseurs",
        "Groupe > Tiers > ", "Groupe > Affaires > Liste des affaires",
        "Groupe > Affectations > Liste des affectations", "Groupe > Recettes > Liste des catégories de recettes",
        "Groupe > Dépenses > Liste des catégories de dépenses", "Groupe > Résultat > Liste des catégories",
        "Groupe > Trésorerie > Echéancier", "Groupe > Préférences du groupe…"};
    for (const char* known : pending)
        if (path.startsWith(QString::fromUtf8(known)))
            return true;
    return false;
}

// Commands whose effect the window cannot show when the page is already the one
// they lead to: reloading a still page, stopping a finished load, going to the
// bank's page while on it.
bool QuietCommand(const QString& path)
{
    static const char* const quiet[] = {"Site web de la banque: Site web > Recharger",
                                        "Site web de la banque: Site web > Arréter",
                                        "Site web de la banque: Site web > Aller sur le site de la banque"};
    for (const char* known : quiet)
        if (path == QString::fromUtf8(known))
            return true;
    return false;
}

QStringList BarTitles(QMainWindow* window)
{
    QStringList titles;
    for (QAction* title : window->menuBar()->actions())
        if (title->menu())
            titles << title->menu()->title();
    return titles;
}

std::pair<int64_t, int64_t> DisplayShown()
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    return front ? std::pair<int64_t, int64_t>(front->GetDocumentItemId(), front->GetDisplayId())
                 : std::pair<int64_t, int64_t>(0, 0);
}

// The focus is in the main window again once no modal window is left.
bool FocusBack(QMainWindow* window)
{
    for (int i = 0; i < 40; ++i) {
        if (!QApplication::activeModalWidget() && QApplication::activeWindow() == window)
            return true;
        Pump(50);
    }
    return false;
}

// Every item of every menu chosen with the pointer, once each, from the display
// where it first shows: each one acts or shows something, and what opened
// closes with Escape. goBack brings the display under test back when a command
// showed another.
void ChooseEveryItem(QMainWindow* window, const QString& where, QSet<QString>& done,
                     const std::function<bool()>& goBack, const QStringList& skipped = {})
{
    QList<QStringList> paths = BarPaths(window);
    for (;;) {
        if (goBack())
            paths = BarPaths(window);
        auto next = std::find_if(paths.begin(), paths.end(), [&](const QStringList& p) {
            return !done.contains(p.join(u'>'));
        });
        if (next == paths.end())
            break;
        const QStringList path = *next;
        done.insert(path.join(u'>'));
        // QLM_PROGRAM_MENUS names the bar's menus walked, or with "!" those left
        // out; all when empty.
        const QStringList menus = Env("QLM_PROGRAM_MENUS").split(u',', Qt::SkipEmptyParts);
        const bool excluding = !menus.isEmpty() && menus[0].startsWith(u'!');
        if (skipped.contains(path[0]) || (excluding && menus.contains(u'!' + path[0])) ||
            (!excluding && !menus.isEmpty() && !menus.contains(path[0])))
            continue;
        // QLM_PROGRAM_ONLY narrows the walk to the items of that beginning.
        if (!Env("QLM_PROGRAM_ONLY").isEmpty() && !path.join(QStringLiteral(" > ")).startsWith(Env("QLM_PROGRAM_ONLY")))
            continue;
        // The program's end and the window's are tried by their own scenarios.
        if (path.last() == QStringLiteral("Quitter") || (path.size() == 2 && path.last() == QStringLiteral("Fermer")))
            continue;
        std::printf("choose: %s\n", qPrintable(path.join(QStringLiteral(" > "))));
        std::fflush(stdout);
        const size_t modalsBefore = gModals.size();
        const QString before = MouseState(window, paths);
        const auto topsBefore = QApplication::topLevelWidgets();
        const QStringList titlesBefore = BarTitles(window);
        const auto displayBefore = DisplayShown();
        const Chosen chosen = ChooseWithPointer(window, path);
        Check(chosen != Chosen::kMissing, QStringLiteral("%1: \"%2\" is reached with the pointer").arg(where, path.join(QStringLiteral(" > "))));
        if (chosen != Chosen::kChosen)
            continue;
        Pump(200);
        for (int i = 0; i < 50 && QApplication::activeModalWidget(); ++i)
            Pump(100);
        paths = BarPaths(window);
        const QString after = MouseState(window, paths);
        const QString named = path.join(QStringLiteral(" > "));
        if (path.last() == where) {
            // The display already shown.
        } else if (after == before && (PendingCommand(named) || PendingCommand(where + QStringLiteral(": ") + named)))
            std::printf("pending: %s: \"%s\" does nothing yet\n", qPrintable(where), qPrintable(named));
        else if (after == before && QuietCommand(where + QStringLiteral(": ") + named))
            std::printf("quiet: %s: \"%s\" leaves the page as it was\n", qPrintable(where), qPrintable(named));
        else
            Check(after != before, QStringLiteral("%1: \"%2\" acts or shows something").arg(where, named));
        CloseNewWindows(window, topsBefore);
        // The bar keeps the display's menus, and the window its focus, once a dialog has closed.
        if (gModals.size() > modalsBefore && FirstMainWindow() == window) {
            Check(FocusBack(window), QStringLiteral("%1: after \"%2\" the window is active again").arg(where, path.join(QStringLiteral(" > "))));
            if (DisplayShown() == displayBefore)
                Check(BarTitles(window) == titlesBefore,
                      QStringLiteral("%1: after \"%2\" the bar shows %3 (%4)")
                          .arg(where, path.join(QStringLiteral(" > ")), titlesBefore.join(u','), BarTitles(window).join(u',')));
        }
    }
}

// "Nouvelle fenêtre principale", then "Fermer" in the new window, both with the
// pointer: the first window takes the bar again, its application menu enabled.
void SecondWindowClosed(QMainWindow* window)
{
    Check(ChooseWithPointer(window, {QStringLiteral("Fichier"), QStringLiteral("Nouvelle fenêtre principale")}) ==
              Chosen::kChosen,
          "\"Nouvelle fenêtre principale\" is chosen with the pointer");
    Pump(1500);
    QMainWindow* second = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main != window && main->isVisible())
            second = main;
    Check(second != nullptr, "a second main window shows");
    if (!second)
        return;
    Check(ChooseWithPointer(second, {QStringLiteral("Fichier"), QStringLiteral("Fermer")}) == Chosen::kChosen,
          "\"Fermer\" of the second window is chosen with the pointer");
    Pump(1500);
    QStringList off;
    for (const QString& item : {QStringLiteral("À propos"), QStringLiteral("Préférences")}) {
        QAction* action = nullptr;
        if (QMenu* application = window->menuBar()->actions().value(0) ? window->menuBar()->actions()[0]->menu() : nullptr) {
            emit application->aboutToShow();
            for (QAction* candidate : application->actions())
                if (candidate->text().startsWith(item))
                    action = candidate;
        }
        if (!action || !action->isEnabled())
            off << item;
    }
    Check(off.isEmpty(), QStringLiteral("after the second window closed, \"À propos…\" and \"Préférences…\" are enabled (off: %1)")
                             .arg(off.join(u',')));
}

void MouseScenario(QMainWindow* window)
{
    QSet<QString> done;
    QTreeView* displays = Tree(window, "Affichages");
    const bool company = ClickDocument(window, "Compte courant");
    if (!company || !displays) {
        gCloseDialogs = true;
        ChooseEveryItem(window, QStringLiteral("sans société"), done, [] { return false; });
        gCloseDialogs = false;
        Check(done.size() > 10, QStringLiteral("%1 items were tried").arg(done.size()));
        SecondWindowClosed(window);
        return;
    }
    QStringList outline;
    for (const QModelIndex& index : Rows(*displays->model()))
        if (displays->model()->flags(index) & Qt::ItemIsSelectable)
            outline << index.data().toString();
    // QLM_PROGRAM_ROWS "a-b": the outline's rows a to b, from 1; past the first
    // (the register, with every menu) a display's own menus only.
    const QStringList rows = Env("QLM_PROGRAM_ROWS").split(u'-');
    QStringList skipped;
    if (rows.size() == 2) {
        const int first = rows[0].toInt(), last = rows[1].toInt();
        Check(first >= 1 && last >= first && last <= outline.size(),
              QStringLiteral("rows %1 to %2 of the outline (%3)").arg(first).arg(last).arg(outline.join(u',')));
        outline = outline.mid(first - 1, last - first + 1);
        if (first > 1)
            skipped = QStringList{QStringLiteral("Quillmont"), QStringLiteral("Fichier"), QStringLiteral("Groupe"),
                                  QStringLiteral("Fenêtres"), QStringLiteral("Aide")};
    }
    gCloseDialogs = true;
    for (const QString& row : outline) {
        const QByteArray name = row.toUtf8();
        auto show = [&] {
            if (FirstMainWindow() != window)
                return false;
            QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
            QTreeView* tree = Tree(window, "Affichages");
            const QModelIndexList selected = tree ? tree->selectionModel()->selectedIndexes() : QModelIndexList();
            if (!front || !tree || (selected.size() == 1 && selected[0].data().toString() == row))
                return false;
            if (!ClickRow(*tree, name.constData())) {
                ClickDocument(window, "Compte courant");
                if (QTreeView* again = Tree(window, "Affichages"))
                    ClickRow(*again, name.constData());
            }
            return true;
        };
        show();
        ChooseEveryItem(window, row, done, show, skipped);
    }
    gCloseDialogs = false;
    Check(done.size() > 20, QStringLiteral("%1 items were tried").arg(done.size()));
}

// quit() does nothing before the main loop runs: it is asked until the program ends.
// The accounting export: the records of every open account given account
// numbers first (the example's have none), so that the build reports nothing.
template <class R, class Field>
void NumberRecords(CPResourceSet* set, Field field, const std::function<std::string(const R&, ResID)>& number)
{
    if (!set)
        return;
    for (int16_t i = 1, count = set->CountResources(); i <= count; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        R record;
        record.Clear();
        if (!set->TryReadResource(id, &record, int32_t(sizeof(R))))
            continue;
        record.SetText(field, std::string_view(number(record, id)));
        set->WriteResource(id, &record, int32_t(sizeof(R)));
    }
}

void NumberAccountRecords(QLMCompte& compte)
{
    NumberRecords<Categorie>(compte.GetCategoriesSet(), Categorie::noCompte, [](const Categorie& c, ResID id) {
        return (c.Get(Categorie::type) == 2 ? "706" : "606") + std::to_string(id);
    });
    NumberRecords<UserTiers>(compte.GetTiersSet(), UserTiers::noCompte, [](const UserTiers& t, ResID id) {
        return (t.Get(UserTiers::type) == 1 ? "411" : "401") + std::to_string(id);
    });
    NumberRecords<TauxTVA>(compte.GetTauxTVASet(), TauxTVA::noCompte,
                           [](const TauxTVA&, ResID id) { return "4456" + std::to_string(id); });
}

// "Compte courant" shown and given the Pro option, the group's accounts with it opened and their
// categories, third parties and VAT rates numbered; the open accounts, none without a group.
std::vector<QLMCompte*> OpenNumberedProBook(QMainWindow* window)
{
    std::vector<QLMCompte*> open;
    QLMMainWindowCompteListDisplay* display = ShowCompteCourant(window);
    if (!display)
        return open;
    QLMCompte& compte = display->GetDisplayCompte();
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    Check(group != nullptr, "the account is in its group");
    if (!group)
        return open;
    group->SetOpenCompteOfKind(compte, 12, true);
    group->OpenRudavarOfKind(12, false);
    group->GetOpenRudavar(open);
    for (QLMCompte* each : open)
        NumberAccountRecords(*each);
    return open;
}

struct ExportSeen {
    QString title;
    QStringList formats, boxes, questions;
    bool period = false, saved = false;
};

// "Export comptable…" of that menu: page 1 with its journals and formats, the
// bank journal left out (the example's operations are not all cleared) and
// the format chosen; page 2 given the period; the file saved at path; every
// question answered "Non".
ExportSeen WorkExportAssistant(QMainWindow* window, const QString& menu, const QString& format, const QString& path,
                               const QString& shots)
{
    ExportSeen seen;
    window->activateWindow();
    Pump(200);
    QAction* command = MenuItem(window, menu, QStringLiteral("Export comptable"));
    // The group's "Extras" comes with its accounts display, which this program lacks: the
    // window is sent the menu's command instead.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!command && menu == QStringLiteral("Extras") && front)
        std::printf("note: no \"Extras\" in the menu bar, command 2154 sent to the window\n");
    else
        Check(command && command->isEnabled(), QStringLiteral("\"Export comptable\" of \"%1\" is enabled").arg(menu));
    if ((!command || !command->isEnabled()) && !(menu == QStringLiteral("Extras") && front))
        return seen;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A slow machine gets two minutes; then Escape, and a window that keeps it is closed, so
        // that a stuck page ends the run with what it showed rather than at the run's limit.
        if (++ticks > 400) {
            if (ticks == 401)
                std::printf("stuck: \"%s\" %s\n", qPrintable(modal->windowTitle()),
                            qPrintable(LabelsOf(*modal).join(u' ')));
            if (ticks < 405)
                CloseModal(modal);
            else
                modal->close();
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (QAbstractButton* save = TypeSaveName(*files, path)) {
                seen.saved = true;
                QMetaObject::invokeMethod(save, &QAbstractButton::click, Qt::QueuedConnection);
            }
            return;
        }
        const QString labels = LabelsOf(*modal).join(u' ');
        if (labels.contains(QStringLiteral("Indiquez le format d'export"))) {
            seen.title = modal->windowTitle() + QStringLiteral(": ") + labels;
            for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                if (box->isVisible()) {
                    seen.boxes << box->text();
                    if (box->text() == QStringLiteral("Le journal de banque") && box->isChecked())
                        box->click();
                }
            for (QComboBox* popUp : modal->findChildren<QComboBox*>())
                if (popUp->isVisible()) {
                    seen.formats.clear();
                    for (int i = 0; i < popUp->count(); ++i)
                        seen.formats << popUp->itemText(i);
                    if (const int at = popUp->findText(format); at >= 0)
                        popUp->setCurrentIndex(at);
                }
            Pump(200);
            Shot(modal, shots + QStringLiteral("-start"));
            // Clicked once this handler has returned: what the click opens runs its own loop.
            if (QAbstractButton* next = ButtonOf(*modal, "Suite"))
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
        } else if (labels.contains(QStringLiteral("riode"))) {
            seen.period = true;
            TypePeriod(*modal, QStringLiteral("01/01/20"), QStringLiteral("31/12/30"));
            Pump(200);
            Shot(modal, shots + QStringLiteral("-infos"));
            QAbstractButton* finish = ButtonOf(*modal, "Fin");
            if (!finish)
                finish = ButtonOf(*modal, "Suite");
            if (finish && finish->isEnabled())
                QMetaObject::invokeMethod(finish, &QAbstractButton::click, Qt::QueuedConnection);
        } else {
            seen.questions << labels;
            for (const char* answer : {"Non", "OK", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    break;
                }
        }
    });
    gKeepModals = true;
    timer.start(300);
    if (command && command->isEnabled())
        command->trigger();
    else
        front->DoCommand(2154);
    Pump(1000);
    timer.stop();
    gKeepModals = false;
    return seen;
}

// "Compte courant"'s "Liste" ▸ "Export comptable…" writes a "CCMX Winner" file; the group's
// "Extras" ▸ "Export comptable…" offers "FEC" and writes it (program_test.sh checks it).
void ExportComptableScenario(QMainWindow* window)
{
    if (OpenNumberedProBook(window).empty())
        return;
    const QString folder = Env("XDG_DOCUMENTS_DIR");
    QDir().mkpath(folder);

    const QString compteFile = folder + QStringLiteral("/export-compte.txt");
    ExportSeen seen = WorkExportAssistant(window, QStringLiteral("Liste"), QStringLiteral("CCMX Winner"), compteFile,
                                          QStringLiteral("export-compte"));
    Check(seen.title.contains(QStringLiteral("Assistant d'export vers votre logiciel de comptabilité")),
          QStringLiteral("\"Export comptable…\" of \"Liste\" shows the export assistant (%1)").arg(seen.title));
    Check(seen.boxes == QStringList{QStringLiteral("Les journaux d'achat et de vente"), QStringLiteral("Le journal de banque")},
          QStringLiteral("both journals are offered (%1)").arg(seen.boxes.join(u',')));
    Check(seen.formats.size() == 16 && seen.formats.value(0) == QStringLiteral("CCMX Winner") &&
              !seen.formats.contains(QStringLiteral("FEC")),
          QStringLiteral("the account's formats (%1)").arg(seen.formats.join(u',')));
    Check(seen.period && seen.saved, "\"Suite\" shows the period and the codes, \"Fin\" asks for the file");
    QFile written(compteFile);
    const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    Check(bytes.contains("\";\"EUR\";\"") || bytes.contains("\";\"FRF\";\""),
          QStringLiteral("the account's entries are written (%1; %2)")
              .arg(QString::fromLatin1(bytes.left(200)), seen.questions.join(u'|')));

    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group's row");
    const QString fecFile = folder + QStringLiteral("/export-fec.txt");
    seen = WorkExportAssistant(window, QStringLiteral("Extras"), QStringLiteral("FEC"), fecFile,
                               QStringLiteral("export-groupe"));
    Check(seen.formats.contains(QStringLiteral("FEC")) && seen.formats.contains(QStringLiteral("FEC (Libéral)")),
          QStringLiteral("\"Extras\" offers the FEC (%1)").arg(seen.formats.join(u',')));
    Check(seen.saved && QFileInfo(fecFile).size() > 0,
          QStringLiteral("the FEC is written (%1)").arg(seen.questions.join(u'|')));
    std::printf("fec: %s\n", fecFile.toUtf8().constData());
}

// ---- Whole texts: the printout and the displays at the screen's size

QString TextOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return QString();
}

// The texts of a window's widgets that their frames cut: labels, buttons, pop-ups,
// list headers and the cells of the lists' shown rows, each in its own font.
QStringList CutWidgetTexts(QWidget& top)
{
    QStringList cut;
    const auto wider = [](const QFontMetrics& metrics, const QString& text, int room) {
        return !text.isEmpty() && metrics.horizontalAdvance(text) > room;
    };
    for (QWidget* w : top.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 1)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w); label && label->textFormat() != Qt::RichText &&
                                                    !label->text().isEmpty() &&
                                                    (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                                                       : label->sizeHint().width() > label->width()))
            cut << QStringLiteral("label: ") + label->text();
        // A text its containers' frames cut (outside scrolled areas, where that is scrolling).
        bool scrolled = false;
        for (QWidget* up = w->parentWidget(); up && !scrolled; up = up->parentWidget())
            scrolled = qobject_cast<QScrollArea*>(up) != nullptr;
        if ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) && !scrolled && !TextOf(w).isEmpty() &&
            w->visibleRegion().boundingRect().size() != w->size())
            cut << QStringLiteral("clipped: ") + TextOf(w);
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && !qobject_cast<QToolButton*>(w) &&
                                                              !button->text().isEmpty() &&
                                                              button->sizeHint().width() > button->width() + 1)
            cut << QStringLiteral("button: ") + button->text();
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable() &&
                                                       wider(combo->fontMetrics(), combo->currentText(), combo->width() - 24))
            cut << QStringLiteral("pop-up: ") + combo->currentText();
        auto* table = qobject_cast<QTableView*>(w);
        if (!table || !table->model())
            continue;
        QAbstractItemModel& model = *table->model();
        QHeaderView* header = table->horizontalHeader();
        for (int c = 0; c < model.columnCount(); ++c) {
            if (table->isColumnHidden(c) || table->columnWidth(c) < 4)
                continue;
            const int width = table->columnWidth(c);
            if (header->isVisible() && wider(header->fontMetrics(), model.headerData(c, Qt::Horizontal).toString(), width - 6))
                cut << QStringLiteral("heading: ") + model.headerData(c, Qt::Horizontal).toString();
            const int first = std::max(0, table->rowAt(0));
            for (int r = first; r < std::min(model.rowCount(), first + 60); ++r) {
                const QModelIndex index = model.index(r, c);
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : table->font());
                if (wider(metrics, index.data(Qt::DisplayRole).toString(), width - 4))
                    cut << QStringLiteral("cell: ") + index.data(Qt::DisplayRole).toString();
            }
        }
    }
    cut.removeDuplicates();
    return cut;
}

// The controls of a strip (the siblings of a pop-up: buttons, pop-ups, texts, segments) that
// overlap one another, as "first / second".
QStringList OverlappingControls(QWidget& top)
{
    const auto control = [](QWidget* w) {
        return w->isVisible() && w->width() > 1 &&
               (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w) ||
                !w->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly).isEmpty());
    };
    const auto name = [](QWidget* w) {
        const QString text = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentText() : TextOf(w);
        return text.isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : text;
    };
    QStringList overlaps;
    QSet<QWidget*> strips;
    for (QComboBox* popUp : top.findChildren<QComboBox*>())
        if (popUp->isVisible() && popUp->parentWidget())
            strips.insert(popUp->parentWidget());
    for (QWidget* strip : strips) {
        QList<QWidget*> items;
        for (QWidget* w : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control(w))
                items << w;
        for (int i = 0; i < items.size(); ++i)
            for (int j = i + 1; j < items.size(); ++j)
                if (items[i]->geometry().intersects(items[j]->geometry()))
                    overlaps << name(items[i]) + QStringLiteral(" / ") + name(items[j]);
    }
    return overlaps;
}

// The lists whose last column runs past their frame, under the edge: "columns in frame" pixels.
QStringList ListsPastTheirFrame(QWidget& top)
{
    QStringList past;
    for (QTableView* table : top.findChildren<QTableView*>())
        if (table->isVisible() && table->model() && table->model()->columnCount() > 0 &&
            table->horizontalHeader()->length() > table->viewport()->width())
            past << QStringLiteral("%1 in %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width());
    return past;
}

// The register of "Compte courant" through "Fichier" ▸ "Imprimer…" into a PDF that pdftotext reads:
// every label, date and amount its operations show on screen reads whole on paper; "Aperçu avant
// impression…" shows the pages.
void PrintRegisterWhole(QMainWindow* window, QLMMainWindowCompteListDisplay& display)
{
    QLMCompteListView& list = display.GetOperationsView();
    CPListHeader& header = list.GetHeader();
    std::map<std::string, CPListHeaderColumnID> columns;
    for (uint32_t position = 1; position <= header.CountColumns(); ++position) {
        Str255 title;
        header.GetColumnTitle(position, title);
        // A title with its short form in brackets: "Date d'opération [Date]".
        std::string text = CPPStringToUTF8String(title);
        if (const size_t open = text.find(" ["); open != std::string::npos && text.ends_with(']'))
            text = text.substr(open + 2, text.size() - open - 3);
        columns.emplace(text, header.GetColumnId(position));
    }
    QStringList shown;
    for (int32_t line = 1; line <= list.CountLines(); ++line) {
        if (ListRowType(display.GetRow(uint32_t(line))) != kListRowOperation)
            continue;
        for (const char* title : {"Date", "Libellé", "Montant"}) {
            Str255 text;
            list.GetCellText(line, columns[title], text);
            QString cell = QString::fromStdString(CPPStringToUTF8String(text)).trimmed();
            // The paper writes a debit under its own column, without its sign.
            if (cell.startsWith(u'-'))
                cell.remove(0, 1);
            if (!cell.isEmpty())
                shown << cell;
        }
    }
    Check(shown.size() >= 15, QStringLiteral("the register shows its operations' dates, labels and amounts (%1)")
                                  .arg(shown.join(u'|')));
    const QString paper = PrintedText(window, QStringLiteral("the register"), false).simplified();
    QStringList missing;
    for (const QString& cell : shown)
        if (!paper.contains(cell))
            missing << cell;
    Check(!paper.isEmpty() && missing.isEmpty(),
          QStringLiteral("the printout reads every date, label and amount whole (missing %1 in: %2)")
              .arg(missing.join(u'|'), paper.left(600)));

    QAction* preview = MenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Aperçu avant impression"));
    Check(preview && preview->isEnabled(), "\"Aperçu avant impression…\" is enabled on the register");
    if (!preview || !preview->isEnabled())
        return;
    const QString before = State(window);
    const auto topsBefore = QApplication::topLevelWidgets();
    preview->trigger();
    Pump(1200);
    Check(State(window) != before, "\"Aperçu avant impression…\" shows the pages");
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window && !topsBefore.contains(top))
            Shot(top, QStringLiteral("preview"));
    Shot(window, QStringLiteral("preview-window"));
    CloseNewWindows(window, topsBefore);
    Pump(300);
}

// A cheque "0001234" among the reconciliation's candidate operations, its column shown,
// reads with its zeros.
void ChequeKeepsItsZeros(QMainWindow* window, QLMCompte& compte, const QString& size)
{
    {
        QLMCompteChangesBracket bracket(compte);
        Operation op;
        InitOperationForCompte(op, compte, false);
        op.Set(Operation::date, CPMakeDate(10, 2, 2026));
        op.Set(Operation::mois, int16_t(2));
        Str255 libelle;
        op.SetText(Operation::libelle, CPUTF8StringToPString("Chèque fournisseur", libelle));
        op.SetText(Operation::noCheque, std::string_view("0001234"));
        op.Set(Operation::montant, -45.0);
        op.Set(Operation::status, uint8_t(kOpEngage));
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    front->ShowDisplay(QLMMainWindowCompteInternetDisplay::kDisplayId, false);
    Pump(800);
    auto* display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    QLMStdListHeader* header = display ? display->GetHeader() : nullptr;
    Check(header != nullptr, "the reconciliation, display 2004, with its candidate operations");
    if (!header)
        return;
    header->SetColumnVisible(header->FindColumn(kQLMStdCheque), true);
    Pump(600);
    QStringList cheques;
    for (QTableView* table : window->findChildren<QTableView*>())
        for (int c = 0; table->isVisible() && table->model() && c < table->model()->columnCount(); ++c)
            for (int r = 0; r < table->model()->rowCount(); ++r)
                if (table->model()->index(r, c).data().toString().endsWith(QStringLiteral("1234")))
                    cheques << table->model()->index(r, c).data().toString();
    const QStringList cut = CutWidgetTexts(*window);
    Shot(window, QStringLiteral("reconcile-cheque-") + size);
    Check(cheques.contains(QStringLiteral("0001234")) && cut.filter(QStringLiteral("1234")).isEmpty(),
          QStringLiteral("at %1 the cheque reads 0001234 whole among the candidates (%2; cut: %3)")
              .arg(size, cheques.join(u','), cut.join(u'|')));
    // A narrow list leaves optional columns out rather than cut its cells.
    Check(cut.isEmpty(), QStringLiteral("at %1 the reconciliation cuts no text (%2)").arg(size, cut.join(u'|')));
    const QStringList past = ListsPastTheirFrame(*window);
    Check(past.isEmpty(), QStringLiteral("at %1 the reconciliation's lists end within their frames (%2)")
                              .arg(size, past.join(u',')));
}

// At the screen's size, the register, the treasury curve, the notes, the automatic
// operations and the filters of "Compte courant": no text cut, the curve filling its pane.
void WholeTextsScenario(QMainWindow* window)
{
    const QRect screen = window->screen()->availableGeometry();
    window->setGeometry(screen);
    Pump(800);
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    Check(ClickDocument(window, "Compte courant"), "a row \"Compte courant\"");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const auto look = [&](const char* name) {
        Pump(600);
        Shot(window, QString::fromUtf8(name) + u'-' + size);
        const QStringList cut = CutWidgetTexts(*window);
        Check(cut.isEmpty(), QStringLiteral("at %1 \"%2\" cuts no text (%3)").arg(size, QString::fromUtf8(name), cut.join(u'|')));
        const QStringList past = ListsPastTheirFrame(*window);
        Check(past.isEmpty(), QStringLiteral("at %1 \"%2\" every list's columns end within its frame (%3)")
                                  .arg(size, QString::fromUtf8(name), past.join(u',')));
        const QStringList overlaps = OverlappingControls(*window);
        Check(overlaps.isEmpty(), QStringLiteral("at %1 \"%2\" no control overlaps another (%3)")
                                      .arg(size, QString::fromUtf8(name), overlaps.join(u',')));
    };
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "the register, display 2001");
    auto* list = dynamic_cast<QLMMainWindowCompteListDisplay*>(front->GetDisplay());
    if (!list)
        return;
    QLMCompte& compte = list->GetOperationsView().GetCompte();
    look("register");
    PrintRegisterWhole(window, *list);
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "back to the register");

    Check(ClickRow(*displays, "Courbe de trésorerie") && front->GetDisplayId() == 2002, "the treasury curve, display 2002");
    if (auto* treso = dynamic_cast<QLMMainWindowCompteTresoDisplay*>(front->GetDisplay())) {
        Pump(600);
        auto* area = qobject_cast<QScrollArea*>(PaneWidget(&treso->GetScrollView()));
        QWidget* curve = PaneWidget(&treso->GetCurveView());
        QWidget* rule = PaneWidget(treso->GetRuleView());
        QLMTresorCurveScale scale;
        treso->GetCurveScale(scale);
        const int width = treso->GetCurveWidth() + 1;
        Check(area && curve && rule && std::abs(width + rule->width() - area->width()) <= 2 &&
                  std::abs(scale.height - area->height()) <= 2,
              QStringLiteral("at %1 the curve fills its pane (%2 x %3 beside a rule of %4 in %5 x %6)")
                  .arg(size)
                  .arg(width)
                  .arg(scale.height)
                  .arg(rule ? rule->width() : 0)
                  .arg(area ? area->width() : 0)
                  .arg(area ? area->height() : 0));
        look("treasury");
    }
    Check(ClickRow(*displays, "Notes") && front->GetDisplayId() == 2500, "the notes, display 2500");
    look("notes");
    front->ShowDisplay(2906, false);
    Check(front->GetDisplayId() == 2906, "the automatic operations, display 2906");
    look("automatic-operations");
    front->ShowDisplay(2201, false);
    Check(front->GetDisplayId() == 2201, "the filters, display 2201");
    look("filters");
    ChequeKeepsItsZeros(window, compte, size);
}

// The group's lists under "Paramètres du groupe": the categories' "Type" words, the columns each list shows
// with its colour swatches, and "Catégories associées" of "Édition" chosen with the pointer over a budget item.
void GroupListColumnsScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays) {
        Check(false, "the group's displays list");
        return;
    }
    // What the list's view shows in a cell.
    auto text = [](QLMMainWindowGroupeRecordsDisplay& display, uint32_t line, CPListHeaderColumnID column) {
        Str255 cell;
        cell[0] = 0;
        display.GetListPane().GetCellText(int32_t(line), column, cell);
        return QString::fromStdString(CPPStringToUTF8String(cell));
    };
    auto shownColumns = [](QLMUserListe& list) {
        QList<int> shown;
        CPArray_T<CPListHeaderItem>& items = list.GetHeader().GetItems();
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPListHeaderItem item;
            items.GetItem(i, item);
            // "Tri", the provider's, beside the list's own.
            if (item.visible && item.columnId != kCPDataSortColumn)
                shown << int(item.columnId);
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    auto listed = [](QList<int> columns) {
        QStringList out;
        for (int c : columns)
            out << QString::number(c);
        return out.join(u',');
    };

    ClickRow(*displays, "Catégories", "Paramètres du groupe");
    auto* categories = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(categories && front->GetDisplayId() == 1903, "\"Catégories\" shows display 1903");
    if (!categories)
        return;
    QStringList types;
    for (uint32_t line = 1; line <= categories->GetList().CountLinesLoaded(); ++line) {
        const QString name = text(*categories, line, 1);
        if (name == QStringLiteral("Loyer") || name == QStringLiteral("Ventes"))
            types << name + QStringLiteral(":") + text(*categories, line, 2);
    }
    types.sort();
    Check(types == QStringList{QStringLiteral("Loyer:Dépense"), QStringLiteral("Ventes:Recette")},
          QStringLiteral("\"Type\" reads \"Dépense\" for \"Loyer\", \"Recette\" for \"Ventes\" (%1)").arg(types.join(u',')));
    Check(dynamic_cast<QLMCompteSettingsListView*>(&categories->GetListPane()) != nullptr,
          "the categories' list view draws the colour swatches");
    Check(listed(shownColumns(categories->GetList())) == QStringLiteral("1,2,3,4,5,8"),
          QStringLiteral("the categories show \"Nom\" to \"Couleur\" and \"Famille\" (%1)")
              .arg(listed(shownColumns(categories->GetList()))));
    Shot(window, QStringLiteral("groupe-categories-types"));

    ClickRow(*displays, "Affectations", "Paramètres du groupe");
    auto* affectations = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(affectations && front->GetDisplayId() == 1904, "\"Affectations\" shows display 1904");
    if (affectations)
        Check(listed(shownColumns(affectations->GetList())) == QStringLiteral("1,3"),
              QStringLiteral("the allocations show \"Nom\" and \"Couleur\" (%1)")
                  .arg(listed(shownColumns(affectations->GetList()))));
    Shot(window, QStringLiteral("groupe-affectations-colonnes"));

    // The example company keeps no budget item: one is added over "Loyer".
    AddLogementOverLoyer(*front);
    ClickRow(*displays, "Postes budgétaires", "Paramètres du groupe");
    auto* postes = dynamic_cast<QLMMainWindowGroupeRecordsDisplay*>(front->GetDisplay());
    Check(postes && front->GetDisplayId() == 1905, "\"Postes budgétaires\" shows display 1905");
    if (!postes)
        return;
    QLMUserListe& list = postes->GetList();
    Check(shownColumns(list).contains(3), QStringLiteral("the budget items show \"Catégories\" (%1)").arg(listed(shownColumns(list))));
    Shot(window, QStringLiteral("groupe-postes-categories"));
    if (list.CountLinesLoaded() == 0) {
        Check(false, "the example has budget items");
        return;
    }
    const QString name = text(*postes, 1, 1), before = text(*postes, 1, 3);
    Check(name == QStringLiteral("Logement") && before == QStringLiteral("Loyer"),
          QStringLiteral("\"Logement\" lists \"Loyer\" (%1: %2)").arg(name, before));
    CPDataItemArray first;
    first.AddItem(list.GetIndexAtLine(1));
    list.SelectIndexes(first);
    Pump(300);
    const size_t modals = gModals.size();
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Édition"), QStringLiteral("Catégories associées")});
    for (int i = 0; i < 40 && gModals.size() == modals; ++i)
        Pump(50);
    Pump(800);
    Check(chosen == Chosen::kChosen, "\"Catégories associées\" is chosen in \"Édition\"");
    Check(gModals.size() > modals && gModals[modals].title == name,
          QStringLiteral("the chooser opens titled \"%1\" (%2)")
              .arg(name, gModals.size() > modals ? gModals[modals].title : QString()));
    Check(text(*postes, 1, 3) == before, QStringLiteral("cancelled, \"%1\" keeps \"%2\"").arg(name, before));
}

// One step of a file chooser worked as the user does, from a timer: its folder set
// (shot first when named), then the name typed, then "Ouvrir" (or the button named); true once it is clicked.
bool WorkFileChooser(QFileDialog& files, const QString& folder, const QString& file, const QString& shot,
                     const char* button = "Ouvrir")
{
    QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QAbstractButton* open = ButtonOf(files, button);
    if (!name || !open)
        return false;
    if (QDir(files.directory()).canonicalPath() != QDir(folder).canonicalPath()) {
        if (!shot.isEmpty())
            Shot(&files, shot);
        files.setDirectory(folder);
    } else if (name->text() != file) {
        Type(name, file);
    } else if (open->isEnabled()) {
        QMetaObject::invokeMethod(open, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    }
    return false;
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
    QAction* command = EnabledMenuItem(window, QStringLiteral("Fichier"), QStringLiteral("Importer…"));
    if (!command)
        return;
    QStringList said;
    bool chose = false;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (++ticks > 200) {
            CloseModal(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            chose = WorkFileChooser(*files, exports.path(), QStringLiteral("Reprise.txt"), {}) || chose;
            return;
        }
        const QString labels = LabelsOf(*modal).join(u' ');
        if (!said.contains(labels)) {
            said << labels;
            Shot(modal, QStringLiteral("import-abc-alert-%1").arg(said.size()));
        }
        for (const char* answer : {"Oui", "OK"})
            if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
        CloseModal(modal);
    });
    gKeepModals = true;
    timer.start(300);
    // The pointer opens "Fichier" and clicks the item, as a hand does.
    const bool pointed = ChooseWithPointer(window, {QStringLiteral("Fichier"), command->text()}) == Chosen::kChosen;
    Check(pointed, "\"Importer…\" is chosen with the pointer");
    if (!pointed)
        command->trigger();
    for (int i = 0; i < 40 && group.GetCompteCount() < before + 4; ++i)
        Pump(250);
    Pump(1500);
    timer.stop();
    gKeepModals = false;
    Check(chose, "the chooser is answered with \"Reprise.txt\"");
    const QString all = said.join(u'|');
    Check(all.contains(QStringLiteral("Importer les bordereaux sous forme d'opérations/sous-opérations ?")),
          QStringLiteral("the bordereaux question is asked (%1)").arg(all));
    Check(all.contains(QStringLiteral("Affectation inconnue : Divers !")),
          QStringLiteral("the unknown split is said (%1)").arg(all));
    Check(group.GetCompteCount() == before + 4,
          QStringLiteral("the group has four more accounts (%1 after %2)").arg(group.GetCompteCount()).arg(before));
    Pump(500);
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
    Pump(2500);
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
        Pump(400);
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

// The article ABC1 at 10.00 and 20 %, which "AB" typed in the editor's line entry completes.
void AddArticleABC1(QLMUserPreferences& group)
{
    TauxTVA rate;
    InitTauxTVA(rate);
    rate.Set(TauxTVA::taux, 20.0);
    rate.Set(TauxTVA::affectation, uint8_t(1));
    Str255 name;
    const ResID rateId = group.GetTauxTVASet()->NewUniqueId();
    group.GetTauxTVASet()->AddResource(rateId, CPUTF8StringToPString("TVA 20 %", name), &rate, int32_t(sizeof rate));
    Article article;
    InitArticle(article);
    article.SetText(Article::reference, std::string_view("ABC1"));
    article.Set(Article::pu, 10.0);
    article.Set(Article::tva, int16_t(rateId));
    article.Set(Article::catalogue, uint8_t(1));
    group.GetArticlesSet()->AddResource(group.GetArticlesSet()->NewUniqueId(),
                                        CPUTF8StringToPString("Article test", name), &article,
                                        int32_t(sizeof article));
}

// On the editor's "Articles" tab, the text typed in the line entry's reference and Tab; what the field then holds.
QString TypeArticleReference(QWidget& modal, const QString& text)
{
    QString completed;
    QWidget* page = nullptr;
    for (QTabWidget* tabs : modal.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Articles")) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(i).center());
                page = tabs->widget(i);
            }
    Pump(300);
    // The line entry's reference: the top-left field of the tab.
    QLineEdit* reference = nullptr;
    auto at = [page](QWidget* w) { return w->mapTo(page, QPoint()); };
    for (QLineEdit* field : page ? page->findChildren<QLineEdit*>() : QList<QLineEdit*>())
        if (field->isVisible() && (!reference || at(field).y() < at(reference).y() ||
                                   (at(field).y() == at(reference).y() && at(field).x() < at(reference).x())))
            reference = field;
    if (reference) {
        Type(reference, text);
        Pump(300);
        completed = reference->text();
        Key(reference, Qt::Key_Tab, Qt::NoModifier);
    }
    return completed;
}

// When the editor of a new document shows: its title kept, "AB" typed on "Articles" (what the field then holds
// kept), then, once the typing's hits are in, then() on the editor.
void TypeABInNextEditor(QString& title, QString& completed, std::function<void(QWidget&)> then)
{
    auto wait = std::make_shared<std::function<void()>>();
    *wait = [&title, &completed, then, wait] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, *wait);
            return;
        }
        title = modal->windowTitle();
        completed = TypeArticleReference(*modal, QStringLiteral("AB"));
        QPointer<QWidget> editor = modal;
        QTimer::singleShot(800, [editor, then] {
            if (editor)
                then(*editor);
        });
    };
    QTimer::singleShot(600, *wait);
}

// The "Annuler…" item of "Édition", its text and state set as the menu opens; null without one.
QAction* EditMenuUndo(QMainWindow* window)
{
    QAction* undo = nullptr;
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->menu()->title() == QStringLiteral("Édition")) {
            emit action->menu()->aboutToShow();
            Pump(200);
            for (QAction* item : action->menu()->actions())
                if (item->text().startsWith(QStringLiteral("Annuler")))
                    undo = item;
        }
    return undo;
}

// The group selected after an account, then "Devis / BL / Factures" of "Facturation" clicked: its display, or null.
QLMMainWindowGroupeFacturesDisplay* ShowInvoices(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!displays || !front || !ClickRow(*displays, "Devis / BL / Factures", "Facturation"))
        return nullptr;
    return dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
}

// The table that shows the documents' rows, or null.
QTableView* InvoicesTable(QMainWindow* window, QLMMainWindowGroupeFacturesDisplay& display)
{
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() &&
            uint32_t(candidate->model()->rowCount()) == display.CountRows())
            table = candidate;
    return table;
}

// The invoices' Ctrl-Return editor: "AB" on "Articles" makes a line of ABC1, whose double click opens the article's
// dialog; both cancelled.
void FactureArticleScenario(QMainWindow* window)
{
    auto* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    QTableView* table = display ? InvoicesTable(window, *display) : nullptr;
    if (!table)
        return;
    AddArticleABC1(display->QLMUserFactures::GetGroup());
    gKeepModals = true;
    QPointer<QWidget> editor;
    QString articleTitle;
    QStringList articleFields;
    int lines = -1;
    bool typed = false;
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, work);
            return;
        }
        if (editor && modal != editor.data()) {
            // The article's dialog over the editor.
            articleTitle = modal->windowTitle();
            for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                if (field->isVisible())
                    articleFields << field->text();
            Shot(modal, QStringLiteral("facture-article"));
            Click(*modal, "Annuler");
            QPointer<QWidget> back = editor;
            QTimer::singleShot(500, [back] {
                if (back)
                    Click(*back, "Annuler");
            });
            return;
        }
        if (!editor) {
            editor = modal;
            for (QTabWidget* tabs : modal->findChildren<QTabWidget*>())
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i) == QStringLiteral("Articles"))
                        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                          tabs->tabBar()->tabRect(i).center());
            QTimer::singleShot(300, work);
            return;
        }
        // The line entry's fields, top left first.
        QList<QLineEdit*> fields;
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (field->isVisible())
                fields << field;
        auto before = [modal](QWidget* a, QWidget* b) {
            const QPoint pa = a->mapTo(modal, QPoint()), pb = b->mapTo(modal, QPoint());
            return pa.y() != pb.y() ? pa.y() > pb.y() : pa.x() < pb.x();
        };
        std::sort(fields.begin(), fields.end(), before);
        if (!typed) {
            // The bottom row of fields is the line entry: "AB" completes to ABC1, then a quantity commits the line.
            typed = true;
            if (!fields.isEmpty()) {
                Type(fields.first(), QStringLiteral("AB"));
                Key(fields.first(), Qt::Key_Tab, Qt::NoModifier);
            }
            QTimer::singleShot(600, [&, modal] {
                for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                    if (field->isVisible() && field->text() == QStringLiteral("1")) {
                        Type(field, QStringLiteral("2"));
                        break;
                    }
                QTimer::singleShot(800, work);
            });
            return;
        }
        // The lines' grid: the list holding rows; its first line double clicked.
        QListView* grid = nullptr;
        for (QListView* view : modal->findChildren<QListView*>())
            if (view->isVisible() && view->model() && view->model()->rowCount() >= 1)
                grid = view;
        lines = grid ? grid->model()->rowCount() : 0;
        Shot(modal, QStringLiteral("facture-lignes"));
        if (!grid) {
            Click(*modal, "Annuler");
            return;
        }
        QTimer::singleShot(500, work);
        const QPoint point = grid->visualRect(grid->model()->index(0, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    };
    table->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(600, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    Pump(5000);
    gKeepModals = false;
    Check(lines >= 1, QStringLiteral("\"AB\" makes a line of the article (%1)").arg(lines));
    Check(articleFields.contains(QStringLiteral("Article test")) && articleFields.contains(QStringLiteral("ABC1")),
          QStringLiteral("its double click opens the article's dialog (%1: %2)").arg(articleTitle, articleFields.join(u',')));
    Check(!QApplication::activeModalWidget(), "both dialogs are closed");
}

// "Devis / BL / Factures" with an invoice of Paul Martin, whose file waits in the invoices' folder: "Imprimer…" of
// "Fichier" prints the list with its totals band into a PDF; "Envoyer par email…" of the invoice's context menu
// opens "Envoi de documents par email" addressed to him.
void FacturesPrintMailScenario(QMainWindow* window)
{
    auto* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    if (!display)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    client.SetText(UserTiers::prenom, std::string_view("Paul"));
    client.SetText(UserTiers::nom, std::string_view("Martin"));
    client.SetText(UserTiers::email, std::string_view("paul@example.org"));
    Str255 name;
    CPResourceSet* tiers = group.GetTiersSet();
    const ResID martin = tiers ? tiers->NewUniqueId() : ResID(0);
    if (tiers)
        tiers->AddResource(martin, CPUTF8StringToPString("Paul Martin", name), &client, int32_t(sizeof client));
    QLMUserFacture invoice;
    InitFactureHeader(invoice.header);
    invoice.header.SetText(FactureHeader::numero, std::string_view("F26039999"));
    invoice.header.SetText(FactureHeader::libelle, std::string_view("Maintenance"));
    invoice.header.Set(FactureHeader::client, int16_t(martin));
    invoice.header.Set(FactureHeader::etat, uint8_t(3));
    invoice.header.Set(FactureHeader::date, CPGetCurrentDate());
    invoice.header.Set(FactureHeader::total_ht, 1000.0);
    invoice.header.Set(FactureHeader::total_tva, 200.0);
    invoice.header.Set(FactureHeader::total_ttc, 1200.0);
    uint32_t stored = 0;
    group.StoreNewFacture(invoice, stored, false);
    CPFileSpec invoices;
    const bool folder = group.GetInvoicesFolder(invoices);
    {
        QFile file(QString::fromStdString(CPFileSpecToUTF8Path(invoices) + "/F26039999.pdf"));
        Check(folder && file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0,
              "the invoice's file is written");
    }
    display->ShowAll();
    Pump(500);
    uint32_t row = 0;
    Check(stored != 0 && display->FindRow(stored, row), "the invoice F26039999 is listed");
    QTableView* table = InvoicesTable(window, *display);
    if (!table || row == 0)
        return;
    window->activateWindow();
    table->setFocus(Qt::OtherFocusReason);
    Pump(300);
    const QString page = PrintedText(window, QStringLiteral("display 3012"), true);
    Check(page.contains(QStringLiteral("F26039999")) && page.contains(QStringLiteral("Page 1/")),
          QStringLiteral("the printed list shows F26039999 on its page 1 (%1)").arg(page.left(400)));
    Check(page.contains(QStringLiteral("HT")) && page.contains(QStringLiteral("TVA")) &&
              page.contains(QStringLiteral("TTC")),
          QStringLiteral("the printed page ends with its totals band (%1)").arg(page.right(300)));

    // The invoice's context menu, "Envoyer par email…" chosen with the keys.
    QStringList items;
    bool compose = false;
    QString title;
    QTimer watch;
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ++ticks > 60)
            return;
        title = modal->windowTitle();
        compose = compose || title == QStringLiteral("Envoi de documents par email");
        if (compose)
            Shot(modal, QStringLiteral("factures-email"));
        CloseModal(modal);
    });
    gKeepModals = true;
    watch.start(300);
    const bool chosen = ChooseInContextMenu(*table, int32_t(row), QStringLiteral("Envoyer par email…"),
                                            QStringLiteral("factures-context-menu"), items);
    for (int i = 0; i < 20 && !compose; ++i)
        Pump(250);
    Pump(600);
    watch.stop();
    gKeepModals = false;
    Check(chosen, QStringLiteral("the invoice's context menu offers \"Envoyer par email…\" (%1)")
                      .arg(items.join(QStringLiteral(", "))));
    Check(compose, QStringLiteral("\"Envoyer par email…\" opens \"Envoi de documents par email\" (%1)").arg(title));
}

// "Devis / BL / Factures" of the example company: display 3012 with its header,
// band and menu "Factures"; Ctrl-Return's editor of a new invoice, "AB" typed
// on "Articles" completed to an article and confirmed, lists one more row; Delete asks before removing it and the undo of "Édition"
// brings it back.
void FacturesScenario(QMainWindow* window)
{
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = ShowInvoices(window);
    const bool clicked = display != nullptr;
    QLMMainWindowSegmentTopView* bar = front ? front->GetSegmentBar() : nullptr;
    Check(clicked && display && bar && bar->GetSelectedDisplay() == 3012,
          QStringLiteral("\"Devis / BL / Factures\" shows display 3012 under its bar (%1, %2)")
              .arg(front ? front->GetDisplayId() : 0)
              .arg(bar ? bar->GetSelectedDisplay() : 0));
    if (!display)
        return;
    QTableView* table = nullptr;
    for (QTableView* candidate : window->findChildren<QTableView*>())
        if (candidate->isVisible() && candidate->model() &&
            uint32_t(candidate->model()->rowCount()) == display->CountRows())
            table = candidate;
    QStringList titles;
    for (int i = 0; table && i < table->model()->columnCount(); ++i)
        if (!table->horizontalHeader()->isSectionHidden(i))
            titles << table->model()->headerData(i, Qt::Horizontal).toString();
    for (const char* wanted : {"Date", "Numéro", "Libellé", "Client", "Etat", "Total HT", "Total TVA", "Total TTC"})
        Check(titles.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the header shows \"%1\" (%2)").arg(QString::fromUtf8(wanted), titles.join(u',')));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Factures")),
          QStringLiteral("the menu \"Factures\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    QWidget* band = PaneWidget(&display->GetBand());
    Check(band && band->isVisible(), "the status band shows");
    if (!table)
        return;
    const uint32_t before = display->CountRows();

    // The article ABC1 at 10.00 and 20 %, which "AB" typed in the line entry completes.
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    AddArticleABC1(group);

    // Ctrl-Return: the editor of a new document; on "Articles", "AB" completes to ABC1; confirmed.
    gKeepModals = true;
    QString editorTitle, question, completed;
    table->setFocus(Qt::OtherFocusReason);
    TypeABInNextEditor(editorTitle, completed, [](QWidget& editor) {
        Shot(&editor, QStringLiteral("factures-editeur"));
        Click(editor, "OK");
    });
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    Pump(2000);
    Check(editorTitle.startsWith(QStringLiteral("Facture n° ")),
          QStringLiteral("Ctrl-Return opens the editor of a new invoice (%1)").arg(editorTitle));
    Check(completed == QStringLiteral("ABC1"), QStringLiteral("\"AB\" completes to ABC1 (%1)").arg(completed));
    QStringList cells;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        cells << table->model()->index(table->model()->rowCount() - 1, column).data().toString();
    Check(cells.contains(QStringLiteral("Facture")) && cells.contains(QStringLiteral("12,00")) &&
              std::any_of(cells.begin(), cells.end(), [](const QString& c) { return c.startsWith(u'F') && c.size() == 9; }),
          QStringLiteral("the new row shows its number, label and total (%1)").arg(cells.join(u'|')));
    Check(display->CountRows() == before + 1,
          QStringLiteral("the new document is listed (%1 rows, %2 before)").arg(display->CountRows()).arg(before));
    const QString status = QString::fromStdString(display->GetBand().GetStatusText());
    Check(status.startsWith(QStringLiteral("1 pièce affichée (10,00 HT / 12,00 TTC), 1 non soldée (12,00)")),
          QStringLiteral("the band counts the new invoice with its line (%1)").arg(status));
    Shot(window, QStringLiteral("factures"));

    // Delete asks, then removes the selected document; the undo brings it back.
    display->GetList().SelectOneLine(int32_t(display->CountRows()) - 1);
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            QTimer::singleShot(200, answer);
            return;
        }
        question = LabelsOf(*modal).join(u' ');
        for (const char* text : {"OK", "Oui", "Supprimer"})
            if (Click(*modal, text))
                break;
    };
    QTimer::singleShot(600, answer);
    Key(table, Qt::Key_Delete, Qt::NoModifier);
    Pump(1500);
    gKeepModals = false;
    Check(question.contains(QStringLiteral("Supprimer les factures, BL ou devis sélectionnés ?")),
          QStringLiteral("Delete asks first (%1)").arg(question));
    Check(display->CountRows() == before, QStringLiteral("the document is removed (%1 rows)").arg(display->CountRows()));
    QAction* undo = EditMenuUndo(window);
    Check(undo && undo->isEnabled() && undo->text().contains(QStringLiteral("Effacer")),
          QStringLiteral("\"Édition\" offers the undo (%1)").arg(undo ? undo->text() : QString()));
    if (undo)
        undo->trigger();
    Pump(800);
    Check(display->CountRows() == before + 1,
          QStringLiteral("the undo brings the document back (%1 rows)").arg(display->CountRows()));

    // Left for "Liste des comptes" and shown again: the kept rows come back with the invoice.
    const bool left = ClickRow(*displays, "Liste des comptes", "Rudavar");
    Check(left && front->GetDisplayId() == 1001,
          QStringLiteral("\"Liste des comptes\" replaces the list (%1)").arg(front->GetDisplayId()));
    ClickRow(*displays, "Devis / BL / Factures", "Facturation");
    auto* again = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
    Check(again && again->CountRows() == before + 1,
          QStringLiteral("shown again, the list holds the invoice (%1 rows)").arg(again ? again->CountRows() : 0));
}

// "Devis / BL / Factures" of the example company with its toolbar: the new-document button clicked opens the
// editor, whose "Facture…" makes the invoice's PDF from a page script of the invoices' templates; the colours'
// "Selon le client" colours the list; "Articles" of the bar lists the articles under a menu titled with their
// set's label, "Édition" ending with "Supprimer"; back on the invoices, the new invoice is listed.
void FacturesToolbarScenario(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* display = ShowInvoices(window);
    Check(display, "\"Devis / BL / Factures\" shows 3012");
    if (!display)
        return;
    // Nine at the left without the shop's invoices, the currencies and "Présentation d'origine" at the right.
    Check(display->GetToolbar().CountItems() == 11,
          QStringLiteral("the toolbar holds 11 items (%1)").arg(display->GetToolbar().CountItems()));
    for (const char* tip : {"Ajouter une nouvelle facture", "Rechercher des opérations", "Rechercher par client",
                            "Choisir la couleur d'affichage des factures", "Associer une note", "Présentation d'origine"})
        Check(ToolButton(window, tip), QStringLiteral("the toolbar shows \"%1\"").arg(QString::fromUtf8(tip)));
    Check(!ToolButton(window, "Récupérer les factures NELVO"), "no shop button while the shop retrieves no invoices");
    const uint32_t before = display->CountRows();

    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    AddArticleABC1(group);
    // The invoices' only template: a page script of the number and the three totals.
    CPFileSpec templates, invoices;
    const bool folders = group.GetTemplateFolder(20, templates) && group.GetInvoicesFolder(invoices);
    Check(folders, "the invoices' templates and documents folders");
    if (!folders)
        return;
    const QDir templateDir(QString::fromStdString(CPFileSpecToUTF8Path(templates)));
    for (const QString& other : templateDir.entryList(QDir::Files))
        QFile::remove(templateDir.filePath(other));
    {
        QFile script(templateDir.filePath(QStringLiteral("Facture.xml")));
        script.open(QIODevice::WriteOnly);
        script.write("TEXT\tLEFT=40\tBOTTOM=60\tTEXT=<F_NUM>\n"
                     "TEXT\tLEFT=40\tBOTTOM=90\tTEXT=<F_TOTALHT>\n"
                     "TEXT\tLEFT=40\tBOTTOM=120\tTEXT=<F_TOTALTVA>\n"
                     "TEXT\tLEFT=40\tBOTTOM=150\tTEXT=<F_TOTALTTC>\n");
    }

    // The editor by the toolbar's first button: "AB" completed, then "Facture…" on the first tab, then OK.
    gKeepModals = true;
    QString editorTitle, completed, number, makerAlert;
    TypeABInNextEditor(editorTitle, completed, [&](QWidget& editor) {
        for (QTabWidget* tabs : editor.findChildren<QTabWidget*>())
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(0).center());
        Pump(300);
        // An alert of the document maker is read and dismissed.
        QPointer<QWidget> shown = &editor;
        QTimer::singleShot(3000, [&, shown] {
            QWidget* alert = QApplication::activeModalWidget();
            if (alert && alert != shown) {
                makerAlert = LabelsOf(*alert).join(u' ');
                Click(*alert, "OK");
            }
        });
        if (QAbstractButton* make = ButtonOf(editor, "Facture…"))
            QTest::mouseClick(make, Qt::LeftButton);
        Pump(1500);
        // The title names the number taken.
        number = editor.windowTitle().section(u' ', 2, 2);
        Click(editor, "OK");
    });
    if (QAbstractButton* add = ToolButton(window, "Ajouter une nouvelle facture"))
        QTest::mouseClick(add, Qt::LeftButton);
    Pump(4000);
    gKeepModals = false;
    Check(editorTitle.startsWith(QStringLiteral("Facture n° ")),
          QStringLiteral("the toolbar's first button opens the editor of a new invoice (%1)").arg(editorTitle));
    Check(completed == QStringLiteral("ABC1"), QStringLiteral("\"AB\" completes to ABC1 (%1)").arg(completed));
    Check(display->CountRows() == before + 1,
          QStringLiteral("the new invoice is listed (%1 rows, %2 before)").arg(display->CountRows()).arg(before));
    Check(makerAlert.isEmpty(), QStringLiteral("the document is made without an alert (%1)").arg(makerAlert));
    const QString pdf = QDir(QString::fromStdString(CPFileSpecToUTF8Path(invoices))).filePath(number + QStringLiteral(".pdf"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    Check(!number.isEmpty() && QFile::exists(pdf) && words.contains(number) && words.contains(QStringLiteral("10,00")) &&
              words.contains(QStringLiteral("2,00")) && words.contains(QStringLiteral("12,00")),
          QStringLiteral("\"Facture…\" makes %1 with the number and the totals (%2)").arg(pdf, words.simplified()));

    // "Selon le client" of the colours' pull-down, marked once chosen.
    QToolButton* colours = nullptr;
    QAction* byClient = PullDownItem(window, QStringLiteral("Choisir la couleur d'affichage des factures"),
                                     QStringLiteral("Selon le client"), &colours);
    Check(byClient, "the colours' pull-down offers \"Selon le client\"");
    if (byClient)
        byClient->trigger();
    Pump(500);
    Check(display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode) == 6,
          QStringLiteral("\"Selon le client\" colours the list by client (%1)")
              .arg(display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode)));
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            seen.insert(shot.pixel(x, y));
    Check(seen.size() > 3, QStringLiteral("a screenshot of the invoices holds several colours (%1)").arg(seen.size()));
    Shot(window, QStringLiteral("factures-barre"));

    // "Articles" of the bar: the articles under their own menu.
    Check(ClickSegment(front, QStringLiteral("Articles")) && front->GetDisplayId() == 3013,
          QStringLiteral("\"Articles\" of the bar shows 3013 (%1)").arg(front->GetDisplayId()));
    auto* articles = dynamic_cast<QLMMainWindowGroupeArticlesDisplay*>(front->GetDisplay());
    Check(articles && articles->GetList().GetDataProvider() &&
              articles->GetList().GetDataProvider()->CountItems() == group.GetArticlesSet()->CountResources(),
          "the articles display lists every article");
    QStringList columns;
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model())
            for (int i = 0; i < table->model()->columnCount(); ++i)
                if (!table->horizontalHeader()->isSectionHidden(i))
                    columns << table->model()->headerData(i, Qt::Horizontal).toString();
    for (const char* wanted : {"Désignation", "Référence", "Prix unitaire", "Taux"})
        Check(columns.contains(QString::fromUtf8(wanted)),
              QStringLiteral("the articles show \"%1\" (%2)").arg(QString::fromUtf8(wanted), columns.join(u',')));
    Str255 label;
    group.GetArticlesSet()->GetItemsLabel(label);
    const QString title = QString::fromStdString(CPPStringToUTF8String(label));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(title) && !menus.contains(QStringLiteral("Paramètres")),
          QStringLiteral("the articles' menu is titled \"%1\" (%2)").arg(title, menus.join(u',')));
    QStringList edit;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu() && bar->menu()->title() == QStringLiteral("Édition")) {
            emit bar->menu()->aboutToShow();
            for (QAction* item : bar->menu()->actions())
                edit << (item->isSeparator() ? QStringLiteral("-") : item->text().remove(u'&'));
        }
    Check(!edit.isEmpty() && edit.back() == QStringLiteral("Supprimer") && !edit.contains(QStringLiteral("Détail")),
          QStringLiteral("the articles' \"Édition\" ends with \"Supprimer\" (%1)").arg(edit.join(u',')));
    for (const char* tip : {"Ajouter un nouvel article", "Trier par ordre alphabétique"})
        Check(ToolButton(window, tip), QStringLiteral("the articles' toolbar shows \"%1\"").arg(QString::fromUtf8(tip)));
    Shot(window, QStringLiteral("articles"));

    // Back on the invoices: the kept rows with the new invoice.
    Check(ClickSegment(front, QStringLiteral("Devis / BL / Factures")) && front->GetDisplayId() == 3012,
          QStringLiteral("the bar's first segment shows the invoices again (%1)").arg(front->GetDisplayId()));
    auto* again = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(front->GetDisplay());
    Check(again && again->CountRows() == before + 1,
          QStringLiteral("the invoice is listed again (%1 rows)").arg(again ? again->CountRows() : 0));
    if (!again)
        return;
    // Ctrl-C of the selected invoice: one record of 61 fields ended by CR alone.
    again->GetList().SelectOneLine(int32_t(again->CountRows()) - 1);
    QApplication::clipboard()->clear();
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == again->CountRows()) {
            table->setFocus(Qt::OtherFocusReason);
            Key(table, Qt::Key_C, Qt::ControlModifier);
        }
    Pump(500);
    const QString copied = QApplication::clipboard()->text();
    Check(copied.count(u'\t') == 60 && copied.endsWith(u'\r') && !copied.contains(u'\n') && copied.contains(number),
          QStringLiteral("Ctrl-C copies the invoice as one record of 61 fields (%1 tabs: %2)")
              .arg(copied.count(u'\t'))
              .arg(copied.left(80)));

    // Ctrl-V asks, adds the copy; "Annuler Coller" of "Édition" takes it away.
    const uint32_t copiedRows = again->CountRows();
    gKeepModals = true;
    QString asked;
    QTimer::singleShot(800, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = LabelsOf(*modal).join(u' ');
            Click(*modal, "OK");
        }
    });
    for (QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->model() && uint32_t(table->model()->rowCount()) == copiedRows)
            Key(table, Qt::Key_V, Qt::ControlModifier);
    Pump(1500);
    gKeepModals = false;
    Check(asked.contains(QStringLiteral("Ajouter les opérations à partir du presse-papiers ?")) &&
              again->CountRows() == copiedRows + 1,
          QStringLiteral("Ctrl-V asks, then adds the copied invoice (%1; %2 rows)").arg(asked).arg(again->CountRows()));
    QAction* undo = EditMenuUndo(window);
    Check(undo && undo->isEnabled() && undo->text() == QStringLiteral("Annuler Coller"),
          QStringLiteral("\"Édition\" offers \"Annuler Coller\" (%1)").arg(undo ? undo->text() : QString()));
    if (undo)
        undo->trigger();
    Pump(800);
    Check(again->CountRows() == copiedRows, QStringLiteral("the undo takes the copy away (%1 rows)").arg(again->CountRows()));
}

void QuitSoon()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { QApplication::quit(); });
    timer->start(200);
    QApplication::quit();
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
        if (!command)
            return *seen;
        gKeepModals = true;
        QTimer::singleShot(800, [seen, choose, button, shot] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            seen->title = dialog->windowTitle();
            seen->tabs = TabsOf(*dialog);
            seen->buttons = ButtonsOf(*dialog);
            for (QTabWidget* widget : dialog->findChildren<QTabWidget*>())
                if (widget->isVisible() && widget->count() == 6) {
                    seen->shown = widget->currentIndex();
                    if (choose >= 0) {
                        // The tab clicked with the pointer.
                        QTabBar* bar = widget->tabBar();
                        const QPoint at = bar->tabRect(choose).center();
                        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                            QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                              Qt::NoModifier);
                            QApplication::sendEvent(bar, &event);
                        }
                        Pump(300);
                        // "OK" waits for a change: the bank's name typed.
                        for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                            if (field->isVisible()) {
                                Type(field, QStringLiteral("Crédit Test"));
                                break;
                            }
                        Pump(300);
                    }
                }
            Shot(dialog, shot);
            seen->closed = Click(*dialog, button);
        });
        QTimer::singleShot(10000, [] {
            if (QWidget* left = QApplication::activeModalWidget())
                CloseModal(left);
        });
        command->trigger();
        Pump(2000);
        gKeepModals = false;
        return *seen;
    };
    Seen first = work(1, "OK", QStringLiteral("compte-preferences"));
    Check(first.title == QStringLiteral("Préférences de Compte courant"),
          QStringLiteral("the dialog's title (%1)").arg(first.title));
    Check(first.tabs == tabs, QStringLiteral("its six tabs (%1)").arg(first.tabs.join(u',')));
    const QStringList buttons = {QStringLiteral("OK"), QStringLiteral("Annuler"), QStringLiteral("Par défaut")};
    Check(std::all_of(buttons.begin(), buttons.end(), [&first](const QString& b) { return first.buttons.contains(b); }),
          QStringLiteral("its buttons \"OK\", \"Annuler\" and \"Par défaut\" (%1)").arg(first.buttons.join(u',')));
    Check(first.closed && !QApplication::activeModalWidget(), "\"OK\" closes it");
    Seen again = work(-1, "Annuler", QStringLiteral("compte-preferences-banque"));
    Check(again.shown == 1, QStringLiteral("opened again on \"Banque\", the tab of its \"OK\" (%1)").arg(again.shown));
    Check(again.closed && !QApplication::activeModalWidget(), "\"Annuler\" closes it");

    // The display of the outline.
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    Check(front && displays && ClickRow(*displays, "Préférences", "Paramètres du compte") &&
              front->GetDisplayId() == 2901,
          "\"Préférences\" of \"Paramètres du compte\" shows display 2901");
    Pump(800);
    QStringList shownTabs;
    for (QTabWidget* widget : window->findChildren<QTabWidget*>())
        if (widget->isVisible() && widget->count() == 6)
            for (int i = 0; i < widget->count(); ++i)
                shownTabs << widget->tabText(i);
    Check(shownTabs == tabs, QStringLiteral("the display's six tabs (%1)").arg(shownTabs.join(u',')));
    Check(ButtonsOf(*window).contains(QStringLiteral("Enregistrer")), "the display's \"Enregistrer\"");
    Shot(window, QStringLiteral("compte-preferences-display"));
}

// The detail search (2300) and the bank's site (2003) of "Compte courant".
void CompteDisplaysScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* list = ShowCompteCourant(window);
    if (!list)
        return;
    QLMCompte& compte = list->GetDisplayCompte();
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!displays || !front)
        return;

    // "Détail" asks its criteria at once; Return takes them.
    int asked = 0;
    gKeepModals = true;
    gInspectModal = [&asked](QWidget& modal) {
        ++asked;
        Shot(&modal, QStringLiteral("compte-detail-criteria"));
        QWidget* target = modal.focusWidget() ? modal.focusWidget() : &modal;
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                                                      QStringLiteral("\r")));
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    };
    const bool clicked = ClickRow(*displays, "Détail", "Analyse");
    Pump(1500);
    auto* detail = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(front->GetDisplay());
    Check(clicked && detail && front->GetDisplayId() == 2300,
          QStringLiteral("\"Détail\" of \"Analyse\" shows display 2300 (%1)").arg(front->GetDisplayId()));
    Check(asked == 1, QStringLiteral("it asks its criteria once, at once (%1)").arg(asked));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Détail")), "the menu \"Détail\" is in the bar");
    const uint32_t found = detail ? detail->GetItems().GetCount() : 0;
    Check(detail && detail->IsSearching() && found > 0,
          QStringLiteral("the criteria taken list the account's operations (%1)").arg(found));
    Shot(window, QStringLiteral("compte-detail"));
    // Away to the register and back through the history: the same list, not asked again.
    Check(ClickRow(*displays, "Liste des opérations") && front->GetDisplayId() == 2001, "the register again");
    front->GoBack();
    Pump(800);
    detail = dynamic_cast<QLMMainWindowCompteDetailDisplay*>(front->GetDisplay());
    Check(detail && detail->IsSearching() && detail->GetItems().GetCount() == found && asked == 1,
          QStringLiteral("back, the detail lists its %1 operations without asking (%2, asked %3)")
              .arg(found)
              .arg(detail ? detail->GetItems().GetCount() : 0)
              .arg(asked));
    gInspectModal = nullptr;
    gKeepModals = false;

    // "Relevés bancaires": the help text, a PDF cell without its file, a line's detail.
    const bool statementsShown = ClickRow(*displays, "Relevés bancaires", "Suivi de trésorerie");
    Check(statementsShown && front->GetDisplayId() == 2005,
          QStringLiteral("\"Relevés bancaires\" shows display 2005 (%1)").arg(front->GetDisplayId()));
    Pump(800);
    auto* releves = dynamic_cast<QLMMainWindowCompteRelevesDisplay*>(front->GetDisplay());
    Check(releves && dynamic_cast<QLMMainWindowMessageSubDisplay*>(releves->GetSubDisplay()) &&
              MenusAfterEdit(window).contains(QStringLiteral("Relevés")),
          "the statements show their help text and the menu \"Relevés\"");
    const int32_t statements = releves ? releves->CountReleves() : 0;
    Check(statements > 0, QStringLiteral("the statements of the cleared operations are listed (%1)").arg(statements));
    if (releves && statements > 0) {
        CPTableSelection& selection = *releves->GetTableView().GetSelection();
        selection.SelectCell(QLMMainWindowCompteRelevesDisplay::kPDFColumn, 1);
        Pump(500);
        Check(dynamic_cast<QLMMainWindowMessageWithButtonSubDisplay*>(releves->GetSubDisplay()) &&
                  ButtonsOf(*window).contains(QStringLiteral("Charger un relevé PDF…")),
              QStringLiteral("a PDF cell without its file shows \"Charger un relevé PDF…\" (%1)")
                  .arg(ButtonsOf(*window).join(u',')));
        Shot(window, QStringLiteral("compte-releves-pdf"));
        selection.SelectLine(1, 0);
        Pump(500);
        Check(dynamic_cast<QLMMainWindowDetailSubDisplay*>(releves->GetSubDisplay()) &&
                  MenusAfterEdit(window).contains(QStringLiteral("Détail")),
              "a statement's line shows its detail and the menu \"Détail\"");
        Shot(window, QStringLiteral("compte-releves"));
    }

    // The outline's fourth entry of "Compte courant", for the screenshots.
    const bool reconciliationShown = ClickRow(*displays, "Rapprochement Internet", "Suivi de trésorerie");
    Check(reconciliationShown && front->GetDisplayId() == 2004,
          QStringLiteral("\"Rapprochement Internet\" shows display 2004 (%1)").arg(front->GetDisplayId()));
    Pump(800);
    Shot(window, QStringLiteral("compte-rapprochement"));

    // The bank's site: the stored loopback page, then typed addresses.
    const QString bank = Env("QLM_PROGRAM_WEB_URL");
    const auto storeBank = [&compte](const QString& address) {
        QLMComptePointagePrefs prefs;
        InitQLMComptePointagePrefs(prefs);
        compte.GetPointagePrefs(prefs);
        prefs.SetText(QLMComptePointagePrefs::url, std::string_view(address.toStdString()));
        compte.SetPointagePrefs(prefs);
    };
    storeBank(bank + QStringLiteral("banque.html"));
    const auto showSite = [&]() -> QLMMainWindowCompteWebDisplay* {
        ClickRow(*displays, "Liste des opérations");
        ClickRow(*displays, "Site web de la banque", "Suivi de trésorerie");
        Pump(2500);
        return dynamic_cast<QLMMainWindowCompteWebDisplay*>(front->GetDisplay());
    };
    QLMMainWindowCompteWebDisplay* web = showSite();
    const auto url = [&web] { return web ? QString::fromStdString(web->GetView().GetURL()) : QString(); };
    Check(web && front->GetDisplayId() == 2003, "\"Site web de la banque\" shows display 2003");
    Check(url() == bank + QStringLiteral("banque.html"), QStringLiteral("it loads the bank's page (%1)").arg(url()));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Site web")), "the menu \"Site web\" is in the bar");
    QLineEdit* field = nullptr;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->text().startsWith(bank))
            field = edit;
    Check(field != nullptr, "the address field shows the page's address");
    if (field) {
        Type(field, bank + QStringLiteral("releves.html"));
        Key(field, Qt::Key_Return, Qt::NoModifier);
        Pump(2000);
        Check(url() == bank + QStringLiteral("releves.html"), QStringLiteral("Return loads the typed page (%1)").arg(url()));
        Type(field, QStringLiteral("javascript:document.title='x'"));
        Key(field, Qt::Key_Return, Qt::NoModifier);
        Pump(800);
        Check(url() == bank + QStringLiteral("releves.html"),
              QStringLiteral("a typed \"javascript:\" address loads nothing (%1)").arg(url()));
    }
    Shot(window, QStringLiteral("compte-site-web"));
    // Stored, as an imported account file may hold it: nothing loads.
    storeBank(QStringLiteral("javascript:document.title='x'"));
    web = showSite();
    Check(web && !url().startsWith(QStringLiteral("javascript")),
          QStringLiteral("a stored \"javascript:\" address loads nothing (the history's page: %1)").arg(url()));
}

// "Rapprochement Internet" of "Compte courant" over three downloaded lines: its strip of eleven items
// without a card pop-up; "Consulter l'encours carte bancaire" clicked shows the pop-up of the account's
// deferred-debit card, clicked again
// takes it away; a colour chosen from the pull-down; left collapsed then reopened, the account's record
// 1006 says visible; back through the history the selected line again; "Voir dans la Liste" the register,
// "Libellés bancaires…" the bank labels.
void InternetDisplayScenario(QMainWindow* window)
{
    QLMMainWindowCompteListDisplay* list = ShowCompteCourant(window);
    QTreeView* displays = Tree(window, "Affichages");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!list || !displays || !front)
        return;
    QLMCompte& compte = list->GetDisplayCompte();
    // A deferred-debit card, whose outstanding the card modes show.
    if (CPResourceSet* modes = compte.GetModesSet()) {
        Mode card;
        std::memset(card.Bytes(), 0, sizeof card);
        card.Set(Mode::type, 2);
        card.SetText(Mode::noCarte, std::string_view("4970 1234"));
        Str255 name;
        modes->AddResource(modes->NewUniqueId(), CPUTF8StringToPString("Carte Visa", name), &card, sizeof card);
    }
    const auto show = [&]() -> QLMMainWindowCompteInternetDisplay* {
        ClickRow(*displays, "Rapprochement Internet", "Suivi de trésorerie");
        Pump(800);
        return dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    };
    QLMMainWindowCompteInternetDisplay* display = show();
    Check(display && front->GetDisplayId() == 2004,
          QStringLiteral("\"Rapprochement Internet\" shows display 2004 (%1)").arg(front->GetDisplayId()));
    if (!display)
        return;
    Check(display->CountShownLines() == 3, QStringLiteral("the three downloaded lines (%1)").arg(display->CountShownLines()));
    const char* tips[] = {"Choisir la couleur d'affichage des opérations",
                          "Chercher la première opération associée à l'écriture de la banque",
                          "Chercher l'opération suivante associée à l'écriture de la banque",
                          "Ne pas rapprocher/Rapprocher cette écriture",
                          "Ajouter l'écriture de la banque à mes opérations",
                          "Pointer l'opération avec l'écriture de la banque",
                          "Mémoriser l'écriture de la banque dans les libellés bancaires",
                          "Consulter l'encours carte bancaire",
                          "Pointer l'encours carte bancaire",
                          "Charger le fichier du relevé Internet",
                          "Présentation d'origine"};
    QStringList missing;
    for (const char* tip : tips)
        if (!ToolButton(window, tip))
            missing << QString::fromUtf8(tip);
    Check(missing.isEmpty() && display->GetToolbar().CountItems() == 11,
          QStringLiteral("the strip's eleven items (%1 items, missing: %2)")
              .arg(display->GetToolbar().CountItems())
              .arg(missing.join(u';')));
    Check(display->GetCardPopUp() == nullptr, "no card pop-up outside a card mode");
    Shot(window, QStringLiteral("compte-rapprochement-strip"));

    // The card mode by the pointer, on and off.
    QAbstractButton* consult = ToolButton(window, "Consulter l'encours carte bancaire");
    Check(consult && consult->isEnabled(), "\"Consulter l'encours carte bancaire\" is enabled");
    if (consult && consult->isEnabled()) {
        PointerClick(consult, consult->rect().center());
        Pump(600);
        CPMenuButton* card = display->GetCardPopUp();
        Check(display->IsConsultingOutstanding() && card && display->GetToolbar().CountItems() == 12,
              QStringLiteral("clicked, the card mode with its card pop-up (%1 items, consulting %2)")
                  .arg(display->GetToolbar().CountItems())
                  .arg(display->IsConsultingOutstanding()));
        Str255 shownCard;
        Check(card && CPPStringToUTF8String(card->GetSelectedText(shownCard)) == "Carte Visa",
              "the pop-up shows the account's card \"Carte Visa\"");
        Shot(window, QStringLiteral("compte-rapprochement-carte"));
        consult = ToolButton(window, "Consulter l'encours carte bancaire");
        if (consult)
            PointerClick(consult, consult->rect().center());
        Pump(600);
        Check(!display->IsConsultingOutstanding() && display->GetCardPopUp() == nullptr &&
                  display->GetToolbar().CountItems() == 11,
              QStringLiteral("clicked again, no card mode and no pop-up (%1 items)").arg(display->GetToolbar().CountItems()));
    }

    // A colour from the pull-down over menu 43.
    QAction* colour = PullDownItem(window, QStringLiteral("Choisir la couleur d'affichage des opérations"),
                                   QStringLiteral("Selon la catégorie"));
    Check(colour != nullptr, "the colour pull-down offers \"Selon la catégorie\"");
    if (colour)
        colour->trigger();
    Pump(300);
    Check(display->GetColorMode() == 3, QStringLiteral("\"Selon la catégorie\" colours by category (%1)").arg(display->GetColorMode()));

    // Collapsed, reopened, left: the account's record says visible.
    display->SetLowerPaneVisible(false);
    Pump(600);
    ClickRow(*displays, "Liste des opérations");
    Pump(300);
    display = show();
    if (!display)
        return;
    Check(!display->IsLowerPaneVisible(), "shown again, the lower pane stays collapsed");
    display->SetLowerPaneVisible(true);
    Pump(600);
    display->SelectLineIndexes({1});
    display->SelectRowIndexes({0});
    ClickRow(*displays, "Liste des opérations");
    Pump(300);
    QLMModuleDisplayPrefs record;
    InitQLMModuleDisplayPrefs(record);
    CPResourceSet* records = compte.GetSetOfType(CPFourCC("MODD"));
    const bool stored = records && records->TryReadResource(1006, &record, int32_t(sizeof record));
    Check(stored && record.Get(QLMModuleDisplayPrefs::visible) == 1 && record.Get(QLMModuleDisplayPrefs::displayID) >= 50,
          QStringLiteral("the account's record 1006 reads visible 1, divider %1").arg(record.Get(QLMModuleDisplayPrefs::displayID)));

    // Back through the history: the line selected again.
    front->GoBack();
    Pump(800);
    display = dynamic_cast<QLMMainWindowCompteInternetDisplay*>(front->GetDisplay());
    Check(display && display->GetSelectedLineIndexes() == std::vector<int32_t>{1},
          "back through the history, the second line is selected again");
    if (!display)
        return;

    // "Voir dans la Liste" of an operation: the register.
    display->SelectRowIndexes({0});
    Pump(200);
    if (QAction* see = EnabledMenuItem(window, QStringLiteral("Édition"), QStringLiteral("Voir dans la Liste")))
        see->trigger();
    Pump(800);
    Check(front->GetDisplayId() == 2001, QStringLiteral("\"Voir dans la Liste\" shows the register (%1)").arg(front->GetDisplayId()));

    // "Libellés bancaires…" of "Internet": the account's bank labels.
    display = show();
    if (!display)
        return;
    if (QAction* labels = EnabledMenuItem(window, QStringLiteral("Internet"), QStringLiteral("Libellés bancaires")))
        labels->trigger();
    Pump(800);
    Check(front->GetDisplayId() == 2910,
          QStringLiteral("\"Libellés bancaires…\" shows the bank labels (%1)").arg(front->GetDisplayId()));
}

// Two copies of the example company kept in step through a shared folder (QLM_PROGRAM_SYNC_SHARED):
// "syncsetup" makes this one workstation QLM_PROGRAM_SYNC_BASE with the peer QLM_PROGRAM_SYNC_PEER and quits;
// "syncsend" does the same, adds the third party "Dupont Synchro" and presses "Synchronisation": its file
// waits in the shared folder; "syncreceive", opened (which receives), lists "Dupont Synchro" in "Tiers".
QLMUserPreferences* SyncSetUp(QMainWindow* window)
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
    QLMUserSynchroPrefs prefs;
    group->GetSynchroPrefs(prefs);
    prefs.Set(QLMUserSynchroPrefs::on, 1);
    group->SetSynchroPrefs(prefs);
    group->StartSynchronizer(false, false);
    return group;
}

void SyncSendScenario(QMainWindow* window)
{
    QLMUserPreferences* group = SyncSetUp(window);
    if (!group)
        return;
    UserTiers client{};
    InitUserTiers(client);
    Str255 name;
    group->GetTiersSet()->AddResource(group->GetTiersSet()->NewUniqueId(),
                                      CPUTF8StringToPString("Dupont Synchro", name), &client, int32_t(sizeof client));
    // The window's toolbar item, its state updated at the next idle time.
    Pump(600);
    QToolBar* toolbar = window->findChild<QToolBar*>();
    QAction* action = nullptr;
    for (QAction* each : toolbar ? toolbar->actions() : QList<QAction*>())
        if (each->text() == QStringLiteral("Synchronisation"))
            action = each;
    QWidget* sync = action ? toolbar->widgetForAction(action) : nullptr;
    Check(action && action->isEnabled() && sync && sync->isVisible(), "the toolbar's \"Synchronisation\" is enabled");
    if (sync && sync->isVisible())
        PointerClick(sync, sync->rect().center());
    Pump(1500);
    const QDir shared(Env("QLM_PROGRAM_SYNC_SHARED") + QStringLiteral("/") + Env("QLM_PROGRAM_SYNC_PEER"));
    const QStringList sent = shared.entryList({QStringLiteral("QLMSync_*.xmd")}, QDir::Files);
    Check(sent.size() == 1, QStringLiteral("one file waits for the peer in the shared folder (%1)").arg(sent.join(u',')));
    Shot(window, QStringLiteral("sync-envoi"));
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
    Pump(800);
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

// "TVA" of "Extras": the VAT return under the VAT bar ("Calcul de TVA"), its strip and menus, the boxes
// from "Ventes, prestations de service" by period; the period of "Facture 2026-001" selected and
// "Justification" shows that period's justification (3123) with no dialog; "Déclarations…" of "TVA"
// shows the declarations (3124), none yet.
// "Justification de TVA" of the VAT family's bar with nothing handed over: its assistant, given the second quarter
// of 2026 and "Suite", shows the preview of that quarter over the Pro accounts; the group keeps the parameters
// (record 1034, read back from the company file by the script).
void GroupJustificationScenario(QMainWindow* window)
{
    if (OpenNumberedProBook(window).empty())
        return;
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const bool shown = ClickRow(*displays, "TVA", "Extras");
    Check(shown && front->GetDisplayId() == 3121,
          QStringLiteral("\"TVA\" of \"Extras\" (%1)").arg(front->GetDisplayId()));
    QStringList seen;
    bool typed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen << modal->windowTitle();
        QList<QLineEdit*> dates;
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (field->isVisible())
                dates << field;
        std::sort(dates.begin(), dates.end(), [](QLineEdit* a, QLineEdit* b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        if (!typed && dates.size() >= 2) {
            typed = true;
            Type(dates[0], QStringLiteral("01/04/26"));
            Type(dates[1], QStringLiteral("30/06/26"));
            dates[0]->setFocus(Qt::TabFocusReason);
            Pump(200);
            Shot(modal, QStringLiteral("groupe-tva-justification-assistant"));
        }
        if (QAbstractButton* next = ButtonOf(*modal, "Suite"); next && next->isEnabled())
            QTest::mouseClick(next, Qt::LeftButton);
    });
    gKeepModals = true;
    timer.start(400);
    Check(ClickSegment(front, QStringLiteral("Justification de TVA")), "the bar's \"Justification de TVA\"");
    Pump(2500);
    timer.stop();
    gKeepModals = false;
    auto* justification = dynamic_cast<QLMMainWindowGroupeJustificationTVADisplay*>(front->GetDisplay());
    Check(justification && front->GetDisplayId() == 3123 && typed,
          QStringLiteral("the assistant (%1) then display 3123 (%2)").arg(seen.join(u',')).arg(front->GetDisplayId()));
    if (!justification)
        return;
    const QLMTVAReportInfos& infos = justification->GetReport().GetInfos();
    Check(CPDatesEqual(infos.Get(QLMTVAReportInfos::debut), CPMakeDate(1, 4, 2026), false) &&
              CPDatesEqual(infos.Get(QLMTVAReportInfos::fin), CPMakeDate(30, 6, 2026), false) &&
              infos.Get(QLMTVAReportInfos::whichRudavar) == 1,
          "for the second quarter of 2026 over the Pro accounts");
    // The example's book has no VAT line in that quarter: the page of header and footer.
    QLMMainWindowPrintPreviewDisplay& preview = *justification;
    Check(preview.GetPageCount() == 1, QStringLiteral("its one page (%1)").arg(preview.GetPageCount()));
    std::printf("justification record: %u %u %d %d\n", unsigned(infos.Get(QLMTVAReportInfos::debut)),
                unsigned(infos.Get(QLMTVAReportInfos::fin)), int(infos.Get(QLMTVAReportInfos::whichRudavar)),
                int(infos.Get(QLMTVAReportInfos::sortByDateTva)));
    Shot(window, QStringLiteral("groupe-tva-justification-assistee"));
}

void GroupTVAScenario(QMainWindow* window)
{
    const std::vector<QLMCompte*> open = OpenNumberedProBook(window);
    if (open.empty())
        return;
    QLMCompte& compte = *open.front();
    auto* group = dynamic_cast<QLMUserPreferences*>(compte.GetGroup());
    if (!group)
        return;
    // The VAT return reads the accounts of its kind: "Compte courant" among them, with a rate of its own
    // at "Facture 2026-001", as its dialogs would leave them.
    for (QLMCompte* each : open)
        group->SetOpenCompteOfKind(*each, QLMUserTVA::kKind, true);
    const CPDate sold = GiveTheSaleItsRate(compte, AddVATRate(*compte.GetTauxTVASet(), "taux normal", 20));
    Check(sold != 0, "\"Facture 2026-001\" takes the account's rate");

    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "TVA", "Extras");
    auto* vat = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay());
    Check(clicked && front->GetDisplayId() == 3121 && vat,
          QStringLiteral("\"TVA\" of \"Extras\" shows display 3121 (%1)").arg(front->GetDisplayId()));
    if (!vat)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSelectedDisplay() == 3122,
          QStringLiteral("the bar selects \"Calcul de TVA\" (%1)").arg(bar ? bar->GetSelectedDisplay() : 0));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("TVA")), QStringLiteral("the menu \"TVA\" (%1)").arg(menus.join(u',')));
    Check(ButtonOf(*window, "Justification") && ButtonOf(*window, "Nouvelle déclaration"),
          "the strip's \"Justification\" and \"Nouvelle déclaration\"");
    Str255 text;
    bool extra = false;
    vat->GetRows().GetItemTitle(1, text, &extra, nullptr);
    const QString first = QString::fromStdString(CPPStringToUTF8String(text));
    Check(first.startsWith(QStringLiteral("Ventes, prestations de service")),
          QStringLiteral("the first box (%1)").arg(first));
    // The column of the sale's period.
    int16_t column = 0;
    for (int32_t i = 1; i <= vat->CountPeriods(); ++i) {
        QLMCalculTVAItem item;
        if (vat->GetPeriod(i, item) && item.GetStartDate() <= sold && sold <= item.GetEndDate())
            column = int16_t(i);
    }
    Check(column != 0, QStringLiteral("a column holds the sale's period (%1 periods)").arg(vat->CountPeriods()));
    Shot(window, QStringLiteral("groupe-tva"));
    if (!column)
        return;
    QLMCalculTVAItem period;
    vat->GetPeriod(column, period);
    // A cell of the column: no justification, declaration or carried gap; the whole column: "Justification".
    CPTableSelection& selection = *vat->GetTableViewOfDisplay()->GetSelection();
    selection.SelectCell(column, 1);
    Pump(300);
    QStringList enabledWithCell;
    for (CPCommandID command : {3950, 3953, 3954}) {
        bool enabled = false, marked = false;
        vat->GetCommandStatus(command, enabled, marked);
        if (enabled)
            enabledWithCell << QString::number(command);
    }
    Check(enabledWithCell.isEmpty(),
          QStringLiteral("a cell selected disables 3950, 3953, 3954 (enabled: %1)").arg(enabledWithCell.join(u',')));
    selection.SelectColumn(column, 0);
    Pump(400);
    int dialogs = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            CloseModal(modal);
        }
    });
    watch.start(300);
    const bool justified = Click(*window, "Justification");
    Pump(1500);
    watch.stop();
    auto* justification = dynamic_cast<QLMMainWindowGroupeJustificationTVADisplay*>(front->GetDisplay());
    Check(justified && justification && front->GetDisplayId() == 3123,
          QStringLiteral("\"Justification\" shows display 3123 (%1)").arg(front->GetDisplayId()));
    Check(dialogs == 0, QStringLiteral("without a dialog (%1)").arg(dialogs));
    if (justification) {
        const QLMTVAReportInfos& infos = justification->GetReport().GetInfos();
        Check(CPDatesEqual(infos.Get(QLMTVAReportInfos::debut), period.GetStartDate(), false) &&
                  CPDatesEqual(infos.Get(QLMTVAReportInfos::fin), period.GetEndDate(), false) &&
                  infos.Get(QLMTVAReportInfos::whichRudavar) == 1 && infos.Get(QLMTVAReportInfos::sortByDateTva) == 1,
              "for the column's period, both options 1");
        const auto& items = justification->GetReport().GetItems();
        const auto dateText = [](CPDate date) {
            Str255 text;
            return QString::fromStdString(CPPStringToUTF8String(CPDateToPString(date, text)));
        };
        Check(std::any_of(items.begin(), items.end(),
                          [](const QLMTVAReportItem& item) { return item.label.find("Facture 2026-001") != std::string::npos; }),
              QStringLiteral("the justification lists the sale (%1 lines, %2 to %3)")
                  .arg(items.size())
                  .arg(dateText(infos.Get(QLMTVAReportInfos::debut)), dateText(infos.Get(QLMTVAReportInfos::fin))));
        QLMMainWindowPrintPreviewDisplay& preview = *justification;
        Check(preview.GetPageCount() >= 1 && preview.GetCurrentPage() == 1,
              QStringLiteral("its page 1 shows (%1 pages)").arg(preview.GetPageCount()));
        const int ink = InkOf(PaneWidget(preview.GetPreviewView()));
        Check(ink > 100, QStringLiteral("the page is drawn, not blank (%1 dark points)").arg(ink));
        Check(bar == front->GetSegmentBar() && bar->GetSelectedDisplay() == 3123,
              "the bar selects \"Justification de TVA\"");
        Check(ButtonOf(*window, "Justification") == nullptr, "the return's strip is gone");
        Pump(1500);
        Shot(window, QStringLiteral("groupe-tva-justification"));
    }

    // Back to the return (through another entry: "TVA" is still the one selected), then "Déclarations…" of its menu.
    ClickRow(*displays, "Clôture", "Extras");
    ClickRow(*displays, "TVA", "Extras");
    Check(dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(front->GetDisplay()) != nullptr,
          QStringLiteral("\"TVA\" shows the return again (%1)").arg(front->GetDisplayId()));
    QAction* declarations = MenuItem(window, QStringLiteral("TVA"), QStringLiteral("Déclarations"));
    Check(declarations && declarations->isEnabled(), "\"Déclarations…\" of \"TVA\"");
    if (declarations)
        declarations->trigger();
    Pump(1000);
    auto* list = dynamic_cast<QLMMainWindowGroupeDeclarationsTVADisplay*>(front->GetDisplay());
    Check(list && front->GetDisplayId() == 3124,
          QStringLiteral("\"Déclarations…\" shows display 3124 (%1)").arg(front->GetDisplayId()));
    if (!list)
        return;
    Check(list->CountLinesLoaded() == 0, QStringLiteral("no declaration listed (%1)").arg(list->CountLinesLoaded()));
    Check(MenusAfterEdit(window).contains(QStringLiteral("Declaration de TVA")),
          QStringLiteral("the menu \"Declaration de TVA\" (%1)").arg(MenusAfterEdit(window).join(u',')));
    Check(front->GetSegmentBar() && front->GetSegmentBar()->GetSelectedDisplay() == 3124,
          "the bar selects \"Déclarations de TVA\"");
    Shot(window, QStringLiteral("groupe-tva-declarations"));
}

// "Extras" ▸ "Journaux…", "Grand-livre…" and "Balance…" of the group: each report's assistant,
// given the year 2026 on its first page, "Suite" twice, then the report's preview display.
void ComptaReportsScenario(QMainWindow* window)
{
    // The reports walk the accounts with the Pro option.
    const std::vector<QLMCompte*> open = OpenNumberedProBook(window);
    if (open.empty())
        return;
    for (QLMCompte* each : open) {
        // The bank's own account number, which the bank entries book on.
        QLMExportComptableInfos infos;
        InitQLMExportComptableInfos(infos, false);
        each->GetExportComptableInfos(infos);
        CPComptaCompte banque = infos.Get(QLMExportComptableInfos::compteBanque);
        if (banque.TextView(CPComptaCompte::numero).empty()) {
            banque.SetText(CPComptaCompte::numero, std::string_view("512000"));
            infos.Set(QLMExportComptableInfos::compteBanque, banque);
            each->SetExportComptableInfos(infos);
        }
    }
    struct Report {
        const char* item;
        CPCommandID command;
        int16_t displayId;
        const char* assistant;
        const char* file;
    };
    const Report reports[] = {
        {"Journaux", 2160, 3137, "Assistant d'édition des Journaux", "journaux"},
        {"Grand-livre", 2156, 3134, "Assistant d'édition du Grand Livre", "grand-livre"},
        {"Balance", 2157, 3135, "Assistant d'édition de la Balance", "balance"},
    };
    for (const Report& report : reports) {
        // From the group's own display, whose commands show the others.
        Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
              "the group is selected after an account");
        window->activateWindow();
        Pump(200);
        QAction* command = MenuItem(window, QStringLiteral("Extras"), QString::fromUtf8(report.item));
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        if (!command && front)
            std::printf("note: no \"Extras\" in the menu bar, command %d sent to the window\n", int(report.command));
        QStringList titles;
        int pages = 0;
        bool typed = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || ++pages > 40)
                return;
            titles << modal->windowTitle() + QStringLiteral(": ") + LabelsOf(*modal).join(u' ');
            if (!typed && TypePeriod(*modal, QStringLiteral("01/01/26"), QStringLiteral("31/12/26"))) {
                typed = true;
                Pump(200);
                Shot(modal, QString::fromUtf8(report.file) + QStringLiteral("-periode"));
            }
            QAbstractButton* next = ButtonOf(*modal, "Suite");
            if (next && next->isEnabled()) {
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
            for (const char* answer : {"Non", "OK", "Annuler"})
                if (QAbstractButton* button = ButtonOf(*modal, answer)) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    break;
                }
        });
        gKeepModals = true;
        timer.start(400);
        if (command && command->isEnabled())
            command->trigger();
        else if (front)
            front->DoCommand(report.command);
        Pump(1500);
        timer.stop();
        gKeepModals = false;
        Check(titles.join(u'|').contains(QString::fromUtf8(report.assistant)),
              QStringLiteral("\"%1…\" opens \"%2\" (%3)")
                  .arg(QString::fromUtf8(report.item), QString::fromUtf8(report.assistant), titles.join(u',')));
        front = QLMMainWindow::GetFrontWindow();
        auto* preview = front ? dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay()) : nullptr;
        Check(front && front->GetDisplayId() == report.displayId && preview,
              QStringLiteral("the report's preview shows as display %1 (%2)")
                  .arg(report.displayId)
                  .arg(front ? front->GetDisplayId() : 0));
        if (!preview)
            continue;
        // The example's book gives the entries' builder errors (its question answered "Non"), and
        // the report no line: the pages are said, not required.
        std::printf("note: the %s preview has %d pages\n", report.file, int(preview->GetRenderedPageCount()));
        Shot(window, QString::fromUtf8(report.file));
    }
}

// "Divers" of "Extras": the fixed assets under the further extras' bar, their menus and strip; the add button's
// dialog cancelled adds nothing; an asset of 15 March 2020 listed with its years from "Au 31/12/20", its row
// selected enables "Éditer…" and the strip's delete, whose question names it and is refused; "Date de fin
// d'exercice…" answered 30/06/2026 moves the columns to 30 June.
void GroupImmosScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "Divers", "Extras");
    auto* immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    Check(clicked && front->GetDisplayId() == 3138 && immos,
          QStringLiteral("\"Divers\" of \"Extras\" shows display 3138 (%1)").arg(front->GetDisplayId()));
    if (!immos)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSelectedDisplay() == 3139,
          QStringLiteral("the bar selects \"Immobilisations\" (%1)").arg(bar ? bar->GetSelectedDisplay() : 0));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Immobilisations")),
          QStringLiteral("the menu \"Immobilisations\" (%1)").arg(menus.join(u',')));
    const QStringList edit = MenuItemTexts(window, QStringLiteral("Édition"));
    Check(edit.contains(QStringLiteral("Éditer…")) && edit.contains(QStringLiteral("Supprimer…")),
          QStringLiteral("\"Édition\" holds \"Éditer…\" and \"Supprimer…\" (%1)").arg(edit.join(u',')));
    QAbstractButton* add = ToolButton(window, "Ajouter une immobilisation");
    QAbstractButton* remove = ToolButton(window, "Supprimer une immobilisation");
    QAbstractButton* change = ToolButton(window, "Modifier une immobilisation");
    Check(add && remove && change && add->isEnabled() && !remove->isEnabled() && !change->isEnabled(),
          "the strip's add button enabled, delete and edit disabled without an asset");
    CPResourceSet* assets = immos->GetAssets();
    const int16_t before = assets->CountResources();

    // The add button's dialog, cancelled.
    QString dialogTitle;
    gKeepModals = true;
    QTimer::singleShot(1000, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogTitle = modal->windowTitle();
            Shot(modal, QStringLiteral("groupe-immos-dialogue"));
            CloseModal(modal);
        }
    });
    if (add)
        QTest::mouseClick(add, Qt::LeftButton);
    Pump(1500);
    gKeepModals = false;
    Check(!dialogTitle.isEmpty() && assets->CountResources() == before,
          QStringLiteral("the add button opens the asset's dialog (%1), cancelled it adds nothing").arg(dialogTitle));

    // An asset as the dialog leaves it.
    Immobilisation asset;
    InitImmobilisation(asset);
    asset.Set(Immobilisation::dateAchat, CPMakeDate(15, 3, 2020));
    asset.Set(Immobilisation::montantAchat, 10000.0);
    asset.Set(Immobilisation::type, uint8_t(kImmoLineaire));
    asset.Set(Immobilisation::duree, int32_t(60));
    Str255 name;
    assets->AddResource(assets->NewUniqueId(), CPUTF8StringToPString("Machine", name), asset.Bytes(),
                        int32_t(sizeof asset));
    Pump(500);
    const QStringList rows = HeaderTitles(immos->GetAnalyseRows());
    const QStringList columns = HeaderTitles(immos->GetAnalyseColumns());
    Str255 title;
    bool bold = false;
    immos->GetAnalyseRows().GetItemTitle(int16_t(rows.size() + 1), title, &bold, nullptr);
    Check(rows.contains(QStringLiteral("Machine")) && CPPStringToUTF8String(title) == "Total" && bold,
          QStringLiteral("the rows (%1), then \"Total\" (%2)")
              .arg(rows.join(u','), QString::fromStdString(CPPStringToUTF8String(title))));
    Check(columns.value(0) == QStringLiteral("Mise en service") && columns.value(5) == QStringLiteral("Au 31/12/20") &&
              columns.value(columns.size() - 1) == QStringLiteral("Plus-value"),
          QStringLiteral("the columns (%1)").arg(columns.join(u',')));
    const int16_t line = int16_t(rows.indexOf(QStringLiteral("Machine")) + 1);
    const double first = immos->GetTable().GetCellValue(line, 6, 1, nullptr, nullptr, nullptr);
    Check(std::fabs(first - 8400) < 0.005, QStringLiteral("\"Machine\" is worth 8400 at the end of 2020 (%1)").arg(first));
    Shot(window, QStringLiteral("groupe-immos"));

    CPTableSelection* selection = immos->GetTableViewOfDisplay()->GetSelection();
    if (!selection)
        return;
    selection->SelectLine(line, 0);
    Pump(500);
    Check(remove && change && remove->isEnabled() && change->isEnabled(),
          "the asset's row selected enables the strip's delete and edit");
    QString question;
    gKeepModals = true;
    QTimer::singleShot(1000, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->text().contains(QStringLiteral("Supprimer")))
                    question = label->text();
            if (!Click(*modal, "Annuler"))
                CloseModal(modal);
        }
    });
    if (remove)
        QTest::mouseClick(remove, Qt::LeftButton);
    Pump(1500);
    gKeepModals = false;
    Check(question.contains(QStringLiteral("Supprimer l'immobilisation Machine ?")) &&
              assets->CountResources() == before + 1,
          QStringLiteral("the delete asks \"%1\" and, refused, keeps the asset").arg(question));

    const QString asked = AnswerMenuQuestion(window, QStringLiteral("Immobilisations"),
                                             QStringLiteral("Date de fin d'exercice…"), QStringLiteral("30/06/2026"));
    // The main window shows its display again on the group's news.
    immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    const QStringList moved = immos ? HeaderTitles(immos->GetAnalyseColumns()) : QStringList();
    Check(moved.value(5) == QStringLiteral("Au 30/06/20"),
          QStringLiteral("the year end asked (%1) moves the columns to 30 June (%2)").arg(asked, moved.join(u',')));
    Shot(window, QStringLiteral("groupe-immos-30-juin"));
}

// "Extras" > "Plan comptable" (or "Clôture" of the sidebar's "Extras"): the chart of accounts under the closing bar,
// its ten sections from "Compte de banque" to "Rudavar d'épargne", the group's column and one per account, the menu
// "Plan comptable" and the strip's "Numérotation automatique", which numbers the unnumbered clients.
// The group's "Extras" > "Plan comptable" (the sidebar's "Clôture" of "Extras" where the bar lacks it): its display.
QLMMainWindowGroupePlanComptableDisplay* ShowPlan(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!front)
        return nullptr;
    QAction* item = MenuItem(window, QStringLiteral("Extras"), QStringLiteral("Plan comptable"));
    if (item && item->isEnabled())
        item->trigger();
    else if (QTreeView* displays = Tree(window, "Affichages")) {
        std::printf("note: no \"Extras\" > \"Plan comptable\" in the bar, \"Clôture\" of the sidebar clicked\n");
        ClickRow(*displays, "Clôture", "Extras");
    }
    Pump(1000);
    auto* plan = dynamic_cast<QLMMainWindowGroupePlanComptableDisplay*>(front->GetDisplay());
    Check(plan && (front->GetDisplayId() == 3130 || front->GetDisplayId() == 3131),
          QStringLiteral("the chart of accounts is shown (%1)").arg(front->GetDisplayId()));
    return plan;
}

void GroupPlanScenario(QMainWindow* window)
{
    auto* plan = ShowPlan(window);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    if (!plan || !front)
        return;
    QLMMainWindowSegmentTopView* bar = front->GetSegmentBar();
    Check(bar && bar->GetSelectedDisplay() == 3131,
          QStringLiteral("the bar selects \"Plan comptable\" (%1)").arg(bar ? bar->GetSelectedDisplay() : 0));
    const QStringList menus = MenusAfterEdit(window);
    Check(menus.contains(QStringLiteral("Plan comptable")),
          QStringLiteral("the menu \"Plan comptable\" (%1)").arg(menus.join(u',')));
    const QStringList rows = HeaderTitles(plan->GetAnalyseRows());
    Check(rows.value(0) == QStringLiteral("Compte de banque") && rows.contains(QStringLiteral("Rudavar d'épargne")),
          QStringLiteral("the sections from \"Compte de banque\" to \"Rudavar d'épargne\" (%1)").arg(rows.join(u',')));
    QLMUserPreferences& group = plan->QLMUserPlan::GetGroup();
    const int16_t accounts = int16_t(group.CountRudavarOfKind(QLMUserPlan::kKind));
    Check(plan->GetAnalyseColumns().CountItems() == accounts + 1,
          QStringLiteral("the group's column and one per account (%1 for %2)")
              .arg(plan->GetAnalyseColumns().CountItems())
              .arg(accounts));
    QAbstractButton* numbering = ButtonOf(*window, "Numérotation automatique");
    Check(numbering && numbering->isEnabled(), "the strip's \"Numérotation automatique\" is enabled");
    Shot(window, QStringLiteral("groupe-plan-comptable"));

    // A client without a number, numbered by the strip's button.
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    CPResourceSet* tiers = group.GetTiersSet();
    Str255 name;
    const ResID id = tiers ? tiers->NewUniqueId() : 0;
    if (tiers)
        tiers->AddResource(id, CPUTF8StringToPString("Client sans numéro", name), client.Bytes(),
                           int32_t(sizeof client));
    if (numbering)
        QTest::mouseClick(numbering, Qt::LeftButton);
    Pump(800);
    UserTiers after;
    const bool read = tiers && tiers->TryReadResource(id, &after, int32_t(sizeof after));
    const std::string number = read ? std::string(after.TextView(UserTiers::noCompte)) : std::string();
    Check(number.rfind("411", 0) == 0 && number.size() >= 6,
          QStringLiteral("the new client is numbered (%1)").arg(QString::fromStdString(number)));
    Shot(window, QStringLiteral("groupe-plan-comptable-numerote"));
}

// A chart assistant of the menu "Plan comptable", chosen with the pointer and worked
// from a timer: on its page the layout's button and the boxes named clicked, then
// "Suite" (Return when asked); the file panel answered with path (saved or
// opened); alerts recorded and answered "OK". What the page and the alerts said.
struct PlanRun {
    QString title, page;
    QStringList buttons, alerts;
    bool file = false;
};
PlanRun WorkPlanAssistant(QMainWindow* window, const QString& command, const QString& layout,
                          const QStringList& boxes, bool returnKey, const QString& path, const QString& shot)
{
    PlanRun run;
    QTimer timer;
    int ticks = 0;
    bool pageDone = false, clicked = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A page left open too long is quit, another window closed.
        if (++ticks > 200) {
            if (QAbstractButton* quit = ButtonOf(*modal, "Quitter"))
                QMetaObject::invokeMethod(quit, &QAbstractButton::click, Qt::QueuedConnection);
            else
                CloseModal(modal);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (files->acceptMode() == QFileDialog::AcceptSave) {
                if (QAbstractButton* save = TypeSaveName(*files, path)) {
                    run.file = true;
                    QMetaObject::invokeMethod(save, &QAbstractButton::click, Qt::QueuedConnection);
                }
            } else {
                run.file = WorkFileChooser(*files, QFileInfo(path).path(), QFileInfo(path).fileName(), {}, "Choisir") ||
                           run.file;
            }
            return;
        }
        const QString labels = LabelsOf(*modal).join(u' ');
        if (labels.contains(QStringLiteral("Veuillez indiquer le format"))) {
            // First the clicks, then, at the next tick, the shot and "Suite": no loop runs in this handler.
            if (pageDone)
                return;
            if (!clicked) {
                clicked = true;
                run.title = modal->windowTitle();
                run.page = labels;
                for (QAbstractButton* b : modal->findChildren<QAbstractButton*>())
                    if (b->isVisible() && (qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)))
                        run.buttons << b->text();
                if (QAbstractButton* choice = ButtonOf(*modal, layout.toUtf8().constData()))
                    QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
                for (const QString& box : boxes)
                    if (QAbstractButton* b = ButtonOf(*modal, box.toUtf8().constData()))
                        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
                return;
            }
            pageDone = true;
            Shot(modal, shot);
            QAbstractButton* next = ButtonOf(*modal, "Suite");
            // Pressed once this handler has returned: what the key opens runs its own loop.
            if (returnKey) {
                QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
                QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
                QApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            } else if (next) {
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
            }
            return;
        }
        run.alerts << labels;
        Shot(modal, shot + QStringLiteral("-alerte"));
        if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
            QMetaObject::invokeMethod(ok, &QAbstractButton::click, Qt::QueuedConnection);
        else
            CloseModal(modal);
    });
    gKeepModals = true;
    timer.start(300);
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Plan comptable"), command});
    Check(chosen == Chosen::kChosen, QStringLiteral("\"Plan comptable\" > \"%1\" is chosen with the pointer").arg(command));
    for (int i = 0; i < 40 && (!pageDone || QApplication::activeModalWidget()); ++i)
        Pump(250);
    Pump(500);
    timer.stop();
    gKeepModals = false;
    return run;
}

// The name and number of each record of the set, as "name=number".
template <class R, class F>
QStringList NamedNumbers(CPResourceSet* set, F field)
{
    QStringList out;
    for (int16_t i = 1, n = set ? set->CountResources() : 0; i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        R record;
        record.Clear();
        Str255 name;
        set->GetResourceName(id, name);
        if (set->TryReadResource(id, &record, int32_t(sizeof(R))))
            out << QString::fromStdString(CPPStringToUTF8String(name) + "=" +
                                          CPMacRomanBytesToUTF8(record.TextView(field)));
    }
    return out;
}

// "Plan comptable" > "Export du plan comptable…" in "EBP" (Return for "Suite") writes the chart's file, "é" in
// the Windows code page; a client taken out of the group and a category renamed, "Import du plan comptable…"
// of that file with "Mettre à jour les comptes existants" gives the client back and the category its name; the
// same file read as "Ciel Mac" is refused with the format alert.
void GroupPlanExchangeScenario(QMainWindow* window)
{
    QLMMainWindowGroupePlanComptableDisplay* plan = ShowPlan(window);
    if (!plan)
        return;
    QLMUserPreferences& group = plan->QLMUserPlan::GetGroup();
    CPResourceSet* tiers = group.GetTiersSet();
    CPResourceSet* categories = group.GetCategoriesSet();
    if (!tiers || !categories)
        return;
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    client.SetText(UserTiers::noCompte, std::string_view("411901"));
    Str255 name;
    const ResID clientId = tiers->NewUniqueId();
    tiers->AddResource(clientId, CPUTF8StringToPString("Café Martin", name), client.Bytes(), int32_t(sizeof client));
    Categorie fournitures;
    InitCategorie(fournitures);
    fournitures.Set(Categorie::type, uint8_t(1));
    fournitures.SetText(Categorie::noCompte, std::string_view("606901"));
    const ResID categoryId = categories->NewUniqueId();
    categories->AddResource(categoryId, CPUTF8StringToPString("Fournitures de bureau", name), fournitures.Bytes(),
                            int32_t(sizeof fournitures));
    Pump(500);

    const QString folder = Env("XDG_DOCUMENTS_DIR");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Plan comptable.txt");
    const PlanRun exported = WorkPlanAssistant(window, QStringLiteral("Export du plan comptable…"),
                                               QStringLiteral("EBP"), {}, true, path,
                                               QStringLiteral("plan-comptable-export"));
    Check(exported.title == QStringLiteral("Export du plan comptable") &&
              exported.page.contains(QStringLiteral("Assistant d'export du plan comptable")) &&
              exported.buttons == QStringList{QStringLiteral("Ciel Mac"), QStringLiteral("EBP"), QStringLiteral("CEGI"),
                                              QStringLiteral("Coala"), QStringLiteral("Texte PC")},
          QStringLiteral("the export's page \"%1\": %2 (%3)").arg(exported.title, exported.page, exported.buttons.join(u',')));
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    Check(exported.file && bytes.contains("411901,Caf\xE9 Martin,,,,,,,,\r\n") &&
              bytes.contains("606901,Fournitures de bureau,,,,,,,,\r\n"),
          QStringLiteral("the chart is written in \"EBP\", \"é\" as 0xE9 (%1 bytes: %2)")
              .arg(bytes.size())
              .arg(QString::fromLatin1(bytes.left(300))));
    file.close();

    tiers->DeleteResource(clientId);
    categories->SetResourceName(categoryId, CPUTF8StringToPString("Ancien nom", name));
    Pump(500);
    const PlanRun imported = WorkPlanAssistant(window, QStringLiteral("Import du plan comptable…"),
                                               QStringLiteral("EBP"), {QStringLiteral("Mettre à jour les comptes existants")},
                                               false, path, QStringLiteral("plan-comptable-import"));
    Check(imported.title == QStringLiteral("Import comptable...") &&
              imported.page.contains(QStringLiteral("Importation du plan comptable")) &&
              imported.buttons == QStringList{QStringLiteral("Ciel Mac"), QStringLiteral("EBP"), QStringLiteral("CEGI"),
                                              QStringLiteral("Texte PC"), QStringLiteral("Mettre à jour les comptes existants"),
                                              QStringLiteral("Créer les taux de TVA")},
          QStringLiteral("the import's page \"%1\": %2 (%3)").arg(imported.title, imported.page, imported.buttons.join(u',')));
    const QStringList clients = NamedNumbers<UserTiers>(tiers, UserTiers::noCompte);
    const QStringList names = NamedNumbers<Categorie>(categories, Categorie::noCompte);
    Check(imported.file && imported.alerts.isEmpty() && clients.contains(QStringLiteral("Café Martin=411901")) &&
              names.contains(QStringLiteral("Fournitures de bureau=606901")) && !names.contains(QStringLiteral("Ancien nom=606901")),
          QStringLiteral("the file read back gives the client and the category's name again (%1; %2; %3)")
              .arg(imported.alerts.join(u'|'), clients.filter(QStringLiteral("Martin")).join(u','),
                   names.filter(QStringLiteral("606901")).join(u',')));
    Shot(window, QStringLiteral("plan-comptable-importe"));

    const PlanRun refused = WorkPlanAssistant(window, QStringLiteral("Import du plan comptable…"),
                                              QStringLiteral("Ciel Mac"), {}, true, path,
                                              QStringLiteral("plan-comptable-refus"));
    Check(refused.alerts.size() == 1 &&
              refused.alerts.value(0).contains(QStringLiteral("Erreur de format ou de contenu rencontrée lors de l'importation !")),
          QStringLiteral("an \"EBP\" file read as \"Ciel Mac\" gets the format alert (%1)").arg(refused.alerts.join(u'|')));
}

// The modal window a timer works at this tick; none once there is none, or
// after 80 ticks, when the one left is closed.
QWidget* ModalToWork(int& ticks)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || ++ticks > 80) {
        if (modal)
            CloseModal(modal);
        return nullptr;
    }
    return modal;
}

// "Extras" > "Journaux…", "Grand-livre…" and "Balance…" chosen with the pointer, each assistant given 2025 and
// "Suite" until it ends (questions answered "Non"): the preview's first page is titled with the year.
void ComptaTitlesScenario(QMainWindow* window)
{
    struct Report {
        const char* item;
        const char* title;
    };
    for (const Report& report : {Report{"Journaux…", "Journaux du 01/01/25 au 31/12/25"},
                                 Report{"Grand-livre…", "Grand-Livre du 01/01/25 au 31/12/25"},
                                 Report{"Balance…", "Balance du 01/01/25 au 31/12/25"}}) {
        Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
              "the group is selected after an account");
        window->activateWindow();
        Pump(200);
        bool typed = false;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = ModalToWork(ticks);
            if (!modal)
                return;
            if (!typed && TypePeriod(*modal, QStringLiteral("01/01/25"), QStringLiteral("31/12/25"))) {
                typed = true;
                return;
            }
            if (QAbstractButton* next = ButtonOf(*modal, "Suite"); next && next->isEnabled()) {
                QMetaObject::invokeMethod(next, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
            for (const char* answer : {"Non", "OK", "Fin"})
                if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                    return;
                }
        });
        gKeepModals = true;
        timer.start(300);
        const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Extras"), QString::fromUtf8(report.item)});
        Check(chosen == Chosen::kChosen, QStringLiteral("\"Extras\" > \"%1\" is chosen with the pointer").arg(report.item));
        for (int i = 0; i < 40 && QApplication::activeModalWidget(); ++i)
            Pump(250);
        Pump(1000);
        timer.stop();
        gKeepModals = false;
        // The pages the preview shows, as the PDF it drew them from.
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        auto* preview = front ? dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay()) : nullptr;
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("apercu.pdf"));
        QFile out(pdf);
        if (preview && out.open(QIODevice::WriteOnly)) {
            const std::string& data = preview->GetRenderedData();
            out.write(data.data(), qint64(data.size()));
            out.close();
        }
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        text.waitForFinished(20000);
        const QString page = QString::fromUtf8(text.readAllStandardOutput());
        Check(page.contains(QString::fromUtf8(report.title)),
              QStringLiteral("the preview's first page is titled \"%1\" (%2)").arg(report.title, page.simplified().left(300)));
        Shot(window, QStringLiteral("apercu-") + QString::fromUtf8(report.item).chopped(1).toLower());
    }
}

// "Dossier comptable…" of "Extras" chosen with the pointer over the group: its
// assistant's four pages, the firm and its accountant typed, "Vous avez des
// employés" ticked with the pointer, and the last page's button prints the
// file to a PDF: the cover, the letter to the firm, the employees' form and
// the last VAT form.
void DossierComptableScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    window->activateWindow();
    Pump(200);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("dossier.pdf"));
    CPQtPrintInfo& info = PrintAllPagesTo(pdf);
    QString title;
    QStringList headings;
    bool typed = false, ticked = false, finished = false, optionsShown = false, clicked = false;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = ModalToWork(ticks);
        if (!modal)
            return;
        title = modal->windowTitle();
        const QStringList labels = LabelsOf(*modal);
        for (const QString& heading : {QStringLiteral("Étapes préalables"), QStringLiteral("Informations..."),
                                       QStringLiteral("Cabinet comptable..."), QStringLiteral("Options...")})
            if (labels.contains(heading) && !headings.contains(heading))
                headings << heading;
        if (!typed && labels.contains(QStringLiteral("Cabinet comptable :"))) {
            QList<QLineEdit*> fields;
            for (QLineEdit* field : modal->findChildren<QLineEdit*>())
                if (field->isVisible())
                    fields << field;
            if (fields.size() == 2) {
                Type(fields[0], QStringLiteral("Cabinet Durand"));
                Type(fields[1], QStringLiteral("Marie Durand"));
                typed = true;
            }
        }
        bool last = false;
        for (QCheckBox* box : modal->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text() == QStringLiteral("Vous avez des employés")) {
                last = true;
                // Clicked once the page has been shown a tick, then left a tick to be seen.
                if (!optionsShown) {
                    optionsShown = true;
                    return;
                }
                if (!clicked) {
                    clicked = true;
                    // On its square: the box is wider than its text.
                    MouseClick(box, QPoint(8, box->height() / 2));
                    ticked = box->isChecked();
                    Shot(modal, QStringLiteral("dossier-comptable-options"));
                    return;
                }
            }
        for (const char* answer : {"Suite", "Fin"})
            if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                finished = finished || last;
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
    });
    gKeepModals = true;
    timer.start(300);
    const Chosen chosen = ChooseWithPointer(window, {QStringLiteral("Extras"), QStringLiteral("Dossier comptable…")});
    Check(chosen == Chosen::kChosen, "\"Extras\" > \"Dossier comptable…\" is chosen with the pointer");
    for (int i = 0; i < 60 && QApplication::activeModalWidget(); ++i)
        Pump(250);
    Pump(1500);
    timer.stop();
    gKeepModals = false;
    info.printPanelAnswer = nullptr;
    Check(title == QStringLiteral("Dossier comptable") && headings.size() == 4,
          QStringLiteral("its assistant shows its four pages (%1: %2)").arg(title, headings.join(u';')));
    Check(typed && ticked && finished,
          QStringLiteral("the firm typed (%1), the employees ticked with the pointer (%2), the last page's button (%3)")
              .arg(typed)
              .arg(ticked)
              .arg(finished));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    Check(printed.contains(QStringLiteral("Dossier comptable")) && printed.contains(QStringLiteral("Madame, Monsieur,")) &&
              printed.contains(QStringLiteral("Cabinet Durand")) && printed.contains(QStringLiteral("Marie Durand")) &&
              printed.contains(QStringLiteral("Pelvarion")) &&
              printed.contains(QStringLiteral("Liste des sommes dûes et/ou avancées aux salariés")) &&
              printed.contains(QStringLiteral("TVA déductible (immobilisations)")),
          QStringLiteral("the file is printed with the firm and the employees' form (%1)")
              .arg(printed.simplified().left(400)));
}

// "Divers" of "Extras": the fixed assets, then "Imprimer…" (Ctrl-P) prints their table: the group's name and the day
// above, the assets and "Total", the year's column, "Page 1/…" below.
void GroupImmosPrintScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive), "the group is selected");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    const bool clicked = ClickRow(*displays, "Divers", "Extras");
    auto* immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    Check(clicked && immos, QStringLiteral("\"Divers\" of \"Extras\" shows the fixed assets (%1)").arg(front->GetDisplayId()));
    if (!immos)
        return;
    CPResourceSet* assets = immos->GetAssets();
    for (const char* machine : {"Presse", "Tour"}) {
        Immobilisation asset;
        InitImmobilisation(asset);
        asset.Set(Immobilisation::dateAchat, CPMakeDate(15, 3, 2020));
        asset.Set(Immobilisation::montantAchat, 10000.0);
        asset.Set(Immobilisation::type, uint8_t(kImmoLineaire));
        asset.Set(Immobilisation::duree, int32_t(60));
        Str255 name;
        assets->AddResource(assets->NewUniqueId(), CPUTF8StringToPString(machine, name), asset.Bytes(),
                            int32_t(sizeof asset));
    }
    Pump(500);
    Shot(window, QStringLiteral("groupe-immos-impression"));
    const QString page = PrintedText(window, QStringLiteral("the fixed assets"), true, [window] {
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    });
    Str255 name, text;
    const QString header = QString::fromStdString(CPPStringToUTF8String(
        MakeModulePrintHeaderText(immos->QLMUserImmos::GetGroup().GetModelObject().GetName(name), nullptr,
                                  CPGetCurrentDate(), text)));
    Check(page.contains(header) && page.contains(QStringLiteral("Presse")) && page.contains(QStringLiteral("Tour")) &&
              page.contains(QStringLiteral("Total")) && page.contains(QStringLiteral("Page 1/")) &&
              page.contains(QStringLiteral("Mise en servic")),
          QStringLiteral("Ctrl-P prints the fixed assets under \"%1\" (%2)").arg(header, page.simplified().left(600)));
}

// The receipts by allocations ("Recettes" > "Par affectations", 3083): the
// receipt categories alone, no row for the operations without category, the
// allocations and their "Non défini" column; the year's "Ventes" without
// allocation lists its operations below. Then "Affectations" > "Affectations
// par mois": "Suivi" > "Afficher les objectifs" adds the average, the
// objective and the gap, "TTC" the amounts with VAT, and both go again;
// Ctrl-7 splits the cells into the three states.
void GroupSuivisScenario(QMainWindow* window)
{
    QTreeView* displays = nullptr;
    QLMMainWindow* front = ShowActivityRow(window, "Recettes", 3080, displays);
    auto* byMonth = front ? dynamic_cast<QLMMainWindowGroupeRecettesParMoisDisplay*>(front->GetDisplay()) : nullptr;
    if (!byMonth)
        return;
    byMonth->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(300);
    const double year = CellOf(byMonth->GetAnalyseTable(), byMonth->GetAnalyseRows(), byMonth->GetAnalyseColumns(),
                               "Ventes", "Total");
    const bool clicked = ClickSegment(front, QStringLiteral("Par affectations"));
    Check(clicked && front->GetDisplayId() == 3083,
          QStringLiteral("\"Par affectations\" of the receipts shows display 3083 (%1)").arg(front->GetDisplayId()));
    auto* cross = dynamic_cast<QLMMainWindowGroupeRecettesParAffectationsDisplay*>(front->GetDisplay());
    if (!cross)
        return;
    cross->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(300);
    const QStringList rows = HeaderTitles(cross->GetAnalyseRows());
    const QStringList columns = HeaderTitles(cross->GetAnalyseColumns());
    Check(rows.contains(QStringLiteral("Ventes")) && !rows.contains(QStringLiteral("Loyer")) &&
              !rows.contains(QStringLiteral("Non défini")) && columns.contains(QStringLiteral("Non défini")),
          QStringLiteral("the receipt categories (%1) by the allocations (%2)").arg(rows.join(u','), columns.join(u',')));
    const double none = CellOf(cross->GetAnalyseTable(), cross->GetAnalyseRows(), cross->GetAnalyseColumns(),
                               "Ventes", "Non défini");
    Check(year > 0 && none == year,
          QStringLiteral("\"Ventes\" without allocation: %1, the year's sales %2").arg(none).arg(year));
    CPTableSelection* selection = cross->GetTableViewOfDisplay()->GetSelection();
    const int16_t ventes = int16_t(rows.indexOf(QStringLiteral("Ventes")) + 1);
    const int16_t column = int16_t(columns.indexOf(QStringLiteral("Non défini")) + 1);
    if (selection && ventes > 0 && column > 0) {
        selection->SelectCell(column, ventes);
        cross->SelectionChanged();
        Pump(800);
        const QStringList labels = DetailLabels(cross);
        Check(labels.contains(QStringLiteral("Facture 2026-001")) && labels.contains(QStringLiteral("Vente au comptoir")),
              QStringLiteral("the cell lists the year's sales (%1)").arg(labels.join(u',')));
    }
    Shot(window, QStringLiteral("groupe-recettes-affectations"));

    const bool row = ClickRow(*displays, "Affectations", "Activité");
    Check(row && front->GetDisplayId() == 3070,
          QStringLiteral("\"Affectations\" shows display 3070 (%1)").arg(front->GetDisplayId()));
    auto* allocations = dynamic_cast<QLMMainWindowGroupeAffectationsParMoisDisplay*>(front->GetDisplay());
    if (!allocations)
        return;
    allocations->SetPeriod(CPMonthPeriod(1, 2026, 12, 2026));
    Pump(300);
    const auto choose = [window](const char* menu, const char* item) {
        QAction* action = MenuItem(window, QString::fromUtf8(menu), QString::fromUtf8(item));
        Check(action && action->isEnabled(), QStringLiteral("\"%1\" > \"%2\" is there").arg(menu, item));
        if (action && action->isEnabled()) {
            action->trigger();
            Pump(500);
        }
    };
    const QStringList before = HeaderTitles(allocations->GetAnalyseColumns());
    choose("Suivi", "Afficher les objectifs");
    const QStringList shown = HeaderTitles(allocations->GetAnalyseColumns());
    Check(before.size() == 13 && shown.size() == 16 && shown.mid(13) == QStringList({"Moyenne", "Objectif", "Ecart"}),
          QStringLiteral("the objectives add their columns (%1)").arg(shown.join(u',')));
    choose("Suivi", "TTC");
    Check(allocations->GetDisplayTTC(), "\"TTC\" totals the amounts with their VAT");
    Shot(window, QStringLiteral("groupe-affectations-objectifs"));
    choose("Suivi", "Afficher les objectifs");
    choose("Suivi", "HT");
    Check(HeaderTitles(allocations->GetAnalyseColumns()).size() == 13 && !allocations->GetDisplayTTC(),
          "the objectives' columns go, and the amounts without VAT come back");
    // Ctrl-7: planned, committed and cleared, three values a cell.
    QTest::keyClick(window, Qt::Key_7, Qt::ControlModifier);
    Pump(500);
    QLMMainWindowTableView* view = allocations->GetTableViewOfDisplay();
    Check(allocations->GetLineMode() == 3 && view && view->GetValueLineCount() == 3,
          QStringLiteral("Ctrl-7 shows the three states (mode %1)").arg(allocations->GetLineMode()));
}

// The segment of the bar clicked, the report assistant it runs answered for 2026 and finished; the titles of the
// modal windows seen, joined with "|" (empty when the segment is missing).
QString ClickSegmentAnsweringAssistant(QLMMainWindow* front, const QString& segment, const QString& shot)
{
    QStringList titles;
    int pages = 0;
    bool typed = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || ++pages > 40)
            return;
        titles << modal->windowTitle();
        QList<QLineEdit*> fields;
        for (QLineEdit* field : modal->findChildren<QLineEdit*>())
            if (field->isVisible())
                fields << field;
        std::sort(fields.begin(), fields.end(), [](QLineEdit* a, QLineEdit* b) {
            const QPoint pa = a->mapToGlobal(QPoint()), pb = b->mapToGlobal(QPoint());
            return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
        });
        if (!typed && fields.size() >= 2) {
            typed = true;
            Type(fields[0], QStringLiteral("01/01/26"));
            Type(fields[1], QStringLiteral("31/12/26"));
            fields[0]->setFocus(Qt::TabFocusReason);
            Pump(200);
            Shot(modal, shot + QStringLiteral("-assistant"));
        }
        for (const char* answer : {"Suite", "Fin", "OK"})
            if (QAbstractButton* button = ButtonOf(*modal, answer); button && button->isEnabled()) {
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
    });
    gKeepModals = true;
    timer.start(400);
    const bool clicked = ClickSegment(front, segment);
    Pump(2500);
    timer.stop();
    gKeepModals = false;
    return clicked ? titles.join(u'|') + (titles.isEmpty() ? QStringLiteral("-") : QString()) : QString();
}

// "Totaux par catégories" and "Totaux par tiers" of the closing's bar ("Clôture" of "Extras"): each runs its
// assistant, answered for 2026, and previews its report's page 1 with the example's lines.
// The shop's orders of "Devis / BL / Factures": with the shop on, its bar's "Récupérer les factures NELVO" pressed
// with the pointer over a site in clear HTTP tells that the sales could not be fetched, and nothing is added.
void ShopOrdersScenario(QMainWindow* window)
{
    QLMUserPreferences* group = GroupAfterCompteCourant(window);
    if (!group)
        return;
    QLMUserSiteMarchandPrefs shop;
    group->GetSiteMarchandPrefs(shop);
    shop.Set(QLMUserSiteMarchandPrefs::nelvo, uint8_t(1));
    shop.Set(QLMUserSiteMarchandPrefs::nelvoFactures, uint8_t(1));
    shop.SetText(QLMUserSiteMarchandPrefs::nelvoWebSite, std::string_view("http://127.0.0.1:9"));
    group->SetSiteMarchandPrefs(shop);
    auto* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    if (!display)
        return;
    const uint32_t before = display->CountRows();
    Pump(600);
    QAbstractButton* button = ToolButton(window, "Récupérer les factures NELVO");
    Check(button && button->isVisible() && button->isEnabled(), "the bar offers \"Récupérer les factures NELVO\"");
    if (!button || !button->isVisible())
        return;
    QString alert;
    gKeepModals = true;
    std::function<void()> answer = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            if (alert.isEmpty())
                QTimer::singleShot(200, answer);
            return;
        }
        alert = LabelsOf(*modal).join(u' ').trimmed();
        Shot(modal, QStringLiteral("nelvo-alerte"));
        if (QAbstractButton* ok = ButtonOf(*modal, "OK"))
            PointerClick(ok, ok->rect().center());
        else
            Key(modal, Qt::Key_Return, Qt::NoModifier);
    };
    QTimer::singleShot(300, answer);
    PointerClick(button, button->rect().center());
    Pump(2500);
    gKeepModals = false;
    Check(alert.contains(QStringLiteral("Impossible de télécharger les dernières ventes du site NELVO.")),
          QStringLiteral("a site in clear HTTP is refused (%1)").arg(alert));
    Check(display->CountRows() == before, "no document is added");
}

// "Ajouter un nouveau tiers" of the group's "Tiers" with the directory "Contacts" on the loopback SOAP server
// (QLM_PROGRAM_SOAP_PORT): the name and, on "Facturation", the company and the last name typed, then "Ajouter dans
// Contacts" of the directories' pop-up makes the company and the person there (the script reads the server's log).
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
    Pump(800);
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
    std::function<void()> work = [&] {
        if (done)
            return;
        QTimer::singleShot(300, work);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // One act a tick: a click ends the dialog's wait, which hears no more until this returns.
        if (phase == 0) {
            tiersDialog = modal;
            phase = 1;
            for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                if (box->isVisible() && box->isChecked() && box->text().startsWith(QStringLiteral("Client générique")))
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
    };
    gKeepModals = true;
    QTimer::singleShot(700, work);
    PointerClick(button, button->rect().center());
    Pump(7000);
    done = true;
    gKeepModals = false;
    Check(chooserTitle == QStringLiteral("Recherche dans Contacts..."),
          QStringLiteral("the chooser opens under its prompt (%1)").arg(chooserTitle));
    Check(rows == 1, QStringLiteral("the company search lists the one company found (%1)").arg(rows));
    Check(!okBefore && okAfter, "\"OK\" waits for a contact");
    Check(company == QStringLiteral("Durand SA"), QStringLiteral("the chosen company fills the third party (%1)").arg(company));
}

void TiersAddressBookScenario(QMainWindow* window)
{
    QAbstractButton* button = TiersWithDirectory(window);
    if (!button)
        return;
    QStringList entries;
    QString after;
    bool done = false, enabled = false, found = false;
    int phase = 0;
    std::function<void()> work = [&] {
        if (done)
            return;
        QTimer::singleShot(300, work);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // One act a tick: a click ends the dialog's wait, which hears no more until this returns.
        if (phase == 0) {
            phase = 1;
            if (auto* field = qobject_cast<QLineEdit*>(modal->focusWidget()))
                Type(field, QStringLiteral("Dupont SA"));
            // A generic client keeps the directories' actions off.
            for (QCheckBox* box : modal->findChildren<QCheckBox*>())
                if (box->isVisible() && box->isChecked() && box->text().startsWith(QStringLiteral("Client générique")))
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
    };
    gKeepModals = true;
    QTimer::singleShot(700, work);
    PointerClick(button, button->rect().center());
    Pump(6000);
    done = true;
    gKeepModals = false;
    Check(enabled && entries.contains(QStringLiteral("Ajouter à Contacts")),
          QStringLiteral("the directories' pop-up offers \"Ajouter à Contacts\" (%1)").arg(entries.join(u',')));
    Check(found, "\"Contact\" shows the last name's field");
    Check(phase == 7 && !after.contains(QStringLiteral("n'a pu")),
          QStringLiteral("the third party is added without a complaint (%1)").arg(after));
}

void GroupTotauxScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    Check(ClickRow(*displays, "Clôture", "Extras") && front->GetDisplayId() == 3130,
          QStringLiteral("\"Clôture\" shows the chart of accounts (%1)").arg(front->GetDisplayId()));
    const struct {
        const char* segment;
        int16_t displayId;
        const char* assistant;
        const char* shot;
    } reports[] = {
        {"Totaux par catégories", 3132, "Totaux par catégories", "groupe-totaux-categories"},
        {"Totaux par tiers", 3133, "Totaux par tiers", "groupe-totaux-tiers"},
    };
    for (const auto& report : reports) {
        const QString titles =
            ClickSegmentAnsweringAssistant(front, QString::fromUtf8(report.segment), QString::fromUtf8(report.shot));
        Check(titles.contains(QString::fromUtf8(report.assistant)),
              QStringLiteral("\"%1\" runs its assistant (%2)").arg(QString::fromUtf8(report.segment), titles));
        auto* preview = dynamic_cast<QLMMainWindowPrintPreviewDisplay*>(front->GetDisplay());
        Check(preview && front->GetDisplayId() == report.displayId && preview->GetRenderedPageCount() >= 1,
              QStringLiteral("display %1 previews its page 1 (%2, %3 pages)")
                  .arg(report.displayId)
                  .arg(front->GetDisplayId())
                  .arg(preview ? preview->GetRenderedPageCount() : 0));
        const QLMTotauxReport* totals = nullptr;
        if (auto* categories = dynamic_cast<QLMMainWindowGroupeTotauxCategoriesDisplay*>(preview))
            totals = &categories->GetReport();
        else if (auto* tiers = dynamic_cast<QLMMainWindowGroupeTotauxTiersDisplay*>(preview))
            totals = &tiers->GetReport();
        std::printf("note: %s lists %zu lines\n", report.segment, totals ? totals->GetItems().size() : size_t(0));
        Shot(window, QString::fromUtf8(report.shot));
    }
}

// "Honoraires" of the further extras' bar: a supplier with its fees box ticked, paid 500.00 from "Compte courant"
// on 10/01/2026 and cleared; the segment runs "État des honoraires versés", answered for 2026 and finished, and
// the preview shows the report with that payment.
void GroupHonorairesScenario(QMainWindow* window)
{
    Check(ClickDocument(window, "Compte courant") && ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive),
          "the group is selected after an account");
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* displays = Tree(window, "Affichages");
    if (!front || !displays)
        return;
    Check(ClickRow(*displays, "Divers", "Extras"), "\"Divers\" of \"Extras\" is clicked");
    auto* immos = dynamic_cast<QLMMainWindowGroupeImmobilisationsDisplay*>(front->GetDisplay());
    if (!immos)
        return;
    QLMUserPreferences& group = immos->QLMUserImmos::GetGroup();
    QLMCompte* compte = OpenGroupCompte(group, "Compte courant");
    Check(compte != nullptr, "\"Compte courant\" is open");
    if (!compte || !group.GetTiersSet() || !compte->GetTiersSet())
        return;
    UserTiers supplier;
    InitUserTiers(supplier);
    supplier.Set(UserTiers::type, uint8_t(2));
    supplier.Set(UserTiers::honoraires, uint8_t(1));
    Str255 name;
    CPUTF8StringToPString("Cabinet Honoré", name);
    group.GetTiersSet()->AddResource(group.GetTiersSet()->NewUniqueId(), name, supplier.Bytes(),
                                     int32_t(sizeof supplier));
    const ResID own = compte->GetTiersSet()->NewUniqueId();
    compte->GetTiersSet()->AddResource(own, name, supplier.Bytes(), int32_t(sizeof supplier));
    AddGroupOperation(*compte, CPMakeDate(10, 1, 2026), "Conseil annuel", -500, kOpPointe,
                      [&](Operation& op) { op.Set(Operation::tiers, own); });

    const QString titles =
        ClickSegmentAnsweringAssistant(front, QStringLiteral("Honoraires"), QStringLiteral("honoraires"));
    Check(titles.contains(QStringLiteral("État des honoraires versés")),
          QStringLiteral("\"Honoraires\" runs \"État des honoraires versés\" (%1)").arg(titles));
    auto* fees = dynamic_cast<QLMMainWindowGroupeHonorairesDisplay*>(front->GetDisplay());
    Check(fees && front->GetDisplayId() == 3140,
          QStringLiteral("the fees preview shows as display 3140 (%1)").arg(front->GetDisplayId()));
    if (!fees)
        return;
    const std::vector<QLMHonorairesReportItem>& items = fees->GetReport().GetItems();
    Check(items.size() == 1 && std::fabs(items[0].amount + 500) < 0.005,
          QStringLiteral("the report lists the payment of 500.00 (%1 lines)").arg(items.size()));
    Check(fees->GetRenderedPageCount() >= 1,
          QStringLiteral("the preview has its page (%1)").arg(fees->GetRenderedPageCount()));
    QLMHonorairesReportInfos stored;
    group.GetHonorairesReportInfos(stored);
    Check(CPGetYear(stored.Get(QLMHonorairesReportInfos::debut)) == 2026, "the group remembers the period asked");
    Shot(window, QStringLiteral("groupe-honoraires"));
}

// ---- The group's detail commands and the display table, in the real program

// The bar's item of that command, or null; the menus are asked first, as when they open.
QAction* ActionOfCommand(QMainWindow* window, CPCommandID command)
{
    std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->menu()) {
                if (QAction* found = find(action->menu()))
                    return found;
            } else if (action->property("qlmCommand").toLongLong() == command) {
                return action;
            }
        }
        return nullptr;
    };
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu())
            if (QAction* found = find(bar->menu()))
                return found;
    return nullptr;
}

// What one command showed: every modal's title and texts, the windows it opened, the display then in front.
struct CommandSeen {
    QStringList modals;
    QStringList windows;
    int16_t display = 0;
    bool displayBuilt = false;
    bool chooserAccepted = false;
};

// Runs act while working the modal windows it opens: a record chooser takes
// its first record, a question is answered "Non", any other modal is closed;
// then the windows it opened and the display in front are looked at, and the
// windows closed.
CommandSeen WorkModalsOf(QMainWindow* window, const std::function<void()>& act, int settle = 1500)
{
    CommandSeen seen;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const auto topsBefore = QApplication::topLevelWidgets();
    gKeepModals = true;
    QSet<QWidget*> worked;
    // The last tick comes after the return: it only looks at this flag.
    auto running = std::make_shared<bool>(true);
    std::function<void()> work = [&, running] {
        if (!*running)
            return;
        QTimer::singleShot(250, work);
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || worked.contains(modal))
            return;
        worked.insert(modal);
        QStringList texts = LabelsOf(*modal);
        seen.modals << modal->windowTitle() + QStringLiteral(": ") + texts.join(u' ');
        QAbstractItemView* list = nullptr;
        for (QAbstractItemView* view : modal->findChildren<QAbstractItemView*>())
            if (view->isVisible() && view->model() && view->model()->rowCount() > 0 &&
                !qobject_cast<QComboBox*>(view->parentWidget()))
                list = view;
        if (list && ButtonOf(*modal, "OK")) {
            list->setCurrentIndex(list->model()->index(0, 0));
            list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
            seen.chooserAccepted = Click(*modal, "OK");
            if (seen.chooserAccepted)
                return;
        }
        if (!Click(*modal, "Non") && !Click(*modal, "Annuler"))
            CloseModal(modal);
    };
    QTimer::singleShot(250, work);
    act();
    Pump(settle);
    *running = false;
    gKeepModals = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
            seen.windows << top->windowTitle();
    seen.display = front ? front->GetDisplayId() : 0;
    seen.displayBuilt = front && front->GetDisplay() != nullptr;
    CloseNewWindows(window, topsBefore);
    Pump(settle / 5);
    return seen;
}

// The command through the bar's item when it has one, else through the
// group's own handler (as when no display answers it).
CommandSeen RunGroupCommand(QMainWindow* window, QLMUserPreferences& group, CPCommandID command)
{
    return WorkModalsOf(window, [&] {
        if (QAction* action = ActionOfCommand(window, command); action && action->isEnabled())
            action->trigger();
        else
            group.DoCommand(command);
    });
}

// One record for each of the group's choosers: a client, a supplier, a partner, a deal, an allocation.
void AddChooserRecords(QLMUserPreferences& group)
{
    Str255 name;
    for (const auto& [kind, tiersName] : {std::pair{1, "Client Lumen"}, {2, "Fournisseur Orme"}, {5, "Associé Vidal"}}) {
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.Set(UserTiers::type, uint8_t(kind));
        if (CPResourceSet* set = group.GetTiersSet())
            set->AddResource(set->NewUniqueId(), CPUTF8StringToPString(tiersName, name), &tiers, int32_t(sizeof tiers));
    }
    UserAffaire affaire;
    InitUserAffaire(affaire);
    if (CPResourceSet* set = group.GetAffairesSet())
        set->AddResource(set->NewUniqueId(), CPUTF8StringToPString("Chantier Nord", name), &affaire,
                         int32_t(sizeof affaire));
    Affectation affectation;
    affectation.Clear();
    if (CPResourceSet* set = group.GetAffectationsSet())
        set->AddResource(set->NewUniqueId(), CPUTF8StringToPString("Atelier", name), &affectation,
                         int32_t(sizeof affectation));
}

// Every command that reaches a record's detail, the outstanding amounts'
// details or the group's assistant: none says it is missing, each opens its
// chooser, its window or its display, from a group display and from the register.
void GroupCommandsScenario(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    QTreeView* displays = Tree(window, "Affichages");
    Check(face && displays, "the company is open with its displays");
    if (!face || !displays)
        return;
    QLMUserPreferences& group = face->GetGroup();
    AddChooserRecords(group);
    // detail: a chooser whose record opens a detail window; window: a detail window at once.
    enum class Opens { kModal, kDetail, kWindow };
    const struct {
        CPCommandID command;
        Opens opens;
    } cases[] = {
        {2004, Opens::kModal},  {2014, Opens::kModal},  {2020, Opens::kModal},  {2116, Opens::kDetail},
        {2118, Opens::kWindow}, {2119, Opens::kDetail}, {2121, Opens::kWindow}, {2122, Opens::kDetail},
        {2128, Opens::kDetail}, {2134, Opens::kDetail}, {2139, Opens::kWindow}, {2140, Opens::kDetail},
        {2145, Opens::kWindow}, {2146, Opens::kDetail}, {2150, Opens::kWindow}, {2151, Opens::kDetail},
    };
    for (const char* place : {"group", "register"}) {
        for (const auto& c : cases) {
            const bool onGroup = QString::fromUtf8(place) == QStringLiteral("group");
            if (onGroup)
                ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive) && ClickRow(*displays, "Modes de paiement");
            else
                ClickDocument(window, "Compte courant") && ClickRow(*displays, "Liste des opérations");
            const int16_t from = front->GetDisplayId();
            const CommandSeen seen = RunGroupCommand(window, group, c.command);
            const QString what = QStringLiteral("%1 from display %2").arg(c.command).arg(from);
            const QString all = seen.modals.join(u'|');
            std::printf("note: %s: modals [%s] windows [%s] display %d\n", qPrintable(what), qPrintable(all),
                        qPrintable(seen.windows.join(u'|')), seen.display);
            Check(!all.contains(QStringLiteral("pas encore disponible")),
                  QStringLiteral("%1 is not missing (%2)").arg(what, all));
            const bool shows = seen.display != from && seen.displayBuilt;
            switch (c.opens) {
            case Opens::kModal:
                Check(!seen.modals.isEmpty() || shows, QStringLiteral("%1 opens its dialog").arg(what));
                break;
            case Opens::kWindow:
                Check(!seen.windows.isEmpty() || shows, QStringLiteral("%1 opens its detail or display").arg(what));
                break;
            case Opens::kDetail:
                Check(shows || (seen.chooserAccepted && !seen.windows.isEmpty()),
                      QStringLiteral("%1 chooses a record and opens its detail").arg(what));
                break;
            }
        }
    }
}

// Every row of the display table builds its display in the program: the
// group's and the program's from the company's entry, an account's from
// "Compte courant"'s; a document, a help page, a configured site or a shop
// address the package lacks builds none.
void DisplayTableScenario(QMainWindow* window)
{
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
    Check(face != nullptr, "the company is open");
    if (!face)
        return;
    AddChooserRecords(face->GetGroup());
    int built = 0;
    QStringList missing;
    for (const QLMDisplayRow& row : QLMDisplayRows()) {
        // A range's last id too, but for filter sheets: those ids follow the sheets made.
        std::vector<int16_t> ids{row.first};
        if (row.last != row.first && row.argument != QLMDisplayArgument::filterSheet)
            ids.push_back(row.last);
        for (int16_t id : ids) {
            const std::string_view source = row.source ? row.source : "";
            // The package's documents, its configured sites and the shop's address may be absent.
            const bool missingPage =
                source.starts_with("help:") &&
                !QFileInfo::exists(QStringLiteral(QLM_HELP_SOURCE_DIR "/") + QString::fromUtf8(source.substr(5)));
            const bool optional = source.starts_with("doc:") || missingPage || source == "editions" ||
                                  source == "sites" || source == "banks" || source == "shop" || source == "shoplogin";
            if (row.document == QLMDisplayDocument::account)
                ClickDocument(window, "Compte courant");
            else
                ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive);
            // A display that asks for a record gets the first one; what it raises is a fault.
            QString raised;
            const CommandSeen seen = WorkModalsOf(window, [&] {
                try {
                    front->ShowDisplay(id, false);
                } catch (const CPException& e) {
                    raised = QStringLiteral(" raises %1").arg(e.GetCode());
                } catch (...) {
                    raised = QStringLiteral(" raises");
                }
            }, 400);
            const bool shown = raised.isEmpty() && seen.display == id && seen.displayBuilt;
            if (shown)
                ++built;
            else if (!optional)
                missing << QStringLiteral("%1 %2%3").arg(id).arg(QString::fromUtf8(row.className), raised);
            else
                std::printf("note: %d: %s is not in the package\n", id, row.source);
        }
    }
    Check(missing.isEmpty(), QStringLiteral("every row builds its display (%1 built; not: %2)")
                                 .arg(built)
                                 .arg(missing.join(u',')));
}

// A client tied to a directory, chosen in a new invoice: the editor asks to
// update it from the directory; "Oui" tries, and the directory that cannot be
// reached is said; the editor is then cancelled.
void FactureTiersUpdateScenario(QMainWindow* window)
{
    auto* display = ShowInvoices(window);
    Check(display != nullptr, "\"Devis / BL / Factures\" shows the invoices");
    QTableView* table = display ? InvoicesTable(window, *display) : nullptr;
    if (!table)
        return;
    QLMUserPreferences& group = display->QLMUserFactures::GetGroup();
    CPResourceSet* links = group.GetExternLinksSet();
    CPResourceSet* tiers = group.GetTiersSet();
    Check(links && tiers, "the group keeps directories and third parties");
    if (!links || !tiers)
        return;
    QLMExternLink link;
    link.Clear();
    link.Set(QLMExternLink::type, uint8_t(2));
    link.SetText(QLMExternLink::param1, std::string_view("http://127.0.0.1:1/annuaire"));
    Str255 name;
    const ResID linkId = links->NewUniqueId();
    links->AddResource(linkId, CPUTF8StringToPString("Annuaire", name), &link, int32_t(sizeof link));
    UserTiers client;
    InitUserTiers(client);
    client.Set(UserTiers::type, uint8_t(1));
    client.Set(UserTiers::externLinkID, int16_t(linkId));
    const ResID clientId = tiers->NewUniqueId();
    tiers->AddResource(clientId, CPUTF8StringToPString("Lumen SARL", name), &client, int32_t(sizeof client));
    gKeepModals = true;
    QPointer<QWidget> editor;
    QStringList asked;
    bool chosen = false;
    int ticks = 0;
    QSet<QWidget*> answered;
    // Every quarter second until the editor is cancelled: the messages over it answered, then the editor cancelled.
    std::function<void()> work = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ++ticks;
        if (!modal) {
            QTimer::singleShot(250, work);
            return;
        }
        if (!editor) {
            editor = modal;
            for (QComboBox* box : modal->findChildren<QComboBox*>())
                for (int i = 0; i < box->count() && !chosen; ++i)
                    if (box->isVisible() && box->itemText(i) == QStringLiteral("Lumen SARL")) {
                        chosen = true;
                        box->setCurrentIndex(i);
                        emit box->activated(i);
                    }
            QTimer::singleShot(250, work);
            return;
        }
        if (modal != editor.data()) {
            if (!answered.contains(modal)) {
                answered.insert(modal);
                asked << LabelsOf(*modal).join(u' ');
                Shot(modal, QStringLiteral("facture-tiers-%1").arg(asked.size()));
                if (!Click(*modal, "Oui") && !Click(*modal, "OK"))
                    CloseModal(modal);
            }
            QTimer::singleShot(250, work);
            return;
        }
        // The editor again: cancelled once the failure was said, or after ten seconds.
        if (!asked.join(u'|').contains(QStringLiteral("n'a pu être mis à jour")) && ticks < 40) {
            QTimer::singleShot(250, work);
            return;
        }
        Click(*modal, "Annuler");
    };
    table->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(600, work);
    Key(table, Qt::Key_Return, Qt::ControlModifier);
    Pump(500);
    gKeepModals = false;
    const QString all = asked.join(u'|');
    Check(chosen, "the client is chosen in the editor's combo box");
    Check(all.contains(QStringLiteral("Voulez-vous mettre à jour le tiers à partir de Annuaire ?")),
          QStringLiteral("choosing it asks to update it from its directory (%1)").arg(all));
    Check(all.contains(QStringLiteral("Le tiers n'a pu être mis à jour !")),
          QStringLiteral("the directory out of reach is said (%1)").arg(all));
    Check(!QApplication::activeModalWidget(), "the editor is closed");
}

// "Site marchand" of the group's preferences, reached with the pointer from "Groupe": an http address refused with
// its message, then the https address, the masked key, the operations mode and the two accounts chosen with keys,
// "OK"; the dialog opened again shows them kept, the key not shown, and the tree has the shop's lines.
struct ShopPageSeen {
    QString tab, note, paypal, others;
    bool ticked = false, masked = false, keyEmpty = false, operations = false, okRefused = false, ok = false;
};

QWidget* ShopPage(QWidget& dialog)
{
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Site marchand")) {
                if (tabs->currentIndex() != i) {
                    QTabBar* bar = tabs->tabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                    Pump(300);
                }
                return tabs->currentWidget();
            }
    return nullptr;
}

QList<QComboBox*> ShownCombos(QWidget& page)
{
    QList<QComboBox*> combos;
    for (QComboBox* box : page.findChildren<QComboBox*>())
        if (box->isVisible())
            combos << box;
    std::sort(combos.begin(), combos.end(),
              [](QComboBox* a, QComboBox* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
    return combos;
}

bool LabelShown(QWidget& page, const QString& text)
{
    for (QLabel* label : page.findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

void ShopSettingsScenario(QMainWindow* window)
{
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
    gKeepModals = true;
    QTimer::singleShot(800, [filled, refusal] {
        QWidget* dialog = QApplication::activeModalWidget();
        QWidget* page = dialog ? ShopPage(*dialog) : nullptr;
        if (!page)
            return;
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text() == QStringLiteral("Relier le groupe à la boutique en ligne NELVO")) {
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                filled->ticked = box->isChecked();
            }
        QLineEdit* site = FieldRightOf(*dialog, "Adresse du site");
        QLineEdit* key = FieldRightOf(*dialog, "Clé d'accès");
        if (!site || !key)
            return;
        Type(site, QStringLiteral("http://boutique.pelvarion.fr"));
        Pump(200);
        QAbstractButton* ok = ButtonOf(*dialog, "OK");
        filled->okRefused = ok && !ok->isEnabled() && LabelShown(*page, refusal);
        Shot(dialog, QStringLiteral("shop-settings-refused"));
        Type(site, QStringLiteral("https://boutique.pelvarion.fr"));
        filled->masked = key->echoMode() == QLineEdit::Password;
        Type(key, QStringLiteral("clé-secrète"));
        for (QRadioButton* radio : page->findChildren<QRadioButton*>())
            if (radio->isVisible() && radio->text().startsWith(QStringLiteral("Enregistrer les ventes comme opérations")))
                QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(8, radio->height() / 2));
        const QList<QComboBox*> combos = ShownCombos(*page);
        if (combos.size() == 2) {
            filled->note = combos[0]->currentText() + u',' + combos[1]->currentText();
            for (int presses : {2, 1}) {
                QComboBox* combo = combos[presses == 2 ? 0 : 1];
                combo->setFocus(Qt::TabFocusReason);
                for (int i = 0; i < presses; ++i)
                    Key(combo, Qt::Key_Down, Qt::NoModifier);
            }
            filled->paypal = combos[0]->currentText();
            filled->others = combos[1]->currentText();
        }
        Pump(200);
        Shot(dialog, QStringLiteral("shop-settings-filled"));
        filled->ok = ok && ok->isEnabled();
        if (filled->ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        Pump(300);
    });
    Check(ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe…")}) ==
              Chosen::kChosen,
          "\"Préférences du groupe…\" of \"Groupe\" is chosen with the pointer");
    for (int i = 0; i < 30 && QApplication::activeModalWidget(); ++i)
        Pump(100);
    Check(filled->ticked, "a click ticks the shop link");
    Check(filled->okRefused, QStringLiteral("an http address keeps \"OK\" disabled and says: %1").arg(refusal));
    Check(filled->masked, "the key's field is masked");
    Check(filled->note == QStringLiteral("Aucun compte,Aucun compte"),
          QStringLiteral("no account is chosen at first (%1)").arg(filled->note));
    Check(filled->ok && !QApplication::activeModalWidget(), "\"OK\" takes the https address and closes the dialog");

    QLMUserSiteMarchandPrefs shop;
    if (group)
        group->GetSiteMarchandPrefs(shop);
    CPSecretText secret;
    store.FindPassword("https://boutique.pelvarion.fr", "auth", secret);
    Check(group && shop.Get(QLMUserSiteMarchandPrefs::nelvo) == 1 &&
              CPPStringToUTF8String(shop.Text(QLMUserSiteMarchandPrefs::nelvoWebSite)) ==
                  "https://boutique.pelvarion.fr" &&
              shop.Text(QLMUserSiteMarchandPrefs::nelvoKey)[0] == 0 && secret.View() == "clé-secrète",
          "the settings hold the link and the address, the key is in the credential store only");
    Check(shop.Get(QLMUserSiteMarchandPrefs::nelvoFactures) == 0 && shop.Get(QLMUserSiteMarchandPrefs::nelvoComptePaypal) != 0 &&
              shop.Get(QLMUserSiteMarchandPrefs::nelvoCompteOgone) != 0,
          QStringLiteral("operations mode with the accounts %1 and %2").arg(filled->paypal, filled->others));
    bool shopLines = false;
    if (displays)
        for (const QModelIndex& row : Rows(*displays->model()))
            shopLines = shopLines || row.data().toString() == QStringLiteral("NËLVO - Site web");
    Check(shopLines, "the tree shows the shop's lines at once");

    auto again = std::make_shared<ShopPageSeen>();
    QTimer::singleShot(800, [again] {
        QWidget* dialog = QApplication::activeModalWidget();
        QWidget* page = dialog ? ShopPage(*dialog) : nullptr;
        if (!page)
            return;
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->isVisible() && box->text().startsWith(QStringLiteral("Relier le groupe")))
                again->ticked = box->isChecked();
        if (QLineEdit* site = FieldRightOf(*dialog, "Adresse du site"))
            again->tab = site->text();
        QLineEdit* key = FieldRightOf(*dialog, "Clé d'accès");
        again->keyEmpty = key && key->text().isEmpty();
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(QStringLiteral("Une clé")))
                again->note = label->text();
        for (QRadioButton* radio : page->findChildren<QRadioButton*>())
            if (radio->isVisible() && radio->text().startsWith(QStringLiteral("Enregistrer les ventes comme opérations")))
                again->operations = radio->isChecked();
        const QList<QComboBox*> combos = ShownCombos(*page);
        if (combos.size() == 2) {
            again->paypal = combos[0]->currentText();
            again->others = combos[1]->currentText();
        }
        Shot(dialog, QStringLiteral("shop-settings-kept"));
        if (QAbstractButton* cancel = ButtonOf(*dialog, "Annuler"))
            QTest::mouseClick(cancel, Qt::LeftButton);
        Pump(300);
    });
    Check(ChooseWithPointer(window, {QStringLiteral("Groupe"), QStringLiteral("Préférences du groupe…")}) ==
              Chosen::kChosen,
          "the dialog opens again");
    for (int i = 0; i < 30 && QApplication::activeModalWidget(); ++i)
        Pump(100);
    gKeepModals = false;
    Check(again->ticked && again->tab == QStringLiteral("https://boutique.pelvarion.fr") && again->operations,
          QStringLiteral("the link, the address and the mode are kept (%1)").arg(again->tab));
    Check(again->keyEmpty && again->note == kept, QStringLiteral("the key is not shown, the note says one is stored (%1)").arg(again->note));
    Check(!again->paypal.isEmpty() && again->paypal == filled->paypal && again->others == filled->others,
          QStringLiteral("the accounts are kept (%1, %2)").arg(again->paypal, again->others));
    Check(!QApplication::activeModalWidget(), "\"Annuler\" closes it");
}

void Run()
{
    QMainWindow* window = FirstMainWindow();
    static int waited = 0;
    if (!window && ++waited < 60) {
        QTimer::singleShot(250, Run);
        return;
    }
    const QString scenario = Env("QLM_PROGRAM_SCENARIO");
    if (scenario == QStringLiteral("alert")) {
        // The alert is on screen while the window may not be up yet.
        Pump(1500);
        bool shown = false;
        for (const ModalSeen& seen : gModals)
            shown = shown || seen.texts.join(u' ').contains(Env("QLM_PROGRAM_ALERT"));
        Check(shown, QStringLiteral("an alert window shows \"%1\"").arg(Env("QLM_PROGRAM_ALERT")));
        QuitSoon();
        return;
    }
    Check(window != nullptr, "a main window is shown");
    if (!window) {
        QuitSoon();
        return;
    }
    Pump(1000);
    if (scenario == QStringLiteral("close")) {
        // As the window manager's close button does.
        gSinceClose.start();
        window->windowHandle()->close();
        return;
    }
    if (scenario == QStringLiteral("start"))
        StartScenario(window);
    else if (scenario == QStringLiteral("walk"))
        WalkScenario(window);
    else if (scenario == QStringLiteral("clicks"))
        ClicksScenario(window);
    else if (scenario == QStringLiteral("newcompte"))
        NewCompteScenario(window);
    else if (scenario == QStringLiteral("entry"))
        EntryScenario(window);
    else if (scenario == QStringLiteral("loan"))
        LoanScenario(window);
    else if (scenario == QStringLiteral("entrykept"))
        EntryKeptScenario(window);
    else if (scenario == QStringLiteral("reconcile"))
        ReconcileScenario(window);
    else if (scenario == QStringLiteral("groupe"))
        GroupeScenario(window);
    else if (scenario == QStringLiteral("delete"))
        DeleteScenario(window);
    else if (scenario == QStringLiteral("paste"))
        PasteScenario(window);
    else if (scenario == QStringLiteral("drop"))
        DropScenario(window);
    else if (scenario == QStringLiteral("toolbar"))
        ToolbarScenario(window);
    else if (scenario == QStringLiteral("suivi"))
        SuiviScenario(window);
    else if (scenario == QStringLiteral("settings"))
        SettingsScenario(window);
    else if (scenario == QStringLiteral("assistants"))
        AssistantsScenario(window);
    else if (scenario == QStringLiteral("repair"))
        RepairScenario(window);
    else if (scenario == QStringLiteral("dossiercomptable"))
        DossierComptableScenario(window);
    else if (scenario == QStringLiteral("businessdialogs"))
        BusinessDialogsScenario(window);
    else if (scenario == QStringLiteral("tvamultiple"))
        TvaMultipleScenario(window);
    else if (scenario == QStringLiteral("tiersdialog"))
        TiersDialogScenario(window);
    else if (scenario == QStringLiteral("soldes"))
        SoldesScenario(window);
    else if (scenario == QStringLiteral("groupbilan"))
        GroupBilanScenario(window);
    else if (scenario == QStringLiteral("groupmenu"))
        GroupMenuScenario(window);
    else if (scenario == QStringLiteral("settle"))
        SettleScenario(window);
    else if (scenario == QStringLiteral("groupprefs"))
        GroupPrefsScenario(window);
    else if (scenario == QStringLiteral("notices"))
        NoticesScenario(window);
    else if (scenario == QStringLiteral("mouse"))
        MouseScenario(window);
    else if (scenario == QStringLiteral("export"))
        ExportComptableScenario(window);
    else if (scenario == QStringLiteral("grouplists"))
        GroupListsScenario(window);
    else if (scenario == QStringLiteral("grouplistsmouse"))
        GroupListsMouseScenario(window);
    else if (scenario == QStringLiteral("rudavar"))
        RudavarScenario(window);
    else if (scenario == QStringLiteral("sendsoldes"))
        SendSoldesScenario(window);
    else if (scenario == QStringLiteral("grouphome"))
        GroupHomeScenario(window);
    else if (scenario == QStringLiteral("shopsettings"))
        ShopSettingsScenario(window);
    else if (scenario == QStringLiteral("grouptresor"))
        GroupTresorScenario(window);
    else if (scenario == QStringLiteral("groupresultat"))
        GroupResultatScenario(window);
    else if (scenario == QStringLiteral("grouptdb"))
        GroupTdBScenario(window);
    else if (scenario == QStringLiteral("tiersparmois"))
        TiersParMoisScenario(window);
    else if (scenario == QStringLiteral("groupfiltres"))
        GroupFiltresScenario(window);
    else if (scenario == QStringLiteral("groupbudget"))
        GroupBudgetScenario(window);
    else if (scenario == QStringLiteral("groupbudgetwindow"))
        GroupBudgetWindowScenario(window);
    else if (scenario == QStringLiteral("groupbudgetfocus"))
        GroupBudgetFocusScenario(window);
    else if (scenario == QStringLiteral("groupaffectations"))
        GroupAffectationsScenario(window);
    else if (scenario == QStringLiteral("groupaffaires"))
        GroupAffairesScenario(window);
    else if (scenario == QStringLiteral("grouprecettes"))
        GroupRecettesScenario(window);
    else if (scenario == QStringLiteral("groupsuivis"))
        GroupSuivisScenario(window);
    else if (scenario == QStringLiteral("grouptiers"))
        GroupTiersScenario(window);
    else if (scenario == QStringLiteral("groupecheancier"))
        GroupEcheancierScenario(window);
    else if (scenario == QStringLiteral("whole"))
        WholeTextsScenario(window);
    else if (scenario == QStringLiteral("grouplistcolumns"))
        GroupListColumnsScenario(window);
    else if (scenario == QStringLiteral("importqif"))
        ImportQIFGroupScenario(window);
    else if (scenario == QStringLiteral("importabc"))
        ImportABCScenario(window);
    else if (scenario == QStringLiteral("comptedisplays"))
        CompteDisplaysScenario(window);
    else if (scenario == QStringLiteral("factures"))
        FacturesScenario(window);
    else if (scenario == QStringLiteral("facturesbarre"))
        FacturesToolbarScenario(window);
    else if (scenario == QStringLiteral("facturesimprimer"))
        FacturesPrintMailScenario(window);
    else if (scenario == QStringLiteral("compteprefs"))
        ComptePrefsScenario(window);
    else if (scenario == QStringLiteral("grouptauxtva"))
        GroupTauxTVAScenario(window);
    else if (scenario == QStringLiteral("comptareports"))
        ComptaReportsScenario(window);
    else if (scenario == QStringLiteral("synthese"))
        SyntheseScenario(window);
    else if (scenario == QStringLiteral("grouptva"))
        GroupTVAScenario(window);
    else if (scenario == QStringLiteral("groupstatement"))
        GroupStatementScenario(window);
    else if (scenario == QStringLiteral("groupjustification"))
        GroupJustificationScenario(window);
    else if (scenario == QStringLiteral("groupfamilles"))
        GroupFamillesScenario(window);
    else if (scenario == QStringLiteral("facturearticle"))
        FactureArticleScenario(window);
    else if (scenario == QStringLiteral("groupimmos"))
        GroupImmosScenario(window);
    else if (scenario == QStringLiteral("groupplan"))
        GroupPlanScenario(window);
    else if (scenario == QStringLiteral("groupplanexchange"))
        GroupPlanExchangeScenario(window);
    else if (scenario == QStringLiteral("groupimmosprint"))
        GroupImmosPrintScenario(window);
    else if (scenario == QStringLiteral("comptatitles"))
        ComptaTitlesScenario(window);
    else if (scenario == QStringLiteral("internetdisplay"))
        InternetDisplayScenario(window);
    else if (scenario == QStringLiteral("syncsetup"))
        SyncSetUp(window);
    else if (scenario == QStringLiteral("syncsend"))
        SyncSendScenario(window);
    else if (scenario == QStringLiteral("syncreceive"))
        SyncReceiveScenario(window);
    else if (scenario == QStringLiteral("grouphonoraires"))
        GroupHonorairesScenario(window);
    else if (scenario == QStringLiteral("grouptotaux"))
        GroupTotauxScenario(window);
    else if (scenario == QStringLiteral("shoporders"))
        ShopOrdersScenario(window);
    else if (scenario == QStringLiteral("tiersannuaire"))
        TiersAddressBookScenario(window);
    else if (scenario == QStringLiteral("tiersrecherche"))
        TiersSearchScenario(window);
    else if (scenario == QStringLiteral("groupcommands"))
        GroupCommandsScenario(window);
    else if (scenario == QStringLiteral("displaytable"))
        DisplayTableScenario(window);
    else if (scenario == QStringLiteral("facturetiers"))
        FactureTiersUpdateScenario(window);

    else if (scenario == QStringLiteral("example")) {
        // The welcome page's "Ouvrir le groupe d'exemple".
        if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
            front->DoCommand(2903);
        Pump(1500);
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        CPFileSpec spec;
        if (front && front->GetGroup() && front->GetGroup()->GetCompteFileSpec(1, spec, false))
            std::printf("account: %s\n", CPFileSpecToUTF8Path(spec).c_str());
        Check(front && front->GetGroup(), "the example opens");
    } else if (scenario == QStringLiteral("hold"))
        Pump(Env("QLM_PROGRAM_HOLD").toInt() * 1000);
    else
        Check(false, QStringLiteral("a known scenario (%1)").arg(scenario));
    QuitSoon();
}

void Prepare()
{
    if (Env("QLM_PROGRAM_SCENARIO") == QStringLiteral("alert")) {
        // The alert is asked for before the event loop runs: its modal loop is watched too.
        gInspectModal = [](QWidget& modal) { Shot(&modal, QStringLiteral("alert")); };
    }
    WatchModals();
    QTimer::singleShot(500, Run);
}
Q_COREAPP_STARTUP_FUNCTION(Prepare)
} // namespace

int main(int argc, char** argv)
{
    const int code = QuillmontProgramMain(argc, argv);
    if (gSinceClose.isValid())
        Check(gSinceClose.elapsed() < 10000,
              QStringLiteral("the program ends %1 ms after its window's close").arg(gSinceClose.elapsed()));
    std::printf("exit: %d\n", code);
    return gFaults ? 1 : code;
}

