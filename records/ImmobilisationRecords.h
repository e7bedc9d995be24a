// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct Immobilisation : CPRecordBytes<44> {
    static constexpr CPField<CPDate> dateAchat{0};
    static constexpr CPField<double> montantAchat{4};
    static constexpr CPField<uint8_t> type{12};
    static constexpr CPField<int32_t> duree{14};
    static constexpr CPField<double> pourcentagePro{18};
    static constexpr CPField<uint8_t> sortie{26};
    static constexpr CPField<CPDate> dateSortie{28};
    static constexpr CPField<double> montantCession{32};
    static constexpr CPField<int16_t> colorID{40};
    static constexpr CPField<uint8_t> calcul360{42};
};
static_assert(sizeof(Immobilisation) == 44);
extern const CPRecordLayout kImmobilisationLayout;
void InitImmobilisation(Immobilisation& record);
void ImmobilisationToFormat(Immobilisation& record, const CPDataFormat* format);
void ImmobilisationFromFormat(Immobilisation& record, const CPDataFormat* format);
void FlipImmobilisation(Immobilisation& record);

struct QLMUserImmosPrefs : CPRecordBytes<8> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<CPDate> finExercice{4};
};
static_assert(sizeof(QLMUserImmosPrefs) == 8);
extern const CPRecordLayout kQLMUserImmosPrefsLayout;
void InitQLMUserImmosPrefs(QLMUserImmosPrefs& record);
void QLMUserImmosPrefsToFormat(QLMUserImmosPrefs& record, const CPDataFormat* format);
void QLMUserImmosPrefsFromFormat(QLMUserImmosPrefs& record, const CPDataFormat* format);
void FlipQLMUserImmosPrefs(QLMUserImmosPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserImmosPrefsDefaults(QLMUserImmosPrefs& record);
