#include "documents/QLM3Compte.h"

#include "account/QLMCompteStrings.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPMoney.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "documents/QLM3Operation.h"
#include "documents/QLM3SlotCheck.h"
#include "documents/QLMCompteCategoriesSet.h"
#include "documents/QLMCompteFiltersSet.h"
#include "documents/QLMCompteModesSet.h"
#include "documents/QLMCompteOpAutosSet.h"
#include "documents/QLMCompteOpPredsSet.h"
#include "documents/QLMComptePreferencesSet.h"
#include "documents/QLMCompteSets.h"
#include "documents/QLMCompteTauxTVASet.h"
#include "documents/QLMCompteTiersSet.h"
#include "documents/QLMCompteTitresSet.h"
#include "documents/QLMSharedDocumentSets.h"
#include "records/OperationOrdering.h"
#include "storage/CPHandleStream.h"
#include "storage/CPPtrStream.h"
#include "storage/CPSetDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr CPDataFormat kFileFormat{kCPByteOrderSwapped, kCPCharsetMacRoman, 1};
constexpr OSType kCreator = CPFourCC("QlmP");
constexpr OSType kFileType = CPFourCC("CPT3");
constexpr uint32_t kSlot = QLM3Compte::kSlotSize;
constexpr uint32_t kBlockHeader = 18;
constexpr int32_t kReloadDelay = 2592000; // 30 days
constexpr double kRepairTolerance = 0.1;

enum : int16_t {
    kOpenList = 351, kLockedFile = 10, kBadVersion = 11, kBadData = 12,
    kQuestionsList = 353, kAskRepair = 27, kOpening = 76,
    kNotesList = 432, kCorrections = 1, kConverted = 5,
    kTelList = 361, kTelOldName = 2, kTelName = 3,
};

