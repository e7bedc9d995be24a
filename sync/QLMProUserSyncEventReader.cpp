#include "sync/QLMProUserSyncEventReader.h"

#include "account/QLMSmallNoteHandler.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPDataFormat.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserSetSections.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "storage/CPPtrStream.h"
#include "storage/CPResourceStorage.h"
#include "storage/CPXMD.h"
#include "sync/QLMProUserFolderSynchronizer.h"
#include "sync/QLMSyncText.h"
#include "sync/QLMProUserSyncOutStream.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

bool Exact(ConstStringPtr name, std::string_view tag) { return CPEqualPStrings(name, QLMSyncMac(tag), true); }

struct EventKind {
    const char* tag;
    QLMSyncKind kind;
    char operation; // A add, M modify, R rename, D delete
    const char* label;
    bool document;
};

constexpr EventKind kEvents[] = {
    {"ADD_TIERS", QLMSyncKind::kTiers, 'A', "AddTiers", false},
    {"MODIFY_TIERS", QLMSyncKind::kTiers, 'M', "ModifyTiers", false},
    {"RENAME_TIERS", QLMSyncKind::kTiers, 'R', "RenameTiers", false},
    {"DELETE_TIERS", QLMSyncKind::kTiers, 'D', "DeleteTiers", false},
    {"ADD_ARTICLE", QLMSyncKind::kArticle, 'A', "AddArticles", false},
    {"MODIFY_ARTICLE", QLMSyncKind::kArticle, 'M', "ModifyArticles", false},
    {"RENAME_ARTICLE", QLMSyncKind::kArticle, 'R', "RenameArticles", false},
    {"DELETE_ARTICLE", QLMSyncKind::kArticle, 'D', "DeleteArticles", false},
    {"ADD_CATEGORIE", QLMSyncKind::kCategorie, 'A', "AddCategories", false},
    {"MODIFY_CATEGORIE", QLMSyncKind::kCategorie, 'M', "ModifyCategories", false},
    {"RENAME_CATEGORIE", QLMSyncKind::kCategorie, 'R', "RenameCategories", false},
    {"DELETE_CATEGORIE", QLMSyncKind::kCategorie, 'D', "DeleteCategories", false},
    {"ADD_TAUXTVA", QLMSyncKind::kTauxTVA, 'A', "AddTauxTVA", false},
    {"MODIFY_TAUXTVA", QLMSyncKind::kTauxTVA, 'M', "ModifyTauxTVA", false},
    {"RENAME_TAUXTVA", QLMSyncKind::kTauxTVA, 'R', "RenameTauxTVA", false},
    {"DELETE_TAUXTVA", QLMSyncKind::kTauxTVA, 'D', "DeleteTauxTVA", false},
    {"ADD_DOCUMENT", QLMSyncKind::kTiers, 'A', "AddDocument", true},
    {"MODIFY_DOCUMENT", QLMSyncKind::kTiers, 'M', "ModifyDocument", true},
    {"DELETE_DOCUMENT", QLMSyncKind::kTiers, 'D', "DeleteDocument", true},
};

const char* SetLabel(QLMSyncKind kind)
{
    return kind == QLMSyncKind::kTiers ? "Tiers" : kind == QLMSyncKind::kArticle ? "Articles" : "Ressources";
}

std::string PositionPath(QLMProUserFolderSynchronizer& sync)
{
    return CPFileSpecToUTF8Path(sync.GetReceptionFolder()) + "/Position.txt";
}

// What "Position.txt" holds: nothing, a position as WritePosition writes
// it, or anything else, which names no position to go on from.
enum class PositionRead { kNone, kRead, kBent };

// The fields apart by tabs, once what a text editor adds or takes away is
// set aside: a byte-order mark first, the line feed, a CR before it, blanks
// at the end (a tab only past the six fields). False unless one line is left.
bool PositionFields(std::string_view text, std::vector<std::string_view>& out)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    while (text.ends_with(' ') || text.ends_with('\r') ||
           (text.ends_with('\t') && std::count(text.begin(), text.end(), '\t') > 5))
        text.remove_suffix(1);
    if (text.empty() || text.find('\r') != std::string_view::npos || text.find('\n') != std::string_view::npos)
        return false;
    out = QLMSyncSplit(text, '\t');
    return true;
}

// The items of a field, apart by single blanks; an empty field has none.
template <class Each>
bool EachItem(std::string_view field, Each&& each)
{
    if (field.empty())
        return true;
    for (const std::string_view item : QLMSyncSplit(field, ' '))
        if (!each(item))
            return false;
    return true;
}

// The bytes of a position as the log shows them, on one line: its tabs and
// line ends as "\t", "\n" and "\r", and as "\xNN" every other byte that
// would not show as itself in the log's text (a control character, a byte of
// no UTF-8 character, a character that the log's Mac Roman lacks: a
// byte-order mark).
std::string Shown(std::string_view bytes)
{
    std::string out;
    for (size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        size_t count = 1;
        const bool decoded = CPDecodeUTF8(bytes, at, c, count);
        if (decoded && (c == '\t' || c == '\n' || c == '\r')) {
            out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        } else if (decoded && c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F) && CPUnicodeToMacRoman(c) >= 0) {
            out.append(bytes.substr(at, count));
        } else {
            count = decoded ? count : 1;
            for (size_t i = 0; i < count; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<unsigned char>(bytes[at + i])));
                out += hex;
            }
        }
        at += count;
    }
    return out;
}

// At most the first 120 characters of what Shown gives, so that the log's
// line holds the rest of its message; "…" after them says the position goes on.
std::string ShownCut(std::string_view bytes)
{
    constexpr size_t kShown = 120;
    // A byte shows as one character at least: those past the first bytes
    // of kShown + 1 characters of four bytes are cut anyway.
    const std::u32string shown = CPUTF8ToU32(Shown(bytes.substr(0, (kShown + 1) * 4)));
    if (shown.size() <= kShown)
        return CPU32ToUTF8(shown);
    return CPU32ToUTF8(shown.substr(0, kShown)) + "\u2026";
}

