#include "platform/CPPreferences.h"

#include "core/CPAtomicFile.h"
#include "core/CPCharset.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPUnicode.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;
using json = nlohmann::json;

// The process's one store: the settings of one file, loaded on first use.
class CPPreferencesFile {
public:
    static CPPreferencesFile& Shared()
    {
        static CPPreferencesFile file;
        return file;
    }

    // The reference, and any pointer taken into it, holds only until the next Set, Remove or
    // Reset.
    const json& Values()
    {
        Load();
        return fValues;
    }
    void Set(std::string_view key, json value)
    {
        Load();
        fValues[std::string(key)] = std::move(value);
        Write();
    }
    void Remove(std::string_view key)
    {
        Load();
        // Removing a key that isn't there leaves the file untouched.
        if (fValues.erase(std::string(key)) > 0)
            Write();
    }
    void Reset()
    {
        fLoaded = false;
        fValues = json::object();
    }

private:
    void Load()
    {
        if (fLoaded)
            return;
        // Set before the read, so a missing file isn't looked for again at each access; only Reset
        // brings another read.
        fLoaded = true;
        fValues = json::object();
        const std::string path = CPPreferences::GetStorePath();
        std::optional<std::string> bytes = CPReadWholeFile(path);
        if (!bytes)
            return;
        json parsed = json::parse(*bytes, nullptr, false);
        // Text that doesn't parse gives a discarded value, which is no object either, so it takes
        // the same path as a valid file holding, say, an array.
        if (parsed.is_object()) {
            fValues = std::move(parsed);
            return;
        }
        // Kept for whoever wants to look at it; the next write starts afresh.
        std::error_code ec;
        // An earlier file of that name is replaced, and a failed rename is ignored: the defaults
        // answer either way.
        fs::rename(path, path + ".illisible", ec);
    }
    void Write()
    {
        const fs::path path = CPPreferences::GetStorePath();
        std::error_code ec;
        // On the very first write the folder may not exist yet.
        fs::create_directories(path.parent_path(), ec);
        CPWriteFileAtomically(path.string(), fValues.dump(2));
    }

    bool fLoaded = false;
    json fValues = json::object();
};

namespace {

// Null means the key is absent. A stored JSON null is still found, so HasValue says true while the
// typed getters refuse it.
const json* Find(std::string_view key)
{
    const json& values = CPPreferencesFile::Shared().Values();
    auto found = values.find(std::string(key));
    return found == values.end() ? nullptr : &*found;
}

// Booleans count as 1 or 0, so a setting written with SetBoolean can also be read as a number.
// Texts aren't converted.
bool NumberOf(const json* value, double& out)
{
    if (value == nullptr)
        return false;
    if (value->is_boolean()) {
        out = value->get<bool>() ? 1 : 0;
        return true;
    }
    if (!value->is_number())
        return false;
    out = value->get<double>();
    return true;
}

template <class T>
bool IntegerOf(const json* value, T& out)
{
    double number = 0;
    // The range is tested as a double because converting an out-of-range double to an integer is
    // undefined. A stored 40000 read as a short is refused and out keeps its default; 3.7 is in
    // range and becomes 3.
    if (!NumberOf(value, number) || number < double(std::numeric_limits<T>::min()) ||
        number > double(std::numeric_limits<T>::max()))
        return false;
    out = T(number);
    return true;
}

std::string BytesToText(std::span<const unsigned char> bytes) { return CPEncodeBase64(bytes, false); }

std::optional<std::vector<uint8_t>> BytesOf(const json* value)
{
    // The contains test must come before the lookup: on a const object, operator[] with a missing
    // key is undefined.
    if (value == nullptr || !value->is_object() || !value->contains("data") || !(*value)["data"].is_string())
        return std::nullopt;
    return CPDecodeBase64((*value)["data"].get<std::string>(), false);
}

constexpr std::string_view kFileURL = "file://";

} // namespace

CPPreferences::CPPreferences(ConstStringPtr name)
{
    if (name)
        fName = std::string(CPPStringView(name));
}

CPPreferences::~CPPreferences() = default;

