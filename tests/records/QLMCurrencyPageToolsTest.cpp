// The currency-page converters over a parsed page and a form session, and
// the date maker's check.
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "records/tools/QLMCurrencyPageTools.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/records/QLMTestFilePanels.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <thread>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace {

// A parsed page as an item list: kind, depth and text of each item.
struct WebItem {
    int16_t kind;
    int level;
    // Without a value, GetItemText returns false; an empty string would still count as text. Tests
    // use nullopt for a cell the converter must leave out.
    std::optional<std::string> text;
};

// The nesting lives only in the levels: items lie flat in document order, and a child is a later
// item with a deeper level, up to the next item that is no deeper. Markers and positions count
// from 1, so position p is fItems[p - 1] and the page item itself is position 1.
class TestPage : public QLMWebPage {
public:
    // With HTML loaded, parsing lists its forms, tables, rows and cells by depth.
    void Parse() override
    {
        // Back to the page item. With html empty the list is left as it was filled by hand, which
        // is how TestWeb supplies its pages.
        fMarker = 1;
        if (!html.empty())
            ParseHtml();
    }
    bool FindMarker(int16_t kind, int16_t rank, int16_t scope) override
    {
        // The marker is one-based, so the loop below, starting at index fMarker, begins with the
        // item just after the current one; the current item can't match itself.
        const int level = fItems[size_t(fMarker - 1)].level;
        int found = 0;
        for (size_t i = size_t(fMarker); i < fItems.size(); ++i) {
            const WebItem& item = fItems[i];
            // Leaving the region ends the search: a shallower item closes the parent for kWebSame,
            // and an item no deeper than the start closes the subtree for the two sub scopes.
            // Without this, a search for a row could run on into the next table. kWebAnywhere runs
            // to the end of the list.
            if ((scope == kWebSame && item.level < level) || ((scope == kWebSub || scope == kWebAllSub) && item.level <= level))
                break;
            const bool levelOk = scope == kWebAnywhere || scope == kWebAllSub ||
                                 (scope == kWebSame && item.level == level) ||
                                 (scope == kWebSub && item.level == level + 1);
            // The count comes last in the chain, so only items of the right kind and level raise
            // it, and rank starts at 1. With the items page, form, form and the marker on the
            // page, rank 2 of kWebForm within kWebAnywhere stops at index 2 and sets the marker to
            // 3.
            if (item.kind == kind && levelOk && ++found == rank) {
                fMarker = int32_t(i + 1);
                return true;
            }
        }
        // The marker has not moved, so a caller can try another search from the same place.
        return false;
    }
    int32_t GetMarker() const override { return fMarker; }
    void SetMarker(int32_t marker) override { fMarker = marker; }
    bool GetItemText(int32_t position, std::string& out) override
    {
        // When the item has no text, out keeps what it held before.
        const auto& text = fItems[size_t(position - 1)].text;
        if (!text)
            return false;
        out = *text;
        return true;
    }

