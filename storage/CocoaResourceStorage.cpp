/*
 * Keeps typed, numbered resources as nested dictionaries in memory and copies the whole tree to a
 * file when saved. A caller opens a type first and gets a key, which is the address of that type's
 * dictionary; the other calls look the key up among the root's entries before following it, so an
 * unknown key gives an empty answer instead of a stray pointer. Changes go into the tree first and
 * then through NoteChange, which marks the storage dirty and may save at once. Loading replaces
 * the tree, so types must be opened again afterwards.
 */
#include "storage/CocoaResourceStorage.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "storage/CPPropertyListXML.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace {
constexpr size_t kCapacity = 100;

// Id 128 gives "128" and id -5 gives "-5"; GetIdAtIndex turns this text back into a number, so
// both must keep the same form.
std::string IdKey(ResID id) { return std::to_string(int(id)); }

// A null name is stored as an empty one. GetIdOfName converts the name it looks for in the same
// way, which lets it compare the UTF-8 bytes directly.
std::string NameText(ConstStringPtr name) { return name != nullptr ? CPPStringToUTF8String(name) : std::string(); }

CPPropertyValue::Owned Encoding(const CPDataFormat* format)
{
    // Without a format the native one is recorded, so the stored bytes still carry a description
    // that ReadResource can hand back.
    const CPDataFormat f = format != nullptr ? *format : CPNativeDataFormat();
    auto encoding = CPPropertyValue::NewDictionary(3);
    encoding->Set("int", CPPropertyValue::NewInteger(f.byteOrder));
    encoding->Set("str", CPPropertyValue::NewInteger(f.charset));
    encoding->Set("date", CPPropertyValue::NewInteger(f.dateBase));
    return encoding;
}

void Log(const char* text)
{
    Str255 line;
    CPLogPString(CPSetPString(line, text));
}
}

CocoaResourceStorage::CocoaResourceStorage(CPPropertyValue::Owned dictionary, bool saveOnChange)
    : fRoot(dictionary && dictionary->GetKind() == CPPropertyValue::Kind::Dictionary
                ? std::move(dictionary)
                : CPPropertyValue::NewDictionary(kCapacity)),
      fSaveOnChange(saveOnChange)
{
}

// The root stays null until Load has run, so nothing may use the tree before it.
CocoaResourceStorage::CocoaResourceStorage(const CPFileSpec& file, bool saveOnChange)
    : fSaveOnChange(saveOnChange)
{
    Load(file);
}

CocoaResourceStorage::CocoaResourceStorage(bool saveOnChange)
    : fRoot(CPPropertyValue::NewDictionary(kCapacity)), fSaveOnChange(saveOnChange)
{
}

CocoaResourceStorage::~CocoaResourceStorage() = default;

void CocoaResourceStorage::Load(const CPFileSpec& file)
{
    fFile = file;
    fRoot = CPReadPropertyListFile(file);
    // The rest of the class dereferences the root unchecked, so whatever was read, it ends up as a
    // dictionary.
    if (!fRoot || fRoot->GetKind() != CPPropertyValue::Kind::Dictionary)
        fRoot = CPPropertyValue::NewDictionary(kCapacity);
    // The last ids are filed under addresses of the tree just dropped; a new dictionary could get
    // one of these addresses and inherit a foreign counter.
    fLastIds.clear();
}

void CocoaResourceStorage::SetFileSpec(const CPFileSpec& file) { Load(file); }

bool CocoaResourceStorage::SaveTo(const CPFileSpec& file)
{
    if (!CPWritePropertyListFile(file, *fRoot)) {
        Log("CocoaResourceStorage / save error");
        return false;
    }
    fDirty = false;
    return true;
}

bool CocoaResourceStorage::Save() { return fFile.has_value() && SaveTo(*fFile); }

bool CocoaResourceStorage::SetSaveOnChange(bool flag)
{
    const bool previous = fSaveOnChange;
    fSaveOnChange = flag;
    // If this save fails the storage stays dirty, and the next change tries again through
    // NoteChange.
    if (flag && fDirty)
        Save();
    return previous;
}

CPPropertyValue* CocoaResourceStorage::TypeDictionary(CPResourceTypeKey key) const
{
    // The key is compared as an address and not followed until an entry matches, so a key from a
    // former tree that matches nothing gives null.
    for (const auto& [type, dictionary] : fRoot->GetEntries())
        if (reinterpret_cast<CPResourceTypeKey>(dictionary.get()) == key)
            return dictionary->GetKind() == CPPropertyValue::Kind::Dictionary ? dictionary.get() : nullptr;
    return nullptr;
}

