// The company file: opening, conversion of a personal group file, the sets,
// the header block, closing, and the history of the sales documents.
#include "group/QLM3UserPreferences.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "platform/MacErrors.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr OSType kCreator = CPFourCC("QlmP");
constexpr OSType kCompanyType = CPFourCC("SOC3");
constexpr OSType kPersonalType = CPFourCC("USR3");
// The size of the in-memory settings record; ReadHeader reads this many bytes from the start of
// the data fork, while the header block written back fills kHeaderSize.
constexpr uint32_t kRecordSize = sizeof(QLMProUserPrefs);
// The first four bytes of the header block and of each history block. ReadHeader compares them in
// both byte orders to learn how the file was written, and CheckHistory refuses a block without
// them.
constexpr uint32_t kMarker = 0xA5B1C91Du;
constexpr uint32_t kBlock = QLM3UserPreferences::kBlockSize;
// The values are stored in the file as byte 4 of a block. The order counts too: the code takes the
// range from kClientBlock to kLigneBlock for the data blocks of a document, so a new kind of data
// block must fall inside it.
enum : uint8_t { kHeaderBlock = 1, kFactureBlock = 2, kClientBlock = 3, kLivraisonBlock = 4, kExtraBlock = 5,
                 kLigneBlock = 6, kEndBlock = 7 };
// Where a document's header block names the ids of its current data blocks.
constexpr size_t kFirstIdAt = sizeof(FactureHeader);
// The two ids form an inclusive range: a data block is current when its own id lies between them.
constexpr size_t kLastIdAt = kFirstIdAt + 4;

// kGroupList is the string list, the others are the indexes of its messages.
enum : int16_t { kGroupList = 603, kBadVersion = 1, kOpening = 2, kBadData = 3, kAskRepair = 4 };

[[noreturn]] void ThrowDamaged() { throw CPException(1, kGroupList, kBadData); }

// Puts the bytes together by hand, so the result does not depend on the host's byte order.
uint32_t BigLong(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The fields of a stored block, in the file's byte order.
uint32_t LongAt(const unsigned char* p, const CPDataFormat& format)
{
    // Copied rather than read through a cast pointer: the ids sit at offsets 14 and 18 of a block,
    // which are not aligned for a 32-bit load.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return CPDataFormatNeedsSwap(&format) ? __builtin_bswap32(v) : v;
}
void PutLong(unsigned char* p, uint32_t v, const CPDataFormat& format)
{
    if (CPDataFormatNeedsSwap(&format))
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}
// The layout that the block code relies on: marker at 0, type at 4, deleted flag at 5, the block's
// own id at 14, and in a data block the id of its document at 18 and the record from 22 on. Type
// and flag are single bytes, so they need no swap.
uint8_t TypeOf(const unsigned char* block) { return block[4]; }
bool IsDeleted(const unsigned char* block) { return block[5] != 0; }

// The field where picks the storage the set is created on: the group file, or the one answered for
// the customer or the article side file.
struct SetEntry {
    OSType type;
    enum Where : uint8_t { kMain, kTiers, kArticles } where;
};
// The group's sets, in their order of creation.
constexpr SetEntry kSetOrder[] = {
    {CPFourCC("HIER"), SetEntry::kMain}, {CPFourCC("PREF"), SetEntry::kMain},
    {CPFourCC("CPTE"), SetEntry::kMain}, {CPFourCC("CEVT"), SetEntry::kMain},
    {CPFourCC("DEVI"), SetEntry::kMain}, {CPFourCC("MODE"), SetEntry::kMain},
    {CPFourCC("CATE"), SetEntry::kMain}, {CPFourCC("AFFE"), SetEntry::kMain},
    {CPFourCC("PBDG"), SetEntry::kMain}, {CPFourCC("PBDX"), SetEntry::kMain},
    {CPFourCC("FLTR"), SetEntry::kMain}, {CPFourCC("FLTS"), SetEntry::kMain},
    {CPFourCC("TIER"), SetEntry::kMain}, {CPFourCC("SEL "), SetEntry::kMain},
    {CPFourCC("FSEL"), SetEntry::kMain}, {CPFourCC("UCOL"), SetEntry::kMain},
    {CPFourCC("LCOL"), SetEntry::kMain}, {CPFourCC("FCOL"), SetEntry::kMain},
    {CPFourCC("MODD"), SetEntry::kMain}, {CPFourCC("CALC"), SetEntry::kMain},
    {CPFourCC("WPOS"), SetEntry::kMain}, {CPFourCC("DPOS"), SetEntry::kMain},
    {CPFourCC("FMTX"), SetEntry::kMain}, {CPFourCC("NotT"), SetEntry::kMain},
    {CPFourCC("NotS"), SetEntry::kMain}, {CPFourCC("NotI"), SetEntry::kMain},
    {CPFourCC("TVA "), SetEntry::kMain}, {CPFourCC("DTVA"), SetEntry::kMain},
    {CPFourCC("AFFA"), SetEntry::kMain}, {CPFourCC("IMMO"), SetEntry::kMain},
    {CPFourCC("FCAT"), SetEntry::kMain}, {CPFourCC("EXTL"), SetEntry::kMain},
    {CPFourCC("EXID"), SetEntry::kTiers}, {CPFourCC("CLFO"), SetEntry::kTiers},
    {CPFourCC("ARTI"), SetEntry::kArticles},
};

} // namespace

QLM3UserPreferences::QLM3UserPreferences(const QLMUserServices& services, const CPFileSpec& spec,
                                         CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables)
    : QLMCarbonUserSociete(services, spec, nextFunctions, nextVariables)
{
}

QLM3UserPreferences::~QLM3UserPreferences()
{
    // The synchroniser works on the open group: it goes first.
    StopSynchronizer();
    // The settings the modules hand over as they close go with the closing's.
    CPChangedRecordsHold modules(ChangedPrefs());
    Close();
    // False when Open threw before its checks and first writes were done. Nothing is written then,
    // and the file stays as the failed opening left it.
    if (fFileOpen) {
        try {
            WriteChangedHeaderBlock();
        } catch (...) {
            // The header of the last change is on disk already.
        }
        // The settings records and the sets' orders reach the file in one update.
        bool batch = false;
        // The batch opens before the held module settings are released, so that they, the settings
        // records and whatever the sets write as they are destroyed are committed together. The
        // sets go from the last created to the first, and fOrder, which holds plain pointers to
        // them, is emptied before fGroupSets goes.
        try {
            fStorage.BeginBatch();
            batch = true;
            modules.Release();
            SavePrefsRecords();
            while (!fSets.empty())
                fSets.pop_back();
            fOrder.clear();
            fGroupSets.reset();
            fStorage.CommitBatch();
        } catch (...) {
            // Aborted only if BeginBatch succeeded; a failure of BeginBatch itself leaves no batch
            // to abort.
            if (batch)
                fStorage.AbortBatch();
        }
    }
    // Reached with sets left when the file was not fully open or the batch failed midway. After a
    // normal closing the containers are empty and this does nothing.
    try {
        while (!fSets.empty())
            fSets.pop_back();
        fOrder.clear();
        fGroupSets.reset();
    } catch (...) {
    }
    // The streams go last, because the storages used by the sets hold reference numbers that these
    // streams opened.
    fTiersStream.reset();
    fArticlesStream.reset();
    fStream.reset();
}

// ---------------------------------------------------------------------------
// Opening

