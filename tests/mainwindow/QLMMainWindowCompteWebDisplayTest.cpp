// The bank's site in the main window (2003): its browser strip with the
// address field stretched between the two groups, the "Site web" menu, the
// page it loads at first and through the history, and the addresses it
// never loads.
#include "mainwindow/compte/QLMMainWindowCompteWebDisplay.h"

#include "app/QLMDisplayState.h"
#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "statements/web/QLMCompteWebView.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPRecordingWebPeer.h"
#include "ui/CPButton.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_compte_web_display_test {

class CompteWebDisplay : public QLMCompteDisplayTest {
protected:
    CompteWebDisplay()
    {
        QLMMainWindowCompteWebDisplay::Register(application.GetDisplayMakers());
        QLMMainWindowCompteTresoDisplay::Register(application.GetDisplayMakers());
    }
    QLMMainWindowCompteWebDisplay* ShowWeb()
    {
        return dynamic_cast<QLMMainWindowCompteWebDisplay*>(Show(QLMMainWindowCompteWebDisplay::kDisplayId));
    }
    void SetBank(const char* url)
    {
        QLMComptePointagePrefs prefs;
        InitQLMComptePointagePrefs(prefs);
        prefs.SetText(QLMComptePointagePrefs::url, std::string_view(url));
        compte.SetPointagePrefs(prefs);
    }
    static CPRecordingWebPeer& Peer(QLMMainWindowCompteWebDisplay& web)
    {
        return dynamic_cast<CPRecordingWebPeer&>(*web.GetView().GetPlatformWebView());
    }
    // The page a loaded "data:" address shows, decoded; empty for any other address.
    static std::string ShownPage(QLMMainWindowCompteWebDisplay& web)
    {
        const std::string& loaded = Peer(web).loaded;
        const std::string head = "data:text/html;charset=utf-8;base64,";
        if (loaded.rfind(head, 0) != 0)
            return {};
        const auto bytes = CPDecodeBase64(std::string_view(loaded).substr(head.size()));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    static void Type(QLMMainWindowCompteWebDisplay& web, const char* address)
    {
        Str255 text;
        web.GetAddressField()->SetText(CPSetPString(text, address), -1, false);
    }
};

TEST_F(CompteWebDisplay, TheStripStretchesItsAddressFieldAndTheSiteMenuGoesBeforeMenuThree)
{
    QLMMainWindowCompteWebDisplay* web = ShowWeb();
    ASSERT_NE(web, nullptr);
    CPViewToolbarView& strip = web->GetToolbar();
    EXPECT_EQ(strip.CountItems(), 11u);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 3100, 3}));
    CPTextField* field = web->GetAddressField();
    ASSERT_NE(field, nullptr);
    // Between the seven items on the left and the three on the right, at both widths.
    std::vector<int16_t> widths;
    for (int16_t width : {800, 1200}) {
        SCOPED_TRACE(width);
        strip.SetSize(width, CPViewToolbarView::kHeight, false);
        int16_t left = 0, top = 0;
        field->GetPosition(left, top);
        EXPECT_GE(left, 80 + 6 * 50);
        EXPECT_LE(left + field->GetWidth(), width - 3 * 50);
        widths.push_back(field->GetWidth());
    }
    EXPECT_EQ(widths[1] - widths[0], 400);
    Show(2002);
    EXPECT_EQ(std::ranges::count(MenuIds(), int16_t(3100)), 0);
}

TEST_F(CompteWebDisplay, ItLoadsTheBanksSiteAndTheHistorysPageButOnlyOverHttpOrHttps)
{
    // A stored "javascript:" address, as an imported account file may hold: never loaded, at first nor at
    // "home"; the page says the bank has no web address.
    SetBank("javascript:alert(1)");
    QLMMainWindowCompteWebDisplay* web = ShowWeb();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(Peer(*web).loaded.find("javascript"), std::string::npos);
    EXPECT_NE(ShownPage(*web).find("Aucun site web n'est indiqué pour la banque de ce compte."), std::string::npos);
    Peer(*web).loaded.clear();
    EXPECT_TRUE(web->ExecuteCommand(990));
    EXPECT_EQ(Peer(*web).loaded.find("javascript"), std::string::npos);
    EXPECT_NE(ShownPage(*web).find("Aucun site web n'est indiqué pour la banque de ce compte."), std::string::npos);
    // The bank's own address, at "home".
    SetBank("https://banque.example/accueil");
    EXPECT_TRUE(web->ExecuteCommand(990));
    EXPECT_EQ(Peer(*web).loaded, "https://banque.example/accueil");
    // Typed, then Return.
    Type(*web, "http://127.0.0.1:8080/releves.html");
    EXPECT_EQ(web->GetEnteredAddress(), "http://127.0.0.1:8080/releves.html");
    EXPECT_TRUE(web->ExecuteCommand(995));
    EXPECT_EQ(Peer(*web).loaded, "http://127.0.0.1:8080/releves.html");
    // Typed in another scheme: nothing.
    Type(*web, "file:///etc/passwd");
    EXPECT_TRUE(web->ExecuteCommand(995));
    EXPECT_EQ(Peer(*web).loaded, "http://127.0.0.1:8080/releves.html");

    // Back through the history: the last page again.
    Show(2002);
    window->GoBack();
    web = dynamic_cast<QLMMainWindowCompteWebDisplay*>(window->GetDisplay());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(Peer(*web).loaded, "http://127.0.0.1:8080/releves.html");
    // A state naming another scheme loads nothing.
    QLMDisplayState state;
    CPSetPString(state.main.text, "javascript:alert(1)");
    Peer(*web).loaded = "(none)";
    web->ApplyDisplayState(state);
    EXPECT_EQ(Peer(*web).loaded, "(none)");
}

// Without a bank's address, the display and "Aller sur le site de la banque"
// say where to give one instead of showing a blank page.
TEST_F(CompteWebDisplay, WithoutABankAddressThePageSaysWhereToGiveIt)
{
    QLMMainWindowCompteWebDisplay* web = ShowWeb();
    ASSERT_NE(web, nullptr);
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        const std::string page = ShownPage(*web);
        EXPECT_NE(page.find("Aucun site web n'est indiqué pour la banque de ce compte."), std::string::npos) << page;
        EXPECT_NE(page.find("Relevé Internet"), std::string::npos) << page;
        Peer(*web).loaded.clear();
        EXPECT_TRUE(web->ExecuteCommand(990));
    }
}

} // namespace file_qlm_main_window_compte_web_display_test
