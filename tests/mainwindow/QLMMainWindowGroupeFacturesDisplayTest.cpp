// The invoices display (3012) and the articles display (3013, 3200) in the
// main window: the invoices' toolbar with and without the shop's invoice
// retrieval, its pull-downs run by the list, which documents are listed when
// shown (handed over, kept, every one), and an article's documents handed
// from the articles list; the articles' menus.
#include "mainwindow/group/QLMMainWindowGroupeArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"

#include "app/QLMMainWindowSegmentTopView.h"
#include "business/invoicing/QLMUserFacturesView.h"
#include "records/UserTiersRecords.h"
#include "storage/CPResourceSet.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "core/CPPlatformUtils.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "mainwindow/group/QLMSalesDocumentsRequest.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace file_qlm_main_window_groupe_factures_display_test {

namespace {

using H = FactureHeader;

// The recording menu bar that also keeps each item's command, finds and removes items.
class CommandsMenuBar : public QLMTitledMenuBar {
public:
    // The base adds the item first. Its command is kept only when the base returns a position, so
    // that commands stays in step with the items, index for index.
    int AddMenuItem(std::string_view title, int32_t ref, CPCommandID command, std::string_view shortcut,
                    uint16_t modifier) override
    {
        const int at = QLMTitledMenuBar::AddMenuItem(title, ref, command, shortcut, modifier);
        if (at >= 0)
            commands[ref].push_back(command);
        return at;
    }
    // The commands go with the items. Left behind, they would shift the positions FindMenuItem
    // reports once the menu is filled again.
    bool ClearMenu(int32_t ref) override
    {
        commands[ref].clear();
        return QLMTitledMenuBar::ClearMenu(ref);
    }
    // Gives the zero-based position of the first item with that command, or -1 when the menu or
    // the command is unknown. With commands 8, 9, 941 under a ref, 941 is found at 2, the index
    // RemoveMenuItem then expects.
    int FindMenuItem(int32_t ref, CPCommandID command) const override
    {
        // Looked up with find, since brackets would insert an entry for an unknown ref and cannot
        // be used in a const method.
        const auto found = commands.find(ref);
        if (found == commands.end())
            return -1;
        const auto at = std::find(found->second.begin(), found->second.end(), command);
        return at == found->second.end() ? -1 : int(at - found->second.begin());
    }
    // Takes the item and its command out at the same index. An unknown menu or an index out of
    // range changes nothing.
    void RemoveMenuItem(int32_t ref, int index) override
    {
        Menu* menu = Find(ref);
        if (!menu || index < 0 || size_t(index) >= menu->items.size())
            return;
        // Both erasures use one index that is checked against the items alone, which relies on the
        // two lists having the same length.
        menu->items.erase(menu->items.begin() + index);
        commands[ref].erase(commands[ref].begin() + index);
    }
    // The items of the menu of that id, separators as "-".
    std::vector<std::string> ItemsOf(int16_t id) const
    {
        // Goes through the menus in bar order. An id that no menu bears gives an empty list, which
        // is why a test checks that before it reads the last item.
        std::vector<std::string> out;
        for (const Menu& menu : menus)
            if (menu.id == id)
                for (const std::string& item : menu.items)
                    out.push_back(item.empty() ? "-" : item);
        return out;
    }
    // By menu ref, the commands in the order of the menu's items, separators included when they
    // are added through AddMenuItem.
    std::map<int32_t, std::vector<CPCommandID>> commands;
};

// Pop-ups and pull-downs whose menus keep their entries.
class CommandsFactory : public QLMDisplayTestFactory {
public:
    // Hands out the bar that keeps commands, so that the tests can read titles and items from
    // factory.titled. The factory owns it, and the pointer holds as long as the factory does.
    CPMenuBarPeer* GetMenuBar() override { return &titled; }
    // The control is not needed by the recording peer. The frame and the pull-down flag are passed
    // on, and the caller owns the result.
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& frame) override
    {
        return std::make_unique<CPRecordingPopUp>(frame, pullsDown);
    }
    CommandsMenuBar titled;
};

