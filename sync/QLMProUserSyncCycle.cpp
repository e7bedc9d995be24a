// The cycle: receiving from the channels' shared folders, reading the
// received files, dispatching the journal and transmitting the copies.
#include "sync/QLMProUserFolderSynchronizer.h"
#include "account/QLMDocTemplateChooser.h"
#include "sync/QLMSyncText.h"
#include "sync/QLMProUserSyncEventReader.h"

#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "storage/CPFileStream.h"
#include "storage/CPPtrStream.h"
#include "storage/CPXMD.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// A channel's method may also be 0, not set yet, or a number unknown here; both are logged, while
// kMethodNone is passed over silently.
constexpr int32_t kMethodFolder = 1;
constexpr int32_t kMethodNone = 2;

std::string Name(const CPFileSpec& spec) { return CPGetUTF8FileName(spec, true); }
std::optional<std::string> Bytes(const CPFileSpec& spec) { return CPReadWholeFile(CPFileSpecToUTF8Path(spec)); }
// Whether the file ends with the closing "XMD" tag, read from its last bytes only.
bool EndsClosed(const CPFileSpec& spec)
{
    static constexpr std::string_view kClose = "</XMD>\r";
    std::ifstream file(std::filesystem::path(CPFileSpecToUTF8Path(spec)), std::ios::binary | std::ios::ate);
    // Opened at its end, the stream's position is the file's size. A file under the tag's 7 bytes
    // cannot be closed, and seeking back from its end would fail.
    if (!file || file.tellg() < std::streamoff(kClose.size()))
        return false;
    file.seekg(-std::streamoff(kClose.size()), std::ios::end);
    std::string tail(kClose.size(), '\0');
    return bool(file.read(tail.data(), std::streamsize(tail.size()))) && tail == kClose;
}
// The file's size on disk, without reading it.
std::optional<uintmax_t> SizeOf(const CPFileSpec& spec)
{
    // With an error code, a missing file gives no value instead of an exception.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(CPFileSpecToUTF8Path(spec), error);
    return error ? std::nullopt : std::optional<uintmax_t>(size);
}

// The files of a folder that a reader takes: visible, named, not "."-named, by name.
std::vector<CPFileSpec> ListFiles(const CPFileSpec& folder)
{
    CPArray_T<CPFileSpec> items;
    CPListFolder(folder, items, false, true);
    std::vector<CPFileSpec> out;
    // The array counts from 1.
    for (uint32_t i = 1; i <= items.GetCount(); ++i) {
        CPFileSpec spec;
        items.GetItem(i, spec);
        const std::string name = Name(spec);
        // CopyFile writes under a name that begins with "." until the copy is whole, so skipping
        // those names keeps a copy under way from being read.
        if (!name.empty() && name[0] != '.' && CPIsFileVisible(spec))
            out.push_back(spec);
    }
    return out;
}

// Moves the file into the folder, over a file of the same name.
bool MoveInto(const CPFileSpec& file, const CPFileSpec& folder)
{
    CPFileSpec target;
    // True means that a file of this name is there already and is to be replaced; otherwise the
    // target is only a place to move to, and an empty one is a failure.
    if (CPMakeFileSpecInFolderUTF8(folder, Name(file), target)) {
        if (!CPReplaceFile(target, file))
            return false;
    } else if (CPFileSpecIsEmpty(target) || !CPMoveFileToFolder(file, folder)) {
        return false;
    }
    // Both folders are synced, the one that gained the name and the one that lost it, so that a
    // stop cannot bring back the earlier state after success was told.
    return CPSyncFolderOf(CPFileSpecToUTF8Path(target)) == 0 && CPSyncFolderOf(CPFileSpecToUTF8Path(file)) == 0;
}

bool Remove(const CPFileSpec& file)
{
    return CPDeleteFile(file) && CPSyncFolderOf(CPFileSpecToUTF8Path(file)) == 0;
}

// The "BASE_ID" of a file's "FROM" section; 0 when it has none.
int32_t FromBase(const std::string& bytes)
{
    // The stream is given a writable pointer, so it reads from a copy.
    std::string copy = bytes;
    CPPtrStream in(copy.data(), uint32_t(copy.size()));
    Str255 creator, type, version;
    uint8_t charset = kCPCharsetMacRoman;
    CPDate date = 0;
    if (!CPReadXMDHeader(in, creator, type, version, charset, date))
        return 0;
    CPXMDToken from, base;
    // Whatever does not read as expected gives 0, which SynchronizeInProcess takes as nothing to
    // compare: the file then goes on to ReadSyncFile.
    if (!from.Read(in, charset) || !from.isTag || from.isClose || !base.Read(in, charset) || base.isTag)
        return 0;
    return CPPStringToInt(base.value);
}

