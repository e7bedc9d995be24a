// The compose dialog: sender, subject, recipients (one field, or a pop-up
// with "Modifier" from two on), the message, variables to insert, the
// enclosures of the current recipient, named templates kept as XML files of
// a folder, the copy option and "Réglages" for the outgoing-mail settings.
// It sends nothing: "Envoyer" reads the items, deletes the dialog and hands
// the record to the opener's callback.
#pragma once

#include "links/QLMSendMailDialogData.h"
#include "ui/CPSimpleFormViewDialog_T.h"

#include <functional>
#include <vector>

class CPFormViewButton;
class CPFormViewCheckBox;
class CPFormViewEditField;
class CPFormViewPopUpButton;
class CPFormViewTextField;
class CPTextControl;
class CPVariablesProvider;

// What the opener gives.
struct QLMSendMailDialogArgs {
    CPPString title;
    CPPString sender;
    CPPString subject;
    std::vector<CPPString> recipients;
    std::string body;
    CPVariablesProvider* variables = nullptr;
    std::vector<CPFileSpec> enclosures;
    // File i goes to recipient i when the counts agree; with other counts, no enclosure.
    bool perRecipientEnclosures = false;
    bool showCopyOption = true;
    bool receiveCopy = true;
    bool templatesEnabled = false;
    CPFileSpec templatesFolder{};
    CPPString server;
    int32_t port = 25;
    bool authentication = false;
    CPPString login;
    std::string password;
    std::function<void(const QLMSendMailDialogData& record)> callback;
};

class QLMSendMailDialog : public CPSimpleFormViewDialog_T<QLMSendMailDialogData> {
public:
    explicit QLMSendMailDialog(QLMSendMailDialogArgs args);

    void LoadFromData(const QLMSendMailDialogData& data) override;
    void SaveToData(QLMSendMailDialogData& data) override;
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    // "Envoyer": the items read, the dialog deleted, then the callback.
    void Accept() override;

    // The settings dialog's OK: the five values into the record, and stored.
    void SettingsChanged(const QLMSendMailDialogData& settings);
    // "Nom de modèle incorrect !" for a name that could leave the folder or hide
    // the file; else the template written (".xml" added when missing) and the menu rebuilt.
    bool SaveTemplate(const CPPString& name);
    // Template n of the menu (item n + 2).
    void LoadTemplate(int32_t n);
    void RebuildTemplatesMenu();
    void RebuildEnclosuresMenu(int32_t recipientPosition);
    // Appended for every recipient (common) or the current one.
    void AddEnclosure(const CPFileSpec& file, bool common);
    int32_t CountListedEnclosures() const { return fListed; }
    const std::vector<CPFileSpec>& GetTemplateFiles() const { return fTemplates; }

    CPFormViewTextField* fSender = nullptr;
    CPFormViewTextField* fSubject = nullptr;
    CPFormViewTextField* fRecipient = nullptr;
    CPFormViewPopUpButton* fRecipients = nullptr;
    CPFormViewButton* fEditRecipient = nullptr;
    CPFormViewEditField* fMessage = nullptr;
    CPFormViewPopUpButton* fVariables = nullptr;
    CPFormViewPopUpButton* fEnclosures = nullptr;
    CPFormViewButton* fEditEnclosure = nullptr;
    CPFormViewButton* fOpenEnclosure = nullptr;
    CPFormViewButton* fRemoveEnclosure = nullptr;
    CPFormViewPopUpButton* fTemplatesMenu = nullptr;
    CPFormViewButton* fAddTemplate = nullptr;
    CPFormViewButton* fRemoveTemplate = nullptr;
    CPFormViewCheckBox* fCopy = nullptr;
    CPFormViewButton* fSend = nullptr;
    CPFormViewButton* fSettings = nullptr;

private:
    int32_t CurrentRecipient() const;
    // The enclosure of the n-th listed item, or null.
    QLMSendMailEnclosure* ListedEnclosure(int32_t n);
    void InsertVariable();
    void UpdateStates();

    std::function<void(const QLMSendMailDialogData&)> fCallback;
    CPTextControl* fTarget = nullptr;
    int32_t fListed = 0;
    CPPString fTemplateName;
    std::vector<CPFileSpec> fTemplates;
};
