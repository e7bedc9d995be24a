// Documents and folders handed to the desktop: what it cannot show or print is
// answered as not done, and nothing is started for it.
#include "ui/platform/CPQtFilePanels.h"

#include "core/CPFilePath.h"
#include "tests/ui/platform/CPQtDesktopDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CPQtFilePanelsDesktopTest : public ::testing::Test {
protected:
    CPQtFilePanelsDesktopTest()
    {
        fs::remove_all(fDir);
        fs::create_directories(fDir / "Documents" / "Factures");
        std::ofstream(fDir / "Documents" / "Factures" / "F1.fodt") << "<?xml version=\"1.0\"?>";
    }
    ~CPQtFilePanelsDesktopTest() override { fs::remove_all(fDir); }

    static CPFileSpec Spec(const fs::path& path)
    {
        CPFileSpec spec;
        EXPECT_TRUE(CPUTF8PathToFileSpec(path.string(), spec)) << path;
        return spec;
    }

    const fs::path fDir = fs::temp_directory_path() / ("qlm-desktop-" + std::to_string(::getpid()));
};

} // namespace

// No application for any kind, no file manager, no printer: the document, the folder (opened or holding the
// document shown) and the print are answered as not done, without starting xdg-open or the office suite, whose answers would say nothing of it.
TEST_F(CPQtFilePanelsDesktopTest, WhatNothingShowsOrPrintsIsAnsweredAsNotDone)
{
    const fs::path document = fDir / "Documents" / "Factures" / "F1.fodt", folder = fDir / "Documents";
    CPQtDesktopDouble desktop(fDir / "desktop");
    CPQtFilePanels panels;
    struct Case {
        const char* what;
        bool done;
    } cases[] = {
        {"open the document", panels.OpenItem(Spec(document))},
        {"open the folder", panels.OpenItem(Spec(folder))},
        {"show the document in its folder", panels.RevealItem(Spec(document))},
        {"print the document", panels.PrintItem(Spec(document))},
        {"open a missing file", panels.OpenItem(Spec(fDir / "F2.fodt"))},
        {"print a missing file", panels.PrintItem(Spec(fDir / "F2.fodt"))},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.done) << c.what;
    // The desktop was asked for the folder's application too.
    const std::vector<std::string> asked = desktop.Started("xdg-mime");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "xdg-mime query default inode/directory"), asked.end())
        << testing::PrintToString(desktop.Started());
    for (const char* program : {"xdg-open", "soffice", "libreoffice"})
        EXPECT_TRUE(desktop.Started(program).empty()) << testing::PrintToString(desktop.Started());
}
