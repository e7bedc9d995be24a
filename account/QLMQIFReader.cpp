/*
 * Reads QIF text from a stream in two passes that share the stream's marker. Detect first checks
 * for a leading "!", then dry-runs the records with a temporary reader to learn the charset, the
 * field layout and the date order, which are also the settings the constructor takes. In the real
 * pass NextLineKind peeks at a line and the matching method consumes it; after ReadTransaction
 * reports a split, ReadSplit has to be called until it reports no more. Lookahead works by putting
 * the marker back at the start of a line, so the next method reads that line again. Bad numbers,
 * bad dates and cut records leave as CPException.
 */
#include "account/QLMQIFReader.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <cstring>
#include <string>

namespace {

constexpr int16_t kErrorsList = 258, kBadDate = 9, kBadAmount = 11, kCutRecord = 34;
constexpr uint8_t kTextMax = 127;

std::string_view View(ConstStringPtr p) { return CPPStringView(p); }

void TrimSpaces(StringPtr text)
{
    std::string_view v = View(text);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    // v still points into text's own buffer, so the bytes are copied out before that buffer is
    // rewritten.
    std::string copy(v);
    CPSetPString(text, copy);
}

// Longer values are cut without an error. A field smaller than Str255 must pass its own max, as
// the transaction number does.
void SetText(StringPtr field, std::string_view value, size_t max = kTextMax)
{
    CPSetPString(field, value.substr(0, std::min(value.size(), max)));
}

// A single space before the new value when the field is not empty, 127 in all.
void AppendText(StringPtr field, std::string_view value)
{
    std::string joined(View(field));
    if (!joined.empty())
        joined += ' ';
    joined += value;
    SetText(field, joined);
}

// Spaces removed, the first apostrophe made "/".
std::string DateText(std::string_view value)
{
    // For example " 1/ 5'04" becomes "1/5/04".
    std::string s;
    for (char c : value)
        if (c != ' ')
            s += c;
    const size_t quote = s.find('\'');
    if (quote != std::string::npos)
        s[quote] = '/';
    return s;
}

// The number a line writes, read as core reads a written number: the
// separator nearest the end within four places is the decimal one, the
// points and commas before it group thousands; any other character than a
// number's (a letter inside, 8x0.00) refuses it, and so does a line that
// holds nothing.
bool ParseNumber(ConstStringPtr source, double& value, size_t nearest)
{
    // nearest is the fewest characters that may follow the decimal separator. "1.234,56" meets the
    // comma at back = 2, the point before it is dropped, and "1234" and "56" are joined by the
    // locale's separator.
    std::string s(View(source));
    // The decimal separator: nearest to the end first.
    size_t sep = std::string::npos;
    // The test on s.size() keeps the unsigned index from wrapping on short text. With five or more
    // decimals no separator is found here, and the text goes to the conversion as written.
    for (size_t back = nearest; back <= 4 && back + 1 <= s.size(); ++back) {
        const size_t i = s.size() - 1 - back;
        if (s[i] == ',' || s[i] == '.' || s[i] == ';') {
            sep = i;
            break;
        }
    }
    if (sep != std::string::npos) {
        std::string head;
        // Only points and commas are dropped; any other character stays in head, so the conversion
        // still gets to judge it.
        for (size_t i = 0; i < sep; ++i)
            if (s[i] != ',' && s[i] != '.')
                head += s[i];
        const unsigned char decimal = CPGetLocaleDecimalSeparator();
        s = head + char(decimal != 0 ? decimal : '.') + s.substr(sep + 1);
    }
    Str255 text;
    CPSetPString(text, s);
    if (s.empty() || !CPPStringToWrittenNumber(text, value)) {
        CPBeep();
        return false;
    }
    return true;
}

// Turns a refused amount into the exception that ends the record, for account balances,
// transactions and splits alike.
double AmountOrThrow(ConstStringPtr text)
{
    double v = 0;
    if (!QLMQIFParseAmount(text, v))
        throw CPException(kErrorsList, kBadAmount);
    return v;
}

// The file ends inside a record that a "^" would have closed.
[[noreturn]] void ThrowCut() { throw CPException(kErrorsList, kCutRecord); }

// One line of the stream; the file's first loses UTF-8's byte-order mark.
void ReadLineField(CPFormattedStream& stream, StringPtr line, bool& endsRecord)
{
    // The marker must be taken before ReadField moves it. A line put back at offset 0 counts as
    // the first again, so a peek and the later read both lose the mark; left in place, it would
    // hide the "!" that header tests look for in line[1].
    const bool first = stream.GetMarker() == 0;
    stream.ReadField(line, endsRecord);
    std::string_view bytes = CPPStringView(line);
    if (first && CPDropUTF8Mark(bytes)) {
        std::string rest(bytes);
        CPSetPString(line, rest);
    }
}

// The words are spelt with Mac Roman bytes (0x8F is è, 0x8E is é), so value must already have been
// converted from the file's charset.
bool IsPaymentWord(std::string_view value)
{
    Str255 text;
    CPSetPString(text, value);
    for (const char* word : {"Carte", "Ch\x8Fque", "Pr\x8Elvmt"})
        if (CPEqualPStrings(text, CPPString(word), false))
            return true;
    return false;
}

// A date text's first two numbers: month/day but not day/month.
bool ReadsMonthFirst(const std::string& text)
{
    // "12/25/04" gives 12 and 25, which fits month/day only, so the answer is true. "05/06/04"
    // fits both orders and proves nothing, so the answer is false.
    int parts[2] = {0, 0};
    int n = 0;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (!inNumber && n < 2)
                ++n;
            inNumber = true;
            // The bound stops a number at four digits, so a long run of digits can't overflow the
            // int.
            if (n <= 2 && parts[n - 1] < 1000)
                parts[n - 1] = parts[n - 1] * 10 + (c - '0');
        } else {
            inNumber = false;
            // The first character after the second number ends the scan, so the year never counts.
            if (n >= 2)
                break;
        }
    }
    const bool monthDay = parts[0] >= 1 && parts[0] <= 12 && parts[1] >= 1 && parts[1] <= 31;
    const bool dayMonth = parts[0] >= 1 && parts[0] <= 31 && parts[1] >= 1 && parts[1] <= 12;
    return monthDay && !dayMonth;
}

} // namespace

