// The VAT family's justification (3123) and declarations (3124): where the
// justification's parameters come from, what accepting them leaves in the
// group, and the declarations' strip, menus and empty list.
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDeclarationsTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeJustificationTVADisplay.h"

#include "app/QLMDisplayState.h"
#include "business/reports/QLMTVAReport.h"
#include "core/CPDate.h"
#include "mainwindow/framework/QLMDevisesPopUpButton.h"
#include "ui/CPButton.h"
#include "ui/CPViewToolbarView.h"

#include "records/UserCompteRecords.h"
#include "storage/CPResourceSet.h"
#include "ui/CPGraphicContextBuilder.h"
#include "ui/tables/CPTableView.h"

#include "tests/mainwindow/QLMGroupeDisplayFixture.h"
#include "tests/mainwindow/QLMPreviewDisplayFixture.h"
#include "tests/ui/CPMeasuringFactory_T.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPRecordingPopUp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace file_qlm_main_window_groupe_tva_displays_test {

// Starts from the report's defaults and overrides only the two ends of the period, the accounts
// byte and the sort flag, so a field not named here keeps what InitQLMTVAReportInfos gives it.
QLMTVAReportInfos Period(CPDate first, CPDate last, uint8_t accounts)
{
    QLMTVAReportInfos infos;
    InitQLMTVAReportInfos(infos);
    infos.Set(QLMTVAReportInfos::debut, first);
    infos.Set(QLMTVAReportInfos::fin, last);
    infos.Set(QLMTVAReportInfos::whichRudavar, accounts);
    infos.Set(QLMTVAReportInfos::sortByDateTva, uint8_t(1));
    return infos;
}

// The assistant counted instead of shown.
class CountedJustification : public QLMMainWindowGroupeJustificationTVADisplay {
public:
    using QLMMainWindowGroupeJustificationTVADisplay::QLMMainWindowGroupeJustificationTVADisplay;
    // Nothing is answered here, so the display stays as if the assistant were still open. A test
    // that wants an answer calls DialogClosed itself.
    void ChooseParameters() override { ++asked; }
    int asked = 0;
};

// The tests of 3122, 3121 and 3124 go through the registered makers and the fixture's window. The
// justification is built by hand in a preview window, because its assistant has to be the counted
// one.
class GroupeTVADisplays : public QLMGroupeDisplayTest {
protected:
    GroupeTVADisplays()
    {
        QLMMainWindowGroupeCalculTVADisplay::Register(application.GetDisplayMakers());
        QLMMainWindowGroupeDeclarationsTVADisplay::Register(application.GetDisplayMakers());
    }
    // Both flags start false and the return value is ignored, so a command the display doesn't
    // handle reads as not marked.
    static bool Marked(QLMMainWindowGroupeCalculTVADisplay& handler, CPCommandID command)
    {
        bool enabled = false, marked = false;
        handler.GetCommandStatus(command, enabled, marked);
        return marked;
    }
    // Reads the menus recorded by the test factory. An unknown id gives an empty list, which the
    // callers catch by checking the size before they index it.
    std::vector<std::string> ItemsOf(int16_t id) const
    {
        for (const auto& menu : factory.titled.menus)
            if (menu.id == id)
                return menu.items;
        return {};
    }
    // Built as the factory builds it in a container's main window, then shown as the window shows it.
    std::unique_ptr<CountedJustification> MakeJustification(const QLMDisplayState* state)
    {
        // A display shown again gets its state through ApplyDisplayState, one shown for the first
        // time gets Refresh. Only one of the two is called, so a rendering or a question is
        // counted once for each showing.
        auto display = std::make_unique<CountedJustification>(*shown.window, 6, 3123, *shown.area, *face, group);
        if (state)
            display->ApplyDisplayState(*state);
        else
            display->Refresh();
        return display;
    }
    // Compares the two ends of the period and the accounts byte only. A difference in
    // sortByDateTva goes unnoticed, so these checks say nothing about the sort.
    static bool SameDates(const QLMTVAReportInfos& a, const QLMTVAReportInfos& b)
    {
        return CPDatesEqual(a.Get(QLMTVAReportInfos::debut), b.Get(QLMTVAReportInfos::debut), false) &&
               CPDatesEqual(a.Get(QLMTVAReportInfos::fin), b.Get(QLMTVAReportInfos::fin), false) &&
               a.Get(QLMTVAReportInfos::whichRudavar) == b.Get(QLMTVAReportInfos::whichRudavar);
    }

