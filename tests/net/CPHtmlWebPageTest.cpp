// The page tokenizer's items, levels and texts, the finds around the
// marker, the item tests, and the dumps against golden files.
#include "net/http/CPHtmlWebPage.h"

#include "core/CPPString.h"
#include "net/http/CPHtmlWebSession.h"
#include "storage/CPHandleStream.h"
#include "tests/core/CPFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

namespace CPHtmlWebPageTest {

namespace {

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
// Goes through c_str, so a text with a zero byte would end there.
CPPString P(const std::string& s) { return CPPString(s.c_str()); }

// Gives the page a copy of the bytes and parses it. The session exists only until Load returns,
// while the tests go on using the page. A failed ASSERT leaves only this helper, not the test that
// called it.
void Load(CPHtmlWebPage& page, const std::string& html, const std::string& url = "https://h/a/page.html")
{
    CPHtmlWebSession none;
    page.SetContent(none, P(url), CPNewHandleWithData(html.data(), uint32_t(html.size())));
    ASSERT_TRUE(page.Parse());
}

CPHtmlParserItem Item(const CPHtmlWebPage& page, int16_t index)
{
    CPHtmlParserItem item;
    page.GetItem(index, item);
    return item;
}

// "kind:level" of every item.
std::string Shape(const CPHtmlWebPage& page)
{
    // Two nested cells give "8:0 8:1". A page without items gives an empty string, and stray
    // closing tags can make a level negative.
    std::string out;
    for (int16_t i = 1; i <= page.CountItems(); ++i) {
        const CPHtmlParserItem item = Item(page, i);
        out += (out.empty() ? "" : " ") + std::to_string(item.type) + ":" + std::to_string(item.level);
    }
    return out;
}

// Golden files are read from the source tree, whose path the build supplies as a macro, so the
// working directory does not matter.
std::string Golden(const std::string& name)
{
    return CPReadTextFile(std::string(QLM_TEST_SOURCE_DIR) + "/golden/" + name);
}

// Runs any writer on a memory stream and copies the bytes by size, because a dump may contain zero
// bytes.
template <class Write>
std::string Dump(Write write)
{
    CPHandleStream stream;
    write(stream);
    return std::string(*stream.GetHandle(), CPGetHandleSize(stream.GetHandle()));
}

// The finds below use this page by item number: 2 is the form, 5 the header, 6 the first cell, 9
// to 11 the inputs, 12 the select, 15 the link, 17 the frameset and 18 its frame. Adding or moving
// a tag shifts these numbers and the golden item dump. The hex escapes work because the characters
// after them are not hex digits; a letter from a to f there would be taken into the escape.
const std::string kBankPage =
    "<html><body>\r\n<!-- <form action=hidden> -->\r\n"
    "<script type=\"text/javascript\">if (a<b) { document.write('<a href=x>'); }</SCRIPT>\r\n"
    "<form name=login action=\"/auth.php\" method=POST target=_top>\r\n"
    "<table><tr><th>Libell\x8E</th><td>Compte <b>courant</b></td></tr>\r\n"
    "<tr><td><input type=text name=user value='ab c'>\r\n"
    "<input type=password name=pwd><input type=checkbox name=keep checked></td></tr></table>\r\n"
    "<select name=acct><option value=1>Ch\x8Fques</option><option value=2 selected>Livret\r\n"
    "</select></form>\r\n"
    "<a name=top>haut</a><a href=\"list.php?n=2\" target=main onclick=\"go(1)\">Suite</a>\r\n"
    "<img src=logo.gif alt=\"La banque\"><frameset><frame name=f1 src=left.html></frameset>\r\n"
    "</body></html>";

} // namespace

TEST(HtmlPageTokenizer, ItemsLevelsAndTextsOfAPage)
{
    CPHtmlWebPage page;
    Load(page, kBankPage);
    // The comment's and the script's tags make nothing; the anchor without
    // href makes no item but counts for the level, and so does the option
    // left open: what follows its form sits one level deeper.
    EXPECT_EQ(Shape(page), "1:0 4:1 5:2 7:3 6:4 8:4 7:3 8:4 12:5 12:5 12:5 13:2 14:3 14:3 10:2 11:2 2:2 3:3");
    // A form keeps its name, action, method and target in texts 1 to 4.
    const CPHtmlParserItem form = Item(page, 2);
    EXPECT_EQ(Text(form.text1), "login");
    EXPECT_EQ(Text(form.text2), "/auth.php");
    EXPECT_EQ(Text(form.text3), "POST");
    EXPECT_EQ(Text(form.text4), "_top");
    EXPECT_EQ(Text(Item(page, 9).text3), "'ab") << "single quotes do not group";
    EXPECT_EQ(Text(Item(page, 10).text4), "");
    EXPECT_NE(Text(Item(page, 11).text4), "") << "a bare checked fills text4";
    // An option without its closing tag keeps an empty text.
    EXPECT_EQ(Text(Item(page, 13).text1), "Ch\x8Fques");
    // The label is filled in only when the closing tag is met, yet the bare selected attribute
    // still reaches text3.
    EXPECT_EQ(Text(Item(page, 14).text1), "");
    EXPECT_NE(Text(Item(page, 14).text3), "");
    Str255 text;
    // The target is joined to the address with a '#', and the second form gives the onclick text
    // instead.
    EXPECT_EQ(Text(Item(page, 15).GetValue(text, false)), "list.php?n=2#main");
    EXPECT_EQ(Text(Item(page, 15).GetValue(text, true)), "go(1)");
    EXPECT_EQ(Text(Item(page, 16).GetName(text)), "La banque");
    const CPHtmlParserItem first = Item(page, 1);
    // A position is the offset just after the item's tag, here 6.
    EXPECT_EQ(kBankPage.substr(0, size_t(first.position)), "<html>");
}

TEST(HtmlPageTokenizer, OddMarkupCases)
{
    struct Case {
        std::string html;
        std::string shape;
    };
    // An empty shape means that the page gave no items. In the two script cases that end so,
    // "/script" is not directly followed by '>', so the section stays open and swallows the rest.
    // In the last case the two closing tags bring the level from 2 back to 0 before the row.
    const Case cases[] = {
        // A comment ends only at "--" right before '>'.
        {"<!-- <td> -> <tr> --><td>", "8:0"},
        {"<!--x--><img src=a>", "11:0"},
        // A script section ends at '>' after "/script" in any case.
        {"<script><td></ScRiPt><tr>", "7:0"},
        {"<script><td></script ><tr>", ""},
        {"<script><td>/script<td>", ""},
        // A tag named options counts as an option; a stray closing tag goes below 0.
        {"<options value=1>a</option>", "14:0"},
        {"</table><td>", "8:-1"},
        {"<a>x</a><a HREF=y>", "10:0"},
        {"<a onclick=\"x\">", ""},
        // An unclosed tag ends at the next '<'.
        {"<td <tr>", "7:0"},
        {"<TD><Td></tD></TD><tr>", "8:0 8:1 7:0"},
    };
    for (const Case& c : cases) {
        // A fresh page for each case, so no items or levels carry over.
        CPHtmlWebPage page;
        Load(page, c.html);
        EXPECT_EQ(Shape(page), c.shape) << c.html;
    }
}

TEST(HtmlPageTokenizer, AttributesAcrossLinesAndQuotes)
{
    struct Case {
        std::string tag;
        std::string name, type, value;
    };
    // The three expected texts are those of name, type and value. A double quote may open in the
    // middle of a value and groups the blank inside it, but the value ends at the closing quote,
    // so the d after it is lost. Where two quotes enclose what looks like the next attribute, that
    // text becomes the value. Of two attributes with the same name, compared without case, the
    // first counts.
    const Case cases[] = {
        {"<input type=a\n name=b value=c>", "b", "a\n", "c"},
        // A line break right before a name hides it from lookup.
        {"<input type=a\nname=b>", "", "a\nname=b", ""},
        {"<input name = \"x y\" type=\"t\">", "x y", "t", ""},
        {"<input name=a\"b c\"d value=v>", "a\"b c\"", "", "v"},
        // An unclosed quote gives an empty value; what follows is read as names.
        {"<input name=\"x type=t value=v>", "", "t", "v"},
        {"<input name=\" value=\">", " value=", "", ""},
        {"<input NAME=first name=second>", "first", "", ""},
        {"<input name='q\">", "", "", ""},
    };
    for (const Case& c : cases) {
        CPHtmlWebPage page;
        Load(page, c.tag);
        // Item 1 is read next, so the case stops here unless there is exactly one.
        ASSERT_EQ(page.CountItems(), 1) << c.tag;
        const CPHtmlParserItem input = Item(page, 1);
        EXPECT_EQ(Text(input.text1), c.name) << c.tag;
        EXPECT_EQ(Text(input.text2), c.type) << c.tag;
        EXPECT_EQ(Text(input.text3), c.value) << c.tag;
    }
}

// The finds run in sequence, each starting after the marker that the last successful one left. The
// arguments are kind, how many matches to count, and scope: 0 searches the rest of the page, 1 the
// items on the marker's level, 2 its direct children and 3 its descendants at any depth.
TEST(HtmlPageFinds, ScopesCountByLevel)
{
    CPHtmlWebPage page;
    Load(page, kBankPage);
    EXPECT_TRUE(page.FindItem(kCPHtmlForm, 1, 0));
    EXPECT_EQ(page.GetMarker(), 2);
    // The fields sit in a table: deeper than the form's children.
    EXPECT_FALSE(page.FindItem(kCPHtmlInput, 2, 2));
    // A failed find leaves the marker where it was, so the next search can start from the form
    // again.
    EXPECT_EQ(page.GetMarker(), 2);
    // The inputs are at level 5 and the form at level 1. Counting from item 2, the second input is
    // item 10.
    EXPECT_TRUE(page.FindItem(kCPHtmlInput, 2, 3));
    EXPECT_EQ(page.GetMarker(), 10);
    // Item 11 follows on the same level 5. After it comes the select at level 2, which ends the
    // range for the next find.
    EXPECT_TRUE(page.FindItem(kCPHtmlInput, 1, 1));
    EXPECT_EQ(page.GetMarker(), 11);
    EXPECT_FALSE(page.FindItem(kCPHtmlInput, 1, 1)) << "the range ends where the level drops";
    page.SetMarker(2);
    // The select is at level 2, one below the form, and so counts as its child.
    EXPECT_TRUE(page.FindItem(kCPHtmlSelect, 1, 2));
    EXPECT_EQ(page.GetMarker(), 12);
    page.SetMarker(-4);
    EXPECT_TRUE(page.FindItem(kCPHtmlLink, 1, 0)) << "a marker below 1 counts as 1";
    EXPECT_EQ(page.GetMarker(), 15);
    EXPECT_FALSE(page.FindItem(kCPHtmlFrame, 1, 3)) << "the image beside the link ends its descendants";
    // From the link at item 15, scope 1 passes the image and reaches the frameset, all three at
    // level 2. The frame at level 3 is then its child.
    EXPECT_TRUE(page.FindItem(kCPHtmlFrameset, 1, 1));
    EXPECT_TRUE(page.FindItem(kCPHtmlFrame, 1, 2));
    EXPECT_EQ(page.GetMarker(), 18);
    EXPECT_FALSE(page.FindItem(kCPHtmlFrame, 1, 0));
    EXPECT_FALSE(page.FindItem(kCPHtmlLink, 1, 4));
    // A count of 0 finds nothing.
    EXPECT_FALSE(page.FindItem(kCPHtmlLink, 0, 0));
    page.ResetMarker();
    // The number after the kind is now the test to apply, not a count: 3 asks for a beginning and
    // 1 for equality. The flag chooses the name when true and the value when false.
    EXPECT_TRUE(page.FindMatchingItem(kCPHtmlTableCell, 3, P("compte"), false, 0));
    EXPECT_EQ(page.GetMarker(), 6);
    EXPECT_TRUE(page.FindMatchingItem(kCPHtmlInput, 1, P("PWD"), true, 0));
    EXPECT_EQ(page.GetMarker(), 10);
    // Item 10 is the only input with this name, and a search never looks at the marker item
    // itself.
    EXPECT_FALSE(page.FindMatchingItem(kCPHtmlInput, 1, P("pwd"), true, 0));
    page.ResetMarker();
    // With the marker reset the search covers the descendants of item 1. The comparison ignores
    // case and also matches the page's accented last letter with a plain E.
    EXPECT_TRUE(page.FindMatchingItem(kCPHtmlTableHeader, 1, P("LIBELLE"), false, 3));
    EXPECT_EQ(page.GetMarker(), 5);
}

TEST(HtmlPageFinds, ItemTests)
{
    CPHtmlWebPage page;
    Load(page, "<a href=\"Compte.php\"><a href=>");
    struct Case {
        int16_t index;
        int16_t test;
        const char* text;
        bool passes;
    };
    // Test 1 asks for equality, 2 for difference, 3 for a beginning and 4 for a part, all without
    // regard to case. The second link has an empty address, and that fails even where it would
    // seem to pass: it does not count as different from x, nor as equal to an empty text.
    const Case cases[] = {
        {1, 1, "compte.PHP", true}, {1, 2, "compte.php", false}, {1, 2, "x", true},
        {1, 3, "COMP", true},       {1, 3, "omp", false},        {1, 4, "te.p", true},
        {1, 5, "compte.php", false}, {2, 2, "x", false},         {2, 1, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.TestItem(c.index, Item(page, c.index), c.test, P(c.text), false), c.passes)
            << c.index << " " << c.test << " " << c.text;
}

TEST(HtmlPageContent, BaseURLsContentAndDumps)
{
    CPHtmlWebPage page;
    Str255 text;
    EXPECT_FALSE(page.Parse());
    EXPECT_EQ(Text(page.GetContentStart(text)), "");
    // Content is written as a 4-byte length followed by the bytes, so a page without content gives
    // four zero bytes.
    EXPECT_EQ(Dump([&](CPStream& s) { page.WriteContent(s); }), std::string(4, '\0'));
    Load(page, kBankPage, "https://h");
    // The base is cut after the last slash, wherever that is: with no path it is one of the
    // scheme's, and below it is the one inside the query.
    EXPECT_EQ(Text(page.GetBaseURL(text)), "https://");
    Load(page, kBankPage, "https://h/a/b?c=d/e");
    EXPECT_EQ(Text(page.GetBaseURL(text)), "https://h/a/b?c=d/");
    EXPECT_EQ(Text(page.GetContentStart(text)), kBankPage.substr(0, 255));
    const std::string content = Dump([&](CPStream& s) { page.WriteContent(s); });
    uint32_t length = 0;
    // Copied out in the machine's own byte order, so the length is expected in that order too.
    std::memcpy(&length, content.data(), 4);
    EXPECT_EQ(length, kBankPage.size());
    EXPECT_EQ(content.substr(4), kBankPage);

    CPHtmlWebPage other(CPNewHandleWithData("x", 1));
    EXPECT_FALSE(page.HasSameContent(other));
    EXPECT_TRUE(page.HasSameContent(page));

    // This page was loaded twice, while the saving test compares one loaded once with the same
    // golden file, so a new load has to replace the earlier items.
    EXPECT_EQ(Dump([&](CPStream& s) { page.WriteItems(s); }), Golden("page_items.txt"));
    // Leaves only the two properties added below for the golden file.
    page.Properties().RemoveAllItems();
    CPHtmlPageProp host;
    CPSetPString(host.name, "Host");
    CPSetPString(host.value, "h");
    page.Properties().AddItem(host);
    CPSetPString(host.name, "Cookie");
    CPSetPString(host.value, "$Version=\"1\";a=\"b\"");
    page.Properties().AddItem(host);
    EXPECT_EQ(Dump([&](CPStream& s) { page.WriteProperties(s); }), Golden("page_properties.txt"));
}

TEST(HtmlPageContent, SavesAndLoadsFiles)
{
    // The process number in the name keeps test runs at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "html-page-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    CPHtmlWebPage page;
    Load(page, kBankPage);
    CPFileSpec file;
    ASSERT_TRUE(CPUTF8PathToFileSpec(dir + "/items.txt", file));
    page.SaveItems(file);
    EXPECT_EQ(CPReadTextFile(dir + "/items.txt"), Golden("page_items.txt"));

    CPFileSpec source;
    ASSERT_TRUE(CPUTF8PathToFileSpec(dir + "/saved.html", source));
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the page opens it.
    std::ofstream(dir + "/saved.html", std::ios::binary) << "<td>1";
    CPHtmlWebPage loaded(source);
    Str255 text;
    // A page loaded from a file has the file's path as its address.
    EXPECT_EQ(Text(loaded.GetURL(text)), dir + "/saved.html");
    EXPECT_TRUE(loaded.Parse());
    // The cell is never closed but still counts as an item.
    EXPECT_EQ(loaded.CountItems(), 1);
    CPFileSpec missing;
    ASSERT_TRUE(CPUTF8PathToFileSpec(dir + "/none.html", missing));
    loaded.LoadFile(missing);
    EXPECT_EQ(Text(loaded.GetURL(text)), dir + "/saved.html") << "a file that does not open changes nothing";
    std::filesystem::remove_all(dir);
}

} // namespace CPHtmlWebPageTest
