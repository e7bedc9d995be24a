// Pages of chosen content types served through a test URL scheme: the peer
// reads each shown page's type and downloads those the pane says to
// download; an HTML page stays shown, and a type the engine cannot show is
// downloaded by the engine itself.
#include "ui/platform/web/CocoaWebViewController.h"

#include "ui/CPSubWebViewWindowOwner.h"
#include "ui/platform/web/CocoaWebProfile.h"

#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/platform/web/CocoaWebTestWait.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <gtest/gtest.h>

#include <functional>

namespace {
constexpr char kScheme[] = "qlmtest";

// Registered before the application is made, as the engine wants.
const bool gSchemeRegistered = [] {
    // This runs while the program's globals are initialised, before main. The flag exists to give
    // the registration a place to run, and SetUp checks it.
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

// Serves "qlmtest://pages/<name>" with the type the name's table gives.
class TypedPages : public QWebEngineUrlSchemeHandler {
public:
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        // Drops the leading slash, so "/releve.txt" is looked up as "releve.txt". A name not
        // listed below gets the plain HTML page.
        const QString name = job->requestUrl().path().mid(1);
        QByteArray type = "text/html";
        QByteArray body = "<html><body>page</body></html>";
        if (name == "releve.txt") {
            // In capitals on purpose: the download rule has to recognise the type whatever its
            // case.
            type = "TEXT/PLAIN";
            body = "!Type:Bank\nD01/02/2026\nT-3\n^\n";
        } else if (name == "opener.html") {
            // The page opens a second window by itself as it loads, and that window's address is
            // the text file.
            body = "<html><body><script>window.open('qlmtest://pages/releve.txt');</script></body></html>";
        } else if (name == "archive.zip") {
            type = "application/zip";
            body = "PK\x03\x04";
        }
        ++served[name.toStdString()];
        // The engine reads the body after this method returns, so the buffer belongs to the job
        // and lives as long as it does.
        auto* buffer = new QBuffer(job);
        buffer->setData(body);
        job->reply(type, buffer);
    }
    std::map<std::string, int> served;
};

// A view that writes down what the engine asks of it. Downloads, names, folder, owners and opened
// addresses are kept in the root view, however deep the window that caused them; types and
// finished loads stay with the view they happened in.
class TypedWebView : public CPWebView {
public:
    // A view of a window opened by a page reports to the view that opened it.
    explicit TypedWebView(TypedWebView* opener = nullptr, CPWindow* window = nullptr)
        : CPWebView(nullptr, window, nullptr, 1, 0, 0, 600, 400, 0), fRoot(opener ? opener->fRoot : this)
    {
    }
    // Gives the engine a view for a window that a page opens. The owner takes the new view, and
    // the root remembers the owner so that TearDown can delete it.
    CPWebView* CreateChildWebView(std::string_view url) override
    {
        fRoot->opened.emplace_back(url);
        auto* owner = new CPSubWebViewWindowOwner(this, nullptr);
        auto child = std::make_unique<TypedWebView>(this, owner->GetWindow());
        child->SetTitleWindow(owner->GetWindow());
        // Taken before the move below, which leaves child null.
        TypedWebView* shown = child.get();
        owner->SetWebView(std::move(child));
        fRoot->owners.push_back(owner);
        return shown;
    }
    // Only records the type; the answer is the one of the class under test.
    bool ShouldDownloadMIMEType(std::string_view pageURL, std::string_view mimeType) override
    {
        types.emplace_back(mimeType);
        return CPWebView::ShouldDownloadMIMEType(pageURL, mimeType);
    }
    void LoadFinished() override
    {
        ++finished;
        CPWebView::LoadFinished();
    }
    // The folder comes from the root because an opened view's own is never set. The name is left
    // as suggested, and namedBy keeps which view was asked.
    bool GetDownloadDestination(CPWebDownloadID, std::string_view, std::string& folderOut, std::string& name,
                                bool& flag) override
    {
        folderOut = fRoot->folder;
        fRoot->names.push_back(name);
        fRoot->namedBy.push_back(this);
        flag = true;
        return true;
    }
    void DownloadFinished(CPWebDownloadID, std::string_view) override { ++fRoot->downloads; }
    void DownloadFailed(CPWebDownloadID, std::string_view, std::string_view) override { ++fRoot->failures; }

