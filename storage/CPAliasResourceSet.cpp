/*
 * Stores, resolves, updates and deletes references to outside files in either of two forms. A
 * bookmark is one resource whose archive holds the path; an alias is a record that names a
 * separate locator resource by id, so the two have to be kept in step. Writing turns the target
 * into a path and takes the part below the base folder when there is one. Resolving tests
 * candidate paths against the disk, can fall back to asking the user, and for an alias writes back
 * what it learned. Lasting state lives in the storage passed in.
 */
#include "storage/CPAliasResourceSet.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPBookmarkArchive.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The texts of the questions asked for a missing bookmark target.
constexpr const char* kMissingFileMessage =
    "Impossible de trouver le ficher ^1, cliquez sur OK et indiquez o\x9D il se trouve.";
constexpr const char* kLocatePrompt = "Veuillez indiquer o\x9D se trouve ?";

std::string PathOf(const CPFileSpec& spec) { return CPFileSpecToUTF8Path(spec); }

std::optional<std::string> BaseFolder(const CPFileSpec* base)
{
    if (!base || CPFileSpecIsEmpty(*base))
        return std::nullopt;
    if (CPFileExists(*base)) {
        CPFileSpec parent;
        CPGetParentFolder(*base, parent);
        return PathOf(parent);
    }
    return PathOf(*base);
}

// The rest of the path after "folder/", when the path lies inside the folder.
std::optional<std::string> RelativeTo(const std::string& folder, const std::string& path)
{
    // The added slash keeps out a sibling with a longer name: for folder "/a/b", "/a/b/x" gives
    // "x" but "/a/bc/x" gives nothing. The comparison is by bytes, without resolving links or
    // folding letter case.
    std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
        return path.substr(prefix.size());
    return std::nullopt;
}

// folder/relative, when every component of relative is a plain name.
std::optional<std::string> SafeJoin(const std::string& folder, const std::string& relative)
{
    if (relative.empty() || folder.empty())
        return std::nullopt;
    size_t start = 0;
    // The bound includes relative.size() so that a trailing slash shows up as an empty last part:
    // for "a/", start reaches 2, equal to the size, and the path is refused. A leading slash fails
    // the same way on the first part.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        std::string_view part(relative.data() + start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            return std::nullopt;
        start = end + 1;
    }
    return (folder.ends_with('/') ? folder : folder + "/") + relative;
}

bool IsFile(const std::string& path)
{
    std::error_code ec;
    // A NUL inside the path would end it early for the system call, which would then test another
    // file. The error_code overload reports errors as false instead of throwing.
    return !path.empty() && path.find('\0') == std::string::npos && fs::is_regular_file(path, ec);
}

bool ToSpec(const std::string& path, CPFileSpec& out)
{
    // Goes through a local so that out keeps its old value on failure: ResolveFileReference still
    // needs it for the file name in its question.
    CPFileSpec spec;
    if (!CPUTF8PathToFileSpec(path, spec))
        return false;
    out = spec;
    return true;
}

StringPtr FileName(const CPFileSpec& spec, StringPtr out)
{
    CPGetFileName(spec, out, true);
    return out;
}

// ---- The locator of the alias kind

constexpr char kLocatorMagic[] = "QLMl";
constexpr uint16_t kLocatorVersion = 1;

struct Locator {
    uint64_t size = 0;
    CPDate modified = 0;
    std::string relative;
    std::string absolute;
};

void PutBE(std::vector<char>& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char(value >> (8 * i)));
}

// Gives nothing unless the target is a regular file whose size can be read. The result has 22
// fixed bytes plus the two paths: "a.txt" with "/doc/a.txt" makes 22 + 5 + 10 = 37.
std::optional<std::vector<char>> MakeLocator(const CPFileSpec* base, const CPFileSpec& target)
{
    std::string path = PathOf(target);
    std::error_code ec;
    if (!IsFile(path))
        return std::nullopt;
    uint64_t size = fs::file_size(path, ec);
    if (ec)
        return std::nullopt;
    std::string relative;
    if (std::optional<std::string> folder = BaseFolder(base))
        relative = RelativeTo(*folder, path).value_or("");
    // Each length is written in two bytes; a longer one would lose its high bits and ReadLocator
    // would split the paths in the wrong place.
    if (relative.size() > 0xFFFF || path.size() > 0xFFFF)
        return std::nullopt;
    std::vector<char> out(kLocatorMagic, kLocatorMagic + 4);
    PutBE(out, kLocatorVersion, 2);
    PutBE(out, size, 8);
    PutBE(out, CPGetFileModificationDate(target), 4);
    PutBE(out, relative.size(), 2);
    out.insert(out.end(), relative.begin(), relative.end());
    PutBE(out, path.size(), 2);
    out.insert(out.end(), path.begin(), path.end());
    return out;
}

