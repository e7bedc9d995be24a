// Operations as tab/CR text: the line of an operation or a sub-operation by
// a column list, the export of every operation with its sub-operations, and
// the colour in which an operation is shown.
#pragma once

#include "core/CPTypes.h"
#include "records/Operation.h"

#include <functional>
#include <vector>
#include <span>

struct CPFileSpec;
struct CPRGBColor;
class CPDataStructure;
class CPFormattedStream;
class CPImExStructure;
class QLMCompte;

// One cell a column of the record through the schema, by field name (empty
// for a column that names no field); true when a column's field is the count
// isCount recognises (null: none), for the caller to write the sub-records.
bool QLMWriteRecordFields(CPDataStructure& schema, const void* record, CPImExStructure& columns,
                          CPFormattedStream& stream, const std::function<bool(int16_t)>& isCount);
// The field of each column (index 0 for column 1) found by name in the
// schema, 0 for a column that names none: found once for many records.
std::vector<int16_t> QLMFindColumnFields(CPDataStructure& schema, CPImExStructure& columns);
bool QLMWriteRecordFields(CPDataStructure& schema, const void* record, const std::vector<int16_t>& fields,
                          CPFormattedStream& stream, const std::function<bool(int16_t)>& isCount);
// The title record, when the column list asks for one.
void QLMWriteColumnTitles(CPImExStructure& columns, CPFormattedStream& stream);

// One line of the operation's fields, one cell a column, by field name;
// true when one column is the sub-operation count, for the caller to write
// the sub-operations after it.
bool QLMWriteOperationFields(QLMCompte& compte, const Operation& op, CPImExStructure& columns,
                             CPFormattedStream& stream);
void QLMWriteSousOperationFields(QLMCompte& compte, const SousOperation& sousOp, CPImExStructure& columns,
                                 CPFormattedStream& stream);

// A title line when the column list asks for one, then every live operation
// and, when the count column is there, its sub-operations; with a progress
// dialog.
void QLMExportOperationsText(QLMCompte& compte, CPImExStructure& columns, CPFormattedStream& stream);
// The same over the operations at those positions, in that order.
void QLMExportOperationsText(QLMCompte& compte, CPImExStructure& columns, CPFormattedStream& stream,
                             std::span<const uint32_t> positions);
// Every field in schema order, with a title line, into a new text file.
void QLMExportOperationsToFile(QLMCompte& compte, const CPFileSpec& spec);

// The group's colours by id; false when there is none of that id.
class QLMCompteColors {
public:
    virtual ~QLMCompteColors() = default;
    virtual bool GetColor(int16_t id, CPRGBColor& out) = 0;
};

enum QLMOperationColorKind : int16_t {
    kQLMColorNone = 0, kQLMColorBySign = 1, kQLMColorByState = 2, kQLMColorByCategory = 3, kQLMColorByMode = 4,
    kQLMColorByDeal = 7, kQLMColorByAllocation = 8,
};

// The colour of an operation; out stays as it was where none is given.
CPRGBColor& QLMGetOperationColor(QLMCompte& compte, QLMCompteColors& colors, int16_t kind, uint8_t state,
                                 ResID categorie, ResID mode, int16_t fallbackKind, double amount, CPRGBColor& out,
                                 ResID affaire = 0, ResID affectation = 0);
