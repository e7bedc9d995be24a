// The accounting file: the pages its options choose and their order, the
// cover's identity blocks, the letter's paragraphs, the list of documents'
// boxes, the forms' rows by the printable bottom and the VAT forms' total;
// and the group's factory of it.
#include "business/reports/QLMDossierComptable.h"
#include "business/reports/QLMDossierComptableAssistant.h"

#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserReportMakers.h"
#include "tests/business/QLMDossierComptableInfosFixture.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPAssistantFormItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace file_qlm_dossier_comptable_test {

namespace {

// Draws the accounting file into a recorder and checks the recorded texts, rules and colours by
// their exact coordinates. The fixture holds a test group and an infos record; tests change these,
// and Pages then builds a new report from them, asks for its page count and draws each page into
// its own recorder. Find, Has and RulesAt search those recordings. The last three tests leave the
// drawing: one goes through the group's report maker, two drive the assistant form. A Rect's
// braces give top, left, bottom, right, so this page is 560 wide and 800 high.
constexpr Rect kA4{0, 0, 800, 560};

std::string Text651(int16_t item)
{
    Str255 text;
    return CPPStringToUTF8String(GetAppListString(kQLMDossierTextList, item, text));
}

using Options = QLMTestDossierOptions;

// gtest makes a new fixture for each test, so an address, options or emptied names set by one
// don't reach the next.
class DossierComptableTest : public ::testing::Test {
protected:
    // The options kept, the texts as the fixture's.
    void Choose(Options o)
    {
        const QLMDossierComptableInfos chosen = QLMTestDossierInfos(o);
        // Just the four option fields are copied, so a firm or accountant that a test has emptied
        // stays empty after a later Choose.
        for (auto field : {QLMDossierComptableInfos::optionLetter, QLMDossierComptableInfos::optionListePieces,
                           QLMDossierComptableInfos::optionModificationsTVA, QLMDossierComptableInfos::optionEmployes})
            infos.Set(field, chosen.Get(field));
    }
    void SetAddress(const std::function<void(QLMUserAddress&)>& fill)
    {
        QLMUserAddressPrefs prefs;
        group.GetAddress(prefs);
        QLMUserAddress address = prefs.Get(QLMUserAddressPrefs::address);
        fill(address);
        prefs.Set(QLMUserAddressPrefs::address, address);
        group.SetAddress(prefs);
    }
    // Every page of the file, drawn one by one as the print loop does.
    std::vector<CPRecordingGraphicEnv> Pages(const Rect& rect = kA4)
    {
        QLMDossierComptable dossier(group, infos, nullptr);
        int16_t across = 0, down = 0;
        bool acrossFirst = false;
        // The pages lie in one row: across is their count, and down has to be 1 for the loop below
        // to reach them all.
        dossier.GetPageCount(rect, across, down, acrossFirst);
        EXPECT_EQ(down, 1);
        EXPECT_TRUE(acrossFirst);
        std::vector<CPRecordingGraphicEnv> pages;
        for (int16_t n = 1; n <= across; ++n)
            pages.push_back(Page(dossier, rect, n));
        return pages;
    }
    // The page to draw is given by page.number, counted from 1, so page 2 ends up at index 1 of
    // what Pages returns. The recorder's bounds go 40 points beyond rect to the right and below.
    static CPRecordingGraphicEnv Page(QLMDossierComptable& dossier, const Rect& rect, int16_t number)
    {
        CPRecordingGraphicEnv env(Rect{0, 0, int16_t(rect.bottom + 40), int16_t(rect.right + 40)}, true);
        CPPrintPage page(&env);
        page.number = number;
        dossier.DrawPage(nullptr, &page, &env, rect);
        return env;
    }
    // Compares whole text calls, so a sentence drawn word by word is found only by one of its
    // words. Gives the first match in drawing order, or null; the pointer goes into page.calls and
    // holds only while that page is neither replaced nor destroyed.
    static const CPRecordingGraphicEnv::Call* Find(const CPRecordingGraphicEnv& page, const std::string& text)
    {
        for (const auto& c : page.calls)
            if (c.what == "text" && c.text == text)
                return &c;
        return nullptr;
    }
    static bool Has(const CPRecordingGraphicEnv& page, const std::string& text) { return Find(page, text) != nullptr; }
    // The y of the horizontal rules drawn from x1 to x2.
    static std::vector<int> RulesAt(const CPRecordingGraphicEnv& page, double x1, double x2)
    {
        // The ends are compared exactly and in order, so a rule drawn from right to left isn't
        // counted. The ys come in drawing order: front is the first rule drawn, back the last.
        std::vector<int> ys;
        for (const auto& c : page.Only("line"))
            if (c.from.y == c.to.y && c.from.x == x1 && c.to.x == x2)
                ys.push_back(int(c.from.y));
        return ys;
    }
    // last is included when a step lands on it: Steps(220, 700, 60) gives nine values, from 220
    // and 280 up to 700.
    static std::vector<int> Steps(int first, int last, int step)
    {
        std::vector<int> ys;
        for (int y = first; y <= last; y += step)
            ys.push_back(y);
        return ys;
    }

