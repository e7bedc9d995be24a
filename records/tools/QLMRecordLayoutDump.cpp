/*
 * Writes a table of record descriptions as text, one line for a record and then one for each of
 * its described fields. WriteRecordLayoutDump picks and owns the file, while WriteRecordLayouts
 * sees nothing but a formatted stream and so works on another destination as well. Cells go out
 * through WriteName and WriteNumber, whose last argument tells whether the cell also ends its
 * line.
 */
#include "records/tools/QLMRecordLayoutDump.h"

#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "records/tools/QLMRecordLayoutDumpRecords.h"
#include "storage/CPFileStream.h"
#include "storage/CPTabCrStream.h"

std::span<const QLMRecordLayoutEntry> QLMRecordLayoutTable()
{
    return {kQLMRecordLayoutTable, kQLMRecordLayoutTableCount};
}

namespace {

void WriteName(CPFormattedStream& stream, const char* name, bool ends)
{
    Str255 text;
    stream.WriteField(CPSetPString(text, name), ends);
}

void WriteNumber(CPFormattedStream& stream, int32_t value, bool ends)
{
    Str255 text;
    stream.WriteField(CPNumToPString(value, text), ends);
}

} // namespace

void WriteRecordLayoutHeader(const char* record, CPFormattedStream& stream, int32_t size)
{
    WriteName(stream, record, false);
    WriteNumber(stream, size, true);
}

void WriteRecordLayoutField(const char* record, const char* field, CPFormattedStream& stream, int32_t size,
                            int32_t offset)
{
    WriteName(stream, record, false);
    WriteName(stream, field, false);
    WriteNumber(stream, size, false);
    WriteNumber(stream, offset, true);
}

void WriteRecordLayouts(CPFormattedStream& stream)
{
    for (const QLMRecordLayoutEntry& entry : QLMRecordLayoutTable()) {
        // The exercise runs before the record's lines are written; an entry without one is still
        // described.
        if (entry.exercise)
            entry.exercise();
        WriteRecordLayoutHeader(entry.name, stream, entry.size);
        for (const QLMRecordLayoutField& field : entry.fields)
            WriteRecordLayoutField(entry.name, field.name, stream, field.size, field.offset);
    }
}

void WriteRecordLayoutDump()
{
    const CPPString message("Description des donn\216es :");
    const CPPString proposed("QLM Struct Def.txt");
    CPFileSpec spec;
    if (!CPAskFileToSave(message.GetPtr(), proposed.GetPtr(), nullptr, CPFourCC("TEXT"), spec))
        return;
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    file.Open(3);
    {
        // The inner block destroys the formatted stream before the file it writes to is closed.
        CPTabCrStream text(file, true);
        WriteRecordLayouts(text);
    }
    file.Close();
}
