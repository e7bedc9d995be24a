// The securities portfolio display: its split, and what its lower pane
// shows for each kind of selection in either orientation of the table.
#include "mainwindow/compte/QLMMainWindowComptePortefeuilleDisplay.h"

#include "account/QLMCompteDetailOpener.h"
#include "account/QLMStockExchangeAccess.h"
#include "app/QLMMainWindowSplitView.h"
#include "app/QLMMainWindowWebDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "tests/ui/CPRecordingWebPeer.h"
#include "ui/CPGraphTableView.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWebView.h"
#include "ui/tables/CPTableSelection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace PortefeuilleDisplayTest {

// The details asked: security and kind (0 sales, 1 purchases, 2 all).
class RecordingOpener : public QLMCompteDetailOpener {
public:
    // Puts itself in as the opener and keeps the one it replaces, which the destructor puts back.
    // Two such objects must go in the reverse order of their making, or a dead one would be
    // installed again.
    RecordingOpener() : fPrevious(QLMSetCompteDetailOpener(this)) {}
    ~RecordingOpener() override { QLMSetCompteDetailOpener(fPrevious); }
    void OpenTresorDetail(QLMCompte&, QLMModule&, int16_t, CPDate, CPDate) override {}
    // Keeps the security and the kind in the order asked; the period is dropped, so the tests do
    // not check it.
    void OpenTitreDetail(QLMCompte&, QLMModule&, ResID titre, int16_t kind, const CPPeriod&) override
    {
        asked.emplace_back(titre, kind);
    }
    std::vector<std::pair<ResID, int16_t>> asked;

private:
    QLMCompteDetailOpener* fPrevious;
};

// The securities script shows a page served from a folder of the test, one per ISIN code.
class LocalQuotePages : public QLMStockExchangeAccess {
public:
    explicit LocalQuotePages(std::filesystem::path folder)
        : fFolder(std::move(folder)), fPrevious(QLMSetStockExchangeAccess(this))
    {
    }
    ~LocalQuotePages() override { QLMSetStockExchangeAccess(fPrevious); }
    // Refuses with an empty error text, a Pascal string of length 0, so no quote reaches the
    // portfolio from here.
    bool GetQuote(ConstStringPtr, ConstStringPtr, const CPFileSpec*, int32_t, bool, ConstStringPtr, ConstStringPtr,
                  double&, StringPtr error, CPStream*) override
    {
        error[0] = 0;
        return false;
    }
    // Plays the script's part: an ISIN of FR0000000001 loads FR0000000001.html of the folder into
    // the view. It refuses without a view, for a script not named cours.js or when no such page
    // exists, and the error text is empty even then.
    bool GetTitreInfos(ConstStringPtr, ConstStringPtr name, const CPFileSpec*, int32_t, ConstStringPtr,
                       ConstStringPtr isin, CPWebView* view, StringPtr error, CPStream*) override
    {
        error[0] = 0;
        const std::filesystem::path page = fFolder / (std::string(CPPStringView(isin)) + ".html");
        if (!view || CPPStringView(name) != "cours.js" || !std::filesystem::exists(page))
            return false;
        view->SetURL("file://" + page.string());
        return true;
    }

private:
    std::filesystem::path fFolder;
    QLMStockExchangeAccess* fPrevious;
};

// The display with its security editor recorded.
class Portefeuille : public QLMMainWindowComptePortefeuilleDisplay {
public:
    using QLMMainWindowComptePortefeuilleDisplay::QLMMainWindowComptePortefeuilleDisplay;
    // Notes the ID in place of what the base class does, so a test sees which security would have
    // been edited.
    void EditTitre(ResID id) override { edited.push_back(id); }
    std::vector<ResID> edited;
};

