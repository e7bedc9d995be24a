// The event files: the journal, the event writers, the copy of the journal
// for one destination, and the structural reading of a received file.
#include "sync/QLMProUserFolderSynchronizer.h"
#include "sync/QLMSyncText.h"

#include "core/CPAtomicFile.h"
#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserSetSections.h"
#include "storage/CPFileStream.h"
#include "storage/CPPtrStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPXMD.h"
#include "sync/QLMProUserSyncEventReader.h"
#include "sync/QLMProUserSyncOutStream.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Also the charset a journal must declare for ReadJournalCopies to reuse its bytes as they stand.
constexpr uint8_t kMac = kCPCharsetMacRoman;

// Per kind, in the order of QLMSyncKind: its event suffix, its label when
// writing and the set block whose exchange form carries its DATA block.
struct KindNames {
    // Joined to a prefix, so the article kind gives "ADD_ARTICLE" or "RENAME_ARTICLE";
    // WriteEmbeddedResource uses it alone as a section name.
    const char* tag;
    const char* label;
    ResType section;
};
// The enum value is the index, so a kind added to QLMSyncKind needs its row at the same position
// here.
constexpr KindNames kKinds[] = {
    {"TIERS", "Tiers", CPFourCC("CLFO")},
    {"ARTICLE", "Article", CPFourCC("ARTI")},
    {"CATEGORIE", "Categorie", CPFourCC("CATE")},
    {"TAUXTVA", "TauxTVA", CPFourCC("TVA ")},
};
const char* KindTag(QLMSyncKind kind) { return kKinds[size_t(kind)].tag; }
const char* KindLabel(QLMSyncKind kind) { return kKinds[size_t(kind)].label; }

} // namespace

ResType QLMSyncSectionType(QLMSyncKind kind) { return kKinds[size_t(kind)].section; }

// ---- The journal

bool QLMProUserFolderSynchronizer::SynchronizeOutOpenStream()
{
    // Each event opens the journal: the settings are read again only for a
    // new journal's "FROM" (each cycle reads them at its start).
    if (CPFileSpecIsEmpty(fJournal) || CPFileExists(fJournal))
        return false;
    // Reached only when no journal exists yet. A true result means that a new one was put in
    // place, and the out stream then resets fDirty; false covers both a journal already there and
    // a failure.
    LoadSettings();
    QLMSyncBufferStream bytes;
    // Header and FROM only, without the footer: the file has to stay open at its end so that
    // events can be appended. SynchronizeOutCloseStream adds the footer.
    CPXMD_ExportHeader(bytes, QLMSyncMac("QLM5"), QLMSyncMac("SYNCHRO"), QLMSyncMac("2"), kMac);
    // Depth 1 puts FROM and its close tag one tab in, the layout QLMSyncWholeJournalLength looks
    // for as "\t</FROM>".
    int16_t depth = 1;
    CPWriteXMDOpenTag(bytes, depth, QLMSyncMac("FROM"), kMac);
    CPWriteXMDIntElement(bytes, depth, QLMSyncMac("BASE_ID"), fBaseId, kMac);
    CPWriteXMDElement(bytes, depth, QLMSyncMac("SERIAL_NUMBER"), QLMSyncMac(fWorkstation), kMac);
    CPWriteXMDCloseTag(bytes, depth, QLMSyncMac("FROM"), kMac);
    // Made whole under a "." name, then put in place: a journal is never seen
    // without its header.
    CPFileSpec temporary = fJournal;
    if (!CPSetFileSpecUTF8Name(temporary, ".Journal.xmd")) {
        Log("Problème de création du journal d'événements ^1", {"Journal.xmd"});
        return false;
    }
    try {
        CPFileStream file(temporary);
        file.Create(kQLMSyncCreator, kQLMSyncXMDType, true);
        file.Open(kCPReadWritePermission);
        file.WriteBytes(bytes.Bytes().data(), uint32_t(bytes.Bytes().size()));
        file.Flush();
        file.Close();
    } catch (...) {
        // Only the temporary can be incomplete at this point; fJournal has not been touched.
        CPDeleteFile(temporary);
        Log("Problème de création du journal d'événements ^1", {"Journal.xmd"});
        return false;
    }
    // The folder is synced only once the rename has succeeded. Flushing the file covers its
    // contents, not its name, so without this step the new name could be lost in a crash.
    if (!CPRenameFile(temporary, QLMSyncMac("Journal.xmd")) || CPSyncFolderOf(CPFileSpecToUTF8Path(fJournal)) != 0) {
        CPDeleteFile(temporary);
        Log("Problème de création du journal d'événements ^1", {"Journal.xmd"});
        return false;
    }
    return true;
}

