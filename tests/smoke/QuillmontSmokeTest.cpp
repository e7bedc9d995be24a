// Starts the program as main() does, on a real X display (xvfb-run), and
// checks what a user sees once the event loop runs: the main window, its two
// source lists with the start page's tree, and a screenshot that is not blank.
// Given a company file, the program's container opens it and the documents
// list shows the group and the accounts named in QLM_SMOKE_COMPTES (";"-separated).
// The operation form and the print column dialog are built from the program's
// dialog table on the display, their screenshots kept in QLM_SMOKE_SHOTS if set.
#include "app/MainController.h"
#include "app/QLMContainer.h"
#include "app/QLMStartApplication.h"
#include "definitions/QLMCocoaDialogs.h"
#include "ui/CPDialog.h"
// The menu bar holds Fichier and Édition from the definitions, and no key is
// the active shortcut of two actions.
#include "app/MainController.h"
#include "app/QLMContainer.h"
#include "app/QLMStartApplication.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "ui/platform/CPQtApplication.h"
#include "ui/platform/CocoaDialogController.h"
#include "ui/platform/CocoaDialogItem.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {
int gFaults = 0;
// The company file given, and the accounts its group should list.
QString gCompany;
QStringList gComptes;

void Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAULT", what);
    if (!ok)
        ++gFaults;
}

QStringList Rows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString();
    return rows;
}

// Every row of the tree, depth first.
QStringList AllRows(const QAbstractItemModel& model, const QModelIndex& parent)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        rows << index.data().toString() << AllRows(model, index);
    }
    return rows;
}

bool SeveralColours(const QImage& shot)
{
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height() && colours.size() < 2; y += 7)
        for (int x = 0; x < shot.width() && colours.size() < 2; x += 7)
            colours.insert(shot.pixel(x, y));
    return colours.size() > 1;
}