std::string CPPreferences::GetStorePath()
{
    fs::path base;
    // A relative or empty XDG_CONFIG_HOME is passed over as if unset; without a usable HOME as
    // well, the settings land in the temporary folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config && fs::path(config).is_absolute())
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".config";
    else
        base = fs::temp_directory_path();
    return (base / "quillmont" / "preferences.json").string();
}

void CPPreferences::ResetStore() { CPPreferencesFile::Shared().Reset(); }

bool CPPreferences::HasValue(std::string_view key) const { return Find(key) != nullptr; }

void CPPreferences::SetBoolean(std::string_view key, bool value) { CPPreferencesFile::Shared().Set(key, value); }

bool CPPreferences::GetBoolean(std::string_view key, bool def, bool& out) const
{
    out = def;
    double number = 0;
    if (!NumberOf(Find(key), number))
        return false;
    // Any positive number reads as true, so 2 and 0.5 do, while -1 reads as false.
    out = number > 0;
    return true;
}

void CPPreferences::SetShort(std::string_view key, int16_t value) { CPPreferencesFile::Shared().Set(key, value); }
void CPPreferences::SetLong(std::string_view key, int32_t value) { CPPreferencesFile::Shared().Set(key, value); }

bool CPPreferences::GetShort(std::string_view key, int16_t def, int16_t& out) const
{
    // The default goes in first because IntegerOf leaves out alone when it refuses the value.
    out = def;
    return IntegerOf(Find(key), out);
}

bool CPPreferences::GetLong(std::string_view key, int32_t def, int32_t& out) const
{
    out = def;
    return IntegerOf(Find(key), out);
}

void CPPreferences::SetFloat(std::string_view key, float value)
{
    // Widening is exact: 0.1f is stored as 0.10000000149011612, and GetDouble gives that number
    // back, not 0.1.
    CPPreferencesFile::Shared().Set(key, double(value));
}

bool CPPreferences::GetDouble(std::string_view key, double def, double& out) const
{
    out = def;
    return NumberOf(Find(key), out);
}

void CPPreferences::SetString(std::string_view key, ConstStringPtr value)
{
    CPPreferencesFile::Shared().Set(key, value ? CPPStringToUTF8String(value) : std::string());
}

bool CPPreferences::GetString(std::string_view key, ConstStringPtr def, StringPtr out) const
{
    if (def)
        CPCopyPString(def, out);
    else
        out[0] = 0;
    const json* value = Find(key);
    if (value == nullptr || !value->is_string())
        return false;
    std::string mac = CPUTF8ToMacRomanBytes(value->get<std::string>());
    // Cut after the conversion, so the 255 counts Mac Roman bytes, the most a length byte can
    // express, and not UTF-8 ones.
    CPSetPString(out, std::string_view(mac).substr(0, 255));
    return true;
}

void CPPreferences::SetDate(std::string_view key, CPDate value)
{
    const CPDateParts parts = CPGetDateParts(value);
    // Three ints at their widest, 11 characters each, with two hyphens and the final zero take 36
    // bytes.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(parts.year), int(parts.month), int(parts.day));
    // The double braces build an object with one member, such as {"date": "2024-05-17"}, which
    // GetDate can tell from a plain text.
    CPPreferencesFile::Shared().Set(key, json{{"date", text}});
}

bool CPPreferences::GetDate(std::string_view key, CPDate def, CPDate& out) const
{
    out = def;
    const json* value = Find(key);
    if (value == nullptr || !value->is_object() || !value->contains("date") || !(*value)["date"].is_string())
        return false;
    int year = 0, month = 0, day = 0;
    // Three numbers must be read and lie within the limits before out changes, so "2024-13-01"
    // leaves the default. Both 1904 and 2040 are accepted.
    if (std::sscanf((*value)["date"].get<std::string>().c_str(), "%d-%d-%d", &year, &month, &day) != 3 ||
        month < 1 || month > 12 || day < 1 || day > 31 || year < 1904 || year > 2040)
        return false;
    out = CPMakeDateTime(year, month, day, 0, 0, 0);
    return true;
}