// The fields the walks look at, read from a slot's stored bytes.
uint32_t BigLong(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t BigShort(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint8_t SlotType(const unsigned char* slot) { return slot[4]; }
bool SlotDeleted(const unsigned char* slot) { return slot[5] != 0; }
int32_t SlotId(const unsigned char* slot) { return int32_t(BigLong(slot + 14)); }
uint16_t SlotParent(const unsigned char* slot) { return BigShort(slot + 18); }
[[noreturn]] void ThrowBadData() { throw CPException(1, kOpenList, kBadData); }

// A refused add: the message, ^1 the operation's label.
[[noreturn]] void ThrowFull(const char* message, const Operation& op)
{
    Str255 text;
    CPSetPString(text, message);
    CPReplaceParam(text, '1', op.Text(Operation::libelle));
    throw CPException(1, text);
}

[[noreturn]] void ThrowAccountFull(const Operation& op)
{
    ThrowFull("Impossible d'ajouter l'op\216ration ^1 : le compte contient d\216j\210 65 535 op\216rations, "
              "supprimez-en pour en ajouter.",
              op);
}

[[noreturn]] void ThrowOperationFull(const Operation& op)
{
    ThrowFull("Impossible d'ajouter une sous-op\216ration \210 l'op\216ration ^1 : elle en compte d\216j\210 32 767, "
              "supprimez-en pour en ajouter.",
              op);
}

template <class R>
bool IsLive(const R& r)
{
    const CompteDataHeader h = r.Get(R::header);
    return !h.Get(CompteDataHeader::deleted) && h.Get(CompteDataHeader::dataID) != 0;
}

void Stamp(CompteDataHeader& h, uint8_t type, bool created)
{
    const CPDate now = CPGetCurrentDate();
    h.Set(CompteDataHeader::marker, kDataMarker);
    h.Set(CompteDataHeader::type, type);
    if (created)
        h.Set(CompteDataHeader::creation, now);
    h.Set(CompteDataHeader::modification, now);
}

// The separators of the operation list, stored as an array record.
class GroupPrefsArray : public CPArray_T<QLMCompteListGroupPref> {
public:
    using CPArray_T<QLMCompteListGroupPref>::FlipItemForWrite;
    using CPArray_T<QLMCompteListGroupPref>::FlipItemAfterRead;
    void FlipItemForWrite(QLMCompteListGroupPref& item, const CPDataFormat* format) override
    {
        QLMCompteListGroupPrefToFormat(item, format);
    }
    void FlipItemAfterRead(QLMCompteListGroupPref& item, const CPDataFormat* format) override
    {
        QLMCompteListGroupPrefFromFormat(item, format);
    }
};

// Operations and sub-operations with an error of their own pass as it is;
// a bare code and anything else become an exception with a message.
template <class F>
void WithAccountErrors(F f)
{
    try {
        f();
    } catch (const CPException&) {
        throw;
    } catch (CPErrorCode code) {
        throw CPException(code, 258, 1);
    } catch (...) {
        throw CPException(int16_t(-1), 258, 1);
    }
}

} // namespace

QLM3Compte::QLM3Compte(QLMCompteContainer* container, QLMCompteGroup* group,
                       const QLMCompteTotauxFactory& makeTotaux, const CPFileSpec& spec,
                       const QLM3CompteOptions& options)
    : QLMCarbonCompte(container, group, makeTotaux, spec), fOptions(options)
{
    InitCompteInfos(fInfos);
}

QLM3Compte::~QLM3Compte()
{
    // The settings the displays hand over as they close go with the closing's.
    QLMCompteSettingsHold displays(*this);
    Close();
    if (IsOpen()) {
        try {
            if (!fOptions.noTotalsCache)
                WriteRecomputeAfterCache(WriteTotalsCache());
        } catch (...) {
            // The next opening finds no cache and recomputes.
        }
        // The settings records and the sets' orders reach the file in one update.
        bool batch = false;
        try {
            fStorage.BeginBatch();
            batch = true;
            displays.Release();
            WritePreferenceRecords();
            while (!fSets.empty())
                fSets.pop_back();
            fStorage.CommitBatch();
        } catch (...) {
            if (batch)
                fStorage.AbortBatch();
        }
    }
    CloseFile();
}

void QLM3Compte::CloseFile() noexcept
{
    try {
        if (fStream)
            FlushHeldWrites();
    } catch (...) {
        // As a write the closing could not make: the next opening repairs.
    }
    // The sorted and sortable sets store their order while they go.
    try {
        while (!fSets.empty())
            fSets.pop_back();
    } catch (...) {
    }
    fIndexes = nullptr;
    fAliasStorage.reset();
    fAliasStream.reset();
    fStream.reset();
    fFileOpen = false;
}

// ---------------------------------------------------------------------------
// Opening

void QLM3Compte::OpenFile(bool create, bool check)
{
    FinishReplacement(fSpec);
    fStream = std::make_unique<CMacFileStream>(fSpec);
    const std::string path = CPFileSpecToUTF8Path(fSpec);
    std::error_code ec;
    if (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)
        throw CPException(1, kOpenList, kLockedFile);
    if (create) {
        if (!fs::exists(path, ec))
            fStream->Create(kCreator, kFileType, false, true);
        if (!fs::exists(CMacFileStream::SideFilePath(fSpec), ec))
            fStream->CreateResourceFile(true);
        fStream->SetCreator(kCreator);
        fStream->SetFileType(kFileType);
    }
    fStream->Open(kCPReadWritePermission);
    fStorage.SetRefNum(fStream->OpenResourceFile(kCPReadWritePermission));
    fFileOpen = true;
    OpenAliasFile();
    // The data is checked before the sets exist, so that a refused or
    // declined opening writes nothing into the file.
    // The opening's own writes (the trailer cut, the header) reach the disk
    // together, in one sync at its end.
    QLM3CompteBulkWrite openingWrites(*this);
    if (create)
        InitNewData();
    else
        ReadData();
    // An opening that changes nothing of the header leaves it, stamps and all, as on disk.
    const CompteInfos read = fInfos;
    const CPDate now = CPGetCurrentDate();
    // A recompute known to be due before the slots are checked takes the
    // live slots from the check's own pass.
    const bool headerSaysDue = fInfos.Get(CompteInfos::reload) != 0 ||
                               CPDate(fInfos.Get(CompteInfos::lastReloadDate) + kReloadDelay) < now;
    const bool dueByHeader = !check || headerSaysDue;
    QLM3LiveSlots live;
    const bool repaired = CheckData(check, dueByHeader ? &live : nullptr);
    BuildSets();
    ReadPreferenceRecords();
    QLMCompte::Open(create, true);

    // A repair's figures come from the slots as they are, not from the cache of the file before it.
    const bool due = dueByHeader || repaired || !ReadTotalsCache();
    fTrailer.clear();
    if (due) {
        fInfos.Set(CompteInfos::reload, 0);
        fInfos.Set(CompteInfos::lastReloadDate, now);
        // The totals take the operations from the repair's walk when they can: each is decoded once.
        QLMCompteTotauxHooks* totaux = GetTotaux();
        if (totaux)
            totaux->ClearAll();
        const bool fed = totaux && totaux->BeginFedRecompute();
        RecomputeData(fed ? totaux : nullptr, dueByHeader && live.GetWalked() == fData.size() ? &live : nullptr);
        if (fed)
            totaux->EndFedRecompute();
        else if (totaux)
            totaux->RecomputeAll();
    }
    if (fInfos.Get(CompteInfos::converted) && !CPAskYesNoFromList(kNotesList, kConverted))
        fInfos.Set(CompteInfos::converted, 0);
    // A recompute that changed nothing but its own two fields writes nothing: the file stays as it was, the
    // header saying that the totals are due, so that a crash before the closing leaves a file whose next
    // opening recomputes them again and never takes the cache it holds. A cache is left so only beside a
    // header saying it is due: beside one saying it is current (a cache that did not read, or a recompute
    // asked for) it goes at once, before a closing writes another in its place.
    CompteInfos recomputeAlone = fInfos;
    recomputeAlone.Set(CompteInfos::reload, read.Get(CompteInfos::reload));
    recomputeAlone.Set(CompteInfos::lastReloadDate, read.Get(CompteInfos::lastReloadDate));
    const bool changed = create || std::memcmp(read.Bytes(), fInfos.Bytes(), CompteInfos::kSize) != 0;
    fRecomputeUnwritten = !create && due && (headerSaysDue || fTrailerOnDisk == kNoTrailer) &&
                          std::memcmp(read.Bytes(), recomputeAlone.Bytes(), CompteInfos::kSize) == 0;
    if (!fRecomputeUnwritten) {
        // The cache the file still holds goes with the opening's own writes, in their one sync.
        if (due && fTrailerOnDisk != kNoTrailer)
            CutDataFork(EndOfData());
        if (changed)
            WriteInfos();
    }
    openingWrites.End();
    SetIsOpen(true);
    DidOpen(create);
}

void QLM3Compte::OpenAliasFile()
{
    const std::string alias = CPFileSpecToUTF8Path(fSpec) + ".alias.rsrc";
    std::error_code ec;
    if (!fs::is_regular_file(alias, ec))
        return;
    try {
        CPFileSpec spec;
        if (!CPUTF8PathToFileSpec(alias, spec))
            return;
        auto stream = std::make_unique<CMacFileStream>(spec);
        const int32_t ref = stream->OpenResourceFileInFork(kCPReadWritePermission, false);
        fAliasStorage = std::make_unique<MacResourceStorage>(ref);
        fAliasStream = std::move(stream);
    } catch (...) {
        // Without it the alias records live in the main file.
        fAliasStorage.reset();
        fAliasStream.reset();
    }
}

void QLM3Compte::BuildSets()
{
    CPResourceStorage* s = &fStorage;
    auto add = [this](CPResourceSet* set) -> CPResourceSet* {
        fSets.emplace_back(set);
        return set;
    };
    auto indexes = std::make_unique<QLMCompteResIndexesSet>(this, s);
    fIndexes = indexes.get();
    fSets.push_back(std::move(indexes));
    CPResourceSet* hier = fIndexes;
    add(new QLMComptePreferencesSet(this, s));
    add(new QLMCompteCategoriesSet(this, s, hier));
    add(new QLMCompteAffectationsSet(this, s, hier));
    add(new QLMCompteTargetsSet(this, s, hier));
    add(new QLMCompteTauxTVASet(this, s, hier));
    add(new QLMCompteModesSet(this, s, hier));
    add(new QLMCompteChequiersSet(this, s, hier));
    CPResourceSet* autoSsOps = add(new QLMCompteAutosSsOpsSet(this, s));
    add(new QLMCompteOpAutosSet(this, s, hier, autoSsOps));
    add(new QLMCompteOpGeneratesSet(this, s));
    CPResourceSet* predSsOps = add(new QLMComptePredSsOpsSet(this, s));
    add(new QLMCompteOpPredsSet(this, s, hier, predSsOps));
    add(new QLMRudavaRsOpPredsSet(this, s, hier));
    add(new QLMCompteDicoSet(this, s, hier));
    add(new QLMCompteTitresSet(this, s, hier));
    add(new QLMCompteLibellesSet(this, s, hier));
    CPResourceSet* filters = add(new QLMCompteFiltersSet(this, s));
    add(new QLMCompteFiltersSetsSet(this, s, hier, filters));
    add(new QLMRudavaRelectionsSet(this, s, hier));
    add(new QLMCompteEventsSet(s));
    add(new QLMRudavaRimulationsSet(this, s, hier));
    add(new QLMPlacementEmpruntSet(s));
    add(new QLMCompteListColumnsSet(this, s));
    add(new QLMModuleDisplayPrefsSet(s));
    add(new QLMTablePrefsSet(s));
    add(new QLMWindowPosSet(s));
    add(new QLMPageSetupSet(s));
    add(new QLMCompteTiersSet(this, s, hier));
    add(new QLMCompteAffairesSet(this, s, hier));
    add(new QLMCompteRawSet(this, s, CPFourCC("TEXT")));
    add(new QLMCompteRawSet(this, s, CPFourCC("styl")));
    add(new QLMSmallNotesTextSet(s));
    add(new QLMSmallNotesStyleSet(s));
    add(new QLMSmallNotesInfosSet(s));
}

CPResourceSet* QLM3Compte::GetResIndexesSet() { return fIndexes; }

CPResourceSet* QLM3Compte::GetSet(ResType type) const
{
    for (const auto& set : fSets)
        if (set->GetType() == type)
            return set.get();
    return nullptr;
}

void QLM3Compte::InitNewData()
{
    InitCompteInfos(fInfos);
    if (GetGroup())
        fInfos.Set(CompteInfos::devise, GetGroup()->GetMainDeviseCode());
    fInfos.Set(CompteInfos::reload, 1);
    fData.clear();
    ForgetSousSlots();
    fTrailer.clear();
    CutDataFork(kHeaderSize);
    WriteInfos();
}

void QLM3Compte::ReadData()
{
    const uint32_t length = fStream->GetLength();
    if (length < kHeaderSize)
        ThrowBadData();
    QLM3CompteInfos disk;
    fStream->SetMarker(0, kCPFromStart);
    fStream->ReadBytes(disk.Bytes(), QLM3CompteInfos::kSize);
    QLM3CompteInfosFromFormat(disk, &kFileFormat);
    CopyCompteInfosFromDisk(disk, fInfos);
    if (fInfos.Get(CompteInfos::fileVersion) != 0)
        throw CPException(1, kOpenList, kBadVersion);
    const CompteDataHeader header = fInfos.Get(CompteInfos::header);
    const int32_t history = fInfos.Get(CompteInfos::historiqueOffset);
    if (header.Get(CompteDataHeader::marker) != kDataMarker || history < 0 ||
        uint64_t(kHeaderSize) + uint64_t(history) > length)
        ThrowBadData();
    if (!CheckPassword())
        CPThrowCode(kCPErrAbandoned);
    const uint32_t base = Base();
    ForgetSousSlots();
    fTrailerOnDisk = kNoTrailer;
    if (fData.MapFile(CPFileSpecToUTF8Path(fSpec), base, length - base))
        return;
    fData.resize(length - base);
    if (!fData.empty()) {
        fStream->SetMarker(int32_t(base), kCPFromStart);
        fStream->ReadBytes(fData.data(), uint32_t(fData.size()));
    }
}

bool QLM3Compte::CheckData(bool keepTrailer, QLM3LiveSlots* live)
{
    Str255 message;
    CPSetProgressDialog progress(GetAppListString(kQuestionsList, kOpening, message), 0, 0);
    const size_t size = fData.size();
    if (live)
        live->Reserve(size_t(fInfos.Get(CompteInfos::nbOfOperations)));
    const QLM3SlotCheck check =
        QLM3CheckSlots(fData.data(), size, live, [&progress](int16_t percent) { progress.SetValue(percent); });
    if (check.trailer) {
        // A closed file's totals cache; it stays on the file until the first change.
        if (keepTrailer)
            fTrailer.assign(fData.begin() + long(check.end), fData.end());
        fTrailerOnDisk = kOtherTrailer;
    }
    const MontantSet total = fInfos.Get(CompteInfos::total);
    const double limit = kRepairTolerance + 1e-9;
    const MontantSet& sums = check.sums;
    // Written so that a total that is no number differs too.
    const auto differs = [limit](double sum, double stored) { return !(std::fabs(sum - stored) <= limit); };
    const bool damaged = differs(sums.prevu, total.prevu) || differs(sums.engage, total.engage) ||
                         differs(sums.pointe, total.pointe) || check.count != fInfos.Get(CompteInfos::nbOfOperations) ||
                         !check.noAmounts.empty() || QLM3HeaderHoldsNoAmount(fInfos);
    if (damaged && !CPAskOkCancel(GetAppListString(kQuestionsList, kAskRepair, message)))
        CPThrowCode(kCPErrAbandoned);
    // An amount that is no amount becomes 0, as the sums took it; the sums of an operation's sub-operations
    // are the recompute's that the repair makes due.
    QLM3ZeroHeaderNoAmounts(fInfos);
    for (const uint32_t off : check.noAmounts) {
        if (SlotType(fData.data() + off) == kQLM3OperationBlock) {
            Operation op;
            OperationFromSlot(fData.data() + off, op, &kFileFormat);
            if (QLM3ZeroNoAmounts(op))
                WriteSlot(Base() + off, &op, Operation::kSize);
        } else {
            SousOperation sousOp;
            SousOperationFromSlot(fData.data() + off, sousOp, &kFileFormat);
            if (QLM3ZeroNoAmounts(sousOp))
                WriteSlot(Base() + off, &sousOp, SousOperation::kSize);
        }
    }
    // A slot cut short leaves the data fork; the trailer leaves it at the first change.
    if (check.end != size) {
        fData.resize(check.end);
        ForgetSousSlots();
        if (fTrailerOnDisk == kNoTrailer)
            CutDataFork(EndOfData());
    }
    fInfos.Set(CompteInfos::total, sums);
    fInfos.Set(CompteInfos::nbOfOperations, uint16_t(check.count));
    // A header not rewritten before an interruption may lag behind the slots.
    // A file without operations keeps its counter (a new one starts at 0).
    const int64_t counter = fInfos.Get(CompteInfos::autoIncrement);
    if (check.highestId > 0 && counter < check.highestId + 1)
        fInfos.Set(CompteInfos::autoIncrement, uint16_t(std::min<int64_t>(check.highestId + 1, 0xFFFF)));
    return damaged;
}

void QLM3Compte::RecomputeData(QLMCompteTotauxHooks* fed, const QLM3LiveSlots* checked)
{
    int32_t corrections = 0;
    QLMCompteGroup* group = GetGroup();
    const DeviseCode euro = DeviseCode::FromText("EUR ");
    auto fixAmounts = [&](auto& r, auto montantField, auto tvaField, auto deviseField, auto origineField, bool noRate) {
        using R = std::remove_reference_t<decltype(r)>;
        bool changed = false;
        const double montant = r.Get(montantField);
        if (fOptions.repairTVA && noRate && std::fabs(montant) >= 0.0001 &&
            std::fabs(montant - r.Get(tvaField)) < 0.0001) {
            r.Set(tvaField, 0.0);
            ++corrections;
            changed = true;
        }
        if (fOptions.toEuro && group && r.Get(deviseField).IsNone()) {
            const double converted =
                group->ConvertFromMainDevise(euro, group->ConvertToMainDevise(fOptions.euroFrom, montant));
            r.Set(origineField, montant);
            r.Set(montantField, converted);
            r.Set(deviseField, fOptions.euroFrom);
            changed = true;
        }
        if (fOptions.resetOrigines) {
            r.Set(deviseField, DeviseCode());
            r.Set(origineField, 0.0);
            changed = true;
        }
        (void)sizeof(R);
        return changed;
    };
    // The live operations and, chained by parent (the low 16 bits of its
    // operation's id) in slot order, the live sub-operations: from the
    // opening's check when it noted them, else from a pass of the same check.
    QLM3LiveSlots own;
    if (!checked) {
        own.Reserve(size_t(fInfos.Get(CompteInfos::nbOfOperations)));
        QLM3CheckSlots(fData.data(), fData.size(), &own);
        checked = &own;
    }
    const QLM3LiveSlots& live = *checked;
    const std::vector<uint32_t>& opSlots = live.Operations();
    constexpr size_t kPrefetchOps = 4;
    const auto prefetchSlot = [](const unsigned char* slot) {
        for (uint32_t line = 0; line < kSlot; line += 64)
            __builtin_prefetch(slot + line);
    };
    Operation op;
    std::vector<SousOperation> sousOps;
    // The balances follow the corrected amounts, summed in the same walk.
    MontantSet sums;
    const uint32_t base = Base();
    for (size_t k = 0; k < opSlots.size(); ++k) {
        const uint32_t opOff = opSlots[k];
        // The slots have left the nearest caches since the first walk: the
        // ones a few operations on are asked for again.
        if (k + kPrefetchOps < opSlots.size())
            prefetchSlot(fData.data() + opSlots[k + kPrefetchOps]);
        const uint32_t position = base + opOff;
        OperationFromSlot(fData.data() + opOff, op, &kFileFormat);
        bool changed = false;
        if (op.Get(Operation::fictive) && std::fabs(op.Get(Operation::montant)) >= 0.0001) {
            op.Set(Operation::montant, 0.0);
            op.Set(Operation::montantOrigine, 0.0);
            op.Set(Operation::deviseOrigine, DeviseCode());
            changed = true;
        }
        if (op.Get(Operation::isATitre) && op.Get(Operation::titre) == 0) {
            op.Set(Operation::isATitre, 0);
            changed = true;
        }
        changed |= fixAmounts(op, Operation::montant, Operation::montantTva, Operation::deviseOrigine,
                              Operation::montantOrigine, op.Get(Operation::tva) == 0);
        int32_t count = 0;
        double sum = 0.0, sumTva = 0.0;
        sousOps.clear();
        const uint16_t parent = uint16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID) & 0xFFFF);
        for (uint32_t i = live.FirstSousOperation(parent); i != QLM3LiveSlots::kEnd; i = live.NextSousOperation(i)) {
            const uint32_t sousOff = live.SousOperationAt(i);
            SousOperation& sousOp = sousOps.emplace_back();
            SousOperationFromSlot(fData.data() + sousOff, sousOp, &kFileFormat);
            if (fixAmounts(sousOp, SousOperation::montant, SousOperation::montantTva, SousOperation::deviseOrigine,
                           SousOperation::montantOrigine, sousOp.Get(SousOperation::tva) == 0))
                WriteSlot(base + sousOff, &sousOp, SousOperation::kSize);
            ++count;
            sum += sousOp.Get(SousOperation::montant);
            sumTva += sousOp.Get(SousOperation::montantTva);
        }
        // The count as its 16 bits can hold it (the adds stop there).
        const int16_t stored = int16_t(std::min<int32_t>(count, kMaxSousOperations));
        if (stored != op.Get(Operation::sousOpsNbr) || sum != op.Get(Operation::montantSousOp) ||
            sumTva != op.Get(Operation::montantTvaSousOp)) {
            op.Set(Operation::sousOpsNbr, stored);
            op.Set(Operation::montantSousOp, sum);
            op.Set(Operation::montantTvaSousOp, sumTva);
            changed = true;
        }
        if (changed)
            WriteSlot(position, &op, Operation::kSize);
        sums.AddToState(op.Get(Operation::status), op.Get(Operation::montant));
        if (fed)
            fed->FeedOperation(op, sousOps);
    }
    fInfos.Set(CompteInfos::total, sums);
    if (fOptions.repairTVA) {
        Str255 text;
        Str255 number;
        GetAppListString(kNotesList, kCorrections, text);
        CPUTF8StringToPString(std::to_string(corrections), number);
        CPReplaceParam(text, '1', number);
        CPShowAlert(text);
    }
}

