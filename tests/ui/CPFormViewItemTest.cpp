/*
 * Checks single form items: buttons, radio buttons, check boxes, and the text, number, date and
 * secure fields. The tests play the part of the platform by calling the methods that end in
 * FromPeer, then look at what the form recorded, at its dirty and valid states, and at alerts and
 * beeps. Opening a form records a replay, so a test that counts changes clears the list after
 * Open. The dirty state compares an item with a remembered value, which is why going back to that
 * value ends it.
 */
#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewTextField.h"

#include <gtest/gtest.h>

namespace {

struct FormItems : ::testing::Test {
    CPFormRecordingFactory factory;
    // Buttons are given this object as the target of their commands, so it is declared before the
    // form and destroyed after it.
    CPRecordingSupervisor supervisor;
    CPView root{nullptr, nullptr, 0, 0, 0, 800, 600, 0};
    CPTestForm form{nullptr, &root};

    // The platform toggles the control before it reports the click.
    static void Click(CPFormViewRadioButton& radio)
    {
        // Written straight to the peer: SetIntValue would turn the rest of the group off by itself
        // and hide what the click does.
        static_cast<CPRecordingControl*>(radio.CPControl::GetControl())->value = 1;
        radio.ActionFromPeer();
    }
    static int32_t ValueOf(CPControl& control) { return control.GetIntValue(); }
};

TEST_F(FormItems, AButtonWithACommandSendsItAndOneWithoutTellsTheForm)
{
    auto* withCommand = new CPFormViewButton(&form, &form, &supervisor, 802, false, CPText("Enregistrer"), 1, -10,
                                             -13, -10, -10, 0);
    auto* plain = new CPFormViewButton(&form, &form, false, CPText("Calculer"), 2, -12, -15, -10, -10, 0);
    form.Open();
    form.changes.clear();
    withCommand->ActionFromPeer();
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{802}));
    // The command went to the supervisor, so the form hears nothing; the button without a command
    // reports to the form instead.
    EXPECT_TRUE(form.changes.empty());
    plain->ActionFromPeer();
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0].id, 2);
    EXPECT_EQ(form.changes[0].flag, kFormChangeClicked);
    // A click is no value to save, so neither the button nor the form becomes dirty.
    EXPECT_FALSE(plain->IsDirty());
    EXPECT_FALSE(form.IsDirty());
    // The clicked state does not outlast the report of the click.
    EXPECT_FALSE(plain->WasClicked());
}

TEST_F(FormItems, TheDefaultButtonAnswersReturn)
{
    new CPFormViewDefaultButton(&form, &form, CPText("OK"), 1, -10, -13, -10, -10, 0);
    EXPECT_EQ(factory.lastButton->keyEquivalent, "\r");
    EXPECT_EQ(factory.lastButton->type, kCPMomentaryButton);
}

TEST_F(FormItems, ARadioGroupIsFormWideAcrossNestedItems)
{
    auto* outside = new CPFormViewRadioButton(&form, &form, 3, CPText("A"), 1, 1, -10, -13, -10, -10, 0);
    // Group 0 means no group: this button starts on and no click elsewhere turns it off.
    auto* other = new CPFormViewRadioButton(&form, &form, 0, CPText("Sans groupe"), 1, 2, -10, -14, -10, -10, 0);
    auto* box = new CPFormViewContainerItem(&form, &form, 10, -10, -14, 300, 100, 0);
    // In group 3 like the first button, but one level deeper, so the search for the group has to
    // go through the whole form.
    auto* inside = new CPFormViewRadioButton(&form, box, 3, CPText("B"), 0, 11, 10, 10, -10, -10, 0);
    auto* elsewhere = new CPFormViewRadioButton(&form, box, 4, CPText("C"), 1, 12, 10, 40, -10, -10, 0);
    form.Open();
    form.changes.clear();
    Click(*inside);
    EXPECT_EQ(ValueOf(*inside), 1);
    EXPECT_EQ(ValueOf(*outside), 0);
    EXPECT_EQ(ValueOf(*other), 1);
    EXPECT_EQ(ValueOf(*elsewhere), 1);
    // One change for the button clicked; the one turned off by it is not reported separately.
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0].flag, kFormChangeValue);
    EXPECT_TRUE(form.IsDirty());
    // Clicked again while on: the group is asked again, nothing changes, flag 3 again.
    Click(*inside);
    EXPECT_EQ(ValueOf(*outside), 0);
    EXPECT_EQ(form.changes.size(), 2u);
    // The program's value other than 0 turns the others off too.
    outside->SetIntValue(1);
    EXPECT_EQ(ValueOf(*inside), 0);
}

