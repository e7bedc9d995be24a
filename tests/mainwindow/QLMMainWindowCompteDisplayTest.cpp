// The account display base, through a probe display over a content that
// records its commands, and through the register and the notes displays.
#include "mainwindow/compte/QLMMainWindowCompteDisplay.h"

#include "app/QLMMainWindowContainerView.h"
#include "app/QLMMainWindowMessageView.h"
#include "account/list/QLMCompteListSoldesView.h"
#include "account/list/QLMCompteListView.h"
#include "account/notes/QLMCompteNotes.h"
#include "account/tresor/QLMCompteTresorSimuList.h"
#include "account/tresor/QLMCompteTresorViews.h"
#include "mainwindow/compte/QLMCompteViewCommands.h"
#include "mainwindow/framework/QLMMainWindowDetailSubDisplay.h"
#include "mainwindow/framework/QLMMainWindowMessageSubDisplay.h"
#include "mainwindow/framework/QLMPeriodSegmentedControl.h"
#include "app/QLMMainWindowSplitView.h"
#include "core/CPUnicode.h"
#include "ui/CPMenu.h"
#include "records/QLMCompteListPrefsRecords.h"
#include "tests/mainwindow/QLMCompteDisplayFixture.h"
#include "ui/CPButton.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPViewToolbarView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace file_qlm_main_window_compte_display_test {

namespace {

// A content that takes every command and keeps them.
class ProbeContent : public CPCommandHandler {
public:
    // The status is the same for every command: handled, enabled, unmarked. A test that reads a
    // disabled or a marked command therefore knows that the account display decided it, not this
    // content.
    bool GetCommandStatus(CPCommandID, bool& enabled, bool& marked) override
    {
        enabled = true;
        marked = false;
        return true;
    }
    // The command is kept before the answer, so the vector holds the commands in their order of
    // arrival. Every command counts as handled, known or not.
    bool DoCommand(CPCommandID command) override
    {
        done.push_back(command);
        return true;
    }
    std::vector<CPCommandID> done;
};

// The display is its own content: it hands itself to the account base as the handler behind it.
// ProbeContent stands first among the bases so that it is already built when that pointer is
// passed on, and is destroyed last.
class ProbeDisplay : public ProbeContent, public QLMMainWindowCompteDisplay_T<ProbeContent> {
public:
    ProbeDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                 QLMMainWindowCompte& face, QLMCompte& compte)
        : QLMMainWindowCompteDisplay_T<ProbeContent>(this, window, itemId, displayId, container, face, compte)
    {
    }
    // Leaving the window is done in this destructor's body, while both bases are still whole. It
    // also runs when a derived constructor throws, because this part of the object is then
    // complete.
    ~ProbeDisplay() override { LeaveMainWindow(); }
    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override
    {
        // The qualified name matters: a plain call would come back to this override without end.
        // It makes the account base answer first, instead of the fixed answer of ProbeContent.
        return QLMMainWindowCompteDisplay_T<ProbeContent>::GetCommandStatus(command, enabled, marked);
    }
    // Commands take the account display's route, so done holds just what that route leaves to the
    // content.
    bool DoCommand(CPCommandID command) override { return ExecuteCommand(command); }
};

// A display whose views fail half-way.
class FailingDisplay : public ProbeDisplay {
public:
    // The strip is placed in the display's container before the throw, so there is a half-built
    // view to undo. The destructor of this class does not run for an unfinished object: fStrip is
    // destroyed first, then ProbeDisplay, whose destructor leaves the window.
    FailingDisplay(QLMMainWindow& window, int16_t itemId, int16_t displayId, CPPane& container,
                   QLMMainWindowCompte& face, QLMCompte& compte)
        : ProbeDisplay(window, itemId, displayId, container, face, compte),
          fStrip(std::make_unique<CPViewToolbarView>(window.GetWindow(), &container, 1, 0, 0, -1, 34,
                                                     kCPWidthFollows, false))
    {
        throw std::runtime_error("views");
    }

private:
    std::unique_ptr<CPViewToolbarView> fStrip;
};

class CompteDisplay : public QLMCompteDisplayTest {
protected:
    CompteDisplay()
    {
        // The probe stands for the treasury curve, the failing display for the portfolio.
        QLMRegisterCompteDisplay<ProbeDisplay>(application.GetDisplayMakers(), "QLMMainWindowCompteTresoDisplay");
        // The tests reach these makers by number: display 2002 gives the probe, and showing 2400
        // throws out of the failing constructor.
        QLMRegisterCompteDisplay<FailingDisplay>(application.GetDisplayMakers(),
                                                 "QLMMainWindowComptePortefeuilleDisplay");
    }
    // The return value and the two output flags are compared as one value, so a single expectation
    // covers the whole answer to a status request.
    struct Status {
        bool handled, enabled, marked;
        bool operator==(const Status&) const = default;
    };
    // Both flags start false, so a display that leaves them untouched reads as disabled and
    // unmarked instead of giving an undefined value.
    static Status StatusOf(QLMMainWindowDisplay& display, CPCommandID command)
    {
        bool enabled = false;
        bool marked = false;
        const bool handled = display.GetCommandStatus(command, enabled, marked);
        return {handled, enabled, marked};
    }
};

TEST_F(CompteDisplay, TheViewCommandsAreEnabledWithAnAccountAndMarkedForTheirDisplay)
{
    auto* probe = dynamic_cast<ProbeDisplay*>(Show(2002));
    ASSERT_NE(probe, nullptr);
    for (const QLMCompteViewCommand& row : QLMCompteViewCommands()) {
        // Exactly the rows whose display is 2002, the one shown, expect the mark; the others are
        // enabled without it. The command is streamed so that a failure names its row.
        EXPECT_EQ(StatusOf(*probe, row.command), (Status{true, true, row.displayId == 2002})) << row.command;
        // Asking for a status must not carry a command out, so the record stays empty through the
        // whole loop.
        EXPECT_TRUE(probe->done.empty());
    }
    EXPECT_EQ(StatusOf(*probe, 1101), (Status{true, true, true}));
    EXPECT_EQ(StatusOf(*probe, 1100), (Status{true, true, false}));
    EXPECT_EQ(StatusOf(*probe, 1113), (Status{true, true, false})) << "compared with no display's id";

    // The same display in a window that has no current account.
    QLMMainWindow bare(application);
    // The area is a local placed in the root view of a second window. The display in it is built
    // directly, not through Show, so that window never gets an account of its own.
    CPContainerView area(bare.GetWindow(), &bare.GetRootView(), 99, 0, 0, 10, 10, 0);
    ProbeDisplay lone(bare, 2001, 2001, area, face, compte);
    // Without an account the command is still claimed by the display, only disabled. Executing it
    // also answers true, yet the window shows nothing.
    EXPECT_EQ(StatusOf(lone, 1100), (Status{true, false, false}));
    EXPECT_TRUE(lone.ExecuteCommand(1100));
    EXPECT_EQ(bare.GetDisplay(), nullptr) << "nothing shown without an account";
    // The area is a local, so it is taken out of the window's root view while both still exist.
    area.RemoveFromContainer();
}

