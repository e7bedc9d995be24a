// The program itself, app/main.cpp compiled in under another name, on a real
// X display (xvfb-run): what a new user meets in the first minutes. Once the
// main window is up, the scenario named by QLM_PROGRAM_SCENARIO runs inside
// the event loop and prints "ok"/"FAULT" lines; the exit code is the
// program's own, or 1 after a fault.
// Each family of scenarios is a file of its own beside this one (QLMProgram*Test.cpp, README.md), over
// the driver (QLMProgramDriver.h). Those this file runs itself:
//   close   the window manager's close of the only main window
//   alert   a modal window shows the text in QLM_PROGRAM_ALERT
//   example "Ouvrir le groupe d'exemple", then quit
//   hold    keeps the program (and its company) open till the file QLM_PROGRAM_HOLD names exists
// QLM_PROGRAM_SHOTS names a folder for screenshots; QLM_PROGRAM_TODAY (dd/mm/yyyy) the day the
// program's clock starts from.
#define main QuillmontProgramMain
#include "app/main.cpp"
#undef main

#include "tests/smoke/program/QLMProgramDriver.h"

#include "app/QLMMainWindow.h"
#include "core/CPDate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

// The engine frees some of its own objects with a mismatched delete.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace program_test {
namespace {

// From the window manager's close to the end of the program.
QElapsedTimer gSinceClose;

void QuitSoon()
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { QApplication::quit(); });
    timer->start(200);
    QApplication::quit();
}

void Run()
{
    QMainWindow* window = FirstMainWindow();
    const QString scenario = Env("QLM_PROGRAM_SCENARIO");
    // Looked for again every 250 ms under the waits' deadline; an alert is waited for itself.
    static int waited = 0;
    if (!window && scenario != QStringLiteral("alert") && ++waited < kPatienceMs / 250) {
        QTimer::singleShot(250, Run);
        return;
    }
    if (scenario == QStringLiteral("alert")) {
        // The alert is on screen while the window may not be up yet.
        const auto shown = [] {
            for (const ModalSeen& seen : gModals)
                if (seen.texts.join(u' ').contains(Env("QLM_PROGRAM_ALERT")))
                    return true;
            return false;
        };
        WaitFor(shown, QStringLiteral("an alert window"));
        Check(shown(), QStringLiteral("an alert window shows \"%1\"").arg(Env("QLM_PROGRAM_ALERT")));
        QuitSoon();
        return;
    }
    Check(window != nullptr, "a main window is shown");
    if (!window) {
        QuitSoon();
        return;
    }
    // The scenarios start from the window as a user finds it: active.
    ActivateWindow(window);
    if (scenario == QStringLiteral("close")) {
        // As the window manager's close button does.
        gSinceClose.start();
        window->windowHandle()->close();
        return;
    }
    if (const ProgramScenario run = FindProgramScenario(scenario))
        run(window);
    else if (scenario == QStringLiteral("example")) {
        // The welcome page's "Ouvrir le groupe d'exemple".
        if (QLMMainWindow* front = QLMMainWindow::GetFrontWindow())
            front->DoCommand(2903);
        WaitFor([] { return QLMMainWindow::GetFrontWindow() && QLMMainWindow::GetFrontWindow()->GetGroup(); },
                QStringLiteral("the example's group"));
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        CPFileSpec spec;
        if (front && front->GetGroup() && front->GetGroup()->GetCompteFileSpec(1, spec, false))
            std::printf("account: %s\n", CPFileSpecToUTF8Path(spec).c_str());
        Check(front && front->GetGroup(), "the example opens");
    } else if (scenario == QStringLiteral("hold")) {
        // Said once the company is open, for the program that meets it; held till the other has.
        std::printf("holding: %s\n", qPrintable(QApplication::arguments().last()));
        std::fflush(stdout);
        WaitFor([] { return QFile::exists(Env("QLM_PROGRAM_HOLD")); }, QStringLiteral("the hold's end"), 100000);
    } else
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
} // namespace program_test

int main(int argc, char** argv)
{
    using namespace program_test;
    // A step whose checks follow the calendar runs on the day it names (dd/mm/yyyy), whatever day it is.
    if (const char* today = std::getenv("QLM_PROGRAM_TODAY")) {
        int day = 0, month = 0, year = 0;
        if (std::sscanf(today, "%d/%d/%d", &day, &month, &year) == 3)
            CPSetCurrentDate(CPMakeDateTime(year, month, day, 10, 0, 0));
        else
            Check(false, QStringLiteral("QLM_PROGRAM_TODAY reads as dd/mm/yyyy (%1)").arg(QString::fromUtf8(today)));
    }
    const int code = QuillmontProgramMain(argc, argv);
    if (gSinceClose.isValid())
        Check(gSinceClose.elapsed() < 10000,
              QStringLiteral("the program ends %1 ms after its window's close").arg(gSinceClose.elapsed()));
    std::printf("exit: %d\n", code);
    return gFaults ? 1 : code;
}