TEST_F(FormItems, ACheckBoxIsDirtyUntilItsRememberedValueComesBack)
{
    auto* box = new CPFormViewCheckBox(&form, &form, CPText("Actif"), 1, 1, -10, -13, -10, -10, 0);
    EXPECT_FALSE(box->IsDirty());
    // Calls the base class version by name. The remembered value stays 1, so 0 makes the item
    // dirty and the return to 1 below ends it.
    box->CPCheckBox::SetIntValue(0);
    EXPECT_TRUE(box->IsDirty());
    EXPECT_TRUE(form.IsDirty());
    box->CPCheckBox::SetIntValue(1);
    EXPECT_FALSE(form.IsDirty());
    form.changes.clear();
    // The value was not altered since the list was cleared: the action alone is enough for a
    // report.
    box->ActionFromPeer();
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0].flag, kFormChangeValue);
}

TEST_F(FormItems, OpenReplaysABlankItemAndEnablingReachesNestedControls)
{
    auto* box = new CPFormViewContainerItem(&form, &form, 10, -10, -13, 300, 100, 0);
    auto* nested = new CPFormViewCheckBox(&form, box, CPText("Actif"), 0, 11, 10, 10, -10, -10, 0);
    auto* label = new CPFormViewStaticText(&form, &form, CPText("Titre"), 12, -10, -14, -10, -10, 0);
    form.Open();
    ASSERT_EQ(form.changes.size(), 1u);
    // The identifier is 0 and not -1, so the form was handed a blank item rather than a null
    // pointer.
    EXPECT_EQ(form.changes[0].id, 0);
    EXPECT_EQ(form.changes[0].flag, kFormChangeReplay);
    EXPECT_TRUE(form.IsOpen());
    form.SetItemsEnabled(false);
    // The check box lies inside the container, so disabling has to go down through it.
    EXPECT_FALSE(nested->IsEnabled());
    EXPECT_FALSE(label->IsEnabled());
    EXPECT_EQ(form.GetHorizontalDistance(box, label), 0);
    // Distances run from the first item to the second, between their left or top edges; the label
    // lies below the box, so this one is positive.
    EXPECT_EQ(form.GetVerticalDistance(box, label), label->GetTop() - box->GetTop());
}

// ---------------------------------------------------------------------------
// Text and number fields

struct FormFields : FormItems {
    CPRecordingPresenter alerts;
    CPScopedBeeps beeps;

    static std::string Text(const CPTextControl& field)
    {
        // The field's text is converted to UTF-8 here so that accented expectations can be written
        // as plain literals.
        Str255 text;
        field.GetText(text, 255);
        return CPUTF8Of(text);
    }
};

TEST_F(FormFields, ValueFieldsLetThroughOnlyTheirKeys)
{
    auto* integer = new CPFormViewLongField(&form, &form, 0, 1, -10, -13, -10, -10, 0);
    auto* number = new CPFormViewNumField(&form, &form, 2, false, 0, 2, -10, -14, -10, -10, 0);
    auto* text = new CPFormViewTextField(&form, &form, nullptr, 3, -10, -14, -10, -10, 0);
    struct KeyCase {
        CPTextControl* field;
        unsigned char key;
        bool accepted;
    };
    // Editing codes such as 8 and 127 must pass although they are not digits. The integer field
    // refuses the point, while the number field takes point and comma alike.
    const KeyCase cases[] = {
        {integer, 'a', false}, {integer, '-', true},  {integer, '7', true},  {integer, 28, true},
        {integer, 29, true},   {integer, 8, true},    {integer, 127, true},  {integer, '.', false},
        {number, ',', true},   {number, '.', true},   {number, 'e', false},  {text, 'e', true},
    };
    int expectedBeeps = 0;
    for (const KeyCase& c : cases) {
        EXPECT_EQ(c.field->KeyFromPeer(0, c.key), c.accepted) << int(c.key);
        expectedBeeps += c.accepted ? 0 : 1;
    }
    // One beep per refused key, three in this table, and none for the accepted ones.
    EXPECT_EQ(beeps.count, expectedBeeps);
}

