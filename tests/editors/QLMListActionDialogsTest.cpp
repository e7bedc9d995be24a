// The small dialogs of the operation list's actions: reconcile (one amount
// editable, several shown; the date kept in the list's settings), deposit
// (grouping never shown, always confirmable), group, and the transfer's
// options (moving unchanged excludes the link), and the destinations offered
// for a transfer.
#include "editors/QLMGrouperDialog.h"
#include "editors/QLMPointageDialog.h"
#include "editors/QLMRemiseDialog.h"
#include "editors/QLMVirementDestinationChooser.h"
#include "editors/QLMVirementOptionsDialog.h"

#include "account/list/QLMCompteList.h"
#include "core/CPDate.h"
#include "records/CategorieRecords.h"
#include "tests/editors/QLMChooserAnswers.h"
#include "tests/editors/QLMEntryDialogFixture.h"

namespace file_qlm_list_action_dialogs_test {

namespace {

using PointageDialog = QLMScripted<QLMPointageDialog>;
using RemiseDialog = QLMScripted<QLMRemiseDialog>;
using GrouperDialog = QLMScripted<QLMGrouperDialog>;
using VirementDialog = QLMScripted<QLMVirementOptionsDialog>;

std::string TitleOf(CPDialog& d)
{
    Str255 title;
    d.GetTitle(title);
    return std::string(CPPStringView(title));
}

// The cast is unchecked: the item number given must be that of a check box.
bool Ticked(CPDialog& d, int16_t box) { return static_cast<CPDialogCheckBox*>(d.GetItem(box))->GetValue(); }

// Last step of a script: item 1 confirms, and Run then returns true. Item 2 is the one that
// cancels.
int16_t Ok(CPDialog&) { return 1; }

class QLMListActionDialogsTest : public QLMEntryDialogTest {
protected:
    // The list is built on the fixture's account, which exists by then because the base class is
    // constructed first.
    QLMListActionDialogsTest() : list(*compte) {}

    // Each call makes a new dialog over the same list, so whatever one reconcile leaves for the
    // next has to pass through the list's settings. The amount is handed back through the
    // reference.
    bool Pointer(CPDate first, int32_t count, double& amount, double total, std::deque<PointageDialog::Step> steps)
    {
        PointageDialog dialog(entryGroup, list);
        dialog.steps = std::move(steps);
        return dialog.Run(first, count, amount, total);
    }