// An amount may end in its separator: "12." takes that point as the decimal one. A quantity looks
// for a separator only from one place before the end.
bool QLMQIFParseAmount(ConstStringPtr text, double& value) { return ParseNumber(text, value, 0); }
bool QLMQIFParseQuantity(ConstStringPtr text, double& value) { return ParseNumber(text, value, 1); }

// The stream is held by reference and must outlive the reader.
QLMQIFReader::QLMQIFReader(CPFormattedStream& stream, uint8_t mode, uint8_t charset, bool swapDayMonth)
    : fStream(stream), fMode(mode), fCharset(charset), fSwapDayMonth(swapDayMonth)
{
}

int16_t QLMQIFReader::AccountTypeFromName(ConstStringPtr source)
{
    Str255 text;
    CPCopyPString(source, text);
    // Trimming edits in place, hence the copy of source.
    TrimSpaces(text);
    static const struct {
        const char* name;
        int16_t type;
    } kTypes[] = {{"Bank", 1}, {"Banque", 1}, {"Cash", 2},       {"CCard", 3},     {"Invst", 4},
                  {"Oth A", 5}, {"Oth L", 6},  {"Cat", 7},        {"Class", 8},     {"Memorized", 9},
                  {"Security", 10}};
    for (const auto& t : kTypes)
        if (CPEqualPStrings(text, CPPString(t.name), false))
            return t.type;
    // An unknown name gives 0, which makes Detect pass over the lines of that section until
    // another header.
    return 0;
}