TEST_F(CompteDisplay, CommandsTheAccountDisplayLeavesReachTheContent)
{
    auto* probe = dynamic_cast<ProbeDisplay*>(Show(2002));
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(window->DoCommand(1113));
    EXPECT_TRUE(window->DoCommand(4242));
    // The whole vector is compared, so a command recorded twice, lost or out of order would fail,
    // not just a missing one.
    EXPECT_EQ(probe->done, (std::vector<CPCommandID>{1113, 4242})) << "the preferences are the content's to open";
    // These three run after the comparison above because the content records them too; earlier
    // they would have added entries to the expected list.
    for (CPCommandID own : {8, 9, 500})
        EXPECT_TRUE(probe->ExecuteCommand(own)) << "without a sub-display the content answers " << own;

    // A view command shows its display and never reaches the content.
    EXPECT_TRUE(window->DoCommand(1100));
    // The command has replaced the probe by the register, so from here on the test asks the window
    // and no longer uses the probe pointer.
    EXPECT_EQ(window->GetDisplayId(), 2001);
    EXPECT_NE(dynamic_cast<QLMMainWindowCompteListDisplay*>(window->GetDisplay()), nullptr);
}

TEST_F(CompteDisplay, TheAccountMenusReplaceTheDefinedOnesAndGoInReverse)
{
    // Left behind by another display: a defined menu and one whose id cannot be read.
    factory.menuBar.InsertMenu("Tableau", 600, 3);
    factory.menuBar.InsertMenu("?", 0, 3);
    ASSERT_NE(dynamic_cast<ProbeDisplay*>(Show(2002)), nullptr);
    // Both leftovers are gone, 600 and the one without a readable id, and the two account menus
    // stand between 2 and 3. Menus 1, 2 and 3 keep their places.
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 3}));
    EXPECT_EQ(factory.menuBar.menus[2].title, "Groupe");
    EXPECT_EQ(factory.menuBar.menus[3].title, "Compte");

    // The record is emptied first so that it holds only what RemoveMenus takes away, not what went
    // while the display was being shown.
    factory.menuBar.removed.clear();
    window->GetDisplay()->RemoveMenus();
    EXPECT_EQ(factory.menuBar.removed, (std::vector<int16_t>{2000, 1000}));
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(CompteDisplay, AFailureWhileTheViewsAreBuiltLeavesNoDisplayAndNoMenu)
{
    ASSERT_NE(dynamic_cast<ProbeDisplay*>(Show(2002)), nullptr);
    // The shown display gives its menus up before the attempt, which leaves the bar at 1, 2, 3. A
    // menu left behind by the failed display would then stand out in the last check.
    window->GetDisplay()->RemoveMenus();
    // Counted one level above the display area, where the container of a new display would appear
    // as a further pane. The same count after the throw shows that it did not stay.
    const uint32_t panes = window->GetDisplayArea()->GetParentContainer()->CountPanes();
    EXPECT_THROW(window->ShowDisplay(2400, false), std::runtime_error);
    EXPECT_EQ(window->GetDisplayId(), 2002) << "the display shown stays";
    EXPECT_EQ(window->GetDisplayArea()->GetParentContainer()->CountPanes(), panes) << "the new container went";
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 3}));
}

// ---- The register

class CompteListDisplayShown : public QLMCompteDisplayTest {
protected:
    // This does more than fetch: each call shows display 2001 and may build it anew. Tests call it
    // again after showing another display, since the earlier pointer belongs to a display that has
    // gone. The result is null if another type was made.
    QLMMainWindowCompteListDisplay* List() { return dynamic_cast<QLMMainWindowCompteListDisplay*>(Show(2001)); }
    // The frame gives edges, so the height is bottom minus top. A pane that rises and one that
    // grows can then be told apart in one comparison.
    static std::array<int, 2> TopAndHeight(const CPPane& pane)
    {
        Rect r;
        pane.GetFrame(r);
        return {r.top, r.bottom - r.top};
    }
    // Status and reconciliation date are set in one change, so the account does not see an
    // operation marked as reconciled with its former date.
    void Pointe(uint32_t position, CPDate date)
    {
        Change(position, [date](Operation& op) {
            op.Set(Operation::status, kOpPointe);
            op.Set(Operation::datePointe, date);
        });
    }
};

TEST_F(CompteListDisplayShown, ItsMenusAreTheListsEditMenuAndTheListMenuOfItsKind)
{
    const struct {
        bool titres;
        int16_t listMenu;
        const char* firstItem;
    } kinds[] = {{false, 2100, "Nouvelles opérations…"}, {true, 2110, "Achat-vente de titres…"}};
    for (const auto& kind : kinds) {
        compte.SetTitres(kind.titres, false);
        // Another display is shown between the rounds so that the register is built again for the
        // new kind of account; the second round would otherwise start with the first round's
        // register and its menu 2100 on screen.
        Show(2002);
        ASSERT_NE(List(), nullptr);
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, kind.listMenu, 3}));
        EXPECT_EQ(factory.menuBar.menus[4].items.front(), kind.firstItem);
        // The Edit menu keeps its id 2 and its place while its items are exchanged. The comparison
        // of item counts shows which definition fills it: 2150 with the register, 130 once
        // RemoveMenus has run.
        EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(2150)->items.size()) << "the list's Édition";

        factory.menuBar.removed.clear();
        window->GetDisplay()->RemoveMenus();
        // The menus go in the reverse of their order in the bar: the register's own menu first,
        // then 2000, then 1000.
        EXPECT_EQ(factory.menuBar.removed, (std::vector<int16_t>{kind.listMenu, 2000, 1000}));
        EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(130)->items.size());
    }
}

