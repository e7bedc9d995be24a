// Construction, settings, file names, the log and the change listener.
#include "sync/QLMProUserFolderSynchronizer.h"
#include "sync/QLMSyncText.h"

#include "core/CPAtomicFile.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "sync/QLMProUserSyncOutStream.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

std::string TwoDigits(int value)
{
    // At least two digits, padded with a zero: 7 gives "07".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

} // namespace

QLMProUserSynchroResItem::QLMProUserSynchroResItem(ResID itemId, ConstStringPtr itemName) : id(itemId)
{
    CPCopyPString(itemName, name);
}

// The order matters. Leftovers go first, then the snapshots are filled with the group's present
// names, then the journal is repaired, and Recover compares the group with what was last told.
// Listening starts after that, and the first synchronisation comes last, when new changes are
// already being heard.
QLMProUserFolderSynchronizer::QLMProUserFolderSynchronizer(QLMUserPreferences& group, bool receive, bool send)
    : fGroup(group)
{
    // The application supplies no workstation identifier: it stays empty.
    BuildFolders();
    // Whatever the files a stop or another program left, the group opens:
    // the log tells what could not be read.
    try {
        if (fHasFolders)
            RemoveStoppedTemporaries();
        FillSnapshots();
        fDirty = RepairJournal();
        // The changes a stop kept from the journal are told under this
        // workstation's base number, which the settings give.
        if (fHasFolders) {
            LoadSettings();
            Recover();
        }
    } catch (...) {
        // An exception ends the remaining steps of this block, but construction goes on with the
        // listeners and the first synchronisation.
        Log("Erreur lors de la lecture de ^1", {"Émission"});
    }
    group.AddListener(this, true);
    // A kind for which the group has no set is passed over.
    for (QLMSyncKind kind : {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                             QLMSyncKind::kTauxTVA})
        if (CPResourceSet* set = SetOf(kind))
            set->AddListener(this, true);
    Synchronize(receive, send, false);
}

QLMProUserFolderSynchronizer::~QLMProUserFolderSynchronizer()
{
    // First of all, so that no message reaches an object that is being destroyed.
    StopListening();
    try {
        // A last sending without receiving. The catch below is needed because an exception that
        // left a destructor would end the program.
        Synchronize(false, true, false);
        // Switched off: what is changed from now on is no other workstation's
        // business, and a synchroniser made when it is switched on again
        // starts from the group as it then is.
        QLMUserSynchroPrefs prefs;
        fGroup.GetSynchroPrefs(prefs);
        std::error_code ignored;
        if (fHasFolders && prefs.Get(QLMUserSynchroPrefs::on) == 0)
            std::filesystem::remove(StatePath(), ignored);
    } catch (...) {
    }
}

std::unique_ptr<QLMProUserSynchronizer> QLMProUserFolderSynchronizerMaker::NewSynchronizer(QLMUserPreferences& group,
                                                                                           bool receive, bool send)
{
    // The caller owns the result. By the time it is returned, recovery and the first
    // synchronisation have already run.
    return std::make_unique<QLMProUserFolderSynchronizer>(group, receive, send);
}

CPResourceSet* QLMProUserFolderSynchronizer::SetOf(QLMSyncKind kind) const { return QLMSyncSetOf(fGroup, kind); }

