// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CPRecordHeaderRecords.h"

#define QLM_FIELDS_UserCompte(X) \
    X(historique, CPField<CPDate>, 0, kDate, true) \
    X(alias, CPField<int16_t>, 4, kShort, true) \
    X(save, CPField<uint8_t>, 6, kByte, false) \
    X(solde, CPField<uint8_t>, 7, kByte, false) \
    X(bilan, CPField<uint8_t>, 8, kByte, false) \
    X(filters, CPField<uint8_t>, 9, kByte, false) \
    X(budget, CPField<uint8_t>, 10, kByte, false) \
    X(tresor, CPField<uint8_t>, 11, kByte, false) \
    X(titres, CPField<uint8_t>, 12, kByte, false) \
    X(pro, CPField<uint8_t>, 13, kByte, false) \
    X(reports, CPField<MontantSet>, 14, kDouble, true) \
    X(sums, CPField<MontantSet>, 38, kDouble, true) \
    X(plusValues, CPField<MontantSet>, 62, kDouble, true) \
    X(devise, CPField<int16_t>, 86, kShort, true) \
    X(hasPassword, CPField<uint8_t>, 88, kByte, false) \
    X(crypt, CPField<uint8_t>, 89, kByte, false) \
    X(password, CPText<256>, 90, kText, true, CP_SECRET) \
    X(encours, CPField<double>, 346, kDouble, true) \
    X(echeancier, CPField<uint8_t>, 354, kByte, false) \
    X(type, CPField<uint8_t>, 355, kByte, false) \
    X(ownerName, CPText<33>, 356, kText, true) \
    X(bankName, CPText<51>, 390, kText, true) \
    X(lockDate, CPField<CPDate>, 442, kDate, true) \
    X(soldeInternet, CPField<double>, 446, kDouble, true)

struct UserCompte : CPRecordBytes<456> {
    QLM_FIELDS_UserCompte(CP_FIELD_HANDLE)
};
static_assert(sizeof(UserCompte) == 456);
CP_RECORD_FUNCTIONS(UserCompte)

#define QLM_FIELDS_Devise(X) \
    X(taux, CPField<double>, 0, kDouble, true) \
    X(base, CPField<double>, 8, kDouble, true) \
    X(monnaie, CPText<32>, 16, kText, true) \
    X(symbol, CPText<5>, 48, kText, true)

struct Devise : CPRecordBytes<54> {
    QLM_FIELDS_Devise(CP_FIELD_HANDLE)
};
static_assert(sizeof(Devise) == 54);
CP_RECORD_FUNCTIONS(Devise)

#define QLM_FIELDS_Poste(X) \
    X(colorID, CPField<int16_t>, 0, kShort, true) \
    X(reserved1, CPField<int32_t>, 2, kLong, true) \
    X(reserved2, CPField<int32_t>, 6, kLong, true) \
    X(reserved3, CPField<int32_t>, 10, kLong, true) \
    X(reserved4, CPField<int32_t>, 14, kLong, true) \
    X(reserved5, CPField<int32_t>, 18, kLong, true)

struct Poste : CPRecordBytes<22> {
    QLM_FIELDS_Poste(CP_FIELD_HANDLE)
};
static_assert(sizeof(Poste) == 22);
CP_RECORD_FUNCTIONS(Poste)

#define QLM_FIELDS_BudgetItem(X) \
    X(month, CPField<int16_t>, 0, kShort, true) \
    X(year, CPField<int16_t>, 2, kShort, true) \
    X(montant, CPField<double>, 4, kDouble, true)

struct BudgetItem : CPRecordBytes<12> {
    QLM_FIELDS_BudgetItem(CP_FIELD_HANDLE)
};
static_assert(sizeof(BudgetItem) == 12);
CP_RECORD_FUNCTIONS(BudgetItem)

#define QLM_FIELDS_PosteExtra(X) \
    X(reserved1, CPField<int32_t>, 0, kLong, true) \
    X(reserved2, CPField<int32_t>, 4, kLong, true) \
    X(reserved3, CPField<int32_t>, 8, kLong, true) \
    X(reserved4, CPField<int32_t>, 12, kLong, true) \
    X(reserved5, CPField<int32_t>, 16, kLong, true)

