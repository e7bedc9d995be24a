/*
 * Reads an OFX file by walking forward over short lines, a tag starting a line of its own.
 * ReadLine is the base; SeekTag and the tag-value methods search with it and the stream's marker
 * is their shared position, so the calls have to follow the file's order: ReadSignOn,
 * NextMessageSet, ReadStatementHeader, ReadTransaction until false, then EndStatement. The
 * constructor finds the charset that DecodeValue uses for values, and fVersion, set on the way,
 * chooses the closing tags of the message sets.
 */
#include "statements/readers/QLMOFXReader.h"

#include <cstring>

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "statements/readers/QLMStatementReader.h"

#include <algorithm>
#include <functional>

#include <string>

namespace {

// Folds A to Z alone, so bytes above 127 compare as they are, whatever the charset.
unsigned char LowerASCII(unsigned char c) { return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c; }

// A search that ignores ASCII case and returns the first position, or npos. An empty pattern is
// not found.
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

// The Mac Roman character of a Unicode code point ("?" where it has none).
unsigned char MacCharOf(uint32_t code)
{
    if (code < 0x80)
        return uint8_t(code);
    // The conversion takes one UTF-16 unit, low byte first, and a code above 0xFFFF would need
    // two. The euro sign, 0x20AC, is passed as 0xAC and 0x20.
    if (code > 0xFFFF)
        return '?';
    return CPUTF16ToMacChar(uint8_t(code & 0xFF), uint8_t(code >> 8));
}

// The character of an entity whose name (between "&" and ";") is given:
// the five of XML and the numeric ones; 0 for any other name.
uint32_t EntityCode(std::string_view name)
{
    static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    // Names are compared with their case: "amp" is known, "AMP" is not.
    for (const auto& [entity, code] : kNamed)
        if (name == entity)
            return code;
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    uint32_t code = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Testing code before the multiplication keeps it far below what 32 bits hold, however
        // many digits follow. "#233" runs through 2, 23 and 233; "#xE9" gives 14 * 16 + 9 = 233.
        if (digit < 0 || code > 0x10FFFF)
            return 0;
        code = code * (hex ? 16 : 10) + uint32_t(digit);
    }
    // The last digit can still carry the code past the Unicode range, which the loop tests only
    // before a digit.
    return code <= 0x10FFFF ? code : 0;
}

} // namespace

// A value's bytes in Mac Roman: its entities decoded, its other characters
// from the file's charset; a file that names none keeps the bytes, or reads
// them as UTF-8 where they look like it.
void QLMOFXReader::DecodeValue(std::string_view raw, Charset charset, StringPtr value)
{
    if (charset == Charset::kUnknown) {
        // The raw bytes are put in value just for the UTF-8 test; the loop below writes over them.
        CPSetPString(value, raw);
        if (CPLooksLikeUTF8(value))
            charset = Charset::kUTF8;
    }
    uint8_t n = 0;
    // Stops at 255 characters, the most a Pascal string holds; the rest of the value is dropped.
    for (size_t i = 0; i < raw.size() && n < 255;) {
        // Bytes past the end read as 0, so a UTF-8 sequence cut short does not read outside raw.
        const auto byte = [&](size_t k) { return k < raw.size() ? uint8_t(raw[k]) : uint8_t(0); };
        if (raw[i] == '&') {
            // The ";" is looked for within 12 bytes of the "&". For "&amp;" end is 4, the name is
            // the 3 bytes between and i moves on by 5. An "&" that starts no known entity falls
            // through and is kept as a character.
            const size_t end = raw.substr(i, 12).find(';');
            const uint32_t code = end == std::string_view::npos ? 0 : EntityCode(raw.substr(i + 1, end - 1));
            if (code != 0) {
                value[++n] = MacCharOf(code);
                i += end + 1;
                continue;
            }
        }
        const uint8_t c = byte(i);
        if (c < 0x80 || charset == Charset::kUnknown) {
            value[++n] = c;
            ++i;
        } else if (charset == Charset::kUTF8) {
            int used = 1;
            value[++n] = CPUTF8ToMacChar(c, byte(i + 1), byte(i + 2), used, byte(i + 3));
            // At least one byte is passed, or a sequence that does not decode would hold the loop
            // in place.
            i += size_t(std::max(used, 1));
        } else {
            value[++n] = CPWinToMacChar(c);
            ++i;
        }
    }
    value[0] = n;
}

