/*
 * Exercises the stream classes over memory, a fixed block and a file, first through raw bytes and
 * markers, then through typed values, delimited fields and whole records. Where the behaviour
 * should be the same, one body runs over several stream kinds, and where they differ, such as
 * growth or a read past the end, each kind has its own case. A stream has a single marker that
 * reads and writes both move, so most tests write, put the marker back and then read. The file
 * tests also compare against the disk or a second fork, because written bytes can wait in a buffer
 * until a flush or close.
 */
#include "core/CPStream.h"

#include "core/CPDataFormat.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPPtrStream.h"
#include "storage/CPQIFStream.h"
#include "storage/CPTabCrStream.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPProcessIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CPStreamTest {

namespace fs = std::filesystem;

namespace {

std::string BytesOf(Handle h)
{
    CPHandleLock lock(h);
    // A null handle gives an empty string, just as an empty handle does. Tests that need to tell
    // them apart check the handle itself.
    return h ? std::string(lock.GetPtr(), CPGetHandleSize(h)) : std::string();
}

std::string Contents(CPHandleStream& stream) { return BytesOf(stream.GetHandle()); }

CPPString P(const char* text) { return CPPString(text); }

// Runs body and expects a CPException with the code.
void ExpectCode(int16_t code, const std::function<void()>& body)
{
    // Only CPException is caught, so any other exception reaches the test framework and fails the
    // test there. Failures recorded here do not stop the calling test.
    try {
        body();
        ADD_FAILURE() << "no exception, expected " << code;
    } catch (const CPException& e) {
        EXPECT_EQ(code, e.GetCode());
    }
}

// A fresh folder under the temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // The object's address in the name keeps two folders that are alive in one process apart.
        fPath = fs::temp_directory_path() /
                ("qlm-streams-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)));
        // A folder left by an earlier run may have the same name, and its files would upset tests
        // that expect a file to be absent.
        fs::remove_all(fPath);
        fs::create_directories(fPath);
    }
    ~TempFolder()
    {
        // With an error code, remove_all reports a failure without throwing. An exception leaving
        // a destructor would end the process.
        std::error_code ec;
        fs::remove_all(fPath, ec);
    }
    const fs::path& Path() const { return fPath; }
    // An empty name gives the spec of the folder itself. The file need not exist, nor even its
    // parent folder, as the test for a missing parent relies on.
    CPFileSpec Spec(const std::string& name = {}) const
    {
        CPFileSpec spec{};
        const std::string path = name.empty() ? fPath.string() : (fPath / name).string();
        CPPString text(path.c_str());
        EXPECT_TRUE(CPPathToFileSpec(text, spec)) << path;
        return spec;
    }

private:
    fs::path fPath;
};

// ---------------------------------------------------------------- handle stream

TEST(CPHandleStreamTest, WithoutHandleIsEmptyAndGetsOneOnDemand)
{
    CPHandleStream stream(false, true);
    EXPECT_EQ(nullptr, stream.GetHandle());
    EXPECT_EQ(0u, stream.GetLength());
    char buffer[4];
    // The count goes in as the number of bytes wanted and comes back as the number delivered.
    // Reading at the end of a handle stream gives 0 and no exception, whereas the file stream
    // throws.
    uint32_t count = 4;
    stream.Read(buffer, count);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, stream.CopyHandle());

    // A mode-1 marker gives it a handle grown with zero bytes.
    stream.SetMarker(10, kCPFromStart);
    ASSERT_NE(nullptr, stream.GetHandle());
    EXPECT_EQ(std::string(10, '\0'), Contents(stream));
    EXPECT_EQ(10u, stream.GetMarker());
}

TEST(CPHandleStreamTest, MarkerModesAndGrowth)
{
    CPHandleStream stream;
    stream.WriteBytes("abc", 3);
    stream.SetMarker(2, kCPFromStart);
    // Writing at 2 replaces the "c" and then extends the handle from 3 to 6 bytes.
    stream.WriteBytes("WXYZ", 4);
    EXPECT_EQ("abWXYZ", Contents(stream));
    EXPECT_EQ(6u, stream.GetMarker());

    // On a handle stream a positive offset counts back from the end: 6 - 2 = 4. The file stream
    // tests use negative offsets for the same purpose.
    stream.SetMarker(2, kCPFromEnd);
    EXPECT_EQ(4u, stream.GetMarker());
    // A move that would end before the start stops at 0, both from the end and from the mark.
    stream.SetMarker(100, kCPFromEnd);
    EXPECT_EQ(0u, stream.GetMarker());
    stream.SetMarker(-5, kCPFromMark);
    EXPECT_EQ(0u, stream.GetMarker());

    // A relative move past the end grows the handle.
    stream.SetMarker(2, kCPFromEnd);
    // From 4, three more bytes lead to 7 in a handle of 6, so one byte is added.
    stream.SetMarker(3, kCPFromMark);
    EXPECT_EQ(7u, stream.GetLength());
    EXPECT_EQ(7u, stream.GetMarker());

    // Cutting the handle below the marker pulls the marker back from 7 to the new end.
    stream.SetLength(3);
    EXPECT_EQ(3u, stream.GetMarker());
    EXPECT_EQ("abW", Contents(stream));
}

