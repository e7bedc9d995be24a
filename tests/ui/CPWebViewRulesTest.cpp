// The pane's own rules: the blank address, the statement links and types it
// downloads, and the texts it hands to and takes from the page.
#include "ui/CPWebView.h"

#include "tests/ui/CPRecordingWebPeer.h"

#include <gtest/gtest.h>

namespace {

// The factory is declared first, so it exists before the view is built and outlives it; what the
// view sends to its page is read back through factory.lastWeb.
class WebViewRules : public ::testing::Test {
protected:
    CPWebFactory factory;
    CPWebView view{nullptr, nullptr, nullptr, 1, 0, 0, 400, 300, 0};
};

TEST_F(WebViewRules, ABlankAddressOpensHttp)
{
    // "http:/" counts as blank as much as the empty string does, and the capitals show that case
    // is ignored.
    for (const char* address : {"", "http:/", "HTTP:/"}) {
        view.SetURL(address);
        EXPECT_EQ(factory.lastWeb->loaded, "http://") << address;
        EXPECT_EQ(view.GetURL(), "http://") << address;
    }
    view.SetURL("https://banque.example/");
    EXPECT_EQ(factory.lastWeb->loaded, "https://banque.example/");
}

TEST_F(WebViewRules, StatementLinksAndTypesAreDownloaded)
{
    const struct {
        const char* path;
        bool download;
    } links[] = {{"/export/RELEVE.CSV", true}, {"/a.qif", true}, {"/a.Ofx", true}, {"/a.txt", true},
                 {"/a.csv.html", false},       {"/csv", false},  {"", false}};
    // The last extension decides, in either case: "/a.csv.html" ends in .html and is loaded, and
    // "/csv" has no dot, so it has no extension.
    for (const auto& link : links)
        EXPECT_EQ(view.ShouldDownloadRequest("banque.example", link.path, ""), link.download) << link.path;
    const struct {
        const char* type;
        bool download;
    } types[] = {{"TEXT/PLAIN", true}, {"text/csv", true},  {"text/xml", true},  {"text/tab-separated-value", true},
                 {"application/x-csv", true}, {"text/html", false}, {"application/zip", false}};
    for (const auto& type : types)
        EXPECT_EQ(view.ShouldDownloadMIMEType("https://banque.example/", type.type), type.download) << type.type;
}

TEST_F(WebViewRules, TextsCrossingThePageAreCut)
{
    // 300 characters go in and 255 come out: the excess is dropped without an error.
    factory.lastWeb->selection = std::string(300, 'x');
    EXPECT_EQ(view.CopySelectionText().size(), 255u);
    view.InsertText("dupont42");
    EXPECT_EQ(factory.lastWeb->typed, std::vector<std::string>{"dupont42"});
    // The same limit of 255 holds for a text set from the program's side.
    view.SetUserAgent(std::string(300, 'a'));
    EXPECT_EQ(view.GetUserAgent().size(), 255u);
    // The recording page has no text sizes: both commands stay off.
    EXPECT_FALSE(view.CanMakeTextLarger());
    EXPECT_FALSE(view.CanMakeTextSmaller());
}

} // namespace
