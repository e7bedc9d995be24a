// The semicolon list of card operations with their debit mode and card
// number (order 29).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMCarteDiffereReader : public QLMCSVLayoutReader {
public:
    explicit QLMCarteDiffereReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
    // The last line's mode: 2 deferred, 1 immediate, 0 another text.
    double DebitMode() const { return fDebitMode; }

private:
    double fDebitMode = 0;
};
