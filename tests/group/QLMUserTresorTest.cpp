// The group treasury over the two accounts of the real group: the axis the
// totals give, the zoom and period commands, the selection and the header's
// texts, and the drawing the views share with the account's treasury.
#include "group/QLMUserTotaux.h"
#include "group/QLMUserTresor.h"
#include "group/QLMUserTresorViews.h"
#include "records/CPRecordDates.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace QLMUserTresorTest {

namespace {

constexpr uint16_t kCommandKey = 0x100;

CPDate Day(int d, int m, int y = 2024) { return CPMakeDate(int16_t(d), int16_t(m), int16_t(y)); }

class TresorRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMTresorMessage)
            messages.push_back(subCode);
    }
    std::vector<int32_t> messages;
};

// What the chart and the rule draw: lines, texts and the pen's grey.
class ChartRecorder : public CPGraphicEnv {
public:
    void MoveTo(int16_t h, int16_t v) override { at = {v, h}; }
    void LineTo(int16_t h, int16_t v) override
    {
        lines.push_back({at, {v, h}, grey});
        at = {v, h};
    }
    void SetForeColor(uint16_t red, uint16_t, uint16_t) override { grey = red; }
    void SetBackColor(const RGBColor&) override {}
    void EraseRect(const Rect&) override {}
    void FillRect(const Rect&) override {}
    void FrameRect(const Rect&) override {}
    void HiliteRect(const Rect& r) override { hilites.push_back(r); }
    void SetFont(int16_t, int16_t, int16_t, int16_t) override {}
    void DrawTextInBox(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, ConstStringPtr) override {}
    bool UsesThemedLook() const override { return false; }
    void DrawStringAt(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    void DrawStringCentered(int16_t, int16_t, int16_t, ConstStringPtr text) override
    {
        texts.emplace_back(CPPStringView(text));
    }
    void DrawStringRight(int16_t, int16_t, ConstStringPtr text) override { texts.emplace_back(CPPStringView(text)); }
    struct Line {
        Point from, to;
        uint16_t grey;
    };
    Point at{0, 0};
    uint16_t grey = 0;
    std::vector<Line> lines;
    std::vector<Rect> hilites;
    std::vector<std::string> texts;
};

class UserTresorTest : public QLMTwoAccountsInRealGroup {
protected:
    UserTresorTest()
    {
        OpenBoth();
        QLMCompteTresorPrefs prefs;
        group.GetTresorPrefs(prefs);
        prefs.Set(QLMCompteTresorPrefs::period, PeriodRec{Day(1, 1), Day(31, 12)});
        group.SetTresorPrefs(prefs);
    }
    ~UserTresorTest() override { tresor.reset(); }
    QLMUserTresor& Open()
    {
        tresor = std::make_unique<QLMUserTresor>(group, true);
        tresor->SetToday(Day(15, 3));
        tresor->UpdateLayout();
        return *tresor;
    }
    void Add(QLMTestCompte& compte, double montant, uint8_t status, CPDate date)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::date, date);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    bool Enabled(CPCommandID command)
    {
        bool enabled = false, marked = false;
        tresor->GetCommandStatus(command, enabled, marked);
        return enabled;
    }
    bool Marked(CPCommandID command)
    {
        bool enabled = false, marked = false;
        tresor->GetCommandStatus(command, enabled, marked);
        return marked;
    }
    int16_t Zoom(bool horizontal) const
    {
        return tresor->GetPrefs().Get(horizontal ? QLMCompteTresorPrefs::horizZoom : QLMCompteTresorPrefs::vertZoom);
    }
    void SetZooms(int16_t h, int16_t v)
    {
        // The module gives its settings back to the group when it goes.
        tresor.reset();
        QLMCompteTresorPrefs prefs;
        group.GetTresorPrefs(prefs);
        prefs.Set(QLMCompteTresorPrefs::horizZoom, h);
        prefs.Set(QLMCompteTresorPrefs::vertZoom, v);
        group.SetTresorPrefs(prefs);
        Open();
    }
    std::pair<CPDate, CPDate> Selection()
    {
        CPDate from = 0, to = 0;
        tresor->GetSelectionDates(from, to);
        return {from, to};
    }

    std::unique_ptr<QLMUserTresor> tresor;
};