    QLMTestUserFile group{QLMUserServices()};
    QLMDossierComptableInfos infos = QLMTestDossierInfos();
};

} // namespace

TEST_F(DossierComptableTest, TheOptionsChooseThePagesInTheirOrder)
{
    const std::string cover = "Dossier comptable", letter = "Madame, Monsieur,", list = Text651(23);
    // The employees option alone adds no page; it adds a form only where the documents are asked
    // for, between items 48 and 61. With all four options, 1 cover, 1 letter, 1 list, 6 forms and
    // 4 VAT forms make 13 pages.
    const struct {
        Options options;
        std::vector<std::string> titles; // a text of each page, in order
    } cases[] = {
        {{false, false, false, false}, {cover}},
        {{false, false, false, true}, {cover}},
        {{true, false, false, false}, {cover, letter}},
        {{false, true, false, false},
         {cover, list, Text651(34), Text651(41), Text651(48), Text651(61), Text651(66)}},
        {{false, true, false, true},
         {cover, list, Text651(34), Text651(41), Text651(48), Text651(55), Text651(61), Text651(66)}},
        {{false, false, true, true}, {cover, Text651(76), Text651(77), Text651(78), Text651(79)}},
        {{true, true, true, true},
         {cover, letter, list, Text651(34), Text651(41), Text651(48), Text651(55), Text651(61), Text651(66),
          Text651(76), Text651(77), Text651(78), "TVA déductible (immobilisations)"}},
    };
    for (const auto& c : cases) {
        Choose(c.options);
        const auto pages = Pages();
        ASSERT_EQ(pages.size(), c.titles.size()) << c.titles.back();
        for (size_t n = 0; n < pages.size(); ++n) {
            EXPECT_TRUE(Has(pages[n], c.titles[n])) << n << " " << c.titles[n];
            // Every page but the letter shows the year; all but the cover have their number at the foot.
            EXPECT_EQ(Has(pages[n], "Exercice du 01/01/25 au 31/12/25"), c.titles[n] != letter) << n;
            EXPECT_EQ(Has(pages[n], "- " + std::to_string(n + 1) + " -"), n > 0) << n;
        }
    }
    // Past the last page nothing is drawn.
    Choose({true, false, false, false});
    // Cover and letter make two pages, so number 3 is the first past the end. GetPageCount isn't
    // called here, so DrawPage has to find that limit without it.
    QLMDossierComptable dossier(group, infos, nullptr);
    EXPECT_TRUE(Page(dossier, kA4, 3).calls.empty());
    EXPECT_EQ(dossier.CountPages(), 2);
}

