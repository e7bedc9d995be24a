/*
 * Copies an account into another account or into a new file, optionally converting its currency
 * and cutting older operations off as history. The inherited Copy is driven through a chain of
 * overrides: the upper classes add raw resources and notes, and the last one reads the source's
 * slots and tallies what it writes. Those tallies give the offset, count and totals handed to
 * SetHistoriqueCut, after which the opening balances are adjusted so that the copy's balances
 * equal the converted source's. CopyToFile wraps this in a build beside the target, placed once
 * everything is on disk. The replacement functions rename the side file before the data fork, an
 * order FinishReplacement relies on to recognise an interrupted replacement.
 */
#include "documents/QLM3CompteCopyMaker.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "documents/CMacFileStream.h"
#include "documents/QLM3Compte.h"
#include "documents/QLM3SlotWalker.h"
#include "documents/QLMBuiltCopy.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"
#include "storage/CocoaResourceStorage.h"

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The order matters: CopySets takes the first type from the source's main resources and the other
// two from its alias storage.
constexpr ResType kRawTypes[] = {CPFourCC("styl"), CPFourCC("alis"), CPFourCC("FILR")};
constexpr uint32_t kHeader = QLM3Compte::kHeaderSize;
constexpr uint32_t kSlot = QLM3Compte::kSlotSize;
constexpr int16_t kLibList = 270, kWorking = 11;
constexpr int16_t kErrorList = 351, kCopyError = 31;

// Every resource of the type, bytes and format as stored, into the target.
void CopyRawResources(CPResourceStorage& from, CPResourceStorage& to, ResType type)
{
    const CPResourceTypeKey source = from.OpenTypeKey(type);
    const CPResourceTypeKey target = to.OpenTypeKey(type);
    try {
        // Resource indexes run from 1 to the count, both ends included.
        for (int16_t i = 1, n = from.CountResources(source); i <= n; ++i) {
            const ResID id = from.GetIdAtIndex(source, i);
            std::vector<unsigned char> bytes(from.GetResourceSize(source, id));
            CPDataFormat format = from.GetDataFormat();
            from.ReadResource(source, id, &format, bytes.data(), uint32_t(bytes.size()));
            Str255 name;
            from.GetResourceName(source, id, name);
            // An id the target already holds has its data and name overwritten, so the source wins
            // on shared ids, while ids found in the target alone stay as they are.
            if (to.HasResource(target, id)) {
                to.WriteResourceData(target, id, &format, bytes.data(), uint32_t(bytes.size()));
                to.SetResourceName(target, id, name);
            } else {
                to.AddResource(target, id, &format, name, bytes.data(), uint32_t(bytes.size()));
            }
        }
    } catch (...) {
        from.CloseTypeKey(source);
        to.CloseTypeKey(target);
        throw;
    }
    from.CloseTypeKey(source);
    to.CloseTypeKey(target);
}

// An amount whose status is none of these three goes into no total, yet the caller still counts
// its operation.
void AddAtStatus(MontantSet& set, uint8_t status, double x)
{
    switch (status) {
    case kOpPrevu: set.prevu += x; break;
    case kOpEngage: set.engage += x; break;
    case kOpPointe: set.pointe += x; break;
    default: break;
    }
}

// The movement balances with the opening ones.
MontantSet Balances(const QLMCompte& compte)
{
    MontantSet report, soldes;
    compte.GetReport(report);
    compte.GetSoldes(soldes);
    return report + soldes;
}

} // namespace

// ---------------------------------------------------------------------------
// Raw resources and notes

QLMMacCompteCopyMaker::QLMMacCompteCopyMaker(QLMMacCompte& source, CPSetProgressDialog* progress)
    : QLMCompteCopyMaker(source, progress)
{
}

// CopySets takes no target argument, so it finds the storage for the raw resources through
// fTargetStorage, which has to be set before Copy runs. The date is unused at this level; the
// history cut is handled by QLM3CompteCopyMaker.
void QLMMacCompteCopyMaker::CopyToCompteFile(QLMCompte& destination, DeviseCode target, CPDate)
{
    fTargetStorage = destination.GetStorage();
    Copy(destination, target, true);
    fTargetStorage = nullptr;
}

