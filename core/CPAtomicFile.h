// Whole files replaced in one step: the bytes go to a temporary file beside
// the target, reach the disk, and the temporary is renamed over the target,
// so readers see the old file or the new one, never a part of either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The same, for a file given piece by piece: Open makes the temporary, Write
// adds to it, Commit puts it in place; a writer destroyed uncommitted removes
// its temporary and leaves the target as it was.
class CPAtomicFileWriter {
public:
    CPAtomicFileWriter() = default;
    CPAtomicFileWriter(const CPAtomicFileWriter&) = delete;
    CPAtomicFileWriter& operator=(const CPAtomicFileWriter&) = delete;
    ~CPAtomicFileWriter();

    bool Open(const std::string& utf8Path);
    // False once any write failed; later writes are then ignored.
    bool Write(std::string_view bytes);
    bool Commit();

private:
    void Discard();

    std::string fPath;
    std::string fTemporary;
    int fDescriptor = -1;
    bool fOk = false;
};

// The name of a temporary beside a file of that name: prefix, the name and
// suffix, within the 255 bytes a name may hold; a long name gives up its last
// bytes, from where a character begins.
std::string CPTemporaryName(std::string_view name, std::string_view prefix, std::string_view suffix);

// A new file gets mode 0644, a replaced one keeps its mode. False, with the
// target untouched and no temporary left, on any failure.
bool CPWriteFileAtomically(const std::string& utf8Path, std::string_view bytes);
// The whole file; nothing when it cannot be read.
std::optional<std::string> CPReadWholeFile(const std::string& utf8Path);
