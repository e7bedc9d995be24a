/*
 * Carries the contents of a resource set in and out of streams, either as a binary image or as
 * rows of text cells. The image writer and reader mirror each other value by value, and a copy
 * between sets passes an image through a temporary stream. Text import reads row after row and
 * sets the fields of a member through the schema and the column mapping; export resolves the
 * columns to field numbers once and writes cells from them. Image reading and text import make
 * their changes inside RunChanges of the set, so a raise abandons the run.
 */
#include "storage/CPResourceSetTransfer.h"

#include "core/CPAlerts.h"
#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPStream.h"
#include "core/CPStringLists.h"
#include "storage/CPDataStructure.h"
#include "storage/CPFormattedStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using Bytes = std::vector<unsigned char>;
using Cells = std::vector<std::string>;

// Restores a broadcaster's flag on every way out.
class BroadcastingFlag {
public:
    // fSaved takes what SetBroadcasting answers to the switch, and the destructor hands that value
    // back.
    BroadcastingFlag(CPBroadcaster& b, bool flag) : fBroadcaster(b), fSaved(b.SetBroadcasting(flag)) {}
    ~BroadcastingFlag() { fBroadcaster.SetBroadcasting(fSaved); }
    // A second holder made by copying would put the flag back twice, perhaps over a newer setting.
    BroadcastingFlag(const BroadcastingFlag&) = delete;
    BroadcastingFlag& operator=(const BroadcastingFlag&) = delete;

private:
    CPBroadcaster& fBroadcaster;
    bool fSaved;
};

// Loads the list item into out, then puts the set's items label in place of parameter 1. out needs
// the room of a Str255 and is also the answer.
StringPtr ListTextWithLabel(CPResourceSet& set, int16_t list, int16_t index, StringPtr out)
{
    Str255 label;
    CPGetIndString(list, index, out);
    CPReplaceParam(out, '1', set.GetItemsLabel(label));
    return out;
}

// One record of the text: its cells, and whether the stream ended in it.
bool ReadRow(CPFormattedStream& stream, Cells& cells)
{
    cells.clear();
    bool endOfRecord = false, end = false;
    // At least one field is read, so an empty line gives one empty cell; the import by name
    // recognises a blank line by that.
    do {
        Str255 text;
        end = stream.ReadField(text, endOfRecord);
        cells.emplace_back(CPPStringView(text));
    } while (!endOfRecord && !end);
    return end;
}

// Hands each data row (numbered from 1 after the titles) to row, under the
// progress dial, as one run of changes of the set: an import is committed
// once, or not at all when a row fails.
void ImportRows(CPResourceSet& set, CPFormattedStream& stream, ConstStringPtr progressText, uint32_t rows,
                bool titles, const std::function<void(uint32_t, const Cells&, CPSetProgressDialog&)>& row)
{
    set.RunChanges([&] {
        CPSetProgressDialog progress(progressText, 0, 0);
        Cells cells;
        bool end = false;
        // rows bounds the loop and scales the dial; the end of the stream can stop it earlier,
        // after the row read last has been handed on.
        for (uint32_t r = 1; r <= rows && !end; ++r) {
            progress.SetValue(int16_t(r * 100 / rows));
            end = ReadRow(stream, cells);
            // The title row is read to move past it but not handed on. With titles, the second row
            // of the text has r = 2 and goes out as data row 1.
            if (r == 1 && titles)
                continue;
            row(titles ? r - 1 : r, cells, progress);
        }
    });
}

} // namespace

void CPWriteSetImage(CPResourceSet& set, CPStream& stream, const CPDataFormat* format)
{
    try {
        int16_t count = set.CountResources();
        stream.WriteLongInFormat(1, format);
        // Remembers where the count stands, because skipped members are known only at the end.
        // With 5 members, one of them answering id 0, the stream first says 5, four members
        // follow, and 4 is then written over the 5.
        uint32_t countAt = stream.GetMarker();
        stream.WriteShortInFormat(uint16_t(count), format);
        stream.WriteLongInFormat(set.GetRecordSizeOrZero(), format);
        int16_t written = 0;
        for (int16_t i = 1; i <= count; ++i) {
            ResID id = set.GetIdAtIndex(i, true);
            if (id == 0)
                continue;
            stream.WriteLongInFormat(set.GetResourceSize(id), format);
            stream.WriteShortInFormat(uint16_t(id), format);
            Str255 name;
            set.GetResourceName(id, name);
            // Converts the local copy of the name; the set keeps its own as it is.
            CPConvertStringToFormat(name, format);
            stream.WritePString(name);
            set.WriteRecordToStream(stream, id, format);
            ++written;
        }
        if (written != count) {
            // The reader takes the count at its word: give it the members written.
            uint32_t end = stream.GetMarker();
            stream.SetMarker(int32_t(countAt), kCPFromStart);
            stream.WriteShortInFormat(uint16_t(written), format);
            // Back to the end of the image, so that whatever the caller writes next follows it
            // instead of overwriting the first member.
            stream.SetMarker(int32_t(end), kCPFromStart);
        }
    } catch (...) {
        set.SetDirty(true);
        throw;
    }
    set.SetDirty(true);
}