void QLMProUserFolderSynchronizer::BuildFolders()
{
    // Without a synchronisation folder no path is set, and the log file stays empty too, which
    // makes Log return at once.
    if (!fGroup.GetSynchronisationFolder(true, fSynchroFolder))
        return;
    fGroup.GetSynchronisationFile(true, fSettingsFile);
    // Parents come before their subfolders, and the chain stops at the first failure, so
    // fHasFolders is true when the whole tree is there.
    fHasFolders = CPGetOrCreateSubfolderUTF8(fSynchroFolder, "Réception", fReception) &&
                  CPGetOrCreateSubfolderUTF8(fReception, "À traiter", fToProcess) &&
                  CPGetOrCreateSubfolderUTF8(fReception, "Traités", fProcessed) &&
                  CPGetOrCreateSubfolderUTF8(fReception, "Archivés", fReceivedArchive) &&
                  CPGetOrCreateSubfolderUTF8(fSynchroFolder, "Émission", fEmission) &&
                  CPGetOrCreateSubfolderUTF8(fEmission, "À transmettre", fToTransmit) &&
                  CPGetOrCreateSubfolderUTF8(fEmission, "Transmis", fTransmitted) &&
                  CPGetOrCreateSubfolderUTF8(fEmission, "Archivés", fSentArchive) &&
                  CPGetOrCreateSubfolderUTF8(fSynchroFolder, "Log", fLogFolder);
    if (fHasFolders) {
        const CPDateParts today = CPGetDateParts(CPGetCurrentDate());
        // The year comes first so that names sort by date: 7 March 2025 gives "250307 Log.txt".
        // The name is fixed here and does not follow a change of day while the object lives.
        CPMakeFileSpecInFolderUTF8(fLogFolder,
                                   TwoDigits(today.year % 100) + TwoDigits(today.month) + TwoDigits(today.day) +
                                       " Log.txt",
                                   fLogFile);
    }
    CPMakeFileSpecInFolderUTF8(fEmission, "Journal.xmd", fJournal);
}

void QLMProUserFolderSynchronizer::RemoveStoppedTemporaries()
{
    // Only this workstation writes these folders. The temporary beside a file
    // written whole is its name and six characters (mkstemp); a file made
    // whole, or a copy, is first written under "." and its name.
    namespace fs = std::filesystem;
    // "Position.txt." has 13 bytes, so a name of 19 bytes such as "Position.txt.a1B2c3" matches,
    // while "Position.txt" itself does not. The test keeps a view of the stem, which must
    // therefore outlive it; the callers pass literals.
    auto written = [](std::string_view stem) {
        return [stem](const std::string& name) { return name.size() == stem.size() + 6 && name.starts_with(stem); };
    };
    // For "Journal.xmd" this matches ".Journal.xmd" and nothing longer; the finished file has no
    // leading dot and is kept.
    auto dotted = [](std::string_view name) {
        return [name](const std::string& found) { return found.size() == name.size() + 1 && found[0] == '.' &&
                                                         found.ends_with(name); };
    };
    // A dot followed by a name that ParseSyncFileName accepts, so 31 characters in all.
    auto dottedEventFile = [](const std::string& name) {
        QLMSyncFileName parts;
        return name.size() > 1 && name[0] == '.' && ParseSyncFileName(std::string_view(name).substr(1), parts);
    };
    std::vector<std::pair<fs::path, std::function<bool(const std::string&)>>> folders = {
        {CPFileSpecToUTF8Path(fReception), written("Position.txt.")},
        {CPFileSpecToUTF8Path(fReception), written("Appliqués.txt.")},
        {CPFileSpecToUTF8Path(fEmission), written("État.txt.")},
        {CPFileSpecToUTF8Path(fEmission), dotted("Journal.xmd")},
        {CPFileSpecToUTF8Path(fSynchroFolder), dotted("Synchronisation.xml")},
        {CPFileSpecToUTF8Path(fToProcess), dottedEventFile},
        {CPFileSpecToUTF8Path(fReceivedArchive), dottedEventFile}};
    // Each destination's copies waiting to be sent.
    std::error_code error;
    for (fs::directory_iterator it(fs::path(CPFileSpecToUTF8Path(fToTransmit)), error), end; !error && it != end;
         it.increment(error))
        if (std::error_code ignored; it->is_directory(ignored))
            folders.emplace_back(it->path(), dottedEventFile);
    // The paths are gathered first and removed afterwards, so that no folder changes while it is
    // being walked.
    std::vector<fs::path> left;
    for (const auto& [folder, stopped] : folders) {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            std::error_code ignored;
            if (stopped(name) && it->is_regular_file(ignored))
                left.push_back(it->path());
        }
        // A folder that cannot be read ends its own walk and must not keep the next ones from
        // being looked at.
        error.clear();
    }
    for (const fs::path& path : left) {
        std::error_code ignored;
        // A file that cannot be removed is no reason to stop: it stays until a later start tries
        // again.
        fs::remove(path, ignored);
    }
}

