// Reachability without the network: names that cannot resolve, the loopback.
#include "platform/CPReachability.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CPReachabilityTest, HostNames)
{
    struct Case {
        std::string host;
        bool reachable;
    };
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
    for (const char* host : {"128.0.0.1", "127.0.0", "service.exemple.fr", "localhost.exemple.fr", ""})
        EXPECT_FALSE(CPIsLoopbackHost(host)) << host;
}

} // namespace