// Takes the values in the order in which CPWriteSetImage puts them, so a change of layout has to
// be made on both sides.
void CPReadSetImage(CPResourceSet& set, CPStream& stream, const CPDataFormat* format)
{
    uint32_t version = 0;
    stream.ReadLongInFormat(version, format);
    if (version > 1)
        CPThrowCode(kCPErrVersionTooNew);
    set.RunChanges([&] {
        int16_t count = 0;
        uint32_t recordSize = 0;
        stream.ReadShortInFormat(count, format);
        // Read to step past it: each member brings its own size.
        stream.ReadLongInFormat(recordSize, format);
        for (int16_t i = 1; i <= count; ++i) {
            uint32_t size = 0;
            int16_t id = 0;
            Str255 name;
            stream.ReadLongInFormat(size, format);
            stream.ReadShortInFormat(id, format);
            stream.ReadPString(name);
            CPConvertStringFromFormat(name, format);
            set.ReadRecordFromStream(stream, id, name, size, format);
        }
    });
}

void CPCopySetTo(CPResourceSet& source, CPResourceSet& target, bool broadcasting)
{
    // Through the sets' own image members: a set that hands its image to
    // another one is copied as it means to be.
    CPHandleStream stream;
    // One format serves both sides, so the bytes mean the same to the target as to the source.
    CPDataFormat native = CPNativeDataFormat();
    // Written before the target's flag is switched: a source that fails here leaves the target and
    // its flag as they were.
    source.WriteToStream(stream, &native);
    BroadcastingFlag flag(target, broadcasting);
    // The write left the marker behind the image; the read has to begin at its first byte.
    stream.SetMarker(0, kCPFromStart);
    target.ReadFromStream(stream, &native);
}

// ---------------------------------------------------------------------------

void CPImportRecordFields(CPResourceSet& set, ResID id, std::span<const std::string> cells, CPDataStructure& schema,
                          CPImExStructure& mapping, int16_t nameColumn)
{
    (void)set;
    int16_t columns = mapping.GetColumnCount();
    // Stops at the shorter of row and mapping. With 5 columns and a row of 3 cells, the fields of
    // columns 4 and 5 keep their values; cells past the last column are dropped. A negative column
    // count is taken as 0, since the cast alone would make it huge.
    for (size_t i = 0; i < cells.size() && i < size_t(std::max<int16_t>(columns, 0)); ++i) {
        int16_t c = int16_t(i + 1);
        // Columns count from 1, so a nameColumn of 0 matches none and holds no column back.
        if (c == nameColumn)
            continue;
        Str255 fieldName;
        // Emptied first, so that a column for which GetColumn fills in nothing counts as unmapped.
        fieldName[0] = 0;
        bool used = false;
        mapping.GetColumn(c, fieldName, used);
        int16_t field = 0;
        if (!fieldName[0] || !used || !schema.FindFieldByName(fieldName, field))
            continue;
        Str255 text;
        CPSetPString(text, cells[i]);
        // SetFieldFromText gets a writable text; this copy lets the alert show the cell as it was
        // read.
        Str255 shown;
        CPCopyPString(text, shown);
        ResID record = id;
        try {
            schema.SetFieldFromText(&record, field, text);
        } catch (...) {
            // Reported here and not raised again: a raise would leave RunChanges and undo the rows
            // already imported.
            Str255 message;
            CPGetIndString(258, 7, message);
            CPReplaceCaretParams(message, shown, fieldName);
            CPShowAlert(message);
        }
    }
}

