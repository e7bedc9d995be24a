// Payment notices by e-mail: the check, the recipients handed to the compose
// dialog (names quoted as RFC 5322 wants, control characters gone, only the
// rows that gave a recipient kept), and the sending through the mail sender,
// whose stub sends nothing.
#include "account/payments/QLMReglementEmails.h"
#include "core/CPMail.h"
#include "tests/account/QLMPaymentFixture.h"

namespace file_qlm_reglement_emails_test {

namespace {

// The compose dialog recorded: what it was given; "confirm" then calls back as the user would.
class RecordingMail : public QLMMailServices {
public:
    // Puts itself in place of the current mail services and keeps those for the destructor to
    // restore, so the object must live as long as the sending it records.
    RecordingMail() : fPrevious(QLMSetMailServices(this)) {}
    ~RecordingMail() override { QLMSetMailServices(fPrevious); }
    void GetSMTPSettings(QLMSMTPSettings& out) override
    {
        out.server = CPPString("smtp.example.org");
        out.port = 587;
    }
    // Records the request, then returns true as if the dialog had been shown. Unless confirm is
    // set, the callback is not called and the sending ends there.
    bool RunSendMailDialog(const QLMSendMailRequest& request) override
    {
        title = CPMacRomanBytesToUTF8(request.title.View());
        sender = std::string(request.sender.View());
        recipients.clear();
        for (const CPPString& r : request.recipients)
            recipients.push_back(CPMacRomanBytesToUTF8(r.View()));
        // Settings may be absent at this point, and the port then reads 0; the callback below
        // dereferences them, so confirm needs a request that carries them.
        port = request.smtp ? request.smtp->port : 0;
        if (confirm) {
            std::vector<QLMMailRecipient> back;
            // Each recipient goes back with its 1-based place in the request as its tag, the
            // number by which enclosures are also matched to a recipient.
            for (size_t i = 0; i < request.recipients.size(); ++i)
                back.push_back({int16_t(i + 1), request.recipients[i]});
            // Plays a user who removes a recipient in the dialog: one fewer comes back than was
            // prepared.
            if (dropLast && !back.empty())
                back.pop_back();
            // The body handle belongs to this block, so the callback has to finish with it before
            // returning.
            CPStackHandle body(bodyText.data(), uint32_t(bodyText.size()));
            request.callback(request.context, request.sender.GetPtr(),
                             CPPString("Avis\r\n").GetPtr(), back, body.GetHandle(), {}, *request.smtp, copy);
        }
        return true;
    }
    // The default body contains a tag, so a message that went out unfilled, or with another
    // recipient's number, shows at once.
    std::string title, sender, bodyText = "Facture <NOFACTURE>";
    std::vector<std::string> recipients;
    int32_t port = 0;
    bool confirm = false, dropLast = false, copy = false;

private:
    QLMMailServices* fPrevious;
};

// Adds to the payment fixture a company address to send from and a recorded compose dialog, so
// that SendReglementEmails runs from the rows to the final message without a window.
class QLMReglementEmailsTest : public QLMPaymentFixture {
protected:
    QLMReglementEmailsTest()
    {
        QLMUserAddress company{};
        // The blanks around the address are deliberate: the sender recorded by the dialog must
        // come out without them.
        company.SetText(QLMUserAddress::email, std::string_view(" compta@example.org "));
        group.userAddress = company;
    }
    // Starts from MakeTiers and changes the names and the e-mail alone. The e-mail is stored
    // exactly as given, blanks and line ends included, so the cleaning is left to the code under
    // test.
    ResID Person(const char* name, const char* prenom, const char* nom, const char* email)
    {
        UserTiers t = MakeTiers();
        t.SetText(UserTiers::prenom, std::string_view(prenom));
        t.SetText(UserTiers::nom, std::string_view(nom));
        t.SetText(UserTiers::email, std::string_view(email));
        return AddTiers(name, t);
    }
    std::string Fill(const char* body, const Operation& op, ResID tiers)
    {
        UserTiers t;
        // The body is filled from the stored record, read back by its id, and not from a copy the
        // test kept.
        compte.GetTiersSet()->TryReadResource(tiers, &t, int32_t(sizeof t));
        return QLMReglementEmails(OpenList()).FillBody(body, op, t);
    }
    // A member of the fixture, so the recorded dialog is in place before a test's body runs and is
    // removed after it.
    RecordingMail mail;
};

TEST_F(QLMReglementEmailsTest, RecipientsAreNamedQuotedAndCleaned)
{
    // First name and last name are joined when there is a last name. Without one the record's own
    // name stands and the first name is left out, as with SARL Dubois; with no name at all the
    // address goes bare, without angle brackets. A comma or a quote puts the name in quotes, with
    // a backslash before each inner quote, since a bare comma would separate two addresses.
    const struct {
        const char* name;
        const char* prenom;
        const char* nom;
        const char* email;
        const char* recipient;
    } cases[] = {
        {"Martin", "Jean", "Martin", "x@example.org", "Jean Martin <x@example.org>"},
        {"Durand", "", "Durand", " y@example.org ", "Durand <y@example.org>"},
        {"SARL Dubois", "Paul", "", "z@example.org", "SARL Dubois <z@example.org>"},
        {"", "", "", "w@example.org", "w@example.org"},
        {"Ligne", "Jean\r\n", "Martin", "x@example.org\r\n", "Jean Martin <x@example.org>"},
        {"Virgule", "", "Martin, Jean", "x@example.org", "\"Martin, Jean\" <x@example.org>"},
        {"Guillemet", "", "Le \"Chef\"", "x@example.org", "\"Le \\\"Chef\\\"\" <x@example.org>"},
    };
    // One operation per case, added in the table's order, so that the recipients can be compared
    // index by index.
    std::vector<uint32_t> ops;
    for (const auto& c : cases)
        ops.push_back(AddPayment("Facture", -10.0, Person(c.name, c.prenom, c.nom, c.email)));
    QLMPaymentRows rows;
    for (uint32_t op : ops)
        rows.AddItem(MakeListRow(kListRowOperation, op, 0));
    ASSERT_TRUE(OpenList().SendReglementEmails(rows));
    EXPECT_EQ(mail.title, "Envoi d'emails d'avis de règlements");
    EXPECT_EQ(mail.sender, "compta@example.org");
    EXPECT_EQ(mail.port, 587);
    // An ASSERT, because the loop below indexes the recipients by the table's size.
    ASSERT_EQ(mail.recipients.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(mail.recipients[i], cases[i].recipient) << i;
    EXPECT_EQ(group.folderKinds, std::vector<int16_t>{22});

    // Python's e-mail parser reads each back into its name and address.
    const std::filesystem::path script = folder.Path() / "parse.py";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is run. It reads UTF-8, the encoding in which the dialog recorded the recipients.
    std::ofstream(script) << "import sys, email.utils\n"
                             "for line in open(sys.argv[1], encoding='utf-8'):\n"
                             "    name, addr = email.utils.parseaddr(line.rstrip('\\n'))\n"
                             "    print(name + '|' + addr)\n";
    std::ofstream list(folder.Path() / "recipients.txt");
    for (const std::string& r : mail.recipients)
        list << r << "\n";
    // Closed by hand: the stream is still in scope when Python runs, and text left in its buffer
    // would be missing from the file.
    list.close();
    std::string output;
    ASSERT_TRUE(QLMRunTestCommand("python3 '" + script.string() + "' '" + (folder.Path() / "recipients.txt").string() + "'",
                                  folder.Path() / "parse.log", output))
        << output;
    // Quotes and backslashes are gone again and "Martin, Jean" is still one name, which shows the
    // quoting is read as intended. The fourth line has nothing before the bar, as that recipient
    // has no name.
    EXPECT_EQ(output, "Jean Martin|x@example.org\nDurand|y@example.org\nSARL Dubois|z@example.org\n|w@example.org\n"
                      "Jean Martin|x@example.org\nMartin, Jean|x@example.org\nLe \"Chef\"|x@example.org\n");
}

TEST_F(QLMReglementEmailsTest, TheCheckAndThePreparationStopAtAThirdPartyWithoutEmail)
{
    const uint32_t ok = AddPayment("Loyer", -10.0, Person("Martin", "Jean", "Martin", "x@example.org"));
    // An e-mail made of blanks counts as none.
    const uint32_t none = AddPayment("Frais", -5.0, Person("Muet", "", "Muet", "   "));
    // AddPayment replaces a missing third party with dupont, so the reference has to be set to 0
    // afterwards.
    const uint32_t orphan = AddPayment("Divers", -5.0);
    Change(orphan, [](Operation& op) { op.Set(Operation::tiers, 0); });
    struct {
        uint32_t op;
        const char* message;
    } cases[] = {{none, "Le tiers 'Muet' n'a pas d'email !"}, {orphan, "L'opération 'Divers' n'a pas de tiers !"}};
    for (const auto& c : cases) {
        presenter.shown.clear();
        QLMPaymentRows rows;
        // A valid payment comes first in both cases, so the check has to go past it to reach the
        // one that stops it, and one good recipient is not enough to open the dialog.
        rows.AddItem(MakeListRow(kListRowOperation, ok, 0));
        rows.AddItem(MakeListRow(kListRowOperation, c.op, 0));
        EXPECT_FALSE(OpenList().CheckReglementEmails(rows, true));
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), c.message);
        // The recording outlives each case; once emptied, it stays empty only if the dialog is not
        // opened.
        mail.recipients.clear();
        // Calls the sending directly on the list opened for the check, to show that it stops by
        // itself and does not rely on the check having been run first.
        EXPECT_FALSE(list->SendReglementEmails(rows));
        EXPECT_TRUE(mail.recipients.empty());
    }
    // With no rows there is nothing to refuse, so the check passes.
    EXPECT_TRUE(OpenList().CheckReglementEmails(QLMPaymentRows(), true));
}

TEST_F(QLMReglementEmailsTest, AGroupRowDoesNotStopTheSendingAndTheStubSendsNothing)
{
    const uint32_t a = AddPayment("Loyer", -10.0, Person("Martin", "Jean", "Martin", "x@example.org"));
    const uint32_t b = AddPayment("Frais", -5.0, Person("Durand", "", "Durand", "y@example.org"));
    QLMPaymentRows rows;
    // The group row bears the number of operation a. Were it taken for a payment, Martin would be
    // a recipient twice and the counts below would be 3.
    rows.AddItem(MakeListRow(kListRowGroup, a, 0));
    rows.AddItem(MakeListRow(kListRowOperation, a, 0));
    rows.AddItem(MakeListRow(kListRowOperation, b, 0));
    mail.confirm = true;
    ASSERT_TRUE(OpenList().SendReglementEmails(rows));
    // One notice row a recipient: the group row is not kept.
    EXPECT_EQ(list->GetReglementRows().GetCount(), 2u);
    EXPECT_EQ(mail.recipients.size(), 2u);
    // The dialog was confirmed, but the mail sender in place sends nothing, so the count reported
    // is zero.
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown.back()), "Aucun mail envoyé.");

    // A recipient removed in the dialog: nothing is sent.
    mail.dropLast = true;
    // The expected message is the same as before, so the earlier one must be cleared or it could
    // pass for the new one.
    presenter.shown.clear();
    ASSERT_TRUE(list->SendReglementEmails(rows));
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown.back()), "Aucun mail envoyé.");
}