// A group window over the factory above, with helpers that store clients, articles and invoices
// and read back which documents a list shows.
class GroupeFactures : public QLMGroupeDisplayTestT<CommandsFactory> {
protected:
    // The makers are registered in the constructor, ahead of any Show in a test body. The list
    // displays are needed too, as the tests move between the invoices and the articles.
    GroupeFactures()
    {
        QLMMainWindowGroupeFacturesDisplay::Register(application.GetDisplayMakers());
        QLMRegisterGroupeListeDisplays(application.GetDisplayMakers());
    }
    // An invoice of that client, its one line of that article.
    uint32_t AddInvoice(const char* numero, ResID client, ResID article)
    {
        // State, date, quantity and price are the same for each invoice made here, so a filter can
        // part them only by number, client or article. An article of 0 leaves the line without
        // one.
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.SetText(H::numero, std::string_view(numero));
        f.header.Set(H::etat, kEtatFacture);
        f.header.Set(H::client, int16_t(client));
        f.header.Set(H::date, CPMakeDate(15, 3, 2026));
        LigneFacture ligne;
        // The line is initialised before its fields are set, so that the fields not named here
        // hold the record's defaults.
        InitLigneFacture(ligne);
        ligne.Set(LigneFacture::article, int16_t(article));
        ligne.Set(LigneFacture::quantity, 1.0);
        ligne.Set(LigneFacture::pu, 10.0);
        f.lignes.push_back(ligne);
        return group.StoreFacture(f);
    }
    ResID AddClient(const char* name)
    {
        // Value-initialised by the braces before the type is set; the article below goes through
        // its own Init function instead.
        UserTiers tiers{};
        tiers.Set(UserTiers::type, uint8_t(1));
        return AddGroupRecord(*group.GetTiersSet(), name, tiers);
    }
    ResID AddArticle(const char* name)
    {
        Article article;
        InitArticle(article);
        return AddGroupRecord(*group.GetArticlesSet(), name, article);
    }
    // Null when the window shows another kind of display, so callers check it before use. The
    // window itself must exist, because it is dereferenced first.
    QLMMainWindowGroupeFacturesDisplay* Factures() const
    {
        return dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(window->GetDisplay());
    }
    // Walks the list with its first and next calls, which carry their place in reference and row,
    // and joins the numbers with spaces in list order. Two rows give "F1 F3", an empty list gives
    // "".
    static std::string Shown(QLMUserFactures& list)
    {
        std::string out;
        FactureHeader h;
        uint32_t reference = 0, row = 0;
        for (bool more = list.GetFirstDocumentRow(h, reference, row); more;
             more = list.GetNextDocumentRow(h, reference, row))
            out += (out.empty() ? "" : " ") + std::string(h.TextView(H::numero));
        return out;
    }
    // Plays a user's choice: the entry is set on the control, then the command is run on the list,
    // which reads the entry from the control. ASSERT_NE leaves only this helper, not the calling
    // test, when the pull-down is null.
    static void Choose(CPMenuButton* pullDown, int32_t entry, QLMUserFactures& list, CPCommandID command)
    {
        ASSERT_NE(pullDown, nullptr);
        pullDown->SetIntValue(entry);
        EXPECT_TRUE(list.DoCommand(command));
        EXPECT_EQ(pullDown->GetIntValue(), 0) << "the choice is cleared once read";
    }
};

