/*
 * Reads and writes the fields of a record through a schema table: as text, as raw bytes, through a
 * stream, with bytes flipped, or as an SQL table script. The record is a plain 64-byte buffer, so
 * the tests can compare bytes at the offsets the table names. Fields are numbered from 1 in calls,
 * one more than their index in the table. The last test sets a schema over a resource set instead,
 * where a record is named by its id, and counts how often storage is read.
 */
#include "storage/CPDataStructure.h"

#include "core/CPDataFormat.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "storage/CPHandleStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPTextStream.h"
#include "tests/storage/MemoryResourceStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The array type takes four characters and the terminator, so a tag of another length does not
// compile.
constexpr OSType C(const char (&s)[5]) { return CPFourCC(s); }

// A 64-byte record: bool at 0, enum at 1, short at 2, long at 4 (declared 8),
// date at 12 (declared 8), num at 20, pstr of 32 at 28, char at 60, colr at 58.
constexpr CPSchemaField kFields[] = {
    {C("flag"), kCPFieldBool, 0, 1, 1},  {C("kind"), kCPFieldEnum, 1, 1, 1},
    {C("shrt"), kCPFieldShrt, 2, 2, 2},  {C("long"), kCPFieldLong, 4, 8, 4},
    {C("date"), kCPFieldDate, 12, 8, 4}, {C("amnt"), kCPFieldNum, 20, 8, 8},
    {C("text"), kCPFieldPStr, 28, 32, 30}, {C("char"), kCPFieldChar, 60, 1, 1},
};
// The last two numbers of an entry are the declared size and the bytes really held. They differ
// for "long", declared 8 but kept in bytes 4 to 7, and for "date", kept in bytes 12 to 15.
static_assert(CPSchemaFitsRecord(kFields, 64));

struct Record {
    unsigned char b[64] = {};
};

// The text is copied into the returned string before the local buffer goes away.
std::string Text(CPDataStructure& s, Record& r, int16_t field)
{
    Str255 out;
    return std::string(CPPStringView(s.GetFieldText(r.b, field, out, false)));
}
void Set(CPDataStructure& s, Record& r, int16_t field, std::string_view text)
{
    Str255 t;
    s.SetFieldFromText(r.b, field, CPSetPString(t, text));
}

TEST(CPDataStructure, BoolTextsAndParsing)
{
    CPDataStructure s(8, kFields, 0, 64);
    Record r;
    // 2 and not 1: a nonzero byte reads as true.
    r.b[0] = 2;
    EXPECT_EQ(Text(s, r, 1), "Oui");
    r.b[0] = 0;
    EXPECT_EQ(Text(s, r, 1), "Non");
    // False texts in any case, and the empty text; any other text is true.
    for (const char* no : {"Non", "non", "NON", "N", "n", "0", "false", "FALSE", ""}) {
        // The byte starts at the opposite value, so a call that writes nothing fails the check.
        r.b[0] = 1;
        Set(s, r, 1, no);
        EXPECT_EQ(r.b[0], 0) << no;
    }
    // "nonsense" begins like "non" but counts as true: the whole text has to match.
    for (const char* yes : {"Oui", "1", "x", "nonsense"}) {
        r.b[0] = 0;
        Set(s, r, 1, yes);
        EXPECT_EQ(r.b[0], 1) << yes;
    }
}

