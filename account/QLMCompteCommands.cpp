// The commands the account answers before the group, the copies it makes of
// itself through its file class, and the variables it gives to document
// templates.
#include "account/QLMCompte.h"

#include "account/QLMCompteServices.h"
#include "account/QLMUserMessages.h"
#include "account/QLMDocTemplateChooser.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPDocVariablesProvider.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFilePath.h"
#include "core/CPFileUtils.h"
#include "core/CPListDocTemplates.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/CategorieRecords.h"
#include "records/UserCompteRecords.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// These numbers are matched in GetCommandStatus and DoCommand below, so a new command needs a case
// in the first to be answered at all, and one in the second to do something here.
enum : CPCommandID {
    kCmdSave = 5, kCmdSaveAs = 6, kCmdBackup = 18, kCmdConvertDevise = 1027, kCmdConvertEuro = 1033,
    kCmdHistorique = 1034, kCmdList = 1100, kCmdTresor = 1101, kCmdRapprochement = 1102, kCmdReleves = 1103,
    kCmdSuiviGeneral = 1104, kCmdFiltres = 1105, kCmdDetail = 1106, kCmdPortefeuille = 1107, kCmdNotes = 1108,
    kCmdCourrier = 1109, kCmdRIB = 1110, kCmdAddToGroup = 1111, kCmdAssistant = 1112, kCmdPreferences = 1113,
    kCmdNone1115 = 1115, kCmdSuiviDepenses = 1116, kCmdSuiviRecettes = 1117, kCmdSuiviEpargne = 1118,
    kCmdSuiviAffectations = 1119, kCmdSiteBanque = 1121, kCmdRepair = 1122,
};

// The caret and digit mark where CPReplaceParam puts a value; BackupName fills parameters 1 and 2
// of this pattern.
constexpr int16_t kCopyNameList = 361, kCopyName = 1;                 // "^1 - Copie"
constexpr int16_t kDialogTexts = 353, kBackupPrompt = 62, kHistoriqueChanged = 64, kHistoriqueRemoved = 65,
                  kConvertPrompt = 75, kRelevePrompt = 55;
constexpr int16_t kCompteTexts = 430, kTempSuffix = 41;               // " [Temp]"
constexpr int16_t kErrorList = 351, kHistoriqueError = 16;
constexpr int16_t kLibErrors = 258, kLibError = 1;                    // "Une erreur est intervenue !"
// Counted in bytes of a Pascal string without its length byte; BackupName is what keeps the
// proposed name within it.
constexpr int16_t kMaxFileName = 31;
// The code is four bytes, padded with a space. ConvertedName strips that padding, so the name
// shows "[EUR]" and not "[EUR ]".
constexpr DeviseCode kEuroCode = DeviseCode::FromText("EUR ");

// The group's template folders of the letters to the bank and of the bank details.
constexpr int16_t kLetterTemplates = 12, kBankDetailsTemplates = 14;

// Bridges the template filler's plain callback to the account. The data pointer must be the
// QLMCompte that WriteBankDocument hands to CPFillDocTemplate, because the cast has no way to
// check it.
bool TemplateVariable(ConstStringPtr name, StringPtr value, void* data, int16_t)
{
    return static_cast<QLMCompte*>(data)->GetTemplateVariable(name, value);
}

// The letter to the bank (a contact chosen first) or the bank details
// document: a template filled into the file the user names, then opened.
void WriteBankDocument(QLMCompte& compte, int16_t templateKind, bool askContact)
{
    QLMCompteGroup* group = compte.GetGroup();
    CPFileSpec folder, templateFile, output;
    if (!group)
        return;
    // Said before anything is asked: with no template the command could only end silently.
    if (!group->GetFolderSpec(templateKind, folder))
        folder = CPFileSpec{};
    if (!QLMHasDocTemplatesOrSay(folder))
        return;
    // Comes before the filling because GetTemplateVariable reads the contact index for variables
    // 12 to 14. Giving up here ends the command with no file touched.
    if (askContact && !compte.ChooseBanqueContact())
        return;
    if (!QLMChooseDocTemplate(folder, templateFile, true))
        return;
    const Str255 empty = {0};
    // The new file takes its type from the template, so the template has to be chosen before this
    // panel can be shown.
    if (!CPAskFileToSave(empty, empty, nullptr, CPGetFileType(templateFile), output))
        return;
    // The filled document takes an existing one's place only once made: a
    // filling that fails keeps it, and says so. Opened through the desktop's
    // opener: a filled file that could run is not run.
    if (CPFillDocTemplate(templateFile, output, &TemplateVariable, &compte))
        QLMOpenDocumentOrSayWhere(output);
}

} // namespace

