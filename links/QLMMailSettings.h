// The outgoing-mail settings as the application keeps them, read for the
// notices' compose dialog and for the SMTP sender the entry installs.
#pragma once

#include "account/payments/QLMReglementEmails.h"
#include "platform/CPSMTPMailSender.h"

class QLMMailSettings {
public:
    // The stored settings (port 25 and nothing else without a preference store).
    static void Read(QLMSMTPSettings& out);
    // The same, as the sender takes them.
    static void ReadAccount(CPSMTPAccount& out);
};