// start is taken anew for each line tried, so after skipped blanks it still marks the line
// returned and can be given to PutBack. A true result guarantees at least one character, which
// callers rely on when they read line[1] and call substr(1).
bool QLMQIFReader::NextLine(StringPtr line, uint32_t& start, uint8_t charset)
{
    for (;;) {
        start = fStream.GetMarker();
        if (start >= fStream.GetLength())
            return false;
        bool endsRecord = false;
        ReadLineField(fStream, line, endsRecord);
        if (line[0] == 0)
            continue;
        if (charset == kCharsetUTF8)
            CPUTF8ToMacPString(line);
        else
            CPWinToMacPString(line);
        // Tested again because the conversion may leave nothing of the line.
        if (line[0] != 0)
            return true;
    }
}

bool QLMQIFReader::NextLineKind(int16_t& kind)
{
    const uint32_t start = fStream.GetMarker();
    if (start >= fStream.GetLength())
        return false;
    Str255 line;
    bool endsRecord = false;
    ReadLineField(fStream, line, endsRecord);
    PutBack(start);
    // The length is tested first because bytes beyond it in the buffer are not part of the line.
    if (line[0] >= 8 && std::memcmp(line + 1, "!Option:", 8) == 0)
        kind = 2;
    else if (line[0] > 0 && line[1] == '!')
        kind = 1;
    else
        kind = 3;
    return true;
}

int16_t QLMQIFReader::ReadHeader(StringPtr rest)
{
    rest[0] = 0;
    Str255 line;
    bool endsRecord = false;
    ReadLineField(fStream, line, endsRecord);
    // Fields left on the header line are read and dropped, so the stream stands at the following
    // line.
    while (!endsRecord) {
        Str255 more;
        fStream.ReadField(more, endsRecord);
    }
    if (line[0] == 0 || line[1] != '!')
        return 0;
    if (line[0] == 1)
        return 1;
    // The line has not been converted here, so the second prefix holds the raw Windows no-break
    // space, 0xA0, before the colon. "!Type:Bank" matches the first prefix, six bytes long, and
    // leaves "Bank" in rest.
    for (const char* prefix : {"!Type:", "!Type\xA0:", "!Option:"}) {
        Str255 head;
        const size_t n = std::strlen(prefix);
        if (line[0] < n)
            continue;
        CPSetPString(head, View(line).substr(0, n));
        if (CPEqualPStrings(head, CPPString(prefix), false)) {
            CPSetPString(rest, View(line).substr(n));
            return 2;
        }
    }
    if (CPEqualPStrings(line, CPPString("!Account"), false) || CPEqualPStrings(line, CPPString("!Compte"), false))
        return 3;
    return 4;
}

int16_t QLMQIFReader::ReadHeaderRecord(int16_t& type, QLMQIFAccount& account, bool& accountRead)
{
    Str255 rest;
    const int16_t header = ReadHeader(rest);
    accountRead = false;
    // ReadHeader answers 2 for "!Option:" as well, so option lines should go to SkipOption
    // instead: here their text would be looked up as a section type and replace the current one,
    // usually with 0.
    if (header == 2)
        type = AccountTypeFromName(rest);
    else if (header == 3)
        accountRead = ReadAccount(account);
    return header;
}

// Returns true at the closing "^" and false when no line was left to read. Codes that are absent
// leave their fields as the caller passed them.
bool QLMQIFReader::ReadAccount(QLMQIFAccount& account)
{
    Str255 line;
    uint32_t start = 0;
    bool any = false;
    while (NextLine(line, start, fCharset)) {
        any = true;
        const std::string_view value = View(line).substr(1);
        switch (line[1]) {
        case 'N': SetText(account.name, value); break;
        case 'T':
        case 'D': SetText(account.typeText, value); break;
        case '/': {
            Str255 text;
            CPSetPString(text, value);
            if (!CPPStringToWrittenDate(text, account.balanceDate))
                throw CPException(kErrorsList, kBadDate);
            break;
        }
        case '$': {
            Str255 text;
            CPSetPString(text, value);
            account.balance = AmountOrThrow(text);
            // Set only after the amount has parsed, so a balance of zero can be told from none.
            account.hasBalance = true;
            break;
        }
        case '^': return true;
        default: break;
        }
    }
    // Lines were read but no "^" came: the block is cut, which differs from finding nothing at
    // all.
    if (any)
        ThrowCut();
    return false;
}

