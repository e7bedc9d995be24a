// The sales documents' selection dialog run as the user runs it: every part
// of a selection goes through the criteria and back, "Tout" and an unknown
// name, and storing under a name that a saved selection already has.
#include "business/invoicing/QLMFacturesSelMaskDialog.h"

#include "group/QLMUserFacturesSelSet.h"
#include "tests/analyses/selection/QLMSelectionMaskDialogFixture.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

namespace file_qlm_factures_sel_mask_dialog_test {

using M = QLMFacturesSelMask;
using Scripted = QLMScriptedMask<QLMFacturesSelMaskDialog>;

// Holds one open group for the cases to share. The dialog definitions, menus and scripted prompts
// are declared ahead of the group, so they are built before it opens and outlive it.
class QLMFacturesSelMaskDialogTest : public QLM3UserTest {
protected:
    QLMFacturesSelMaskDialogTest() : group(Open(true)) {}

    // Looked up on each call instead of kept, since the last case closes the group and opens
    // another; a stored reference would then dangle.
    QLMUserFacturesSelSet& Set()
    {
        return *dynamic_cast<QLMUserFacturesSelSet*>(group->FindGroupSet(CPFourCC("FSEL")));
    }
    ResID AddSelection(const std::string& title, const std::string& libelle)
    {
        QLMFacturesSelMaskCopy mask;
        mask.mask.SetText(M::libelle, std::string_view(libelle));
        // One state flag is cleared besides the text, so a loaded record differs from "Tout" in
        // two places that "Tout" has to undo.
        mask.mask.Set(M::etats[1], uint8_t(0));
        Str255 name;
        CPSetPString(name, title);
        const ResID id = Set().NewUniqueId();
        Set().AddRecord(id, name, mask.mask);
        return id;
    }
    // The title goes into the fixture's name, which the dialog gets to work on, so a case can read
    // the name left there afterwards. In these cases the result is 1 when the last step returns
    // item 1, and 0 when it returns item 2.
    int16_t Run(Scripted& dialog, const std::string& title, M& mask)
    {
        CPSetPString(name, title);
        return dialog.Run(name, mask);
    }