void QLM3UserPreferences::Open(bool create, bool flag2, bool repair, bool remember, bool keepCut)
{
    fStream = std::make_unique<CMacFileStream>(fSpec);
    const std::string path = CPFileSpecToUTF8Path(fSpec);
    std::error_code ec;
    const bool existed = fs::exists(path, ec);
    if (!existed)
        fStream->Create(kCreator, kCompanyType, false, true);
    if (!fs::exists(CMacFileStream::SideFilePath(fSpec), ec))
        fStream->CreateResourceFile(true);
    fStream->Open(kCPReadWritePermission);
    fStorage.SetRefNum(fStream->OpenResourceFile(kCPReadWritePermission));

    // The file is read and checked before anything is written, so that a
    // refused or declined opening leaves it as it was.
    const bool fresh = create || !existed;
    // Three ways lead on from here: a fresh file gets a new header, a personal file is converted,
    // and a company file is read, asked for its password and checked. In the last case nothing of
    // the header or history is written before ApplyHistoryCheck.
    bool converted = false;
    HistoryCheck check;
    if (fresh) {
        InitNewHeader();
    } else if (!(converted = ConvertPersonalFile())) {
        ReadHeader();
        if (!CheckPassword())
            CPThrowCode(kCPErrAbandoned);
        check = CheckHistory();
    }
    // Before BuildSets, which binds each new set to a storage as it creates it.
    OpenSideFile("Tiers.rsrc", fTiersStream, fTiersStorage);
    OpenSideFile("Articles.rsrc", fArticlesStream, fArticlesStorage);
    BuildSets();
    LoadPrefsRecords();
    if (fresh || converted) {
        ProUserPrefs().Set(QLMProUserPrefs::reload, 1);
        // A fresh or converted file starts with no history. The header is written first and the
        // fork is then cut right behind it, which removes what a former content left there.
        fHistory.clear();
        ForgetDataBlocks();
        fFreeFrom = 0;
        WriteHeaderBlock();
        CutDataFork(kHeaderSize);
        // The file type changes after the header is in place. A stop in between leaves a personal
        // type over a company marker, the case that ConvertPersonalFile recognises and puts right.
        if (converted) {
            fStream->SetFileType(kCompanyType);
            fStream->SetCreator(kCreator);
        }
    } else {
        ApplyHistoryCheck(check, keepCut);
    }
    // From here on each change of the header or of a settings record is written when it is made.
    fFileOpen = true;
    // The base class opens after fFileOpen is set, so header changes reported through
    // HeaderChanged during its opening are written.
    QLMCarbonUserSociete::Open(create, flag2, repair, remember, keepCut);
    AfterOpen();
    // The synchroniser starts last, when header, history and sets are ready for it to work on.
    QLMUserSynchroPrefs synchro;
    GetSynchroPrefs(synchro);
    if (synchro.Get(QLMUserSynchroPrefs::on))
        StartSynchronizer(true, false);
}

void QLM3UserPreferences::OpenSideFile(const char* name, std::unique_ptr<CMacFileStream>& stream,
                                       MacResourceStorage& storage)
{
    const fs::path side = fs::path(CPFileSpecToUTF8Path(fSpec)).parent_path() / name;
    std::error_code ec;
    // A missing side file is no error: the stream stays null and the opening goes on.
    if (!fs::is_regular_file(side, ec))
        return;
    try {
        CPFileSpec spec;
        if (!CPUTF8PathToFileSpec(side.string(), spec))
            return;
        // Held in a local until its resource fork is open, so the member stream is set only when
        // the storage has a valid reference number.
        auto opened = std::make_unique<CMacFileStream>(spec);
        storage.SetRefNum(opened->OpenResourceFileInFork(kCPReadWritePermission, false));
        stream = std::move(opened);
    } catch (const CPException& e) {
        // The storage lets go of the reference number before the stream that opened it is
        // destroyed.
        storage.SetRefNum(0);
        stream.reset();
        // Held by another program: opening over the group file would hide
        // what is entered meanwhile once the side file is used again.
        if (e.GetCode() == kMacOpWrErr)
            throw;
    } catch (...) {
        // Without it, its records live in the group file.
        storage.SetRefNum(0);
        stream.reset();
    }
}

// Walks kSetOrder once. A type that the base class's sets already cover is only listed in fOrder;
// the others are created here and owned by fSets. fOrder owns nothing, so it must be cleared
// before either owner gives up its sets.
void QLM3UserPreferences::BuildSets()
{
    fGroupSets = CreateSets(&fStorage);
    for (const SetEntry& entry : kSetOrder) {
        if (CPResourceSet* own = GroupSet(entry.type)) {
            fOrder.push_back(own);
            continue;
        }
        CPResourceStorage* storage = entry.where == SetEntry::kTiers      ? GetTiersStorage()
                                     : entry.where == SetEntry::kArticles ? GetArticlesStorage()
                                                                          : &fStorage;
        fSets.push_back(NewGroupSet(entry.type, storage));
        fOrder.push_back(fSets.back().get());
    }
}

// Answers the base class's own set of a type, or null when it has none or the sets are not created
// yet. A getter that answers null is passed over.
CPResourceSet* QLM3UserPreferences::GroupSet(ResType type) const
{
    if (!fGroupSets)
        return nullptr;
    CPResourceSet* const sets[] = {
        fGroupSets->GetResIndexesSet(), fGroupSets->GetPreferencesSet(), fGroupSets->GetRudavarSet(),
        fGroupSets->GetRudavarEventsSet(), fGroupSets->GetDevisesSet(), fGroupSets->GetModesSet(),
        fGroupSets->GetCategoriesSet(), fGroupSets->GetAffectationsSet(), fGroupSets->GetPostesSet(),
        fGroupSets->GetPostesExtraSet(), fGroupSets->GetFiltersSet(), fGroupSets->GetFiltersSetsSet(),
        fGroupSets->GetDicoSet(), fGroupSets->GetOpSelectionsSet(), fGroupSets->GetColumnsSet(),
        fGroupSets->GetListColumnsSet()};
    for (CPResourceSet* set : sets)
        if (set && set->GetType() == type)
            return set;
    return nullptr;
}

// The base class's sets come before those created here, the same precedence as in BuildSets, so a
// type has one answer. Null for an unknown type.
CPResourceSet* QLM3UserPreferences::GetSet(ResType type) const
{
    if (CPResourceSet* set = GroupSet(type))
        return set;
    for (const auto& set : fSets)
        if (set && set->GetType() == type)
            return set.get();
    return nullptr;
}

// Sets up the header in memory without writing it; the caller does that. The fields not named here
// keep the values the record already has. With historiqueOffset at 0 the history begins directly
// behind the header block.
void QLM3UserPreferences::InitNewHeader()
{
    QLMProUserPrefs& prefs = ProUserPrefs();
    UserDataHeader header = prefs.Get(QLMProUserPrefs::header);
    header.Set(UserDataHeader::marker, kMarker);
    header.Set(UserDataHeader::type, kHeaderBlock);
    header.Set(UserDataHeader::creation, CPGetCurrentDate());
    prefs.Set(QLMProUserPrefs::header, header);
    prefs.Set(QLMProUserPrefs::fileVersion, 0);
    prefs.Set(QLMProUserPrefs::creatorAppVersion, 9);
    prefs.Set(QLMProUserPrefs::autoIncrement, 0);
    prefs.Set(QLMProUserPrefs::nbOfFactures, 0u);
    prefs.Set(QLMProUserPrefs::historiqueOffset, 0);
    prefs.Set(QLMProUserPrefs::crypt, 1);
}

