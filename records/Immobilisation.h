// Fixed assets and their depreciation over fiscal years.
#pragma once

#include "records/ImmobilisationRecords.h"

enum ImmobilisationType : uint8_t { kImmoNone = 0, kImmoLineaire = 1, kImmoDegressif = 2 };

double GetImmoBase(const Immobilisation& asset);
double GetImmoCessionPro(const Immobilisation& asset);
double GetImmoCoefficient(const Immobilisation& asset);
double GetImmoRate(const Immobilisation& asset);
CPDate GetImmoStart(const Immobilisation& asset);
void GetImmoPeriod(const Immobilisation& asset, CPDate finExercice, CPDate& begin, CPDate& end);
// The depreciation of the fiscal year that contains `asked`, amounts rounded
// by the amounts' rule to `decimals`; false before the depreciation starts.
bool ComputeImmoDepreciation(const Immobilisation& asset, CPDate asked, CPDate finExercice, int decimals,
                             double& dotation, double& before, double& remaining);
