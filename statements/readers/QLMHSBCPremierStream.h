// The comma-separated transactions export of an HSBC Premier account,
// dates written month first (order 30). The reader sets the CSV stream
// (',', quoting off) for its lifetime and puts it back as it goes.
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMHSBCPremierStream : public QLMCSVLayoutReader {
public:
    explicit QLMHSBCPremierStream(CPCSVStream& stream) : QLMCSVLayoutReader(stream, 0, false), fSettings(stream, ',', false)
    {
    }
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    QLMCSVStreamSettings fSettings;
};
