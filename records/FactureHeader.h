// Sales document records: headers, lines, extras, VAT totals, blocks, and
// the ordering and grouping of documents.
#pragma once

#include "records/CPRecordHeader.h"
#include "records/FactureHeaderRecords.h"
#include "records/UserTiers.h"

class QLMRecordGroup;

enum EtatFacture : uint8_t { kEtatDevis = 1, kEtatBonLivraison = 2, kEtatFacture = 3 };

// Sets type 1 and the low byte of extended to 1, leaving the other bytes.
void InitQLMFacturesGroupPref(QLMFacturesGroupPref& group);

void ClearFactureExtra(FactureExtra& extra);
bool IsFactureExtraEmpty(const FactureExtra& extra);
CPDate GetFactureDate(const FactureHeader& header);
void GetFactureNumero(const FactureHeader& header, StringPtr out);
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
