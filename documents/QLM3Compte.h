// The account on its file ('CPT3', creator 'QlmP', ".cpt"). The data fork
// holds a 512-byte header, the history area, then one 256-byte slot a
// operation or sub-operation (big-endian, addressed by file offset) and,
// while the account is closed, a trailer with the totals cache. Every change
// is on disk when its call returns: the changed slot first, the header after
// it. The resources hold the account's sets and settings records; a settings
// record a command changes is written when its setter returns.
//
// Whatever an interrupted write leaves, the next opening reads the file: a
// slot cut short at the end is dropped, the sums and count are checked
// against the header (the repair question), and the id counter is raised
// above every id found, so no id is given twice. Live operations keep
// distinct low 16 bits in their ids (a sub-operation names its operation by
// them); sub-operations of one operation keep distinct ids.
#pragma once

#include "documents/QLMDataForkImage.h"
#include "documents/QLMHeldWrites.h"
#include "documents/QLMSousIndex.h"
#include "documents/QLMMacCompte.h"
#include "records/Operation.h"

#include <memory>
#include <set>
#include <vector>

class CPResourceSet;
class CPSetProgressDialog;
class QLM3LiveSlots;
class QLMCompteResIndexesSet;
class QLMComptePreferencesSet;

// The construction options (all off for an ordinary opening).
struct QLM3CompteOptions {
    bool repairTVA = false;
    bool toEuro = false;
    DeviseCode euroFrom;
    bool resetOrigines = false;
    bool noTotalsCache = false;
};

class QLM3Compte : public QLMCarbonCompte {
public:
    static constexpr uint32_t kHeaderSize = 512;
    static constexpr uint32_t kSlotSize = 256;
    // Ids, the count and the parent links of sub-operations are 16 bits.
    static constexpr int32_t kMaxOperations = 65535;
    // An operation's count of live sub-operations is a signed 16-bit number.
    static constexpr int32_t kMaxSousOperations = 32767;

    QLM3Compte(QLMCompteContainer* container, QLMCompteGroup* group, const QLMCompteTotauxFactory& makeTotaux,
               const CPFileSpec& spec, const QLM3CompteOptions& options = {});
    // Writes the totals cache and the settings records, then closes the file.
    ~QLM3Compte() override;

    // Creates (create) or opens the file and the account. check off makes
    // the opening recompute everything. A refused password or a declined
    // repair leaves with the bare code 0, nothing written.
    void OpenFile(bool create, bool check);

    // --- Sets
    CPResourceSet* GetResIndexesSet();
    CPResourceSet* GetSet(ResType type) const;
    CPResourceSet* GetCategoriesSet() override { return GetSet(CPFourCC("CATE")); }
    CPResourceSet* GetChequiersSet() override { return GetSet(CPFourCC("CHQS")); }
    CPResourceSet* GetModesSet() override { return GetSet(CPFourCC("MODE")); }
    CPResourceSet* GetOpAutosSet() override { return GetSet(CPFourCC("AUTO")); }
    CPResourceSet* GetPrefsSet() override { return GetSet(CPFourCC("PREF")); }
    CPResourceSet* GetTauxTVASet() override { return GetSet(CPFourCC("TVA ")); }
    CPResourceSet* GetSelectionsSet() override { return GetSet(CPFourCC("SEL ")); }
    CPResourceSet* GetDicoSet() override { return GetSet(CPFourCC("TIER")); }
    CPResourceSet* GetAffectationsSet() override { return GetSet(CPFourCC("AFFE")); }
    CPResourceSet* GetTargetsSet() override { return GetSet(CPFourCC("DEST")); }
    CPResourceSet* GetTiersSet() override { return GetSet(CPFourCC("CLFO")); }
    CPResourceSet* GetAffairesSet() override { return GetSet(CPFourCC("AFFA")); }
    CPResourceSet* GetSsOpPredsSet() override { return GetSet(CPFourCC("SPDF")); }
    CPResourceSet* GetOpPredsSet() override { return GetSet(CPFourCC("PDEF")); }
    CPResourceSet* GetAutosSsOpsSet() override { return GetSet(CPFourCC("AUSO")); }
    CPResourceSet* GetPredSsOpsSet() override { return GetSet(CPFourCC("PDSO")); }
    CPResourceSet* GetTitresSet() override { return GetSet(CPFourCC("TITR")); }
    CPResourceSet* GetLibellesSet() override { return GetSet(CPFourCC("LIBM")); }
    CPResourceSet* GetSimulationsSet() override { return GetSet(CPFourCC("SIMU")); }
    CPResourceSet* GetFiltersSetsSet() override { return GetSet(CPFourCC("FLTS")); }
    CPResourceSet* GetFiltersSet() override { return GetSet(CPFourCC("FLTR")); }
    CPResourceSet* GetNotesTextSet() override { return GetSet(CPFourCC("NotT")); }
    CPResourceSet* GetNotesStyleSet() override { return GetSet(CPFourCC("NotS")); }
    CPResourceSet* GetNotesInfoSet() override { return GetSet(CPFourCC("NotI")); }
    CPResourceSet* GetGenerateAutosSet() override { return GetSet(CPFourCC("GNRT")); }
    CPResourceSet* GetEventsSet() override { return GetSet(CPFourCC("VRMT")); }
    CPResourceSet* GetPlacementEmpruntSet() override { return GetSet(CPFourCC("PLEM")); }
    // The sets in the order they were made.
    const std::vector<std::unique_ptr<CPResourceSet>>& GetSets() const { return fSets; }
    CPResourceSet* GetSetOfType(ResType type) override { return GetSet(type); }

