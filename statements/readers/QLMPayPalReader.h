// The comma-separated activity export of a PayPal account in French, in
// its detailed layout (fee, balance, auction columns) or its short one
// (order 28).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMPayPalReader : public QLMCSVLayoutReader {
public:
    explicit QLMPayPalReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ',', true) {}
    bool Detect() override;
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    enum Layout { kUnknown, kDetailed, kShort };
    bool TestTitles();
    Layout fLayout = kUnknown;
};