TEST_F(DossierComptableTest, TheLetterHasTheVATParagraphOnlyWithTheVATForms)
{
    for (bool vat : {false, true}) {
        Choose({true, false, vat, false});
        // The letter is the second page either way, as the VAT forms come after it. It is copied
        // out because the vector Pages returns ends with this statement.
        const auto letter = Pages().at(1);
        EXPECT_EQ(Has(letter, "bordereaux"), vat);
        EXPECT_EQ(Has(letter, "reporter"), vat);
        // The publisher's block gives its name alone, on the date's line.
        Str255 today;
        const auto* date = Find(letter, "Le " + CPPStringToUTF8String(CPDateToPString(CPGetCurrentDate(), today)));
        const auto* sender = Find(letter, "Pelvarion");
        ASSERT_TRUE(date && sender);
        EXPECT_EQ(date->from.x, 300);
        EXPECT_EQ(date->from.y, 14);
        EXPECT_EQ(sender->from.y, 14);
        // No header under them: the sender and the date are the only texts of the top band.
        std::vector<std::string> top;
        for (const auto& c : letter.Only("text"))
            if (c.from.y <= 30)
                top.push_back(c.text);
        EXPECT_EQ(top, (std::vector<std::string>{sender->text, date->text}));
        // The firm and its accountant under it, on the right.
        const auto* cabinet = Find(letter, "Cabinet Leroy");
        const auto* comptable = Find(letter, "Paul Leroy");
        ASSERT_TRUE(cabinet && comptable);
        EXPECT_EQ(cabinet->from.x, 300);
        EXPECT_EQ(cabinet->from.y, 120);
        EXPECT_EQ(comptable->from.y, 138);
        // The words of each paragraph stay inside the page inset by 20 points; the lines start at 20.
        const auto* first = Find(letter, "Votre");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->from.x, 50);
        EXPECT_EQ(first->from.y, 300);
        double lowest = 0;
        for (const auto& c : letter.Only("text")) {
            if (c.from.y < 300)
                continue;
            // A character counts as 5 points wide, and 540 is the right edge 560 less the inset.
            // Characters are counted after decoding, since an accented letter takes two bytes in
            // UTF-8 and would count twice.
            EXPECT_LE(c.from.x + 5.0 * double(CPUTF8ToU32(c.text).size()), 540) << c.text;
            EXPECT_GE(c.from.x, 20) << c.text;
            // Leaves out the two closing lines and whatever stands at 780 or lower, so lowest ends
            // as the y of the last paragraph's last line. The closing lines are then measured from
            // it.
            if (c.text != "Salutations distinguées," && c.text != "Toute l'équipe de Pelvarion." &&
                c.from.y < 780)
                lowest = std::max(lowest, c.from.y);
        }
        // Each paragraph begins 30 points below the line where the one before ended, at 50.
        std::vector<double> starts;
        // A word counts only where it opens a paragraph at x 50, 30 points in from the other
        // lines. One of the four isn't found there without the VAT forms, hence 3 starts instead
        // of 4.
        for (const char* word : {"Votre", "L'objectif", "Merci", "Si"})
            if (const auto* w = Find(letter, word); w && w->from.x == 50)
                starts.push_back(w->from.y);
        EXPECT_EQ(starts.size(), vat ? 4u : 3u);
        for (size_t n = 1; n < starts.size(); ++n) {
            // The greatest y above this start is the last line of the paragraph before: were that
            // line at 348, this paragraph would have to start at 378.
            double ended = 0;
            for (const auto& c : letter.Only("text"))
                if (c.from.y >= 300 && c.from.y < starts[n])
                    ended = std::max(ended, c.from.y);
            EXPECT_EQ(starts[n], ended + 30) << n;
        }
        const auto* greeting = Find(letter, "Salutations distinguées,");
        const auto* team = Find(letter, "Toute l'équipe de Pelvarion.");
        ASSERT_TRUE(greeting && team);
        EXPECT_EQ(greeting->from.x, 20);
        EXPECT_EQ(greeting->from.y, lowest + 60);
        EXPECT_EQ(team->from.y, lowest + 80);
    }
}

