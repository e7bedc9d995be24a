// The apply-to dialog: values the rows share are shown but not applied until
// ticked, typing or choosing ticks a field, the business combos follow
// whether the click changed them, and a day typed alone may mean last month.
#include "editors/QLMAppliquerDialog.h"

#include "account/list/QLMOpApplyParams.h"
#include "core/CPDate.h"
#include "tests/editors/QLMEntryDialogFixture.h"

namespace {

using AppliquerDialog = QLMScripted<QLMAppliquerDialog>;

class QLMAppliquerDialogTest : public QLMEntryDialogTest {
protected:
    QLMAppliquerDialogTest()
    {
        loyer = AddCategorie("Loyer");
        courses = AddCategorie("Courses");
        dupont = AddTiers("Dupont");
        martin = AddTiers("Martin");
    }

    // The combo entry of a record of a set.
    static int32_t EntryOf(CPDialog& d, int16_t index, CPResourceSet& set, ResID id)
    {
        auto* combo = static_cast<CPResourceSetComboItem*>(d.GetItem(index));
        return int32_t(combo->GetEntries().firstResource + set.GetIndexOfId(id) - 1);
    }

    static bool Ticked(CPDialog& d, int16_t box) { return static_cast<CPDialogCheckBox*>(d.GetItem(box))->GetValue(); }

    bool Run(QLMOpApplyParams& params, std::deque<AppliquerDialog::Step> steps)
    {
        AppliquerDialog dialog(entryGroup, *compte);
        dialog.steps = std::move(steps);
        return dialog.Run(params);
    }

    ResID loyer = 0, courses = 0, dupont = 0, martin = 0;
};

int16_t Ok(CPDialog&) { return 1; }

} // namespace

TEST_F(QLMAppliquerDialogTest, ASharedValueIsShownUntickedAndAppliedOnlyWhenTicked)
{
    QLMOpApplyParams params;
    params.useCategorie = true;
    params.categorie = courses;
    params.useTiers = true;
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
    for (bool used : {params.useLibelle, params.useType, params.useStatus, params.useMode, params.useTva,
                      params.useDate, params.useDatePointe, params.useReleve, params.useCategorie,
                      params.useAffectation, params.useMois, params.useVirement, params.useTiers, params.useAffaire})
        EXPECT_FALSE(used);
    EXPECT_EQ(params.categorie, courses);

    // Cancel leaves the record as the list filled it, even after ticks.
    QLMOpApplyParams kept;
    kept.useCategorie = true;
    kept.categorie = courses;
    EXPECT_FALSE(Run(kept, {[&](AppliquerDialog& d) { return QLMPick(d, 3, 1); },
                            [&](AppliquerDialog& d) { return QLMType(d, 4, "Nouveau"); }}));
    EXPECT_TRUE(kept.useCategorie);
    EXPECT_FALSE(kept.useLibelle);
    EXPECT_EQ(kept.libelle[0], 0);
}

TEST_F(QLMAppliquerDialogTest, TypingOrChoosingTicksAndBusinessCombosFollowTheChange)
{
    QLMOpApplyParams params;
    params.useTiers = true;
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
    EXPECT_TRUE(params.useLibelle);
    EXPECT_EQ(CPPStringView(params.libelle), "Loyer de mars");
    EXPECT_TRUE(params.useCategorie);
    EXPECT_EQ(params.categorie, loyer);
    EXPECT_TRUE(params.useTiers);
    EXPECT_EQ(params.tiers, martin);
    EXPECT_TRUE(params.useType);
    EXPECT_EQ(params.type, 1);
    EXPECT_TRUE(params.useStatus);
    EXPECT_EQ(params.status, 2);
    EXPECT_FALSE(params.useDate);
}

TEST_F(QLMAppliquerDialogTest, TickingAnEmptyComboSelectsItsFirstEntryAndATickedDateIsRequired)
{
    QLMOpApplyParams params;
    ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) { return QLMPick(d, 14, 1); },
                             [&](AppliquerDialog& d) {
                                 EXPECT_EQ(QLMComboValue(d, 15), loyer);
                                 return QLMPick(d, 5, 1);
                             },
                             // An empty ticked date refuses OK; the script then types one.
                             Ok, [&](AppliquerDialog& d) { return QLMType(d, 6, "03/02/2026"); }, Ok}));
    EXPECT_TRUE(params.useCategorie);
    EXPECT_EQ(params.categorie, loyer);
    EXPECT_TRUE(params.useDate);
    EXPECT_EQ(params.date, Day(3, 2, 2026));
}

TEST_F(QLMAppliquerDialogTest, ADayAloneAfterTodayFallsInThePreviousMonthWhenTheListSaysSo)
{
    const CPDate today = CPGetCurrentDate();
    const int16_t day = int16_t(CPGetDay(today) + 1);
    if (day > 28)
        GTEST_SKIP() << "needs a later day of this month";
    const int16_t month = CPGetMonth(today), year = CPGetYear(today);
    const CPDate previous = month == 1 ? Day(day, 12, int16_t(year - 1)) : Day(day, int16_t(month - 1), year);
    for (const bool past : {false, true}) {
        QLMCompteListPrefs prefs;
        compte->GetListPrefs(prefs);
        prefs.Set(QLMCompteListPrefs::dateParDefautPassee, uint8_t(past));
        compte->SetListPrefs(prefs);
        QLMOpApplyParams params;
        ASSERT_TRUE(Run(params, {[&](AppliquerDialog& d) { return QLMType(d, 6, std::to_string(day)); }, Ok}));
        EXPECT_TRUE(params.useDate);
        EXPECT_EQ(params.date, past ? previous : Day(day, month, year)) << past;
    }
}