TEST(CPDataStructure, TextsNumbersAndDates)
{
    CPDataStructure s(8, kFields, 0, 64);
    Record r;
    Set(s, r, 7, std::string(40, 'a'));
    EXPECT_EQ(r.b[28], 29); // the field's buffer holds 30 bytes in this record
    CPDataStructure wide(8, std::span<const CPSchemaField>(kFields), 0, 0);
    Record w;
    std::vector<CPSchemaField> f32(kFields, kFields + 8);
    // Index 6 is field 7, the text. With 32 bytes, one for the length, 31 characters fit in bytes
    // 29 to 59, just before the char field at 60.
    f32[6].extent = 32;
    CPDataStructure s32(8, f32, 0, 64);
    Set(s32, w, 7, std::string(40, 'a'));
    EXPECT_EQ(w.b[28], 31);

    double v = 1234.5;
    // Offset 20 is not a multiple of 8, so the double is copied by bytes instead of being read
    // through a pointer.
    std::memcpy(r.b + 20, &v, 8);
    EXPECT_EQ(Text(s, r, 6), "1234,50");
    Str255 bad;
    // The throw must come before the record is touched; the value read back is still 1234.5.
    EXPECT_THROW(s.SetFieldFromText(r.b, 6, CPSetPString(bad, "abc")), CPErrorCode);
    std::memcpy(&v, r.b + 20, 8);
    EXPECT_EQ(v, 1234.5);

    // F/2/A: the last day of February of this year.
    Set(s, r, 5, "F/2/A");
    CPDate d;
    std::memcpy(&d, r.b + 12, 4);
    int16_t year = CPGetCurrentYear();
    // The Gregorian rule: 2024 gives 29 days, 2100 gives 28, 2000 gives 29.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    EXPECT_EQ(CPGetDay(d), leap ? 29 : 28);
    EXPECT_EQ(CPGetMonth(d), 2);
    Set(s, r, 5, "J/M/A");
    std::memcpy(&d, r.b + 12, 4);
    EXPECT_TRUE(CPDatesEqual(d, CPGetCurrentDate(), false));
    EXPECT_THROW(s.SetFieldFromText(r.b, 5, CPSetPString(bad, "pas une date")), CPErrorCode);
}

TEST(CPDataStructure, EightByteValuesWriteOnlyTheirFourBytes)
{
    CPDataStructure s(8, kFields, 0, 64);
    Record r;
    // Eight bytes from offset 4 would reach byte 11. The mark in bytes 8 to 11 shows whether a
    // write goes past the four the record holds.
    std::memset(r.b + 8, 0x5A, 4); // the next field's bytes
    int32_t v = 77;
    EXPECT_TRUE(s.SetFieldBytes(r.b, 4, std::span<const unsigned char>(reinterpret_cast<unsigned char*>(&v), 4)));
    EXPECT_EQ(r.b[8], 0x5A);
    unsigned char out[8];
    // The declared size, 8, is reported although the record holds four bytes; the value is in the
    // first four of `out`.
    EXPECT_EQ(s.GetFieldBytes(r.b, 4, out, false), 8u);
    std::memcpy(&v, out, 4);
    EXPECT_EQ(v, 77);
    // A value of another size, or a buffer too small, is refused.
    unsigned char two[2] = {1, 2};
    // Field 6 is the 8-byte number: two bytes are refused on writing, and room for four gives 0 on
    // reading.
    EXPECT_FALSE(s.SetFieldBytes(r.b, 3 + 3, two));
    EXPECT_EQ(s.GetFieldBytes(r.b, 6, std::span<unsigned char>(out, 4), false), 0u);
}

// The same record kind seen by an older schema: no 'shrt', 'amnt' typed otherwise.
constexpr CPSchemaField kOlder[] = {
    {C("kind"), kCPFieldEnum, 1, 1, 1},
    {C("amnt"), kCPFieldLong, 20, 8, 4},
    {C("flag"), kCPFieldBool, 0, 1, 1},
    {C("text"), kCPFieldPStr, 28, 32, 30},
    {C("date"), kCPFieldDate, 12, 8, 4},
    {C("char"), kCPFieldChar, 60, 1, 1},
};