    // --- Header fields
    uint8_t GetType() const override;
    void SetType(uint8_t type) override;
    DeviseCode GetDevise() const override;
    void SetDevise(DeviseCode code) override;
    bool GetPassword(StringPtr out) const override;
    void SetPassword(bool set, ConstStringPtr text) override;
    bool IsCompteTitres() const override { return fInfos.Get(CompteInfos::compteTitres) != 0; }
    void SetTitres(bool titres, bool notify) override;
    bool IsCompteTVA() const override { return fInfos.Get(CompteInfos::compteTVA) != 0; }
    void SetCompteTVA(bool flag) override;
    bool IsCompteNoPiece() const override { return fInfos.Get(CompteInfos::compteNoPiece) != 0; }
    void SetCompteNoPiece(bool flag) override;
    bool IsAutoGenerate() const override { return fInfos.Get(CompteInfos::autoGenerate) != 0; }
    void SetAutoGenerate(bool flag) override;
    void GetReport(MontantSet& out) const override { out = fInfos.Get(CompteInfos::report); }
    void SetReport(const MontantSet& report) override;
    void GetSoldes(MontantSet& out) const override { out = fInfos.Get(CompteInfos::total); }
    void SetSoldes(const MontantSet& soldes) override;
    CPDate GetHistoriqueDate() const override { return fInfos.Get(CompteInfos::historiqueDate); }
    CPDate GetLockDate() const override { return fInfos.Get(CompteInfos::lockDate); }
    void SetLockDate(CPDate date) override;
    const CompteInfos& GetInfos() const { return fInfos; }

