// References to files outside a document, kept as resources of its storage
// so that the file is found again after it, or the document, moved.
//
// Kind 2, the bookmark: one 'FSPC' resource holding a keyed archive
// (CPBookmarkArchive.h) of the target's path, relative to the base folder
// when the target lies inside it, else absolute.
// Any other kind, the alias: an 82-byte 'FILR' record plus, when one could
// be made, an 'alis' locator whose id the record holds. The locator is this
// system's own (all numbers big-endian):
//   0  4  "QLMl"
//   4  2  version 1
//   6  8  size of the file
//  14  4  its modification date (CPDate)
//  18  2  n, then n bytes: UTF-8 path relative to the base folder, empty
//         when the target is not inside it
//   .  2  m, then m bytes: UTF-8 absolute path
// Resolution tries the relative path first, then the absolute one.
//
// The base folder is the folder of the base file when that file exists,
// else the base spec itself. A stored relative path is followed only when
// each of its components is a plain name (no "", ".", ".." or NUL), so a
// reference never leads outside its base folder.
#pragma once

#include "core/CPAliasResource.h"
#include "core/CPFilePath.h"
#include "storage/CPResourceSet_T.h"

template <>
struct CPRecordTraits<CPAliasResource> {
    static void Init(CPAliasResource& r) { CPInitAliasResource(r); }
    static void ToFormat(CPAliasResource& r, const CPDataFormat& f) { CPAliasResourceToFormat(r, &f); }
    static void FromFormat(CPAliasResource& r, const CPDataFormat& f) { CPAliasResourceFromFormat(r, &f); }
};

constexpr ResType kCPFileRefType = CPFourCC("FILR");
constexpr ResType kCPBookmarkType = CPFourCC("FSPC");
constexpr ResType kCPAliasType = CPFourCC("alis");
constexpr int32_t kCPBookmarkReference = 2;

class CPAliasResourceSet : public CPResourceSet_T<CPAliasResource> {
public:
    explicit CPAliasResourceSet(CPResourceStorage* storage) : CPResourceSet_T(storage, kCPFileRefType) {}

    // base may be null (no base folder).
    static bool AddFileReference(const CPFileSpec* base, const CPFileSpec& target, CPResourceStorage* storage,
                                 ResID& outId, int32_t kind);
    static bool WriteFileReference(const CPFileSpec* base, const CPFileSpec& target, CPResourceStorage* storage,
                                   ResID id, int32_t kind);
    static bool HasFileReference(CPResourceStorage* storage, ResID id, int32_t kind);
    // False when no reference of that id exists.
    static bool UpdateFileReference(CPResourceStorage* storage, ResID id, const CPFileSpec* base,
                                    const CPFileSpec& target, int32_t kind);
    // Locates the target. When it cannot be found and ask is set, the user is
    // asked (OK/cancel, then an open panel); otherwise false, without dialog.
    // out holds on entry the spec whose name the question shows.
    static bool ResolveFileReference(CPResourceStorage* storage, ResID id, bool ask, ConstStringPtr message,
                                     const OSType* types, int16_t typeCount, const CPFileSpec* base,
                                     CPFileSpec& out, int32_t kind);
    // Removes the reference and its locator; true when something was deleted.
    static bool DeleteFileReference(CPResourceStorage* storage, ResID id, int32_t kind);
};
