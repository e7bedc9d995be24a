// Two semicolon layouts read on the stream as the import gives it: the bank
// CSV with beneficiary columns (order 3) and the upper-case CSV (5).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMBeneficiaireReader : public QLMCSVLayoutReader {
public:
    explicit QLMBeneficiaireReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, 0, false) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

class QLMInfoComplementaireReader : public QLMCSVLayoutReader {
public:
    explicit QLMInfoComplementaireReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, 0, false) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