// ---------------------------------------------------------------------------
// Totals cache and header

bool QLM3Compte::ReadTotalsCache()
{
    QLMCompteTotauxHooks* totaux = GetTotaux();
    if (fTrailer.size() < kBlockHeader || !totaux) {
        fTrailer.clear();
        return false;
    }
    uint32_t read = 0;
    try {
        QLM3CompteDataHeader header;
        std::memcpy(header.Bytes(), fTrailer.data(), kBlockHeader);
        QLM3CompteDataHeaderFromFormat(header, &kFileFormat);
        if (header.Get(QLM3CompteDataHeader::marker) != kDataMarker ||
            header.Get(QLM3CompteDataHeader::type) != kQLM3TrailerBlock)
            CPThrowCode(kCPErrNotFound);
        CPPtrStream stream(fTrailer.data() + kBlockHeader, uint32_t(fTrailer.size() - kBlockHeader));
        totaux->ReadFromStream(stream, CPNativeDataFormat());
        read = kBlockHeader + uint32_t(stream.GetMarker());
    } catch (...) {
        fTrailer.clear();
        return false;
    }
    // Bytes after the stream's end (an older closing's footer) leave the file at the next closing.
    if (read == fTrailer.size())
        fTrailerOnDisk = kCacheTrailer;
    fTrailer.resize(read);
    fOpenedCache = std::move(fTrailer);
    fTrailer.clear();
    return true;
}

