// The mail sender of this platform: one message over SMTP through libcurl,
// built with curl_mime as multipart/mixed: the text in UTF-8 (quoted-printable),
// each enclosure in base64, header texts outside ASCII in RFC 2047 words.
// Port 465 speaks TLS from the start; any other port asks for STARTTLS,
// which must succeed when the server wants a login, so a password never
// travels in the clear. Certificates are checked; nothing is logged.
#pragma once

#include "core/CPMail.h"
#include "core/CPSecretText.h"

#include <functional>
#include <string>
#include <string_view>

// The server settings a message goes out with.
struct CPSMTPAccount {
    std::string server;
    int32_t port = 25;
    bool authentication = false;
    std::string login;
    CPSecretText password;
};

// "Name <address>" taken apart; the name without its quotes.
struct CPMailbox {
    std::string name;
    std::string address;
};

class CPSMTPMailSender : public CPMailSender {
public:
    using AccountSource = std::function<void(CPSMTPAccount& out)>;

    // account is asked before each message; caFile is trusted instead of the
    // system's authorities when not empty.
    explicit CPSMTPMailSender(AccountSource account, std::string caFile = {});

    bool Send(const CPMailMessage& message) override;

    // Why the last message was not sent (empty after a success), in French,
    // with the server's own reply when it gave one; no secret in it.
    const std::string& GetLastError() const { return fLastError; }
    std::string DescribeLastFailure() const override { return fLastError; }

    // The header block of a message (From, To, Subject, Date, Message-ID),
    // a folded header's lines joined by CR LF; false when an address or the
    // subject would break a header (CR, LF, another control character, no address).
    static bool MakeHeaders(const CPMailMessage& message, std::string_view date, std::vector<std::string>& out,
                            std::string& fromAddress, std::string& toAddress);
    // "Jean Dupont <jean@example.test>", "\"Dupont, J.\" <j@x>" or "j@x";
    // false for anything else or an address with blanks or controls.
    static bool ParseMailbox(std::string_view text, CPMailbox& out);
    // The text as it stands when it is printable ASCII, else RFC 2047 "B"
    // words of UTF-8 that cut no character, each at most 75 bytes, joined by
    // a folding CR LF and space; no line passes 76 characters, the first
    // counting the used characters before it (the header's name).
    static std::string EncodeHeaderText(std::string_view utf8, size_t used = 0);
    // The mailbox for a header: the name quoted or encoded as it needs; the
    // address goes on a line of its own when it would pass 76 characters.
    static std::string FormatMailbox(const CPMailbox& mailbox, size_t used = 0);
    // "<random.time@domain>" (RFC 5322 3.6.4), the domain the sender's.
    static std::string MakeMessageID(std::string_view fromAddress);
    // Lone CR, lone LF and CR LF all become CR LF.
    static std::string CanonicalLineEnds(std::string_view text);

private:
    AccountSource fAccount;
    std::string fCAFile;
    std::string fLastError;
};
