/*
 * Turns bookmark fields into a binary property list laid out as a keyed archive, and back.
 * Encoding builds a tree of values in which the archive's objects refer to each other by UID; the
 * writer flattens it into a numbered object list with an offset table and a trailer. For decoding,
 * the reader checks trailer and table and rebuilds the tree, then the UIDs are followed from the
 * root to the strings. A mismatch in the expected shape gives no result. UIDs index the "$objects"
 * array and are separate from the property list's own object numbers.
 */
#include "storage/CPBookmarkArchive.h"

#include "core/CPUnicode.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace {

// ---- The binary property list values this archive uses.

struct PEntry;

// kind tells which member counts: number for kInt and kUID, text for kString, items for kArray,
// entries for kDict.
struct PValue {
    enum Kind { kInt, kString, kUID, kArray, kDict } kind = kInt;
    int64_t number = 0;
    std::string text; // UTF-8
    std::vector<PValue> items;
    // A dictionary's entries in their order. A vector may hold a type completed later, a
    // std::pair of this very type may not: PEntry is a struct of its own.
    std::vector<PEntry> entries;

    static PValue Int(int64_t v);
    static PValue Str(std::string s);
    static PValue UID(int64_t v);
    static PValue Array(std::vector<PValue> items);
    static PValue Dict(std::vector<PEntry> entries);
};

// A dictionary's key and its value.
struct PEntry {
    std::string first;
    PValue second;
};

PValue PValue::Int(int64_t v) { return {kInt, v, {}, {}, {}}; }
PValue PValue::Str(std::string s) { return {kString, 0, std::move(s), {}, {}}; }
PValue PValue::UID(int64_t v) { return {kUID, v, {}, {}, {}}; }
PValue PValue::Array(std::vector<PValue> items) { return {kArray, 0, {}, std::move(items), {}}; }
PValue PValue::Dict(std::vector<PEntry> entries) { return {kDict, 0, {}, {}, std::move(entries)}; }

constexpr const char* kMagic = "bplist00";
constexpr size_t kTrailerSize = 32;
// A bookmark with a base folder flattens to 36 objects when its folder and path are distinct
// strings, well within the limit.
constexpr size_t kMaxObjects = 64;
// Counting the top dictionary as 0, the deepest values of a bookmark, such as a UID inside
// "NS.keys", lie at 4. The limit also ends the recursion when an object refers back to itself.
constexpr int kMaxDepth = 5;

