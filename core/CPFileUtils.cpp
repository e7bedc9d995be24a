#include "core/CPFileUtils.h"

#include "core/CPArray_T.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPDiskSyncs.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const CPFileSpec& spec) { return fs::path(CPFileSpecToUTF8Path(spec)); }

bool Exists(const fs::path& p)
{
    std::error_code ec;
    return !p.empty() && fs::exists(fs::symlink_status(p, ec));
}

bool ToSpec(const fs::path& p, CPFileSpec& out) { return CPUTF8PathToFileSpec(p.string(), out); }

// The folder's entries in listing order, with whether each is a folder.
bool ReadFolder(const CPFileSpec& folder, std::vector<std::pair<fs::path, bool>>& entries)
{
    entries.clear();
    const fs::path p = PathOf(folder);
    if (p.empty())
        return false;
    std::error_code ec;
    fs::directory_iterator it(p, ec);
    if (ec)
        return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        std::error_code typeError;
        entries.emplace_back(it->path(), it->is_directory(typeError));
    }
    return !ec;
}

// A move that never replaces an existing item; across volumes it copies then removes.
bool MoveNoReplace(const fs::path& from, const fs::path& to)
{
    if (from.empty() || to.empty() || !Exists(from) || Exists(to))
        return false;
    CPDiskSyncs::NoteChange();
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) {
        fs::remove_all(to, ec);
        return false;
    }
    fs::remove_all(from, ec);
    return !ec;
}

// A file copied where nothing stands; one that stops midway leaves no part of itself.
bool CopyFileNoReplace(const fs::path& from, const fs::path& to)
{
    CPDiskSyncs::NoteChange();
    std::error_code ec;
    if (fs::copy_file(from, to, fs::copy_options::none, ec) && !ec)
        return true;
    if (ec != std::errc::file_exists)
        fs::remove(to, ec);
    return false;
}

bool RenameItem(const CPFileSpec& spec, ConstStringPtr name)
{
    CPFileSpec target = spec;
    if (!CPSetFileSpecName(target, name))
        return false;
    return MoveNoReplace(PathOf(spec), PathOf(target));
}

CPDate ToCPDate(fs::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    return CPDateFromUnixTime(std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
}

bool FolderFromEnvironment(const char* variable, const char* homeRelative, CPFileSpec& out)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return CPUTF8PathToFileSpec(value, out);
    CPFileSpec home;
    if (!CPGetHomeFolder(home))
        return false;
    return CPUTF8PathToFileSpec((PathOf(home) / homeRelative).string(), out);
}

} // namespace

