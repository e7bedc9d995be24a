// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

#define QLM_FIELDS_Immobilisation(X) \
    X(dateAchat, CPField<CPDate>, 0, kDate, true) \
    X(montantAchat, CPField<double>, 4, kDouble, true) \
    X(type, CPField<uint8_t>, 12, kByte, false) \
    X(duree, CPField<int32_t>, 14, kLong, true) \
    X(pourcentagePro, CPField<double>, 18, kDouble, true) \
    X(sortie, CPField<uint8_t>, 26, kByte, false) \
    X(dateSortie, CPField<CPDate>, 28, kDate, true) \
    X(montantCession, CPField<double>, 32, kDouble, true) \
    X(colorID, CPField<int16_t>, 40, kShort, true) \
    X(calcul360, CPField<uint8_t>, 42, kByte, false)

struct Immobilisation : CPRecordBytes<44> {
    QLM_FIELDS_Immobilisation(CP_FIELD_HANDLE)
};
static_assert(sizeof(Immobilisation) == 44);
CP_RECORD_FUNCTIONS(Immobilisation)

#define QLM_FIELDS_QLMUserImmosPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(finExercice, CPField<CPDate>, 4, kDate, true)

struct QLMUserImmosPrefs : CPRecordBytes<8> {
    QLM_FIELDS_QLMUserImmosPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserImmosPrefs) == 8);
CP_RECORD_FUNCTIONS(QLMUserImmosPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserImmosPrefsDefaults(QLMUserImmosPrefs& record);
