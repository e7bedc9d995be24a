/*
 * Drives the real web engine through a view that records every call its peer makes, with pages
 * written to a temporary folder or given as HTML under a chosen address. Most tests load a page,
 * act on it by script, and then wait on the records, since the engine answers only through the
 * event loop. Where nothing should happen, they let the engine run for a while and compare the
 * records with those taken before. Pages inside the help folder may run program commands through
 * their links; the same links elsewhere must behave as ordinary ones. Other tests cover history,
 * downloads, printing, script calls, and views destroyed while the engine still works.
 */
#include "ui/platform/web/CocoaWebViewController.h"

#include "ui/platform/CPQtPrintInfo.h"

#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/platform/web/CocoaWebTestWait.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Lets the engine run a little, for what should not happen.
void Settle(int milliseconds = 1500) { WaitFor([] { return false; }, milliseconds); }

// Each override notes its call; those for loads, links, addresses and prints then pass it on to
// CPWebView, so the view under test behaves as usual. The download answers are replaced by the
// test's own.
class CPRecordingWebView : public CPWebView {
public:
    explicit CPRecordingWebView(CPCommandHandler* handler) : CPWebView(handler, nullptr, nullptr, 1, 0, 0, 600, 400, 0)
    {
    }
    void LoadStarted(std::string_view url) override
    {
        started.emplace_back(url);
        CPWebView::LoadStarted(url);
    }
    void LoadFailed(std::string_view text) override
    {
        // Failures go into the same list as starts, so a test comparing its size also notices a
        // load that began and failed.
        started.push_back("failed " + std::string(text));
        CPWebView::LoadFailed(text);
    }
    void LoadFinished() override
    {
        ++finished;
        CPWebView::LoadFinished();
    }
    bool ShouldDownloadRequest(std::string_view, std::string_view path, std::string_view) override
    {
        // Any path ending in ".qif" is a download: "/mars.qif" is one, "/page.html" is not. The
        // size test keeps substr from starting before the beginning of a shorter path.
        return path.size() >= 4 && path.substr(path.size() - 4) == ".qif";
    }
    bool GetDownloadDestination(CPWebDownloadID, std::string_view, std::string& folderOut, std::string& name,
                                bool&) override
    {
        folderOut = folder;
        // The engine's name is replaced by the test's, so that awkward names can be tried without
        // a server to send them.
        name = suggested;
        return true;
    }
    void DownloadFinished(CPWebDownloadID, std::string_view) override { ++downloadsFinished; }
    void DownloadFailed(CPWebDownloadID, std::string_view, std::string_view) override { ++downloadsFailed; }
    void PrintFinished(bool printed) override
    {
        prints.push_back(printed);
        CPWebView::PrintFinished(printed);
    }
    bool ShouldLoadRequest(std::string_view host, std::string_view path, std::string_view query,
                           std::string_view pageURL, std::string_view url) override
    {
        // Noted before the decision, so a refused link is in the list too.
        links.emplace_back(url);
        return CPWebView::ShouldLoadRequest(host, path, query, pageURL, url);
    }
    void AddressChanged(std::string_view url) override
    {
        addresses.emplace_back(url);
        CPWebView::AddressChanged(url);
    }
    // What a script gives back.
    QString Evaluate(const char* script)
    {
        QString result;
        bool done = false;
        // The engine answers later, through the event loop, so the lambda fills the locals and the
        // method waits for it before returning the value as text.
        Peer().page()->runJavaScript(QString::fromUtf8(script), [&](const QVariant& value) {
            result = value.toString();
            done = true;
        });
        WaitFor([&] { return done; });
        return result;
    }
    std::vector<std::string> links;
    std::vector<std::string> addresses;

    // The cast is to a reference, so a peer of another class throws here instead of giving a null
    // pointer.
    CocoaWebViewController& Peer() { return dynamic_cast<CocoaWebViewController&>(*GetPlatformWebView()); }
    // Does not wait for the script: the caller waits for what the script causes.
    void Run(const char* script) { Peer().page()->runJavaScript(QString::fromUtf8(script)); }

