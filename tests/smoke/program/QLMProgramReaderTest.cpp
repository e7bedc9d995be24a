// A screen reader beside the user: ../screen_reader.py walks the whole accessible tree without pause (on
// the accessibility bus of a session of its own, step_screenreader of ../program_test.sh) while the program
// opens and closes every display of the example company and chooses every item of the menus of "Liste
// des comptes" and of the register of "Compte courant". What an item opens is read whole by the reader,
// then closed by Escape.
//   screenreader   the displays of every document, then the items of those menus; with QLM_PROGRAM_SLICE
//                  "k/n", the k-th share of them (an item's share follows its name, so that the items a
//                  display's menus gain on the way find their share too)
#include "tests/smoke/program/QLMProgramCompany.h"
#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMMainWindow.h"
#include "ui/platform/CocoaHierarchicViewController.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <memory>

namespace program_test {
namespace {

// The reader's whole walks so far, from the file QLM_READER_WALKS names; -1 when no reader runs.
int ReaderWalks()
{
    static const QString walks = Env("QLM_READER_WALKS");
    if (walks.isEmpty())
        return -1;
    QFile file(walks);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).section(u' ', 0, 0).toInt() : 0;
}

// The reader has read the whole tree since `since` walks: the walk under way then may have begun before.
bool ReadSince(int since) { return since < 0 || ReaderWalks() >= since + 2; }

// A reader's walk of a large window takes seconds on a loaded machine, a modal window's loop may hold it.
constexpr int kReadSeconds = 40;

// Waits until the reader has read the whole tree as it is now; said when it has not within the deadline.
void ReadWhole(const QString& what)
{
    const int since = ReaderWalks();
    QElapsedTimer waited;
    waited.start();
    while (!ReadSince(since) && waited.elapsed() < kReadSeconds * 1000)
        Pump(50);
    Check(ReadSince(since), QStringLiteral("the reader reads the tree whole after %1").arg(what));
}

// Every 100 ms, the modal window shown (or a dialog shown before its loop made it modal) is closed by
// Escape once the reader has read it whole; one that keeps Escape is closed after a few tries. The tick
// never runs the event loop.
class ModalsReadThenClosed {
public:
    ModalsReadThenClosed()
    {
        gKeepModals = true;
        QObject::connect(&fTimer, &QTimer::timeout, [this] { Tick(); });
        fTimer.start(100);
    }
    ~ModalsReadThenClosed() { gKeepModals = false; }
    ModalsReadThenClosed(const ModalsReadThenClosed&) = delete;
    ModalsReadThenClosed& operator=(const ModalsReadThenClosed&) = delete;

private:
    void Tick()
    {
        QWidget* modal = ShownModal(true);
        if (!modal) {
            fShown = nullptr;
            return;
        }
        if (modal != fShown.data()) {
            fShown = modal;
            fSince = ReaderWalks();
            fTries = 0;
            return;
        }
        if (!ReadSince(fSince) && ++fWaits < kReadSeconds * 10)
            return;
        fWaits = 0;
        // Escape every half second; a window that keeps it is closed.
        if (fTries++ % 5 != 0)
            return;
        if (fTries < 20)
            CloseModal(modal);
        else
            modal->close();
    }

