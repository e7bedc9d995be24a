// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct CompteDataHeader : CPRecordBytes<18> {
    static constexpr CPField<uint32_t> marker{0};
    static constexpr CPField<uint8_t> type{4};
    static constexpr CPField<uint8_t> deleted{5};
    static constexpr CPField<CPDate> creation{6};
    static constexpr CPField<CPDate> modification{10};
    static constexpr CPField<int32_t> dataID{14};
};
static_assert(sizeof(CompteDataHeader) == 18);
extern const CPRecordLayout kCompteDataHeaderLayout;
void InitCompteDataHeader(CompteDataHeader& record);
void CompteDataHeaderToFormat(CompteDataHeader& record, const CPDataFormat* format);
void CompteDataHeaderFromFormat(CompteDataHeader& record, const CPDataFormat* format);
void FlipCompteDataHeader(CompteDataHeader& record);

struct UserDataHeader : CPRecordBytes<18> {
    static constexpr CPField<uint32_t> marker{0};
    static constexpr CPField<uint8_t> type{4};
    static constexpr CPField<uint8_t> deleted{5};
    static constexpr CPField<CPDate> creation{6};
    static constexpr CPField<CPDate> modification{10};
    static constexpr CPField<int32_t> dataID{14};
};
static_assert(sizeof(UserDataHeader) == 18);
extern const CPRecordLayout kUserDataHeaderLayout;
void InitUserDataHeader(UserDataHeader& record);
void UserDataHeaderToFormat(UserDataHeader& record, const CPDataFormat* format);
void UserDataHeaderFromFormat(UserDataHeader& record, const CPDataFormat* format);
void FlipUserDataHeader(UserDataHeader& record);