    // Counts the renderings. It is declared before the window, hence built before it and destroyed
    // after it, so it is there for as long as the window's displays may render.
    QLMTestPDFService pdf;
    QLMPreviewDisplayWindow shown{"qlm-groupe-tva-displays-"};
};

// The choice of the parameters when the display is shown: pending ones, then the state's, else the assistant.
TEST_F(GroupeTVADisplays, TheJustificationTakesThePendingPeriodThenItsStateElseAsks)
{
    // The pending period is the second quarter and the state's is the fourth, so the dates found
    // in the report tell which of the two sources was used.
    const QLMTVAReportInfos pending = Period(CPMakeDate(1, 4, 2025), CPMakeDate(30, 6, 2025), 0);
    const QLMTVAReportInfos kept = Period(CPMakeDate(1, 10, 2025), CPMakeDate(31, 12, 2025), 0);
    // Taken from a fresh report on the same group rather than written as dates, so the expected
    // values follow whatever the group gives a new report.
    const QLMTVAReportInfos defaults = QLMTVAReport(group, nullptr).GetInfos();
    struct Case {
        const char* shown;
        bool withState, stateHasParameters, pending;
        int asked;
        const QLMTVAReportInfos* used; // null: the report keeps its defaults
    } cases[] = {
        {"first, pending", false, false, true, 0, &pending},
        {"first, none pending", false, false, false, 1, nullptr},
        {"again, pending beside a state", true, true, true, 0, &pending},
        {"again, the state's", true, true, false, 0, &kept},
        {"again, a state without parameters", true, false, false, 1, nullptr},
    };
    // In the third case both sources are present: the pending April to June must win over the
    // state's October to December, with no question asked.
    for (const Case& c : cases) {
        // All five cases share one window. A value left over from an earlier case would be taken
        // by the next one, which is why each case ends by checking that none remains.
        if (c.pending)
            shown.window->SetHandOverValue(pending);
        QLMDisplayState state;
        // The period is filled in every time and only the byte changes. The last case thus proves
        // that the byte decides, and not the presence of dates in the state.
        state.reportByte = c.stateHasParameters ? 1 : 0;
        state.reportPeriod = kept;
        // The counter runs on from case to case, so each case compares with the count before its
        // own display was made.
        const int before = pdf.renderings;
        auto display = MakeJustification(c.withState ? &state : nullptr);
        EXPECT_EQ(display->asked, c.asked) << c.shown;
        EXPECT_TRUE(SameDates(display->GetReport().GetInfos(), c.used ? *c.used : defaults)) << c.shown;
        // The two cases that ask must add no rendering: with the assistant unanswered there are no
        // parameters to render yet.
        EXPECT_EQ(pdf.renderings, before + (c.used ? 1 : 0)) << c.shown << ": rendered once parameters are taken";
        QLMTVAReportInfos left;
        EXPECT_FALSE(shown.window->TakeHandOverValue(left)) << c.shown << ": the pending ones are taken once";
    }
}

// Follows one display through its dialog's outcomes: left without an answer, cancelled, accepted,
// then asked again. The counters are never reset, so the numbers expected below are totals since
// the display was made.
TEST_F(GroupeTVADisplays, AcceptedParametersGoToTheGroupAndEveryStateCarriesThem)
{
    // The accounts byte is 2 here, where the previous test uses 0. SameDates compares it too, so
    // losing it on the way to the group or the state would fail.
    const QLMTVAReportInfos q3 = Period(CPMakeDate(1, 7, 2025), CPMakeDate(30, 9, 2025), 2);
    auto display = MakeJustification(nullptr);
    ASSERT_EQ(display->asked, 1);
    // Left while the assistant had been cancelled: the state carries the defaults, so no dialog next time.
    std::unique_ptr<QLMDisplayState> state = display->NewDisplayState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->reportByte, 1);
    EXPECT_TRUE(SameDates(state->reportPeriod, QLMTVAReport(group, nullptr).GetInfos()));

    // Cancelled: nothing changes.
    display->DialogClosed(1, q3, false);
    // Zero is the total so far: neither the first showing, which only asked, nor the cancelled
    // dialog rendered anything.
    EXPECT_EQ(pdf.renderings, 0);
    QLMTVAReportInfos stored;
    group.GetTVAReportInfos(stored);
    EXPECT_FALSE(SameDates(stored, q3));
    // Accepted: the report, the group's record 1034 and a rendering.
    display->DialogClosed(1, q3, true);
    // The group is read again after the dialog, because stored is a copy filled by the previous
    // call.
    group.GetTVAReportInfos(stored);
    EXPECT_TRUE(SameDates(stored, q3));
    EXPECT_TRUE(SameDates(display->GetReport().GetInfos(), q3));
    EXPECT_EQ(pdf.renderings, 1);
    state = display->NewDisplayState();
    EXPECT_TRUE(SameDates(state->reportPeriod, q3));

    // "Réglages" asks at any time.
    EXPECT_TRUE(display->DoCommand(941));
    // One question from the first showing and one from the command. Accepting the dialog in
    // between must not have asked again.
    EXPECT_EQ(display->asked, 2);
}