// The return value says whether the command is the account's, while enabled says whether it can be
// used now. An id not listed returns false and leaves enabled as the caller set it. The third
// argument is not written, so the caller must initialise it.
bool QLMCompte::GetCommandStatus(CPCommandID command, bool& enabled, bool&)
{
    switch (command) {
    case kCmdSave:
    case kCmdSaveAs:
    case kCmdSuiviGeneral:
    case kCmdNone1115:
    case kCmdSuiviDepenses:
    case kCmdSuiviRecettes:
    case kCmdSuiviEpargne:
    case kCmdSuiviAffectations: enabled = false; return true;
    // Asking for the status also sets the command's text. DoCommand goes through here too, so the
    // text is set again when the command is run.
    case kCmdConvertDevise: {
        enabled = true;
        Str255 text;
        CPGetIndString(408, 13, text); // "Convertir en devise…"
        SetCommandText(command, text);
        return true;
    }
    case kCmdConvertEuro: enabled = !(GetDevise() == kEuroCode); return true;
    // The history and the portfolio exclude each other: a securities account gets the second, any
    // other account the first.
    case kCmdHistorique: enabled = !IsCompteTitres(); return true;
    case kCmdPortefeuille: enabled = IsCompteTitres(); return true;
    // Membership is tested by file and not by object, so the account's current file spec has to be
    // fetched first.
    case kCmdAddToGroup: {
        CPFileSpec spec;
        GetFileSpec(spec);
        enabled = !(fGroup && fGroup->HoldsCompteFile(spec));
        return true;
    }
    case kCmdBackup:
    case kCmdList:
    case kCmdTresor:
    case kCmdRapprochement:
    case kCmdReleves:
    case kCmdFiltres:
    case kCmdDetail:
    case kCmdNotes:
    case kCmdCourrier:
    case kCmdRIB:
    case kCmdAssistant:
    case kCmdPreferences:
    case kCmdSiteBanque:
    case kCmdRepair: enabled = true; return true;
    default: return false;
    }
}

// True means that the command was recognised, not that something was done: kCmdList, for instance,
// passes the status test, falls to the default branch and still returns true. An id that
// GetCommandStatus refuses returns false before the switch, which lets the caller offer it
// elsewhere.
bool QLMCompte::DoCommand(CPCommandID command)
{
    bool enabled = false, marked = false;
    if (!GetCommandStatus(command, enabled, marked))
        return false;
    switch (command) {
    case kCmdBackup: BackupCompte(); break;
    case kCmdConvertEuro: ConvertToEuro(); break;
    case kCmdAddToGroup: AddToGroup(); break;
    case kCmdCourrier: WriteBankDocument(*this, kLetterTemplates, true); break;
    case kCmdRIB: WriteBankDocument(*this, kBankDetailsTemplates, false); break;
    case kCmdPreferences: ShowPreferences(); break;
    case kCmdDetail: DoDetailCommand(); break;
    case kCmdAssistant:
    case kCmdHistorique:
    case kCmdConvertDevise:
    case kCmdRepair:
        // The four assistants share one service object. When none is available nothing opens, yet
        // the command still counts as answered.
        if (QLMCompteDialogs* dialogs = QLMGetCompteDialogs()) {
            if (command == kCmdAssistant)
                dialogs->RunSetupAssistant(*this);
            else if (command == kCmdHistorique)
                dialogs->RunHistoriqueAssistant(*this);
            else if (command == kCmdRepair)
                dialogs->RunRepairAssistant(*this);
            else
                dialogs->RunConvertDeviseAssistant(*this);
        }
        break;
    default: break; // the modules, assistants and template documents answer the rest
    }
    return true;
}

