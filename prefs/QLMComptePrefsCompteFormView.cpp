/*
 * Builds the page's controls in code and moves values between them and the account. LoadValues and
 * ResetDefaults fill the controls, HandleItemChanged keeps the dependent ones in step while the
 * user edits, and SaveValues writes them to fCompte. What is typed stays in the controls until
 * then, except for the password, which has no field of its own and waits in fPassword. The four
 * RIB fields feed one reader, ReadRIB, which serves both the live check with its grouped IBAN and
 * the clipboard copy.
 */
#include "prefs/QLMComptePrefsCompteFormView.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "editors/QLMEntrySets.h"
#include "group/QLMUserDevisesSet.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMComptePrefsTabFormView.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "storage/CPAccountingHelpers.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPResourceSetPopUpButton.h"

#include <cstring>
#include <string>

namespace {

constexpr int16_t kFieldLeft = 120;
constexpr int16_t kTypeMenu = 71;
constexpr int16_t kDevisesMenu = 26;
constexpr uint8_t kSetOptions = 30;
// The string list from which CopyRIB takes its three line labels, entries 3, 4 and 5.
constexpr int16_t kRIBTexts = 447;
constexpr OSType kTextType = CPFourCC("TEXT");

// Field limits of the bank identification.
constexpr int16_t kBankLength = 5;
constexpr int16_t kBranchLength = 5;
constexpr int16_t kAccountLength = 11;
constexpr int16_t kKeyLength = 2;
// The four RIB parts above add up to 5 + 5 + 11 + 2 = 23 characters; with this prefix they make
// the 27 of a French IBAN.
constexpr int16_t kPrefixLength = 4;
constexpr int16_t kBICLength = 11;
constexpr int16_t kEmetteurLength = 13;

CPFormViewStaticText* Label(CPFormView* form, const char* text, int32_t id, int16_t left, int16_t top)
{
    return QLMMakeLabel(form, form, QLMPrefsText(text), id, left, top);
}

// The same maximum is passed again to QLMShowFieldText and QLMReadFieldText when the page loads
// and saves, so a limit must be changed through its constant and not here.
CPFormViewTextField* Field(CPFormView* form, int32_t id, int16_t left, int16_t width, int16_t maxLength)
{
    auto* field = new CPFormViewTextField(form, form, nullptr, id, left, kFormTopSameLine, width, kFormSizeDefault, 12);
    field->SetMaxLength(maxLength);
    return field;
}

CPFormViewNumField* Amount(CPFormView* form, int32_t id, int16_t decimals, bool thousands)
{
    return new CPFormViewNumField(form, form, decimals, thousands, 0.0, id, kFormPosAfter, kFormTopSameLine, 100,
                                  kFormSizeDefault, 12);
}

// A heading on a new row after a half-row gap.
void Heading(CPFormView* form, const char* text, int32_t id)
{
    form->AdvanceLines(0.5f);
    // The heading opens the new row, so the first item after it is placed with kFormTopSameLine
    // and sits beside it at kFieldLeft.
    Label(form, text, id, kFormPosMargin, kFormTopNextLine);
}

Rect FrameOf(const CPPane& pane)
{
    Rect r;
    pane.GetFrame(r);
    return r;
}

} // namespace

