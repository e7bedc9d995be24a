/*
 * Writes and reads fields separated by tabs, semicolons or commas and grouped in records, and
 * checks that counting and seeking agree with reading. A test either puts raw bytes in a memory
 * stream or writes rows through the stream under test, then rewinds and reads field by field.
 * ReadField reports two things: whether the field closes its record, and, as its result, whether
 * the text is at its end. The formatted stream and the byte stream beneath share one marker, so
 * rewinding is needed before reading back. Records and fields are numbered from 1.
 */
#include "storage/CPCSVStream.h"
#include "storage/CPQIFStream.h"
#include "storage/CPTabCrStream.h"
#include "storage/CPTextStream.h"

#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "storage/CPHandleStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace CPDelimitedStreamTest {

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The handle stays locked while its bytes are copied. A stream without a handle gives an empty
// string.
std::string Contents(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    CPHandleLock lock(h);
    return h ? std::string(lock.GetPtr(), CPGetHandleSize(h)) : std::string();
}

// A handle stream holding the bytes, marker at 0.
struct Text {
    // Writing leaves the marker at the end, so it is set back for the reader.
    explicit Text(const std::string& bytes)
    {
        stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
        stream.SetMarker(0, kCPFromStart);
    }
    CPHandleStream stream;
};

// The last field of a row carries the end-of-record flag. A row without fields would write nothing
// at all, which is why the tests give an empty record as one empty field.
void WriteRows(CPFormattedStream& out, const Rows& rows)
{
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            out.WriteField(CPPString(row[i].c_str()), i + 1 == row.size());
}

// Every field from the start, grouped by the end-of-record report.
Rows ReadRows(CPFormattedStream& in)
{
    in.SetMarker(0, kCPFromStart);
    Rows rows;
    std::vector<std::string> row;
    for (;;) {
        Str255 text;
        bool endOfRecord = false;
        const bool end = in.ReadField(text, endOfRecord);
        // The field is kept before the end is tested, because the end is reported together with
        // the last field.
        row.emplace_back(CPPStringView(text));
        if (endOfRecord) {
            rows.push_back(row);
            row.clear();
        }
        if (end)
            break;
    }
    // Keeps fields whose record end was never reported, so that such an error shows up in the
    // comparison.
    if (!row.empty())
        rows.push_back(row);
    return rows;
}

// ---------------------------------------------------------------- tab/CR

TEST(CPTabCrStreamTest, EmptyStreamIsOneEmptyRecord)
{
    Text t("");
    CPTabCrStream tab(t.stream);
    EXPECT_EQ(1u, tab.CountRecords(true));
    Str255 text;
    // A length left over from before; reading an empty field has to set it to 0.
    text[0] = 3;
    bool endOfRecord = false;
    EXPECT_TRUE(tab.ReadField(text, endOfRecord));
    EXPECT_TRUE(endOfRecord);
    EXPECT_EQ(0, text[0]);
}

