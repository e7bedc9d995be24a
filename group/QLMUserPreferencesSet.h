// 'PREF': the group's settings records, each under a fixed id whose record
// kind gives its byte-order conversion (group/tables/UserPreferencesKinds.tsv).
// The group reads and writes them; the set stores and converts them.
#pragma once

#include "group/QLMUserResourceSet.h"

#include <cstddef>

// One range of ids of one record kind; no conversion routines for the ids
// stored as they are.
struct QLMUserPrefKind {
    int row;      // the row of the data file
    ResID first;
    ResID last;
    uint16_t size; // 0: any
    void (*toFormat)(void* record, const CPDataFormat* format);
    void (*fromFormat)(void* record, const CPDataFormat* format);
};
extern const QLMUserPrefKind kQLMUserPrefKinds[];
extern const size_t kQLMUserPrefKindCount;
extern const int kQLMUserPrefKindRows;
// Null for an id of no listed kind.
const QLMUserPrefKind* QLMFindUserPrefKind(ResID id);

class QLMUserPreferencesSet : public CPResourceSet, public QLMUserSetLink {
public:
    QLMUserPreferencesSet(QLMUserPreferences* group, CPResourceStorage* storage);
    bool WantsUniqueNames() override { return false; }
    void ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override;
    void ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format) override;

private:
    void Convert(ResID id, void* record, int32_t count, const CPDataFormat& format, bool toFormat);
};