    std::vector<WebItem> fItems{{kWebPage, 0, {}}};
    int32_t fMarker = 1;
    std::string html;
    // Runs parallel to fItems once ParseHtml has filled both: the action of position p is at index
    // p - 1. Pages filled by hand leave it empty.
    std::vector<std::string> formActions; // by item position

private:
    void ParseHtml()
    {
        fItems = {{kWebPage, 0, {}}};
        // One empty action for the page item, so that both lists start at the same length.
        formActions.assign(1, "");
        int level = 0;
        // While this is npos no cell is open, and characters between tags are dropped.
        size_t cell = std::string::npos; // the open cell's item
        std::string text;
        for (size_t at = 0; at < html.size();) {
            if (html[at] != '<') {
                if (cell != std::string::npos)
                    text += html[at];
                ++at;
                continue;
            }
            const size_t end = html.find('>', at);
            std::string tag = html.substr(at + 1, end - at - 1);
            at = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            // The name runs from after any slash to the first space: "form action=..." gives
            // "form", and "/td" gives "td".
            std::string name = tag.substr(closing ? 1 : 0, tag.find(' ') == std::string::npos ? std::string::npos
                                                                                               : tag.find(' ') - (closing ? 1 : 0));
            for (char& c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            int16_t kind = name == "form" ? kWebForm : name == "table" ? kWebTable : name == "tr" ? kWebTableRow
                         : name == "td" ? kWebTableData : 0;
            // Other tags must not touch the level: an input has no closing tag, so counting it
            // would push later items too deep. It also means that a form inside html still gets
            // level 1, as in the lists built by hand.
            if (kind == 0)
                continue;
            if (closing) {
                if (kind == kWebTableData && cell != std::string::npos) {
                    // An empty cell keeps its nullopt instead of getting an empty string, so a
                    // parsed <td></td> behaves like the nullopt cells given to AddTable.
                    if (!text.empty())
                        fItems[cell].text = text;
                    cell = std::string::npos;
                }
                --level;
                continue;
            }
            ++level;
            fItems.push_back({kind, level, {}});
            std::string action;
            // The 8 skips action=" up to the first character of the value, which then runs to the
            // closing quote.
            if (const size_t a = tag.find("action=\""); a != std::string::npos)
                action = tag.substr(a + 8, tag.find('"', a + 8) - a - 8);
            // Pushed for tables, rows and cells too, mostly empty, since skipping them would shift
            // the actions away from their items.
            formActions.push_back(action);
            if (kind == kWebTableData) {
                // An index and not a pointer, because a later push_back may move the items.
                cell = fItems.size() - 1;
                text.clear();
            }
        }
    }
};

// A table at a depth: rows of cells, a cell without text as nullopt.
// rowsBeside: the rows listed at the table's own depth, as some pages parse.
void AddTable(std::vector<WebItem>& items, int level, const std::vector<std::vector<std::optional<std::string>>>& rows,
              bool rowsBeside = false)
{
    items.push_back({kWebTable, level, {}});
    // For a table at level 1, rows usually get level 2 and cells 3. With rowsBeside they get 1 and
    // 2, so the rows are siblings of the table: a kWebSub search from the table ends at the first
    // row, and only a kWebSame or kWebAnywhere search reaches them.
    const int rowLevel = rowsBeside ? level : level + 1;
    for (const auto& row : rows) {
        items.push_back({kWebTableRow, rowLevel, {}});
        for (const auto& cell : row)
            items.push_back({kWebTableData, rowLevel + 1, cell});
    }
}

// A scripted web without a network: loading a page hands out first, submitting a form hands out
// answer, and the calls are noted for the tests to compare. Sessions keep a reference to this
// object, form sessions included, so it must outlive them and all of them write to the same lists.
struct TestWeb : QLMWebAccess {
    class Session : public QLMWebSession {
    public:
        explicit Session(TestWeb& web) : fWeb(web) {}
        bool LoadPage(const std::string& url, QLMWebPage& page) override
        {
            fWeb.urls.push_back(url);
            // Replaces the items but leaves html empty, so a later Parse only resets the marker.
            static_cast<TestPage&>(page).fItems = fWeb.first;
            return true;
        }
        std::unique_ptr<QLMWebSession> MakeFormSession(QLMWebPage& page, int32_t marker) override
        {
            fWeb.formAt = marker;
            (void)page;
            return std::make_unique<Session>(fWeb);
        }
        void SetInput(std::string_view name, std::string_view value) override
        {
            // The prefix records which of the two calls was made. The name is stored as received,
            // with the quotes the converter puts around it.
            fWeb.inputs.push_back("set " + std::string(name) + "=" + std::string(value));
        }
        void AddInput(std::string_view name, std::string_view value) override
        {
            fWeb.inputs.push_back("add " + std::string(name) + "=" + std::string(value));
        }
        void Submit(QLMWebPage& page) override
        {
            // Thrown before the page gets its answer, like a server that refuses the form.
            if (fWeb.failSubmit)
                throw std::runtime_error("refused");
            static_cast<TestPage&>(page).fItems = fWeb.answer;
        }

    private:
        TestWeb& fWeb;
    };
    std::unique_ptr<QLMWebSession> NewSession() override { return std::make_unique<Session>(*this); }
    std::unique_ptr<QLMWebPage> NewPage() override { return std::make_unique<TestPage>(); }