bool QLMContainsTag(std::string_view text, std::string_view pattern) { return FindTag(text, pattern) != std::string_view::npos; }

// Walks the file's first lines with the stream's own ReadField, up to "<OFX>", "</OFX>" or the
// end, to learn the charset before a value is decoded. With utf8 set the charset is fixed and the
// header is not asked. The stream is left at its start.
QLMOFXReader::QLMOFXReader(CPFormattedStream& source, bool utf8) : fStream(&source)
{
    if (utf8)
        fCharset = Charset::kUTF8;
    source.SetMarker(0, kCPFromStart);
    Str255 line;
    // Whether every line is read whole and unsplit, as SeekTag would read it.
    bool linesAsSeekTagReadsThem = true;
    for (;;) {
        bool endsRecord = false;
        const bool atEnd = source.ReadField(line, endsRecord);
        const std::string_view text = ViewOf(line);
        const size_t at = FindTag(text, "<OFX>");
        // Header lines name their charset after ':' or '='; the lines of
        // other layouts' files read through here mostly have neither. Two
        // searches of one byte each: find_first_of looks for the set at
        // every byte of the line.
        if (!utf8 && (text.find(':') != std::string_view::npos || text.find('=') != std::string_view::npos))
            NoteCharset(text.substr(0, at));
        if (at != std::string_view::npos)
            break;
        // A line of 255 bytes may have been cut, and one with a later "<" is split by ReadLine, so
        // for such files this walk does not stand in for SeekTag's.
        if (line[0] == 255 || text.find('<', 1) != std::string_view::npos)
            linesAsSeekTagReadsThem = false;
        if (FindTag(text, "</OFX>") != std::string_view::npos)
            break;
        if (atEnd) {
            // Reached only when the file ended without either tag; Detect then answers without a
            // second walk.
            fWithoutOFXTag = linesAsSeekTagReadsThem;
            break;
        }
    }
    source.SetMarker(0, kCPFromStart);
}

// The charset that a header line names: OFX 1's ENCODING and CHARSET, OFX
// 2's XML declaration (UTF-8 when it names none).
void QLMOFXReader::NoteCharset(std::string_view line)
{
    // Returns what follows the key, without leading blanks and quotes, up to a quote, a blank or
    // "?". From encoding="UTF-8"?> it takes UTF-8, and from CHARSET:1252 it takes 1252; the result
    // is empty when the key is absent.
    const auto word = [&](std::string_view key) -> std::string_view {
        const size_t at = FindTag(line, key);
        if (at == std::string_view::npos)
            return {};
        std::string_view rest = line.substr(at + key.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '"' || rest.front() == '\''))
            rest.remove_prefix(1);
        size_t end = 0;
        while (end < rest.size() && rest[end] != '"' && rest[end] != '\'' && rest[end] != ' ' && rest[end] != '?')
            ++end;
        return rest.substr(0, end);
    };
    const auto windows = [](std::string_view name) {
        // Equal length and a match at position 0 make an equality that ignores case. The Latin
        // names are read with the Windows table too.
        for (std::string_view known : {"1252", "windows-1252", "cp1252", "iso-8859-1", "8859-1", "iso-8859-15", "latin1"})
            if (name.size() == known.size() && FindTag(name, known) == 0)
                return true;
        return false;
    };
    const auto utf8 = [](std::string_view name) { return name.size() == 5 && FindTag(name, "utf-8") == 0; };
    // An XML declaration decides alone, even over an earlier line: a name that is neither UTF-8
    // nor in the Windows list sets the charset back to unknown.
    if (FindTag(line, "<?xml") != std::string_view::npos) {
        const std::string_view encoding = word("encoding=");
        fCharset = encoding.empty() || utf8(encoding) ? Charset::kUTF8
                   : windows(encoding)                ? Charset::kWindows
                                                      : Charset::kUnknown;
        return;
    }
    // UTF-8 from ENCODING wins over CHARSET in whichever order the two lines come: it replaces
    // Windows, and a later CHARSET does not replace it.
    if (utf8(word("ENCODING:")))
        fCharset = Charset::kUTF8;
    else if (fCharset != Charset::kUTF8 && windows(word("CHARSET:")))
        fCharset = Charset::kWindows;
}

