/*
 * Drives buttons, segmented controls, text fields and labels through recording peers and checks
 * both directions of traffic. Setters on a control are checked on its peer, while the FromPeer
 * methods play the user's part and are checked on the supervisor, which notes each command it is
 * sent. The factory remembers the peer made last, so a test must read lastButton, lastToggle,
 * lastText and the like right after the construction they belong to, or keep the pointer before
 * building another control.
 */
#include "core/CPPString.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/CPButton.h"
#include "ui/CPSegmentedControl.h"
#include "ui/CPTextField.h"

#include <gtest/gtest.h>

namespace {

const unsigned char kOK[] = "\x02OK";

// googletest builds a new fixture for each test, so the supervisor's lists start afresh. Controls
// are locals of the test body and are destroyed before root, supervisor and factory, which they
// point to.
struct Controls : ::testing::Test {
    CPRecordingFactory factory;
    CPRecordingSupervisor supervisor;
    CPView root{nullptr, nullptr, 0, 0, 0, 400, 300, 0};
};

TEST_F(Controls, AClickReachesTheSupervisorAndSurvivesAThrowingCommand)
{
    CPButton button(&supervisor, nullptr, 77, nullptr, &root, 1, 10, 10, 80, 20, 0, false, kOK);
    EXPECT_EQ(factory.lastButton->title, "OK");
    EXPECT_EQ(factory.lastButton->GetCommand(), 77);
    // The exception thrown while the command is handled must stop inside the control. The command
    // is noted all the same, so two actions leave 77 twice.
    supervisor.throwNext = true;
    EXPECT_NO_THROW(button.ActionFromPeer());
    button.ActionFromPeer();
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{77, 77}));
    button.Click();
    EXPECT_EQ(supervisor.done.size(), 3u);
}

TEST_F(Controls, WithoutASupervisorNothingIsHandled)
{
    CPButton alone(nullptr, nullptr, 5, nullptr, nullptr, 0, 0, 0, 10, 10, 0, false, nullptr);
    EXPECT_EQ(factory.lastButton->title, "");
    bool enabled = false;
    bool marked = false;
    EXPECT_FALSE(alone.GetCommandStatus(5, enabled, marked));
    EXPECT_FALSE(alone.DoCommand(5));
    // With nobody to answer for the command, UpdateStatus has to leave the disabled state as it
    // was set here.
    alone.SetEnabled(false);
    alone.UpdateStatus();
    EXPECT_FALSE(alone.IsEnabled());
    EXPECT_EQ(alone.GetParentContainer(), nullptr);
}

TEST_F(Controls, StatusFollowsTheCommandOnlyOnCommandsChanged)
{
    // Declared before the button that is given its address, so that it is destroyed after it.
    CPBroadcaster list;
    CPButton button(&supervisor, &list, 12, nullptr, &root, 1, 0, 0, 10, 10, 0, true, nullptr);
    EXPECT_EQ(factory.lastButton->type, kCPPushOnPushOffButton);
    supervisor.answerEnabled = false;
    supervisor.answerMarked = true;
    // Code and subcode must both match: the right code with subcode 2 and another code with
    // subcode 1 each leave the supervisor unasked.
    list.BroadcastMessage(kCPCommandsChanged, 2, nullptr);
    list.BroadcastMessage(CPFourCC("RSRC"), 1, nullptr);
    EXPECT_TRUE(supervisor.asked.empty());
    // Now the answers are fetched: disabled, and marked, which a push-on push-off button shows as
    // state 1.
    list.BroadcastMessage(kCPCommandsChanged, 1, nullptr);
    EXPECT_FALSE(button.IsEnabled());
    EXPECT_EQ(button.GetState(), 1);
    // A command of 0 asks nothing.
    button.SetCommand(0);
    // Emptied after SetCommand and after the broadcast's question, so that only UpdateStatus is
    // measured.
    supervisor.asked.clear();
    button.UpdateStatus();
    EXPECT_TRUE(supervisor.asked.empty());
}

TEST_F(Controls, ValidateCommandNeedsHandledAndEnabled)
{
    CPButton button(&supervisor, nullptr, 3, nullptr, &root, 1, 0, 0, 10, 10, 0, false, nullptr);
    struct Case {
        bool handles, enabled, valid;
    };
    // A command that is handled but disabled is as invalid as one that is enabled but not handled.
    // On a failure the two flags are printed, for example "truefalse" for the first of these.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        supervisor.handles = c.handles;
        supervisor.answerEnabled = c.enabled;
        EXPECT_EQ(button.ValidateCommand(), c.valid) << c.handles << c.enabled;
    }
}

