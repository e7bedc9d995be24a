// The semicolon layout whose titles have '_' for their accented letters
// (order 16).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMLibelleUnderscoreReader : public QLMCSVLayoutReader {
public:
    explicit QLMLibelleUnderscoreReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
