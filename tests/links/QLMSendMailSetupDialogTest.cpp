// "Paramètres d'envoi des emails" on the recording peers: the default port,
// the login fields following "Active", OK only with a server and a port,
// and the values handed out once the dialog is gone.
#include "links/QLMSendMailSetupDialog.h"

#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPFormViewTextField.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Drives the mail setup dialog through recording peers and reads back what it shows and returns.
// Open fills a record and shows the dialog, and Type and Click imitate one user action each. The
// tests then check which controls are enabled, and at the end look at result, which is filled when
// the dialog calls back.
struct SetupDialogTest : ::testing::Test {
    QLMSendMailSetupDialog* Open(int32_t port, bool authentication)
    {
        QLMSendMailDialogData record;
        record.server = CPPString("smtp.example.test");
        record.port = port;
        record.authentication = authentication;
        record.login = CPPString("moi");
        record.password = "pw";
        // The record is copied out, so it can be read after the dialog has ended. A result still
        // empty means the callback never ran, which is how the Cancel test knows.
        auto* dialog = new QLMSendMailSetupDialog(record, [this](const QLMSendMailDialogData& d) {
            result.emplace(d);
            alive = false;
        });
        dialog->ShowDialog();
        return dialog;
    }
    static void Type(CPFormViewTextField* field, const char* text)
    {
        field->SetText(CPPString(text), 255, false);
        field->OnTextChanged(CPPString(text));
    }
    static void Click(CPFormViewCheckBox* box)
    {
        // The value is flipped before the action fires, so the handler reads the new state.
        box->SetIntValue(box->GetIntValue() != 0 ? 0 : 1);
        box->HandleAction();
    }
    CPFormRecordingFactory factory;
    std::optional<QLMSendMailDialogData> result;
    bool alive = true;
};

} // namespace

TEST_F(SetupDialogTest, TheDefaultPortAndTheLoginFollowTheirCheckBoxes)
{
    QLMSendMailSetupDialog* dialog = Open(587, true);
    EXPECT_EQ(dialog->fDefaultPort->GetIntValue(), 0);
    EXPECT_TRUE(dialog->fPort->IsEnabled());
    EXPECT_EQ(dialog->fPort->GetValue(), 587);
    // Ticking replaces 587 with 25 and locks the field. Unticking unlocks it but does not bring
    // 587 back.
    Click(dialog->fDefaultPort);
    EXPECT_EQ(dialog->fPort->GetValue(), 25);
    EXPECT_FALSE(dialog->fPort->IsEnabled());
    Click(dialog->fDefaultPort);
    EXPECT_EQ(dialog->fPort->GetValue(), 25);
    EXPECT_TRUE(dialog->fPort->IsEnabled());

    EXPECT_TRUE(dialog->fLogin->IsEnabled());
    Click(dialog->fActive);
    EXPECT_FALSE(dialog->fLoginLabel->IsEnabled());
    EXPECT_FALSE(dialog->fLogin->IsEnabled());
    EXPECT_FALSE(dialog->fPassword->IsEnabled());

    Type(dialog->fServer, "");
    EXPECT_FALSE(dialog->fOK->IsEnabled());
    Type(dialog->fServer, "smtp.autre.test");
    EXPECT_TRUE(dialog->fOK->IsEnabled());
    // A port is 1 to 65535.
    for (const auto& [typed, accepted] : {std::pair{"0", false}, {"65536", false}, {"65535", true}, {"40000", true}}) {
        // 65535 and 40000 are above 32767, so a port passed through a signed 16-bit value would
        // fail here.
        Type(dialog->fPort, typed);
        EXPECT_EQ(dialog->fOK->IsEnabled(), accepted) << typed;
    }
    Type(dialog->fPort, "2525");
    EXPECT_TRUE(dialog->fOK->IsEnabled());

    // This ends the dialog, so the checks below read only the copy in result.
    dialog->DoCommand(kFormCommandOK);
    ASSERT_TRUE(result);
    EXPECT_FALSE(alive);
    EXPECT_EQ(std::string(result->server.View()), "smtp.autre.test");
    EXPECT_EQ(result->port, 2525);
    EXPECT_FALSE(result->authentication);
    // Disabled, the login and the password are still handed out.
    EXPECT_EQ(std::string(result->login.View()), "moi");
    EXPECT_EQ(result->password, "pw");
}

TEST_F(SetupDialogTest, Port25TicksTheDefaultAndCancelHandsNothingOut)
{
    QLMSendMailSetupDialog* dialog = Open(25, false);
    // The record has no field for this box: its state comes from the port.
    EXPECT_EQ(dialog->fDefaultPort->GetIntValue(), 1);
    EXPECT_FALSE(dialog->fPort->IsEnabled());
    EXPECT_FALSE(dialog->fLogin->IsEnabled());
    dialog->DoCommand(kFormCommandCancel);
    EXPECT_FALSE(result);
}
