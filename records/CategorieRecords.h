// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

// Each row gives the name, the handle type, the byte offset, the field kind and a flag, plus a
// nested layout or CP_SECRET where needed. Nothing computes the offsets from the widths: no takes
// 8 bytes from 0, so group stands at 8. Inserting or widening a field means moving the offsets
// below it and the size in the struct.
#define QLM_FIELDS_RemiseInfos(X) \
    X(no, CPText<8>, 0, kText, true) \
    X(group, CPField<uint8_t>, 8, kByte, false) \
    X(copyNoRemise, CPField<uint8_t>, 9, kByte, false) \
    X(copyNoPiece, CPField<uint8_t>, 10, kByte, false) \
    X(edit, CPField<uint8_t>, 11, kByte, false)

struct RemiseInfos : CPRecordBytes<12> {
    // The handles have to be static, as those written out in ModeTypeInfo are; a data member here
    // would enlarge the struct and fail the size check.
    QLM_FIELDS_RemiseInfos(CP_FIELD_HANDLE)
};
// The struct has to be exactly its stored bytes, so the base may add no padding or hidden members.
static_assert(sizeof(RemiseInfos) == 12);
CP_RECORD_FUNCTIONS(RemiseInfos)

#define QLM_FIELDS_PointageInfos(X) \
    X(removeOp, CPField<uint8_t>, 0, kByte, false) \
    X(keepDate, CPField<uint8_t>, 1, kByte, false) \
    X(date, CPField<CPDate>, 2, kDate, true) \
    X(releve, CPText<6>, 6, kText, true)

struct PointageInfos : CPRecordBytes<12> {
    // The date takes four bytes from 2, off a four-byte boundary, so reach it through its handle
    // and not through a pointer cast.
    QLM_FIELDS_PointageInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(PointageInfos) == 12);
CP_RECORD_FUNCTIONS(PointageInfos)

#define QLM_FIELDS_Categorie(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(objectif, CPField<double>, 10, kDouble, true) \
    X(colorID, CPField<int16_t>, 18, kShort, true) \
    X(noCompte, CPText<15>, 20, kText, true) \
    X(dontExportTiers, CPField<uint8_t>, 35, kByte, false) \
    X(dontExportAchatVente, CPField<uint8_t>, 36, kByte, false) \
    X(icon, CPField<int16_t>, 38, kShort, false)

struct Categorie : CPRecordBytes<40> {
    // Bytes 1 to 9 belong to no row, and neither does byte 37. The double at 10 is off its natural
    // alignment, which an ordinary member would not be, so the offsets can't be left to the
    // compiler.
    QLM_FIELDS_Categorie(CP_FIELD_HANDLE)
};
static_assert(sizeof(Categorie) == 40);
CP_RECORD_FUNCTIONS(Categorie)

#define QLM_FIELDS_Affectation(X) \
    X(objectif, CPField<double>, 0, kDouble, true) \
    X(colorID, CPField<int16_t>, 8, kShort, true)

struct Affectation : CPRecordBytes<10> {
    QLM_FIELDS_Affectation(CP_FIELD_HANDLE)
};
// A plain struct of a double and a short would be padded to 16 bytes on common platforms; the
// stored record stops at 10.
static_assert(sizeof(Affectation) == 10);
CP_RECORD_FUNCTIONS(Affectation)

#define QLM_FIELDS_ModeTypeInfo(X) \
    X(Enabled, CPField<uint8_t>, 0, kByte, false) \
    X(ModeType, CPField<uint8_t>, 1, kByte, false) \
    X(Types, CPField<CPRawBytes<4>>, 2, kRaw, false)

struct ModeTypeInfo : CPRecordBytes<6> {
    QLM_FIELDS_ModeTypeInfo(CP_FIELD_HANDLE)
    // Views of the raw union bytes, read and written by the record's hooks.
    static constexpr CPField<int16_t> DeltaDay{2};
    // MonthDay lies on the same two bytes as DeltaDay, so writing one overwrites the other.
    // StopDay has the remaining two bytes of Types to itself.
    static constexpr CPField<int16_t> MonthDay{2};
    static constexpr CPField<int16_t> StopDay{4};
};
static_assert(sizeof(ModeTypeInfo) == 6);
extern const CPRecordLayout kModeTypeInfoLayout;
void InitModeTypeInfo(ModeTypeInfo& record);

#define QLM_FIELDS_Mode(X) \
    X(askForChequier, CPField<uint8_t>, 0, kByte, false) \
    X(chequierID, CPField<int16_t>, 2, kShort, true) \
    X(askForVirement, CPField<uint8_t>, 4, kByte, false) \
    X(virementID, CPField<int16_t>, 6, kShort, true) \
    X(colorID, CPField<int16_t>, 8, kShort, true) \
    X(debitModeType, CPField<ModeTypeInfo>, 10, kRecord, false, &kModeTypeInfoLayout) \
    X(creditModeType, CPField<ModeTypeInfo>, 16, kRecord, false, &kModeTypeInfoLayout) \
    X(type, CPField<uint8_t>, 22, kByte, false) \
    X(releveSepare, CPField<uint8_t>, 23, kByte, false) \
    X(noCarte, CPText<21>, 24, kText, true, CP_SECRET) \
    X(expirationCarte, CPField<CPDate>, 46, kDate, true) \
    X(titulaireCarte, CPText<31>, 50, kText, true) \
    X(noAppelCarte, CPText<15>, 82, kText, true)

