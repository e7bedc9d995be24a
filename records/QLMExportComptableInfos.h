// Accounting exchange and report settings records.
#pragma once

#include "records/QLMExportComptableInfosRecords.h"

// `anBanque` chooses the journal of opening entries ("AN") over the bank one ("BQ").
void InitQLMExportComptableInfos(QLMExportComptableInfos& record, bool anBanque);
void ResetExportComptableInfos(QLMExportComptableInfos& record);
void CPComptaCompteClear(CPComptaCompte& compte);
