/*
 * Turns operations and their sub-operations into delimited text lines driven by a column list, and
 * picks the colour an operation is shown in. Columns are matched to schema fields by name, and
 * each line is written cell by cell through QLMWriteRecordFields. ExportText runs the export: it
 * pulls operations from a callback, so the whole account and a chosen list of positions share one
 * loop. The colour choice is separate: it works out a colour id, then asks QLMCompteColors for it.
 */
#include "account/QLMCompteTextExport.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteServices.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "records/Categorie.h"
#include "records/QLMOpDataStructure.h"
#include "records/UserTiers.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"
#include "storage/CPTabCrStream.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <algorithm>
#include <functional>

namespace {

constexpr OSType kSousOpsNbrCode = CPFourCC("ssop");

// The colour id a record names, -1 without a record.
template <class Record>
int16_t RecordColorId(CPResourceSet* set, ResID id)
{
    // The record is looked at only after a successful read. A failure gives -1 and not 0, because
    // 0 is itself a colour id that can be looked up.
    Record record;
    if (set && set->HasResource(id) && set->TryReadResource(id, &record, sizeof(record)))
        return record.Get(Record::colorID);
    return -1;
}

bool IsSousOpsCount(CPDataStructure& schema, int16_t field)
{
    // Starts at 0, which differs from 'ssop', and compares the field's code, so the column's
    // displayed name plays no part.
    OSType code = 0, type = 0;
    int32_t offset = 0, size = 0;
    schema.GetFieldInfo(field, code, type, offset, size);
    return code == kSousOpsNbrCode;
}

} // namespace

std::vector<int16_t> QLMFindColumnFields(CPDataStructure& schema, CPImExStructure& columns)
{
    std::vector<int16_t> fields;
    const int16_t count = columns.GetColumnCount();
    // Columns count from 1 and the vector from 0: column 3 lands in fields[2].
    for (int16_t n = 1; n <= count; ++n) {
        Str255 name = {0};
        bool used = false;
        columns.GetColumn(n, name, used);
        int16_t field = 0;
        // The first byte of a Str255 is its length, so an unnamed column is not looked up.
        // Resetting to 0 keeps anything a failed lookup wrote out of the result.
        if (!name[0] || !schema.FindFieldByName(name, field))
            field = 0;
        // Pushed even when 0, otherwise the later cells would shift one column to the left.
        fields.push_back(field);
    }
    return fields;
}

bool QLMWriteRecordFields(CPDataStructure& schema, const void* record, const std::vector<int16_t>& fields,
                          CPFormattedStream& stream, const std::function<bool(int16_t)>& isCount)
{
    bool hasCount = false;
    for (size_t n = 0; n < fields.size(); ++n) {
        // Emptied for each cell, so a column without a field writes an empty cell and not the
        // previous text.
        Str255 text = {0};
        if (fields[n] != 0) {
            schema.GetFieldText(record, fields[n], text, false);
            hasCount = hasCount || (isCount && isCount(fields[n]));
        }
        // The last cell alone gets true: with three fields that is n = 2. An empty field list
        // writes nothing at all.
        stream.WriteField(text, n + 1 == fields.size());
    }
    return hasCount;
}

bool QLMWriteRecordFields(CPDataStructure& schema, const void* record, CPImExStructure& columns,
                          CPFormattedStream& stream, const std::function<bool(int16_t)>& isCount)
{
    return QLMWriteRecordFields(schema, record, QLMFindColumnFields(schema, columns), stream, isCount);
}

void QLMWriteColumnTitles(CPImExStructure& columns, CPFormattedStream& stream)
{
    const int16_t count = columns.GetColumnCount();
    if (!columns.HasColumnNamesLine() || count <= 0)
        return;
    for (int16_t n = 1; n <= count; ++n) {
        Str255 name = {0};
        bool used = false;
        columns.GetColumn(n, name, used);
        stream.WriteField(name, n == count);
    }
}

bool QLMWriteOperationFields(QLMCompte& compte, const Operation& op, CPImExStructure& columns,
                             CPFormattedStream& stream)
{
    QLMOpDataStructure schema(&compte.GetModelObject());
    // The lambda holds the schema by reference, which works because it is called only during this
    // call.
    return QLMWriteRecordFields(schema, &op, columns, stream,
                                [&schema](int16_t field) { return IsSousOpsCount(schema, field); });
}

void QLMWriteSousOperationFields(QLMCompte& compte, const SousOperation& sousOp, CPImExStructure& columns,
                                 CPFormattedStream& stream)
{
    QLMSousOpDataStructure schema(&compte.GetModelObject());
    // The operation's column list is looked up in the sub-operation schema, so a column unknown
    // there gives an empty cell and the lines stay aligned. With no count test the result is false
    // and is dropped.
    QLMWriteRecordFields(schema, &sousOp, columns, stream, nullptr);
}

