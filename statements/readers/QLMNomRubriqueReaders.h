// Three semicolon layouts of French account exports: the extract-number
// CSV with its exact title line (order 4) and its lenient one (19), and the
// CSV with an account banner (18).
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMNomRubriqueReader : public QLMCSVLayoutReader {
public:
    explicit QLMNomRubriqueReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, 0, false) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

class QLMNomRubriqueLooseReader : public QLMCSVLayoutReader {
public:
    explicit QLMNomRubriqueLooseReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};

class QLMCommunicationReader : public QLMCSVLayoutReader {
public:
    explicit QLMCommunicationReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
};
