// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

// Offsets are written by hand, and a field's size is the N of CPText<N>, length byte included.
// Texts start on even offsets: adresse1 takes 71 bytes from 96, ends at 167, and adresse2 starts
// at 168. IsFactureAddressEmpty and FactureAddressesEqual read the first byte of each field as a
// text length, so a row that is not a text would break both.
#define QLM_FIELDS_FactureAddress(X) \
    X(societe, CPText<32>, 0, kText, true) \
    X(nom, CPText<32>, 32, kText, true) \
    X(prenom, CPText<32>, 64, kText, true) \
    X(adresse1, CPText<71>, 96, kText, true) \
    X(adresse2, CPText<71>, 168, kText, true) \
    X(cp, CPText<9>, 240, kText, true) \
    X(ville, CPText<31>, 250, kText, true) \
    X(pays, CPText<31>, 282, kText, true)

// The record is the raw bytes themselves, which lets UserTiers hold two of them at fixed offsets.
struct FactureAddress : CPRecordBytes<314> {
    // Turns each row into a handle named after the field, used as FactureAddress::nom with Get,
    // Set, Text or TextView.
    QLM_FIELDS_FactureAddress(CP_FIELD_HANDLE)
};
// The last field, pays, covers 31 bytes from 282 and ends at 313; one more byte makes the size
// even. The check also shows that the handles take no room in the record.
static_assert(sizeof(FactureAddress) == 314);
CP_RECORD_FUNCTIONS(FactureAddress)

#define QLM_FIELDS_UserTiers(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(noCompte, CPText<15>, 2, kText, true) \
    X(objectif, CPField<double>, 18, kDouble, true) \
    X(colorID, CPField<int16_t>, 26, kShort, true) \
    X(remise, CPField<int16_t>, 28, kShort, true) \
    X(nii, CPText<32>, 30, kText, true) \
    X(facturation, CPField<FactureAddress>, 62, kRecord, true, &kFactureAddressLayout) \
    X(hasLivraison, CPField<uint8_t>, 376, kByte, false) \
    X(livraison, CPField<FactureAddress>, 378, kRecord, true, &kFactureAddressLayout) \
    X(honoraires, CPField<uint8_t>, 692, kByte, false) \
    X(siren, CPText<10>, 694, kText, true) \
    X(etablissement, CPText<6>, 704, kText, true) \
    X(externLinkID, CPField<int16_t>, 710, kShort, true) \
    X(personExternID, CPField<int16_t>, 712, kShort, true) \
    X(companyExternID, CPField<int16_t>, 714, kShort, true) \
    X(code, CPText<11>, 716, kText, true) \
    X(conditions, CPText<256>, 728, kText, true) \
    X(genre, CPText<16>, 984, kText, true) \
    X(nom, CPText<32>, 1000, kText, true) \
    X(prenom, CPText<32>, 1032, kText, true) \
    X(telephone, CPText<31>, 1064, kText, true) \
    X(portable, CPText<31>, 1096, kText, true) \
    X(fax, CPText<31>, 1128, kText, true) \
    X(email, CPText<101>, 1160, kText, true) \
    X(web, CPText<101>, 1262, kText, true) \
    X(banqueName, CPText<51>, 1364, kText, true) \
    X(banqueBIC, CPText<12>, 1416, kText, true) \
    X(banquePrefixIBAN, CPText<5>, 1428, kText, true) \
    X(banqueEtablissement, CPText<6>, 1434, kText, true) \
    X(banqueGuichet, CPText<6>, 1440, kText, true) \
    X(banqueNoCompte, CPText<12>, 1446, kText, true) \
    X(banqueCleRIB, CPText<3>, 1458, kText, true) \
    X(generique, CPField<uint8_t>, 1461, kByte, false) \
    X(directoryID, CPField<int16_t>, 1462, kShort, true) \
    X(numeroMandat, CPText<128>, 1464, kText, true) \
    X(dateMandat, CPField<CPDate>, 1592, kDate, false)

