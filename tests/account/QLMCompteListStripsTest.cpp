// The balances and totals strips over a real list: the boxes of their pages,
// the converted amounts, the pages chosen from their menus, hiding a strip,
// and the detail a double click asks for (or the beep without an opener).
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListTotauxView.h"
#include "account/list/QLMCompteListView.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "ui/CPBlankGraphicEnv.h"
#include "ui/CPDrawnControls.h"

#include <gtest/gtest.h>

namespace file_qlm_compte_list_strips_test {

namespace {

// An opener that opens nothing: it keeps each amount request for the test to inspect, while the
// selection and statement details answer null and leave no trace.
class RecordedDetails : public QLMCompteDetailWindows {
public:
    std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte&, const QLMSelectionMask&) override { return nullptr; }
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte&, std::unique_ptr<QLMDetailCriteria>, const QLMSelectionMask&,
                                             ConstStringPtr) override
    {
        return nullptr;
    }
    QLMCompteModuleLink* OpenReleveDetail(QLMCompte&, ConstStringPtr) override { return nullptr; }
    QLMCompteModuleLink* OpenAmountDetail(QLMCompte& compte, const QLMAmountDetailRequest& request) override
    {
        requests.push_back(request);
        // The answer is the account's own list module, so no detail module has to be built for the
        // request.
        return compte.GetListModule();
    }
    std::vector<QLMAmountDetailRequest> requests;
};

// Works over either strip. Only the tracking of the menu is replaced, so the click or key that
// opens a menu and the handling of the chosen item both run in the strip's own code.
template <class Strip>
class Chooser : public Strip {
public:
    using Strip::Strip;
    // The item number every menu of this strip returns until it is changed; a test sets it before
    // opening the menu.
    int16_t choice = 0;

protected:
    int16_t TrackMenu(CPMenu&) override { return choice; }
};

class StripsTest : public QLMCompteListTest {
protected:
    // Two currencies, with a rate that divides: at 0.5, 100 EUR is shown as 200 USD.
    StripsTest()
    {
        group.devises = {{"EUR ", "Euro", "Euro", "EUR"}, {"USD ", "Dollar", "Dollar", "USD"}};
        group.rates["USD "] = 0.5;
    }
    // The strips go before the list view, and all three before the base fixture is destroyed,
    // since each was built on its compte and list.
    ~StripsTest() override
    {
        soldes.reset();
        totaux.reset();
        lv.reset();
    }
    // Call it after the operations are added. It stacks the panes in one column 600 wide: balances
    // from 0 to 50, list from 83 to 383, totals from 383 to 418. The 33 points between the
    // balances and the list stay free, and the frames expected when a strip is hidden follow from
    // these figures.
    void OpenStrips()
    {
        OpenList();
        // The list lets go of its present view before lv is built on it with a known frame.
        list->SetListView(nullptr);
        lv = std::make_unique<QLMCompteListView>(compte, *list, nullptr, nullptr, 3, 0, 83, 600, 300, 0,
                                                 list->GetHeader());
        soldes = std::make_unique<Chooser<QLMCompteListSoldesView>>(compte, *list, nullptr, nullptr, 1, 0, 0, 600, 50,
                                                                     0);
        totaux = std::make_unique<Chooser<QLMCompteListTotauxView>>(compte, *list, nullptr, nullptr, 5, 0, 383, 600,
                                                                     35, 0);
    }
    // Gives each box of a page as "label=amount", in order. The page need not be the one shown,
    // and boxes count from 1. The Mac Roman Pascal strings become UTF-8 so that they compare with
    // the accented literals of the tests.
    template <class Strip>
    std::vector<std::string> Boxes(Strip& strip, int16_t page)
    {
        std::vector<std::string> out;
        for (int16_t n = 1; n <= strip.CountBoxes(page); ++n) {
            Str255 label, amount;
            strip.GetBoxTexts(strip.GetBox(page, n), label, amount);
            out.push_back(CPMacRomanBytesToUTF8(CPPStringView(label)) + "=" +
                          CPMacRomanBytesToUTF8(CPPStringView(amount)));
        }
        return out;
    }
    // A double click on a box of the strip's current page.
    template <class Strip>
    void DoubleClick(Strip& strip, int16_t box)
    {
        Rect bounds;
        strip.GetBounds(bounds);
        // The page's area is the strip less 6 points above and below and 8 at each side: a strip
        // of 600 by 50 gives {6, 8, 44, 592}, the rectangle the menu test passes by hand.
        const Rect inner{int16_t(bounds.top + 6), int16_t(bounds.left + 8), int16_t(bounds.bottom - 6),
                         int16_t(bounds.right - 8)};
        Rect r;
        int16_t remainder = 0;
        const int16_t page = strip.GetCurrentPanel();
        // The box is located with the panels' own geometry, from the number of boxes on the
        // current page, so the point follows the layout instead of fixed coordinates.
        QLMSlidingPanels::GetPanelRect(inner, box, strip.CountBoxes(page), r, remainder);
        const Point at{int16_t(r.top + 5), int16_t(r.left + 5)};
        // The last three arguments are the button, the number of clicks and the modifier keys.
        strip.ClickInPanel(at, page, inner, at, 1, 2, 0);
    }

