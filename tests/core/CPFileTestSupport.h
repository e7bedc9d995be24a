// A fresh temporary folder for a test, removed afterwards; whole files written
// and read; a file's pages out of the system's memory and back.
#pragma once

#include "core/CPFilePath.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// The file's pages out of the system's memory, where its file system lets them go.
inline void CPDropFileFromMemory(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Whether the system holds every page of the file in memory.
inline bool CPFileWhollyInMemory(const std::filesystem::path& path)
{
    std::error_code ec;
    const size_t size = size_t(std::filesystem::file_size(path, ec));
    if (ec || size == 0)
        return !ec;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED)
        return false;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages((size + page - 1) / page);
    const bool whole = ::mincore(at, size, pages.data()) == 0 &&
                       std::all_of(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
    ::munmap(at, size);
    return whole;
}

// Waits, up to a minute in all, for the system to hold every page of the files in memory.
inline bool CPWaitForFilesInMemory(const std::vector<std::filesystem::path>& paths)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (const auto& path : paths)
        while (!CPFileWhollyInMemory(path)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    return true;
}