TEST(CPHandleStreamTest, SetHandleAndCopy)
{
    CPHandleStream stream;
    stream.WriteBytes("hello", 5);
    Handle copy = stream.CopyHandle();
    EXPECT_EQ("hello", BytesOf(copy));
    EXPECT_NE(copy, stream.GetHandle());

    // Not owned: the stream leaves it alone when replaced or destroyed.
    stream.SetHandle(copy, false);
    EXPECT_EQ(0u, stream.GetMarker());
    EXPECT_EQ(copy, stream.GetHandle());
    // SetHandle put the marker at 0, so without this move the "!" would overwrite the "h".
    stream.SetMarker(0, kCPFromEnd);
    stream.WriteBytes("!", 1);
    // Setting the same handle again keeps its bytes, including the added "!", and only resets the
    // marker.
    stream.SetHandle(copy, false);
    EXPECT_EQ(0u, stream.GetMarker());
    {
        // The inner block ends the borrower's life before the handle is examined, which shows that
        // its destructor did not dispose of the handle.
        CPHandleStream borrower(copy, false);
        EXPECT_EQ(6u, borrower.GetLength());
    }
    EXPECT_EQ("hello!", BytesOf(copy));
    // Neither stream owns this handle, so the test has to release it.
    CPDisposeHandle(copy);
}

// ---------------------------------------------------------------- pointer stream

TEST(CPPtrStreamTest, NeverGrows)
{
    char block[8] = {};
    CPPtrStream stream(block, sizeof block);
    stream.SetMarker(4, kCPFromStart);
    // Only 4 of the 10 bytes fit after the marker in a block of 8. Write reports this through the
    // count and does not throw.
    uint32_t count = 10;
    stream.Write("0123456789", count);
    EXPECT_EQ(4u, count);
    EXPECT_EQ(8u, stream.GetMarker());
    EXPECT_EQ(0, std::memcmp(block + 4, "0123", 4));
    count = 1;
    stream.Read(block, count);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(8u, stream.GetLength());

    // The typed writers do not report a lost write as success.
    stream.SetMarker(6, kCPFromStart);
    // Two bytes are left and a long needs four. The typed writer has no count to return, so it
    // throws instead.
    ExpectCode(kCPErrStreamFull, [&] { stream.WriteLong(1); });
}

// ---------------------------------------------------------------- typed values over every stream

struct StreamKind {
    const char* name;
    // Makes a stream ready for writing; reopen puts it back at the start for
    // reading (the file stream closes and reopens).
    std::function<CPStream&()> make;
    std::function<CPStream&()> reopen;
};

// Runs the same typed reads and writes over the stream kind chosen by the test parameter. Make
// creates just that stream and keeps it in a member, so the reference it returns is valid until
// the test ends.
class TypedValuesTest : public ::testing::TestWithParam<int> {
protected:
    // 0 pointer, 1 handle, 2 file.
    CPStream& Make()
    {
        switch (GetParam()) {
        case 0: fPtr = std::make_unique<CPPtrStream>(fBlock, sizeof fBlock); return *fPtr;
        case 1: fHandle = std::make_unique<CPHandleStream>(); return *fHandle;
        default:
            fFolder = std::make_unique<TempFolder>();
            fFile = std::make_unique<CPFileStream>(fFolder->Spec("values.bin"));
            fFile->Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
            fFile->Open(kCPReadWritePermission);
            return *fFile;
        }
    }
    CPStream& Rewind(CPStream& stream)
    {
        // Only the file case has fFile set. Closing and reopening for reading shows that the
        // values come from the file and not from what the writing session still held.
        if (fFile) {
            fFile->Close();
            fFile->Open(kCPReadPermission);
        }
        stream.SetMarker(0, kCPFromStart);
        return stream;
    }

    // The pointer stream cannot grow, so this block must be large enough for everything the test
    // writes. Adding values to the test may mean enlarging it.
    char fBlock[512] = {};
    std::unique_ptr<CPPtrStream> fPtr;
    std::unique_ptr<CPHandleStream> fHandle;
    // Members are destroyed in reverse order, so the file stream declared after the folder closes
    // its fork before the folder is removed.
    std::unique_ptr<TempFolder> fFolder;
    std::unique_ptr<CPFileStream> fFile;
};

