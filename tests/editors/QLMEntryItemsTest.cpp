// The items the entry dialogs share: the keys of the expense/income and
// state combos, the month-rule combo's values, the VAT combo's last entry,
// the variable put in place of the label's selection, and the chooser of
// variables following the dictionary's changes.
#include "editors/QLMOperationDialogItems.h"

#include "account/QLMCompteFormulas.h"
#include "tests/editors/QLMEntryDialogFixture.h"
#include "ui/lists/CPListLayouts.h"

#include <vector>

namespace file_qlm_entry_items_test {

namespace {

// Key goes through the dialog, not straight to the combo, so the tests cover the path a real
// keystroke takes.
class QLMEntryItemsTest : public QLMEntryDialogTest {
protected:
    // Returns what the combo holds after the key, not whether the key was taken: a letter the menu
    // does not know gives back the earlier choice. Results therefore depend on the keys sent
    // before.
    static int32_t Key(CPDialog& dialog, CPDialogComboItem& combo, char key)
    {
        unsigned char c = static_cast<unsigned char>(key);
        dialog.PlatformKey(combo.GetIndex(), 0, c);
        return combo.GetValue();
    }
};

} // namespace

TEST_F(QLMEntryItemsTest, TypedLettersChooseTheSideAndTheStateTheMenuHas)
{
    CPDialog dialog(1201, 0, nullptr, 1, 2);
    QLMDepRecComboItem depRec(dialog, 13, 14, 17, 2, nullptr);
    QLMOpStatusComboItem twoStates(dialog, 35, 36, 21, 2, nullptr);
    QLMOpStatusComboItem threeStates(dialog, 41, 42, 18, 1, nullptr);
    // The combos are held by reference, so the three items above must outlive the table.
    struct Case {
        CPDialogComboItem& combo;
        char key;
        int32_t value;
    };
    // The order of the rows matters, as each combo keeps its value from one row to the next. 'x'
    // expects 2 only because '+' has just chosen 2. With two states 'T' and 't' change nothing,
    // leaving 1 after 'p' and 2 after 'E'; with three states 't' chooses 3.
    const Case cases[] = {
        {depRec, 'v', 1},      {depRec, 'a', 2},      {depRec, 'D', 1},     {depRec, 'R', 2}, {depRec, '-', 1},
        {depRec, '+', 2},      {depRec, 'x', 2},      {twoStates, 'p', 1},  {twoStates, 'T', 1},
        {twoStates, 'E', 2},   {twoStates, 't', 2},   {threeStates, 't', 3}, {threeStates, 'e', 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Key(dialog, c.combo, c.key), c.value) << c.key << " in combo " << c.combo.GetIndex();
    // Securities name the two sides "Vente" and "Achat"; the keys stay.
    depRec.SetItemText(1, CPPString("Vente"));
    // New texts must not bring new keys: 'v' and 'a' still choose entries 1 and 2. GetDepRec is
    // one below the entry, so 0 goes with entry 1 and 1 with entry 2.
    depRec.SetItemText(2, CPPString("Achat"));
    EXPECT_EQ(Key(dialog, depRec, 'v'), 1);
    EXPECT_EQ(depRec.GetDepRec(), 0);
    EXPECT_EQ(Key(dialog, depRec, 'a'), 2);
    EXPECT_EQ(depRec.GetDepRec(), 1);
}

TEST_F(QLMEntryItemsTest, TheMonthRuleComboSpeaksInRulesAndTheVatComboEndsWithMultipleRates)
{
    CPDialog dialog(1201, 0, nullptr, 1, 2);
    // The fourth argument is a rule, not an entry: -2 is what GetValue returns below, while its
    // text stands at entry 2.
    QLMOpAutoMonthComboItem months(dialog, 41, 42, -2, nullptr);
    Str255 text;
    months.GetItemText(2, text);
    EXPECT_EQ(std::string(CPPStringView(text)), "Mois courant");
    EXPECT_EQ(months.GetValue(), -2);
    struct Pick {
        int32_t entry, rule;
    };
    // Entries 1 to 3 stand for the rules -3 to -1 and the months start at entry 4, so entry 4
    // gives 1 and entry 15 gives 12. As 0 is skipped, the offset is 4 for the first three entries
    // and 3 for the months.
    for (const Pick& p : {Pick{1, -3}, Pick{2, -2}, Pick{3, -1}, Pick{4, 1}, Pick{15, 12}}) {
        months.SetClickedValue(p.entry);
        months.HandleMouseDown();
        EXPECT_EQ(months.GetValue(), p.rule) << p.entry;
        // The way back is checked too: setting the rule must show the entry it came from.
        months.SetValue(p.rule);
        EXPECT_EQ(months.GetShownEntry(), p.entry) << p.rule;
    }

    CPMenuResourceSetOf rates(*compte->GetTauxTVASet());
    QLMOpTVASetComboItem tva(dialog, 21, 22, 13, rates, int16_t(rateId), nullptr);
    // The value is the rate's resource id, not its position in the menu.
    EXPECT_EQ(tva.GetValue(), rateId);
    tva.GetItemText(tva.CountItems(), text);
    EXPECT_EQ(std::string(CPPStringView(text)), QLMMac("TVA multiples…"));
    // The last entry is no rate, so GetValue gives 0 there and IsMultiple is what tells the choice
    // apart.
    tva.SetClickedValue(tva.CountItems());
    tva.HandleMouseDown();
    EXPECT_TRUE(tva.IsMultiple());
    EXPECT_EQ(tva.GetValue(), 0);
}

TEST_F(QLMEntryItemsTest, AVariableTakesThePlaceOfTheSelectionBetweenItsMarks)
{
    CPDialog dialog(1201, 0, nullptr, 1, 2);
    CPDialogTextItem label(dialog, 9, CPPString("Loyer de mars"), false, 99);
    // Offsets 9 to 13 cover "mars", the end after the last letter, so the insertion must leave
    // "Loyer de " with its space.
    label.SetSelection(9, 13);
    Operation op;
    InitOperation(op);
    QLMOperationVariables variables(compte.get(), op);
    QLMDicoVariables dico(*compte, &variables);
    Str255 text;
    QLMChooseVariableDialog::InsertedText(dico, 0, 1, text);
    CPVariableInfo info;
    dico.GetVariableInfo(1, info);
    const std::string name(CPPStringView(info.name));
    // C7 and C8 are the Mac Roman guillemets around the variable's name.
    EXPECT_EQ(std::string(CPPStringView(text)), "\xC7" + name + "\xC8");
    label.InsertText(text);
    Str255 result;
    label.GetText(result);
    EXPECT_EQ(std::string(CPPStringView(result)), "Loyer de \xC7" + name + "\xC8");
}

TEST_F(QLMEntryItemsTest, TheChooserOfVariablesFollowsTheDictionary)
{
    CPResourceSet& words = *compte->GetDicoSet();
    // One byte at least, so that data() points to a real buffer even when the set gives no record
    // size.
    std::vector<unsigned char> record(size_t(std::max<int32_t>(words.GetRecordSize(), 1)));
    auto add = [&](const char* word) {
        Str255 name;
        CPSetPString(name, word);
        const ResID id = words.NewUniqueId();
        words.AddResource(id, name, record.data(), int32_t(record.size()));
        return id;
    };
    add("Bail");
    Operation op;
    InitOperation(op);
    QLMOperationVariables variables(compte.get(), op);
    QLMDicoVariables dico(*compte, &variables);
    Str255 title;
    CPSetPString(title, "Variables");
    QLMChooseVariableDialog chooser(title, dico, words, nullptr);
    // Counted before the second word is added; the chooser is not told of the addition, so the
    // extra row must come from its following the set.
    const int16_t rows = chooser.List().CountRows();
    const ResID second = add("Caution");
    EXPECT_EQ(chooser.List().CountRows(), rows + 1);
    Str255 text;
    // Indexes in the set start at 1 and rows at 0, so the word at index 2 is read from row 1.
    chooser.List().GetRowText(int16_t(words.GetIndexOfId(second) - 1), text);
    EXPECT_EQ(std::string(CPPStringView(text)), "Caution");
    EXPECT_TRUE(chooser.CanDelete(0));
    // The words fill rows 0 to count - 1, so the row numbered by the count is the first one past
    // them: with two words, rows 0 and 1 can be deleted and row 2 cannot.
    EXPECT_FALSE(chooser.CanDelete(int16_t(words.CountResources())));
    chooser.DoDelete(0);
    EXPECT_EQ(chooser.List().CountRows(), rows);
    chooser.List().GetRowText(0, text);
    // Once the first word is gone the next one moves up to row 0.
    EXPECT_EQ(std::string(CPPStringView(text)), words.CountResources() > 0 ? "Caution" : "");
}

}  // namespace file_qlm_entry_items_test