struct UserTiers : CPRecordBytes<1596> {
    // The bank fields hold one text less than their size suggests, as one byte is the length: 4,
    // 5, 5, 11 and 2 characters from banquePrefixIBAN to banqueCleRIB. GetUserTiersIBAN and
    // GetUserTiersRIB join them in that order.
    QLM_FIELDS_UserTiers(CP_FIELD_HANDLE)
};
// Both addresses count in full: facturation runs from 62 to 376 and livraison from 378 to 692. If
// FactureAddress grew, each offset after 62 would have to move. The record ends with dateMandat,
// four bytes from 1592.
static_assert(sizeof(UserTiers) == 1596);
CP_RECORD_FUNCTIONS(UserTiers)

#define QLM_FIELDS_UserAffaire(X) \
    X(objectif, CPField<double>, 0, kDouble, true) \
    X(colorID, CPField<int16_t>, 8, kShort, true)

struct UserAffaire : CPRecordBytes<10> {
    QLM_FIELDS_UserAffaire(CP_FIELD_HANDLE)
};
// Eight bytes of objectif and two of colorID, without padding.
static_assert(sizeof(UserAffaire) == 10);
CP_RECORD_FUNCTIONS(UserAffaire)

#define QLM_FIELDS_Article(X) \
    X(reference, CPText<13>, 0, kText, true) \
    X(pu, CPField<double>, 14, kDouble, true) \
    X(tva, CPField<int16_t>, 22, kShort, true) \
    X(categorie, CPField<int16_t>, 24, kShort, true) \
    X(catalogue, CPField<uint8_t>, 26, kByte, false) \
    X(colorID, CPField<int16_t>, 28, kShort, true) \
    X(codeBarre, CPText<32>, 30, kText, true) \
    X(prixAchat, CPField<double>, 62, kDouble, true) \
    X(ecoParticipation, CPField<double>, 70, kDouble, true) \
    X(decimalesQte, CPField<int16_t>, 78, kShort, false)

struct Article : CPRecordBytes<80> {
    // Doubles sit on offsets such as 14 and 62 that are not multiples of eight, so the values must
    // be reached through the handles and not by casting an address to double.
    QLM_FIELDS_Article(CP_FIELD_HANDLE)
};
// A lone byte field is followed by an unused one: catalogue is at 26 and colorID at 28. The last
// field, decimalesQte, takes 78 and 79.
static_assert(sizeof(Article) == 80);
CP_RECORD_FUNCTIONS(Article)

#define QLM_FIELDS_TauxTVA(X) \
    X(taux, CPField<double>, 0, kDouble, true) \
    X(oldCategorie, CPField<int16_t>, 8, kShort, false) \
    X(affectation, CPField<uint8_t>, 10, kByte, false) \
    X(typeOfTaux, CPField<uint8_t>, 11, kByte, false) \
    X(typeOfTVA, CPField<uint8_t>, 12, kByte, false) \
    X(immobilisation, CPField<uint8_t>, 13, kByte, false) \
    X(noCompte, CPText<15>, 14, kText, true)

struct TauxTVA : CPRecordBytes<30> {
    // The four bytes from 10 to 13 together make the kind that GetTauxTVAKind reads and
    // SetTauxTVAKind writes. They are packed without padding, unlike a lone byte field.
    QLM_FIELDS_TauxTVA(CP_FIELD_HANDLE)
};
// noCompte takes 15 bytes from 14 and ends at 29, and one padding byte completes the 30.
static_assert(sizeof(TauxTVA) == 30);
CP_RECORD_FUNCTIONS(TauxTVA)