// The raw resources go into a temporary storage that disappears on return, so the destination
// receives the sets and operations without them. As fTargetStorage points to a local here, it is
// cleared on the failing path too.
void QLMMacCompteCopyMaker::CopyToCompte(QLMCompte& destination, DeviseCode target, CPDate)
{
    CocoaResourceStorage dropped(false);
    fTargetStorage = &dropped;
    try {
        Copy(destination, target, false);
    } catch (...) {
        fTargetStorage = nullptr;
        throw;
    }
    fTargetStorage = nullptr;
}

// The inherited sets go first, then the raw types. Each source storage may be null, in which case
// its types are skipped.
void QLMMacCompteCopyMaker::CopySets()
{
    QLMCompteCopyMaker::CopySets();
    if (!fTargetStorage)
        return;
    if (CPResourceStorage* from = GetSourceStorage())
        CopyRawResources(*from, *fTargetStorage, kRawTypes[0]);
    if (CPResourceStorage* from = GetSourceAliasStorage())
        for (ResType type : {kRawTypes[1], kRawTypes[2]})
            CopyRawResources(*from, *fTargetStorage, type);
}

// A note is spread over three sets (text, style, info) under one id, and the id is kept in the
// copy so that the operation's note field still points to it. Id 0 means no note, and a set absent
// on either side is passed over.
void QLMMacCompteCopyMaker::CopyNote(ResID note)
{
    if (note == 0)
        return;
    QLMCompte& s = Source();
    QLMCompte& d = Destination();
    auto copy = [note](CPResourceSet* from, CPResourceSet* to) {
        if (from && to)
            from->CopyResourceTo(note, *to);
    };
    copy(s.GetNotesTextSet(), d.GetNotesTextSet());
    copy(s.GetNotesStyleSet(), d.GetNotesStyleSet());
    copy(s.GetNotesInfoSet(), d.GetNotesInfoSet());
}

void QLMMacCompteCopyMaker::AddOperation(Operation& op, uint32_t& position)
{
    QLMCompteCopyMaker::AddOperation(op, position);
    CopyNote(op.Get(Operation::note));
}

// The notes of sub-operations live in the same sets as those of operations.
void QLMMacCompteCopyMaker::AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position)
{
    QLMCompteCopyMaker::AddSousOperation(opPosition, sousOp, position);
    CopyNote(sousOp.Get(SousOperation::note));
}

QLMCarbonCompteCopyMaker::QLMCarbonCompteCopyMaker(QLM3Compte& source, CPSetProgressDialog* progress)
    : QLMMacCompteCopyMaker(source, progress), fCarbonSource(source)
{
}

CPResourceStorage* QLMCarbonCompteCopyMaker::GetSourceStorage() { return &fCarbonSource.GetResourceStorage(); }
CPResourceStorage* QLMCarbonCompteCopyMaker::GetSourceAliasStorage() { return fCarbonSource.GetAliasStorage(); }

// ---------------------------------------------------------------------------
// The source's slots

QLM3CompteCopyMaker::QLM3CompteCopyMaker(QLM3Compte& source, CPSetProgressDialog* progress)
    : QLMCarbonCompteCopyMaker(source, progress), fSource3(source)
{
}

// Loading starts right after the header rather than at the account's Base(), so slots already in
// the source's history area are read as well. The account's own walks see just the main area.
void QLM3CompteCopyMaker::ReadSourceData()
{
    CMacFileStream* stream = fSource3.GetFileStream();
    if (!stream)
        CPThrowCode(kCPErrNotFound);
    fSlots.Load(*stream, kHeader);
}

// Starting a walk reloads the slots from the file. The other read methods below use what was
// loaded here, so this call has to come before them.
bool QLM3CompteCopyMaker::GetFirstOperation(Operation& out, uint32_t& position)
{
    ReadSourceData();
    return fSlots.FirstOperation(out, position);
}

bool QLM3CompteCopyMaker::GetNextOperation(Operation& op, uint32_t& position)
{
    return fSlots.NextOperation(op, position);
}

