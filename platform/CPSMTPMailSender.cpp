/*
 * Turns a message into mail headers and MIME parts and delivers it to an SMTP server with libcurl.
 * Send fetches the account, checks the host and the headers before any network use, then sets up
 * the transfer and runs it, blocking the caller. While it runs, a trace callback notes the
 * server's replies, from which a failure is put into a French sentence in fLastError. The header
 * lists and MIME parts are handed to libcurl by pointer, so they stay in Send's locals until the
 * transfer is over. ParseMailbox and FormatMailbox mirror each other: one unquotes a display name,
 * the other quotes or encodes it.
 */
#include "platform/CPSMTPMailSender.h"

#include "core/CPCharset.h"
#include "core/CPUnicode.h"
#include "platform/CPCurlRules.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <memory>
#include <random>

namespace {

constexpr long kConnectSeconds = 10;
// Covers the whole operation, connecting and sending the attachments included, so large files on a
// slow line count against it.
constexpr long kTransferSeconds = 60;
// 75 bytes an encoded word: "=?UTF-8?B?" and "?=" leave 63 for base64, 45 bytes of text.
constexpr size_t kWordBytes = 45;
constexpr size_t kWordFrame = 12;
// RFC 2047 section 2: a line that holds encoded words has at most 76 characters.
constexpr size_t kLineWidth = 76;

// The text bytes one word holds on a line of which used characters are taken.
size_t WordBytes(size_t used)
{
    // Compared before subtracting, because size_t would wrap below zero. Base64 turns 3 bytes into
    // 4 characters: after "Subject: " (9 used) 55 characters remain, which hold 13 groups of four,
    // so 39 bytes of text.
    const size_t room = used + kWordFrame < kLineWidth ? kLineWidth - used - kWordFrame : 0;
    return std::min(kWordBytes, room / 4 * 3);
}

bool HasControl(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

// Stricter than HasControl: bytes above ASCII fail as well. An empty text passes.
bool IsPrintableAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// An addr-spec as SMTP carries it: one "@", no blanks, no brackets, no quotes.
bool IsAddress(std::string_view address)
{
    const size_t at = address.find('@');
    if (address.empty() || at == 0 || at == std::string_view::npos || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string_view::npos)
        return false;
    // Bytes above 0x7F get through, so an address in UTF-8 isn't refused here.
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || std::string_view("<>()[]\\,;:\"").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

// RFC 5322 atext and blanks: a display name that needs no quotes.
bool IsPlainPhrase(std::string_view name)
{
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // The dot isn't in the list, so a name such as "Sales Dept." goes out in quotes.
        if (!std::isalnum(u) && c != ' ' && std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

std::string RFC5322Date(std::time_t when)
{
    // Fixed English names, because the mail format requires them and strftime's would follow the
    // user's locale.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    ::gmtime_r(&when, &utc);
    char text[64];
    // "+0000" is true only because the fields come from gmtime_r; tm_year counts from 1900 and
    // tm_mon from 0.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// A host name or address for the URL: letters, digits, dots, hyphens, or an
// IPv6 address between brackets. Nothing that could change the URL.
bool HostForURL(std::string_view server, std::string& out)
{
    if (server.empty() || server.size() > 253)
        return false;
    bool colon = false;
    for (char c : server) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ':')
            colon = true;
        else if (!std::isalnum(u) && c != '.' && c != '-')
            return false;
    }
    // Brackets keep the colons of an IPv6 address apart from the port Send adds: "::1" becomes
    // "[::1]". An address that already has brackets is refused by the loop above.
    out = colon ? "[" + std::string(server) + "]" : std::string(server);
    return true;
}

// RFC 2231 for a file name outside ASCII.
std::string PercentEncoded(std::string_view utf8)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // These characters may stand as they are in an RFC 2231 value; the apostrophe, "*" and "%"
        // have a meaning there and are encoded. A space becomes "%20" and "é", two bytes in UTF-8,
        // "%C3%A9".
        if (std::isalnum(u) || std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// What the server answered, as the transfer's trace shows it: its last
// reply and the command (its first word only: a login's is secret) it answered.
struct SMTPDialogue {
    std::string command;
    std::string reply;
    std::string refused;  // the reply of 400 or more, with its command
    std::string refusedCommand;

    // libcurl's trace callback, static because a C function pointer is expected; the object comes
    // back through self. data has no final zero, hence the view with its size.
    static int Hear(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        auto& d = *static_cast<SMTPDialogue*>(self);
        const std::string_view text(data, size);
        if (type == CURLINFO_HEADER_OUT) {
            d.command = std::string(text.substr(0, text.find_first_of(" \r\n")));
            // Capitals, so that Describe can compare with "RCPT" and "MAIL" whatever the case
            // sent.
            for (char& ch : d.command)
                ch = char(std::toupper(static_cast<unsigned char>(ch)));
        } else if (type == CURLINFO_HEADER_IN) {
            std::string line(text);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
                line.pop_back();
            // A reply of several lines ("250-...") is read whole.
            d.reply = line.size() > 3 && line[3] == '-' && !d.reply.empty() && d.reply.compare(0, 3, line, 0, 3) == 0
                          ? d.reply + " " + line.substr(4)
                          : line;
            // SMTP refusals start with 4 (temporary) or 5 (permanent). They are copied aside with
            // their command, since a later exchange such as QUIT overwrites the current pair.
            if (!d.reply.empty() && (d.reply[0] == '4' || d.reply[0] == '5')) {
                d.refused = d.reply;
                d.refusedCommand = d.command;
            }
        }
        return 0;
    }

    // What failed, in French, with the server's own words when it refused.
    std::string Describe(CURLcode code, const std::string& server, const std::string& from,
                         const std::string& to) const
    {
        const std::string host = "Le serveur d'envoi " + server;
        std::string said;
        switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            said = host + " est injoignable";
            break;
        case CURLE_OPERATION_TIMEDOUT:
            // Silence from the start is told apart from a server that had replied at least once
            // and then stopped.
            said = refused.empty() && reply.empty() ? host + " est injoignable" : host + " ne r\xC3\xA9pond plus";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            said = "Le certificat du serveur d'envoi " + server + " n'est pas reconnu";
            break;
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR:
            // The literal is split because a hex escape swallows every hex digit after it: the "c"
            // or "e" that follows would become part of the escape.
            said = host + " refuse la connexion s\xC3\xA9" "curis\xC3\xA9" "e";
            break;
        case CURLE_LOGIN_DENIED:
            said = host + " a refus\xC3\xA9 l'identifiant ou le mot de passe";
            break;
        default:
            // The remaining codes say little about the cause, so the refused command decides: RCPT
            // blames the recipient, MAIL the sender, another one the message. Without a refusal
            // only a general failure is reported.
            if (refusedCommand == "RCPT")
                said = "Le serveur d'envoi a refus\xC3\xA9 le destinataire " + to;
            else if (refusedCommand == "MAIL")
                said = "Le serveur d'envoi a refus\xC3\xA9 l'exp\xC3\xA9" "diteur " + from;
            else if (!refused.empty())
                said = "Le serveur d'envoi a refus\xC3\xA9 le message";
            else
                said = "L'envoi par le serveur " + server + " a \xC3\xA9" "chou\xC3\xA9";
            break;
        }
        if (!refused.empty())
            said += " : " + refused;
        return said + ".";
    }
};

// These deleters call libcurl's own release functions, so an early return in Send frees what was
// built so far.
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

bool Append(std::unique_ptr<curl_slist, ListDeleter>& list, const std::string& line)
{
    // The line is copied. On failure null comes back and the old list is intact, still owned by
    // the caller's pointer.
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown)
        return false;
    (void)list.release();
    // Ownership was given up first because grown is usually the same head as before; reset would
    // otherwise free the list it is about to hold.
    list.reset(grown);
    return true;
}

} // namespace

// Keeps the source, not an account: each Send asks it again, so changed settings apply to the next
// message.
CPSMTPMailSender::CPSMTPMailSender(AccountSource account, std::string caFile)
    : fAccount(std::move(account)), fCAFile(std::move(caFile))
{
}

// Accepts a bare address, a name followed by an address in angle brackets, and the same with the
// name in quotes. out is emptied first but may be partly filled when the answer is false.
bool CPSMTPMailSender::ParseMailbox(std::string_view text, CPMailbox& out)
{
    out = {};
    if (HasControl(text))
        return false;
    text = Trim(text);
    if (!text.empty() && text.back() == '>') {
        // Searched from the end, so a "<" inside a quoted name isn't taken for the start of the
        // address.
        const size_t open = text.rfind('<');
        if (open == std::string_view::npos)
            return false;
        out.address = std::string(Trim(text.substr(open + 1, text.size() - open - 2)));
        std::string_view phrase = Trim(text.substr(0, open));
        if (phrase.size() >= 2 && phrase.front() == '"' && phrase.back() == '"') {
            phrase = phrase.substr(1, phrase.size() - 2);
            for (size_t i = 0; i < phrase.size(); ++i) {
                // A backslash gives way to the character after it, so \" becomes a plain quote;
                // one at the very end is kept.
                if (phrase[i] == '\\' && i + 1 < phrase.size())
                    ++i;
                out.name += phrase[i];
            }
        } else {
            // Unquoted, these would make a second mailbox or a route.
            if (phrase.find_first_of("<>@,;:\"") != std::string_view::npos)
                return false;
            out.name = std::string(phrase);
        }
    } else {
        out.address = std::string(text);
    }
    return IsAddress(out.address);
}

// used is the number of characters already on the line, the header's name included. Printable
// ASCII is returned as it is, without folding.
std::string CPSMTPMailSender::EncodeHeaderText(std::string_view utf8, size_t used)
{
    if (IsPrintableAscii(utf8))
        return std::string(utf8);
    std::string out;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // The longest run of whole characters that fits one word on its line:
        // the first after what is used, the others after the folding space.
        const size_t limit = out.empty() && WordBytes(used) >= 3 ? WordBytes(used) : WordBytes(1);
        // For a subject, used is 9: the first word takes up to 39 bytes and later ones up to 45. A
        // two-byte letter that would start on the 39th byte moves whole to the next word, as RFC
        // 2047 wants no character split between words.
        size_t end = pos;
        while (end < utf8.size()) {
            char32_t c;
            size_t count = 1;
            if (!CPDecodeUTF8(utf8, end, c, count))
                count = 1;
            if (end + count - pos > limit)
                break;
            end += count;
        }
        // Guarantees progress: a pass that took nothing would repeat forever.
        if (end == pos)
            end = pos + 1;
        const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data() + pos);
        // Mail readers drop the fold between neighbouring encoded words, so it adds no blank to
        // the text.
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + CPEncodeBase64(std::span<const uint8_t>(bytes, end - pos), false) + "?=";
        pos = end;
    }
    return out;
}

