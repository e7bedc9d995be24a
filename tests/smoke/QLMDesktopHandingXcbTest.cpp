// Folders handed to the desktop on an X display (xvfb-run, xcb), where the
// opener is xdg-open: whether a folder, or the one holding a document, was
// shown is xdg-open's own answer, whatever xdg-mime names for folders.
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
#include <optional>

namespace {

// The answer of one item handed, heard from the event loop; none after ten seconds.
std::optional<bool> Answered(const std::function<void(CPDesktopAnswer)>& hand)
{
    std::optional<bool> shown;
    hand([&shown](bool answer) { shown = answer; });
    for (QDeadlineTimer deadline(10000); !shown && !deadline.hasExpired();)
        QTest::qWait(20);
    return shown;
}

// A file manager that shows the folder (xdg-open ends well) and one that xdg-mime names while xdg-open finds no
// method: showing a document in its folder and opening a folder are answered as xdg-open answers, and each hands the
// folder to it. One folder holds both desktops' programs: the opener is looked for at each opening.
TEST(DesktopHandingOnX, AFolderIsShownWhereTheOpenerSaysItShowedIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    CPTemporaryFolder scratch, programs;
    std::filesystem::create_directories(scratch.Path() / "Justificatifs");
    std::ofstream(scratch.Path() / "Justificatifs" / "F1.fodt") << "<?xml version=\"1.0\"?>";
    const CPFileSpec document = scratch.Spec("Justificatifs/F1.fodt"), folder = scratch.Spec("Justificatifs");
    const std::string handed = "xdg-open file://" + (scratch.Path() / "Justificatifs").string();
    CPQtFilePanels panels;
    for (const bool manager : {false, true}) {
        CPQtDesktopDouble desktop(programs.Path(), "org.example.Fichiers.desktop", manager ? 0 : 3);
        const size_t before = desktop.Started("xdg-open").size();
        EXPECT_EQ(Answered([&](CPDesktopAnswer a) { panels.RevealItemAnswering(document, a); }), manager) << manager;
        EXPECT_EQ(Answered([&](CPDesktopAnswer a) { panels.OpenItemAnswering(folder, a); }), manager) << manager;
        const std::vector<std::string> started = desktop.Started("xdg-open");
        EXPECT_EQ(std::vector<std::string>(started.begin() + std::ptrdiff_t(before), started.end()),
                  std::vector<std::string>(2, handed))
            << manager;
    }
}

} // namespace