// Returns how many leading bytes of the journal are whole, so that a tail cut off in mid-event can
// be dropped. For a header, a closed FROM, a closed ADD_TIERS and half a MODIFY_TIERS, the result
// is the offset just past the CR of "\t</ADD_TIERS>" and events is true. A last line without its
// CR is not counted.
size_t QLMSyncWholeJournalLength(std::string_view journal, bool& events)
{
    // Whole events end with a close tag at depth 1; the header with its own.
    size_t keep = 0, afterFrom = 0;
    events = false;
    for (size_t at = 0; at < journal.size();) {
        const size_t end = journal.find('\r', at);
        if (end == std::string_view::npos)
            break;
        std::string_view line = journal.substr(at, end - at);
        // With CR LF line ends the LF lands at the front of the next line, where it would defeat
        // the prefix tests.
        if (line.size() >= 1 && line[0] == '\n')
            line.remove_prefix(1);
        // One tab before "</" means depth 1. Close tags of inner sections, such as "\t\t</TIERS>",
        // start with two tabs and do not match.
        if (line.starts_with("\t</") && !line.starts_with("\t\t")) {
            keep = end + 1;
            // A depth 1 close tag counts as an event only after FROM has been closed, so a journal
            // with just its header and FROM leaves events false.
            if (line == "\t</FROM>")
                afterFrom = keep;
            else if (afterFrom != 0)
                events = true;
        } else if (line == "\t</HEADER>" && keep == 0) {
            keep = end + 1;
        }
        at = end + 1;
    }
    // Without a closed FROM the journal has no usable start, whatever else is whole in it;
    // RepairJournal deletes the file on 0.
    return afterFrom == 0 ? 0 : keep;
}

// Cuts the journal after its last whole event and tells whether it holds one. False covers a
// journal that can't be read, one deleted for want of a whole FROM, and one with no event. The
// final "</XMD>" stands at depth 0, so a closed journal loses it here as well.
bool QLMProUserFolderSynchronizer::RepairJournal()
{
    const auto text = CPReadWholeFile(CPFileSpecToUTF8Path(fJournal));
    if (!text)
        return false;
    bool events = false;
    const size_t keep = QLMSyncWholeJournalLength(*text, events);
    if (keep == 0) {
        // Not even a whole "FROM": nothing to keep.
        CPDeleteFile(fJournal);
        return false;
    }
    // Equal lengths mean that the text already ends on a depth 1 close tag, and the file is left
    // untouched.
    if (keep < text->size()) {
        try {
            CPFileStream file(fJournal);
            file.Open(kCPReadWritePermission);
            file.SetLength(uint32_t(keep));
            file.Flush();
            file.Close();
        } catch (...) {
        }
    }
    return events;
}

// Returns whether events had been written, that is fDirty as it stood on entry. The flag is
// cleared on the way out, except when adding the footer fails: it then stays set, and another call
// takes the same path again.
bool QLMProUserFolderSynchronizer::SynchronizeOutCloseStream(bool deleteWhenClean)
{
    const bool wasDirty = fDirty;
    // There is nothing to close or delete, but the caller still learns what the flag was.
    if (!CPFileExists(fJournal)) {
        fDirty = false;
        return wasDirty;
    }
    if (fDirty) {
        try {
            CPFileStream file(fJournal);
            file.Open(kCPReadWritePermission);
            // The footer has to follow the last event directly, so writing starts at the end of
            // the file.
            file.SetMarker(0, kCPFromEnd);
            QLMSyncBufferStream footer;
            CPXMD_ExportFooter(footer, kMac);
            file.WriteBytes(footer.Bytes().data(), uint32_t(footer.Bytes().size()));
            if (file.GetLength() > file.GetMarker())
                Log("Erreur sur SynchronizeOutCloseStream / CPXMD_ExportFooter : outStream.GetLength() > "
                    "outStream.GetMarker() !");
            file.Flush();
            file.Close();
        } catch (...) {
            Log("Problème de fermeture du journal d'événements ^1", {"Journal.xmd"});
            return wasDirty;
        }
    } else if (deleteWhenClean) {
        CPDeleteFile(fJournal);
    }
    fDirty = false;
    return wasDirty;
}

// ---- Writers

void QLMProUserFolderSynchronizer::WriteEventHeader(CPStream& stream, int16_t& depth, std::string_view tag,
                                                    int32_t origin, int32_t sender)
{
    // Leaves the event open, with depth set for the fields that follow; WriteEventEnd must be
    // called later with the same tag and depth. The order of the two numbers is fixed, as
    // ReadEventHeader and NumberLine expect the origin first. An event of origin 3 written at base
    // 5 carries 3, then 5.
    CPWriteXMDOpenTag(stream, depth, QLMSyncMac(tag), kMac);
    CPWriteXMDIntElement(stream, depth, QLMSyncMac("ORIGIN_BASE_ID"), origin, kMac);
    CPWriteXMDIntElement(stream, depth, QLMSyncMac("SENDER_BASE_ID"), sender, kMac);
}

void QLMProUserFolderSynchronizer::WriteEventEnd(CPStream& stream, int16_t& depth, std::string_view tag)
{
    CPWriteXMDCloseTag(stream, depth, QLMSyncMac(tag), kMac);
}

namespace {

// The record's DATA block through the exchange form of its kind.
void WriteData(QLMUserPreferences& group, QLMSyncKind kind, CPStream& stream, int16_t& depth, ResID id)
{
    // A kind without a section or an exchange form gets no DATA block; the event is still written
    // with its other fields.
    QLMUserSetSection section;
    if (!QLMMakeUserSetSection(group, QLMSyncSectionType(kind), section) || !section.form)
        return;
    ResID record = id;
    CPWriteXMDRecordData(stream, depth, &record, *section.form, kMac, false);
}

// The pointer leads into the vector, so it holds only until an entry is added or erased; callers
// use it at once. Null means that the id is not in the snapshot.
QLMProUserSynchroResItem* FindItem(std::vector<QLMProUserSynchroResItem>& snapshot, ResID id)
{
    for (QLMProUserSynchroResItem& item : snapshot)
        if (item.id == id)
            return &item;
    return nullptr;
}

} // namespace

