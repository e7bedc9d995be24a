// The publisher's service: addresses, replies, the due date of the
// automatic check and the update check through a held connection.
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMServerQuery.h"
#include "core/CPDate.h"
#include "core/CPUnicode.h"
#include "platform/CPPreferences.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(QLMServerQuery, AddressIsHttpsPercentEncodedAndAtMost255Bytes)
{
    EXPECT_EQ(QLMBuildServerURL("https://service.test/", kQLMUpdateCheckQuery, "2.1"),
              "https://service.test/index.php?query=checkUpdates&product=QLM_ENT&version=2.1&platform=MAC&loc=FR&reg=no");
    // A base that is not https, or an empty one, gives an empty string instead of an address.
    EXPECT_EQ(QLMBuildServerURL("http://service.test/", kQLMUpdateCheckQuery, "2.1"), "");
    EXPECT_EQ(QLMBuildServerURL("", kQLMUpdateCheckQuery, "2.1"), "");
    // The value replaces ^6 in escaped form, so its & and = cannot start another parameter. The é
    // becomes its two UTF-8 bytes, %C3%A9.
    const std::string_view key[] = {"a&b=c d/é"};
    EXPECT_EQ(QLMBuildServerURL("https://s.test/", "query=k&key=^6", "", key),
              "https://s.test/index.php?query=k&key=a%26b%3Dc%20d%2F%C3%A9");

    // A long value is cut to fit, never inside an escape.
    const std::string longValue(300, '/');
    const std::string_view longKey[] = {longValue};
    const std::string url = QLMBuildServerURL("https://s.test/", "query=k&key=^6", "", longKey);
    EXPECT_LE(url.size(), 255u);
    // The part before the value takes 37 bytes, which leaves 218 of the 255. Each slash needs 3 as
    // %2F, so 72 fit and the address is 253 bytes long; a 73rd would have to be split.
    EXPECT_GE(url.size(), 253u);
    EXPECT_TRUE(url.ends_with("%2F"));
}

// Lines may end in CR LF, CR or LF, with a tab between key and value. A malformed line ends the
// reading but keeps the pairs before it: after "A" the faulty "B" stops, and "C" is not returned
// although it is well formed.
TEST(QLMServerQuery, ReplyLines)
{
    const struct {
        const char* reply;
        Pairs pairs;
    } cases[] = {
        {"UPDATE\ty\r\nMESSAGE\tNouvelle version\r\n", {{"UPDATE", "y"}, {"MESSAGE", "Nouvelle version"}}},
        {"UPDATE\tY\rMESSAGE\tTexte\r", {{"UPDATE", "Y"}, {"MESSAGE", "Texte"}}},
        {"URL\thttps://x.test/s", {{"URL", "https://x.test/s"}}}, // the last line counts however it ends
        {"URL\tu\nPOST\n" "KEY\tk\n", {{"URL", "u"}}},            // a key without value stops
        {"A\t1\nB\t2\t3\nC\t4\n", {{"A", "1"}}},                  // more than two fields stop
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QLMReadServerReply(c.reply), c.pairs) << c.reply;
}

TEST(QLMServerQuery, AutomaticCheckIsDueAfterTheDelayByCalendarDay)
{
    // Days are counted by date, not in hours. 8 March 23:59 is more than 7 times 24 hours after 1
    // March 23:00 but still day 7, so the check is not due; two minutes later it is day 8 and due.
    const CPDate first = CPMakeDateTime(2026, 3, 1, 23, 0, 0);
    EXPECT_FALSE(QLMIsUpdateCheckDue(first, 7, CPMakeDateTime(2026, 3, 8, 23, 59, 0)));
    EXPECT_TRUE(QLMIsUpdateCheckDue(first, 7, CPMakeDateTime(2026, 3, 9, 0, 1, 0)));
    EXPECT_FALSE(QLMIsUpdateCheckDue(CPGetCurrentDate(), 7, CPGetCurrentDate()));
}

// Keeps each request until the test answers it.
class HeldConnection : public QLMServerConnection {
public:
    void Get(const std::string& url, Done done) override
    {
        urls.push_back(url);
        pending.push_back(std::move(done));
    }
    // Answers the oldest request first, and needs one to be waiting.
    void Answer(std::string body)
    {
        Done done = std::move(pending.front());
        // The callback is taken out of the list before it runs, so a new request made inside it is
        // added to the list without disturbing the running one.
        pending.erase(pending.begin());
        done(true, std::move(body));
    }
    std::vector<std::string> urls;
    std::vector<Done> pending;
};