TEST_F(DossierComptableTest, TheListOfDocumentsListsTheEmployeesOnlyWithThem)
{
    for (bool employes : {false, true}) {
        Choose({false, true, false, employes});
        const auto list = Pages().at(1);
        EXPECT_EQ(Has(list, Text651(29)), employes);
        // The boxes stand 60 points apart from 220, each text 2 below its box's bottom. The
        // employees take the fifth place, at 460; without them item 30 moves up into it, so its
        // text is at 462 instead of 522, and item 33's at 642 instead of 702.
        const auto* after = Find(list, Text651(30));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->from.x, 68);
        EXPECT_EQ(after->from.y, (employes ? 520 : 460) + 2);
        const auto* last = Find(list, Text651(33));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->from.y, (employes ? 700 : 640) + 2);
        // A box a text: its bottom at the text's y - 2 from 50 to 60, and its shadow a point lower.
        EXPECT_EQ(RulesAt(list, 50, 60).size(), employes ? 9u : 8u);
        EXPECT_EQ(RulesAt(list, 51, 61).front(), 221);
        // The text too wide for the page goes on a second line 15 points lower.
        const auto wide = std::find_if(list.calls.begin(), list.calls.end(), [](const auto& c) {
            return c.what == "text" && c.from.y == 342;
        });
        ASSERT_NE(wide, list.calls.end());
        const auto rest = std::find_if(list.calls.begin(), list.calls.end(), [](const auto& c) {
            return c.what == "text" && c.from.y == 357;
        });
        ASSERT_NE(rest, list.calls.end());
        // The line breaks at a space, which is in neither half; putting it back between them has
        // to give the whole text again.
        EXPECT_EQ(wide->text + " " + rest->text, Text651(27));
        EXPECT_LE(68 + 5 * CPUTF8ToU32(wide->text).size(), 560u);
    }
}