// The snapshot holds each record's id and name as last written in an event. WriteAdd appends an
// entry, WriteModify and WriteRename refresh its name, and WriteDelete finds a removed record
// through it. No entry with the same id is looked for here, so this is to be called once per new
// record. An id that is not in the set is logged and changes nothing.
void QLMProUserFolderSynchronizer::WriteAdd(QLMSyncKind kind, CPStream& stream, int32_t origin, ResID id)
{
    const std::string label = std::string("Add") + KindLabel(kind);
    CPResourceSet* set = SetOf(kind);
    if (!set || !set->HasResource(id)) {
        Log("Erreur d'écriture de ^1, ID n'existe pas !", {label});
        return;
    }
    Str255 name;
    set->GetResourceName(id, name);
    SnapshotOf(kind).emplace_back(id, name);
    const std::string tag = std::string("ADD_") + KindTag(kind);
    int16_t depth = 1;
    WriteEventHeader(stream, depth, tag, origin, fBaseId);
    CPWriteXMDIntElement(stream, depth, QLMSyncMac("ID"), id, kMac);
    CPWriteXMDElement(stream, depth, QLMSyncMac("NAME"), name, kMac);
    WriteData(fGroup, kind, stream, depth, id);
    WriteEventEnd(stream, depth, tag);
}

// The record must be both in the set and in the snapshot; otherwise the event is logged as an
// error and not written.
void QLMProUserFolderSynchronizer::WriteModify(QLMSyncKind kind, CPStream& stream, int32_t origin, ResID id)
{
    const std::string label = std::string("Modify") + KindLabel(kind);
    CPResourceSet* set = SetOf(kind);
    if (!set || !set->HasResource(id)) {
        Log("Erreur d'écriture de ^1, ID n'existe pas !", {label});
        return;
    }
    Str255 name;
    set->GetResourceName(id, name);
    QLMProUserSynchroResItem* item = FindItem(SnapshotOf(kind), id);
    if (!item) {
        Log("Erreur d'écriture de ^1, ITEM introuvable !", {label});
        return;
    }
    // Once the snapshot has the current name, a later WriteRename finds no difference and writes
    // nothing: a name change carried by a MODIFY event is not sent a second time.
    CPCopyPString(name, item->name);
    const std::string tag = std::string("MODIFY_") + KindTag(kind);
    int16_t depth = 1;
    WriteEventHeader(stream, depth, tag, origin, fBaseId);
    CPWriteXMDIntElement(stream, depth, QLMSyncMac("ID"), id, kMac);
    CPWriteXMDElement(stream, depth, QLMSyncMac("NAME"), name, kMac);
    std::string key;
    // REF is optional: a record for which no key is found goes out without it.
    if (QLMSyncMatchKey(*this, kind, id, key))
        CPWriteXMDElement(stream, depth, QLMSyncMac("REF"), CPPString(key.c_str()), kMac);
    WriteData(fGroup, kind, stream, depth, id);
    WriteEventEnd(stream, depth, tag);
}

// The set already holds the new name, so the old one can only come from the snapshot. With "Bolt"
// in the snapshot and "Screw" in the set, the event carries OLDNAME "Bolt" and NAME "Screw", and
// the snapshot ends with "Screw".
void QLMProUserFolderSynchronizer::WriteRename(QLMSyncKind kind, CPStream& stream, int32_t origin, ResID id)
{
    const std::string label = std::string("Rename") + KindLabel(kind);
    CPResourceSet* set = SetOf(kind);
    if (!set || !set->HasResource(id)) {
        Log("Erreur d'écriture de ^1, ID n'existe pas !", {label});
        return;
    }
    Str255 name, former;
    set->GetResourceName(id, name);
    QLMProUserSynchroResItem* item = FindItem(SnapshotOf(kind), id);
    if (!item) {
        Log("Erreur d'écriture de ^1, ITEM introuvable !", {label});
        return;
    }
    // The old name has to be saved before the next line overwrites it in the snapshot.
    CPCopyPString(item->name, former);
    CPCopyPString(name, item->name);
    // Names that compare equal produce no event, so a call without a real rename does no harm to
    // the journal.
    if (CPEqualPStrings(former, name, true))
        return;
    const std::string tag = std::string("RENAME_") + KindTag(kind);
    int16_t depth = 1;
    WriteEventHeader(stream, depth, tag, origin, fBaseId);
    CPWriteXMDIntElement(stream, depth, QLMSyncMac("ID"), id, kMac);
    CPWriteXMDElement(stream, depth, QLMSyncMac("OLDNAME"), former, kMac);
    CPWriteXMDElement(stream, depth, QLMSyncMac("NAME"), name, kMac);
    WriteEventEnd(stream, depth, tag);
}

