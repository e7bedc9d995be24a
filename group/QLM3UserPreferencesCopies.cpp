// Copies of the company file: a new file filled from this group.
#include "group/QLM3UserPreferences.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "documents/QLMBuiltCopy.h"
#include "group/QLM3UserPrefsCopyMaker.h"
#include "storage/CPResourceSet.h"

#include <filesystem>

void QLM3UserPreferences::SaveCopy(const CPFileSpec& target, CPSetProgressDialog* progress, DeviseCode currency,
                                   CPDate archiveDate, QLMUserCopyKind kind)
{
    std::error_code ec;
    // Replacing the group's own file would destroy what is being copied.
    CPFileSpec own;
    CopyFileSpec(own);
    if (std::filesystem::equivalent(CPFileSpecToUTF8Path(own), CPFileSpecToUTF8Path(target), ec))
        throw CPException(kCPErrAlreadyExists, 351, 31);
    // Nobody sees the copy before it is whole: it is written without
    // waiting for the disk, synced once, then renamed over the target.
    QLMBuiltCopy built(target);
    {
        auto copy = std::make_unique<QLM3UserPreferences>(GetServices(), built.GetBuildSpec());
        // The copy takes this group's settings: it must not take its received files.
        copy->NeverSynchronize();
        BulkScope bulk(*copy);
        copy->Open(true, true, false, false, false);
        CPResourceBatch batch(&copy->fStorage);
        CopyInto(*copy, progress, currency, archiveDate, kind);
        // What the closing saves goes in the same commit: it then writes nothing.
        copy->SavePrefsRecords();
        for (CPResourceSet* set : copy->GetSets())
            set->SaveIndexOrder();
        batch.Commit();
        bulk.End();
    }
    built.Place();
}

void QLM3UserPreferences::CopyInto(QLM3UserPreferences& destination, CPSetProgressDialog* progress, DeviseCode currency,
                                   CPDate archiveDate, QLMUserCopyKind kind)
{
    QLM3UserPrefsCopyMaker maker(*this, progress, kind);
    maker.CopyWithArchive(destination, currency, archiveDate);
}
