// The record-layout dump: a plain-text description of the stored records,
// one line a record (name, size) and one a described field (record, field,
// size, offset), cells separated by tabs, every line ended by CR alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class CPFormattedStream;
struct CPRecordLayout;

struct QLMRecordLayoutField {
    const char* name;
    int32_t size;
    int32_t offset;
};

struct QLMRecordLayoutEntry {
    const char* name;
    int32_t size;
    std::span<const QLMRecordLayoutField> fields;
    // Runs the record's initialiser and conversions once; null for a record
    // that has none here.
    void (*exercise)();
    // The record's own layout, null when the records keep none.
    const CPRecordLayout* layout;
};

std::span<const QLMRecordLayoutEntry> QLMRecordLayoutTable();

void WriteRecordLayoutHeader(const char* record, CPFormattedStream& stream, int32_t size);
void WriteRecordLayoutField(const char* record, const char* field, CPFormattedStream& stream, int32_t size,
                            int32_t offset);
// Every record of the table, in order.
void WriteRecordLayouts(CPFormattedStream& stream);
// Asks for the file ("QLM Struct Def.txt" proposed) and writes it; a cancel
// leaves everything as it was.
void WriteRecordLayoutDump();