    // --- Operations (positions are file offsets of slots)
    int32_t GetOperationCount() const override { return fInfos.Get(CompteInfos::nbOfOperations); }
    void CheckRoomForOperations(int32_t count, const Operation& first) const override;
    void CheckRoomForSousOperations(int32_t count, const Operation& op) const override;
    void HoldHeaderWrites() override;
    void ReleaseHeaderWrites(bool write) override;
    void WriteTogether(const std::function<void()>& write) override;
    void AddOperation(Operation& op, uint32_t& position, bool keepDataId) override;
    void ChangeOperation(uint32_t position, const Operation& newOp) override;
    void DeleteOperation(uint32_t position) override;
    void ReadOperation(uint32_t position, Operation& out) override;
    bool GetFirstOperation(Operation& out, uint32_t& position) override;
    bool GetNextOperation(Operation& op, uint32_t& position) override;
    bool GetOperationAt(int32_t index, Operation& out, uint32_t& position) override;
    void AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position) override;
    void ChangeSousOperation(uint32_t opPosition, const SousOperation& newSousOp, uint32_t position) override;
    void DeleteSousOperation(uint32_t opPosition, uint32_t position) override;
    void ReadSousOperation(uint32_t position, SousOperation& out) override;
    bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) override;
    bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position) override;

    // The downloads module's side file beside the account file.
    void GetTelFileSpec(CPFileSpec& out) const;

    // --- Copies (QLM3CompteCopyMaker.cpp)
    // A new account file at spec (replacing any there, never this account's
    // own) holding the copy; closed when this returns.
    void CopyToFile(const CPFileSpec& spec, DeviseCode devise, CPDate historique) override;
    std::function<bool(const CPFileSpec&, const CPFileSpec&)> GetFileReplacer() const override;
    // Ends a replacement of the file by a new history that a crash cut short.
    static void FinishReplacement(const CPFileSpec& file);
    // Copies into an open, new account: without the raw style and file
    // reference resources, or as an account file with its history cut at h.
    void CopyCompteTo(QLMCompte& destination, CPSetProgressDialog* progress, DeviseCode devise, CPDate historique);
    void CopyCompteWithHistory(QLM3Compte& destination, CPSetProgressDialog* progress, DeviseCode devise, CPDate historique);
    // The copy's history cut: the slots before offset (from the end of the
    // header) become the history area; count and total are those after it.
    void SetHistoriqueCut(CPDate date, uint32_t offset, uint16_t count, const MontantSet& total);
    // The next opening computes everything again.
    void SetReload();
    // The next opening asks about the converted copy.
    void SetConverted();

protected:
    // Every write of the data fork goes here: the bytes are on disk when it
    // returns, or, inside a bulk write, when the bulk write ends.
    virtual void WriteDataFork(uint32_t offset, const void* bytes, uint32_t count);
    virtual void CutDataFork(uint32_t length);
    virtual void SyncDataFork();

    void InitNewData();
    void ReadData();
    // Every slot checked; the trailer's bytes kept with keepTrailer; the live
    // slots noted into live, when given, for the recompute that follows.
    // True when the user accepted a repair: the totals cache is then stale.
    bool CheckData(bool keepTrailer, QLM3LiveSlots* live = nullptr);
    // The trailer left on the file is cut off it before its first change.
    void DropTrailerOnDisk();
    // The opening's repair walk over the live slots (the check's, or found
    // anew); each operation then goes to fed, when given, as repaired.
    void RecomputeData(QLMCompteTotauxHooks* fed = nullptr, const QLM3LiveSlots* checked = nullptr);
    bool ReadTotalsCache();
    // Whether it wrote over an older cache.
    bool WriteTotalsCache();
    void WriteRecomputeAfterCache(bool overOlderCache);
    void HeaderBlock(unsigned char (&block)[kHeaderSize]);
    void KeepCacheStamps(std::vector<unsigned char>& bytes) const;
    void WriteInfos();
    void StoreNewOperation(Operation& op, uint32_t& position, bool keepDataId);
    void ReadPreferenceRecords();
    // Every settings record, as the closing writes them; or the one of that id.
    void WritePreferenceRecords();
    // A record the file lacks is added only once it differs from its defaults, or when asked.
    void WritePreferenceRecord(ResID id, bool always = false);
    bool WriteSettingsRecords(const std::set<ResID>& ids) override;