// The snapshots hold the id and name of each record as last told. They are what a change is
// compared with once the group itself no longer knows the former name or the deleted record.
void QLMProUserFolderSynchronizer::FillSnapshots()
{
    for (QLMSyncKind kind : {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                             QLMSyncKind::kTauxTVA}) {
        CPResourceSet* set = SetOf(kind);
        auto& snapshot = SnapshotOf(kind);
        snapshot.clear();
        if (!set)
            continue;
        // Resource indexes start at 1, so the count itself is a valid index.
        for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
            const ResID id = set->GetIdAtIndex(i, false);
            Str255 name;
            set->GetResourceName(id, name);
            snapshot.emplace_back(id, name);
        }
    }
}

void QLMProUserFolderSynchronizer::LoadSettings()
{
    CPArray_T<QLMProSynchroChannelInfos> channels;
    Str255 error = {0};
    // The base number and the file index are filled directly into the members; the channels come
    // through a local array and are copied below, whatever the result was.
    const bool ok = fGroup.ReadSynchronisationFile(true, fBaseId, fFileIndex, channels, error);
    fChannels.clear();
    // The array counts from 1, while fChannels counts from 0; GetChannel makes the same shift.
    for (uint32_t i = 1; i <= channels.GetCount(); ++i) {
        QLMProSynchroChannelInfos channel;
        channels.GetItem(i, channel);
        fChannels.push_back(channel);
    }
    // A failure that comes without a text is not logged.
    if (!ok && error[0] != 0)
        Log(CPPStringToUTF8String(error));
}

// Writes the base number, the file index and the channels in steps, each of which runs if the one
// before succeeded: create the temporary, write it, flush it, put it in place, sync the folder. A
// failure is logged and not returned to the caller.
void QLMProUserFolderSynchronizer::SaveSettings()
{
    CPArray_T<QLMProSynchroChannelInfos> channels;
    for (const QLMProSynchroChannelInfos& channel : fChannels)
        channels.AddItem(channel);
    Str255 error = {0};
    // The settings are written beside their file under a "." name, synced and
    // renamed over it: a stop half-way leaves the former settings whole.
    CPFileSpec temporary = fSettingsFile;
    // The temporary is the settings file's own spec with another name, so it lies in the same
    // folder and can take the file's place by a rename.
    bool ok = !CPFileSpecIsEmpty(fSettingsFile) && CPSetFileSpecUTF8Name(temporary, ".Synchronisation.xml");
    if (ok) {
        try {
            CPFileStream file(temporary);
            file.Create(kQLMSyncCreator, CPFourCC("XML "), true);
        } catch (...) {
            ok = false;
        }
    }
    ok = ok && fGroup.WriteSynchronisationFile(temporary, fBaseId, fFileIndex, channels, error);
    if (ok) {
        // The writer above works on a file spec, so the file is opened again here to flush it.
        // This must come before the swap, or the final name could stand for contents not yet on
        // disk.
        try {
            CPFileStream file(temporary);
            file.Open(kCPReadPermission);
            file.Flush();
            file.Close();
        } catch (...) {
            ok = false;
        }
    }
    // Replacing needs an existing file; the first time there is none and the temporary is simply
    // renamed. The folder is synced last because the new name is recorded there.
    ok = ok && (CPFileExists(fSettingsFile) ? CPReplaceFile(fSettingsFile, temporary)
                                            : CPRenameFile(temporary, CPPString("Synchronisation.xml"))) &&
         CPSyncFolderOf(CPFileSpecToUTF8Path(fSettingsFile)) == 0;
    if (!ok) {
        CPDeleteFile(temporary);
        // The writer's own text is preferred; the general one covers the steps that give none.
        Log(error[0] != 0 ? CPPStringToUTF8String(error)
                          : std::string("Impossible d'ouvrir le fichier de réglage de synchronisation !"));
    }
}

