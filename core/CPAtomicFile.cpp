#include "core/CPAtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

bool CPWriteFileAtomically(const std::string& utf8Path, std::string_view bytes)
{
    if (utf8Path.empty())
        return false;
    std::string temporary = utf8Path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t written = 0; ok && written < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? size_t(n) : 0;
    }
    // mkstemp makes the file private.
    struct stat existing {};
    const mode_t mode = stat(utf8Path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), utf8Path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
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
    while (in.read(block, sizeof block) || in.gcount() > 0)
        text.append(block, size_t(in.gcount()));
    if (in.bad())
        return std::nullopt;
    return text;
}