TEST_F(FormFields, DateKeysMoveTheDateAndSelectIt)
{
    auto* date = new CPFormViewDateField(&form, &form, CPMakeDate(31, 1, 24), 1, -10, -13, -10, -10, 0);
    struct DateCase {
        CPDate start;
        uint16_t modifiers;
        unsigned char key;
        CPDate expected;
    };
    // A month past 31 January 2024 would be 31 February; February has 29 days that year, so the
    // two extra days give 2 March. Option turns a month step into a year, Home and End into the
    // ends of the year, and a day step into a week: the 10th becomes the 17th.
    const DateCase cases[] = {
        {CPMakeDate(31, 1, 24), 0, kCPKeyPageUp, CPMakeDate(2, 3, 24)},
        {CPMakeDate(31, 1, 24), kCPOptionKey, kCPKeyPageUp, CPMakeDate(31, 1, 25)},
        {CPMakeDate(15, 1, 24), 0, kCPKeyPageDown, CPMakeDate(15, 12, 23)},
        {CPMakeDate(10, 12, 24), 0, kCPKeyEnd, CPMakeDate(31, 12, 24)},
        {CPMakeDate(10, 2, 24), 0, kCPKeyEnd, CPMakeDate(29, 2, 24)},
        {CPMakeDate(10, 5, 24), kCPOptionKey, kCPKeyHome, CPMakeDate(1, 1, 24)},
        {CPMakeDate(10, 5, 24), kCPOptionKey, '+', CPMakeDate(17, 5, 24)},
        {CPMakeDate(10, 5, 24), 0, kCPKeyDown, CPMakeDate(9, 5, 24)},
    };
    for (const DateCase& c : cases) {
        date->SetDate(c.start);
        // False here means that the field dealt with the key itself. It is no refusal, as the beep
        // count at the end shows.
        EXPECT_FALSE(date->KeyFromPeer(c.modifiers, c.key));
        EXPECT_EQ(CPCompareDates(date->GetDate(), c.expected, false), 0) << int(c.key);
    }
    // Starting values that cannot pass the checks, in case the call leaves them untouched.
    int16_t start = 1;
    int16_t end = 0;
    date->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    // The size in bytes equals the number of characters, since the date is made of digits and
    // slashes.
    EXPECT_EQ(end, int16_t(Text(*date).size()));
    EXPECT_TRUE(date->KeyFromPeer(0, '/'));
    EXPECT_FALSE(date->KeyFromPeer(0, 'x'));
    EXPECT_EQ(beeps.count, 1);
}

TEST_F(FormFields, RefusedValuesGiveTheirMessage)
{
    auto* month = new CPFormViewMinMaxLongField(&form, &form, 13, 1, 12, 1, -10, -13, -10, -10, 0);
    auto* positive = new CPFormViewPosNumField(&form, &form, 2, false, 0, 2, -10, -14, -10, -10, 0);
    // Zero is allowed here, unlike in the field above, so this is the one case with no message.
    auto* positiveOrNull = new CPFormViewPosOrNullNumField(&form, &form, 2, false, 0, 3, -10, -14, -10, -10, 0);
    auto* notNull = new CPFormViewNotNullLongField(&form, &form, 0, 4, -10, -14, -10, -10, 0);
    // The value 5 lies under the minimum of 10.
    auto* minimum = new CPFormViewMinNumField(&form, &form, 0, false, 5, 10, 5, -10, -14, -10, -10, 0);
    struct MessageCase {
        CPFormViewItem* item;
        const char* message;
    };
    const MessageCase cases[] = {
        {month, "Cette valeur doit être comprise entre 1 et 12."},
        {positive, "Cette valeur doit être strictement positive."},
        {positiveOrNull, nullptr},
        {notNull, "Cette valeur ne peut être nulle."},
        {minimum, "Cette valeur doit être supérieure à 10"},
    };
    for (const MessageCase& c : cases) {
        // Emptied for each case, so that a message left by the previous one cannot satisfy the
        // check.
        Str255 message = {0};
        const bool valid = c.item->Validate(message);
        EXPECT_EQ(valid, c.message == nullptr) << c.item->GetId();
        if (c.message) {
            EXPECT_EQ(CPUTF8Of(message), c.message) << c.item->GetId();
        }
    }
    EXPECT_FALSE(form.IsValid());
    minimum->SetMinimum(20);
    // Raising the minimum also lifts a value below it: 5 becomes 20.
    EXPECT_EQ(minimum->GetValue(), 20);
}