TEST_P(UserTresorTest, TheAxisCoversTheShownBalancesOnly)
{
    Open();
    // Every balance within -100..1000: v = 1010, R = 2000, the bottom ⌊-101 / 1000⌋ steps.
    EXPECT_EQ(tresor->GetScale().top, 2000);
    EXPECT_EQ(tresor->GetScale().bottom, -1000);
    EXPECT_EQ(tresor->GetScale().step, 1000);
    EXPECT_DOUBLE_EQ(tresor->GetScale().verticalScale, Zoom(false) * 0.25 / 1000);

    // A planned payment moves only the final balance down to -5000.
    Add(courant, -5000, kOpPrevu, Day(10, 3));
    tresor->SetOperationStates(false, false, true);
    EXPECT_EQ(tresor->GetScale().bottom, -1000) << "the bank balance alone";
    tresor->SetOperationStates(true, false, false);
    EXPECT_EQ(tresor->GetScale().bottom, -6000) << "the final balance alone";
    EXPECT_EQ(tresor->GetScale().top, 2000);
    // The settings come back with the next main module.
    tresor.reset();
    Open();
    EXPECT_TRUE(tresor->IsPlannedShown());
    EXPECT_FALSE(tresor->IsClearedShown());
    EXPECT_EQ(QLMGetUserModule(group, QLMUserModuleSlot::kTresor), tresor.get());
}

TEST_P(UserTresorTest, ZoomsStayInTheirRangesByCommandAndKey)
{
    Open();
    SetZooms(40, 3);
    EXPECT_TRUE(Enabled(3303));
    tresor->DoCommand(3303);
    EXPECT_EQ(Zoom(true), 40);
    tresor->HandleKey(29, kCommandKey);
    EXPECT_EQ(Zoom(true), 40);
    tresor->DoCommand(3306);
    EXPECT_EQ(Zoom(false), 1) << "3 less 2, but 1 below 4";
    EXPECT_FALSE(Enabled(3306));
    tresor->HandleKey(31, kCommandKey);
    EXPECT_EQ(Zoom(false), 1);
    tresor->HandleKey(30, kCommandKey);
    EXPECT_EQ(Zoom(false), 3);
    tresor->DoCommand(3305);
    EXPECT_EQ(Zoom(false), 5);

    SetZooms(1, 50);
    EXPECT_FALSE(Enabled(3304));
    tresor->DoCommand(3304);
    tresor->HandleKey(28, kCommandKey);
    EXPECT_EQ(Zoom(true), 1);
    tresor->DoCommand(3303);
    EXPECT_EQ(Zoom(true), 2);
    EXPECT_TRUE(Enabled(3304));
}

TEST_P(UserTresorTest, ThePeriodCommandsKeepTheSelectionInThePeriod)
{
    Open();
    TresorRecorder recorder;
    tresor->AddListener(&recorder);
    tresor->DoCommand(9110);
    for (CPCommandID command : {9110, 9111, 9112, 9113, 9114})
        EXPECT_EQ(Marked(command), command == 9110) << command;
    EXPECT_EQ(RecordCompareDays(tresor->GetPeriod().GetEnd(), Day(31, 3)), 0);

    // A new first day after the selected one takes the selection along.
    tresor->SetSelectionDates(Day(20, 3), 0);
    recorder.messages.clear();
    presenter.typed = "01/04/2024";
    tresor->DoCommand(9105);
    EXPECT_EQ(RecordCompareDays(tresor->GetPeriod().GetStart(), Day(1, 4)), 0);
    EXPECT_EQ(tresor->GetPeriod().GetMonthCount(), 3);
    EXPECT_EQ(RecordCompareDays(Selection().first, Day(1, 4)), 0);
    EXPECT_EQ(recorder.messages, (std::vector<int32_t>{kTresPeriodChanged, kTresSelectionChanged}));

    // Day steps stop at the period's ends.
    tresor->HandleKey(28, 0);
    EXPECT_EQ(RecordCompareDays(Selection().first, Day(1, 4)), 0);
    tresor->HandleKey(29, 0);
    EXPECT_EQ(RecordCompareDays(Selection().first, Day(2, 4)), 0);

    // A range given right to left comes out ordered, at every zoom.
    for (int16_t zoom : {1, 7, 40}) {
        SetZooms(zoom, 50);
        tresor->SetSelectionDates(Day(10, 3), Day(5, 3));
        CPDate from = 0, to = 0;
        ASSERT_TRUE(tresor->GetSelectionDates(from, to)) << zoom;
        EXPECT_EQ(RecordCompareDays(from, Day(5, 3)), 0) << zoom;
        EXPECT_EQ(RecordCompareDays(to, Day(10, 3)), 0) << zoom;
    }
    tresor->RemoveListener(&recorder);
}

