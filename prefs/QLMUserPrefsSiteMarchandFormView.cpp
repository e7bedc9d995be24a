/*
 * Edits the group's link to its online shop. The group's record is loaded into the items, each
 * change runs the validation again to refresh the note under the address, and saving lays the
 * items over the record the group holds at that moment. The access key travels apart from the
 * other fields: it is read and stored through its own functions, and the order of steps in saving
 * depends on the address being set first.
 */
#include "prefs/QLMUserPrefsSiteMarchandFormView.h"

#include "business/invoicing/QLMShopOrdersImport.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPSecretText.h"
#include "core/CPUnicode.h"
#include "editors/QLMEntrySets.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPHtmlGetURL.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"
#include "ui/CPMenuResourceSet.h"

#include <string_view>

namespace {

using S = QLMUserSiteMarchandPrefs;

// Both mode buttons carry this number, which makes them two choices of one setting.
constexpr int16_t kModeGroup = 1;
// "Aucun compte", then the group's accounts.
constexpr int16_t kAccountsMenu = 79;
constexpr int16_t kFieldLeft = 250;

constexpr const char* kNotHttps = "L'adresse du site marchand doit commencer par https:// (connexion sécurisée).";
constexpr const char* kTooLong = "L'adresse du site marchand ne peut dépasser 255 caractères.";
constexpr const char* kBadKey = "La clé d'accès contient des caractères qui ne peuvent pas être enregistrés.";
constexpr const char* kKeyKept = "Une clé d'accès est enregistrée : laissez le champ vide pour la garder.";
constexpr const char* kNoKey = "Aucune clé d'accès n'est enregistrée.";
constexpr const char* kKeyRefused =
    "La clé d'accès n'a pas pu être enregistrée dans le trousseau du système : elle n'est pas conservée.";

using Key = QLMPrefsPassword;

void SetMessage(StringPtr message, const char* utf8) { CPUTF8StringToPString(utf8, message); }

} // namespace

QLMUserPrefsSiteMarchandFormView::QLMUserPrefsSiteMarchandFormView(QLMUserPreferences& group, CPWindow* window,
                                                                   CPPaneContainer* container, int32_t id,
                                                                   int16_t left, int16_t top, int16_t width,
                                                                   int16_t height, uint64_t autoresize,
                                                                   CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm),
      fAccounts(QLMMakeComptesMenuSet(group.GetRudavarSet()))
{
    // Fills the base class's record from the group before the items are made.
    group.GetSiteMarchandPrefs(fData);
    fOn = new CPFormViewCheckBox(this, this, QLMPrefsText("Relier le groupe à la boutique en ligne NELVO"), 0, 901,
                                 kFormPosMargin, kFormTopFirstLine, kFormSizeToMargin, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("Adresse du site"), 902, kFormPosMargin, kFormTopNextLine, 230,
                             kFormSizeDefault, 12);
    fSite = new CPFormViewTextField(this, this, nullptr, 903, kFieldLeft, kFormTopSameLine, 400, kFormSizeDefault,
                                    12);
    fAddressNote = new CPFormViewStaticText(this, this, nullptr, 904, kFieldLeft, kFormTopNextLine, 460,
                                            kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("Clé d'accès"), 905, kFormPosMargin, kFormTopNextLine, 230,
                             kFormSizeDefault, 12);
    fKey = new CPFormViewSecureTextField(this, this, nullptr, 906, kFieldLeft, kFormTopSameLine, 250,
                                         kFormSizeDefault, 12);
    fKeyNote = new CPFormViewStaticText(this, this, nullptr, 907, kFieldLeft, kFormTopNextLine, 460,
                                        kFormSizeDefault, 12);
    fDocuments = new CPFormViewRadioButton(this, this, kModeGroup,
                                           QLMPrefsText("Enregistrer les ventes comme factures"), 1, 908,
                                           kFormPosMargin, kFormTopNextLine, kFormSizeToMargin, kFormSizeDefault, 12);
    fOperations = new CPFormViewRadioButton(
        this, this, kModeGroup, QLMPrefsText("Enregistrer les ventes comme opérations dans les comptes ci-dessous"), 0,
        909, kFormPosMargin, kFormTopNextLine, kFormSizeToMargin, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("Compte des règlements Paypal"), 910, kFormPosMargin,
                             kFormTopNextLine, 230, kFormSizeDefault, 12);
    // This pop-up and the one for the other payments show the same menu set, which the page owns
    // through fAccounts; the set therefore has to live as long as either of them.
    fPaypal = new CPFormViewResSetPopUpButton(this, this, *fAccounts, kAccountsMenu, 0, 0, 911, kFieldLeft,
                                              kFormTopSameLine, 250, kFormSizeDefault, 12);
    new CPFormViewStaticText(this, this, QLMPrefsText("Compte des autres règlements"), 912, kFormPosMargin,
                             kFormTopNextLine, 230, kFormSizeDefault, 12);
    fOthers = new CPFormViewResSetPopUpButton(this, this, *fAccounts, kAccountsMenu, 0, 0, 913, kFieldLeft,
                                              kFormTopSameLine, 250, kFormSizeDefault, 12);
    SizeToItems(true);
}

