// Sales document records: headers, lines, extras, VAT totals, blocks, and
// the ordering and grouping of documents.
#pragma once

#include "records/CPRecordHeader.h"
#include "records/FactureHeaderRecords.h"
#include "records/UserTiers.h"

class CPDecimal;
class QLMRecordGroup;

enum EtatFacture : uint8_t { kEtatDevis = 1, kEtatBonLivraison = 2, kEtatFacture = 3 };

// Sets type 1 and the low byte of extended to 1, leaving the other bytes.
void InitQLMFacturesGroupPref(QLMFacturesGroupPref& group);

void ClearFactureExtra(FactureExtra& extra);
bool IsFactureExtraEmpty(const FactureExtra& extra);
CPDate GetFactureDate(const FactureHeader& header);
void GetFactureNumero(const FactureHeader& header, StringPtr out);
// A line's amount, ((100 - remise) / 100 x (pu - eco) + eco) x quantity,
// computed exactly from the figures' doubles, every digit of them, and rounded
// to the decimals by the amounts' rule (0 beyond what the rounding holds);
// false, and 0, when a figure is no finite number.
bool GetLigneFactureAmount(const LigneFacture& line, int decimals, CPDecimal& out);
// Whether the line's figures give an amount a record can hold.
bool IsLigneFactureAmountKept(const LigneFacture& line, int decimals);
// The same as the line stores amounts; not finite for such a line.
double GetLigneFactureTotal(const LigneFacture& line, int decimals);
bool IsLigneFactureSpecial(const LigneFacture& line);
int GetLigneFactureKind(const LigneFacture& line);

int CompareFactures(const QLMRecordGroup& groupA, const FactureHeader& a, const QLMRecordGroup& groupB,
                    const FactureHeader& b, int key);
void MakeFactureGroupValue(QLMFacturesGroupPref& group, int key, bool extended, const FactureHeader& header);
void MakeFactureGroupValueAt(QLMFacturesGroupPref& group, int key, bool extended, const FactureHeader& header,
                             CPDate today);
bool FactureGroupValuesEqual(const QLMFacturesGroupPref& a, const QLMFacturesGroupPref& b);
int16_t FactureListHeaderColumn(int index);
uint8_t FactureClassementForMenuItem(int item);
// The key (host order) of a document group.
uint16_t GetFactureGroupKey(const QLMFacturesGroupPref& group);
