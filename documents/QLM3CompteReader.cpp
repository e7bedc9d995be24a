/*
 * Opens an account file read-only and serves its header values, operations and sub-operations from
 * it. The constructor reads the header, converts it to memory form, validates it, then opens the
 * resource file on which the six sets are built. Slots are loaded later, by the first
 * GetFirstOperation; until then the other three walking methods return false. So a walk has to
 * begin with GetFirstOperation, even when only sub-operations are wanted.
 */
#include "documents/QLM3CompteReader.h"

#include "core/CPException.h"
#include "documents/QLM3Compte.h"
#include "documents/QLM3Operation.h"
#include "documents/QLMCompteReaderSets.h"

namespace {

constexpr CPDataFormat kFileFormat{kCPByteOrderSwapped, kCPCharsetMacRoman, 1};
constexpr int16_t kOpenList = 351, kBadData = 12;

} // namespace

QLM3CompteReader::QLM3CompteReader(const CPFileSpec& spec) : fStream(std::make_unique<CMacFileStream>(spec))
{
    InitCompteInfos(fInfos);
    fStream->Open(kCPReadPermission);
    // Checked before any read, so a file too short for the header gets the damaged-file message.
    if (fStream->GetLength() < QLM3Compte::kHeaderSize)
        throw CPException(1, kOpenList, kBadData);
    QLM3CompteInfos disk;
    fStream->SetMarker(0, kCPFromStart);
    fStream->ReadBytes(disk.Bytes(), QLM3CompteInfos::kSize);
    // The conversion works in place on the disk form, so it comes before the copy, which moves
    // bytes unchanged.
    QLM3CompteInfosFromFormat(disk, &kFileFormat);
    CopyCompteInfosFromDisk(disk, fInfos);
    // A negative offset is refused here because the load casts it to uint32_t: -256 would become
    // 4294967040.
    if (fInfos.Get(CompteInfos::header).Get(CompteDataHeader::marker) != kDataMarker ||
        fInfos.Get(CompteInfos::historiqueOffset) < 0)
        throw CPException(1, kOpenList, kBadData);
    fStorage.SetRefNum(fStream->OpenResourceFile(kCPReadPermission));
    CPResourceStorage* s = &fStorage;
    fCategories = std::make_unique<QLMCompteReaderCategoriesSet>(s);
    fAffectations = std::make_unique<QLMCompteReaderAffectationsSet>(s);
    fModes = std::make_unique<QLMCompteReaderModesSet>(s);
    fTitres = std::make_unique<QLMCompteReaderTitresSet>(s);
    fAffaires = std::make_unique<QLMCompteReaderAffairesSet>(s);
    fTiers = std::make_unique<QLMCompteReaderTiersSet>(s);
}

// The sets go before the stream that holds their resource file.
QLM3CompteReader::~QLM3CompteReader()
{
    fTiers.reset();
    fAffaires.reset();
    fTitres.reset();
    fModes.reset();
    fAffectations.reset();
    fCategories.reset();
    fStream.reset();
}

DeviseCode QLM3CompteReader::GetDevise() { return fInfos.Get(CompteInfos::devise); }
void QLM3CompteReader::GetReport(MontantSet& out) { out = fInfos.Get(CompteInfos::report); }
void QLM3CompteReader::GetSoldes(MontantSet& out) { out = fInfos.Get(CompteInfos::total); }

bool QLM3CompteReader::GetFirstOperation(Operation& out, uint32_t& position)
{
    if (!fLoaded) {
        // The history area holds what the report already counts.
        fSlots.Load(*fStream, QLM3Compte::kHeaderSize + uint32_t(fInfos.Get(CompteInfos::historiqueOffset)));
        // Set only once Load has returned: if it throws, the next call loads again.
        fLoaded = true;
    }
    return fSlots.FirstOperation(out, position);
}

bool QLM3CompteReader::GetNextOperation(Operation& op, uint32_t& position)
{
    return fLoaded && fSlots.NextOperation(op, position);
}

bool QLM3CompteReader::GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position)
{
    return fLoaded && fSlots.FirstSousOperationOf(opDataId, out, position);
}

bool QLM3CompteReader::GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position)
{
    return fLoaded && fSlots.NextSousOperationOf(opDataId, sousOp, position);
}
