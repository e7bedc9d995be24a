/*
 * Gives a tree of typed values an interface of length-prefixed strings, 1-based positions and
 * calendar dates. Setters and getters pass through a few private helpers that check the
 * container's kind first, so a write to a null or wrong target does nothing and a read from one
 * answers false or null. Containers own what is put in them, while the Dict and Array pointers
 * handed back are borrowed from the tree. On top of this, record fields are stored under their
 * four-character code, with a type code choosing the value's kind. Whole records travel as field
 * texts supplied and taken back by a schema.
 */
#include "core/CPPropertyList.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
using Kind = CPPropertyValue::Kind;

std::string Key(ConstStringPtr key) { return CPPStringToUTF8String(key); }

// Null counts as "not a dictionary", so callers need no null test of their own.
bool IsDictionary(const CPPropertyValue* v) { return v != nullptr && v->GetKind() == Kind::Dictionary; }
bool IsArray(const CPPropertyValue* v) { return v != nullptr && v->GetKind() == Kind::Array; }

// A missing key, a null container and a container of another kind all come out as null.
const CPPropertyValue* Lookup(const CPPropertyValue* dict, ConstStringPtr key)
{
    return IsDictionary(dict) ? dict->Find(Key(key)) : nullptr;
}

// Callers count from 1 and the tree from 0: position 3 reads At(2). The test for 1 or more has to
// come before the subtraction's cast, as position 0 would become a huge size_t.
const CPPropertyValue* Element(const CPPropertyValue* array, int32_t index)
{
    return IsArray(array) && index >= 1 ? array->At(size_t(index - 1)) : nullptr;
}

// Takes the value over in either case; when dict is no dictionary the value is dropped with the
// parameter.
void Put(CPPropertyValue* dict, ConstStringPtr key, CPPropertyValue::Owned value)
{
    if (IsDictionary(dict))
        dict->Set(Key(key), std::move(value));
}

void Append(CPPropertyValue* array, CPPropertyValue::Owned value)
{
    if (IsArray(array))
        array->Append(std::move(value));
}

// Rebuilds the date from day, month and year before converting it, so nothing else the CPDate may
// carry gets stored. ReadDate does the same on the way back.
CPPropertyValue::Owned DateValue(CPDate date)
{
    const CPDate day = CPMakeDate(CPGetDay(date), CPGetMonth(date), CPGetYear(date));
    return CPPropertyValue::NewDate(CPDateToUnixTime(day));
}

// On false the caller's text is left as it was, which lets a caller set a default before asking.
bool ReadString(const CPPropertyValue* v, StringPtr text)
{
    if (v == nullptr || v->GetKind() != Kind::String)
        return false;
    CPUTF8StringToPString(v->GetString(), text);
    return true;
}

bool ReadDate(const CPPropertyValue* v, CPDate& date)
{
    if (v == nullptr || v->GetKind() != Kind::Date)
        return false;
    const CPDate stored = CPDateFromUnixTime(v->GetDate());
    date = CPMakeDate(CPGetDay(stored), CPGetMonth(stored), CPGetYear(stored));
    return true;
}

// Numbers read as one another; other kinds answer false.
bool ReadNumber(const CPPropertyValue* v, int16_t& out)
{
    // The comma expression assigns and then yields true, so a stored 0 still counts as read. The
    // cast keeps the low 16 bits: 70000 comes out as 4464.
    return v != nullptr && v->IsNumber() && (out = int16_t(v->GetInteger()), true);
}
bool ReadNumber(const CPPropertyValue* v, int32_t& out)
{
    return v != nullptr && v->IsNumber() && (out = int32_t(v->GetInteger()), true);
}
bool ReadNumber(const CPPropertyValue* v, double& out)
{
    return v != nullptr && v->IsNumber() && (out = v->GetReal(), true);
}

// The one reading of a stored flag: a number other than 0, or the text
// "Y", "O" or "1" in any case ("N" and every other text are false).
bool ReadFlag(const CPPropertyValue* v, bool& flag)
{
    // False means "no flag stored" and leaves flag alone; it does not mean that the flag is off.
    if (v == nullptr)
        return false;
    if (v->IsNumber()) {
        flag = v->GetBoolean();
        return true;
    }
    if (v->GetKind() != Kind::String)
        return false;
    // The whole text has to match, unlike in TextSaysYes: "Yes" sets flag to false here. The
    // function still answers true, since a text was found and read.
    const std::string& s = v->GetString();
    flag = s == "Y" || s == "y" || s == "O" || s == "o" || s == "1";
    return true;
}