std::optional<Locator> ReadLocator(const std::vector<char>& bytes)
{
    size_t at = 0;
    auto take = [&](size_t n, uint64_t& value) {
        // at never passes bytes.size(), so the subtraction cannot wrap, and a failed read leaves
        // at where it was.
        if (n > bytes.size() - at)
            return false;
        value = 0;
        for (size_t i = 0; i < n; ++i)
            value = value << 8 | uint8_t(bytes[at + i]);
        at += n;
        return true;
    };
    auto text = [&](std::string& out) {
        uint64_t n = 0;
        if (!take(2, n) || n > bytes.size() - at)
            return false;
        out.assign(bytes.data() + at, size_t(n));
        at += size_t(n);
        return true;
    };
    uint64_t version = 0, modified = 0;
    Locator l;
    if (bytes.size() < 4 || std::memcmp(bytes.data(), kLocatorMagic, 4) != 0)
        return std::nullopt;
    at = 4;
    // The fields are read in stored order and the chain stops at the first failure. Bytes left
    // over after the second path also make the locator invalid.
    if (!take(2, version) || version != kLocatorVersion || !take(8, l.size) || !take(4, modified) ||
        !text(l.relative) || !text(l.absolute) || at != bytes.size())
        return std::nullopt;
    l.modified = CPDate(modified);
    return l;
}

// The locator's file: relative to the base folder first, then absolute.
std::optional<std::string> ResolveLocator(const Locator& l, const CPFileSpec* base)
{
    // Trying the relative path first lets a document copied together with its files find the
    // copies even while the originals still exist. "img/a.png" under the base folder "/new" gives
    // "/new/img/a.png".
    if (!l.relative.empty())
        if (std::optional<std::string> folder = BaseFolder(base))
            if (std::optional<std::string> candidate = SafeJoin(*folder, l.relative); candidate && IsFile(*candidate))
                return candidate;
    // Without a leading slash the path would depend on the working directory.
    if (l.absolute.starts_with('/') && IsFile(l.absolute))
        return l.absolute;
    return std::nullopt;
}

std::optional<std::vector<char>> ReadBytes(CPResourceSet& set, ResID id)
{
    if (!set.HasResource(id))
        return std::nullopt;
    CPStackHandle h;
    if (!set.TryReadResourceToHandle(id, h.GetHandleRef()))
        return std::nullopt;
    // The bytes are copied out while the handle is locked, so the result does not depend on h,
    // which ends with this function.
    CPHandleLock lock(h.GetHandle());
    uint32_t size = set.GetResourceSize(id);
    return std::vector<char>(lock.GetPtr(), lock.GetPtr() + size);
}

void StoreBytes(CPResourceSet& set, ResID id, ConstStringPtr name, const std::vector<char>& bytes)
{
    set.SetResource(id, name, bytes.data(), int32_t(bytes.size()));
}

void RefreshAttributes(CPAliasResource& record, const CPFileSpec& file)
{
    record.fileCreator = CPGetFileCreator(file);
    record.fileType = CPGetFileType(file);
}

// Stores a locator of file in the record's alias, under its id or a new one.
bool StoreNewLocator(CPResourceSet& aliases, CPAliasResource& record, const CPFileSpec* base, const CPFileSpec& file)
{
    std::optional<std::vector<char>> locator = MakeLocator(base, file);
    if (!locator)
        return false;
    // Reuses the id the record already has, so that no second locator appears for the same
    // reference. The record changes only in memory; the caller has to store it afterwards.
    ResID aliasId = record.hasAlias && record.aliasID != 0 ? record.aliasID : aliases.NewUniqueId();
    Str255 name;
    StoreBytes(aliases, aliasId, FileName(file, name), *locator);
    record.hasAlias = 1;
    record.aliasID = aliasId;
    return true;
}

