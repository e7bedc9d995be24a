// Preference records of a group and of the application, and the ids under
// which the group's preference set keeps them.
#pragma once

#include "records/QLMCompteListPrefs.h"
#include "records/QLMUserFacturesPrefsRecords.h"

QLMPrefConversion ConvertUserPreferenceToFormat(ResID id, void* record, size_t size, const CPDataFormat* format);
QLMPrefConversion ConvertUserPreferenceFromFormat(ResID id, void* record, size_t size, const CPDataFormat* format);
const CPRecordLayout* UserPreferenceLayout(ResID id, bool* unconverted);

struct CPFileSpec;
// The file named by the descriptor's path text; false when no file is there.
bool GetSyncFileSpec(const SyncFileInfo& info, CPFileSpec& out);