TEST_F(CompteListDisplayShown, ChangesMadeElsewhereFollowTheRowsTakenBack)
{
    // The operations are added in an order that is not that of their dates: the 5th, the 28th,
    // then the 12th. The list must order by date, so the order of adding cannot pass for the right
    // result.
    const uint32_t loyer = Add("Loyer", -650.0, Day(5, 1, 2026));
    const uint32_t salaire = Add("Salaire", 2400.0, Day(28, 1, 2026));
    const uint32_t courses = Add("Courses", -80.0, Day(12, 1, 2026));
    QLMMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    uint32_t row = 0;
    ASSERT_TRUE(list->FindOperationRow(salaire, row));
    // The selection is made on the row found for the operation's id. Salaire is the third
    // operation by date here and will be the second after the changes below, so a selection kept
    // by row number alone would land elsewhere.
    list->GetOperationsView().SelectRows({row});

    Show(2002);
    // One change of each sort is made while the register is away: an operation added, one moved
    // from the 5th to the 30th, one deleted. The account alone knows of them until the register is
    // shown again.
    const uint32_t prime = Add("Prime", 300.0, Day(2, 1, 2026));
    Change(loyer, [](Operation& op) { op.Set(Operation::date, CPMakeDate(30, 1, 2026)); });
    compte.DeleteOperation(courses);

    list = List();
    ASSERT_NE(list, nullptr);
    auto* totaux = dynamic_cast<QLMCompteTotaux*>(compte.GetTotaux());
    CPArray_T<ListDataItem> parked;
    EXPECT_FALSE(totaux->TakeListRows(parked)) << "the parked rows were taken back";
    std::vector<uint32_t> order;
    Operation op;
    uint32_t id = 0;
    uint32_t line = 0;
    // The walk gives operations in list order. By date that is the 2nd for prime, the 28th for
    // salaire and the 30th for loyer, now last although it was first before.
    for (bool more = list->FirstOperationRow(op, id, line); more; more = list->NextOperationRow(op, id, line))
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<uint32_t>{prime, salaire, loyer})) << "added, moved by its new date, deleted gone";
    std::vector<uint32_t> selected;
    list->GetOperationsView().GetSelectedRows(selected);
    ASSERT_TRUE(list->FindOperationRow(salaire, row));
    // The row is looked up again for the same id, then compared with the whole selection: the
    // operation is still selected, at its new row, and nothing else is.
    EXPECT_EQ(selected, std::vector<uint32_t>{row});
    QLMDisplayState* state = window->FindDisplayState(2001, 2001, &face, nullptr);
    // No state, a state without a list of additions and an empty list all mean the same here: no
    // addition waits to be applied a second time.
    EXPECT_TRUE(!state || !state->added || state->added->GetCount() == 0);
}

// The totals of rows taken back count each change made elsewhere once, and a
// sub-operation added meanwhile shows under its operation.
TEST_F(CompteListDisplayShown, TheTotalsTakenBackCountEachChangeOnce)
{
    const uint32_t loyer = Add("Loyer", -650.0, Day(5, 1, 2026));
    const uint32_t courses = Add("Courses", -80.0, Day(12, 1, 2026));
    const uint32_t salaire = Add("Salaire", 2400.0, Day(28, 1, 2026));
    ASSERT_NE(List(), nullptr);
    // Two rounds, because the second one takes back rows that had already been taken back and put
    // aside once. A change of round 1 that was still pending would be counted again in round 2.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Show(2002);
        // The amounts depend on the round: -700 with a VAT of -20 in round 1, -750 with -40 in
        // round 2. Each round thus has a real difference to apply.
        Change(loyer, [round](Operation& op) {
            op.Set(Operation::montant, -650.0 - 50.0 * round);
            op.Set(Operation::montantTva, -20.0 * round);
        });
        if (round == 1) {
            Add("Prime", 300.0, Day(2, 1, 2026));
            compte.DeleteOperation(courses);
        } else {
            Operation op;
            compte.ReadOperation(salaire, op);
            SousOperation s;
            // The sub-operation is filled from its operation as read from the account, and only
            // then given its own amount, so the order of these two steps matters.
            InitSousOperationFromOperation(s, op);
            s.Set(SousOperation::montant, 400.0);
            uint32_t number = 0;
            compte.AddSousOperation(salaire, s, number);
        }
        QLMMainWindowCompteListDisplay* list = List();
        ASSERT_NE(list, nullptr);
        ExtMontantSet amounts;
        list->GetAmounts(amounts);
        // Worked out: round 1 gives -700 + 2400 + 300 = 2000 and round 2 gives -750 + 2400 + 300 =
        // 1950. The deleted -80 is in neither, and the sub-operation's 400 is not added to the
        // total, being a part of the 2400.
        EXPECT_DOUBLE_EQ(amounts.depense.Total() + amounts.recette.Total(), -650.0 - 50.0 * round + 2400.0 + 300.0);
        EXPECT_DOUBLE_EQ(list->GetVATTotals().tva, -20.0 * round);
        // Three in both rounds: in the first, prime comes as courses goes; in the second, the
        // sub-operation is no operation of its own and leaves the count alone.
        EXPECT_EQ(list->GetOperationCount(), 3);
        EXPECT_DOUBLE_EQ(list->GetOperation(salaire).Get(Operation::montantSousOp), round == 2 ? 400.0 : 0.0)
            << "the operation as it stands, its sub-operation counted";
    }
}