// Read exactly as WritePosition writes it, but for the ends a text editor
// bends (PositionFields): the file's name, the offset and the journal's
// length, two fields a former writer filled with what a batch did (the
// documents' ids, the records as kind:id:digest), the journal's index; every
// number as std::to_string gives it (a position of an earlier writer ends
// after the documents). A position read more loosely ("+1786", "01786", 1786 +
// 2^32) would name an event that was never applied as applied.
PositionRead ReadPosition(QLMProUserFolderSynchronizer& sync, QLMSyncReadPosition& out, std::string* text = nullptr)
{
    const auto bytes = CPReadWholeFile(PositionPath(sync));
    if (!bytes)
        return PositionRead::kNone;
    if (text)
        *text = *bytes;
    std::vector<std::string_view> f;
    QLMSyncFileName name;
    if (!PositionFields(*bytes, f) || (f.size() != 6 && f.size() != 4) ||
        !QLMProUserFolderSynchronizer::ParseSyncFileName(f[0], name) ||
        !QLMSyncReadNumber<uint32_t>(f[1], 0, UINT32_MAX, out.offset) ||
        !QLMSyncReadNumber<uint32_t>(f[2], 0, UINT32_MAX, out.journalLength) ||
        (f.size() == 6 && !QLMSyncReadNumber<int32_t>(f[5], -1, INT32_MAX, out.journalIndex)))
        return PositionRead::kBent;
    f.resize(6);
    out.file = std::string(f[0]);
    const bool documents = EachItem(f[3], [&](std::string_view item) {
        uint32_t id = 0;
        return QLMSyncReadNumber<uint32_t>(item, 0, UINT32_MAX, id);
    });
    const bool records = EachItem(f[4], [&](std::string_view item) {
        const size_t first = item.find(':'), second = first == item.npos ? item.npos : item.find(':', first + 1);
        uint8_t kind = 0;
        ResID id = 0;
        uint64_t digest = 0;
        return second != item.npos &&
               QLMSyncReadNumber<uint8_t>(item.substr(0, first), uint8_t(QLMSyncKind::kTiers),
                                          uint8_t(QLMSyncKind::kTauxTVA), kind) &&
               QLMSyncReadNumber<ResID>(item.substr(first + 1, second - first - 1), INT16_MIN, INT16_MAX, id) &&
               QLMSyncReadNumber<uint64_t>(item.substr(second + 1), 0, UINT64_MAX, digest);
    });
    if (!documents || !records) {
        out = QLMSyncReadPosition{};
        return PositionRead::kBent;
    }
    return PositionRead::kRead;
}

std::string AppliedPath(QLMProUserFolderSynchronizer& sync)
{
    return CPFileSpecToUTF8Path(sync.GetReceptionFolder()) + "/Appliqués.txt";
}

// What "Appliqués.txt" tells of fileName; false when it tells of another
// file or of none. Its lines that do not read are named in the log.
bool ReadApplied(QLMProUserFolderSynchronizer& sync, const std::string& fileName, QLMProUserSyncApplied& out)
{
    const std::optional<std::string> text = CPReadWholeFile(AppliedPath(sync));
    std::vector<size_t> unread;
    // The lines of another file's reading are that reading's business, and not read.
    if (!text || (QLMProUserSyncApplied::FileOf(*text) != fileName && !QLMProUserSyncApplied::FileOf(*text).empty()))
        return false;
    const bool read = out.Read(*text, &unread);
    sync.LogUnreadLines(unread, "Réception/Appliqués.txt");
    if (!read)
        out = QLMProUserSyncApplied{};
    return read;
}

// The document of that id; false when the group holds none.
bool DocumentAt(QLMUserPreferences& group, uint32_t dataId, uint32_t& position)
{
    FactureHeader local;
    uint32_t at = 0;
    for (bool more = group.GetFirstFactureHeader(local, at); more; more = group.GetNextFactureHeader(local, at))
        if (uint32_t(local.Get(FactureHeader::header).Get(UserDataHeader::dataID)) == dataId) {
            position = at;
            return true;
        }
    return false;
}

std::string_view Text13(const FactureHeader& h, decltype(FactureHeader::numero) field) { return h.TextView(field); }

// Applied changes enter the synchronisation state as told (record: what
// the record holds now, null when it is gone; its line is appended with the
// next ones, without a sync: the record is marked received already) and the
// name snapshot, so that a later local change of the record names it as the
// other workstations know it.
void NoteApplied(QLMProUserFolderSynchronizer& sync, QLMSyncKind kind, ResID id,
                 const QLMProUserSyncState::Record* record)
{
    sync.GetState().PutRecord(kind, id, record);
    CPResourceSet* set = sync.SetOf(kind);
    auto& snapshot = sync.SnapshotOf(kind);
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        if (it->id != id)
            continue;
        if (set && set->HasResource(id))
            set->GetResourceName(id, it->name);
        else
            snapshot.erase(it);
        return;
    }
    if (set && set->HasResource(id)) {
        Str255 name;
        set->GetResourceName(id, name);
        snapshot.emplace_back(id, name);
    }
}

// The same for a record as it is now.
void NoteApplied(QLMProUserFolderSynchronizer& sync, QLMSyncKind kind, ResID id)
{
    bool exists = false;
    const QLMProUserSyncState::Record record = QLMProUserSyncState::RecordOf(sync.GetGroup(), kind, id, exists);
    NoteApplied(sync, kind, id, exists ? &record : nullptr);
    sync.AppendState(0, false);
}

// The event of kEvents a file's tag names; null for none.
const EventKind* EventOf(ConstStringPtr tag)
{
    for (const EventKind& e : kEvents)
        if (QLMSyncSameTag(tag, e.tag))
            return &e;
    return nullptr;
}

// Additions and changes are applied in batches.
bool Batches(const EventKind& e) { return e.operation == 'A' || e.operation == 'M'; }

} // namespace

bool QLMSyncMatchKey(QLMProUserFolderSynchronizer& sync, QLMSyncKind kind, ResID id, std::string& out)
{
    if (kind != QLMSyncKind::kArticle)
        return false;
    Article article;
    InitArticle(article);
    if (CPResourceSet* set = sync.SetOf(kind))
        set->ReadResource(id, &article, sizeof article);
    out = std::string(article.TextView(Article::reference));
    return true;
}

QLMProUserSyncEventReader::QLMProUserSyncEventReader(QLMProUserFolderSynchronizer& sync, CPStream& in,
                                                     uint8_t charset, std::string fileName, int32_t origin)
    : fSync(sync), fIn(in), fCharset(charset), fFileName(std::move(fileName)), fNameOrigin(origin)
{
}

// A batch left open (an exception on its way) is undone, and told to no
// one: its position was never written.
QLMProUserSyncEventReader::~QLMProUserSyncEventReader()
{
    fBatches.clear();
    fBatchDocuments.reset();
    ReleaseSets(false);
}

void QLMProUserSyncEventReader::ReleaseSets(bool tell)
{
    const std::vector<CPResourceSet*> sets = std::move(fHeldSets);
    fHeldSets.clear();
    for (CPResourceSet* set : sets)
        set->ReleaseMessages(tell);
}

bool QLMProUserSyncEventReader::Batchable(const std::string& tag)
{
    const EventKind* e = EventOf(QLMSyncMac(tag));
    return e && Batches(*e);
}

void QLMProUserSyncEventReader::BeginBatch()
{
    if (fBatchJournal)
        return;
    fBatchJournal = std::make_unique<QLMProUserSyncOutStream>(fSync);
    fBatchDocuments = std::make_unique<QLMFacturesTogether>(fSync.GetGroup());
    QLMUserPreferences& group = fSync.GetGroup();
    // What the batch changes is told once it is kept.
    for (QLMSyncKind kind : {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                             QLMSyncKind::kTauxTVA})
        if (CPResourceSet* set = fSync.SetOf(kind)) {
            set->HoldMessages();
            fHeldSets.push_back(set);
        }
    // The records' sets and the documents' notes.
    for (CPResourceSet* set : {fSync.SetOf(QLMSyncKind::kTiers), fSync.SetOf(QLMSyncKind::kArticle),
                               fSync.SetOf(QLMSyncKind::kCategorie), fSync.SetOf(QLMSyncKind::kTauxTVA),
                               group.GetSmallNotesTextSet(), group.GetSmallNotesStyleSet(),
                               group.GetSmallNotesInfosSet()}) {
        CPResourceStorage* storage = set ? set->GetStorage() : nullptr;
        if (!storage || std::find(fBatchStorages.begin(), fBatchStorages.end(), storage) != fBatchStorages.end())
            continue;
        fBatchStorages.push_back(storage);
        fBatches.push_back(std::make_unique<CPResourceBatch>(storage));
    }
}

