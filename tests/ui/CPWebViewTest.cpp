/*
 * Checks the web pane as the rest of the program meets it: links of help pages that run commands,
 * the status text and the band that shows it, edition and print commands, and the naming of
 * downloaded files. The WebViews fixture builds a view on a recording page, with a recording
 * command handler and a temporary help folder, so the tests drive the view's callbacks and then
 * read what the recorders kept. The rules for links and file names are static functions and are
 * tested without a view. Order matters in the load and print tests, because each step starts from
 * the state the previous one left.
 */
#include "ui/CPPrintHandler.h"
#include "ui/CPWebCommandLink.h"
#include "ui/CPWebDownloadFile.h"
#include "ui/CPWebStatusView.h"
#include "ui/CPWebView.h"

#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPCountingPrintInfo.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingWebPeer.h"

#include <gtest/gtest.h>

namespace {
std::string FileURL(const std::filesystem::path& path) { return "file://" + path.string(); }
} // namespace

TEST(WebCommandLinks, OnlyACallbackPathWithACmdQueryIsACommandLink)
{
    // A result of 0 means no command. The last path component must be the whole word, compared
    // without regard to case or accents, so "callbäck" passes and "callbacks" does not. In the
    // query, cmd must come first and in lower case, and a number too large for a command gives 0,
    // not a wrapped one.
    const struct {
        const char* path;
        const char* query;
        CPCommandID command;
    } cases[] = {
        {"/usr/share/quillmont/help/callback", "cmd=9603", 9603},
        {"/help/CallBack", "cmd=2901&from=accueil", 2901},
        {"/help/callbäck", "cmd=9800", 9800},
        {"/help/callbacks", "cmd=9603", 0},
        {"/help/callback", "page=1&cmd=9603", 0},
        {"/help/callback", "cmd=", 0},
        {"/help/callback", "CMD=9603", 0},
        {"back", "cmd=9603", 0},
        {"/help/callback", "cmd=99999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPWebCommandLink::CommandOf(c.path, c.query), c.command) << c.path << "?" << c.query;
}

TEST(WebCommandLinks, OnlyTheHelpPagesCommandsAreAllowed)
{
    // The accepted values are the ends of each range, or a single command such as 9800 and 9903;
    // the refused ones include their direct neighbours. 0 is refused too, so the "no command"
    // result of CommandOf can never pass as an allowed one.
    for (CPCommandID yes : {1024, 1025, 2900, 2903, 8100, 8206, 9600, 9606, 9800, 9903})
        EXPECT_TRUE(CPWebCommandLink::IsAllowed(yes)) << yes;
    for (CPCommandID no : {0, 1, 4, 1023, 1026, 2899, 2904, 8099, 8207, 9599, 9607, 9799, 9801, 9902, 9904})
        EXPECT_FALSE(CPWebCommandLink::IsAllowed(no)) << no;
}

// No page is ever written to disk here: the answer comes from the address and the folder, and does
// not need the file to exist.
TEST(WebCommandLinks, AHelpPageIsAFileInsideTheHelpFolder)
{
    CPTemporaryFolder temp;
    const auto help = temp.Path() / "help";
    std::filesystem::create_directories(help / "guides");
    // This sibling folder's path begins with the same letters as the help folder's, so a bare
    // prefix comparison would wrongly accept its pages.
    std::filesystem::create_directories(temp.Path() / "help-other");
    const std::string folder = help.string();
    EXPECT_TRUE(CPWebCommandLink::IsHelpPage(FileURL(help / "accueil.html"), folder));
    // The query and the fragment are not part of the path and must not upset the comparison.
    EXPECT_TRUE(CPWebCommandLink::IsHelpPage(FileURL(help / "guides/a.html") + "?x=1#top", folder));
    EXPECT_TRUE(CPWebCommandLink::IsHelpPage("file://localhost" + (help / "a%20b.html").string(), folder));
    // A trailing slash on the folder makes no difference.
    EXPECT_TRUE(CPWebCommandLink::IsHelpPage(FileURL(help / "accueil.html"), folder + "/"));
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage(FileURL(temp.Path() / "help-other/accueil.html"), folder));
    // The path is resolved before it is compared: "help/../secret.html" starts with the help
    // folder but lies beside it.
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage(FileURL(help / "../secret.html"), folder));
    // Escapes are decoded before the dots are resolved; in the opposite order "%2E%2E" would slip
    // through as an ordinary folder name.
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage(FileURL(help / "%2E%2E/secret.html"), folder));
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage(FileURL(help), folder));
    // With file addresses an empty host or localhost means this machine; another host is refused
    // even when the path matches.
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage("file://bank.example" + (help / "a.html").string(), folder));
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage("https://bank.example" + (help / "a.html").string(), folder));
    // An empty folder means that no help is set, and then no page counts as help.
    EXPECT_FALSE(CPWebCommandLink::IsHelpPage(FileURL(help / "accueil.html"), ""));
}

