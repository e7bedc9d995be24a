/*
 * Mails the third parties of a list, from a choice of ids to one filled message each. Start turns
 * the ids into recipients, keeps the ids in fMailed and opens the compose dialog, whose callback
 * leads to Send. Send pairs each kept id with the recipient at the same position, reads the record
 * again and hands both to QLMSendFilledMail, which asks the variables provider for the values. The
 * order of fMailed and of the recipients must therefore stay the same from Start to Send.
 */
#include "group/QLMUserTiersMail.h"

#include "core/CPAlerts.h"
#include "core/CPMail.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

namespace {

constexpr int16_t kTiersMailVariables = 642;
// Positions in list 642. The constructor passes the first and the last as a range, so a variable
// added at either end needs the bounds moved too, and a branch in GetVariableValue.
enum : int16_t { kVarNom = 11, kVarPrenom = 12, kVarNomComplet = 13, kVarEmail = 14 };
constexpr int16_t kTiersMailTemplatesFolder = 24; // "Emails tiers"

// Only the blank is trimmed, at both ends.
std::string TrimBlanks(std::string_view text)
{
    // For "  a b " first is 2 and last is 4, so 3 characters are kept: "a b". Text made of blanks
    // alone finds no first character and gives an empty string.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

QLMUserTiersMailVarProvider::QLMUserTiersMailVarProvider(QLMUserPreferences& group, const UserTiers* tiers)
    : CPVariablesProvider(nullptr, kTiersMailVariables, kVarNom, kVarEmail), fGroup(group), fTiers(tiers)
{
}

bool QLMUserTiersMailVarProvider::GetVariableValue(ConstStringPtr name, bool, StringPtr value)
{
    // Without a record no variable has a value; false tells the caller that the name was not
    // answered.
    if (!fTiers)
        return false;
    const UserTiers& t = *fTiers;
    std::string text;
    if (CPMatchesListItemName(name, kTiersMailVariables, kVarNom)) {
        text = t.TextView(UserTiers::nom);
    } else if (CPMatchesListItemName(name, kTiersMailVariables, kVarPrenom)) {
        text = t.TextView(UserTiers::prenom);
    } else if (CPMatchesListItemName(name, kTiersMailVariables, kVarNomComplet)) {
        text = t.TextView(UserTiers::prenom);
        // The blank goes in only after a first name, so a third party with just a nom gets no
        // leading blank.
        if (!text.empty() && text.size() < 255)
            text += ' ';
        text += t.TextView(UserTiers::nom);
    } else if (CPMatchesListItemName(name, kTiersMailVariables, kVarEmail)) {
        text = t.TextView(UserTiers::email);
    } else {
        return false;
    }
    // A Pascal string holds its length in one byte, so a longer value, such as two long names
    // joined, is cut at 255 bytes.
    CPSetPString(value, text.substr(0, 255));
    return true;
}

bool QLMSendFilledMail(ConstStringPtr from, std::string_view subject, const QLMMailRecipient& recipient, Handle body,
                       const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                       CPVariablesProvider& variables, bool copyToSender)
{
    // A null body becomes an empty one, so a message without text can still go out.
    CPStackHandle empty("", 0);
    // The filling is done on a copy because Send passes the same body for each recipient; filled
    // in place, it would carry the first third party's values into the next messages.
    CPStackHandle message(CPReplaceVariablesInHandle(body ? body : empty.GetHandle(), false, &variables, '<', '>'));
    if (!message.GetHandle())
        return false;
    Str255 title = {0}, to = {0};
    CPSetPString(title, std::string(subject));
    CPReplaceVariables(title, false, &variables, '<', '>');
    // Cleaned after the variables are filled in, so that text coming from the record goes through
    // Clean as well as the typed subject.
    CPSetPString(title, QLMReglementEmails::Clean(CPPStringView(title)));
    CPSetPString(to, QLMReglementEmails::Clean(recipient.address.View()));
    CPArray_T<CPFileSpec> attachments;
    // With enclosures marked 0, 2 and 3, the recipient at position 2 gets the first two.
    for (const QLMMailEnclosure& enclosure : enclosures)
        if (enclosure.recipient == 0 || enclosure.recipient == recipient.position)
            attachments.AddItem(enclosure.file);
    // The lambda takes the address as its parameter, so the sender's copy reuses the same title,
    // body and attachments as the recipient's message.
    return QLMReglementEmails::SendWithSendersCopy(from, to, copyToSender, [&](ConstStringPtr address) {
        return CPSendMail(from, address, title, message.GetHandle(), smtp.server.GetPtr(), smtp.authentication,
                          attachments.GetCount() ? &attachments : nullptr, kCPMailMacRoman);
    });
}

bool QLMUserTiersMailing::MakeRecipient(ConstStringPtr name, const UserTiers& tiers, std::string& out)
{
    const std::string email = TrimBlanks(tiers.TextView(UserTiers::email));
    if (email.empty())
        return false;
    std::string display;
    const std::string_view nom = tiers.TextView(UserTiers::nom), prenom = tiers.TextView(UserTiers::prenom);
    // "Anne" and "Durand" give "Anne Durand", and a nom alone stands by itself. Without a nom the
    // record's name is used, even if there is a prenom.
    if (!nom.empty())
        display = prenom.empty() ? std::string(nom) : std::string(prenom) + " " + std::string(nom);
    else
        display = std::string(CPPStringView(name));
    // Line breaks never reach the headers; a name that needs it is quoted.
    out = QLMReglementEmails::MakeRecipient(display, email);
    return !out.empty();
}

bool QLMUserTiersMailing::Start(const std::vector<ResID>& ids)
{
    CPResourceSet* set = fGroup.GetTiersSet();
    // Kept before the checks, so a Start that fails also replaces the ids of the previous mailing.
    fMailed = ids;
    if (!set || ids.empty())
        return false;
    std::vector<CPPString> recipients;
    for (ResID id : ids) {
        Str255 name;
        UserTiers tiers;
        // Set to defaults first because the result of the read is not tested.
        InitUserTiers(tiers);
        set->GetResourceName(id, name);
        set->TryReadResource(id, &tiers, int32_t(sizeof(tiers)));
        std::string recipient;
        // One missing address stops the whole mailing. Skipping that third party would leave fewer
        // recipients than kept ids, and Send refuses to pair lists of different lengths.
        if (!MakeRecipient(name, tiers, recipient)) {
            Str255 note;
            CPSetPString(note, "Le tiers ^1 n'a pas d'email !");
            CPReplaceParam(note, '1', name);
            CPShowAlert(note);
            return false;
        }
        CPPString text;
        text.Append(recipient);
        recipients.push_back(text);
    }
    QLMMailServices* services = QLMGetMailServices();
    if (!services)
        return false;
    QLMUserAddress company{};
    fGroup.GetUserAddress(company);
    QLMSMTPSettings smtp;
    services->GetSMTPSettings(smtp);
    QLMSendMailRequest request;
    request.title.Append("Envoi d'emails");
    request.sender.Append(QLMReglementEmails::Clean(company.TextView(QLMUserAddress::email)));
    request.recipients = recipients;
    request.hasTemplatesFolder = fGroup.GetFolderSpec(kTiersMailTemplatesFolder, request.templatesFolder);
    // The request holds plain pointers to smtp and to this object, so both must stay alive as long
    // as the service uses them.
    request.smtp = &smtp;
    request.context = this;
    request.callback = &QLMUserTiersMailing::SendCallback;
    return services->RunSendMailDialog(request);
}

void QLMUserTiersMailing::SendCallback(void* context, ConstStringPtr sender, ConstStringPtr subject,
                                       const std::vector<QLMMailRecipient>& recipients, Handle body,
                                       const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                                       bool copyToSender)
{
    // The cast relies on Start having put a QLMUserTiersMailing in context. The count returned by
    // Send is dropped here, as Send has already shown it.
    static_cast<QLMUserTiersMailing*>(context)->Send(sender, subject, recipients, body, enclosures, smtp, copyToSender);
}

int QLMUserTiersMailing::Send(ConstStringPtr sender, ConstStringPtr subject,
                              const std::vector<QLMMailRecipient>& recipients, Handle body,
                              const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                              bool copyToSender)
{
    int sent = 0;
    CPResourceSet* set = fGroup.GetTiersSet();
    // If the dialog returns more or fewer recipients than were kept, positions no longer identify
    // third parties, and a message could carry someone else's values.
    if (set && !recipients.empty() && recipients.size() == fMailed.size()) {
        Str255 from = {0};
        CPSetPString(from, QLMReglementEmails::Clean(CPPStringView(sender)));
        const std::string subjectText = QLMReglementEmails::Clean(CPPStringView(subject));
        for (size_t i = 0; i < fMailed.size(); ++i) {
            const ResID id = fMailed[i];
            if (id == 0 || !set->HasResource(id))
                continue; // gone since the dialog opened
            // The variables come from the record as it is now, while the address is the one the
            // dialog returned in recipients[i].
            UserTiers tiers;
            InitUserTiers(tiers);
            set->TryReadResource(id, &tiers, int32_t(sizeof(tiers)));
            QLMUserTiersMailVarProvider variables(fGroup, &tiers);
            if (QLMSendFilledMail(from, subjectText, recipients[i], body, enclosures, smtp, variables, copyToSender))
                ++sent;
        }
    }
    // Shown even when nothing went out, with 0 if the lists did not match.
    QLMReglementEmails::ShowSentCount(sent);
    return sent;
}
