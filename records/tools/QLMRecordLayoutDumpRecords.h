// What the generated table of the record-layout dump sees: every record
// kind with its layout, initialiser and conversions.
#pragma once

#include "core/CPDataFormat.h"
#include "records/CPRecordHeaderRecords.h"
#include "records/CategorieRecords.h"
#include "records/FactureHeaderRecords.h"
#include "records/ImmobilisationRecords.h"
#include "records/MontantSet.h"
#include "records/OperationAuto.h"
#include "records/OperationAutoRecords.h"
#include "records/OperationOrderingRecords.h"
#include "records/OperationRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "records/tools/QLMRecordLayoutDump.h"

#include <cstring>

extern const QLMRecordLayoutEntry kQLMRecordLayoutTable[];
extern const size_t kQLMRecordLayoutTableCount;
