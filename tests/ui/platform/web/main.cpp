// The web peers run offscreen on the web engine, in the program's own profile
// kept in a test location.
#include "ui/platform/web/CPQtWebPeerFactory.h"

#include <QApplication>
#include <QEvent>
#include <QStandardPaths>

#include <gtest/gtest.h>

// The engine frees some of its own objects with a mismatched delete and keeps
// buffers for the process; these defaults hold whatever options the test
// command exports (their own flags still win).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\nleak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine's sandbox cannot start as root or without user namespaces.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QStandardPaths::setTestModeEnabled(true);
    CPQtWebPeerFactory::PrepareApplication();
    QApplication application(argc, argv);
    int result = 0;
    {
        CPQtWebPeerFactory factory;
        result = RUN_ALL_TESTS();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return result;
}