// Both preferences have to be set for the twelfth item to appear. Either one alone gives the same
// eleven as none.
TEST_F(GroupeFactures, TheToolbarHasTheShopsButtonOnlyWhenTheShopRetrievesInvoices)
{
    struct Case {
        uint8_t shop, retrieval;
        uint32_t items;
    };
    // Ten at the left with the button, then the currencies and "Présentation d'origine".
    for (const Case c : {Case{0, 0, 11}, Case{1, 0, 11}, Case{0, 1, 11}, Case{1, 1, 12}}) {
        SCOPED_TRACE(testing::Message() << int(c.shop) << int(c.retrieval));
        QLMUserSiteMarchandPrefs prefs;
        // The preferences are read first and written back whole, so that the two fields set here
        // are the only ones that change.
        group.GetSiteMarchandPrefs(prefs);
        prefs.Set(QLMUserSiteMarchandPrefs::nelvo, c.shop);
        prefs.Set(QLMUserSiteMarchandPrefs::nelvoFactures, c.retrieval);
        group.SetSiteMarchandPrefs(prefs);
        // There is no window on the first pass. On later ones another display is shown in between,
        // so that 3012 is built anew and sees the changed preferences.
        if (window)
            Show(1004);
        QLMMainWindowGroupeFacturesDisplay* display = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(Show(3012));
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetToolbar().CountItems(), c.items);
        EXPECT_NE(display->GetCurrencyControl(), nullptr);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 6100, 3}));
    }
    // Another display takes "Factures" and the invoices' "Édition" away.
    Show(1004);
    const std::vector<int16_t> menus = MenuIds();
    EXPECT_EQ(std::find(menus.begin(), menus.end(), 6100), menus.end());
}

// The documents' buttons follow the list's selection as their menu items do: disabled with no line chosen,
// enabled once one is, and disabled again when the selection goes.
TEST_F(GroupeFactures, TheDocumentsButtonsFollowTheListsSelectionAsTheirMenuItems)
{
    // Stored before the display is shown, so that the list opens with its single row.
    AddInvoice("F1", AddClient("Durand"), AddArticle("Conseil"));
    auto* display = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(Show(3012));
    ASSERT_NE(display, nullptr);
    // Writes, for each of the three commands found on the strip, the button's state and then the
    // menu status, in strip order. "6105+- " would mean a button enabled while its menu item is
    // not.
    const auto states = [display] {
        std::string out;
        CPViewToolbarView& strip = display->GetToolbar();
        // Panes are counted from 1, so the last index is the count itself. Panes that are not
        // buttons are passed over.
        for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
            CPPane* pane = nullptr;
            if (strip.GetPaneAt(i, pane))
                if (auto* button = dynamic_cast<CPButton*>(pane)) {
                    const CPCommandID command = button->GetCommand();
                    if (command == 6105 || command == 6109 || command == 6126) {
                        // Both start false, so a command the display leaves unanswered reads as
                        // disabled.
                        bool enabled = false, marked = false;
                        display->GetCommandStatus(command, enabled, marked);
                        out += std::to_string(command) + (button->IsEnabled() ? "+" : "-") + (enabled ? "+ " : "- ");
                    }
                }
        }
        return out;
    };
    ASSERT_EQ(display->CountRows(), 1u);
    EXPECT_EQ(states(), "6105-- 6109-- 6126-- ") << "button then menu item";
    display->GetList().SelectOneLine(1);
    EXPECT_EQ(states(), "6105++ 6109++ 6126++ ");
    display->GetList().SelectAllLines(false);
    EXPECT_EQ(states(), "6105-- 6109-- 6126-- ");
}

