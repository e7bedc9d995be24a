// One English statement layout (account, posting date, effective date,
// amount, cheque number, description) in three shapes on the tab stream:
// tab-separated (order 23), UTF-16 (24) and fixed columns (25). A date or
// amount that does not read raises the import's message.
#pragma once

#include "statements/readers/QLMStatementReader.h"
#include "storage/CPTabCrStream.h"

class QLMAccountPostedReader : public QLMFieldReader {
public:
    explicit QLMAccountPostedReader(CPTabCrStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

// Two bytes a character read through the single-byte stream: the high byte
// of each field's terminator is passed over.
class QLMAccountNumberUTF16Reader : public QLMFieldReader {
public:
    explicit QLMAccountNumberUTF16Reader(CPTabCrStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    // One field with its terminator's second byte; the text converted
    // unless raw.
    void ReadWide(QLMStatementField& field, bool raw = false);
    bool ReadLineEnd();
};

class QLMAccountFixedColumnsReader : public QLMFieldReader {
public:
    explicit QLMAccountFixedColumnsReader(CPTabCrStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
