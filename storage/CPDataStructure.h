// Field schemas: for each field of a record kind its four-character code,
// type, offset, size and display name, and everything generic code does with
// a field through them (text forms, parsing, binary record stream, byte flip,
// SQL table script).
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <span>
#include <vector>

class CPResourceSet;
class CPStream;
class CPTextStream;
struct CPDataFormat;

// Field type codes.
constexpr OSType kCPFieldBool = CPFourCC("bool");
constexpr OSType kCPFieldChar = CPFourCC("char");
constexpr OSType kCPFieldDate = CPFourCC("date");
constexpr OSType kCPFieldEnum = CPFourCC("enum");
constexpr OSType kCPFieldLink = CPFourCC("link");
constexpr OSType kCPFieldLong = CPFourCC("long");
constexpr OSType kCPFieldNum = CPFourCC("num ");
constexpr OSType kCPFieldPStr = CPFourCC("pstr");
constexpr OSType kCPFieldRsid = CPFourCC("rsid");
constexpr OSType kCPFieldShrt = CPFourCC("shrt");
constexpr OSType kCPFieldCode = CPFourCC("code");
constexpr OSType kCPFieldColr = CPFourCC("colr");
constexpr OSType kCPFieldFspc = CPFourCC("fspc");
constexpr OSType kCPFieldUndefined = CPFourCC("????");
constexpr OSType kCPNameFieldCode = CPFourCC("name");

// Whether a text a file writes reads whole as a value of the field type, as
// the file wrote it: a date (CPPStringToWrittenDate; a blank one is none) or a
// number (CPPStringToWrittenNumber); a text of any other type reads (a schema
// may take a name for an id).
bool CPWrittenTextReads(OSType type, ConstStringPtr text);
// A text a file writes into the record through a schema (a field schema or an
// exchange format's record schema): false, the record unchanged, when it does
// not read whole as the field's value; else the schema's own SetFieldFromText.
template <class Schema>
bool CPSetWrittenFieldText(Schema& schema, void* record, int16_t field, StringPtr text)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    schema.GetFieldInfo(field, code, type, offset, size);
    if (!CPWrittenTextReads(type, text))
        return false;
    schema.SetFieldFromText(record, field, text);
    return true;
}

// One row of a field table. size is the declared size; extent is the number
// of bytes the value really takes in the record (a 'date' declared with 8
// bytes takes 4, a name shown for a 16-bit id takes 2); 0 for a field kept
// outside the record.
struct CPSchemaField {
    OSType code = kCPFieldUndefined;
    OSType type = kCPFieldUndefined;
    int32_t offset = 0;
    int32_t size = 0;
    int32_t extent = 0;
};

constexpr CPSchemaField CPUndefinedField() { return {}; }
// Field 1 of every resource schema: the resource name kept beside the record.
constexpr CPSchemaField CPResourceNameField() { return {kCPNameFieldCode, kCPFieldPStr, -1, 256, 0}; }
// A field computed or kept elsewhere, with no bytes in the record.
constexpr CPSchemaField CPOutsideField(OSType code, OSType type, int32_t offset, int32_t size)
{
    return {code, type, offset, size, 0};
}

// Whether every field of a table keeps its value inside a record of recordSize bytes.
constexpr bool CPSchemaFitsRecord(std::span<const CPSchemaField> fields, int32_t recordSize)
{
    for (const CPSchemaField& f : fields) {
        if (f.extent == 0)
            continue;
        if (f.offset < 0 || f.extent < 0 || f.offset + f.extent > recordSize)
            return false;
    }
    return true;
}

class CPDataStructure {
public:
    // fields: the field table (field n is fields[n - 1]), or empty for a schema
    // that answers GetFieldInfo itself; nameList: the string list of the
    // display names (item n for field n), 0 for none; recordSize: the bytes
    // of one record, which no field access leaves.
    CPDataStructure(int16_t fieldCount, std::span<const CPSchemaField> fields = {}, int16_t nameList = 0,
                    int32_t recordSize = 0);
    virtual ~CPDataStructure();

    CPDataStructure(const CPDataStructure&) = delete;
    CPDataStructure& operator=(const CPDataStructure&) = delete;

