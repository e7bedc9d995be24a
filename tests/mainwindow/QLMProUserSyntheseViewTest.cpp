// The summary's page as drawing calls: the month titles in fiscal order with
// today's month bold, the amounts coloured by sign, the switch to N-1 and the
// arrows that move the fiscal-year end, the lock of another password.
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "documents/CPScramblePString.h"
#include "mainwindow/group/summary/QLMProUserSynthese.h"
#include "mainwindow/group/summary/QLMProUserSyntheseView.h"
#include "records/CategorieRecords.h"
#include "records/Operation.h"
#include "storage/CPResourceSet.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPGraphicEnv.h"
#include "ui/CPDrawnControls.h"
#include "ui/CPScrollerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace file_qlm_pro_user_synthese_view_test {

namespace {

// Keeps the texts, pictures and icons a drawing makes, with the colour and style of each text.
class DrawRecorder : public CPGraphicEnv {
public:
    struct Text {
        std::string text;
        int16_t left, right, baseline; // left == right: drawn from left; both set when centred
        CPRGBColor colour;
        int16_t style;
        char align; // 'l', 'c', 'r'
    };
    struct Picture {
        std::string name;
        Rect r;
    };
    void MoveTo(int16_t, int16_t) override {}
    void LineTo(int16_t, int16_t) override {}
    void SetForeColor(uint16_t r, uint16_t g, uint16_t b) override { colour = {r, g, b}; }
    void SetBackColor(const RGBColor&) override {}
    void EraseRect(const Rect&) override {}
    void FillRect(const Rect&) override { fills.push_back(colour); }
    void FrameRect(const Rect&) override {}
    void HiliteRect(const Rect&) override {}
    void SetFont(int16_t, int16_t, int16_t s, int16_t) override { style = s; }
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, ConstStringPtr) override {}
    bool UsesThemedLook() const override { return false; }
    void DrawStringAt(int16_t h, int16_t v, ConstStringPtr text) override { Add(text, h, h, v, 'l'); }
    void DrawStringCentered(int16_t left, int16_t right, int16_t v, ConstStringPtr text) override
    {
        Add(text, left, right, v, 'c');
    }
    void DrawStringRight(int16_t right, int16_t v, ConstStringPtr text) override { Add(text, right, right, v, 'r'); }
    // Eight points a character, as wide as a 12-point face gives the longest month names.
    int16_t TextWidth(ConstStringPtr text) override { return int16_t(8 * text[0]); }
    void DrawImageNamed(ConstStringPtr name, const Rect& r) override
    {
        images.push_back({std::string(CPPStringView(name)), r});
    }
    void DrawIcon(ConstStringPtr name, int16_t h, int16_t v, int16_t size) override
    {
        icons.push_back({std::string(CPPStringView(name)), Rect{v, h, int16_t(v + size), int16_t(h + size)}});
    }

    std::optional<Text> Find(const std::string& utf8) const
    {
        for (const Text& t : texts)
            if (t.text == utf8)
                return t;
        return std::nullopt;
    }
    // The text right-aligned at that edge and baseline.
    std::optional<Text> At(int16_t right, int16_t baseline) const
    {
        for (const Text& t : texts)
            if (t.align == 'r' && t.right == right && t.baseline == baseline)
                return t;
        return std::nullopt;
    }

    std::vector<Text> texts;
    std::vector<Picture> images, icons;
    std::vector<CPRGBColor> fills;
    CPRGBColor colour;
    int16_t style = 0;

private:
    void Add(ConstStringPtr text, int16_t left, int16_t right, int16_t v, char align)
    {
        texts.push_back({CPPStringToUTF8String(text), left, right, v, colour, style, align});
    }
};

struct FixedClock : QLMSyntheseClock {
    CPDate Today() const override { return CPMakeDate(15, 3, 2025); }
};

constexpr CPRGBColor kText{5934, 8256, 10578};
constexpr CPRGBColor kBlack{0, 0, 0};