// This body makes no copy: it ignores its arguments and throws. BackupCompte and SetHistoriqueDate
// catch what a copy throws, whereas ConvertToEuro and ConvertToDevise let it pass to their caller.
void QLMCompte::CopyToFile(const CPFileSpec&, DeviseCode, CPDate) { CPThrowCode(kCPErrNotFound); }

namespace {

// The account's name with " - Copie", the name shortened so that the whole
// holds in a file name.
void BackupName(ConstStringPtr name, StringPtr out)
{
    Str255 pattern, date, shortName;
    CPGetIndString(kCopyNameList, kCopyName, pattern);
    CPDateToPString(CPGetCurrentDate(), date);
    CPCopyPString(name, shortName);
    // Each turn rebuilds the result from the pattern, since the placeholders are gone once
    // replaced. With "^1 - Copie" a name of 30 bytes gives 38, which is 7 too many; the name is
    // cut to 23 and the next turn gives exactly 31. Every further turn shortens the name by at
    // least one byte, so the loop ends, at the latest with an empty name.
    for (;;) {
        CPCopyPString(pattern, out);
        CPReplaceParam(out, '1', shortName);
        CPReplaceParam(out, '2', date);
        const int excess = out[0] - kMaxFileName;
        if (excess <= 0 || shortName[0] == 0)
            return;
        // Writing the length byte is what truncates a Pascal string. The floor of 0 matters
        // because a negative length cast to uint8_t would wrap to a large one.
        shortName[0] = uint8_t(std::max(0, shortName[0] - excess));
    }
}

// The name with a bracketed three-letter code at its end replaced by the
// currency's code, or the code appended.
void ConvertedName(std::string_view name, DeviseCode devise, StringPtr out)
{
    // Only the first '[' and the first ']' count, and exactly three characters must stand between
    // them. In "Compte [USD]" they are at 7 and 11, so "Compte " is kept and the result is "Compte
    // [EUR]". A plain "Compte" becomes "Compte[EUR]", with no space added.
    const size_t open = name.find('[');
    if (open != std::string_view::npos && name.find(']') == open + 4)
        name = name.substr(0, open);
    // The code has no terminating zero, so its length is given explicitly. The view points into
    // the parameter, which lives until the function returns.
    std::string_view code(reinterpret_cast<const char*>(devise.code), 4);
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    std::string text(name);
    text += "[";
    text += code;
    text += "]";
    // A Str255 keeps its length in one byte, so anything beyond 255 bytes is cut before the
    // conversion.
    CPSetPString(out, std::string_view(text).substr(0, std::min<size_t>(text.size(), 255)));
}

// The name of a converted copy's file: the code in brackets before the extension.
void ConvertedFileName(std::string_view fileName, DeviseCode devise, StringPtr out)
{
    // The last dot decides: "Compte [USD].cpt" is split into "Compte [USD]" and ".cpt" and becomes
    // "Compte [EUR].cpt". Without the split the bracket would not be followed by the end of the
    // stem and the code would land after the extension. A name with no dot is all stem.
    const size_t dot = fileName.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
    Str255 stem;
    ConvertedName(fileName.substr(0, fileName.size() - extension.size()), devise, stem);
    std::string text(CPPStringView(stem));
    text += extension;
    CPSetPString(out, std::string_view(text).substr(0, std::min<size_t>(text.size(), 255)));
}

// The copy has told its own failure already (code 0).
void ShowCopyFailure(const CPException& e)
{
    if (e.GetCode() == 0)
        return;
    Str255 text;
    CPGetIndString(kLibErrors, kLibError, text);
    // The general text is shown together with the code, which is what tells one failure from
    // another.
    CPShowErrorAlert(e.GetCode(), text);
}

} // namespace

