/*
 * Checks, addresses, fills and sends one payment notice for each selected operation. Check tells
 * the user about the first operation that cannot get a notice; MakeRecipients builds the addresses
 * together with the rows they come from, and the two lists must keep the same order up to Send.
 * Send reads each operation and its third party again, fills the template through FillBody and
 * GetVariable, and counts the messages that went, which ShowSentCount reports. Third parties are
 * looked up here without the group fallback, so the steps agree on who has an address. The mail
 * services are one pointer shared by the whole program.
 */
#include "account/payments/QLMReglementEmails.h"

#include "account/QLMCompte.h"
#include "account/payments/QLMPaymentStrings.h"
#include "core/CPAlerts.h"
#include "core/CPMail.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

namespace {

// Null until services are installed, so a user of QLMGetMailServices has to test it. The object
// must stay alive until it is replaced or removed; the previous pointer is returned so that it can
// be put back.
QLMMailServices* gMailServices = nullptr;

std::string Message(int16_t index, std::string_view param)
{
    Str255 message = {0}, text = {0};
    GetAppListString(kQLMPaymentList, index, message);
    // A Pascal string holds 255 characters at most, hence the cut here and in the other texts of
    // this kind.
    CPSetPString(text, param.substr(0, 255));
    CPReplaceParam(message, '1', text);
    return std::string(CPPStringView(message));
}

bool SameName(std::string_view a, const char* b)
{
    CPPString left, right(b);
    left.Append(a);
    return CPEqualPStringsEx(left, right, false, false);
}

// RFC 5322 atext and the blanks between words: a phrase that needs no quotes.
bool IsPhraseChar(unsigned char c)
{
    if (c >= 0x80)
        return true; // encoded by the mail sender
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ')
        return true;
    // A dot, comma, parenthesis, quote or at sign is not in this set, so a name such as "Garage
    // S.A." gets quoted.
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(char(c)) != std::string_view::npos;
}

} // namespace

QLMMailServices* QLMSetMailServices(QLMMailServices* services)
{
    QLMMailServices* previous = gMailServices;
    gMailServices = services;
    return previous;
}

QLMMailServices* QLMGetMailServices() { return gMailServices; }

std::string QLMReglementEmails::Clean(std::string_view text)
{
    std::string out;
    // Line breaks go too: one left in an address or a subject would end its header line in the
    // message. The cast keeps accented bytes, which as negative chars would compare below 0x20 and
    // be lost. Trimming comes last because a removed character can uncover a space.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return QLMPaymentTrim(out);
}

std::string QLMReglementEmails::MakeRecipient(std::string_view displayName, std::string_view address)
{
    const std::string name = Clean(displayName), email = Clean(address);
    if (name.empty())
        return email.substr(0, 255);
    std::string phrase = name;
    bool plain = true;
    for (char c : name)
        plain = plain && IsPhraseChar(static_cast<unsigned char>(c));
    if (!plain) {
        phrase = "\"";
        // Inside quotes, a quote would end the name and a backslash would escape what follows, so
        // both get a backslash: Cafe "Sud" becomes "Cafe \"Sud\"".
        for (char c : name) {
            if (c == '"' || c == '\\')
                phrase += '\\';
            phrase += c;
        }
        phrase += '"';
    }
    return (phrase + " <" + email + ">").substr(0, 255);
}

bool QLMReglementEmails::Check(const QLMPaymentRows& rows, bool showAlerts) const
{
    // Stops at the first operation that fails, so at most one alert is shown. Rows that are not
    // operations are skipped, and a selection without any operation passes.
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        Operation op;
        if (!fSource.ReadOperation(row, op))
            continue;
        std::string failure;
        QLMPaymentTiers tiers;
        const std::string_view libelle = op.TextView(Operation::libelle);
        // Id 0 is tested first: FindTiers fails on it as well, and the user would read that the
        // third party is missing rather than that none was chosen.
        if (op.Get(Operation::tiers) == 0)
            failure = Message(kQLMCheckNoTiers, libelle);
        else if (!fSource.FindTiers(op, tiers, false))
            failure = Message(kQLMCheckTiersMissing, libelle);
        else if (Clean(tiers.record.TextView(UserTiers::email)).empty())
            failure = Message(kQLMNoticeNoEmail, tiers.name);
        if (failure.empty())
            continue;
        if (showAlerts) {
            Str255 text = {0};
            CPShowAlert(CPSetPString(text, failure.substr(0, 255)));
        }
        return false;
    }
    return true;
}

