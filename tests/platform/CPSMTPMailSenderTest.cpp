/*
 * Checks how a mail message is turned into headers and sent over SMTP, and how refusals are
 * reported. The build tests call the sender's static functions with no server. The others use the
 * fixture's two local servers, one offering STARTTLS and one not, and read what arrived back
 * through ReadMail. Most cases start from the same account and message and spoil one thing, then
 * look at the server's message count, which must start at zero in each test. Tests that install a
 * sender for CPSendMail put the previous one back before their own is destroyed.
 */
#include "platform/CPSMTPMailSender.h"

#include "core/CPPString.h"
#include "tests/platform/CPSMTPStub.h"

#include <gtest/gtest.h>

using qlm_smtp::CPSMTPStub;
using qlm_smtp::ReadMail;
namespace fs = std::filesystem;

namespace {

CPSMTPMailSender::AccountSource SMTPAccount(int port, bool authentication, std::string password = "pw")
{
    // Captures by value, because the sender calls this after the function's arguments are gone.
    return [=](CPSMTPAccount& out) {
        out.server = "127.0.0.1";
        out.port = port;
        out.authentication = authentication;
        out.login = "moi";
        out.password.Assign(password);
    };
}

CPMailMessage SampleMessage(std::string subject = "Avis de règlement n° 12")
{
    CPMailMessage m;
    m.sender = "Société Pelvarion <compta@pelvarion.test>";
    m.recipient = "Jean Dupont <jean@example.test>";
    m.subject = std::move(subject);
    // Lines end in a carriage return alone; the message read back must have ordinary line ends in
    // their place.
    m.body = "Bonjour,\rvotre règlement est reçu.\r\rÀ bientôt";
    return m;
}

CPFileSpec WriteEnclosure(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the spec is made.
    std::ofstream(path, std::ios::binary) << bytes;
    CPFileSpec spec{};
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
    // failure the caller gets whatever the spec then holds.
    EXPECT_TRUE(CPUTF8PathToFileSpec(path.string(), spec));
    return spec;
}

} // namespace

TEST(CPSMTPMailSenderBuild, MailboxesAreTakenApartOrRefused)
{
    struct Case {
        const char* text;
        bool ok;
        const char* name;
        const char* address;
    };
    // A quoted name loses its quotes and backslashes, and a comma inside it separates nothing.
    // Outside quotes a comma means two mailboxes, which is refused, as are a line break anywhere,
    // a space in the address, a second @ and an empty address.
    const Case cases[] = {
        {"Jean Dupont <jean@example.test>", true, "Jean Dupont", "jean@example.test"},
        {"jean@example.test", true, "", "jean@example.test"},
        {"  <jean@example.test>  ", true, "", "jean@example.test"},
        {"\"Dupont, \\\"J\\\"\" <j@x.test>", true, "Dupont, \"J\"", "j@x.test"},
        {"Jean <jean@example.test>\r\nBcc: x@y.test", false, "", ""},
        {"Jean <jean@exa\nmple.test>", false, "", ""},
        {"jean @example.test", false, "", ""},
        {"Jean Dupont", false, "", ""},
        {"a@b@c", false, "", ""},
        {"Jean <>", false, "", ""},
        {"Jean <j@x.test>, Paul <p@x.test>", false, "", ""},
    };
    for (const Case& c : cases) {
        CPMailbox box;
        EXPECT_EQ(CPSMTPMailSender::ParseMailbox(c.text, box), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(box.name, c.name) << c.text;
            EXPECT_EQ(box.address, c.address) << c.text;
        }
    }
}

