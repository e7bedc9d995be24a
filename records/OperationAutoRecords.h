// Stored record layouts, transcribed from the record tables: one list a kind,
// one row a field, that gives both the handles below and the field table
// (see CP_FIELD_HANDLE and CP_FIELD_ROW in records/CPRecordLayout.h).

#pragma once

#include "records/CPRecordLayout.h"
#include "records/MontantSet.h"

// Each row gives a field's name, handle type, byte offset and kind. In this list the last column
// is false for the one-byte fields and true for the others. The fields from next to number are
// also read by name in the schedule templates, so they must keep the same names in the Simulation
// list, although their offsets differ.
#define QLM_FIELDS_OperationAuto(X) \
    X(next, CPField<CPDate>, 0, kDate, true) \
    X(nextDay, CPField<uint16_t>, 4, kShort, true) \
    X(periode, CPField<int16_t>, 6, kShort, true) \
    X(periodeUnit, CPField<uint8_t>, 8, kByte, false) \
    X(monthFilter, CPField<int32_t>, 10, kLong, true) \
    X(hasDateLimit, CPField<uint8_t>, 14, kByte, false) \
    X(dateLimit, CPField<CPDate>, 16, kDate, true) \
    X(hasNbrLimit, CPField<uint8_t>, 20, kByte, false) \
    X(numberLimit, CPField<int16_t>, 22, kShort, true) \
    X(number, CPField<int16_t>, 24, kShort, true) \
    X(createBefore, CPField<uint8_t>, 26, kByte, false) \
    X(before, CPField<int16_t>, 28, kShort, true) \
    X(beforeUnit, CPField<uint8_t>, 30, kByte, false) \
    X(libelle, CPText<256>, 32, kText, true) \
    X(debCred, CPField<uint8_t>, 288, kByte, false) \
    X(montant, CPText<256>, 290, kText, true) \
    X(tva, CPField<int16_t>, 546, kShort, true) \
    X(mode, CPField<int16_t>, 548, kShort, true) \
    X(categorie, CPField<int16_t>, 550, kShort, true) \
    X(mois, CPField<int16_t>, 552, kShort, true) \
    X(sousOpsID, CPField<int16_t>, 554, kShort, true) \
    X(placementEmpruntID, CPField<int16_t>, 556, kShort, true) \
    X(fictive, CPField<uint8_t>, 558, kByte, false) \
    X(tiers, CPField<int16_t>, 560, kShort, true) \
    X(affaire, CPField<int16_t>, 562, kShort, true) \
    X(virement, CPField<int16_t>, 564, kShort, true) \
    X(affectation, CPField<int16_t>, 566, kShort, true) \
    X(doNotConvert, CPField<uint8_t>, 568, kByte, false) \
    X(virementDestID, CPField<int16_t>, 570, kShort, true)

// Storage is a plain array of bytes, reached through the handles. That is what allows fields at
// offsets a normal struct would not give them, such as the four-byte monthFilter at 10.
struct OperationAuto : CPRecordBytes<572> {
    QLM_FIELDS_OperationAuto(CP_FIELD_HANDLE)
};
// The last row starts at 570 and takes 2 bytes, which makes 572. The assert also shows that the
// handles add no storage to the record; it compares the size alone, so a wrong offset within the
// record does not trip it.
static_assert(sizeof(OperationAuto) == 572);
CP_RECORD_FUNCTIONS(OperationAuto)

#define QLM_FIELDS_GenerateAuto(X) \
    X(toBeDeleted, CPField<uint8_t>, 0, kByte, false) \
    X(dateEngage, CPField<CPDate>, 2, kDate, true) \
    X(confirmation, CPField<uint8_t>, 6, kByte, false) \
    X(dataID, CPField<int16_t>, 8, kShort, true) \
    X(libelle, CPText<256>, 10, kText, true)

struct GenerateAuto : CPRecordBytes<266> {
    // The one-byte fields at 0 and 6 are each followed by an unused byte, which keeps the wider
    // fields on even offsets.
    QLM_FIELDS_GenerateAuto(CP_FIELD_HANDLE)
};
// The text starts at 10 and takes 256 bytes, its length byte included: 266.
static_assert(sizeof(GenerateAuto) == 266);
CP_RECORD_FUNCTIONS(GenerateAuto)