// The group double has no declarations, so this test covers the frame around the list: the menus
// added and removed, and the strip's buttons in their order.
TEST_F(GroupeTVADisplays, TheDeclarationsListUnderItsStripAndMenus)
{
    auto* display = dynamic_cast<QLMMainWindowGroupeDeclarationsTVADisplay*>(Show(3124));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->CountLinesLoaded(), 0u) << "a group without declarations lists none";
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9200, 3}));
    EXPECT_EQ(factory.titled.TitleOf(9200), "Declaration de TVA");
    // The order is part of the check, since the buttons are compared by index: the delete command
    // 952 stands before the edit command 951.
    const struct {
        const char* toolTip;
        CPCommandID command;
    } buttons[] = {{"Ajouter une déclaration de TVA", 950},
                   {"Supprimer une déclaration de TVA", 952},
                   {"Modifier une déclaration de TVA", 951},
                   {"Trier par ordre alphabétique", 955},
                   {"Présentation d'origine", 600}};
    // This local list hides the fixture's preview window of the same name for the rest of the
    // test.
    std::vector<CPButton*> shown;
    CPViewToolbarView& strip = display->GetToolbar();
    // Panes are numbered from 1. Those that aren't buttons are skipped, so the index in the list
    // is a button's rank and not its pane number.
    for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (strip.GetPaneAt(i, pane))
            if (auto* button = dynamic_cast<CPButton*>(pane))
                shown.push_back(button);
    }
    // Must stop the test on a mismatch: the loop below runs over the buttons found and would read
    // past the expected table if there were more of them.
    ASSERT_EQ(shown.size(), std::size(buttons));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->GetCommand(), buttons[i].command) << i;
        // The tool tip is read from the recording peer made by the test factory, as it was handed
        // to the platform side.
        auto* peer = dynamic_cast<CPRecordingButton*>(shown[i]->GetButton());
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->toolTip, buttons[i].toolTip) << i;
    }
    // Left: the menu goes with it.
    display->RemoveMenus();
    // Menu 1000 goes along with 9200, which leaves only the three menus that don't depend on the
    // display.
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 3}));
}

