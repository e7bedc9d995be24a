// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CPRecordHeaderRecords.h"
#include "records/UserTiersRecords.h"

// Invoice, quote and delivery note each have their own date and number: date and numero,
// date_devis and no_devis, date_bl and no_bl. etat decides which pair GetFactureDate and
// GetFactureNumero return. The record header takes bytes 0 to 17, so the document's own fields
// start at 18.
#define QLM_FIELDS_FactureHeader(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(date, CPField<CPDate>, 18, kDate, true) \
    X(numero, CPText<13>, 22, kText, true) \
    X(libelle, CPText<100>, 36, kText, true) \
    X(reference, CPText<13>, 136, kText, true) \
    X(client, CPField<int16_t>, 150, kShort, true) \
    X(hasLivraison, CPField<uint8_t>, 152, kByte, false) \
    X(etat, CPField<uint8_t>, 153, kByte, false) \
    X(date_devis, CPField<CPDate>, 154, kDate, true) \
    X(no_devis, CPText<13>, 158, kText, true) \
    X(date_bl, CPField<CPDate>, 172, kDate, true) \
    X(no_bl, CPText<13>, 176, kText, true) \
    X(devise, CPField<DeviseCode>, 190, kDevise, false) \
    X(total_ht, CPField<double>, 194, kDouble, true) \
    X(total_tva, CPField<double>, 202, kDouble, true) \
    X(total_ttc, CPField<double>, 210, kDouble, true) \
    X(modalite, CPField<uint8_t>, 218, kByte, false) \
    X(echeance, CPField<CPDate>, 220, kDate, true) \
    X(solde, CPField<double>, 224, kDouble, true) \
    X(soldee, CPField<uint8_t>, 232, kByte, false) \
    X(relances, CPField<int16_t>, 234, kShort, true) \
    X(relance1, CPField<CPDate>, 236, kDate, true) \
    X(relance2, CPField<CPDate>, 240, kDate, true) \
    X(relance3, CPField<CPDate>, 244, kDate, true) \
    X(compte, CPField<int16_t>, 248, kShort, true) \
    X(operation, CPField<int32_t>, 250, kLong, true) \
    X(mode, CPField<int16_t>, 254, kShort, true) \
    X(prevu, CPField<uint8_t>, 256, kByte, false) \
    X(affaire, CPField<int16_t>, 258, kShort, true) \
    X(mois, CPField<int16_t>, 260, kShort, true) \
    X(note, CPField<int16_t>, 262, kShort, true) \
    X(pj, CPField<int16_t>, 264, kShort, true) \
    X(affectation, CPField<int16_t>, 266, kShort, true) \
    X(etatDevis, CPField<uint8_t>, 268, kByte, false) \
    X(precompte, CPField<uint8_t>, 269, kByte, false) \
    X(regimeTva, CPField<int16_t>, 270, kShort, true)

struct FactureHeader : CPRecordBytes<272> {
    QLM_FIELDS_FactureHeader(CP_FIELD_HANDLE)
};
// regimeTva starts at 270 and takes two bytes, which ends the record at 272.
static_assert(sizeof(FactureHeader) == 272);
CP_RECORD_FUNCTIONS(FactureHeader)

#define QLM_FIELDS_LigneFacture(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(facture, CPField<uint32_t>, 18, kLong, true) \
    X(libelle, CPText<100>, 22, kText, true) \
    X(reference, CPText<13>, 122, kText, true) \
    X(article, CPField<int16_t>, 136, kShort, true) \
    X(quantity, CPField<double>, 138, kDouble, true) \
    X(pu, CPField<double>, 146, kDouble, true) \
    X(remise, CPField<double>, 154, kDouble, true) \
    X(tauxTVA, CPField<int16_t>, 162, kShort, true) \
    X(ecoParticipation, CPField<double>, 164, kDouble, true)

struct LigneFacture : CPRecordBytes<172> {
    // quantity, pu, remise and ecoParticipation are the figures of GetLigneFactureAmount, with
    // remise in percent. tauxTVA is a 16-bit integer while taux in FactureTVATotal is a double, so
    // one can't be copied to the other as bytes. The width of reference also bounds the buffer in
    // GetLigneFactureKind.
    QLM_FIELDS_LigneFacture(CP_FIELD_HANDLE)
};
static_assert(sizeof(LigneFacture) == 172);
CP_RECORD_FUNCTIONS(LigneFacture)

#define QLM_FIELDS_FactureExtra(X) \
    X(nii, CPText<32>, 0, kText, true) \
    X(commentaire1, CPText<64>, 32, kText, true) \
    X(commentaire2, CPText<64>, 96, kText, true) \
    X(commentaire3, CPText<64>, 160, kText, true) \
    X(commentaire4, CPText<64>, 224, kText, true)

struct FactureExtra : CPRecordBytes<288> {
    // IsFactureExtraEmpty walks these rows and looks at the first byte of each field, which suits
    // texts; a number added here would need a different test.
    QLM_FIELDS_FactureExtra(CP_FIELD_HANDLE)
};
static_assert(sizeof(FactureExtra) == 288);
CP_RECORD_FUNCTIONS(FactureExtra)