// Answers false instead of raising, and rewinds on either path. Building the reader already walks
// the header, so a file can be settled by fWithoutOFXTag alone.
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
        // The rewind may raise on the same failing stream, and that is swallowed too.
        try {
            stream.SetMarker(0, kCPFromStart);
        } catch (...) {
        }
        return false;
    }
}

// Returns the line at the marker and moves the marker to the next one. False means there was
// nothing left to read; atEnd with true means that this line is the last.
bool QLMOFXReader::ReadLine(StringPtr line, bool& atEnd)
{
    const uint32_t start = fStream->GetMarker();
    // Searches that restore the marker read the same lines again, so recent lines are kept by
    // their start position. Two starts may share a slot, hence the test of start; the bytes are
    // not compared again, so the stream must not change while the reader is in use.
    RememberedLine& remembered = fRemembered[start % kRememberedLines];
    if (remembered.stream == fStream && remembered.start == start) {
        std::memcpy(line, remembered.text, size_t(remembered.text[0]) + 1);
        atEnd = remembered.atEnd;
        // A remembered line moves the marker exactly as a real read does.
        fStream->SetMarker(int32_t(remembered.next), kCPFromStart);
        return true;
    }
    const uint32_t length = fStream->GetLength();
    if (start >= length) {
        line[0] = 0;
        atEnd = true;
        return false;
    }
    // A line ends at a tab, a CR or an LF, or before a "<" other than its
    // first byte: every tag starts a line of its own wherever the file
    // breaks its lines, and the file is read where it lies, a few bytes at a
    // time (a tag and its value are short), never copied. A line keeps its
    // first 255 bytes.
    unsigned char piece[256];
    uint32_t position = start;  // of piece[0]
    uint32_t count = 0;         // bytes in piece
    uint32_t end = length;      // of the line's delimiter, length when the stream ends first
    uint8_t delimiter = 0;
    uint8_t after = 0;          // the byte after the delimiter when read with it
    bool afterRead = false;
    line[0] = 0;
    // The first read takes at most 48 bytes, enough for a short line, and later ones fill the
    // piece. Both are limited to what the stream has left.
    for (uint32_t want = 48; delimiter == 0 && position + count < length; want = sizeof piece) {
        position += count;
        count = std::min<uint32_t>(length - position, want);
        fStream->ReadBytes(piece, count);
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char c = piece[i];
            // A "<" at the line's own start does not end it, or the line would be empty and the
            // marker would not advance. "<A>1<B>2" is read as "<A>1" and then "<B>2".
            if (c == '\t' || c == '\r' || c == '\n' || (c == '<' && position + i > start)) {
                delimiter = c;
                end = position + i;
                if (i + 1 < count) {
                    after = piece[i + 1];
                    afterRead = true;
                }
                break;
            }
            // Past 255 bytes the line is still followed to its delimiter, but the bytes are
            // dropped.
            if (line[0] < 255)
                line[++line[0]] = c;
        }
    }
    // A "<" belongs to the next line and is not passed over; the other delimiters are, below.
    uint32_t next = end;
    atEnd = delimiter == 0;
    if (delimiter != 0 && delimiter != '<') {
        next = end + 1;
        // A tab as the file's last byte leaves one more, empty field, so the end is not reported
        // yet; after a final CR or LF it is.
        atEnd = next == length && delimiter != '\t';
        // CR LF is one line end.
        if (delimiter == '\r' && next < length) {
            // The CR was the last byte of the piece, so the byte after it has to be fetched.
            if (!afterRead) {
                fStream->SetMarker(int32_t(next), kCPFromStart);
                fStream->ReadBytes(&after, 1);
            }
            // In "AB", CR, LF, "C" the delimiter is at 2 and next goes from 3 to 4, so the LF does
            // not make an empty line of its own.
            if (after == '\n')
                atEnd = ++next == length;
        }
    }
    // Reading by pieces left the marker beyond the line; it is put back to where the next one
    // starts.
    fStream->SetMarker(int32_t(next), kCPFromStart);
    remembered.stream = fStream;
    remembered.start = start;
    remembered.next = next;
    remembered.atEnd = atEnd;
    std::memcpy(remembered.text, line, size_t(line[0]) + 1);
    return true;
}

