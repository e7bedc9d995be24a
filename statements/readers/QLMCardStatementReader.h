// The card or account statement of French banks made of two-field label
// rows, then four-field operation rows (order 12), read on the tab stream
// or on the semicolon CSV stream.
#pragma once

#include "statements/readers/QLMStatementReader.h"

class QLMCardStatementReader : public QLMFieldReader {
public:
    explicit QLMCardStatementReader(CPFormattedStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    // The first field of the next row that is not blank; false at the end.
    bool ReadRowStart(QLMStatementField& field);
    // A row of a label (trimmed) and a value; false on another shape.
    bool ReadLabelRow(QLMStatementField& label, QLMStatementField& value);
};
