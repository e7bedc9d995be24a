/*
 * Stores the group's settings records and converts them between the byte order in memory and that
 * of the storage. Both conversion overrides go through one routine, which finds the id's range in
 * the kind table and applies the function listed there for the direction asked. A record whose id
 * has no known kind, or whose kind has no function, is left as it is.
 */
#include "group/QLMUserPreferencesSet.h"

#include "core/CPPlatformUtils.h"

#include <cstring>
#include <vector>

// Both ends of a range belong to it, and the first range that fits wins.
const QLMUserPrefKind* QLMFindUserPrefKind(ResID id)
{
    for (size_t i = 0; i < kQLMUserPrefKindCount; ++i)
        if (id >= kQLMUserPrefKinds[i].first && id <= kQLMUserPrefKinds[i].last)
            return &kQLMUserPrefKinds[i];
    return nullptr;
}

QLMUserPreferencesSet::QLMUserPreferencesSet(QLMUserPreferences* group, CPResourceStorage* storage)
    : CPResourceSet(storage, CPFourCC("PREF"), -1), QLMUserSetLink(group)
{
}

void QLMUserPreferencesSet::ConvertToFormat(ResID id, void* record, int32_t count, const CPDataFormat& format)
{
    Convert(id, record, count, format, true);
}

void QLMUserPreferencesSet::ConvertFromFormat(ResID id, void* record, int32_t count, const CPDataFormat& format)
{
    Convert(id, record, count, format, false);
}

void QLMUserPreferencesSet::Convert(ResID id, void* record, int32_t count, const CPDataFormat& format,
                                    bool toFormat)
{
    const QLMUserPrefKind* kind = QLMFindUserPrefKind(id);
    if (!kind) {
        // An id of no known kind passes as it is; the sound tells the developer.
        CPBeep();
        return;
    }
    auto convert = toFormat ? kind->toFormat : kind->fromFormat;
    if (!convert || count <= 0)
        return;
    // A shorter record is converted inside a zeroed full-size one.
    std::vector<unsigned char> whole(std::max<size_t>(kind->size, size_t(count)), 0);
    // For a kind of 100 bytes and a record of 60, the conversion runs on 100 bytes and only 60 are
    // copied back, so the caller's buffer is not overrun.
    std::memcpy(whole.data(), record, size_t(count));
    convert(whole.data(), &format);
    std::memcpy(record, whole.data(), size_t(count));
}
