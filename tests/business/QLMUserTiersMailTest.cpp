// The e-mailing of third parties: the recipients handed to the compose
// dialog, each message filled with its third party's variables and sent
// through the SMTP sender to a loopback server, and the count reported.
#include "group/QLMUserTiersMail.h"

#include "platform/CPSMTPMailSender.h"
#include "tests/business/QLMTestMailServices.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/platform/CPSMTPStub.h"

namespace file_qlm_user_tiers_mail_test {

class UserTiersMailTest : public QLMTwoAccountsInRealGroup {
protected:
    static void SetUpTestSuite() { sServers.Start(); }
    static void TearDownTestSuite() { sServers.Stop(); }
    void SetUp() override { ASSERT_TRUE(sServers.Ready()) << "no loopback SMTP server (python3-aiosmtpd)"; }

    ResID Person(const char* name, const char* prenom, const char* nom, const char* email)
    {
        return QLMAddMailTiers(group, name, prenom, nom, email);
    }
    // The real SMTP sender, to the plain loopback server or to a port nobody answers.
    static CPSMTPMailSender MakeSender(bool serverUp)
    {
        // serverUp is captured by value because the callback can run after MakeSender has
        // returned. The port is read from the static server when the callback runs, not when the
        // sender is built.
        return CPSMTPMailSender([serverUp](CPSMTPAccount& out) {
            out.server = "127.0.0.1";
            out.port = serverUp ? sServers.plain.port : 1;
        });
    }
    std::string Shown() const
    {
        // back() on an empty vector is undefined, so a test in which no alert was shown gets an
        // empty string to compare.
        if (presenter.shown.empty())
            return {};
        Str255 text;
        return CPPStringToUTF8String(CPSetPString(text, presenter.shown.back()));
    }