class SyntheseView : public ::testing::Test {
protected:
    SyntheseView() : group(Services(), (temp.Path() / "Société.soc").string())
    {
        group.OpenFile();
        if (!group.GetDevisesSet()->HasResource(1))
            AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        QLMUserImmosPrefs immos;
        group.GetImmosPrefs(immos);
        immos.Set(QLMUserImmosPrefs::finExercice, CPMakeDate(30, 6, 2025));
        group.SetImmosPrefs(immos);
        compte.fFolder = temp.Path().string() + "/";
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        const ResID id = group.AddCompte(spec, 0);
        EXPECT_TRUE(group.GetCompteIndexById(id, position));
        UserCompte record;
        EXPECT_TRUE(group.ReadCompteRecord(position, record));
        record.Set(UserCompte::type, 1);
        record.Set(UserCompte::bilan, 1);
        group.WriteCompteRecord(position, record);
        container.OpenCompte(spec, false, false);
        Categorie categorie;
        InitCategorie(categorie);
        categorie.Set(Categorie::type, 2);
        const ResID ventes = AddGroupRecord(*compte.GetCategoriesSet(), "Ventes", categorie);
        categorie.Set(Categorie::type, 1);
        const ResID achats = AddGroupRecord(*compte.GetCategoriesSet(), "Achats", categorie);
        Add(CPMakeDate(10, 3, 2025), 3, 500.0, ventes);
        Add(CPMakeDate(10, 12, 2024), 12, -250.0, achats);
        Add(CPMakeDate(10, 3, 2024), 3, 80.0, ventes);
        model = std::make_unique<QLMProUserSynthese>(group, clock);
        view = std::make_unique<QLMProUserSyntheseView>(*model, nullptr, nullptr, 2, 0, 0, 984, 489, 48);
        model->SetView(view.get());
    }
    ~SyntheseView() override
    {
        model->SetView(nullptr);
        view.reset();
        model.reset();
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    void Add(CPDate date, int16_t mois, double montant, ResID categorie)
    {
        Operation op;
        InitOperation(op);
        op.Set(Operation::date, date);
        op.Set(Operation::mois, mois);
        op.Set(Operation::montant, montant);
        op.Set(Operation::categorie, int16_t(categorie));
        op.Set(Operation::status, kOpPointe);
        uint32_t p = 0;
        compte.AddOperation(op, p, false);
    }
    DrawRecorder Draw()
    {
        DrawRecorder env;
        view->Draw(env, Rect{0, 0, 489, 984});
        return env;
    }
    // The page built again in that scroller; its clip.
    CPRecordingScroller* PageIn(CPScrollerView& scroller)
    {
        CPRecordingScroller* clip = factory.lastScroller;
        model->SetView(nullptr);
        view.reset();
        view = std::make_unique<QLMProUserSyntheseView>(*model, nullptr, &scroller, 2, 0, 0, -1, -1, 48);
        model->SetView(view.get());
        return clip;
    }
    void Click(int16_t h, int16_t v)
    {
        DrawRecorder env;
        EXPECT_FALSE(view->Click(env, Point{v, h}, 0, 1, 0));
    }

    CPRecordingFactory factory;
    CPTemporaryFolder temp;
    QLMTestUserContainer container;
    QLMTestUserFile group;
    QLMTestCompte compte{&container, &group, "Banque"};
    int16_t position = 0;
    FixedClock clock;
    std::unique_ptr<QLMProUserSynthese> model;
    std::unique_ptr<QLMProUserSyntheseView> view;
};

// Column k of the months: its title centred in 150 + 62k .. 212 + 62k, its amounts ending at 204 + 62k.
int16_t AmountRight(int k) { return int16_t(204 + 62 * k); }

TEST_F(SyntheseView, TheMonthsFollowTheFiscalYearAndTodaysMonthIsBold)
{
    const DrawRecorder env = Draw();
    ASSERT_FALSE(env.images.empty());
    EXPECT_EQ(env.images[0].name, "ent_synthese_N.png");
    EXPECT_EQ(env.images[0].r.right, 984);
    EXPECT_EQ(env.images[0].r.bottom, 489);
    const auto juillet = env.Find("Juillet"), juin = env.Find("Juin"), mars = env.Find("Mars");
    ASSERT_TRUE(juillet && juin && mars);
    EXPECT_EQ(juillet->align, 'c');
    EXPECT_EQ(juillet->left, 150);
    EXPECT_EQ(juillet->right, 212);
    EXPECT_EQ(juillet->baseline, 100);
    EXPECT_EQ(juin->left, 150 + 62 * 11);
    EXPECT_EQ(juillet->style, 0);
    EXPECT_EQ(mars->style, 1);
    // Names wider than their column take their abbreviations; the others stay whole.
    for (const char* shortened : {"Sept.", "Nov.", "D\xC3\xA9" "c."})
        EXPECT_TRUE(env.Find(shortened)) << shortened;
    for (const char* whole : {"Septembre", "Novembre", "D\xC3\xA9" "cembre"})
        EXPECT_FALSE(env.Find(whole)) << whole;
    EXPECT_TRUE(env.Find("Octobre"));
    // The tabs carry their titles, the year shown in bold.
    const auto tabN = env.Find("Exercice N"), tabN1 = env.Find("Exercice N-1");
    ASSERT_TRUE(tabN && tabN1);
    EXPECT_EQ(tabN->left, 765);
    EXPECT_EQ(tabN->right, 865);
    EXPECT_EQ(tabN1->left, 865);
    EXPECT_EQ(tabN->style, 1);
    EXPECT_EQ(tabN1->style, 0);
    // March is column 8: its receipts bold, December's expenses (column 5) negative in palette colour 1.
    const auto marchReceipts = env.At(AmountRight(8), 128);
    ASSERT_TRUE(marchReceipts);
    EXPECT_NE(marchReceipts->text.find("500"), std::string::npos);
    EXPECT_EQ(marchReceipts->style, 1);
    EXPECT_EQ(marchReceipts->colour, kText);
    CPRGBColor negative;
    ASSERT_TRUE(group.GetColor(1, negative));
    const auto december = env.At(AmountRight(5), 156);
    ASSERT_TRUE(december);
    EXPECT_EQ(december->colour, negative);
    EXPECT_EQ(december->style, 0);
    // A zero of the months is in the text colour, the positive totals of the blocks in black.
    const auto july = env.At(AmountRight(0), 128);
    ASSERT_TRUE(july);
    EXPECT_EQ(july->colour, kText);
    const auto totalResult = env.At(954, 184);
    ASSERT_TRUE(totalResult);
    EXPECT_NE(totalResult->text.find("250"), std::string::npos);
    const auto bankTotal = env.At(381, 441);
    ASSERT_TRUE(bankTotal);
    EXPECT_EQ(bankTotal->colour, kBlack);
    EXPECT_EQ(bankTotal->style, 1);
    ASSERT_TRUE(env.Find("Encours cartes :"));
    ASSERT_TRUE(env.Find("Espèces :"));
    EXPECT_TRUE(env.icons.empty());
    EXPECT_EQ(env.style, 0);
    EXPECT_EQ(env.colour, kBlack);
}

TEST_F(SyntheseView, TheYearAreaShowsNMinus1AndTheArrowsMoveTheEnd)
{
    Draw();
    // The lower-right corner of the year area is still in it.
    Click(965, 77);
    EXPECT_FALSE(view->ShowsN());
    DrawRecorder env = Draw();
    EXPECT_EQ(env.images[0].name, "ent_synthese_N_1.png");
    EXPECT_EQ(env.Find("Exercice N-1")->style, 1);
    EXPECT_EQ(env.Find("Exercice N")->style, 0);
    ASSERT_TRUE(env.Find("Mars"));
    EXPECT_EQ(env.Find("Mars")->style, 0);
    const auto marchReceipts = env.At(AmountRight(8), 128);
    ASSERT_TRUE(marchReceipts);
    EXPECT_NE(marchReceipts->text.find("80"), std::string::npos);
    EXPECT_EQ(marchReceipts->style, 1);

    Click(36, 80);
    QLMUserImmosPrefs immos;
    group.GetImmosPrefs(immos);
    EXPECT_EQ(CPCompareDays(immos.Get(QLMUserImmosPrefs::finExercice), CPMakeDate(31, 5, 2025)), 0);
    Click(60, 90);
    group.GetImmosPrefs(immos);
    EXPECT_EQ(CPCompareDays(immos.Get(QLMUserImmosPrefs::finExercice), CPMakeDate(30, 6, 2025)), 0);
    // Elsewhere nothing happens.
    Click(500, 250);
    EXPECT_FALSE(view->ShowsN());
}

// In a pane of the main window at 1024 x 768 (696 x 434), smaller than the page: the page in its scroller keeps its
// size and scrolls, to December and "Total" across and to the outstanding figures down; the year area still
// switches to N-1 once scrolled.
TEST_F(SyntheseView, APaneSmallerThanThePageScrollsItToDecember)
{
    CPScrollerView scroller(nullptr, nullptr, 3, 0, 0, 696, 434, 48);
    CPRecordingScroller* clip = PageIn(scroller);
    auto* page = dynamic_cast<CPScrollingView*>(view.get());
    ASSERT_NE(page, nullptr) << "the page scrolls";
    EXPECT_EQ(page->GetScrollerView(), &scroller);
    EXPECT_EQ(clip->GetDocumentFrame().Width(), 984);
    EXPECT_EQ(clip->GetDocumentFrame().Height(), 489);
    scroller.ScrollTo(984 - 696, 489 - 434, false);
    int16_t h = 0, v = 0;
    page->GetScrollOrigin(h, v);
    EXPECT_EQ(h, 288);
    EXPECT_EQ(v, 55);
    // What shows: December's and the total's figures, the last outstanding one.
    DrawRecorder env;
    view->Draw(env, Rect{v, h, int16_t(v + 434), int16_t(h + 696)});
    EXPECT_TRUE(env.At(AmountRight(11), 128) && env.At(954, 128) && env.At(942, 441));
    Click(900, 60);
    EXPECT_FALSE(view->ShowsN());
    model->SetView(nullptr);
    view->RemoveFromContainer();
    view.reset();
}

// By keys alone in that pane: Tab stops on the tabs, then the arrows, each scrolled into view when the keys come
// onto it; Return, Enter or Space presses the one the keys are on as a click does; the arrows and page keys scroll
// the figures the controls leave out.
TEST_F(SyntheseView, TheKeysReachTheTabsAndArrowsAndScrollThemIntoView)
{
    CPScrollerView scroller(nullptr, nullptr, 3, 0, 0, 696, 434, 48);
    CPRecordingScroller* clip = PageIn(scroller);
    auto* controls = dynamic_cast<CPDrawnControls*>(view.get());
    ASSERT_NE(controls, nullptr) << "the page's controls take no key";
    EXPECT_TRUE(view->AcceptsFirstResponder());
    ASSERT_EQ(controls->CountDrawnControls(), 4);
    const auto end = [this] {
        QLMUserImmosPrefs immos;
        group.GetImmosPrefs(immos);
        return immos.Get(QLMUserImmosPrefs::finExercice);
    };
    const auto key = [this](int16_t code, uint16_t modifiers = 0) { return view->HandleKey(CPKeyEvent{code, modifiers}); };

    controls->TakeKeys(false);
    EXPECT_EQ(controls->GetKeysControl(), 1);
    CPDrawnControl tab = controls->GetDrawnControl(1);
    EXPECT_EQ(tab.name, "Exercice N");
    EXPECT_TRUE(tab.tab && tab.chosen);
    // "Exercice N" ends at 865, past the pane's 696; its focus ring 4 points out.
    EXPECT_EQ(clip->GetClipOrigin().h, 869 - 696);
    EXPECT_TRUE(key(13));
    EXPECT_TRUE(view->ShowsN());
    ASSERT_TRUE(controls->MoveKeys(true));
    EXPECT_EQ(controls->GetDrawnControl(2).name, "Exercice N-1");
    EXPECT_EQ(clip->GetClipOrigin().h, 969 - 696);
    EXPECT_TRUE(key(' '));
    EXPECT_FALSE(view->ShowsN());
    EXPECT_TRUE(controls->GetDrawnControl(2).chosen);
    EXPECT_FALSE(controls->GetDrawnControl(1).chosen);

    ASSERT_TRUE(controls->MoveKeys(true));
    EXPECT_EQ(clip->GetClipOrigin().h, 32) << "the back arrow, at the page's left";
    EXPECT_FALSE(controls->GetDrawnControl(3).name.empty());
    EXPECT_TRUE(key(13));
    EXPECT_EQ(CPCompareDays(end(), CPMakeDate(31, 5, 2025)), 0);
    ASSERT_TRUE(controls->MoveKeys(true));
    EXPECT_TRUE(key(3));
    EXPECT_EQ(CPCompareDays(end(), CPMakeDate(30, 6, 2025)), 0);
    // Past the last the keys leave the page; Shift+Tab comes back on the last; a modified Return presses nothing.
    EXPECT_FALSE(controls->MoveKeys(true));
    EXPECT_EQ(controls->GetKeysControl(), 4);
    EXPECT_FALSE(key(13, kCPShiftKey));
    EXPECT_EQ(CPCompareDays(end(), CPMakeDate(30, 6, 2025)), 0);
    controls->LeaveKeys();
    controls->TakeKeys(true);
    EXPECT_EQ(controls->GetKeysControl(), 4);

    // The figures: Down a line, End to the bottom, Right across, Home to the top.
    scroller.ScrollTo(0, 0, false);
    EXPECT_TRUE(key(kCPKeyDown));
    EXPECT_EQ(clip->GetClipOrigin().v, 20);
    EXPECT_TRUE(key(kCPKeyEnd));
    EXPECT_EQ(clip->GetClipOrigin().v, 489 - 434);
    EXPECT_TRUE(key(kCPKeyPageDown));
    EXPECT_EQ(clip->GetClipOrigin().v, 489 - 434);
    EXPECT_TRUE(key(kCPKeyRight));
    EXPECT_GT(clip->GetClipOrigin().h, 0);
    EXPECT_TRUE(key(kCPKeyHome));
    EXPECT_EQ(clip->GetClipOrigin().v, 0);
    model->SetView(nullptr);
    view->RemoveFromContainer();
    view.reset();
}

TEST_F(SyntheseView, AnotherPasswordHidesTheBalancesBehindTheLock)
{
    group.password = "Secret";
    UserCompte record;
    ASSERT_TRUE(group.ReadCompteRecord(position, record));
    Str255 plain, scrambled;
    CPScramblePString(CPUTF8StringToPString("secret", plain), 1, scrambled);
    record.Set(UserCompte::hasPassword, 1);
    record.Set(UserCompte::crypt, 1);
    record.SetText(UserCompte::password, CPPStringView(scrambled));
    group.WriteCompteRecord(position, record);
    const DrawRecorder env = Draw();
    ASSERT_EQ(env.icons.size(), 10u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(env.icons[i].name, "smallpicture_lock.tiff");
        EXPECT_EQ(env.icons[i].r.left, 435);
        EXPECT_EQ(env.icons[i].r.top, 325 + 25 * int(i));
        EXPECT_EQ(env.icons[5 + i].r.left, 926);
        EXPECT_EQ(env.icons[5 + i].r.top, 325 + 25 * int(i));
    }
    EXPECT_FALSE(env.At(381, 366));
    EXPECT_FALSE(env.At(942, 441));
    // The months are still drawn.
    EXPECT_TRUE(env.At(AmountRight(8), 128));
}

// What a screen reader reads of the page: the texts drawn by an environment that measures nothing.
class ReadRecorder : public DrawRecorder {
public:
    int16_t TextWidth(ConstStringPtr) override { return 0; }
};

// An expense of 15 digits in December: the figures that do not fit their places (the months' cells, the total, the
// balances) are marked "###", never drawn as shorter numbers nor run into their neighbours or labels; a screen
// reader still reads the whole figure.
TEST_F(SyntheseView, AFigureWiderThanItsPlaceIsMarkedCutAndReadWhole)
{
    Str255 name;
    const ResID achats = compte.GetCategoriesSet()->GetIdOfName(CPUTF8StringToPString("Achats", name));
    Add(CPMakeDate(10, 12, 2024), 12, -999999999999.99, achats);
    const DrawRecorder env = Draw();
    int marked = 0;
    for (const int16_t baseline : {128, 156, 184, 212, 341, 366, 391, 416, 441}) {
        std::vector<std::pair<int, int>> spans;
        for (const DrawRecorder::Text& t : env.texts) {
            if (t.baseline != baseline || t.align == 'c')
                continue;
            const int width = 8 * int(t.text.size());
            spans.push_back(t.align == 'r' ? std::pair{t.right - width, int(t.right)} : std::pair{int(t.left), t.left + width});
            if (t.align == 'r' && t.text.find_first_not_of('#') == std::string::npos)
                ++marked;
            EXPECT_EQ(t.text.find("9999"), std::string::npos) << "\"" << t.text << "\" on " << baseline;
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i)
            EXPECT_LT(spans[i - 1].second, spans[i].first) << "on " << baseline << " at " << spans[i].first;
    }
    // December's expenses, result and cumulative result, the cumulative results after it, the totals, the balances.
    EXPECT_GE(marked, 8);
    ReadRecorder reader;
    view->Draw(reader, Rect{0, 0, 489, 984});
    Str255 whole;
    // With December's other expense.
    CPNumberToPString(whole, group.GetAnalysisDecimals(), group.UsesThousandsSeparator(), -999999999999.99 - 250.0);
    const auto december = reader.At(AmountRight(5), 156);
    ASSERT_TRUE(december);
    EXPECT_EQ(december->text, CPPStringToUTF8String(whole));
}

} // namespace

} // namespace file_qlm_pro_user_synthese_view_test