TEST_F(CompteListDisplayShown, WithoutTheBalancesTheToolbarAndTheListRiseByTheStripLessOne)
{
    QLMMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->GetSoldesStrip().IsVisible());
    // Both places are measured while the balances show, and all later checks refer to them, even
    // after the register has been built again.
    const auto toolbar = TopAndHeight(list->GetToolbar());
    const auto rows = TopAndHeight(list->GetOperationsView());
    EXPECT_TRUE(window->DoCommand(3105));
    EXPECT_FALSE(list->GetSoldesStrip().IsVisible());
    EXPECT_EQ(TopAndHeight(list->GetToolbar()), (std::array<int, 2>{toolbar[0] - 49, 34}));
    // The list moves up by 49 and grows by 49, so its bottom edge stays where it was: (top - 49) +
    // (height + 49) = top + height. The toolbar only moves and keeps its height of 34.
    EXPECT_EQ(TopAndHeight(list->GetOperationsView()), (std::array<int, 2>{rows[0] - 49, rows[1] + 49}));

    // Built again without the balances: the same place.
    Show(2002);
    list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->GetSoldesStrip().IsVisible());
    EXPECT_EQ(TopAndHeight(list->GetToolbar())[0], toolbar[0] - 49);
    EXPECT_EQ(TopAndHeight(list->GetOperationsView()), (std::array<int, 2>{rows[0] - 49, rows[1] + 49}));
    EXPECT_TRUE(window->DoCommand(3105));
    // The same command brings the balances back, and the list returns to the exact frame of the
    // start, so hiding and showing leave no drift.
    EXPECT_EQ(TopAndHeight(list->GetOperationsView()), rows);
}

TEST_F(CompteListDisplayShown, TheReconciliationPromptShowsOnceUntilTheDatesAreAdjusted)
{
    const uint32_t first = Add("Loyer", -650.0, Day(5, 1, 2026));
    // The only operation is reconciled, so no unreconciled one lies before its date of 31 January
    // and showing the register has nothing to ask.
    Pointe(first, Day(31, 1, 2026));
    QLMMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(window->HasMessage());

    // Once built, the display asks nothing until the dates are adjusted.
    const uint32_t early = Add("Oubli ancien", -1.0, Day(2, 1, 2026));
    list->CheckPointageDates();
    EXPECT_FALSE(window->HasMessage());
    compte.DeleteOperation(early);
    list->ExecuteCommand(3109);

    // Again an unreconciled operation before the 31st, this time after command 3109 has run, and
    // now the same check brings the message.
    Add("Oubli", -20.0, Day(10, 1, 2026));
    list->CheckPointageDates();
    ASSERT_TRUE(window->HasMessage());
    EXPECT_EQ(window->GetMessageKind(), 1);
    EXPECT_EQ(window->GetMessageView()->GetText(),
              "Les dates de pointage du compte ne sont pas ajustées, voulez-vous les ajuster\u00a0?");
    Str255 title;
    ASSERT_NE(window->GetMessageView()->GetButton(), nullptr);
    EXPECT_EQ(CPPStringToUTF8String(window->GetMessageView()->GetButton()->GetTitle(title)), "Ajuster");

    // Hiding the bar answers nothing: the dates are as unadjusted as before. The next check stays
    // silent because the question has been put, not because its cause is gone.
    window->HideMessage();
    Add("Autre oubli", -5.0, Day(11, 1, 2026));
    list->CheckPointageDates();
    EXPECT_FALSE(window->HasMessage()) << "asked once";

    // Adjusted again (the uncleared operations after the date), the prompt may come back.
    Change(first, [](Operation& op) { op.Set(Operation::datePointe, CPMakeDate(1, 1, 2026)); });
    // The check must run while the dates are in order, for that is when the display can notice it.
    // With the first operation reconciled on the 1st, those of the 10th and 11th lie after it;
    // moving it back to the 31st then makes a new case to ask about.
    list->CheckPointageDates();
    Change(first, [](Operation& op) { op.Set(Operation::datePointe, CPMakeDate(31, 1, 2026)); });
    list->CheckPointageDates();
    EXPECT_TRUE(window->HasMessage());
}

// The prompt's bar goes with the display: another display of the account has none, and the list shown again asks
// again while the dates are still not adjusted; once "Ajuster" has adjusted them, it asks nothing.
TEST_F(CompteListDisplayShown, TheReconciliationPromptGoesWithItsDisplayAndComesBackWithItsQuestion)
{
    Pointe(Add("Loyer", -650.0, Day(5, 1, 2026)), Day(31, 1, 2026));
    QLMMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    list->ExecuteCommand(3109);
    Add("Oubli", -20.0, Day(10, 1, 2026));
    list->CheckPointageDates();
    ASSERT_TRUE(window->HasMessage());

    Show(2002);
    EXPECT_FALSE(window->HasMessage()) << "not over another display";
    // This is a new display, so the memory of having asked does not hold the question back, and
    // the bar appears without a call of CheckPointageDates.
    list = List();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(window->HasMessage()) << "asked again";
    EXPECT_EQ(window->GetMessageKind(), 1);
    QLMMainWindowMessageView* bar = window->GetMessageView();
    // The button's command must go to the register now on screen, not to the one that first asked.
    // The cast brings both pointers to the same base type for the comparison.
    EXPECT_EQ(bar->GetHandler(), static_cast<QLMMainWindowDisplay*>(list));
    // The command is sent to the bar as its button would send it. It does two things, checked
    // next: it takes the bar away and adjusts the dates in the account.
    EXPECT_TRUE(bar->DoCommand(QLMMainWindowMessageView::kButtonCommand));
    EXPECT_FALSE(window->HasMessage());
    EXPECT_TRUE(compte.ArePointageDatesAdjusted());

    Show(2002);
    ASSERT_NE(List(), nullptr);
    EXPECT_FALSE(window->HasMessage()) << "answered";
}

// An account that counts its processings of the due events.
class EventsCompte : public QLMListTestCompte {
public:
    using QLMListTestCompte::QLMListTestCompte;
    // The call is noted and then passed to the base class, so the due operations are really made
    // and the test can look for them in the account and in the list.
    void RunOpenEvents(bool atOpening, CPDate date) override
    {
        runs.push_back(atOpening);
        QLMListTestCompte::RunOpenEvents(atOpening, date);
    }
    // One entry for each run, holding its atOpening flag. A comparison with a single true checks
    // both the number of runs and their kind.
    std::vector<bool> runs;
};

class CompteListDueEvents : public QLMCompteDisplayTest_T<EventsCompte> {
protected:
    QLMMainWindowCompteListDisplay* List() { return dynamic_cast<QLMMainWindowCompteListDisplay*>(Show(2001)); }
    QLMTestDialogs dialogs;
};

