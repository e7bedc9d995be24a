/*
 * Checks what the main window puts in its display area for a display id: which kind of display,
 * which page or address it loads, and what its toolbar and status text do. An id goes through the
 * fixture's Show into the window, the resulting display loads a page into its web view, and the
 * view's recording peer keeps the address and the calls it received. The tests play the browser's
 * part by calling LoadStarted, LoadFinished and the like on the view. Help files and application
 * settings have to be in place before the Show that is meant to see them.
 */
#include "app/QLMMainWindow.h"
#include "app/QLMMainWindowNoticeDisplay.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "app/QLMStartApplication.h"
#include "core/CPUnicode.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWebStatusView.h"
#include "ui/CPWebView.h"

#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingWebPeer.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>

namespace {
class WebApplication : public QLMStartApplication {
public:
    // Start runs in this body rather than in the base constructor, so the overrides below and
    // their initialised members are already in effect if it calls them.
    explicit WebApplication(std::string help) : QLMStartApplication(std::move(help)) { Start(); }
    QLMMainWindowGroup* GetCurrentGroup() const override { return group; }
    std::string GetSupportURL() const override { return support; }
    QLMWebLinkHosts GetWebLinkHosts() const override { return hosts; }
    // Borrowed from the test and not deleted here. The getters return the current values of these
    // fields, so a test can change them after the application has started.
    QLMMainWindowGroup* group = nullptr;
    std::string support;
    QLMWebLinkHosts hosts;
};

// A group with no account; with the shop face when it has a shop.
class EmptyGroup : public QLMMainWindowGroup {
public:
    void GetFileName(StringPtr out) const override { CPUTF8StringToPString("Boutique", out); }
    int16_t GetCompteCount() const override { return 0; }
    bool GetCompteIdAt(int16_t, ResID&) const override { return false; }
    bool GetCompteFileSpec(int16_t, CPFileSpec&, bool) override { return false; }
    bool GetCompteIdOfCompte(const QLMMainWindowCompte&, ResID&) const override { return false; }
    QLMMainWindowCompte* OpenCompteAt(int16_t) override { return nullptr; }
    bool GetCompteIndexById(ResID, int16_t&) const override { return false; }
    bool GetLeftSplitterPosition(int32_t&) const override { return false; }
    void SetLeftSplitterPosition(int32_t) override {}
};

// The shop side is a second base that EmptyGroup lacks. This lets the shop test tell a group
// without a shop from a shop whose address is still empty.
class ShopGroup : public EmptyGroup, public QLMMainWindowShopSite {
public:
    std::string GetShopAddress() const override { return address; }
    std::string address;
};

// Googletest builds a new fixture for each test, so a page added or removed by one test is not
// seen by another.
class WebDisplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creates the help folder along with its documentation subfolder, so the pages directly
        // under help can be written too.
        std::filesystem::create_directories(help / "documentation");
        for (const char* page : {"accueil.html", "about.html", "noconnection.html", "documentation/index.html"})
            CPWriteTextFile(help / page, "<html><title>Quillmont</title></html>");
        application = std::make_unique<WebApplication>(help.string());
    }

    // The display the window shows for the id, or null for an empty area.
    QLMMainWindowWebDisplay* Show(int16_t id)
    {
        // The window is made on the first call and then reused, so later ids replace the display
        // in the same window. A test that replaces the application must clear the window pointer
        // first.
        if (!window)
            window = new QLMMainWindow(*application);
        window->ShowDisplay(id, true);
        EXPECT_EQ(window->GetDisplayId(), id);
        // The cast also gives null when the area holds another kind of display, such as a notice.
        // A test that needs an empty area must therefore check the window's GetDisplay as well.
        return dynamic_cast<QLMMainWindowWebDisplay*>(window->GetDisplay());
    }
    // What the display's page peer was asked to load.
    static std::string Loaded(QLMMainWindowWebDisplay& display)
    {
        // A cast to a reference throws std::bad_cast when the peer is of another kind, so a wrong
        // factory fails the test instead of reading through a null pointer.
        return dynamic_cast<CPRecordingWebPeer&>(*display.GetWebView().GetPlatformWebView()).loaded;
    }

    // Members are destroyed in reverse order: the application and its window go first, while the
    // folder and the factory still exist. The help path is built from temp, so temp must stay
    // declared before it.
    CPWebFactory factory;
    CPTemporaryFolder temp;
    std::filesystem::path help = temp.Path() / "help";
    std::unique_ptr<WebApplication> application;
    // Deleted with the application.
    QLMMainWindow* window = nullptr;
};
} // namespace

