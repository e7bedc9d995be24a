// French bank account statements in the CFONB 120-character layout: fixed
// records of old balance (01), movement (04), complement (05) and new
// balance (07), each ended by CR, read from the file stream by byte counts.
#pragma once

#include "statements/readers/QLMStatementReader.h"

struct QLMCFONB120Record {
    int64_t code = 0;
    Str255 bankCode = {0};
    Str255 branchCode = {0};
    Str255 accountNumber = {0};
    CPDate date = 0;
    Str255 label = {0};
    double amount = 0;
    uint32_t currency = 0;
    double balance = 0;
};

class QLMCFONB120Reader : public QLMStatementReader {
public:
    // textFile: the file's type is 'TEXT' or its name ends with ".txt".
    QLMCFONB120Reader(CPStream& stream, bool textFile);

    bool Detect() override;
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

    // Movement by movement; with checkMode the first record group that
    // shows the layout answers.
    bool ReadRecordGroup(QLMCFONB120Record& out, bool checkMode);

private:
    CPStream& fFile;
    bool fTextFile;
    // The account of the file's first record: the statements of other
    // accounts in the same file are passed over.
    Str255 fAccount = {0};
    Str255 fFirstAccount = {0};
};

// The amount field (14 characters, the last carrying sign and last digit).
double QLMCFONBAmount(ConstStringPtr text, int decimals);