int32_t QLMProUserFolderSynchronizer::NextFileIndex()
{
    // Hands out the present index and saves the next one before the caller uses it: 41 is returned
    // and 42 is stored. A stop in between leaves a gap in the numbers rather than using one twice.
    const int32_t index = fFileIndex++;
    SaveSettings();
    return index;
}

bool QLMProUserFolderSynchronizer::GetChannel(int32_t position, QLMProSynchroChannelInfos& out) const
{
    // Positions run from 1 to the number of channels; for others out is left untouched.
    if (position < 1 || position > CountChannels())
        return false;
    out = fChannels[size_t(position - 1)];
    return true;
}

std::string QLMProUserFolderSynchronizer::MakeSyncFileName(int32_t origin, int32_t destination, int32_t index,
                                                           int year, int month, int day)
{
    // A year of 0 means today, and then month and day are replaced as well.
    if (year == 0) {
        const CPDateParts today = CPGetDateParts(CPGetCurrentDate());
        year = today.year;
        month = today.month;
        day = today.day;
    }
    char text[96];
    // Origin 1, destination 2 and index 37 on 7 March 2025 give "QLMSync_01_02_00037_250307.xmd",
    // 30 characters long. The widths are minimums: origin and destination must stay within 0 to 99
    // and the index within 0 to 99999, or the name grows and ParseSyncFileName refuses it.
    std::snprintf(text, sizeof text, "QLMSync_%02d_%02d_%05d_%02d%02d%02d.xmd", int(origin), int(destination),
                  int(index), year % 100, month, day);
    return text;
}

bool QLMProUserFolderSynchronizer::ParseSyncFileName(std::string_view name, QLMSyncFileName& out)
{
    // The length is tested first, which makes the fixed positions after it valid. The leading word
    // and the date are not looked at, and out is left untouched when the name is refused.
    if (name.size() != 30 || name.substr(26) != ".xmd" || name[7] != '_' || name[10] != '_' || name[13] != '_' ||
        name[19] != '_')
        return false;
    // Text that is not a number counts as 0.
    auto number = [&](size_t from, size_t count) {
        int32_t value = 0;
        for (char c : name.substr(from, count)) {
            // One wrong character makes the whole field 0: "0x" is 0, not the digits read so far.
            if (c < '0' || c > '9')
                return int32_t(0);
            value = value * 10 + (c - '0');
        }
        return value;
    };
    out.origin = number(8, 2);
    out.destination = number(11, 2);
    out.index = number(14, 5);
    return true;
}

// Replaces ^1, ^2 and so on by the arguments in order, the first occurrence of each; a placeholder
// that the message lacks is skipped. "Ligne ^1 du fichier ^2" with "12" and "État.txt" becomes
// "Ligne 12 du fichier État.txt". One digit is used, so nine arguments are the limit.
std::string QLMProUserFolderSynchronizer::FillMessage(std::string_view message,
                                                      std::initializer_list<std::string_view> args)
{
    std::string text(message);
    char digit = '1';
    for (std::string_view arg : args) {
        const std::string placeholder = std::string("^") + digit++;
        const size_t at = text.find(placeholder);
        if (at != std::string::npos)
            text.replace(at, 2, arg);
    }
    // Converted before it is cut: Mac Roman takes one byte per character, so cutting at 255, the
    // most a Pascal string holds, cannot split one as it could in UTF-8.
    std::string roman = CPUTF8ToMacRomanBytes(text);
    if (roman.size() > 255)
        roman.resize(255);
    return roman;
}

// The filled text must be Mac Roman, as FillMessage returns it. Date, time and text are joined in
// that one encoding, with tabs between them, and converted to UTF-8 together.
std::string QLMProUserFolderSynchronizer::MakeLogLine(std::string_view filled, CPDate now)
{
    Str255 date, time;
    CPDateToPString(now, date);
    CPTimeToPString(now, time);
    // Read in the desktop's text editor: UTF-8, LF-ended.
    return CPMacRomanBytesToUTF8(std::string(CPPStringView(date)) + "\t" + std::string(CPPStringView(time)) + "\t" +
                                 std::string(filled)) +
           "\n";
}