    CPRecordingListFactory factory;
    std::unique_ptr<QLMCompteListView> lv;
    std::unique_ptr<Chooser<QLMCompteListSoldesView>> soldes;
    std::unique_ptr<Chooser<QLMCompteListTotauxView>> totaux;
};

// Balances add up from box to box: 100, then 100 + 20 = 120, then 120 + 5 = 125. The sums page
// keeps the three amounts apart.
TEST_F(StripsTest, BalancesAreCumulatedAndConvertedOnlyIntoAnotherCurrency)
{
    Add("Pointée", 100, Day(1, 3, 2025), kOpPointe);
    Add("Engagée", 20, Day(2, 3, 2025), kOpEngage);
    Add("Prévue", 5, Day(3, 3, 2025), kOpPrevu);
    OpenStrips();
    EXPECT_EQ(Boxes(*soldes, QLMCompteListSoldesView::kSoldes),
              (std::vector<std::string>{"Solde en banque=100,00 EUR", "Solde réel=120,00 EUR",
                                        "Solde final=125,00 EUR"}));
    EXPECT_EQ(Boxes(*soldes, QLMCompteListSoldesView::kSommes),
              (std::vector<std::string>{"Somme pointée=100,00 EUR", "Somme engagée=20,00 EUR",
                                        "Somme prévue=5,00 EUR"}));
    // Choosing the account's own currency adds no converted amount, and the totals then show no
    // currency code at all.
    list->SetCurrency(DeviseCode::FromText("EUR "));
    EXPECT_EQ(Boxes(*soldes, QLMCompteListSoldesView::kSoldes)[0], "Solde en banque=100,00 EUR");
    EXPECT_EQ(Boxes(*totaux, QLMCompteListTotauxView::kBySign)[2], "Total=125,00");
    // Another currency puts the converted amount in brackets: 100 / 0.5 = 200 and 125 / 0.5 = 250.
    // The totals write the codes without the space the balances have.
    list->SetCurrency(DeviseCode::FromText("USD "));
    EXPECT_EQ(Boxes(*soldes, QLMCompteListSoldesView::kSoldes)[0], "Solde en banque=100,00 EUR (200,00 USD)");
    EXPECT_EQ(Boxes(*totaux, QLMCompteListTotauxView::kBySign)[2], "Total=125,00EUR (250,00USD)");
}

