/*
 * Writes and reads a line-based tagged text format in which a line holds either a bare tag or one
 * element with its value. The writers all end in WriteLine; a depth passed by reference rises with
 * an opened tag and falls with a closed one. Reading goes from ReadLine through CPReadXMDToken to
 * the readers of headers, records and sets, which expect tokens in the order the writers produce
 * them. Field names and values pass through a CPRecordSchema. The charset is found in the header,
 * so the header has to be read before the content.
 */
#include "storage/CPXMD.h"

#include "core/CPCharset.h"
#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStream.h"
#include "core/CPUnicode.h"
#include "storage/CPRecordSchema.h"
#include "storage/CPResourceSet.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxValue = 255;
constexpr uint32_t kMaxChunk = 255;

std::string_view View(ConstStringPtr p) { return p ? CPPStringView(p) : std::string_view(); }

// Mac Roman text to the file's charset.
std::string ToCharset(std::string_view text, uint8_t charset)
{
    std::string out;
    switch (charset) {
    case kCPCharsetWindows:
        // A lone CR gains an LF, while a CR that already has one is left alone: A CR B becomes A
        // CR LF B, and A CR LF B stays as it is.
        for (size_t i = 0; i < text.size(); ++i) {
            out += char(CPMacToWinChar(uint8_t(text[i])));
            if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
                out += '\n';
        }
        return out;
    case kCPCharsetUTF8:
        return CPMacRomanBytesToUTF8(text);
    default:
        return std::string(text);
    }
}

// The file's charset back to Mac Roman; CR LF breaks become CR in WIN.
std::string FromCharset(std::string_view text, uint8_t charset)
{
    std::string out;
    switch (charset) {
    case kCPCharsetWindows:
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n' && i > 0 && text[i - 1] == '\r')
                continue;
            out += char(CPWinToMacChar(uint8_t(text[i])));
        }
        return out;
    case kCPCharsetUTF8:
        return CPUTF8ToMacRomanBytes(text);
    default:
        return std::string(text);
    }
}

// A line break inside a value would split its element, as ReadLine ends a line at the CR. Breaks
// and tabs are therefore written as marks, which CPReadXMDToken turns back.
std::string Escape(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r')
            out += "<CR>";
        else if (c == '\n')
            out += "<LF>";
        else if (c == '\t')
            out += "<TAB>";
        else
            out += c;
    }
    if (out.size() > kMaxValue)
        out.resize(kMaxValue);
    return out;
}

const char* LineEnd(uint8_t charset) { return charset == kCPCharsetWindows ? "\r\n" : "\r"; }

void WriteLine(CPStream& stream, int16_t depth, const std::string& text, uint8_t charset)
{
    // A depth of zero or less gives no tabs; the check also keeps a negative depth from becoming a
    // huge size_t.
    std::string line(size_t(depth > 0 ? depth : 0), '\t');
    line += text;
    line += LineEnd(charset);
    stream.WriteBytes(line.data(), uint32_t(line.size()));
}

void WriteTag(CPStream& stream, int16_t depth, ConstStringPtr name, bool close, uint8_t charset)
{
    WriteLine(stream, depth, (close ? "</" : "<") + ToCharset(View(name), charset) + ">", charset);
}

void SetOut(StringPtr out, std::string_view text)
{
    if (out)
        CPSetPString(out, text);
}

} // namespace

void CPXMD_ExportHeader(CPStream& stream, ConstStringPtr creator, ConstStringPtr contentType,
                        ConstStringPtr contentVersion, uint8_t charset, CPDate date)
{
    // The depth is local: 2 for the elements, back to 1 after HEADER closes, with XMD left open.
    // The caller writes its content with a depth of its own, and CPXMD_ExportFooter closes XMD at
    // depth 0.
    int16_t depth = 0;
    CPWriteXMDOpenTag(stream, depth, CPPString("XMD"), charset);
    CPWriteXMDOpenTag(stream, depth, CPPString("HEADER"), charset);
    CPWriteXMDElement(stream, depth, CPPString("VERSION"), CPPString("1"), charset);
    const char* set = charset == kCPCharsetWindows ? "WIN" : charset == kCPCharsetUTF8 ? "UTF8" : "MAC";
    CPWriteXMDElement(stream, depth, CPPString("CHARSET"), CPPString(set), charset);
    CPWriteXMDElement(stream, depth, CPPString("CREATOR"), creator, charset);
    CPWriteXMDElement(stream, depth, CPPString("CONTENT_TYPE"), contentType, charset);
    CPWriteXMDElement(stream, depth, CPPString("CONTENT_VERS"), contentVersion, charset);
    Str255 text;
    CPDateToPString(date != 0 ? date : CPGetCurrentDate(), text);
    CPWriteXMDElement(stream, depth, CPPString("DATE"), text, charset);
    CPWriteXMDCloseTag(stream, depth, CPPString("HEADER"), charset);
}