TEST(CPTabCrStreamTest, RecordsAndFields)
{
    Text t("a\tb\r\nc\td");
    CPTabCrStream tab(t.stream);
    // The marker starts in the middle, on the CR at byte 3, yet both counts give 2: counting
    // covers the whole text. With true the marker returns to 3, with false it stays at the end,
    // byte 8.
    t.stream.SetMarker(3, kCPFromStart);
    EXPECT_EQ(2u, tab.CountRecords(true));
    EXPECT_EQ(3u, tab.GetMarker());
    EXPECT_EQ(2u, tab.CountRecords(false));
    EXPECT_EQ(8u, tab.GetMarker());

    ASSERT_TRUE(tab.SeekRecord(2));
    // "a", tab, "b", CR and LF take bytes 0 to 4, so record 2 starts at 5, past both line-end
    // bytes.
    EXPECT_EQ(5u, tab.GetMarker());
    bool end = false;
    EXPECT_EQ(2u, tab.CountFields(true, end));
    EXPECT_TRUE(end); // the last record: its last field ends the text
    EXPECT_EQ(5u, tab.GetMarker());
    ASSERT_TRUE(tab.SeekRecord(1));
    EXPECT_EQ(2u, tab.CountFields(true, end));
    EXPECT_FALSE(end);
    ASSERT_TRUE(tab.SeekRecord(2));
    EXPECT_FALSE(tab.SeekRecord(3));
    EXPECT_TRUE(tab.SeekRecord(1));
    EXPECT_EQ(0u, tab.GetMarker());

    // Fields are counted from the record the marker stands in, here the first, at byte 0.
    EXPECT_TRUE(tab.SeekField(2));
    Str255 text;
    bool endOfRecord;
    tab.ReadField(text, endOfRecord);
    EXPECT_EQ("b", CPPStringView(text));
    EXPECT_TRUE(endOfRecord);
    tab.SetMarker(0, kCPFromStart);
    // Record 1 has two fields. The search must stop at its end instead of going on to "c" in the
    // next record.
    EXPECT_FALSE(tab.SeekField(3));

    // A lone LF ends a record for counting and seeking as for reading.
    Text lf("a\tb\nc\td");
    CPTabCrStream tabLF(lf.stream);
    EXPECT_EQ(2u, tabLF.CountRecords(true));
    EXPECT_EQ((Rows{{"a", "b"}, {"c", "d"}}), ReadRows(tabLF));
    ASSERT_TRUE(tabLF.SeekRecord(2));
    EXPECT_EQ(4u, tabLF.GetMarker());
    EXPECT_FALSE(tabLF.SeekRecord(3));
    tabLF.SetMarker(0, kCPFromStart);
    EXPECT_FALSE(tabLF.SeekField(3));
    // A final CR opens no extra record.
    Text last("a\rb\r");
    CPTabCrStream tabLast(last.stream);
    EXPECT_EQ(2u, tabLast.CountRecords(true));
    EXPECT_FALSE(tabLast.SeekRecord(3));
}

TEST(CPTabCrStreamTest, WritesAndReadsBackWithEveryLineEnd)
{
    // A record of one empty field is just a line end, and quotes are ordinary characters in this
    // format: they are written as they stand.
    const Rows rows = {{"a", "", "c"}, {""}, {"x y", "\"q\"", ""}, {"end"}};
    for (bool crOnly : {true, false}) {
        CPHandleStream out;
        CPTabCrStream tab(out, crOnly);
        WriteRows(tab, rows);
        const std::string eol = crOnly ? "\r" : "\r\n";
        EXPECT_EQ("a\t\tc" + eol + eol + "x y\t\"q\"\t" + eol + "end" + eol, Contents(out));
        EXPECT_EQ(rows, ReadRows(tab));
        EXPECT_EQ(4u, tab.CountRecords(true));
    }
    // Records ended by LF alone read back the same field by field.
    Text lf("a\t\tc\n\nx y\t\"q\"\t\nend\n");
    CPTabCrStream tab(lf.stream);
    EXPECT_EQ(rows, ReadRows(tab));
}

TEST(CPTabCrStreamTest, CountsPastSixteenBits)
{
    // 40,000 lines must not wrap to a negative or small count.
    CPHandleStream out;
    CPTabCrStream tab(out, true);
    // As a signed 16-bit number 40,000 would come out as -25,536.
    for (int i = 1; i <= 40000; ++i) {
        tab.WriteField(CPPString(std::to_string(i).c_str()), false);
        tab.WriteField(CPPString("x"), true);
    }
    // The count leaves the marker at the end, so the seek that follows has to find its way from
    // the start again.
    EXPECT_EQ(40000u, tab.CountRecords(false));
    ASSERT_TRUE(tab.SeekRecord(40000));
    Str255 text;
    bool endOfRecord;
    tab.ReadField(text, endOfRecord);
    EXPECT_EQ("40000", CPPStringView(text));
    EXPECT_FALSE(tab.SeekRecord(40001));

    CPHandleStream csvOut;
    CPCSVStream csv(csvOut, ';', false);
    for (int i = 0; i < 40000; ++i)
        csv.WriteField(CPPString("v"), true);
    EXPECT_EQ(40000u, csv.CountRecords(false));
}