// A file name whose destination digits are replaced.
std::string WithDestination(const std::string& name, int32_t destination)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", int(destination));
    std::string out = name;
    // The destination stands at characters 11 and 12: for destination 7, "QLMSync_03_00_00012_…"
    // becomes "QLMSync_03_07_00012_…". A name shorter than 11 characters would make replace throw,
    // so only names already known to have the form may come here.
    out.replace(11, 2, digits);
    return out;
}

} // namespace

bool QLMProUserFolderSynchronizer::SubFolder(const CPFileSpec& parent, int32_t number, CPFileSpec& out)
{
    const std::string name = std::to_string(number);
    if (!CPFindSubfolderUTF8(parent, name, out))
        CPGetOrCreateSubfolderUTF8(parent, name, out);
    // The answer comes from a second search and not from the creation, so a folder that another
    // workstation made in the meantime counts as well.
    return CPFindSubfolderUTF8(parent, name, out);
}

// False without a log line when the channel has no path or its folder cannot be reached: its files
// simply wait for a later cycle.
bool QLMProUserFolderSynchronizer::SharedFolder(const QLMProSynchroChannelInfos& channel, CPFileSpec& out)
{
    return channel.dossier[0] != 0 && CPPathToFileSpec(channel.dossier, out) && CPFolderExists(out);
}

void QLMProUserFolderSynchronizer::AskToSeeLog()
{
    Str255 question;
    CPUTF8StringToPString("Problème rencontré lors de la synchronisation, voir le log ?", question);
    if (CPAskYesNo(question))
        QLMOpenDocumentOrSayWhere(fLogFile);
}

// Receiving comes before sending because reading a file writes relays of its events into the
// journal, and these can then leave in the same cycle. An exception ends every step that remains,
// the sending included.
void QLMProUserFolderSynchronizer::Synchronize(bool receive, bool send, bool userRun)
{
    if (!fHasFolders)
        return;
    try {
        LoadSettings();
        if (receive) {
            Log("Début de synchronisation In");
            SynchronizeInReceive();
            SynchronizeInProcess();
            SaveState();
            Log("Fin de synchronisation In");
        }
        if (send) {
            Log("Début de synchronisation Out");
            // The journal may go: the state stops naming its length (as the
            // receiving step has just written it).
            if (!receive)
                SaveState();
            // A user-run cycle keeps a journal without events as the current one.
            const bool wasDirty = SynchronizeOutCloseStream(!userRun);
            // Dispatching fills the folders that transmitting empties, so in this order the events
            // just closed leave now and not at the next cycle.
            SynchronizeOutDispatch();
            SynchronizeOutTransmit();
            if (userRun && wasDirty)
                SynchronizeOutOpenStream();
            Log("Fin de synchronisation Out");
        }
    } catch (...) {
        // Nothing reaches the callers: the log has the details.
    }
}

// A channel whose method is unset or unknown does not stop the others.
void QLMProUserFolderSynchronizer::SynchronizeInReceive()
{
    for (const QLMProSynchroChannelInfos& channel : fChannels) {
        if (channel.methode == kMethodFolder)
            SynchronizeInCopyFromFolder(channel);
        else if (channel.methode == 0)
            Log("Méthode de transmission pour synchro ^1 non définie.", {QLMSyncUTF8(channel.nom)});
        else if (channel.methode != kMethodNone)
            Log("Méthode de transmission pour synchro ^1 inconnue.", {QLMSyncUTF8(channel.nom)});
    }
}