void CPImportSetFromStream(CPResourceSet& set, CPFormattedStream& stream, CPDataStructure& schema,
                           CPImExStructure& mapping, bool replace, bool ask)
{
    // ImportRows reads from wherever the marker stands and does not rewind by itself.
    stream.SetMarker(0, kCPFromStart);
    uint32_t rows = stream.CountRecords(true);
    bool titles = mapping.HasColumnNamesLine();
    Str255 progressText;
    ListTextWithLabel(set, 270, 2, progressText);

    // Data row r goes to the member at index r, with no name column, and neither replace nor ask
    // matters. In a set of 3 members, data row 4 is read and ignored; no member is added.
    if (set.ImportsByPosition()) {
        ImportRows(set, stream, progressText, rows, titles, [&](uint32_t r, const Cells& cells, CPSetProgressDialog&) {
            if (r <= uint32_t(set.CountResources()))
                CPImportRecordFields(set, set.GetIdAtIndex(int16_t(r), true), cells, schema, mapping, 0);
        });
        return;
    }

    Str255 nameField;
    schema.GetFieldName(1, nameField);
    int16_t nameColumn = 0;
    bool used = false;
    bool endOfStream = false;
    uint32_t columns = stream.CountFields(true, endOfStream);
    // Rows find their members by name, so the name field needs a used column that the text really
    // has. With 4 columns in the text and the name mapped to column 5, the alert is shown and
    // nothing is changed.
    if (!mapping.FindColumn(nameField, nameColumn, used) || !used || nameColumn < 1 ||
        uint32_t(nameColumn) > columns) {
        Str255 message;
        CPGetIndString(258, 8, message);
        CPReplaceParam(message, '1', nameField);
        CPShowAlert(message);
        return;
    }
    // Without ask the question counts as answered, with replace as the answer. With it, the first
    // row that meets an existing name asks, and the reply holds for the rest; after a no, rows
    // with new names are still added.
    bool asked = !ask;
    bool answer = replace;
    ImportRows(set, stream, progressText, rows, titles, [&](uint32_t, const Cells& cells, CPSetProgressDialog& progress) {
        if (cells.size() == 1 && cells[0].empty())
            return; // a line end closing the text
        Str255 name;
        // A row too short to reach the name column is treated as having an empty name.
        CPSetPString(name, size_t(nameColumn) <= cells.size() ? cells[size_t(nameColumn - 1)] : "");
        if (!set.HasNamedResource(name)) {
            // Tested for each new row, as the rows before it may have filled the set; the row is
            // then dropped without a message.
            if (!set.CanAdd())
                return;
            ResID id = set.NewUniqueId();
            // The columns the file has not are those a new record of the set starts with.
            Bytes record(set.GetRecordSizeOrZero());
            set.InitRecord(id, record.data());
            // Runs after the set's own defaults, so where both set a byte the schema's value
            // stands.
            schema.InitNewRecord(record.data(), record.size());
            set.AddResource(id, name, record.data(), int32_t(record.size()));
            // The member has to be stored first, because its fields are reached through its id.
            // AddResource has already taken the name, so that column is left out.
            CPImportRecordFields(set, id, cells, schema, mapping, nameColumn);
        } else if (replace) {
            ResID id = set.GetIdOfName(name);
            if (!asked) {
                answer = CPAskYesNoFromList(270, 4);
                progress.SetMessage(progressText);
                asked = true;
            }
            if (answer)
                CPImportRecordFields(set, id, cells, schema, mapping, nameColumn);
        }
    });
}

void CPExportSetToStream(CPResourceSet& set, CPFormattedStream& stream, std::span<const ResID> ids,
                         CPDataStructure& schema, CPImExStructure& mapping)
{
    int16_t columns = mapping.GetColumnCount();
    size_t n = ids.size();
    // The field of each column, 0 for an empty column.
    std::vector<int16_t> fields(size_t(std::max<int16_t>(columns, 0)) + 1, 0);
    for (int16_t c = 1; c <= columns; ++c) {
        Str255 name;
        name[0] = 0;
        bool used = false;
        mapping.GetColumn(c, name, used);
        int16_t field = 0;
        // A column that is unmapped, unused or unknown to the schema stays 0. It is still written,
        // as an empty cell, so that the columns after it keep their places.
        if (name[0] && used && schema.FindFieldByName(name, field))
            fields[size_t(c)] = field;
    }
    static const unsigned char kEmpty[1] = {0};
    if (columns > 0 && mapping.HasColumnNamesLine()) {
        for (int16_t c = 1; c <= columns; ++c) {
            Str255 name;
            name[0] = 0;
            if (fields[size_t(c)])
                schema.GetFieldName(fields[size_t(c)], name);
            stream.WriteField(name, c == columns);
        }
    }
    Str255 progressText;
    ListTextWithLabel(set, 270, 1, progressText);
    CPSetProgressDialog progress(progressText, 0, 1);
    for (size_t i = 1; i <= n; ++i) {
        // An empty ids never enters the loop, so n is not 0 in this division. With 8 ids the
        // second shows 25.
        progress.SetValue(int16_t(i * 100 / n));
        ResID id = ids[i - 1];
        for (int16_t c = 1; c <= columns; ++c) {
            if (!fields[size_t(c)]) {
                stream.WriteField(kEmpty, c == columns);
                continue;
            }
            Str255 text;
            schema.GetFieldText(&id, fields[size_t(c)], text, false);
            stream.WriteField(text, c == columns);
        }
    }
}

void CPExportAllToStream(CPResourceSet& set, CPFormattedStream& stream, CPDataStructure& schema,
                         CPImExStructure& mapping)
{
    // Gathers the ids in index order and takes the same path as an export of chosen members, so
    // both give the same layout.
    std::vector<ResID> ids;
    int16_t n = set.CountResources();
    for (int16_t i = 1; i <= n; ++i)
        ids.push_back(set.GetIdAtIndex(i, true));
    CPExportSetToStream(set, stream, ids, schema, mapping);
}

bool CPChooseSetResource(CPResourceSet& set, ConstStringPtr prompt, ResID& outId)
{
    return CPSetResourceChooser::ChooseResource(prompt, set, outId);
}

bool CPChooseSetResources(CPResourceSet& set, ConstStringPtr prompt, std::vector<ResID>& outIds)
{
    return CPSetResourceChooser::ChooseResources(prompt, set, outIds);
}

bool CPRenameSetResourceWithDialog(CPResourceSet& set, ResID id, StringPtr name)
{
    // The id is tested first, so no prompt appears for a member that does not exist.
    if (!set.HasResource(id) || !CPAskTextFromList(270, 6, name))
        return false;
    set.SetResourceName(id, name);
    return true;
}
