// Scheduled and predefined operations, simulations, securities and loans.
#pragma once

#include "records/CPRecordDates.h"
#include "records/OperationAutoRecords.h"

// Resets the whole record before storing the ID, so it is meant for new records, not for changing
// the ID of a filled one.
void InitOperationAuto(OperationAuto& record, ResID sousOpsID);
void InitOpPredefinie(OpPredefinie& record, ResID sousOpsID);

// Months are numbered from 1 to 12; any other number is reported as not allowed, and the setter
// ignores it.
bool IsAutoMonthAllowed(const OperationAuto& record, int month);
void SetAutoMonthAllowed(OperationAuto& record, int month, bool allowed);
bool CanGenerateAuto(const OperationAuto& record);
// The step is given by the caller and is independent of the record's own periode.
CPDate GetAutoDateAfter(const OperationAuto& record, int16_t n, uint8_t unit);
void AdvanceAuto(OperationAuto& record);
bool IsAutoMontantFormula(const OperationAuto& record);

bool IsAutoMonthAllowed(const Simulation& record, int month);
void SetAutoMonthAllowed(Simulation& record, int month, bool allowed);
bool CanGenerateAuto(const Simulation& record);
CPDate GetAutoDateAfter(const Simulation& record, int16_t n, uint8_t unit);
void AdvanceAuto(Simulation& record);

int CompareTitreSplitDates(const TitreSplit& a, const TitreSplit& b);
// Both sums are set to 0 when no split matches, and the result is then false.
bool SumTitreSplitsUpTo(const Titre& titre, CPDate date, int32_t& from, int32_t& to);
bool SumTitreSplitsBetween(const Titre& titre, CPDate after, CPDate until, int32_t& from, int32_t& to);