    std::vector<WebItem> first{{kWebPage, 0, {}}};
    std::vector<WebItem> answer{{kWebPage, 0, {}}};
    bool failSubmit = false;
    int32_t formAt = 0;
    std::vector<std::string> urls, inputs;
};


std::string ReadFile(const std::filesystem::path& path)
{
    return CPReadTextFile(path);
}

// A web access over HTTP/1.0 to the loopback: GET for pages, POST for forms.
class LoopbackWeb : public QLMWebAccess {
public:
    class Session : public QLMWebSession {
    public:
        // The action is the full address that Submit posts to. A session from NewSession has none;
        // only MakeFormSession supplies it.
        explicit Session(std::string action = {}) : fAction(std::move(action)) {}
        bool LoadPage(const std::string& url, QLMWebPage& page) override
        {
            fBase = url.substr(0, url.find('/', 7));
            return Exchange(url, "GET", "", page);
        }
        std::unique_ptr<QLMWebSession> MakeFormSession(QLMWebPage& page, int32_t marker) override
        {
            // The page must be parsed by now, as formActions is filled there; at() throws if the
            // marker lies beyond it. In the loopback test marker 3 reads index 2, "/table".
            auto form = std::make_unique<Session>(fBase + static_cast<TestPage&>(page).formActions.at(size_t(marker - 1)));
            form->fBase = fBase;
            return form;
        }
        // Nothing is replaced in the body: set and add both append, in call order, so a name used
        // several times is sent several times.
        void SetInput(std::string_view name, std::string_view value) override { AddInput(name, value); }
        void AddInput(std::string_view name, std::string_view value) override
        {
            // "value" with its quotes has 7 characters, and 5 are taken from index 1. The value
            // itself goes into the body as it stands, unescaped.
            std::string bare(name.substr(1, name.size() - 2)); // the quotes around the name
            fBody += (fBody.empty() ? "" : "&") + bare + "=" + std::string(value);
        }
        void Submit(QLMWebPage& page) override
        {
            // Turns a failed exchange into an exception, the same signal as the refused submit of
            // TestWeb.
            if (!Exchange(fAction, "POST", fBody, page))
                throw std::runtime_error("no answer");
        }

    private:
        static bool Exchange(const std::string& url, const char* method, const std::string& body, QLMWebPage& page)
        {
            const size_t hostAt = url.find("//") + 2, pathAt = url.find('/', hostAt);
            const std::string host = url.substr(hostAt, pathAt - hostAt);
            // The port is read from the text after the colon, so the address has to carry one, as
            // LoopbackServer::Host does.
            const uint16_t port = uint16_t(std::stoi(host.substr(host.find(':') + 1)));
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            // The host name is never looked up; whatever the URL says, the connection goes to this
            // machine.
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                close(fd);
                return false;
            }
            // The length is sent for a GET too, as 0. The server relies on it to know how much
            // body to wait for.
            const std::string request = std::string(method) + " " + url.substr(pathAt) + " HTTP/1.0\r\nHost: " + host +
                                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            (void)!write(fd, request.data(), request.size());
            std::string answer;
            char buffer[4096];
            // The answer has no length header; its end is the server closing the connection, which
            // makes read return 0.
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
                answer.append(buffer, size_t(n));
            close(fd);
            // The blank line separates headers from body, and an answer without one counts as no
            // answer. The 4 below is its CR LF CR LF.
            const size_t bodyAt = answer.find("\r\n\r\n");
            if (bodyAt == std::string::npos)
                return false;
            // Only the text is stored here; the items appear once Parse is called on the page.
            static_cast<TestPage&>(page).html = answer.substr(bodyAt + 4);
            return true;
        }

        std::string fAction, fBase, fBody;
    };
    std::unique_ptr<QLMWebSession> NewSession() override { return std::make_unique<Session>(); }
    std::unique_ptr<QLMWebPage> NewPage() override { return std::make_unique<TestPage>(); }
};