bool QLM3CompteCopyMaker::GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position)
{
    return fSlots.FirstSousOperationOf(opDataId, out, position);
}

bool QLM3CompteCopyMaker::GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position)
{
    return fSlots.NextSousOperationOf(opDataId, sousOp, position);
}

void QLM3CompteCopyMaker::ReadOperation(uint32_t position, Operation& out) { fSlots.ReadOperation(position, out); }

void QLM3CompteCopyMaker::ReadSousOperation(uint32_t position, SousOperation& out)
{
    fSlots.ReadSousOperation(position, out);
}

// The tallies come after the inherited call because it is what sets position. An operation dated
// on the cut day itself counts as after the cut. The cut is a single offset, so it divates the
// dates correctly when operations arrive in date order.
void QLM3CompteCopyMaker::AddOperation(Operation& op, uint32_t& position)
{
    QLMCarbonCompteCopyMaker::AddOperation(op, position);
    const double montant = op.Get(Operation::montant);
    const uint8_t status = op.Get(Operation::status);
    if (fHistorique != 0 && CPCompareDates(op.Get(Operation::date), fHistorique, false) >= 0) {
        // 0 can stand for "none yet" because no slot lies before the end of the 512-byte header.
        if (fFirstAfter == 0)
            fFirstAfter = position;
        AddAtStatus(fAfter, status, montant);
        ++fCountAfter;
    }
    // fEnd is the offset just past the last slot written: an operation at 512 gives 768, and a
    // sub-operation following it at 768 gives 1024.
    fEnd = position + kSlot;
    AddAtStatus(fAll, status, montant);
    ++fCountAll;
}

// A sub-operation's slot follows its operation's, on the same side of the cut.
void QLM3CompteCopyMaker::AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position)
{
    QLMCarbonCompteCopyMaker::AddSousOperation(opPosition, sousOp, position);
    fEnd = position + kSlot;
}

// Has to run before each copy, or the tallies of an earlier one would be added in. A date of 0
// turns off the tracking of the cut.
void QLM3CompteCopyMaker::ResetCounters(CPDate historique)
{
    fHistorique = historique;
    fFirstAfter = 0;
    fAfter = MontantSet();
    fCountAfter = 0;
    fEnd = 0;
    fAll = MontantSet();
    fCountAll = 0;
}

// Sets the opening balance to the converted source balance minus the destination's movements. This
// absorbs both rounding differences of separately converted amounts and operations moved into
// history. With a source balance of 170, no conversion, and 30 of movements after the cut, the
// report becomes 140, whatever it was before: 170 - (r + 30) + r.
void QLM3CompteCopyMaker::MatchBalances(QLMCompte& destination, const MontantSet& sourceBalances)
{
    MontantSet converted;
    converted.prevu = ConvertAmount(sourceBalances.prevu);
    converted.engage = ConvertAmount(sourceBalances.engage);
    converted.pointe = ConvertAmount(sourceBalances.pointe);
    MontantSet report;
    destination.GetReport(report);
    const MontantSet balances = Balances(destination);
    MontantSet adjusted;
    adjusted.prevu = converted.prevu - balances.prevu + report.prevu;
    adjusted.engage = converted.engage - balances.engage + report.engage;
    adjusted.pointe = converted.pointe - balances.pointe + report.pointe;
    destination.SetReport(adjusted);
}