TEST_P(TypedValuesTest, ReadBackWhatIsWrittenInEveryFormat)
{
    const CPDataFormat formats[] = {CPNativeDataFormat(), CPMacResourceDataFormat(), CPWindowsDataFormat()};
    CPStream& out = Make();
    Handle data = CPNewHandleWithData("payload", 7);
    // Nothing in the stream says which value or format comes next. The reading loop below
    // therefore has to repeat this order exactly, and a change here needs the same change there.
    for (const CPDataFormat& format : formats) {
        out.WriteLongInFormat(0x81020304u, &format);
        out.WriteShortInFormat(0xA1B2u, &format);
        out.WriteDoubleInFormat(-1234.5625, &format);
        out.WriteHandleWithLength(data, &format);
        // A null handle is written as length zero, so reading it back gives an empty handle, not a
        // null one.
        out.WriteHandleWithLength(nullptr, &format);
    }
    out.WriteLong(uint32_t(-7));
    out.WriteShort(uint16_t(-2));
    out.WriteDouble(3.25);
    out.WriteByte(200);
    out.WriteBoolean(true);
    out.WritePString(P("Caf\x8E"));
    out.WritePString(P(""));
    // This overload takes UTF-8 and converts it: the two bytes C3 A9 arrive in the stream as the
    // single Mac Roman byte 8E, the same as the first string.
    out.WritePString(std::string_view("Caf\xC3\xA9"));
    const uint32_t written = out.GetMarker();

    CPStream& in = Rewind(out);
    for (const CPDataFormat& format : formats) {
        uint32_t l = 0;
        uint16_t s = 0;
        double d = 0;
        // One handle starts as null and the other with 3 bytes. This covers both ways of reading:
        // a new handle is made for the first, and the second is resized, here down to 0.
        Handle h = nullptr;
        Handle empty = CPNewHandle(3);
        in.ReadLongInFormat(l, &format);
        in.ReadShortInFormat(s, &format);
        in.ReadDoubleInFormat(d, &format);
        in.ReadHandleWithLength(h, &format);
        in.ReadHandleWithLength(empty, &format);
        EXPECT_EQ(0x81020304u, l);
        EXPECT_EQ(0xA1B2u, s);
        EXPECT_EQ(-1234.5625, d);
        EXPECT_EQ("payload", BytesOf(h));
        ASSERT_NE(nullptr, empty);
        EXPECT_EQ(0u, CPGetHandleSize(empty));
        CPDisposeHandle(h);
        CPDisposeHandle(empty);
    }
    int32_t l;
    int16_t s;
    double d;
    uint8_t b;
    bool flag = false;
    Str255 text;
    // The string starts non-empty so that reading a zero-length string has to clear it.
    CPPString empty("x");
    in.ReadLong(l);
    in.ReadShort(s);
    in.ReadDouble(d);
    in.ReadByte(b);
    in.ReadBoolean(flag);
    in.ReadPString(text);
    in.ReadPString(empty);
    Str255 converted;
    in.ReadPString(converted);
    EXPECT_EQ(-7, l);
    EXPECT_EQ(-2, s);
    EXPECT_EQ(3.25, d);
    EXPECT_EQ(200, b);
    EXPECT_TRUE(flag);
    EXPECT_EQ("Caf\x8E", CPPStringView(text));
    EXPECT_EQ(0, empty.GetLength());
    EXPECT_EQ("Caf\x8E", CPPStringView(converted));
    // Ending on the same marker shows that the readers consumed exactly the bytes that were
    // written, no more and no fewer.
    EXPECT_EQ(written, in.GetMarker());
    CPDisposeHandle(data);
}

INSTANTIATE_TEST_SUITE_P(Streams, TypedValuesTest, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(info.param == 0   ? "Ptr"
                                                                   : info.param == 1 ? "Handle"
                                                                                     : "File"); });

TEST(CPStreamTest, ByteOrderOfTheFormats)
{
    const CPDataFormat mac = CPMacResourceDataFormat();
    const CPDataFormat native = CPNativeDataFormat();
    CPHandleStream stream;
    // The expected 20 bytes are 4 + 2 for the first two values, 4 in native order, 4 + 2 for the
    // handle with its length, and 4 for the zero length of the null handle. The count is given
    // explicitly because a plain literal would stop at its first zero byte.
    stream.WriteLongInFormat(0x01020304u, &mac);
    stream.WriteShortInFormat(0x0506u, &mac);
    stream.WriteLongInFormat(0x01020304u, &native);
    Handle h = CPNewHandleWithData("ab", 2);
    stream.WriteHandleWithLength(h, &mac);
    stream.WriteHandleWithLength(nullptr, &mac);
    CPDisposeHandle(h);
    // This host is little-endian: the resource format is big-endian.
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05\x06\x04\x03\x02\x01"
                          "\x00\x00\x00\x02"
                          "ab\x00\x00\x00\x00",
                          20),
              Contents(stream));
}

// ---------------------------------------------------------------- short and corrupt input

