// The reading of one received event file: its "FROM" section, then each
// event relayed into the journal and applied to the group. Records are
// matched by name (articles also by reference), documents by their numbers.
#pragma once

#include "core/CPTypes.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPResourceBatch;
class CPResourceSet;
class CPResourceStorage;
class CPStream;
struct CPFileSpec;
class QLMFacturesTogether;
class QLMProUserSyncOutStream;
class QLMProUserFolderSynchronizer;
enum class QLMSyncKind : uint8_t;
struct QLMUserFacture;
struct QLMUserSetSection;

// Where the reading of a received file stands: what "Réception/Position.txt"
// holds, written after each event or batch of events so that a file taken
// up again after a stop neither relays nor applies an event twice.
//
// It lives beside the company file, not in it: the group's synchronisation
// record (1092, 260 bytes) has no spare byte, the synchronisation settings
// are kept in "Synchronisation.xml" beside the file, and the group's header
// has no field for it; holding it in the file would need a new record
// layout. The guarantee rests on the order of the writes instead: a batch's
// relays, then the marks that its records and documents were received, then
// this position naming what the batch did, then the company file's commit and
// the documents' blocks, then the position after the batch.
struct QLMSyncReadPosition {
    std::string file;          // the received file's name
    uint32_t offset = 0;       // the offset of the next event
    uint32_t journalLength = 0; // the journal's length once that event's relay was written
    // The ids that the documents added by the events after the offset took,
    // in their order, once those may be on disk. Taken up again, the reading
    // gives the ids of those not on disk again: such an id names the
    // document only when the reading did not give it again.
    std::vector<uint32_t> documents;
    // The records that the events after the offset changed, in their order,
    // with what each holds once changed: taken up again, an event whose
    // record already holds it is not applied again.
    struct Record {
        QLMSyncKind kind;
        ResID id;
        uint64_t digest;
    };
    std::vector<Record> records;
    // The file index the journal holding those relays takes when it is sent
    // (-1: not known): once sent, the relays are looked for in that file.
    int32_t journalIndex = -1;
};

class QLMProUserSyncEventReader {
public:
    // origin: the origin its name gives.
    QLMProUserSyncEventReader(QLMProUserFolderSynchronizer& sync, CPStream& in, uint8_t charset,
                              std::string fileName, int32_t origin);
    ~QLMProUserSyncEventReader();
    QLMProUserSyncEventReader(const QLMProUserSyncEventReader&) = delete;
    QLMProUserSyncEventReader& operator=(const QLMProUserSyncEventReader&) = delete;

    // Consecutive events that add or change records or documents are
    // applied together, at most this many: their relays in one write of the
    // journal, their records' changes in one commit of the company file, the
    // documents' marks in the synchronisation state, the position with the
    // ids the added documents took, the documents' blocks (synced together,
    // their headers after them), then the position after the last event. A
    // stop before the commit applies them again and relays none twice; a
    // stop after it applies them again over themselves, which an add or a
    // change of a record found by its name bears, as does a change of a
    // document found by its numbers; an added document whose id is there,
    // and not given again by this reading, is not added again. An article found
    // by its reference too ends its batch when the event changed that
    // reference: the events before it would find another article again.
    static constexpr int kBatchEvents = 200;

    // The received file whose reading a stop cut short, empty for none: the
    // one the read position names, or when it is bent past naming one, the
    // first of files whose relays end the journal.
    static std::string InterruptedFile(QLMProUserFolderSynchronizer& sync, const std::vector<CPFileSpec>& files);

    // True when the file counts as read; the events read before a failure stay applied.
    bool ReadBody();

