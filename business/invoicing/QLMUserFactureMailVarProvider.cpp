// The sales documents' reminders and e-mails: one reminder letter a selected
// document, made from a template of the group's "Relances" and counted in the
// document; one e-mail a selected document, to its client with its document
// file, sent once the compose dialog is confirmed with the document's
// variables filled in.
#include "business/invoicing/QLMUserFactureMailVarProvider.h"

#include "account/QLMDocTemplateChooser.h"
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPMail.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/Facture.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserTiersMail.h"
#include "storage/CPResourceSet.h"

#include <string>

namespace {

using H = FactureHeader;

// The list whose items hold the variables' names. GetVariableValue compares a name with its items
// by number, so the enum below must keep the order of the list: a value inserted in the middle
// would give each later variable the value of its neighbour.
constexpr int16_t kMailVariables = 642;
enum : int16_t {
    kVarNoDevis = 1,
    kVarDateDevis,
    kVarNoBL,
    kVarDateBL,
    kVarNoFacture,
    kVarDateFacture,
    kVarNoDocument,
    kVarDateDocument,
    kVarTotalHT,
    kVarTotalTTC,
    kVarNom,
    kVarPrenom,
    kVarNomComplet,
    kVarEmail,
};
// "Certains éléments ne sont pas des factures…", "Générer ^1 lettre(s) de relance ?", "^1 - Relance ^2".
constexpr int16_t kReminderTexts = 606, kNotInvoicesNote = 26, kRemindersQuestion = 27, kReminderName = 28;
constexpr int16_t kReminderTemplates = 21, kDocumentMailTemplates = 23;

// The record is initialised before the read and the read's answer is not looked at, so a client
// that cannot be read comes back with its initial fields instead of an error. Callers test
// HasResource first when a missing client matters to them.
UserTiers ReadTiers(CPResourceSet& set, ResID id)
{
    UserTiers tiers;
    InitUserTiers(tiers);
    set.TryReadResource(id, &tiers, int32_t(sizeof(tiers)));
    return tiers;
}

// The document's number for its stage; empty for any other state.
std::string NumberOf(const FactureHeader& h)
{
    // The bytes come back as the header stores them, in Mac Roman: GenerateReminders converts them
    // before it tests them as a file name, while the notes and the letter's name put them into
    // Pascal strings unchanged.
    switch (h.Get(H::etat)) {
    case kEtatDevis: return std::string(h.TextView(H::no_devis));
    case kEtatBonLivraison: return std::string(h.TextView(H::no_bl));
    case kEtatFacture: return std::string(h.TextView(H::numero));
    default: return {};
    }
}

// A number names a file only as one path component.
bool IsOneFileName(std::string_view name)
{
    // A number such as "F-12" passes; "2024/15" does not, since the slash would point into a
    // folder named 2024. The colon and the null byte are refused too, as are "." and "..", which
    // name folders. GenerateReminders makes no letter for a refused number.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find(':') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The documents' notes start with the document named by its stage.
constexpr const char* kStages[] = {"Le devis ^1", "Le bon de livraison ^1", "La facture ^1"};

// Only the sentence is converted from UTF-8. The parameter goes into the Pascal string as it is,
// so it must already be in that encoding, as the results of NumberOf and the clients' resource
// names are.
void ShowNote(const std::string& utf8, const std::string& param)
{
    Str255 note, value;
    CPUTF8StringToPString(utf8.c_str(), note);
    CPReplaceParam(note, '1', CPSetPString(value, param));
    CPShowAlert(note);
}

} // namespace

// The header is kept as a pointer and read again at each variable, so it must outlive the
// provider. SendPreparedMails declares both in the same turn of its loop, the header first. The
// range given to the base class starts at item 5, yet GetVariableValue also answers items 1 to 4.
QLMUserFactureMailVarProvider::QLMUserFactureMailVarProvider(QLMUserPreferences& group, const FactureHeader* header)
    : CPVariablesProvider(nullptr, kMailVariables, kVarNoFacture, kVarEmail), fGroup(group), fHeader(header)
{
}

// False means that the name is not a variable this provider can answer, or that there is no
// header. A known variable whose field is empty still gives true with an empty text, so the two
// cases stay apart for the caller.
bool QLMUserFactureMailVarProvider::GetVariableValue(ConstStringPtr name, bool, StringPtr value)
{
    if (!fHeader)
        return false;
    const FactureHeader& h = *fHeader;
    int16_t item = 0;
    // The search stops at the first item that matches, because the loop also tests item. With no
    // match item stays 0, which no case of the switch takes, and the default answers false.
    for (int16_t n = kVarNoDevis; n <= kVarEmail && item == 0; ++n)
        if (CPMatchesListItemName(name, kMailVariables, n))
            item = n;
    const uint8_t etat = h.Get(H::etat);
    // The three helpers write into value and return true, so that a case can return their result
    // directly.
    const auto date = [value](CPDate d) {
        CPDateToPString(d, value);
        return true;
    };
    const auto text = [value](std::string_view t) {
        // A Pascal string holds 255 bytes at most after its length byte, so a longer text is cut
        // here.
        CPSetPString(value, std::string(t.substr(0, 255)));
        return true;
    };
    const auto amount = [&](double v) {
        CPNumberToPString(value, fGroup.GetDecimals(), fGroup.UsesThousandsSeparator(), v);
        return true;
    };
    switch (item) {
    case kVarNoDevis: return text(h.TextView(H::no_devis));
    case kVarDateDevis: return date(h.Get(H::date_devis));
    case kVarNoBL: return text(h.TextView(H::no_bl));
    case kVarDateBL: return date(h.Get(H::date_bl));
    case kVarNoFacture: return text(h.TextView(H::numero));
    case kVarDateFacture: return date(h.Get(H::date));
    // The text follows the document's stage: a delivery note gives its no_bl, an invoice its
    // numero. A state outside the three stages answers false before anything is written to value.
    case kVarNoDocument:
        return etat >= kEtatDevis && etat <= kEtatFacture && text(NumberOf(h));
    // Same choice of stage as for the number above, so that the number and the date in one message
    // belong to the same paper.
    case kVarDateDocument:
        if (etat == kEtatFacture)
            return date(h.Get(H::date));
        if (etat == kEtatBonLivraison)
            return date(h.Get(H::date_bl));
        return etat == kEtatDevis && date(h.Get(H::date_devis));
    case kVarTotalHT: return amount(h.Get(H::total_ht));
    case kVarTotalTTC: return amount(h.Get(H::total_ttc));
    // These four need the client's record, which is read below the switch. The others have
    // returned by then and cost no access to the clients.
    case kVarNom:
    case kVarPrenom:
    case kVarNomComplet:
    case kVarEmail: break;
    default: return false;
    }
    // The client's texts; empty when the group no longer has it.
    CPResourceSet* set = fGroup.GetTiersSet();
    const ResID client = h.Get(H::client);
    UserTiers tiers;
    InitUserTiers(tiers);
    if (set && client != 0 && set->HasResource(client))
        tiers = ReadTiers(*set, client);
    std::string out;
    if (item == kVarNom) {
        out = tiers.TextView(UserTiers::nom);
    } else if (item == kVarPrenom) {
        out = tiers.TextView(UserTiers::prenom);
    } else if (item == kVarNomComplet) {
        // The space is added only after a first name: "Marie" and "Durand" give "Marie Durand",
        // while an empty first name gives "Durand" with no space before it.
        out = tiers.TextView(UserTiers::prenom);
        if (!out.empty())
            out += ' ';
        out += tiers.TextView(UserTiers::nom);
    } else {
        out = tiers.TextView(UserTiers::email);
    }
    return text(out);
}

// ---------------------------------------------------------------------------
// Reminder letters

std::vector<std::pair<FacturesDataItem, FactureHeader>> QLMUserFactures::SelectedDocuments(
    const std::vector<long>& lines)
{
    // Lines that are not document rows, or whose header cannot be read, are left out without a
    // word, so the result can be shorter than the lines given. The order of the lines is kept.
    // Headers come through ReadHeader and may therefore be the cached ones.
    std::vector<std::pair<FacturesDataItem, FactureHeader>> out;
    for (long line : lines) {
        FacturesDataItem row;
        FactureHeader h;
        if (GetLineRow(line, row) && row.Get(FacturesDataItem::type) == kFacturesDocumentRow &&
            ReadHeader(GetRowReference(row), h))
            out.emplace_back(row, h);
    }
    return out;
}

// Works in two passes: the first notes the references and warns about the selection, the second
// makes the letters once the question and the template chooser are answered. The folder for the
// letters is obtained first, so that without one nothing is asked.
void QLMUserFactures::GenerateReminders()
{
    QLMUserPreferences& group = GetGroup();
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    CPFileSpec folder;
    if (lines.empty() || !group.GetRemindersFolder(folder))
        return;
    std::vector<uint32_t> documents;
    bool noted = false;
    for (const auto& [row, h] : SelectedDocuments(lines)) {
        documents.push_back(GetRowReference(row));
        // Shown for the first document that is not an invoice or is already settled, and not again
        // for the others. It is a notice: such documents stay in the list of references and go on
        // to the question.
        if (!noted && (h.Get(H::etat) != kEtatFacture || h.Get(H::soldee) != 0)) {
            Str255 note;
            CPShowAlert(CPGetIndString(kReminderTexts, kNotInvoicesNote, note));
            noted = true;
        }
    }
    Str255 question, count;
    CPGetIndString(kReminderTexts, kRemindersQuestion, question);
    CPReplaceParam(question, '1', CPNumToPString(int32_t(lines.size()), count));
    if (!CPAskOkCancel(question))
        return;
    CPFileSpec templ;
    CPFileSpec templates;
    if (!group.GetTemplateFolder(kReminderTemplates, templates) || !QLMHasDocTemplatesOrSay(templates) ||
        !group.ChooseTemplate(kReminderTemplates, templ, false, true))
        return;
    const std::string templateName = CPGetUTF8FileName(templ, true);
    const size_t dot = templateName.rfind('.');
    // The part of the template's name from its last dot: "Rappel.v2.docx" gives ".docx". A name
    // without a dot, or a template that is a folder, gives an empty extension.
    const std::string extension = dot == std::string::npos || CPFolderExists(templ) ? std::string()
                                                                                    : templateName.substr(dot);
    try {
        for (uint32_t reference : documents) {
            const CPDate today = CPGetCurrentDate();
            Facture document(&group);
            // The document is read again from the group by its reference, not taken from the
            // header seen before the dialogs. The copy in stored stays untouched, because
            // ChangeFacture below needs the state before the change beside the new one.
            QLMUserFacture stored;
            if (!group.ReadFacture(reference, stored))
                continue;
            document = stored;
            // The count this letter will have, used in its name and written to the document only
            // after the letter is made. A document with 2 reminders and the number F12 gives "F12
            // - Relance 3".
            const int16_t reminders = int16_t(document.header.Get(H::relances) + 1);
            // Named after the number of the document's stage; a number that is no file name makes no letter.
            const std::string number = CPMacRomanBytesToUTF8(NumberOf(document.header));
            if (!IsOneFileName(number))
                continue;
            Str255 name, value;
            CPGetIndString(kReminderTexts, kReminderName, name);
            CPReplaceParam(name, '1', CPSetPString(value, NumberOf(document.header)));
            CPReplaceParam(name, '2', CPNumToPString(reminders, value));
            CPFileSpec letter;
            // The spec of a file still to make (the call answers whether one is there); with the
            // template's extension, so that the desktop knows which application opens it.
            CPMakeFileSpecInFolderUTF8(folder, CPPStringToUTF8String(name) + extension, letter);
            // An existing letter is not overwritten, and its document is skipped without raising
            // the count.
            if (CPFileSpecIsEmpty(letter) || CPFileExists(letter))
                continue;
            // Said by the filling; the next letters, of the same template into the same folder, would fail alike.
            if (!document.MakeDocument(templ, letter))
                break;
            QLMOpenDocumentOrSayWhere(letter);
            // Set only after MakeDocument succeeded, so a letter that failed leaves the count and
            // dates as they were. The header has date fields for the first three reminders; from
            // the fourth on only the count moves.
            document.header.Set(H::relances, reminders);
            if (reminders == 1)
                document.header.Set(H::relance1, today);
            else if (reminders == 2)
                document.header.Set(H::relance2, today);
            else if (reminders == 3)
                document.header.Set(H::relance3, today);
            group.ChangeFacture(reference, stored, document);
        }
    } catch (...) {
        // The letters made before keep their counts.
        CPReportCaughtException();
    }
}

// ---------------------------------------------------------------------------
// E-mails

bool QLMUserFactures::SendDocumentsByMail()
{
    QLMUserPreferences& group = GetGroup();
    // Emptied before any test, so that an attempt which stops early leaves no rows of a former one
    // for SendPreparedMails to pair with new recipients.
    fMailRows.clear();
    std::vector<long> lines;
    GetSelectedLineNumbers(false, lines);
    CPResourceSet* set = group.GetTiersSet();
    std::vector<CPPString> recipients;
    std::vector<CPFileSpec> enclosures;
    std::vector<FacturesDataItem> prepared;
    // All or nothing: the first document without a stage, a client, an address or a file ends the
    // command before the dialog opens. The three lists are filled together at the end of each
    // turn, so the same index in each means the same document.
    for (const auto& [row, h] : SelectedDocuments(lines)) {
        const uint8_t etat = h.Get(H::etat);
        if (etat < kEtatDevis || etat > kEtatFacture)
            return false;
        const std::string number = NumberOf(h);
        const ResID client = h.Get(H::client);
        if (!set || client == 0 || !set->HasResource(client)) {
            ShowNote(std::string(kStages[etat - 1]) + " n'a pas de client associé et donc pas d'email !", number);
            return false;
        }
        Str255 name;
        set->GetResourceName(client, name);
        std::string recipient;
        if (!QLMUserTiersMailing::MakeRecipient(name, ReadTiers(*set, client), recipient)) {
            ShowNote("Le client ^1 n'a pas d'email !", std::string(CPPStringView(name)));
            return false;
        }
        // The document's own file, never another's of the same number.
        CPFileSpec file;
        if (!group.FindDocumentOfStage(etat, h, &file)) {
            ShowNote(std::string(kStages[etat - 1]) + " n'a pas de document associé !", number);
            return false;
        }
        CPPString text;
        text.Append(recipient);
        recipients.push_back(text);
        prepared.push_back(row);
        enclosures.push_back(file);
    }
    QLMMailServices* services = QLMGetMailServices();
    if (recipients.empty() || !services)
        return false;
    // Handed over only when there are recipients and a mail service. SendPreparedMails relies on
    // the rows being in the order of request.recipients.
    fMailRows = std::move(prepared);
    QLMUserAddress company{};
    group.GetUserAddress(company);
    QLMSMTPSettings smtp;
    services->GetSMTPSettings(smtp);
    QLMSendMailRequest request;
    request.title.Append(std::string_view("Envoi de documents par email"));
    request.sender.Append(QLMReglementEmails::Clean(company.TextView(QLMUserAddress::email)));
    request.recipients = std::move(recipients);
    request.enclosures = std::move(enclosures);
    // Made with no header, since the dialog needs the variables' names and not their values, and
    // kept in a member for the next time. The providers that give values are made one a message in
    // SendPreparedMails.
    if (!fMailVariables)
        fMailVariables = std::make_unique<QLMUserFactureMailVarProvider>(group, nullptr);
    request.variables = fMailVariables.get();
    request.receiveCopy = false;
    request.hasTemplatesFolder = group.GetFolderSpec(kDocumentMailTemplates, request.templatesFolder);
    // The settings are a local object passed by address, so the dialog must have finished with
    // them when RunSendMailDialog returns.
    request.smtp = &smtp;
    request.context = this;
    request.callback = [](void* context, ConstStringPtr sender, ConstStringPtr subject,
                          const std::vector<QLMMailRecipient>& to, Handle body,
                          const std::vector<QLMMailEnclosure>& files, const QLMSMTPSettings& settings,
                          bool copyToSender) {
        static_cast<QLMUserFactures*>(context)->SendPreparedMails(sender, subject, to, body, files, settings,
                                                                  copyToSender);
    };
    return services->RunSendMailDialog(request);
}

int QLMUserFactures::SendPreparedMails(ConstStringPtr sender, ConstStringPtr subject,
                                       const std::vector<QLMMailRecipient>& recipients, Handle body,
                                       const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                                       bool copyToSender)
{
    int sent = 0;
    CPResourceSet* set = GetGroup().GetTiersSet();
    // Row i is paired with recipient i, so the sizes must agree. If they differ, or nothing was
    // prepared, no mail goes out and the count shown is 0.
    if (set && !fMailRows.empty() && fMailRows.size() == recipients.size()) {
        Str255 from = {0};
        CPSetPString(from, QLMReglementEmails::Clean(CPPStringView(sender)));
        const std::string subjectText = QLMReglementEmails::Clean(CPPStringView(subject));
        for (size_t i = 0; i < fMailRows.size(); ++i) {
            // Read again from the group rather than from the cache, because the dialog was open
            // between the preparation and this point; a document that can no longer be read is
            // passed over.
            FactureHeader h;
            if (fMailRows[i].Get(FacturesDataItem::type) != kFacturesDocumentRow ||
                !GetGroup().ReadFactureHeader(GetRowReference(fMailRows[i]), h))
                continue;
            const ResID client = h.Get(H::client);
            if (client == 0 || !set->HasResource(client))
                continue; // gone since the dialog opened
            QLMUserFactureMailVarProvider variables(GetGroup(), &h);
            // The sender's copy is the same message, its files included, and is not counted.
            if (QLMSendFilledMail(from, subjectText, recipients[i], body, enclosures, smtp, variables, copyToSender))
                ++sent;
        }
    }
    QLMReglementEmails::ShowSentCount(sent);
    return sent;
}
