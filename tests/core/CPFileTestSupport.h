// A fresh temporary folder for a test, removed afterwards.
#pragma once

#include "core/CPFilePath.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class CPTemporaryFolder {
public:
    CPTemporaryFolder()
    {
        std::random_device random;
        fPath = std::filesystem::temp_directory_path() / ("qlm-test-" + std::to_string(random()));
        std::filesystem::create_directories(fPath);
    }
    ~CPTemporaryFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(fPath, ec);
    }
    CPTemporaryFolder(const CPTemporaryFolder&) = delete;
    CPTemporaryFolder& operator=(const CPTemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return fPath; }
    CPFileSpec Spec(const std::string& relative = {}) const
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(relative.empty() ? fPath.string() : (fPath / relative).string(), spec);
        return spec;
    }

private:
    std::filesystem::path fPath;
};

inline void CPWriteTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string CPReadTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