bool QLM3Compte::WriteTotalsCache()
{
    QLMCompteTotauxHooks* totaux = GetTotaux();
    if (!fFileOpen)
        return false;
    QLM3CompteDataHeader header;
    InitQLM3CompteDataHeaderOfType(header, kQLM3TrailerBlock);
    QLM3CompteDataHeaderToFormat(header, &kFileFormat);
    CPHandleStream stream;
    stream.WriteBytes(header.Bytes(), kBlockHeader);
    if (totaux)
        totaux->WriteToStream(stream, CPNativeDataFormat());
    const uint32_t length = stream.GetLength();
    const auto* block = reinterpret_cast<const unsigned char*>(*stream.GetHandle());
    std::vector<unsigned char> bytes(block, block + length);
    KeepCacheStamps(bytes);
    // The file ends in the type-4 header and the totals' stream, nothing after.
    const bool same = fTrailerOnDisk != kNoTrailer && bytes == fOpenedCache;
    if (same && fTrailerOnDisk == kCacheTrailer)
        return false; // the very bytes the file holds after the same slots
    // Not waited for: the slots before it are on disk already, and a cache
    // lost or cut short by a crash fails its tags at the next opening, which
    // then recomputes it.
    FlushHeldWrites();
    if (!same) {
        fStream->SetMarker(int32_t(EndOfData()), kCPFromStart);
        fStream->WriteBytes(bytes.data(), uint32_t(bytes.size()));
    }
    // Whatever an older trailer held after it.
    const bool over = std::exchange(fTrailerOnDisk, kCacheTrailer) != kNoTrailer;
    if (over)
        fStream->SetLength(EndOfData() + uint32_t(bytes.size()));
    return over && !same;
}

void QLM3Compte::KeepCacheStamps(std::vector<unsigned char>& bytes) const
{
    // The block's stamps say when it was written: the same totals as at the
    // opening go back with the opening's stamps, so the file keeps its bytes.
    constexpr size_t kStampsFrom = 6, kStampsTo = 14;
    if (fOpenedCache.size() != bytes.size() || bytes.size() < kStampsTo)
        return;
    if (std::memcmp(fOpenedCache.data(), bytes.data(), kStampsFrom) != 0 ||
        std::memcmp(fOpenedCache.data() + kStampsTo, bytes.data() + kStampsTo, bytes.size() - kStampsTo) != 0)
        return;
    bytes = fOpenedCache;
}

void QLM3Compte::HoldHeaderWrites()
{
    if (fHeaderHolds++ == 0) {
        fHeldInfos = fInfos;
        fHeaderWriteHeld = false;
    }
}

void QLM3Compte::ReleaseHeaderWrites(bool write)
{
    if (fHeaderHolds == 0 || --fHeaderHolds > 0)
        return;
    if (!std::exchange(fHeaderWriteHeld, false))
        return;
    if (!write) {
        // The setters' values were put back already; so are the stamps.
        fInfos = fHeldInfos;
        return;
    }
    WriteInfos();
}

void QLM3Compte::WriteInfos()
{
    if (fHeaderHolds > 0) {
        fHeaderWriteHeld = true;
        return;
    }
    unsigned char block[kHeaderSize];
    HeaderBlock(block);
    WriteDataFork(0, block, kHeaderSize);
    fRecomputeUnwritten = false;
}

void QLM3Compte::HeaderBlock(unsigned char (&block)[kHeaderSize])
{
    CompteDataHeader header = fInfos.Get(CompteInfos::header);
    Stamp(header, kQLM3InfosBlock, false);
    fInfos.Set(CompteInfos::header, header);
    fInfos.Set(CompteInfos::modificationAppVersion, 9);
    QLM3CompteInfos disk;
    CopyCompteInfosToDisk(fInfos, disk);
    QLM3CompteInfosToFormat(disk, &kFileFormat);
    std::memset(block, 0, kHeaderSize);
    std::memcpy(block, disk.Bytes(), QLM3CompteInfos::kSize - 1);
}

void QLM3Compte::WriteRecomputeAfterCache(bool overOlderCache)
{
    if (!fRecomputeUnwritten || !fFileOpen || fTrailerOnDisk != kCacheTrailer)
        return;
    // Written over an older cache, the new one is on disk before the header
    // vouches for it: a crash in between could leave the older one's bytes
    // among its own, which may read as a cache. Past the data, where nothing
    // was, a crash leaves it whole, cut short or gone, as after any closing.
    // The header itself is not waited for, as the cache is not: lost, the
    // next opening recomputes.
    FlushHeldWrites();
    if (overOlderCache)
        SyncDataFork();
    unsigned char block[kHeaderSize];
    HeaderBlock(block);
    fStream->SetMarker(0, kCPFromStart);
    fStream->WriteBytes(block, kHeaderSize);
    fRecomputeUnwritten = false;
}

void QLM3Compte::DropTrailerOnDisk()
{
    if (fTrailerOnDisk == kNoTrailer)
        return;
    // On disk before the change that follows: a crash in between must not
    // leave a cache (and a footer's counters) that the change belies.
    FlushHeldWrites();
    fStream->SetLength(EndOfData());
    SyncDataFork();
    fTrailerOnDisk = kNoTrailer;
}

void QLM3Compte::WriteDataFork(uint32_t offset, const void* bytes, uint32_t count)
{
    DropTrailerOnDisk();
    if (fBulkDepth > 0) {
        fSyncPending = true;
        // A flush sends runs a few slots apart as one write of the memory
        // copy, up to the whole data: held up to the data's size, each
        // flush is paid by as many bytes held, and a change costs the same
        // in an account of any size.
        const size_t limit = std::max(size_t(4) << 20, fData.size());
        if (offset == 0 && count == kHeaderSize) {
            const auto* from = static_cast<const unsigned char*>(bytes);
            fHeldHeader.assign(from, from + count);
            return;
        }
        if (count < limit && offset >= kHeaderSize) {
            // Sent before, not after: the slot's memory copy, which a flush
            // may send in its place, follows this write.
            if (fHeld.Bytes() + count > limit)
                FlushHeldWrites();
            fHeld.Hold(offset, bytes, count);
            return;
        }
        FlushHeldWrites();
    }
    fStream->SetMarker(int32_t(offset), kCPFromStart);
    fStream->WriteBytes(bytes, count);
    if (fBulkDepth == 0)
        SyncDataFork();
}

