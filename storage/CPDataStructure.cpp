/*
 * Reads and writes the fields of a record through a schema that gives each field a code, type,
 * offset and size. GetFieldInfo finds the place, GetFieldBytes and SetFieldBytes keep the access
 * within field and record, and the texts, the tagged binary stream and the SQL values are built on
 * these. CPResourceStructure takes a pointer to a record id instead of the record's bytes: it
 * loads the record from its resource set, lets the base code work on the loaded copy and writes it
 * back after a change. Fields count from 1.
 */
#include "storage/CPDataStructure.h"

#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStream.h"
#include "core/CPStringLists.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTextStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// These types hold a 32-bit value whatever size the schema declares, so GetFieldBytes and
// SetFieldBytes treat them apart from the types whose declared size is exact.
bool IsFourByteValue(OSType type) { return type == kCPFieldDate || type == kCPFieldLong; }
bool IsShortValue(OSType type) { return type == kCPFieldLink || type == kCPFieldRsid || type == kCPFieldShrt; }

// Copied rather than read through a cast pointer: the bytes come from a plain byte buffer that
// promises no alignment for an int32_t.
int32_t ReadInt32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int16_t ReadInt16(const unsigned char* p)
{
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
double ReadDouble(const unsigned char* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

// Replaces the first occurrence of letter by the decimal value; a text that
// would pass 255 characters keeps what fits of the number. Returns the
// position of the number, or npos.
size_t ReplaceLetter(std::string& text, char letter, int value)
{
    size_t at = text.find(letter);
    if (at == std::string::npos)
        return at;
    std::string digits = std::to_string(value);
    text.erase(at, 1);
    // Measured after the letter is gone: a text of 255 characters has 254 left, so there is room
    // for one digit and the year 2024 goes in as 2.
    size_t room = 255 - std::min<size_t>(255, text.size());
    text.insert(at, digits.substr(0, room));
    return at;
}

bool ParseDate(const std::string& text, CPDate& out)
{
    Str255 p;
    CPSetPString(p, text);
    return CPParseFieldDate(p, out);
}

// The date letters: M month, A (or Y) year, F (or E) 31 lowered until the
// text is a date, otherwise J (or D) today's day.
CPDate ParseDateWithLetters(StringPtr text)
{
    std::string s(CPPStringView(text));
    ReplaceLetter(s, 'M', CPGetCurrentMonth());
    // Y is tried only when there was no A, so a text with both letters keeps its Y. Only capitals
    // count as letters.
    if (ReplaceLetter(s, 'A', CPGetCurrentYear()) == std::string::npos)
        ReplaceLetter(s, 'Y', CPGetCurrentYear());
    bool dayLetter = s.find_first_of("JDFE") != std::string::npos;
    CPDate date = 0;
    if (dayLetter) {
        // F wins over E, and both win over J and D. Only the first occurrence of the chosen letter
        // is replaced; another one stays in the text and reaches the date reader.
        int day = 31;
        char letter = s.find('F') != std::string::npos ? 'F' : 'E';
        if (s.find(letter) == std::string::npos) {
            day = CPGetCurrentDay();
            letter = s.find('J') != std::string::npos ? 'J' : 'D';
        }
        size_t at = s.find(letter);
        std::string before = s.substr(0, at), after = s.substr(at + 1);
        // Today's day is lowered in the same way as 31, so J typed on the 31st with a month of 30
        // days gives the 30th. For February 2023, F tries 31, 30 and 29, whose dates are refused
        // or have another day, and stops at 28. Day 1 ends the loop even when the text is no date;
        // the parse after the loop then raises the error.
        for (;; --day) {
            std::string candidate = before + std::to_string(day) + after;
            if (candidate.size() > 255)
                candidate.resize(255);
            s = candidate;
            // The calendar would carry 31 February into March: not a date here.
            if ((ParseDate(s, date) && CPGetDay(date) == day) || day <= 1)
                break;
        }
    }
    // The text with its letters replaced goes back to the caller before the last parse, so it is
    // there even when the error is raised. The buffer must therefore have room for a full Pascal
    // string, not just for the text typed.
    CPSetPString(text, s);
    if (!ParseDate(s, date))
        CPThrowCode(kCPErrBadFieldText);
    return date;
}

// Turns one Mac Roman character of a display name into its part of a SQL column name: some
// punctuation vanishes, spaces and apostrophes become underscores, accented letters lose their
// accent and the rest passes as it is. "N° de l'article" gives "No_de_l_article".
void AppendName(std::string& out, unsigned char c)
{
    switch (c) {
    case '!': case '"': case '$': case '%': case '(': case ')': case '?': case 219:
        return;
    case ' ': case '&': case '\'': case 0xA4: // section sign
        out += '_';
        return;
    // Mac Roman capitals and small letters with accents.
    case 0x80: case 0xCB: case 0xE5: out += 'A'; return;                  // Ä À Â
    case 0x83: case 0xE6: case 0xE8: case 0xE9: out += 'E'; return;       // É Ê Ë È
    case 0xEB: case 0xEC: out += 'I'; return;                             // Î Ï
    case 0x85: case 0xEF: out += 'O'; return;                             // Ö Ô
    case 0x86: case 0xF3: out += 'U'; return;                             // Ü Û
    case 0x88: case 0x89: case 0x8A: out += 'a'; return;                  // à â ä
    case 0x8E: case 0x8F: case 0x90: case 0x91: out += 'e'; return;       // é è ê ë
    case 0x94: case 0x95: out += 'i'; return;                             // î ï
    case 0x99: case 0x9A: case 0xA1: out += 'o'; return;                  // ô ö °
    case 0x9D: case 0x9F: out += 'u'; return;                             // ù ü
    default:
        out += char(c);
    }
}

void WriteBackquoted(CPTextStream& stream, ConstStringPtr name)
{
    Str255 q;
    std::string s = "`";
    s += CPPStringView(name);
    s += '`';
    stream.WriteText(CPSetPString(q, s));
}

void WriteText(CPTextStream& stream, std::string_view text)
{
    Str255 p;
    stream.WriteText(CPSetPString(p, text));
}

} // namespace

// ---------------------------------------------------------------------------

bool CPParseFieldDate(ConstStringPtr text, CPDate& out)
{
    std::string_view s = CPPStringView(text);
    // A blank text is not refused here: it goes on to the date reader, whose answer is returned.
    bool blank = s.find_first_not_of(' ') == std::string_view::npos;
    // The date reader takes a text without digits for today: no date is typed so.
    if (!blank && s.find_first_of("0123456789") == std::string_view::npos)
        return false;
    return CPPStringToDate(text, out, false);
}

CPDataStructure::CPDataStructure(int16_t fieldCount, std::span<const CPSchemaField> fields, int16_t nameList,
                                 int32_t recordSize)
    : fFieldCount(fieldCount), fFields(fields), fNameList(nameList), fRecordSize(recordSize)
{
}

CPDataStructure::~CPDataStructure() = default;

int16_t CPDataStructure::GetFieldCount() { return fFieldCount; }

// Gives the empty text when the structure has no name list or the field number is below 1. The out
// buffer is the caller's and is also the return value.
StringPtr CPDataStructure::GetFieldName(int16_t field, StringPtr out)
{
    out[0] = 0;
    if (fNameList != 0 && field >= 1)
        CPGetIndString(fNameList, field, out);
    return out;
}

// The schema table may have fewer rows than the structure has fields. A field past its end gets
// the undefined row instead of a read beyond the table.
CPSchemaField CPDataStructure::FieldRow(int16_t field) const
{
    if (field < 1 || size_t(field) > fFields.size())
        return CPUndefinedField();
    return fFields[size_t(field - 1)];
}

void CPDataStructure::GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset,
                                   int32_t& outSize)
{
    // The outputs stay untouched for a field that does not exist. Callers depend on this: they
    // preset code and type to kCPFieldUndefined and offset and size to 0, and then test the type.
    if (field < 1 || field > fFieldCount || fFields.empty())
        return;
    CPSchemaField f = FieldRow(field);
    outCode = f.code;
    outType = f.type;
    outOffset = f.offset;
    outSize = f.size;
}