// An expense of 13 digits in boxes of 190 points of 6-point characters: each strip's amounts are drawn inside their
// boxes, whole, or "###" where the amount and its converted one are wider; a reader, measuring nothing, reads them
// whole.
TEST_F(StripsTest, AnAmountWiderThanItsBoxIsMarkedNeverDrawnOverTheNext)
{
    // Alone, "-999999999999,99 EUR" has 20 characters, 120 points, and fits a balance box. With "
    // (-1999999999999,98 USD)" it has 44, 264 points, and does not.
    Add("Gros achat", -999999999999.99, Day(1, 3, 2025), kOpPointe);
    OpenStrips();
    // An environment that measures 6 points a character, from the length byte of the Pascal
    // string, and notes where each text starts and ends.
    struct Placed : CPBlankGraphicEnv {
        int16_t TextWidth(ConstStringPtr t) override { return int16_t(6 * t[0]); }
        void DrawStringAt(int16_t h, int16_t, ConstStringPtr t) override
        {
            texts.push_back({CPMacRomanBytesToUTF8(CPPStringView(t)), h, int16_t(h + 6 * t[0])});
        }
        struct Text {
            std::string text;
            int16_t left, right;
        };
        std::vector<Text> texts;
    };
    const Rect inner{0, 0, 40, 600};
    // Draws one page and returns its figures only: a text with neither a digit nor "#" is taken
    // for a label and skipped. Each figure must also lie within the 600 points of the page.
    const auto drawn = [&](QLMSlidingPanels& strip, int16_t page) {
        Placed env;
        strip.DrawPanelContents(env, page, inner);
        std::vector<std::string> figures;
        for (const Placed::Text& text : env.texts) {
            if (text.text.find_first_of("0123456789#") == std::string::npos || text.text.find('=') != std::string::npos)
                continue;
            figures.push_back(text.text);
            EXPECT_GE(text.left, 0) << text.text;
            EXPECT_LE(text.right, 600) << text.text;
        }
        return figures;
    };
    for (const char* currency : {"EUR ", "USD "}) {
        list->SetCurrency(DeviseCode::FromText(currency));
        const bool converted = std::string(currency) == "USD ";
        const std::vector<std::string> balances = drawn(*soldes, QLMCompteListSoldesView::kSoldes);
        // Without this count, a page that drew no figure would pass the loop below unnoticed.
        ASSERT_EQ(balances.size(), 3u) << currency;
        for (const std::string& balance : balances)
            EXPECT_EQ(balance, converted ? "###" : "-999999999999,99 EUR") << currency;
        const std::vector<std::string> totals = drawn(*totaux, QLMCompteListTotauxView::kBySign);
        // A total may be marked or whole, but a whole one has at most 25 characters, 150 points,
        // as the totals' boxes are narrower.
        for (const std::string& total : totals)
            EXPECT_TRUE(total == "###" || total.size() * 6 <= 150) << currency << " " << total;
    }
    // The readers' text keeps the whole amounts.
    struct Reading : CPBlankGraphicEnv {
        void DrawStringAt(int16_t, int16_t, ConstStringPtr t) override
        {
            // The bar closes each string, so the text searched for below can only be found inside
            // a single drawn string.
            all += CPMacRomanBytesToUTF8(CPPStringView(t)) + "|";
        }
        std::string all;
    } read;
    // The list is still in USD from the last turn of the loop, hence the converted amount in the
    // expected text.
    soldes->DrawPanelContents(read, QLMCompteListSoldesView::kSoldes, inner);
    EXPECT_NE(read.all.find("-999999999999,99 EUR (-1999999999999,98 USD)"), std::string::npos) << read.all;
}