// A typed text says yes by its first character.
bool TextSaysYes(ConstStringPtr text)
{
    // Byte 0 is the length and the first character sits at 1, so an empty text must be turned away
    // before text[1] is looked at. "Oui" says yes by its O.
    if (text[0] == 0)
        return false;
    const unsigned char c = text[1];
    return c == 'O' || c == 'o' || c == 'Y' || c == 'y' || c == '1';
}

// Copies the bytes instead of casting the pointer, because a field's offset need not be aligned
// for T. T must be a plain type that can be copied bytewise.
template <class T>
T ReadAt(const void* record, int32_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

// Counterpart of ReadAt. The type of value decides how many bytes are written, so it must have the
// field's exact width.
template <class T>
void WriteAt(void* record, int32_t offset, T value)
{
    std::memcpy(static_cast<char*>(record) + offset, &value, sizeof value);
}
}

// Replaces the tree held in fRoot, so Dict and Array pointers borrowed from the former tree must
// not be used afterwards.
void CPPropertyList::NewRoot() { fRoot = CPPropertyValue::NewDictionary(100); }

CPPropertyValue::Owned CPPropertyList::NewDictionary(int32_t capacity)
{
    // A negative capacity is raised to 0 first; cast directly, -1 would ask for an enormous size.
    return CPPropertyValue::NewDictionary(size_t(std::max(capacity, 0)));
}

// The new dictionary belongs to dict; the pointer returned is for filling it and must not be
// deleted. It is null when dict is no dictionary.
CPPropertyList::Dict CPPropertyList::AddDictionaryForKey(Dict dict, ConstStringPtr key, int32_t capacity)
{
    return IsDictionary(dict) ? dict->Set(Key(key), NewDictionary(capacity)) : nullptr;
}

void CPPropertyList::SetSelfForKey(Dict dict, ConstStringPtr key)
{
    // The clone is made before Set runs, so it holds the entries as they were, without the one
    // being added. Later changes to dict do not reach it.
    if (IsDictionary(dict))
        dict->Set(Key(key), dict->Clone()); // a tree cannot hold itself
}

CPPropertyList::Array CPPropertyList::AddArrayForKey(Dict dict, ConstStringPtr key, int32_t capacity)
{
    return IsDictionary(dict) ? dict->Set(Key(key), NewArray(capacity)) : nullptr;
}

void CPPropertyList::SetObjectForKey(Dict dict, ConstStringPtr key, CPPropertyValue::Owned object)
{
    Put(dict, key, std::move(object));
}

void CPPropertyList::SetString(Dict dict, ConstStringPtr key, ConstStringPtr text)
{
    Put(dict, key, CPPropertyValue::NewString(CPPStringToUTF8String(text)));
}

// Short and long values are stored as the same integer kind, so a number written with SetShort can
// be read with GetLong.
void CPPropertyList::SetShort(Dict dict, ConstStringPtr key, int16_t value) { Put(dict, key, CPPropertyValue::NewInteger(value)); }
void CPPropertyList::SetLong(Dict dict, ConstStringPtr key, int32_t value) { Put(dict, key, CPPropertyValue::NewInteger(value)); }
void CPPropertyList::SetDouble(Dict dict, ConstStringPtr key, double value) { Put(dict, key, CPPropertyValue::NewReal(value)); }
void CPPropertyList::SetBool(Dict dict, ConstStringPtr key, bool flag) { Put(dict, key, CPPropertyValue::NewBoolean(flag)); }
void CPPropertyList::SetDate(Dict dict, ConstStringPtr key, CPDate date) { Put(dict, key, DateValue(date)); }

void CPPropertyList::RemoveKey(Dict dict, ConstStringPtr key)
{
    if (IsDictionary(dict))
        dict->Remove(Key(key));
}

bool CPPropertyList::HasKey(Dict dict, ConstStringPtr key) { return Lookup(dict, key) != nullptr; }

