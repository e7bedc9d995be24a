// The on-disk forms of the account file's data fork: the 18-byte block
// header, the account header, the operation and the sub-operation. They
// share the layouts of the in-memory records; the copies between the two
// forms clip the texts to their fields, and nothing is converted by a copy.
#pragma once

#include "records/Operation.h"

struct QLM3CompteDataHeader : CPRecordBytes<18> {
    QLM_FIELDS_CompteDataHeader(CP_FIELD_HANDLE)
};
struct QLM3CompteInfos : CPRecordBytes<382> {
    QLM_FIELDS_CompteInfos(CP_FIELD_HANDLE)
};
struct QLM3Operation : CPRecordBytes<252> {
    QLM_FIELDS_Operation(CP_FIELD_HANDLE)
};
struct QLM3SousOperation : CPRecordBytes<168> {
    QLM_FIELDS_SousOperation(CP_FIELD_HANDLE)
};

// Block types of the data fork.
enum : uint8_t { kQLM3InfosBlock = 1, kQLM3OperationBlock = 2, kQLM3SousOperationBlock = 3, kQLM3TrailerBlock = 4 };

// Marker, not deleted, creation and modification now, id 0; the type is kept.
void InitQLM3CompteDataHeader(QLM3CompteDataHeader& header);
void InitQLM3CompteDataHeaderOfType(QLM3CompteDataHeader& header, uint8_t type);
void QLM3CompteDataHeaderToFormat(QLM3CompteDataHeader& header, const CPDataFormat* format);
void QLM3CompteDataHeaderFromFormat(QLM3CompteDataHeader& header, const CPDataFormat* format);

void InitQLM3CompteInfos(QLM3CompteInfos& record);
void InitQLM3Operation(QLM3Operation& record);
void InitQLM3SousOperation(QLM3SousOperation& record);
void QLM3CompteInfosToFormat(QLM3CompteInfos& record, const CPDataFormat* format);
void QLM3CompteInfosFromFormat(QLM3CompteInfos& record, const CPDataFormat* format);
void QLM3OperationToFormat(QLM3Operation& record, const CPDataFormat* format);
void QLM3OperationFromFormat(QLM3Operation& record, const CPDataFormat* format);
void QLM3SousOperationToFormat(QLM3SousOperation& record, const CPDataFormat* format);
void QLM3SousOperationFromFormat(QLM3SousOperation& record, const CPDataFormat* format);

void CopyOperationToDisk(const Operation& source, QLM3Operation& destination);
void CopyOperationFromDisk(const QLM3Operation& source, Operation& destination);
void CopySousOperationToDisk(const SousOperation& source, QLM3SousOperation& destination);
void CopySousOperationFromDisk(const QLM3SousOperation& source, SousOperation& destination);
// The memory record of the disk record whose bytes lie at `source`, read
// where they lie: converted and clipped as the disk record's conversion and
// copy above do.
void OperationFromSlot(const unsigned char* source, Operation& out, const CPDataFormat* format);
void SousOperationFromSlot(const unsigned char* source, SousOperation& out, const CPDataFormat* format);
void CopyCompteInfosToDisk(const CompteInfos& source, QLM3CompteInfos& destination);
void CopyCompteInfosFromDisk(const QLM3CompteInfos& source, CompteInfos& destination);
