// Pages of chosen content types served through a test URL scheme: the peer
// reads each shown page's type and downloads those the pane says to
// download; an HTML page stays shown, and a type the engine cannot show is
// downloaded by the engine itself.
#include "ui/platform/web/CocoaWebViewController.h"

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
        const QString name = job->requestUrl().path().mid(1);
        QByteArray type = "text/html";
        QByteArray body = "<html><body>page</body></html>";
        if (name == "releve.txt") {
            type = "TEXT/PLAIN";
            body = "!Type:Bank\nD01/02/2026\nT-3\n^\n";
        } else if (name == "archive.zip") {
            type = "application/zip";
            body = "PK\x03\x04";
        }
        ++served[name.toStdString()];
        auto* buffer = new QBuffer(job);
        buffer->setData(body);
        job->reply(type, buffer);
    }
    std::map<std::string, int> served;
};

class TypedWebView : public CPWebView {
public:
    TypedWebView() : CPWebView(nullptr, nullptr, nullptr, 1, 0, 0, 600, 400, 0) {}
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
    bool GetDownloadDestination(CPWebDownloadID, std::string_view, std::string& folderOut, std::string& name,
                                bool& flag) override
    {
        folderOut = folder;
        names.push_back(name);
        flag = true;
        return true;
    }
    void DownloadFinished(CPWebDownloadID, std::string_view) override { ++downloads; }
    void DownloadFailed(CPWebDownloadID, std::string_view, std::string_view) override { ++failures; }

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
        CocoaWebProfile::Shared()->installUrlSchemeHandler(kScheme, &pages);
        view = std::make_unique<TypedWebView>();
        view->folder = temp.Path().string();
    }
    void TearDown() override
    {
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
    ASSERT_TRUE(WaitFor([&] { return view->downloads + view->failures > 0; }));
    EXPECT_EQ(view->downloads, 1);
    ASSERT_EQ(view->types.size(), 2u);
    EXPECT_TRUE(CPWebDownloadRules::SameText(view->types[1], "text/plain"));
    ASSERT_EQ(view->names.size(), 1u);
    EXPECT_EQ(CPReadTextFile(temp.Path() / view->names[0]), "!Type:Bank\nD01/02/2026\nT-3\n^\n");
}

TEST_F(WebContentTypes, AnArchiveIsDownloaded)
{
    Open("archive.zip");
    ASSERT_TRUE(WaitFor([&] { return view->downloads + view->failures > 0; }));
    EXPECT_EQ(view->downloads, 1);
}
