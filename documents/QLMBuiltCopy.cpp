/*
 * Works on two parallel lists of file names, the target's and the same names built on a suffixed
 * path in the same folder. The constructor clears the suffixed names, the caller writes and closes
 * the copy there, and Place renames it over the target. fPlaced tells the destructor whether the
 * built files are still its own to remove.
 */
#include "documents/QLMBuiltCopy.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "documents/CMacFileStream.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kBuildSuffix = ".qlm-copy";

void SyncFolderOf(const std::string& path)
{
    if (const int16_t err = CPSyncFolderOf(path))
        CPThrowCode(err);
}

} // namespace

std::vector<std::string> QLMBuiltCopy::FilesOf(const std::string& path)
{
    CPFileSpec spec;
    CPUTF8PathToFileSpec(path, spec);
    // Place relies on this order: it removes backwards, pairs old and built files by index, and
    // takes the last entry as the data fork.
    return {CMacFileStream::SideFilePath(spec), path + ".alias.rsrc", path};
}

QLMBuiltCopy::QLMBuiltCopy(const CPFileSpec& target)
    : fTarget(CPFileSpecToUTF8Path(target)), fBuild(fTarget + kBuildSuffix)
{
    if (!CPUTF8PathToFileSpec(fBuild, fBuildSpec))
        CPThrowCode(kCPErrNotFound);
    RemoveBuilt();
    // RemoveBuilt ignores errors, so a leftover it could not delete is caught here, before
    // anything is written over it.
    for (const std::string& file : FilesOf(fBuild))
        if (std::error_code ec; fs::exists(file, ec))
            CPThrowCode(kCPErrAlreadyExists);
}

QLMBuiltCopy::~QLMBuiltCopy()
{
    if (!fPlaced)
        RemoveBuilt();
}

void QLMBuiltCopy::RemoveBuilt() noexcept
{
    std::error_code ec;
    for (const std::string& file : FilesOf(fBuild))
        fs::remove(file, ec);
}

void QLMBuiltCopy::Place()
{
    const std::vector<std::string> old = FilesOf(fTarget);
    const std::vector<std::string> built = FilesOf(fBuild);
    std::error_code ec;
    // The old data fork first: from then on the target is absent.
    bool removed = false;
    for (auto file = old.rbegin(); file != old.rend(); ++file) {
        if (fs::exists(*file, ec)) {
            if (!fs::remove(*file, ec) || ec)
                CPThrowCode(kCPErrAlreadyExists);
            removed = true;
        }
    }
    if (removed)
        SyncFolderOf(fTarget);
    // The side files, durable before the data fork names the document.
    bool sides = false;
    // Stops before the last entry: of three files, 0 and 1 are renamed here and 2, the data fork,
    // below.
    for (size_t i = 0; i + 1 < built.size(); ++i)
        if (fs::exists(built[i], ec)) {
            fs::rename(built[i], old[i], ec);
            if (ec)
                CPThrowCode(kCPErrAlreadyExists);
            sides = true;
        }
    if (sides)
        SyncFolderOf(fTarget);
    fs::rename(built.back(), old.back(), ec);
    if (ec)
        CPThrowCode(kCPErrAlreadyExists);
    // Set before the last sync: should that raise, the new document already bears the target's
    // name.
    fPlaced = true;
    SyncFolderOf(fTarget);
}
