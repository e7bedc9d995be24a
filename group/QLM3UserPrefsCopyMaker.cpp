/*
 * Fills a new company file from a group: the inherited copy runs first, then the counters gathered
 * on the way decide where the new file's live history begins. GetFirstSourceHeader loads the
 * source's history into fData, and the later header and document reads work in that memory, not in
 * the stream. Positions passed in and out are file offsets, so kHeader is taken off or added at
 * each crossing. StoreFacture notes the bounds of what it writes, and CopyWithArchive turns them
 * into header fields once all documents are stored.
 */
#include "group/QLM3UserPrefsCopyMaker.h"

#include "core/CPDate.h"
#include "group/QLM3UserPreferences.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr uint32_t kHeader = QLM3UserPreferences::kHeaderSize;
constexpr uint32_t kBlock = QLM3UserPreferences::kBlockSize;
constexpr uint8_t kEndBlock = 7;

// The raw resources of a group, records of any size, in their order.
constexpr ResType kRawSets[] = {CPFourCC("styl"), CPFourCC("alis"), CPFourCC("FILR")};

} // namespace

QLMMacUserPrefsCopyMaker::QLMMacUserPrefsCopyMaker(QLMMacUserPreferences& source, CPSetProgressDialog* progress,
                                                   QLMUserCopyKind kind)
    : QLMUserPrefsCopyMaker(source, progress, kind), fSourceStorage(source.GetStorage())
{
}

void QLMMacUserPrefsCopyMaker::CopyIntoDocument(QLMMacUserPreferences& destination, DeviseCode currency)
{
    // Must be set before Copy: CopySets leaves the raw resources out while the target is null.
    fTargetStorage = destination.GetStorage();
    Copy(destination, currency);
}

void QLMMacUserPrefsCopyMaker::CopySets()
{
    QLMUserPrefsCopyMaker::CopySets();
    if (!fSourceStorage || !fTargetStorage)
        return;
    for (ResType type : kRawSets) {
        CPResourceSet from(fSourceStorage, type, -1);
        CPResourceSet to(fTargetStorage, type, -1);
        from.CopyAllTo(to, false);
    }
}

QLM3UserPrefsCopyMaker::QLM3UserPrefsCopyMaker(QLM3UserPreferences& source, CPSetProgressDialog* progress,
                                               QLMUserCopyKind kind)
    : QLMCarbonUserPrefsCopyMaker(source, progress, kind), fSource3(source)
{
}

void QLM3UserPrefsCopyMaker::CopyWithArchive(QLM3UserPreferences& destination, DeviseCode currency,
                                             CPDate archiveDate)
{
    fDestination3 = &destination;
    fArchiveDate = archiveDate;
    // The fields set after the copy are worked out from these counters, so a second run must not
    // inherit those of the first.
    fFirstLive = fLiveCount = fCopied = fEnd = 0;
    CopyIntoDocument(destination, currency);
    QLMProUserPrefs& prefs = destination.ProUserPrefs();
    if (archiveDate != 0) {
        // The documents were stored in date order into an empty history: those
        // before the day come first and fall before the new history start.
        if (fCopied == 0) {
            // With no document stored there is no position to point at, so date and offset both go
            // back to zero.
            prefs.Set(QLMProUserPrefs::historiqueDate, CPDate(0));
            prefs.Set(QLMProUserPrefs::historiqueOffset, 0);
        } else {
            prefs.Set(QLMProUserPrefs::historiqueDate, archiveDate);
            // With no live document the history starts just after the last header, which leaves
            // every document before it. The offset counts from the end of the header block: a
            // first live document starting three blocks after it gives 3 * kBlock.
            const uint32_t start = fLiveCount != 0 ? fFirstLive : fEnd;
            prefs.Set(QLMProUserPrefs::historiqueOffset, int32_t(start - kHeader));
            prefs.Set(QLMProUserPrefs::nbOfFactures, fLiveCount);
        }
    }
    prefs.Set(QLMProUserPrefs::reload, 1);
    // Comes last so that the block written holds the history fields and the reload mark.
    destination.WriteHeaderBlock();
}

bool QLM3UserPrefsCopyMaker::GetFirstSourceHeader(FactureHeader& out, uint32_t& position)
{
    fData.clear();
    if (CMacFileStream* stream = fSource3.GetFileStream()) {
        const uint32_t length = stream->GetLength();
        // Tested before the subtraction, which is unsigned and would wrap on a file shorter than
        // its header.
        if (length > kHeader) {
            fData.resize(length - kHeader);
            stream->SetMarker(int32_t(kHeader), kCPFromStart);
            stream->ReadBytes(fData.data(), uint32_t(fData.size()));
        }
    }
    // Whole blocks only, up to an end mark.
    size_t end = fData.size() - fData.size() % kBlock;
    // The fifth byte of a block tells its type. As end is a multiple of kBlock, off + 4 stays
    // inside the data.
    for (size_t off = 0; off < end; off += kBlock)
        if (fData[off + 4] == kEndBlock) {
            end = off;
            break;
        }
    fData.resize(end);
    // One block before the history, so that the step to the next block made by GetNextSourceHeader
    // lands on offset 0.
    position = kHeader - kBlock;
    return GetNextSourceHeader(out, position);
}

bool QLM3UserPrefsCopyMaker::GetNextSourceHeader(FactureHeader& header, uint32_t& position)
{
    // The search resumes one block after the header last returned: from position kHeader + 2 *
    // kBlock it starts at offset 3 * kBlock in fData.
    const size_t from = position + kBlock > kHeader ? size_t(position + kBlock - kHeader) : 0;
    size_t at = 0;
    if (!fSource3.NextHeaderIn(fData, from, header, at))
        return false;
    position = uint32_t(kHeader + at);
    return true;
}

bool QLM3UserPrefsCopyMaker::ReadSourceFacture(uint32_t position, QLMUserFacture& out)
{
    // The first test keeps the unsigned subtraction from wrapping on a position inside the header
    // block.
    return position >= kHeader && fSource3.ReadFactureIn(fData, position - kHeader, out);
}

void QLM3UserPrefsCopyMaker::StoreFacture(QLMUserFacture& facture, uint32_t& outPosition)
{
    // A document's data blocks are written before its header: where its
    // blocks begin is the end of the data fork before the store.
    CMacFileStream* stream = fDestination3 ? fDestination3->GetFileStream() : nullptr;
    const uint32_t start = stream ? stream->GetLength() : 0;
    QLMCarbonUserPrefsCopyMaker::StoreFacture(facture, outPosition);
    if (!fDestination3)
        return;
    // A document dated on the archive day itself stays live; only earlier ones are archived.
    if (fArchiveDate == 0 || CPCompareDates(facture.GetDocumentDate(), fArchiveDate, false) >= 0) {
        if (fLiveCount++ == 0)
            fFirstLive = start;
    }
    // Relies on the header being the last block of its document, so the end is one block further.
    fEnd = outPosition + kBlock;
    ++fCopied;
}