TEST_P(UserTresorTest, TheHeaderStatesTheDayOrTheRangeInTheDisplayCurrency)
{
    CPRecordingFactory peers;
    // Four days at 100, 100, 100 and 400 in the bank.
    Add(courant, 100, kOpPointe, Day(2, 3));
    Add(carte, 300, kOpPointe, Day(6, 3));
    Add(carte, -50, kOpEngage, Day(4, 3));
    Open();
    QLMUserTresorHeaderView header(*tresor, nullptr, nullptr, 2, 0, 0, 800, 40, 0);
    tresor->SetSelectionDates(Day(3, 3), Day(6, 3));
    tresor->BroadcastSelection();
    // The texts in the program's own encoding.
    const auto mac = [](const char* utf8) {
        Str255 text;
        return std::string(CPPStringView(CPUTF8StringToPString(utf8, text)));
    };
    std::vector<std::string> texts = header.GetTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(0, 3), "Du ");
    EXPECT_EQ(texts[1], mac("Solde en banque mini : 100,00 • maxi : 400,00 • moyen : 175,00 • écart type : 129,90"));

    // One day: bank, real, final.
    tresor->SetSelectionDates(Day(5, 3), 0);
    tresor->BroadcastSelection();
    texts = header.GetTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "Solde en banque : 100,00");
    EXPECT_EQ(texts[2], mac(" • Solde réel : 50,00"));

    // In dollars (110 USD = 100 EUR) the figures are converted and the symbol follows.
    AddDevise(group, "USD", 1.0, 1.1, 0, "$");
    tresor->SetCurrency(DeviseCode::FromText("USD"));
    texts = header.GetTexts();
    EXPECT_EQ(texts[1], "Solde en banque : 110,00");
    EXPECT_EQ(texts.back().substr(texts.back().size() - 4), " ($)");
}

TEST_P(UserTresorTest, TheChartDrawsTodayTheSelectionAndTheRuleLabels)
{
    CPRecordingFactory peers;
    Add(courant, -2500, kOpPointe, Day(10, 3));
    Open();
    QLMUserTresorView chart(*tresor, nullptr, nullptr, 4, 0, 0, 600, 300, 0);
    QLMUserTresorRuleView rule(*tresor, nullptr, nullptr, 5, 0, 0, 80, 300, 0);
    tresor->UpdateLayout();
    tresor->SetSelectionDates(Day(5, 3), Day(10, 3));

    ChartRecorder drawn;
    chart.SetCursorShown(true);
    chart.Draw(drawn, Rect{});
    // Today's line, grey 0.53, at its column over the whole height.
    const int16_t today = QLMTresorChartPainter::ColumnOfDate(tresor->GetScale(), Day(15, 3));
    bool todayLine = false;
    for (const ChartRecorder::Line& line : drawn.lines)
        todayLine |= line.from.h == today && line.to.h == today && line.grey == 0x87AE;
    EXPECT_TRUE(todayLine);
    ASSERT_EQ(drawn.hilites.size(), 1u);
    EXPECT_EQ(drawn.hilites[0].left, QLMTresorChartPainter::ColumnOfDate(tresor->GetScale(), Day(5, 3)));

    // The axis runs from -3000 to 2000, in steps of 12.5 pixels: the labels below zero have their minus sign, and
    // stand every second step, a line of 16 pixels apart.
    ASSERT_EQ(tresor->GetScale().bottom, -3000);
    ASSERT_EQ(tresor->GetScale().top, 2000);
    ChartRecorder labels;
    rule.Draw(labels, Rect{});
    std::set<std::string> shown;
    for (const std::string& text : labels.texts) {
        std::string figure;
        for (char c : text)
            if (c == '-' || (c >= '0' && c <= '9'))
                figure += c;
        shown.insert(figure);
    }
    for (const char* figure : {"-2000", "2000"})
        EXPECT_EQ(shown.count(figure), 1u) << figure;
    for (const char* figure : {"-3000", "-1000", "1000"})
        EXPECT_EQ(shown.count(figure), 0u) << figure << " less than a line from the next label";
    EXPECT_EQ(shown.count("3000"), 0u) << "no step above zero reaches 3000";
}