TEST(CPSMTPMailSenderBuild, HeaderTextsAreEncodedWordsThatSplitNoCharacter)
{
    // Plain ASCII goes out as it is, with no encoded word.
    EXPECT_EQ(CPSMTPMailSender::EncodeHeaderText("Relance"), "Relance");
    // 120 "é" make 240 bytes, or 320 characters in base64, far more than one word holds. The 75
    // allowed, less 12 for the markers, leave room for 60 characters of base64, which is 45 bytes:
    // a word filled to the end would cut the 23rd "é" in two.
    std::string accents;
    for (int i = 0; i < 120; ++i)
        accents += "é";
    const std::string encoded = CPSMTPMailSender::EncodeHeaderText(accents);
    size_t start = 0, words = 0;
    while (start < encoded.size()) {
        size_t end = encoded.find("\r\n ", start);
        const std::string word = encoded.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(word.size(), 75u);
        EXPECT_EQ(word.rfind("=?UTF-8?B?", 0), 0u);
        ++words;
        // Skips the line break and the space that begins the next line, three characters in all.
        // After the last word, start reaches the end and the loop stops.
        start = end == std::string::npos ? encoded.size() : end + 3;
    }
    EXPECT_GT(words, 1u);
    // Python decodes each word on its own: a character cut in two would not decode.
    const std::string python = CPRunCommand(
        "/usr/bin/python3 -c 'import sys, email.header\n"
        "for w in sys.argv[1].split():\n"
        "    b, cs = email.header.decode_header(w)[0]\n"
        "    b.decode(cs)\n"
        "print(str(email.header.make_header(email.header.decode_header(sys.argv[1]))) == \"é\" * 120)' '" +
        encoded + "'");
    EXPECT_EQ(python, "True\n");

    // Headers refuse what would start another header.
    std::vector<std::string> headers;
    std::string from, to;
    // A line break in the subject would begin a header of its own, here a hidden recipient, so no
    // headers may be made. The recipient is tried the same way next, with a bare line feed.
    CPMailMessage m = SampleMessage("Relance\r\nBcc: victime@example.test");
    EXPECT_FALSE(CPSMTPMailSender::MakeHeaders(m, "d", headers, from, to));
    m = SampleMessage();
    m.recipient = "jean@example.test\nBcc: victime@example.test";
    EXPECT_FALSE(CPSMTPMailSender::MakeHeaders(m, "d", headers, from, to));
    m = SampleMessage();
    ASSERT_TRUE(CPSMTPMailSender::MakeHeaders(m, "d", headers, from, to));
    // The two addresses come out without their names, ready for the SMTP envelope, while the
    // header keeps the name.
    EXPECT_EQ(from, "compta@pelvarion.test");
    EXPECT_EQ(to, "jean@example.test");
    // The To header is expected second, which also requires that the two refused calls left
    // nothing in front of it.
    EXPECT_EQ(headers[1], "To: Jean Dupont <jean@example.test>");
}

TEST(CPSMTPMailSenderBuild, EncodedHeaderLinesKeepTo76AndEachMessageHasItsOwnID)
{
    CPMailMessage m = SampleMessage("Relance de la facture n° 2027-0042 : règlement attendu avant échéance");
    // The name has both a comma and accents: it must be read as one mailbox, then encoded over
    // several lines.
    m.sender = "\"Société Pelvarion et Associés, département comptabilité\" <compta@pelvarion.test>";
    std::vector<std::string> headers, again;
    std::string from, to;
    ASSERT_TRUE(CPSMTPMailSender::MakeHeaders(m, "d", headers, from, to));
    // The same message again, to compare the two identifiers.
    ASSERT_TRUE(CPSMTPMailSender::MakeHeaders(m, "d", again, from, to));
    std::string id, otherId;
    for (const std::string& header : headers) {
        // RFC 2047: a line with encoded words is at most 76 characters, the header's name included.
        size_t start = 0;
        while (start <= header.size()) {
            const size_t end = header.find("\r\n", start);
            const std::string line = header.substr(start, end == std::string::npos ? std::string::npos : end - start);
            EXPECT_LE(line.size(), 76u) << line;
            if (end == std::string::npos)
                break;
            // Skips the line break only: the space that begins a continued line counts towards its
            // 76 characters.
            start = end + 2;
        }
        if (header.rfind("Message-ID: ", 0) == 0)
            id = header.substr(12);
    }
    for (const std::string& header : again)
        if (header.rfind("Message-ID: ", 0) == 0)
            otherId = header.substr(12);
    // RFC 5322 3.6.4: "<left@right>", the sender's domain on the right.
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(id.front(), '<');
    EXPECT_NE(id.find("@pelvarion.test>"), std::string::npos) << id;
    EXPECT_NE(id, otherId);
    // The number 9 is the length of "Subject: ", the third header. Python joins the encoded words
    // again, so the subject must come back whole despite the folding.
    const std::string python = CPRunCommand(
        "/usr/bin/python3 -c 'import sys, email.header\n"
        "print(str(email.header.make_header(email.header.decode_header(sys.argv[1]))))' '" +
        headers[2].substr(9) + "'");
    EXPECT_EQ(python, m.subject + "\n");
}