// Runs in phases on one window: menus, strip, value lines, disabled commands, then the two ways
// out. The order matters, because the ways out replace the display that the earlier phases use.
TEST_F(GroupeTVADisplays, TheReturnsStripMenusAndValueLinesAndItsWayToTheOtherSegments)
{
    // 3121 comes last on purpose or not, but the phases below work on it: they fetch the display
    // the window is left with after this loop.
    for (int16_t id : {3122, 3121}) {
        auto* display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(Show(id));
        ASSERT_NE(display, nullptr) << id;
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 5600, 3})) << id;
        EXPECT_EQ(factory.titled.TitleOf(5600), "TVA");
        const std::vector<std::string> edit = ItemsOf(2);
        // Stops the test if the menu is shorter, since the ninth item is read by index just below.
        ASSERT_EQ(edit.size(), 11u) << "\"Édition\" from 5601";
        EXPECT_EQ(edit[8], "Justification…");
        EXPECT_EQ(ItemsOf(5600).size(), 9u);
    }
    auto* display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(window->GetDisplay());
    ASSERT_NE(display, nullptr);

    // The two push buttons from the left, then the pop-up and the fitting button from the right.
    CPViewToolbarView& strip = *display->GetToolbar();
    // Items and panes are counted apart: the four items are checked here, while the loop walks the
    // panes because only they have frames to measure.
    EXPECT_EQ(strip.CountItems(), 4u);
    std::vector<std::pair<std::string, int16_t>> pushes;
    Rect fit{};
    for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        if (!strip.GetPaneAt(i, pane))
            continue;
        Rect frame;
        pane->GetFrame(frame);
        if (auto* button = dynamic_cast<CPButton*>(pane)) {
            // 909 is kept out of the list because it is packed from the right. The list then holds
            // only the buttons packed from the left, in pane order, each with its width.
            if (button->GetCommand() == 909)
                fit = frame;
            else
                pushes.emplace_back(std::to_string(button->GetCommand()), int16_t(frame.right - frame.left));
        }
    }
    EXPECT_EQ(pushes, (std::vector<std::pair<std::string, int16_t>>{{"3953", 140}, {"3903", 140}}));
    ASSERT_NE(display->GetCurrencyPopUpOfStrip(), nullptr);
    EXPECT_EQ(display->GetCurrencyPopUpButton(), display->GetCurrencyPopUpOfStrip()) << "the template reads it";
    // The frame starts zeroed, so a strip without button 909 would give a width of 0 and fail
    // here.
    EXPECT_EQ(fit.right - fit.left, 50);
    // 280 is the width of the two push buttons together, 2 × 140, so the fitting button must start
    // beyond both.
    EXPECT_GT(fit.left, 280) << "packed from the right edge";

    // Declared off takes the outstanding off; outstanding on takes the declared on.
    struct Step {
        // Each step gives the command sent, the marks then expected on 3900 and 3901, and the
        // values in a cell: one found value plus one for each mark. The first step goes from 1 to
        // 3, because 3901 brings 3900 with it. Each step starts from the marks left by the one
        // before.
        CPCommandID command;
        bool declared, outstanding;
        int16_t values;
    } steps[] = {{3901, true, true, 3}, {3900, false, false, 1}, {3900, true, false, 2}, {3901, true, true, 3}};
    // From one value a cell, whatever the group kept.
    if (Marked(*display, 3900))
        display->DoCommand(3900);
    // One command is enough to get here: taking 3900 off takes 3901 off with it, so a group that
    // kept three values also comes down to one.
    EXPECT_EQ(QLMCountTVAValues(display->GetSettings()), 1);
    for (const Step& step : steps) {
        EXPECT_TRUE(display->DoCommand(step.command));
        EXPECT_EQ(Marked(*display, 3900), step.declared) << step.command;
        EXPECT_EQ(Marked(*display, 3901), step.outstanding) << step.command;
        EXPECT_EQ(QLMCountTVAValues(display->GetSettings()), step.values) << step.command;
    }
    // Nothing selected: no justification, declaration or carried gap.
    for (CPCommandID command : {3950, 3953, 3954}) {
        // Starts true so that a handler which leaves the flag untouched fails the check instead of
        // passing by default.
        bool enabled = true, marked = false;
        display->GetCommandStatus(command, enabled, marked);
        EXPECT_FALSE(enabled) << command;
    }

    // A period's justification: pending in the main window, then 3123 at the next idle tick.
    const QLMTVAReportInfos q2 = Period(CPMakeDate(1, 4, 2025), CPMakeDate(30, 6, 2025), 1);
    display->ShowJustification(q2);
    // The call only leaves the period in the window and asks for the change. The display must
    // still be in place when its own method returns, and the idle tick below makes the switch.
    EXPECT_EQ(window->GetDisplay(), display) << "after the command returned";
    QLMTVAReportInfos pending;
    // Taking the period here empties the window's slot, so 3123 opens at the tick with nothing
    // pending. That is why only its id is checked below.
    ASSERT_TRUE(window->TakeHandOverValue(pending));
    EXPECT_TRUE(SameDates(pending, q2));
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 3123);

    // "Déclarations…" builds the declarations afresh, the return's menus gone.
    display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(Show(3122));
    ASSERT_NE(display, nullptr);
    // The switch waits for the idle tick here as well, so the display isn't used after that tick:
    // the checks ask the window again.
    EXPECT_TRUE(display->DoCommand(3902));
    window->GetRootView().SpendIdleTime();
    EXPECT_EQ(window->GetDisplayId(), 3124);
    EXPECT_NE(dynamic_cast<QLMMainWindowGroupeDeclarationsTVADisplay*>(window->GetDisplay()), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 9200, 3}));
}

// Texts measured as a fixed-width font would measure them: 7 points a character.
using MeasuringFactory = CPMeasuringFactory_T<QLMGroupeTestFactory>;

