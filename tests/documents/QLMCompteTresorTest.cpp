// The treasury module of an account file: its zooms, period and selection
// commands, its settings record, its curve, and the simulation items that
// feed the simulated balance.
#include "account/QLMModulePeriod.h"
#include "account/tresor/QLMCompteTresor.h"
#include "account/tresor/QLMCompteTresorSimuList.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "account/tresor/QLMTresorChartPainter.h"
#include "tests/documents/QLMTresorFixture.h"
#include "tests/ui/CPRecordingListPeer.h"

#include <algorithm>

namespace {

// Drives an account's treasury module through the commands, keys and clicks a user would give,
// then reads the outcome from its preferences, curve scale, simulated balance and recorded
// drawing. The shared setup stores a fixed period in the account before the module is built, since
// the module takes its settings from there. Records are usually written first, then Open creates
// the module and can load the simulation items. Views are built on that module, and UpdateLayout
// sizes the curve before anything is drawn. Recorders stand in for the screen, keeping points,
// pictures and colours in the order they were issued.
constexpr uint16_t kCommandKey = 0x100;

// Keeps the sub-codes of the module's own messages in order of arrival and drops other messages.
// It lives on a test's stack while the module belongs to the fixture, so a test must remove it
// from the module before returning.
class TresorRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMTresorMessage)
            messages.push_back(subCode);
    }
    // The order matters: a period change has to be announced before the selection change that
    // follows from it.
    std::vector<int32_t> messages;
};

// Takes over window creation for its own lifetime and restores the previous maker afterwards, so
// nested or later tests find the hook as it was.
class WindowMaker : public QLMModuleWindowMaker {
public:
    WindowMaker() : fPrevious(QLMSetModuleWindowMaker(this)) {}
    ~WindowMaker() override { QLMSetModuleWindowMaker(fPrevious); }
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        // Edges run top, left, bottom, right: a window 500 high and 1000 wide.
        const Rect frame{0, 0, 500, 1000};
        return new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
    }

private:
    QLMModuleWindowMaker* fPrevious;
};

class TresorTest : public QLMModuleTest {
protected:
    // The module's period is the year of kToday, whatever day the tests run on: the default
    // follows the clock.
    TresorTest() : compte(OpenReal(true))
    {
        // The settings are read, changed in one field and written back, so the others keep the
        // values the account gives.
        QLMCompteTresorPrefs prefs;
        compte->GetTresorPrefs(prefs);
        prefs.Set(QLMCompteTresorPrefs::period, PeriodRec{Day(1, 1, 2026), Day(31, 12, 2026)});
        compte->SetTresorPrefs(prefs);
    }
    ~TresorTest() override
    {
        // The module refers to the account, so it is destroyed first.
        tresor.reset();
        compte.reset();
    }
    // Add the records a test needs before calling this with simulations on, as the items are
    // loaded here. The new module is built before the assignment destroys an old one, so a test
    // that opens twice resets tresor in between, and two modules do not share the account.
    QLMCompteTresor& Open(bool simulations = false)
    {
        tresor = std::make_unique<QLMCompteTresor>(*compte, true);
        tresor->SetToday(kToday);
        if (simulations)
            tresor->ShowSimulations(true);
        return *tresor;
    }
    bool Enabled(CPCommandID command)
    {
        bool enabled = false, marked = false;
        tresor->GetCommandStatus(command, enabled, marked);
        return enabled;
    }
    // The counterpart of Enabled for the check mark beside a menu command; the enabled state is
    // discarded.
    bool Marked(CPCommandID command)
    {
        bool enabled = false, marked = false;
        tresor->GetCommandStatus(command, enabled, marked);
        return marked;
    }
    // Reads the stored setting rather than the drawn scale, so it tells the zoom step even when no
    // view exists.
    int16_t Zoom(bool horizontal) const
    {
        return tresor->GetPrefs().Get(horizontal ? QLMCompteTresorPrefs::horizZoom : QLMCompteTresorPrefs::vertZoom);
    }
    // The simulated balance at the end of a day.
    double Simulated(CPDate date)
    {
        // With no entry on or before the date, index and balance keep their zeros, which is how a
        // day ahead of the first flow reads as 0.
        uint32_t index = 0;
        double balance = 0;
        tresor->GetSimulationCumul().FindIndexAtOrBefore(date, index);
        tresor->GetSimulationCumul().GetBalanceAt(index, balance);
        return balance;
    }
    // The dates of the simulated cumulation's entries.
    std::vector<CPDate> Flows()
    {
        std::vector<CPDate> out;
        // Entries count from 1, so the loop includes GetCount itself.
        for (uint32_t i = 1; i <= tresor->GetSimulationCumul().GetCount(); ++i) {
            CPDate d = 0;
            tresor->GetSimulationCumul().GetItemDate(i, d);
            out.push_back(d);
        }
        return out;
    }
    // The line is the item's current position from 1, which sorting changes; the column is a fixed
    // identifier, such as 7 for the amount.
    std::string Cell(uint32_t line, int16_t column)
    {
        Str255 text;
        tresor->GetCellText(tresor->Item(line), column, text);
        return Text(text);
    }
    // Returns the position from 1, or 0 when no such item is listed. Look it up again after a sort
    // or a deletion, since positions shift.
    uint32_t Find(uint8_t kind, ResID id)
    {
        uint32_t position = 0;
        tresor->FindItem(kind, id, position);
        return position;
    }

    // Falls inside the stored period, so a simulation that starts today shows within the year.
    const CPDate kToday = Day(15, 3, 2026);
    std::unique_ptr<QLM3Compte> compte;
    std::unique_ptr<QLMCompteTresor> tresor;
};

TEST_F(TresorTest, ZoomsStayWithinTheirBoundsByCommandAndKey)
{
    Open();
    EXPECT_EQ(Zoom(true), 1);
    // At the least zoom of 1 the narrowing command is already off.
    EXPECT_FALSE(Enabled(3304));
    // 45 steps from 1 would give 46; the zoom stops at 40.
    for (int i = 0; i < 45; ++i)
        tresor->DoCommand(3303);
    EXPECT_EQ(Zoom(true), 40);
    // Keys 29 and 28 are the right and left arrows. With the command key they zoom across, and the
    // same bound holds: 40 stays 40, then one step back gives 39.
    tresor->HandleKey(29, kCommandKey);
    EXPECT_EQ(Zoom(true), 40);
    tresor->HandleKey(28, kCommandKey);
    EXPECT_EQ(Zoom(true), 39);

    // From 50 down by 2 to -10, by "Réduire" and by the down key alike.
    EXPECT_EQ(Zoom(false), 50);
    // 50 − 20 × 2 = 10, still above the lower bound.
    for (int i = 0; i < 20; ++i)
        tresor->DoCommand(3306);
    EXPECT_EQ(Zoom(false), 10);
    // Twenty more steps would reach −30; the zoom stops at −10, and the command goes off with it.
    for (int i = 0; i < 20; ++i)
        tresor->HandleKey(31, kCommandKey);
    EXPECT_EQ(Zoom(false), -10);
    EXPECT_FALSE(Enabled(3306));
    // Sent although it is disabled, to show that the bound is kept by the command itself and not
    // just by the menu.
    tresor->DoCommand(3306);
    EXPECT_EQ(Zoom(false), -10);
    // The up and down keys without the command key are not the module's.
    EXPECT_FALSE(tresor->HandleKey(30, 0));
    tresor->HandleKey(30, kCommandKey);
    EXPECT_EQ(Zoom(false), -8);
}

