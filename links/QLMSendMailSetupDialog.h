// "Paramètres d'envoi des emails": the outgoing-mail server, its port (25 by
// default), whether it wants a login, the login and the password. It edits
// the five server values of a compose record and hands them to its callback
// once it is gone; the password field never shows its text.
#pragma once

#include "links/QLMSendMailDialogData.h"
#include "ui/CPSimpleFormViewDialog_T.h"

#include <functional>

class CPFormViewButton;
class CPFormViewCheckBox;
class CPFormViewLongField;
class CPFormViewSecureTextField;
class CPFormViewStaticText;
class CPFormViewTextField;

class QLMSendMailSetupDialog : public CPSimpleFormViewDialog_T<QLMSendMailDialogData> {
public:
    using Callback = std::function<void(const QLMSendMailDialogData& settings)>;

    // Builds the items over a copy of the record; ShowDialog shows it modally.
    QLMSendMailSetupDialog(const QLMSendMailDialogData& record, Callback callback);

    void LoadFromData(const QLMSendMailDialogData& data) override;
    void SaveToData(QLMSendMailDialogData& data) override;
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    // OK: the values read, the dialog deleted, then the callback.
    void Accept() override;

    CPFormViewTextField* fServer;
    CPFormViewLongField* fPort;
    CPFormViewCheckBox* fDefaultPort;
    CPFormViewCheckBox* fActive;
    CPFormViewStaticText* fLoginLabel;
    CPFormViewTextField* fLogin;
    CPFormViewSecureTextField* fPassword;
    CPFormViewButton* fOK;

private:
    void UpdateStates();
    Callback fCallback;
};
