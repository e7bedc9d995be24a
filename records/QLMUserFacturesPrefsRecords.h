// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/UserCompteRecords.h"

#define QLM_FIELDS_QLMUserTiersPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showObjectifs, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true) \
    X(display_ttc, CPField<uint8_t>, 20, kByte, false)

struct QLMUserTiersPrefs : CPRecordBytes<22> {
    QLM_FIELDS_QLMUserTiersPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserTiersPrefs) == 22);
CP_RECORD_FUNCTIONS(QLMUserTiersPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserTiersPrefsDefaults(QLMUserTiersPrefs& record);

#define QLM_FIELDS_QLMUserAffairesPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showObjectifs, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true) \
    X(display_ttc, CPField<uint8_t>, 20, kByte, false)

struct QLMUserAffairesPrefs : CPRecordBytes<22> {
    QLM_FIELDS_QLMUserAffairesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserAffairesPrefs) == 22);
CP_RECORD_FUNCTIONS(QLMUserAffairesPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserAffairesPrefsDefaults(QLMUserAffairesPrefs& record);

#define QLM_FIELDS_QLMUserTdBPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showMoyenne, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true)

struct QLMUserTdBPrefs : CPRecordBytes<20> {
    QLM_FIELDS_QLMUserTdBPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserTdBPrefs) == 20);
CP_RECORD_FUNCTIONS(QLMUserTdBPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserTdBPrefsDefaults(QLMUserTdBPrefs& record);

#define QLM_FIELDS_QLMUserBudgetPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(showPrevu, CPField<uint8_t>, 4, kByte, false) \
    X(showEngage, CPField<uint8_t>, 5, kByte, false) \
    X(showPointe, CPField<uint8_t>, 6, kByte, false) \
    X(showCumul, CPField<uint8_t>, 7, kByte, false) \
    X(showObjectifs, CPField<uint8_t>, 8, kByte, false) \
    X(displayMode, CPField<int16_t>, 10, kShort, true) \
    X(period, CPField<PeriodRec>, 12, kDate, true)

struct QLMUserBudgetPrefs : CPRecordBytes<20> {
    QLM_FIELDS_QLMUserBudgetPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserBudgetPrefs) == 20);
CP_RECORD_FUNCTIONS(QLMUserBudgetPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserBudgetPrefsDefaults(QLMUserBudgetPrefs& record);

#define QLM_FIELDS_QLMUserVentesParArticlesPrefs(X) \
    X(period, CPField<PeriodRec>, 0, kDate, true) \
    X(displayMode, CPField<int16_t>, 8, kShort, true) \
    X(showCumul, CPField<uint8_t>, 10, kByte, false) \
    X(showMoyenne, CPField<uint8_t>, 11, kByte, false) \
    X(devise, CPField<DeviseCode>, 12, kDevise, false)

struct QLMUserVentesParArticlesPrefs : CPRecordBytes<16> {
    QLM_FIELDS_QLMUserVentesParArticlesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserVentesParArticlesPrefs) == 16);
CP_RECORD_FUNCTIONS(QLMUserVentesParArticlesPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserVentesParArticlesPrefsDefaults(QLMUserVentesParArticlesPrefs& record);

#define QLM_FIELDS_QLMUserVentesParClientsPrefs(X) \
    X(period, CPField<PeriodRec>, 0, kDate, true) \
    X(displayMode, CPField<int16_t>, 8, kShort, true) \
    X(showCumul, CPField<uint8_t>, 10, kByte, false) \
    X(showMoyenne, CPField<uint8_t>, 11, kByte, false) \
    X(devise, CPField<DeviseCode>, 12, kDevise, false)

struct QLMUserVentesParClientsPrefs : CPRecordBytes<16> {
    QLM_FIELDS_QLMUserVentesParClientsPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserVentesParClientsPrefs) == 16);
