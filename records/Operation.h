// Account file records: account information, operations, sub-operations.
#pragma once

#include "records/CPRecordHeader.h"
#include "records/Categorie.h"
#include "records/OperationRecords.h"

#include <string_view>

class QLMOperationAccount;

// The state of an operation, also the state index of MontantSet.
enum OpStatus : uint8_t { kOpPrevu = 0, kOpEngage = 1, kOpPointe = 2 };

void InitOperationForCompte(Operation& op, const QLMOperationAccount& account, bool isATitre);
// The sub-operation keeps only the low 16 bits of its operation's number.
void InitSousOperationFromOperation(SousOperation& sousOp, const Operation& op);
CPDate GetOperationPointeDate(const Operation& op);
bool IsOperationIncome(const Operation& op);
bool IsSousOperationIncome(const SousOperation& sousOp);
// Right-aligned forms used by sorting and grouping (98 before 123).
void GetPaddedNoCheque(const Operation& op, StringPtr out);
void GetPaddedNoCheque(ConstStringPtr noCheque, StringPtr out);
void GetPaddedReleve(const Operation& op, StringPtr out);
void GetPaddedReleve(ConstStringPtr releve, StringPtr out);
bool SousOperationsEqual(const SousOperation& a, const SousOperation& b);
// Empties the three texts, 262 bytes apart, of the operation entry block.
void InitOperationEditTexts(unsigned char* block);
// The budget month of a default month code, relative to a date.
int16_t MonthOfDefaultCode(int16_t code, CPDate now);