// The layouts double that also keeps the VAT declarations ('DTVA').
class DeclaringGroup : public QLMLayoutsTestGroup {
public:
    using QLMLayoutsTestGroup::QLMLayoutsTestGroup;
    // Serves the 'DTVA' set from this class and leaves the other types to the base double. The set
    // is made at the first request and kept, so a declaration written through one call is found by
    // the next.
    CPResourceSet* FindGroupSet(ResType type) const override
    {
        if (type != CPFourCC("DTVA"))
            return QLMLayoutsTestGroup::FindGroupSet(type);
        // The lookup is const but has to create the set, hence the const_cast here and the mutable
        // member below.
        if (!fDeclarations)
            fDeclarations = const_cast<DeclaringGroup*>(this)->NewGroupSet(type, GetStorage());
        // The group keeps ownership, so the pointer is good only while the group lives.
        return fDeclarations.get();
    }

private:
    mutable std::unique_ptr<CPResourceSet> fDeclarations;
};

// A professional account of the group with a sale at 20 % and one at 10 %.
class GroupeTVAReturn : public QLMGroupeDisplayTestT<MeasuringFactory, DeclaringGroup> {
protected:
    GroupeTVAReturn()
    {
        QLMMainWindowGroupeCalculTVADisplay::Register(application.GetDisplayMakers());
        // Currency 1 is added only when missing, so a double that already has it keeps its own
        // record.
        if (!group.GetDevisesSet()->HasResource(1))
            AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        const ResID id = group.AddCompte(spec, 0);
        // The record is read as AddCompte left it, changed in one byte and written back. Writing a
        // fresh record instead would wipe the account's other fields.
        UserCompte record;
        CPResourceSet& comptes = *group.GetRudavarSet();
        comptes.TryReadResource(id, &record, int32_t(sizeof(record)));
        record.Set(UserCompte::pro, uint8_t(1));
        comptes.WriteResource(id, &record, int32_t(sizeof(record)));
        compte.OpenDocument();
        // The kind of rate, 1 or 2, picks the rows of the return: kind 1 fills the normal rate's
        // rows 7 and 8, kind 2 the reduced rate's rows 9 and 10.
        normal = Rate("Ventes 20", 20, 1);
        reduced = Rate("Ventes 10", 10, 2);
    }
    ResID Rate(const char* name, double taux, uint8_t typeOfTaux)
    {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        rate.Set(TauxTVA::affectation, uint8_t(1));
        rate.Set(TauxTVA::typeOfTaux, typeOfTaux);
        rate.Set(TauxTVA::typeOfTVA, uint8_t(1));
        // Despite the helper's name, the rate goes into the account's own set. The returned id is
        // what a sale carries to point at its rate.
        return AddGroupRecord(*compte.GetTauxTVASet(), name, rate);
    }
    // The amount includes the VAT, and the VAT is given rather than computed, so the caller must
    // keep the two consistent: 306.00 with 51.00 leaves a base of 255.00, of which 51.00 is 20 %.
    void Sale(CPDate date, double montant, ResID rate, double tva)
    {
        Operation op;
        InitOperation(op);
        op.Set(Operation::montant, montant);
        op.Set(Operation::date, date);
        // The month is stored beside the date and has to agree with it: 30 December 2026 gives 12.
        op.Set(Operation::mois, int16_t(CPGetMonth(date)));
        op.Set(Operation::status, uint8_t(kOpEngage));
        op.Set(Operation::tva, int16_t(rate));
        op.Set(Operation::montantTva, tva);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    // The text of the view's cell (table row = display line), value line k.
    static std::string Cell(CPTableView& view, int16_t line, int16_t column, int16_t k)
    {
        // Starts as an empty string, so a cell for which the table writes no text reads as "",
        // which is what the checks on undeclared values expect.
        Str255 text = {0};
        RGBColor colour;
        uint8_t style = 0, align = 0;
        view.GetTable()->GetCellText(line, column, k, text, &colour, &style, &align);
        return std::string(CPPStringView(text));
    }
    // Kind 0 is the header of the row titles and kind 1 that of the periods. The text is converted
    // to UTF-8 because the titles have accents and are compared with UTF-8 literals.
    static std::string Title(CPTableView& view, int16_t kind, int16_t index)
    {
        Str255 text = {0};
        bool extra = false;
        RGBColor colour;
        view.GetHeaderView(kind)->GetHeader()->GetItemTitle(index, text, &extra, &colour);
        return CPPStringToUTF8String(text);
    }
    static int16_t Width(CPPane* pane)
    {
        int16_t width = 0, height = 0;
        pane->GetSize(width, height);
        return width;
    }

    QLMTestCompte compte{&container, &group, "Banque"};
    ResID normal = 0, reduced = 0;
};

// What the window shows: one column a period with its found, declared and running values, the cells
// as wide as their columns, every row and period title whole; a sale of a new period adds its column.
class PopUpFactory : public MeasuringFactory {
public:
    // Only the pop-up's peer is replaced. Text is still measured by the base factory.
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        return std::make_unique<CPRecordingPopUp>(f, pullsDown);
    }
};