TEST_F(CPSMTPStub, EachRefusalIsToldInFrenchWithTheServersOwnReply)
{
    struct Case {
        const char* what;
        CPSMTPMailSender::AccountSource account;
        std::string ca;
        std::string recipient;
        std::vector<std::string> said;
    };
    // Each row spoils one thing and lists pieces the message must contain, the server's own code
    // among them where it gave one. Some literals are split after \xA9 because a following c or e
    // would be read as another hexadecimal digit.
    const std::vector<Case> cases = {
        {"a recipient the server refuses", SMTPAccount(sTLS.port, true), CA(), "Refus <refuse@example.test>",
         {"Le serveur d'envoi a refus\xC3\xA9 le destinataire refuse@example.test", "550 5.1.1",
          "boite inconnue"}},
        {"a certificate no authority signed", SMTPAccount(sTLS.port, true), "", "Jean Dupont <jean@example.test>",
         {"Le certificat du serveur d'envoi 127.0.0.1 n'est pas reconnu"}},
        {"a login without a secure connection", SMTPAccount(sPlain.port, true), CA(),
         "Jean Dupont <jean@example.test>", {"Le serveur d'envoi 127.0.0.1 refuse la connexion s\xC3\xA9" "curis\xC3\xA9" "e"}},
        {"a wrong password", SMTPAccount(sTLS.port, true, "faux"), CA(), "Jean Dupont <jean@example.test>",
         {"Le serveur d'envoi 127.0.0.1 a refus\xC3\xA9 l'identifiant ou le mot de passe", "535"}},
        // Port 1: nothing listens there.
        {"a server that does not answer", SMTPAccount(1, false), CA(), "Jean Dupont <jean@example.test>",
         {"Le serveur d'envoi 127.0.0.1 est injoignable"}},
    };
    for (const Case& c : cases) {
        CPSMTPMailSender sender(c.account, c.ca);
        CPMailMessage m = SampleMessage();
        m.recipient = c.recipient;
        EXPECT_FALSE(sender.Send(m)) << c.what;
        for (const std::string& text : c.said)
            EXPECT_NE(sender.GetLastError().find(text), std::string::npos) << c.what << ": " << sender.GetLastError();
        // Wording in English from below the sender must not reach the user along with the French
        // reason.
        EXPECT_EQ(sender.GetLastError().find("peer"), std::string::npos) << c.what << ": " << sender.GetLastError();
    }
    // None of the refusals left a message behind, so the next one sent is number 1.
    EXPECT_EQ(sTLS.MessageCount(), 0);

    // What went out carries its Message-ID, and the reason of a refusal reaches the callers.
    CPSMTPMailSender sender(SMTPAccount(sTLS.port, true), CA());
    ASSERT_TRUE(sender.Send(SampleMessage())) << sender.GetLastError();
    const nlohmann::json mail = ReadMail(sTLS.Message(1));
    EXPECT_NE(mail["message_id"].get<std::string>().find("@pelvarion.test>"), std::string::npos) << mail.dump();
    // CPSendMail returns only true or false; the reason is fetched apart with CPTakeMailFailure,
    // which empties it, so a second call gives nothing.
    CPMailSender* previous = CPSetMailSender(&sender);
    CPStackHandle body("x", 1);
    EXPECT_FALSE(CPSendMail(CPPString("compta@pelvarion.test"), CPPString("refuse@example.test"), CPPString("Relance"),
                            body.GetHandle(), CPPString(""), false, nullptr, kCPMailMacRoman));
    EXPECT_NE(CPTakeMailFailure().find("refuse@example.test"), std::string::npos);
    EXPECT_EQ(CPTakeMailFailure(), "") << "taken once";
    // The installed sender is a local variable, so the previous one must be back before the test
    // ends.
    CPSetMailSender(previous);
}

