// The bank label rule dialog (the name split at its backslash and joined
// back), the spreading dialog (confirmable only for two instalments or more,
// values kept as given) and the operation list's print options.
#include "editors/QLMCompteListPageSetupDialog.h"
#include "editors/QLMEchelonnementDialog.h"
#include "editors/QLMLibelleTelematiqueDialog.h"

#include "records/CategorieRecords.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/CPDialogPeer.h"

#include <cstring>

namespace file_qlm_rule_dialogs_test {

namespace {

using LibelleDialog = QLMScripted<QLMLibelleTelematiqueDialog>;
using EchelonnementDialog = QLMScripted<QLMEchelonnementDialog>;

// Presses OK by returning item 1. The dialog may still refuse, in which case it stays open and the
// next step runs.
int16_t Ok(CPDialog&) { return 1; }

// Reads the text of the entry the combo currently shows, so a test can check the wording and not
// just an index.
std::string ComboText(CPDialog& d, int16_t index)
{
    auto* combo = static_cast<CPDialogComboItem*>(d.GetItem(index));
    Str255 text;
    combo->GetItemText(int16_t(combo->GetShownEntry()), text);
    return std::string(CPPStringView(text));
}

class QLMRuleDialogsTest : public QLMEntryDialogTest {
protected:
    // The name after the dialog, empty when cancelled.
    std::string Run(const std::string& name, std::deque<LibelleDialog::Step> steps)
    {
        // The record belongs to the fixture and is edited in place, so tests read the stored month
        // from it after the dialog has gone.
        LibelleDialog dialog(entryGroup, *compte);
        dialog.steps = std::move(steps);
        Str255 text;
        CPSetPString(text, name);
        // The name goes in and comes back through the same buffer. A cancelled run must not return
        // it, or it would look like an accepted, unchanged name.
        if (!dialog.Run(text, record))
            return {};
        return std::string(CPPStringView(text));
    }
    LibelleTelematique record{};
};

} // namespace

TEST_F(QLMRuleDialogsTest, TheNameOpensSplitAtItsBackslashAndIsJoinedBack)
{
    InitLibelleTelematique(record);
    // A stored month of -1 is what the combo must show as "Mois courant".
    record.Set(LibelleTelematique::mois, int16_t(-1));
    struct Case {
        std::string name, start, word, back;
    };
    // Only the first backslash splits, so VIR\SALAIRE\MARS leaves SALAIRE\MARS as the second part.
    // A name without one opens with an empty second part and gains a trailing backslash when
    // joined.
    const Case cases[] = {
        {"CARTE\\MAGASIN", "CARTE", "MAGASIN", "CARTE\\MAGASIN"},
        {"PRLV EDF", "PRLV EDF", "", "PRLV EDF\\"},
        {"VIR\\SALAIRE\\MARS", "VIR", "SALAIRE\\MARS", "VIR\\SALAIRE\\MARS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.name, {[&](LibelleDialog& d) {
                      EXPECT_EQ(QLMItemText(d, 4), c.start);
                      EXPECT_EQ(QLMItemText(d, 6), c.word);
                      EXPECT_EQ(ComboText(d, 14), "Mois courant");
                      return int16_t(1);
                  }}),
                  c.back);
    // Accepting without touching the month leaves it as it was. In the run that follows, X and the
    // backslash take 2 of the 255 bytes a Pascal string holds, so 253 of the 300 typed letters
    // remain.
    EXPECT_EQ(record.Get(LibelleTelematique::mois), -1);
    // The second part is cut to what the name holds.
    EXPECT_EQ(Run("X", {[](LibelleDialog& d) { return QLMType(d, 6, std::string(300, 'B')); }, Ok}).size(), 255u);
}

TEST_F(QLMRuleDialogsTest, AnEmptyBeginningIsRefusedAndTheMonthChoiceIsStored)
{
    InitLibelleTelematique(record);
    // The first Ok meets an empty beginning and must not close the dialog, otherwise the later
    // steps would never change the name to CB.
    const std::string name = Run("CARTE\\X", {[](LibelleDialog& d) { return QLMType(d, 4, ""); },
                                              // Refused; the script then fills it and picks "Mois précédent".
                                              Ok, [](LibelleDialog& d) { return QLMType(d, 4, "CB"); },
                                              [](LibelleDialog& d) { return QLMPick(d, 14, 1); }, Ok});
    EXPECT_EQ(name, "CB\\X");
    // Entry 1 of the month combo is stored as -2, one below the -1 of the current month.
    EXPECT_EQ(record.Get(LibelleTelematique::mois), -2);
}

