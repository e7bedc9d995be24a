// The one-shot helpers: the desktop gets only web and mail addresses, and a
// failed download leaves no file.
#include "net/http/CPHtmlHelpers.h"

#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace CPHtmlHelpersTest {

namespace {

// Stands in for the desktop and notes each address it is asked to open. It writes into the test's
// own list, which therefore has to outlive it.
class Desktop : public CPPlatformServices {
public:
    explicit Desktop(std::vector<std::string>& opened) : fOpened(opened) {}
    bool OpenURL(std::string_view utf8) override
    {
        // The view is copied, as its bytes need not outlast the call.
        fOpened.emplace_back(utf8);
        return true;
    }

private:
    std::vector<std::string>& fOpened;
};

} // namespace

TEST(HtmlHelpers, OnlyWebAndMailAddressesReachTheDesktop)
{
    std::vector<std::string> opened;
    CPSetPlatformServices(std::make_unique<Desktop>(opened));
    struct Case {
        const char* url;
        int32_t result;
    };
    // The scheme is compared without regard to case. A blank or a line break refuses an address
    // even when its scheme is accepted.
    const Case cases[] = {
        {"https://www.example.org/aide", 1},
        {"HTTP://example.org", 1},
        {"mailto:contact@example.org", 1},
        {"file:///etc/passwd", 0},
        {"javascript:alert(1)", 0},
        {"JavaScript:alert(1)", 0},
        {"smb://server/share", 0},
        {"/usr/bin/xterm", 0},
        {"", 0},
        {"https://example.org/a b", 0},
        {"https://example.org/\n--x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPOpenURL(CPPString(c.url)), c.result) << c.url;
    // The services are global, so the default ones go back before the list dies. The checks above
    // are EXPECT, not ASSERT, so a failure still reaches this line.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    // Shows that refused addresses never arrived and that accepted ones came unchanged and in
    // order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.example.org/aide", "HTTP://example.org",
                                                "mailto:contact@example.org"}));
    EXPECT_EQ(CPOpenURL(CPPString("https://example.org")), 0) << "no desktop, nothing opened";
}

TEST(HtmlHelpers, AFailedRequestTouchesNoFileAndNoHandle)
{
    const std::string path = ::testing::TempDir() + "download-" + std::to_string(::getpid()) + ".txt";
    // A file left by an earlier run would make the existence checks below fail.
    std::filesystem::remove(path);
    CPFileSpec file;
    ASSERT_TRUE(CPUTF8PathToFileSpec(path, file));
    // Relies on nothing answering at this local port. The same is tried over https further down.
    EXPECT_FALSE(CPHtmlDownloadToFile(CPPString("http://127.0.0.1:9/x"), file, CPFourCC("ttxt"), CPFourCC("TEXT")));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(CPHtmlDownloadToFile(CPPString("https://127.0.0.1:9/x"), file, CPFourCC("ttxt"), CPFourCC("TEXT")));
    EXPECT_FALSE(std::filesystem::exists(path));

    CPStackHandle answer(CPNewHandleWithData("kept", 4));
    // The call gets a reference and could swap the handle, so both the handle itself and its four
    // bytes are compared afterwards.
    Handle before = answer.GetHandle();
    EXPECT_FALSE(CPHtmlPostText(CPPString("http://127.0.0.1:9/x"), CPPString("a=1"), answer.GetHandleRef()));
    EXPECT_EQ(answer.GetHandle(), before);
    EXPECT_EQ(std::string(*before, CPGetHandleSize(before)), "kept");
    CPTextPair pair;
    EXPECT_EQ(pair.first[0] + pair.second[0], 0);
}

} // namespace CPHtmlHelpersTest