// Drops one field without converting it; Detect also uses it for lines outside a known section.
bool QLMQIFReader::SkipOption()
{
    Str255 line;
    bool endsRecord = false;
    fStream.ReadField(line, endsRecord);
    return true;
}

// Dry run over one transaction: amounts are not parsed and dates are only tested for their order.
// mode, charset and investment are written only when something is found, so the caller sets their
// starting values. False means the input ended before a "^" or a split.
bool QLMQIFReader::ScanTransaction(int16_t type, uint8_t& mode, uint8_t& charset, bool& investment,
                                   bool& splitFollows, bool& monthFirst)
{
    splitFollows = false;
    // Once an investment code is seen, "E", "S" and "$" no longer stop the scan as the start of a
    // split.
    bool seenInvestment = false;
    // present tells a missing line from an empty one; the layout test at "^" needs both.
    struct Seen {
        bool present = false;
        std::string value;
    } l, m, n, p;
    uint8_t scanCharset = fCharset;
    for (;;) {
        const uint32_t start = fStream.GetMarker();
        if (start >= fStream.GetLength())
            return false;
        Str255 raw;
        bool endsRecord = false;
        ReadLineField(fStream, raw, endsRecord);
        if (raw[0] == 0)
            continue;
        // Tested on the raw bytes, before conversion changes them. One such line switches the rest
        // of this record to UTF-8.
        if (CPLooksLikeUTF8(raw)) {
            charset = kCharsetUTF8;
            scanCharset = kCharsetUTF8;
        }
        if (scanCharset == kCharsetUTF8)
            CPUTF8ToMacPString(raw);
        else
            CPWinToMacPString(raw);
        if (raw[0] == 0)
            continue;
        Str255 value;
        CPSetPString(value, View(raw).substr(1));
        TrimSpaces(value);
        switch (raw[1]) {
        case 'D': monthFirst = ReadsMonthFirst(DateText(View(value))); break;
        case 'E':
        case 'S':
        case '$':
            if (type != 4 && !seenInvestment) {
                // The line goes back for ReadSplit. Leaving here skips the layout test, so a
                // transaction with splits never decides the mode.
                PutBack(start);
                splitFollows = true;
                return true;
            }
            break;
        case 'I':
        case 'O':
        case 'Q':
        case 'Y':
            seenInvestment = true;
            investment = true;
            break;
        case 'L': l = {true, std::string(View(value))}; break;
        case 'M': m = {true, std::string(View(value))}; break;
        case 'N': n = {true, std::string(View(value))}; break;
        case 'P': p = {true, std::string(View(value))}; break;
        case '^':
            // With "NBoulangerie", "MCarte" and no "P" line, the payment word sits in the memo and
            // the label in the number. With "NCarte", "PBoulangerie" and an empty "M", the word is
            // in the number and the label in the payee.
            if (!p.present && n.present && m.present && !n.value.empty() && !m.value.empty() && IsPaymentWord(m.value))
                mode = kModeLabelInNumber;
            else if (n.present && p.present && m.present && m.value.empty() && !n.value.empty() && !p.value.empty() &&
                     IsPaymentWord(n.value))
                mode = kModeLabelInPayee;
            return true;
        default: break;
        }
    }
}