TEST(CPStreamTest, ShortReadsFailCleanly)
{
    // Each read function runs three times, once per stream kind, so it must set up its own
    // variables and release any handle it makes.
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(CPStream&)> read;
    };
    const CPDataFormat mac = CPMacResourceDataFormat();
    // Each input is too short for the read it is given to. In the string case the length byte C8
    // announces 200 characters and three follow. Some literals are split because a hex escape
    // would otherwise take in the letters a to f after it.
    const std::vector<Case> cases = {
        {"long", std::string("\x01\x02", 2), [](CPStream& s) { int32_t v; s.ReadLong(v); }},
        {"short", std::string("\x01", 1), [](CPStream& s) { int16_t v; s.ReadShort(v); }},
        {"double", std::string(7, 'x'), [](CPStream& s) { double v; s.ReadDouble(v); }},
        {"byte", std::string(), [](CPStream& s) { uint8_t v; s.ReadByte(v); }},
        {"bytes", std::string(5, 'x'), [](CPStream& s) { char v[6]; s.ReadBytes(v, 6); }},
        {"pstring length past the end", std::string("\xC8" "abc", 4),
         [](CPStream& s) {
             Str255 t;
             t[0] = 0;
             s.ReadPString(t);
         }},
        // A corrupt length of 2 GB must not be allocated.
        {"handle length past the end", std::string("\x7F\xFF\xFF\xF0" "abcd", 8),
         [&](CPStream& s) {
             Handle h = nullptr;
             try {
                 s.ReadHandleWithLength(h, &mac);
             } catch (...) {
                 // The handle is still null, so the length was compared with the bytes left before
                 // any memory was requested for it.
                 EXPECT_EQ(nullptr, h);
                 // The exception is passed on, since ExpectCode would otherwise report that none
                 // was thrown.
                 throw;
             }
         }},
        {"handle length one short", std::string("\x00\x00\x00\x05" "abcd", 8),
         [&](CPStream& s) {
             Handle h = CPNewHandle(2);
             try {
                 s.ReadHandleWithLength(h, &mac);
             } catch (...) {
                 // The length says 5 and 4 bytes follow. The existing handle keeps its 2 bytes, so
                 // a failed read does not resize it first.
                 EXPECT_EQ(2u, CPGetHandleSize(h));
                 CPDisposeHandle(h);
                 throw;
             }
         }},
        {"long in format", std::string("\x01\x02\x03", 3),
         [&](CPStream& s) { uint32_t v; s.ReadLongInFormat(v, &mac); }},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> block(c.bytes.begin(), c.bytes.end());
        block.push_back('\0'); // a byte beyond the stream that must never be read
        // The length leaves out the extra byte. That byte also keeps the block non-empty for the
        // case with no input at all.
        CPPtrStream ptr(block.data(), uint32_t(c.bytes.size()));
        ExpectCode(kCPErrShortRead, [&] { c.read(ptr); });

        CPHandleStream memory;
        memory.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
        memory.SetMarker(0, kCPFromStart);
        ExpectCode(kCPErrShortRead, [&] { c.read(memory); });

        CPFileStream file(folder.Spec("short.bin"));
        // The cases share one file name, and the true argument lets Create replace the file left
        // by the previous case.
        file.Create(0, 0, true, false);
        file.Open(kCPReadWritePermission);
        file.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
        file.SetMarker(0, kCPFromStart);
        ExpectCode(kCPErrShortRead, [&] { c.read(file); });
        file.Close();
    }
}

TEST(CPStreamTest, PeekAndReadToNewHandle)
{
    CPHandleStream stream;
    stream.WriteBytes("0123456789", 10);
    stream.SetMarker(4, kCPFromStart);
    char buffer[8] = {};
    EXPECT_EQ(3u, stream.Peek(buffer, 3));
    EXPECT_EQ("456", std::string(buffer, 3));
    EXPECT_EQ(4u, stream.GetMarker());
    // Eight bytes are asked for and six remain after the marker. Peek returns the smaller number
    // and does not throw.
    EXPECT_EQ(6u, stream.Peek(buffer, 8));
    EXPECT_EQ(4u, stream.GetMarker());

    // From the marker on, never with bytes that are not in the stream.
    Handle rest = stream.ReadToNewHandle();
    EXPECT_EQ("456789", BytesOf(rest));
    CPDisposeHandle(rest);
    stream.SetMarker(0, kCPFromStart);
    Handle all = stream.ReadToNewHandle();
    EXPECT_EQ("0123456789", BytesOf(all));
    CPDisposeHandle(all);

    CPHandleStream copy;
    copy.WriteBytes("<", 1);
    copy.WriteHandleStream(stream); // whatever the other stream's marker
    EXPECT_EQ("<0123456789", Contents(copy));
}

// ---------------------------------------------------------------- delimited fields

