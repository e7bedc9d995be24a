#include "statements/readers/QLMOFXReader.h"

#include <cstring>

#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <string>

namespace {

unsigned char LowerASCII(unsigned char c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

size_t FindTag(std::string_view text, std::string_view pattern)
{
    if (pattern.empty() || pattern.size() > text.size())
        return std::string_view::npos;
    for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < pattern.size() && LowerASCII(uint8_t(text[i + k])) == LowerASCII(uint8_t(pattern[k])))
            ++k;
        if (k == pattern.size())
            return i;
    }
    return std::string_view::npos;
}

std::string_view ViewOf(ConstStringPtr p) { return CPPStringView(p); }

void CollapseSpaces(StringPtr text)
{
    uint8_t out = 0;
    for (uint8_t i = 1; i <= text[0]; ++i)
        if (!(text[i] == ' ' && out > 0 && text[out] == ' '))
            text[++out] = text[i];
    text[0] = out;
}

} // namespace

bool QLMContainsTag(std::string_view text, std::string_view pattern) { return FindTag(text, pattern) != std::string_view::npos; }

QLMOFXReader::QLMOFXReader(CPFormattedStream& source) : fStream(&source)
{
    source.SetMarker(0, kCPFromStart);
    Str255 line;
    bool makeCopy = false;
    // Whether every line is read whole and unsplit, as SeekTag would read it.
    bool linesAsSeekTagReadsThem = true;
    for (;;) {
        bool endsRecord = false;
        const uint32_t start = source.GetMarker();
        const bool atEnd = source.ReadField(line, endsRecord);
        const std::string_view text = ViewOf(line);
        const size_t at = FindTag(text, "<OFX>");
        if (at != std::string_view::npos) {
            const size_t next = at + 5;
            const bool lastOfFile = atEnd;
            const uint32_t end = source.GetMarker();
            const bool endsWithBreak = end > start + line[0];
            makeCopy = (next < text.size() && text[next] == '<' && next + 1 < text.size()) ||
                       (lastOfFile && endsWithBreak);
            break;
        }
        if (line[0] == 255 || text.find("><") != std::string_view::npos)
            linesAsSeekTagReadsThem = false;
        if (FindTag(text, "</OFX>") != std::string_view::npos)
            break;
        if (atEnd) {
            fWithoutOFXTag = linesAsSeekTagReadsThem;
            break;
        }
    }
    if (makeCopy) {
        // Every tag on a line of its own: a CR before every "<".
        fCopy = std::make_unique<CPHandleStream>();
        const uint32_t length = source.GetLength();
        std::string bytes(length, '\0');
        source.SetMarker(0, kCPFromStart);
        source.ReadBytes(bytes.data(), length);
        std::string spread;
        spread.reserve(bytes.size() + bytes.size() / 8);
        for (char c : bytes) {
            if (c == '<')
                spread += '\r';
            spread += c;
        }
        fCopy->WriteBytes(spread.data(), uint32_t(spread.size()));
        fCopyStream = std::make_unique<CPTabCrStream>(*fCopy);
        fStream = fCopyStream.get();
    }
    fStream->SetMarker(0, kCPFromStart);
}

bool QLMOFXReader::Detect(CPFormattedStream& stream)
{
    try {
        stream.SetMarker(0, kCPFromStart);
        QLMOFXReader reader(stream);
        // A file already read to its end without the tag is not read again.
        const bool found = !reader.fWithoutOFXTag && reader.SeekTag("<OFX>", "</OFX>");
        stream.SetMarker(0, kCPFromStart);
        return found;
    } catch (...) {
        try {
            stream.SetMarker(0, kCPFromStart);
        } catch (...) {
        }
        return false;
    }
}

bool QLMOFXReader::ReadLine(StringPtr line, bool& atEnd)
{
    const uint32_t start = fStream->GetMarker();
    RememberedLine& remembered = fRemembered[start % kRememberedLines];
    if (remembered.stream == fStream && remembered.start == start) {
        std::memcpy(line, remembered.text, size_t(remembered.text[0]) + 1);
        atEnd = remembered.atEnd;
        fStream->SetMarker(int32_t(remembered.next), kCPFromStart);
        return true;
    }
    if (start >= fStream->GetLength()) {
        line[0] = 0;
        atEnd = true;
        return false;
    }
    bool endsRecord = false;
    atEnd = fStream->ReadField(line, endsRecord);
    if (line[0] > 0 && line[1] == '<') {
        const size_t split = ViewOf(line).find("><");
        if (split != std::string_view::npos) {
            line[0] = uint8_t(split + 1);
            fStream->SetMarker(int32_t(start + split + 1), kCPFromStart);
            atEnd = false;
        }
    }
    remembered.stream = fStream;
    remembered.start = start;
    remembered.next = fStream->GetMarker();
    remembered.atEnd = atEnd;
    std::memcpy(remembered.text, line, size_t(line[0]) + 1);
    return true;
}