    QTimer fTimer;
    QPointer<QWidget> fShown;
    int fSince = 0, fTries = 0, fWaits = 0;
};

// The share of an item, from its name: the same in every run, whatever came before it.
bool InShare(const QString& name)
{
    const QStringList slice = Env("QLM_PROGRAM_SLICE").split(u'/');
    const int k = slice.value(0).toInt(), n = slice.value(1).toInt();
    if (n < 1 || k < 1 || k > n)
        return true;
    uint32_t hash = 2166136261u;
    for (const char byte : name.toUtf8())
        hash = (hash ^ uint8_t(byte)) * 16777619u;
    return int(hash % uint32_t(n)) == k - 1;
}

// The windows shown since topsBefore, read whole, then each closed by Escape (closed outright when it keeps
// it); and the modal windows left waited for.
void CloseWhatOpened(QMainWindow* window, const QWidgetList& topsBefore, const QString& what)
{
    for (int wait = 0; wait < kReadSeconds * 20 && QApplication::activeModalWidget(); ++wait)
        Pump(50);
    ReadWhole(what);
    QList<QPointer<QWidget>> opened;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isWindow() && top != window && !topsBefore.contains(top))
            opened << top;
    for (const QPointer<QWidget>& top : opened) {
        if (!top)
            continue;
        QWidget* target = top->focusWidget() ? top->focusWidget() : top.data();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    Pump(200);
    CloseNewWindows(window, topsBefore);
    Pump(200);
}

// Every display of every document of the company: each row of "Affichages" clicked, read whole.
int OpenEveryDisplay(QMainWindow* window)
{
    return ForEveryDisplay(window, InShare, [window](const QString& name, const QWidgetList& topsBefore) {
        std::printf("display: %s\n", qPrintable(name));
        std::fflush(stdout);
        CloseWhatOpened(window, topsBefore, name);
    });
}

// The display of that row of a document's outline in front, unless shown() says it is already.
void ShowDisplay(QMainWindow* window, const char* document, const char* row,
                 const std::function<bool(QLMMainWindow&)>& shown)
{
    const auto inFront = [&] {
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        return front && front->GetGroup() && shown(*front);
    };
    if (inFront())
        return;
    // An item may have closed the company ("Assistance…" shows the welcome page): its recent entry opens it again.
    if (!ClickDocument(window, document, Qt::CaseInsensitive)) {
        ClickDocument(window, "Pelvarion.soc", Qt::CaseInsensitive);
        WaitFor([&] { return ClickDocument(window, document, Qt::CaseInsensitive); },
                QStringLiteral("\"%1\" in the documents' list").arg(QString::fromUtf8(document)));
    }
    if (QTreeView* displays = Tree(window, "Affichages"); displays && !inFront())
        ClickRow(*displays, row);
    QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
    QTreeView* documents = Tree(window, "Groupes & Rudavar");
    QStringList listed;
    if (documents)
        for (const QModelIndex& index : Rows(*documents->model()))
            listed << index.data().toString();
    Check(inFront(), QStringLiteral("\"%1\" of %2 is shown (display %3, documents %4)")
                         .arg(QString::fromUtf8(row), QString::fromUtf8(document))
                         .arg(front ? front->GetDisplayId() : 0)
                         .arg(listed.join(u',')));
}

// Every item of the bar's menus chosen once, from the display show() brings back first: what it opens read
// whole, then closed.
int ChooseEveryMenuItem(QMainWindow* window, const QString& where, const std::function<void()>& show)
{
    QSet<QString> done;
    int chosen = 0;
    for (;;) {
        show();
        GiveBackFocus(window);
        QList<std::pair<QString, QPointer<QAction>>> items;
        for (QAction* bar : window->menuBar()->actions())
            if (bar->menu())
                ForEachMenuItem(bar->menu(), bar->menu()->title() + QStringLiteral(" > "),
                                [&](const QString& path, QAction* action) { items << std::pair{path, QPointer(action)}; });
        const auto next = std::find_if(items.begin(), items.end(), [&](const auto& item) {
            return !done.contains(item.first);
        });
        if (next == items.end())
            break;
        const auto [path, action] = *next;
        done.insert(path);
        const QString name = where + QStringLiteral(": ") + path;
        // The program's end and the window's are not the reader's.
        if (!InShare(name) || !action || !action->isEnabled() || path.endsWith(QStringLiteral(" > Quitter")) ||
            path == QStringLiteral("Fichier > Fermer"))
            continue;
        std::printf("choose: %s\n", qPrintable(name));
        std::fflush(stdout);
        const auto topsBefore = QApplication::topLevelWidgets();
        action->trigger();
        ++chosen;
        CloseWhatOpened(window, topsBefore, name);
        if (FirstMainWindow() != window)
            break;
    }
    return chosen;
}

void ScreenReaderScenario(QMainWindow* window)
{
    Check(ReaderWalks() >= 0, "a screen reader walks the tree (QLM_READER_WALKS)");
    const ModalsReadThenClosed modals;
    ReadWhole(QStringLiteral("the start"));
    const int displays = OpenEveryDisplay(window);
    const int rudavar = ChooseEveryMenuItem(window, QStringLiteral("Liste des comptes"), [window] {
        ShowDisplay(window, "Pelvarion.soc", "Liste des comptes", [](QLMMainWindow& front) {
            return front.GetDisplayId() == 1001;
        });
    });
    const int register_ = ChooseEveryMenuItem(window, QStringLiteral("Compte courant"), [window] {
        ShowDisplay(window, "Compte courant", "Liste des opérations", [](QLMMainWindow& front) {
            return dynamic_cast<QLMMainWindowCompteListDisplay*>(front.GetDisplay()) != nullptr;
        });
    });
    std::printf("reader share: %d displays, %d items of \"Liste des comptes\", %d of the register\n", displays, rudavar,
                register_);
    Check(displays + rudavar + register_ > 0, "the share opens displays or chooses items");
}

} // namespace

const ProgramScenarios kReaderScenarios{{
    {"screenreader", ScreenReaderScenario},
}};

} // namespace program_test
