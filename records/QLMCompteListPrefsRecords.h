// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CategorieRecords.h"

#define QLM_FIELDS_QLMCompteListPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(classement1, CPField<uint8_t>, 4, kByte, false) \
    X(classement2, CPField<uint8_t>, 5, kByte, false) \
    X(rupture1, CPField<uint8_t>, 6, kByte, false) \
    X(rupture2, CPField<uint8_t>, 7, kByte, false) \
    X(colorMode, CPField<uint8_t>, 8, kByte, false) \
    X(showSoldes, CPField<uint8_t>, 9, kByte, false) \
    X(soldesMode, CPField<int16_t>, 10, kShort, true) \
    X(showTotaux, CPField<uint8_t>, 12, kByte, false) \
    X(showMode, CPField<uint8_t>, 13, kByte, false) \
    X(printFont, CPField<int16_t>, 14, kShort, true) \
    X(printSize, CPField<int16_t>, 16, kShort, true) \
    X(printTotaux, CPField<uint8_t>, 18, kByte, false) \
    X(pointageRemoveOp, CPField<uint8_t>, 19, kByte, false) \
    X(pointageKeepDate, CPField<uint8_t>, 20, kByte, false) \
    X(pointageDate, CPField<CPDate>, 22, kDate, true) \
    X(pointageReleve, CPText<6>, 26, kText, true) \
    X(remiseInfos, CPField<RemiseInfos>, 32, kRecord, true, &kRemiseInfosLayout) \
    X(clickMode, CPField<uint8_t>, 44, kByte, false) \
    X(saisieRapide, CPField<uint8_t>, 45, kByte, false) \
    X(controleDatePointage, CPField<uint8_t>, 46, kByte, false) \
    X(displayGroups, CPField<uint8_t>, 47, kByte, false) \
    X(ascendant1, CPField<uint8_t>, 48, kByte, false) \
    X(ascendant2, CPField<uint8_t>, 49, kByte, false) \
    X(dateParDefautPassee, CPField<uint8_t>, 50, kByte, false)

struct QLMCompteListPrefs : CPRecordBytes<52> {
    QLM_FIELDS_QLMCompteListPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteListPrefs) == 52);
CP_RECORD_FUNCTIONS(QLMCompteListPrefs)

#define QLM_FIELDS_QLMCompteBilanPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showObjectifs, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true)

struct QLMCompteBilanPrefs : CPRecordBytes<20> {
    QLM_FIELDS_QLMCompteBilanPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteBilanPrefs) == 20);
CP_RECORD_FUNCTIONS(QLMCompteBilanPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteBilanPrefsDefaults(QLMCompteBilanPrefs& record);

#define QLM_FIELDS_QLMCompteFiltresPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showAverage, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true) \
    X(setID, CPField<int16_t>, 20, kShort, true)

struct QLMCompteFiltresPrefs : CPRecordBytes<22> {
    QLM_FIELDS_QLMCompteFiltresPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteFiltresPrefs) == 22);
CP_RECORD_FUNCTIONS(QLMCompteFiltresPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteFiltresPrefsDefaults(QLMCompteFiltresPrefs& record);

#define QLM_FIELDS_QLMCompteAffectationsPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showObjectifs, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true) \
    X(display_ttc, CPField<uint8_t>, 20, kByte, false)

struct QLMCompteAffectationsPrefs : CPRecordBytes<22> {
    QLM_FIELDS_QLMCompteAffectationsPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteAffectationsPrefs) == 22);
CP_RECORD_FUNCTIONS(QLMCompteAffectationsPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteAffectationsPrefsDefaults(QLMCompteAffectationsPrefs& record);

#define QLM_FIELDS_QLMCompteBilanCroisePrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showObjectifs, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true) \
    X(display_ttc, CPField<uint8_t>, 20, kByte, false)

struct QLMCompteBilanCroisePrefs : CPRecordBytes<22> {
    QLM_FIELDS_QLMCompteBilanCroisePrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteBilanCroisePrefs) == 22);
CP_RECORD_FUNCTIONS(QLMCompteBilanCroisePrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteBilanCroisePrefsDefaults(QLMCompteBilanCroisePrefs& record);

#define QLM_FIELDS_QLMCompteTitresPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showFisc, CPField<uint8_t>, 7, kByte, false) \
    X(autoUpdate, CPField<uint8_t>, 8, kByte, false) \
    X(autoFileRefID, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true)

struct QLMCompteTitresPrefs : CPRecordBytes<20> {
    QLM_FIELDS_QLMCompteTitresPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteTitresPrefs) == 20);