    QLMCompteList list;
};

} // namespace

TEST_F(QLMListActionDialogsTest, ReconcilingOneOperationEditsItsAmountSeveralShowTheTotal)
{
    struct Case {
        int32_t count;
        double total;
        const char* typed; // into the amount, when it is shown
        bool debit;
        const char* title;
        const char* shownTotal;
        double handedBack;
    };
    // The sign belongs to the side and not to the figure: "40" typed on a debit of -42.5 comes
    // back as -40, and a debit total of -30 shows as "30,00" yet is handed back as -30.
    const Case cases[] = {
        {1, -42.5, "40", true, "Pointage (-42,50)", "", -40.0},
        {3, 120.0, nullptr, false, "Pointage (120,00)", "120,00", 120.0},
        {2, -30.0, nullptr, true, "Pointage (-30,00)", "30,00", -30.0},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so an amount left unwritten fails the check.
        double amount = 99.0;
        ASSERT_TRUE(Pointer(Day(5, 3, 2026), c.count, amount, c.total,
                            {[&](PointageDialog& d) {
                                 EXPECT_EQ(TitleOf(d), QLMMac(c.title));
                                 // Items 9 and 10 exclude each other: the editable amount for a
                                 // single operation, the fixed total for several. Items 7 and 8 do
                                 // the same for the two sides.
                                 EXPECT_EQ(QLMShown(d, 9), c.count == 1);
                                 EXPECT_EQ(QLMShown(d, 10), c.count != 1);
                                 EXPECT_EQ(QLMShown(d, 7), c.debit);
                                 EXPECT_EQ(QLMShown(d, 8), !c.debit);
                                 if (c.count != 1) {
                                     EXPECT_EQ(QLMItemText(d, 10), c.shownTotal);
                                 }
                                 // With nothing to type the step answers -1, which names no item,
                                 // and the script goes on to Ok.
                                 return c.typed ? QLMType(d, 9, c.typed) : int16_t(-1);
                             },
                             Ok}))
            << c.count;
        EXPECT_DOUBLE_EQ(amount, c.handedBack) << c.count;
    }
}

TEST_F(QLMListActionDialogsTest, TheClearingDateIsStoredUntickedButOnlyAKeptOneOpensTheNextReconcile)
{
    double amount = 0;
    ASSERT_TRUE(Pointer(Day(5, 3, 2026), 2, amount, -10.0,
                        {[&](PointageDialog& d) {
                             EXPECT_EQ(QLMItemText(d, 4), "05/03/26");
                             // Only the last result is returned as the step's item; that of this
                             // first entry is dropped.
                             QLMType(d, 6, "R12");
                             return QLMType(d, 4, "20/03/26");
                         },
                         [&](PointageDialog& d) { return QLMPick(d, 12, 1); }, Ok}));
    const QLMCompteListPrefs& prefs = list.GetListPrefs();
    // The date is stored although the box to keep it is off. The flag next to it decides whether a
    // later dialog may open on it.
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::pointageDate), Day(20, 3, 2026));
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::pointageKeepDate), 0);
    EXPECT_EQ(prefs.Get(QLMCompteListPrefs::pointageRemoveOp), 1);
    EXPECT_EQ(prefs.TextView(QLMCompteListPrefs::pointageReleve), "R12");

    // Not kept: the next reconcile opens on its first operation, with the statement and the hiding kept.
    ASSERT_TRUE(Pointer(Day(8, 3, 2026), 2, amount, -10.0,
                        {[&](PointageDialog& d) {
                             // The stored 20 March is passed over because the flag is 0, and the
                             // date given to the call is shown. The statement number and the tick
                             // of item 12 depend on no such flag.
                             EXPECT_EQ(QLMItemText(d, 4), "08/03/26");
                             EXPECT_EQ(QLMItemText(d, 6), "R12");
                             EXPECT_TRUE(Ticked(d, 12));
                             // Keeping is ticked without touching the date, so 8 March replaces 20
                             // March in the settings.
                             return QLMPick(d, 11, 1);
                         },
                         Ok}));
    // Kept: the next one opens on the stored date.
    EXPECT_TRUE(Pointer(Day(9, 3, 2026), 1, amount, 5.0, {[&](PointageDialog& d) {
                            // The call gives 9 March, but the kept 8 March wins. The step then
                            // cancels, hence the false result, and the flag stays set.
                            EXPECT_EQ(QLMItemText(d, 4), "08/03/26");
                            EXPECT_TRUE(Ticked(d, 11));
                            return int16_t(2);
                        }}) == false);
    EXPECT_EQ(list.GetListPrefs().Get(QLMCompteListPrefs::pointageKeepDate), 1);
}

TEST_F(QLMListActionDialogsTest, ADepositNeverShowsGroupingAndCanBeConfirmedWithoutADocument)
{
    QLMRemiseRun run;
    CPSetPString(run.number, "0000012");
    CPSetPString(run.libelle, "Remise du 05/03/2026");
    run.date = Day(5, 3, 2026);
    // An earlier deposit left grouping off and no document asked for.
    run.group = false;
    RemiseDialog dialog(entryGroup, *compte);
    dialog.steps = {[&](RemiseDialog& d) {
                        EXPECT_EQ(TitleOf(d), "Remise du 05/03/2026");
                        // The block of items 7 to 13 stays hidden for the whole run.
                        for (int16_t item : {7, 8, 9, 10, 11, 12, 13})
                            EXPECT_FALSE(QLMShown(d, item)) << item;
                        EXPECT_EQ(QLMItemText(d, 6), "250,00");
                        EXPECT_TRUE(QLMEnabled(d, 1));
                        // Item 16 depends on item 15: disabled here, enabled in the next step once
                        // 15 is ticked. The confirm button is enabled in both.
                        EXPECT_FALSE(QLMEnabled(d, 16));
                        return QLMPick(d, 15, 1);
                    },
                    [&](RemiseDialog& d) {
                        EXPECT_TRUE(QLMEnabled(d, 16));
                        EXPECT_TRUE(QLMEnabled(d, 1));
                        QLMType(d, 4, "13");
                        return QLMPick(d, 16, 1);
                    },
                    Ok};
    ASSERT_TRUE(dialog.Run(2, 250.0, run));
    // The number comes back as typed, "13", without being padded to the seven digits it had at the
    // start.
    EXPECT_EQ(CPPStringView(run.number), "13");
    EXPECT_TRUE(run.copyNoRemise);
    EXPECT_TRUE(run.copyNoPiece);
    EXPECT_FALSE(run.edit);
    EXPECT_FALSE(run.group);
    EXPECT_EQ(run.date, Day(5, 3, 2026));

    // The items below the hidden block moved up into its place.
    RemiseDialog second(entryGroup, *compte);
    Rect before;
    // Measured before Run, while the items still stand at their first places; the step compares
    // against this once the dialog is running.
    second.GetItemRect(15, before);
    // Turned on so that the false expected at the end can only come from the confirmed run.
    run.group = true;
    second.steps = {[&](RemiseDialog& d) {
        Rect box, button;
        d.GetItemRect(15, box);
        d.GetItemRect(1, button);
        // Tops grow downwards, so a smaller value means the box has moved up. The button must stay
        // below it.
        EXPECT_LT(box.top, before.top);
        EXPECT_GT(button.top, box.top);
        return int16_t(1);
    }};
    ASSERT_TRUE(second.Run(1, 10.0, run));
    EXPECT_FALSE(run.group);
}