bool CPFileExists(const CPFileSpec& spec)
{
    std::error_code ec;
    const auto status = fs::status(PathOf(spec), ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool CPFolderExists(const CPFileSpec& spec)
{
    std::error_code ec;
    return !CPFileSpecIsEmpty(spec) && fs::is_directory(PathOf(spec), ec);
}

bool CPGetFolderItem(const CPFileSpec& folder, int32_t n, CPFileSpec& out, bool& isFolder)
{
    std::vector<std::pair<fs::path, bool>> entries;
    if (n < 1 || !ReadFolder(folder, entries) || size_t(n) > entries.size())
        return false;
    isFolder = entries[size_t(n) - 1].second;
    return ToSpec(entries[size_t(n) - 1].first, out);
}

static bool NthOfKind(const CPFileSpec& folder, int32_t n, CPFileSpec& out, bool folders)
{
    std::vector<std::pair<fs::path, bool>> entries;
    if (n < 1 || !ReadFolder(folder, entries))
        return false;
    for (const auto& [path, isFolder] : entries)
        if (isFolder == folders && --n == 0)
            return ToSpec(path, out);
    return false;
}

bool CPGetNthFile(const CPFileSpec& folder, int32_t n, CPFileSpec& out) { return NthOfKind(folder, n, out, false); }
bool CPGetNthFolder(const CPFileSpec& folder, int32_t n, CPFileSpec& out) { return NthOfKind(folder, n, out, true); }

void CPListFolder(const CPFileSpec& folder, CPArray_T<CPFileSpec>& items, bool withFolders, bool sorted)
{
    items.RemoveAllItems();
    std::vector<std::pair<fs::path, bool>> entries;
    if (!ReadFolder(folder, entries))
        return;
    std::vector<std::pair<std::u32string, fs::path>> kept;
    for (const auto& [path, isFolder] : entries)
        if (withFolders || !isFolder)
            kept.emplace_back(CPUTF8ToU32(path.filename().string()), path);
    // Code point order of the names, as CPComparePStrings orders texts.
    if (sorted)
        std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& item : kept) {
        CPFileSpec spec;
        if (ToSpec(item.second, spec))
            items.AddItem(spec);
    }
}

bool CPIsFileVisible(const CPFileSpec& spec)
{
    const std::string name = CPGetUTF8FileName(spec, true);
    return name.empty() || name[0] != '.';
}

// Hiding would mean renaming: only the state the item already has is accepted.
bool CPSetFileHidden(const CPFileSpec& spec, bool hidden)
{
    return Exists(PathOf(spec)) && CPIsFileVisible(spec) != hidden;
}

bool CPIsPackage(const CPFileSpec&) { return false; }
bool CPSetPackage(const CPFileSpec&, bool) { return false; }
OSType CPGetFileType(const CPFileSpec&) { return 0; }
bool CPSetFileType(const CPFileSpec&, OSType) { return false; }
OSType CPGetFileCreator(const CPFileSpec&) { return 0; }
bool CPSetFileCreator(const CPFileSpec&, OSType) { return false; }
CPDate CPGetFileCreationDate(const CPFileSpec&) { return 0; }

CPDate CPGetFileModificationDate(const CPFileSpec& spec)
{
    std::error_code ec;
    const auto time = fs::last_write_time(PathOf(spec), ec);
    return ec ? 0 : ToCPDate(time);
}

int32_t CPCompareFileCreationDates(const CPFileSpec& a, const CPFileSpec& b)
{
    return CPCompareDates(CPGetFileCreationDate(a), CPGetFileCreationDate(b), false);
}

int32_t CPCompareFileModificationDates(const CPFileSpec& a, const CPFileSpec& b)
{
    return CPCompareDates(CPGetFileModificationDate(a), CPGetFileModificationDate(b), false);
}

bool CPCreateFolder(const CPFileSpec& spec)
{
    const fs::path p = PathOf(spec);
    if (p.empty())
        return false;
    std::error_code ec;
    fs::create_directories(p, ec);
    return !ec && fs::is_directory(p, ec);
}

bool CPCreateFolder(const CPFileSpec& spec, CPFileSpec& out)
{
    out = spec;
    return CPCreateFolder(out);
}

bool CPCopyFileToFolder(const CPFileSpec& file, const CPFileSpec& folder, ConstStringPtr name)
{
    return CPCopyFileToFolderUTF8(file, folder, CPMacRomanBytesToUTF8(CPPStringView(name)));
}

bool CPCopyFileToFolderUTF8(const CPFileSpec& file, const CPFileSpec& folder, std::string_view name)
{
    CPFileSpec target;
    CPMakeFileSpecInFolderUTF8(folder, name, target);
    if (CPFileSpecIsEmpty(target) || !CPFileExists(file) || !CPFolderExists(folder))
        return false;
    return CopyFileNoReplace(PathOf(file), PathOf(target));
}

namespace {

// Copies the entries of source into target, made with its missing parents
// when it is not there, each under its own name, whatever its characters;
// every item made is listed, so that a failed copy can take them back.
bool CopyFolderInto(const fs::path& source, const fs::path& target, std::vector<fs::path>& made)
{
    std::error_code ec;
    if (!Exists(target)) {
        fs::path top = target;
        while (top.has_relative_path() && !Exists(top.parent_path()))
            top = top.parent_path();
        made.push_back(top);
        CPDiskSyncs::NoteChange();
        fs::create_directories(target, ec);
    }
    if (ec || !fs::is_directory(target, ec))
        return false;
    fs::directory_iterator it(source, ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path to = target / it->path().filename();
        // Past the longest path a spec names, the copy could not be named again.
        if (to.native().size() >= kCPMaxPathBytes)
            return false;
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (!CopyFolderInto(it->path(), to, made))
                return false;
            continue;
        }
        if (Exists(to) || !fs::is_regular_file(it->path(), typeError) || !CopyFileNoReplace(it->path(), to))
            return false;
        made.push_back(to);
    }
    return !ec;
}

// The items a failed copy made, the last first.
void TakeBack(const std::vector<fs::path>& made)
{
    for (auto item = made.rbegin(); item != made.rend(); ++item) {
        std::error_code ec;
        fs::remove_all(*item, ec);
    }
}

} // namespace

bool CPCopyFolder(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name)
{
    return CPCopyFolderUTF8(source, destination, CPMacRomanBytesToUTF8(CPPStringView(name)));
}

bool CPCopyFolderUTF8(const CPFileSpec& source, const CPFileSpec& destination, std::string_view name)
{
    CPFileSpec target;
    CPFindSubfolderUTF8(destination, name, target);
    if (CPFileSpecIsEmpty(target) || !CPFolderExists(source))
        return false;
    std::vector<fs::path> made;
    if (CopyFolderInto(PathOf(source), PathOf(target), made))
        return true;
    TakeBack(made);
    return false;
}

