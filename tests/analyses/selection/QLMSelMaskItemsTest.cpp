// The criteria of the selection dialog: the amounts' signs, the labels'
// separators and "Dico", the states and months (none included shows "-", and the states
// refuse to be left so), the resource lists, the date fields, and the
// summaries shortened to the row.
#include "tests/analyses/selection/QLMSelectionMaskDialogFixture.h"

#include "core/CPDate.h"
#include "tests/ui/CPRecordingGraphicEnv.h"
#include "ui/CPGraphicEnv.h"

#include <algorithm>
#include <cstring>

namespace {

// Exercises the criteria of the account's selection dialog at two levels. Some tests set a
// criterion's values directly and read back its values and summary; others run the dialog with
// scripted steps and then look at the mask it filled. The handler is declared before the dialog
// because the dialog is built on it. Tests that need a fresh dialog, to reload a mask or to start
// each case with empty fields, build their own and leave the fixture's alone.
class QLMSelMaskItemsTest : public QLMSelectionMaskDialogTest {
protected:
    QLMSelMaskItemsTest() : handler(*compte), dialog(handler, false) {}

    // The caller supplies the mask, so that a test can read what was stored or load it into a
    // second dialog.
    int16_t Run(QLMSelectionMask& mask)
    {
        Str255 name;
        CPSetPString(name, "Montrer...");
        return dialog.Run(name, mask, true, true, false);
    }

    // Gives the criterion of a row of the fixture's dialog under its own type. The cast to a
    // reference throws if the row holds another type, so a moved row fails at once instead of
    // being misread.
    template <class T>
    T& Criterion(int16_t row)
    {
        return dynamic_cast<T&>(*dialog.GetCriterion(row));
    }

    QLMRudavaRelectionHandler handler;
    QLMScriptedCompteMask dialog;
};

TEST_F(QLMSelMaskItemsTest, AnExpenseRangeIsStoredNegativeAndShownPositive)
{
    struct Case {
        int16_t kind;
        int16_t mode;
        double shown1, shown2;
        double stored1, stored2;
    };
    // Only kind 2, the expense, changes sign, and doing so swaps the bounds: 50 to 100 becomes
    // -100 to -50, which keeps the lower one first. Kinds 1 and 3 are stored as they are shown.
    for (const Case& c : {Case{2, 4, 50, 100, -100, -50}, Case{2, 2, 30, 0, -30, -0.0}, Case{3, 4, 50, 100, 50, 100},
                          Case{1, 6, 10, 0, 10, 0}}) {
        auto& amount = Criterion<QLMSelMaskDepRecItem>(kAmountRow);
        amount.SetValues(c.kind, c.mode, c.stored1, c.stored2);
        int16_t kind = 0;
        int16_t mode = 0;
        double first = 7;
        double second = 7;
        amount.GetValues(kind, mode, first, second);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(mode, c.mode);
        EXPECT_DOUBLE_EQ(first, c.stored1);
        // Only a range has a second bound that counts; in the other modes it isn't compared.
        if (c.mode == 4) {
            EXPECT_DOUBLE_EQ(second, c.stored2);
        }
    }
    // Through the editor: "Dépense" between 50 and 100.
    QLMSelectionMaskHolder mask;
    double shown1 = 0;
    double shown2 = 0;
    // Item 24 picks the kind, 26 the mode, and 28 and 31 are the bounds, typed as positive
    // amounts.
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kAmountRow); },
                    [](QLMScriptedCompteMask& d) { return QLMChoose(d, 24, 2); },
                    [](QLMScriptedCompteMask& d) { return QLMChoose(d, 26, 4); },
                    [](QLMScriptedCompteMask& d) { return QLMTypeIn(d, 28, "50"); },
                    [](QLMScriptedCompteMask& d) { return QLMTypeIn(d, 31, "100"); },
                    [](QLMScriptedCompteMask&) { return int16_t(1); }};
    ASSERT_EQ(Run(mask.Get()), 1);
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::montantType), 2);
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::montantMode), 4);
    // The upper bound typed, 100, becomes the minimum.
    EXPECT_DOUBLE_EQ(mask.Get().Get(QLMSelectionMask::montantMin), -100);
    EXPECT_DOUBLE_EQ(mask.Get().Get(QLMSelectionMask::montantMax), -50);
    // The amount's row takes the name of the kind chosen, while the VAT amount's row keeps its
    // own.
    EXPECT_EQ(dialog.GetCriterion(kAmountRow)->GetName(), Bytes("Dépense"));
    EXPECT_EQ(dialog.GetCriterion(15)->GetName(), "Montant TVA");
    // Loaded again, the bounds show positive.
    QLMScriptedCompteMask again(handler, false);
    again.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kAmountRow); },
                   [&](QLMScriptedCompteMask& d) {
                       shown1 = static_cast<CPDialogNumTextItem*>(d.GetItem(28))->GetValue();
                       shown2 = static_cast<CPDialogNumTextItem*>(d.GetItem(31))->GetValue();
                       return int16_t(2);
                   }};
    Str255 name;
    CPSetPString(name, "Montrer...");
    again.Run(name, mask.Get(), true, true, false);
    EXPECT_DOUBLE_EQ(shown1, 50);
    EXPECT_DOUBLE_EQ(shown2, 100);
    EXPECT_EQ(again.GetCriterion(kAmountRow)->GetSummary(1000), Bytes("compris(e) entre 50,00 et 100,00"));
}

