// A file whose reference is kept as resources of a document's storage:
// the storage, the reference id (0 while nothing is stored) and the kind
// (2 a bookmark, any other value a file record with its locator).
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

class CPResourceStorage;

class CPStoredFileRef {
public:
    CPStoredFileRef(CPResourceStorage* storage, int32_t kind) : fStorage(storage), fKind(kind) {}
    CPStoredFileRef(CPResourceStorage* storage, ResID id, int32_t kind) : fStorage(storage), fId(id), fKind(kind) {}

    void SetId(ResID id) { fId = id; }
    ResID GetId() const { return fId; }

    bool Exists() const;
    // Adds a reference while the id is 0 (the object then holds the new id),
    // else writes it again under the id.
    void Store(const CPFileSpec* base, const CPFileSpec& target);
    bool Update(const CPFileSpec* base, const CPFileSpec& target);
    bool Delete();
    bool Resolve(bool ask, ConstStringPtr message, const OSType* types, int16_t typeCount, const CPFileSpec* base,
                 CPFileSpec& out);

private:
    CPResourceStorage* fStorage;
    ResID fId = 0;
    int32_t fKind;
};
