/*
 * Sets a resource set's record size to -1 for a scope, then restores it.
 */
#include "documents/QLMStackResourceSize.h"

#include "storage/CPResourceSet.h"

QLMStackResourceSize::QLMStackResourceSize(CPResourceSet& set) : fSet(set), fSize(set.GetRecordSize())
{
    fSet.SetRecordSize(-1);
}

QLMStackResourceSize::~QLMStackResourceSize() { fSet.SetRecordSize(fSize); }