TEST_F(QLMSelMaskItemsTest, SwitchingToOuTurnsTheSeparatorsAndStoresThemAsC2)
{
    QLMSelectionMaskHolder mask;
    std::string afterSwitch;
    // The operator is changed after the text is typed, so the field itself has to be rewritten
    // from '&' to '|'.
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMTypeIn(d, 9, "a&b"); },
                    [](QLMScriptedCompteMask& d) { return QLMChoose(d, 10, 2); },
                    [&](QLMScriptedCompteMask& d) {
                        afterSwitch = QLMFieldText(d, 9);
                        return int16_t(1);
                    }};
    ASSERT_EQ(Run(mask.Get()), 1);
    EXPECT_EQ(afterSwitch, "a|b");
    // The second entry of the menu, "ou", is stored as 1; "et" is 0.
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::libelleOperator), 1);
    // The separator is stored as the byte C2, which neither '&' nor '|' typed as plain text can be
    // confused with. The literal is in two pieces because 'b' is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(mask.Get().TextView(QLMSelectionMask::libelle), "a\xC2"
                                                              "b");
    // Stored with "ou", a '&' stays literal; with "et" the '&' is the separator.
    auto& label = Criterion<QLMSelMaskLibelleItem>(kLabelRow);
    for (uint8_t op : {uint8_t(1), uint8_t(0)}) {
        // A Pascal string: the leading octal 003 is its length.
        label.SetValues(op, reinterpret_cast<ConstStringPtr>("\003x&y"));
        uint8_t outOp = 9;
        Str255 stored;
        label.GetValues(outOp, stored, nullptr);
        EXPECT_EQ(outOp, op);
        // With "et", x&y is two words and the '&' becomes C2; with "ou", the same '&' is part of
        // the text and comes back unchanged.
        EXPECT_EQ(std::string(CPPStringView(stored)), op == 1 ? "x&y" : "x\xC2y");
    }
}

// The "Dico" button the entry installs, as the criterion makes it.
struct QLMRecordedDicoButton {
    int16_t index = 0;
    int16_t target = 0;
    CPResourceSet* dico = nullptr;
    // Not owned: the buffer belongs to whoever asked for the button, and is read when the button
    // is clicked.
    StringPtr buffer = nullptr;
    std::string proposed;
    int hits = 0;
};
// Global because the maker is a plain function pointer and has no object in which to leave its
// record.
QLMRecordedDicoButton gDico;

class QLMTestDicoButton : public CPDialogControlItem {
public:
    using CPDialogControlItem::CPDialogControlItem;
    bool HandleMouseDown() override
    {
        ++gDico.hits;
        // Read at the click and not when the button is made, since the selected text is only known
        // by then.
        gDico.proposed = std::string(CPPStringView(gDico.buffer));
        return false;
    }
};