void CPPreferences::SetFileSpec(std::string_view key, const CPFileSpec& spec)
{
    CPPreferencesFile::Shared().Set(key, std::string(kFileURL) + CPFileSpecToUTF8Path(spec));
}

bool CPPreferences::GetFileSpec(std::string_view key, CPFileSpec& out) const
{
    const json* value = Find(key);
    if (value == nullptr || !value->is_string())
        return false;
    const std::string url = value->get<std::string>();
    if (!url.starts_with(kFileURL))
        return false;
    // Filled apart from out, which stays as the caller had it when the path can't be converted or
    // the file is gone.
    CPFileSpec spec;
    if (!CPUTF8PathToFileSpec(std::string_view(url).substr(kFileURL.size()), spec) || !CPFileExists(spec))
        return false;
    out = spec;
    return true;
}

void CPPreferences::SetBytes(std::string_view key, std::span<const unsigned char> bytes)
{
    CPPreferencesFile::Shared().Set(key, json{{"data", BytesToText(bytes)}});
}

bool CPPreferences::GetBytes(std::string_view key, void* buffer, size_t size, size_t& count) const
{
    count = 0;
    std::optional<std::vector<uint8_t>> bytes = BytesOf(Find(key));
    if (!bytes)
        return false;
    // A buffer that is too small gets the first bytes and the answer is still true, so compare
    // count with size to notice a possible cut.
    count = std::min(size, bytes->size());
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (count > 0)
        std::memcpy(buffer, bytes->data(), count);
    return true;
}

void CPPreferences::SetHandle(std::string_view key, Handle handle)
{
    if (handle == nullptr) {
        // The key then exists with empty data; it isn't removed.
        SetBytes(key, {});
        return;
    }
    // Held until the method returns, so the pointer stays good while the bytes are encoded and
    // written.
    CPHandleLock lock(handle);
    SetBytes(key, {reinterpret_cast<const unsigned char*>(lock.GetPtr()), CPGetHandleSize(handle)});
}

Handle CPPreferences::GetHandle(std::string_view key) const
{
    std::optional<std::vector<uint8_t>> bytes = BytesOf(Find(key));
    if (!bytes)
        return nullptr;
    return CPNewHandleWithData(bytes->data(), uint32_t(bytes->size()));
}

void CPPreferences::RemoveValue(std::string_view key) { CPPreferencesFile::Shared().Remove(key); }

namespace {
constexpr std::string_view kRecentDocuments = "QLMRecentDocuments";
constexpr size_t kMaxRecentDocuments = 99;

std::vector<std::string> RecentURLs()
{
    std::vector<std::string> urls;
    const json* list = Find(kRecentDocuments);
    if (list == nullptr || !list->is_array())
        return urls;
    // Items that aren't texts with the prefix are skipped, which lets the callers cut the prefix
    // off without checking.
    for (const json& item : *list)
        if (item.is_string() && item.get<std::string>().starts_with(kFileURL))
            urls.push_back(item.get<std::string>());
    return urls;
}
} // namespace

std::vector<CPFileSpec> CPGetRecentDocuments()
{
    std::vector<CPFileSpec> files;
    for (const std::string& url : RecentURLs()) {
        CPFileSpec spec;
        // Only a path that can't become a spec is left out; a document since deleted stays in the
        // list.
        if (CPUTF8PathToFileSpec(std::string_view(url).substr(kFileURL.size()), spec))
            files.push_back(spec);
    }
    return files;
}

void CPNoteRecentDocument(const CPFileSpec& file)
{
    const std::string url = std::string(kFileURL) + CPFileSpecToUTF8Path(file);
    std::vector<std::string> urls = RecentURLs();
    // Erased before it is inserted, so noting B in A, B, C gives B, A, C with no duplicate.
    std::erase(urls, url);
    urls.insert(urls.begin(), url);
    // A new document on a full list makes 100 entries, and the oldest, at the end, is dropped.
    if (urls.size() > kMaxRecentDocuments)
        urls.resize(kMaxRecentDocuments);
    CPPreferencesFile::Shared().Set(kRecentDocuments, urls);
}

void CPClearRecentDocuments() { CPPreferencesFile::Shared().Set(kRecentDocuments, json::array()); }