// Has to be written last, because CPAcceptXMDContent looks for this tag on the stream's last line.
void CPXMD_ExportFooter(CPStream& stream, uint8_t charset) { WriteTag(stream, 0, CPPString("XMD"), true, charset); }

void CPWriteXMDOpenTag(CPStream& stream, int16_t& depth, ConstStringPtr name, uint8_t charset)
{
    // The tag is written before the depth rises, and CPWriteXMDCloseTag lowers the depth before it
    // writes, so both tags of a pair get the same number of tabs.
    WriteTag(stream, depth, name, false, charset);
    ++depth;
}

void CPWriteXMDCloseTag(CPStream& stream, int16_t& depth, ConstStringPtr name, uint8_t charset)
{
    --depth;
    WriteTag(stream, depth, name, true, charset);
}

void CPWriteXMDElement(CPStream& stream, int16_t depth, ConstStringPtr name, ConstStringPtr value, uint8_t charset)
{
    std::string tag = ToCharset(View(name), charset);
    // The value is converted before it is escaped. In WIN a CR first becomes CR LF and then a CR
    // mark and an LF mark; the reader undoes the two steps in reverse order.
    WriteLine(stream, depth, "<" + tag + ">" + Escape(ToCharset(View(value), charset)) + "</" + tag + ">", charset);
}

void CPWriteXMDIntElement(CPStream& stream, int16_t depth, ConstStringPtr name, int32_t value, uint8_t charset)
{
    Str255 text;
    CPWriteXMDElement(stream, depth, name, CPNumToPString(value, text), charset);
}

void CPWriteXMDShortElement(CPStream& stream, int16_t depth, ConstStringPtr name, int16_t value, uint8_t charset)
{
    CPWriteXMDIntElement(stream, depth, name, value, charset);
}

void CPWriteXMDWordElement(CPStream& stream, int16_t depth, ConstStringPtr name, uint16_t value, uint8_t charset)
{
    // A word widens without a sign: 65535 is written as 65535, not as -1.
    CPWriteXMDIntElement(stream, depth, name, value, charset);
}

void CPWriteXMDLongElement(CPStream& stream, int16_t depth, ConstStringPtr name, int32_t value, uint8_t charset)
{
    CPWriteXMDIntElement(stream, depth, name, value, charset);
}

void CPWriteXMDDoubleElement(CPStream& stream, int16_t depth, ConstStringPtr name, int16_t decimals,
                             uint8_t charset, double value)
{
    Str255 text;
    CPNumberToPString(text, decimals, false, value);
    CPWriteXMDElement(stream, depth, name, text, charset);
}

void CPWriteXMDBooleanElement(CPStream& stream, int16_t depth, ConstStringPtr name, bool flag, uint8_t charset)
{
    CPWriteXMDElement(stream, depth, name, CPPString(flag ? "YES" : "NO"), charset);
}

void CPWriteXMDListHeader(CPStream& stream, int16_t& depth, ConstStringPtr name, int32_t count, uint8_t charset)
{
    // COUNT has to come first after the tag, because the set and text readers ask for it before
    // anything else. The depth stays raised until CPWriteXMDListEnd is called with the same name.
    CPWriteXMDOpenTag(stream, depth, name, charset);
    CPWriteXMDIntElement(stream, depth, CPPString("COUNT"), count, charset);
}

void CPWriteXMDListEnd(CPStream& stream, int16_t& depth, ConstStringPtr name, uint8_t charset)
{
    CPWriteXMDCloseTag(stream, depth, name, charset);
}

