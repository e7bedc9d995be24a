// The selection-mask dialog run as the user runs it: the first editor opens
// at once, the saved-selection pop-up goes back and forth between saved and
// custom criteria, "Mémoriser" and "Renommer", the rows of the account and
// group dialogs, and the search criterion's permissions.
#include "tests/analyses/selection/QLMSelectionMaskDialogFixture.h"

#include "ui/CPDialogPeer.h"
#include "ui/CPMenu.h"

namespace {

// The name lives in the fixture rather than in Run, because the dialog writes the memorized or
// renamed title back into it and the tests read it afterwards.
class QLMSelectionDialogRunTest : public QLMSelectionMaskDialogTest {
protected:
    int16_t Run(QLMScriptedCompteMask& dialog, const std::string& title, QLMSelectionMask& mask,
                bool listScopes = true, bool sousOps = true, bool force = false)
    {
        // The title goes in as dialog bytes. The defaults allow list scopes and sub-operations and
        // force nothing, so a test passes only the flags it is about.
        CPSetPString(name, Bytes(title));
        return dialog.Run(name, mask, listScopes, sousOps, force);
    }

    Str255 name = {0};
};

// Entry 2 of the pop-up is the custom criteria and entry 5 the first saved selection. "Montrer..."
// matches no saved name and gives 2, while "Loyers" gives 5. In both cases the label field shows
// "edf" from the mask passed in, not the "loyer" stored under that name.
TEST_F(QLMSelectionDialogRunTest, TheFirstRowOpensWithItsEditorAndAnUnknownNameIsCustom)
{
    const ResID saved = AddSelection("Loyers", "loyer");
    struct Case {
        const char* title;
        int32_t entry;
    };
    for (const Case& c : {Case{"Montrer...", 2}, Case{"Loyers", 5}}) {
        QLMRudavaRelectionHandler handler(*compte);
        QLMScriptedCompteMask dialog(handler, false);
        QLMSelectionMaskHolder mask;
        mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("edf"));
        std::string field;
        int32_t entry = 0;
        dialog.steps = {[&](QLMScriptedCompteMask& d) {
            field = QLMFieldText(d, 9);
            // The qualified call reads the plain pop-up item's entry number, whatever the derived
            // pop-up class declares under the same name.
            entry = d.GetPopUp().CPDialogPopUpItem::GetValue();
            return int16_t(2);
        }};
        EXPECT_EQ(Run(dialog, c.title, mask.Get()), 0);
        EXPECT_EQ(field, "edf") << c.title;
        EXPECT_EQ(entry, c.entry) << c.title;
    }
    EXPECT_NE(saved, 0);
}

TEST_F(QLMSelectionDialogRunTest, TheCustomCopyComesBackAfterAllAndAfterTwoSavedSelections)
{
    AddSelection("A", "alpha");
    AddSelection("B", "beta");
    struct Case {
        std::vector<int32_t> entries; // picked in pop-up 6, in turn
        std::string shownAfter;
    };
    // Entry 1 clears the criteria, so the label becomes empty, and 2 after it brings back "mine".
    // Entry 5 loads A, giving "alpha". After 5, 6 and then 2 the custom copy is "alpha": neither
    // B's "beta" nor the original "mine" comes back.
    for (const Case& c : {Case{{1}, ""}, Case{{1, 2}, "mine"}, Case{{5}, "alpha"}, Case{{5, 6, 2}, "alpha"}}) {
        QLMRudavaRelectionHandler handler(*compte);
        QLMScriptedCompteMask dialog(handler, false);
        QLMSelectionMaskHolder mask;
        mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("mine"));
        // Each step captures its entry by value, because it runs inside Run, after this loop has
        // ended.
        for (int32_t entry : c.entries)
            dialog.steps.push_back([entry](QLMScriptedCompteMask& d) { return QLMChoose(d, 6, entry); });
        std::string shown;
        dialog.steps.push_back([&](QLMScriptedCompteMask& d) {
            shown = Summary(d, kLabelRow);
            return int16_t(1);
        });
        EXPECT_EQ(Run(dialog, "Montrer...", mask.Get()), 1);
        EXPECT_EQ(shown, c.shownAfter);
        // Leaving with hit 1 writes the dialog's criteria into the caller's mask, so the stored
        // label has to equal the summary seen just before.
        EXPECT_EQ(mask.Get().TextView(QLMSelectionMask::libelle), c.shownAfter);
    }
}