// The bytes a text may use, its length byte included: the smallest of the declared size, what is
// left of the record and the row's extent. Size 64 at offset 60 of a 100-byte record leaves 40, so
// 39 characters. An offset past the record's end gives a negative room, which is why callers test
// for less than 1.
int32_t CPDataStructure::TextRoom(int16_t field, int32_t offset, int32_t size) const
{
    int32_t room = fRecordSize > 0 ? std::min(size, fRecordSize - offset) : size;
    CPSchemaField row = FieldRow(field);
    // The extent belongs to the row's own offset, so it is not applied when the caller works with
    // another one.
    if (row.extent > 0 && row.offset == offset)
        room = std::min(room, row.extent);
    return room;
}

// A record size of 0 or less means that the length is not known; then only negative offsets and
// counts are refused.
bool CPDataStructure::Fits(int32_t offset, int32_t n) const
{
    return offset >= 0 && n >= 0 && (fRecordSize <= 0 || offset + n <= fRecordSize);
}

// Returns the number of bytes put in out, or 0 when the field is undefined, does not fit the
// record or out is too small. A text comes as a Pascal string, so an empty one returns 1 and can
// be told from a failure. The last argument has no effect here; CPResourceStructure passes it on.
uint32_t CPDataStructure::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    GetFieldInfo(field, code, type, offset, size);
    if (type == kCPFieldUndefined || size <= 0 || offset < 0)
        return 0;
    const auto* p = static_cast<const unsigned char*>(record) + offset;
    if (type == kCPFieldPStr) {
        // The text may not pass its buffer nor the record.
        int32_t room = TextRoom(field, offset, size);
        if (room < 1 || out.empty())
            return 0;
        // The length byte is not trusted, since a damaged record could hold any value: with a
        // declared size of 32 and ample room, a length of 200 is cut to 31. The result is
        // shortened, not refused.
        uint32_t n = std::min<uint32_t>({p[0], uint32_t(size - 1), uint32_t(room - 1), uint32_t(out.size() - 1)});
        out[0] = uint8_t(n);
        std::memcpy(out.data() + 1, p + 1, n);
        return n + 1;
    }
    if (out.size() < size_t(size))
        return 0;
    if (IsFourByteValue(type) && size > 4) {
        // The declared size covers the next field; only the value is ours.
        if (!Fits(offset, 4))
            return 0;
        // The full declared size is copied only where the record has it. Size 8 at offset 96 of a
        // 100-byte record copies 4 bytes, leaves the other 4 zero and still returns 8, so out
        // needs room for the declared size in both cases.
        int32_t n = Fits(offset, size) ? size : 4;
        std::memset(out.data(), 0, size_t(size));
        std::memcpy(out.data(), p, size_t(n));
        return uint32_t(size);
    }
    if (!Fits(offset, size))
        return 0;
    std::memcpy(out.data(), p, size_t(size));
    return uint32_t(size);
}