TEST_F(QLMReglementEmailsTest, EachMessageTakesItsRecipientsBodyTheCleanedSubjectAndTheUntaggedEnclosures)
{
    // Add is used instead of AddPayment so that the third party and the document number are set in
    // a single edit.
    const uint32_t a = Add("Loyer", -10.0, Day(1, 3, 2024), kOpPrevu, [&](Operation& o) {
        o.Set(Operation::tiers, Person("Martin", "Jean", "Martin", "x@example.org"));
        o.SetText(Operation::noPiece, std::string_view("F-1"));
    });
    const uint32_t b = Add("Frais", -5.0, Day(1, 3, 2024), kOpPrevu, [&](Operation& o) {
        o.Set(Operation::tiers, Person("Durand", "", "Durand", "y@example.org"));
        o.SetText(Operation::noPiece, std::string_view("F-2"));
    });
    QLMPaymentRows rows = Rows({a, b}), noticeRows;
    std::vector<CPPString> made;
    QLMReglementEmails notices(OpenList());
    // Fills made and noticeRows in step, one row for each recipient. Send relies on that pairing
    // to find the operation whose number goes in a message.
    ASSERT_TRUE(notices.MakeRecipients(rows, made, noticeRows));
    std::vector<QLMMailRecipient> recipients;
    // Tags start at 1, because 0 on an enclosure means every message.
    for (size_t i = 0; i < made.size(); ++i)
        recipients.push_back({int16_t(i + 1), made[i]});
    // Tag 0: every message; tag 2: the second recipient's only.
    const std::vector<QLMMailEnclosure> enclosures = {{0, folder.Spec("conditions.pdf")}, {2, folder.Spec("F-2.pdf")}};
    struct Delivered {
        std::string to, subject, body;
        std::vector<std::string> files;
    };
    std::vector<Delivered> delivered;
    // Takes the place of the mail sender and copies all it is handed, so that the contents can be
    // checked after Send has returned.
    auto deliver = [&](ConstStringPtr, ConstStringPtr to, ConstStringPtr subject, Handle body,
                       const CPArray_T<CPFileSpec>* attachments) {
        Delivered d{std::string(CPPStringView(to)), std::string(CPPStringView(subject)), {}, {}};
        // The handle stays locked while its bytes are copied, and its size gives the length, as
        // the text is not read as a zero-terminated string.
        CPHandleLock lock(body);
        d.body.assign(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(body));
        // The array counts from 1, and a null pointer, for a message without enclosures, skips the
        // loop.
        for (uint32_t i = 1; attachments && i <= attachments->GetCount(); ++i) {
            CPFileSpec file;
            attachments->GetItem(i, file);
            Str255 name = {0};
            CPGetFileName(file, name, true);
            d.files.emplace_back(CPPStringView(name));
        }
        delivered.push_back(d);
        // Accepts Jean Martin and refuses Durand, so the number of messages sent must differ from
        // the number tried.
        return d.to.front() == 'J'; // the mail sender takes the first only
    };
    const std::string body = "Facture <NOFACTURE>";
    CPStackHandle text(body.data(), uint32_t(body.size()));
    QLMSMTPSettings smtp;
    // The subject has a line break and a control character 01 in it. They are removed with nothing
    // put in their place, so "Avis" and "de" come out joined as "Avisde"; the byte 8E, é in Mac
    // Roman, stays. A line break left in a subject could start another header line.
    EXPECT_EQ(notices.Send(noticeRows, CPPString("compta@example.org").GetPtr(), CPPString("Avis\r\nde r\x8Eglement\x01").GetPtr(),
                           recipients, text.GetHandle(), enclosures, smtp, deliver),
              1);
    // Both messages were handed over, though Send counted one.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].to, "Jean Martin <x@example.org>");
    EXPECT_EQ(delivered[0].subject, "Avisde r\x8Eglement");
    EXPECT_EQ(delivered[0].body, "Facture F-1");
    EXPECT_EQ(delivered[0].files, std::vector<std::string>{"conditions.pdf"});
    EXPECT_EQ(delivered[1].to, "Durand <y@example.org>");
    EXPECT_EQ(delivered[1].body, "Facture F-2");
    // The file tagged 0 goes to both recipients and the one tagged 2 to Durand alone, after the
    // common one.
    EXPECT_EQ(delivered[1].files, (std::vector<std::string>{"conditions.pdf", "F-2.pdf"}));
}