// Takes no id: the deleted record is the first snapshot entry that the set no longer has. With
// 128, 129 and 130 in the snapshot and 128 and 130 in the set, the event is for 129. One call
// writes one event, so two deleted records take two calls.
void QLMProUserFolderSynchronizer::WriteDelete(QLMSyncKind kind, CPStream& stream, int32_t origin)
{
    CPResourceSet* set = SetOf(kind);
    auto& snapshot = SnapshotOf(kind);
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        if (set && set->HasResource(it->id))
            continue;
        // Copied before the erase, which destroys the entry; the event still needs its id and its
        // last known name, as the set has neither.
        const QLMProUserSynchroResItem item = *it;
        snapshot.erase(it);
        const std::string tag = std::string("DELETE_") + KindTag(kind);
        int16_t depth = 1;
        WriteEventHeader(stream, depth, tag, origin, fBaseId);
        CPWriteXMDIntElement(stream, depth, QLMSyncMac("ID"), item.id, kMac);
        CPWriteXMDElement(stream, depth, QLMSyncMac("NAME"), item.name, kMac);
        WriteEventEnd(stream, depth, tag);
        return;
    }
    Log("Erreur d'écriture de ^1, ITEM introuvable !", {std::string("Delete") + KindLabel(kind)});
}

// Writes a record as a section inside an event that is already open, at the caller's depth and
// without an origin or sender of its own. Unlike WriteAdd it leaves the snapshot alone, so a
// client sent along with a document does not count as added.
bool QLMProUserFolderSynchronizer::WriteEmbeddedResource(QLMSyncKind kind, CPStream& stream, int16_t& depth,
                                                         ResID id)
{
    CPResourceSet* set = SetOf(kind);
    if (!set || !set->HasResource(id)) {
        Log("Erreur d'écriture de ^1, ID n'existe pas !", {kind == QLMSyncKind::kTiers ? "Tiers" : "Article"});
        return false;
    }
    Str255 name;
    set->GetResourceName(id, name);
    CPWriteXMDOpenTag(stream, depth, QLMSyncMac(KindTag(kind)), kMac);
    CPWriteXMDIntElement(stream, depth, QLMSyncMac("ID"), id, kMac);
    CPWriteXMDElement(stream, depth, QLMSyncMac("NAME"), name, kMac);
    WriteData(fGroup, kind, stream, depth, id);
    CPWriteXMDCloseTag(stream, depth, QLMSyncMac(KindTag(kind)), kMac);
    return true;
}

namespace {

// The client and the articles of a document's lines that exist, in line order.
void WriteDocumentResources(QLMProUserFolderSynchronizer& sync, CPStream& stream, int16_t& depth,
                            const QLMUserFacture& document)
{
    // An id of 0 stands for no client. Ids missing from the set are filtered out here, since
    // WriteEmbeddedResource would log them as errors.
    const ResID client = document.header.Get(FactureHeader::client);
    CPResourceSet* tiers = sync.SetOf(QLMSyncKind::kTiers);
    if (client != 0 && tiers && tiers->HasResource(client))
        sync.WriteEmbeddedResource(QLMSyncKind::kTiers, stream, depth, client);
    CPResourceSet* articles = sync.SetOf(QLMSyncKind::kArticle);
    // One entry per line, repeats included: lines with the articles 130, 0, 131 and 130 give the
    // sections 130, 131 and 130.
    std::vector<ResID> ids;
    for (const LigneFacture& ligne : document.lignes) {
        const ResID article = ligne.Get(LigneFacture::article);
        if (article != 0 && articles && articles->HasResource(article))
            ids.push_back(article);
    }
    for (ResID id : ids)
        sync.WriteEmbeddedResource(QLMSyncKind::kArticle, stream, depth, id);
}

void WriteDocumentSection(QLMUserPreferences& group, CPStream& stream, int16_t& depth, std::string_view tag,
                          uint32_t id, const QLMUserFacture& document)
{
    CPWriteXMDOpenTag(stream, depth, QLMSyncMac(tag), kMac);
    group.WriteFactureXMDBlock(stream, depth, kMac, id, document, false);
    CPWriteXMDCloseTag(stream, depth, QLMSyncMac(tag), kMac);
}

} // namespace

void QLMProUserFolderSynchronizer::WriteAddDocument(CPStream& stream, uint32_t id, const QLMUserFacture& document,
                                                    int32_t origin)
{
    // The client and the articles go before DOCUMENT, so whoever reads the file in order has met
    // them before the lines that refer to them.
    int16_t depth = 1;
    WriteEventHeader(stream, depth, "ADD_DOCUMENT", origin, fBaseId);
    WriteDocumentResources(*this, stream, depth, document);
    WriteDocumentSection(fGroup, stream, depth, "DOCUMENT", id, document);
    WriteEventEnd(stream, depth, "ADD_DOCUMENT");
}

void QLMProUserFolderSynchronizer::WriteModifyDocument(CPStream& stream, uint32_t id, const QLMUserFacture& before,
                                                       const QLMUserFacture& after, int32_t origin)
{
    int16_t depth = 1;
    WriteEventHeader(stream, depth, "MODIFY_DOCUMENT", origin, fBaseId);
    // Only the records used by the new state are embedded; a client or article found just in the
    // old state is not.
    WriteDocumentResources(*this, stream, depth, after);
    // Both sections carry the same id, so only the tag, and the order of old before new, tells the
    // two states apart.
    WriteDocumentSection(fGroup, stream, depth, "OLD_DOCUMENT", id, before);
    WriteDocumentSection(fGroup, stream, depth, "NEW_DOCUMENT", id, after);
    WriteEventEnd(stream, depth, "MODIFY_DOCUMENT");
}