std::unique_ptr<CPDialogControlItem> QLMMakeTestDicoButton(CPDialog& dialog, int16_t index, int16_t target,
                                                           CPVariablesProvider&, CPResourceSet* dico,
                                                           StringPtr buffer, int32_t*)
{
    // The whole record is replaced, which also brings hits back to 0; a button made anew after the
    // click would therefore lose the count.
    gDico = {index, target, dico, buffer, {}, 0};
    return std::make_unique<QLMTestDicoButton>(dialog, index);
}

TEST_F(QLMSelMaskItemsTest, DicoProposesTheSelectedLabelTextToTheInstalledButton)
{
    // Restores the previous maker however the test ends, as the maker is shared by the whole
    // program and other tests would otherwise get this button. The fixture's dialog already exists
    // at this point, so the button is made later, in Run.
    struct Installed {
        QLMSelVariablesButtonMaker previous = QLMSetSelVariablesButtonMaker(&QLMMakeTestDicoButton);
        ~Installed() { QLMSetSelVariablesButtonMaker(previous); }
    } installed;
    QLMSelectionMaskHolder mask;
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMTypeIn(d, 9, "loyer mars"); },
                    [](QLMScriptedCompteMask& d) {
                        // The end is exclusive: in "loyer mars", 6 to 10 covers the four letters
                        // of "mars".
                        static_cast<CPDialogTextItem*>(d.GetItem(9))->SetSelection(6, 10);
                        return QLMChoose(d, 12, 1);
                    },
                    [](QLMScriptedCompteMask&) { return int16_t(1); }};
    EXPECT_EQ(Run(mask.Get()), 1);
    EXPECT_EQ(gDico.index, 12);
    EXPECT_EQ(gDico.target, 9);
    EXPECT_EQ(gDico.dico, compte->GetDicoSet());
    EXPECT_EQ(gDico.hits, 1);
    EXPECT_EQ(gDico.proposed, "mars");
}

TEST_F(QLMSelMaskItemsTest, StatesAndMonthsSummariesAndNoneIncluded)
{
    auto& states = Criterion<QLMSelMaskStatusOpItem>(kStateRow);
    struct StateCase {
        uint8_t prevu, engage, pointe;
        const char* summary;
        bool restricts;
    };
    // None included is a restriction too, shown as "-", where all included shows nothing.
    for (const StateCase& c : {StateCase{1, 1, 1, "", false}, StateCase{1, 0, 1, "Prévu, Pointé", true},
                               StateCase{0, 1, 0, "Engagé", true}, StateCase{0, 0, 0, "-", true}}) {
        states.SetValues(c.prevu, c.engage, c.pointe);
        EXPECT_EQ(states.GetSummary(1000), Bytes(c.summary));
        EXPECT_EQ(states.GetValues(nullptr, nullptr, nullptr), c.restricts);
    }
    auto& months = Criterion<QLMSelMaskMonthItem>(kMonthRow);
    uint8_t flags[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    months.SetValues(flags);
    EXPECT_EQ(months.GetSummary(1000), "");
    std::fill(std::begin(flags), std::end(flags), uint8_t(0));
    months.SetValues(flags);
    EXPECT_EQ(months.GetSummary(1000), "-");
    // The flags count from 0 and CPGetMonthName from 1, so flags 0 and 2 are January and March.
    // The months are joined by a bare comma, the states above by a comma and a space.
    flags[0] = flags[2] = 1;
    months.SetValues(flags);
    Str255 january;
    Str255 march;
    EXPECT_EQ(months.GetSummary(1000), std::string(CPPStringView(CPGetMonthName(1, january))) + "," +
                                           std::string(CPPStringView(CPGetMonthName(3, march))));
}

TEST_F(QLMSelMaskItemsTest, LeavingTheStatesWithNoneTickedIsRefused)
{
    QLMSelectionMaskHolder mask;
    int16_t rowAfterRefusal = -1;
    // With the three boxes unticked, accepting the dialog is refused, and so is selecting another
    // row. Only once box 38 is ticked again does the last step get through.
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kStateRow); },
                    [](QLMScriptedCompteMask& d) { return QLMChoose(d, 37, 0); },
                    [](QLMScriptedCompteMask& d) { return QLMChoose(d, 38, 0); },
                    [](QLMScriptedCompteMask& d) { return QLMChoose(d, 39, 0); },
                    [](QLMScriptedCompteMask&) { return int16_t(1); },
                    [](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kLabelRow); },
                    [&](QLMScriptedCompteMask& d) {
                        // Read after the attempt to go to the labels: the selection must be back
                        // on the states.
                        d.GetList().GetFirstSelectedRow(rowAfterRefusal);
                        return QLMChoose(d, 38, 1);
                    },
                    [](QLMScriptedCompteMask&) { return int16_t(1); }};
    ASSERT_EQ(Run(mask.Get()), 1);
    // One prompt for each of the two attempts.
    EXPECT_EQ(prompts.shown, (std::vector<std::string>{"Cochez au moins un statut.", "Cochez au moins un statut."}));
    EXPECT_EQ(rowAfterRefusal, kStateRow);
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::prevu), 0);
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::engage), 1);
    EXPECT_EQ(mask.Get().Get(QLMSelectionMask::pointe), 0);
}

