// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"
#include "records/CPRecordHeaderRecords.h"

// The number in each row is the byte offset in the stored record, so rows can't be moved or
// widened without changing the format. Each field starts where the one before ends, or one byte
// later to keep wider values on an even offset: reload takes byte 364, 365 is unused and
// lastReloadDate starts at 366. The true or false column is false for the single bytes and the
// currency code, and true for the rest.
#define QLM_FIELDS_CompteInfos(X) \
    X(header, CPField<CompteDataHeader>, 0, kRecord, true, &kCompteDataHeaderLayout) \
    X(fileVersion, CPField<uint8_t>, 18, kByte, false) \
    X(creatorAppVersion, CPField<uint8_t>, 19, kByte, false) \
    X(modificationAppVersion, CPField<uint8_t>, 20, kByte, false) \
    X(crypt, CPField<uint8_t>, 21, kByte, false) \
    X(passWord, CPText<256>, 22, kText, true, CP_SECRET) \
    X(report, CPField<MontantSet>, 278, kDouble, true) \
    X(total, CPField<MontantSet>, 302, kDouble, true) \
    X(tvaTotaux, CPField<TvaMontant>, 326, kDouble, true) \
    X(autoIncrement, CPField<uint16_t>, 342, kShort, true) \
    X(nbOfOperations, CPField<uint16_t>, 344, kShort, true) \
    X(autoGenerate, CPField<uint8_t>, 346, kByte, false) \
    X(linked, CPField<uint8_t>, 347, kByte, false) \
    X(linkID, CPField<int16_t>, 348, kShort, true) \
    X(compteTVA, CPField<uint8_t>, 350, kByte, false) \
    X(compteTitres, CPField<uint8_t>, 351, kByte, false) \
    X(historiqueDate, CPField<CPDate>, 352, kDate, true) \
    X(historiqueOffset, CPField<int32_t>, 356, kLong, true) \
    X(devise, CPField<DeviseCode>, 360, kDevise, false) \
    X(reload, CPField<uint8_t>, 364, kByte, false) \
    X(lastReloadDate, CPField<CPDate>, 366, kDate, true) \
    X(reserved, CPField<CPDate>, 370, kDate, true) \
    X(converted, CPField<uint8_t>, 374, kByte, false) \
    X(typeOfCompte, CPField<uint8_t>, 375, kByte, false) \
    X(lockDate, CPField<CPDate>, 376, kDate, true) \
    X(compteNoPiece, CPField<uint8_t>, 380, kByte, false)

// The record is an array of bytes, not a struct of typed members, so the compiler can't add
// padding between the fields. The last one, compteNoPiece, takes byte 380, and byte 381 fills the
// record up to an even size.
struct CompteInfos : CPRecordBytes<382> {
    // Expands the list into one handle a field, which Get, Set and Text take as their argument.
    QLM_FIELDS_CompteInfos(CP_FIELD_HANDLE)
};
// Checks the total size only. An offset mistyped inside the record still compiles, so compare each
// changed row with its neighbours.
static_assert(sizeof(CompteInfos) == 382);
CP_RECORD_FUNCTIONS(CompteInfos)