struct FieldCase {
    std::string bytes;
    uint8_t kind;
    // Zero selects the usual separator of the kind: a semicolon for quoted fields and a tab for
    // tab fields.
    uint8_t separator;
    std::string text;
    // The byte that ended the field, or 0 if the stream ran out first. A CR LF pair is reported as
    // the CR alone.
    uint8_t delimiter;
    // True when no field follows. A final line end gives true, but a final separator gives false,
    // because an empty field still comes after it.
    bool end;
    // Position after the field and its delimiter. For a CR LF pair both bytes are passed, so
    // "a\r\nb" leaves 3.
    uint32_t marker;
};

TEST(CPStreamTest, ReadDelimitedField)
{
    const std::string longField(300, 'z');
    // Builds 200 doubled quotes, 400 bytes that stand for 200 characters. With the two enclosing
    // quotes and the semicolon, the marker ends at 403.
    std::string doubled;
    for (int i = 0; i < 200; ++i)
        doubled += "\"\"";
    // Text beyond 255 bytes is dropped but still consumed: 300 letters and a tab move the marker
    // to 301. In the chunk cases the opening quote is at offset 0, so 128 doubled quotes put the
    // last pair at offsets 255 and 256, on either side of the boundary. With 254 letters instead,
    // the closing quote falls on offset 255, the last byte of the chunk.
    const std::vector<FieldCase> cases = {
        {"\"a;b\";c", kCPQuotedField, 0, "a;b", ';', false, 6},
        {"\"x\"\"y\"", kCPQuotedField, 0, "x\"y", 0, true, 6},
        {"ab\"c;", kCPQuotedField, 0, "abc", ';', false, 5}, // an empty last field follows
        {"\"a\rb\nc\",d", kCPQuotedField, ',', "a\rb\nc", ',', false, 8},
        {"\"\";", kCPQuotedField, 0, "", ';', false, 3},
        {"a\r\nb", kCPTabField, 0, "a", '\r', false, 3},
        {"a\nb", kCPTabField, 0, "a", '\n', false, 2},
        {"a\r\n", kCPTabField, 0, "a", '\r', true, 3},
        {"a\rb", kCPTabField, 0, "a", '\r', false, 2},
        {"a\tb", kCPTabField, 0, "a", '\t', false, 2},
        {"a;b", kCPTabField, ';', "a", ';', false, 2},
        {"\"q\"\t", kCPTabField, 0, "\"q\"", '\t', false, 4},
        {"", kCPTabField, 0, "", 0, true, 0},
        {"tail", kCPTabField, 0, "tail", 0, true, 4}, // the end is reported with the field
        {"a\n", kCPTabField, 0, "a", '\n', true, 2},
        {longField + "\tnext", kCPTabField, 0, longField.substr(0, 255), '\t', false, 301},
        {longField, kCPTabField, 0, longField.substr(0, 255), 0, true, 300},
        {std::string(255, 'y'), kCPTabField, 0, std::string(255, 'y'), 0, true, 255},
        // A quoted field is read to its closing quote whatever its length:
        // separators past 255 bytes inside it end nothing.
        {"\"" + longField.substr(0, 270) + ";" + longField.substr(0, 29) + "\";next", kCPQuotedField, 0,
         longField.substr(0, 255), ';', false, 303},
        {"\"" + longField + "\r\nz\"\r\nb", kCPQuotedField, 0, longField.substr(0, 255), '\r', false, 307},
        // Doubled quotes count once toward the 255 bytes kept.
        {"\"" + doubled + "\";x", kCPQuotedField, 0, std::string(200, '"'), ';', false, 403},
        // A doubled quote across the 256-byte reading chunk, then a closing
        // quote as the last byte of a chunk.
        {"\"" + std::string(254, '"') + "\"\"x\";y", kCPQuotedField, 0, std::string(128, '"') + "x", ';', false, 260},
        {"\"" + std::string(254, 'a') + "\";z", kCPQuotedField, 0, std::string(254, 'a'), ';', false, 257},
        // Past its 255 bytes an unquoted field still drops its quotes.
        {std::string(260, 'q') + "\"\";r", kCPQuotedField, 0, std::string(255, 'q'), ';', false, 263},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        CPHandleStream stream;
        stream.WriteBytes(c.bytes.data(), uint32_t(c.bytes.size()));
        stream.SetMarker(0, kCPFromStart);
        Str255 text;
        // The starting value 99 is not expected by any case, so a delimiter that is left unset
        // will show.
        uint8_t delimiter = 99;
        bool end = false;
        stream.ReadDelimitedField(text, delimiter, end, c.kind, c.separator);
        EXPECT_EQ(c.text, CPPStringView(text));
        EXPECT_EQ(c.delimiter, delimiter);
        EXPECT_EQ(c.end, end);
        EXPECT_EQ(c.marker, stream.GetMarker());
    }
}

// ---------------------------------------------------------------- file stream