// A personal group file: its settings and colours go into the header record.
// Where the volume keeps no file types, a ".grp" name tells it. A file whose
// data fork already begins with a company header was converted by an
// opening that stopped before it could change the file's type, or on such a
// volume: it is a company file.
bool QLM3UserPreferences::ConvertPersonalFile()
{
    const OSType type = fStream->GetFileType();
    const bool personal =
        type == kPersonalType ||
        (type == 0 && fs::path(CPFileSpecToUTF8Path(fSpec)).extension() == ".grp");
    if (!personal)
        return false;
    // A file shorter than a header block cannot hold a company header, so the marker is looked for
    // only from that length on.
    const uint32_t length = fStream->GetLength();
    unsigned char marker[4] = {};
    if (length >= kHeaderSize) {
        fStream->SetMarker(0, kCPFromStart);
        fStream->ReadBytes(marker, 4);
        uint32_t host;
        std::memcpy(&host, marker, 4);
        // Either byte order will do here. Answering false sends Open on to ReadHeader, which works
        // out the order and reads the file as a company file.
        if (BigLong(marker) == kMarker || host == kMarker) {
            fStream->SetFileType(kCompanyType);
            fStream->SetCreator(kCreator);
            return false;
        }
    }
    QLMStdUserPrefs std;
    InitQLMStdUserPrefs(std);
    InitQLMStdUserPrefsDefaults(std);
    // A short read leaves the defaults: they go to the file's form first.
    QLMStdUserPrefsToFormat(std, &fFormat);
    // A personal file may be shorter than the record. With 100 bytes in the file, those 100
    // replace the defaults and the rest of the record keeps them; a longer file is read up to
    // kStdPrefsSize.
    const uint32_t count = std::min(length, kStdPrefsSize);
    if (count > 0) {
        fStream->SetMarker(0, kCPFromStart);
        fStream->ReadBytes(std.Bytes(), count);
    }
    // File bytes and defaults are now in the same form, so one conversion brings the whole record
    // back to the host's.
    QLMStdUserPrefsFromFormat(std, &fFormat);
    InitNewHeader();
    QLMProUserPrefs& prefs = ProUserPrefs();
    prefs.Set(QLMProUserPrefs::decimales, std.Get(QLMStdUserPrefs::decimales));
    prefs.Set(QLMProUserPrefs::milliers, std.Get(QLMStdUserPrefs::milliers));
    prefs.Set(QLMProUserPrefs::showToolBar, std.Get(QLMStdUserPrefs::showToolBar));
    prefs.Set(QLMProUserPrefs::toolBarPos, std.Get(QLMStdUserPrefs::toolBarPos));
    // Copies 896 bytes as they are, from offset 8 of the personal record to offset 314 of the
    // company one. Both records are in host form here, and this stretch must keep the same layout
    // in both.
    std::memcpy(prefs.Bytes() + 314, std.Bytes() + 8, 896);
    prefs.Set(QLMProUserPrefs::columnsSep, std.Get(QLMStdUserPrefs::columnsSep));
    prefs.Set(QLMProUserPrefs::linesSep, std.Get(QLMStdUserPrefs::linesSep));
    prefs.Set(QLMProUserPrefs::titresQtyDecimals, std.Get(QLMStdUserPrefs::titresQtyDecimals));
    prefs.Set(QLMProUserPrefs::resultDecimals, std.Get(QLMStdUserPrefs::resultDecimals));
    return true;
}

void QLM3UserPreferences::ReadHeader()
{
    const uint32_t length = fStream->GetLength();
    if (length < kHeaderSize)
        ThrowDamaged();
    // Read into a local record, so that ProUserPrefs keeps its content if the header is refused.
    QLMProUserPrefs disk;
    fStream->SetMarker(0, kCPFromStart);
    fStream->ReadBytes(disk.Bytes(), kRecordSize);
    // The marker tells the header's byte order; a group of 0 decimals is no
    // different from any other.
    uint32_t host;
    std::memcpy(&host, disk.Bytes(), 4);
    // The marker is tried first as big-endian bytes, then as a native value. The format chosen
    // here serves for reading and for writing, so a file keeps the byte order it came with.
    if (BigLong(disk.Bytes()) == kMarker)
        fFormat = CPDataFormat{kCPByteOrderSwapped, kCPCharsetMacRoman, 1};
    else if (host == kMarker)
        fFormat = CPNativeDataFormat();
    else
        ThrowDamaged();
    QLMProUserPrefsFromFormat(disk, &fFormat);
    if (disk.Get(QLMProUserPrefs::fileVersion) != 0)
        throw CPException(1, kGroupList, kBadVersion);
    // The history may start further on than the header block, but not outside the file. The sum is
    // made in 64 bits, so a large offset cannot wrap round and pass the test.
    const int32_t history = disk.Get(QLMProUserPrefs::historiqueOffset);
    if (history < 0 || uint64_t(kHeaderSize) + uint64_t(history) > length)
        ThrowDamaged();
    // Assigned before Base is called, which takes historiqueOffset from this record.
    ProUserPrefs() = disk;
    const uint32_t base = Base();
    // The whole history is kept in memory; later reads use this copy, and writes go to the file
    // and to it. A header with nothing behind it gives an empty history and no read.
    fHistory.assign(length - base, 0);
    ForgetDataBlocks();
    fFreeFrom = 0;
    if (!fHistory.empty()) {
        fStream->SetMarker(int32_t(base), kCPFromStart);
        fStream->ReadBytes(fHistory.data(), uint32_t(fHistory.size()));
    }
}

// ---------------------------------------------------------------------------
// Header block

void QLM3UserPreferences::WriteHeaderBlock()
{
    // While document headers are held, the block is only noted as due. WriteHeldHeaders empties
    // the list and then calls back here for the real write.
    if (!fHeldHeaders.empty()) {
        // Its count goes to disk after the document headers it counts.
        fHeaderBlockHeld = true;
        return;
    }
    QLMProUserPrefs& prefs = ProUserPrefs();
    UserDataHeader header = prefs.Get(QLMProUserPrefs::header);
    header.Set(UserDataHeader::marker, kMarker);
    header.Set(UserDataHeader::type, kHeaderBlock);
    header.Set(UserDataHeader::modification, CPGetCurrentDate());
    prefs.Set(QLMProUserPrefs::header, header);
    prefs.Set(QLMProUserPrefs::modificationAppVersion, 9);
    // The conversion works on a copy, since the record in memory must stay in the host's form.
    QLMProUserPrefs disk = prefs;
    QLMProUserPrefsToFormat(disk, &fFormat);
    unsigned char block[kHeaderSize] = {};
    std::memcpy(block, disk.Bytes(), kRecordSize - 1);
    WriteDataFork(0, block, kHeaderSize);
    // Remembered after the marker and dates are set, so the comparison in WriteChangedHeaderBlock
    // finds no difference until something else changes.
    fWrittenPrefs = prefs;
    fHeaderWritten = true;
}

void QLM3UserPreferences::WriteChangedHeaderBlock()
{
    // A header as last written is not written again (with a new modification date).
    if (!fHeaderWritten || std::memcmp(ProUserPrefs().Bytes(), fWrittenPrefs.Bytes(), sizeof fWrittenPrefs) != 0)
        WriteHeaderBlock();
}

// During the opening the changes stay in memory, because Open writes the header itself once the
// file is accepted.
void QLM3UserPreferences::HeaderChanged()
{
    if (fFileOpen)
        WriteHeaderBlock();
}

bool QLM3UserPreferences::GetPassword(StringPtr out) const
{
    CPUnscramblePString(GetProUserPrefs().Text(QLMProUserPrefs::passWord), 1, out);
    return out[0] != 0;
}