TEST_F(WebDisplays, TheApplicationPagesComeFromTheHelpFolder)
{
    const struct {
        int16_t id;
        const std::type_info& kind;
        const char* page;
        bool toolbar;
    } cases[] = {
        {1, typeid(QLMMainWindowWelcomeDisplay), "accueil.html", false},
        {2000, typeid(QLMMainWindowWelcomeDisplay), "accueil.html", false},
        {2, typeid(QLMMainWindowAboutDisplay), "about.html", false},
        {901, typeid(QLMMainWindowSupportDisplay), "noconnection.html", false},
        {103, typeid(QLMMainWindowWebDisplay), "documentation/index.html", true},
    };
    application->hosts = {"www.quillmont.example", "", "apps."};
    for (const auto& c : cases) {
        QLMMainWindowWebDisplay* display = Show(c.id);
        ASSERT_NE(display, nullptr) << c.id;
        // The link policy's hosts are the application's settings.
        EXPECT_EQ(display->GetLinkHosts().product, "www.quillmont.example") << c.id;
        EXPECT_EQ(display->GetLinkHosts().storePrefix, "apps.") << c.id;
        // Compares the exact dynamic type. A dynamic_cast would also accept a subclass, and 103
        // has to be the plain web display.
        EXPECT_EQ(typeid(*display), c.kind) << c.id;
        EXPECT_EQ(Loaded(*display), (help / c.page).string()) << c.id;
        // Their command links run: they are pages of the help.
        EXPECT_EQ(display->GetWebView().GetHelpFolder(), help.string()) << c.id;
        EXPECT_EQ(display->HasToolbar(), c.toolbar) << c.id;
        EXPECT_EQ(display->GetItemValue(), c.id);
        EXPECT_EQ(display->GetDocument(), application.get());
        bool home = false;
        // The home command 970 must be both known and enabled for the welcome displays, ids 1 and
        // 2000, and for no other row of the table.
        EXPECT_EQ(display->GetHomeCommandStatus(970, home) && home, c.kind == typeid(QLMMainWindowWelcomeDisplay))
            << c.id;
    }
}

TEST_F(WebDisplays, TheStatusGoesToTheWindowsBottomBar)
{
    for (int16_t id : {int16_t(1), int16_t(103)}) {
        QLMMainWindowWebDisplay* display = Show(id);
        ASSERT_NE(display, nullptr);
        CPWebView& page = display->GetWebView();
        CPWebStatusView& status = display->GetStatusView();
        // The status view belongs to the display but sits in the window's bottom view, outside the
        // display area, so it takes no height from the page.
        EXPECT_EQ(status.GetParentContainer(), &window->GetBottomView()) << id;
        // The page fills the area under the strip, when there is one.
        const int16_t strip = display->HasToolbar() ? CPViewToolbarView::kHeight : 0;
        // With the strip, page height plus kHeight must equal the area height and the page starts
        // at kHeight. Without it, the page starts at 0 and takes the whole height.
        EXPECT_EQ(page.GetHeight() + strip, window->GetDisplayArea()->GetHeight()) << id;
        int16_t left = -1, top = -1;
        page.GetPosition(left, top);
        EXPECT_EQ(top, strip) << id;
        // Draws the status view into a recording environment and returns the texts drawn.
        // Comparing with a one-element list also proves that the previous message is no longer
        // drawn.
        auto drawn = [&status] {
            Rect bounds;
            status.GetBounds(bounds);
            CPRecordingGraphicEnv env(bounds);
            status.Draw(env, bounds);
            return env.Texts();
        };
        page.LoadStarted("file:///aide/index.html");
        EXPECT_EQ(drawn(), std::vector<std::string>{"Chargement de file:///aide/index.html"});
        page.LoadFinished();
        EXPECT_EQ(drawn(), std::vector<std::string>{"Chargement terminé"});
        page.MouseOverLink("https://quillmont.example/");
        EXPECT_EQ(drawn(), std::vector<std::string>{"https://quillmont.example/"});
    }
}

