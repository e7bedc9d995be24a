// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CPRecordHeaderRecords.h"

struct UserCompte : CPRecordBytes<456> {
    static constexpr CPField<CPDate> historique{0};
    static constexpr CPField<int16_t> alias{4};
    static constexpr CPField<uint8_t> save{6};
    static constexpr CPField<uint8_t> solde{7};
    static constexpr CPField<uint8_t> bilan{8};
    static constexpr CPField<uint8_t> filters{9};
    static constexpr CPField<uint8_t> budget{10};
    static constexpr CPField<uint8_t> tresor{11};
    static constexpr CPField<uint8_t> titres{12};
    static constexpr CPField<uint8_t> pro{13};
    static constexpr CPField<MontantSet> reports{14};
    static constexpr CPField<MontantSet> sums{38};
    static constexpr CPField<MontantSet> plusValues{62};
    static constexpr CPField<int16_t> devise{86};
    static constexpr CPField<uint8_t> hasPassword{88};
    static constexpr CPField<uint8_t> crypt{89};
    static constexpr CPText<256> password{90};
    static constexpr CPField<double> encours{346};
    static constexpr CPField<uint8_t> echeancier{354};
    static constexpr CPField<uint8_t> type{355};
    static constexpr CPText<33> ownerName{356};
    static constexpr CPText<51> bankName{390};
    static constexpr CPField<CPDate> lockDate{442};
    static constexpr CPField<double> soldeInternet{446};
};
static_assert(sizeof(UserCompte) == 456);
extern const CPRecordLayout kUserCompteLayout;
void InitUserCompte(UserCompte& record);
void UserCompteToFormat(UserCompte& record, const CPDataFormat* format);
void UserCompteFromFormat(UserCompte& record, const CPDataFormat* format);
void FlipUserCompte(UserCompte& record);

struct Devise : CPRecordBytes<54> {
    static constexpr CPField<double> taux{0};
    static constexpr CPField<double> base{8};
    static constexpr CPText<32> monnaie{16};
    static constexpr CPText<5> symbol{48};
};
static_assert(sizeof(Devise) == 54);
extern const CPRecordLayout kDeviseLayout;
void InitDevise(Devise& record);
void DeviseToFormat(Devise& record, const CPDataFormat* format);
void DeviseFromFormat(Devise& record, const CPDataFormat* format);
void FlipDevise(Devise& record);

struct Poste : CPRecordBytes<22> {
    static constexpr CPField<int16_t> colorID{0};
    static constexpr CPField<int32_t> reserved1{2};
    static constexpr CPField<int32_t> reserved2{6};
    static constexpr CPField<int32_t> reserved3{10};
    static constexpr CPField<int32_t> reserved4{14};
    static constexpr CPField<int32_t> reserved5{18};
};
static_assert(sizeof(Poste) == 22);
extern const CPRecordLayout kPosteLayout;
void InitPoste(Poste& record);
void PosteToFormat(Poste& record, const CPDataFormat* format);
void PosteFromFormat(Poste& record, const CPDataFormat* format);
void FlipPoste(Poste& record);

struct BudgetItem : CPRecordBytes<12> {
    static constexpr CPField<int16_t> month{0};
    static constexpr CPField<int16_t> year{2};
    static constexpr CPField<double> montant{4};
};
static_assert(sizeof(BudgetItem) == 12);
extern const CPRecordLayout kBudgetItemLayout;
void InitBudgetItem(BudgetItem& record);
void BudgetItemToFormat(BudgetItem& record, const CPDataFormat* format);
void BudgetItemFromFormat(BudgetItem& record, const CPDataFormat* format);
void FlipBudgetItem(BudgetItem& record);

struct PosteExtra : CPRecordBytes<20> {
    static constexpr CPField<int32_t> reserved1{0};
    static constexpr CPField<int32_t> reserved2{4};
    static constexpr CPField<int32_t> reserved3{8};
    static constexpr CPField<int32_t> reserved4{12};
    static constexpr CPField<int32_t> reserved5{16};
};
static_assert(sizeof(PosteExtra) == 20);
extern const CPRecordLayout kPosteExtraLayout;
void InitPosteExtra(PosteExtra& record);
void PosteExtraToFormat(PosteExtra& record, const CPDataFormat* format);
void PosteExtraFromFormat(PosteExtra& record, const CPDataFormat* format);
void FlipPosteExtra(PosteExtra& record);

