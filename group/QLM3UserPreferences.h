// The group on its company file ('SOC3', creator 'QlmP', ".soc"). The data
// fork holds a 2048-byte header block, then the history of the sales
// documents in 352-byte blocks (big-endian, addressed by file offset); the
// resources hold the group's sets. A personal group file ('USR3') becomes a
// company file when it opens. Every change is on disk when its call returns.
//
// Whatever an interrupted write leaves, the next opening reads the file: a
// block cut short at the end is dropped, the id counter is raised above every
// id found, and a sales document is whole or absent: its data blocks are
// written before its header block, which names the ids of its current data
// blocks (bytes 272 to 279 of the block, zero in older files: every block of
// the document), so that blocks of an unfinished write are freed at opening.
#pragma once

#include "group/QLMUserSets.h"

#include "group/QLMMacUserPreferences.h"

#include <functional>
#include <unordered_map>
#include <vector>

class QLM3UserPreferences : public QLMCarbonUserSociete {
public:
    static constexpr uint32_t kHeaderSize = 2048;
    static constexpr uint32_t kBlockSize = 352;
    static constexpr uint32_t kStdPrefsSize = 912;

    QLM3UserPreferences(const QLMUserServices& services, const CPFileSpec& spec,
                        CPFunctionsProvider* nextFunctions = nullptr, CPVariablesProvider* nextVariables = nullptr);
    // Closes the group, writes its header block and settings, then the file.
    ~QLM3UserPreferences() override;

    // Creates (create) or opens the file, then the group. A refused password
    // or a declined repair leaves with the bare code 0, nothing written.
    // keepCut keeps in memory what an end mark cut from the history.
    void Open(bool create, bool flag2, bool repair, bool remember, bool keepCut) override;

    // --- Sets
    CPResourceSet* GetSet(ResType type) const;
    CPResourceSet* GroupSet(ResType type) const;
    CPResourceSet* FindGroupSet(ResType type) const override { return GetSet(type); }
    // Every set, in its order of creation.
    const std::vector<CPResourceSet*>& GetSets() const { return fOrder; }
    CPResourceSet* GetResIndexesSet() const override { return GetSet(CPFourCC("HIER")); }
    CPResourceSet* GetDicoSet() const override { return GetSet(CPFourCC("TIER")); }
    CPResourceSet* GetFamiliesSet() const override { return GetSet(CPFourCC("FCAT")); }
    CPResourceSet* GetColumnsSet() const override { return GetSet(CPFourCC("UCOL")); }
    CPResourceSet* GetListColumnsSet() const override { return GetSet(CPFourCC("LCOL")); }
    CPResourceSet* GetPreferencesSet() const override { return GetSet(CPFourCC("PREF")); }
    CPResourceSet* GetRudavarSet() const override { return GetSet(CPFourCC("CPTE")); }
    CPResourceSet* GetRudavarEventsSet() const override { return GetSet(CPFourCC("CEVT")); }
    CPResourceSet* GetDevisesSet() const override { return GetSet(CPFourCC("DEVI")); }
    CPResourceSet* GetCategoriesSet() const override { return GetSet(CPFourCC("CATE")); }
    CPResourceSet* GetAffectationsSet() const override { return GetSet(CPFourCC("AFFE")); }
    CPResourceSet* GetModesSet() const override { return GetSet(CPFourCC("MODE")); }
    CPResourceSet* GetPostesSet() const override { return GetSet(CPFourCC("PBDG")); }
    CPResourceSet* GetPostesExtraSet() const override { return GetSet(CPFourCC("PBDX")); }
    CPResourceSet* GetOpSelectionsSet() const override { return GetSet(CPFourCC("SEL ")); }
    CPResourceSet* GetDialogPosSet() const override { return GetSet(CPFourCC("DPOS")); }
    CPResourceSet* GetSmallNotesTextSet() const override { return GetSet(CPFourCC("NotT")); }
    CPResourceSet* GetSmallNotesStyleSet() const override { return GetSet(CPFourCC("NotS")); }
    CPResourceSet* GetSmallNotesInfosSet() const override { return GetSet(CPFourCC("NotI")); }
    CPResourceSet* GetTauxTVASet() const override { return GetSet(CPFourCC("TVA ")); }
    CPResourceSet* GetTiersSet() const override { return GetSet(CPFourCC("CLFO")); }
    CPResourceSet* GetAffairesSet() const override { return GetSet(CPFourCC("AFFA")); }
    CPResourceSet* GetArticlesSet() const override { return GetSet(CPFourCC("ARTI")); }
    CPResourceSet* GetExternIDSet() const override { return GetSet(CPFourCC("EXID")); }
    CPResourceSet* GetExternLinksSet() const override { return GetSet(CPFourCC("EXTL")); }
    // The side storages in use ("Tiers.rsrc", "Articles.rsrc"), else the main one.
    CPResourceStorage* GetTiersStorage() const { return fTiersStream ? &fTiersStorage : &fStorage; }
    CPResourceStorage* GetArticlesStorage() const { return fArticlesStream ? &fArticlesStorage : &fStorage; }

