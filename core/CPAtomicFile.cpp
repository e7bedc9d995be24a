/*
 * Replaces a file through a temporary in the same folder, and reads a whole file into memory. A
 * writer goes through Open, Write and Commit in that order, and fOk carries a failed write forward
 * so that Commit refuses to rename. While fDescriptor is 0 or more, a temporary exists that the
 * writer still has to rename or remove. Changes and syncs are reported to CPDiskSyncs just before
 * they are made.
 */
#include "core/CPAtomicFile.h"
#include "core/CPDiskSyncs.h"
#include "core/CPUnicode.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

CPAtomicFileWriter::~CPAtomicFileWriter() { Discard(); }

// Open and the destructor both come here. After Commit the descriptor is -1, so nothing is
// unlinked.
void CPAtomicFileWriter::Discard()
{
    if (fDescriptor >= 0) {
        close(fDescriptor);
        unlink(fTemporary.c_str());
    }
    fDescriptor = -1;
    fOk = false;
}

bool CPAtomicFileWriter::Open(const std::string& utf8Path)
{
    Discard();
    if (utf8Path.empty())
        return false;
    fPath = utf8Path;
    const size_t slash = utf8Path.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    // rename cannot cross file systems, so the temporary shares the target's folder: "data/a.txt"
    // gives "data/a.txt.XXXXXX", whose X's mkstemp overwrites in place.
    fTemporary = utf8Path.substr(0, nameAt) + CPTemporaryName(std::string_view(utf8Path).substr(nameAt), "", ".XXXXXX");
    fDescriptor = mkstemp(fTemporary.data());
    fOk = fDescriptor >= 0;
    return fOk;
}

bool CPAtomicFileWriter::Write(std::string_view bytes)
{
    CPDiskSyncs::NoteChange();
    // write may take fewer bytes than asked, so each pass goes on from what is written. A result
    // of 0 counts as failure, or the loop would not end.
    for (size_t written = 0; fOk && written < bytes.size();) {
        const ssize_t n = write(fDescriptor, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        fOk = n > 0;
        written += fOk ? size_t(n) : 0;
    }
    return fOk;
}

bool CPAtomicFileWriter::Commit()
{
    if (fDescriptor < 0)
        return false;
    // mkstemp makes the file private.
    struct stat existing {};
    const mode_t mode = stat(fPath.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    bool ok = fOk && fchmod(fDescriptor, mode) == 0;
    if (ok)
        CPDiskSyncs::NoteFile();
    // The bytes must be on disk before the rename, or a power cut could leave the new name on an
    // incomplete file.
    ok = ok && fsync(fDescriptor) == 0;
    // close stands first so that it runs even after an earlier failure.
    ok = close(fDescriptor) == 0 && ok;
    fDescriptor = -1;
    if (ok)
        CPDiskSyncs::NoteChange();
    ok = ok && std::rename(fTemporary.c_str(), fPath.c_str()) == 0;
    if (!ok)
        unlink(fTemporary.c_str());
    fOk = false;
    // The new name made durable: until then a power cut may bring the old file back.
    if (ok) {
        const size_t slash = fPath.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : fPath.substr(0, slash);
        // The rename is already done, so a folder that cannot be opened or synced does not change
        // the result.
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            CPDiskSyncs::NoteFolder();
            fsync(fd);
            close(fd);
        }
    }
    return ok;
}

std::string CPTemporaryName(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    const size_t room = NAME_MAX > prefix.size() + suffix.size() ? NAME_MAX - prefix.size() - suffix.size() : 0;
    return std::string(prefix) + std::string(CPUTF8Prefix(name, room)) + std::string(suffix);
}

bool CPWriteFileAtomically(const std::string& utf8Path, std::string_view bytes)
{
    CPAtomicFileWriter writer;
    return writer.Open(utf8Path) && writer.Write(bytes) && writer.Commit();
}

std::optional<std::string> CPReadWholeFile(const std::string& utf8Path)
{
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Read in blocks into room taken once, not character by character.
    std::string text;
    struct stat status {};
    if (::stat(utf8Path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        text.reserve(size_t(status.st_size));
    char block[65536];
    // The last, short block makes read fail but leaves gcount above 0, so it is still appended.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        text.append(block, size_t(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return text;
}
