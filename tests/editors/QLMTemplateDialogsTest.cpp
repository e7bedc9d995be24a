// The predefined operation and sub-operation dialogs: what a new template
// asks for, the null operation's amount, the sub-operation that takes the
// operation's type, and the month combos' stored values.
#include "editors/QLMOpPredefinieDialog.h"
#include "editors/QLMOperationDialogItems.h"
#include "editors/QLMSousOpPredefinieDialog.h"

#include "tests/editors/QLMEntryDialogFixture.h"

namespace file_qlm_template_dialogs_test {

namespace {

using OpPredDialog = QLMScripted<QLMOpPredefinieDialog>;
using SousOpPredDialog = QLMScripted<QLMSousOpPredefinieDialog>;

// The cast is unchecked: box must be the index of a check box in the dialog.
bool Ticked(CPDialog& d, int16_t box) { return static_cast<CPDialogCheckBox*>(d.GetItem(box))->GetValue(); }

// Reads the text of the entry the combo displays, whatever value it would store. The bytes come
// back in the dialog's encoding, so accented expectations go through QLMMac and plain ASCII ones
// need not.
std::string ComboText(CPDialog& d, int16_t index)
{
    auto* combo = static_cast<CPDialogComboItem*>(d.GetItem(index));
    Str255 text;
    combo->GetItemText(int16_t(combo->GetShownEntry()), text);
    return std::string(CPPStringView(text));
}

int16_t Ok(CPDialog&) { return 1; }

class QLMTemplateDialogsTest : public QLMEntryDialogTest {
protected:
    // splits goes in as the marked sub-operations and comes back as the dialog leaves it; without
    // one, a local empty array takes the result and is dropped.
    bool RunPred(OpPredefinie& record, std::deque<OpPredDialog::Step> steps, CPArray_T<int16_t>* splits = nullptr)
    {
        OpPredDialog dialog(entryGroup, *compte);
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, "Loyer");
        CPArray_T<int16_t> none;
        return dialog.Run(name, record, splits ? *splits : none);
    }
    bool RunSousOp(SousOpPredefinie& record, std::deque<SousOpPredDialog::Step> steps)
    {
        SousOpPredDialog dialog(entryGroup, *compte);
        dialog.steps = std::move(steps);
        Str255 name;
        CPSetPString(name, "Part");
        return dialog.Run(name, record);
    }
};

} // namespace

// Boxes 9 and 17 start unticked, which means the date and the amount will be asked for, and their
// fields stay hidden. Ticking 17 brings up field 18 and enables 37; ticking 37 hides 18 again, and
// the 120 typed there gives way to 0,00.
TEST_F(QLMTemplateDialogsTest, ANewTemplateAsksForDateAndAmountAndANullOneStoresZero)
{
    OpPredefinie record;
    InitOpPredefinie(record);
    ASSERT_TRUE(RunPred(record, {[](OpPredDialog& d) {
                                     EXPECT_FALSE(Ticked(d, 9));
                                     EXPECT_FALSE(Ticked(d, 17));
                                     EXPECT_FALSE(QLMShown(d, 10));
                                     EXPECT_TRUE(QLMShown(d, 11));
                                     EXPECT_FALSE(QLMShown(d, 18));
                                     EXPECT_TRUE(QLMShown(d, 20));
                                     EXPECT_FALSE(QLMEnabled(d, 37));
                                     EXPECT_EQ(ComboText(d, 15), QLMMac("Engagé"));
                                     EXPECT_EQ(ComboText(d, 32), "Mois courant");
                                     return QLMPick(d, 17, 1);
                                 },
                                 [](OpPredDialog& d) {
                                     EXPECT_TRUE(QLMShown(d, 18));
                                     EXPECT_TRUE(QLMEnabled(d, 37));
                                     return QLMType(d, 18, "120");
                                 },
                                 [](OpPredDialog& d) { return QLMPick(d, 37, 1); },
                                 [](OpPredDialog& d) {
                                     EXPECT_FALSE(QLMShown(d, 18));
                                     EXPECT_TRUE(QLMShown(d, 19));
                                     return int16_t(1);
                                 }}));
    // Box 17 is stored the other way round: ticked means the template holds the amount, so
    // askForMontant is 0, and the unticked box 9 leaves askForDate at 1.
    EXPECT_EQ(record.Get(OpPredefinie::askForMontant), 0);
    EXPECT_EQ(record.Get(OpPredefinie::askForDate), 1);
    EXPECT_EQ(record.Get(OpPredefinie::fictive), 1);
    EXPECT_EQ(record.TextView(OpPredefinie::montant), "0,00");
    EXPECT_EQ(record.Get(OpPredefinie::status), 1);
    // The untouched combo showed "Mois courant", which is written as -2.
    EXPECT_EQ(record.Get(OpPredefinie::mois), -2);
}

