#include "core/CPPString.h"

#include <gtest/gtest.h>

#include <string>

namespace {
CPPString P(const std::string& s) { return CPPString(s.c_str()); }
}

TEST(CPPString, SubstringClipsAndKeepsCountAsMax)
{
    CPPString text("bordeaux");
    CPPString a(text.GetPtr(), 3, 10);
    EXPECT_EQ(a.View(), "rdeaux");
    EXPECT_EQ(a.GetMaxLength(), 10);
    CPPString b(text.GetPtr(), 9, 10);
    EXPECT_EQ(b.GetLength(), 0);
    EXPECT_EQ(b.GetMaxLength(), 10);
}

TEST(CPPString, ConcatenationAndAssignmentClip)
{
    const std::string a(200, 'a'), b(200, 'b');
    CPPString joined(P(a).GetPtr(), P(b).GetPtr());
    EXPECT_EQ(joined.GetLength(), 255);
    EXPECT_EQ(std::string(joined.View()), a + std::string(55, 'b'));

    CPPString small(CPPString().GetPtr(), 8);
    small = P("abcdefghijklmnopqrst").GetPtr();
    EXPECT_EQ(small.View(), "abcdefgh");
    small.SetMaxLength(5);
    EXPECT_EQ(small.View(), "abcde");

    CPPString four(P("abcd").GetPtr(), 4);
    CPPString copy(four);
    EXPECT_EQ(copy.GetMaxLength(), 255);
}

TEST(CPPString, FourCharacterCodes)
{
    EXPECT_EQ(CPPString::FromOSType(CPFourCC("TEXT")).View(), "TEXT");
    const uint32_t memoryForm = 'E' | ('U' << 8) | ('R' << 16) | (' ' << 24);
    EXPECT_EQ(CPPString::FromMemoryCode(memoryForm).View(), "EUR ");
}