// A dialog built from its definition, shown on the display: its two buttons
// wholly inside the window, and something drawn.
void InspectDialog(int32_t id, const char* confirm)
{
    CPDialog dialog(id, 0, nullptr, 1, 2);
    dialog.Show();
    QWidget* panel = static_cast<CocoaDialogController*>(dialog.GetController())->panel();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000 && !(panel->windowHandle() && panel->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    while (waited.elapsed() < 3500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const std::string name = "dialog " + std::to_string(id);
    Check(panel->isVisible(), (name + " is shown").c_str());
    for (auto [index, title] : {std::pair{int16_t(1), confirm}, std::pair{int16_t(2), "Annuler"}}) {
        auto* item = dynamic_cast<CocoaDialogItem*>(dialog.GetPlatformItem(index));
        auto* button = item ? qobject_cast<QAbstractButton*>(item->view()) : nullptr;
        const bool inside = button && button->text() == QString::fromUtf8(title) && button->isVisible() &&
                            panel->rect().contains(button->geometry());
        Check(inside, (name + ": \"" + title + "\" wholly inside the window").c_str());
        if (button && !inside)
            std::printf("  %s at %d,%d %dx%d in %dx%d\n", qPrintable(button->text()), button->x(), button->y(),
                        button->width(), button->height(), panel->width(), panel->height());
    }
    const QImage shot = panel->screen()->grabWindow(panel->winId()).toImage();
    Check(SeveralColours(shot), (name + ": its screenshot holds more than one colour").c_str());
    if (const char* folder = std::getenv("QLM_SMOKE_SHOTS"))
        shot.save(QString::fromUtf8(folder) + QStringLiteral("/dialog-%1.png").arg(id));
}

// Every action of a menu, its sub-menus' depth first.
void Collect(const QMenu& menu, QList<QAction*>& actions)
{
    for (QAction* action : menu.actions()) {
        actions << action;
        if (QMenu* sub = action->menu())
            Collect(*sub, actions);
    }
}

void InspectMenuBar(QMainWindow& window)
{
    QStringList titles;
    for (QAction* action : window.menuBar()->actions())
        titles << action->text();
    Check(titles.size() >= 5 && titles[1] == QStringLiteral("Fichier") && titles[2] == QString::fromUtf8("Édition"),
          "the bar's first menus are Fichier and Édition");
    Check(titles.size() >= 5 && titles[titles.size() - 2] == QString::fromUtf8("Fenêtres") &&
              titles.back() == QStringLiteral("Aide"),
          "its last two are Fenêtres and Aide");
    QMenu* file = titles.size() >= 2 ? window.menuBar()->actions()[1]->menu() : nullptr;
    const QList<QAction*> items = file ? file->actions() : QList<QAction*>();
    Check(items.size() == 28, "Fichier holds the 28 entries of its definition");
    const std::pair<int, QKeySequence> keys[] = {{8, QKeySequence(Qt::CTRL | Qt::Key_O)},
                                                 {11, QKeySequence(Qt::CTRL | Qt::Key_W)},
                                                 {14, QKeySequence(Qt::CTRL | Qt::Key_S)},
                                                 {28, QKeySequence(Qt::CTRL | Qt::Key_P)}};
    bool keyed = items.size() == 28;
    for (const auto& [position, key] : keys)
        keyed = keyed && items[position - 1]->shortcut() == key;
    Check(keyed, "Ctrl+O, Ctrl+W, Ctrl+S and Ctrl+P on entries 8, 11, 14 and 28");
    QList<QAction*> actions = window.findChildren<QAction*>();
    for (QAction* action : window.menuBar()->actions())
        if (QMenu* menu = action->menu())
            Collect(*menu, actions);
    QSet<QAction*> seen;
    QSet<QString> taken;
    QStringList twice;
    for (QAction* action : actions) {
        if (seen.contains(action))
            continue;
        seen.insert(action);
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString();
            if (taken.contains(text))
                twice << text;
            taken.insert(text);
        }
    }
    Check(twice.isEmpty(), "no two actions of the window have the same active shortcut");
    if (!twice.isEmpty())
        std::printf("shortcuts on two actions: %s\n", qPrintable(twice.join(QStringLiteral(", "))));
}

void Inspect()
{
    QMainWindow* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main && main->isVisible())
            window = main;
    Check(window != nullptr, "a main window is shown");
    if (!window) {
        QApplication::quit();
        return;
    }
    Check(window->windowTitle().startsWith(QStringLiteral("Quillmont Vuvudoreve")), "its title");
    InspectMenuBar(*window);
    QStringList headers;
    QStringList displays;
    for (QTreeView* tree : window->findChildren<QTreeView*>()) {
        const QString header = tree->model()->headerData(0, Qt::Horizontal).toString();
        headers << header;
        if (header == QStringLiteral("Affichages"))
            displays = Rows(*tree->model());
    }
    Check(headers.contains(QStringLiteral("Groupes & Rudavar")), "the documents list");
    Check(headers.contains(QStringLiteral("Affichages")), "the displays list");
    // The start page's displays; a group shows its own.
    for (const char* group : {"AIDE", "SITES WEB", "SITES DE BANQUES"})
        if (gCompany.isEmpty())
            Check(displays.contains(QString::fromUtf8(group)), group);
    if (!gCompany.isEmpty()) {
        QStringList documents;
        for (QTreeView* tree : window->findChildren<QTreeView*>())
            if (tree->model()->headerData(0, Qt::Horizontal).toString() == QStringLiteral("Groupes & Rudavar"))
                documents = AllRows(*tree->model(), {});
        // The group's heading is its file's name, in capitals.
        const QString group = QString::fromStdString(std::filesystem::path(gCompany.toStdString()).filename());
        qsizetype at = -1;
        for (qsizetype i = 0; i < documents.size() && at < 0; ++i)
            if (documents[i].compare(group, Qt::CaseInsensitive) == 0 ||
                documents[i].compare(group.section(u'.', 0, 0), Qt::CaseInsensitive) == 0)
                at = i;
        Check(at >= 0, "the documents list shows the company");
        Check(at >= 0 && documents.mid(at + 1, gComptes.size()) == gComptes, "and its accounts after it");
        if (at < 0 || documents.mid(at + 1, gComptes.size()) != gComptes)
            std::printf("documents list: %s\n", qPrintable(documents.join(QStringLiteral(" | "))));
    }
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    Check(SeveralColours(shot), "the screenshot holds more than one colour");
    InspectDialog(1201, "OK");
    InspectDialog(962, "Imprimer");
    QApplication::quit();
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).ends_with(".soc"))
            gCompany = QString::fromUtf8(argv[i]);
    if (const char* comptes = std::getenv("QLM_SMOKE_COMPTES"))
        gComptes = QString::fromUtf8(comptes).split(u';', Qt::SkipEmptyParts);
    // As the program's entry installs it.
    const QLMCocoaDialogs dialogs;
    const QLMMenuDefinitions definitions;
    MainController controller([]() -> std::unique_ptr<QLMControllerApplication> {
        if (gCompany.isEmpty())
            return std::make_unique<QLMStartApplication>(QLM_HELP_SOURCE_DIR);
        // The program's own container, on the build's data folder.
        CPFileSpec data;
        CPUTF8PathToFileSpec(QLM_DATA_DIR, data);
        return std::make_unique<QLM6Container>(data, QLM_DATA_DIR "/help");
    });
    QTimer::singleShot(0, [] { QTimer::singleShot(1500, Inspect); });
    const int code = CPRunApplication(argc, argv, controller);
    return code != 0 || gFaults ? 1 : 0;
}