// A null password is stored like an empty one, as a cleared field.
void QLM3UserPreferences::SetPassword(ConstStringPtr password)
{
    Str255 scrambled = {0};
    if (password && password[0] != 0)
        CPScramblePString(password, 1, scrambled);
    QLMProUserPrefs& prefs = ProUserPrefs();
    // The whole field is cleared first, so a shorter password leaves no bytes of a longer one
    // behind it. The copy then takes the length byte and the characters: 8 characters make 9
    // bytes.
    std::memset(prefs.Text(QLMProUserPrefs::passWord), 0, CPText<256>::kSize);
    std::memcpy(prefs.Text(QLMProUserPrefs::passWord), scrambled, size_t(scrambled[0]) + 1);
    prefs.Set(QLMProUserPrefs::crypt, 1);
    WriteHeaderBlock();
}

// ---------------------------------------------------------------------------
// The data fork

void QLM3UserPreferences::WriteDataFork(uint32_t offset, const void* bytes, uint32_t count)
{
    fStream->SetMarker(int32_t(offset), kCPFromStart);
    fStream->WriteBytes(bytes, count);
    SyncDataFork();
}

void QLM3UserPreferences::CutDataFork(uint32_t length)
{
    fStream->SetLength(length);
    SyncDataFork();
}

// Outside a bulk write the change is flushed at once. Inside one it is only noted, so a run of
// writes costs one flush when the outermost EndBulkWrite comes.
void QLM3UserPreferences::SyncDataFork()
{
    if (fBulkDepth > 0)
        fSyncPending = true;
    else
        fStream->Flush();
}

void QLM3UserPreferences::EndBulkWrite()
{
    // Bulk writes nest, and an inner end only lowers the depth.
    if (--fBulkDepth > 0)
        return;
    fHoldHeaders = false;
    // The data blocks are flushed before the held headers are written, so a header on disk does
    // not name blocks that are not there yet. The flag is cleared before the flush, which may
    // throw.
    if (std::exchange(fSyncPending, false) && fStream)
        fStream->Flush();
    if (!fHeldHeaders.empty() || !fHeldFrees.empty())
        WriteHeldHeaders();
}

void QLM3UserPreferences::WriteHeldHeaders()
{
    // The list is taken over and emptied first; WriteHeaderBlock would go on deferring as long as
    // fHeldHeaders had an entry.
    std::vector<size_t> held = std::move(fHeldHeaders);
    fHeldHeaders.clear();
    // A document stored twice in the same bulk write is listed twice. Sorting also brings
    // neighbouring blocks together for the loop below.
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    // The headers as memory holds them now: a document deleted since is
    // written deleted. Then the header block with its count.
    ++fBulkDepth;
    try {
        // Writes neighbours in one go. Held offsets 0, 1 and 3, counted in blocks, make two
        // writes: blocks 0 to 1, then block 3. The raised bulk depth keeps WriteDataFork from
        // flushing after each of them.
        for (size_t i = 0; i < held.size();) {
            size_t end = i + 1;
            while (end < held.size() && held[end] == held[end - 1] + kBlock)
                ++end;
            WriteDataFork(PositionOf(held[i]), fHistory.data() + held[i], uint32_t((end - i) * kBlock));
            i = end;
        }
    } catch (...) {
        --fBulkDepth;
        fSyncPending = false;
        fHeaderBlockHeld = false;
        throw;
    }
    fSyncPending = false;
    // The new headers must be on disk before the old data blocks are freed: until then the old
    // header there may still name those blocks.
    if (!held.empty())
        fStream->Flush();
    fHeldOnDisk.clear();
    // The blocks the headers no longer name, freed with the header block's write.
    std::vector<size_t> frees = std::move(fHeldFrees);
    fHeldFrees.clear();
    try {
        // A block may be listed and yet be gone already, for instance freed by a deletion since,
        // so those marked deleted are passed over.
        for (size_t off : frees)
            if (off + kBlock <= fHistory.size() && !IsDeleted(fHistory.data() + off))
                MarkBlockDeleted(off);
    } catch (...) {
        --fBulkDepth;
        fSyncPending = false;
        fHeaderBlockHeld = false;
        throw; // the next opening frees what no header names
    }
    --fBulkDepth;
    fSyncPending = false;
    // Written also when only blocks were freed: the depth is back down, so this write flushes the
    // deletion marks along with the header.
    if (std::exchange(fHeaderBlockHeld, false) || !frees.empty())
        WriteHeaderBlock();
}

void QLM3UserPreferences::HoldHeader(size_t offset, const unsigned char* block, const unsigned char* onDisk)
{
    // Only the first state is kept for an offset: held twice, a document still goes back to what
    // the disk has. The copy must come before PutInHistory, since onDisk may point into the
    // history that is about to be overwritten.
    if (!fHeldOnDisk.contains(offset))
        fHeldOnDisk.emplace(offset, std::vector<unsigned char>(onDisk, onDisk + kBlock));
    fHeldHeaders.push_back(offset);
    PutInHistory(offset, block, 1);
}

void QLM3UserPreferences::DropHeld()
{
    // Memory as the disk holds it: a new document's placeholder, a changed
    // one's header before the change; the data blocks written meanwhile are
    // named by no header, and the next opening frees them.
    for (const auto& [offset, bytes] : fHeldOnDisk)
        PutInHistory(offset, bytes.data(), 1);
    // With both lists empty, the EndBulkWrite that follows has no header to write and no block to
    // free. The blocks in fHeldFrees must stay, because the restored headers name them again.
    fHeldOnDisk.clear();
    fHeldHeaders.clear();
    fHeldFrees.clear();
    fHeaderBlockHeld = false;
    // The index still lists the data blocks of the dropped documents; it is built again from the
    // history at the next search.
    ForgetDataBlocks();
    FacturesChanged();
}

void QLM3UserPreferences::BeginFacturesTogether()
{
    // The count is saved at the outermost level only, so a nested group does not replace the value
    // to go back to.
    if (fTogetherDepth++ == 0)
        fTogetherCount = GetProUserPrefs().Get(QLMProUserPrefs::nbOfFactures);
    BeginBulkWrite();
    fHoldHeaders = true;
}

void QLM3UserPreferences::EndFacturesTogether(bool keep)
{
    // Only the outermost end can drop the documents. An inner end with keep false just closes its
    // bulk write, and the outer one decides for the whole group.
    if (--fTogetherDepth > 0 || keep) {
        EndBulkWrite();
        return;
    }
    // Must come before EndBulkWrite, which would otherwise write the held headers to disk.
    DropHeld();
    // The count goes back but autoIncrement does not: the ids handed out meanwhile are on data
    // blocks in the file and must not be given again. That difference is what makes the header
    // block be written below.
    ProUserPrefs().Set(QLMProUserPrefs::nbOfFactures, fTogetherCount);
    EndBulkWrite();
    // Nothing kept: the file stays as it was unless the header moved meanwhile.
    WriteChangedHeaderBlock();
}

void QLM3UserPreferences::StoreFacturesTogether(const std::function<void()>& store)
{
    // If store throws, the destructor of the scope still ends the bulk write, and the documents
    // completed before the failure get their headers. On success End is called directly, so that a
    // failing write reaches the caller instead of being swallowed.
    BulkScope bulk(*this);
    fHoldHeaders = true;
    store();
    bulk.End();
}

QLM3UserPreferences::BulkScope::~BulkScope()
{
    try {
        if (fGroup)
            fGroup->EndBulkWrite();
    } catch (...) {
        // A failed sync shows again at the next write.
    }
}

void QLM3UserPreferences::BulkScope::End()
{
    // The pointer is cleared before the end is run: if EndBulkWrite throws, the destructor finds
    // null and does not lower the depth a second time.
    QLM3UserPreferences* group = fGroup;
    fGroup = nullptr;
    if (group)
        group->EndBulkWrite();
}

