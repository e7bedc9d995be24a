// Turning a selection mask into its portable form, the flattened criteria
// object that names the account's own records, and back. The mask sets
// store only that form: a mask in memory holds handles of its own. The
// analyses' mask engine installs the implementation.
#pragma once

#include "core/CPDataFormat.h"

#include <span>
#include <vector>

class QLMCompte;
struct QLMSelectionMask;

class QLMSelectionCriteria {
public:
    virtual ~QLMSelectionCriteria() = default;
    // The criteria of the mask in that data format, resolved through the
    // account's sets; false when they cannot be built.
    virtual bool BuildRudavaRelection(const QLMSelectionMask& mask, std::vector<unsigned char>& out,
                                      const CPDataFormat& format, QLMCompte& compte) = 0;
    // Fills a mask set up with QLMSelectionMask::Init from stored criteria;
    // false when the block cannot be read.
    virtual bool ReadRudavaRelection(QLMSelectionMask& mask, std::span<const unsigned char> block,
                                     const CPDataFormat& format, QLMCompte& compte) = 0;
};

// Installs the engine (not owned; null removes it); returns the previous one.
QLMSelectionCriteria* QLMSetSelectionCriteria(QLMSelectionCriteria* criteria);
// Null while none is installed: then no mask can be stored or read.
QLMSelectionCriteria* QLMGetSelectionCriteria();