TEST(CPFormattedStreamTest, FixedWidthFields)
{
    CPHandleStream out;
    CPTabCrStream tab(out, true);
    // The fourth argument chooses the side: false pads in front, giving "000abc", true pads
    // behind, giving "abc000". A longer text keeps its first six characters, and an empty one
    // becomes two spaces.
    tab.WriteFixedWidthField(CPPString("abc"), false, 6, false, '0');
    tab.WriteFixedWidthField(CPPString("abc"), false, 6, true, '0');
    tab.WriteFixedWidthField(CPPString("lmnopqrs"), false, 6, true, '0');
    tab.WriteFixedWidthField(CPPString(""), true, 2, true, ' ');
    EXPECT_EQ("000abc\tabc000\tlmnopq\t  \r", Contents(out));
}

// ---------------------------------------------------------------- CSV

TEST(CPCSVStreamTest, QuotedFieldsAndSettings)
{
    CPHandleStream out;
    CPCSVStream csv(out, ';', true);
    csv.WriteField(CPPString("a"), false);
    csv.WriteField(CPPString("b;c"), true);
    EXPECT_EQ("\"a\";\"b;c\"\r\n", Contents(out));
    EXPECT_EQ((Rows{{"a", "b;c"}}), ReadRows(csv));

    // Both setters return the value they replace, so a caller can put it back: quoting was true
    // from the constructor, the separator was ';' and then ','.
    EXPECT_TRUE(csv.SetQuoting(false));
    EXPECT_EQ(';', csv.SetSeparator(','));
    EXPECT_EQ(',', csv.SetSeparator(','));
    EXPECT_FALSE(csv.SetQuoting(false));
}