namespace {

// The title line, then each operation that next gives with its sub-operations
// when the count column is there; total sizes the progress.
void ExportText(QLMCompte& compte, CPImExStructure& columns, CPFormattedStream& stream, int32_t total,
                const std::function<bool(Operation&)>& next)
{
    QLMWriteColumnTitles(columns, stream);

    Str255 message;
    CPSetProgressDialog progress(CPGetIndString(353, 26, message), 0, 0);
    int32_t written = 0;
    auto advance = [&] {
        // Sub-operations advance written but total may count operations only, so the minimum caps
        // the value at 100: with total 50, written 10 gives 20 and written 60 gives 100. A total
        // of 0 skips the division.
        if (total > 0)
            progress.SetValue(int16_t(std::min<int32_t>(written, total) * 100 / total));
        ++written;
    };
    Operation op;
    while (next(op)) {
        // The write stands first in the condition, so the operation's line goes out whatever
        // follows and comes before its sub-operations. These are read only if a count column
        // exists and the count is above 0.
        if (QLMWriteOperationFields(compte, op, columns, stream) && op.Get(Operation::sousOpsNbr) > 0) {
            SousOperation sousOp;
            uint32_t sousPosition = 0;
            for (bool s = compte.GetFirstSousOperation(op, sousOp, sousPosition); s;
                 s = compte.GetNextSousOperation(op, sousOp, sousPosition)) {
                QLMWriteSousOperationFields(compte, sousOp, columns, stream);
                advance();
            }
        }
        advance();
    }
    // advance shows the count before adding to it, so four plain operations end at 75; this
    // completes the bar.
    progress.SetValue(100);
}

} // namespace

void QLMExportOperationsText(QLMCompte& compte, CPImExStructure& columns, CPFormattedStream& stream)
{
    // Both variables outlive the single calls of the lambda, which resumes the walk from where the
    // previous call left position.
    uint32_t position = 0;
    bool first = true;
    ExportText(compte, columns, stream, compte.GetOperationCount(), [&](Operation& op) {
        const bool more = first ? compte.GetFirstOperation(op, position) : compte.GetNextOperation(op, position);
        first = false;
        return more;
    });
}

void QLMExportOperationsText(QLMCompte& compte, CPImExStructure& columns, CPFormattedStream& stream,
                             std::span<const uint32_t> positions)
{
    size_t next = 0;
    ExportText(compte, columns, stream, int32_t(positions.size()), [&](Operation& op) {
        if (next >= positions.size())
            return false;
        compte.ReadOperation(positions[next++], op);
        return true;
    });
}

bool QLMCompteDialogs::RunOperationsExport(QLMCompte& compte, std::vector<int16_t>& columns, bool& titleLine,
                                           int16_t& format)
{
    // Without a presenter the result is false and columns, titleLine and format keep the caller's
    // values.
    CPImExColumnPresenter* presenter = CPGetImExColumnPresenter();
    if (!presenter)
        return false;
    QLMOpDataStructure schema(&compte.GetModelObject());
    Str255 title;
    CPGetIndString(353, 26, title);
    // The button keeps its own "Exporter": "Exporter les opérations dans :" is the save panel's question.
    return presenter->RunExportWithFormat(title, nullptr, CPFieldNames(&schema), titleLine, columns, format);
}

void QLMExportOperationsToFile(QLMCompte& compte, const CPFileSpec& spec)
{
    QLMOpDataStructure schema(&compte.GetModelObject());
    CPImExStructure columns(&schema, true);
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    file.Open(2);
    // The text stream writes through file, so the file is closed only after the export has
    // finished.
    CPTabCrStream text(file, true);
    QLMExportOperationsText(compte, columns, text);
    file.Close();
}

CPRGBColor& QLMGetOperationColor(QLMCompte& compte, QLMCompteColors& colors, int16_t kind, uint8_t state,
                                 ResID categorie, ResID mode, int16_t fallbackKind, double amount, CPRGBColor& out,
                                 ResID affaire, ResID affectation)
{
    // The swap is made once: a fallback kind is not checked again for a zero mode or category.
    if ((kind == kQLMColorByMode && mode == 0) || (kind == kQLMColorByCategory && categorie == 0))
        kind = fallbackKind;
    int16_t id = -1;
    switch (kind) {
    case kQLMColorNone: id = 0; break;
    // Zero counts as positive: 0.0 gives id 2, -5.0 gives id 1.
    case kQLMColorBySign: id = amount >= 0.0 ? 2 : 1; break;
    case kQLMColorByState:
        // States map to consecutive ids from 3, so state 1 gives 4. A state above kOpPointe leaves
        // -1, hence no colour.
        if (state <= kOpPointe)
            id = int16_t(3 + state);
        break;
    case kQLMColorByCategory: id = RecordColorId<Categorie>(compte.GetCategoriesSet(), categorie); break;
    case kQLMColorByMode: id = RecordColorId<Mode>(compte.GetModesSet(), mode); break;
    case kQLMColorByDeal: id = RecordColorId<UserAffaire>(compte.GetAffairesSet(), affaire); break;
    case kQLMColorByAllocation: id = RecordColorId<Affectation>(compte.GetAffectationsSet(), affectation); break;
    default: break;
    }
    if (id >= 0) {
        // Read into a local first, so a colour that is not found leaves out untouched.
        CPRGBColor color;
        if (colors.GetColor(id, color))
            out = color;
    }
    return out;
}