void QLMProUserFolderSynchronizer::SynchronizeInCopyFromFolder(const QLMProSynchroChannelInfos& channel)
{
    CPFileSpec shared, mine;
    if (!SharedFolder(channel, shared))
        return;
    // Each workstation reads the subfolder that bears its own number, and TransmitFileToFolder
    // writes into the one that bears the receiver's: what 3 sends to 5 is put in "5", where 5
    // looks for it.
    if (!SubFolder(shared, fBaseId, mine)) {
        Log("Impossible de créer le dossier ^1 de synchro dans le dossier ^2.",
            {std::to_string(fBaseId), Name(shared)});
        return;
    }
    // A file that fails one of the checks below stays in the shared folder, and is logged again at
    // each cycle until it is taken away.
    for (const CPFileSpec& file : ListFiles(mine)) {
        const std::string name = Name(file);
        QLMSyncFileName parts;
        if (!ParseSyncFileName(name, parts)) {
            Log("Nom du fichier de synchro ^1 non conforme.", {name});
            continue;
        }
        if (parts.origin <= 0) {
            Log("Base d'origine du fichier de synchro ^1 incorrecte (^2).", {name, std::to_string(parts.origin)});
            continue;
        }
        // No log line here: the file comes from another workstation, and the channel of that
        // number takes it if it uses the same shared folder.
        if (parts.origin != channel.numero)
            continue;
        if (parts.destination <= 0) {
            Log("Base de destination du fichier de synchro ^1 incorrecte (^2).",
                {name, std::to_string(parts.destination)});
            continue;
        }
        if (parts.destination != fBaseId) {
            Log("Base de destination du fichier de synchro ^1 incorrecte, ^2 au lieu de ^3.",
                {name, std::to_string(parts.destination), std::to_string(fBaseId)});
            continue;
        }
        if (parts.index <= 0) {
            Log("Indice du fichier de synchro ^1 incorrect (^2).", {name, std::to_string(parts.index)});
            continue;
        }
        // A file received before (a stop came before its deletion) is only deleted.
        const auto bytes = Bytes(file);
        bool repeat = false;
        for (const CPFileSpec* folder : {&fToProcess, &fProcessed}) {
            CPFileSpec there;
            // The name alone is not enough: a file of the same name with other bytes is still
            // copied, and SynchronizeInProcess decides about it. Testing bytes first keeps two
            // failed readings from passing for equal contents.
            if (bytes && CPMakeFileSpecInFolderUTF8(*folder, name, there) && Bytes(there) == bytes)
                repeat = true;
        }
        if (!repeat && !CopyFile(file, fToProcess, name)) {
            Log("Impossible de copier le fichier ^1 dans le dossier À traiter.", {name});
            continue;
        }
        // The shared file goes only after its copy is in place and synced. If the deletion fails,
        // the next cycle finds the same bytes in one of the two folders and tries only the
        // deletion again.
        if (!Remove(file))
            Log("Impossible de supprimer le fichier ^1 du dossier de synchronisation.", {name});
    }
}

void QLMProUserFolderSynchronizer::SynchronizeInProcess()
{
    // The guard lowers the flag on every way out, an exception caught in Synchronize included;
    // otherwise it would stay raised after the cycle.
    fMuted = true;
    struct Unmute {
        bool& flag;
        ~Unmute() { flag = false; }
    } unmute{fMuted};
    Log("Début de lecture des fichiers à traiter");
    // A file whose reading a stop cut short goes on first: the position kept
    // is that of one file only.
    std::vector<CPFileSpec> files = ListFiles(fToProcess);
    // The partition is stable, so the other files keep their order by name. An empty answer moves
    // nothing, since ListFiles gives no file without a name.
    const std::string interrupted = QLMProUserSyncEventReader::InterruptedFile(*this, files);
    std::stable_partition(files.begin(), files.end(),
                          [&](const CPFileSpec& file) { return Name(file) == interrupted; });
    for (const CPFileSpec& file : files) {
        const std::string name = Name(file);
        QLMSyncFileName parts;
        // Files refused by their name or by their sender are passed over and stay where they are;
        // only a conflict with a processed file or a failed reading ends the loop.
        if (!ParseSyncFileName(name, parts)) {
            Log("Nom du fichier de synchro ^1 non conforme.", {name});
            continue;
        }
        if (parts.origin <= 0) {
            Log("Base d'origine du fichier de synchro ^1 incorrecte.", {name});
            continue;
        }
        if (parts.destination <= 0 || parts.destination != fBaseId) {
            Log("Base de destination du fichier de synchro ^1 incorrecte, ^2 au lieu de ^3.",
                {name, std::to_string(parts.destination), std::to_string(fBaseId)});
            continue;
        }
        const auto bytes = Bytes(file);
        CPFileSpec done;
        if (CPMakeFileSpecInFolderUTF8(fProcessed, name, done)) {
            Log("Le fichier ^1 a déjà été synchronisé.", {name});
            // The same bytes: a repeat of a file read before, dropped.
            if (bytes && Bytes(done) == bytes) {
                Remove(file);
                continue;
            }
            // Another content under a name already processed, or bytes that could not be read: the
            // loop stops here, and the files after this one wait too.
            AskToSeeLog();
            break;
        }
        // Only the workstation that the name gives may have written the file.
        if (bytes) {
            // The name says who sent the file and its "FROM" section says who wrote it; when both
            // are known they must agree, or a file renamed by hand could pass for another
            // workstation's.
            const int32_t from = FromBase(*bytes);
            if (from != 0 && from != parts.origin) {
                Log("Base d'origine du fichier de synchro ^1 incorrecte (^2).", {name, std::to_string(from)});
                continue;
            }
        }
        // The file moves only once it is read to its end. After a stop in between it is still in
        // this folder, and reading it again skips the events told as kept.
        if (ReadSyncFile(file)) {
            if (!MoveToProcessed(file))
                Log("Impossible de déplacer ^1 dans le dossier Traité", {name});
        } else {
            // Files after a failed one are not read ahead of it; the next cycle starts again from
            // what the folder holds.
            Log("Impossible de synchroniser le fichier ^1.", {name});
            AskToSeeLog();
            break;
        }
    }
    Log("Fin de lecture des fichiers à traiter");
}