// At the least zooms the chart fills its scroller beside the rule, whatever
// the scroller's size, its axis steps tall enough for their labels; it is not
// the few pixels its zooms alone give.
TEST_P(UserTresorTest, TheChartFillsItsScrollerBesideTheRule)
{
    CPRecordingFactory peers;
    Add(courant, 3000, kOpPointe, Day(10, 2));
    Open();
    QLMUserTresorScrollView scroller(*tresor, nullptr, nullptr, 3, 0, 0, 1000, 400, 0);
    QLMUserTresorView chart(*tresor, nullptr, &scroller, 4, 80, 0, -1, -1, 0);
    QLMUserTresorRuleView rule(*tresor, nullptr, &scroller, 5, 0, 0, 80, -1, 0);
    tresor->SetOperationStates(true, true, true);
    EXPECT_NEAR(tresor->GetScale().width, 920, 1) << "the room beside the rule";
    EXPECT_NEAR(tresor->GetScale().height, 400, 1);
    EXPECT_EQ(chart.GetContentWidth(), tresor->GetScale().width);
    EXPECT_EQ(rule.GetContentHeight(), tresor->GetScale().height);
    const QLMTresorGraduation graduation = QLMTresorChartPainter(tresor->GetScale(), &group).ComputeGraduation();
    EXPECT_GE(graduation.stepHeight, 32) << "room for the labels of a step and its half";

    scroller.SetSize(1600, 700, false);
    EXPECT_NEAR(tresor->GetScale().width, 1520, 1) << "a resize fits the chart again";
    EXPECT_NEAR(tresor->GetScale().height, 700, 1);
    rule.RemoveFromContainer();
    chart.RemoveFromContainer();
}

// A day across is the chart's pixels a day (the zoom times what fills the
// room beside the rule), an axis step down the graduation's step in pixels.
TEST_P(UserTresorTest, TheScrollBarsStepADayAcrossAndAnAxisStepDown)
{
    CPRecordingFactory peers;
    struct Case {
        int16_t horizZoom, vertZoom;
    };
    for (const Case& c : {Case{12, 8}, Case{40, 20}}) {
        SetZooms(c.horizZoom, c.vertZoom);
        QLMUserTresorScrollView scroller(*tresor, nullptr, nullptr, 3, 0, 0, 600, 300, 0);
        QLMUserTresorView chart(*tresor, nullptr, &scroller, 4, 80, 0, 520, 300, 0);
        QLMUserTresorRuleView rule(*tresor, nullptr, &scroller, 5, 0, 0, 80, 300, 0);
        tresor->UpdateLayout();
        ASSERT_EQ(tresor->GetScale().step, 1000);
        const double day = (tresor->ColumnOfDate(Day(31, 3)) - tresor->ColumnOfDate(Day(1, 3))) / 30.0;
        const int32_t axis = int32_t(std::lround(1000 * tresor->GetScale().verticalScale));
        int16_t h = 0, v = 0;
        chart.GetScrollStep(h, v);
        EXPECT_NEAR(h, day, 1) << c.horizZoom;
        EXPECT_GE(h, c.horizZoom) << "at least the zoom's pixels a day";
        EXPECT_EQ(v, axis) << c.vertZoom;
        const std::pair<int32_t, int32_t> steps{h, v};
        rule.GetScrollStep(h, v);
        EXPECT_EQ(v, axis);
        EXPECT_EQ(peers.lastScroller->lineSteps, steps) << "the scroll bars' arrows";
        rule.RemoveFromContainer();
        chart.RemoveFromContainer();
    }
}

