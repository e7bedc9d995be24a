// Every command: each enabled item of the menus and the toolbar acts or shows something, the group's
// detail commands and assistant reach their choosers, windows or displays, every row of the display table builds
// its display.
//   walk    every enabled menu item and toolbar button acts or shows something
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMContainerFaces.h"
#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindow.h"
#include "core/CPCommandHandler.h"
#include "core/CPException.h"
#include "core/CPTypes.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace program_test {
namespace {

// Every item of the bar's menus and of the toolbar, with its command or button.
struct Command {
    QString title;
    QPointer<QAction> action;
    QPointer<QAbstractButton> button;
};

std::vector<Command> Commands(QMainWindow* window)
{
    // An item is tried once, at its turn: it must not read as disabled for want of the focus.
    GiveBackFocus(window);
    std::vector<Command> commands;
    for (QAction* bar : window->menuBar()->actions())
        if (bar->menu())
            ForEachMenuItem(bar->menu(), bar->menu()->title() + QStringLiteral(" > "),
                            [&](const QString& title, QAction* action) { commands.push_back({title, action, nullptr}); });
    QToolBar* toolbar = window->findChild<QToolBar*>();
    for (QToolButton* button : toolbar->findChildren<QToolButton*>()) {
        // The search field's button that empties it, with the field empty, rightly does nothing.
        auto* field = qobject_cast<QLineEdit*>(button->parentWidget());
        const bool clears = button->defaultAction() && button->defaultAction()->objectName() == QStringLiteral("_q_qlineeditclearaction");
        if (clears && field && field->text().isEmpty())
            continue;
        if (button->isVisible() && button->objectName() != QStringLiteral("qt_toolbar_ext_button")) {
            const QString name = button->defaultAction() ? button->defaultAction()->text() : button->accessibleName();
            commands.push_back({QStringLiteral("barre > ") + name, nullptr, button});
        }
    }
    return commands;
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

// "Groupe de comptes" of "Fenêtres" brings the group forward in the documents list: with the group
// selected there already, it changes nothing, rightly.
bool GroupInFront(QMainWindow* window, const QString& title)
{
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    if (title != QStringLiteral("Fenêtres > Groupe de comptes") || !documents)
        return false;
    for (const QModelIndex& index : Rows(*documents->model()))
        if (documents->selectionModel()->isSelected(index) &&
            index.data().toString().endsWith(QStringLiteral(".soc"), Qt::CaseInsensitive))
            return true;
    return false;
}

void WalkScenario(QMainWindow* window)
{
    // The menus are built again as windows and displays change: the list is
    // read again before each command, and each title is tried once. A slice of
    // the walk (SliceOf) takes its row of the titles the start shows and the
    // titles that come on its way, then leaves the next row to the next slice:
    // each command meets the program as the whole walk leaves it, but for what
    // the earlier rows did.
    QSet<QString> done;
    QMap<QString, int> atStart;
    int walked = 0;
    bool acted = true;
    // QLM_PROGRAM_FIRST names a command chosen before the walk, which then keeps to the titles that begin
    // with QLM_PROGRAM_ONLY: the display it shows walked whatever the path a slice takes to it.
    const QString only = Env("QLM_PROGRAM_ONLY");
    if (const QString first = Env("QLM_PROGRAM_FIRST"); !first.isEmpty()) {
        WaitFor([&] {
            const std::vector<Command> commands = Commands(window);
            return std::any_of(commands.begin(), commands.end(), [&](const Command& c) {
                return c.title == first && c.action && c.action->isEnabled();
            });
        }, QStringLiteral("\"%1\" enabled").arg(first));
        const std::vector<Command> commands = Commands(window);
        const auto command = std::find_if(commands.begin(), commands.end(), [&](const Command& c) {
            return c.title == first && c.action && c.action->isEnabled();
        });
        Check(command != commands.end(), QStringLiteral("\"%1\" is there to choose first").arg(first));
        if (command == commands.end())
            return;
        command->action->trigger();
        WaitSettled([window] { return State(window); }, QStringLiteral("\"%1\" shown, still").arg(first));
    }
    // The menus' and the toolbar's items and their states, which the toolbar validates on its timer.
    const auto items = [window] {
        QStringList titles;
        for (const Command& c : Commands(window))
            titles << c.title + QString::number(c.action ? c.action->isEnabled() : c.button && c.button->isEnabled());
        return titles.join(u'\n');
    };
    for (;;) {
        // The start's titles once the window has them all (the windows' menu comes late on a loaded
        // machine), and after each act what the act left.
        if (acted || atStart.isEmpty())
            WaitSettled(items, QStringLiteral("the menus' and the toolbar's items, still"));
        acted = false;
        std::vector<Command> commands = Commands(window);
        if (atStart.isEmpty()) {
            for (const Command& command : commands)
                if (!atStart.contains(command.title))
                    atStart.insert(command.title, int(atStart.size()));
        }
        const auto [first, end] = SliceOf(int(atStart.size()));
        auto next = std::find_if(commands.begin(), commands.end(), [&](const Command& c) {
            return !done.contains(c.title);
        });
        if (next == commands.end())
            break;
        const Command command = *next;
        if (atStart.contains(command.title) && atStart.value(command.title) >= end)
            break;
        done.insert(command.title);
        if (!only.isEmpty() && !command.title.startsWith(only))
            continue;
        if (atStart.contains(command.title) && atStart.value(command.title) < first)
            continue;
        // The window's own end and the program's are tried apart; the chosen
        // segment of a choice only shows its state.
        if (command.title.endsWith(QStringLiteral("Quitter")) || command.title.endsWith(QStringLiteral("> Fermer")))
            continue;
        if (command.action && !command.action->isEnabled())
            continue;
        if (command.button && (!command.button->isEnabled() || (command.button->isCheckable() && command.button->isChecked())))
            continue;
        const QString before = State(window);
        const bool inFront = GroupInFront(window, command.title);
        const auto topsBefore = QApplication::topLevelWidgets();
        if (command.action)
            command.action->trigger();
        else
            command.button->click();
        // What an act changes has no name: what a user sees, once it holds still.
        WaitSettled([window] { return State(window); }, QStringLiteral("what \"%1\" shows, still").arg(command.title));
        const QString after = State(window);
        ++walked;
        acted = true;
        Check(after != before || ShowsFrontDisplay(window, command.title) || inFront,
              QStringLiteral("\"%1\" acts or shows something").arg(command.title));
        CloseNewWindows(window, topsBefore);
    }
    Check(walked > 5, QStringLiteral("%1 enabled commands of %2 were tried").arg(walked).arg(done.size()));
}

// ---- The group's detail commands and the display table, in the real program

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
CommandSeen WorkModalsOf(QMainWindow* window, const std::function<void()>& act)
{
    CommandSeen seen;
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    const auto topsBefore = QApplication::topLevelWidgets();
    gKeepModals = true;
    QSet<QWidget*> worked;
    // The ticks end with this call, whose locals they read.
    QObject ticks;
    std::function<void()> work = [&] {
        QTimer::singleShot(250, &ticks, work);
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
    QTimer::singleShot(250, &ticks, work);
    act();
    // What a command changes has no name: what a user sees holds still, its modal windows worked.
    WaitSettled([&] {
        const QWidget* modal = QApplication::activeModalWidget();
        return State(window) + (modal ? modal->windowTitle() : QString());
    }, QStringLiteral("what the command shows, still"));
    // The modal windows worked; the focus then asked back, as a user clicks the window: this scenario looks at
    // what each command builds, the walks at whether the focus comes back by itself.
    WaitFor([] { return !QApplication::activeModalWidget(); }, QStringLiteral("the command's modal windows worked"));
    GiveBackFocus(window);
    gKeepModals = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
            seen.windows << top->windowTitle();
    seen.display = front ? front->GetDisplayId() : 0;
    seen.displayBuilt = front && front->GetDisplay() != nullptr;
    CloseNewWindows(window, topsBefore);
    WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
                return false;
        return true;
    }, QStringLiteral("the command's windows closed"));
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
    int index = -1;
    for (const char* place : {"group", "register"}) {
        for (const auto& c : cases) {
            if (!InSlice(++index, 2 * int(std::size(cases))))
                continue;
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
    int index = -1;
    QStringList missing;
    // A range's last id too, but for filter sheets: those ids follow the sheets made.
    const auto idsOf = [](const QLMDisplayRow& row) {
        std::vector<int16_t> ids{row.first};
        if (row.last != row.first && row.argument != QLMDisplayArgument::filterSheet)
            ids.push_back(row.last);
        return ids;
    };
    int count = 0;
    for (const QLMDisplayRow& row : QLMDisplayRows())
        count += int(idsOf(row).size());
    for (const QLMDisplayRow& row : QLMDisplayRows()) {
        for (int16_t id : idsOf(row)) {
            if (!InSlice(++index, count))
                continue;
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
            });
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

} // namespace

const ProgramScenarios kCommandsScenarios{{
    {"walk", WalkScenario},
    {"groupcommands", GroupCommandsScenario},
    {"displaytable", DisplayTableScenario},
}};

} // namespace program_test
