/*
 * Puts a compose record's mail-server values into form items and reads them back. The constructor
 * lays out the items, LoadFromData fills them, and an item change ends in UpdateStates, which
 * decides what is greyed and whether OK can be pressed. The default-port box has no field in the
 * record: it is worked out from the port on loading and, when ticked, writes the port itself.
 * Accept takes the result and the callback out of the dialog before deleting it, so the callback
 * runs without the dialog.
 */
#include "links/QLMSendMailSetupDialog.h"

#include "core/CPException.h"
#include "links/QLMMailFormItems.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <string_view>

namespace {

// One constant serves as the port field's first value, the port the box stands for and the number
// that ticking it writes, so the three stay in step.
constexpr int32_t kDefaultPort = 25;
// Port numbers are 16 bits wide: 65535 is accepted, 65536 greys OK.
constexpr int32_t kHighestPort = 65535;

} // namespace

QLMSendMailSetupDialog::QLMSendMailSetupDialog(const QLMSendMailDialogData& record, Callback callback)
    : CPSimpleFormViewDialog_T(record, QLMMailLabel("Paramètres d'envoi des emails")), fCallback(std::move(callback))
{
    QLMMailSized(new CPFormViewStaticText(this, this, QLMMailLabel("Serveur SMTP"), 1, kFormPosMargin, kFormTopFirstLineToo, 100,
                                   kFormSizeDefault, 0));
    fServer = QLMMailSized(new CPFormViewTextField(this, this, nullptr, 2, 150, kFormTopSameLine, 250, kFormSizeDefault, 0));
    QLMMailSized(new CPFormViewStaticText(this, this, QLMMailLabel("Port"), 3, kFormPosMargin, kFormTopNextLine, 100, kFormSizeDefault, 0));
    fPort = QLMMailSized(new CPFormViewLongField(this, this, kDefaultPort, 4, 150, kFormTopSameLine, 40, kFormSizeDefault, 0));
    fDefaultPort = QLMMailSized(new CPFormViewCheckBox(this, this, QLMMailLabel("Port par défaut"), 0, 5, kFormPosAfter,
                                                kFormTopSameLine, 200, kFormSizeDefault, 0));
    QLMMailSized(new CPFormViewStaticText(this, this, QLMMailLabel("Authentification"), 6, kFormPosMargin, kFormTopNextLine, 100,
                                   kFormSizeDefault, 0));
    fActive = QLMMailSized(new CPFormViewCheckBox(this, this, QLMMailLabel("Active"), 0, 7, 150, kFormTopSameLine, 250, kFormSizeDefault, 0));
    fLoginLabel = QLMMailSized(new CPFormViewStaticText(this, this, QLMMailLabel("Identifiant"), 8, kFormPosMargin,
                                                 kFormTopNextLine, 100, kFormSizeDefault, 0));
    fLogin = QLMMailSized(new CPFormViewTextField(this, this, nullptr, 9, 150, kFormTopSameLine, 250, kFormSizeDefault, 0));
    QLMMailSized(new CPFormViewStaticText(this, this, QLMMailLabel("Mot de passe"), 10, kFormPosMargin, kFormTopNextLine, 100,
                                   kFormSizeDefault, 0));
    fPassword = QLMMailSized(new CPFormViewSecureTextField(this, this, nullptr, 11, 150, kFormTopSameLine, 250, kFormSizeDefault, 0));
    // The buttons a little apart from the fields.
    AdvanceLines(0.5f);
    fOK = QLMMailSized(new CPFormViewButton(this, this, static_cast<CPFormViewDialog*>(this), kFormCommandOK, false, QLMMailLabel("OK"), 12, kFormPosSameRight,
                                     kFormTopNextLine, 120, kFormSizeDefault, 0));
    fOK->SetDefault(true);
    CPFormViewButton* cancel = QLMMailSized(new CPFormViewButton(this, this, static_cast<CPFormViewDialog*>(this), kFormCommandCancel, false,
                                                          QLMMailLabel("Annuler"), 13, kFormPosBefore, kFormTopSame, 120,
                                                          kFormSizeDefault, 0));
    cancel->SetCancel(true);
    FitDialogToItems();
}

void QLMSendMailSetupDialog::LoadFromData(const QLMSendMailDialogData& data)
{
    fServer->SetText(data.server, 255, false);
    fPort->SetValue(data.port);
    // Port 25 loads with the box ticked and the port field greyed; 587 loads unticked and
    // editable.
    fDefaultPort->SetIntValue(data.port == kDefaultPort ? 1 : 0);
    fActive->SetIntValue(data.authentication ? 1 : 0);
    fLogin->SetText(data.login, 255, false);
    Str255 password = {0};
    // A password without a Mac Roman form is shown empty rather than altered.
    CPSecretText secret;
    secret.Assign(data.password);
    try {
        secret.ToMacRoman(password);
    } catch (const CPException&) {
        // A length byte of 0 makes this an empty Pascal string, whatever the conversion wrote
        // before it threw.
        password[0] = 0;
    }
    fPassword->SetText(password, 255, false);
    std::fill(std::begin(password), std::end(password), 0);
    SetFirstFocusField(fServer);
    UpdateStates();
}

void QLMSendMailSetupDialog::SaveToData(QLMSendMailDialogData& data)
{
    fServer->GetText(data.server, 255);
    data.port = fPort->GetValue();
    data.authentication = fActive->GetIntValue() != 0;
    // Login and password are read even while "Active" is off, so switching authentication off does
    // not by itself drop them.
    fLogin->GetText(data.login, 255);
    CPSecretText password;
    fPassword->GetPassword(password);
    data.password = std::string(password.View());
}

void QLMSendMailSetupDialog::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    CPSimpleFormViewDialog_T::HandleItemChanged(form, item, flag);
    // Only ticking changes the port. Unticking leaves 25 in the field, which UpdateStates then
    // opens for editing.
    if (item == fDefaultPort && fDefaultPort->GetIntValue() != 0)
        fPort->SetValue(kDefaultPort);
    UpdateStates();
}

void QLMSendMailSetupDialog::UpdateStates()
{
    fPort->SetEnabled(fDefaultPort->GetIntValue() == 0);
    const bool active = fActive->GetIntValue() != 0;
    fLoginLabel->SetEnabled(active);
    fLogin->SetEnabled(active);
    fPassword->SetEnabled(active);
    Str255 server = {0};
    fServer->GetText(server, 255);
    const int32_t port = fPort->GetValue();
    // The first byte of a Str255 is its length, so this asks for a non-empty server name and a
    // port from 1 to 65535. The name itself is not checked further.
    fOK->SetEnabled(server[0] > 0 && port > 0 && port <= kHighestPort);
}

void QLMSendMailSetupDialog::Accept()
{
    SaveValues();
    // The record and the callback are members and go with the dialog, so both are moved to locals
    // first. Nothing after the delete may touch a member.
    const QLMSendMailDialogData result = fData;
    Callback callback = std::move(fCallback);
    delete this;
    if (callback)
        callback(result);
}