void QLMProUserFolderSynchronizer::WriteDeleteDocument(CPStream& stream, uint32_t id, const QLMUserFacture& document,
                                                       int32_t origin)
{
    // A deletion embeds no client or articles, only the document as it was.
    int16_t depth = 1;
    WriteEventHeader(stream, depth, "DELETE_DOCUMENT", origin, fBaseId);
    WriteDocumentSection(fGroup, stream, depth, "DOCUMENT", id, document);
    WriteEventEnd(stream, depth, "DELETE_DOCUMENT");
}

// ---- Copies

bool QLMProUserFolderSynchronizer::ReadEventHeader(CPStream& in, uint8_t charset, std::string_view label,
                                                   int32_t& origin, int32_t& sender)
{
    // Expects exactly these two elements in this order, directly after the event's open tag. On
    // failure the stream stays where reading stopped, and origin may already have been set when
    // the sender is the one refused.
    for (const char* expected : {"ORIGIN_BASE_ID", "SENDER_BASE_ID"}) {
        CPXMDToken t;
        const bool read = t.Read(in, charset);
        if (!read || t.isTag || !QLMSyncSameTag(t.name, expected)) {
            Log("Erreur de lecture de ^1, section ^2 au lieu de ^3 !", {label, QLMSyncUTF8(t.name), expected});
            return false;
        }
        // A base number, as file names carry it: any other text is no workstation's.
        int32_t& base = expected[0] == 'O' ? origin : sender;
        // The first letter is enough to tell the two names apart, and base then refers straight to
        // the caller's variable.
        if (!QLMSyncReadNumber<int32_t>(CPPStringView(t.value), kQLMSyncFirstBase, kQLMSyncLastBase, base)) {
            Log("Erreur de lecture de ^1, ^2 incorrect !", {label, expected});
            return false;
        }
    }
    return true;
}

bool QLMProUserFolderSynchronizer::CopyEventTo(CPStream& in, uint8_t charset, CPStream* out, int16_t& depth,
                                               std::string_view tag, std::string_view label)
{
    // Starts after the event's header and ends just past its close tag, which is copied too. With
    // out null the event is merely skipped. The first close tag named like the event ends the copy
    // at any depth, so a body must not contain a section of that name. Text is read in the file's
    // charset and written in Mac Roman.
    for (;;) {
        CPXMDToken t;
        const bool read = t.Read(in, charset);
        if (!read) {
            // A text that simply runs out is not logged here; only a token that can't be read is.
            // Both fail, since the close tag was never met.
            if (!t.end)
                Log("Erreur de lecture de ^1, élément inconnu : ^2, ^3 !", {label, QLMSyncUTF8(t.name), QLMSyncUTF8(t.value)});
            return false;
        }
        if (t.isTag && t.isClose) {
            if (out)
                CPWriteXMDCloseTag(*out, depth, t.name, kMac);
            if (QLMSyncSameTag(t.name, tag))
                return true;
        } else if (t.isTag) {
            if (out)
                CPWriteXMDOpenTag(*out, depth, t.name, kMac);
        } else if (out) {
            CPWriteXMDElement(*out, depth, t.name, t.value, kMac);
        }
    }
}

bool QLMProUserFolderSynchronizer::SynchronizeOutMoveToToTransmit(const CPFileSpec& journal, const CPFileSpec& target,
                                                                  int32_t destination)
{
    // One reading for one destination. For several, ReadJournalCopies can be called once and its
    // result passed to WriteJournalCopy for each of them.
    JournalCopies copies;
    return ReadJournalCopies(journal, CPGetUTF8FileName(target, true), copies) &&
           WriteJournalCopy(copies, target, destination);
}

namespace {

// The value of a line "<tag>digits</tag>\r" at depth 2 that starts at, moving
// at past it; false when the line is not so.
bool NumberLine(std::string_view text, size_t& at, std::string_view tag, int32_t& out)
{
    // For the tag SENDER_BASE_ID, the line "\t\t<SENDER_BASE_ID>12</SENDER_BASE_ID>\r" gives 12
    // and moves at past the CR. When the line does not fit, neither at nor out is changed.
    const std::string open = "\t\t<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">\r";
    if (text.compare(at, open.size(), open) != 0)
        return false;
    size_t p = at + open.size();
    const size_t digits = p + (p < text.size() && text[p] == '-' ? 1 : 0);
    size_t q = digits;
    // Nine digits at most, so the value always fits an int32_t: 999999999 is below 2147483647. A
    // tenth digit is left in place of the close tag, and the line is refused.
    while (q < text.size() && q - digits < 9 && text[q] >= '0' && text[q] <= '9')
        ++q;
    if (q == digits || text.compare(q, close.size(), close) != 0)
        return false;
    // atoi needs a terminated string, which a view into the journal is not.
    out = std::atoi(std::string(text.substr(p, q - p)).c_str());
    at = q + close.size();
    return true;
}

} // namespace

