#include "prefs/QLMUserPrefsIdentityFormView.h"

#include "core/CPPString.h"
#include "group/QLMUserPreferences.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewTextField.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int16_t kIdentityFieldLeft = 120;

// One text of the address, in record order, and where its label and field go.
struct IdentityField {
    const char* label;
    uint16_t offset;
    int16_t maxLength;
    int16_t row;
    int16_t width; // kFormSizeToMargin: to the right edge
};
constexpr IdentityField kFields[QLMUserPrefsIdentityFormView::kFieldCount] = {
    {"Société", QLMUserAddress::company.offset, 31, 2, kFormSizeToMargin},
    {"Nom", QLMUserAddress::lastName.offset, 31, 1, 280},
    {"Prénom", QLMUserAddress::firstName.offset, 31, 1, kFormSizeToMargin},
    {"Adresse", QLMUserAddress::address1.offset, 31, 3, kFormSizeToMargin},
    {"Complément", QLMUserAddress::address2.offset, 31, 4, kFormSizeToMargin},
    {"CP", QLMUserAddress::cp.offset, 31, 5, 80},
    {"Ville", QLMUserAddress::town.offset, 31, 5, 260},
    {"Pays", QLMUserAddress::country.offset, 31, 5, kFormSizeToMargin},
    {"Téléphone", QLMUserAddress::phone.offset, 31, 6, 250},
    {"Fax", QLMUserAddress::fax.offset, 31, 6, kFormSizeToMargin},
    {"Email", QLMUserAddress::email.offset, 62, 7, kFormSizeToMargin},
    {"SIREN", QLMUserAddress::siren.offset, 9, 8, 90},
    {"Etablissement", QLMUserAddress::etablissement.offset, 5, 8, 60},
    {"Code APE", QLMUserAddress::codeAPE.offset, 5, 9, 60},
};

// The fields in the order they are laid out: row by row, as the table lists them within a row.
constexpr int kLayoutOrder[QLMUserPrefsIdentityFormView::kFieldCount] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

void CutTo(StringPtr text, int16_t maxLength) { text[0] = uint8_t(std::min<int>(text[0], maxLength)); }

constexpr int kSirenField = 11;
// A SIREN is its nine digits however typed: the spaces that group them go.
void DropSpaces(StringPtr text)
{
    int kept = 0;
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] != ' ')
            text[++kept] = text[i];
    text[0] = uint8_t(kept);
}

// The field's text as its record field holds it.
void StoredText(int index, CPFormViewTextField* field, StringPtr text)
{
    field->GetText(text, 255);
    if (index == kSirenField)
        DropSpaces(text);
    CutTo(text, kFields[index].maxLength);
}

} // namespace

QLMUserPrefsIdentityFormView::QLMUserPrefsIdentityFormView(QLMUserPreferences& group, CPWindow* window,
                                                           CPPaneContainer* container, int32_t id, int16_t left,
                                                           int16_t top, int16_t width, int16_t height,
                                                           uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(group, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    QLMUserAddressPrefs stored;
    group.GetAddress(stored);
    fData = stored.Get(QLMUserAddressPrefs::address);
    int16_t row = 0;
    for (const int index : kLayoutOrder) {
        const IdentityField& f = kFields[index];
        const bool newRow = f.row != row;
        if (newRow && f.row == 8)
            AdvanceLines(0.5f);
        row = f.row;
        new CPFormViewStaticText(this, this, QLMPrefsText(f.label), 100 + index, newRow ? kFormPosMargin : kFormPosAfter,
                                 newRow ? (row == 1 ? kFormTopFirstLine : kFormTopNextLine) : kFormTopSameLine,
                                 kFormSizeDefault, kFormSizeDefault, 12);
        fFields[index] = new CPFormViewTextField(this, this, nullptr, 200 + index, newRow ? kIdentityFieldLeft : static_cast<int16_t>(kFormPosAfter),
                                                 kFormTopSameLine, f.width, kFormSizeDefault, 12);
        // Room for the spaces that group a SIREN's digits as it is typed or pasted.
        fFields[index]->SetMaxLength(index == kSirenField ? 31 : f.maxLength);
    }
    SizeToItems(true);
}

void QLMUserPrefsIdentityFormView::InitData(QLMUserAddress& record) { InitQLMUserAddress(record); }

void QLMUserPrefsIdentityFormView::LoadFromRecord(const QLMUserAddress& record)
{
    for (int i = 0; i < kFieldCount; ++i) {
        // A length byte beyond the field reads no further than the field.
        const unsigned char* stored = record.Bytes() + kFields[i].offset;
        Str255 text;
        text[0] = uint8_t(std::min<int>(stored[0], kFields[i].maxLength));
        std::memcpy(text + 1, stored + 1, text[0]);
        // The field keeps its own length: a SIREN's leaves room for the spaces typed.
        fFields[i]->SetText(text, -1, false);
    }
}

void QLMUserPrefsIdentityFormView::SaveToRecord(QLMUserAddress& record)
{
    for (int i = 0; i < kFieldCount; ++i) {
        Str255 text;
        StoredText(i, fFields[i], text);
        std::memcpy(record.Bytes() + kFields[i].offset, text, size_t(text[0]) + 1);
    }
    QLMUserAddressPrefs stored;
    fOwner.GetAddress(stored);
    stored.Set(QLMUserAddressPrefs::address, record);
    fOwner.SetAddress(stored);
}

void QLMUserPrefsIdentityFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (flag == kFormChangeText)
        for (int i = 0; i < kFieldCount; ++i)
            if (item == fFields[i]) {
                Str255 typed, text;
                fFields[i]->GetText(typed, 255);
                StoredText(i, fFields[i], text);
                if (CPPStringView(text) != CPPStringView(typed))
                    fFields[i]->SetText(text, -1, false);
            }
    CPFormViewWithDataOwner_T::HandleItemChanged(form, item, flag);
}
