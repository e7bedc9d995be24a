// The application preferences dialog on recording peers, opened by the
// container's command with its settings in a temporary configuration folder,
// and the button bar of preference windows.
#include "app/QLMContainer.h"
#include "app/QLMGlobalPreferences.h"
#include "app/QLMPrefsButtonsView.h"
#include "app/QLMPrefsDialog.h"
#include "core/CPSecretText.h"
#include "core/CPUnicode.h"
#include "platform/CPPreferences.h"
#include "tests/app/QLMTestSettingsFolder.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPRecordingPeers.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPPopUpButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Makes pop-ups that record their entries and remembers the last one. The caller owns the peer, so
// lastPopUp may be read only while the dialog it was made for is open.
class PrefsFactory : public CPRecordingFactory {
public:
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool, const CPPeerFrame& f) override
    {
        auto peer = std::make_unique<CPRecordingPopUp>(f);
        lastPopUp = peer.get();
        return peer;
    }
    CPRecordingPopUp* lastPopUp = nullptr;
};

// The five settings the dialog edits, as one value, so that stored, displayed and expected states
// can be compared field by field. The browser is the pop-up's value as it stands, without
// conversion.
struct Stored {
    bool check;
    int16_t delay;
    bool sound;
    bool agent;
    int16_t browser;
};

class QLMPrefsDialogTest : public ::testing::Test {
protected:
    QLMPrefsDialogTest()
        : fFolder("qlm-prefsdlg-"),
          fContainer(std::make_unique<QLM6Container>(fFolder.AppFolder(), ""))
    {
        fContainer->Start();
    }
    // A dialog that a test left open is deleted before the container, because the dialog holds the
    // container as its context.
    ~QLMPrefsDialogTest() override
    {
        if (QLMPrefsDialog* dialog = OpenDialog())
            delete dialog;
        fContainer.reset();
    }