// Splits the journal into events once, so that a copy for any destination can be put together
// without parsing again. With byTokens the scan by offsets is skipped and the events are read
// token by token.
bool QLMProUserFolderSynchronizer::ReadJournalCopies(const CPFileSpec& journal, const std::string& targetName,
                                                     JournalCopies& out, bool byTokens)
{
    auto text = CPReadWholeFile(CPFileSpecToUTF8Path(journal));
    if (!text) {
        Log("Problème d'ouverture du fichier ^1", {CPGetUTF8FileName(journal, true)});
        return false;
    }
    // Moved into out before parsing because the event bodies are views into this string, or into
    // out.written. Neither may change while the events are in use, and a copy of the struct would
    // still refer to the first one's text.
    out.bytes = std::move(*text);
    out.events.clear();
    out.written.clear();
    std::string& bytes = out.bytes;
    CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
    uint8_t& charset = out.charset;
    CPDate date = 0;
    if (!CPReadXMDHeader(in, out.creator, out.contentType, out.version, charset, date)) {
        Log("Erreur de lecture de l'entête de ^1.", {targetName});
        return false;
    }
    if (!CPEqualPStrings(out.contentType, QLMSyncMac("SYNCHRO"), true)) {
        Log("Erreur de contenu de ^1 : ^2 au lieu de ^3", {targetName, QLMSyncUTF8(out.contentType), "SYNCHRO"});
        return false;
    }
    if (!CPEqualPStrings(out.version, QLMSyncMac("2"), true)) {
        Log("Erreur de version de ^1 : ^2 au lieu de ^3", {targetName, QLMSyncUTF8(out.version), "2"});
        return false;
    }
    CPXMDToken t;
    if (!t.Read(in, charset) || !t.isTag || t.isClose || !QLMSyncSameTag(t.name, "FROM")) {
        Log("Erreur de contenu de ^1 : section ^2 attendue !", {targetName, "FROM"});
        return false;
    }
    // from[0] receives BASE_ID and from[1] SERIAL_NUMBER, as text, to be written back unchanged in
    // the FROM section of each copy.
    int slot = 0;
    for (const char* expected : {"BASE_ID", "SERIAL_NUMBER"}) {
        CPXMDToken e;
        if (!e.Read(in, charset) || e.isTag || !QLMSyncSameTag(e.name, expected)) {
            Log("Erreur de contenu de ^1 : balise ^2 attendue !", {targetName, expected});
            return false;
        }
        CPCopyPString(e.value, out.from[slot++]);
    }
    if (!t.Read(in, charset) || !t.isTag || !t.isClose || !QLMSyncSameTag(t.name, "FROM")) {
        Log("Erreur de contenu de ^1 : section fermante ^2 attendue !", {targetName, "FROM"});
        return false;
    }
    // The head of a copied event: its tag, its origin, this workstation as sender.
    auto head = [this](std::string_view tag, int32_t origin) {
        // The sender found in the journal does not go into the copy; it is kept beside the event,
        // to leave out what the destination itself sent.
        QLMSyncBufferStream h;
        int16_t depth = 1;
        WriteEventHeader(h, depth, tag, origin, fBaseId);
        return h.Bytes();
    };
    // The events as this program writes them: a line of the tag at depth 1,
    // the origin and the sender, the body at depth 2 and more, the line of
    // the closing tag. Their bodies are copied as they stand, which is what
    // reading and writing them token by token gives.
    const size_t afterFrom = in.GetMarker();
    // In another charset the bodies would have to be converted, so their bytes could not be used
    // as they stand.
    if (!byTokens && charset == kMac) {
        const std::string_view all(bytes);
        size_t at = afterFrom;
        bool laidOut = true;
        // A journal without its footer stops the loop as well: at the end of the text nothing
        // matches "\t<", and laidOut turns false.
        while (laidOut && all.compare(at, 7, "</XMD>\r") != 0) {
            laidOut = all.compare(at, 2, "\t<") == 0;
            const size_t gt = laidOut ? all.find('>', at + 2) : std::string_view::npos;
            const std::string_view tag =
                gt == std::string_view::npos ? std::string_view() : all.substr(at + 2, gt - at - 2);
            // The tag must be an opening one, alone on its line. A "/" marks a close tag, and a
            // tab or CR inside it means that the ">" found belongs to a later line.
            laidOut = laidOut && !tag.empty() && tag.find_first_of("</\t\r") == std::string_view::npos &&
                      gt + 1 < all.size() && all[gt + 1] == '\r';
            size_t p = gt + 2;
            int32_t origin = 0, sender = 0;
            laidOut = laidOut && NumberLine(all, p, "ORIGIN_BASE_ID", origin) &&
                      NumberLine(all, p, "SENDER_BASE_ID", sender);
            // The first line at depth 1 after the head closes the event.
            const size_t close = laidOut ? all.find("\r\t<", p - 1) : std::string_view::npos;
            // Lines at depth 2 or more have two tabs after their CR and were passed over. The
            // search began on the CR of the sender line, at p - 1, so an event with an empty body
            // finds its close tag at once.
            const std::string closing = "\t</" + std::string(tag) + ">\r";
            laidOut = laidOut && close != std::string_view::npos &&
                      all.compare(close + 1, closing.size(), closing) == 0;
            if (!laidOut)
                break;
            // The body runs from after the sender line to past the CR of the close tag, so head
            // and body together make one whole event.
            const size_t end = close + 1 + closing.size();
            // The tag as a copy writes it: the same bytes.
            out.events.push_back({sender, head(QLMSyncUTF8(CPPString(std::string(tag).c_str())), origin),
                                  all.substr(p, end - p)});
            at = end;
        }
        // The footer has to be the last 7 bytes of the journal. Otherwise the events gathered so
        // far are dropped, or the token reading would add them a second time.
        if (laidOut && at + 7 == all.size())
            return true;
        out.events.clear();
    }
    // Each event read and written again token by token, once for all the copies.
    in.SetMarker(int32_t(afterFrom), kCPFromStart);
    std::vector<int32_t> senders;
    for (;;) {
        if (!t.Read(in, charset)) {
            if (t.end)
                return false;
            Log("Erreur de contenu de ^1 : section attendue !", {targetName});
            return false;
        }
        if (!t.isTag) {
            Log("Erreur de contenu de ^1 : section attendue !", {targetName});
            return false;
        }
        // Only the close tag of XMD ends the loop with success; a text that runs out before it
        // fails the whole reading.
        if (t.isClose) {
            if (!QLMSyncSameTag(t.name, "XMD")) {
                Log("Erreur de contenu de ^1 : fin de section inattendue !", {targetName});
                return false;
            }
            break;
        }
        const std::string tag = QLMSyncUTF8(t.name);
        int32_t origin = 0, sender = 0;
        if (!ReadEventHeader(in, charset, tag, origin, sender))
            continue;
        QLMSyncBufferStream event;
        int16_t depth = 1;
        WriteEventHeader(event, depth, tag, origin, fBaseId);
        if (!CopyEventTo(in, charset, &event, depth, tag, tag))
            return false;
        out.written.push_back(event.Bytes());
        senders.push_back(sender);
    }
    // The views are taken only now that out.written has stopped growing: a push_back can move its
    // strings, and the characters of a short string move with it. Here the written text already
    // includes the head, so the event's own head stays empty.
    for (size_t i = 0; i < senders.size(); ++i)
        out.events.push_back({senders[i], std::string(), std::string_view(out.written[i])});
    return true;
}

