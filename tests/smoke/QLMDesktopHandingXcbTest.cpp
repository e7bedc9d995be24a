// Folders handed to the desktop on an X display (xvfb-run, xcb), where the
// opener is xdg-open, which starts and answers well whether or not anything
// shows the folder: a folder, or the one holding a document, is handed to it
// only when the desktop names a file manager.
#include "ui/platform/CPQtFilePanels.h"

#include "core/CPFilePath.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/platform/CPQtDesktopDouble.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// The starts of xdg-open after the first skipped, once there are awaited: it is started in the background.
std::vector<std::string> Opened(const CPQtDesktopDouble& desktop, size_t skipped, size_t awaited)
{
    for (QDeadlineTimer deadline(10000); desktop.Started("xdg-open").size() < skipped + awaited && !deadline.hasExpired();)
        QTest::qWait(50);
    const std::vector<std::string> started = desktop.Started("xdg-open");
    return std::vector<std::string>(started.begin() + std::ptrdiff_t(std::min(skipped, started.size())), started.end());
}

// Without a file manager, showing a document in its folder and opening a folder are answered as not done and start
// nothing; with one, each starts xdg-open with the folder. The opener keeps the place of xdg-open it first found: one
// folder holds both desktops' programs.
TEST(DesktopHandingOnX, AFolderIsHandedToTheOpenerOnlyWhereAFileManagerShowsIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CPTemporaryFolder scratch, programs;
    std::filesystem::create_directories(scratch.Path() / "Justificatifs");
    std::ofstream(scratch.Path() / "Justificatifs" / "F1.fodt") << "<?xml version=\"1.0\"?>";
    const CPFileSpec document = scratch.Spec("Justificatifs/F1.fodt"), folder = scratch.Spec("Justificatifs");
    const std::string handed = "xdg-open file://" + (scratch.Path() / "Justificatifs").string();
    CPQtFilePanels panels;
    for (const bool manager : {false, true}) {
        CPQtDesktopDouble desktop(programs.Path(), manager ? "org.example.Fichiers.desktop" : "");
        const size_t before = desktop.Started("xdg-open").size();
        EXPECT_EQ(panels.RevealItem(document), manager) << manager;
        EXPECT_EQ(panels.OpenItem(folder), manager) << manager;
        const std::vector<std::string> expected = manager ? std::vector<std::string>(2, handed) : std::vector<std::string>();
        EXPECT_EQ(Opened(desktop, before, expected.size()), expected) << manager;
    }
}

} // namespace