CP_RECORD_FUNCTIONS(QLMCompteTitresPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteTitresPrefsDefaults(QLMCompteTitresPrefs& record);

#define QLM_FIELDS_QLMCompteTresorPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(horizZoom, CPField<int16_t>, 8, kShort, true) \
    X(vertZoom, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true) \
    X(showGrid, CPField<uint8_t>, 20, kByte, false) \
    X(showSimulation, CPField<uint8_t>, 21, kByte, false) \
    X(simuOffset, CPField<int16_t>, 22, kShort, true) \
    X(simuDate, CPField<CPDate>, 24, kDate, true)

struct QLMCompteTresorPrefs : CPRecordBytes<28> {
    QLM_FIELDS_QLMCompteTresorPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteTresorPrefs) == 28);
CP_RECORD_FUNCTIONS(QLMCompteTresorPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCompteTresorPrefsDefaults(QLMCompteTresorPrefs& record);

#define QLM_FIELDS_QLMCompteNotesPrefs(X) \
    X(defaultNote, CPField<int16_t>, 0, kShort, true)

struct QLMCompteNotesPrefs : CPRecordBytes<2> {
    QLM_FIELDS_QLMCompteNotesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteNotesPrefs) == 2);
CP_RECORD_FUNCTIONS(QLMCompteNotesPrefs)

#define QLM_FIELDS_QLMCompteRelevesPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false)

struct QLMCompteRelevesPrefs : CPRecordBytes<4> {
    QLM_FIELDS_QLMCompteRelevesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteRelevesPrefs) == 4);
CP_RECORD_FUNCTIONS(QLMCompteRelevesPrefs)

#define QLM_FIELDS_QLMCompteInternetPrefs(X) \
    X(solde, CPField<double>, 0, kDouble, true) \
    X(date, CPField<CPDate>, 8, kDate, true) \
    X(showPrevu, CPField<uint8_t>, 12, kByte, false) \
    X(defaultActionPointer, CPField<uint8_t>, 13, kByte, false) \
    X(deleteAfterDater, CPField<uint8_t>, 14, kByte, false) \
    X(encoursMode, CPField<int16_t>, 16, kShort, true) \
    X(importDate, CPField<CPDate>, 18, kDate, true) \
    X(askImportSolde, CPField<uint8_t>, 22, kByte, false) \
    X(deleteImportFile, CPField<uint8_t>, 23, kByte, false) \
    X(scriptAliasId, CPField<int16_t>, 24, kShort, true) \
    X(dividerPos, CPField<int16_t>, 26, kShort, true) \
    X(classement1, CPField<uint8_t>, 28, kByte, false) \
    X(classement2, CPField<uint8_t>, 29, kByte, false) \
    X(colorMode, CPField<uint8_t>, 30, kByte, false) \
    X(ascendant1, CPField<uint8_t>, 31, kByte, false) \
    X(ascendant2, CPField<uint8_t>, 32, kByte, false) \
    X(americanDates, CPField<uint8_t>, 33, kByte, false)

struct QLMCompteInternetPrefs : CPRecordBytes<34> {
    QLM_FIELDS_QLMCompteInternetPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteInternetPrefs) == 34);
CP_RECORD_FUNCTIONS(QLMCompteInternetPrefs)

#define QLM_FIELDS_QLMCompteEcheancierPrefs(X) \
    X(hasSeuilOpPositif, CPField<uint8_t>, 0, kByte, false) \
    X(seuilOpPositif, CPField<double>, 2, kDouble, true) \
    X(hasSeuilOpNegatif, CPField<uint8_t>, 10, kByte, false) \
    X(seuilOpNegatif, CPField<double>, 12, kDouble, true) \
    X(hasSeuilSoldePositif, CPField<uint8_t>, 20, kByte, false) \
    X(seuilSoldePositif, CPField<double>, 22, kDouble, true) \
    X(hasSeuilSoldeNegatif, CPField<uint8_t>, 30, kByte, false) \
    X(seuilSoldeNegatif, CPField<double>, 32, kDouble, true)

struct QLMCompteEcheancierPrefs : CPRecordBytes<40> {
    QLM_FIELDS_QLMCompteEcheancierPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteEcheancierPrefs) == 40);
CP_RECORD_FUNCTIONS(QLMCompteEcheancierPrefs)

#define QLM_FIELDS_QLMComptePointagePrefs(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(url, CPText<256>, 2, kText, true) \
    X(script, CPText<256>, 258, kText, true) \
    X(paramsNbr, CPField<int16_t>, 514, kShort, true) \
    X(params, CP_TYPE(CPTextArray<256, 5>), 516, kText, false, CP_SECRET) \
    X(login, CPText<256>, 1796, kText, true, CP_SECRET) \
    X(crypt, CPField<uint8_t>, 2052, kByte, false) \
    X(password, CPText<256>, 2054, kText, true, CP_SECRET)