// Stores a value in the form GetFieldBytes returns it and tells whether it was stored. Texts may
// be shortened to fit; every other type must come in its exact size, except that the four-byte
// types also take plain 4 bytes.
bool CPDataStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    GetFieldInfo(field, code, type, offset, size);
    if (type == kCPFieldUndefined || size <= 0 || offset < 0)
        return false;
    auto* p = static_cast<unsigned char*>(record) + offset;
    if (type == kCPFieldPStr) {
        int32_t room = TextRoom(field, offset, size);
        // The value must really contain the characters its length byte announces, or the copy
        // would read past its end.
        if (room < 1 || value.empty() || value.size() < size_t(value[0]) + 1)
            return false;
        uint32_t n = std::min<uint32_t>({value[0], uint32_t(size - 1), uint32_t(room - 1)});
        // Only the length and the characters are written: bytes of an earlier, longer text stay
        // behind them in the record. Two records with equal texts can thus differ when compared
        // byte by byte.
        p[0] = uint8_t(n);
        std::memcpy(p + 1, value.data() + 1, n);
        return true;
    }
    if (IsFourByteValue(type)) {
        if ((value.size() != 4 && value.size() != size_t(size)) || !Fits(offset, 4))
            return false;
        // Always 4 bytes, even when the value came in a larger declared size: the bytes after them
        // belong to the next field.
        std::memcpy(p, value.data(), 4);
        return true;
    }
    if (value.size() != size_t(size) || !Fits(offset, size))
        return false;
    std::memcpy(p, value.data(), size_t(size));
    return true;
}

StringPtr CPDataStructure::GetFieldText(const void* record, int16_t field, StringPtr out, bool raw)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    GetFieldInfo(field, code, type, offset, size);
    // Emptied first, so an undefined type, a type without a text form or a failed read all give
    // the empty text.
    out[0] = 0;
    // 256 bytes hold the longest Pascal string with its length byte. GetFieldBytes refuses a field
    // of another type that is larger, and its text stays empty.
    unsigned char bytes[256] = {0};
    auto get = [&](bool flag) { return GetFieldBytes(record, field, std::span<unsigned char>(bytes), flag); };
    if (type == kCPFieldBool) {
        // Item 1 of string list 257 stands for true and item 2 for false; SetFieldFromText
        // compares with the same item 2, so a written false reads back as false.
        if (get(raw) >= 1)
            CPGetIndString(257, bytes[0] ? 1 : 2, out);
    } else if (type == kCPFieldChar) {
        // A zero character is an empty field, not a one-character text. SetFieldFromText stores
        // zero for the empty text, which keeps the two in step.
        if (get(raw) >= 1 && bytes[0]) {
            out[0] = 1;
            out[1] = bytes[0];
        }
    } else if (type == kCPFieldDate) {
        if (get(raw) >= 4)
            CPDateToPString(CPDate(ReadInt32(bytes)), out);
    } else if (type == kCPFieldEnum) {
        if (get(raw) >= 1)
            CPNumToPString(bytes[0], out);
    } else if (type == kCPFieldLink) {
        if (raw) {
            if (get(true) >= 2)
                CPNumToPString(ReadInt16(bytes), out);
        } else {
            // A schema that shows the linked record gives its name; the bare id reads as a number.
            uint32_t n = get(false);
            if (n >= 1 && n == uint32_t(bytes[0]) + 1)
                CPCopyPString(bytes, out);
            else if (n == 2)
                CPNumToPString(ReadInt16(bytes), out);
        }
    } else if (type == kCPFieldLong) {
        if (get(raw) >= 4)
            CPNumToPString(ReadInt32(bytes), out);
    } else if (type == kCPFieldNum) {
        if (get(raw) >= 8)
            CPNumberToPString(out, 2, false, ReadDouble(bytes));
    } else if (type == kCPFieldPStr) {
        if (get(raw) >= 1)
            CPCopyPString(bytes, out);
    } else if (type == kCPFieldRsid || type == kCPFieldShrt) {
        if (get(raw) >= 2)
            CPNumToPString(ReadInt16(bytes), out);
    }
    return out;
}