TEST_F(QLMSelectionDialogRunTest, MemorizingUnderAnExistingNameReplacesOnlyWhenTheUserAgrees)
{
    for (bool replace : {false, true}) {
        // Each pass opens its own file, so the selections of the first pass do not enter the
        // counts of the second. The handler refers to this account and is rebuilt in every pass
        // for that reason.
        compte = Open(true, replace ? "Replace.cpt" : "Keep.cpt");
        AddSelection("Loyers", "old");
        QLMRudavaRelectionHandler handler(*compte);
        QLMScriptedCompteMask dialog(handler, false);
        QLMSelectionMaskHolder mask;
        mask.Get().SetText(QLMSelectionMask::libelle, std::string_view("new"));
        prompts.asked.clear();
        // The typed name collides with the selection added above, which leads to the confirmation
        // answered by confirms.
        prompts.typed = {"Loyers"};
        prompts.confirms = {replace};
        // Hit 3 memorizes and hit 2 then cancels. The selection is stored by the first step, so it
        // survives although Run answers 0.
        dialog.steps = {[](QLMScriptedCompteMask&) { return int16_t(3); },
                        [](QLMScriptedCompteMask&) { return int16_t(2); }};
        EXPECT_EQ(Run(dialog, "Montrer...", mask.Get()), 0);
        // Declined, a second selection is added: the set keeps its names unique.
        CPResourceSet* set = compte->GetSelectionsSet();
        EXPECT_EQ(set->CountResources(), replace ? 1 : 2);
        // Exactly one "Loyers" exists either way: agreeing replaces it, and declining adds a
        // second selection whose name only begins with "Loyers".
        EXPECT_EQ(CountSelectionsNamed("Loyers"), 1);
        // With one selection the last is the replaced one; with two it is the one just added. The
        // dialog's name and its pop-up must both point to it.
        const ResID last = set->GetIdAtIndex(set->CountResources(), true);
        Str255 stored;
        EXPECT_EQ(std::string(CPPStringView(name)), std::string(CPPStringView(set->GetResourceName(last, stored))));
        // rfind with position 0 can match only at the start, so this is a prefix test that accepts
        // both the exact name and a made-unique one.
        EXPECT_EQ(std::string(CPPStringView(name)).rfind("Loyers", 0), 0u);
        EXPECT_EQ(dialog.GetPopUp().GetChosenId(), last);
        // The stored criteria are the dialog's, read back from the file.
        QLMSelectionMaskHolder read;
        set->ReadResource(last, &read.Get(), int32_t(sizeof(QLMSelectionMask)));
        EXPECT_EQ(read.Get().TextView(QLMSelectionMask::libelle), "new");
        // The two questions are the one for the name and the one about replacing, since AskText
        // and AskOkCancel record into the same list.
        EXPECT_EQ(prompts.asked.size(), 2u);
    }
}

TEST_F(QLMSelectionDialogRunTest, RenameModeRenamesWithoutStoring)
{
    QLMRudavaRelectionHandler handler(*compte);
    // The second constructor argument selects rename mode, in which item 4 takes the place of item
    // 3.
    QLMScriptedCompteMask dialog(handler, true);
    QLMSelectionMaskHolder mask;
    prompts.typed = {"Nouveau nom"};
    // Both flags start at the opposite of the expected value, so the test fails if the step that
    // reads them never runs.
    bool memorizeShown = true;
    bool renameShown = false;
    dialog.steps = {[&](QLMScriptedCompteMask& d) {
                        memorizeShown = d.GetPlatformItem(3)->IsShown();
                        renameShown = d.GetPlatformItem(4)->IsShown();
                        return int16_t(4);
                    },
                    [](QLMScriptedCompteMask&) { return int16_t(1); }};
    EXPECT_EQ(Run(dialog, "Ancien", mask.Get()), 1);
    EXPECT_FALSE(memorizeShown);
    EXPECT_TRUE(renameShown);
    EXPECT_EQ(std::string(CPPStringView(name)), "Nouveau nom");
    // Renaming changes only the name handed back to the caller; the set of saved selections stays
    // empty.
    EXPECT_EQ(compte->GetSelectionsSet()->CountResources(), 0);
}