// Writer and reader match entries by tag, not by position: "kind" is field 2 for one and field 1
// for the other. An entry the reader doesn't know, such as "shrt", has to be stepped over exactly,
// or the fields behind it would be read from the wrong place.
TEST(CPDataStructure, RecordStreamReadsLaterFieldsPastUnknownAndEnumEntries)
{
    CPDataStructure writer(8, kFields, 0, 64);
    Record r;
    r.b[0] = 1;
    r.b[1] = 9;
    int16_t sh = -3;
    std::memcpy(r.b + 2, &sh, 2);
    CPDate date = CPMakeDate(15, 3, 2024);
    std::memcpy(r.b + 12, &date, 4);
    double v = 2.5;
    std::memcpy(r.b + 20, &v, 8);
    Set(writer, r, 7, "Caf\x8e"); // "Café" in Mac Roman
    r.b[60] = 0x8E;
    // Both sides are given the same format; the values must survive whichever byte order it uses.
    for (CPDataFormat format : {CPNativeDataFormat(), CPMacResourceDataFormat(), CPWindowsDataFormat()}) {
        CPHandleStream stream;
        writer.WriteRecordToStream(r.b, stream, &format);
        stream.SetMarker(0, kCPFromStart);
        CPDataStructure reader(6, kOlder, 0, 64);
        Record back;
        // The filling shows whether "amnt", a number for the writer and a long for the reader, is
        // left alone.
        std::memset(back.b + 20, 0x11, 8);
        reader.ReadRecordFromStream(stream, back.b, &format);
        // The marker ends at the end of the stream, so the entries that were passed over were
        // consumed too.
        EXPECT_EQ(stream.GetMarker(), stream.GetLength());
        EXPECT_EQ(back.b[0], 1);
        EXPECT_EQ(back.b[1], 0); // 'enum' values do not travel
        EXPECT_EQ(back.b[20], 0x11); // typed otherwise: untouched
        EXPECT_EQ(std::memcmp(back.b + 12, &date, 4), 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back.b + 29), back.b[28]), "Caf\x8e");
        EXPECT_EQ(back.b[60], 0x8E);
    }
}

TEST(CPDataStructure, FlipTwiceRestoresAllButColours)
{
    std::vector<CPSchemaField> fields(kFields, kFields + 8);
    fields.push_back({C("colr"), kCPFieldColr, 50, 6, 6});
    CPDataStructure s(9, fields, 0, 64);
    Record r;
    for (int i = 0; i < 64; ++i)
        r.b[i] = uint8_t(i + 1);
    Record before = r;
    s.FlipRecord(r.b);
    // Bytes 2 and 3 hold 3 and 4 and change places; the long at 4 turns from 5, 6, 7, 8 into 8, 7,
    // 6, 5.
    EXPECT_EQ(r.b[2], before.b[3]);
    EXPECT_EQ(r.b[4], before.b[7]);
    s.FlipRecordForRead(r.b);
    // The comparison stops at byte 50, where the colour begins: its six bytes come back as zeros.
    EXPECT_EQ(std::memcmp(r.b, before.b, 50), 0);
    EXPECT_EQ(std::vector<unsigned char>(r.b + 50, r.b + 56), std::vector<unsigned char>(6, 0));
}

class NamedSchema : public CPDataStructure {
public:
    // The field count comes from the names, not from the table, so one name can be used with the
    // eight-field table. There must not be more names than entries.
    NamedSchema(std::vector<std::string> names, std::span<const CPSchemaField> fields)
        : CPDataStructure(int16_t(names.size()), fields), fNames(std::move(names))
    {
    }
    StringPtr GetFieldName(int16_t field, StringPtr out) override { return CPSetPString(out, fNames[size_t(field - 1)]); }

private:
    std::vector<std::string> fNames;
};

TEST(CPDataStructure, SQLColumnNames)
{
    // Accents are dropped, the degree sign becomes "o", and a run such as space and parenthesis
    // gives one underscore. A closing sign adds nothing: "Titre ?" keeps just the underscore of
    // its space.
    struct Case {
        const char* display;
        const char* column;
    } cases[] = {
        {"Date d'\x8e" "ch\x8e" "ance", "Date_d_echeance"},
        {"N\xa1 du premier", "No_du_premier"},
        {"Pr\x8esentations (compte)", "Presentations_compte"},
        {"Titre ?", "Titre_"},
    };
    for (const Case& c : cases) {
        NamedSchema s({c.display}, kFields);
        Str255 name, def;
        // Both start at values the method must not leave in place.
        bool notNull = true;
        int16_t key = 5;
        s.GetSQLColumnName(1, name, notNull, def, key);
        EXPECT_EQ(std::string(CPPStringView(name)), c.column);
        EXPECT_FALSE(notNull);
        EXPECT_EQ(key, 0);
    }
}

