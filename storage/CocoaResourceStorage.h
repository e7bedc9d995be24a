// A resource storage held in memory as a property list, optionally loaded
// from and saved to a property-list file: the root dictionary maps each type
// ("CATE") to a type dictionary, which maps each id as decimal text ("128")
// to a resource dictionary {id, name, data, size, encoding {int, str, date}}.
// The type key handed to resource sets is the type dictionary itself.
//
// Every add, write, rename and delete makes the storage dirty; a successful
// save makes it clean. A save that fails is logged, answers false and leaves
// the storage dirty, so that nothing unsaved is ever taken for saved.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPPropertyValue.h"
#include "storage/CPResourceStorage.h"

#include <map>
#include <optional>

class CocoaResourceStorage : public CPResourceStorage {
public:
    // The given dictionary (or a new empty one) and no file.
    CocoaResourceStorage(CPPropertyValue::Owned dictionary, bool saveOnChange);
    // Loads the file; a missing or unreadable file gives an empty storage.
    CocoaResourceStorage(const CPFileSpec& file, bool saveOnChange);
    explicit CocoaResourceStorage(bool saveOnChange);
    ~CocoaResourceStorage() override;

    CPPropertyValue& GetDictionary() { return *fRoot; }
    // Takes the file as the new location and loads it; type keys handed out
    // before no longer name anything.
    void SetFileSpec(const CPFileSpec& file);
    // Writes to that file (the location stays); clean on success.
    bool SaveTo(const CPFileSpec& file);
    // Turning it on while dirty saves at once. Answers the previous flag.
    bool SetSaveOnChange(bool flag);
    bool IsDirty() const { return fDirty; }
    void SetDirty(bool flag) { fDirty = flag; }
    // Writes to the location; true, and nothing written, without one.
    bool Save();

    CPResourceTypeKey OpenTypeKey(ResType type) override;
    void CloseTypeKey(CPResourceTypeKey key) override;
    CPDataFormat GetDataFormat() override;
    ResID NewUniqueId(CPResourceTypeKey key) override;
    bool HasResource(CPResourceTypeKey key, ResID id) override;
    bool HasNamedResource(CPResourceTypeKey key, ConstStringPtr name) override;
    void AddResource(CPResourceTypeKey key, ResID id, const CPDataFormat* format, ConstStringPtr name,
                     const void* data, uint32_t count, int16_t* outCount = nullptr) override;
    void DeleteResource(CPResourceTypeKey key, ResID id) override;
    int16_t CountResources(CPResourceTypeKey key) override;
    uint32_t GetResourceSize(CPResourceTypeKey key, ResID id) override;
    uint32_t ReadResource(CPResourceTypeKey key, ResID id, CPDataFormat* outFormat, void* buffer,
                          uint32_t capacity) override;
    StringPtr GetResourceName(CPResourceTypeKey key, ResID id, StringPtr outName) override;
    ResID GetIdOfName(CPResourceTypeKey key, ConstStringPtr name) override;
    ResID GetIdAtIndex(CPResourceTypeKey key, int32_t index) override;
    void WriteResourceData(CPResourceTypeKey key, ResID id, const CPDataFormat* format, const void* data,
                           uint32_t count) override;
    void SetResourceName(CPResourceTypeKey key, ResID id, ConstStringPtr name) override;

    virtual ResID GetLastId(CPResourceTypeKey key);
    virtual void SetLastId(CPResourceTypeKey key, ResID id);
    virtual void NoteChange();

private:
    // The type dictionary of a key this storage handed out, or null.
    CPPropertyValue* TypeDictionary(CPResourceTypeKey key) const;
    CPPropertyValue* Resource(CPResourceTypeKey key, ResID id) const;
    void Load(const CPFileSpec& file);

    CPPropertyValue::Owned fRoot;
    std::optional<CPFileSpec> fFile;
    std::map<CPResourceTypeKey, ResID> fLastIds;
    bool fSaveOnChange;
    bool fDirty = false;
};