TEST_F(Controls, ButtonStatesMapToThePlatformsAndBackAndBadValuesAreIgnored)
{
    CPButton button(&supervisor, nullptr, 3, nullptr, &root, 1, 0, 0, 10, 10, 0, false, nullptr);
    CPRecordingButton* peer = factory.lastButton;
    button.SetState(2);
    EXPECT_EQ(peer->state, kCPPlatformMixedState);
    EXPECT_EQ(button.GetState(), 2);
    // 3 is above the highest state, 2, so the call changes nothing and the mixed state stays.
    button.SetState(3);
    EXPECT_EQ(button.GetState(), 2);
    button.SetState(1);
    EXPECT_EQ(peer->state, kCPPlatformOnState);
    button.SetPushOnPushOff(1);
    // 4 is not a value the method takes, so the type set by the 1 before it remains.
    button.SetPushOnPushOff(4);
    EXPECT_EQ(peer->type, kCPPushOnPushOffButton);
    button.SetDefault(true);
    EXPECT_EQ(peer->keyEquivalent, "\r");
    // A button has one key equivalent: Escape replaces the Return that SetDefault gave it.
    button.SetCancel(true);
    EXPECT_EQ(peer->keyEquivalent, "\x1b");
    button.SetFont(true, 11, false);
    EXPECT_TRUE(peer->bold);
    EXPECT_EQ(peer->fontSize, 11);
    EXPECT_EQ(peer->sizedToFit, 0);
}

TEST_F(Controls, PictureButtonsTakeTheirLookAtConstruction)
{
    const unsigned char picture[] = "\x04plus";
    // The literal is split because A is a hex digit. Written in one piece, \x07A would be a single
    // escape of value 0x7A, giving a length byte of 122 before "jouter".
    const unsigned char tip[] = "\x07" "Ajouter";
    // Set before the construction, because the toggle must already be at state 1 without a
    // broadcast or a call of UpdateStatus.
    supervisor.answerMarked = true;
    CPPushOnPushOffImageButton toggle(picture, tip, &supervisor, nullptr, 9, nullptr, &root, 1, 0, 0, 20, 20, 0,
                                      false, nullptr);
    CPRecordingButton* peer = factory.lastButton;
    EXPECT_EQ(peer->image, "plus");
    EXPECT_EQ(peer->toolTip, "Ajouter");
    EXPECT_EQ(peer->type, kCPPushOnPushOffButton);
    EXPECT_EQ(toggle.GetState(), 1);

    CPPictureButton flat(picture, tip, &supervisor, nullptr, 9, nullptr, &root, 2, 0, 0, 20, 20, 0, false, nullptr);
    EXPECT_EQ(factory.lastButton->type, kCPToggleButton);
    EXPECT_FALSE(factory.lastButton->bordered);
    CPViewHeaderButton header(&supervisor, nullptr, 9, nullptr, &root, 3, 0, 0, 20, 20, 0, false, kOK);
    EXPECT_EQ(factory.lastButton->fontSize, 10);
    EXPECT_EQ(factory.lastButton->bezel, 12);
}

TEST_F(Controls, CheckBoxesAndRadioButtonsKeepTheirOwnValue)
{
    const unsigned char title[] = "\x06" "Pointe";
    supervisor.answerMarked = true;
    CPCheckBox box(&supervisor, nullptr, 20, nullptr, &root, 1, 0, 0, 100, 20, 0, title, false);
    CPRecordingControl* peer = factory.lastToggle;
    EXPECT_EQ(peer->title, "Pointe");
    // The supervisor answers "marked", yet the value stays 0: a check box changes its value
    // through SetIntValue, not through the status of its command.
    box.UpdateStatus();
    EXPECT_EQ(box.GetIntValue(), 0);
    box.SetIntValue(1);
    EXPECT_EQ(box.GetIntValue(), 1);
    box.ActionFromPeer();
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{20}));

    CPRadioButton radio(&supervisor, nullptr, 21, nullptr, &root, 2, 0, 30, 100, 20, 0, 31, title, true);
    // The peer receives the group number as given, 31, although CPRadioGroupSet puts it in the
    // shared set 0.
    EXPECT_EQ(factory.lastGroup, 31);
    EXPECT_EQ(radio.GetIntValue(), 1);
    radio.SetTitle(kOK);
    EXPECT_EQ(factory.lastToggle->sizedToFit, 1);
    // Groups 1..29 are sets of their own; all others share one.
    EXPECT_EQ(CPRadioGroupSet(0), CPRadioGroupSet(31));
    EXPECT_EQ(CPRadioGroupSet(-3), 0);
    EXPECT_NE(CPRadioGroupSet(5), CPRadioGroupSet(6));
    EXPECT_EQ(CPRadioGroupSet(29), 29);
}