TEST(CPFileStreamTest, CreateOpenWriteReadAndErrors)
{
    TempFolder folder;
    CPFileStream missing(folder.Spec("nothing.txt"));
    EXPECT_FALSE(missing.Exists());
    ExpectCode(kCPErrFileNotResolved, [&] { missing.Open(kCPReadPermission); });
    EXPECT_FALSE(missing.IsOpen());
    missing.Close(); // not open: nothing happens

    CPFileStream orphan(folder.Spec("no-such-folder/file.txt"));
    ExpectCode(kCPErrNoParentFolder, [&] { orphan.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false); });

    CPFileStream file(folder.Spec("data.bin"));
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsOpen());
    // Open returns a number for the fork, and -1 would mean that there is none.
    EXPECT_NE(-1, file.Open(kCPReadWritePermission));
    EXPECT_FALSE(file.IsInUse());
    file.WriteBytes("hello world", 11);
    EXPECT_EQ(11u, file.GetLength());
    file.SetMarker(6, kCPFromStart);
    file.WriteBytes("WORLD", 5);
    // The file stream takes a negative offset from the end: 11 - 5 = 6.
    file.SetMarker(-5, kCPFromEnd);
    EXPECT_EQ(6u, file.GetMarker());
    file.SetLength(8);
    EXPECT_EQ(8u, file.GetLength());
    file.SetMarker(0, kCPFromStart);
    char buffer[16] = {};
    uint32_t count = 8;
    file.Read(buffer, count);
    EXPECT_EQ("hello WO", std::string(buffer, count));

    // A read past the end is never a silent short read.
    file.SetMarker(4, kCPFromStart);
    count = 10;
    // The read throws, yet count is still updated to the 4 bytes that were left, so a caller can
    // tell how much arrived.
    ExpectCode(kCPErrShortRead, [&] { file.Read(buffer, count); });
    EXPECT_EQ(4u, count);
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    // A read-only fork refuses writing.
    file.Open(kCPReadPermission);
    // The check asks only for some non-zero code and does not fix which one.
    EXPECT_NE(0, [&] {
        try {
            file.WriteByte(1);
        } catch (const CPException& e) {
            return int(e.GetCode());
        }
        return 0;
    }());
    file.Close();
    // Reading with the C library goes around the stream classes and shows that the refused write
    // changed nothing on disk.
    EXPECT_EQ("hello WO", [&] {
        std::string s(8, '\0');
        std::FILE* f = std::fopen((folder.Path() / "data.bin").c_str(), "rb");
        EXPECT_EQ(8u, std::fread(s.data(), 1, 8, f));
        std::fclose(f);
        return s;
    }());

    // Creating again without deleting refuses; with deleting starts empty.
    EXPECT_THROW(file.Create(0, 0, false, false), CPException);
    file.Create(0, 0, true, false);
    file.Open(kCPReadPermission);
    EXPECT_EQ(0u, file.GetLength());
    file.Close();
    EXPECT_TRUE(file.Delete());
    EXPECT_FALSE(file.Exists());
    EXPECT_FALSE(file.Delete());
}

TEST(CPFileStreamTest, DelimitedFieldsNeverReadPastTheEnd)
{
    // The field reader checks the bytes left, so the end-of-file error of a
    // file stream never shows through it, with or without a final line end.
    TempFolder folder;
    const std::string longField(300, 'w');
    for (const std::string& text : {std::string("a\tb\r\nc\r"), std::string("a\tb\r\nc\r\n"),
                                    std::string("a\tb\rc"), "a\tb\r" + longField}) {
        SCOPED_TRACE(text.substr(0, 12));
        CPFileStream file(folder.Spec("fields.txt"));
        file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
        file.Open(kCPReadWritePermission);
        file.WriteBytes(text.data(), uint32_t(text.size()));
        CPTabCrStream tab(file, true);
        // Each text holds two records. A line end after the second one does not begin a third.
        EXPECT_EQ(2u, tab.CountRecords(false));
        ASSERT_TRUE(tab.SeekRecord(2));
        Str255 field;
        bool endOfRecord = false;
        uint32_t fields = 0;
        bool end = false;
        // The field that reports the end is counted too. The loop depends on ReadField returning
        // true at the end of the file.
        while (!end) {
            end = tab.ReadField(field, endOfRecord);
            ++fields;
        }
        EXPECT_LE(fields, 2u);
        // The marker must stop exactly at the length, with a final CR, a CR LF or no line end at
        // all.
        EXPECT_EQ(file.GetLength(), file.GetMarker());
        file.Close();
    }
}

namespace {

// The read system calls the process has made so far.
uint64_t ReadCalls() { return CPProcessIO("syscr:"); }

} // namespace

