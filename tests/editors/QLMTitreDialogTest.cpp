// The security dialog: one empty split row below the filled ones, splits
// stored by date, both quotes required above 0, the balance proposed while
// it is 0, and the update date set on every confirmation.
#include "editors/QLMTitreDialog.h"

#include "core/CPDate.h"
#include "records/OperationAutoRecords.h"
#include "tests/editors/QLMEntryDialogFixture.h"

#include <algorithm>

namespace file_qlm_titre_dialog_test {

namespace {

using TitreDialog = QLMScripted<QLMTitreDialog>;

int16_t Ok(CPDialog&) { return 1; }

// The date item of split row k.
int16_t DateOf(int16_t row) { return int16_t(23 + 6 * (row - 1)); }

class QLMTitreDialogTest : public QLMEntryDialogTest {
protected:
    // Both quotes start above 0 because the dialog refuses a zero one; tests about other fields
    // can then confirm without filling them in.
    QLMTitreDialogTest()
    {
        InitTitre(record);
        record.Set(Titre::coursAchat, 10.0);
        record.Set(Titre::coursVente, 11.0);
    }

    // The dialog lasts for one run; what it confirmed is read from record afterwards.
    bool Run(std::deque<TitreDialog::Step> steps)
    {
        TitreDialog dialog(entryGroup);
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, "Action A");
        return dialog.Run(name, record, false);
    }

    // Counts from 0 and returns a copy, whereas the rows given to DateOf count from 1.
    TitreSplit Split(size_t i) const { return record.Get(Titre::splits[i]); }

    Titre record;
};

} // namespace

// Row 2 gets the earlier date, 1 February 2024, so it must come out as split 0 with its own 2 in
// from, ahead of 10 June 2025. Row 3 is dated and then erased, so it counts for nothing.
TEST_F(QLMTitreDialogTest, ADateInTheEmptyRowAddsARowAndSplitsAreStoredByDate)
{
    // The update's time is taken during the run, which may cross a second.
    const CPDate before = CPGetCurrentDate();
    ASSERT_TRUE(Run({[](TitreDialog& d) {
                         EXPECT_TRUE(QLMShown(d, DateOf(1)));
                         EXPECT_FALSE(QLMShown(d, DateOf(2)));
                         return QLMType(d, DateOf(1), "10/06/2025");
                     },
                     [](TitreDialog& d) {
                         EXPECT_TRUE(QLMShown(d, DateOf(2)));
                         EXPECT_FALSE(QLMShown(d, DateOf(3)));
                         // The item after a row's date is its from value. The result of this call
                         // is dropped since a step reports just one item, the date typed next.
                         QLMType(d, DateOf(2) + 1, "2");
                         return QLMType(d, DateOf(2), "01/02/2024");
                     },
                     [](TitreDialog& d) {
                         EXPECT_TRUE(QLMShown(d, DateOf(3)));
                         return QLMType(d, DateOf(3), "05/05/2025");
                     },
                     [](TitreDialog& d) {
                         EXPECT_TRUE(QLMShown(d, DateOf(4)));
                         // Erasing the last date takes the empty row away again.
                         return QLMType(d, DateOf(3), "");
                     },
                     [](TitreDialog& d) {
                         EXPECT_FALSE(QLMShown(d, DateOf(4)));
                         return int16_t(1);
                     }}));
    ASSERT_EQ(record.Get(Titre::nbOfSplits), 2);
    EXPECT_EQ(Split(0).Get(TitreSplit::date), Day(1, 2, 2024));
    EXPECT_EQ(Split(0).Get(TitreSplit::from), 2);
    EXPECT_EQ(Split(1).Get(TitreSplit::date), Day(10, 6, 2025));
    // Slots past the count must be empty, so the erased third date cannot linger.
    for (size_t i = 2; i < 8; ++i)
        EXPECT_EQ(Split(i).Get(TitreSplit::date), 0u) << i;
    // Bounded on both sides by readings of the clock, since the exact second is not known.
    EXPECT_GE(record.Get(Titre::dateMAJ), before);
    EXPECT_LE(record.Get(Titre::dateMAJ), CPGetCurrentDate());
}

TEST_F(QLMTitreDialogTest, EightSplitsShowEightRowsAndKeepTheLastOne)
{
    // Seven filled splits leave one empty row, so row 8 is already on screen when the dialog
    // opens.
    record.Set(Titre::nbOfSplits, int16_t(7));
    for (size_t i = 0; i < 7; ++i) {
        TitreSplit split;
        InitTitreSplit(split);
        // 1 to 7 January 2020; the new 1 January 2019 goes before them all, and 7 January must
        // move into the last slot rather than drop out.
        split.Set(TitreSplit::date, Day(int16_t(i + 1), 1, 2020));
        split.Set(TitreSplit::from, int16_t(1));
        split.Set(TitreSplit::to, int16_t(2));
        record.Set(Titre::splits[i], split);
    }
    // The eighth row, the last there is, counts once it has a date.
    ASSERT_TRUE(Run({[](TitreDialog& d) {
                         EXPECT_TRUE(QLMShown(d, DateOf(8)));
                         return QLMType(d, DateOf(8), "01/01/2019");
                     },
                     Ok}));
    EXPECT_EQ(record.Get(Titre::nbOfSplits), 8);
    EXPECT_EQ(Split(0).Get(TitreSplit::date), Day(1, 1, 2019));
    EXPECT_EQ(Split(7).Get(TitreSplit::date), Day(7, 1, 2020));
}

TEST_F(QLMTitreDialogTest, ANewSecurityNeedsBothQuotesAndTheBalanceIsProposedOnlyWhenZero)
{
    // Wipes the quotes set by the constructor, which would otherwise let the first confirmation
    // through.
    InitTitre(record);
    ASSERT_TRUE(Run({[](TitreDialog& d) {
                         // 10 times 25 gives the 250,00 proposed when item 15 is reached.
                         QLMType(d, 11, "10");
                         QLMType(d, 13, "25");
                         return int16_t(15);
                     },
                     [](TitreDialog& d) {
                         EXPECT_EQ(QLMItemText(d, 15), "250,00");
                         QLMType(d, 15, "240");
                         // Runs once item 13 has been reported: the balance stays at the 240 typed
                         // and is not put back to 250, and the confirmation that follows is the
                         // first one refused.
                         d.steps.push_front([](TitreDialog& d2) {
                             EXPECT_EQ(QLMItemText(d2, 15), "240");
                             return int16_t(1);
                         });
                         return int16_t(13);
                     },
                     // Refused twice: the quotes are 0.
                     [](TitreDialog& d) { return QLMType(d, 18, "12"); }, Ok,
                     [](TitreDialog& d) { return QLMType(d, 20, "13"); }, Ok}));
    EXPECT_TRUE(std::count(presenter.shown.begin(), presenter.shown.end(),
                           QLMMac("Cette valeur doit être strictement positive.")) >= 2);
    EXPECT_DOUBLE_EQ(record.Get(Titre::initialSolde), 240.0);
    EXPECT_DOUBLE_EQ(record.Get(Titre::coursAchat), 12.0);
    EXPECT_DOUBLE_EQ(record.Get(Titre::coursVente), 13.0);
}

}  // namespace file_qlm_titre_dialog_test
