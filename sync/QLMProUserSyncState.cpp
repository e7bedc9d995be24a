/*
 * Holds digests of the group's records and sales documents, in maps and as tab-separated lines of
 * a text file. Capture builds a state from the group, and Load rebuilds one from the file, reading
 * all lines before applying any. The Put and MarkReceived methods change the maps and add the
 * matching line to fPending, which reaches the disk only when Append closes it with an "L" line.
 * Save writes the maps whole and leaves fPending alone. The line writers and ReadLine share one
 * format and have to change together.
 */
#include "sync/QLMProUserSyncState.h"

#include "core/CPAtomicFile.h"
#include "core/CPPString.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "sync/QLMProUserFolderSynchronizer.h"
#include "sync/QLMSyncText.h"

#include "core/CPFileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr QLMSyncKind kAllKinds[] = {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                                  QLMSyncKind::kTauxTVA};

// Takes the hash so far and returns it extended by the bytes, so calls chain: RecordOf feeds the
// result for the name into the call for the data. A count of 0 returns the hash unchanged, so an
// empty resource may pass a null pointer.
uint64_t Digest(uint64_t hash, const void* bytes, size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}
constexpr uint64_t kSeed = 0xcbf29ce484222325ull;

// A tab or line end inside a name would split its line wrongly; hexadecimal rules that out. The
// loop takes unsigned chars so that the shift of a byte above 127 stays within kDigits: 0x8e gives
// "8" then "e".
std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}
// Hexadecimal digits, two a byte, of at most most bytes.
bool ReadHex(std::string_view hex, size_t most, std::string& out)
{
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    // An odd digit count means a damaged field. An empty field passes and gives an empty text, as
    // Hex writes it.
    if (hex.size() % 2 != 0 || hex.size() / 2 > most)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out += char(high * 16 + low);
    }
    return true;
}
std::vector<std::string> Fields(const std::string& line)
{
    const std::vector<std::string_view> parts = QLMSyncSplit(line, '\t');
    return {parts.begin(), parts.end()};
}

// A null record gives the short "r" line, which removes the entry at reading. The received mark is
// not written here; it has its own "Y" line.
std::string RecordLine(QLMSyncKind kind, ResID id, const QLMProUserSyncState::Record* r)
{
    const std::string head = std::to_string(int(kind)) + "\t" + std::to_string(id);
    if (!r)
        return "r\t" + head + "\n";
    return "R\t" + head + "\t" + std::to_string(r->digest) + "\t" + Hex(r->name) + "\n";
}
std::string DocumentLine(uint32_t dataId, const QLMProUserSyncState::Document* d)
{
    if (!d)
        return "d\t" + std::to_string(dataId) + "\n";
    return "D\t" + std::to_string(dataId) + "\t" + std::to_string(d->digest) + "\t" + std::to_string(d->etat) +
           "\t" + Hex(d->devis) + "\t" + Hex(d->bl) + "\t" + Hex(d->numero) + "\n";
}

} // namespace

CPResourceSet* QLMSyncSetOf(QLMUserPreferences& group, QLMSyncKind kind)
{
    switch (kind) {
    case QLMSyncKind::kTiers:
        return group.GetTiersSet();
    case QLMSyncKind::kArticle:
        return group.GetArticlesSet();
    case QLMSyncKind::kCategorie:
        return group.GetCategoriesSet();
    case QLMSyncKind::kTauxTVA:
        return group.GetTauxTVASet();
    }
    return nullptr;
}

// The digest covers the name before the data, so a rename alone changes it. With no set or no such
// id, exists is false and the record stays at its defaults.
QLMProUserSyncState::Record QLMProUserSyncState::RecordOf(QLMUserPreferences& group, QLMSyncKind kind, ResID id,
                                                         bool& exists)
{
    Record out;
    CPResourceSet* set = QLMSyncSetOf(group, kind);
    exists = set && set->HasResource(id);
    if (!exists)
        return out;
    Str255 name;
    set->GetResourceName(id, name);
    out.name = std::string(CPPStringView(name));
    std::vector<unsigned char> bytes(set->GetResourceSize(id));
    // ReadResource gives the count it read; cutting the buffer to it keeps bytes that were never
    // filled out of the digest.
    if (!bytes.empty())
        bytes.resize(set->ReadResource(id, bytes.data(), int32_t(bytes.size())));
    out.digest = Digest(Digest(kSeed, out.name.data(), out.name.size()), bytes.data(), bytes.size());
    return out;
}

