// The "Site marchand" page: the link to the online shop on or off, the
// shop's address (https only, the only scheme the import reaches), its
// access key, whether orders become invoices or operations, and the two
// accounts that receive their payments (PayPal, all others).
//
// The key is never shown nor kept in the record: the field starts empty, a
// note says whether a key is stored, an empty field keeps the stored key
// (moved under the new address when the address changes), and a typed key
// goes to the credential store; a key the store refuses is not kept.
#pragma once

#include "records/QLMUserFacturesPrefsRecords.h"
#include "ui/CPFormViewWithData_T.h"

#include <memory>

class CPFormViewCheckBox;
class CPFormViewRadioButton;
class CPFormViewResSetPopUpButton;
class CPFormViewSecureTextField;
class CPFormViewStaticText;
class CPFormViewTextField;
class CPMenuResourceSet;
class QLMUserPreferences;

class QLMUserPrefsSiteMarchandFormView
    : public CPFormViewWithDataOwner_T<QLMUserPreferences, QLMUserSiteMarchandPrefs> {
public:
    QLMUserPrefsSiteMarchandFormView(QLMUserPreferences& group, CPWindow* window, CPPaneContainer* container,
                                     int32_t id, int16_t left, int16_t top, int16_t width, int16_t height,
                                     uint64_t autoresize, CPFormView* ownerForm);
    ~QLMUserPrefsSiteMarchandFormView() override;

    // The address is checked while the link is on or once it was changed.
    bool ValidateItems(StringPtr message) override;
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override;
    void LoadFromRecord(const QLMUserSiteMarchandPrefs& record) override;
    // Then the group's record; the next order to fetch stays as stored.
    void SaveToRecord(QLMUserSiteMarchandPrefs& record) override;
    void InitData(QLMUserSiteMarchandPrefs& record) override;

    CPFormViewStaticText* GetAddressNote() const { return fAddressNote; }
    CPFormViewStaticText* GetKeyNote() const { return fKeyNote; }

private:
    void ShowNotes();

    std::unique_ptr<CPMenuResourceSet> fAccounts;
    Str255 fLoadedSite = {0};
    CPFormViewCheckBox* fOn;
    CPFormViewTextField* fSite;
    CPFormViewStaticText* fAddressNote;
    CPFormViewSecureTextField* fKey;
    CPFormViewStaticText* fKeyNote;
    CPFormViewRadioButton* fDocuments;
    CPFormViewRadioButton* fOperations;
    CPFormViewResSetPopUpButton* fPaypal;
    CPFormViewResSetPopUpButton* fOthers;
};