// Most items are placed relative to the one made before them (kFormPosAfter, kFormTopSameLine,
// kFormTopNextLine), so the order of creation is the layout: moving a statement moves its control
// and those that follow. fGroup is null when the account has no group or the group is not a
// QLMUserPreferences, and the currency code has to allow for that.
QLMComptePrefsCompteFormView::QLMComptePrefsCompteFormView(QLMCompte& compte, CPWindow* window,
                                                           CPPaneContainer* container, int32_t id, int16_t left,
                                                           int16_t top, int16_t width, int16_t height,
                                                           uint64_t autoresize, CPFormView* ownerForm)
    : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm), fCompte(compte),
      fGroup(dynamic_cast<QLMUserPreferences*>(compte.GetGroup()))
{
    // The currency set and its menu must exist before fDevise, which is constructed from
    // *fMonnaiesMenu. Without a group fMonnaies stays null and the menu set is made from that null
    // pointer.
    if (fGroup)
        fMonnaies = std::make_unique<QLMUserMonnaiesSet>(fGroup->GetDevisesSet());
    fMonnaiesMenu = QLMMakeMenuSet(fMonnaies.get());
    // Amounts follow the group's number format; an account without a group gets two decimals and
    // no thousands separator.
    const int16_t decimals = compte.GetGroup() ? compte.GetGroup()->GetDecimals() : int16_t(2);
    const bool thousands = compte.GetGroup() && compte.GetGroup()->UsesThousandsSeparator();

    Label(this, "Type de compte", 101, kFormPosMargin, kFormTopFirstLineToo);
    fType = new CPFormViewPopUpButton(this, this, kTypeMenu, 1, 102, kFieldLeft, kFormTopSameLine, 240,
                                      kFormSizeDefault, 12);
    // As wide as its text: "Devise" and its pop-up after it stay within a pane of 1024 points' screen.
    fTitres = QLMMakeCheckBox(this, this, QLMPrefsText("Compte titres"), 103, kFormPosAfter, kFormTopSameLine);
    Label(this, "Devise", 104, kFormPosAfter, kFormTopSameLine);
    fDevise = new CPFormViewResSetPopUpButton(this, this, *fMonnaiesMenu, kDevisesMenu, 0, kSetOptions, 105,
                                              kFormPosAfter, kFormTopSameLine, kFormSizeDefault, kFormSizeDefault, 12);

    Heading(this, "Reports", 106);
    Label(this, "Pointé", 107, kFieldLeft, kFormTopSameLine);
    fPointe = Amount(this, 108, decimals, thousands);
    Label(this, "Engagé", 109, kFormPosAfter, kFormTopSameLine);
    fEngage = Amount(this, 110, decimals, thousands);
    Label(this, "Prévu", 111, kFormPosAfter, kFormTopSameLine);
    fPrevu = Amount(this, 112, decimals, thousands);

    Heading(this, "Ouverture", 113);
    fProtect = new CPFormViewCheckBox(this, this, QLMPrefsText("Protéger le compte par mot de passe"), 0, 114,
                                      kFieldLeft, kFormTopSameLine, 250, kFormSizeDefault, 12);
    fPasswordButton = new CPFormViewButton(this, this, false, QLMPrefsText("Mot de passe..."), 115, kFormPosAfter,
                                           kFormTopSameLine, 150, kFormSizeDefault, 12);
    // The boxes of a row to themselves are as wide as their texts, not as the page: the page is no wider than what
    // its rows hold.
    fEventsAsAutos = QLMMakeCheckBox(this, this, QLMPrefsText("Traiter les événements comme les opérations automatiques"),
                                     116, kFieldLeft, kFormTopNextLine);
    Label(this, "Saisie", 117, kFormPosMargin, kFormTopNextLine);
    fSaisieTVA = QLMMakeCheckBox(this, this, QLMPrefsText("Saisie avec TVA"), 118, kFieldLeft, kFormTopSameLine);
    fSaisieNoPiece = QLMMakeCheckBox(this, this, QLMPrefsText("Saisie du numéro de pièce pour les opérations d'achat"),
                                     119, kFieldLeft, kFormTopNextLine);

    Heading(this, "Comptabilité", 120);
    Label(this, "Date de verrouillage", 121, kFieldLeft, kFormTopSameLine);
    fLockDate = new CPFormViewDateField(this, this, 0, 122, kFormPosAfter, kFormTopSameLine, 70, kFormSizeDefault, 12);

    Heading(this, "Télétransmission", 123);
    Label(this, "Numéro d'émetteur", 124, kFieldLeft, kFormTopSameLine);
    fEmetteur = Field(this, 125, kFormPosAfter, 120, kEmetteurLength);

    Heading(this, "RIB", 150);
    Label(this, "Établissement", 151, kFieldLeft, kFormTopSameLine);
    fBank = Field(this, 152, kFormPosAfter, 50, kBankLength);
    Label(this, "Guichet", 153, kFormPosAfter, kFormTopSameLine);
    fBranch = Field(this, 154, kFormPosAfter, 50, kBranchLength);
    Label(this, "Numéro", 155, kFormPosAfter, kFormTopSameLine);
    fAccount = Field(this, 156, kFormPosAfter, 90, kAccountLength);
    Label(this, "Clé", 157, kFormPosAfter, kFormTopSameLine);
    fKey = Field(this, 158, kFormPosAfter, 25, kKeyLength);
    Label(this, "IBAN", 160, kFormPosMargin, kFormTopNextLine);
    fPrefixIBAN = Field(this, 161, kFieldLeft, 60, kPrefixLength);
    // Room for the rest of the longest IBAN, 30 characters in groups of four after its prefix's four.
    fIBAN = QLMMakeLabel(this, this, QLMPrefsText("0000 0000 0000 0000 0000 0000 00"), 162, kFormPosAfter,
                         kFormTopSameLine);
    // The sample text was there only to give the label its width. ShowRIBCheck puts the real
    // groups in when the page is loaded.
    fIBAN->SetText(QLMPrefsText(""), false);
    // The key's check after the IBAN it makes, as wide as its longer text: after the key, past the row of the bank
    // fields, it ran beyond a pane of 1024 points' screen.
    fCheck = QLMMakeLabel(this, this, QLMPrefsText("RIB incorrect !"), 159, kFormPosAfter, kFormTopSameLine);
    fCheck->SetText(QLMPrefsText(""), false);
    // On a row of its own, under the IBAN: beside it, the IBAN's rest ran under its label.
    const Rect account = FrameOf(*fAccount);
    Label(this, "BIC", 163, kFormPosMargin, kFormTopNextLine);
    // As wide as the account number's field, which holds 11 characters too.
    fBIC = Field(this, 164, kFieldLeft, account.Width(), kBICLength);
    // Its own width: as the row's last item, the items' right edge would leave it none.
    fCopyRIB = new CPFormViewButton(this, this, false, QLMPrefsText("Copier RIB"), 165, kFormPosAfter,
                                    kFormTopSameLine, 120, kFormSizeDefault, 12);
    // Comes last, because the page's size is taken from the items that exist by now.
    SizeToItems(true);
}

