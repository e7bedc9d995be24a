// Documents and folders handed to the desktop: whether each was shown is the
// opener's own answer (its exit status), heard from the event loop while the
// window goes on; what cannot be handed or printed is answered as not done.
#include "ui/platform/CPQtFilePanels.h"

#include "core/CPFilePath.h"
#include "tests/ui/platform/CPQtDesktopDouble.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// One item's answer, heard while the event loop runs; none after ten seconds.
struct Heard {
    std::optional<bool> shown;
    int times = 0;
    CPDesktopAnswer Answer()
    {
        return [this](bool answer) {
            shown = answer;
            ++times;
        };
    }
    std::optional<bool> Wait()
    {
        for (QDeadlineTimer deadline(10000); !shown && !deadline.hasExpired();)
            QTest::qWait(20);
        return shown;
    }
};

} // namespace

// The opener says "no method available" (3) or that the application failed (4): the document, the folder and the
// folder holding the document are answered as not shown, once, also where xdg-mime names an application for their
// kind (xdg-open types a flat document as text/xml, which none takes). Where the opener ends well (0), as shown.
// Each is handed to xdg-open, nothing is guessed beforehand.
TEST_F(CPQtFilePanelsDesktopTest, WhetherAnItemWasShownIsTheOpenersAnswer)
{
    const fs::path document = fDir / "Documents" / "Factures" / "F1.fodt", folder = fDir / "Documents";
    CPQtFilePanels panels;
    struct Desktop {
        const char* application;
        int status;
        bool shown;
    } desktops[] = {
        {"", 3, false},
        {"org.example.Traitement.desktop", 3, false},
        {"org.example.Traitement.desktop", 4, false},
        {"org.example.Traitement.desktop", 0, true},
    };
    for (const Desktop& d : desktops) {
        fs::remove_all(fDir / "desktop");
        CPQtDesktopDouble desktop(fDir / "desktop", d.application, d.status);
        struct Item {
            const char* what;
            std::function<void(CPDesktopAnswer)> hand;
            fs::path handed;
        } items[] = {
            {"open the document", [&](CPDesktopAnswer a) { panels.OpenItemAnswering(Spec(document), a); }, document},
            {"open the folder", [&](CPDesktopAnswer a) { panels.OpenItemAnswering(Spec(folder), a); }, folder},
            {"show the document in its folder",
             [&](CPDesktopAnswer a) { panels.RevealItemAnswering(Spec(document), a); }, document.parent_path()},
        };
        for (const Item& item : items) {
            const size_t before = desktop.Started("xdg-open").size();
            Heard heard;
            item.hand(heard.Answer());
            EXPECT_EQ(heard.Wait(), d.shown) << item.what << ", status " << d.status;
            QTest::qWait(50);
            EXPECT_EQ(heard.times, 1) << item.what << ", status " << d.status;
            const std::vector<std::string> started = desktop.Started("xdg-open");
            EXPECT_EQ(std::vector<std::string>(started.begin() + std::ptrdiff_t(before), started.end()),
                      std::vector<std::string>{"xdg-open file://" + item.handed.string()})
                << item.what;
        }
    }
}

// The opener still looking for an application: the call returns at once and the answer comes later, from the event
// loop; what cannot be handed (a missing file) is answered at once, and the print without a printer is not done
// and starts nothing.
TEST_F(CPQtFilePanelsDesktopTest, TheAnswerComesFromTheEventLoopAndTheWindowGoesOn)
{
    const fs::path document = fDir / "Documents" / "Factures" / "F1.fodt";
    CPQtDesktopDouble desktop(fDir / "desktop", "", 3, "0.5");
    CPQtFilePanels panels;
    Heard slow, missing;
    QElapsedTimer started;
    started.start();
    panels.OpenItemAnswering(Spec(document), slow.Answer());
    EXPECT_LT(started.elapsed(), 400) << "the opener is not waited for";
    EXPECT_FALSE(slow.shown) << "answered before the opener ended";
    panels.OpenItemAnswering(Spec(fDir / "F2.fodt"), missing.Answer());
    EXPECT_EQ(missing.shown, false);
    EXPECT_EQ(slow.Wait(), false);
    EXPECT_EQ(slow.times, 1);
    EXPECT_FALSE(panels.PrintItem(Spec(document)));
    EXPECT_FALSE(panels.PrintItem(Spec(fDir / "F2.fodt")));
    for (const char* program : {"soffice", "libreoffice"})
        EXPECT_TRUE(desktop.Started(program).empty()) << testing::PrintToString(desktop.Started());
}