CPPropertyValue* CocoaResourceStorage::Resource(CPResourceTypeKey key, ResID id) const
{
    const CPPropertyValue* type = TypeDictionary(key);
    CPPropertyValue* resource = type != nullptr ? type->Find(IdKey(id)) : nullptr;
    return resource != nullptr && resource->GetKind() == CPPropertyValue::Kind::Dictionary ? resource : nullptr;
}

CPResourceTypeKey CocoaResourceStorage::OpenTypeKey(ResType type)
{
    const std::string name = CPPStringToUTF8String(CPPString::FromOSType(type));
    CPPropertyValue* dictionary = fRoot->Find(name);
    // A type that is absent, or whose entry is not a dictionary, gets a new empty dictionary. This
    // does not count as a change: opening a type neither marks the storage dirty nor saves it.
    if (dictionary == nullptr || dictionary->GetKind() != CPPropertyValue::Kind::Dictionary)
        dictionary = fRoot->Set(name, CPPropertyValue::NewDictionary(kCapacity));
    return reinterpret_cast<CPResourceTypeKey>(dictionary);
}

// The key is a plain address into the tree, which keeps ownership, so there is nothing to release.
void CocoaResourceStorage::CloseTypeKey(CPResourceTypeKey) {}

CPDataFormat CocoaResourceStorage::GetDataFormat() { return CPNativeDataFormat(); }

ResID CocoaResourceStorage::GetLastId(CPResourceTypeKey key)
{
    const auto it = fLastIds.find(key);
    return it != fLastIds.end() ? it->second : 0;
}

void CocoaResourceStorage::SetLastId(CPResourceTypeKey key, ResID id) { fLastIds[key] = id; }

// Counts on from the last id given and steps over those in use: with 127 as the last id and 128
// taken, the answer is 129. The result is remembered, so two calls in a row differ even when no
// resource was added between them.
ResID CocoaResourceStorage::NewUniqueId(CPResourceTypeKey key)
{
    const CPPropertyValue* type = TypeDictionary(key);
    ResID id = GetLastId(key);
    // Every id is tried once at most, so a full type cannot loop for ever.
    for (int tries = 0; tries < 65535; ++tries) {
        // Going from -1 straight to 1 skips 0, the value that GetIdOfName returns for "not found".
        id = ResID(id == -1 ? 1 : id + 1);
        if (type == nullptr || type->Find(IdKey(id)) == nullptr)
            break;
    }
    SetLastId(key, id);
    return id;
}

bool CocoaResourceStorage::HasResource(CPResourceTypeKey key, ResID id) { return Resource(key, id) != nullptr; }

bool CocoaResourceStorage::HasNamedResource(CPResourceTypeKey key, ConstStringPtr name)
{
    return GetIdOfName(key, name) != 0;
}

void CocoaResourceStorage::AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format,
                                       ConstStringPtr name, const void* data, uint32_t count, int16_t* outCount)
{
    CPPropertyValue* type = TypeDictionary(key);
    if (type == nullptr)
        return;
    auto resource = CPPropertyValue::NewDictionary(5);
    resource->Set("id", CPPropertyValue::NewInteger(id));
    resource->Set("name", CPPropertyValue::NewString(NameText(name)));
    // Null data stores no bytes but keeps the count as size: a count of 16 is later reported as 16
    // bytes, which ReadResource fills with zeros.
    resource->Set("data", CPPropertyValue::NewData({static_cast<const char*>(data), data != nullptr ? count : 0}));
    resource->Set("size", CPPropertyValue::NewInteger(count));
    resource->Set("encoding", Encoding(format));
    type->Set(IdKey(id), std::move(resource));
    if (outCount != nullptr)
        *outCount = int16_t(type->Count());
    NoteChange();
}

void CocoaResourceStorage::DeleteResource(CPResourceTypeKey key, ResID id)
{
    CPPropertyValue* type = TypeDictionary(key);
    // Removing an absent id changes nothing, so it neither marks the storage dirty nor causes a
    // save.
    if (type != nullptr && type->Remove(IdKey(id)))
        NoteChange();
}

int16_t CocoaResourceStorage::CountResources(CPResourceTypeKey key)
{
    const CPPropertyValue* type = TypeDictionary(key);
    return type != nullptr ? int16_t(type->Count()) : 0;
}

uint32_t CocoaResourceStorage::GetResourceSize(CPResourceTypeKey key, ResID id)
{
    const CPPropertyValue* resource = Resource(key, id);
    const CPPropertyValue* size = resource != nullptr ? resource->Find("size") : nullptr;
    // This is the recorded size, which can differ from the number of bytes held; ReadResource
    // deals with the difference.
    return size != nullptr ? uint32_t(size->GetInteger()) : 0;
}

