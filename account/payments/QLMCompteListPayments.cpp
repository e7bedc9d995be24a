// The operation list's payment files and notices, each over its writer.
#include "account/list/QLMCompteList.h"

#include "account/payments/QLMCFONBWriter.h"
#include "account/payments/QLMPaymentStrings.h"
#include "account/payments/QLMReglementEmails.h"
#include "account/payments/QLMSEPAWriter.h"
#include "account/payments/QLMTeletransmissionCheck.h"

// The rows and the alert flag go to a checker built for this list and kind. It lasts for this call
// only.
bool QLMCompteList::CheckTeletransmission(const CPArray_T<ListDataItem>& rows, int16_t kind, bool showAlerts)
{
    return QLMTeletransmissionCheck(*this, kind).Run(rows, showAlerts);
}

bool QLMCompteList::WriteVirementsFile(const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                                       ConstStringPtr reference, CPDate date)
{
    const QLMPaymentSource source(*this);
    // The account's source decides the format: SEPA when it says so, otherwise the fixed-width
    // file. The source is a named local because QLMCFONBWriter keeps only a reference to it.
    if (source.IsSEPA())
        QLMSEPAWriter(source).WriteVirements(file, rows, reference, date);
    else
        QLMCFONBWriter(source).WriteRemise(file, kQLMTeleVirements, rows, reference, date);
    return true;
}

bool QLMCompteList::WritePrelevementsFile(const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                                          ConstStringPtr reference, CPDate date, int16_t sequence)
{
    const QLMPaymentSource source(*this);
    // Only the SEPA writer receives the sequence argument. The fixed-width branch differs from the
    // one for transfers just by its kind, which becomes operation code 08.
    if (source.IsSEPA())
        QLMSEPAWriter(source).WritePrelevements(file, rows, reference, date, sequence);
    else
        QLMCFONBWriter(source).WriteRemise(file, kQLMTelePrelevements, rows, reference, date);
    return true;
}

bool QLMCompteList::WriteLCRFile(const CPFileSpec& file, const CPArray_T<ListDataItem>& rows,
                                 ConstStringPtr reference, CPDate presentation, CPDate echeance)
{
    // The temporary source lives until the end of this statement, which covers the writing.
    // Keeping the writer in a variable would leave it with a reference to a destroyed source.
    // Bills of exchange have no SEPA branch.
    QLMCFONBWriter(QLMPaymentSource(*this)).WriteLCR(file, rows, reference, presentation, echeance);
    return true;
}

bool QLMCompteList::CheckReglementEmails(const CPArray_T<ListDataItem>& rows, bool showAlerts)
{
    return QLMReglementEmails(*this).Check(rows, showAlerts);
}

bool QLMCompteList::SendReglementEmails(const CPArray_T<ListDataItem>& rows)
{
    QLMReglementEmails notices(*this);
    std::vector<CPPString> recipients;
    // fReglementRows is filled here and read again in DoSendReglementEmails when the dialog calls
    // back, so it must not change in between. Without recipients the dialog is not opened.
    if (!notices.MakeRecipients(rows, recipients, fReglementRows))
        return false;
    QLMMailServices* services = QLMGetMailServices();
    if (!services)
        return false;
    QLMCompteGroup* group = GetCompte().GetGroup();
    // Without a group the company stays zero-initialised, and the request is still built from it.
    QLMUserAddress company{};
    if (group)
        group->GetUserAddress(company);
    QLMSMTPSettings smtp;
    services->GetSMTPSettings(smtp);

    QLMSendMailRequest request;
    request.title = CPPString(kQLMPaymentList, kQLMNoticeTitle);
    request.sender.Append(QLMReglementEmails::Clean(company.TextView(QLMUserAddress::email)));
    request.recipients = recipients;
    // The test of the group comes first, so a null one is never followed and simply means no
    // templates folder.
    request.hasTemplatesFolder = group && group->GetFolderSpec(22, request.templatesFolder);
    // The request points to a local of this method, so the settings are valid only until it
    // returns.
    request.smtp = &smtp;
    // The callback is a static function without an object of its own. This pointer comes back as
    // its first argument and is cast to the same class there.
    request.context = this;
    request.callback = &QLMCompteList::SendReglementEmailsCallback;
    return services->RunSendMailDialog(request);
}

void QLMCompteList::SendReglementEmailsCallback(void* list, ConstStringPtr sender, ConstStringPtr subject,
                                                const std::vector<QLMMailRecipient>& recipients, Handle body,
                                                const std::vector<QLMMailEnclosure>& enclosures,
                                                const QLMSMTPSettings& smtp, bool copyToSender)
{
    static_cast<QLMCompteList*>(list)->DoSendReglementEmails(sender, subject, recipients, body, enclosures, smtp,
                                                             copyToSender);
}

int QLMCompteList::DoSendReglementEmails(ConstStringPtr sender, ConstStringPtr subject,
                                         const std::vector<QLMMailRecipient>& recipients, Handle body,
                                         const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                                         bool copyToSender)
{
    // Combines the rows kept since SendReglementEmails with what the dialog returned. The count is
    // shown to the user before it is returned, and the static callback drops it.
    const int sent = QLMReglementEmails(*this).Send(fReglementRows, sender, subject, recipients, body, enclosures, smtp,
                                                    {}, copyToSender);
    QLMReglementEmails::ShowSentCount(sent);
    return sent;
}