struct PosteExtra : CPRecordBytes<20> {
    QLM_FIELDS_PosteExtra(CP_FIELD_HANDLE)
};
static_assert(sizeof(PosteExtra) == 20);
CP_RECORD_FUNCTIONS(PosteExtra)

#define QLM_FIELDS_PosteExtraItem(X) \
    X(month, CPField<int16_t>, 0, kShort, true) \
    X(year, CPField<int16_t>, 2, kShort, true) \
    X(note, CPField<int16_t>, 4, kShort, true) \
    X(reserved1, CPField<int16_t>, 6, kShort, true) \
    X(reserved2, CPField<int32_t>, 8, kLong, true) \
    X(reserved3, CPField<int32_t>, 12, kLong, true) \
    X(reserved4, CPField<int32_t>, 16, kLong, true) \
    X(formula, CPText<64>, 20, kText, true)

struct PosteExtraItem : CPRecordBytes<84> {
    QLM_FIELDS_PosteExtraItem(CP_FIELD_HANDLE)
};
static_assert(sizeof(PosteExtraItem) == 84);
CP_RECORD_FUNCTIONS(PosteExtraItem)

#define QLM_FIELDS_UserCatFamily(X) \
    X(noCompte, CPText<15>, 0, kText, true) \
    X(colorID, CPField<int16_t>, 16, kShort, true)

struct UserCatFamily : CPRecordBytes<18> {
    QLM_FIELDS_UserCatFamily(CP_FIELD_HANDLE)
};
static_assert(sizeof(UserCatFamily) == 18);
CP_RECORD_FUNCTIONS(UserCatFamily)

#define QLM_FIELDS_QLMUserEcheancierHeader(X) \
    X(version, CPField<int32_t>, 0, kLong, true) \
    X(date, CPField<CPDate>, 4, kDate, true) \
    X(reserved1, CPField<int32_t>, 8, kLong, true) \
    X(reserved2, CPField<int32_t>, 12, kLong, true) \
    X(reserved3, CPField<int32_t>, 16, kLong, true) \
    X(reserved4, CPField<int32_t>, 20, kLong, true) \
    X(reserved5, CPField<int32_t>, 24, kLong, true) \
    X(reserved6, CPField<int32_t>, 28, kLong, true) \
    X(reserved7, CPField<int32_t>, 32, kLong, true) \
    X(reserved8, CPField<int32_t>, 36, kLong, true)

struct QLMUserEcheancierHeader : CPRecordBytes<40> {
    QLM_FIELDS_QLMUserEcheancierHeader(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserEcheancierHeader) == 40);
CP_RECORD_FUNCTIONS(QLMUserEcheancierHeader)

#define QLM_FIELDS_QLMUserEcheancierItem(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(compteID, CPField<int16_t>, 2, kShort, true) \
    X(dataID, CPField<int32_t>, 4, kLong, true) \
    X(date, CPField<CPDate>, 8, kDate, true) \
    X(libelle, CPText<33>, 12, kText, true) \
    X(montant, CPField<double>, 46, kDouble, true) \
    X(status, CPField<uint8_t>, 54, kByte, false) \
    X(position, CPField<int16_t>, 56, kShort, true) \
    X(extra, CPField<int32_t>, 58, kLong, true) \
    X(reserved, CPField<int32_t>, 62, kLong, true)

struct QLMUserEcheancierItem : CPRecordBytes<66> {
    QLM_FIELDS_QLMUserEcheancierItem(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserEcheancierItem) == 66);
CP_RECORD_FUNCTIONS(QLMUserEcheancierItem)

#define QLM_FIELDS_QLMUserAddress(X) \
    X(company, CPText<32>, 0, kText, true) \
    X(lastName, CPText<32>, 32, kText, true) \
    X(firstName, CPText<32>, 64, kText, true) \
    X(address1, CPText<32>, 96, kText, true) \
    X(address2, CPText<32>, 128, kText, true) \
    X(cp, CPText<32>, 160, kText, true) \
    X(town, CPText<32>, 192, kText, true) \
    X(country, CPText<32>, 224, kText, true) \
    X(phone, CPText<32>, 256, kText, true) \
    X(fax, CPText<32>, 288, kText, true) \
    X(email, CPText<64>, 320, kText, true) \
    X(siren, CPText<10>, 384, kText, true) \
    X(etablissement, CPText<6>, 394, kText, true) \
    X(codeAPE, CPText<6>, 400, kText, true)