TEST(CPDataStructure, SQLTableScriptOfOneText)
{
    constexpr CPSchemaField one[] = {{C("name"), kCPFieldPStr, 0, 32, 32}};
    NamedSchema s({"Nom"}, one);
    CPHandleStream bytes;
    // Bytes already in the stream have to stay in front of the script.
    bytes.WriteBytes("KEEP", 4);
    CPTextStream text(bytes);
    Str255 table;
    s.WriteSQLTableScript(CPSetPString(table, "t"), text, true, true, 0);
    std::string got(*bytes.GetHandle(), bytes.GetLength());
    EXPECT_EQ(got, "KEEP"
                   "DROP TABLE IF EXISTS `t`;\r"
                   "CREATE TABLE `t` (\r"
                   "  `id` int(11) NOT NULL auto_increment,\r"
                   "  `Nom` varchar(32),\r"
                   "  UNIQUE KEY `id` (`id`)\r"
                   ");\r");
    // Without fields nor id nothing before the script is taken back.
    NamedSchema none({}, {});
    CPHandleStream b2;
    // These bytes end with a comma and a line end, just as a column line does. With no column
    // written, dropping the last comma of the list must not reach back into them.
    b2.WriteBytes("X,\r", 3);
    CPTextStream t2(b2);
    none.WriteSQLTableScript(table, t2, false, false, 5);
    EXPECT_EQ(std::string(*b2.GetHandle(), b2.GetLength()), "X,\rCREATE TABLE `t` (\r);\r");
}

} // namespace

namespace {

// Counts the records read from storage.
class ReadCountingSet : public CPResourceSet {
public:
    using CPResourceSet::CPResourceSet;
    uint32_t ReadResource(ResID id, void* buffer, int32_t count) override
    {
        ++reads;
        return CPResourceSet::ReadResource(id, buffer, count);
    }
    int reads = 0;
};

// The name is field 1 but takes no room in the record, so the number at offset 0 is field 2 and
// the text at offset 2 is field 3, which fills the 8 bytes.
constexpr CPSchemaField kHeldRecordFields[] = {
    CPResourceNameField(),
    {C("numb"), kCPFieldShrt, 0, 2, 2},
    {C("text"), kCPFieldPStr, 2, 6, 6},
};

} // namespace

TEST(CPResourceStructure, HeldRecordsAreReadOnceAndAWriteIsSeen)
{
    MemoryResourceStorage storage;
    ReadCountingSet set(&storage, CPFourCC("TEST"), 8);
    CPResourceStructure schema(&set, 3, kHeldRecordFields, 274, 8);
    const int16_t seven = 7, nine = 9, fortyTwo = 42, five = 5;
    // Byte 2 is the length of the text, so the record reads "ab"; the number is copied over bytes
    // 0 and 1 in native order.
    unsigned char a[8] = {0, 0, 2, 'a', 'b'}, b[8] = {};
    std::memcpy(a, &seven, 2);
    std::memcpy(b, &nine, 2);
    Str255 name;
    set.AddResource(1, CPSetPString(name, "A"), a, 8);
    set.AddResource(2, CPSetPString(name, "B"), b, 8);
    // The structure is handed the address of an id where a plain schema takes the address of the
    // record.
    auto text = [&](ResID id, int16_t field) {
        Str255 out;
        return std::string(CPPStringView(schema.GetFieldText(&id, field, out, false)));
    };
    // Set back to zero so that reads made while adding the records don't count.
    set.reads = 0;
    schema.HoldRecords(true);
    EXPECT_EQ(text(1, 2), "7");
    EXPECT_EQ(text(1, 3), "ab");
    EXPECT_EQ(set.reads, 1) << "the fields of a held record come from one read";
    EXPECT_EQ(text(2, 2), "9");
    ResID id = 1;
    unsigned char value[2];
    std::memcpy(value, &fortyTwo, 2);
    schema.SetFieldBytes(&id, 2, value);
    EXPECT_EQ(text(1, 2), "42") << "a write through the structure is seen";
    schema.HoldRecords(false);
    unsigned char other[8] = {};
    std::memcpy(other, &five, 2);
    // This write goes straight to the set, past the structure, so "5" can be seen only if no held
    // copy is used any more.
    set.WriteResource(1, other, 8);
    EXPECT_EQ(text(1, 2), "5") << "released, every read goes to storage";
}
