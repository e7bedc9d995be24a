/*
 * Checks the conversions between Mac Roman and UTF-8, UTF-16, Windows-1252, code page 437 and
 * HTML, along with line ends, XML filtering, Base64 and the text holder. Most converters rewrite a
 * Pascal string in place, so a test loads bytes into a PStr, passes its buffer on and reads the
 * result back from the same object. Tables from iconv and Python serve as a second opinion beside
 * the expected values written here. Two things recur: a character the target charset lacks becomes
 * "?", and a result has to fit the 255 bytes of a Pascal string.
 */
#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "core/CPTextBuffer.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {
// A Pascal string: b[0] holds the length and the text starts at b[1]. Converters write to b
// directly, and str() reads whatever they left.
struct PStr {
    Str255 b;
    explicit PStr(std::string_view s) { CPSetPString(b, s); }
    // The length comes from b[0], not from a terminator, so zero bytes survive; the UTF-16 results
    // are full of them.
    std::string str() const { return std::string(reinterpret_cast<const char*>(b + 1), b[0]); }
};

// Takes ints because values above 127 would not fit a signed char in a braced list, and keeps zero
// bytes, where a plain literal would seem to end.
std::string Bytes(std::initializer_list<int> v)
{
    std::string s;
    for (int c : v)
        s += char(c);
    return s;
}

// glibc's own Mac Roman table, as an independent check.
std::string IconvMacToUTF8(unsigned char c)
{
    iconv_t cd = iconv_open("UTF-8", "MACINTOSH");
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    if (cd == iconv_t(-1))
        return {};
    char in[1] = {char(c)};
    char out[8] = {0};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // iconv counts ol down by the bytes it writes, so the difference is the length of the result.
    return std::string(out, sizeof out - ol);
}


// glibc's conversion of one byte: -1 when the target lacks the character,
// -2 when the conversion is not available.
int IconvByte(const char* from, const char* to, unsigned char c)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return -2;
    char in[1] = {char(c)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    const size_t converted = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // A result of any length but one byte counts as lacking too.
    if (converted == size_t(-1) || sizeof out - ol != 1)
        return -1;
    // The cast keeps high bytes positive; as a signed char, 0xFF would read as the -1 that means
    // lacking.
    return uint8_t(out[0]);
}

}

TEST(CPCharset, MacRomanUTF8RoundTripsEveryByte)
{
    // Starts at 1, because a zero byte gives no output and there would be no character to compare.
    for (int c = 1; c < 256; ++c) {
        PStr s(std::string(1, char(c)));
        CPMacRomanToUTF8(s.b);
        const std::string utf8 = s.str();
        EXPECT_EQ(CPUTF8ToU32(utf8).size(), 1u) << c;
        EXPECT_EQ(CPUTF8ToU32(utf8)[0], CPMacRomanToUnicode(uint8_t(c))) << c;
        // glibc puts the Apple logo at another private-use point and takes
        // the Greek Delta for the increment sign.
        if (c != 0xF0 && c != 0xC6) {
            EXPECT_EQ(utf8, IconvMacToUTF8(uint8_t(c))) << "byte " << c;
        }
        // Converts the UTF-8 that is still in the buffer back in place, which completes the round
        // trip.
        CPUTF8ToMacPString(s.b);
        ASSERT_EQ(s.str(), std::string(1, char(c))) << c;
        PStr viaIconv(IconvMacToUTF8(uint8_t(c)));
        CPUTF8ToMacPString(viaIconv.b);
        // 0xC6 is not left out here: the Greek Delta that glibc gives for it must also be read
        // back as 0xC6.
        if (c != 0xF0) {
            EXPECT_EQ(viaIconv.str(), std::string(1, char(c))) << c;
        }
    }
    // A zero byte is dropped on the way out.
    PStr z(Bytes({'a', 0, 'b'}));
    // Three bytes go in and a length of 2 comes out.
    EXPECT_EQ(CPMacRomanToUTF8(z.b)[0], 2);
}

