/*
 * Forwards each call to CPAliasResourceSet with the storage, id and kind held here, the id alone
 * telling whether a reference has been stored.
 */
#include "storage/CPStoredFileRef.h"

#include "storage/CPAliasResourceSet.h"

bool CPStoredFileRef::Exists() const
{
    // With id 0 the storage is not asked at all.
    return fId != 0 && CPAliasResourceSet::HasFileReference(fStorage, fId, fKind);
}

void CPStoredFileRef::Store(const CPFileSpec* base, const CPFileSpec& target)
{
    // The id is passed on so that the next Store takes the other branch and rewrites the same
    // reference.
    if (fId == 0)
        CPAliasResourceSet::AddFileReference(base, target, fStorage, fId, fKind);
    else
        CPAliasResourceSet::WriteFileReference(base, target, fStorage, fId, fKind);
}

bool CPStoredFileRef::Update(const CPFileSpec* base, const CPFileSpec& target)
{
    return CPAliasResourceSet::UpdateFileReference(fStorage, fId, base, target, fKind);
}

bool CPStoredFileRef::Delete() { return CPAliasResourceSet::DeleteFileReference(fStorage, fId, fKind); }

bool CPStoredFileRef::Resolve(bool ask, ConstStringPtr message, const OSType* types, int16_t typeCount,
                              const CPFileSpec* base, CPFileSpec& out)
{
    return CPAliasResourceSet::ResolveFileReference(fStorage, fId, ask, message, types, typeCount, base, out, fKind);
}