// Where the chart fills its scroller a day is some pixels and a fraction wide: whichever column is clicked, the header
// names a day and states the balances that whole day ends with, its movements at any hour counted, the next day's
// first minute not.
TEST_P(UserTresorTest, TheHeaderStatesTheBalancesOfTheWholeDayItNames)
{
    CPRecordingFactory peers;
    const auto at = [](int d, int hour, int minute, int second = 0) {
        return CPMakeDateTime(2024, 3, d, hour, minute, second);
    };
    struct Movement {
        QLMTestCompte* compte;
        double amount;
        uint8_t status;
        CPDate date;
    } movements[] = {
        {&courant, -3, kOpPointe, at(9, 23, 59, 59)}, {&courant, 100, kOpPointe, at(10, 0, 0, 30)},
        {&courant, -40, kOpEngage, at(10, 12, 0)},    {&carte, 7, kOpPrevu, at(10, 23, 59)},
        {&carte, 1000, kOpPointe, at(11, 0, 0)},      {&carte, 20, kOpEngage, at(12, 5, 36)},
    };
    for (const Movement& m : movements)
        Add(*m.compte, m.amount, m.status, m.date);
    const auto amount = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        std::string out = text;
        out[out.find('.')] = ',';
        return out;
    };
    const auto mac = [](const std::string& utf8) {
        Str255 text;
        return std::string(CPPStringView(CPUTF8StringToPString(utf8.c_str(), text)));
    };
    // The day's balances by hand: bank, real, final.
    const auto byHand = [&](CPDate day) {
        double bank = 0, real = 0, final = 0;
        for (const Movement& m : movements) {
            if (RecordCompareDays(m.date, day) > 0)
                continue;
            final += m.amount;
            real += m.status != kOpPrevu ? m.amount : 0;
            bank += m.status == kOpPointe ? m.amount : 0;
        }
        return std::vector<std::string>{"Solde en banque : " + amount(bank), mac(" • Solde réel : " + amount(real)),
                                        mac(" • Solde final : " + amount(final))};
    };
    struct Case {
        int16_t zoom, width;
    } cases[] = {{1, 517}, {1, 1000}, {1, 1183}, {1, 1441}, {3, 1183}, {7, 931}};
    for (const Case& c : cases) {
        SetZooms(c.zoom, 50);
        QLMUserTresorScrollView scroller(*tresor, nullptr, nullptr, 3, 0, 0, c.width, 400, 0);
        QLMUserTresorView chart(*tresor, nullptr, &scroller, 4, 80, 0, -1, -1, 0);
        QLMUserTresorRuleView rule(*tresor, nullptr, &scroller, 5, 0, 0, 80, -1, 0);
        QLMUserTresorHeaderView header(*tresor, nullptr, nullptr, 2, 0, 0, 1400, 40, 0);
        tresor->UpdateLayout();
        const double dayWidth = tresor->GetDayWidth();
        ASSERT_NE(dayWidth, std::floor(dayWidth)) << c.width << ": a day of whole pixels";
        const std::string what = std::to_string(c.zoom) + " x " + std::to_string(c.width);
        // Every column from the 8th to the 13th.
        for (int16_t column = tresor->ColumnOfDate(Day(8, 3)); column <= tresor->ColumnOfDate(Day(13, 3)); ++column) {
            tresor->TrackColumn(column, false);
            const CPDate day = Selection().first;
            const std::vector<std::string> texts = header.GetTexts();
            ASSERT_EQ(texts.size(), 4u);
            Str255 date;
            EXPECT_EQ(texts[0], "Date : " + std::string(CPPStringView(CPDateToLocalePString(day, date))) + ", ");
            const std::vector<std::string> expected = byHand(day);
            EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), expected)
                << what << ", column " << column << ", the " << RecordGetDay(day);
        }
        // A click at a day's column names that day.
        for (int d = 8; d <= 13; ++d) {
            tresor->TrackColumn(tresor->ColumnOfDate(Day(d, 3)), false);
            EXPECT_EQ(RecordCompareDays(Selection().first, Day(d, 3)), 0) << what << ", the " << d;
        }
        rule.RemoveFromContainer();
        chart.RemoveFromContainer();
    }
}