TEST(CPFileStreamTest, ReadsThroughABufferAndKeepsItsLengthAcrossWrites)
{
    TempFolder folder;
    // A statement of 1.2 MB read field by field costs a read call a buffer,
    // not a few calls a field.
    std::string qif;
    // The day runs from 1 to 28, which is valid in any month. Each turn adds one record of four
    // lines, at most 38 bytes while the counter has up to five digits.
    for (int i = 0; qif.size() < 1200000; ++i)
        qif += "D" + std::to_string(1 + i % 28) + "/03/2025\r\nT-" + std::to_string(i) + ",50\r\nPCourses\r\n^\r\n";
    {
        // The block closes the file, and so writes it out, before the stream opens it. Binary mode
        // keeps the line ends as they are.
        std::ofstream out(folder.Path() / "releve.qif", std::ios::binary);
        out << qif;
    }
    CPFileStream file(folder.Spec("releve.qif"));
    file.Open(kCPReadPermission);
    EXPECT_EQ(file.GetLength(), qif.size());
    // Taken after opening, so that only the two passes are counted.
    const uint64_t before = ReadCalls();
    CPQIFStream stream(file);
    const uint32_t records = stream.CountRecords(true);
    Str255 text;
    bool endOfRecord = false;
    uint32_t fields = 0;
    // The read that returns true ends the loop without being counted, unlike the loop in the
    // delimited field test.
    while (!stream.ReadField(text, endOfRecord))
        ++fields;
    const uint64_t calls = ReadCalls() - before;
    // At 38 bytes a record at most, 1.2 MB holds more than 31,000 records.
    EXPECT_GT(records, 30000u);
    // Each record has four fields, counting the "^" line. The bound leaves room for the last
    // record, whose final field is not counted.
    EXPECT_GT(fields, 4 * records - 4);
    // A count of 0 is taken to mean that the process has no such counter, and the check is then
    // skipped. Otherwise two passes over 1.2 MB in fewer than 200 calls mean more than 12,000
    // bytes a call on average.
    if (before != 0) {
        EXPECT_LT(calls, 200u) << "read calls for two passes over " << qif.size() << " bytes";
    }
    file.Close();

    // Writes, reads and resizes in any order see one file.
    CPFileStream rw(folder.Spec("mixed.bin"));
    rw.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    rw.Open(kCPReadWritePermission);
    rw.WriteBytes("abcdefgh", 8);
    rw.SetMarker(2, kCPFromStart);
    char two[2];
    // After these two bytes the marker must be 4, however much of the file was read ahead. The
    // next write depends on it.
    rw.ReadBytes(two, 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    rw.WriteBytes("XY", 2); // at the marker, over what the buffer holds
    rw.SetMarker(0, kCPFromStart);
    char all[8];
    rw.ReadBytes(all, 8);
    EXPECT_EQ(std::string(all, 8), "abcdXYgh");
    // The marker may pass the end of the file. One byte written at 12 then makes the length 13.
    rw.SetMarker(12, kCPFromStart);
    rw.WriteBytes("Z", 1);
    EXPECT_EQ(rw.GetLength(), 13u);
    rw.SetMarker(-1, kCPFromEnd);
    char z = 0;
    rw.ReadBytes(&z, 1);
    EXPECT_EQ(z, 'Z');
    // The file is cut while the buffer may still hold bytes beyond the new end, and the read below
    // must not return them.
    rw.SetLength(4);
    EXPECT_EQ(rw.GetLength(), 4u);
    rw.SetMarker(0, kCPFromStart);
    char cut[5] = {};
    uint32_t asked = 5;
    EXPECT_THROW(rw.Read(cut, asked), CPException);
    EXPECT_EQ(asked, 4u);
    EXPECT_EQ(std::string(cut, 4), "abcd");
    // A second fork of the file sees what the first wrote and flushed.
    CPFileStream other(folder.Spec("mixed.bin"));
    // This fork is opened while the file has 4 bytes, so a length remembered from opening would
    // miss the 4 added next.
    other.Open(kCPReadPermission);
    rw.SetMarker(0, kCPFromEnd);
    rw.WriteBytes("more", 4);
    // Without the flush the new bytes could still be in the first stream's buffer, where the
    // second fork cannot see them.
    rw.Flush();
    EXPECT_EQ(other.GetLength(), 8u);
    other.SetMarker(4, kCPFromStart);
    char more[4];
    other.ReadBytes(more, 4);
    EXPECT_EQ(std::string(more, 4), "more");
}

TEST(CPFileStreamTest, WritesAwayFromTheEndReadNothingAndLandInPlace)
{
    // An account adding a sub-operation appends its slot and rewrites its
    // parent's slot earlier in the file: the rewrites must not read the
    // blocks around them, and every byte must land where it was aimed,
    // also over bytes still waiting in the stream's buffer.
    TempFolder folder;
    CPFileStream rw(folder.Spec("slots.bin"));
    rw.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    rw.Open(kCPReadWritePermission);
    // This string is a model of the file: each write below is repeated on it, and the two are
    // compared at the end.
    std::string expected(64 * 1024, '.');
    rw.WriteBytes(expected.data(), uint32_t(expected.size()));
    const uint64_t before = ReadCalls();
    // A fixed seed gives the same positions in each run, so a failure can be repeated. The
    // unsigned multiplication wraps around by definition.
    uint32_t seed = 7;
    for (int i = 0; i < 300; ++i) {
        const std::string slot = "slot" + std::to_string(i) + ";";
        rw.SetMarker(0, kCPFromEnd);
        rw.WriteBytes(slot.data(), uint32_t(slot.size()));
        expected += slot;
        seed = seed * 1103515245u + 12345u;
        // Now and then inside the slot just appended, still unwritten.
        const uint32_t at = i % 10 == 0 ? uint32_t(expected.size() - 3) : (seed >> 8) % uint32_t(expected.size() - 4);
        rw.SetMarker(int32_t(at), kCPFromStart);
        rw.WriteBytes("PQRS", 4);
        expected.replace(at, 4, "PQRS");
    }
    const uint64_t reads = ReadCalls() - before;
    if (before != 0) {
        EXPECT_LE(reads, 1u); // the counter's own reading of itself
    }
    // Read back through the stream itself, then from the disk.
    rw.SetMarker(0, kCPFromStart);
    std::string back(expected.size(), '\0');
    rw.ReadBytes(back.data(), uint32_t(back.size()));
    EXPECT_EQ(back, expected);
    // A write after a read, away from where the read stopped.
    rw.SetMarker(10, kCPFromStart);
    rw.WriteBytes("mid", 3);
    expected.replace(10, 3, "mid");
    rw.WriteBytes("dle", 3); // continuing where that one ended
    expected.replace(13, 3, "dle");
    // The file is still open when it is read from the disk, so the buffer has to be written out
    // first.
    rw.Flush();
    EXPECT_EQ(rw.GetLength(), expected.size());
    const std::string disk = CPReadTextFile(folder.Path() / "slots.bin");
    EXPECT_EQ(disk, expected);
}

TEST(CPFileStreamTest, DestructorClosesTheFork)
{
    TempFolder folder;
    {
        CPFileStream file(folder.Spec("a.txt"));
        file.Create(0, 0, true, false);
        file.Open(kCPWritePermission);
        // Neither Flush nor Close follows. The size of 3 found after the block shows that the
        // destructor writes waiting bytes as well as closing the fork.
        file.WriteBytes("abc", 3);
    }
    EXPECT_EQ(3u, fs::file_size(folder.Path() / "a.txt"));
}

TEST(CPFileStreamTest, RenameAndMoveKeepTheSpecInStep)
{
    TempFolder folder;
    fs::create_directories(folder.Path() / "sub");
    // The file is given as a folder and a name with a leading length byte. The literal is split
    // because the "a" would otherwise be read as part of the hex escape.
    CPFileStream file(folder.Spec(), (const unsigned char*)"\x05" "a.txt");
    file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
    file.Open(kCPReadWritePermission);
    file.WriteBytes("12", 2);

    file.Rename(P("b.xml"));
    EXPECT_TRUE(fs::exists(folder.Path() / "b.xml"));
    EXPECT_FALSE(fs::exists(folder.Path() / "a.txt"));
    // The kind is judged by the new name, so the stream's own record of the file changed with the
    // rename.
    EXPECT_TRUE(file.IsXMLFile());
    file.MoveToFolder(folder.Spec("sub"));
    EXPECT_TRUE(fs::exists(folder.Path() / "sub" / "b.xml"));
    // The open fork follows the file.
    file.SetLength(1);
    // Closing makes sure that the new length is on disk before the size is read.
    file.Close();
    EXPECT_EQ(1u, fs::file_size(folder.Path() / "sub" / "b.xml"));
    CPFileSpec spec{};
    file.GetFileSpec(spec);
    EXPECT_TRUE(CPFileSpecsEqual(spec, folder.Spec("sub/b.xml")));

    CPFileStream missing(folder.Spec("gone.txt"));
    ExpectCode(kCPErrFileNotResolved, [&] { missing.Rename(P("other.txt")); });
}

TEST(CPFileStreamTest, NamesAndKinds)
{
    TempFolder folder;
    struct Case {
        const char* name;
        bool text;
        bool xml;
        const char* stem;
    };
    // Extensions match in any letter case, and only the part after the last dot counts. In
    // ".profile" that dot is the first character, so the stem is empty.
    const Case cases[] = {
        {"NOTES.TXT", true, false, "NOTES"},
        {"archive.tar.gz", false, false, "archive.tar"},
        {"page.Xml", false, true, "page"},
        {".profile", false, false, ""},
        {"README", false, false, "README"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are not created here, so the answers come from the name alone.
        CPFileStream file(folder.Spec(c.name));
        EXPECT_EQ(c.text, file.IsTextFile());
        EXPECT_EQ(c.xml, file.IsXMLFile());
        Str255 stem;
        // The call returns the buffer it was given, which lets it be used directly inside an
        // expression.
        EXPECT_EQ(stem, file.GetNameWithoutExtension(stem));
        EXPECT_EQ(c.stem, CPPStringView(stem));
    }
}

} // namespace

} // namespace CPStreamTest
