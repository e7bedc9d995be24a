/*
 * Builds the mail compose dialog and keeps its record, fData, in step with the form. The
 * constructor copies the arguments into fData and creates only the items that record calls for,
 * LoadFromData and SaveToData move values between record and form, and HandleItemChanged turns
 * user actions into changes of fData or of a menu, then refreshes what is enabled. Menu positions
 * are turned into vector elements by counting, so the rebuilding methods and the lookups have to
 * agree on order and offsets. Accept takes the record out, deletes the dialog and calls the opener
 * back.
 */
#include "links/QLMSendMailDialog.h"

#include "account/QLMDocTemplateChooser.h"
#include "app/QLMGlobalPreferences.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "core/CPVariablesProvider.h"
#include "links/QLMSendMailSetupDialog.h"
#include "storage/CPXMLDocument.h"
#include "links/QLMMailFormItems.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <string_view>

namespace {


CPFormViewStaticText* Caption(QLMSendMailDialog* d, std::string_view text, int32_t id, int16_t top)
{
    return QLMMailSized(new CPFormViewStaticText(d, d, QLMMailLabel(text), id, kFormPosMargin, top, 100, kFormSizeDefault, 0));
}

CPFormViewButton* Button(QLMSendMailDialog* d, std::string_view text, int32_t id, int16_t left, int16_t top,
                         int16_t width, CPCommandID command = 0)
{
    if (command == 0)
        return QLMMailSized(new CPFormViewButton(d, d, false, QLMMailLabel(text), id, left, top, width, kFormSizeDefault, 0));
    return QLMMailSized(new CPFormViewButton(d, d, static_cast<CPFormViewDialog*>(d), command, false, QLMMailLabel(text), id, left,
                                      top, width, kFormSizeDefault, 0));
}

std::string XMLEscaped(std::string_view utf8)
{
    std::string out;
    // Each character is looked at once, so the ampersands this adds are not escaped again. Quotes
    // stay as they are, which is enough for element content but not for an attribute value.
    for (char c : CPXMLCharsOnly(utf8)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// A template's name stays a file of the folder, shown in the list.
bool IsTemplateName(std::string_view utf8)
{
    if (utf8.empty() || utf8.front() == '.')
        return false;
    // A slash would lead out of the folder. The cast matters for UTF-8: where char is signed, the
    // byte 0xC3 reads as -61 and would count as a control character; unsigned it is 195.
    for (char c : utf8)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool EndsWithXML(ConstStringPtr name)
{
    CPPString ending(".xml");
    if (name[0] < 4)
        return false;
    // Positions count from 1: in the 9 bytes of mail1.xml the tail starts at 6 and takes the last
    // 4 bytes.
    CPPString tail(name, int16_t(name[0] - 3), 4);
    return CPEqualPStringsEx(tail, ending, false, false);
}

} // namespace

// The record is filled before the items are made, because the number of recipients,
// templatesEnabled and showCopyOption decide which items exist. The other methods test the item
// pointers for that reason.
QLMSendMailDialog::QLMSendMailDialog(QLMSendMailDialogArgs args)
    : CPSimpleFormViewDialog_T(QLMSendMailDialogData{}, args.title), fCallback(std::move(args.callback))
{
    // The record.
    fData.subject = args.subject;
    fData.sender = args.sender;
    fData.body = args.body;
    fData.showCopyOption = args.showCopyOption;
    fData.receiveCopy = args.receiveCopy;
    fData.templatesEnabled = args.templatesEnabled;
    fData.templatesFolder = args.templatesFolder;
    fData.server = args.server;
    fData.port = args.port;
    fData.authentication = args.authentication;
    fData.login = args.login;
    fData.password = args.password;
    // Indexes start at 1, since an enclosure with recipient 0 belongs to everyone.
    for (size_t i = 0; i < args.recipients.size(); ++i)
        fData.recipients.push_back({int32_t(i + 1), args.recipients[i]});
    // Common files get recipient 0. Otherwise file i goes with recipient i, which needs as many
    // files as recipients: 3 files for 3 people get 1, 2 and 3, while of 2 files for 3 people none
    // is taken over.
    if (!args.perRecipientEnclosures)
        for (const CPFileSpec& file : args.enclosures)
            fData.enclosures.push_back({0, file});
    else if (args.enclosures.size() == args.recipients.size())
        for (size_t i = 0; i < args.enclosures.size(); ++i)
            fData.enclosures.push_back({int32_t(i + 1), args.enclosures[i]});

    // The items.
    Caption(this, "Expéditeur", 1, kFormTopFirstLineToo);
    fSender = QLMMailSized(new CPFormViewTextField(this, this, nullptr, 2, 150, kFormTopSameLine, 600, kFormSizeDefault, 0));
    Caption(this, "Sujet", 3, kFormTopNextLine);
    fSubject = QLMMailSized(new CPFormViewTextField(this, this, nullptr, 4, 150, kFormTopSameLine, 600, kFormSizeDefault, 0));
    if (fData.recipients.size() < 2) {
        Caption(this, "Destinataire", 8, kFormTopNextLine);
        fRecipient = QLMMailSized(new CPFormViewTextField(this, this, nullptr, 9, 150, kFormTopSameLine, 600, kFormSizeDefault, 0));
    } else {
        Caption(this, "Destinataires", 5, kFormTopNextLine);
        fRecipients = QLMMailSized(new CPFormViewPopUpButton(this, this, 0, 1, 6, 150, kFormTopSameLine, 470, kFormSizeDefault, 0));
        fEditRecipient = Button(this, "Modifier", 7, kFormPosAfter, kFormTopSameLine, 120);
    }
    Caption(this, "Message", 10, kFormTopNextLine);
    fMessage = QLMMailSized(new CPFormViewEditField(this, this, nullptr, 11, 150, kFormTopSameLine, 600, 400, 0));
    OffsetLineY(380);
    if (args.variables) {
        Caption(this, "Variables", 12, kFormTopNextLine);
        fVariables = QLMMailSized(new CPFormViewPopUpButton(this, this, 0, 1, 13, 150, kFormTopSameLine, 345, kFormSizeDefault, 0));
        fVariables->AppendItem(QLMMailLabel("Choisissez la variable à insérer..."), false, false, false);
        fVariables->AppendSeparator(false);
        // Two items stand before the variables, the prompt and the separator, so variable 1 is
        // item 3. InsertVariable counts on that and on the '>' that ends the name.
        for (int16_t n = 1; n <= args.variables->GetVariableCount(); ++n) {
            CPVariableInfo info;
            args.variables->GetVariableInfo(n, info);
            std::string text = "<" + std::string(CPPStringView(info.name)) + ">";
            if (info.description[0] > 0)
                text += " : " + std::string(CPPStringView(info.description));
            Str255 item = {0};
            fVariables->AppendItem(CPSetPString(item, std::string_view(text).substr(0, 255)), true, false, false);
        }
    }
    Caption(this, "Pièces jointes", 14, kFormTopNextLine);
    fEnclosures = QLMMailSized(new CPFormViewPopUpButton(this, this, 0, 1, 15, 150, kFormTopSameLine, 280, kFormSizeDefault, 0));
    // These three share the identifier 16, so an identifier cannot tell them apart;
    // HandleItemChanged compares the pointers.
    fEditEnclosure = Button(this, "Modifier", 16, kFormPosAfter, kFormTopSameLine, 100);
    fOpenEnclosure = Button(this, "Ouvrir", 16, kFormPosAfter, kFormTopSameLine, 100);
    fRemoveEnclosure = Button(this, "Supprimer", 16, kFormPosAfter, kFormTopSameLine, 100);
    if (fData.templatesEnabled) {
        Caption(this, "Modèles", 17, kFormTopNextLine);
        fTemplatesMenu = QLMMailSized(new CPFormViewPopUpButton(this, this, 0, 1, 18, 150, kFormTopSameLine, 345, kFormSizeDefault, 0));
        fAddTemplate = Button(this, "Ajouter", 19, kFormPosAfter, kFormTopSameLine, 120);
        fRemoveTemplate = Button(this, "Supprimer", 20, kFormPosAfter, kFormTopSameLine, 120);
    }
    if (fData.showCopyOption)
        fCopy = QLMMailSized(new CPFormViewCheckBox(this, this, QLMMailLabel("Recevoir une copie des messages envoyés"), 1, 21, 150,
                                             kFormTopNextLine, 600, kFormSizeDefault, 0));
    fSend = Button(this, "Envoyer", 22, kFormPosSameRight, kFormTopBelow, 120, kFormCommandOK);
    fSend->SetDefault(true);
    Button(this, "Annuler", 23, kFormPosBefore, kFormTopSame, 120, kFormCommandCancel)->SetCancel(true);
    fSettings = Button(this, "Réglages", 24, kFormPosMargin, kFormTopSameLine, 120);
    FitDialogToItems();
}

void QLMSendMailDialog::LoadFromData(const QLMSendMailDialogData& data)
{
    fSender->SetText(data.sender, 255, false);
    fSubject->SetText(data.subject, 255, false);
    if (fRecipients) {
        fRecipients->CPMenu::RemoveAllItems();
        for (const QLMSendMailDestinataire& r : data.recipients)
            fRecipients->AppendItem(r.address, true, false, false);
        fRecipients->SetIntValue(1);
    }
    if (fRecipient)
        fRecipient->SetText(data.recipients.size() == 1 ? data.recipients[0].address.GetPtr()
                                                        : CPPString().GetPtr(),
                            255, false);
    CPStackHandle body(data.body.data(), uint32_t(data.body.size()));
    fMessage->SetTextHandle(body.GetHandle(), -1, false);
    // This rebuild and the next read fData, not data, so data is expected to be the dialog's own
    // record or to agree with it.
    if (!data.recipients.empty())
        RebuildEnclosuresMenu(1);
    if (fTemplatesMenu)
        RebuildTemplatesMenu();
    if (fCopy)
        fCopy->SetIntValue(data.receiveCopy ? 1 : 0);
    SetFirstFocusField(fSubject);
    // Set by hand so that InsertVariable has a place to write before any focus change is reported.
    fTarget = fSubject;
    UpdateStates();
}

void QLMSendMailDialog::SaveToData(QLMSendMailDialogData& data)
{
    fSender->GetText(data.sender, 255);
    if (fRecipient && data.recipients.size() == 1)
        fRecipient->GetText(data.recipients[0].address, 255);
    fSubject->GetText(data.subject, 255);
    Handle text = fMessage->GetTextHandle();
    {
        // The size comes from the handle, so zero bytes within the text are kept. The lock is
        // declared after the handle's owner and so ends first.
        CPStackHandle owned(text);
        CPHandleLock lock(owned.GetHandle());
        data.body.assign(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(owned.GetHandle()));
    }
    data.receiveCopy = fCopy && fCopy->GetIntValue() != 0;
}

// A position counted from 1, also when there is no menu or no recipient; callers that index the
// vector with it minus 1 have to rule out an empty list first.
int32_t QLMSendMailDialog::CurrentRecipient() const { return fRecipients ? std::max(fRecipients->GetIntValue(), 1) : 1; }

// Lists the files, then a separator, then the item that adds one. Two files take positions 1 and
// 2, the separator 3 and the adding item 4; without files a disabled text takes position 1.
// HandleItemChanged recognises the adding item as the last one, so nothing may follow it.
void QLMSendMailDialog::RebuildEnclosuresMenu(int32_t position)
{
    fListed = 0;
    fEnclosures->CPMenu::RemoveAllItems();
    if (int32_t(fData.recipients.size()) < position)
        return;
    const int32_t index = fData.recipients[size_t(position - 1)].index;
    for (const QLMSendMailEnclosure& e : fData.enclosures)
        if (e.recipient == 0 || e.recipient == index) {
            Str255 name = {0};
            CPUTF8StringToPString(CPGetUTF8FileName(e.file, true), name);
            fEnclosures->AppendItem(name, true, false, false);
            ++fListed;
        }
    if (fListed == 0)
        fEnclosures->AppendItem(QLMMailLabel("Aucune pièce jointe"), false, false, false);
    fEnclosures->AppendSeparator(false);
    fEnclosures->AppendItem(QLMMailLabel("Ajouter une pièce jointe…"), true, false, false);
    fEnclosures->SetIntValue(1);
}

QLMSendMailEnclosure* QLMSendMailDialog::ListedEnclosure(int32_t n)
{
    if (fData.recipients.empty())
        return nullptr;
    const int32_t index = fData.recipients[size_t(CurrentRecipient() - 1)].index;
    int32_t count = 0;
    for (QLMSendMailEnclosure& e : fData.enclosures)
        if ((e.recipient == 0 || e.recipient == index) && ++count == n)
            return &e;
    return nullptr;
}

void QLMSendMailDialog::AddEnclosure(const CPFileSpec& file, bool common)
{
    const int32_t recipient =
        common || fData.recipients.empty() ? 0 : fData.recipients[size_t(CurrentRecipient() - 1)].index;
    fData.enclosures.push_back({recipient, file});
    RebuildEnclosuresMenu(CurrentRecipient());
}

// Keeps fTemplates and the menu parallel: the prompt and separator are added with the first
// template found, so fTemplates[0] is item 3 and fTemplates[1] item 4. An empty list shows a
// single disabled item instead.
void QLMSendMailDialog::RebuildTemplatesMenu()
{
    fTemplates.clear();
    fTemplatesMenu->CPMenu::RemoveAllItems();
    CPFileSpec item{};
    bool isFolder = false;
    for (int32_t n = 1; CPGetFolderItem(fData.templatesFolder, n, item, isFolder); ++n) {
        Str255 name = {0};
        CPGetFileName(item, name, true);
        // Either mark is enough, the file type or the ending, so a template without the type is
        // still listed.
        if (isFolder || (CPGetFileType(item) != CPFourCC("XML ") && !EndsWithXML(name)))
            continue;
        if (fTemplates.empty()) {
            fTemplatesMenu->AppendItem(QLMMailLabel("Choisissez un modèle..."), false, false, false);
            fTemplatesMenu->AppendSeparator(false);
        }
        fTemplatesMenu->AppendItem(name, true, false, false);
        fTemplates.push_back(item);
    }
    if (fTemplates.empty())
        fTemplatesMenu->AppendItem(QLMMailLabel("Aucun modèle"), false, false, false);
    fTemplatesMenu->SetIntValue(1);
}

bool QLMSendMailDialog::SaveTemplate(const CPPString& typed)
{
    const std::string utf8 = CPPStringToUTF8String(typed);
    if (!IsTemplateName(utf8) || utf8 == "..") {
        CPShowAlert(QLMMailLabel("Nom de modèle incorrect !"));
        return false;
    }
    CPPString name(typed);
    if (!EndsWithXML(name))
        name = CPPString(name, CPPString(".xml"), 255);
    fTemplateName = name;
    CPFileSpec file{};
    CPMakeFileSpecInFolder(fData.templatesFolder, name, file);
    if (CPFileSpecIsEmpty(file)) {
        CPShowAlert(QLMMailLabel("Nom de modèle incorrect !"));
        return false;
    }
    // The XML below is built from fData, so what is typed in the form must reach it first. A
    // refused name has returned before this and leaves the subject and body of the record alone.
    SaveValues();
    const auto* bytes = reinterpret_cast<const uint8_t*>(fData.body.data());
    // The body goes in Base64, so its bytes need no escaping; the subject is plain escaped text.
    // LoadTemplate looks for the same element names.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mail>\n  <subject>" +
                            XMLEscaped(CPPStringToUTF8String(fData.subject)) + "</subject>\n  <body>" +
                            CPEncodeBase64(std::span<const uint8_t>(bytes, fData.body.size()), true) +
                            "</body>\n</mail>\n";
    if (!CPWriteFileAtomically(CPFileSpecToUTF8Path(file), xml))
        throw CPException(int16_t(-36));
    CPSetFileType(file, CPFourCC("XML "));
    RebuildTemplatesMenu();
    for (int16_t i = 3; i <= fTemplatesMenu->CountItems(); ++i) {
        Str255 text = {0};
        fTemplatesMenu->GetItemText(i, text);
        if (CPEqualPStringsEx(text, typed, true, true))
            fTemplatesMenu->SetIntValue(i);
    }
    return true;
}

void QLMSendMailDialog::LoadTemplate(int32_t n)
{
    if (n < 1 || n > int32_t(fTemplates.size()))
        return;
    const CPFileSpec& file = fTemplates[size_t(n - 1)];
    if (const std::optional<std::string> bytes = CPReadWholeFile(CPFileSpecToUTF8Path(file))) {
        CPXMLDocument document(*bytes, false);
        std::unique_ptr<CPXMLNode> mail;
        if (document.IsValid() && document.FindChild(CPPString("mail"), mail)) {
            Str255 subject = {0};
            // A part the file lacks, subject or body, keeps the value fData already had.
            if (mail->GetChildText(CPPString("subject"), subject))
                fData.subject = CPPString(subject);
            if (Handle body = mail->GetChildData(CPPString("body"), true)) {
                CPStackHandle owned(body);
                CPHandleLock lock(owned.GetHandle());
                fData.body.assign(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(owned.GetHandle()));
            }
            Str255 name = {0};
            CPGetFileName(file, name, true);
            fTemplateName = CPPString(name);
        }
    }
    LoadValues();
    // Set after the values are loaded, because LoadFromData rebuilds this menu and leaves it on
    // item 1; template 1 is item 3.
    fTemplatesMenu->SetIntValue(n + 2);
}

void QLMSendMailDialog::InsertVariable()
{
    const int32_t chosen = fVariables->GetIntValue();
    Str255 text = {0};
    fVariables->GetItemText(int16_t(chosen), text);
    std::string item(CPPStringView(text));
    // The menu item is the name in angle brackets, perhaps followed by a description; only what
    // runs up to the '>' goes into the text.
    if (const size_t close = item.find('>'); close != std::string::npos)
        item.resize(close + 1);
    while (!item.empty() && item.front() == ' ')
        item.erase(item.begin());
    while (!item.empty() && item.back() == ' ')
        item.pop_back();
    if (chosen > 2 && fTarget) {
        Str255 name = {0};
        fTarget->InsertText(CPSetPString(name, item));
    }
    // Back on the prompt, so the same variable can be chosen again.
    fVariables->SetIntValue(1);
}

// At most one branch runs, chosen by item and flag. Typing in the subject or message puts the
// templates menu on its prompt, as the text is no longer the template's. The base class then gets
// the change too, and UpdateStates comes last to reflect what the branch did.
void QLMSendMailDialog::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    const bool clicked = flag == kFormChangeClicked || flag == kFormChangeValue;
    // Remembers where the user was last writing, since choosing a variable happens in another
    // item. Focus on the sender or recipient leaves the target as it was.
    if (flag == kFormChangeFocus && (item == fSubject || item == fMessage))
        fTarget = item == fSubject ? static_cast<CPTextControl*>(fSubject) : fMessage;
    else if (flag == kFormChangeText && (item == fSubject || item == fMessage) && fTemplatesMenu)
        fTemplatesMenu->SetIntValue(1);
    else if (clicked && item == fRecipients)
        RebuildEnclosuresMenu(CurrentRecipient());
    else if (clicked && item == fEditRecipient) {
        QLMSendMailDestinataire& r = fData.recipients[size_t(CurrentRecipient() - 1)];
        Str255 answer = {0};
        CPCopyPString(r.address, answer);
        if (CPAskText(QLMMailLabel("Adresse email :"), answer)) {
            r.address = CPPString(answer);
            fRecipients->SetItemText(int16_t(CurrentRecipient()), answer);
        }
    } else if (clicked && item == fVariables) {
        InsertVariable();
    } else if (clicked && item == fEnclosures && fEnclosures->GetIntValue() == fEnclosures->CountItems()) {
        // Cancelling the file panel puts the menu back on item 1, so that it does not stay on the
        // adding item.
        CPFileSpec file{};
        if (CPAskFileToOpen(nullptr, nullptr, nullptr, 0, file))
            AddEnclosure(file, !fData.recipients.empty() && CPAskYesNo(QLMMailLabel("Ajouter à tous les destinataires ?")));
        else
            fEnclosures->SetIntValue(1);
    } else if (clicked && (item == fEditEnclosure || item == fOpenEnclosure || item == fRemoveEnclosure)) {
        if (QLMSendMailEnclosure* e = ListedEnclosure(fEnclosures->GetIntValue())) {
            if (item == fEditEnclosure) {
                CPFileSpec file{};
                if (CPAskFileToOpen(nullptr, nullptr, nullptr, 0, file)) {
                    e->file = file;
                    RebuildEnclosuresMenu(CurrentRecipient());
                }
            } else if (item == fOpenEnclosure) {
                QLMOpenDocumentOrSayWhere(e->file);
            } else {
                Str255 message = {0}, name = {0};
                CPCopyPString(QLMMailLabel("Supprimer la pièce jointe ^1 ?"), message);
                CPReplaceParam(message, '1', CPUTF8StringToPString(CPGetUTF8FileName(e->file, true), name));
                if (CPAskOkCancel(message)) {
                    // The pointer's distance from the start of the vector is its index. After the
                    // erase e no longer points to the same enclosure, so it is not used again.
                    fData.enclosures.erase(fData.enclosures.begin() + (e - fData.enclosures.data()));
                    RebuildEnclosuresMenu(CurrentRecipient());
                }
            }
        }
    } else if (clicked && item == fTemplatesMenu && fTemplatesMenu->GetIntValue() > 2) {
        LoadTemplate(fTemplatesMenu->GetIntValue() - 2);
    } else if (clicked && item == fAddTemplate) {
        Str255 answer = {0};
        CPCopyPString(fTemplateName, answer);
        if (CPAskText(QLMMailLabel("Veuillez indiquer un nom pour ce modèle :"), answer))
            SaveTemplate(CPPString(answer));
    } else if (clicked && item == fRemoveTemplate && fTemplatesMenu->GetIntValue() > 2) {
        Str255 message = {0};
        CPCopyPString(QLMMailLabel("Supprimer le modèle ^1 ?"), message);
        CPReplaceParam(message, '1', fTemplateName);
        if (CPAskOkCancel(message)) {
            // Item 3 is fTemplates[0], hence the 3; the menu and fTemplates are then read again
            // from the folder together.
            CPDeleteFile(fTemplates[size_t(fTemplatesMenu->GetIntValue() - 3)]);
            RebuildTemplatesMenu();
        }
    } else if (clicked && item == fSettings) {
        auto* setup = new QLMSendMailSetupDialog(fData, [this](const QLMSendMailDialogData& s) { SettingsChanged(s); });
        setup->ShowDialog();
    }
    CPSimpleFormViewDialog_T::HandleItemChanged(form, item, flag);
    UpdateStates();
}

void QLMSendMailDialog::SettingsChanged(const QLMSendMailDialogData& settings)
{
    // The new settings serve this message through fData and later ones through the preferences,
    // when there is a preference store.
    fData.server = settings.server;
    fData.port = settings.port;
    fData.authentication = settings.authentication;
    fData.login = settings.login;
    fData.password = settings.password;
    if (gGlobalPreferences)
        gGlobalPreferences->SetSMTPSettings(settings.server, settings.port, settings.authentication,
                                            settings.login, settings.password);
}

void QLMSendMailDialog::UpdateStates()
{
    Str255 subject = {0};
    fSubject->GetText(subject, 255);
    // The templates menu and its two buttons are made together, so one test covers all three. A
    // template needs both a subject and a body.
    if (fAddTemplate) {
        Handle text = fMessage->GetTextHandle();
        CPStackHandle owned(text);
        fAddTemplate->SetEnabled(subject[0] > 0 && CPGetHandleSize(owned.GetHandle()) > 0);
        fRemoveTemplate->SetEnabled(fTemplatesMenu->GetIntValue() > 1);
    }
    if (fVariables)
        fVariables->SetEnabled(fTarget == fSubject || fTarget == fMessage);
    // fListed counts real files only, so the text that stands in for an empty list does not enable
    // these buttons.
    for (CPFormViewButton* b : {fEditEnclosure, fOpenEnclosure, fRemoveEnclosure})
        b->SetEnabled(fListed > 0);
    fSend->SetEnabled(subject[0] > 0);
}

void QLMSendMailDialog::Accept()
{
    // Starts from a copy of fData because SaveToData fills only what the form holds; enclosures
    // and SMTP settings come from the copy. Record and callback are both locals before delete
    // this, since no member may be read after it.
    QLMSendMailDialogData result = fData;
    SaveToData(result);
    auto callback = std::move(fCallback);
    delete this;
    if (callback)
        callback(result);
}
