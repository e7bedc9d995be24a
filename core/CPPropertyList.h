// Typed access to a property-list value tree (CPPropertyValue.h): strings,
// 16- and 32-bit integers, numbers, booleans and dates by key in a dictionary
// or by 1-based index in an array, and whole records or resource sets through
// a field schema. Keys and texts are Mac Roman length-prefixed strings. The
// object owns its root; nested containers belong to their parent. Reading
// and writing files is left to whoever holds the root.
//
// Getters answer false, and leave their out value untouched, when the key or
// index holds nothing of a fitting kind. Record fields are stored under their
// four-character code; a flag reads as true from a number other than 0 or
// from the texts "Y", "O" and "1" (any case), so lists written either way load.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPPropertyValue.h"
#include "core/CPTypes.h"

// What the record conversions need of a field schema; the field schemas of
// the storage layer answer it. Fields are numbered from 1.
class CPPropertyListSchema {
public:
    virtual ~CPPropertyListSchema() = default;
    virtual int16_t GetFieldCount() = 0;
    virtual void GetFieldInfo(int16_t field, OSType& code, OSType& type, int16_t& offset, int16_t& size) = 0;
    virtual void GetFieldText(const void* record, int16_t field, StringPtr text, bool raw) = 0;
    virtual void SetFieldFromText(void* record, int16_t field, ConstStringPtr text) = 0;
};

// A schema over a resource set: its records are read by id through the set.
class CPPropertyListResourceSchema : public CPPropertyListSchema {
public:
    virtual int32_t CountResources() = 0;
    // 1-based, in the set's index order.
    virtual ResID GetIdAtIndex(int32_t index) = 0;
    virtual StringPtr GetLabel(StringPtr out) = 0;
    virtual void GetResourceFieldText(ResID id, int16_t field, StringPtr text) = 0;
};

struct CPPropertyListKey {
    Str255 text = {0};
};

class CPPropertyList {
public:
    using Dict = CPPropertyValue*;
    using Array = CPPropertyValue*;

    CPPropertyList() = default;
    virtual ~CPPropertyList() = default;
    CPPropertyList(const CPPropertyList&) = delete;
    CPPropertyList& operator=(const CPPropertyList&) = delete;

    virtual void NewRoot();
    Dict GetRoot() const { return fRoot.get(); }
    // Loading and saving the root belong to the holder: both answer false.
    virtual bool LoadRoot() { return false; }
    virtual bool SaveRoot() { return false; }

    // Dictionaries. The Add... operations answer the new container (null
    // when dict is none).
    virtual CPPropertyValue::Owned NewDictionary(int32_t capacity);
    virtual Dict AddDictionaryForKey(Dict dict, ConstStringPtr key, int32_t capacity);
    // A copy of the dictionary stored under key in itself.
    virtual void SetSelfForKey(Dict dict, ConstStringPtr key);
    virtual Array AddArrayForKey(Dict dict, ConstStringPtr key, int32_t capacity);
    virtual void SetObjectForKey(Dict dict, ConstStringPtr key, CPPropertyValue::Owned object);
    virtual void SetString(Dict dict, ConstStringPtr key, ConstStringPtr text);
    virtual void SetShort(Dict dict, ConstStringPtr key, int16_t value);
    virtual void SetLong(Dict dict, ConstStringPtr key, int32_t value);
    virtual void SetDouble(Dict dict, ConstStringPtr key, double value);
    virtual void SetBool(Dict dict, ConstStringPtr key, bool flag);
    // The date's day at 12:00:00.
    virtual void SetDate(Dict dict, ConstStringPtr key, CPDate date);
    virtual void RemoveKey(Dict dict, ConstStringPtr key);
    virtual bool HasKey(Dict dict, ConstStringPtr key);
    virtual void GetKeys(Dict dict, CPArray_T<CPPropertyListKey>& keys);
    virtual bool GetString(Dict dict, ConstStringPtr key, StringPtr text);
    virtual bool GetShort(Dict dict, ConstStringPtr key, int16_t& value);
    virtual bool GetLong(Dict dict, ConstStringPtr key, int32_t& value);
    virtual bool GetDouble(Dict dict, ConstStringPtr key, double& value);
    virtual bool GetBool(Dict dict, ConstStringPtr key, bool& flag);
    virtual bool GetDate(Dict dict, ConstStringPtr key, CPDate& date);
    virtual Dict GetDictionaryForKey(Dict dict, ConstStringPtr key);
    virtual Array GetArrayForKey(Dict dict, ConstStringPtr key);

    // Arrays, indexes from 1.
    virtual CPPropertyValue::Owned NewArray(int32_t capacity);
    virtual Dict AddNewDictionary(Array array, int32_t capacity);
    virtual void AddDictionary(Array array, CPPropertyValue::Owned dict);
    virtual void AddArray(Array array, CPPropertyValue::Owned other);
    virtual Array AddNewArray(Array array, int32_t capacity);
    virtual void AddString(Array array, ConstStringPtr text);
    virtual void AddShort(Array array, int16_t value);
    virtual void AddLong(Array array, int32_t value);
    virtual void AddDouble(Array array, double value);
    virtual void AddBool(Array array, bool flag);
    virtual void AddDate(Array array, CPDate date);
    virtual void RemoveAt(Array array, int32_t index);
    // 0 for none.
    virtual int32_t CountEntries(const CPPropertyValue* container);
    virtual bool GetStringAt(Array array, int32_t index, StringPtr text);
    virtual bool GetShortAt(Array array, int32_t index, int16_t& value);
    // Truncated towards zero.
    virtual bool GetLongAt(Array array, int32_t index, int32_t& value);
    virtual bool GetDoubleAt(Array array, int32_t index, double& value);
    virtual bool GetBoolAt(Array array, int32_t index, bool& flag);
    virtual bool GetDateAt(Array array, int32_t index, CPDate& date);
    virtual Dict GetDictionaryAt(Array array, int32_t index);
    virtual Array GetArrayAt(Array array, int32_t index);

    // Record fields by type code ('bool', 'char', 'code', 'date', 'enum',
    // 'link', 'rsid', 'shrt', 'long', 'num ', 'pstr'; others are ignored).
    // Record bytes are in host form; size bounds a 'pstr' field (0: 256).
    virtual void StoreFieldText(Dict dict, OSType code, OSType type, ConstStringPtr text);
    virtual void StoreFieldBytes(Dict dict, OSType code, OSType type, const void* record, int32_t offset);
    virtual void StoreRecord(Dict dict, const void* record, CPPropertyListSchema& schema);
    virtual void StoreChangedFields(Dict dict, const void* oldRecord, const void* newRecord,
                                    CPPropertyListSchema& schema);
    virtual void StoreResourceSet(Array array, CPPropertyListResourceSchema& schema);
    // Under key, or under the set's label when key is null.
    virtual void StoreResourceSetForKey(Dict dict, CPPropertyListResourceSchema& schema, ConstStringPtr key);
    virtual bool LoadFieldBytes(Dict dict, OSType code, OSType type, void* record, int32_t offset,
                                int16_t size = 0);
    virtual bool LoadFieldText(Dict dict, OSType code, OSType type, StringPtr text);
    // Fields the dictionary does not hold are left as they are.
    virtual void LoadRecord(Dict dict, void* record, CPPropertyListSchema& schema);

private:
    CPPropertyValue::Owned fRoot;
};
