// Label completion in the operation dialog: which labels are proposed for
// the letters typed, from which operation, what a shown candidate fills in
// and what withdrawing it puts back.
#include "editors/QLMCompteOperationDialog.h"

#include "core/CPKeyEvent.h"
#include "tests/editors/QLMEntryDialogFixture.h"

namespace file_qlm_libelle_completion_test {

namespace {

using OperationDialog = QLMScripted<QLMCompteOperationDialog>;

class QLMLibelleCompletionTest : public QLMEntryDialogTest {
protected:
    // Three operations share a label, two of them on the same latest day, so the tests can tell
    // "latest" from "all" and meet a tie. The settings are read, changed and written back whole,
    // which leaves the other ones as they were.
    QLMLibelleCompletionTest()
    {
        AddWith("Loyer", -700.0, Day(3, 1, 2026));
        march = AddWith("Loyer", -700.0, Day(5, 3, 2026));
        marchAgain = AddWith("Loyer", -700.0, Day(5, 3, 2026));
        AddWith("Essence", -40.0, Day(6, 3, 2026));
        QLMCompteListPrefs prefs;
        compte->GetListPrefs(prefs);
        prefs.Set(QLMCompteListPrefs::saisieRapide, uint8_t(1));
        compte->SetListPrefs(prefs);
    }

    // Sends the keys one at a time to item 9, the label, since completion reacts to each letter
    // and not to a finished text.
    static void TypeKeys(CPDialog& dialog, const std::string& keys)
    {
        for (char c : keys) {
            unsigned char key = static_cast<unsigned char>(c);
            dialog.PlatformKey(9, 0, key);
        }
    }

    // Both ids are kept because either operation of 5 March may be the source of the candidate.
    uint32_t march = 0, marchAgain = 0;
};

} // namespace

TEST_F(QLMLibelleCompletionTest, ThreeLettersProposeEachLabelOnceFromItsLatestOperation)
{
    OperationDialog dialog(entryGroup, *compte);
    QLMOpLibelleTextItem& label = dialog.GetLibelleItem();
    struct Case {
        const char* typed;
        // Two letters propose nothing and three are enough: "Lo" gives 0, "loy" gives 1.
        int16_t candidates;
    };
    // Case does not count, accents do (ô in Mac Roman).
    for (const Case& c : {Case{"Lo", 0}, Case{"loy", 1}, Case{"LOYE", 1}, Case{"l\x99y", 0}, Case{"ess", 1}})
        EXPECT_EQ(label.FindMatches(CPPString(c.typed)), c.candidates) << c.typed;
    // The loop ended on "ess", so the search is run again before the candidates are read. They are
    // numbered from 1.
    label.FindMatches(CPPString("loy"));
    const QLMOpLibItem& loyer = label.GetCandidates().At(1);
    EXPECT_EQ(CPPStringView(loyer.label), "Loyer");
    // Three operations bear the label, but the count expected is 2, that of the latest day; the
    // one of January stays out.
    EXPECT_EQ(loyer.count, 2);
    EXPECT_TRUE(loyer.operationId == march || loyer.operationId == marchAgain);
}

TEST_F(QLMLibelleCompletionTest, AShownCandidateFillsTheRestButTheDateAndBackspacePutsTheTemplateBack)
{
    OperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    // Put in the record before the run, to show that neither filling in nor withdrawing touches
    // item 7.
    run.operation.SetText(Operation::noPiece, std::string_view("P7"));
    std::vector<std::string> shown, withdrawn;
    // The expected lists below follow this order of items, so a change here must be made in both.
    auto look = [](CPDialog& d) {
        return std::vector<std::string>{QLMItemText(d, 9),  QLMItemText(d, 16), QLMItemText(d, 12),
                                        QLMItemText(d, 7),  QLMItemText(d, 31), QLMItemText(d, 55),
                                        std::to_string(QLMComboValue(d, 35))};
    };
    dialog.steps = {[&](OperationDialog& d) {
                        TypeKeys(d, "loy");
                        shown = look(d);
                        // The backspace leaves "lo", too short for a new proposal, so the second
                        // look sees the template's values and not another candidate.
                        unsigned char backspace = kCPKeyDelete;
                        d.PlatformKey(9, 0, backspace);
                        withdrawn = look(d);
                        return int16_t(9);
                    },
                    [](OperationDialog&) { return int16_t(2); }};
    dialog.Run(run);
    // The amount of -700 shows without its sign, and the date stays 10/02/26 although the source
    // is of 5 March.
    EXPECT_EQ(shown, (std::vector<std::string>{"Loyer", "700,00", "10/02/26", "P7", "", "", "2"}));
    // The record's own empty cheque number; the mode proposes one again on entering the field.
    EXPECT_EQ(withdrawn, (std::vector<std::string>{"lo", "0,00", "10/02/26", "P7", "", "", "2"}));
}

// No stored label starts like this one, so nine keys pass without a fill and the number proposed
// must survive them all.
TEST_F(QLMLibelleCompletionTest, ALabelWithoutCandidateLeavesTheProposedChequeNumber)
{
    OperationDialog dialog(entryGroup, *compte);
    QLMOperationDialogRun run = NewRun();
    std::string cheque;
    dialog.steps = {[&](OperationDialog& d) {
        TypeKeys(d, "Pharmacie");
        cheque = QLMItemText(d, 31);
        return int16_t(2);
    }};
    dialog.Run(run);
    EXPECT_EQ(cheque, "0001000");
}

}  // namespace file_qlm_libelle_completion_test