    // The local record that a received name (and key) speaks of; 0 for none.
    static ResID FindMatchingResource(QLMProUserFolderSynchronizer& sync, QLMSyncKind kind, ConstStringPtr name,
                                      std::string_view key, ResID id);

private:
    // Whether the reading, at the end of the "FROM" section, finds an event
    // of the file beginning at offset, or the end of the last one.
    bool BeginsAnEvent(uint32_t offset);
    // An event of the file as its relay would be: where it begins and ends,
    // whether it is applied with those around it, the relay's bytes (none for
    // an event this workstation made).
    struct Relay {
        uint32_t offset = 0, end = 0;
        bool batchable = false;
        std::string bytes;
    };
    // Each event from here, up to the first that does not read; the reading stays here.
    std::vector<Relay> RelaysFromHere();
    // The "FROM" section: 1 read, 0 none (the file counts as read, nothing
    // applied), -1 refused; each logged.
    int ReadFrom();
    // Where the journal (or the file it became once sent) ends with the
    // relays of the file's first events, up to last (excluded): the journal,
    // its index (-1 the open one) and where those relays begin in it.
    struct RelaysEnd {
        std::string journal;
        int32_t index = -1;
        size_t last = 0, at = 0;
    };
    std::optional<RelaysEnd> FindRelaysEnd(const std::vector<Relay>& relays);
    // After a stop that left no position to trust, at the end of the "FROM"
    // section: when the journal (or the file it became once sent) ends with
    // the relays of the file's first events, the stop came after them. Each
    // event before the last relays written together was applied; the reading
    // goes on from the first of those, whose application the stop may have
    // cut short, and applies them again over what they did (none added twice)
    // without relaying them again. False when the journal ends with none.
    bool TakeUpAfterStop();
    // While the reading is before this offset, an event may have been applied before a stop.
    bool MaybeApplied() const { return fIn.GetMarker() <= fMaybeApplied; }
    bool ReadEvent(const std::string& tag);
    // Relays the event into the journal; passed is set when its origin is this workstation.
    bool BeginReadEvent(const std::string& tag, const std::string& label, bool& passed);
    bool ReadRecordEvent(QLMSyncKind kind, char operation, const std::string& tag, const std::string& label);
    bool ReadDocumentEvent(char operation, const std::string& tag, const std::string& label);
    // A "TIERS" or "ARTICLE" section of a document event.
    bool ReadEmbeddedResource(QLMSyncKind kind, const std::string& tag, const std::string& label);
    bool ReadDocumentSection(const std::string& tag, QLMUserFacture& out, bool& hasNote, std::string& note);
    ResID AddResource(QLMSyncKind kind, ConstStringPtr name, ResID id, bool newIdWhenTaken);
    // The record of the name, added (with the id, a new one when taken) when none: its data read.
    bool ReadNamedRecord(QLMSyncKind kind, ConstStringPtr name, ResID id, const std::string& tag,
                         const std::string& label);
    bool ReadData(QLMSyncKind kind, ResID id, const std::string& label);
    bool ExpectClose(const std::string& tag, const std::string& label);
    void SavePosition();
    // At offset, with the ids of the documents added since and the records
    // changed (pending), and what a stop's batch did that the reading has
    // not met again.
    void WritePosition(uint32_t offset, uint32_t journalLength, bool pending = false,
                       const std::vector<QLMSyncReadPosition::Record>& changed = {});
    // A document the event changes or deletes counts as told, now or with its batch.
    void MarkReceived(uint32_t dataId);
    // A record the event renames or deletes counts as told before the change reaches the disk.
    void MarkReceived(QLMSyncKind kind, ResID id);
    static bool Batchable(const std::string& tag);
    void BeginBatch();
    // The held messages of the batch's sets, told once it is kept or dropped.
    void ReleaseSets(bool tell);
    // Commits the batch, when one is open, and writes the position after its last event.
    bool FlushBatch();
    // A record the event changed: noted in the name snapshots and the state
    // now, or once the batch it belongs to is committed.
    void Applied(QLMSyncKind kind, ResID id);
    // Taken up again after a stop: when the next record the stop's batch
    // changed already holds what it then held, the event or section (tag)
    // is read to its end without being applied; read is what that reading gave.
    bool SkipApplied(QLMSyncKind kind, const std::string& tag, const std::string& label, bool& read);
    // Whether this relay was written before a stop (the file taken up again):
    // the journal holds its bytes where the next relay would begin.
    bool RelayedBeforeStop(const std::string& relay);
    // Ends the open batch after this event when it changed the key the record is found by.
    void EndBatchIfKeyChanged(QLMSyncKind kind, ResID id, const std::string& before);

    QLMProUserFolderSynchronizer& fSync;
    CPStream& fIn;
    uint8_t fCharset;
    std::string fFileName;
    int32_t fNameOrigin;
    int32_t fSender = 0;
    // The committed position when this file is taken up again, else none.
    QLMSyncReadPosition fResume;
    QLMSyncReadPosition fSaved; // as last written
    // The journal's length after the last relay, for the position saved next.
    uint32_t fJournalLength = 0;
    bool fJournalLengthKnown = false;
    // While the file is taken up again: the journal as the stop left it and
    // where the next relay written before the stop would begin in it.
    std::string fJournalBeforeStop;
    uint32_t fRelayAt = 0;
    bool fCheckRelays = false;
    // The open batch: its relays, the company file's batches, the records it
    // changed, its events and the offset after the last of them.
    std::unique_ptr<QLMProUserSyncOutStream> fBatchJournal;
    std::vector<std::unique_ptr<CPResourceBatch>> fBatches;
    std::vector<CPResourceStorage*> fBatchStorages;
    std::vector<std::pair<QLMSyncKind, ResID>> fBatchApplied;
    std::unique_ptr<QLMFacturesTogether> fBatchDocuments;
    // The sets whose messages wait for the batch to be kept.
    std::vector<CPResourceSet*> fHeldSets;
    std::vector<uint32_t> fBatchAdded; // the ids of the documents it added
    // The documents this reading added: taken up again, they may hold an id
    // that another document of the stop's batch had taken.
    std::set<uint32_t> fAddedHere;
    uint32_t fMaybeApplied = 0; // the end of the last event a stop may have let apply
    size_t fResumeDocument = 0; // the next of fResume.documents to meet
    size_t fResumeRecord = 0;   // the next of fResume.records
    // Each kind's exchange form, made at its first record.
    std::vector<std::unique_ptr<QLMUserSetSection>> fSections;
    int fBatchEvents = 0;
    uint32_t fBatchEnd = 0;
    bool fEndBatch = false;
};