// Stores the locator again when it no longer describes the file.
void RefreshLocator(CPResourceSet& aliases, ResID aliasId, const std::vector<char>& stored, const CPFileSpec* base,
                    const CPFileSpec& file)
{
    std::optional<std::vector<char>> locator = MakeLocator(base, file);
    // Whole locators are compared, so a new size or modification date is enough for a rewrite, not
    // only a new path. When no locator can be made, the stored one stays.
    if (locator && *locator != stored) {
        Str255 name;
        StoreBytes(aliases, aliasId, FileName(file, name), *locator);
    }
}

} // namespace

bool CPAliasResourceSet::AddFileReference(const CPFileSpec* base, const CPFileSpec& target,
                                          CPResourceStorage* storage, ResID& outId, int32_t kind)
{
    if (kind == kCPBookmarkReference) {
        CPResourceSet bookmarks(storage, kCPBookmarkType, -1);
        outId = bookmarks.NewUniqueId();
    } else {
        CPAliasResourceSet references(storage);
        outId = references.NewUniqueId();
    }
    return WriteFileReference(base, target, storage, outId, kind);
}

bool CPAliasResourceSet::WriteFileReference(const CPFileSpec* base, const CPFileSpec& target,
                                            CPResourceStorage* storage, ResID id, int32_t kind)
{
    Str255 name;
    FileName(target, name);
    std::string path = PathOf(target);
    if (kind == kCPBookmarkReference) {
        CPBookmarkFields fields;
        std::optional<std::string> folder = BaseFolder(base);
        // With the base folder "/docs", the target "/docs/img/a.png" is stored as "img/a.png" plus
        // the folder; a target outside it is stored by its absolute path alone.
        std::optional<std::string> relative = folder ? RelativeTo(*folder, path) : std::nullopt;
        if (relative) {
            fields = {"baseURL", *folder, *relative};
        } else {
            fields = {"absoluteURL", "", path};
        }
        std::vector<unsigned char> archive = CPEncodeBookmarkArchive(fields);
        CPResourceSet bookmarks(storage, kCPBookmarkType, -1);
        bookmarks.SetResource(id, name, archive.data(), int32_t(archive.size()));
        return true;
    }
    CPAliasResourceSet references(storage);
    CPResourceSet aliases(storage, kCPAliasType, -1);
    CPAliasResource record;
    std::memset(&record, 0, sizeof record);
    // A reference written again keeps its locator's id rather than leaving
    // the old locator behind.
    CPAliasResource previous;
    bool hadAlias = references.TryReadRecord(id, previous) && previous.hasAlias && aliases.HasResource(previous.aliasID);
    if (hadAlias) {
        record.hasAlias = 1;
        record.aliasID = previous.aliasID;
    }
    RefreshAttributes(record, target);
    if (!StoreNewLocator(aliases, record, base, target)) {
        // The old locator describes the previous target and no new one has replaced it. The record
        // stops naming it just below, so leaving it would orphan the resource.
        if (hadAlias)
            aliases.DeleteResource(previous.aliasID);
        record.hasAlias = 0;
        record.aliasID = 0;
    }
    references.SetRecord(id, name, record);
    return true;
}

bool CPAliasResourceSet::HasFileReference(CPResourceStorage* storage, ResID id, int32_t kind)
{
    if (kind == kCPBookmarkReference)
        return CPResourceSet(storage, kCPBookmarkType, -1).HasResource(id);
    return CPAliasResourceSet(storage).HasResource(id);
}

bool CPAliasResourceSet::UpdateFileReference(CPResourceStorage* storage, ResID id, const CPFileSpec* base,
                                             const CPFileSpec& target, int32_t kind)
{
    if (kind == kCPBookmarkReference)
        return WriteFileReference(base, target, storage, id, kind);
    CPAliasResourceSet references(storage);
    CPAliasResource record;
    if (!references.TryReadRecord(id, record))
        return false;
    std::memset(record.fileSpec, 0, sizeof record.fileSpec);
    RefreshAttributes(record, target);
    CPResourceSet aliases(storage, kCPAliasType, -1);
    // Empty when the record has no alias and also when the resource it names is gone; both cases
    // then go on to make a new locator.
    std::optional<std::vector<char>> stored =
        record.hasAlias ? ReadBytes(aliases, record.aliasID) : std::nullopt;
    if (stored)
        RefreshLocator(aliases, record.aliasID, *stored, base, target);
    else
        StoreNewLocator(aliases, record, base, target);
    references.WriteRecord(id, record);
    return true;
}