void CPPropertyList::GetKeys(Dict dict, CPArray_T<CPPropertyListKey>& keys)
{
    // Emptied before the check, so a null or wrong dict yields an empty list and not the keys of
    // an earlier call.
    keys.RemoveAllItems();
    if (!IsDictionary(dict))
        return;
    for (const auto& entry : dict->GetEntries()) {
        CPPropertyListKey key;
        CPUTF8StringToPString(entry.first, key.text);
        keys.AddItem(key);
    }
}

bool CPPropertyList::GetString(Dict dict, ConstStringPtr key, StringPtr text) { return ReadString(Lookup(dict, key), text); }

bool CPPropertyList::GetShort(Dict dict, ConstStringPtr key, int16_t& value) { return ReadNumber(Lookup(dict, key), value); }

bool CPPropertyList::GetLong(Dict dict, ConstStringPtr key, int32_t& value) { return ReadNumber(Lookup(dict, key), value); }

bool CPPropertyList::GetDouble(Dict dict, ConstStringPtr key, double& value) { return ReadNumber(Lookup(dict, key), value); }

bool CPPropertyList::GetBool(Dict dict, ConstStringPtr key, bool& flag) { return ReadFlag(Lookup(dict, key), flag); }
bool CPPropertyList::GetDate(Dict dict, ConstStringPtr key, CPDate& date) { return ReadDate(Lookup(dict, key), date); }

CPPropertyList::Dict CPPropertyList::GetDictionaryForKey(Dict dict, ConstStringPtr key)
{
    // Lookup works on const values for the sake of the readers. Casting const away is sound here
    // because the value was reached through the caller's own non-const dict.
    const CPPropertyValue* v = Lookup(dict, key);
    return IsDictionary(v) ? const_cast<CPPropertyValue*>(v) : nullptr;
}

CPPropertyList::Array CPPropertyList::GetArrayForKey(Dict dict, ConstStringPtr key)
{
    const CPPropertyValue* v = Lookup(dict, key);
    return IsArray(v) ? const_cast<CPPropertyValue*>(v) : nullptr;
}

CPPropertyValue::Owned CPPropertyList::NewArray(int32_t capacity)
{
    return CPPropertyValue::NewArray(size_t(std::max(capacity, 0)));
}

// Appends an empty dictionary and returns it for filling; the array keeps ownership.
CPPropertyList::Dict CPPropertyList::AddNewDictionary(Array array, int32_t capacity)
{
    return IsArray(array) ? array->Append(NewDictionary(capacity)) : nullptr;
}

void CPPropertyList::AddDictionary(Array array, CPPropertyValue::Owned dict) { Append(array, std::move(dict)); }
void CPPropertyList::AddArray(Array array, CPPropertyValue::Owned other) { Append(array, std::move(other)); }

CPPropertyList::Array CPPropertyList::AddNewArray(Array array, int32_t capacity)
{
    return IsArray(array) ? array->Append(NewArray(capacity)) : nullptr;
}

void CPPropertyList::AddString(Array array, ConstStringPtr text)
{
    Append(array, CPPropertyValue::NewString(CPPStringToUTF8String(text)));
}

void CPPropertyList::AddShort(Array array, int16_t value) { Append(array, CPPropertyValue::NewInteger(value)); }
void CPPropertyList::AddLong(Array array, int32_t value) { Append(array, CPPropertyValue::NewInteger(value)); }
void CPPropertyList::AddDouble(Array array, double value) { Append(array, CPPropertyValue::NewReal(value)); }
void CPPropertyList::AddBool(Array array, bool flag) { Append(array, CPPropertyValue::NewBoolean(flag)); }
void CPPropertyList::AddDate(Array array, CPDate date) { Append(array, DateValue(date)); }

void CPPropertyList::RemoveAt(Array array, int32_t index)
{
    // The same shift from 1-based to 0-based as in Element; position 0 and negative ones are
    // ignored.
    if (IsArray(array) && index >= 1)
        array->RemoveAt(size_t(index - 1));
}

int32_t CPPropertyList::CountEntries(const CPPropertyValue* container)
{
    // The kind is not checked, so one function serves dictionaries and arrays; null counts as
    // empty.
    return container != nullptr ? int32_t(container->Count()) : 0;
}

