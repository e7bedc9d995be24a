// The apply-to dialog: values the rows share are shown but not applied until
// ticked, typing or choosing ticks a field, the business combos follow
// whether the click changed them, and a day typed alone may mean last month.
#include "editors/QLMAppliquerDialog.h"

#include "account/list/QLMCompteListApplyAction.h"
#include "core/CPDate.h"
#include "tests/editors/QLMEntryDialogFixture.h"

namespace file_qlm_appliquer_dialog_test {

namespace {

using AppliquerDialog = QLMScripted<QLMAppliquerDialog>;

// Runs the real dialog on an account with two categories and two tiers, with a queue of steps in
// place of the user's events. Run builds a new dialog for each call, so what outlives it is the
// ApplyInfos record: it goes in with the values the rows share and comes back with the values and
// flags to apply. A step that acts answers its item's number, which the dialog handles before the
// next step looks at the result. A step answering 1 confirms, and an exhausted queue cancels.
class QLMAppliquerDialogTest : public QLMEntryDialogTest {
protected:
    QLMAppliquerDialogTest()
    {
        // loyer goes in before courses because a later test expects it as the combo's first entry,
        // which alphabetical order would not give.
        loyer = AddCategorie("Loyer");
        courses = AddCategorie("Courses");
        dupont = AddTiers("Dupont");
        martin = AddTiers("Martin");
    }

    // The combo entry of a record of a set.
    static int32_t EntryOf(CPDialog& d, int16_t index, CPResourceSet& set, ResID id)
    {
        auto* combo = static_cast<CPResourceSetComboItem*>(d.GetItem(index));
        // The set's index counts from 1, hence the minus one: with the first record at entry 3,
        // the second is entry 3 + 2 - 1 = 4. The combo is asked for its start, so this belongs
        // inside a step, while the dialog exists.
        return int32_t(combo->GetEntries().firstResource + set.GetIndexOfId(id) - 1);
    }

    static bool Ticked(CPDialog& d, int16_t box) { return static_cast<CPDialogCheckBox*>(d.GetItem(box))->GetValue(); }

    bool Run(ApplyInfos& params, std::deque<AppliquerDialog::Step> steps)
    {
        AppliquerDialog dialog(entryGroup, *compte);
        dialog.steps = std::move(steps);
        return dialog.Run(params);
    }

    ResID loyer = 0, courses = 0, dupont = 0, martin = 0;
};

int16_t Ok(CPDialog&) { return 1; }

} // namespace

// The label applied is an operation's: 150 characters typed show and are applied as the 99 it keeps.
TEST_F(QLMAppliquerDialogTest, TheLabelTakesWhatAnOperationKeeps)
{
    ApplyInfos params;
    // The first step answers 4, so the dialog handles the typed text before the second step reads
    // the field. No step ticks a box, so applyLibelle has to come from the typing.
    ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) { return QLMType(d, 4, std::string(150, 'l')); },
                             [&](AppliquerDialog& d) {
                                 EXPECT_EQ(d.GetPlatformItem(4)->GetText(), std::string(99, 'l')) << "shown";
                                 return int16_t(1);
                             }}));
    EXPECT_TRUE(params.applyLibelle);
    EXPECT_EQ(CPPStringView(params.libelle), std::string(99, 'l'));
}

TEST_F(QLMAppliquerDialogTest, ASharedValueIsShownUntickedAndAppliedOnlyWhenTicked)
{
    ApplyInfos params;
    // On the way in the flag says that the rows share this value; after OK the same flag says
    // whether to apply it.
    params.applyCategorie = true;
    params.categorie = courses;
    params.applyTiers = true;
    params.tiers = dupont;
    ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) {
                                 EXPECT_EQ(QLMComboValue(d, 15), courses);
                                 EXPECT_EQ(QLMComboValue(d, 33), dupont);
                                 EXPECT_EQ(QLMComboValue(d, 18), 0);
                                 EXPECT_EQ(QLMItemText(d, 4), "");
                                 for (int16_t box : {3, 5, 7, 9, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38})
                                     EXPECT_FALSE(Ticked(d, box)) << box;
                                 return int16_t(1);
                             }}));
    for (bool used : {params.applyLibelle, params.applySign, params.applyStatus, params.applyMode, params.applyTva,
                      params.applyDate, params.applyDatePointe, params.applyReleve, params.applyCategorie,
                      params.applyAffectation, params.applyMois, params.applyVirement, params.applyTiers, params.applyAffaire})
        EXPECT_FALSE(used);
    // The value stays in the record although its flag was cleared, so a reader must look at the
    // flag before using the value.
    EXPECT_EQ(params.categorie, courses);

    // Cancel leaves the record as the list filled it, even after ticks.
    ApplyInfos kept;
    kept.applyCategorie = true;
    kept.categorie = courses;
    // The box is ticked and its text typed, then the queue runs out and the wait answers 2, which
    // cancels.
    EXPECT_FALSE(Run(kept, {[&](AppliquerDialog& d) { return QLMPick(d, 3, 1); },
                            [&](AppliquerDialog& d) { return QLMType(d, 4, "Nouveau"); }}));
    // An OK would have cleared this flag, as in the first run, so finding it set shows that
    // nothing was written back.
    EXPECT_TRUE(kept.applyCategorie);
    EXPECT_FALSE(kept.applyLibelle);
    EXPECT_EQ(kept.libelle[0], 0);
}

