// The VAT return's dialog driven as the user would: the period's bounds and
// name, the rows of the overseas departments, the tax lines' rates and what
// is left to pay or to carry.
#include "business/records/QLMDeclarationTVADialog.h"

#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <memory>

namespace file_qlm_declaration_tva_dialog_test {

namespace {

using Dialog = QLMScripted<QLMDeclarationTVADialog>;

// State shared by the tests: Run fills record and name in place, so a test seeds them before the
// call and checks them after it.
class DeclarationDialogTest : public QLM3UserTest {
protected:
    DeclarationDialogTest()
        : group(Open(true)), definitions(std::make_unique<QLMCocoaDialogs>()),
          menus(std::make_unique<QLMMenuDefinitions>())
    {
        InitDeclarationTVA(record);
        // A run that types no period keeps these two values, which is why one test below ends with
        // the name "2023 - 01".
        record.Set(DeclarationTVA::annee, int16_t(2023));
        record.Set(DeclarationTVA::periode, int16_t(1));
    }
    // Reads the current preferences first so that only these two fields change. Call it before
    // Run, which builds its dialog from the group.
    void SetPrefs(uint8_t frequence, bool dom)
    {
        QLMUserCalculTVAPrefs prefs;
        group->GetCalculTVAPrefs(prefs);
        prefs.Set(QLMUserCalculTVAPrefs::frequence, frequence);
        prefs.Set(QLMUserCalculTVAPrefs::dom, uint8_t(dom ? 1 : 0));
        group->SetCalculTVAPrefs(prefs);
    }
    // Plays the steps in order on a new dialog. Each step returns an item number, as a click
    // would: 1 accepts and 2 makes Run return false. The position member outlives the dialog, so a
    // second Run starts from what the first left there.
    bool Run(std::deque<Dialog::Step> steps)
    {
        Dialog dialog(*group, &position);
        dialog.steps = std::move(steps);
        return dialog.Run(record, name);
    }

    std::unique_ptr<QLM3UserPreferences> group;
    std::unique_ptr<QLMCocoaDialogs> definitions;
    std::unique_ptr<QLMMenuDefinitions> menus;
    DeclarationTVA record;
    Str255 name{};
    int32_t position = -1;
};

int16_t Ok(Dialog&) { return 1; }

TEST_F(DeclarationDialogTest, AQuarterIsBoundedAndNamesTheReturn)
{
    SetPrefs(1, true);
    std::string kind;
    // A refused Ok must leave the dialog open, or the third step could not type the 3 that the
    // second Ok accepts.
    ASSERT_TRUE(Run({[&](Dialog& d) {
                         kind = QLMItemText(d, 4);
                         return QLMType(d, 5, "5");
                     },
                     Ok, // refused: 1 to 4
                     [](Dialog& d) { return QLMType(d, 5, "3"); }, Ok}));
    EXPECT_EQ(CPPStringToUTF8String(name), "2023 - 03");
    EXPECT_EQ(kind, "Trimestre");
    EXPECT_EQ(record.Get(DeclarationTVA::periode), 3);
}

TEST_F(DeclarationDialogTest, TheTaxLinesShowTheirRateAndTheResultWhatIsDue)
{
    SetPrefs(0, true);
    // Not zero on purpose: the test types nothing for these two taxes, and both must read 0 once
    // the return is accepted.
    record.Set(DeclarationTVA::tvaAcquisitionCEE, 12.0);
    record.Set(DeclarationTVA::tvaAchatPrestationCEE, 3.0);
    std::string normal, reduced, due, credit;
    ASSERT_TRUE(Run({[](Dialog& d) { return QLMType(d, 23, "1000"); },
                     [](Dialog& d) { return QLMType(d, 25, "200"); },
                     [&](Dialog& d) {
                         // Labels are read in the step after the typing. Item 24 shows a rate
                         // because 200 of tax on a base of 1000 is 20 %; the reduced line has no
                         // amounts typed, so it keeps its general wording.
                         normal = QLMItemText(d, 24);
                         reduced = QLMItemText(d, 28);
                         return QLMType(d, 25, "150,4");
                     },
                     [](Dialog& d) { return QLMType(d, 41, "30,6"); },
                     [&](Dialog& d) {
                         due = QLMItemText(d, 49);
                         return QLMType(d, 41, "400");
                     },
                     [](Dialog& d) { return QLMType(d, 48, "100"); },
                     [&](Dialog& d) {
                         credit = QLMItemText(d, 49);
                         // Puts the return back from a credit to an amount due, so that the
                         // accepted record holds 119.
                         return QLMType(d, 41, "30,6");
                     },
                     Ok}));
    EXPECT_EQ(normal, QLMMac("Taxe 20,00 %"));
    EXPECT_EQ(reduced, QLMMac("Taxe taux réduit"));
    // Rounding each amount first gives 150 - 31 = 119; rounding the difference of 119,8 would give
    // 120.
    EXPECT_EQ(due, QLMMac("TVA à reverser : 119"));
    // 400 deductible against 150: 250 of credit, less the 100 asked back.
    EXPECT_EQ(credit, QLMMac("Crédit de TVA : 150"));
    EXPECT_DOUBLE_EQ(record.Get(DeclarationTVA::tvaDue), 119.0);
    EXPECT_EQ(record.Get(DeclarationTVA::tvaAcquisitionCEE), 0.0);
    EXPECT_EQ(record.Get(DeclarationTVA::tvaAchatPrestationCEE), 0.0);
    EXPECT_EQ(CPPStringToUTF8String(name), "2023 - 01");
}

TEST_F(DeclarationDialogTest, WithoutOverseasRowsTheWindowIsShorterAndTheirValuesStay)
{
    int16_t width = 0, withDom = 0, without = 0;
    SetPrefs(0, true);
    // This run only measures the window with the overseas rows, then cancels with item 2.
    EXPECT_FALSE(Run({[&](Dialog& d) {
        d.GetSize(width, withDom);
        return int16_t(2);
    }}));
    SetPrefs(0, false);
    // Set while the rows are hidden: accepting the dialog must not clear an amount the user cannot
    // see.
    record.Set(DeclarationTVA::baseN_dom, 500.0);
    bool domShown = true;
    ASSERT_TRUE(Run({[&](Dialog& d) {
                         d.GetSize(width, without);
                         domShown = QLMShown(d, 32);
                         return int16_t(1);
                     }}));
    EXPECT_LT(without, withDom);
    EXPECT_FALSE(domShown);
    EXPECT_DOUBLE_EQ(record.Get(DeclarationTVA::baseN_dom), 500.0);
}

} // namespace

} // namespace file_qlm_declaration_tva_dialog_test