bool CPPropertyList::GetStringAt(Array array, int32_t index, StringPtr text) { return ReadString(Element(array, index), text); }

bool CPPropertyList::GetShortAt(Array array, int32_t index, int16_t& value) { return ReadNumber(Element(array, index), value); }

bool CPPropertyList::GetLongAt(Array array, int32_t index, int32_t& value) { return ReadNumber(Element(array, index), value); }

bool CPPropertyList::GetDoubleAt(Array array, int32_t index, double& value) { return ReadNumber(Element(array, index), value); }

bool CPPropertyList::GetBoolAt(Array array, int32_t index, bool& flag) { return ReadFlag(Element(array, index), flag); }
bool CPPropertyList::GetDateAt(Array array, int32_t index, CPDate& date) { return ReadDate(Element(array, index), date); }

CPPropertyList::Dict CPPropertyList::GetDictionaryAt(Array array, int32_t index)
{
    const CPPropertyValue* v = Element(array, index);
    return IsDictionary(v) ? const_cast<CPPropertyValue*>(v) : nullptr;
}

CPPropertyList::Array CPPropertyList::GetArrayAt(Array array, int32_t index)
{
    const CPPropertyValue* v = Element(array, index);
    return IsArray(v) ? const_cast<CPPropertyValue*>(v) : nullptr;
}

// ---- Record fields ----

void CPPropertyList::StoreFieldText(Dict dict, OSType code, OSType type, ConstStringPtr text)
{
    // The field's four-character code, turned into text, is its key in the dictionary. The Load
    // functions build the key in the same way, so both sides must agree on the code.
    const CPPString key = CPPString::FromOSType(code);
    switch (type) {
    // Stored as a real boolean, where StoreFieldBytes writes "Y" or "N" for the same type.
    // ReadFlag understands both forms.
    case CPFourCC("bool"): SetBool(dict, key, TextSaysYes(text)); break;
    case CPFourCC("char"):
    case CPFourCC("code"):
    case CPFourCC("pstr"): SetString(dict, key, text); break;
    case CPFourCC("date"): {
        CPDate date = 0;
        // A text that is no date is stored as date 0, whatever the failed reading left in the
        // variable, so the key exists in either case.
        if (!CPPStringToDate(text, date, false))
            date = 0;
        SetDate(dict, key, date);
        break;
    }
    case CPFourCC("enum"):
    case CPFourCC("link"):
    case CPFourCC("rsid"):
    // These four types share a 16-bit integer in the tree; a larger number in the text is cut to
    // its low 16 bits.
    case CPFourCC("shrt"): SetShort(dict, key, int16_t(CPPStringToInt(text))); break;
    case CPFourCC("long"): SetLong(dict, key, CPPStringToInt(text)); break;
    case CPFourCC("num "): {
        // The start value matters: CPPStringToNumber leaves value unset for a text that is no
        // number, so such a text stores 0.
        double value = 0;
        CPPStringToNumber(text, value);
        SetDouble(dict, key, value);
        break;
    }
    default: break;
    }
}

void CPPropertyList::StoreFieldBytes(Dict dict, OSType code, OSType type, const void* record, int32_t offset)
{
    const CPPString key = CPPString::FromOSType(code);
    const auto* bytes = static_cast<const unsigned char*>(record) + offset;
    switch (type) {
    case CPFourCC("bool"): SetString(dict, key, CPPString(bytes[0] != 0 ? "Y" : "N")); break;
    case CPFourCC("char"): SetString(dict, key, CPPString(char(bytes[0]))); break;
    // The record holds the code as one 32-bit number; the tree holds it as characters.
    case CPFourCC("code"): SetString(dict, key, CPPString::FromOSType(ReadAt<uint32_t>(record, offset))); break;
    case CPFourCC("date"): SetDate(dict, key, ReadAt<uint32_t>(record, offset)); break;
    // An enum takes one byte in the record, whereas link, rsid and shrt take two. Reading two here
    // would mix in the neighbouring field.
    case CPFourCC("enum"): SetShort(dict, key, bytes[0]); break;
    case CPFourCC("link"):
    case CPFourCC("rsid"):
    case CPFourCC("shrt"): SetShort(dict, key, ReadAt<int16_t>(record, offset)); break;
    case CPFourCC("long"): SetLong(dict, key, ReadAt<int32_t>(record, offset)); break;
    case CPFourCC("num "): SetDouble(dict, key, ReadAt<double>(record, offset)); break;
    // The field begins with its own length byte, so its address already serves as a
    // length-prefixed string.
    case CPFourCC("pstr"): SetString(dict, key, bytes); break;
    default: break;
    }
}