struct Mode : CPRecordBytes<98> {
    // The nested records take 6 bytes each, 10 to 15 and 16 to 21. A text of odd width is followed
    // by a spare byte: noCarte ends at 44 and expirationCarte starts at 46.
    QLM_FIELDS_Mode(CP_FIELD_HANDLE)
};
static_assert(sizeof(Mode) == 98);
CP_RECORD_FUNCTIONS(Mode)

#define QLM_FIELDS_Chequier(X) \
    X(prefix, CPText<7>, 0, kText, true) \
    X(first, CPField<int32_t>, 8, kLong, true) \
    X(number, CPField<int16_t>, 12, kShort, true) \
    X(next, CPField<int16_t>, 14, kShort, true)

struct Chequier : CPRecordBytes<16> {
    // first has 32 bits but next only 16, so next can't hold every value that first can.
    QLM_FIELDS_Chequier(CP_FIELD_HANDLE)
};
static_assert(sizeof(Chequier) == 16);
CP_RECORD_FUNCTIONS(Chequier)

#define QLM_FIELDS_CompteTarget(X) \
    X(aliasID, CPField<int16_t>, 0, kShort, true)

struct CompteTarget : CPRecordBytes<2> {
    QLM_FIELDS_CompteTarget(CP_FIELD_HANDLE)
};
static_assert(sizeof(CompteTarget) == 2);
CP_RECORD_FUNCTIONS(CompteTarget)

#define QLM_FIELDS_QLMCompteDefaultValues(X) \
    X(debCred, CPField<uint8_t>, 0, kByte, false) \
    X(status, CPField<uint8_t>, 1, kByte, false) \
    X(mode, CPField<int16_t>, 2, kShort, true) \
    X(categorie, CPField<int16_t>, 4, kShort, true) \
    X(mois, CPField<int16_t>, 6, kShort, true) \
    X(tvaDep, CPField<int16_t>, 8, kShort, true) \
    X(tvaRec, CPField<int16_t>, 10, kShort, true) \
    X(affectation, CPField<int16_t>, 12, kShort, true)

struct QLMCompteDefaultValues : CPRecordBytes<14> {
    QLM_FIELDS_QLMCompteDefaultValues(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteDefaultValues) == 14);
CP_RECORD_FUNCTIONS(QLMCompteDefaultValues)

#define QLM_FIELDS_LibelleTelematique(X) \
    X(libelle, CPText<256>, 0, kText, true) \
    X(mode, CPField<int16_t>, 256, kShort, true) \
    X(mois, CPField<int16_t>, 258, kShort, true) \
    X(categorie, CPField<int16_t>, 260, kShort, true) \
    X(pointe, CPField<uint8_t>, 262, kByte, false) \
    X(tva, CPField<int16_t>, 264, kShort, true) \
    X(tiers, CPField<int16_t>, 266, kShort, true) \
    X(affaire, CPField<int16_t>, 268, kShort, true) \
    X(affectation, CPField<int16_t>, 270, kShort, true)

struct LibelleTelematique : CPRecordBytes<272> {
    // The names shared with QLMCompteDefaultValues stand in another order and at other offsets, so
    // neither record can be copied onto the other bytewise.
    QLM_FIELDS_LibelleTelematique(CP_FIELD_HANDLE)
};
static_assert(sizeof(LibelleTelematique) == 272);
CP_RECORD_FUNCTIONS(LibelleTelematique)

#define QLM_FIELDS_QLMCompteBanqueContact(X) \
    X(Function, CPText<41>, 0, kText, true) \
    X(Name, CPText<31>, 42, kText, true) \
    X(Phone, CPText<21>, 74, kText, true)

struct QLMCompteBanqueContact : CPRecordBytes<96> {
    QLM_FIELDS_QLMCompteBanqueContact(CP_FIELD_HANDLE)
};
// This size is also the step between the contacts in QLMCompteBanqueInfos; changing it moves the
// fields after them.
static_assert(sizeof(QLMCompteBanqueContact) == 96);
CP_RECORD_FUNCTIONS(QLMCompteBanqueContact)

#define QLM_FIELDS_QLMCompteBanqueInfos(X) \
    X(banque, CPText<51>, 0, kText, true) \
    X(etablissement, CPText<6>, 52, kText, true) \
    X(guichet, CPText<6>, 58, kText, true) \
    X(numeroCompte, CPText<12>, 64, kText, true) \
    X(cleRIB, CPText<3>, 76, kText, true) \
    X(adresse, CPText<71>, 80, kText, true) \
    X(cp, CPText<9>, 152, kText, true) \
    X(ville, CPText<31>, 162, kText, true) \
    X(horaires, CPText<101>, 194, kText, true) \
    X(oldCB1, CPText<20>, 296, kText, false, CP_SECRET) \
    X(oldCB2, CPText<20>, 316, kText, false, CP_SECRET) \
    X(contacts, CP_TYPE(CPFieldArray<QLMCompteBanqueContact, 3>), 336, kRecord, true, &kQLMCompteBanqueContactLayout) \
    X(bic, CPText<12>, 624, kText, true) \
    X(prefixIBAN, CPText<5>, 636, kText, true) \
    X(noEmetteur, CPText<14>, 642, kText, true)

struct QLMCompteBanqueInfos : CPRecordBytes<657> {
    // CP_TYPE wraps the contacts type because the preprocessor would take the comma inside its
    // angle brackets as the end of a macro argument. Three contacts of 96 bytes take 288, so 336 +
    // 288 = 624 is where bic starts.
    QLM_FIELDS_QLMCompteBanqueInfos(CP_FIELD_HANDLE)
};
static_assert(sizeof(QLMCompteBanqueInfos) == 657);
CP_RECORD_FUNCTIONS(QLMCompteBanqueInfos)