TEST_F(Controls, SegmentsCarryTheirOwnCommands)
{
    CPSegmentedControl segments(&supervisor, nullptr, nullptr, &root, 1, 0, 0, 200, 24, 0, 7, 0);
    EXPECT_EQ(segments.GetSelectedSegment(), 0);
    const unsigned char a[] = "\x04Mois";
    const unsigned char b[] = "\x05" "Année";
    segments.AppendSegment(a, 11, false);
    segments.AppendSegment(b, 12, true);
    const unsigned char picture[] = "\x05" "chart";
    segments.AppendImageSegment(picture, 13, false);
    EXPECT_EQ(segments.CountSegments(), 3);
    EXPECT_EQ(segments.GetSegmentCommand(2), 12);
    EXPECT_EQ(factory.lastSegments->segments[2].image, "chart");
    // Segments count from 1 and 0 means that none is selected. With three segments, 0 and 4 are
    // both out of range and are ignored.
    segments.SelectSegment(0);
    segments.SelectSegment(4);
    EXPECT_EQ(segments.GetSelectedSegment(), 0);
    segments.SelectSegment(2);
    EXPECT_EQ(segments.GetSelectedSegment(), 2);
    // The peer reports the segment and the control sends that segment's command, 12; its own
    // command stays 0.
    segments.ActionFromPeer(2);
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{12}));
    EXPECT_EQ(segments.GetCommand(), 0);
}

TEST_F(Controls, ARequiredFieldOfSpacesFails)
{
    CPTextField field(&supervisor, nullptr, 30, nullptr, &root, 1, 0, 0, 100, 22, 0, nullptr, false, -1);
    Str255 message = {0};
    // An empty field is valid as long as it is not required.
    EXPECT_TRUE(field.Validate(message));
    field.SetRequired(true);
    const unsigned char spaces[] = "\x03   ";
    field.SetText(spaces, -1, false);
    // Three spaces count as no text. The refusal also fills the message, which the caller supplies
    // as a buffer.
    EXPECT_FALSE(field.Validate(message));
    EXPECT_EQ(CPPStringView(message), "Cette zone de texte est obligatoire.");
    const unsigned char a[] = "\x01" "a";
    field.SetText(a, -1, false);
    EXPECT_TRUE(field.Validate(message));
}

TEST_F(Controls, TextFieldsReadWriteAndSelect)
{
    const unsigned char montant[] = "\x07Montant";
    CPTextField field(&supervisor, nullptr, 30, nullptr, &root, 1, 0, 0, 100, 22, 0, montant, false, 40);
    EXPECT_EQ(field.GetMaxLength(), 40);
    Str255 out;
    // The second argument caps the length copied: 3 gives "Mon" out of "Montant".
    EXPECT_EQ(CPPStringView(field.GetText(out, 3)), "Mon");
    EXPECT_EQ(CPPStringView(field.GetText(out, 255)), "Montant");
    // A maximum of -1 keeps the present one, 40; the later call with 12 replaces it.
    field.SetText(montant, -1, false);
    EXPECT_EQ(field.GetMaxLength(), 40);
    // Offsets count from 0 and the end is excluded: 2 to 5 in "Montant" covers n, t and a.
    field.SelectText(2, 5);
    int16_t start = 0;
    int16_t end = 0;
    EXPECT_TRUE(field.GetSelection(start, end));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(CPPStringView(field.GetSelectedText(out)), "nta");
    // The character replaces the selection: "Mo", then 65 ("A"), then "nt".
    field.InsertChar(65);
    EXPECT_EQ(CPPStringView(field.GetText(out, 255)), "MoAnt");
    // Byte 8E is é in Mac Roman. The peer holds UTF-8 and the control converts in both directions;
    // the last argument, true, leaves the whole text selected.
    const unsigned char e[] = "\x01\x8E";
    field.SetText(e, 12, true);
    EXPECT_EQ(factory.lastText->GetText(), "é");
    EXPECT_EQ(field.GetMaxLength(), 12);
    EXPECT_EQ(CPPStringView(field.GetSelectedText(out)), "\x8E");
    field.Clear();
    EXPECT_EQ(CPPStringView(field.GetText(out, 255)), "");
}