// Where the history begins in the file. Positions handed to callers count from the start of the
// file, while offsets inside this class count from here.
uint32_t QLM3UserPreferences::Base() const
{
    return kHeaderSize + uint32_t(GetProUserPrefs().Get(QLMProUserPrefs::historiqueOffset));
}

// ---------------------------------------------------------------------------
// The history at opening

QLM3UserPreferences::HistoryCheck QLM3UserPreferences::CheckHistory()
{
    Str255 message;
    CPSetProgressDialog progress(GetAppListString(kGroupList, kOpening, message), 0, 0);
    HistoryCheck check;
    const size_t size = fHistory.size();
    // A block cut short by an interrupted append is dropped.
    check.end = size - size % kBlock;
    // The range of data block ids that a live header names.
    struct Live {
        uint32_t first, last;
    };
    std::unordered_map<int32_t, Live> headers;
    const uint32_t counter = uint32_t(GetProUserPrefs().Get(QLMProUserPrefs::autoIncrement));
    for (size_t off = 0; off < check.end; off += kBlock) {
        const unsigned char* block = fHistory.data() + off;
        const uint8_t type = TypeOf(block);
        if (LongAt(block, fFormat) != kMarker || type < kFactureBlock || type > kEndBlock)
            ThrowDamaged();
        // What follows an end block is not looked at; the end moves back to it, and
        // ApplyHistoryCheck cuts the file there.
        if (type == kEndBlock) {
            check.end = off;
            break;
        }
        const uint32_t id = LongAt(block + 14, fFormat);
        check.highest = std::max(check.highest, id);
        // In a data block offset 18 holds the id of its document, which counts towards the highest
        // id too. In a document's header block the ids of its blocks stand elsewhere, so that
        // offset is not read as one.
        if (type != kFactureBlock)
            check.highest = std::max(check.highest, LongAt(block + 18, fFormat));
        else if (!IsDeleted(block) && id != 0) {
            ++check.count;
            // An id above the counter belongs to a document stored after the header block was last
            // written.
            if (id > counter)
                ++check.uncounted;
            headers[int32_t(id)] = {LongAt(block + kFirstIdAt, fFormat), LongAt(block + kLastIdAt, fFormat)};
        }
        // Widened to 64 bits before multiplying by 100, which would overflow 32 bits for a history
        // above some 42 MB.
        progress.SetValue(int16_t(uint64_t(off + kBlock) * 100 / size));
    }
    progress.SetValue(100);
    // Data blocks of a document whose write did not finish belong to no header.
    for (size_t off = 0; off < check.end; off += kBlock) {
        // A second pass is needed because a document's data blocks are written before its header
        // and often lie in front of it. The table of live headers has to be complete before a
        // block can be called an orphan.
        const unsigned char* block = fHistory.data() + off;
        if (TypeOf(block) == kFactureBlock || IsDeleted(block))
            continue;
        const int32_t owner = int32_t(LongAt(block + 18, fFormat));
        const auto live = headers.find(owner);
        if (live == headers.end() || !BelongsTo(block, owner, live->second.first, live->second.last))
            check.orphans.push_back(off);
    }
    // A document is stored before the header block that counts it: a stop
    // between the two leaves the count short by the documents stored since,
    // whose ids the header's counter does not reach yet. That is no damage,
    // and the count is put right without a question.
    const int16_t stored = int16_t(GetProUserPrefs().Get(QLMProUserPrefs::nbOfFactures));
    // With 10 in the header, 12 found and 2 of them above the counter, 10 + 2 = 12 and nothing is
    // asked. With 12 found and none above it, the user is asked and may give up the opening. A
    // stored count of zero or less asks nothing.
    if (stored > 0 && stored != int16_t(check.count) && int16_t(stored + check.uncounted) != int16_t(check.count) &&
        !CPAskOkCancel(GetAppListString(kGroupList, kAskRepair, message)))
        CPThrowCode(kCPErrAbandoned);
    return check;
}

// Carries out what CheckHistory found. The cut comes first; the orphans lie in front of check.end,
// so their offsets stay valid. The corrected count and counter are written at the end.
void QLM3UserPreferences::ApplyHistoryCheck(const HistoryCheck& check, bool keepCut)
{
    if (check.end < fHistory.size()) {
        // The bytes about to be cut are kept in memory when the caller wants them.
        if (keepCut)
            fCut.assign(fHistory.begin() + long(check.end), fHistory.end());
        fHistory.resize(check.end);
        ForgetDataBlocks();
        fFreeFrom = std::min(fFreeFrom, fHistory.size());
        CutDataFork(PositionOf(check.end));
    }
    for (size_t off : check.orphans)
        MarkBlockDeleted(off);
    QLMProUserPrefs& prefs = ProUserPrefs();
    prefs.Set(QLMProUserPrefs::nbOfFactures, check.count);
    // A header not rewritten before an interruption may lag behind the blocks.
    if (uint32_t(prefs.Get(QLMProUserPrefs::autoIncrement)) < check.highest)
        prefs.Set(QLMProUserPrefs::autoIncrement, int32_t(check.highest));
    WriteHeaderBlock();
}

// ---------------------------------------------------------------------------
// Blocks

bool QLM3UserPreferences::OffsetOf(uint32_t position, size_t& out) const
{
    // Refuses a position in front of the history, one that is not on a block boundary, and one
    // whose block is not wholly in memory. With the base at B, B + 2 blocks gives the offset of
    // the third block, and B + 1 byte is refused.
    const uint32_t base = Base();
    if (position < base || (position - base) % kBlock != 0 || size_t(position - base) + kBlock > fHistory.size())
        return false;
    out = position - base;
    return true;
}

// Tells whether a block is a live data block of document id and within its current range. Both
// limits count: with 51 to 54, blocks 51 and 54 belong and 50 does not.
bool QLM3UserPreferences::BelongsTo(const unsigned char* block, int32_t id, uint32_t first, uint32_t last) const
{
    const uint8_t type = TypeOf(block);
    if (IsDeleted(block) || type < kClientBlock || type > kLigneBlock || int32_t(LongAt(block + 18, fFormat)) != id)
        return false;
    // A range of 0 to 0 stands for no restriction, so the document's id alone decides.
    // FreeDataBlocks uses this to find older blocks as well.
    if (first == 0 && last == 0)
        return true;
    const uint32_t own = LongAt(block + 14, fFormat);
    return own >= first && own <= last;
}

void QLM3UserPreferences::ForgetDataBlocks() const
{
    fDataBlocks.clear();
    fDataBlocksBuilt = false;
}

