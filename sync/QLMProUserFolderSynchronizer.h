// The workstation synchroniser: it turns the group's changes into events of
// "Émission/Journal.xmd", sends the journal to the other workstations through
// shared folders, and reads what they sent from "Réception/À traiter".
//
// Nothing is lost when the program stops at any point:
// - an event reaches the journal in one synced write; a cut tail (and the
//   closing tag of a journal closed but not renamed) is dropped when the
//   journal is next opened, and a journal holding events counts as dirty;
// - every file copied into "À transmettre", a shared sub-folder or
//   "À traiter" is written under a name starting with "." (which receivers
//   pass over), synced, then renamed into place;
// - a renamed journal not yet archived goes out at the next send step;
// - a copy that fails or differs in size fails its transmission; the file
//   stays in "À transmettre" for the next cycle;
// - a received file already read (same bytes in "Traités") is a repeat and
//   is deleted; a file is read only when its "FROM" base is its name's origin;
// - a change on disk whose event a stop kept from the journal is found against
//   "Émission/État.txt" (QLMProUserSyncState) and written when the
//   synchroniser is next built;
// - a received event applied before a stop is told by "Réception/Appliqués.txt"
//   (QLMProUserSyncApplied), written before its change: a file read again
//   applies it once, whatever its read position and the journal say.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"
#include "group/QLMProSynchroChannelInfos.h"
#include "sync/QLMProUserSyncState.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CPResourceSet;
class CPStream;
class QLMProUserSyncOutStream;
struct QLMUserFacture;

// One record of a name snapshot: its id and the last name written for it.
struct QLMProUserSynchroResItem {
    QLMProUserSynchroResItem() = default;
    QLMProUserSynchroResItem(ResID id, ConstStringPtr name);
    ResID id = 0;
    Str255 name = {0};
};

// The four synchronised record kinds.
enum class QLMSyncKind : uint8_t { kTiers, kArticle, kCategorie, kTauxTVA };

// The parts of a conforming received file name.
struct QLMSyncFileName {
    int32_t origin = 0;
    int32_t destination = 0;
    int32_t index = 0;
};

class QLMProUserFolderSynchronizer : public QLMProUserSynchronizer, public CPListener {
public:
    // Builds the folders and snapshots, listens to the group and its sets,
    // then runs a cycle with the two flags (not user-run).
    QLMProUserFolderSynchronizer(QLMUserPreferences& group, bool receive, bool send);
    // Sends what the journal holds.
    ~QLMProUserFolderSynchronizer() override;

    void RunCycle() override { Synchronize(true, true, true); }
    void Synchronize(bool receive, bool send, bool userRun);
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

    // --- Settings, names and log
    void LoadSettings();
    void SaveSettings();
    int32_t NextFileIndex();
    int32_t GetBaseId() const { return fBaseId; }
    // The index the current journal takes when it is sent.
    int32_t GetFileIndex() const { return fFileIndex; }
    // The bytes of the journal that takes index when sent: "Journal.xmd"
    // until then, the file it became once renamed (-1: "Journal.xmd").
    std::optional<std::string> JournalBytes(int32_t index) const;
    int32_t CountChannels() const { return int32_t(fChannels.size()); }
    // Counted from 1; false out of range.
    bool GetChannel(int32_t position, QLMProSynchroChannelInfos& out) const;
    // The date is today's unless given (year, month, day).
    static std::string MakeSyncFileName(int32_t origin, int32_t destination, int32_t index, int year = 0,
                                        int month = 0, int day = 0);
    static bool ParseSyncFileName(std::string_view name, QLMSyncFileName& out);
    // Appends the message (UTF-8) to the day's log, the first "^1", "^2" and
    // "^3" replaced by the texts given (UTF-8); a placeholder without a text stays.
    void Log(std::string_view message, std::initializer_list<std::string_view> args = {});
    void LogError(std::string_view message, std::initializer_list<std::string_view> args = {}) { Log(message, args); }
    // The lines of one of its files (named as the user finds it) that do not read, by their numbers from 1.
    void LogUnreadLines(const std::vector<size_t>& unread, std::string_view file);
    // While one lives, Log writes nothing: what is read over beforehand tells
    // its faults when it is read for good.
    class QuietLog {
    public:
        explicit QuietLog(QLMProUserFolderSynchronizer& sync) : fSync(sync) { ++fSync.fQuiet; }
        ~QuietLog() { --fSync.fQuiet; }
        QuietLog(const QuietLog&) = delete;
        QuietLog& operator=(const QuietLog&) = delete;