// The account's curve asks half a pixel per thousand units a zoom step (the group's asks a
// quarter), a zoom under 1 dividing by 2 - z; without a pane to fill the curve keeps it.
TEST_F(TresorTest, TheVerticalScaleIsHalfAPixelAThousandAZoomStep)
{
    // An operation gives the axis a span, so the height check below has something to multiply.
    AddOp(*compte, 2500, kOpPointe, Day(10, 2, 2026));
    Open();
    // At 52 the scale is 52 × 0.5 / 1000 = 0.026. At 0 the divisor is 2 − 0 = 2, and at −10 it is
    // 2 + 10 = 12, so the scale keeps shrinking without reaching zero or turning negative.
    struct Case {
        int16_t zoom;
        double scale;
    } cases[] = {{52, 0.026}, {50, 0.025}, {2, 0.001}, {0, 0.5 / 2 / 1000}, {-10, 0.5 / 12 / 1000}};
    for (const Case& c : cases) {
        // The zoom moves by 2 from 50, so a target has to be even. An odd one such as 51 would go
        // up to 52 and back to 50, and the ASSERT would stop the test.
        while (Zoom(false) < c.zoom)
            tresor->DoCommand(3305);
        while (Zoom(false) > c.zoom)
            tresor->DoCommand(3306);
        ASSERT_EQ(Zoom(false), c.zoom);
        QLMTresorCurveScale scale;
        tresor->GetCurveScale(scale);
        EXPECT_DOUBLE_EQ(tresor->GetCurveRequest().verticalScale, c.scale) << c.zoom;
        EXPECT_DOUBLE_EQ(scale.verticalScale, c.scale) << c.zoom;
        // The height is the axis span times the scale with the fraction cut off, not rounded.
        EXPECT_EQ(scale.height, int16_t((scale.top - scale.bottom) * c.scale)) << c.zoom;
    }
}

TEST_F(TresorTest, MonthCountCommandsMarkTheCurrentCount)
{
    Open();
    const int32_t counts[] = {3, 6, 9, 12, 24};
    for (CPCommandID command = 9110; command <= 9114; ++command) {
        // The five commands are consecutive, so the offset from 9110 is the index: 9113 gives
        // counts[3], twelve months.
        const int32_t count = counts[command - 9110];
        tresor->DoCommand(command);
        EXPECT_EQ(tresor->GetPeriod().GetMonthCount(), count);
        // Checks the other four as well, so a mark left behind by the previous count is caught.
        for (CPCommandID other = 9110; other <= 9114; ++other)
            EXPECT_EQ(Marked(other), other == command) << count << " " << other;
    }
}

TEST_F(TresorTest, TheSelectedDateStaysInThePeriod)
{
    Open();
    TresorRecorder recorder;
    tresor->AddListener(&recorder);
    // A second date of 0 selects a single day.
    tresor->SetSelectionDates(tresor->GetPeriod().GetStart(), 0);
    // Already on the first day, both the back command and the left arrow leave the selection
    // alone. Nothing is sent either, since listeners would otherwise redraw for no change.
    tresor->DoCommand(3301);
    tresor->HandleKey(28, 0);
    CPDate first = 0, last = 0;
    tresor->GetSelectionDates(first, last);
    EXPECT_EQ(RecordCompareDays(first, tresor->GetPeriod().GetStart()), 0);
    EXPECT_TRUE(recorder.messages.empty());
    // One step forward moves one day, from 1 to 2 January, and sends one message.
    tresor->DoCommand(3302);
    tresor->GetSelectionDates(first, last);
    EXPECT_EQ(RecordCompareDays(first, Day(2, 1, 2026)), 0);
    EXPECT_EQ(recorder.messages, std::vector<int32_t>{kTresSelectionChanged});

    // Three months while the selection is in the fifth: it moves to the new end.
    recorder.messages.clear();
    tresor->SetSelectionDates(Day(10, 5, 2026), 0);
    // Three months from January end on 31 March, so a selection on 10 May is pulled back to that
    // day. The period message comes first, so a listener reacting to the selection already sees
    // the new period.
    tresor->DoCommand(9110);
    tresor->GetSelectionDates(first, last);
    EXPECT_EQ(RecordCompareDays(first, Day(31, 3, 2026)), 0);
    EXPECT_EQ(recorder.messages, (std::vector<int32_t>{kTresPeriodChanged, kTresSelectionChanged}));

    // A range given right to left reports the earlier date first, at every zoom.
    for (int16_t zoom : {1, 7, 40}) {
        // The loop can widen but not narrow, so the zooms are listed in rising order.
        while (Zoom(true) < zoom)
            tresor->DoCommand(3303);
        tresor->SetSelectionDates(Day(20, 2, 2026), Day(3, 1, 2026));
        ASSERT_TRUE(tresor->GetSelectionDates(first, last));
        EXPECT_EQ(RecordCompareDays(first, Day(3, 1, 2026)), 0) << zoom;
        EXPECT_EQ(RecordCompareDays(last, Day(20, 2, 2026)), 0) << zoom;
    }
    // The recorder is about to go out of scope while the module lives on in the fixture.
    tresor->RemoveListener(&recorder);
}

// The selection is a day: a period moved on keeps it where the new period holds it, or brings it within.
TEST_F(TresorTest, APeriodMovedOnKeepsTheSelectedDay)
{
    Open();
    TresorRecorder recorder;
    tresor->AddListener(&recorder);
    struct Step {
        CPDate selected;
        CPCommandID command;
        CPDate expected;
    };
    // Today lies after the period the curve opens on; "▶" brings it in.
    const Step steps[] = {
        {Day(10, 5, 2027), kQLMPeriodForwardCommand, Day(10, 5, 2027)},
        {Day(10, 5, 2027), kQLMPeriodBackCommand, Day(31, 12, 2026)},
        {Day(20, 2, 2026), 9110, Day(20, 2, 2026)},
    };
    // The steps build on each other. Forward takes the period to 2027, which holds 10 May 2027.
    // Back returns it to 2026, so the same day is brought to 31 December 2026. Three months then
    // leave January to March, which holds 20 February.
    for (const Step& step : steps) {
        tresor->SetSelectionDates(step.selected, 0);
        // Cleared after the selection is placed, so the messages compared below come from the
        // command alone.
        recorder.messages.clear();
        tresor->DoCommand(step.command);
        CPDate first = 0, last = 0;
        tresor->GetSelectionDates(first, last);
        // Dates are compared by day, as a stored date may also carry a time.
        EXPECT_EQ(RecordCompareDays(first, step.expected), 0) << step.command << " " << first;
        EXPECT_EQ(recorder.messages, (std::vector<int32_t>{kTresPeriodChanged, kTresSelectionChanged})) << step.command;
    }
    tresor->RemoveListener(&recorder);
}