void QLM3Compte::FlushHeldWrites()
{
    // Failed, they are gone as a failed write is: never sent after later ones.
    std::vector<unsigned char> header = std::move(fHeldHeader);
    fHeldHeader.clear();
    // The image holds what the runs hold, but for the slots a deletion
    // writes apart on disk and in memory.
    const auto image = [&](uint32_t from, uint32_t to) -> const unsigned char* {
        if (from < Base() || to > EndOfData())
            return nullptr;
        const auto apart = fSlotsApart.lower_bound(from >= kSlot ? from - kSlot + 1 : 0);
        if (apart != fSlotsApart.end() && *apart < to)
            return nullptr;
        return fData.data() + (from - Base());
    };
    fHeld.Send(
        [&](uint32_t offset, const unsigned char* bytes, size_t count) {
            fStream->SetMarker(int32_t(offset), kCPFromStart);
            fStream->WriteBytes(bytes, uint32_t(count));
        },
        image);
    if (!header.empty()) {
        fStream->SetMarker(0, kCPFromStart);
        fStream->WriteBytes(header.data(), uint32_t(header.size()));
    }
}

void QLM3Compte::SyncDataFork()
{
    FlushHeldWrites();
    fStream->Flush();
}

void QLM3Compte::EndBulkWrite()
{
    if (--fBulkDepth > 0 || !fSyncPending)
        return;
    fSyncPending = false;
    if (fStream)
        SyncDataFork();
}

void QLM3Compte::WriteTogether(const std::function<void()>& write)
{
    QLM3CompteBulkWrite bulk(*this);
    write();
    bulk.End();
}

QLM3CompteBulkWrite::~QLM3CompteBulkWrite()
{
    if (!fEnded) {
        try {
            End();
        } catch (...) {
            // A failed sync shows again at the next write; End() reports it.
        }
    }
}

void QLM3CompteBulkWrite::End()
{
    if (fEnded)
        return;
    fEnded = true;
    fCompte.EndBulkWrite();
}

void QLM3Compte::CutDataFork(uint32_t length)
{
    FlushHeldWrites();
    // Never past the data: the trailer goes with the cut.
    fTrailerOnDisk = kNoTrailer;
    fStream->SetLength(length);
    if (fBulkDepth > 0)
        fSyncPending = true;
    else
        SyncDataFork();
}

// ---------------------------------------------------------------------------
// Header fields

uint8_t QLM3Compte::GetType() const
{
    const uint8_t type = fInfos.Get(CompteInfos::typeOfCompte);
    return type ? type : 1;
}

void QLM3Compte::SetType(uint8_t type)
{
    fInfos.Set(CompteInfos::typeOfCompte, type);
    WriteInfos();
    QLMCompte::SetType(type);
}

DeviseCode QLM3Compte::GetDevise() const
{
    const DeviseCode code = fInfos.Get(CompteInfos::devise);
    return code.IsNone() ? QLMCompte::GetDevise() : code;
}

void QLM3Compte::SetDevise(DeviseCode code)
{
    fInfos.Set(CompteInfos::devise, code);
    WriteInfos();
    QLMCompte::SetDevise(code);
}

bool QLM3Compte::GetPassword(StringPtr out) const
{
    CPUnscramblePString(fInfos.Text(CompteInfos::passWord), 1, out);
    return out[0] != 0;
}

void QLM3Compte::SetPassword(bool set, ConstStringPtr text)
{
    Str255 scrambled = {0};
    if (set && text)
        CPScramblePString(text, 1, scrambled);
    std::memset(fInfos.Text(CompteInfos::passWord), 0, CPText<256>::kSize);
    std::memcpy(fInfos.Text(CompteInfos::passWord), scrambled, size_t(scrambled[0]) + 1);
    fInfos.Set(CompteInfos::crypt, 1);
    WriteInfos();
}

void QLM3Compte::SetTitres(bool titres, bool notify)
{
    fInfos.Set(CompteInfos::compteTitres, titres ? 1 : 0);
    WriteInfos();
    QLMCompte::SetTitres(titres, notify);
}

void QLM3Compte::SetCompteTVA(bool flag)
{
    fInfos.Set(CompteInfos::compteTVA, flag ? 1 : 0);
    WriteInfos();
}

void QLM3Compte::SetCompteNoPiece(bool flag)
{
    fInfos.Set(CompteInfos::compteNoPiece, flag ? 1 : 0);
    WriteInfos();
}

void QLM3Compte::SetAutoGenerate(bool flag)
{
    fInfos.Set(CompteInfos::autoGenerate, flag ? 1 : 0);
    WriteInfos();
}

void QLM3Compte::SetReport(const MontantSet& report)
{
    MontantSet old;
    GetReport(old);
    fInfos.Set(CompteInfos::report, report);
    ReportChanged(old, report);
    WriteInfos();
}

void QLM3Compte::SetSoldes(const MontantSet& soldes)
{
    fInfos.Set(CompteInfos::total, soldes);
    WriteInfos();
}

void QLM3Compte::SetLockDate(CPDate date)
{
    fInfos.Set(CompteInfos::lockDate, date);
    WriteInfos();
    QLMCompte::SetLockDate(date);
}

// ---------------------------------------------------------------------------
// Slots

size_t QLM3Compte::SlotAt(uint32_t position, uint8_t type) const
{
    const uint32_t base = Base();
    if (position < base || (position - base) % kSlot != 0 || size_t(position - base) + kSlot > fData.size())
        CPThrowCode(kCPErrNotFound);
    const size_t off = position - base;
    // Every line of the slot asked for at once: read field by field, a slot
    // out of the caches would wait for each line in turn.
    for (size_t line = 64; line < kSlot; line += 64)
        __builtin_prefetch(fData.data() + off + line);
    if (SlotType(fData.data() + off) != type)
        CPThrowCode(kCPErrNotFound);
    return off;
}

void QLM3Compte::WriteSlot(uint32_t position, const void* record, uint32_t size, SlotWrite where)
{
    unsigned char slot[kSlot] = {};
    std::memcpy(slot, record, size);
    if (size == Operation::kSize) {
        QLM3Operation disk;
        CopyOperationToDisk(*static_cast<const Operation*>(record), disk);
        QLM3OperationToFormat(disk, &kFileFormat);
        std::memcpy(slot, disk.Bytes(), size);
    } else {
        QLM3SousOperation disk;
        CopySousOperationToDisk(*static_cast<const SousOperation*>(record), disk);
        QLM3SousOperationToFormat(disk, &kFileFormat);
        std::memcpy(slot, disk.Bytes(), size);
    }
    const size_t off = position - Base();
    if (where == kSlotEverywhere)
        fSlotsApart.erase(position);
    else
        fSlotsApart.insert(position);
    if (where == kSlotOnDisk)
        fData.KeepOwnCopy(off, kSlot);
    if (where != kSlotInMemory)
        WriteDataFork(position, slot, kSlot);
    if (where != kSlotOnDisk) {
        std::memcpy(fData.data() + off, slot, kSlot);
        if (SlotType(slot) == kQLM3SousOperationBlock)
            NoteSousSlot(off, SlotParent(slot));
    }
}

uint32_t QLM3Compte::AppendSlot(const void* record, uint32_t size)
{
    const uint32_t position = EndOfData();
    if (uint64_t(position) + kSlot > 0x7FFFFFFF)
        throw CPException(1, kOpenList, kBadData);
    // Cut where the data ends now, before the slot takes the trailer's place.
    DropTrailerOnDisk();
    fData.resize(fData.size() + kSlot, 0);
    try {
        WriteSlot(position, record, size);
    } catch (...) {
        fData.resize(fData.size() - kSlot);
        ForgetSousSlots();
        throw;
    }
    return position;
}

void QLM3Compte::ReadOperation(uint32_t position, Operation& out)
{
    OperationFromSlot(fData.data() + SlotAt(position, kQLM3OperationBlock), out, &kFileFormat);
}

void QLM3Compte::ReadSousOperation(uint32_t position, SousOperation& out)
{
    SousOperationFromSlot(fData.data() + SlotAt(position, kQLM3SousOperationBlock), out, &kFileFormat);
}

bool QLM3Compte::WalkOperations(size_t from, Operation& out, uint32_t& position)
{
    for (size_t off = from; off + kSlot <= fData.size(); off += kSlot) {
        const unsigned char* slot = fData.data() + off;
        if (SlotType(slot) != kQLM3OperationBlock || SlotDeleted(slot) || SlotId(slot) == 0)
            continue;
        position = Base() + uint32_t(off);
        ReadOperation(position, out);
        return true;
    }
    return false;
}

