// The mask sets' criteria on the real selection masks: a mask is stored as
// its stored selection, built with the account's sets, and read back with them.
#pragma once

#include "documents/QLMSelectionCriteria.h"

class QLMSelectionMaskCriteria : public QLMSelectionCriteria {
public:
    bool BuildRudavaRelection(const QLMSelectionMask& mask, std::vector<unsigned char>& out,
                              const CPDataFormat& format, QLMCompte& compte) override;
    bool ReadRudavaRelection(QLMSelectionMask& mask, std::span<const unsigned char> block,
                             const CPDataFormat& format, QLMCompte& compte) override;
};