TEST_F(QLMListActionDialogsTest, GroupingHandsBackTheLabelDateAndMode)
{
    Str255 libelle;
    CPSetPString(libelle, "Courses");
    CPDate date = Day(2, 3, 2026);
    ResID mode = 0;
    GrouperDialog dialog(entryGroup, *compte);
    // Turns the mode's index in its set into an entry of the combo. The resources start at
    // firstResource and indexes at 1, hence the - 1: with firstResource 3, the mode at index 2 is
    // entry 4. The entry is worked out inside the step, from the running dialog's own combo.
    auto entry = [&](CPDialog& d) {
        auto* combo = static_cast<CPResourceSetComboItem*>(d.GetItem(8));
        return int32_t(combo->GetEntries().firstResource + compte->GetModesSet()->GetIndexOfId(chequeMode) - 1);
    };
    dialog.steps = {[&](GrouperDialog& d) {
                        EXPECT_EQ(TitleOf(d), "Courses");
                        QLMType(d, 4, "Courses de mars");
                        // Typed in the short form of the date field; it comes back as a CPDate of
                        // 2026.
                        QLMType(d, 6, "31/03/26");
                        return QLMPick(d, 8, entry(d));
                    },
                    Ok};
    ASSERT_TRUE(dialog.Run(libelle, date, mode));
    EXPECT_EQ(CPPStringView(libelle), "Courses de mars");
    EXPECT_EQ(date, Day(31, 3, 2026));
    EXPECT_EQ(mode, chequeMode);
}

// The label of a grouping and of a deposit is an operation's: a label of 150 characters typed shows and comes
// back as the 99 the operation keeps.
TEST_F(QLMListActionDialogsTest, TheLabelsOfAGroupingAndADepositTakeWhatAnOperationKeeps)
{
    const std::string typed(150, 'l');
    // Takes the base CPDialog so that both dialogs can use it, and returns 1, so the same step
    // types and confirms.
    const auto shownAndTyped = [&](CPDialog& d, int16_t item) {
        QLMType(d, item, typed);
        // Reads the platform's own field: a limit applied only to the text handed back would leave
        // 150 letters on screen.
        EXPECT_EQ(d.GetPlatformItem(item)->GetText(), std::string(99, 'l')) << "shown";
        return int16_t(1);
    };
    Str255 libelle;
    CPSetPString(libelle, "Courses");
    CPDate date = Day(2, 3, 2026);
    ResID mode = 0;
    GrouperDialog grouping(entryGroup, *compte);
    grouping.steps = {[&](GrouperDialog& d) { return shownAndTyped(d, 4); }};
    ASSERT_TRUE(grouping.Run(libelle, date, mode));
    EXPECT_EQ(CPPStringView(libelle), std::string(99, 'l'));

    QLMRemiseRun run;
    CPSetPString(run.number, "0000012");
    CPSetPString(run.libelle, "Remise du 05/03/2026");
    run.date = Day(5, 3, 2026);
    RemiseDialog deposit(entryGroup, *compte);
    // Item 9 is in the block a deposit keeps hidden, yet text put there still comes back as the
    // label, so the limit has to hold for it too.
    deposit.steps = {[&](RemiseDialog& d) { return shownAndTyped(d, 9); }};
    ASSERT_TRUE(deposit.Run(1, 10.0, run));
    EXPECT_EQ(CPPStringView(run.libelle), std::string(99, 'l'));
}