    TypedWebView* fRoot;
    std::vector<std::string> opened;
    std::vector<CPSubWebViewWindowOwner*> owners;
    std::vector<const CPWebView*> namedBy;
    std::vector<std::string> types;
    std::vector<std::string> names;
    std::string folder;
    int finished = 0;
    int downloads = 0;
    int failures = 0;
};

class WebContentTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gSchemeRegistered);
        // The profile is shared and outlives the test, while the handler is a member of the
        // fixture: TearDown has to remove it before it is destroyed.
        CocoaWebProfile::Shared()->installUrlSchemeHandler(kScheme, &pages);
        view = std::make_unique<TypedWebView>();
        view->folder = temp.Path().string();
    }
    void TearDown() override
    {
        // Opened views point to the root through fRoot, so their owners go first and the root view
        // last.
        for (CPSubWebViewWindowOwner* owner : view->owners)
            delete owner;
        view.reset();
        CocoaWebProfile::Shared()->removeUrlSchemeHandler(&pages);
    }
    void Open(const char* name)
    {
        view->SetURL(std::string(kScheme) + "://pages/" + name);
    }

    CPTemporaryFolder temp;
    TypedPages pages;
    std::unique_ptr<TypedWebView> view;
};
} // namespace

TEST_F(WebContentTypes, APlainTextPageIsDownloadedAndAnHTMLPageShown)
{
    Open("page.html");
    ASSERT_TRUE(WaitFor([&] { return !view->types.empty(); }));
    EXPECT_EQ(view->types, std::vector<std::string>{"text/html"});
    EXPECT_EQ(view->downloads, 0);

    Open("releve.txt");
    // Waiting for either outcome lets a failed download end the wait at once; the next check then
    // tells which it was.
    ASSERT_TRUE(WaitFor([&] { return view->downloads + view->failures > 0; }));
    EXPECT_EQ(view->downloads, 1);
    // A loaded machine may report the shown page's type again, before or after the text's:
    // the text is asked about once and every other report is the page's.
    int plain = 0;
    for (size_t i = 0; i < view->types.size(); ++i) {
        // Compared without regard to case, since the page was served as "TEXT/PLAIN".
        if (CPWebDownloadRules::SameText(view->types[i], "text/plain"))
            ++plain;
        else
            EXPECT_EQ(view->types[i], "text/html") << i;
    }
    EXPECT_GE(plain, 1);
    // One name asked for means one download, even if the type was reported more than once.
    ASSERT_EQ(view->names.size(), 1u);
    EXPECT_EQ(CPReadTextFile(temp.Path() / view->names[0]), "!Type:Bank\nD01/02/2026\nT-3\n^\n");
}

TEST_F(WebContentTypes, AnArchiveIsDownloaded)
{
    Open("archive.zip");
    // No type is checked here: the engine cannot show a zip, and what counts is that the download
    // ends well.
    ASSERT_TRUE(WaitFor([&] { return view->downloads + view->failures > 0; }));
    EXPECT_EQ(view->downloads, 1);
}

TEST_F(WebContentTypes, ADownloadFromAWindowAPageOpensIsTheOpenedViewsOwn)
{
    Open("opener.html");
    ASSERT_TRUE(WaitFor([&] { return view->downloads + view->failures > 0; }));
    ASSERT_EQ(view->opened, std::vector<std::string>{"qlmtest://pages/releve.txt"});
    ASSERT_EQ(view->owners.size(), 1u);
    CPSubWebViewWindowOwner* owner = view->owners[0];
    EXPECT_EQ(owner->GetOpener(), view.get());
    ASSERT_NE(owner->GetWebView(), nullptr);
    EXPECT_EQ(owner->GetWindow()->IsVisible(), true);
    EXPECT_EQ(view->downloads, 1);
    // The root counts the download, but the view asked for its destination must be the one in the
    // new window, and it must be asked just once.
    ASSERT_EQ(view->namedBy, std::vector<const CPWebView*>{owner->GetWebView()});
    EXPECT_EQ(CPReadTextFile(temp.Path() / view->names[0]), "!Type:Bank\nD01/02/2026\nT-3\n^\n");
    // Closing the window deletes the owner and its pane.
    view->owners.clear();
    // The owner was taken off the list first: TearDown deletes every owner it still finds there,
    // and this one is gone once closed.
    EXPECT_FALSE(owner->Close());
}