void PutBE(std::vector<unsigned char>& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Good for a single Write: the object list and the string table are not cleared between calls.
class Writer {
public:
    std::vector<unsigned char> Write(const PValue& top)
    {
        // Puts the top dictionary in slot 0, the index that the trailer gives for the top object.
        Flatten(top);
        std::vector<unsigned char> out(kMagic, kMagic + 8);
        std::vector<uint64_t> offsets;
        for (const Flat& f : fObjects) {
            offsets.push_back(out.size());
            out.insert(out.end(), f.bytes.begin(), f.bytes.end());
            for (size_t ref : f.refs)
                PutBE(out, ref, 1);
        }
        uint64_t tableOffset = out.size();
        // Object offsets are all below tableOffset, so a width that holds tableOffset holds them
        // too: a table at 300 takes two-byte offsets.
        int offsetSize = tableOffset < 0x100 ? 1 : tableOffset < 0x10000 ? 2 : 4;
        for (uint64_t o : offsets)
            PutBE(out, o, offsetSize);
        // The trailer takes 32 bytes: six zeros, the two sizes at 6 and 7, then count, top index
        // and table offset at 8, 16 and 24, where Reader::Read looks for them.
        out.insert(out.end(), 6, 0);
        out.push_back(static_cast<unsigned char>(offsetSize));
        out.push_back(1); // object references are one byte: fewer than 256 objects
        PutBE(out, fObjects.size(), 8);
        PutBE(out, 0, 8);
        PutBE(out, tableOffset, 8);
        return out;
    }

private:
    struct Flat {
        std::vector<unsigned char> bytes;
        std::vector<size_t> refs;
    };

    // Counts up to 14 fit in the marker's low half. From 15 on that half is 0xF and the count
    // follows as an integer with its own marker: a 20-byte ASCII string starts 5F 10 14.
    static void Marker(std::vector<unsigned char>& b, int type, size_t count)
    {
        if (count < 15) {
            b.push_back(static_cast<unsigned char>(type << 4 | count));
            return;
        }
        b.push_back(static_cast<unsigned char>(type << 4 | 0xF));
        int n = count < 0x100 ? 0 : count < 0x10000 ? 1 : 2;
        b.push_back(static_cast<unsigned char>(0x10 | n));
        PutBE(b, count, 1 << n);
    }

    // Equal strings share one object, whether they serve as key or value; fStrings maps the text
    // to its index.
    size_t String(const std::string& s)
    {
        if (auto it = fStrings.find(s); it != fStrings.end())
            return it->second;
        Flat f;
        bool ascii = true;
        for (unsigned char c : s)
            ascii = ascii && c < 0x80;
        if (ascii) {
            Marker(f.bytes, 0x5, s.size());
            f.bytes.insert(f.bytes.end(), s.begin(), s.end());
        } else {
            // Text outside ASCII is stored as big-endian UTF-16, and its count is in units, not
            // bytes. U+1F600 does not fit one unit and becomes the pair D83D DE00.
            std::u16string units;
            for (char32_t c : CPUTF8ToU32(s)) {
                if (c >= 0x10000) {
                    units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
                    units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
                } else {
                    units.push_back(char16_t(c));
                }
            }
            Marker(f.bytes, 0x6, units.size());
            for (char16_t u : units)
                PutBE(f.bytes, u, 2);
        }
        fObjects.push_back(std::move(f));
        return fStrings[s] = fObjects.size() - 1;
    }

    size_t Flatten(const PValue& v)
    {
        if (v.kind == PValue::kString)
            return String(v.text);
        // The slot is taken before the children are visited, so a container precedes its contents.
        // f is built apart because the recursion grows fObjects, which could invalidate a
        // reference into it.
        size_t at = fObjects.size();
        fObjects.emplace_back();
        Flat f;
        switch (v.kind) {
        case PValue::kInt:
            f.bytes.push_back(0x13);
            PutBE(f.bytes, uint64_t(v.number), 8);
            break;
        case PValue::kUID:
            f.bytes.push_back(0x80);
            // Only one byte is written, so a UID must stay below 256; the archive built here has
            // at most nine objects.
            PutBE(f.bytes, uint64_t(v.number), 1);
            break;
        case PValue::kArray:
            Marker(f.bytes, 0xA, v.items.size());
            for (const PValue& item : v.items)
                f.refs.push_back(Flatten(item));
            break;
        case PValue::kDict: {
            Marker(f.bytes, 0xD, v.entries.size());
            std::vector<size_t> values;
            for (const auto& [key, value] : v.entries) {
                f.refs.push_back(String(key));
                values.push_back(Flatten(value));
            }
            // The format wants all key references first, then the values in the same order. The
            // values are gathered aside because the loop flattens keys and values alternately.
            f.refs.insert(f.refs.end(), values.begin(), values.end());
            break;
        }
        default:
            break;
        }
        fObjects[at] = std::move(f);
        return at;
    }

    std::vector<Flat> fObjects;
    std::map<std::string, size_t> fStrings;
};

// Borrows the bytes, which must stay alive until Read returns; the values it gives back are
// copies.
class Reader {
public:
    Reader(const unsigned char* bytes, size_t size) : fBytes(bytes), fSize(size) {}

    std::optional<PValue> Read()
    {
        if (fSize < 8 + kTrailerSize || std::string_view(reinterpret_cast<const char*>(fBytes), 8) != kMagic)
            return std::nullopt;
        const unsigned char* trailer = fBytes + fSize - kTrailerSize;
        fOffsetSize = trailer[6];
        fRefSize = trailer[7];
        uint64_t count = BE(trailer + 8, 8), top = BE(trailer + 16, 8), table = BE(trailer + 24, 8);
        if (fOffsetSize < 1 || fOffsetSize > 8 || fRefSize < 1 || fRefSize > 8 || count == 0 ||
            count > kMaxObjects || top >= count)
            return std::nullopt;
        uint64_t objectsEnd = fSize - kTrailerSize;
        // Dividing the room by the offset size, rather than multiplying count by it, leaves
        // nothing that could overflow.
        if (table < 8 || table > objectsEnd || (objectsEnd - table) / fOffsetSize < count)
            return std::nullopt;
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t offset = BE(fBytes + table + i * fOffsetSize, fOffsetSize);
            if (offset < 8 || offset >= table)
                return std::nullopt;
            fOffsets.push_back(offset);
        }
        // From here on Take refuses to pass the start of the offset table, so an object cannot run
        // into it.
        fEnd = table;
        return Object(top, 0);
    }

private:
    static uint64_t BE(const unsigned char* p, int n)
    {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | p[i];
        return v;
    }

    bool Take(uint64_t& at, uint64_t n, const unsigned char*& p) const
    {
        // Testing n against fEnd first keeps fEnd - n from wrapping. at moves only on success.
        if (n > fEnd || at > fEnd - n)
            return false;
        p = fBytes + at;
        at += n;
        return true;
    }

    bool Count(uint64_t& at, unsigned char marker, uint64_t& count) const
    {
        // The reverse of Writer::Marker. The count may take up to 64 bits, so callers bound it
        // before they multiply.
        count = marker & 0xF;
        if (count != 0xF)
            return true;
        const unsigned char* p;
        if (!Take(at, 1, p) || (p[0] & 0xF0) != 0x10 || (p[0] & 0xF) > 3)
            return false;
        int n = 1 << (p[0] & 0xF);
        if (!Take(at, uint64_t(n), p))
            return false;
        count = BE(p, n);
        return true;
    }

    std::optional<PValue> Object(uint64_t index, int depth)
    {
        if (index >= fOffsets.size() || depth > kMaxDepth)
            return std::nullopt;
        uint64_t at = fOffsets[index];
        const unsigned char* p;
        if (!Take(at, 1, p))
            return std::nullopt;
        unsigned char marker = p[0];
        uint64_t count = 0;
        switch (marker >> 4) {
        case 0x1: {
            int n = 1 << (marker & 0xF);
            if ((marker & 0xF) > 3 || !Take(at, uint64_t(n), p))
                return std::nullopt;
            return PValue::Int(int64_t(BE(p, n)));
        }
        case 0x5: {
            if (!Count(at, marker, count) || !Take(at, count, p))
                return std::nullopt;
            std::string s(reinterpret_cast<const char*>(p), count);
            for (unsigned char c : s)
                if (c >= 0x80)
                    return std::nullopt;
            return PValue::Str(std::move(s));
        }
        case 0x6: {
            // count is tested against fEnd before count * 2 is formed, so that a huge count cannot
            // wrap to a small product.
            if (!Count(at, marker, count) || count > fEnd || !Take(at, count * 2, p))
                return std::nullopt;
            std::u32string text;
            for (uint64_t i = 0; i < count; ++i) {
                char32_t u = char32_t(BE(p + 2 * i, 2));
                // A high surrogate needs a low one right after it: D83D DE00 gives U+1F600. A low
                // one by itself, or a high one in last place, reaches the branch below and the
                // string is refused.
                if (u >= 0xD800 && u < 0xDC00 && i + 1 < count) {
                    char32_t low = char32_t(BE(p + 2 * i + 2, 2));
                    if (low < 0xDC00 || low > 0xDFFF)
                        return std::nullopt;
                    text.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                } else if (u >= 0xD800 && u <= 0xDFFF) {
                    return std::nullopt;
                } else {
                    text.push_back(u);
                }
            }
            return PValue::Str(CPU32ToUTF8(text));
        }
        case 0x8: {
            int n = (marker & 0xF) + 1;
            if (n > 8 || !Take(at, uint64_t(n), p))
                return std::nullopt;
            return PValue::UID(int64_t(BE(p, n)));
        }
        case 0xA: {
            if (!Count(at, marker, count) || count > kMaxObjects || !Take(at, count * fRefSize, p))
                return std::nullopt;
            std::vector<PValue> items;
            for (uint64_t i = 0; i < count; ++i) {
                std::optional<PValue> item = Object(BE(p + i * fRefSize, fRefSize), depth + 1);
                if (!item)
                    return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PValue::Array(std::move(items));
        }
        case 0xD: {
            // With at most 64 entries the references take no more than 2 * 64 * 8 = 1024 bytes.
            // The value of entry i sits count places after its key.
            if (!Count(at, marker, count) || count > kMaxObjects || !Take(at, 2 * count * fRefSize, p))
                return std::nullopt;
            std::vector<PEntry> entries;
            for (uint64_t i = 0; i < count; ++i) {
                std::optional<PValue> key = Object(BE(p + i * fRefSize, fRefSize), depth + 1);
                std::optional<PValue> value = Object(BE(p + (count + i) * fRefSize, fRefSize), depth + 1);
                if (!key || !value || key->kind != PValue::kString)
                    return std::nullopt;
                for (const auto& e : entries)
                    if (e.first == key->text)
                        return std::nullopt;
                entries.push_back({std::move(key->text), std::move(*value)});
            }
            return PValue::Dict(std::move(entries));
        }
        default:
            return std::nullopt;
        }
    }

    const unsigned char* fBytes;
    size_t fSize;
    uint64_t fEnd = 0;
    int fOffsetSize = 0;
    int fRefSize = 0;
    std::vector<uint64_t> fOffsets;
};

// The entries of a dictionary that must hold exactly these keys.
std::optional<std::map<std::string, const PValue*>> Exactly(const PValue& v, std::set<std::string> keys)
{
    // Equal sizes and membership together prove that every key is present only because the reader
    // refuses duplicate keys. Callers can then index the map by these keys without meeting a null
    // pointer. The pointers lead into v, which must outlive the map.
    if (v.kind != PValue::kDict || v.entries.size() != keys.size())
        return std::nullopt;
    std::map<std::string, const PValue*> out;
    for (const auto& [key, value] : v.entries) {
        if (!keys.count(key))
            return std::nullopt;
        out[key] = &value;
    }
    return out;
}

constexpr int64_t kArchiveVersion = 100000;

} // namespace