void QLMProUserSyncEventReader::DropBatch()
{
    fBatchJournal.reset();
    fBatchStorages.clear();
    fEndBatch = false;
    fBatches.clear(); // undone, to be read again
    fBatchDocuments.reset();
    ReleaseSets(false);
    fBatchApplied.clear();
    fBatchLines.clear();
    fBatchEvents = 0;
}

bool QLMProUserSyncEventReader::FlushBatch()
{
    if (!fBatchJournal)
        return true;
    // The relays first: a stop after them applies the events again, and
    // finds their relays in the journal.
    if (!fBatchJournal->Commit()) {
        DropBatch();
        return false;
    }
    fJournalLength = fBatchJournal->GetJournalLength();
    fJournalLengthKnown = true;
    // The records and documents the batch changed count as told before the
    // company file holds their changes: a stop after the commit never has
    // them told again as this workstation's own.
    for (const auto& [kind, id] : fBatchApplied)
        fSync.GetState().MarkReceived(kind, id);
    fSync.AppendState(0);
    // What each changed record holds now, read once for the lines and the state.
    std::vector<std::pair<bool, QLMProUserSyncState::Record>> held(fBatchApplied.size());
    std::map<std::pair<QLMSyncKind, ResID>, uint64_t> digests;
    for (size_t i = 0; i < fBatchApplied.size(); ++i) {
        held[i].second = QLMProUserSyncState::RecordOf(fSync.GetGroup(), fBatchApplied[i].first,
                                                       fBatchApplied[i].second, held[i].first);
        digests[fBatchApplied[i]] = held[i].first ? held[i].second.digest : 0;
    }
    // What each event did, on disk before any of it is in the company file:
    // taken up again, a record that already holds it is not changed again,
    // a document already added is not added twice.
    for (auto& [offset, items] : fBatchLines) {
        for (QLMProUserSyncApplied::Item& item : items)
            if (!item.document)
                item.digest = digests[{item.kind, ResID(uint16_t(item.id))}];
        fApplied.Put(offset, items);
    }
    fBatchLines.clear();
    if (!fApplied.Append(AppliedPath(fSync))) {
        fSync.Log("Problème de création du journal d'événements ^1", {"Réception/Appliqués.txt"});
        DropBatch();
        return false;
    }
    std::unique_ptr<QLMFacturesTogether> documents = std::move(fBatchDocuments);
    fBatchJournal.reset();
    fBatchStorages.clear();
    fEndBatch = false;
    // Outermost last: a batch that joined another one commits with it.
    while (!fBatches.empty()) {
        std::unique_ptr<CPResourceBatch> batch = std::move(fBatches.back());
        fBatches.pop_back();
        batch->Commit();
    }
    ReleaseSets(true);
    if (documents)
        documents->Keep();
    for (size_t i = 0; i < fBatchApplied.size(); ++i)
        NoteApplied(fSync, fBatchApplied[i].first, fBatchApplied[i].second, held[i].first ? &held[i].second : nullptr);
    fSync.AppendState(0, false);
    fBatchApplied.clear();
    fApplied.Keep(AppliedPath(fSync));
    if (fBatchEvents > 0) {
        fJournalLengthKnown = false;
        WritePosition(fBatchEnd, fJournalLength);
    }
    fBatchEvents = 0;
    return true;
}

void QLMProUserSyncEventReader::Applied(QLMSyncKind kind, ResID id)
{
    Did({false, kind, uint32_t(uint16_t(id)), 0});
    if (fBatchJournal)
        fBatchApplied.emplace_back(kind, id);
    else
        NoteApplied(fSync, kind, id);
}

bool QLMProUserSyncEventReader::Announce(const QLMProUserSyncApplied::Item& item)
{
    Did(item);
    fApplied.Put(fEventAt, fDid);
    fAnnounced = true;
    if (fApplied.Append(AppliedPath(fSync)))
        return true;
    fSync.Log("Problème de création du journal d'événements ^1", {"Réception/Appliqués.txt"});
    return false;
}

const QLMProUserSyncApplied::Item* QLMProUserSyncEventReader::ToldRecord(QLMSyncKind kind)
{
    if (!fTold || fToldItem >= fTold->items.size())
        return nullptr;
    const QLMProUserSyncApplied::Item& item = fTold->items[fToldItem];
    // Met in another order than the stop's reading: its line says nothing more.
    if (item.document || item.kind != kind) {
        fToldItem = fTold->items.size();
        return nullptr;
    }
    ++fToldItem;
    return &item;
}

ResID QLMProUserSyncEventReader::ToldTarget(QLMSyncKind kind)
{
    const QLMProUserSyncApplied::Item* told = ToldRecord(kind);
    const ResID id = told ? ResID(uint16_t(told->id)) : 0;
    CPResourceSet* set = fSync.SetOf(kind);
    return id != 0 && set && set->HasResource(id) ? id : 0;
}

const QLMProUserSyncApplied::Item* QLMProUserSyncEventReader::ToldDocument() const
{
    if (fTold)
        for (const QLMProUserSyncApplied::Item& item : fTold->items)
            if (item.document)
                return &item;
    return nullptr;
}

bool QLMProUserSyncEventReader::ToldDocumentAt(const QLMProUserSyncApplied::Item& told, uint32_t& position)
{
    QLMUserPreferences& group = fSync.GetGroup();
    if (const auto again = fAddedAgain.find(told.id); again != fAddedAgain.end())
        return DocumentAt(group, again->second, position);
    // The id given since to a document this reading added names another one.
    return !fAddedHere.contains(told.id) && DocumentAt(group, told.id, position);
}

bool QLMProUserSyncEventReader::SkipWritten(QLMSyncKind kind, const std::string& tag, const std::string& label,
                                            bool& read)
{
    const QLMProUserSyncApplied::Item* told = ToldRecord(kind);
    if (!told)
        return false;
    const ResID id = ResID(uint16_t(told->id));
    bool exists = false;
    const QLMProUserSyncState::Record now = QLMProUserSyncState::RecordOf(fSync.GetGroup(), kind, id, exists);
    if (!exists || now.digest != told->digest)
        return false;
    read = fSync.SkipEvent(fIn, fCharset, tag, label);
    Applied(kind, id);
    return true;
}

