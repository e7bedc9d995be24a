// A local HTTPS service (tests/app/stub) whose certificate comes from a test
// authority made by openssl, started once for a test suite. It logs each
// request and answers what the test leaves in its replies folder.
#pragma once

#include "tests/core/CPTestAuthority.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qlm_stub {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) { return CPReadTextFile(path); }

template <class F>
bool WaitFor(F condition)
{
    return CPTestWaitFor(condition);
}

class QLMHttpsStub : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sDir = fs::temp_directory_path() /
               ("qlm-stub-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_suite()->name());
        fs::remove_all(sDir);
        fs::create_directories(sDir / "replies");
        const std::string d = sDir.string();
        if (!CPMakeTestAuthority(sDir))
            return;
        // The stub server beside this header, whichever test folder includes it.
        const std::string script = (fs::path(QLM_SOURCE_DIR) / "tests/app/stub/https_stub.py").string();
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
        sServer = 0;
        sPort = 0;
        fs::remove_all(sDir);
    }
    void SetUp() override
    {
        if (sPort == 0)
            GTEST_SKIP() << "no local https service";
        fs::remove(sDir / "requests");
        fs::remove(sDir / "posts");
        fs::remove(sDir / "fail-post");
        for (const auto& reply : fs::directory_iterator(sDir / "replies"))
            fs::remove(reply.path());
    }
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(sPort) + "/"; }
    std::string CA() const { return (sDir / "ca.pem").string(); }
    // The reply to a query name.
    static void SetReply(const std::string& query, const std::string& body)
    {
        std::ofstream(sDir / "replies" / query, std::ios::binary) << body;
    }
    // The request lines logged since the test began.
    static std::string Requests() { return ReadText(sDir / "requests"); }
    static std::string Posts() { return ReadText(sDir / "posts"); }

    static inline fs::path sDir;
    static inline pid_t sServer = 0;
    static inline int sPort = 0;
};

} // namespace qlm_stub
