// The Qt peers need an application object; the tests always run offscreen.
#include "ui/platform/CPQtPeerFactory.h"

#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

// fontconfig keeps its configuration and font caches for the process; under a loaded run's
// timing the leak checker has reported a block of them as lost, with frames that stop in the
// library (as the program's, the web peers' and the assistants' tests excuse it too). Weak: a
// test binary with suppressions of its own keeps them.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The machine's printers are never the tests': what a test hands the print system goes nowhere.
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        qputenv("CUPS_SERVER", "/nonexistent/qlm-tests-print-server");
    QApplication application(argc, argv);
    CPQtPeerFactory factory;
    const int result = RUN_ALL_TESTS();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
