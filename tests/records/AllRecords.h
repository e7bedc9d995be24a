// Stored record layouts, transcribed from the record tables: one row a field.
// The compiler checks each table (order, widths, alignment, record size).

#include "records/CPRecordHeaderRecords.h"
#include "records/CategorieRecords.h"
#include "records/OperationRecords.h"
#include "records/OperationOrderingRecords.h"
#include "records/OperationAutoRecords.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiersRecords.h"
#include "records/FactureHeaderRecords.h"
#include "records/ImmobilisationRecords.h"
#include "records/QLMExportComptableInfosRecords.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
