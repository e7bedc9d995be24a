// Two exports with English (and German) header words: the account-name
// text with day, month name and year dates (order 15) and the
// customer-number text whose last row states the balance (17). Fields are
// taken unconverted.
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMAccountNameReader : public QLMCSVLayoutReader {
public:
    explicit QLMAccountNameReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ',', true) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

class QLMCustomerNumberReader : public QLMCSVLayoutReader {
public:
    explicit QLMCustomerNumberReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
