#include "core/CPZip.h"

#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kZipTool = "/usr/bin/zip";
constexpr const char* kUnzipTool = "/usr/bin/unzip";

fs::path PathOf(const CPFileSpec& spec)
{
    const std::string path = CPFileSpecToUTF8Path(spec);
    if (path.empty())
        return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(path), ec);
    return ec ? fs::path() : absolute;
}

// Runs the tool with exactly these arguments (no shell), standard input
// from /dev/null, standard error dropped, standard output kept in output
// when asked. Gives the exit status, -1 when the tool could not run or did
// not exit normally.
int RunTool(const char* tool, const std::vector<std::string>& arguments, const fs::path* directory,
            std::string* output)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(tool));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string cwd = directory != nullptr ? directory->string() : std::string();

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    // posix_spawn rather than fork: no copy of this process's memory map.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (!cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    char* environment[] = {const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
    const int spawned = posix_spawn(&pid, tool, &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
    close(pipeFds[1]);
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            if (output != nullptr)
                output->append(buffer, size_t(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool UnzipSucceeded(int status) { return status == 0 || status == 1; }

// unzip reads wildcards in archive and entry names: such a name is written
// with each special character as a one-character class.
std::string EscapePattern(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == '*' || c == '?' || c == '[') {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?[]\\") != std::string_view::npos; }

bool IsSafeEntryName(std::string_view name)
{
    if (name.empty() || name[0] == '/' || name[0] == '-')
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\')
            return false;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The archive's path as unzip must be given it; archives whose path unzip
// would read as a pattern are refused rather than matched loosely.
bool ArchiveArgument(const CPFileSpec& archive, std::string& out)
{
    const fs::path p = PathOf(archive);
    if (p.empty() || HasWildcard(p.string()) || !CPFileExists(archive))
        return false;
    out = p.string();
    return true;
}

bool ListEntries(const std::string& archive, std::vector<std::string>& names)
{
    names.clear();
    std::string output;
    const int status = RunTool(kUnzipTool, {"-Z1", archive}, nullptr, &output);
    if (status != 0)
        return false;
    names = SplitLines(output);
    return true;
}

// Every entry acceptable, and none a link (the long listing shows each
// entry's mode, a link's starting with 'l').
bool EntriesAreSafe(const std::string& archive)
{
    std::vector<std::string> names;
    if (!ListEntries(archive, names) || names.empty())
        return false;
    for (const std::string& name : names)
        if (!IsSafeEntryName(name))
            return false;
    std::string output;
    if (RunTool(kUnzipTool, {"-Z", "-s", archive}, nullptr, &output) != 0)
        return false;
    // Header lines, then one line an entry in the order of the names, then
    // the totals line.
    const std::vector<std::string> lines = SplitLines(output);
    if (lines.size() < names.size() + 2)
        return false;
    const size_t first = lines.size() - 1 - names.size();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& line = lines[first + i];
        const std::string& name = names[i];
        if (line.empty() || line[0] == 'l' || line.size() <= name.size() ||
            line.compare(line.size() - name.size(), name.size(), name) != 0 ||
            line[line.size() - name.size() - 1] != ' ')
            return false;
    }
    return true;
}

// A new folder with owner-only access; never one that existed before.
bool MakePrivateFolder(const fs::path& p)
{
    std::error_code ec;
    if (!fs::create_directory(p, ec) || ec)
        return false;
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
    return !ec;
}

bool MakeRandomPrivateFolder(const fs::path& parent, fs::path& out)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        out = parent / (".qlm-unzip-" + std::to_string(random()));
        if (MakePrivateFolder(out))
            return true;
    }
    return false;
}

// Removes a working folder when the scope ends.
class FolderRemover {
public:
    explicit FolderRemover(fs::path p) : fPath(std::move(p)) {}
    ~FolderRemover()
    {
        std::error_code ec;
        if (!fPath.empty())
            fs::remove_all(fPath, ec);
    }
    FolderRemover(const FolderRemover&) = delete;
    FolderRemover& operator=(const FolderRemover&) = delete;

private:
    fs::path fPath;
};

// Only plain files and folders below root, nothing reached through a link.
bool TreeIsContained(const fs::path& root)
{
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec)
        return false;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
    if (ec)
        return false;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !(fs::is_regular_file(status) || fs::is_directory(status)))
            return false;
        const fs::path real = fs::canonical(it->path(), ec);
        if (ec)
            return false;
        const auto relative = real.lexically_relative(base);
        if (relative.empty() || *relative.begin() == "..")
            return false;
    }
    return !ec;
}

bool ExtractChecked(const std::string& archive, const fs::path& folder)
{
    if (!EntriesAreSafe(archive))
        return false;
    std::string output;
    const int status = RunTool(kUnzipTool, {"-n", archive, "-d", folder.string()}, nullptr, &output);
    return UnzipSucceeded(status) && TreeIsContained(folder);
}

