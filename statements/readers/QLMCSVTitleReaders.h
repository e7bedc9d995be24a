// Four layouts of semicolon CSV files that begin with one title line and
// have no header data: dateOp (order 6), Extrait (31), Extrait-Devise (32)
// and Debit-credit EUR (34).
#pragma once

#include "statements/readers/QLMStatementReader.h"
#include "storage/CPCSVStream.h"

// A layout of the CSV stream that sets its separator before its test (and,
// when setNow, as its reader is built); 0: the stream's own.
class QLMCSVLayoutReader : public QLMFieldReader {
protected:
    QLMCSVLayoutReader(CPCSVStream& stream, unsigned char separator, bool setNow)
        : QLMFieldReader(stream), fCSV(stream), fSeparator(separator)
    {
        if (setNow && separator != 0)
            stream.SetSeparator(separator);
    }
    void PrepareDetect() override
    {
        if (fSeparator != 0)
            fCSV.SetSeparator(fSeparator);
    }
    CPCSVStream& CSV() { return fCSV; }

private:
    CPCSVStream& fCSV;
    unsigned char fSeparator;
};

// A separator and a quoting set on the CSV stream for the object's
// lifetime; the previous ones come back when it goes, whatever ends the scope.
class QLMCSVStreamSettings {
public:
    QLMCSVStreamSettings(CPCSVStream& stream, unsigned char separator, bool quoting)
        : fStream(stream), fSeparator(stream.SetSeparator(separator)), fQuoting(stream.SetQuoting(quoting))
    {
    }
    virtual ~QLMCSVStreamSettings()
    {
        fStream.SetSeparator(fSeparator);
        fStream.SetQuoting(fQuoting);
    }
    QLMCSVStreamSettings(const QLMCSVStreamSettings&) = delete;
    QLMCSVStreamSettings& operator=(const QLMCSVStreamSettings&) = delete;

private:
    CPCSVStream& fStream;
    unsigned char fSeparator;
    bool fQuoting;
};

class QLMCSVTitleReader : public QLMCSVLayoutReader {
public:
    bool ReadHeader(QLMStatementHeader& header) override;

protected:
    explicit QLMCSVTitleReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', false) {}
    virtual bool TestTitles() = 0;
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