bool QLMProUserSyncEventReader::RelayedBeforeStop(const std::string& relay)
{
    if (!fCheckRelays)
        return false;
    if (fJournalBeforeStop.size() >= size_t(fRelayAt) + relay.size() &&
        fJournalBeforeStop.compare(fRelayAt, relay.size(), relay) == 0) {
        fRelayAt += uint32_t(relay.size());
        return true;
    }
    // The first relay the stop kept out: the ones after it were not written either.
    fCheckRelays = false;
    fJournalBeforeStop.clear();
    return false;
}

std::string QLMProUserSyncEventReader::InterruptedFile(QLMProUserFolderSynchronizer& sync,
                                                       const std::vector<CPFileSpec>& files)
{
    auto waiting = [&](std::string_view name) {
        return std::any_of(files.begin(), files.end(),
                           [&](const CPFileSpec& file) { return CPGetUTF8FileName(file, true) == name; });
    };
    QLMSyncReadPosition saved;
    std::string text;
    const PositionRead position = ReadPosition(sync, saved, &text);
    if (position == PositionRead::kRead && waiting(saved.file))
        return saved.file;
    if (position == PositionRead::kBent) {
        // A position bent past its first field still names its file.
        std::string_view name = text;
        if (name.starts_with("\xEF\xBB\xBF"))
            name.remove_prefix(3);
        name = name.substr(0, name.find_first_of(std::string_view("\t\r\n\0", 4)));
        QLMSyncFileName parts;
        if (QLMProUserFolderSynchronizer::ParseSyncFileName(name, parts))
            return std::string(name);
    }
    // The file whose reading began last, while it still waits.
    if (const auto told = CPReadWholeFile(AppliedPath(sync)); told && waiting(QLMProUserSyncApplied::FileOf(*told)))
        return std::string(QLMProUserSyncApplied::FileOf(*told));
    if (position == PositionRead::kRead)
        return saved.file;
    if (position != PositionRead::kBent)
        return {};
    // Else the file whose first relays end the journal, asked before any is read.
    const QLMProUserFolderSynchronizer::QuietLog quiet(sync);
    for (const CPFileSpec& file : files) {
        const std::string fileName = CPGetUTF8FileName(file, true);
        std::optional<std::string> bytes = CPReadWholeFile(CPFileSpecToUTF8Path(file));
        QLMSyncFileName parts;
        if (!bytes || !QLMProUserFolderSynchronizer::ParseSyncFileName(fileName, parts))
            continue;
        CPPtrStream in(bytes->data(), uint32_t(bytes->size()));
        Str255 creator, type, version;
        uint8_t charset = kCPCharsetMacRoman;
        CPDate date = 0;
        if (!CPReadXMDHeader(in, creator, type, version, charset, date))
            continue;
        QLMProUserSyncEventReader reader(sync, in, charset, fileName, parts.origin);
        if (reader.ReadFrom() == 1 && reader.FindRelaysEnd(reader.RelaysFromHere()))
            return fileName;
    }
    return {};
}

void QLMProUserSyncEventReader::SavePosition()
{
    // The relay just committed told the journal's length; a reading's start opens the journal for it.
    if (!fJournalLengthKnown) {
        QLMProUserSyncOutStream journal(fSync);
        fJournalLength = journal.GetJournalLength();
    }
    fJournalLengthKnown = false;
    WritePosition(fIn.GetMarker(), fJournalLength);
}

void QLMProUserSyncEventReader::WritePosition(uint32_t offset, uint32_t journalLength)
{
    // The fourth and fifth fields stay empty: "Appliqués.txt" tells what each event did.
    CPWriteFileAtomically(PositionPath(fSync), fFileName + "\t" + std::to_string(offset) + "\t" +
                                                   std::to_string(journalLength) + "\t\t\t" +
                                                   std::to_string(fSync.GetFileIndex()) + "\n");
}

void QLMProUserSyncEventReader::MarkReceived(uint32_t dataId)
{
    fSync.GetState().MarkReceived(dataId);
    if (!fBatchJournal)
        fSync.AppendState(0);
}

void QLMProUserSyncEventReader::MarkReceived(QLMSyncKind kind, ResID id)
{
    fSync.GetState().MarkReceived(kind, id);
    fSync.AppendState(0);
}

int QLMProUserSyncEventReader::ReadFrom()
{
    CPXMDToken t;
    if (!t.Read(fIn, fCharset) || !t.isTag || t.isClose || !QLMSyncSameTag(t.name, "FROM")) {
        fSync.Log("Erreur de contenu, section ^1 attendue !", {"FROM"});
        return 0;
    }
    CPXMDToken base, serial;
    if (!base.Read(fIn, fCharset) || base.isTag || !QLMSyncSameTag(base.name, "BASE_ID")) {
        fSync.Log("Erreur de contenu, balise ^1 attendue !", {"BASE_ID"});
        return -1;
    }
    if (!serial.Read(fIn, fCharset) || serial.isTag || !QLMSyncSameTag(serial.name, "SERIAL_NUMBER")) {
        fSync.Log("Erreur de contenu, balise ^1 attendue !", {"SERIAL_NUMBER"});
        return -1;
    }
    if (!t.Read(fIn, fCharset) || !t.isTag || !t.isClose || !QLMSyncSameTag(t.name, "FROM")) {
        fSync.Log("Erreur de contenu, section fermante ^1 attendue !", {"FROM"});
        return -1;
    }
    // A base number as file names carry it, and the one the name says sent
    // the file: only that workstation may have written it.
    const bool isBase =
        QLMSyncReadNumber<int32_t>(CPPStringView(base.value), kQLMSyncFirstBase, kQLMSyncLastBase, fSender);
    if (isBase && fSender == fSync.GetBaseId()) {
        fSync.Log("Numéro de poste distant identique au numéro de ce poste (^1) !", {std::to_string(fSender)});
        return -1;
    }
    if (!isBase || fSender != fNameOrigin) {
        fSync.Log("Base d'origine du fichier de synchro ^1 incorrecte (^2).", {fFileName, QLMSyncUTF8(base.value)});
        return -1;
    }
    return 1;
}

namespace {

// The journal's bytes without the closing tag a sent journal ends with.
std::string_view WithoutFooter(std::string_view journal)
{
    static constexpr std::string_view kFooter = "</XMD>\r";
    return journal.ends_with(kFooter) ? journal.substr(0, journal.size() - kFooter.size()) : journal;
}

} // namespace

