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
CP_RECORD_FUNCTIONS(CPComptaCompte)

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
CP_RECORD_FUNCTIONS(QLMImportComptableInfos)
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
CP_RECORD_FUNCTIONS(QLMExportComptableInfos)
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
CP_RECORD_FUNCTIONS(QLMDossierComptableInfos)

#define QLM_FIELDS_QLMHonorairesReportInfos(X) \
    X(debut, CPField<CPDate>, 0, kDate, true) \
    X(fin, CPField<CPDate>, 4, kDate, true) \
    X(whichRudavar, CPField<uint8_t>, 8, kByte, false)

struct QLMHonorairesReportInfos : CPRecordBytes<10> {
    QLM_FIELDS_QLMHonorairesReportInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMHonorairesReportInfos) == 10);
CP_RECORD_FUNCTIONS(QLMHonorairesReportInfos)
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
CP_RECORD_FUNCTIONS(QLMCategoriesReportInfos)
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
CP_RECORD_FUNCTIONS(QLMTiersReportInfos)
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
CP_RECORD_FUNCTIONS(QLMTVAReportInfos)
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
CP_RECORD_FUNCTIONS(QLMLivreRudavarInfos)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMLivreRudavarInfosDefaults(QLMLivreRudavarInfos& record);