// Answers the offsets where data blocks of a document may be. Entries are not taken out when a
// block is deleted or reused for another document, so callers must check each one with BelongsTo.
std::vector<size_t> QLM3UserPreferences::DataBlockCandidates(int32_t id) const
{
    // Built at the first request by one walk through the history; afterwards PutInHistory adds to
    // it.
    if (!fDataBlocksBuilt) {
        for (size_t off = 0; off + kBlock <= fHistory.size(); off += kBlock) {
            const unsigned char* block = fHistory.data() + off;
            const uint8_t type = TypeOf(block);
            if (!IsDeleted(block) && type >= kClientBlock && type <= kLigneBlock)
                fDataBlocks[int32_t(LongAt(block + 18, fFormat))].push_back(off);
        }
        fDataBlocksBuilt = true;
    }
    const auto found = fDataBlocks.find(id);
    if (found == fDataBlocks.end())
        return {};
    // An offset written again for the same document is listed twice.
    std::vector<size_t>& offsets = found->second;
    // Sorted by offset, which gives the lines of a document in the order StoreDataBlocks laid them
    // down. A copy is returned, so the caller may change blocks while going through it.
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

// Picks the next deleted block, or a place behind the end when none is left. Nothing is reserved
// in the history itself; the taken list is what prevents a block from being picked twice before it
// is written. With three blocks of which the second is deleted, three calls give blocks 2, 4 and
// 5.
size_t QLM3UserPreferences::TakeFreeBlock(std::vector<size_t>& taken)
{
    // Blocks are taken in file order: the search goes on after the last one
    // taken, so a document of many blocks scans the history once.
    const bool first = taken.empty();
    size_t off = first ? fFreeFrom : taken.back() + kBlock;
    while (off + kBlock <= fHistory.size() && !IsDeleted(fHistory.data() + off))
        off += kBlock;
    if (off + kBlock > fHistory.size())
        off = std::max(off, fHistory.size());
    // fFreeFrom is the offset before which no block is free. It moves on the first pick only,
    // since later picks pass over blocks that are taken but still marked deleted.
    if (first)
        fFreeFrom = std::min(off, fHistory.size());
    taken.push_back(off);
    return off;
}

void QLM3UserPreferences::WriteBlock(size_t offset, const unsigned char* block) { WriteBlocks(offset, block, 1); }

void QLM3UserPreferences::WriteBlocks(size_t offset, const unsigned char* blocks, size_t count)
{
    // On disk first: a failed write leaves the memory as the file.
    WriteDataFork(PositionOf(offset), blocks, uint32_t(count * kBlock));
    PutInHistory(offset, blocks, count);
}

// Updates the copy in memory without touching the file. The offset must not lie beyond the end,
// since the part that does not fit is appended. With 5 blocks held, 3 blocks put at the fifth
// replace one and append two.
void QLM3UserPreferences::PutInHistory(size_t offset, const unsigned char* blocks, size_t count)
{
    const size_t bytes = count * kBlock;
    const size_t inPlace = offset < fHistory.size() ? std::min(bytes, fHistory.size() - offset) : 0;
    if (inPlace)
        std::memcpy(fHistory.data() + offset, blocks, inPlace);
    if (inPlace < bytes)
        fHistory.insert(fHistory.end(), blocks + inPlace, blocks + bytes);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* block = blocks + i * kBlock;
        // Keeps the two search aids true: a deleted block may lower the free mark, and a live data
        // block enters the index if that has been built.
        if (IsDeleted(block)) {
            fFreeFrom = std::min(fFreeFrom, offset + i * kBlock);
        } else if (fDataBlocksBuilt && TypeOf(block) >= kClientBlock && TypeOf(block) <= kLigneBlock) {
            fDataBlocks[int32_t(LongAt(block + 18, fFormat))].push_back(offset + i * kBlock);
        }
    }
}

void QLM3UserPreferences::WriteHeaderOf(size_t offset, const unsigned char* block)
{
    // Without a bulk write that holds headers, the header goes straight to disk.
    if (!fHoldHeaders || fBulkDepth == 0) {
        WriteBlock(offset, block);
        return;
    }
    // Meanwhile the disk holds it deleted: a crash leaves no hole in the
    // history, and the opening frees the data blocks no header names.
    unsigned char placeholder[kBlock];
    std::memcpy(placeholder, block, kBlock);
    // Byte 5 is the deleted flag. The placeholder goes to disk while HoldHeader puts the live
    // block in memory, so the document can be read at once.
    placeholder[5] = 1;
    WriteDataFork(PositionOf(offset), placeholder, kBlock);
    HoldHeader(offset, block, placeholder);
}

// Rewrites just the first 18 bytes; the document id and the record behind them stay as they were.
// As in WriteBlocks, the disk comes before the memory. The index keeps its entry, which BelongsTo
// then refuses.
void QLM3UserPreferences::MarkBlockDeleted(size_t offset)
{
    unsigned char header[18];
    std::memcpy(header, fHistory.data() + offset, sizeof header);
    PutLong(header, kMarker, fFormat);
    header[5] = 1;
    WriteDataFork(PositionOf(offset), header, sizeof header);
    std::memcpy(fHistory.data() + offset, header, sizeof header);
    fFreeFrom = std::min(fFreeFrom, offset);
}

void QLM3UserPreferences::StoreDataBlocks(const QLMUserFacture& facture, int32_t id, bool created,
                                          std::vector<size_t>& taken, uint32_t& firstId, uint32_t& lastId)
{
    QLMProUserPrefs& prefs = ProUserPrefs();
    const CPDate now = CPGetCurrentDate();
    firstId = lastId = 0;
    // The blocks are written once all are made, a run of neighbours at a
    // time, and synced together before the header that names them.
    const size_t first = taken.size();
    std::vector<unsigned char> blocks;
    // Makes one block from a record already in the file's byte order. The entries added to taken
    // and the blocks added to the buffer run in parallel, which the write loop below depends on.
    auto put = [&](uint8_t type, auto record) {
        // The counter rises by one per block with nothing else drawing from it meanwhile, so the
        // ids of a document are consecutive and a first and a last id are enough to name them.
        // With the counter at 50, four blocks get 51 to 54.
        const uint32_t own = uint32_t(prefs.Get(QLMProUserPrefs::autoIncrement)) + 1;
        prefs.Set(QLMProUserPrefs::autoIncrement, int32_t(own));
        UserDataHeader header;
        header.Clear();
        header.Set(UserDataHeader::marker, kMarker);
        header.Set(UserDataHeader::type, type);
        // A change leaves the creation date of its new blocks at zero.
        header.Set(UserDataHeader::creation, created ? now : CPDate(0));
        header.Set(UserDataHeader::modification, now);
        header.Set(UserDataHeader::dataID, int32_t(own));
        UserDataHeaderToFormat(header, &fFormat);
        unsigned char block[kBlock] = {};
        std::memcpy(block, header.Bytes(), sizeof header);
        PutLong(block + 18, uint32_t(id), fFormat);
        // The record follows the 18 bytes of header and the 4 bytes of document id.
        std::memcpy(block + 22, record.Bytes(), sizeof record);
        TakeFreeBlock(taken);
        blocks.insert(blocks.end(), block, block + kBlock);
        if (firstId == 0)
            firstId = own;
        lastId = own;
    };
    // The records are copied before conversion, so the caller's document stays in the host's form.
    FactureAddress client = facture.client;
    FactureAddressToFormat(client, &fFormat);
    put(kClientBlock, client);
    if (facture.header.Get(FactureHeader::hasLivraison)) {
        FactureAddress livraison = facture.livraison;
        FactureAddressToFormat(livraison, &fFormat);
        put(kLivraisonBlock, livraison);
    }
    if (facture.HasExtraData()) {
        FactureExtra extra = facture.extra;
        FactureExtraToFormat(extra, &fFormat);
        put(kExtraBlock, extra);
    }
    // Line order is not stored as a number. It comes from the offsets, which TakeFreeBlock hands
    // out in rising order, so the lines must be put in their order here.
    for (LigneFacture ligne : facture.lignes) {
        LigneFactureToFormat(ligne, &fFormat);
        put(kLigneBlock, ligne);
    }
    // Defers the flush to End, so the separate runs are synced together. Within a larger bulk
    // write it is left to the outermost end.
    BulkScope bulk(*this);
    for (size_t i = first; i < taken.size();) {
        size_t end = i + 1;
        while (end < taken.size() && taken[end] == taken[end - 1] + kBlock)
            ++end;
        // taken may have entries from before this call, hence i - first to find the matching block
        // in the buffer.
        WriteBlocks(taken[i], blocks.data() + (i - first) * kBlock, end - i);
        i = end;
    }
    bulk.End();
}

