// Copies of the company file: a new file filled from this group.
#include "group/QLM3UserPreferences.h"

#include "core/CPFileUtils.h"
#include "group/QLM3UserPrefsCopyMaker.h"

#include <filesystem>

void QLM3UserPreferences::SaveCopy(const CPFileSpec& target, CPDialDialog* progress, DeviseCode currency,
                                   CPDate archiveDate, QLMUserCopyKind kind)
{
    std::error_code ec;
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
