// A fresh temporary folder for a test, removed afterwards.
#pragma once

#include "core/CPFilePath.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// A whole file's bytes (none where it cannot be opened), read in blocks: the tests are
// compiled unoptimised, where a stream iterator costs a dozen calls a byte and a test that
// compares whole files after each step spends most of its time there.
template <class Bytes>
Bytes CPReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes;
    size_t got = 0;
    while (in) {
        bytes.resize(std::max<size_t>(got * 2, 1 << 16));
        in.read(reinterpret_cast<char*>(bytes.data()) + got, std::streamsize(bytes.size() - got));
        got += size_t(in.gcount());
    }
    bytes.resize(got);
    return bytes;
}

inline std::string CPReadTextFile(const std::filesystem::path& path)
{
    return CPReadFileBytes<std::string>(path);
}