// Copies at most capacity bytes but returns the full recorded size, so a caller can tell that its
// buffer was too small. With 6 bytes held, a size of 8 and a capacity of 10, it copies 6, clears 2
// and returns 8.
uint32_t CocoaResourceStorage::ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                                            uint32_t capacity)
{
    // Set before the first return, so the caller has a usable format even for a missing resource,
    // and as the fallback for parts the encoding lacks.
    if (outFormat != nullptr)
        *outFormat = CPNativeDataFormat();
    const CPPropertyValue* resource = Resource(key, id);
    if (resource == nullptr)
        return 0;
    const CPPropertyValue* data = resource->Find("data");
    const std::string& bytes = data != nullptr ? data->GetString() : std::string();
    const uint32_t size = GetResourceSize(key, id);
    const uint32_t copied = std::min<uint32_t>(capacity, uint32_t(bytes.size()));
    if (copied > 0)
        std::memcpy(buffer, bytes.data(), copied);
    if (size != bytes.size()) {
        Log("Erreur de taille de resource");
        // The caller is told size bytes: those the data lacks read as zeros.
        const uint32_t wanted = std::min(capacity, size);
        if (wanted > copied)
            std::memset(static_cast<char*>(buffer) + copied, 0, wanted - copied);
    }
    if (const CPPropertyValue* encoding = resource->Find("encoding"); outFormat != nullptr && encoding != nullptr) {
        auto part = [&](const char* name, uint8_t fallback) {
            const CPPropertyValue* v = encoding->Find(name);
            return v != nullptr ? uint8_t(v->GetInteger()) : fallback;
        };
        outFormat->byteOrder = part("int", outFormat->byteOrder);
        outFormat->charset = part("str", outFormat->charset);
        outFormat->dateBase = part("date", outFormat->dateBase);
    }
    return size;
}

StringPtr CocoaResourceStorage::GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName)
{
    // Emptied first, so a missing resource or name reads as an empty string.
    outName[0] = 0;
    const CPPropertyValue* resource = Resource(key, id);
    if (const CPPropertyValue* name = resource != nullptr ? resource->Find("name") : nullptr)
        CPUTF8StringToPString(name->GetString(), outName);
    return outName;
}

ResID CocoaResourceStorage::GetIdOfName(CPResourceTypeKey key, ConstStringPtr name)
{
    const CPPropertyValue* type = TypeDictionary(key);
    if (type == nullptr)
        return 0;
    const std::string wanted = NameText(name);
    // Names need not be unique: the first match in entry order wins. The comparison is exact, case
    // included.
    for (const auto& [idText, resource] : type->GetEntries()) {
        const CPPropertyValue* stored = resource->Find("name");
        if (stored != nullptr && stored->GetKind() == CPPropertyValue::Kind::String && stored->GetString() == wanted) {
            const CPPropertyValue* id = resource->Find("id");
            return id != nullptr ? ResID(id->GetInteger()) : 0;
        }
    }
    return 0;
}

ResID CocoaResourceStorage::GetIdAtIndex(CPResourceTypeKey key, int32_t index)
{
    const CPPropertyValue* type = TypeDictionary(key);
    // Indexes run from 1 to the count; anything else gives 0. Deleting while walking upwards would
    // shift the entries that follow.
    if (type == nullptr || index < 1 || size_t(index) > type->Count())
        return 0;
    const std::string& text = type->GetEntries()[size_t(index - 1)].first;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return ResID(value);
}

void CocoaResourceStorage::WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat* format,
                                             const void* data, uint32_t count)
{
    // Changes an existing resource and does not create one: an unknown id is ignored. Its id and
    // name stay as they are.
    CPPropertyValue* resource = Resource(key, id);
    if (resource == nullptr)
        return;
    resource->Set("data", CPPropertyValue::NewData({static_cast<const char*>(data), data != nullptr ? count : 0}));
    resource->Set("size", CPPropertyValue::NewInteger(count));
    resource->Set("encoding", Encoding(format));
    NoteChange();
}

void CocoaResourceStorage::SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name)
{
    CPPropertyValue* resource = Resource(key, id);
    if (resource == nullptr)
        return;
    resource->Set("name", CPPropertyValue::NewString(NameText(name)));
    NoteChange();
}

void CocoaResourceStorage::NoteChange()
{
    // Marked before saving, because a successful save clears the flag; the other way round, a
    // saved storage would still look dirty.
    fDirty = true;
    if (fSaveOnChange)
        Save();
}
