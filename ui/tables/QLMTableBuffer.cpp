/*
 * Reads and writes a cell's numbers as doubles packed end to end in raw bytes, value line k
 * starting k - 1 doubles in.
 */
#include "ui/tables/QLMTableBuffer.h"

#include <cstring>

QLMTableBuffer::QLMTableBuffer() : CPTableBuffer(sizeof(double) * kKinds, fDefaultCell, fScratchCell) {}

QLMTableBuffer::~QLMTableBuffer() = default;

double QLMTableBuffer::GetKindValue(const void* cell, int16_t k) const
{
    if (k < 1 || k > kKinds)
        return 0;
    double value = 0;
    // Copied bytewise, so the cell's address need not be aligned for a double.
    std::memcpy(&value, static_cast<const unsigned char*>(cell) + sizeof(double) * size_t(k - 1), sizeof value);
    return value;
}

void QLMTableBuffer::SetKindValue(void* cell, int16_t k, double value)
{
    if (k < 1 || k > kKinds)
        return;
    std::memcpy(static_cast<unsigned char*>(cell) + sizeof(double) * size_t(k - 1), &value, sizeof value);
}