// Outputs other than mode may be null, and those are written only on a finding, so the caller
// should initialise them. A null mode limits the call to the test of the first character.
bool QLMQIFReader::Detect(CPFormattedStream& stream, int16_t* type, uint8_t* mode, uint8_t* charset,
                          bool* swapDayMonth, bool* investment)
{
    stream.SetMarker(0, kCPFromStart);
    Str255 first;
    bool endsRecord = false;
    ReadLineField(stream, first, endsRecord);
    // Back to the start so that Peek sees the mark and the temporary reader drops it again on its
    // own first line.
    stream.SetMarker(0, kCPFromStart);
    const bool result = first[0] > 0 && first[1] == '!';
    if (mode == nullptr || !result)
        return result;
    // Its mark says the file is UTF-8, whatever its lines hold.
    char head[3] = {};
    std::string_view bytes(head, stream.Peek(head, 3));
    const bool marked = CPDropUTF8Mark(bytes);
    if (marked && charset != nullptr)
        *charset = kCharsetUTF8;
    try {
        QLMQIFReader reader(stream, kModeStandard, marked ? kCharsetUTF8 : kCharsetWindows, false);
        int16_t current = 0;
        uint8_t found = kModeStandard;
        int16_t kind = 0;
        // Stops at the first transaction with a special layout; the other findings then cover only
        // the records up to it.
        while (found == kModeStandard && reader.NextLineKind(kind)) {
            if (kind == 1) {
                QLMQIFAccount scratch;
                bool read = false;
                reader.ReadHeaderRecord(current, scratch, read);
            } else if (kind == 2) {
                reader.SkipOption();
            } else if (current == 0) {
                // No known section type yet, so lines are dropped one at a time until a header
                // sets one.
                reader.SkipOption();
            } else {
                uint8_t scanCharset = marked ? kCharsetUTF8 : kCharsetWindows;
                bool invest = false, split = false, monthFirst = false;
                // The break comes before the outputs are written, so an unfinished last record
                // contributes nothing.
                if (!reader.ScanTransaction(current, found, scanCharset, invest, split, monthFirst))
                    break;
                if (type != nullptr)
                    *type = current;
                // One unambiguous month-first date is enough, and later dates do not clear the
                // flag.
                if (swapDayMonth != nullptr && monthFirst)
                    *swapDayMonth = true;
                if (investment != nullptr && invest)
                    *investment = true;
                if (charset != nullptr && scanCharset == kCharsetUTF8)
                    *charset = kCharsetUTF8;
                // The splits must be consumed here: otherwise the next scan would meet the same
                // line that was put back and stop on it again without advancing.
                while (split) {
                    QLMQIFSplit scratch;
                    reader.ReadSplit(scratch, split);
                }
            }
        }
        stream.SetMarker(0, kCPFromStart);
        *mode = found;
    } catch (...) {
    }
    return result;
}