TEST_F(GroupeFactures, ThePullDownsShowPresetsClientsAndColoursAndOfferTheNoteAndEnclosureMenus)
{
    // The invoices get article 0, since only kind and client matter to the pull-downs tested here.
    const ResID dupont = AddClient("Dupont SA"), martin = AddClient("Martin");
    AddInvoice("F1", dupont, 0);
    AddInvoice("F2", martin, 0);
    QLMUserFacture quote;
    InitFactureHeader(quote.header);
    quote.header.SetText(H::no_devis, std::string_view("D3"));
    // Shown reads numero for quotes as well, so the quote's number is set in this field besides
    // no_devis.
    quote.header.SetText(H::numero, std::string_view("D3"));
    quote.header.Set(H::etat, kEtatDevis);
    quote.header.Set(H::date, CPMakeDate(20, 3, 2026));
    group.StoreFacture(quote);
    QLMMainWindowGroupeFacturesDisplay* display = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(Show(3012));
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(Shown(*display), "D3 F1 F2");

    // "Factures" (entry 11), "Devis" (4), "Tout montrer" (1).
    Choose(display->GetSearchControl(), 11, *display, 6158);
    EXPECT_EQ(Shown(*display), "F1 F2");
    Choose(display->GetSearchControl(), 4, *display, 6158);
    EXPECT_EQ(Shown(*display), "D3");
    Choose(display->GetSearchControl(), 1, *display, 6158);
    EXPECT_EQ(Shown(*display), "D3 F1 F2");

    // The clients after "Tous clients" and a separator, in the set's order.
    CPMenuButton* clients = display->GetClientControl();
    ASSERT_NE(clients, nullptr);
    // Four entries: "Tous clients", the separator, Dupont, Martin. Entries count from 1, so Martin
    // is entry 4 and the whole list is entry 1.
    ASSERT_EQ(clients->CountItems(), 4);
    Str255 text;
    EXPECT_EQ(CPPStringView(clients->GetItemText(4, text)), "Martin");
    Choose(clients, 4, *display, 6160);
    EXPECT_EQ(Shown(*display), "F2");
    Choose(clients, 1, *display, 6160);
    EXPECT_EQ(Shown(*display), "D3 F1 F2");
    // A client added later is offered too.
    AddClient("Zola");
    // The control fetched before Zola was added is asked again without showing the display anew,
    // so the same pull-down must offer the fifth entry.
    EXPECT_EQ(clients->CountItems(), 5);

    // Entry 3 of the colours: by document kind (mode 5), checked.
    Choose(display->GetColorsControl(), 3, *display, 6159);
    EXPECT_EQ(display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode), 5);
    Choose(display->GetColorsControl(), 5, *display, 6159);
    // Entry 5 gives mode 7 as entry 3 gave mode 5: for these two the mode stored is the entry plus
    // two, not the entry itself.
    EXPECT_EQ(display->GetDisplayPrefs().Get(QLMUserFacturesPrefs::colorMode), 7);

    CPMenuButton* note = display->GetNoteControl();
    CPMenuButton* enclosure = display->GetEnclosureControl();
    // Checked together before either pointer is used below; only the number of entries is tested,
    // none is chosen.
    ASSERT_TRUE(note && enclosure);
    ASSERT_EQ(note->CountItems(), 2);
    ASSERT_EQ(enclosure->CountItems(), 4);
}