// Has two currencies and no account, since the test looks only at the pop-up and the display's
// currency.
class GroupeTVACurrency : public QLMGroupeDisplayTestT<PopUpFactory, DeclaringGroup> {
protected:
    GroupeTVACurrency()
    {
        QLMMainWindowGroupeCalculTVADisplay::Register(application.GetDisplayMakers());
        if (!group.GetDevisesSet()->HasResource(1))
            AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        AddDevise(group, "USD", 0.9, 1.0);
    }
};

// The pop-up shows the return's currency, when it is set and when the currencies are refilled.
TEST_F(GroupeTVACurrency, ThePopUpSelectsTheModulesCurrency)
{
    auto* display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(Show(3121));
    ASSERT_NE(display, nullptr);
    CPMenuButton* popUp = display->GetCurrencyPopUpButton();
    ASSERT_NE(popUp, nullptr);
    // The values below are positions counted from 1, so they mean something only with exactly
    // these two currencies: EUR first, USD second.
    ASSERT_EQ(popUp->CountItems(), 2);
    display->SetCurrency(DeviseCode::FromText("USD"));
    EXPECT_EQ(popUp->GetValue(), 2);
    display->RefreshCurrency();
    // Still 2 after the refill, so the selection is found again from the display's currency and
    // isn't lost with the old items.
    EXPECT_EQ(popUp->GetValue(), 2);
    display->SetCurrency(DeviseCode::FromText("EUR"));
    // Going back to the first item shows that the 2 above followed the currency set.
    EXPECT_EQ(popUp->GetValue(), 1);
}