// The structures are digested as raw bytes in a fixed order, lines last. Changing that order or a
// structure's layout gives other digests than those already saved for the same documents. The
// position is the caller's to fill.
QLMProUserSyncState::Document QLMProUserSyncState::DocumentOf(const QLMUserFacture& f)
{
    Document out;
    uint64_t hash = Digest(kSeed, &f.header, sizeof f.header);
    hash = Digest(hash, &f.client, sizeof f.client);
    hash = Digest(hash, &f.livraison, sizeof f.livraison);
    hash = Digest(hash, &f.extra, sizeof f.extra);
    for (const LigneFacture& ligne : f.lignes)
        hash = Digest(hash, &ligne, sizeof ligne);
    out.digest = hash;
    out.etat = f.header.Get(FactureHeader::etat);
    out.devis = std::string(f.header.TextView(FactureHeader::no_devis));
    out.bl = std::string(f.header.TextView(FactureHeader::no_bl));
    out.numero = std::string(f.header.TextView(FactureHeader::numero));
    return out;
}

QLMProUserSyncState QLMProUserSyncState::Capture(QLMUserPreferences& group)
{
    QLMProUserSyncState out;
    for (QLMSyncKind kind : kAllKinds) {
        CPResourceSet* set = QLMSyncSetOf(group, kind);
        if (!set)
            continue;
        for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
            const ResID id = set->GetIdAtIndex(i, false);
            bool exists = false;
            Record r = RecordOf(group, kind, id, exists);
            if (exists)
                out.Records(kind)[id] = std::move(r);
        }
    }
    FactureHeader header;
    uint32_t position = 0;
    for (bool more = group.GetFirstFactureHeader(header, position); more;
         more = group.GetNextFactureHeader(header, position)) {
        QLMUserFacture document;
        // A document that cannot be read is left out of the state; the loop still moves on from
        // its position to the next header.
        if (!group.ReadFacture(position, document))
            continue;
        Document d = DocumentOf(document);
        d.position = position;
        out.fDocuments[document.GetDocumentId()] = std::move(d);
    }
    return out;
}