CP_RECORD_FUNCTIONS(QLMUserVentesParClientsPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserVentesParClientsPrefsDefaults(QLMUserVentesParClientsPrefs& record);

#define QLM_FIELDS_QLMUserCalculTVAPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(tvaSurDebits, CPField<uint8_t>, 4, kByte, false) \
    X(encours, CPField<double>, 6, kDouble, true) \
    X(frequence, CPField<uint8_t>, 14, kByte, false) \
    X(showDeclarations, CPField<uint8_t>, 15, kByte, false) \
    X(showEncours, CPField<uint8_t>, 16, kByte, false) \
    X(previsionnel, CPField<uint8_t>, 17, kByte, false) \
    X(dom, CPField<uint8_t>, 18, kByte, false) \
    X(showTaux, CPField<uint8_t>, 19, kByte, false)

struct QLMUserCalculTVAPrefs : CPRecordBytes<20> {
    QLM_FIELDS_QLMUserCalculTVAPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserCalculTVAPrefs) == 20);
CP_RECORD_FUNCTIONS(QLMUserCalculTVAPrefs)

#define QLM_FIELDS_QLMUserFacturesPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(classement1, CPField<int16_t>, 4, kShort, false) \
    X(classement2, CPField<int16_t>, 6, kShort, false) \
    X(rupture1, CPField<uint8_t>, 8, kByte, false) \
    X(rupture2, CPField<uint8_t>, 9, kByte, false) \
    X(colorMode, CPField<uint8_t>, 10, kByte, false) \
    X(printFont, CPField<int16_t>, 12, kShort, true) \
    X(printSize, CPField<int16_t>, 14, kShort, true) \
    X(printRupture1, CPField<uint8_t>, 16, kByte, false) \
    X(printRupture2, CPField<uint8_t>, 17, kByte, false) \
    X(nextNoDevis, CPField<int32_t>, 18, kLong, true) \
    X(formatNoDevis, CPText<32>, 22, kText, true) \
    X(nextNoBL, CPField<int32_t>, 54, kLong, true) \
    X(formatNoBL, CPText<32>, 58, kText, true) \
    X(nextNoFacture, CPField<int32_t>, 90, kLong, true) \
    X(formatNoFacture, CPText<32>, 94, kText, true) \
    X(defaultCompte, CPField<int16_t>, 126, kShort, true) \
    X(oldDefaultPrevu, CPField<uint8_t>, 128, kByte, false) \
    X(createOpPrevuSiBL, CPField<uint8_t>, 129, kByte, false) \
    X(oldConvertEngageSiReglement, CPField<uint8_t>, 130, kByte, false) \
    X(libelle1, CPText<32>, 132, kText, true) \
    X(libelle2, CPText<32>, 164, kText, true) \
    X(libelle3, CPText<32>, 196, kText, true) \
    X(libelle4, CPText<32>, 228, kText, true) \
    X(ascendant1, CPField<uint8_t>, 261, kByte, false) \
    X(ascendant2, CPField<uint8_t>, 262, kByte, false)

struct QLMUserFacturesPrefs : CPRecordBytes<264> {
    QLM_FIELDS_QLMUserFacturesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserFacturesPrefs) == 264);
CP_RECORD_FUNCTIONS(QLMUserFacturesPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserFacturesPrefsDefaults(QLMUserFacturesPrefs& record);

#define QLM_FIELDS_QLMUserAchatsPrefs(X) \
    X(next1, CPField<int32_t>, 0, kLong, true) \
    X(format1, CPText<32>, 4, kText, true) \
    X(next2, CPField<int32_t>, 36, kLong, true) \
    X(format2, CPText<32>, 40, kText, true) \
    X(next3, CPField<int32_t>, 72, kLong, true) \
    X(format3, CPText<32>, 76, kText, true)

struct QLMUserAchatsPrefs : CPRecordBytes<108> {
    QLM_FIELDS_QLMUserAchatsPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserAchatsPrefs) == 108);
CP_RECORD_FUNCTIONS(QLMUserAchatsPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserAchatsPrefsDefaults(QLMUserAchatsPrefs& record);

#define QLM_FIELDS_QLMUserBackupPrefs(X) \
    X(enabled, CPField<uint8_t>, 0, kByte, false) \
    X(nextDate, CPField<CPDate>, 2, kDate, true) \
    X(delay, CPField<uint32_t>, 6, kLong, true)

struct QLMUserBackupPrefs : CPRecordBytes<10> {
    QLM_FIELDS_QLMUserBackupPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserBackupPrefs) == 10);
