// A working folder that goes, with what it holds, however its scope ends,
// unless it was kept (it became what the work made).
#pragma once

#include <filesystem>
#include <system_error>
#include <utility>

class CPScopedFolder {
public:
    explicit CPScopedFolder(std::filesystem::path path) : fPath(std::move(path)) {}
    ~CPScopedFolder()
    {
        std::error_code ec;
        if (!fPath.empty())
            std::filesystem::remove_all(fPath, ec);
    }
    CPScopedFolder(const CPScopedFolder&) = delete;
    CPScopedFolder& operator=(const CPScopedFolder&) = delete;

    const std::filesystem::path& Path() const { return fPath; }
    void Keep() { fPath.clear(); }

private:
    std::filesystem::path fPath;
};
