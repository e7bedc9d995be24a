// Copies of a group: into another open group, and the base parts that the
// file class completes.
#include "group/QLMUserPreferences.h"

#include "core/CPException.h"
#include "group/QLMUserPrefsCopyMaker.h"

void QLMUserPreferences::SaveCopy(const CPFileSpec&, CPSetProgressDialog*, DeviseCode, CPDate, QLMUserCopyKind) {}

void QLMUserPreferences::CopyTo(QLMUserPreferences& destination, CPSetProgressDialog* progress, DeviseCode currency)
{
    QLMUserPrefsCopyMaker maker(*this, progress);
    maker.Copy(destination, currency);
}

void QLMUserPreferences::StoreNewFacture(QLMUserFacture&, uint32_t&, bool)
{
    CPThrowCode(kCPErrNotFound);
}
