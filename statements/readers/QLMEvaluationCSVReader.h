// The semicolon exports of a bank in two layouts: account movements, whose
// titles begin "Date d'évaluation", and card operations after an empty first
// row (order 8). A line's date or amount that does not read raises the
// import's message; an empty amount column stays 0.
#pragma once

#include "statements/readers/QLMCSVTitleReaders.h"

class QLMEvaluationCSVReader : public QLMCSVLayoutReader {
public:
    explicit QLMEvaluationCSVReader(CPCSVStream& stream) : QLMCSVLayoutReader(stream, ';', true) {}
    // Two titles of either layout tested; the header counts the fields.
    bool Detect() override;
    bool ReadHeader(QLMStatementHeader& header) override;
    bool ReadLine(QLMStatementLine& line) override;
    // The card layout's purchase date of the last line.
    CPDate PurchaseDate() const { return fPurchaseDate; }

private:
    bool ReadAccountLine(QLMStatementLine& line);
    bool ReadCardLine(QLMStatementLine& line);

    bool fCard = false;
    bool fHasSubAmount = false;
    CPDate fPurchaseDate = 0;
};