// Members are destroyed after this body, in reverse order of declaration: fMonnaiesMenu first,
// then fMonnaies, from which it was made. The items have to be removed here in the body, since by
// the time the base class is destroyed both sets are gone.
QLMComptePrefsCompteFormView::~QLMComptePrefsCompteFormView()
{
    std::memset(fPassword, 0, sizeof fPassword);
    // The pop-up goes with the form, before the sets it shows.
    RemoveAllItems(true);
}

// Menu items count from 1 and the types from 0, so item n stands for types[n - 1]: a type found at
// types[2] gives item 3. The search starts at item 2 because item 1 is also the answer for a type
// that is not in the list.
int16_t QLMComptePrefsCompteFormView::TypeToMenuItem(uint8_t type)
{
    const std::span<const uint8_t> types = QLMCompteTypesOfMenuItems();
    for (size_t item = 2; item <= types.size(); ++item)
        if (types[item - 1] == type)
            return int16_t(item);
    return 1;
}

uint8_t QLMComptePrefsCompteFormView::MenuItemToType(int16_t item)
{
    // The test for item >= 1 matters for 0, which would pass the size test and then wrap around
    // when 1 is subtracted. An item out of range gives the first type, so the list must not be
    // empty.
    const std::span<const uint8_t> types = QLMCompteTypesOfMenuItems();
    return item >= 1 && size_t(item) <= types.size() ? types[size_t(item) - 1] : types[0];
}