    // --- Header
    bool GetPassword(StringPtr out) const override;
    // An empty or null text removes the password.
    void SetPassword(ConstStringPtr password) override;
    CPDate GetHistoryDate() const override { return GetProUserPrefs().Get(QLMProUserPrefs::historiqueDate); }
    // Rewrites the 2048-byte header block from the header record.
    void WriteHeaderBlock();
    // The same, only when the record differs from the block last written.
    void WriteChangedHeaderBlock();

    // --- Sales documents (identifiers are file positions of header blocks)
    uint32_t CountFactures() override { return GetProUserPrefs().Get(QLMProUserPrefs::nbOfFactures); }
    // Stores a new document (a new id unless keepId); a failure is raised
    // after the blocks written so far were freed, and nothing is broadcast.
    using QLMUserPreferences::AddFacture;
    void AddFacture(QLMUserFacture& facture, uint32_t& outPosition, bool keepId);
    bool AddNewFacture(QLMUserFacture& facture, uint32_t& outPosition) override
    {
        AddFacture(facture, outPosition, false);
        return true;
    }
    // One bulk write: every document's data blocks synced together, then
    // their headers.
    void StoreFacturesTogether(const std::function<void()>& store) override;
    // Held that way, a changed document's header waits too, the disk
    // keeping the one before, and the blocks it no longer uses are freed
    // only once the new header is on disk.
    void BeginFacturesTogether() override;
    void EndFacturesTogether(bool keep) override;
    void ChangeFacture(uint32_t position, const QLMUserFacture& stored, const QLMUserFacture& changed) override;
    void DeleteFacture(uint32_t position) override;
    bool ReadFactureHeader(uint32_t position, FactureHeader& out) override;
    bool ReadFacture(uint32_t position, QLMUserFacture& out) override;
    bool GetFirstFactureHeader(FactureHeader& out, uint32_t& outPosition) override;
    bool GetNextFactureHeader(FactureHeader& header, uint32_t& position) override;
    bool GetFactureHeaderBefore(FactureHeader& out, uint32_t& position);
    // The n-th document (1-based); false when there is none.
    bool GetFactureHeaderAt(int32_t rank, FactureHeader& out, uint32_t& outPosition);
    // What an end mark cut from the history, when the opening kept it.
    const std::vector<unsigned char>& GetCutHistory() const { return fCut; }
    void StoreNewFacture(QLMUserFacture& facture, uint32_t& outPosition, bool keepId) override
    {
        AddFacture(facture, outPosition, keepId);
    }
    // A history as stored (blocks in the file's byte order, from any start):
    // the next live header from offset from, and the document at a header.
    bool NextHeaderIn(const std::vector<unsigned char>& area, size_t from, FactureHeader& out, size_t& at) const;
    bool ReadFactureIn(const std::vector<unsigned char>& area, size_t at, QLMUserFacture& out) const;

    // --- Copies
    // A new company file at target, built with this group's services, then
    // filled by CopyInto.
    void SaveCopy(const CPFileSpec& target, CPSetProgressDialog* progress, DeviseCode currency, CPDate archiveDate,
                  QLMUserCopyKind kind = QLMUserCopyKind::kCopy) override;
    // Copies this group into an open group under a wait cursor.
    void CopyInto(QLM3UserPreferences& destination, CPSetProgressDialog* progress, DeviseCode currency,
                  CPDate archiveDate, QLMUserCopyKind kind = QLMUserCopyKind::kCopy);

protected:
    // Every write of the data fork goes here: the bytes are on disk when it
    // returns, or, inside a bulk write (a copy nobody sees yet, an import),
    // when the bulk write ends.
    virtual void WriteDataFork(uint32_t offset, const void* bytes, uint32_t count);
    virtual void CutDataFork(uint32_t length);
    void BeginBulkWrite() { ++fBulkDepth; }
    void EndBulkWrite();
    // A bulk write while it lives; End syncs and raises, the destructor
    // ends one left open without raising.
    class BulkScope {
    public:
        explicit BulkScope(QLM3UserPreferences& group) : fGroup(&group) { group.BeginBulkWrite(); }
        ~BulkScope();
        BulkScope(const BulkScope&) = delete;
        BulkScope& operator=(const BulkScope&) = delete;
        void End();

