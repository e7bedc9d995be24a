#include "statements/readers/QLMCFONB120Reader.h"

#include "core/CPException.h"
#include "core/CPMoney.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kRecordBytes = 121;
constexpr uint8_t kCR = 13, kLF = 10;

// Bytes [from, from + count) of the record (positions counted from 1), as Windows text.
StringPtr FieldOf(const unsigned char* record, int from, int count, StringPtr out)
{
    CPSetPString(out, std::string_view(reinterpret_cast<const char*>(record + from - 1), size_t(count)));
    return QLMWindowsText(out);
}

struct Parsed {
    QLMCFONB120Record record;
    int decimals = 0;
};

// Reads one record at the marker, the line ends before it skipped; false
// when it is not followed by CR (the file's last may end without it).
// Refuses a file whose end cuts a record short, the stream left at its end.
bool ReadRecord(CPStream& stream, Parsed& parsed, uint32_t& start)
{
    unsigned char bytes[kRecordBytes];
    start = stream.GetMarker();
    const uint32_t left = stream.GetRemaining();
    if (left < kRecordBytes - 1) {
        stream.SetMarker(0, kCPFromEnd);
        QLMThrowCutRecord();
    }
    bytes[kRecordBytes - 1] = kCR;
    stream.ReadBytes(bytes, std::min(left, kRecordBytes));
    Str255 text;
    QLMCFONB120Record& r = parsed.record;
    r = QLMCFONB120Record();
    r.code = CPPStringToInt(FieldOf(bytes, 1, 2, text));
    FieldOf(bytes, 3, 5, r.bankCode);
    FieldOf(bytes, 12, 5, r.branchCode);
    r.currency = CPPStringToOSType(FieldOf(bytes, 17, 3, text));
    // The amount's count of decimals, a figure of its own: a letter there is no count.
    int32_t decimals = 0;
    if (!CPPStringToWrittenInt(FieldOf(bytes, 20, 1, text), decimals) || text[0] != 1)
        QLMThrowBadAmount();
    parsed.decimals = decimals;
    FieldOf(bytes, 22, 11, r.accountNumber);
    r.date = QLMReadStatementDate(FieldOf(bytes, 35, 6, text));
    // A complement's text runs over the movement's reserved fields, entry
    // number and amount, to position 118: no amount is read from it.
    QLMTrimBlanks(FieldOf(bytes, 49, r.code == 5 ? 70 : 31, r.label));
    if (r.code != 5)
        r.amount = QLMCFONBAmount(FieldOf(bytes, 91, 14, text), parsed.decimals);
    return bytes[kRecordBytes - 1] == kCR;
}

void AppendLabel(StringPtr label, ConstStringPtr more)
{
    CPPString joined(label);
    if (label[0] != 0)
        joined.Append(std::string_view(", "));
    joined.Append(more);
    CPCopyPString(joined, label);
}

} // namespace

double QLMCFONBAmount(ConstStringPtr field, int decimals)
{
    Str255 text;
    CPCopyPString(field, text);
    bool negative = true;
    if (text[0] > 0) {
        unsigned char& last = text[text[0]];
        if (last == '{') {
            last = '0';
            negative = false;
        } else if (last == '}') {
            last = '0';
        } else if (last >= 'A' && last <= 'I') {
            last = uint8_t('1' + (last - 'A'));
            negative = false;
        } else if (last >= 'J' && last <= 'R') {
            last = uint8_t('1' + (last - 'J'));
        }
    }
    double amount = QLMReadStatementAmount(text);
    if (negative)
        amount = -amount;
    static const double kDivisors[] = {1, 10, 100, 1000, 10000};
    if (decimals >= 1 && decimals <= 4) {
        amount /= kDivisors[decimals];
        amount = CPRoundToDecimals(int16_t(decimals), amount);
    }
    return amount;
}

QLMCFONB120Reader::QLMCFONB120Reader(CPStream& stream, bool textFile)
    : QLMStatementReader(stream), fFile(stream), fTextFile(textFile)
{
}

bool QLMCFONB120Reader::Detect()
{
    try {
        if (!fTextFile)
            return false;
        fFile.SetMarker(0, kCPFromStart);
        QLMCFONB120Record scratch;
        const bool found = ReadRecordGroup(scratch, true);
        fFile.SetMarker(0, kCPFromStart);
        return found;
    } catch (...) {
        return false;
    }
}

bool QLMCFONB120Reader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    fAccount[0] = 0;
    fFirstAccount[0] = 0;
    fFile.SetMarker(0, kCPFromStart);
    // The account is that of the first record, an old balance as well as a
    // movement: a file that begins with its old balance names its account.
    QLMCFONB120Record scratch;
    if (!ReadRecordGroup(scratch, true))
        return false;
    CPCopyPString(fFirstAccount, fAccount);
    CPCopyPString(fAccount, header.accountNumber);
    fFile.SetMarker(0, kCPFromStart);
    return true;
}

bool QLMCFONB120Reader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMCFONB120Record record;
    if (!ReadRecordGroup(record, false))
        return false;
    line.date = record.date;
    CPCopyPString(record.label, line.label);
    line.amount = record.amount;
    line.balance = record.balance;
    line.currency = record.currency;
    return true;
}

bool QLMCFONB120Reader::ReadRecordGroup(QLMCFONB120Record& out, bool checkMode)
{
    bool pending = false;
    try {
        for (;;) {
            // Line ends between records, also after the last one, are passed over.
            const uint32_t length = fFile.GetLength();
            uint32_t at = fFile.GetMarker();
            while (at < length) {
                unsigned char c = 0;
                fFile.ReadBytes(&c, 1);
                if (c != kCR && c != kLF)
                    break;
                ++at;
            }
            fFile.SetMarker(int32_t(at), kCPFromStart);
            if (at >= length)
                return pending;
            Parsed parsed;
            uint32_t start = 0;
            if (!ReadRecord(fFile, parsed, start))
                return false;
            const QLMCFONB120Record& r = parsed.record;
            if (checkMode && fFirstAccount[0] == 0)
                CPCopyPString(r.accountNumber, fFirstAccount);
            const bool ours = checkMode || fAccount[0] == 0 || CPEqualPStrings(r.accountNumber, fAccount, true);
            if (!ours)
                continue;
            switch (r.code) {
            case 1:
                if (checkMode)
                    return true;
                break;
            case 4:
                if (pending) {
                    fFile.SetMarker(int32_t(start), kCPFromStart);
                    return true;
                }
                out = r;
                pending = true;
                break;
            case 5:
                if (pending)
                    AppendLabel(out.label, r.label);
                break;
            case 7:
                if (pending) {
                    out.balance = r.amount;
                    // Read again by the next call, which passes over it.
                    fFile.SetMarker(int32_t(start), kCPFromStart);
                    return true;
                }
                // A statement's end: the next statement of the file follows.
                if (checkMode)
                    return false;
                break;
            default: break;
            }
        }
    } catch (const CPException&) {
        throw;
    } catch (...) {
        return pending;
    }
}