bool QLMReglementEmails::MakeRecipients(const QLMPaymentRows& rows, std::vector<CPPString>& recipients,
                                        QLMPaymentRows& noticeRows) const
{
    // Both lists are emptied before rows is read, so noticeRows must not be the same array as
    // rows. They are filled as the loop goes and are meant to be used only after a true result.
    recipients.clear();
    noticeRows.RemoveAllItems();
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        Operation op;
        if (!fSource.ReadOperation(row, op))
            continue;
        QLMPaymentTiers tiers;
        if (op.Get(Operation::tiers) == 0 || !fSource.FindTiers(op, tiers, false))
            return false;
        const UserTiers& t = tiers.record;
        const std::string email = Clean(t.TextView(UserTiers::email));
        if (email.empty())
            return false;
        const std::string_view prenom = t.TextView(UserTiers::prenom), nom = t.TextView(UserTiers::nom);
        std::string display;
        // Without a last name the third party's own name is shown, even if there is a first name.
        // MakeRecipient cleans and trims the result.
        if (nom.empty())
            display = tiers.name;
        else if (prenom.empty())
            display = std::string(nom);
        else
            display = std::string(prenom) + " " + std::string(nom);
        CPPString recipient;
        recipient.Append(MakeRecipient(display, email));
        recipients.push_back(recipient);
        // Row i of the notices belongs to recipient i: rows that give none are not kept.
        noticeRows.AddItem(row);
    }
    return true;
}

bool QLMReglementEmails::GetVariable(std::string_view name, const Operation& op, const UserTiers& tiers,
                                     std::string& out) const
{
    const std::string_view prenom = tiers.TextView(UserTiers::prenom), nom = tiers.TextView(UserTiers::nom);
    // A name that matches none of these leaves out untouched and returns false, which makes
    // FillBody keep the tag as plain text. A new variable needs only a branch here.
    if (SameName(name, "NOFACTURE")) {
        out = std::string(op.TextView(Operation::noPiece));
    } else if (SameName(name, "MONTANT")) {
        QLMCompteGroup* group = fSource.GetCompte().GetGroup();
        Str255 text = {0};
        // Formatted with the group's decimals and separator; an account without a group gets two
        // decimals and no separator.
        CPNumberToPString(text, group ? group->GetDecimals() : 2, group && group->UsesThousandsSeparator(),
                          op.Get(Operation::montant));
        out = std::string(CPPStringView(text));
    } else if (SameName(name, "NOM")) {
        out = std::string(nom);
    } else if (SameName(name, "PRENOM")) {
        out = std::string(prenom);
    } else if (SameName(name, "NOM_COMPLET")) {
        // The space is added only after a first name, so a company with just a last name does not
        // begin with a blank.
        out = (std::string(prenom) + (prenom.empty() ? "" : " ") + std::string(nom)).substr(0, 255);
    } else {
        return false;
    }
    return true;
}

std::string QLMReglementEmails::FillBody(std::string_view body, const Operation& op, const UserTiers& tiers) const
{
    std::string out;
    size_t p = 0;
    while (p < body.size()) {
        const size_t open = body.find('<', p);
        if (open == std::string_view::npos)
            break;
        // The search also stops at another '<' or a line end, so a stray '<' cannot swallow a
        // later tag. With NOM worth "X", "a<b<NOM>" first copies "a<", then finds the tag at 3 to
        // 7 and gives "a<bX".
        const size_t close = body.find_first_of("<>\r\n", open + 1);
        std::string value;
        if (close != std::string_view::npos && body[close] == '>' &&
            GetVariable(body.substr(open + 1, close - open - 1), op, tiers, value)) {
            out.append(body.substr(p, open - p));
            // The value goes straight to the output and is not searched again, so a '<' within it
            // is never taken for a tag.
            out += value;
            p = close + 1;
        } else {
            // Only the text up to and including this '<' is copied. Moving p just past it lets the
            // loop advance and still find a tag that starts right after.
            out.append(body.substr(p, open + 1 - p));
            p = open + 1;
        }
    }
    out.append(body.substr(p));
    return out;
}