TEST(CPCharset, MacRomanUTF16RoundTripsEveryByte)
{
    for (int c = 0; c < 256; ++c) {
        uint8_t low, high;
        CPMacToUTF16Char(uint8_t(c), low, high);
        // The low byte comes first: 0x8E, "é", gives low 0xE9 and high 0x00.
        EXPECT_EQ(char32_t(low | (high << 8)), CPMacRomanToUnicode(uint8_t(c)));
        EXPECT_EQ(CPUTF16ToMacChar(low, high), c);
    }
    // Whole texts: every non-CR byte in one text, out and back.
    std::string all;
    // These 128 characters need 256 bytes as UTF-16, one more than a Pascal string holds.
    for (int c = 0x80; c < 0x100; ++c)
        all += char(c);
    PStr s(all);
    CPMacToUTF16PString(s.b);
    EXPECT_EQ(s.b[0], 255); // 128 units clipped, ending with a low byte
    // A hundred characters take 200 bytes, which fit, so this text can come back whole.
    PStr half(all.substr(0, 100));
    CPMacToUTF16PString(half.b);
    CPUTF16ToMacPString(half.b);
    EXPECT_EQ(half.str(), all.substr(0, 100));
}

TEST(CPCharset, UTF16Cases)
{
    PStr euro(Bytes({0xDB, 0x8E, 0x0D, 'x'}));
    CPMacToUTF16PString(euro.b);
    // The carriage return grows into two units, 0x0D and 0x0A, so four characters become ten
    // bytes. The way back folds the pair into one carriage return.
    EXPECT_EQ(euro.str(), Bytes({0xAC, 0x20, 0xE9, 0, 0x0D, 0, 0x0A, 0, 'x', 0}));
    CPUTF16ToMacPString(euro.b);
    EXPECT_EQ(euro.str(), Bytes({0xDB, 0x8E, 0x0D, 'x'}));

    // A unit Mac Roman lacks, and a surrogate pair, each give one "?".
    PStr foreign(Bytes({0x31, 0x04, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 'b', 0}));
    CPUTF16ToMacPString(foreign.b);
    EXPECT_EQ(foreign.str(), "?a?b");

    PStr longText(std::string(200, 'a'));
    CPMacToUTF16PString(longText.b);
    EXPECT_EQ(longText.b[0], 255);
    // Text bytes at odd positions are low bytes, so position 255 holds the letter of the 128th
    // unit, whose high byte no longer fits.
    EXPECT_EQ(longText.b[255], 'a');
}

TEST(CPCharset, UTF8DecodingRules)
{
    // Three rules meet here. A valid sequence gives one character or one "?", however many bytes
    // it has. A byte that starts no valid sequence is read as Windows text. A letter followed by a
    // combining accent is composed if Mac Roman has the result; "x" with an acute has none, so the
    // accent alone becomes "?".
    const struct {
        std::string in, out;
    } cases[] = {
        {Bytes({0xC3, 0xA9}), Bytes({0x8E})},                 // é
        {Bytes({0xC2, 0xA0}), Bytes({0xCA})},                 // no-break space
        {Bytes({'a', 0xC3}), Bytes({'a', 0xCC})},             // cut sequence: the byte as Windows "Ã"
        {Bytes({0xE2, 0x82, 0xAC}), Bytes({0xDB})},           // €
        {Bytes({0xE2, 0x80, 0xA2}), Bytes({0xA5})},           // •
        {Bytes({0xC5, 0x93}), Bytes({0xCF})},                 // œ, beyond Latin-1
        {Bytes({0xD0, 0x96, 'x'}), "?x"},                     // Cyrillic: no Mac Roman form
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), "?"},               // outside the BMP
        {Bytes({0xEF, 0xBB, 0xBF, 'a'}), "a"},                // byte-order mark
        {Bytes({0xE9, 't', 0xE9}), Bytes({0x8E, 't', 0x8E})}, // Windows text read as UTF-8
        {"e\u0301te\u0301 C\u0327a", Bytes({0x8E, 't', 0x8E, ' ', 0x82, 'a'})}, // decomposed letters
        {"x\u0301", "x?"},
    };
    for (const auto& c : cases) {
        PStr s(c.in);
        CPUTF8ToMacPString(s.b);
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
    // Receives the number of bytes used. 0xC3 0xA9 uses two, while 0xE0 without its followers is
    // taken alone as a Windows byte, and a caller steps on by one.
    int count = 0;
    EXPECT_EQ(CPUTF8ToMacChar(0xC3, 0xA9, 0, count), 0x8E);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(CPUTF8ToMacChar(0xE0, 0, 0, count), 0x88); // à
    EXPECT_EQ(count, 1);
}