// The total is -650 + 2000 = 1350 by status as by sign, and a status without operations still
// shows 0,00.
TEST_F(StripsTest, TotalsOfTheListedOperationsByStatusSignAndVat)
{
    Add("Loyer", -650, Day(1, 3, 2025), kOpPointe);
    Add("Salaire", 2000, Day(2, 3, 2025), kOpEngage);
    OpenStrips();
    // The VAT page reads the amounts given to the list here, not the operations: 100 + 20 = 120,
    // whatever the 1350 of the other pages.
    list->SetVATTotals(TvaMontant{100, 20});
    EXPECT_EQ(Boxes(*totaux, QLMCompteListTotauxView::kByStatus),
              (std::vector<std::string>{"Pointé=-650,00", "Engagé=2000,00", "Prévu=0,00", "Total=1350,00"}));
    EXPECT_EQ(Boxes(*totaux, QLMCompteListTotauxView::kBySign),
              (std::vector<std::string>{"Dépense=-650,00", "Recette=2000,00", "Total=1350,00"}));
    EXPECT_EQ(Boxes(*totaux, QLMCompteListTotauxView::kByVat),
              (std::vector<std::string>{"HT=100,00", "TVA=20,00", "TTC=120,00"}));
    // Page 3 is chosen by the list's showMode 2.
    totaux->SetCurrentPanel(3);
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::showMode), 2);
    EXPECT_EQ(totaux->GetCurrentPanel(), 3);
    // No item of the menu is marked while page 3 is shown.
    EXPECT_EQ(totaux->GetCheckedMenuItem(), 0);
}

TEST_F(StripsTest, MenusSelectPagesAndHideTheStripsGivingTheListTheirHeight)
{
    OpenStrips();
    // In the balances menu, item 5 selects page 4, and the mark then stands on that same item.
    soldes->choice = 5;
    soldes->ClickInPanel(Point{10, 10}, soldes->GetCurrentPanel(), Rect{6, 8, 44, 592}, Point{10, 10}, 2, 1, 0);
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::soldesMode), 4);
    EXPECT_EQ(soldes->GetCheckedMenuItem(), 5);
    // Item 8 hides the strip. The menu is opened here by a primary click with Control, where the
    // first one came from the secondary button.
    soldes->choice = 8;
    soldes->ClickInPanel(Point{10, 10}, 4, Rect{6, 8, 44, 592}, Point{10, 10}, 1, 1, kCPControlKey);
    EXPECT_FALSE(soldes->IsVisible());
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::showSoldes), 0);
    Rect frame;
    lv->GetFrame(frame);
    // The list takes the 50 points of the strip upwards: its top goes from 83 to 33 and its height
    // from 300 to 350, its bottom staying at 383.
    EXPECT_EQ(frame.top, 33);
    EXPECT_EQ(frame.bottom - frame.top, 350);
    // The totals strip below: item 4 hides it, the list grows downwards.
    totaux->choice = 4;
    totaux->ClickInPanel(Point{10, 10}, 1, Rect{6, 8, 29, 592}, Point{10, 10}, 2, 1, 0);
    EXPECT_FALSE(totaux->IsVisible());
    lv->GetFrame(frame);
    EXPECT_EQ(frame.top, 33);
    // 350 + 35 = 385, with the top unmoved.
    EXPECT_EQ(frame.bottom - frame.top, 385);
    // Choosing a page shows the totals again.
    totaux->SetCurrentPanel(2);
    EXPECT_TRUE(totaux->IsVisible());
    lv->GetFrame(frame);
    // The list gives the 35 points back, while the balances strip stays hidden.
    EXPECT_EQ(frame.bottom - frame.top, 350);
}

