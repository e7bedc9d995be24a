// The service's requests against the local HTTPS stub.
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMThreadedConnection.h"
#include "core/CPDate.h"
#include "platform/CPHtmlGetURL.h"
#include "platform/CPPreferences.h"
#include "tests/core/CPTestAlerts.h"

#include "tests/app/QLMHttpsStub.h"

namespace {

using namespace qlm_stub;

// The fixture's folder name contains the suite's name, so this suite has a folder and a server of
// its own. Its tests are skipped when the server gave no port.
class QLMHttpsStubTest : public QLMHttpsStub {};

TEST_F(QLMHttpsStubTest, VerifiedHttpsOnly)
{
    std::string body;
    EXPECT_TRUE(CPHtmlGetURL(Base() + "index.php?query=x", body, CA()));
    EXPECT_EQ(body, "UPDATE\ty\r\nMESSAGE\tNouvelle version\r\n");
    // An unknown authority, an http redirect, a plain http address: refused.
    EXPECT_FALSE(CPHtmlGetURL(Base() + "index.php?query=y", body));
    EXPECT_FALSE(CPHtmlGetURL(Base() + "redirect", body, CA()));
    EXPECT_FALSE(CPHtmlGetURL("http://127.0.0.1:" + std::to_string(sPort) + "/index.php?query=z", body, CA()));
    const std::string requests = ReadText(sDir / "requests");
    // The log shows more than the failed result does: the plain http request never reached the
    // service.
    EXPECT_EQ(requests.find("query=z"), std::string::npos);
    EXPECT_EQ(requests.find("/index.php\n"), std::string::npos); // the redirect was not followed
}

TEST_F(QLMHttpsStubTest, StartDoesNotWaitForTheUpdateCheck)
{
    const fs::path config = sDir / "config";
    // The preferences go into the suite's folder instead of the user's own configuration.
    fs::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    CPPreferences::ResetStore();
    {
        // An old date makes the update check due when the container starts.
        QLM5GlobalPreferences prefs;
        prefs.SetLastCheckDate(CPMakeDateTime(2020, 1, 1, 0, 0, 0));
    }
    CPPreferences::ResetStore();
    CPRecordingPresenter presenter;
    presenter.answer = false;
    // While this file exists the reply is held back, so Start can be seen to return with the
    // request pending.
    std::ofstream(sDir / "hold") << "";
    auto connection = std::make_unique<QLMThreadedConnection>(CA());
    // The container takes ownership of the connection, so this pointer is good only while the
    // container lives, inside the block below.
    QLMThreadedConnection* held = connection.get();
    {
        QLM6Container container(CPFileSpec{}, "");
        container.SetServerAccess(Base(), "2.1", std::move(connection));
        container.Start();
        EXPECT_TRUE(container.IsReady());
        EXPECT_TRUE(held->HasPending());
        EXPECT_EQ(held->DeliverReplies(), 0);
        fs::remove(sDir / "hold");
        EXPECT_TRUE(WaitFor([&] { return held->DeliverReplies() > 0; }));
        ASSERT_EQ(presenter.asked.size(), 1u);
        EXPECT_EQ(presenter.asked[0], "Nouvelle version");
        // The question was answered with no, and the date has still moved from 2020 to today.
        EXPECT_TRUE(CPDatesEqual(gGlobalPreferences->GetLastCheckDate(), CPGetCurrentDate(), false));
    }
    EXPECT_NE(ReadText(sDir / "requests")
                  .find("/index.php?query=checkUpdates&product=QLM_ENT&version=2.1&platform=MAC&loc=FR&reg=no"),
              std::string::npos);
    CPPreferences::ResetStore();
}

} // namespace