TEST_F(QLMRuleDialogsTest, SpreadingNeedsAStartAndTwoInstalmentsAndKeepsWhatItWasGiven)
{
    CPDate date = Day(5, 1, 2026);
    // A count of 1 is below the minimum of two, so the dialog opens with OK disabled.
    int16_t interval = 2, count = 1;
    uint8_t unit = 5;
    EchelonnementDialog dialog;
    dialog.steps = {[](EchelonnementDialog& d) {
                        EXPECT_FALSE(QLMEnabled(d, 1));
                        EXPECT_EQ(QLMItemText(d, 4), "05/01/26");
                        EXPECT_EQ(QLMItemText(d, 6), "2");
                        // Return with OK disabled does nothing.
                        return int16_t(1);
                    },
                    [](EchelonnementDialog& d) { return QLMType(d, 9, "6"); },
                    [](EchelonnementDialog& d) {
                        // Six instalments and a start date satisfy both conditions; emptying the
                        // date must disable OK again even though the count is still valid.
                        EXPECT_TRUE(QLMEnabled(d, 1));
                        return QLMType(d, 4, "");
                    },
                    [](EchelonnementDialog& d) {
                        EXPECT_FALSE(QLMEnabled(d, 1));
                        return QLMType(d, 4, "05/01/2026");
                    },
                    Ok};
    ASSERT_TRUE(dialog.Run(date, interval, unit, count));
    EXPECT_EQ(date, Day(5, 1, 2026));
    // Interval and unit were never edited, so they must come back exactly as passed in.
    EXPECT_EQ(interval, 2);
    EXPECT_EQ(unit, 5);
    EXPECT_EQ(count, 6);
}

TEST_F(QLMRuleDialogsTest, PageSetupOffersASubtotalOnlyForKeysThatBreakAndNamesThem)
{
    using P = QLMCompteListPrefs;
    struct Case {
        uint8_t first, second;
        bool firstEnabled, secondEnabled;
        const char* firstName;
        const char* secondName;
    };
    // Each row pairs two sort keys with whether they can carry a subtotal: 10, 20 and 4 can, while
    // 0, 24 and 1 cannot. The names are expected in both cases.
    const Case cases[] = {
        {0, 10, false, true, "Date", "Taux de TVA"},
        {20, 4, true, true, "Tiers", "Catégorie"},
        {24, 1, false, false, "Titre", "Date de pointage"},
    };
    for (const Case& c : cases) {
        QLMCompteListPrefs prefs;
        InitQLMCompteListPrefs(prefs);
        prefs.Set(P::classement1, c.first);
        prefs.Set(P::classement2, c.second);
        // Set beforehand so that the end of the test can tell whether a disabled box wiped it.
        prefs.Set(P::rupture1, uint8_t(1));
        QLMScripted<QLMCompteListPageSetupDialog> dialog(prefs);
        dialog.steps = {[&](QLMScripted<QLMCompteListPageSetupDialog>& d) {
            EXPECT_EQ(QLMEnabled(d, 4), c.firstEnabled) << int(c.first);
            EXPECT_EQ(QLMEnabled(d, 5), c.secondEnabled) << int(c.second);
            const std::string first = d.GetPlatformItem(4)->GetTitle(), second = d.GetPlatformItem(5)->GetTitle();
            // Only the end of the title is compared, as the key's name comes last. Lengths are in
            // bytes, so the accented letter in Catégorie counts as two. A title shorter than the
            // name would make substr throw.
            EXPECT_EQ(first.substr(first.size() - std::strlen(c.firstName)), c.firstName);
            EXPECT_EQ(second.substr(second.size() - std::strlen(c.secondName)), c.secondName);
            // Ticks the totals box, which shows that an enabled choice is written back to the
            // preferences on OK.
            return QLMPick(d, 3, 1);
        },
                        Ok};
        ASSERT_TRUE(dialog.Run());
        // A disabled box keeps its stored state.
        EXPECT_EQ(prefs.Get(P::rupture1), 1);
        EXPECT_EQ(prefs.Get(P::printTotaux), 1);
    }
}

}  // namespace file_qlm_rule_dialogs_test