// Proposes a shortened name, then copies the account to the file the user picks. A cancelled panel
// returns before the group hears anything, and failures of the copy are shown here and do not
// reach the caller.
void QLMCompte::BackupCompte()
{
    Str255 name, proposed, prompt;
    GetName(name);
    BackupName(name, proposed);
    CPGetIndString(kDialogTexts, kBackupPrompt, prompt);
    CPFileSpec spec;
    if (!CPAskFileToSave(prompt, proposed, nullptr, CPFourCC("CPT3"), spec))
        return;
    // Begin and End must stay paired. The End below stands after the handlers, so the group gets
    // it whether the copy succeeded or threw.
    if (fGroup)
        fGroup->BroadcastUser(kUserChangesBegin, nullptr);
    try {
        // A default currency code is passed where the conversions pass their target currency, and
        // the history date is the account's present one.
        CopyToFile(spec, DeviseCode(), GetHistoriqueDate());
    } catch (const CPException& e) {
        ShowCopyFailure(e);
    } catch (...) {
        CPShowAlertFromList(kLibErrors, kLibError);
    }
    if (fGroup)
        fGroup->BroadcastUser(kUserChangesEnd, nullptr);
}

// Unlike ConvertToDevise, this asks the user for the file, and with a group it always does both
// follow-up steps: the group's entry moves to the copy and the copy is opened.
void QLMCompte::ConvertToEuro()
{
    Str255 name, proposed, prompt;
    GetName(name);
    ConvertedName(CPPStringView(name), kEuroCode, proposed);
    CPGetIndString(kDialogTexts, kConvertPrompt, prompt);
    CPFileSpec spec;
    if (!CPAskFileToSave(prompt, proposed, nullptr, CPFourCC("CPT3"), spec))
        return;
    QLMCompteGroup* group = fGroup;
    if (group)
        group->BroadcastUser(kUserChangesBegin, nullptr);
    // The copy has to come before SetCompteFile. If it throws, the group still refers to the
    // account's present file and not to one that was never finished.
    CopyToFile(spec, kEuroCode, GetHistoriqueDate());
    if (group) {
        group->BroadcastUser(kUserChangesEnd, nullptr);
        group->SetCompteFile(*this, spec);
        group->OpenCompteFile(spec);
    }
}

// Writes the copy beside the account's file under a name derived from it, without asking. The two
// flags matter only when there is a group: replace points the group's entry at the copy, open
// opens it.
void QLMCompte::ConvertToDevise(DeviseCode devise, bool replace, bool open)
{
    CPFileSpec spec, target;
    GetFileSpec(spec);
    Str255 fileName, name;
    CPGetFileName(spec, fileName, true);
    ConvertedFileName(CPPStringView(fileName), devise, name);
    // Starting from the full spec keeps the location, so only the name differs from the source
    // file.
    target = spec;
    // Checked before the broadcast, so a refused name throws while the group has not yet been told
    // that changes begin.
    if (!CPSetFileSpecName(target, name))
        CPThrowCode(kCPErrNotFound);
    QLMCompteGroup* group = fGroup;
    if (group)
        group->BroadcastUser(kUserChangesBegin, nullptr);
    CopyToFile(target, devise, GetHistoriqueDate());
    if (group) {
        group->BroadcastUser(kUserChangesEnd, nullptr);
        if (replace)
            group->SetCompteFile(*this, target);
        if (open)
            group->OpenCompteFile(target);
    }
}

// The function captures nothing, and must not capture this: SetHistoriqueDate fetches it while the
// account is open and calls it after the account has been closed.
std::function<bool(const CPFileSpec&, const CPFileSpec&)> QLMCompte::GetFileReplacer() const
{
    return [](const CPFileSpec& target, const CPFileSpec& copy) { return CPReplaceFile(target, copy); };
}

// Derives the temporary file from the account's own spec by changing the name alone. False means
// that the name could not take the suffix, which SetHistoriqueDate turns into an exception before
// it touches a file.
bool QLMCompte::GetReplacementSpec(const CPFileSpec& file, CPFileSpec& out)
{
    out = file;
    Str255 suffix;
    CPGetIndString(kCompteTexts, kTempSuffix, suffix);
    return CPFileSpecAppendToName(out, suffix);
}

