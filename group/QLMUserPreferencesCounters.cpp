// The shared piece counters: online under a key, or in the shared counter file.
#include "group/QLMSharedCounterFile.h"
#include "group/QLMUserLinks.h"
#include "group/QLMUserPreferences.h"

#include "core/CPPString.h"

#include <cctype>
#include <string>

namespace {

// TakeOnlineCounter sends these words as the "piece" parameter, so they belong to the server
// request and cannot be changed on this side alone.
const char* PieceName(int16_t kind)
{
    switch (kind) {
    case 1: return "DEVIS";
    case 2: return "BL";
    case 3: return "FACTURE";
    default: return "";
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A decimal number at the start of the text (0 when there is none).
int32_t DecimalOf(std::string_view text)
{
    // The text is cut to 255 characters because a Pascal string holds its length in one byte.
    Str255 p;
    CPSetPString(p, text.substr(0, 255));
    return CPPStringToInt(p);
}

// After this call values has exactly one entry per tag, empty by default, whether the query
// succeeded or not. The callers rely on that when they index values[0] and values[1] without a
// size check.
bool Query(const QLMUserServices& services, std::string_view query, std::vector<QLMServerParam> params,
           std::vector<std::string> tags, std::vector<std::string>& values)
{
    values.assign(tags.size(), std::string());
    if (services.links == nullptr)
        return false;
    const bool found = services.links->ServerQuery(query, params, tags, values);
    // ServerQuery receives the vector itself, so its size is restored here whatever the call left
    // in it.
    values.resize(tags.size());
    return found;
}

std::string KeyText(ConstStringPtr key) { return std::string(CPPStringView(key)); }

} // namespace

bool QLMUserPreferences::RequestOnlineCounterKey(StringPtr outKey)
{
    std::vector<std::string> values;
    if (!Query(fServices, "synchroPiecesKEY", {}, {"KEY"}, values) || values[0].empty())
        return false;
    // The key is stored in a 255-character text: a longer one would be cut into another key.
    if (values[0].size() > 255)
        return false;
    CPSetPString(outKey, values[0]);
    return true;
}

bool QLMUserPreferences::SetOnlineCounters(ConstStringPtr key, int32_t devis, int32_t bl, int32_t facture)
{
    // The order devis, bl, facture is the one GetOnlineCounters splits again, for example
    // "12;5;340"; change both together.
    const std::string list = std::to_string(devis) + ";" + std::to_string(bl) + ";" + std::to_string(facture);
    std::vector<std::string> values;
    return Query(fServices, "synchroPiecesSET", {{"key", KeyText(key)}, {"values", list}}, {"ACK"}, values) &&
           values[0] == "YES";
}

bool QLMUserPreferences::GetOnlineCounters(ConstStringPtr key, int32_t& outDevis, int32_t& outBL,
                                           int32_t& outFacture)
{
    // The outputs are filled as far as the list goes, and an acknowledged answer counts as success
    // even when it is short. No semicolon leaves all three numbers as the caller passed them, and
    // a single one sets outDevis only. For "12;5;340" the semicolons are at 2 and 4, which gives
    // 12, 5 and 340.
    std::vector<std::string> values;
    if (!Query(fServices, "synchroPiecesGET", {{"key", KeyText(key)}}, {"ACK", "VALUES"}, values) ||
        !EqualsIgnoringCase(values[0], "YES"))
        return false;
    const std::string_view list = values[1];
    const size_t first = list.find(';');
    if (first == std::string_view::npos)
        return true;
    outDevis = DecimalOf(list.substr(0, first));
    const size_t second = list.find(';', first + 1);
    if (second == std::string_view::npos)
        return true;
    outBL = DecimalOf(list.substr(first + 1, second - first - 1));
    outFacture = DecimalOf(list.substr(second + 1));
    return true;
}

bool QLMUserPreferences::GetOnlineCounter(ConstStringPtr key, int16_t kind, int32_t& outNumber)
{
    QLMPieceCounters counters;
    // The pointer is taken before the counters are read and dereferenced afterwards, so it must
    // point into this local object. A kind without a counter is turned away before a request is
    // sent.
    int32_t* number = counters.Of(kind);
    if (number == nullptr || !GetOnlineCounters(key, counters.devis, counters.bl, counters.facture))
        return false;
    outNumber = *number;
    return true;
}

bool QLMUserPreferences::TakeOnlineCounter(ConstStringPtr key, int16_t kind, int32_t& outNumber)
{
    std::vector<std::string> values;
    // One request both names the piece and brings back its number. A separate get and set would
    // leave a gap in which another user could read the same number.
    if (!Query(fServices, "synchroPiecesNEXT", {{"key", KeyText(key)}, {"piece", PieceName(kind)}}, {"ACK", "VALUE"},
               values) ||
        !EqualsIgnoringCase(values[0], "YES"))
        return false;
    outNumber = DecimalOf(values[1]);
    return true;
}

bool QLMUserPreferences::CreateSharedCounterFile(const CPFileSpec& file, ResID id, ResID& outId)
{
    // The reference is stored only once the file has been created, so a failed creation leaves the
    // group's references as they were.
    if (!QLMSharedCounterFile(file).Create())
        return false;
    return SetSharedCounterFile(file, id, outId);
}

bool QLMUserPreferences::SetSharedCounterFile(const CPFileSpec& file, ResID id, ResID& outId)
{
    CPFileSpec group;
    CopyFileSpec(group);
    // A known reference is redirected under its existing id, and outId is then not written: the
    // caller goes on using id. Only an added reference reports through outId.
    if (id != 0 && HasFileRef(id))
        return UpdateFileRef(id, group, file);
    return AddFileRef(file, group, outId);
}

bool QLMUserPreferences::HasSharedCounterFile(ResID id) { return id != 0 && HasFileRef(id); }

bool QLMUserPreferences::DeleteSharedCounterFileRef(ResID id, bool /*flag*/) { return DeleteFileRef(id); }

namespace {

// The stored reference is resolved relative to the group's own file. Id 0 means that no counter
// file is set and fails without a lookup; out may be used only after true.
bool ResolveCounterFile(QLMUserPreferences& group, ResID id, CPFileSpec& out)
{
    CPFileSpec relativeTo;
    group.CopyFileSpec(relativeTo);
    const Str255 prompt = {0};
    return id != 0 && group.ResolveFileRef(id, false, prompt, nullptr, 0, relativeTo, out);
}

} // namespace

bool QLMUserPreferences::WriteSharedCounters(ResID id, int32_t devis, int32_t bl, int32_t facture)
{
    CPFileSpec file;
    if (!ResolveCounterFile(*this, id, file))
        return false;
    QLMPieceCounters counters;
    counters.devis = devis;
    counters.bl = bl;
    counters.facture = facture;
    return QLMSharedCounterFile(file).Write(counters);
}

bool QLMUserPreferences::ReadSharedCounters(ResID id, int32_t& outDevis, int32_t& outBL, int32_t& outFacture)
{
    CPFileSpec file;
    QLMPieceCounters counters;
    // The numbers are read into a local object first, so a reference that does not resolve or a
    // file that cannot be read leaves the caller's three values alone.
    if (!ResolveCounterFile(*this, id, file) || !QLMSharedCounterFile(file).Read(counters))
        return false;
    outDevis = counters.devis;
    outBL = counters.bl;
    outFacture = counters.facture;
    return true;
}

bool QLMUserPreferences::GetSharedCounter(ResID id, int16_t kind, int32_t& outNumber)
{
    QLMPieceCounters counters;
    int32_t* number = counters.Of(kind);
    if (number == nullptr || !ReadSharedCounters(id, counters.devis, counters.bl, counters.facture))
        return false;
    outNumber = *number;
    return true;
}

bool QLMUserPreferences::TakeSharedCounter(ResID id, int16_t kind, int32_t& outNumber)
{
    CPFileSpec file;
    // Take does its work inside the counter file class, in a single call, rather than as a read
    // followed by WriteSharedCounters here.
    return ResolveCounterFile(*this, id, file) && QLMSharedCounterFile(file).Take(kind, outNumber);
}
