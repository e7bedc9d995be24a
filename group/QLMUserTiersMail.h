// The e-mailing of a list's third parties: one recipient a third party
// ("Prénom Nom <email>", or its name when it has no "nom"), the compose
// dialog, then one message each with the variables of its third party
// (NOM, PRENOM, NOM COMPLET, EMAIL) filled in the subject and the body.
#pragma once

#include "account/payments/QLMReglementEmails.h"
#include "core/CPVariablesProvider.h"
#include "records/UserTiersRecords.h"

#include <string>
#include <vector>

class QLMUserPreferences;

// The variables of one third party (list 642, items 11 to 14); with no
// record, names only (the dialog's menu of variables).
class QLMUserTiersMailVarProvider : public CPVariablesProvider {
public:
    QLMUserTiersMailVarProvider(QLMUserPreferences& group, const UserTiers* tiers);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

private:
    QLMUserPreferences& fGroup;
    const UserTiers* fTiers; // not owned; may be null
};

// One message from the sender to the recipient: the subject and the body
// with each "<name>" the variables answer filled in, with the enclosures of
// that recipient and those of none (0); false when not sent, or when the body
// could not be copied. copyToSender: the same message to the sender too, once
// the recipient's went (QLMReglementEmails::SendWithSendersCopy).
bool QLMSendFilledMail(ConstStringPtr from, std::string_view subject, const QLMMailRecipient& recipient, Handle body,
                       const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                       CPVariablesProvider& variables, bool copyToSender = false);

class QLMUserTiersMailing {
public:
    explicit QLMUserTiersMailing(QLMUserPreferences& group) : fGroup(group) {}

    // The recipient of a third party of that name; false when its e-mail is
    // empty once its blanks are trimmed.
    static bool MakeRecipient(ConstStringPtr name, const UserTiers& tiers, std::string& out);
    // Keeps the ids, in order, and opens the compose dialog on their
    // recipients; a third party without e-mail is named in a note and no
    // dialog opens. False when nothing was opened.
    bool Start(const std::vector<ResID>& ids);
    // The dialog's sending: one message a recipient, matched to the kept
    // third parties by position (none when the counts differ), then the
    // count in an alert. The count sent.
    int Send(ConstStringPtr sender, ConstStringPtr subject, const std::vector<QLMMailRecipient>& recipients,
             Handle body, const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
             bool copyToSender = false);
    const std::vector<ResID>& GetMailedIds() const { return fMailed; }

private:
    static void SendCallback(void* context, ConstStringPtr sender, ConstStringPtr subject,
                             const std::vector<QLMMailRecipient>& recipients, Handle body,
                             const std::vector<QLMMailEnclosure>& enclosures, const QLMSMTPSettings& smtp,
                             bool copyToSender);

    QLMUserPreferences& fGroup;
    std::vector<ResID> fMailed;
};