// Runs with the destination's broadcasting off and puts the former setting back on success and on
// failure. A failure is shown to the user here and leaves as code 0, which tells callers that
// nothing more needs reporting.
void QLM3CompteCopyMaker::CopyWithHistory(QLM3Compte& destination, DeviseCode target, CPDate historique)
{
    const bool broadcasting = destination.SetBroadcasting(false);
    const MontantSet sourceBalances = Balances(fSource3);
    ResetCounters(historique);
    try {
        CopyToCompteFile(destination, target, historique);
        // With three plain operations at 512, 768 and 1024 and the third on or after the date, the
        // offset is 1024 - 512 = 512 and the count 1. With none after the date, fEnd is 1280, so
        // the offset is 768 and every slot becomes history. An empty copy gets no history date at
        // all.
        if (historique != 0) {
            if (fCountAll == 0)
                destination.SetHistoriqueCut(0, 0, 0, MontantSet());
            else if (fCountAfter > 0)
                destination.SetHistoriqueCut(historique, fFirstAfter - kHeader, uint16_t(fCountAfter), fAfter);
            else
                destination.SetHistoriqueCut(historique, fEnd - kHeader, 0, MontantSet());
        }
        // Has to follow the cut, which replaces the destination's total with that of the
        // operations after it; the report is computed from that total.
        MatchBalances(destination, sourceBalances);
    } catch (const CPException& e) {
        destination.SetBroadcasting(broadcasting);
        // Code 0 is a refusal or an error already handled, so it passes on without a second alert.
        if (e.GetCode() == 0)
            throw;
        CPShowErrorAlertFromList(e.GetCode(), kErrorList, kCopyError);
        throw CPException(int16_t(0));
    } catch (...) {
        destination.SetBroadcasting(broadcasting);
        CPShowAlertFromList(kErrorList, kCopyError);
        throw CPException(int16_t(0));
    }
    destination.SetBroadcasting(broadcasting);
    destination.SetReload();
    if (Converts())
        fSource3.SetConverted();
}

// No cut is made here: the counters get date 0 and the inherited method ignores historique. Errors
// reach the caller unchanged, without the alert CopyWithHistory shows.
void QLM3CompteCopyMaker::CopyToCompte(QLMCompte& destination, DeviseCode target, CPDate historique)
{
    const MontantSet sourceBalances = Balances(fSource3);
    ResetCounters(0);
    QLMCarbonCompteCopyMaker::CopyToCompte(destination, target, historique);
    MatchBalances(destination, sourceBalances);
    if (Converts())
        fSource3.SetConverted();
}

// ---------------------------------------------------------------------------
// The account file's entry points

void QLM3Compte::CopyCompteTo(QLMCompte& destination, CPSetProgressDialog* progress, DeviseCode devise, CPDate historique)
{
    CPCursorHolder wait;
    QLM3CompteCopyMaker maker(*this, progress);
    maker.CopyToCompte(destination, devise, historique);
}

void QLM3Compte::CopyCompteWithHistory(QLM3Compte& destination, CPSetProgressDialog* progress, DeviseCode devise,
                                       CPDate historique)
{
    CPCursorHolder wait;
    QLM3CompteCopyMaker maker(*this, progress);
    maker.CopyWithHistory(destination, devise, historique);
}

void QLM3Compte::CopyToFile(const CPFileSpec& spec, DeviseCode devise, CPDate historique)
{
    // Replacing the account's own file would destroy what is being copied.
    RefuseOwnFile(spec);
    // Nobody sees the copy before it is whole: it is written without
    // waiting for the disk, synced once, then renamed over the target.
    QLMBuiltCopy built(spec);
    Str255 text;
    CPGetIndString(kLibList, kWorking, text);
    CPSetProgressDialog progress(text, 0, 0);
    QLM3CompteOptions options;
    // The copy leaves with its reload flag set, so its next opening computes everything again and
    // a totals cache would serve nothing.
    options.noTotalsCache = true;
    {
        // The sort orders the copy saves into this account reach its file in one update.
        CPResourceBatch sourceBatch(&fStorage);
        QLM3Compte copy(nullptr, GetGroup(), nullptr, built.GetBuildSpec(), options);
        // Declared after copy because it keeps a reference to it and must be destroyed first.
        QLM3CompteBulkWrite bulk(copy);
        copy.OpenFile(true, true);
        CPResourceBatch batch(&copy.fStorage);
        CopyCompteWithHistory(copy, &progress, devise, historique);
        // Closed here, so that what closing writes (the settings records,
        // the orders the sets store as they go) is in the batch.
        copy.Close();
        copy.WritePreferenceRecords();
        // The sets are destroyed one by one, last made first, an order that clear() would not
        // guarantee. This has to happen before the commit below, since sets may still store their
        // orders as they go.
        while (!copy.fSets.empty())
            copy.fSets.pop_back();
        copy.fIndexes = nullptr;
        batch.Commit();
        // Ended explicitly so that a failed sync raises here and Place is not reached, leaving the
        // target as it was.
        bulk.End();
        sourceBatch.Commit();
    }
    built.Place();
}

