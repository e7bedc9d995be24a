// Ordering and grouping of operations: sort keys, group values, list items.
#pragma once

#include "records/Operation.h"
#include "records/OperationOrderingRecords.h"

class QLMOperationAccount;

// The values are written into the classement byte of group records, and the switches in the source
// file use the bare numbers. Changing a number therefore alters the meaning of existing records
// and breaks those switches; a new key needs a new number.
enum Classement : uint8_t {
    kClassementDate = 0, kClassementDatePointe = 1, kClassementNoCheque = 2, kClassementLibelle = 3,
    kClassementCategorie = 4, kClassementMode = 5, kClassementMois = 6, kClassementMontant = 7,
    kClassementStatus = 8, kClassementReleve = 9, kClassementTva = 10, kClassementMontantTva = 11,
    kClassementMontantHT = 12, kClassementVirement = 13, kClassementMontant2 = 14, kClassementCreation = 15,
    kClassementModification = 16, kClassementQuantite = 17, kClassementNote = 18, kClassementPJ = 19,
    kClassementTiers = 20, kClassementAffaire = 21, kClassementAffectation = 22, kClassementCompte = 23,
    kClassementTitre = 24, kClassementNoPiece = 25, kClassementPourcentageTva = 26,
};

// A negative result puts a first. An unknown key gives 0, so it leaves the order undecided.
int CompareOperations(const QLMOperationAccount& accountA, const Operation& a,
                      const QLMOperationAccount& accountB, const Operation& b, uint8_t key);
// Each line is passed with its own parent operation, which supplies the date and the fields that a
// line lacks.
int CompareOperationLines(const QLMOperationAccount& accountA, const Operation& opA, const SousOperation& a,
                          const QLMOperationAccount& accountB, const Operation& opB, const SousOperation& b,
                          uint8_t key);
int CompareSousOperationWithOperation(const QLMOperationAccount& accountA, const Operation& opA,
                                      const SousOperation& a, const QLMOperationAccount& accountB,
                                      const Operation& b, uint8_t key);
int CompareOperationWithSousOperation(const QLMOperationAccount& accountA, const Operation& a,
                                      const QLMOperationAccount& accountB, const Operation& opB,
                                      const SousOperation& b, uint8_t key);

// Overwrites the whole group record, so nothing needs to be set in it beforehand.
void MakeOperationGroupValue(QLMCompteListGroupPref& group, uint8_t key, bool extended, const Operation& op);
// The same with "today" fixed for the relative date classes.
void MakeOperationGroupValueAt(QLMCompteListGroupPref& group, uint8_t key, bool extended, const Operation& op,
                               CPDate today);
// Both records must have the same key, and it must be one that can be grouped; otherwise the
// result is false.
bool OperationGroupValuesEqual(const QLMCompteListGroupPref& a, const QLMCompteListGroupPref& b);
// False for two rows of an unknown type, even when their bytes are identical.
bool ListDataItemsEqual(const ListDataItem& a, const ListDataItem& b);
// Equal rows have equal keys; 0 for a row that equals none.
uint64_t ListDataItemKey(const ListDataItem& row);
int16_t ListHeaderColumnForSortIndex(int index);
uint8_t StatementCodeForMenuItem(int item);