struct QLMComptePointagePrefs : CPRecordBytes<2310> {
    QLM_FIELDS_QLMComptePointagePrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMComptePointagePrefs) == 2310);
CP_RECORD_FUNCTIONS(QLMComptePointagePrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMComptePointagePrefsDefaults(QLMComptePointagePrefs& record);

#define QLM_FIELDS_QLMComptePalmPrefs(X) \
    X(enabled, CPField<uint8_t>, 0, kByte, false) \
    X(linkID, CPField<int32_t>, 2, kLong, true) \
    X(lastUpdate, CPField<CPDate>, 6, kDate, true) \
    X(userName, CPText<256>, 10, kText, true) \
    X(exportEnBanque, CPField<uint8_t>, 266, kByte, false) \
    X(exportReel, CPField<uint8_t>, 267, kByte, false) \
    X(exportFinal, CPField<uint8_t>, 268, kByte, false)

struct QLMComptePalmPrefs : CPRecordBytes<270> {
    QLM_FIELDS_QLMComptePalmPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMComptePalmPrefs) == 270);
CP_RECORD_FUNCTIONS(QLMComptePalmPrefs)

#define QLM_FIELDS_QLMRudavaRynchroMobilePrefs(X) \
    X(synchronized, CPField<uint8_t>, 0, kByte, false) \
    X(opAdded, CPField<uint8_t>, 1, kByte, false) \
    X(opModified, CPField<uint8_t>, 2, kByte, false) \
    X(opDeleted, CPField<uint8_t>, 3, kByte, false) \
    X(sousOpAdded, CPField<uint8_t>, 4, kByte, false) \
    X(sousOpModified, CPField<uint8_t>, 5, kByte, false) \
    X(sousOpDeleted, CPField<uint8_t>, 6, kByte, false)

struct QLMRudavaRynchroMobilePrefs : CPRecordBytes<7> {
    QLM_FIELDS_QLMRudavaRynchroMobilePrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMRudavaRynchroMobilePrefs) == 7);
CP_RECORD_FUNCTIONS(QLMRudavaRynchroMobilePrefs)

#define QLM_FIELDS_QLMSmallNoteInfos(X) \
    X(position, CPField<CPRect>, 0, kShort, true) \
    X(color, CPField<int32_t>, 8, kLong, true)

struct QLMSmallNoteInfos : CPRecordBytes<12> {
    QLM_FIELDS_QLMSmallNoteInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMSmallNoteInfos) == 12);
CP_RECORD_FUNCTIONS(QLMSmallNoteInfos)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMSmallNoteInfosDefaults(QLMSmallNoteInfos& record);

#define QLM_FIELDS_QLMDataViewerPrefs(X) \
    X(sortColumn, CPField<int16_t>, 0, kShort, true) \
    X(sortAscendant, CPField<uint8_t>, 2, kByte, false)

struct QLMDataViewerPrefs : CPRecordBytes<4> {
    QLM_FIELDS_QLMDataViewerPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMDataViewerPrefs) == 4);
CP_RECORD_FUNCTIONS(QLMDataViewerPrefs)

#define QLM_FIELDS_QLMModuleDisplayPrefs(X) \
    X(visible, CPField<uint8_t>, 0, kByte, false) \
    X(displayID, CPField<int32_t>, 2, kLong, true)

struct QLMModuleDisplayPrefs : CPRecordBytes<6> {
    QLM_FIELDS_QLMModuleDisplayPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMModuleDisplayPrefs) == 6);
CP_RECORD_FUNCTIONS(QLMModuleDisplayPrefs)

#define QLM_FIELDS_QLMGraphViewPrefs(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(color, CPField<uint8_t>, 1, kByte, false) \
    X(showGrid, CPField<uint8_t>, 2, kByte, false) \
    X(showLegend, CPField<uint8_t>, 3, kByte, false) \
    X(showValues, CPField<uint8_t>, 4, kByte, false) \
    X(showValue, CPField<uint8_t>, 5, kByte, false) \
    X(showPerCent, CPField<uint8_t>, 6, kByte, false)

struct QLMGraphViewPrefs : CPRecordBytes<7> {
    QLM_FIELDS_QLMGraphViewPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMGraphViewPrefs) == 7);
CP_RECORD_FUNCTIONS(QLMGraphViewPrefs)