#define QLM_FIELDS_OpPredefinie(X) \
    X(libelle, CPText<256>, 0, kText, true) \
    X(debCred, CPField<uint8_t>, 256, kByte, false) \
    X(askForMontant, CPField<uint8_t>, 257, kByte, false) \
    X(montant, CPText<256>, 258, kText, true) \
    X(fictive, CPField<uint8_t>, 514, kByte, false) \
    X(tva, CPField<int16_t>, 516, kShort, true) \
    X(askForDate, CPField<uint8_t>, 518, kByte, false) \
    X(date, CPField<CPDate>, 520, kDate, true) \
    X(status, CPField<uint8_t>, 524, kByte, false) \
    X(mode, CPField<int16_t>, 526, kShort, true) \
    X(categorie, CPField<int16_t>, 528, kShort, true) \
    X(mois, CPField<int16_t>, 530, kShort, true) \
    X(sousOpsID, CPField<int16_t>, 532, kShort, true) \
    X(tiers, CPField<int16_t>, 534, kShort, true) \
    X(affaire, CPField<int16_t>, 536, kShort, true) \
    X(virement, CPField<int16_t>, 538, kShort, true) \
    X(affectation, CPField<int16_t>, 540, kShort, true)

struct OpPredefinie : CPRecordBytes<542> {
    // montant is a text and not a double, so it can hold a formula as well as a number. The bytes
    // debCred and askForMontant share one even slot, at 256 and 257, whereas fictive at 514 is
    // followed by a gap.
    QLM_FIELDS_OpPredefinie(CP_FIELD_HANDLE)
};
// The last field ends at 540 + 2 = 542.
static_assert(sizeof(OpPredefinie) == 542);
CP_RECORD_FUNCTIONS(OpPredefinie)

#define QLM_FIELDS_SousOpPredefinie(X) \
    X(libelle, CPText<256>, 0, kText, true) \
    X(debCred, CPField<uint8_t>, 256, kByte, false) \
    X(askForMontant, CPField<uint8_t>, 257, kByte, false) \
    X(montant, CPText<256>, 258, kText, true) \
    X(tva, CPField<int16_t>, 514, kShort, true) \
    X(opCategorie, CPField<uint8_t>, 516, kByte, false) \
    X(categorie, CPField<int16_t>, 518, kShort, true) \
    X(mois, CPField<int16_t>, 520, kShort, true) \
    X(opTiers, CPField<uint8_t>, 522, kByte, false) \
    X(tiers, CPField<int16_t>, 524, kShort, true) \
    X(opAffaire, CPField<uint8_t>, 526, kByte, false) \
    X(affaire, CPField<int16_t>, 528, kShort, true) \
    X(opTva, CPField<uint8_t>, 530, kByte, false) \
    X(opAffectation, CPField<uint8_t>, 531, kByte, false) \
    X(affectation, CPField<int16_t>, 532, kShort, true)

struct SousOpPredefinie : CPRecordBytes<534> {
    // Most of the one-byte op fields stand just before the two-byte field with the same ending, as
    // opTiers at 522 does before tiers at 524. opTva is the exception: it is at 530, far from tva
    // at 514.
    QLM_FIELDS_SousOpPredefinie(CP_FIELD_HANDLE)
};
// 532 + 2 = 534. The start of this record matches OpPredefinie only up to the end of montant: byte
// 514 is tva here and fictive there, so neither record can be read through the other's handles.
static_assert(sizeof(SousOpPredefinie) == 534);
CP_RECORD_FUNCTIONS(SousOpPredefinie)

#define QLM_FIELDS_Simulation(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(enabled, CPField<uint8_t>, 1, kByte, false) \
    X(resID, CPField<int16_t>, 2, kShort, true) \
    X(next, CPField<CPDate>, 4, kDate, true) \
    X(nextDay, CPField<uint16_t>, 8, kShort, true) \
    X(periode, CPField<int16_t>, 10, kShort, true) \
    X(periodeUnit, CPField<uint8_t>, 12, kByte, false) \
    X(monthFilter, CPField<int32_t>, 14, kLong, true) \
    X(hasDateLimit, CPField<uint8_t>, 18, kByte, false) \
    X(dateLimit, CPField<CPDate>, 20, kDate, true) \
    X(hasNbrLimit, CPField<uint8_t>, 24, kByte, false) \
    X(numberLimit, CPField<int16_t>, 26, kShort, true) \
    X(number, CPField<int16_t>, 28, kShort, true) \
    X(libelle, CPText<256>, 30, kText, true) \
    X(debCred, CPField<uint8_t>, 286, kByte, false) \
    X(montant, CPText<256>, 288, kText, true) \
    X(placementEmpruntID, CPField<int16_t>, 544, kShort, true)