// Follows one filter through its life: handed over by the articles, taken by the invoices, kept on
// leaving, restored in a new window, and replaced by a later request.
TEST_F(GroupeFactures, AnArticlesDocumentsAreHandedToTheNextInvoicesDisplayOnceAndKept)
{
    const ResID dupont = AddClient("Dupont SA");
    const ResID vis = AddArticle("Vis"), clou = AddArticle("Clou");
    // F1 and F3 are of one article and F2 of the other, so a filter that works leaves a gap in the
    // middle of the list.
    AddInvoice("F1", dupont, vis);
    AddInvoice("F2", dupont, clou);
    AddInvoice("F3", dupont, vis);

    auto* articles = dynamic_cast<QLMMainWindowGroupeArticlesDisplay*>(Show(3013));
    ASSERT_NE(articles, nullptr);
    ASSERT_NE(window->GetSegmentBar(), nullptr);
    EXPECT_EQ(window->GetSegmentBar()->GetSelectedDisplay(), 3013);
    articles->ShowDocumentsOfArticle(vis);
    EXPECT_EQ(window->GetDisplay(), articles) << "shown at the next idle tick";
    // The idle tick performs the switch. From here on the articles pointer is not used again,
    // since the window shows another display.
    window->GetRootView().SpendIdleTime();
    QLMMainWindowGroupeFacturesDisplay* display = Factures();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Shown(*display), "F1 F3");
    QLMHandOverFilter left;
    // The filter can be taken once. A second taker gets false, so a later display cannot pick up a
    // request already served.
    EXPECT_FALSE(window->TakeHandOverFilter(left)) << "taken by the display";

    // Leaving keeps the matching list; the next visit and Back show it again.
    Show(3013);
    // The pointer is fetched anew after each switch, as the one held before belonged to the
    // display that was left.
    display = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(Show(3012));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(Shown(*display), "F1 F3");
    Show(3013);
    window->GoBack();
    ASSERT_NE(Factures(), nullptr);
    EXPECT_EQ(Shown(*Factures()), "F1 F3");

    // A new window shows the kept list, or every document with the Option key held.
    struct OptionHeld : CPPlatformServices {
        // Reports the Option key as the one modifier held, whatever the real keyboard says.
        uint16_t KeyModifiers() override { return kCPOptionKey; }
    };
    for (bool option : {false, true}) {
        SCOPED_TRACE(option);
        Show(3013);
        // The window is deleted and the pointer cleared so that the next Show makes a new one. The
        // invoices were left for 3013 just before.
        delete window;
        window = nullptr;
        if (option)
            CPSetPlatformServices(std::make_unique<OptionHeld>());
        display = dynamic_cast<QLMMainWindowGroupeFacturesDisplay*>(Show(3012));
        // The plain services are put back straight after Show and before the assertion, which may
        // end the test; otherwise the Option key would stay held for whatever runs next.
        CPSetPlatformServices(std::make_unique<CPPlatformServices>());
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(Shown(*display), option ? "F1 F2 F3" : "F1 F3");
    }

    // A request while the invoices are shown waits for the next invoices display.
    Factures()->ShowAll();
    // The whole list is the starting point, so that a filter applied too early would show at once
    // in the check after the request.
    ASSERT_EQ(Shown(*Factures()), "F1 F2 F3");
    QLMFacturesQuickFilter filter;
    filter.article = clou;
    window->SetHandOverFilter(QLMHandOverOfSales(filter));
    EXPECT_EQ(Shown(*Factures()), "F1 F2 F3");
    Show(3013);
    window->GoBack();
    ASSERT_NE(Factures(), nullptr);
    // Without the request, going back would bring the three documents shown on leaving. The filter
    // on the second article leaves F2 alone.
    EXPECT_EQ(Shown(*Factures()), "F2") << "Back takes the waiting request";
}

TEST_F(GroupeFactures, TheArticlesEditMenuEndsWithSupprimerAndTheirMenuBearsTheSetsLabel)
{
    AddArticle("Vis");
    // The same display class serves both ids, and the segment bar is present for 3013 only.
    for (int16_t id : {3200, 3013}) {
        SCOPED_TRACE(id);
        auto* articles = dynamic_cast<QLMMainWindowGroupeArticlesDisplay*>(Show(id));
        ASSERT_NE(articles, nullptr);
        EXPECT_EQ(window->GetSegmentBar() != nullptr, id == 3013);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9200, 3}));
        const std::vector<std::string> edit = factory.titled.ItemsOf(2);
        ASSERT_FALSE(edit.empty());
        EXPECT_EQ(edit.back(), "Supprimer");
        EXPECT_EQ(std::count(edit.begin(), edit.end(), "Détail"), 0);
        EXPECT_EQ(std::count(edit.begin(), edit.end(), "Mettre à jour les comptes…"), 0);
        Str255 label;
        // The expected title is read from the set rather than written out, so the test follows the
        // set's label. The check against "Paramètres" rules out the generic title.
        group.GetArticlesSet()->GetItemsLabel(label);
        EXPECT_EQ(factory.titled.TitleOf(9200), std::string(CPPStringView(label)));
        EXPECT_NE(factory.titled.TitleOf(9200), "Paramètres");
        // Starts true, so the expected false proves that the display wrote the status and did not
        // merely leave the variable alone.
        bool enabled = true, marked = false;
        EXPECT_TRUE(articles->GetCommandStatus(9050, enabled, marked));
        EXPECT_FALSE(enabled);
        EXPECT_EQ(articles->GetToolbar().CountItems(), 5u);
    }
    Show(1004);
    const std::vector<int16_t> menus = MenuIds();
    EXPECT_EQ(std::find(menus.begin(), menus.end(), 9200), menus.end());
}

} // namespace

} // namespace file_qlm_main_window_groupe_factures_display_test