const std::vector<uint32_t>& QLM3Compte::SousSlotsOf(uint16_t parent)
{
    if (!fSousSlotsBuilt) {
        fSous.Clear();
        for (size_t off = 0; off + kSlot <= fData.size(); off += kSlot) {
            const unsigned char* slot = fData.data() + off;
            if (SlotType(slot) == kQLM3SousOperationBlock)
                fSous.Get(SlotParent(slot)).offsets.push_back(uint32_t(off));
        }
        fSousSlotsBuilt = true;
    }
    static const std::vector<uint32_t> none;
    const QLMSousIndex::Parent* found = fSous.Find(parent);
    return found ? found->offsets : none;
}

void QLM3Compte::NoteSousSlot(size_t off, uint16_t parent)
{
    if (!fSousSlotsBuilt)
        return;
    std::vector<uint32_t>& slots = fSous.Get(parent).offsets;
    const auto at = std::lower_bound(slots.begin(), slots.end(), uint32_t(off));
    if (at == slots.end() || *at != uint32_t(off))
        slots.insert(at, uint32_t(off));
}

bool QLM3Compte::WalkSousOperations(int32_t opDataId, size_t from, SousOperation& out, uint32_t& position)
{
    const uint16_t parent = uint16_t(opDataId & 0xFFFF);
    const std::vector<uint32_t>& slots = SousSlotsOf(parent);
    for (auto at = std::lower_bound(slots.begin(), slots.end(), uint32_t(from)); at != slots.end(); ++at) {
        const size_t off = *at;
        if (off + kSlot > fData.size())
            break;
        const unsigned char* slot = fData.data() + off;
        if (SlotType(slot) != kQLM3SousOperationBlock || SlotDeleted(slot) || SlotParent(slot) != parent)
            continue;
        position = Base() + uint32_t(off);
        ReadSousOperation(position, out);
        return true;
    }
    return false;
}

bool QLM3Compte::GetFirstOperation(Operation& out, uint32_t& position) { return WalkOperations(0, out, position); }

bool QLM3Compte::GetNextOperation(Operation& op, uint32_t& position)
{
    if (position < Base())
        return false;
    return WalkOperations(size_t(position - Base()) + kSlot, op, position);
}

bool QLM3Compte::GetOperationAt(int32_t index, Operation& out, uint32_t& position)
{
    int32_t n = 0;
    for (size_t off = 0; off + kSlot <= fData.size(); off += kSlot) {
        const unsigned char* slot = fData.data() + off;
        if (SlotType(slot) != kQLM3OperationBlock || SlotDeleted(slot) || SlotId(slot) == 0)
            continue;
        if (++n == index) {
            position = Base() + uint32_t(off);
            ReadOperation(position, out);
            return true;
        }
    }
    return false;
}

bool QLM3Compte::GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position)
{
    return WalkSousOperations(opDataId, 0, out, position);
}

bool QLM3Compte::GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position)
{
    if (position < Base())
        return false;
    return WalkSousOperations(opDataId, size_t(position - Base()) + kSlot, sousOp, position);
}

// ---------------------------------------------------------------------------
// Operations

int32_t QLM3Compte::NewOperationId()
{
    const uint32_t counter = fInfos.Get(CompteInfos::autoIncrement);
    if (counter + 2 <= 0xFFFF) {
        fInfos.Set(CompteInfos::autoIncrement, uint16_t(counter + 2));
        return int32_t(counter + 1);
    }
    // The counter is spent: the lowest id whose low 16 bits no live operation uses.
    std::vector<bool> used(0x10000, false);
    for (size_t off = 0; off + kSlot <= fData.size(); off += kSlot) {
        const unsigned char* slot = fData.data() + off;
        if (SlotType(slot) == kQLM3OperationBlock && !SlotDeleted(slot) && SlotId(slot) != 0)
            used[size_t(SlotId(slot)) & 0xFFFF] = true;
        // Sub-operations left live by an interrupted deletion keep their parent's id taken.
        if (SlotType(slot) == kQLM3SousOperationBlock && !SlotDeleted(slot))
            used[SlotParent(slot)] = true;
    }
    for (uint32_t id = 1; id <= 0xFFFF; ++id)
        if (!used[id])
            return int32_t(id);
    return 0;
}

int32_t QLM3Compte::NewSousOperationId(const Operation& op)
{
    // After the parent's count, and after every id its live sub-operations
    // use, so that a deletion never lets an id come twice. Its slots, not its
    // stored count, say how many it has.
    const uint16_t parent = uint16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID) & 0xFFFF);
    const std::vector<uint32_t>& slots = SousSlotsOf(parent);
    QLMSousIndex::Parent* known = fSous.Find(parent);
    if (!known || !known->counted) {
        QLMSousIndex::Tally found;
        for (uint32_t off : slots) {
            if (off + kSlot > fData.size())
                break;
            const unsigned char* slot = fData.data() + off;
            if (SlotType(slot) == kQLM3SousOperationBlock && !SlotDeleted(slot) && SlotParent(slot) == parent) {
                found.nextId = std::max(found.nextId, SlotId(slot) + 1);
                ++found.live;
            }
        }
        // A parent without slots gets its entry only now, its count held.
        if (!known)
            known = &fSous.Get(parent);
        known->tally = found;
        known->counted = true;
    }
    const QLMSousIndex::Tally& tally = known->tally;
    if (std::max<int32_t>(tally.live, op.Get(Operation::sousOpsNbr)) >= kMaxSousOperations)
        ThrowOperationFull(op);
    return std::max(int32_t(op.Get(Operation::sousOpsNbr)) + 1, tally.nextId);
}

void QLM3Compte::StoreNewOperation(Operation& op, uint32_t& position, bool keepDataId)
{
    const CompteInfos before = fInfos;
    CompteDataHeader h = op.Get(Operation::header);
    Stamp(h, kQLM3OperationBlock, true);
    h.Set(CompteDataHeader::deleted, 0);
    if (keepDataId) {
        const int64_t id = uint32_t(h.Get(CompteDataHeader::dataID));
        const int64_t next = std::max<int64_t>(fInfos.Get(CompteInfos::autoIncrement), id) + 1;
        fInfos.Set(CompteInfos::autoIncrement, uint16_t(std::min<int64_t>(next, 0xFFFF)));
    } else {
        const int32_t id = NewOperationId();
        if (id == 0)
            ThrowAccountFull(op);
        h.Set(CompteDataHeader::dataID, id);
    }
    op.Set(Operation::header, h);
    op.Set(Operation::sousOpsNbr, 0);
    op.Set(Operation::montantSousOp, 0.0);
    op.Set(Operation::montantTvaSousOp, 0.0);
    try {
        position = AppendSlot(&op, Operation::kSize);
    } catch (...) {
        fInfos = before;
        throw;
    }
    fInfos.Set(CompteInfos::nbOfOperations, uint16_t(fInfos.Get(CompteInfos::nbOfOperations) + 1));
    WriteInfos();
}

void QLM3Compte::CheckRoomForOperations(int32_t count, const Operation& first) const
{
    // Ids, the count and the sub-operations' parent links are 16 bits: one
    // more operation would give two of them the same parent.
    if (count > 0 && int64_t(GetOperationCount()) + count > kMaxOperations)
        ThrowAccountFull(first);
}

void QLM3Compte::CheckRoomForSousOperations(int32_t count, const Operation& op) const
{
    if (count > kMaxSousOperations)
        ThrowOperationFull(op);
}

void QLM3Compte::AddOperation(Operation& op, uint32_t& position, bool keepDataId)
{
    CheckRoomForOperations(1, op);
    if (!CanAddOperation(op))
        ThrowLockRefusal(kQLMLockAdd, op.Text(Operation::libelle));
    WithAccountErrors([&] {
        StoreNewOperation(op, position, keepDataId);
        QLMCompte::AddOperation(op, position, keepDataId);
    });
}

