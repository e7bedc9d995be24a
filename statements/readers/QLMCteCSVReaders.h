// Three French bank exports: the CTE account CSV (order 1), the record-code
// CSV (9) and the operation-date text (14).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"
#include "storage/CPTabCrStream.h"

class QLMCteCSVReader : public QLMCSVLayoutReader {
public:
    explicit QLMCteCSVReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, 0, false) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

// Records of twenty fields typed by their first: 4 an operation, 5 more of
// its label, 7 a balance; the statement ends at "Fin du Relevé".
class QLMCodeEnregistrementReader : public QLMCSVLayoutReader {
public:
    explicit QLMCodeEnregistrementReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    // The first title only; the header scans the whole statement.
    bool Detect() override;
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    // false: the record stops early.
    bool ReadRecord(QLMStatementField (&fields)[20]);
};

class QLMDateOperationReader : public QLMFieldReader {
public:
    explicit QLMDateOperationReader(CPTabCrStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    // One line as one field; false at the end of the stream.
    bool ReadTextLine(QLMStatementField& field);
};