void CPWriteXMDRecordData(CPStream& stream, int16_t& depth, const void* record, CPRecordSchema& schema,
                          uint8_t charset, bool textFlag)
{
    CPWriteXMDOpenTag(stream, depth, CPPString("DATA"), charset);
    int16_t count = schema.GetFieldCount();
    // Fields are numbered from 1. Fields that share a name give several elements of that name, and
    // CPReadXMDRecordData relies on their order to tell them apart.
    for (int16_t field = 1; field <= count; ++field) {
        Str255 name, text;
        schema.GetFieldName(field, name);
        schema.GetFieldText(record, field, text, textFlag);
        CPWriteXMDElement(stream, depth, name, text, charset);
    }
    CPWriteXMDCloseTag(stream, depth, CPPString("DATA"), charset);
}

void CPWriteXMDResourceSet(CPStream& stream, int16_t& depth, ResType type, CPRecordSchema& schema,
                           uint8_t charset, bool textFlag)
{
    CPResourceSet* set = schema.GetResourceSet();
    int16_t count = set ? set->CountResources() : 0;
    CPPString tag = CPPString::FromOSType(type);
    CPWriteXMDListHeader(stream, depth, tag, count, charset);
    for (int16_t i = 1; i <= count; ++i) {
        ResID id = set->GetIdAtIndex(i);
        CPWriteXMDOpenTag(stream, depth, CPPString("RESOURCE"), charset);
        CPWriteXMDIntElement(stream, depth, CPPString("ID"), id, charset);
        // The schema is handed the address of the id in place of record bytes, as
        // CPReadXMDResourceSet does when reading.
        CPWriteXMDRecordData(stream, depth, &id, schema, charset, textFlag);
        CPWriteXMDCloseTag(stream, depth, CPPString("RESOURCE"), charset);
    }
    CPWriteXMDListEnd(stream, depth, tag, charset);
}

// ---- Reading

namespace {

// The next line without its CR; false when a line runs past 510 bytes
// without one. The marker always moves forward.
bool ReadLine(CPStream& stream, std::string& line, bool& endOfStream)
{
    uint32_t length = stream.GetLength();
    uint32_t start = stream.GetMarker();
    line.clear();
    if (start >= length) {
        endOfStream = true;
        return false;
    }
    // A line is sought in at most two chunks. A chunk may run past the line's end, so the marker
    // is set back to just after the CR: with a start of 100 and a CR at offset 20, to 121.
    uint32_t n = std::min(length - start, kMaxChunk);
    line.resize(n);
    stream.ReadBytes(line.data(), n);
    size_t cr = line.find('\r');
    bool ok = true;
    if (cr != std::string::npos) {
        line.resize(cr);
        stream.SetMarker(int32_t(start + cr + 1), kCPFromStart);
    } else if (start + n < length) {
        uint32_t more = std::min(length - start - n, kMaxChunk);
        std::string second(more, '\0');
        stream.ReadBytes(second.data(), more);
        size_t cr2 = second.find('\r');
        if (cr2 != std::string::npos) {
            line += second.substr(0, cr2);
            stream.SetMarker(int32_t(start + n + cr2 + 1), kCPFromStart);
        } else {
            ok = false;
        }
    }
    endOfStream = stream.GetMarker() >= length;
    return ok;
}

bool IsNamed(ConstStringPtr name, const char* wanted) { return View(name) == wanted; }

bool ReadToken(CPStream& stream, uint8_t charset, Str255 name, bool& isTag, bool& isClose, Str255 value,
               bool& endOfStream)
{
    // CPReadXMDToken sets isClose just for bare tags. Clearing it here keeps the state of an
    // earlier closing tag from lasting into a value element.
    isClose = false;
    return CPReadXMDToken(stream, charset, name, isTag, isClose, value, endOfStream);
}

} // namespace

