// The automatic operation dialog: the month filter's bits, the next day
// that follows the next date, the limit date checked only when used, the
// loan calculation that sets the schedule, and the page shown when OK fails.
#include "editors/QLMOpAutoDialog.h"

#include "records/OperationAutoRecords.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogPopUpItem.h"

namespace file_qlm_op_auto_dialog_test {

namespace {

// Stands in for the dialog's own loan calculator: the step that hits item 61 gets a ready answer,
// so no second dialog has to be scripted.
class LoanAnsweringDialog : public QLMScripted<QLMOpAutoDialog> {
public:
    using QLMScripted<QLMOpAutoDialog>::QLMScripted;
    // Returning true passes for a confirmed calculation. The count lets a test tell a calculation
    // that ran and was dropped from one that never ran.
    bool RunPlacementEmprunt(PlacementEmprunt& pe) override
    {
        ++calculations;
        pe = answer;
        return true;
    }
    // Zeroed only; the tests call InitPlacementEmprunt on it before setting the fields they need.
    PlacementEmprunt answer{};
    int calculations = 0;
};
using Scripted = QLMScripted<QLMOpAutoDialog>;
using OpAutoDialog = LoanAnsweringDialog;

bool Ticked(CPDialog& d, int16_t box) { return static_cast<CPDialogCheckBox*>(d.GetItem(box))->GetValue(); }

int16_t Page(CPDialog& d) { return static_cast<CPDialogTabItem*>(d.GetItem(5))->GetValue(); }

// The platform tab counts pages from 0 and the dialog item from 1: ShowPage(d, 2) sets 1, and
// Page(d) then reads 2. Returning 5 reports the tab as the item hit, so the dialog handles the
// change.
int16_t ShowPage(CPDialog& d, int16_t page)
{
    d.GetPlatformItem(5)->SetValue(page - 1);
    return 5;
}

int16_t Ok(CPDialog&) { return 1; }

class QLMOpAutoDialogTest : public QLMEntryDialogTest {
protected:
    // The next date and the next day start in agreement, both on the 10th, so a test that types
    // another date can see the day follow it.
    QLMOpAutoDialogTest()
    {
        InitOperationAuto(record);
        record.Set(OperationAuto::next, Day(10, 3, 2026));
        record.Set(OperationAuto::nextDay, uint16_t(10));
        InitPlacementEmprunt(pe);
    }

    // The record, the splits, the loan flag and pe belong to the fixture and are passed to the
    // dialog directly, so a test reads the outcome there after Run.
    bool Run(OpAutoDialog& dialog, std::deque<OpAutoDialog::Step> steps)
    {
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, "Loyer");
        return dialog.Run(name, record, splits, loan, pe);
    }

    OperationAuto record;
    PlacementEmprunt pe;
    CPArray_T<int16_t> splits;
    bool loan = false;
};

} // namespace

TEST_F(QLMOpAutoDialogTest, EachMonthBoxIsItsOwnBitAndTheNextDayFollowsTheDate)
{
    // All 32 bits are set, so the twelve boxes must open ticked.
    record.Set(OperationAuto::monthFilter, int32_t(-1));
    OpAutoDialog dialog(entryGroup, *compte);
    ASSERT_TRUE(Run(dialog, {[](Scripted& d) {
                                 for (int16_t box = 12; box <= 23; ++box)
                                     EXPECT_TRUE(Ticked(d, box)) << box;
                                 return QLMPick(d, 14, 0);
                             },
                             [](Scripted& d) { return QLMType(d, 7, "17/04/2026"); }, Ok}));
    // Box 12 is bit 0, so box 14 is bit 14 - 12 = 2. The bits above the twelve months must stay
    // set too: a filter rebuilt from the boxes alone would fail here.
    EXPECT_EQ(record.Get(OperationAuto::monthFilter), int32_t(~(int32_t(1) << 2)));
    EXPECT_EQ(record.Get(OperationAuto::next), Day(17, 4, 2026));
    // Only the date was typed; the stored day went from 10 to 17 with it.
    EXPECT_EQ(record.Get(OperationAuto::nextDay), 17);
}

