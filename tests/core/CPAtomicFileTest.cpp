// The names of the temporaries written beside a file.
#include "core/CPAtomicFile.h"
#include "core/CPUnicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each name within the 255 bytes a name may hold, the long ones cut where a
// character begins (a cut UTF-8 character would be no name a reader shows).
TEST(TemporaryNames, StayWithinANamesLengthAndCutWhereACharacterBegins)
{
    const std::string e = "\xC3\xA9"; // é, two bytes
    std::string accents;
    while (accents.size() < 250)
        accents += e;
    const struct {
        const char* what;
        std::string name, prefix, suffix, wanted;
    } cases[] = {
        {"a short name", "Position.txt", "", ".XXXXXX", "Position.txt.XXXXXX"},
        {"a name that just fits", std::string(248, 'a'), "", ".XXXXXX", std::string(248, 'a') + ".XXXXXX"},
        {"a long name", std::string(255, 'a'), "", ".XXXXXX", std::string(248, 'a') + ".XXXXXX"},
        {"a cut inside a character", accents, ".", ".tmp-12345678", "." + accents.substr(0, 240) + ".tmp-12345678"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = CPTemporaryName(c.name, c.prefix, c.suffix);
        EXPECT_EQ(name, c.wanted);
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(CPU32ToUTF8(CPUTF8ToU32(name)), name);
    }
}

} // namespace