bool CPReadXMDToken(CPStream& stream, uint8_t charset, StringPtr name, bool& isTag, bool& isClose, StringPtr value,
                    bool& endOfStream)
{
    std::string line;
    // The line is used up even when it proves unreadable below, so a caller can't try it again;
    // name and value then keep their former content.
    if (!ReadLine(stream, line, endOfStream))
        return false;
    size_t at = 0;
    // ReadLine stops at the CR, so in a CR LF file the LF stands at the start of the next line,
    // before the tabs.
    if (at < line.size() && line[at] == '\n')
        ++at;
    while (at < line.size() && line[at] == '\t')
        ++at;
    std::string_view text = std::string_view(line).substr(at);
    if (text.empty() || text[0] != '<')
        return false;
    size_t gt = text.find('>', 1);
    if (gt == std::string_view::npos)
        return false;
    std::string_view tag = text.substr(0, gt + 1);
    std::string_view rest = text.substr(gt + 1);
    bool close = tag.size() > 1 && tag[1] == '/';
    // Nothing after the first '>' means a bare tag. An empty element is not one, since its end tag
    // follows on the same line.
    if (rest.empty()) {
        std::string_view bare = tag.substr(close ? 2 : 1);
        bare.remove_suffix(1);
        SetOut(name, FromCharset(bare, charset));
        SetOut(value, "");
        isTag = true;
        isClose = close;
        return true;
    }
    if (close)
        return false;
    std::string_view elementName = tag.substr(1, tag.size() - 2);
    std::string expectedEnd = "</" + std::string(elementName) + ">";
    std::string result;
    bool complete = false;
    size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] != '<') {
            result += rest[i++];
            continue;
        }
        std::string_view left = rest.substr(i);
        // The end tag counts when it is all that is left of the line. The same characters further
        // to the left are kept as text, and so is a '<' that starts no known mark.
        if (left == expectedEnd) {
            complete = true;
            break;
        }
        if (left.starts_with("<CR>")) {
            result += '\r';
            i += 4;
        } else if (left.starts_with("<LF>")) {
            result += '\n';
            i += 4;
        } else if (left.starts_with("<TAB>")) {
            result += '\t';
            i += 5;
        } else {
            result += rest[i++];
        }
    }
    if (!complete)
        return false;
    if (result.size() > kMaxValue)
        result.resize(kMaxValue);
    SetOut(name, FromCharset(elementName, charset));
    // Converted after the marks are resolved: in WIN a CR mark and an LF mark are by now a CR LF
    // pair, which FromCharset reduces to a CR.
    SetOut(value, FromCharset(result, charset));
    isTag = false;
    return true;
}

bool CPReadXMDHeader(CPStream& stream, StringPtr creator, StringPtr contentType, StringPtr contentVersion,
                     uint8_t& charset, CPDate& date)
{
    Str255 name, value;
    bool isTag = false, isClose = false, end = false;
    // The charset isn't known until its element is read, so the whole header is read as Mac Roman.
    // XMD and HEADER must be the first two lines, and neither may end the stream.
    if (!ReadToken(stream, kCPCharsetMacRoman, name, isTag, isClose, value, end) || !isTag || isClose || end ||
        !IsNamed(name, "XMD"))
        return false;
    if (!ReadToken(stream, kCPCharsetMacRoman, name, isTag, isClose, value, end) || !isTag || isClose || end ||
        !IsNamed(name, "HEADER"))
        return false;
    creator[0] = 0;
    charset = kCPCharsetMacRoman;
    date = 0;
    while (!end) {
        if (!ReadToken(stream, kCPCharsetMacRoman, name, isTag, isClose, value, end))
            break;
        if (isTag) {
            if (isClose && IsNamed(name, "HEADER"))
                break;
            continue;
        }
        if (IsNamed(name, "VERSION")) {
            int32_t version = 0;
            if (!CPPStringToWrittenInt(value, version) || version != 1)
                return false;
        } else if (IsNamed(name, "CHARSET")) {
            if (IsNamed(value, "WIN"))
                charset = kCPCharsetWindows;
            else if (IsNamed(value, "MAC"))
                charset = kCPCharsetMacRoman;
            else if (IsNamed(value, "UTF8"))
                charset = kCPCharsetUTF8;
        } else if (IsNamed(name, "CREATOR")) {
            CPCopyPString(value, creator);
        } else if (IsNamed(name, "CONTENT_TYPE")) {
            CPCopyPString(value, contentType);
        } else if (IsNamed(name, "CONTENT_VERS")) {
            CPCopyPString(value, contentVersion);
        } else if (IsNamed(name, "DATE")) {
            CPDate parsed = 0;
            if (CPPStringToDate(value, parsed, false))
                date = parsed;
        }
    }
    return true;
}

