// The sets that accounts and groups keep the same way: window and dialog
// positions, page setups, module display settings, table layouts, sticky
// notes and (in accounts) loans and savings. Each stores its records by the
// id its user chooses, converted to the file's byte order.
#pragma once

#include "documents/QLMStoredRecord.h"
#include "records/OperationAuto.h"
#include "records/QLMCompteListPrefs.h"

// A dialog position: vertical, horizontal.
#define QLM_FIELDS_CPPointRecord(X) \
    X(v, CPField<int16_t>, 0, kShort, true) \
    X(h, CPField<int16_t>, 2, kShort, true)
struct CPPointRecord : CPRecordBytes<4> {
    QLM_FIELDS_CPPointRecord(CP_FIELD_HANDLE)
};
void InitCPPointRecord(CPPointRecord& record);
void CPPointRecordToFormat(CPPointRecord& record, const CPDataFormat* format);
void CPPointRecordFromFormat(CPPointRecord& record, const CPDataFormat* format);

// Eight values that the window owners keep for a window.
#define QLM_FIELDS_CPWindowPos(X) X(values, CP_TYPE(CPFieldArray<int16_t, 8>), 0, kShort, true)
struct CPWindowPos : CPRecordBytes<16> {
    QLM_FIELDS_CPWindowPos(CP_FIELD_HANDLE)
};
void InitCPWindowPos(CPWindowPos& record);
void CPWindowPosToFormat(CPWindowPos& record, const CPDataFormat* format);
void CPWindowPosFromFormat(CPWindowPos& record, const CPDataFormat* format);

// The display settings of one table view.
#define QLM_FIELDS_CPTableDisplayInfos(X) \
    X(ColumnHeaderHeight, CPField<int16_t>, 0, kShort, true) \
    X(RowHeaderWidth, CPField<int16_t>, 2, kShort, true) \
    X(ColumnWidth, CPField<int16_t>, 4, kShort, true) \
    X(RowHeight, CPField<int16_t>, 6, kShort, true) \
    X(ColumnHeaderHeightMin, CPField<int16_t>, 8, kShort, true) \
    X(RowHeaderWidthMin, CPField<int16_t>, 10, kShort, true) \
    X(ColumnWidthMin, CPField<int16_t>, 12, kShort, true) \
    X(RowHeightMin, CPField<int16_t>, 14, kShort, true) \
    X(ColumnHeaderHeightMax, CPField<int16_t>, 16, kShort, true) \
    X(RowHeaderWidthMax, CPField<int16_t>, 18, kShort, true) \
    X(ColumnWidthMax, CPField<int16_t>, 20, kShort, true) \
    X(RowHeightMax, CPField<int16_t>, 22, kShort, true) \
    X(NbOfLines, CPField<int16_t>, 24, kShort, true) \
    X(TextFont, CPField<uint16_t>, 26, kShort, true) \
    X(TextSize, CPField<uint16_t>, 28, kShort, true) \
    X(Dividers, CPField<uint8_t>, 30, kByte, false) \
    X(LineSymbols, CPField<uint8_t>, 31, kByte, false) \
    X(SwapRowsAndColumns, CPField<uint8_t>, 32, kByte, false)
struct CPTableDisplayInfos : CPRecordBytes<34> {
    QLM_FIELDS_CPTableDisplayInfos(CP_FIELD_HANDLE)
};
void InitCPTableDisplayInfos(CPTableDisplayInfos& record);
void CPTableDisplayInfosToFormat(CPTableDisplayInfos& record, const CPDataFormat* format);
void CPTableDisplayInfosFromFormat(CPTableDisplayInfos& record, const CPDataFormat* format);

QLM_STORED_RECORD(CPPointRecord)
QLM_STORED_RECORD(CPWindowPos)
QLM_STORED_RECORD(CPTableDisplayInfos)
QLM_STORED_RECORD(QLMModuleDisplayPrefs)
QLM_STORED_RECORD(QLMSmallNoteInfos)
QLM_STORED_RECORD(PlacementEmprunt)

// A typed shared set: its type is fixed, its records converted by their kind.
template <class T, uint32_t Type, bool UniqueNames>
class QLMSharedSet_T : public QLMStoredSet_T<T, CPResourceSet_T<T>> {
public:
    explicit QLMSharedSet_T(CPResourceStorage* storage) : QLMStoredSet_T<T, CPResourceSet_T<T>>(storage, Type) {}
    bool WantsUniqueNames() override { return UniqueNames; }
};

// A set of records of any size, stored as raw bytes.
template <uint32_t Type>
class QLMRawSharedSet : public CPResourceSet {
public:
    explicit QLMRawSharedSet(CPResourceStorage* storage) : CPResourceSet(storage, Type, -1) {}
    bool WantsUniqueNames() override { return false; }
};

using QLMDialogPosSet = QLMSharedSet_T<CPPointRecord, CPFourCC("DPOS"), true>;
using QLMWindowPosSet = QLMSharedSet_T<CPWindowPos, CPFourCC("WPOS"), true>;
using QLMModuleDisplayPrefsSet = QLMSharedSet_T<QLMModuleDisplayPrefs, CPFourCC("MODD"), false>;
using QLMSmallNotesInfosSet = QLMSharedSet_T<QLMSmallNoteInfos, CPFourCC("NotI"), false>;
using QLMTablePrefsSet = QLMSharedSet_T<CPTableDisplayInfos, CPFourCC("CALC"), true>;
using QLMPageSetupSet = QLMRawSharedSet<CPFourCC("FMTX")>;
using QLMSmallNotesTextSet = QLMRawSharedSet<CPFourCC("NotT")>;
using QLMSmallNotesStyleSet = QLMRawSharedSet<CPFourCC("NotS")>;

// Loans and savings; automatic operations name them by id.
class QLMPlacementEmpruntSet : public QLMSharedSet_T<PlacementEmprunt, CPFourCC("PLEM"), true> {
public:
    using QLMSharedSet_T::QLMSharedSet_T;
    StringPtr GetItemsLabel(StringPtr outLabel) override;
    StringPtr GetDefaultName(StringPtr outName) override;
};
