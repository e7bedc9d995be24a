// Zip archives, read and written through libzip in this process. Archives
// are checked before anything is extracted: entries with a control
// character in their raw name, an absolute path, a ".." component, a link,
// headers that do not agree with the directory or a declared size that the
// data contradicts are refused; extraction goes to a fresh private folder
// and no extracted file replaces an existing one.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Every file below source (without folder names) into destination/name.
bool CPZipFiles(const CPFileSpec& source, const CPFileSpec& destination, ConstStringPtr archiveName);
// Extracts the whole archive into the folder; fails, leaving the folder as
// it was, when a top-level item of the archive already exists there.
bool CPUnzipFile(const CPFileSpec& archive, const CPFileSpec& destination);
// Unpacks the archive's first file at its top (in the archive's order) alone
// into a fresh folder beside the archive, copies it beside the archive (never
// over an existing file) and removes the folder; the other files' data are
// checked, never written, and refuse the archive as a whole extraction would.
bool CPUnzipSingleFile(const CPFileSpec& archive, CPFileSpec& out);
// The same from one opening of the archive, refused before anything is
// unpacked when the entries' declared sizes add up past maxTotal; declared
// is their sum (UINT64_MAX past 64 bits), 0 when the archive cannot be read.
bool CPUnzipSingleFile(const CPFileSpec& archive, uint64_t maxTotal, CPFileSpec& out, uint64_t& declared);
// The sum of the entries' declared sizes (what extraction would write; the
// data may not exceed them), UINT64_MAX when it passes 64 bits; false when
// the archive cannot be read.
bool CPZipUnpackedSize(const CPFileSpec& archive, uint64_t& total);
// Writes one entry's bytes into folder/name in one step; fails when that
// file exists.
bool CPExtractFileFromZip(const CPFileSpec& archive, ConstStringPtr entry, const CPFileSpec& folder,
                          ConstStringPtr name);

// The entry names of the archive, UTF-8 (a name neither marked UTF-8 nor
// reading as UTF-8 is read as code page 437); false when it cannot be read.
bool CPListZipEntries(const CPFileSpec& archive, std::vector<std::string>& names);
// Whether every entry may be extracted (no absolute path, "..", link, or
// control character).
bool CPZipEntriesAreSafe(const CPFileSpec& archive);
// The bytes of one entry (exact name); false when it is missing, when the
// archive is not safe, or when its data is damaged or not its declared size.
bool CPReadZipEntry(const CPFileSpec& archive, std::string_view entry, std::vector<uint8_t>& bytes);

// One entry of an archive, its bytes whole; a name ending with "/" is a folder.
struct CPZipEntry {
    std::string name; // UTF-8
    std::vector<uint8_t> bytes;
    bool stored = false; // else deflated
};
// Every entry of a safe archive in its order, each read whole and checked;
// false when the archive cannot be read, is not safe, declares more than
// maxTotal bytes, or holds an entry that does not read (damaged, encrypted).
bool CPReadZipEntries(const CPFileSpec& archive, uint64_t maxTotal, std::vector<CPZipEntry>& entries);
// The bytes of a new archive of the entries, in their order, stored or
// deflated as each says, their sizes and check sums the library's own.
bool CPMakeZipArchive(const std::vector<CPZipEntry>& entries, std::string& out);
