// Four layouts of semicolon CSV files that begin with one title line and
// have no header data: dateOp (order 6), Extrait (31), Extrait-Devise (32)
// and Debit-credit EUR (34).
#pragma once

#include "statements/readers/QLMStatementReader.h"
#include "storage/CPCSVStream.h"

class QLMCSVTitleReader : public QLMStatementReader {
public:
    bool ReadHeader(QLMStatementHeader& header) override;

protected:
    explicit QLMCSVTitleReader(CPCSVStream& stream) : QLMStatementReader(stream), fCSV(stream) {}
    void PrepareDetect() override { fCSV.SetSeparator(';'); }
    virtual bool TestTitles() = 0;
    // Reads and drops fields up to the end of the record.
    void SkipRecord(QLMStatementField& field);
    CPCSVStream& CSV() { return fCSV; }
    // The next field, and whether it is an inner field (or the record's last).
    bool ReadInner(QLMStatementField& field);
    bool ReadLast(QLMStatementField& field);

private:
    CPCSVStream& fCSV;
};

class QLMDateOpCSVReader : public QLMCSVTitleReader {
public:
    explicit QLMDateOpCSVReader(CPCSVStream& stream) : QLMCSVTitleReader(stream) {}
    bool ReadLine(QLMStatementLine& line) override;

protected:
    bool TestTitles() override;
};

class QLMExtraitCSVReader : public QLMCSVTitleReader {
public:
    explicit QLMExtraitCSVReader(CPCSVStream& stream) : QLMCSVTitleReader(stream) { stream.SetSeparator(';'); }
    bool ReadLine(QLMStatementLine& line) override;

protected:
    bool TestTitles() override;
};

class QLMExtraitDeviseCSVReader : public QLMCSVTitleReader {
public:
    explicit QLMExtraitDeviseCSVReader(CPCSVStream& stream) : QLMCSVTitleReader(stream) { stream.SetSeparator(';'); }
    bool ReadLine(QLMStatementLine& line) override;

protected:
    bool TestTitles() override;
};

class QLMDebitCreditEURCSVReader : public QLMCSVTitleReader {
public:
    explicit QLMDebitCreditEURCSVReader(CPCSVStream& stream) : QLMCSVTitleReader(stream) { stream.SetSeparator(';'); }
    bool ReadLine(QLMStatementLine& line) override;

protected:
    bool TestTitles() override;
};
