// Mutated pages, Set-Cookie values and addresses through the tokenizer, the
// finds, the cell texts, the form sessions, the cookie reader and the
// address resolution, under the sanitizers with a fixed seed: nothing may be
// read or written outside its buffer and every short text stays a short text.
#include "core/CPPString.h"
#include "net/http/CPHtmlWebData.h"
#include "net/http/CPHtmlWebPage.h"
#include "net/http/CPHtmlWebSession.h"
#include "storage/CPHandleStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace CPHtmlFuzzTest {

namespace {

// Seeds for the mutations: a well-formed page with a form, link and frames, one with tags hidden
// in a comment and a script plus inline tags in a cell, and one of tags that never close, so
// broken input is reached from the first round.
const std::vector<std::string> kPages = {
    "<html><form name=f action=\"/go?x=1\" method=post><table><tr><th>Date</th><td><b>12,50</b></td></tr>"
    "<tr><td><input type=text name=u value='a b'><input type=radio name=r checked><input type=image src=i>"
    "</td></tr></table><select name=s><option value=1>un<option selected>deux</option></select></form>"
    "<a href=\"l.php?a=1&b\" target=t onclick=\"f()\">x</a><img src=i.gif alt=\"\"><frameset><frame src=f.html>"
    "</frameset></html>",
    "<!-- <td>x</td> --><script>var a='<td>';</script><table><tr><td><font face=\"Arial\" color=red>"
    "<span>1</span></font><br><li>2</li><frame name=n src=s></td><td>3</td></tr></table>",
    "<TD <TR <A HREF=\"x\" <input name=\"q value=\"\" checked <option",
};

// The last three pieces, of 300, 260 and 273 bytes, are longer than the 255 a short text can hold,
// so inserting one into a name, a value or a cell forces the clipping.
const std::vector<std::string> kPieces = {
    "<td>", "</td>", "<tr>", "</tr>", "<table>", "</table>", "<!--", "-->", "<script>", "</script>", "<form>",
    "</form>", "<a href=", "</a>", "<option", "</option>", "<select name=x>", "<input ", "checked", "\"", "'",
    "=", " ", "\n", "\r", "\t", ">", "<", "/", "<b>", "<font face=\"x\">", "<frame src=", "&amp;",
    std::string(300, 'w'), std::string(260, ' '), "=\"" + std::string(270, 'v') + "\"",
};

const std::vector<std::string> kCookies = {
    "a=b", "a=1; Max-Age=0", "b=2; Expires=Wed, 21 Oct 2026 07:28:00 GMT", "s=\"q r\"; Path=/p; Secure",
    "$Version=1; c=3; Domain=.example.org; Comment=x", "=; ;;", "n = v ; version = 2",
};

// Covers the branches of address resolution: nothing, rooted, relative, more parent steps than
// there are folders, query only, no scheme, and a full address with user, port and fragment.
const std::vector<std::string> kAddresses = {
    "", "/x", "../x", "./x", "x", "https://h/a/b/", "HTTPS://k/y", "../../../../../x", "?q=1", "//h/x",
    "https://u:p@h:8443/a?b#c", "http", "h", "/",
};

// Applies one to six random edits to its own copy of the text, so the seeds stay intact. The
// pieces must not be empty, since their count is used as a divisor.
std::string Mutate(std::mt19937& random, std::string text, const std::vector<std::string>& pieces)
{
    std::uniform_int_distribution<int> what(0, 5);
    const int steps = 1 + int(random() % 6);
    for (int s = 0; s < steps; ++s) {
        // The position may equal the size, which insert, erase and resize all accept: a text of 5
        // bytes gives 0 to 5.
        const size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        switch (what(random)) {
        case 0:
            // An earlier step may have emptied the text, and then there is no byte to change and
            // the modulo would divide by zero.
            if (!text.empty())
                text[random() % text.size()] = char(random() % 256);
            break;
        case 1: text.insert(at, pieces[random() % pieces.size()]); break;
        case 2: text.erase(at, random() % 40); break;
        // Repeats up to 199 bytes of the text itself. The start never passes the size, so substr
        // cannot throw, and it returns a copy, so inserting into the same string is well defined.
        case 3: text.insert(at, text.substr(random() % (text.size() + 1), random() % 200)); break;
        case 4: text.resize(at); break;
        default: text.insert(at, 1, char(random() % 256)); break;
        }
    }
    return text;
}

void ExpectShort(ConstStringPtr text) { ASSERT_LE(text[0], 255); }

} // namespace