void QLMProUserFolderSynchronizer::Log(std::string_view message, std::initializer_list<std::string_view> args)
{
    // The file is empty as long as the folders could not be built. fQuiet is tested as a count:
    // logging resumes when it is back at 0.
    if (CPFileSpecIsEmpty(fLogFile) || fQuiet > 0)
        return;
    const std::string line = MakeLogLine(FillMessage(message, args), CPGetCurrentDate());
    try {
        // The file is opened and closed for each line, so no handle stays open between two
        // messages.
        CPFileStream file(fLogFile);
        if (!file.Exists())
            file.Create(kQLMSyncCreator, kQLMSyncTextType, false);
        file.Open(kCPReadWritePermission);
        // Writing starts at the end, so the lines already logged that day are kept.
        file.SetMarker(0, kCPFromEnd);
        file.WriteBytes(line.data(), uint32_t(line.size()));
        file.Close();
    } catch (...) {
        // The log is the sink of every error: it reports nothing itself.
    }
}

void QLMProUserFolderSynchronizer::LogUnreadLines(const std::vector<size_t>& unread, std::string_view file)
{
    // Each line left is named, up to a few: a file of anything at all does not fill the log.
    constexpr size_t kNamedLines = 20;
    // With 25 unread lines, 20 are named one by one and a last message counts the other 5.
    for (size_t i = 0; i < unread.size() && i < kNamedLines; ++i)
        Log("Ligne ^1 du fichier ^2 illisible : elle est ignorée.", {std::to_string(unread[i]), file});
    if (unread.size() > kNamedLines)
        Log("^1 autres lignes illisibles du fichier ^2 sont ignorées.",
            {std::to_string(unread.size() - kNamedLines), file});
}

