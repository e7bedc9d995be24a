// Reachability without the network: names that cannot resolve, the loopback.
#include "platform/CPReachability.h"

#include <gtest/gtest.h>

#include <string>

namespace file_cp_reachability_test {

namespace {

TEST(CPReachabilityTest, HostNames)
{
    struct Case {
        std::string host;
        bool reachable;
    };
    // No case needs a network: the first two are the machine itself, and .invalid is a reserved
    // ending that never resolves. The 254 letters are one more than the 253 a DNS name may have.
    const Case cases[] = {
        {"127.0.0.1", true},
        {"localhost", true},
        {"quillmont-nulle-part.invalid", false},
        {"", false},
        {"nom invalide", false},
        {"h\xC3\xB4te", false},
        {"a/b", false},
        {std::string(254, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPIsHostReachable(c.host), c.reachable) << c.host;
}

TEST(CPReachabilityTest, LoopbackHosts)
{
    for (const char* host : {"localhost", "127.0.0.1", "127.9.8.7", "::1", "[::1]"})
        EXPECT_TRUE(CPIsLoopbackHost(host)) << host;
    // An address needs its four parts, and "localhost" must be the whole name, not its beginning.
    for (const char* host : {"128.0.0.1", "127.0.0", "service.exemple.fr", "localhost.exemple.fr", ""})
        EXPECT_FALSE(CPIsLoopbackHost(host)) << host;
}

} // namespace

namespace {
// Flags as a desktop that dials up would give them.
class FakeProbe : public CPReachabilityProbe {
public:
    explicit FakeProbe(std::optional<CPReachabilityFlags> flags) : fFlags(flags) {}
    // The host is ignored, so the same flags answer for the internet and for any name.
    std::optional<CPReachabilityFlags> Flags(std::string_view) override { return fFlags; }

private:
    std::optional<CPReachabilityFlags> fFlags;
};
} // namespace

TEST(CPReachabilityTest, StatusFromTheFlags)
{
    struct Case {
        std::optional<CPReachabilityFlags> flags;
        bool read;
        uint8_t status;
        bool internet;
        bool host;
    };
    // With both flags set, the host counts as reachable but the internet does not, as a connection
    // must be made first. When the first flag is false, the second changes nothing. A probe with
    // no answer makes the read fail.
    const Case cases[] = {
        {CPReachabilityFlags{true, true}, true, kCPReachableAfterConnection, false, true},
        {CPReachabilityFlags{true, false}, true, kCPReachable, true, true},
        {CPReachabilityFlags{false, true}, true, kCPNotReachable, false, false},
        {std::nullopt, false, 0, false, false},
    };
    for (const Case& c : cases) {
        CPSetReachabilityProbe(std::make_unique<FakeProbe>(c.flags));
        uint8_t status = 0;
        EXPECT_EQ(CPGetInternetStatus(status), c.read);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(CPIsInternetReachable(), c.internet);
        EXPECT_EQ(CPIsHostReachable("bank.example"), c.host);
    }
    // The probe is shared by the whole program; null brings back the platform's own, which the
    // checks below use.
    CPSetReachabilityProbe(nullptr);
    // The platform's own never asks for a connection first.
    uint8_t status = 0;
    ASSERT_TRUE(CPGetInternetStatus(status));
    EXPECT_NE(status, kCPReachableAfterConnection);
    EXPECT_TRUE(CPIsHostReachable("127.0.0.1"));
    EXPECT_FALSE(CPIsHostReachable(""));
}

}  // namespace file_cp_reachability_test