TEST_F(DossierComptableTest, TheFormsRowsFollowThePrintableBottom)
{
    Choose({false, true, true, true});
    const int right = kA4.right;
    struct Case {
        int16_t bottom;
        std::vector<int> invoice, assets, vat;
        int total;
    };
    // The heights on each side of a limit show the rule. A row at y is expected where y + 60 is
    // less than the bottom for the invoice forms, y + 40 for the assets and y + 80 for VAT, which
    // keeps 40 more for the total. So 280 has no invoice row, as 220 + 60 isn't less than 280, and
    // 281 has one. At 300 the VAT forms have no row and the total is at 220; at 301 they have one,
    // and the total is at 260.
    const Case cases[] = {
        {800, Steps(220, 700, 60), Steps(220, 740, 40), Steps(220, 700, 40), 740},
        {280, {}, {220}, {}, 220},
        {281, {220}, {220}, {}, 220},
        {260, {}, {}, {}, 220},
        {300, {220}, {220}, {}, 220},
        {301, {220}, {220, 260}, {220}, 260},
    };
    for (const Case& c : cases) {
        const Rect rect{0, 0, c.bottom, kA4.right};
        const auto pages = Pages(rect);
        ASSERT_EQ(pages.size(), 12u);
        // The three invoice forms and the employees': their date rule, and the brace's rule under each row.
        for (size_t p : {2u, 3u, 4u, 5u}) {
            EXPECT_EQ(RulesAt(pages[p], 20, 90), c.invoice) << c.bottom << " page " << p;
            std::vector<int> below;
            for (int y : c.invoice)
                below.push_back(y + 25);
            EXPECT_EQ(RulesAt(pages[p], 20, right), below) << c.bottom;
            EXPECT_EQ(Has(pages[p], "{"), !c.invoice.empty());
            EXPECT_EQ(Has(pages[p], "Date"), !c.invoice.empty());
        }
        for (size_t p : {6u, 7u})
            EXPECT_EQ(RulesAt(pages[p], 0, 90), c.assets) << c.bottom << " page " << p;
        for (size_t p = 8; p < 12; ++p) {
            EXPECT_EQ(RulesAt(pages[p], 0, 90), c.vat) << c.bottom << " page " << p;
            const auto* total = Find(pages[p], "Total");
            ASSERT_NE(total, nullptr);
            EXPECT_EQ(total->from.y, c.total);
            // The word ends at right - 110: 5 letters of 5 points make it start at 560 - 110 - 25
            // = 425.
            EXPECT_EQ(total->from.x, right - 110 - 5 * 5);
            EXPECT_EQ(RulesAt(pages[p], right - 100, right).back(), c.total);
            // The total is black, whatever the row before it.
            EXPECT_EQ(total->color.red, 0);
        }
    }
    // The first row is a grey sample with the titles, the others black; the second title line under it.
    const auto pages = Pages({0, 0, 800, 560});
    const auto& invoices = pages[2];
    for (const auto& c : invoices.Only("line")) {
        if (c.from.x == 20 && c.to.x == 90) {
            EXPECT_EQ(c.color.red, c.from.y == 220 ? kCPLightGrey : 0) << c.from.y;
        }
    }
    const auto* motif = Find(invoices, Text651(40));
    ASSERT_NE(motif, nullptr);
    EXPECT_EQ(motif->from.x, 20);
    EXPECT_EQ(motif->from.y, 245);
    const auto* amount = Find(pages[5], "Montanté");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->from.x, 460);
    EXPECT_EQ(amount->from.y, 220);
    // The instruction wraps inside the page from (left, 160).
    const auto* instruction = Find(pages[7], "Reprenez");
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->from.x, 0);
    EXPECT_EQ(instruction->from.y, 160);
    // A set, because the words of one line share a y: its size is the number of lines and its last
    // value the lowest of them.
    std::set<double> lines;
    for (const auto& c : pages[7].Only("text"))
        if (c.from.y >= 160 && c.from.y < 220) {
            lines.insert(c.from.y);
            EXPECT_LE(c.from.x + 5.0 * double(CPUTF8ToU32(c.text).size()), 560) << c.text;
        }
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(*lines.rbegin(), 160 + 16);
}

TEST_F(DossierComptableTest, TheCoverShowsTheGroupAndTheAccountant)
{
    Choose({false, false, false, false});
    // Without a company, the group's name; the accountant under the firm at the bottom right.
    auto cover = Pages().at(0);
    const auto* name = Find(cover, "Maison.soc");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->from.y, 400 - 40);
    EXPECT_EQ(Find(cover, "Dossier comptable")->from.y, 400);
    EXPECT_EQ(Find(cover, "Exercice du 01/01/25 au 31/12/25")->from.y, 435);
    EXPECT_EQ(Find(cover, "Paul Leroy")->from.y, 795);
    EXPECT_EQ(Find(cover, "Cabinet Leroy")->from.y, 783);
    // The text ends at the right edge: 13 characters of 5 points start at 560 - 65 = 495. The
    // lowest line is 5 points above the bottom, at 795, and the next one 12 higher, at 783.
    EXPECT_EQ(Find(cover, "Cabinet Leroy")->from.x, 560 - 5 * 13);

    SetAddress([](QLMUserAddress& a) {
        a.SetText(QLMUserAddress::company, std::string_view("Atelier Martin"));
        a.SetText(QLMUserAddress::lastName, std::string_view("Martin"));
        a.SetText(QLMUserAddress::address1, std::string_view("3 rue Haute"));
        a.SetText(QLMUserAddress::cp, std::string_view("69001"));
        a.SetText(QLMUserAddress::town, std::string_view("Lyon"));
        a.SetText(QLMUserAddress::email, std::string_view("a@martin.example"));
    });
    infos.SetText(QLMDossierComptableInfos::comptable, std::string_view(""));
    cover = Pages().at(0);
    EXPECT_EQ(Find(cover, "Atelier Martin")->from.y, 360);
    // From the bottom up, only the lines that have a text, 12 points apart.
    const std::pair<const char*, int> left[] = {{"Email : a@martin.example", 795}, {"69001 Lyon", 783},
                                                {"3 rue Haute", 771}, {"Martin", 759}, {"Atelier Martin", 747}};
    for (const auto& [text, y] : left) {
        // Asks for x 0 as well, because the company is also the title at 360. Find gives that
        // title, the first of the two drawn, and not the top line of this block.
        const auto line = std::find_if(cover.calls.begin(), cover.calls.end(), [&](const auto& c) {
            return c.what == "text" && c.text == text && c.from.x == 0;
        });
        ASSERT_NE(line, cover.calls.end()) << text;
        EXPECT_EQ(line->from.y, y) << text;
    }
    // Without an accountant the firm takes the lowest line; without a firm nothing is there.
    EXPECT_EQ(Find(cover, "Cabinet Leroy")->from.y, 795);
    infos.SetText(QLMDossierComptableInfos::cabinet, std::string_view(""));
    cover = Pages().at(0);
    for (const auto& c : cover.Only("text"))
        EXPECT_FALSE(c.from.x > 300 && c.from.y > 700) << c.text;
    // The pages' headers name the company.
    Choose({false, true, false, false});
    EXPECT_TRUE(Has(Pages().at(1), "Atelier Martin"));
}