#define QLM_FIELDS_Operation(X) \
    X(header, CPField<CompteDataHeader>, 0, kRecord, true, &kCompteDataHeaderLayout) \
    X(date, CPField<CPDate>, 18, kDate, true) \
    X(libelle, CPText<100>, 22, kText, true) \
    X(fictive, CPField<uint8_t>, 122, kByte, false) \
    X(montant, CPField<double>, 124, kDouble, true) \
    X(tva, CPField<int16_t>, 132, kShort, true) \
    X(montantTva, CPField<double>, 134, kDouble, true) \
    X(sousOpsNbr, CPField<int16_t>, 142, kShort, true) \
    X(montantSousOp, CPField<double>, 144, kDouble, true) \
    X(mode, CPField<int16_t>, 152, kShort, true) \
    X(noCheque, CPText<8>, 154, kText, true) \
    X(categorie, CPField<int16_t>, 162, kShort, true) \
    X(mois, CPField<int16_t>, 164, kShort, true) \
    X(status, CPField<uint8_t>, 166, kByte, false) \
    X(datePointe, CPField<CPDate>, 168, kDate, true) \
    X(releve, CPText<6>, 172, kText, true) \
    X(isATitre, CPField<uint8_t>, 178, kByte, false) \
    X(titre, CPField<int16_t>, 180, kShort, true) \
    X(quantity, CPField<double>, 182, kDouble, true) \
    X(virementId, CPField<int16_t>, 190, kShort, true) \
    X(virementKey, CPField<uint32_t>, 192, kLong, true) \
    X(virementTargetKey, CPField<uint32_t>, 196, kLong, true) \
    X(note, CPField<int16_t>, 200, kShort, true) \
    X(pj, CPField<int16_t>, 202, kShort, true) \
    X(montantTvaSousOp, CPField<double>, 204, kDouble, true) \
    X(tiers, CPField<int16_t>, 212, kShort, true) \
    X(affaire, CPField<int16_t>, 214, kShort, true) \
    X(deviseOrigine, CPField<DeviseCode>, 216, kDevise, false) \
    X(montantOrigine, CPField<double>, 220, kDouble, true) \
    X(facture, CPField<uint32_t>, 228, kLong, true) \
    X(affectation, CPField<int16_t>, 232, kShort, true) \
    X(automatique, CPField<int16_t>, 234, kShort, true) \
    X(noPiece, CPText<13>, 236, kText, true) \
    X(pourcentagePerso, CPField<uint16_t>, 250, kShort, true)

struct Operation : CPRecordBytes<252> {
    // Offsets are even but not always multiples of eight: montantTva is at 134 and quantity at
    // 182. Read such doubles through the handles, not through a cast pointer.
    QLM_FIELDS_Operation(CP_FIELD_HANDLE)
};
// The last field, pourcentagePerso, takes bytes 250 and 251, which gives 252.
static_assert(sizeof(Operation) == 252);
CP_RECORD_FUNCTIONS(Operation)

#define QLM_FIELDS_SousOperation(X) \
    X(header, CPField<CompteDataHeader>, 0, kRecord, true, &kCompteDataHeaderLayout) \
    X(operation, CPField<uint16_t>, 18, kShort, true) \
    X(libelle, CPText<100>, 20, kText, true) \
    X(montant, CPField<double>, 120, kDouble, true) \
    X(tva, CPField<int16_t>, 128, kShort, true) \
    X(montantTva, CPField<double>, 130, kDouble, true) \
    X(categorie, CPField<int16_t>, 138, kShort, true) \
    X(mois, CPField<int16_t>, 140, kShort, true) \
    X(pieceJointe, CPField<uint8_t>, 142, kByte, false) \
    X(tiers, CPField<int16_t>, 144, kShort, true) \
    X(affaire, CPField<int16_t>, 146, kShort, true) \
    X(deviseOrigine, CPField<DeviseCode>, 148, kDevise, false) \
    X(montantOrigine, CPField<double>, 152, kDouble, true) \
    X(affectation, CPField<int16_t>, 160, kShort, true) \
    X(note, CPField<int16_t>, 162, kShort, true) \
    X(pj, CPField<int16_t>, 164, kShort, true) \
    X(pourcentagePerso, CPField<uint16_t>, 166, kShort, true)

struct SousOperation : CPRecordBytes<168> {
    // The fields shared with Operation have other offsets here, for example libelle at 20 instead
    // of 22, so one record can't be read through the handles of the other. There is no date,
    // status or mode; code that needs them must have the parent operation at hand.
    QLM_FIELDS_SousOperation(CP_FIELD_HANDLE)
};
// The last field starts at 166 and takes two bytes, so the record ends at 168 with no filler.
static_assert(sizeof(SousOperation) == 168);
CP_RECORD_FUNCTIONS(SousOperation)