// Leaves the marker after the whole line that holds the tag, its value included. On failure the
// marker stays where the search stopped, so a caller that wants to look for something else has to
// restore it.
bool QLMOFXReader::SeekTag(std::string_view tag, std::string_view stopTag)
{
    Str255 line;
    for (;;) {
        bool atEnd = false;
        if (!ReadLine(line, atEnd))
            return false;
        // The tag is tested before the stop tag and before the end, so a match on the last line
        // counts.
        if (QLMContainsTag(ViewOf(line), tag))
            return true;
        if (QLMContainsTag(ViewOf(line), stopTag) || atEnd)
            return false;
    }
}

// Looks for one tag from the marker on. Without a match value is left untouched; with restore the
// marker goes back to where it was, so several tags can be sought in whatever order the file has
// them.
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
    if (found)
        ValueOfLine(line, tag, value);
    return found;
}

// Gives for several tags what ReadTagValue with restore would give one by one, but in a single
// walk that ends early once they are all found.
void QLMOFXReader::ReadTagValues(std::span<Wanted> wanted, std::string_view stopTag)
{
    const uint32_t start = fStream->GetMarker();
    Str255 line;
    size_t left = wanted.size();
    for (Wanted& w : wanted)
        w.found = false;
    while (left > 0) {
        bool atEnd = false;
        if (!ReadLine(line, atEnd))
            break;
        for (Wanted& w : wanted)
            if (!w.found && QLMContainsTag(ViewOf(line), w.tag)) {
                ValueOfLine(line, w.tag, w.value);
                w.found = true;
                // The position just after the tag's line, which ReadTransaction uses to point at a
                // value that does not read.
                w.end = fStream->GetMarker();
                --left;
            }
        if (QLMContainsTag(ViewOf(line), stopTag) || atEnd)
            break;
    }
    fStream->SetMarker(int32_t(start), kCPFromStart);
}

// The raw bytes of a tag's line after the tag, up to its closing tag, without
// the blanks around: the value is decoded once cut.
void QLMOFXReader::ValueOfLine(ConstStringPtr line, std::string_view tag, StringPtr value) const
{
    std::string_view text = ViewOf(line);
    const size_t gt = text.find('>');
    text = gt == std::string_view::npos ? std::string_view() : text.substr(gt + 1);
    // "<NAME>" without its first byte, after "</", gives "</NAME>".
    std::string closing = "</";
    closing += tag.substr(1);
    const size_t close = FindTag(text, closing);
    if (close != std::string_view::npos)
        text = text.substr(0, close);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    DecodeValue(text, fCharset, value);
}

bool QLMOFXReader::ReadTagDate(std::string_view tag, std::string_view stopTag, CPDate& date, bool restore)
{
    Str255 value;
    if (!ReadTagValue(tag, stopTag, value, restore))
        return false;
    DateOfValue(value, date);
    return true;
}

