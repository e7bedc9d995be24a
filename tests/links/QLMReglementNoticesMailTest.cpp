// Payment notices sent for real: the notices' sending through CPSendMail and
// the SMTP sender to a loopback server with STARTTLS and a login, each
// message read back by Python's email package.
#include "account/payments/QLMReglementEmails.h"
#include "platform/CPSMTPMailSender.h"
#include "tests/account/QLMPaymentFixture.h"
#include "tests/platform/CPSMTPStub.h"

namespace {

// The servers belong to the suite and are started once for its tests, while the payments and
// people are made anew for each test.
class NoticesMailTest : public QLMPaymentFixture {
protected:
    static void SetUpTestSuite() { sServers.Start(); }
    static void TearDownTestSuite() { sServers.Stop(); }
    // A server that did not start fails the test here with its reason, before any sending is
    // tried.
    void SetUp() override { ASSERT_TRUE(sServers.Ready()) << "no loopback SMTP server (python3-aiosmtpd)"; }

    // Adds a person under a list name and returns its identifier, ready to be set as the payee of
    // an operation.
    ResID Person(const char* name, const char* prenom, const char* nom, const char* email)
    {
        UserTiers t = MakeTiers();
        t.SetText(UserTiers::prenom, std::string_view(prenom));
        t.SetText(UserTiers::nom, std::string_view(nom));
        t.SetText(UserTiers::email, std::string_view(email));
        return AddTiers(name, t);
    }
    static inline qlm_smtp::Servers sServers;
};

std::string Hex(const std::string& bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Read as unsigned: with a signed char, 0xFF >> 4 would be negative and index outside the
    // table. Here 0xFF gives 15 and 15, "ff".
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

} // namespace

TEST_F(NoticesMailTest, EachPayeeGetsItsMessageAndItsOwnEnclosureOverStartTLS)
{
    const uint32_t a = Add("Loyer", -10.0, Day(1, 3, 2024), kOpPrevu, [&](Operation& o) {
        o.Set(Operation::tiers, Person("Dupont", "Jean", "Dupont", "jean@example.test"));
        o.SetText(Operation::noPiece, std::string_view("F-1"));
    });
    const uint32_t b = Add("Frais", -5.0, Day(1, 3, 2024), kOpPrevu, [&](Operation& o) {
        // 0x8E is "é" in Mac Roman. The first name is left empty, which the address must leave out
        // and the greeting below shows as nothing.
        o.Set(Operation::tiers, Person("March\x8E", "", "March\x8E", "marche@example.test"));
        o.SetText(Operation::noPiece, std::string_view("F-2"));
    });
    QLMPaymentRows rows = Rows({a, b}), noticeRows;
    std::vector<CPPString> made;
    QLMReglementEmails notices(OpenList());
    ASSERT_TRUE(notices.MakeRecipients(rows, made, noticeRows));
    std::vector<QLMMailRecipient> recipients;
    // Recipients are numbered from 1, and the enclosures further down refer to these numbers.
    for (size_t i = 0; i < made.size(); ++i)
        recipients.push_back({int16_t(i + 1), made[i]});
    // Bytes that are not text, different for each file: a changed byte or a swapped file shows in
    // the comparison.
    const std::string pdfA(3000, '\x01'), pdfB = std::string("%PDF-1.4\n") + std::string(2000, '\xFF');
    std::ofstream(folder.Path() / "a.pdf", std::ios::binary) << pdfA;
    std::ofstream(folder.Path() / "b.pdf", std::ios::binary) << pdfB;
    const std::vector<QLMMailEnclosure> enclosures = {{1, folder.Spec("a.pdf")}, {2, folder.Spec("b.pdf")}};

    // The sender asks for its account through this function. The second argument gives it the
    // authority to check the loopback server's certificate against.
    CPSMTPMailSender sender(
        [](CPSMTPAccount& out) {
            out.server = "127.0.0.1";
            out.port = sServers.tls.port;
            out.authentication = true;
            out.login = "moi";
            out.password.Assign("pw");
        },
        sServers.CA());
    CPMailSender* previous = CPSetMailSender(&sender);
    const std::string body = "Bonjour <PRENOM>,\rfacture <NOFACTURE> r\x8Egl\x8E" "e.";
    CPStackHandle text(body.data(), uint32_t(body.size()));
    QLMSMTPSettings smtp;
    const int sent = notices.Send(noticeRows, CPPString("compta@pelvarion.test").GetPtr(),
                                  CPPString("Avis de r\x8Eglement\r\nBcc: victime@example.test").GetPtr(), recipients,
                                  text.GetHandle(), enclosures, smtp);
    // Put back before the assertions: a fatal one leaves the function, and the program would keep
    // a pointer to a sender destroyed with it.
    CPSetMailSender(previous);
    ASSERT_EQ(sent, 2) << sender.GetLastError();
    ASSERT_EQ(sServers.tls.MessageCount(), 2);

    // Messages are numbered from 1, in the order in which they were sent.
    const nlohmann::json first = qlm_smtp::ReadMail(sServers.tls.Message(1));
    const nlohmann::json second = qlm_smtp::ReadMail(sServers.tls.Message(2));
    EXPECT_EQ(first["to"], "Jean Dupont <jean@example.test>");
    EXPECT_EQ(second["to"], "Marché <marche@example.test>");
    // The line break of the subject is gone: one Subject header, no Bcc.
    EXPECT_EQ(first["subject"], "Avis de réglementBcc: victime@example.test");
    for (const auto& header : first["headers"])
        EXPECT_NE(header, "Bcc");
    // The variables are filled in from each payee's own record, the CR comes back as a line feed,
    // and the Mac Roman "é" as UTF-8.
    EXPECT_EQ(first["text"], "Bonjour Jean,\nfacture F-1 réglée.");
    EXPECT_EQ(second["text"], "Bonjour ,\nfacture F-2 réglée.");
    ASSERT_EQ(first["enclosures"].size(), 1u);
    EXPECT_EQ(first["enclosures"][0]["name"], "a.pdf");
    // Compared in hexadecimal because JSON strings hold text, and these bytes are not valid UTF-8
    // in both files.
    EXPECT_EQ(first["enclosures"][0]["hex"], Hex(pdfA));
    ASSERT_EQ(second["enclosures"].size(), 1u);
    EXPECT_EQ(second["enclosures"][0]["name"], "b.pdf");
    EXPECT_EQ(second["enclosures"][0]["hex"], Hex(pdfB));
}