bool CPCopyFolderAsPackage(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr name)
{
    return CPCopyFolderAsPackageUTF8(source, destination, CPMacRomanBytesToUTF8(CPPStringView(name)));
}

bool CPCopyFolderAsPackageUTF8(const CPFileSpec& source, const CPFileSpec& destination, std::string_view name)
{
    if (!CPFolderHoldsOnlyFilesAndFolders(source) || !CPCopyFolderUTF8(source, destination, name))
        return false;
    CPFileSpec target;
    CPFindSubfolderUTF8(destination, name, target);
    CPSetPackage(target, true); // no package flag here: the copy is the result
    return true;
}

bool CPFolderHoldsOnlyFilesAndFolders(const CPFileSpec& folder)
{
    const fs::path p = PathOf(folder);
    std::error_code ec;
    if (p.empty() || !fs::is_directory(p, ec))
        return false;
    // The walk does not go through a link to a folder: it is seen as the link it is.
    fs::recursive_directory_iterator it(p, fs::directory_options::none, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !(fs::is_regular_file(status) || fs::is_directory(status)))
            return false;
    }
    return !ec;
}

bool CPMoveFileToFolder(const CPFileSpec& file, const CPFileSpec& folder)
{
    CPFileSpec target;
    CPMakeFileSpecInFolderUTF8(folder, CPGetUTF8FileName(file, true), target);
    if (CPFileSpecIsEmpty(target) || !CPFileExists(file) || !CPFolderExists(folder))
        return false;
    return MoveNoReplace(PathOf(file), PathOf(target));
}

bool CPRenameFile(const CPFileSpec& spec, ConstStringPtr name) { return CPFileExists(spec) && RenameItem(spec, name); }
bool CPRenameFolder(const CPFileSpec& spec, ConstStringPtr name)
{
    return CPFolderExists(spec) && RenameItem(spec, name);
}

bool CPReplaceFile(const CPFileSpec& target, const CPFileSpec& source)
{
    if (!CPFileExists(target) || !CPFileExists(source))
        return false;
    const fs::path to = PathOf(target);
    const fs::path from = PathOf(source);
    CPDiskSyncs::NoteChange();
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;
    // Another volume: a copy beside the target first, so the target is
    // replaced in one step or not at all.
    fs::path temporary = to;
    temporary += ".qlm-replace";
    if (Exists(temporary) || !fs::copy_file(from, temporary, fs::copy_options::none, ec) || ec)
        return false;
    fs::rename(temporary, to, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::remove(from, ec);
    return true;
}

bool CPDeleteFile(const CPFileSpec& spec)
{
    const fs::path p = PathOf(spec);
    if (!Exists(p))
        return false;
    CPDiskSyncs::NoteChange();
    std::error_code ec;
    fs::remove_all(p, ec);
    return !ec;
}

bool CPDeleteFolder(const CPFileSpec& spec) { return CPFolderExists(spec) && CPDeleteFile(spec); }

bool CPEmptyFolder(const CPFileSpec& folder)
{
    std::vector<std::pair<fs::path, bool>> entries;
    if (!ReadFolder(folder, entries))
        return false;
    for (const auto& entry : entries) {
        std::error_code ec;
        fs::remove_all(entry.first, ec);
        if (ec)
            return false;
    }
    return true;
}

bool CPRevealInFinder(const CPFileSpec& spec)
{
    CPFilePanelServices* services = CPGetFilePanelServices();
    return services != nullptr && Exists(PathOf(spec)) && services->RevealItem(spec);
}

bool CPOpenFileSpec(const CPFileSpec& spec)
{
    CPFilePanelServices* services = CPGetFilePanelServices();
    return services != nullptr && Exists(PathOf(spec)) && services->OpenItem(spec);
}

bool CPPrintFileSpec(const CPFileSpec& spec)
{
    CPFilePanelServices* services = CPGetFilePanelServices();
    return services != nullptr && CPFileExists(spec) && services->PrintItem(spec);
}

bool CPIsRunnableFile(const CPFileSpec& spec)
{
    const fs::path path = PathOf(spec);
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".desktop")
        return true;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status))
        return false;
    constexpr fs::perms kRun = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (status.permissions() & kRun) != fs::perms::none;
}

bool CPOpenDocumentFile(const CPFileSpec& spec) { return CPFileExists(spec) && !CPIsRunnableFile(spec) && CPOpenFileSpec(spec); }