struct Simulation : CPRecordBytes<546> {
    // Its schedule fields have the names and types of those in OperationAuto, but each sits 4
    // bytes further on, after type, enabled and resID. This is why the shared code goes through
    // the handles of its record type and never through fixed offsets.
    QLM_FIELDS_Simulation(CP_FIELD_HANDLE)
};
// 544 + 2 = 546.
static_assert(sizeof(Simulation) == 546);
CP_RECORD_FUNCTIONS(Simulation)

#define QLM_FIELDS_PlacementEmprunt(X) \
    X(type, CPField<uint8_t>, 0, kByte, false) \
    X(montant, CPField<double>, 2, kDouble, true) \
    X(montantType, CPField<uint8_t>, 10, kByte, false) \
    X(taux, CPField<double>, 12, kDouble, true) \
    X(tauxUnit, CPField<uint8_t>, 20, kByte, false) \
    X(duree, CPField<int32_t>, 22, kLong, true) \
    X(dureeUnit, CPField<uint8_t>, 26, kByte, false) \
    X(frais, CPField<double>, 28, kDouble, true) \
    X(assurance, CPField<double>, 36, kDouble, true) \
    X(assuranceType, CPField<uint8_t>, 44, kByte, false) \
    X(resultat, CPField<double>, 46, kDouble, true)

struct PlacementEmprunt : CPRecordBytes<54> {
    // The doubles sit at 2, 12, 28, 36 and 46, none of them a multiple of 8. A pointer to double
    // must therefore not be aimed at these bytes; Get and Set are the way to reach them.
    QLM_FIELDS_PlacementEmprunt(CP_FIELD_HANDLE)
};
// 46 + 8 = 54, with no padding at the end to round the size up to a multiple of 8.
static_assert(sizeof(PlacementEmprunt) == 54);
CP_RECORD_FUNCTIONS(PlacementEmprunt)

#define QLM_FIELDS_TitreSplit(X) \
    X(date, CPField<CPDate>, 0, kDate, true) \
    X(from, CPField<int16_t>, 4, kShort, true) \
    X(to, CPField<int16_t>, 6, kShort, true)

struct TitreSplit : CPRecordBytes<8> {
    // from and to are 16-bit, so the 32-bit sums over the eight splits of a Titre cannot overflow.
    QLM_FIELDS_TitreSplit(CP_FIELD_HANDLE)
};
// The size is also the distance between the elements of the splits array in Titre, so changing it
// moves every split after the first.
static_assert(sizeof(TitreSplit) == 8);
// This record has to be complete before Titre, whose splits row uses it as element type and refers
// to its layout.
CP_RECORD_FUNCTIONS(TitreSplit)

#define QLM_FIELDS_Titre(X) \
    X(codeSICOVAM, CPText<11>, 0, kText, true) \
    X(initialQuantity, CPField<double>, 12, kDouble, true) \
    X(initialSolde, CPField<double>, 20, kDouble, true) \
    X(initialPAMP, CPField<double>, 28, kDouble, true) \
    X(coursAchat, CPField<double>, 36, kDouble, true) \
    X(coursVente, CPField<double>, 44, kDouble, true) \
    X(dateMAJ, CPField<CPDate>, 52, kDate, true) \
    X(codeISIN, CPText<13>, 56, kText, true) \
    X(nbOfSplits, CPField<int16_t>, 70, kShort, true) \
    X(splits, CP_TYPE(CPFieldArray<TitreSplit, 8>), 72, kRecord, true, &kTitreSplitLayout)

struct Titre : CPRecordBytes<136> {
    // CP_TYPE wraps the type of splits because its comma would otherwise split the macro argument
    // in two. The array has a fixed eight places, and nbOfSplits says how many are in use. The
    // odd-sized texts of 11 and 13 bytes are each followed by one unused byte.
    QLM_FIELDS_Titre(CP_FIELD_HANDLE)
};
// The eight splits of 8 bytes start at 72 and end at 136. Another split would need a larger record
// as well as a larger array.
static_assert(sizeof(Titre) == 136);
CP_RECORD_FUNCTIONS(Titre)

#define QLM_FIELDS_TitreFiscData(X) \
    X(date, CPField<CPDate>, 0, kDate, true) \
    X(quantite, CPField<double>, 4, kDouble, true) \
    X(montant, CPField<double>, 12, kDouble, true)

struct TitreFiscData : CPRecordBytes<20> {
    // A date of 4 bytes comes first, so both doubles are at offsets that are multiples of 4 but
    // not of 8.
    QLM_FIELDS_TitreFiscData(CP_FIELD_HANDLE)
};
// 12 + 8 = 20; an ordinary struct with 8-byte alignment would take 24.
static_assert(sizeof(TitreFiscData) == 20);
CP_RECORD_FUNCTIONS(TitreFiscData)