bool QLMProUserSyncEventReader::ReadBody()
{
    if (const int from = ReadFrom(); from != 1)
        return from == 0;
    CPXMDToken t;
    // A file taken up again goes on from the committed position.
    QLMSyncReadPosition saved;
    std::string bent;
    const PositionRead position = ReadPosition(fSync, saved, &bent);
    if (position == PositionRead::kBent) {
        // Named as it stands, on one line of the log.
        if (bent.ends_with('\n'))
            bent.pop_back();
        fSync.Log("Position de lecture illisible dans ^1 : « ^2 » ; le fichier ^3 est lu depuis son début.",
                  {"Réception/Position.txt", ShownCut(bent), fFileName});
    }
    // Whether this file's reading began before a stop: each event it applied is told.
    const bool begun = ReadApplied(fSync, fFileName, fApplied);
    bool resume = position == PositionRead::kRead && saved.file == fFileName;
    // A position that cannot be trusted may follow a stop in this file's reading.
    bool untrusted = position == PositionRead::kBent;
    // Gone on from anywhere else than where an event begins, the reading
    // would fail there, and at every later cycle.
    if (resume && !BeginsAnEvent(saved.offset)) {
        resume = false;
        untrusted = true;
        fSync.Log("Position de lecture ^1 de ^2 hors des événements du fichier ^3 (^4 octets) ; il est lu depuis son "
                  "début.",
                  {std::to_string(saved.offset), "Réception/Position.txt", fFileName, std::to_string(fIn.GetLength())});
    }
    // A journal that lost relays the position counts (a short write, cut at
    // the next start): the events whose relays it lost are read again.
    if (resume && (saved.journalIndex < 0 || saved.journalIndex == fSync.GetFileIndex())) {
        const std::optional<std::string> journal = fSync.JournalBytes(-1);
        untrusted = (journal ? WithoutFooter(*journal).size() : 0) < saved.journalLength;
        resume = !untrusted;
    }
    if ((untrusted || (begun && !resume)) && TakeUpAfterStop()) {
        // Read again from the last relays, each event applied as it was.
    } else if (resume) {
        fIn.SetMarker(int32_t(saved.offset), kCPFromStart);
        // The relays of the events after the position may be in the journal
        // already, or in the file it became when it was sent meanwhile.
        if (auto journal = fSync.JournalBytes(saved.journalIndex); journal && journal->size() > saved.journalLength) {
            fJournalBeforeStop = std::move(*journal);
            fRelayAt = saved.journalLength;
            fCheckRelays = true;
        }
    } else {
        SavePosition();
    }
    if (!begun && !fApplied.Begin(AppliedPath(fSync), fFileName)) {
        fSync.Log("Problème de création du journal d'événements ^1", {"Réception/Appliqués.txt"});
        return false;
    }
    // What the events read so far changed is committed before the answer.
    auto done = [this](bool read) { return FlushBatch() && read; };
    for (;;) {
        const uint32_t at = fIn.GetMarker();
        if (!t.Read(fIn, fCharset)) {
            if (t.end)
                return done(true);
            fSync.Log("Erreur de contenu, section attendue !");
            return done(false);
        }
        if (!t.isTag) {
            fSync.Log("Erreur de contenu, section attendue !");
            return done(false);
        }
        if (t.isClose) {
            if (QLMSyncSameTag(t.name, "XMD"))
                return done(true);
            fSync.Log("Erreur de contenu, tag fermant inattendu !");
            return done(false);
        }
        const std::string tag = QLMSyncUTF8(t.name);
        const bool batched = Batchable(tag);
        // Any other event goes alone, after the batch before it.
        if (!batched && !FlushBatch())
            return false;
        if (batched)
            BeginBatch();
        if (!ReadEvent(tag, at))
            return done(false);
        if (!batched) {
            fApplied.Keep(AppliedPath(fSync));
            SavePosition();
            continue;
        }
        fBatchEnd = fIn.GetMarker();
        if ((++fBatchEvents >= kBatchEvents || fEndBatch) && !FlushBatch())
            return false;
    }
}

std::vector<QLMProUserSyncEventReader::Relay> QLMProUserSyncEventReader::RelaysFromHere()
{
    const uint32_t start = fIn.GetMarker();
    const QLMProUserFolderSynchronizer::QuietLog quiet(fSync);
    std::vector<Relay> out;
    for (CPXMDToken t;;) {
        Relay relay;
        relay.offset = fIn.GetMarker();
        if (!t.Read(fIn, fCharset) || !t.isTag || t.isClose)
            break;
        const EventKind* e = EventOf(t.name);
        int32_t origin = 0, sender = 0;
        if (!e || !fSync.ReadEventHeader(fIn, fCharset, e->label, origin, sender))
            break;
        relay.batchable = Batches(*e);
        int16_t depth = 1;
        QLMSyncBufferStream bytes;
        const bool passed = origin == fSync.GetBaseId();
        if (!passed)
            fSync.WriteEventHeader(bytes, depth, e->tag, origin, fSender);
        if (!fSync.CopyEventTo(fIn, fCharset, passed ? nullptr : &bytes, depth, e->tag, e->label))
            break;
        relay.bytes = bytes.Bytes();
        relay.end = fIn.GetMarker();
        out.push_back(std::move(relay));
    }
    fIn.SetMarker(int32_t(start), kCPFromStart);
    return out;
}

std::optional<QLMProUserSyncEventReader::RelaysEnd>
QLMProUserSyncEventReader::FindRelaysEnd(const std::vector<Relay>& relays)
{
    // The journal a stop left, or the file it became when it was sent since.
    for (const int32_t index : {-1, fSync.GetFileIndex() - 1}) {
        std::optional<std::string> journal = fSync.JournalBytes(index);
        if (!journal)
            continue;
        const std::string_view body = WithoutFooter(*journal);
        // The longest run of the file's first relays that ends the journal.
        size_t total = 0;
        for (const Relay& r : relays)
            total += r.bytes.size();
        for (size_t last = relays.size(); last > 0; total -= relays[--last].bytes.size()) {
            if (relays[last - 1].bytes.empty() || total > body.size() || !body.ends_with(relays[last - 1].bytes))
                continue;
            const size_t runAt = body.size() - total;
            size_t at = runAt;
            bool whole = true;
            for (size_t i = 0; i < last && whole; at += relays[i++].bytes.size())
                whole = body.compare(at, relays[i].bytes.size(), relays[i].bytes) == 0;
            if (whole)
                return RelaysEnd{std::move(*journal), last, runAt};
        }
    }
    return std::nullopt;
}

bool QLMProUserSyncEventReader::TakeUpAfterStop()
{
    const std::vector<Relay> relays = RelaysFromHere();
    std::optional<RelaysEnd> end = FindRelaysEnd(relays);
    if (!end)
        return false;
    // The last relays written together: the event alone, or the events
    // applied together with it (the run of events that are).
    size_t first = end->last - 1;
    while (first > 0 && relays[first].batchable && relays[first - 1].batchable)
        --first;
    uint32_t relayAt = uint32_t(end->at);
    for (size_t i = 0; i < first; ++i)
        relayAt += uint32_t(relays[i].bytes.size());
    fIn.SetMarker(int32_t(relays[first].offset), kCPFromStart);
    fJournalBeforeStop = std::move(end->journal);
    fRelayAt = relayAt;
    fCheckRelays = true;
    return true;
}

bool QLMProUserSyncEventReader::BeginsAnEvent(uint32_t offset)
{
    // The events' bounds from here, the "FROM" section read: where each
    // begins, and where the last one ends.
    const uint32_t start = fIn.GetMarker();
    bool found = false;
    int depth = 0;
    for (CPXMDToken t;;) {
        const uint32_t at = fIn.GetMarker();
        if (depth == 0 && at >= offset) {
            found = at == offset;
            break;
        }
        if (!t.Read(fIn, fCharset) || (depth == 0 && (!t.isTag || t.isClose)))
            break;
        if (t.isTag)
            depth += t.isClose ? -1 : 1;
    }
    fIn.SetMarker(int32_t(start), kCPFromStart);
    return found;
}

