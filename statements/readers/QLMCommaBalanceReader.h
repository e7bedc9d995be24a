// The comma-separated statement without titles whose lines carry the
// balance after them and a sequence number, dates written year first
// (order 26).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMCommaBalanceReader : public QLMCSVLayoutReader {
public:
    explicit QLMCommaBalanceReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ',', true) {}
    // The whole file is checked: positive sequence numbers, the same first
    // two columns on every line.
    bool Detect() override;
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    // What only the test reads of a line.
    struct Row {
        Str255 column1 = {0};
        Str255 column2 = {0};
        int64_t sequence = 0;
    };
    // The test reads the shape only (converted false): a file of this
    // layout is its own, and a date or amount that does not read is said
    // by the import rather than passed to the next layouts.
    bool ReadRow(QLMStatementLine& line, Row& row, bool converted);
    bool ReadEmptyFirst();
};
