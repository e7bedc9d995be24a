// A selection mask stored with the group's sets: its stored selection names
// the group's resources, and matches the same names in every account.
#pragma once

#include "core/CPSelection.h"
#include "records/QLMSelectionMask.h"

class QLMUserPreferences;
struct QLMSelectionSets;

QLMSelectionSets QLMUserSelectionSets(const QLMUserPreferences& group);
bool BuildUserSelection(const QLMSelectionMask& mask, Handle& out, const CPDataFormat& format,
                        const QLMUserPreferences& group);
bool ReadUserSelection(QLMSelectionMask& mask, Handle selection, const CPDataFormat& format,
                       const QLMUserPreferences& group);