bool QLMProUserFolderSynchronizer::MoveToProcessed(const CPFileSpec& file) { return MoveInto(file, fProcessed); }

std::optional<std::string> QLMProUserFolderSynchronizer::JournalBytes(int32_t index) const
{
    // A negative index, or the current one, means the journal being written. Any other index is
    // looked for among the renamed journals, first those not yet archived. Only the first 20
    // characters are compared, up to the "_" after the index, because the date that follows is not
    // known here.
    if (index >= 0 && index != fFileIndex) {
        // "QLMSync_BB_00_IIIII_" and a date.
        const std::string stem = MakeSyncFileName(fBaseId, 0, index).substr(0, 20);
        for (const CPFileSpec* folder : {&fEmission, &fSentArchive})
            for (const CPFileSpec& file : ListFiles(*folder))
                if (Name(file).starts_with(stem))
                    return Bytes(file);
    }
    // Also reached when no renamed file bears the index: SynchronizeOutDispatch raises the index
    // before it renames, so after a stop between the two the journal of the former index still has
    // its current name.
    return Bytes(fJournal);
}

void QLMProUserFolderSynchronizer::SynchronizeOutDispatch()
{
    // Journals renamed before a stop, not yet archived, go out first.
    for (const CPFileSpec& file : ListFiles(fEmission)) {
        // Destination 0 marks a journal of this workstation that is not yet copied for its
        // channels; anything else in the folder is left alone.
        QLMSyncFileName parts;
        if (ParseSyncFileName(Name(file), parts) && parts.origin == fBaseId && parts.destination == 0)
            DispatchRenamed(file, parts.index);
    }
    // Only a closed journal goes out: a clean one kept by a user-run cycle stays current.
    if (!EndsClosed(fJournal))
        return;
    const int32_t index = fFileIndex;
    // The next index is saved before the rename so that no two journals can bear the same one.
    // With index 12, a stop just after the saving sends this journal as 13 and leaves 12 unused;
    // the other order could give 12 twice.
    ++fFileIndex;
    SaveSettings();
    const std::string archive = MakeSyncFileName(fBaseId, 0, index);
    CPFileSpec renamed;
    CPMakeFileSpecInFolderUTF8(fEmission, archive, renamed);
    CPPString newName(CPUTF8ToMacRomanBytes(archive).c_str());
    // If the rename went through and only the folder's sync failed, the journal is found under its
    // new name by the loop above at the next dispatch.
    if (!CPRenameFile(fJournal, newName) || CPSyncFolderOf(CPFileSpecToUTF8Path(fJournal)) != 0) {
        Log("Impossible de renommer le fichier ^1 en ^2", {"Journal.xmd", archive});
        return;
    }
    DispatchRenamed(renamed, index);
}

