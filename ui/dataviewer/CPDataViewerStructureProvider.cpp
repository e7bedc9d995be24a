/*
 * Turns the lines of a viewer into tab/CR text and back, with the fields of fStructure as columns.
 * Going out, a copy or an export settles on a set of columns and hands it to WriteRecords. Coming
 * in, pasted text goes through ReadLines, which looks at the first record and then either calls
 * ImportRecords itself or passes through the column dialog. The column set lives on the stack of
 * the calling method, so a subclass must not keep a reference to it. The column queries accept a
 * null fStructure and answer as if there were no fields.
 */
#include "ui/dataviewer/CPDataViewerStructureProvider.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "storage/CPDataStructure.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

namespace {

// One row gives the look of one field type. A type without a row keeps the defaults that
// GetColumnInfo sets first.
struct TypeLook {
    OSType type;
    CPListHeaderStyle style;
    uint16_t width, min, max;
};

constexpr TypeLook kTypeLooks[] = {
    {kCPFieldBool, 2, 40, 15, 255},  {kCPFieldChar, 2, 40, 15, 255}, {kCPFieldCode, 2, 40, 15, 255},
    {kCPFieldDate, 1, 70, 45, 100},  {kCPFieldLong, 1, 40, 15, 255},
    {kCPFieldRsid, 1, 40, 15, 255},  {kCPFieldShrt, 1, 40, 15, 255}, {kCPFieldNum, 1, 80, 20, 120},
    {kCPFieldPStr, 0, 150, 40, 10000},
    // A link shows the name of the record it points to: a text.
    {kCPFieldLink, 0, 150, 40, 10000},
};

bool OptionKeyHeld() { return (CPGetCurrentKeyModifiers() & kCPOptionKey) != 0; }

// The whole content of a stream, read from its start.
std::string ContentOf(CPStream& stream)
{
    std::string bytes(stream.GetLength(), '\0');
    stream.SetMarker(0, kCPFromStart);
    uint32_t count = uint32_t(bytes.size());
    if (count)
        stream.Read(bytes.data(), count);
    // The string takes the size held in count after the read, so a read that lowers count leaves
    // no padding zeros at the end.
    bytes.resize(count);
    return bytes;
}

// The export column dialog over every field, with the format pop-up when
// format is given; false when cancelled.
bool RunExportDialog(CPDataStructure* structure, int16_t titleItem, int16_t messageItem, bool lockTitleLine,
                     std::vector<int16_t>& chosen, bool& titleLine, int16_t* format = nullptr)
{
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    // Having no presenter gives the same answer as a cancel, so callers need a single test.
    if (!presenter)
        return false;
    Str255 title, message;
    CPGetIndString(259, titleItem, title);
    CPGetIndString(259, messageItem, message);
    // The box starts ticked unless it is locked: Export passes false and starts with true, the
    // copy dialog passes true and starts with false.
    titleLine = !lockTitleLine;
    if (format)
        return presenter->RunExportWithFormat(title, message, CPFieldNames(structure), titleLine, chosen, *format);
    return presenter->RunExport(title, message, CPFieldNames(structure), titleLine, lockTitleLine, chosen);
}

} // namespace

void CPDataViewerStructureProvider::HoldItems(bool hold)
{
    if (fStructure)
        fStructure->HoldRecords(hold);
}

int16_t CPDataViewerStructureProvider::CountColumns() { return fStructure ? fStructure->GetFieldCount() : 0; }

// Ids and positions are the same numbers, as in GetColumnId, so the answer is true even for an id
// beyond the last field.
bool CPDataViewerStructureProvider::GetColumnIndex(CPListHeaderColumnID id, int16_t& position)
{
    position = id;
    return true;
}

StringPtr CPDataViewerStructureProvider::GetColumnTitle(CPListHeaderColumnID id, StringPtr out)
{
    out[0] = 0;
    if (fStructure)
        fStructure->GetFieldName(id, out);
    return out;
}

bool CPDataViewerStructureProvider::GetColumnInfo(CPListHeaderColumnID id, CPDataColumnInfo& info)
{
    info = CPDataColumnInfo{};
    if (!fStructure)
        return false;
    fStructure->GetFieldName(id, info.title);
    OSType code = 0, type = 0;
    int32_t offset = 0, size = 0;
    fStructure->GetFieldInfo(id, code, type, offset, size);
    // The rows differ in type, so at most one applies: a kCPFieldDate field gets width 70, min 45
    // and max 100.
    for (const TypeLook& look : kTypeLooks)
        if (look.type == type) {
            info.style = look.style;
            info.width = look.width;
            info.min = look.min;
            info.max = look.max;
        }
    return true;
}

void CPDataViewerStructureProvider::WriteLines(const CPDataItemArray& items, OSType type, CPStream& stream,
                                               bool withTitles)
{
    CPImExStructure columns(fStructure, withTitles);
    WriteRecords(items, type, columns, stream);
}

bool CPDataViewerStructureProvider::WriteChosenColumns(const CPDataItemArray& items, OSType type, CPStream& stream)
{
    std::vector<int16_t> chosen;
    bool titleLine = false;
    if (!RunExportDialog(fStructure, 3, 4, true, chosen, titleLine))
        return false;
    // No title line is written here, whatever titleLine holds after the dialog.
    CPImExDlgStructure columns(fStructure, chosen, false);
    WriteRecords(items, type, columns, stream);
    return true;
}

void CPDataViewerStructureProvider::CopyWithColumnDialog(const CPDataItemArray& items, OSType type, CPStream& stream)
{
    WriteChosenColumns(items, type, stream);
}