#define QLM_FIELDS_FactureTVATotal(X) \
    X(taux, CPField<double>, 0, kDouble, true) \
    X(totalHT, CPField<double>, 8, kDouble, true) \
    X(totalTVA, CPField<double>, 16, kDouble, true)

struct FactureTVATotal : CPRecordBytes<24> {
    // This record carries no header and no facture field, so it doesn't say by itself which
    // document it belongs to.
    QLM_FIELDS_FactureTVATotal(CP_FIELD_HANDLE)
};
static_assert(sizeof(FactureTVATotal) == 24);
CP_RECORD_FUNCTIONS(FactureTVATotal)

#define QLM_FIELDS_QLM3UserDataItemBloc(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(facture, CPField<uint32_t>, 18, kLong, true) \
    X(data, CPField<CPRawBytes<8>>, 22, kRaw, false)

struct QLM3UserDataItemBloc : CPRecordBytes<30> {
    // The bloc records share one beginning: the header at 0, facture at 18 and the content from
    // 22. Keep those offsets equal in all of them, so that code reading only the beginning can
    // treat them alike. data is of the raw kind, so its row tells nothing of what the 8 bytes
    // hold.
    QLM_FIELDS_QLM3UserDataItemBloc(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLM3UserDataItemBloc) == 30);
CP_RECORD_FUNCTIONS(QLM3UserDataItemBloc)

#define QLM_FIELDS_QLM3UserDataExtraBloc(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(facture, CPField<uint32_t>, 18, kLong, true) \
    X(extra, CPField<FactureExtra>, 22, kRecord, true, &kFactureExtraLayout)

struct QLM3UserDataExtraBloc : CPRecordBytes<310> {
    // The content is a whole FactureExtra: 22 + 288 = 310, so a change of that record's size
    // changes this one too.
    QLM_FIELDS_QLM3UserDataExtraBloc(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLM3UserDataExtraBloc) == 310);
CP_RECORD_FUNCTIONS(QLM3UserDataExtraBloc)

#define QLM_FIELDS_QLM3UserDataAddressBloc(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(facture, CPField<uint32_t>, 18, kLong, true) \
    X(address, CPField<FactureAddress>, 22, kRecord, true, &kFactureAddressLayout)

struct QLM3UserDataAddressBloc : CPRecordBytes<336> {
    QLM_FIELDS_QLM3UserDataAddressBloc(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLM3UserDataAddressBloc) == 336);
CP_RECORD_FUNCTIONS(QLM3UserDataAddressBloc)

#define QLM_FIELDS_QLM3UserDataLigneBloc(X) \
    X(header, CPField<UserDataHeader>, 0, kRecord, true, &kUserDataHeaderLayout) \
    X(facture, CPField<uint32_t>, 18, kLong, true) \
    X(ligne, CPField<LigneFacture>, 22, kRecord, true, &kLigneFactureLayout)

struct QLM3UserDataLigneBloc : CPRecordBytes<194> {
    // LigneFacture has its own header and facture, so both appear twice here: the outer ones at 0
    // and 18, the inner ones at 22 and 40. Setting one pair leaves the other as it was.
    QLM_FIELDS_QLM3UserDataLigneBloc(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLM3UserDataLigneBloc) == 194);
CP_RECORD_FUNCTIONS(QLM3UserDataLigneBloc)

#define QLM_FIELDS_FacturesDataItem(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(ref, CPField<CPRawBytes<4>>, 2, kRaw, false) \
    X(expanded, CPField<uint8_t>, 6, kByte, false)

struct FacturesDataItem : CPRecordBytes<8> {
    // ref is raw because its form depends on type: FacturesDataItemFlip swaps it as a 32-bit
    // number for types 1 and 2 and leaves the bytes alone otherwise. Bytes 1 and 7 belong to no
    // field.
    QLM_FIELDS_FacturesDataItem(CP_FIELD_HANDLE)
};
static_assert(sizeof(FacturesDataItem) == 8);
extern const CPRecordLayout kFacturesDataItemLayout;
void FacturesDataItemToFormat(FacturesDataItem& record, const CPDataFormat* format);
void FacturesDataItemFromFormat(FacturesDataItem& record, const CPDataFormat* format);
void FlipFacturesDataItem(FacturesDataItem& record);

// data changes shape with the key in type: one byte for a date class, two for an ID or a month,
// four characters for a currency. The rows can't express that, so the functions in
// FactureHeader.cpp that fill, compare and flip the record hold the knowledge.
#define QLM_FIELDS_QLMFacturesGroupPref(X) \
    X(type, CPField<CPRawBytes<2>>, 0, kRaw, false) \
    X(extended, CPField<CPRawBytes<2>>, 2, kRaw, false) \
    X(data, CPField<CPRawBytes<4>>, 4, kRaw, false)

struct QLMFacturesGroupPref : CPRecordBytes<8> {
    QLM_FIELDS_QLMFacturesGroupPref(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMFacturesGroupPref) == 8);
extern const CPRecordLayout kQLMFacturesGroupPrefLayout;
void QLMFacturesGroupPrefToFormat(QLMFacturesGroupPref& record, const CPDataFormat* format);
void QLMFacturesGroupPrefFromFormat(QLMFacturesGroupPref& record, const CPDataFormat* format);
void FlipQLMFacturesGroupPref(QLMFacturesGroupPref& record);