// The dialog's "copy" choice ticked: each notice that went goes again, the
// same, to the company's address; the count leaves the copies out.
TEST_F(QLMReglementEmailsTest, TheSendersCopyFollowsEachNoticeSentAndIsNotCounted)
{
    // Replaces the mail sender for as long as the object lives and notes each message as
    // recipient, subject and body on one line.
    struct Sender : CPMailSender {
        Sender() : previous(CPSetMailSender(this)) {}
        ~Sender() override { CPSetMailSender(previous); }
        bool Send(const CPMailMessage& message) override
        {
            // Noted before the answer is given, so a refused notice appears in the list too.
            sent.push_back(message.recipient + " | " + message.subject + " | " + message.body);
            return message.recipient != refused;
        }
        CPMailSender* previous;
        std::string refused;
        std::vector<std::string> sent;
    };
    const uint32_t a = AddPayment("Loyer", -10.0, Person("Martin", "Jean", "Martin", "x@example.org"));
    const uint32_t b = AddPayment("Frais", -5.0, Person("Durand", "", "Durand", "y@example.org"));
    Change(a, [](Operation& op) { op.SetText(Operation::noPiece, std::string_view("F-1")); });
    Change(b, [](Operation& op) { op.SetText(Operation::noPiece, std::string_view("F-2")); });
    QLMPaymentRows rows;
    rows.AddItem(MakeListRow(kListRowOperation, a, 0));
    rows.AddItem(MakeListRow(kListRowOperation, b, 0));
    // The dialog has to be confirmed for anything to be sent; its default subject "Avis" with a
    // line end and the body's <NOFACTURE> give the texts in the table.
    mail.confirm = true;
    // The order is part of what is checked: a copy comes straight after its own notice, before the
    // next recipient's. In the first case four messages go out and the count says 2; in the
    // second, three are tried, one is refused and one is a copy, which leaves 1 and the singular
    // wording.
    const struct {
        bool copy;
        const char* refused;
        std::vector<std::string> sent;
        const char* count;
    } cases[] = {
        {true, "",
         {"Jean Martin <x@example.org> | Avis | Facture F-1", "compta@example.org | Avis | Facture F-1",
          "Durand <y@example.org> | Avis | Facture F-2", "compta@example.org | Avis | Facture F-2"},
         "2 mails envoyés."},
        // A notice that did not go has no copy.
        {true, "Jean Martin <x@example.org>",
         {"Jean Martin <x@example.org> | Avis | Facture F-1", "Durand <y@example.org> | Avis | Facture F-2",
          "compta@example.org | Avis | Facture F-2"},
         "Mail envoyé."},
        {false, "", {"Jean Martin <x@example.org> | Avis | Facture F-1", "Durand <y@example.org> | Avis | Facture F-2"},
         "2 mails envoyés."},
    };
    for (const auto& c : cases) {
        // A new sender for each case starts with an empty list and gives the previous one its
        // place back at the end of the turn.
        Sender sender;
        sender.refused = c.refused;
        mail.copy = c.copy;
        presenter.shown.clear();
        ASSERT_TRUE(OpenList().SendReglementEmails(rows));
        EXPECT_EQ(sender.sent, c.sent) << c.copy << c.refused;
        // An ASSERT, since back() on an empty vector is undefined.
        ASSERT_FALSE(presenter.shown.empty());
        EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown.back()), c.count) << c.copy << c.refused;
    }
}

