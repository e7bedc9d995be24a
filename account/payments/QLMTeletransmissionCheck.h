// The check that runs before a payment file is written: the account's bank
// settings for that kind of file, then every selected operation and its third
// party. Only the first failure counts; with alerts it is shown.
#pragma once

#include "account/payments/QLMPaymentFiles.h"

class QLMTeletransmissionCheck {
public:
    QLMTeletransmissionCheck(QLMCompteList& list, int16_t kind);

    // True when the file of that kind may be written for those rows.
    bool Run(const QLMPaymentRows& rows, bool showAlerts);
    // The failure's message (index in the payment list, 0 for none) and its "^1".
    int16_t GetFailure() const { return fFailure; }
    const std::string& GetFailureText() const { return fFailureText; }

private:
    bool CheckCompte();
    bool CheckOperation(const Operation& op);
    bool Fail(int16_t message, std::string_view text = {});

    QLMPaymentSource fSource;
    int16_t fKind;
    bool fSEPA;
    int16_t fFailure = 0;
    std::string fFailureText;
};
