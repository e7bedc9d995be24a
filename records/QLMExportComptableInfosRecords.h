// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

#define QLM_FIELDS_CPComptaCompte(X) \
    X(numero, CPText<16>, 0, kText, true) \
    X(nom, CPText<256>, 16, kText, true)

struct CPComptaCompte : CPRecordBytes<272> {
    QLM_FIELDS_CPComptaCompte(CP_FIELD_HANDLE)
};
static_assert(sizeof(CPComptaCompte) == 272);
extern const CPRecordLayout kCPComptaCompteLayout;
void InitCPComptaCompte(CPComptaCompte& record);
void CPComptaCompteToFormat(CPComptaCompte& record, const CPDataFormat* format);
void CPComptaCompteFromFormat(CPComptaCompte& record, const CPDataFormat* format);
void FlipCPComptaCompte(CPComptaCompte& record);

#define QLM_FIELDS_QLMImportComptableInfos(X) \
    X(notUsed1, CPField<uint8_t>, 0, kByte, false) \
    X(formatPlan, CPField<uint8_t>, 1, kByte, false) \
    X(importExistingRudavar, CPField<uint8_t>, 2, kByte, false) \
    X(createTva, CPField<uint8_t>, 3, kByte, false) \
    X(notUsed2, CPField<uint8_t>, 4, kByte, false) \
    X(formatEcritures, CPField<uint8_t>, 5, kByte, false) \
    X(compteBanque, CPField<CPComptaCompte>, 6, kRecord, true, &kCPComptaCompteLayout)

struct QLMImportComptableInfos : CPRecordBytes<278> {
    QLM_FIELDS_QLMImportComptableInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMImportComptableInfos) == 278);
extern const CPRecordLayout kQLMImportComptableInfosLayout;
void InitQLMImportComptableInfos(QLMImportComptableInfos& record);
void QLMImportComptableInfosToFormat(QLMImportComptableInfos& record, const CPDataFormat* format);
void QLMImportComptableInfosFromFormat(QLMImportComptableInfos& record, const CPDataFormat* format);
void FlipQLMImportComptableInfos(QLMImportComptableInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMImportComptableInfosDefaults(QLMImportComptableInfos& record);

#define QLM_FIELDS_QLMExportComptableInfos(X) \
    X(formatEcritures, CPField<uint8_t>, 0, kByte, false) \
    X(exportSelection, CPField<uint8_t>, 1, kByte, false) \
    X(exportFrom, CPField<CPDate>, 2, kDate, true) \
    X(exportUpto, CPField<CPDate>, 6, kDate, true) \
    X(exportAchatVente, CPField<uint8_t>, 10, kByte, false) \
    X(exportBanque, CPField<uint8_t>, 11, kByte, false) \
    X(journalAchat, CPText<5>, 12, kText, true) \
    X(journalVente, CPText<5>, 18, kText, true) \
    X(journalANBanque, CPText<5>, 24, kText, true) \
    X(journalOD, CPText<5>, 30, kText, true) \
    X(compteClient, CPField<CPComptaCompte>, 36, kRecord, true, &kCPComptaCompteLayout) \
    X(compteFournisseur, CPField<CPComptaCompte>, 308, kRecord, true, &kCPComptaCompteLayout) \
    X(compteBanque, CPField<CPComptaCompte>, 580, kRecord, true, &kCPComptaCompteLayout) \
    X(compteCharges, CPField<CPComptaCompte>, 852, kRecord, true, &kCPComptaCompteLayout) \
    X(compteProduits, CPField<CPComptaCompte>, 1124, kRecord, true, &kCPComptaCompteLayout) \
    X(compteTvaDeductible, CPField<CPComptaCompte>, 1396, kRecord, true, &kCPComptaCompteLayout) \
    X(compteTvaRecuperee, CPField<CPComptaCompte>, 1668, kRecord, true, &kCPComptaCompteLayout) \
    X(formatPlan, CPField<uint8_t>, 1940, kByte, false) \
    X(whichRudavar, CPField<uint8_t>, 1941, kByte, false) \
    X(aNouveaux, CPField<uint8_t>, 1942, kByte, false)

struct QLMExportComptableInfos : CPRecordBytes<1944> {
    QLM_FIELDS_QLMExportComptableInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMExportComptableInfos) == 1944);
extern const CPRecordLayout kQLMExportComptableInfosLayout;
void InitQLMExportComptableInfos(QLMExportComptableInfos& record);
void QLMExportComptableInfosToFormat(QLMExportComptableInfos& record, const CPDataFormat* format);
void QLMExportComptableInfosFromFormat(QLMExportComptableInfos& record, const CPDataFormat* format);
void FlipQLMExportComptableInfos(QLMExportComptableInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMExportComptableInfosDefaults(QLMExportComptableInfos& record);

#define QLM_FIELDS_QLMDossierComptableInfos(X) \
    X(debutExercice, CPField<CPDate>, 0, kDate, true) \
    X(finExercice, CPField<CPDate>, 4, kDate, true) \
    X(cabinet, CPText<32>, 8, kText, true) \
    X(comptable, CPText<64>, 40, kText, true) \
    X(optionLetter, CPField<uint8_t>, 104, kByte, false) \
    X(optionListePieces, CPField<uint8_t>, 105, kByte, false) \
    X(optionModificationsTVA, CPField<uint8_t>, 106, kByte, false) \
    X(optionEmployes, CPField<uint8_t>, 107, kByte, false)

struct QLMDossierComptableInfos : CPRecordBytes<108> {
    QLM_FIELDS_QLMDossierComptableInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMDossierComptableInfos) == 108);