TEST_F(DossierComptableTest, TheGroupMakesItThroughTheInstalledMaker)
{
    QLMDossierComptableMaker maker;
    QLMUserReportMaker* former = QLMSetUserReportMaker(QLMUserReportKind::kDossierComptable, &maker);
    Choose({true, true, false, false});
    // The group's record and the options given later differ, so the page counts tell which was
    // used: letter and documents make 8 pages, the VAT forms 5. The first report is asked for with
    // a null options pointer and has to use the group's record.
    group.SetDossierComptableInfos(infos);
    CPPrintFormat format;
    std::unique_ptr<QLMUserReport> stored = group.NewDossierComptable(nullptr, &format);
    Choose({false, false, true, false});
    std::unique_ptr<QLMUserReport> given = group.NewDossierComptable(&infos, &format);
    // The maker is a local variable, so the former one has to be back before the test returns.
    // This stands ahead of the ASSERT below, which returns at once when it fails.
    QLMSetUserReportMaker(QLMUserReportKind::kDossierComptable, former);
    auto* fromStore = dynamic_cast<QLMDossierComptable*>(stored.get());
    auto* fromOptions = dynamic_cast<QLMDossierComptable*>(given.get());
    ASSERT_TRUE(fromStore && fromOptions);
    EXPECT_EQ(fromStore->CountPages(), 1 + 1 + 1 + 5);
    EXPECT_EQ(fromOptions->CountPages(), 1 + 4);
    // The addresses are compared: the report refers to this very format and not to a copy. The
    // format is declared before the reports and so is destroyed after them.
    EXPECT_EQ(&fromStore->GetFormat(), &format);
    EXPECT_EQ(maker.NewReport(QLMUserReportKind::kTVA, group, &infos, &format), nullptr);
}

