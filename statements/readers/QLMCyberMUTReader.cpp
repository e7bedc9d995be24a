/*
 * Reads a file of tagged lines, where the first character says what the rest of the line is, and
 * reports it to a visitor. ReadFile drives the rest: three opening lines, then for each block its
 * account data, its operations and its end. A '|' closes the account data or an operation when
 * another follows, and ']' closes the block. The methods share the stream position, so each must
 * stop exactly behind its own closing tag.
 */
#include "statements/readers/QLMCyberMUTReader.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned char kNextTag = '|';
constexpr unsigned char kEndTag = ']';

// The value after the tag, cut to count bytes.
void CopyValue(ConstStringPtr line, unsigned char* to, uint8_t count)
{
    // Length byte, tag, then value: D31/01/2012 has length 11 and gives 10 characters. The line
    // must not be empty, as 0 - 1 would wrap to 255; NextLine returns no empty lines. The target
    // needs count + 1 bytes.
    const uint8_t n = std::min<uint8_t>(uint8_t(line[0] - 1), count);
    to[0] = n;
    std::memcpy(to + 1, line + 2, n);
}

} // namespace

// Leaves the stream at the start for whoever reads next. An exception means the layout is not this
// one, and a second failure while rewinding is swallowed so that the answer is still false.
bool QLMCyberMUTReader::Detect(CPFormattedStream& stream)
{
    try {
        stream.SetMarker(0, kCPFromStart);
        Str255 first;
        bool endsRecord = false;
        stream.ReadField(first, endsRecord);
        stream.SetMarker(0, kCPFromStart);
        return QLMTitleFound(first, QLMTitleList::kCybermutFirst) != 0;
    } catch (...) {
        try {
            stream.SetMarker(0, kCPFromStart);
        } catch (...) {
        }
        return false;
    }
}

// Passes over empty lines and returns the next one in the program's characters.
bool QLMCyberMUTReader::NextLine(StringPtr text)
{
    for (;;) {
        bool endsRecord = false;
        bool atEnd = fStream.ReadField(text, endsRecord);
        // A line is one value: what a tab leaves after it is not part of it.
        Str255 rest;
        bool restEnds = endsRecord;
        while (!restEnds && !atEnd)
            atEnd = fStream.ReadField(rest, restEnds);
        // Tested before atEnd, so a last line without a line end is still delivered; the following
        // call reports the end.
        if (text[0] > 0) {
            QLMWindowsText(text);
            return true;
        }
        if (atEnd)
            return false;
    }
}

bool QLMCyberMUTReader::ReadFileHeader()
{
    fStream.SetMarker(0, kCPFromStart);
    Str255 line;
    // Three lines that are not empty must exist; their content is not checked here.
    return NextLine(line) && NextLine(line) && NextLine(line);
}

bool QLMCyberMUTReader::ReadAccount(QLMCyberMUTHeader& header, bool& noOperations)
{
    Str255 line, value;
    bool any = false;
    while (NextLine(line)) {
        any = true;
        // value takes the whole rest of the line, while the header's own texts are cut to the
        // limits given in their cases.
        CopyValue(line, value, 255);
        switch (line[1]) {
        case '[':
            if (const int kind = QLMTitleFound(value, QLMTitleList::kCybermutKind))
                header.kind = uint8_t(kind);
            break;
        case 'L': CopyValue(line, header.accountLabel, 127); break;
        case 'C': CopyValue(line, header.accountNumber, 127); break;
        case '$': header.currency = CPPStringToOSType(value); break;
        case 'I': header.initialBalance = QLMReadStatementAmount(value); break;
        case 'E': CopyValue(line, header.cardNumber, 20); break;
        // The closing tag tells the caller what comes next: after ']' the block is over, after '|'
        // its first operation starts.
        case kEndTag: noOperations = true; return true;
        case kNextTag: noOperations = false; return true;
        default: break;
        }
    }
    // Lines were read but no closing tag came, so the file stops inside a block. With no line at
    // all it simply ended between blocks.
    if (any)
        QLMThrowCutRecord();
    return false;
}

bool QLMCyberMUTReader::ReadOperation(QLMCyberMUTLine& line, bool& lastOperation)
{
    line.Clear();
    Str255 text, value;
    bool any = false;
    // An operation without a date is no bank line: refused, never taken undated;
    // one of no line at all is none.
    const auto ended = [&](bool last) {
        if (any && line.date == 0)
            QLMThrowBadDate();
        lastOperation = last;
        return true;
    };
    while (NextLine(text)) {
        CopyValue(text, value, 255);
        // The closing tags do not count as content. A '|' followed directly by ']' therefore gives
        // an empty operation with date 0, which ReadFile does not report.
        if (text[1] != kNextTag && text[1] != kEndTag)
            any = true;
        switch (text[1]) {
        case 'D': line.date = QLMReadStatementDate(value); break;
        case 'L': CopyValue(text, line.label, 127); break;
        case 'M': line.amount = QLMReadStatementAmount(value); break;
        case 'N': line.currencyAmount = QLMReadStatementAmount(value); break;
        case '$': line.currency = CPPStringToOSType(value); break;
        case kNextTag: return ended(false);
        case kEndTag: return ended(true);
        default: break;
        }
    }
    if (any)
        QLMThrowCutRecord();
    return false;
}

// Moves behind the ']' of the current block, or answers false when the file ends first.
bool QLMCyberMUTReader::SkipAccount()
{
    Str255 line;
    while (NextLine(line)) {
        if (line[1] == kEndTag)
            return true;
    }
    return false;
}

void QLMCyberMUTReader::ReadFile(const QLMCyberMUTVisitor& visitor)
{
    if (!ReadFileHeader())
        return;
    QLMCyberMUTHeader header;
    bool noOperations = false;
    while (ReadAccount(header, noOperations)) {
        // Only kinds 1 to 3 are reported; another block is passed over whole, without a call to
        // the visitor.
        if (header.kind < 1 || header.kind > 3) {
            // A block without operations has read its "]" already: skipping
            // to the next one would pass over the following block.
            if (!noOperations && !SkipAccount())
                return;
            continue;
        }
        if (visitor.block)
            visitor.block(header);
        // A block closed by ']' right after its account data skips the loop and goes straight to
        // blockEnd.
        bool last = noOperations;
        QLMCyberMUTLine line;
        while (!last) {
            // When the file ends before the closing tag, reading stops without calling blockEnd
            // for this block.
            if (!ReadOperation(line, last))
                return;
            if (visitor.operation && line.date != 0)
                visitor.operation(header, line);
        }
        if (visitor.blockEnd)
            visitor.blockEnd(header);
    }
}
