// The name of a file or folder: its full path. Paths are carried as UTF-8
// of any length the file system takes; the 260-byte stored form (reference,
// Mac Roman path of at most 255 bytes) exists only for paths it can hold.
#pragma once

#include "core/CPTypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// The longest path, in UTF-8 bytes, that a spec carries (the file system's own limit).
constexpr size_t kCPMaxPathBytes = 4096;

// The stored form, as records and streams keep it.
struct CPStoredFileSpec {
    int32_t reference = 0;
    Str255 path = {0};
};
static_assert(sizeof(CPStoredFileSpec) == 260);

// A plain value, copied whole (arrays move it as bytes). The file operations
// use utf8Path; path is its Mac Roman form, empty when the path has no such
// form (too long, or a character Mac Roman lacks).
struct CPFileSpec {
    int32_t reference = 0;
    Str255 path = {0};
    char utf8Path[kCPMaxPathBytes] = {0};
};
static_assert(std::is_trivially_copyable_v<CPFileSpec>);

// A spec from a UTF-8 path; false, with out emptied, for an empty path, one
// with a NUL byte or one longer than kCPMaxPathBytes - 1.
bool CPUTF8PathToFileSpec(std::string_view utf8, CPFileSpec& out);
// The UTF-8 path (from path when a spec was filled through its Mac Roman
// field alone).
std::string CPFileSpecToUTF8Path(const CPFileSpec& spec);
// Whether the spec names anything.
bool CPFileSpecIsEmpty(const CPFileSpec& spec);
// Whether the path has the 255-byte Mac Roman form.
bool CPFileSpecHasStoredForm(const CPFileSpec& spec);
// To and from the stored form; false (out emptied) when the path has no such form.
bool CPFileSpecToStored(const CPFileSpec& spec, CPStoredFileSpec& out);
bool CPFileSpecFromStored(const CPStoredFileSpec& stored, CPFileSpec& out);

// A Mac Roman path text (a length-prefixed string) to a spec; false for an empty text.
bool CPPathToFileSpec(ConstStringPtr path, CPFileSpec& out);
// The path as Mac Roman text (out holds 256 bytes); false, with out empty,
// when the path has no Mac Roman form.
bool CPFileSpecToPath(const CPFileSpec& spec, bool isFolder, StringPtr out);
bool CPGetFilePath(const CPFileSpec& spec, StringPtr out);

// Same reference, same path byte for byte.
bool CPFileSpecsEqual(const CPFileSpec& a, const CPFileSpec& b);

// The last path component as Mac Roman text; without the extension flag the
// text from its last '.' on is dropped. False, with out empty, when the name
// has no Mac Roman form.
bool CPGetFileName(const CPFileSpec& spec, StringPtr out, bool withExtension);
std::string CPGetUTF8FileName(const CPFileSpec& spec, bool withExtension);
// Replaces the last component (nothing changes on disk). False, spec unchanged,
// when the name is empty, holds '/' or NUL, or the path would get too long.
bool CPSetFileSpecName(CPFileSpec& spec, ConstStringPtr name);
bool CPSetFileSpecUTF8Name(CPFileSpec& spec, std::string_view name);
// Appends the text to the path, whole; false, spec unchanged, when the path
// would get too long.
bool CPFileSpecAppendToName(CPFileSpec& spec, ConstStringPtr text);
// Whether the path ends with the text, exactly or ignoring case and diacritics.
bool CPFileNameEndsWith(const CPFileSpec& spec, ConstStringPtr text, bool exact);

// The item of that name in the folder (the name a Mac Roman text or UTF-8).
// CPMakeFileSpecInFolder answers whether it exists as a file; CPFindSubfolder
// whether it exists as a folder; CPGetOrCreateSubfolder creates it with its
// missing parents and answers success. A name that cannot name an item of
// the folder (empty, ".", "..", holding '/') gives false and an empty out.
bool CPMakeFileSpecInFolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out);
bool CPMakeFileSpecInFolderUTF8(const CPFileSpec& folder, std::string_view name, CPFileSpec& out);
bool CPFindSubfolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out);
bool CPFindSubfolderUTF8(const CPFileSpec& folder, std::string_view name, CPFileSpec& out);
bool CPGetOrCreateSubfolder(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out);
bool CPGetOrCreateSubfolderUTF8(const CPFileSpec& folder, std::string_view name, CPFileSpec& out);
// The containing folder; answers whether it exists as a folder.
bool CPGetParentFolder(const CPFileSpec& spec, CPFileSpec& out);
