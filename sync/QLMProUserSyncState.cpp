#include "sync/QLMProUserSyncState.h"

#include "core/CPAtomicFile.h"
#include "core/CPPString.h"
#include "group/QLMUserFacture.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "sync/QLMProUserFolderSynchronizer.h"

#include "core/CPFileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr QLMSyncKind kAllKinds[] = {QLMSyncKind::kTiers, QLMSyncKind::kArticle, QLMSyncKind::kCategorie,
                                  QLMSyncKind::kTauxTVA};

uint64_t Digest(uint64_t hash, const void* bytes, size_t count)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}
constexpr uint64_t kSeed = 0xcbf29ce484222325ull;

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
std::string Unhex(std::string_view hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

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
    if (!bytes.empty())
        bytes.resize(set->ReadResource(id, bytes.data(), int32_t(bytes.size())));
    out.digest = Digest(Digest(kSeed, out.name.data(), out.name.size()), bytes.data(), bytes.size());
    return out;
}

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
        if (!group.ReadFacture(position, document))
            continue;
        Document d = DocumentOf(document);
        d.position = position;
        out.fDocuments[document.GetDocumentId()] = std::move(d);
    }
    return out;
}

bool QLMProUserSyncState::Apply(const std::string& line)
{
    const std::vector<std::string> f = Fields(line);
    try {
        if (f[0] == "R" && f.size() == 5)
            Records(QLMSyncKind(std::stoi(f[1])))[ResID(std::stoi(f[2]))] = Record{std::stoull(f[3]), Unhex(f[4])};
        else if (f[0] == "r" && f.size() == 3)
            Records(QLMSyncKind(std::stoi(f[1]))).erase(ResID(std::stoi(f[2])));
        else if (f[0] == "D" && f.size() == 7)
            fDocuments[uint32_t(std::stoul(f[1]))] =
                Document{std::stoull(f[2]), 0, uint8_t(std::stoi(f[3])), Unhex(f[4]), Unhex(f[5]), Unhex(f[6]), false};
        else if (f[0] == "d" && f.size() == 2)
            fDocuments.erase(uint32_t(std::stoul(f[1])));
        else if (f[0] == "X" && f.size() == 2)
            fDocuments[uint32_t(std::stoul(f[1]))].received = true;
        else if (f[0] == "Y" && f.size() == 3)
            Records(QLMSyncKind(std::stoi(f[1])))[ResID(std::stoi(f[2]))].received = true;
        else
            return false;
    } catch (...) {
        return false;
    }
    return true;
}

bool QLMProUserSyncState::Load(const std::string& path, uint64_t journalLength)
{
    const auto text = CPReadWholeFile(path);
    if (!text)
        return false;
    // Whole lines only; a change is the lines up to its "L" line.
    std::vector<std::string> lines;
    for (size_t at = 0; at < text->size();) {
        const size_t end = text->find('\n', at);
        if (end == std::string::npos)
            break;
        lines.push_back(text->substr(at, end - at));
        at = end + 1;
    }
    // The state written whole ends with its own "L" line: without one that
    // reads, the file tells nothing and is as good as missing.
    const auto saved = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("L\t"); });
    if (saved == lines.end() || saved->find_first_not_of("0123456789", 2) != std::string::npos || saved->size() == 2)
        return false;
    // Each change whose length the journal does not reach never had its
    // event written, not only the last: a stop while the next start told
    // such a change again leaves two, and the first one kept would count
    // as told a change no journal holds. A length that does not read counts
    // as one the journal never reached; lines after the last "L" line are a
    // change cut short.
    size_t first = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("L\t"))
            continue;
        const char* text = lines[i].c_str() + 2;
        char* end = nullptr;
        const unsigned long long wanted = std::strtoull(text, &end, 10);
        if (end != text && *end == 0 && wanted <= journalLength)
            for (size_t j = first; j < i; ++j)
                Apply(lines[j]);
        first = i + 1;
    }
    return true;
}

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

void QLMProUserSyncState::PutAll() { fPending += Lines(); }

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
    const std::string bytes = std::exchange(fPending, std::string()) + "L\t" + std::to_string(journalLength) + "\n";
    try {
        CPFileSpec spec;
        if (!CPUTF8PathToFileSpec(path, spec))
            return false;
        CPFileStream file(spec);
        if (!file.Exists())
            file.Create(0, 0, true);
        file.Open(kCPReadWritePermission);
        file.SetMarker(0, kCPFromEnd);
        file.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        if (sync)
            file.Flush();
        file.Close();
    } catch (...) {
        return false;
    }
    return true;
}