bool QLMProUserSyncEventReader::ReadEvent(const std::string& tag, uint32_t at)
{
    const EventKind* e = EventOf(QLMSyncMac(tag));
    if (!e) {
        fSync.Log("Erreur de contenu, tag ^1 inconnu !", {tag});
        return false;
    }
    bool passed = false;
    if (!BeginReadEvent(e->tag, e->label, passed))
        return false;
    if (passed)
        return true;
    const QLMProUserSyncApplied::Event* told = fApplied.Find(at);
    // Applied before a stop, its group kept: it is not applied again.
    if (told && told->kept)
        return fSync.SkipEvent(fIn, fCharset, e->tag, e->label);
    fTold = told;
    fToldItem = 0;
    fDid.clear();
    fEventAt = at;
    fAnnounced = false;
    const bool read = e->document ? ReadDocumentEvent(e->operation, e->tag, e->label)
                                  : ReadRecordEvent(e->kind, e->operation, e->tag, e->label);
    fTold = nullptr;
    if (!read || fAnnounced)
        return read;
    // Told with its batch, before the batch reaches the company file.
    if (fBatchJournal) {
        fBatchLines.emplace_back(at, std::move(fDid));
        return true;
    }
    // Alone, it changed nothing: its line goes with the next group's sync.
    fApplied.Put(at, fDid);
    if (fApplied.Append(AppliedPath(fSync), false))
        return true;
    fSync.Log("Problème de création du journal d'événements ^1", {"Réception/Appliqués.txt"});
    return false;
}

bool QLMProUserSyncEventReader::BeginReadEvent(const std::string& tag, const std::string& label, bool& passed)
{
    std::optional<QLMProUserSyncOutStream> alone;
    QLMProUserSyncOutStream& journal = fBatchJournal ? *fBatchJournal : alone.emplace(fSync);
    int32_t origin = 0, sender = 0;
    if (!fSync.ReadEventHeader(fIn, fCharset, label, origin, sender))
        return false;
    const uint32_t body = fIn.GetMarker();
    if (origin == fSync.GetBaseId()) {
        const std::string base = std::to_string(origin);
        fSync.Log("Lecture de ^1 : ID de la base d'origine ^2 identique à l'ID de la base courante ^3 !",
                  {label, base, base});
        passed = true;
        return fSync.SkipEvent(fIn, fCharset, tag, label);
    }
    if (sender != fSender) {
        fSync.Log("Lecture de ^1 : ID de la base de provenance différente de la base du fichier de synchronisation !",
                  {label});
        return false;
    }
    int16_t depth = 1;
    const uint32_t relayStart = journal.GetLength(); // the batch's relays before this one stay
    fSync.WriteEventHeader(journal, depth, tag, origin, fSender);
    if (!fSync.CopyEventTo(fIn, fCharset, &journal, depth, tag, label)) {
        journal.SetLength(relayStart);
        fSync.Log("Erreur de copie de ^1 dans journal d'événements !", {label});
        return false;
    }
    // The relay of an event taken up again may have been written before the stop.
    if (RelayedBeforeStop(journal.Bytes().substr(relayStart)))
        journal.SetLength(relayStart);
    fIn.SetMarker(int32_t(body), kCPFromStart);
    if (fBatchJournal)
        return true; // written with the batch
    if (!journal.Commit())
        return false;
    fJournalLength = journal.GetJournalLength();
    fJournalLengthKnown = true;
    return true;
}

// ---- Records

ResID QLMProUserSyncEventReader::FindMatchingResource(QLMProUserFolderSynchronizer& sync, QLMSyncKind kind,
                                                      ConstStringPtr name, std::string_view key, ResID id)
{
    CPResourceSet* set = sync.SetOf(kind);
    if (!set)
        return 0;
    // In the set's own order, not its index's, where records of one name
    // may stand either way.
    const CPPString wanted(CPUTF8ToMacRomanBytes(std::string(key)).c_str());
    auto keyOf = [&](ResID r) {
        Article article;
        InitArticle(article);
        set->ReadResource(r, &article, sizeof article);
        Str255 reference;
        CPSetPString(reference, article.TextView(Article::reference));
        return CPEqualPStrings(reference, wanted, false);
    };
    const bool byKey = kind == QLMSyncKind::kArticle && !key.empty();
    // The record of the event's id, of its name (and key), is the match
    // whatever the others: found without a walk of the set.
    if (id != 0 && set->HasResource(id)) {
        Str255 n;
        set->GetResourceName(id, n);
        if (CPEqualPStrings(n, name, false) && (!byKey || keyOf(id)))
            return id;
    }
    const int16_t count = set->CountResources();
    auto byNameAndId = [&]() -> ResID {
        ResID last = 0;
        for (int16_t i = 1; i <= count; ++i) {
            const ResID r = set->GetIdAtIndex(i, false);
            Str255 n;
            set->GetResourceName(r, n);
            if (!CPEqualPStrings(n, name, false))
                continue;
            if (r == id)
                return r;
            last = r;
        }
        return last;
    };
    if (!byKey)
        return byNameAndId();
    ResID nameAndKey = 0, nameAndId = 0, nameOnly = 0;
    for (int16_t i = 1; i <= count; ++i) {
        const ResID r = set->GetIdAtIndex(i, false);
        Str255 n;
        set->GetResourceName(r, n);
        if (!CPEqualPStrings(n, name, false))
            continue;
        const bool keyMatches = keyOf(r);
        if (keyMatches && r == id)
            return r;
        if (keyMatches)
            nameAndKey = r;
        else if (r == id)
            nameAndId = r;
        else
            nameOnly = r;
    }
    if (nameAndKey)
        return nameAndKey;
    if (nameAndId)
        return nameAndId;
    if (nameOnly)
        return nameOnly;
    return byNameAndId();
}

ResID QLMProUserSyncEventReader::AddResource(QLMSyncKind kind, ConstStringPtr name, ResID id, bool newIdWhenTaken)
{
    CPResourceSet* set = fSync.SetOf(kind);
    if (newIdWhenTaken && set->HasResource(id))
        id = set->NewUniqueId();
    std::vector<unsigned char> record(size_t(std::max<uint32_t>(set->GetRecordSizeOrZero(), 1)));
    set->InitRecord(id, record.data());
    Str255 finalName;
    CPCopyPString(name, finalName);
    set->AddResource(id, finalName, record.data(), int32_t(record.size()));
    return id;
}

bool QLMProUserSyncEventReader::ReadData(QLMSyncKind kind, ResID id, const std::string& label)
{
    if (fSections.size() <= size_t(kind))
        fSections.resize(size_t(kind) + 1);
    std::unique_ptr<QLMUserSetSection>& section = fSections[size_t(kind)];
    if (!section) {
        section = std::make_unique<QLMUserSetSection>();
        if (!QLMMakeUserSetSection(fSync.GetGroup(), QLMSyncSectionType(kind), *section))
            section->form.reset();
    }
    bool end = false;
    ResID record = id;
    if (!section->form || !CPReadXMDRecordData(fIn, &record, *section->form, fCharset, end) || end) {
        fSync.Log("Erreur de lecture de ^1, DATA incorrect !", {label});
        return false;
    }
    return true;
}