TEST_F(CompteListDueEvents, TheDueEventsRunOncePerOpeningOfTheAccount)
{
    compte.SetAutoGenerate(true);
    OperationAuto record;
    InitOperationAuto(record, 0);
    // Two days before now, 2 * 86400 seconds, so the event is due. As it repeats every month, its
    // next date is still to come, and exactly one event is found.
    record.Set(OperationAuto::next, CPDate(CPGetCurrentDate() - 2 * 86400));
    record.Set(OperationAuto::periode, int16_t(1));
    record.Set(OperationAuto::periodeUnit, uint8_t(kTimeUnitMonths));
    record.Set(OperationAuto::monthFilter, int32_t(0xFFF));
    record.SetText(OperationAuto::montant, std::string_view("500"));
    record.SetText(OperationAuto::libelle, std::string_view("Loyer"));
    QLMAddTestRecord(compte.OpAutos(), "Loyer", record);
    int dialogRuns = 0;
    // This answers in place of the dialog and counts its openings. It accepts only when one event
    // is offered, so a wrong number of due events would be refused and no operation made.
    dialogs.openEvents = [&dialogRuns](QLMCompte&, QLMOpenEvents& events) {
        ++dialogRuns;
        return events.GetCount() == 1;
    };

    QLMMainWindowCompteListDisplay* list = List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(compte.runs, std::vector<bool>{true}) << "at opening, up to today";
    EXPECT_EQ(dialogRuns, 1);
    Operation op;
    uint32_t id = 0;
    // Nothing was added by hand, so the first operation found in the account can only be the one
    // the due event made.
    ASSERT_TRUE(compte.GetFirstOperation(op, id)) << "the due operation made";
    uint32_t row = 0;
    EXPECT_TRUE(list->FindOperationRow(id, row)) << "and in the list";

    // Back from another display, and in a new window over the account still open: no second run.
    Show(2500);
    ASSERT_NE(List(), nullptr);
    // The window goes while the account, held by the fixture, stays open. The pointer is cleared
    // so that the next List works with a new window instead of the deleted one.
    delete window;
    window = nullptr;
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(compte.runs, std::vector<bool>{true});
    EXPECT_EQ(dialogRuns, 1);
}

// ---- The notes

TEST_F(CompteDisplay, TheNotesDisplayKeepsTheTypedTextAndNoState)
{
    auto* notes = dynamic_cast<QLMMainWindowCompteNotesDisplay*>(Show(2500));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2700, 3}));
    CPViewToolbarView& strip = notes->GetToolbar();
    EXPECT_EQ(strip.CountItems(), 6u);
    Str255 title;
    CPImageButton* rename = notes->GetButton(QLMMainWindowCompteNotesDisplay::kRename);
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(CPPStringToUTF8String(rename->GetTitle(title)), "Renommer");
    // The add button has no title to read, unlike the rename button, so it is checked for an empty
    // one.
    EXPECT_EQ(CPPStringToUTF8String(notes->GetButton(QLMMainWindowCompteNotesDisplay::kAdd)->GetTitle(title)), "");
    ASSERT_NE(notes->GetNotesPopup(), nullptr);
    ASSERT_NE(notes->GetView(), nullptr);
    // The note's id is read while the display exists, since the stored text is looked up by it
    // after the display has gone.
    const ResID note = notes->GetCurrentNote();
    // The text is only put in the view; no save is asked for. Showing another display is what
    // writes it, and the check then reads the account, not the view.
    notes->GetView()->SetNoteText("Appeler la banque");

    Show(2002);
    QLMSmallNoteText stored;
    Str255 name;
    compte.ReadCompteNote(note, name, stored);
    EXPECT_EQ(stored.text, "Appeler la banque");
    EXPECT_EQ(window->FindDisplayState(2001, 2500, &face, nullptr), nullptr) << "no state kept";
}

} // namespace

namespace {

// ---- The treasury curve

class CompteTresoDisplay : public QLMCompteDisplayTest {
protected:
    // The real curve display is registered here under number 2002, where the fixture above has its
    // probe.
    CompteTresoDisplay() { QLMMainWindowCompteTresoDisplay::Register(application.GetDisplayMakers()); }
    QLMMainWindowCompteTresoDisplay* Treso() { return dynamic_cast<QLMMainWindowCompteTresoDisplay*>(Show(2002)); }
    CPResourceSet& Modules() { return *compte.GetSetOfType(CPFourCC("MODD")); }
    // Writes the lower pane's record as if an earlier session had left it. The divider's position
    // travels in the field named displayID, and the record is initialised first so that its other
    // fields have defined values.
    void StoreLowerPane(uint8_t visible, int32_t position)
    {
        QLMModuleDisplayPrefs record;
        InitQLMModuleDisplayPrefs(record);
        record.Set(QLMModuleDisplayPrefs::visible, visible);
        record.Set(QLMModuleDisplayPrefs::displayID, position);
        const unsigned char noName[1] = {0};
        Modules().SetResource(1005, noName, &record, int32_t(sizeof(record)));
    }
    // The record as the account keeps it: visible flag and position, or nothing.
    std::optional<std::pair<int, int32_t>> StoredLowerPane()
    {
        QLMModuleDisplayPrefs record;
        // A record that cannot be read gives no value at all, which keeps a pane never stored
        // apart from one stored as hidden.
        if (!Modules().TryReadResource(1005, &record, int32_t(sizeof(record))))
            return std::nullopt;
        return std::make_pair(int(record.Get(QLMModuleDisplayPrefs::visible)),
                              int32_t(record.Get(QLMModuleDisplayPrefs::displayID)));
    }
};

TEST_F(CompteTresoDisplay, TheCurveOverALowerPaneThatShowsTheHelpText)
{
    QLMMainWindowCompteTresoDisplay* treso = Treso();
    ASSERT_NE(treso, nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 3}));
    EXPECT_EQ(factory.menuBar.menus[1].items.size(), CPMenuDefinition(2301)->items.size());
    EXPECT_EQ(treso->GetToolbar().CountItems(), 6u);
    QLMMainWindowSplitView* split = treso->GetSplitView();
    ASSERT_NE(split, nullptr);
    // No record was stored for this account, so the divider takes its default place, a third of
    // the height in whole pixels.
    EXPECT_EQ(split->GetDividerPosition(1), split->GetHeight() / 3);
    // Under the header strip, the scroller holds the curve and, at its left, the rule.
    QLMCompteTresorScrollView& scroll = treso->GetScrollView();
    EXPECT_EQ(scroll.GetParentContainer(), static_cast<CPPaneContainer*>(&treso->GetUpperContainer()));
    EXPECT_EQ(scroll.GetScrollingView(), &treso->GetCurveView());
    EXPECT_EQ(treso->GetCurveView().GetParentContainer(), static_cast<CPPaneContainer*>(&scroll));
    ASSERT_NE(treso->GetRuleView(), nullptr);
    EXPECT_EQ(treso->GetRuleView()->GetParentContainer(), static_cast<CPPaneContainer*>(&scroll));
    int16_t h = 0, v = 0;
    treso->GetCurveView().GetPosition(h, v);
    // The curve starts at 80, which is just the width of the rule, so the two lie side by side in
    // the scroller without overlapping.
    EXPECT_EQ(h, 80);
    EXPECT_EQ(treso->GetRuleView()->GetWidth(), 80);
    ASSERT_NE(treso->GetHelpSubDisplay(), nullptr);
    EXPECT_EQ(treso->GetHelpSubDisplay()->GetText(),
              "Cliquez sur la courbe ou sélectionnez une\rplage de dates pour avoir le détail des opérations.");
    EXPECT_TRUE(treso->HasSubDisplay());
    EXPECT_TRUE(treso->IsLowerPaneVisible());

    // Simulation mode: the simulations list in the pane instead.
    EXPECT_TRUE(window->DoCommand(3307));
    EXPECT_NE(treso->GetSimulationsList(), nullptr);
    EXPECT_EQ(treso->GetHelpSubDisplay(), nullptr);
    EXPECT_NE(treso->GetSimulationsCorner(), nullptr);
    EXPECT_NE(treso->GetSimulationsStrip(), nullptr);
    EXPECT_TRUE(window->DoCommand(3307));
    EXPECT_EQ(treso->GetSimulationsList(), nullptr);
    EXPECT_EQ(treso->GetSimulationsStrip(), nullptr);
    EXPECT_NE(treso->GetHelpSubDisplay(), nullptr);
}

