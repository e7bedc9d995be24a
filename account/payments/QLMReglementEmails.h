// Payment notices by e-mail ("avis de règlement"): the check of the selected
// operations' third parties, the recipients handed to the e-mail compose
// dialog, and the sending of one message a recipient with the body template
// filled for that recipient's operation.
#pragma once

#include "account/payments/QLMPaymentFiles.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "core/CPSecretText.h"

#include <functional>
#include <vector>

// The application's e-mail sending settings.
struct QLMSMTPSettings {
    CPPString server;
    int32_t port = 25;
    bool authentication = false;
    CPPString login;
    CPSecretText password;
};

class CPVariablesProvider;

// Recipients and enclosures as the compose dialog hands them back: each
// recipient with its 1-based position, each enclosure tagged with the
// position of its recipient (0: none).
struct QLMMailRecipient {
    int16_t position = 0;
    CPPString address;
};
struct QLMMailEnclosure {
    int16_t recipient = 0;
    CPFileSpec file{};
};

// Called when the user confirms the dialog; copyToSender is the dialog's "copy" choice.
using QLMSendMailCallback = void (*)(void* context, ConstStringPtr sender, ConstStringPtr subject,
                                     const std::vector<QLMMailRecipient>& recipients, Handle body,
                                     const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                                     bool copyToSender);

struct QLMSendMailRequest {
    CPPString title;
    CPPString sender;
    CPPString subject;
    std::vector<CPPString> recipients;
    // Enclosure i goes to recipient i when the counts agree.
    std::vector<CPFileSpec> enclosures;
    // The variables the dialog offers (not owned; null: none).
    CPVariablesProvider* variables = nullptr;
    bool receiveCopy = true;
    bool hasTemplatesFolder = false;
    CPFileSpec templatesFolder{};
    const QLMSMTPSettings* smtp = nullptr;
    void* context = nullptr;
    QLMSendMailCallback callback = nullptr;
};

// What the notices ask of the application: its SMTP settings and the e-mail
// compose dialog. The application installs them; tests install doubles.
class QLMMailServices {
public:
    virtual ~QLMMailServices() = default;
    // The port keeps 25 when none is stored.
    virtual void GetSMTPSettings(QLMSMTPSettings& out) = 0;
    // Opens the compose dialog on the request; false when it cannot be shown.
    virtual bool RunSendMailDialog(const QLMSendMailRequest& request) = 0;
};

// Installs the services (not owned; null removes them); returns the previous ones.
QLMMailServices* QLMSetMailServices(QLMMailServices* services);
QLMMailServices* QLMGetMailServices();

class QLMReglementEmails {
public:
    explicit QLMReglementEmails(QLMCompteList& list) : fSource(list) {}

    bool Check(const QLMPaymentRows& rows, bool showAlerts) const;
    // The recipients of the operation rows, in order, with the rows that
    // gave them; false (nothing given) at an operation without a third party
    // with an e-mail address.
    bool MakeRecipients(const QLMPaymentRows& rows, std::vector<CPPString>& recipients,
                        QLMPaymentRows& noticeRows) const;
    // One message as handed to the mail sender; true when it was sent.
    using Deliver = std::function<bool(ConstStringPtr from, ConstStringPtr to, ConstStringPtr subject, Handle body,
                                       const CPArray_T<CPFileSpec>* attachments)>;
    // Sends one message a recipient through deliver (the system's mail
    // sender when empty), and its copy to the sender when asked; the count
    // sent, copies left out.
    int Send(const QLMPaymentRows& noticeRows, ConstStringPtr sender, ConstStringPtr subject,
             const std::vector<QLMMailRecipient>& recipients, Handle body,
             const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
             const Deliver& deliver = {}, bool copyToSender = false) const;
    // The compose dialog's "copy" choice, for every mailing that offers it:
    // the message to its recipient through send, then, once it went and when
    // asked with a sender, the very same message to the sender. True when the
    // recipient's went (the copy is never counted).
    static bool SendWithSendersCopy(ConstStringPtr from, ConstStringPtr to, bool copyToSender,
                                    const std::function<bool(ConstStringPtr to)>& send);
    // The value of one of the notice's variables; false for any other name.
    bool GetVariable(std::string_view name, const Operation& op, const UserTiers& tiers, std::string& out) const;
    // The body with each "<name>" of a variable replaced by its value.
    std::string FillBody(std::string_view body, const Operation& op, const UserTiers& tiers) const;

    // "Name <address>", the name quoted when RFC 5322 needs it; the address alone without a name.
    static std::string MakeRecipient(std::string_view displayName, std::string_view address);
    // Control characters removed, then the text trimmed.
    static std::string Clean(std::string_view text);
    static void ShowSentCount(int count);

private:
    QLMPaymentSource fSource;
};
