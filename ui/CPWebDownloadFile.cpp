/*
 * Finds a name and a place for a downloaded file. SafeName reduces the suggested name to one plain
 * component, UniquePath looks for a free path, and Move brings the file there, asking UniquePath
 * again if the path is taken by then. UniquePath creates nothing, so its answer reserves no name.
 */
#include "ui/CPWebDownloadFile.h"

#include "core/CPUnicode.h"

#include <system_error>

namespace {
constexpr size_t kMaxNameBytes = 255;
constexpr std::string_view kDefaultName = "telechargement";

// The link itself is examined, not its target, so a dangling symbolic link still counts as taken.
bool Exists(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}
} // namespace

std::string CPWebDownloadFile::SafeName(std::string_view suggested)
{
    const size_t separator = suggested.find_last_of("/\\");
    if (separator != std::string_view::npos)
        suggested = suggested.substr(separator + 1);
    std::string name;
    for (const char c : suggested) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            continue;
        // Tested against what is kept so far, so a dot behind dropped characters still counts as
        // leading: ".profile" becomes "profile".
        if (name.empty() && (c == '.' || c == ' '))
            continue;
        name += c;
    }
    name = std::string(CPUTF8Prefix(name, kMaxNameBytes));
    return name.empty() ? std::string(kDefaultName) : name;
}

std::filesystem::path CPWebDownloadFile::UniquePath(const std::filesystem::path& folder, std::string_view name)
{
    std::filesystem::path candidate = folder / std::string(name);
    if (!Exists(candidate))
        return candidate;
    const std::filesystem::path plain(std::string{name});
    const std::string stem = plain.stem().string();
    const std::string extension = plain.extension().string();
    // "a.csv" is followed by "a 2.csv". Only the last extension is split off, so "a.tar.gz" gives
    // "a.tar 2.gz".
    for (int n = 2;; ++n) {
        candidate = folder / (stem + " " + std::to_string(n) + extension);
        if (!Exists(candidate))
            return candidate;
    }
}

std::filesystem::path CPWebDownloadFile::Move(const std::filesystem::path& created,
                                              const std::filesystem::path& destination)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(created, error))
        return {};
    // Without this test the file would find its own path taken and be renamed.
    if (created == destination)
        return created;
    std::filesystem::path target = destination;
    if (Exists(target))
        target = UniquePath(destination.parent_path(), destination.filename().string());
    std::filesystem::rename(created, target, error);
    if (!error)
        return target;
    // Another file system: copy, then remove the original.
    error.clear();
    // With no copy options an existing target is an error, so the copy does not overwrite it.
    if (!std::filesystem::copy_file(created, target, std::filesystem::copy_options::none, error) || error)
        return {};
    // A failed removal is ignored: the copy is complete, and its path is the answer.
    std::filesystem::remove(created, error);
    return target;
}