// What every XML writer of the program keeps of a text: the characters of
// XML 1.0's Char production, whatever the text's bytes.
TEST(CPCharset, XMLKeepsTheCharactersXMLAllows)
{
    // The first case passes its length, 10, because the text contains a zero byte. Its literal is
    // split before the last "c", which is a hex digit and would otherwise be read as part of the
    // escape.
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"control characters", std::string("a\0b\x01\x08\x0B\x0C\x0E\x1F" "c", 10), "abc"},
        {"tab and line ends", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"delete and C1 controls", "\x7F\xC2\x80\xC2\x85", "\x7F\xC2\x80\xC2\x85"},
        {"U+FFFE and U+FFFF", Bytes({'a', 0xEF, 0xBF, 0xBE, 'b', 0xEF, 0xBF, 0xBF, 'c'}), "abc"},
        {"U+FFFD and U+FDD0", Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xB7, 0x90}), Bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xB7, 0x90})},
        {"lone surrogates", Bytes({'a', 0xED, 0xA0, 0x80, 'b', 0xED, 0xBF, 0xBF, 'c'}), "abc"},
        {"a surrogate pair in UTF-8", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), ""},
        {"around the surrogates", Bytes({0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}), Bytes({0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80})},
        {"past the BMP", Bytes({0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}),
         Bytes({0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF})},
        {"bytes of no character", Bytes({'a', 0xFF, 0xC3, 'b', 0xC0, 0x80, 0xF4, 0x90, 0x80, 0x80, 'c'}), "abc"},
        {"a character cut short", Bytes({'a', 0xE2, 0x82}), "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPXMLCharsOnly(c.in), c.out) << c.what;
    // U+10FFFF is the last code point of Unicode, so these two lines test both sides of the upper
    // limit.
    EXPECT_TRUE(CPIsXMLChar(0x10FFFF));
    EXPECT_FALSE(CPIsXMLChar(0x110000));
}

TEST(CPCharset, UTF8OutputNeverCutsACharacter)
{
    PStr s(std::string(200, char(0x8E)));
    CPMacRomanToUTF8(s.b);
    // Each "é" takes two bytes, and 127 of them fill 254. The 128th would need byte 256, so the
    // last byte of the string stays unused.
    EXPECT_EQ(s.b[0], 254);
    EXPECT_EQ(CPUTF8ToU32(s.str()).size(), 127u);
}