TEST_F(FormFields, ANumberThatDoesNotReadIsRefusedWithAMessage)
{
    auto* amount = new CPFormViewNumField(&form, &form, 2, false, 0, 1, -10, -13, -10, -10, 0);
    auto* notNull = new CPFormViewNotNullNumField(&form, &form, 2, false, 1, 2, -10, -14, -10, -10, 0);
    form.Open();
    form.changes.clear();
    for (CPFormViewNumField* field : {static_cast<CPFormViewNumField*>(amount), static_cast<CPFormViewNumField*>(notNull)}) {
        // A lone minus sign cannot be read as a number, though a user typing a negative amount
        // passes through it.
        field->SetText(CPText("-"), -1, false);
        field->EndEditingFromPeer("-");
    }
    // The second field also forbids zero, but the reading failure comes first, so both give the
    // same message.
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"Cette valeur est incorrecte.", "Cette valeur est incorrecte."}));
    // A refused entry is not reported as the end of editing, so the form never acts on it.
    EXPECT_TRUE(form.changes.empty());
    int16_t start = 1;
    int16_t end = 0;
    notNull->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    // The refused text, one character long, is selected whole so that typing replaces it.
    EXPECT_EQ(end, 1);
    amount->SetText(CPText("12,5"), -1, false);
    amount->EndEditingFromPeer("12,5");
    ASSERT_EQ(form.changes.size(), 1u);
    EXPECT_EQ(form.changes[0].flag, kFormChangeEndEditing);
    // Still the two earlier alerts: the comma is read as a decimal sign and the entry is accepted.
    EXPECT_EQ(alerts.shown.size(), 2u);
}

TEST_F(FormFields, EditingReportsFocusBeginChangeAndEndInOrder)
{
    auto* name = new CPFormViewTextField(&form, &form, CPText("Dupont"), 1, -10, -13, -10, -10, 0);
    form.Open();
    form.changes.clear();
    name->FocusedFromPeer();
    name->BeginEditingFromPeer();
    EXPECT_TRUE(name->IsEditing());
    name->TextChangedFromPeer("Dupond");
    name->EndEditingFromPeer("Dupond");
    EXPECT_FALSE(name->IsEditing());
    // In order: focus, start of editing, change of text, end of editing.
    EXPECT_EQ(form.Flags(), (std::vector<int16_t>{5, 6, 7, 8}));
}

TEST_F(FormFields, AFieldChangedAndChangedBackIsClean)
{
    auto* name = new CPFormViewTextField(&form, &form, CPText("Élise"), 1, -10, -13, -10, -10, 0);
    auto* amount = new CPFormViewNumField(&form, &form, 2, false, 10, 2, -10, -14, -10, -10, 0);
    auto* date = new CPFormViewDateField(&form, &form, CPMakeDate(1, 2, 24), 3, -10, -14, -10, -10, 0);
    auto* notes = new CPFormViewEditField(&form, &form, CPText("Note"), 4, -10, -14, -10, -10, 0);
    // The edit field shows nothing of its text until the form is opened.
    EXPECT_TRUE(notes->IsDirty());
    form.Open();
    // Opening has also brought the edit field to its text, which ends its dirty state.
    EXPECT_FALSE(form.IsDirty());
    // The comparison takes account of case, so this counts as a change.
    name->SetText(CPText("élise"), -1, false);
    EXPECT_TRUE(name->IsDirty());
    name->SetText(CPText("Élise"), -1, false);
    // Numbers are compared by value: 10,00 reads as the 10 given at creation. The date below
    // likewise matches in spite of its four-digit year.
    amount->SetText(CPText("10,00"), -1, false);
    EXPECT_FALSE(amount->IsDirty());
    date->SetText(CPText("1/2/2024"), -1, false);
    EXPECT_FALSE(date->IsDirty());
    EXPECT_FALSE(form.IsDirty());
    // SetValue leaves the remembered 10 alone, so a change made by the program counts too.
    amount->SetValue(11);
    EXPECT_TRUE(form.IsDirty());
}

