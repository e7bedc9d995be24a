/*
 * Describes three fixed-size records by field tables and converts them, in place, to and from a
 * file's data format. Each table expands from the header's field list that also declares the
 * record's fields, so a field is added in one place. The table settings get starting values too,
 * and the loans set takes its wording from the application's string lists.
 */
#include "documents/QLMSharedDocumentSets.h"

#include "core/CPStringLists.h"

namespace {

constexpr CPFieldDesc kPointFields[] = {QLM_FIELDS_CPPointRecord(CP_FIELD_ROW)};
// Checked against the record's size while compiling, so a table that does not fit stops the build.
static_assert(CPCheckFieldTable(kPointFields, CPPointRecord::kSize));
// constinit has the layout ready before any constructor of a static object runs, in whatever file.
constinit const CPRecordLayout kPointLayout{"Point", CPPointRecord::kSize, kPointFields, nullptr};

constexpr CPFieldDesc kWindowPosFields[] = {QLM_FIELDS_CPWindowPos(CP_FIELD_ROW)};
static_assert(CPCheckFieldTable(kWindowPosFields, CPWindowPos::kSize));
constinit const CPRecordLayout kWindowPosLayout{"CPWindowPos", CPWindowPos::kSize, kWindowPosFields, nullptr};

constexpr CPFieldDesc kTableFields[] = {QLM_FIELDS_CPTableDisplayInfos(CP_FIELD_ROW)};
static_assert(CPCheckFieldTable(kTableFields, CPTableDisplayInfos::kSize));
constinit const CPRecordLayout kTableLayout{"CPTableDisplayInfos", CPTableDisplayInfos::kSize, kTableFields, nullptr};

// GetItemsLabel and GetDefaultName both read this list, at 55 and 56.
constexpr int16_t kLoanLabelsList = 359;

} // namespace

void InitCPPointRecord(CPPointRecord& r) { r.Clear(); }
// The record's own bytes change: convert a copy if the fields are still to be read.
void CPPointRecordToFormat(CPPointRecord& r, const CPDataFormat* f) { CPRecordToFormat(kPointLayout, r.Bytes(), f); }
void CPPointRecordFromFormat(CPPointRecord& r, const CPDataFormat* f) { CPRecordFromFormat(kPointLayout, r.Bytes(), f); }

void InitCPWindowPos(CPWindowPos& r) { r.Clear(); }
void CPWindowPosToFormat(CPWindowPos& r, const CPDataFormat* f) { CPRecordToFormat(kWindowPosLayout, r.Bytes(), f); }
void CPWindowPosFromFormat(CPWindowPos& r, const CPDataFormat* f)
{
    CPRecordFromFormat(kWindowPosLayout, r.Bytes(), f);
}

void InitCPTableDisplayInfos(CPTableDisplayInfos& r)
{
    // Clear comes first, or it would wipe the values below. TextFont, Dividers and
    // SwapRowsAndColumns keep what it leaves.
    r.Clear();
    // Each starting size lies within its own Min and Max: ColumnWidth is 100, between 20 and 150.
    r.Set(CPTableDisplayInfos::ColumnHeaderHeight, 20);
    r.Set(CPTableDisplayInfos::RowHeaderWidth, 120);
    r.Set(CPTableDisplayInfos::ColumnWidth, 100);
    r.Set(CPTableDisplayInfos::RowHeight, 20);
    r.Set(CPTableDisplayInfos::ColumnHeaderHeightMin, 10);
    r.Set(CPTableDisplayInfos::RowHeaderWidthMin, 20);
    r.Set(CPTableDisplayInfos::ColumnWidthMin, 20);
    r.Set(CPTableDisplayInfos::RowHeightMin, 10);
    r.Set(CPTableDisplayInfos::ColumnHeaderHeightMax, 80);
    r.Set(CPTableDisplayInfos::RowHeaderWidthMax, 300);
    r.Set(CPTableDisplayInfos::ColumnWidthMax, 150);
    r.Set(CPTableDisplayInfos::RowHeightMax, 60);
    r.Set(CPTableDisplayInfos::NbOfLines, 1);
    r.Set(CPTableDisplayInfos::TextSize, 12);
    r.Set(CPTableDisplayInfos::LineSymbols, 1);
}
void CPTableDisplayInfosToFormat(CPTableDisplayInfos& r, const CPDataFormat* f)
{
    CPRecordToFormat(kTableLayout, r.Bytes(), f);
}
void CPTableDisplayInfosFromFormat(CPTableDisplayInfos& r, const CPDataFormat* f)
{
    CPRecordFromFormat(kTableLayout, r.Bytes(), f);
}

StringPtr QLMPlacementEmpruntSet::GetItemsLabel(StringPtr outLabel)
{
    return GetAppListString(kLoanLabelsList, 55, outLabel);
}

StringPtr QLMPlacementEmpruntSet::GetDefaultName(StringPtr outName)
{
    return GetAppListString(kLoanLabelsList, 56, outName);
}