TEST_F(GroupeTVAReturn, OneColumnAPeriodWithItsValuesAndWholeTitles)
{
    // Entered before the display is shown. The two sales give bases of 306 - 51 = 255 and 110 - 10
    // = 100, hence sales of 355,00 and a total VAT of 51 + 10 = 61,00.
    Sale(CPMakeDate(30, 12, 2026), 306.0, normal, 51.0);
    Sale(CPMakeDate(30, 12, 2026), 110.0, reduced, 10.0);
    auto* display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(Show(3121));
    ASSERT_NE(display, nullptr);
    QLMMainWindowTableView* view = display->GetTableViewOfDisplay();
    ASSERT_NE(view, nullptr);
    // Both sales fall in December 2026, so they share a single column.
    ASSERT_EQ(view->CountColumns(), 1);
    EXPECT_EQ(Title(*view, 1, 1), "Décembre 2026");
    ASSERT_EQ(view->GetValueLineCount(), QLMCountTVAValues(display->GetSettings()));
    ASSERT_EQ(view->GetValueLineCount(), 3) << "found, declared and running, as the group's settings show them";
    for (int16_t k = 1; k <= 3; ++k) {
        Str255 mark = {0};
        view->GetValueLineName(k, mark, nullptr);
        EXPECT_EQ(CPPStringToUTF8String(mark),
                  (std::vector<std::string>{"TVA constatée", "TVA déclarée", "Encours de TVA"})[size_t(k - 1)]);
    }
    // Rows 7, 8, 9 and 10: the normal rate's base and VAT, the reduced rate's (no rate rows, no overseas ones).
    const struct {
        int16_t line;
        const char* title;
        const char* found;
        const char* running;
    } rows[] = {{1, "Ventes, prestations de service", "355,00", "355,00"},
                {7, "Base HT taux normal", "255,00", "255,00"},
                {8, "TVA taux normal", "51,00", "51,00"},
                {9, "Base HT taux réduit", "100,00", "100,00"},
                {10, "TVA taux réduit", "10,00", "10,00"},
                {11, "Total TVA perçue", "61,00", "61,00"}};
    for (const auto& row : rows) {
        EXPECT_EQ(Title(*view, 0, row.line), row.title);
        EXPECT_EQ(Cell(*view, row.line, 1, 1), row.found) << row.title;
        EXPECT_EQ(Cell(*view, row.line, 1, 2), "") << row.title << ": nothing declared";
        EXPECT_EQ(Cell(*view, row.line, 1, 3), row.running) << row.title;
    }

    // The cells and the periods' header span the period's column; the headers fit their titles.
    CPTableHeaderView* lines = view->GetHeaderView(0);
    CPTableHeaderView* columns = view->GetHeaderView(1);
    EXPECT_EQ(Width(view->GetCellsView()), view->GetColumnWidth(1));
    EXPECT_EQ(Width(columns), view->GetColumnWidth(1));
    int16_t best = 0, height = 0;
    lines->ComputeBestSize(best, height);
    // At 7 points a character, "Ventes, prestations de service" alone takes 30 × 7 = 210 points,
    // and 14 more are required beside the widest title for the marks.
    EXPECT_GE(view->GetHeaderSize(0), best + 14) << "the row titles whole, beside their value marks";
    columns->ComputeBestSize(best, height);
    EXPECT_GE(view->GetColumnWidth(1), best) << "the period titles whole";
    EXPECT_GE(view->GetLineHeight(1), 3 * 15) << "room for three values a row";
    // Drawn at those sizes, the titles read whole, with no ellipsis.
    CPRecordingGraphicEnv drawn(Rect{0, 0, 600, 600});
    // Must match the 7 points used to lay the headers out. A wider character here could cut the
    // titles even in a column of the right size.
    drawn.charWidth = 7;
    // A Rect is top, left, bottom, right, so the last number is the width the title gets. The
    // periods are drawn first, which fixes the order of the recorded texts.
    columns->DrawItemText(drawn, 1, Rect{0, 0, 20, view->GetColumnWidth(1)});
    lines->DrawItemText(drawn, 1, Rect{0, 0, 45, view->GetHeaderSize(0)});
    const std::vector<std::string> texts = drawn.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Décembre 2026");
    EXPECT_EQ(texts[1], "Ventes, prestations de service");

    // A sale in January adds its period's column, and the cells grow with it.
    Sale(CPMakeDate(5, 1, 2027), 120.0, normal, 20.0);
    // No refresh is called after the sale: the open display has to follow the account's change by
    // itself.
    ASSERT_EQ(view->CountColumns(), 2);
    EXPECT_EQ(Title(*view, 1, 2), "Janvier 2027");
    EXPECT_EQ(Cell(*view, 8, 2, 1), "20,00");
    // Measured with the first column's width twice, so the new column must also be as wide as the
    // first.
    EXPECT_EQ(Width(view->GetCellsView()), 2 * view->GetColumnWidth(1));
    EXPECT_EQ(Width(columns), 2 * view->GetColumnWidth(1));
}

// "Imprimer…": the pages hold the table the view shows, its box titles, period titles and values as text;
// a table wider than the paper goes on pages across, each with the row titles.
TEST_F(GroupeTVAReturn, ThePrintoutIsTheTableWithItsTitlesAndValuesOnPagesAcross)
{
    Sale(CPMakeDate(30, 12, 2026), 306.0, normal, 51.0);
    Sale(CPMakeDate(5, 1, 2027), 120.0, normal, 20.0);
    auto* display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(Show(3121));
    ASSERT_NE(display, nullptr);
    QLMMainWindowTableView* view = display->GetTableViewOfDisplay();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->CountColumns(), 2);
    // Returns the number of pages, across times down, with the texts drawn on the one page asked
    // for. Page numbers start at 1.
    const auto printed = [&](const Rect& paper, int16_t number) {
        int16_t across = 0, down = 0;
        bool acrossFirst = false;
        CPPrintable& printable = *display; // what "Imprimer…" prints
        printable.GetPageCount(paper, across, down, acrossFirst);
        // A new recorder for each call, so the texts belong to that page alone and a title from
        // another page can't satisfy a check.
        CPRecordingGraphicEnv env(paper);
        CPPrintPage page(&env);
        page.number = number;
        printable.DrawPage(nullptr, &page, &env, paper);
        return std::make_pair(int(across) * int(down), env.Texts());
    };
    // Looks for the part inside each recorded text, so a title drawn as a piece of a longer text
    // still counts.
    const auto has = [](const std::vector<std::string>& texts, const std::string& part) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != t.npos; });
    };
    const Rect wide{0, 0, 3000, 3000};
    const auto [pages, texts] = printed(wide, 1);
    EXPECT_EQ(pages, 1);
    for (const char* part : {"Base HT taux normal", "TVA taux normal", "Total TVA perçue", "Décembre 2026",
                             "Janvier 2027", "255,00", "51,00", "20,00"})
        EXPECT_TRUE(has(texts, part)) << part;

    // A paper narrower than the two periods: one period a page, the boxes on each.
    const int16_t width = int16_t(view->GetHeaderSize(0) + view->GetColumnWidth(1) + 40);
    const Rect narrow{0, 0, 3000, width};
    const auto [across, first] = printed(narrow, 1);
    // Page 2 is drawn next, so the test stops here if there isn't one.
    ASSERT_GE(across, 2);
    const auto second = printed(narrow, 2).second;
    EXPECT_TRUE(has(first, "Décembre 2026") && !has(first, "Janvier 2027"));
    EXPECT_TRUE(has(second, "Janvier 2027") && !has(second, "Décembre 2026"));
    EXPECT_TRUE(has(first, "Base HT taux normal") && has(second, "Base HT taux normal"));
}