void QLMOFXReader::DateOfValue(ConstStringPtr value, CPDate& date)
{
    const std::string_view text = ViewOf(value);
    auto number = [&](size_t from, size_t count) {
        Str255 part;
        CPSetPString(part, text.substr(from, count));
        return int16_t(CPPStringToInt(part));
    };
    // Eight leading digits are year, month and day, and a time after them is ignored:
    // 20240315120000 gives day 15, month 3, year 2024. Other texts are read as a date written out.
    const bool digits = text.size() >= 8 && std::all_of(text.begin(), text.begin() + 8, [](char c) {
        return c >= '0' && c <= '9';
    });
    // A day the bank did not write (20260931, letters) is refused, never moved to another.
    const bool read = digits ? CPMakeWrittenDate(number(6, 2), number(4, 2), number(0, 4), date)
                             : CPPStringToWrittenDate(value, date);
    if (!read)
        QLMThrowBadDate();
}

bool QLMOFXReader::ReadTagAmount(std::string_view tag, std::string_view stopTag, double& amount, bool restore)
{
    Str255 value;
    if (!ReadTagValue(tag, stopTag, value, restore))
        return false;
    AmountOfValue(value, amount);
    return true;
}

// Changes the caller's text: a point with two characters after it becomes a comma, so "12.50" is
// read as "12,50", while "12.5" keeps its point. A blank text is refused like one that is no
// number.
void QLMOFXReader::AmountOfValue(StringPtr value, double& amount)
{
    if (value[0] >= 3 && value[value[0] - 2] == '.')
        value[value[0] - 2] = ',';
    if (QLMIsBlank(value) || !CPPStringToWrittenNumber(value, amount))
        QLMThrowBadAmount();
}

bool QLMOFXReader::ReadSignOn()
{
    fStream->SetMarker(0, kCPFromStart);
    if (!SeekTag("<OFX>", "</OFX>"))
        return false;
    // The search for the first version runs on to "</OFX>" when it fails, so the second one has to
    // start again from here.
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

// Goes to the next bank or card set and passes over the others. The set's own tag replaces the
// version found at sign-on, so the closing tags match the set being read.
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
                // The table goes bank 1, bank 2, card 1, card 2: index 2 is a card set of version
                // 2 % 2 + 1 = 1.
                kind = i < 2 ? kBank : kCreditCard;
                fVersion = int16_t(i % 2 + 1);
                return true;
            }
        if (QLMContainsTag(text, "</OFX>") || atEnd)
            return false;
    }
}

// Kinds other than kBank give the card tag and versions other than 1 the second one, so the
// callers test both beforehand.
std::string_view QLMOFXReader::MessageSetEnd(int16_t kind) const
{
    if (kind == kBank)
        return fVersion == 1 ? "</BANKMSGSRSV1>" : "</BANKMSGSRSV2>";
    return fVersion == 1 ? "</CREDITCARDMSGSRSV1>" : "</CREDITCARDMSGSRSV2>";
}

// Without it the amounts would be taken as the account's whatever their currency.
void QLMOFXReader::ReadCurrency(std::string_view stopTag, QLMOFXStatement& statement)
{
    Str255 code;
    // The marker is restored, so the account block can still be found after it; a missing or empty
    // code leaves the currency as initialised.
    if (ReadTagValue("<CURDEF>", stopTag, code, true) && code[0] > 0)
        statement.currency = CPPStringToOSType(code);
}