namespace {

// What a line says, once every field of it read as the program writes it.
struct StateLine {
    // Decides which fields below count: R fills kind, id and record, D a document and its id, r
    // and Y a kind and id, d and X a document id alone.
    char kind = 0; // R r D d X Y
    QLMSyncKind recordKind{};
    ResID id = 0;
    uint32_t dataId = 0;
    QLMProUserSyncState::Record record;
    QLMProUserSyncState::Document document;
};

// The numbers of a sales document are the header's texts of 12 characters.
constexpr size_t kDocumentNumberBytes = 12;

bool ReadKind(std::string_view field, QLMSyncKind& out)
{
    // The range check comes before the cast because the kind later indexes fRecords, where an
    // unchecked number would reach outside the array.
    int kind = 0;
    if (!QLMSyncReadNumber(field, 0, int(QLMSyncKind::kTauxTVA), kind))
        return false;
    out = QLMSyncKind(kind);
    return true;
}
bool ReadId(std::string_view field, ResID& out) { return QLMSyncReadNumber<ResID>(field, INT16_MIN, INT16_MAX, out); }
bool ReadDataId(std::string_view field, uint32_t& out) { return QLMSyncReadNumber<uint32_t>(field, 0, UINT32_MAX, out); }
bool ReadDigest(std::string_view field, uint64_t& out) { return QLMSyncReadNumber<uint64_t>(field, 0, UINT64_MAX, out); }

std::optional<StateLine> ReadLine(const std::string& text)
{
    // The field count has to be exact, and is tested first so that no missing field is touched.
    // "R\t0\t128\t12345\t54" has five fields and reads as kind 0, id 128, digest 12345 and the
    // name "T".
    const std::vector<std::string> f = Fields(text);
    StateLine line;
    if (f[0].size() != 1)
        return std::nullopt;
    line.kind = f[0][0];
    bool read = false;
    switch (line.kind) {
    case 'R':
        read = f.size() == 5 && ReadKind(f[1], line.recordKind) && ReadId(f[2], line.id) &&
               ReadDigest(f[3], line.record.digest) && ReadHex(f[4], 255, line.record.name);
        break;
    case 'r':
    case 'Y':
        read = f.size() == 3 && ReadKind(f[1], line.recordKind) && ReadId(f[2], line.id);
        break;
    case 'D': {
        uint8_t etat = 0;
        read = f.size() == 7 && ReadDataId(f[1], line.dataId) && ReadDigest(f[2], line.document.digest) &&
               QLMSyncReadNumber<uint8_t>(f[3], 0, UINT8_MAX, etat) &&
               ReadHex(f[4], kDocumentNumberBytes, line.document.devis) &&
               ReadHex(f[5], kDocumentNumberBytes, line.document.bl) &&
               ReadHex(f[6], kDocumentNumberBytes, line.document.numero);
        line.document.etat = etat;
        break;
    }
    case 'd':
    case 'X':
        read = f.size() == 2 && ReadDataId(f[1], line.dataId);
        break;
    default:
        break;
    }
    return read ? std::optional<StateLine>(std::move(line)) : std::nullopt;
}

// A change's closing line and the journal's length it gives.
bool ReadLength(const std::string& line, uint64_t& out)
{
    // "L\t4096" gives 4096; a bare "L" or "L\t" gives no length and is false.
    return line.starts_with("L\t") && QLMSyncReadNumber<uint64_t>(std::string_view(line).substr(2), 0, UINT64_MAX, out);
}

// Lines act in file order and the later one wins. An "R" or "D" replaces the whole entry, and with
// it a received mark, while "Y" and "X" create a missing entry just to carry the mark.
void Apply(QLMProUserSyncState& state, const StateLine& line)
{
    switch (line.kind) {
    case 'R':
        state.Records(line.recordKind)[line.id] = line.record;
        break;
    case 'r':
        state.Records(line.recordKind).erase(line.id);
        break;
    case 'Y':
        state.Records(line.recordKind)[line.id].received = true;
        break;
    case 'D':
        state.Documents()[line.dataId] = line.document;
        break;
    case 'd':
        state.Documents().erase(line.dataId);
        break;
    case 'X':
        state.Documents()[line.dataId].received = true;
        break;
    }
}

} // namespace

// Adds to what the object already holds, so reading the file's state alone takes a fresh object.
// On false the maps are untouched, though unread may already have gained numbers.
bool QLMProUserSyncState::Load(const std::string& path, uint64_t journalLength, std::vector<size_t>* unread)
{
    const auto text = CPReadWholeFile(path);
    if (!text)
        return false;
    // Whole lines only (a line cut short is a stop's, not a fault); a change
    // is the lines up to its "L" line. Every line is read before anything is
    // applied: one that does not read is left and named, the others stand.
    struct Read {
        std::optional<StateLine> line;
        bool closes = false;
        std::optional<uint64_t> length; // of a closing line that reads
    };
    std::vector<Read> lines;
    for (size_t at = 0; at < text->size();) {
        const size_t end = text->find('\n', at);
        if (end == std::string::npos)
            break;
        const std::string line = text->substr(at, end - at);
        at = end + 1;
        Read read;
        uint64_t length = 0;
        // A damaged closing line still counts as closing, so that its lines do not run into the
        // next change.
        if (line == "L" || line.starts_with("L\t")) {
            read.closes = true;
            if (ReadLength(line, length))
                read.length = length;
        } else {
            read.line = ReadLine(line);
        }
        // The line is not in the list yet, hence the 1 added: the first line reports 0 + 1 = 1.
        if (!read.line && !read.length && unread)
            unread->push_back(lines.size() + 1);
        lines.push_back(std::move(read));
    }
    // The state written whole ends with its own "L" line: without one that
    // reads, the file tells nothing and is as good as missing.
    const auto saved = std::find_if(lines.begin(), lines.end(), [](const Read& r) { return r.closes; });
    if (saved == lines.end() || !saved->length)
        return false;
    // Each change whose length the journal does not reach never had its
    // event written, not only the last: a stop while the next start told
    // such a change again leaves two, and the first one kept would count
    // as told a change no journal holds. A length that does not read counts
    // as one the journal never reached; lines after the last "L" line are a
    // change cut short.
    size_t first = 0;
    // Take R, R, L 0, R, L 900, D, L 1200 with a journal of 1000. The first two records are
    // applied since 0 is reached, the third since 900 is, and the document is dropped since 1200
    // is not.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].closes)
            continue;
        if (lines[i].length && *lines[i].length <= journalLength)
            for (size_t j = first; j < i; ++j)
                if (lines[j].line)
                    Apply(*this, *lines[j].line);
        // Moves on even after a dropped change, or its lines would be applied with the next one
        // that counts.
        first = i + 1;
    }
    return true;
}