// Each page's items lie inside the page, the firm's fields right of their labels.
TEST_F(DossierComptableTest, ItsAssistantsPagesKeepTheirItemsInsideThePage)
{
    CPRecordingFactory peers;
    auto* a = new QLMDossierComptableAssistantForm(group);
    a->Open(false);
    for (int16_t page = 1; page <= 4; ++page) {
        a->ShowPage(page);
        Rect bounds;
        a->GetCurrentPage()->GetFrame(bounds);
        // The items' frames are compared in the page's own coordinates, so its frame is moved to
        // 0, 0. CPMakeRect gets the width before the height, while the braces of a Rect have
        // bottom before right.
        const Rect inside = CPMakeRect(0, 0, int16_t(bounds.right - bounds.left), int16_t(bounds.bottom - bounds.top));
        for (CPPane* item : CPAssistantItemsOf<CPPane>(*a)) {
            Rect r;
            item->GetFrame(r);
            EXPECT_TRUE(r.left >= inside.left && r.right <= inside.right && r.top >= inside.top &&
                        r.bottom <= inside.bottom)
                << "page " << page << ": " << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
        }
    }
    a->ShowPage(3);
    for (const char* title : {"Cabinet comptable :", "Nom du comptable :"}) {
        auto* label = CPAssistantItemTitled<CPAssistantFormStaticText>(*a, title);
        ASSERT_NE(label, nullptr) << title;
        Rect l;
        label->GetFrame(l);
        bool beside = false;
        for (CPAssistantFormEditText* field : CPAssistantItemsOf<CPAssistantFormEditText>(*a)) {
            Rect f;
            field->GetFrame(f);
            // One field is enough: it starts at or after the label's right edge and shares some
            // height with it. Edges that only touch above or below don't count.
            beside = beside || (f.left >= l.right && f.top < l.bottom && f.bottom > l.top);
        }
        EXPECT_TRUE(beside) << title;
    }
    a->Finish(false);
}