TEST_F(QLMOpAutoDialogTest, ALimitDateIsCheckedOnlyWhileItIsUsedAndAFailureShowsItsPage)
{
    record.Set(OperationAuto::dateLimit, Day(1, 1, 2020));
    {
        OpAutoDialog dialog(entryGroup, *compte);
        // The limit is earlier than the next date, 10/03/2026, yet the first OK passes because the
        // limit is not in use. The date is kept, not cleared.
        ASSERT_TRUE(Run(dialog, {Ok}));
        EXPECT_EQ(record.Get(OperationAuto::dateLimit), Day(1, 1, 2020));
        EXPECT_EQ(record.Get(OperationAuto::hasDateLimit), 0);
    }
    // Used, the same date falls before the next date: refused on page 1, seen from page 2.
    OpAutoDialog dialog(entryGroup, *compte);
    ASSERT_TRUE(Run(dialog, {[](Scripted& d) { return QLMPick(d, 29, 1); },
                             [](Scripted& d) { return ShowPage(d, 2); },
                             [](Scripted& d) {
                                 EXPECT_EQ(Page(d), 2);
                                 // This OK is refused: the dialog stays open and goes on to the
                                 // next step.
                                 return int16_t(1);
                             },
                             [](Scripted& d) {
                                 // The dialog has gone back by itself to the page of the limit
                                 // date, where item 30 can be corrected.
                                 EXPECT_EQ(Page(d), 1);
                                 return QLMType(d, 30, "31/12/2026");
                             },
                             Ok}));
    EXPECT_EQ(record.Get(OperationAuto::hasDateLimit), 1);
    EXPECT_EQ(record.Get(OperationAuto::dateLimit), Day(31, 12, 2026));
}

TEST_F(QLMOpAutoDialogTest, ALoanCalculationSetsAMonthlyScheduleItsCountAndItsSide)
{
    // The duration is in unit 7, years, or unit 5, months. The count is in months: 10 years give
    // 120, 18 months stay 18.
    struct Case {
        uint8_t kind;
        int32_t duree;
        uint8_t unit;
        int16_t count;
        uint8_t debCred;
    };
    for (const Case& c : {Case{3, 10, 7, 120, 0}, Case{2, 18, 5, 18, 1}}) {
        InitOperationAuto(record);
        // Every 3 years is far from the monthly schedule expected below, so the checks on 1 and 5
        // can only pass if the calculation replaced both.
        record.Set(OperationAuto::periode, int16_t(3));
        record.Set(OperationAuto::periodeUnit, uint8_t(7));
        // The loan flag and pe are shared by the two rounds; without this reset the first case's
        // results could satisfy the second.
        loan = false;
        InitPlacementEmprunt(pe);
        OpAutoDialog dialog(entryGroup, *compte);
        InitPlacementEmprunt(dialog.answer);
        dialog.answer.Set(PlacementEmprunt::type, c.kind);
        dialog.answer.Set(PlacementEmprunt::duree, c.duree);
        dialog.answer.Set(PlacementEmprunt::dureeUnit, c.unit);
        // Three decimals on purpose: the amount must be rounded to 1321,51 both on screen and in
        // the record.
        dialog.answer.Set(PlacementEmprunt::resultat, 1321.507);
        ASSERT_TRUE(Run(dialog, {[](Scripted& d) { return ShowPage(d, 2); },
                                 [](Scripted& d) {
                                     EXPECT_TRUE(QLMShown(d, 61));
                                     return int16_t(61);
                                 },
                                 [](Scripted& d) {
                                     EXPECT_EQ(QLMItemText(d, 42), "1321,51");
                                     return int16_t(1);
                                 }}));
        EXPECT_EQ(record.Get(OperationAuto::periode), 1) << int(c.kind);
        EXPECT_EQ(record.Get(OperationAuto::periodeUnit), 5);
        EXPECT_EQ(record.Get(OperationAuto::hasNbrLimit), 1);
        EXPECT_EQ(record.Get(OperationAuto::numberLimit), c.count);
        EXPECT_EQ(record.Get(OperationAuto::debCred), c.debCred);
        EXPECT_EQ(record.TextView(OperationAuto::montant), "1321,51");
        EXPECT_TRUE(loan);
        EXPECT_EQ(pe.Get(PlacementEmprunt::duree), c.duree);
    }

    // Cancelled after a calculation: neither the schedule nor the loan changes.
    InitOperationAuto(record);
    InitPlacementEmprunt(pe);
    loan = false;
    const OperationAuto before = record;
    OpAutoDialog dialog(entryGroup, *compte);
    InitPlacementEmprunt(dialog.answer);
    dialog.answer.Set(PlacementEmprunt::duree, int32_t(3));
    // The steps end after the calculation with no OK, and Run answers false.
    EXPECT_FALSE(Run(dialog, {[](Scripted& d) { return ShowPage(d, 2); },
                              [](Scripted&) { return int16_t(61); }}));
    // The calculation did take place, so the unchanged record below is due to the cancel.
    EXPECT_EQ(dialog.calculations, 1);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof(record)), 0);
    EXPECT_FALSE(loan);
    // 12 is the duration InitPlacementEmprunt gives; the answer's 3 must not have reached pe.
    EXPECT_EQ(pe.Get(PlacementEmprunt::duree), 12);
}

}  // namespace file_qlm_op_auto_dialog_test