// The simulations' corner menu choosing the column of an id (its place among
// the titled columns), and their "Préférences" strip choosing an item.
class ChosenCorner : public QLMCompteTresorSimuDisplayView {
public:
    using QLMCompteTresorSimuDisplayView::QLMCompteTresorSimuDisplayView;
    // Returns the column's place among the columns a menu would list. With a titled column 1, a
    // column without a title and a titled column 4, choosing 4 gives item 2, since the middle one
    // is not counted.
    int16_t TrackMenu(CPMenu&) override
    {
        CPListHeader& header = GetList().GetHeader();
        int16_t item = 0;
        for (uint32_t p = 1; p <= header.CountColumns(); ++p) {
            CPListHeaderColumnID id = 0;
            bool visible = false;
            Str255 name;
            // A Str255 begins with its length, so a zero first byte means no title. The test id >
            // 0 also means that column 0 can match nothing, which makes it the way to play a menu
            // left without a choice.
            if (header.GetColumnName(p, id, visible, name) && id > 0 && name[0]) {
                ++item;
                if (id == column)
                    return item;
            }
        }
        return 0;
    }
    CPListHeaderColumnID column = 0;
};

class ChosenStrip : public QLMCompteTresorSimuBottomView {
public:
    using QLMCompteTresorSimuBottomView::QLMCompteTresorSimuBottomView;
    // No menu is opened: the call is counted and the prepared choice returned. The count lets a
    // test tell a click that opened no menu from one whose menu was left without a choice.
    int16_t TrackMenu(CPMenu&) override
    {
        ++menus;
        return choice;
    }
    int16_t choice = 0;
    int16_t menus = 0;
};

TEST_F(CompteTresoDisplay, TheSimulationsCornerShowsOrHidesAColumnAndTheirStripOpensTheSettings)
{
    QLMMainWindowCompteTresoDisplay* treso = Treso();
    ASSERT_NE(treso, nullptr);
    EXPECT_TRUE(window->DoCommand(3307));
    QLMCompteTresorSimuListView* list = treso->GetSimulationsList();
    ASSERT_NE(list, nullptr);
    CPListHeader& header = list->GetHeader();
    // FindColumn gives a position counted from 1, with 0 for a column that is absent, hence the
    // check before it is used. Later checks look the position up again instead of keeping this
    // one.
    const uint32_t from = header.FindColumn(4);
    ASSERT_NE(from, 0u);
    EXPECT_FALSE(header.IsColumnVisible(from)) << "\"À partir du\" starts hidden";

    // This corner belongs to the test but works on the display's own list, so its effect is read
    // in the same header.
    ChosenCorner corner(compte, *list, 40);
    CPNullGraphicEnv env;
    corner.column = 4;
    corner.Click(env, Point{2, 2}, 0, 1, 0);
    EXPECT_TRUE(header.IsColumnVisible(header.FindColumn(4))) << "shown by its menu item";
    corner.Click(env, Point{2, 2}, 0, 1, 0);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(4))) << "hidden again";
    corner.column = 0;
    corner.Click(env, Point{2, 2}, 0, 1, 0);
    EXPECT_FALSE(header.IsColumnVisible(header.FindColumn(4))) << "no choice changes nothing";

    ChosenStrip strip(compte, false, window->GetWindow(), &window->GetBottomView(), 9, 0, 0, 300, 20, 0);
    struct Case {
        Point where; // v, h within the strip
        int16_t choice;
        int16_t tab;
        int16_t menus;
    } cases[] = {
        {{5, 10}, 1, 4, 1},  // "Catégories"
        {{5, 70}, 2, 10, 1}, // "Automatiques"
        {{5, 120}, 1, 0, 0}, // beside the button: no menu
        {{5, 10}, 0, 0, 1},  // the menu left without a choice
    };
    for (const Case& c : cases) {
        // Tab, count and choice are set anew for each case, so a result left by the one before
        // cannot pass for this one's.
        compte.SetPrefsTab(0);
        strip.menus = 0;
        strip.choice = c.choice;
        // Points in the strip's frame, as the clicks come.
        Rect frame;
        strip.GetBounds(frame);
        strip.Click(env, Point{int16_t(frame.top + c.where.v), int16_t(frame.left + c.where.h)}, 0, 1, 0);
        EXPECT_EQ(compte.GetPrefsTab(), c.tab) << c.where.h << " " << c.choice;
        EXPECT_EQ(strip.menus, c.menus) << c.where.h << " " << c.choice;
    }
}