class PortefeuilleDisplay : public QLMCompteDisplayTest {
protected:
    // pages is given the path that folder's own initializer has built: folder is declared above
    // pages, and swapping the two would hand over a path not yet made.
    PortefeuilleDisplay() : pages(folder)
    {
        // Registered under the base class's name, so that showing 2400 makes a Portefeuille;
        // Display() would return null for the base class itself.
        QLMRegisterCompteDisplay<Portefeuille>(application.GetDisplayMakers(),
                                               "QLMMainWindowComptePortefeuilleDisplay");
        // The last part must stay cours.js, the one script name that GetTitreInfos accepts.
        container.titresScriptURL = "https://cours.example/scripts/cours.js";
        std::filesystem::create_directories(folder);
        acme = AddTitre("Acme", "FR0000000001");
        bolt = AddTitre("Bolt", "FR0000000002");
        std::ofstream(folder / "FR0000000001.html") << "<html><body>Acme 12,50</body></html>";
        std::ofstream(folder / "FR0000000002.html") << "<html><body>Bolt 3,10</body></html>";
    }
    // The window goes first, while the opener and the pages it uses are still installed; as
    // members they are destroyed after this body. The pointer is nulled so that nothing later in
    // the teardown can delete it again.
    ~PortefeuilleDisplay() override
    {
        delete window;
        window = nullptr;
        std::filesystem::remove_all(folder);
    }
    ResID AddTitre(const char* name, const char* isin)
    {
        Titre t;
        InitTitre(t);
        t.Set(Titre::initialQuantity, 10.0);
        t.SetText(Titre::codeISIN, std::string_view(isin));
        CPResourceSet* set = compte.GetTitresSet();
        const ResID id = set->NewUniqueId();
        Str255 n;
        set->AddResource(id, CPSetPString(n, name), &t, int32_t(sizeof(t)));
        return id;
    }
    Portefeuille* Display() { return dynamic_cast<Portefeuille*>(Show(2400)); }
    // The page the lower pane loaded, empty for none.
    static std::string Loaded(Portefeuille& display)
    {
        QLMMainWindowWebDisplay* page = display.GetQuoteSubDisplay();
        if (!page)
            return {};
        // The cast is to a reference, so a peer that is not the recording one throws instead of
        // giving null.
        return dynamic_cast<CPRecordingWebPeer&>(*page->GetWebView().GetPlatformWebView()).loaded;
    }
    static std::string Help(Portefeuille& display)
    {
        QLMMainWindowMessageSubDisplay* help = display.GetHelpSubDisplay();
        // "(none)" tells a pane without the help message from a message that is empty.
        return help ? help->GetText() : std::string("(none)");
    }
    // Must spell the address just as GetTitreInfos does, as the two are compared as text.
    std::string PageOf(const char* isin) const { return "file://" + (folder / (std::string(isin) + ".html")).string(); }

    // The process id keeps test processes that run at once out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qlm-quotes-" + std::to_string(::getpid()));
    LocalQuotePages pages;
    RecordingOpener opener;
    ResID acme = 0;
    ResID bolt = 0;
};

TEST_F(PortefeuilleDisplay, TheSplitIsHalvedAndTheMenusAreThePortfolios)
{
    Portefeuille* display = Display();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2200, 3}));
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(2202)->items.size());
    EXPECT_EQ(display->GetToolbar().CountItems(), 5u);
    QLMMainWindowSplitView* split = display->GetSplitView();
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetDividerPosition(1), split->GetHeight() / 2);
    EXPECT_EQ(Help(*display), "Cliquez sur une ligne de titre\rpour afficher le cours sur Internet.");
}

