/*
 * Builds the identity page from one table whose rows give a label, the place of a field in the
 * address record and its layout; the same index then leads from a row to its text item. Loading
 * copies record bytes into the items, and reading lays the items over whatever record the caller
 * passes, so the parts the page doesn't show survive. The two buttons reuse these paths: one loads
 * the group's address into the items, the other saves to the account first and then, if there is a
 * group, to the group.
 */
#include "prefs/QLMComptePrefsIdentityFormView.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <cstring>

namespace {

constexpr int16_t kFieldLeft = 120;

// maxLength counts characters without the length byte, so a field needs maxLength + 1 bytes at its
// offset. With newRow false, the label and its field continue the line of the row before.
struct IdentityField {
    const char* label;
    uint16_t offset;
    int16_t maxLength;
    bool newRow;
    int16_t width;
};
constexpr IdentityField kFields[QLMComptePrefsIdentityFormView::kFieldCount] = {
    {"Nom", QLMUserAddress::lastName.offset, 31, true, 280},
    {"Prénom", QLMUserAddress::firstName.offset, 31, false, kFormSizeToMargin},
    {"Société", QLMUserAddress::company.offset, 31, true, kFormSizeToItems},
    {"Adresse", QLMUserAddress::address1.offset, 31, true, kFormSizeToItems},
    {"Complément", QLMUserAddress::address2.offset, 31, true, kFormSizeToItems},
    {"CP", QLMUserAddress::cp.offset, 31, true, 80},
    {"Ville", QLMUserAddress::town.offset, 31, false, 260},
    {"Pays", QLMUserAddress::country.offset, 31, false, kFormSizeToItems},
    {"Téléphone", QLMUserAddress::phone.offset, 31, true, 250},
    {"Fax", QLMUserAddress::fax.offset, 31, false, kFormSizeToItems},
    {"Email", QLMUserAddress::email.offset, 62, true, kFormSizeToItems},
};
// An index into kFields; it has to move if a row is inserted above the company.
constexpr int kSociete = 2;

} // namespace

QLMComptePrefsIdentityFormView::QLMComptePrefsIdentityFormView(QLMCompte& compte, CPWindow* window,
                                                               CPPaneContainer* container, int32_t id, int16_t left,
                                                               int16_t top, int16_t width, int16_t height,
                                                               uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(compte, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    InitQLMUserAddress(fData);
    compte.GetAddress(fData);
    for (int i = 0; i < kFieldCount; ++i) {
        const IdentityField& f = kFields[i];
        QLMMakeLabel(this, this, QLMPrefsText(f.label), 401 + 2 * i, f.newRow ? kFormPosMargin : kFormPosAfter,
                     f.newRow ? (i == 0 ? kFormTopFirstLineToo : kFormTopNextLine) : kFormTopSameLine);
        // A field that opens a line starts at the common left edge, whatever the width of its
        // label; the others follow their label directly.
        fFields[i] = new CPFormViewTextField(this, this, nullptr, 402 + 2 * i,
                                             f.newRow ? kFieldLeft : static_cast<int16_t>(kFormPosAfter),
                                             kFormTopSameLine, f.width, kFormSizeDefault, 12);
        fFields[i]->SetMaxLength(f.maxLength);
    }
    fFromGroup = new CPFormViewButton(this, this, false, QLMPrefsText("Copier à partir du groupe"), 421, kFieldLeft,
                                      kFormTopNextLine, 250, kFormSizeDefault, 12);
    fToGroup = new CPFormViewButton(this, this, false, QLMPrefsText("Copier vers le groupe"), 422, kFormPosAfter,
                                    kFormTopSameLine, 250, kFormSizeDefault, 12);
    SizeToItems(true);
}

void QLMComptePrefsIdentityFormView::LoadFromRecord(const QLMUserAddress& record)
{
    for (int i = 0; i < kFieldCount; ++i)
        QLMShowFieldText(fFields[i], record.Bytes() + kFields[i].offset, kFields[i].maxLength);
    // Runs after each load, so a copy from the group also leaves the company selected.
    fFields[kSociete]->SelectAll();
}

void QLMComptePrefsIdentityFormView::ReadItems(QLMUserAddress& record) const
{
    for (int i = 0; i < kFieldCount; ++i) {
        Str255 text;
        QLMReadFieldText(fFields[i], text, kFields[i].maxLength);
        // Copies the length byte and the characters in use: "Paris" moves 6 bytes, and the rest of
        // the field keeps its old content. The copy stays within the field as long as the text
        // respects maxLength.
        std::memcpy(record.Bytes() + kFields[i].offset, text, size_t(text[0]) + 1);
    }
}

void QLMComptePrefsIdentityFormView::SaveToRecord(QLMUserAddress& record)
{
    ReadItems(record);
    fOwner.SetAddress(record);
}

void QLMComptePrefsIdentityFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // Null when the account has no group or one of another type. Copying from the group then does
    // nothing, while copying to it still saves the account.
    auto* group = dynamic_cast<QLMUserPreferences*>(fOwner.GetGroup());
    if (item == fFromGroup && flag == kFormChangeClicked && group) {
        QLMUserAddressPrefs stored;
        group->GetAddress(stored);
        LoadFromRecord(stored.Get(QLMUserAddressPrefs::address));
    } else if (item == fToGroup && flag == kFormChangeClicked) {
        SaveToRecord(fData);
        if (group) {
            QLMUserAddressPrefs stored;
            group->GetAddress(stored);
            // Starts from the group's own address because ReadItems replaces just the fields on
            // the page.
            QLMUserAddress address = stored.Get(QLMUserAddressPrefs::address);
            ReadItems(address);
            stored.Set(QLMUserAddressPrefs::address, address);
            group->SetAddress(stored);
        }
    }
    CPFormViewWithDataOwner_T::HandleItemChanged(form, item, flag);
}
