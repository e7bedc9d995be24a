// Three layouts whose readers edit dates and amounts themselves: the
// Texte-comptable CSV (order 7), the People's Bank text (22) and the
// HSBC2XLS CSV (33), with the guard that sets the CSV stream for the last.
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"
#include "storage/CPTabCrStream.h"

class QLMTexteComptableCSVReader : public QLMCSVLayoutReader {
public:
    explicit QLMTexteComptableCSVReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    // Two titles tested; the header's own test counts the fields only.
    bool Detect() override;
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

class QLMPeoplesBankTextReader : public QLMFieldReader {
public:
    explicit QLMPeoplesBankTextReader(CPTabCrStream& stream) : QLMFieldReader(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    // The columns read as text, converted once the stream is done with them.
    struct Texts {
        Str255 date = {0}, amount = {0}, balance = {0};
        bool debit = false;
    };
    bool ReadFields(QLMStatementLine& line, Texts& texts);
};

// Separator ';' and quoting off for its lifetime.
class QLMHSBC2XLSStream : public QLMCSVStreamSettings {
public:
    explicit QLMHSBC2XLSStream(CPCSVStream& stream) : QLMCSVStreamSettings(stream, ';', false) {}
};

// Holds its guard from its building to its end: the test and the import
// read the stream set for the layout.
class QLMHSBC2XLSCSVReader : public QLMCSVLayoutReader {
public:
    explicit QLMHSBC2XLSCSVReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, 0, false), fGuard(stream) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;

private:
    QLMHSBC2XLSStream fGuard;
};