bool QLMProUserSyncEventReader::ReadNamedRecord(QLMSyncKind kind, ConstStringPtr name, ResID id,
                                                const std::string& tag, const std::string& label)
{
    CPResourceSet* set = fSync.SetOf(kind);
    ResID target = 0;
    bool read = false;
    if (SkipWritten(kind, tag, label, read))
        return read;
    // The record and each of its fields in one commit of the company file.
    std::string keyBefore;
    bool keyed = false;
    set->RunChanges(
        [&] {
            target = set->HasNamedResource(name) ? set->GetIdOfName(name) : 0;
            if (target == 0 || !set->HasResource(target))
                target = AddResource(kind, name, id, true);
            else
                keyed = QLMSyncMatchKey(fSync, kind, target, keyBefore);
            read = ReadData(kind, target, label) && ExpectClose(tag, label);
        },
        false);
    if (keyed)
        EndBatchIfKeyChanged(kind, target, keyBefore);
    Applied(kind, target);
    return read;
}

void QLMProUserSyncEventReader::EndBatchIfKeyChanged(QLMSyncKind kind, ResID id, const std::string& before)
{
    std::string after;
    if (fBatchJournal && QLMSyncMatchKey(fSync, kind, id, after) && after != before)
        fEndBatch = true;
}

bool QLMProUserSyncEventReader::ExpectClose(const std::string& tag, const std::string& label)
{
    CPXMDToken t;
    if (!t.Read(fIn, fCharset) || !t.isTag || !t.isClose || !Exact(t.name, tag)) {
        fSync.Log("Erreur de lecture de ^1, tag fermant ^2 incorrect !", {label, tag});
        return false;
    }
    return true;
}

bool QLMProUserSyncEventReader::ReadRecordEvent(QLMSyncKind kind, char operation, const std::string& tag,
                                                const std::string& label)
{
    CPResourceSet* set = fSync.SetOf(kind);
    if (!set)
        return false;
    auto element = [&](const char* name, CPXMDToken& out) {
        if (out.Read(fIn, fCharset) && !out.isTag && Exact(out.name, name))
            return true;
        fSync.Log("Erreur de lecture de ^1, balise ^2 attendue !", {label, name});
        return false;
    };
    CPXMDToken idToken, oldName, name;
    if (!element("ID", idToken))
        return false;
    ResID id = 0;
    if (!QLMSyncReadId(idToken.value, id)) {
        fSync.Log("Erreur de lecture de ^1, ID incorrect !", {label});
        return false;
    }
    if ((operation == 'R' && !element("OLDNAME", oldName)) || !element("NAME", name))
        return false;
    std::string key;
    if (operation != 'A') {
        const uint32_t before = fIn.GetMarker();
        CPXMDToken ref;
        if (ref.Read(fIn, fCharset) && !ref.isTag && Exact(ref.name, "REF"))
            key = QLMSyncUTF8(ref.value);
        else
            fIn.SetMarker(int32_t(before), kCPFromStart);
    }
    switch (operation) {
    case 'A':
        return ReadNamedRecord(kind, name.value, id, tag, label);
    case 'M': {
        bool skipped = false;
        if (SkipWritten(kind, tag, label, skipped))
            return skipped;
        ResID target = FindMatchingResource(fSync, kind, name.value, key, id);
        if (target == 0) {
            if (set->HasResource(id))
                fSync.Log("Problème lors de ^1 : élément ^2 introuvable et ajouté avec un nouvel ID !",
                          {label, SetLabel(kind)});
            else
                fSync.Log("Problème lors de ^1 : élément ^2 introuvable et ajouté avec ID ^3 !",
                          {label, SetLabel(kind), std::to_string(id)});
        }
        std::string keyBefore;
        const bool keyed = target != 0 && QLMSyncMatchKey(fSync, kind, target, keyBefore);
        bool read = false;
        set->RunChanges(
            [&] {
                if (target == 0)
                    target = AddResource(kind, name.value, id, true);
                read = ReadData(kind, target, label) && ExpectClose(tag, label);
            },
            false);
        if (keyed)
            EndBatchIfKeyChanged(kind, target, keyBefore);
        Applied(kind, target);
        return read;
    }
    case 'R': {
        const ResID target = fTold ? ToldTarget(kind) : FindMatchingResource(fSync, kind, oldName.value, key, id);
        if (target != 0) {
            Str255 newName;
            CPCopyPString(name.value, newName);
            if (!Announce({false, kind, uint32_t(uint16_t(target)), 0}))
                return false;
            MarkReceived(kind, target);
            set->SetResourceName(target, newName);
            NoteApplied(fSync, kind, target);
        } else if (!fTold) {
            fSync.Log("Problème lors de ^1, resource ^2 introuvable !", {label, QLMSyncUTF8(oldName.value)});
        }
        return ExpectClose(tag, label);
    }
    default: {
        const ResID target = fTold ? ToldTarget(kind) : FindMatchingResource(fSync, kind, name.value, key, id);
        if (target == 0) {
            if (!fTold)
                fSync.Log("Impossible de trouver la resource ^2 lors de la lecture de ^1 !",
                          {label, QLMSyncUTF8(name.value)});
        } else if (!set->CanDelete(target))
            fSync.Log("Impossible de supprimer la resource ^2 lors de la lecture de ^1 !", {label, QLMSyncUTF8(name.value)});
        else {
            if (!Announce({false, kind, uint32_t(uint16_t(target)), 0}))
                return false;
            MarkReceived(kind, target);
            set->DeleteResourceAt(target, set->GetIndexOfId(target));
            NoteApplied(fSync, kind, target);
        }
        return ExpectClose(tag, label);
    }
    }
}

bool QLMProUserSyncEventReader::ReadEmbeddedResource(QLMSyncKind kind, const std::string& tag,
                                                     const std::string& label)
{
    CPXMDToken idToken, name;
    ResID id = 0;
    if (!idToken.Read(fIn, fCharset) || idToken.isTag || !Exact(idToken.name, "ID") ||
        !QLMSyncReadId(idToken.value, id)) {
        fSync.Log("Erreur de lecture de ^1, ID incorrect !", {label});
        return false;
    }
    if (!name.Read(fIn, fCharset) || name.isTag || !Exact(name.name, "NAME")) {
        fSync.Log("Erreur de lecture de ^1, NAME incorrect !", {label});
        return false;
    }
    return ReadNamedRecord(kind, name.value, id, tag, label);
}

// ---- Documents

