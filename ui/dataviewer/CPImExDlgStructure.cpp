/*
 * Carries the column choice of a dialog into an exchange of records and writes export files. The
 * installed presenter returns a list of field numbers, and CPImExDlgStructure answers column
 * queries from that list. On the file side, CPWriteExportFile joins two steps: a writer is picked
 * for the format, and its output goes to a neighbouring file that then replaces the target. The
 * presenter pointer is the one piece of state shared by all callers.
 */
#include "ui/dataviewer/CPImExDlgStructure.h"

#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "storage/CPDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPCSVStream.h"
#include "storage/CPFormattedStream.h"
#include "storage/CPTabCrStream.h"

namespace {
// Null until a presenter is installed. Whoever installs one must remove it before destroying it,
// since the pointer is kept and not owned.
CPImExColumnPresenter* gColumnPresenter = nullptr;
}

CPImExColumnPresenter* CPSetImExColumnPresenter(CPImExColumnPresenter* presenter)
{
    CPImExColumnPresenter* previous = gColumnPresenter;
    gColumnPresenter = presenter;
    return previous;
}

CPImExColumnPresenter* CPGetImExColumnPresenter() { return gColumnPresenter; }

std::vector<std::string> CPFieldNames(CPDataStructure* structure)
{
    std::vector<std::string> names;
    const int16_t n = structure ? structure->GetFieldCount() : 0;
    for (int16_t field = 1; field <= n; ++field) {
        Str255 name = {0};
        structure->GetFieldName(field, name);
        names.emplace_back(CPPStringView(name));
    }
    return names;
}

// Takes the first record as the measure and stops at the first that differs. With 4 records,
// records 2 and 3 are compared; with 1 or 2 there is nothing to compare and the answer is true.
bool CPHasSteadyFieldCount(CPFormattedStream& reader, uint32_t& records)
{
    records = reader.CountRecords(true);
    reader.SeekRecord(1);
    bool end = false;
    const uint32_t n = reader.CountFields(true, end);
    bool steady = true;
    for (uint32_t r = 2; r < records && steady; ++r) {
        reader.SeekRecord(r);
        steady = reader.CountFields(true, end) == n;
    }
    reader.SeekRecord(1);
    return steady;
}

// The base class is initialised before fFields, so fields.size() is read before the vector is
// moved from. Empty columns count too.
CPImExDlgStructure::CPImExDlgStructure(CPDataStructure* schema, std::vector<int16_t> fields, bool titleLine)
    : CPImExStructure(schema, int16_t(fields.size()), titleLine), fFields(std::move(fields))
{
}

// With fields {3, 0, 1}, column 1 names field 3, column 2 is unused with an empty name, column 3
// names field 1, and column 4 is unused. The range tests come before the indexing and must stay in
// that order.
void CPImExDlgStructure::GetColumn(int16_t n, StringPtr outName, bool& outUsed)
{
    outName[0] = 0;
    outUsed = false;
    if (!fSchema || n < 1 || size_t(n) > fFields.size() || fFields[size_t(n - 1)] <= 0)
        return;
    fSchema->GetFieldName(fFields[size_t(n - 1)], outName);
    outUsed = true;
}

// The reverse of GetColumn: with {3, 0, 1} the name of field 1 gives column 3. A field chosen
// twice gives its first column; a field not chosen gives false and leaves outN and outUsed
// untouched.
bool CPImExDlgStructure::FindColumn(ConstStringPtr name, int16_t& outN, bool& outUsed)
{
    int16_t field = 0;
    if (!fSchema || !fSchema->FindFieldByName(name, field))
        return false;
    for (size_t c = 0; c < fFields.size(); ++c)
        if (fFields[c] == field) {
            outN = int16_t(c + 1);
            outUsed = true;
            return true;
        }
    return false;
}

void CPWriteTextFileReplacing(const CPFileSpec& target, const std::function<void(CPStream&)>& write)
{
    CPFileSpec beside = target;
    if (!CPFileSpecAppendToName(beside, CPPString(".qlm-export")))
        throw CPException(258, 3);
    try {
        // The stream is local to the try block, so it is destroyed before the handler deletes the
        // file. Close stands inside too, so an error it throws counts as a failed write.
        CPFileStream file(beside);
        file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
        file.Open(kCPWritePermission);
        file.SetMarker(0, kCPFromStart);
        write(file);
        file.Close();
    } catch (...) {
        CPDeleteFile(beside);
        throw;
    }
    if (!CPFileExists(target)) {
        // The place must exist for the replacement to take it in one step.
        CPFileStream(target).Create(CPFourCC("ttxt"), CPFourCC("TEXT"), false);
    }
    if (!CPReplaceFile(target, beside)) {
        CPDeleteFile(beside);
        throw CPException(258, 3);
    }
}

// The writer exists for the length of the call; write must not keep a reference to it.
void CPWriteFormatted(CPStream& stream, int16_t format, const std::function<void(CPFormattedStream&)>& write)
{
    if (format == kCPExportCSV) {
        CPCSVStream csv(stream, ';');
        write(csv);
    } else {
        CPTabCrStream text(stream, true);
        write(text);
    }
}

void CPWriteExportFile(const CPFileSpec& target, int16_t format,
                       const std::function<void(CPFormattedStream&)>& write)
{
    CPWriteTextFileReplacing(target, [&](CPStream& stream) { CPWriteFormatted(stream, format, write); });
}
