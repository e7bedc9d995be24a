// A set's records (ids, names and bytes) kept to be put back whole: the
// exchange readers take a file in whole or not at all.
#pragma once

#include "core/CPPString.h"
#include "core/CPTypes.h"

#include <string>
#include <vector>

class CPResourceSet;

// The stored bytes of one record.
std::string CPReadResourceBytes(CPResourceSet& set, ResID id);

class CPResourceSetSnapshot {
public:
    explicit CPResourceSetSnapshot(CPResourceSet* s);
    // Deletes the records added since, then writes back the others as they were.
    void Restore();

    CPResourceSet* set = nullptr; // not owned

private:
    struct Entry {
        ResID id;
        CPPString name;
        std::string bytes;
    };
    std::vector<Entry> fEntries;
};