TEST_F(QLMSelMaskItemsTest, MonthsChosenNoneShowDashAndAreStoredSo)
{
    QLMSelectionMaskHolder mask;
    // Twelve false values, the answer the script gives when item 23 asks for the months.
    dialog.chooseMonths = std::array<bool, 12>{};
    std::string field;
    dialog.steps = {[](QLMScriptedCompteMask& d) { return QLMSelectRow(d, kMonthRow); },
                    [](QLMScriptedCompteMask&) { return int16_t(23); },
                    [&](QLMScriptedCompteMask& d) {
                        field = QLMFieldText(d, 22);
                        return int16_t(1);
                    }};
    // Unlike the states, no month at all is accepted, and the mask keeps twelve zeros instead of
    // falling back to every month.
    ASSERT_EQ(Run(mask.Get()), 1);
    EXPECT_EQ(field, "-");
    for (size_t m = 0; m < 12; ++m)
        EXPECT_EQ(mask.Get().Get(QLMSelectionMask::mois[m]), 0);
}

TEST_F(QLMSelMaskItemsTest, ResourceListsNameVanishedIdsAndEveryEntryMeansNone)
{
    auto& categories = Criterion<QLMSelMaskResItem>(kCategoryRow);
    // Six bytes for three int16_t: the count, then the ids. The test allocates the handle and
    // frees it itself.
    Handle ids = CPNewHandle(6);
    // No category has id 999. It stays in the list and shows as "?", so a vanished category
    // doesn't silently widen the selection.
    const int16_t values[3] = {2, loyer, 999};
    std::memcpy(*ids, values, 6);
    categories.SetValues(ids);
    EXPECT_EQ(categories.GetSummary(1000), "Loyer,?");
    CPDisposeHandle(ids);
    struct Case {
        std::vector<int16_t> chosen;
        uint32_t kept;
    };
    // Three entries: none, Loyer, EDF.
    for (const Case& c : {Case{{0, loyer, edf}, 0}, Case{{loyer, edf}, 2}, Case{{0}, 1}}) {
        dialog.chooseIds = c.chosen;
        categories.ChooseValues(0, 0);
        EXPECT_EQ(categories.GetIds().GetCount(), c.kept);
    }
    Handle out = nullptr;
    categories.Reset();
    categories.GetValues(out);
    // An unrestricted list yields a null handle rather than an empty one, so there is nothing to
    // free.
    EXPECT_EQ(out, nullptr);
}

TEST_F(QLMSelMaskItemsTest, ALongListSummaryFitsItsRow)
{
    // The twelve new categories don't make up the whole list, as "none", Loyer and EDF are there
    // too. Choosing them therefore doesn't collapse to no restriction.
    std::vector<int16_t> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(AddCategorie("Catégorie très longue numéro " + std::to_string(i)));
    QLMRudavaRelectionHandler more(*compte);
    QLMScriptedCompteMask wide(more, false);
    wide.chooseIds = all;
    // The fixture's Criterion looks only in its own dialog, hence the cast written out here.
    auto& categories = dynamic_cast<QLMSelMaskResItem&>(*wide.GetCriterion(kCategoryRow));
    categories.ChooseValues(0, 0);
    ASSERT_EQ(categories.GetIds().GetCount(), all.size());
    const int16_t width = 550 - 116;
    const std::string summary = categories.GetSummary(width);
    Str255 text;
    CPSetPString(text, summary);
    CPGraphicEnv* env = wide.GetGraphicEnv();
    ASSERT_NE(env, nullptr);
    // Measured with the dialog's own graphic environment, so the limit of 434 applies to the font
    // the row is drawn in.
    EXPECT_LE(env->TextWidth(text), width) << summary;
    // Eleven commas mean that twelve names remain: the names themselves are shortened, and none is
    // dropped from the end.
    EXPECT_EQ(std::count(summary.begin(), summary.end(), ','), 11);
}