bool CPAliasResourceSet::ResolveFileReference(CPResourceStorage* storage, ResID id, bool ask, ConstStringPtr message,
                                              const OSType* types, int16_t typeCount, const CPFileSpec* base,
                                              CPFileSpec& out, int32_t kind)
{
    if (kind == kCPBookmarkReference) {
        CPResourceSet bookmarks(storage, kCPBookmarkType, -1);
        std::optional<std::vector<char>> bytes = ReadBytes(bookmarks, id);
        if (!bytes || bytes->empty())
            return false;
        std::optional<CPBookmarkFields> fields =
            CPDecodeBookmarkArchive(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
        std::optional<std::string> candidate;
        // The archive gives at most one candidate: an absolute path, or a relative one joined to
        // the folder stored beside it. Other content leaves candidate empty, which is handled like
        // a missing file.
        if (fields && fields->relativeTo == "absoluteURL" && fields->url.starts_with('/'))
            candidate = fields->url;
        else if (fields && fields->relativeTo == "baseURL")
            candidate = SafeJoin(fields->baseURL, fields->url);
        std::error_code ec;
        // fs::exists accepts folders too, unlike the IsFile test on the alias side.
        if (candidate && candidate->find('\0') == std::string::npos && fs::exists(*candidate, ec) &&
            ToSpec(*candidate, out))
            return true;
        if (!ask)
            return false;
        Str255 text, name;
        CPSetPString(text, kMissingFileMessage);
        CPReplaceParam(text, '1', FileName(out, name));
        if (!CPAskOkCancel(text))
            return false;
        // out is both the starting point and the result of the panel, hence the copy. The choice
        // is only returned; the bookmark resource is not rewritten here.
        CPFileSpec start = out;
        return CPAskFileToOpen(CPPString(kLocatePrompt), &start, nullptr, -1, out);
    }

    CPAliasResourceSet references(storage);
    CPAliasResource record;
    if (!references.TryReadRecord(id, record))
        return false;
    CPResourceSet aliases(storage, kCPAliasType, -1);
    std::optional<std::vector<char>> stored =
        record.hasAlias ? ReadBytes(aliases, record.aliasID) : std::nullopt;
    bool found = false, changed = true;
    if (stored) {
        if (std::optional<Locator> locator = ReadLocator(*stored))
            if (std::optional<std::string> path = ResolveLocator(*locator, base); path && ToSpec(*path, out)) {
                found = true;
                // A hit through the relative path at a new place, say "/new/a.txt" where
                // "/old/a.txt" is stored, means that the absolute path has to be renewed.
                changed = *path != locator->absolute;
            }
    }
    if (!found && ask && CPAskOkCancel(message)) {
        OSType stored1 = record.fileType;
        // When the caller names no types, the panel is given the type recorded for the missing
        // file, provided one was recorded.
        bool useStored = (types == nullptr || typeCount <= 0) && stored1 != 0;
        found = CPAskFileToSelect(message, base, useStored ? &stored1 : types, useStored ? 1 : typeCount, out);
        changed = true;
    }
    if (!found)
        return false;
    if (stored) {
        if (changed)
            RefreshLocator(aliases, record.aliasID, *stored, base, out);
    } else {
        // Clearing the flag makes StoreNewLocator take a fresh id, and leaves the record marked as
        // having no alias if no locator can be made.
        record.hasAlias = 0;
        StoreNewLocator(aliases, record, base, out);
    }
    RefreshAttributes(record, out);
    Str255 name;
    // The record is written after each successful resolution, under the found file's name, even
    // when the file has not moved.
    references.SetRecord(id, FileName(out, name), record);
    return true;
}

bool CPAliasResourceSet::DeleteFileReference(CPResourceStorage* storage, ResID id, int32_t kind)
{
    if (kind == kCPBookmarkReference) {
        CPResourceSet bookmarks(storage, kCPBookmarkType, -1);
        if (!bookmarks.HasResource(id))
            return false;
        bookmarks.DeleteResource(id);
        return true;
    }
    // The locator's id is known only from the record, so the record is read before it is deleted.
    // A locator that is already gone does not count as a failure.
    CPAliasResourceSet references(storage);
    CPAliasResource record;
    if (!references.TryReadRecord(id, record))
        return false;
    references.DeleteResource(id);
    CPResourceSet aliases(storage, kCPAliasType, -1);
    if (record.hasAlias && aliases.HasResource(record.aliasID))
        aliases.DeleteResource(record.aliasID);
    return true;
}