QLMUserPrefsSiteMarchandFormView::~QLMUserPrefsSiteMarchandFormView()
{
    // The pop-ups go with the form, before the accounts' menu set they show.
    RemoveAllItems(true);
}

void QLMUserPrefsSiteMarchandFormView::InitData(QLMUserSiteMarchandPrefs& record)
{
    // Works on the record passed in alone: neither the items nor the group change here.
    InitQLMUserSiteMarchandPrefs(record);
    InitQLMUserSiteMarchandPrefsDefaults(record);
}

// Checks the address, its length, the typed key and then the base class's rules; the first failure
// fills the message and stops. ShowNotes calls this after item changes, so it must stay free of
// alerts and of writes to the group or the items.
bool QLMUserPrefsSiteMarchandFormView::ValidateItems(StringPtr message)
{
    const std::string site = fSite->GetTextField()->GetText();
    Str255 typed;
    CPUTF8StringToPString(site, typed);
    // The placeholder address of a link never used passes untouched.
    const bool checked = fOn->GetIntValue() != 0 || !CPEqualPStrings(typed, fLoadedSite, true);
    if (checked && !CPIsHttpsURL(site)) {
        SetMessage(message, kNotHttps);
        return false;
    }
    // Counts characters, not UTF-8 bytes, since an "é" takes two bytes there. A Pascal string has
    // a single length byte, so 255 characters pass and 256 are refused. This applies with the link
    // off as well.
    if (CPUTF8ToU32(site).size() > 255) {
        SetMessage(message, kTooLong);
        return false;
    }
    CPSecretText key;
    fKey->GetPassword(key);
    // An empty field means no new key was typed, so there is nothing to convert.
    if (!key.IsEmpty()) {
        Key mac;
        try {
            // A trial conversion: the result is dropped and only the exception counts.
            // SaveToRecord converts the typed key again with no handler of its own, so a key that
            // cannot be converted has to be stopped here.
            key.ToMacRoman(mac.text);
        } catch (const CPException&) {
            SetMessage(message, kBadKey);
            return false;
        }
    }
    return CPFormViewWithDataOwner_T::ValidateItems(message);
}

// Uses the validation message itself as the note, so the note and a refused save give the same
// reason.
void QLMUserPrefsSiteMarchandFormView::ShowNotes()
{
    Str255 message = {0};
    // On success the length byte is zeroed, which blanks a note left by an earlier failure.
    if (ValidateItems(message))
        message[0] = 0;
    fAddressNote->SetText(message, false);
}

void QLMUserPrefsSiteMarchandFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    CPFormViewWithDataOwner_T::HandleItemChanged(form, item, flag);
    // ShowNotes writes to the address note; without this test, a change reported by that note
    // would lead straight back to ShowNotes.
    if (item != fAddressNote && item != fKeyNote)
        ShowNotes();
}

void QLMUserPrefsSiteMarchandFormView::LoadFromRecord(const QLMUserSiteMarchandPrefs& record)
{
    fOn->SetIntValue(record.Get(S::nelvo) != 0 ? 1 : 0);
    // Remembers the address as loaded, for ValidateItems to tell an edited address from an
    // untouched one. It must be set before ShowNotes runs below, or the fresh address would be
    // compared with the previous one.
    CPCopyPString(record.Text(S::nelvoWebSite), fLoadedSite);
    fSite->SetText(fLoadedSite, -1, false);
    Str255 none = {0};
    fKey->SetText(none, -1, false);
    // The key is fetched only to learn whether there is one: a zero length byte selects the "no
    // key" note.
    Key stored;
    QLMGetShopKey(record, stored.text);
    fKeyNote->SetText(QLMPrefsText(stored.text[0] != 0 ? kKeyKept : kNoKey), false);
    if (record.Get(S::nelvoFactures) != 0)
        fDocuments->SetIntValue(1);
    else
        fOperations->SetIntValue(1);
    fPaypal->SetIntValue(record.Get(S::nelvoComptePaypal));
    fOthers->SetIntValue(record.Get(S::nelvoCompteOgone));
    ShowNotes();
}

void QLMUserPrefsSiteMarchandFormView::SaveToRecord(QLMUserSiteMarchandPrefs& record)
{
    // A second copy of the group's record, kept unchanged through the save: the old address and
    // the old key text are still needed after the items have overwritten the record. Starting from
    // it also keeps the fields that have no item on this page.
    QLMUserSiteMarchandPrefs stored;
    fOwner.GetSiteMarchandPrefs(stored);
    Key previous;
    QLMGetShopKey(stored, previous.text);

    record = stored;
    record.Set(S::nelvo, uint8_t(fOn->GetIntValue() != 0 ? 1 : 0));
    // The new address has to be in the record before QLMStoreShopKey receives it, since the key is
    // filed under that address.
    Str255 site;
    record.SetText(S::nelvoWebSite, CPUTF8StringToPString(fSite->GetTextField()->GetText(), site));
    // The flag is the reverse of the operations button: operations chosen gives 0, anything else
    // gives 1, for invoices.
    record.Set(S::nelvoFactures, uint8_t(fOperations->GetIntValue() != 0 ? 0 : 1));
    record.Set(S::nelvoComptePaypal, int16_t(fPaypal->GetIntValue()));
    record.Set(S::nelvoCompteOgone, int16_t(fOthers->GetIntValue()));

    // The store's item is named after the address: a kept key follows it.
    CPSecretText typed;
    fKey->GetPassword(typed);
    Key key;
    // A typed key wins. With an empty field, the previous key is stored again if the address
    // changed or if the record still holds key text. With an empty field, the same address and no
    // key text, the key stays empty and the store is not called.
    if (!typed.IsEmpty())
        typed.ToMacRoman(key.text);
    else if (!CPEqualPStrings(site, stored.Text(S::nelvoWebSite), true) || stored.Text(S::nelvoKey)[0] != 0)
        CPCopyPString(previous.text, key.text);
    // An empty key stops at the first test, so it never replaces a stored one. A refusal is told
    // to the user, but the address, the mode and the accounts are still saved below.
    if (key.text[0] != 0 && !QLMStoreShopKey(record, key.text)) {
        // Never a new key in clear; a key older files kept stays where it was.
        record.SetText(S::nelvoKey, stored.Text(S::nelvoKey));
        CPShowAlert(QLMPrefsText(kKeyRefused));
    }
    fOwner.SetSiteMarchandPrefs(record);
}
