// The mail services the notices ask for, as the program gives them: the
// stored outgoing-mail settings and the compose dialog, whose record goes
// back to the opener's callback once the dialog is gone.
#pragma once

#include "account/payments/QLMReglementEmails.h"

class QLMLinksMailServices : public QLMMailServices {
public:
    void GetSMTPSettings(QLMSMTPSettings& out) override;
    // The dialog with the notices' options: copy shown and on, templates
    // when the group has their folder, enclosures per recipient.
    bool RunSendMailDialog(const QLMSendMailRequest& request) override;
};