void QLMProUserFolderSynchronizer::DispatchRenamed(const CPFileSpec& renamed, int32_t)
{
    const std::string archive = Name(renamed);
    // The journal is read once, when a first copy is to be made; the copies
    // that leave no event out hold the same bytes, written once.
    JournalCopies copies;
    bool read = false;
    CPFileSpec whole;
    bool wholeMade = false;
    for (const QLMProSynchroChannelInfos& channel : fChannels) {
        // A channel marked lecture is given no copy.
        if (channel.lecture)
            continue;
        CPFileSpec waiting, sent, target, already;
        if (!SubFolder(fToTransmit, channel.numero, waiting))
            continue;
        // The copies keep the journal's name but for the destination.
        const std::string copy = WithDestination(archive, channel.numero);
        // A copy already among the transmitted ones was sent before a stop. One still waiting is
        // not looked for: it is made again.
        if (SubFolder(fTransmitted, channel.numero, sent) && CPMakeFileSpecInFolderUTF8(sent, copy, already))
            continue;
        CPMakeFileSpecInFolderUTF8(waiting, copy, target);
        Log("Début de synchronisation Out : ^1", {copy});
        if (!CPFileSpecIsEmpty(target) && !read)
            read = ReadJournalCopies(renamed, copy, copies);
        auto sentBy = [&](const JournalCopies::Event& e) { return e.sender == channel.numero; };
        // A channel is not sent back the events it sent itself. If the journal holds events from 3
        // and 5, the copy for 5 leaves out its own, while the copy for 7 is whole and can share
        // its bytes with other whole copies.
        const bool leavesOut = read && std::any_of(copies.events.begin(), copies.events.end(), sentBy);
        // A copy of the journal's own bytes is a second name for the journal.
        const CPFileSpec* same = !leavesOut && wholeMade ? &whole
                                 : read && !leavesOut && JournalCopyIsJournal(copies, channel.numero) ? &renamed
                                                                                                      : nullptr;
        if (CPFileSpecIsEmpty(target) || !read || !WriteJournalCopy(copies, target, channel.numero, same)) {
            Log("Impossible de copier ^1 dans le dossier ^2 du dossier À transmettre.", {"Journal.xmd", copy});
            // Returning before the archiving keeps the journal in fEmission, where the next
            // dispatch finds it and finishes the work; channels already served are then skipped.
            return;
        }
        if (!leavesOut && !wholeMade) {
            whole = target;
            wholeMade = true;
        }
        Log("Fin de synchronisation Out : ^1", {copy});
    }
    Log("Archivage de  : ^1", {archive});
    // Archived last, because a journal that has left fEmission is not dispatched again.
    if (!MoveInto(renamed, fSentArchive))
        Log("Impossible d'archiver le fichier ^1.", {archive});
}

void QLMProUserFolderSynchronizer::SynchronizeOutTransmit()
{
    for (const QLMProSynchroChannelInfos& channel : fChannels) {
        CPFileSpec waiting, sent;
        if (!SubFolder(fToTransmit, channel.numero, waiting) || !SubFolder(fTransmitted, channel.numero, sent))
            continue;
        for (const CPFileSpec& file : ListFiles(waiting)) {
            // A file that fails stays in the waiting folder, and the ones after it are still
            // tried.
            if (!TransmitFile(channel, file))
                continue;
            // If the move fails the file is sent again at the next cycle; the receiver knows it by
            // its name and bytes and drops the repeat.
            if (!MoveInto(file, sent))
                Log("Impossible de déplacer le fichier ^1 de À transmettre à Transmis.", {Name(file)});
        }
    }
}

bool QLMProUserFolderSynchronizer::TransmitFile(const QLMProSynchroChannelInfos& channel, const CPFileSpec& file)
{
    if (channel.methode == kMethodFolder)
        return TransmitFileToFolder(channel, file);
    if (channel.methode == 0)
        Log("Méthode de transmission de ^1 pour synchro ^2 non définie.", {Name(file), QLMSyncUTF8(channel.nom)});
    else if (channel.methode != kMethodNone)
        Log("Méthode de transmission de ^1 pour synchro ^2 inconnue.", {Name(file), QLMSyncUTF8(channel.nom)});
    // False means not sent, not an error: with kMethodNone the copies pile up in the waiting
    // folder until the channel is given another method.
    return false;
}