// Turns a change in the group into an event for the journal. The Write methods fill the stream and
// keep the snapshots in step; if the stream holds something, fState is brought up to date and
// NoteLocal stores both. An empty stream means there is nothing to tell.
void QLMProUserFolderSynchronizer::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode,
                                                   void* data)
{
    if (code != kCPResourceMessage && code != kQLMUserMessage)
        return;
    // While muted, changes are dropped here and not kept for later.
    if (fMuted)
        return;
    QLMProUserSyncOutStream stream(*this);
    if (code == kCPResourceMessage) {
        for (QLMSyncKind kind : {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                                 QLMSyncKind::kTauxTVA}) {
            if (broadcaster != static_cast<CPBroadcaster*>(SetOf(kind)))
                continue;
            ResID id = 0;
            // For a deletion the id is not taken from the message; it is worked out below from the
            // snapshot.
            if (data && subCode != kRsrcMsgDeleted)
                std::memcpy(&id, data, sizeof id);
            // The ids must be copied before the event is written, because WriteDelete takes the
            // item out of the snapshot. With 128, 129 and 130 before and 128 and 130 after, the
            // deleted id is 129.
            std::vector<ResID> before;
            for (const QLMProUserSynchroResItem& item : SnapshotOf(kind))
                before.push_back(item.id);
            switch (subCode) {
            case kRsrcMsgAdded:
                WriteAdd(kind, stream, fBaseId, id);
                break;
            case kRsrcMsgWritten:
                WriteModify(kind, stream, fBaseId, id);
                break;
            case kRsrcMsgRenamed:
                WriteRename(kind, stream, fBaseId, id);
                break;
            case kRsrcMsgDeleted:
                WriteDelete(kind, stream, fBaseId);
                // The item that the event names is the one gone from the snapshot.
                for (ResID was : before) {
                    bool kept = false;
                    for (const QLMProUserSynchroResItem& item : SnapshotOf(kind))
                        kept = kept || item.id == was;
                    if (!kept)
                        id = was;
                }
                break;
            default:
                return;
            }
            if (!stream.Bytes().empty()) {
                bool exists = false;
                // The record is read back from the group as it now is. If it no longer exists,
                // null goes to the state in its place.
                const QLMProUserSyncState::Record record = QLMProUserSyncState::RecordOf(fGroup, kind, id, exists);
                fState.PutRecord(kind, id, exists ? &record : nullptr);
                NoteLocal(stream);
            }
            return;
        }
        return;
    }
    if (broadcaster != static_cast<CPBroadcaster*>(&fGroup) || !data)
        return;
    uint32_t position = 0;
    uint32_t dataId = 0;
    const QLMUserFacture* now = nullptr;
    const QLMUserMessageData message(subCode, data);
    // A change carries both the stored and the changed document, so it is tried first; a message
    // with one document is an addition or, for every other sub-code, a deletion.
    if (const QLMUserFactureChangeMsg* msg = message.FactureChange(); msg && msg->stored && msg->changed) {
        WriteModifyDocument(stream, msg->identifier, *msg->stored, *msg->changed, fBaseId);
        position = msg->identifier;
        now = msg->changed;
    } else if (const QLMUserFactureMsg* msg = message.Facture(); msg && msg->facture) {
        if (subCode == kUserFactureAdded) {
            WriteAddDocument(stream, msg->identifier, *msg->facture, fBaseId);
            position = msg->identifier;
            now = msg->facture;
        } else {
            WriteDeleteDocument(stream, msg->identifier, *msg->facture, fBaseId);
            // A deleted document cannot be read back from the group, so its id is taken from the
            // message while it is at hand.
            dataId = msg->facture->GetDocumentId();
        }
    } else {
        return;
    }
    if (stream.Bytes().empty())
        return;
    // As the group reads it back, as a later capture will.
    QLMUserFacture stored;
    // The message's own document serves when there is no position or the group cannot read it.
    if (now && (position == 0 || !fGroup.ReadFacture(position, stored)))
        stored = *now;
    if (now) {
        QLMProUserSyncState::Document document = QLMProUserSyncState::DocumentOf(stored);
        fState.PutDocument(stored.GetDocumentId(), &document);
    } else if (dataId != 0) {
        fState.PutDocument(dataId, nullptr);
    }
    NoteLocal(stream);
}

std::string QLMProUserFolderSynchronizer::StatePath() const
{
    // The state lies beside the journal, whose length decides which of its lines count.
    return CPFileSpecToUTF8Path(fEmission) + "/État.txt";
}

void QLMProUserFolderSynchronizer::AppendState(uint64_t journalLength, bool sync)
{
    // A failure is logged and not passed on, so NoteLocal still commits the event.
    if (!fState.Append(StatePath(), journalLength, sync))
        Log("Problème de création du journal d'événements ^1", {"État.txt"});
}

void QLMProUserFolderSynchronizer::NoteLocal(QLMProUserSyncOutStream& stream)
{
    // The lines go first with the length the journal will have: a stop
    // before the event is in leaves them to be dropped at the next reading.
    AppendState(uint64_t(stream.GetJournalLength()) + stream.Bytes().size());
    stream.Commit();
}

// Takes the group as it is now for the state already told, without writing an event for the
// differences.
void QLMProUserFolderSynchronizer::SaveState()
{
    if (!fHasFolders)
        return;
    fState = QLMProUserSyncState::Capture(fGroup);
    fState.Save(StatePath());
}