std::string CPSMTPMailSender::FormatMailbox(const CPMailbox& mailbox, size_t used)
{
    const std::string address = "<" + mailbox.address + ">";
    if (mailbox.name.empty())
        return address;
    // Three forms, tried in order: encoded words for text outside ASCII, the bare name when its
    // characters allow it, and otherwise a quoted string.
    if (!IsPrintableAscii(mailbox.name)) {
        const std::string name = EncodeHeaderText(mailbox.name, used);
        const size_t fold = name.rfind("\r\n");
        // Length of the last line only. With 100 characters and the last fold at 70, the two of
        // the line end are taken off and 28 remain, the folding space among them.
        const size_t last = fold == std::string::npos ? used + name.size() : name.size() - fold - 2;
        // The address after the words, on their line while it holds 76 characters.
        return name + (last + 1 + address.size() > kLineWidth ? "\r\n " : " ") + address;
    }
    if (IsPlainPhrase(mailbox.name))
        return mailbox.name + " " + address;
    std::string quoted = "\"";
    for (char c : mailbox.name) {
        // The reverse of the unquoting in ParseMailbox, so a name survives the round trip.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\" " + address;
}

std::string CPSMTPMailSender::CanonicalLineEnds(std::string_view text)
{
    std::string out;
    // Room for about one added byte in 32; a text with more line ends merely makes the string
    // grow.
    out.reserve(text.size() + text.size() / 32);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // An LF right after a CR is skipped, so an existing CRLF isn't doubled: "a\r\nb",
            // "a\rb" and "a\nb" give the same result.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

bool CPSMTPMailSender::MakeHeaders(const CPMailMessage& message, std::string_view date,
                                   std::vector<std::string>& out, std::string& fromAddress, std::string& toAddress)
{
    // Emptied before the checks, so a refusal leaves no lines from an earlier call.
    out.clear();
    CPMailbox from, to;
    // A CR or LF would start a header of the caller's text's choosing: refused.
    if (HasControl(message.subject) || !ParseMailbox(message.sender, from) || !ParseMailbox(message.recipient, to))
        return false;
    fromAddress = from.address;
    toAddress = to.address;
    // 6, 4 and 9 are the lengths of "From: ", "To: " and "Subject: ", the room already taken on
    // each first line. Change a label and its number must follow.
    out.push_back("From: " + FormatMailbox(from, 6));
    out.push_back("To: " + FormatMailbox(to, 4));
    out.push_back("Subject: " + EncodeHeaderText(message.subject, 9));
    out.push_back("Date: " + std::string(date));
    out.push_back("Message-ID: " + MakeMessageID(fromAddress));
    return true;
}

std::string CPSMTPMailSender::MakeMessageID(std::string_view fromAddress)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string left;
    // Four 32-bit draws written as eight digits each, highest first, give 32 hex digits; leading
    // zeros are kept, so 0x1F becomes "0000001f".
    for (int i = 0; i < 4; ++i) {
        const uint32_t bits = random();
        for (int shift = 28; shift >= 0; shift -= 4)
            left += kHex[(bits >> shift) & 15];
    }
    left += "." + std::to_string(std::time(nullptr));
    const size_t at = fromAddress.rfind('@');
    const std::string_view domain = at == std::string_view::npos ? std::string_view("quillmont.invalid")
                                                                : fromAddress.substr(at + 1);
    return "<" + left + "@" + std::string(domain) + ">";
}

bool CPSMTPMailSender::Send(const CPMailMessage& message)
{
    fLastError.clear();
    CPSMTPAccount account;
    // Calling an empty std::function would throw; without a source the account keeps its defaults.
    if (fAccount)
        fAccount(account);
    // Replaces the server's name alone; port and login remain the account's.
    if (!message.server.empty())
        account.server = message.server;
    std::string host;
    // Must pass before the URL is put together, since the host goes into it unescaped.
    if (!HostForURL(account.server, host) || account.port <= 0 || account.port > 65535) {
        fLastError = "Aucun serveur d'envoi utilisable n'est r\xC3\xA9gl\xC3\xA9.";
        return false;
    }
    std::vector<std::string> headers;
    std::string fromAddress, toAddress;
    if (!MakeHeaders(message, RFC5322Date(std::time(nullptr)), headers, fromAddress, toAddress)) {
        fLastError = "Une adresse ou l'objet du message ne peut figurer dans son en-t\xC3\xAAte.";
        return false;
    }

    CPCurlInitOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        fLastError = "L'envoi n'a pu commencer.";
        return false;
    }
    CURL* c = curl.get();
    // On port 465 TLS starts with the first byte; on other ports the session opens in plain text
    // and moves to TLS through STARTTLS.
    const bool implicitTLS = account.port == 465;
    const std::string url = std::string(implicitTLS ? "smtps://" : "smtp://") + host + ":" +
                            std::to_string(account.port) + "/";
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Keeps libcurl from using signals for its timeouts, which would not suit a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kTransferSeconds);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate carry the name of the server connected to, not only that it
    // be valid.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!fCAFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, fCAFile.c_str());
    // A login goes over TLS or not at all; without one STARTTLS is still
    // taken when offered, and then its certificate must hold.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(account.authentication ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    if (account.authentication) {
        curl_easy_setopt(c, CURLOPT_USERNAME, account.login.c_str());
        // libcurl keeps its own copy; this one is wiped at once.
        std::string password(account.password.View());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
        CPWipeString(password);
    }
    // The envelope uses the bare addresses in angle brackets; display names appear only in the
    // headers.
    const std::string mailFrom = "<" + fromAddress + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, ListDeleter> recipients, headerList;
    if (!Append(recipients, "<" + toAddress + ">")) {
        fLastError = "M\xC3\xA9moire insuffisante.";
        return false;
    }
    // libcurl keeps the pointer and doesn't copy the list, so it has to live until the transfer
    // ends. The same goes for the headers.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    for (const std::string& line : headers)
        if (!Append(headerList, line)) {
            fLastError = "M\xC3\xA9moire insuffisante.";
            return false;
        }
    // With a MIME body these lines open the mail, and libcurl adds the MIME headers itself.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    // Quoted-printable keeps a CRLF as a line break, while a lone LF would be encoded as a
    // character.
    const std::string body = CanonicalLineEnds(message.body);
    curl_mime_data(text, body.data(), body.size());
    curl_mime_type(text, "text/plain; charset=UTF-8");
    curl_mime_encoder(text, "quoted-printable");
    for (const CPFileSpec& file : message.attachments) {
        const std::string path = CPFileSpecToUTF8Path(file);
        const std::string name = CPGetUTF8FileName(file, true);
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // Fails here for a file that can't be reached, before anything is sent; the contents are
        // read only during the transfer.
        if (curl_mime_filedata(part, path.c_str()) != CURLE_OK) {
            fLastError = "La pi\xC3\xA8" "ce jointe " + name + " est illisible.";
            return false;
        }
        curl_mime_encoder(part, "base64");
        // A plain ASCII name without quotes keeps the file name libcurl took from the path.
        if (!IsPrintableAscii(name) || name.find('"') != std::string::npos) {
            // No raw UTF-8 in the part's header: the name in RFC 2231's form.
            curl_mime_filename(part, nullptr);
            std::unique_ptr<curl_slist, ListDeleter> partHeaders;
            if (!Append(partHeaders, "Content-Disposition: attachment; filename*=UTF-8''" + PercentEncoded(name))) {
                fLastError = "M\xC3\xA9moire insuffisante.";
                return false;
            }
            // The last argument hands the list to the part, which frees it later; hence release
            // and not get.
            curl_mime_headers(part, partHeaders.release(), 1);
        }
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // The server's replies and the names of the commands they answer, to
    // tell the user what was refused; nothing of what is sent is kept.
    SMTPDialogue dialogue;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &SMTPDialogue::Hear);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &dialogue);
    // The trace callback is called only in verbose mode, and with it set libcurl prints nothing to
    // the standard error stream.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    // Success means that the server took the message over, not that it reached the recipient's
    // mailbox.
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        fLastError = dialogue.Describe(code, account.server, fromAddress, toAddress);
        return false;
    }
    return true;
}