TEST_F(FormFields, TheFirstTextFieldTakesTheFocusUnlessOneWasChosen)
{
    // Created first and yet passed over: the focus goes to the first ordinary text field.
    new CPFormViewSecureTextField(&form, &form, nullptr, 1, -10, -13, -10, -10, 0);
    auto* first = new CPFormViewTextField(&form, &form, CPText("abc"), 2, -10, -14, -10, -10, 0);
    // Must be read before the next field is created, because the factory remembers just the latest
    // text peer.
    CPRecordingText* firstPeer = factory.lastText;
    auto* second = new CPFormViewLongField(&form, &form, 5, 3, -10, -14, -10, -10, 0);
    EXPECT_EQ(form.GetFirstFocusField(), first);
    // Empties the selection, so the one found after Open, all three letters, must come from
    // opening.
    firstPeer->SelectText(0, 0);
    form.Open();
    EXPECT_EQ(firstPeer->start, 0);
    EXPECT_EQ(firstPeer->end, 3);
    form.SetFirstFocusField(second);
    EXPECT_EQ(form.GetFirstFocusField(), second);
}

TEST_F(FormFields, TheSecureFieldKeepsUTF8AndRefusesTextWithoutMacRoman)
{
    auto* secret = new CPFormViewSecureTextField(&form, &form, nullptr, 1, -10, -13, -10, -10, 0);
    CPRecordingText* peer = factory.lastText;
    EXPECT_EQ(peer->kind, CPTextKind::secure);
    EXPECT_FALSE(secret->IsDirty());
    // Set on the peer, as if the user had typed it, without passing through the item.
    peer->SetText("mot€de passe");
    EXPECT_TRUE(secret->IsDirty());
    CPSecretText typed;
    secret->GetPassword(typed);
    EXPECT_EQ(typed.View(), "mot€de passe");
    Str255 roman;
    secret->GetMacRomanText(roman);
    // The euro sign exists in Mac Roman, so this text survives the conversion. The Japanese one
    // below has no equivalent there and throws instead of losing characters.
    EXPECT_EQ(CPUTF8Of(roman), "mot€de passe");
    peer->SetText("日本");
    EXPECT_THROW(secret->GetMacRomanText(roman), CPException);
    // Takes the present text as the new reference, even though it cannot be converted to Mac
    // Roman.
    form.ClearDirty();
    EXPECT_FALSE(secret->IsDirty());
}

TEST_F(FormFields, ARequiredDateLeftEmptyIsRefilledWithToday)
{
    // A date of 0 is an empty field.
    auto* date = new CPFormViewDateField(&form, &form, 0, 1, -10, -13, -10, -10, 0);
    date->SetRequired(true);
    date->SetMinDate(CPMakeDate(1, 1, 20));
    Str255 message = {0};
    // Validation refuses the empty date and also writes today's into the field, so the check has a
    // side effect.
    EXPECT_FALSE(date->Validate(message));
    EXPECT_EQ(CPUTF8Of(message), "La date doit être saisie.");
    EXPECT_EQ(CPCompareDates(date->GetDate(), CPGetCurrentDate(), false), 0);
    // One day before the minimum; the message quotes the minimum and not the date entered.
    date->SetDate(CPMakeDate(31, 12, 19));
    EXPECT_FALSE(date->Validate(message));
    EXPECT_EQ(CPUTF8Of(message), "La date doit être supérieure ou égale au 01/01/20");
    // No day or month 45 exists, so the text does not read as a date and the minimum plays no part
    // in the message.
    date->SetText(CPText("45/45"), -1, false);
    EXPECT_FALSE(date->Validate(message));
    EXPECT_EQ(CPUTF8Of(message), "La date est incorrecte.");
}

} // namespace