CP_RECORD_FUNCTIONS(QLMUserBackupPrefs)

#define QLM_FIELDS_QLMUserSoldesPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(display, CPField<int16_t>, 4, kShort, true)

struct QLMUserSoldesPrefs : CPRecordBytes<6> {
    QLM_FIELDS_QLMUserSoldesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserSoldesPrefs) == 6);
CP_RECORD_FUNCTIONS(QLMUserSoldesPrefs)

#define QLM_FIELDS_QLMUserRudavarPrefs(X) \
    X(devise, CPField<DeviseCode>, 0, kDevise, false) \
    X(sortOrder, CPField<uint8_t>, 4, kByte, false)

struct QLMUserRudavarPrefs : CPRecordBytes<6> {
    QLM_FIELDS_QLMUserRudavarPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserRudavarPrefs) == 6);
CP_RECORD_FUNCTIONS(QLMUserRudavarPrefs)

#define QLM_FIELDS_QLMUserEcheancierPrefs(X) \
    X(synchronize, CPField<uint8_t>, 0, kByte, false)

struct QLMUserEcheancierPrefs : CPRecordBytes<1> {
    QLM_FIELDS_QLMUserEcheancierPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserEcheancierPrefs) == 1);
CP_RECORD_FUNCTIONS(QLMUserEcheancierPrefs)

#define QLM_FIELDS_QLMUserSendSoldesPrefs(X) \
    X(sendMethod, CPField<uint8_t>, 0, kByte, false) \
    X(email, CPText<256>, 2, kText, true) \
    X(emailSMTP, CPText<256>, 258, kText, true) \
    X(emailAuto, CPField<uint8_t>, 514, kByte, false) \
    X(emailNextDate, CPField<CPDate>, 516, kDate, true) \
    X(emailDelay, CPField<int16_t>, 520, kShort, true) \
    X(addressID, CPText<256>, 522, kText, true) \
    X(addressUpdateAuto, CPField<uint8_t>, 778, kByte, false) \
    X(taskID, CPText<256>, 780, kText, true) \
    X(taskUpdateAuto, CPField<uint8_t>, 1036, kByte, false)

struct QLMUserSendSoldesPrefs : CPRecordBytes<1294> {
    QLM_FIELDS_QLMUserSendSoldesPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserSendSoldesPrefs) == 1294);
CP_RECORD_FUNCTIONS(QLMUserSendSoldesPrefs)

#define QLM_FIELDS_QLMUserSynchroPrefs(X) \
    X(on, CPField<uint8_t>, 0, kByte, false) \
    X(nextNoPieceMethod, CPField<uint8_t>, 1, kByte, false) \
    X(sharedFileNoPieceAliasID, CPField<int16_t>, 2, kShort, true) \
    X(networkKey, CPText<256>, 4, kText, true, CP_SECRET)

struct QLMUserSynchroPrefs : CPRecordBytes<260> {
    QLM_FIELDS_QLMUserSynchroPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserSynchroPrefs) == 260);
CP_RECORD_FUNCTIONS(QLMUserSynchroPrefs)

#define QLM_FIELDS_QLMUserSynchroiOSPrefs(X) \
    X(on, CPField<uint8_t>, 0, kByte, false) \
    X(groupe, CPText<256>, 1, kText, true)

struct QLMUserSynchroiOSPrefs : CPRecordBytes<257> {
    QLM_FIELDS_QLMUserSynchroiOSPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserSynchroiOSPrefs) == 257);
CP_RECORD_FUNCTIONS(QLMUserSynchroiOSPrefs)

#define QLM_FIELDS_QLMUserSynchroMobilePrefs(X) \
    X(pdaIndex, CPField<int32_t>, 0, kLong, false)

