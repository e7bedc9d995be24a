// What the exchange formats (XMD, XML) need of a record kind's field schema:
// the fields' codes, types, places and display names, and their values as
// display texts. The full field schema of a record kind derives from this
// class and keeps these operations; the writers and readers know no other.
#pragma once

#include "core/CPTypes.h"

class CPResourceSet;

class CPRecordSchema {
public:
    virtual ~CPRecordSchema() = default;

    // Fields are numbered from 1 to the count.
    virtual int16_t GetFieldCount() = 0;
    // The display name (out holds 256 bytes).
    virtual StringPtr GetFieldName(int16_t field, StringPtr out) = 0;
    // Four-character field code and type code, byte offset and byte size in
    // the record; an undefined field answers '????', '????', 0 and 0.
    virtual void GetFieldInfo(int16_t field, OSType& code, OSType& type, int32_t& offset, int32_t& size) = 0;
    // The record is the record's address, or for a resource schema the
    // address of its 16-bit resource id. raw is handed on as the schema wants.
    virtual StringPtr GetFieldText(const void* record, int16_t field, StringPtr out, bool raw) = 0;
    // Parses and stores; may raise bare code 9 for a text that is no value.
    virtual void SetFieldFromText(void* record, int16_t field, StringPtr text) = 0;
    // The same for a text a file writes: false, with the record unchanged,
    // when it does not read whole as the field's value (CPWrittenTextReads).
    virtual bool SetFieldFromWrittenText(void* record, int16_t field, StringPtr text);
    // The first field whose display name equals the name exactly.
    virtual bool FindFieldByName(ConstStringPtr name, int16_t& outField);
    // The first field after the one given that bears the name.
    bool FindNextFieldByName(ConstStringPtr name, int16_t after, int16_t& outField);
    // The set whose records a resource schema describes; null for the others.
    virtual CPResourceSet* GetResourceSet() { return nullptr; }
};