void CPDataViewerStructureProvider::Copy(const CPDataItemArray& items)
{
    // The text is built in memory and the clipboard is set once at the end, after the user has
    // confirmed and the records are written.
    CPHandleStream stream;
    if (OptionKeyHeld()) {
        if (!WriteChosenColumns(items, kCPTextDataType, stream))
            return; // the clipboard is left alone
    } else {
        WriteLines(items, kCPTextDataType, stream, false);
    }
    const std::string bytes = ContentOf(stream);
    CPSetClipboard(kCPTextDataType, bytes.data(), bytes.size());
}

void CPDataViewerStructureProvider::Paste()
{
    Handle text = nullptr;
    if (!CPGetClipboard(kCPTextDataType, text) || !text)
        return;
    CPHandleStream stream(text, true);
    ReadLines(stream, kCPTextDataType);
}

void CPDataViewerStructureProvider::Import()
{
    Str255 message, name = {0};
    CPGetIndString(270, 5, message);
    CPReplaceParam(message, '1', GetName(name));
    CPFileSpec file;
    if (CPAskFileToOpen(message, nullptr, nullptr, -1, file))
        ImportFile(file);
}

void CPDataViewerStructureProvider::Export(const CPDataItemArray& items)
{
    std::vector<int16_t> chosen;
    bool titleLine = true;
    // The format starts as tab/CR text, and further down any answer but kCPExportCSV is treated as
    // text too.
    int16_t format = kCPExportTabText;
    if (!RunExportDialog(fStructure, 1, 2, false, chosen, titleLine, &format))
        return;
    Str255 message, name = {0};
    CPGetIndString(270, 17, message);
    CPFileSpec file;
    if (!CPAskFileToSave(message, GetName(name), nullptr, kCPTextDataType, file))
        return;
    CPImExDlgStructure columns(fStructure, chosen, titleLine);
    const OSType type = format == kCPExportCSV ? kCPCSVDataType : kCPTextDataType;
    // Both dialogs are over by now, so a cancel in either has created no file. Capturing by
    // reference works because the lambda is called before CPWriteTextFileReplacing returns.
    CPWriteTextFileReplacing(file, [&](CPStream& stream) { WriteRecords(items, type, columns, stream); });
}

// Chooses one of three ways by the first record. With a structure of 3 fields, a first record of 2
// fields goes to the column dialog, 3 known field names are imported as they stand, and 3 other
// values get a title line put in front. The type passed in is not used: the content is treated as
// tab/CR text.
void CPDataViewerStructureProvider::ReadLines(CPStream& stream, OSType)
{
    try {
        CPTabCrStream reader(stream, true);
        // Set up for a title line because both direct ways below hand over a stream whose first
        // record holds the field names.
        CPImExStructure columns(fStructure, true);
        stream.SetMarker(0, kCPFromStart);
        bool end = false;
        const uint32_t n = reader.CountFields(true, end);
        const int16_t fields = fStructure ? fStructure->GetFieldCount() : 0;
        // Past this test n equals the field count, so whenever n is above 0 fStructure is not
        // null. The loops below rely on that when they call it without a check.
        if (n != uint32_t(fields) || OptionKeyHeld()) {
            ImportWithColumnDialog(stream, kCPTextDataType);
            return;
        }
        // A first record made of field names is the title line already.
        bool titled = true;
        bool endOfRecord = false;
        // Counting the fields has moved the marker, so the first record is read again from the
        // start.
        stream.SetMarker(0, kCPFromStart);
        for (uint32_t i = 0; i < n && !endOfRecord; ++i) {
            Str255 text = {0};
            end = reader.ReadField(text, endOfRecord);
            int16_t field = 0;
            // One unknown name is enough to make the record data. The names may stand in another
            // order than in the structure, since they are looked up and not compared by position.
            if (!fStructure->FindFieldByName(text, field)) {
                titled = false;
                break;
            }
            if (end)
                break;
        }
        if (titled) {
            ImportRecords(stream, kCPTextDataType, columns);
            return;
        }
        // Builds a copy with the names in structure order: for fields Name and City, a record Ann,
        // Rome becomes the second record after Name, City. The true passed with the last name ends
        // the title record.
        CPHandleStream titledStream;
        CPTabCrStream writer(titledStream, true);
        for (uint32_t i = 1; i <= n; ++i) {
            Str255 name = {0};
            fStructure->GetFieldName(int16_t(i), name);
            writer.WriteField(name, i == n);
        }
        const std::string content = ContentOf(stream);
        uint32_t count = uint32_t(content.size());
        // The content must follow the title record, so the marker goes to the end before the raw
        // bytes are added.
        titledStream.SetMarker(0, kCPFromEnd);
        if (count)
            titledStream.Write(content.data(), count);
        ImportRecords(titledStream, kCPTextDataType, columns);
    } catch (...) {
        // Also receives what ImportRecords and the column dialog throw, since both are called
        // inside the try.
        CPReportCaughtException();
    }
}

void CPDataViewerStructureProvider::ImportWithColumnDialog(CPStream& stream, OSType type)
{
    if (type != kCPTextDataType)
        return;
    CPTabCrStream reader(stream, true);
    uint32_t records = 0;
    // Each file column is linked to one field for all records, which needs a steady number of
    // fields; uneven text is refused before the dialog opens. The check leaves the reader at the
    // first record, the dialog's sample.
    if (!CPHasSteadyFieldCount(reader, records)) {
        CPShowAlertFromList(258, 16);
        return;
    }
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    if (!presenter)
        return;
    std::vector<int16_t> links;
    bool titleLine = false;
    if (!presenter->RunImport(reader, records, CPFieldNames(fStructure), links, titleLine))
        return;
    CPImExDlgStructure columns(fStructure, links, titleLine);
    ImportRecords(stream, kCPTextDataType, columns);
}