StringPtr CPDataStructure::GetFieldTextVia(CPResourceSet* set, ResID id, StringPtr out)
{
    return CPLinkedName(set, id, out);
}

// Converts a typed text to the field's type and stores it through SetFieldBytes. A text that is no
// date or number raises kCPErrBadFieldText before anything is stored, so the record keeps its old
// value. The returned text is the caller's buffer, in which a date's letters have been replaced.
StringPtr CPDataStructure::SetFieldFromText(void* record, int16_t field, StringPtr text)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    GetFieldInfo(field, code, type, offset, size);
    auto store = [&](const void* v, size_t n) {
        SetFieldBytes(record, field, std::span<const unsigned char>(static_cast<const unsigned char*>(v), n));
    };
    if (type == kCPFieldBool) {
        // "Non", "N", "0" and "false" in any case, and the empty text, are false.
        std::string s(CPPStringView(text));
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        Str255 no;
        CPGetIndString(257, 2, no);
        // Every other text is true: "1" and "yes", but also "x" or a single space.
        bool isFalse = s.empty() || s == "n" || s == "0" || s == "false" || CPEqualPStringsEx(text, no, false, true);
        uint8_t v = isFalse ? 0 : 1;
        store(&v, 1);
    } else if (type == kCPFieldChar) {
        uint8_t v = text[0] ? text[1] : 0;
        store(&v, 1);
    } else if (type == kCPFieldDate) {
        CPDate date = ParseDateWithLetters(text);
        store(&date, 4);
    } else if (type == kCPFieldEnum) {
        // The field is one byte wide, so only the low byte of the number is kept and the values
        // run from 0 to 255.
        uint8_t v = uint8_t(CPPStringToInt(text));
        store(&v, 1);
    } else if (type == kCPFieldLink || type == kCPFieldRsid || type == kCPFieldShrt) {
        int16_t v = int16_t(CPPStringToInt(text));
        store(&v, 2);
    } else if (type == kCPFieldLong) {
        int32_t v = CPPStringToInt(text);
        store(&v, 4);
    } else if (type == kCPFieldNum) {
        double v = 0;
        if (!CPPStringToNumber(text, v))
            CPThrowCode(kCPErrBadFieldText);
        store(&v, 8);
    } else if (type == kCPFieldPStr) {
        // The length byte goes along, since SetFieldBytes takes texts as Pascal strings and cuts
        // them to the field's room.
        store(text, size_t(text[0]) + 1);
    } else {
        // No conversion exists for these types: the record is left alone and the emptied text
        // shows the caller that nothing was taken.
        text[0] = 0;
    }
    return text;
}

// Only dates and numbers can be refused; any text will do for the other types. A blank date passes
// as no date, while a blank number is left to the number reader.
bool CPWrittenTextReads(OSType type, ConstStringPtr text)
{
    if (type == kCPFieldDate) {
        CPDate date = 0;
        const bool blank = CPPStringView(text).find_first_not_of(' ') == std::string_view::npos;
        return blank || CPPStringToWrittenDate(text, date);
    }
    if (type == kCPFieldNum) {
        double v = 0;
        return CPPStringToWrittenNumber(text, v);
    }
    return true;
}

bool CPDataStructure::SetFieldFromWrittenText(void* record, int16_t field, StringPtr text)
{
    return CPSetWrittenFieldText(*this, record, field, text);
}

// Finds the id for the name of a linked record and, if asked, adds the record when the name is
// unknown. outId is 0 without a set, for an empty name and for an unknown name that is not to be
// created or comes without a template.
void CPDataStructure::SetFieldFromTextVia(CPResourceSet* set, ConstStringPtr name, ResID& outId, bool create,
                                          const void* templateRecord)
{
    outId = 0;
    if (!set || name[0] == 0)
        return;
    if (set->HasNamedResource(name)) {
        outId = set->GetIdOfName(name);
        return;
    }
    if (!create || !templateRecord)
        return;
    ResID id = set->NewUniqueId();
    Str255 unique;
    CPCopyPString(name, unique);
    set->MakeUniqueName(unique);
    // The set takes its own record size from the template, so templateRecord must be at least that
    // long. The name is made unique in a copy because the caller's text is const.
    set->AddResource(id, unique, templateRecord, int32_t(set->GetRecordSizeOrZero()));
    outId = id;
}

// The first field with the name wins. Without a match outField keeps its value, so callers must
// look at the result first.
bool CPDataStructure::FindFieldByName(ConstStringPtr name, int16_t& outField)
{
    int16_t n = GetFieldCount();
    for (int16_t i = 1; i <= n; ++i) {
        Str255 fieldName;
        GetFieldName(i, fieldName);
        if (CPEqualPStrings(fieldName, name, true)) {
            outField = i;
            return true;
        }
    }
    return false;
}