    QLMCocoaDialogs dialogDefinitions;
    QLMMenuDefinitions menuDefinitions;
    QLMScriptedPrompts prompts;
    std::unique_ptr<QLM3UserPreferences> group;
    Str255 name = {0};
};

TEST_F(QLMFacturesSelMaskDialogTest, EveryPartOfASelectionGoesThroughItsCriterionAndBack)
{
    QLMFacturesSelMaskCopy given;
    M& m = given.mask;
    // Modes 4 and 5 get both bounds, the other modes used here only the first. No two criteria
    // share a bound, so a value that came back in the wrong criterion would show.
    m.Set(M::dateMode, int16_t(4));
    m.SetText(M::dateMin, std::string_view("01/01/2026"));
    m.SetText(M::dateMax, std::string_view("31/01/2026"));
    m.Set(M::numeroMode, int16_t(6));
    m.SetText(M::numeroMin, std::string_view("F26"));
    m.Set(M::dateDevisMode, int16_t(2));
    m.SetText(M::dateDevisMin, std::string_view("02/02/2026"));
    m.Set(M::noDevisMode, int16_t(7));
    m.SetText(M::noDevisMin, std::string_view("D9"));
    m.Set(M::dateBLMode, int16_t(6));
    m.SetText(M::dateBLMin, std::string_view("03/03/2026"));
    m.Set(M::noBLMode, int16_t(3));
    m.SetText(M::noBLMin, std::string_view("B7"));
    m.Set(M::dateFactureMode, int16_t(5));
    m.SetText(M::dateFactureMin, std::string_view("04/04/2026"));
    m.SetText(M::dateFactureMax, std::string_view("05/05/2026"));
    m.Set(M::noFactureMode, int16_t(2));
    m.SetText(M::noFactureMin, std::string_view("F12"));
    m.Set(M::echeanceMode, int16_t(7));
    m.SetText(M::echeanceMin, std::string_view("06/06/2026"));
    m.Set(M::libelleFlag, uint8_t(1));
    // The literal is split because e, d and f are hexadecimal digits: unsplit, the escape would
    // run on through them instead of ending after C2.
    m.SetText(M::libelle, std::string_view("loyer\xC2" "edf"));
    m.SetText(M::reference, std::string_view("REF-1"));
    m.Set(M::etats[0], uint8_t(0));
    m.Set(M::htMode, int16_t(4));
    m.Set(M::htMin, 10.5);
    m.Set(M::htMax, 99.25);
    m.Set(M::ttcMode, int16_t(6));
    m.Set(M::ttcMin, 120.0);
    m.Set(M::soldeMode, int16_t(7));
    m.Set(M::soldeMin, 3.5);
    m.Set(M::nonSoldee, uint8_t(0));
    m.Set(M::relancesMode, int16_t(6));
    m.Set(M::relancesMin, int64_t(2));
    m.Set(M::mois[2], uint8_t(0));
    for (int row = 0; row < 4; ++row) {
        Handle ids = CPNewHandle(4);
        // Each list is four bytes, a 1 and then row + 3, so the rows hold 3, 4, 5 and 6 and two
        // swapped lists can't pass for each other.
        const int16_t one[2] = {1, int16_t(row + 3)};
        std::memcpy(*ids, one, 4);
        m.Set(M::kLists[row], ids);
    }

    Scripted dialog(*group, false, group->GetFactureDialogPos());
    // Each step returns the number of the item hit. Accepting at once means that whatever the mask
    // holds afterwards came through the criteria unedited.
    dialog.steps = {[](Scripted&) { return int16_t(1); }};
    QLMFacturesSelMaskCopy read(given.mask);
    ASSERT_EQ(Run(dialog, "Montrer...", read.mask), 1);
    // The bytes of every field but the lists, then the lists' ids.
    const auto* a = reinterpret_cast<const unsigned char*>(&given.mask);
    const auto* b = reinterpret_cast<const unsigned char*>(&read.mask);
    // Raw bytes can be compared because no text is shortened on the way. The lists are handles, so
    // they are compared by content below, not by address.
    for (size_t at = 0; at < 840; ++at)
        EXPECT_EQ(int(a[at]), int(b[at])) << "byte " << at;
    for (int row = 0; row < 4; ++row) {
        Handle ids = read.mask.Get(M::kLists[row]);
        ASSERT_NE(ids, nullptr) << row;
        int16_t back[2] = {0, 0};
        std::memcpy(back, *ids, 4);
        EXPECT_EQ(back[0], 1) << row;
        EXPECT_EQ(back[1], row + 3) << row;
    }
}

TEST_F(QLMFacturesSelMaskDialogTest, AnUnknownNameIsCustomAndAllAfterASavedSelectionKeepsEveryDocument)
{
    AddSelection("Loyers", "loyer");
    Scripted dialog(*group, false, group->GetFactureDialogPos());
    int32_t entry = 0;
    std::string title;
    dialog.steps = {[&](Scripted& d) {
                        // The qualified call takes the pop-up's value from CPDialogPopUpItem
                        // itself, past any override, and before any step has changed the choice.
                        entry = d.GetPopUp().CPDialogPopUpItem::GetValue();
                        Str255 text;
                        d.GetTitle(text);
                        // Entry and title are only captured here and checked once the dialog has
                        // returned.
                        title = std::string(CPPStringView(text));
                        return QLMChoose(d, 6, QLMSelectionsPopUpItem::kFirstSaved);
                    },
                    [](Scripted& d) { return QLMChoose(d, 6, QLMSelectionsPopUpItem::kAll); },
                    [](Scripted&) { return int16_t(1); }};
    QLMFacturesSelMaskCopy mask;
    // This reference comes from the caller and the "loyer" text from the saved selection; "Tout"
    // must clear both.
    mask.mask.SetText(M::reference, std::string_view("R1"));
    ASSERT_EQ(Run(dialog, "Sans nom", mask.mask), 1);
    EXPECT_EQ(entry, QLMSelectionsPopUpItem::kCustom);
    EXPECT_EQ(title, "Sans nom");
    // Texts are compared by what they hold: a shortened text leaves its old bytes behind.
    const auto keepsEverything = [](const M& mask) {
        // Keeping every document means empty texts, modes at 1 and flags at 1, not at zero.
        bool all = mask.TextView(M::reference).empty() && mask.TextView(M::libelle).empty() &&
                   mask.TextView(M::dateMin).empty() && mask.Get(M::dateMode) == 1 && mask.Get(M::numeroMode) == 1 &&
                   mask.Get(M::htMode) == 1 && mask.Get(M::relancesMode) == 1 && mask.Get(M::soldee) == 1 &&
                   mask.Get(M::nonSoldee) == 1;
        for (size_t i = 0; i < 3; ++i)
            all = all && mask.Get(M::etats[i]) == 1;
        for (size_t i = 0; i < 12; ++i)
            all = all && mask.Get(M::mois[i]) == 1;
        return all;
    };
    EXPECT_TRUE(keepsEverything(mask.mask));
    // A fresh marker: had the cancelled dialog written back, "Loyers" would have replaced R2 and
    // filled the label that "Tout" had emptied.
    mask.mask.SetText(M::reference, std::string_view("R2"));

    // Cancel after loading a saved selection leaves the caller's mask as it was.
    Scripted again(*group, false, group->GetFactureDialogPos());
    again.steps = {[](Scripted& d) { return QLMChoose(d, 6, QLMSelectionsPopUpItem::kFirstSaved); },
                   [](Scripted&) { return int16_t(2); }};
    ASSERT_EQ(Run(again, "Loyers", mask.mask), 0);
    EXPECT_EQ(mask.mask.TextView(M::reference), "R2");
    EXPECT_TRUE(mask.mask.TextView(M::libelle).empty());
}

TEST_F(QLMFacturesSelMaskDialogTest, StoringUnderATakenNameReplacesOnlyWhenTheUserAgrees)
{
    for (bool replace : {false, true}) {
        // Closed first, because a plain assignment would open the second group while the first was
        // still open.
        group.reset();
        group = Open(true, replace ? "Replace.soc" : "Keep.soc");
        const ResID old = AddSelection("Impayés", "ancien");
        Scripted dialog(*group, false, group->GetFactureDialogPos());
        prompts.typed = {"Impayés"};
        prompts.confirms = {replace};
        // Item 3 stores the selection, asking for the name and then for the agreement queued
        // above; item 2 cancels. The result is therefore 0, yet the stored record stays.
        dialog.steps = {[](Scripted&) { return int16_t(3); }, [](Scripted&) { return int16_t(2); }};
        QLMFacturesSelMaskCopy mask;
        mask.mask.SetText(M::libelle, std::string_view("nouveau"));
        EXPECT_EQ(Run(dialog, "Montrer...", mask.mask), 0);
        // Agreeing leaves one record under the old id; refusing leaves "ancien" in place and adds
        // a second record under a new id.
        EXPECT_EQ(Set().CountResources(), replace ? 1 : 2) << replace;
        const ResID stored = dialog.GetPopUp().GetChosenId();
        EXPECT_EQ(stored == old, replace);
        QLMFacturesSelMaskCopy read;
        Set().ReadRecord(stored, read.mask);
        EXPECT_EQ(read.mask.TextView(M::libelle), "nouveau");
        // Only the start is compared, stopping before the accented letter, so neither its encoding
        // nor anything after it matters.
        EXPECT_EQ(std::string(CPPStringView(name)).rfind("Impay", 0), 0u);
    }
}

} // namespace file_qlm_factures_sel_mask_dialog_test