    // Empty before the first load, as back() may not be called on an empty vector; this lets a
    // wait ask from the start.
    std::string LastStarted() const { return started.empty() ? std::string() : started.back(); }

    std::vector<std::string> started;
    int finished = 0;
    std::string folder;
    std::string suggested;
    int downloadsFinished = 0;
    int downloadsFailed = 0;
    std::vector<bool> prints;
};

class WebPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(help);
        view = std::make_unique<CPRecordingWebView>(&handler);
        view->SetHelpFolder(help.string());
    }
    void Load(const std::filesystem::path& page)
    {
        // The count is taken before the load is asked for, so the end of an earlier page is not
        // mistaken for this one's. On failure the assertion leaves only this helper, and the test
        // itself goes on.
        const int before = view->finished;
        view->SetFilePath(page.string());
        ASSERT_TRUE(WaitFor([&] { return view->finished > before; })) << page;
    }

    // The order matters: help is built from temp, and the view, declared last, is destroyed before
    // the handler it points to.
    CPTemporaryFolder temp;
    std::filesystem::path help = temp.Path() / "help";
    CPRecordingSupervisor handler;
    std::unique_ptr<CPRecordingWebView> view;
};

const char* const kCommandPage = R"(<html><head><title>Accueil</title></head><body>
<a id="command" href="callback?cmd=9603">Aide</a>
<form id="post" method="post" action="callback?cmd=9603"><input name="x" value="1"></form>
</body></html>)";
} // namespace

TEST_F(WebPages, ACommandLinkOfAHelpPageRunsItsCommandAndLoadsNothing)
{
    CPWriteTextFile(help / "accueil.html", kCommandPage);
    Load(help / "accueil.html");
    EXPECT_EQ(view->GetTitle(), "Accueil");
    // Taken after the page has loaded: any later entry would come from the click.
    const size_t loads = view->started.size();
    view->Run("document.getElementById('command').click()");
    ASSERT_TRUE(WaitFor([&] { return !handler.done.empty(); }));
    EXPECT_EQ(handler.done, std::vector<CPCommandID>{9603});
    // The command may run before an unwanted load would begin, so the engine gets time to start
    // one before the count is compared.
    Settle();
    EXPECT_EQ(view->started.size(), loads) << testing::PrintToString(view->started);
}

// The command of a link that takes its view away, as the welcome page's example replaces the display that shows it:
// it runs once the engine has its answer, and nothing reaches the page after.
TEST_F(WebPages, ACommandLinkMayTakeItsViewAway)
{
    // A handler that destroys the view while the view's own command is being carried out. The base
    // class runs first, so the command is already recorded when the view goes.
    class Closing : public CPRecordingSupervisor {
    public:
        explicit Closing(std::unique_ptr<CPRecordingWebView>& closed) : fClosed(closed) {}
        bool DoCommand(CPCommandID command) override
        {
            CPRecordingSupervisor::DoCommand(command);
            fClosed.reset();
            return true;
        }

    private:
        std::unique_ptr<CPRecordingWebView>& fClosed;
    };
    // The handler refers to the fixture's pointer, not to the view in it, so it can be made first
    // and still act on the view created on the next line. That view replaces the one from SetUp
    // and needs the help folder set again.
    Closing closing(view);
    view = std::make_unique<CPRecordingWebView>(&closing);
    view->SetHelpFolder(help.string());
    CPWriteTextFile(help / "accueil.html", kCommandPage);
    Load(help / "accueil.html");
    view->Run("document.getElementById('command').click()");
    ASSERT_TRUE(WaitFor([&] { return !closing.done.empty(); }));
    EXPECT_EQ(closing.done, std::vector<CPCommandID>{9603});
    // Reset leaves the pointer null, which shows the command really took the view away.
    EXPECT_EQ(view, nullptr);
    // Under the address sanitizer the engine's late answers would reach the freed page.
    Settle();
}