TEST_F(CPSMTPStub, MessageOverStartTLSReadsBackWithItsEnclosures)
{
    std::string binary;
    // As 7 and 256 share no factor, each run of 256 steps gives every byte value once: 10240 bytes
    // holding zeros, carriage returns and line feeds, which a transfer as text would damage.
    for (int i = 0; i < 256 * 40; ++i)
        binary += char(i * 7 % 256);
    const CPFileSpec pdf = WriteEnclosure(sDir / "a.pdf", binary);
    const CPFileSpec receipt = WriteEnclosure(sDir / "reçu n°2.txt", "ligne 1\nligne 2\n");

    CPSMTPMailSender sender(SMTPAccount(sTLS.port, true), CA());
    CPMailMessage m = SampleMessage();
    m.attachments = {pdf, receipt};
    ASSERT_TRUE(sender.Send(m)) << sender.GetLastError();
    ASSERT_EQ(sTLS.MessageCount(), 1);
    EXPECT_NE(sTLS.Envelope().find("AUTH PLAIN ok"), std::string::npos);
    // The envelope has bare addresses; the names are in the headers only.
    EXPECT_NE(sTLS.Envelope().find("FROM compta@pelvarion.test TO jean@example.test"), std::string::npos);

    const nlohmann::json mail = ReadMail(sTLS.Message(1));
    ASSERT_TRUE(mail.is_object());
    EXPECT_EQ(mail["defects"], 0);
    EXPECT_EQ(mail["subject"], "Avis de règlement n° 12");
    EXPECT_EQ(mail["from"], "Société Pelvarion <compta@pelvarion.test>");
    EXPECT_EQ(mail["to"], "Jean Dupont <jean@example.test>");
    EXPECT_FALSE(mail["date"].get<std::string>().empty());
    EXPECT_EQ(mail["type"], "multipart/mixed");
    EXPECT_EQ(mail["charset"], "utf-8");
    EXPECT_EQ(mail["text"], "Bonjour,\nvotre règlement est reçu.\n\nÀ bientôt");
    ASSERT_EQ(mail["enclosures"].size(), 2u);
    // The reader reports enclosures in hexadecimal, since JSON cannot carry arbitrary bytes. The
    // loop's unsigned char matters: a negative char would give a negative index after the shift.
    const std::string hex = [&] {
        std::string out;
        static constexpr char kHex[] = "0123456789abcdef";
        for (unsigned char c : binary) {
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        return out;
    }();
    EXPECT_EQ(mail["enclosures"][0]["name"], "a.pdf");
    EXPECT_EQ(mail["enclosures"][0]["encoding"], "base64");
    EXPECT_EQ(mail["enclosures"][0]["hex"], hex);
    EXPECT_EQ(mail["enclosures"][1]["name"], "reçu n°2.txt");
    EXPECT_EQ(mail["enclosures"][1]["encoding"], "base64");
    // "ligne 1" and "ligne 2", each ended by a single 0a. The text file is sent in base64 too, so
    // its line feeds are not turned into the CR LF of mail.
    EXPECT_EQ(mail["enclosures"][1]["hex"], "6c69676e6520310a6c69676e6520320a");
}

TEST_F(CPSMTPStub, NothingIsSentWhenTheConnectionIsNotSafe)
{
    // A login to a server without STARTTLS: the password is never offered.
    CPSMTPMailSender plain(SMTPAccount(sPlain.port, true), CA());
    EXPECT_FALSE(plain.Send(SampleMessage()));
    EXPECT_EQ(sPlain.MessageCount(), 0);
    // An empty envelope shows that the sender gave up before it offered a login or named a sender.
    EXPECT_EQ(sPlain.Envelope(), "");
    EXPECT_FALSE(plain.GetLastError().empty());

    // A certificate the system's authorities do not know.
    CPSMTPMailSender untrusted(SMTPAccount(sTLS.port, true));
    EXPECT_FALSE(untrusted.Send(SampleMessage()));
    // Even without a login: STARTTLS offered is STARTTLS checked.
    CPSMTPMailSender untrustedNoLogin(SMTPAccount(sTLS.port, false));
    // No password is at stake here, yet the message must not go to a server whose certificate is
    // not recognised.
    EXPECT_FALSE(untrustedNoLogin.Send(SampleMessage()));
    // A wrong password.
    CPSMTPMailSender wrong(SMTPAccount(sTLS.port, true, "faux"), CA());
    EXPECT_FALSE(wrong.Send(SampleMessage()));
    // An enclosure that is not there.
    CPSMTPMailSender good(SMTPAccount(sTLS.port, true), CA());
    CPMailMessage m = SampleMessage();
    CPFileSpec missing{};
    // A spec can be made for a file that does not exist, so the failure must come from Send when
    // it reads the enclosure.
    ASSERT_TRUE(CPUTF8PathToFileSpec((sDir / "absent.pdf").string(), missing));
    m.attachments = {missing};
    EXPECT_FALSE(good.Send(m));
    // One count covers the four refused sends to this server, the missing enclosure included: the
    // message is not sent without it.
    EXPECT_EQ(sTLS.MessageCount(), 0);

    // Without a login a server without TLS takes the message.
    CPSMTPMailSender open(SMTPAccount(sPlain.port, false), CA());
    EXPECT_TRUE(open.Send(SampleMessage())) << open.GetLastError();
    EXPECT_EQ(sPlain.MessageCount(), 1);
}

TEST_F(CPSMTPStub, CPSendMailGoesThroughTheInstalledSender)
{
    CPSMTPMailSender sender(SMTPAccount(sTLS.port, true), CA());
    CPMailSender* previous = CPSetMailSender(&sender);
    // Mac Roman: 0x8E is "é".
    CPPString from("compta@pelvarion.test"), to("Jean Dupont <jean@example.test>"), subject("R\x8E" "glement");
    // In Mac Roman 0x80 is "Ä". Reading it back as such shows that the body is converted like the
    // subject.
    const std::string text = "Montant : 12,50 \x80";
    CPStackHandle body(text.data(), uint32_t(text.size()));
    EXPECT_TRUE(CPSendMail(from, to, subject, body.GetHandle(), CPPString(""), false, nullptr, kCPMailMacRoman));
    CPPString injected("Relance\r\nBcc: victime@example.test");
    // The line break is refused on this path too, and the count of 1 below shows that only the
    // first message left.
    EXPECT_FALSE(CPSendMail(from, to, injected, body.GetHandle(), CPPString(""), false, nullptr, kCPMailMacRoman));
    CPSetMailSender(previous);

    ASSERT_EQ(sTLS.MessageCount(), 1);
    const nlohmann::json mail = ReadMail(sTLS.Message(1));
    EXPECT_EQ(mail["subject"], "Réglement");
    EXPECT_EQ(mail["text"], "Montant : 12,50 Ä");
    EXPECT_EQ(mail["enclosures"].size(), 0u);
}
