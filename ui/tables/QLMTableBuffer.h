// The cell cache of every application table: three numbers a cell, value
// lines 1 to 3 (the first is the main amount; the others belong to each
// table). Each table embeds one and installs it with SetCache.
#pragma once

#include "ui/tables/CPTableBuffer.h"

class QLMTableBuffer : public CPTableBuffer {
public:
    static constexpr int16_t kKinds = 3;

    QLMTableBuffer();
    ~QLMTableBuffer() override;

    int16_t CountKinds() const override { return kKinds; }
    // 0 above the third value line.
    double GetKindValue(const void* cell, int16_t k) const override;
    // Nothing above the third value line.
    void SetKindValue(void* cell, int16_t k, double value) override;

private:
    double fDefaultCell[kKinds] = {0, 0, 0};
    double fScratchCell[kKinds] = {0, 0, 0};
};