// Reads the value first and touches the record after success, so a missing key or a value of the
// wrong kind answers false and leaves the field's bytes as they were.
bool CPPropertyList::LoadFieldBytes(Dict dict, OSType code, OSType type, void* record, int32_t offset, int16_t size)
{
    const CPPString key = CPPString::FromOSType(code);
    auto* bytes = static_cast<unsigned char*>(record) + offset;
    Str255 text;
    switch (type) {
    case CPFourCC("bool"): {
        bool flag = false;
        if (!GetBool(dict, key, flag))
            return false;
        bytes[0] = flag ? 1 : 0;
        return true;
    }
    case CPFourCC("char"):
        if (!GetString(dict, key, text))
            return false;
        // An empty text has no first character to copy and gives a 0 byte.
        bytes[0] = text[0] > 0 ? text[1] : 0;
        return true;
    case CPFourCC("code"): {
        if (!GetString(dict, key, text))
            return false;
        uint32_t value = 0;
        // The first character lands in the highest byte and missing ones become spaces: "AB" gives
        // 0x41422020. Characters after the fourth are ignored.
        for (int i = 1; i <= 4; ++i)
            value = (value << 8) | (i <= text[0] ? text[i] : ' ');
        WriteAt(record, offset, value);
        return true;
    }
    case CPFourCC("date"): {
        CPDate date = 0;
        if (!GetDate(dict, key, date))
            return false;
        WriteAt(record, offset, date);
        return true;
    }
    case CPFourCC("enum"):
    case CPFourCC("link"):
    case CPFourCC("rsid"):
    case CPFourCC("shrt"): {
        int16_t value = 0;
        if (!GetShort(dict, key, value))
            return false;
        // Mirrors the one-byte enum of StoreFieldBytes; writing the full int16_t would overwrite
        // the byte after the field.
        if (type == CPFourCC("enum"))
            bytes[0] = uint8_t(value & 0xFF);
        else
            WriteAt(record, offset, value);
        return true;
    }
    case CPFourCC("long"): {
        int32_t value = 0;
        if (!GetLong(dict, key, value))
            return false;
        WriteAt(record, offset, value);
        return true;
    }
    case CPFourCC("num "): {
        double value = 0;
        if (!GetDouble(dict, key, value))
            return false;
        WriteAt(record, offset, value);
        return true;
    }
    case CPFourCC("pstr"): {
        if (!GetString(dict, key, text))
            return false;
        // A stored text longer than the field is cut to it.
        const int room = size > 0 ? std::min<int>(size - 1, 255) : 255;
        // size includes the length byte: a field of 32 has room for 31 characters, so a text of 40
        // is stored with n = 31. A size of 0 or less allows 255, which calls for a full Str255 in
        // the record. Bytes after the copied text keep their old content.
        const uint8_t n = uint8_t(std::min<int>(text[0], room));
        bytes[0] = n;
        std::memcpy(bytes + 1, text + 1, n);
        return true;
    }
    default: return false;
    }
}

// The way back from StoreFieldText, giving texts in the form that a schema's SetFieldFromText
// receives in LoadRecord.
bool CPPropertyList::LoadFieldText(Dict dict, OSType code, OSType type, StringPtr text)
{
    const CPPString key = CPPString::FromOSType(code);
    switch (type) {
    case CPFourCC("bool"): {
        bool flag = false;
        if (!GetBool(dict, key, flag))
            return false;
        // One letter is enough, as TextSaysYes judges by the first character.
        CPSetPString(text, flag ? "Y" : "N");
        return true;
    }
    case CPFourCC("char"):
    case CPFourCC("code"):
    case CPFourCC("pstr"): return GetString(dict, key, text);
    case CPFourCC("date"): {
        CPDate date = 0;
        if (!GetDate(dict, key, date))
            return false;
        CPDateToPString(date, text);
        return true;
    }
    case CPFourCC("enum"):
    case CPFourCC("link"):
    case CPFourCC("rsid"):
    case CPFourCC("shrt"): {
        int16_t value = 0;
        if (!GetShort(dict, key, value))
            return false;
        CPNumToPString(value, text);
        return true;
    }
    case CPFourCC("long"): {
        int32_t value = 0;
        if (!GetLong(dict, key, value))
            return false;
        CPNumToPString(value, text);
        return true;
    }
    case CPFourCC("num "): {
        double value = 0;
        if (!GetDouble(dict, key, value))
            return false;
        // Two decimals without grouping, so a stored 1.239 comes out as text 1.24. LoadFieldBytes
        // hands over the full double instead.
        CPNumberToPString(text, 2, false, value);
        return true;
    }
    default: return false;
    }
}