TEST_F(QLMSelectionDialogRunTest, TheAccountAndGroupDialogsSwapModeAndCheque)
{
    QLMRudavaRelectionHandler handler(*compte);
    QLMRudavaRelectionMaskDialog account(handler, false);
    QLMUserSelectionMaskDialog group(handler, false);
    // The counts are asserted because the checks below index rows up to 16, which must exist.
    ASSERT_EQ(account.CountCriteria(), 17);
    ASSERT_EQ(group.CountCriteria(), 17);
    EXPECT_EQ(account.GetCriterion(4)->GetName(), Bytes("No chèque"));
    EXPECT_EQ(account.GetCriterion(5)->GetName(), "Mode");
    EXPECT_EQ(group.GetCriterion(4)->GetName(), "Mode");
    EXPECT_EQ(group.GetCriterion(5)->GetName(), Bytes("No chèque"));
    // These fifteen rows and the two swapped ones make up the 17 criteria. A row added or moved in
    // only one of the dialogs shows up here.
    for (int16_t row : {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_EQ(account.GetCriterion(row)->GetName(), group.GetCriterion(row)->GetName()) << row;
    EXPECT_EQ(account.GetCriterion(15)->GetName(), "Montant TVA");
    EXPECT_EQ(account.GetCriterion(kSearchRow)->GetStyle(), 2);
}

TEST_F(QLMSelectionDialogRunTest, TheSubOperationsBoxFollowsForcingAndPermission)
{
    struct Case {
        bool sousOpsAllowed;
        bool force;
        bool ticked;
        bool enabled;
    };
    // The mask starts with sub-operations off. Allowed and not forced, the box stays clear and can
    // be changed; forced, it is ticked in spite of the mask; not allowed, it is clear and
    // disabled.
    for (const Case& c : {Case{true, false, false, true}, Case{true, true, true, true}, Case{false, false, false, false}}) {
        QLMRudavaRelectionHandler handler(*compte);
        QLMScriptedCompteMask dialog(handler, false);
        QLMSelectionMaskHolder mask;
        mask.Get().Set(QLMSelectionMask::sousOps, uint8_t(0));
        bool ticked = !c.ticked;
        bool enabled = !c.enabled;
        // The search row is selected in a step of its own, so that its editor, which holds item
        // 36, is in place when the next step reads the box.
        dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kSearchRow); },
                        [&](QLMScriptedCompteMask& d) {
                            ticked = static_cast<CPDialogCheckBox*>(d.GetItem(36))->GetValue();
                            enabled = d.GetPlatformItem(36)->IsEnabled();
                            return int16_t(1);
                        }};
        EXPECT_EQ(Run(dialog, "Atteindre...", mask.Get(), false, c.sousOpsAllowed, c.force), 1);
        EXPECT_EQ(ticked, c.ticked);
        EXPECT_EQ(enabled, c.enabled);
        // The mask ends up with what the box showed: forcing turns the stored 0 into 1, and the
        // other two cases leave 0.
        EXPECT_EQ(mask.Get().Get(QLMSelectionMask::sousOps), c.ticked ? 1 : 0);
    }
}

TEST_F(QLMSelectionDialogRunTest, AFreshMaskOpensWithTheSubOperationsSearched)
{
    QLMRudavaRelectionHandler handler(*compte);
    QLMScriptedCompteMask dialog(handler, false);
    QLMSelectionMaskHolder mask;
    // The default comes from the holder, before any dialog has touched the mask.
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::sousOps), 1);
    bool ticked = false;
    std::string summary;
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kSearchRow); },
                    [&](QLMScriptedCompteMask& d) {
                        ticked = static_cast<CPDialogCheckBox*>(d.GetItem(36))->GetValue();
                        summary = Summary(d, kSearchRow);
                        return int16_t(1);
                    }};
    EXPECT_EQ(Run(dialog, "Montrer...", mask.Get()), 1);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(summary, Bytes("dans le compte, et recherche dans les sous-opérations"));
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::sousOps), 1);
}