TEST_F(QLMTemplateDialogsTest, ATickedDateOrAmountIsRequiredAndTheMarkedSplitsComeBack)
{
    OpPredefinie record;
    InitOpPredefinie(record);
    // A stored 0 opens on "Mois suivant" and is written back as -1, so confirming changes the
    // value even though nobody touched the combo.
    record.Set(OpPredefinie::mois, int16_t(0));
    SousOpPredefinie split;
    InitSousOpPredefinie(split);
    Str255 name;
    CPSetPString(name, "Part");
    // The split must be in the account's set before the dialog opens, and its id in the array
    // marks it.
    const ResID splitId = compte->GetSsOpPredsSet()->NewUniqueId();
    compte->GetSsOpPredsSet()->AddResource(splitId, name, &split, int32_t(sizeof(split)));
    CPArray_T<int16_t> splits;
    splits.AddItem(int16_t(splitId));
    ASSERT_TRUE(RunPred(record,
                        {[](OpPredDialog& d) {
                             EXPECT_EQ(ComboText(d, 32), "Mois suivant");
                             return QLMPick(d, 9, 1);
                         },
                         // Refused while the ticked date is empty; then typed.
                         Ok, [](OpPredDialog& d) { return QLMType(d, 10, "12/03/2026"); }, Ok},
                        &splits));
    EXPECT_EQ(record.Get(OpPredefinie::askForDate), 0);
    EXPECT_EQ(record.Get(OpPredefinie::date), Day(12, 3, 2026));
    EXPECT_EQ(record.Get(OpPredefinie::mois), -1);
    ASSERT_EQ(splits.GetCount(), 1u);
    int16_t marked = 0;
    // Items of a CPArray_T are numbered from 1, unlike those of a standard container.
    splits.GetItem(1, marked);
    EXPECT_EQ(marked, splitId);
}

TEST_F(QLMTemplateDialogsTest, ASplitWithoutItsOwnTypeStoresTheOperationsType)
{
    SousOpPredefinie record;
    InitSousOpPredefinie(record);
    // With 1 the split has a type of its own, so box 9 opens ticked; unticking it swaps item 10
    // for item 12 and stores 2.
    record.Set(SousOpPredefinie::debCred, uint8_t(1));
    ASSERT_TRUE(RunSousOp(record, {[](SousOpPredDialog& d) {
                                       EXPECT_TRUE(Ticked(d, 9));
                                       EXPECT_TRUE(QLMShown(d, 10));
                                       return QLMPick(d, 9, 0);
                                   },
                                   [](SousOpPredDialog& d) {
                                       EXPECT_FALSE(QLMShown(d, 10));
                                       EXPECT_TRUE(QLMShown(d, 12));
                                       // The text beside "Catégorie" toggles it.
                                       const bool before = Ticked(d, 20);
                                       // Put at the front, this check runs as soon as the click on
                                       // 21 has been handled. before is captured by value because
                                       // the step that declares it has returned by then.
                                       d.steps.push_front([before](SousOpPredDialog& d2) {
                                           EXPECT_NE(Ticked(d2, 20), before);
                                           return int16_t(1);
                                       });
                                       return int16_t(21);
                                   }}));
    EXPECT_EQ(record.Get(SousOpPredefinie::debCred), 2);
    // A second dialog on the same record: 2 must open with box 9 unticked, show "Dépense" in the
    // combo and survive confirmation unchanged.
    ASSERT_TRUE(RunSousOp(record, {[](SousOpPredDialog& d) {
                                       EXPECT_FALSE(Ticked(d, 9));
                                       EXPECT_EQ(ComboText(d, 10), QLMMac("Dépense"));
                                       return int16_t(1);
                                   }}));
    EXPECT_EQ(record.Get(SousOpPredefinie::debCred), 2);
}

TEST_F(QLMTemplateDialogsTest, EachMonthComboReadsItsStoredMonthsItsOwnWay)
{
    // The combos are tested on their own here: the dialog only gives them something to belong to
    // and is not run.
    CPDialog dialog(1206, 0, nullptr, 1, 2);
    QLMOpPredMonthComboItem pred(dialog, 32, 33, 0, nullptr);
    QLMCompteTelLibMonthItem lib(dialog, 29, 30, 0, nullptr);
    QLMOpAutoMonthComboItem aut(dialog, 35, 36, 0, nullptr);
    struct Case {
        // A reference, because the three combos are different classes reached through this shared
        // base.
        QLMMonthRuleComboItem& combo;
        int32_t stored;
        int32_t entry;
        int32_t back;
    };
    // In these cases month n shows entry n + 3, so 5 shows 8 and 12 shows 15. The values below 1
    // differ: 0 is entry 3 in both pred and lib but reads back as -1 in the former and 0 in the
    // latter, while aut shows entry 2 and reads back -2.
    const Case cases[] = {
        {pred, -3, 1, -3}, {pred, -2, 2, -2}, {pred, -1, 3, -1}, {pred, 0, 3, -1}, {pred, 1, 4, 1}, {pred, 12, 15, 12},
        {lib, -2, 1, -2},  {lib, -1, 2, -1},  {lib, 0, 3, 0},    {lib, 12, 15, 12},
        {aut, 0, 2, -2},   {aut, -1, 3, -1},  {aut, 5, 8, 5},
    };
    for (const Case& c : cases) {
        c.combo.SetValue(c.stored);
        EXPECT_EQ(c.combo.GetShownEntry(), c.entry) << c.combo.GetIndex() << " " << c.stored;
        EXPECT_EQ(c.combo.GetValue(), c.back) << c.combo.GetIndex() << " " << c.stored;
    }
}

}  // namespace file_qlm_template_dialogs_test