std::vector<unsigned char> CPEncodeBookmarkArchive(const CPBookmarkFields& fields)
{
    std::vector<std::pair<std::string, std::string>> entries = {{"relativeTo", fields.relativeTo}};
    // Decoding wants this entry exactly when relativeTo is "baseURL", so the fields must agree on
    // that if the archive is to be read back.
    if (!fields.baseURL.empty())
        entries.emplace_back("baseURL", fields.baseURL);
    entries.emplace_back("URL", fields.url);

    // The archive's objects: "$null", the dictionary, its strings (each once),
    // then the class description.
    std::vector<PValue> objects = {PValue::Str("$null"), PValue()};
    std::map<std::string, int64_t> uids;
    // Assigns the next free index to a new string and returns the old one for a repeat. With a
    // base folder the keys get 2, 3 and 4, the value "baseURL" reuses 3, the folder and path get 5
    // and 6 if distinct, and the class then gets 7.
    auto uid = [&](const std::string& s) {
        auto [it, added] = uids.emplace(s, int64_t(objects.size()));
        if (added)
            objects.push_back(PValue::Str(s));
        return PValue::UID(it->second);
    };
    std::vector<PValue> keys, values;
    for (const auto& e : entries)
        keys.push_back(uid(e.first));
    for (const auto& e : entries)
        values.push_back(uid(e.second));
    int64_t classIndex = int64_t(objects.size());
    objects.push_back(PValue::Dict({{"$classname", PValue::Str("NSDictionary")},
                                    {"$classes", PValue::Array({PValue::Str("NSDictionary"), PValue::Str("NSObject")})}}));
    objects[1] = PValue::Dict({{"NS.keys", PValue::Array(std::move(keys))},
                               {"NS.objects", PValue::Array(std::move(values))},
                               {"$class", PValue::UID(classIndex)}});
    PValue top = PValue::Dict({{"$version", PValue::Int(kArchiveVersion)},
                               {"$archiver", PValue::Str("NSKeyedArchiver")},
                               {"$top", PValue::Dict({{"root", PValue::UID(1)}})},
                               {"$objects", PValue::Array(std::move(objects))}});
    return Writer().Write(top);
}

