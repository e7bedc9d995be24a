// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct QLMCompteListGroupPref : CPRecordBytes<10> {
    static constexpr CPField<uint8_t> classement{0};
    static constexpr CPField<uint8_t> extended{1};
    static constexpr CPField<CPRawBytes<8>> data{2};
};
static_assert(sizeof(QLMCompteListGroupPref) == 10);
extern const CPRecordLayout kQLMCompteListGroupPrefLayout;
void InitQLMCompteListGroupPref(QLMCompteListGroupPref& record);
void QLMCompteListGroupPrefToFormat(QLMCompteListGroupPref& record, const CPDataFormat* format);
void QLMCompteListGroupPrefFromFormat(QLMCompteListGroupPref& record, const CPDataFormat* format);
void FlipQLMCompteListGroupPref(QLMCompteListGroupPref& record);

struct ListDataItem : CPRecordBytes<10> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<CPRawBytes<8>> data{2};
};
static_assert(sizeof(ListDataItem) == 10);
extern const CPRecordLayout kListDataItemLayout;
void ListDataItemToFormat(ListDataItem& record, const CPDataFormat* format);
void ListDataItemFromFormat(ListDataItem& record, const CPDataFormat* format);
void FlipListDataItem(ListDataItem& record);