TEST_F(QLMReglementEmailsTest, TheBodyIsFilledForEachRecipientsOperation)
{
    const ResID martin = Person("Martin", "Jean", "Martin", "x@example.org");
    const uint32_t op = Add("Facture", 1500.0, Day(1, 3, 2024), kOpPrevu, [&](Operation& o) {
        o.Set(Operation::tiers, martin);
        o.SetText(Operation::noPiece, std::string_view("F-12"));
    });
    Operation record;
    compte.ReadOperation(op, record);
    // Two decimals make the amount 1500.0 read "1500,00", with a decimal comma and no blank
    // between the thousands.
    group.decimals = 2;
    EXPECT_EQ(Fill("<NOFACTURE> <montant>", record, martin), "F-12 1500,00");
    // Tags match whatever their case: <PRENOM>, <Nom> and, above, <montant>. An unknown tag stays
    // in the text as typed, and so does a "<" with no closing bracket, which must not make the
    // search run past the end.
    EXPECT_EQ(Fill("Bonjour <PRENOM> <Nom>, <NOM_COMPLET> : <INCONNU> <", record, martin),
              "Bonjour Jean Martin, Jean Martin : <INCONNU> <");
    EXPECT_EQ(Fill("<n\x99m>", record, martin), "Martin"); // compared without its accent (Mac Roman ô)
}

