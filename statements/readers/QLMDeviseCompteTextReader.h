// The tab-separated statement that states the account's currency and
// balance before its debit and credit columns (order 2).
#pragma once

#include "statements/readers/QLMStatementReader.h"
#include "storage/CPTabCrStream.h"

class QLMDeviseCompteTextReader : public QLMFieldReader {
public:
    explicit QLMDeviseCompteTextReader(CPTabCrStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