struct QLMUserAddress : CPRecordBytes<406> {
    QLM_FIELDS_QLMUserAddress(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMUserAddress) == 406);
CP_RECORD_FUNCTIONS(QLMUserAddress)

#define QLM_FIELDS_UserColorItem(X) \
    X(name, CPText<21>, 0, kText, true) \
    X(color, CPField<CPRGBColor>, 22, kShort, true)

struct UserColorItem : CPRecordBytes<28> {
    QLM_FIELDS_UserColorItem(CP_FIELD_HANDLE)
};
static_assert(sizeof(UserColorItem) == 28);
CP_RECORD_FUNCTIONS(UserColorItem)

#define QLM_FIELDS_QLMProUserPrefs(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(fileVersion, CPField<uint8_t>, 18, kByte, false) \
    X(creatorAppVersion, CPField<uint8_t>, 19, kByte, false) \
    X(modificationAppVersion, CPField<uint8_t>, 20, kByte, false) \
    X(autoIncrement, CPField<int32_t>, 22, kLong, true) \
    X(nbOfFactures, CPField<uint32_t>, 26, kLong, true) \
    X(historiqueDate, CPField<CPDate>, 30, kDate, true) \
    X(historiqueOffset, CPField<int32_t>, 34, kLong, true) \
    X(reload, CPField<uint8_t>, 38, kByte, false) \
    X(lastReloadDate, CPField<CPDate>, 40, kDate, true) \
    X(reserved, CPField<CPDate>, 44, kDate, true) \
    X(crypt, CPField<uint8_t>, 48, kByte, false) \
    X(passWord, CPText<256>, 50, kText, true, CP_SECRET) \
    X(decimales, CPField<int16_t>, 306, kShort, true) \
    X(milliers, CPField<uint8_t>, 308, kByte, false) \
    X(showToolBar, CPField<uint8_t>, 309, kByte, false) \
    X(toolBarPos, CPField<CPPoint>, 310, kShort, true) \
    X(colors, CP_TYPE(CPFieldArray<UserColorItem, 32>), 314, kRecord, true, &kUserColorItemLayout) \
    X(columnsSep, CPField<uint8_t>, 1210, kByte, false) \
    X(linesSep, CPField<uint8_t>, 1211, kByte, false) \
    X(titresQtyDecimals, CPField<int16_t>, 1212, kShort, true) \
    X(resultDecimals, CPField<int16_t>, 1214, kShort, true) \
    X(linesListing, CPField<uint8_t>, 1216, kByte, false)

struct QLMProUserPrefs : CPRecordBytes<1218> {
    QLM_FIELDS_QLMProUserPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMProUserPrefs) == 1218);
CP_RECORD_FUNCTIONS(QLMProUserPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMProUserPrefsDefaults(QLMProUserPrefs& record);

#define QLM_FIELDS_QLMStdUserPrefs(X) \
    X(decimales, CPField<int16_t>, 0, kShort, true) \
    X(milliers, CPField<uint8_t>, 2, kByte, false) \
    X(showToolBar, CPField<uint8_t>, 3, kByte, false) \
    X(toolBarPos, CPField<CPPoint>, 4, kShort, true) \
    X(colors, CP_TYPE(CPFieldArray<UserColorItem, 32>), 8, kRecord, true, &kUserColorItemLayout) \
    X(columnsSep, CPField<uint8_t>, 904, kByte, false) \
    X(linesSep, CPField<uint8_t>, 905, kByte, false) \
    X(titresQtyDecimals, CPField<int16_t>, 906, kShort, true) \
    X(resultDecimals, CPField<int16_t>, 908, kShort, true) \
    X(linesListing, CPField<uint8_t>, 910, kByte, false)

struct QLMStdUserPrefs : CPRecordBytes<912> {
    QLM_FIELDS_QLMStdUserPrefs(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMStdUserPrefs) == 912);
CP_RECORD_FUNCTIONS(QLMStdUserPrefs)
// Initial values that no table row can hold (string lists, palettes...).
void InitQLMStdUserPrefsDefaults(QLMStdUserPrefs& record);