#define QLM_FIELDS_DeclarationTVA(X) \
    X(annee, CPField<int16_t>, 0, kShort, true) \
    X(periode, CPField<int16_t>, 2, kShort, true) \
    X(ventes, CPField<double>, 4, kDouble, true) \
    X(acquisitionCEE, CPField<double>, 12, kDouble, true) \
    X(livraisonCEE, CPField<double>, 20, kDouble, true) \
    X(exportHorsCEE, CPField<double>, 28, kDouble, true) \
    X(baseN, CPField<double>, 36, kDouble, true) \
    X(tvaN, CPField<double>, 44, kDouble, true) \
    X(baseR, CPField<double>, 52, kDouble, true) \
    X(tvaR, CPField<double>, 60, kDouble, true) \
    X(tvaAcquisitionCEE, CPField<double>, 68, kDouble, true) \
    X(tvaDedImmo, CPField<double>, 76, kDouble, true) \
    X(tvaDed, CPField<double>, 84, kDouble, true) \
    X(tvaCredit, CPField<double>, 92, kDouble, true) \
    X(tvaDemandeRemboursement, CPField<double>, 100, kDouble, true) \
    X(tvaDue, CPField<double>, 108, kDouble, true) \
    X(tvaCreditAReporter, CPField<double>, 116, kDouble, true) \
    X(tvaAReverser, CPField<double>, 124, kDouble, true) \
    X(tvaReversee, CPField<double>, 132, kDouble, true) \
    X(tvaRemboursee, CPField<double>, 140, kDouble, true) \
    X(baseN_dom, CPField<double>, 148, kDouble, true) \
    X(tvaN_dom, CPField<double>, 156, kDouble, true) \
    X(baseR_dom, CPField<double>, 164, kDouble, true) \
    X(tvaR_dom, CPField<double>, 172, kDouble, true) \
    X(doNotReportEcart, CPField<uint8_t>, 180, kByte, false) \
    X(achatPrestationCEE, CPField<double>, 182, kDouble, true) \
    X(tvaAchatPrestationCEE, CPField<double>, 190, kDouble, true) \
    X(autreOpNonImposable, CPField<double>, 198, kDouble, true)

struct DeclarationTVA : CPRecordBytes<206> {
    // ComputeDeclarationTVA sets tvaDue, tvaCreditAReporter and tvaAReverser from the other
    // amounts, so a value put there by hand lasts until its next successful call. tvaDue keeps its
    // sign, while the other two are never negative after that call.
    QLM_FIELDS_DeclarationTVA(CP_FIELD_HANDLE)
};
// doNotReportEcart is one byte at 180, and the doubles go on at 182; the last of them, at 198,
// ends at 206.
static_assert(sizeof(DeclarationTVA) == 206);
CP_RECORD_FUNCTIONS(DeclarationTVA)
// Initial values that no table row can hold (string lists, palettes...).
void InitDeclarationTVADefaults(DeclarationTVA& record);

// The type byte at 0 is followed by a padding byte, so options starts at 2. The five parameters
// are full 256-byte texts, spaced 256 apart from 10 to 1034. password is the only row here that
// passes CP_SECRET.
#define QLM_FIELDS_QLMExternLink(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(options, CPField<int32_t>, 2, kLong, true) \
    X(linkOptions, CPField<int32_t>, 6, kLong, true) \
    X(param1, CPText<256>, 10, kText, true) \
    X(param2, CPText<256>, 266, kText, true) \
    X(param3, CPText<256>, 522, kText, true) \
    X(param4, CPText<256>, 778, kText, true) \
    X(param5, CPText<256>, 1034, kText, true) \
    X(crypt, CPField<uint8_t>, 1290, kByte, false) \
    X(password, CPText<256>, 1292, kText, true, CP_SECRET)

struct QLMExternLink : CPRecordBytes<1548> {
    QLM_FIELDS_QLMExternLink(CP_FIELD_HANDLE)
};
// crypt at 1290 has its padding byte at 1291; password fills the last 256 bytes from 1292.
static_assert(sizeof(QLMExternLink) == 1548);
CP_RECORD_FUNCTIONS(QLMExternLink)

#define QLM_FIELDS_QLMExternID(X) \
    X(id, CPText<256>, 0, kText, true)

struct QLMExternID : CPRecordBytes<256> {
    QLM_FIELDS_QLMExternID(CP_FIELD_HANDLE)
};
// The record is a single Pascal string of up to 255 characters. GetExtern in UserTiers.cpp copies
// these 256 bytes whole, so the size and that copy belong together.
static_assert(sizeof(QLMExternID) == 256);
CP_RECORD_FUNCTIONS(QLMExternID)