    private:
        QLMProUserFolderSynchronizer& fSync;
    };
    // The message with its texts, Mac Roman, cut at 255 characters.
    static std::string FillMessage(std::string_view message, std::initializer_list<std::string_view> args);
    // One line as Log writes it: date, time, message (Mac Roman, as FillMessage gives it), TAB-separated; the
    // line in UTF-8, LF-ended, as a log the user reads.
    static std::string MakeLogLine(std::string_view filled, CPDate now);

    // --- The journal
    // Makes the journal with its header and "FROM" when missing; true when it made one.
    bool SynchronizeOutOpenStream();
    // Appends the closing tag to a dirty journal, deletes a clean one when asked;
    // the dirty flag as it was.
    bool SynchronizeOutCloseStream(bool deleteWhenClean);
    bool IsDirty() const { return fDirty; }
    void SetDirty() { fDirty = true; }
    bool IsMuted() const { return fMuted; }

    // --- Event writers (into a journal stream)
    void WriteEventHeader(CPStream& stream, int16_t& depth, std::string_view tag, int32_t origin, int32_t sender);
    void WriteEventEnd(CPStream& stream, int16_t& depth, std::string_view tag);
    void WriteAdd(QLMSyncKind kind, CPStream& stream, int32_t origin, ResID id);
    void WriteModify(QLMSyncKind kind, CPStream& stream, int32_t origin, ResID id);
    void WriteRename(QLMSyncKind kind, CPStream& stream, int32_t origin, ResID id);
    void WriteDelete(QLMSyncKind kind, CPStream& stream, int32_t origin);
    // A "TIERS" or "ARTICLE" section; false (logged) when the id is missing.
    bool WriteEmbeddedResource(QLMSyncKind kind, CPStream& stream, int16_t& depth, ResID id);
    void WriteAddDocument(CPStream& stream, uint32_t id, const QLMUserFacture& document, int32_t origin);
    void WriteModifyDocument(CPStream& stream, uint32_t id, const QLMUserFacture& before,
                             const QLMUserFacture& after, int32_t origin);
    void WriteDeleteDocument(CPStream& stream, uint32_t id, const QLMUserFacture& document, int32_t origin);

    // --- Copies and readers of event files
    // The copy of a closed journal for one destination, without the events it sent.
    bool SynchronizeOutMoveToToTransmit(const CPFileSpec& journal, const CPFileSpec& target, int32_t destination);
    // Archives, checks and reads a received file; true when it counts as read.
    bool ReadSyncFile(const CPFileSpec& file);
    // Reads events up to the closing tag of tag; copies them to out when given.
    bool CopyEventTo(CPStream& in, uint8_t charset, CPStream* out, int16_t& depth, std::string_view tag,
                     std::string_view label);
    bool SkipEvent(CPStream& in, uint8_t charset, std::string_view tag, std::string_view label)
    {
        int16_t depth = 1;
        return CopyEventTo(in, charset, nullptr, depth, tag, label);
    }
    bool ReadEventHeader(CPStream& in, uint8_t charset, std::string_view label, int32_t& origin, int32_t& sender);

    // --- The cycle's steps
    void SynchronizeInReceive();
    void SynchronizeInCopyFromFolder(const QLMProSynchroChannelInfos& channel);
    void SynchronizeInProcess();
    bool MoveToProcessed(const CPFileSpec& file);
    void SynchronizeOutDispatch();
    void SynchronizeOutTransmit();
    bool TransmitFile(const QLMProSynchroChannelInfos& channel, const CPFileSpec& file);
    bool TransmitFileToFolder(const QLMProSynchroChannelInfos& channel, const CPFileSpec& file);
    // Writes the file's bytes into the folder under "." + name, syncs them and
    // renames the copy to name; false (logged, no copy left) on any failure.
    bool CopyFile(const CPFileSpec& file, const CPFileSpec& folder, std::string_view name);

    // The folders and files (for the tests and the group's commands).
    const CPFileSpec& GetSynchroFolder() const { return fSynchroFolder; }
    const CPFileSpec& GetJournalSpec() const { return fJournal; }
    const CPFileSpec& GetLogSpec() const { return fLogFile; }
    const CPFileSpec& GetReceptionFolder() const { return fReception; }
    QLMUserPreferences& GetGroup() { return fGroup; }
    CPResourceSet* SetOf(QLMSyncKind kind) const;
    std::vector<QLMProUserSynchroResItem>& SnapshotOf(QLMSyncKind kind) { return fSnapshots[size_t(kind)]; }
    // What the journal has told; the readers mark what they receive.
    QLMProUserSyncState& GetState() { return fState; }
    // Appends the state's pending lines (journalLength 0: not a local change).
    void AppendState(uint64_t journalLength, bool sync = true);