TEST_F(StripsTest, DoubleClicksAskForTheDetailBehindTheBox)
{
    OpenStrips();
    DoubleClick(*soldes, 3);
    EXPECT_EQ(beeps, 1); // no opener installed
    RecordedDetails details;
    QLMCompteDetailWindows* previous = QLMSetCompteDetailWindows(&details);
    // On page 5 the third box asks for all three status bits, 4 + 2 + 1 = 7, and the first for 4
    // alone.
    list->SetSoldesMode(5);
    DoubleClick(*soldes, 3);
    DoubleClick(*soldes, 1);
    list->SetSoldesMode(2);
    DoubleClick(*soldes, 2);
    totaux->SetCurrentPanel(1);
    DoubleClick(*totaux, 4);
    totaux->SetCurrentPanel(2);
    DoubleClick(*totaux, 1);
    // Put back before the ASSERT, which leaves the function when it fails: the opener is a local
    // and must not stay installed after it.
    QLMSetCompteDetailWindows(previous);
    // The loop below indexes the five expected rows by the number of requests, so a different
    // count has to stop the test here.
    ASSERT_EQ(details.requests.size(), 5u);
    // One row for each double click, in the order they were made. Signs 1 stands for expenses
    // alone, asked by the first box of the totals' page 2, and 3 for both signs.
    struct Expected {
        QLMAmountDetailRequest::Kind kind;
        uint8_t mask, signs;
    } expected[] = {{QLMAmountDetailRequest::kBalances, 7, 3},
                    {QLMAmountDetailRequest::kBalances, 4, 3},
                    {QLMAmountDetailRequest::kSums, 2, 3},
                    {QLMAmountDetailRequest::kListed, 7, 3},
                    {QLMAmountDetailRequest::kListed, 7, 1}};
    for (size_t i = 0; i < details.requests.size(); ++i) {
        EXPECT_EQ(details.requests[i].kind, expected[i].kind) << i;
        EXPECT_EQ(details.requests[i].statusMask, expected[i].mask) << i;
        EXPECT_EQ(details.requests[i].signs, expected[i].signs) << i;
    }
    // A request from the totals names the list it came from. The cast brings the pointer to the
    // base type the request holds, so that the two addresses compare.
    EXPECT_EQ(details.requests[3].list, static_cast<QLMCompteModuleLink*>(list.get()));
    // Still the single beep from before the opener was installed: none of the five double clicks
    // added one.
    EXPECT_EQ(beeps, 1);
}