namespace {
// The node under that one a screen reader reads as a link of that name, null when none does. The engine's
// nodes are built without the type information the undefined-behaviour checker reads at each call.
__attribute__((no_sanitize("vptr"))) QAccessibleInterface* LinkNamed(QAccessibleInterface* node, const QString& name,
                                                                    int depth = 0)
{
    // Nodes can go stale while the page changes, and the depth limit ends the search in a very
    // deep tree.
    if (!node || !node->isValid() || depth > 30)
        return nullptr;
    if (node->role() == QAccessible::Link && node->text(QAccessible::Name) == name)
        return node;
    // Searches depth first and returns the first match, so of two links with the same name the
    // earlier one in the tree is found.
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = LinkNamed(node->child(i), name, depth + 1))
            return found;
    return nullptr;
}

// Null gives false, so the result of a search that found nothing can be passed in directly.
__attribute__((no_sanitize("vptr"))) bool FocusedState(QAccessibleInterface* node) { return node && node->state().focused; }
} // namespace

// With a screen reader on, the links of a page read as links with their texts; Tab from the page reaches one,
// read as focused, and Return follows it as a click does.
TEST_F(WebPages, ALinkReadsAsALinkAndTabAndReturnFollowIt)
{
    // Turned on before the page loads and off again at the end, because the setting holds for the
    // whole application.
    QAccessible::setActive(true);
    QWidget* page = view->Peer().view();
    page->show();
    page->activateWindow();
    // Keys and focus need an active window, so nothing is typed before this one is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    CPWriteTextFile(help / "accueil.html", kCommandPage);
    Load(help / "accueil.html");
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(page);
    // The engine fills its tree some time after the load ends. The link is searched for afresh at
    // each try, never kept, since its node may be replaced meanwhile.
    ASSERT_TRUE(WaitFor([&] { return LinkNamed(root, QStringLiteral("Aide")) != nullptr; }))
        << "the link reads as a link";
    page->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }));
    // The key goes to whichever widget holds the focus, which need not be the page widget itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([&] { return FocusedState(LinkNamed(root, QStringLiteral("Aide"))); })) << "Tab reaches the link";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !handler.done.empty(); })) << "Return follows it";
    EXPECT_EQ(handler.done, std::vector<CPCommandID>{9603});
    page->hide();
    QAccessible::setActive(false);
}

TEST_F(WebPages, TheSameLinkOnAnotherPageIsAPlainLink)
{
    // A page outside the help folder, and a page of a remote site.
    CPWriteTextFile(temp.Path() / "page.html", kCommandPage);
    // The same page one folder above help: the click must start a load instead of running the
    // command.
    Load(temp.Path() / "page.html");
    view->Run("document.getElementById('command').click()");
    ASSERT_TRUE(WaitFor([&] { return view->LastStarted().find("callback?cmd=9603") != std::string::npos; }));

    QString remote = QString::fromUtf8(kCommandPage);
    // The new title is what the wait below uses to tell this page from the previous one, which has
    // the same links.
    remote.replace(QStringLiteral("Accueil"), QStringLiteral("Banque"));
    view->Peer().page()->setHtml(remote, QUrl(QStringLiteral("https://bank.example/")));
    ASSERT_TRUE(WaitFor([&] { return view->GetTitle() == "Banque"; }));
    view->Run("document.getElementById('command').click()");
    ASSERT_TRUE(WaitFor([&] { return view->LastStarted() == "https://bank.example/callback?cmd=9603"; }));
    // Checked after both pages: the handler must not even have been asked about the command.
    EXPECT_TRUE(handler.asked.empty());
}