// A length of 0 is within reach of any journal, so Load does not drop the saved state for its
// length.
bool QLMProUserSyncState::Save(const std::string& path) const { return CPWriteFileAtomically(path, Lines() + "L\t0\n"); }

std::string QLMProUserSyncState::Lines() const
{
    std::string text;
    for (QLMSyncKind kind : kAllKinds)
        for (const auto& [id, r] : fRecords[size_t(kind)])
            if (!r.received)
                text += RecordLine(kind, id, &r);
    for (const auto& [id, d] : fDocuments)
        if (!d.received)
            text += DocumentLine(id, &d);
    return text;
}

// Takes the maps as they are now, without the entries marked received; a line put later comes
// after these and wins at reading.
void QLMProUserSyncState::PutAll() { fPending += Lines(); }

// The map and the pending line change together; altering one alone would let memory and file drift
// apart. A null record removes the entry.
void QLMProUserSyncState::PutRecord(QLMSyncKind kind, ResID id, const Record* record)
{
    if (record)
        Records(kind)[id] = *record;
    else
        Records(kind).erase(id);
    fPending += RecordLine(kind, id, record);
}

void QLMProUserSyncState::PutDocument(uint32_t dataId, const Document* document)
{
    if (document)
        fDocuments[dataId] = *document;
    else
        fDocuments.erase(dataId);
    fPending += DocumentLine(dataId, document);
}

void QLMProUserSyncState::MarkReceived(uint32_t dataId)
{
    // An unknown id gets an entry with a zero digest here, so a document can be marked before
    // anything else is known of it.
    fDocuments[dataId].received = true;
    fPending += "X\t" + std::to_string(dataId) + "\n";
}

void QLMProUserSyncState::MarkReceived(QLMSyncKind kind, ResID id)
{
    Records(kind)[id].received = true;
    fPending += "Y\t" + std::to_string(int(kind)) + "\t" + std::to_string(id) + "\n";
}

bool QLMProUserSyncState::Append(const std::string& path, uint64_t journalLength, bool sync)
{
    if (fPending.empty())
        return true;
    // fPending is emptied before the write, so after a false return these lines are no longer held
    // for another Append, while the maps keep the change. An event bringing the journal to 5000
    // closes with "L\t5000".
    const std::string bytes = std::exchange(fPending, std::string()) + "L\t" + std::to_string(journalLength) + "\n";
    return QLMSyncAppendToFile(path, bytes, sync, true);
}

bool QLMSyncAppendToFile(const std::string& path, std::string_view bytes, bool sync, bool make)
{
    try {
        CPFileSpec spec;
        if (!CPUTF8PathToFileSpec(path, spec))
            return false;
        CPFileStream file(spec);
        if (!file.Exists()) {
            if (!make)
                return false;
            file.Create(0, 0, true);
        }
        file.Open(kCPReadWritePermission);
        file.SetMarker(0, kCPFromEnd);
        file.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        if (sync)
            file.Flush();
        file.Close();
    } catch (...) {
        // Whatever the steps above throw ends as false, so callers need only test the result.
        return false;
    }
    return true;
}