// "Nouvelle déclaration", "Oui" to the uncleared account: the group's declaration dialog edits the period's
// return, which is stored under its name and shows as declared; "Non" to the question stores nothing.
TEST_F(GroupeTVAReturn, ANewDeclarationAnsweredYesIsEditedAndStored)
{
    Sale(CPMakeDate(30, 12, 2026), 306.0, normal, 51.0);
    auto* display = dynamic_cast<QLMMainWindowGroupeCalculTVADisplay*>(Show(3121));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->GetDeclarationsSet(), nullptr);
    CPResourceSet& declarations = *display->GetDeclarationsSet();
    const struct {
        const char* shown;
        // The answers are given in the order the questions come: the uncleared account first, then
        // the payment.
        std::vector<bool> answers;
        // Both counts are totals over the steps, since neither the dialogs' list nor the group's
        // set is emptied in between.
        size_t edited;
        int16_t stored;
    } steps[] = {
        {"\"Non\" to the uncleared account", {false}, 0, 0},
        {"\"Oui\", then no payment", {true, false}, 1, 1},
    };
    for (const auto& step : steps) {
        // The list of questions is emptied at each step so that its first entry is this step's
        // question about the account.
        presenter.answers = step.answers;
        presenter.asked.clear();
        // The name the dialog double gives the declaration, and the one it must be stored under.
        recordDialogs.named = "2026 - 12";
        ASSERT_TRUE(display->DoCommand(kTVANewDeclarationCommand)) << step.shown;
        ASSERT_FALSE(presenter.asked.empty()) << step.shown;
        Str255 asked;
        // Goes through a Pascal string to be converted to UTF-8 for the accent. The date asked
        // about is the last day of the period, 31 December, and not the sale's own 30 December.
        CPSetPString(asked, presenter.asked[0]);
        EXPECT_EQ(CPPStringToUTF8String(asked), "Le compte Banque n'est pas point\xC3\xA9 au 31/12/26, continuer ?")
            << step.shown;
        EXPECT_EQ(recordDialogs.declarations.size(), step.edited) << step.shown;
        EXPECT_EQ(declarations.CountResources(), step.stored) << step.shown;
    }
    ASSERT_EQ(recordDialogs.declarations.size(), 1u);
    // The amount is a double, so it is compared within half a cent.
    EXPECT_NEAR(recordDialogs.declarations[0].Get(DeclarationTVA::tvaN), 51.0, 0.005) << "the period's VAT proposed";
    Str255 name;
    declarations.GetResourceName(declarations.GetIdAtIndex(1), name);
    EXPECT_EQ(CPPStringView(name), "2026 - 12");
    QLMMainWindowTableView* view = display->GetTableViewOfDisplay();
    EXPECT_EQ(Cell(*view, 8, 1, 2), "51,00") << "declared";
    // 51,00 found less 51,00 declared leaves zero, which the cell shows as no text rather than
    // "0,00".
    EXPECT_EQ(Cell(*view, 8, 1, 3), "") << "nothing left to declare";
    EXPECT_EQ(display->GetColumns().GetItemStyle(1), 1) << "the period's title marks it declared";
}

} // namespace file_qlm_main_window_groupe_tva_displays_test