// Members are destroyed in reverse order, so the view goes before the handler it points to and
// before the factory that made its page. The view is built in SetUp because it needs the handler's
// address and the temporary folder.
class WebViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.Path() / "help");
        view = std::make_unique<CPWebView>(&handler, nullptr, nullptr, 1, 0, 0, 400, 300, 0);
        view->SetHelpFolder((temp.Path() / "help").string());
        helpPage = FileURL(temp.Path() / "help/accueil.html");
    }

    CPWebFactory factory;
    CPTemporaryFolder temp;
    CPRecordingSupervisor handler;
    std::unique_ptr<CPWebView> view;
    std::string helpPage;
};

TEST_F(WebViews, ACommandLinkOfAHelpPageRunsItsCommandAndLoadsNothing)
{
    // False tells the page not to follow the link. The handler is first asked whether the command
    // is enabled, then told to run it, and each call leaves its own record.
    EXPECT_FALSE(view->ShouldLoadRequest("", "/help/callback", "cmd=9603", helpPage));
    EXPECT_EQ(handler.asked, std::vector<CPCommandID>{9603});
    EXPECT_EQ(handler.done, std::vector<CPCommandID>{9603});
}

TEST_F(WebViews, ACommandLinkAnywhereElseIsAPlainLink)
{
    // A remote page, a local page outside the help, a command help pages do not use.
    EXPECT_TRUE(view->ShouldLoadRequest("bank.example", "/callback", "cmd=9603", "https://bank.example/"));
    EXPECT_TRUE(view->ShouldLoadRequest("", "/callback", "cmd=9603", FileURL(temp.Path() / "page.html")));
    // The link is well formed, but 4 is not an allowed command, so it is loaded like any other and
    // the handler is not even asked.
    EXPECT_TRUE(view->ShouldLoadRequest("", "/help/callback", "cmd=4", helpPage));
    EXPECT_TRUE(view->ShouldLoadRequest("", "/help/guide.html", "", helpPage));
    EXPECT_TRUE(handler.asked.empty());
    EXPECT_TRUE(handler.done.empty());
}

// Whether the link is swallowed depends on what it is, not on whether its command can run now: the
// handler is asked, refuses, and the page still stays where it is.
TEST_F(WebViews, ADisabledCommandRunsNothingAndStillLoadsNothing)
{
    handler.answerEnabled = false;
    EXPECT_FALSE(view->ShouldLoadRequest("", "/help/callback", "cmd=2900", helpPage));
    EXPECT_EQ(handler.asked, std::vector<CPCommandID>{2900});
    EXPECT_TRUE(handler.done.empty());
}

TEST_F(WebViews, WithoutHandlerOrHelpFolderNoLinkRunsACommand)
{
    // This view has the help folder but no handler; the fixture's view then gets the opposite
    // case, a handler and no folder. Either one missing turns the link into a plain one.
    CPWebView alone(nullptr, nullptr, nullptr, 2, 0, 0, 100, 100, 0);
    alone.SetHelpFolder((temp.Path() / "help").string());
    EXPECT_TRUE(alone.ShouldLoadRequest("", "/help/callback", "cmd=9603", helpPage));
    view->SetHelpFolder("");
    EXPECT_TRUE(view->ShouldLoadRequest("", "/help/callback", "cmd=9603", helpPage));
    EXPECT_TRUE(handler.asked.empty());
}