    QLMGlobalPreferences& Prefs() { return *fContainer->GetPreferences(); }
    void Store(const Stored& s)
    {
        Prefs().SetCheckNewVersion(s.check);
        Prefs().SetCheckDelay(s.delay);
        Prefs().SetWelcomeSound(s.sound);
        Prefs().SetWebViewHasUserAgent(s.agent);
        Prefs().SetUserAgentBrowser(s.browser);
    }
    // What a fresh read of the settings file answers.
    Stored Reread()
    {
        // The reset has to come first: without it the getters could answer from values still in
        // memory, and the tests that expect nothing to be saved would prove little.
        CPPreferences::ResetStore();
        return {Prefs().GetCheckNewVersion(), Prefs().GetCheckDelay(), Prefs().GetWelcomeSound(),
                Prefs().GetWebViewHasUserAgent(), Prefs().GetUserAgentBrowser()};
    }
    // Goes through the container's command rather than building the dialog, so the command's
    // handling is tested too. Answers null, with a failure recorded, if no preferences dialog
    // became modal.
    QLMPrefsDialog* Open()
    {
        EXPECT_TRUE(fContainer->DoCommand(99999));
        QLMPrefsDialog* dialog = OpenDialog();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Finds the dialog through the owner of the modal window. Null means that there is no modal
    // window or that something else owns it, which is how the tests see that the dialog has
    // closed.
    static QLMPrefsDialog* OpenDialog()
    {
        CPWindow* modal = CPWindow::GetModalWindow();
        return modal ? dynamic_cast<QLMPrefsDialog*>(modal->GetOwner()) : nullptr;
    }
    // Needs an open dialog. Form items are counted from 1 and matched by their id, so their order
    // in the form does not matter. An unknown id records a failure and answers null.
    static CPFormViewItem* Item(int32_t id)
    {
        CPFormView* form = OpenDialog()->GetForm();
        for (uint32_t i = 1; i <= form->CountFormItems(); ++i)
            if (form->GetFormItem(i)->GetId() == id)
                return form->GetFormItem(i);
        ADD_FAILURE() << "no item " << id;
        return nullptr;
    }
    static CPControl& Control(int32_t id) { return *Item(id)->GetControl(); }
    // The casts are to references, so an item that is not a button, or a peer that is not the
    // recording one, throws std::bad_cast instead of giving a null pointer.
    static CPRecordingButton& ButtonPeer(int32_t id)
    {
        return dynamic_cast<CPRecordingButton&>(*dynamic_cast<CPButton&>(Control(id)).GetButton());
    }
    // Enters where the peer reports a click, so the button's command takes its usual way through
    // the dialog.
    static void Click(int32_t id) { dynamic_cast<CPButton&>(Control(id)).ActionFromPeer(); }
    // Reads the controls, not the preferences, so that what is displayed and what is stored can be
    // told apart. Needs an open dialog, as Control does.
    static Stored OnScreen()
    {
        auto& delay = dynamic_cast<CPFormViewLongField&>(Control(QLMPreferencesForm::kDelayItem));
        return {Control(10).GetIntValue() != 0, int16_t(delay.GetValue()), Control(13).GetIntValue() != 0,
                Control(14).GetIntValue() != 0, int16_t(Control(15).GetIntValue())};
    }
    static void ExpectSame(const Stored& got, const Stored& want, const char* where)
    {
        EXPECT_EQ(got.check, want.check) << where;
        EXPECT_EQ(got.delay, want.delay) << where;
        EXPECT_EQ(got.sound, want.sound) << where;
        EXPECT_EQ(got.agent, want.agent) << where;
        EXPECT_EQ(got.browser, want.browser) << where;
    }
    static Rect FrameOf(int32_t id)
    {
        Rect r;
        Item(id)->GetPane()->GetFrame(r);
        return r;
    }

    // The order of these members matters: the container is built last, from the folder's path, and
    // on destruction it goes first, while the factory, the alerts and the folder still exist.
    PrefsFactory fFactory;
    CPRecordingPresenter fAlerts;
    QLMTestSettingsFolder fFolder;
    std::unique_ptr<QLM6Container> fContainer;
};

const Stored kDefaults{true, 7, true, false, 1};
// Differs from kDefaults in all five fields, so a setting that is not saved, not restored or not
// displayed is noticed whichever it is.
const Stored kChanged{false, 30, false, true, 3};

TEST_F(QLMPrefsDialogTest, OpensModalWithItsTitleItemsAndTheStoredValues)
{
    struct Case {
        const char* name;
        const Stored* stored;
        Stored shown;
    };
    const Case cases[] = {{"nothing stored", nullptr, kDefaults}, {"stored", &kChanged, kChanged}};
    for (const Case& c : cases) {
        // The case without stored values has to run first, since what the second case stores stays
        // in the same folder and would hide the defaults.
        if (c.stored)
            Store(*c.stored);
        QLMPrefsDialog* dialog = Open();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(fFactory.lastKind, kCPModalPanel);
        EXPECT_EQ(fFactory.lastWindow->title, "Préférences Quillmont Vuvudoreve");
        EXPECT_EQ(fFactory.lastWindow->modalRequests, 1);
        // A void pointer carries no type, so the container is first converted to QLMContainer.
        // Converting straight from the derived class could give another address if the base does
        // not lie at its start.
        EXPECT_EQ(dialog->GetContext(), static_cast<void*>(static_cast<QLMContainer*>(fContainer.get())));
        ExpectSame(OnScreen(), c.shown, c.name);
        EXPECT_EQ(fFactory.lastPopUp->entries, (std::vector<std::string>{"Safari", "Firefox", "Opera", "Chrome"}));
        // Deleting the dialog must also end its modal state, or the next round would still find a
        // modal window.
        delete dialog;
        EXPECT_EQ(CPWindow::GetModalWindow(), nullptr) << c.name;
    }
}

TEST_F(QLMPrefsDialogTest, ItemsLieOnThreeLinesOverTheButtonRow)
{
    Open();
    const std::pair<int32_t, const char*> titles[] = {
        {10, "Vérifier la présence de nouvelles versions tous les"},
        {12, "jours"},
        {13, "Accueil musical à l'ouverture du logiciel"},
        {14, "Simuler un navigateur pour l'accès aux sites web des banques"},
        {1, "OK"},
        {2, "Annuler"},
        {3, "Par défaut"}};
    for (const auto& [id, title] : titles) {
        Str255 text;
        EXPECT_EQ(CPPStringToUTF8String(Control(id).GetTitle(text)), title) << id;
    }
    // The update check, its delay and "jours" side by side; then the sound; then the browser and its pop-up.
    EXPECT_LT(FrameOf(10).right, FrameOf(11).left);
    EXPECT_LT(FrameOf(11).right, FrameOf(12).left);
    EXPECT_LT(FrameOf(10).bottom, FrameOf(13).top);
    EXPECT_LT(FrameOf(13).bottom, FrameOf(14).top);
    EXPECT_EQ(FrameOf(13).left, FrameOf(10).left);
    EXPECT_LT(FrameOf(14).right, FrameOf(15).left);
    // The pop-up begins above the lower edge of check box 14, so the two share a line even if
    // their heights differ.
    EXPECT_LT(FrameOf(15).top, FrameOf(14).bottom);
    // The buttons: one row under everything, "OK" ending with the pop-up.
    EXPECT_LT(FrameOf(15).bottom, FrameOf(1).top);
    EXPECT_EQ(FrameOf(1).right, FrameOf(15).right);
    for (int32_t id : {2, 3})
        EXPECT_EQ(FrameOf(id).top, FrameOf(1).top) << id;
    EXPECT_LT(FrameOf(2).right, FrameOf(1).left);
    EXPECT_LT(FrameOf(3).right, FrameOf(2).left);
    EXPECT_GE(FrameOf(3).left, 0);
    // Return stands for "OK" and Escape for "Annuler".
    EXPECT_EQ(ButtonPeer(1).keyEquivalent, "\r");
    EXPECT_EQ(ButtonPeer(2).keyEquivalent, "\x1b");
    EXPECT_EQ(ButtonPeer(1).fontSize, 12);
    // The window fits the form, which fits its items.
    Rect form;
    OpenDialog()->GetForm()->GetFrame(form);
    // Item 13 is the one that sets the form's width, with a margin of 15 after it; the button row
    // sets the height with the same margin.
    EXPECT_EQ(form.right, FrameOf(13).right + 15); // the widest item
    EXPECT_EQ(form.bottom, FrameOf(1).bottom + 15);
    EXPECT_EQ(fFactory.lastWindow->frame.Height(), form.Height() + 20);
}

TEST_F(QLMPrefsDialogTest, DefaultsThenCancelChangesNothingAndKeepsTheBrowser)
{
    Store(kChanged);
    Open();
    EXPECT_FALSE(ButtonPeer(1).enabled); // nothing changed yet
    Click(3);
    ASSERT_NE(OpenDialog(), nullptr) << "\"Par défaut\" keeps the dialog open";
    // The button resets four settings but leaves the browser: from {false, 30, false, true, 3} the
    // screen goes to {true, 7, true, false, 3}, not to browser 1.
    ExpectSame(OnScreen(), Stored{true, 7, true, false, 3}, "defaults on screen");
    EXPECT_TRUE(ButtonPeer(1).enabled);
    // The defaults are only in the controls so far; a fresh read still has to give the stored
    // values.
    ExpectSame(Reread(), kChanged, "nothing stored yet");
    Click(2);
    EXPECT_EQ(OpenDialog(), nullptr);
    ExpectSame(Reread(), kChanged, "after Annuler");
}

TEST_F(QLMPrefsDialogTest, OKWritesThroughTheSettingsAndLeavesThePasswordInTheCredentialStore)
{
    // The first byte of each Pascal string is its length: 0x0f is 15 for "smtp.exemple.fr" and
    // 0x04 is 4 for "jean".
    Prefs().SetSMTPSettings(reinterpret_cast<ConstStringPtr>("\x0f" "smtp.exemple.fr"), 587, true,
                            reinterpret_cast<ConstStringPtr>("\x04jean"), "Mot-de-passe-9");
    Store(kDefaults);
    Open();
    Control(10).SetIntValue(0);
    dynamic_cast<CPFormViewLongField&>(Control(11)).SetValue(14);
    Control(14).SetIntValue(1);
    Control(15).SetIntValue(4);
    // As the peer does after a click: the value, then the action.
    dynamic_cast<CPCheckBox&>(Control(14)).ActionFromPeer();
    ASSERT_TRUE(ButtonPeer(1).enabled);
    Click(1);
    EXPECT_EQ(OpenDialog(), nullptr);
    // Item 13 was not touched, so the sound keeps its stored true while the other four values
    // change.
    ExpectSame(Reread(), Stored{false, 14, true, true, 4}, "after OK");

    std::ifstream file(CPPreferences::GetStorePath());
    std::stringstream text;
    text << file.rdbuf();
    // Finding a known key shows that the settings were really written to the file just read;
    // without it, the check for the absent password would also pass on an empty file.
    EXPECT_NE(text.str().find("QLMCheckNewVersion:Delay"), std::string::npos);
    EXPECT_EQ(text.str().find("Mot-de-passe-9"), std::string::npos);
    Str255 server, login;
    int32_t port = 0;
    bool authentication = false;
    CPSecretText password;
    ASSERT_TRUE(Prefs().GetSMTPSettings(server, port, authentication, login, password));
    // The password was set before the dialog opened and is read after the store was reset, so
    // neither "OK" nor the fresh read may lose it.
    EXPECT_EQ(password.View(), "Mot-de-passe-9");
    EXPECT_EQ(port, 587);
}

TEST_F(QLMPrefsDialogTest, ClosingTheWindowEndsTheModalStateWithoutSaving)
{
    Store(kChanged);
    Open();
    // Puts unsaved values on the screen first, so that closing the window has something to
    // discard.
    Click(3);
    fFactory.lastWindow->window->ShouldClose();
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(CPWindow::GetModalWindow(), nullptr);
    ExpectSame(Reread(), kChanged, "after the close box");
}

// ---------------------------------------------------------------------------
// The button bar

class ImageRecorder : public CPNullGraphicEnv {
public:
    // Both lists grow together, so frames[i] belongs to images[i].
    void DrawImageNamed(ConstStringPtr name, const Rect& r) override
    {
        images.push_back(CPPStringToUTF8String(name));
        frames.push_back(r);
    }
    std::vector<std::string> images;
    std::vector<Rect> frames;
};

TEST(QLMPrefsButtonsViewTest, ThreeButtonsFromTheRightSendTheirCommandsToTheSupervisor)
{
    PrefsFactory factory;
    CPRecordingSupervisor supervisor;
    CPView root(nullptr, nullptr, 0, 0, 0, 800, 600, 0);
    auto* bar = new QLMPrefsButtonsView(&supervisor, nullptr, nullptr, &root, 7, 0, 560, 600, 34, 0);
    struct Case {
        CPButton* button;
        const char* title;
        CPCommandID command;
        int16_t left;
    };
    const Case cases[] = {{bar->GetSaveButton(), "Enregistrer", 800, 500},
                          {bar->GetRevertButton(), "Revenir", 803, 400},
                          {bar->GetDefaultsButton(), "Par défaut", 804, 300}};
    for (const Case& c : cases) {
        Rect frame;
        c.button->GetFrame(frame);
        // Each button is 100 wide and begins where the one to its right ends: in a bar 600 wide
        // the left edges are 500, 400 and 300.
        EXPECT_EQ(frame, CPMakeRect(c.left, 5, 100, 24)) << c.title;
        Str255 title;
        EXPECT_EQ(CPPStringToUTF8String(c.button->GetTitle(title)), c.title);
        EXPECT_EQ(c.button->GetCommand(), c.command) << c.title;
        c.button->ActionFromPeer();
        EXPECT_EQ(supervisor.done.back(), c.command) << c.title;
        // They stay at the right edge when the bar widens.
        EXPECT_TRUE(c.button->GetAutoresize() & kCPLeftFlexible) << c.title;
    }
    ImageRecorder env;
    bar->DrawFromPeer(env, 600, 34);
    ASSERT_EQ(env.images, std::vector<std::string>{"viewtoolbar_background.png"});
    // The fields run top, left, bottom, right, so this is the whole bar, 600 wide and 34 high.
    EXPECT_EQ(env.frames[0], (Rect{0, 0, 34, 600}));
    // The bar leaves its container before it is deleted, because root lives on until the end of
    // the test.
    bar->RemoveFromContainer();
    delete bar;
}

} // namespace