// The browser strip: history, home, reload, stop and the address field.
TEST_F(WebDisplays, TheBrowserStripSteersThePage)
{
    QLMMainWindowWebDisplay* display = Show(103);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetToolbar(), nullptr);
    // Arrows, home, reload, stop, the address and the browser button.
    EXPECT_EQ(display->GetToolbar()->CountItems(), 6u);
    CPWebView& page = display->GetWebView();
    auto& peer = dynamic_cast<CPRecordingWebPeer&>(*page.GetPlatformWebView());
    // Fails if the display does not know the command at all, so a false result means known but
    // disabled.
    const auto enabled = [&](CPCommandID command) {
        bool on = false, marked = false;
        EXPECT_TRUE(display->GetCommandStatus(command, on, marked)) << command;
        return on;
    };
    EXPECT_TRUE(enabled(990));
    EXPECT_FALSE(enabled(991));
    EXPECT_FALSE(enabled(992));
    EXPECT_TRUE(enabled(993));
    // Only the peer's flag changes here and no notification is sent, so the status must be asked
    // of the peer at each call rather than remembered.
    peer.canGoBack = true;
    EXPECT_TRUE(enabled(991));
    EXPECT_FALSE(enabled(992));
    peer.canGoForward = true;
    EXPECT_TRUE(enabled(992));
    page.LoadStarted("https://docs.example/");
    // Stop is enabled only while a load is under way: on after LoadStarted, off again after
    // LoadFinished.
    EXPECT_TRUE(enabled(994));
    page.LoadFinished();
    EXPECT_FALSE(enabled(994));
    // Running a command does not depend on its status: 994 was just seen disabled, yet its stop
    // still reaches the peer. The four steps must arrive in this order.
    for (CPCommandID command : {991, 992, 993, 994})
        EXPECT_TRUE(display->ExecuteCommand(command));
    EXPECT_EQ(peer.steps, (std::vector<std::string>{"back", "forward", "reload", "stop"}));

    // The field follows the page's address; Return in it loads what it holds.
    EXPECT_FALSE(enabled(995));
    EXPECT_FALSE(enabled(997));
    // The address commands stay disabled until the page reports an address. Showing the start page
    // was not enough to enable them.
    page.AddressChanged("https://docs.example/guide?p=2");
    EXPECT_EQ(display->GetAddressText(), "https://docs.example/guide?p=2");
    EXPECT_TRUE(enabled(995));
    EXPECT_TRUE(enabled(997));
    display->SetAddressText("https://autre.example/");
    EXPECT_TRUE(display->ExecuteCommand(995));
    EXPECT_EQ(peer.loaded, "https://autre.example/");
    // Home: the start page again.
    EXPECT_TRUE(display->ExecuteCommand(990));
    EXPECT_EQ(peer.loaded, (help / "documentation/index.html").string());
}

