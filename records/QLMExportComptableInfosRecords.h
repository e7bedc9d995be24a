// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

struct CPComptaCompte : CPRecordBytes<272> {
    static constexpr CPText<16> numero{0};
    static constexpr CPText<256> nom{16};
};
static_assert(sizeof(CPComptaCompte) == 272);
extern const CPRecordLayout kCPComptaCompteLayout;
void InitCPComptaCompte(CPComptaCompte& record);
void CPComptaCompteToFormat(CPComptaCompte& record, const CPDataFormat* format);
void CPComptaCompteFromFormat(CPComptaCompte& record, const CPDataFormat* format);
void FlipCPComptaCompte(CPComptaCompte& record);

struct QLMImportComptableInfos : CPRecordBytes<278> {
    static constexpr CPField<uint8_t> notUsed1{0};
    static constexpr CPField<uint8_t> formatPlan{1};
    static constexpr CPField<uint8_t> importExistingRudavar{2};
    static constexpr CPField<uint8_t> createTva{3};
    static constexpr CPField<uint8_t> notUsed2{4};
    static constexpr CPField<uint8_t> formatEcritures{5};
    static constexpr CPField<CPComptaCompte> compteBanque{6};
};
static_assert(sizeof(QLMImportComptableInfos) == 278);
extern const CPRecordLayout kQLMImportComptableInfosLayout;
void InitQLMImportComptableInfos(QLMImportComptableInfos& record);
void QLMImportComptableInfosToFormat(QLMImportComptableInfos& record, const CPDataFormat* format);
void QLMImportComptableInfosFromFormat(QLMImportComptableInfos& record, const CPDataFormat* format);
void FlipQLMImportComptableInfos(QLMImportComptableInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMImportComptableInfosDefaults(QLMImportComptableInfos& record);

struct QLMExportComptableInfos : CPRecordBytes<1944> {
    static constexpr CPField<uint8_t> formatEcritures{0};
    static constexpr CPField<uint8_t> exportSelection{1};
    static constexpr CPField<CPDate> exportFrom{2};
    static constexpr CPField<CPDate> exportUpto{6};
    static constexpr CPField<uint8_t> exportAchatVente{10};
    static constexpr CPField<uint8_t> exportBanque{11};
    static constexpr CPText<5> journalAchat{12};
    static constexpr CPText<5> journalVente{18};
    static constexpr CPText<5> journalANBanque{24};
    static constexpr CPText<5> journalOD{30};
    static constexpr CPField<CPComptaCompte> compteClient{36};
    static constexpr CPField<CPComptaCompte> compteFournisseur{308};
    static constexpr CPField<CPComptaCompte> compteBanque{580};
    static constexpr CPField<CPComptaCompte> compteCharges{852};
    static constexpr CPField<CPComptaCompte> compteProduits{1124};
    static constexpr CPField<CPComptaCompte> compteTvaDeductible{1396};
    static constexpr CPField<CPComptaCompte> compteTvaRecuperee{1668};
    static constexpr CPField<uint8_t> formatPlan{1940};
    static constexpr CPField<uint8_t> whichRudavar{1941};
    static constexpr CPField<uint8_t> aNouveaux{1942};
};
static_assert(sizeof(QLMExportComptableInfos) == 1944);
extern const CPRecordLayout kQLMExportComptableInfosLayout;
void InitQLMExportComptableInfos(QLMExportComptableInfos& record);
void QLMExportComptableInfosToFormat(QLMExportComptableInfos& record, const CPDataFormat* format);
void QLMExportComptableInfosFromFormat(QLMExportComptableInfos& record, const CPDataFormat* format);
void FlipQLMExportComptableInfos(QLMExportComptableInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMExportComptableInfosDefaults(QLMExportComptableInfos& record);

struct QLMDossierComptableInfos : CPRecordBytes<108> {
    static constexpr CPField<CPDate> debutExercice{0};
    static constexpr CPField<CPDate> finExercice{4};
    static constexpr CPText<32> cabinet{8};
    static constexpr CPText<64> comptable{40};
    static constexpr CPField<uint8_t> optionLetter{104};
    static constexpr CPField<uint8_t> optionListePieces{105};
    static constexpr CPField<uint8_t> optionModificationsTVA{106};
    static constexpr CPField<uint8_t> optionEmployes{107};
};
static_assert(sizeof(QLMDossierComptableInfos) == 108);
extern const CPRecordLayout kQLMDossierComptableInfosLayout;
void InitQLMDossierComptableInfos(QLMDossierComptableInfos& record);
void QLMDossierComptableInfosToFormat(QLMDossierComptableInfos& record, const CPDataFormat* format);
void QLMDossierComptableInfosFromFormat(QLMDossierComptableInfos& record, const CPDataFormat* format);
void FlipQLMDossierComptableInfos(QLMDossierComptableInfos& record);

struct QLMHonorairesReportInfos : CPRecordBytes<10> {
    static constexpr CPField<CPDate> debut{0};
    static constexpr CPField<CPDate> fin{4};
    static constexpr CPField<uint8_t> whichRudavar{8};
};
static_assert(sizeof(QLMHonorairesReportInfos) == 10);
extern const CPRecordLayout kQLMHonorairesReportInfosLayout;
void InitQLMHonorairesReportInfos(QLMHonorairesReportInfos& record);
void QLMHonorairesReportInfosToFormat(QLMHonorairesReportInfos& record, const CPDataFormat* format);
void QLMHonorairesReportInfosFromFormat(QLMHonorairesReportInfos& record, const CPDataFormat* format);
void FlipQLMHonorairesReportInfos(QLMHonorairesReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMHonorairesReportInfosDefaults(QLMHonorairesReportInfos& record);

struct QLMCategoriesReportInfos : CPRecordBytes<10> {
    static constexpr CPField<CPDate> debut{0};
    static constexpr CPField<CPDate> fin{4};
    static constexpr CPField<uint8_t> whichRudavar{8};
    static constexpr CPField<uint8_t> datePointage{9};
};
static_assert(sizeof(QLMCategoriesReportInfos) == 10);
extern const CPRecordLayout kQLMCategoriesReportInfosLayout;
void InitQLMCategoriesReportInfos(QLMCategoriesReportInfos& record);
void QLMCategoriesReportInfosToFormat(QLMCategoriesReportInfos& record, const CPDataFormat* format);
void QLMCategoriesReportInfosFromFormat(QLMCategoriesReportInfos& record, const CPDataFormat* format);
void FlipQLMCategoriesReportInfos(QLMCategoriesReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMCategoriesReportInfosDefaults(QLMCategoriesReportInfos& record);

struct QLMTiersReportInfos : CPRecordBytes<10> {
    static constexpr CPField<CPDate> debut{0};
    static constexpr CPField<CPDate> fin{4};
    static constexpr CPField<uint8_t> whichRudavar{8};
};
static_assert(sizeof(QLMTiersReportInfos) == 10);
extern const CPRecordLayout kQLMTiersReportInfosLayout;
void InitQLMTiersReportInfos(QLMTiersReportInfos& record);
void QLMTiersReportInfosToFormat(QLMTiersReportInfos& record, const CPDataFormat* format);
void QLMTiersReportInfosFromFormat(QLMTiersReportInfos& record, const CPDataFormat* format);
void FlipQLMTiersReportInfos(QLMTiersReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMTiersReportInfosDefaults(QLMTiersReportInfos& record);

struct QLMTVAReportInfos : CPRecordBytes<10> {
    static constexpr CPField<CPDate> debut{0};
    static constexpr CPField<CPDate> fin{4};
    static constexpr CPField<uint8_t> whichRudavar{8};
    static constexpr CPField<uint8_t> sortByDateTva{9};
};
static_assert(sizeof(QLMTVAReportInfos) == 10);
extern const CPRecordLayout kQLMTVAReportInfosLayout;
void InitQLMTVAReportInfos(QLMTVAReportInfos& record);
void QLMTVAReportInfosToFormat(QLMTVAReportInfos& record, const CPDataFormat* format);
void QLMTVAReportInfosFromFormat(QLMTVAReportInfos& record, const CPDataFormat* format);
void FlipQLMTVAReportInfos(QLMTVAReportInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMTVAReportInfosDefaults(QLMTVAReportInfos& record);

struct QLMLivreRudavarInfos : CPRecordBytes<10> {
    static constexpr CPField<CPDate> debut{0};
    static constexpr CPField<CPDate> fin{4};
    static constexpr CPField<uint8_t> whichRudavar{8};
    static constexpr CPField<uint8_t> type{9};
};
static_assert(sizeof(QLMLivreRudavarInfos) == 10);
extern const CPRecordLayout kQLMLivreRudavarInfosLayout;
void InitQLMLivreRudavarInfos(QLMLivreRudavarInfos& record);
void QLMLivreRudavarInfosToFormat(QLMLivreRudavarInfos& record, const CPDataFormat* format);
void QLMLivreRudavarInfosFromFormat(QLMLivreRudavarInfos& record, const CPDataFormat* format);
void FlipQLMLivreRudavarInfos(QLMLivreRudavarInfos& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMLivreRudavarInfosDefaults(QLMLivreRudavarInfos& record);