void QLM3Compte::ChangeOperation(uint32_t position, const Operation& newOp)
{
    Operation old;
    ReadOperation(position, old);
    if (!CanChangeOperation(old, newOp))
        ThrowLockRefusal(kQLMLockChange, newOp.Text(Operation::libelle));
    Operation stored = newOp;
    CompteDataHeader h = stored.Get(Operation::header);
    const CompteDataHeader was = old.Get(Operation::header);
    // A change never changes the record's identity.
    h.Set(CompteDataHeader::dataID, was.Get(CompteDataHeader::dataID));
    h.Set(CompteDataHeader::creation, was.Get(CompteDataHeader::creation));
    Stamp(h, kQLM3OperationBlock, false);
    stored.Set(Operation::header, h);
    WriteSlot(position, &stored, Operation::kSize);
    const int32_t count = GetOperationCount() - (IsLive(old) ? 1 : 0) + (IsLive(stored) ? 1 : 0);
    fInfos.Set(CompteInfos::nbOfOperations, uint16_t(count));
    WriteInfos();
    DidChangeOperation(position, old, stored);
}

void QLM3Compte::DeleteOperation(uint32_t position)
{
    Operation op;
    ReadOperation(position, op);
    if (!CanDeleteOperation(op))
        ThrowLockRefusal(kQLMLockDelete, op.Text(Operation::libelle));
    if (!IsLive(op))
        return;
    std::vector<uint32_t> live;
    SousOperation sousOp;
    uint32_t sousPosition = 0;
    for (bool more = GetFirstSousOperation(op, sousOp, sousPosition); more;
         more = GetNextSousOperation(op, sousOp, sousPosition))
        live.push_back(sousPosition);
    // The deleted flag reaches the disk first: an interruption from here on
    // leaves the operation deleted, whatever of its sub-operations follows.
    Operation deleted = op;
    CompteDataHeader h = deleted.Get(Operation::header);
    Stamp(h, kQLM3OperationBlock, false);
    h.Set(CompteDataHeader::deleted, 1);
    deleted.Set(Operation::header, h);
    WriteSlot(position, &deleted, Operation::kSize, kSlotOnDisk);
    ForgetSousTally(uint16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID) & 0xFFFF));
    for (uint32_t p : live) {
        ReadSousOperation(p, sousOp);
        CompteDataHeader sh = sousOp.Get(SousOperation::header);
        Stamp(sh, kQLM3SousOperationBlock, false);
        sh.Set(CompteDataHeader::deleted, 1);
        sousOp.Set(SousOperation::header, sh);
        WriteSlot(p, &sousOp, SousOperation::kSize);
        AdjustParent(op, sousOp, -1);
        WriteSlot(position, &op, Operation::kSize, kSlotInMemory);
        QLMCompte::DeleteSousOperation(position, p);
    }
    QLMCompte::DeleteOperation(position);
    ReadOperation(position, op);
    h = op.Get(Operation::header);
    Stamp(h, kQLM3OperationBlock, false);
    h.Set(CompteDataHeader::deleted, 1);
    op.Set(Operation::header, h);
    WriteSlot(position, &op, Operation::kSize);
    fInfos.Set(CompteInfos::nbOfOperations, uint16_t(GetOperationCount() - 1));
    WriteInfos();
}

void QLM3Compte::AdjustParent(Operation& op, const SousOperation& sousOp, int sign)
{
    op.Set(Operation::sousOpsNbr, int16_t(op.Get(Operation::sousOpsNbr) + sign));
    op.Set(Operation::montantSousOp, op.Get(Operation::montantSousOp) + sign * sousOp.Get(SousOperation::montant));
    op.Set(Operation::montantTvaSousOp,
           op.Get(Operation::montantTvaSousOp) + sign * sousOp.Get(SousOperation::montantTva));
    CompteDataHeader h = op.Get(Operation::header);
    h.Set(CompteDataHeader::modification, CPGetCurrentDate());
    op.Set(Operation::header, h);
}

void QLM3Compte::AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position)
{
    // The parent's entry among the sub-operations is fetched while the
    // parent is read: in a large account both lie out of the caches.
    const unsigned char* slot = fData.data() + SlotAt(opPosition, kQLM3OperationBlock);
    fSous.Prefetch(uint16_t(SlotId(slot) & 0xFFFF));
    Operation op;
    OperationFromSlot(slot, op, &kFileFormat);
    if (!IsLive(op))
        CPThrowCode(kCPErrNotFound);
    CompteDataHeader h = sousOp.Get(SousOperation::header);
    Stamp(h, kQLM3SousOperationBlock, true);
    h.Set(CompteDataHeader::deleted, 0);
    const int32_t id = NewSousOperationId(op);
    h.Set(CompteDataHeader::dataID, id);
    sousOp.Set(SousOperation::header, h);
    const uint16_t parent = uint16_t(op.Get(Operation::header).Get(CompteDataHeader::dataID) & 0xFFFF);
    sousOp.Set(SousOperation::operation, parent);
    position = AppendSlot(&sousOp, SousOperation::kSize);
    if (QLMSousIndex::Parent* counted = fSous.Find(parent); counted && counted->counted) {
        ++counted->tally.live;
        counted->tally.nextId = std::max(counted->tally.nextId, id + 1);
    }
    AdjustParent(op, sousOp, 1);
    WriteSlot(opPosition, &op, Operation::kSize);
    QLMCompte::AddSousOperation(opPosition, sousOp, position);
}

void QLM3Compte::ChangeSousOperation(uint32_t opPosition, const SousOperation& newSousOp, uint32_t position)
{
    SousOperation old;
    ReadSousOperation(position, old);
    QLMCompte::ChangeSousOperation(opPosition, newSousOp, position);
    SousOperation stored = newSousOp;
    CompteDataHeader h = stored.Get(SousOperation::header);
    const CompteDataHeader was = old.Get(SousOperation::header);
    h.Set(CompteDataHeader::dataID, was.Get(CompteDataHeader::dataID));
    h.Set(CompteDataHeader::creation, was.Get(CompteDataHeader::creation));
    Stamp(h, kQLM3SousOperationBlock, false);
    stored.Set(SousOperation::header, h);
    stored.Set(SousOperation::operation, old.Get(SousOperation::operation));
    ForgetSousTally(old.Get(SousOperation::operation));
    WriteSlot(position, &stored, SousOperation::kSize);
    Operation op;
    ReadOperation(opPosition, op);
    if (IsLive(old))
        AdjustParent(op, old, -1);
    if (IsLive(stored))
        AdjustParent(op, stored, 1);
    WriteSlot(opPosition, &op, Operation::kSize);
}

void QLM3Compte::DeleteSousOperation(uint32_t opPosition, uint32_t position)
{
    SousOperation sousOp;
    ReadSousOperation(position, sousOp);
    if (!IsLive(sousOp))
        return;
    ForgetSousTally(sousOp.Get(SousOperation::operation));
    CompteDataHeader h = sousOp.Get(SousOperation::header);
    Stamp(h, kQLM3SousOperationBlock, false);
    h.Set(CompteDataHeader::deleted, 1);
    sousOp.Set(SousOperation::header, h);
    WriteSlot(position, &sousOp, SousOperation::kSize);
    Operation op;
    ReadOperation(opPosition, op);
    AdjustParent(op, sousOp, -1);
    WriteSlot(opPosition, &op, Operation::kSize);
    QLMCompte::DeleteSousOperation(opPosition, position);
}

// ---------------------------------------------------------------------------
// Settings records

namespace {

struct PrefRecord {
    ResID id;
    const char* name; // Mac Roman
};

using P = QLMComptePrefs;
// The records the account keeps in memory, in the order the closing writes them.
constexpr PrefRecord kPrefs[] = {
    {P::kBanque, "Banque"},           {P::kDefaultValues, "Default Values"}, {P::kAddress, "User Address"},
    {P::kListe, "Liste"},             {P::kBilan, "Suivi"},                  {P::kAffectations, "Affectations"},
    {P::kBilanCroise, "Suivi crois\216"}, {P::kFiltres, "Filtres"},          {P::kTresor, "Tr\216sorerie"},
    {P::kTitres, "Portefeuille"},     {P::kInternet, "Internet"},            {P::kNotes, "Notes"},
    {P::kEcheancier, "Ech\216ancier"}, {P::kReleves, "Relev\216s"},          {P::kSeparateurs, "S\216parateurs"},
};

template <class Record>
Record Copy(const QLMCompte& compte, void (QLMCompte::*get)(Record&) const)
{
    Record record;
    (compte.*get)(record);
    return record;
}

std::vector<QLMCompteListGroupPref> SeparatorsOf(const QLMCompte& compte)
{
    CPArray_T<QLMCompteListGroupPref> groups;
    compte.GetListGroupPrefs(groups);
    std::vector<QLMCompteListGroupPref> items(groups.GetCount());
    for (uint32_t i = 1; i <= groups.GetCount(); ++i)
        groups.GetItem(i, items[i - 1]);
    return items;
}

} // namespace

