// The service's requests against a local HTTPS stub (tests/app/stub) whose
// certificate comes from a test authority made by openssl.
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMThreadedConnection.h"
#include "core/CPDate.h"
#include "platform/CPHtmlGetURL.h"
#include "platform/CPPreferences.h"
#include "tests/core/CPTestAlerts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Waits for a condition, giving up after a while (the result says which).
template <class F>
bool WaitFor(F condition)
{
    for (int i = 0; i < 400; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return condition();
}

class QLMHttpsStubTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = fs::temp_directory_path() / ("qlm-stub-" + std::to_string(::getpid()));
        fs::remove_all(sDir);
        fs::create_directories(sDir);
        const std::string d = sDir.string();
        const std::string make =
            "cd '" + d + "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
            "-subj '/CN=Quillmont test CA' >/dev/null 2>&1 && "
            "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj '/CN=127.0.0.1' "
            ">/dev/null 2>&1 && printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
            "-extfile san.ext >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            return;
        const std::string script = std::string(QLM_TEST_SOURCE_DIR) + "/stub/https_stub.py";
        const std::string cert = d + "/server.pem", key = d + "/server.key";
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(cert.c_str()), const_cast<char*>(key.c_str()),
                        const_cast<char*>(d.c_str()), nullptr};
        if (::posix_spawnp(&sServer, "python3", nullptr, nullptr, argv, environ) != 0)
            return;
        if (WaitFor([] { return fs::exists(sDir / "port"); }))
            sPort = std::stoi(ReadText(sDir / "port"));
    }
    static void TearDownTestSuite()
    {
        if (sServer > 0) {
            ::kill(sServer, SIGTERM);
            ::waitpid(sServer, nullptr, 0);
        }
        fs::remove_all(sDir);
    }
    void SetUp() override
    {
        if (sPort == 0)
            GTEST_SKIP() << "no local https service";
        fs::remove(sDir / "requests");
    }
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(sPort) + "/"; }
    std::string CA() const { return (sDir / "ca.pem").string(); }

    static inline fs::path sDir;
    static inline pid_t sServer = 0;
    static inline int sPort = 0;
};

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
    EXPECT_EQ(requests.find("query=z"), std::string::npos);
    EXPECT_EQ(requests.find("/index.php\n"), std::string::npos); // the redirect was not followed
}

TEST_F(QLMHttpsStubTest, StartDoesNotWaitForTheUpdateCheck)
{
    const fs::path config = sDir / "config";
    fs::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    CPPreferences::ResetStore();
    {
        QLM5GlobalPreferences prefs;
        prefs.SetLastCheckDate(CPMakeDateTime(2020, 1, 1, 0, 0, 0));
    }
    CPPreferences::ResetStore();
    CPRecordingPresenter presenter;
    presenter.answer = false;
    std::ofstream(sDir / "hold") << "";
    auto connection = std::make_unique<QLMThreadedConnection>(CA());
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
        EXPECT_TRUE(CPDatesEqual(gGlobalPreferences->GetLastCheckDate(), CPGetCurrentDate(), false));
    }
    EXPECT_NE(ReadText(sDir / "requests")
                  .find("/index.php?query=checkUpdates&product=QLM_ENT&version=2.1&platform=MAC&loc=FR&reg=no"),
              std::string::npos);
    CPPreferences::ResetStore();
}

} // namespace