namespace {

// A copy's head (the XMD header and the FROM section) and its footer.
std::pair<std::string, std::string> CopyHeadAndFooter(const QLMProUserFolderSynchronizer::JournalCopies& copies)
{
    // Built again from the fields that were read, not cut out of the journal's bytes, so
    // JournalCopyIsJournal has to compare it with them.
    QLMSyncBufferStream head;
    CPXMD_ExportHeader(head, copies.creator, copies.contentType, copies.version, copies.charset);
    int16_t depth = 1;
    CPWriteXMDOpenTag(head, depth, QLMSyncMac("FROM"), kMac);
    CPWriteXMDElement(head, depth, QLMSyncMac("BASE_ID"), copies.from[0], kMac);
    CPWriteXMDElement(head, depth, QLMSyncMac("SERIAL_NUMBER"), copies.from[1], kMac);
    CPWriteXMDCloseTag(head, depth, QLMSyncMac("FROM"), kMac);
    QLMSyncBufferStream footer;
    CPXMD_ExportFooter(footer, kMac);
    return {head.Bytes(), footer.Bytes()};
}

} // namespace

// With events from the senders 3, 5 and 3 and the destination 5, the copy holds the first and the
// third, in that order. It can end up with no event at all, just the head and the footer.
std::string QLMProUserFolderSynchronizer::JournalCopyBytes(const JournalCopies& copies, int32_t destination)
{
    const auto [head, footer] = CopyHeadAndFooter(copies);
    // Counts the events that will be left out too: an upper bound, used only to reserve the memory
    // once.
    size_t size = head.size() + footer.size();
    for (const JournalCopies::Event& e : copies.events)
        size += e.head.size() + e.body.size();
    std::string out;
    out.reserve(size);
    out += head;
    // Without the events the destination sent.
    for (const JournalCopies::Event& e : copies.events)
        if (e.sender != destination) {
            out += e.head;
            out += e.body;
        }
    out += footer;
    return out;
}

// Tells, without building the copy, whether it would equal the journal byte for byte; the journal
// can then be given to WriteJournalCopy as same. One event sent by the destination is enough for
// false, as the copy would lack it.
bool QLMProUserFolderSynchronizer::JournalCopyIsJournal(const JournalCopies& copies, int32_t destination)
{
    const auto [head, footer] = CopyHeadAndFooter(copies);
    const std::string_view journal(copies.bytes);
    size_t at = 0;
    auto next = [&](std::string_view piece) {
        // The position advances only over bytes that matched, so it never passes the end of the
        // journal, which compare would answer with an exception.
        if (journal.compare(at, piece.size(), piece) != 0)
            return false;
        at += piece.size();
        return true;
    };
    if (!next(head))
        return false;
    for (const JournalCopies::Event& e : copies.events)
        if (e.sender == destination || !next(e.head) || !next(e.body))
            return false;
    return next(footer) && at == journal.size();
}

