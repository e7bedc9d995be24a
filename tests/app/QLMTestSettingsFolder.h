// A temporary folder for a test of the application: "config" as the
// settings folder (XDG_CONFIG_HOME) and "app" as the application folder with
// its "Modèles" and "Exemples", the SMTP password in memory; all undone and
// removed at the end.
#pragma once

#include "core/CPFileUtils.h"
#include "platform/CPCredentialStore.h"
#include "platform/CPPreferences.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class QLMTestSettingsFolder {
public:
    explicit QLMTestSettingsFolder(const std::string& name)
        : fDir(std::filesystem::temp_directory_path() / ("qlm-" + name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir / "config");
        std::filesystem::create_directories(fDir / "app" / "Modèles" / "Devises");
        std::filesystem::create_directories(fDir / "app" / "Exemples");
        ::setenv("XDG_CONFIG_HOME", (fDir / "config").c_str(), 1);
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

    CPFileSpec AppFolder() const
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec((fDir / "app").string(), spec);
        return spec;
    }

    CPMemoryCredentialStore credentials;

private:
    std::filesystem::path fDir;
    CPCredentialStore* fPreviousStore = nullptr;
};
