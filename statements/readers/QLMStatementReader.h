// The records every statement layout fills and the contract of a layout's
// reader, with the field, text, date and amount conventions the layouts
// are assembled from.
#pragma once

#include "core/CPDate.h"
#include "core/CPTypes.h"
#include "storage/CPFormattedStream.h"

#include <cstdint>
#include <functional>
#include <span>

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
    // Detect with another test than the header's: prepared, rewound, the
    // test, rewound; an exception answers false.
    bool DetectWith(const std::function<bool()>& test);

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

// A layout read field by field on a record stream (tab or CSV), with the
// shape tests every such layout is built from.
class QLMFieldReader : public QLMStatementReader {
protected:
    explicit QLMFieldReader(CPFormattedStream& stream) : QLMStatementReader(stream), fFields(stream) {}
    CPFormattedStream& Fields() { return fFields; }
    // The next field, and whether it is an inner field (neither report).
    bool ReadInner(QLMStatementField& field);
    // The next field, and whether it ends its record (the file's end taken).
    bool ReadLast(QLMStatementField& field);
    // The next field, and whether it ends its record before the file's end.
    bool ReadEndsBeforeEnd(QLMStatementField& field);
    // count inner fields read and dropped.
    bool SkipInner(int count);
    // A record of exactly these fields: inner ones, the last ending it.
    bool ReadRecordFields(std::span<QLMStatementField> fields);
    // Reads and drops fields up to the end of the record.
    void SkipRecord(QLMStatementField& field);
    // The rest of the record from the next field on; false at the file's end.
    bool SkipRestOfRecord();

private:
    CPFormattedStream& fFields;
};

// Text conventions, in place.
StringPtr QLMTrimBlanks(StringPtr text);
// Every byte from replaced by to; every byte of bytes removed; only the
// bytes of kept kept.
StringPtr QLMReplaceBytes(StringPtr text, unsigned char from, unsigned char to);
StringPtr QLMRemoveBytes(StringPtr text, std::string_view bytes);
StringPtr QLMKeepBytes(StringPtr text, std::string_view kept);
// Runs of blanks made one blank.
StringPtr QLMFoldBlanks(StringPtr text);
// The text appended, stopping at 255 bytes; with separator first when the
// label and the text are both not empty.
StringPtr QLMAppendText(StringPtr label, std::string_view text);
StringPtr QLMAppendPart(StringPtr label, std::string_view separator, ConstStringPtr part);
// count bytes from the 1-based place first (fewer past the end).
std::string_view QLMTextPart(ConstStringPtr text, int first, int count);
// Apostrophes as thousands separators, a point as the decimal one
// (1'234.50); raises when it does not read.
double QLMReadApostropheAmount(StringPtr text);
// The currency a figure is written with, before or after it, dropped: its
// code of three capitals ("1 234,56 EUR") or its sign (euro, dollar, pound
// in Mac Roman, Windows' code page or UTF-8). What stays is the figure's.
StringPtr QLMCurrencyRemoved(StringPtr text);
// The figure without its currency, its points grouping thousands: "1 234,56
// EUR" is 1234,56 and 12.50 is 1250; raises when it does not read, a letter
// inside it among them (4x2,50).
double QLMReadDigitsAmount(StringPtr text);
// A date as written, or 0 when the text does not read: for a column no line takes.
CPDate QLMDateOrZero(ConstStringPtr text);
// A bank's text in Windows' code page, or in UTF-8 where the field holds it (a
// file saved so by a spreadsheet): in the program's own characters.
StringPtr QLMWindowsText(StringPtr text);
// The first count bytes.
StringPtr QLMCutText(StringPtr text, uint8_t count);

// Date and amount of a column that the layout checks, as the file writes them
// (CPPStringToWrittenDateInOrder, CPPStringToWrittenNumber), the date in the
// layout's order: a text that does not read whole, a blank one among them,
// raises the import's message, never a date or figure made up (31/09 moved
// to 01/10, a part taken from today, a blank read as no date, 12,3x cut to 12,30).
// The amount of a line's column likewise: a column that holds nothing is no
// 0,00 but refuses the file as well.
CPDate QLMReadStatementDate(ConstStringPtr text, int16_t order = CPGetLocaleDateOrder());
double QLMReadStatementAmount(ConstStringPtr text);
// A column that may be left blank (a fee, the one of a debit and a credit
// column that the line does not use): 0 then, else as the amount. A balance
// column is read as an amount: a blank one would make the bank's balance 0.
double QLMReadOptionalAmount(ConstStringPtr text);
// Whether the text holds nothing but blanks.
bool QLMIsBlank(ConstStringPtr text);
// Of a line's debit and credit columns one must hold its amount.
void QLMRequireOneAmount(ConstStringPtr debit, ConstStringPtr credit);
[[noreturn]] void QLMThrowBadDate();
[[noreturn]] void QLMThrowBadAmount();
// The file ends inside a record: "Fichier coupé au milieu d'un enregistrement !".
[[noreturn]] void QLMThrowCutRecord();
// Whether the exception is one of these three refusals, which say no place.
bool QLMIsReadingRefusal(const class CPException& e);

// The texts of the import (list 258).
inline constexpr int16_t kQLMLibErrorsList = 258;
inline constexpr int16_t kQLMBadDateItem = 9;
inline constexpr int16_t kQLMBadAmountItem = 11;
inline constexpr int16_t kQLMImportProblemItem = 18;
inline constexpr int16_t kQLMCutRecordItem = 34;
