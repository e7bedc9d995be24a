#include "records/CPRecordHeader.h"

#include "records/CPRecordDates.h"

#include "records/CPRecordHeaderRecords.inc"