// When same is given it must hold exactly the bytes of this copy, because it is linked without
// being compared. Both names then lead to one file, and a change made in place through one shows
// through the other.
bool QLMProUserFolderSynchronizer::WriteJournalCopy(const JournalCopies& copies, const CPFileSpec& target,
                                                    int32_t destination, const CPFileSpec* same)
{
    const std::string targetName = CPGetUTF8FileName(target, true);
    CPFileSpec folder;
    if (!CPGetParentFolder(target, folder))
        return false;
    CPFileSpec temporary = target;
    CPSetFileSpecUTF8Name(temporary, "." + targetName);
    // A temporary left by an interrupted run would make the link fail, since link does not replace
    // an existing name.
    CPDeleteFile(temporary);
    // A stop once the second name was given left it in place: renamed over
    // it, another one would stay under its "." name (a rename between two
    // names of one file does nothing).
    std::error_code ec;
    // With the error code passed in, a failed comparison gives false instead of throwing, and the
    // copy is then made in the usual way.
    if (same && CPFileExists(target) &&
        std::filesystem::equivalent(CPFileSpecToUTF8Path(*same), CPFileSpecToUTF8Path(target), ec))
        return true;
    // The same bytes on the disk already: a second name for them, under a "." name first.
    bool made = same && ::link(CPFileSpecToUTF8Path(*same).c_str(), CPFileSpecToUTF8Path(temporary).c_str()) == 0;
    // A link that can't be made, for example between two volumes, is no error: the bytes are
    // written out instead.
    if (!made) {
        // Written whole under a "." name, synced, then renamed into place.
        const std::string bytes = JournalCopyBytes(copies, destination);
        try {
            CPFileStream file(temporary);
            file.Create(kQLMSyncCreator, kQLMSyncXMDType, true);
            file.Open(kCPReadWritePermission);
            file.WriteBytes(bytes.data(), uint32_t(bytes.size()));
            file.Flush();
            file.Close();
        } catch (...) {
            CPDeleteFile(temporary);
            Log("Problème de création du fichier ^1", {targetName});
            return false;
        }
    }
    // The temporary lies in the target's own folder, so this step only changes a name and a reader
    // never sees a partial copy.
    const bool placed = CPFileExists(target) ? CPReplaceFile(target, temporary) : CPRenameFile(temporary, QLMSyncMac(targetName));
    if (!placed || CPSyncFolderOf(CPFileSpecToUTF8Path(target)) != 0) {
        CPDeleteFile(temporary);
        Log("Problème de création du fichier ^1", {targetName});
        return false;
    }
    return true;
}

// ---- Reading a received file

bool QLMProUserFolderSynchronizer::ReadSyncFile(const CPFileSpec& file)
{
    // A failed archive copy is logged and the reading goes on; a bad header, content type or
    // version stops it before any event is read.
    const std::string name = CPGetUTF8FileName(file, true);
    Log("Copie de ^1 dans Archivés.", {name});
    if (!CopyFile(file, fReceivedArchive, name))
        Log("Impossible de copier le fichier ^1 dans le dossier Archivés.", {name});
    Log("Début lecture de ^1", {name});
    const auto text = CPReadWholeFile(CPFileSpecToUTF8Path(file));
    if (!text) {
        Log("Erreur de lecture de l'entête.");
        return false;
    }
    // The stream takes a writable pointer, while text is const. This string must outlive the
    // stream and the reader that work on it.
    std::string bytes = *text;
    CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
    Str255 creator, contentType, version;
    uint8_t charset = kMac;
    CPDate date = 0;
    if (!CPReadXMDHeader(in, creator, contentType, version, charset, date)) {
        Log("Erreur de lecture de l'entête.");
        return false;
    }
    if (!CPEqualPStrings(contentType, QLMSyncMac("SYNCHRO"), true)) {
        Log("Erreur de contenu : ^1 au lieu de ^2", {QLMSyncUTF8(contentType), "SYNCHRO"});
        return false;
    }
    if (!CPEqualPStrings(version, QLMSyncMac("2"), true)) {
        Log("Erreur de version : ^1 au lieu de ^2", {QLMSyncUTF8(version), "2"});
        return false;
    }
    QLMSyncFileName parts;
    ParseSyncFileName(name, parts);
    // The origin handed to the reader is the one in the file's name; the FROM section has not been
    // read at this point.
    QLMProUserSyncEventReader reader(*this, in, charset, name, parts.origin);
    bool read = false;
    // An exception ends the reading of this file alone: read stays false, and the caller gets the
    // same result as for a malformed body.
    try {
        read = reader.ReadBody();
    } catch (const CPException& e) {
        // With its text when it has one: "Une erreur de ressource est intervenue !" for a full company file.
        if (e.GetMessage() && e.GetMessage()[0] != 0)
            Log("Erreur ^1 lors de la lecture de ^2 : ^3", {std::to_string(e.GetCode()), name, QLMSyncUTF8(e.GetMessage())});
        else
            Log("Erreur ^1 lors de la lecture de ^2", {std::to_string(e.GetCode()), name});
    } catch (...) {
        Log("Erreur lors de la lecture de ^1", {name});
    }
    if (read) {
        Log("Fin de lecture de ^1", {name});
        return true;
    }
    Log("Erreur de lecture");
    return false;
}