TEST(CPCharset, OneByteCharsetsMatchIconv)
{
    // Each way, a character that the other charset lacks becomes "?".
    const struct {
        const char* from;
        const char* to;
        // Has to convert in the same direction as the two iconv names beside it.
        unsigned char (*convert)(unsigned char);
    } ways[] = {
        {"CP1252", "MACINTOSH", CPWinToMacChar},
        {"MACINTOSH", "CP1252", CPMacToWinChar},
        {"CP437", "MACINTOSH", CPDosToMacChar},
        {"MACINTOSH", "CP437", CPMacToDosChar},
    };
    for (const auto& w : ways) {
        // Counts the characters without a counterpart, so the check after the loop can show that
        // the "?" case really occurred.
        int lacking = 0;
        for (int c = 0x80; c < 0x100; ++c) {
            // The plain forms written for the Windows edition.
            if (w.convert == CPMacToWinChar && (c == 0xA5 || c == 0xCA || c == 0xD2 || c == 0xD3))
                continue;
            const int expected = IconvByte(w.from, w.to, uint8_t(c));
            // Must come before the comparison: -2 is negative as well, and a missing iconv table
            // would otherwise pass for a lacking character.
            ASSERT_NE(expected, -2) << w.from << " to " << w.to;
            EXPECT_EQ(w.convert(uint8_t(c)), expected < 0 ? '?' : expected) << w.from << " byte " << c;
            lacking += expected < 0;
        }
        EXPECT_GT(lacking, 0) << w.from;
    }

    // Pairs written out by hand, which need no iconv. They include the four bytes that the loop
    // passes over: 0xA5 gives "*", 0xCA a space, and 0xD2 and 0xD3 a straight quote.
    const struct {
        unsigned char (*convert)(unsigned char);
        int in, out;
    } named[] = {
        {CPWinToMacChar, 0x8A, '?'},  // "Š", not "ﬁ"
        {CPWinToMacChar, 0x9E, '?'},  // "ž", not "˝"
        {CPWinToMacChar, 0xA4, '?'},  // "¤", not "€"
        {CPWinToMacChar, 0x81, '?'},  // unassigned
        {CPMacToWinChar, 0xB9, '?'},  // "π", not "þ"
        {CPMacToWinChar, 0xAD, '?'},  // "≠"
        {CPWinToMacChar, 0x9C, 0xCF}, // "œ"
        {CPWinToMacChar, 0x80, 0xDB}, // "€"
        {CPWinToMacChar, 0xA0, 0xCA}, // no-break space
        {CPWinToMacChar, 0x95, 0xA5}, // "•"
        {CPMacToWinChar, 0xDB, 0x80},
        {CPMacToWinChar, 0x8E, 0xE9}, // "é"
        {CPMacToWinChar, 0xA5, '*'},
        {CPMacToWinChar, 0xCA, ' '},
        {CPMacToWinChar, 0xD2, '"'},
        {CPMacToWinChar, 0xD3, '"'},
        {CPDosToMacChar, 0xE4, '?'},  // "Σ" is not "∑"
        {CPDosToMacChar, 0xE3, 0xB9}, // "π"
        {CPMacToDosChar, 0xB7, '?'},  // "∑"
    };
    for (const auto& n : named)
        EXPECT_EQ(n.convert(uint8_t(n.in)), n.out) << n.in;

    // The string converters must agree with the single-character ones: 0x8A and 0x9A have no Mac
    // Roman form, and 0x8C becomes 0xCE.
    PStr win(Bytes({0x8A, 'a', 0x9A, 0x8C}));
    CPWinToMacPString(win.b);
    EXPECT_EQ(win.str(), Bytes({'?', 'a', '?', 0xCE}));
    PStr mac(Bytes({0xB9, 0xDE, 0xCE}));
    CPMacToWinPString(mac.b);
    EXPECT_EQ(mac.str(), Bytes({'?', '?', 0x8C}));
    // A Windows byte in text read as UTF-8 follows the same rule.
    PStr utf8(Bytes({0x8A, 0xC3, 0xA9}));
    CPUTF8ToMacPString(utf8.b);
    EXPECT_EQ(utf8.str(), Bytes({'?', 0x8E}));
}