// Rewrites the account's file with another history date. A full copy is made beside the original,
// the account is closed, the copy takes the original's place and the file is opened again. An
// unchanged date does nothing, and a date of 0 takes the history date away. Errors are shown here,
// not passed on.
void QLMCompte::SetHistoriqueDate(CPDate date)
{
    if (date == GetHistoriqueDate())
        return;
    // Everything the change needs once the account is closed.
    QLMCompteGroup* group = fGroup;
    QLMCompteContainer* container = fContainer;
    const auto replaceFile = GetFileReplacer();
    CPFileSpec spec, temp;
    GetFileSpec(spec);
    try {
        if (!GetReplacementSpec(spec, temp))
            CPThrowCode(kCPErrNotFound);
        // A temporary file may remain from an earlier run that stopped half way; it is removed so
        // that the copy starts with a free name.
        if (CPFileExists(temp))
            CPDeleteFile(temp);
        if (group) {
            group->BroadcastUser(kUserChangesBegin, nullptr);
            // The account is passed with this notice because it still exists. The matching notice
            // after the reopening passes nullptr, as this object is gone by then.
            group->BroadcastUser(kUserHistoryChanging, this);
        }
        // Done while the account is still open and its file untouched, so a copy that throws loses
        // nothing.
        CopyToFile(temp, DeviseCode(), date);
        // Below this line only locals may be used: group, container, replaceFile, spec, temp and
        // date. Reading a member or calling a method of this object would touch a closed account.
        if (container)
            container->CloseCompte(*this); // this account is gone from here on
        if (group)
            group->BroadcastUser(kUserChangesEnd, nullptr);
        // The result is kept and not acted on at once, because the clean-up and the reopening must
        // happen in both cases.
        const bool replaced = replaceFile(spec, temp);
        if (CPFileExists(temp))
            CPDeleteFile(temp);
        // The account's own file is opened again, replaced or not.
        if (group) {
            group->OpenCompteFile(spec);
            group->BroadcastUser(kUserHistoryChanged, nullptr);
        }
        // Reported only after the reopening, so the user has the account back before reading that
        // its history did not change.
        if (!replaced) {
            CPShowAlertFromList(kErrorList, kHistoriqueError);
            return;
        }
        Str255 note;
        if (date == 0) {
            CPGetIndString(kDialogTexts, kHistoriqueRemoved, note);
        } else {
            Str255 text;
            CPGetIndString(kDialogTexts, kHistoriqueChanged, note);
            // The date is formatted into text and put in place of parameter 1 of the message; the
            // message for a removed history needs no such value.
            CPReplaceParam(note, '1', CPDateToPString(date, text));
        }
        CPShowAlert(note);
    } catch (const CPException& e) {
        // Code 0 gives no number worth showing, so the history's own message is used. This differs
        // from ShowCopyFailure, which stays silent for 0.
        if (e.GetCode() != 0)
            CPShowErrorAlert(e.GetCode(), e.GetMessage());
        else
            CPShowAlertFromList(kErrorList, kHistoriqueError);
    } catch (CPErrorCode code) {
        // Errors can also be thrown as a bare code with no message of their own, so the text comes
        // from the list.
        if (code != 0)
            CPShowErrorAlertFromList(code, kErrorList, kHistoriqueError);
        else
            CPShowAlertFromList(kErrorList, kHistoriqueError);
    } catch (...) {
        CPShowAlertFromList(kErrorList, kHistoriqueError);
    }
}

// The group receives the file spec and not this object; an account without a group does nothing.
void QLMCompte::AddToGroup()
{
    CPFileSpec spec;
    GetFileSpec(spec);
    if (fGroup)
        fGroup->AddCompteFile(spec);
}

// The detail is shown only if the question is confirmed; a cancelled one leaves everything as it
// was.
void QLMCompte::AskReleveDetail()
{
    Str255 releve = {0};
    if (CPAskTextFromList(kDialogTexts, kRelevePrompt, releve))
        ShowReleveDetail(releve);
}