int QLMReglementEmails::Send(const QLMPaymentRows& noticeRows, ConstStringPtr sender, ConstStringPtr subject,
                             const std::vector<QLMMailRecipient>& recipients, Handle body,
                             const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                             const Deliver& deliver, bool copyToSender) const
{
    // Rows and recipients are paired by index, so nothing is sent when the counts differ; a shift
    // would mail one party's amounts to another. The test also keeps recipients[i - 1] in range.
    if (noticeRows.GetCount() == 0 || noticeRows.GetCount() != recipients.size())
        return 0;
    std::string bodyText;
    if (body) {
        // Locked because a handle's block can move in memory. The text is copied into a string, so
        // the lock ends before any sending starts; a null handle gives an empty body.
        CPHandleLock lock(body);
        bodyText.assign(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(body));
    }
    Str255 from = {0}, title = {0};
    CPSetPString(from, Clean(CPPStringView(sender)));
    CPSetPString(title, Clean(CPPStringView(subject)));
    int sent = 0;
    for (uint32_t i = 1; i <= noticeRows.GetCount(); ++i) {
        ListDataItem row;
        noticeRows.GetItem(i, row);
        const QLMMailRecipient& recipient = recipients[i - 1];
        Operation op;
        QLMPaymentTiers tiers;
        // The dialog came in between: a row whose operation or third party can no longer be read
        // is passed over and not counted.
        if (!fSource.ReadOperation(row, op) || op.Get(Operation::tiers) == 0 || !fSource.FindTiers(op, tiers, false))
            continue;
        const std::string filled = FillBody(bodyText, op, tiers.record);
        // The string is declared before the handle built on it, so it is still alive when the
        // handle is destroyed.
        CPStackHandle message(filled.data(), uint32_t(filled.size()));
        // Enclosures of no recipient go with every message.
        CPArray_T<CPFileSpec> attachments;
        // Enclosures follow the position the dialog gave the recipient, not the index of this
        // loop.
        for (const QLMMailEnclosure& enclosure : enclosures)
            if (enclosure.recipient == 0 || enclosure.recipient == recipient.position)
                attachments.AddItem(enclosure.file);
        Str255 to = {0};
        CPSetPString(to, Clean(recipient.address.View()));
        const CPArray_T<CPFileSpec>* enclosed = attachments.GetCount() > 0 ? &attachments : nullptr;
        // Captures this turn's locals by reference, so it must not be kept beyond the turn. The
        // recipient's message and the sender's copy both go through it and thus carry the same
        // subject, body and enclosures.
        const auto send = [&](ConstStringPtr address) {
            return deliver ? deliver(from, address, title, message.GetHandle(), enclosed)
                           : CPSendMail(from, address, title, message.GetHandle(), smtp.server, false, enclosed, 30);
        };
        if (SendWithSendersCopy(from, to, copyToSender, send))
            ++sent;
    }
    return sent;
}

bool QLMReglementEmails::SendWithSendersCopy(ConstStringPtr from, ConstStringPtr to, bool copyToSender,
                                             const std::function<bool(ConstStringPtr to)>& send)
{
    // The recipient comes first: if that message fails, the sender gets no copy of something that
    // never went. The result of the copy is ignored, so its failure does not change the count.
    if (!send(to))
        return false;
    if (copyToSender && from[0] != 0)
        send(from);
    return true;
}

void QLMReglementEmails::ShowSentCount(int count)
{
    Str255 text = {0};
    // None, one and several have separate sentences; only the last has a number to fill in.
    if (count == 0) {
        GetAppListString(kQLMPaymentList, kQLMNoticeNoneSent, text);
    } else if (count == 1) {
        GetAppListString(kQLMPaymentList, kQLMNoticeOneSent, text);
    } else {
        Str255 number = {0};
        GetAppListString(kQLMPaymentList, kQLMNoticeManySent, text);
        CPReplaceParam(text, '1', CPNumToPString(count, number));
    }
    // Why a message was refused, on the next line: the server's own reply with it.
    const std::string failure = CPTakeMailFailure();
    if (!failure.empty())
        CPSetPString(text, (std::string(CPPStringView(text)) + "\r" + CPUTF8ToMacRomanBytes(failure)).substr(0, 255));
    // Mails that went are news; none sent, or one refused, a warning.
    if (count > 0 && failure.empty())
        CPShowNote(text);
    else
        CPShowAlert(text);
}
