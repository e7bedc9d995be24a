/*
 * Runs variable replacement over a two-link provider chain, where a fixed name answers first and
 * what it doesn't know goes on to the standard variables. The cases cover the in-place Pascal
 * string form, the handle form, questions put to the user, and the chain's own listing. Expected
 * dates are computed from the current date when a test runs.
 */
#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPVariablesProvider.h"

#include "CPDateTestSupport.h"
#include "CPTestAlerts.h"

#include <gtest/gtest.h>

#include <string>

namespace CPVariablesProviderTest {

namespace {

std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }

// "Nom" is "Durand"; everything else goes on along the chain.
class NameVariables : public CPVariablesProvider {
public:
    explicit NameVariables(CPVariablesProvider* next) : CPVariablesProvider(next, 1) {}
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override
    {
        if (Text(name) == "Nom") {
            CPSetPString(value, "Durand");
            return true;
        }
        return ForwardValue(name, askAllowed, value);
    }
};

class Variables : public ::testing::Test {
protected:
    std::string Replace(const std::string& text, bool ask = true)
    {
        Str255 t;
        CPSetPString(t, text);
        CPReplaceVariables(t, ask, &fChain, kCPVariableOpenMark, kCPVariableCloseMark);
        return Text(t);
    }
    static std::string Today()
    {
        Str255 d;
        return Text(CPDateToPString(CPGetCurrentDate(), d));
    }

    CPScopedTimeZone fZone{"Europe/Paris"};
    CPStandardVariables fStandard;
    // Declared after fStandard because it is built with that object's address; members are
    // constructed in this order and destroyed in reverse.
    NameVariables fChain{&fStandard};
};

TEST_F(Variables, NamesBetweenGuillemetsAreReplaced)
{
    Str255 month;
    CPGetMonthName(CPGetCurrentMonth(), month);
    // Literals are split after some marks because a hex escape takes every hex digit that follows:
    // the D and a of Date would join \xC7.
    const struct {
        std::string text, expected;
    } cases[] = {
        {"Le \xC7" "Date\xC8", "Le " + Today()},
        {"\xC7Mois\xC8 \xC7" "Ann\x8E" "e\xC8", Text(month) + " " + std::to_string(CPGetCurrentYear())},
        {"\xC7Inconnu\xC8 ok", "\xC7Inconnu\xC8 ok"},
        {"abc\xC7" "Date", "abc" + Today()},   // left open: looked up and closed
        {"abc\xC7Nul", "abc\xC7Nul\xC8"},       // unknown and open: gains its close mark
        {"M. \xC7Nom\xC8", "M. Durand"},
        {"\xC7" "date\xC8", "\xC7" "date\xC8"}, // variable names compare exactly
    };
    for (const auto& c : cases)
        EXPECT_EQ(Replace(c.text), c.expected) << c.text;
}

TEST_F(Variables, ResultIsCutAt255)
{
    // 250 bytes and the 6 of Durand make 256, one more than a Str255 holds, so the last letter is
    // lost.
    const std::string text = std::string(250, 'x') + "\xC7Nom\xC8";
    EXPECT_EQ(Replace(text), std::string(250, 'x') + "Duran");
}

TEST_F(Variables, QuestionsAreAskedOnlyWhenAllowed)
{
    // Receives the prompts from its construction until the test ends, when the previous presenter
    // returns.
    CPRecordingPresenter user;
    user.typed = "Martin";
    EXPECT_EQ(Replace("Cher \xC7\xC0Nom du client ?\xC8"), "Cher Martin");
    ASSERT_EQ(user.asked.size(), 1u);
    EXPECT_EQ(user.asked[0], "Nom du client ?");

    // A refused question leaves only its \xC0 mark, although the presenter still fills in the
    // typed text.
    user.answer = false;
    EXPECT_EQ(Replace("\xC7\xC0Nom du client ?\xC8!"), "\xC0!");
    // Batch filling never asks: the variable stays.
    EXPECT_EQ(Replace("\xC7\xC0Ville ?\xC8", false), "\xC7\xC0Ville ?\xC8");
    // Still two: the call with asking disallowed added none.
    EXPECT_EQ(user.asked.size(), 2u);
}

TEST_F(Variables, HandleFormDropsAVariableLeftOpen)
{
    auto replace = [&](const std::string& text) {
        CPStackHandle source(text.data(), uint32_t(text.size()));
        CPStackHandle result(CPReplaceVariablesInHandle(source.GetHandle(), false, &fChain, '<', '>'));
        CPHandleLock lock(result.GetHandle());
        return std::string(lock.GetPtr(), CPGetHandleSize(result.GetHandle()));
    };
    // Dropped even though Nom is known, where the string form would look it up.
    EXPECT_EQ(replace("abc<Nom"), "abc");
    EXPECT_EQ(replace("<Nom> et <Autre>"), "Durand et <Autre>");
    const std::string longText(300, 'y');
    EXPECT_EQ(replace(longText + "<Nom>"), longText + "Durand"); // no 255 limit here
}

TEST_F(Variables, ChainCountsAndDescribesItsEntries)
{
    EXPECT_EQ(fChain.GetVariableCount(), 5);
    CPVariableInfo info;
    fChain.GetVariableInfo(4, info);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(Text(info.name), "Ann\x8E" "e");
    EXPECT_EQ(Text(info.description), "Ann\x8E" "e courante");
    // One past the count of 5; info was valid from the call before, so this one must clear it.
    fChain.GetVariableInfo(6, info);
    EXPECT_FALSE(info.valid);
}

}

} // namespace CPVariablesProviderTest