// Frees the data blocks of a document except those in the range to keep; keepFirst 0 frees them
// all. After a change from blocks 40 to 43 to blocks 51 to 54, the range 51 to 54 is kept and the
// older four go.
void QLM3UserPreferences::FreeDataBlocks(int32_t id, uint32_t keepFirst, uint32_t keepLast)
{
    // While headers are held, the one on disk still names the old blocks, so they are only listed
    // here and freed once the new header is written.
    const bool held = fHoldHeaders && fBulkDepth > 0;
    for (size_t off : DataBlockCandidates(id)) {
        const unsigned char* block = fHistory.data() + off;
        if (!BelongsTo(block, id, 0, 0))
            continue;
        const uint32_t own = LongAt(block + 14, fFormat);
        if (keepFirst != 0 && own >= keepFirst && own <= keepLast)
            continue;
        if (held)
            fHeldFrees.push_back(off);
        else
            MarkBlockDeleted(off);
    }
}

// ---------------------------------------------------------------------------
// Sales documents

namespace {

// The header block of a document: its record, then the ids of its data blocks.
void MakeHeaderBlock(const FactureHeader& header, uint32_t firstId, uint32_t lastId, const CPDataFormat& format,
                     unsigned char* block)
{
    FactureHeader disk = header;
    FactureHeaderToFormat(disk, &format);
    // The block is cleared first, so the bytes behind the two ids are zero.
    std::memset(block, 0, QLM3UserPreferences::kBlockSize);
    std::memcpy(block, disk.Bytes(), sizeof disk);
    PutLong(block + kFirstIdAt, firstId, format);
    PutLong(block + kLastIdAt, lastId, format);
}

} // namespace

void QLM3UserPreferences::AddFacture(QLMUserFacture& facture, uint32_t& outPosition, bool keepId)
{
    // The counter of the document's number first: a stop between the two leaves a number unused, never one twice.
    WriteChangedPrefs();
    QLMProUserPrefs& prefs = ProUserPrefs();
    const int32_t counter = prefs.Get(QLMProUserPrefs::autoIncrement);
    UserDataHeader header = facture.header.Get(FactureHeader::header);
    // With the counter at 41 a new document gets 42. With keepId, an id of 60 raises the counter
    // to 60 and an id of 12 leaves it at 41, so later ids stay above those in use.
    const int32_t id = keepId ? header.Get(UserDataHeader::dataID) : int32_t(uint32_t(counter) + 1);
    if (!keepId)
        prefs.Set(QLMProUserPrefs::autoIncrement, id);
    else if (uint32_t(id) > uint32_t(counter))
        prefs.Set(QLMProUserPrefs::autoIncrement, id);
    std::vector<size_t> taken;
    try {
        // The data blocks first, the header last: an interrupted store
        // leaves blocks that no header names, which the next opening frees.
        uint32_t firstId = 0, lastId = 0;
        StoreDataBlocks(facture, id, true, taken, firstId, lastId);
        const CPDate now = CPGetCurrentDate();
        header.Set(UserDataHeader::marker, kMarker);
        header.Set(UserDataHeader::type, kFactureBlock);
        // A document copied from a deleted one is stored as live.
        header.Set(UserDataHeader::deleted, 0);
        header.Set(UserDataHeader::creation, now);
        header.Set(UserDataHeader::modification, now);
        header.Set(UserDataHeader::dataID, id);
        // The caller's header is replaced only after the block is written, so a failure leaves its
        // document as it was passed in.
        FactureHeader stored = facture.header;
        stored.Set(FactureHeader::header, header);
        unsigned char block[kBlock];
        MakeHeaderBlock(stored, firstId, lastId, fFormat, block);
        const size_t at = TakeFreeBlock(taken);
        WriteHeaderOf(at, block);
        facture.header = stored;
        outPosition = PositionOf(at);
    } catch (...) {
        // Takes back what was written. Blocks picked but not yet written lie beyond the history or
        // are still marked deleted, and are passed over. One that cannot be marked does not stop
        // the others.
        for (size_t off : taken)
            if (off + kBlock <= fHistory.size() && !IsDeleted(fHistory.data() + off)) {
                try {
                    MarkBlockDeleted(off);
                } catch (...) {
                    // The next opening frees what no header names.
                }
            }
        try {
            // Saves the counter, which has moved on by the ids given to the blocks. A failure here
            // is ignored so that the first exception is the one that reaches the caller.
            WriteHeaderBlock();
        } catch (...) {
        }
        throw;
    }
    // Counted only once the document is stored; the base class is told last, with a position that
    // can already be read.
    prefs.Set(QLMProUserPrefs::nbOfFactures, prefs.Get(QLMProUserPrefs::nbOfFactures) + 1);
    WriteHeaderBlock();
    QLMUserPreferences::AddFacture(outPosition, facture);
}

void QLM3UserPreferences::ChangeFacture(uint32_t position, const QLMUserFacture& stored,
                                        const QLMUserFacture& changed)
{
    size_t at = 0;
    FactureHeader current;
    // A position that is not that of a document block is refused before anything is changed.
    if (!OffsetOf(position, at) || !HeaderAt(at, current))
        CPThrowCode(1);
    WriteChangedPrefs();
    const QLMUserFacture before = stored; // the caller's copy may be the changed one
    // Id and creation date come from the header in the history and not from the caller's copies,
    // so a change cannot give the document another identity.
    const UserDataHeader old = current.Get(FactureHeader::header);
    const int32_t id = old.Get(UserDataHeader::dataID);
    const bool wasLive = !before.header.Get(FactureHeader::header).Get(UserDataHeader::deleted);
    const bool isLive = !changed.header.Get(FactureHeader::header).Get(UserDataHeader::deleted);
    QLMProUserPrefs& prefs = ProUserPrefs();
    uint32_t count = prefs.Get(QLMProUserPrefs::nbOfFactures);
    if (isLive) {
        // The new data blocks, then the header that names them: until the
        // header is written, the document reads as it was.
        std::vector<size_t> taken;
        uint32_t firstId = 0, lastId = 0;
        StoreDataBlocks(changed, id, false, taken, firstId, lastId);
        UserDataHeader header = old;
        header.Set(UserDataHeader::marker, kMarker);
        header.Set(UserDataHeader::type, kFactureBlock);
        header.Set(UserDataHeader::deleted, 0);
        header.Set(UserDataHeader::modification, CPGetCurrentDate());
        FactureHeader record = changed.header;
        record.Set(FactureHeader::header, header);
        unsigned char block[kBlock];
        MakeHeaderBlock(record, firstId, lastId, fFormat, block);
        if (fHoldHeaders && fBulkDepth > 0)
            HoldHeader(at, block, fHistory.data() + at); // the disk keeps the document as it was
        else
            WriteBlock(at, block);
        // Runs after the header is written or held, and keeps the blocks that it names.
        FreeDataBlocks(id, firstId, lastId);
    } else {
        MarkBlockDeleted(at);
        FreeDataBlocks(id, 0, 0);
    }
    // Taking one off and adding one covers the four cases. From a count of 10, live to live stays
    // at 10, live to deleted gives 9, deleted to live gives 11, and deleted to deleted stays at
    // 10.
    if (wasLive && count > 0)
        --count;
    if (isLive)
        ++count;
    prefs.Set(QLMProUserPrefs::nbOfFactures, count);
    WriteHeaderBlock();
    QLMUserPreferences::ChangeFacture(position, before, changed);
}

