// The reading of one received event file: its "FROM" section, then each
// event relayed into the journal and applied to the group. Records are
// matched by name (articles also by reference), documents by their numbers.
#pragma once

#include "core/CPTypes.h"
#include "sync/QLMProUserSyncApplied.h"

#include <map>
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
// up again after a stop goes on from there and relays no event twice; what
// each event did is "Réception/Appliqués.txt"'s (QLMProUserSyncApplied).
//
// It lives beside the company file, not in it: the group's synchronisation
// record (1092, 260 bytes) has no spare byte, the synchronisation settings
// are kept in "Synchronisation.xml" beside the file, and the group's header
// has no field for it; holding it in the file would need a new record
// layout. The guarantee rests on the order of the writes instead: a batch's
// relays, then the marks that its records and documents were received, then
// the lines telling what the batch did, then the company file's commit and
// the documents' blocks, then the position after the batch.
struct QLMSyncReadPosition {
    std::string file;          // the received file's name
    uint32_t offset = 0;       // the offset of the next event
    uint32_t journalLength = 0; // the journal's length once that event's relay was written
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
    // documents' marks in the synchronisation state, the lines telling what
    // each did (the ids the added documents took), the documents' blocks
    // (synced together, their headers after them), then the position after
    // the last event. A stop before the commit applies them again and relays
    // none twice; a stop after it applies them again over themselves, which
    // an add or a change of a record found by its name bears, as does a
    // change of a document found by its id; an added document whose id is
    // there, and not given again by this reading, is not added again. An
    // article found by its reference too ends its batch when the event changed
    // that reference: the events before it would find another article again.
    static constexpr int kBatchEvents = 200;

    // The received file whose reading a stop cut short, empty for none: the
    // one the read position names, or when it names none of files, the one
    // "Appliqués.txt" tells of, or else, the position bent past naming one,
    // the first of files whose relays end the journal.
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
    // relays of the file's first events, up to last (excluded): the journal
    // and where those relays begin in it.
    struct RelaysEnd {
        std::string journal;
        size_t last = 0, at = 0;
    };
    std::optional<RelaysEnd> FindRelaysEnd(const std::vector<Relay>& relays);
    // After a stop that left no position to trust, or a journal shorter than
    // the position says, at the end of the "FROM" section: when the journal
    // (or the file it became once sent) ends with the relays of the file's
    // first events, the stop came after them. Each event before the last
    // relays written together was applied; the reading goes on from the first
    // of those, each event applied as "Appliqués.txt" tells (once, whatever the
    // journal lost), none relayed again. False when the journal ends with none.
    bool TakeUpAfterStop();
    // at: where the event begins in the file.
    bool ReadEvent(const std::string& tag, uint32_t at);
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
    // At offset, its relay's journal ending at journalLength.
    void WritePosition(uint32_t offset, uint32_t journalLength);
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
    // The batch left without its commit: undone, told to no one.
    void DropBatch();
    // A record the event changed: noted in the name snapshots and the state
    // now, or once the batch it belongs to is committed.
    void Applied(QLMSyncKind kind, ResID id);
    // What the event did, for "Appliqués.txt".
    void Did(const QLMProUserSyncApplied::Item& item) { fDid.push_back(item); }
    // An event alone about to change the company file: its line reaches the
    // disk first.
    bool Announce(const QLMProUserSyncApplied::Item& item);
    // Taken up again after a stop that left the event's group unkept: the next
    // record that its line names, when of this kind; null for none.
    const QLMProUserSyncApplied::Item* ToldRecord(QLMSyncKind kind);
    // The record a renaming or deletion of a stop's group found, still there; 0 for none.
    ResID ToldTarget(QLMSyncKind kind);
    // The document its line names; null for none.
    const QLMProUserSyncApplied::Item* ToldDocument() const;
    // Where the document its line names is now: the id it took then, or the
    // one this reading gave it again; false when it is gone.
    bool ToldDocumentAt(const QLMProUserSyncApplied::Item& told, uint32_t& position);
    // Taken up again: when the record that the event or section (tag) wrote
    // before the stop already holds what it then held, it is read to its end
    // without being applied; read is what that reading gave.
    bool SkipWritten(QLMSyncKind kind, const std::string& tag, const std::string& label, bool& read);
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
    // The journal's length after the last relay, for the position saved next.
    uint32_t fJournalLength = 0;
    bool fJournalLengthKnown = false;
    // While the file is taken up again: the journal as the stop left it and
    // where the next relay written before the stop would begin in it.
    std::string fJournalBeforeStop;
    uint32_t fRelayAt = 0;
    bool fCheckRelays = false;
    // What each event of the file did, as the reading before a stop told it, and the lines of this one.
    QLMProUserSyncApplied fApplied;
    // The event being read: what its line told before a stop (its group
    // unkept), the next of its items to meet, and what it does now.
    const QLMProUserSyncApplied::Event* fTold = nullptr;
    size_t fToldItem = 0;
    std::vector<QLMProUserSyncApplied::Item> fDid;
    uint32_t fEventAt = 0;    // where it begins in the file
    bool fAnnounced = false; // its line is on disk already
    // The open batch: its relays, the company file's batches, the records it
    // changed, its events' lines and the offset after the last of them.
    std::unique_ptr<QLMProUserSyncOutStream> fBatchJournal;
    std::vector<std::unique_ptr<CPResourceBatch>> fBatches;
    std::vector<CPResourceStorage*> fBatchStorages;
    std::vector<std::pair<QLMSyncKind, ResID>> fBatchApplied;
    std::unique_ptr<QLMFacturesTogether> fBatchDocuments;
    // The sets whose messages wait for the batch to be kept.
    std::vector<CPResourceSet*> fHeldSets;
    std::vector<std::pair<uint32_t, std::vector<QLMProUserSyncApplied::Item>>> fBatchLines;
    // The documents this reading added: taken up again, they may hold an id
    // that a document of the stop's group had taken.
    std::set<uint32_t> fAddedHere;
    // The documents a stop's group had added that this reading added again:
    // the id each took then, and the one it has now.
    std::map<uint32_t, uint32_t> fAddedAgain;
    // Each kind's exchange form, made at its first record.
    std::vector<std::unique_ptr<QLMUserSetSection>> fSections;
    int fBatchEvents = 0;
    uint32_t fBatchEnd = 0;
    bool fEndBatch = false;
};