std::optional<CPBookmarkFields> CPDecodeBookmarkArchive(const unsigned char* bytes, size_t size)
{
    if (!bytes)
        return std::nullopt;
    std::optional<PValue> top = Reader(bytes, size).Read();
    if (!top)
        return std::nullopt;
    auto archive = Exactly(*top, {"$version", "$archiver", "$top", "$objects"});
    if (!archive)
        return std::nullopt;
    const PValue& version = *(*archive)["$version"];
    const PValue& archiver = *(*archive)["$archiver"];
    const PValue& objects = *(*archive)["$objects"];
    auto rootRef = Exactly(*(*archive)["$top"], {"root"});
    if (version.kind != PValue::kInt || version.number != kArchiveVersion || archiver.kind != PValue::kString ||
        archiver.text != "NSKeyedArchiver" || objects.kind != PValue::kArray || !rootRef ||
        (*rootRef)["root"]->kind != PValue::kUID)
        return std::nullopt;
    auto object = [&objects](const PValue& ref) -> const PValue* {
        // UID 0 stands for "$null" and is treated as no object. Numbers below 1 are refused before
        // the cast, which would turn a negative one into a huge index.
        if (ref.kind != PValue::kUID || ref.number < 1 || size_t(ref.number) >= objects.items.size())
            return nullptr;
        return &objects.items[size_t(ref.number)];
    };
    auto string = [&object](const PValue& ref) -> const std::string* {
        const PValue* v = object(ref);
        return v && v->kind == PValue::kString ? &v->text : nullptr;
    };
    if (objects.items.empty() || objects.items[0].kind != PValue::kString || objects.items[0].text != "$null")
        return std::nullopt;
    const PValue* root = object(*(*rootRef)["root"]);
    auto dict = root ? Exactly(*root, {"NS.keys", "NS.objects", "$class"}) : std::nullopt;
    if (!dict)
        return std::nullopt;
    const PValue& keys = *(*dict)["NS.keys"];
    const PValue& values = *(*dict)["NS.objects"];
    const PValue* classInfo = object(*(*dict)["$class"]);
    auto classDict = classInfo ? Exactly(*classInfo, {"$classname", "$classes"}) : std::nullopt;
    // The mutable class name is accepted too, though encoding writes "NSDictionary". "$classes"
    // must be an array, but its content is not compared.
    if (!classDict || (*classDict)["$classname"]->kind != PValue::kString ||
        ((*classDict)["$classname"]->text != "NSDictionary" &&
         (*classDict)["$classname"]->text != "NSMutableDictionary") ||
        (*classDict)["$classes"]->kind != PValue::kArray)
        return std::nullopt;
    if (keys.kind != PValue::kArray || values.kind != PValue::kArray || keys.items.size() != values.items.size() ||
        keys.items.size() < 2 || keys.items.size() > 3)
        return std::nullopt;
    CPBookmarkFields fields;
    std::set<std::string> seen;
    for (size_t i = 0; i < keys.items.size(); ++i) {
        const std::string* key = string(keys.items[i]);
        const std::string* value = string(values.items[i]);
        // Keys must differ from each other, but a key and a value may share one object, as
        // "baseURL" does.
        if (!key || !value || !seen.insert(*key).second)
            return std::nullopt;
        if (*key == "relativeTo")
            fields.relativeTo = *value;
        else if (*key == "baseURL")
            fields.baseURL = *value;
        else if (*key == "URL")
            fields.url = *value;
        else
            return std::nullopt;
    }
    // "baseURL" must be present exactly when relativeTo names it: an archive with relativeTo
    // "absoluteURL" and a base folder is refused, as is one with relativeTo "baseURL" and no
    // folder entry.
    if (!seen.count("relativeTo") || !seen.count("URL") || (seen.count("baseURL") == 1) != (fields.relativeTo == "baseURL"))
        return std::nullopt;
    return fields;
}