bool QLMProUserSyncEventReader::ReadDocumentSection(const std::string& tag, QLMUserFacture& out, bool& hasNote,
                                                    std::string& note)
{
    if (!fSync.GetGroup().ReadFactureXMDBlock(fIn, fCharset, out, hasNote, note, true)) {
        fSync.Log("Erreur de lecture du document !");
        return false;
    }
    CPXMDToken t;
    if (!t.Read(fIn, fCharset) || !t.isTag || !t.isClose || !QLMSyncSameTag(t.name, tag)) {
        fSync.Log("Erreur de lecture du document, fin de section ^1 attendue !", {tag});
        return false;
    }
    return true;
}

namespace {

// The first local document that the received one speaks of; false for none.
bool FindLocalDocument(QLMUserPreferences& group, const QLMUserFacture& received, const QLMUserFacture& numbers,
                       uint32_t& outId)
{
    const FactureHeader& r = received.header;
    const FactureHeader& n = numbers.header;
    const uint8_t etat = r.Get(FactureHeader::etat);
    FactureHeader local;
    uint32_t id = 0;
    for (bool more = group.GetFirstFactureHeader(local, id); more; more = group.GetNextFactureHeader(local, id)) {
        // Empty numbers match nothing, in the kind's own number as in the others.
        const auto mine = QLMUserPreferences::StageNumberField(etat);
        if (!Text13(r, mine).empty() && Text13(local, mine) == Text13(r, mine)) {
            outId = id;
            return true;
        }
        for (auto f : {FactureHeader::no_devis, FactureHeader::no_bl, FactureHeader::numero}) {
            if (!Text13(n, f).empty() && Text13(local, f) == Text13(n, f)) {
                outId = id;
                return true;
            }
        }
    }
    return false;
}

void StoreNote(QLMUserPreferences& group, uint32_t id, const std::string& note)
{
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    QLMSmallNoteText text;
    text.text = note;
    group.SetSmallNote(kQLMNoteFacture, int32_t(id), 0, text, infos);
}

} // namespace

bool QLMProUserSyncEventReader::ReadDocumentEvent(char operation, const std::string& tag, const std::string& label)
{
    QLMUserPreferences& group = fSync.GetGroup();
    QLMUserFacture document, oldDocument, newDocument;
    bool hasNote = false, hasNewNote = false, ignoredNote = false;
    std::string note, newNote, ignored;
    for (;;) {
        CPXMDToken t;
        if (!t.Read(fIn, fCharset)) {
            if (t.end) {
                fSync.Log("Erreur de lecture de ^1, fin de fichier innattendue !", {label});
                return false;
            }
            fSync.Log("Erreur de lecture de ^1, section attendue !", {label});
            return false;
        }
        if (!t.isTag) {
            fSync.Log("Erreur de lecture de ^1, section attendue !", {label});
            return false;
        }
        const std::string name = QLMSyncUTF8(t.name);
        if (t.isClose) {
            if (!QLMSyncSameTag(t.name, tag)) {
                fSync.Log("Erreur de lecture de ^1, tag fermant ^2 inattendu !", {label, name});
                return false;
            }
            break;
        }
        bool ok = false;
        if (operation != 'D' && QLMSyncSameTag(t.name, "TIERS"))
            ok = ReadEmbeddedResource(QLMSyncKind::kTiers, "TIERS", "Tiers");
        else if (operation != 'D' && QLMSyncSameTag(t.name, "ARTICLE"))
            ok = ReadEmbeddedResource(QLMSyncKind::kArticle, "ARTICLE", "Article");
        else if (operation != 'M' && QLMSyncSameTag(t.name, "DOCUMENT"))
            ok = ReadDocumentSection("DOCUMENT", document, hasNote, note);
        else if (operation == 'M' && QLMSyncSameTag(t.name, "OLD_DOCUMENT"))
            ok = ReadDocumentSection("OLD_DOCUMENT", oldDocument, ignoredNote, ignored);
        else if (operation == 'M' && QLMSyncSameTag(t.name, "NEW_DOCUMENT"))
            ok = ReadDocumentSection("NEW_DOCUMENT", newDocument, hasNewNote, newNote);
        else {
            fSync.Log("Erreur de lecture de ^1, tag ^2 inconnu !", {label, name});
            return false;
        }
        if (!ok)
            return false;
    }
    if (operation == 'A') {
        // Taken up again after a stop that left its group unkept: the document
        // it added is the one of that id, unless this reading gave the id
        // again (an id given before the stop to a document not on disk is
        // free again); one not there is added again.
        std::vector<uint32_t> before;
        if (fTold) {
            const QLMProUserSyncApplied::Item* took = ToldDocument();
            uint32_t position = 0;
            if (!took)
                return true; // it added none
            if (ToldDocumentAt(*took, position)) {
                Did(*took);
                return true;
            }
            // The events after it that changed it named it by one of these.
            before = fTold->earlier;
            before.push_back(took->id);
        }
        uint32_t id = 0;
        if (!group.AddNewFacture(document, id))
            return true;
        const uint32_t dataId = document.GetDocumentId();
        Did({true, {}, dataId, 0});
        fAddedHere.insert(dataId);
        for (const uint32_t was : before)
            fAddedAgain[was] = dataId;
        MarkReceived(dataId);
        if (hasNote)
            StoreNote(group, id, note);
        return true;
    }
    const QLMUserFacture& received = operation == 'M' ? oldDocument : document;
    const QLMUserFacture& numbers = operation == 'M' ? newDocument : document;
    uint32_t local = 0;
    if (fTold) {
        // As before the stop: the document it changed or deleted, by its id; nothing when it found none, when
        // "Non" kept the invoice, or when the document is gone.
        const QLMProUserSyncApplied::Item* was = ToldDocument();
        if (!was || !ToldDocumentAt(*was, local))
            return true;
    } else if (!FindLocalDocument(group, received, numbers, local)) {
        fSync.Log("Facture non trouvée !");
        return true;
    }
    QLMUserFacture stored;
    group.ReadFacture(local, stored);
    const uint32_t dataId = stored.GetDocumentId();
    if (operation == 'D') {
        if (!Announce({true, {}, dataId, 0}))
            return false;
        MarkReceived(dataId);
        group.DeleteFacture(local);
        return true;
    }
    MarkReceived(dataId);
    const uint8_t newKind = newDocument.header.Get(FactureHeader::etat);
    // Answered before a stop, the question is not asked again.
    if (!fTold && stored.header.Get(FactureHeader::etat) == 3 && (newKind == 1 || newKind == 2)) {
        Str255 question;
        CPUTF8StringToPString(newKind == 2 ? "La facture ^1 a été modifiée en bon de livraison, vous confirmez ?"
                                           : "La facture ^1 a été modifiée en devis, vous confirmez ?",
                              question);
        Str255 number;
        CPSetPString(number, stored.header.TextView(FactureHeader::numero));
        CPReplaceParam(question, '1', number);
        if (!CPAskYesNo(question)) {
            fSync.Log("Facture ignorée !");
            return true;
        }
    }
    // The local document keeps its own id.
    newDocument.header.Set(FactureHeader::header, stored.header.Get(FactureHeader::header));
    group.ChangeFacture(local, stored, newDocument);
    Did({true, {}, dataId, 0});
    if (hasNewNote)
        StoreNote(group, local, newNote);
    return true;
}