TEST_F(QLMSelMaskItemsTest, DatesMustReadAsDatesOrEvaluateAsFormulas)
{
    struct Case {
        const char* typed;
        int32_t mode; // chosen after typing
        bool valid;
    };
    // An empty date is accepted. "99/99" is refused in mode 2 but passes in mode 1, where the date
    // restricts nothing. "Jour(" is a formula that can't be evaluated.
    for (const Case& c : {Case{"", 2, true}, Case{"01/02/2026", 2, true}, Case{"99/99", 2, false},
                          Case{"Jour(", 2, false}, Case{"99/99", 1, true}}) {
        prompts.shown.clear();
        QLMScriptedCompteMask d(handler, false);
        QLMSelectionMaskHolder mask;
        // Mode 2 is chosen first so that there is a field to type in, and the case's own mode
        // comes after the typing. When the final 1 is refused the script has no step left, and Run
        // gives 0.
        d.steps = {[](QLMScriptedCompteMask& s) { return QLMSelectRow(s, kDateRow); },
                   [](QLMScriptedCompteMask& s) { return QLMChoose(s, 14, 2); },
                   [&](QLMScriptedCompteMask& s) { return QLMTypeIn(s, 16, c.typed); },
                   [&](QLMScriptedCompteMask& s) { return QLMChoose(s, 14, c.mode); },
                   [](QLMScriptedCompteMask&) { return int16_t(1); }};
        Str255 name;
        CPSetPString(name, "Montrer...");
        EXPECT_EQ(d.Run(name, mask.Get(), true, true, false), c.valid ? 1 : 0) << c.typed;
        EXPECT_EQ(prompts.shown.empty(), c.valid) << c.typed;
        // Only the unreadable date has its message checked; for the formula it is enough that some
        // prompt appeared.
        if (!c.valid && std::string(c.typed) == "99/99") {
            EXPECT_EQ(prompts.shown, std::vector<std::string>{Bytes("Date incorrecte !")});
        }
        if (c.valid) {
            EXPECT_EQ(mask.Get().Get(QLMSelectionMask::dateMode), c.mode);
            // The text is stored as typed, not converted to a date, and is kept even in mode 1.
            EXPECT_EQ(mask.Get().TextView(QLMSelectionMask::dateMin), c.typed);
        }
    }
}

TEST_F(QLMSelMaskItemsTest, ARowShowsItsNameAndSummaryGreyWhenItSelectsEverything)
{
    Criterion<QLMSelMaskLibelleItem>(kLabelRow).SetValues(1, reinterpret_cast<ConstStringPtr>("\005loyer"));
    const Rect row{0, 0, 20, 550};
    struct Case {
        int16_t row;
        const char* name;
        uint16_t grey;
    };
    // The label has a value and is drawn with no red component; the date selects everything and is
    // grey.
    for (const Case& c : {Case{kLabelRow, "Libellé", 0}, Case{kDateRow, "Date", 0xAE87}}) {
        CPRecordingGraphicEnv env(row);
        dialog.GetList().DrawRow(env, c.row, row, false);
        const auto texts = env.Only("text");
        // Stops here if nothing was drawn, since texts[0] is read next.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, c.name);
        // The colour applies to the whole row, so the name and any summary must share it.
        for (const auto& text : texts)
            EXPECT_EQ(text.color.red, c.grey) << text.text;
        if (c.row == kLabelRow) {
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[1].text, "loyer");
            // The summary starts 97 to the right of the name, in a column of its own that doesn't
            // depend on the name's length.
            EXPECT_DOUBLE_EQ(texts[1].from.x - texts[0].from.x, 97);
        }
    }
}

} // namespace
