/*
 * Builds and runs the form for an account's bank details: five text fields, a button that copies
 * the address, and one sub form per contact, shown in tabs or in stacked boxes. The constructor
 * reads the account's record into fData and builds each contact page on its part of that record.
 * LoadFromRecord fills the fields and passes each contact to its page; SaveToRecord gathers them
 * the same way, then merges the edited fields into the record the account holds at that moment.
 */
#include "prefs/QLMComptePrefsBanqueFormView.h"

#include "account/QLMCompte.h"
#include "core/CPPlatformUtils.h"
#include "prefs/QLMPrefsItems.h"
#include "prefs/QLMPrefsText.h"
#include "ui/CPFormViewContainerItem.h"
#include "ui/CPFormViewItem.h"
#include "ui/CPFormViewSubForm_T.h"
#include "ui/CPFormViewTextField.h"

#include <algorithm>
#include <string>

namespace {

constexpr int16_t kFieldLeft = 120;
// Each limit is used three times, for the field's maximum, when showing a record and when reading
// the field back, so a change here keeps the three in step.
constexpr int16_t kNameLength = 30;
constexpr int16_t kFunctionLength = 40;
constexpr int16_t kPhoneLength = 20;
constexpr int16_t kBanqueLength = 50;
constexpr int16_t kAdresseLength = 70;
constexpr int16_t kCPLength = 8;
constexpr int16_t kVilleLength = 30;
constexpr int16_t kHorairesLength = 100;

// A label at the margin on its row, then its field at 120.
CPFormViewTextField* Row(CPFormView* form, CPFormViewItemsArranger* arranger, const char* label, int32_t id,
                         bool first, int16_t width, int16_t maxLength)
{
    // The label takes id and the field id + 1, so callers number rows in steps of two: 301 gives
    // label 301 and field 302.
    QLMMakeLabel(form, arranger, QLMPrefsText(label), id, kFormPosMargin,
                 first ? kFormTopFirstLineToo : kFormTopNextLine);
    auto* field = new CPFormViewTextField(form, arranger, nullptr, id + 1, kFieldLeft, kFormTopSameLine, width,
                                          kFormSizeDefault, 12);
    field->SetMaxLength(maxLength);
    return field;
}

Rect FrameOf(const CPPane& pane)
{
    Rect r;
    pane.GetFrame(r);
    return r;
}

using ContactPage = CPFormViewSubForm_T<QLMCompteBanqueContact, QLMComptePrefsBanqueContactFormView>;

} // namespace

