// A temporary folder for a test of the application, named after the running
// test: "config" as the settings folder (XDG_CONFIG_HOME), "data" as the
// desktop's data folder (XDG_DATA_HOME) and "app" as the
// application folder with its "Modèles" and "Exemples", the SMTP password in
// memory; all undone and removed at the end.
#pragma once

#include "core/CPFileUtils.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPPreferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class QLMTestSettingsFolder {
public:
    explicit QLMTestSettingsFolder(const std::string& prefix)
        : fDir(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + TestName()))
    {
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir / "config");
        std::filesystem::create_directories(fDir / "app" / "Modèles" / "Devises");
        std::filesystem::create_directories(fDir / "app" / "Exemples");
        ::setenv("XDG_CONFIG_HOME", (fDir / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (fDir / "data").c_str(), 1);
        CPPreferences::ResetStore();
        fPreviousStore = CPSetCredentialStore(&credentials);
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
    // A file or folder of that name in the folder.
    CPFileSpec Spec(const std::string& name) const
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec((fDir / name).string(), spec);
        return spec;
    }
    CPFileSpec AppFolder() const { return Spec("app"); }

    CPMemoryCredentialStore credentials;

private:
    static std::string TestName()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return test ? std::string("-") + test->name() : std::string();
    }

    std::filesystem::path fDir;
    CPCredentialStore* fPreviousStore = nullptr;
};
