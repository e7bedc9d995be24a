// Copies of the company file: a new file filled from this group.
#include "group/QLM3UserPreferences.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "group/QLM3UserPrefsCopyMaker.h"

#include <filesystem>

void QLM3UserPreferences::SaveCopy(const CPFileSpec& target, CPDialDialog* progress, DeviseCode currency,
                                   CPDate archiveDate, QLMUserCopyKind kind)
{
    std::error_code ec;
    // Replacing the group's own file would destroy what is being copied.
    CPFileSpec own;
    CopyFileSpec(own);
    if (std::filesystem::equivalent(CPFileSpecToUTF8Path(own), CPFileSpecToUTF8Path(target), ec))
        throw CPException(kCPErrAlreadyExists, 351, 31);
    std::filesystem::remove(CPFileSpecToUTF8Path(target), ec);
    std::filesystem::remove(CMacFileStream::SideFilePath(target), ec);
    auto copy = std::make_unique<QLM3UserPreferences>(GetServices(), target);
    copy->Open(true, true, false, false, false);
    CopyInto(*copy, progress, currency, archiveDate, kind);
}

void QLM3UserPreferences::CopyInto(QLM3UserPreferences& destination, CPDialDialog* progress, DeviseCode currency,
                                   CPDate archiveDate, QLMUserCopyKind kind)
{
    QLM3UserPrefsCopyMaker maker(*this, progress, kind);
    maker.CopyWithArchive(destination, currency, archiveDate);
}