    // A closed journal read once for its copies: its header's and "FROM"'s
    // texts, and each event as a copy writes it (its header with this
    // workstation as sender, then its body), with the sender it had.
    struct JournalCopies {
        Str255 creator = {0}, contentType = {0}, version = {0};
        uint8_t charset = 0;
        Str255 from[2] = {{0}, {0}}; // BASE_ID, SERIAL_NUMBER
        struct Event {
            int32_t sender;
            std::string head;
            std::string_view body; // in bytes or in written
        };
        std::vector<Event> events;
        std::string bytes;                // the journal
        std::vector<std::string> written; // events written again token by token
    };
    // byTokens: every token read and written again, as any event file is
    // read; otherwise the events are taken as this program lays them out,
    // and read by tokens only when the journal is laid out otherwise.
    bool ReadJournalCopies(const CPFileSpec& journal, const std::string& targetName, JournalCopies& out,
                           bool byTokens = false);
    // The bytes of the copy for one destination: without the events it sent.
    static std::string JournalCopyBytes(const JournalCopies& copies, int32_t destination);
    // Whether the copy for one destination holds the journal's own bytes.
    static bool JournalCopyIsJournal(const JournalCopies& copies, int32_t destination);

private:
    friend class QLMProUserSyncOutStream;
    // The copy for one destination written whole under a "." name, or, when
    // it holds the same bytes as a copy already made (same), linked to it.
    bool WriteJournalCopy(const JournalCopies& copies, const CPFileSpec& target, int32_t destination,
                          const CPFileSpec* same = nullptr);

    void BuildFolders();
    // The temporaries that a stop left before their rename: of the position, the
    // state, the journal, the settings, and the copies of event files.
    void RemoveStoppedTemporaries();
    void FillSnapshots();
    // Drops a cut tail and a closing tag from the journal; whether it holds events.
    bool RepairJournal();
    bool SubFolder(const CPFileSpec& parent, int32_t number, CPFileSpec& out);
    // Dispatches one renamed journal (name A) to every sending channel and archives it.
    void DispatchRenamed(const CPFileSpec& renamed, int32_t index);
    // A channel's shared folder; false when its path gives none.
    bool SharedFolder(const QLMProSynchroChannelInfos& channel, CPFileSpec& out);
    void AskToSeeLog();
    std::string StatePath() const;
    // Writes the events of the changes that the journal has not told, then the state.
    void Recover();
    // The state as the group holds it now, written whole.
    void SaveState();
    // The state's lines of a local change written into stream, appended before it commits.
    void NoteLocal(QLMProUserSyncOutStream& stream);

    QLMUserPreferences& fGroup; // not owned
    std::string fWorkstation;
    int32_t fBaseId = 1;
    int32_t fFileIndex = 0;
    std::vector<QLMProSynchroChannelInfos> fChannels;
    CPFileSpec fSynchroFolder{}, fSettingsFile{}, fReception{}, fToProcess{}, fProcessed{}, fReceivedArchive{},
        fEmission{}, fToTransmit{}, fTransmitted{}, fSentArchive{}, fLogFolder{}, fLogFile{}, fJournal{};
    bool fHasFolders = false;
    bool fDirty = false;
    bool fMuted = false;
    int fQuiet = 0; // QuietLog holders alive
    std::vector<QLMProUserSynchroResItem> fSnapshots[4];
    QLMProUserSyncState fState;
};

// What a journal that a stop left reads as: its length up to the end of its
// last whole event, or of its "FROM" section; 0 when it holds not even a whole
// "FROM". events: whether an event is among what it keeps.
size_t QLMSyncWholeJournalLength(std::string_view journal, bool& events);
// The set block type whose exchange form carries a kind's DATA block.
ResType QLMSyncSectionType(QLMSyncKind kind);
// The key that matches a record besides its name: an article's reference;
// false for the kinds that have none.
bool QLMSyncMatchKey(QLMProUserFolderSynchronizer& sync, QLMSyncKind kind, ResID id, std::string& out);

// Makes the synchroniser for the group; the entry installs it.
class QLMProUserFolderSynchronizerMaker : public QLMProUserSynchronizerMaker {
public:
    std::unique_ptr<QLMProUserSynchronizer> NewSynchronizer(QLMUserPreferences& group, bool receive,
                                                            bool send) override;
};