// Finds what changed without reaching the journal by comparing the state file, which holds what
// was told, with the group as it is, and writes the missing events. It needs filled snapshots and
// the base number, so FillSnapshots and LoadSettings must have run.
void QLMProUserFolderSynchronizer::Recover()
{
    std::error_code error;
    const uintmax_t journal = std::filesystem::file_size(CPFileSpecToUTF8Path(fJournal), error);
    QLMProUserSyncState told;
    std::vector<size_t> unread;
    // If the journal's length cannot be read it counts as 0, and state lines marked with a greater
    // length then belong to events that are not in it.
    const bool loaded = told.Load(StatePath(), error ? 0 : journal, &unread);
    LogUnreadLines(unread, "Émission/État.txt");
    // With no former state there is nothing to compare with: the present group becomes the
    // starting point and no events are written.
    if (!loaded) {
        SaveState();
        return;
    }
    QLMProUserSyncState now = QLMProUserSyncState::Capture(fGroup);
    // The events are gathered in memory and go to the journal together at the end, once everything
    // has been compared.
    QLMSyncBufferStream stream;
    for (QLMSyncKind kind : {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                             QLMSyncKind::kTauxTVA}) {
        auto& snapshot = SnapshotOf(kind);
        auto& before = told.Records(kind);
        auto& after = now.Records(kind);
        // The snapshot as the journal left it: former names, vanished records.
        // A received record is as the other workstations know it already.
        for (const auto& [id, record] : before) {
            if (record.received)
                continue;
            QLMProUserSynchroResItem* item = nullptr;
            for (QLMProUserSynchroResItem& i : snapshot)
                item = i.id == id ? &i : item;
            // The snapshot was filled with present names, so the former name is put back for
            // WriteRename to see a difference. A record that has vanished is added again, so that
            // WriteDelete has something to find.
            if (item)
                CPSetPString(item->name, record.name);
            else
                snapshot.emplace_back(id, CPPString(record.name.c_str()));
        }
        for (const auto& [id, record] : after) {
            const auto was = before.find(id);
            if (was != before.end() && was->second.received)
                continue;
            if (was == before.end()) {
                // A new record is in the snapshot already, since that was filled from the present
                // group; it is taken out so that WriteAdd meets it as new.
                std::erase_if(snapshot, [id = id](const QLMProUserSynchroResItem& i) { return i.id == id; });
                WriteAdd(kind, stream, fBaseId, id);
                continue;
            }
            // Name and contents are tested apart, so a record changed in both ways gives two
            // events, the rename first.
            if (was->second.name != record.name)
                WriteRename(kind, stream, fBaseId, id);
            if (was->second.digest != record.digest)
                WriteModify(kind, stream, fBaseId, id);
        }
        for (const auto& [id, record] : before)
            if (!record.received && !after.contains(id))
                WriteDelete(kind, stream, fBaseId);
    }
    auto numbered = [](QLMUserFacture document, const QLMProUserSyncState::Document& as) {
        document.header.Set(FactureHeader::etat, as.etat);
        document.header.SetText(FactureHeader::no_devis, std::string_view(as.devis));
        document.header.SetText(FactureHeader::no_bl, std::string_view(as.bl));
        document.header.SetText(FactureHeader::numero, std::string_view(as.numero));
        return document;
    };
    for (const auto& [id, document] : now.Documents()) {
        const auto was = told.Documents().find(id);
        // A received document is known to the others already, and an equal digest means that
        // nothing changed.
        if (was != told.Documents().end() && (was->second.received || was->second.digest == document.digest))
            continue;
        QLMUserFacture stored;
        if (!fGroup.ReadFacture(document.position, stored))
            continue;
        if (was == told.Documents().end())
            WriteAddDocument(stream, document.position, stored, fBaseId);
        else
            WriteModifyDocument(stream, document.position, numbered(stored, was->second), stored, fBaseId);
    }
    for (const auto& [id, document] : told.Documents())
        if (!document.received && !now.Documents().contains(id))
            WriteDeleteDocument(stream, 0, numbered(QLMUserFacture(), document), fBaseId);
    // Moved at this point because the loops above still read it; from here on the present group
    // counts as told.
    fState = std::move(now);
    if (!stream.Bytes().empty()) {
        QLMProUserSyncOutStream out(*this);
        uint32_t count = uint32_t(stream.Bytes().size());
        out.Write(stream.Bytes().data(), count);
        // PutAll must come before NoteLocal, which appends the state's lines ahead of the
        // journal's bytes.
        fState.PutAll();
        NoteLocal(out);
    }
    // Written whole at the end, even when no event was missing, so the next start compares with
    // the group as it is now.
    fState.Save(StatePath());
}