// Four balances of 15 digits are wider than a header of 1024 pixels: the figure that would run past the panel ends at
// its margin with "…", never a shorter number that looks whole; one that fits is drawn whole.
TEST_P(UserTresorTest, AHeaderTooNarrowForItsFiguresMarksWhereItCutsThem)
{
    CPRecordingFactory peers;
    Add(courant, -999999999999.99, kOpPrevu, Day(10, 3));
    Add(courant, 2965.10, kOpPointe, Day(2, 3));
    Open();
    for (int16_t width : {int16_t(560), int16_t(1400)}) {
        QLMUserTresorHeaderView header(*tresor, nullptr, nullptr, 2, 0, 0, width, 40, 0);
        tresor->SetSelectionDates(Day(10, 3), 0);
        tresor->BroadcastSelection();
        CPRecordingGraphicEnv env(Rect{0, 0, 40, width});
        env.charWidth = 7;
        header.Draw(env, Rect{0, 0, 40, width});
        const std::vector<CPRecordingGraphicEnv::Call> drawn = env.Only("text");
        ASSERT_FALSE(drawn.empty());
        const CPRecordingGraphicEnv::Call& last = drawn.back();
        const double end = last.from.x + double(CPUTF8ToU32(last.text).size()) * env.charWidth;
        EXPECT_LE(end, width - 13) << width << ": " << last.text << " runs past the panel";
        const std::vector<std::string> texts = header.GetTexts();
        if (width < 1000) {
            EXPECT_EQ(last.text.substr(last.text.size() - 3), "\u2026") << last.text;
        } else {
            ASSERT_EQ(drawn.size(), texts.size());
            EXPECT_EQ(last.text.find("\u2026"), std::string::npos) << last.text;
            EXPECT_NE(last.text.find("-999999997034,89"), std::string::npos) << last.text;
        }
    }
}

TEST(UserTresorPainterTest, LabelsFillTheStepAsFarAsTheLinesFit)
{
    // A 30-pixel step, 12-point lines (16 with their margin): the full steps only.
    QLMTresorCurveScale scale;
    scale.verticalScale = 0.03;
    scale.top = 2000;
    scale.bottom = -1000;
    scale.step = 1000;
    scale.topPixels = 60;
    struct Case {
        double verticalScale;
        size_t labels;
    } cases[] = {{0.03, 3}, {0.04, 6}, {0.08, 12}};
    for (const Case& c : cases) {
        scale.verticalScale = c.verticalScale;
        scale.topPixels = int16_t(2000 * c.verticalScale);
        class Lines : public ChartRecorder {
        public:
            int16_t GetFontAscent() const override { return 9; }
            int16_t GetFontDescent() const override { return 3; }
            int16_t GetFontLeading() const override { return 0; }
        } env;
        QLMTresorChartPainter(scale, nullptr).DrawRuleTicks(env, Rect{-1000, 0, 1000, 80});
        EXPECT_EQ(env.texts.size(), c.labels) << c.verticalScale;
    }
}

// The rule's labels, 80 pixels wide with the labels 7 pixels left of its edge, in 12-point digits of 7 pixels: a
// balance of 15 digits (an expense of 999999999999,99 and more) has its labels written in a unit in which they all
// fit, said under the zero line, never the end of a longer number; one too large even in milliards is marked.
TEST(UserTresorPainterTest, TheRulesLabelsFitOrAreWrittenInALargerUnit)
{
    struct Case {
        const char* what;
        double top, bottom, step;
        std::vector<std::string> labels;
    } cases[] = {
        {"a balance of a few thousands", 2000, -1000, 1000, {"1000", "2000", "-1000", ""}},
        // ComputeCurveScale's scale of an expense of 999999999999,99.
        {"an expense of 999999999999,99", 1e12, -2e12, 1e12, {"1000000", "-1000000", "-2000000", "millions"}},
        {"an expense of 15 digits", 2e14, -1e15, 2e14,
         {"200000", "-200000", "-400000", "-600000", "-800000", "-1000000", "milliards"}},
        {"beyond milliards", 1e20, -1e20, 1e20, {"###", "###", "milliards"}},
    };
    for (const Case& c : cases) {
        QLMTresorCurveScale scale;
        scale.top = c.top;
        scale.bottom = c.bottom;
        scale.step = c.step;
        // 30 pixels a step: the full steps' labels only.
        scale.verticalScale = 30 / c.step;
        scale.topPixels = int16_t(c.top / c.step * 30);
        CPRecordingGraphicEnv env(Rect{0, 0, 1000, 80});
        env.charWidth = 7;
        QLMTresorChartPainter(scale, nullptr).DrawRuleTicks(env, Rect{0, 0, 1000, 80});
        std::vector<std::string> drawn = env.Texts();
        if (c.labels.back().empty())
            drawn.push_back("");
        EXPECT_EQ(drawn, c.labels) << c.what;
        for (const CPRecordingGraphicEnv::Call& text : env.Only("text"))
            EXPECT_GE(text.from.x, 2) << c.what << ": " << text.text << " runs past the rule's left edge";
    }
}