TEST(CPCSVStreamTest, WriterFollowsRfc4180)
{
    struct Case {
        std::string text;
        bool quoting;
        std::string written;
    };
    // Without the quoting setting a field is still quoted when it holds the separator, a quote or
    // a line end. "a;b" stays bare because the separator here is a comma. A lone quote becomes
    // four: the opening one, the doubled one and the closing one.
    const std::vector<Case> cases = {
        {"plain", false, "plain"},
        {"plain", true, "\"plain\""},
        {"", false, ""},
        {"", true, "\"\""},
        {"say \"hi\"", true, "\"say \"\"hi\"\"\""},
        {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"a,b", false, "\"a,b\""},
        {"a;b", false, "a;b"},
        {"two\r\nlines", false, "\"two\r\nlines\""},
        {"lf\nonly", false, "\"lf\nonly\""},
        {"\"", false, "\"\"\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPHandleStream out;
        CPCSVStream csv(out, ',', c.quoting);
        csv.WriteField(CPPString(c.text.c_str()), false);
        csv.WriteField(CPPString("z"), true);
        EXPECT_EQ(c.written + (c.quoting ? ",\"z\"\r\n" : ",z\r\n"), Contents(out));
        EXPECT_EQ((Rows{{c.text, "z"}}), ReadRows(csv));
    }
}

TEST(CPCSVStreamTest, ReadsBackWithEveryLineEndAndEmptyFields)
{
    // The second record holds a quote, the separator and a CR. Those fields are quoted under
    // either setting, so the CR inside must not raise the count above 4 or cut the field short.
    const Rows rows = {{"", "a", ""}, {"quote \" inside", "semi;colon", "line\rbreak"}, {""}, {"last", "x"}};
    for (bool quoting : {true, false}) {
        SCOPED_TRACE(quoting);
        CPHandleStream out;
        CPCSVStream csv(out, ';', quoting);
        WriteRows(csv, rows);
        EXPECT_EQ(rows, ReadRows(csv));
        EXPECT_EQ(4u, csv.CountRecords(true));
        ASSERT_TRUE(csv.SeekRecord(2));
        bool end;
        EXPECT_EQ(3u, csv.CountFields(true, end));
        ASSERT_TRUE(csv.SeekField(3));
        Str255 text;
        bool endOfRecord;
        csv.ReadField(text, endOfRecord);
        EXPECT_EQ("line\rbreak", CPPStringView(text));
        EXPECT_TRUE(endOfRecord);
    }
    for (const char* eol : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(eol);
        const std::string e = eol;
        // The first line begins and ends with a separator and so has three fields. In the second,
        // the doubled quote and the semicolon belong to the quoted field, which reads x";y. Two
        // line ends in a row make a record with one empty field.
        Text t(";a;" + e + "\"x\"\";y\";;" + e + e + "last;\"x\"" + e);
        CPCSVStream csv(t.stream, ';', true);
        EXPECT_EQ((Rows{{"", "a", ""}, {"x\";y", "", ""}, {""}, {"last", "x"}}), ReadRows(csv));
    }
}

// A last field after the separator is kept when the text has no final line
// end, and the end is reported with the last field, never one field late.
TEST(CPFormattedStreamTest, LastFieldOfATextWithoutLineEnd)
{
    // `fields` is the count for the first record. In the fifth case that is "x" alone, hence 1,
    // although the record after it has three.
    const struct {
        std::string bytes;
        Rows rows;
        uint32_t fields;
    } cases[] = {
        {"a;b;", {{"a", "b", ""}}, 3},
        {"a;b", {{"a", "b"}}, 2},
        {"a;", {{"a", ""}}, 2},
        {";", {{"", ""}}, 2},
        {"x\r\na;\"b\";", {{"x"}, {"a", "b", ""}}, 1},
        {"a;b\r\n", {{"a", "b"}}, 2},
        {"a;b;\r", {{"a", "b", ""}}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Text t(c.bytes);
        CPCSVStream csv(t.stream, ';', true);
        EXPECT_EQ(c.rows, ReadRows(csv));
        EXPECT_EQ(uint32_t(c.rows.size()), csv.CountRecords(true));
        csv.SetMarker(0, kCPFromStart);
        bool end = false;
        EXPECT_EQ(c.fields, csv.CountFields(true, end));
        // `end` is true only when the counted record is the last one; a line end after it makes no
        // difference.
        EXPECT_EQ(c.rows.size() == 1, end);
        // Seeking the last field of the last record finds it.
        ASSERT_TRUE(csv.SeekRecord(uint32_t(c.rows.size())));
        ASSERT_TRUE(csv.SeekField(uint32_t(c.rows.back().size())));
        Str255 text;
        bool endOfRecord = false;
        EXPECT_TRUE(csv.ReadField(text, endOfRecord));
        EXPECT_EQ(c.rows.back().back(), CPPStringView(text));
        EXPECT_TRUE(endOfRecord);
    }
    Text tab("a\tb\t");
    CPTabCrStream tabStream(tab.stream);
    EXPECT_EQ((Rows{{"a", "b", ""}}), ReadRows(tabStream));
}

// A quoted field longer than 255 bytes, with separators, line ends and
// doubled quotes inside, is one field: the later columns stay in place.
TEST(CPCSVStreamTest, LongQuotedFieldsKeepTheColumns)
{
    // Ten lines of 19 bytes and thirty of 20 make 790 bytes, the é taking two; this is far beyond
    // what a Str255 can hold.
    std::string note;
    for (int i = 0; i < 40; ++i)
        note += "ligne " + std::to_string(i) + "; \"cit\u00E9e\"\r\n";
    ASSERT_GT(note.size(), 600u);
    CPHandleStream out;
    CPCSVStream csv(out, ';', true);
    csv.WriteField(CPPString("1"), false);
    // Written through the quoting writer so that the file is what an
    // RFC 4180 writer makes of a long note.
    out.WriteByte('"');
    for (char ch : note) {
        if (ch == '"')
            out.WriteByte('"');
        out.WriteByte(uint8_t(ch));
    }
    out.WriteBytes("\";12,50\r\n2;\"\";0\r\n", 17);

    // A field returns at most its first 255 bytes, counted after doubled quotes are undone. The
    // rest must still be consumed, or its semicolons and line ends would appear as extra fields
    // and records.
    std::string kept;
    for (char ch : note)
        if (kept.size() < 255)
            kept += ch;
    EXPECT_EQ((Rows{{"1", kept, "12,50"}, {"2", "", "0"}}), ReadRows(csv));
    EXPECT_EQ(2u, csv.CountRecords(true));
    csv.SetMarker(0, kCPFromStart);
    bool end;
    // Counting has to skip the separators inside the long field as reading does: three fields, not
    // forty more.
    EXPECT_EQ(3u, csv.CountFields(true, end));
    ASSERT_TRUE(csv.SeekRecord(2));
    ASSERT_TRUE(csv.SeekField(3));
    Str255 text;
    bool endOfRecord;
    EXPECT_TRUE(csv.ReadField(text, endOfRecord));
    EXPECT_EQ("0", CPPStringView(text));
}

// Python's csv module must read the rows written.
TEST(CPCSVStreamTest, PythonCsvReadsWhatIsWritten)
{
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    const Rows rows = {{"id", "name", "note"},
                       {"1", "Dupont; Fils", "il dit \"bonjour\""},
                       {"2", "", "deux\r\nlignes"},
                       {"3", "a,b", "\""},
                       {"", "", ""}};
    // One round quotes every field, the other just those that need it.
    for (const auto& [separator, quoting] : {std::pair{';', true}, std::pair{',', false}}) {
        SCOPED_TRACE(separator);
        CPHandleStream out;
        CPCSVStream csv(out, separator, quoting);
        WriteRows(csv, rows);

        const fs::path path =
            fs::temp_directory_path() / ("qlm-csv-" + std::to_string(reinterpret_cast<uintptr_t>(&out)) + ".csv");
        {
            // Binary mode keeps CR and LF as written, and the inner block closes the file before
            // Python opens it.
            std::ofstream file(path, std::ios::binary);
            file << Contents(out);
        }
        // Each field hex-encoded, fields joined by spaces, one row a line.
        const std::string command =
            "python3 -c \"import csv,sys\n"
            "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
            "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
            "        print(' '.join('x' + v.encode('latin-1').hex() for v in row))\" '" +
            path.string() + "' '" + separator + "'";
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        std::string output;
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        // The exit status is checked too, so an error raised in the script fails the test.
        EXPECT_EQ(0, pclose(pipe));
        fs::remove(path);

        std::string expected;
        for (const auto& row : rows) {
            for (size_t i = 0; i < row.size(); ++i) {
                expected += i ? " x" : "x";
                // The unsigned type keeps bytes from 80 up at two digits. As an example, "a,b"
                // becomes "x612c62", and the row of three empty fields becomes "x x x".
                for (unsigned char c : row[i]) {
                    char hex[3];
                    std::snprintf(hex, sizeof hex, "%02x", c);
                    expected += hex;
                }
            }
            expected += "\n";
        }
        EXPECT_EQ(expected, output);
    }
}

// ---------------------------------------------------------------- QIF

TEST(CPQIFStreamTest, CountsAndSeeksRecords)
{
    // A line holding just a caret ends a record. "D1", "T2" and "^" with their CRs take bytes 0 to
    // 7, so record 2 starts at 8; the last caret opens no third record.
    Text t("D1\rT2\r^\rD3\r^\r");
    CPQIFStream qif(t.stream);
    EXPECT_EQ(2u, qif.CountRecords(true));
    EXPECT_EQ(0u, qif.GetMarker());
    ASSERT_TRUE(qif.SeekRecord(2));
    EXPECT_EQ(8u, qif.GetMarker());
    EXPECT_FALSE(qif.SeekRecord(3));

    // The first caret is followed by text instead of a line end, and no second record may be found
    // past it.
    Text bad("D1\r^x\tD3\r^\r");
    CPQIFStream qifBad(bad.stream);
    EXPECT_FALSE(qifBad.SeekRecord(2));
}

// Counts the bytes read through it.
class CountingStream : public CPForwardingStream {
public:
    explicit CountingStream(CPStream& stream) : CPForwardingStream(stream) {}
    void Read(void* destination, uint32_t& count) override
    {
        CPForwardingStream::Read(destination, count);
        // Added after the call, because `count` is passed by reference and then holds what the
        // read gave back.
        read += count;
    }
    uint64_t read = 0;
};

TEST(CPFormattedStreamTest, RecordsSoughtOneAfterTheOtherCostOnePass)
{
    std::string tab, qif;
    for (int i = 1; i <= 2000; ++i) {
        tab += "nom " + std::to_string(i) + "\t" + std::to_string(i) + "\r";
        qif += "PTiers " + std::to_string(i) + "\r\nT" + std::to_string(i) + "\r\n^\r\n";
    }
    for (bool isQIF : {false, true}) {
        SCOPED_TRACE(isQIF ? "QIF" : "tab/CR");
        Text text(isQIF ? qif : tab);
        CountingStream counted(text.stream);
        std::unique_ptr<CPFormattedStream> stream;
        if (isQIF)
            stream = std::make_unique<CPQIFStream>(counted);
        else
            stream = std::make_unique<CPTabCrStream>(counted, true);
        // Counting reads the whole text, so the byte count is cleared after it and covers the
        // seeks and reads alone.
        const uint32_t records = stream->CountRecords(true);
        counted.read = 0;
        // If each seek walked from the start, 2000 records would cost about 1000 times the text.
        // The limit of 200 below lies well under that, so the stream has to go on from the record
        // it found last.
        for (uint32_t r = 1; r <= records; ++r) {
            ASSERT_TRUE(stream->SeekRecord(r)) << r;
            Str255 field;
            bool endOfRecord = false;
            stream->ReadField(field, endOfRecord);
            if (r == 1500) {
                EXPECT_EQ(std::string(CPPStringView(field)), isQIF ? "PTiers 1500" : "nom 1500");
            }
        }
        // Chunks of 256 bytes a field at most: a bounded multiple of the text, not of its square.
        EXPECT_LT(counted.read, uint64_t(text.stream.GetLength()) * 200) << counted.read;
        // Backwards, and after a write through the view, the walk starts over and still finds its record.
        ASSERT_TRUE(stream->SeekRecord(3));
        Str255 field;
        bool endOfRecord = false;
        stream->ReadField(field, endOfRecord);
        EXPECT_EQ(std::string(CPPStringView(field)), isQIF ? "PTiers 3" : "nom 3");
        stream->SetMarker(0, kCPFromStart);
        // The text changes at its start, so positions remembered from earlier seeks can no longer
        // be relied on.
        stream->WriteField(CPPString("X"), true);
        ASSERT_TRUE(stream->SeekRecord(3));
    }
}

TEST(CPQIFStreamTest, FieldsReadBackWhatIsWritten)
{
    CPHandleStream out;
    CPQIFStream qif(out);
    // Fields are written quoted, with commas between them. When reading fields a record ends with
    // its line; the caret lines matter to counting and seeking records. A field holding just a
    // caret comes back as ordinary text.
    const Rows rows = {{"D01/02/2024", "T-12,50", "P\"Chez Paul\""}, {""}, {"^"}};
    WriteRows(qif, rows);
    EXPECT_EQ("\"D01/02/2024\",\"T-12,50\",\"P\"\"Chez Paul\"\"\"\r\n\"\"\r\n\"^\"\r\n", Contents(out));
    EXPECT_EQ(rows, ReadRows(qif));

    qif.SetMarker(0, kCPFromStart);
    bool end;
    EXPECT_EQ(3u, qif.CountFields(true, end));
    EXPECT_TRUE(qif.SeekField(3));
    qif.SetMarker(0, kCPFromStart);
    // The first line has three fields; the search must not take the next line's field as the
    // fourth.
    EXPECT_FALSE(qif.SeekField(4));

    // A lone LF does not end a QIF record.
    Text lf("a\nb,c\r");
    CPQIFStream qifLF(lf.stream);
    Str255 text;
    bool endOfRecord;
    // The LF does end the field, so the text is "a", but the record goes on: the flag stays false.
    qifLF.ReadField(text, endOfRecord);
    EXPECT_EQ("a", CPPStringView(text));
    EXPECT_FALSE(endOfRecord);
}

// ---------------------------------------------------------------- plain text

TEST(CPTextStreamTest, TextLinesAndNumbers)
{
    CPHandleStream out;
    CPTextStream text(out);
    text.WriteText(CPPString("n = "));
    // The smallest value is written as a subtraction because 2147483648 does not fit an int. It
    // has no positive counterpart, so a writer that negates first in 32 bits would fail on it.
    for (int32_t v : {0, 7, -42, 2147483647, int32_t(-2147483647 - 1)}) {
        text.WriteNumber(v);
        text.WriteText(CPPString(" "));
    }
    text.WriteLineEnd();
    // Each number is followed by a space, hence the one before the line end, which is a single CR.
    EXPECT_EQ("n = 0 7 -42 2147483647 -2147483648 \r", Contents(out));
    EXPECT_EQ(Contents(out).size(), text.GetLength());
}

} // namespace

} // namespace CPDelimitedStreamTest