TEST_F(TresorTest, HiddenPlannedOperationsLeaveTheFinalCurveOutOfTheAxisAndTheDrawing)
{
    // The planned amount is far larger than the ticked one, so whether it counts shows plainly in
    // the axis maximum.
    AddOp(*compte, 100, kOpPointe, Day(10, 2, 2026));
    AddOp(*compte, 90000, kOpPrevu, Day(10, 6, 2026));
    CPRecordingFactory peers;
    Open();
    QLMCompteTresorView view(*compte, *tresor, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    // Called once the view exists, since the layout is fitted to the pane.
    tresor->UpdateLayout();
    QLMTresorCurveScale shown;
    tresor->GetCurveScale(shown);
    QLMLineRecorder all;
    view.Draw(all, Rect{});

    // The first flag hides the planned operations. The final curve is the one that includes them,
    // so it leaves both the axis and the drawing, and the maximum falls below 90000.
    tresor->SetOperationStates(false, true, true);
    QLMTresorCurveScale hidden;
    tresor->GetCurveScale(hidden);
    EXPECT_GE(shown.maximum, 90000);
    EXPECT_LT(hidden.maximum, 90000);
    QLMLineRecorder some;
    view.Draw(some, Rect{});
    // One curve less: the real and the bank ones remain.
    EXPECT_LT(some.moves.size(), all.moves.size());
    // Each curve is one stroke starting with a single move, so one move fewer means one curve
    // fewer, with the grid and axes unchanged.
    EXPECT_EQ(all.moves.size() - some.moves.size(), 1u);
}

TEST_F(TresorTest, WithoutOperationsEveryCurveIsFlatAtTheStartBalance)
{
    CPRecordingFactory peers;
    Open();
    QLMCompteTresorView view(*compte, *tresor, nullptr, nullptr, 1, 0, 0, 600, 300, 0);
    tresor->UpdateLayout();
    QLMTresorCurveScale scale;
    tresor->GetCurveScale(scale);
    QLMLineRecorder env;
    view.Draw(env, Rect{});
    // The last three strokes drawn are the final, real and bank curves.
    ASSERT_GE(env.moves.size(), 3u);
    for (size_t m = env.moves.size() - 3; m < env.moves.size(); ++m) {
        // moves holds indexes into points, each marking where a stroke starts. A stroke runs up to
        // the next start, and the last one to the end of points.
        const size_t end = m + 1 < env.moves.size() ? env.moves[m + 1] : env.points.size();
        for (size_t p = env.moves[m]; p < end; ++p)
            EXPECT_EQ(env.points[p].v, scale.topPixels) << m;
        EXPECT_EQ(env.points[end - 1].h, scale.width ? env.points[end - 1].h : 0);
    }
}

TEST_F(TresorTest, ItsOwnWindowIsTitledAndItsSettingsComeBackFromTheFile)
{
    CPRecordingFactory peers;
    WindowMaker maker;
    Open();
    tresor->OpenTresor(nullptr);
    ASSERT_TRUE(tresor->GetWindow());
    Str255 title;
    tresor->GetWindow()->GetTitle(title);
    EXPECT_EQ(CPMacRomanBytesToUTF8(CPPStringView(title)), "Compte courant (Trésorerie)");
    // Each command leaves a value that differs from the starting one, so defaults cannot pass for
    // stored settings: zooms go from 1 to 2 and from 50 to 48, the grid is switched on and the
    // period becomes six months.
    tresor->DoCommand(3303);
    tresor->DoCommand(3306);
    tresor->DoCommand(3300);
    tresor->DoCommand(9111);
    tresor->CloseTresor();
    // Both the module and the account go, so what is read next can come from nowhere but the file.
    tresor.reset();
    compte.reset();

    // Opened with false, which takes the existing file instead of making a fresh one.
    compte = OpenReal(false);
    Open();
    EXPECT_EQ(Zoom(true), 2);
    EXPECT_EQ(Zoom(false), 48);
    EXPECT_TRUE(tresor->IsGridShown());
    EXPECT_EQ(tresor->GetPeriod().GetMonthCount(), 6);
}

// ---------------------------------------------------------------------------
// Simulation items

TEST_F(TresorTest, ASimulationStartsTodayAndCountsItsOccurrences)
{
    // The 0 after the amount makes this an expense, hence −100 in the list and the balance. No
    // next date is set, so the first occurrence falls today.
    Simulation s = MakeSimulation("100", 0, 1, kTimeUnitMonths);
    // Monthly with a limit of three, it falls on 15 March, 15 April and 15 May. The balance is 0
    // the day before, −100 today and −300 from the last one on.
    s.Set(Simulation::hasNbrLimit, uint8_t(1));
    s.Set(Simulation::numberLimit, int16_t(3));
    AddRecord(compte->GetSimulationsSet(), "Loyer", s);
    Open(true);
    ASSERT_EQ(tresor->GetItems().GetCount(), 1u);
    const std::vector<CPDate> flows = Flows();
    ASSERT_EQ(flows.size(), 3u);
    EXPECT_EQ(RecordCompareDays(flows[0], kToday), 0);
    EXPECT_EQ(RecordCompareDays(flows[2], Day(15, 5, 2026)), 0);
    EXPECT_DOUBLE_EQ(Simulated(Day(14, 3, 2026)), 0);
    EXPECT_DOUBLE_EQ(Simulated(kToday), -100);
    EXPECT_DOUBLE_EQ(Simulated(Day(1, 1, 2031)), -300);
    EXPECT_EQ(Cell(1, 7), "-100");
    EXPECT_EQ(Cell(1, 6), "mois");
}

TEST_F(TresorTest, ASchedulethatDoesNotMoveOnGivesOneOccurrence)
{
    struct Case {
        int16_t interval;
        uint8_t unit;
    } cases[] = {{0, kTimeUnitMonths}, {-2, kTimeUnitWeeks}, {1, 9}};
    // An interval of 0, a negative one and an unknown unit would each fail to bring the date
    // forward. Such a schedule must stop after its first flow instead of repeating the same day or
    // running backwards.
    for (const Case& c : cases) {
        Simulation s = MakeSimulation("10", 1, c.interval, c.unit);
        s.Set(Simulation::next, Day(1, 4, 2026));
        const ResID id = AddRecord(compte->GetSimulationsSet(), "Boucle", s);
        Open(true);
        EXPECT_EQ(Flows().size(), 1u) << c.interval << " " << int(c.unit);
        // The module goes before the record does, so each case starts with a set that holds its
        // own simulation alone.
        tresor.reset();
        compte->GetSimulationsSet()->DeleteResource(id);
    }
}

TEST_F(TresorTest, AMonthFilterSkipsJulyAndKeepsTheSchedule)
{
    Simulation s = MakeSimulation("50", 1, 1, kTimeUnitMonths);
    s.Set(Simulation::next, Day(1, 6, 2026));
    // July is skipped without using up the limit of three: the flows fall on 1 June, 1 August and
    // 1 September. Skipping must not shift the schedule, so August keeps the first of the month.
    SetAutoMonthAllowed(s, 7, false);
    s.Set(Simulation::hasNbrLimit, uint8_t(1));
    s.Set(Simulation::numberLimit, int16_t(3));
    AddRecord(compte->GetSimulationsSet(), "Prime", s);
    Open(true);
    const std::vector<CPDate> flows = Flows();
    ASSERT_EQ(flows.size(), 3u);
    EXPECT_EQ(CPGetMonth(flows[0]), 6);
    EXPECT_EQ(CPGetMonth(flows[1]), 8);
    EXPECT_EQ(CPGetMonth(flows[2]), 9);
    // At the end of July just the June flow of 50 has been counted.
    EXPECT_DOUBLE_EQ(Simulated(Day(31, 7, 2026)), 50);
}

TEST_F(TresorTest, ACategoryTargetAddsItsWeeklyShareOnceSwitchedOn)
{
    // Without decimals the amount cell reads "120".
    group.decimals = 0;
    const ResID food = AddCategorie(*compte, "Courses", 520);
    Open(true);
    const uint32_t line = Find(TresorSimuDataItem::kCategorie, food);
    ASSERT_NE(line, 0u);
    // The weekly share of a target of 520: 520 × 12 / 52 = 120.
    EXPECT_EQ(Cell(line, 7), "120");
    EXPECT_EQ(Cell(line, 6), "semaines");
    EXPECT_EQ(Cell(line, 4), "aujourd'hui");
    EXPECT_TRUE(Flows().empty()); // off at first

    // Switching an item on adds its flows to the cumulation directly, with no reload. The first
    // falls today and the second a week later, so 22 March stands at 240.
    tresor->SetItemEnabled(line, true);
    EXPECT_TRUE(tresor->Item(line).enabled);
    EXPECT_NEAR(Simulated(kToday), 120, 1e-9);
    EXPECT_NEAR(Simulated(Day(22, 3, 2026)), 240, 1e-9);
    // A weekly flow from 15 March 2026 comes 261 times: 260 weeks later is 9 March 2031, the last
    // date within five years.
    EXPECT_EQ(Flows().size(), 261u);
    // Its marker keeps the choice in the simulation set.
    Simulation marker;
    // A category has no simulation record of its own, so switching it on writes one whose type and
    // resID point back to the category. The item keeps that record's id in simulationId.
    ASSERT_TRUE(compte->GetSimulationsSet()->TryReadResource(tresor->Item(line).simulationId, &marker,
                                                             int32_t(sizeof(marker))));
    EXPECT_EQ(marker.Get(Simulation::type), TresorSimuDataItem::kCategorie);
    EXPECT_EQ(marker.Get(Simulation::resID), food);
    EXPECT_EQ(marker.Get(Simulation::enabled), 1);

    // Off, on, off: the cumulation is as it was each time.
    tresor->SetItemEnabled(line, false);
    // Flows are taken out by arithmetic on floating-point balances, so the return to 0 is checked
    // with a tolerance.
    EXPECT_NEAR(Simulated(Day(1, 1, 2031)), 0, 1e-6);
    tresor->SetItemEnabled(line, true);
    EXPECT_NEAR(Simulated(Day(22, 3, 2026)), 240, 1e-9);

    // A target set to 0 leaves the list, and its flows with it.
    Categorie c;
    // The whole record is read first and one field changed, so the category keeps its other values
    // when it is written back.
    compte->GetCategoriesSet()->TryReadResource(food, &c, int32_t(sizeof(c)));
    c.Set(Categorie::objectif, 0.0);
    WriteRecord(compte->GetCategoriesSet(), food, c);
    // The open module follows the write to the category set: the item and its flows are gone with
    // no call on tresor.
    EXPECT_EQ(Find(TresorSimuDataItem::kCategorie, food), 0u);
    EXPECT_NEAR(Simulated(Day(1, 1, 2031)), 0, 1e-6);
}

TEST_F(TresorTest, ADeletedCategoryTakesItsFlowsAndItsMarkerGoesAtTheNextLoad)
{
    const ResID food = AddCategorie(*compte, "Courses", 520);
    Open(true);
    tresor->SetItemEnabled(Find(TresorSimuDataItem::kCategorie, food), true);
    // Noted while the item is still listed; once the category is deleted, Find gives 0 and the id
    // can no longer be reached through it.
    const ResID marker = tresor->Item(Find(TresorSimuDataItem::kCategorie, food)).simulationId;
    // Deleting the category removes its item and flows from the open module, but the marker record
    // stays in the file for now.
    compte->GetCategoriesSet()->DeleteResource(food);
    EXPECT_EQ(Find(TresorSimuDataItem::kCategorie, food), 0u);
    EXPECT_NEAR(Simulated(Day(1, 1, 2031)), 0, 1e-6);
    tresor.reset();

    ASSERT_TRUE(compte->GetSimulationsSet()->HasResource(marker));
    Open(true);
    // Loading finds a marker whose category no longer exists and deletes it, so the list comes up
    // empty.
    EXPECT_FALSE(compte->GetSimulationsSet()->HasResource(marker));
    EXPECT_EQ(tresor->GetItems().GetCount(), 0u);
}

TEST_F(TresorTest, DeletingASelectionBeepsForAnAutomaticOperationAndKeepsIt)
{
    OperationAuto a;
    InitOperationAuto(a);
    // Every two weeks from 1 April. The amount is stored as a plain 30 and listed as −30.
    a.Set(OperationAuto::next, Day(1, 4, 2026));
    a.Set(OperationAuto::periode, int16_t(2));
    a.Set(OperationAuto::periodeUnit, uint8_t(kTimeUnitWeeks));
    a.SetText(OperationAuto::montant, std::string_view("30"));
    const ResID autoId = AddRecord(compte->GetOpAutosSet(), "Cantine", a);
    const ResID simId = AddRecord(compte->GetSimulationsSet(), "Vacances", MakeSimulation("700", 0, 1, kTimeUnitYears));
    Open(true);
    const uint32_t autoLine = Find(TresorSimuDataItem::kAuto, autoId);
    EXPECT_EQ(Cell(autoLine, 6), "2 semaines");
    EXPECT_EQ(Cell(autoLine, 7), "-30");
    // The yearly 700 falls on 15 March from 2026 to 2030: 5 × −700 = −3500. The automatic
    // operation adds nothing to this, being off at first.
    EXPECT_NEAR(Simulated(Day(1, 1, 2031)), -3500, 1e-6); // 5 yearly occurrences

    auto counter = std::make_unique<QLMBeepCounter>();
    // The plain pointer is taken before ownership moves to the platform services, because the
    // counter is empty after the move. It may be read until the services are replaced at the end
    // of the test.
    QLMBeepCounter* beeps = counter.get();
    CPSetPlatformServices(std::move(counter));
    tresor->SetSelectedItems({autoLine, Find(TresorSimuDataItem::kSimulation, simId)});
    EXPECT_TRUE(Enabled(21));
    // Answers yes to the confirmation, without which the deletion would not go ahead.
    presenter.answer = true;
    tresor->DoCommand(21);
    // The mixed selection is not refused as a whole: the automatic operation costs one beep and
    // stays, while the simulation is deleted and its flows leave the balance at 0.
    EXPECT_EQ(beeps->beeps, 1);
    EXPECT_FALSE(compte->GetSimulationsSet()->HasResource(simId));
    EXPECT_EQ(tresor->GetItems().GetCount(), 1u);
    EXPECT_EQ(tresor->Item(1).kind, TresorSimuDataItem::kAuto);
    EXPECT_NEAR(Simulated(Day(1, 1, 2031)), 0, 1e-6);
    // Puts ordinary services back for later tests; beeps must not be read after this.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
}

TEST_F(TresorTest, AmountsSortAsNumbersAndDatesAsDates)
{
    // By text "100" comes before "20" and "05/01/27" before "20/12/26".
    Simulation a = MakeSimulation("100", 1, 1, kTimeUnitMonths);
    a.Set(Simulation::next, Day(20, 12, 2026));
    Simulation b = MakeSimulation("20", 1, 1, kTimeUnitMonths);
    b.Set(Simulation::next, Day(5, 1, 2027));
    AddRecord(compte->GetSimulationsSet(), "A", a);
    AddRecord(compte->GetSimulationsSet(), "B", b);
    Open(true);
    // Each expected first row separates a typed sort from a text sort: 20 before 100 puts B first
    // by amount, and December 2026 before January 2027 puts A first by date. Column 3, the name,
    // serves as control.
    struct Case {
        int16_t column;
        std::string first;
    } cases[] = {{7, "B"}, {4, "A"}, {3, "A"}};
    for (const Case& c : cases) {
        tresor->GetSimuHeader().SortByColumn(c.column, true, 3, true);
        EXPECT_EQ(Cell(1, 3), c.first) << c.column;
    }
}

TEST_F(TresorTest, ClickingTheFirstColumnOfTheListSwitchesTheItemAndTheCurveFollows)
{
    group.decimals = 0;
    const ResID food = AddCategorie(*compte, "Courses", 520);
    CPRecordingListFactory peers;
    Open();
    // The list is built while simulations are still hidden, so its line count below shows that it
    // follows the module when they are loaded.
    QLMCompteTresorSimuListView list(*compte, *tresor, nullptr, nullptr, 3, 0, 0, 400, 200, 0);
    tresor->ShowSimulations(true);
    const uint32_t line = Find(TresorSimuDataItem::kCategorie, food);
    ASSERT_EQ(list.CountLines(), 1);
    Str255 text;
    list.GetCellText(int32_t(line), 3, text);
    EXPECT_EQ(Text(text), "Courses");
    // Column 1 acts as a switch: a click turns the item on and its cell to "S", and the simulated
    // balance moves without a further call. The second click undoes both.
    list.ClickCell(int32_t(line), 1, Point{}, false, 0);
    EXPECT_TRUE(tresor->Item(line).enabled);
    list.GetCellText(int32_t(line), 1, text);
    EXPECT_EQ(Text(text), "S");
    EXPECT_NEAR(Simulated(kToday), 120, 1e-9);
    list.ClickCell(int32_t(line), 1, Point{}, false, 0);
    EXPECT_FALSE(tresor->Item(line).enabled);
    EXPECT_NEAR(Simulated(Day(1, 1, 2031)), 0, 1e-6);
}

TEST_F(TresorTest, TheListColumnsComeBackWithAHiddenColumnStillHidden)
{
    Open();
    QLMCompteTresorSimuHeader& header = tresor->GetSimuHeader();
    header.Refresh();
    // Passes for seven columns or more, so added columns do not break the test.
    ASSERT_EQ(header.CountColumns() > 7 ? 7u : header.CountColumns(), 7u);
    // Turns a column identifier into its present position, or 0 if the column does not exist.
    // Visibility is asked by position, so the lookup comes first.
    const uint32_t amount = header.FindColumn(7);
    ASSERT_NE(amount, 0u);
    EXPECT_TRUE(header.IsColumnVisible(amount));
    header.SetColumnVisible(amount, false);
    // Nothing is called between hiding the column and this, so the layout must be stored when the
    // module is destroyed.
    tresor.reset();
    Str255 name;
    CPResourceSet* indexes = compte->GetSetOfType(CPFourCC("HIER"));
    ASSERT_TRUE(indexes->HasResource(10004));
    EXPECT_EQ(Text(indexes->GetResourceName(10004, name)), "Simulations (colonnes)");

    Open();
    tresor->GetSimuHeader().Refresh();
    EXPECT_FALSE(tresor->GetSimuHeader().IsColumnVisible(tresor->GetSimuHeader().FindColumn(7)));
    // Column 4 was not touched by this test and is hidden as well, so it starts out hidden; column
    // 3 shows that hiding is not general.
    EXPECT_FALSE(tresor->GetSimuHeader().IsColumnVisible(tresor->GetSimuHeader().FindColumn(4)));
    EXPECT_TRUE(tresor->GetSimuHeader().IsColumnVisible(tresor->GetSimuHeader().FindColumn(3)));
}

// ---------------------------------------------------------------------------
// The scroller, the filler, the divider and the pictures behind the views

// A curve with its rule in the module's scroller, 400 x 300, the curve
// widened so that it scrolls across.
class TresorScrollTest : public TresorTest {
protected:
    // Nineteen steps bring the zoom across from 1 to 20 before any view exists. The factory
    // remembers just the latest peer, so each one is picked up right after its view is built;
    // fetching them later would give the rule's peer twice. The layout comes last, once curve and
    // rule are both in the scroller.
    TresorScrollTest()
    {
        Open();
        for (int i = 0; i < 19; ++i)
            tresor->DoCommand(3303);
        scroll = std::make_unique<QLMCompteTresorScrollView>(*compte, *tresor, nullptr, nullptr, 3, 0, 0, 400, 300, 0);
        clip = peers.lastScroller;
        curve = std::make_unique<QLMCompteTresorView>(*compte, *tresor, nullptr, scroll.get(), 4, 80, 0, -1, -1, 0);
        curvePeer = peers.lastView;
        rule = std::make_unique<QLMCompteTresorRuleView>(*compte, *tresor, nullptr, scroll.get(), 5, 0, 0, 80, -1, 0);
        rulePeer = peers.lastView;
        tresor->UpdateLayout();
    }
    // The two inner views leave the scroller and are destroyed before it, and all three go before
    // the base class destroys the module they refer to.
    ~TresorScrollTest() override
    {
        rule->RemoveFromContainer();
        rule.reset();
        curve->RemoveFromContainer();
        curve.reset();
        scroll.reset();
    }
    int16_t Origin() const { return clip->clipOrigin.h; }
    // The selected day from the period's start, and the day of a column.
    int32_t SelectedDay()
    {
        // Measured in days from the start of the scale, so it can be compared with DayOf whatever
        // the zoom.
        CPDate first = 0, last = 0;
        tresor->GetSelectionDates(first, last);
        QLMTresorCurveScale scale;
        tresor->GetCurveScale(scale);
        return CPDaysBetween(scale.start, first);
    }
    // Several columns belong to one day at this zoom, so tests compare days rather than columns.
    int32_t DayOf(int32_t column) const
    {
        QLMTresorCurveScale scale;
        tresor->GetCurveScale(scale);
        return CPDaysBetween(scale.start, tresor->DateOfColumn(column));
    }

    // Declared ahead of the views, so it is destroyed after them. The peer pointers below are not
    // owned here.
    CPRecordingFactory peers;
    std::unique_ptr<QLMCompteTresorScrollView> scroll;
    CPRecordingScroller* clip = nullptr;
    std::unique_ptr<QLMCompteTresorView> curve;
    CPRecordingView* curvePeer = nullptr;
    std::unique_ptr<QLMCompteTresorRuleView> rule;
    CPRecordingView* rulePeer = nullptr;
};

TEST_F(TresorScrollTest, TheCurveScrollsAcrossAndTheRuleStaysLevelAtItsLeft)
{
    EXPECT_EQ(tresor->GetScrollView(), scroll.get());
    EXPECT_EQ(scroll->GetScrollingView(), curve.get());
    EXPECT_EQ(curve->GetScrollerView(), scroll.get());
    EXPECT_FALSE(curvePeer->handleMouseDown) << "the curve takes its own drags";
    EXPECT_EQ(scroll->GetBackgroundColor().red, 0x87AE);
    EXPECT_EQ(scroll->GetBackgroundColor().blue, 0x87AE);
    Rect area;
    scroll->GetContentRect(area);
    EXPECT_EQ(area.left, 80) << "the rule's width is not scrolled over";
    const int16_t width = tresor->GetCurveRequest().width;
    // The scrolling checks need a curve much wider than the 320 pixels left beside the rule, so
    // the test stops here if the zoom did not widen it.
    ASSERT_GT(width, 1000);
    // The document holds the rule's 80 pixels and then the curve.
    EXPECT_EQ(clip->GetDocumentFrame().Width(), width + 80);

    curve->ScrollTo(200, 30, false);
    EXPECT_EQ(Origin(), 200);
    EXPECT_EQ(clip->clipOrigin.v, 30);
    // Scrolled by 200, the curve's peer sits at 80 + 200 = 280 in the document and shows its
    // content from 200 on, so it starts right of the rule.
    EXPECT_EQ(curvePeer->frame.left, 280);
    EXPECT_EQ(curvePeer->boundsOrigin.h, 200);
    EXPECT_EQ(rulePeer->frame.left, 200) << "at the left of what shows";
    EXPECT_EQ(rulePeer->boundsOrigin.h, 0);
    EXPECT_EQ(rulePeer->boundsOrigin.v, 0) << "it goes up and down with the document";
    EXPECT_EQ(rulePeer->frame.Height(), curvePeer->frame.Height());

    // A new layout takes the scroller back to its origin.
    tresor->DoCommand(3304);
    EXPECT_EQ(Origin(), 0);
    EXPECT_EQ(rulePeer->frame.left, 0);
}

// An expense of 999999999999,99: the curve, whose zoom would draw it some thousand million pixels tall, fits its
// pane, its zero line and every step of its graduation within it, never a height wrapped round to another.
TEST_F(TresorScrollTest, ACurveOfFifteenDigitsFitsItsPaneWithItsGraduation)
{
    AddOp(*compte, -999999999999.99, kOpPointe, Day(2, 3, 2026));
    tresor->UpdateLayout();
    const QLMTresorCurveScale& scale = tresor->GetScale();
    ASSERT_LT(scale.bottom, -999999999999.0);
    EXPECT_GT(scale.height, 100);
    EXPECT_LE(scale.height, 300);
    // The step furthest up lies at zero − stepsAbove × stepHeight and the one furthest down at
    // zero + stepsBelow × stepHeight. Both have to fall between 0 and the height, and a step
    // height of 0 would pile them all on the zero line.
    const QLMTresorGraduation g = tresor->MakePainter().ComputeGraduation();
    EXPECT_GT(g.stepHeight, 0);
    EXPECT_GE(g.zero - g.stepsAbove * g.stepHeight, 0) << "the top step within the curve";
    EXPECT_LE(g.zero + g.stepsBelow * g.stepHeight, scale.height) << "the bottom step within the curve";
}

TEST_F(TresorScrollTest, DraggingOutsideScrollsOnePixelTowardsTheMouseWithinTheCurve)
{
    const int16_t width = tresor->GetCurveRequest().width;
    Rect area;
    scroll->GetContentRect(area);
    const int16_t shown = area.Width();
    // A drag outside moves the origin by one pixel a call, however far out the mouse is: from 100,
    // a mouse at 90 gives 99. At either end the origin stays put and the column is held between 0
    // and width − 1.
    struct Case {
        int16_t from;  // the scroller's origin before the step
        int16_t mouse; // in the curve's content
        int16_t to;
        int32_t column;
    } cases[] = {
        {100, 150, 100, 150},                                            // inside: no scroll, the column under it
        {100, 90, 99, 90},                                               // left of what shows
        {100, int16_t(100 + shown + 20), 101, 100 + shown + 20},         // right of it
        {0, -20, 0, 0},                                                  // never before the first day
        {int16_t(width - shown), int16_t(width + 50), int16_t(width - shown), width - 1}, // nor after the last
    };
    for (const Case& c : cases) {
        // Each case sets its own origin, so none depends on where the last one stopped.
        curve->ScrollTo(c.from, 0, false);
        curve->MouseDragged(Point{10, c.mouse}, 0);
        EXPECT_EQ(Origin(), c.to) << c.from << " " << c.mouse;
        EXPECT_EQ(SelectedDay(), DayOf(c.column)) << c.from << " " << c.mouse;
    }
    // A press where the curve was scrolled selects the column under the mouse.
    curve->ScrollTo(300, 0, false);
    CPNullGraphicEnv env;
    // The point gives the vertical place first. Column 320 is 20 pixels into what shows from 300,
    // and a press in view must leave the origin alone.
    curve->HandleActivatedClick(env, Point{10, 320}, 0);
    EXPECT_EQ(SelectedDay(), DayOf(320));
    EXPECT_EQ(Origin(), 300);
}

// At the least zooms the curve fills its scroller beside the rule, whatever the
// scroller's size; a zoom multiplies that size and scrolls that way, the bar's
// room left across; a resize keeps the chosen dates.
TEST_F(TresorTest, TheCurveFillsItsScrollerAndTheZoomsMultiplyThatSize)
{
    CPRecordingFactory peers;
    AddOp(*compte, 2500, kOpPointe, Day(10, 2, 2026));
    Open();
    QLMCompteTresorScrollView scroll(*compte, *tresor, nullptr, nullptr, 3, 0, 0, 1000, 400, 0);
    QLMCompteTresorView curve(*compte, *tresor, nullptr, &scroll, 4, 80, 0, -1, -1, 0);
    QLMCompteTresorRuleView rule(*compte, *tresor, nullptr, &scroll, 5, 0, 0, 80, -1, 0);
    tresor->UpdateLayout();
    // GetCurveWidth is one less than the width compared here, hence the added 1.
    const auto size = [&] {
        QLMTresorCurveScale scale;
        tresor->GetCurveScale(scale);
        return std::pair<int, int>(tresor->GetCurveWidth() + 1, scale.height);
    };
    // One pixel of slack either way covers the rounding of dates and amounts to whole pixels.
    const auto near = [](std::pair<int, int> got, int width, int height) {
        return std::abs(got.first - width) <= 1 && std::abs(got.second - height) <= 1;
    };
    // A scroller of 1000 by 400 less the rule's 80 leaves 920 by 400.
    EXPECT_TRUE(near(size(), 920, 400)) << size().first << " x " << size().second;
    EXPECT_EQ(curve.GetContentWidth(), tresor->GetCurveRequest().width);
    EXPECT_EQ(rule.GetContentHeight(), tresor->GetCurveRequest().height);

    tresor->SetSelectionDates(Day(3, 2, 2026), Day(20, 4, 2026));
    // The resize alone must refit the curve: 1600 − 80 = 1520 across and 700 high, with no call to
    // UpdateLayout.
    scroll.SetSize(1600, 700, false);
    EXPECT_TRUE(near(size(), 1520, 700)) << size().first << " x " << size().second;
    CPDate first = 0, last = 0;
    ASSERT_TRUE(tresor->GetSelectionDates(first, last));
    EXPECT_EQ(RecordCompareDays(first, Day(3, 2, 2026)), 0);
    EXPECT_EQ(RecordCompareDays(last, Day(20, 4, 2026)), 0);
    // A click at a day's column selects that day on the widened curve.
    CPNullGraphicEnv env;
    // Goes from a date to its column and back through a click, so the two conversions have to
    // agree on the new width.
    curve.HandleActivatedClick(env, Point{10, tresor->ColumnOfDate(Day(8, 5, 2026))}, 0);
    tresor->GetSelectionDates(first, last);
    EXPECT_EQ(RecordCompareDays(first, Day(8, 5, 2026)), 0);

    // Zoom 2 doubles the width to 3040, and the bar that now runs across takes 16 of the height,
    // leaving 684.
    tresor->DoCommand(3303);
    EXPECT_TRUE(near(size(), 2 * 1520, 700 - 16)) << size().first << " x " << size().second;
    tresor->DoCommand(3304);
    // With the zoom across back at 1, one step up makes the curve taller than 700. The bar is now
    // at the side, so the width gives up 16 instead.
    tresor->DoCommand(3305);
    EXPECT_GT(size().second, 700);
    EXPECT_TRUE(near(size(), 1520 - 16, size().second)) << size().first;
    // A scroller smaller than the zoom's curve scrolls it as before.
    for (int i = 0; i < 3; ++i)
        tresor->DoCommand(3306);
    // The pane is now smaller than what the zoom itself asks for, so filling no longer applies: a
    // day is one pixel wide again and the height follows the vertical scale.
    scroll.SetSize(200, 50, false);
    QLMTresorCurveScale scale;
    tresor->GetCurveScale(scale);
    EXPECT_DOUBLE_EQ(tresor->GetDayWidth(), 1.0);
    // With room for the rule's labels above and below.
    EXPECT_EQ(scale.height, int16_t((scale.top - scale.bottom) * scale.verticalScale + 20));
    // The inner views are taken out of the scroller before the locals are destroyed.
    rule.RemoveFromContainer();
    curve.RemoveFromContainer();
}

TEST_F(TresorTest, TheFillerAndTheDividerRecordThemselvesAndTheDividerKeepsItsPlace)
{
    CPRecordingFactory peers;
    WindowMaker maker;
    Open();
    {
        // The block ends the views while the module is still alive, so the checks after it can see
        // that each one cleared its pointer in the module.
        QLMCompteTresorViewDivider divider(*tresor, nullptr, nullptr, 1, 0, 0, 600, 700, 0);
        QLMCompteTresorFillerView filler(*tresor, nullptr, nullptr, 2, 0, 0, 15, 15, 0);
        // Its container is the divider, which takes it as first pane; the second stays empty until
        // a simulations list is made.
        QLMCompteTresorScrollView scroll(*compte, *tresor, nullptr, &divider, 1, 0, 0, 600, 300, 0);
        EXPECT_EQ(tresor->GetDivider(), &divider);
        EXPECT_EQ(tresor->GetFillerView(), &filler);
        EXPECT_EQ(divider.GetFirstPane(), &scroll);
        EXPECT_EQ(divider.GetSecondPane(), nullptr) << "no simulations list yet";
        EXPECT_EQ(divider.GetMinimumPaneSize(1), 100);
        EXPECT_EQ(divider.GetMinimumPaneSize(2), 100);

        tresor->OpenTresor(nullptr);
        EXPECT_EQ(divider.GetDividerPosition(1), 200) << "the settings' position";
        // The position is stored when the treasury is closed, so the setting is read after
        // CloseTresor.
        divider.SetDividerPosition(1, 260);
        tresor->CloseTresor();
        EXPECT_EQ(tresor->GetPrefs().Get(QLMCompteTresorPrefs::simuOffset), 260);
        scroll.RemoveFromContainer();
    }
    EXPECT_EQ(tresor->GetDivider(), nullptr);
    EXPECT_EQ(tresor->GetFillerView(), nullptr);
    EXPECT_EQ(tresor->GetScrollView(), nullptr);
}

// The pictures a view draws, by name and place, and the plain fills.
class PictureRecorder : public QLMLineRecorder {
public:
    // Notes the picture instead of loading it, copying the name into a string of its own.
    void DrawImageNamed(ConstStringPtr name, const Rect& r) override
    {
        pictures.emplace_back(std::string(CPPStringView(name)), r);
    }
    void PaintRect(const Rect& r) override { painted.push_back(r); }
    bool IsDarkMode() const override { return dark; }
    // The place of a picture, or an empty rectangle.
    Rect Place(const std::string& name) const
    {
        // The first picture of that name wins. One that was not drawn gives an all-zero rectangle,
        // which differs from each place the tests expect.
        for (const auto& [n, r] : pictures)
            if (n == name)
                return r;
        return Rect{};
    }
    std::vector<std::pair<std::string, Rect>> pictures;
    std::vector<Rect> painted;
    // Set by a test before drawing; the views ask for it through IsDarkMode.
    bool dark = false;
};

bool Same(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST_F(TresorTest, TheHeaderAndTheRuleDrawTheirPicturesOnScreenOnly)
{
    CPRecordingFactory peers;
    Open();
    QLMCompteTresorHeaderView header(*compte, *tresor, nullptr, nullptr, 2, 0, 0, 500, 40, 0);
    QLMCompteTresorRuleView rule(*compte, *tresor, nullptr, nullptr, 5, 0, 0, 80, 300, 0);
    tresor->UpdateLayout();

    PictureRecorder panel;
    header.Draw(panel, Rect{});
    EXPECT_TRUE(Same(panel.Place("slidingPanel_back.png"), Rect{0, 0, 40, 500}));
    // The panel inset by 5 across and 6 down, its corners 5 by 5 whatever the width.
    EXPECT_TRUE(Same(panel.Place("slidingPanel_tl.png"), Rect{6, 5, 11, 10}));
    // The panel's lower right corner is at 500 − 5 = 495 and 40 − 6 = 34, so the 5 by 5 picture
    // starts at 490 and 29. The centre fills what the corners leave.
    EXPECT_TRUE(Same(panel.Place("slidingPanel_br.png"), Rect{29, 490, 34, 495}));
    EXPECT_TRUE(Same(panel.Place("slidingPanel_c.png"), Rect{11, 10, 29, 490}));
    EXPECT_FALSE(panel.texts.empty());

    // The whole rule, also under a shorter curve.
    const Rect bounds{0, 0, std::max<int16_t>(rule.GetContentHeight(), 300), 80};
    PictureRecorder screen;
    rule.Draw(screen, Rect{});
    ASSERT_EQ(screen.pictures.size(), 1u);
    EXPECT_EQ(screen.pictures[0].first, "picture_treso_rule_bkg.tiff");
    EXPECT_TRUE(Same(screen.pictures[0].second, bounds));
    EXPECT_TRUE(screen.painted.empty());

    PictureRecorder dark;
    dark.dark = true;
    rule.Draw(dark, Rect{});
    EXPECT_TRUE(dark.pictures.empty());
    ASSERT_EQ(dark.painted.size(), 1u) << "a plain fill in dark mode";
    EXPECT_TRUE(Same(dark.painted[0], bounds));

    PictureRecorder printed;
    // On paper neither the picture nor the plain fill may appear, but the lines and labels still
    // must.
    rule.PrintBand(printed, bounds);
    EXPECT_TRUE(printed.pictures.empty());
    EXPECT_TRUE(printed.painted.empty());
    EXPECT_FALSE(printed.points.empty()) << "the graduation is printed";
}

// The pen's red at each move and each text.
class ColourRecorder : public QLMLineRecorder {
public:
    // Keeping the red part is enough, as the colours set by the test differ in red and have no
    // green or blue.
    void SetForeColor(uint16_t red, uint16_t, uint16_t) override { current = red; }
    void MoveTo(int16_t h, int16_t v) override
    {
        // The base class still records the point, so moves and colours stay in step, one colour
        // for each move.
        QLMLineRecorder::MoveTo(h, v);
        atMoves.push_back(current);
    }
    void DrawStringAt(int16_t h, int16_t v, ConstStringPtr text) override
    {
        QLMLineRecorder::DrawStringAt(h, v, text);
        atTexts.push_back(current);
    }
    uint16_t current = 0;
    std::vector<uint16_t> atMoves, atTexts;
};

TEST_F(TresorTest, CurvesAndFiguresTakeTheGroupsColourEntries)
{
    // Entries 3 (final), 4 (real) and 5 (bank) defined, 6 (simulation) not.
    group.colors[3] = CPRGBColor{0x3333, 0, 0};
    group.colors[4] = CPRGBColor{0x4444, 0, 0};
    group.colors[5] = CPRGBColor{0x5555, 0, 0};
    CPRecordingFactory peers;
    // Simulations are on so that the fourth figure, whose colour entry is not defined, is drawn as
    // well.
    Open(true);
    QLMCompteTresorHeaderView header(*compte, *tresor, nullptr, nullptr, 2, 0, 0, 800, 40, 0);
    QLMCompteTresorView curve(*compte, *tresor, nullptr, nullptr, 4, 0, 0, 600, 300, 0);
    tresor->UpdateLayout();

    ColourRecorder figures;
    header.Draw(figures, Rect{});
    // "Date : …" as it was, then bank, real, final; the simulation keeps the last colour.
    ASSERT_EQ(figures.atTexts.size(), 5u);
    EXPECT_EQ(figures.atTexts[1], 0x5555);
    EXPECT_EQ(figures.atTexts[2], 0x4444);
    EXPECT_EQ(figures.atTexts[3], 0x3333);
    // An undefined entry leaves the pen as it is, so the simulated figure takes the colour of the
    // final one drawn just before it.
    EXPECT_EQ(figures.atTexts[4], 0x3333);

    ColourRecorder curves;
    curve.Draw(curves, Rect{});
    const std::vector<uint16_t> order{0x3333, 0x4444, 0x5555};
    // Looks for the three colours as neighbours anywhere in the list, since the grid and axes may
    // add moves of their own before or after. Finding them side by side also proves that each
    // curve is a single stroke.
    EXPECT_NE(std::search(curves.atMoves.begin(), curves.atMoves.end(), order.begin(), order.end()),
              curves.atMoves.end())
        << "final, real and bank curves each in its entry";
    EXPECT_EQ(curves.current, 0) << "the pen is black again after the curves";
}

} // namespace