TEST_F(WebPages, ALinkReachesThePolicyWithItsWholeAddress)
{
    // Inside HTML the ampersand is written "&amp;"; the policy must get it decoded, with the whole
    // query "offre=pro&an=2026" and the scheme unchanged.
    view->Peer().page()->setHtml(
        QStringLiteral("<html><title>Banque</title><a id='go' href='http://bank.example/tarifs?offre=pro&amp;an=2026'>"
                       "x</a><a id='plain' href='https://bank.example/aide'>y</a></html>"),
        QUrl(QStringLiteral("https://bank.example/")));
    ASSERT_TRUE(WaitFor([&] { return view->GetTitle() == "Banque"; }));
    view->Run("document.getElementById('go').click()");
    ASSERT_TRUE(WaitFor([&] { return !view->links.empty(); }));
    EXPECT_EQ(view->links.back(), "http://bank.example/tarifs?offre=pro&an=2026");
}

// The about page of the program: the version given as a script variable is
// shown by its own function, whatever characters it holds.
TEST_F(WebPages, TheAboutPageShowsTheVersionItIsGiven)
{
    Load(std::filesystem::path(QLM_SOURCE_DIR) / "app/help/about.html");
    // The value holds both kinds of quotes and a piece of script. Were it pasted into a script as
    // it is, it could end the string early and set the title to "x"; it has to arrive as mere
    // text, and the title has to stay the page's own.
    view->SetWindowProperty("version", "6.4.2 \"'); document.title = ('x");
    view->CallScriptFunction("updateContents");
    // Calling a function the page lacks must do no harm: the page still answers the script that
    // follows.
    view->CallScriptFunction("noSuchFunction");
    EXPECT_EQ(view->Evaluate("document.getElementById('version').textContent"),
              QStringLiteral("Version 6.4.2 \"'); document.title = ('x"));
    EXPECT_EQ(view->GetTitle(), "À propos");
}

TEST_F(WebPages, TheHistoryGoesBackAndForward)
{
    CPWriteTextFile(temp.Path() / "un.html", "<html><title>Un</title></html>");
    CPWriteTextFile(temp.Path() / "deux.html", "<html><title>Deux</title></html>");
    EXPECT_FALSE(view->CanGoBack());
    Load(temp.Path() / "un.html");
    Load(temp.Path() / "deux.html");
    ASSERT_FALSE(view->addresses.empty());
    // Only the end is compared, since the start depends on the temporary folder.
    EXPECT_TRUE(view->addresses.back().ends_with("deux.html"));
    EXPECT_TRUE(view->CanGoBack());
    EXPECT_FALSE(view->CanGoForward());
    view->GoBack();
    // Going back is only a request, so the address is waited for. The way forward has a wait of
    // its own, as it may open up a little after the address changes.
    ASSERT_TRUE(WaitFor([&] { return view->GetURL().ends_with("un.html"); }));
    ASSERT_TRUE(WaitFor([&] { return view->CanGoForward(); }));
    view->GoForward();
    ASSERT_TRUE(WaitFor([&] { return view->GetURL().ends_with("deux.html"); }));
}

TEST_F(WebPages, AFormPostOfAHelpPageLoads)
{
    CPWriteTextFile(help / "accueil.html", kCommandPage);
    Load(help / "accueil.html");
    // Same page and same address as the command link, but sent by post: it is loaded, and the
    // handler is not asked.
    view->Run("document.getElementById('post').submit()");
    ASSERT_TRUE(WaitFor([&] { return view->LastStarted().find("callback?cmd=9603") != std::string::npos; }));
    EXPECT_TRUE(handler.asked.empty());
}

