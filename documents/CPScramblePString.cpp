/*
 * Chains each byte to the plain byte before it by addition, then XORs it with a mask that
 * alternates by position; unscrambling undoes both steps in reverse order.
 */
#include "documents/CPScramblePString.h"

#include <cstring>

namespace {

// Part of the stored form of every document: never change them.
constexpr uint8_t kChainSeed = 0x5B;
constexpr uint8_t kMask = 0xA7;

uint8_t MaskAt(size_t position) { return (position % 2 == 1) ? kMask : uint8_t(~kMask); }

} // namespace

StringPtr CPScramblePString(ConstStringPtr source, uint8_t mode, StringPtr destination)
{
    const uint8_t n = source ? source[0] : 0;
    destination[0] = 0;
    // A null or empty source also ends here, leaving the empty string set above.
    if (n == 0 || mode > 1)
        return destination;
    if (mode == 0) {
        std::memcpy(destination, source, size_t(n) + 1);
        return destination;
    }
    uint8_t previous = kChainSeed;
    for (size_t j = 1; j <= n; ++j) {
        const uint8_t plain = source[j];
        // The sum wraps at 256. A first byte 0x41 gives 0x41 + 0x5B = 0x9C, then 0x9C ^ 0xA7 =
        // 0x3B.
        destination[j] = uint8_t(uint8_t(plain + previous) ^ MaskAt(j));
        previous = plain;
    }
    destination[0] = n;
    return destination;
}

StringPtr CPUnscramblePString(ConstStringPtr source, uint8_t mode, StringPtr destination)
{
    const uint8_t n = source ? source[0] : 0;
    destination[0] = 0;
    if (n == 0 || mode > 1)
        return destination;
    if (mode == 0) {
        std::memcpy(destination, source, size_t(n) + 1);
        return destination;
    }
    uint8_t previous = kChainSeed;
    for (size_t j = 1; j <= n; ++j) {
        const uint8_t plain = uint8_t(uint8_t(source[j] ^ MaskAt(j)) - previous);
        destination[j] = plain;
        // The chain runs on recovered bytes, so one damaged byte also spoils those after it.
        previous = plain;
    }
    destination[0] = n;
    return destination;
}