class ServerContainer : public QLM6Container {
public:
    using QLM6Container::QLM6Container;
    // Records the address instead of opening it, so the tests start no browser and can check what
    // would have been opened.
    bool OpenURL(const std::string& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

class QLMUpdateCheckTest : public ::testing::Test {
protected:
    QLMUpdateCheckTest()
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        fDir = fs::temp_directory_path() / ("qlm-update-" + std::to_string(::getpid()));
        fs::remove_all(fDir);
        fs::create_directories(fDir);
        ::setenv("XDG_CONFIG_HOME", fDir.c_str(), 1);
        // The store is reset after the configuration folder is set, so that settings loaded for an
        // earlier test are not used here.
        CPPreferences::ResetStore();
    }
    ~QLMUpdateCheckTest() override
    {
        // The container goes first, while the store and its folder still exist; the folder is
        // removed last.
        container.reset();
        CPPreferences::ResetStore();
        fs::remove_all(fDir);
    }
    void Start(const std::string& base = "https://service.test/")
    {
        container = std::make_unique<ServerContainer>(CPFileSpec{}, "");
        auto held = std::make_unique<HeldConnection>();
        // The container takes ownership below, so this pointer is usable only as long as it keeps
        // the connection.
        connection = held.get();
        // Has to come before Start, which may send the update check at once.
        container->SetServerAccess(base, "2.1", std::move(held));
        container->Start();
    }

    fs::path fDir;
    CPRecordingPresenter presenter;
    std::unique_ptr<ServerContainer> container;
    HeldConnection* connection = nullptr;
};

TEST_F(QLMUpdateCheckTest, StartIsReadyWhileTheReplyIsAwaited)
{
    // A last check long ago: the start asks.
    {
        QLM5GlobalPreferences prefs;
        prefs.SetLastCheckDate(CPMakeDateTime(2020, 1, 1, 12, 0, 0));
    }
    // Makes Start work from the old date as it was stored, not from a copy in memory.
    CPPreferences::ResetStore();
    Start();
    // No reply has been given yet, so being ready here shows that the start does not wait for the
    // service.
    EXPECT_TRUE(container->IsReady());
    ASSERT_EQ(connection->urls.size(), 1u);
    EXPECT_EQ(connection->urls[0],
              "https://service.test/index.php?query=checkUpdates&product=QLM_ENT&version=2.1&platform=MAC&loc=FR&reg=no");
    // Accepts the question that the update message asks, which leads to the page being opened.
    presenter.answer = true;
    connection->Answer("UPDATE\ty\r\nMESSAGE\tNouvelle version\r\nWEB\thttps://service.test/nouveau\r\n");
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(presenter.asked[0], "Nouvelle version");
    EXPECT_EQ(container->opened, std::vector<std::string>{"https://service.test/nouveau"});
    // The check has to be recorded as done today; with the date of 2020 left in place, the next
    // start would ask again.
    EXPECT_TRUE(CPDatesEqual(gGlobalPreferences->GetLastCheckDate(), CPGetCurrentDate(), false));
}

TEST_F(QLMUpdateCheckTest, MessagesAndAddresses)
{
    Start();
    // Never checked: today stands for the last check, nothing is asked at start.
    EXPECT_TRUE(connection->urls.empty());

    // A message without update: shown only when the user asked.
    container->DoCommand(9901);
    ASSERT_EQ(connection->urls.size(), 1u);
    connection->Answer("MESSAGE\tRien de neuf &amp; tant mieux\r\n");
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The entity &amp; in the reply is turned into a plain & before the message is displayed.
    EXPECT_EQ(presenter.shown[0], "Rien de neuf & tant mieux");

    // An http page address is not handed on.
    container->DoCommand(9901);
    connection->Answer("UPDATE\tY\r\nMESSAGE\tVersion\r\nWEB\thttp://service.test/page\r\n");
    EXPECT_TRUE(container->opened.empty());
}

TEST_F(QLMUpdateCheckTest, ScriptAddressIsAskedOnce)
{
    // A connection that answers at once.
    class AtOnce : public QLMServerConnection {
    public:
        // Calls done before Get returns, so the container has to cope with a reply that arrives
        // inside its own request. Any request other than the one for the script gets an empty
        // body.
        void Get(const std::string& url, Done done) override
        {
            ++count;
            done(true, url.find("devisesUpdateScript") != std::string::npos ? "URL\thttps://s.test/d.js\r\n" : "");
        }
        int count = 0;
    };
    container = std::make_unique<ServerContainer>(CPFileSpec{}, "");
    auto connection = std::make_unique<AtOnce>();
    AtOnce* counter = connection.get();
    // Start is not called in this test, so no update check adds to the count.
    container->SetServerAccess("https://s.test/", "", std::move(connection));
    std::string url;
    EXPECT_TRUE(container->GetDevisesScriptURL(url));
    EXPECT_TRUE(container->GetDevisesScriptURL(url));
    EXPECT_EQ(url, "https://s.test/d.js");
    // Two calls succeeded with one request: the second is answered from the address already
    // received.
    EXPECT_EQ(counter->count, 1);

    // Over plain http nothing is asked.
    auto plain = std::make_unique<AtOnce>();
    AtOnce* plainCounter = plain.get();
    // A separate container is used, since the first one already has an address and would answer
    // without asking.
    ServerContainer other(CPFileSpec{}, "");
    other.SetServerAccess("http://s.test/", "", std::move(plain));
    EXPECT_FALSE(other.GetDevisesScriptURL(url));
    EXPECT_EQ(plainCounter->count, 0);
}

} // namespace
