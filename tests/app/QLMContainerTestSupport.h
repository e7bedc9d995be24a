// What the container tests share: the container's 'CONT' messages recorded,
// and a temporary folder named after the running test that holds the
// settings (XDG_CONFIG_HOME in its "config"), the SMTP password in memory.
#pragma once

#include "group/QLMUserServices.h"
#include "core/CPBroadcaster.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Records the container's 'CONT' messages as "1 2 3".
class ContRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void*) override
    {
        if (code == kQLMContainerMessage)
            log += (log.empty() ? "" : " ") + std::to_string(number);
    }
    std::string log;
};

class QLMTestSettingsFolder {
public:
    explicit QLMTestSettingsFolder(const std::string& prefix)
        : fDir(std::filesystem::temp_directory_path() /
               (prefix + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir / "config");
        ::setenv("XDG_CONFIG_HOME", (fDir / "config").c_str(), 1);
        CPPreferences::ResetStore();
        fPreviousStore = CPSetCredentialStore(&fCredentials);
    }
    ~QLMTestSettingsFolder()
    {
        CPSetCredentialStore(fPreviousStore);
        CPPreferences::ResetStore();
        std::error_code ec;
        std::filesystem::remove_all(fDir, ec);
    }
    QLMTestSettingsFolder(const QLMTestSettingsFolder&) = delete;
    QLMTestSettingsFolder& operator=(const QLMTestSettingsFolder&) = delete;

    const std::filesystem::path& Path() const { return fDir; }

private:
    std::filesystem::path fDir;
    CPMemoryCredentialStore fCredentials;
    CPCredentialStore* fPreviousStore = nullptr;
};