// The about page is told the program's version once it has loaded.
TEST_F(WebDisplays, TheAboutPageGetsTheVersionOnceLoaded)
{
    class VersionServices : public CPPlatformServices {
    public:
        std::string BundleVersion() override { return "6.4.2"; }
    };
    // The services are set for the whole process, so they are put back to null at the end to keep
    // this version out of later tests.
    CPSetPlatformServices(std::make_unique<VersionServices>());
    for (int16_t id : {int16_t(2), int16_t(1)}) {
        QLMMainWindowWebDisplay* display = Show(id);
        ASSERT_NE(display, nullptr);
        auto& peer = dynamic_cast<CPRecordingWebPeer&>(*display->GetWebView().GetPlatformWebView());
        EXPECT_TRUE(peer.steps.empty()) << "nothing before the page is there";
        // The version goes out on this notification, as a variable followed by a call that lets
        // the page use it. The welcome page, id 1, goes through the same steps and must receive
        // nothing.
        display->GetWebView().LoadFinished();
        const std::vector<std::string> expected =
            id == 2 ? std::vector<std::string>{"set version=6.4.2", "call updateContents"} : std::vector<std::string>{};
        EXPECT_EQ(peer.steps, expected) << id;
    }
    CPSetPlatformServices(nullptr);
}

TEST_F(WebDisplays, TheWelcomePageLoadsAgainAtHome)
{
    QLMMainWindowWebDisplay* display = Show(1);
    ASSERT_NE(display, nullptr);
    auto& peer = dynamic_cast<CPRecordingWebPeer&>(*display->GetWebView().GetPlatformWebView());
    // Cleared because the first load left the same path here. Without this, the check below would
    // pass even if the home command did nothing.
    peer.loaded.clear();
    display->DoHomeCommand(970);
    EXPECT_EQ(peer.loaded, (help / "accueil.html").string());
}

TEST_F(WebDisplays, AnOutlineRowWithoutItsPageSaysWhyAndTheOtherPagesLeaveTheAreaEmpty)
{
    const std::string guides = "Les guides et le manuel d'utilisation ne sont pas fournis avec cette version de "
                               "Quillmont : cette page n'a rien à afficher.";
    const std::string sites = "La liste des sites web n'est pas fournie avec cette version de Quillmont : "
                              "l'adresse de ce site n'est pas connue.";
    // No faq, no PDF guide in this help, no list of sites: the rows of "Aide", "Sites Web", the editions and
    // the banks.
    const std::pair<int16_t, const std::string*> rows[] = {
        {104, &guides}, {105, &guides}, {102, &guides}, {106, &guides}, {107, &guides}, {108, &guides},
        {301, &sites},  {307, &sites},  {205, &sites},  {402, &sites},
    };
    for (const auto& [id, text] : rows) {
        EXPECT_EQ(Show(id), nullptr) << id;
        // Show returned null because the display is a notice, not a web display, so it is fetched
        // again from the window.
        const auto* notice = dynamic_cast<QLMMainWindowNoticeDisplay*>(window->GetDisplay());
        ASSERT_NE(notice, nullptr) << id << " says why it shows nothing";
        Str255 shown;
        // The title comes back as a Pascal string in the buffer and is converted to UTF-8, so that
        // the accented letters compare equal to the literals above.
        EXPECT_EQ(CPPStringToUTF8String(notice->GetLabel().GetTitle(shown)), *text) << id;
        EXPECT_TRUE(notice->GetLabel().IsVisible()) << id;
    }
    // The other pages are still there, so the missing file alone must leave the area empty,
    // without a notice.
    std::filesystem::remove(help / "accueil.html");
    EXPECT_EQ(Show(1), nullptr);
    EXPECT_EQ(window->GetDisplay(), nullptr) << "the welcome page is no row of the outline";

    // No help at all.
    window = nullptr;
    // Assigning the new application deletes the old one and its window. The pointer was cleared
    // just before, so the next Show builds a window for the new application.
    application = std::make_unique<WebApplication>("");
    EXPECT_EQ(Show(2), nullptr);
    EXPECT_EQ(Show(901), nullptr);
    EXPECT_EQ(window->GetDisplay(), nullptr);
    // Unlike 2 and 901, id 103 is an outline row, so it gets a notice instead of an empty area.
    EXPECT_EQ(Show(103), nullptr);
    EXPECT_NE(dynamic_cast<QLMMainWindowNoticeDisplay*>(window->GetDisplay()), nullptr);
}