// Goes down to the transaction list and leaves the marker inside it, ready for ReadTransaction.
// The currency and account are picked up on the way; lacking them is no failure, lacking the list
// is.
bool QLMOFXReader::ReadStatementHeader(int16_t kind, QLMOFXStatement& statement)
{
    InitOFXStatement(statement);
    // The version is known only once ReadSignOn or NextMessageSet has found a set.
    if (fVersion != 1 && fVersion != 2)
        return false;
    if (kind == kBank) {
        if (!SeekTag("<STMTTRNRS>", MessageSetEnd(kind)) || !SeekTag("<STMTRS>", "</STMTTRNRS>"))
            return false;
        // Kept for a statement without an account block: that search runs past the statement's
        // end, and the list would no longer be found from there.
        const uint32_t inside = fStream->GetMarker();
        ReadCurrency("</STMTRS>", statement);
        if (SeekTag("<BANKACCTFROM>", "</STMTRS>")) {
            // Both reads restore the marker, so the two tags may come in either order.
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
        ReadCurrency("</CCSTMTRS>", statement);
        // As for a bank statement, but a card account has no type to read.
        if (SeekTag("<CCACCTFROM>", "</CCSTMTRS>"))
            ReadTagValue("<ACCTID>", "</CCACCTFROM>", statement.accountId, true);
        else
            fStream->SetMarker(int32_t(inside), kCPFromStart);
        return SeekTag("<BANKTRANLIST>", "</CCSTMTTRNRS>");
    }
    return false;
}

// Reads the next transaction of the list and moves past its closing tag. False at the end of the
// list; a date or amount that is missing or does not read raises instead.
bool QLMOFXReader::ReadTransaction(QLMOFXTransaction& t)
{
    InitOFXTransaction(t);
    if (!SeekTag("<STMTTRN>", "</BANKTRANLIST>"))
        return false;
    // Every tag of the transaction in one walk of its lines, as each alone would find it.
    Str255 amount, date;
    // The texts go straight into t, and DecodeValue may write 255 characters, so these buffers
    // need room for that many; the cut to 127 comes later.
    Wanted wanted[] = {{"<TRNAMT>", amount}, {"<DTPOSTED>", date}, {"<NAME>", t.name}, {"<MEMO>", t.memo},
                       {"<CHECKNUM>", t.checkNumber}};
    ReadTagValues(wanted, "</STMTTRN>");
    // A transaction without its date or its amount is no bank line: refused,
    // told by its first line; one that does not read, by its own line.
    const uint32_t start = fStream->GetMarker();
    const auto read = [&](const Wanted& w, const std::function<void()>& value) {
        try {
            // The address tells which of the two required tags is missing, and so which message is
            // raised.
            if (!w.found)
                throw CPException(kQLMLibErrorsList, &w == &wanted[0] ? kQLMBadAmountItem : kQLMBadDateItem);
            value();
        } catch (...) {
            // The marker is placed before the exception goes on, so whoever catches it can tell
            // from the stream where the fault lies.
            fStream->SetMarker(int32_t(w.found ? w.end : start), kCPFromStart);
            throw;
        }
    };
    // The amount comes first, so a transaction lacking both is refused for its amount.
    read(wanted[0], [&] { AmountOfValue(amount, t.amount); });
    read(wanted[1], [&] { DateOfValue(date, t.date); });
    // Names, memos and check numbers are cut to 127 characters by shortening the length byte; the
    // blanks are folded after the cut.
    for (StringPtr text : {t.name, t.memo, t.checkNumber})
        if (text[0] > 127)
            text[0] = 127;
    QLMFoldBlanks(t.name);
    QLMFoldBlanks(t.memo);
    return SeekTag("</STMTTRN>", "</BANKTRANLIST>");
}

bool QLMOFXReader::ReadLedgerBalance(double& balance)
{
    if (!SeekTag("<LEDGERBAL>", "</STMTTRNRS>"))
        return false;
    // A block without the amount tag leaves balance as the caller set it, and one that does not
    // read raises.
    ReadTagAmount("<BALAMT>", "</LEDGERBAL>", balance, true);
    return SeekTag("</LEDGERBAL>", "</STMTTRNRS>");
}

// Moves past the closing tags of the statement and of its response, so that another statement of
// the same set or the next message set can be looked for. It has to be called while the marker is
// still before those tags.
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
