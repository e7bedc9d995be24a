/*
 * Joins the notices' mail request to the compose dialog and back. RunSendMailDialog copies the
 * request into the dialog's arguments, with the request's own SMTP settings or else the stored
 * ones, and wraps the request's callback in a function that turns the dialog's record into the
 * types the notices know.
 */
#include "links/QLMLinksMailServices.h"

#include "links/QLMMailSettings.h"
#include "links/QLMSendMailDialog.h"

void QLMLinksMailServices::GetSMTPSettings(QLMSMTPSettings& out) { QLMMailSettings::Read(out); }

bool QLMLinksMailServices::RunSendMailDialog(const QLMSendMailRequest& request)
{
    QLMSendMailDialogArgs args;
    args.title = request.title;
    args.sender = request.sender;
    args.subject = request.subject;
    args.recipients = request.recipients;
    args.enclosures = request.enclosures;
    args.variables = request.variables;
    args.receiveCopy = request.receiveCopy;
    args.perRecipientEnclosures = true;
    args.templatesEnabled = request.hasTemplatesFolder;
    args.templatesFolder = request.templatesFolder;
    QLMSMTPSettings smtp;
    if (request.smtp) {
        smtp.server = request.smtp->server;
        smtp.port = request.smtp->port;
        smtp.authentication = request.smtp->authentication;
        smtp.login = request.smtp->login;
        smtp.password.Assign(request.smtp->password.View());
    } else {
        GetSMTPSettings(smtp);
    }
    args.server = smtp.server;
    args.port = smtp.port;
    args.authentication = smtp.authentication;
    args.login = smtp.login;
    args.password = std::string(smtp.password.View());
    void* context = request.context;
    QLMSendMailCallback callback = request.callback;
    // Captures the two values rather than request, which need not outlive this call; context must
    // still be valid when the dialog accepts.
    args.callback = [context, callback](const QLMSendMailDialogData& record) {
        if (!callback)
            return;
        // These lists, the settings and the body handle are local, so the callback has to copy
        // what it keeps.
        std::vector<QLMMailRecipient> recipients;
        for (const QLMSendMailDestinataire& r : record.recipients)
            recipients.push_back({int16_t(r.index), r.address});
        std::vector<QLMMailEnclosure> enclosures;
        for (const QLMSendMailEnclosure& e : record.enclosures)
            enclosures.push_back({int16_t(e.recipient), e.file});
        QLMSMTPSettings settings;
        settings.server = record.server;
        settings.port = record.port;
        settings.authentication = record.authentication;
        settings.login = record.login;
        settings.password.Assign(record.password);
        CPStackHandle body(record.body.data(), uint32_t(record.body.size()));
        callback(context, record.sender, record.subject, recipients, body.GetHandle(), enclosures, settings,
                 record.receiveCopy);
    };
    auto* dialog = new QLMSendMailDialog(std::move(args));
    // The dialog deletes itself in Accept, so the pointer is not to be used after this. The result
    // is true whatever the user did in the dialog.
    dialog->ShowDialog();
    return true;
}