bool CPDataStructure::FindFieldByCode(OSType code, int16_t& outField)
{
    int16_t n = GetFieldCount();
    for (int16_t i = 1; i <= n; ++i) {
        OSType c = kCPFieldUndefined, t = kCPFieldUndefined;
        int32_t o = 0, s = 0;
        GetFieldInfo(i, c, t, o, s);
        // Fields the schema leaves undefined all share kCPFieldUndefined, so that code never
        // matches; otherwise a search for it would return an arbitrary one of them.
        if (c == code && c != kCPFieldUndefined) {
            outField = i;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Binary record stream

void CPDataStructure::WriteRecordToStream(const void* record, CPStream& stream, const CPDataFormat* format)
{
    // The stream holds the field count and then, for each field, its code, its type and a value
    // whose form depends on the type. The format governs the count and the values but not the code
    // and type, which the reader also reads without it.
    int16_t n = GetFieldCount();
    stream.WriteLongInFormat(uint32_t(int32_t(n)), format);
    for (int16_t i = 1; i <= n; ++i) {
        OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
        int32_t offset = 0, size = 0;
        GetFieldInfo(i, code, type, offset, size);
        stream.WriteLong(code);
        stream.WriteLong(type);
        // Zeroed for each field, and a value is written even when the field cannot be read: the
        // reader expects one after the type, and leaving it out would shift everything that
        // follows.
        unsigned char bytes[256] = {0};
        auto get = [&] { return GetFieldBytes(record, i, std::span<unsigned char>(bytes), false); };
        if (type == kCPFieldBool) {
            get();
            stream.WriteByte(bytes[0] ? 1 : 0);
        } else if (type == kCPFieldChar) {
            get();
            stream.WriteByte(CPConvertCharToFormat(bytes[0], format));
        } else if (type == kCPFieldDate) {
            get();
            stream.WriteLongInFormat(CPDateToFormat(CPDate(ReadInt32(bytes)), format), format);
        } else if (IsShortValue(type)) {
            get();
            stream.WriteShortInFormat(uint16_t(ReadInt16(bytes)), format);
        } else if (type == kCPFieldLong) {
            get();
            stream.WriteLongInFormat(uint32_t(ReadInt32(bytes)), format);
        } else if (type == kCPFieldNum) {
            get();
            stream.WriteDoubleInFormat(ReadDouble(bytes), format);
        } else if (type == kCPFieldPStr) {
            // A failed read must still give a valid, empty Pascal string, because the reader takes
            // the length from its first byte.
            if (get() == 0)
                bytes[0] = 0;
            CPConvertStringToFormat(bytes, format);
            stream.WritePString(bytes);
        }
        // 'enum', 'code', 'colr', 'fspc' and unknown types: code and type only.
    }
}

void CPDataStructure::ReadRecordFromStream(CPStream& stream, void* record, const CPDataFormat* format)
{
    // Fields are matched by code, not by position, so the stream may list them in another order or
    // hold some this structure does not have. Fields of the record that the stream does not
    // mention keep their values, so the caller should fill the record with defaults beforehand.
    int32_t n = 0;
    stream.ReadLongInFormat(n, format);
    for (int32_t i = 1; i <= n; ++i) {
        uint32_t code = 0, type = 0;
        stream.ReadLong(code);
        stream.ReadLong(type);
        int16_t field = 0;
        bool matching = false;
        if (FindFieldByCode(code, field)) {
            OSType c = kCPFieldUndefined, t = kCPFieldUndefined;
            int32_t o = 0, s = 0;
            GetFieldInfo(field, c, t, o, s);
            // A field whose type has changed since the writing counts as unknown: its bytes would
            // mean something else in the record.
            matching = t == type;
        }
        auto store = [&](const void* v, size_t count) {
            if (matching)
                SetFieldBytes(record, field, std::span<const unsigned char>(static_cast<const unsigned char*>(v), count));
        };
        // The stream's type, not the record's, decides what is read, and the value is read even
        // when it is then dropped. Skipping the read would make the next field's code start in the
        // middle of this value.
        if (type == kCPFieldBool) {
            uint8_t v = 0;
            stream.ReadByte(v);
            store(&v, 1);
        } else if (type == kCPFieldChar) {
            uint8_t v = 0;
            stream.ReadByte(v);
            v = CPConvertCharFromFormat(v, format);
            store(&v, 1);
        } else if (type == kCPFieldDate) {
            uint32_t v = 0;
            stream.ReadLongInFormat(v, format);
            v = CPDateFromFormat(v, format);
            store(&v, 4);
        } else if (IsShortValue(type)) {
            int16_t v = 0;
            stream.ReadShortInFormat(v, format);
            store(&v, 2);
        } else if (type == kCPFieldLong) {
            int32_t v = 0;
            stream.ReadLongInFormat(v, format);
            store(&v, 4);
        } else if (type == kCPFieldNum) {
            double v = 0;
            stream.ReadDoubleInFormat(v, format);
            store(&v, 8);
        } else if (type == kCPFieldPStr) {
            Str255 text;
            stream.ReadPString(text);
            if (matching) {
                CPConvertStringFromFormat(text, format);
                store(text, size_t(text[0]) + 1);
            }
        }
        // Like the writer, no value follows an 'enum' entry.
    }
}

// Swaps the bytes of integers and dates in place, so 12 34 56 78 becomes 78 56 34 12. For these
// fields a second call restores the first state. Fields that do not fit the record are passed
// over.
void CPDataStructure::FlipRecord(void* record)
{
    int16_t n = GetFieldCount();
    for (int16_t i = 1; i <= n; ++i) {
        OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
        int32_t offset = 0, size = 0;
        GetFieldInfo(i, code, type, offset, size);
        if (offset < 0)
            continue;
        auto* p = static_cast<unsigned char*>(record) + offset;
        if (IsFourByteValue(type) && Fits(offset, 4)) {
            std::swap(p[0], p[3]);
            std::swap(p[1], p[2]);
        } else if (IsShortValue(type) && Fits(offset, 2)) {
            std::swap(p[0], p[1]);
        } else if (type == kCPFieldColr && Fits(offset, 6)) {
            // Colours are cleared rather than swapped, so they do not survive the call and a
            // second one cannot bring them back.
            std::memset(p, 0, 6);
        }
    }
}

void CPDataStructure::FlipRecordForRead(void* record) { FlipRecord(record); }

// Changes more than the texts: the integers and dates are swapped as well, so a record must go
// through this just once.
void CPDataStructure::ConvertStringsToWin(void* record)
{
    FlipRecordForRead(record);
    ConvertTexts(record, kCPCharsetMacRoman, kCPCharsetWindows);
}

void CPDataStructure::ConvertStringsFromWin(void* record)
{
    FlipRecordForRead(record);
    ConvertTexts(record, kCPCharsetWindows, kCPCharsetMacRoman);
}

// Each text goes out and back through GetFieldBytes and SetFieldBytes, which keep it within its
// field. Fields that cannot be read are left as they are.
void CPDataStructure::ConvertTexts(void* record, uint8_t fromSet, uint8_t toSet)
{
    int16_t n = GetFieldCount();
    for (int16_t i = 1; i <= n; ++i) {
        OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
        int32_t offset = 0, size = 0;
        GetFieldInfo(i, code, type, offset, size);
        if (type != kCPFieldPStr)
            continue;
        Str255 text;
        if (GetFieldBytes(record, i, std::span<unsigned char>(text, 256), false) == 0)
            continue;
        CPConvertPStringCharset(text, fromSet, toSet);
        SetFieldBytes(record, i, std::span<const unsigned char>(text, size_t(text[0]) + 1));
    }
}

// ---------------------------------------------------------------------------
// SQL

StringPtr CPDataStructure::GetSQLColumnType(int16_t field, StringPtr out)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    GetFieldInfo(field, code, type, offset, size);
    // Stays empty for an undefined type, which WriteSQLTableScript takes as the sign to use its
    // smallest type. A text's width is the declared size with its length byte: size 32 gives
    // varchar(32) for at most 31 characters.
    std::string t;
    if (type == kCPFieldBool)
        t = "tinyint(1)";
    else if (type == kCPFieldChar)
        t = "varchar(1)";
    else if (type == kCPFieldCode)
        t = "varchar(4)";
    else if (type == kCPFieldColr)
        t = "varchar(30)";
    else if (type == kCPFieldDate)
        t = "datetime";
    else if (type == kCPFieldEnum || type == kCPFieldLong || IsShortValue(type))
        t = "int(11)";
    else if (type == kCPFieldFspc)
        t = "varchar(256)";
    else if (type == kCPFieldNum)
        t = "float";
    else if (type == kCPFieldPStr)
        t = "varchar(" + std::to_string(size) + ")";
    return CPSetPString(out, t);
}

StringPtr CPDataStructure::GetSQLColumnName(int16_t field, StringPtr outName, bool& outNotNull, StringPtr outDefault,
                                            int16_t& outKeyKind)
{
    // Columns here may be null and have no default and no key. In WriteSQLTableScript a key kind
    // of 1 gives a KEY line, 2 a UNIQUE KEY line and any other value none.
    outNotNull = false;
    outDefault[0] = 0;
    outKeyKind = 0;
    Str255 display;
    GetFieldName(field, display);
    std::string name;
    for (int i = 1; i <= display[0]; ++i)
        AppendName(name, display[i]);
    return CPSetPString(outName, name);
}

StringPtr CPDataStructure::GetSQLValueText(const void* record, int16_t field, StringPtr out)
{
    OSType code = kCPFieldUndefined, type = kCPFieldUndefined;
    int32_t offset = 0, size = 0;
    GetFieldInfo(field, code, type, offset, size);
    // Links are written as ids, not as the names GetFieldText may show, because their columns are
    // int(11).
    if (type == kCPFieldLink || type == kCPFieldRsid) {
        unsigned char bytes[256] = {0};
        out[0] = 0;
        if (GetFieldBytes(record, field, std::span<unsigned char>(bytes), true) >= 2)
            CPNumToPString(ReadInt16(bytes), out);
        return out;
    }
    return GetFieldText(record, field, out, false);
}

void CPDataStructure::WriteSQLTableScript(ConstStringPtr tableName, CPTextStream& stream, bool withDrop, bool withId,
                                          int32_t autoIncrementStart)
{
    static const unsigned char kId[] = "\002id";
    if (withDrop) {
        WriteText(stream, "DROP TABLE IF EXISTS ");
        WriteBackquoted(stream, tableName);
        WriteText(stream, ";");
        stream.WriteLineEnd();
    }
    WriteText(stream, "CREATE TABLE ");
    WriteBackquoted(stream, tableName);
    WriteText(stream, " (");
    stream.WriteLineEnd();
    bool wroteLine = false;
    if (withId) {
        WriteText(stream, "  ");
        WriteBackquoted(stream, kId);
        WriteText(stream, " int(11) NOT NULL auto_increment,");
        stream.WriteLineEnd();
        wroteLine = true;
    }
    int16_t n = GetFieldCount();
    // One more than the fields, so that the field number is the index; entry 0 is not used.
    std::vector<int16_t> keys(size_t(n) + 1, 0);
    for (int16_t i = 1; i <= n; ++i) {
        Str255 name, type, def;
        bool notNull = false;
        // A field the schema leaves undefined still has its column, of the
        // smallest type: the table keeps every field of the record's list.
        if (GetSQLColumnType(i, type)[0] == 0)
            CPSetPString(type, "tinyint(1)");
        // The key kind is kept for the second loop, because the key lines come after all the
        // columns.
        GetSQLColumnName(i, name, notNull, def, keys[size_t(i)]);
        WriteText(stream, "  ");
        WriteBackquoted(stream, name);
        WriteText(stream, " ");
        stream.WriteText(type);
        if (notNull)
            WriteText(stream, " NOT NULL");
        if (def[0]) {
            WriteText(stream, " default ");
            stream.WriteText(def);
        }
        WriteText(stream, ",");
        stream.WriteLineEnd();
        wroteLine = true;
    }
    if (withId) {
        WriteText(stream, "  UNIQUE KEY ");
        WriteBackquoted(stream, kId);
        WriteText(stream, " (");
        WriteBackquoted(stream, kId);
        WriteText(stream, "),");
        stream.WriteLineEnd();
    }
    for (int16_t i = 1; i <= n; ++i) {
        if (keys[size_t(i)] != 1 && keys[size_t(i)] != 2)
            continue;
        Str255 name, def;
        bool notNull = false;
        int16_t kind = 0;
        GetSQLColumnName(i, name, notNull, def, kind);
        WriteText(stream, keys[size_t(i)] == 1 ? "  KEY " : "  UNIQUE KEY ");
        WriteBackquoted(stream, name);
        WriteText(stream, " (");
        WriteBackquoted(stream, name);
        WriteText(stream, "),");
        stream.WriteLineEnd();
    }
    // Every column and key line ends in a comma, as none knows whether it is the last. With
    // neither id nor fields there is no comma to remove.
    if (wroteLine) {
        // Take back the last comma and its line end: the line end follows again.
        uint32_t lineEnd = 1;
        // Goes back 2 bytes, the comma and one byte of line end, and cuts the stream there. This
        // counts on a line end of one byte and on a stream whose marker can move back.
        stream.SetMarker(-int32_t(lineEnd + 1), kCPFromMark);
        stream.SetLength(stream.GetMarker());
        stream.WriteLineEnd();
    }
    WriteText(stream, ")");
    // The start value makes sense only for the id column, the one that is auto_increment; 0 or
    // less leaves the choice to the database.
    if (withId && autoIncrementStart > 0)
        WriteText(stream, " AUTO_INCREMENT=" + std::to_string(autoIncrementStart));
    WriteText(stream, ";");
    stream.WriteLineEnd();
}

// ---------------------------------------------------------------------------

CPResourceStructure::CPResourceStructure(CPResourceSet* set, int16_t fieldCount, std::span<const CPSchemaField> fields,
                                         int16_t nameList, int32_t readSize, InitProc init)
    : CPDataStructure(fieldCount, fields, nameList, readSize), fSet(set), fInit(init)
{
}

void CPResourceStructure::GetFieldInfo(int16_t field, OSType& outCode, OSType& outType, int32_t& outOffset,
                                       int32_t& outSize)
{
    if (field < 1 || field > fFieldCount)
        return;
    // Field 1 is the resource's name, which lies outside the record, so row 1 of the table is
    // never used; field 2 still takes row 2. Unlike in the base class, an empty table does not
    // hide the name.
    CPSchemaField f = field == 1 ? CPResourceNameField() : FieldRow(field);
    outCode = f.code;
    outType = f.type;
    outOffset = f.offset;
    outSize = f.size;
}

// Leaves the record alone when there is no init procedure or the buffer is shorter than a record,
// since the procedure gets no size to check.
void CPResourceStructure::InitNewRecord(void* record, size_t size)
{
    if (fInit && fRecordSize > 0 && size >= size_t(fRecordSize))
        fInit(record);
}

// The order matters: zeros first, then the defaults, then the stored bytes over them. Whatever the
// read does not fill keeps its default. local must have room for fRecordSize bytes.
void CPResourceStructure::ReadLocal(ResID id, void* local)
{
    std::memset(local, 0, size_t(fRecordSize));
    if (fInit)
        fInit(local);
    fSet->ReadResource(id, local, fRecordSize);
}

uint32_t CPResourceStructure::GetFieldBytes(const void* record, int16_t field, std::span<unsigned char> out, bool raw)
{
    // record points to an id, not to the record's bytes; the methods inherited from the base class
    // pass it through unchanged.
    ResID id = *static_cast<const ResID*>(record);
    if (field == 1) {
        // A name can take 256 bytes with its length, and GetResourceName gets no size, so a
        // smaller buffer is refused.
        if (out.size() < 256)
            return 0;
        fSet->GetResourceName(id, out.data());
        return uint32_t(out[0]) + 1;
    }
    if (fRecordSize <= 0 || field < 1 || field > fFieldCount)
        return 0;
    if (fHolds > 0) {
        if (!fHeldValid || fHeldId != id) {
            fHeld.resize(static_cast<size_t>(fRecordSize));
            // Marked invalid before the read, so that a read that throws halfway does not leave a
            // partly filled copy to be used for the next field.
            fHeldValid = false;
            ReadLocal(id, fHeld.data());
            fHeldId = id;
            fHeldValid = true;
        }
        return GetRecordFieldBytes(id, fHeld.data(), field, out, raw);
    }
    // Without a hold each call loads the whole record: ten fields mean ten loads. HoldRecords
    // reduces this to one while the id stays the same.
    Bytes local(static_cast<size_t>(fRecordSize));
    ReadLocal(id, local.data());
    return GetRecordFieldBytes(id, local.data(), field, out, raw);
}

// Holds nest and the count does not fall below 0. Each call, also the end of an inner hold, drops
// the copy, so the next read is fresh. During a hold, a change made directly in the resource set
// is not seen while the same id is read; one made through SetFieldBytes is.
void CPResourceStructure::HoldRecords(bool hold)
{
    fHolds = std::max(0, fHolds + (hold ? 1 : -1));
    fHeldValid = false;
}

bool CPResourceStructure::SetFieldBytes(void* record, int16_t field, std::span<const unsigned char> value)
{
    ResID id = *static_cast<const ResID*>(record);
    if (field == 1) {
        if (value.empty() || value.size() < size_t(value[0]) + 1)
            return false;
        Str255 name;
        CPCopyPString(value.data(), name);
        fSet->SetResourceName(id, name);
        return true;
    }
    if (fRecordSize <= 0)
        return false;
    // The held copy is about to be out of date. It is dropped before the load and the write, so it
    // cannot be used later even if one of them throws.
    fHeldValid = false;
    Bytes local(static_cast<size_t>(fRecordSize));
    // The whole record is loaded, one field changed and all of it written back, so the other
    // fields keep their stored values.
    ReadLocal(id, local.data());
    bool stored = field >= 1 && field <= fFieldCount && SetRecordFieldBytes(id, local.data(), field, value);
    fSet->WriteResource(id, local.data(), fRecordSize);
    return stored;
}

uint32_t CPResourceStructure::GetRecordFieldBytes(ResID, const void* local, int16_t field, std::span<unsigned char> out,
                                                  bool raw)
{
    // The base class must be named: a plain call would come back to this class's own
    // GetFieldBytes, which would take the first bytes of the record for an id.
    return CPDataStructure::GetFieldBytes(local, field, out, raw);
}

bool CPResourceStructure::SetRecordFieldBytes(ResID, void* local, int16_t field, std::span<const unsigned char> value)
{
    return CPDataStructure::SetFieldBytes(local, field, value);
}

// ---------------------------------------------------------------------------

StringPtr CPLinkedName(CPResourceSet* set, ResID id, StringPtr out)
{
    // Id 0 stands for no link. It gives the empty text, as do a missing set and an id the set does
    // not have.
    out[0] = 0;
    if (set && id != 0 && set->HasResource(id))
        set->GetResourceName(id, out);
    return out;
}

// The way back from CPLinkedName: a name the set does not have gives 0, and nothing is added to
// the set, unlike SetFieldFromTextVia with create.
ResID CPLinkedId(CPResourceSet* set, ConstStringPtr name)
{
    if (!set || name[0] == 0 || !set->HasNamedResource(name))
        return 0;
    return set->GetIdOfName(name);
}