    virtual int16_t GetFieldCount();
    // out: 256 bytes.
    virtual StringPtr GetFieldName(int16_t field, StringPtr out);
    // Outside 1..count the out values are left as the caller set them.
    virtual void GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset, int32_t& outSize);
    // Copies the field out and answers the bytes copied: a 'pstr' as its
    // length byte (clipped to size - 1) and characters, any other type its
    // declared size. out must hold the declared size; a field that would
    // leave the record or the buffer copies nothing.
    virtual uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw);
    // out: 256 bytes.
    virtual StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw);
    virtual StringPtr GetFieldTextVia(CPResourceSet* set, ResID id, StringPtr out);
    // Stores a value given as the field's bytes (a 'pstr' as a length-prefixed
    // text, a 'date' or 'long' as 4 or 8 bytes of which the first 4 count).
    // False, with nothing stored, for a value of another size or a field
    // that would leave the record.
    virtual bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value);
    // Between a true and a false, a pass reads many fields of each record and
    // writes none behind the structure's back: a structure that reads its
    // records from storage may keep the last one read (calls nest).
    virtual void HoldRecords(bool /*hold*/) {}
    // A new record of the schema's kind as its editor would start it (size
    // bytes, zeroed by the caller); the base leaves it as it is.
    virtual void InitNewRecord(void* /*record*/, size_t /*size*/) {}
    // Parses text by the field's type and stores it; a 'date' or 'num ' text
    // that does not parse raises bare code 9 with the record unchanged.
    // Returns text, which date letters may have changed in place (256 bytes).
    virtual StringPtr SetFieldFromText(void* record, int16_t field, StringPtr text);
    // The same for a text a file writes: one that does not read whole as the
    // field's value (CPWrittenTextReads) is refused, false with the record
    // unchanged, where the typed reading would move 31/09 to 01/10 or take
    // 12,3x for 12,30.
    bool SetFieldFromWrittenText(void* record, int16_t field, StringPtr text);
    // The id of the set's record of that name; with create and a template, a
    // new record when there is none. 0 for an empty name.
    virtual void SetFieldFromTextVia(CPResourceSet* set, ConstStringPtr name, ResID& outId, bool create,
                                     const void* templateRecord);
    virtual bool FindFieldByName(ConstStringPtr name, int16_t& outField);
    virtual bool FindFieldByCode(OSType code, int16_t& outField);

    virtual void WriteRecordToStream(const void* record, CPStream& stream, const CPDataFormat* format);
    virtual void ReadRecordFromStream(CPStream& stream, void* record, const CPDataFormat* format);
    virtual void FlipRecord(void* record);
    virtual void FlipRecordForRead(void* record);
    virtual void ConvertStringsToWin(void* record);
    virtual void ConvertStringsFromWin(void* record);

    // out: 256 bytes.
    virtual StringPtr GetSQLColumnType(int16_t field, StringPtr out);
    // keyKind: 0 none, 1 key, 2 unique key.
    virtual StringPtr GetSQLColumnName(int16_t field, StringPtr outName, bool& outNotNull, StringPtr outDefault,
                                       int16_t& outKeyKind);
    virtual StringPtr GetSQLValueText(const void* record, int16_t field, StringPtr out);
    virtual void WriteSQLTableScript(ConstStringPtr tableName, CPTextStream& stream, bool withDrop, bool withId,
                                     int32_t autoIncrementStart);

    int32_t GetRecordSize() const { return fRecordSize; }

protected:
    // The field's row, undefined outside 1..count or without a table.
    CPSchemaField FieldRow(int16_t field) const;
    // The bytes a field access may touch: [offset, offset + n) inside the record.
    bool Fits(int32_t offset, int32_t n) const;
    // Every 'pstr' field from one character set to another.
    void ConvertTexts(void* record, uint8_t fromSet, uint8_t toSet);
    // The bytes a text field may take: its size, its buffer in the record, the record.
    int32_t TextRoom(int16_t field, int32_t offset, int32_t size) const;

    int16_t fFieldCount;
    std::span<const CPSchemaField> fFields;
    int16_t fNameList;
    int32_t fRecordSize;
};

// A schema of the records of a resource set. The record argument of every
// field operation is the address of the record's 16-bit resource id; field 1
// is the resource name. With a read size and an initialiser, every other
// field is read from (and written back to) the set one whole record at a time.
class CPResourceStructure : public CPDataStructure {
public:
    using InitProc = void (*)(void* record);

    CPResourceStructure(CPResourceSet* set, int16_t fieldCount, std::span<const CPSchemaField> fields = {},
                        int16_t nameList = 274, int32_t readSize = 0, InitProc init = nullptr);

    CPResourceSet* GetResourceSet() const { return fSet; }

    void GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset, int32_t& outSize) override;
    uint32_t GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw) override;
    bool SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value) override;
    void HoldRecords(bool hold) override;
    void InitNewRecord(void* record, size_t size) override;

protected:
    // A field other than the name, on the record of id read into local
    // (read size bytes); the base copies the bytes of the field table.
    virtual uint32_t GetRecordFieldBytes(ResID id, const void* local, int16_t field, std::span<unsigned char> out,
                                         bool raw);
    // The same for a write; local is written back afterwards whatever the answer.
    virtual bool SetRecordFieldBytes(ResID id, void* local, int16_t field, std::span<const unsigned char> value);
    // Fills local (read size bytes) with the initialiser, then the set's record.
    void ReadLocal(ResID id, void* local);

    CPResourceSet* fSet; // not owned
    InitProc fInit;

private:
    // The record read last while held, so that a search reads each record once.
    int fHolds = 0;
    bool fHeldValid = false;
    ResID fHeldId = 0;
    std::vector<unsigned char> fHeld;
};

// A typed date: the empty text gives 0 (no date); a text without digits is
// no date. False, with out unchanged, when the text is no date.
bool CPParseFieldDate(ConstStringPtr text, CPDate& out);

// Name of a linked record for an id (empty for 0 or an unknown id), and the
// id of a name (0 when the set has none): the link fields of the schemas.
StringPtr CPLinkedName(CPResourceSet* set, ResID id, StringPtr out);
ResID CPLinkedId(CPResourceSet* set, ConstStringPtr name);
