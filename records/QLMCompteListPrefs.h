// Preference records of an account and of its displays, and the ids under
// which the account's preference set keeps them.
#pragma once

#include "records/QLMCompteListPrefsRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserCompte.h"

enum class QLMPrefConversion { kConverted, kUnconverted, kRefused };

// Converts the preference record stored under id in an account's preference
// set. kRefused: the id is unknown and the record is left as it was (the
// caller plays the alert sound).
QLMPrefConversion ConvertComptePreferenceToFormat(ResID id, void* record, size_t size, const CPDataFormat* format);
QLMPrefConversion ConvertComptePreferenceFromFormat(ResID id, void* record, size_t size, const CPDataFormat* format);
// The layout of the record kept under an account preference id, or null.
const CPRecordLayout* ComptePreferenceLayout(ResID id, bool* unconverted);

// The conversion shared by the account and the group preference sets, with
// the set's own lookup of the layout kept under an id.
using QLMPrefLayoutLookup = const CPRecordLayout* (*)(ResID id, bool* unconverted);
QLMPrefConversion ConvertPreferenceRecord(QLMPrefLayoutLookup lookup, ResID id, void* record, size_t size,
                                          const CPDataFormat* format, bool toFormat);