bool CPOpenFolder(const CPFileSpec& folder) { return CPFolderExists(folder) && CPOpenFileSpec(folder); }

namespace {
void Refuse(const std::function<void(bool)>& answer)
{
    if (answer)
        answer(false);
}
} // namespace

void CPRevealInFinder(const CPFileSpec& spec, std::function<void(bool)> answer)
{
    CPFilePanelServices* services = CPGetFilePanelServices();
    if (services == nullptr || !Exists(PathOf(spec)))
        return Refuse(answer);
    services->RevealItemAnswering(spec, std::move(answer));
}

void CPOpenFileSpec(const CPFileSpec& spec, std::function<void(bool)> answer)
{
    CPFilePanelServices* services = CPGetFilePanelServices();
    if (services == nullptr || !Exists(PathOf(spec)))
        return Refuse(answer);
    services->OpenItemAnswering(spec, std::move(answer));
}

void CPOpenFolder(const CPFileSpec& folder, std::function<void(bool)> answer)
{
    if (!CPFolderExists(folder))
        return Refuse(answer);
    CPOpenFileSpec(folder, std::move(answer));
}

void CPOpenDocumentFile(const CPFileSpec& spec, std::function<void(bool)> answer)
{
    if (!CPFileExists(spec) || CPIsRunnableFile(spec))
        return Refuse(answer);
    CPOpenFileSpec(spec, std::move(answer));
}

bool CPGetApplicationFolder(CPFileSpec& out)
{
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return !ec && ToSpec(executable.parent_path(), out);
}

bool CPGetHomeFolder(CPFileSpec& out)
{
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' && CPUTF8PathToFileSpec(home, out);
}

bool CPGetDocumentsFolder(CPFileSpec& out) { return FolderFromEnvironment("XDG_DOCUMENTS_DIR", "Documents", out); }
bool CPGetDesktopFolder(CPFileSpec& out) { return FolderFromEnvironment("XDG_DESKTOP_DIR", "Desktop", out); }
bool CPGetApplicationSupportFolder(CPFileSpec& out) { return FolderFromEnvironment("XDG_DATA_HOME", ".local/share", out); }
bool CPGetPreferencesFolder(CPFileSpec& out) { return FolderFromEnvironment("XDG_CONFIG_HOME", ".config", out); }

bool CPGetTemporaryFolder(CPFileSpec& out)
{
    std::error_code ec;
    const fs::path p = fs::temp_directory_path(ec);
    return !ec && ToSpec(p, out);
}

bool CPGetApplicationsFolder(CPFileSpec& out) { return CPUTF8PathToFileSpec("/usr/share/applications", out); }

bool CPGetCachesFolder(CPFileSpec& out)
{
    Str255 identifier;
    CPFileSpec caches;
    if (!CPGetBundleIdentifier(identifier) || identifier[0] == 0 ||
        !FolderFromEnvironment("XDG_CACHE_HOME", ".cache", caches))
        return false;
    CPMakeFileSpecInFolder(caches, identifier, out);
    return !CPFileSpecIsEmpty(out);
}

bool CPGetAppSupportSubfolder(CPFileSpec& out, bool create)
{
    Str255 identifier;
    CPFileSpec support;
    if (!CPGetBundleIdentifier(identifier) || identifier[0] == 0 || !CPGetApplicationSupportFolder(support))
        return false;
    if (CPGetOrCreateSubfolder(support, identifier, out))
        return true;
    if (create)
        CPCreateFolder(support);
    return create ? CPGetOrCreateSubfolder(support, identifier, out) : CPFindSubfolder(support, identifier, out);
}

bool CPFindDropboxFolder(CPFileSpec& out)
{
    CPFileSpec home;
    if (!CPGetHomeFolder(home))
        return false;
    const fs::path hostFile = PathOf(home) / ".dropbox" / "host.db";
    std::ifstream in(hostFile, std::ios::binary);
    if (in) {
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Lines end with CR or LF; the second line is the Base64 of the folder's UTF-8 path.
        std::vector<std::string> lines(1);
        for (size_t i = 0; i < data.size(); ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                    ++i;
                lines.emplace_back();
            } else {
                lines.back() += c;
            }
        }
        if (lines.size() >= 2 && !lines[1].empty()) {
            const auto bytes = CPDecodeBase64(lines[1]);
            // Only an existing folder of the user's: the settings file names any path.
            const std::string named = bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                                            : std::string();
            struct stat info {};
            if (!named.empty() && ::stat(named.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                info.st_uid == ::geteuid() && CPUTF8PathToFileSpec(named, out))
                return true;
        }
    }
    return CPFindSubfolderUTF8(home, "DropBox", out);
}