// A count of mails sent is said as news (the information icon); none sent, or one refused, as a warning.
TEST(QLMReglementEmailsCount, TheSentCountIsReported)
{
    CPRecordingPresenter presenter;
    QLMReglementEmails::ShowSentCount(0);
    QLMReglementEmails::ShowSentCount(1);
    QLMReglementEmails::ShowSentCount(3);
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]), "Aucun mail envoyé.");
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[1]), "Mail envoyé.");
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[2]), "3 mails envoyés.");
    // shown holds all three messages; notes holds those said as news, so the zero count must be
    // missing from it.
    EXPECT_EQ(presenter.notes, (std::vector<std::string>{presenter.shown[1], presenter.shown[2]}));
}

TEST(QLMReglementEmailsCount, ARefusalsReasonFollowsTheCount)
{
    // A sender that refuses, with its reason in French and the server's reply.
    struct Refusing : CPMailSender {
        bool Send(const CPMailMessage&) override { return false; }
        std::string DescribeLastFailure() const override
        {
            return "Le serveur d'envoi a refus\xC3\xA9 le destinataire x@example.org : 550 5.1.1 inconnu.";
        }
    } refusing;
    // The sender is a local object, so the previous one has to be put back before this function
    // ends.
    CPMailSender* previous = CPSetMailSender(&refusing);
    CPRecordingPresenter presenter;
    CPStackHandle body("x", 1);
    // Called for its failure: the refusal leaves a reason behind, which the next report of a count
    // picks up.
    EXPECT_FALSE(CPSendMail(CPPString("a@example.org"), CPPString("x@example.org"), CPPString("Avis"),
                            body.GetHandle(), CPPString(""), false, nullptr, kCPMailMacRoman));
    QLMReglementEmails::ShowSentCount(0);
    // Told once: the next count has nothing more to say.
    QLMReglementEmails::ShowSentCount(1);
    // Put back before the ASSERT below, which leaves the function when it fails and would
    // otherwise keep a destroyed sender in place.
    CPSetMailSender(previous);
    ASSERT_EQ(presenter.shown.size(), 2u);
    // The reason comes after the count, on a line of its own begun by a carriage return.
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[0]),
              "Aucun mail envoy\xC3\xA9.\rLe serveur d'envoi a refus\xC3\xA9 le destinataire x@example.org : 550 5.1.1 "
              "inconnu.");
    EXPECT_EQ(CPMacRomanBytesToUTF8(presenter.shown[1]), "Mail envoy\xC3\xA9.");
}

} // namespace

}  // namespace file_qlm_reglement_emails_test