// Gives the text of one template variable by its name. False means that no name matched, and out
// is then untouched. A known variable with no content returns true with an empty string, so the
// two cases can be told apart.
bool QLMCompte::GetTemplateVariable(ConstStringPtr name, StringPtr out)
{
    QLMCompteBanqueInfos banque;
    GetBanque(banque);
    QLMUserAddress address;
    GetAddress(address);
    bool empty = true;
    // The group's address is used only if every byte of the account's own is zero. One filled
    // field is enough to keep the account's address whole; the two are not mixed field by field.
    for (size_t i = 0; i < sizeof(address); ++i)
        empty = empty && reinterpret_cast<const unsigned char*>(&address)[i] == 0;
    if (empty && fGroup)
        fGroup->GetUserAddress(address);
    // The index is forced into the three contacts before it is used on the array: -1 reads the
    // first and 5 the third.
    const int16_t contactIndex = std::clamp<int16_t>(GetBanqueContact(), 0, 2);
    const QLMCompteBanqueContact contact = banque.Get(QLMCompteBanqueInfos::contacts[size_t(contactIndex)]);
    std::string postal = std::string(address.TextView(QLMUserAddress::cp)) + " " +
                         std::string(address.TextView(QLMUserAddress::town));
    // Decides how variables 19 to 21 are laid out. With a second address line they are that line,
    // the postal code with the town, and the country. Without one the last two move up and 21 is
    // empty, so no gap appears inside the address.
    const bool hasAddress2 = !address.TextView(QLMUserAddress::address2).empty();

    // The order in which the names are compared.
    constexpr std::array<int16_t, 26> kOrder = {1, 2, 8, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13,
                                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    // Each number is at once the position of the name in string list 400 and the case label below,
    // so the list, this array and the switch have to change together. If two names compare equal,
    // the one earlier in the array wins.
    for (int16_t item : kOrder) {
        Str255 variable;
        CPGetIndString(400, item, variable);
        if (!CPEqualPStrings(name, variable, false))
            continue;
        std::string value;
        Str255 text = {0};
        switch (item) {
        case 1: value = banque.TextView(QLMCompteBanqueInfos::banque); break;
        case 2: value = banque.TextView(QLMCompteBanqueInfos::bic); break;
        case 3: GetRIBText(text); value = CPPStringView(text); break;
        case 4: value = banque.TextView(QLMCompteBanqueInfos::etablissement); break;
        case 5: value = banque.TextView(QLMCompteBanqueInfos::guichet); break;
        case 6: value = banque.TextView(QLMCompteBanqueInfos::numeroCompte); break;
        case 7: value = banque.TextView(QLMCompteBanqueInfos::cleRIB); break;
        case 8: GetIBANText(text); value = CPPStringView(text); break;
        case 9: value = banque.TextView(QLMCompteBanqueInfos::adresse); break;
        case 10: value = banque.TextView(QLMCompteBanqueInfos::cp); break;
        case 11: value = banque.TextView(QLMCompteBanqueInfos::ville); break;
        case 12: value = contact.TextView(QLMCompteBanqueContact::Name); break;
        case 13: value = contact.TextView(QLMCompteBanqueContact::Function); break;
        case 14: value = contact.TextView(QLMCompteBanqueContact::Phone); break;
        case 15: value = address.TextView(QLMUserAddress::company); break;
        case 16: value = address.TextView(QLMUserAddress::firstName); break;
        case 17: value = address.TextView(QLMUserAddress::lastName); break;
        case 18: value = address.TextView(QLMUserAddress::address1); break;
        case 19: value = hasAddress2 ? std::string(address.TextView(QLMUserAddress::address2)) : postal; break;
        case 20: value = hasAddress2 ? postal : std::string(address.TextView(QLMUserAddress::country)); break;
        case 21: value = hasAddress2 ? std::string(address.TextView(QLMUserAddress::country)) : std::string(); break;
        case 22: value = address.TextView(QLMUserAddress::town); break;
        case 23: value = address.TextView(QLMUserAddress::phone); break;
        case 24: value = address.TextView(QLMUserAddress::fax); break;
        case 25: value = address.TextView(QLMUserAddress::email); break;
        // The date is that of the filling, not one stored in the account.
        case 26: CPDateToPString(CPGetCurrentDate(), text); value = CPPStringView(text); break;
        default: break;
        }
        CPSetPString(out, std::string_view(value).substr(0, std::min<size_t>(value.size(), 255)));
        return true;
    }
    return false;
}
