// The multiple VAT lines' dialog driven as the user would: a row's amounts
// following its rate, the remainder of the operation, "Ajuster" and what
// confirming hands back.
#include "business/records/QLMTVAMultipleDialog.h"

#include "core/CPUnicode.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogPopUpItem.h"

namespace file_qlm_tva_multiple_dialog_test {

namespace {

using Dialog = QLMScripted<QLMTVAMultipleDialog>;

// Drives the dialog with steps and keeps what it hands back in `lines`, `tvaTotal` and `amount`.
// The items of a row are four apart: 7, 8 and 9 are the first row's net amount, VAT and total, and
// 11 is the second row's net amount.
class TVAMultipleTest : public QLMEntryDialogTest {
protected:
    TVAMultipleTest()
    {
        reduit = AddRate("Réduit", 5.5);
        exonere = AddRate("Exonéré", 0.0);
    }
    // Adds a rate to the account's own set, the one the dialog's pop-ups are filled from, so it
    // has to happen before the dialog is built.
    ResID AddRate(const char* title, double taux)
    {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        Str255 name;
        CPUTF8StringToPString(title, name);
        const ResID id = compte->GetTauxTVASet()->NewUniqueId();
        compte->GetTauxTVASet()->AddResource(id, name, &rate, int32_t(sizeof(rate)));
        return id;
    }
    // Chooses the rate of that id on the row's pop-up (0: "Non définie"):
    // the set's records follow the leading entries in the set's order.
    int16_t Choose(Dialog& d, int16_t row, ResID id)
    {
        auto* popUp = static_cast<CPDialogPopUpItem*>(d.GetItem(QLMTVAMultipleDialog::PopUpOf(row)));
        CPResourceSet& set = *compte->GetTauxTVASet();
        int16_t position = 1;
        // Counting from the end avoids assuming how many entries lead the menu. With 5 entries and
        // 3 records, the second record is at 5 − 3 + 2 = 4. An id of 0, or one not in the set,
        // leaves position 1.
        for (int16_t i = 1; id != 0 && i <= set.CountResources(); ++i)
            if (set.GetIdAtIndex(i) == id)
                position = int16_t(popUp->CountItems() - set.CountResources() + i);
        return QLMPick(d, QLMTVAMultipleDialog::PopUpOf(row), position);
    }
    // Reads a typed field or a display-only number alike. The second cast is unchecked, so the
    // item must be one of these two kinds.
    static double Value(Dialog& d, int16_t item)
    {
        if (auto* field = dynamic_cast<CPDialogNumTextItem*>(d.GetItem(item)))
            return field->GetValue();
        return static_cast<CPDialogNumStaticItem*>(d.GetItem(item))->GetValue();
    }
    // Passes the fixture's `lines` both as the starting rows and as the result. The last two
    // arguments are the operation's VAT and its total with VAT.
    bool Run(std::deque<Dialog::Step> steps, double tva, double montant)
    {
        Dialog dialog(*compte->GetTauxTVASet(), QLMAmountDisplay{});
        dialog.steps = std::move(steps);
        return dialog.Run(lines, tvaTotal, amount, tva, montant);
    }
    std::vector<QLMTVAMultipleItem> Lines() const
    {
        std::vector<QLMTVAMultipleItem> out;
        // The collection counts from 1, hence the inclusive upper bound.
        for (uint32_t i = 1; i <= lines.GetCount(); ++i) {
            QLMTVAMultipleItem line;
            lines.GetItem(i, line);
            out.push_back(line);
        }
        return out;
    }

    ResID reduit = 0, exonere = 0;
    QLMTVALines lines;
    // The start value −1 cannot be mistaken for a result the tests expect, so an output that was
    // not written is noticed.
    double tvaTotal = -1, amount = -1;
};

// Item 1 is the confirming button.
int16_t Ok(Dialog&) { return 1; }

// Typing the total works backwards: 120 at 20 % gives 100 net and 20 of VAT. That is the whole
// operation, so the three remainders in items 46 to 48 are zero and no further line is added.
TEST_F(TVAMultipleTest, OneRateRowTakesTheWholeOperationAndLeavesNoRemainder)
{
    double remainder[3] = {-1, -1, -1};
    ASSERT_TRUE(Run({[&](Dialog& d) { return Choose(d, 0, rateId); },
                     [](Dialog& d) { return QLMType(d, 9, "120"); },
                     [&](Dialog& d) {
                         for (int i = 0; i < 3; ++i)
                             remainder[i] = Value(d, int16_t(46 + i));
                         return int16_t(1);
                     }},
                    20, 120));
    EXPECT_EQ(remainder[0], 0.0);
    EXPECT_EQ(remainder[1], 0.0);
    EXPECT_EQ(remainder[2], 0.0);
    const auto got = Lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].tva, rateId);
    EXPECT_DOUBLE_EQ(got[0].montantHT, 100.0);
    EXPECT_DOUBLE_EQ(got[0].montantTva, 20.0);
    EXPECT_DOUBLE_EQ(tvaTotal, 20.0);
    EXPECT_DOUBLE_EQ(amount, 120.0);
}

