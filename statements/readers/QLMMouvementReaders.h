// Two semicolon layouts organised by movement number: three column kinds
// (order 20) and the one with a counterparty column (21). Both read a copy
// of the file in which every run of blanks is one blank.
#pragma once

#include "statements/readers/QLMStatementReader.h"
#include "storage/CPCSVStream.h"
#include "storage/CPHandleStream.h"

// The copy, made as the header is first read.
struct QLMFoldedCopy {
    explicit QLMFoldedCopy(CPCSVStream& source) : source(source), csv(copy, ';', true) {}
    void Make();

    CPCSVStream& source;
    CPHandleStream copy;
    CPCSVStream csv;
    bool made = false;
};

class QLMMouvementReaderBase : protected QLMFoldedCopy, public QLMFieldReader {
protected:
    explicit QLMMouvementReaderBase(CPCSVStream& source) : QLMFoldedCopy(source), QLMFieldReader(csv) {}
    // Detect on the import's own stream: its first field, as read or as
    // Windows text, is one of the list's titles.
    bool DetectFirstTitle(bool windows);
    // Rewinds the copy, made when not yet.
    void StartCopy();
    bool CopyAtEnd() { return csv.GetMarker() >= copy.GetLength(); }
};

class QLMMouvementReader : public QLMMouvementReaderBase {
public:
    explicit QLMMouvementReader(CPCSVStream& source) : QLMMouvementReaderBase(source) {}
    bool Detect() override { return DetectFirstTitle(false); }
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
    // 1: movement first; 2: account first with the attribution; 3: account
    // first with the counter-value.
    int16_t Kind() const { return fKind; }

private:
    bool TestTitles();
    int16_t fKind = 1;
};

class QLMPartieAdverseReader : public QLMMouvementReaderBase {
public:
    explicit QLMPartieAdverseReader(CPCSVStream& source) : QLMMouvementReaderBase(source) {}
    bool Detect() override { return DetectFirstTitle(true); }
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