// The parts are Pascal strings, a length byte followed by the characters, and out needs room for
// 256 bytes. Empty parts add nothing, so four empty ones give an empty result.
void QLMComptePrefsCompteFormView::GroupIBAN(ConstStringPtr bank, ConstStringPtr branch, ConstStringPtr account,
                                             ConstStringPtr key, StringPtr out)
{
    std::string text;
    for (ConstStringPtr part : {bank, branch, account, key})
        text.append(reinterpret_cast<const char*>(part + 1), part[0]);
    // A length byte holds 255 at most. The text is cut here and again below, because the blanks
    // can lengthen it by five.
    if (text.size() > 255)
        text.resize(255);
    // Each position counts the blanks already inserted, hence steps of five for groups of four.
    // Parts 12345, 67890, 12345678901 and 23 join to 23 characters and become "1234 5678 9012 3456
    // 7890 123", 28 in all. The strict comparison avoids a trailing blank: a text of exactly four
    // characters stays as it is.
    for (size_t position : {size_t(4), size_t(9), size_t(14), size_t(19), size_t(24)})
        if (text.size() > position)
            text.insert(position, 1, ' ');
    if (text.size() > 255)
        text.resize(255);
    out[0] = uint8_t(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

void QLMComptePrefsCompteFormView::LoadValues()
{
    MontantSet report;
    fCompte.GetReport(report);
    QLMCompteBanqueInfos banque;
    // Initialised before the account fills it, so that the fields below never show indeterminate
    // memory.
    InitQLMCompteBanqueInfos(banque);
    fCompte.GetBanque(banque);
    fType->SetIntValue(TypeToMenuItem(fCompte.GetType()));
    fTitres->SetIntValue(fCompte.IsCompteTitres() ? 1 : 0);
    // The account stores its currency as a code while the pop-up works with ids, so the group
    // translates here and back again in SaveValues.
    fDevise->SetIntValue(fGroup ? fGroup->GetDeviseIdByCode(fCompte.GetDevise()) : 0);
    fPointe->SetValue(report.pointe);
    fEngage->SetValue(report.engage);
    fPrevu->SetValue(report.prevu);
    // Cleared first, so that no tail of a longer password from an earlier load remains behind a
    // shorter one.
    std::memset(fPassword, 0, sizeof fPassword);
    fCompte.GetPassword(fPassword);
    // Protection is derived from the password: the box is on exactly when the account's password
    // is not empty.
    fProtect->SetIntValue(fPassword[0] != 0 ? 1 : 0);
    fEventsAsAutos->SetIntValue(fCompte.IsAutoGenerate() ? 1 : 0);
    QLMShowFieldText(fBank, banque.Text(QLMCompteBanqueInfos::etablissement), kBankLength);
    QLMShowFieldText(fBranch, banque.Text(QLMCompteBanqueInfos::guichet), kBranchLength);
    QLMShowFieldText(fAccount, banque.Text(QLMCompteBanqueInfos::numeroCompte), kAccountLength);
    QLMShowFieldText(fKey, banque.Text(QLMCompteBanqueInfos::cleRIB), kKeyLength);
    QLMShowFieldText(fPrefixIBAN, banque.Text(QLMCompteBanqueInfos::prefixIBAN), kPrefixLength);
    QLMShowFieldText(fBIC, banque.Text(QLMCompteBanqueInfos::bic), kBICLength);
    fPasswordButton->SetEnabled(fProtect->GetIntValue() != 0);
    fSaisieTVA->SetIntValue(fCompte.IsCompteTVA() ? 1 : 0);
    fSaisieNoPiece->SetIntValue(fCompte.IsCompteNoPiece() ? 1 : 0);
    fLockDate->SetDate(fCompte.GetLockDate());
    QLMShowFieldText(fEmetteur, banque.Text(QLMCompteBanqueInfos::noEmetteur), kEmetteurLength);
    // Must follow the filling of the four RIB fields, because it reads them back from the
    // controls.
    ShowRIBCheck();
}

void QLMComptePrefsCompteFormView::SaveValues()
{
    fCompte.SetType(MenuItemToType(int16_t(fType->GetIntValue())));
    fCompte.SetTitres(fTitres->GetIntValue() != 0, true);
    // Without a group no id can be turned into a code, so the account keeps the currency it has.
    if (fGroup)
        fCompte.SetDevise(fGroup->GetDeviseCodeById(ResID(fDevise->GetIntValue())));
    MontantSet report;
    // Set takes planned, committed, then checked: the reverse of the order in which the page shows
    // them.
    report.Set(fPrevu->GetValue(), fEngage->GetValue(), fPointe->GetValue());
    fCompte.SetReport(report);
    const bool protect = fProtect->GetIntValue() != 0;
    const Str255 none = {0};
    // With the box off an empty password is stored, whatever fPassword still holds.
    fCompte.SetPassword(protect, protect ? fPassword : none);
    fCompte.SetAutoGenerate(fEventsAsAutos->GetIntValue() != 0);
    QLMCompteBanqueInfos banque;
    InitQLMCompteBanqueInfos(banque);
    // Starts from the account's present record, since SetBanque stores the whole of it: the bank
    // name, contacts and other fields this page does not show would otherwise be replaced by
    // initial values.
    fCompte.GetBanque(banque);
    Str255 text;
    // Reads one field into the shared buffer and copies it into the local record through the
    // field's handle. Nothing reaches the account until SetBanque, so every put has to come before
    // that call.
    const auto put = [&](CPFormViewTextField* field, auto handle, int16_t length) {
        QLMReadFieldText(field, text, length);
        banque.SetText(handle, text);
    };
    put(fBank, QLMCompteBanqueInfos::etablissement, kBankLength);
    put(fBranch, QLMCompteBanqueInfos::guichet, kBranchLength);
    put(fAccount, QLMCompteBanqueInfos::numeroCompte, kAccountLength);
    put(fKey, QLMCompteBanqueInfos::cleRIB, kKeyLength);
    put(fPrefixIBAN, QLMCompteBanqueInfos::prefixIBAN, kPrefixLength);
    put(fBIC, QLMCompteBanqueInfos::bic, kBICLength);
    fCompte.SetCompteTVA(fSaisieTVA->GetIntValue() != 0);
    fCompte.SetCompteNoPiece(fSaisieNoPiece->GetIntValue() != 0);
    fCompte.SetLockDate(fLockDate->GetDate());
    put(fEmetteur, QLMCompteBanqueInfos::noEmetteur, kEmetteurLength);
    fCompte.SetBanque(banque);
}

// Changes the controls only; the account keeps its values until SaveValues. fPassword is left
// alone too, but with the box off SaveValues ignores it.
void QLMComptePrefsCompteFormView::ResetDefaults()
{
    QLMCompteBanqueInfos banque;
    // The bank fields are shown from a freshly initialised record, so their defaults are those of
    // InitQLMCompteBanqueInfos and are not repeated here.
    InitQLMCompteBanqueInfos(banque);
    fType->SetIntValue(1);
    fTitres->SetIntValue(0);
    fDevise->SetIntValue(QLMUserDevisesSet::kMainDeviseId);
    fPointe->SetValue(0.0);
    fEngage->SetValue(0.0);
    fPrevu->SetValue(0.0);
    fProtect->SetIntValue(0);
    fEventsAsAutos->SetIntValue(1);
    fSaisieTVA->SetIntValue(1);
    fSaisieNoPiece->SetIntValue(1);
    QLMShowFieldText(fBank, banque.Text(QLMCompteBanqueInfos::etablissement), kBankLength);
    QLMShowFieldText(fBranch, banque.Text(QLMCompteBanqueInfos::guichet), kBranchLength);
    QLMShowFieldText(fAccount, banque.Text(QLMCompteBanqueInfos::numeroCompte), kAccountLength);
    QLMShowFieldText(fKey, banque.Text(QLMCompteBanqueInfos::cleRIB), kKeyLength);
    QLMShowFieldText(fPrefixIBAN, banque.Text(QLMCompteBanqueInfos::prefixIBAN), kPrefixLength);
    QLMShowFieldText(fBIC, banque.Text(QLMCompteBanqueInfos::bic), kBICLength);
    QLMShowFieldText(fEmetteur, banque.Text(QLMCompteBanqueInfos::noEmetteur), kEmetteurLength);
    fLockDate->SetDate(0);
    fPasswordButton->SetEnabled(false);
    ShowRIBCheck();
}

void QLMComptePrefsCompteFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // The box already has its new value at this point. Both password flows therefore put it back
    // themselves when they are cancelled or fail.
    if (item == fProtect && flag == kFormChangeValue) {
        if (fProtect->GetIntValue() != 0)
            AskNewPassword(true);
        else
            RemovePassword();
    } else if (item == fPasswordButton && flag == kFormChangeClicked) {
        AskNewPassword(false);
    } else if (item == fCopyRIB && flag == kFormChangeClicked) {
        CopyRIB();
    }
    // Runs after the password flows because they may have reversed the box: if it is ticked and
    // the prompt is then cancelled, it is off again here and the button ends up disabled.
    fPasswordButton->SetEnabled(fProtect->GetIntValue() != 0);
    // The prefix is not in this test, as neither the check nor the grouped text uses it.
    if (item == fBank || item == fBranch || item == fAccount || item == fKey)
        ShowRIBCheck();
    CPFormView::HandleItemChanged(form, item, flag);
}

// fromBox says that the user has just ticked the box, so giving up must untick it. When called
// from the button, giving up leaves both the box and the earlier pending password as they were.
void QLMComptePrefsCompteFormView::AskNewPassword(bool fromBox)
{
    QLMPrefsPassword first;
    QLMPrefsPassword second;
    // The second prompt appears only if the first was confirmed; cancelling either one ends the
    // flow without a message.
    if (!QLMAskPrefsPassword(5, first.text) || !QLMAskPrefsPassword(6, second.text)) {
        if (fromBox)
            fProtect->SetIntValue(0);
        return;
    }
    // Exactly: the confirmation must be the password the opening will ask for.
    if (!CPEqualPStrings(first.text, second.text, true)) {
        CPShowAlertFromList(kPrefsPasswordTexts, 7);
        if (fromBox)
            fProtect->SetIntValue(0);
        return;
    }
    AcceptPassword(first.text);
}

// Two empty entries match each other and so arrive here as well. They count as no password: the
// box goes off, the text shown is the one RemovePassword uses, and the pending password becomes
// empty.
void QLMComptePrefsCompteFormView::AcceptPassword(ConstStringPtr password)
{
    if (password[0] != 0) {
        CPShowNoteFromList(kPrefsPasswordTexts, 8);
    } else {
        CPShowAlertFromList(kPrefsPasswordTexts, 9);
        fProtect->SetIntValue(0);
    }
    // The old password is wiped before the copy, so that a shorter new one leaves no remainder
    // behind it. The argument must therefore not be fPassword itself.
    std::memset(fPassword, 0, sizeof fPassword);
    CPCopyPString(password, fPassword);
}

// Called once the box has been unticked, so a refusal ticks it again. The entry is compared with
// the pending password, which may be one set on this page and not yet saved.
void QLMComptePrefsCompteFormView::RemovePassword()
{
    QLMPrefsPassword current;
    // Exactly, as the opening check compares: a near miss does not lift the protection.
    if (!QLMAskPrefsPassword(4, current.text) || !CPEqualPStrings(current.text, fPassword, true)) {
        // Cancelling the prompt and typing a wrong password end in the same way.
        CPShowAlertFromList(kPrefsPasswordTexts, 3);
        fProtect->SetIntValue(1);
        return;
    }
    CPShowAlertFromList(kPrefsPasswordTexts, 9);
    std::memset(fPassword, 0, sizeof fPassword);
}

// Gives the parts as they stand in the fields, unsaved edits included. Each buffer must be a
// Str255, since up to 255 characters are asked for.
void QLMComptePrefsCompteFormView::ReadRIB(StringPtr bank, StringPtr branch, StringPtr account, StringPtr key) const
{
    fBank->GetText(bank, 255);
    fBranch->GetText(branch, 255);
    fAccount->GetText(account, 255);
    fKey->GetText(key, 255);
}

void QLMComptePrefsCompteFormView::ShowRIBCheck()
{
    Str255 bank, branch, account, key;
    ReadRIB(bank, branch, account, key);
    // An entirely empty RIB shows no verdict, since an account may simply have none entered. As
    // soon as one part is filled, the check judges all four, so an unfinished entry reads as
    // incorrect while it is being typed.
    if (bank[0] == 0 && branch[0] == 0 && account[0] == 0 && key[0] == 0) {
        fCheck->SetText(QLMPrefsText(""), false);
    } else {
        int16_t list = 0;
        int16_t index = 0;
        const bool valid = CPCheckRIBParts(bank, branch, account, key, list, index);
        fCheck->SetText(QLMPrefsText(valid ? "RIB correct !" : "RIB incorrect !"), false);
    }
    Str255 grouped;
    // Done in both cases, so that clearing the fields also clears the text. The prefix is left out
    // because its own field stands just before this label.
    GroupIBAN(bank, branch, account, key, grouped);
    fIBAN->SetText(grouped, false);
}

// Copies what the fields show, saved or not, and without regard to the check's verdict. The text
// has three labelled lines separated by carriage returns: the four RIB parts, the prefix with the
// grouped IBAN, and the BIC.
void QLMComptePrefsCompteFormView::CopyRIB()
{
    Str255 bank, branch, account, key, prefix, bic, grouped, label;
    ReadRIB(bank, branch, account, key);
    fPrefixIBAN->GetText(prefix, 255);
    fBIC->GetText(bic, 255);
    GroupIBAN(bank, branch, account, key, grouped);
    std::string text;
    // One buffer serves all three labels, because each is appended before the next is fetched.
    QLMAppendPiece(text, CPGetIndString(kRIBTexts, 3, label), 0);
    QLMAppendPiece(text, bank, ' ');
    QLMAppendPiece(text, branch, ' ');
    QLMAppendPiece(text, account, ' ');
    QLMAppendPiece(text, key, '\r');
    QLMAppendPiece(text, CPGetIndString(kRIBTexts, 4, label), 0);
    QLMAppendPiece(text, prefix, ' ');
    QLMAppendPiece(text, grouped, '\r');
    QLMAppendPiece(text, CPGetIndString(kRIBTexts, 5, label), 0);
    QLMAppendPiece(text, bic, 0);
    // The length is passed explicitly, so the clipboard text carries no terminating zero.
    CPSetClipboard(kTextType, text.data(), text.size());
}