extern const CPRecordLayout kQLMDossierComptableInfosLayout;
void InitQLMDossierComptableInfos(QLMDossierComptableInfos& record);
void QLMDossierComptableInfosToFormat(QLMDossierComptableInfos& record, const CPDataFormat* format);
void QLMDossierComptableInfosFromFormat(QLMDossierComptableInfos& record, const CPDataFormat* format);
void FlipQLMDossierComptableInfos(QLMDossierComptableInfos& record);

#define QLM_FIELDS_QLMHonorairesReportInfos(X) \
    X(debut, CPField<CPDate>, 0, kDate, true) \
    X(fin, CPField<CPDate>, 4, kDate, true) \
    X(whichRudavar, CPField<uint8_t>, 8, kByte, false)

struct QLMHonorairesReportInfos : CPRecordBytes<10> {
    QLM_FIELDS_QLMHonorairesReportInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMHonorairesReportInfos) == 10);
extern const CPRecordLayout kQLMHonorairesReportInfosLayout;
void InitQLMHonorairesReportInfos(QLMHonorairesReportInfos& record);
void QLMHonorairesReportInfosToFormat(QLMHonorairesReportInfos& record, const CPDataFormat* format);
void QLMHonorairesReportInfosFromFormat(QLMHonorairesReportInfos& record, const CPDataFormat* format);
void FlipQLMHonorairesReportInfos(QLMHonorairesReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMHonorairesReportInfosDefaults(QLMHonorairesReportInfos& record);

#define QLM_FIELDS_QLMCategoriesReportInfos(X) \
    X(debut, CPField<CPDate>, 0, kDate, true) \
    X(fin, CPField<CPDate>, 4, kDate, true) \
    X(whichRudavar, CPField<uint8_t>, 8, kByte, false) \
    X(datePointage, CPField<uint8_t>, 9, kByte, false)

struct QLMCategoriesReportInfos : CPRecordBytes<10> {
    QLM_FIELDS_QLMCategoriesReportInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCategoriesReportInfos) == 10);
extern const CPRecordLayout kQLMCategoriesReportInfosLayout;
void InitQLMCategoriesReportInfos(QLMCategoriesReportInfos& record);
void QLMCategoriesReportInfosToFormat(QLMCategoriesReportInfos& record, const CPDataFormat* format);
void QLMCategoriesReportInfosFromFormat(QLMCategoriesReportInfos& record, const CPDataFormat* format);
void FlipQLMCategoriesReportInfos(QLMCategoriesReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCategoriesReportInfosDefaults(QLMCategoriesReportInfos& record);

#define QLM_FIELDS_QLMTiersReportInfos(X) \
    X(debut, CPField<CPDate>, 0, kDate, true) \
    X(fin, CPField<CPDate>, 4, kDate, true) \
    X(whichRudavar, CPField<uint8_t>, 8, kByte, false)

struct QLMTiersReportInfos : CPRecordBytes<10> {
    QLM_FIELDS_QLMTiersReportInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMTiersReportInfos) == 10);
extern const CPRecordLayout kQLMTiersReportInfosLayout;
void InitQLMTiersReportInfos(QLMTiersReportInfos& record);
void QLMTiersReportInfosToFormat(QLMTiersReportInfos& record, const CPDataFormat* format);
void QLMTiersReportInfosFromFormat(QLMTiersReportInfos& record, const CPDataFormat* format);
void FlipQLMTiersReportInfos(QLMTiersReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMTiersReportInfosDefaults(QLMTiersReportInfos& record);

#define QLM_FIELDS_QLMTVAReportInfos(X) \
    X(debut, CPField<CPDate>, 0, kDate, true) \
    X(fin, CPField<CPDate>, 4, kDate, true) \
    X(whichRudavar, CPField<uint8_t>, 8, kByte, false) \
    X(sortByDateTva, CPField<uint8_t>, 9, kByte, false)

struct QLMTVAReportInfos : CPRecordBytes<10> {
    QLM_FIELDS_QLMTVAReportInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMTVAReportInfos) == 10);
extern const CPRecordLayout kQLMTVAReportInfosLayout;
void InitQLMTVAReportInfos(QLMTVAReportInfos& record);
void QLMTVAReportInfosToFormat(QLMTVAReportInfos& record, const CPDataFormat* format);
void QLMTVAReportInfosFromFormat(QLMTVAReportInfos& record, const CPDataFormat* format);
void FlipQLMTVAReportInfos(QLMTVAReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMTVAReportInfosDefaults(QLMTVAReportInfos& record);

#define QLM_FIELDS_QLMLivreRudavarInfos(X) \
    X(debut, CPField<CPDate>, 0, kDate, true) \
    X(fin, CPField<CPDate>, 4, kDate, true) \
    X(whichRudavar, CPField<uint8_t>, 8, kByte, false) \
    X(type, CPField<uint8_t>, 9, kByte, false)

struct QLMLivreRudavarInfos : CPRecordBytes<10> {
    QLM_FIELDS_QLMLivreRudavarInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMLivreRudavarInfos) == 10);
extern const CPRecordLayout kQLMLivreRudavarInfosLayout;
void InitQLMLivreRudavarInfos(QLMLivreRudavarInfos& record);
void QLMLivreRudavarInfosToFormat(QLMLivreRudavarInfos& record, const CPDataFormat* format);
void QLMLivreRudavarInfosFromFormat(QLMLivreRudavarInfos& record, const CPDataFormat* format);
void FlipQLMLivreRudavarInfos(QLMLivreRudavarInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMLivreRudavarInfosDefaults(QLMLivreRudavarInfos& record);
