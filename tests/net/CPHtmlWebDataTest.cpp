// A table cell read again from its page: where it ends, its inline tags and
// its texts with and without markup.
#include "net/http/CPHtmlWebData.h"

#include "core/CPPString.h"
#include "net/http/CPHtmlWebPage.h"
#include "net/http/CPHtmlWebSession.h"
#include "storage/CPHandleStream.h"

#include <gtest/gtest.h>

#include <string>

namespace CPHtmlWebDataTest {

namespace {

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

void Load(CPHtmlWebPage& page, const std::string& html)
{
    CPHtmlWebSession none;
    page.SetContent(none, CPPString("https://h/p"), CPNewHandleWithData(html.data(), uint32_t(html.size())));
    ASSERT_TRUE(page.Parse());
}

struct CellTexts {
    std::string plain, marked, plainWhole, markedWhole;
};

// The texts of the first cell (item kind td or th) of a page.
CellTexts Cell(const std::string& html, int16_t item = 0)
{
    CPHtmlWebPage page;
    Load(page, html);
    for (int16_t i = 1; item == 0 && i <= page.CountItems(); ++i) {
        CPHtmlParserItem found;
        page.GetItem(i, found);
        if (found.type == kCPHtmlTableCell || found.type == kCPHtmlTableHeader)
            item = i;
    }
    CPHtmlWebData data(page, item, 0);
    EXPECT_TRUE(data.Parse());
    CellTexts t;
    Str255 text;
    t.plain = Text(data.GetText(text, false));
    t.marked = Text(data.GetText(text, true));
    CPStackHandle whole(data.GetTextHandle(false));
    t.plainWhole.assign(*whole.GetHandle(), CPGetHandleSize(whole.GetHandle()));
    CPStackHandle wholeMarked(data.GetTextHandle(true));
    t.markedWhole.assign(*wholeMarked.GetHandle(), CPGetHandleSize(wholeMarked.GetHandle()));
    return t;
}

} // namespace

TEST(HtmlCellData, TheCellEndsAtItsClosingTag)
{
    struct Case {
        std::string html;
        std::string plain;
        std::string marked;
    };
    const Case cases[] = {
        {"<table><tr><td>12,50</td></tr><tr><td>x</td></tr></table>", "12,50", "12,50"},
        {"<tr><td><b>1</b> &amp; <i>2</i></td><td>3", "1 &amp; 2", "<b>1</b> &amp; <i>2</i>"},
        // A br is not known: it raises the level, so the cell's own closing
        // tag no longer ends it and the range runs to the end of the next
        // item's tag (or to a closing tag at level 0).
        {"<tr><td>a<br>b</td><td>c", "ab", "a<br>b</td><td>"},
        {"<tr><td>a<br>b</td></tr><tr><td>c", "ab", "a<br>b</td>"},
        // A closing tag inside a comment does not end the cell.
        {"<td>1<!-- </td> -->2</td><td>", "1 -->2", "1<!-- </td> -->2"},
        {"<td>3<script>x='</td>'</script>4</td><td>", "3x=''4", "3<script>x='</td>'</script>4"},
        {"<td>a > b</td><td>", "a > b", "a > b"},
        {"<th>Total</th>", "Total", "Total"},
    };
    for (const Case& c : cases) {
        const CellTexts t = Cell(c.html);
        EXPECT_EQ(t.plain, c.plain) << c.html;
        EXPECT_EQ(t.marked, c.marked) << c.html;
    }
    // Without markup the long form drops every '>'; with it, only '<' and '>'.
    const CellTexts t = Cell("<td>a > <b>b</b></td><td>");
    EXPECT_EQ(t.plain, "a > b");
    EXPECT_EQ(t.plainWhole, "a  b");
    EXPECT_EQ(t.markedWhole, "a  bb/b");
}

TEST(HtmlCellData, TextsAreCutAt255ButTheHandleKeepsAll)
{
    const std::string long_(400, 'n');
    const CellTexts t = Cell("<td>" + long_ + "</td><td>");
    EXPECT_EQ(t.plain, long_.substr(0, 255));
    EXPECT_EQ(t.plainWhole, long_);
}

TEST(HtmlCellData, InlineItemsAndTheirDump)
{
    CPHtmlWebPage page;
    const std::string html = "<td><FONT face=\"Arial\" COLOR=#f00><span><b>9</b></span></font>"
                             "<li>x</li><frame name='n' src=s.html><em>y</em></td><td>";
    Load(page, html);
    CPHtmlWebData data(page, 1, 0);
    ASSERT_TRUE(data.Parse());
    ASSERT_EQ(data.CountItems(), 5);
    CPHtmlDataItem font;
    data.GetItem(1, font);
    EXPECT_EQ(font.type, 2);
    EXPECT_EQ(Text(font.text1), "\"Arial\"") << "the value keeps its quotes";
    EXPECT_EQ(Text(font.text2), "#f00");
    CPHtmlDataItem frame;
    data.GetItem(5, frame);
    EXPECT_EQ(frame.type, 6);
    EXPECT_EQ(Text(frame.text1), "'n'");
    EXPECT_EQ(Text(frame.text2), "s.html");
    // The first inline item is never found from a marker of 0: the search
    // starts after the marker item, and 0 counts as 1.
    EXPECT_EQ(data.GetMarker(), 0);
    EXPECT_FALSE(data.FindItem(2, 1, 0));
    EXPECT_TRUE(data.FindItem(3, 1, 3));
    EXPECT_EQ(data.GetMarker(), 3);
    data.ResetMarker();
    EXPECT_TRUE(data.FindItem(1, 1, 2));
    EXPECT_FALSE(data.FindItem(3, 1, 1));

    CPHandleStream stream;
    data.WriteItems(stream);
    const std::string dump(*stream.GetHandle(), CPGetHandleSize(stream.GetHandle()));
    const auto offset = [&](const std::string& tag) { return std::to_string(html.find(tag) + tag.size()); };
    EXPECT_EQ(dump, "0\t" + offset("#f00>") + "\tFont\t\"Arial\"\t#f00\r1\t" + offset("<span>") + "\tSpan\r2\t" +
                        offset("<b>") + "\tBold\r0\t" + offset("<li>") + "\tList\r0\t" + offset("s.html>") +
                        "\tUndefined\r");
}

TEST(HtmlCellData, RangesBetweenItemsAndWithoutContent)
{
    CPHtmlWebPage page;
    CPHtmlWebData none(page, 1, 0);
    EXPECT_FALSE(none.Parse());
    Str255 text;
    EXPECT_EQ(Text(none.GetText(text, true)), "");
    CPStackHandle empty(none.GetTextHandle(false));
    EXPECT_EQ(CPGetHandleSize(empty.GetHandle()), 0u);

    Load(page, "<td>a<td>b<td>c");
    CPHtmlWebData toThird(page, 1, 3);
    EXPECT_EQ(Text(toThird.GetText(text, true)), "a<td>b<td>");
    CPHtmlWebData last(page, 3, 0);
    EXPECT_EQ(Text(last.GetText(text, true)), "c");
    CPHtmlWebData past(page, 2, 9);
    EXPECT_EQ(Text(past.GetText(text, true)), "b<td>c");
}

TEST(HtmlCellData, LongAttributeValuesGoOnIntoTheFurtherParts)
{
    const std::string value(600, 'v');
    const std::string text = "a=1 b=\"" + value + "\" c";
    CPStackHandle h(CPNewHandleWithData(text.data(), uint32_t(text.size())));
    CPArray_T<CPHtmlDataOption> options;
    CPHtmlWebData::SplitAttributes(h.GetHandle(), options);
    ASSERT_EQ(options.GetCount(), 3u);
    CPHtmlDataOption b;
    options.GetItem(2, b);
    EXPECT_EQ(Text(b.name), "b");
    EXPECT_EQ(Text(b.value) + Text(b.unused1) + Text(b.unused2), "\"" + value + "\"");
    EXPECT_EQ(Text(b.unused3), "");
}

} // namespace CPHtmlWebDataTest
