// Which entries an open dialog lets the user choose: every entry whose
// attributes cannot be read, every entry when no types were given, an entry
// without a type code (0 or less: folders, untyped files), and an entry of
// one of the given types. The others are shown disabled.
#pragma once

#include "core/CPTypes.h"

#include <span>
#include <vector>

class CPOpenFileFilter {
public:
    CPOpenFileFilter() = default;
    // No types: no filtering.
    explicit CPOpenFileFilter(std::span<const OSType> types) : fTypes(types.begin(), types.end()) {}

    void SetTypes(std::span<const OSType> types) { fTypes.assign(types.begin(), types.end()); }
    bool HasTypes() const { return !fTypes.empty(); }
    bool IsEnabled(bool attributesReadable, OSType type) const;

private:
    std::vector<OSType> fTypes;
};