// Writes bytes into target in one step, never over an existing item.
bool WriteNewFile(const fs::path& target, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)))
        return false;
    fs::path temporary;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && temporary.empty(); ++attempt) {
        fs::path candidate = target.parent_path() / ("." + target.filename().string() + ".qlm-" +
                                                     std::to_string(random()));
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        size_t done = 0;
        bool ok = true;
        while (ok && done < bytes.size()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += size_t(n);
            else if (n < 0 && errno != EINTR)
                ok = false;
        }
        ok = fsync(fd) == 0 && ok;
        ok = close(fd) == 0 && ok;
        if (!ok) {
            fs::remove(candidate, ec);
            return false;
        }
        temporary = candidate;
    }
    if (temporary.empty())
        return false;
    // A hard link is made only when the name is free.
    fs::create_hard_link(temporary, target, ec);
    std::error_code removeError;
    fs::remove(temporary, removeError);
    return !ec;
}

} // namespace

bool CPZipFiles(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr archiveName)
{
    CPFileSpec archive;
    CPMakeFileSpecInFolder(destination, archiveName, archive);
    const fs::path sourcePath = PathOf(source);
    const fs::path archivePath = PathOf(archive);
    if (archivePath.empty() || !CPFolderExists(source) || !CPFolderExists(destination))
        return false;
    std::string output;
    return RunTool(kZipTool, {"-jrv", archivePath.string(), ".", "-i", "*"}, &sourcePath, &output) == 0;
}

bool CPUnzipFile(const CPFileSpec& archive, const CPFileSpec& destination)
{
    std::string archivePath;
    const fs::path target = PathOf(destination);
    if (!ArchiveArgument(archive, archivePath) || !CPFolderExists(destination))
        return false;
    fs::path work;
    if (!MakeRandomPrivateFolder(target, work))
        return false;
    FolderRemover remover(work);
    if (!ExtractChecked(archivePath, work))
        return false;

    std::error_code ec;
    std::vector<fs::path> items;
    for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(it->path().filename());
    if (ec)
        return false;
    for (const fs::path& item : items)
        if (fs::exists(fs::symlink_status(target / item, ec)))
            return false;
    // Moved in one by one; a failure moves back what was moved.
    std::vector<fs::path> moved;
    for (const fs::path& item : items) {
        fs::rename(work / item, target / item, ec);
        if (ec) {
            for (const fs::path& back : moved)
                fs::rename(target / back, work / back, ec);
            return false;
        }
        moved.push_back(item);
    }
    return true;
}

bool CPUnzipSingleFile(const CPFileSpec& archive, CPFileSpec& out)
{
    CPFileSpec parent;
    std::string archivePath;
    if (!CPGetParentFolder(archive, parent) || !ArchiveArgument(archive, archivePath))
        return false;
    fs::path work;
    for (int n = 1;; ++n) {
        work = fs::path(archivePath + "_" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(work, ec)))
            continue;
        if (MakePrivateFolder(work))
            break;
        if (n > 10000)
            return false;
    }
    FolderRemover remover(work);
    if (!ExtractChecked(archivePath, work))
        return false;

    CPFileSpec workSpec, first;
    bool found = false;
    if (!CPUTF8PathToFileSpec(work.string(), workSpec))
        return false;
    for (int32_t n = 1; !found; ++n) {
        CPFileSpec item;
        bool isFolder = false;
        if (!CPGetFolderItem(workSpec, n, item, isFolder))
            break;
        if (!isFolder) {
            first = item;
            found = true;
        }
    }
    if (!found)
        return false;
    const std::string name = CPGetUTF8FileName(first, true);
    CPMakeFileSpecInFolderUTF8(parent, name, out);
    std::error_code ec;
    if (CPFileSpecIsEmpty(out) ||
        !fs::copy_file(PathOf(first), PathOf(out), fs::copy_options::none, ec) || ec)
        return false;
    return CPFileExists(out);
}

bool CPExtractFileFromZip(const CPFileSpec& archive, ConstStringPtr entry, const CPFileSpec& folder,
                          ConstStringPtr name)
{
    CPFileSpec target;
    CPMakeFileSpecInFolder(folder, name, target);
    if (CPFileSpecIsEmpty(target) || !CPFolderExists(folder))
        return false;
    std::vector<uint8_t> bytes;
    if (!CPReadZipEntry(archive, CPPStringToUTF8String(entry), bytes))
        return false;
    return WriteNewFile(PathOf(target), bytes);
}

bool CPListZipEntries(const CPFileSpec& archive, std::vector<std::string>& names)
{
    std::string archivePath;
    names.clear();
    return ArchiveArgument(archive, archivePath) && ListEntries(archivePath, names);
}

bool CPZipEntriesAreSafe(const CPFileSpec& archive)
{
    std::string archivePath;
    return ArchiveArgument(archive, archivePath) && EntriesAreSafe(archivePath);
}

bool CPReadZipEntry(const CPFileSpec& archive, std::string_view entry, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::string archivePath;
    std::vector<std::string> names;
    if (!IsSafeEntryName(entry) || !ArchiveArgument(archive, archivePath) || !EntriesAreSafe(archivePath) ||
        !ListEntries(archivePath, names))
        return false;
    // The exact name must be an entry: the pattern then matches it alone.
    if (std::find(names.begin(), names.end(), entry) == names.end())
        return false;
    std::string output;
    if (RunTool(kUnzipTool, {"-p", archivePath, EscapePattern(entry)}, nullptr, &output) != 0 || output.empty())
        return false;
    bytes.assign(output.begin(), output.end());
    return true;
}