TEST_F(WebDisplays, TheSitesAreThoseTheHelpLists)
{
    // The three lines cover the accepted forms: a space or a tab after the id, either line ending,
    // and an address that is a full URL or a path relative to the help folder. The application has
    // already started, so the list must be read later than that.
    CPWriteTextFile(help / "sites.txt", "301 https://www.banque.example/\n"
                                         "205\teditions/pro.html\r\n"
                                         "402 \n");
    std::filesystem::create_directories(help / "editions");
    CPWriteTextFile(help / "editions/pro.html", "<html></html>");
    QLMMainWindowWebDisplay* site = Show(301);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(Loaded(*site), "https://www.banque.example/");
    // A remote site runs no command link.
    EXPECT_EQ(site->GetWebView().GetHelpFolder(), "");
    EXPECT_TRUE(site->HasToolbar());
    QLMMainWindowWebDisplay* edition = Show(205);
    ASSERT_NE(edition, nullptr);
    EXPECT_EQ(Loaded(*edition), (help / "editions/pro.html").string());
    EXPECT_EQ(Show(402), nullptr) << "a line without an address names no site";
    // Id 302 has no line in the list, which gives the same result as the line without an address.
    EXPECT_EQ(Show(302), nullptr);
}

TEST_F(WebDisplays, TheSupportPageIsTheApplicationsOwnWhenItHasOne)
{
    application->support = "https://support.quillmont.example/aide";
    QLMMainWindowWebDisplay* display = Show(901);
    ASSERT_NE(display, nullptr);
    // The application's address wins even though noconnection.html is present in the help folder,
    // the page 901 shows otherwise.
    EXPECT_EQ(Loaded(*display), "https://support.quillmont.example/aide");
    EXPECT_EQ(display->GetWebView().GetHelpFolder(), "");
}

TEST_F(WebDisplays, TheShopAndItsLoginPage)
{
    ShopGroup shop;
    application->group = &shop;
    // Without an address, or for a group that keeps no shop: nothing to show.
    EXPECT_EQ(Show(3151), nullptr);
    EmptyGroup plain;
    application->group = &plain;
    EXPECT_EQ(Show(3152), nullptr);

    application->group = &shop;
    // The prefix is 25 characters, so with 226 more the address is 251 long, just short enough for
    // the login suffix to cross the 255 limit.
    shop.address = "https://boutique.example/" + std::string(226, 'b');
    ASSERT_EQ(shop.address.size(), 251u);
    QLMMainWindowWebDisplay* display = Show(3151);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Loaded(*display), shop.address);
    display = Show(3152);
    ASSERT_NE(display, nullptr);
    // Adding "/login" would give 251 + 6 = 257 characters. The result is cut at 255, so only
    // "/log" remains.
    EXPECT_EQ(Loaded(*display), shop.address + "/log");
    shop.address = "https://boutique.example";
    display = Show(3152);
    ASSERT_NE(display, nullptr);
    // Here 24 + 6 = 30 characters fit, so the suffix is whole. The slash is added because the
    // address does not end with one.
    EXPECT_EQ(Loaded(*display), "https://boutique.example/login");
}

TEST_F(WebDisplays, ADocumentationFileShowsThroughItsPath)
{
    // Id 106 shows a notice when this file is absent. It is written after the application has
    // started, so its presence is checked later. The accented name must reach the peer unchanged.
    CPWriteTextFile(help / "documentation/Modèles de documents.pdf", "%PDF-1.4\n");
    QLMMainWindowWebDisplay* display = Show(106);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Loaded(*display), (help / "documentation/Modèles de documents.pdf").string());
    // Although the file lies inside the help folder, the view is given no help folder, unlike the
    // HTML pages of the help.
    EXPECT_EQ(display->GetWebView().GetHelpFolder(), "");
}