// An expense of 999 999 999 999,99 on a rule of 250 pixels, in euros and in dollars (0,9 a euro: steps of 1e11
// dollars, 9.26 pixels each): the labels stand a line apart, none over the unit said under zero, each level with
// its tick at the height where the curve draws its amount.
TEST(UserTresorPainterTest, TheRulesLabelsStandALineApartAtTheirTicksInEveryCurrency)
{
    QLMTresorCurveScale scale;
    scale.top = 1e12;
    scale.bottom = -2e12;
    scale.step = 1e12;
    scale.verticalScale = 250 / 3e12;
    scale.topPixels = int16_t(scale.top * scale.verticalScale);
    struct Case {
        const char* what;
        double rate; // display units for one of the curve's, 0 in the curve's own
        size_t least;
    } cases[] = {{"euros", 0, 3}, {"dollars", 0.9, 4}};
    for (const Case& c : cases) {
        QLMTresorChartPainter::Conversion toDisplay;
        if (c.rate > 0)
            toDisplay = [rate = c.rate](double amount) { return amount * rate; };
        const QLMTresorChartPainter painter(scale, nullptr, toDisplay);
        CPRecordingGraphicEnv env(Rect{0, 0, 260, 80}, true);
        env.charWidth = 7;
        painter.DrawRuleTicks(env, Rect{0, 0, 260, 80});
        env.SetFont(0, 12, 0, 0);
        const int line = env.GetFontAscent() + env.GetFontDescent() + env.GetFontLeading() + 4;
        const int ascent = env.GetFontAscent();
        env.SetFont(0, 10, 0, 0);
        const int unitBottom = scale.topPixels + 4 + env.GetFontAscent() + env.GetFontDescent();
        double divisor = 1;
        std::vector<std::pair<int, std::string>> labels;
        for (const CPRecordingGraphicEnv::Call& text : env.Only("text")) {
            if (text.text == "millions" || text.text == "milliards") {
                divisor = text.text == "millions" ? 1e6 : 1e9;
                continue;
            }
            labels.emplace_back(int(std::lround(text.from.y)), text.text);
        }
        EXPECT_GE(labels.size(), c.least) << c.what;
        std::sort(labels.begin(), labels.end());
        for (size_t i = 0; i < labels.size(); ++i) {
            const auto& [baseline, text] = labels[i];
            if (i > 0) {
                EXPECT_GE(baseline - labels[i - 1].first, line)
                    << c.what << ": \"" << labels[i - 1].second << "\" and \"" << text << "\"";
            }
            const double shown = std::stod(text) * divisor;
            if (shown < 0) {
                EXPECT_GE(baseline - ascent, unitBottom) << c.what << ": \"" << text << "\" over the unit";
            }
            // The curve's own amount of that label, where the curve draws it.
            const double amount = c.rate > 0 ? shown / c.rate : shown;
            const int curve = int16_t(scale.topPixels - amount * scale.verticalScale);
            EXPECT_NEAR(baseline - 4, curve, 1) << c.what << ": \"" << text << "\"";
        }
    }
}

// The group's curve shown while an account it sums is not open: the account
// is opened, and the balances are the group's, as its accounts list gives them.
class UserTresorOfClosedAccountTest : public QLMTwoAccountsInRealGroup {};

TEST_P(UserTresorOfClosedAccountTest, ShowingTheCurveOpensTheAccountsItSums)
{
    CPRecordingFactory peers;
    courant.OpenDocument();
    for (QLMTestCompte* compte : {&courant, &carte}) {
        Operation op = MakeOp("x", compte == &courant ? 100 : 250, kOpPointe);
        op.Set(Operation::date, Day(2, 3));
        uint32_t position = 0;
        compte->AddOperation(op, position, false);
    }
    QLMUserTresor tresor(group, true);
    tresor.SetToday(Day(15, 3));
    tresor.Show(nullptr);
    EXPECT_TRUE(carte.IsOpen());
    QLMUserTresorHeaderView header(tresor, nullptr, nullptr, 2, 0, 0, 800, 40, 0);
    tresor.SetSelectionDates(Day(5, 3), 0);
    tresor.BroadcastSelection();
    const std::vector<std::string> texts = header.GetTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], "Solde en banque : 350,00");
}

INSTANTIATE_TEST_SUITE_P(InMemory, UserTresorOfClosedAccountTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

INSTANTIATE_TEST_SUITE_P(InMemory, UserTresorTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace

} // namespace QLMUserTresorTest