// By keys alone: the boxes of the page shown are stops of Tab read with their texts, where a click takes them,
// Return opens what a double click opens, the menu key the menu a secondary click opens, and the arrows turn the
// page as a drag of the strip does, the keys staying on the box of the same place.
TEST_F(StripsTest, TheKeysReachTheBoxesTheirDetailTheMenuAndTheOtherPages)
{
    OpenStrips();
    RecordedDetails details;
    QLMCompteDetailWindows* previous = QLMSetCompteDetailWindows(&details);
    list->SetSoldesMode(5);
    // The strip is asked for its drawn controls through its pane, as code that knows only CPPane
    // would do.
    auto* keys = dynamic_cast<CPDrawnControls*>(static_cast<CPPane*>(soldes.get()));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(soldes->AcceptsFirstResponder());
    ASSERT_EQ(keys->CountDrawnControls(), 3);
    // With false the keys start on the first box; with true, as for the totals further down, on
    // the last.
    keys->TakeKeys(false);
    const std::vector<std::string> boxes = Boxes(*soldes, 5);
    for (int16_t n = 1; n <= 3; ++n) {
        const CPDrawnControl box = keys->GetDrawnControl(n);
        // The name read aloud is the label and the amount with a space between them, so the "="
        // that Boxes puts there is replaced.
        std::string name = boxes[size_t(n - 1)];
        name.replace(name.find('='), 1, " ");
        EXPECT_EQ(box.name, name) << n;
        EXPECT_FALSE(box.tab);
        // A double click where the control is drawn opens that box's detail, as Return on it does.
        CPBlankGraphicEnv env;
        // The middle of the control's area, passed to Click as it stands: this checks that the
        // areas given for the controls match the places where the strip finds its boxes.
        const Point centre{int16_t((box.area.top + box.area.bottom) / 2), int16_t((box.area.left + box.area.right) / 2)};
        soldes->Click(env, centre, 1, 2, 0);
    }
    // Two moves succeed and the third finds no further box, which leaves the keys on box 3 for
    // Return and Space.
    EXPECT_TRUE(keys->MoveKeys(true));
    EXPECT_TRUE(keys->MoveKeys(true));
    EXPECT_FALSE(keys->MoveKeys(true));
    EXPECT_TRUE(soldes->KeyFromPeer(13, 0));
    EXPECT_TRUE(soldes->KeyFromPeer(' ', 0));
    ASSERT_EQ(details.requests.size(), 5u);
    // The three double clicks ask for 4, 4 + 2 = 6 and 6 + 1 = 7; Return and Space, both on box 3,
    // repeat the 7.
    const uint8_t masks[] = {4, 6, 7, 7, 7};
    for (size_t i = 0; i < details.requests.size(); ++i) {
        EXPECT_EQ(details.requests[i].kind, QLMAmountDetailRequest::kBalances) << i;
        EXPECT_EQ(details.requests[i].statusMask, masks[i]) << i;
    }

    // The menu key: menu 46, whose item 5 turns to page 4; the arrows to the pages before and after, none past
    // the last.
    soldes->choice = 5;
    EXPECT_TRUE(soldes->KeyFromPeer(kCPKeyContextMenu, kCPShiftKey));
    EXPECT_EQ(list->GetListPrefs().Get(QLMCompteListPrefs::soldesMode), 4);
    EXPECT_TRUE(soldes->KeyFromPeer(kCPKeyLeft, 0));
    EXPECT_EQ(soldes->GetCurrentPanel(), 3);
    // From page 3, the first two presses reach pages 4 and 5. The third has nowhere to go, yet the
    // strip still reports the key as handled.
    EXPECT_TRUE(soldes->KeyFromPeer(kCPKeyRight, 0));
    EXPECT_TRUE(soldes->KeyFromPeer(kCPKeyRight, 0));
    EXPECT_TRUE(soldes->KeyFromPeer(kCPKeyRight, 0));
    EXPECT_EQ(soldes->GetCurrentPanel(), 5);
    EXPECT_EQ(keys->GetKeysControl(), 3);
    int16_t h = 0, v = 0;
    soldes->GetScrollOrigin(h, v);
    // Four pages lie to the left of page 5, each taking the strip's width less the gap.
    EXPECT_EQ(h, 4 * (soldes->GetWidth() - soldes->GetGap()));

    // The totals: from the fourth box of page 1 to the last of page 2's three, whose Return asks for both signs.
    auto* totals = dynamic_cast<CPDrawnControls*>(static_cast<CPPane*>(totaux.get()));
    ASSERT_NE(totals, nullptr);
    totaux->SetCurrentPanel(1);
    totals->TakeKeys(true);
    EXPECT_EQ(totals->GetKeysControl(), 4);
    EXPECT_TRUE(totaux->KeyFromPeer(kCPKeyRight, 0));
    EXPECT_EQ(totaux->GetCurrentPanel(), 2);
    // Page 2 has no fourth box, so the keys fall back to its last one.
    EXPECT_EQ(totals->GetKeysControl(), 3);
    EXPECT_TRUE(totaux->KeyFromPeer(13, 0));
    QLMSetCompteDetailWindows(previous);
    // Five requests from the balances and one from the totals, which used the same opener.
    ASSERT_EQ(details.requests.size(), 6u);
    EXPECT_EQ(details.requests[5].kind, QLMAmountDetailRequest::kListed);
    EXPECT_EQ(details.requests[5].signs, 3);
    // From the fourth box of page 1, menu 47's second item: the keys on the last of page 2's three.
    totaux->SetCurrentPanel(1);
    // The same fall from box 4 to box 3, this time with the page turned by the menu instead of an
    // arrow.
    totals->PutKeys(4);
    totaux->choice = 2;
    EXPECT_TRUE(totaux->KeyFromPeer(kCPKeyContextMenu, 0));
    EXPECT_EQ(totaux->GetCurrentPanel(), 2);
    EXPECT_EQ(totals->GetKeysControl(), 3);
    // Item 4 hides the totals from the keyboard just as it does from a click.
    totaux->choice = 4;
    EXPECT_TRUE(totaux->KeyFromPeer(kCPKeyContextMenu, 0));
    EXPECT_FALSE(totaux->IsVisible());
}

} // namespace

}  // namespace file_qlm_compte_list_strips_test