bool QLMOFXReader::SeekTag(std::string_view tag, std::string_view stopTag)
{
    Str255 line;
    for (;;) {
        bool atEnd = false;
        if (!ReadLine(line, atEnd))
            return false;
        if (QLMContainsTag(ViewOf(line), tag))
            return true;
        if (QLMContainsTag(ViewOf(line), stopTag) || atEnd)
            return false;
    }
}

bool QLMOFXReader::ReadTagValue(std::string_view tag, std::string_view stopTag, StringPtr value, bool restore)
{
    const uint32_t start = fStream->GetMarker();
    Str255 line;
    bool found = false;
    for (;;) {
        bool atEnd = false;
        if (!ReadLine(line, atEnd))
            break;
        if (QLMContainsTag(ViewOf(line), tag)) {
            found = true;
            break;
        }
        if (QLMContainsTag(ViewOf(line), stopTag) || atEnd)
            break;
    }
    if (restore)
        fStream->SetMarker(int32_t(start), kCPFromStart);
    if (!found)
        return false;
    {
        std::string_view text = ViewOf(line);
        const size_t gt = text.find('>');
        text = gt == std::string_view::npos ? std::string_view() : text.substr(gt + 1);
        std::string closing = "</";
        closing += tag.substr(1);
        const size_t close = FindTag(text, closing);
        if (close != std::string_view::npos)
            text = text.substr(0, close);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        CPSetPString(value, text);
    }
    if (CPLooksLikeUTF8(value))
        CPUTF8ToMacPString(value);
    return true;
}

bool QLMOFXReader::ReadTagDate(std::string_view tag, std::string_view stopTag, CPDate& date, bool restore)
{
    Str255 value;
    if (!ReadTagValue(tag, stopTag, value, restore))
        return false;
    const std::string_view text = ViewOf(value);
    auto number = [&](size_t from, size_t count) {
        Str255 part;
        CPSetPString(part, text.substr(from, count));
        return int16_t(CPPStringToInt(part));
    };
    if (text.size() >= 8 && number(0, 4) >= 2000) {
        date = CPMakeDate(number(6, 2), number(4, 2), number(0, 4));
    } else {
        CPDate parsed = 0;
        if (CPPStringToDate(value, parsed, false))
            date = parsed;
    }
    return true;
}

bool QLMOFXReader::ReadTagAmount(std::string_view tag, std::string_view stopTag, double& amount, bool restore)
{
    Str255 value;
    if (!ReadTagValue(tag, stopTag, value, restore))
        return false;
    if (value[0] >= 3 && value[value[0] - 2] == '.')
        value[value[0] - 2] = ',';
    double parsed = 0;
    if (CPPStringToNumber(value, parsed))
        amount = parsed;
    return true;
}

bool QLMOFXReader::ReadSignOn()
{
    fStream->SetMarker(0, kCPFromStart);
    if (!SeekTag("<OFX>", "</OFX>"))
        return false;
    const uint32_t afterOFX = fStream->GetMarker();
    if (SeekTag("<SIGNONMSGSRSV1>", "</OFX>")) {
        fVersion = 1;
        return SeekTag("</SIGNONMSGSRSV1>", "</OFX>");
    }
    fStream->SetMarker(int32_t(afterOFX), kCPFromStart);
    if (SeekTag("<SIGNONMSGSRSV2>", "</OFX>")) {
        fVersion = 2;
        return SeekTag("</SIGNONMSGSRSV2>", "</OFX>");
    }
    return false;
}