TEST_F(QLMListActionDialogsTest, MovingEntriesUnchangedUnticksAndDisablesTheLink)
{
    bool keepAmount = false, keepLink = true;
    VirementDialog dialog;
    // Item 3 is ticked, unticked and ticked again to see item 4 follow both ways. It starts ticked
    // because keepLink is true on entry.
    dialog.steps = {[&](VirementDialog& d) {
                        EXPECT_TRUE(Ticked(d, 4));
                        EXPECT_TRUE(QLMEnabled(d, 4));
                        return QLMPick(d, 3, 1);
                    },
                    [&](VirementDialog& d) {
                        EXPECT_FALSE(Ticked(d, 4));
                        EXPECT_FALSE(QLMEnabled(d, 4));
                        return QLMPick(d, 3, 0);
                    },
                    [&](VirementDialog& d) {
                        // Unticking item 3 enables the link again; whether its tick returns is
                        // left unchecked here.
                        EXPECT_TRUE(QLMEnabled(d, 4));
                        return QLMPick(d, 3, 1);
                    },
                    Ok};
    ASSERT_TRUE(dialog.Run(keepAmount, keepLink));
    EXPECT_TRUE(keepAmount);
    EXPECT_FALSE(keepLink);

    // Cancel hands nothing back.
    bool a = false, b = true;
    VirementDialog cancelled;
    // The script ends without any step answering 1, so the run counts as cancelled and both
    // variables must keep the values they had.
    cancelled.steps = {[](VirementDialog& d) { return QLMPick(d, 3, 1); }};
    EXPECT_FALSE(cancelled.Run(a, b));
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST_F(QLMListActionDialogsTest, EachDestinationFileIsOfferedOnceWithItsDestinationFirst)
{
    auto epargne = Open(true, "Epargne.cpt");
    auto livret = Open(true, "Livret.cpt");
    const CPFileSpec epargneFile = Spec("Epargne.cpt"), livretFile = Spec("Livret.cpt"), own = Spec("Courant.cpt");
    Str255 name;
    CPSetPString(name, "Epargne");
    ResID destination = 0;
    CompteTarget record;
    // Makes Epargne a destination of the account, while Livret remains a plain file. The two then
    // take different paths through the same list.
    ASSERT_TRUE(compte->AddDestination(epargneFile, name, destination, record));
    // The account's own file is in both lists and must be dropped from both; Livret is in both and
    // must appear once. Five entries in all give two items.
    const CPFileSpec group[] = {own, epargneFile, livretFile};
    const CPFileSpec open[] = {livretFile, own};
    CPArray_T<QLMVirementItem> items;
    QLMBuildVirementItems(*compte, group, open, items);
    ASSERT_EQ(items.GetCount(), 2u);
    QLMVirementItem item;
    items.GetItem(1, item);
    EXPECT_EQ(item.id, destination);
    EXPECT_TRUE(CPFileSpecsEqual(item.file, epargneFile));
    // An id of 0 marks a file that is not yet a destination.
    items.GetItem(2, item);
    EXPECT_EQ(item.id, 0);
    EXPECT_TRUE(CPFileSpecsEqual(item.file, livretFile));
}

TEST_F(QLMListActionDialogsTest, TheDestinationChosenIsTheRowPickedInTheChoosersList)
{
    auto epargne = Open(true, "Epargne.cpt");
    auto livret = Open(true, "Livret.cpt");
    const CPFileSpec epargneFile = Spec("Epargne.cpt"), livretFile = Spec("Livret.cpt");
    Str255 name;
    CPSetPString(name, "Epargne");
    ResID destination = 0;
    CompteTarget record;
    ASSERT_TRUE(compte->AddDestination(epargneFile, name, destination, record));
    const CPFileSpec group[] = {epargneFile, livretFile};
    QLMChooserAnswers answers;
    // Answers the chooser with row 0, counted from 0. The object also records what was listed and
    // preselected, and it has to stay in scope for the calls that follow.
    answers.rows = {0};
    ResID chosen = 0;
    ASSERT_TRUE(ChooseVirementDestination(*compte, false, group, {}, chosen, nullptr));
    EXPECT_EQ(answers.listed, (std::vector<std::string>{"Epargne.cpt", "Livret.cpt"}));
    EXPECT_EQ(answers.preselected, std::set<int>{0});
    // Epargne already had a destination, so its id is reused and no second one is made.
    EXPECT_EQ(chosen, destination);
    // The second row, a file of the group not yet a destination, becomes one.
    answers.rows = {1};
    ASSERT_TRUE(ChooseVirementDestination(*compte, false, group, {}, chosen, nullptr));
    // Livret had none: an id other than 0 and other than that of Epargne shows that one was made
    // for it.
    EXPECT_NE(chosen, destination);
    EXPECT_NE(chosen, 0);
    // No row picked stands for a cancelled chooser, and the function returns false.
    answers.rows = {};
    EXPECT_FALSE(ChooseVirementDestination(*compte, false, group, {}, chosen, nullptr));
}

}  // namespace file_qlm_list_action_dialogs_test