TEST_F(Controls, TheCommandGoesOnActionOrOnEveryChange)
{
    CPTextField field(&supervisor, nullptr, 31, nullptr, &root, 1, 0, 0, 100, 22, 0, nullptr, false, -1);
    field.BeginEditingFromPeer();
    EXPECT_TRUE(field.IsEditing());
    // By default a change of text sends nothing; the command waits for the action.
    field.TextChangedFromPeer("a");
    field.TextChangedFromPeer("ab");
    EXPECT_TRUE(supervisor.done.empty());
    field.ActionFromPeer();
    EXPECT_EQ(supervisor.done.size(), 1u);
    field.EndEditingFromPeer("ab");
    EXPECT_FALSE(field.IsEditing());

    field.SetSendOnActionOnly(false);
    supervisor.done.clear();
    // The first change throws in the supervisor and is still noted. Two changes give 31 twice, and
    // the action that follows must not add a third.
    supervisor.throwNext = true;
    field.TextChangedFromPeer("abc");
    field.TextChangedFromPeer("abcd");
    field.ActionFromPeer();
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{31, 31}));
}

TEST_F(Controls, SecureAndMultiLineFields)
{
    CPSecureTextField secret(&supervisor, nullptr, 40, nullptr, &root, 1, 0, 0, 100, 22, 0, nullptr, true, -1);
    EXPECT_EQ(factory.lastText->kind, CPTextKind::secure);
    // Here a maximum of -1 at construction gives 255, the most a length byte can count.
    EXPECT_EQ(secret.GetMaxLength(), 255);

    CPEditField notes(&supervisor, nullptr, 41, nullptr, &root, 2, 0, 30, 200, 100, 0, nullptr, false, -1);
    CPRecordingText* peer = factory.lastText;
    // The edit field drops the command 41 it was built with, so its action later sends 0.
    EXPECT_EQ(notes.GetCommand(), 0);
    EXPECT_EQ(peer->command, 0);
    CPStackHandle empty(notes.GetTextHandle());
    EXPECT_EQ(CPGetHandleSize(empty.GetHandle()), 0u);
    // 300 letters, a CR and an é make 302 bytes, too many for a Str255, hence the handle. They
    // must come back byte for byte, with the CR unchanged.
    const std::string text = std::string(300, 'x') + "\r\x8E";
    CPStackHandle source(text.data(), uint32_t(text.size()));
    notes.SetTextHandle(source.GetHandle(), -1, false);
    CPStackHandle back(notes.GetTextHandle());
    ASSERT_EQ(CPGetHandleSize(back.GetHandle()), 302u);
    EXPECT_EQ(std::string(*back.GetHandle(), 302), text);
    notes.ActionFromPeer();
    EXPECT_EQ(supervisor.done, (std::vector<CPCommandID>{0}));
}

TEST_F(Controls, LabelsShowTheirText)
{
    const unsigned char text[] = "\x05Solde";
    CPStaticText label(&supervisor, nullptr, 0, nullptr, &root, 1, 0, 0, 100, 20, 0, text);
    CPRecordingLabel* peer = factory.lastLabel;
    EXPECT_EQ(peer->title, "Solde");
    label.SetTextColor(65535, 0, 0);
    // Colour parts are divided by 65536, so the largest value, 65535, gives slightly less than 1.
    EXPECT_EQ(peer->color, (std::vector<double>{65535 / 65536.0, 0, 0}));
    label.SetFontSize(9, true);
    EXPECT_EQ(peer->fontSize, 9);
    EXPECT_EQ(peer->sizedToFit, 1);
    Str255 title;
    EXPECT_EQ(CPPStringView(label.GetTitle(title)), "Solde");
}

} // namespace