bool QLMOFXReader::NextMessageSet(int16_t& kind)
{
    Str255 line;
    for (;;) {
        bool atEnd = false;
        if (!ReadLine(line, atEnd))
            return false;
        const std::string_view text = ViewOf(line);
        static constexpr std::string_view kSets[] = {"<BANKMSGSRSV1>", "<BANKMSGSRSV2>", "<CREDITCARDMSGSRSV1>",
                                                     "<CREDITCARDMSGSRSV2>"};
        for (size_t i = 0; i < 4; ++i)
            if (QLMContainsTag(text, kSets[i])) {
                kind = i < 2 ? kBank : kCreditCard;
                fVersion = int16_t(i % 2 + 1);
                return true;
            }
        if (QLMContainsTag(text, "</OFX>") || atEnd)
            return false;
    }
}

std::string_view QLMOFXReader::MessageSetEnd(int16_t kind) const
{
    if (kind == kBank)
        return fVersion == 1 ? "</BANKMSGSRSV1>" : "</BANKMSGSRSV2>";
    return fVersion == 1 ? "</CREDITCARDMSGSRSV1>" : "</CREDITCARDMSGSRSV2>";
}

bool QLMOFXReader::ReadStatementHeader(int16_t kind, QLMOFXStatement& statement)
{
    InitOFXStatement(statement);
    if (fVersion != 1 && fVersion != 2)
        return false;
    if (kind == kBank) {
        if (!SeekTag("<STMTTRNRS>", MessageSetEnd(kind)) || !SeekTag("<STMTRS>", "</STMTTRNRS>"))
            return false;
        const uint32_t inside = fStream->GetMarker();
        if (SeekTag("<BANKACCTFROM>", "</STMTRS>")) {
            ReadTagValue("<ACCTID>", "</BANKACCTFROM>", statement.accountId, true);
            ReadTagValue("<ACCTTYPE>", "</BANKACCTFROM>", statement.accountType, true);
        } else {
            fStream->SetMarker(int32_t(inside), kCPFromStart);
        }
        return SeekTag("<BANKTRANLIST>", "</STMTTRNRS>");
    }
    if (kind == kCreditCard) {
        if (!SeekTag("<CCSTMTTRNRS>", MessageSetEnd(kind)) || !SeekTag("<CCSTMTRS>", "</CCSTMTTRNRS>"))
            return false;
        const uint32_t inside = fStream->GetMarker();
        if (SeekTag("<CCACCTFROM>", "</CCSTMTRS>"))
            ReadTagValue("<ACCTID>", "</CCACCTFROM>", statement.accountId, true);
        else
            fStream->SetMarker(int32_t(inside), kCPFromStart);
        return SeekTag("<BANKTRANLIST>", "</CCSTMTTRNRS>");
    }
    return false;
}

bool QLMOFXReader::ReadTransaction(QLMOFXTransaction& t)
{
    InitOFXTransaction(t);
    if (!SeekTag("<STMTTRN>", "</BANKTRANLIST>"))
        return false;
    ReadTagAmount("<TRNAMT>", "</STMTTRN>", t.amount, true);
    ReadTagDate("<DTPOSTED>", "</STMTTRN>", t.date, true);
    ReadTagValue("<NAME>", "</STMTTRN>", t.name, true);
    ReadTagValue("<MEMO>", "</STMTTRN>", t.memo, true);
    ReadTagValue("<CHECKNUM>", "</STMTTRN>", t.checkNumber, true);
    for (StringPtr text : {t.name, t.memo, t.checkNumber})
        if (text[0] > 127)
            text[0] = 127;
    CollapseSpaces(t.name);
    CollapseSpaces(t.memo);
    return SeekTag("</STMTTRN>", "</BANKTRANLIST>");
}

bool QLMOFXReader::ReadLedgerBalance(double& balance)
{
    if (!SeekTag("<LEDGERBAL>", "</STMTTRNRS>"))
        return false;
    ReadTagAmount("<BALAMT>", "</LEDGERBAL>", balance, true);
    return SeekTag("</LEDGERBAL>", "</STMTTRNRS>");
}

bool QLMOFXReader::EndStatement(int16_t kind)
{
    if (fVersion != 1 && fVersion != 2)
        return false;
    if (kind == kBank)
        return SeekTag("</STMTRS>", "</STMTTRNRS>") && SeekTag("</STMTTRNRS>", MessageSetEnd(kind));
    if (kind == kCreditCard)
        return SeekTag("</CCSTMTRS>", "</CCSTMTTRNRS>") && SeekTag("</CCSTMTTRNRS>", MessageSetEnd(kind));
    return false;
}