void CPPropertyList::StoreRecord(Dict dict, const void* record, CPPropertyListSchema& schema)
{
    for (int16_t field = 1; field <= schema.GetFieldCount(); ++field) {
        Str255 text;
        // The value is taken as the schema's text and not from the record's bytes, so offset and
        // size from GetFieldInfo go unused here. Fields count from 1.
        schema.GetFieldText(record, field, text, false);
        OSType code = 0, type = 0;
        int16_t offset = 0, size = 0;
        schema.GetFieldInfo(field, code, type, offset, size);
        StoreFieldText(dict, code, type, text);
    }
}

void CPPropertyList::StoreChangedFields(Dict dict, const void* oldRecord, const void* newRecord,
                                        CPPropertyListSchema& schema)
{
    for (int16_t field = 1; field <= schema.GetFieldCount(); ++field) {
        Str255 before, after;
        schema.GetFieldText(oldRecord, field, before, false);
        schema.GetFieldText(newRecord, field, after, false);
        // Fields are compared by their texts, so a difference that does not show in the text
        // counts as no change. An unchanged field is skipped, which leaves whatever dict already
        // holds under its key.
        if (CPEqualPStrings(before, after, false))
            continue;
        OSType code = 0, type = 0;
        int16_t offset = 0, size = 0;
        schema.GetFieldInfo(field, code, type, offset, size);
        StoreFieldText(dict, code, type, after);
    }
}

void CPPropertyList::StoreResourceSet(Array array, CPPropertyListResourceSchema& schema)
{
    const int16_t fields = schema.GetFieldCount();
    for (int32_t i = 1; i <= schema.CountResources(); ++i) {
        const ResID id = schema.GetIdAtIndex(i);
        // Room for the fields plus the "id" entry added below.
        Dict dict = AddNewDictionary(array, fields + 1);
        // Null means that array is no array; the remaining resources would fail in the same way,
        // so the loop ends here.
        if (dict == nullptr)
            return;
        SetShort(dict, CPPString("id"), id);
        for (int16_t field = 1; field <= fields; ++field) {
            Str255 text;
            schema.GetResourceFieldText(id, field, text);
            OSType code = 0, type = 0;
            int16_t offset = 0, size = 0;
            schema.GetFieldInfo(field, code, type, offset, size);
            StoreFieldText(dict, code, type, text);
        }
    }
}

void CPPropertyList::StoreResourceSetForKey(Dict dict, CPPropertyListResourceSchema& schema, ConstStringPtr key)
{
    Str255 label;
    // Without a key the schema's own label names the array, written into the local buffer. A dict
    // of the wrong kind gives a null array and nothing is stored.
    Array array = AddArrayForKey(dict, key != nullptr ? key : schema.GetLabel(label), schema.CountResources());
    if (array != nullptr)
        StoreResourceSet(array, schema);
}

void CPPropertyList::LoadRecord(Dict dict, void* record, CPPropertyListSchema& schema)
{
    for (int16_t field = 1; field <= schema.GetFieldCount(); ++field) {
        OSType code = 0, type = 0;
        int16_t offset = 0, size = 0;
        schema.GetFieldInfo(field, code, type, offset, size);
        Str255 text;
        // A field that dict lacks keeps its present value in record. This lets a dictionary filled
        // by StoreChangedFields be applied to an existing record, where it alters just the fields
        // it holds.
        if (LoadFieldText(dict, code, type, text))
            schema.SetFieldFromText(record, field, text);
    }
}