QLMComptePrefsBanqueContactFormView::QLMComptePrefsBanqueContactFormView(QLMCompteBanqueContact& contact,
                                                                         CPWindow* window, CPPaneContainer* container,
                                                                         int32_t id, int16_t left, int16_t top,
                                                                         int16_t width, int16_t height,
                                                                         uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(contact, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    fData = contact;
    fName = Row(this, this, "Nom", 201, true, kFormSizeToMargin, kNameLength);
    fFunction = Row(this, this, "Fonction", 203, false, kFormSizeToMargin, kFunctionLength);
    fPhone = Row(this, this, "Téléphone", 205, false, kFormSizeToMargin, kPhoneLength);
    SizeToItems(true);
}

void QLMComptePrefsBanqueContactFormView::LoadFromRecord(const QLMCompteBanqueContact& record)
{
    QLMShowFieldText(fName, record.Text(QLMCompteBanqueContact::Name), kNameLength);
    QLMShowFieldText(fFunction, record.Text(QLMCompteBanqueContact::Function), kFunctionLength);
    QLMShowFieldText(fPhone, record.Text(QLMCompteBanqueContact::Phone), kPhoneLength);
}

void QLMComptePrefsBanqueContactFormView::SaveToRecord(QLMCompteBanqueContact& record)
{
    // One buffer serves all three fields, so each text must be stored before the next read
    // overwrites it.
    Str255 text;
    QLMReadFieldText(fName, text, kNameLength);
    record.SetText(QLMCompteBanqueContact::Name, text);
    QLMReadFieldText(fFunction, text, kFunctionLength);
    record.SetText(QLMCompteBanqueContact::Function, text);
    QLMReadFieldText(fPhone, text, kPhoneLength);
    record.SetText(QLMCompteBanqueContact::Phone, text);
}

QLMComptePrefsBanqueFormView::QLMComptePrefsBanqueFormView(QLMCompte& compte, bool withTabs, CPWindow* window,
                                                           CPPaneContainer* container, int32_t id, int16_t left,
                                                           int16_t top, int16_t width, int16_t height,
                                                           uint64_t autoresize, CPFormView* ownerForm)
    : CPFormViewWithDataOwner_T(compte, window, container, id, left, top, width, height, autoresize, ownerForm)
{
    // The record is initialised before the account fills it, and both come before the contact
    // pages, which are built on bytes inside fData.
    InitQLMCompteBanqueInfos(fData);
    compte.GetBanque(fData);
    fBanque = Row(this, this, "Banque", 301, true, kFormSizeToMargin, kBanqueLength);
    fAdresse = Row(this, this, "Adresse", 303, false, kFormSizeToMargin, kAdresseLength);
    // Fixed at 60 wide rather than stretched to the margin, because Ville and the Copier button
    // share this row.
    fCP = Row(this, this, "CP", 305, false, 60, kCPLength);
    // Placed by hand, since Row would start a new line at the margin; the label and field still
    // take consecutive ids, 307 and 308.
    QLMMakeLabel(this, this, QLMPrefsText("Ville"), 307, kFormPosAfter, kFormTopSameLine);
    // 30 characters; with 400 the row's button passed the page.
    fVille = new CPFormViewTextField(this, this, nullptr, 308, kFormPosAfter, kFormTopSameLine, 300, kFormSizeDefault,
                                     12);
    fVille->SetMaxLength(kVilleLength);
    // Its own width: as the row's last item, the items' right edge would leave it none.
    fCopy = new CPFormViewButton(this, this, false, QLMPrefsText("Copier"), 309, kFormPosAfter, kFormTopSameLine,
                                 kFormSizeDefault, kFormSizeDefault, 12);
    fHoraires = Row(this, this, "Horaires", 310, false, kFormSizeToItems, kHorairesLength);
    QLMMakeLabel(this, this, QLMPrefsText("Contacts"), 312, kFormPosMargin, kFormTopNextLine);
    // Contacts span from the field column to the right edge of the Copier button, so the button
    // must already be laid out. If it ends at 620, the width is 500 and each page inside gets 480.
    const int16_t contactsWidth = int16_t(FrameOf(*fCopy).right - kFieldLeft);
    if (withTabs) {
        // The height of 100 is provisional; the real one is set once the pages have been measured.
        fContactsTab = new CPFormViewTab(this, this, 1, kFieldLeft, kFormTopSameLine, contactsWidth, 100, 12);
        int16_t tallest = 0;
        for (int i = 0; i < kContactCount; ++i) {
            // The page is given contact i where it lies in fData, at the offset the record's field
            // table states, so QLMCompteBanqueContact has to match the record's byte layout. The
            // array counts from 0 but pages and tabs from 1: contact 0 is tab 1, titled "Contact
            // 1".
            fContacts[i] = new ContactPage(*reinterpret_cast<QLMCompteBanqueContact*>(
                                               fData.Bytes() + QLMCompteBanqueInfos::contacts[size_t(i)].offset),
                                           this, fContactsTab, i + 1, 0, 0, int16_t(contactsWidth - 20), 100, 12);
            tallest = std::max<int16_t>(tallest, FrameOf(*fContacts[i]).Height());
            Str255 title;
            CPUTF8StringToPString("Contact " + std::to_string(i + 1), title);
            fContactsTab->SetTabTitle(int16_t(i + 1), title);
        }
        Rect content;
        fContactsTab->GetFrameRect(content);
        Rect frame = FrameOf(*fContactsTab);
        // The frame's height less the content's is what the tab control needs for itself. With a
        // frame of 100, a content of 70 and a tallest page of 90, the new height is 90 + 30 = 120,
        // so the largest page fits and switching tabs changes no size.
        frame.bottom = int16_t(frame.top + tallest + (frame.Height() - content.Height()));
        fContactsTab->SetFrame(frame, true);
        // The tab was laid out at its provisional height, so the layout is told the final frame
        // and bottom edge before anything is measured from them.
        SetPreviousItem(kFormItemTab, frame);
        SetLineY(frame.bottom);
        fContactsTab->SelectTab(1);
    } else {
        for (int i = 0; i < kContactCount; ++i) {
            Str255 title;
            CPUTF8StringToPString("Contact " + std::to_string(i + 1), title);
            // The first box shares the line of the "Contacts" label and the later ones go below
            // the box before. Their ids run on from that label's 312: 313, 314 and so on.
            auto* box = new CPFormViewBox(this, this, title, 313 + i, kFieldLeft,
                                          i == 0 ? kFormTopSameLine : kFormTopBelow, contactsWidth, 100, 12);
            fContacts[i] = new ContactPage(*reinterpret_cast<QLMCompteBanqueContact*>(
                                               fData.Bytes() + QLMCompteBanqueInfos::contacts[size_t(i)].offset),
                                           this, box, i + 1, 0, kFormTopFirstLine, int16_t(contactsWidth - 20), 100,
                                           12);
            // The box takes its page's height before its bottom becomes the current line; in the
            // other order the next box would be placed from the provisional height of 100.
            box->SizeHeightToItems(true);
            SetLineY(FrameOf(*box).bottom);
        }
    }
    SizeToItems(true);
}

// Answers null for an index out of range or a form of another class. The load and save loops use
// the answer unchecked, which holds because they stay below kContactCount and both layouts fill
// every slot.
QLMComptePrefsBanqueContactFormView* QLMComptePrefsBanqueFormView::GetContactForm(int index) const
{
    return index >= 0 && index < kContactCount
               ? dynamic_cast<QLMComptePrefsBanqueContactFormView*>(fContacts[index]->GetForm())
               : nullptr;
}

void QLMComptePrefsBanqueFormView::LoadFromRecord(const QLMCompteBanqueInfos& record)
{
    QLMShowFieldText(fBanque, record.Text(QLMCompteBanqueInfos::banque), kBanqueLength);
    QLMShowFieldText(fAdresse, record.Text(QLMCompteBanqueInfos::adresse), kAdresseLength);
    QLMShowFieldText(fCP, record.Text(QLMCompteBanqueInfos::cp), kCPLength);
    QLMShowFieldText(fVille, record.Text(QLMCompteBanqueInfos::ville), kVilleLength);
    QLMShowFieldText(fHoraires, record.Text(QLMCompteBanqueInfos::horaires), kHorairesLength);
    for (int i = 0; i < kContactCount; ++i)
        GetContactForm(i)->LoadFromRecord(record.Get(QLMCompteBanqueInfos::contacts[size_t(i)]));
}

// Works in two stages: the fields go into the caller's record, then the edited values go from
// there into the account.
void QLMComptePrefsBanqueFormView::SaveToRecord(QLMCompteBanqueInfos& record)
{
    Str255 text;
    QLMReadFieldText(fBanque, text, kBanqueLength);
    record.SetText(QLMCompteBanqueInfos::banque, text);
    QLMReadFieldText(fAdresse, text, kAdresseLength);
    record.SetText(QLMCompteBanqueInfos::adresse, text);
    QLMReadFieldText(fCP, text, kCPLength);
    record.SetText(QLMCompteBanqueInfos::cp, text);
    QLMReadFieldText(fVille, text, kVilleLength);
    record.SetText(QLMCompteBanqueInfos::ville, text);
    QLMReadFieldText(fHoraires, text, kHorairesLength);
    record.SetText(QLMCompteBanqueInfos::horaires, text);
    for (int i = 0; i < kContactCount; ++i) {
        // Starts from the contact already in the record, so whatever the page does not edit
        // survives the round trip; Set is needed because contact is a local copy.
        QLMCompteBanqueContact contact = record.Get(QLMCompteBanqueInfos::contacts[size_t(i)]);
        GetContactForm(i)->SaveToRecord(contact);
        record.Set(QLMCompteBanqueInfos::contacts[size_t(i)], contact);
    }
    // Into the record as the account holds it now: the bank identification stays the account's.
    QLMCompteBanqueInfos stored;
    InitQLMCompteBanqueInfos(stored);
    fOwner.GetBanque(stored);
    // Copies just what this form edits. A field added to the form needs a line here too, or its
    // new value reaches record but never the account.
    stored.SetText(QLMCompteBanqueInfos::banque, record.Text(QLMCompteBanqueInfos::banque));
    stored.SetText(QLMCompteBanqueInfos::adresse, record.Text(QLMCompteBanqueInfos::adresse));
    stored.SetText(QLMCompteBanqueInfos::cp, record.Text(QLMCompteBanqueInfos::cp));
    stored.SetText(QLMCompteBanqueInfos::ville, record.Text(QLMCompteBanqueInfos::ville));
    stored.SetText(QLMCompteBanqueInfos::horaires, record.Text(QLMCompteBanqueInfos::horaires));
    for (int i = 0; i < kContactCount; ++i)
        stored.Set(QLMCompteBanqueInfos::contacts[size_t(i)], record.Get(QLMCompteBanqueInfos::contacts[size_t(i)]));
    fOwner.SetBanque(stored);
}

void QLMComptePrefsBanqueFormView::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (item == fCopy && flag == kFormChangeClicked) {
        Str255 banque, adresse, cp, ville;
        // Copies what the fields show now, saved or not. 255 is the most a Str255 can hold after
        // its length byte.
        fBanque->GetText(banque, 255);
        fAdresse->GetText(adresse, 255);
        fCP->GetText(cp, 255);
        fVille->GetText(ville, 255);
        std::string text;
        QLMAppendPiece(text, banque, '\r');
        QLMAppendPiece(text, adresse, '\r');
        // CP is passed with a space where the others have a carriage return, the classic Mac line
        // end, so that it shares a line with the town.
        QLMAppendPiece(text, cp, ' ');
        QLMAppendPiece(text, ville, '\r');
        CPSetClipboard(CPFourCC("TEXT"), text.data(), text.size());
    }
    // Reached for every change, the Copier click included, so the base class still sees them all.
    CPFormViewWithDataOwner_T::HandleItemChanged(form, item, flag);
}