TEST_F(PortefeuilleDisplay, TheLowerPaneFollowsTheSelection)
{
    Portefeuille* display = Display();
    ASSERT_NE(display, nullptr);
    CPTableSelection& selection = *display->GetTableView().GetSelection();
    const std::string help = QLMMainWindowComptePortefeuilleDisplay::HelpText();

    // Normal orientation: lines are securities, columns the fourteen figures.
    struct Case {
        const char* what;
        // SelectCell takes the column, then the line: (4, 2) is Total achats of Bolt, so its
        // purchases, kind 1, are asked.
        std::function<void()> select;
        std::string page;                             // the quote page loaded, empty for none
        std::vector<std::pair<ResID, int16_t>> detail; // the details asked
    } cases[] = {
        {"Total achats of Bolt", [&] { selection.SelectCell(4, 2); }, "", {{bolt, 1}}},
        {"Cours of Acme", [&] { selection.SelectCell(11, 1); }, PageOf("FR0000000001"), {}},
        {"% Gain of Acme", [&] { selection.SelectCell(8, 1); }, "", {}},
        {"Qté vendue of Acme", [&] { selection.SelectCell(5, 1); }, "", {{acme, 0}}},
        {"two cells of Cours: the cell's detail, which the quote has none of",
         [&] {
             // Emptied first, so the new state is a change whatever the case before it selected.
             selection.DeselectAll();
             CPArray_T<CPTableSelectionItem> items;
             items.AddItem(CPTableSelectionItem(11, 2));
             items.AddItem(CPTableSelectionItem(11, 1));
             selection.SetState(items, CPTableSelectionItem(11, 2));
         },
         "", {}},
        {"two cells of Valorisation: the first one's detail",
         [&] {
             selection.DeselectAll();
             CPArray_T<CPTableSelectionItem> items;
             // The first item decides, not the upper line: (12, 2) is Bolt, so {bolt, 2} is asked
             // although Acme's line is above.
             items.AddItem(CPTableSelectionItem(12, 2));
             items.AddItem(CPTableSelectionItem(12, 1));
             selection.SetState(items, CPTableSelectionItem(12, 2));
         },
         "", {{bolt, 2}}},
        {"Bolt's row", [&] { selection.SelectLine(2, 0); }, PageOf("FR0000000002"), {}},
        {"a column", [&] { selection.SelectColumn(3, 0); }, "", {}},
    };
    // The cases run on one display, so a page or help text left over from the case before would
    // fail the next one.
    for (const Case& c : cases) {
        opener.asked.clear();
        c.select();
        EXPECT_EQ(Loaded(*display), c.page) << c.what;
        // The page and the help text exclude each other: where a page is expected, the message
        // must be gone.
        EXPECT_EQ(Help(*display), c.page.empty() ? help : "(none)") << c.what;
        EXPECT_EQ(opener.asked, c.detail) << c.what;
    }

    // Swapped: the columns are the securities.
    display->GetTableView().SwapRowsAndColumns();
    selection.SelectColumn(1, 0);
    EXPECT_EQ(Loaded(*display), PageOf("FR0000000001"));
    selection.SelectLine(11, 0);
    EXPECT_EQ(Loaded(*display), "");
    EXPECT_EQ(Help(*display), help);
    opener.asked.clear();
    selection.SelectCell(2, 4);
    EXPECT_EQ(opener.asked, (std::vector<std::pair<ResID, int16_t>>{{bolt, 1}})) << "Bolt's Total achats";

    // Hidden, the pane keeps its help text and nothing is loaded.
    display->SetLowerPaneVisible(false);
    // Column 2, selected next, is Bolt in the swapped table and would load a page if the pane
    // showed.
    selection.SelectLine(11, 0);
    selection.SelectColumn(2, 0);
    EXPECT_EQ(Loaded(*display), "");
}

TEST_F(PortefeuilleDisplay, OpeningALineEditsItsSecurityAndTitresShowsTheList)
{
    Portefeuille* display = Display();
    ASSERT_NE(display, nullptr);
    CPTableSelection& selection = *display->GetTableView().GetSelection();
    selection.SelectLine(2, 0);
    EXPECT_TRUE(display->GetTableView().DoCommand(kCPTableCommandOpenLine));
    // Column 4 holds the figures of Total achats. The command is handled, as it returns true, but
    // nothing is edited.
    selection.SelectColumn(4, 0);
    EXPECT_TRUE(display->GetTableView().DoCommand(kCPTableCommandOpenColumn));
    EXPECT_EQ(display->edited, (std::vector<ResID>{bolt})) << "a column of figures is no security";
    display->GetTableView().SwapRowsAndColumns();
    selection.SelectColumn(1, 0);
    EXPECT_TRUE(display->GetTableView().DoCommand(kCPTableCommandOpenColumn));
    // The edits add up over the test, so Acme follows the earlier Bolt.
    EXPECT_EQ(display->edited, (std::vector<ResID>{bolt, acme}));

    // The security commands follow the table's selected security.
    bool enabled = false, marked = false;
    // The result says that the command is known here and stays true; enabled tells whether a
    // security is selected.
    EXPECT_TRUE(window->GetDisplay()->GetCommandStatus(3206, enabled, marked));
    EXPECT_TRUE(enabled);
    selection.DeselectAll();
    EXPECT_TRUE(window->GetDisplay()->GetCommandStatus(3206, enabled, marked));
    EXPECT_FALSE(enabled);

    // 3202 for an account outside the current group: it stays.
    EXPECT_TRUE(window->DoCommand(3202));
    EXPECT_EQ(window->GetDocumentItemId(), 2001);
    EXPECT_EQ(window->GetDisplayId(), 2400);
}

} // namespace PortefeuilleDisplayTest
