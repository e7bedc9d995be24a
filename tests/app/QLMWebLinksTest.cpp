// The web displays' links to the outside: the browser command hands the
// desktop only http and https addresses, and the link policy hands it the
// link's own address for the publisher's hosts.
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "app/QLMStartApplication.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingWebPeer.h"
#include "ui/CPWebView.h"

#include <gtest/gtest.h>

namespace file_qlm_web_links_test {

namespace {

// Stands in for the desktop so that a test can see which addresses would be opened. OpenURL
// appends each address to the fixture's vector and reports success, while alerts collect in the
// fixture's presenter. The tests drive the browser command, the host match and a web view's load
// decision, then compare the vector with the exact text expected. Steps inside one test share both
// records, so these are cleared before a new step is judged.
class OpeningServices : public CPPlatformServices {
public:
    explicit OpeningServices(std::vector<std::string>& opened) : fOpened(opened) {}
    bool OpenURL(std::string_view utf8) override
    {
        // The view is copied into a string, so the record stays valid after the caller's text is
        // gone.
        fOpened.emplace_back(utf8);
        return true;
    }

private:
    // A reference to the fixture's vector, which therefore has to outlive these services.
    std::vector<std::string>& fOpened;
};

class WebLinks : public ::testing::Test {
protected:
    void SetUp() override { CPSetPlatformServices(std::make_unique<OpeningServices>(opened)); }
    // Runs before the fixture's members are destroyed, so the services are replaced while the
    // vector they refer to still exists.
    void TearDown() override { CPSetPlatformServices(nullptr); }
    std::vector<std::string> opened;
    CPRecordingPresenter presenter;
};

TEST_F(WebLinks, OnlyHttpAndHttpsAddressesGoToTheBrowserAsTheyStand)
{
    // 20 + 300 + 10 = 330 characters, more than the 255 a Str255 can hold, so any passage through
    // a Pascal string would show as a cut address.
    const std::string longOne = "https://example.org/" + std::string(300, 'a') + "?q=1&r=%20";
    for (const std::string& address : {std::string("https://example.org/a?b=1&c=2"),
                                       std::string("HTTP://Example.org/"), longOne}) {
        opened.clear();
        EXPECT_TRUE(QLMOpenInBrowser(address)) << address;
        EXPECT_EQ(opened, std::vector<std::string>{address});
    }
    EXPECT_TRUE(presenter.shown.empty());
    opened.clear();
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "example.org",
                                "", "-e http://x", "smb://host/share"}) {
        // Cleared for each address, so that a size of 1 below means one alert per refusal.
        presenter.shown.clear();
        EXPECT_FALSE(QLMOpenInBrowser(address)) << address;
        Str255 text;
        ASSERT_EQ(presenter.shown.size(), 1u) << address;
        EXPECT_EQ(presenter.shown[0],
                  std::string(CPPStringView(
                      CPUTF8StringToPString("Seules les adresses http et https s'ouvrent dans le navigateur.", text))));
    }
    EXPECT_TRUE(opened.empty()) << "nothing else reaches the desktop";
}

TEST_F(WebLinks, ThePublishersHostsMatchIgnoringCaseAndDiacritics)
{
    const QLMWebLinkHosts hosts{"www.quillmont.fr", "éditions-vuvu.fr", "apps."};
    EXPECT_TRUE(QLMIsExternalLinkHost(hosts, "WWW.Quillmont.FR"));
    EXPECT_TRUE(QLMIsExternalLinkHost(hosts, "EDITIONS-vuvu.fr"));
    EXPECT_TRUE(QLMIsExternalLinkHost(hosts, "Éditions-Vuvu.fr"));
    EXPECT_TRUE(QLMIsExternalLinkHost(hosts, "Apps.apple.com"));
    EXPECT_FALSE(QLMIsExternalLinkHost(hosts, "quillmont.fr"));
    EXPECT_FALSE(QLMIsExternalLinkHost(hosts, "www.quillmont.fr.example.org"));
    EXPECT_FALSE(QLMIsExternalLinkHost(QLMWebLinkHosts{}, "www.quillmont.fr")) << "empty settings match nothing";
    EXPECT_FALSE(QLMIsExternalLinkHost(hosts, ""));
}

TEST_F(WebLinks, ALinkToThePublisherGoesToTheSystemWithItsOwnAddress)
{
    CPTemporaryFolder help;
    CPWriteTextFile(help.Path() / "accueil.html", "<html></html>");
    CPWebFactory factory;
    QLMStartApplication application(help.Path().string());
    application.Start();
    auto* window = new QLMMainWindow(application);
    window->ShowDisplay(1, true);
    auto* display = dynamic_cast<QLMMainWindowWebDisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);
    // The two empty entries must not match every host: the last step expects example.org to stay
    // with the view.
    display->SetLinkHosts({"www.quillmont.fr", "", ""});
    CPWebView& view = display->GetWebView();

    // The link's own address, scheme and query as written, however long.
    const std::string link = "https://www.quillmont.fr/tarifs/" + std::string(280, 'x') + "?offre=pro&an=2026";
    // False means that the view does not load the page itself. The host is given in capitals and
    // the link in lower case, so the record shows which of the two was handed on.
    EXPECT_FALSE(view.ShouldLoadRequest("WWW.QUILLMONT.FR", "/tarifs/" + std::string(280, 'x'), "offre=pro&an=2026",
                                        display->GetAddress(), link));
    EXPECT_EQ(opened, std::vector<std::string>{link});

    // A plain http link stays http, and an empty query gives no "?".
    opened.clear();
    EXPECT_FALSE(view.ShouldLoadRequest("www.quillmont.fr", "/aide", "", display->GetAddress(),
                                        "http://www.quillmont.fr/aide"));
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.quillmont.fr/aide"});

    // Without the browser strip there is no address to load or to open.
    opened.clear();
    for (CPCommandID command : {995, 997, 930}) {
        // Starts as true, so the check below proves that the call itself set it to false.
        bool enabled = true, marked = false;
        EXPECT_TRUE(display->GetCommandStatus(command, enabled, marked)) << command;
        EXPECT_FALSE(enabled) << command;
    }
    // The display still answers true for the disabled command, but nothing reaches the desktop.
    EXPECT_TRUE(display->ExecuteCommand(997));
    EXPECT_TRUE(opened.empty());

    // Another host is the view's own decision.
    opened.clear();
    EXPECT_TRUE(view.ShouldLoadRequest("example.org", "/", "", display->GetAddress(), "https://example.org/"));
    EXPECT_TRUE(opened.empty());
    delete window;
}

} // namespace

}  // namespace file_qlm_web_links_test