TEST_F(QLMAppliquerDialogTest, TypingOrChoosingTicksAndBusinessCombosFollowTheChange)
{
    ApplyInfos params;
    params.applyTiers = true;
    params.tiers = dupont;
    CPResourceSet& tiers = *compte->GetTiersSet();
    CPResourceSet& categories = *compte->GetCategoriesSet();
    ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) { return QLMType(d, 4, "Loyer de mars"); },
                             [&](AppliquerDialog& d) {
                                 EXPECT_TRUE(Ticked(d, 3));
                                 return QLMPick(d, 15, EntryOf(d, 15, categories, loyer));
                             },
                             [&](AppliquerDialog& d) {
                                 EXPECT_TRUE(Ticked(d, 14));
                                 // Ticked by hand, then clicked without a change: unticked.
                                 return QLMPick(d, 32, 1);
                             },
                             [&](AppliquerDialog& d) {
                                 EXPECT_TRUE(Ticked(d, 32));
                                 // dupont is the value already shown, so this choice changes
                                 // nothing and takes the tick away; martin, chosen in the next
                                 // step, differs and puts it back.
                                 return QLMPick(d, 33, EntryOf(d, 33, tiers, dupont));
                             },
                             [&](AppliquerDialog& d) {
                                 EXPECT_FALSE(Ticked(d, 32));
                                 return QLMPick(d, 33, EntryOf(d, 33, tiers, martin));
                             },
                             [&](AppliquerDialog& d) {
                                 EXPECT_TRUE(Ticked(d, 32));
                                 return QLMPick(d, 12, 2);
                             },
                             [&](AppliquerDialog& d) {
                                 EXPECT_TRUE(Ticked(d, 11));
                                 return QLMPick(d, 24, 3);
                             },
                             Ok}));
    EXPECT_TRUE(params.applyLibelle);
    EXPECT_EQ(CPPStringView(params.libelle), "Loyer de mars");
    EXPECT_TRUE(params.applyCategorie);
    EXPECT_EQ(params.categorie, loyer);
    EXPECT_TRUE(params.applyTiers);
    EXPECT_EQ(params.tiers, martin);
    EXPECT_TRUE(params.applySign);
    // Entry 2 of item 12 comes back as sign 1, and entry 3 of item 24 as status 2: entries count
    // from 1, these stored values from 0.
    EXPECT_EQ(params.sign, 1);
    EXPECT_TRUE(params.applyStatus);
    EXPECT_EQ(params.status, 2);
    EXPECT_FALSE(params.applyDate);
}

TEST_F(QLMAppliquerDialogTest, TickingAnEmptyComboSelectsItsFirstEntryAndATickedDateIsRequired)
{
    ApplyInfos params;
    ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) { return QLMPick(d, 14, 1); },
                             [&](AppliquerDialog& d) {
                                 EXPECT_EQ(QLMComboValue(d, 15), loyer);
                                 return QLMPick(d, 5, 1);
                             },
                             // An empty ticked date refuses OK; the script then types one.
                             Ok, [&](AppliquerDialog& d) { return QLMType(d, 6, "03/02/2026"); }, Ok}));
    EXPECT_TRUE(params.applyCategorie);
    EXPECT_EQ(params.categorie, loyer);
    EXPECT_TRUE(params.applyDate);
    // Had the first OK been accepted, the typing step would not have run and this date would be
    // missing. The text is read day first, so 03/02 is 3 February.
    EXPECT_EQ(params.date, Day(3, 2, 2026));
}

TEST_F(QLMAppliquerDialogTest, ADayAloneAfterTodayFallsInThePreviousMonthWhenTheListSaysSo)
{
    const CPDate today = CPGetCurrentDate();
    // Tomorrow's day number is the smallest one after today. Up to 28 it exists in each month, so
    // the previous month can take it too.
    const int16_t day = int16_t(CPGetDay(today) + 1);
    if (day > 28)
        GTEST_SKIP() << "needs a later day of this month";
    const int16_t month = CPGetMonth(today), year = CPGetYear(today);
    // January goes back a year: on 5 January 2026 the day typed is 6 and the previous date is 6
    // December 2025.
    const CPDate previous = month == 1 ? Day(day, 12, int16_t(year - 1)) : Day(day, int16_t(month - 1), year);
    for (const bool past : {false, true}) {
        QLMCompteListPrefs prefs;
        // The preferences are read, changed in one setting and written back, so the others keep
        // their values.
        compte->GetListPrefs(prefs);
        prefs.Set(QLMCompteListPrefs::dateParDefautPassee, uint8_t(past));
        compte->SetListPrefs(prefs);
        ApplyInfos params;
        ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) { return QLMType(d, 6, std::to_string(day)); }, Ok}));
        EXPECT_TRUE(params.applyDate);
        EXPECT_EQ(params.date, past ? previous : Day(day, month, year)) << past;
    }
}

}  // namespace file_qlm_appliquer_dialog_test
