// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/UserCompteRecords.h"

struct QLMUserTiersPrefs : CPRecordBytes<22> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showObjectifs{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
    static constexpr CPField<uint8_t> display_ttc{20};
};
static_assert(sizeof(QLMUserTiersPrefs) == 22);
extern const CPRecordLayout kQLMUserTiersPrefsLayout;
void InitQLMUserTiersPrefs(QLMUserTiersPrefs& record);
void QLMUserTiersPrefsToFormat(QLMUserTiersPrefs& record, const CPDataFormat* format);
void QLMUserTiersPrefsFromFormat(QLMUserTiersPrefs& record, const CPDataFormat* format);
void FlipQLMUserTiersPrefs(QLMUserTiersPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserTiersPrefsDefaults(QLMUserTiersPrefs& record);

struct QLMUserAffairesPrefs : CPRecordBytes<22> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showObjectifs{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
    static constexpr CPField<uint8_t> display_ttc{20};
};
static_assert(sizeof(QLMUserAffairesPrefs) == 22);
extern const CPRecordLayout kQLMUserAffairesPrefsLayout;
void InitQLMUserAffairesPrefs(QLMUserAffairesPrefs& record);
void QLMUserAffairesPrefsToFormat(QLMUserAffairesPrefs& record, const CPDataFormat* format);
void QLMUserAffairesPrefsFromFormat(QLMUserAffairesPrefs& record, const CPDataFormat* format);
void FlipQLMUserAffairesPrefs(QLMUserAffairesPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserAffairesPrefsDefaults(QLMUserAffairesPrefs& record);

struct QLMUserTdBPrefs : CPRecordBytes<20> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showMoyenne{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
};
static_assert(sizeof(QLMUserTdBPrefs) == 20);
extern const CPRecordLayout kQLMUserTdBPrefsLayout;
void InitQLMUserTdBPrefs(QLMUserTdBPrefs& record);
void QLMUserTdBPrefsToFormat(QLMUserTdBPrefs& record, const CPDataFormat* format);
void QLMUserTdBPrefsFromFormat(QLMUserTdBPrefs& record, const CPDataFormat* format);
void FlipQLMUserTdBPrefs(QLMUserTdBPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserTdBPrefsDefaults(QLMUserTdBPrefs& record);

struct QLMUserBudgetPrefs : CPRecordBytes<20> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> showPrevu{4};
    static constexpr CPField<uint8_t> showEngage{5};
    static constexpr CPField<uint8_t> showPointe{6};
    static constexpr CPField<uint8_t> showCumul{7};
    static constexpr CPField<uint8_t> showObjectifs{8};
    static constexpr CPField<int16_t> displayMode{10};
    static constexpr CPField<PeriodRec> period{12};
};
static_assert(sizeof(QLMUserBudgetPrefs) == 20);
extern const CPRecordLayout kQLMUserBudgetPrefsLayout;
void InitQLMUserBudgetPrefs(QLMUserBudgetPrefs& record);
void QLMUserBudgetPrefsToFormat(QLMUserBudgetPrefs& record, const CPDataFormat* format);
void QLMUserBudgetPrefsFromFormat(QLMUserBudgetPrefs& record, const CPDataFormat* format);
void FlipQLMUserBudgetPrefs(QLMUserBudgetPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserBudgetPrefsDefaults(QLMUserBudgetPrefs& record);

struct QLMUserVentesParArticlesPrefs : CPRecordBytes<16> {
    static constexpr CPField<PeriodRec> period{0};
    static constexpr CPField<int16_t> displayMode{8};
    static constexpr CPField<uint8_t> showCumul{10};
    static constexpr CPField<uint8_t> showMoyenne{11};
    static constexpr CPField<DeviseCode> devise{12};
};
static_assert(sizeof(QLMUserVentesParArticlesPrefs) == 16);
extern const CPRecordLayout kQLMUserVentesParArticlesPrefsLayout;
void InitQLMUserVentesParArticlesPrefs(QLMUserVentesParArticlesPrefs& record);
void QLMUserVentesParArticlesPrefsToFormat(QLMUserVentesParArticlesPrefs& record, const CPDataFormat* format);
void QLMUserVentesParArticlesPrefsFromFormat(QLMUserVentesParArticlesPrefs& record, const CPDataFormat* format);
void FlipQLMUserVentesParArticlesPrefs(QLMUserVentesParArticlesPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserVentesParArticlesPrefsDefaults(QLMUserVentesParArticlesPrefs& record);

struct QLMUserVentesParClientsPrefs : CPRecordBytes<16> {
    static constexpr CPField<PeriodRec> period{0};
    static constexpr CPField<int16_t> displayMode{8};
    static constexpr CPField<uint8_t> showCumul{10};
    static constexpr CPField<uint8_t> showMoyenne{11};
    static constexpr CPField<DeviseCode> devise{12};
};
static_assert(sizeof(QLMUserVentesParClientsPrefs) == 16);
extern const CPRecordLayout kQLMUserVentesParClientsPrefsLayout;
void InitQLMUserVentesParClientsPrefs(QLMUserVentesParClientsPrefs& record);
void QLMUserVentesParClientsPrefsToFormat(QLMUserVentesParClientsPrefs& record, const CPDataFormat* format);
void QLMUserVentesParClientsPrefsFromFormat(QLMUserVentesParClientsPrefs& record, const CPDataFormat* format);
void FlipQLMUserVentesParClientsPrefs(QLMUserVentesParClientsPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserVentesParClientsPrefsDefaults(QLMUserVentesParClientsPrefs& record);

struct QLMUserCalculTVAPrefs : CPRecordBytes<20> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> tvaSurDebits{4};
    static constexpr CPField<double> encours{6};
    static constexpr CPField<uint8_t> frequence{14};
    static constexpr CPField<uint8_t> showDeclarations{15};
    static constexpr CPField<uint8_t> showEncours{16};
    static constexpr CPField<uint8_t> previsionnel{17};
    static constexpr CPField<uint8_t> dom{18};
    static constexpr CPField<uint8_t> showTaux{19};
};
static_assert(sizeof(QLMUserCalculTVAPrefs) == 20);
extern const CPRecordLayout kQLMUserCalculTVAPrefsLayout;
void InitQLMUserCalculTVAPrefs(QLMUserCalculTVAPrefs& record);
void QLMUserCalculTVAPrefsToFormat(QLMUserCalculTVAPrefs& record, const CPDataFormat* format);
void QLMUserCalculTVAPrefsFromFormat(QLMUserCalculTVAPrefs& record, const CPDataFormat* format);
void FlipQLMUserCalculTVAPrefs(QLMUserCalculTVAPrefs& record);

struct QLMUserFacturesPrefs : CPRecordBytes<264> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<int16_t> classement1{4};
    static constexpr CPField<int16_t> classement2{6};
    static constexpr CPField<uint8_t> rupture1{8};
    static constexpr CPField<uint8_t> rupture2{9};
    static constexpr CPField<uint8_t> colorMode{10};
    static constexpr CPField<int16_t> printFont{12};
    static constexpr CPField<int16_t> printSize{14};
    static constexpr CPField<uint8_t> printRupture1{16};
    static constexpr CPField<uint8_t> printRupture2{17};
    static constexpr CPField<int32_t> nextNoDevis{18};
    static constexpr CPText<32> formatNoDevis{22};
    static constexpr CPField<int32_t> nextNoBL{54};
    static constexpr CPText<32> formatNoBL{58};
    static constexpr CPField<int32_t> nextNoFacture{90};
    static constexpr CPText<32> formatNoFacture{94};
    static constexpr CPField<int16_t> defaultCompte{126};
    static constexpr CPField<uint8_t> oldDefaultPrevu{128};
    static constexpr CPField<uint8_t> createOpPrevuSiBL{129};
    static constexpr CPField<uint8_t> oldConvertEngageSiReglement{130};
    static constexpr CPText<32> libelle1{132};
    static constexpr CPText<32> libelle2{164};
    static constexpr CPText<32> libelle3{196};
    static constexpr CPText<32> libelle4{228};
    static constexpr CPField<uint8_t> ascendant1{261};
    static constexpr CPField<uint8_t> ascendant2{262};
};
static_assert(sizeof(QLMUserFacturesPrefs) == 264);
extern const CPRecordLayout kQLMUserFacturesPrefsLayout;
void InitQLMUserFacturesPrefs(QLMUserFacturesPrefs& record);
void QLMUserFacturesPrefsToFormat(QLMUserFacturesPrefs& record, const CPDataFormat* format);
void QLMUserFacturesPrefsFromFormat(QLMUserFacturesPrefs& record, const CPDataFormat* format);
void FlipQLMUserFacturesPrefs(QLMUserFacturesPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserFacturesPrefsDefaults(QLMUserFacturesPrefs& record);

struct QLMUserAchatsPrefs : CPRecordBytes<108> {
    static constexpr CPField<int32_t> next1{0};
    static constexpr CPText<32> format1{4};
    static constexpr CPField<int32_t> next2{36};
    static constexpr CPText<32> format2{40};
    static constexpr CPField<int32_t> next3{72};
    static constexpr CPText<32> format3{76};
};
static_assert(sizeof(QLMUserAchatsPrefs) == 108);
extern const CPRecordLayout kQLMUserAchatsPrefsLayout;
void InitQLMUserAchatsPrefs(QLMUserAchatsPrefs& record);
void QLMUserAchatsPrefsToFormat(QLMUserAchatsPrefs& record, const CPDataFormat* format);
void QLMUserAchatsPrefsFromFormat(QLMUserAchatsPrefs& record, const CPDataFormat* format);
void FlipQLMUserAchatsPrefs(QLMUserAchatsPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserAchatsPrefsDefaults(QLMUserAchatsPrefs& record);

struct QLMUserBackupPrefs : CPRecordBytes<10> {
    static constexpr CPField<uint8_t> enabled{0};
    static constexpr CPField<CPDate> nextDate{2};
    static constexpr CPField<uint32_t> delay{6};
};
static_assert(sizeof(QLMUserBackupPrefs) == 10);
extern const CPRecordLayout kQLMUserBackupPrefsLayout;
void InitQLMUserBackupPrefs(QLMUserBackupPrefs& record);
void QLMUserBackupPrefsToFormat(QLMUserBackupPrefs& record, const CPDataFormat* format);
void QLMUserBackupPrefsFromFormat(QLMUserBackupPrefs& record, const CPDataFormat* format);
void FlipQLMUserBackupPrefs(QLMUserBackupPrefs& record);

struct QLMUserSoldesPrefs : CPRecordBytes<6> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<int16_t> display{4};
};
static_assert(sizeof(QLMUserSoldesPrefs) == 6);
extern const CPRecordLayout kQLMUserSoldesPrefsLayout;
void InitQLMUserSoldesPrefs(QLMUserSoldesPrefs& record);
void QLMUserSoldesPrefsToFormat(QLMUserSoldesPrefs& record, const CPDataFormat* format);
void QLMUserSoldesPrefsFromFormat(QLMUserSoldesPrefs& record, const CPDataFormat* format);
void FlipQLMUserSoldesPrefs(QLMUserSoldesPrefs& record);

struct QLMUserRudavarPrefs : CPRecordBytes<6> {
    static constexpr CPField<DeviseCode> devise{0};
    static constexpr CPField<uint8_t> sortOrder{4};
};
static_assert(sizeof(QLMUserRudavarPrefs) == 6);
extern const CPRecordLayout kQLMUserRudavarPrefsLayout;
void InitQLMUserRudavarPrefs(QLMUserRudavarPrefs& record);
void QLMUserRudavarPrefsToFormat(QLMUserRudavarPrefs& record, const CPDataFormat* format);
void QLMUserRudavarPrefsFromFormat(QLMUserRudavarPrefs& record, const CPDataFormat* format);
void FlipQLMUserRudavarPrefs(QLMUserRudavarPrefs& record);

struct QLMUserEcheancierPrefs : CPRecordBytes<1> {
    static constexpr CPField<uint8_t> synchronize{0};
};
static_assert(sizeof(QLMUserEcheancierPrefs) == 1);
extern const CPRecordLayout kQLMUserEcheancierPrefsLayout;
void InitQLMUserEcheancierPrefs(QLMUserEcheancierPrefs& record);
void QLMUserEcheancierPrefsToFormat(QLMUserEcheancierPrefs& record, const CPDataFormat* format);
void QLMUserEcheancierPrefsFromFormat(QLMUserEcheancierPrefs& record, const CPDataFormat* format);
void FlipQLMUserEcheancierPrefs(QLMUserEcheancierPrefs& record);

struct QLMUserSendSoldesPrefs : CPRecordBytes<1294> {
    static constexpr CPField<uint8_t> sendMethod{0};
    static constexpr CPText<256> email{2};
    static constexpr CPText<256> emailSMTP{258};
    static constexpr CPField<uint8_t> emailAuto{514};
    static constexpr CPField<CPDate> emailNextDate{516};
    static constexpr CPField<int16_t> emailDelay{520};
    static constexpr CPText<256> addressID{522};
    static constexpr CPField<uint8_t> addressUpdateAuto{778};
    static constexpr CPText<256> taskID{780};
    static constexpr CPField<uint8_t> taskUpdateAuto{1036};
};
static_assert(sizeof(QLMUserSendSoldesPrefs) == 1294);
extern const CPRecordLayout kQLMUserSendSoldesPrefsLayout;
void InitQLMUserSendSoldesPrefs(QLMUserSendSoldesPrefs& record);
void QLMUserSendSoldesPrefsToFormat(QLMUserSendSoldesPrefs& record, const CPDataFormat* format);
void QLMUserSendSoldesPrefsFromFormat(QLMUserSendSoldesPrefs& record, const CPDataFormat* format);
void FlipQLMUserSendSoldesPrefs(QLMUserSendSoldesPrefs& record);

struct QLMUserSynchroPrefs : CPRecordBytes<260> {
    static constexpr CPField<uint8_t> on{0};
    static constexpr CPField<uint8_t> nextNoPieceMethod{1};
    static constexpr CPField<int16_t> sharedFileNoPieceAliasID{2};
    static constexpr CPText<256> networkKey{4};
};
static_assert(sizeof(QLMUserSynchroPrefs) == 260);
extern const CPRecordLayout kQLMUserSynchroPrefsLayout;
void InitQLMUserSynchroPrefs(QLMUserSynchroPrefs& record);
void QLMUserSynchroPrefsToFormat(QLMUserSynchroPrefs& record, const CPDataFormat* format);
void QLMUserSynchroPrefsFromFormat(QLMUserSynchroPrefs& record, const CPDataFormat* format);
void FlipQLMUserSynchroPrefs(QLMUserSynchroPrefs& record);

struct QLMUserSynchroiOSPrefs : CPRecordBytes<257> {
    static constexpr CPField<uint8_t> on{0};
    static constexpr CPText<256> groupe{1};
};
static_assert(sizeof(QLMUserSynchroiOSPrefs) == 257);
extern const CPRecordLayout kQLMUserSynchroiOSPrefsLayout;
void InitQLMUserSynchroiOSPrefs(QLMUserSynchroiOSPrefs& record);
void QLMUserSynchroiOSPrefsToFormat(QLMUserSynchroiOSPrefs& record, const CPDataFormat* format);
void QLMUserSynchroiOSPrefsFromFormat(QLMUserSynchroiOSPrefs& record, const CPDataFormat* format);
void FlipQLMUserSynchroiOSPrefs(QLMUserSynchroiOSPrefs& record);

struct QLMUserSynchroMobilePrefs : CPRecordBytes<4> {
    static constexpr CPField<int32_t> pdaIndex{0};
};
static_assert(sizeof(QLMUserSynchroMobilePrefs) == 4);
extern const CPRecordLayout kQLMUserSynchroMobilePrefsLayout;
void InitQLMUserSynchroMobilePrefs(QLMUserSynchroMobilePrefs& record);
void QLMUserSynchroMobilePrefsToFormat(QLMUserSynchroMobilePrefs& record, const CPDataFormat* format);
void QLMUserSynchroMobilePrefsFromFormat(QLMUserSynchroMobilePrefs& record, const CPDataFormat* format);
void FlipQLMUserSynchroMobilePrefs(QLMUserSynchroMobilePrefs& record);

struct QLMUserSiteMarchandPrefs : CPRecordBytes<524> {
    static constexpr CPField<uint8_t> nelvo{0};
    static constexpr CPText<256> nelvoWebSite{1};
    static constexpr CPText<256> nelvoKey{257};
    static constexpr CPField<int32_t> nelvoIndex{514};
    static constexpr CPField<uint8_t> nelvoFactures{518};
    static constexpr CPField<int16_t> nelvoComptePaypal{520};
    static constexpr CPField<int16_t> nelvoCompteOgone{522};
};
static_assert(sizeof(QLMUserSiteMarchandPrefs) == 524);
extern const CPRecordLayout kQLMUserSiteMarchandPrefsLayout;
void InitQLMUserSiteMarchandPrefs(QLMUserSiteMarchandPrefs& record);
void QLMUserSiteMarchandPrefsToFormat(QLMUserSiteMarchandPrefs& record, const CPDataFormat* format);
void QLMUserSiteMarchandPrefsFromFormat(QLMUserSiteMarchandPrefs& record, const CPDataFormat* format);
void FlipQLMUserSiteMarchandPrefs(QLMUserSiteMarchandPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMUserSiteMarchandPrefsDefaults(QLMUserSiteMarchandPrefs& record);

struct QLMM6boutiquePrefs : CPRecordBytes<772> {
    static constexpr CPField<CPDate> lastUpdate{0};
    static constexpr CPText<256> login{4};
    static constexpr CPText<256> password{260};
    static constexpr CPText<256> folderName{516};
};
static_assert(sizeof(QLMM6boutiquePrefs) == 772);
extern const CPRecordLayout kQLMM6boutiquePrefsLayout;
void InitQLMM6boutiquePrefs(QLMM6boutiquePrefs& record);
void QLMM6boutiquePrefsToFormat(QLMM6boutiquePrefs& record, const CPDataFormat* format);
void QLMM6boutiquePrefsFromFormat(QLMM6boutiquePrefs& record, const CPDataFormat* format);
void FlipQLMM6boutiquePrefs(QLMM6boutiquePrefs& record);

struct QLMEuroConverterPrefs : CPRecordBytes<26> {
    static constexpr CPField<uint32_t> firstDevise{0};
    static constexpr CPField<double> firstAmount{4};
    static constexpr CPField<uint32_t> secondDevise{12};
    static constexpr CPField<double> secondAmount{16};
    static constexpr CPField<uint8_t> firstToSecond{24};
};
static_assert(sizeof(QLMEuroConverterPrefs) == 26);
extern const CPRecordLayout kQLMEuroConverterPrefsLayout;
void InitQLMEuroConverterPrefs(QLMEuroConverterPrefs& record);
void QLMEuroConverterPrefsToFormat(QLMEuroConverterPrefs& record, const CPDataFormat* format);
void QLMEuroConverterPrefsFromFormat(QLMEuroConverterPrefs& record, const CPDataFormat* format);
void FlipQLMEuroConverterPrefs(QLMEuroConverterPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMEuroConverterPrefsDefaults(QLMEuroConverterPrefs& record);

struct QLMUserAddressPrefs : CPRecordBytes<406> {
    static constexpr CPField<QLMUserAddress> address{0};
};
static_assert(sizeof(QLMUserAddressPrefs) == 406);
extern const CPRecordLayout kQLMUserAddressPrefsLayout;
void InitQLMUserAddressPrefs(QLMUserAddressPrefs& record);
void QLMUserAddressPrefsToFormat(QLMUserAddressPrefs& record, const CPDataFormat* format);
void QLMUserAddressPrefsFromFormat(QLMUserAddressPrefs& record, const CPDataFormat* format);
void FlipQLMUserAddressPrefs(QLMUserAddressPrefs& record);

struct QLMGlobalPrefs : CPRecordBytes<2> {
    static constexpr CPField<int16_t> userFileRefId{0};
};
static_assert(sizeof(QLMGlobalPrefs) == 2);
extern const CPRecordLayout kQLMGlobalPrefsLayout;
void InitQLMGlobalPrefs(QLMGlobalPrefs& record);
void QLMGlobalPrefsToFormat(QLMGlobalPrefs& record, const CPDataFormat* format);
void QLMGlobalPrefsFromFormat(QLMGlobalPrefs& record, const CPDataFormat* format);
void FlipQLMGlobalPrefs(QLMGlobalPrefs& record);

struct SyncFileInfo : CPRecordBytes<522> {
    static constexpr CPField<int32_t> value1{0};
    static constexpr CPText<256> name{4};
    static constexpr CPField<uint8_t> flag{260};
    static constexpr CPField<int32_t> value2{262};
    static constexpr CPText<256> path{266};
};
static_assert(sizeof(SyncFileInfo) == 522);
extern const CPRecordLayout kSyncFileInfoLayout;
void InitSyncFileInfo(SyncFileInfo& record);
void SyncFileInfoToFormat(SyncFileInfo& record, const CPDataFormat* format);
void SyncFileInfoFromFormat(SyncFileInfo& record, const CPDataFormat* format);
void FlipSyncFileInfo(SyncFileInfo& record);
