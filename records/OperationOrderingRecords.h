// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

#define QLM_FIELDS_QLMCompteListGroupPref(X) \
    X(classement, CPField<uint8_t>, 0, kByte, false) \
    X(extended, CPField<uint8_t>, 1, kByte, false) \
    X(data, CPField<CPRawBytes<8>>, 2, kRaw, false)

struct QLMCompteListGroupPref : CPRecordBytes<10> {
    QLM_FIELDS_QLMCompteListGroupPref(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteListGroupPref) == 10);
CP_RECORD_FUNCTIONS(QLMCompteListGroupPref)

#define QLM_FIELDS_ListDataItem(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(data, CPField<CPRawBytes<8>>, 2, kRaw, false)

struct ListDataItem : CPRecordBytes<10> {
    QLM_FIELDS_ListDataItem(CP_FIELD_HANDLE)
};
static_assert(sizeof(ListDataItem) == 10);
extern const CPRecordLayout kListDataItemLayout;
void ListDataItemToFormat(ListDataItem& record, const CPDataFormat* format);
void ListDataItemFromFormat(ListDataItem& record, const CPDataFormat* format);
void FlipListDataItem(ListDataItem& record);