struct PosteExtraItem : CPRecordBytes<84> {
    static constexpr CPField<int16_t> month{0};
    static constexpr CPField<int16_t> year{2};
    static constexpr CPField<int16_t> note{4};
    static constexpr CPField<int16_t> reserved1{6};
    static constexpr CPField<int32_t> reserved2{8};
    static constexpr CPField<int32_t> reserved3{12};
    static constexpr CPField<int32_t> reserved4{16};
    static constexpr CPText<64> formula{20};
};
static_assert(sizeof(PosteExtraItem) == 84);
extern const CPRecordLayout kPosteExtraItemLayout;
void InitPosteExtraItem(PosteExtraItem& record);
void PosteExtraItemToFormat(PosteExtraItem& record, const CPDataFormat* format);
void PosteExtraItemFromFormat(PosteExtraItem& record, const CPDataFormat* format);
void FlipPosteExtraItem(PosteExtraItem& record);

struct UserCatFamily : CPRecordBytes<18> {
    static constexpr CPText<15> noCompte{0};
    static constexpr CPField<int16_t> colorID{16};
};
static_assert(sizeof(UserCatFamily) == 18);
extern const CPRecordLayout kUserCatFamilyLayout;
void InitUserCatFamily(UserCatFamily& record);
void UserCatFamilyToFormat(UserCatFamily& record, const CPDataFormat* format);
void UserCatFamilyFromFormat(UserCatFamily& record, const CPDataFormat* format);
void FlipUserCatFamily(UserCatFamily& record);

struct QLMUserEcheancierHeader : CPRecordBytes<40> {
    static constexpr CPField<int32_t> version{0};
    static constexpr CPField<CPDate> date{4};
    static constexpr CPField<int32_t> reserved1{8};
    static constexpr CPField<int32_t> reserved2{12};
    static constexpr CPField<int32_t> reserved3{16};
    static constexpr CPField<int32_t> reserved4{20};
    static constexpr CPField<int32_t> reserved5{24};
    static constexpr CPField<int32_t> reserved6{28};
    static constexpr CPField<int32_t> reserved7{32};
    static constexpr CPField<int32_t> reserved8{36};
};
static_assert(sizeof(QLMUserEcheancierHeader) == 40);
extern const CPRecordLayout kQLMUserEcheancierHeaderLayout;
void InitQLMUserEcheancierHeader(QLMUserEcheancierHeader& record);
void QLMUserEcheancierHeaderToFormat(QLMUserEcheancierHeader& record, const CPDataFormat* format);
void QLMUserEcheancierHeaderFromFormat(QLMUserEcheancierHeader& record, const CPDataFormat* format);
void FlipQLMUserEcheancierHeader(QLMUserEcheancierHeader& record);

struct QLMUserEcheancierItem : CPRecordBytes<66> {
    static constexpr CPField<uint8_t> type{0};
    static constexpr CPField<int16_t> compteID{2};
    static constexpr CPField<int32_t> dataID{4};
    static constexpr CPField<CPDate> date{8};
    static constexpr CPText<33> libelle{12};
    static constexpr CPField<double> montant{46};
    static constexpr CPField<uint8_t> status{54};
    static constexpr CPField<int16_t> position{56};
    static constexpr CPField<int32_t> extra{58};
    static constexpr CPField<int32_t> reserved{62};
};
static_assert(sizeof(QLMUserEcheancierItem) == 66);
extern const CPRecordLayout kQLMUserEcheancierItemLayout;
void InitQLMUserEcheancierItem(QLMUserEcheancierItem& record);
void QLMUserEcheancierItemToFormat(QLMUserEcheancierItem& record, const CPDataFormat* format);
void QLMUserEcheancierItemFromFormat(QLMUserEcheancierItem& record, const CPDataFormat* format);
void FlipQLMUserEcheancierItem(QLMUserEcheancierItem& record);

struct QLMUserAddress : CPRecordBytes<406> {
    static constexpr CPText<32> company{0};
    static constexpr CPText<32> lastName{32};
    static constexpr CPText<32> firstName{64};
    static constexpr CPText<32> address1{96};
    static constexpr CPText<32> address2{128};
    static constexpr CPText<32> cp{160};
    static constexpr CPText<32> town{192};
    static constexpr CPText<32> country{224};
    static constexpr CPText<32> phone{256};
    static constexpr CPText<32> fax{288};
    static constexpr CPText<64> email{320};
    static constexpr CPText<10> siren{384};
    static constexpr CPText<6> etablissement{394};
    static constexpr CPText<6> codeAPE{400};
};
static_assert(sizeof(QLMUserAddress) == 406);
extern const CPRecordLayout kQLMUserAddressLayout;
void InitQLMUserAddress(QLMUserAddress& record);
void QLMUserAddressToFormat(QLMUserAddress& record, const CPDataFormat* format);
void QLMUserAddressFromFormat(QLMUserAddress& record, const CPDataFormat* format);
void FlipQLMUserAddress(QLMUserAddress& record);