// The assistant's four pages over the group's record: "Fin" stores the
// answers and prints the file on them; "Quitter" changes nothing.
TEST_F(DossierComptableTest, ItsAssistantStoresTheAnswersAndPrintsTheFileOnThem)
{
    struct Printer : QLMUserReportMaker {
        std::unique_ptr<QLMUserReport> NewReport(QLMUserReportKind kind, QLMUserPreferences&, const void* options,
                                                 const void* format) override
        {
            EXPECT_EQ(kind, QLMUserReportKind::kDossierComptable);
            EXPECT_NE(format, nullptr);
            // The options come as an untyped pointer, and the cast relies on this kind's options
            // being this record. A copy is kept so the answers can be read after the form has
            // finished.
            made.push_back(*static_cast<const QLMDossierComptableInfos*>(options));
            return nullptr;
        }
        std::vector<QLMDossierComptableInfos> made;
    } printer;
    QLMUserReportMaker* former = QLMSetUserReportMaker(QLMUserReportKind::kDossierComptable, &printer);
    CPRecordingFactory peers;
    const auto next = [](CPAssistantForm& a) { a.GetNextButton()->ActionFromPeer(); };
    // Sets the text and then reports the change, the two steps of a user's typing. It is generic
    // because it serves both the date fields and the plain text fields.
    const auto type = [](auto* field, const char* utf8) {
        Str255 text;
        CPUTF8StringToPString(utf8, text);
        field->SetText(text, 255, false);
        field->OnTextChanged(text);
    };

    // A first file proposes the last calendar year.
    auto* a = new QLMDossierComptableAssistantForm(group);
    a->Open(false);
    EXPECT_NE(CPAssistantItemTitled<CPAssistantFormStaticText>(
                  *a, "2) Export des opérations des différents comptes au format du logiciel de comptabilité de votre "
                      "comptable."),
              nullptr);
    next(*a);
    auto dates = CPAssistantItemsOf<CPAssistantFormDateEditText>(*a);
    ASSERT_EQ(dates.size(), 2u);
    const int16_t last = int16_t(CPGetYear(CPGetCurrentDate()) - 1);
    EXPECT_TRUE(CPDatesEqual(dates[0]->GetDate(), CPMakeDate(1, 1, last), false));
    EXPECT_TRUE(CPDatesEqual(dates[1]->GetDate(), CPMakeDate(31, 12, last), false));
    // Without an end, "Suite" waits.
    type(dates[1], "");
    EXPECT_FALSE(a->GetNextButton()->IsEnabled());
    // The two-digit year is read as 2026, which both records are checked for after "Fin".
    type(dates[1], "30/06/26");
    ASSERT_TRUE(a->GetNextButton()->IsEnabled());
    next(*a);
    const auto fields = CPAssistantItemsOf<CPAssistantFormEditText>(*a);
    ASSERT_EQ(fields.size(), 2u);
    // The firm and the accountant take what the file keeps: 31 and 63 characters of a longer name pasted.
    for (const auto& [field, kept] : {std::pair{fields[0], 31u}, std::pair{fields[1], 63u}}) {
        // All 80 characters go into the peer's field and are reported from there, as a paste would
        // be. The form has to cut them and write the shorter text back to the peer, since that is
        // where it is read.
        field->GetTextField()->SetText(std::string(80, 'c'));
        field->TextChangedFromPeer(field->GetTextField()->GetText());
        EXPECT_EQ(field->GetTextField()->GetText(), std::string(kept, 'c'));
    }
    type(fields[0], "Cabinet Durand");
    type(fields[1], "Marie Durand");
    next(*a);
    auto boxes = CPAssistantItemsOf<CPAssistantFormCheckBox>(*a);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_NE(CPAssistantItemTitled<CPAssistantFormCheckBox>(*a, "Vous avez des employés"), nullptr);
    // The value is set before the action is reported. The last of the four boxes is the employees
    // option, so optionEmployes has to be 1 in the records below.
    boxes[3]->SetIntValue(1);
    boxes[3]->ActionFromPeer();
    // Back and again: the firm's page kept its answers, the options theirs.
    a->GetBackButton()->ActionFromPeer();
    Str255 text;
    EXPECT_EQ(CPPStringToUTF8String(CPAssistantItemsOf<CPAssistantFormEditText>(*a)[0]->GetText(text, 255)),
              "Cabinet Durand");
    next(*a);
    boxes = CPAssistantItemsOf<CPAssistantFormCheckBox>(*a);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3]->GetIntValue(), 1);
    next(*a); // "Fin"

    ASSERT_EQ(printer.made.size(), 1u);
    QLMDossierComptableInfos stored;
    InitQLMDossierComptableInfos(stored);
    group.GetDossierComptableInfos(stored);
    // The answers have to be the same in both: the record handed to the maker and the one read
    // back from the group.
    for (const QLMDossierComptableInfos* record : {&printer.made[0], &stored}) {
        EXPECT_TRUE(CPDatesEqual(record->Get(QLMDossierComptableInfos::finExercice), CPMakeDate(30, 6, 2026), false));
        EXPECT_EQ(record->TextView(QLMDossierComptableInfos::cabinet), "Cabinet Durand");
        EXPECT_EQ(record->TextView(QLMDossierComptableInfos::comptable), "Marie Durand");
        EXPECT_EQ(record->Get(QLMDossierComptableInfos::optionEmployes), 1);
    }

    // From the stored answers; "Quitter" prints nothing and keeps them.
    a = new QLMDossierComptableAssistantForm(group);
    a->Open(false);
    next(*a);
    dates = CPAssistantItemsOf<CPAssistantFormDateEditText>(*a);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_TRUE(CPDatesEqual(dates[1]->GetDate(), CPMakeDate(30, 6, 2026), false));
    // The new date is carried on to the next page before quitting, so the form has already taken
    // it in and it must still not reach the group.
    type(dates[1], "31/12/26");
    next(*a);
    a->GetQuitButton()->ActionFromPeer();
    EXPECT_EQ(printer.made.size(), 1u);
    group.GetDossierComptableInfos(stored);
    EXPECT_TRUE(CPDatesEqual(stored.Get(QLMDossierComptableInfos::finExercice), CPMakeDate(30, 6, 2026), false));
    QLMSetUserReportMaker(QLMUserReportKind::kDossierComptable, former);
}

} // namespace file_qlm_dossier_comptable_test