void QLM3Compte::ReadPreferenceRecords()
{
    CPResourceSet* set = GetPrefsSet();
    auto read = [set](ResID id, auto& record) {
        if (set->HasResource(id))
            set->TryReadResource(id, &record, int32_t(sizeof(record)));
    };
    read(P::kBanque, BanqueRecord());
    read(P::kDefaultValues, DefaultValuesRecord());
    read(P::kAddress, AddressRecord());
    read(P::kListe, ListPrefsRecord());
    // What the opening reads is already on the file: the setters write nothing meanwhile.
    fReadingPrefs = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fReadingPrefs};
    auto readInto = [&](ResID id, auto get, auto put) {
        auto record = Copy(*this, get);
        read(id, record);
        (this->*put)(record);
    };
    readInto(P::kBilan, &QLMCompte::GetBilanPrefs, &QLMCompte::SetBilanPrefs);
    readInto(P::kAffectations, &QLMCompte::GetAffectationsPrefs, &QLMCompte::SetAffectationsPrefs);
    readInto(P::kBilanCroise, &QLMCompte::GetBilanCroisePrefs, &QLMCompte::SetBilanCroisePrefs);
    readInto(P::kFiltres, &QLMCompte::GetFiltresPrefs, &QLMCompte::SetFiltresPrefs);
    readInto(P::kTresor, &QLMCompte::GetTresorPrefs, &QLMCompte::SetTresorPrefs);
    readInto(P::kTitres, &QLMCompte::GetTitresPrefs, &QLMCompte::SetTitresPrefs);
    readInto(P::kInternet, &QLMCompte::GetInternetPrefs, &QLMCompte::SetInternetPrefs);
    readInto(P::kNotes, &QLMCompte::GetNotesPrefs, &QLMCompte::SetNotesPrefs);
    readInto(P::kEcheancier, &QLMCompte::GetEcheancierPrefs, &QLMCompte::SetEcheancierPrefs);
    readInto(P::kReleves, &QLMCompte::GetRelevesPrefs, &QLMCompte::SetRelevesPrefs);
    GroupPrefsArray separators;
    if (set->HasResource(P::kSeparateurs) && set->ReadArrayResource(P::kSeparateurs, separators)) {
        CPArray_T<QLMCompteListGroupPref> copy;
        for (uint32_t i = 1; i <= separators.GetCount(); ++i) {
            QLMCompteListGroupPref item;
            separators.GetItem(i, item);
            copy.AddItem(item);
        }
        SetListGroupPrefs(copy);
    }
    QLMCompteDefaultValues& values = DefaultValuesRecord();
    if (values.Get(QLMCompteDefaultValues::mois) == 0)
        values.Set(QLMCompteDefaultValues::mois, int16_t(-2));
    NotePreferenceRecordsAsOpened();
}

template <class Use>
void QLM3Compte::WithPreferenceRecord(ResID id, Use use)
{
    switch (id) {
    case P::kBanque: use(BanqueRecord()); break;
    case P::kDefaultValues: use(DefaultValuesRecord()); break;
    case P::kAddress: use(AddressRecord()); break;
    case P::kListe: use(ListPrefsRecord()); break;
    case P::kBilan: use(Copy(*this, &QLMCompte::GetBilanPrefs)); break;
    case P::kAffectations: use(Copy(*this, &QLMCompte::GetAffectationsPrefs)); break;
    case P::kBilanCroise: use(Copy(*this, &QLMCompte::GetBilanCroisePrefs)); break;
    case P::kFiltres: use(Copy(*this, &QLMCompte::GetFiltresPrefs)); break;
    case P::kTresor: use(Copy(*this, &QLMCompte::GetTresorPrefs)); break;
    case P::kTitres: use(Copy(*this, &QLMCompte::GetTitresPrefs)); break;
    case P::kInternet: use(Copy(*this, &QLMCompte::GetInternetPrefs)); break;
    case P::kNotes: use(Copy(*this, &QLMCompte::GetNotesPrefs)); break;
    case P::kEcheancier: use(Copy(*this, &QLMCompte::GetEcheancierPrefs)); break;
    case P::kReleves: use(Copy(*this, &QLMCompte::GetRelevesPrefs)); break;
    default: break;
    }
}

void QLM3Compte::WritePreferenceRecord(ResID id, bool always)
{
    CPResourceSet* set = GetPrefsSet();
    const PrefRecord* pref =
        std::find_if(std::begin(kPrefs), std::end(kPrefs), [id](const PrefRecord& p) { return p.id == id; });
    if (!set || pref == std::end(kPrefs))
        return;
    Str255 name;
    CPSetPString(name, pref->name);
    CPChangedRecords& changed = ChangedSettings();
    const bool skipDefaults = !always && !set->HasResource(id);
    if (id == P::kSeparateurs) {
        const std::vector<QLMCompteListGroupPref> items = SeparatorsOf(*this);
        if (skipDefaults && changed.IsAsOpened(id, items.data(), items.size() * sizeof(QLMCompteListGroupPref)))
            return;
        GroupPrefsArray separators;
        for (const QLMCompteListGroupPref& item : items)
            separators.AddItem(item);
        set->WriteArrayResource(id, name, separators);
        return;
    }
    WithPreferenceRecord(id, [&](const auto& record) {
        if (!skipDefaults || !changed.IsAsOpened(id, &record, sizeof(record)))
            set->SetResource(id, name, &record, int32_t(sizeof(record)));
    });
}

void QLM3Compte::NotePreferenceRecordsAsOpened()
{
    CPChangedRecords& changed = ChangedSettings();
    for (const PrefRecord& pref : kPrefs) {
        if (pref.id == P::kSeparateurs) {
            const std::vector<QLMCompteListGroupPref> items = SeparatorsOf(*this);
            changed.NoteAsOpened(pref.id, items.data(), items.size() * sizeof(QLMCompteListGroupPref));
        } else {
            WithPreferenceRecord(pref.id,
                                 [&](const auto& record) { changed.NoteAsOpened(pref.id, &record, sizeof(record)); });
        }
    }
}

void QLM3Compte::WritePreferenceRecords()
{
    if (!GetPrefsSet())
        return;
    for (const PrefRecord& pref : kPrefs)
        WritePreferenceRecord(pref.id, true);
    CPResourceStorage* storage = GetStorage();
    const CPResourceTypeKey vers = storage->OpenTypeKey(CPFourCC("vers"));
    if (storage->HasResource(vers, 2))
        storage->DeleteResource(vers, 2);
    storage->CloseTypeKey(vers);
}

bool QLM3Compte::WriteSettingsRecords(const std::set<ResID>& ids)
{
    if (!fFileOpen || fReadingPrefs || !GetPrefsSet())
        return false;
    // The records of one command reach the file in one update.
    CPResourceBatch batch(&fStorage);
    for (ResID id : ids)
        WritePreferenceRecord(id);
    batch.Commit();
    return true;
}

// ---------------------------------------------------------------------------
// Side files

void QLM3Compte::GetTelFileSpec(CPFileSpec& out) const
{
    const fs::path path = CPFileSpecToUTF8Path(fSpec);
    Str255 fileName;
    CPUTF8StringToPString(path.filename().string(), fileName);
    auto nameFor = [&](int16_t item) {
        Str255 pattern;
        GetAppListString(kTelList, item, pattern);
        const size_t keep = std::min<size_t>(fileName[0], size_t(std::max(0, 33 - int(pattern[0]))));
        Str255 cut;
        CPSetPString(cut, std::string_view(reinterpret_cast<const char*>(fileName + 1), keep));
        CPReplaceParam(pattern, '1', cut);
        return path.parent_path() / CPPStringToUTF8String(pattern);
    };
    const fs::path current = nameFor(kTelName);
    std::error_code ec;
    if (!fs::exists(current, ec)) {
        const fs::path old = nameFor(kTelOldName);
        if (fs::exists(old, ec))
            fs::rename(old, current, ec);
    }
    CPUTF8PathToFileSpec(current.string(), out);
}
