// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

#define QLM_FIELDS_CompteDataHeader(X) \
    X(marker, CPField<uint32_t>, 0, kLong, true) \
    X(type, CPField<uint8_t>, 4, kByte, false) \
    X(deleted, CPField<uint8_t>, 5, kByte, false) \
    X(creation, CPField<CPDate>, 6, kDate, true) \
    X(modification, CPField<CPDate>, 10, kDate, true) \
    X(dataID, CPField<uint32_t>, 14, kLong, true)

struct CompteDataHeader : CPRecordBytes<18> {
    QLM_FIELDS_CompteDataHeader(CP_FIELD_HANDLE)
};
static_assert(sizeof(CompteDataHeader) == 18);
CP_RECORD_FUNCTIONS(CompteDataHeader)

#define QLM_FIELDS_UserDataHeader(X) \
    X(marker, CPField<uint32_t>, 0, kLong, true) \
    X(type, CPField<uint8_t>, 4, kByte, false) \
    X(deleted, CPField<uint8_t>, 5, kByte, false) \
    X(creation, CPField<CPDate>, 6, kDate, true) \
    X(modification, CPField<CPDate>, 10, kDate, true) \
    X(dataID, CPField<uint32_t>, 14, kLong, true)

struct UserDataHeader : CPRecordBytes<18> {
    QLM_FIELDS_UserDataHeader(CP_FIELD_HANDLE)
};
static_assert(sizeof(UserDataHeader) == 18);
CP_RECORD_FUNCTIONS(UserDataHeader)