struct QLMUserSynchroMobilePrefs : CPRecordBytes<4> {
    QLM_FIELDS_QLMUserSynchroMobilePrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserSynchroMobilePrefs) == 4);
CP_RECORD_FUNCTIONS(QLMUserSynchroMobilePrefs)

#define QLM_FIELDS_QLMUserSiteMarchandPrefs(X) \
    X(nelvo, CPField<uint8_t>, 0, kByte, false) \
    X(nelvoWebSite, CPText<256>, 1, kText, true) \
    X(nelvoKey, CPText<256>, 257, kText, true, CP_SECRET) \
    X(nelvoIndex, CPField<int32_t>, 514, kLong, true) \
    X(nelvoFactures, CPField<uint8_t>, 518, kByte, false) \
    X(nelvoComptePaypal, CPField<int16_t>, 520, kShort, true) \
    X(nelvoCompteOgone, CPField<int16_t>, 522, kShort, true)

struct QLMUserSiteMarchandPrefs : CPRecordBytes<524> {
    QLM_FIELDS_QLMUserSiteMarchandPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserSiteMarchandPrefs) == 524);
CP_RECORD_FUNCTIONS(QLMUserSiteMarchandPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserSiteMarchandPrefsDefaults(QLMUserSiteMarchandPrefs& record);

#define QLM_FIELDS_QLMM6boutiquePrefs(X) \
    X(lastUpdate, CPField<CPDate>, 0, kDate, true) \
    X(login, CPText<256>, 4, kText, true) \
    X(password, CPText<256>, 260, kText, true, CP_SECRET) \
    X(folderName, CPText<256>, 516, kText, true)

struct QLMM6boutiquePrefs : CPRecordBytes<772> {
    QLM_FIELDS_QLMM6boutiquePrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMM6boutiquePrefs) == 772);
CP_RECORD_FUNCTIONS(QLMM6boutiquePrefs)

#define QLM_FIELDS_QLMEuroConverterPrefs(X) \
    X(firstDevise, CPField<uint32_t>, 0, kLong, false) \
    X(firstAmount, CPField<double>, 4, kDouble, true) \
    X(secondDevise, CPField<uint32_t>, 12, kLong, false) \
    X(secondAmount, CPField<double>, 16, kDouble, true) \
    X(firstToSecond, CPField<uint8_t>, 24, kByte, false)

struct QLMEuroConverterPrefs : CPRecordBytes<26> {
    QLM_FIELDS_QLMEuroConverterPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMEuroConverterPrefs) == 26);
CP_RECORD_FUNCTIONS(QLMEuroConverterPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMEuroConverterPrefsDefaults(QLMEuroConverterPrefs& record);

#define QLM_FIELDS_QLMUserAddressPrefs(X) \
    X(address, CPField<QLMUserAddress>, 0, kRecord, true, &kQLMUserAddressLayout)

struct QLMUserAddressPrefs : CPRecordBytes<406> {
    QLM_FIELDS_QLMUserAddressPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserAddressPrefs) == 406);
CP_RECORD_FUNCTIONS(QLMUserAddressPrefs)

#define QLM_FIELDS_QLMGlobalPrefs(X) \
    X(userFileRefId, CPField<int16_t>, 0, kShort, true)

struct QLMGlobalPrefs : CPRecordBytes<2> {
    QLM_FIELDS_QLMGlobalPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMGlobalPrefs) == 2);
CP_RECORD_FUNCTIONS(QLMGlobalPrefs)

#define QLM_FIELDS_SyncFileInfo(X) \
    X(value1, CPField<int32_t>, 0, kLong, true) \
    X(name, CPText<256>, 4, kText, true) \
    X(flag, CPField<uint8_t>, 260, kByte, false) \
    X(value2, CPField<int32_t>, 262, kLong, true) \
    X(path, CPText<256>, 266, kText, true)

struct SyncFileInfo : CPRecordBytes<522> {
    QLM_FIELDS_SyncFileInfo(CP_FIELD_HANDLE)
};
static_assert(sizeof(SyncFileInfo) == 522);
CP_RECORD_FUNCTIONS(SyncFileInfo)