TEST_F(WebPages, ADownloadLandsUnderAPlainUniqueNameInTheChosenFolder)
{
    const auto chosen = temp.Path() / "chosen";
    std::filesystem::create_directories(chosen);
    // Already there, so that the download's cleaned name meets a taken one.
    CPWriteTextFile(chosen / "profile", "old");
    CPWriteTextFile(temp.Path() / "mars.qif", "!Type:Bank\n");
    CPWriteTextFile(temp.Path() / "page.html", R"(<a id="get" href="mars.qif">Relevé</a>)");
    view->folder = chosen.string();
    // "../../.profile" loses its folders and its leading dot and becomes "profile"; as that
    // exists, the file is saved as "profile 2" and the old one keeps its text.
    view->suggested = "../../.profile";
    Load(temp.Path() / "page.html");
    // The click below is a navigation like any other until ShouldDownloadRequest claims it, so the
    // list of loads must not grow.
    const size_t loads = view->started.size();
    view->Run("document.getElementById('get').click()");
    ASSERT_TRUE(WaitFor([&] { return view->downloadsFinished + view->downloadsFailed > 0; }));
    EXPECT_EQ(view->downloadsFinished, 1);
    EXPECT_EQ(CPReadTextFile(chosen / "profile"), "old");
    EXPECT_EQ(CPReadTextFile(chosen / "profile 2"), "!Type:Bank\n");
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / ".profile"));
    EXPECT_FALSE(std::filesystem::exists(chosen / ".profile"));
    // Downloaded, not shown.
    EXPECT_EQ(view->started.size(), loads) << testing::PrintToString(view->started);
}

TEST_F(WebPages, NothingReachesAViewThatWentAway)
{
    CPWriteTextFile(help / "accueil.html", kCommandPage);
    // Load is not used here because it would wait for the end: the view has to go while its page
    // is still loading.
    view->SetFilePath((help / "accueil.html").string());
    view.reset();
    // Under the address sanitizer a late event would reach freed memory.
    Settle();
    SUCCEED();
}

TEST_F(WebPages, PrintingALocalPageGivesAPdfOfItsPages)
{
    std::string body;
    // 120 paragraphs of 40 pixels make 4800 without their margins, while an A4 page is about 1123
    // pixels high at 96 to the inch, so the text must break over several pages.
    for (int line = 1; line <= 120; ++line)
        body += "<p style=\"height: 40px\">Opération " + std::to_string(line) + "</p>";
    CPWriteTextFile(temp.Path() / "releve.html", "<html><head><title>Relevé</title></head><body>" + body + "</body></html>");
    Load(temp.Path() / "releve.html");

    // These settings are shared, so the job works with this very printer; that is why its margins
    // can be compared again at the end.
    CPQtPrintInfo& info = CPQtSharedPrintInfo();
    QPrinter& printer = info.GetPrinter();
    const auto pdf = temp.Path() / "releve.pdf";
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    // Answers in place of the print panel, which would otherwise wait for a user. It is needed
    // only while the command runs and is cleared right after.
    info.printPanelAnswer = [](QPrinter&) { return true; };
    EXPECT_TRUE(view->DoCommand(9));
    info.printPanelAnswer = nullptr;
    // The command returns while the job is still going on; its end comes later, through
    // PrintFinished.
    ASSERT_TRUE(view->IsPrinting());
    ASSERT_TRUE(WaitFor([&] { return !view->prints.empty(); }, 60000));
    EXPECT_EQ(view->prints, std::vector<bool>{true});

    // 120 lines of 40 pixels do not hold on one A4 page.
    const std::string bytes = CPReadTextFile(pdf);
    // The first bytes tell a real PDF from an empty or broken file before its pages are counted.
    ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
    size_t pages = 0;
    // Counts the page objects in the raw file. After each "/Type" the blanks are skipped and the
    // name is read: "/Type /Page" counts, while "/Type /Pages", the node that groups them, begins
    // the same way and is left out.
    for (size_t at = bytes.find("/Type"); at != std::string::npos; at = bytes.find("/Type", at + 1)) {
        size_t name = bytes.find_first_not_of(" \r\n", at + 5);
        if (name != std::string::npos && bytes.compare(name, 5, "/Page") == 0 && bytes.compare(name, 6, "/Pages") != 0)
            ++pages;
    }
    EXPECT_GT(pages, 1u);
    // The job's own margins are gone with it.
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point), QMarginsF(36, 36, 36, 36));
    // The document takes its name from the page's title, not from the file, which is
    // "releve.html".
    EXPECT_EQ(printer.docName(), QStringLiteral("Relevé"));
    EXPECT_FALSE(view->IsPrinting());
}