TEST_F(WebViews, StatusFollowsTheLoad)
{
    view->LoadStarted("https://bank.example/");
    EXPECT_EQ(view->GetStatus(), "Chargement de https://bank.example/");
    view->RequestWillBeSent("https://bank.example/logo.png");
    EXPECT_EQ(view->GetStatus(), "Attente de https://bank.example/logo.png");
    view->ResourceFinished("https://bank.example/logo.png");
    EXPECT_EQ(view->GetStatus(), "Chargement de https://bank.example/logo.png");
    // The failure message takes the place that the address has in the other texts.
    view->ResourceFailed("délai dépassé");
    EXPECT_EQ(view->GetStatus(), "Erreur lors du chargement de délai dépassé");
    view->LoadFinished();
    EXPECT_EQ(view->GetStatus(), "Chargement terminé");
    // Once the page is loaded its late resources leave the status alone.
    view->RequestWillBeSent("https://bank.example/late.js");
    view->ResourceFinished("https://bank.example/late.js");
    view->ResourceFailed("délai dépassé");
    EXPECT_EQ(view->GetStatus(), "Chargement terminé");
    // A new load ends the finished state, so the status moves again. The text would be 14 + 21 +
    // 300 = 335 bytes long and is cut to 255.
    view->LoadStarted("https://bank.example/" + std::string(300, 'e'));
    EXPECT_EQ(view->GetStatus().size(), 255u);
}

namespace {
// Keeps where and in which size each text is drawn, in the band's own coordinates.
class StatusEnv : public CPRecordingGraphicEnv {
public:
    using CPRecordingGraphicEnv::CPRecordingGraphicEnv;
    // The font size is read at the moment of the call, since it belongs to the environment's
    // current state and may change before the next text. The base class still gets the call.
    void DrawStringAt(int16_t h, int16_t v, ConstStringPtr text) override
    {
        drawn.push_back({h, v, GetFontSize(), CPPStringToUTF8String(text)});
        CPRecordingGraphicEnv::DrawStringAt(h, v, text);
    }
    struct Text {
        int16_t h, v;
        uint16_t size;
        std::string text;
    };
    std::vector<Text> drawn;
};
} // namespace

TEST_F(WebViews, TheStatusBandDrawsTheStatusAndRedrawsWhenItChanges)
{
    CPWebStatusView band(*view, nullptr, nullptr, 2, 30, 280, 400, 20, 0);
    // The cast to a reference throws if the band's peer is of another type, so the test fails here
    // and not on a null pointer later.
    auto& peer = dynamic_cast<CPRecordingView&>(*band.GetController());
    // Building the band may already invalidate it, so only the difference from this count is
    // checked.
    const int before = peer.invalidations;
    view->LoadFinished();
    EXPECT_EQ(peer.invalidations, before + 1);
    // A new title redraws the band as well, although the status text stays the same.
    view->TitleReceived("Banque");
    EXPECT_EQ(peer.invalidations, before + 2);

    Rect bounds;
    band.GetBounds(bounds);
    StatusEnv env(bounds);
    band.Draw(env, bounds);
    ASSERT_EQ(env.drawn.size(), 1u);
    EXPECT_EQ(env.drawn[0].text, "Chargement terminé");
    EXPECT_EQ(env.drawn[0].h, bounds.left + 6);
    EXPECT_EQ(env.drawn[0].v, bounds.top + 14);
    EXPECT_EQ(env.drawn[0].size, 10);

    // Another view's changes are not this band's.
    CPWebView other(nullptr, nullptr, nullptr, 3, 0, 0, 100, 100, 0);
    // The band is now told of this view's changes too, so it has to compare the sender with its
    // own view before it redraws.
    other.AddListener(&band);
    other.LoadFinished();
    EXPECT_EQ(peer.invalidations, before + 2);
}