// The returned function captures nothing, so it does not depend on this account staying alive.
std::function<bool(const CPFileSpec&, const CPFileSpec&)> QLM3Compte::GetFileReplacer() const
{
    // The resources travel with the data: the copy's side file replaces the
    // account's first, then its data fork, each rename made durable. Cut
    // short between the two, the replacement is finished at the next opening.
    return [](const CPFileSpec& target, const CPFileSpec& copy) {
        const std::string from = CPFileSpecToUTF8Path(copy);
        const std::string to = CPFileSpecToUTF8Path(target);
        std::error_code ec;
        // Nothing has been touched if either data fork is missing. Later failures can return false
        // with the side file already moved, the state FinishReplacement completes.
        if (!fs::exists(from, ec) || !fs::exists(to, ec))
            return false;
        const std::string fromSide = CMacFileStream::SideFilePath(copy);
        if (fs::exists(fromSide, ec)) {
            const std::string toSide = CMacFileStream::SideFilePath(target);
            fs::rename(fromSide, toSide, ec);
            if (ec || CPSyncFolderOf(toSide) != 0)
                return false;
        }
        return PlaceDataFork(from, to);
    };
}

// False does not mean that nothing moved: the rename may have succeeded and the folder sync
// failed. The copy's leftover alias file is removed last, and a failure to remove it is ignored.
bool QLM3Compte::PlaceDataFork(const std::string& from, const std::string& to)
{
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec || CPSyncFolderOf(to) != 0)
        return false;
    fs::remove(from + ".alias.rsrc", ec);
    return true;
}

void QLM3Compte::FinishReplacement(const CPFileSpec& file)
{
    // A copy's data fork without its side file is only left by a replacement
    // cut short once the side file was in place: a built copy places its
    // side files before its data fork.
    CPFileSpec copy;
    if (!GetReplacementSpec(file, copy))
        return;
    const std::string from = CPFileSpecToUTF8Path(copy);
    std::error_code ec;
    // If the copy's side file is still there, the first rename did not take place, so the pair is
    // left alone. The account's own data fork must exist too, as this completes a replacement and
    // does not create a file.
    if (fs::exists(from, ec) && !fs::exists(CMacFileStream::SideFilePath(copy), ec) &&
        fs::exists(CPFileSpecToUTF8Path(file), ec))
        PlaceDataFork(from, CPFileSpecToUTF8Path(file));
}

// The offset counts from the end of the header, whereas fData begins at Base(), so the part to
// drop is the difference. On a fresh copy with offset 512, base is 512 and cut 1024: two slots
// leave memory but stay in the file as history. The cut must fall on a slot boundary, may not move
// backwards, and may equal the end of the data. It is checked before anything changes.
void QLM3Compte::SetHistoriqueCut(CPDate date, uint32_t offset, uint16_t count, const MontantSet& total)
{
    const uint32_t base = kHeaderSize + uint32_t(fInfos.Get(CompteInfos::historiqueOffset));
    const uint32_t cut = kHeaderSize + offset;
    if (cut < base || (cut - base) % kSlotSize != 0 || cut - base > fData.size())
        CPThrowCode(kCPErrIndexOutOfRange);
    fData.erase_front(cut - base);
    // The index holds offsets into fData, which all shift when its front is erased; it is rebuilt
    // on next use.
    ForgetSousSlots();
    fInfos.Set(CompteInfos::historiqueDate, date);
    // Moves Base() forward by the bytes just erased, so EndOfData() stays the same and slot
    // positions in the file remain valid.
    fInfos.Set(CompteInfos::historiqueOffset, int32_t(offset));
    fInfos.Set(CompteInfos::nbOfOperations, count);
    fInfos.Set(CompteInfos::total, total);
    WriteInfos();
}

void QLM3Compte::SetReload()
{
    fInfos.Set(CompteInfos::reload, 1);
    WriteInfos();
}

void QLM3Compte::SetConverted()
{
    fInfos.Set(CompteInfos::converted, 1);
    WriteInfos();
}
