// The records every statement layout fills and the contract of a layout's
// reader, with the field, text, date and amount conventions the layouts
// are assembled from.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "storage/CPFormattedStream.h"

#include <cstdint>

struct QLMStatementHeader {
    Str255 accountNumber = {0};
    Str255 accountLabel = {0};
    uint32_t currency = 0; // CPPStringToOSType form; 0 when not given
    bool hasBalance = false;
    double balance = 0;
    CPDate balanceDate = 0;
    bool isCardStatement = false;
    unsigned char cardNumber[21] = {0};

    void Clear() { *this = QLMStatementHeader(); }
};

struct QLMStatementLine {
    CPDate date = 0;
    CPDate valueDate = 0;
    Str255 label = {0};
    double amount = 0;
    double balance = 0;
    uint32_t currency = 0;
    unsigned char pieceNumber[21] = {0};
    unsigned char cardNumber[21] = {0};
    Str255 statementNumber = {0};
    double fee = 0;

    void Clear() { *this = QLMStatementLine(); }
};

// One layout. The reader reads a stream it does not own.
class QLMStatementReader {
public:
    virtual ~QLMStatementReader() = default;

    // Whether the stream holds this layout; never raises; the stream is
    // left at its start.
    virtual bool Detect();
    // Tests and consumes the header from the start; false: not this layout.
    virtual bool ReadHeader(QLMStatementHeader& header) = 0;
    // The next line; false when there are no more. A date or amount that
    // does not read raises CPException (list 258 item 9 or 11).
    virtual bool ReadLine(QLMStatementLine& line) = 0;

protected:
    explicit QLMStatementReader(CPStream& stream) : fStream(stream) {}
    CPStream& Stream() { return fStream; }
    // What Detect does before positioning the stream (a separator set).
    virtual void PrepareDetect() {}

private:
    CPStream& fStream;
};

// One field read by ReadField with its two reports.
struct QLMStatementField {
    Str255 text = {0};
    bool atEnd = false;
    bool endsRecord = false;

    bool Read(CPFormattedStream& stream);
    // Neither report: a field that is not the last of its record.
    bool Inner() const { return !atEnd && !endsRecord; }
    // The last field of a record. The stream reports the end with the last
    // record of a file, whether or not its terminator is there, so atEnd is
    // taken too: a normally ended file keeps its last line.
    bool Last() const { return endsRecord; }
    std::string_view View() const { return {reinterpret_cast<const char*>(text + 1), text[0]}; }
};

// Text conventions, in place.
StringPtr QLMTrimBlanks(StringPtr text);
StringPtr QLMWindowsText(StringPtr text);
// The first count bytes.
StringPtr QLMCutText(StringPtr text, uint8_t count);

// Free date (CPPStringToDate) and amount (CPPStringToNumber) of a column
// that the layout checks: a text that does not read raises the import's message.
CPDate QLMReadStatementDate(ConstStringPtr text);
double QLMReadStatementAmount(ConstStringPtr text);
[[noreturn]] void QLMThrowBadDate();
[[noreturn]] void QLMThrowBadAmount();

// The texts of the import (list 258).
inline constexpr int16_t kQLMLibErrorsList = 258;
inline constexpr int16_t kQLMBadDateItem = 9;
inline constexpr int16_t kQLMBadAmountItem = 11;
inline constexpr int16_t kQLMImportProblemItem = 18;