// The operation is 100 net plus 20 of VAT. The rows take 50 + 10 and 20 + 1.10, so the added line
// carries 100 − 70 = 30 and 20 − 11.10 = 8.90. The returned totals leave that line out: 11.10 of
// VAT and 70 + 11.10 = 81.10.
TEST_F(TVAMultipleTest, RowsShortOfTheOperationAddARateZeroLineAndReturnOnlyTheirVAT)
{
    ASSERT_TRUE(Run({[&](Dialog& d) { return Choose(d, 0, rateId); },
                     [](Dialog& d) { return QLMType(d, 7, "50"); },
                     [&](Dialog& d) { return Choose(d, 1, reduit); },
                     [](Dialog& d) { return QLMType(d, 11, "20"); }, Ok},
                    20, 120));
    const auto got = Lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].tva, reduit);
    EXPECT_DOUBLE_EQ(got[1].montantTva, 1.10);
    EXPECT_EQ(got[2].tva, 0);
    EXPECT_DOUBLE_EQ(got[2].montantHT, 30.0);
    EXPECT_DOUBLE_EQ(got[2].montantTva, 8.90);
    EXPECT_DOUBLE_EQ(tvaTotal, 11.10);
    EXPECT_DOUBLE_EQ(amount, 81.10);
}

// A VAT of 0 means the operation has none of its own yet. The row's 50 at 20 % gives 10, and the
// net amount shown becomes 120 − 10 = 110.
TEST_F(TVAMultipleTest, WithoutTheOperationsVATItsTotalFollowsTheRows)
{
    double shownVAT = -1, shownHT = -1;
    ASSERT_TRUE(Run({[&](Dialog& d) { return Choose(d, 0, rateId); },
                     [](Dialog& d) { return QLMType(d, 7, "50"); },
                     [&](Dialog& d) {
                         shownVAT = Value(d, 51);
                         shownHT = Value(d, 50);
                         return int16_t(1);
                     }},
                    0, 120));
    EXPECT_DOUBLE_EQ(shownVAT, 10.0);
    EXPECT_DOUBLE_EQ(shownHT, 110.0);
}

// The third row gets a rate but no amount; item 53 then fills it with what is missing.
TEST_F(TVAMultipleTest, AdjustMakesTheLastRowCarryWhatTheOthersLeave)
{
    ASSERT_TRUE(Run({[&](Dialog& d) { return Choose(d, 0, rateId); },
                     [](Dialog& d) { return QLMType(d, 7, "10"); },
                     [&](Dialog& d) { return Choose(d, 1, reduit); },
                     [](Dialog& d) { return QLMType(d, 11, "20"); },
                     [&](Dialog& d) { return Choose(d, 2, rateId); },
                     [](Dialog&) { return int16_t(53); }, Ok},
                    30, 200));
    const auto got = Lines();
    ASSERT_EQ(got.size(), 3u);
    // 200 TTC, 30 VAT: the third row carries 170 − 10 − 20 and 30 − 2 − 1.10.
    EXPECT_DOUBLE_EQ(got[2].montantHT, 140.0);
    // The VAT is the difference and not the rate applied to the base: 20 % of 140 would be 28, and
    // the total would no longer be 30.
    EXPECT_DOUBLE_EQ(got[2].montantTva, 26.90);
    EXPECT_DOUBLE_EQ(tvaTotal, 30.0);
    EXPECT_DOUBLE_EQ(amount, 200.0);
}

// At rate zero no base can be worked back from a VAT, so 4 typed gives a net amount of 0 and a
// total of 4. The later steps check that rows stay contiguous and that "OK" needs a rate in the
// first row.
TEST_F(TVAMultipleTest, VATTypedAtRateZeroHasNoBaseAndNoneBetweenHidesTheRowsAfter)
{
    double ht = -1, ttc = -1;
    bool thirdShown = true, okWithout = true;
    ASSERT_TRUE(Run({[&](Dialog& d) { return Choose(d, 0, exonere); },
                     [](Dialog& d) { return QLMType(d, 8, "4"); },
                     [&](Dialog& d) {
                         ht = Value(d, 7);
                         ttc = Value(d, 9);
                         return Choose(d, 1, rateId);
                     },
                     [&](Dialog& d) { return Choose(d, 2, reduit); },
                     // "Non définie" on the second row: the third goes with it.
                     [&](Dialog& d) { return Choose(d, 1, 0); },
                     [&](Dialog& d) {
                         // Item 14 belongs to the third row. It is read one step after the choice,
                         // once the dialog has reacted to it.
                         thirdShown = QLMShown(d, 14);
                         return Choose(d, 0, 0);
                     },
                     [&](Dialog& d) {
                         okWithout = QLMEnabled(d, 1);
                         return Choose(d, 0, rateId);
                     },
                     Ok},
                    0, 50));
    EXPECT_EQ(ht, 0.0);
    EXPECT_DOUBLE_EQ(ttc, 4.0);
    EXPECT_FALSE(thirdShown);
    EXPECT_FALSE(okWithout);
    const auto got = Lines();
    // Amounts still uncovered may add a line after the first, so the count is a minimum.
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(got[0].tva, rateId);
}

// The script changes the first row's rate but never confirms, so Run returns false and the
// caller's line must still hold its 10 net.
TEST_F(TVAMultipleTest, CancellingLeavesTheLines)
{
    lines.AddItem({int16_t(rateId), 10.0, 2.0});
    EXPECT_FALSE(Run({[&](Dialog& d) { return Choose(d, 0, reduit); }}, 2, 12));
    const auto got = Lines();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_DOUBLE_EQ(got[0].montantHT, 10.0);
}

} // namespace

} // namespace file_qlm_tva_multiple_dialog_test