private:
    // The record of that id in memory, handed to use (none for an id that has no record of its own).
    template <class Use>
    void WithPreferenceRecord(ResID id, Use use);
    void NotePreferenceRecordsAsOpened();
    // Renames a built data fork over the account's, made durable.
    static bool PlaceDataFork(const std::string& from, const std::string& to);
    void BuildSets();
    void OpenAliasFile();
    uint32_t Base() const { return kHeaderSize + uint32_t(fInfos.Get(CompteInfos::historiqueOffset)); }
    uint32_t EndOfData() const { return Base() + uint32_t(fData.size()); }
    // The memory offset of a live-or-deleted slot of that type at position; raises 1 when none.
    size_t SlotAt(uint32_t position, uint8_t type) const;
    enum SlotWrite : uint8_t { kSlotEverywhere, kSlotOnDisk, kSlotInMemory };
    void WriteSlot(uint32_t position, const void* record, uint32_t size, SlotWrite where = kSlotEverywhere);
    uint32_t AppendSlot(const void* record, uint32_t size);
    bool WalkOperations(size_t from, Operation& out, uint32_t& position);
    bool WalkSousOperations(int32_t opDataId, size_t from, SousOperation& out, uint32_t& position);
    const std::vector<uint32_t>& SousSlotsOf(uint16_t parent);
    void NoteSousSlot(size_t off, uint16_t parent);
    void ForgetSousTally(uint16_t parent)
    {
        if (QLMSousIndex::Parent* known = fSous.Find(parent))
            known->counted = false;
    }
    void ForgetSousSlots()
    {
        fSous.Clear();
        fSousSlotsBuilt = false;
    }
    int32_t NewOperationId();
    // The id of the operation's next sub-operation; refused (nothing
    // changed) when its count cannot hold one more.
    int32_t NewSousOperationId(const Operation& op);
    void AdjustParent(Operation& op, const SousOperation& sousOp, int sign);
    void CloseFile() noexcept;

    friend class QLM3CompteBulkWrite;
    void BeginBulkWrite() { ++fBulkDepth; }
    void EndBulkWrite();

    // Inside a bulk, the writes held by offset and sent in the file's order,
    // one call a run (QLMHeldWrites), and the header rewritten after each
    // change written once after them: the file gets the same bytes in far
    // fewer calls, and the system keeps its pages in large blocks.
    void FlushHeldWrites();

    int fBulkDepth = 0;
    bool fSyncPending = false;
    QLMHeldWrites fHeld;
    std::set<uint32_t> fSlotsApart; // written to disk or to memory alone, until written to both
    std::vector<unsigned char> fHeldHeader; // the last header written, sent after them
    int fHeaderHolds = 0;
    bool fHeaderWriteHeld = false;
    CompteInfos fHeldInfos;              // the header as on disk when the hold began
    QLM3CompteOptions fOptions;
    CompteInfos fInfos;
    QLMDataForkImage fData;              // the main area as on disk
    // Sub-operation slot offsets by parent, in slot order, built on first
    // use: without it every walk of an operation's sub-operations scans
    // every slot. With them, by parent, its live sub-operations counted and
    // the id after theirs, kept across adds (so that adding many costs each
    // the same) and forgotten at any other change of its sub-operations.
    QLMSousIndex fSous;
    bool fSousSlotsBuilt = false;
    std::vector<unsigned char> fTrailer; // kept from the opening until the totals read it
    // The trailer the file still holds after the data: none, the very block
    // the opening read (its type-4 header and the totals' stream, nothing
    // after), or another one (not read, unreadable, or with bytes after the
    // stream's end, as the files of an older closing hold).
    enum TrailerOnDisk : uint8_t { kNoTrailer, kCacheTrailer, kOtherTrailer };
    TrailerOnDisk fTrailerOnDisk = kNoTrailer;
    std::vector<unsigned char> fOpenedCache; // the totals block the opening read, stamps and all
    // The opening recomputed the totals and left the header saying that they
    // were due, with whatever cache the file held: the closing says they are
    // current once its cache is on disk, or a change of the header does.
    bool fRecomputeUnwritten = false;
    std::vector<std::unique_ptr<CPResourceSet>> fSets;
    QLMCompteResIndexesSet* fIndexes = nullptr;
    bool fFileOpen = false;
    bool fReadingPrefs = false;
};

// Many changes of one account, synced once: inside the holder the data-fork
// writes reach the file without waiting for the disk; when the holder ends
// they are on disk. For generating books; entry keeps the write-through.
class QLM3CompteBulkWrite {
public:
    explicit QLM3CompteBulkWrite(QLM3Compte& compte) : fCompte(compte) { compte.BeginBulkWrite(); }
    ~QLM3CompteBulkWrite();
    QLM3CompteBulkWrite(const QLM3CompteBulkWrite&) = delete;
    QLM3CompteBulkWrite& operator=(const QLM3CompteBulkWrite&) = delete;
    // Ends it now, raising the sync's error.
    void End();

private:
    QLM3Compte& fCompte;
    bool fEnded = false;
};
