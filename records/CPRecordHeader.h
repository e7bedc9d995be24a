// The two 18-byte headers of records with an identity of their own.
#pragma once

#include "records/CPRecordHeaderRecords.h"

constexpr uint32_t kDataMarker = 0xA5B1C91Du;

enum CompteFileDataType : uint8_t { kCompteInfosData = 1, kOperationData = 2, kSousOperationData = 3 };
enum UserFileDataType : uint8_t { kProUserPrefsData = 1, kFactureHeaderData = 2, kLigneFactureData = 6 };