struct UserColorItem : CPRecordBytes<28> {
    static constexpr CPText<21> name{0};
    static constexpr CPField<CPRGBColor> color{22};
};
static_assert(sizeof(UserColorItem) == 28);
extern const CPRecordLayout kUserColorItemLayout;
void InitUserColorItem(UserColorItem& record);
void UserColorItemToFormat(UserColorItem& record, const CPDataFormat* format);
void UserColorItemFromFormat(UserColorItem& record, const CPDataFormat* format);
void FlipUserColorItem(UserColorItem& record);

struct QLMProUserPrefs : CPRecordBytes<1218> {
    static constexpr CPField<UserDataHeader> header{0};
    static constexpr CPField<uint8_t> fileVersion{18};
    static constexpr CPField<uint8_t> creatorAppVersion{19};
    static constexpr CPField<uint8_t> modificationAppVersion{20};
    static constexpr CPField<int32_t> autoIncrement{22};
    static constexpr CPField<uint32_t> nbOfFactures{26};
    static constexpr CPField<CPDate> historiqueDate{30};
    static constexpr CPField<int32_t> historiqueOffset{34};
    static constexpr CPField<uint8_t> reload{38};
    static constexpr CPField<CPDate> lastReloadDate{40};
    static constexpr CPField<CPDate> reserved{44};
    static constexpr CPField<uint8_t> crypt{48};
    static constexpr CPText<256> passWord{50};
    static constexpr CPField<int16_t> decimales{306};
    static constexpr CPField<uint8_t> milliers{308};
    static constexpr CPField<uint8_t> showToolBar{309};
    static constexpr CPField<CPPoint> toolBarPos{310};
    static constexpr CPFieldArray<UserColorItem, 32> colors{314};
    static constexpr CPField<uint8_t> columnsSep{1210};
    static constexpr CPField<uint8_t> linesSep{1211};
    static constexpr CPField<int16_t> titresQtyDecimals{1212};
    static constexpr CPField<int16_t> resultDecimals{1214};
    static constexpr CPField<uint8_t> linesListing{1216};
};
static_assert(sizeof(QLMProUserPrefs) == 1218);
extern const CPRecordLayout kQLMProUserPrefsLayout;
void InitQLMProUserPrefs(QLMProUserPrefs& record);
void QLMProUserPrefsToFormat(QLMProUserPrefs& record, const CPDataFormat* format);
void QLMProUserPrefsFromFormat(QLMProUserPrefs& record, const CPDataFormat* format);
void FlipQLMProUserPrefs(QLMProUserPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMProUserPrefsDefaults(QLMProUserPrefs& record);

struct QLMStdUserPrefs : CPRecordBytes<912> {
    static constexpr CPField<int16_t> decimales{0};
    static constexpr CPField<uint8_t> milliers{2};
    static constexpr CPField<uint8_t> showToolBar{3};
    static constexpr CPField<CPPoint> toolBarPos{4};
    static constexpr CPFieldArray<UserColorItem, 32> colors{8};
    static constexpr CPField<uint8_t> columnsSep{904};
    static constexpr CPField<uint8_t> linesSep{905};
    static constexpr CPField<int16_t> titresQtyDecimals{906};
    static constexpr CPField<int16_t> resultDecimals{908};
    static constexpr CPField<uint8_t> linesListing{910};
};
static_assert(sizeof(QLMStdUserPrefs) == 912);
extern const CPRecordLayout kQLMStdUserPrefsLayout;
void InitQLMStdUserPrefs(QLMStdUserPrefs& record);
void QLMStdUserPrefsToFormat(QLMStdUserPrefs& record, const CPDataFormat* format);
void QLMStdUserPrefsFromFormat(QLMStdUserPrefs& record, const CPDataFormat* format);
void FlipQLMStdUserPrefs(QLMStdUserPrefs& record);
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMStdUserPrefsDefaults(QLMStdUserPrefs& record);
