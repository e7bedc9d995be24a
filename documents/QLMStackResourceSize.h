// Lets a fixed-size set store or read a record of another length for the
// span of one scope; the set's record size comes back at scope exit, also
// when the scope is left by an error.
#pragma once

#include <cstdint>

class CPResourceSet;

class QLMStackResourceSize {
public:
    explicit QLMStackResourceSize(CPResourceSet& set);
    ~QLMStackResourceSize();
    QLMStackResourceSize(const QLMStackResourceSize&) = delete;
    QLMStackResourceSize& operator=(const QLMStackResourceSize&) = delete;

private:
    CPResourceSet& fSet;
    int32_t fSize;
};
