/*
 * Builds parser items by hand, with no page or tokenizer, and checks what the records make of
 * them. Item fills the short texts, a record takes them through its constructor or
 * SetFromParserItem, and Text turns the result back into a std::string to compare. The meaning of
 * the numbered texts depends on the item kind: for an input they are name, type word and value,
 * for a link address, target and script. The last tests cover the defaults of a new cookie and
 * what log texts leave out. The tests share no state and can run in any order.
 */
#include "net/CPHtmlRecords.h"

#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <string>

namespace {
CPHtmlParserItem Item(uint8_t type, const std::string& t1, const std::string& t2 = "", const std::string& t3 = "")
{
    CPHtmlParserItem item(2, 40);
    item.type = type;
    CPSetPString(item.text1, t1);
    CPSetPString(item.text2, t2);
    CPSetPString(item.text3, t3);
    return item;
}

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
} // namespace

TEST(HtmlInputs, TheTypeWordGivesTheInputType)
{
    struct Case {
        const char* word;
        uint8_t type;
    };
    // Case is ignored, and a word without a type of its own here, such as file or button, falls
    // back to text, as does an empty one.
    const Case cases[] = {{"CheckBox", kCPInputCheckbox}, {"checkbox", kCPInputCheckbox}, {"Submit", kCPInputSubmit},
                          {"PASSWORD", kCPInputPassword}, {"hidden", kCPInputHidden},    {"file", kCPInputText},
                          {"button", kCPInputText},       {"", kCPInputText}};
    for (const Case& c : cases) {
        const CPHtmlInputItem input(Item(kCPHtmlInput, "field", c.word, "42"));
        EXPECT_EQ(input.inputType, c.type) << c.word;
        EXPECT_EQ(input.kind, kCPInputKindInput);
        EXPECT_EQ(Text(input.value), "42");
    }
}

TEST(HtmlInputs, OptionsFillOnlySelects)
{
    CPHtmlInputItem select(Item(kCPHtmlSelect, "devise"));
    EXPECT_EQ(select.kind, kCPInputKindSelect);
    // An option gives its second text as the value, or its label when that is empty: first Euro,
    // then EUR. The select keeps its own name.
    select.SetFromParserItem(Item(kCPHtmlOption, "Euro", ""));
    EXPECT_EQ(Text(select.value), "Euro");
    select.SetFromParserItem(Item(kCPHtmlOption, "Euro", "EUR"));
    EXPECT_EQ(Text(select.value), "EUR");
    EXPECT_EQ(Text(select.name), "devise");

    CPHtmlInputItem input(Item(kCPHtmlInput, "n", "radio", "v"));
    // An option changes nothing on an input, so the value stays v.
    input.SetFromParserItem(Item(kCPHtmlOption, "Euro"));
    EXPECT_EQ(Text(input.value), "v");
    // An image keeps the input type it had.
    input.SetFromParserItem(Item(kCPHtmlImage, "go.png"));
    // The image does change the kind and empties the value.
    EXPECT_EQ(input.kind, kCPInputKindImage);
    EXPECT_EQ(input.inputType, kCPInputRadio);
    EXPECT_EQ(Text(input.value), "");
}

TEST(HtmlParserItems, NamesAndValues)
{
    Str255 out;
    const CPHtmlParserItem link = Item(kCPHtmlLink, "page.html", "main", "go()");
    EXPECT_EQ(Text(link.GetValue(out, false)), "page.html#main");
    EXPECT_EQ(Text(Item(kCPHtmlLink, "page.html").GetValue(out, false)), "page.html");
    EXPECT_EQ(Text(link.GetValue(out, true)), "go()");
    // The buffer is filled first to show that asking a select for its script value leaves it
    // untouched, while the plain value below empties it. A caller cannot count on the buffer being
    // reset.
    CPSetPString(out, "kept");
    EXPECT_EQ(Text(Item(kCPHtmlSelect, "s").GetValue(out, true)), "kept");
    EXPECT_EQ(Text(Item(kCPHtmlSelect, "s").GetValue(out, false)), "");
    EXPECT_EQ(Text(Item(kCPHtmlImage, "a.png", "Logo").GetName(out)), "Logo");
    EXPECT_EQ(Text(link.GetName(out)), "");
    // The link value is cut at 255 bytes.
    EXPECT_EQ(Text(Item(kCPHtmlLink, std::string(254, 'a'), "main").GetValue(out, false)), std::string(254, 'a') + "#");
    // With 254 bytes there is room for the separator alone, giving 255; with 255 not even that
    // fits.
    EXPECT_EQ(Text(Item(kCPHtmlLink, std::string(255, 'a'), "main").GetValue(out, false)), std::string(255, 'a'));

    CPHtmlParserItem item = Item(kCPHtmlForm, "f", "/send");
    item.level = 3;
    item.position = 120;
    // Clear resets the type and the texts but keeps level and position, so the item stays at its
    // place in the page.
    item.Clear();
    EXPECT_EQ(item.type, 0);
    EXPECT_EQ(item.level, 3);
    EXPECT_EQ(item.position, 120);
    // Length bytes cannot be negative, so a sum of 0 means both texts are empty.
    EXPECT_EQ(item.text1[0] + item.text2[0], 0);
}

TEST(HtmlCookies, AFreshCookieIsASessionCookieOnTheWholeSite)
{
    const CPHtmlCookie cookie;
    EXPECT_EQ(Text(cookie.path), "/");
    EXPECT_EQ(cookie.version, 1);
    // This is 2^32 - 1, and a cookie with this default age counts as a session cookie.
    EXPECT_EQ(cookie.maxAge, 4294967295LL);
    EXPECT_TRUE(cookie.IsSession());
    EXPECT_FALSE(cookie.secure);
    EXPECT_EQ(cookie.reserved, 0u);
    const CPHtmlDataItem data(2, 1, 9);
    EXPECT_EQ(data.type, 2);
    EXPECT_EQ(CPStatementLine{}.amount, 0);
}

TEST(HtmlCookies, LogTextsHideSecrets)
{
    CPHtmlInputItem password(Item(kCPHtmlInput, "motdepasse", "password", "s3cret"));
    // The type word password is what masks the value; the text input below is logged in full.
    EXPECT_EQ(CPHtmlLogText(password), "motdepasse=***");
    const CPHtmlInputItem user(Item(kCPHtmlInput, "login", "text", "marie"));
    EXPECT_EQ(CPHtmlLogText(user), "login=marie");
    CPHtmlCookie cookie;
    CPSetPString(cookie.name, "SID");
    CPSetPString(cookie.value, "token123");
    CPSetPString(cookie.domain, "banque.fr");
    const std::string log = CPHtmlLogText(cookie);
    // A cookie is logged as its name with domain and path, here the default path, and without its
    // value.
    EXPECT_EQ(log, "SID (banque.fr/)");
    EXPECT_EQ(log.find("token"), std::string::npos);
}