// Serves the pages by path on a free loopback port for a bounded number of
// requests, each wait bounded in time; the requests are kept.
class LoopbackServer {
public:
    LoopbackServer(std::map<std::string, std::string> pages, int requests) : fPages(std::move(pages))
    {
        fSocket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, which lets the system choose a free one; getsockname
        // then reads back which one it was.
        bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(fSocket, reinterpret_cast<sockaddr*>(&address), &length);
        fPort = ntohs(address.sin_port);
        listen(fSocket, 4);
        // Started last: the socket is already listening and the port known, so a client may
        // connect as soon as the constructor returns.
        fThread = std::thread([this, requests] { Serve(requests); });
    }
    ~LoopbackServer()
    {
        // The join comes before the close because Serve still uses the socket. If fewer requests
        // arrive than announced, this waits until the poll there gives up.
        fThread.join();
        close(fSocket);
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(fPort); }
    // Filled by the server thread without a lock; read it after the client has received its last
    // answer.
    std::vector<std::string> requests;

private:
    void Serve(int count)
    {
        for (int i = 0; i < count; ++i) {
            pollfd p{fSocket, POLLIN, 0};
            // Five seconds without a client end the thread, so a converter that sends too little
            // fails the test instead of hanging it.
            if (poll(&p, 1, 5000) <= 0)
                return;
            const int client = accept(fSocket, nullptr, nullptr);
            std::string request;
            char buffer[4096];
            // Stops as soon as the headers are complete; the last read may already have brought
            // part of the body.
            for (ssize_t n; request.find("\r\n\r\n") == std::string::npos && (n = read(client, buffer, sizeof buffer)) > 0;)
                request.append(buffer, size_t(n));
            const size_t lengthAt = request.find("Content-Length: ");
            const size_t bodyLength = lengthAt == std::string::npos ? 0 : size_t(std::stoi(request.substr(lengthAt + 16)));
            // The full size is the headers, the 4 characters of the blank line and the announced
            // body. The loop reads on until that is reached or the client stops sending.
            while (request.size() < request.find("\r\n\r\n") + 4 + bodyLength) {
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            // Kept before the answer goes out, so a client that has its answer finds its request
            // already in the list.
            requests.push_back(request);
            // The text between the first two spaces: in "POST /table HTTP/1.0" they are at 4 and
            // 11, giving 6 characters from index 5. A query string stays part of the path, so the
            // keys of fPages must include it.
            const std::string path = request.substr(request.find(' ') + 1, request.find(' ', request.find(' ') + 1) - request.find(' ') - 1);
            const auto page = fPages.find(path);
            const std::string answer = page == fPages.end() ? "HTTP/1.0 404 Not Found\r\n\r\n"
                                                            : "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + page->second;
            (void)!write(client, answer.data(), answer.size());
            close(client);
        }
    }

    std::map<std::string, std::string> fPages;
    int fSocket = -1;
    uint16_t fPort = 0;
    std::thread fThread;
};

// The folder is declared first because the panel's initializer already asks it for a file.
struct CurrencyTest : ::testing::Test {
    CPTemporaryFolder folder;
    QLMTestFilePanels panel{{folder.Spec("Devises")}};
    TestWeb web;
    std::filesystem::path File() const { return folder.Path() / "Devises"; }
};

TEST_F(CurrencyTest, ConverterPageRowsBecomeCurrencyLines)
{
    web.first.push_back({kWebForm, 1, {}});
    web.first.push_back({kWebForm, 1, {}});
    // A table to be passed over: the rates are in the second one.
    AddTable(web.answer, 1, {{"menu"}});
    AddTable(web.answer, 1,
             {{"Code", "Devise", "Taux"},
              {"FRF", "Franc", "6,56"},
              {"DEM", std::nullopt, "1,96"}, // a cell without text: left out
              {"USD", "Dollar", "1,07"}});
    WriteCurrencyTableFromConverterPage(web, "127.0.0.1:8080");
    EXPECT_EQ(web.urls, std::vector<std::string>{"http://127.0.0.1:8080/converter/cc_quotes?lang=fr"});
    // The page is position 1, so the two forms are 2 and 3.
    EXPECT_EQ(web.formAt, 3) << "the second form";
    EXPECT_EQ(web.inputs.front(), "set \"value\"=1");
    EXPECT_NE(std::find(web.inputs.begin(), web.inputs.end(), "add \"Currency\"=DEM"), web.inputs.end());
    EXPECT_EQ(web.inputs.back(), "set \"dest\"=Obtenir la table\"");
    EXPECT_EQ(panel.proposed, (std::vector<std::string>{"HTML", "Devises"}));
    // The name comes from the second cell and the rate from the third; the heading row is dropped.
    // Lines end in a lone CR, and Base is 1 throughout.
    EXPECT_EQ(ReadFile(File()), "Nom\tTaux\tBase\rFranc\t6,56\t1\rDollar\t1,07\t1\r");
}

TEST_F(CurrencyTest, ConverterStopsWithoutAFileOnAFailedSubmitOrACancel)
{
    web.first.push_back({kWebForm, 1, {}});
    web.first.push_back({kWebForm, 1, {}});
    web.failSubmit = true;
    // The exception must be caught inside the converter: nothing here catches it, so an escape
    // would fail the test.
    WriteCurrencyTableFromConverterPage(web, "127.0.0.1");
    EXPECT_FALSE(std::filesystem::exists(File()));
    web.failSubmit = false;
    // The panel has already been asked during the first run, so the next question is one past that
    // count.
    panel.cancelAt = int(panel.asked.size()) + 1;
    WriteCurrencyTableFromConverterPage(web, "127.0.0.1");
    EXPECT_FALSE(std::filesystem::exists(File()));
    // The list is not cleared between the runs; all 13 entries date from the first one, which
    // filled in the form before its submit failed.
    EXPECT_EQ(web.inputs.size(), 13u) << "a cancel before the form sets nothing";
}

TEST_F(CurrencyTest, RatesPageWritesTheRowsAfterTheThirdWithoutLineEnds)
{
    web.first.push_back({kWebForm, 1, {}});
    AddTable(web.answer, 1, {{"x"}});
    // Rows beside the table, three of them skipped. In the others the first cell is the name and
    // the third the rate. Line ends inside a cell are removed, not turned into spaces: "1,0\n7"
    // becomes 1,07.
    AddTable(web.answer, 1,
             {{"t1"}, {"t2"}, {"t3"},
              {"Dollar\r\n US", "USD", "1,0\n7"},
              {"Yen", "JPY", "130"}},
             true);
    WriteCurrencyTableFromRatesPage(web, "127.0.0.1");
    EXPECT_EQ(web.urls, std::vector<std::string>{"http://127.0.0.1/ict"});
    EXPECT_EQ(web.formAt, 2);
    EXPECT_EQ(web.inputs.front(), "set \"currency\"=EUR+Euro");
    EXPECT_EQ(ReadFile(File()), "Nom\tTaux\tBase\rDollar US\t1,07\t1\rYen\t130\t1\r");
}

TEST_F(CurrencyTest, AConverterPageServedOnTheLoopback)
{
    // The same rows as in the scripted test, now going through sockets and ParseHtml, so the
    // expected file is the same. The 2 covers one GET for the form page and one POST for the
    // table.
    LoopbackServer server(
        {{"/converter/cc_quotes?lang=fr",
          "<html><form action=\"/search\"></form><form action=\"/table\"><input name=value></form></html>"},
         {"/table", "<table><tr><td>menu</td></tr></table>"
                    "<table><tr><td>Code</td><td>Devise</td><td>Taux</td></tr>"
                    "<tr><td>FRF</td><td>Franc</td><td>6,56</td></tr>"
                    "<tr><td>DEM</td><td></td><td>1,96</td></tr>"
                    "<tr><td>USD</td><td>Dollar</td><td>1,07</td></tr></table>"}},
        2);
    LoopbackWeb loopback;
    WriteCurrencyTableFromConverterPage(loopback, server.Host());
    EXPECT_EQ(ReadFile(File()), "Nom\tTaux\tBase\rFranc\t6,56\t1\rDollar\t1,07\t1\r");
    // An ASSERT, since the lines below index the second request.
    ASSERT_EQ(server.requests.size(), 2u);
    // A search that may only match at position 0, in other words a test for the beginning of the
    // text.
    EXPECT_EQ(server.requests[1].rfind("POST /table ", 0), 0u);
    EXPECT_NE(server.requests[1].find("value=1&date=25/10/99"), std::string::npos);
    EXPECT_NE(server.requests[1].find("Currency=FRF&Currency=DEM&Currency=USD"), std::string::npos);
}

struct Beeps : CPPlatformServices {
    explicit Beeps(int& count) : fCount(count) {}
    void Beep() override { ++fCount; }
    // A reference, because the service object is handed over to the platform layer while the test
    // still needs the count.
    int& fCount;
};

TEST(TestMakeDate, ASoundDateMakerGivesNoBeep)
{
    int count = 0;
    CPSetPlatformServices(std::make_unique<Beeps>(count));
    // Shows that the counter is really installed; without it, a count of 0 could also mean that no
    // beep reaches it.
    CPBeep();
    TestMakeDate();
    // Puts a plain service back before count goes out of scope, as the counting one refers to it.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    EXPECT_EQ(count, 1) << "only the beep of the test itself";
}

} // namespace