void QLM3UserPreferences::DeleteFacture(uint32_t position)
{
    size_t at = 0;
    FactureHeader header;
    // An invalid position or a document already deleted is passed over without an error, so a
    // second call does not lower the count again.
    if (!OffsetOf(position, at) || !HeaderAt(at, header) ||
        header.Get(FactureHeader::header).Get(UserDataHeader::deleted))
        return;
    // The note and the base class's share are dealt with while the document can still be read at
    // its position.
    if (header.Get(FactureHeader::note) != 0)
        DeleteFactureNote(position);
    QLMUserPreferences::DeleteFacture(position);
    // The header first: from then on the document is gone.
    MarkBlockDeleted(at);
    FreeDataBlocks(header.Get(FactureHeader::header).Get(UserDataHeader::dataID), 0, 0);
    QLMProUserPrefs& prefs = ProUserPrefs();
    const uint32_t count = prefs.Get(QLMProUserPrefs::nbOfFactures);
    prefs.Set(QLMProUserPrefs::nbOfFactures, count > 0 ? count - 1 : 0u);
    WriteHeaderBlock();
    FacturesChanged();
}

bool QLM3UserPreferences::HeaderAt(size_t offset, FactureHeader& out) const
{
    return HeaderIn(fHistory, offset, out);
}

// Accepts a deleted header as well; callers that want live documents must look at the flag. The
// block is left in the file's form and out gets a converted copy, or stays untouched when the
// answer is false.
bool QLM3UserPreferences::HeaderIn(const std::vector<unsigned char>& area, size_t offset, FactureHeader& out) const
{
    if (offset + kBlock > area.size() || TypeOf(area.data() + offset) != kFactureBlock)
        return false;
    std::memcpy(out.Bytes(), area.data() + offset, sizeof out);
    FactureHeaderFromFormat(out, &fFormat);
    return true;
}

bool QLM3UserPreferences::ReadFactureHeader(uint32_t position, FactureHeader& out)
{
    size_t at = 0;
    return OffsetOf(position, at) && HeaderAt(at, out);
}

bool QLM3UserPreferences::ReadFacture(uint32_t position, QLMUserFacture& out)
{
    size_t at = 0;
    return OffsetOf(position, at) && ReadFactureIn(fHistory, at, out);
}

// Rebuilds a document from its header and the data blocks in the range that the header names. It
// works on a local document and moves it out at the end, so out is unchanged when there is no
// header at the offset.
bool QLM3UserPreferences::ReadFactureIn(const std::vector<unsigned char>& area, size_t at, QLMUserFacture& out) const
{
    FactureHeader header;
    if (!HeaderIn(area, at, header))
        return false;
    const unsigned char* hblock = area.data() + at;
    const uint32_t first = LongAt(hblock + kFirstIdAt, fFormat);
    const uint32_t last = LongAt(hblock + kLastIdAt, fFormat);
    const int32_t id = header.Get(FactureHeader::header).Get(UserDataHeader::dataID);
    QLMUserFacture facture;
    facture.header = header;
    // Cleared here and set again when a delivery address block turns up, so the flag agrees with
    // what was read.
    facture.header.Set(FactureHeader::hasLivraison, 0);
    // The history's own blocks through their index; another area (a copy's) walked whole.
    std::vector<size_t> offsets;
    if (&area == &fHistory) {
        offsets = DataBlockCandidates(id);
    } else {
        for (size_t off = 0; off + kBlock <= area.size(); off += kBlock)
            offsets.push_back(off);
    }
    for (size_t off : offsets) {
        if (off + kBlock > area.size())
            continue;
        const unsigned char* block = area.data() + off;
        // Needed for both sources: the index may list blocks that are gone, and the walk through
        // another area lists the blocks of other documents too.
        if (!BelongsTo(block, id, first, last))
            continue;
        switch (TypeOf(block)) {
        case kClientBlock:
            std::memcpy(facture.client.Bytes(), block + 22, sizeof(FactureAddress));
            FactureAddressFromFormat(facture.client, &fFormat);
            break;
        case kLivraisonBlock:
            std::memcpy(facture.livraison.Bytes(), block + 22, sizeof(FactureAddress));
            FactureAddressFromFormat(facture.livraison, &fFormat);
            facture.header.Set(FactureHeader::hasLivraison, 1);
            break;
        case kExtraBlock:
            std::memcpy(facture.extra.Bytes(), block + 22, sizeof(FactureExtra));
            FactureExtraFromFormat(facture.extra, &fFormat);
            break;
        // BelongsTo lets through the types from kClientBlock to kLigneBlock, so what is left here
        // is a line.
        default: {
            LigneFacture ligne;
            std::memcpy(ligne.Bytes(), block + 22, sizeof ligne);
            LigneFactureFromFormat(ligne, &fFormat);
            facture.lignes.push_back(ligne);
            break;
        }
        }
    }
    out = std::move(facture);
    return true;
}

bool QLM3UserPreferences::NextHeader(size_t from, FactureHeader& out, size_t& at) const
{
    return NextHeaderIn(fHistory, from, out, at);
}

// Finds the first live document block at or after from, which must be a multiple of the block
// size. An end block stops the search, and a header with id 0 is passed over, as in CheckHistory.
bool QLM3UserPreferences::NextHeaderIn(const std::vector<unsigned char>& area, size_t from, FactureHeader& out,
                                       size_t& at) const
{
    for (size_t off = from; off + kBlock <= area.size(); off += kBlock) {
        const unsigned char* block = area.data() + off;
        if (TypeOf(block) == kEndBlock)
            return false;
        if (TypeOf(block) == kFactureBlock && !IsDeleted(block) && LongAt(block + 14, fFormat) != 0) {
            at = off;
            return HeaderIn(area, off, out);
        }
    }
    return false;
}

bool QLM3UserPreferences::GetFirstFactureHeader(FactureHeader& out, uint32_t& outPosition)
{
    size_t at = 0;
    if (!NextHeader(0, out, at))
        return false;
    outPosition = PositionOf(at);
    return true;
}

// Goes on from the position given and moves it to the document found; header and position stay as
// they were when there is none.
bool QLM3UserPreferences::GetNextFactureHeader(FactureHeader& header, uint32_t& position)
{
    const uint32_t base = Base();
    size_t from = 0;
    // The block that holds the position is skipped: a position in the third block starts the
    // search at the fourth. A position in front of the history starts at the first block, so 0
    // finds the first document.
    if (position >= base)
        from = (size_t(position - base) / kBlock + 1) * kBlock;
    size_t at = 0;
    if (!NextHeader(from, header, at))
        return false;
    position = PositionOf(at);
    return true;
}

// The headers are not linked backwards, so this walks from the first document and remembers the
// last one in front of the position. The time grows with the history. When none is found, out and
// position are left alone.
bool QLM3UserPreferences::GetFactureHeaderBefore(FactureHeader& out, uint32_t& position)
{
    FactureHeader header;
    uint32_t at = 0;
    bool found = false;
    uint32_t last = 0;
    for (bool more = GetFirstFactureHeader(header, at); more && at < position;
         more = GetNextFactureHeader(header, at)) {
        out = header;
        last = at;
        found = true;
    }
    if (found)
        position = last;
    return found;
}

// Ranks count from 1 and take in live documents only. The walk starts from the first document at
// each call, so going through the history is quicker with GetNextFactureHeader. With a rank beyond
// the last document the answer is false, and out then holds the last one reached.
bool QLM3UserPreferences::GetFactureHeaderAt(int32_t rank, FactureHeader& out, uint32_t& outPosition)
{
    if (rank < 1 || !GetFirstFactureHeader(out, outPosition))
        return false;
    for (int32_t i = 1; i < rank; ++i)
        if (!GetNextFactureHeader(out, outPosition))
            return false;
    return true;
}