// The return value says whether the view knows the command, and enabled whether it can run now. So
// 14 is known but off while the page is not editable, whereas 10 and 17 are left for others to
// handle.
TEST_F(WebViews, EditionCommandsGoToThePageWhileItHasTheFocus)
{
    bool enabled = false;
    // Starts true, so that finding it false proves the call wrote it.
    bool marked = true;
    ASSERT_TRUE(view->GetCommandStatus(13, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(marked);
    ASSERT_TRUE(view->GetCommandStatus(14, enabled, marked));
    EXPECT_FALSE(enabled);
    factory.lastWeb->editable = true;
    ASSERT_TRUE(view->GetCommandStatus(16, enabled, marked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(view->GetCommandStatus(10, enabled, marked));
    EXPECT_FALSE(view->GetCommandStatus(17, enabled, marked));
    EXPECT_TRUE(view->DoCommand(12));
    EXPECT_FALSE(view->DoCommand(9603));
    EXPECT_EQ(factory.lastWeb->edits, std::vector<CPCommandID>{12});
}

TEST(WebDownloadNames, ASuggestedNameBecomesOnePlainFileName)
{
    // Only the part after the last slash or backslash is kept, control bytes are dropped, then
    // leading dots and spaces go: " .. .cache" becomes "cache". If nothing is left, a fixed name
    // is used. The literal is split after \x01 because a hex escape would swallow the "e" that
    // follows.
    const struct {
        std::string suggested;
        std::string name;
    } cases[] = {
        {"../../.profile", "profile"},
        {"releves/2024/mars.qif", "mars.qif"},
        {"C:\\Users\\x\\export.csv", "export.csv"},
        {"rel\x01" "ev\x7F" "\xC3\xA9.pdf", "rel" "ev" "\xC3\xA9.pdf"},
        {" .. .cache", "cache"},
        {"...", "telechargement"},
        {"dossier/", "telechargement"},
        {"", "telechargement"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPWebDownloadFile::SafeName(c.suggested), c.name) << c.suggested;
    // Long names are cut on a character boundary.
    const std::string longName = CPWebDownloadFile::SafeName(std::string(254, 'a') + "\xC3\xA9\xC3\xA9.pdf");
    // The first é fills bytes 255 and 256; the name stops before it at 254 and keeps no half
    // character. The extension is lost with the tail.
    EXPECT_EQ(longName, std::string(254, 'a'));
}

// Numbering starts at 2 and goes up until a name is free. The number stands before the extension,
// or at the end when there is none.
TEST(WebDownloadNames, NoFileIsReplaced)
{
    CPTemporaryFolder temp;
    EXPECT_EQ(CPWebDownloadFile::UniquePath(temp.Path(), "mars.qif"), temp.Path() / "mars.qif");
    CPWriteTextFile(temp.Path() / "mars.qif", "old");
    EXPECT_EQ(CPWebDownloadFile::UniquePath(temp.Path(), "mars.qif"), temp.Path() / "mars 2.qif");
    CPWriteTextFile(temp.Path() / "mars 2.qif", "old");
    EXPECT_EQ(CPWebDownloadFile::UniquePath(temp.Path(), "mars.qif"), temp.Path() / "mars 3.qif");
    CPWriteTextFile(temp.Path() / "releve", "old");
    EXPECT_EQ(CPWebDownloadFile::UniquePath(temp.Path(), "releve"), temp.Path() / "releve 2");
}

TEST(WebDownloadNames, AFinishedDownloadMovesBesideAFileThatTookItsPlace)
{
    CPTemporaryFolder temp;
    CPWriteTextFile(temp.Path() / "mars.qif.part", "new");
    CPWriteTextFile(temp.Path() / "mars.qif", "old");
    // The returned path is the one really used, which may differ from the one asked for, so a
    // caller must go on with the result.
    const auto kept = CPWebDownloadFile::Move(temp.Path() / "mars.qif.part", temp.Path() / "mars.qif");
    EXPECT_EQ(kept, temp.Path() / "mars 2.qif");
    EXPECT_EQ(CPReadTextFile(temp.Path() / "mars.qif"), "old");
    EXPECT_EQ(CPReadTextFile(kept), "new");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "mars.qif.part"));
    // Nothing to move, or nowhere to put it: the move fails and says so.
    EXPECT_TRUE(CPWebDownloadFile::Move(temp.Path() / "absent", temp.Path() / "x").empty());
    CPWriteTextFile(temp.Path() / "avril.qif", "new");
    EXPECT_TRUE(CPWebDownloadFile::Move(temp.Path() / "avril.qif", temp.Path() / "no/such/folder/avril.qif").empty());
    // A failed move leaves the source where it was, so the downloaded data is not lost.
    EXPECT_TRUE(std::filesystem::exists(temp.Path() / "avril.qif"));
}

namespace {

// Also fails the test when the view does not know the command, so a false result from a passing
// call means "known but disabled".
bool Enabled(CPWebView& view, CPCommandID command)
{
    bool enabled = false;
    bool marked = true;
    EXPECT_TRUE(view.GetCommandStatus(command, enabled, marked)) << command;
    EXPECT_FALSE(marked);
    return enabled;
}
} // namespace

TEST_F(WebViews, PageSetupAndPrintNeedPrintSettings)
{
    // The print settings are shared by the whole program, so the previous ones are put back at the
    // end. The checks between use EXPECT, which does not leave the test early and skip that.
    CPPrintInfo* previous = CPSetSharedPrintInfo(nullptr);
    EXPECT_FALSE(Enabled(*view, 8));
    EXPECT_FALSE(Enabled(*view, 9));
    // True means that the view took the command, not that anything was printed.
    EXPECT_TRUE(view->DoCommand(9));
    EXPECT_TRUE(factory.lastWeb->printed.empty());
    CPSetSharedPrintInfo(previous);
}

TEST_F(WebViews, APrintJobRunsThePanelThenPrintsThePageUnderItsTitle)
{
    CPCountingPrintInfo info;
    CPRecordingPresenter alerts;
    view->TitleReceived("Relevé de mars");
    EXPECT_TRUE(Enabled(*view, 8));
    EXPECT_TRUE(view->DoCommand(8));
    EXPECT_EQ(info.layouts, 1);

    // A cancelled panel prints nothing.
    info.confirm = false;
    EXPECT_TRUE(view->DoCommand(9));
    EXPECT_TRUE(factory.lastWeb->printed.empty());
    // A cancelled panel must not leave the view marked as printing, or the next job could never
    // start.
    EXPECT_FALSE(view->IsPrinting());

    info.confirm = true;
    ASSERT_TRUE(Enabled(*view, 9));
    EXPECT_TRUE(view->DoCommand(9));
    EXPECT_EQ(factory.lastWeb->printed, std::vector<std::string>{"Relevé de mars"});
    // One job at a time; page setup stays open.
    EXPECT_FALSE(Enabled(*view, 9));
    EXPECT_TRUE(Enabled(*view, 8));
    EXPECT_TRUE(view->DoCommand(9));
    EXPECT_EQ(factory.lastWeb->printed.size(), 1u);
    // Two panels are the cancelled one and the confirmed one: the command sent during the job was
    // taken without opening a third.
    EXPECT_EQ(info.panels, 2);

    // The job lasts until this call, which turns the print command back on. Success is silent, and
    // failure ends the job as well but shows an alert.
    view->PrintFinished(true);
    EXPECT_TRUE(alerts.shown.empty());
    EXPECT_TRUE(Enabled(*view, 9));
    view->DoCommand(9);
    view->PrintFinished(false);
    // The alert's text in Mac Roman: a no-break space before the mark.
    EXPECT_EQ(alerts.shown, std::vector<std::string>{"Erreur durant l'impression\xCA!"});
    EXPECT_FALSE(view->IsPrinting());
}