TEST(HtmlFuzz, MutatedPagesParseFindAndGiveCellTexts)
{
    // Page, edits, kinds and scopes all draw from this one generator, so adding or removing a draw
    // changes the input of each later round.
    std::mt19937 random(20261216);
    for (int round = 0; round < 20000; ++round) {
        const std::string html = Mutate(random, kPages[random() % kPages.size()], kPieces);
        CPHtmlWebPage page;
        CPHtmlWebSession none;
        page.SetContent(none, CPPString("https://h/a/p"), CPNewHandleWithData(html.data(), uint32_t(html.size())));
        // Parsing has to succeed on broken markup too, and even when the edits left no bytes at
        // all.
        ASSERT_TRUE(page.Parse());
        const int16_t count = page.CountItems();
        for (int f = 0; f < 4; ++f) {
            // Gives markers from -1 to count: with 3 items the draw is 0 to 4, less 1. The values
            // below 1 try the lower bound of the search.
            page.SetMarker(int16_t(int(random() % (count + 2)) - 1));
            const uint8_t kind = uint8_t(1 + random() % 14);
            const int16_t scope = int16_t(random() % 5);
            page.FindItem(kind, int16_t(1 + random() % 3), scope);
            page.FindMatchingItem(kind, int16_t(1 + random() % 4), CPPString("1"), random() % 2 == 0, scope);
        }
        // Items are numbered from 1. The cap of 40 bounds the work on pages where the edits
        // multiplied the tags.
        for (int16_t i = 1; i <= count && i <= 40; ++i) {
            CPHtmlParserItem item;
            page.GetItem(i, item);
            for (ConstStringPtr t : {item.text1, item.text2, item.text3, item.text4})
                ExpectShort(t);
            // Equality is allowed because a position lies just after its tag, which may be the
            // last thing on the page.
            ASSERT_LE(size_t(item.position), html.size());
            if (item.type == kCPHtmlTableCell || item.type == kCPHtmlTableHeader) {
                // Two times in three the end item is 0. Otherwise it is 0 to count + 1, so it can
                // also lie before the cell or past the last item.
                CPHtmlWebData data(page, i, int16_t(random() % 3 == 0 ? random() % (count + 2) : 0));
                ASSERT_TRUE(data.Parse());
                ASSERT_LE(size_t(data.GetStart()) + data.GetLength(), html.size());
                Str255 text;
                ExpectShort(data.GetText(text, random() % 2 == 0));
                CPStackHandle whole(data.GetTextHandle(random() % 2 == 0));
                // Taking out markup can only shorten the cell, so its range is the upper limit in
                // both forms.
                ASSERT_LE(CPGetHandleSize(whole.GetHandle()), data.GetLength());
                data.SetMarker(int16_t(random() % 3));
                data.FindItem(uint8_t(1 + random() % 6), 1, int16_t(random() % 4));
            }
            if (item.type == kCPHtmlForm || item.type == kCPHtmlLink || item.type == kCPHtmlFrame) {
                CPHtmlWebSession session(page, i);
                Str255 text;
                session.GetFormBodyText(text);
                ExpectShort(session.GetAbsoluteURL(text));
            }
        }
        // Dumps one page in 50, 400 in all.
        if (round % 50 == 0) {
            CPHandleStream dump;
            page.WriteItems(dump);
        }
    }
}

TEST(HtmlFuzz, MutatedSetCookieValuesAndAddresses)
{
    std::mt19937 random(61216);
    // Declared before the session that gets its address, so it is destroyed after it.
    CPHtmlCookieJar jar;
    CPHtmlWebSession session;
    session.SetCookieJar(&jar);
    for (int round = 0; round < 20000; ++round) {
        // Cookies pile up for 40 rounds, so matching and header building see a filled jar while
        // the loop over it stays short.
        if (round % 40 == 0)
            jar.RemoveAllItems();
        const std::string value = Mutate(random, kCookies[random() % kCookies.size()], kPieces);
        // Passed with its length, because a mutated value can contain zero bytes.
        session.ParseSetCookie(reinterpret_cast<const unsigned char*>(value.data()), uint32_t(value.size()));
        const std::string url = Mutate(random, kAddresses[random() % kAddresses.size()], kPieces);
        for (uint32_t i = 1; i <= jar.GetCount(); ++i) {
            CPHtmlCookie c;
            jar.GetItem(i, c);
            CPHtmlCookieMatches(c, url);
        }
        CPStackHandle header(session.BuildCookieHeaderFor(random() % 2 == 0, url));
        Str255 text;
        session.GetCookieHeaderText(text);

        CPHtmlWebPage page;
        const std::string base = Mutate(random, kAddresses[random() % kAddresses.size()], kPieces);
        // The address is not escaped, so a quote or bracket in it can end the attribute or the tag
        // early.
        const std::string link = "<a href=\"" + url + "\">";
        CPHtmlWebSession none;
        // The base is cut to the 255 bytes of a short text, and c_str also ends it at its first
        // zero byte.
        page.SetContent(none, CPPString(base.substr(0, 255).c_str()),
                        CPNewHandleWithData(link.data(), uint32_t(link.size())));
        page.Parse();
        // Item 1 is asked for without checking that the mutated link made an item.
        CPHtmlWebSession follow(page, 1);
        follow.SetURL(CPPString(url.substr(0, 255).c_str()));
        ExpectShort(follow.GetAbsoluteURL(text));
        follow.GetFormBodyText(text);
    }
}

} // namespace CPHtmlFuzzTest