    static inline qlm_smtp::Servers sServers;
    QLMTestMailServices dialog;
};

TEST_P(UserTiersMailTest, EachThirdPartyGetsItsMessageFilledWithItsVariables)
{
    const ResID paul = Person("Martin", "Paul", "Martin", "paul@example.org");
    // Both name fields are empty and the address has blanks around it: the recipient expected
    // below takes the record's name instead, and the address trimmed.
    const ResID dupont = Person("Dupont SA", "", "", "  contact@dupont.example ");
    QLMUserTiersMailing mailing(group);
    ASSERT_TRUE(mailing.Start({paul, dupont}));
    EXPECT_EQ(dialog.title, "Envoi d'emails");
    EXPECT_EQ(dialog.recipients,
              (std::vector<std::string>{"Paul Martin <paul@example.org>", "Dupont SA <contact@dupont.example>"}));

    CPSMTPMailSender sender = MakeSender(true);
    // The sender is a local object, so the previous one has to be put back before the test ends,
    // or the registered pointer would dangle.
    CPMailSender* previous = CPSetMailSender(&sender);
    // <XYZ> is no known variable and must stay in the text as typed. A known variable with an
    // empty value is replaced by nothing, which is why the second mail reads "Bonjour , <XYZ>".
    dialog.Send("Pour <NOM>", "Bonjour <NOM COMPLET>, <XYZ>");
    CPSetMailSender(previous);
    EXPECT_EQ(Shown(), "2 mails envoyés.");
    // An ASSERT, since Message(1) and Message(2) are read next. Messages are numbered from 1, in
    // order of arrival.
    ASSERT_EQ(sServers.plain.MessageCount(), 2) << sender.GetLastError();
    const nlohmann::json first = qlm_smtp::ReadMail(sServers.plain.Message(1));
    const nlohmann::json second = qlm_smtp::ReadMail(sServers.plain.Message(2));
    EXPECT_EQ(first["to"], "Paul Martin <paul@example.org>");
    EXPECT_EQ(first["subject"], "Pour Martin");
    EXPECT_EQ(first["text"], "Bonjour Paul Martin, <XYZ>");
    EXPECT_EQ(second["to"], "Dupont SA <contact@dupont.example>");
    EXPECT_EQ(second["text"], "Bonjour , <XYZ>");
}

// The dialog's "copy" choice ticked: the sender gets the message filled for the third party, not counted.
TEST_P(UserTiersMailTest, TheSendersCopyIsTheSameMessageAndIsNotCounted)
{
    // Drops the two mails the test above left on the shared server, which would otherwise make the
    // count 4.
    sServers.plain.Clear();
    const ResID paul = Person("Martin", "Paul", "Martin", "paul@example.org");
    QLMUserTiersMailing mailing(group);
    ASSERT_TRUE(mailing.Start({paul}));
    EXPECT_TRUE(dialog.copyOn) << "the dialog offers the copy ticked";
    CPSMTPMailSender sender = MakeSender(true);
    CPMailSender* previous = CPSetMailSender(&sender);
    // With the copy asked for, one recipient gives two mails on the server, yet the alert stays in
    // the singular.
    dialog.Send("Pour <NOM>", "Bonjour <NOM COMPLET>", true);
    CPSetMailSender(previous);
    EXPECT_EQ(Shown(), "Mail envoyé.");
    ASSERT_EQ(sServers.plain.MessageCount(), 2) << sender.GetLastError();
    // The recipient's first, then the copy.
    const nlohmann::json first = qlm_smtp::ReadMail(sServers.plain.Message(1));
    const nlohmann::json copy = qlm_smtp::ReadMail(sServers.plain.Message(2));
    EXPECT_EQ(first["to"], "Paul Martin <paul@example.org>");
    EXPECT_EQ(copy["to"], "compta@pelvarion.test");
    for (const nlohmann::json* mail : {&first, &copy}) {
        EXPECT_EQ((*mail)["subject"], "Pour Martin");
        EXPECT_EQ((*mail)["text"], "Bonjour Paul Martin");
    }
    // The next test expects a count of 0 without clearing first, so the server is left empty here.
    sServers.plain.Clear();
}

TEST_P(UserTiersMailTest, NothingGoesWhenTheServerIsDownTheCountsDifferOrAnAddressIsMissing)
{
    const ResID paul = Person("Martin", "Paul", "Martin", "paul@example.org");
    const ResID dupont = Person("Dupont SA", "", "", "contact@dupont.example");
    QLMUserTiersMailing mailing(group);
    ASSERT_TRUE(mailing.Start({paul, dupont}));
    CPSMTPMailSender down = MakeSender(false);
    CPMailSender* previous = CPSetMailSender(&down);
    // Send reports through the alert and leaves the mailing usable: the same mailing is sent again
    // below without a new Start.
    dialog.Send("Objet", "Texte");
    // The count, then why in French.
    EXPECT_EQ(Shown(), "Aucun mail envoyé.\rLe serveur d'envoi 127.0.0.1 est injoignable.");

    // A recipient removed in the dialog: no message at all.
    CPSMTPMailSender up = MakeSender(true);
    CPSetMailSender(&up);
    // The mailing was started for two third parties and the dialog now holds one recipient.
    // Pairing them by position could give someone another's message, so nothing is sent even
    // though this server answers.
    dialog.recipients.pop_back();
    dialog.Send("Objet", "Texte");
    CPSetMailSender(previous);
    EXPECT_EQ(Shown(), "Aucun mail envoyé.");
    EXPECT_EQ(sServers.plain.MessageCount(), 0);

    // An address of blanks only: the third party is named and no dialog opens.
    const ResID blanc = Person("Blanc", "", "Blanc", "   ");
    // The first third party has a valid address, but one missing address stops the whole mailing.
    // The dialog's opened count therefore stays at 1, from the Start at the top of the test.
    EXPECT_FALSE(mailing.Start({paul, blanc}));
    EXPECT_EQ(Shown(), "Le tiers Blanc n'a pas d'email !");
    EXPECT_EQ(dialog.opened, 1);
}

TEST_P(UserTiersMailTest, TheFullNameHasNoLeadingBlankWithoutAFirstName)
{
    UserTiers t;
    InitUserTiers(t);
    t.SetText(UserTiers::nom, std::string_view("Martin"));
    QLMUserTiersMailVarProvider variables(group, &t);
    // Without a third party the provider still counts its 4 variables, but asking for the value of
    // one of them returns false.
    QLMUserTiersMailVarProvider names(group, nullptr);
    Str255 name, value;
    EXPECT_TRUE(variables.GetVariableValue(CPSetPString(name, "NOM COMPLET"), false, value));
    EXPECT_EQ(CPPStringToUTF8String(value), "Martin");
    EXPECT_FALSE(variables.GetVariableValue(CPSetPString(name, "nom"), false, value)); // names are exact
    EXPECT_FALSE(names.GetVariableValue(CPSetPString(name, "NOM"), false, value));
    EXPECT_EQ(names.GetVariableCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(InMemory, UserTiersMailTest, ::testing::Values(QLMTestGroupKind::kInMemory),
                         QLMTestGroupKindName);

} // namespace file_qlm_user_tiers_mail_test