// Tells from the last line whether the stream ends with the closing XMD tag, so one that was cut
// short is refused without reading it all. The marker is put back, so the call can come before the
// header is read.
bool CPAcceptXMDContent(CPStream& stream)
{
    uint32_t marker = stream.GetMarker();
    uint32_t length = stream.GetLength();
    uint32_t n = std::min<uint32_t>(length, 64);
    std::string tail(n, '\0');
    stream.SetMarker(int32_t(length - n), kCPFromStart);
    stream.ReadBytes(tail.data(), n);
    stream.SetMarker(int32_t(marker), kCPFromStart);
    while (!tail.empty() && (tail.back() == '\r' || tail.back() == '\n'))
        tail.pop_back();
    size_t lineStart = tail.find_last_of("\r\n");
    std::string_view last = std::string_view(tail).substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    while (!last.empty() && last.front() == '\t')
        last.remove_prefix(1);
    // Without a break in the tail the line may have begun before it, so a match then counts just
    // when the tail is the whole stream.
    return last == "</XMD>" && (lineStart != std::string::npos || n == length);
}

bool CPReadXMDCount(CPStream& stream, uint8_t charset, int32_t& count, bool& endOfStream)
{
    Str255 name, value;
    bool isTag = false, isClose = false;
    if (!ReadToken(stream, charset, name, isTag, isClose, value, endOfStream) || isTag || !IsNamed(name, "COUNT"))
        return false;
    return CPPStringToWrittenInt(value, count);
}

// Fields that the file doesn't mention are not set, so the caller has to prepare a new record
// first. A missing DATA tag returns false, while a value the schema can't take throws.
bool CPReadXMDRecordData(CPStream& stream, void* record, CPRecordSchema& schema, uint8_t charset,
                         bool& endOfStream)
{
    Str255 name, value;
    bool isTag = false, isClose = false;
    if (!ReadToken(stream, charset, name, isTag, isClose, value, endOfStream) || !isTag || isClose ||
        !IsNamed(name, "DATA"))
        return false;
    // A name that several fields bear gives its elements to them in their
    // order (by its first field, the last one taken); past the last of them,
    // the last takes the element again.
    std::vector<int16_t> taken(size_t(std::max<int16_t>(schema.GetFieldCount(), 0)) + 1, 0);
    while (!endOfStream) {
        if (!ReadToken(stream, charset, name, isTag, isClose, value, endOfStream))
            break;
        if (isTag) {
            if (isClose && IsNamed(name, "DATA"))
                break;
            continue;
        }
        int16_t first = 0;
        if (!schema.FindFieldByName(name, first))
            continue;
        int16_t field = first;
        // With fields 3 and 5 of the same name, the first element finds taken[3] at 0 and goes to
        // 3, the second goes on to 5, and a third finds no further field and goes to 5 again. The
        // array has one extra place because field numbers start at 1.
        if (size_t(first) < taken.size() && taken[size_t(first)] != 0 &&
            !schema.FindNextFieldByName(name, taken[size_t(first)], field))
            field = taken[size_t(first)];
        if (size_t(first) < taken.size())
            taken[size_t(first)] = field;
        // As the file writes it: 31/09 or 12,3x raise as the schema's reading does.
        if (!schema.SetFieldFromWrittenText(record, field, value))
            CPThrowCode(kCPErrBadFieldText);
    }
    return true;
}

bool CPReadXMDResourceSet(CPStream& stream, CPRecordSchema& schema, uint8_t charset, bool& endOfStream)
{
    CPResourceSet* set = schema.GetResourceSet();
    int32_t count = 0;
    endOfStream = false;
    if (set == nullptr || !CPReadXMDCount(stream, charset, count, endOfStream))
        return false;
    Str255 name, value;
    bool isTag = false, isClose = false;
    auto isResourceTag = [&](bool close) { return isTag && isClose == close && IsNamed(name, "RESOURCE"); };
    const auto records = [&] {
        for (int32_t i = 1; i <= count && !endOfStream; ++i) {
            if (!ReadToken(stream, charset, name, isTag, isClose, value, endOfStream) || !isResourceTag(false))
                return false;
            if (!ReadToken(stream, charset, name, isTag, isClose, value, endOfStream))
                return false;
            if (isResourceTag(true))
                continue;
            if (isTag || !IsNamed(name, "ID"))
                return false;
            int32_t written = 0;
            if (!CPPStringToWrittenInt(value, written))
                return false;
            auto id = ResID(written);
            // The resource must exist before its fields are set, because they are written through
            // its id. An existing one is updated field by field; a new one starts with zeros and
            // is named with the set's items label.
            if (!set->HasResource(id)) {
                int32_t size = set->GetRecordSize();
                std::vector<char> record(size_t(size > 0 ? size : 0), 0);
                Str255 label;
                set->GetItemsLabel(label);
                set->AddResource(id, label, record.data(), size > 0 ? size : 0);
            }
            if (!CPReadXMDRecordData(stream, &id, schema, charset, endOfStream))
                return false;
            if (endOfStream)
                break;
            if (!ReadToken(stream, charset, name, isTag, isClose, value, endOfStream) || !isResourceTag(true))
                return false;
        }
        return true;
    };
    // One run of changes: each field read writes its record, and a listener
    // that reads the whole set again on a change does it once, at the end
    // (also when the reading stops on a failure).
    set->BroadcastBeginChanges();
    bool read = false;
    try {
        read = records();
    } catch (...) {
        // A failure in the end message must not replace the first exception, so it is swallowed
        // here and the throw below passes on the first.
        try {
            set->BroadcastEndChanges();
        } catch (...) {
        }
        throw;
    }
    set->BroadcastEndChanges();
    return read;
}