TEST(CPCharset, WindowsLineEndsAndDots)
{
    // A line feed is added after a carriage return unless one already follows. With 253 letters
    // the return is byte 254 and the line feed takes the last place; with 254 letters there is no
    // room.
    const struct {
        std::string in, out;
    } toWin[] = {
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\r", "a\r\n"},
        {std::string(253, 'x') + "\r", std::string(253, 'x') + "\r\n"},
        {std::string(254, 'x') + "\r", std::string(254, 'x') + "\r"}, // full: nothing added
    };
    for (const auto& c : toWin) {
        PStr s(c.in);
        CPMacToWinPString(s.b);
        EXPECT_EQ(s.str(), c.out);
    }
    PStr full(std::string(254, 'x') + "\r");
    // Length 255 with a carriage return in the very last byte: one more byte would not fit the
    // length byte, which must stay at 255.
    full.b[0] = 255;
    full.b[255] = '\r';
    full.b[254] = 'y';
    CPMacToWinPString(full.b);
    EXPECT_EQ(full.b[0], 255);

    // A CR LF pair becomes one carriage return and so does a lone line feed, which is why "\n\n"
    // must keep two. Three dots shrink to the ellipsis 0xC9, while two stay as they are.
    const struct {
        std::string in, out;
    } toMac[] = {
        {"x\r\ny\nz", "x\ry\rz"},
        {"Et...", "Et\xC9"},
        {"..", ".."},
        {"a\n\nb", "a\r\rb"}, // an empty line stays
        {"a\r\n\r\nb", "a\r\rb"},
        {"a\rb", "a\rb"},
    };
    for (const auto& c : toMac) {
        PStr s(c.in);
        CPWinToMacPString(s.b);
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
}

TEST(CPCharset, DosTableMatchesCodePage437)
{
    // With the byte order in the name, iconv writes no byte-order mark, so the two output bytes
    // are the character itself, low byte first.
    iconv_t cd = iconv_open("UTF-16LE", "CP437");
    ASSERT_NE(cd, iconv_t(-1));
    int letters = 0;
    for (int c = 0x80; c < 0x100; ++c) {
        char in[1] = {char(c)}, out[4];
        char *ip = in, *op = out;
        size_t il = 1, ol = 4;
        iconv(cd, &ip, &il, &op, &ol);
        const char32_t u = uint8_t(out[0]) | (uint8_t(out[1]) << 8);
        const int mac = CPUnicodeToMacRoman(u);
        // A negative value means that Mac Roman has no such character. Where it has one, the two
        // tables must be exact inverses.
        if (mac >= 0) {
            EXPECT_EQ(CPDosToMacChar(uint8_t(c)), mac) << c;
            EXPECT_EQ(CPMacToDosChar(uint8_t(mac)), c) << c;
            ++letters;
        } else {
            EXPECT_EQ(CPDosToMacChar(uint8_t(c)), '?') << c;
        }
    }
    iconv_close(cd);
    // Without a lower bound the loop would also pass if nearly every character counted as lacking.
    EXPECT_GE(letters, 50);
    EXPECT_EQ(CPMacToDosChar(0x8E), 0x82); // é
    EXPECT_EQ(CPMacToDosChar(0x86), 0x9A); // Ü
    EXPECT_EQ(CPMacToDosChar(0x91), 0x89); // ë
    EXPECT_EQ(CPMacToDosChar(0xDB), '?');  // €: none in 437
    PStr s("a\rb");
    // The DOS converters handle line ends as well: three bytes become four and then three again.
    CPMacToDosPString(s.b);
    EXPECT_EQ(s.str(), "a\r\nb");
    CPDosToMacPString(s.b);
    EXPECT_EQ(s.str(), "a\rb");
}

TEST(CPCharset, CharsetTextsOfOneCharacter)
{
    PStr e(Bytes({0x8E}));
    CPMacToWinPString(e.b);
    EXPECT_EQ(e.str(), Bytes({0xE9}));
    PStr u(Bytes({0xA5}));
    CPMacRomanToUTF8(u.b);
    EXPECT_EQ(u.str(), Bytes({0xE2, 0x80, 0xA2}));
    PStr w(Bytes({0x80, 0x93, 0x95}));
    CPWinToUTF8PString(w.b);
    EXPECT_EQ(w.str(), "\u20AC\u201C\u2022");
    PStr w16(Bytes({0x95}));
    CPWinToUTF16PString(w16.b);
    // The bullet is U+2022, stored as 0x22 and then 0x20.
    EXPECT_EQ(w16.str(), Bytes({0x22, 0x20}));
    CPUTF16ToWinPString(w16.b);
    EXPECT_EQ(w16.str(), "*"); // Windows text through the host bullet
}

TEST(CPCharset, LooksLikeUTF8)
{
    // Plain ASCII would be valid UTF-8 too, but the answer is true just for text with a real
    // multibyte sequence. In the second text 0xE0 is followed by a space, which cannot continue a
    // sequence.
    EXPECT_TRUE(CPLooksLikeUTF8(PStr("caf\xC3\xA9").b));
    EXPECT_FALSE(CPLooksLikeUTF8(PStr("\xE0 la ligne").b)); // Windows "à"
    EXPECT_FALSE(CPLooksLikeUTF8(PStr("plain").b));
}

TEST(CPCharset, CRLFOfTextsAndHandles)
{
    PStr s("a\rb\nc\r\n");
    CPPStringToCRLF(s.b);
    // The lone line feed between "b" and "c" is dropped, not turned into a line end, and the CR LF
    // at the end is not doubled.
    EXPECT_EQ(s.str(), "a\r\nbc\r\n");
    PStr r("a\nb\r\n");
    CPPStringRemoveLF(r.b);
    EXPECT_EQ(r.str(), "ab\r");

    const std::string src = "x\ry\nz\r";
    CPStackHandle source(src.data(), uint32_t(src.size()));
    CPStackHandle crlf(CPHandleToCRLF(source.GetHandle()));
    EXPECT_EQ(std::string(*crlf.GetHandle(), CPGetHandleSize(crlf.GetHandle())), "x\r\nyz\r\n");
    // Works from the same source as the call before it, which shows that both return a new handle
    // and leave their input alone.
    CPStackHandle noLF(CPHandleRemoveLF(source.GetHandle()));
    EXPECT_EQ(std::string(*noLF.GetHandle(), CPGetHandleSize(noLF.GetHandle())), "x\ryz\r");
    EXPECT_EQ(CPGetHandleSize(source.GetHandle()), src.size());
}

TEST(CPCharset, HTMLEncoding)
{
    PStr s("L'\x8Et\x8E, 5% <b> & \"x\" \xDB");
    CPMacToHTMLPString(s.b);
    // Characters beyond ASCII are written by their Unicode number, not their Mac Roman byte: 0x8E
    // gives 233 and 0xDB gives 8364. Quotes and the apostrophe are escaped as well.
    EXPECT_EQ(s.str(), "L&#39;&#233;t&#233;, 5% &lt;b&gt; &amp; &quot;x&quot; &#8364;");
    CPHTMLToMacPString(s.b);
    EXPECT_EQ(s.str(), "L'\x8Et\x8E, 5% <b> & \"x\" \xDB");
    // An entity is never cut at the end of a full text.
    PStr full(std::string(250, 'a') + "\x8E");
    CPMacToHTMLPString(full.b);
    EXPECT_EQ(full.str(), std::string(250, 'a'));
}

TEST(CPCharset, HTMLDecoding)
{
    // What is not a complete, known entity stays as typed: an unknown name, a missing semicolon, a
    // name in the wrong case, the number 0 or no number at all.
    const struct {
        std::string in, out;
    } cases[] = {
        {"caf&eacute; &amp; th&eacute;", "caf\x8E & th\x8E"},
        {"Tom & Jerry", "Tom & Jerry"},
        {"&Uuml;ber", "\x86" "ber"},
        {"&#233;&#xE9;&#X20AC;", "\x8E\x8E\xDB"},
        {"&#1046;", "?"},
        {"&unknown; &amp", "&unknown; &amp"},
        {"&EACUTE;", "&EACUTE;"},
        {"&nbsp;&apos;&brvbar;", " '|"},
        {"&#0; &#;", "&#0; &#;"},
        {"&euro;&hellip;&oelig;&OElig;&rsquo;&ldquo;&bull;&ne;&pi;", "\xDB\xC9\xCF\xCE\xD5\xD2\xA5\xAD\xB9"},
        {"&alpha;&Scaron;", "??"}, // known, without a Mac Roman form
        // Numbers 128 to 159 are read as Windows-1252, as browsers do.
        {"&#128;&#133;&#150;&#x92;&#156;", "\xDB\xC9\xD0\xD5\xCF"},
        {"&#138;&#129;&#x9D;", "???"},
        {"&#160;&#8364;", "\xCA\xDB"},
    };
    for (const auto& c : cases) {
        PStr s(c.in);
        CPHTMLToMacPString(s.b);
        EXPECT_EQ(s.str(), c.out) << c.in;
    }
}

// Every entity of Python's HTML 4 table decodes to its character, or to
// "?" when Mac Roman lacks it.
TEST(CPCharset, HTMLDecoderKnowsEveryHTML4Entity)
{
    // Prints one name and one decimal code point per line. Error output is discarded, so a missing
    // interpreter shows in the exit status alone.
    std::FILE* pipe = popen("python3 -c 'import html.entities as h\n"
                            "for n, c in sorted(h.name2codepoint.items()): print(n, c)' 2>/dev/null",
                            "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // The status is known once the pipe is closed, so the output is parsed after this check.
    if (pclose(pipe) != 0)
        GTEST_SKIP() << "python3 is not available";
    std::istringstream lines(output);
    std::string name;
    uint32_t codePoint;
    int entities = 0, known = 0;
    while (lines >> name >> codePoint) {
        ++entities;
        // The two given in their plain forms.
        if (name == "nbsp" || name == "brvbar")
            continue;
        const int mac = CPUnicodeToMacRoman(codePoint);
        PStr s("&" + name + ";");
        CPHTMLToMacPString(s.b);
        EXPECT_EQ(s.str(), std::string(1, mac < 0 ? '?' : char(mac))) << name;
        known += mac >= 0;
    }
    // Proves that the whole table was read; an empty output would otherwise pass the loop
    // unnoticed.
    EXPECT_EQ(entities, 252);
    EXPECT_GE(known, 120);
}

TEST(CPCharset, PlatformStringConversions)
{
    // A null pointer is accepted and counts as an empty text.
    EXPECT_EQ(CPPStringToUTF8String(nullptr), "");
    EXPECT_EQ(CPPStringToUTF8String(PStr(Bytes({'a', 0x8E, 0, 'b'})).b), "a\u00E9");
    Str255 out;
    CPUTF8StringToPString("\u00C9vreux \u0416", out);
    EXPECT_EQ(PStr(CPPStringView(out)).str(), "\x83vreux ?");
    // "Y" and a combining diaeresis are composed into the single character 0xD9.
    CPUTF8StringToPString("Y\u0308", out);
    EXPECT_EQ(PStr(CPPStringView(out)).str(), "\xD9");
    CPUTF8StringToPString(std::string(300, 'a'), out);
    EXPECT_EQ(out[0], 255);
    // A text below the limit must keep its full length, so clipping may not set in early.
    CPUTF8StringToPString(std::string(253, 'a'), out);
    EXPECT_EQ(out[0], 253);
    // The versions for std::string have no 255-byte limit: 300 euro signs become 900 bytes of
    // UTF-8 and come back complete.
    EXPECT_EQ(CPUTF8ToMacRomanBytes(CPMacRomanBytesToUTF8(std::string(300, char(0xDB)))), std::string(300, char(0xDB)));
    CPStackHandle h(CPUTF8StringToHandle(std::string(300, 'a') + "\u00E9"));
    // The input has 302 bytes, since "é" takes two in UTF-8 and one in Mac Roman.
    EXPECT_EQ(CPGetHandleSize(h.GetHandle()), 301u);
    EXPECT_EQ((*h.GetHandle())[300], char(0x8E));
}

TEST(CPCharset, Base64OfData)
{
    const std::vector<uint8_t> data(100, 0xAB);
    const std::string lines = CPEncodeBase64(data);
    // The 136 characters for 100 bytes are broken after 64 by CR LF.
    EXPECT_EQ(lines.find("\r\n"), 64u);
    EXPECT_EQ(CPEncodeBase64(data, false).find('\n'), std::string::npos);
    EXPECT_EQ(CPDecodeBase64(lines), data);
    // With false as second argument the decoder refuses line ends that it otherwise skips.
    EXPECT_FALSE(CPDecodeBase64(lines, false).has_value());
    EXPECT_EQ(CPDecodeBase64(CPEncodeBase64(data, false), false), data);
    const std::string hi = "hi";
    EXPECT_EQ(CPEncodeBase64(std::span(reinterpret_cast<const uint8_t*>(hi.data()), 2)), "aGk=");
    // Padding may stand at the end alone, and a single character is too short to give a byte.
    EXPECT_FALSE(CPDecodeBase64("aGk=aGk=").has_value());
    EXPECT_FALSE(CPDecodeBase64("a").has_value());
    // Empty text is valid and gives empty data, not a missing value, so the result may be
    // dereferenced.
    EXPECT_EQ(CPDecodeBase64("")->size(), 0u);
}

TEST(CPText, HoldsTextOfAnyLength)
{
    Str255 out;
    CPText none;
    // Both handles may be missing, and the text is then empty.
    EXPECT_EQ(none.GetPString(out)[0], 0);

    CPText text(PStr("abc").b);
    ASSERT_NE(text.fExtra, nullptr);
    // A text built from a Pascal string gets its second handle at once, with no bytes in it.
    EXPECT_EQ(CPGetHandleSize(text.fExtra), 0u);
    EXPECT_EQ(PStr(CPPStringView(text.GetPString(out))).str(), "abc");
    text.Clear();
    EXPECT_EQ(text.fText, nullptr);
    EXPECT_EQ(text.fExtra, nullptr);
    const std::string big(300, 'q');
    text.fText = CPNewHandleWithData(big.data(), uint32_t(big.size()));
    // The handle holds all 300 bytes; the copy into a Pascal string is cut to the 255 that its
    // length byte can count.
    EXPECT_EQ(text.GetPString(out)[0], 255);
}