bool QLMProUserFolderSynchronizer::TransmitFileToFolder(const QLMProSynchroChannelInfos& channel,
                                                        const CPFileSpec& file)
{
    CPFileSpec shared, folder, copy;
    if (!SharedFolder(channel, shared))
        return false;
    if (!SubFolder(shared, channel.numero, folder)) {
        Log("Impossible de créer le dossier ^1 de synchro dans le dossier ^2.",
            {std::to_string(channel.numero), Name(shared)});
        return false;
    }
    const std::string name = Name(file);
    // A failed, missing or short copy fails the transmission: the file waits
    // in "À transmettre" for the next cycle. A copy, never a second name: what
    // changes the shared folder's file must not change the journal archived.
    if (!CopyFile(file, folder, name)) {
        Log("Impossible de copier le fichier ^1 dans le dossier de destination ^2.", {name, Name(folder)});
        return false;
    }
    // The copy is looked up again by name once CopyFile has succeeded; when it is no longer there,
    // copied stays empty and the transmission still counts as done.
    const bool found = CPMakeFileSpecInFolderUTF8(folder, name, copy);
    const auto source = SizeOf(file);
    const auto copied = found ? SizeOf(copy) : std::nullopt;
    if (!source) {
        Log("Impossible d'ouvrir le fichier ^1 pour en obtenir la taille.", {name});
        return false;
    }
    // The receiver may have taken the copy already: it was whole when renamed.
    if (!copied)
        return true;
    Log("Taille du fichier source ^1 : ^2.", {name, std::to_string(*source)});
    Log("Taille du fichier copié ^1 : ^2.", {name, std::to_string(*copied)});
    if (*source != *copied) {
        Log("Le fichier ^1 n'a pas la même taille que sa copie.", {name});
        // A copy of the wrong size is taken back so that the receiver does not read it; the source
        // stays waiting and is copied anew.
        Remove(copy);
        return false;
    }
    return true;
}

// Writes the whole content under "." and the name, then gives it the final name in one step, so a
// reader of the folder meets either no file or a complete one. On failure the temporary file is
// deleted, and a file already at the final name is not touched before the replacement.
bool QLMProUserFolderSynchronizer::CopyFile(const CPFileSpec& file, const CPFileSpec& folder, std::string_view name)
{
    const std::string target(name);
    const auto bytes = Bytes(file);
    CPFileSpec temporary, placed;
    CPMakeFileSpecInFolderUTF8(folder, target, placed);
    CPMakeFileSpecInFolderUTF8(folder, "." + target, temporary);
    // Whether the two names exist already does not matter here; only an empty spec, a name that
    // cannot be placed in the folder, is an error.
    if (!bytes || CPFileSpecIsEmpty(temporary) || CPFileSpecIsEmpty(placed)) {
        Log("Erreur lors de la copie du fichier ^1.", {target});
        return false;
    }
    try {
        CPFileStream out(temporary);
        out.Create(CPGetFileCreator(file), CPGetFileType(file), true);
        out.Open(kCPReadWritePermission);
        out.WriteBytes(bytes->data(), uint32_t(bytes->size()));
        out.Flush();
        const bool whole = out.GetLength() == bytes->size();
        out.Close();
        // Thrown so that a short write takes the same clean-up and log as an error of the stream.
        if (!whole)
            throw CPException(int16_t(-34));
    } catch (const CPException& e) {
        CPDeleteFile(temporary);
        // An exception with neither message nor code is not logged here; both callers add a line
        // of their own on failure.
        if (e.GetMessage() && e.GetMessage()[0] != 0)
            Log("Erreur ^1 lors de la copie du fichier ^2 : ^3", {std::to_string(e.GetCode()), target,
                                                                  QLMSyncUTF8(e.GetMessage())});
        else if (e.GetCode() != 0)
            Log("Erreur ^1 lors de la copie du fichier ^2.", {std::to_string(e.GetCode()), target});
        return false;
    } catch (...) {
        CPDeleteFile(temporary);
        Log("Erreur lors de la copie du fichier ^1.", {target});
        return false;
    }
    // Replacing needs a file to replace, so a first copy is renamed in its own folder instead.
    const bool renamed = CPFileExists(placed) ? CPReplaceFile(placed, temporary)
                                              : CPRenameFile(temporary, CPPString(CPUTF8ToMacRomanBytes(target).c_str()));
    // The sync comes before success is told because SynchronizeInCopyFromFolder then deletes the
    // source: without it, a stop could lose both files.
    if (!renamed || CPSyncFolderOf(CPFileSpecToUTF8Path(placed)) != 0) {
        CPDeleteFile(temporary);
        Log("Erreur lors de la copie du fichier ^1.", {target});
        return false;
    }
    return true;
}