bool CPXMDToken::Is(const char* tag) const { return View(name) == tag; }

// With a close callback, the walk succeeds when close returns true, and a failing next is a
// failure. Without one, closing tags are passed over and the walk succeeds when next fails with
// t.end set. In both cases open stops the walk as a failure by returning false.
bool CPWalkXMDBlock(CPXMDToken& t, const std::function<bool(CPXMDToken&)>& next,
                    const std::function<void(const CPXMDToken&)>& value,
                    const std::function<bool(const CPXMDToken&)>& open,
                    const std::function<bool(const CPXMDToken&)>& close)
{
    for (;;) {
        if (!next(t))
            return !close && t.end;
        if (!t.isTag)
            value(t);
        else if (t.isClose) {
            if (close && close(t))
                return true;
        } else if (!open(t))
            return false;
    }
}

// The first character lands in the highest byte: ABCD gives 0x41424344. The cast to uint8_t keeps
// a character above 127 from spreading its sign bits over the others. A name of another length
// gives 0.
ResType CPXMDTagType(ConstStringPtr name)
{
    const std::string_view n = View(name);
    if (n.size() != 4)
        return 0;
    ResType type = 0;
    for (char c : n)
        type = (type << 8) | uint8_t(c);
    return type;
}

// Expects the type's opening tag to have been read already and takes everything up to its closing
// tag. With a form the resources are stored; without one the block is just stepped through and its
// structure checked.
bool CPReadXMDSetBlock(CPStream& stream, uint8_t charset, ResType type, CPRecordSchema* form,
                       const std::function<bool(CPXMDToken&)>& next, const std::function<bool()>& checkData)
{
    CPXMDToken t;
    if (form) {
        bool end = false;
        // An end of stream here is a failure, since the closing type tag still has to follow.
        if (!CPReadXMDResourceSet(stream, *form, charset, end) || end)
            return false;
    } else {
        int32_t count = 0;
        bool end = false;
        // COUNT is read straight from the stream while the other tokens come from next, so next
        // must read the same stream and hold no token back.
        if (!CPReadXMDCount(stream, charset, count, end) || count < 0)
            return false;
        for (int32_t i = 0; i < count; ++i) {
            if (!next(t) || !t.IsOpen("RESOURCE") || !next(t))
                return false;
            if (t.IsClose("RESOURCE"))
                continue;
            // checkData has to use up the whole DATA block, including both its tags, as the next
            // token must close RESOURCE.
            if (!t.IsValue("ID") || !checkData() || !next(t) || !t.IsClose("RESOURCE"))
                return false;
        }
    }
    return next(t) && t.isTag && t.isClose && View(t.name) == CPPString::FromOSType(type).View();
}

// Joins the pieces of a NOTE block with nothing between them. A value holds at most 255
// characters, so a text of 600 needs at least three pieces.
bool CPReadXMDTextPieces(CPStream& stream, uint8_t charset, std::string& text)
{
    CPXMDToken t;
    int32_t count = 0;
    bool end = false;
    if (!t.Read(stream, charset) || !t.IsOpen("NOTE") || !CPReadXMDCount(stream, charset, count, end) || count < 0)
        return false;
    // Cleared once the start of the block has proved right, so an earlier failure leaves the
    // caller's text alone; a later one leaves the pieces read so far.
    text.clear();
    for (int32_t i = 0; i < count; ++i) {
        if (!t.Read(stream, charset) || !t.IsValue("TEXT"))
            return false;
        text += CPPStringView(t.value);
    }
    return t.Read(stream, charset) && t.IsClose("NOTE");
}