// The user's click on the curve at a date, shift-clicked for a range.
void ClickCurve(QLMMainWindowCompteTresoDisplay& treso, CPDate date, uint16_t modifiers = 0)
{
    // The Point is given as v, then h: a fixed height within the curve, and the column where the
    // date is drawn.
    const Point where{10, treso.ColumnOfDate(date)};
    CPNullGraphicEnv env;
    // A failed ASSERT leaves only this function, not the test that called it; the mouse is then
    // not released.
    ASSERT_TRUE(treso.GetCurveView().Click(env, where, 1, 1, modifiers));
    treso.GetCurveView().MouseUp(where, modifiers);
}

// The amounts of the detail's rows in date order.
std::vector<double> DetailAmounts(QLMMainWindowDetailSubDisplay* detail)
{
    std::vector<std::pair<CPDate, double>> rows;
    for (uint32_t i = 1; detail && i <= detail->CountRows(); ++i)
        rows.emplace_back(detail->GetRow(i).date, detail->GetRow(i).amount);
    std::sort(rows.begin(), rows.end());
    std::vector<double> out;
    for (const auto& row : rows)
        out.push_back(row.second);
    return out;
}

TEST_F(CompteTresoDisplay, TheChosenDatesShowTheirOperationsAndTheDetailMenu)
{
    QLMMainWindowCompteTresoDisplay* treso = Treso();
    ASSERT_NE(treso, nullptr);
    // The days are counted from the start of the period shown, so the test does not depend on
    // today's date. day(2), for instance, is the start plus 172800 seconds.
    const CPDate start = treso->GetPeriod().GetStart();
    const auto day = [start](int n) { return CPDate(start + CPDate(n) * 86400); };
    Add("Loyer", -650.0, day(2));
    Add("Courses", -80.0, day(3));
    Add("Salaire", 2400.0, day(9));

    // The day the curve takes at opening is no choice of the user's.
    EXPECT_NE(treso->GetHelpSubDisplay(), nullptr);
    EXPECT_EQ(treso->GetDetailSubDisplay(), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 3}));

    const struct {
        int first, last; // last -1: a click on one date
        std::vector<double> amounts;
    } choices[] = {
        {2, -1, {-650.0}},
        {2, 3, {-650.0, -80.0}},
        {9, 2, {-650.0, -80.0, 2400.0}}, // dragged backwards
        {5, -1, {}},
    };
    for (const auto& choice : choices) {
        // A plain click starts a new choice and the shift-click stretches it. From 9 to 2 the
        // range still covers days 2 to 9 and so all three operations. Day 5 has none, and gives an
        // empty detail, not the help text.
        ClickCurve(*treso, day(choice.first));
        if (choice.last >= 0)
            ClickCurve(*treso, day(choice.last), kCPShiftKey);
        QLMMainWindowDetailSubDisplay* detail = treso->GetDetailSubDisplay();
        ASSERT_NE(detail, nullptr) << choice.first;
        EXPECT_EQ(DetailAmounts(detail), choice.amounts) << choice.first << " " << choice.last;
        EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 9000, 3})) << "\"Détail\" once";
    }
    // The mouse let go where it was: the same list, not loaded again.
    QLMMainWindowDetailSubDisplay* detail = treso->GetDetailSubDisplay();
    // Sending the same selection again must leave the detail object in place; comparing pointers
    // shows that it was not built a second time.
    treso->BroadcastSelection();
    EXPECT_EQ(treso->GetDetailSubDisplay(), detail);

    // A range again; the pane hidden gives its list and menu up, shown it has them back.
    ClickCurve(*treso, day(2));
    ClickCurve(*treso, day(3), kCPShiftKey);
    treso->SetLowerPaneVisible(false);
    EXPECT_NE(treso->GetHelpSubDisplay(), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 3}));
    treso->SetLowerPaneVisible(true);
    EXPECT_EQ(DetailAmounts(treso->GetDetailSubDisplay()), (std::vector<double>{-650.0, -80.0}));
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 9000, 3}));

    // Another display and back: the chosen range and its operations again.
    Show(2001);
    // The pointer is fetched again because the former display went when the register was shown.
    // The range comes back from the state that the window kept.
    treso = Treso();
    ASSERT_NE(treso, nullptr);
    EXPECT_EQ(DetailAmounts(treso->GetDetailSubDisplay()), (std::vector<double>{-650.0, -80.0}));
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 9000, 3}));

    // Simulation mode: the simulations list in place of the detail, without its menu.
    EXPECT_TRUE(window->DoCommand(3307));
    EXPECT_EQ(treso->GetDetailSubDisplay(), nullptr);
    EXPECT_NE(treso->GetSimulationsList(), nullptr);
    EXPECT_NE(treso->GetSimulationsStrip(), nullptr);
    EXPECT_EQ(MenuIds(), (std::vector<int16_t>{1, 2, 1000, 2000, 2300, 3}));
    EXPECT_TRUE(window->DoCommand(3307));
    EXPECT_EQ(DetailAmounts(treso->GetDetailSubDisplay()), (std::vector<double>{-650.0, -80.0}));

    // A day step of the keys is a choice too, after a new opening that made none.
    delete window;
    window = nullptr;
    treso = Treso();
    ASSERT_NE(treso, nullptr);
    EXPECT_NE(treso->GetHelpSubDisplay(), nullptr) << "no state: nothing chosen";
    // The selection may stand at an edge of the period, where one direction is refused. The second
    // step is tried only if the first did not move.
    ASSERT_TRUE(treso->MoveSelection(-1) || treso->MoveSelection(1));
    EXPECT_NE(treso->GetDetailSubDisplay(), nullptr);
}

