// What the compose dialog edits and hands out: the message, its recipients
// and enclosures, the dialog's options and the outgoing-mail settings. In
// memory only; texts are Mac Roman, the password is wiped when it goes.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPPString.h"
#include "core/CPSecretText.h"

#include <string>
#include <vector>

struct QLMSendMailDestinataire {
    // The recipient's 1-based place in the opener's list.
    int32_t index = 0;
    CPPString address;
};

struct QLMSendMailEnclosure {
    // 0: every recipient; else the index of the one it goes to.
    int32_t recipient = 0;
    CPFileSpec file{};
};

struct QLMSendMailDialogData {
    QLMSendMailDialogData() = default;
    QLMSendMailDialogData(const QLMSendMailDialogData&) = default;
    QLMSendMailDialogData& operator=(const QLMSendMailDialogData&) = default;
    ~QLMSendMailDialogData() { CPWipeString(password); }

    CPPString subject;
    CPPString sender;
    std::vector<QLMSendMailDestinataire> recipients;
    std::string body;
    std::vector<QLMSendMailEnclosure> enclosures;
    bool showCopyOption = true;
    bool receiveCopy = true;
    bool templatesEnabled = false;
    CPFileSpec templatesFolder{};
    CPPString server;
    bool authentication = false;
    CPPString login;
    // UTF-8 as typed.
    std::string password;
    int32_t port = 25;
};