TEST_F(QLMSelectionDialogRunTest, AListScopeIsRefusedWhereNoListIsSearched)
{
    for (bool listScopes : {true, false}) {
        QLMRudavaRelectionHandler handler(*compte);
        QLMScriptedCompteMask dialog(handler, false);
        QLMSelectionMaskHolder mask;
        int32_t shown = 0;
        // Starting from the negation makes the later check depend on the step really reading the
        // menu.
        bool listEntryEnabled = !listScopes;
        dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kSearchRow); },
                        [&](QLMScriptedCompteMask& d) {
                            listEntryEnabled = d.GetPlatformItem(34)->GetEntries()->IsItemEnabled(3);
                            // The click is reported straight to the dialog even when entry 3 is
                            // disabled in the menu. The dialog must then refuse it itself, leaving
                            // the scope at 1 in both the item and the mask.
                            return QLMChoose(d, 34, 3);
                        },
                        [&](QLMScriptedCompteMask& d) {
                            shown = static_cast<CPDialogComboItem*>(d.GetItem(34))->GetValue();
                            return int16_t(1);
                        }};
        EXPECT_EQ(Run(dialog, "Montrer...", mask.Get(), listScopes), 1);
        EXPECT_EQ(listEntryEnabled, listScopes);
        EXPECT_EQ(shown, listScopes ? 3 : 1);
        EXPECT_EQ(mask.Get().Get(QLMSelectionMask::selectionMode), listScopes ? 3 : 1);
    }
}

TEST_F(QLMSelectionDialogRunTest, BackspaceUnticksTheSearchBoxWhileResetTicksIt)
{
    QLMRudavaRelectionHandler handler(*compte);
    QLMScriptedCompteMask dialog(handler, false);
    QLMSelectionMaskHolder mask;
    // The scope starts at 2, so its return to 1 after the key is a visible change.
    mask.Get().Set(QLMSelectionMask::selectionMode, int16_t(2));
    bool afterBackspace = true;
    int32_t scope = 0;
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kSearchRow); },
                    [](QLMScriptedCompteMask& d) {
                        // Key 8 is backspace, sent to the list while the search row is selected.
                        // It resets that row alone: the scope goes from 2 to 1 and the box is
                        // cleared.
                        d.GetList().HandleKeyDown(8, 0);
                        return int16_t(5);
                    },
                    [&](QLMScriptedCompteMask& d) {
                        afterBackspace = static_cast<CPDialogCheckBox*>(d.GetItem(36))->GetValue();
                        scope = static_cast<CPDialogComboItem*>(d.GetItem(34))->GetValue();
                        // Item 40 resets the whole dialog. The box is ticked again, which is why
                        // the mask finally holds 1, and the pop-up moves to entry 1.
                        return int16_t(40);
                    },
                    [](QLMScriptedCompteMask&) { return int16_t(1); }};
    EXPECT_EQ(Run(dialog, "Montrer...", mask.Get()), 1);
    EXPECT_FALSE(afterBackspace);
    EXPECT_EQ(scope, 1);
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::sousOps), 1);
    EXPECT_EQ(dialog.GetPopUp().CPDialogPopUpItem::GetValue(), 1);
}

TEST_F(QLMSelectionDialogRunTest, DeletingSavedSelectionsReturnsToCustom)
{
    const ResID a = AddSelection("A", "alpha");
    AddSelection("B", "beta");
    // Both passes share one account, so the order matters: the first chooses nothing and leaves
    // two selections, and the second deletes A and leaves one.
    for (bool chosen : {false, true}) {
        QLMRudavaRelectionHandler handler(*compte);
        QLMScriptedCompteMask dialog(handler, false);
        if (chosen)
            dialog.deleteIds = {a};
        QLMSelectionMaskHolder mask;
        int32_t entry = 0;
        // Entry 3 is a command that opens the deletion chooser, not a selection to load. The
        // pop-up must settle on 2, the custom entry, whether or not anything was deleted.
        dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMChoose(d, 6, 3); },
                        [&](QLMScriptedCompteMask& d) {
                            entry = d.GetPopUp().CPDialogPopUpItem::GetValue();
                            return int16_t(2);
                        }};
        Run(dialog, "Montrer...", mask.Get());
        EXPECT_EQ(entry, 2);
        EXPECT_EQ(compte->GetSelectionsSet()->CountResources(), chosen ? 1 : 2);
    }
}

} // namespace