// The period selector shows the months the curve shows, whatever was pressed last: a length, an arrow after it (the
// length it shows, not the one it was built with), a zoom, the display left and shown again.
TEST_F(CompteTresoDisplay, ThePeriodSelectorShowsTheMonthsTheCurveShows)
{
    QLMMainWindowCompteTresoDisplay* treso = Treso();
    ASSERT_NE(treso, nullptr);
    // A click presses its segment at once, as the platform's control does, then sends its command.
    const auto click = [&](int16_t segment) {
        QLMPeriodSegmentedControl* period = treso->GetPeriodSelector();
        // The control counts its segments from 0 and the command from 1, so click(2) selects index
        // 1 and sends 2. Skipping the selection would leave the display's own correction of the
        // pressed segment untested.
        period->GetSegmentedControl()->SelectSegment(segment - 1);
        period->ActionFromPeer(segment);
    };
    // Segments 2 to 6 stand for 3, 6, 9, 12 and 24 months, and 7 for other lengths. Segments 1 and
    // 8 are the arrows, which are never expected to stay selected.
    const auto segmentOf = [](int32_t months) {
        switch (months) {
        case 3: return 2;
        case 6: return 3;
        case 9: return 4;
        case 12: return 5;
        case 24: return 6;
        default: return 7;
        }
    };
    // Carried from step to step: each start month is compared with the one the step before left,
    // so the order of the table matters.
    CPMonthPeriod shown = treso->GetPeriod();
    struct Step {
        const char* what;
        std::function<void()> act;
        int32_t months;
        int32_t moved; // months the start moves
    } steps[] = {
        {"3", [&] { click(2); }, 3, 0},
        {"\u25B6", [&] { click(8); }, 3, 3},
        {"6", [&] { click(3); }, 6, 0},
        {"\u25C0", [&] { click(1); }, 6, -6},
        {"12", [&] { click(5); }, 12, 0},
        {"\u25B6 after 12", [&] { click(8); }, 12, 12},
        {"3 again", [&] { click(2); }, 3, 0},
        {"zoom", [&] { EXPECT_TRUE(window->DoCommand(3303)); }, 3, 0},
        {"left and shown again", [&] { Show(2001), treso = Treso(); }, 3, 0},
        {"\u25C0 after coming back", [&] { click(1); }, 3, -3},
    };
    for (const Step& step : steps) {
        uint16_t before = 0, year = 0, after = 0;
        shown.GetStartMonth(before, year);
        step.act();
        ASSERT_NE(treso, nullptr) << step.what;
        shown = treso->GetPeriod();
        EXPECT_EQ(shown.GetMonthCount(), step.months) << step.what;
        // After an arrow the control itself has 1 or 8 pressed, so this holds only if the display
        // puts the selection back on the length.
        EXPECT_EQ(treso->GetPeriodSelector()->GetSelectedSegment(), segmentOf(step.months)) << step.what;
        shown.GetStartMonth(after, year);
        // Months are compared modulo 12 so that a change of year does no harm. From January, six
        // months back is July: (7 - 1 + 12) % 12 = 6, and (-6 + 24) % 12 = 6 as well. A step of
        // twelve months gives 0 on both sides.
        EXPECT_EQ((int32_t(after) - before + 12) % 12, (step.moved + 24) % 12) << step.what;
    }
}

// The strip's zoom pictures read as the menu items of their commands: a reader hears "Rétrécir", "Elargir",
// "Réduire" and "Agrandir", not four unnamed buttons.
TEST_F(CompteTresoDisplay, TheZoomPicturesReadAsTheirMenuItems)
{
    QLMMainWindowCompteTresoDisplay* treso = Treso();
    ASSERT_NE(treso, nullptr);
    std::vector<std::string> names;
    CPViewToolbarView& strip = treso->GetToolbar();
    for (uint32_t i = 1; i <= strip.CountPanes(); ++i) {
        CPPane* pane = nullptr;
        // Panes are counted from 1. One that cannot be read, or is no segmented control, gives
        // null and is passed over.
        auto* zoom = strip.GetPaneAt(i, pane) ? dynamic_cast<CPSegmentedControl*>(pane) : nullptr;
        // The period selector is left out so that only the zoom segments give names.
        if (!zoom || dynamic_cast<QLMPeriodSegmentedControl*>(pane))
            continue;
        // The cast to a reference throws if the control is not the recording one, so the test
        // would fail there instead of comparing an empty list.
        for (const CPRecordingSegments::Segment& segment :
             dynamic_cast<CPRecordingSegments&>(*zoom->GetSegmentedControl()).segments)
            names.push_back(segment.tip);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Rétrécir", "Elargir", "Réduire", "Agrandir"}));
}

TEST_F(CompteTresoDisplay, TheLowerPaneRecordIsWrittenOnLeavingAndReadOnComing)
{
    StoreLowerPane(1, 20);
    QLMMainWindowCompteTresoDisplay* treso = Treso();
    ASSERT_NE(treso, nullptr);
    // The stored 20 is below what the split view accepts and comes back as 50, which is also the
    // value written on leaving further down.
    EXPECT_EQ(treso->GetSplitView()->GetDividerPosition(1), 50) << "raised to the least position";

    treso->SetLowerPaneVisible(false);
    Show(2001);
    // Hiding the pane changes the flag alone. The position kept is the 50 from before it
    // collapsed, so the pane can be opened again at its old place.
    EXPECT_EQ(StoredLowerPane(), std::make_pair(0, int32_t(50))) << "left hidden, the position before collapsing";

    // Shown again as after a restart: no state, the record alone.
    delete window;
    window = nullptr;
    treso = Treso();
    ASSERT_NE(treso, nullptr);
    EXPECT_FALSE(treso->IsLowerPaneVisible());

    // Simulation mode shows the pane; left hidden in it, it comes back shown with the simulations.
    EXPECT_TRUE(window->DoCommand(3307));
    // The record just read says hidden, but entering the simulation mode opens the pane all the
    // same, as its list is shown there.
    EXPECT_TRUE(treso->IsLowerPaneVisible());
    treso->SetLowerPaneVisible(false);
    Show(2001);
    // The record still says hidden after leaving. That the pane is visible in the next window
    // therefore comes from the simulation mode, which outlives the window and wins over the stored
    // flag.
    EXPECT_EQ(StoredLowerPane()->first, 0);
    delete window;
    window = nullptr;
    treso = Treso();
    ASSERT_NE(treso, nullptr);
    EXPECT_TRUE(treso->IsLowerPaneVisible());
    EXPECT_NE(treso->GetSimulationsList(), nullptr);
    EXPECT_NE(treso->GetSimulationsStrip(), nullptr);
}

} // namespace

}  // namespace file_qlm_main_window_compte_display_test