// Apart from investment, t is not reset, and address, label and payee are appended to, so each
// call needs a fresh transaction.
bool QLMQIFReader::ReadTransaction(int16_t type, QLMQIFTransaction& t, bool& splitFollows, bool& openingBalance)
{
    splitFollows = false;
    openingBalance = false;
    t.investment = type == 4;
    bool clearedX = false, dated = false;
    // Where the record's first line ends: a record refused as a whole is told by it.
    uint32_t firstEnd = 0;
    // An operation without a date is no bank line: refused, never taken undated.
    const auto checkDated = [&] {
        if (!dated) {
            PutBack(firstEnd);
            throw CPException(kErrorsList, kBadDate);
        }
    };
    Str255 line;
    uint32_t start = 0;
    while (NextLine(line, start, fCharset)) {
        // After a line has been read the marker can't be 0, so 0 serves as "no line yet".
        const bool first = firstEnd == 0;
        if (first)
            firstEnd = fStream.GetMarker();
        Str255 value;
        CPSetPString(value, View(line).substr(1));
        TrimSpaces(value);
        const std::string_view v = View(value);
        switch (line[1]) {
        case 'A': AppendText(t.address, v); break;
        case 'C': clearedX = v == "X"; break;
        case 'D': {
            std::string text = DateText(v);
            Str255 date;
            CPSetPString(date, text);
            // The swap works on the cleaned text and must come before the conversion to a date.
            if (fSwapDayMonth)
                CPSwapDayAndMonthText(date);
            if (!CPPStringToWrittenDate(date, t.date))
                throw CPException(kErrorsList, kBadDate);
            dated = true;
            break;
        }
        case 'E':
        case 'S':
        case '$':
            if (type != 4 && !t.investment) {
                // The closing "^" of a split transaction is consumed by ReadSplit, so this is the
                // last chance to refuse a missing date.
                checkDated();
                PutBack(start);
                splitFollows = true;
                return true;
            }
            break;
        case 'I':
            if (t.investment)
                t.price = AmountOrThrow(value);
            break;
        case 'L': SetText(t.category, v); break;
        case 'M':
            // In the two other modes the label comes from the number or the payee line, and the
            // memo is dropped.
            if (fMode == kModeStandard)
                AppendText(t.label, v);
            break;
        case 'N': {
            // Seven characters and the length byte fill the eight bytes of number.
            if (fMode == kModeStandard)
                SetText(t.number, v, 7);
            else if (fMode == kModeLabelInNumber)
                AppendText(t.label, v);
            static const char* kActions[] = {"Buy", "Sell", "Div", "StkSplit", "RtrnCap", "ShrsIn", "ShrsOut",
                                             "MiscInc", "MiscExp"};
            // Actions count from 1 and 0 means none. "Sell" and "SellX" both give 2.
            for (uint8_t a = 0; a < 9; ++a)
                if (v == kActions[a] || v == std::string(kActions[a]) + "X")
                    t.action = uint8_t(a + 1);
            break;
        }
        case 'O':
            t.investment = true;
            t.commission = AmountOrThrow(value);
            break;
        case 'P':
            if (fMode == kModeLabelInPayee)
                AppendText(t.label, v);
            else
                AppendText(t.payee, v);
            // Counts only if the "C" line with "X" came before this one in the record.
            if (clearedX && (v == "Solde initial" || v == "Opening Balance"))
                openingBalance = true;
            break;
        case 'Q': {
            t.investment = true;
            double q = 0;
            // Parsed by the quantity rule, but a refusal raises the same error as a bad amount.
            if (!QLMQIFParseQuantity(value, q))
                throw CPException(kErrorsList, kBadAmount);
            t.quantity = q;
            break;
        }
        case 'T': t.amount = AmountOrThrow(value); break;
        case 'Y':
            t.investment = true;
            SetText(t.security, v);
            break;
        case '^':
            // A "^" alone closes no transaction: it is none, and no line of a statement.
            if (!first)
                checkDated();
            return true;
        default: break;
        }
    }
    // At least one line was read without reaching "^"; with none read, this is the normal end of
    // the input.
    if (firstEnd != 0)
        ThrowCut();
    return false;
}

// A split holds at most one each of "$", "E" and "S", in any order, and a repeated code marks the
// next split. After "S", "E", "$", a second "S" is put back and moreSplits becomes true; "^" ends
// the whole transaction.
bool QLMQIFReader::ReadSplit(QLMQIFSplit& split, bool& moreSplits)
{
    moreSplits = false;
    bool amount = false, memo = false, category = false;
    Str255 line;
    uint32_t start = 0;
    while (NextLine(line, start, fCharset)) {
        const std::string_view value = View(line).substr(1);
        bool* seen = nullptr;
        switch (line[1]) {
        case '$': seen = &amount; break;
        case 'E': seen = &memo; break;
        case 'S': seen = &category; break;
        case '^': return true;
        // Lines with other codes are passed over and do not end the split.
        default: continue;
        }
        if (*seen) {
            PutBack(start);
            moreSplits = true;
            return true;
        }
        *seen = true;
        if (line[1] == '$') {
            Str255 text;
            CPSetPString(text, value);
            split.amount = AmountOrThrow(text);
        } else {
            SetText(line[1] == 'E' ? split.memo : split.category, value);
        }
    }
    if (amount || memo || category)
        ThrowCut();
    return false;
}