    private:
        QLM3UserPreferences* fGroup;
    };
    void HeaderChanged() override;
    bool ArePrefsWritable() const override { return fFileOpen; }

private:
    void BuildSets();
    void SyncDataFork();
    void OpenSideFile(const char* name, std::unique_ptr<CMacFileStream>& stream, MacResourceStorage& storage);
    void ReadHeader();
    bool ConvertPersonalFile();
    void InitNewHeader();
    // Validates the history; answers what the opening must write.
    struct HistoryCheck {
        size_t end = 0;                 // the history's length once cut
        std::vector<size_t> orphans;    // blocks of unfinished writes, to free
        uint32_t count = 0;             // live documents
        uint32_t highest = 0;           // the highest id found
        // Live documents whose id is above the header's counter: stored
        // after the header block was last written, which a stop kept from
        // counting them.
        uint32_t uncounted = 0;
    };
    HistoryCheck CheckHistory();
    void ApplyHistoryCheck(const HistoryCheck& check, bool keepCut);

    uint32_t Base() const;
    uint32_t PositionOf(size_t offset) const { return Base() + uint32_t(offset); }
    bool OffsetOf(uint32_t position, size_t& out) const;
    size_t TakeFreeBlock(std::vector<size_t>& taken);
    void WriteBlock(size_t offset, const unsigned char* block);
    // count neighbouring blocks from offset, with one write.
    void WriteBlocks(size_t offset, const unsigned char* blocks, size_t count);
    void PutInHistory(size_t offset, const unsigned char* blocks, size_t count);
    // A document's header block: inside a bulk write it waits in memory
    // until the bulk's data blocks are on disk, so that no header on disk
    // names blocks that a crash may have lost.
    void WriteHeaderOf(size_t offset, const unsigned char* block);
    void WriteHeldHeaders();
    // A header block held from offset: what the disk holds there meanwhile is remembered once.
    void HoldHeader(size_t offset, const unsigned char* block, const unsigned char* onDisk);
    void DropHeld();
    void MarkBlockDeleted(size_t offset);
    // Writes the data blocks of a document under its id into free or new
    // blocks; answers their offsets and fills the first and last ids.
    void StoreDataBlocks(const QLMUserFacture& facture, int32_t id, bool created, std::vector<size_t>& taken,
                         uint32_t& firstId, uint32_t& lastId);
    void FreeDataBlocks(int32_t id, uint32_t keepFirst, uint32_t keepLast);
    bool HeaderAt(size_t offset, FactureHeader& out) const;
    bool HeaderIn(const std::vector<unsigned char>& area, size_t offset, FactureHeader& out) const;
    bool NextHeader(size_t from, FactureHeader& out, size_t& at) const;
    bool BelongsTo(const unsigned char* block, int32_t id, uint32_t first, uint32_t last) const;
    // The offsets, in file order, of the history's blocks that may be the
    // document's data blocks (each still to be checked with BelongsTo).
    std::vector<size_t> DataBlockCandidates(int32_t id) const;
    void ForgetDataBlocks() const;

    CPDataFormat fFormat{kCPByteOrderSwapped, kCPCharsetMacRoman, 1};
    // The group's own typed sets; fSets holds the others, in the file's order.
    std::unique_ptr<QLMUserSets> fGroupSets;
    std::vector<std::unique_ptr<CPResourceSet>> fSets;
    std::vector<CPResourceSet*> fOrder;
    std::unique_ptr<CMacFileStream> fTiersStream;
    std::unique_ptr<CMacFileStream> fArticlesStream;
    std::vector<unsigned char> fHistory; // the history area as on disk
    std::vector<unsigned char> fCut;
    bool fFileOpen = false;
    int fBulkDepth = 0;
    bool fSyncPending = false;
    bool fHoldHeaders = false;
    std::vector<size_t> fHeldHeaders; // offsets of header blocks not yet written
    std::unordered_map<size_t, std::vector<unsigned char>> fHeldOnDisk; // their blocks as on disk
    std::vector<size_t> fHeldFrees; // data blocks to free once the held headers are on disk
    int fTogetherDepth = 0;
    uint32_t fTogetherCount = 0; // the count of documents when the outer one began
    bool fHeaderBlockHeld = false;
    // No deleted block lies before it: a new document's search for free
    // blocks starts there instead of at the history's first block.
    size_t fFreeFrom = 0;
    // The data blocks of each document by its id, built at the first look
    // and followed as blocks are put in the history: reading or freeing a
    // document's blocks then does not walk the whole history.
    mutable std::unordered_map<int32_t, std::vector<size_t>> fDataBlocks;
    mutable bool fDataBlocksBuilt = false;
    // The header block as last written, so that closing does not write it again.
    QLMProUserPrefs fWrittenPrefs;
    bool fHeaderWritten = false;
};
