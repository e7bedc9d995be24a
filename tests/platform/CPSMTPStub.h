// Two loopback SMTP servers (tests/platform/stub/smtp_stub.py, aiosmtpd)
// started once for a test suite: one offers STARTTLS with a certificate of a
// test authority made by openssl and wants the login "moi" / "pw" after it,
// the other offers no TLS at all. Each keeps the messages it takes as files,
// read back by Python's email package.
#pragma once

#include "tests/core/CPRunCommand.h"
#include "tests/core/CPTestAuthority.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlm_smtp {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) { return CPReadTextFile(path); }

// Beside this header, whichever test folder includes it.
inline fs::path StubFolder() { return fs::path(QLM_TEST_SOURCE_DIR) / ".." / "platform" / "stub"; }

struct Server {
    fs::path dir;
    pid_t pid = 0;
    int port = 0;

    void Start(const fs::path& folder, const std::string& mode, const std::string& cert, const std::string& key)
    {
        dir = folder;
        fs::create_directories(dir);
        const std::string script = (StubFolder() / "smtp_stub.py").string(), d = dir.string();
        // Debian's interpreter: aiosmtpd is its package.
        char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(d.c_str()), const_cast<char*>(mode.c_str()),
                        const_cast<char*>(cert.c_str()), const_cast<char*>(key.c_str()), nullptr};
        // The server's own reports go to a file beside its messages.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (dir / "server.log").string();
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            pid = 0;
            return;
        }
        if (CPTestWaitFor([this] { return fs::exists(dir / "port"); }))
            port = std::stoi(ReadText(dir / "port"));
    }
    void Stop()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        pid = 0;
        port = 0;
    }
    void Clear()
    {
        fs::remove_all(dir / "messages");
        fs::create_directories(dir / "messages");
        fs::remove(dir / "envelope");
    }
    int MessageCount() const
    {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(dir / "messages"))
            n += entry.path().extension() == ".eml";
        return n;
    }
    std::string Envelope() const { return ReadText(dir / "envelope"); }
    fs::path Message(int n) const { return dir / "messages" / (std::to_string(n) + ".eml"); }
};

// Message n as Python's email package reads it (tests/platform/stub/read_mail.py).
inline nlohmann::json ReadMail(const fs::path& file)
{
    const std::string out =
        CPRunCommand("/usr/bin/python3 '" + (StubFolder() / "read_mail.py").string() + "' '" + file.string() + "'");
    return nlohmann::json::parse(out, nullptr, false);
}

// The two servers of a test suite, in a folder of their own with the test authority.
struct Servers {
    fs::path dir;
    Server tls;
    Server plain;

    void Start()
    {
        dir = fs::temp_directory_path() /
              ("qlm-smtp-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_suite()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string d = dir.string();
        if (!CPMakeTestAuthority(dir))
            return;
        tls.Start(dir / "tls", "starttls", d + "/server.pem", d + "/server.key");
        plain.Start(dir / "plain", "plain", "", "");
    }
    void Stop()
    {
        tls.Stop();
        plain.Stop();
        if (!std::getenv("QLM_KEEP_SMTP"))
            fs::remove_all(dir);
    }
    // tools/install-deps.sh installs python3-aiosmtpd: a missing server is a failure.
    bool Ready()
    {
        tls.Clear();
        plain.Clear();
        return tls.port != 0 && plain.port != 0;
    }
    std::string CA() const { return (dir / "ca.pem").string(); }
};

class CPSMTPStub : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sServers.Start();
        sDir = sServers.dir;
    }
    static void TearDownTestSuite() { sServers.Stop(); }
    void SetUp() override { ASSERT_TRUE(sServers.Ready()) << "no loopback SMTP server (python3-aiosmtpd)"; }
    static std::string CA() { return sServers.CA(); }

    static inline Servers sServers;
    static inline fs::path sDir;
    static inline Server& sTLS = sServers.tls;
    static inline Server& sPlain = sServers.plain;
};

} // namespace qlm_smtp
